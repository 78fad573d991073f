#include "TextMeasure.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <memory>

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

}  // namespace

struct TextMeasure::Face {
  QFont probe;  // the face at kFaceProbePixels
  std::unordered_map<std::uint32_t, bool> plainPairs;
};

TextMeasure::TextMeasure(const QFont &font, QPaintDevice *device)
    // The raw font of the font as the device resolves it: the same engine the metrics below
    // use. The font alone resolves at the screen's resolution, which costs a second font load.
    : font_(font),
      device_(device),
      raw_(QRawFont::fromFont(device ? QFont(font, device) : font)),
      chars_(kDenseChars) {
  const QByteArray gsub = raw_.fontTable("GSUB");
  for (const QByteArray &tag : SubstitutionFeatures(gsub)) {
    // Forms chosen from longer contexts cannot be told from pairs.
    if (tag == "calt" || tag == "rclt" || tag == "rlig") fontComplex_ = true;
    if (tag == "liga" || tag == "clig" || tag == "ccmp" || tag == "locl")
      shapingSubstitutes_ = true;
  }
  for (const QByteArray &tag : SubstitutionFeatures(raw_.fontTable("GPOS"))) {
    if (tag == "kern") positionedKerning_ = true;
  }
  if (!raw_.isValid()) fontComplex_ = true;
  QFont probe = font_;
  probe.setPixelSize(kFaceProbePixels);
  static std::unordered_map<QString, std::unique_ptr<Face>> faces;  // by the probe font's key
  const QString faceKey = probe.key() + QStringLiteral("|%1|%2|%3")
                                            .arg(int(probe.kerning()))
                                            .arg(int(probe.hintingPreference()))
                                            .arg(int(probe.styleStrategy()));
  std::unique_ptr<Face> &face = faces[faceKey];
  if (!face) face = std::make_unique<Face>(Face{probe, {}});
  face_ = face.get();
  const double minBearing = QFontMetricsF(font_, device_).minRightBearing();
  minRightBearing64_ = static_cast<std::int32_t>(std::floor(std::min(0.0, minBearing) * 64));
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
  if (!plain || !raw_.supportsCharacter(ch)) return info;
  const QString single(ch);
  if (raw_.glyphIndexesForString(single).size() != 1) return info;
  const double advance = AdvanceOfString(single) * 64;
  if (std::fabs(advance - std::round(advance)) > 1e-6 || std::fabs(advance) > 1e8) return info;
  const double bearing = QFontMetricsF(font_, device_).rightBearing(ch);
  info.negativeRightBearing = bearing < 0 ? static_cast<std::int32_t>(std::ceil(-bearing * 64)) : 0;
  info.advance = static_cast<std::int32_t>(std::lround(advance));
  info.latin = ch.script() == QChar::Script_Latin;
  if (nextIndex_ < kPairRows) info.index = static_cast<std::uint8_t>(nextIndex_++);
  return info;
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

TextMeasure::Pair TextMeasure::MeasureKern(char16_t a, char16_t b) {
  constexpr Pair complex{kComplex, 0};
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
    if (pairs_.empty()) pairs_.assign(kPairRows * kPairRows, Pair{});
    Pair &slot = pairs_[ia.index * kPairRows + ib.index];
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
