// The command-line tool quorvel-boleto, run as a user runs it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "ValidadorBoleto.h"

namespace {

// What one run of the tool left behind: exit status, standard output and standard error. The
// status stays -1, which no test expects, unless the command exited normally.
struct Execucao {
  int status = -1;
  std::string saida;
  std::string erros;
};

// Quotes one word for the shell. Inside single quotes only the quote itself is special, so it is
// written as close, escaped quote, reopen: a'b becomes 'a'\''b'. An empty string becomes '', which
// keeps an empty convênio as an argument of its own instead of dropping it.
std::string Citar(const std::string &s) {
  std::string out = "'";
  for (char c : s) {
    if (c == '\'')
      out += "'\\''";
    else
      out += c;
  }
  return out + "'";
}

// Returns the whole file byte for byte. A file that is missing or empty gives an empty string, so
// a caller can't tell the two apart.
std::string Ler(const std::string &caminho) {
  std::ifstream in(caminho, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Runs the tool through the shell with its streams redirected to files in a fresh directory, then
// reads them back and deletes the directory. Separate directories keep tests that run in parallel
// from overwriting each other's files.
Execucao Executar(const std::vector<std::string> &args, const std::string *entrada = nullptr) {
  // Must be a writable array, since mkdtemp replaces the X characters in place.
  char modelo[] = "/tmp/quorvel-cli-XXXXXX";
  const std::string dir = mkdtemp(modelo);
  std::string cmd = Citar(QUORVEL_BOLETO_EXE);
  for (const auto &a : args) cmd += " " + Citar(a);
  if (entrada) {
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the command reads it.
    std::ofstream(dir + "/in", std::ios::binary) << *entrada;
    cmd += " < " + Citar(dir + "/in");
  } else {
    // Without input the tool gets an immediate end of file, so a run that reads standard input by
    // mistake ends instead of waiting on the terminal.
    cmd += " < /dev/null";
  }
  cmd += " > " + Citar(dir + "/out") + " 2> " + Citar(dir + "/err");
  Execucao e;
  const int w = std::system(cmd.c_str());
  // system returns a wait status, not the exit code itself, so the code has to be extracted, and
  // only when the process ended by exiting.
  e.status = WIFEXITED(w) ? WEXITSTATUS(w) : -1;
  e.saida = Ler(dir + "/out");
  e.erros = Ler(dir + "/err");
  if (std::system(("rm -rf " + Citar(dir)).c_str()) != 0) ADD_FAILURE() << "rm " << dir;
  return e;
}

// The boleto of the C API tests in command-line form, with the date and value as a user types
// them. Other tests change entries by index: 6 is the due date and 7 the value.
const std::vector<std::string> kExemplo = {"237",         "1234-5", "0012345-6",  "09",
                                           "00000012345", "",       "15/05/2020", "150,75"};

TEST(Cli, UmBoleto) {
  const auto e = Executar(kExemplo);
  EXPECT_EQ(e.status, 0) << e.erros;
  EXPECT_EQ(e.saida,
            "Código de barras:     23791825600000150751234090000001234500123450\n"
            "Linha digitável:      23791.23405 90000.001231 45001.234504 1 82560000015075\n"
            "Dígito nosso número:  8\n"
            "Dígito do banco:      2\n"
            "Dígito da agência:    5\n"
            "Dígito cód. barras:   1\n");
  EXPECT_EQ(e.erros, "");
}

TEST(Cli, Json) {
  std::vector<std::string> args = {"--json"};
  // The option in front shifts every argument by one, so the date is now at 7 and the value at 8.
  // They are rewritten as an ISO date and with a decimal point, and the result must still match
  // that of kExemplo.
  args.insert(args.end(), kExemplo.begin(), kExemplo.end());
  args[7] = "2020-05-15";
  args[8] = "150.75";
  const auto e = Executar(args);
  EXPECT_EQ(e.status, 0) << e.erros;
  EXPECT_EQ(
      e.saida,
      "{\"CodigoBarras\":\"23791825600000150751234090000001234500123450\","
      "\"LinhaDigitavel\":\"23791.23405 90000.001231 45001.234504 1 82560000015075\","
      "\"DigNossoNum\":\"8\",\"DigBanco\":\"2\",\"DigAgencia\":\"5\",\"DigCodBarras\":\"1\"}\n");
}

TEST(Cli, SemVencimento) {
  auto args = kExemplo;
  args[6] = "0";
  const auto e = Executar(args);
  EXPECT_EQ(e.status, 0) << e.erros;
  // The first three groups carry no date, so they equal those of the dated boleto. The search
  // stops before the barcode's check digit, which depends on the factor and is not fixed here.
  EXPECT_NE(e.saida.find("Linha digitável:      23791.23405 90000.001231 45001.234504 "),
            std::string::npos);
  // With no due date the factor is 0000, followed by the ten-digit value 0000015075.
  EXPECT_NE(e.saida.find(" 00000000015075\n"), std::string::npos) << e.saida;
}

// One refused command line. In the cases below, status 1 means that the boleto's data was refused
// and status 2 that the command itself was malformed.
struct CasoErroCli {
  const char *nome;
  std::vector<std::string> args;
  int status;
  const char *erro;
};

// Test names show the case's name, not its bytes.
void PrintTo(const CasoErroCli &c, std::ostream *os) { *os << c.nome; }

class CliErroTest : public ::testing::TestWithParam<CasoErroCli> {};

// Also requires an empty standard output, so a script that reads only that stream never takes an
// error text for a result.
TEST_P(CliErroTest, MensagemEStatus) {
  const auto e = Executar(GetParam().args);
  EXPECT_EQ(e.status, GetParam().status);
  EXPECT_EQ(e.erros, GetParam().erro);
  EXPECT_EQ(e.saida, "");
}

INSTANTIATE_TEST_SUITE_P(
    Cli, CliErroTest,
    ::testing::Values(
        CasoErroCli{
            "PorNomeNossoNumeroErrado",
            {"--banco=756", "--agencia=4321", "--codigo-beneficiario=1234567",
             "--nosso-numero=0000089-6", "--vencimento=15/07/2025", "--valor=1"},
            1,
            "quorvel-boleto: Banco 756: o dígito do nosso número '0000089-6' não confere: o "
            "dígito calculado é 7, não '6'.\n"},
        CasoErroCli{"PixComCrcErrado",
                    {"--banco=756", "--agencia=4321", "--codigo-beneficiario=1234567",
                     "--nosso-numero=89", "--vencimento=15/07/2025", "--valor=1", "--pix",
                     "00020101021226180014br.gov.bcb.pix5204000053039865802BR6304FFFF"},
                    1,
                    "quorvel-boleto: Pix copia e cola inválido: o CRC (campo 63) é FFFF, mas o "
                    "calculado é 0F09.\n"},
        CasoErroCli{"PorNomeComPosicionais",
                    {"--banco=756", "237"},
                    2,
                    "quorvel-boleto: os campos por nome não se misturam com argumentos posicionais "
                    "nem com --lote\nUse 'quorvel-boleto --help' para ver o uso.\n"},
        CasoErroCli{"PorNomeDataInvalida",
                    {"--banco=756", "--vencimento=31/02/2025"},
                    2,
                    "quorvel-boleto: vencimento inválido(a) '31/02/2025': use dd/mm/aaaa ou "
                    "aaaa-mm-dd (por exemplo 15/05/2020), ou 0\nUse 'quorvel-boleto --help' para "
                    "ver o uso.\n"},
        CasoErroCli{"CarneSemPdf",
                    {"--carne", "--banco=756"},
                    2,
                    "quorvel-boleto: --carne vale só com --pdf PASTA\nUse 'quorvel-boleto --help' "
                    "para ver o uso.\n"},
        CasoErroCli{"CarteiraCurta",
                    {"237", "1234-5", "0012345-6", "9", "00000012345", "", "15/05/2020", "1"},
                    1,
                    "quorvel-boleto: Banco 237: a carteira deve ter 2 dígitos, mas '9' tem 1 "
                    "caractere.\n"},
        CasoErroCli{"NaoDigito",
                    {"237", "1234-5", "0012345-6", "09", "0000001234X", "", "15/05/2020", "1"},
                    1,
                    "quorvel-boleto: Banco 237: o nosso número '0000001234X' deve ter só dígitos, "
                    "mas tem 'X'.\n"},
        CasoErroCli{"BancoDesconhecido",
                    {"756", "1234-5", "0012345-6", "09", "00000012345", "", "15/05/2020", "1"},
                    1,
                    "quorvel-boleto: Banco 756 desconhecido: a biblioteca gera boletos dos bancos "
                    "001, 003, 033, 104, 237, 341 e 422.\n"},
        CasoErroCli{"ValorNegativo",
                    {"237", "1234-5", "0012345-6", "09", "00000012345", "", "15/05/2020", "-1,5"},
                    1,
                    "quorvel-boleto: Valor do documento negativo (-1,50): o valor deve estar "
                    "entre 0,00 e 99.999.999,99.\n"},
        CasoErroCli{"DataInvalida",
                    {"237", "1234-5", "0012345-6", "09", "00000012345", "", "31/02/2020", "1"},
                    1,
                    "quorvel-boleto: vencimento inválido '31/02/2020': use dd/mm/aaaa ou "
                    "aaaa-mm-dd (por exemplo 15/05/2020), ou 0 para boleto sem vencimento\n"},
        CasoErroCli{"ValorComMilhar",
                    {"237", "1234-5", "0012345-6", "09", "00000012345", "", "0", "1.234,56"},
                    1,
                    "quorvel-boleto: valor inválido '1.234,56': use reais com vírgula ou ponto "
                    "decimal, até 4 casas e sem separador de milhar (por exemplo 1234,56)\n"},
        CasoErroCli{"Banco104",
                    {"104", "1234", "1", "", "14000000000000001", "", "0", "1"},
                    1,
                    "quorvel-boleto: Banco de dados não conectado: chame Conectar_quorvel antes "
                    "de gerar boletos do banco 104.\n"},
        CasoErroCli{"PoucosArgumentos",
                    {"237", "1234"},
                    2,
                    "quorvel-boleto: esperados 8 argumentos (BANCO AGENCIA CONTA CARTEIRA "
                    "NOSSO_NUMERO CONVENIO VENCIMENTO VALOR), recebidos 2\n"
                    "Use 'quorvel-boleto --help' para ver o uso.\n"},
        CasoErroCli{"OpcaoDesconhecida",
                    {"--xml"},
                    2,
                    "quorvel-boleto: opção desconhecida: --xml\n"
                    "Use 'quorvel-boleto --help' para ver o uso.\n"},
        CasoErroCli{"SeparadorLongo",
                    {"--separador=;;"},
                    2,
                    "quorvel-boleto: --separador precisa de um único caractere (por exemplo "
                    "';')\nUse 'quorvel-boleto --help' para ver o uso.\n"}),
    [](const auto &caso) { return std::string(caso.param.nome); });

TEST(Cli, AjudaEVersao) {
  const auto ajuda = Executar({"--help"});
  EXPECT_EQ(ajuda.status, 0);
  // The column list in the help is the one that batch input follows, so users can copy it as a
  // header line.
  EXPECT_NE(ajuda.saida.find("banco,agencia,conta,carteira,nosso_numero,convenio,vencimento,valor"),
            std::string::npos);
  EXPECT_NE(ajuda.saida.find("Uso:"), std::string::npos);
  const auto versao = Executar({"--version"});
  EXPECT_EQ(versao.status, 0);
  // Checks only that the output starts with the program's name, so a new version number does not
  // break the test.
  EXPECT_EQ(versao.saida.rfind("quorvel-boleto ", 0), 0u) << versao.saida;
}

// With no arguments the tool reads a batch from standard input. A bad row does not stop the rows
// after it, but makes the final status 1. Row numbers count physical lines, including the header,
// blank and comment lines, so the rows reported are 2, 5, 6 and 7. The quotes keep 150,75 in one
// column, and row 6 ends in CRLF, whose carriage return must not become part of the value.
TEST(Cli, Lote) {
  const std::string entrada =
      "banco,agencia,conta,carteira,nosso_numero,convenio,vencimento,valor\n"
      "237,1234-5,0012345-6,09,00000012345,,15/05/2020,\"150,75\"\n"
      "\n"
      "# comentário\n"
      "237,1234-5,0012345-6,9,00000012345,,15/05/2020,1\n"
      "033,1234,,101,12345678,1234567,0,0\r\n"
      "001,1234\n";
  const auto e = Executar({}, &entrada);
  EXPECT_EQ(e.status, 1);
  // Each row has eight columns: a good one ends in a comma because its erro column is empty, and a
  // refused one leaves the six result columns empty. Error texts that contain a comma are quoted.
  EXPECT_EQ(e.saida,
            "linha,codigo_barras,linha_digitavel,dig_nosso_num,dig_banco,dig_agencia,"
            "dig_cod_barras,erro\n"
            "2,23791825600000150751234090000001234500123450,"
            "23791.23405 90000.001231 45001.234504 1 82560000015075,8,2,5,1,\n"
            "5,,,,,,,\"Banco 237: a carteira deve ter 2 dígitos, mas '9' tem 1 caractere.\"\n"
            "6,03394000000000000009123456700000123456780101,"
            "03399.12347 56700.000120 34567.801013 4 00000000000000,9,7,3,4,\n"
            "7,,,,,,,\"esperadas 8 colunas (banco,agencia,conta,carteira,nosso_numero,convenio,"
            "vencimento,valor), encontradas 2\"\n");
  EXPECT_EQ(e.erros,
            "quorvel-boleto: linha 5: Banco 237: a carteira deve ter 2 dígitos, mas '9' tem 1 "
            "caractere.\n"
            "quorvel-boleto: linha 7: esperadas 8 colunas (banco,agencia,conta,carteira,"
            "nosso_numero,convenio,vencimento,valor), encontradas 2\n");
}

TEST(Cli, LoteCsvUsaOSeparadorEscolhidoTambemNoCabecalho) {
  // With the semicolon as separator, 150,75 needs no quotes. There is no header line, so the first
  // line is already data and is numbered 1.
  const std::string entrada = "237;1234-5;0012345-6;09;00000012345;;2020-05-15;150,75\n";
  const auto e = Executar({"--lote", "--separador=;"}, &entrada);
  EXPECT_EQ(e.status, 0) << e.erros;
  EXPECT_EQ(e.saida,
            "linha;codigo_barras;linha_digitavel;dig_nosso_num;dig_banco;dig_agencia;"
            "dig_cod_barras;erro\n"
            "1;23791825600000150751234090000001234500123450;"
            "23791.23405 90000.001231 45001.234504 1 82560000015075;8;2;5;1;\n");
}

TEST(Cli, LoteJsonComPontoEVirgula) {
  const std::string entrada =
      "237;1234-5;0012345-6;09;00000012345;;2020-05-15;150,75\n"
      "999;1234;;;;;0;0\n";
  // Passes the separator as a separate argument, where the test before uses the = form. It affects
  // only how the input is split: the output is one JSON object per line without a header, and a
  // refused row has erro in place of the six results.
  const auto e = Executar({"--lote", "--json", "--separador", ";"}, &entrada);
  EXPECT_EQ(e.status, 1) << e.erros;
  EXPECT_EQ(
      e.saida,
      "{\"linha\":1,\"CodigoBarras\":\"23791825600000150751234090000001234500123450\","
      "\"LinhaDigitavel\":\"23791.23405 90000.001231 45001.234504 1 82560000015075\","
      "\"DigNossoNum\":\"8\",\"DigBanco\":\"2\",\"DigAgencia\":\"5\",\"DigCodBarras\":\"1\"}\n"
      "{\"linha\":2,\"erro\":\"Banco 999 desconhecido: a biblioteca gera boletos dos bancos "
      "001, 003, 033, 104, 237, 341 e 422.\"}\n");
}

TEST(Cli, LoteComMarcaDeOrdemDeBytesENul) {
  // A UTF-8 byte-order mark before the header is skipped; a NUL byte refuses its line only.
  const std::string nul(
      "237,1234-5,0012345-6,09,0000001\0"
      "2345,,15/05/2020,1\n",
      51);
  // The mark is a literal of its own because the b and a of banco are hex digits and would extend
  // the last escape. This header says venc instead of vencimento and must still be skipped.
  const std::string entrada =
      "\xEF\xBB\xBF"
      "banco,agencia,conta,carteira,nosso_numero,convenio,venc,valor\n"
      "237,1234-5,0012345-6,09,00000012345,,15/05/2020,150.75\n" +
      nul + "237,1234-5,0012345-6,09,00000012345,,15/05/2020,150.75\n";
  const auto e = Executar({"--lote"}, &entrada);
  EXPECT_EQ(e.status, 1);
  // Shared by rows 2 and 4, which are identical except for their number, so the refused row
  // between them must leave no trace in the next one.
  const std::string ok =
      "23791825600000150751234090000001234500123450,"
      "23791.23405 90000.001231 45001.234504 1 82560000015075,8,2,5,1,\n";
  EXPECT_EQ(e.saida,
            "linha,codigo_barras,linha_digitavel,dig_nosso_num,dig_banco,dig_agencia,"
            "dig_cod_barras,erro\n2," +
                ok + "3,,,,,,,linha com um byte nulo na coluna 32: recusada\n4," + ok);
  EXPECT_EQ(e.erros, "quorvel-boleto: linha 3: linha com um byte nulo na coluna 32: recusada\n");
}

TEST(Cli, SaidaQueNaoPodeSerEscritaFalha) {
  // /dev/full refuses every write: no failure may end with status 0.
  const std::string lote = "237,1234-5,0012345-6,09,00000012345,,15/05/2020,150.75\n";
  // Runs both the single boleto and the batch. Output may sit in a buffer until the end, so the
  // failure may appear only when it is flushed.
  for (const bool emLote : {false, true}) {
    char modelo[] = "/tmp/quorvel-cli-XXXXXX";
    const std::string dir = mkdtemp(modelo);
    std::ofstream(dir + "/in") << lote;
    // Built by hand because Executar sends standard output to a file, while this test needs it on
    // the full device. The '' stands for the empty convênio.
    const std::string cmd =
        Citar(QUORVEL_BOLETO_EXE) +
        (emLote ? " --lote < " + Citar(dir + "/in")
                : std::string(" 237 1234-5 0012345-6 09 00000012345 '' 15/05/2020 1")) +
        " > /dev/full 2> " + Citar(dir + "/err");
    const int w = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(w) && WEXITSTATUS(w) == 1) << emLote;
    EXPECT_NE(Ler(dir + "/err").find("não foi possível escrever a saída"), std::string::npos)
        << Ler(dir + "/err");
    if (std::system(("rm -rf " + Citar(dir)).c_str()) != 0) ADD_FAILURE() << "rm " << dir;
  }
}

TEST(Cli, LoteGrandeValidado) {
  std::string entrada;
  for (int n = 0; n < 500; ++n) {
    char linha[128];
    // Varies number and value together: row 7 has 00000055433 and 7.07, row 499 has 00003951581
    // and 499.99. Row 0 covers a zero number with a zero value.
    std::snprintf(linha, sizeof linha, "237,1234-5,0012345-6,09,%011d,,15/05/2020,%d.%02d\n",
                  n * 7919, n, n % 100);
    entrada += linha;
  }
  const auto e = Executar({"--lote"}, &entrada);
  ASSERT_EQ(e.status, 0) << e.erros;
  std::istringstream saida(e.saida);
  std::string linha;
  std::getline(saida, linha);  // header
  int linhas = 0;
  while (std::getline(saida, linha)) {
    std::vector<std::string> campos;
    // Splitting at plain commas is enough because good rows contain no quoted text. getline yields
    // no field for the empty erro at the end, so a row gives seven fields.
    std::stringstream ss(linha);
    std::string campo;
    while (std::getline(ss, campo, ',')) campos.push_back(campo);
    // Stops the test before a short row is indexed out of range.
    ASSERT_GE(campos.size(), 3u) << linha;
    EXPECT_EQ(validador::ErroCodigoBarras(campos[1]), "");
    // Checks the typed line against the barcode of the same row, so a mix-up between rows is
    // caught as well as a wrong digit.
    EXPECT_EQ(validador::ErroLinhaDigitavel(campos[2], campos[1]), "");
    ++linhas;
  }
  // The loop would also pass on truncated or empty output, so the count proves that every input
  // row was answered.
  EXPECT_EQ(linhas, 500);
}

const std::vector<std::string> kSicoob = {"--banco=756",
                                          "--agencia",
                                          "4321",
                                          "--codigo-beneficiario=1234567",
                                          "--nosso-numero=89",
                                          "--vencimento=15/07/2025",
                                          "--valor=123,45"};

TEST(Cli, PorNome) {
  const auto e = Executar(kSicoob);
  EXPECT_EQ(e.status, 0) << e.erros;
  EXPECT_EQ(e.saida,
            "Código de barras:     75691114300000123451432101123456700000897001\n"
            "Linha digitável:      75691.43212 01123.456707 00008.970014 1 11430000012345\n"
            "Dígito nosso número:  7\n"
            "Dígito do banco:      0\n"
            "Dígito da agência:    4\n"
            "Dígito cód. barras:   1\n"
            "Nosso número:         0000089-7\n");
}

TEST(Cli, LoteComLinhasJson) {
  const std::string entrada =
      "{\"banco\":\"756\", \"agencia\":\"4321\", \"codigo-beneficiario\":\"1234567\", "
      "\"nosso-numero\":89, \"vencimento\":\"15/07/2025\", \"valor\":\"123.45\", "
      "\"pagador\":\"Jo\\u00e3o\"}\n"
      "237,1234-5,0012345-6,09,00000012345,,15/05/2020,150.75\n"
      "{\"banco\":\"756\",\"desconhecido\":\"1\"}\n"
      "{\"banco\":\"756\"\n";
  const auto e = Executar({"--json", "--lote"}, &entrada);
  EXPECT_EQ(e.status, 1);
  EXPECT_EQ(
      e.saida,
      "{\"linha\":1,\"CodigoBarras\":\"75691114300000123451432101123456700000897001\","
      "\"LinhaDigitavel\":\"75691.43212 01123.456707 00008.970014 1 11430000012345\","
      "\"DigNossoNum\":\"7\",\"DigBanco\":\"0\",\"DigAgencia\":\"4\",\"DigCodBarras\":\"1\","
      "\"NossoNumero\":\"0000089-7\"}\n"
      "{\"linha\":2,\"CodigoBarras\":\"23791825600000150751234090000001234500123450\","
      "\"LinhaDigitavel\":\"23791.23405 90000.001231 45001.234504 1 82560000015075\","
      "\"DigNossoNum\":\"8\",\"DigBanco\":\"2\",\"DigAgencia\":\"5\",\"DigCodBarras\":\"1\"}\n"
      "{\"linha\":3,\"erro\":\"campo desconhecido no objeto JSON: \\\"desconhecido\\\"\"}\n"
      "{\"linha\":4,\"erro\":\"objeto JSON inválido perto da coluna 15\"}\n");
}

// Runs a program, its output in `saida`; its exit status.
int Rodar(const std::string &cmd, std::string &saida) {
  saida.clear();
  FILE *p = popen(cmd.c_str(), "r");
  if (!p) return -1;
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) saida.append(buf, n);
  const int w = pclose(p);
  return WIFEXITED(w) ? WEXITSTATUS(w) : -1;
}

// What a reader finds on the pages of a PDF rendered at 300 dpi: one line per symbol.
std::vector<std::string> Simbolos(const std::string &pdf, const std::string &dir) {
  std::string saida;
  EXPECT_EQ(Rodar("pdftoppm -r 300 -png " + Citar(pdf) + " " + Citar(dir + "/pagina"), saida), 0);
  EXPECT_EQ(Rodar("zbarimg -q -Sdisable -Si25.enable -Sqrcode.enable " + Citar(dir) +
                      "/pagina-*.png 2>/dev/null",
                  saida),
            0);
  std::vector<std::string> linhas;
  std::istringstream in(saida);
  for (std::string l; std::getline(in, l);) linhas.push_back(l);
  std::sort(linhas.begin(), linhas.end());
  return linhas;
}

struct CasoPdf {
  const char *nome;
  bool carne;
  int paginas;
};
void PrintTo(const CasoPdf &c, std::ostream *os) { *os << c.nome; }
class CliPdfTest : public ::testing::TestWithParam<CasoPdf> {};

// The printed boletos: the bar codes and the Pix QR read back from the pages as the codes say.
TEST_P(CliPdfTest, CodigosLidosDasPaginas) {
  std::string saida;
  if (Rodar("command -v pdftoppm && command -v zbarimg", saida) != 0)
    GTEST_SKIP() << "pdftoppm e zbarimg (poppler-utils, zbar-tools) não instalados";
  char modelo[] = "/tmp/quorvel-pdf-XXXXXX";
  const std::string dir = mkdtemp(modelo);
  const std::string pix =
      "00020101021226840014br.gov.bcb.pix2562pix.exemplo.com.br/qr/v2/cobv/"
      "9d36b84fc70b478fb95c12729b90ca255204000053039865802BR5915EMPRESA EXEMPLO6012PORTO "
      "ALEGRE62070503***6304CA41";
  std::string entrada =
      "{\"banco\":\"041\",\"agencia\":\"1102\",\"codigo-beneficiario\":\"9000150\","
      "\"nosso-numero\":\"22832563\",\"vencimento\":\"04/07/2000\",\"valor\":\"550\","
      "\"pagador\":\"Fulano de Tal\",\"pix\":\"" +
      pix +
      "\"}\n"
      "237,1234-5,0012345-6,09,00000012345,,15/05/2020,150.75\n"
      "{\"banco\":\"756\",\"agencia\":\"4321\",\"codigo-beneficiario\":\"1234567\","
      "\"nosso-numero\":\"89\",\"vencimento\":\"15/07/2025\",\"valor\":\"123,45\"}\n"
      "341,0057,12345-7,126,12345678-5,,15/07/2025,123.45\n";
  std::vector<std::string> args = {"--lote", "--pdf", dir + "/saida"};
  if (GetParam().carne) args.push_back("--carne");
  const auto e = Executar(args, &entrada);
  ASSERT_EQ(e.status, 0) << e.erros;
  EXPECT_NE(e.erros.find("PDF gravado: " + dir + "/saida/boletos.pdf (4 boletos)"),
            std::string::npos)
      << e.erros;
  EXPECT_EQ(
      Rodar("pdfinfo " + Citar(dir + "/saida/boletos.pdf") + " | sed -n 's/^Pages: *//p'", saida),
      0);
  EXPECT_EQ(saida, std::to_string(GetParam().paginas) + "\n");
  EXPECT_EQ(Simbolos(dir + "/saida/boletos.pdf", dir),
            (std::vector<std::string>{"I2/5:04198100100000550002111029000150228325634059",
                                      "I2/5:23791825600000150751234090000001234500123450",
                                      "I2/5:34194114300000123451261234567850057123457000",
                                      "I2/5:75691114300000123451432101123456700000897001",
                                      "QR-Code:" + pix}));
  EXPECT_EQ(std::system(("rm -rf " + Citar(dir)).c_str()), 0);
}

INSTANTIATE_TEST_SUITE_P(Cli, CliPdfTest,
                         ::testing::Values(CasoPdf{"UmPorPagina", false, 4},
                                           CasoPdf{"Carne", true, 2}),
                         [](const auto &caso) { return std::string(caso.param.nome); });

}  // namespace
