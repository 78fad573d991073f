// Fast measuring and line breaking of plain text for one font.
//
// Shaping every text with QTextLayout is most of the cost of layout. For text that shaping does
// not change beyond pair kerning (one left-to-right script item, characters of the font itself,
// no marks, ligatures or contextual forms), the width of a run is the sum of the advances of its
// characters plus the kerning of each pair (shared between its two glyphs as shaping shares it),
// all in the 1/64 pixel units that Qt sums, so the
// result is exact. Each advance and pair is measured once through Qt and kept. The line
// breaker repeats the choices QTextLayout makes with WrapAtWordBoundaryOrAnywhere; where a choice
// lies so close to the edge that a glyph's right bearing could decide it, it gives up and the
// caller asks QTextLayout.
#pragma once

#include <QFont>
#include <QRawFont>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class QPaintDevice;

namespace lumidoc::report {

class FontTables;

class TextMeasure {
 public:
  // Where the kerning of a new pair comes from: the face's own tables where they are plain
  // enough (FontTables), else shaping the pair; or always shaping, to check the tables.
  enum class Kerning { FromTables, Shaped };
  // `font` and `device` as given to QTextLayout; both must outlive the measure.
  TextMeasure(const QFont &font, QPaintDevice *device, Kerning kerning = Kerning::FromTables);

  // The family of the face the font resolved to (empty without a real face: the placeholder Qt
  // gives when no font is available cannot even tell its name).
  QString FamilyName() const;
  // Whether the face itself has a glyph for `c` (else a fallback font draws it).
  bool Supports(char16_t c);

  // The font's ascent and line spacing, in pixels, as QFontMetricsF gives them.
  double Ascent() const;
  double LineSpacing() const;

  // True when every character of `text` can be measured here.
  bool IsSimple(QStringView text);

  // Width, in pixels, of text[from, to) of a simple text: shaped alone, or, when `inParagraph`,
  // as part of the whole text (kerning with the characters around it counts, as in a line).
  double Width(QStringView text, int from, int to, bool inParagraph);

  // Width(text, 0, length, false) when the whole of `text` is simple, in one pass.
  std::optional<double> PlainWidth(QStringView text, int length);

  struct Line {
    int start = 0;
    int length = 0;  // without trailing blanks
    double widthPx = 0;
  };
  // The lines QTextLayout (WrapAtWordBoundaryOrAnywhere, design metrics) makes of a simple
  // paragraph of one line's text per line `widthPx` wide; nothing when it cannot be sure.
  std::optional<std::vector<Line>> Break(QStringView paragraph, double widthPx);

 private:
  static constexpr int kTableSize = 0x3000;  // Latin, punctuation, currency and symbols
  static constexpr int kMaxLength = 4000;    // Qt shapes longer texts in several pieces
  static constexpr std::int32_t kUnknown = INT32_MIN;
  static constexpr std::int32_t kComplex = INT32_MIN + 1;

  struct CharInfo {
    std::int32_t advance = kUnknown;  // 1/64 px; kComplex: needs full shaping
    std::int32_t negativeRightBearing = 0;
    std::uint32_t glyph = 0;
    std::uint8_t index = 0;  // row in the pair table, 0: none
    bool latin = false;      // else common to all scripts (digits, punctuation, blanks)
  };

  const CharInfo &Info(char16_t c);
  // The kerning of a pair as added to the advance of the first and of the second glyph.
  struct Pair {
    std::int32_t first = kUnknown;  // kComplex: needs full shaping
    std::int32_t second = 0;
  };
  // A text with a Latin letter is shaped as Latin, one without as common characters; pairs of
  // common characters may kern differently in the two.
  Pair Kern(char16_t a, char16_t b, bool latinText);
  Pair MeasureKern(char16_t a, char16_t b);
  // Whether the pair is neither kerned nor substituted in this face at any size: measured once
  // per face, at a size where a single font unit of kerning shows.
  bool PlainInFace(char16_t a, char16_t b);
  Pair MeasureKernInLatin(char16_t a, char16_t b);
  Pair KernFromTables(char16_t a, char16_t b, bool latinText);
  bool LatinText(QStringView text);
  double AdvanceOfString(const QString &text) const;

  struct Face;  // what all sizes of a face share, for the whole process
  static Face &FaceOf(const QFont &font, QPaintDevice *device);
  // The engine's scale of font units to 16.16 pixels at `pixels` per em, as FreeType sets it.
  static std::int64_t XScale(const Face &face, double pixels);
  static std::uint32_t AdvanceUnits(const Face &face, std::uint32_t glyph);
  static std::int64_t DesignAdvance64(const Face &face, std::int64_t xScale, std::uint32_t glyph);
  static std::optional<std::int32_t> MinRightBearing64(const Face &face, std::int64_t xScale);
  // A glyph's advance and right bearing in 1/64 pixels at a scaled size; false when the
  // engine does not agree with the face's scaling (then the font metrics are asked).
  bool ScaledMetrics(std::uint32_t glyph, double &advance64, double &bearing64) const;
  QFont font_;
  QPaintDevice *device_;
  Face *face_ = nullptr;
  QRawFont raw_;
  const FontTables *tables_ = nullptr;  // null: kerning by shaping
  std::int64_t scale_ = 0;              // the font's pixel size in 1/64 pixel
  bool scaled_ = false;                 // raw_ is the face's engine at this size
  std::int64_t xScale_ = 0;
  bool shapingSubstitutes_ = false;  // the font has ligatures: pairs are checked by glyph
  bool fontComplex_ = false;         // contextual forms: nothing is simple
  std::int32_t minRightBearing64_ = 0;
  std::vector<CharInfo> chars_;
  std::unordered_map<char16_t, CharInfo> otherChars_;  // references stay valid as it grows
  std::vector<std::int8_t> supported_;                 // by character: -1 unknown, 0 or 1
  int nextIndex_ = 1;
  bool positionedKerning_ = false;  // kerning from GPOS rather than a kern table
  // By the two characters' rows; each row made on first use, as most fonts meet few characters.
  std::vector<std::unique_ptr<Pair[]>> pairs_;
  std::unordered_map<std::uint32_t, Pair> otherPairs_;
  std::unordered_map<std::uint32_t, Pair> commonInLatin_;
  std::vector<std::int32_t> advances_;  // scratch: per character, kerning included
};

}  // namespace lumidoc::report
