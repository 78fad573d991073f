// Arbitrary bytes loaded as an NF-e file: loading may raise (that is how it reports bad
// documents) but must never crash, hang or touch memory it does not own. On a well-formed
// document the values the NF-e reader stores are the ones a real XML parser reads at the same
// paths.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>

#include "DiferencialXML.h"
#include "LmdNFe.h"

namespace {

using namespace lumidoc;

struct Campo {
  const char *grupo, *nome;
  std::function<std::string(const TNFe &)> valor;
};

const Campo kCampos[] = {
    {"ide", "natOp", [](const TNFe &n) { return n.Ide.natOp; }},
    {"ide", "verProc", [](const TNFe &n) { return n.Ide.verProc; }},
    {"ide", "xJust", [](const TNFe &n) { return n.Ide.xJust; }},
    {"infAdic", "infCpl", [](const TNFe &n) { return n.InfAdic.infCpl; }},
    {"infAdic", "infAdFisco", [](const TNFe &n) { return n.InfAdic.infAdFisco; }},
};

// The reader cuts a group by its exact name, the first one the text closes; it reads a field
// as the first bare tag of that name in the group, in any case. Compared only where both
// readings name one element: the group and the field occur once, the field is a leaf without
// attributes inside that group, and no item list is cut out around them.
void Comparar(const TNFe &nfe, std::string_view bytes) {
  fuzz::ArvoresXML arvores;
  if (!arvores.Analisar(bytes) || bytes.find("<det") != std::string_view::npos) return;
  const pugi::xml_node raiz = arvores.decodificada.document_element();
  if (fuzz::ContarNome(raiz, "NFe") != 1 || fuzz::ContarNome(raiz, "infNFe") != 1) return;
  const pugi::xml_node infNFe = fuzz::PrimeiroComNome(raiz, "infNFe");
  const pugi::xml_node infNFeCru = fuzz::PrimeiroComNome(arvores.crua.document_element(), "infNFe");
  if (std::string_view(infNFe.name()) == "infNFe" && infNFe.attribute("Id") &&
      !fuzz::ForaDaComparacao(infNFeCru.attribute("Id").value()))
    fuzz::Exigir(nfe.infNFe.ID == fuzz::Comparavel(infNFe.attribute("Id").value()));
  for (const Campo &campo : kCampos) {
    if (fuzz::ContarNome(raiz, campo.grupo) != 1 || fuzz::ContarNome(raiz, campo.nome) != 1 ||
        fuzz::ContarPrefixo(raiz, std::string(campo.grupo) + ":") != 0)
      continue;
    const pugi::xml_node grupo = fuzz::PrimeiroComNome(raiz, campo.grupo);
    const pugi::xml_node no = fuzz::PrimeiroComNome(raiz, campo.nome);
    const pugi::xml_node cru = fuzz::PrimeiroComNome(arvores.crua.document_element(), campo.nome);
    if (std::string_view(grupo.name()) != campo.grupo || no.parent() != grupo || !fuzz::Folha(no) ||
        no.first_attribute() || fuzz::ForaDaComparacao(fuzz::TextoDe(cru)))
      continue;
    fuzz::Exigir(fuzz::Comparavel(campo.valor(nfe)) == fuzz::Comparavel(fuzz::TextoDe(no)));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char *>(data), size);
  lumidoc::TLmdNFe component;
  lumidoc::TNotasFiscais &list = component.NotasFiscais();
  bool lido = false;
  try {
    list.LoadFromString(bytes);
    lido = true;
  } catch (const std::exception &) {
  }
  // Whatever was read must be readable.
  size_t total = 0;
  for (int i = 0; i < list.Count(); ++i) {
    const lumidoc::TNFe &nfe = list[i].NFe();
    total += nfe.infNFe.ID.size() + nfe.Emit.xNome.size() + list[i].XMLOriginal.size();
    for (const auto &det : nfe.Det) total += det.Prod.xProd.size() + det.infAdProd.size();
    for (const auto &dup : nfe.Cobr.Dup) total += dup.nDup.size();
  }
  if (lido && list.Count() == 1 && list.Avisos().empty() && size <= 8192)
    Comparar(list[0].NFe(), bytes);
  return total == SIZE_MAX ? 1 : 0;
}
