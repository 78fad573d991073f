#include "Boleto.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "FreeField.h"
#include "TextoUtf8.h"

namespace quorvel {

namespace detail {

using texto::Caracteres;

// ---- dates and amounts ----------------------------------------------------------------------

constexpr int64_t kDataBaseFator = 35710;  // 7 October 1997 as a day count since 1899-12-30
constexpr int64_t kMsPorDia = 86400000;
constexpr double kDepoisDaUltimaData = 2958466.0;  // 1 January 10000

// "dd/mm/yyyy" of the day of a day count (its whole part, as the platform reads it).
std::string FormatarData(double DataVenc) {
  int64_t z = static_cast<int64_t>(DataVenc) - 25569 + 719468;  // days since 0000-03-01
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int64_t d = doy - (153 * mp + 2) / 5 + 1;
  const int64_t m = mp < 10 ? mp + 3 : mp - 9;
  const int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
  char buf[40];
  auto dois = [](char *p, int64_t v) {
    p[0] = char('0' + v / 10);
    p[1] = char('0' + v % 10);
  };
  dois(buf, d);
  buf[2] = '/';
  dois(buf + 3, m);
  buf[5] = '/';
  auto [fim, ec] = std::to_chars(buf + 6, buf + sizeof buf, y);
  (void)ec;
  return std::string(buf, fim);
}

std::string NumeroDouble(double v) {
  char buf[64];
  auto [fim, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, fim) : std::string("?");
}

// The amount times 10,000 in Brazilian form: "-1.234,50", with the third and fourth decimals
// only when they are not zero.
std::string FormatarValor(int64_t raw) {
  const bool negativo = raw < 0;
  const uint64_t m = negativo ? uint64_t(0) - static_cast<uint64_t>(raw) : uint64_t(raw);
  std::string inteiro = std::to_string(m / 10000);
  std::string agrupado;
  for (size_t i = 0; i < inteiro.size(); ++i) {
    if (i > 0 && (inteiro.size() - i) % 3 == 0) agrupado += '.';
    agrupado += inteiro[i];
  }
  char dec[5];
  uint64_t f = m % 10000;
  for (int i = 3; i >= 0; --i, f /= 10) dec[i] = char('0' + f % 10);
  dec[4] = 0;
  std::string decimais(dec, 4);
  while (decimais.size() > 2 && decimais.back() == '0') decimais.pop_back();
  return (negativo ? "-" : "") + agrupado + "," + decimais;
}

void CalcularFator(double DataVenc, char out[4]) {
  if (DataVenc == 0) {
    std::memcpy(out, "0000", 4);
    return;
  }
  if (!std::isfinite(DataVenc) || DataVenc >= kDepoisDaUltimaData || DataVenc <= -693594.0)
    throw InputError("Data de vencimento inválida: " + NumeroDouble(DataVenc) +
                     " não é uma data (dias desde 30/12/1899, até 31/12/9999); use 0 para um "
                     "boleto sem vencimento.");
  // Whole days from 7 October 1997, from the difference in milliseconds (a date without a
  // time of day, the usual case, is already a whole day count).
  const int64_t inteiro = static_cast<int64_t>(DataVenc);
  const int64_t dias =
      double(inteiro) == DataVenc
          ? inteiro - kDataBaseFator
          : (std::llround(DataVenc * double(kMsPorDia)) - kDataBaseFator * kMsPorDia) / kMsPorDia;
  if (DataVenc < 0 || dias < 1000)
    throw InputError("Data de vencimento " + FormatarData(DataVenc) +
                     " anterior a 03/07/2000, a primeira data com fator de vencimento (1000); "
                     "use 0 para um boleto sem vencimento.");
  int64_t fator = 1000 + (dias - 1000) % 9000;
  for (int i = 3; i >= 0; --i, fator /= 10) out[i] = char('0' + fator % 10);
}

void CalcularValor(int64_t ValorDoc, char out[10]) {
  if (ValorDoc < 0)
    throw InputError("Valor do documento negativo (" + FormatarValor(ValorDoc) +
                     "): o valor deve estar entre 0,00 e 99.999.999,99.");
  // Rounded to cents, half away from zero: 99.999.999,995 already needs 11 digits.
  if (ValorDoc > 999'999'999'949)
    throw InputError("Valor do documento acima do máximo (" + FormatarValor(ValorDoc) +
                     "): o campo de valor do código de barras tem 10 dígitos, até 99.999.999,99.");
  const int64_t centavos = (ValorDoc + 50) / 100;
  // Two halves of five digits in 32-bit arithmetic.
  uint32_t alto = uint32_t(centavos / 100000), baixo = uint32_t(centavos % 100000);
  for (int i = 4; i >= 0; --i, alto /= 10, baixo /= 10) {
    out[i] = char('0' + alto % 10);
    out[i + 5] = char('0' + baixo % 10);
  }
}

// ---- pieces of the free field ---------------------------------------------------------------

void LerAgencia(std::string_view AgCedente, AgencyParts &ag) {
  // The usual forms, "1234-5", "12345" and "1234", all digits.
  if (AgCedente.size() == 4 && SoDigitos(AgCedente)) {
    ag.Agencia.Add(AgCedente);
    const int d = 11 - Modulo11Resto(AgCedente, 9);
    ag.Digito.Add(char('0' + (d > 9 ? 0 : d)));
    return;
  }
  if ((AgCedente.size() == 5 && SoDigitos(AgCedente.substr(0, 4)) &&
       static_cast<unsigned char>(AgCedente[4]) < 0x80 && AgCedente[4] != '-') ||
      (AgCedente.size() == 6 && AgCedente[4] == '-' && SoDigitos(AgCedente.substr(0, 4)) &&
       static_cast<unsigned char>(AgCedente[5]) < 0x80 && AgCedente[5] != '-')) {
    ag.Agencia.Add(AgCedente.substr(0, 4));
    ag.Digito.Add(AgCedente.back());
    return;
  }
  // Four digits and at most the agency's digit: a longer agency would be cut.
  if (size_t semHifen =
          Caracteres(AgCedente) - size_t(std::count(AgCedente.begin(), AgCedente.end(), '-'));
      semHifen > 5)
    throw InputError(
        "A agência deve ter 4 dígitos e, se houver, o dígito da agência (no máximo 5 "
        "caracteres sem \"-\"), mas " +
        Citar(AgCedente) + " tem " + QuantosCaracteres(semHifen) + " sem \"-\".");
  size_t caracteres = 0;
  std::string_view quinto;
  for (size_t i = 0; i < AgCedente.size();) {
    if (AgCedente[i] == '-') {
      ++i;
      continue;
    }
    const size_t n = texto::TamanhoSequencia(AgCedente, i);
    if (caracteres < 4) ag.Agencia.Add(AgCedente.substr(i, n));
    if (caracteres == 4) quinto = AgCedente.substr(i, n);
    ++caracteres;
    i += n;
  }
  if (caracteres == 5) {
    ag.Digito.Add(quinto);
  } else {
    // Over AgCedente as given, "-" included (which then fails the conversion).
    ExigirDigitos("", "a agência", AgCedente);
    const int d = 11 - Modulo11Resto(AgCedente, 9);
    ag.Digito.Add(char('0' + (d > 9 ? 0 : d)));
  }
}

// The account that a bank rewrites as a number with the pattern of `largura` zeros: `parte`
// (the account or its part before the digit) must be digits only (besides the removed "-")
// and its number must fit the pattern; leading zeros are padding and lose nothing.
void ContaFormatada(std::string_view banco, std::string_view descricao, std::string_view conta,
                    std::string_view parte, bool semHifen, size_t largura, FixedText<16> &out) {
  char digitos[16];
  size_t n = 0, significativos = 0;
  bool algum = false;
  for (size_t i = 0; i < parte.size(); ++i) {
    const char c = parte[i];
    if (c == '-' && semHifen) continue;
    if (c < '0' || c > '9')
      FalhaDigitos(banco, "a conta", conta, parte.substr(i, texto::TamanhoSequencia(parte, i)));
    algum = true;
    if (significativos == 0 && c == '0') continue;
    ++significativos;
    if (n < sizeof digitos) digitos[n++] = c;
  }
  if (!algum)
    throw EConvertError(parte, "Banco " + std::string(banco) + ": a conta " + Citar(conta) +
                                   " não tem número" +
                                   (semHifen ? std::string() : " antes do dígito da conta") + ".");
  if (significativos > largura)
    throw InputError("Banco " + std::string(banco) + ": a conta " + Citar(conta) + " tem " +
                     std::to_string(significativos) + " dígitos" +
                     (descricao.empty() ? std::string() : " " + std::string(descricao)) +
                     "; o banco aceita no máximo " + std::to_string(largura) + ".");
  char buf[32];  // largura is at most 9
  std::memset(buf, '0', largura - n);
  std::memcpy(buf + largura - n, digitos, n);
  out.Add(std::string_view(buf, largura));
}

// The agency as it enters a free field: four digits.
void ExigirAgencia(std::string_view banco, const AgencyParts &ag) {
  ExigirExatoDigitos(banco, "a agência", ag.Agencia.View(), 4);
}

// ---- the free fields of the seven banks --------------------------------------------------

void Banco001(const BoletoInput &e, const AgencyParts &ag, FreeField &cl) {
  const auto b = std::string_view("001");
  const size_t convenio = Caracteres(e.Convenio);
  FixedText<16> contaFmt;
  ContaFormatada(b, "sem o dígito", e.ContaCedente, texto::SemUltimos(e.ContaCedente, 2), false, 8,
                 contaFmt);
  if (convenio == 7 || convenio == 8) {
    // "000000" + nosso número (17) + carteira (2); no nosso-número digit.
    const std::string_view layout =
        convenio == 7 ? "001 (convênio de 7 posições)" : "001 (convênio de 8 posições)";
    ExigirExatoDigitos(layout, "o nosso número", e.NossoNum, 17);
    ExigirExatoDigitos(layout, "a carteira", e.Carteira, 2);
    cl.Campo.Add("000000");
    cl.Campo.Add(e.NossoNum);
    cl.Campo.Add(e.Carteira);
    return;
  }
  // Convênio of 6 with a free nosso número of 17 (modalidade 21) was the bank's layout for
  // cobrança sem registro only, which is no longer issued.
  if (convenio == 6 && Caracteres(e.NossoNum) == 17)
    throw InputError(
        "Banco 001: convênio de 6 posições com nosso número de 17 dígitos (modalidade 21) é "
        "cobrança sem registro, que não é mais emitida; use o nosso número de 11 dígitos do "
        "convênio de 6 posições ou um convênio de 7 posições.");
  // Nosso número (11) + agency (4) + account (8) + carteira (2).
  ExigirExatoDigitos(b, "o nosso número", e.NossoNum, 11);
  ExigirAgencia(b, ag);
  ExigirExatoDigitos(b, "a carteira", e.Carteira, 2);
  cl.Campo.Add(e.NossoNum);
  cl.Campo.Add(ag.Agencia.View());
  cl.Campo.Add(contaFmt.View());
  cl.Campo.Add(e.Carteira);
  cl.DigNossoNum.Add(DigitoResto(Modulo11Resto(e.NossoNum, 9), 'X'));
}

void Banco003(const BoletoInput &e, const AgencyParts &ag, FreeField &cl) {
  const auto b = std::string_view("003");
  // Agency (4) + convênio (4) + nosso número padded on the right to 16 + IdentSistema "8".
  ExigirAgencia(b, ag);
  ExigirExatoDigitos(b, "o convênio", e.Convenio, 4);
  ExigirMaximo(b, "o nosso número", e.NossoNum, 16);
  ExigirDigitos(b, "o nosso número", e.NossoNum);
  cl.Campo.Add(ag.Agencia.View());
  cl.Campo.Add(e.Convenio);
  cl.Campo.Add(e.NossoNum);
  cl.Campo.AddZeros(16 - e.NossoNum.size());
  cl.Campo.Add('8');
  cl.DigNossoNum.Add(char('0' + Modulo10Digito(e.NossoNum)));
}

void Banco033(const BoletoInput &e, FreeField &cl) {
  const auto b = std::string_view("033");
  // "9" + convênio (7) + nosso número with its digit padded on the left to 13 + "0" +
  // carteira (3).
  ExigirExatoDigitos(b, "o convênio (código do beneficiário)", e.Convenio, 7);
  const size_t nosso = Caracteres(e.NossoNum);
  if (nosso == 0 || nosso > 13)
    FalhaLargura(b, "o nosso número com o seu dígito", "de 1 a 13 dígitos", e.NossoNum);
  ExigirDigitos(b, "o nosso número", e.NossoNum);
  ExigirExatoDigitos(b, "a carteira", e.Carteira, 3);
  cl.Campo.Add('9');
  cl.Campo.Add(e.Convenio);
  cl.Campo.AddZeros(13 - nosso);
  cl.Campo.Add(e.NossoNum);
  cl.Campo.Add('0');
  cl.Campo.Add(e.Carteira);
  const int d = 11 - Modulo11Resto(e.NossoNum.substr(0, nosso - 1), 9);
  cl.DigNossoNum.Add(char('0' + (d > 9 ? 0 : d)));
}

void Banco237(const BoletoInput &e, const AgencyParts &ag, FreeField &cl) {
  CampoLivreBradesco("237", e, ag, cl);
}

void CampoLivreBradesco(std::string_view b, const BoletoInput &e, const AgencyParts &ag,
                        FreeField &cl) {
  // Agency (4) + carteira (2) + nosso número (11) + account (7) + "0".
  FixedText<16> contaFmt;
  ContaFormatada(b, "sem o dígito", e.ContaCedente, texto::SemUltimos(e.ContaCedente, 2), false, 7,
                 contaFmt);
  ExigirAgencia(b, ag);
  ExigirExatoDigitos(b, "a carteira", e.Carteira, 2);
  ExigirExatoDigitos(b, "o nosso número", e.NossoNum, 11);
  cl.Campo.Add(ag.Agencia.View());
  cl.Campo.Add(e.Carteira);
  cl.Campo.Add(e.NossoNum);
  cl.Campo.Add(contaFmt.View());
  cl.Campo.Add('0');
  // The bank's rule: modulo 11 with weights 2 to 7 over carteira + nosso número; remainder 1
  // gives "P", remainder 0 gives "0" (weights 2 to 9 would print a digit the bank rejects).
  FixedText<16> base;
  base.Add(e.Carteira);
  base.Add(e.NossoNum);
  cl.DigNossoNum.Add(DigitoResto(Modulo11Resto(base.View(), 7), 'P'));
}

bool CarteiraItauSemConta(std::string_view carteira) {
  for (std::string_view c : {"126", "131", "145", "146", "150", "168"})
    if (carteira == c) return true;
  return false;
}

void Banco341(const BoletoInput &e, const AgencyParts &ag, FreeField &cl) {
  const auto b = std::string_view("341");
  // Carteira (3) + nosso número and its digit without "-" (9) + agency (4) + account and its
  // digit (6) + "000".
  FixedText<16> contaFmt;
  ContaFormatada(b, "com o dígito", e.ContaCedente, e.ContaCedente, true, 6, contaFmt);
  ExigirExatoDigitos(b, "a carteira", e.Carteira, 3);
  FixedText<16> nossoSemHifen;
  char dado;  // the digit the nosso número carries
  const std::string_view nn = e.NossoNum;
  if (nn.size() == 10 && nn[8] == '-' && SoDigitos(nn.substr(0, 8)) && SoDigitos(nn.substr(9))) {
    nossoSemHifen.Add(nn.substr(0, 8));  // the usual "12345678-9"
    nossoSemHifen.Add(nn[9]);
    dado = nn[9];
  } else {
    const size_t semHifen = Caracteres(nn) - size_t(std::count(nn.begin(), nn.end(), '-'));
    if (semHifen != 9)
      throw InputError(
          "Banco 341: o nosso número com o seu dígito (sem \"-\") deve ter 9 dígitos, "
          "mas " +
          Citar(nn) + " tem " + QuantosCaracteres(semHifen) + ".");
    ExigirDigitos(b, "o nosso número", nn, true);
    dado = '0';
    for (char c : nn)
      if (c != '-') nossoSemHifen.Add(dado = c);
  }
  ExigirAgencia(b, ag);
  cl.Campo.Add(e.Carteira);
  cl.Campo.Add(nossoSemHifen.View());
  cl.Campo.Add(ag.Agencia.View());
  cl.Campo.Add(contaFmt.View());
  cl.Campo.Add("000");
  // The bank's manual (Anexo 4): the escritural carteiras and 126 take the DAC over carteira
  // and nosso número only; every other carteira over agência, conta, carteira and nosso número.
  const bool soCarteira = CarteiraItauSemConta(e.Carteira);
  FixedText<32> base;
  if (!soCarteira) {
    base.Add(ag.Agencia.View());
    base.Add(contaFmt.View().substr(0, 5));
  }
  base.Add(e.Carteira);
  base.Add(nossoSemHifen.View().substr(0, 8));
  const char dig = char('0' + Modulo10Digito(base.View()));
  cl.DigNossoNum.Add(dig);
  // The digit the nosso número carries must be the one computed, or the bank refuses
  // the bar code.
  if (dado != dig)
    throw InputError("Banco 341: o dígito do nosso número " + Citar(e.NossoNum) +
                     " não confere: o dígito calculado sobre " +
                     (soCarteira
                          ? "carteira e nosso número (carteira " + std::string(e.Carteira) + ")"
                          : std::string("agência, conta, carteira e nosso número")) +
                     " é " + std::string(1, dig) + ", não '" + std::string(1, dado) + "'.");
}

void Banco422(const BoletoInput &e, const AgencyParts &ag, FreeField &cl) {
  const auto b = std::string_view("422");
  // IdentSistema "7" + agency and its digit (5) + account (9) + nosso número (9) + TipoCob "2".
  FixedText<16> contaFmt;
  ContaFormatada(b, "", e.ContaCedente, e.ContaCedente, true, 9, contaFmt);
  ExigirAgencia(b, ag);
  ExigirDigitos(b, "o dígito da agência", ag.Digito.View());
  ExigirExatoDigitos(b, "o nosso número", e.NossoNum, 9);
  cl.Campo.Add('7');
  cl.Campo.Add(ag.Agencia.View());
  cl.Campo.Add(ag.Digito.View());
  cl.Campo.Add(contaFmt.View());
  cl.Campo.Add(e.NossoNum);
  cl.Campo.Add('2');
  cl.DigNossoNum.Add(e.NossoNum[8]);
}

// `codigoDado`: the beneficiary code given by the caller; empty: the account's, from the
// data module.
void Banco104(const BoletoInput &e, DataModuleBase *dm, std::string_view codigoDado,
              FreeField &cl) {
  const auto b = std::string_view("104");
  // Beneficiary code (7) + nosso número characters 3-5, 1, 6-8, 2, 9-17 + DigCampoLivre.
  ExigirExatoDigitos(b, "o nosso número", e.NossoNum, 17);
  std::string codigo(codigoDado);
  std::string campo = "o código do beneficiário";
  if (codigo.empty()) {
    if (dm == nullptr)
      throw DatabaseError(
          "Banco de dados não conectado: chame Conectar_quorvel antes de gerar boletos do banco "
          "104.");
    codigo = ConsultarContaFinIdentCob(*dm, e.BcoCedente, e.ContaCedente);
    if (codigo.empty())
      throw InputError("Banco 104: a conta " + Citar(e.ContaCedente) +
                       " não tem código do beneficiário (ContaFinIdentCob em CONTA_FIN); o código "
                       "deve ter 7 dígitos.");
    campo = "o código do beneficiário da conta " + Citar(e.ContaCedente) + " (ContaFinIdentCob)";
  }
  if (Caracteres(codigo) != 7)
    throw InputError("Banco 104: " + campo + " deve ter 7 dígitos, mas " + Citar(codigo) + " tem " +
                     QuantosCaracteres(Caracteres(codigo)) + ".");
  for (size_t i = 0; i < codigo.size(); ++i)
    if (codigo[i] < '0' || codigo[i] > '9') {
      const std::string ruim = codigo.substr(i, texto::TamanhoSequencia(codigo, i));
      throw EConvertError(ruim, "Banco 104: " + campo + " deve ter só dígitos, mas " +
                                    Citar(codigo) + " tem " + Citar(ruim) + ".");
    }
  const std::string_view nosso = e.NossoNum;
  cl.Campo.Add(codigo);
  cl.Campo.Add(nosso.substr(2, 3));
  cl.Campo.Add(nosso.substr(0, 1));
  cl.Campo.Add(nosso.substr(5, 3));
  cl.Campo.Add(nosso.substr(1, 1));
  cl.Campo.Add(nosso.substr(8, 9));
  const int d = 11 - Modulo11Resto(cl.Campo.View(), 9);
  cl.Campo.Add(char('0' + (d > 9 ? 0 : d)));
  const int dn = 11 - Modulo11Resto(nosso, 9);
  cl.DigNossoNum.Add(char('0' + (dn > 9 ? 0 : dn)));
}

void Copiar(char (&destino)[64], std::string_view s) {
  static_assert(sizeof(TResultArray{}.item[0]) == 64);
  const size_t n = s.size() < 63 ? s.size() : 63;
  CopiaCurta(destino, s.data(), n);
  destino[n] = '\0';
}

bool BancoConhecido(std::string_view banco) {
  for (std::string_view b : {"001", "003", "033", "104", "237", "341", "422"})
    if (banco == b) return true;
  return false;
}

// Step 6: the free field of the bank and its nosso-número digit; false for a bank the
// library does not know.
bool CampoLivreDoBanco(const BoletoInput &e, const AgencyParts &ag, DataModuleBase *dm,
                       std::string_view codigo104, FreeField &cl) {
  const std::string_view banco = e.BcoCedente;
  if (banco == "001")
    Banco001(e, ag, cl);
  else if (banco == "003")
    Banco003(e, ag, cl);
  else if (banco == "033")
    Banco033(e, cl);
  else if (banco == "237")
    Banco237(e, ag, cl);
  else if (banco == "341")
    Banco341(e, ag, cl);
  else if (banco == "422")
    Banco422(e, ag, cl);
  else if (banco == "104")
    Banco104(e, dm, codigo104, cl);
  else
    return false;
  return true;
}

// One field of the digitable line: its first 5 characters, ".", the rest and its Modulo10
// digit (then the caller's blank).
template <size_t N>
char *CampoDaLinha(const char (&campo)[N], char *l) {
  std::memcpy(l, campo, 5);
  l[5] = '.';
  std::memcpy(l + 6, campo + 5, N - 5);
  l[N + 1] = char('0' + Modulo10Digito(std::string_view(campo, N)));
  l[N + 2] = ' ';
  return l + N + 3;
}

// Steps 7 and 8: the bar code and the digitable line around a free field of 25 digits. Every
// piece has its fixed width by now, so both are written in place.
void MontarCodigos(const FixedText<128> &campoLivre, BoletoCodes &c) {
  if (campoLivre.Excedeu() || campoLivre.Size() != 25)
    throw InputError("Banco " + std::string(c.Banco) + ": o campo livre deve ter 25 dígitos, mas " +
                     Citar(campoLivre.View()) + " tem " + QuantosCaracteres(campoLivre.Size()) +
                     ".");
  const char *cl = campoLivre.View().data();
  // CompCodBarras: bank (3), currency "9", factor (4), value (10), free field (25).
  char comp[43];
  std::memcpy(comp, c.Banco.data(), 3);
  comp[3] = '9';
  std::memcpy(comp + 4, c.FatorVenc, 4);
  std::memcpy(comp + 8, c.Valor, 10);
  std::memcpy(comp + 18, cl, 25);
  const int digito = 11 - Modulo11Resto(std::string_view(comp, 43), 9);
  c.DigCodBarras = digito == 0 || digito == 10 || digito == 11 ? '1' : char('0' + digito);
  std::memcpy(c.CodigoBarras, comp, 4);
  c.CodigoBarras[4] = c.DigCodBarras;
  std::memcpy(c.CodigoBarras + 5, comp + 4, 39);
  c.CodigoBarras[44] = '\0';

  // AAAAA.AAAAD BBBBB.BBBBBD CCCCC.CCCCCD K FFFFVVVVVVVVVV
  char campo1[9], campo2[10], campo3[10];
  std::memcpy(campo1, comp, 4);
  std::memcpy(campo1 + 4, cl, 5);
  std::memcpy(campo2, cl + 5, 10);
  std::memcpy(campo3, cl + 15, 10);
  char *l = c.LinhaDigitavel;
  l = CampoDaLinha(campo1, l);
  l = CampoDaLinha(campo2, l);
  l = CampoDaLinha(campo3, l);
  l[0] = c.DigCodBarras;
  l[1] = ' ';
  std::memcpy(l + 2, c.FatorVenc, 4);
  std::memcpy(l + 6, c.Valor, 10);
  l[16] = '\0';
}

char DigitoBanco(std::string_view banco) {
  const int r = 11 - Modulo11Resto(banco, 9);
  return char('0' + (r > 9 ? 0 : r));
}

}  // namespace detail

using namespace detail;

std::string CalcularDigCodBarras(std::string_view CompCodBarras) {
  const int digito = 11 - Modulo11Resto(CompCodBarras, 9);
  return std::string(1, digito == 0 || digito == 10 || digito == 11 ? '1' : char('0' + digito));
}

std::string FatorVencimento(double DataVenc) {
  char f[4];
  CalcularFator(DataVenc, f);
  return std::string(f, 4);
}

std::string ValorDocStr(int64_t ValorDoc) {
  char v[10];
  CalcularValor(ValorDoc, v);
  return std::string(v, 10);
}

namespace detail {

void ExigirCodigoBanco(std::string_view banco) {
  ExigirDigitos("", "o código do banco", banco);
  if (banco.size() != 3)
    throw InputError("Código do banco inválido: " + Citar(banco) + " tem " +
                     QuantosCaracteres(Caracteres(banco)) +
                     "; o código do banco deve ter 3 dígitos.");
}

void GerarSeteBancos(const BoletoInput &e, DataModuleBase *dm, std::string_view codigo104,
                     AgencyParts &ag, FreeField &cl, BoletoCodes &c) {
  // 1. Agency.
  LerAgencia(e.AgCedente, ag);
  // 2. Bank digit; the bank code must have 3 digits and be one of the seven.
  ExigirCodigoBanco(e.BcoCedente);
  if (!BancoConhecido(e.BcoCedente))
    throw InputError("Banco " + std::string(e.BcoCedente) +
                     " desconhecido: a biblioteca gera boletos dos bancos 001, 003, 033, 104, 237, "
                     "341 e 422.");
  // 3. Due-date factor (four digits, restarting at 1000). 4. Currency. 5. Value.
  c.Banco = e.BcoCedente;
  CalcularFator(e.DataVenc, c.FatorVenc);
  CalcularValor(e.ValorDoc, c.Valor);
  // 6. Free field.
  CampoLivreDoBanco(e, ag, dm, codigo104, cl);
  // 7. Bar code. 8. Digitable line.
  MontarCodigos(cl.Campo, c);
}

void EscreverResultado(const BoletoCodes &c, const FreeField &cl, std::string_view digAgencia,
                       TResultArray &Resultado) {
  const char DigBanco = DigitoBanco(c.Banco);
  std::memcpy(Resultado.item[indice::CodigoBarras], c.CodigoBarras, sizeof c.CodigoBarras);
  std::memcpy(Resultado.item[indice::LinhaDigitavel], c.LinhaDigitavel, sizeof c.LinhaDigitavel);
  Copiar(Resultado.item[indice::DigNossoNum], cl.DigNossoNum.View());
  Copiar(Resultado.item[indice::DigBanco], std::string_view(&DigBanco, 1));
  Copiar(Resultado.item[indice::DigAgencia], digAgencia);
  Copiar(Resultado.item[indice::DigCodBarras], std::string_view(&c.DigCodBarras, 1));
}

}  // namespace detail

void GerarBoleto(const BoletoInput &e, TResultArray &Resultado, DataModuleBase *dm) {
  AgencyParts ag;
  FreeField cl;
  BoletoCodes c;
  GerarSeteBancos(e, dm, {}, ag, cl, c);
  // 9. Result, written only now that nothing can fail.
  EscreverResultado(c, cl, ag.Digito.View(), Resultado);
}

void GerarBoleto(const BoletoInput &Entrada, TResultArray &Resultado) {
  // Only bank "104" needs the data module: the others do not even look at it.
  if (Entrada.BcoCedente == "104") {
    const std::shared_ptr<DataModuleBase> dm = DMAtual();
    GerarBoleto(Entrada, Resultado, dm.get());
  } else {
    GerarBoleto(Entrada, Resultado, nullptr);
  }
}

BoletoTexts GerarBoleto(const BoletoInput &Entrada) {
  TResultArray r;
  GerarBoleto(Entrada, r);
  BoletoTexts textos;
  for (int i = 0; i < 6; ++i) textos[i] = r.item[i];
  return textos;
}

}  // namespace quorvel
