// Code tables of the national layouts shared by NF-e and CT-e: every classifying code is an
// enumeration read and written through one pair of generic routines over a table of rows.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace lumidoc {

// One row of a code table: the code text and its member. Rows are searched in order.
template <typename E>
struct CodeRow {
  std::string_view code;
  E member;
};

namespace detail {
inline bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = char(x - 32);
    if (y >= 'a' && y <= 'z') y = char(y - 32);
    if (x != y) return false;
  }
  return true;
}
}  // namespace detail

// Every row is compared and a later match wins; an unknown code gives the member of the
// first row with ok false.
template <typename E>
E StrToEnumerado(bool &ok, std::string_view s, std::span<const CodeRow<E>> rows) {
  const CodeRow<E> *found = nullptr;
  for (const auto &row : rows)
    if (detail::EqualsIgnoringAsciiCase(s, row.code)) found = &row;
  ok = found != nullptr;
  return found ? found->member : rows.front().member;
}

// A member with several rows gets the code of its last row; one without a row gets "".
template <typename E>
std::string EnumeradoToStr(E t, std::span<const CodeRow<E>> rows) {
  std::string_view result;
  for (const auto &row : rows)
    if (row.member == t) result = row.code;
  return std::string(result);
}

// The kind of value that TLeitor::rCampo returns.
enum class TdfeTipoCampo : uint8_t {
  tcStr, tcInt, tcDat, tcDatHor, tcEsp, tcDe2, tcDe3, tcDe4, tcDe10, tcHor, tcDe6,
  tcDatCFe, tcHorCFe, tcDatVcto, tcDatHorCFe, tcBoolStr, tcStrOrig, tcNumStr
};

}  // namespace lumidoc
