#include "Template.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>
#include <pugixml.hpp>

#include "Format.h"
#include "ReportError.h"

namespace lumidoc::report {

namespace {

QString DisplayName(const QString &fileName) {
  return fileName.isEmpty() ? QStringLiteral("(texto)") : fileName;
}

QString PositionMessage(const QString &fileName, int line, int column, const QString &problem) {
  return QStringLiteral("%1:%2:%3: %4")
      .arg(DisplayName(fileName))
      .arg(line)
      .arg(column)
      .arg(problem);
}

QString UnknownDataSet(const QString &name) {
  return QStringLiteral("conjunto de dados \"%1\" não existe").arg(name);
}

// The two-argument arg fills both markers in one step, so a field name that holds "%2" stays as
// written.
QString UnknownField(const QString &dataSet, const QString &field) {
  return QStringLiteral("campo \"%1\" não existe no conjunto de dados \"%2\"").arg(field, dataSet);
}

QString XmlProblem(pugi::xml_parse_status status) {
  switch (status) {
    case pugi::status_out_of_memory:
      return QStringLiteral("memória insuficiente");
    case pugi::status_unrecognized_tag:
      return QStringLiteral("marcação não reconhecida");
    case pugi::status_bad_pi:
      return QStringLiteral("instrução de processamento malformada");
    case pugi::status_bad_comment:
      return QStringLiteral("comentário malformado");
    case pugi::status_bad_cdata:
      return QStringLiteral("seção CDATA malformada");
    case pugi::status_bad_doctype:
      return QStringLiteral("declaração DOCTYPE malformada");
    case pugi::status_bad_pcdata:
      return QStringLiteral("texto malformado");
    case pugi::status_bad_start_element:
      return QStringLiteral("marca de abertura malformada");
    case pugi::status_bad_attribute:
      return QStringLiteral("atributo malformado");
    case pugi::status_bad_end_element:
      return QStringLiteral("marca de fechamento malformada");
    case pugi::status_end_element_mismatch:
      return QStringLiteral("marca de fechamento não corresponde à de abertura");
    case pugi::status_no_document_element:
      return QStringLiteral("documento sem elemento raiz");
    default:
      return QStringLiteral("XML inválido");
  }
}

struct ElementRule {
  const char *element;
  std::vector<const char *> attributes;
};

const std::vector<const char *> kObjectAttributes = {"name",   "x",       "y",        "width",
                                                     "height", "visible", "visibleIf"};
const std::vector<const char *> kBandAttributes = {
    "name", "height", "visible", "visibleIf", "allowSplit", "keepChildren", "style"};
// What a <style> may set: the look of a text.
const std::vector<const char *> kStyleAttributes = {
    "font", "size",    "bold",  "italic",     "color",      "align", "valign",
    "wrap", "padding", "frame", "frameWidth", "frameColor", "fill"};

std::vector<const char *> Join(std::vector<const char *> a, std::initializer_list<const char *> b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const std::vector<ElementRule> &Rules() {
  static const std::vector<ElementRule> rules = {
      {"report", {"name", "version"}},
      {"variables", {}},
      {"variable", {"name", "value"}},
      {"styles", {}},
      {"style", Join(kStyleAttributes, {"name", "basedOn"})},
      {"page",
       {"name", "paper", "width", "height", "orientation", "margins", "marginLeft", "marginTop",
        "marginRight", "marginBottom", "roll", "titleBeforeHeader", "visibleIf"}},
      {"reportTitle", kBandAttributes},
      {"pageHeader", Join(kBandAttributes, {"onFirstPage"})},
      {"masterData", Join(kBandAttributes, {"dataSet", "rowsPerPage", "columns"})},
      {"header", Join(kBandAttributes, {"repeat"})},
      {"footer", Join(kBandAttributes, {"atBottom"})},
      {"child", kBandAttributes},
      {"pageFooter", Join(kBandAttributes, {"onFirstPage"})},
      {"reportSummary", Join(kBandAttributes, {"atBottom"})},
      {"overlay", Join(kBandAttributes, {"front"})},
      {"text", Join(Join(kObjectAttributes,
                         {"rotation", "grow", "shrink", "minSize", "stretch", "format", "style"}),
                    {"font", "size", "bold", "italic", "color", "align", "valign", "wrap", "frame",
                     "frameWidth", "frameColor", "fill", "padding"})},
      {"line", Join(kObjectAttributes, {"lineWidth", "color", "stretch"})},
      {"rect", Join(kObjectAttributes, {"fill", "lineWidth", "color", "stretch"})},
      {"picture", Join(kObjectAttributes, {"source", "file", "keepAspect", "stretch"})},
      {"barcode", Join(kObjectAttributes, {"value", "color", "type"})},
      {"qrcode", Join(kObjectAttributes, {"value", "color"})},
  };
  return rules;
}

// strcmp, with the first letters compared inline: most names differ there.
bool SameName(const char *a, const char *b) { return *a == *b && std::strcmp(a, b) == 0; }

const ElementRule *RuleFor(const char *element) {
  for (const ElementRule &rule : Rules()) {
    if (SameName(rule.element, element)) return &rule;
  }
  return nullptr;
}

class TemplateReader : public NameResolver {
 public:
  TemplateReader(const QByteArray &xml, const QString &fileName,
                 const std::vector<DataSet *> &dataSets, Template &tpl)
      : xml_(xml), fileName_(fileName), dataSets_(dataSets), tpl_(tpl) {
    // Byte offset at which each line starts: the two lines "ab" and "cd" give 0 and 3. LineColumn
    // and LineOf search this list instead of scanning the text for each position.
    lineStarts_.push_back(0);
    for (int i = 0; i < xml_.size(); ++i) {
      if (xml_[i] == '\n') lineStarts_.push_back(i + 1);
    }
  }

  void Read() {
    pugi::xml_document doc;
    // load_buffer parses a private copy, so xml_ stays as written and attributes can be searched
    // in it by offset. parse_ws_pcdata_single keeps a blank text that is its element's only child,
    // so a text element holding one space keeps that space, while the indentation between elements
    // is dropped.
    pugi::xml_parse_result result =
        doc.load_buffer(xml_.constData(), static_cast<size_t>(xml_.size()),
                        pugi::parse_default | pugi::parse_ws_pcdata_single, pugi::encoding_auto);
    if (!result) Fail(static_cast<int>(result.offset), XmlProblem(result.status));
    pugi::xml_node root = doc.document_element();
    if (std::strcmp(root.name(), "report") != 0) {
      Fail(root, QStringLiteral("o elemento raiz deve ser <report>, não <%1>").arg(Name(root)));
    }
    CheckAttributes(root);
    if (pugi::xml_attribute version = root.attribute("version");
        version && std::strcmp(version.value(), "1") != 0) {
      Fail(root, "version", QStringLiteral("versão \"%1\" não suportada").arg(Text(version)));
    }
    // Variables first: expressions anywhere may name them.
    for (pugi::xml_node child : root.children()) {
      if (child.type() == pugi::node_element && std::strcmp(child.name(), "variables") == 0) {
        ReadVariables(child);
      }
    }
    // Then styles: texts and bands anywhere may name them.
    for (pugi::xml_node child : root.children()) {
      if (child.type() == pugi::node_element && std::strcmp(child.name(), "styles") == 0) {
        ReadStyles(child);
      }
    }
    for (pugi::xml_node child : root.children()) {
      if (child.type() != pugi::node_element) {
        CheckNoText(child, root);
        continue;
      }
      if (std::strcmp(child.name(), "variables") == 0 || std::strcmp(child.name(), "styles") == 0)
        continue;
      if (std::strcmp(child.name(), "page") == 0) {
        tpl_.pages.push_back(ReadPage(child));
      } else {
        UnknownElement(child, root);
      }
    }
    if (tpl_.pages.empty()) Fail(root, QStringLiteral("o modelo não tem nenhuma página <page>"));
  }

  // Gives the compiled expression an index into tpl_.fieldRefs in place of the names. Failures are
  // ExpressionErrors with an offset inside the expression, which CompileText and CompileCondition
  // turn into a position in the template.
  int ResolveField(const QString &dataSet, const QString &field, int offset) override {
    // Names compare ignoring case; a field seen before was checked then. Templates refer to
    // the same fields hundreds of times.
    QString key = dataSet.toCaseFolded();
    // The line break keeps the two names apart: "ab" with "c" and "a" with "bc" would otherwise
    // share a key.
    key += u'\n';
    key += field.toCaseFolded();
    if (auto it = fieldRefIndex_.constFind(key); it != fieldRefIndex_.cend()) return *it;
    DataSet *ds = FindDataSet(dataSets_, dataSet);
    if (!ds) throw ExpressionError(UnknownDataSet(dataSet), offset);
    if (ds->FieldIndex(field) < 0) throw ExpressionError(UnknownField(dataSet, field), offset);
    // Only the first use of a field is recorded, so an error from BindFields points at that place
    // even when other expressions use the field too.
    auto [line, column] = LineColumn(ExpressionByteOffset(offset));
    tpl_.fieldRefs.push_back({dataSet, field, line, column});
    const int index = static_cast<int>(tpl_.fieldRefs.size()) - 1;
    fieldRefIndex_.insert(key, index);
    return index;
  }

  // The index stays valid because the variables are all read before the first expression is
  // compiled, and nothing is added to their list after that.
  int ResolveVariable(const QString &name, int offset) override {
    int index = tpl_.VariableIndex(name);
    if (index < 0) {
      throw ExpressionError(
          QStringLiteral("variável \"%1\" não declarada em <variables>").arg(name), offset);
    }
    return index;
  }

 private:
  // ---- positions and errors ----
  std::pair<int, int> LineColumn(int offset) const {
    offset = std::clamp(offset, 0, static_cast<int>(xml_.size()));
    auto it = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset);
    int lineIndex = static_cast<int>(it - lineStarts_.begin()) - 1;
    int column = 1;
    for (int i = lineStarts_[lineIndex]; i < offset; ++i) {
      // Continuation bytes of UTF-8 are skipped, so a column counts characters: "é" takes two
      // bytes but one column.
      if ((static_cast<unsigned char>(xml_[i]) & 0xC0) != 0x80) ++column;
    }
    return {lineIndex + 1, column};
  }

  // The line alone, without the walk along it that a column needs, as it is asked for each band
  // and object read. The number of line starts up to the offset is already the line counted from
  // 1.
  int LineOf(int offset) const {
    offset = std::clamp(offset, 0, static_cast<int>(xml_.size()));
    return static_cast<int>(std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset) -
                            lineStarts_.begin());
  }

  // The Fail functions do not return, which is why value readers such as Bool and Choice can end
  // in one without a return statement.
  [[noreturn]] void Fail(int offset, const QString &problem) const {
    auto [line, column] = LineColumn(offset);
    throw ReportError(PositionMessage(fileName_, line, column, problem).toStdString());
  }
  int NodeOffset(pugi::xml_node node) const {
    // offset_debug points at the element name; report the "<" before it.
    ptrdiff_t offset = node.offset_debug();
    if (offset < 0) return 0;
    return node.type() == pugi::node_element ? std::max<int>(0, static_cast<int>(offset) - 1)
                                             : static_cast<int>(offset);
  }
  [[noreturn]] void Fail(pugi::xml_node node, const QString &problem) const {
    Fail(NodeOffset(node), problem);
  }
  // Offset of the value of attribute `name` of `node`, found in the element's start tag.
  int AttributeOffset(pugi::xml_node node, const char *name, bool atName = false) const {
    // An inherited value is looked for in the style that holds it, so the error points to where
    // the value is written and not to the text that uses it.
    node = OwnerOf(node, name);
    int start = NodeOffset(node);
    int end = start;  // the end of the start tag: the first ">" outside quotes
    // A ">" within a quoted value, as in a condition, does not end the tag, so the open quote
    // character is tracked.
    for (char quote = 0; end < xml_.size(); ++end) {
      char c = xml_[end];
      if (quote) {
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '>') {
        break;
      }
    }
    QByteArray key(name);
    // A match counts only as a whole name: a blank before it and, past optional blanks, "=" after
    // it. Looking for "x" in a text element first meets the x of the tag name "text", which
    // follows an "e" and is passed over.
    for (int at = xml_.indexOf(key, start); at >= 0 && at < end; at = xml_.indexOf(key, at + 1)) {
      char before = at > 0 ? xml_[at - 1] : ' ';
      int after = at + key.size();
      while (after < end && (xml_[after] == ' ' || xml_[after] == '\t' || xml_[after] == '\n' ||
                             xml_[after] == '\r'))
        ++after;
      if ((before == ' ' || before == '\t' || before == '\n' || before == '\r') && after < end &&
          xml_[after] == '=') {
        if (atName) return at;
        ++after;
        while (after < end && xml_[after] != '"' && xml_[after] != '\'') ++after;
        return std::min(after + 1, static_cast<int>(xml_.size()));
      }
    }
    return start;
  }
  [[noreturn]] void Fail(pugi::xml_node node, const char *attribute, const QString &problem) const {
    Fail(AttributeOffset(node, attribute), problem);
  }

  // node.attribute(name) from a list of the element's attributes made once: an element is
  // asked for some thirty attributes, and pugixml's own lookup calls strcmp for each of its
  // attributes every time.
  // A text or style also sees the attributes of its styles, after its own: its own style and
  // those it is based on, then the styles of the bands around it, innermost first.
  pugi::xml_attribute Attr(pugi::xml_node node, const char *name) const {
    // The first entry with the name wins, because the list is in order of precedence. An empty
    // attribute, which tests as false, means that neither the element nor a style sets it, and the
    // value readers then use their fallback.
    ListAttributes(node);
    for (const Inherited &a : attributes_)
      if (SameName(a.name, name)) return a.attribute;
    return {};
  }

  // The element that carries attribute `name` for `node`: itself or one of its styles.
  pugi::xml_node OwnerOf(pugi::xml_node node, const char *name) const {
    ListAttributes(node);
    for (const Inherited &a : attributes_)
      if (SameName(a.name, name)) return a.owner;
    return node;
  }

  // One attribute visible from the listed element. The owner is the element or style in which it
  // is written, which AttributeOffset needs to find it in the text.
  struct Inherited {
    const char *name;
    pugi::xml_attribute attribute;
    pugi::xml_node owner;
  };

  void ListAttributes(pugi::xml_node node) const {
    if (node == attributesOf_) return;
    // Set before the styles are looked up: when StyleNamed fails on an unknown name,
    // AttributeOffset comes back here for the same element and must find the list as it stands, by
    // then holding the element's own attributes, and not start over.
    attributesOf_ = node;
    attributes_.clear();
    for (pugi::xml_attribute a : node.attributes()) attributes_.push_back({a.name(), a, node});
    const bool isText = std::strcmp(node.name(), "text") == 0;
    const bool isStyle = std::strcmp(node.name(), "style") == 0;
    if (!isText && !isStyle) return;
    const auto inherit = [&](pugi::xml_node style) {
      for (; style; style = BaseOf(style)) {
        for (pugi::xml_attribute a : style.attributes()) {
          // The name and base of a style are not passed on: without this test a text with no name
          // would take the name of its style. strcmp gives nonzero for different strings.
          if (std::strcmp(a.name(), "name") && std::strcmp(a.name(), "basedOn"))
            attributes_.push_back({a.name(), a, style});
        }
      }
    };
    if (isStyle) {
      inherit(BaseOf(node));
      return;
    }
    // The order sets the precedence. A text with style "s" in a child band with style "b", inside
    // a masterData with style "a", sees its own attributes, then those of s, b and a, each
    // followed by its bases, so a font set in s hides the one in b.
    if (pugi::xml_attribute own = node.attribute("style")) inherit(StyleNamed(node, own));
    for (auto band = bandStyles_.rbegin(); band != bandStyles_.rend(); ++band) inherit(*band);
  }

  pugi::xml_node BaseOf(pugi::xml_node style) const {
    // An empty node ends the loop in ListAttributes. The loop cannot go round in circles, because
    // ReadStyles accepts a base only when it is already in styles_, so a chain leads to ever
    // earlier styles.
    pugi::xml_attribute base = style.attribute("basedOn");
    return base ? styles_.value(Text(base).trimmed().toLower()) : pugi::xml_node();
  }

  // The style that `attribute` of `node` names; an unknown name is an error.
  pugi::xml_node StyleNamed(pugi::xml_node node, pugi::xml_attribute attribute) const {
    const QString name = Text(attribute).trimmed();
    auto it = styles_.constFind(name.toLower());
    if (it == styles_.cend()) {
      Fail(AttributeOffset(node, attribute.name()),
           QStringLiteral("estilo \"%1\" não definido em <styles>").arg(name));
    }
    return *it;
  }

  static QString Name(pugi::xml_node node) { return QString::fromUtf8(node.name()); }
  static QString Text(pugi::xml_attribute a) { return QString::fromUtf8(a.value()); }

  // Throws on each call though not marked so: ReadPage relies on this when it goes on to use the
  // band kind it looked up.
  void UnknownElement(pugi::xml_node node, pugi::xml_node parent) const {
    Fail(node, QStringLiteral("elemento desconhecido <%1> em <%2>").arg(Name(node), Name(parent)));
  }

  void CheckNoText(pugi::xml_node node, pugi::xml_node parent) const {
    if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
      if (!QString::fromUtf8(node.value()).trimmed().isEmpty()) {
        Fail(node, QStringLiteral("texto inesperado em <%1>").arg(Name(parent)));
      }
    }
  }

  // Looks at the attributes written on the element itself, not at inherited ones, and points at
  // the name, not the value. A misspelt attribute thus stops the load instead of being ignored.
  void CheckAttributes(pugi::xml_node node) const {
    const ElementRule *rule = RuleFor(node.name());
    for (pugi::xml_attribute a : node.attributes()) {
      bool known = rule && std::any_of(rule->attributes.begin(), rule->attributes.end(),
                                       [&](const char *n) { return SameName(n, a.name()); });
      if (!known) {
        Fail(AttributeOffset(node, a.name(), true),
             QStringLiteral("atributo desconhecido \"%1\" em <%2>")
                 .arg(QString::fromUtf8(a.name()), Name(node)));
      }
    }
  }

  // ---- attribute values ----
  // Plain "-12.5" numbers, read without building a QString: templates hold thousands.
  static std::optional<double> PlainNumber(const char *text) {
    // Accepts an optional minus, digits, and an optional point with digits after it. Other forms,
    // such as "5.", ".5" or "+5", give nullopt, which is not yet an error: Number and SidesValue
    // go on to try ParseNumber.
    const char *p = text;
    if (*p == '-') ++p;
    const char *digits = p;
    while (*p >= '0' && *p <= '9') ++p;
    if (p == digits) return std::nullopt;
    if (*p == '.') {
      const char *fraction = ++p;
      while (*p >= '0' && *p <= '9') ++p;
      if (p == fraction) return std::nullopt;
    }
    if (*p != '\0') return std::nullopt;
    double value = 0;
    // from_chars ignores the locale, so the point is the decimal sign even on systems that write a
    // comma.
    if (std::from_chars(text, p, value).ec != std::errc()) return std::nullopt;
    return value;
  }

  double Number(pugi::xml_node node, const char *name, double fallback, double min = -10000,
                double max = 10000) const {
    pugi::xml_attribute a = Attr(node, name);
    if (!a) return fallback;
    std::optional<double> v = PlainNumber(a.value());
    const QString text = v ? QString() : Text(a);
    // A comma is refused before ParseNumber sees it, so "1,5" is an error and not a guess at a
    // decimal or thousands sign.
    if (!v) v = text.contains(u',') ? std::nullopt : ParseNumber(text);
    if (!v)
      Fail(node, name,
           QStringLiteral("número inválido \"%1\" em %2").arg(text, QLatin1String(name)));
    if (*v < min || *v > max) {
      Fail(node, name,
           QStringLiteral("%1 fora do intervalo de %2 a %3: \"%4\"")
               .arg(QLatin1String(name))
               .arg(min)
               .arg(max)
               .arg(Text(a)));
    }
    return *v;
  }

  bool Bool(pugi::xml_node node, const char *name, bool fallback) const {
    pugi::xml_attribute a = Attr(node, name);
    if (!a) return fallback;
    const char *value = a.value();
    if (std::strcmp(value, "true") == 0 || std::strcmp(value, "1") == 0) return true;
    if (std::strcmp(value, "false") == 0 || std::strcmp(value, "0") == 0) return false;
    QString text = Text(a);
    if (text == u"true" || text == u"1") return true;
    if (text == u"false" || text == u"0") return false;
    Fail(node, name,
         QStringLiteral("valor lógico inválido \"%1\" em %2 (use true ou false)")
             .arg(text, QLatin1String(name)));
  }

  QColor Color(pugi::xml_node node, const char *name, QColor fallback) const {
    pugi::xml_attribute a = Attr(node, name);
    if (!a) return fallback;
    QColor c = QColor::fromString(Text(a).trimmed());
    if (!c.isValid()) Fail(node, name, QStringLiteral("cor inválida \"%1\"").arg(Text(a)));
    return c;
  }

  template <typename E>
  E Choice(pugi::xml_node node, const char *name, E fallback,
           std::initializer_list<std::pair<const char *, E>> options) const {
    pugi::xml_attribute a = Attr(node, name);
    if (!a) return fallback;
    // Case does not count here, unlike in Bool. The same list of options serves the match and the
    // error message, so a new option shows up in both.
    const QString given = Text(a);
    for (const auto &[text, value] : options) {
      if (given.compare(QLatin1String(text), Qt::CaseInsensitive) == 0) return value;
    }
    QStringList names;
    for (const auto &option : options) names << QString::fromLatin1(option.first);
    Fail(node, name,
         QStringLiteral("valor \"%1\" inválido em %2 (esperado: %3)")
             .arg(Text(a), QLatin1String(name), names.join(QStringLiteral(", "))));
  }

  // "1.5" or "1 2 3.5 4" of plain numbers, read in place; nullopt for anything else.
  static std::optional<Sides> PlainSides(const char *text) {
    // The quick way for SidesValue. A fifth number, a part too long for the buffer with its
    // closing zero, a number outside 0 to 1000 or an unexpected character gives nullopt, and
    // SidesValue then goes through the value again to accept it or to word the error.
    double values[4];
    int count = 0;
    char part[32];
    for (const char *p = text; *p;) {
      if (*p == ' ') {
        ++p;
        continue;
      }
      const char *end = std::strchr(p, ' ');
      const size_t length = end ? size_t(end - p) : std::strlen(p);
      if (count == 4 || length >= sizeof part) return std::nullopt;
      std::memcpy(part, p, length);
      part[length] = '\0';
      const std::optional<double> v = PlainNumber(part);
      if (!v || *v < 0 || *v > 1000) return std::nullopt;
      values[count++] = *v;
      p += length;
    }
    if (count == 1) return Sides{values[0], values[0], values[0], values[0]};
    if (count == 4) return Sides{values[0], values[1], values[2], values[3]};
    return std::nullopt;
  }

  Sides SidesValue(pugi::xml_node node, const char *name, Sides fallback) const {
    pugi::xml_attribute a = Attr(node, name);
    if (!a) return fallback;
    if (std::optional<Sides> plain = PlainSides(a.value())) return *plain;
    const QStringList parts = Text(a).split(u' ', Qt::SkipEmptyParts);
    std::vector<double> values;
    for (const QString &part : parts) {
      std::optional<double> v = part.contains(u',') ? std::nullopt : ParseNumber(part);
      // Stopping early leaves fewer values than parts, which the size test below reports. For "1 x
      // 3 4" that is one value against four parts.
      if (!v || *v < 0 || *v > 1000) break;
      values.push_back(*v);
    }
    if (values.size() != static_cast<size_t>(parts.size()) ||
        (values.size() != 1 && values.size() != 4)) {
      Fail(node, name,
           QStringLiteral(
               "%1 deve ter 1 ou 4 números não negativos (esquerda topo direita base): \"%2\"")
               .arg(QLatin1String(name), Text(a)));
    }
    if (values.size() == 1) return {values[0], values[0], values[0], values[0]};
    return {values[0], values[1], values[2], values[3]};
  }

  // ---- expressions ----
  int ExpressionByteOffset(int offset) const {
    // An expression offset counts characters and a template position counts bytes, so the text
    // before the offset is measured in UTF-8: offset 2 in "é +" lies 3 bytes after the base.
    return currentBase_ + currentText_.left(offset - 0).toUtf8().size();
  }

  TextExpression CompileText(const QString &text, int rawOffset) {
    // Both are set before compiling because the compiler calls ResolveField, which needs them to
    // place a field in the template; the catch below uses them too.
    currentText_ = text;
    currentBase_ = rawOffset;
    try {
      TextExpression e = TextExpression::Compile(text, *this);
      // One use anywhere marks the whole template, which then takes two layout passes.
      if (e.usesTotalPages()) tpl_.usesTotalPages = true;
      return e;
    } catch (const ExpressionError &e) {
      Fail(ExpressionByteOffset(e.offset()), QString::fromStdString(e.what()));
    }
  }

  Expression CompileCondition(pugi::xml_node node, const char *name) {
    pugi::xml_attribute a = Attr(node, name);
    if (!a) return {};
    currentText_ = Text(a);
    currentBase_ = AttributeOffset(node, name);
    if (currentText_.trimmed().isEmpty())
      Fail(currentBase_, QStringLiteral("condição vazia em %1").arg(QLatin1String(name)));
    try {
      Expression e = Expression::Compile(currentText_, *this);
      if (e.usesTotalPages()) tpl_.usesTotalPages = true;
      return e;
    } catch (const ExpressionError &e) {
      Fail(ExpressionByteOffset(e.offset()), QString::fromStdString(e.what()));
    }
  }

  // ---- elements ----
  void ReadVariables(pugi::xml_node node) {
    CheckAttributes(node);
    for (pugi::xml_node child : node.children()) {
      if (child.type() != pugi::node_element) {
        CheckNoText(child, node);
        continue;
      }
      if (std::strcmp(child.name(), "variable") != 0) UnknownElement(child, node);
      CheckAttributes(child);
      QString name = Text(Attr(child, "name")).trimmed();
      if (name.isEmpty()) Fail(child, QStringLiteral("<variable> sem o atributo name"));
      // VariableIndex ignores case, so "Total" and "total" clash, also when they stand in two
      // separate variables elements.
      if (tpl_.VariableIndex(name) >= 0)
        Fail(child, "name", QStringLiteral("variável \"%1\" repetida").arg(name));
      tpl_.variables.push_back({name, Value(Text(Attr(child, "value")))});
    }
  }

  // Each style is checked as a text would read it, so that a bad value is reported where it is
  // written even when no text uses the style. A style may only be based on one defined above.
  void ReadStyles(pugi::xml_node node) {
    CheckAttributes(node);
    for (pugi::xml_node child : node.children()) {
      if (child.type() != pugi::node_element) {
        CheckNoText(child, node);
        continue;
      }
      if (std::strcmp(child.name(), "style") != 0) UnknownElement(child, node);
      CheckAttributes(child);
      const QString name = Text(Attr(child, "name")).trimmed();
      if (name.isEmpty()) Fail(child, QStringLiteral("<style> sem o atributo name"));
      if (styles_.contains(name.toLower()))
        Fail(child, "name", QStringLiteral("estilo \"%1\" repetido").arg(name));
      // Has to come before ReadTextLook: BaseOf passes over an unknown base in silence, and only
      // StyleNamed reports it.
      if (pugi::xml_attribute base = child.attribute("basedOn")) StyleNamed(child, base);
      TextObject check;
      ReadTextLook(child, check);
      // Added last, so that a style which names itself as its base is still unknown at that moment
      // and fails.
      styles_.insert(name.toLower(), child);
    }
  }

  std::unique_ptr<TemplatePage> ReadPage(pugi::xml_node node) {
    CheckAttributes(node);
    auto page = std::make_unique<TemplatePage>();
    page->sourceLine = LineOf(NodeOffset(node));
    page->name = Text(Attr(node, "name"));
    double width = 210, height = 297;
    if (pugi::xml_attribute paper = Attr(node, "paper")) {
      static const struct {
        const char *name;
        double w, h;
      } kPapers[] = {{"A3", 297, 420},
                     {"A4", 210, 297},
                     {"A5", 148, 210},
                     {"Letter", 215.9, 279.4},
                     {"Legal", 215.9, 355.6}};
      const auto *found = std::find_if(std::begin(kPapers), std::end(kPapers), [&](const auto &p) {
        return Text(paper).compare(QLatin1String(p.name), Qt::CaseInsensitive) == 0;
      });
      if (found == std::end(kPapers)) {
        Fail(node, "paper",
             QStringLiteral("papel desconhecido \"%1\" (esperado: A3, A4, A5, Letter, Legal)")
                 .arg(Text(paper)));
      }
      width = found->w;
      height = found->h;
    }
    // An explicit width or height takes the place of the paper's, each on its own. Landscape then
    // swaps whatever results: A4 becomes 297 by 210, and a given 100 by 50 becomes 50 by 100.
    width = Number(node, "width", width, 10, 2000);
    height = Number(node, "height", height, 10, 10000);
    if (Choice(node, "orientation", false, {{"portrait", false}, {"landscape", true}})) {
      std::swap(width, height);
    }
    page->widthMM = width;
    page->heightMM = height;
    page->roll = Bool(node, "roll", false);
    page->titleBeforeHeader = Bool(node, "titleBeforeHeader", true);
    page->visibleIf = CompileCondition(node, "visibleIf");
    // Names are unique within a page: pages that serve different documents reuse the names
    // that the report run looks up.
    names_.clear();
    // The four single margins override the common ones: margins "10" with marginLeft "5" gives 5
    // on the left and 10 elsewhere. Their sums are then tested against the page size as it is
    // after the landscape swap; on a roll only the width counts.
    Sides margins = SidesValue(node, "margins", page->margins);
    margins.left = Number(node, "marginLeft", margins.left, 0, 1000);
    margins.top = Number(node, "marginTop", margins.top, 0, 1000);
    margins.right = Number(node, "marginRight", margins.right, 0, 1000);
    margins.bottom = Number(node, "marginBottom", margins.bottom, 0, 1000);
    if (margins.left + margins.right >= width ||
        (!page->roll && margins.top + margins.bottom >= height)) {
      Fail(node, QStringLiteral("as margens não deixam espaço na página"));
    }
    page->margins = margins;
    for (pugi::xml_node child : node.children()) {
      if (child.type() != pugi::node_element) {
        CheckNoText(child, node);
        continue;
      }
      static const struct {
        const char *element;
        BandKind kind;
      } kPageBands[] = {
          {"reportTitle", BandKind::ReportTitle},     {"pageHeader", BandKind::PageHeader},
          {"masterData", BandKind::MasterData},       {"pageFooter", BandKind::PageFooter},
          {"reportSummary", BandKind::ReportSummary}, {"overlay", BandKind::Overlay}};
      // Header, footer and child are not in this table, so directly under a page they are unknown
      // elements; ReadBand takes them inside a band.
      const auto *found =
          std::find_if(std::begin(kPageBands), std::end(kPageBands),
                       [&](const auto &b) { return std::strcmp(b.element, child.name()) == 0; });
      if (found == std::end(kPageBands)) UnknownElement(child, node);
      page->bands.push_back(ReadBand(child, found->kind));
    }
    return page;
  }

  QString ReadName(pugi::xml_node node) {
    pugi::xml_attribute a = Attr(node, "name");
    QString name = Text(a).trimmed();
    if (!a || name.isEmpty())
      Fail(node, QStringLiteral("<%1> sem o atributo name").arg(Name(node)));
    // The key is in lower case because FindObject looks names up that way; two names that differ
    // only in case would hide one another there.
    QString key = name.toLower();
    if (auto it = names_.constFind(key); it != names_.cend()) {
      Fail(node, "name",
           QStringLiteral("nome \"%1\" repetido (já usado na linha %2)").arg(name).arg(*it));
    }
    names_.insert(key, LineOf(NodeOffset(node)));
    return name;
  }

  void ReadCommon(pugi::xml_node node, ReportObject &object) {
    // Comes before the values are read, so that a misspelt attribute is reported as such and not
    // as a missing name.
    CheckAttributes(node);
    object.name = ReadName(node);
    object.sourceLine = LineOf(NodeOffset(node));
    object.visible = Bool(node, "visible", true);
    object.visibleIf = CompileCondition(node, "visibleIf");
  }

  std::unique_ptr<Band> ReadBand(pugi::xml_node node, BandKind kind) {
    // Calls itself for child, header and footer bands, which share the page's set of names and the
    // stack of band styles.
    auto band = std::make_unique<Band>();
    band->bandKind = kind;
    ReadCommon(node, *band);
    const pugi::xml_attribute style = Attr(node, "style");
    // Pushed before the content is read and popped after it, so the texts of nested bands inherit
    // it too. A failure in between needs no clean-up, because the reader goes away with the
    // exception.
    if (style) bandStyles_.push_back(StyleNamed(node, style));
    // The fallback 0 of Number would hide a missing height, so the attribute is asked for first; a
    // height of "0" itself is accepted.
    if (!Attr(node, "height"))
      Fail(node, QStringLiteral("<%1> sem o atributo height").arg(Name(node)));
    band->height = Number(node, "height", 0, 0, 10000);
    band->allowSplit = Bool(node, "allowSplit", false);
    band->onFirstPage = Bool(node, "onFirstPage", true);
    band->repeatOnNewPage = Bool(node, "repeat", true);
    band->inFront = Bool(node, "front", false);
    band->atBottom = Bool(node, "atBottom", false);
    band->keepChildren = Bool(node, "keepChildren", false);
    if (pugi::xml_attribute rows = Attr(node, "rowsPerPage")) {
      // Compiled as a text with expressions, so its value is not fixed at load time;
      // hasRowsPerPage tells that it was given.
      band->rowsPerPage = CompileText(Text(rows), AttributeOffset(node, "rowsPerPage"));
      band->hasRowsPerPage = true;
    }
    const double columns = Number(node, "columns", 1, 1, 20);
    // Number also lets fractions through: 2.5 lies within 1 to 20 but is refused here, so the cast
    // below loses nothing.
    if (columns != std::floor(columns))
      Fail(node, "columns", QStringLiteral("columns deve ser um número inteiro"));
    band->columns = static_cast<int>(columns);
    if (pugi::xml_attribute ds = Attr(node, "dataSet")) {
      QString name = Text(ds).trimmed();
      // Looked up now only to check the name. The band keeps an index into dataSetRefs, and
      // BindDataSets later gives the data set at that index; two bands over one data set have an
      // entry each.
      if (!FindDataSet(dataSets_, name)) Fail(node, "dataSet", UnknownDataSet(name));
      band->dataSetName = name;
      band->dataSetIndex = static_cast<int>(tpl_.dataSetRefs.size());
      tpl_.dataSetRefs.push_back(name);
    }
    for (pugi::xml_node child : node.children()) {
      if (child.type() != pugi::node_element) {
        CheckNoText(child, node);
        continue;
      }
      const char *name = child.name();
      if (std::strcmp(name, "child") == 0) {
        // Only masterData accepts the columns attribute, so other kinds of band have 1 column here
        // and may have children.
        if (band->columns > 1)
          Fail(child, QStringLiteral("<masterData> em colunas não pode ter <child>"));
        band->children.push_back(ReadBand(child, BandKind::Child));
      } else if (kind == BandKind::MasterData && std::strcmp(name, "header") == 0) {
        if (band->header) Fail(child, QStringLiteral("<masterData> com mais de um <header>"));
        band->header = ReadBand(child, BandKind::DataHeader);
      } else if (kind == BandKind::MasterData && std::strcmp(name, "footer") == 0) {
        if (band->footer) Fail(child, QStringLiteral("<masterData> com mais de um <footer>"));
        band->footer = ReadBand(child, BandKind::DataFooter);
      } else {
        // A header or footer in a band other than masterData ends up here too, and ReadObject
        // refuses it as unknown.
        band->objects.push_back(ReadObject(child, node));
      }
    }
    if (style) bandStyles_.pop_back();
    attributesOf_ = pugi::xml_node();  // the styles around the band's texts changed
    return band;
  }

  void ReadGeometry(pugi::xml_node node, PlacedObject &object) {
    object.rect.x = Number(node, "x", 0);
    object.rect.y = Number(node, "y", 0);
    object.rect.width = Number(node, "width", 0);
    object.rect.height = Number(node, "height", 0);
    object.stretchToBand = Choice(node, "stretch", false, {{"none", false}, {"band", true}});
  }

  std::unique_ptr<PlacedObject> ReadObject(pugi::xml_node node, pugi::xml_node parent) {
    const char *name = node.name();
    if (std::strcmp(name, "text") == 0) return ReadText(node);
    if (std::strcmp(name, "line") == 0) {
      auto line = std::make_unique<LineObject>();
      ReadCommon(node, *line);
      ReadGeometry(node, *line);
      line->widthMM = Number(node, "lineWidth", line->widthMM, 0, 100);
      line->color = Color(node, "color", line->color);
      CheckEmpty(node);
      return line;
    }
    if (std::strcmp(name, "rect") == 0) {
      auto rect = std::make_unique<RectObject>();
      ReadCommon(node, *rect);
      ReadGeometry(node, *rect);
      rect->fill = Color(node, "fill", rect->fill);
      rect->borderWidthMM = Number(node, "lineWidth", rect->borderWidthMM, 0, 100);
      rect->borderColor = Color(node, "color", rect->borderColor);
      CheckEmpty(node);
      return rect;
    }
    if (std::strcmp(name, "picture") == 0) {
      auto picture = std::make_unique<PictureObject>();
      ReadCommon(node, *picture);
      ReadGeometry(node, *picture);
      if (pugi::xml_attribute source = Attr(node, "source")) {
        picture->source = CompileText(Text(source), AttributeOffset(node, "source"));
        picture->hasSource = true;
      }
      if (pugi::xml_attribute file = Attr(node, "file")) {
        QString path = Text(file);
        picture->file = QFileInfo(path).isAbsolute() || tpl_.folder.isEmpty()
                            ? path
                            : QDir(tpl_.folder).filePath(path);
      }
      picture->keepAspect = Bool(node, "keepAspect", true);
      CheckEmpty(node);
      return picture;
    }
    bool qr = std::strcmp(name, "qrcode") == 0;
    if (qr || std::strcmp(name, "barcode") == 0) {
      auto code = std::make_unique<BarcodeObject>(qr ? ObjectKind::QrCode : ObjectKind::Barcode);
      ReadCommon(node, *code);
      ReadGeometry(node, *code);
      if (!Attr(node, "value"))
        Fail(node, QStringLiteral("<%1> sem o atributo value").arg(Name(node)));
      code->value = CompileText(Text(Attr(node, "value")), AttributeOffset(node, "value"));
      code->color = Color(node, "color", code->color);
      if (!qr && Attr(node, "type")) {
        const QString type = Text(Attr(node, "type"));
        if (type == QLatin1String("i2of5"))
          code->symbology = BarcodeSymbology::Interleaved2of5;
        else if (type != QLatin1String("code128"))
          Fail(node, QStringLiteral("type \"%1\" desconhecido em <barcode> (use code128 ou i2of5)")
                         .arg(type));
      }
      CheckEmpty(node);
      return code;
    }
    UnknownElement(node, parent);
    return nullptr;
  }

  void CheckEmpty(pugi::xml_node node) const {
    for (pugi::xml_node child : node.children()) {
      if (child.type() == pugi::node_element) UnknownElement(child, node);
      CheckNoText(child, node);
    }
  }

  std::unique_ptr<PlacedObject> ReadText(pugi::xml_node node) {
    auto text = std::make_unique<TextObject>();
    ReadCommon(node, *text);
    ReadGeometry(node, *text);
    if (pugi::xml_attribute own = node.attribute("style")) StyleNamed(node, own);
    ReadTextLook(node, *text);
    text->rotationDeg = Number(node, "rotation", 0, -360, 360);
    text->grow = Bool(node, "grow", false);
    text->shrink = Bool(node, "shrink", false);
    text->minSizePt = Number(node, "minSize", 1, 1, 200);
    text->pattern = Text(Attr(node, "format"));
    QString content;
    int contentOffset = -1;
    for (pugi::xml_node child : node.children()) {
      if (child.type() == pugi::node_element) UnknownElement(child, node);
      if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
        // The position of the first piece stands for the whole text; CDATA and plain pieces are
        // joined as if written together.
        if (contentOffset < 0) contentOffset = static_cast<int>(child.offset_debug());
        content += QString::fromUtf8(child.value());
      }
    }
    text->source = content;
    text->text = CompileText(content, contentOffset < 0 ? NodeOffset(node) : contentOffset);
    return text;
  }

  // The attributes a style may set, read from a text or from a style itself.
  void ReadTextLook(pugi::xml_node node, TextObject &text) const {
    // Goes through Attr, so the nearest setting wins: bold "false" on a text undoes the bold
    // "true" of its style. What is set nowhere gets the fallback given here.
    if (pugi::xml_attribute font = Attr(node, "font")) {
      if (Text(font).trimmed().isEmpty()) Fail(node, "font", QStringLiteral("nome de fonte vazio"));
      text.font.family = Text(font).trimmed();
    }
    text.font.sizePt = Number(node, "size", text.font.sizePt, 1, 500);
    text.font.bold = Bool(node, "bold", false);
    text.font.italic = Bool(node, "italic", false);
    text.color = Color(node, "color", text.color);
    text.hAlign = Choice(node, "align", HAlign::Left,
                         {{"left", HAlign::Left},
                          {"center", HAlign::Center},
                          {"right", HAlign::Right},
                          {"justify", HAlign::Justify}});
    text.vAlign =
        Choice(node, "valign", VAlign::Top,
               {{"top", VAlign::Top}, {"center", VAlign::Center}, {"bottom", VAlign::Bottom}});
    text.wordWrap = Bool(node, "wrap", true);
    ReadFrame(node, text.frame);
    text.frame.width = Number(node, "frameWidth", text.frame.width, 0, 100);
    text.frame.color = Color(node, "frameColor", text.frame.color);
    text.fill = Color(node, "fill", text.fill);
    text.padding = SidesValue(node, "padding", text.padding);
  }

  void ReadFrame(pugi::xml_node node, FrameSpec &frame) const {
    pugi::xml_attribute a = Attr(node, "frame");
    if (!a) return;
    // Compiled once: templates have hundreds of framed texts.
    static const QRegularExpression separators(QStringLiteral("[ ,]+"));
    const QStringList parts = Text(a).split(separators, Qt::SkipEmptyParts);
    // Words apply from left to right: "none left" frames one side, "left none" frames nothing. The
    // attribute is taken whole from the text or from one style, so "top" on a text replaces the
    // "all" of its style and does not add to it.
    for (const QString &part : parts) {
      QString p = part.toLower();
      if (p == u"all") {
        frame.left = frame.top = frame.right = frame.bottom = true;
      } else if (p == u"none") {
        frame.left = frame.top = frame.right = frame.bottom = false;
      } else if (p == u"left") {
        frame.left = true;
      } else if (p == u"top") {
        frame.top = true;
      } else if (p == u"right") {
        frame.right = true;
      } else if (p == u"bottom") {
        frame.bottom = true;
      } else {
        Fail(node, "frame",
             QStringLiteral("lado de moldura desconhecido \"%1\" (esperado: all, none, left, top, "
                            "right, bottom)")
                 .arg(part));
      }
    }
  }

  const QByteArray &xml_;
  QString fileName_;
  const std::vector<DataSet *> &dataSets_;
  Template &tpl_;
  std::vector<int> lineStarts_;
  mutable pugi::xml_node attributesOf_;  // the element whose attributes_ are listed
  mutable std::vector<Inherited> attributes_;
  QHash<QString, pugi::xml_node> styles_;   // lower-case name -> <style>
  std::vector<pugi::xml_node> bandStyles_;  // styles of the bands being read, outermost first
  QHash<QString, int> fieldRefIndex_;       // case-folded "dataSet\nfield" -> index in fieldRefs
  QHash<QString, int> names_;               // lower-case name of the page's bands and objects, line
  // The expression being compiled and the byte offset where it begins, for ExpressionByteOffset.
  QString currentText_;
  int currentBase_ = 0;
};

// Lists a band before its contents, which follow in the order header, objects, children, footer.
// The pointers are borrowed from the band and last no longer than it does.
void CollectObjects(Band &band, std::vector<ReportObject *> &out) {
  out.push_back(&band);
  if (band.header) CollectObjects(*band.header, out);
  for (auto &object : band.objects) out.push_back(object.get());
  for (auto &child : band.children) CollectObjects(*child, out);
  if (band.footer) CollectObjects(*band.footer, out);
}

}  // namespace

DataSet *FindDataSet(const std::vector<DataSet *> &dataSets, const QString &name) {
  // The first match wins. A disabled data set counts as absent, so a template that names it fails
  // with the message for an unknown one.
  for (DataSet *ds : dataSets) {
    if (ds && ds->enabled() && ds->userName().compare(name, Qt::CaseInsensitive) == 0) return ds;
  }
  return nullptr;
}

ReportObject *Template::FindObject(const QString &name) const {
  // The before-print callback looks objects up for every object printed: keep an index.
  if (byName_.size() != pages.size()) {
    // Built on the first lookup and again only when the number of pages changes; an object renamed
    // or added to a page after that is not found under its new name.
    byName_.assign(pages.size(), {});
    for (size_t i = 0; i < pages.size(); ++i) {
      for (ReportObject *object : PageObjects(*pages[i]))
        byName_[i].insert(object->name.toLower(), object);
    }
  }
  const QString key = name.toLower();
  // Pages may reuse names, so the active page is asked first: when two pages have an object "Logo"
  // and activePage is 1, the second page's is returned. With no active page, or when that page
  // lacks the name, the first page in order that has it wins.
  if (activePage >= 0 && activePage < static_cast<int>(byName_.size())) {
    if (ReportObject *object = byName_[activePage].value(key, nullptr)) return object;
  }
  for (const auto &index : byName_) {
    if (ReportObject *object = index.value(key, nullptr)) return object;
  }
  return nullptr;
}

int Template::VariableIndex(const QString &name) const {
  for (size_t i = 0; i < variables.size(); ++i) {
    if (variables[i].name.compare(name, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
  }
  return -1;
}

std::vector<ReportObject *> Template::AllObjects() const {
  std::vector<ReportObject *> out;
  for (const auto &page : pages) {
    for (const auto &band : page->bands) CollectObjects(*band, out);
  }
  return out;
}

std::vector<ReportObject *> Template::PageObjects(const TemplatePage &page) const {
  std::vector<ReportObject *> out;
  for (const auto &band : page.bands) CollectObjects(*band, out);
  return out;
}

std::vector<FieldSlot> Template::BindFields(const std::vector<DataSet *> &dataSets) const {
  // Slot i belongs to fieldRefs[i], the index that ResolveField gave to the expressions, so the
  // order must be kept. The names are looked up again because this list of data sets may differ
  // from the one used for parsing, for example when a data set has been disabled since.
  std::vector<FieldSlot> bound;
  bound.reserve(fieldRefs.size());
  for (const FieldRefSpec &ref : fieldRefs) {
    DataSet *ds = FindDataSet(dataSets, ref.dataSet);
    int index = ds ? ds->FieldIndex(ref.field) : -1;
    if (index < 0) {
      throw ReportError(
          PositionMessage(fileName, ref.line, ref.column,
                          ds ? UnknownField(ref.dataSet, ref.field) : UnknownDataSet(ref.dataSet))
              .toStdString());
    }
    bound.push_back({ds, index});
  }
  return bound;
}

std::vector<DataSet *> Template::BindDataSets(const std::vector<DataSet *> &dataSets) const {
  // Runs parallel to dataSetRefs, so that a band finds its data set at its dataSetIndex. Only the
  // names were kept from parsing, so the error gives the file but no line.
  std::vector<DataSet *> out;
  for (const QString &name : dataSetRefs) {
    DataSet *ds = FindDataSet(dataSets, name);
    if (!ds) {
      throw ReportError(
          QStringLiteral("%1: %2").arg(DisplayName(fileName), UnknownDataSet(name)).toStdString());
    }
    out.push_back(ds);
  }
  return out;
}

std::unique_ptr<Template> ParseTemplate(const QByteArray &xml, const QString &fileName,
                                        const std::vector<DataSet *> &dataSets) {
  auto tpl = std::make_unique<Template>();
  tpl->fileName = fileName;
  // Set before reading, because ReadObject joins relative picture paths to it.
  if (!fileName.isEmpty()) tpl->folder = QFileInfo(fileName).absolutePath();
  TemplateReader reader(xml, fileName, dataSets, *tpl);
  reader.Read();
  return tpl;
}

QByteArray ReadTemplateFile(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    throw ReportError(QStringLiteral("Não foi possível abrir o modelo \"%1\": %2")
                          .arg(path, file.errorString())
                          .toStdString());
  }
  return file.readAll();
}

std::unique_ptr<Template> LoadTemplateFile(const QString &path,
                                           const std::vector<DataSet *> &dataSets) {
  return ParseTemplate(ReadTemplateFile(path), path, dataSets);
}

}  // namespace lumidoc::report
