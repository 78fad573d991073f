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
bool IsLeapYear(int year);
int DaysInMonth(int year, int month);

// Strict decimal integer as the platform reads it: optional sign, digits, nothing else
// (blanks around are not allowed). Raises EConvertError "'text' não é um número inteiro válido".
int32_t StrToInt(const std::string &text);
int64_t StrToInt64(const std::string &text);
bool TryStrToInt(const std::string &text, int32_t &out);

}  // namespace lumidoc
