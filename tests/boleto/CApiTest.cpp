// The exports of libquorvel called through include/quorvel.h as a host calls them, and the C++
// wrapper include/quorvel.hpp. Links the shared library only.
#include <gtest/gtest.h>
#include <quorvel.h>  // first: the public header stands on its own

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <ostream>
#include <quorvel.hpp>
#include <string>
#include <thread>
#include <vector>

#include "ValidadorBoleto.h"

namespace {

constexpr double k15Maio2020 = 43966.0;

int Exemplo(TResultArray *r) {
  return GerarBoleto("237", "1234-5", "0012345-6", "09", "00000012345", "", k15Maio2020, 1507500,
                     r);
}

TEST(CApi, ExemploBradesco) {
  TResultArray r;
  ASSERT_EQ(Exemplo(&r), QUORVEL_OK) << quorvel_last_error();
  EXPECT_STREQ(r.item[QUORVEL_CODIGO_BARRAS], "23791825600000150751234090000001234500123450");
  EXPECT_STREQ(r.item[QUORVEL_LINHA_DIGITAVEL],
               "23791.23405 90000.001231 45001.234504 1 82560000015075");
  EXPECT_STREQ(r.item[QUORVEL_DIG_NOSSO_NUM], "8");
  EXPECT_STREQ(r.item[QUORVEL_DIG_BANCO], "2");
  EXPECT_STREQ(r.item[QUORVEL_DIG_AGENCIA], "5");
  EXPECT_STREQ(r.item[QUORVEL_DIG_COD_BARRAS], "1");
}

TEST(CApi, EstruturaReutilizadaGuardaSoOsNovosTextos) {
  TResultArray r;
  std::memset(&r, 'Z', sizeof r);
  ASSERT_EQ(GerarBoleto("001", "1234-5", "00012345-6", "17", "12345670000000001", "1234567",
                        k15Maio2020, 1507500, &r),
            QUORVEL_OK);
  EXPECT_STREQ(r.item[QUORVEL_DIG_NOSSO_NUM], "");  // 7-character convênio: no digit
  ASSERT_EQ(Exemplo(&r), QUORVEL_OK);
  EXPECT_STREQ(r.item[QUORVEL_CODIGO_BARRAS], "23791825600000150751234090000001234500123450");
  EXPECT_STREQ(r.item[QUORVEL_DIG_NOSSO_NUM], "8");
  // An unknown bank is refused and leaves the earlier results as they were.
  ASSERT_EQ(GerarBoleto("999", "1234-5", "", "", "", "", 0, 0, &r), QUORVEL_ERRO_BOLETO);
  EXPECT_STREQ(quorvel_last_error(),
               "Banco 999 desconhecido: a biblioteca gera boletos dos bancos 001, 003, 033, 104, "
               "237, 341 e 422.");
  EXPECT_STREQ(r.item[QUORVEL_CODIGO_BARRAS], "23791825600000150751234090000001234500123450");
  ASSERT_EQ(Exemplo(&r), QUORVEL_OK);
  EXPECT_STREQ(r.item[QUORVEL_LINHA_DIGITAVEL],
               "23791.23405 90000.001231 45001.234504 1 82560000015075");
}

struct CasoFalha {
  const char *nome;
  const char *bco, *ag, *conta, *cart, *nn, *conv;
  double venc;
  int64_t valor;
  int codigo;
  const char *mensagem;
};

// Test names show the case's name, not its bytes.
void PrintTo(const CasoFalha &c, std::ostream *os) { *os << c.nome; }

class FalhaTest : public ::testing::TestWithParam<CasoFalha> {};

TEST_P(FalhaTest, CodigoMensagemEResultadoIntacto) {
  const auto &c = GetParam();
  TResultArray r, antes;
  ASSERT_EQ(Exemplo(&r), QUORVEL_OK);
  antes = r;
  EXPECT_EQ(GerarBoleto(c.bco, c.ag, c.conta, c.cart, c.nn, c.conv, c.venc, c.valor, &r), c.codigo);
  EXPECT_STREQ(quorvel_last_error(), c.mensagem);
  EXPECT_EQ(std::memcmp(&r, &antes, sizeof r), 0) << "resultado alterado numa falha";
}

INSTANTIATE_TEST_SUITE_P(
    CApi, FalhaTest,
    ::testing::Values(
        CasoFalha{"Conversao", "237", "1234", "0012345-6", "09", "0000001234X", "", k15Maio2020,
                  100, QUORVEL_ERRO_CONVERSAO,
                  "Banco 237: o nosso número '0000001234X' deve ter só dígitos, mas tem 'X'."},
        CasoFalha{"Largura", "237", "1234", "0012345-6", "9", "00000012345", "", k15Maio2020, 100,
                  QUORVEL_ERRO_BOLETO,
                  "Banco 237: a carteira deve ter 2 dígitos, mas '9' tem 1 caractere."},
        CasoFalha{"Valor", "237", "1234", "0012345-6", "09", "00000012345", "", k15Maio2020, -100,
                  QUORVEL_ERRO_BOLETO,
                  "Valor do documento negativo (-0,01): o valor deve estar entre 0,00 e "
                  "99.999.999,99."},
        CasoFalha{"Vencimento", "237", "1234", "0012345-6", "09", "00000012345", "", 36709.0, 100,
                  QUORVEL_ERRO_BOLETO,
                  "Data de vencimento 02/07/2000 anterior a 03/07/2000, a primeira data com "
                  "fator de vencimento (1000); use 0 para um boleto sem vencimento."},
        CasoFalha{"Banco104SemBancoDeDados", "104", "1234", "0001234-5", "", "14000000000000001",
                  "", k15Maio2020, 100, QUORVEL_ERRO_BANCO_DE_DADOS,
                  "Banco de dados não conectado: chame Conectar_quorvel antes de gerar boletos "
                  "do banco 104."},
        // A NULL text reads as the empty text.
        CasoFalha{"TextoNulo", "237", nullptr, "0012345-6", "09", "00000012345", nullptr,
                  k15Maio2020, 100, QUORVEL_ERRO_BOLETO,
                  "Banco 237: a agência deve ter 4 dígitos, mas '' tem 0 caracteres."},
        CasoFalha{"BancoNulo", nullptr, "1234", "0012345-6", "09", "00000012345", "", k15Maio2020,
                  100, QUORVEL_ERRO_BOLETO,
                  "Código do banco inválido: '' tem 0 caracteres; o código do banco deve ter 3 "
                  "dígitos."}),
    [](const auto &caso) { return std::string(caso.param.nome); });

TEST(CApi, ResultadoNulo) {
  EXPECT_EQ(GerarBoleto("237", "1234", "0012345-6", "09", "00000012345", "", 0, 0, nullptr),
            QUORVEL_ERRO_ARGUMENTO);
  EXPECT_STREQ(quorvel_last_error(),
               "GerarBoleto: Resultado é NULL; passe o endereço de um TResultArray.");
}

TEST(CApi, SemConexao) {
  // BRIVENT_INI names no file: one message that names the file.
  setenv("BRIVENT_INI", "/nonexistent/Brivent.ini", 1);
  EXPECT_EQ(Conectar_quorvel("BRIVENT"), QUORVEL_ERRO_CONFIGURACAO);
  EXPECT_STREQ(quorvel_last_error(),
               "Arquivo de configuração /nonexistent/Brivent.ini não encontrado.\nFavor "
               "configurar a conexão utilizando o aplicativo Brivent.");
  // An empty file: every check fails, then the connection.
  const std::string vazio = ::testing::TempDir() + "quorvel-capi-vazio.ini";
  std::ofstream{vazio};
  setenv("BRIVENT_INI", vazio.c_str(), 1);
  EXPECT_EQ(Conectar_quorvel("BRIVENT"), QUORVEL_ERRO_BANCO_DE_DADOS);
  // The messages in their order, then what the driver said.
  EXPECT_EQ(std::string(quorvel_last_error())
                .rfind("Alias BRIVENT não autentidado.\nFavor autenticar utilizando o aplicativo "
                       "Brivent.\nInforme os parâmetros adicionais para conexão utilizando o "
                       "aplicativo Brivent.\nErro ao tentar conectar com o banco de dados através "
                       "do ODBC.\nDetalhe: [FreeTDS]",
                       0),
            0u)
      << quorvel_last_error();
  EXPECT_EQ(Conectar_quorvel(nullptr), QUORVEL_ERRO_BANCO_DE_DADOS);
  EXPECT_EQ(std::string(quorvel_last_error()).rfind("Informe um alias para conexão.\n", 0), 0u)
      << quorvel_last_error();
  setenv("BRIVENT_INI", "/nonexistent/Brivent.ini", 1);
  EXPECT_EQ(Vendedor(), QUORVEL_ERRO_BANCO_DE_DADOS);
  EXPECT_STREQ(quorvel_last_error(),
               "Banco de dados não conectado: chame Conectar_quorvel antes de Vendedor.");
  TResultArray r;
  EXPECT_EQ(GerarBoleto("104", "1234", "1", "", "14000000000000001", "", 0, 0, &r),
            QUORVEL_ERRO_BANCO_DE_DADOS);
  EXPECT_STREQ(quorvel_last_error(),
               "Banco de dados não conectado: chame Conectar_quorvel antes de gerar boletos do "
               "banco 104.");
}

TEST(CApi, SucessoNaoApagaAUltimaMensagem) {
  TResultArray r;
  EXPECT_EQ(GerarBoleto("23", "", "", "", "", "", 0, 0, &r), QUORVEL_ERRO_BOLETO);
  const char *mensagem = quorvel_last_error();
  const std::string copia = mensagem;
  EXPECT_EQ(Exemplo(&r), QUORVEL_OK);
  EXPECT_EQ(quorvel_last_error(), mensagem);  // the same buffer, never freed
  EXPECT_EQ(copia, quorvel_last_error());
}

TEST(CApi, MensagemPorThread) {
  std::string daOutra, antesDaOutraFalhar;
  TResultArray r;
  EXPECT_EQ(GerarBoleto("23", "", "", "", "", "", 0, 0, &r), QUORVEL_ERRO_BOLETO);
  const std::string minha = quorvel_last_error();
  std::thread outra([&] {
    antesDaOutraFalhar = quorvel_last_error();
    TResultArray r2;
    GerarBoleto("237", "1234", "1-0", "9", "00000012345", "", 0, 0, &r2);
    daOutra = quorvel_last_error();
  });
  outra.join();
  EXPECT_EQ(antesDaOutraFalhar, "");
  EXPECT_EQ(daOutra, "Banco 237: a carteira deve ter 2 dígitos, mas '9' tem 1 caractere.");
  EXPECT_EQ(quorvel_last_error(), minha);
}

TEST(CApi, VariasThreadsAoMesmoTempo) {
  std::atomic<int> erros{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([t, &erros] {
      for (int n = 0; n < 2000; ++n) {
        char nn[16];
        std::snprintf(nn, sizeof nn, "%011d", t * 100000 + n);
        TResultArray r;
        if (GerarBoleto("237", "1234-5", "0012345-6", "09", nn, "", 43966.0 + n, n * 100, &r) !=
                QUORVEL_OK ||
            !validador::ErroCodigoBarras(r.item[0]).empty() ||
            !validador::ErroLinhaDigitavel(r.item[1], r.item[0]).empty() ||
            std::string(r.item[0]).substr(25, 11) != nn)
          ++erros;
      }
    });
  }
  for (auto &t : threads) t.join();
  EXPECT_EQ(erros.load(), 0);
}

TEST(CApi, Versao) {
  EXPECT_STREQ(quorvel_version(), QUORVEL_VERSION_STRING);
  EXPECT_EQ(std::to_string(QUORVEL_VERSION_MAJOR) + "." + std::to_string(QUORVEL_VERSION_MINOR) +
                "." + std::to_string(QUORVEL_VERSION_PATCH),
            QUORVEL_VERSION_STRING);
}

TEST(CApi, TamanhoDaEstrutura) {
  // Hosts in other languages declare the same layout: six blocks of 64 bytes, nothing else.
  EXPECT_EQ(sizeof(TResultArray), 6u * 64u);
}

// ---- the C++ wrapper ------------------------------------------------------------------------

TEST(CppWrapper, GerarBoleto) {
  const quorvel::Boleto b = quorvel::gerar_boleto("237", "1234-5", "0012345-6", "09", "00000012345",
                                                  "", k15Maio2020, 1507500);
  EXPECT_EQ(b.CodigoBarras, "23791825600000150751234090000001234500123450");
  EXPECT_EQ(b.LinhaDigitavel, "23791.23405 90000.001231 45001.234504 1 82560000015075");
  EXPECT_EQ(b.DigNossoNum, "8");
  EXPECT_EQ(b.DigBanco, "2");
  EXPECT_EQ(b.DigAgencia, "5");
  EXPECT_EQ(b.DigCodBarras, "1");
}

TEST(CppWrapper, ErroComCodigoEMensagem) {
  try {
    quorvel::gerar_boleto("237", "1234-5", "0012345-6", "09", "0000001234X", "", 0, 0);
    FAIL();
  } catch (const quorvel::Erro &e) {
    EXPECT_EQ(e.codigo(), QUORVEL_ERRO_CONVERSAO);
    EXPECT_STREQ(e.what(),
                 "Banco 237: o nosso número '0000001234X' deve ter só dígitos, mas tem 'X'.");
  }
  try {
    quorvel::conectar("BRIVENT");
    FAIL();
  } catch (const quorvel::Erro &e) {
    EXPECT_EQ(e.codigo(), QUORVEL_ERRO_CONFIGURACAO);
  }
  EXPECT_THROW(quorvel::vendedor(), quorvel::Erro);
  EXPECT_EQ(quorvel::versao(), QUORVEL_VERSION_STRING);
}

}  // namespace
