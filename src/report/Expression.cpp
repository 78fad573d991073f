/*
 * Compiles the expressions of report templates into trees and evaluates them. The lexer cuts the
 * text into tokens, and the parser builds the tree by recursive descent, turning names into
 * indexes through the resolver as it meets them. Evaluation then walks the finished tree with the
 * context's fields, variables and page numbers, without looking up names again. TextExpression
 * works on top of this: it splits a text into literal parts and bracketed expressions with
 * optional patterns, and joins their results. Errors in the text are thrown at compile time with
 * their offset; evaluation falls back to null, zero or display text.
 */
#include "Expression.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "Format.h"

namespace lumidoc::report {

enum class Op {
  Literal,
  Field,
  Variable,
  Page,
  TotalPages,
  Line,
  Not,
  And,
  Or,
  Eq,
  Ne,
  Lt,
  Le,
  Gt,
  Ge,
  Add,
  Sub,
  Mul,
  Div,
  Neg,
  Empty,
  Trim,
  Upper,
  Lower,
  Len,
  Lines,
  Iif,
};

// A node of the compiled tree. literal counts only for Op::Literal, and index only for Field and
// Variable. args holds the operands in written order, for Iif the condition, the value if true and
// the value if false; Eval relies on the parser having supplied the right number.
struct ExprNode {
  Op op = Op::Literal;
  Value literal;
  int index = -1;  // field slot or variable index
  int depth = 1;   // height of the tree below, bounded so evaluation cannot exhaust the stack
  std::vector<std::unique_ptr<ExprNode>> args;
};

// Bounds two things: the height of the tree and the nesting of the parser's own calls. Both are
// needed, as a flat chain grows the tree without nesting the parser: a sum of 200 terms has height
// 200 and passes, and one more term is refused.
constexpr int kMaxDepth = 200;

namespace {

// Lines as layout breaks them: CR LF, LF CR, LF or CR end a line; an empty text has none.
qint32 LineCount(const QString &text) {
  if (text.isEmpty()) return 0;
  qint32 lines = 1;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c != u'\r' && c != u'\n') continue;
    // Counts the line that begins after the break, so "a" followed by LF has 2 lines. The test
    // below skips the second half of a CR LF or LF CR pair, while two equal characters are two
    // breaks: "a", LF, LF, "b" has 3.
    ++lines;
    if (i + 1 < text.size() && (text[i + 1] == u'\r' || text[i + 1] == u'\n') && text[i + 1] != c)
      ++i;
  }
  return lines;
}

// Quoted is a name in double quotes and String a text in apostrophes; the parser treats them quite
// differently.
enum class Tok { End, Ident, Quoted, String, Number, Op, LParen, RParen, Comma, Dot };

// text holds the content without its quotes, doubled quotes already reduced to one. offset counts
// from the start of the whole template text, not of the expression.
struct Token {
  Tok kind = Tok::End;
  QString text;
  double number = 0;
  int offset = 0;
};

// Keeps a reference to the text, which must outlive the lexer.
class Lexer {
 public:
  Lexer(const QString &text, int base) : text_(text), base_(base) {}

  Token Next() {
    while (pos_ < text_.size() && text_[pos_].isSpace()) ++pos_;
    Token t;
    t.offset = base_ + pos_;
    // At the end of the text each further call returns End again, so the parser can advance
    // without checking.
    if (pos_ >= text_.size()) return t;
    QChar c = text_[pos_];
    if (c.isLetter() || c == u'_') {
      int start = pos_;
      while (pos_ < text_.size() && (text_[pos_].isLetterOrNumber() || text_[pos_] == u'_')) {
        ++pos_;
      }
      if (pos_ < text_.size() && text_[pos_] == u'#') ++pos_;  // "Page#", "TotalPages#"
      t.kind = Tok::Ident;
      t.text = text_.mid(start, pos_ - start);
      return t;
    }
    if (c.isDigit()) {
      int start = pos_;
      while (pos_ < text_.size() && text_[pos_].isDigit()) ++pos_;
      // The point belongs to the number only when a digit follows; otherwise it is left as a Dot
      // token. A sign is never part of a number, but an operator for ParseUnary.
      if (pos_ + 1 < text_.size() && text_[pos_] == u'.' && text_[pos_ + 1].isDigit()) {
        ++pos_;
        while (pos_ < text_.size() && text_[pos_].isDigit()) ++pos_;
      }
      t.kind = Tok::Number;
      t.text = text_.mid(start, pos_ - start);
      t.number = ParseNumber(t.text).value_or(0);
      return t;
    }
    if (c == u'"' || c == u'\'') {
      t.kind = c == u'"' ? Tok::Quoted : Tok::String;
      ++pos_;
      for (;;) {
        if (pos_ >= text_.size()) {
          throw ExpressionError(c == u'"' ? QStringLiteral("nome entre aspas sem o fecho \"")
                                          : QStringLiteral("texto entre apóstrofos sem o fecho '"),
                                t.offset);
        }
        if (text_[pos_] == c) {
          // A doubled quote stands for one inside the text: 'd''água' gives d'água.
          if (pos_ + 1 < text_.size() && text_[pos_ + 1] == c) {  // doubled quote
            t.text += c;
            pos_ += 2;
            continue;
          }
          ++pos_;
          break;
        }
        t.text += text_[pos_++];
      }
      return t;
    }
    ++pos_;
    switch (c.unicode()) {
      case '(':
        t.kind = Tok::LParen;
        break;
      case ')':
        t.kind = Tok::RParen;
        break;
      case ',':
        t.kind = Tok::Comma;
        break;
      case '.':
        t.kind = Tok::Dot;
        break;
      case '+':
      case '-':
      case '*':
      case '/':
        t.kind = Tok::Op;
        t.text = c;
        break;
      case '=':
        t.kind = Tok::Op;
        t.text = QStringLiteral("=");
        // "==" and "=" give the same token, and "!=" below becomes "<>", so the parser has to know
        // only one spelling of each operator.
        if (pos_ < text_.size() && text_[pos_] == u'=') ++pos_;
        break;
      case '!':
        if (pos_ < text_.size() && text_[pos_] == u'=') {
          ++pos_;
          t.kind = Tok::Op;
          t.text = QStringLiteral("<>");
          break;
        }
        throw ExpressionError(QStringLiteral("caractere inesperado '!'"), t.offset);
      case '<':
      case '>':
        t.kind = Tok::Op;
        t.text = c;
        if (pos_ < text_.size() && (text_[pos_] == u'=' || (c == u'<' && text_[pos_] == u'>'))) {
          t.text += text_[pos_++];
        }
        break;
      default:
        throw ExpressionError(QStringLiteral("caractere inesperado '%1'").arg(c), t.offset);
    }
    return t;
  }

 private:
  const QString &text_;
  int base_;
  int pos_ = 0;
};

// One method per precedence level, from ParseOr, which binds loosest, to ParsePrimary. tok_ is the
// only lookahead: each method starts with it on its first token and leaves it on the first token
// it did not use. Fields and variables are resolved, and the page flags set, during the parse.
class Parser {
 public:
  Parser(const QString &text, int base, NameResolver &resolver, Expression::Flags &flags)
      : lexer_(text, base), resolver_(resolver), flags_(flags) {
    Advance();
  }

  std::unique_ptr<ExprNode> ParseAll() {
    auto node = ParseOr();
    // Whatever the grammar could not use ends here: in "1 2" the tree is complete after 1, and the
    // 2 is reported as unexpected.
    if (tok_.kind != Tok::End) Unexpected();
    return node;
  }

 private:
  void Advance() { tok_ = lexer_.Next(); }

  // Only bare identifiers can be keywords, so a field or variable called "and" can still be
  // written in double quotes.
  bool IsKeyword(const char *word) const {
    return tok_.kind == Tok::Ident &&
           tok_.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
  }
  bool IsOp(const char *op) const { return tok_.kind == Tok::Op && tok_.text == QLatin1String(op); }

  [[noreturn]] void Unexpected() const {
    if (tok_.kind == Tok::End)
      throw ExpressionError(QStringLiteral("expressão incompleta"), tok_.offset);
    QString what = tok_.kind == Tok::String ? QStringLiteral("'") + tok_.text + QStringLiteral("'")
                   : tok_.kind == Tok::Quoted
                       ? QStringLiteral("\"") + tok_.text + QStringLiteral("\"")
                   : tok_.kind == Tok::LParen ? QStringLiteral("(")
                   : tok_.kind == Tok::RParen ? QStringLiteral(")")
                   : tok_.kind == Tok::Comma  ? QStringLiteral(",")
                   : tok_.kind == Tok::Dot    ? QStringLiteral(".")
                                              : tok_.text;
    throw ExpressionError(QStringLiteral("símbolo inesperado %1").arg(what), tok_.offset);
  }

  std::unique_ptr<ExprNode> Make(Op op, std::unique_ptr<ExprNode> a = nullptr,
                                 std::unique_ptr<ExprNode> b = nullptr) const {
    auto n = std::make_unique<ExprNode>();
    n->op = op;
    if (a) n->args.push_back(std::move(a));
    if (b) n->args.push_back(std::move(b));
    // Covers only the operands passed in; ParseCall adds its arguments afterwards and must keep
    // depth up to date itself.
    for (const auto &arg : n->args) n->depth = std::max(n->depth, arg->depth + 1);
    if (n->depth > kMaxDepth) {
      throw ExpressionError(QStringLiteral("expressão aninhada demais"), tok_.offset);
    }
    return n;
  }

  // Guards the recursion of the parser itself.
  struct DepthGuard {
    DepthGuard(int &depth, int offset) : depth_(depth) {
      if (++depth_ > kMaxDepth) {
        // The destructor does not run when the constructor throws, so the count is taken back
        // here.
        --depth_;
        throw ExpressionError(QStringLiteral("expressão aninhada demais"), offset);
      }
    }
    ~DepthGuard() { --depth_; }
    int &depth_;
  };

  std::unique_ptr<ExprNode> ParseOr() {
    auto left = ParseAnd();
    while (IsKeyword("or")) {
      Advance();
      left = Make(Op::Or, std::move(left), ParseAnd());
    }
    return left;
  }

  std::unique_ptr<ExprNode> ParseAnd() {
    auto left = ParseNot();
    while (IsKeyword("and")) {
      Advance();
      left = Make(Op::And, std::move(left), ParseNot());
    }
    return left;
  }

  // Binds looser than a comparison: "not a = b" means not (a = b).
  std::unique_ptr<ExprNode> ParseNot() {
    DepthGuard guard(depth_, tok_.offset);
    if (IsKeyword("not")) {
      Advance();
      return Make(Op::Not, ParseNot());
    }
    return ParseComparison();
  }

  std::unique_ptr<ExprNode> ParseComparison() {
    auto left = ParseAdditive();
    static const struct {
      const char *text;
      Op op;
    } kOps[] = {{"=", Op::Eq},  {"<>", Op::Ne}, {"<", Op::Lt},
                {"<=", Op::Le}, {">", Op::Gt},  {">=", Op::Ge}};
    for (const auto &entry : kOps) {
      if (IsOp(entry.text)) {
        Advance();
        // Returns after one comparison, so they do not chain: in "a < b < c" the second "<" is
        // left over and ends as an unexpected symbol.
        return Make(entry.op, std::move(left), ParseAdditive());
      }
    }
    return left;
  }

  // The loop groups from the left, so 10 - 3 - 2 is (10 - 3) - 2 = 5; recursion on the right side
  // would give 9.
  std::unique_ptr<ExprNode> ParseAdditive() {
    auto left = ParseMultiplicative();
    while (IsOp("+") || IsOp("-")) {
      Op op = IsOp("+") ? Op::Add : Op::Sub;
      Advance();
      left = Make(op, std::move(left), ParseMultiplicative());
    }
    return left;
  }

  std::unique_ptr<ExprNode> ParseMultiplicative() {
    auto left = ParseUnary();
    while (IsOp("*") || IsOp("/")) {
      Op op = IsOp("*") ? Op::Mul : Op::Div;
      Advance();
      left = Make(op, std::move(left), ParseUnary());
    }
    return left;
  }

  // Minus binds tighter than "*" and may be repeated, each one nesting a Neg. There is no unary
  // plus.
  std::unique_ptr<ExprNode> ParseUnary() {
    DepthGuard guard(depth_, tok_.offset);
    if (IsOp("-")) {
      Advance();
      return Make(Op::Neg, ParseUnary());
    }
    return ParsePrimary();
  }

  std::unique_ptr<ExprNode> ParsePrimary() {
    // Each pair of parentheses passes the guards of ParseNot, ParseUnary and this method, and so
    // costs 3 levels: 65 nested pairs reach 3 * 66 = 198 and pass, the 66th reaches 201 and is
    // refused.
    DepthGuard guard(depth_, tok_.offset);
    // A copy, since Advance overwrites tok_.
    Token t = tok_;
    switch (t.kind) {
      case Tok::Number: {
        Advance();
        auto n = Make(Op::Literal);
        n->literal = t.number;
        return n;
      }
      case Tok::String: {
        Advance();
        auto n = Make(Op::Literal);
        n->literal = t.text;
        return n;
      }
      case Tok::LParen: {
        Advance();
        auto inner = ParseOr();
        if (tok_.kind != Tok::RParen) Unexpected();
        Advance();
        return inner;
      }
      case Tok::Ident:
      case Tok::Quoted:
        return ParseName();
      default:
        Unexpected();
    }
  }

  std::unique_ptr<ExprNode> ParseName() {
    Token first = tok_;
    Advance();
    // The dot is tested before the reserved words, so a table may be called Page or Line and still
    // have its fields read. In the same way a quoted name is never a reserved word or a function:
    // "Page" in double quotes is a variable.
    if (tok_.kind == Tok::Dot) {
      Advance();
      if (tok_.kind != Tok::Ident && tok_.kind != Tok::Quoted) {
        if (tok_.kind == Tok::End)
          throw ExpressionError(QStringLiteral("falta o nome do campo"), tok_.offset);
        Unexpected();
      }
      Token field = tok_;
      Advance();
      auto n = Make(Op::Field);
      n->index = resolver_.ResolveField(first.text, field.text, first.offset);
      return n;
    }
    if (first.kind == Tok::Ident && tok_.kind == Tok::LParen) return ParseCall(first);
    if (first.kind == Tok::Ident) {
      QString name = first.text;
      // Dropped only for the comparisons below, which makes Page and Page# the same; a variable
      // goes to the resolver with its "#".
      if (name.endsWith(u'#')) name.chop(1);
      if (name.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
          name.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
        auto n = Make(Op::Literal);
        // Only the two words reach this point, and the length tells them apart: "true" has 4
        // letters, "false" 5.
        n->literal = qint32(name.size() == 4 ? 1 : 0);
        return n;
      }
      if (name.compare(QLatin1String("Page"), Qt::CaseInsensitive) == 0) {
        flags_.usesPage = true;
        return Make(Op::Page);
      }
      if (name.compare(QLatin1String("TotalPages"), Qt::CaseInsensitive) == 0) {
        flags_.usesTotalPages = true;
        return Make(Op::TotalPages);
      }
      if (name.compare(QLatin1String("Line"), Qt::CaseInsensitive) == 0) return Make(Op::Line);
    }
    auto n = Make(Op::Variable);
    n->index = resolver_.ResolveVariable(first.text, first.offset);
    return n;
  }

  // Called with tok_ on the opening parenthesis. The function is looked up before its arguments
  // are read, so an unknown name is reported first, at its own position.
  std::unique_ptr<ExprNode> ParseCall(const Token &name) {
    static const struct {
      const char *name;
      Op op;
      int arity;
    } kFunctions[] = {{"empty", Op::Empty, 1}, {"trim", Op::Trim, 1}, {"upper", Op::Upper, 1},
                      {"lower", Op::Lower, 1}, {"len", Op::Len, 1},   {"lines", Op::Lines, 1},
                      {"iif", Op::Iif, 3}};
    const auto *found =
        std::find_if(std::begin(kFunctions), std::end(kFunctions), [&](const auto &f) {
          return name.text.compare(QLatin1String(f.name), Qt::CaseInsensitive) == 0;
        });
    if (found == std::end(kFunctions)) {
      throw ExpressionError(QStringLiteral("função desconhecida \"%1\"").arg(name.text),
                            name.offset);
    }
    Advance();  // (
    auto n = Make(found->op);
    if (tok_.kind != Tok::RParen) {
      for (;;) {
        // Must follow the largest arity in kFunctions. Up to three arguments are read and then
        // checked against the function's arity, so "trim(a, b)" gets the message about the
        // argument count.
        if (n->args.size() >= 3) Unexpected();  // no function takes more
        n->args.push_back(ParseOr());
        // Make saw the node without arguments, so its height and the limit are handled here.
        n->depth = std::max(n->depth, n->args.back()->depth + 1);
        if (n->depth > kMaxDepth)
          throw ExpressionError(QStringLiteral("expressão aninhada demais"), tok_.offset);
        if (tok_.kind == Tok::Comma) {
          Advance();
          continue;
        }
        break;
      }
    }
    if (tok_.kind != Tok::RParen) Unexpected();
    Advance();
    if (static_cast<int>(n->args.size()) != found->arity) {
      throw ExpressionError(QStringLiteral("a função \"%1\" recebe %2 argumento(s)")
                                .arg(QLatin1String(found->name))
                                .arg(found->arity),
                            name.offset);
    }
    return n;
  }

  Lexer lexer_;
  NameResolver &resolver_;
  Expression::Flags &flags_;
  Token tok_;
  int depth_ = 0;
};

// Null counts as 0. Dates, bytes, images and unreadable text give nullopt, which arithmetic turns
// into 0 and Compare takes as a sign to try another way.
std::optional<double> AsNumber(const Value &v) {
  if (const auto *i = std::get_if<qint32>(&v)) return *i;
  if (const auto *d = std::get_if<double>(&v)) return *d;
  if (const auto *s = std::get_if<QString>(&v)) return ParseNumber(*s);
  if (IsNull(v)) return 0.0;
  return std::nullopt;
}

bool IsNumeric(const Value &v) {
  return std::holds_alternative<qint32>(v) || std::holds_alternative<double>(v);
}

// Numbers are never empty, not even 0, while a text of spaces only is.
bool IsEmptyValue(const Value &v) {
  if (IsNull(v)) return true;
  if (const auto *s = std::get_if<QString>(&v)) return s->trimmed().isEmpty();
  if (const auto *b = std::get_if<QByteArray>(&v)) return b->isEmpty();
  if (const auto *img = std::get_if<QImage>(&v)) return img->isNull();
  if (const auto *dt = std::get_if<QDateTime>(&v)) return !dt->isValid();
  return false;
}

// -1, 0, 1. Numbers compare as numbers (text that reads as a number too); dates as dates;
// anything else by its display text.
int Compare(const Value &a, const Value &b) {
  if (IsNull(a) && IsNull(b)) return 0;
  // One side must hold a real number for this: the number 10 is greater than the text '9', but the
  // texts '10' and '9' compare as text, where '10' comes first. Null equals 0 here. If the other
  // side does not read as a number, the steps below decide.
  if (IsNumeric(a) || IsNumeric(b)) {
    auto x = AsNumber(a), y = AsNumber(b);
    if (x && y) return *x < *y ? -1 : (*x > *y ? 1 : 0);
  }
  const auto *da = std::get_if<QDateTime>(&a);
  const auto *db = std::get_if<QDateTime>(&b);
  // A text opposite a date is parsed as a date; if that fails, both are compared as displayed.
  if (da || db) {
    std::optional<QDateTime> x =
        da ? std::optional<QDateTime>(*da)
           : (std::holds_alternative<QString>(a) ? ParseDateTime(std::get<QString>(a))
                                                 : std::nullopt);
    std::optional<QDateTime> y =
        db ? std::optional<QDateTime>(*db)
           : (std::holds_alternative<QString>(b) ? ParseDateTime(std::get<QString>(b))
                                                 : std::nullopt);
    if (x && y) return *x < *y ? -1 : (*x > *y ? 1 : 0);
  }
  // Case matters in this comparison.
  int c = DisplayText(a).compare(DisplayText(b));
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Value has no boolean type, so conditions yield the integers 1 and 0.
Value Bool(bool b) { return qint32(b ? 1 : 0); }

Value Eval(const ExprNode &n, const EvalContext &ctx) {
  switch (n.op) {
    case Op::Literal:
      return n.literal;
    case Op::Field: {
      if (!ctx.fields || n.index < 0 || n.index >= static_cast<int>(ctx.fields->size())) return {};
      const FieldSlot &slot = (*ctx.fields)[n.index];
      // Reads the row under the data set's cursor, so the same tree gives new values as the cursor
      // moves.
      return slot.dataSet ? slot.dataSet->ValueAt(slot.fieldIndex) : Value();
    }
    case Op::Variable:
      if (!ctx.variables || n.index < 0 || n.index >= static_cast<int>(ctx.variables->size()))
        return {};
      return (*ctx.variables)[n.index];
    case Op::Page:
      return qint32(ctx.page);
    case Op::TotalPages:
      return qint32(ctx.totalPages);
    case Op::Line:
      return qint32(ctx.line);
    case Op::Not:
      return Bool(!IsTruthy(Eval(*n.args[0], ctx)));
    case Op::And:
      // The right side is evaluated only when the left is true; for Or below, only when it is
      // false.
      return Bool(IsTruthy(Eval(*n.args[0], ctx)) && IsTruthy(Eval(*n.args[1], ctx)));
    case Op::Or:
      return Bool(IsTruthy(Eval(*n.args[0], ctx)) || IsTruthy(Eval(*n.args[1], ctx)));
    case Op::Eq:
      return Bool(Compare(Eval(*n.args[0], ctx), Eval(*n.args[1], ctx)) == 0);
    case Op::Ne:
      return Bool(Compare(Eval(*n.args[0], ctx), Eval(*n.args[1], ctx)) != 0);
    case Op::Lt:
      return Bool(Compare(Eval(*n.args[0], ctx), Eval(*n.args[1], ctx)) < 0);
    case Op::Le:
      return Bool(Compare(Eval(*n.args[0], ctx), Eval(*n.args[1], ctx)) <= 0);
    case Op::Gt:
      return Bool(Compare(Eval(*n.args[0], ctx), Eval(*n.args[1], ctx)) > 0);
    case Op::Ge:
      return Bool(Compare(Eval(*n.args[0], ctx), Eval(*n.args[1], ctx)) >= 0);
    case Op::Add: {
      Value a = Eval(*n.args[0], ctx), b = Eval(*n.args[1], ctx);
      // Adds only when both sides are numbers or null; null + null is 0. Any text makes it a
      // concatenation, even one that reads as a number, whereas the other arithmetic operators
      // convert such text.
      if ((IsNumeric(a) || IsNull(a)) && (IsNumeric(b) || IsNull(b))) {
        return AsNumber(a).value_or(0) + AsNumber(b).value_or(0);
      }
      return DisplayText(a) + DisplayText(b);
    }
    case Op::Sub:
      return AsNumber(Eval(*n.args[0], ctx)).value_or(0) -
             AsNumber(Eval(*n.args[1], ctx)).value_or(0);
    case Op::Mul:
      return AsNumber(Eval(*n.args[0], ctx)).value_or(0) *
             AsNumber(Eval(*n.args[1], ctx)).value_or(0);
    case Op::Div: {
      // A null or unreadable divisor counts as 0 and so also gives null.
      double divisor = AsNumber(Eval(*n.args[1], ctx)).value_or(0);
      if (divisor == 0) return {};  // shown empty rather than as infinity
      return AsNumber(Eval(*n.args[0], ctx)).value_or(0) / divisor;
    }
    case Op::Neg:
      return -AsNumber(Eval(*n.args[0], ctx)).value_or(0);
    case Op::Empty:
      return Bool(IsEmptyValue(Eval(*n.args[0], ctx)));
    case Op::Trim:
      return DisplayText(Eval(*n.args[0], ctx)).trimmed();
    case Op::Upper:
      return DisplayText(Eval(*n.args[0], ctx)).toUpper();
    case Op::Lower:
      return DisplayText(Eval(*n.args[0], ctx)).toLower();
    case Op::Len:
      // Counts UTF-16 units, so a surrogate pair adds 2, unlike the field size limit, which counts
      // code points.
      return qint32(DisplayText(Eval(*n.args[0], ctx)).size());
    case Op::Lines:
      return LineCount(DisplayText(Eval(*n.args[0], ctx)));
    case Op::Iif:
      // Only the chosen branch is evaluated.
      return IsTruthy(Eval(*n.args[0], ctx)) ? Eval(*n.args[1], ctx) : Eval(*n.args[2], ctx);
  }
  return {};
}

}  // namespace

// Numbers are tested first because IsEmptyValue calls none of them empty. Text is true unless
// blank, so the text '0' is true although the number 0 is false.
bool IsTruthy(const Value &value) {
  if (const auto *i = std::get_if<qint32>(&value)) return *i != 0;
  if (const auto *d = std::get_if<double>(&value)) return *d != 0;
  return !IsEmptyValue(value);
}

// ExprNode is defined in this file, and destroying a tree needs the full type, so these members
// are defined here.
Expression::Expression() = default;
Expression::~Expression() = default;
Expression::Expression(Expression &&) noexcept = default;
Expression &Expression::operator=(Expression &&) noexcept = default;

// baseOffset is the position of the expression in the surrounding text and is added to each
// token's offset, so errors point into the whole template. The parser writes the page flags
// straight into the result.
Expression Expression::Compile(const QString &text, NameResolver &resolver, int baseOffset) {
  Expression e;
  Parser parser(text, baseOffset, resolver, e.flags_);
  e.root_ = parser.ParseAll();
  return e;
}

Value Expression::Evaluate(const EvalContext &context) const {
  // An expression that was never compiled gives null, and so IsTrue is false for it.
  return root_ ? Eval(*root_, context) : Value();
}

bool Expression::IsTrue(const EvalContext &context) const { return IsTruthy(Evaluate(context)); }

// Splits the text in one pass: "Pág. [Page#] de [TotalPages#]" becomes literal, expression,
// literal, expression.
TextExpression TextExpression::Compile(const QString &text, NameResolver &resolver) {
  TextExpression out;
  QString literal;
  auto flushLiteral = [&] {
    // Empty literals are not stored, so "[x]" is exactly one segment, which EvaluateValue depends
    // on.
    if (!literal.isEmpty()) {
      out.segments_.push_back({literal, {}, {}});
      literal.clear();
    }
  };
  int i = 0;
  while (i < text.size()) {
    QChar c = text[i];
    if (c != u'[') {
      literal += c;
      ++i;
      continue;
    }
    // "[[" stands for one literal bracket. A "]" outside an expression is ordinary text and needs
    // no doubling.
    if (i + 1 < text.size() && text[i + 1] == u'[') {
      literal += u'[';
      i += 2;
      continue;
    }
    // Find the closing bracket and the pattern bar, outside quotes.
    int start = i + 1, bar = -1, end = -1;
    QChar quote;
    for (int j = start; j < text.size(); ++j) {
      QChar d = text[j];
      // Inside quotes "]" and "|" are plain characters. A doubled quote closes and reopens at
      // once, so it needs no case of its own. Quotes are tracked after the bar too: an unpaired
      // apostrophe in a pattern hides the closing bracket. Only the first bar separates; later
      // ones belong to the pattern.
      if (!quote.isNull()) {
        if (d == quote) quote = QChar();
      } else if (d == u'"' || d == u'\'') {
        quote = d;
      } else if (d == u'|' && bar < 0) {
        bar = j;
      } else if (d == u']') {
        end = j;
        break;
      }
    }
    if (end < 0) throw ExpressionError(QStringLiteral("falta o fecho ] da expressão"), i);
    int exprEnd = bar >= 0 ? bar : end;
    QString source = text.mid(start, exprEnd - start);
    if (source.trimmed().isEmpty()) throw ExpressionError(QStringLiteral("expressão vazia"), i);
    // The literal collected so far precedes this expression and must be stored first to keep the
    // order.
    flushLiteral();
    Segment segment;
    // In "ab[x+]" start is 3, so the missing operand is reported at 3 + 2 = 5, the position of the
    // "]".
    segment.expression = Expression::Compile(source, resolver, start);
    if (bar >= 0) segment.pattern = text.mid(bar + 1, end - bar - 1).trimmed();
    out.segments_.push_back(std::move(segment));
    i = end + 1;
  }
  flushLiteral();
  return out;
}

// An expression's own pattern wins over defaultPattern, and literals are copied unformatted. A
// segment is taken as a literal when its expression is empty.
QString TextExpression::Evaluate(const EvalContext &context, const QString &defaultPattern) const {
  QString out;
  for (const Segment &s : segments_) {
    if (s.expression.empty()) {
      out += s.literal;
    } else {
      out += FormatValue(s.expression.Evaluate(context),
                         s.pattern.isEmpty() ? defaultPattern : s.pattern);
    }
  }
  return out;
}

// Keeps the type of a text that is one expression without a pattern, so a number stays a number.
// Any character around the brackets, even a space, makes the result text.
Value TextExpression::EvaluateValue(const EvalContext &context) const {
  if (segments_.size() == 1 && !segments_[0].expression.empty() && segments_[0].pattern.isEmpty()) {
    return segments_[0].expression.Evaluate(context);
  }
  return Evaluate(context);
}

// An empty text has no segments and counts as constant.
bool TextExpression::isConstant() const {
  for (const Segment &s : segments_) {
    if (!s.expression.empty()) return false;
  }
  return true;
}

// The flag is set while parsing, so it holds even when TotalPages stands in an Iif branch that is
// never taken.
bool TextExpression::usesTotalPages() const {
  for (const Segment &s : segments_) {
    if (s.expression.usesTotalPages()) return true;
  }
  return false;
}

// Independent of the flag above: a text that uses only TotalPages gives false here.
bool TextExpression::usesPage() const {
  for (const Segment &s : segments_) {
    if (s.expression.usesPage()) return true;
  }
  return false;
}

}  // namespace lumidoc::report
