#include "cteCTe.h"

#include <charconv>

namespace lumidoc {
inline namespace cte {

std::string TInfCTe::VersaoStr() const {
  const double number = versao <= 0 ? 2.0 : versao;
  // Two decimals with "." whatever the process locale (to_chars ignores it).
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, number, std::chars_format::fixed, 2);
  return "versao=\"" + (ec == std::errc() ? std::string(buf, end) : std::string("2.00")) + "\"";
}

}  // namespace cte
}  // namespace lumidoc
