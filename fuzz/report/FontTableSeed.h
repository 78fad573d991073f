// The input of the font-table fuzz target, shared with the tests that read its seeds: the GDEF,
// GSUB, GPOS and kern tables in turn, each after its length in two bytes (big-endian), read as
// a face of 300 glyphs and 2048 units an em (the head and maxp tables are made here).
#pragma once

#include <QByteArray>
#include <algorithm>
#include <array>
#include <cstring>

#include "FontTables.h"

namespace lumidoc::report::seed {

constexpr std::uint32_t kGlyphs = 300;

inline FontTables FontTablesOf(const QByteArray &bytes) {
  std::array<QByteArray, 4> tables;
  qsizetype at = 0;
  for (QByteArray &table : tables) {
    if (at + 2 > bytes.size()) break;
    const qsizetype length = std::min<qsizetype>(
        qsizetype(quint8(bytes[at])) << 8 | quint8(bytes[at + 1]), bytes.size() - at - 2);
    table = bytes.mid(at + 2, length);
    at += 2 + length;
  }
  QByteArray head(54, '\0'), maxp(6, '\0');
  head[18] = char(2048 >> 8);  // units per em
  maxp[4] = char(kGlyphs >> 8);
  maxp[5] = char(kGlyphs & 0xff);
  return FontTables([&](const char *tag) -> QByteArray {
    if (!std::strcmp(tag, "head")) return head;
    if (!std::strcmp(tag, "maxp")) return maxp;
    const char *const tags[] = {"GDEF", "GSUB", "GPOS", "kern"};
    for (std::size_t i = 0; i < tables.size(); ++i)
      if (!std::strcmp(tag, tags[i])) return tables[i];
    return {};
  });
}

}  // namespace lumidoc::report::seed
