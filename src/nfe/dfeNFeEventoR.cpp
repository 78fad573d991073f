/*
 * Takes the access key from the already filled infNFe.ID and looks up both events by it, each with
 * its own status codes.
 */
#include "dfeNFeEventoR.h"

#include "dfeCNPJAlfanumerico.h"
#include "dfeEventoR.h"

namespace lumidoc {

void LerEventosDaNFe(std::string_view texto, TNFe &nfe) {
  const std::string chave = SomenteChaveAcesso(nfe.infNFe.ID);
  LerEventoRegistrado(texto, kNFeEventTags, chave, "110111", {"135", "136", "155"},
                      nfe.Cancelamento);
  LerEventoRegistrado(texto, kNFeEventTags, chave, "110140", {"136"}, nfe.EPEC);
}

}  // namespace lumidoc
