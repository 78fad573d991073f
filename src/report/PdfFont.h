// A TrueType face as our PDF writer embeds it: a Type0 font with Identity-H encoding over a
// CIDFontType2 whose CIDs are the glyph IDs, a width array, a ToUnicode map, and the font program
// reduced to the glyphs a document uses.
#pragma once

#include <QByteArray>
#include <QRawFont>
#include <QString>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace lumidoc::report::pdf {

// Appends `value` with at most `decimals` decimals and no trailing zeros, as PDF numbers are
// written ("12.5", "-3", "0").
void AppendNumber(std::string &out, double value, int decimals = 2);

// What the PDF objects of a face need of its font file: the tables a subset is built from, the
// advances, the kerning pairs and the descriptor's values. Read once per process and font file
// (FaceData::For) and shared, read-only, by every export that uses the face.
struct FaceData {
  // The shared data of `font`'s face, read on first use. Never null.
  static std::shared_ptr<const FaceData> For(const QRawFont &font);

  QString problem;  // empty when the face can go into a PDF
  std::map<std::string, QByteArray>
      tables;  // sfnt tables by tag, as QRawFont::fontTable gives them
  double unitsPerEm = 1000;
  std::vector<double> widths;  // per glyph, thousandths of an em (rounded as written)
  std::vector<std::pair<quint32, int>> kerning;  // (left << 16 | right, value), sorted
  std::vector<bool> kernsLeft;  // per glyph: whether it starts any pair (most do not)
  std::string postScriptName;
  int bbox[4] = {0, 0, 0, 0};
  int ascent = 800, descent = -200, capHeight = 700;
  double italicAngle = 0;
  bool fixedPitch = false, serif = false, italic = false;

  const QByteArray &Table(const std::string &tag) const;
};

// The glyphs of the face reduced to `used` (glyph IDs; glyph 0 and the components of composite
// glyphs are kept too). Glyph IDs stay the same: unused glyphs become empty. Hinting is left out
// (glyph instructions and the fpgm, prep and cvt tables): viewers scale the outlines freely, as
// our own pages do. Returns an empty array when the tables are not a glyf based TrueType font or
// are malformed.
QByteArray SubsetTrueType(const FaceData &face, const std::vector<bool> &used);
QByteArray SubsetTrueType(const QRawFont &font, const std::vector<bool> &used);

class FontFace {
 public:
  // Empty message on success; otherwise why the face cannot go into a PDF.
  static QString Check(const QRawFont &font);
  explicit FontFace(const QRawFont &font);

  const QRawFont &raw() const { return raw_; }
  // The face's shared data (the same object for every export of the face) and the glyphs used.
  const FaceData &data() const { return *data_; }
  const std::vector<bool> &used() const { return used_; }
  double unitsPerEm() const { return data_->unitsPerEm; }
  int glyphCount() const { return int(data_->widths.size()); }
  // Whether the face is an italic design; an italic asked of an upright face is sheared.
  bool italic() const { return data_->italic; }
  // The advance of a glyph in thousandths of an em, as the width array states it.
  double Width(quint32 glyph) const {
    return glyph < data_->widths.size() ? data_->widths[glyph] : 0;
  }
  // The glyph of a character (0: the face has none), from the face's character map.
  quint32 Glyph(char32_t character);
  // The kerning between two glyphs in font units, from the kern table as Qt applies it.
  int Kerning(quint32 left, quint32 right) const;
  // Records that `glyph` is drawn for the UTF-16 text at `unicode` (`length` units).
  void Use(quint32 glyph, const QChar *unicode, qsizetype length) {
    if (glyph < used_.size() && !used_[glyph]) {
      used_[glyph] = true;
      unicode_.emplace(glyph, QString(unicode, length));
      baseFontName_.clear();
    }
  }

  // The objects of the font: a Type0 dictionary referring to `descendant`, and so on.
  std::string BaseFontName() const;  // subset tag + PostScript name
  std::string Type0(int descendant, int toUnicode) const;
  std::string CidFont(int descriptor) const;
  std::string Descriptor(int fontFile) const;
  std::string ToUnicode() const;
  // The subset font program; the whole font when it cannot be subset.
  QByteArray Program() const;

 private:
  std::shared_ptr<const FaceData> data_;
  QRawFont raw_;                                  // at one pixel per font unit
  std::vector<bool> used_;                        // per glyph
  std::unordered_map<quint32, QString> unicode_;  // of the glyphs used
  mutable std::string baseFontName_;              // made once the glyphs are all used
  // Glyphs of the characters looked up: a table for the scripts of our documents (most
  // characters), a map for the rest. kUnknown: not looked up yet.
  std::vector<quint16> commonGlyphs_;
  std::unordered_map<char32_t, quint32> otherGlyphs_;
};

}  // namespace lumidoc::report::pdf
