// Arbitrary bytes loaded as an NFS-e file: loading may raise (that is how it reports bad notes)
// but must never crash, hang or touch memory it does not own.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string_view>

#include "LmdNFSe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  lumidoc::TNotasServico notas;
  try {
    notas.LoadFromString(std::string_view(reinterpret_cast<const char *>(data), size));
  } catch (const std::exception &) {
  }
  // Whatever was read must be readable.
  size_t total = 0;
  for (int i = 0; i < notas.Count(); ++i) {
    const lumidoc::TNFSe &nfse = notas[i].NFSe();
    total += nfse.Chave().size() + nfse.infNFSe.emit.xNome.size() + nfse.Eventos.size();
    total += nfse.infNFSe.DPS.serv.xDescServ.size() + nfse.infNFSe.DPS.serv.xItemPed.size();
    total += nfse.Cancelada() ? 1 : 0;
  }
  return total == SIZE_MAX ? 1 : 0;
}
