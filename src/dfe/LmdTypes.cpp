#include "LmdTypes.h"

#include <charconv>

namespace lumidoc {

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool TryEncodeDate(int year, int month, int day, TDateTime &out) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
      day > DaysInMonth(year, month))
    return false;
  out = static_cast<double>(DaysFromCivil(year, month, day) - kDateTimeDay0);
  return true;
}

TDateTime EncodeDate(int year, int month, int day) {
  TDateTime result = 0;
  if (!TryEncodeDate(year, month, day, result)) throw EConvertError("Data inexistente");
  return result;
}

bool TryEncodeTime(int hour, int minute, int second, int millisecond, TDateTime &out) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 ||
      millisecond < 0 || millisecond > 999)
    return false;
  out = (hour * 3600000.0 + minute * 60000.0 + second * 1000.0 + millisecond) / 86400000.0;
  return true;
}

TDateTime EncodeTime(int hour, int minute, int second, int millisecond) {
  TDateTime result = 0;
  if (!TryEncodeTime(hour, minute, second, millisecond, result))
    throw EConvertError("Hora inexistente");
  return result;
}

DateParts DecodeDateTime(TDateTime value) {
  DateParts p;
  if (!std::isfinite(value) || std::fabs(value) > 3.0e6) return p;
  // Negative values: the day is the whole part toward zero, the time the absolute fraction.
  const double whole = std::trunc(value);
  int64_t ms = std::llround(std::fabs(value - whole) * 86400000.0);
  int64_t days = static_cast<int64_t>(whole);
  if (ms >= 86400000) {
    ms -= 86400000;
    days += value < 0 ? -1 : 1;
  }
  // Before 0001-01-01 there is no date to give.
  if (days + kDateTimeDay0 < DaysFromCivil(1, 1, 1)) return p;
  const CivilDate date = CivilFromDays(days + kDateTimeDay0);
  p.year = static_cast<int>(date.year);
  p.month = static_cast<int>(date.month);
  p.day = static_cast<int>(date.day);
  p.hour = static_cast<int>(ms / 3600000);
  p.minute = static_cast<int>(ms / 60000 % 60);
  p.second = static_cast<int>(ms / 1000 % 60);
  p.millisecond = static_cast<int>(ms % 1000);
  return p;
}

namespace {

template <typename T>
bool ParseStrict(const std::string &text, T &out) {
  const char *first = text.data();
  const char *last = first + text.size();
  if (first != last && *first == '+') ++first;
  if (first == last || *first == ' ') return false;
  auto [ptr, ec] = std::from_chars(first, last, out, 10);
  return ec == std::errc() && ptr == last;
}

[[noreturn]] void ThrowInvalidInteger(const std::string &text) {
  throw EConvertError("'" + text + "' não é um número inteiro válido");
}

}  // namespace

bool TryStrToInt(const std::string &text, int32_t &out) { return ParseStrict(text, out); }

int32_t StrToInt(const std::string &text) {
  int32_t value = 0;
  if (!ParseStrict(text, value)) ThrowInvalidInteger(text);
  return value;
}

int64_t StrToInt64(const std::string &text) {
  int64_t value = 0;
  if (!ParseStrict(text, value)) ThrowInvalidInteger(text);
  return value;
}

}  // namespace lumidoc
