#include <gtest/gtest.h>

#include <QBuffer>
#include <cmath>

#include "Layout.h"
#include "Report.h"
#include "ReportTestSupport.h"

using namespace lumidoc::report;
using namespace lumidoc::report::testing;

namespace {

// A data set "Itens" with `rows` rows: Codigo = 1.., Descricao = `text` (or "Item n").
struct ItemsFixture {
  DataSet items{QStringLiteral("Itens")};
  DataSet header{QStringLiteral("Cabecalho")};
  // Declared last so that it is destroyed first, while the data sets it was given by address still
  // exist.
  Report report;

  // A non-empty text is repeated in every row; otherwise rows are numbered. The cursor is left on
  // the last row after filling.
  explicit ItemsFixture(int rows, const QString &text = {}) {
    items.AddField(QStringLiteral("Codigo"), FieldType::Integer);
    items.AddField(QStringLiteral("Descricao"), FieldType::Text, 2000);
    items.AddField(QStringLiteral("Valor"), FieldType::Float);
    for (int i = 1; i <= rows; ++i) {
      items.Append();
      items.SetValue(QStringLiteral("Codigo"), qint32(i));
      items.SetValue(QStringLiteral("Descricao"),
                     text.isEmpty() ? QStringLiteral("Item %1").arg(i) : text);
      // Gives 1.5, 3, 4.5 and so on, so conditions on Valor can be worked out from the row number.
      items.SetValue(QStringLiteral("Valor"), i * 1.5);
      items.Post();
    }
    header.AddField(QStringLiteral("Nome"), FieldType::Text, 60);
    header.Append();
    header.SetValue(QStringLiteral("Nome"), QStringLiteral("EMPRESA TESTE LTDA"));
    header.Post();
    report.AddDataSet(&items);
    report.AddDataSet(&header);
  }

  // Uses EXPECT because the ASSERT macros return without a value and cannot stand in a method that
  // returns a reference. The result refers into the fixture's report, so the fixture must outlive
  // it.
  const PreparedReport &Prepare(const QString &xml) {
    report.LoadFromText(xml);
    EXPECT_TRUE(report.PrepareReport()) << report.lastError().toStdString();
    return report.preparedReport();
  }
};

// A4 portrait, margins 10: body 277 mm tall.
const QString kListTemplate = QStringLiteral(R"T(<report>
  <page paper="A4" margins="10">
    <reportTitle name="Titulo" height="20">
      <text name="TituloTexto" x="0" y="0" width="190" height="10" size="14" bold="true">[Cabecalho.Nome]</text>
    </reportTitle>
    <pageHeader name="Cabeca" height="10">
      <text name="CabecaTexto" x="0" y="0" width="190" height="5">Folha [Page] de [TotalPages]</text>
    </pageHeader>
    <masterData name="Linha" dataSet="Itens" height="10">
      <header name="Colunas" height="6">
        <text name="ColunasTexto" x="0" y="0" width="190" height="6">CÓDIGO DESCRIÇÃO</text>
      </header>
      <text name="Codigo" x="0" y="0" width="20" height="10">[Itens.Codigo]</text>
      <text name="Descricao" x="20" y="0" width="120" height="10">[Itens."Descricao"]</text>
      <text name="Valor" x="140" y="0" width="50" height="10" align="right">[Itens.Valor | #,##0.00]</text>
      <footer name="Total" height="8">
        <text name="TotalTexto" x="0" y="0" width="190" height="8">FIM</text>
      </footer>
    </masterData>
    <pageFooter name="Rodape" height="10">
      <text name="RodapeTexto" x="0" y="0" width="190" height="5">rodapé</text>
    </pageFooter>
  </page>
</report>)T");

// Follows one list over two pages to check which bands repeat. Page indexes in the checks are
// zero-based, while [Page] counts from 1.
TEST(Layout, RowsFlowOntoNewPagesWithHeadersRepeated) {
  ItemsFixture f(40);
  const PreparedReport &r = f.Prepare(kListTemplate);
  // Page 1: title 20 + header 10 + column header 6 = 36, footer 10: (277-36-10)/10 = 23 rows.
  // Page 2: header 10 + column header 6: (277-16-10)/10 = 25 rows: 17 left, then the footer band.
  ASSERT_EQ(r.pages.size(), 2u);
  EXPECT_EQ(TextOf(r.pages[0], "TituloTexto"), "EMPRESA TESTE LTDA");
  EXPECT_TRUE(RunsOf(r.pages[1], "TituloTexto").empty());
  EXPECT_EQ(TextOf(r.pages[0], "CabecaTexto"), "Folha 1 de 2");
  EXPECT_EQ(TextOf(r.pages[1], "CabecaTexto"), "Folha 2 de 2");
  // The report title comes above the page header on the first page.
  EXPECT_LT(RunsOf(r.pages[0], "TituloTexto")[0].baseline,
            RunsOf(r.pages[0], "CabecaTexto")[0].baseline);
  EXPECT_EQ(RunsOf(r.pages[0], "Codigo").size(), 23u);
  EXPECT_EQ(RunsOf(r.pages[1], "Codigo").size(), 17u);
  EXPECT_EQ(RunsOf(r.pages[1], "Codigo").front().text, "24");
  EXPECT_EQ(RunsOf(r.pages[0], "ColunasTexto").size(), 1u);
  EXPECT_EQ(RunsOf(r.pages[1], "ColunasTexto").size(), 1u);
  // The list's footer prints once, after the last row: on the second page 10 + 6 + 17 * 10 + 8 =
  // 194 mm fit easily in the 267 left above the page footer.
  EXPECT_EQ(PagesWith(r, "TotalTexto"), std::vector<int>{1});
  EXPECT_EQ(PagesWith(r, "RodapeTexto"), (std::vector<int>{0, 1}));
  EXPECT_EQ(TextOf(r.pages[0], "Valor").substr(0, 4), "1,50");

  // Rows sit 10 mm apart below title, header and column header (margin 10).
  const double ascent = RunsOf(r.pages[0], "TituloTexto").front().baseline - 10;
  EXPECT_GT(ascent, 0);
  auto codes = RunsOf(r.pages[0], "Codigo");
  EXPECT_NEAR(codes[1].baseline - codes[0].baseline, 10, 1e-6);
  EXPECT_NEAR(codes[0].x, 10 + 0.5, 1e-6);  // margin + padding
  auto columns = RunsOf(r.pages[1], "ColunasTexto");
  auto header2 = RunsOf(r.pages[1], "CabecaTexto");
  // The column header starts one page header height (10 mm) lower.
  EXPECT_NEAR(columns[0].baseline - header2[0].baseline, 10, 0.5);
  // The footer band sits at the bottom: 297 - 10 margin - 10 footer.
  auto footer = RunsOf(r.pages[0], "RodapeTexto");
  ASSERT_EQ(footer.size(), 1u);
  // The band covers 277 to 287 and its text box the upper 5 mm of that.
  EXPECT_GT(footer[0].baseline, 277);
  EXPECT_LT(footer[0].baseline, 287);
}

struct BreakCase {
  const char *name;
  const char *text;
  bool wrap;
  const char *lines;  // joined by "|"
};

class LineBreaks : public ::testing::TestWithParam<BreakCase> {};

// Breaks each text for a width of 30 mm and compares the lines joined with a bar, so two bars in a
// row stand for an empty line.
TEST_P(LineBreaks, FollowTheDataAndTheWidth) {
  BrokenText broken =
      BreakText(QString::fromUtf8(GetParam().text), FontSpec{}, 30, GetParam().wrap);
  QStringList lines;
  for (const TextLine &line : broken.lines) {
    lines << line.text;
    // Without wrapping a line may be wider than the box, so the width is checked only for wrapped
    // cases.
    if (GetParam().wrap) {
      EXPECT_LE(line.widthMM, 30 + 1e-6) << line.text.toStdString();
    }
  }
  EXPECT_EQ(lines.join(u'|').toStdString(), GetParam().lines);
}

// \r\n and \n\r each count as one break. "a\n\r\nb" is therefore the pair \n\r followed by a lone
// \n, which leaves an empty line between a and b. A break at the end adds an empty last line. A
// word wider than the box is cut between characters: the 44 digits become 19, 19 and 6. A tab
// turns into a blank and trailing blanks are dropped.
INSTANTIATE_TEST_SUITE_P(
    Layout, LineBreaks,
    ::testing::Values(BreakCase{"crlf", "um\r\ndois", true, "um|dois"},
                      BreakCase{"lfcr", "NFe sem Valor Fiscal\n\rmarca", true,
                                "NFe sem Valor Fiscal|marca"},
                      BreakCase{"lf_cr_lf", "a\n\r\nb", true, "a||b"},
                      BreakCase{"trailing_break", "linha;\r\n", true, "linha;|"},
                      BreakCase{"wrap_at_words", "palavras que passam da largura da caixa", true,
                                "palavras que passam|da largura da caixa"},
                      BreakCase{"long_word", "35261214200166000187550010000000071123456780", true,
                                "3526121420016600018|7550010000000071123|456780"},
                      BreakCase{"no_wrap", "palavras que passam da largura da caixa", false,
                                "palavras que passam da largura da caixa"},
                      BreakCase{"tab_and_trailing_blanks", "a\tb   ", true, "a b"}),
    [](const auto &param) { return std::string(param.param.name); });

TEST(Layout, RightAlignedTextEndsAtThePaddedEdge) {
  ItemsFixture f(1);
  const PreparedReport &r = f.Prepare(kListTemplate);
  TextRun run = RunsOf(r.pages[0], "Valor").front();
  double width = TextWidthMM(run.text, run.font);
  // Margin 10, box start 140 and width 50 put the edge at 200; the padding brings the end of the
  // text to 199.5.
  EXPECT_NEAR(run.x + width, 10 + 140 + 50 - 0.5, 0.01);
}

// One growing text must move what lies under it, stretch its band and leave alone what stands
// beside it. All the texts here use the same default font, so one ascent serves every position
// check.
TEST(Layout, TextWrapsAndTheBandStretchesPushingObjectsBelow) {
  const QString longText = QStringLiteral(
      "Texto longo que precisa de várias linhas para caber na largura estreita da coluna de "
      "descrição do produto, com palavras suficientes para quebrar.");
  ItemsFixture f(1, longText);
  const PreparedReport &r = f.Prepare(QStringLiteral(R"T(<report><page margins="10">
    <masterData name="Linha" dataSet="Itens" height="8">
      <text name="Descricao" x="0" y="0" width="40" height="5" grow="true" frame="all">[Itens.Descricao]</text>
      <text name="Abaixo" x="0" y="5" width="40" height="3">abaixo</text>
      <text name="AoLado" x="50" y="5" width="40" height="3">ao lado</text>
      <rect name="Caixa" x="100" y="0" width="10" height="8" stretch="band"/>
    </masterData>
    <reportSummary name="Resumo" height="5">
      <text name="ResumoTexto" x="0" y="0" width="40" height="5">resumo</text>
    </reportSummary>
    <reportSummary name="Final" height="10" atBottom="true">
      <text name="FinalTexto" x="0" y="0" width="40" height="5">no pé</text>
    </reportSummary>
  </page></report>)T"));
  auto lines = RunsOf(r.pages[0], "Descricao");
  // A summary at the bottom ends on the bottom margin: its top at 297 - 10 - 10.
  const double ascent = lines.at(0).baseline - 10 - 0.3;
  EXPECT_NEAR(RunsOf(r.pages[0], "FinalTexto").at(0).baseline, 277 + 0.3 + ascent, 1e-6);
  ASSERT_GT(lines.size(), 3u);
  QStringList joined;
  for (const auto &l : lines) {
    joined << l.text;
    // The box is 40 wide with 0.5 of padding on each side, which leaves 39.
    EXPECT_LE(TextWidthMM(l.text, l.font), 39.0 + 1e-6) << l.text.toStdString();
  }
  // Each wrap consumes exactly one blank, so joining the lines with blanks must restore the text
  // with no word lost.
  EXPECT_EQ(joined.join(u' '), longText);
  double lineHeight = lines[1].baseline - lines[0].baseline;
  // The default size is 8 points: 8 * 25.4 / 72 = 2.82 mm, times 1.149 gives about 3.24 mm a line.
  EXPECT_NEAR(lineHeight, 8 * 25.4 / 72 * 1.149, 0.05);  // Liberation Sans line spacing
  // Adds 0.3 mm of padding above and below the lines; what exceeds the declared height of 5 is the
  // growth.
  double textHeight = lines.size() * lineHeight + 0.6;
  double growth = textHeight - 5;
  // "Abaixo" moved down by the growth; "AoLado" does not overlap horizontally and stays.
  auto below = RunsOf(r.pages[0], "Abaixo").front();
  auto beside = RunsOf(r.pages[0], "AoLado").front();
  // Both boxes are declared at y = 5, so the difference between their baselines is exactly the
  // shift.
  EXPECT_NEAR(below.baseline - beside.baseline, growth, 0.01);
  // The band grew by the same amount: the summary follows it, the rectangle stretched to it.
  auto summary = RunsOf(r.pages[0], "ResumoTexto").front();
  EXPECT_NEAR(summary.baseline - (lines[0].baseline), 8 + growth, 0.01);
  auto rects = ItemsOf<RectItem>(r.pages[0]);
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_NEAR(rects[0].rect.height, 8 + growth, 0.01);
  // The frame follows the grown text: four lines, the bottom one at the new height.
  auto frame = ItemsOf<LineItem>(r.pages[0]);
  ASSERT_EQ(frame.size(), 4u);
  // The first two frame lines are the top and the bottom, so their distance is the height of the
  // grown box.
  EXPECT_NEAR(frame[1].y1 - frame[0].y1, textHeight, 0.01);
}

// A child band is placed separately from its parent here, so a page break may fall between the
// two.
TEST(Layout, ABandThatDoesNotFitMovesToTheNextPage) {
  ItemsFixture f(3);
  const PreparedReport &r =
      f.Prepare(QStringLiteral(R"T(<report><page width="100" height="100" margins="0">
    <masterData name="Linha" dataSet="Itens" height="40">
      <text name="Codigo" x="0" y="0" width="20" height="5">[Itens.Codigo]</text>
      <child name="Filha" height="15">
        <text name="FilhaTexto" x="0" y="0" width="50" height="5">filha [Itens.Codigo] p[Page]</text>
      </child>
    </masterData>
  </page></report>)T"));
  // Row 1 (40) + child (15) = 55; row 2 (40) fits at 55..95; its child does not and moves.
  ASSERT_EQ(r.pages.size(), 2u);
  EXPECT_EQ(TextOf(r.pages[0], "Codigo"), "1|2");
  // The child measured on page 1 and moved shows the page it landed on.
  EXPECT_EQ(TextOf(r.pages[0], "FilhaTexto"), "filha 1 p1");
  // Shows p2 for row 2 although its parent is on page 1, because [Page] has to be evaluated for
  // the page where the band is printed.
  EXPECT_EQ(TextOf(r.pages[1], "FilhaTexto"), "filha 2 p2|filha 3 p2");
  EXPECT_EQ(TextOf(r.pages[1], "Codigo"), "3");
  // The moved child starts at the very top of the page, so its baseline lies within the 5 mm of
  // its box.
  EXPECT_LT(RunsOf(r.pages[1], "FilhaTexto")[0].baseline, 5);
}

// Ten rows of 10 mm would fit on the 100 mm page, so only the row limit can cause the break. The
// limit is an expression over another data set, and the condition writes its operator as entities
// because a raw < is not allowed in an XML attribute.
TEST(Layout, RowsPerPageLimitsTheRowsOfAPage) {
  ItemsFixture f(7);
  const PreparedReport &r =
      f.Prepare(QStringLiteral(R"T(<report><page width="100" height="100" margins="0">
    <masterData name="Linha" dataSet="Itens" height="10" rowsPerPage="[len(Cabecalho.Nome) - 15]"
                visibleIf="Itens.Codigo &lt;&gt; 2">
      <text name="Codigo" x="0" y="0" width="20" height="5">[Itens.Codigo]</text>
    </masterData>
  </page></report>)T"));
  // len("EMPRESA TESTE LTDA") - 15 = 3 rows a page; the hidden row 2 does not count.
  ASSERT_EQ(r.pages.size(), 2u);
  EXPECT_EQ(TextOf(r.pages[0], "Codigo"), "1|3|4");
  EXPECT_EQ(TextOf(r.pages[1], "Codigo"), "5|6|7");
}

// Without the nested band "Mais" the group would need 60 + 10 + 20 = 90 mm and would fit, so the
// test also shows that children of children count towards the space kept together.
TEST(Layout, KeepChildrenMovesTheParentWithThem) {
  ItemsFixture f(1);
  const PreparedReport &r =
      f.Prepare(QStringLiteral(R"T(<report><page width="100" height="100" margins="0">
    <reportTitle name="Titulo" height="60"/>
    <masterData name="Bloco" height="10" keepChildren="true">
      <text name="Rotulo" x="0" y="0" width="50" height="5">CÁLCULO DO IMPOSTO</text>
      <child name="Conteudo" height="20"><text name="Valores" x="0" y="0" width="50" height="5">valores</text>
        <child name="Mais" height="15"/>
      </child>
    </masterData>
  </page></report>)T"));
  // 60 + 10 + 20 + 15 > 100: the label does not stay alone at the foot of the first page.
  ASSERT_EQ(r.pages.size(), 2u);
  // The title stays alone on the first page and the whole group starts on the second.
  EXPECT_EQ(PagesWith(r, "Rotulo"), std::vector<int>{1});
  EXPECT_EQ(PagesWith(r, "Valores"), std::vector<int>{1});
}

// A page header's children follow it on every page, and the body starts below them; a child
// whose condition fails takes no room.
TEST(Layout, PageHeaderChildrenFollowItOnEveryPage) {
  ItemsFixture f(12);
  const PreparedReport &r =
      f.Prepare(QStringLiteral(R"T(<report><page width="100" height="100" margins="0">
    <pageHeader name="Cabeca" height="10">
      <text name="CabecaTexto" x="0" y="0" width="50" height="5">cabeça</text>
      <child name="Faixa" height="15"><text name="FaixaTexto" x="0" y="0" width="50" height="5">faixa</text></child>
      <child name="Oculta" height="30" visibleIf="Cabecalho.Nome = 'outro'"/>
    </pageHeader>
    <masterData name="Linha" dataSet="Itens" height="10">
      <text name="Codigo" x="0" y="0" width="20" height="5">[Itens.Codigo]</text>
    </masterData>
  </page></report>)T"));
  // 10 + 15 of header leave 75: seven rows a page, twelve rows on two pages.
  ASSERT_EQ(r.pages.size(), 2u);
  EXPECT_EQ(PagesWith(r, "FaixaTexto"), (std::vector<int>{0, 1}));
  for (const PreparedPage &page : r.pages) {
    const std::vector<TextRun> faixa = RunsOf(page, "FaixaTexto");
    const std::vector<TextRun> primeira = RunsOf(page, "Codigo");
    ASSERT_EQ(faixa.size(), 1u);
    ASSERT_FALSE(primeira.empty());
    EXPECT_NEAR(primeira.front().baseline - faixa.front().baseline, 15, 1e-6);
  }
  EXPECT_EQ(RunsOf(r.pages[0], "Codigo").size(), 7u);
}

TEST(Layout, BeforePrintChangesVisibilityHeightAndPicture) {
  ItemsFixture f(4);
  std::vector<QString> seen;
  // Captures local objects by reference, so they must live until preparation ends. It has to be
  // set before Prepare, as bands and objects are offered to it during layout.
  f.report.SetBeforePrint([&](ReportObject &object) {
    seen.push_back(object.name);
    if (object.name == "Linha") {
      // Hide even rows (the callback reads the current row).
      object.visible = f.items.ValueOf("Codigo") != Value(qint32(2));
    }
    // The cast is valid only because the name identifies a band; on another kind of object it
    // would be undefined behaviour.
    if (object.name == "Filha") static_cast<Band &>(object).height = 0;
    if (object.name == "Logo") {
      // The picture has no source in the template, so the image printed can come only from here.
      QImage image(3, 3, QImage::Format_RGB32);
      image.fill(Qt::black);
      static_cast<PictureObject &>(object).image = image;
    }
  });
  const PreparedReport &r = f.Prepare(QStringLiteral(R"T(<report><page margins="0">
    <reportTitle name="Titulo" height="10">
      <picture name="Logo" x="0" y="0" width="30" height="10"/>
    </reportTitle>
    <masterData name="Linha" dataSet="Itens" height="10">
      <text name="Codigo" x="0" y="0" width="20" height="5">[Itens.Codigo]</text>
      <child name="Filha" height="15"><text name="FilhaTexto" x="0" y="0" width="50" height="5">c</text></child>
    </masterData>
  </page></report>)T"));
  EXPECT_EQ(TextOf(r.pages[0], "Codigo"), "1|3|4");
  auto codes = RunsOf(r.pages[0], "Codigo");
  // These are the runs of rows 1 and 3. Their distance is one band height, so the hidden row 2
  // takes no space and the child's declared 15 mm are gone.
  EXPECT_NEAR(codes[1].baseline - codes[0].baseline, 10, 1e-6);  // children have height 0
  auto images = ItemsOf<ImageItem>(r.pages[0]);
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0].image->width(), 3);
  // The band comes before its objects; a hidden band's objects are not offered.
  EXPECT_EQ(seen[0], "Titulo");
  EXPECT_EQ(seen[1], "Logo");
  // The band is offered for all 4 rows, its text only for the 3 visible ones.
  EXPECT_EQ(std::count(seen.begin(), seen.end(), QStringLiteral("Codigo")), 3);
  EXPECT_EQ(std::count(seen.begin(), seen.end(), QStringLiteral("Linha")), 4);
}

// Row 3 has a Valor of 4.5 and meets the condition of "Par", but its band is hidden, and that
// takes its objects with it. Rows 1 and 5 print without it: 1.5 is below 3, and 5 is excluded by
// name.
TEST(Layout, VisibilityConditionsOfBandsAndObjects) {
  ItemsFixture f(5);
  const PreparedReport &r = f.Prepare(QStringLiteral(R"T(<report><page margins="0">
    <masterData name="Linha" dataSet="Itens" height="5" visibleIf="Itens.Codigo &lt;&gt; 3">
      <text name="Codigo" x="0" y="0" width="20" height="5">[Itens.Codigo]</text>
      <text name="Par" x="20" y="0" width="20" height="5" visibleIf="Itens.Valor >= 3 and not (Itens.Codigo = 5)">par</text>
    </masterData>
  </page></report>)T"));
  EXPECT_EQ(TextOf(r.pages[0], "Codigo"), "1|2|4|5");
  EXPECT_EQ(RunsOf(r.pages[0], "Par").size(), 2u);  // rows 2 and 4
}

// One template serves two kinds of document: each page is prepared only when its condition
// holds for the data as the preparation starts; names repeat across pages and the callback finds
// the object of the page being prepared.
TEST(Layout, PageConditionChoosesThePagesPrepared) {
  struct Case {
    const char *name;
    const char *company;
    std::vector<std::string> pages;  // the text of "Titulo" on each prepared page
  };
  const Case cases[] = {
      {"first_only", "A4", {"folha"}},
      {"second_only", "ROLO", {"rolo"}},
      {"neither", "OUTRO", {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ItemsFixture f(3);
    // Rewrites the company name in the row the constructor has already posted; no new row is
    // added.
    f.header.First();
    f.header.SetValue(QStringLiteral("Nome"), QString::fromUtf8(c.company));
    std::vector<std::pair<QString, double>> seen;  // name, height of the band found by name
    f.report.SetBeforePrint([&](ReportObject &object) {
      if (object.name != "Titulo") return;
      auto *found = static_cast<Band *>(f.report.FindObject(QStringLiteral("titulo")));
      // Records -1 when the lookup returns an object other than the one being prepared, which
      // would happen if it found the band of the same name on the other page. Searching in lower
      // case also checks that the name's case is ignored.
      seen.emplace_back(object.name, found == &object ? found->height : -1);
    });
    const PreparedReport &r = f.Prepare(QStringLiteral(R"T(<report>
      <page name="Folha" margins="0" visibleIf="Cabecalho.Nome = 'A4'">
        <reportTitle name="Titulo" height="10">
          <text name="Texto" x="0" y="0" width="20" height="5">folha</text>
        </reportTitle>
        <masterData name="Linha" dataSet="Itens" height="5"/>
      </page>
      <page name="Rolo" width="80" roll="true" margins="0" visibleIf="Cabecalho.Nome = 'ROLO'">
        <reportTitle name="Titulo" height="7">
          <text name="Texto" x="0" y="0" width="20" height="5">rolo</text>
        </reportTitle>
      </page>
    </report>)T"));
    // When no condition holds the result has zero pages, and preparation still counts as
    // successful.
    ASSERT_EQ(r.pages.size(), c.pages.size());
    for (size_t i = 0; i < c.pages.size(); ++i) EXPECT_EQ(TextOf(r.pages[i], "Texto"), c.pages[i]);
    for (const auto &[name, height] : seen) EXPECT_GT(height, 0) << "another page's band found";
    // One call for each prepared page shows that bands of a skipped page do not reach the
    // callback.
    EXPECT_EQ(seen.size(), c.pages.size());
  }
}

TEST(Layout, PageConditionReadsTheDataBeforeAnyBandMovesACursor) {
  ItemsFixture f(3);
  // The first page walks "Itens" to its last row; the second page's condition still sees row 1.
  const PreparedReport &r = f.Prepare(QStringLiteral(R"T(<report>
    <page name="A" margins="0"><masterData name="Linha" dataSet="Itens" height="5"/></page>
    <page name="B" margins="0" visibleIf="Itens.Codigo = 1">
      <reportTitle name="Titulo" height="5"/>
    </page>
  </report>)T"));
  // Evaluated after the first page, the condition would see Codigo 3 and the count would be 1.
  EXPECT_EQ(r.pages.size(), 2u);
}

// Rows side by side: instalments of an invoice take a few lines, not one line each.
TEST(Layout, RowsInColumnsFillALineLeftToRightThenBreakPages) {
  // The four columns are 25 mm wide. Header and lines use exactly the page height, 5 + 5 * 5 = 30
  // mm, so 20 rows fit and a sixth line does not.
  ItemsFixture f(23);
  const PreparedReport &r = f.Prepare(QStringLiteral(R"T(<report>
    <page width="100" height="30" margins="0">
      <masterData name="Linha" dataSet="Itens" height="5" columns="4" visibleIf="Itens.Codigo != 2">
        <header name="Colunas" height="5">
          <text name="ColunasTexto" x="0" y="0" width="100" height="5">DUPLICATAS</text>
        </header>
        <text name="Codigo" x="0" y="0" width="20" height="5" grow="true">[Itens.Codigo]</text>
      </masterData>
    </page>
  </report>)T"));
  // 22 rows printed (row 2 hidden): lines of 4; a page holds the header and 5 lines of 5 mm.
  ASSERT_EQ(r.pages.size(), 2u);
  auto first = RunsOf(r.pages[0], "Codigo");
  ASSERT_EQ(first.size(), 20u);
  const double columns[] = {0.5, 25.5, 50.5, 75.5};  // x of each column plus the padding
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_NEAR(first[i].x, columns[i % 4], 1e-6) << i;
    EXPECT_NEAR(first[i].baseline - first[i % 4].baseline, 5.0 * (i / 4), 1e-6) << i;
  }
  EXPECT_EQ(first[0].text, "1");
  // The hidden row leaves no gap in the line: row 3 takes the second column.
  EXPECT_EQ(first[1].text, "3");
  EXPECT_EQ(TextOf(r.pages[1], "Codigo"), "22|23");
  EXPECT_EQ(TextOf(r.pages[1], "ColunasTexto"), "DUPLICATAS");
}

// The limit counts rows, not lines: 1 and 2 fill a line, 3 starts the next, and the page ends
// there with a column unused. Ten rows therefore need 3 + 3 + 3 + 1, four pages.
TEST(Layout, RowsPerPageCountsRowsOfBandsInColumns) {
  ItemsFixture f(10);
  const PreparedReport &r = f.Prepare(QStringLiteral(R"T(<report><page margins="0">
    <masterData name="Linha" dataSet="Itens" height="5" columns="2" rowsPerPage="3">
      <text name="Codigo" x="0" y="0" width="20" height="5">[Itens.Codigo]</text>
    </masterData>
  </page></report>)T"));
  ASSERT_EQ(r.pages.size(), 4u);
  EXPECT_EQ(TextOf(r.pages[0], "Codigo"), "1|2|3");
  EXPECT_EQ(TextOf(r.pages[1], "Codigo"), "4|5|6");
  EXPECT_EQ(TextOf(r.pages[3], "Codigo"), "10");
}

TEST(Layout, PrepareAppendedAddsPagesAndNumbersEachDocument) {
  ItemsFixture f(30);
  f.report.LoadFromText(kListTemplate);
  // The argument true starts a new result and false adds to the existing one. Thirty rows take two
  // pages: 23 on the first and 7 on the second.
  ASSERT_TRUE(f.report.PrepareReport(true));
  int first = f.report.preparedPageCount();
  // Removes the rows but keeps the fields, so the template's references to the table still work
  // for the second document.
  f.items.Clear();
  f.items.Append();
  f.items.SetValue("Codigo", qint32(99));
  f.items.Post();
  ASSERT_TRUE(f.report.PrepareReport(false));
  const PreparedReport &r = f.report.preparedReport();
  ASSERT_EQ(r.pages.size(), static_cast<size_t>(first + 1));
  // The old page count is the zero-based index of the first page added.
  EXPECT_EQ(TextOf(r.pages[first], "Codigo"), "99");
  // Page number and total restart for the appended document, and the pages already prepared keep
  // their own total of 2.
  EXPECT_EQ(TextOf(r.pages[first], "CabecaTexto"), "Folha 1 de 1");
  EXPECT_EQ(TextOf(r.pages[0], "CabecaTexto"), "Folha 1 de 2");
  ASSERT_TRUE(f.report.PrepareReport(true));
  // Preparing with true drops the three earlier pages and leaves only the single page of the
  // current data.
  EXPECT_EQ(f.report.preparedPageCount(), 1);
}

// On a roll the declared height of 297 gives way to the content: margin 2, title 20, seven rows of
// 10, footer 5 and margin 2 make 99 mm. The footer follows the last row directly instead of
// sitting at the foot of a 297 mm page.
TEST(Layout, RollPageHeightFollowsItsContent) {
  ItemsFixture f(7);
  const PreparedReport &r =
      f.Prepare(QStringLiteral(R"T(<report><page width="80" height="297" roll="true" margins="2">
    <reportTitle name="Titulo" height="20"/>
    <masterData name="Linha" dataSet="Itens" height="10">
      <text name="Codigo" x="0" y="0" width="20" height="5">[Itens.Codigo]</text>
    </masterData>
    <pageFooter name="Rodape" height="5">
      <text name="RodapeTexto" x="0" y="0" width="20" height="5">fim</text>
    </pageFooter>
  </page></report>)T"));
  ASSERT_EQ(r.pages.size(), 1u);
  EXPECT_NEAR(r.pages[0].widthMM, 80, 1e-9);
  EXPECT_NEAR(r.pages[0].heightMM, 2 + 20 + 70 + 5 + 2, 1e-9);
  EXPECT_LT(RunsOf(r.pages[0], "RodapeTexto")[0].baseline, 2 + 90 + 5);
  EXPECT_GT(RunsOf(r.pages[0], "RodapeTexto")[0].baseline, 2 + 90);
}

TEST(Layout, SplittableBandContinuesOnTheNextPageBetweenLines) {
  QString many;
  // Stays far below the field's limit of 2000 characters, so the data set cuts nothing. The final
  // \r\n opens one more line, an empty one, which yields no run: 60 are expected, not 61.
  for (int i = 1; i <= 60; ++i) many += QStringLiteral("linha %1\r\n").arg(i);
  ItemsFixture f(1, many);
  const PreparedReport &r =
      f.Prepare(QStringLiteral(R"T(<report><page width="100" height="100" margins="5">
    <pageHeader name="Cabeca" height="10"/>
    <masterData name="Obs" dataSet="Itens" height="10" allowSplit="true">
      <text name="ObsTexto" x="0" y="0" width="90" height="10" grow="true" frame="left right">[Itens.Descricao]</text>
    </masterData>
  </page></report>)T"));
  ASSERT_GE(r.pages.size(), 2u);
  QStringList all;
  for (const auto &page : r.pages) {
    for (const auto &run : RunsOf(page, "ObsTexto")) {
      all << run.text;
      EXPECT_LT(run.baseline, 95.0);  // never below the bottom margin
      EXPECT_GT(run.baseline, 15.0);  // never over the page header
    }
    // The side lines are cut with the band: each page has its own pair, inside the body.
    for (const auto &line : ItemsOf<LineItem>(page)) {
      // Takes the smaller and the larger y so that the check does not depend on the direction in
      // which a line is stored. The body runs from 5 + 10 = 15 to 100 - 5 = 95 mm.
      EXPECT_GE(std::min(line.y1, line.y2), 15.0 - 1e-6);
      EXPECT_LE(std::max(line.y1, line.y2), 95.0 + 1e-6);
    }
  }
  // Together with the first and last texts, this shows that no line was lost or printed twice at a
  // page break.
  ASSERT_EQ(all.size(), 60);
  EXPECT_EQ(all.front(), "linha 1");
  EXPECT_EQ(all.back(), "linha 60");
}

// The counting pass keeps only what page breaks need; the total it finds is the one printed,
// whatever the length of a text cut between lines.
TEST(Layout, PageCountOfTheFirstPassMatchesThePagesPrinted) {
  // Each step adds three lines, about 10 mm, so the end of the text falls at different heights of
  // the page, including close to a break.
  for (int lines = 20; lines <= 120; lines += 3) {
    SCOPED_TRACE(lines);
    QString many;
    for (int i = 1; i <= lines; ++i) many += QStringLiteral("linha %1\r\n").arg(i);
    // All three rows carry the same text, so the summary prints the same whichever row is current.
    ItemsFixture f(3, many);
    const PreparedReport &r =
        f.Prepare(QStringLiteral(R"T(<report><page width="100" height="100" margins="5">
      <pageHeader name="Cabeca" height="10">
        <text name="Folha" x="0" y="0" width="90" height="5">[Page]/[TotalPages]</text>
      </pageHeader>
      <masterData name="Linha" dataSet="Itens" height="6">
        <text name="Codigo" x="0" y="0" width="20" height="6">[Itens.Codigo]</text>
      </masterData>
      <reportSummary name="Obs" height="10" allowSplit="true">
        <text name="ObsTexto" x="0" y="0" width="90" height="10" grow="true">[Itens.Descricao]</text>
      </reportSummary>
    </page></report>)T"));
    for (size_t i = 0; i < r.pages.size(); ++i) {
      // The total is printed in the page header, so a first pass that counted differently would
      // show up on every page of that round.
      EXPECT_EQ(TextOf(r.pages[i], "Folha"),
                QStringLiteral("%1/%2").arg(i + 1).arg(r.pages.size()).toStdString());
    }
  }
}

// The box is 10 wide and 60 high, so it turns about the point (5, 30). After the turn the run's
// baseline field holds the y of its starting point, and the length of the word extends along the
// height.
TEST(Layout, RotatedTextTurnsAboutTheBoxCentre) {
  ItemsFixture f(0);
  const PreparedReport &r = f.Prepare(QStringLiteral(R"T(<report><page margins="0">
    <reportTitle name="Titulo" height="60">
      <text name="Vertical" x="0" y="0" width="10" height="60" rotation="90" align="center" valign="center" wrap="false">CANHOTO</text>
    </reportTitle>
  </page></report>)T"));
  auto run = RunsOf(r.pages[0], "Vertical").at(0);
  EXPECT_DOUBLE_EQ(run.rotationDeg, 90);
  double width = TextWidthMM("CANHOTO", run.font);
  // Reading upwards, centred: the run starts below the centre by half its width.
  EXPECT_NEAR(run.baseline, 30 + width / 2, 0.01);
  EXPECT_GT(run.x, 5);  // the baseline lies right of the centre line (text body to its left)
  EXPECT_LT(run.x, 10);
}

// The text must stay on one line because wrapping is off, so only a smaller font can bring it
// within 20 - 2 * 0.5 = 19 mm.
TEST(Layout, ShrinkToFitLowersTheFontSize) {
  ItemsFixture f(0);
  const PreparedReport &r = f.Prepare(QStringLiteral(R"T(<report><page margins="0">
    <reportTitle name="Titulo" height="10">
      <text name="Encolhe" x="0" y="0" width="20" height="6" size="12" wrap="false" shrink="true">TEXTO MUITO COMPRIDO</text>
    </reportTitle>
  </page></report>)T"));
  auto run = RunsOf(r.pages[0], "Encolhe").at(0);
  EXPECT_LT(run.font.sizePt, 12);
  EXPECT_LE(TextWidthMM(run.text, run.font), 19.0 + 1e-6);
}

// A text that does not fit even at the smallest size allowed keeps that size and wraps, the
// box growing with it: every word is printed, none below the minimum.
TEST(Layout, ShrinkStopsAtTheMinimumSizeAndWraps) {
  ItemsFixture f(0);
  const PreparedReport &r = f.Prepare(QStringLiteral(R"T(<report><page margins="0">
    <reportTitle name="Titulo" height="10">
      <text name="Encolhe" x="0" y="0" width="20" height="3" size="8" shrink="true" minSize="5" grow="true">RUA DAS ACACIAS AMARELAS DO JARDIM BOTANICO MUNICIPAL 1500 BLOCO C</text>
      <text name="Abaixo" x="0" y="3" width="20" height="3">X</text>
    </reportTitle>
  </page></report>)T"));
  const auto runs = RunsOf(r.pages[0], "Encolhe");
  ASSERT_GT(runs.size(), 1u);
  QString impresso;
  for (const auto &run : runs) {
    EXPECT_DOUBLE_EQ(run.font.sizePt, 5);
    // Wrapping drops the blank at each break, so one is put back; otherwise a phrase split over
    // two lines would not be found.
    impresso += run.text + QLatin1Char(' ');
  }
  EXPECT_TRUE(impresso.contains(QLatin1String("BLOCO C"))) << impresso.toStdString();
  // "Abaixo" is declared at y = 3, right under the original box, so it must have been pushed below
  // the last wrapped line.
  EXPECT_GT(RunsOf(r.pages[0], "Abaixo").at(0).baseline, runs.back().baseline);
}

TEST(Layout, JustifiedLinesSpanTheBox) {
  ItemsFixture f(0);
  const PreparedReport &r = f.Prepare(QStringLiteral(R"T(<report><page margins="0">
    <reportTitle name="Titulo" height="30">
      <text name="J" x="0" y="0" width="40" height="30" align="justify" padding="0">um dois três quatro cinco seis sete oito nove dez onze doze</text>
    </reportTitle>
  </page></report>)T"));
  auto runs = RunsOf(r.pages[0], "J");
  ASSERT_GT(runs.size(), 4u);
  // Words of the first line: the last ends at the right edge.
  double firstBaseline = runs[0].baseline;
  TextRun lastOfLine;
  // Words of a justified line are separate runs with the same baseline. The comparison is exact
  // because they share one computed value, and the loop relies on runs being stored from left to
  // right to end on the last word. With no padding the edge is at 40.
  for (const auto &run : runs) {
    if (run.baseline == firstBaseline) lastOfLine = run;
  }
  EXPECT_NEAR(lastOfLine.x + TextWidthMM(lastOfLine.text, lastOfLine.font), 40, 0.01);
}

// Both kinds of code end up as a grid of modules: one row for the linear code, as many rows as
// columns for the QR code.
TEST(Layout, BarcodesBecomeModuleItems) {
  ItemsFixture f(0);
  const PreparedReport &r = f.Prepare(QStringLiteral(R"T(<report><page margins="0">
    <reportTitle name="Titulo" height="40">
      <barcode name="Chave" x="0" y="0" width="80" height="10" value="35200114200166000187550010000000071123456780"/>
      <qrcode name="Qr" x="0" y="10" width="30" height="20" value="https://exemplo/consulta?p=1"/>
    </reportTitle>
  </page></report>)T"));
  auto codes = ItemsOf<BarcodeItem>(r.pages[0]);
  ASSERT_EQ(codes.size(), 2u);
  EXPECT_EQ(codes[0].objectName, "Chave");
  EXPECT_EQ(codes[0].rows, 1);
  EXPECT_GT(codes[0].columns, 100);
  EXPECT_NEAR(codes[0].rect.width, 80, 1e-9);
  EXPECT_EQ(codes[1].rows, codes[1].columns);
  // The 30 x 20 box allows a square of 20, and the 10 mm left over are split evenly, which puts x
  // at 5.
  EXPECT_NEAR(codes[1].rect.width, 20, 1e-9);  // square, fitted to the height
  EXPECT_NEAR(codes[1].rect.x, 5, 1e-9);       // centred
}

TEST(Layout, OverlayIsPaintedBehindOrInFront) {
  ItemsFixture f(1);
  const PreparedReport &r = f.Prepare(QStringLiteral(R"T(<report><page margins="0">
    <overlay name="Marca" height="100">
      <text name="MarcaTexto" x="0" y="40" width="200" height="20" size="40" rotation="45" color="#40ff0000">SEM VALOR</text>
    </overlay>
    <overlay name="Frente" height="10" front="true">
      <text name="FrenteTexto" x="0" y="0" width="50" height="10">frente</text>
    </overlay>
    <masterData name="Linha" dataSet="Itens" height="10">
      <text name="Codigo" x="0" y="0" width="20" height="5">[Itens.Codigo]</text>
    </masterData>
  </page></report>)T"));
  // Items are painted in the order they are stored, so the first lies behind the rest and the last
  // in front.
  const auto &items = r.pages[0].items;
  ASSERT_GE(items.size(), 3u);
  EXPECT_EQ(std::get<TextRun>(items.front()).objectName, "MarcaTexto");
  EXPECT_EQ(std::get<TextRun>(items.back()).objectName, "FrenteTexto");
  // The eight-digit colour has its alpha first: 0x40 of 0xFF is about a quarter opaque.
  EXPECT_EQ(std::get<TextRun>(items.front()).color.alpha(), 0x40);
}

// The title fills 80 of 100 mm. The header alone would end at 90, but with the first row the total
// is 105, so printing it there would leave a heading without data.
TEST(Layout, DataHeaderStaysWithTheFirstRowAndRepeatsOnlyWhenAsked) {
  ItemsFixture f(7);
  const PreparedReport &r =
      f.Prepare(QStringLiteral(R"T(<report><page width="100" height="100" margins="0">
    <pageHeader name="Cabeca" height="10" onFirstPage="false">
      <text name="CabecaTexto" x="0" y="0" width="50" height="5">continuação</text>
    </pageHeader>
    <reportTitle name="Titulo" height="80"/>
    <masterData name="Linha" dataSet="Itens" height="15">
      <header name="Colunas" height="10" repeat="false">
        <text name="ColunasTexto" x="0" y="0" width="50" height="5">colunas</text>
      </header>
      <text name="Codigo" x="0" y="0" width="20" height="5">[Itens.Codigo]</text>
    </masterData>
  </page></report>)T"));
  // The header (10) fits below the title (80) but not with the first row (15): both move.
  ASSERT_EQ(r.pages.size(), 3u);
  EXPECT_TRUE(RunsOf(r.pages[0], "ColunasTexto").empty());
  EXPECT_EQ(TextOf(r.pages[1], "ColunasTexto"), "colunas");
  EXPECT_EQ(TextOf(r.pages[1], "Codigo"), "1|2|3|4|5");     // 10 + 10 + 5 * 15 = 95
  EXPECT_TRUE(RunsOf(r.pages[2], "ColunasTexto").empty());  // repeat="false"
  EXPECT_EQ(TextOf(r.pages[2], "Codigo"), "6|7");
  // Only the 10 mm page header lies above the first row here, so no space is reserved for the
  // column header that is not repeated.
  EXPECT_NEAR(
      RunsOf(r.pages[2], "Codigo")[0].baseline - RunsOf(r.pages[2], "CabecaTexto")[0].baseline, 10,
      1e-6);
  // The page header skips the first page.
  EXPECT_TRUE(RunsOf(r.pages[0], "CabecaTexto").empty());
  EXPECT_EQ(TextOf(r.pages[1], "CabecaTexto"), "continuação");
  EXPECT_NEAR(RunsOf(r.pages[1], "ColunasTexto")[0].baseline -
                  RunsOf(r.pages[1], "CabecaTexto")[0].baseline,
              10, 1e-6);
}

// The same image arrives in two ways, as encoded PNG bytes in a blob field and as a ready image in
// an image field. The report is declared after the data set, so it is destroyed before it.
TEST(Layout, PicturesComeFromImageFieldsAndBlobs) {
  DataSet logo(QStringLiteral("Parametros"));
  logo.AddField(QStringLiteral("LogoCarregado"), FieldType::Blob);
  logo.AddField(QStringLiteral("QrCodeCarregado"), FieldType::Image);
  QImage image(4, 2, QImage::Format_RGB32);
  image.fill(Qt::red);
  QByteArray png;
  {
    // The inner block ends the buffer's life before the bytes are read, so nothing is still
    // writing to the array.
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
  }
  logo.Append();
  logo.SetValue(QStringLiteral("LogoCarregado"), png);
  // Scaled to 8 x 8 so that the size shows which field a printed picture came from.
  logo.SetValue(QStringLiteral("QrCodeCarregado"), image.scaled(8, 8));
  logo.Post();
  Report report;
  report.AddDataSet(&logo);
  report.LoadFromText(QStringLiteral(R"T(<report><page margins="0">
    <reportTitle name="Titulo" height="30">
      <picture name="ImgLogo" x="0" y="0" width="30" height="10" source="[Parametros.LogoCarregado]"/>
      <picture name="ImgQr" x="40" y="0" width="20" height="20" source="[Parametros.QrCodeCarregado]"/>
      <picture name="Vazia" x="70" y="0" width="20" height="20" source="[Parametros.LogoCarregado]" visible="false"/>
    </reportTitle>
  </page></report>)T"));
  ASSERT_TRUE(report.PrepareReport()) << report.lastError().toStdString();
  auto images = ItemsOf<ImageItem>(report.preparedReport().pages[0]);
  // The third picture has a valid source but is marked invisible, so it leaves no item.
  ASSERT_EQ(images.size(), 2u);
  EXPECT_EQ(images[0].image->size(), QSize(4, 2));
  // PNG is lossless, so the decoded pixel must match the fill colour exactly.
  EXPECT_EQ(images[0].image->pixelColor(0, 0), QColor(Qt::red));
  EXPECT_EQ(images[1].image->size(), QSize(8, 8));
  EXPECT_NEAR(images[1].rect.x, 40, 1e-9);
}

TEST(Layout, TablesOutsideMasterDataAreReadAtTheirFirstRow) {
  ItemsFixture f(3);
  ASSERT_EQ(f.items.currentRow(), 2);  // the filling left the cursor on the last row
  const PreparedReport &r = f.Prepare(QStringLiteral(R"T(<report><page margins="0">
    <reportTitle name="Titulo" height="10">
      <text name="Primeiro" x="0" y="0" width="20" height="5">[Itens.Codigo]</text>
    </reportTitle>
  </page></report>)T"));
  // Preparation moves the table back to its first row; read at the cursor's old place, the text
  // would be 3.
  EXPECT_EQ(TextOf(r.pages[0], "Primeiro"), "1");
}

}  // namespace
