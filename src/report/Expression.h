// Expressions of templates, compiled once when the template loads.
//
// A text holds literal text with expressions in brackets: "Nº [Identificacao."NNF"]", and an
// optional display pattern after a bar: "[CalculoImposto.VNF | #,##0.00]". "[[" is a literal
// "[". Conditions (visibility) are bare expressions: "not empty(Parametros.Imagem)",
// "CalculoImposto.VTotTrib > 0 and Identificacao.Mod_ = '65'". The grammar is in
// docs/templates.md. Names of data sets, fields, variables and functions ignore case.
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "DataSet.h"

namespace lumidoc::report {

// A syntax error inside one expression or text; `offset` counts UTF-16 units from the start of
// the text that was compiled. The template parser turns it into a ReportError with a position.
class ExpressionError : public std::runtime_error {
 public:
  ExpressionError(const QString &message, int offset)
      : std::runtime_error(message.toStdString()), offset_(offset) {}
  int offset() const { return offset_; }

 private:
  int offset_;
};

// Names met while compiling are handed to the resolver, which returns an index into the tables
// that the evaluation context provides (or throws ExpressionError for an unknown name).
class NameResolver {
 public:
  virtual ~NameResolver() = default;
  virtual int ResolveField(const QString &dataSet, const QString &field, int offset) = 0;
  virtual int ResolveVariable(const QString &name, int offset) = 0;
};

struct FieldSlot {
  const DataSet *dataSet = nullptr;
  int fieldIndex = -1;
};

struct EvalContext {
  const std::vector<FieldSlot> *fields = nullptr;
  const std::vector<Value> *variables = nullptr;
  int page = 0;        // 1-based page number within the current preparation
  int totalPages = 0;  // pages of the current preparation (0 in the first pass)
  int line = 0;        // 1-based row number of the master-data band being printed
};

struct ExprNode;

class Expression {
 public:
  struct Flags {
    bool usesTotalPages = false;
    bool usesPage = false;
  };

  Expression();
  ~Expression();
  Expression(Expression &&) noexcept;
  Expression &operator=(Expression &&) noexcept;

  // Compiles a bare expression; `baseOffset` is added to error offsets.
  static Expression Compile(const QString &text, NameResolver &resolver, int baseOffset = 0);

  bool empty() const { return !root_; }
  Value Evaluate(const EvalContext &context) const;
  // null, 0, "" (after trimming) and invalid dates are false; everything else is true.
  bool IsTrue(const EvalContext &context) const;
  bool usesTotalPages() const { return flags_.usesTotalPages; }
  bool usesPage() const { return flags_.usesPage; }

 private:
  friend class TextExpression;
  std::unique_ptr<ExprNode> root_;
  Flags flags_;
};

// Literal text mixed with bracketed expressions.
class TextExpression {
 public:
  static TextExpression Compile(const QString &text, NameResolver &resolver);

  // `defaultPattern` applies to expressions without a pattern of their own.
  QString Evaluate(const EvalContext &context, const QString &defaultPattern = {}) const;
  // The value of a text that is exactly one expression (pictures, bar codes); else the text.
  Value EvaluateValue(const EvalContext &context) const;
  bool isConstant() const;
  bool usesTotalPages() const;
  bool usesPage() const;

 private:
  struct Segment {
    QString literal;
    Expression expression;  // empty: the segment is literal
    QString pattern;
  };
  std::vector<Segment> segments_;
};

// Truth of a value, as IsTrue.
bool IsTruthy(const Value &value);

}  // namespace lumidoc::report
