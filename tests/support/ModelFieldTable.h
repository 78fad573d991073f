// Tables of document-model fields compared as text, so that one failing row names its path:
// the helpers of the reader and loading tests of both document kinds.
#pragma once

#include <gtest/gtest.h>

#include <charconv>
#include <cstdio>
#include <string>
#include <type_traits>
#include <vector>

#include "LmdTypes.h"

namespace lumidoc::testing {

inline std::string Txt(const std::string &s) { return s; }
inline std::string Txt(const char *s) { return s; }
inline std::string Txt(int32_t v) { return std::to_string(v); }
inline std::string Txt(double d) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d);
  return std::string(buf, end);
}
// Money and quantities: the decimal value without trailing zeros ("12.35", "10", "-0.5").
inline std::string Txt(Currency c) {
  const int64_t raw = c.Raw();
  const uint64_t magnitude = raw < 0 ? 0 - static_cast<uint64_t>(raw) : static_cast<uint64_t>(raw);
  std::string s = std::to_string(magnitude / 10000);
  std::string frac = std::to_string(magnitude % 10000);
  frac.insert(0, 4 - frac.size(), '0');
  while (!frac.empty() && frac.back() == '0') frac.pop_back();
  if (!frac.empty()) s += "." + frac;
  return raw < 0 ? "-" + s : s;
}
// Enumerations by ordinal: compare with Txt(TdfeX::member).
template <typename E>
requires std::is_enum_v<E> std::string Txt(E e) {
  std::string text = "#";  // appended, not "#" + ...: GCC 12 warns wrongly about that at -O3
  return text.append(std::to_string(static_cast<int>(e)));
}
// Date-times as "YYYY-MM-DD hh:mm:ss"; 0 (no date read) as "0".
inline std::string When(TDateTime t) {
  if (t == 0) return "0";
  const DateParts p = DecodeDateTime(t);
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", p.year, p.month, p.day, p.hour,
                p.minute, p.second);
  return buf;
}

struct FieldRow {
  const char *path;
  std::string actual;
  std::string expected;
};

inline void ExpectFields(const std::vector<FieldRow> &rows) {
  for (const FieldRow &row : rows) EXPECT_EQ(row.actual, row.expected) << row.path;
}

}  // namespace lumidoc::testing
