// The ODBC connection strings: no value can add attributes.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>

#include "IniBrivent.h"
#include "UDM.h"

namespace quorvel {
namespace {

// An ODBC connection string read back as a driver reads it: "key=value;" pairs, a value in
// braces ends at a "}" that is not doubled.
std::map<std::string, std::string> Atributos(const std::string &s) {
  std::map<std::string, std::string> a;
  size_t i = 0;
  while (i < s.size()) {
    // A key runs to the next equals sign; a tail without one ends the loop.
    const size_t igual = s.find('=', i);
    if (igual == std::string::npos) break;
    const std::string chave = s.substr(i, igual - i);
    std::string valor;
    i = igual + 1;
    if (i < s.size() && s[i] == '{') {
      for (++i; i < s.size(); ++i) {
        if (s[i] == '}') {
          // A doubled brace stands for one: {a;b}}c} reads as a;b}c, and the semicolon inside does
          // not end the value.
          if (i + 1 < s.size() && s[i + 1] == '}') {
            valor += '}';
            ++i;
            continue;
          }
          ++i;
          break;
        }
        valor += s[i];
      }
    } else {
      const size_t fim = s.find(';', i);
      valor = s.substr(i, fim == std::string::npos ? std::string::npos : fim - i);
      // Stops on the semicolon, as the braced branch normally does after its closing brace, so one
      // skip below serves both.
      i = fim == std::string::npos ? s.size() : fim;
    }
    // The map keeps the first of two equal keys, so without this check a value that broke out and
    // repeated PWD would go unnoticed.
    EXPECT_TRUE(a.emplace(chave, valor).second) << "atributo repetido " << chave << " em " << s;
    if (i < s.size() && s[i] == ';') ++i;
  }
  return a;
}

TEST(StringConexao, FreeTdsComTudoEntreChaves) {
  ConnectionParameters p{"", "sql.exemplo,1433", "Faturamento", "sa", "a;b{c;PWD=x"};
  const std::string s = StringConexaoOdbc(p);
  EXPECT_EQ(s,
            "DRIVER={FreeTDS};SERVER={sql.exemplo};PORT={1433};DATABASE={Faturamento};UID={sa};"
            "PWD={a;b{c;PWD=x};TDS_Version=7.4;ClientCharset=UTF-8;");
  const auto a = Atributos(s);
  EXPECT_EQ(a.at("PWD"), "a;b{c;PWD=x");
  EXPECT_EQ(a.size(), 8u);
}

// FreeTDS keeps a doubled "}" as it is: a value holding "}" is refused, whichever it is; the
// other drivers take it doubled.
TEST(StringConexao, FreeTdsRecusaFechaChave) {
  struct Caso {
    ConnectionParameters p;
    const char *campo;
  };
  const Caso casos[] = {
      {{"", "h}", "b", "u", "p"}, "Servidor"},
      {{"FreeTDS", "h", "b}", "u", "p"}, "BD"},
      {{"freetds", "h", "b", "u}", "p"}, "Usuário"},
      {{"", "h", "b", "u", "x};PWD=outra;"}, "Senha"},
      {{"", "h", "b", "u", "a;b{c=d"}, nullptr},
      {{"ODBC Driver 18 for SQL Server", "h", "b", "u", "p}"}, nullptr},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(c.p.Driver + " " + c.p.Senha);
    const char *campo = CampoQueFreeTdsNaoRecebe(c.p);
    EXPECT_EQ(campo ? std::string(campo) : "", c.campo ? c.campo : "");
    if (c.campo)
      EXPECT_THROW(StringConexaoOdbc(c.p), ConfigurationError);
    else
      EXPECT_EQ(Atributos(StringConexaoOdbc(c.p)).at("PWD"), c.p.Senha);
  }
}

struct CasoValor {
  const char *nome;
  ConnectionParameters p;
};

void PrintTo(const CasoValor &c, std::ostream *os) { *os << c.nome; }

class ValorTest : public ::testing::TestWithParam<CasoValor> {};

TEST_P(ValorTest, CadaValorVoltaInteiro) {
  const auto &p = GetParam().p;
  // A missing attribute makes at() throw, which also fails the test.
  const auto a = Atributos(StringConexaoOdbc(p));
  EXPECT_EQ(a.at("UID"), p.Usuario);
  EXPECT_EQ(a.at("PWD"), p.Senha);
  EXPECT_EQ(a.at("DATABASE"), p.BD);
}

INSTANTIATE_TEST_SUITE_P(
    Valores, ValorTest,
    ::testing::Values(CasoValor{"FreeTDS", {"FreeTDS", "h", "b;DRIVER={x", "u;", "{;;={"}},
                      CasoValor{"Driver18",
                                {"ODBC Driver 18 for SQL Server", "h", "b", "u;x=1", "p}"}},
                      CasoValor{"SQLite3Simples", {"SQLite3", "", "/tmp/f.db", "demo", "senha"}},
                      CasoValor{"SQLite3Especial", {"SQLite3", "", "/tmp/a;b.db", "u=1", " p "}}),
    [](const auto &caso) { return std::string(caso.param.nome); });

// Only the password gets braces here, because of its semicolon; the empty server is still written
// as SERVER=.
TEST(StringConexao, OutroDriverSoChavesQuandoPrecisa) {
  // The SQLite3 ODBC driver keeps braces as part of a value: plain values stay plain.
  EXPECT_EQ(StringConexaoOdbc({"SQLite3", "", "/tmp/f.db", "demo", "p;1"}),
            "DRIVER={SQLite3};SERVER=;DATABASE=/tmp/f.db;UID=demo;PWD={p;1};NoCreat=1;");
  EXPECT_EQ(ValorOdbc("a}b"), "{a}}b}");
  // Passing false leaves a plain value bare.
  EXPECT_EQ(ValorOdbc("ab", false), "ab");
}

}  // namespace
}  // namespace quorvel
