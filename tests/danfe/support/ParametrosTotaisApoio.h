// Helpers of the data-set tests: a field read back as comparable text, dates, fixture files.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "DataSet.h"
#include "LmdTypes.h"

namespace lumidoc::teste {

// The field of the current row (or of row `linha`) as text: "(nulo)" when nothing filled it,
// text as UTF-8, numbers in the C form ("5", "1234.56"), date-times "yyyy-MM-ddThh:mm:ss",
// blobs "bytes:N".
std::string Celula(const report::DataSet &tabela, const char *campo, int linha = -1);

// Names parameterised cases after the `nome` of their table row.
struct NomeDoCaso {
  template <typename Caso>
  std::string operator()(const ::testing::TestParamInfo<Caso> &caso) const {
    return caso.param.nome;
  }
};

TDateTime DiaHora(int ano, int mes, int dia, int hora = 0, int minuto = 0, int segundo = 0);

// The bytes of a file of the fixtures folder; fails the calling test when it cannot be read.
std::string LerFixture(const std::string &nome);

}  // namespace lumidoc::teste
