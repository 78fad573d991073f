/*
 * Converts the one value held in v_ to the type a caller asks for, testing the text alternative
 * first. Doubles and date-times reach the integer conversions through AsDouble, so AsInteger
 * narrows what AsInt64 has already truncated.
 */
#include "dfeLeitorValor.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <utility>

namespace lumidoc {

namespace {

// Shortest decimal form that reads back to the same double, with "." as separator.
std::string DoubleToText(double d) {
  char buf[64];
  auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, d);
  if (ec != std::errc()) return "0";
  return std::string(buf, ptr);
}

double TextToDouble(const std::string &s) {
  if (s.empty()) return 0;
  double d = 0;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), d);
  // The whole text must be consumed: "12.5" gives 12.5, but "12,5" stops at the comma and raises,
  // as does a number out of range.
  if (ec != std::errc() || ptr != s.data() + s.size())
    throw EConvertError("'" + s + "' não é um número decimal válido");
  return d;
}

}  // namespace

std::string ValueReader::AsString() && {
  if (auto s = std::get_if<std::string>(&v_)) return std::move(*s);
  // Only a text can be moved out; numbers take the const overload.
  return std::as_const(*this).AsString();
}

std::string ValueReader::AsString() const & {
  if (auto s = std::get_if<std::string>(&v_)) return *s;
  if (auto i = std::get_if<int32_t>(&v_)) return std::to_string(*i);
  if (auto d = std::get_if<double>(&v_)) return DoubleToText(*d);
  return DoubleToText(std::get<DateTimeValue>(v_).value);
}

int64_t ValueReader::AsInt64() const {
  if (auto s = std::get_if<std::string>(&v_)) return s->empty() ? 0 : StrToInt64(*s);
  if (auto i = std::get_if<int32_t>(&v_)) return *i;
  const double d = AsDouble();
  // Casting a double outside the int64_t range is undefined, so NaN, infinities and magnitudes
  // above 9.2e18, just under 2^63, give 0.
  if (!std::isfinite(d) || std::fabs(d) > 9.2e18) return 0;
  return static_cast<int64_t>(std::trunc(d));
}

int32_t ValueReader::AsInteger() const {
  if (auto s = std::get_if<std::string>(&v_)) return s->empty() ? 0 : StrToInt(*s);
  if (auto i = std::get_if<int32_t>(&v_)) return *i;
  const int64_t wide = AsInt64();
  // 3000000000.0 fits 64 bits but not 32, so it gives 0 instead of wrapping.
  if (wide > INT32_MAX || wide < INT32_MIN) return 0;
  return static_cast<int32_t>(wide);
}

double ValueReader::AsDouble() const {
  if (auto s = std::get_if<std::string>(&v_)) return TextToDouble(*s);
  if (auto i = std::get_if<int32_t>(&v_)) return *i;
  if (auto d = std::get_if<double>(&v_)) return *d;
  return std::get<DateTimeValue>(v_).value;
}

}  // namespace lumidoc
