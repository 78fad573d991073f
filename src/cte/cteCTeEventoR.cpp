#include "cteCTeEventoR.h"

#include "dfeCNPJAlfanumerico.h"
#include "dfeEventoR.h"

namespace lumidoc {

void LerEventosDoCTe(std::string_view texto, TCTe &cte) {
  LerEventoRegistrado(texto, kCTeEventTags, SomenteChaveAcesso(cte.infCTe.Id), "110111",
                      {"135", "136", "155"}, cte.Cancelamento);
  LerEventoRegistrado(texto, kCTeEventTags, SomenteChaveAcesso(cte.infCTe.Id), "110113",
                      {"135", "136"}, cte.EPEC);
}

}  // namespace lumidoc
