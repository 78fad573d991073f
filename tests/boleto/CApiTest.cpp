// The exports of libquorvel called through include/quorvel.h as a host calls them, and the C++
// wrapper include/quorvel.hpp. Links the shared library only.
#include <gtest/gtest.h>
#include <quorvel.h>  // first: the public header stands on its own
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <ostream>
#include <quorvel.hpp>
#include <string>
#include <thread>
#include <vector>

#include "ValidadorBoleto.h"

// Under LeakSanitizer: fontconfig (not instrumented) loses blocks inside Qt's font database when
// the library's own Qt application, made for a PDF, lives to the end of the process.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace {

// Dates cross the C interface as a count of days: 36709 is reported below as 02/07/2000, and 43966
// is 7257 days later, 15/05/2020.
constexpr double k15Maio2020 = 43966.0;

// Shared valid call whose outputs are known. The value is in ten-thousandths of a real, so 1507500
// is 150.75, and it appears in the barcode as 15075 cents.
int Exemplo(TResultArray *r) {
  return GerarBoleto("237", "1234-5", "0012345-6", "09", "00000012345", "", k15Maio2020, 1507500,
                     r);
}

TEST(CApi, ExemploBradesco) {
  TResultArray r;
  ASSERT_EQ(Exemplo(&r), QUORVEL_OK) << quorvel_last_error();
  // Reads as 2379, check digit 1, due-date factor 8256, value 0000015075, then agency 1234,
  // carteira 09, nosso número 00000012345, account 0012345 and a final 0. The factor is 1000 on
  // 03/07/2000 (day 36710) plus the 7256 days up to 43966.
  EXPECT_STREQ(r.item[QUORVEL_CODIGO_BARRAS], "23791825600000150751234090000001234500123450");
  // Holds the same digits regrouped: 2379 with 12340, then 9000000123, then 4500123450, each group
  // closed by its own check digit (5, 1, 4). The barcode's check digit, the factor and the value
  // follow.
  EXPECT_STREQ(r.item[QUORVEL_LINHA_DIGITAVEL],
               "23791.23405 90000.001231 45001.234504 1 82560000015075");
  EXPECT_STREQ(r.item[QUORVEL_DIG_NOSSO_NUM], "8");
  EXPECT_STREQ(r.item[QUORVEL_DIG_BANCO], "2");
  EXPECT_STREQ(r.item[QUORVEL_DIG_AGENCIA], "5");
  EXPECT_STREQ(r.item[QUORVEL_DIG_COD_BARRAS], "1");
}

TEST(CApi, EstruturaReutilizadaGuardaSoOsNovosTextos) {
  TResultArray r;
  // Fills the struct with non-zero bytes, so a text left unwritten or without its terminator shows
  // up as stray Z characters in the string comparisons.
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
  // A successful call right after the refused one shows that a failure leaves nothing behind that
  // spoils the next boleto.
  ASSERT_EQ(Exemplo(&r), QUORVEL_OK);
  EXPECT_STREQ(r.item[QUORVEL_LINHA_DIGITAVEL],
               "23791.23405 90000.001231 45001.234504 1 82560000015075");
}

// One refused call: the arguments of GerarBoleto, the code it must return and the exact message.
// The text pointers may be null, venc is a day count and valor is in ten-thousandths, so 100 is
// one centavo.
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

// Starts from a struct holding a good result, so that a partial write during the failing call can
// be seen. The byte comparison also covers what lies after each terminator, which comparing the
// texts would miss.
TEST_P(FalhaTest, CodigoMensagemEResultadoIntacto) {
  const auto &c = GetParam();
  TResultArray r, antes;
  ASSERT_EQ(Exemplo(&r), QUORVEL_OK);
  antes = r;
  EXPECT_EQ(GerarBoleto(c.bco, c.ag, c.conta, c.cart, c.nn, c.conv, c.venc, c.valor, &r), c.codigo);
  EXPECT_STREQ(quorvel_last_error(), c.mensagem);
  EXPECT_EQ(std::memcmp(&r, &antes, sizeof r), 0) << "resultado alterado numa falha";
}

// Each case breaks one rule and keeps the other arguments acceptable, so the message can only come
// from that rule. Vencimento uses 36709, one day before the first date that has a factor; Valor
// uses -100, printed as -0,01. The lambda supplies the test names, which GoogleTest requires to be
// unique and free of spaces and accents.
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

// The other arguments are acceptable, and 0 stands for no due date, so the refusal is due to the
// null result pointer alone.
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
  const std::string vazio =
      ::testing::TempDir() + "quorvel-capi-vazio-" + std::to_string(getpid()) + ".ini";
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
  // Keeps both the pointer and a copy of the text, because a success could replace the buffer or
  // rewrite it in place, and each needs its own check.
  const char *mensagem = quorvel_last_error();
  const std::string copia = mensagem;
  EXPECT_EQ(Exemplo(&r), QUORVEL_OK);
  // Both sides are plain char pointers, so this compares addresses and not text; the next check
  // compares the contents through the std::string.
  EXPECT_EQ(quorvel_last_error(), mensagem);  // the same buffer, never freed
  EXPECT_EQ(copia, quorvel_last_error());
}

TEST(CApi, MensagemPorThread) {
  std::string daOutra, antesDaOutraFalhar;
  TResultArray r;
  EXPECT_EQ(GerarBoleto("23", "", "", "", "", "", 0, 0, &r), QUORVEL_ERRO_BOLETO);
  // Copied at once, so the last check compares against the text as it was before the other thread
  // failed.
  const std::string minha = quorvel_last_error();
  std::thread outra([&] {
    // Read before this thread makes any failing call: it must be empty although the main thread
    // has already failed. Both strings are filled inside the thread and read only after join,
    // which keeps the accesses ordered.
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

// Eight threads make 2000 calls each and count bad results in one atomic, which is checked once
// after all have joined. Shared scratch data in the library would show as a barcode carrying
// another call's number.
TEST(CApi, VariasThreadsAoMesmoTempo) {
  std::atomic<int> erros{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    // t is captured by value because the loop changes it while threads run; erros can be captured
    // by reference because it outlives the joins.
    threads.emplace_back([t, &erros] {
      for (int n = 0; n < 2000; ++n) {
        char nn[16];
        // Gives each call its own number, from 00000000000 to 00000701999 (t = 7, n = 1999);
        // eleven digits and the terminator fit in the 16 bytes.
        std::snprintf(nn, sizeof nn, "%011d", t * 100000 + n);
        TResultArray r;
        // The value n * 100 is n centavos, starting at zero. The dates run to 45965, and from n =
        // 1744 they lie beyond factor 9999, so the range also covers dates whose plain count no
        // longer fits four digits. In the barcode the nosso número starts at index 25: 19 digits
        // of header, 4 of agency and 2 of carteira.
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
  // Compares the text returned by the linked library with the macro compiled into this test, so a
  // header and library of different versions are noticed. The next check keeps the header's own
  // numbers and string in step.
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
  // Same inputs as Exemplo, so the wrapper must hand back the same six texts as the C call, each
  // in its named member.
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

// ---- named fields, Pix and the printed boleto
// ----------------------------------------------------

QuorvelBoleto Sicoob() {
  QuorvelBoleto b{};
  b.Banco = "756";
  b.Agencia = "4321";
  b.CodigoBeneficiario = "1234567";
  b.NossoNumero = "89";
  b.Vencimento = 45853.0;  // 15/07/2025
  b.Valor = 1234500;
  return b;
}

TEST(CApi, BoletoPorNome) {
  const QuorvelBoleto b = Sicoob();
  QuorvelBoletoGerado g;
  ASSERT_EQ(quorvel_boleto(&b, &g), QUORVEL_OK) << quorvel_last_error();
  EXPECT_STREQ(g.Resultado.item[QUORVEL_CODIGO_BARRAS],
               "75691114300000123451432101123456700000897001");
  EXPECT_STREQ(g.NossoNumero, "0000089-7");
  EXPECT_EQ(validador::ErroLinhaDigitavel(g.Resultado.item[QUORVEL_LINHA_DIGITAVEL],
                                          g.Resultado.item[QUORVEL_CODIGO_BARRAS]),
            "");
}

TEST(CApi, BoletoPorNomeRecusadoDeixaOResultado) {
  QuorvelBoleto b = Sicoob();
  b.Posto = nullptr;
  b.NossoNumero = "0000089-1";
  QuorvelBoletoGerado g;
  std::memset(&g, 'Z', sizeof g);
  EXPECT_EQ(quorvel_boleto(&b, &g), QUORVEL_ERRO_BOLETO);
  EXPECT_STREQ(quorvel_last_error(),
               "Banco 756: o dígito do nosso número '0000089-1' não confere: o dígito calculado "
               "é 7, não '1'.");
  EXPECT_EQ(g.NossoNumero[0], 'Z');
  EXPECT_EQ(quorvel_boleto(nullptr, &g), QUORVEL_ERRO_ARGUMENTO);
  EXPECT_EQ(quorvel_boleto(&b, nullptr), QUORVEL_ERRO_ARGUMENTO);
}

TEST(CApi, PixDoBoletoConferido) {
  QuorvelBoleto b = Sicoob();
  b.Pix = "00020101021226180014br.gov.bcb.pix5204000053039865802BR63040F09";
  QuorvelBoletoGerado g;
  EXPECT_EQ(quorvel_boleto(&b, &g), QUORVEL_OK) << quorvel_last_error();
  EXPECT_EQ(quorvel_pix_verificar(b.Pix), QUORVEL_OK);
  b.Pix = "00020101021226180014br.gov.bcb.pix5204000053039865802BR63040F08";
  EXPECT_EQ(quorvel_boleto(&b, &g), QUORVEL_ERRO_BOLETO);
  EXPECT_STREQ(quorvel_last_error(),
               "Pix copia e cola inválido: o CRC (campo 63) é 0F08, mas o calculado é 0F09.");
  EXPECT_EQ(quorvel_pix_verificar(nullptr), QUORVEL_ERRO_BOLETO);
}

TEST(CApi, PdfRecusaOBoletoErradoPelaPosicaoENadaGrava) {
  QuorvelBoleto b[2] = {Sicoob(), Sicoob()};
  b[1].Agencia = "43210";
  b[1].Carteira = "12";
  const std::string arquivo = ::testing::TempDir() + "quorvel-recusado.pdf";
  std::remove(arquivo.c_str());
  EXPECT_EQ(quorvel_boleto_pdf(b, 2, arquivo.c_str(), 0), QUORVEL_ERRO_BOLETO);
  EXPECT_STREQ(quorvel_last_error(),
               "Boleto 2: Banco 756: a carteira deve ter 1 dígito, mas '12' tem 2 caracteres.");
  EXPECT_EQ(std::fopen(arquivo.c_str(), "rb"), nullptr);
  EXPECT_EQ(quorvel_boleto_pdf(nullptr, 1, arquivo.c_str(), 0), QUORVEL_ERRO_ARGUMENTO);
  EXPECT_EQ(quorvel_boleto_pdf(b, 1, "", 0), QUORVEL_ERRO_ARGUMENTO);
  EXPECT_EQ(quorvel_boleto_pdf(b, 0, arquivo.c_str(), 0), QUORVEL_ERRO_BOLETO);
}

TEST(CApi, PdfDeUmBoletoEmPastaQueNaoExiste) {
  const QuorvelBoleto b = Sicoob();
  EXPECT_EQ(quorvel_boleto_pdf(&b, 1, "/nonexistent/pasta/boleto.pdf", 0),
            QUORVEL_ERRO_INDISPONIVEL);
  EXPECT_NE(std::string(quorvel_last_error()).find("/nonexistent/pasta/boleto.pdf"),
            std::string::npos)
      << quorvel_last_error();
}

// A host without a display that connects first: the library's Qt application must still serve
// the PDF's fonts.
TEST(CApi, PdfDepoisDeConectarSemTela) {
  unsetenv("QT_QPA_PLATFORM");
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  EXPECT_NE(Conectar_quorvel("BRIVENT"), QUORVEL_OK);
  const QuorvelBoleto b = Sicoob();
  const std::string arquivo = ::testing::TempDir() + "quorvel-depois-de-conectar.pdf";
  EXPECT_EQ(quorvel_boleto_pdf(&b, 1, arquivo.c_str(), 1), QUORVEL_OK) << quorvel_last_error();
  std::remove(arquivo.c_str());
}

TEST(CApi, PdfDeUmBoleto) {
  quorvel::CamposBoleto c;
  c.Banco = "341";
  c.Agencia = "0057";
  c.Conta = "12345-7";
  c.Carteira = "126";
  c.NossoNumero = "12345678-5";
  c.Vencimento = 45853.0;
  c.Valor = 1234500;
  c.PagadorNome = "Fulano de Tal";
  const std::string arquivo = ::testing::TempDir() + "quorvel-um.pdf";
  quorvel::boletos_pdf({c}, arquivo);
  FILE *f = std::fopen(arquivo.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  char cabeca[5] = {};
  EXPECT_EQ(std::fread(cabeca, 1, 4, f), 4u);
  std::fclose(f);
  EXPECT_STREQ(cabeca, "%PDF");
  EXPECT_EQ(quorvel::gerar_boleto(c).NossoNumero, "126/12345678-5");
  std::remove(arquivo.c_str());
}

}  // namespace
