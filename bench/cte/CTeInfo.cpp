// cte_info FILE...: loads each CT-e file as the viewer's CT-e side does and prints what was
// read (documents, identity, parties, values, documents carried, protocol) or the error, one
// block per file. A tool for trying the reader on real files by hand; it exits 1 when any file
// failed to load.
#include <cstdio>
#include <exception>
#include <string>

#include "LmdCTe.h"
#include "LmdUtil.h"

namespace {

void Print(const lumidoc::Conhecimento &item) {
  const lumidoc::TCTe &c = item.CTe();
  const auto &n = c.infCTeNorm;
  std::printf("  Id %s versao %.2f modelo %d nCT %d tpCTe %d modal %d tpServ %d\n",
              c.infCTe.Id.c_str(), c.infCTe.versao, c.ide.modelo, c.ide.nCT,
              static_cast<int>(c.ide.tpCTe), static_cast<int>(c.ide.modal),
              static_cast<int>(c.ide.tpServ));
  std::printf("  emitente %s %s | tomador %d %s %s\n", c.emit.CNPJ.c_str(), c.emit.xNome.c_str(),
              static_cast<int>(c.ide.toma03.Toma), c.toma.xNome.c_str(), c.ide.toma4.xNome.c_str());
  std::printf("  remetente %s | destinatário %s\n", c.rem.xNome.c_str(), c.dest.xNome.c_str());
  std::printf("  vTPrest %s vRec %s componentes %d ICMS %d\n",
              lumidoc::FormatFloatBr(c.vPrest.vTPrest.ToDouble()).c_str(),
              lumidoc::FormatFloatBr(c.vPrest.vRec.ToDouble()).c_str(), c.vPrest.Comp.Count(),
              static_cast<int>(c.imp.ICMS.SituTrib));
  std::printf(
      "  documentos NF %d NF-e %d outros %d | seg %d | rodo %s veic %d | aquav %s | "
      "aereo %d | ferrov %d | multimodal %s | rodoOS %s\n",
      n.infDoc.infNF.Count(), n.infDoc.infNFe.Count(), n.infDoc.infOutros.Count(), n.seg.Count(),
      n.rodo.RNTRC.c_str(), n.rodo.veic.Count(), n.aquav.xNavio.c_str(), n.aereo.nMinu,
      n.ferrov.detVag.Count(), n.multimodal.COTM.c_str(), n.rodoOS.veic.placa.c_str());
  std::printf("  qrCodCTe %s\n", c.infCTeSupl.qrCodCTe.c_str());
  std::printf("  protocolo %s cStat %d %s\n", c.procCTe.nProt.c_str(), c.procCTe.cStat,
              c.procCTe.xMotivo.c_str());
}

}  // namespace

int main(int argc, char **argv) {
  int failed = 0;
  for (int i = 1; i < argc; ++i) {
    std::printf("%s\n", argv[i]);
    lumidoc::TLmdCTe component;
    try {
      if (!component.Conhecimentos().LoadFromFile(argv[i])) {
        std::printf("  nenhum CT-e no arquivo\n");
        ++failed;
      }
    } catch (const std::exception &e) {
      std::printf("  erro: %s\n", e.what());
      ++failed;
    }
    for (const std::string &aviso : component.Conhecimentos().Avisos())
      std::printf("  aviso: %s\n", aviso.c_str());
    for (int d = 0; d < component.Conhecimentos().Count(); ++d) {
      std::printf(" documento %d\n", d + 1);
      Print(component.Conhecimentos()[d]);
    }
  }
  return failed == 0 ? 0 : 1;
}
