#include "Boleto.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "TextoUtf8.h"

namespace quorvel {

namespace {

using texto::Caracteres;

// Copies the few bytes of a boleto's pieces without a call: fixed-size moves that overlap
// (reading and writing only inside [s, s + n) and [d, d + n)).
inline void CopiaCurta(char *d, const char *s, size_t n) {
  if (n >= 8) {
    if (n > 16) {
      std::memcpy(d, s, n);
      return;
    }
    std::memcpy(d, s, 8);
    std::memcpy(d + n - 8, s + n - 8, 8);
  } else if (n >= 4) {
    std::memcpy(d, s, 4);
    std::memcpy(d + n - 4, s + n - 4, 4);
  } else if (n > 0) {
    d[0] = s[0];
    d[n / 2] = s[n / 2];
    d[n - 1] = s[n - 1];
  }
}

// A text of fixed capacity on the stack: the routine allocates nothing on success.
template <size_t N>
class TTexto {
 public:
  void Add(std::string_view s) {
    if (s.size() > N - size_) {
      excedeu_ = true;
      return;
    }
    CopiaCurta(buf_ + size_, s.data(), s.size());
    size_ += s.size();
  }
  void Add(char c) { Add(std::string_view(&c, 1)); }
  void AddZeros(size_t n) {
    for (size_t i = 0; i < n; ++i) Add('0');
  }
  std::string_view View() const { return {buf_, size_}; }
  size_t Size() const { return size_; }
  bool Excedeu() const { return excedeu_; }

 private:
  char buf_[N];
  size_t size_ = 0;
  bool excedeu_ = false;
};

// ---- messages -------------------------------------------------------------------------------

std::string Citar(std::string_view s) { return "'" + texto::ParaMensagem(s) + "'"; }

std::string QuantosCaracteres(size_t n) {
  return std::to_string(n) + (n == 1 ? " caractere" : " caracteres");
}

// "Banco 237: a carteira deve ter 2 dígitos, mas '9' tem 1 caractere."
[[noreturn]] void FalhaLargura(std::string_view banco, std::string_view campo,
                               std::string_view esperado, std::string_view valor) {
  throw EBoleto("Banco " + std::string(banco) + ": " + std::string(campo) + " deve ter " +
                std::string(esperado) + ", mas " + Citar(valor) + " tem " +
                QuantosCaracteres(Caracteres(valor)) + ".");
}

void ExigirExato(std::string_view banco, std::string_view campo, std::string_view valor, size_t n) {
  if (Caracteres(valor) != n) FalhaLargura(banco, campo, std::to_string(n) + " dígitos", valor);
}

// For the texts the routine cuts to their first n characters: fewer is an error, more is cut.
void ExigirMinimo(std::string_view banco, std::string_view campo, std::string_view valor,
                  size_t n) {
  if (Caracteres(valor) < n) FalhaLargura(banco, campo, std::to_string(n) + " dígitos", valor);
}

void ExigirMaximo(std::string_view banco, std::string_view campo, std::string_view valor,
                  size_t n) {
  if (Caracteres(valor) > n)
    FalhaLargura(banco, campo, "no máximo " + std::to_string(n) + " dígitos", valor);
}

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
    throw EBoleto("Data de vencimento inválida: " + NumeroDouble(DataVenc) +
                  " não é uma data (dias desde 30/12/1899, até 31/12/9999); use 0 para um "
                  "boleto sem vencimento.");
  // Whole days from 7 October 1997, from the difference in milliseconds.
  const int64_t ms = std::llround(DataVenc * double(kMsPorDia));
  const int64_t dias = (ms - kDataBaseFator * kMsPorDia) / kMsPorDia;
  if (DataVenc < 0 || dias < 1000)
    throw EBoleto("Data de vencimento " + FormatarData(DataVenc) +
                  " anterior a 03/07/2000, a primeira data com fator de vencimento (1000); "
                  "use 0 para um boleto sem vencimento.");
  int64_t fator = 1000 + (dias - 1000) % 9000;
  for (int i = 3; i >= 0; --i, fator /= 10) out[i] = char('0' + fator % 10);
}

void CalcularValor(int64_t ValorDoc, char out[10]) {
  if (ValorDoc < 0)
    throw EBoleto("Valor do documento negativo (" + FormatarValor(ValorDoc) +
                  "): o valor deve estar entre 0,00 e 99.999.999,99.");
  // Rounded to cents, half away from zero: 99.999.999,995 already needs 11 digits.
  if (ValorDoc > 999'999'999'949)
    throw EBoleto("Valor do documento acima do máximo (" + FormatarValor(ValorDoc) +
                  "): o campo de valor do código de barras tem 10 dígitos, até 99.999.999,99.");
  int64_t centavos = (ValorDoc + 50) / 100;
  for (int i = 9; i >= 0; --i, centavos /= 10) out[i] = char('0' + centavos % 10);
}

// ---- pieces of the free field ---------------------------------------------------------------

// Step 1: the agency without "-", its first 4 characters and its digit.
struct TAgencia {
  TTexto<16> Agencia;  // at most 4 characters
  TTexto<8> Digito;    // one character
};

void LerAgencia(std::string_view AgCedente, TAgencia &ag) {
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
    const int d = 11 - Modulo11Resto(AgCedente, 9);
    ag.Digito.Add(char('0' + (d > 9 ? 0 : d)));
  }
}

// The platform's StrToInt for the accounts that a bank rewrites as a number: decimal digits
// only (those of `s` other than the removed "-"), fitting a signed 32-bit integer.
uint32_t ContaComoNumero(std::string_view s, bool semHifen) {
  uint64_t v = 0;
  size_t digitos = 0;
  bool ok = true;
  for (char c : s) {
    if (semHifen && c == '-') continue;
    if (c < '0' || c > '9') {
      ok = false;
      break;
    }
    v = v * 10 + unsigned(c - '0');
    ++digitos;
    if (v > INT32_MAX) {
      ok = false;
      break;
    }
  }
  if (!ok || digitos == 0) {
    std::string mostrado;
    for (char c : s)
      if (!(semHifen && c == '-')) mostrado += c;
    throw EConvertError(mostrado);
  }
  return static_cast<uint32_t>(v);
}

size_t QuantosDigitos(uint32_t v) {
  size_t n = 1;
  while (v >= 10) {
    v /= 10;
    ++n;
  }
  return n;
}

// The account rewritten with the pattern of `largura` zeros; EBoleto when it needs more.
void ContaFormatada(std::string_view banco, std::string_view descricao, std::string_view conta,
                    uint32_t numero, size_t largura, TTexto<16> &out) {
  const size_t n = QuantosDigitos(numero);
  if (n > largura)
    throw EBoleto("Banco " + std::string(banco) + ": a conta " + Citar(conta) + " tem " +
                  std::to_string(n) + " dígitos" +
                  (descricao.empty() ? std::string() : " " + std::string(descricao)) +
                  "; o banco aceita no máximo " + std::to_string(largura) + ".");
  char buf[16];
  for (size_t i = largura; i-- > 0; numero /= 10) buf[i] = char('0' + numero % 10);
  out.Add(std::string_view(buf, largura));
}

// DigNossoNum from a Modulo11 remainder r: 11 - r, where 10 gives `dez` and 11 gives "0".
char DigitoResto(int r, char dez) {
  const int d = 11 - r;
  if (d == 10) return dez;
  if (d == 11) return '0';
  return char('0' + d);
}

struct TCampoLivre {
  TTexto<128> Campo;
  TTexto<8> DigNossoNum;
};

// ---- the free fields of the seven banks --------------------------------------------------

void Banco001(const TBoletoEntrada &e, const TAgencia &ag, TCampoLivre &cl) {
  const auto b = std::string_view("001");
  const std::string_view conta = texto::SemUltimos(e.ContaCedente, 2);
  const uint32_t numeroConta = ContaComoNumero(conta, false);
  const size_t convenio = Caracteres(e.Convenio);
  if (convenio == 7 || convenio == 8) {
    // "000000" + nosso número (17) + carteira (2); no nosso-número digit.
    const std::string_view layout =
        convenio == 7 ? "001 (convênio de 7 posições)" : "001 (convênio de 8 posições)";
    ExigirExato(layout, "o nosso número", e.NossoNum, 17);
    ExigirExato(layout, "a carteira", e.Carteira, 2);
    cl.Campo.Add("000000");
    cl.Campo.Add(e.NossoNum);
    cl.Campo.Add(e.Carteira);
    return;
  }
  // Nosso número (11) + agency (4) + account (8) + carteira (2).
  const std::string_view nosso = texto::Prefixo(e.NossoNum, 11);
  ExigirMinimo(b, "o nosso número", e.NossoNum, 11);
  ExigirExato(b, "a agência", ag.Agencia.View(), 4);
  ExigirExato(b, "a carteira", e.Carteira, 2);
  TTexto<16> contaFmt;
  ContaFormatada(b, "sem o dígito", e.ContaCedente, numeroConta, 8, contaFmt);
  cl.Campo.Add(nosso);
  cl.Campo.Add(ag.Agencia.View());
  cl.Campo.Add(contaFmt.View());
  cl.Campo.Add(e.Carteira);
  cl.DigNossoNum.Add(DigitoResto(Modulo11Resto(nosso, 9), 'X'));
}

void Banco003(const TBoletoEntrada &e, const TAgencia &ag, TCampoLivre &cl) {
  const auto b = std::string_view("003");
  // Agency (4) + convênio (4) + nosso número padded on the right to 16 + IdentSistema "8".
  ExigirExato(b, "a agência", ag.Agencia.View(), 4);
  ExigirExato(b, "o convênio", e.Convenio, 4);
  ExigirMaximo(b, "o nosso número", e.NossoNum, 16);
  cl.Campo.Add(ag.Agencia.View());
  cl.Campo.Add(e.Convenio);
  cl.Campo.Add(e.NossoNum);
  cl.Campo.AddZeros(16 - Caracteres(e.NossoNum));
  cl.Campo.Add('8');
  cl.DigNossoNum.Add(char('0' + Modulo10Digito(e.NossoNum)));
}

void Banco033(const TBoletoEntrada &e, TCampoLivre &cl) {
  const auto b = std::string_view("033");
  // "9" + convênio (7) + nosso número with its digit padded on the left to 13 + "0" +
  // carteira (3).
  ExigirExato(b, "o convênio (código do beneficiário)", e.Convenio, 7);
  const size_t nosso = Caracteres(e.NossoNum);
  if (nosso == 0 || nosso > 13)
    FalhaLargura(b, "o nosso número com o seu dígito", "de 1 a 13 dígitos", e.NossoNum);
  ExigirExato(b, "a carteira", e.Carteira, 3);
  cl.Campo.Add('9');
  cl.Campo.Add(e.Convenio);
  cl.Campo.AddZeros(13 - nosso);
  cl.Campo.Add(e.NossoNum);
  cl.Campo.Add('0');
  cl.Campo.Add(e.Carteira);
  const int d = 11 - Modulo11Resto(texto::SemUltimos(e.NossoNum, 1), 9);
  cl.DigNossoNum.Add(char('0' + (d > 9 ? 0 : d)));
}

void Banco237(const TBoletoEntrada &e, const TAgencia &ag, TCampoLivre &cl) {
  const auto b = std::string_view("237");
  // Agency (4) + carteira (2) + nosso número (11) + account (7) + "0".
  const uint32_t numeroConta = ContaComoNumero(texto::SemUltimos(e.ContaCedente, 2), false);
  const std::string_view nosso = texto::Prefixo(e.NossoNum, 11);
  ExigirExato(b, "a agência", ag.Agencia.View(), 4);
  ExigirExato(b, "a carteira", e.Carteira, 2);
  ExigirMinimo(b, "o nosso número", e.NossoNum, 11);
  TTexto<16> contaFmt;
  ContaFormatada(b, "sem o dígito", e.ContaCedente, numeroConta, 7, contaFmt);
  cl.Campo.Add(ag.Agencia.View());
  cl.Campo.Add(e.Carteira);
  cl.Campo.Add(nosso);
  cl.Campo.Add(contaFmt.View());
  cl.Campo.Add('0');
  // The bank's rule: modulo 11 with weights 2 to 7 over carteira + nosso número; remainder 1
  // gives "P", remainder 0 gives "0" (weights 2 to 9 would print a digit the bank rejects).
  TTexto<64> base;
  base.Add(e.Carteira);
  base.Add(nosso);
  cl.DigNossoNum.Add(DigitoResto(Modulo11Resto(base.View(), 7), 'P'));
}

void Banco341(const TBoletoEntrada &e, const TAgencia &ag, TCampoLivre &cl) {
  const auto b = std::string_view("341");
  // Carteira (3) + nosso número and its digit without "-" (9) + agency (4) + account and its
  // digit (6) + "000".
  const uint32_t numeroConta = ContaComoNumero(e.ContaCedente, true);
  TTexto<64> nossoSemHifen;
  size_t semHifen = 0;
  for (size_t i = 0; i < e.NossoNum.size();) {
    const size_t n = texto::TamanhoSequencia(e.NossoNum, i);
    if (e.NossoNum[i] != '-') {
      if (semHifen < 9) nossoSemHifen.Add(e.NossoNum.substr(i, n));
      ++semHifen;
    }
    i += n;
  }
  ExigirExato(b, "a carteira", e.Carteira, 3);
  if (semHifen != 9)
    throw EBoleto(
        "Banco 341: o nosso número com o seu dígito (sem \"-\") deve ter 9 dígitos, "
        "mas " +
        Citar(e.NossoNum) + " tem " + QuantosCaracteres(semHifen) + ".");
  ExigirExato(b, "a agência", ag.Agencia.View(), 4);
  TTexto<16> contaFmt;
  ContaFormatada(b, "com o dígito", e.ContaCedente, numeroConta, 6, contaFmt);
  cl.Campo.Add(e.Carteira);
  cl.Campo.Add(nossoSemHifen.View());
  cl.Campo.Add(ag.Agencia.View());
  cl.Campo.Add(contaFmt.View());
  cl.Campo.Add("000");
  TTexto<64> base;
  base.Add(ag.Agencia.View());
  base.Add(contaFmt.View().substr(0, 5));
  base.Add(e.Carteira);
  base.Add(texto::Prefixo(e.NossoNum, 8));
  const char dig = char('0' + Modulo10Digito(base.View()));
  cl.DigNossoNum.Add(dig);
  // The digit the nosso número carries must be the one computed, or the bank refuses
  // the bar code.
  const std::string_view dado = texto::CaractereEm(nossoSemHifen.View(), 8);
  if (dado != std::string_view(&dig, 1))
    throw EBoleto("Banco 341: o dígito do nosso número " + Citar(e.NossoNum) +
                  " não confere: "
                  "o dígito calculado sobre agência, conta, carteira e nosso número é " +
                  std::string(1, dig) + ", não " + Citar(dado) + ".");
}

void Banco422(const TBoletoEntrada &e, const TAgencia &ag, TCampoLivre &cl) {
  const auto b = std::string_view("422");
  // IdentSistema "7" + agency and its digit (5) + account (9) + nosso número (9) + TipoCob "2".
  const uint32_t numeroConta = ContaComoNumero(e.ContaCedente, true);
  ExigirExato(b, "a agência", ag.Agencia.View(), 4);
  ExigirExato(b, "o nosso número", e.NossoNum, 9);
  TTexto<16> contaFmt;
  ContaFormatada(b, "", e.ContaCedente, numeroConta, 9, contaFmt);
  cl.Campo.Add('7');
  cl.Campo.Add(ag.Agencia.View());
  cl.Campo.Add(ag.Digito.View());
  cl.Campo.Add(contaFmt.View());
  cl.Campo.Add(e.NossoNum);
  cl.Campo.Add('2');
  cl.DigNossoNum.Add(texto::CaractereEm(e.NossoNum, 8));
}

void Banco104(const TBoletoEntrada &e, TDMBase *dm, TCampoLivre &cl) {
  const auto b = std::string_view("104");
  // Beneficiary code (7) + nosso número characters 3-5, 1, 6-8, 2, 9-17 + DigCampoLivre.
  ExigirMinimo(b, "o nosso número", e.NossoNum, 17);
  if (dm == nullptr)
    throw EBancoDeDados(
        "Banco de dados não conectado: chame Conectar_quorvel antes de gerar boletos do banco "
        "104.");
  const std::string codigo = ConsultarContaFinIdentCob(*dm, e.BcoCedente, e.ContaCedente);
  if (codigo.empty())
    throw EBoleto("Banco 104: a conta " + Citar(e.ContaCedente) +
                  " não tem código do beneficiário (ContaFinIdentCob em CONTA_FIN); o código "
                  "deve ter 7 dígitos.");
  if (Caracteres(codigo) != 7)
    throw EBoleto("Banco 104: o código do beneficiário da conta " + Citar(e.ContaCedente) +
                  " (ContaFinIdentCob) deve ter 7 dígitos, mas " + Citar(codigo) + " tem " +
                  QuantosCaracteres(Caracteres(codigo)) + ".");
  const std::string_view nosso = texto::Prefixo(e.NossoNum, 17);
  cl.Campo.Add(codigo);
  cl.Campo.Add(texto::Copiar(nosso, 3, 3));
  cl.Campo.Add(texto::Copiar(nosso, 1, 1));
  cl.Campo.Add(texto::Copiar(nosso, 6, 3));
  cl.Campo.Add(texto::Copiar(nosso, 2, 1));
  cl.Campo.Add(texto::Copiar(nosso, 9, 9));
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

// Fields 1 to 3 of the digitable line: first 5 characters, ".", the rest, Modulo10, " ".
void CampoDaLinha(std::string_view campo, TTexto<64> &linha) {
  linha.Add(campo.substr(0, 5));
  linha.Add('.');
  linha.Add(campo.substr(5));
  linha.Add(char('0' + Modulo10Digito(campo)));
  linha.Add(' ');
}

// Step 6: the free field of the bank and its nosso-número digit; false for a bank the
// library does not know.
bool CampoLivreDoBanco(const TBoletoEntrada &e, const TAgencia &ag, TDMBase *dm, TCampoLivre &cl) {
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
    Banco104(e, dm, cl);
  else
    return false;
  return true;
}

struct TCodigos {
  std::string_view Banco;
  char FatorVenc[4];
  char Valor[10];
  char DigCodBarras = '1';
  TTexto<64> CodigoBarras;
  TTexto<64> LinhaDigitavel;
};

// Steps 7 and 8: the bar code and the digitable line around a free field.
void MontarCodigos(const TTexto<128> &campoLivre, TCodigos &c) {
  constexpr char Moeda = '9';
  const std::string_view fator(c.FatorVenc, 4), valor(c.Valor, 10);
  // The general digit runs Modulo11 over every character of the free field, so a character
  // there that is no digit fails the conversion here.
  TTexto<160> comp;
  comp.Add(c.Banco);
  comp.Add(Moeda);
  comp.Add(fator);
  comp.Add(valor);
  comp.Add(campoLivre.View());
  const int digito = 11 - Modulo11Resto(comp.View(), 9);
  c.DigCodBarras = digito == 0 || digito == 10 || digito == 11 ? '1' : char('0' + digito);
  if (campoLivre.Excedeu() || campoLivre.Size() != 25 || comp.Size() != 43)
    throw EBoleto("Banco " + std::string(c.Banco) + ": o campo livre deve ter 25 dígitos, mas " +
                  Citar(campoLivre.View()) + " tem " + QuantosCaracteres(campoLivre.Size()) + ".");
  const std::string_view CompCodBarras = comp.View(), CampoLivre = campoLivre.View();
  c.CodigoBarras.Add(CompCodBarras.substr(0, 4));
  c.CodigoBarras.Add(c.DigCodBarras);
  c.CodigoBarras.Add(CompCodBarras.substr(4));

  TTexto<16> campo1;
  campo1.Add(c.Banco);
  campo1.Add(Moeda);
  campo1.Add(CampoLivre.substr(0, 5));
  CampoDaLinha(campo1.View(), c.LinhaDigitavel);
  CampoDaLinha(CampoLivre.substr(5, 10), c.LinhaDigitavel);
  CampoDaLinha(CampoLivre.substr(15, 10), c.LinhaDigitavel);
  c.LinhaDigitavel.Add(c.DigCodBarras);
  c.LinhaDigitavel.Add(' ');
  c.LinhaDigitavel.Add(fator);
  c.LinhaDigitavel.Add(valor);
}

}  // namespace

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

void GerarBoleto(const TBoletoEntrada &e, TResultArray &Resultado, TDMBase *dm) {
  // 1. Agency.
  TAgencia ag;
  LerAgencia(e.AgCedente, ag);
  // 2. Bank digit; the bank code must have 3 digits.
  const int rBanco = 11 - Modulo11Resto(e.BcoCedente, 9);
  const char DigBanco = char('0' + (rBanco > 9 ? 0 : rBanco));
  if (e.BcoCedente.size() != 3)
    throw EBoleto("Código do banco inválido: " + Citar(e.BcoCedente) + " tem " +
                  QuantosCaracteres(Caracteres(e.BcoCedente)) +
                  "; o código do banco deve ter 3 dígitos.");
  // 3. Due-date factor (four digits, restarting at 1000). 4. Currency. 5. Value.
  TCodigos c;
  c.Banco = e.BcoCedente;
  CalcularFator(e.DataVenc, c.FatorVenc);
  CalcularValor(e.ValorDoc, c.Valor);
  // 6. Free field.
  TCampoLivre cl;
  if (!CampoLivreDoBanco(e, ag, dm, cl)) {
    // A bank the library does not know builds no codes: only the bank and agency digits.
    // A line assembled from an empty free field would not have 47 digits, so the line stays
    // empty too.
    TResultArray r;
    for (auto &item : r.item) item[0] = '\0';
    Copiar(r.item[indice::DigBanco], std::string_view(&DigBanco, 1));
    Copiar(r.item[indice::DigAgencia], ag.Digito.View());
    Resultado = r;
    return;
  }
  // 7. Bar code. 8. Digitable line.
  MontarCodigos(cl.Campo, c);
  // 9. Result, written only now that nothing can fail.
  Copiar(Resultado.item[indice::CodigoBarras], c.CodigoBarras.View());
  Copiar(Resultado.item[indice::LinhaDigitavel], c.LinhaDigitavel.View());
  Copiar(Resultado.item[indice::DigNossoNum], cl.DigNossoNum.View());
  Copiar(Resultado.item[indice::DigBanco], std::string_view(&DigBanco, 1));
  Copiar(Resultado.item[indice::DigAgencia], ag.Digito.View());
  Copiar(Resultado.item[indice::DigCodBarras], std::string_view(&c.DigCodBarras, 1));
}

void GerarBoleto(const TBoletoEntrada &Entrada, TResultArray &Resultado) {
  // Only bank "104" needs the data module: the others do not even look at it.
  if (Entrada.BcoCedente == "104") {
    const std::shared_ptr<TDMBase> dm = DMAtual();
    GerarBoleto(Entrada, Resultado, dm.get());
  } else {
    GerarBoleto(Entrada, Resultado, nullptr);
  }
}

TResultadoTextos GerarBoleto(const TBoletoEntrada &Entrada) {
  TResultArray r;
  GerarBoleto(Entrada, r);
  TResultadoTextos textos;
  for (int i = 0; i < 6; ++i) textos[i] = r.item[i];
  return textos;
}

}  // namespace quorvel
