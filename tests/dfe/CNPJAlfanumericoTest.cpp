// Alphanumeric CNPJ and access keys with letters: check digits from the worked examples of the
// rules, the masks keeping the letters, and the numeric values keeping what they always gave.
#include <gtest/gtest.h>

#include "LmdDFeUtil.h"
#include "LmdValidador.h"
#include "dfeCNPJAlfanumerico.h"

namespace lumidoc {
namespace {

struct CNPJCase {
  const char *base;
  const char *dv;
  const char *mascara;
};

TEST(CNPJAlfanumerico, CheckDigitsOfTheWorkedExamples) {
  const CNPJCase cases[] = {
      {"12ABC34501DE", "35", "12.ABC.345/01DE-35"},
      {"00000000E08G", "12", "00.000.000/E08G-12"},
      {"112223330001", "81", "11.222.333/0001-81"},  // numeric: the digits it always had
      {"XT9CDVWJ0001", "72", "XT.9CD.VWJ/0001-72"},
  };
  for (const CNPJCase &c : cases) {
    SCOPED_TRACE(c.base);
    EXPECT_EQ(CalcularDVCNPJ(c.base), c.dv);
    const std::string cnpj = std::string(c.base) + c.dv;
    EXPECT_TRUE(ValidarCNPJ(cnpj));
    EXPECT_EQ(FormatarCNPJ(cnpj), c.mascara);
    EXPECT_EQ(FormatarCNPJouCPF(cnpj), c.mascara);
    EXPECT_EQ(FormatarCNPJ(c.mascara), c.mascara);  // a masked value formats to itself
  }
}

TEST(CNPJAlfanumerico, InvalidValues) {
  EXPECT_EQ(CalcularDVCNPJ("12ABC34501D"), "");   // 11 characters
  EXPECT_EQ(CalcularDVCNPJ("12ABC34501D*"), "");  // not 0-9/A-Z
  EXPECT_FALSE(ValidarCNPJ("12ABC34501DE36"));    // wrong check digit
  EXPECT_FALSE(ValidarCNPJ("12ABC34501DE3A"));    // check digits are numeric
  EXPECT_FALSE(ValidarCNPJ("12ABC34501DE"));
}

struct TextCase {
  const char *name;
  std::string got;
  const char *expected;
};

TEST(CNPJAlfanumerico, MasksKeepLettersAndNumericValuesAsBefore) {
  const TextCase cases[] = {
      {"lower case is upper-cased", FormatarCNPJ("12abc34501de35"), "12.ABC.345/01DE-35"},
      {"14 characters with letters are a CNPJ", FormatarCNPJouCPF("XT9CDVWJ000172"),
       "XT.9CD.VWJ/0001-72"},
      {"numeric CNPJ", FormatarCNPJouCPF("12345678000190"), "12.345.678/0001-90"},
      {"CPF", FormatarCNPJouCPF("12345678901"), "123.456.789-01"},
      {"ISENTO is no CNPJ", FormatarCNPJouCPF("ISENTO"), ""},
      // Letters in the check digits do not make a CNPJ: the digits path as always.
      {"letter in a check digit", FormatarCNPJ("12ABC34501DE3A"), "00.000.012/3450-13"},
      {"SomenteCNPJ with letters", SomenteCNPJ("12.ABC.345/01DE-35"), "12ABC34501DE35"},
      {"SomenteCNPJ numeric", SomenteCNPJ("12.345.678/0001-90"), "12345678000190"},
  };
  for (const TextCase &c : cases) EXPECT_EQ(c.got, c.expected) << c.name;
}

struct KeyCase {
  const char *name;
  const char *chave43;
  int dv;
};

TEST(ChaveAcessoAlfanumerica, CheckDigitOfTheWorkedExamples) {
  const KeyCase cases[] = {
      {"letters in the CNPJ",
       "3526071"
       "2ABC34501DE35550010000001231123456"
       "78",
       7},
      {"numeric key", "3524011234567800019055001000000123100000123", 0},
  };
  for (const KeyCase &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CalcularDVChaveAcesso(c.chave43), c.dv);
    EXPECT_TRUE(ValidarChaveAcesso(std::string(c.chave43) + char('0' + c.dv)));
  }
  EXPECT_EQ(CalcularDVChaveAcesso("352607"), -1);
  // Letters outside positions 7 to 18 break the layout.
  EXPECT_FALSE(ValidarChaveAcesso("35260712ABC34501DE35550010000001231123456A87"));
  EXPECT_FALSE(ValidarChaveAcesso("35260712ABC34501DE35550010000001231123456788"));
}

TEST(ChaveAcessoAlfanumerica, PrintedInBlocksOfFourWithItsLetters) {
  const char *chave = "35260712ABC34501DE35550010000001231123456787";
  const char *impressa = "3526 0712 ABC3 4501 DE35 5500 1000 0001 2311 2345 6787";
  const TextCase cases[] = {
      {"bare key", FormatarChaveAcesso(chave), impressa},
      {"infNFe Id", FormatarChaveAcesso(std::string("NFe") + chave), impressa},
      {"printed key", FormatarChaveAcesso(impressa), impressa},
      {"Id to key", SomenteChaveAcesso(std::string("NFe") + chave), chave},
      {"CT-e Id to key", SomenteChaveAcesso(std::string("CTe") + chave), chave},
      {"numeric Id", SomenteChaveAcesso("NFe35240112345678000190550010000001231000001238"),
       "35240112345678000190550010000001231000001238"},
      // A letter outside the CNPJ positions is not a key: digits only, as always.
      {"letter at the end", SomenteChaveAcesso("3524011234567800019055001000000123100000123A"),
       "3524011234567800019055001000000123100000123"},
  };
  for (const TextCase &c : cases) EXPECT_EQ(c.got, c.expected) << c.name;
}

}  // namespace
}  // namespace lumidoc
