// Rendering end to end: PDF checked with poppler's pdftotext, pdfinfo and pdffonts; page images
// checked by sampling pixels with a stated tolerance; the printer path through a PDF printer.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>

#include "Barcode.h"
#include "Render.h"
#include "ReportError.h"

namespace lumidoc::report {
namespace {

// Values from 81 to 199 count as neither dark nor light, so a blurred or half-covered pixel, say
// grey 128, fails whichever of the two checks a test makes.
constexpr int kDark = 80;    // a channel at or below this is dark
constexpr int kLight = 200;  // at or above this is light

// Coordinates are page millimetres with y growing downwards, and y names the baseline, not the top
// of the letters. A positive rotation turns the run counter-clockwise about (x, baseline).
TextRun Text(double x, double baseline, const QString &text, FontSpec font = {},
             double rotation = 0) {
  TextRun run;
  run.x = x;
  run.baseline = baseline;
  run.text = text;
  run.font = std::move(font);
  run.rotationDeg = rotation;
  return run;
}

FontSpec Font(const QString &family, double size, bool bold = false, bool italic = false) {
  FontSpec font;
  font.family = family;
  font.sizePt = size;
  font.bold = bold;
  font.italic = italic;
  return font;
}

// The item has no module size of its own: it follows from the rectangle divided by the counts, so
// a test that needs whole pixels picks the width from matrix.columns. The dark cells run row by
// row, cell (row, column) at row * columns + column.
BarcodeItem Barcode(const ModuleMatrix &matrix, RectMM rect) {
  BarcodeItem item;
  item.rect = rect;
  item.columns = matrix.columns;
  item.rows = matrix.rows;
  item.dark = matrix.dark;
  return item;
}

// Shared by the PDF and printer tests, which rely on three pages in this order with three
// different sizes, and on the exact texts and fonts. A change here has to be matched in their
// expected strings, page counts and sizes.
PreparedReport SampleReport() {
  PreparedReport report;
  PreparedPage a4;  // 210 x 297
  // The upright runs of this page use bold sans, serif and italic mono; the regular sans comes
  // from the rotated run and the later pages. Together they give the four faces that the font test
  // looks for.
  a4.items.push_back(
      Text(10, 20, QStringLiteral("DANFE Documento Auxiliar"), Font("Liberation Sans", 12, true)));
  // Accents and an ampersand show that text beyond plain ASCII survives the way into the PDF and
  // back out through pdftotext.
  a4.items.push_back(Text(10, 30, QStringLiteral("Razão Social: Açúcar & Café Ltda."),
                          Font("Liberation Serif", 9)));
  a4.items.push_back(
      Text(10, 40, QStringLiteral("Chave de acesso"), Font("Liberation Mono", 8, false, true)));
  // Runs up the left margin from (5, 200). It is rotated so that text extraction is checked for
  // turned runs as well.
  a4.items.push_back(
      Text(5, 200, QStringLiteral("Recebemos os produtos"), Font("Liberation Sans", 7), 90));
  a4.items.push_back(LineItem{10, 50, 200, 50, 0.3, Qt::black});
  a4.items.push_back(RectItem{{10, 60, 50, 20}, Qt::black, 0, Qt::black});
  a4.items.push_back(
      Barcode(EncodeCode128(QStringLiteral("35240112345678000190550010000001231000001238")),
              {10, 90, 100, 12}));
  report.pages.push_back(a4);

  // A narrow receipt page. Its size differs from its neighbours in both directions, so a page size
  // carried over from the page before shows up in the checks.
  PreparedPage roll;
  roll.widthMM = 80;
  roll.heightMM = 200;
  roll.items.push_back(Text(5, 10, QStringLiteral("NFC-e Consumidor"), Font("Liberation Sans", 8)));
  report.pages.push_back(roll);

  PreparedPage landscape;
  landscape.widthMM = 297;
  landscape.heightMM = 210;
  landscape.items.push_back(
      Text(20, 20, QStringLiteral("Página em paisagem"), Font("Liberation Sans", 10)));
  report.pages.push_back(landscape);
  return report;
}

// The exit code starts at -1 so that a tool that gave no result can't be taken for one that
// succeeded with empty output.
struct ToolResult {
  int exitCode = -1;
  QString output;
};

// Runs the tool to its end and returns its standard output as UTF-8 text. Standard error is not
// captured, so messages the tool prints there do not appear in the result.
ToolResult RunTool(const QString &program, const QStringList &arguments) {
  QProcess process;
  process.start(program, arguments);
  // False both when the program can't be started and when it is still running after 30 seconds. In
  // the second case the QProcess destructor kills it on return.
  if (!process.waitForFinished(30000)) return {};
  return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput())};
}

bool HaveTool(const char *name) {
  return !QStandardPaths::findExecutable(QString::fromLatin1(name)).isEmpty();
}

// Has to be a macro: GTEST_SKIP returns from the function it stands in, so inside a helper
// function it would leave the helper and the test would carry on.
#define REQUIRE_TOOL(name) \
  if (!HaveTool(name)) GTEST_SKIP() << name << " is not installed (poppler-utils)"

// Finds the line "field: value" in pdfinfo's output and returns the value without its padding, so
// "Pages:           3" gives "3". The field name goes into the pattern unescaped and must be a
// plain word. A missing field gives an empty string.
QString InfoField(const QString &info, const QString &field) {
  const auto match = QRegularExpression(QStringLiteral("^%1:\\s*(.*)$").arg(field),
                                        QRegularExpression::MultilineOption)
                         .match(info);
  return match.hasMatch() ? match.captured(1).trimmed() : QString();
}

// "Page    2 size:  226.772 x 566.929 pts" -> the two numbers
QSizeF PageSizePts(const QString &info, int page) {
  // Only matches the numbered size lines, which pdfinfo prints when it is given a page range with
  // -f and -l. Without a match the result is the default QSizeF, -1 by -1, which fails any
  // comparison with a real page size.
  const auto match =
      QRegularExpression(QStringLiteral("^Page\\s+%1 size:\\s*([\\d.]+) x ([\\d.]+) pts").arg(page),
                         QRegularExpression::MultilineOption)
          .match(info);
  return match.hasMatch() ? QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble())
                          : QSizeF();
}

// Millimetres to PDF points, 72 to the inch of 25.4 mm: 210 mm gives 595.28.
double Points(double mm) { return mm / 25.4 * 72; }

// GoogleTest builds a new fixture for each test, so each one gets an empty folder of its own,
// removed with its files when the test ends. File names therefore can't clash between tests.
class PdfExport : public testing::Test {
 protected:
  QTemporaryDir dir;
  QString Path(const QString &name) const { return dir.filePath(name); }
};

TEST_F(PdfExport, HoldsThePagesWithTheirSizesAndTheDocumentInformation) {
  REQUIRE_TOOL("pdfinfo");
  const QString path = Path(QStringLiteral("sample.pdf"));
  PdfOptions options;
  options.title = QStringLiteral("Nota Fiscal Eletrônica");
  // Parentheses delimit literal strings in PDF syntax, so this value comes back whole only if the
  // writer escapes or encodes them. The accented title does the same for characters outside ASCII.
  options.author = QStringLiteral("Lumidoc (autor)");
  options.subject = QStringLiteral("Exportando DANFE para PDF");
  options.keywords = QStringLiteral("NF-e, DANFE");
  options.creator = QStringLiteral("Lumidoc criador");
  options.producer = QStringLiteral("Lumidoc produtor");
  ExportPdf(SampleReport(), path, options);

  // The page range makes pdfinfo print one size line per page, which PageSizePts needs.
  const ToolResult info = RunTool(
      QStringLiteral("pdfinfo"),
      {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("3"), path});
  ASSERT_EQ(info.exitCode, 0) << info.output.toStdString();
  EXPECT_EQ(InfoField(info.output, QStringLiteral("Pages")), QStringLiteral("3"));
  EXPECT_EQ(InfoField(info.output, QStringLiteral("Title")), options.title);
  EXPECT_EQ(InfoField(info.output, QStringLiteral("Author")), options.author);
  EXPECT_EQ(InfoField(info.output, QStringLiteral("Subject")), options.subject);
  EXPECT_EQ(InfoField(info.output, QStringLiteral("Keywords")), options.keywords);
  EXPECT_EQ(InfoField(info.output, QStringLiteral("Creator")), options.creator);
  EXPECT_EQ(InfoField(info.output, QStringLiteral("Producer")), options.producer);
  // The date depends on when the test runs, so only its presence is checked.
  EXPECT_FALSE(InfoField(info.output, QStringLiteral("CreationDate")).isEmpty());
  // In page order. pdfinfo counts pages from 1, hence the page - 1 below. The tolerance of one
  // point, about 0.35 mm, lets the size be rounded to whole points.
  const QSizeF expected[] = {
      {Points(210), Points(297)}, {Points(80), Points(200)}, {Points(297), Points(210)}};
  for (int page = 1; page <= 3; ++page) {
    const QSizeF size = PageSizePts(info.output, page);
    EXPECT_NEAR(size.width(), expected[page - 1].width(), 1.0) << "page " << page;
    EXPECT_NEAR(size.height(), expected[page - 1].height(), 1.0) << "page " << page;
  }
}

// A link planted at the PDF's name is replaced by the PDF, never followed: the file it points
// to, outside the folder, stays as it was.
TEST_F(PdfExport, ReplacesALinkAtItsNameInsteadOfFollowingIt) {
  QTemporaryDir elsewhere;
  const QString target = elsewhere.filePath(QStringLiteral("alvo.txt"));
  {
    // The inner scope closes the file, so its content is on disk before the export runs.
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("intocado");
  }
  const QString path = Path(QStringLiteral("link.pdf"));
  // Creates the link at the PDF's path, pointing to the text file in the other folder.
  ASSERT_TRUE(QFile::link(target, path));
  ExportPdf(SampleReport(), path, {});
  QFile file(target);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), QByteArray("intocado"));
  const QFileInfo written(path);
  EXPECT_FALSE(written.isSymLink());
  // QFileInfo::size follows links, and the target holds only the 8 bytes of "intocado". A size
  // above 1000 shows that a real PDF now stands at the path.
  EXPECT_GT(written.size(), 1000);
}

TEST_F(PdfExport, KeepsEveryTextRunAsExtractableText) {
  REQUIRE_TOOL("pdftotext");
  const QString path = Path(QStringLiteral("text.pdf"));
  ExportPdf(SampleReport(), path, {});
  // The dash sends the text to standard output, where RunTool picks it up, instead of to a file
  // beside the PDF.
  const ToolResult text = RunTool(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
  ASSERT_EQ(text.exitCode, 0);
  for (const char *expected :
       {"DANFE Documento Auxiliar", "Razão Social: Açúcar & Café Ltda.", "Chave de acesso",
        "Recebemos os produtos", "NFC-e Consumidor", "Página em paisagem"})
    EXPECT_TRUE(text.output.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                   << text.output.toStdString();
  // Pages stay in order: the form feed of pdftotext separates them.
  const QStringList pages = text.output.split(QLatin1Char('\f'));
  // pdftotext ends each page with a form feed, the last one too, so three pages split into four
  // pieces with an empty one at the end. That is why this is a lower bound. It is an ASSERT
  // because the next lines index the list.
  ASSERT_GE(pages.size(), 3);
  EXPECT_TRUE(pages[1].contains(QStringLiteral("NFC-e")));
  EXPECT_TRUE(pages[2].contains(QStringLiteral("paisagem")));
}

TEST_F(PdfExport, EmbedsTheExactFontOfEachRun) {
  REQUIRE_TOOL("pdffonts");
  const QString path = Path(QStringLiteral("fonts.pdf"));
  ExportPdf(SampleReport(), path, {});
  const ToolResult fonts = RunTool(QStringLiteral("pdffonts"), {path});
  ASSERT_EQ(fonts.exitCode, 0);
  // The trailing space in "LiberationSans " matches the regular face alone: in
  // "LiberationSans-Bold" a hyphen follows the name. Searching with contains also accepts the
  // subset prefix that may stand before an embedded font's name.
  for (const char *name :
       {"LiberationSans-Bold", "LiberationSerif", "LiberationMono-Italic", "LiberationSans "}) {
    EXPECT_TRUE(fonts.output.contains(QString::fromLatin1(name))) << name << "\n"
                                                                  << fonts.output.toStdString();
  }
  // The first two lines are the column titles and the dashes under them. The newline at the end of
  // the output leaves an empty last line, which is skipped.
  for (const QString &line : fonts.output.split(QLatin1Char('\n')).mid(2)) {
    if (line.trimmed().isEmpty()) continue;
    EXPECT_TRUE(line.contains(QRegularExpression(QStringLiteral("\\syes\\s"))))
        << "not embedded: " << line.toStdString();
  }
}

// pdftotext -bbox gives each word's box from the glyph advances: it must start at the run's x
// and end where the design metrics of the font put it.
TEST_F(PdfExport, PutsWordsWhereTheDesignMetricsSay) {
  REQUIRE_TOOL("pdftotext");
  PreparedReport report;
  report.pages.emplace_back();
  report.pages[0].items.push_back(
      Text(20, 50, QStringLiteral("Documento Auxiliar"), Font("Liberation Sans", 7)));
  const QString path = Path(QStringLiteral("bbox.pdf"));
  ExportPdf(report, path, {});
  const ToolResult boxes =
      RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
  // Captures the left and right edges of the first word. pdftotext splits the run at its space, so
  // "Documento" has a box of its own, and the surrounding angle brackets make the match cover the
  // whole word.
  const auto word =
      QRegularExpression(
          QStringLiteral(
              R"re(<word xMin="([\d.]+)" yMin="[\d.]+" xMax="([\d.]+)"[^>]*>Documento<)re"))
          .match(boxes.output);
  ASSERT_TRUE(word.hasMatch()) << boxes.output.toStdString();
  // At 1000 pixels to the em, without hinting, the advances are the font's own proportions, free
  // of rounding to the pixels of a small size. Dividing by 1000 and multiplying by the 7 pt size
  // gives points: 5000 would become 35 pt.
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPixelSize(1000);
  font.setHintingPreference(QFont::PreferNoHinting);
  const double advancePt =
      QFontMetricsF(font).horizontalAdvance(QStringLiteral("Documento")) / 1000 * 7;
  // 20 mm is 56.69 pt. The tolerance of 0.05 pt is less than 0.02 mm, so even slightly rounded
  // glyph advances would add up to a failure on the next line.
  EXPECT_NEAR(word.captured(1).toDouble(), Points(20), 0.05);
  EXPECT_NEAR(word.captured(2).toDouble() - word.captured(1).toDouble(), advancePt, 0.05);
}

// A picture shared by several pages (a logo) is stored once; a module picture is stored at its
// own size, one pixel a module.
TEST_F(PdfExport, StoresASharedPictureOnce) {
  REQUIRE_TOOL("pdfimages");
  auto logo = std::make_shared<QImage>(21, 21, QImage::Format_RGB32);
  logo->fill(Qt::white);
  logo->setPixel(3, 3, qRgb(0, 0, 0));
  PreparedReport report;
  // Copying the page copies the shared pointer, not the pixels, so all three pages refer to the
  // same QImage.
  for (int i = 0; i < 3; ++i) {
    PreparedPage page;
    page.items.push_back(ImageItem{{10, 10, 30, 30}, logo, true});
    report.pages.push_back(page);
  }
  const QString path = Path(QStringLiteral("images.pdf"));
  ExportPdf(report, path, {});
  const ToolResult list = RunTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path});
  ASSERT_EQ(list.exitCode, 0);
  // pdfimages prints a row for each use of a picture, and rows with the same object number refer
  // to the same stored data. Three uses but one number mean that the picture was written once.
  QSet<QString> objects;
  int uses = 0;
  for (const QString &line : list.output.split(QLatin1Char('\n')).mid(2)) {
    const QStringList columns = line.simplified().split(QLatin1Char(' '));
    // simplified() squeezes the padding to single spaces, so the indexes below are table columns.
    // Shorter lines, such as the empty last one, would be indexed out of range.
    if (columns.size() < 12) continue;
    ++uses;
    EXPECT_EQ(columns[3], QStringLiteral("21"));  // width
    EXPECT_EQ(columns[4], QStringLiteral("21"));  // height
    objects.insert(columns[10]);                  // object number
  }
  // A transparency mask would be listed as a row of its own, so this also shows that the opaque
  // logo is stored without one.
  EXPECT_EQ(uses, 3);
  EXPECT_EQ(objects.size(), 1);
}

// The second report has one page and the first three, so the page count tells which of the two is
// in the file.
TEST_F(PdfExport, ReplacesAnExistingFile) {
  REQUIRE_TOOL("pdfinfo");
  const QString path = Path(QStringLiteral("again.pdf"));
  PreparedReport one;
  one.pages.emplace_back();
  ExportPdf(SampleReport(), path, {});
  ExportPdf(one, path, {});
  const ToolResult info = RunTool(QStringLiteral("pdfinfo"), {path});
  EXPECT_EQ(InfoField(info.output, QStringLiteral("Pages")), QStringLiteral("1"));
}

// One failing export. The name becomes part of the test's name, so it must be unique and made of
// letters and digits. The message is the expected start of the error text.
struct PdfFailureCase {
  const char *name;
  QString path;
  bool emptyReport;
  QString message;
};

class PdfExportFailure : public testing::TestWithParam<PdfFailureCase> {};

TEST_P(PdfExportFailure, GivesAClearMessage) {
  const PdfFailureCase &c = GetParam();
  const PreparedReport report = c.emptyReport ? PreparedReport{} : SampleReport();
  try {
    ExportPdf(report, c.path, {});
    // Reached only when the export raised nothing. An exception of another type is not caught
    // below and makes GoogleTest fail the test as well.
    FAIL() << "no error";
  } catch (const ReportError &error) {
    // The message is decoded from UTF-8 because of its accents. Only its start is compared, so a
    // case can leave out a reason that may follow the path.
    EXPECT_TRUE(QString::fromUtf8(error.what()).startsWith(c.message)) << error.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PdfExportFailure,
    testing::Values(
        PdfFailureCase{
            "MissingFolder", QStringLiteral("/nonexistent-folder/x.pdf"), false,
            QStringLiteral("Não foi possível gravar o arquivo PDF: /nonexistent-folder/x.pdf")},
        PdfFailureCase{"NoPages", QStringLiteral("/tmp/never-written.pdf"), true,
                       QStringLiteral("Não foi possível gravar o arquivo PDF: "
                                      "/tmp/never-written.pdf (o relatório não tem páginas)")},
        PdfFailureCase{
            "EmptyPath", QString(), false,
            QStringLiteral("Não foi possível gravar o arquivo PDF: nome do arquivo vazio")}),
    [](const testing::TestParamInfo<PdfFailureCase> &p) { return std::string(p.param.name); });

// Page images

bool IsDark(QRgb pixel) {
  // All three channels must pass, so a saturated colour is neither dark nor light: pure red has
  // red at 255 and green at 0.
  return qRed(pixel) <= kDark && qGreen(pixel) <= kDark && qBlue(pixel) <= kDark;
}
bool IsLight(QRgb pixel) {
  return qRed(pixel) >= kLight && qGreen(pixel) >= kLight && qBlue(pixel) >= kLight;
}

// Counts within the part of the area that lies on the image. What runs past the edge is dropped
// without an error, and an area wholly outside gives 0. QRect's right() and bottom() are the last
// pixels inside, hence the <= in the loops.
int DarkPixels(const QImage &image, const QRect &area) {
  int count = 0;
  const QRect clipped = area.intersected(image.rect());
  for (int y = clipped.top(); y <= clipped.bottom(); ++y)
    for (int x = clipped.left(); x <= clipped.right(); ++x)
      count += IsDark(image.pixel(x, y)) ? 1 : 0;
  return count;
}

// At 254 dpi one millimetre is ten pixels.
constexpr double kDpi = 254;
// The pixel that contains a point: (9.8, 15) gives (98, 150). The factor 10 holds only for images
// rendered at kDpi, so tests at other resolutions can't use it.
QPoint Px(double xMM, double yMM) { return {int(std::floor(xMM * 10)), int(std::floor(yMM * 10))}; }
// This QRect constructor takes both corners as inside the rectangle, so one pixel is taken off the
// far corner. PxRect(10, 10, 20, 10) covers columns 100 to 299 and rows 100 to 199, that is 200 x
// 100 pixels.
QRect PxRect(double x, double y, double w, double h) {
  return QRect(Px(x, y), Px(x + w, y + h) - QPoint(1, 1));
}

TEST(PageImage, HasThePageSizeAtTheResolution) {
  PreparedPage page;
  page.widthMM = 100;
  page.heightMM = 50;
  const QImage image = RenderPageImage(page, kDpi);
  EXPECT_EQ(image.size(), QSize(1000, 500));
  // 254 dots in 0.0254 m make 10000 to the metre. The image carries its resolution, so its
  // physical size can be worked out from it.
  EXPECT_EQ(image.dotsPerMeterX(), 10000);
  EXPECT_EQ(image.dotsPerMeterY(), 10000);
  EXPECT_TRUE(IsLight(image.pixel(500, 250)));
  // A4 at 150 dpi is 1240.16 x 1753.94 pixels. The width of 1241 shows that sizes are rounded up,
  // not to the nearest pixel, so the last sliver of the page still has a column.
  EXPECT_EQ(RenderPageImage(SampleReport().pages[0], 150).size(), QSize(1241, 1754));
}

TEST(PageImage, PaintsRectanglesLinesAndColoursWhereTheyBelong) {
  PreparedPage page;
  page.widthMM = 100;
  page.heightMM = 50;
  page.items.push_back(RectItem{{10, 10, 20, 10}, Qt::black, 0, Qt::black});
  page.items.push_back(RectItem{{40, 10, 20, 10}, QColor(255, 0, 0), 0, Qt::black});
  page.items.push_back(RectItem{{70, 10, 20, 10}, Qt::transparent, 0.5, Qt::black});  // border only
  page.items.push_back(LineItem{10, 30, 90, 30, 0.3, Qt::black});
  const QImage image = RenderPageImage(page, kDpi);

  EXPECT_EQ(DarkPixels(image, PxRect(10, 10, 20, 10)), 200 * 100);  // every pixel of the black box
  EXPECT_TRUE(IsLight(image.pixel(Px(9.8, 15))));                   // crisp edges: no grey fringe
  // Column 300 is the first one right of the box, which ends at 299. An antialiased edge that
  // missed the pixel grid would leave grey here.
  EXPECT_TRUE(IsLight(image.pixel(Px(30.05, 15))));
  const QRgb red = image.pixel(Px(50, 15));
  EXPECT_GE(qRed(red), 250);
  EXPECT_LE(qGreen(red), 5);
  // The border is 5 pixels wide, so column 700 is inked whether the border is centred on the edge
  // or lies inside it.
  EXPECT_TRUE(IsDark(image.pixel(Px(70, 15))));   // left border
  EXPECT_TRUE(IsLight(image.pixel(Px(80, 15))));  // unfilled inside
  EXPECT_TRUE(IsDark(image.pixel(Px(50, 30))));   // the line, 3 pixels thick
  // The line is centred on row 300 and covers 298.5 to 301.5. Rows 303 here and 297 below stay
  // clear of it whichever way the renderer snaps the line to whole pixels.
  EXPECT_TRUE(IsLight(image.pixel(Px(50, 30.3))));
  EXPECT_TRUE(IsLight(image.pixel(Px(50, 29.7))));
  EXPECT_TRUE(IsLight(image.pixel(Px(95, 30))));  // past the end of the line
  EXPECT_TRUE(IsLight(image.pixel(Px(50, 45))));  // background
}

TEST(PageImage, DrawsEachBarModuleCrisply) {
  const ModuleMatrix matrix = EncodeCode128(QStringLiteral("1234"));
  PreparedPage page;
  page.widthMM = 60;
  page.heightMM = 30;
  // Half a millimetre a module: five whole pixels each at 254 dpi.
  page.items.push_back(Barcode(matrix, {5, 5, matrix.columns * 0.5, 10}));
  const QImage image = RenderPageImage(page, kDpi);
  for (int column = 0; column < matrix.columns; ++column) {
    for (int offset = 0; offset < 5; ++offset) {  // every pixel of the module has its colour
      // The bars start at 5 mm, column 50, so module 3 covers columns 65 to 69. Row 100 lies
      // halfway down the bars, which fill rows 50 to 149.
      const QRgb pixel = image.pixel(50 + column * 5 + offset, 100);
      if (matrix.dark[size_t(column)])
        EXPECT_TRUE(IsDark(pixel)) << "module " << column;
      else
        EXPECT_TRUE(IsLight(pixel)) << "module " << column;
    }
  }
  EXPECT_TRUE(IsLight(image.pixel(100, 49)));   // above the bars
  EXPECT_TRUE(IsLight(image.pixel(100, 150)));  // below
}

TEST(PageImage, DrawsAQrCodeOnItsModuleGrid) {
  // The tests build the expected picture from the same matrix that is drawn, so they check the
  // drawing and not the encoding.
  const ModuleMatrix matrix = EncodeQrCode("https://www.nfce.fazenda.sp.gov.br/qrcode");
  PreparedPage page;
  page.widthMM = 50;
  page.heightMM = 50;
  page.items.push_back(
      Barcode(matrix, {5, 5, matrix.columns * 1.0, matrix.rows * 1.0}));  // 10 px a module
  const QImage image = RenderPageImage(page, kDpi);
  int wrong = 0;
  for (int row = 0; row < matrix.rows; ++row)
    for (int column = 0; column < matrix.columns; ++column) {
      // Samples the centre of each module: row 2, column 3 is read at (85, 75).
      const QRgb pixel = image.pixel(50 + column * 10 + 5, 50 + row * 10 + 5);
      // The comparison adds 1 for a module of the wrong colour. A mid-grey pixel is neither dark
      // nor light, so it counts as wrong for either kind.
      wrong +=
          matrix.dark[size_t(row * matrix.columns + column)] ? !IsDark(pixel) : !IsLight(pixel);
    }
  EXPECT_EQ(wrong, 0);
}

TEST(PageImage, PlacesTextOnItsBaselineInItsFont) {
  PreparedPage page;
  page.widthMM = 100;
  page.heightMM = 50;
  // Capital M has no part below the baseline and nearly fills its height, so ink below the
  // baseline or far above it means that the run is misplaced.
  page.items.push_back(Text(10, 20, QStringLiteral("MMMMMMMM"), Font("Liberation Sans", 20, true)));
  const QImage image = RenderPageImage(page, kDpi);
  // 20 pt capitals of Liberation Sans are about 5 mm tall above the baseline.
  EXPECT_GT(DarkPixels(image, PxRect(10, 15.5, 40, 4.5)), 3000);
  // Starts 0.3 mm, three pixels, below the baseline, so that a softened lower edge of the letters
  // is not counted.
  EXPECT_EQ(DarkPixels(image, PxRect(0, 20.3, 100, 29.7)), 0);  // nothing below the baseline
  EXPECT_EQ(DarkPixels(image, PxRect(0, 0, 100, 14.5)), 0);     // nor far above
  EXPECT_EQ(DarkPixels(image, PxRect(0, 0, 9.9, 50)), 0);       // nor left of x
}

// Layout measures text with design metrics (no hinting, no whole-pixel font sizes); the image
// must put the glyphs where those metrics say, at every resolution.
TEST(PageImage, AdvancesTextByTheDesignMetricsOfTheFont) {
  // Neighbouring H glyphs are separated by a blank gap and the crossbar joins the two stems, so
  // each letter shows up as one unbroken stretch of inked columns.
  const QString text(30, QLatin1Char('H'));
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPixelSize(1000);
  font.setHintingPreference(QFont::PreferNoHinting);
  // From thousandths of an em to millimetres at 7 pt: an advance of 720 would give 720 / 1000 * 7
  // * 25.4 / 72 = 1.778 mm.
  const double advanceMM =
      QFontMetricsF(font).horizontalAdvance(QLatin1Char('H')) / 1000 * 7 * 25.4 / 72;
  for (double dpi : {96.0, 150.0, 300.0}) {
    PreparedPage page;
    page.widthMM = 120;
    page.heightMM = 20;
    page.items.push_back(
        Text(10, 10, text, Font("Liberation Sans", 7)));  // 7 pt: 9.33 px at 96 dpi
    const QImage image = RenderPageImage(page, dpi);
    std::vector<int> glyphLeft;  // the first inked column of each glyph
    bool inInk = false;
    for (int x = 0; x < image.width(); ++x) {
      bool ink = false;
      // A column counts as inked as soon as one pixel in it is darker than mid-grey; the loop
      // stops at the first one found.
      for (int y = 0; y < image.height() && !ink; ++y) ink = qGray(image.pixel(x, y)) < 128;
      // Only the step from a blank column to an inked one starts a glyph; later columns of the
      // same letter are passed over.
      if (ink && !inInk) glyphLeft.push_back(x);
      inInk = ink;
    }
    // Letters that touch or break apart would change the count and make the spacing meaningless.
    // Stopping here also keeps front() and back() off an empty vector.
    ASSERT_EQ(glyphLeft.size(), 30u) << dpi;
    // Thirty left edges have 29 advances between them. Measuring from left edge to left edge of
    // the same letter cancels its side bearing, and the pixel rounding of the two end letters is
    // spread over 29 steps. Dividing by pixels per millimetre makes the resolutions comparable.
    const double measured = (glyphLeft.back() - glyphLeft.front()) / 29.0 / (dpi / 25.4);
    // The tolerance is 0.4 percent. Rounding the font to whole pixels would go far past it: 9 px
    // instead of 9.33 at 96 dpi makes the text about 3.6 percent too narrow.
    EXPECT_NEAR(measured, advanceMM, 0.004 * advanceMM) << dpi << " dpi";
  }
}

TEST(PageImage, TurnsRotatedTextCounterClockwiseAboutItsOrigin) {
  PreparedPage page;
  page.widthMM = 100;
  page.heightMM = 100;
  // A quarter turn: the text runs upwards from (50, 80); its glyphs lie left of x = 50.
  page.items.push_back(Text(50, 80, QStringLiteral("HHHHHHHHHH"), Font("Liberation Sans", 20), 90));
  const QImage image = RenderPageImage(page, kDpi);
  EXPECT_GT(DarkPixels(image, PxRect(45, 45, 5, 35)), 2000);    // up from the origin, left of it
  EXPECT_EQ(DarkPixels(image, PxRect(50.3, 0, 49.7, 100)), 0);  // nothing right of the baseline
  EXPECT_EQ(DarkPixels(image, PxRect(0, 80.3, 100, 19.7)), 0);  // nor below the start
  EXPECT_EQ(DarkPixels(image, PxRect(50, 76, 50, 4)), 0);       // not where unrotated text would be

  PreparedPage diagonal;  // a watermark at 45 degrees rises to the right
  diagonal.widthMM = 100;
  diagonal.heightMM = 100;
  diagonal.items.push_back(
      Text(20, 80, QStringLiteral("HHHHHHHHHHHHHHHH"), Font("Liberation Sans", 20), 45));
  const QImage watermark = RenderPageImage(diagonal, kDpi);
  // At 45 degrees the baseline from (20, 80) rises by as much as it moves right, so it passes
  // through (62.5, 37.5), the centre of this area.
  EXPECT_GT(DarkPixels(watermark, PxRect(55, 30, 15, 15)), 500);
  // Had the run stayed level, its capitals would cross this area at about 75 to 80 mm.
  EXPECT_EQ(DarkPixels(watermark, PxRect(55, 65, 40, 30)), 0);
}

TEST(PageImage, EnlargesModulePicturesWithoutBlurAndKeepsTheirAspect) {
  auto checker = std::make_shared<QImage>(2, 1, QImage::Format_RGB32);
  checker->setPixel(0, 0, qRgb(0, 0, 0));
  checker->setPixel(1, 0, qRgb(255, 255, 255));
  PreparedPage page;
  page.widthMM = 50;
  page.heightMM = 50;
  // Two pixels by one in a 40 mm square are scaled by 20 to 40 x 20 mm and centred, so the picture
  // covers y from 15 to 35 and its two halves meet at x = 25. Smooth scaling would spread a grey
  // ramp around that seam.
  page.items.push_back(ImageItem{{5, 5, 40, 40}, checker, true});  // fitted: 40 x 20 mm, centred
  const QImage image = RenderPageImage(page, kDpi);
  EXPECT_TRUE(IsLight(image.pixel(Px(10, 10))));  // above the fitted picture
  EXPECT_TRUE(IsDark(image.pixel(Px(6, 16))));
  EXPECT_TRUE(IsDark(image.pixel(Px(24.8, 25))));  // right up to the middle: no smoothing
  EXPECT_TRUE(IsLight(image.pixel(Px(25.2, 25))));
  EXPECT_TRUE(IsLight(image.pixel(Px(10, 40))));  // below it

  // The copy has its own item list but shares the checker image, so changing the flag leaves the
  // first page as it was.
  PreparedPage stretched = page;
  std::get<ImageItem>(stretched.items[0]).keepAspect = false;
  // Stretched over the full square, the black half covers x 5 to 25 and y 5 to 45. The point (10,
  // 10), white in the fitted version, is now dark.
  EXPECT_TRUE(IsDark(RenderPageImage(stretched, kDpi).pixel(Px(10, 10))));
}

TEST(PageImage, RejectsResolutionsOutOfRange) {
  const PreparedPage page;
  // NaN compares false with everything, so a check of the form "too small or too large" would let
  // it through; it needs a test that it fails.
  for (double dpi : {0.0, -72.0, 5000.0, std::nan("")})
    EXPECT_THROW(RenderPageImage(page, dpi), ReportError) << dpi;
}

TEST(PaintPage, RestoresThePainterAndHonoursItsOrigin) {
  PreparedPage page;
  page.widthMM = 20;
  page.heightMM = 20;
  page.items.push_back(RectItem{{0, 0, 5, 5}, Qt::black, 0, Qt::black});
  QImage image(400, 400, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  // Moves the page's origin to (100, 200), as a caller does when it draws a page inside a larger
  // picture.
  painter.translate(100, 200);
  painter.setPen(Qt::red);
  // The last argument is the scale in device units per millimetre: at 10, the 5 mm square becomes
  // 50 pixels and covers columns 100 to 149 and rows 200 to 249.
  PaintPage(page, painter, 10);
  // The pen and the transform must be back as the caller set them, so that it can go on drawing
  // with the same painter.
  EXPECT_EQ(painter.pen().color(), QColor(Qt::red));
  EXPECT_EQ(painter.transform().dx(), 100);
  painter.end();
  EXPECT_TRUE(IsDark(image.pixel(125, 225)));
  // The square would land here if PaintPage replaced the caller's transform instead of adding to
  // it.
  EXPECT_TRUE(IsLight(image.pixel(25, 25)));
  EXPECT_TRUE(IsLight(image.pixel(151, 225)));
}

// Items are painted in display-list order on every device: a white box hides the lines before
// it and not those after it (lines are collected into one stroke; the box must end a stroke).
struct PaintOrderCase {
  const char *name;
  // Chooses between rendering straight to an image and exporting to PDF, then rasterising that.
  // Both give 254 dpi, so the same sample points serve for both.
  bool throughPdf;
};

class PaintOrder : public testing::TestWithParam<PaintOrderCase> {};

TEST_P(PaintOrder, FollowsTheDisplayList) {
  PreparedPage page;
  page.widthMM = 60;
  page.heightMM = 40;
  page.items.push_back(LineItem{5, 10, 55, 10, 1, Qt::black});  // horizontal, under the box
  page.items.push_back(LineItem{5, 5, 55, 35, 1, Qt::black});   // diagonal, under the box
  // Covers x 20 to 40 over the full height. The samples at x = 10 therefore lie outside it and
  // those at x = 30 inside.
  page.items.push_back(RectItem{{20, 0, 20, 40}, Qt::white, 0, Qt::black});
  page.items.push_back(LineItem{5, 30, 55, 30, 1, Qt::black});  // over the box
  QImage image;
  if (!GetParam().throughPdf) {
    image = RenderPageImage(page, kDpi);
  } else {
    // Stands in this branch so that the image case still runs where pdftoppm is missing.
    REQUIRE_TOOL("pdftoppm");
    QTemporaryDir dir;
    PreparedReport report;
    report.pages.push_back(page);
    ExportPdf(report, dir.filePath(QStringLiteral("order.pdf")), {});
    // With -singlefile the page number is left out of the output name, so the root "order" becomes
    // order.png. The resolution must equal kDpi, or Px would point at the wrong places.
    const ToolResult raster =
        RunTool(QStringLiteral("pdftoppm"),
                {QStringLiteral("-r"), QStringLiteral("254"), QStringLiteral("-png"),
                 QStringLiteral("-singlefile"), dir.filePath(QStringLiteral("order.pdf")),
                 dir.filePath(QStringLiteral("order"))});
    ASSERT_EQ(raster.exitCode, 0);
    // The picture is read fully into memory here, so it outlives the temporary folder, which is
    // removed at the end of this branch.
    image = QImage(dir.filePath(QStringLiteral("order.png")));
  }
  // A PNG that is missing or can't be read gives a null image, which has no pixels to sample.
  ASSERT_FALSE(image.isNull());
  EXPECT_TRUE(IsDark(image.pixel(Px(10, 10))));   // the first line outside the box
  EXPECT_TRUE(IsLight(image.pixel(Px(30, 10))));  // hidden by the box
  EXPECT_TRUE(IsDark(image.pixel(Px(10, 8))));    // the diagonal outside the box (x 10: y 8)
  // The diagonal falls 30 mm over 50 mm, so at x = 30 it is at y = 5 + 25 * 0.6 = 20, under the
  // box.
  EXPECT_TRUE(IsLight(image.pixel(Px(30, 20))));  // hidden
  EXPECT_TRUE(IsDark(image.pixel(Px(30, 30))));   // the line after the box shows on it
}

INSTANTIATE_TEST_SUITE_P(Devices, PaintOrder,
                         testing::Values(PaintOrderCase{"Image", false},
                                         PaintOrderCase{"Pdf", true}),
                         [](const testing::TestParamInfo<PaintOrderCase> &p) {
                           return std::string(p.param.name);
                         });

// Printer

TEST(Printing, PaintsEveryPageWithItsPaperSizeOntoAPdfPrinter) {
  REQUIRE_TOOL("pdfinfo");
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("printed.pdf"));
  QPrinter printer(QPrinter::HighResolution);
  // PDF output to a file sends the printer path through QPrinter without needing an installed
  // printer.
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(path);
  PaintReport(SampleReport(), printer);
  const ToolResult info = RunTool(
      QStringLiteral("pdfinfo"),
      {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("3"), path});
  EXPECT_EQ(InfoField(info.output, QStringLiteral("Pages")), QStringLiteral("3"));
  // 200 mm is 566.93 pt, and page 3 should be 841.89 pt wide. One paper size for the whole job
  // would fail at least one of the two checks.
  EXPECT_NEAR(PageSizePts(info.output, 2).height(), Points(200), 1.0);
  EXPECT_NEAR(PageSizePts(info.output, 3).width(), Points(297), 1.0);
  const ToolResult text = RunTool(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
  // Words can be extracted only if the printer was given text; a page painted as a picture would
  // yield none.
  EXPECT_TRUE(text.output.contains(QStringLiteral("Razão Social")));
}

TEST(Printing, HonoursAPageRange) {
  REQUIRE_TOOL("pdfinfo");
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("range.pdf"));
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(path);
  // The from and to pages count only in this mode. QPrinter merely stores the range and does not
  // drop pages by itself, so PaintReport has to read it and leave out the others.
  printer.setPrintRange(QPrinter::PageRange);
  // Page numbers start at 1 and both ends are included, so pages 2 and 3 make two pages.
  printer.setFromTo(2, 3);
  PaintReport(SampleReport(), printer);
  const ToolResult info = RunTool(QStringLiteral("pdfinfo"), {path});
  EXPECT_EQ(InfoField(info.output, QStringLiteral("Pages")), QStringLiteral("2"));
  const ToolResult text = RunTool(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
  // "DANFE" occurs only on page 1, and "NFC-e" only on page 2, so the two checks tell which pages
  // were printed and not just how many.
  EXPECT_FALSE(text.output.contains(QStringLiteral("DANFE")));
  EXPECT_TRUE(text.output.contains(QStringLiteral("NFC-e")));
}

// The whole message is compared, because the user has to see which printer name was not found.
TEST(Printing, NamesAPrinterThatDoesNotExist) {
  PrintOptions options;
  options.printerName = QStringLiteral("Impressora Inexistente");
  try {
    PrintReport(SampleReport(), options);
    FAIL() << "no error";
  } catch (const ReportError &error) {
    EXPECT_EQ(std::string(error.what()),
              "A impressora \"Impressora Inexistente\" não existe ou não está instalada.");
  }
}

TEST(Printing, SaysSoWhenNoPrinterIsInstalled) {
  // The case can arise only without a default printer. Where there is one, the call below could
  // send it a real job.
  if (!QPrinterInfo::defaultPrinter().isNull()) GTEST_SKIP() << "this machine has a printer";
  try {
    PrintReport(SampleReport(), {});
    FAIL() << "no error";
  } catch (const ReportError &error) {
    EXPECT_EQ(std::string(error.what()), "Nenhuma impressora está instalada.");
  }
}

TEST(Printing, RefusesAnEmptyReport) {
  EXPECT_THROW(PrintReport(PreparedReport{}, {}), ReportError);
}

}  // namespace
}  // namespace lumidoc::report
