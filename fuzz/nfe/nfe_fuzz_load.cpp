// Arbitrary bytes loaded as an NF-e file: loading may raise (that is how it reports bad
// documents) but must never crash, hang or touch memory it does not own.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string_view>

#include "LmdNFe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  lumidoc::TLmdNFe component;
  lumidoc::TNotasFiscais &list = component.NotasFiscais();
  try {
    list.LoadFromString(std::string_view(reinterpret_cast<const char *>(data), size));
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
  return total == SIZE_MAX ? 1 : 0;
}
