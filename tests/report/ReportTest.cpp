/*
 * Takes a report from data sets and a template to prepared pages, the preview window and a PDF,
 * and checks the texts and positions that come out. Tests usually build an ExampleData, call
 * PrepareReport and read the pages through RunsOf, TextOf and PagesWith. PrepareReport signals
 * failure by returning false with the reason in lastError, while loading and showing throw
 * ReportError. Callbacks and changed objects act between loading and preparing, so several tests
 * load again to see what survives. The window installed by the preview test is shared by the whole
 * process, which makes the order of the window tests matter.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include "Report.h"
#include "ReportError.h"
#include "ReportTestSupport.h"
#include "ReportWindow.h"

using namespace lumidoc::report;
using namespace lumidoc::report::testing;

namespace {

// The data sets of the example template (fixtures/exemplo.fr3, also in docs/templates.md).
struct ExampleData {
  // The data sets are declared before the report because it is given their addresses: members are
  // destroyed in reverse order, so the report goes first and never outlives them.
  DataSet emitente{QStringLiteral("Emitente")};
  DataSet itens{QStringLiteral("Itens")};
  Report report;

  // Fields come first, then rows, then the report. An empty obs is the normal case and makes the
  // template leave out its Obs object.
  explicit ExampleData(int rows, const QString &obs = {}) {
    emitente.AddField(QStringLiteral("XNome"), FieldType::Text, 60);
    emitente.AddField(QStringLiteral("CNPJ"), FieldType::Text, 18);
    emitente.AddField(QStringLiteral("DEmi"), FieldType::DateTime);
    emitente.AddField(QStringLiteral("Chave"), FieldType::Text, 44);
    emitente.AddField(QStringLiteral("Total"), FieldType::Float);
    emitente.AddField(QStringLiteral("Obs"), FieldType::Text, 5000);
    emitente.AddField(QStringLiteral("Ambiente"), FieldType::Text, 1);
    // A row is opened by Append, filled by SetValue and closed by Post. This data set gets a
    // single row, the header data of one document.
    emitente.Append();
    emitente.SetValue(QStringLiteral("XNome"), QStringLiteral("COMÉRCIO DE AÇÚCAR SÃO JOÃO LTDA"));
    emitente.SetValue(QStringLiteral("CNPJ"), QStringLiteral("14.200.166/0001-87"));
    emitente.SetValue(QStringLiteral("DEmi"), QDateTime(QDate(2026, 12, 18), QTime(9, 30)));
    emitente.SetValue(QStringLiteral("Chave"),
                      QStringLiteral("35261214200166000187550010000000071123456780"));
    // A fixed figure, not the sum of the item rows, so the expected text "TOTAL R$ 1.234,50" is
    // the same for any number of rows.
    emitente.SetValue(QStringLiteral("Total"), 1234.5);
    emitente.SetValue(QStringLiteral("Obs"), obs);
    emitente.SetValue(QStringLiteral("Ambiente"), QStringLiteral("2"));
    emitente.Post();
    itens.AddField(QStringLiteral("Codigo"), FieldType::Text, 60);
    itens.AddField(QStringLiteral("Descricao"), FieldType::Text, 2000);
    itens.AddField(QStringLiteral("Qtd"), FieldType::Float);
    itens.AddField(QStringLiteral("Valor"), FieldType::Float);
    // Counting starts at 1 so that codes and values match the row's ordinal: row 7 is P0007 with
    // Qtd 10.5 and Valor 71.75.
    for (int i = 1; i <= rows; ++i) {
      itens.Append();
      // Pads the number with zeros to four digits, so 1 becomes P0001 and 100 becomes P0100.
      itens.SetValue(QStringLiteral("Codigo"), QStringLiteral("P%1").arg(i, 4, 10, QChar(u'0')));
      itens.SetValue(QStringLiteral("Descricao"), QStringLiteral("Produto número %1").arg(i));
      itens.SetValue(QStringLiteral("Qtd"), 1.5 * i);
      itens.SetValue(QStringLiteral("Valor"), 10.25 * i);
      itens.Post();
    }
    // Both data sets must be added before the template is loaded, since loading checks the fields
    // its expressions name and throws ReportError for one it cannot find.
    report.AddDataSet(&emitente);
    report.AddDataSet(&itens);
    report.LoadFromFile(QStringLiteral(REPORT_FIXTURES "/exemplo.fr3"));
  }
};

TEST(Report, PreparesTheExampleTemplate) {
  // A hundred items are more than one page holds, which the checks on repeated headers and on the
  // last page depend on.
  ExampleData d(100);
  ASSERT_TRUE(d.report.PrepareReport()) << d.report.lastError().toStdString();
  const PreparedReport &r = d.report.preparedReport();
  ASSERT_GE(r.pages.size(), 2u);
  EXPECT_EQ(TextOf(r.pages[0], "Titulo"), "PEDIDO DE VENDA");
  EXPECT_EQ(TextOf(r.pages[0], "Emitente"),
            "COMÉRCIO DE AÇÚCAR SÃO JOÃO LTDA - CNPJ 14.200.166/0001-87");
  EXPECT_EQ(TextOf(r.pages[0], "Emissao"), "Emissão: 18/12/2026 09:30");
  // The total is known only once layout is done, so the expected text is built from the actual
  // page count instead of a fixed number.
  EXPECT_EQ(TextOf(r.pages[0], "Folha"), "FOLHA 1/" + std::to_string(r.pages.size()));
  // The first run on the page belongs to row 1, so 1.5 appears with three decimals and 10.25 with
  // two, both with a decimal comma.
  EXPECT_EQ(RunsOf(r.pages[0], "Quantidade").front().text, "1,500");
  EXPECT_EQ(RunsOf(r.pages[0], "Valor").front().text, "10,25");
  EXPECT_EQ(PagesWith(r, "ColCodigo").size(), r.pages.size());  // column header on every page
  // Page indexes start at 0, so the last page is size minus one. Comparing the whole vector also
  // proves that the total is on no earlier page.
  EXPECT_EQ(PagesWith(r, "Total"), std::vector<int>{static_cast<int>(r.pages.size()) - 1});
  EXPECT_EQ(TextOf(r.pages.back(), "Total"), "TOTAL R$ 1.234,50");
  EXPECT_TRUE(PagesWith(r, "Obs").empty());  // empty observation hidden by its condition
  EXPECT_EQ(TextOf(r.pages[0], "MarcaTexto"), "SEM VALOR FISCAL");
  // Every item once, in order, across the pages.
  QStringList codes;
  // Codes are gathered page by page in layout order. The size check then catches a row lost or
  // printed twice at a page break, and the two ends show where the sequence starts and stops.
  for (const auto &page : r.pages) {
    for (const auto &run : RunsOf(page, "Codigo")) codes << run.text;
  }
  ASSERT_EQ(codes.size(), 100);
  EXPECT_EQ(codes.front(), "P0001");
  EXPECT_EQ(codes.back(), "P0100");
  EXPECT_DOUBLE_EQ(d.report.PageMargins(0).left, 10);
  EXPECT_DOUBLE_EQ(d.report.PageMargins(0).top, 8);
}

TEST(Report, FailedPreparationReturnsFalseAndKeepsEarlierPages) {
  ExampleData d(3);
  // A report with no template fails by its return value and does not throw.
  EXPECT_FALSE(Report().PrepareReport());
  ASSERT_TRUE(d.report.PrepareReport());
  int pages = d.report.preparedPageCount();
  // Code 128 holds Latin-1 only: the bar code of the next document cannot be drawn.
  d.emitente.SetValue(QStringLiteral("Chave"), QStringLiteral("chave €"));
  // Passing false keeps the pages already prepared and adds the new document after them. A failure
  // part way must drop what it had added, so the count has to equal the one saved above.
  EXPECT_FALSE(d.report.PrepareReport(false));
  EXPECT_TRUE(d.report.lastError().startsWith(QStringLiteral("Objeto \"Chave\": ")))
      << d.report.lastError().toStdString();
  EXPECT_EQ(d.report.preparedPageCount(), pages);
  // A named object is needed here because lastError is read after the failed call, which the
  // temporary used earlier does not allow.
  Report empty;
  EXPECT_FALSE(empty.PrepareReport());
  EXPECT_EQ(empty.lastError(), "Nenhum modelo de relatório carregado");
}

TEST(Report, VariablesOverrideTheTemplateDefault) {
  ExampleData d(1);
  // The default can be read as soon as the template is loaded, before any preparation. This lookup
  // and the assignment below use different letter cases, and both reach the same variable.
  EXPECT_EQ(d.report.Variable(QStringLiteral("titulo")), Value(QStringLiteral("PEDIDO DE VENDA")));
  d.report.SetVariable(QStringLiteral("TITULO"), QStringLiteral("ORÇAMENTO"));
  ASSERT_TRUE(d.report.PrepareReport());
  EXPECT_EQ(TextOf(d.report.preparedReport().pages[0], "Titulo"), "ORÇAMENTO");
}

TEST(Report, ObjectsAreFoundByNameAndTheCallbackChangesThem) {
  ExampleData d(1);
  // The lookup ignores letter case: the callback below finds the same band as PageHeader1.
  ReportObject *header = d.report.FindObject(QStringLiteral("pageheader1"));
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->kind(), ObjectKind::Band);
  // A name the template lacks gives null rather than an error, hence the null check in the
  // callback.
  EXPECT_EQ(d.report.FindObject(QStringLiteral("ImgQrCode")), nullptr);
  // The lambda holds d by reference and runs inside PrepareReport, so d has to stay alive as long
  // as the report may call it.
  d.report.SetBeforePrint([&](ReportObject &sender) {
    // As a report run does: look objects up by name, skip those the template lacks.
    if (auto *band = d.report.FindObject(QStringLiteral("PageHeader1"))) band->visible = false;
    // The cast is valid only because Totais is a band, so the name is tested first. This
    // comparison is exact about letter case, unlike FindObject.
    if (sender.name == "Totais") static_cast<Band &>(sender).height = 20;
  });
  ASSERT_TRUE(d.report.PrepareReport());
  const PreparedReport &r = d.report.preparedReport();
  // Hiding the band takes its texts off the page too; Folha serves as the witness for the header.
  EXPECT_TRUE(PagesWith(r, "Folha").empty());
  // The callback received the template's own object, so the new height is still there after
  // preparation.
  EXPECT_EQ(static_cast<Band *>(d.report.FindObject(QStringLiteral("Totais")))->height, 20);
}

// The complete example of docs/templates.md is what template authors copy: it must stay a
// template that loads, prepares and prints.
QString ExampleOfTheDocs() {
  // A file that cannot be opened gives an empty string, as does a missing section or block, and
  // the caller turns that into one clear failure.
  QFile docs(QStringLiteral(REPORT_DOCS "/templates.md"));
  if (!docs.open(QIODevice::ReadOnly)) return {};
  const QString text = QString::fromUtf8(docs.readAll());
  const qsizetype section = text.indexOf(QStringLiteral("## Complete example"));
  // Each search starts where the previous one matched, so xml blocks in earlier sections of the
  // document are passed over.
  const qsizetype start = text.indexOf(QStringLiteral("```xml\n"), section);
  const qsizetype end = text.indexOf(QStringLiteral("\n```"), start);
  // The positions are checked together after the searches, before any of them is used to cut the
  // text.
  if (section < 0 || start < 0 || end < 0) return {};
  // Skips the 7 characters of the opening fence: three backticks, xml and the line break. With
  // start 100 and end 150 the result is the 43 characters from 107 on.
  return text.mid(start + 7, end - start - 7);
}

TEST(Report, TheExampleOfTheDocsPreparesAndPrints) {
  const QString example = ExampleOfTheDocs();
  ASSERT_FALSE(example.isEmpty()) << "no xml block under \"Complete example\"";
  ExampleData d(60);
  // Replaces the template the constructor loaded. The data sets stay registered, so the example is
  // checked against the same fields.
  d.report.LoadFromText(example);
  ASSERT_TRUE(d.report.PrepareReport()) << d.report.lastError().toStdString();
  const PreparedReport &r = d.report.preparedReport();
  ASSERT_GE(r.pages.size(), 2u);
  EXPECT_EQ(TextOf(r.pages[0], "Emissao"), "Emissão: 18/12/2026 09:30");
  EXPECT_EQ(TextOf(r.pages.back(), "Total"), "TOTAL R$ 1.234,50");

  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString pdf = dir.filePath(QStringLiteral("exemplo.pdf"));
  d.report.ExportPdf(pdf);
  QProcess pdftotext;
  // The dash as output name makes pdftotext write to standard output, where the process object can
  // read it.
  pdftotext.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
  // This is also false when the program could not be started, so this test requires pdftotext to
  // be installed.
  ASSERT_TRUE(pdftotext.waitForFinished(30000));
  const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
  EXPECT_TRUE(text.contains(QStringLiteral("PEDIDO DE VENDA"))) << text.toStdString();
  // The last of the 60 rows, which shows that the export goes on past the first page's items.
  EXPECT_TRUE(text.contains(QStringLiteral("Produto número 60"))) << text.toStdString();
}

// A run loads its template before every preparation; what the callback changed on the last one
// must not carry over, whether the template is read again or kept.
TEST(Report, LoadingAgainUndoesWhatTheCallbackChanged) {
  ExampleData d(1);
  d.report.SetBeforePrint([&](ReportObject &sender) {
    if (auto *band = d.report.FindObject(QStringLiteral("PageHeader1"))) band->visible = false;
    if (sender.name == "Totais") static_cast<Band &>(sender).height = 20;
  });
  ASSERT_TRUE(d.report.PrepareReport());
  ASSERT_TRUE(PagesWith(d.report.preparedReport(), "Folha").empty());
  // The callback has to go as well: left in place, it would hide the header again in the second
  // preparation and the reload would seem to have failed.
  d.report.SetBeforePrint({});
  d.report.LoadFromFile(QStringLiteral(REPORT_FIXTURES "/exemplo.fr3"));
  // 8 is the height the template gives, read before preparing so that only the load can have
  // restored it.
  EXPECT_EQ(static_cast<Band *>(d.report.FindObject(QStringLiteral("Totais")))->height, 8);
  ASSERT_TRUE(d.report.PrepareReport());
  // A single item fits on one page, so the header text is back on page 0 and nowhere else.
  EXPECT_EQ(PagesWith(d.report.preparedReport(), "Folha"), std::vector<int>{0});
}

TEST(Report, LoadingAgainClearsAnImageTheCallbackAssigned) {
  DataSet vazio(QStringLiteral("D"));
  Report report;
  report.AddDataSet(&vazio);
  const QString modelo = QStringLiteral(
      "<report><page name=\"P\"><masterData name=\"M\" height=\"20\">"
      "<picture name=\"Img\" width=\"10\" height=\"10\"/></masterData></page></report>");
  report.LoadFromText(modelo);
  auto *imagem = static_cast<PictureObject *>(report.FindObject(QStringLiteral("Img")));
  // The pixels are never read; the image only has to be non-null for the check after the reload to
  // mean anything.
  imagem->image = QImage(4, 4, QImage::Format_RGB32);
  // The object is looked up by name again after this, because a load may replace the objects that
  // earlier pointers refer to.
  report.LoadFromText(modelo);
  EXPECT_TRUE(
      static_cast<PictureObject *>(report.FindObject(QStringLiteral("Img")))->image.isNull());
}

// Another text, or data sets that changed, are read and checked again.
TEST(Report, LoadingAgainRereadsWhatChanged) {
  DataSet dados(QStringLiteral("D"));
  dados.AddField(QStringLiteral("A"), FieldType::Text, 10);
  Report report;
  report.AddDataSet(&dados);
  // Builds the same template around a given text, so two loads differ in that text alone.
  const auto modelo = [](const char *texto) {
    return QStringLiteral(
               "<report><page name=\"P\"><masterData name=\"M\" height=\"5\">"
               "<text name=\"T\" width=\"50\" height=\"5\">%1</text>"
               "</masterData></page></report>")
        .arg(QString::fromUtf8(texto));
  };
  report.LoadFromText(modelo("[D.A] um"));
  ASSERT_TRUE(report.PrepareReport());
  // The data set has no row, so the field prints as nothing and only the literal part is left,
  // with its leading space.
  EXPECT_EQ(TextOf(report.preparedReport().pages[0], "T"), " um");
  report.LoadFromText(modelo("[D.A] dois"));
  ASSERT_TRUE(report.PrepareReport());
  EXPECT_EQ(TextOf(report.preparedReport().pages[0], "T"), " dois");
  // The text loaded next is identical to the last one; only the data set's name differs. The load
  // must therefore notice the data sets too, since D no longer exists.
  dados.setUserName(QStringLiteral("E"));
  EXPECT_THROW(report.LoadFromText(modelo("[D.A] dois")), ReportError);
}

// The file the report holds is not read again while it stays as it was; once rewritten, it is.
TEST(Report, ATemplateFileRewrittenIsReadAgain) {
  QTemporaryDir pasta;
  const QString arquivo = pasta.filePath(QStringLiteral("modelo.fr3"));
  // The QFile closes when the lambda returns, so the content is on disk before the next load.
  // ASSERT_TRUE needs a function returning void and leaves only the lambda when it fails.
  const auto gravar = [&](const char *texto) {
    QFile file(arquivo);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QStringLiteral("<report><page name=\"P\"><reportTitle name=\"R\" height=\"5\">"
                              "<text name=\"T\" width=\"50\" height=\"5\">%1</text>"
                              "</reportTitle></page></report>")
                   .arg(QString::fromUtf8(texto))
                   .toUtf8());
  };
  Report report;
  gravar("um");
  report.LoadFromFile(arquivo);
  ASSERT_TRUE(report.PrepareReport());
  EXPECT_EQ(TextOf(report.preparedReport().pages[0], "T"), "um");
  report.LoadFromFile(arquivo);
  ASSERT_TRUE(report.PrepareReport());
  EXPECT_EQ(TextOf(report.preparedReport().pages[0], "T"), "um");
  // The new text has 17 characters against 2, so the file's size changes along with its content.
  gravar("dois, outro texto");
  report.LoadFromFile(arquivo);
  ASSERT_TRUE(report.PrepareReport());
  EXPECT_EQ(TextOf(report.preparedReport().pages[0], "T"), "dois, outro texto");
}

// A report made after another that loaded the same template takes that parse, clean, and
// still binds to its own data sets; data sets of another shape get the template checked again.
TEST(Report, AFreshReportReusesTheParseOfOneGoneAndBindsItsOwnData) {
  // Kept for its address alone: it is compared after the first report is gone and must not be
  // dereferenced.
  const ReportObject *primeiro = nullptr;
  {
    // The block ends the first report before the second is built, so its parse is free to be taken
    // over.
    ExampleData d(1);
    primeiro = d.report.FindObject(QStringLiteral("Totais"));
    d.report.SetBeforePrint([&](ReportObject &sender) {
      if (auto *band = d.report.FindObject(QStringLiteral("PageHeader1"))) band->visible = false;
      if (sender.name == "Totais") static_cast<Band &>(sender).height = 20;
    });
    ASSERT_TRUE(d.report.PrepareReport());
  }
  ExampleData d(2);
  // The same address shows the object was handed on, and the height of 8 below shows that the
  // callback's 20 was undone on the way.
  EXPECT_EQ(d.report.FindObject(QStringLiteral("Totais")), primeiro);  // not parsed again
  EXPECT_EQ(static_cast<Band *>(d.report.FindObject(QStringLiteral("Totais")))->height, 8);
  // Set after loading, so the text can only come from this report's own data set, not from
  // anything kept with the parse.
  d.emitente.SetValue(QStringLiteral("XNome"), QStringLiteral("OUTRO EMITENTE"));
  ASSERT_TRUE(d.report.PrepareReport());
  EXPECT_EQ(PagesWith(d.report.preparedReport(), "Folha"), std::vector<int>{0});
  EXPECT_NE(TextOf(d.report.preparedReport().pages[0], "Emitente").find("OUTRO EMITENTE"),
            std::string::npos)
      << TextOf(d.report.preparedReport().pages[0], "Emitente");

  // The names match the template but the fields do not, so taking over the earlier parse without
  // checking it would hide the error expected below.
  DataSet emitente(QStringLiteral("Emitente")), itens(QStringLiteral("Itens"));
  emitente.AddField(QStringLiteral("XNome"), FieldType::Text, 60);  // lacks the other fields
  Report outro;
  outro.AddDataSet(&emitente);
  outro.AddDataSet(&itens);
  EXPECT_THROW(outro.LoadFromFile(QStringLiteral(REPORT_FIXTURES "/exemplo.fr3")), ReportError);
}

TEST(Report, ChangedMarginsMoveThePageContent) {
  ExampleData d(1);
  ASSERT_TRUE(d.report.PrepareReport());
  // A copy, because RunsOf returns a temporary vector and the page itself is about to change.
  TextRun before = RunsOf(d.report.preparedReport().pages[0], "Titulo").front();
  Sides margins = d.report.PageMargins(0);
  margins.left = 6;
  margins.top = 8;
  margins.right = 5.1;
  margins.bottom = 8;
  // There is no new preparation after this call: the margins act on the pages already laid out.
  d.report.SetPageMargins(0, margins);
  TextRun after = RunsOf(d.report.preparedReport().pages[0], "Titulo").front();
  // The left margin goes from 10 to 6, so the text moves by -4. The top margin stays at 8, so the
  // baseline does not move.
  EXPECT_NEAR(after.x - before.x, -4, 1e-9);
  EXPECT_NEAR(after.baseline - before.baseline, 0, 1e-9);
  EXPECT_DOUBLE_EQ(d.report.PageMargins(0).right, 5.1);
}

TEST(Report, LongSummaryContinuesOnTheNextPage) {
  QString obs;
  // Each line ends in a break, the last one included, which leaves an empty 121st line.
  for (int i = 1; i <= 120; ++i) obs += QStringLiteral("Observação %1;\r\n").arg(i);
  ExampleData d(40, obs);
  ASSERT_TRUE(d.report.PrepareReport());
  const PreparedReport &r = d.report.preparedReport();
  std::vector<int> pages = PagesWith(r, "Obs");
  ASSERT_GE(pages.size(), 2u);
  QStringList lines;
  for (int p : pages) {
    for (const auto &run : RunsOf(r.pages[p], "Obs")) {
      lines << run.text;
      // The limit works out at 283, counted from the top of the page.
      EXPECT_LT(run.baseline, 297 - 8 - 6);  // above the page footer
    }
  }
  // The heading comes from the template and shares the first line with the observation.
  EXPECT_EQ(lines.front(), "OBSERVAÇÕES: Observação 1;");
  EXPECT_EQ(lines.back(), "Observação 120;");
  EXPECT_EQ(lines.size(), 120);  // the empty line after the last break draws nothing
}

// A program that installed no window (one that only writes PDFs) says so when asked to show or
// print, instead of reaching for libraries it does not load.
TEST(Report, WithoutAWindowPreviewAndPrintingFailClearly) {
  // This test has to run before the preview test, which installs a window for the rest of the
  // process. Googletest keeps the order of definition unless told to shuffle.
  ASSERT_EQ(InstalledReportWindow(), nullptr);
  ExampleData d(1);
  ASSERT_TRUE(d.report.PrepareReport());
  for (const auto &action : std::vector<std::function<void()>>{
           [&] { d.report.ShowPreparedReport(); }, [&] { d.report.Print(); }}) {
    try {
      action();
      // Records the failure without leaving the test, so the second action is tried as well.
      ADD_FAILURE() << "no error";
    } catch (const ReportError &e) {
      EXPECT_STREQ(e.what(), "a visualização e a impressão não estão disponíveis neste programa");
    }
  }
}

TEST(Report, PreviewCallsOnPreviewAndReturnsWhenClosed) {
  InstallReportWindow();  // as a program with windows does
  ExampleData d(3);
  ASSERT_TRUE(d.report.PrepareReport());
  int calls = 0;
  QString title;
  d.report.previewTitle = QStringLiteral("DANFE");
  // The title is read inside the callback, while the window is sure to exist.
  d.report.SetOnPreview([&](QWidget &window) {
    ++calls;
    title = window.windowTitle();
    // Closing is put off to the event loop, which runs once the window is shown. Without it the
    // modal call below would wait for a user. The window as context drops the timer if the window
    // goes first.
    QTimer::singleShot(0, &window, &QWidget::close);
  });
  d.report.ShowPreparedReport();  // modal: returns once the window is closed
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(title, "DANFE");
}

// Gives back standard output only. A program that fails to start or exceeds 30 seconds is not
// reported here; its missing text makes the caller's checks fail.
QString RunTool(const QString &program, const QStringList &args) {
  QProcess process;
  process.start(program, args);
  process.waitForFinished(30000);
  return QString::fromUtf8(process.readAllStandardOutput());
}

TEST(Report, ExportedPdfHoldsTheTexts) {
  if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() ||
      QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty()) {
    GTEST_SKIP() << "pdftotext/pdfinfo not installed";
  }
  ExampleData d(60);
  ASSERT_TRUE(d.report.PrepareReport());
  // The pages of the first document already hold their texts, so the items can be emptied and
  // refilled for a second one.
  d.itens.Clear();
  d.itens.Append();
  d.itens.SetValue(QStringLiteral("Codigo"), QStringLiteral("SEGUNDO"));
  d.itens.Post();
  // False appends this document to the first, so the PDF carries both.
  ASSERT_TRUE(d.report.PrepareReport(false));
  QTemporaryDir dir;
  QString path = dir.filePath(QStringLiteral("exemplo.pdf"));
  d.report.pdfOptions.title = QStringLiteral("Nota Fiscal Eletrônica");
  d.report.ExportPdf(path);
  QString info = RunTool(QStringLiteral("pdfinfo"), {path});
  // The pattern allows for the spaces pdfinfo uses to align its values, and the line break keeps a
  // count of 2 from matching 21.
  EXPECT_TRUE(info.contains(
      QRegularExpression(QStringLiteral("Pages: +%1\n").arg(d.report.preparedPageCount()))))
      << info.toStdString();
  EXPECT_TRUE(info.contains(QStringLiteral("Nota Fiscal Eletrônica"))) << info.toStdString();
  QString text =
      RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
  // P0060 is the last item of the first document. SEGUNDO and FOLHA 1/1 belong to the second,
  // whose single item fits on one page and whose numbering starts afresh.
  for (const char *expected : {"PEDIDO DE VENDA", "COMÉRCIO DE AÇÚCAR SÃO JOÃO LTDA", "P0060",
                               "TOTAL R$ 1.234,50", "SEGUNDO", "FOLHA 1/1"}) {
    EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
  }
}

}  // namespace
