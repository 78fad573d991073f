// Feeds arbitrary GDEF, GSUB, GPOS and kern tables to the reader of a face's shaping tables
// (the face's head and maxp are made here, so that the tables are read at all), then asks it
// which glyphs are plain and how pairs kern, in Latin and in common text.
#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "FontTables.h"

using namespace lumidoc::report;

namespace {

constexpr std::uint32_t kGlyphs = 300;

QByteArray Head() {
  QByteArray head(54, '\0');
  head[18] = char(2048 >> 8);  // units per em
  head[19] = char(2048 & 0xff);
  return head;
}

QByteArray Maxp() {
  QByteArray maxp(6, '\0');
  maxp[4] = char(kGlyphs >> 8);
  maxp[5] = char(kGlyphs & 0xff);
  return maxp;
}

}  // namespace

// The input is the four tables in turn, each after its length in two bytes (big-endian).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  QByteArray tables[4];
  std::size_t at = 0;
  for (QByteArray &table : tables) {
    if (at + 2 > size) break;
    const std::size_t length = std::min<std::size_t>((data[at] << 8) | data[at + 1], size - at - 2);
    table = QByteArray(reinterpret_cast<const char *>(data + at + 2), qsizetype(length));
    at += 2 + length;
  }
  const QByteArray head = Head(), maxp = Maxp();
  const FontTables font([&](const char *tag) -> QByteArray {
    if (!std::strcmp(tag, "head")) return head;
    if (!std::strcmp(tag, "maxp")) return maxp;
    if (!std::strcmp(tag, "GDEF")) return tables[0];
    if (!std::strcmp(tag, "GSUB")) return tables[1];
    if (!std::strcmp(tag, "GPOS")) return tables[2];
    if (!std::strcmp(tag, "kern")) return tables[3];
    return {};
  });
  if (!font.usable()) return 0;
  volatile std::int64_t sum = 0;
  for (std::uint32_t g = 0; g < kGlyphs + 2; ++g) sum = sum + font.Plain(g);
  for (std::uint32_t a = 0; a < 40; ++a) {
    for (std::uint32_t b = 0; b < 40; ++b) {
      for (auto script : {FontTables::Script::Latin, FontTables::Script::Common}) {
        const FontTables::Pair pair = font.Kerning(a, b, script, 64 * 73);
        sum = sum + pair.first + pair.second;
      }
    }
  }
  return 0;
}
