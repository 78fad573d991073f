// Arbitrary bytes loaded as an MDF-e file: loading may raise (that is how it reports bad
// documents) but must never crash, hang or touch memory it does not own; the events are paired
// on whatever was read.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string_view>

#include "LmdMDFe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  lumidoc::mdfe::TLmdMDFe component;
  lumidoc::mdfe::TManifestos &list = component.Manifestos();
  try {
    list.LoadFromString(std::string_view(reinterpret_cast<const char *>(data), size));
  } catch (const std::exception &) {
  }
  size_t total = 0;
  for (int i = 0; i < list.Count(); ++i) {
    const lumidoc::mdfe::TMDFe &m = list[i].MDFe();
    total += m.Chave().size() + m.emit.xNome.size() + m.qrCodMDFe.size();
    total += static_cast<size_t>(m.QuantidadeDocumentos()) + m.eventos.condutoresIncluidos.size();
    for (const auto &v : m.infModal.rodo.veicReboque) total += v.placa.size();
    total += lumidoc::mdfe::Cancelado(m) + lumidoc::mdfe::Encerrado(m);
  }
  return total == SIZE_MAX ? 1 : 0;
}
