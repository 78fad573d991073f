// Arbitrary bytes loaded as a CT-e file: loading may raise (that is how it reports bad
// documents) but must never crash, hang or touch memory it does not own.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string_view>

#include "LmdCTe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  lumidoc::TLmdCTe component;
  lumidoc::TConhecimentos &list = component.Conhecimentos();
  try {
    list.LoadFromString(std::string_view(reinterpret_cast<const char *>(data), size));
  } catch (const std::exception &) {
  }
  // Whatever was read must be readable, and so must the key built from it.
  size_t total = 0;
  for (int i = 0; i < list.Count(); ++i) {
    const lumidoc::TCTe &cte = list[i].CTe();
    total += cte.infCTe.Id.size() + cte.emit.xNome.size() + list[i].XMLOriginal.size();
    total += cte.infCTeSupl.qrCodCTe.size() + cte.Compl.ObsCont.Count();
    for (const auto &nfe : cte.infCTeNorm.infDoc.infNFe) total += nfe.chave.size();
    for (const auto &veic : cte.infCTeNorm.rodo.veic) total += veic.placa.size();
    total += lumidoc::TLmdCTe::GerarChaveContingencia(cte).size();
  }
  return total == SIZE_MAX ? 1 : 0;
}
