// Shared value types of the fiscal models: fixed-point money, the day-count date-time and the
// platform's conversion error.
#pragma once

#include <cmath>
#include <compare>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace lumidoc {

// The platform's conversion error: bad integer, date or time text, bad hex pair...
// what() holds the message in the platform's form, e.g. "'x' não é um número inteiro válido".
class EConvertError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The platform's list-index error, e.g. "Índice fora da lista (11)".
class EListError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The platform's file error: a file that cannot be opened or read. what() names the path.
class EFOpenError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The common error of the document components (NF-e, CT-e) and their printing components.
class ELmdDFeException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A decimal with four fractional digits, held as the value times 10,000 in 64 bits.
class Currency {
 public:
  constexpr Currency() = default;

  static constexpr Currency FromRaw(int64_t raw) {
    Currency c;
    c.raw_ = raw;
    return c;
  }
  // Rounds to the nearest ten-thousandth, half away from zero. Values outside the range
  // (and NaN) saturate instead of overflowing.
  static Currency FromDouble(double value);

  constexpr int64_t Raw() const { return raw_; }
  constexpr double ToDouble() const { return static_cast<double>(raw_) / 10000.0; }
  constexpr bool IsZero() const { return raw_ == 0; }

  constexpr auto operator<=>(const Currency &) const = default;
  constexpr Currency operator+(Currency o) const { return FromRaw(raw_ + o.raw_); }
  constexpr Currency operator-(Currency o) const { return FromRaw(raw_ - o.raw_); }
  constexpr Currency operator-() const { return FromRaw(-raw_); }
  constexpr Currency &operator+=(Currency o) {
    raw_ += o.raw_;
    return *this;
  }
  constexpr Currency &operator-=(Currency o) {
    raw_ -= o.raw_;
    return *this;
  }

 private:
  int64_t raw_ = 0;
};

inline Currency Currency::FromDouble(double value) {
  if (std::isnan(value)) return Currency();
  const double scaled = value * 10000.0;
  constexpr double kLimit = 9.2e18;
  if (scaled >= kLimit) return FromRaw(INT64_MAX);
  if (scaled <= -kLimit) return FromRaw(INT64_MIN + 1);
  return FromRaw(static_cast<int64_t>(std::llround(scaled)));
}

// Days since 1899-12-30: the whole part is the day, the fraction the time of day.
// 0 means that no date was read.
using TDateTime = double;

// Calendar conversions. EncodeDate/EncodeTime raise EConvertError for a day or time that
// does not exist (messages "Data inexistente" / "... time encode").
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int minute, int second, int millisecond = 0);
bool TryEncodeDate(int year, int month, int day, TDateTime &out);
bool TryEncodeTime(int hour, int minute, int second, int millisecond, TDateTime &out);
struct DateParts {
  int year = 1899, month = 12, day = 30, hour = 0, minute = 0, second = 0, millisecond = 0;
};
DateParts DecodeDateTime(TDateTime value);

// The one calendar algorithm of the program: days since 1970-01-01 of a date of the proleptic
// Gregorian calendar (negative before), and the date of such a day count. Every date conversion
// (the model's day counts, the signature's times) goes through these.
constexpr int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day) {
  year -= month <= 2;
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int64_t yoe = year - era * 400;
  const int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}
struct CivilDate {
  int64_t year, month, day;
};
constexpr CivilDate CivilFromDays(int64_t days) {
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t doe = days - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int64_t month = mp < 10 ? mp + 3 : mp - 9;
  return {yoe + era * 400 + (month <= 2 ? 1 : 0), month, doy - (153 * mp + 2) / 5 + 1};
}
// 1899-12-30, the day 0 of TDateTime, as days since 1970-01-01.
inline constexpr int64_t kDateTimeDay0 = -25569;
static_assert(DaysFromCivil(1899, 12, 30) == kDateTimeDay0);

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);

// Strict decimal integer as the platform reads it: optional sign, digits, nothing else
// (blanks around are not allowed). Raises EConvertError "'text' não é um número inteiro válido".
int32_t StrToInt(const std::string &text);
int64_t StrToInt64(const std::string &text);
bool TryStrToInt(const std::string &text, int32_t &out);

}  // namespace lumidoc
