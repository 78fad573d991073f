#include "DanfeFormato.h"

#include <array>
#include <utility>

namespace lumidoc::danfe {

namespace {

struct LinhaFormato {
  Formato formato;
  std::string_view nome;
  std::string_view arquivo;
};

constexpr std::array<LinhaFormato, 8> kFormatos = {{
    {Formato::Retrato, "retrato", "DANFeRetrato.fr3"},
    {Formato::Paisagem, "paisagem", "DANFePaisagem.fr3"},
    {Formato::Simplificado, "simplificado", "DANFeSimplificado.fr3"},
    {Formato::Etiqueta, "etiqueta", "DANFeEtiqueta.fr3"},
    {Formato::Tipo2, "tipo2", "DANFeTipo2.fr3"},
    {Formato::Rolo80, "80mm", "DANFeRetrato.fr3"},
    {Formato::Rolo58, "58mm", "DANFeRetrato.fr3"},
    {Formato::A4, "a4", "DANFeRetrato.fr3"},
}};

const LinhaFormato &Linha(Formato formato) {
  for (const LinhaFormato &linha : kFormatos)
    if (linha.formato == formato) return linha;
  return kFormatos[0];
}

char Minuscula(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool DoModelo55(Formato f) {
  return f == Formato::Retrato || f == Formato::Paisagem || f == Formato::Simplificado ||
         f == Formato::Etiqueta || f == Formato::Tipo2;
}

int LarguraDoRolo(Formato f) {
  if (f == Formato::Rolo58) return 58;
  if (f == Formato::Rolo80 || f == Formato::Tipo2) return 80;
  return 0;
}

FormatoEscolhido Escolha(Formato formato, std::string nota = {}) {
  return {formato, LarguraDoRolo(formato), std::move(nota)};
}

std::string Impresso(Formato formato) {
  return "impresso em " + std::string(NomeDoFormato(formato));
}

// "tpImp 4 não vale para o modelo 55", or that there is none.
std::string TpImpQueNaoVale(int32_t modelo, TdfeTipoImpressao tpImp,
                            const std::optional<std::string> &lido) {
  if (lido && lido->empty()) return "o XML não traz tpImp";
  return "tpImp " + (lido ? *lido : TpImpToStr(tpImp)) + " não vale para o modelo " +
         std::to_string(modelo);
}

// What the XML's tpImp gives on its own. A code the reader does not know reads as 0.
FormatoEscolhido FormatoDoXml(int32_t modelo, TdfeTipoImpressao tpImp,
                              const std::optional<std::string> &lido) {
  if (modelo == 65) {
    if (tpImp == TdfeTipoImpressao::tiNFCe || tpImp == TdfeTipoImpressao::tiMsgEletronica)
      return Escolha(Formato::Rolo80);
    return Escolha(Formato::Rolo80,
                   TpImpQueNaoVale(modelo, tpImp, lido) + "; " + Impresso(Formato::Rolo80));
  }
  switch (tpImp) {
    case TdfeTipoImpressao::tiRetrato:
      return Escolha(Formato::Retrato);
    case TdfeTipoImpressao::tiPaisagem:
      return Escolha(Formato::Paisagem);
    case TdfeTipoImpressao::tiSimplificado:
      return Escolha(Formato::Simplificado);
    case TdfeTipoImpressao::tiSimplificadoTipo2:
      return Escolha(Formato::Tipo2);
    default:
      return Escolha(Formato::Retrato,
                     TpImpQueNaoVale(modelo, tpImp, lido) + "; " + Impresso(Formato::Retrato));
  }
}

// A request in place of the XML's form, or the XML's form with a note when the model cannot
// have it.
FormatoEscolhido FormatoPedido(int32_t modelo, Formato pedido, FormatoEscolhido doXml) {
  const std::string naoVale = "o formato " + std::string(NomeDoFormato(pedido)) +
                              " não vale para o modelo " + std::to_string(modelo) + "; ";
  if (modelo == 65) {
    if (pedido == Formato::Rolo80 || pedido == Formato::Rolo58 || pedido == Formato::A4)
      return Escolha(pedido);
    if (pedido == Formato::Retrato) return Escolha(Formato::A4, naoVale + Impresso(Formato::A4));
    return Escolha(doXml.formato, naoVale + Impresso(doXml.formato));
  }
  if (DoModelo55(pedido)) return Escolha(pedido);
  if (pedido == Formato::Rolo80 || pedido == Formato::Rolo58)
    return {Formato::Tipo2, LarguraDoRolo(pedido), {}};
  return Escolha(Formato::Retrato, naoVale + Impresso(Formato::Retrato));
}

// The Simplificado is not printed in contingency with security paper (FS, FS-DA) nor with
// EPEC; the Etiqueta carries the EPEC registration, so only the security-paper ones stop it.
FormatoEscolhido ConferirContingencia(FormatoEscolhido escolha, TdfeTipoEmissao tpEmis) {
  const bool papelDeSeguranca =
      tpEmis == TdfeTipoEmissao::teContingencia || tpEmis == TdfeTipoEmissao::teFSDA;
  const bool proibida = (escolha.formato == Formato::Simplificado &&
                         (papelDeSeguranca || tpEmis == TdfeTipoEmissao::teDPEC)) ||
                        (escolha.formato == Formato::Etiqueta && papelDeSeguranca);
  if (!proibida) return escolha;
  std::string nota = "o formato " + std::string(NomeDoFormato(escolha.formato)) +
                     " não vale com tpEmis " + TpEmisToStr(tpEmis) + "; " +
                     Impresso(Formato::Retrato);
  if (!escolha.nota.empty()) nota = escolha.nota + "; " + nota;
  return Escolha(Formato::Retrato, std::move(nota));
}

}  // namespace

std::string_view NomeDoFormato(Formato formato) { return Linha(formato).nome; }

std::optional<Formato> FormatoDoNome(std::string_view nome) {
  for (const LinhaFormato &linha : kFormatos) {
    if (linha.nome.size() != nome.size()) continue;
    bool igual = true;
    for (size_t i = 0; i < nome.size() && igual; ++i) igual = Minuscula(nome[i]) == linha.nome[i];
    if (igual) return linha.formato;
  }
  return std::nullopt;
}

std::string NomesDosFormatos() {
  std::string nomes;
  for (const LinhaFormato &linha : kFormatos) {
    if (!nomes.empty()) nomes += '|';
    nomes += linha.nome;
  }
  return nomes;
}

FormatoEscolhido EscolherFormato(int32_t modelo, TdfeTipoImpressao tpImp, TdfeTipoEmissao tpEmis,
                                 std::optional<Formato> pedido,
                                 const std::optional<std::string> &tpImpLido) {
  FormatoEscolhido escolha = FormatoDoXml(modelo, tpImp, tpImpLido);
  if (pedido) escolha = FormatoPedido(modelo, *pedido, escolha);
  return ConferirContingencia(std::move(escolha), tpEmis);
}

std::string_view ArquivoDoFormato(Formato formato) { return Linha(formato).arquivo; }

bool FormatoEmDivisoes(Formato formato) {
  return formato == Formato::Tipo2 || formato == Formato::Rolo80 || formato == Formato::Rolo58 ||
         formato == Formato::A4;
}

}  // namespace lumidoc::danfe
