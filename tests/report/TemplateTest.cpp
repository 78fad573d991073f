/*
 * Checks how template XML becomes a model of pages, bands and objects, and what is reported when
 * it cannot. Some tests hand bytes and a list of data sets to ParseTemplate and inspect the model
 * it returns; others go through Report to see how loading, failed loading and preparing treat a
 * template. A table of faulty templates pins each message together with its line and column.
 * Expressions are checked against the data sets during the parse, so the fields have to exist
 * before it starts, and preparation checks them once more.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "Report.h"
#include "ReportError.h"
#include "Template.h"

using namespace lumidoc::report;

namespace {

// The list holds the address of the emitente member, so an instance must stay where it was built:
// a copy's list would still point into the original.
struct TemplateData {
  DataSet emitente{QStringLiteral("Emitente")};
  std::vector<DataSet *> list;
  // Defines fields but adds no row. Parsing looks only at names, so XNome and CNPJ are the fields
  // a template here may use, and a message about any other field or data set is expected.
  TemplateData() {
    emitente.AddField(QStringLiteral("XNome"), FieldType::Text, 60);
    emitente.AddField(QStringLiteral("CNPJ"), FieldType::Text, 18);
    list.push_back(&emitente);
  }
};

// Turns the outcome of a parse into text so that a whole case can be compared with one string.
// Only ReportError is caught; any other exception reaches googletest and fails the test under its
// own name.
QString ErrorOf(const QString &xml, const std::vector<DataSet *> &dataSets) {
  try {
    // The file name is used for the messages only, since the content is passed as bytes and no
    // such file has to exist. The resulting model is dropped.
    ParseTemplate(xml.toUtf8(), QStringLiteral("modelo.fr3"), dataSets);
  } catch (const ReportError &e) {
    return QString::fromStdString(e.what());
  }
  // Differs from the messages in the table, so a faulty template that is accepted shows up as a
  // readable mismatch.
  return QStringLiteral("(sem erro)");
}

// One faulty template and the complete message it must give, in the form file:line:column: text.
struct BrokenTemplate {
  // Becomes part of the test's name, so it must be unique in the table and made of ASCII letters,
  // digits and underscores, as googletest requires.
  const char *name;
  // Read as UTF-8. A line break inside it matters, because the expected line number counts it.
  const char *xml;
  const char *message;
};

// Test names carry the case's name; print only that instead of the struct's bytes.
void PrintTo(const BrokenTemplate &c, std::ostream *os) { *os << c.name; }

// Lines and columns count from 1, and the column depends on what is at fault. A missing attribute
// points at the element's opening bracket, an unknown attribute at its name, and a bad value at
// its first character. In bad_version, version= fills columns 9 to 16 and the quote 17, so the 2
// is at 18. An unknown field points at its reference inside the bracket: in unknown_field the
// second bracket is at 35 and the name at 36. Editing a template's text therefore means counting
// its position again.
const BrokenTemplate kBroken[] = {
    {"not_xml", "isto não é XML", "modelo.fr3:1:15: documento sem elemento raiz"},
    {"unclosed", "<report>\n<page>\n</report>",
     "modelo.fr3:3:3: marca de fechamento não corresponde à de abertura"},
    {"wrong_root", "<relatorio/>",
     "modelo.fr3:1:1: o elemento raiz deve ser <report>, não <relatorio>"},
    {"no_page", "<report/>", "modelo.fr3:1:1: o modelo não tem nenhuma página <page>"},
    {"bad_version", "<report version=\"2\"><page/></report>",
     "modelo.fr3:1:18: versão \"2\" não suportada"},
    {"unknown_element", "<report>\n  <page>\n    <tabela name=\"x\"/>\n  </page>\n</report>",
     "modelo.fr3:3:5: elemento desconhecido <tabela> em <page>"},
    {"unknown_attribute",
     "<report><page>\n<reportTitle name=\"T\" height=\"5\" cor=\"red\"/></page></report>",
     "modelo.fr3:2:34: atributo desconhecido \"cor\" em <reportTitle>"},
    {"object_in_page", "<report><page><text name=\"a\"/></page></report>",
     "modelo.fr3:1:15: elemento desconhecido <text> em <page>"},
    {"stray_text", "<report><page>texto solto</page></report>",
     "modelo.fr3:1:15: texto inesperado em <page>"},
    {"band_without_name", "<report><page><reportTitle height=\"5\"/></page></report>",
     "modelo.fr3:1:15: <reportTitle> sem o atributo name"},
    {"band_without_height", "<report><page><reportTitle name=\"T\"/></page></report>",
     "modelo.fr3:1:15: <reportTitle> sem o atributo height"},
    {"duplicate_name",
     "<report><page>\n<reportTitle name=\"T\" height=\"5\">\n<text name=\"m\"/>\n</reportTitle>\n"
     "<reportSummary name=\"T\" height=\"1\"/></page></report>",
     "modelo.fr3:5:22: nome \"T\" repetido (já usado na linha 2)"},
    {"duplicate_name_in_second_page",
     "<report><page><reportTitle name=\"T\" height=\"5\"/></page>\n<page>\n"
     "<reportTitle name=\"T\" height=\"5\"/>\n<reportSummary name=\"t\" "
     "height=\"1\"/></page></report>",
     "modelo.fr3:4:22: nome \"t\" repetido (já usado na linha 3)"},
    {"page_condition_unknown_field",
     "<report><page visibleIf=\"Emitente.Modelo = '65'\"/></report>",
     "modelo.fr3:1:26: campo \"Modelo\" não existe no conjunto de dados \"Emitente\""},
    {"columns_not_whole",
     "<report><page><masterData name=\"M\" height=\"5\" columns=\"2.5\"/></page></report>",
     "modelo.fr3:1:56: columns deve ser um número inteiro"},
    {"columns_with_child",
     "<report><page><masterData name=\"M\" height=\"5\" columns=\"2\"><child name=\"c\" "
     "height=\"1\"/></masterData></page></report>",
     "modelo.fr3:1:59: <masterData> em colunas não pode ter <child>"},
    {"bad_number", "<report><page width=\"12abc\"/></report>",
     "modelo.fr3:1:22: número inválido \"12abc\" em width"},
    {"comma_number", "<report><page width=\"12,5\"/></report>",
     "modelo.fr3:1:22: número inválido \"12,5\" em width"},
    {"out_of_range", "<report><page height=\"5\"/></report>",
     "modelo.fr3:1:23: height fora do intervalo de 10 a 10000: \"5\""},
    {"bad_paper", "<report><page paper=\"B9\"/></report>",
     "modelo.fr3:1:22: papel desconhecido \"B9\" (esperado: A3, A4, A5, Letter, Legal)"},
    {"bad_orientation", "<report><page orientation=\"deitado\"/></report>",
     "modelo.fr3:1:28: valor \"deitado\" inválido em orientation (esperado: portrait, landscape)"},
    {"bad_margins", "<report><page margins=\"1 2\"/></report>",
     "modelo.fr3:1:24: margins deve ter 1 ou 4 números não negativos (esquerda topo direita base): "
     "\"1 2\""},
    {"margins_too_wide", "<report><page width=\"20\" margins=\"10\"/></report>",
     "modelo.fr3:1:9: as margens não deixam espaço na página"},
    {"bad_bool", "<report><page roll=\"sim\"/></report>",
     "modelo.fr3:1:21: valor lógico inválido \"sim\" em roll (use true ou false)"},
    {"bad_color",
     "<report><page><reportTitle name=\"T\" height=\"5\"><rect name=\"r\" "
     "fill=\"verde\"/></reportTitle></page></report>",
     "modelo.fr3:1:69: cor inválida \"verde\""},
    {"bad_frame",
     "<report><page><reportTitle name=\"T\" height=\"5\"><text name=\"m\" frame=\"left "
     "diagonal\"/></reportTitle></page></report>",
     "modelo.fr3:1:70: lado de moldura desconhecido \"diagonal\" (esperado: all, none, left, top, "
     "right, bottom)"},
    {"unknown_data_set",
     "<report><page><reportTitle name=\"T\" height=\"5\">\n<text name=\"m\">Nome: "
     "[Destinatario.\"XNome\"]</text>\n</reportTitle></page></report>",
     "modelo.fr3:2:23: conjunto de dados \"Destinatario\" não existe"},
    {"unknown_field",
     "<report><page><reportTitle name=\"T\" height=\"5\">\n<text name=\"m\">[Emitente.\"XNome\"] "
     "[Emitente.IE]</text>\n</reportTitle></page></report>",
     "modelo.fr3:2:36: campo \"IE\" não existe no conjunto de dados \"Emitente\""},
    {"unknown_master_data_set",
     "<report><page><masterData name=\"M\" height=\"5\" dataSet=\"Itens\"/></page></report>",
     "modelo.fr3:1:56: conjunto de dados \"Itens\" não existe"},
    {"unknown_variable",
     "<report><page><reportTitle name=\"T\" height=\"5\" visibleIf=\"PossuiNFe = "
     "'S'\"/></page></report>",
     "modelo.fr3:1:59: variável \"PossuiNFe\" não declarada em <variables>"},
    {"unclosed_bracket",
     "<report><page><reportTitle name=\"T\" height=\"5\"><text name=\"m\">Total "
     "[Emitente.XNome</text></reportTitle></page></report>",
     "modelo.fr3:1:69: falta o fecho ] da expressão"},
    {"empty_expression",
     "<report><page><reportTitle name=\"T\" height=\"5\"><text name=\"m\">a [ ] "
     "b</text></reportTitle></page></report>",
     "modelo.fr3:1:65: expressão vazia"},
    {"bad_operator",
     "<report><page><reportTitle name=\"T\" height=\"5\" visibleIf=\"Emitente.XNome ! "
     "'x'\"/></page></report>",
     "modelo.fr3:1:74: caractere inesperado '!'"},
    {"unknown_function",
     "<report><page><reportTitle name=\"T\" height=\"5\" "
     "visibleIf=\"vazio(Emitente.XNome)\"/></page></report>",
     "modelo.fr3:1:59: função desconhecida \"vazio\""},
    {"wrong_arity",
     "<report><page><reportTitle name=\"T\" height=\"5\" visibleIf=\"empty(Emitente.XNome, "
     "1)\"/></page></report>",
     "modelo.fr3:1:59: a função \"empty\" recebe 1 argumento(s)"},
    {"incomplete_condition",
     "<report><page><reportTitle name=\"T\" height=\"5\" visibleIf=\"Emitente.XNome "
     "=\"/></page></report>",
     "modelo.fr3:1:75: expressão incompleta"},
    {"unterminated_string",
     "<report><page><reportTitle name=\"T\" height=\"5\" visibleIf=\"Emitente.XNome = "
     "'x\"/></page></report>",
     "modelo.fr3:1:76: texto entre apóstrofos sem o fecho '"},
    {"barcode_without_value",
     "<report><page><reportTitle name=\"T\" height=\"5\"><barcode "
     "name=\"b\"/></reportTitle></page></report>",
     "modelo.fr3:1:48: <barcode> sem o atributo value"},
    {"after_a_comparison",
     "<report><page><reportTitle name=\"T\" height=\"5\" visibleIf=\"1 > 0\" "
     "cor=\"x\"/></page></report>",
     "modelo.fr3:1:66: atributo desconhecido \"cor\" em <reportTitle>"},
    {"two_headers",
     "<report><page><masterData name=\"M\" height=\"5\"><header name=\"h1\" height=\"1\"/><header "
     "name=\"h2\" height=\"1\"/></masterData></page></report>",
     "modelo.fr3:1:77: <masterData> com mais de um <header>"},
    {"header_outside_master",
     "<report><page><reportTitle name=\"T\" height=\"5\"><header name=\"h\" "
     "height=\"1\"/></reportTitle></page></report>",
     "modelo.fr3:1:48: elemento desconhecido <header> em <reportTitle>"},
    {"element_in_line",
     "<report><page><reportTitle name=\"T\" height=\"5\"><line "
     "name=\"l\"><b/></line></reportTitle></page></report>",
     "modelo.fr3:1:63: elemento desconhecido <b> em <line>"},
    {"unknown_style",
     "<report><page><reportTitle name=\"T\" height=\"5\"><text name=\"a\" "
     "style=\"Titulo\"/></reportTitle></page></report>",
     "modelo.fr3:1:70: estilo \"Titulo\" não definido em <styles>"},
    {"unknown_band_style",
     "<report><page><reportTitle name=\"T\" height=\"5\" style=\"x\"/></page></report>",
     "modelo.fr3:1:55: estilo \"x\" não definido em <styles>"},
    {"style_based_on_a_later_one",
     "<report><styles><style name=\"a\" basedOn=\"b\"/><style name=\"b\"/></styles>"
     "<page/></report>",
     "modelo.fr3:1:42: estilo \"b\" não definido em <styles>"},
    {"style_repeated",
     "<report><styles><style name=\"a\"/>\n<style name=\"A\"/></styles><page/></report>",
     "modelo.fr3:2:14: estilo \"A\" repetido"},
    {"style_unknown_attribute",
     "<report><styles><style name=\"a\" height=\"5\"/></styles><page/></report>",
     "modelo.fr3:1:33: atributo desconhecido \"height\" em <style>"},
    // A bad value is reported in the style that holds it, even when no text uses it.
    {"style_bad_value",
     "<report><styles>\n<style name=\"a\" size=\"grande\"/></styles><page/></report>",
     "modelo.fr3:2:23: número inválido \"grande\" em size"},
    {"style_without_name", "<report><styles><style size=\"7\"/></styles><page/></report>",
     "modelo.fr3:1:17: <style> sem o atributo name"},
};

// Empty on purpose: it only ties the table's row type to the parameterized test, which needs no
// shared setup.
class BrokenTemplates : public ::testing::TestWithParam<BrokenTemplate> {};

// Compares the whole message, so a change in wording, line or column fails the case. Both sides
// are compared as UTF-8 text, std::string against a C string, by content and not by address.
TEST_P(BrokenTemplates, GiveTheirExactMessage) {
  TemplateData data;
  EXPECT_EQ(ErrorOf(QString::fromUtf8(GetParam().xml), data.list).toStdString(),
            GetParam().message);
}

// Names each test after its row, so a failure reads as GiveTheirExactMessage/bad_color, for
// example, and one row can be run alone with a filter. The rows are copied, but their pointers
// lead to string literals, which last as long as the program.
INSTANTIATE_TEST_SUITE_P(Template, BrokenTemplates, ::testing::ValuesIn(kBroken),
                         [](const auto &param) { return std::string(param.param.name); });

// Text has no file name to show, so the message starts with (texto) in its place, and the line and
// column follow as they do for a file.
TEST(Template, ErrorsFromTextNameNoFile) {
  Report report;
  try {
    report.LoadFromText(QStringLiteral("<report/>"));
    // Reached only if the load did not throw. FAIL records the failure and returns from the test;
    // it does not throw, so the handler below is not involved.
    FAIL() << "no error";
  } catch (const ReportError &e) {
    EXPECT_STREQ(e.what(), "(texto):1:1: o modelo não tem nenhuma página <page>");
  }
}

// Loading throws instead of returning a status, and a report that had no template before the
// failed load still has none afterwards.
TEST(Template, MissingFileIsAnError) {
  Report report;
  EXPECT_THROW(report.LoadFromFile(QStringLiteral("/nao/existe/modelo.fr3")), ReportError);
  EXPECT_FALSE(report.hasTemplate());
}

// Names must be unique within a page regardless of letter case, while another page may use them
// again. Logo and LOGO would clash on one page but are accepted here on two.
TEST(Template, NamesRepeatOnlyAcrossPages) {
  Report report;
  report.LoadFromText(
      QStringLiteral("<report><page><reportTitle name=\"Logo\" height=\"5\"/></page>"
                     "<page><reportTitle name=\"LOGO\" height=\"7\"/></page></report>"));
  // Outside a preparation the first page's object is found.
  auto *band = static_cast<Band *>(report.FindObject(QStringLiteral("logo")));
  // Stops the test on a null result, since the height is read through the pointer next.
  ASSERT_NE(band, nullptr);
  // The two heights tell the bands apart: 5 is the first page's, 7 the second's.
  EXPECT_EQ(band->height, 5);
}

// A load that fails must have no effect on the report, so a caller can catch the error and go on
// with the template it had.
TEST(Template, FailedLoadKeepsThePreviousTemplate) {
  Report report;
  report.LoadFromText(
      QStringLiteral("<report><page><reportTitle name=\"T\" height=\"5\"/></page></report>"));
  // The root element is never closed, so this fails while the XML is being read.
  EXPECT_THROW(report.LoadFromText(QStringLiteral("<report>")), ReportError);
  // Finding T by a lower-case name shows that the first template is still the one in use.
  EXPECT_NE(report.FindObject(QStringLiteral("t")), nullptr);
}

// Reads a fixture that sets many attributes and compares the model with the values written there,
// so an attribute that is parsed but stored in the wrong place is noticed.
TEST(Template, ModelHoldsWhatTheFileSays) {
  TemplateData data;
  QFile file(QStringLiteral(REPORT_FIXTURES "/complete.fr3"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  auto tpl = ParseTemplate(file.readAll(), QStringLiteral("complete.fr3"), data.list);
  // Must hold before the first page is taken by reference on the next line.
  ASSERT_EQ(tpl->pages.size(), 1u);
  const TemplatePage &page = *tpl->pages[0];
  // Landscape swaps the A4 sides, so the width is the longer one, 297, and the height 210.
  EXPECT_DOUBLE_EQ(page.widthMM, 297);  // A4 landscape
  EXPECT_DOUBLE_EQ(page.heightMM, 210);
  EXPECT_DOUBLE_EQ(page.margins.left, 6);
  EXPECT_DOUBLE_EQ(page.margins.right, 5.1);
  // The dynamic cast gives null both for a missing object and for one of another type, so the
  // single check below covers the two cases. The lookup is in lower case and still has to succeed.
  auto *title = dynamic_cast<Band *>(tpl->FindObject(QStringLiteral("reporttitle1")));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->bandKind, BandKind::ReportTitle);
  // A child band is held in the children of the band it belongs to; the size is asserted first
  // because the element is then read by index.
  ASSERT_EQ(title->children.size(), 1u);
  EXPECT_EQ(title->children[0]->name, "ChildContingencia");
  auto *memo = dynamic_cast<TextObject *>(tpl->FindObject(QStringLiteral("Memo1")));
  ASSERT_NE(memo, nullptr);
  EXPECT_EQ(memo->font.family, "Liberation Serif");
  EXPECT_DOUBLE_EQ(memo->font.sizePt, 10);
  EXPECT_TRUE(memo->font.bold);
  EXPECT_EQ(memo->hAlign, HAlign::Center);
  EXPECT_EQ(memo->vAlign, VAlign::Bottom);
  // Checks the sides that must be off as well as those that must be on, so a parser that turned on
  // the whole frame would fail.
  EXPECT_TRUE(memo->frame.left && memo->frame.bottom && !memo->frame.top && !memo->frame.right);
  EXPECT_DOUBLE_EQ(memo->frame.width, 0.5);
  EXPECT_EQ(memo->fill, QColor(QStringLiteral("#eeeeee")));
  EXPECT_DOUBLE_EQ(memo->padding.top, 2);
  EXPECT_TRUE(memo->grow);
  // The source keeps the text as written, brackets and quotes included. Values are put in at
  // preparation, not while parsing.
  EXPECT_EQ(memo->source, "CNPJ: [Emitente.\"CNPJ\"]");
  EXPECT_EQ(tpl->FindObject(QStringLiteral("Nada")), nullptr);
  EXPECT_EQ(tpl->FindObject(QStringLiteral("ImgLogo"))->kind(), ObjectKind::Picture);
  EXPECT_EQ(tpl->FindObject(QStringLiteral("Chave"))->kind(), ObjectKind::Barcode);
  EXPECT_EQ(tpl->FindObject(QStringLiteral("Forma"))->kind(), ObjectKind::Rectangle);
  // The count also guards the index used on the next line.
  ASSERT_EQ(tpl->variables.size(), 1u);
  EXPECT_EQ(tpl->variables[0].name, "PossuiNFe");
}

// A text takes, for each attribute it does not set itself, the value of its own style (and the
// styles that one is based on), then of the styles of the bands around it, innermost first.
TEST(Template, StylesAreInheritedByTextsAndBands) {
  TemplateData data;
  // The style Rotulo is based on "base" while the style is called "Base", so this also shows that
  // style names are matched without regard to letter case. Base is declared first, as a style may
  // only build on an earlier one.
  auto tpl = ParseTemplate(QStringLiteral(R"(<report>
  <styles>
    <style name="Base" font="Liberation Serif" size="6" wrap="false" padding="1"/>
    <style name="Rotulo" basedOn="base" size="5" bold="true" frame="all"/>
    <style name="Direita" align="right" fill="#eeeeee"/>
  </styles>
  <page>
    <reportTitle name="T" height="20" style="Base">
      <text name="DaBanda">a</text>
      <text name="Proprio" style="Rotulo" size="8">b</text>
      <text name="SemEstilo" wrap="true">c</text>
      <child name="C" height="5" style="Direita">
        <text name="Aninhado">d</text>
        <text name="AninhadoComEstilo" style="Rotulo" align="center">e</text>
      </child>
    </reportTitle>
    <pageFooter name="F" height="5">
      <text name="Fora">f</text>
    </pageFooter>
  </page>
</report>)")
                               .toUtf8(),
                           QStringLiteral("estilos.fr3"), data.list);
  // Returns a reference into the model. For a missing object it records a failure and gives a
  // default text, static so that the reference stays valid after the lambda returns. EXPECT_NE is
  // used because the ASSERT forms need a function returning void.
  const auto text = [&](const char *name) -> const TextObject & {
    static const TextObject missing;
    auto *object = dynamic_cast<TextObject *>(tpl->FindObject(QString::fromLatin1(name)));
    EXPECT_NE(object, nullptr) << name;
    return object ? *object : missing;
  };
  // A text with nothing set, used as the source of the default values, so the expectations follow
  // if those defaults change.
  const TextObject plain;
  // Proprio shows the order: its own size 8 beats the 5 of Rotulo, bold and frame come from
  // Rotulo, and family, wrap and padding come from Base, on which Rotulo is based. Aninhado takes
  // right alignment from the style of band C and its font from the style of the outer band T.
  // AninhadoComEstilo sets center itself, which beats that right. Fora is in a band without a
  // style, so it keeps the defaults.
  struct Case {
    const char *object;
    QString family;
    double size;
    bool bold, wrap, frameAll;
    HAlign align;
    double padding;
  } cases[] = {
      {"DaBanda", "Liberation Serif", 6, false, false, false, HAlign::Left, 1},
      {"Proprio", "Liberation Serif", 8, true, false, true, HAlign::Left, 1},
      {"SemEstilo", "Liberation Serif", 6, false, true, false, HAlign::Left, 1},
      {"Aninhado", "Liberation Serif", 6, false, false, false, HAlign::Right, 1},
      {"AninhadoComEstilo", "Liberation Serif", 5, true, false, true, HAlign::Center, 1},
      {"Fora", plain.font.family, plain.font.sizePt, false, true, false, HAlign::Left,
       plain.padding.left},
  };
  // Uses EXPECT checks that carry the object's name, so one run shows every attribute that is
  // wrong and on which text.
  for (const Case &c : cases) {
    const TextObject &t = text(c.object);
    EXPECT_EQ(t.font.family, c.family) << c.object;
    EXPECT_DOUBLE_EQ(t.font.sizePt, c.size) << c.object;
    EXPECT_EQ(t.font.bold, c.bold) << c.object;
    EXPECT_EQ(t.wordWrap, c.wrap) << c.object;
    // Joins the four sides into one flag: true only if all are drawn, which is what frame="all" in
    // Rotulo asks for.
    EXPECT_EQ(t.frame.left && t.frame.top && t.frame.right && t.frame.bottom, c.frameAll)
        << c.object;
    EXPECT_EQ(t.hAlign, c.align) << c.object;
    EXPECT_DOUBLE_EQ(t.padding.left, c.padding) << c.object;
  }
  // The fill is set by Direita, the style of the inner band, and reaches the text inside it.
  EXPECT_EQ(text("Aninhado").fill, QColor(QStringLiteral("#eeeeee")));
  // Base sets no fill and DaBanda lies outside the child band, so the default has to remain; a
  // style must not leak to the texts of the band around it.
  EXPECT_EQ(text("DaBanda").fill, plain.fill);
}

// Padding and margins: one number for all sides or four (left top right bottom), however
// spaced, and decimals with a point.
TEST(Template, SidesTakeOneOrFourNumbers) {
  // Pairs the attribute's text with the four sides it must give, in the order left, top, right,
  // bottom.
  struct Case {
    const char *padding;
    Sides expected;
  };
  // A single 2 fills the four sides. The values of the second and third rows differ from side to
  // side, so two sides swapped by the parser would be caught. The third row has spaces at both
  // ends and in between, which must not count as empty numbers.
  const Case cases[] = {
      {"2", {2, 2, 2, 2}},
      {"0.5 0 1.25 3", {0.5, 0, 1.25, 3}},
      {"  1   2 3 4 ", {1, 2, 3, 4}},
      {"1000", {1000, 1000, 1000, 1000}},
  };
  TemplateData data;
  for (const Case &c : cases) {
    const QString xml = QStringLiteral(
                            "<report><page><reportTitle name=\"T\" height=\"5\"><text name=\"m\" "
                            "padding=\"%1\"/></reportTitle></page></report>")
                            .arg(QString::fromLatin1(c.padding));
    // The template is parsed anew for each case, so no padding is carried over from the one
    // before.
    auto tpl = ParseTemplate(xml.toUtf8(), QStringLiteral("modelo.fr3"), data.list);
    auto *text = dynamic_cast<TextObject *>(tpl->FindObject(QStringLiteral("m")));
    // Leaves the test at the first case without its object, naming the padding text that caused
    // it.
    ASSERT_NE(text, nullptr) << c.padding;
    EXPECT_DOUBLE_EQ(text->padding.left, c.expected.left) << c.padding;
    EXPECT_DOUBLE_EQ(text->padding.top, c.expected.top) << c.padding;
    EXPECT_DOUBLE_EQ(text->padding.right, c.expected.right) << c.padding;
    EXPECT_DOUBLE_EQ(text->padding.bottom, c.expected.bottom) << c.padding;
  }
}

// A field named again, in any letter case, is the same reference (one slot, checked once).
TEST(Template, FieldNamedAgainIsTheSameReference) {
  TemplateData data;
  auto tpl =
      ParseTemplate(QByteArray("<report><page><reportTitle name=\"T\" height=\"5\">\n"
                               "<text name=\"a\">[Emitente.XNome] [Emitente.CNPJ]</text>\n"
                               "<text name=\"b\">[emitente.\"xnome\"] [EMITENTE.cnpj]</text>\n"
                               "</reportTitle></page></report>"),
                    QStringLiteral("modelo.fr3"), data.list);
  // Four expressions give two references, kept in the order in which the fields first appear.
  ASSERT_EQ(tpl->fieldRefs.size(), 2u);
  EXPECT_EQ(tpl->fieldRefs[0].field, "XNome");
  EXPECT_EQ(tpl->fieldRefs[0].line, 2);
  EXPECT_EQ(tpl->fieldRefs[1].field, "CNPJ");
}

// Data sets can change between loading and preparing, so passing the check at load time is not
// enough. Preparation repeats it and reports through its return value and lastError, where loading
// would throw.
TEST(Template, FieldsAreCheckedAgainAtPreparation) {
  TemplateData data;
  Report report;
  report.AddDataSet(&data.emitente);
  report.LoadFromText(
      QStringLiteral("<report><page><reportTitle name=\"T\" height=\"5\">\n"
                     "<text name=\"m\">[Emitente.XNome]</text></reportTitle></page></report>"));
  // The template stays loaded and keeps its reference to Emitente, which now leads nowhere.
  report.ClearDataSets();
  EXPECT_FALSE(report.PrepareReport());
  EXPECT_EQ(report.lastError(), "(texto):2:17: conjunto de dados \"Emitente\" não existe");
  // A disabled data set does not count as available, so adding it back is not enough and the
  // preparation below still fails.
  data.emitente.setEnabled(false);
  report.AddDataSet(&data.emitente);
  EXPECT_FALSE(report.PrepareReport());
  data.emitente.setEnabled(true);
  // Succeeds without loading again, so the earlier failures did no harm to the template. The data
  // set has no row, which is no error either.
  EXPECT_TRUE(report.PrepareReport()) << report.lastError().toStdString();
}

}  // namespace

namespace {

// The parser receives raw bytes and has to find the encoding itself, from a byte order mark or
// from the XML declaration.
TEST(Template, EncodingsOfTheFile) {
  TemplateData data;
  // Both cases spell the same word. In UTF-8 the letter Ã takes the two bytes C3 83, in ISO-8859-1
  // the single byte C3. The letter O that follows is not a hexadecimal digit, so it ends the
  // escape and stands for itself.
  struct Case {
    const char *name;
    QByteArray bytes;
  } cases[] = {
      {"utf8_bom",
       QByteArray("\xEF\xBB\xBF<report><page><reportTitle name=\"T\" height=\"5\"><text "
                  "name=\"m\">S\xC3\x83O</text></reportTitle></page></report>")},
      {"latin1_declared",
       QByteArray(
           "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><report><page><reportTitle name=\"T\" "
           "height=\"5\"><text name=\"m\">S\xC3O</text></reportTitle></page></report>")},
  };
  for (const Case &c : cases) {
    // The bytes go in as they are. Passing them through a QString first, as other tests do, would
    // decode them before the parser and leave nothing to check.
    auto tpl = ParseTemplate(c.bytes, QStringLiteral("modelo.fr3"), data.list);
    auto *text = dynamic_cast<TextObject *>(tpl->FindObject(QStringLiteral("m")));
    ASSERT_NE(text, nullptr) << c.name;
    // Reading the second case as UTF-8 would not give this word, because a lone C3 followed by O
    // is not a valid sequence. A byte order mark taken as content would break the first case
    // earlier, in the parse.
    EXPECT_EQ(text->source, QStringLiteral("SÃO")) << c.name;
  }
}

}  // namespace
