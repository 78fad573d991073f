#include "dfeNFeEventoR.h"

#include "dfeCNPJAlfanumerico.h"
#include "dfeEventoR.h"

namespace lumidoc {

void LerEventosDaNFe(std::string_view texto, TNFe &nfe) {
  const std::string chave = SomenteChaveAcesso(nfe.infNFe.ID);
  // The NFC-e may also be cancelled by substitution (110112), which cancels it just the same.
  if (!LerEventoRegistrado(texto, kNFeEventTags, chave, "110111", {"135", "136", "155"},
                           nfe.Cancelamento) &&
      chave.size() == 44 && chave.compare(20, 2, "65") == 0)
    LerEventoRegistrado(texto, kNFeEventTags, chave, "110112", {"135", "136", "155"},
                        nfe.Cancelamento);
  LerEventoRegistrado(texto, kNFeEventTags, chave, "110140", {"136"}, nfe.EPEC);
}

}  // namespace lumidoc
