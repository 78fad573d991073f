// The tax reform (IBS, CBS, IS) on the DANFE of model 55: the ReformaTributaria data set (the
// "Total do IBS/CBS/IS" block and the issuer's CRT) and the item fields of the reform values.
// A note without the reform groups gets no row and no item values, so it prints as before.
#include <QString>

#include "DanfeCampos.h"
#include "LmdNFeDANFEFRDM.h"

namespace lumidoc {

namespace {

using namespace reforma;

using danfe::Montante;
using danfe::Numero;
using danfe::Texto;

// A rate with two decimals, or up to four when it has them (0,10% 0,0350%).
std::string Percentual(Currency valor) {
  std::string texto = FormatFloatBr(valor.ToDouble(), "###,##0.0000");
  while (texto.size() > 3 && texto.back() == '0' && texto[texto.size() - 3] != ',')
    texto.pop_back();
  return texto;
}

// The rate printed for IBS UF, IBS municipal or CBS: the effective one when a reduction (gRed)
// applies to that tax, else the rate in force.
template <typename Tributo>
Currency AliquotaImpressa(const Tributo &tributo, Currency aliquota) {
  return tributo.gRed ? tributo.gRed->pAliqEfet : aliquota;
}

bool TemReforma(const TDetCollectionItem &det) {
  return det.Imposto.IBSCBS.has_value() || det.Imposto.IS.has_value();
}

bool NotaComReforma(const TNFe &nfe) {
  if (nfe.Total.IBSCBSTot || nfe.Total.ISTot || !Trim(nfe.Emit.tpRegimeIBSCBS).empty()) return true;
  for (const TDetCollectionItem &det : nfe.Det)
    if (TemReforma(det)) return true;
  return false;
}

std::string DescricaoCRT(TdfeCRT crt) {
  switch (crt) {
    case TdfeCRT::crtSimplesNacional:
      return "1 - SIMPLES NACIONAL";
    case TdfeCRT::crtSimplesExcessoReceita:
      return "2 - SIMPLES NACIONAL - EXCESSO DE SUBLIMITE DE RECEITA BRUTA";
    case TdfeCRT::crtRegimeNormal:
      return "3 - REGIME NORMAL";
    case TdfeCRT::crtMEI:
      return "4 - SIMPLES NACIONAL - MICROEMPREENDEDOR INDIVIDUAL (MEI)";
  }
  return {};
}

}  // namespace

void TLmdNFeFRClass::CarregaReformaTributaria() {
  report::DataSet &tabela = cdsReformaTributaria;
  tabela.Clear();
  if (FNFe == nullptr || FNFe->Ide.modelo == 65 || !NotaComReforma(*FNFe)) return;
  const TTotal &total = FNFe->Total;
  tabela.Append();
  Texto(tabela, "CRT", DescricaoCRT(FNFe->Emit.CRT));
  Texto(tabela, "tpRegimeIBSCBS", Trim(FNFe->Emit.tpRegimeIBSCBS));
  if (total.IBSCBSTot) {
    const TIBSCBSTot &tot = *total.IBSCBSTot;
    Numero(tabela, "vBCIBSCBS", tot.vBCIBSCBS);
    if (tot.gIBS) {
      Numero(tabela, "vIBSUF", tot.gIBS->gIBSUF.vIBSUF);
      Numero(tabela, "vIBSMun", tot.gIBS->gIBSMun.vIBSMun);
      Numero(tabela, "vIBS", tot.gIBS->vIBS);
    }
    if (tot.gCBS) Numero(tabela, "vCBS", tot.gCBS->vCBS);
    if (tot.gTribSN) {
      Numero(tabela, "vIBSSN", tot.gTribSN->vIBSSN);
      Numero(tabela, "vCBSSN", tot.gTribSN->vCBSSN);
    }
    if (tot.gMono) {
      const TgMonoTot &mono = *tot.gMono;
      Texto(tabela, "TemMono", "S");
      Numero(tabela, "vIBSMono", mono.vIBSMono);
      Numero(tabela, "vCBSMono", mono.vCBSMono);
      Numero(tabela, "vIBSMonoReten", mono.vIBSMonoReten);
      Numero(tabela, "vCBSMonoReten", mono.vCBSMonoReten);
      Numero(tabela, "vIBSMonoRet", mono.vIBSMonoRet);
      Numero(tabela, "vCBSMonoRet", mono.vCBSMonoRet);
    }
  }
  if (total.ISTot) Numero(tabela, "vIS", total.ISTot->vIS);
  if (total.vNFTot) Numero(tabela, "vNFTot", *total.vNFTot);
  // No official rule yet says which total the DANFE of 2027 prints: the one with the taxes
  // charged on top goes beside vNF only when asked for.
  if (FImprimirValorTotalComIBSCBS && total.vNFTot && *total.vNFTot != total.ICMSTot.vNF)
    Texto(tabela, "ImprimeVNFTot", "S");
  tabela.Post();
}

void TLmdNFeFRClass::PreencherReformaDoItem(report::DataSet &tabela,
                                            const TDetCollectionItem &det) {
  if (det.Prod.vUnComLiq) Numero(tabela, "vUnComLiq", *det.Prod.vUnComLiq);
  if (det.Prod.vProdLiq) Numero(tabela, "vProdLiq", *det.Prod.vProdLiq);
  if (!TemReforma(det)) return;
  const TImposto &imposto = det.Imposto;
  if (imposto.IBSCBS) {
    const TIBSCBS &t = *imposto.IBSCBS;
    Texto(tabela, "CSTIBSCBS", t.CST);
    Texto(tabela, "cClassTrib", t.cClassTrib);
    if (t.gIBSCBS) {
      const TgIBSCBS &g = *t.gIBSCBS;
      Texto(tabela, "vBCIBSCBS", Montante(g.vBC));
      Texto(tabela, "pIBSUF", Percentual(AliquotaImpressa(g.gIBSUF, g.gIBSUF.pIBSUF)));
      Texto(tabela, "vIBSUF", Montante(g.gIBSUF.vIBSUF));
      Texto(tabela, "pIBSMun", Percentual(AliquotaImpressa(g.gIBSMun, g.gIBSMun.pIBSMun)));
      Texto(tabela, "vIBSMun", Montante(g.gIBSMun.vIBSMun));
      Texto(tabela, "pCBS", Percentual(AliquotaImpressa(g.gCBS, g.gCBS.pCBS)));
      Texto(tabela, "vCBS", Montante(g.gCBS.vCBS));
    }
  }
  if (imposto.IS) {
    const TIS &is = *imposto.IS;
    Texto(tabela, "vBCIS", Montante(is.vBCIS));
    Texto(tabela, "pIS", Percentual(is.pIS));
    Texto(tabela, "vIS", Montante(is.vIS));
  }
}

}  // namespace lumidoc
