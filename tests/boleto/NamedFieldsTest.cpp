// GerarBoleto by named fields: the banks' worked examples, one table per bank, the seven banks
// giving the export's results, refusals naming the field, and the Pix text.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Boleto.h"
#include "BoletoTestSupport.h"
#include "Pix.h"
#include "ValidadorBoleto.h"

namespace quorvel {
namespace {

// 15/07/2025, factor 1143 after the restart at 1000 on 22/02/2025; R$ 123,45.
const double k15Jul2025 = Data(2025, 7, 15);
constexpr int64_t k123_45 = 1234500;

// Test names from the rows.
constexpr auto Nome = [](const auto &info) { return std::string(info.param.nome); };

struct Caso {
  const char *nome;
  BoletoFields campos;
  const char *codigoBarras;  // expected: the manual's example, or built by hand from its rule
  const char *nossoNumero;   // as printed
};

BoletoFields Campos(const char *banco, const char *agencia, const char *conta, const char *carteira,
                    const char *codigo, const char *nosso, double venc = k15Jul2025,
                    int64_t valor = k123_45) {
  BoletoFields f;
  f.Banco = banco;
  f.Agencia = agencia;
  f.Conta = conta;
  f.Carteira = carteira;
  f.CodigoBeneficiario = codigo;
  f.NossoNumero = nosso;
  f.Vencimento = venc;
  f.Valor = valor;
  return f;
}

BoletoFields ComModalidade(BoletoFields f, const char *modalidade, const char *posto = "") {
  f.Modalidade = modalidade;
  f.Posto = posto;
  return f;
}

class CamposPorBancoTest : public ::testing::TestWithParam<Caso> {};

TEST_P(CamposPorBancoTest, CodigoDeBarrasLinhaENossoNumero) {
  const Caso &c = GetParam();
  BoletoResult r;
  GerarBoleto(c.campos, r, nullptr);
  const std::string cb = r.Resultado.item[indice::CodigoBarras];
  EXPECT_EQ(cb, c.codigoBarras);
  EXPECT_EQ(validador::ErroCodigoBarras(cb), "");
  EXPECT_EQ(validador::ErroLinhaDigitavel(r.Resultado.item[indice::LinhaDigitavel], cb), "");
  EXPECT_EQ(std::string(r.NossoNumero), c.nossoNumero);
}

// The manuals' own examples (their bar codes as printed in them).
INSTANTIATE_TEST_SUITE_P(
    ExemplosDosManuais, CamposPorBancoTest,
    ::testing::Values(
        // Banrisul 400-position manual: produto 2, agência 1102, beneficiário 9000150.
        Caso{"Banrisul041",
             Campos("041", "1102", "", "", "9000150", "22832563", Data(2000, 7, 4), 5500000),
             "04198100100000550002111029000150228325634059", "22832563-51"},
        // Banrisul: the same with the nosso número's NC given.
        Caso{"Banrisul041ComNC",
             Campos("041", "1102", "", "", "9000150", "22832563-51", Data(2000, 7, 4), 5500000),
             "04198100100000550002111029000150228325634059", "22832563-51"},
        // BNB "Cobrança eletrônica": agência 0016, conta 0001193-2, carteira 21.
        Caso{"Nordeste004",
             Campos("004", "0016", "0001193-2", "21", "", "0000053", Data(2009, 10, 21), 10000000),
             "00491439700001000000016000119320000053121000", "0000053-1"},
        // Itaú carteira 126: DAC over carteira and nosso número (Anexo 4).
        Caso{"Itau341Carteira126", Campos("341", "0057", "12345-7", "126", "", "12345678-5"),
             "34194114300000123451261234567850057123457000", "126/12345678-5"}),
    Nome);

// Rows built by hand from each bank's rule (boleto-facts): the free field written out here, its
// check digits worked on paper, not by the library.
INSTANTIATE_TEST_SUITE_P(
    RegrasDosBancos, CamposPorBancoTest,
    ::testing::Values(
        Caso{"Sicoob756", Campos("756", "4321", "", "", "1234567", "89"),
             "75691114300000123451432101123456700000897001", "0000089-7"},
        Caso{"Sicoob756DigitoDado", Campos("756", "4321", "", "1", "1234567", "0000089-7"),
             "75691114300000123451432101123456700000897001", "0000089-7"},
        Caso{"Sicredi748",
             ComModalidade(Campos("748", "0165", "", "", "00623", "25200004"), "1", "02"),
             "74891114300000123451125200004801650200623104", "25/200004-8"},
        // Without an amount position 42 is "0" (the manual), not the "1" some writers keep.
        Caso{"Sicredi748SemValor",
             ComModalidade(Campos("748", "0165", "", "", "00623", "25/200004-8", k15Jul2025, 0),
                           "1", "02"),
             "74899114300000000001125200004801650200623007", "25/200004-8"},
        Caso{"Unicred136", Campos("136", "0001", "123456-7", "", "", "123"),
             "13692114300000123450001000123456700000001236", "0000000123-6"},
        Caso{"Ailos085", Campos("085", "", "1234567-8", "", "123456", "42"),
             "08594114300000123451234561234567800000004201", "12345678000000042"},
        Caso{"Brb070", Campos("070", "058", "600200-6", "1", "", "1"),
             "07092114300000123450000586002006100000107045", "100000107045"},
        Caso{"Inter077", Campos("077", "0001", "", "112", "1234567", "00012345678"),
             "07795114300000123450001112123456700012345678", "0001234567-8"},
        Caso{"Uniprime084", Campos("084", "1234", "0012345-6", "09", "", "00000012345"),
             "08499114300000123451234090000001234500123450", "09/00000012345-8"},
        Caso{"C6Bank336", Campos("336", "", "", "20", "000012345678", "1234"),
             "33693114300000123450000123456780000001234204", "0000001234"}),
    Nome);

// The seven banks: the six results of the export for the same inputs, and the printed number.
struct CasoSete {
  const char *nome;
  BoletoInput entrada;
  const char *nossoNumero;
};

class CamposSeteBancosTest : public ::testing::TestWithParam<CasoSete> {};

TEST_P(CamposSeteBancosTest, MesmosResultadosDeGerarBoleto) {
  const BoletoInput &e = GetParam().entrada;
  TResultArray esperado;
  GerarBoleto(e, esperado, nullptr);
  BoletoFields f;
  f.Banco = e.BcoCedente;
  f.Agencia = e.AgCedente;
  f.Conta = e.ContaCedente;
  f.Carteira = e.Carteira;
  f.NossoNumero = e.NossoNum;
  f.CodigoBeneficiario = e.Convenio;
  f.Vencimento = e.DataVenc;
  f.Valor = e.ValorDoc;
  BoletoResult r;
  GerarBoleto(f, r, nullptr);
  for (int i = 0; i < 6; ++i) EXPECT_STREQ(r.Resultado.item[i], esperado.item[i]) << i;
  EXPECT_STREQ(r.NossoNumero, GetParam().nossoNumero);
}

INSTANTIATE_TEST_SUITE_P(
    Sete, CamposSeteBancosTest,
    ::testing::Values(
        CasoSete{"Bradesco237", Entrada("237", "1234-5", "0012345-6", "09", "00000012345", ""),
                 "09/00000012345-8"},
        CasoSete{"BB001Convenio7",
                 Entrada("001", "1234", "0012345-6", "18", "12345670000000001", "1234567"),
                 "12345670000000001"},
        CasoSete{"BB001", Entrada("001", "1234-5", "0012345-6", "18", "12345678901", "123456"),
                 "12345678901-X"},
        CasoSete{"Itau341Carteira109", Entrada("341", "0057", "12345-7", "109", "00000008-1", ""),
                 "109/00000008-1"},
        CasoSete{"Safra422", Entrada("422", "1234-5", "12345678-9", "", "945502001", ""),
                 "94550200-1"}),
    Nome);

TEST(NamedFields, Caixa104ComCodigoDadoNaoUsaOBancoDeDados) {
  BoletoFields f = Campos("104", "1234", "0001234-5", "", "1234567", "14000000000000001",
                          Data(2020, 5, 15), 1507500);
  BoletoResult r;
  GerarBoleto(f, r, nullptr);
  EXPECT_STREQ(r.Resultado.item[indice::CodigoBarras],
               "10491825600000150751234567000100040000000014");
  EXPECT_STREQ(r.NossoNumero, "14000000000000001-4");
}

// Refusals: each message names the bank and the field (or the rule) that does not fit.
struct CasoRecusa {
  const char *nome;
  BoletoFields campos;
  const char *trecho;
};

class CamposRecusaTest : public ::testing::TestWithParam<CasoRecusa> {};

TEST_P(CamposRecusaTest, MensagemNomeiaOCampo) {
  BoletoResult r;
  std::memset(&r, 0x5A, sizeof r);
  try {
    GerarBoleto(GetParam().campos, r, nullptr);
    FAIL() << "aceito";
  } catch (const std::exception &e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().trecho), std::string::npos) << e.what();
  }
  EXPECT_EQ(r.NossoNumero[0], 0x5A);  // untouched
}

INSTANTIATE_TEST_SUITE_P(
    Recusas, CamposRecusaTest,
    ::testing::Values(
        // The manual's exceptions do not include 112: its DAC covers agência and conta too.
        CasoRecusa{
            "Itau341Carteira112",
            Campos("341", "1234", "12345-6", "112", "", "00223345-8", Data(2017, 6, 19), 1010100),
            "agência, conta, carteira e nosso número é 6, não '8'"},
        CasoRecusa{"Itau341Carteira126DigitoErrado",
                   Campos("341", "0057", "12345-7", "126", "", "12345678-4"),
                   "sobre carteira e nosso número (carteira 126) é 5, não '4'"},
        CasoRecusa{"BB001SemRegistro",
                   Campos("001", "1545", "10403005-0", "21", "123456", "12345678901234567",
                          Data(2013, 1, 1), 105000),
                   "cobrança sem registro"},
        CasoRecusa{
            "Sicoob756DigitoErrado", Campos("756", "4321", "", "", "1234567", "0000089-6"),
            "Banco 756: o dígito do nosso número '0000089-6' não confere: o dígito calculado é 7"},
        CasoRecusa{
            "Sicoob756ClienteLongo", Campos("756", "4321", "", "", "12345678", "89"),
            "Banco 756: o código do cliente (código do beneficiário) deve ter de 1 a 7 dígitos"},
        CasoRecusa{"Sicredi748SemPosto", Campos("748", "0165", "", "", "00623", "25200004"),
                   "Banco 748: o posto deve ter 2 dígitos"},
        CasoRecusa{"Sicredi748SemRegistro",
                   ComModalidade(Campos("748", "0165", "", "", "00623", "25200004"), "3", "02"),
                   "cobrança sem registro"},
        CasoRecusa{"Sicredi748ByteZero",
                   ComModalidade(Campos("748", "0165", "", "", "00623", "25000004"), "1", "02"),
                   "o byte do nosso número"},
        CasoRecusa{
            "Banrisul041NCErrado", Campos("041", "1102", "", "", "9000150", "22832563-50"),
            "o número de controle do nosso número '22832563-50' não confere: o calculado é 51"},
        CasoRecusa{"Brb070AgenciaDe4", Campos("070", "0058", "600200-6", "1", "", "1"),
                   "Banco 070: a agência deve ter 3 dígitos"},
        CasoRecusa{
            "Inter077NossoCurto", Campos("077", "0001", "", "112", "1234567", "123"),
            "Banco 077: o nosso número (com o dígito, como o banco o devolve) deve ter 11 dígitos"},
        CasoRecusa{"Nordeste004Letra", Campos("004", "0016", "0001193-2", "21", "", "00000X3"),
                   "Banco 004: o nosso número '00000X3' deve ter só dígitos, mas tem 'X'"},
        CasoRecusa{"C6Bank336Carteira10", Campos("336", "", "", "10", "000012345678", "1234"),
                   "Banco 336: a carteira 10"},
        CasoRecusa{"Desconhecido", Campos("999", "1234", "", "", "", "1"),
                   "Banco 999 desconhecido"}),
    Nome);

// ---- Pix
// ------------------------------------------------------------------------------------------

// The CRC computed here bit by bit, apart from the library's.
std::string Crc(const std::string &s) {
  unsigned crc = 0xFFFF;
  for (unsigned char c : s) {
    for (int bit = 7; bit >= 0; --bit) {
      const bool topo = ((crc >> 15) & 1) != ((c >> bit) & 1);
      crc = (crc << 1) & 0xFFFF;
      if (topo) crc ^= 0x1021;
    }
  }
  char buf[8];
  std::snprintf(buf, sizeof buf, "%04X", crc);
  return buf;
}

std::string Tlv(const char *id, const std::string &v) {
  char len[3];
  std::snprintf(len, sizeof len, "%02zu", v.size());
  return id + std::string(len) + v;
}

std::string SemCrc(const std::string &conta = "br.gov.bcb.pix", const std::string &moeda = "986") {
  return Tlv("00", "01") + Tlv("01", "12") +
         Tlv("26", Tlv("00", conta) + Tlv("25", "pix.exemplo.com.br/qr/v2/cobv/9d36b84fc70b")) +
         Tlv("52", "0000") + Tlv("53", moeda) + Tlv("58", "BR") + Tlv("59", "EMPRESA EXEMPLO") +
         Tlv("60", "PORTO ALEGRE") + Tlv("62", Tlv("05", "***")) + "6304";
}

TEST(Pix, CrcDoValorDeConferencia) {
  EXPECT_EQ(CrcPixTexto("123456789"), "29B1");
  EXPECT_EQ(Crc("123456789"), "29B1");
}

struct CasoPix {
  const char *nome;
  std::string texto;
  const char *trecho;  // "" when accepted
};

class PixVerificarTest : public ::testing::TestWithParam<CasoPix> {};

TEST_P(PixVerificarTest, Verificar) {
  const CasoPix &c = GetParam();
  if (*c.trecho == '\0') {
    EXPECT_NO_THROW(VerificarPix(c.texto));
    return;
  }
  try {
    VerificarPix(c.texto);
    FAIL() << "aceito: " << c.texto;
  } catch (const InputError &e) {
    EXPECT_NE(std::string(e.what()).find(c.trecho), std::string::npos) << e.what();
  }
}

std::string ComCrc(const std::string &s) { return s + Crc(s); }
// The CRC in lower case (a CRC with a letter among its digits).
std::string CrcMinusculo() {
  for (int i = 0;; ++i) {
    const std::string s =
        Tlv("00", "01") +
        Tlv("26", Tlv("00", "br.gov.bcb.pix") + Tlv("01", "chave" + std::to_string(i))) +
        Tlv("53", "986") + Tlv("58", "BR") + "6304";
    std::string crc = Crc(s);
    if (crc.find_first_of("ABCDEF") == std::string::npos) continue;
    for (char &c : crc)
      if (c >= 'A' && c <= 'F') c = char(c - 'A' + 'a');
    return s + crc;
  }
}
// A CRC with a leading zero written with three digits, as one known writer does.
std::string SemZeroAEsquerda() {
  for (int i = 0;; ++i) {
    const std::string base =
        Tlv("00", "01") +
        Tlv("26", Tlv("00", "br.gov.bcb.pix") + Tlv("01", "chave" + std::to_string(i))) +
        Tlv("52", "0000") + Tlv("53", "986") + Tlv("58", "BR") + Tlv("59", "N") + Tlv("60", "C") +
        "6304";
    const std::string crc = Crc(base);
    if (crc[0] == '0') return base.substr(0, base.size() - 2) + "03" + crc.substr(1);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, PixVerificarTest,
    ::testing::Values(
        CasoPix{"Valido", ComCrc(SemCrc()), ""},
        CasoPix{"ContaEmMaiusculas", ComCrc(SemCrc("BR.GOV.BCB.PIX")), ""},
        CasoPix{"CrcErrado", SemCrc() + "0000", "o CRC (campo 63) é 0000, mas o calculado é"},
        CasoPix{"CrcMinusculo", CrcMinusculo(), "maiúsculos"},
        CasoPix{"CrcSemZeroAEsquerda", SemZeroAEsquerda(), "deve ter 4 dígitos hexadecimais"},
        CasoPix{"SemCrc", SemCrc().substr(0, SemCrc().size() - 4), "falta o campo 63"},
        CasoPix{"CampoCortado", ComCrc(SemCrc()).substr(0, 40), "termina antes"},
        CasoPix{"OutraConta", ComCrc(SemCrc("br.gov.bcb.xyz")), "br.gov.bcb.pix"},
        CasoPix{"OutraMoeda", ComCrc(SemCrc("br.gov.bcb.pix", "840")),
                "a moeda (campo 53) deve ser 986"},
        CasoPix{"Vazio", "", "vazio"},
        CasoPix{"NaoComecaPor000201", ComCrc("0002021226" + SemCrc().substr(10)), "000201"}),
    Nome);

}  // namespace
}  // namespace quorvel
