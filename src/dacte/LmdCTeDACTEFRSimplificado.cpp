// DACTE data of a CT-e Simplificado: its deliveries, one row per document carried (the
// delivery's route and values on its first row), and its totals with the IBS and CBS.
#include "DacteLinha.h"
#include "LmdCTeDACTEFR.h"
#include "LmdDFeUtil.h"
#include "LmdUtil.h"

namespace lumidoc {

using dacte::Linha;

namespace {

std::string Municipio(int32_t codigo, const std::string &nome) {
  return codigo > 0 ? nome + " (" + std::to_string(codigo) + ")" : nome;
}

// One document of a delivery; the delivery's own fields only when `primeira`.
void LinhaDeEntrega(report::DataSet &tabela, const TDetSimpCollectionItem &det, bool primeira,
                    std::string_view documento, const std::string &chave) {
  Linha linha(tabela);
  linha.Texto("Documento", documento).Texto("Chave", FormatarChaveAcesso(chave));
  if (!primeira) return;
  linha.Texto("Item", std::to_string(det.nItem))
      .Texto("Origem", Municipio(det.cMunIni, det.xMunIni))
      .Texto("Destino", Municipio(det.cMunFim, det.xMunFim))
      .Numero("VPrest", det.vPrest)
      .Numero("VRec", det.vRec);
}

}  // namespace

void TLmdCTeDACTEFR::CarregaEntregas() {
  for (const TDetSimpCollectionItem &det : FCTe->det) {
    bool primeira = true;
    const auto documento = [&](std::string_view tipo, const std::string &chave) {
      LinhaDeEntrega(cdsEntregas, det, primeira, tipo, chave);
      primeira = false;
    };
    for (const auto &nfe : det.infNFe) documento("NF-e", nfe.chave);
    for (const auto &anterior : det.infDocAnt) {
      documento(anterior.tpPrest == "2" ? "CT-e ANT. PARCIAL" : "CT-e ANT.", anterior.chCTe);
      for (const auto &parcial : anterior.infNFeTranspParcial)
        documento("NF-e PARCIAL", parcial.chNFe);
    }
    // A delivery without documents still shows its route and values.
    if (primeira) documento("", "");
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
