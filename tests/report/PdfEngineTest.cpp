// Our PDF writer checked from outside: the file's structure, text extraction, glyph positions,
// subset fonts rasterised by poppler against our own page images, images, and refusal of what
// it cannot write.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QProcess>
#include <QRawFont>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>
#include <functional>

#include "PdfEngine.h"
#include "PdfFont.h"
#include "Render.h"
#include "ReportError.h"

namespace lumidoc::report {
namespace {

struct Tool {
  int exitCode = -1;
  QString out, err;
};

Tool Invoke(const QString &program, const QStringList &arguments) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(30000)) return {};
  return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
          QString::fromUtf8(process.readAllStandardError())};
}

#define NEED(tool)                                                    \
  if (QStandardPaths::findExecutable(QStringLiteral(tool)).isEmpty()) \
  GTEST_SKIP() << tool << " is not installed (poppler-utils)"

TextRun Text(double x, double baseline, const QString &text, const char *family = "Liberation Sans",
             double size = 10, bool bold = false, bool italic = false, double rotation = 0) {
  TextRun run;
  run.x = x;
  run.baseline = baseline;
  run.text = text;
  run.font.family = QString::fromLatin1(family);
  run.font.sizePt = size;
  run.font.bold = bold;
  run.font.italic = italic;
  run.rotationDeg = rotation;
  return run;
}

class PdfFile : public testing::Test {
 protected:
  QTemporaryDir dir;
  QString Export(const PreparedReport &report, const QString &name = QStringLiteral("t.pdf")) {
    const QString path = dir.filePath(name);
    ExportPdf(report, path, {});
    return path;
  }
  QString Export(const PreparedPage &page) {
    PreparedReport report;
    report.pages.push_back(page);
    return Export(report);
  }
  // The first page at 254 dpi (ten pixels a millimetre), as poppler rasterises it.
  QImage Raster(const QString &pdf) {
    const QString base = dir.filePath(QStringLiteral("raster"));
    const Tool tool = Invoke(QStringLiteral("pdftoppm"),
                             {QStringLiteral("-r"), QStringLiteral("254"), QStringLiteral("-png"),
                              QStringLiteral("-singlefile"), pdf, base});
    EXPECT_EQ(tool.exitCode, 0) << tool.err.toStdString();
    EXPECT_TRUE(tool.err.isEmpty()) << tool.err.toStdString();
    return QImage(base + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
  }
};

bool Dark(QRgb p) { return qGray(p) <= 100; }

int DarkIn(const QImage &image, const QRect &area) {
  int count = 0;
  const QRect r = area.intersected(image.rect());
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) count += Dark(image.pixel(x, y)) ? 1 : 0;
  return count;
}

// Pixels dark in one image with no dark pixel near them in the other: rasterisers place edges
// differently by up to a pixel, a missing or misplaced glyph is far more than that.
int Disagreements(const QImage &a, const QImage &b, const QRect &area) {
  auto lightAround = [](const QImage &image, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const QPoint p(x + dx, y + dy);
        if (image.rect().contains(p) && qGray(image.pixel(p)) < 200) return false;
      }
    return true;
  };
  int count = 0;
  const QRect r = area.intersected(a.rect()).intersected(b.rect());
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) {
      if (Dark(a.pixel(x, y)) && lightAround(b, x, y)) ++count;
      if (Dark(b.pixel(x, y)) && lightAround(a, x, y)) ++count;
    }
  return count;
}

// Sizes no page can have still give a file every reader opens: at least a millimetre, at most
// a hundred metres.
TEST_F(PdfFile, KeepsPageSizesWithinBounds) {
  NEED("pdfinfo");
  struct Case {
    double mm, points;
  };
  const Case cases[] = {{0, 72 / 25.4},
                        {-5, 72 / 25.4},
                        {std::nan(""), 72 / 25.4},
                        {HUGE_VAL, 1e5 / 25.4 * 72},
                        {80, 80 / 25.4 * 72}};
  PreparedReport report;
  for (const Case &c : cases) {
    PreparedPage page;
    page.widthMM = c.mm;
    page.heightMM = 100;
    page.items.push_back(Text(0.5, 0.5, QStringLiteral("x")));
    report.pages.push_back(page);
  }
  const Tool info = Invoke(QStringLiteral("pdfinfo"),
                           {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                            QStringLiteral("5"), Export(report)});
  ASSERT_EQ(info.exitCode, 0) << info.err.toStdString();
  for (int i = 0; i < 5; ++i) {
    const auto match =
        QRegularExpression(QStringLiteral("Page\\s+%1 size:\\s*([\\d.]+) x").arg(i + 1))
            .match(info.out);
    ASSERT_TRUE(match.hasMatch()) << info.out.toStdString();
    EXPECT_NEAR(match.captured(1).toDouble(), cases[i].points, 0.01 + cases[i].points * 1e-5)
        << cases[i].mm;  // pdfinfo prints six digits
  }
}

// Numbers of a content stream: shortest form, rounded half away from zero, never "-0".
TEST(PdfNumber, IsWrittenInItsShortestForm) {
  struct Case {
    double value;
    int decimals;
    const char *text;
  };
  for (const Case &c :
       {Case{12.5, 2, "12.5"}, Case{-3, 2, "-3"}, Case{0, 2, "0"}, Case{-0.001, 2, "0"},
        Case{0.125, 2, "0.13"}, Case{-0.125, 2, "-0.13"}, Case{841.88976, 4, "841.8898"},
        Case{0.1, 5, "0.1"}, Case{1.999999, 3, "2"}, Case{-1e15, 2, "-1000000000000000"},
        Case{std::nan(""), 2, "0"}, Case{0.00005, 5, "0.00005"}}) {
    std::string out;
    pdf::AppendNumber(out, c.value, c.decimals);
    EXPECT_EQ(out, c.text) << c.value;
  }
}

// The file's own structure: every cross-reference entry points at its object, and the trailer
// at the cross-reference table.
// Eight pages: the content of the later ones is packed on other threads and lands in the file
// out of order, which the table must follow.
TEST_F(PdfFile, HasACrossReferenceTableThatPointsAtEveryObject) {
  PreparedReport report;
  for (int i = 0; i < 8; ++i) {
    PreparedPage page;
    page.items.push_back(Text(10, 20, QStringLiteral("Página %1").arg(i + 1)));
    page.items.push_back(LineItem{10, 30, 100, 30, 0.3, Qt::black});
    report.pages.push_back(page);
  }
  QFile file(Export(report));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray pdf = file.readAll();
  ASSERT_TRUE(pdf.startsWith("%PDF-1.4\n"));
  ASSERT_TRUE(pdf.endsWith("%%EOF\n"));
  const qsizetype startxref = pdf.lastIndexOf("startxref\n");
  ASSERT_GT(startxref, 0);
  const qsizetype xref = pdf.mid(startxref + 10).split('\n').front().toLongLong();
  ASSERT_TRUE(pdf.mid(xref).startsWith("xref\n0 "));
  const QList<QByteArray> lines = pdf.mid(xref).split('\n');
  const int count = lines[1].split(' ')[1].toInt();
  ASSERT_GT(count, 10);
  EXPECT_EQ(lines[2], QByteArray("0000000000 65535 f\r"));
  for (int object = 1; object < count; ++object) {
    const QByteArray entry = lines[2 + object];
    ASSERT_EQ(entry.size(), 19) << object;  // 20 bytes with the \n
    const qsizetype at = entry.left(10).toLongLong();
    EXPECT_TRUE(pdf.mid(at).startsWith(QByteArray::number(object) + " 0 obj\n")) << object;
  }
  EXPECT_TRUE(pdf.contains("/Size " + QByteArray::number(count) + " /Root"));
  if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) return;
  for (int i = 1; i <= 8; ++i) {
    const QString n = QString::number(i);
    const Tool text = Invoke(
        QStringLiteral("pdftotext"),
        {QStringLiteral("-f"), n, QStringLiteral("-l"), n, file.fileName(), QStringLiteral("-")});
    EXPECT_EQ(text.out.trimmed(), QStringLiteral("Página ") + n) << text.err.toStdString();
  }
}

TEST_F(PdfFile, OpensWithoutComplaintsInPoppler) {
  NEED("pdfinfo");
  PreparedPage page;
  page.items.push_back(Text(10, 20, QStringLiteral("Açúcar"), "Liberation Serif", 12, true));
  page.items.push_back(RectItem{{10, 30, 40, 10}, QColor(200, 0, 0, 128), 0.5, Qt::blue});
  const QString path = Export(page);
  const Tool info = Invoke(QStringLiteral("pdfinfo"), {path});
  EXPECT_EQ(info.exitCode, 0);
  EXPECT_TRUE(info.err.isEmpty()) << info.err.toStdString();
  const Tool fonts = Invoke(QStringLiteral("pdffonts"), {path});
  EXPECT_TRUE(fonts.err.isEmpty()) << fonts.err.toStdString();
  EXPECT_TRUE(fonts.out.contains(QStringLiteral("CID TrueType"))) << fonts.out.toStdString();
  // Six glyphs of a font of 370 kB: only a true subset keeps the file this small.
  EXPECT_LT(QFileInfo(path).size(), 30000);
  EXPECT_TRUE(fonts.out.contains(QRegularExpression(QStringLiteral("yes\\s+yes\\s+yes"))))
      << "embedded, subset, with a ToUnicode map\n"
      << fonts.out.toStdString();
}

// The ToUnicode map gives back exactly the text drawn, whatever the characters.
TEST_F(PdfFile, GivesBackTheExactText) {
  NEED("pdftotext");
  const QStringList lines = {
      QStringLiteral("Razão Social: Açúcar & Café Ltda."),
      QStringLiteral("ÁÉÍÓÚ ÂÊÔ ÃÕ À Ç Ü áéíóú âêô ãõ à ç ü"),
      QStringLiteral("Nº 123 · 1ª via · § 2º · R$ 1.234,56 · 50% · “aspas” – travessão —"),
      QStringLiteral("(parênteses) [colchetes] {chaves} <menor> \\barra/"),
  };
  PreparedPage page;
  for (int i = 0; i < lines.size(); ++i)
    page.items.push_back(
        Text(10, 20 + 10 * i, lines[i], i % 2 ? "Liberation Serif" : "Liberation Sans"));
  const Tool text = Invoke(QStringLiteral("pdftotext"),
                           {QStringLiteral("-raw"), Export(page), QStringLiteral("-")});
  ASSERT_EQ(text.exitCode, 0);
  const QStringList got = text.out.split(QLatin1Char('\n'));
  for (const QString &line : lines)
    EXPECT_TRUE(got.contains(line)) << line.toStdString() << "\n" << text.out.toStdString();
}

// Kerned pairs: a word ends where layout measures it, kerning included.
TEST_F(PdfFile, PlacesKernedWordsWhereLayoutMeasuresThem) {
  NEED("pdftotext");
  const QStringList words = {QStringLiteral("AVATAR"), QStringLiteral("Tomate"),
                             QStringLiteral("WAVE"), QStringLiteral("LTDA"),
                             QStringLiteral("Yoyô")};
  for (const char *family : {"Liberation Sans", "Liberation Serif"}) {
    PreparedPage page;
    for (int i = 0; i < words.size(); ++i)
      page.items.push_back(Text(20, 20 + 10 * i, words[i], family, 9, true));
    const Tool boxes = Invoke(QStringLiteral("pdftotext"),
                              {QStringLiteral("-bbox"), Export(page), QStringLiteral("-")});
    QFont font(QString::fromLatin1(family));
    font.setPixelSize(1000);
    font.setBold(true);
    font.setKerning(true);
    font.setHintingPreference(QFont::PreferNoHinting);
    const QFontMetricsF metrics(font);
    for (const QString &word : words) {
      const auto match =
          QRegularExpression(
              QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="[\d.]+" xMax="([\d.]+)"[^>]*>%1<)re")
                  .arg(word))
              .match(boxes.out);
      ASSERT_TRUE(match.hasMatch()) << word.toStdString() << boxes.out.toStdString();
      const double kerned = metrics.horizontalAdvance(word) / 1000 * 9;
      EXPECT_NEAR(match.captured(1).toDouble(), 20 / 25.4 * 72, 0.05) << word.toStdString();
      EXPECT_NEAR(match.captured(2).toDouble() - match.captured(1).toDouble(), kerned, 0.05)
          << family << ' ' << word.toStdString();
    }
  }
}

// The subset fonts draw the same shapes as the fonts themselves: poppler's raster of the PDF
// against our own page image, area by area. Accented capitals are composite glyphs in these
// fonts; their accents exist only if the components were kept.
TEST_F(PdfFile, SubsetFontsDrawWhatTheFontsDraw) {
  NEED("pdftoppm");
  struct Sample {
    TextRun run;
    QRect area;  // pixels at 254 dpi
  };
  const std::vector<Sample> samples = {
      {Text(10, 20, QStringLiteral("ÁÉÍÓÚ ÂÊÔ ÃÕ Ç"), "Liberation Sans", 20), {90, 100, 1100, 120}},
      {Text(10, 40, QStringLiteral("Descrição do Produto"), "Liberation Serif", 14, true),
       {90, 330, 1100, 90}},
      {Text(10, 55, QStringLiteral("Chave 3524 0112"), "Liberation Mono", 12, false, true),
       {90, 490, 1100, 80}},
      {Text(10, 75, QStringLiteral("àèìòù âêîôû äëïöü"), "Liberation Sans", 16, true),
       {90, 620, 1100, 150}},
      {Text(180, 150, QStringLiteral("Girado"), "Liberation Sans", 14, false, false, 90),
       {1680, 900, 140, 620}},
  };
  PreparedPage page;
  page.widthMM = 200;
  page.heightMM = 160;
  for (const Sample &s : samples) page.items.push_back(s.run);
  const QImage pdf = Raster(Export(page));
  const QImage own = RenderPageImage(page, 254);
  ASSERT_FALSE(pdf.isNull());
  ASSERT_EQ(pdf.size(), own.size());
  for (const Sample &s : samples) {
    const int dark = DarkIn(own, s.area);
    ASSERT_GT(dark, 200) << s.run.text.toStdString();
    EXPECT_NEAR(DarkIn(pdf, s.area), dark, dark * 0.08) << s.run.text.toStdString();
    EXPECT_LT(Disagreements(pdf, own, s.area), dark * 0.02) << s.run.text.toStdString();
  }
  // The accents alone: the band above the capitals of the first sample.
  const QRect accents(90, 128, 1100, 18);  // the capitals start at 149
  const int ownAccents = DarkIn(own, accents);
  ASSERT_GT(ownAccents, 100);
  EXPECT_NEAR(DarkIn(pdf, accents), ownAccents, ownAccents * 0.15);
}

// Documents written one after another share font programs of the same glyph set; one with other
// glyphs of the same face gets its own program, which draws them all.
TEST_F(PdfFile, EachDocumentDrawsItsOwnGlyphsWhateverWasWrittenBefore) {
  NEED("pdftoppm");
  const QRect area(90, 100, 1100, 120);
  int written = 0;
  for (const char *texto : {"ABCDE abcde", "ABCDE abcde", "VWXYZ vwxyz 12345"}) {
    PreparedPage page;
    page.widthMM = 200;
    page.heightMM = 40;
    page.items.push_back(Text(10, 20, QString::fromUtf8(texto), "Liberation Sans", 20));
    PreparedReport report;
    report.pages.push_back(page);
    const QImage own = RenderPageImage(page, 254);
    const QImage pdf = Raster(Export(report, QStringLiteral("%1.pdf").arg(written++)));
    const int dark = DarkIn(own, area);
    ASSERT_GT(dark, 200) << texto;
    EXPECT_LT(Disagreements(pdf, own, area), dark * 0.02) << texto;
  }
}

// A family without bold or italic faces: Qt's engine shears its upright glyphs for italic (and
// draws bold as regular); the PDF shows the same shapes.
TEST_F(PdfFile, DrawsStylesTheFamilyLacksAsQtDoes) {
  NEED("pdftoppm");
  const char *family = "DejaVu Math TeX Gyre";  // one regular face only
  const QRawFont regular = QRawFont::fromFont(QFont(QString::fromLatin1(family)));
  if (regular.familyName() != QString::fromLatin1(family)) GTEST_SKIP() << family << " is missing";
  PreparedPage page;
  page.widthMM = 120;
  page.heightMM = 60;
  page.items.push_back(Text(10, 15, QStringLiteral("Nota Fiscal"), family, 18));
  page.items.push_back(Text(10, 35, QStringLiteral("Nota Fiscal"), family, 18, true));
  page.items.push_back(Text(10, 55, QStringLiteral("Nota Fiscal"), family, 18, true, true));
  const QImage pdf = Raster(Export(page));
  const QImage own = RenderPageImage(page, 254);
  const QRect lines[] = {{80, 60, 1000, 130}, {80, 260, 1000, 130}, {80, 460, 1000, 130}};
  const int plain = DarkIn(own, lines[0]);
  ASSERT_GT(plain, 1000);
  // The sheared line is not the upright one moved: compare their shapes.
  const QImage upright = own.copy(lines[0]), sheared = own.copy(lines[2]);
  ASSERT_GT(Disagreements(upright, sheared, upright.rect()), plain / 10);
  for (const QRect &area : lines) {
    const int dark = DarkIn(own, area);
    EXPECT_NEAR(DarkIn(pdf, area), dark, dark * 0.08) << area.y();
    EXPECT_LT(Disagreements(pdf, own, area), dark * 0.03) << area.y();
  }
}

// A character the template's font lacks comes from the font Qt falls back to, in both outputs.
TEST_F(PdfFile, DrawsCharactersTheFontLacksInTheFallbackFont) {
  NEED("pdffonts");
  const QString check = QString(QChar(0x2713));  // a check mark
  QRawFont sans = QRawFont::fromFont(QFont(QStringLiteral("Liberation Sans")));
  if (sans.supportsCharacter(check[0])) GTEST_SKIP() << "the font has the character";
  PreparedPage page;
  page.items.push_back(
      Text(10, 20, QStringLiteral("ok ") + check + QStringLiteral(" fim"), "Liberation Sans", 20));
  const QString path = Export(page);
  const Tool fonts = Invoke(QStringLiteral("pdffonts"), {path});
  const int faces = int(fonts.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size()) - 2;
  EXPECT_EQ(faces, 2) << fonts.out.toStdString();
  const Tool text = Invoke(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
  EXPECT_TRUE(text.out.contains(QStringLiteral("ok ") + check + QStringLiteral(" fim")))
      << text.out.toStdString();
  const QImage pdf = Raster(path);
  const QImage own = RenderPageImage(page, 254);
  const QRect all = own.rect();
  EXPECT_LT(Disagreements(pdf, own, all), DarkIn(own, all) * 0.02);
}

int ImageObjects(const QString &pdf, QStringList *types = nullptr) {
  const Tool list = Invoke(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
  QSet<QString> objects;
  for (const QString &line : list.out.split(QLatin1Char('\n')).mid(2)) {
    const QStringList columns = line.simplified().split(QLatin1Char(' '));
    if (columns.size() < 12) continue;
    objects.insert(columns[10]);
    if (types) types->append(columns[2] + QLatin1Char(' ') + columns[5]);
  }
  return int(objects.size());
}

// Equal pictures are stored once even when they are separate images; different ones are not
// merged; transparency becomes a soft mask.
TEST_F(PdfFile, StoresEachDistinctPictureOnce) {
  NEED("pdfimages");
  auto picture = [](QColor colour, bool transparentCorner) {
    auto image = std::make_shared<QImage>(16, 8, QImage::Format_ARGB32);
    image->fill(colour);
    if (transparentCorner) image->setPixel(0, 0, qRgba(0, 0, 0, 0));
    return image;
  };
  PreparedPage page;
  page.items.push_back(ImageItem{{10, 10, 16, 8}, picture(Qt::red, false), true});
  page.items.push_back(ImageItem{{10, 30, 16, 8}, picture(Qt::red, false), true});  // equal
  page.items.push_back(ImageItem{{10, 50, 16, 8}, picture(Qt::blue, false), true});
  page.items.push_back(ImageItem{{10, 70, 16, 8}, picture(QColor(128, 128, 128), true), true});
  QStringList types;
  const QString path = Export(page);
  EXPECT_EQ(ImageObjects(path, &types),
            3)  // red, blue, gray (pdfimages lists a mask under its image)
      << Invoke(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path})
             .out.toStdString();  // red, blue, gray and its mask
  EXPECT_TRUE(types.contains(QStringLiteral("smask gray"))) << types.join(',').toStdString();
  EXPECT_TRUE(types.contains(QStringLiteral("image rgb"))) << types.join(',').toStdString();
  EXPECT_TRUE(types.contains(QStringLiteral("image gray"))) << types.join(',').toStdString();
}

// Whatever the engine cannot write stops the export with a message, instead of a page that
// silently differs.
struct Refusal {
  const char *name;
  std::function<void(QPainter &)> paint;
  const char *message;
};

class Refuses : public testing::TestWithParam<Refusal> {};

TEST_P(Refuses, WhatItCannotWrite) {
  PdfDevice device({});
  QPainter painter(&device);
  GetParam().paint(painter);
  painter.end();
  EXPECT_TRUE(device.error().contains(QString::fromUtf8(GetParam().message)))
      << device.error().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Refuses,
    testing::Values(Refusal{"Gradient",
                            [](QPainter &p) {
                              QLinearGradient gradient(0, 0, 100, 0);
                              gradient.setColorAt(0, Qt::red);
                              gradient.setColorAt(1, Qt::blue);
                              p.fillRect(QRectF(0, 0, 100, 100), QBrush(gradient));
                            },
                            "gradiente"},
                    Refusal{"Clip",
                            [](QPainter &p) {
                              p.setClipRect(QRectF(0, 0, 50, 50));
                              p.fillRect(QRectF(0, 0, 100, 100), Qt::black);
                            },
                            "recorte"},
                    Refusal{"CompositionMode",
                            [](QPainter &p) {
                              p.setCompositionMode(QPainter::CompositionMode_Multiply);
                              p.fillRect(QRectF(0, 0, 100, 100), Qt::black);
                            },
                            "composição"},
                    Refusal{"LetterSpacing",
                            [](QPainter &p) {
                              QFont font(QStringLiteral("Liberation Sans"));
                              font.setLetterSpacing(QFont::AbsoluteSpacing, 3);
                              p.setFont(font);
                              p.drawText(QPointF(10, 100), QStringLiteral("espaçado"));
                            },
                            "espaçamento"},
                    Refusal{"RightToLeftInARun",
                            [](QPainter &p) {
                              PreparedPage page;
                              page.items.push_back(
                                  Text(10, 20, QStringLiteral("nome \u05E9\u05DC\u05D5\u05DD")));
                              PaintPage(page, p, PdfDevice::kResolution / 25.4);
                            },
                            "direita para a esquerda"}),
    [](const testing::TestParamInfo<Refusal> &p) { return std::string(p.param.name); });

// Semi-transparent fills keep their alpha.
TEST_F(PdfFile, KeepsTheAlphaOfFills) {
  NEED("pdftoppm");
  PreparedPage page;
  page.widthMM = 60;
  page.heightMM = 40;
  page.items.push_back(RectItem{{5, 5, 20, 20}, QColor(0, 0, 0, 128), 0, Qt::black});
  page.items.push_back(RectItem{{30, 5, 20, 20}, QColor(200, 0, 0), 0, Qt::black});
  const QImage pdf = Raster(Export(page));
  const QImage own = RenderPageImage(page, 254);
  for (const QPoint &p : {QPoint(150, 150), QPoint(400, 150), QPoint(550, 350)})
    EXPECT_NEAR(qGray(pdf.pixel(p)), qGray(own.pixel(p)), 8) << p.x() << ',' << p.y();
}

// Geometry drawn under a rotated and scaled painter lands where the raster engine puts it:
// the engine writes such a transform as a matrix of its own.
TEST_F(PdfFile, FollowsThePainterTransform) {
  NEED("pdftoppm");
  auto paint = [](QPainter &painter, double unitsPerMM) {
    painter.scale(unitsPerMM, unitsPerMM);
    painter.translate(30, 20);
    painter.rotate(30);
    painter.setPen(QPen(Qt::black, 1.5));
    painter.setBrush(Qt::black);
    painter.drawRect(QRectF(0, 0, 20, 5));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(-10, 5), 6, 4);
    painter.drawLine(QPointF(0, 10), QPointF(25, 10));
  };
  PdfDevice device({});
  device.setPageSizeMM(60, 50);
  QPainter painter(&device);
  paint(painter, PdfDevice::kResolution / 25.4);
  painter.end();
  ASSERT_TRUE(device.error().isEmpty()) << device.error().toStdString();
  const QString path = dir.filePath(QStringLiteral("transform.pdf"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(device.document());
  file.close();
  const QImage pdf = Raster(path).copy(0, 0, 600, 500);  // poppler rounds the size up
  QImage own(600, 500, QImage::Format_RGB32);
  own.fill(Qt::white);
  QPainter raster(&own);
  raster.setRenderHint(QPainter::Antialiasing);
  paint(raster, 10);
  raster.end();
  ASSERT_EQ(pdf.size(), own.size());
  const int dark = DarkIn(own, own.rect());
  ASSERT_GT(dark, 1000);
  EXPECT_NEAR(DarkIn(pdf, pdf.rect()), dark, dark * 0.05);
  EXPECT_LT(Disagreements(pdf, own, own.rect()), dark * 0.02);
}

// The subset keeps the outlines of the glyphs used (simple, and composite with their
// components) and drops the others and the hinting; glyph IDs stay as they were.
TEST(SubsetFont, KeepsTheOutlinesOfTheGlyphsUsed) {
  struct Case {
    const char *family;
    bool bold;
  };
  for (const Case c : {Case{"Liberation Sans", false}, Case{"Liberation Serif", true}}) {
    QFont font(QString::fromLatin1(c.family));
    font.setBold(c.bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    const QRawFont original = QRawFont::fromFont(font);
    if (original.familyName() != QString::fromLatin1(c.family)) GTEST_SKIP() << c.family;
    const QList<quint32> used = original.glyphIndexesForString(QStringLiteral("Ação ÁÉü ÇÑ 12,5"));
    const QList<quint32> unused = original.glyphIndexesForString(QStringLiteral("XYZ"));
    std::vector<bool> marks(65536, false);
    for (quint32 g : used) marks[g] = true;
    const QByteArray program = pdf::SubsetTrueType(original, marks);
    ASSERT_FALSE(program.isEmpty()) << c.family;
    const QRawFont subset(program, original.pixelSize(), QFont::PreferNoHinting);
    ASSERT_TRUE(subset.isValid()) << c.family;
    EXPECT_TRUE(subset.fontTable("fpgm").isEmpty()) << c.family;
    EXPECT_TRUE(subset.fontTable("name").isEmpty()) << c.family;
    EXPECT_LT(program.size(), original.fontTable("glyf").size() / 4) << c.family;
    for (quint32 g : used)
      EXPECT_EQ(subset.pathForGlyph(g), original.pathForGlyph(g)) << c.family << " glyph " << g;
    for (quint32 g : unused)
      EXPECT_TRUE(subset.pathForGlyph(g).isEmpty()) << c.family << " glyph " << g;
  }
}

}  // namespace
}  // namespace lumidoc::report
