// The sample CT-e of the project (examples/cte) with as many NF-e keys as asked.
#pragma once

#include <string>

namespace lumidoc::bench {

// The sample's XML with its documents carried replaced by `chaves` NF-e keys; "" when the
// sample cannot be read.
std::string AmostraCTe(int chaves);

}  // namespace lumidoc::bench
