// Brivent.ini with the lookup rules of a Windows INI file, and the stored passwords.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <ostream>
#include <string>

#include "IniBrivent.h"
#include "UnitModulo.h"

namespace quorvel {
namespace {

// conteudo holds the raw bytes of an INI file and is parsed from memory, so no row touches the
// disk. Where esperado is "<padrão>", the lookup has to miss.
struct CasoIni {
  const char *nome;
  std::string conteudo;
  const char *secao, *chave, *esperado;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of CasoIni.
void PrintTo(const CasoIni &c, std::ostream *os) { *os << c.nome; }

class IniTest : public ::testing::TestWithParam<CasoIni> {};

TEST_P(IniTest, ValorLido) {
  const auto &c = GetParam();
  // The default is a marker that no row stores as a value, which makes a miss visible; an empty
  // default would look the same as a key with no text.
  EXPECT_EQ(IniFile::DeTexto(c.conteudo).ReadString(c.secao, c.chave, "<padrão>"), c.esperado);
}

// Of two sections whose names differ only in case, the first alone counts: in PrimeiraSecao the
// Usuário under [a] is not found. An empty section name finds nothing, even with a [] header in
// the text. The value starts after the first equals sign, so YWJj== keeps its padding. In new
// rows, remember that a \x escape also takes any hex digits after it: \xE1 ends correctly before
// r, but would not before a letter from a to f.
INSTANTIATE_TEST_SUITE_P(
    Ini, IniTest,
    ::testing::Values(CasoIni{"Simples", "[BRIVENT]\nBD=Faturamento\n", "BRIVENT", "BD",
                              "Faturamento"},
                      CasoIni{"SecaoEChaveSemCaixa", "[Brivent]\nbd=Fat\n", "BRIVENT", "BD", "Fat"},
                      CasoIni{"ChaveAcentuadaSemCaixa", "[A]\nUSUÁRIO=sa\n", "A", "Usuário", "sa"},
                      CasoIni{"Windows1252", "[A]\nUsu\xE1rio=jos\xE9\n", "A", "Usuário", "josé"},
                      CasoIni{"Utf8ComBom", "\xEF\xBB\xBF[A]\nUsuário=sa\n", "A", "Usuário", "sa"},
                      CasoIni{"Aparado", "  [ A ]  \r\n  BD  =  Fat  \r\n", "A", "BD", "Fat"},
                      CasoIni{"ValorEntreAspas", "[A]\nBD=\" Fat \"\n", "A", "BD", " Fat "},
                      CasoIni{"PrimeiraSecao", "[A]\nBD=um\n[a]\nBD=dois\nUsuário=x\n", "A",
                              "Usuário", "<padrão>"},
                      CasoIni{"PrimeiraChave", "[A]\nBD=um\nBD=dois\n", "A", "BD", "um"},
                      CasoIni{"Comentario", "[A]\n;BD=um\nBD=dois\n", "A", "BD", "dois"},
                      CasoIni{"ChaveDeOutraSecao", "[A]\n[B]\nBD=b\n", "A", "BD", "<padrão>"},
                      CasoIni{"SemSecao", "BD=x\n", "A", "BD", "<padrão>"},
                      CasoIni{"AliasVazio", "[]\nBD=x\n", "", "BD", "<padrão>"},
                      CasoIni{"IgualNoValor", "[A]\nSenha=YWJj==\n", "A", "Senha", "YWJj=="}),
    [](const auto &caso) { return std::string(caso.param.nome); });

// A missing file is not an error: the object is built, and a lookup without a default gives empty
// text.
TEST(Ini, ArquivoAusenteLeVazio) {
  const IniFile ini("/nonexistent/Brivent.ini");
  EXPECT_FALSE(ini.Existe());
  EXPECT_EQ(ini.ReadString("BRIVENT", "BD"), "");
}

// What is not an alias file is refused before it is read, with a message naming it; a file
// of exactly the limit is still read.
TEST(Ini, SoArquivoComumDeTamanhoSensato) {
  const std::string pasta =
      ::testing::TempDir() + "quorvel-ini-limites-" + std::to_string(getpid());
  mkdir(pasta.c_str(), 0700);
  const std::string fifo = pasta + "/fifo.ini", grande = pasta + "/grande.ini",
                    limite = pasta + "/limite.ini";
  unlink(fifo.c_str());
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::ofstream{grande};
  ASSERT_EQ(truncate(grande.c_str(), off_t(kTamanhoMaximoIni) + 1), 0);
  std::ofstream(limite) << "[A]\nBD=x\n";
  ASSERT_EQ(truncate(limite.c_str(), off_t(kTamanhoMaximoIni)), 0);
  const std::string prefixo = "Não foi possível ler o arquivo de configuração ";
  struct Caso {
    std::string caminho, causa;
  };
  const Caso casos[] = {
      {"/dev/zero", "o caminho é um dispositivo, não um arquivo comum"},
      {pasta, "o caminho é uma pasta"},
      {"/", "o caminho é uma pasta"},
      {fifo, "o caminho é um FIFO, não um arquivo comum"},
      {grande, "o arquivo tem mais de 1 MB, o que não é um arquivo de aliases"},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(c.caminho);
    try {
      IniFile ini(c.caminho);
      ADD_FAILURE() << "lido";
    } catch (const ConfigurationError &e) {
      EXPECT_EQ(std::string(e.what()), prefixo + c.caminho + ": " + c.causa + ".");
    }
  }
  EXPECT_EQ(IniFile(limite).ReadString("A", "BD"), "x");
}

TEST(Ini, CaminhoDoArquivo) {
  const char *antes = std::getenv("BRIVENT_INI");
  // Copied because changing the environment may invalidate the pointer from getenv; later antes is
  // only tested for null, which tells an unset variable from an empty one. The checks use EXPECT
  // because a failed ASSERT would return before the restore below.
  const std::string salvo = antes ? antes : "";
  unsetenv("BRIVENT_INI");
  EXPECT_EQ(CaminhoBriventIni(), "/etc/Brivent.ini");
  setenv("BRIVENT_INI", "/tmp/outro.ini", 1);
  EXPECT_EQ(CaminhoBriventIni(), "/tmp/outro.ini");
  if (antes)
    setenv("BRIVENT_INI", salvo.c_str(), 1);
  else
    unsetenv("BRIVENT_INI");
}

TEST(Ini, ExemploDoProjeto) {
  // Reads the example file of the source tree, so a change to its user, driver or DEMO password
  // must be made here too.
  const IniFile ini(std::string(QUORVEL_FONTE) + "/examples/boleto/Brivent.ini");
  EXPECT_EQ(ini.ReadString("faturamento", "USUÁRIO"), "faturamento");
  EXPECT_EQ(ini.ReadString("FATURAMENTO_ODBC18", "Driver"), "ODBC Driver 18 for SQL Server");
  EXPECT_EQ(Decrypt(ini.ReadString("DEMO", "Senha"), ChaveSenha()), "exemplo");
}

// ---- Decrypt --------------------------------------------------------------------------------

struct CasoSenha {
  const char *nome;
  const char *gravada;
  const char *senha;
};

void PrintTo(const CasoSenha &c, std::ostream *os) { *os << c.nome; }

class DecryptTest : public ::testing::TestWithParam<CasoSenha> {};

TEST_P(DecryptTest, ComAChaveDaBiblioteca) {
  // The rows carry a 13-character suffix, which fits only a key of 8 characters, so the key itself
  // is pinned as well.
  EXPECT_EQ(ChaveSenha(), "%Kpw2580");
  EXPECT_EQ(Decrypt(GetParam().gravada, ChaveSenha()), GetParam().senha);
}

// Stored values computed outside the library: Base64 of (password + 13-character suffix),
// reversed, in Windows-1252.
INSTANTIATE_TEST_SUITE_P(
    Senhas, DecryptTest,
    ::testing::Values(CasoSenha{"Simples", "TUxLSklIR0ZFRENCQW9kZXJnZXM=", "segredo"},
                      CasoSenha{"Acentuada", "MjEwOTg3NjU0MzIxMDFvaXLhdXNV", "Usuário1"},
                      CasoSenha{"SemSenha", "", ""},
                      CasoSenha{"TrezeCaracteres", "eHh4eHh4eHh4eHh4eA==", ""},
                      CasoSenha{"DozeCaracteres", "eXl5eXl5eXl5eXl5", ""},
                      CasoSenha{"SemPreenchimento", "TUxLSklIR0ZFRENCQW9kZXJnZXM", "segredo"},
                      CasoSenha{"ComQuebraDeLinha", "TUxLSklIR0ZF\r\nRENCQW9kZXJnZXM=", "segredo"}),
    [](const auto &caso) { return std::string(caso.param.nome); });

// For a key of n characters the suffix has n plus the number of decimal digits of n!: 8 + 5 = 13.
// 25! does not fit in 64 bits, so that case needs more than a plain integer product.
TEST(Decrypt, SufixoDependeSoDoTamanhoDaChave) {
  EXPECT_EQ(TamanhoSufixoSenha(8), 13u);         // 8! = 40320
  EXPECT_EQ(TamanhoSufixoSenha(0), 1u);          // 0! = 1
  EXPECT_EQ(TamanhoSufixoSenha(3), 4u);          // 3! = 6
  EXPECT_EQ(TamanhoSufixoSenha(25), 25u + 26u);  // 25! has 26 digits
  EXPECT_EQ(Decrypt("TUxLSklIR0ZFRENCQW9kZXJnZXM=", "12345678"), "segredo");
}

TEST(Decrypt, IdaEVolta) {
  for (const char *senha : {"a;b}c", "çãõ€", "x"}) {
    // Encrypt takes the suffix itself, not the key. Its length must be the 13 that Decrypt derives
    // from ChaveSenha(); its content does not matter.
    const std::string gravada = Encrypt(senha, std::string(13, 'k'));
    EXPECT_EQ(Decrypt(gravada, ChaveSenha()), senha);
  }
}

TEST(Decrypt, Base64InvalidoNaoMostraOValor) {
  for (const char *gravada : {"não é base64", "abc*", "Y", "YW=Jj", "YWJjZ===x"}) {
    try {
      Decrypt(gravada, ChaveSenha());
      ADD_FAILURE() << gravada;
    } catch (const PasswordFormatError &e) {
      EXPECT_STREQ(e.what(),
                   "a senha gravada não está em Base64 válido (letras, dígitos, \"+\", \"/\" e "
                   "\"=\" no final)");
    }
  }
}

}  // namespace
}  // namespace quorvel
