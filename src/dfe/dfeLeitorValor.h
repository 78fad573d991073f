// The value that TLeitor::rCampo and rAtributo return: a text, a 32-bit integer, a double or
// a date-time. Callers convert it to the type of the model field.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "LmdTypes.h"

namespace lumidoc {

struct DateTimeValue {
  TDateTime value = 0;
};

class ValueReader {
 public:
  ValueReader() : v_(std::string()) {}
  ValueReader(std::string s) : v_(std::move(s)) {}
  ValueReader(int32_t i) : v_(i) {}
  ValueReader(double d) : v_(d) {}
  ValueReader(DateTimeValue dt) : v_(dt) {}

  bool IsString() const { return std::holds_alternative<std::string>(v_); }
  bool IsInteger() const { return std::holds_alternative<int32_t>(v_); }
  bool IsDouble() const { return std::holds_alternative<double>(v_); }
  bool IsDateTime() const { return std::holds_alternative<DateTimeValue>(v_); }

  // A text as is; a number by its decimal form. A temporary gives its text away.
  std::string AsString() const &;
  std::string AsString() &&;
  // An integer as is; a double or date-time truncated; a text read strictly, 0 when empty
  // (raises EConvertError on other text, as the platform's variant conversion does).
  int32_t AsInteger() const;
  int64_t AsInt64() const;
  // Any number by its numeric value (integer 0 gives 0.0); text read as a decimal, 0 if empty.
  double AsDouble() const;
  TDateTime AsDateTime() const { return AsDouble(); }
  Currency AsCurrency() const { return Currency::FromDouble(AsDouble()); }

 private:
  std::variant<std::string, int32_t, double, DateTimeValue> v_;
};

}  // namespace lumidoc
