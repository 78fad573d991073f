/*
 * Walks the subtables of a kern table one after another, by their lengths, and collects the glyph
 * pairs of those in format 0.
 */
#include "Sfnt.h"

#include <algorithm>

namespace lumidoc::report::sfnt {

std::vector<KernSubtable> KernSubtables(const QByteArray &kern, bool &complete) {
  std::vector<KernSubtable> subtables;
  complete = U16(kern, 0) == 0;
  if (!complete) return subtables;
  qsizetype at = 4;
  for (quint32 i = 0, n = U16(kern, 2); i < n; ++i) {
    const quint32 length = U16(kern, at + 2);
    if (at + 6 > kern.size() || U16(kern, at) != 0 || length < 6 ||
        at + qsizetype(length) > kern.size()) {
      complete = false;
      break;
    }
    KernSubtable subtable;
    subtable.coverage = U16(kern, at + 4);
    if ((subtable.coverage >> 8) == 0 && length >= 14) {
      // The stated count is capped by what the length can hold, after 14 bytes of headers and with
      // 6 bytes per pair: a length of 26 gives at most 2 pairs.
      const quint32 count = std::min<quint32>(U16(kern, at + 6), (length - 14) / 6);
      for (quint32 p = 0; p < count; ++p) {
        const qsizetype pair = at + 14 + qsizetype(p) * 6;
        subtable.pairs.emplace_back(U16(kern, pair) << 16 | U16(kern, pair + 2),
                                    S16(kern, pair + 4));
      }
      std::stable_sort(subtable.pairs.begin(), subtable.pairs.end(),
                       [](const auto &a, const auto &b) { return a.first < b.first; });
    }
    subtables.push_back(std::move(subtable));
    at += length;
  }
  return subtables;
}

}  // namespace lumidoc::report::sfnt
