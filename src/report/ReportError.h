// The error of the report engine: a template that cannot be read, an unknown data set or
// field, a failed export. what() is a Portuguese message for the user.
#pragma once

#include <stdexcept>

namespace lumidoc::report {

class ReportError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace lumidoc::report
