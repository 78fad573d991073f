#include "TextMeasure.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "FontTables.h"
#include "Sfnt.h"

namespace lumidoc::report {

namespace {

// Fonts are many (shrink-to-fit tries sizes), so tables stay small: the
// characters met first get a row of the pair table, the others go to hash maps.
constexpr int kPairRows = 96;
constexpr char16_t kDenseChars = 0x250;  // Latin-1 and Latin Extended-A and -B

// Tags of the features in the feature list of a GSUB or GPOS table.
std::vector<QByteArray> SubstitutionFeatures(const QByteArray &gsub) {
  std::vector<QByteArray> tags;
  auto u16 = [&](qsizetype at) -> int {
    if (at < 0 || at + 2 > gsub.size()) return -1;
    return (static_cast<unsigned char>(gsub[at]) << 8) | static_cast<unsigned char>(gsub[at + 1]);
  };
  const int list = u16(6);
  const int count = list < 0 ? -1 : u16(list);
  for (int i = 0; i < count; ++i) {
    const qsizetype record = list + 2 + i * 6;
    if (record + 4 > gsub.size()) break;
    tags.push_back(gsub.mid(record, 4));
  }
  return tags;
}

// One unbroken line with design metrics, as layout measures text.
QTextLine LayOutOneLine(QTextLayout &layout) {
  QTextOption option;
  option.setUseDesignMetrics(true);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  layout.endLayout();
  return line;
}

// Kerning and substitutions are the same at every size of a face. At this size one font unit
// of kerning (of up to 4096 an em) is several 1/64 pixels: a pair that measures nothing here has
// no kerning at all.
constexpr int kFaceProbePixels = 1000;

// FreeType's fixed-point arithmetic, rounding halves away from zero as it does.
std::int64_t FtMulFix(std::int64_t a, std::int64_t b) {
  const std::int64_t product = std::abs(a) * std::abs(b);
  const std::int64_t result = (product + 0x8000) >> 16;
  return (a < 0) != (b < 0) ? -result : result;
}
std::int64_t FtDivFix(std::int64_t a, std::int64_t b) {
  if (b == 0) return 0;
  const std::int64_t result = ((std::abs(a) << 16) + std::abs(b) / 2) / std::abs(b);
  return (a < 0) != (b < 0) ? -result : result;
}

}  // namespace

// What every size of a face shares, for the whole process: the face as first resolved (the
// other sizes are copies of its engine at their size, with no font lookup of their own), what
// its tables say, and the values with which its metrics at any size are worked out.
struct TextMeasure::Face {
  QFont probe;  // the face at kFaceProbePixels
  std::unordered_map<std::uint32_t, bool> plainPairs;
  QRawFont reference;
  std::unique_ptr<FontTables> tables;  // null when not usable
  bool complex = false, substitutes = false, positionedKerning = false;
  // Sizes are scaled from `reference`; else each size is a font lookup of its own.
  bool scaled = false;
  bool integerPixels = false;  // the face asks to be scaled to whole pixels per em
  std::uint32_t unitsPerEm = 0, longMetrics = 0;
  std::int32_t minRightSideBearing = 0;
  QByteArray hmtx;
};

namespace {

// The pixel size Qt gives a font asked for in points on `device`: rounded to whole pixels.
double PixelSizeOn(const QFont &font, QPaintDevice *device) {
  if (font.pixelSize() > 0) return font.pixelSize();
  if (!device || font.pointSizeF() <= 0) return 0;
  const double pixels = font.pointSizeF() * device->logicalDpiY() / 72.0;
  return qRound(std::floor(pixels * 100 + 0.5) / 100);
}

bool Synthesised(const QFont &font, const QRawFont &raw) {
  const QByteArray os2 = raw.fontTable("OS/2");
  if (os2.size() < 64) return true;
  const quint32 weight = sfnt::U16(os2, 4), selection = sfnt::U16(os2, 62);
  const bool italicFace = (selection & 0x21) != 0;  // italic or oblique
  return (font.bold() && weight < 600) || (font.italic() && !italicFace);
}

}  // namespace

TextMeasure::Face &TextMeasure::FaceOf(const QFont &font, QPaintDevice *device) {
  QFont probe = font;
  probe.setPixelSize(kFaceProbePixels);
  static std::unordered_map<QString, std::unique_ptr<Face>> faces;  // by the probe font's key
  const QString faceKey = probe.key() + QStringLiteral("|%1|%2|%3|%4")
                                            .arg(int(probe.kerning()))
                                            .arg(int(probe.hintingPreference()))
                                            .arg(int(probe.styleStrategy()))
                                            .arg(device ? device->logicalDpiY() : 0);
  std::unique_ptr<Face> &slot = faces[faceKey];
  if (slot) return *slot;
  slot = std::make_unique<Face>();
  Face &face = *slot;
  face.probe = probe;
  // The raw font of the font as the device resolves it: the same engine the metrics use. The
  // font alone resolves at the screen's resolution, which costs a second font load.
  face.reference = QRawFont::fromFont(device ? QFont(font, device) : font);
  const QRawFont &raw = face.reference;
  for (const QByteArray &tag : SubstitutionFeatures(raw.fontTable("GSUB"))) {
    // Forms chosen from longer contexts cannot be told from pairs.
    if (tag == "calt" || tag == "rclt" || tag == "rlig") face.complex = true;
    if (tag == "liga" || tag == "clig" || tag == "ccmp" || tag == "locl") face.substitutes = true;
  }
  for (const QByteArray &tag : SubstitutionFeatures(raw.fontTable("GPOS"))) {
    if (tag == "kern") face.positionedKerning = true;
  }
  if (!raw.isValid()) face.complex = true;
  if (face.complex) return face;
  auto tables = std::make_unique<FontTables>(raw);
  if (!tables->usable()) return face;
  face.tables = std::move(tables);
  // Scaling follows the engine's own arithmetic for TrueType faces; it is checked here, at
  // the size resolved, against the engine itself.
  const QByteArray head = raw.fontTable("head"), hhea = raw.fontTable("hhea");
  face.hmtx = raw.fontTable("hmtx");
  if (head.size() < 54 || hhea.size() < 36 || raw.fontTable("glyf").isEmpty() ||
      Synthesised(font, raw) || PixelSizeOn(font, device) != raw.pixelSize())
    return face;
  face.unitsPerEm = sfnt::U16(head, 18);
  face.integerPixels = (sfnt::U16(head, 16) & 0x08) != 0;
  face.longMetrics = sfnt::U16(hhea, 34);
  face.minRightSideBearing = sfnt::S16(hhea, 14);
  if (face.unitsPerEm == 0 || face.longMetrics == 0 ||
      face.hmtx.size() < qsizetype(face.longMetrics) * 4)
    return face;
  face.scaled = true;
  const std::int64_t xScale = XScale(face, raw.pixelSize());
  const std::optional<std::int32_t> minBearing = MinRightBearing64(face, xScale);
  const QFontMetricsF metrics(font, device);
  if (!minBearing || *minBearing != std::llround(metrics.minRightBearing() * 64)) {
    face.scaled = false;
    return face;
  }
  const QList<quint32> glyphs = raw.glyphIndexesForString(QStringLiteral("AMWamw019.,-/ "));
  const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics);
  for (qsizetype i = 0; i < glyphs.size() && i < advances.size(); ++i) {
    if (DesignAdvance64(face, xScale, glyphs[i]) != std::llround(advances[i].x() * 64))
      face.scaled = false;
  }
  return face;
}

std::int64_t TextMeasure::XScale(const Face &face, double pixels) {
  std::int64_t size64 = qRound(pixels * 64);
  if (face.integerPixels) size64 = (size64 + 32) & ~std::int64_t(63);
  return FtDivFix(size64, face.unitsPerEm);
}

std::uint32_t TextMeasure::AdvanceUnits(const Face &face, std::uint32_t glyph) {
  const qsizetype at = qsizetype(std::min(glyph, face.longMetrics - 1)) * 4;
  return sfnt::U16(face.hmtx, at);
}

std::int64_t TextMeasure::DesignAdvance64(const Face &face, std::int64_t xScale,
                                          std::uint32_t glyph) {
  // The linear advance in 16.16 pixels, as 1/64 pixels.
  const std::int64_t linear = (std::int64_t(AdvanceUnits(face, glyph)) * xScale + 32) / 64;
  return linear >> 10;
}

std::optional<std::int32_t> TextMeasure::MinRightBearing64(const Face &face, std::int64_t xScale) {
  // Values beyond four ems are broken fonts, which the engine measures glyph by glyph.
  if (std::abs(face.minRightSideBearing) >= 4 * std::int64_t(face.unitsPerEm)) return std::nullopt;
  return static_cast<std::int32_t>(FtMulFix(face.minRightSideBearing, xScale));
}

TextMeasure::TextMeasure(const QFont &font, QPaintDevice *device, Kerning kerning)
    : font_(font), device_(device), chars_(kDenseChars) {
  face_ = &FaceOf(font, device);
  fontComplex_ = face_->complex;
  shapingSubstitutes_ = face_->substitutes;
  positionedKerning_ = face_->positionedKerning;
  const bool fromTables = kerning == Kerning::FromTables && face_->tables;
  const double pixels = PixelSizeOn(font, device);
  if (fromTables && face_->scaled && pixels > 0) {
    raw_ = face_->reference;
    if (raw_.pixelSize() != pixels) raw_.setPixelSize(pixels);
    scaled_ = raw_.isValid();
    xScale_ = XScale(*face_, pixels);
  }
  if (!scaled_) raw_ = QRawFont::fromFont(device ? QFont(font, device) : font);
  if (!raw_.isValid()) fontComplex_ = true;
  if (fromTables && !fontComplex_) {
    tables_ = face_->tables.get();
    scale_ = std::llround(raw_.pixelSize() * 64);
  }
  std::optional<std::int32_t> minBearing64;
  if (scaled_) minBearing64 = MinRightBearing64(*face_, xScale_);
  if (!minBearing64)
    minBearing64 =
        static_cast<std::int32_t>(std::floor(QFontMetricsF(font_, device_).minRightBearing() * 64));
  minRightBearing64_ = std::min<std::int32_t>(0, *minBearing64);
}

double TextMeasure::Ascent() const {
  return scaled_ ? raw_.ascent() : QFontMetricsF(font_, device_).ascent();
}

double TextMeasure::LineSpacing() const {
  return scaled_ ? raw_.leading() + raw_.ascent() + raw_.descent()
                 : QFontMetricsF(font_, device_).lineSpacing();
}

double TextMeasure::AdvanceOfString(const QString &text) const {
  return QFontMetricsF(font_, device_).horizontalAdvance(text);
}

const TextMeasure::CharInfo &TextMeasure::Info(char16_t c) {
  static const CharInfo complex{kComplex, 0, 0};
  if (c >= kTableSize || fontComplex_) return complex;
  CharInfo &info = c < kDenseChars ? chars_[c] : otherChars_[c];
  if (info.advance != kUnknown) return info;
  info.advance = kComplex;
  const QChar ch(c);
  bool plain = c == u' ';
  if (!plain) {
    switch (ch.category()) {
      case QChar::Letter_Uppercase:
      case QChar::Letter_Lowercase:
      case QChar::Letter_Titlecase:
      case QChar::Letter_Other:
      case QChar::Number_DecimalDigit:
      case QChar::Number_Letter:
      case QChar::Number_Other:
      case QChar::Punctuation_Connector:
      case QChar::Punctuation_Dash:
      case QChar::Punctuation_Open:
      case QChar::Punctuation_Close:
      case QChar::Punctuation_InitialQuote:
      case QChar::Punctuation_FinalQuote:
      case QChar::Punctuation_Other:
      case QChar::Symbol_Math:
      case QChar::Symbol_Currency:
      case QChar::Symbol_Other:
        plain = true;
        break;
      default:  // marks, controls, format characters, other blanks, modifiers
        break;
    }
    const auto dir = ch.direction();
    plain = plain && (ch.script() == QChar::Script_Latin || ch.script() == QChar::Script_Common) &&
            dir != QChar::DirR && dir != QChar::DirAL && dir != QChar::DirAN &&
            dir != QChar::DirNSM;
  }
  // A fraction slash makes the shaper look for fractions around it.
  if (tables_ && c == u'\u2044') plain = false;
  if (!plain || !raw_.supportsCharacter(ch)) return info;
  const QString single(ch);
  const QList<quint32> glyphs = raw_.glyphIndexesForString(single);
  if (glyphs.size() != 1 || (tables_ && !tables_->Plain(glyphs[0]))) return info;
  info.glyph = glyphs[0];
  double advance = 0, bearing = 0;
  if (!scaled_ || !ScaledMetrics(info.glyph, advance, bearing)) {
    advance = AdvanceOfString(single) * 64;
    bearing = QFontMetricsF(font_, device_).rightBearing(ch) * 64;
  }
  if (std::fabs(advance - std::round(advance)) > 1e-6 || std::fabs(advance) > 1e8) return info;
  info.negativeRightBearing = bearing < 0 ? static_cast<std::int32_t>(std::ceil(-bearing)) : 0;
  info.advance = static_cast<std::int32_t>(std::lround(advance));
  info.latin = ch.script() == QChar::Script_Latin;
  if (nextIndex_ < kPairRows) info.index = static_cast<std::uint8_t>(nextIndex_++);
  return info;
}

bool TextMeasure::ScaledMetrics(std::uint32_t glyph, double &advance64, double &bearing64) const {
  // A glyph alone, plain in the face's tables, is shaped to its design advance.
  const QList<QPointF> advances =
      raw_.advancesForGlyphIndexes(QList<quint32>{glyph}, QRawFont::UseDesignMetrics);
  if (advances.size() != 1) return false;
  advance64 = advances[0].x() * 64;
  if (DesignAdvance64(*face_, xScale_, glyph) != std::llround(advance64)) return false;
  // The engine's bearing: its advance rounded to whole pixels, past the glyph's box.
  const std::int64_t rounded =
      (FtMulFix(AdvanceUnits(*face_, glyph), xScale_) + 32) & ~std::int64_t(63);
  const QRectF box = raw_.boundingRect(glyph);
  bearing64 = double(rounded) - (box.x() + box.width()) * 64;
  return true;
}

QString TextMeasure::FamilyName() const {
  return raw_.isValid() && !raw_.fontTable("head").isEmpty() ? raw_.familyName() : QString();
}

bool TextMeasure::Supports(char16_t c) {
  if (c >= kTableSize) return raw_.supportsCharacter(QChar(c));
  if (supported_.empty()) supported_.assign(kTableSize, -1);
  std::int8_t &known = supported_[c];
  if (known < 0) known = raw_.supportsCharacter(QChar(c)) ? 1 : 0;
  return known == 1;
}

bool TextMeasure::LatinText(QStringView text) {
  for (QChar c : text) {
    if (Info(c.unicode()).latin) return true;
  }
  return false;
}

bool TextMeasure::IsSimple(QStringView text) {
  // Qt cuts longer texts into several shaping items.
  if (text.size() > kMaxLength) return false;
  for (QChar c : text) {
    if (Info(c.unicode()).advance == kComplex) return false;
  }
  const bool latin = LatinText(text);
  for (qsizetype i = 1; i < text.size(); ++i) {
    if (Kern(text[i - 1].unicode(), text[i].unicode(), latin).first == kComplex) return false;
  }
  return true;
}

std::optional<double> TextMeasure::PlainWidth(QStringView text, int length) {
  if (text.size() > kMaxLength) return std::nullopt;
  bool latin = false;
  for (QChar c : text) {
    const CharInfo &info = Info(c.unicode());
    if (info.advance == kComplex) return std::nullopt;
    latin = latin || info.latin;
  }
  std::int64_t sum = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (i < length) sum += Info(text[i].unicode()).advance;
    if (i + 1 < text.size()) {
      const Pair k = Kern(text[i].unicode(), text[i + 1].unicode(), latin);
      if (k.first == kComplex) return std::nullopt;
      if (i + 1 < length) sum += k.first + k.second;
    }
  }
  return static_cast<double>(sum) / 64.0;
}

bool TextMeasure::PlainInFace(char16_t a, char16_t b) {
  const std::uint32_t key = (std::uint32_t(a) << 16) | b;
  if (auto it = face_->plainPairs.find(key); it != face_->plainPairs.end()) return it->second;
  // One shaping of the pair: its glyphs must be those of the two characters alone, placed
  // by their own advances.
  QString pair = QChar(a);
  pair += QChar(b);
  QTextLayout layout(pair, face_->probe, device_);
  const QTextLine line = LayOutOneLine(layout);
  const QList<QGlyphRun> runs = layout.glyphRuns();
  bool plain = false;
  if (line.isValid() && runs.size() == 1) {
    const QList<quint32> glyphs = runs[0].glyphIndexes();
    const QList<QPointF> positions = runs[0].positions();
    if (glyphs.size() == 2 && positions.size() == 2 &&
        glyphs == raw_.glyphIndexesForString(QString(QChar(a))) +
                      raw_.glyphIndexesForString(QString(QChar(b)))) {
      const QList<QPointF> advances =
          runs[0].rawFont().advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics);
      auto in64 = [](double v) { return std::llround(v * 64); };
      plain = advances.size() == 2 &&
              in64(positions[1].x() - positions[0].x()) == in64(advances[0].x()) &&
              in64(line.naturalTextWidth()) == in64(advances[0].x()) + in64(advances[1].x());
    }
  }
  if (face_->plainPairs.size() > 200000) face_->plainPairs.clear();
  return face_->plainPairs.emplace(key, plain).first->second;
}

TextMeasure::Pair TextMeasure::KernFromTables(char16_t a, char16_t b, bool latinText) {
  const FontTables::Pair pair =
      tables_->Kerning(Info(a).glyph, Info(b).glyph,
                       latinText ? FontTables::Script::Latin : FontTables::Script::Common, scale_);
  return {pair.first, pair.second};
}

TextMeasure::Pair TextMeasure::MeasureKern(char16_t a, char16_t b) {
  constexpr Pair complex{kComplex, 0};
  if (tables_) return KernFromTables(a, b, Info(a).latin || Info(b).latin);
  if (PlainInFace(a, b)) return {0, 0};
  QString pair = QChar(a);
  pair += QChar(b);
  const double both = AdvanceOfString(pair) * 64;
  if (std::fabs(both - std::round(both)) > 1e-6) return complex;
  const std::int32_t kern =
      static_cast<std::int32_t>(std::lround(both)) - Info(a).advance - Info(b).advance;
  if (kern == 0 && !shapingSubstitutes_) return {0, 0};
  QTextLayout layout(pair, font_, device_);
  const QTextLine line = LayOutOneLine(layout);
  if (shapingSubstitutes_) {
    // Two characters must stay the two glyphs they are alone (no ligature).
    QList<quint32> glyphs;
    for (const QGlyphRun &run : layout.glyphRuns()) glyphs += run.glyphIndexes();
    const QList<quint32> alone = raw_.glyphIndexesForString(QString(QChar(a))) +
                                 raw_.glyphIndexesForString(QString(QChar(b)));
    if (glyphs != alone) return complex;
  }
  if (kern == 0) return {0, 0};
  // Kerning from a kern table is shared between the two glyphs; a positioning table may move
  // the second glyph too, and then the next pair is not looked at: left to QTextLayout.
  const double first = line.isValid() ? line.cursorToX(1) * 64 : 0;
  if (std::fabs(first - std::round(first)) > 1e-6) return complex;
  const std::int32_t toFirst = static_cast<std::int32_t>(std::lround(first)) - Info(a).advance;
  // Characters common to all scripts shaped on their own get the kern table, shared as
  // kern / 2 rounded down to the first glyph.
  const bool shared = !Info(a).latin && !Info(b).latin && toFirst == (kern >> 1);
  if (positionedKerning_ && toFirst != kern && !shared) return complex;
  return {toFirst, kern - toFirst};
}

TextMeasure::Pair TextMeasure::MeasureKernInLatin(char16_t a, char16_t b) {
  constexpr Pair complex{kComplex, 0};
  if (tables_) return KernFromTables(a, b, true);
  // Between two letters the pair is shaped as part of Latin text, as it is in a line.
  constexpr char16_t letter = u'n';
  const Pair before = Kern(letter, a, true);
  const Pair after = Kern(b, letter, true);
  if (Info(letter).advance == kComplex || before.first == kComplex || after.first == kComplex)
    return complex;
  QString text = QChar(letter);
  text += QChar(a);
  text += QChar(b);
  text += QChar(letter);
  const double all = AdvanceOfString(text) * 64;
  if (std::fabs(all - std::round(all)) > 1e-6) return complex;
  const std::int32_t kern = static_cast<std::int32_t>(std::lround(all)) - 2 * Info(letter).advance -
                            Info(a).advance - Info(b).advance - before.first - before.second -
                            after.first - after.second;
  if (kern == 0) return {0, 0};
  QTextLayout layout(text, font_, device_);
  const QTextLine line = LayOutOneLine(layout);
  if (!line.isValid()) return complex;
  const double first = (line.cursorToX(2) - line.cursorToX(1)) * 64;
  if (std::fabs(first - std::round(first)) > 1e-6) return complex;
  const std::int32_t toFirst =
      static_cast<std::int32_t>(std::lround(first)) - Info(a).advance - before.second;
  if (positionedKerning_ && toFirst != kern) return complex;
  return {toFirst, kern - toFirst};
}

TextMeasure::Pair TextMeasure::Kern(char16_t a, char16_t b, bool latinText) {
  constexpr Pair complex{kComplex, 0};
  const CharInfo &ia = Info(a);
  const CharInfo &ib = Info(b);
  if (ia.advance == kComplex || ib.advance == kComplex) return complex;
  const std::uint32_t key = (std::uint32_t(a) << 16) | b;
  if (latinText && !ia.latin && !ib.latin) {
    if (auto it = commonInLatin_.find(key); it != commonInLatin_.end()) return it->second;
    if (commonInLatin_.size() > 100000) commonInLatin_.clear();
    const Pair k = MeasureKernInLatin(a, b);
    return commonInLatin_.emplace(key, k).first->second;
  }
  if (ia.index && ib.index) {
    if (pairs_.empty()) pairs_.resize(kPairRows);
    std::unique_ptr<Pair[]> &row = pairs_[ia.index];
    if (!row) row = std::make_unique<Pair[]>(kPairRows);
    Pair &slot = row[ib.index];
    if (slot.first == kUnknown) slot = MeasureKern(a, b);
    return slot;
  }
  if (auto it = otherPairs_.find(key); it != otherPairs_.end()) return it->second;
  if (otherPairs_.size() > 100000) otherPairs_.clear();
  const Pair k = MeasureKern(a, b);
  return otherPairs_.emplace(key, k).first->second;
}

double TextMeasure::Width(QStringView text, int from, int to, bool inParagraph) {
  const bool latin = LatinText(inParagraph ? text : text.mid(from, to - from));
  std::int64_t sum = 0;
  if (inParagraph && from > 0 && from < to)
    sum += Kern(text[from - 1].unicode(), text[from].unicode(), latin).second;
  for (int i = from; i < to; ++i) {
    sum += Info(text[i].unicode()).advance;
    if (i + 1 < to) {
      const Pair k = Kern(text[i].unicode(), text[i + 1].unicode(), latin);
      sum += k.first + k.second;
    } else if (inParagraph && i + 1 < text.size()) {
      sum += Kern(text[i].unicode(), text[i + 1].unicode(), latin).first;
    }
  }
  return static_cast<double>(sum) / 64.0;
}

std::optional<std::vector<TextMeasure::Line>> TextMeasure::Break(QStringView paragraph,
                                                                 double widthPx) {
  const int n = static_cast<int>(paragraph.size());
  if (n == 0 || n > kMaxLength || !(widthPx >= 0) || widthPx * 64 > 1e9) return std::nullopt;
  const bool latin = LatinText(paragraph);
  // QTextLine keeps the width in 1/64 px; whether it rounds or truncates, the edge lies here.
  const std::int64_t edge = static_cast<std::int64_t>(widthPx * 64);
  // Per character: its advance and its kerning with the next one.
  advances_.assign(n, 0);
  std::int32_t margin = 0;  // the largest ink past an advance: Qt may add it to a line's width
  for (int i = 0; i < n; ++i) {
    const CharInfo &info = Info(paragraph[i].unicode());
    advances_[i] += info.advance;
    if (i + 1 < n) {
      const Pair k = Kern(paragraph[i].unicode(), paragraph[i + 1].unicode(), latin);
      advances_[i] += k.first;
      advances_[i + 1] = k.second;
    }
    margin = std::max(margin, info.negativeRightBearing);
  }
  // Break opportunities by Qt's own rules (QTextLayout uses the same ones).
  std::vector<bool> opportunity(n + 1, false);
  QTextBoundaryFinder finder(QTextBoundaryFinder::Line, paragraph.data(), n);
  for (qsizetype p = finder.toNextBoundary(); p > 0 && p <= n; p = finder.toNextBoundary())
    opportunity[p] = true;

  // Qt adds the ink of the last glyph past its advance (its negative right bearing) when it
  // decides whether a word still fits; it looks the bearing up whenever the word ends within the
  // font's largest such ink of the edge, so below that the bearing of the word's last character
  // decides. Fonts that report a smaller largest ink than their glyphs have are not followed.
  const bool exact = -minRightBearing64_ >= margin;
  enum class Fit { Yes, No, Unsure };
  auto fits = [&](std::int64_t width, std::int32_t ink) {
    if (exact) return width + ink > edge ? Fit::No : Fit::Yes;
    if (width > edge) return Fit::No;
    return width + margin > edge ? Fit::Unsure : Fit::Yes;
  };
  auto inkOf = [&](int i) { return Info(paragraph[i].unicode()).negativeRightBearing; };
  struct Laid {
    int end = 0;     // where the next line starts
    int length = 0;  // without trailing blanks
    std::int64_t width = 0;
    // The ink past the line's end that decides whether its only word overflows: that of the
    // glyph before the word that did not fit, or of the last glyph; unknown after final blanks.
    std::optional<std::int32_t> ink;
  };
  // One line from `start`: whole words (or, when `anywhere`, single characters) while they fit.
  auto layLine = [&](int start, bool anywhere) -> std::optional<Laid> {
    std::int64_t committed = 0, spaces = 0;
    int length = 0, spaceCount = 0;
    int pos = start;
    while (pos < n) {
      if (paragraph[pos] == u' ') {
        while (pos < n && paragraph[pos] == u' ') {
          spaces += advances_[pos++];
          ++spaceCount;
        }
        if (spaces + margin >= edge) return std::nullopt;  // blanks as wide as the line
        continue;
      }
      int end = pos + 1;
      if (!anywhere) {
        while (end < n && paragraph[end] != u' ' && !opportunity[end]) ++end;
      }
      std::int64_t unit = 0;
      for (int i = pos; i < end; ++i) unit += advances_[i];
      const std::int64_t width = committed + spaces + unit;
      if (length > 0) {
        const Fit fit = fits(width, inkOf(end - 1));
        if (fit == Fit::Unsure) return std::nullopt;
        if (fit == Fit::No) return Laid{pos, length, committed, inkOf(pos - 1)};
      }
      committed = width;
      length += spaceCount + (end - pos);
      spaces = 0;
      spaceCount = 0;
      pos = end;
    }
    if (length == 0) return std::nullopt;
    if (spaceCount > 0) return Laid{n, length, committed, std::nullopt};
    return Laid{n, length, committed, inkOf(n - 1)};
  };

  std::vector<Line> lines;
  for (int start = 0; start < n;) {
    std::optional<Laid> laid = layLine(start, false);
    if (!laid) return std::nullopt;
    // A word wider than the line is broken between characters, as WrapAnywhere would.
    Fit fit = laid->ink ? fits(laid->width, *laid->ink) : fits(laid->width, margin);
    if (!laid->ink && fit == Fit::No && laid->width <= edge) fit = Fit::Unsure;
    if (fit == Fit::Unsure) return std::nullopt;
    if (fit == Fit::No) {
      laid = layLine(start, true);
      if (!laid) return std::nullopt;
    }
    // A line's cursor positions stop at its width (a first character wider than the line).
    lines.push_back({start, laid->length, static_cast<double>(std::min(laid->width, edge)) / 64.0});
    start = laid->end;
  }
  return lines;
}

}  // namespace lumidoc::report
