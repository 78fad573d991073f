// DACTE data of a CT-e Simplificado: its deliveries, one row per document carried (the
// delivery's route and values on its first row), and its totals with the IBS and CBS.
#include <string>
#include <vector>

#include "DacteLinha.h"
#include "LmdCTeDACTEFR.h"
#include "LmdDFeUtil.h"
#include "LmdUtil.h"

namespace lumidoc {

using dacte::Linha;

namespace {

// A document of a delivery as the table prints it: its kind and its key.
std::string Documento(std::string_view tipo, const std::string &chave) {
  return std::string(tipo) + " " + chave;
}

// The documents of a delivery in order: NF-e, then each previous CT-e with the NF-e partly
// carried under it.
std::vector<std::string> DocumentosDa(const TDetSimpCollectionItem &det) {
  std::vector<std::string> documentos;
  for (const auto &nfe : det.infNFe) documentos.push_back(Documento("NF-e", nfe.chave));
  for (const auto &anterior : det.infDocAnt) {
    documentos.push_back(
        Documento(anterior.tpPrest == "2" ? "CT-e PARC." : "CT-e ANT.", anterior.chCTe));
    for (const auto &parcial : anterior.infNFeTranspParcial)
      documentos.push_back(Documento("NF-e PARC.", parcial.chNFe));
  }
  return documentos;
}

}  // namespace

// Two documents a line, so that a long list takes as few sheets as the ordinary DACTE's two
// columns of documents; the delivery's own fields on its first line only. A delivery without
// documents still has its line.
void TLmdCTeDACTEFR::CarregaEntregas() {
  for (const TDetSimpCollectionItem &det : FCTe->det) {
    const std::vector<std::string> documentos = DocumentosDa(det);
    for (size_t i = 0; i == 0 || i < documentos.size(); i += 2) {
      Linha linha(cdsEntregas);
      linha.Texto("Documento1", i < documentos.size() ? documentos[i] : std::string())
          .Texto("Documento2", i + 1 < documentos.size() ? documentos[i + 1] : std::string());
      if (i > 0) continue;
      linha.Texto("Item", std::to_string(det.nItem))
          .Texto("Percurso", det.xMunIni + " - " + det.xMunFim)
          .Numero("VPrest", det.vPrest)
          .Numero("VRec", det.vRec);
    }
  }
}

// The IBS and CBS of the deliveries' total (the layout of 2026.004), else of the document
// (imp/IBSCBS, the layout before it); none when the document has neither.
void TLmdCTeDACTEFR::CarregaSimplificado() {
  const TCTe &cte = *FCTe;
  Linha linha(cdsSimplificado);
  linha.Numero("VTPrest", cte.vPrest.vTPrest).Numero("VTRec", cte.vPrest.vRec);
  if (cte.total.vTPrestLiq) linha.Numero("VTPrestLiq", *cte.total.vTPrestLiq);
  if (cte.imp.vTotDFe) linha.Numero("VTotDFe", *cte.imp.vTotDFe);
  const TInfCteSub &sub = cte.infCTeNorm.infCteSub;
  if (!sub.chCte.empty()) linha.Texto("ChaveSubstituida", FormatarChaveAcesso(sub.chCte));
  if (cte.total.IBSCBSTot) {
    const reforma::TIBSCBSTot &tot = *cte.total.IBSCBSTot;
    linha.Texto("IBSCBS", "S").Numero("VBCIBSCBS", tot.vBCIBSCBS);
    if (tot.gIBS)
      linha.Numero("VIBSUF", tot.gIBS->gIBSUF.vIBSUF)
          .Numero("VIBSMun", tot.gIBS->gIBSMun.vIBSMun)
          .Numero("VIBS", tot.gIBS->vIBS);
    if (tot.gCBS) linha.Numero("VCBS", tot.gCBS->vCBS);
  } else if (cte.imp.IBSCBS) {
    const reforma::TIBSCBS &ibscbs = *cte.imp.IBSCBS;
    linha.Texto("IBSCBS", "S").Texto("CST", ibscbs.CST).Texto("cClassTrib", ibscbs.cClassTrib);
    if (ibscbs.gIBSCBS)
      linha.Numero("VBCIBSCBS", ibscbs.gIBSCBS->vBC)
          .Numero("VIBSUF", ibscbs.gIBSCBS->gIBSUF.vIBSUF)
          .Numero("VIBSMun", ibscbs.gIBSCBS->gIBSMun.vIBSMun)
          .Numero("VIBS", ibscbs.gIBSCBS->vIBS)
          .Numero("VCBS", ibscbs.gIBSCBS->gCBS.vCBS);
  }
}

}  // namespace lumidoc
