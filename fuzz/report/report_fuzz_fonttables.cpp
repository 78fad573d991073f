// Feeds arbitrary GDEF, GSUB, GPOS and kern tables to the reader of a face's shaping tables
// (the face's head and maxp are made for it, so that the tables are read at all), then asks it
// which glyphs are plain and how pairs kern, in Latin and in common text.
#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "FontTableSeed.h"

using namespace lumidoc::report;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const FontTables font =
      seed::FontTablesOf(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
  if (!font.usable()) return 0;
  volatile std::int64_t sum = 0;
  for (std::uint32_t g = 0; g < seed::kGlyphs + 2; ++g) sum = sum + font.Plain(g);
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
