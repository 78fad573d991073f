// The sample CT-e of the project (examples/cte) with as many NF-e keys as asked, and a CT-e
// Simplificado with as many deliveries.
#pragma once

#include <string>

namespace lumidoc::bench {

// The sample's XML with its documents carried replaced by `chaves` NF-e keys; "" when the
// sample cannot be read.
std::string AmostraCTe(int chaves);

// The project's CT-e Simplificado fixture with `entregas` deliveries of two NF-e keys each; ""
// when the fixture cannot be read.
std::string AmostraCTeSimplificado(int entregas);

}  // namespace lumidoc::bench
