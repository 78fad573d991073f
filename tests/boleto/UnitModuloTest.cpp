// Modulo10 and Modulo11: known values, edge cases and the conversion error.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "UnitModulo.h"

namespace quorvel {
namespace {

struct CasoModulo10 {
  const char *nome;
  const char *conteudo;
  const char *digito;
};

// Test names show the case's name, not its bytes.
void PrintTo(const CasoModulo10 &c, std::ostream *os) { *os << c.nome; }

class Modulo10Test : public ::testing::TestWithParam<CasoModulo10> {};

TEST_P(Modulo10Test, Digito) { EXPECT_EQ(Modulo10(GetParam().conteudo), GetParam().digito); }

INSTANTIATE_TEST_SUITE_P(
    Digitos, Modulo10Test,
    ::testing::Values(CasoModulo10{"Conhecido", "261533", "4"}, CasoModulo10{"Vazio", "", "0"},
                      // 9*2 = 18 counts 1 + 8, then 1*1: the sum 10 is a multiple of 10.
                      CasoModulo10{"SomaMultiploDe10", "19", "0"}, CasoModulo10{"Zero", "0", "0"},
                      CasoModulo10{"ProdutoDeDoisDigitos", "5", "9"},
                      CasoModulo10{"ZerosAEsquerda", "000261533", "4"},
                      CasoModulo10{"CampoDaLinha", "237912340", "5"}),
    [](const auto &caso) { return std::string(caso.param.nome); });

struct CasoModulo11 {
  const char *nome;
  const char *valor;
  int base;
  const char *digito;  // Resto false
  const char *resto;   // Resto true
};

// Test names show the case's name, not its bytes.
void PrintTo(const CasoModulo11 &c, std::ostream *os) { *os << c.nome; }

class Modulo11Test : public ::testing::TestWithParam<CasoModulo11> {};

TEST_P(Modulo11Test, DigitoEResto) {
  const auto &c = GetParam();
  EXPECT_EQ(Modulo11(c.valor, c.base, false), c.digito);
  EXPECT_EQ(Modulo11(c.valor, c.base, true), c.resto);
}

INSTANTIATE_TEST_SUITE_P(
    Digitos, Modulo11Test,
    ::testing::Values(
        CasoModulo11{"Conhecido", "123456789", 9, "7", "4"}, CasoModulo11{"Vazio", "", 9, "0", "0"},
        CasoModulo11{"Resto0", "0", 9, "0", "0"},
        CasoModulo11{"Resto1", "6", 9, "0", "1"},  // 6*2 = 12
        CasoModulo11{"Resto10", "5", 9, "1", "10"},
        // Weights from the right 2..9, then 2 again: 1*2 + 1*9 + ... + 1*2 over ten ones.
        CasoModulo11{"PesosCiclam", "1111111111", 9, "6", "5"},
        CasoModulo11{"Base2", "11", 2, "7", "4"},  // every weight 2
        CasoModulo11{"Base1", "11", 1, "7", "4"}, CasoModulo11{"BaseNegativa", "11", -5, "7", "4"},
        CasoModulo11{"Base7", "0900000012345", 7, "8", "3"},
        CasoModulo11{"ZerosAEsquerda", "000123456789", 9, "7", "4"}),
    [](const auto &caso) { return std::string(caso.param.nome); });

TEST(Modulo10, EntradaLonga) { EXPECT_EQ(Modulo10(std::string(10000, '7')), "0"); }

TEST(Modulo11, BaseEnorme) {
  // With a huge base the weights keep growing: 2, 3, 4, ... (the sum never overflows).
  EXPECT_EQ(Modulo11("111", 1000000, true), "9");  // 2 + 3 + 4
  EXPECT_EQ(Modulo11(std::string(1000000, '9'), INT32_MAX, false).size(), 1u);
}

struct CasoConversao {
  const char *nome;
  const char *entrada;
  const char *mensagem;
};

// Test names show the case's name, not its bytes.
void PrintTo(const CasoConversao &c, std::ostream *os) { *os << c.nome; }

class ConversaoTest : public ::testing::TestWithParam<CasoConversao> {};

TEST_P(ConversaoTest, MensagemDaPlataforma) {
  const auto &c = GetParam();
  for (int rotina = 0; rotina < 3; ++rotina) {
    try {
      if (rotina == 0) Modulo10(c.entrada);
      if (rotina == 1) Modulo11(c.entrada, 9, false);
      if (rotina == 2) Modulo11(c.entrada, 9, true);
      ADD_FAILURE() << "sem erro na rotina " << rotina;
    } catch (const EConvertError &e) {
      EXPECT_STREQ(e.what(), c.mensagem) << "rotina " << rotina;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Digitos, ConversaoTest,
    ::testing::Values(
        CasoConversao{"Branco", "12 4", "' ' is not a valid integer value"},
        CasoConversao{"Hifen", "1234-5", "'-' is not a valid integer value"},
        CasoConversao{"Ponto", "1.5", "'.' is not a valid integer value"},
        CasoConversao{"Letra", "12a4", "'a' is not a valid integer value"},
        // The routines walk from the right: the rightmost bad character is named.
        CasoConversao{"MaisADireita", "a1b", "'b' is not a valid integer value"},
        CasoConversao{"Acentuada", "1é2", "'é' is not a valid integer value"},
        CasoConversao{"ByteInvalido", "1\xff", "'\\xFF' is not a valid integer value"},
        CasoConversao{"Utf8Truncado", "1\xc3", "'\\xC3' is not a valid integer value"},
        CasoConversao{"QuatroBytes", "1\xf0\x9f\x98\x80",
                      "'\xf0\x9f\x98\x80' is not a valid integer value"},
        CasoConversao{"Sinal", "+1", "'+' is not a valid integer value"}),
    [](const auto &caso) { return std::string(caso.param.nome); });

TEST(EConvertError, GuardaOTexto) {
  try {
    Modulo10("9x9");
    FAIL();
  } catch (const EConvertError &e) {
    EXPECT_EQ(e.Texto(), "x");
  }
}

}  // namespace
}  // namespace quorvel
