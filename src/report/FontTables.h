// What shaping does to plain horizontal text of one face, read once from the face's own OpenType
// tables: the kerning of each pair of glyphs, and which glyphs shaping may substitute or move in
// any other way. Measuring text adds these up instead of shaping every new pair through Qt.
//
// Only what the tables plainly state is followed, as the shaper applies it to left-to-right
// Latin text and to text of characters common to all scripts (digits, punctuation, blanks):
// pair adjustments of advances in the GPOS kern feature, or else the kern table. A face whose
// tables need more (placement or device adjustments, kerning that moves the second glyph,
// features that differ by language, font variations, AAT tables, offsets out of the table) is
// not usable here, and its text is measured by shaping.
#pragma once

#include <QByteArray>
#include <QRawFont>
#include <cstdint>
#include <functional>
#include <vector>

#include "Sfnt.h"

namespace lumidoc::report {

class FontTables {
 public:
  explicit FontTables(const QRawFont &font);
  // The tables by tag ("GPOS", "head"...), empty when the face has none.
  using TableReader = std::function<QByteArray(const char *tag)>;
  explicit FontTables(const TableReader &table);

  bool usable() const { return usable_; }

  // False when shaping may do more to `glyph` than kern it: a substitution, a ligature, a
  // contextual form or a positioning other than pair kerning can start at it, or the font calls
  // it a mark.
  bool Plain(std::uint32_t glyph) const { return glyph < plain_.size() && plain_[glyph]; }

  enum class Script { Latin, Common };
  // The kerning the shaper adds to the advances of two plain glyphs in a row, in 1/64 pixel, for
  // a font size of `scale` 1/64 pixels per em (the scale the shaper is given).
  struct Pair {
    std::int32_t first = 0;
    std::int32_t second = 0;
  };
  Pair Kerning(std::uint32_t left, std::uint32_t right, Script script, std::int64_t scale) const;

 private:
  // A pair adjustment subtable (format 1 or 2) of a GPOS kern lookup, at `at` in gpos_.
  struct PairSubtable {
    qsizetype at = 0;
    std::uint32_t format = 0;
    std::uint32_t valueSize = 0;  // bytes of the first glyph's value record
    bool advance = false;         // the record holds an X advance, its first field
  };
  using Lookup = std::vector<PairSubtable>;
  struct ScriptKerning {
    std::vector<Lookup> lookups;  // in the order the shaper applies them
    bool kernTable = false;       // no GPOS kern feature: the kern table applies
  };
  struct Subtable {
    qsizetype at = 0;
    std::uint32_t type = 0;  // extension subtables resolved
  };

  // Whether a GSUB or GPOS table is absent or of a version followed here.
  bool Readable(const QByteArray &table);
  void ReadLayoutTables();
  void ReadKernTable(const QByteArray &kern);
  // The lookups that the features `tags` of `script` (or of the script the shaper falls back
  // to) use, in lookup order; `found` tells whether one of the features is there at all.
  std::vector<std::uint32_t> ActiveLookups(const QByteArray &table, Script script,
                                           const std::vector<const char *> &tags, bool &found);
  qsizetype LookupAt(const QByteArray &table, std::uint32_t index);
  std::vector<Subtable> SubtablesOf(const QByteArray &table, qsizetype lookup,
                                    std::uint32_t extensionType);
  void MarkLookupStarts(const QByteArray &table, std::uint32_t index, bool positioning);
  void MarkCoverage(const QByteArray &table, qsizetype coverage);
  void ReadPairLookup(std::uint32_t index, Lookup &out);
  std::int32_t PairValue(const PairSubtable &subtable, std::uint32_t left, std::uint32_t right,
                         bool &applied) const;

  bool usable_ = false;
  std::uint32_t unitsPerEm_ = 0;
  std::vector<bool> plain_;
  QByteArray gsub_, gpos_;
  ScriptKerning latin_, common_;
  std::vector<sfnt::KernSubtable> kernTables_;
};

}  // namespace lumidoc::report
