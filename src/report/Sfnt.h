// Reading the big-endian numbers of TrueType and OpenType tables. Reads past the end of a
// table give 0, so that a truncated table reads as an empty one.
#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <utility>
#include <vector>

namespace lumidoc::report::sfnt {

inline quint32 U16(const QByteArray &data, qsizetype at) {
  if (at < 0 || at + 2 > data.size()) return 0;
  return quint32(quint8(data[at])) << 8 | quint8(data[at + 1]);
}
inline qint32 S16(const QByteArray &data, qsizetype at) { return qint16(quint16(U16(data, at))); }
inline quint32 U32(const QByteArray &data, qsizetype at) {
  return U16(data, at) << 16 | U16(data, at + 2);
}

// One subtable of a version 0 kern table: its coverage (format in the high byte, horizontal in
// bit 0) and, for format 0, its pairs as (left glyph << 16 | right glyph, value), sorted by the
// glyphs with the table's order kept among equal ones.
struct KernSubtable {
  quint32 coverage = 0;
  std::vector<std::pair<quint32, qint32>> pairs;
};

// The subtables of a version 0 kern table, in order. `complete` is false when the table is of
// another version or a subtable is malformed (the list then stops before it).
std::vector<KernSubtable> KernSubtables(const QByteArray &kern, bool &complete);

}  // namespace lumidoc::report::sfnt
