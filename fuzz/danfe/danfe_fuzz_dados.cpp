// Arbitrary bytes loaded as an NF-e file and every document read put through the DANFE data
// sets, with the settings that change the texts turned both ways: filling must never crash,
// hang or touch memory it does not own, whatever odd values the document holds.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string_view>

#include "LmdNFe.h"
#include "LmdNFeDANFEFR.h"
#include "LmdNFeDANFEFRDM.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  lumidoc::TLmdNFe nfe;
  lumidoc::TLmdNFeDANFEFR danfe;
  nfe.SetDANFE(&danfe);
  try {
    nfe.NotasFiscais().LoadFromString(std::string_view(reinterpret_cast<const char *>(data), size));
  } catch (const std::exception &) {
    return 0;
  }
  const bool alternar = size > 0 && (data[0] & 1);
  danfe.Detalhado = true;
  danfe.ImprimirDescPorc = alternar;
  danfe.ExibirTotalTributosItem = !alternar;
  danfe.QuebraLinhaEmDetalhamentoEspecifico = alternar;
  danfe.ImprimirUnQtVlComercial = alternar ? lumidoc::TImprimirUnidQtdeValor::iuComercialETributavel
                                           : lumidoc::TImprimirUnidQtdeValor::iuComercial;
  int linhas = 0;
  for (int i = 0; i < nfe.NotasFiscais().Count(); ++i) {
    danfe.CarregarDados(nfe.NotasFiscais()[i].NFe());
    linhas += danfe.dmDanfe().cdsDadosProdutos.rowCount();
  }
  return linhas < 0 ? 1 : 0;
}
