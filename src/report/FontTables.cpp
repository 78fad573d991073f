#include "FontTables.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "Sfnt.h"

namespace lumidoc::report {

namespace {

using sfnt::S16;
using sfnt::U16;
using sfnt::U32;

// The features the shaper turns on by itself for left-to-right horizontal text of the default
// shaper (Latin and common characters), besides kern. frac, numr and dnom only act around a
// fraction slash, which measuring leaves to shaping.
const std::vector<const char *> kSubstitutionFeatures = {
    "ccmp", "locl", "rlig", "rclt", "calt", "clig", "liga", "ltra", "ltrm", "rvrn", "rand"};
const std::vector<const char *> kPositioningFeatures = {"abvm", "blwm", "mark", "mkmk",
                                                        "curs", "dist", "trak"};
const std::vector<const char *> kKerningFeature = {"kern"};

// More language systems than any font needs: each is compared with the default, so a
// malformed table would make that long.
constexpr std::uint32_t kMostLanguages = 256;
constexpr std::uint32_t kIgnoreBaseGlyphs = 0x0002;
constexpr std::uint32_t kIgnoreLigatures = 0x0004;
constexpr std::uint32_t kValueXAdvance = 0x0004;
constexpr std::uint32_t kValueYAdvance = 0x0008;  // not applied to horizontal text

bool TagIs(const QByteArray &table, qsizetype at, const char *tag) {
  return at >= 0 && at + 4 <= table.size() && std::memcmp(table.constData() + at, tag, 4) == 0;
}

// A count of records as the table states it, but never more records than the table holds
// from `records` on: a malformed count cannot make a loop run past the table.
std::uint32_t Count(const QByteArray &t, qsizetype countAt, qsizetype records, qsizetype size) {
  if (records < 0 || records > t.size()) return 0;
  return std::uint32_t(std::min<qsizetype>(U16(t, countAt), (t.size() - records) / size));
}

// The index of `glyph` in a Coverage table, or -1.
int CoverageIndex(const QByteArray &t, qsizetype coverage, std::uint32_t glyph) {
  const std::uint32_t format = U16(t, coverage);
  const std::uint32_t count = Count(t, coverage + 2, coverage + 4, format == 1 ? 2 : 6);
  std::uint32_t low = 0, high = count;
  while (low < high) {
    const std::uint32_t mid = (low + high) / 2;
    if (format == 1) {
      const std::uint32_t g = U16(t, coverage + 4 + qsizetype(mid) * 2);
      if (g == glyph) return int(mid);
      if (g < glyph)
        low = mid + 1;
      else
        high = mid;
    } else if (format == 2) {
      const qsizetype range = coverage + 4 + qsizetype(mid) * 6;
      const std::uint32_t start = U16(t, range), end = U16(t, range + 2);
      if (glyph < start)
        high = mid;
      else if (glyph > end)
        low = mid + 1;
      else
        return int(U16(t, range + 4) + glyph - start);
    } else {
      return -1;
    }
  }
  return -1;
}

// The class of `glyph` in a ClassDef table (0 when it lists none).
std::uint32_t ClassOf(const QByteArray &t, qsizetype classDef, std::uint32_t glyph) {
  const std::uint32_t format = U16(t, classDef);
  if (format == 1) {
    const std::uint32_t start = U16(t, classDef + 2);
    const std::uint32_t count = Count(t, classDef + 4, classDef + 6, 2);
    return glyph >= start && glyph - start < count
               ? U16(t, classDef + 6 + qsizetype(glyph - start) * 2)
               : 0;
  }
  if (format != 2) return 0;
  std::uint32_t low = 0, high = Count(t, classDef + 2, classDef + 4, 6);
  while (low < high) {
    const std::uint32_t mid = (low + high) / 2;
    const qsizetype range = classDef + 4 + qsizetype(mid) * 6;
    if (glyph < U16(t, range))
      high = mid;
    else if (glyph > U16(t, range + 2))
      low = mid + 1;
    else
      return U16(t, range + 4);
  }
  return 0;
}

// Calls `each(first, last, class)` for every range of a ClassDef table.
template <typename Each>
void ForEachClassRange(const QByteArray &t, qsizetype classDef, Each each) {
  const std::uint32_t format = U16(t, classDef);
  if (format == 1) {
    const std::uint32_t start = U16(t, classDef + 2);
    const std::uint32_t count = Count(t, classDef + 4, classDef + 6, 2);
    for (std::uint32_t i = 0; i < count; ++i)
      each(start + i, start + i, U16(t, classDef + 6 + qsizetype(i) * 2));
  } else if (format == 2) {
    for (std::uint32_t i = 0, n = Count(t, classDef + 2, classDef + 4, 6); i < n; ++i) {
      const qsizetype range = classDef + 4 + qsizetype(i) * 6;
      each(U16(t, range), U16(t, range + 2), U16(t, range + 4));
    }
  }
}

// The shaper scales font units as `value * scale / unitsPerEm` in 16.16 fixed point, rounded.
std::int32_t Scaled(std::int32_t value, std::int64_t multiplier) {
  return static_cast<std::int32_t>((value * multiplier + 32768) >> 16);
}

std::vector<std::uint32_t> FeatureLookups(const QByteArray &t, qsizetype langSys,
                                          const std::vector<const char *> &tags, bool &found) {
  std::vector<std::uint32_t> lookups;
  const qsizetype featureList = U16(t, 6);
  const std::uint32_t features = Count(t, featureList, featureList + 2, 6);
  auto add = [&](std::uint32_t index) {
    if (index >= features) return;
    const qsizetype record = featureList + 2 + qsizetype(index) * 6;
    const bool wanted = std::any_of(tags.begin(), tags.end(),
                                    [&](const char *tag) { return TagIs(t, record, tag); });
    if (!wanted) return;
    found = true;
    const qsizetype feature = featureList + U16(t, record + 4);
    for (std::uint32_t i = 0, n = Count(t, feature + 2, feature + 4, 2); i < n; ++i)
      lookups.push_back(U16(t, feature + 4 + qsizetype(i) * 2));
  };
  const std::uint32_t required = U16(t, langSys + 2);
  if (required != 0xffff) add(required);
  for (std::uint32_t i = 0, n = Count(t, langSys + 4, langSys + 6, 2); i < n; ++i)
    add(U16(t, langSys + 6 + qsizetype(i) * 2));
  std::sort(lookups.begin(), lookups.end());
  lookups.erase(std::unique(lookups.begin(), lookups.end()), lookups.end());
  return lookups;
}

// The Script table the shaper picks for `script`, as it falls back when the font lacks the
// script's own tag; 0 when there is none.
qsizetype ScriptTable(const QByteArray &t, FontTables::Script script) {
  const qsizetype scriptList = U16(t, 4);
  const std::uint32_t count = Count(t, scriptList, scriptList + 2, 6);
  auto find = [&](const char *tag) -> qsizetype {
    for (std::uint32_t i = 0; i < count; ++i) {
      const qsizetype record = scriptList + 2 + qsizetype(i) * 6;
      if (TagIs(t, record, tag)) return scriptList + U16(t, record + 4);
    }
    return 0;
  };
  const std::array<const char *, 3> fallbacks = {"DFLT", "dflt", "latn"};
  if (script == FontTables::Script::Latin) {
    if (const qsizetype at = find("latn")) return at;
  }
  for (const char *tag : fallbacks) {
    if (const qsizetype at = find(tag)) return at;
  }
  return 0;
}

}  // namespace

FontTables::FontTables(const QRawFont &font)
    : FontTables([&font](const char *tag) {
        return font.isValid() ? font.fontTable(tag) : QByteArray();
      }) {}

FontTables::FontTables(const TableReader &table) {
  const QByteArray head = table("head"), maxp = table("maxp");
  unitsPerEm_ = U16(head, 18);
  const std::uint32_t glyphs = U16(maxp, 4);
  if (unitsPerEm_ == 0 || glyphs == 0) return;
  // Tables the shaper would prefer, or that change glyphs by axis: not followed here.
  for (const char *tag : {"morx", "mort", "kerx", "trak", "fvar"}) {
    if (!table(tag).isEmpty()) return;
  }
  usable_ = true;
  plain_.assign(glyphs, true);
  const QByteArray gdef = table("GDEF");
  if (U16(gdef, 0) == 1 && U16(gdef, 4) != 0) {
    ForEachClassRange(gdef, U16(gdef, 4),
                      [&](std::uint32_t first, std::uint32_t last, std::uint32_t glyphClass) {
                        if (glyphClass < 3) return;  // marks and components are left to shaping
                        for (std::uint32_t g = first; g <= last && g < glyphs; ++g)
                          plain_[g] = false;
                      });
  }
  gsub_ = table("GSUB");
  gpos_ = table("GPOS");
  ReadLayoutTables();
  if (latin_.kernTable || common_.kernTable) ReadKernTable(table("kern"));
}

bool FontTables::Readable(const QByteArray &t) {
  if (t.isEmpty()) return true;
  if (U16(t, 0) != 1 || t.size() < 10) return usable_ = false;
  // Feature variations substitute lookups by axis and condition.
  if (U16(t, 2) >= 1 && U32(t, 10) != 0) return usable_ = false;
  return true;
}

std::vector<std::uint32_t> FontTables::ActiveLookups(const QByteArray &t, Script script,
                                                     const std::vector<const char *> &tags,
                                                     bool &found) {
  found = false;
  const qsizetype scriptTable = ScriptTable(t, script);
  if (scriptTable == 0) return {};
  const qsizetype defaultLangSys = U16(t, scriptTable);
  std::vector<std::uint32_t> lookups;
  if (defaultLangSys != 0) lookups = FeatureLookups(t, scriptTable + defaultLangSys, tags, found);
  // The language of the text picks a language system: it must not change what applies.
  const std::uint32_t languages = Count(t, scriptTable + 2, scriptTable + 4, 6);
  if (languages > kMostLanguages) usable_ = false;
  for (std::uint32_t i = 0; i < languages && usable_; ++i) {
    bool foundInLanguage = false;
    const qsizetype langSys = scriptTable + U16(t, scriptTable + 4 + qsizetype(i) * 6 + 4);
    if (FeatureLookups(t, langSys, tags, foundInLanguage) != lookups || foundInLanguage != found) {
      usable_ = false;
    }
  }
  return lookups;
}

qsizetype FontTables::LookupAt(const QByteArray &t, std::uint32_t index) {
  const qsizetype lookupList = U16(t, 8);
  if (index >= Count(t, lookupList, lookupList + 2, 2)) {
    usable_ = false;
    return -1;
  }
  const qsizetype lookup = lookupList + U16(t, lookupList + 2 + qsizetype(index) * 2);
  if (lookup + 6 > t.size()) {
    usable_ = false;
    return -1;
  }
  return lookup;
}

std::vector<FontTables::Subtable> FontTables::SubtablesOf(const QByteArray &t, qsizetype lookup,
                                                          std::uint32_t extensionType) {
  std::vector<Subtable> out;
  const std::uint32_t type = U16(t, lookup);
  for (std::uint32_t i = 0, n = Count(t, lookup + 4, lookup + 6, 2); i < n; ++i) {
    Subtable s{lookup + U16(t, lookup + 6 + qsizetype(i) * 2), type};
    if (type == extensionType) {
      s.type = U16(t, s.at + 2);
      s.at += U32(t, s.at + 4);
    }
    if (s.at + 4 > t.size()) {
      usable_ = false;
      continue;
    }
    out.push_back(s);
  }
  return out;
}

void FontTables::MarkCoverage(const QByteArray &t, qsizetype coverage) {
  const std::uint32_t format = U16(t, coverage);
  const std::uint32_t count = Count(t, coverage + 2, coverage + 4, format == 1 ? 2 : 6);
  if (coverage <= 0 || coverage + 4 > t.size() || (format != 1 && format != 2)) {
    usable_ = false;
    return;
  }
  for (std::uint32_t i = 0; i < count; ++i) {
    if (format == 1) {
      const std::uint32_t g = U16(t, coverage + 4 + qsizetype(i) * 2);
      if (g < plain_.size()) plain_[g] = false;
    } else {
      const qsizetype range = coverage + 4 + qsizetype(i) * 6;
      for (std::uint32_t g = U16(t, range), end = U16(t, range + 2); g <= end && g < plain_.size();
           ++g)
        plain_[g] = false;
    }
  }
}

// Every lookup starts at a glyph of its subtable's first coverage (of the input, in contextual
// lookups): a glyph outside them all is never touched by it.
void FontTables::MarkLookupStarts(const QByteArray &t, std::uint32_t index, bool positioning) {
  const qsizetype lookup = LookupAt(t, index);
  if (lookup < 0) return;
  const std::uint32_t contextual = positioning ? 7 : 5, chained = positioning ? 8 : 6;
  for (const Subtable &s : SubtablesOf(t, lookup, positioning ? 9 : 7)) {
    const std::uint32_t format = U16(t, s.at);
    qsizetype coverage = s.at + U16(t, s.at + 2);
    if (s.type == contextual && format == 3) {
      coverage = U16(t, s.at + 2) ? s.at + U16(t, s.at + 6) : 0;
    } else if (s.type == chained && format == 3) {
      const qsizetype input = s.at + 4 + qsizetype(U16(t, s.at + 2)) * 2;
      coverage = U16(t, input) ? s.at + U16(t, input + 2) : 0;
    }
    MarkCoverage(t, coverage);
  }
}

void FontTables::ReadPairLookup(std::uint32_t index, Lookup &out) {
  const qsizetype lookup = LookupAt(gpos_, index);
  if (lookup < 0) return;
  const std::uint32_t flags = U16(gpos_, lookup + 2);
  const std::vector<Subtable> subtables = SubtablesOf(gpos_, lookup, 9);
  if (std::any_of(subtables.begin(), subtables.end(),
                  [](const Subtable &s) { return s.type != 2; })) {
    // Kerning by context or by other means: left to shaping wherever it may start.
    MarkLookupStarts(gpos_, index, true);
    return;
  }
  if (flags & (kIgnoreBaseGlyphs | kIgnoreLigatures)) usable_ = false;
  for (const Subtable &s : subtables) {
    if (s.type != 2) continue;
    const std::uint32_t format = U16(gpos_, s.at), first = U16(gpos_, s.at + 4);
    const std::uint32_t second = U16(gpos_, s.at + 6);
    // Only advances of the first glyph: a second value record makes the shaper skip the next
    // pair, and placements and device tables move glyphs by other rules.
    if ((format != 1 && format != 2) || second != 0 ||
        (first & ~(kValueXAdvance | kValueYAdvance)) != 0) {
      usable_ = false;
      continue;
    }
    out.push_back({s.at, format, 2 * std::uint32_t(__builtin_popcount(first)),
                   (first & kValueXAdvance) != 0});
  }
}

void FontTables::ReadLayoutTables() {
  if (!Readable(gsub_) || !Readable(gpos_)) return;
  for (Script script : {Script::Latin, Script::Common}) {
    bool found = false;
    if (!gsub_.isEmpty()) {
      for (std::uint32_t l : ActiveLookups(gsub_, script, kSubstitutionFeatures, found))
        MarkLookupStarts(gsub_, l, false);
    }
    ScriptKerning &kerning = script == Script::Latin ? latin_ : common_;
    kerning.kernTable = true;
    if (gpos_.isEmpty()) continue;
    for (std::uint32_t l : ActiveLookups(gpos_, script, kPositioningFeatures, found))
      MarkLookupStarts(gpos_, l, true);
    const std::vector<std::uint32_t> kernLookups =
        ActiveLookups(gpos_, script, kKerningFeature, found);
    // A GPOS kern feature replaces the kern table, even when it holds no lookup.
    kerning.kernTable = !found;
    for (std::uint32_t l : kernLookups) {
      Lookup lookup;
      ReadPairLookup(l, lookup);
      kerning.lookups.push_back(std::move(lookup));
    }
  }
}

void FontTables::ReadKernTable(const QByteArray &kern) {
  if (kern.isEmpty()) return;
  bool complete = false;
  kernTables_ = sfnt::KernSubtables(kern, complete);
  // Horizontal pairs (format 0) only; the Apple layout, cross-stream, minimum and other formats
  // are not followed.
  if (!complete || std::any_of(kernTables_.begin(), kernTables_.end(),
                               [](const sfnt::KernSubtable &t) { return t.coverage != 0x0001; }))
    usable_ = false;
}

std::int32_t FontTables::PairValue(const PairSubtable &s, std::uint32_t left, std::uint32_t right,
                                   bool &applied) const {
  const QByteArray &t = gpos_;
  applied = false;
  const int index = CoverageIndex(t, s.at + U16(t, s.at + 2), left);
  if (index < 0) return 0;
  qsizetype record = -1;
  if (s.format == 1) {
    if (std::uint32_t(index) >= Count(t, s.at + 8, s.at + 10, 2)) return 0;
    const qsizetype set = s.at + U16(t, s.at + 10 + qsizetype(index) * 2);
    const qsizetype size = 2 + s.valueSize;
    std::uint32_t low = 0, high = Count(t, set, set + 2, size);
    while (low < high) {
      const std::uint32_t mid = (low + high) / 2;
      const qsizetype at = set + 2 + qsizetype(mid) * size;
      const std::uint32_t second = U16(t, at);
      if (second == right) {
        record = at + 2;
        break;
      }
      if (second < right)
        low = mid + 1;
      else
        high = mid;
    }
    if (record < 0) return 0;
  } else {
    const std::uint32_t class1 = ClassOf(t, s.at + U16(t, s.at + 8), left);
    const std::uint32_t class2 = ClassOf(t, s.at + U16(t, s.at + 10), right);
    const std::uint32_t classes1 = U16(t, s.at + 12), classes2 = U16(t, s.at + 14);
    if (class1 >= classes1 || class2 >= classes2) return 0;
    record = s.at + 16 + qsizetype(class1 * classes2 + class2) * s.valueSize;
  }
  // A pair found applies, even when it adjusts nothing: later subtables are not looked at.
  applied = true;
  return s.advance ? S16(t, record) : 0;
}

FontTables::Pair FontTables::Kerning(std::uint32_t left, std::uint32_t right, Script script,
                                     std::int64_t scale) const {
  const ScriptKerning &kerning = script == Script::Latin ? latin_ : common_;
  const std::int64_t multiplier = (scale << 16) / unitsPerEm_;
  Pair pair;
  for (const Lookup &lookup : kerning.lookups) {
    for (const PairSubtable &subtable : lookup) {
      bool applied = false;
      const std::int32_t value = PairValue(subtable, left, right, applied);
      if (!applied) continue;
      pair.first += Scaled(value, multiplier);
      break;
    }
  }
  if (!kerning.kernTable) return pair;
  // The kern table's value is shared between the two glyphs.
  const quint32 key = left << 16 | right;
  for (const sfnt::KernSubtable &table : kernTables_) {
    auto it = std::lower_bound(table.pairs.begin(), table.pairs.end(), key,
                               [](const auto &entry, quint32 k) { return entry.first < k; });
    if (it == table.pairs.end() || it->first != key) continue;
    const std::int32_t value = Scaled(it->second, multiplier);
    if (value == 0) continue;
    pair.first += value >> 1;
    pair.second += value - (value >> 1);
  }
  return pair;
}

}  // namespace lumidoc::report
