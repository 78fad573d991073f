// The free fields of the banks beyond the seven of GerarBoleto, each as its manual (or, where
// there is none, the sources that agree) lays it out, with the nosso-número digit and the nosso
// número as the boleto prints it.
#include <cstring>

#include "FreeField.h"
#include "UnitModulo.h"

namespace quorvel::detail {

namespace {

using texto::Caracteres;

// The digits of a field, left-padded with zeros to `largura`; refused when longer or empty
// (unless `padrao` fills an empty one).
void Preencher(std::string_view banco, std::string_view campo, std::string_view valor,
               size_t largura, FixedText<32> &saida, std::string_view padrao = {}) {
  FixedText<32> digitos;
  SoOsDigitos(banco, campo, valor.empty() ? padrao : valor, digitos);
  if (digitos.Size() == 0 || digitos.Size() > largura)
    FalhaLargura(banco, campo, "de 1 a " + std::to_string(largura) + " dígitos", valor);
  saida.AddZeros(largura - digitos.Size());
  saida.Add(digitos.View());
}

// Exactly `largura` digits (separators removed).
void Exato(std::string_view banco, std::string_view campo, std::string_view valor, size_t largura,
           FixedText<32> &saida) {
  FixedText<32> digitos;
  SoOsDigitos(banco, campo, valor, digitos);
  if (digitos.Size() != largura)
    FalhaLargura(banco, campo, std::to_string(largura) + (largura == 1 ? " dígito" : " dígitos"),
                 valor);
  saida.Add(digitos.View());
}

// The agency's first four digits (its own digit, when given, is not part of any free field).
void Agencia4(std::string_view banco, std::string_view agencia, FixedText<32> &saida) {
  FixedText<32> digitos;
  SoOsDigitos(banco, "a agência", agencia, digitos);
  if (digitos.Size() != 4 && digitos.Size() != 5)
    FalhaLargura(banco, "a agência", "4 dígitos (e, se houver, o seu dígito)", agencia);
  saida.Add(digitos.View().substr(0, 4));
}

// A nosso número given with or without its digit: up to `semDigito` digits, or one more (or
// any with "-" before the last), whose last is then checked against the digit computed.
void NossoComDigito(std::string_view banco, std::string_view valor, size_t semDigito,
                    FixedText<32> &numero, bool &temDigito, char &dado) {
  FixedText<32> digitos;
  SoOsDigitos(banco, "o nosso número", valor, digitos);
  std::string_view d = digitos.View();
  const size_t hifen = valor.rfind('-');
  temDigito =
      d.size() == semDigito + 1 || (hifen != std::string_view::npos && hifen + 2 == valor.size());
  if (temDigito && !d.empty()) {
    dado = d.back();
    d.remove_suffix(1);
  }
  if (d.empty() || d.size() > semDigito)
    FalhaLargura(banco, "o nosso número",
                 "até " + std::to_string(semDigito) + " dígitos, ou " +
                     std::to_string(semDigito + 1) + " com o seu dígito",
                 valor);
  numero.AddZeros(semDigito - d.size());
  numero.Add(d);
}

void ConferirDigito(std::string_view banco, std::string_view valor, bool temDigito, char dado,
                    char calculado) {
  if (temDigito && dado != calculado)
    throw InputError("Banco " + std::string(banco) + ": o dígito do nosso número " + Citar(valor) +
                     " não confere: o dígito calculado é " + std::string(1, calculado) + ", não '" +
                     std::string(1, dado) + "'.");
}

// Modulo 11 with weights 2 to `base` from the right; 11 - r, where 10 and 11 give "0".
char Mod11Zero(std::string_view digitos, int base) {
  const int d = 11 - Modulo11Resto(digitos, base);
  return char('0' + (d > 9 ? 0 : d));
}

// The "duplo dígito" of Banrisul and BRB: d1 modulo 10; d2 modulo 11 with weights 2 to 7 over
// the digits and d1; a remainder of 1 adds 1 to d1 (9 becomes 0) and computes d2 again.
void DuploDigito(std::string_view digitos, char out[2]) {
  int d1 = Modulo10Digito(digitos);
  char buf[40];
  std::memcpy(buf, digitos.data(), digitos.size());
  for (;;) {
    buf[digitos.size()] = char('0' + d1);
    const int r = Modulo11Resto(std::string_view(buf, digitos.size() + 1), 7);
    if (r == 1) {
      d1 = (d1 + 1) % 10;
      continue;
    }
    out[0] = char('0' + d1);
    out[1] = char('0' + (r == 0 ? 0 : 11 - r));
    return;
  }
}

void Imprimir(FixedText<64> &impresso, std::string_view numero, char digito) {
  impresso.Add(numero);
  impresso.Add('-');
  impresso.Add(digito);
}

// ---- the banks ---------------------------------------------------------------------------------

void Banco756(const BoletoFields &f, FreeField &cl, FixedText<64> &impresso) {
  const auto b = std::string_view("756");
  // Carteira (1) + cooperativa (4) + modalidade (2) + cliente (7) + nosso número (7) and its
  // digit + parcela (3).
  FixedText<32> carteira, coop, modalidade, cliente, nosso, parcela;
  Exato(b, "a carteira", f.Carteira.empty() ? std::string_view("1") : f.Carteira, 1, carteira);
  Agencia4(b, f.Agencia, coop);
  Exato(b, "a modalidade", f.Modalidade.empty() ? std::string_view("01") : f.Modalidade, 2,
        modalidade);
  Preencher(b, "o código do cliente (código do beneficiário)", f.CodigoBeneficiario, 7, cliente);
  bool temDigito;
  char dado = 0;
  NossoComDigito(b, f.NossoNumero, 7, nosso, temDigito, dado);
  Preencher(b, "a parcela", f.Parcela, 3, parcela, "001");
  // Digit: cooperativa + cliente (10) + nosso número, weights 3, 1, 9, 7 from the left.
  FixedText<32> base;
  base.Add(coop.View());
  base.Add("000");
  base.Add(cliente.View());
  base.Add(nosso.View());
  static constexpr int kPesos[4] = {3, 1, 9, 7};
  int soma = 0;
  for (size_t i = 0; i < base.Size(); ++i) soma += (base.View()[i] - '0') * kPesos[i % 4];
  const int r = soma % 11;
  const char dig = char('0' + (r <= 1 ? 0 : 11 - r));
  ConferirDigito(b, f.NossoNumero, temDigito, dado, dig);
  cl.Campo.Add(carteira.View());
  cl.Campo.Add(coop.View());
  cl.Campo.Add(modalidade.View());
  cl.Campo.Add(cliente.View());
  cl.Campo.Add(nosso.View());
  cl.Campo.Add(dig);
  cl.Campo.Add(parcela.View());
  cl.DigNossoNum.Add(dig);
  Imprimir(impresso, nosso.View(), dig);
}

void Banco748(const BoletoFields &f, FreeField &cl, FixedText<64> &impresso) {
  const auto b = std::string_view("748");
  // Tipo de cobrança (1) + carteira (1) + nosso número with its digit (9) + cooperativa (4) +
  // posto (2) + beneficiário (5) + "1" with an amount, "0" without + "0" + digit.
  FixedText<32> tipo, carteira, coop, posto, benef, nosso;
  Exato(b, "o tipo de cobrança (modalidade)",
        f.Modalidade.empty() ? std::string_view("1") : f.Modalidade, 1, tipo);
  if (tipo.View() == "3")
    throw InputError(
        "Banco 748: o tipo de cobrança 3 é cobrança sem registro, que não é mais emitida; use "
        "1 (com registro).");
  if (tipo.View() != "1")
    throw InputError("Banco 748: o tipo de cobrança (modalidade) deve ser 1 (com registro), não " +
                     Citar(f.Modalidade) + ".");
  Exato(b, "a carteira", f.Carteira.empty() ? std::string_view("1") : f.Carteira, 1, carteira);
  Agencia4(b, f.Agencia, coop);
  Exato(b, "o posto", f.Posto, 2, posto);
  Exato(b, "o código do beneficiário", f.CodigoBeneficiario, 5, benef);
  bool temDigito;
  char dado = 0;
  FixedText<32> digitos;
  SoOsDigitos(b, "o nosso número", f.NossoNumero, digitos);
  if (digitos.Size() != 8 && digitos.Size() != 9)
    FalhaLargura(b, "o nosso número", "8 dígitos (ano, byte e sequência), ou 9 com o seu dígito",
                 f.NossoNumero);
  nosso.Add(digitos.View().substr(0, 8));
  temDigito = digitos.Size() == 9;
  if (temDigito) dado = digitos.View()[8];
  if (nosso.View()[2] == '0')
    throw InputError("Banco 748: o byte do nosso número " + Citar(f.NossoNumero) +
                     " (o terceiro dígito) deve ser de 1 a 9.");
  FixedText<32> base;
  base.Add(coop.View());
  base.Add(posto.View());
  base.Add(benef.View());
  base.Add(nosso.View());
  const char dig = Mod11Zero(base.View(), 9);
  ConferirDigito(b, f.NossoNumero, temDigito, dado, dig);
  cl.Campo.Add(tipo.View());
  cl.Campo.Add(carteira.View());
  cl.Campo.Add(nosso.View());
  cl.Campo.Add(dig);
  cl.Campo.Add(coop.View());
  cl.Campo.Add(posto.View());
  cl.Campo.Add(benef.View());
  cl.Campo.Add(f.Valor > 0 ? '1' : '0');
  cl.Campo.Add('0');
  const int r = Modulo11Resto(cl.Campo.View(), 9);
  cl.Campo.Add(char('0' + (r <= 1 ? 0 : 11 - r)));
  cl.DigNossoNum.Add(dig);
  // "yy/bnnnnn-d"
  impresso.Add(nosso.View().substr(0, 2));
  impresso.Add('/');
  Imprimir(impresso, nosso.View().substr(2), dig);
}

void Banco041(const BoletoFields &f, FreeField &cl, FixedText<64> &impresso) {
  const auto b = std::string_view("041");
  // Produto (1) + "1" + agência (4) + beneficiário (7) + nosso número (8) + "40" + NC (2).
  FixedText<32> produto, ag, benef, nosso;
  Exato(b, "o produto (modalidade)", f.Modalidade.empty() ? std::string_view("2") : f.Modalidade, 1,
        produto);
  if (produto.View() != "1" && produto.View() != "2")
    throw InputError("Banco 041: o produto (modalidade) deve ser 1 ou 2 (cobrança direta), não " +
                     Citar(f.Modalidade) + ".");
  Agencia4(b, f.Agencia, ag);
  Exato(b, "o código do beneficiário", f.CodigoBeneficiario, 7, benef);
  FixedText<32> digitos;
  SoOsDigitos(b, "o nosso número", f.NossoNumero, digitos);
  if (digitos.Size() != 8 && digitos.Size() != 10)
    FalhaLargura(b, "o nosso número", "8 dígitos, ou 10 com o seu número de controle",
                 f.NossoNumero);
  nosso.Add(digitos.View().substr(0, 8));
  char nc[2];
  DuploDigito(nosso.View(), nc);
  if (digitos.Size() == 10 && digitos.View().substr(8) != std::string_view(nc, 2))
    throw InputError("Banco 041: o número de controle do nosso número " + Citar(f.NossoNumero) +
                     " não confere: o calculado é " + std::string(nc, 2) + ".");
  cl.Campo.Add(produto.View());
  cl.Campo.Add('1');
  cl.Campo.Add(ag.View());
  cl.Campo.Add(benef.View());
  cl.Campo.Add(nosso.View());
  cl.Campo.Add("40");
  char dd[2];
  DuploDigito(cl.Campo.View(), dd);
  cl.Campo.Add(std::string_view(dd, 2));
  cl.DigNossoNum.Add(std::string_view(nc, 2));
  impresso.Add(nosso.View());
  impresso.Add('-');
  impresso.Add(std::string_view(nc, 2));
}

void Banco136(const BoletoFields &f, FreeField &cl, FixedText<64> &impresso) {
  const auto b = std::string_view("136");
  // Agência (4) + conta with its digit (10) + nosso número (10) and its digit.
  FixedText<32> ag, conta, nosso;
  Agencia4(b, f.Agencia, ag);
  Preencher(b, "a conta com o seu dígito", f.Conta, 10, conta);
  bool temDigito;
  char dado = 0;
  NossoComDigito(b, f.NossoNumero, 10, nosso, temDigito, dado);
  const char dig = Mod11Zero(nosso.View(), 9);
  ConferirDigito(b, f.NossoNumero, temDigito, dado, dig);
  cl.Campo.Add(ag.View());
  cl.Campo.Add(conta.View());
  cl.Campo.Add(nosso.View());
  cl.Campo.Add(dig);
  cl.DigNossoNum.Add(dig);
  Imprimir(impresso, nosso.View(), dig);
}

void Banco085(const BoletoFields &f, FreeField &cl, FixedText<64> &impresso) {
  const auto b = std::string_view("085");
  // Convênio (6) + nosso número (17: conta with its digit (8) + sequence (9)) + carteira (2).
  FixedText<32> convenio, conta, nosso, carteira;
  Preencher(b, "o convênio (código do beneficiário)", f.CodigoBeneficiario, 6, convenio);
  Preencher(b, "a conta com o seu dígito", f.Conta, 8, conta);
  FixedText<32> digitos;
  SoOsDigitos(b, "o nosso número", f.NossoNumero, digitos);
  if (digitos.Size() == 17) {
    if (digitos.View().substr(0, 8) != conta.View())
      throw InputError("Banco 085: o nosso número " + Citar(f.NossoNumero) +
                       " deve começar pela conta com o seu dígito, " + Citar(conta.View()) + ".");
    nosso.Add(digitos.View());
  } else {
    if (digitos.Size() == 0 || digitos.Size() > 9)
      FalhaLargura(b, "o nosso número", "a sequência de até 9 dígitos, ou os 17 com a conta",
                   f.NossoNumero);
    nosso.Add(conta.View());
    nosso.AddZeros(9 - digitos.Size());
    nosso.Add(digitos.View());
  }
  Exato(b, "a carteira", f.Carteira.empty() ? std::string_view("01") : f.Carteira, 2, carteira);
  cl.Campo.Add(convenio.View());
  cl.Campo.Add(nosso.View());
  cl.Campo.Add(carteira.View());
  impresso.Add(nosso.View());
}

void Banco004(const BoletoFields &f, FreeField &cl, FixedText<64> &impresso) {
  const auto b = std::string_view("004");
  // Agência (4) + conta (7) + its digit (1) + nosso número (7) and its digit + carteira (2) +
  // "000".
  FixedText<32> ag, conta, nosso, carteira;
  Agencia4(b, f.Agencia, ag);
  Preencher(b, "a conta com o seu dígito", f.Conta, 8, conta);
  bool temDigito;
  char dado = 0;
  NossoComDigito(b, f.NossoNumero, 7, nosso, temDigito, dado);
  Exato(b, "a carteira", f.Carteira, 2, carteira);
  // Weights 2 to 8, divided by 11; remainders 0 and 1 give 0.
  const int r = Modulo11Resto(nosso.View(), 8);
  const char dig = char('0' + (r <= 1 ? 0 : 11 - r));
  ConferirDigito(b, f.NossoNumero, temDigito, dado, dig);
  cl.Campo.Add(ag.View());
  cl.Campo.Add(conta.View());
  cl.Campo.Add(nosso.View());
  cl.Campo.Add(dig);
  cl.Campo.Add(carteira.View());
  cl.Campo.Add("000");
  cl.DigNossoNum.Add(dig);
  Imprimir(impresso, nosso.View(), dig);
}

void Banco070(const BoletoFields &f, FreeField &cl, FixedText<64> &impresso) {
  const auto b = std::string_view("070");
  // "000" + agência (3) + conta with its digit (7) + carteira (1) + nosso número (6) + "070" +
  // duplo dígito.
  FixedText<32> ag, conta, carteira, nosso;
  Exato(b, "a agência", f.Agencia, 3, ag);
  Preencher(b, "a conta com o seu dígito", f.Conta, 7, conta);
  Exato(b, "a carteira", f.Carteira, 1, carteira);
  Preencher(b, "o nosso número", f.NossoNumero, 6, nosso);
  cl.Campo.Add("000");
  cl.Campo.Add(ag.View());
  cl.Campo.Add(conta.View());
  cl.Campo.Add(carteira.View());
  cl.Campo.Add(nosso.View());
  cl.Campo.Add("070");
  char dd[2];
  DuploDigito(cl.Campo.View(), dd);
  cl.Campo.Add(std::string_view(dd, 2));
  cl.DigNossoNum.Add(std::string_view(dd, 2));
  // Carteira, sequence, bank and the two digits.
  impresso.Add(cl.Campo.View().substr(13));
}

void Banco077(const BoletoFields &f, FreeField &cl, FixedText<64> &impresso) {
  const auto b = std::string_view("077");
  // Agência (4) + carteira (3) + operação (7) + nosso número (11, the bank's, digit included).
  FixedText<32> ag, carteira, operacao, nosso;
  Agencia4(b, f.Agencia.empty() ? std::string_view("0001") : f.Agencia, ag);
  Exato(b, "a carteira", f.Carteira, 3, carteira);
  Preencher(b, "a operação (código do beneficiário)", f.CodigoBeneficiario, 7, operacao);
  Exato(b, "o nosso número (com o dígito, como o banco o devolve)", f.NossoNumero, 11, nosso);
  cl.Campo.Add(ag.View());
  cl.Campo.Add(carteira.View());
  cl.Campo.Add(operacao.View());
  cl.Campo.Add(nosso.View());
  cl.DigNossoNum.Add(nosso.View().back());
  Imprimir(impresso, nosso.View().substr(0, 10), nosso.View().back());
}

void Banco336(const BoletoFields &f, FreeField &cl, FixedText<64> &impresso) {
  const auto b = std::string_view("336");
  // Código do cliente (12) + nosso número (10) + carteira (2) + layout "4" (issued by the
  // beneficiary). The sources disagree on the layout digit of carteiras 10, 30 and 60.
  FixedText<32> cliente, nosso, carteira;
  Exato(b, "o código do cliente (código do beneficiário)", f.CodigoBeneficiario, 12, cliente);
  Preencher(b, "o nosso número", f.NossoNumero, 10, nosso);
  Exato(b, "a carteira", f.Carteira, 2, carteira);
  for (std::string_view c : {"10", "30", "60"})
    if (carteira.View() == c)
      throw InputError("Banco 336: a carteira " + std::string(c) +
                       " não é gerada pela biblioteca: o dígito de layout dessa carteira não é "
                       "conhecido com certeza.");
  cl.Campo.Add(cliente.View());
  cl.Campo.Add(nosso.View());
  cl.Campo.Add(carteira.View());
  cl.Campo.Add('4');
  impresso.Add(nosso.View());
}

// Uniprime and Cresol: the Bradesco layout; the printed number as Bradesco's.
void BancoComLayoutBradesco(std::string_view b, const BoletoFields &f, FreeField &cl,
                            FixedText<64> &impresso) {
  AgencyParts ag;
  LerAgencia(f.Agencia, ag);
  BoletoInput e;
  e.BcoCedente = b;
  e.AgCedente = f.Agencia;
  e.ContaCedente = f.Conta;
  e.Carteira = f.Carteira;
  e.NossoNum = f.NossoNumero;
  CampoLivreBradesco(b, e, ag, cl);
  impresso.Add(f.Carteira);
  impresso.Add('/');
  Imprimir(impresso, f.NossoNumero, cl.DigNossoNum.View()[0]);
}

}  // namespace

bool CampoLivreOutroBanco(const BoletoFields &f, FreeField &cl, FixedText<64> &impresso) {
  const std::string_view banco = f.Banco;
  if (banco == "756")
    Banco756(f, cl, impresso);
  else if (banco == "748")
    Banco748(f, cl, impresso);
  else if (banco == "041")
    Banco041(f, cl, impresso);
  else if (banco == "136")
    Banco136(f, cl, impresso);
  else if (banco == "085")
    Banco085(f, cl, impresso);
  else if (banco == "004")
    Banco004(f, cl, impresso);
  else if (banco == "070")
    Banco070(f, cl, impresso);
  else if (banco == "077")
    Banco077(f, cl, impresso);
  else if (banco == "336")
    Banco336(f, cl, impresso);
  else if (banco == "084" || banco == "133")
    BancoComLayoutBradesco(banco, f, cl, impresso);
  else
    return false;
  return true;
}

}  // namespace quorvel::detail
