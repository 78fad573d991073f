// Reading the big-endian numbers of TrueType and OpenType tables. Reads past the end of a
// table give 0, so that a truncated table reads as an empty one.
#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace lumidoc::report::sfnt {

inline quint32 U16(const QByteArray &data, qsizetype at) {
  if (at < 0 || at + 2 > data.size()) return 0;
  return quint32(quint8(data[at])) << 8 | quint8(data[at + 1]);
}
inline qint32 S16(const QByteArray &data, qsizetype at) { return qint16(quint16(U16(data, at))); }
inline quint32 U32(const QByteArray &data, qsizetype at) {
  return U16(data, at) << 16 | U16(data, at + 2);
}

}  // namespace lumidoc::report::sfnt
