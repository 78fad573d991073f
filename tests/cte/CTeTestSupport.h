// Helpers of the CT-e tests: fixture files, a document read by the reader alone, and the
// model-field tables shared with the NF-e tests.
#pragma once

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "ModelFieldTable.h"
#include "cteCTe.h"
#include "cteCTeR.h"

namespace lumidoc::testing {

inline std::string FixturePath(const std::string &name) {
  return std::string(CTE_FIXTURES) + "/" + name;
}

inline std::string ReadFixture(const std::string &name) {
  std::ifstream in(FixturePath(name), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The text read into a fresh model by a reader of its own; raises what the reader raises.
inline std::unique_ptr<TCTe> ReadCTe(const std::string &xml) {
  auto cte = std::make_unique<TCTe>();
  TCTeR reader(*cte);
  reader.Leitor().SetArquivo(xml);
  reader.LerXml();
  return cte;
}

// A bare CT-e of the given version whose infCte holds body.
inline std::string BareCTe(const std::string &versao, const std::string &body) {
  return "<CTe><infCte versao=\"" + versao +
         "\" Id=\"CTe35240112345678000195570010000000011000000015\">" + body + "</infCte></CTe>";
}

}  // namespace lumidoc::testing
