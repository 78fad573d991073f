// GerarBoleto from named fields: the seven banks through the same steps as the export, the
// others through their own free fields; and the nosso número as each bank prints it.
#include <array>
#include <cstring>
#include <iterator>

#include "FreeField.h"

namespace quorvel {

namespace detail {

void SoOsDigitos(std::string_view banco, std::string_view campo, std::string_view valor,
                 FixedText<32> &digitos) {
  for (size_t i = 0; i < valor.size(); ++i) {
    const char c = valor[i];
    if (c == '-' || c == '/' || c == '.' || c == ' ') continue;
    if (c < '0' || c > '9' || digitos.Size() >= 31) ExigirDigitos(banco, campo, valor);
    if (digitos.Size() >= 31) FalhaLargura(banco, campo, "no máximo 31 dígitos", valor);
    digitos.Add(c);
  }
}

}  // namespace detail

namespace {

using namespace detail;

struct KnownBank {
  std::string_view codigo;
  std::string_view nome;
};

constexpr KnownBank kBancos[] = {
    {"001", "Banco do Brasil"},
    {"003", "Banco da Amazônia"},
    {"004", "Banco do Nordeste"},
    {"033", "Santander"},
    {"041", "Banrisul"},
    {"070", "BRB"},
    {"077", "Banco Inter"},
    {"084", "Uniprime"},
    {"085", "Ailos"},
    {"104", "Caixa"},
    {"133", "Cresol"},
    {"136", "Unicred"},
    {"237", "Bradesco"},
    {"336", "C6 Bank"},
    {"341", "Itaú"},
    {"422", "Safra"},
    {"748", "Sicredi"},
    {"756", "Sicoob"},
};

// The nosso número of the seven banks as their boletos print it.
void NossoImpressoSete(const BoletoInput &e, const FreeField &cl, FixedText<64> &impresso) {
  const std::string_view banco = e.BcoCedente, dig = cl.DigNossoNum.View();
  std::string_view nn = e.NossoNum;
  const auto comDigito = [&](std::string_view numero) {
    impresso.Add(numero);
    if (!dig.empty()) {
      impresso.Add('-');
      impresso.Add(dig);
    }
  };
  if (banco == "237") {
    impresso.Add(e.Carteira);
    impresso.Add('/');
    comDigito(nn);
  } else if (banco == "341") {
    // Carteira/nosso número-DAC, the DAC being the one computed (and checked).
    impresso.Add(e.Carteira);
    impresso.Add('/');
    FixedText<32> semHifen;
    for (char c : nn)
      if (c != '-') semHifen.Add(c);
    comDigito(semHifen.View().substr(0, 8));
  } else if (banco == "033" || banco == "422") {
    // The number carries its digit as the last character.
    impresso.Add(nn.substr(0, nn.size() - 1));
    impresso.Add('-');
    impresso.Add(nn.back());
  } else {
    comDigito(nn);
  }
}

bool UmDosSete(std::string_view banco) {
  for (std::string_view b : {"001", "003", "033", "104", "237", "341", "422"})
    if (banco == b) return true;
  return false;
}

// The agency digit of a bank beyond the seven, as GerarBoleto reads it; "" when the agency is
// not of four digits (BRB's has three).
void DigitoAgenciaOutroBanco(std::string_view agencia, FixedText<8> &digito) {
  FixedText<32> digitos;
  for (char c : agencia) {
    if (c == '-') continue;
    if (c < '0' || c > '9' || digitos.Size() > 5) return;
    digitos.Add(c);
  }
  if (digitos.Size() != 4 && digitos.Size() != 5) return;
  AgencyParts ag;
  LerAgencia(agencia, ag);
  digito.Add(ag.Digito.View());
}

}  // namespace

void GerarBoleto(const BoletoFields &f, BoletoResult &Resultado, DataModuleBase *dm) {
  FreeField cl;
  BoletoCodes c;
  FixedText<64> impresso;
  if (UmDosSete(f.Banco)) {
    BoletoInput e;
    e.BcoCedente = f.Banco;
    e.AgCedente = f.Agencia;
    e.ContaCedente = f.Conta;
    e.Carteira = f.Carteira;
    e.NossoNum = f.NossoNumero;
    e.Convenio = f.CodigoBeneficiario;
    e.DataVenc = f.Vencimento;
    e.ValorDoc = f.Valor;
    AgencyParts ag;
    GerarSeteBancos(e, dm, f.Banco == "104" ? f.CodigoBeneficiario : std::string_view(), ag, cl, c);
    NossoImpressoSete(e, cl, impresso);
    EscreverResultado(c, cl, ag.Digito.View(), Resultado.Resultado);
  } else {
    ExigirCodigoBanco(f.Banco);
    c.Banco = f.Banco;
    CalcularFator(f.Vencimento, c.FatorVenc);
    CalcularValor(f.Valor, c.Valor);
    if (!CampoLivreOutroBanco(f, cl, impresso))
      throw InputError(
          "Banco " + std::string(f.Banco) +
          " desconhecido: a biblioteca gera boletos dos bancos 001, 003, 004, 033, 041, "
          "070, 077, 084, 085, 104, 133, 136, 237, 336, 341, 422, 748 e 756.");
    MontarCodigos(cl.Campo, c);
    FixedText<8> digAgencia;
    DigitoAgenciaOutroBanco(f.Agencia, digAgencia);
    EscreverResultado(c, cl, digAgencia.View(), Resultado.Resultado);
  }
  Copiar(Resultado.NossoNumero, impresso.View());
}

BoletoFields CamposDoBoleto(const QuorvelBoleto &b) {
  const auto v = [](const char *s) { return s ? std::string_view(s) : std::string_view(); };
  BoletoFields f;
  f.Banco = v(b.Banco);
  f.Agencia = v(b.Agencia);
  f.Conta = v(b.Conta);
  f.Carteira = v(b.Carteira);
  f.Modalidade = v(b.Modalidade);
  f.CodigoBeneficiario = v(b.CodigoBeneficiario);
  f.Posto = v(b.Posto);
  f.NossoNumero = v(b.NossoNumero);
  f.Parcela = v(b.Parcela);
  f.Vencimento = b.Vencimento;
  f.Valor = b.Valor;
  return f;
}

const std::string_view *BancosConhecidos(size_t &quantidade) {
  static const auto codigos = [] {
    std::array<std::string_view, std::size(kBancos)> c{};
    for (size_t i = 0; i < c.size(); ++i) c[i] = kBancos[i].codigo;
    return c;
  }();
  quantidade = codigos.size();
  return codigos.data();
}

std::string_view NomeDoBanco(std::string_view banco) {
  for (const KnownBank &b : kBancos)
    if (b.codigo == banco) return b.nome;
  return {};
}

}  // namespace quorvel
