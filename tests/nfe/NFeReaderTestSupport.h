// Helpers of the NF-e reader and loading tests: fixture files, and tables of model fields
// compared as text so that one failing row names its path.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "LmdNFe.h"
#include "ModelFieldTable.h"

namespace lumidoc::testing {

inline std::string FixturePath(const std::string &name) {
  return std::string(NFE_FIXTURES) + "/" + name;
}

inline std::string ReadFixture(const std::string &name) {
  std::ifstream in(FixturePath(name), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace lumidoc::testing
