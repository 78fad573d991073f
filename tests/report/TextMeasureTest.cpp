// The fast measuring and line breaking must give the lines QTextLayout gives: same texts, same
// widths to the last bit. The reference below is the plain QTextLayout breaking that layout
// used before, with the same font set-up (ten times the size at 72 dpi, no hinting, kerning,
// design metrics).
#include <gtest/gtest.h>

#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QRawFont>
#include <QTextLayout>
#include <vector>

#include "FontTableSeed.h"
#include "FontTables.h"
#include "Layout.h"
#include "TextMeasure.h"

using namespace lumidoc::report;

namespace {

constexpr double kScale = 10;
constexpr double kMMPerPixel = 25.4 / 72.0 / kScale;

QImage &Device() {
  static QImage image = [] {
    QImage i(1, 1, QImage::Format_RGB32);
    i.setDotsPerMeterX(2835);
    i.setDotsPerMeterY(2835);
    return i;
  }();
  return image;
}

QFont FontOf(const FontSpec &spec) {
  QFont font(spec.family);
  font.setPointSizeF(spec.sizePt * kScale);
  font.setBold(spec.bold);
  font.setItalic(spec.italic);
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setKerning(true);
  return font;
}

std::vector<QString> Paragraphs(const QString &text) {
  std::vector<QString> out(1);
  for (int i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == u'\r' || c == u'\n') {
      out.emplace_back();
      if (i + 1 < text.size() && (text[i + 1] == u'\r' || text[i + 1] == u'\n') && text[i + 1] != c)
        ++i;
    } else {
      out.back() += c == u'\t' ? QChar(u' ') : c;
    }
  }
  return out;
}

int Trimmed(const QString &text, int start, int length) {
  while (length > 0 && text[start + length - 1].isSpace()) --length;
  return length;
}

struct RefLine {
  QString text;
  double widthMM;
};

// Every line through QTextLayout, as layout did before it had its own breaking.
std::vector<RefLine> ReferenceBreak(const QString &text, const FontSpec &spec, double widthMM) {
  const QFont font = FontOf(spec);
  const QFontMetricsF metrics(font, &Device());
  const double widthPx = std::max(0.0, widthMM) / kMMPerPixel;
  std::vector<RefLine> out;
  for (const QString &paragraph : Paragraphs(text)) {
    if (paragraph.isEmpty()) {
      out.push_back({});
      continue;
    }
    const int trimmed = Trimmed(paragraph, 0, static_cast<int>(paragraph.size()));
    const double natural = metrics.horizontalAdvance(paragraph.left(trimmed));
    if (natural <= widthPx) {
      out.push_back({paragraph.left(trimmed), natural * kMMPerPixel});
      continue;
    }
    QTextLayout layout(paragraph, font, &Device());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setUseDesignMetrics(true);
    layout.setTextOption(option);
    layout.beginLayout();
    for (;;) {
      QTextLine line = layout.createLine();
      if (!line.isValid()) break;
      line.setLineWidth(widthPx);
      const int start = line.textStart();
      const int length = Trimmed(paragraph, start, line.textLength());
      out.push_back({paragraph.mid(start, length),
                     (line.cursorToX(start + length) - line.cursorToX(start)) * kMMPerPixel});
    }
    layout.endLayout();
  }
  return out;
}

const FontSpec kFonts[] = {
    {QStringLiteral("Liberation Sans"), 6.5, false, false},
    {QStringLiteral("Liberation Sans"), 8, true, false},
    {QStringLiteral("Liberation Sans"), 7, false, true},
    {QStringLiteral("Liberation Serif"), 9, false, true},
    {QStringLiteral("DejaVu Sans"), 8, false, false},
    // Sizes far apart of faces above: kerning and substitutions learnt once per face hold at
    // every size, down to where kerning rounds away.
    {QStringLiteral("Liberation Sans"), 1.25, false, false},
    {QStringLiteral("Liberation Sans"), 30, true, false},
    // Quarter points (shrinking to fit tries them): pixel sizes that Qt rounds.
    {QStringLiteral("Liberation Serif"), 7.25, false, true},
    {QStringLiteral("Liberation Serif"), 9.75, true, false},
};

const char *const kTexts[] = {
    "",
    " ",
    ("Parafuso sextavado de aço inoxidável com porca e arruela lisa, embalagem com cem unidades, "
     "lote de fabricação conferido, validade indeterminada"),
    "Pneumoultramicroscopicossilicovulcanoconiótico e mais",
    "35261214200166000187550010000000071123456780",
    "11111111111111111111 começa com algarismos",
    "Lote 1111111111111111111111 e 11,11 ou 1.111 (11) T.1 “11” 'A' \"V\" A1.1T.T",
    "a    b     c      d        e",
    "   começa com espaços e termina com eles    ",
    "auto-peças meio-fio anti-inflamatório 10-20 -5 x--y a - b — c – d",
    "AÇÃO ÉÉÉ ÕES àèìòù ñ ü Ç ã õ ê â ô í ú",
    "AVATAR Tâ Yo WAVE LT TY To Vo Ay fi ff ffi fl AV AT",
    "R$ 1.234,56 (unid.) [cx/12] 50% \"q\" 'x' a/b/c http://x.y/z?a=1&b=2 #12 * + = < >",
    "Zł € “aspas” — travessão • ‰ Œuvre ŠŽ ő Ł ĳ ẞ №",
    "αβγ δεζ ηθι κλμ νξο",           // Greek: another script item
    "中文字 日本語 한국어",          // not in these fonts: fallback fonts
    "مرحبا بالعالم abc",             // right to left
    "e\u0301 cafe\u0301 na\u0303o",  // combining marks
    "soft\u00adhyphen non\u00a0breaking zero\u200bwidth",
    "emoji \U0001F600 fora do plano básico",
    "primeira linha\nsegunda linha\r\nterceira\r\rquinta\n\rsexta\n",
    "\n\n",
    "colunas\tcom\ttabulação",
};

// Widths around every position where a line could end: the width of each prefix of the text,
// a hair below and above it, and a plain sweep.
std::vector<double> WidthsFor(const QString &text, const FontSpec &spec) {
  std::vector<double> widths;
  for (double w = 0; w < 90; w += 1.37) widths.push_back(w);
  const QFontMetricsF metrics(FontOf(spec), &Device());
  for (int i = 1; i <= text.size() && i < 400; i += (i < 60 ? 1 : 7)) {
    const double px = metrics.horizontalAdvance(text.left(i));
    // Within a pixel or two past the edge the ink of the last glyph decides.
    for (double d : {-1.0 / 64, -1e-9, 0.0, 1e-9, 1.0 / 64, 0.5, 1.0, 1.0 + 1.0 / 64, 2.0, 3.0})
      widths.push_back((px + d) * kMMPerPixel);
  }
  return widths;
}

TEST(TextMeasureTest, BreaksAsQTextLayoutOnTextsAndWidths) {
  for (const FontSpec &font : kFonts) {
    for (const char *utf8 : kTexts) {
      const QString text = QString::fromUtf8(utf8);
      for (double width : WidthsFor(text, font)) {
        const std::vector<RefLine> expected = ReferenceBreak(text, font, width);
        const BrokenText got = BreakText(text, font, width, true);
        const auto context = [&] {
          return ::testing::Message()
                 << font.family.toStdString() << " " << font.sizePt << (font.bold ? " bold" : "")
                 << (font.italic ? " italic" : "") << " width " << width << " text \"" << utf8
                 << "\"";
        };
        ASSERT_EQ(got.lines.size(), expected.size()) << context();
        for (size_t i = 0; i < expected.size(); ++i) {
          ASSERT_EQ(got.lines[i].text, expected[i].text) << context() << " line " << i;
          ASSERT_EQ(got.lines[i].widthMM, expected[i].widthMM) << context() << " line " << i;
        }
      }
    }
  }
}

TEST(TextMeasureTest, WidthIsTheShapedWidth) {
  for (const FontSpec &spec : kFonts) {
    const QFont font = FontOf(spec);
    const QFontMetricsF metrics(font, &Device());
    TextMeasure measure(font, &Device());
    for (const char *utf8 : kTexts) {
      const QString text = QString::fromUtf8(utf8);
      EXPECT_EQ(measure.PlainWidth(text, 0).has_value(), measure.IsSimple(text)) << utf8;
      if (!measure.IsSimple(text)) continue;
      for (int length = 0; length <= text.size(); ++length) {
        const double shaped = metrics.horizontalAdvance(text.left(length));
        EXPECT_EQ(measure.Width(text, 0, length, false), shaped)
            << spec.family.toStdString() << " \"" << utf8 << "\" length " << length;
        EXPECT_EQ(measure.PlainWidth(text, length), shaped)
            << spec.family.toStdString() << " \"" << utf8 << "\" length " << length;
      }
    }
  }
}

// Every size of a face is worked out from the face's first engine: its metrics must be those of
// the font looked up at that size.
TEST(TextMeasureTest, EverySizeMeasuresAsItsOwnFont) {
  const QString text = QString::fromUtf8("Wf,1 AVÁçã¼ÍÞ(j)/ —€“”");
  for (const char *family : {"Liberation Serif", "Liberation Sans"}) {
    for (int style = 0; style < 4; ++style) {
      for (int quarters = 6; quarters <= 130; quarters += 3) {
        const FontSpec spec{QString::fromUtf8(family), quarters / 4.0, (style & 1) != 0,
                            (style & 2) != 0};
        const QFont font = FontOf(spec);
        const QFontMetricsF metrics(font, &Device());
        TextMeasure measure(font, &Device());
        const auto context = [&] {
          return ::testing::Message() << family << " " << spec.sizePt << " style " << style;
        };
        EXPECT_EQ(measure.Ascent(), metrics.ascent()) << context();
        EXPECT_EQ(measure.LineSpacing(), metrics.lineSpacing()) << context();
        for (int length = 1; length <= text.size(); ++length) {
          const QString part = text.left(length);
          ASSERT_TRUE(measure.IsSimple(part)) << context();
          EXPECT_EQ(measure.PlainWidth(part, length), metrics.horizontalAdvance(part)) << context();
        }
      }
    }
  }
}

// Text that shaping changes beyond kerning is left to QTextLayout.
TEST(TextMeasureTest, ComplexTextIsNotSimple) {
  const QFont font = FontOf(kFonts[0]);
  TextMeasure measure(font, &Device());
  for (const char *utf8 : {"αβγ", "中文", "مرحبا", "cafe\u0301", "soft\u00adhyphen",
                           "non\u00a0breaking", "zero\u200bwidth", "\U0001F600", "tab\there"}) {
    EXPECT_FALSE(measure.IsSimple(QString::fromUtf8(utf8))) << utf8;
  }
  for (const char *utf8 : {"", "Parafuso de aço", "R$ 1.234,56", "“Œuvre” — €"}) {
    EXPECT_TRUE(measure.IsSimple(QString::fromUtf8(utf8))) << utf8;
  }
}

// The fast breaking must actually answer for ordinary text, or layout silently loses its speed.
TEST(TextMeasureTest, BreaksOrdinaryTextItself) {
  const QFont font = FontOf(kFonts[0]);
  TextMeasure measure(font, &Device());
  const QString text = QString::fromUtf8(kTexts[2]);
  for (double widthPx : {310.0, 1000.0, 2500.0}) {
    auto lines = measure.Break(text, widthPx);
    ASSERT_TRUE(lines.has_value()) << widthPx;
    EXPECT_GT(lines->size(), 1u);
  }
}

// Kerning read from a face's own tables must be the kerning shaping applies, to the last 1/64
// pixel, for every pair of the characters documents are made of, in Latin text and in text of
// digits and punctuation alone. The faces of the bundled templates and their kin, at sizes that
// fall between whole pixels too; kerning by GPOS in Latin text and by the kern table in common
// characters.
const FontSpec kTableFaces[] = {
    {QStringLiteral("Liberation Serif"), 7, false, false},
    {QStringLiteral("Liberation Serif"), 7.25, true, false},
    {QStringLiteral("Liberation Serif"), 30, true, false},
    {QStringLiteral("Liberation Serif"), 5.5, false, true},
    {QStringLiteral("Liberation Sans"), 6.5, false, false},
    {QStringLiteral("Liberation Sans"), 8, true, false},
    {QStringLiteral("Liberation Sans"), 1.25, false, false},
    {QStringLiteral("Liberation Sans"), 6.125, true, true},
};

QRawFont RawFontOf(const FontSpec &spec) {
  return QRawFont::fromFont(QFont(FontOf(spec), &Device()));
}

TEST(FontTablesTest, TheTemplatesFacesAreReadFromTheirTables) {
  for (const FontSpec &spec : kTableFaces)
    EXPECT_TRUE(FontTables(RawFontOf(spec)).usable()) << spec.family.toStdString();
}

// Its languages (Sami, Catalan...) turn on other features than the default: which one applies
// depends on the user's locale, so the face is left to shaping.
TEST(FontTablesTest, FeaturesThatDifferByLanguageAreLeftToShaping) {
  EXPECT_FALSE(FontTables(RawFontOf({QStringLiteral("DejaVu Sans"), 8, false, false})).usable());
}

TEST(FontTablesTest, KerningIsTheShapedKerning) {
  const QString chars = QString::fromUtf16(
      u"AVTWYLPFKRvwyoeacr.,;:-–—'\"“”‘’()/ 0123456789ÁÇÃÉÔÜçãéõíúªº%R$&*+=<>@#fiflT.V,Y.L'P.");
  for (const FontSpec &spec : kTableFaces) {
    const QFont font = FontOf(spec);
    TextMeasure fromTables(font, &Device(), TextMeasure::Kerning::FromTables);
    TextMeasure shaped(font, &Device(), TextMeasure::Kerning::Shaped);
    int compared = 0, kerned = 0;
    for (QChar a : chars) {
      for (QChar b : chars) {
        // Alone (digits and punctuation are then shaped as common characters) and between
        // letters, as in a line of Latin text.
        for (const QString &text : {QString(a) + b, QStringLiteral("n") + a + b + u'n'}) {
          if (!fromTables.IsSimple(text) || !shaped.IsSimple(text)) continue;
          ++compared;
          const int from = text.size() == 2 ? 0 : 1;
          const double width = shaped.Width(text, from, from + 2, from > 0);
          EXPECT_EQ(fromTables.Width(text, from, from + 2, from > 0), width)
              << spec.family.toStdString() << " " << spec.sizePt << (spec.bold ? " bold" : "")
              << (spec.italic ? " italic" : "") << " \"" << text.toStdString() << "\"";
          if (from == 0)
            kerned += width != shaped.Width(text, 0, 1, false) + shaped.Width(text, 1, 2, false);
        }
      }
    }
    // The comparison is worth something only where pairs were simple and some kerned.
    EXPECT_GT(compared, chars.size() * chars.size()) << spec.family.toStdString();
    EXPECT_GT(kerned, 0) << spec.family.toStdString();
  }
}

// The hand-made tables of the reader's fuzz corpus, at 73 px.
FontTables TablesOf(const char *seed) {
  QFile file(QStringLiteral(FONT_TABLE_SEEDS "/") + QLatin1String(seed));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << seed;
  return seed::FontTablesOf(file.readAll());
}

TEST(FontTablesTest, ReadsPairAdjustmentsAndTheKernTable) {
  constexpr std::int64_t kScale = 73 * 64;
  using Script = FontTables::Script;
  struct Case {
    const char *seed;
    std::uint32_t left, right;
    Script script;
    std::int32_t first, second;  // 1/64 px: units * 73 * 64 / 2048, rounded as the shaper does
  };
  const Case cases[] = {
      // Format 1 (glyph pairs) in Latin text; the kern table where the script has no GPOS kern.
      {"gpos-par-formato1", 10, 20, Script::Latin, -228, 0},
      {"gpos-par-formato1", 20, 10, Script::Latin, -182, 0},
      {"gpos-par-formato1", 10, 30, Script::Latin, 114, 0},
      {"gpos-par-formato1", 20, 30, Script::Latin, 0, 0},
      {"gpos-par-formato1", 10, 20, Script::Common, -137, -137},
      {"gpos-par-formato1", 30, 31, Script::Common, 45, 46},
      // Format 2 (classes); a font without DFLT gives common text its Latin features.
      {"gpos-par-formato2", 6, 21, Script::Latin, -137, 0},
      {"gpos-par-formato2", 12, 22, Script::Latin, 75, 0},
      {"gpos-par-formato2", 6, 30, Script::Latin, 0, 0},
      {"gpos-par-formato2", 6, 21, Script::Common, -137, 0},
      {"gpos-extensao", 12, 13, Script::Latin, -16, 0},
      {"kern-so", 1, 2, Script::Latin, -57, -57},
      {"kern-so", 2, 1, Script::Latin, 0, 0},
  };
  for (const Case &c : cases) {
    const FontTables tables = TablesOf(c.seed);
    ASSERT_TRUE(tables.usable()) << c.seed;
    const FontTables::Pair pair = tables.Kerning(c.left, c.right, c.script, kScale);
    EXPECT_EQ(pair.first, c.first) << c.seed << " " << c.left << "-" << c.right;
    EXPECT_EQ(pair.second, c.second) << c.seed << " " << c.left << "-" << c.right;
  }
}

// Glyphs a ligature, a mark attachment or the font's own mark class may change are left to
// shaping; the others are plain.
TEST(FontTablesTest, GlyphsShapingMayChangeAreNotPlain) {
  const FontTables ligature = TablesOf("gsub-liga-gdef");
  EXPECT_FALSE(ligature.Plain(5));  // starts a ligature
  EXPECT_FALSE(ligature.Plain(7));  // a mark
  EXPECT_TRUE(ligature.Plain(6));
  EXPECT_TRUE(ligature.Plain(8));
  EXPECT_FALSE(ligature.Plain(300));  // past the face's glyphs
  const FontTables marks = TablesOf("gpos-extensao");
  EXPECT_FALSE(marks.Plain(40));
  EXPECT_FALSE(marks.Plain(41));
  EXPECT_TRUE(marks.Plain(12));
}

}  // namespace
