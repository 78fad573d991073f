// DACTE data of the cargo, the service values, the taxes, the observations, the insurance, the
// modal groups and the other groups of the normal CT-e.
#include <string_view>

#include "DacteLinha.h"
#include "LmdCTeDACTEFR.h"
#include "LmdDFeUtil.h"
#include "LmdUtil.h"
#include "LmdValidador.h"

namespace lumidoc {

using dacte::Linha;

namespace {

// The break used inside multi-line fields, both by ComoLinhas and by the document list of a
// container.
constexpr const char *kCRLF = "\r\n";

// Items joined, each followed by a line break (the last one too).
std::string ComoLinhas(const TSplitResult &itens) {
  std::string texto;
  for (const std::string &item : itens) texto += item + kCRLF;
  return texto;
}

// The text split at ";" into lines; "" when it is blank.
std::string LinhasDe(const std::string &texto) {
  // Without this test, text made of spaces would still come out as a line with its break and make
  // the printed field one line tall.
  if (Trim(texto).empty()) return {};
  return ComoLinhas(Split(';', texto));
}

// Gives the short unit printed beside each measure; the result must fit the 6 characters of
// UnMedida. There is no default case, so a compiler can warn when a new unit isn't handled, and a
// value outside the list ends in the empty string below.
std::string UnidadeCurta(TUnidMed unidade) {
  switch (unidade) {
    case TUnidMed::uM3:
      return "M3";
    case TUnidMed::uKG:
      return "KG";
    case TUnidMed::uTON:
      return "TON";
    case TUnidMed::uUNIDADE:
      return "UND";
    case TUnidMed::uLITROS:
      return "LT";
    case TUnidMed::uMMBTU:
      return "MMBTU";
  }
  return {};
}

// Turns the party responsible for the insurance into its printed name. An unlisted value returns
// "", which CarregaSeguro takes as the sign to leave RESPONSAVEL unset.
std::string Responsavel(TcteRspSeg responsavel) {
  switch (responsavel) {
    case TcteRspSeg::rsRemetente:
      return "Remetente";
    case TcteRspSeg::rsExpedidor:
      return "Expedidor";
    case TcteRspSeg::rsRecebedor:
      return "Recebedor";
    case TcteRspSeg::rsDestinatario:
      return "Destinatário";
    case TcteRspSeg::rsEmitenteCTe:
      return "Emitente";
    case TcteRspSeg::rsTomadorServico:
      return "Tomador";
  }
  return {};
}

// Uses the enumerator's number as an index, so the table must keep the order in which
// TcteTipoDocumentoAnterior declares its values. Value 3 gives "NF 7" and 14 gives "OUTROS"; a new
// enumerator placed in the middle would shift every name after it.
std::string TipoDocumentoAnterior(TcteTipoDocumentoAnterior tipo) {
  static constexpr std::string_view kTipos[] = {"CTRC", "CTAC", "ACT",  "NF 7", "NF 27",
                                                "CAN",  "CTMC", "ATRE", "DTA",  "CAI",
                                                "CCPI", "CA",   "TIF",  "BL",   "OUTROS"};
  const auto indice = static_cast<size_t>(tipo);
  // The bound check turns a number past the table, such as 15, into "" instead of reading beyond
  // the array.
  return indice < std::size(kTipos) ? std::string(kTipos[indice]) : std::string();
}

std::string Direcao(TcteDirecao direcao) {
  switch (direcao) {
    case TcteDirecao::drNorte:
      return "NORTE";
    case TcteDirecao::drLeste:
      return "LESTE";
    case TcteDirecao::drSul:
      return "SUL";
    case TcteDirecao::drOeste:
      return "OESTE";
  }
  return {};
}

// Copy(texto, posicao, quantidade) with positions from 1.
std::string Trecho(const std::string &texto, size_t posicao, size_t quantidade) {
  // substr throws when its start lies past the end, and position 0 would wrap round to a huge
  // index; both give "" here. A count that runs past the end is cut by substr itself.
  // Trecho("ABCDE", 2, 3) gives "BCD".
  if (posicao == 0 || posicao > texto.size()) return {};
  return texto.substr(posicao - 1, quantidade);
}

// A decimal number of the XML ("1234.5") with the Brazilian separators ("1.234,5"), its
// decimals as written; any other text as it is.
std::string NumeroDecimalBr(const std::string &numero) {
  const size_t ponto = numero.find('.');
  const std::string inteiro = numero.substr(0, ponto);
  const std::string decimais =
      ponto == std::string::npos ? std::string() : numero.substr(ponto + 1);
  if (inteiro.empty() || OnlyNumber(inteiro) != inteiro || OnlyNumber(decimais) != decimais)
    return numero;
  std::string texto;
  for (size_t i = 0; i < inteiro.size(); ++i) {
    if (i > 0 && (inteiro.size() - i) % 3 == 0) texto += '.';
    texto += inteiro[i];
  }
  return decimais.empty() ? texto : texto + "," + decimais;
}

std::string UnidadeDoArtigoPerigoso(TpUniMed unidade) {
  switch (unidade) {
    case TpUniMed::umKG:
      return "KG";
    case TpUniMed::umKGG:
      return "KG G";
    case TpUniMed::umLitros:
      return "LITROS";
    case TpUniMed::umTI:
      return "TI";
    case TpUniMed::umUnidades:
      return "UNIDADES";
  }
  return {};
}

// "RESERVADO AO FISCO": the tax authority's notes (infAdFisco), then each ObsFisco as
// "xCampo: xTexto", one a line.
std::string ReservadoAoFisco(const TCTe &cte) {
  std::string texto = LinhasDe(cte.imp.infAdFisco);
  for (const auto &obs : cte.Compl.ObsFisco)
    texto += (obs.xCampo.empty() ? obs.xTexto : obs.xCampo + ": " + obs.xTexto) + kCRLF;
  return texto;
}

}  // namespace

// Adds one row and lets the tax situation decide which group of the ICMS data feeds it. The groups
// name their amounts differently, but they land in the same columns, so a template needs no
// knowledge of the situation. Fields a situation doesn't have stay unset instead of being zero.
void TLmdCTeDACTEFR::CarregaCalculoImposto() {
  const TICMS &icms = FCTe->imp.ICMS;
  Linha linha(cdsCalculoImposto);
  switch (icms.SituTrib) {
    case TdfeCSTIcms::cst00:
      linha.Numero("VBC", icms.ICMS00.vBC)
          .Numero("PICMS", icms.ICMS00.pICMS)
          .Numero("VICMS", icms.ICMS00.vICMS);
      break;
    case TdfeCSTIcms::cst20:
      linha.Numero("pRedBC", icms.ICMS20.pRedBC)
          .Numero("VBC", icms.ICMS20.vBC)
          .Numero("PICMS", icms.ICMS20.pICMS)
          .Numero("VICMS", icms.ICMS20.vICMS);
      break;
    // These situations carry no amounts, so the row gets just the description written after the
    // switch.
    case TdfeCSTIcms::cst40:
    case TdfeCSTIcms::cst41:
    case TdfeCSTIcms::cst45:
    case TdfeCSTIcms::cst51:
      break;
    // The amounts come from the tax withheld earlier (the STRet fields) but go into the ordinary
    // VBC, PICMS and VICMS columns.
    case TdfeCSTIcms::cst60:
      linha.Numero("VBC", icms.ICMS60.vBCSTRet)
          .Numero("PICMS", icms.ICMS60.pICMSSTRet)
          .Numero("VICMS", icms.ICMS60.vICMSSTRet)
          .Numero("VCREDITO", icms.ICMS60.vCred);
      break;
    case TdfeCSTIcms::cst90:
      linha.Numero("pRedBC", icms.ICMS90.pRedBC)
          .Numero("VBC", icms.ICMS90.vBC)
          .Numero("PICMS", icms.ICMS90.pICMS)
          .Numero("VICMS", icms.ICMS90.vICMS)
          .Numero("VCREDITO", icms.ICMS90.vCred);
      break;
    case TdfeCSTIcms::cstICMSOutraUF:
      linha.Numero("pRedBC", icms.ICMSOutraUF.pRedBCOutraUF)
          .Numero("VBC", icms.ICMSOutraUF.vBCOutraUF)
          .Numero("PICMS", icms.ICMSOutraUF.pICMSOutraUF)
          .Numero("VICMS", icms.ICMSOutraUF.vICMSOutraUF);
      break;
    case TdfeCSTIcms::cstICMSSN:
      linha.Inteiro("vIndSN", icms.ICMSSN.indSN);
      break;
    // Returns instead of breaking, so that TXTSITTRIB isn't written for a situation the switch
    // doesn't know.
    default:
      return;  // the row stays empty
  }
  // Reached by every handled situation, including those without amounts; it must stay after the
  // switch for the default case to skip it.
  linha.Texto("TXTSITTRIB", CSTICMSToStrTagPosText(icms.SituTrib));
}

void TLmdCTeDACTEFR::CarregaVolumes() {
  const TInfCarga &carga = FCTe->infCTeNorm.infCarga;
  // A CT-e Simplificado writes the kind of measure as a code.
  const bool simplificado = EhSimplificado(*FCTe);
  Currency mCub, qVol;
  for (const auto &q : carga.infQ) {
    if (q.cUnid == TUnidMed::uM3) mCub += q.qCarga;
    if (q.cUnid == TUnidMed::uUNIDADE) qVol += q.qCarga;
  }
  if (carga.infQ.Empty()) {
    Linha(cdsVolumes)
        .Texto("Produto", "")
        .Texto("CaracteristicaCarga", "")
        .Numero("ValorServico", 0.0)
        .Numero("MCub", 0.0)
        .Numero("QVol", 0.0);
    return;
  }
  for (const auto &q : carga.infQ)
    Linha(cdsVolumes)
        .Texto("Produto", carga.proPred)
        .Texto("CaracteristicaCarga", carga.xOutCat)
        .Numero("ValorServico", carga.vCarga)
        .Numero("MCub", mCub)
        .Numero("QVol", qVol)
        .Texto("UnMedida", UnidadeCurta(q.cUnid))
        .Texto("DescTipo", simplificado ? TpMedSimplificadoDescricao(q.tpMed) : q.tpMed)
        .Numero("QMedida", q.qCarga);
}

// Copies the service totals onto each component row, so they can be read from whichever row is
// current.
void TLmdCTeDACTEFR::CarregaComponentesPrestacao() {
  const TVPrest &prest = FCTe->vPrest;
  // With no components the totals still need a row to sit on: the name is blank and the value 0,
  // but vTPrest and vRec are the real ones.
  if (prest.Comp.Empty()) {
    Linha(cdsComponentesPrestacao)
        .Texto("Nome", "")
        .Numero("Valor", 0.0)
        .Numero("TotalServico", prest.vTPrest)
        .Numero("TotalReceber", prest.vRec);
    return;
  }
  for (const auto &comp : prest.Comp)
    Linha(cdsComponentesPrestacao)
        .Texto("Nome", comp.xNome)
        .Numero("Valor", comp.vComp)
        .Numero("TotalServico", prest.vTPrest)
        .Numero("TotalReceber", prest.vRec);
}

void TLmdCTeDACTEFR::CarregaInformacoesAdicionais() {
  const TCTe &cte = *FCTe;
  const TCompl &compl_ = cte.Compl;
  std::string aviso;
  switch (cte.ide.tpEmis) {
    case TdfeTipoEmissao::teContingencia:
    case TdfeTipoEmissao::teFSDA:
    case TdfeTipoEmissao::teSCAN:
      aviso = "DACTE EM CONTINGÊNCIA, IMPRESSO EM DECORRÊNCIA DE PROBLEMAS TÉCNICOS";
      break;
    case TdfeTipoEmissao::teDPEC:
      // The EPEC of the CT-e goes to the contingency authority (SVC).
      aviso = "DACTE IMPRESSO EM CONTINGÊNCIA - EPEC REGULARMENTE RECEBIDO PELA SVC";
      break;
    default:
      break;
  }
  std::string obs = compl_.xObs;
  if (!aviso.empty()) obs += (obs.empty() ? "" : ";") + aviso;
  // No rule says where the charged CT-e is printed: first among the observations.
  if (cte.ide.gMultaJuros)
    obs = "CT-e DE MULTA E JUROS — referente ao CT-e " +
          FormatarChaveAcesso(cte.ide.gMultaJuros->chCTeRef) + (obs.empty() ? "" : ";") + obs;
  std::string obsCont;
  for (const auto &item : compl_.ObsCont) obsCont += item.xCampo + " : " + item.xTexto + ";";
  Linha(cdsInformacoesAdicionais)
      .Texto("OBS", LinhasDe(obs))
      .Texto("infAdFisco", ReservadoAoFisco(cte))
      .Texto("ObsCont", compl_.ObsCont.Empty() ? std::string() : ComoLinhas(Split(';', obsCont)))
      .Texto("Fluxo_xOrig", compl_.fluxo.xOrig)
      .Texto("Fluxo_xDest", compl_.fluxo.xDest)
      .Texto("Fluxo_xRota", compl_.fluxo.xRota);
}

// The multimodal's own insurance (multimodal/seg) is printed in its block; the reader also finds
// it as a seg of the document, without a responsible party, and it is not repeated here.
void TLmdCTeDACTEFR::CarregaSeguro() {
  const TCTe &cte = *FCTe;
  const TMultimodal &multimodal = cte.infCTeNorm.multimodal;
  const auto doMultimodal = [&](const TSegCollectionItem &seg) {
    return cte.ide.modal == TcteModal::mdMultimodal && seg.xSeg == multimodal.xSeg &&
           seg.nApol == multimodal.nApol && seg.nAver == multimodal.nAver;
  };
  bool algum = false;
  for (const auto &seg : cte.infCTeNorm.seg) {
    if (doMultimodal(seg)) continue;
    algum = true;
    Linha linha(cdsSeguro);
    const std::string responsavel = Responsavel(seg.respSeg);
    if (!responsavel.empty()) linha.Texto("RESPONSAVEL", responsavel);
    linha.Texto("NOMESEGURADORA", seg.xSeg)
        .Texto("NUMEROAPOLICE", seg.nApol)
        .Texto("NUMEROAVERBACAO", seg.nAver);
  }
  if (!algum)
    Linha(cdsSeguro)
        .Texto("RESPONSAVEL", "")
        .Texto("NOMESEGURADORA", "")
        .Texto("NUMEROAPOLICE", "")
        .Texto("NUMEROAVERBACAO", "");
}

void TLmdCTeDACTEFR::CarregaModalRodoviario() {
  const TCTe &cte = *FCTe;
  if (cte.ide.modal != TcteModal::mdRodoviario) return;
  if (cte.ide.modelo == 67) {
    // The plate with the vehicle's state; the issuer's authorisation and registration; the
    // owner's number when the vehicle is a third party's, else the issuer's.
    const TRodoOS &os = cte.infCTeNorm.rodoOS;
    const TPropOS &prop = os.veic.prop;
    Linha(cdsRodoVeiculos)
        .Texto("placa", os.veic.placa)
        .Texto("RENAVAM", os.veic.RENAVAM)
        .Texto("UF", os.veic.UF)
        .Texto("TAF", os.TAF)
        .Texto("NroRegEstadual", os.NroRegEstadual)
        .Texto("CPF/CNPJ", FormatarCNPJouCPF(prop.CNPJCPF.empty() ? cte.emit.CNPJ : prop.CNPJCPF));
    return;
  }
  const TRodo &rodo = cte.infCTeNorm.rodo;
  // A blank seal adds nothing, not even its separator: A, (blank), B give A/B.
  std::string lacres;
  for (const auto &lacre : rodo.lacRodo) {
    if (Trim(lacre.nLacre).empty()) continue;
    if (!Trim(lacres).empty()) lacres += "/";
    lacres += lacre.nLacre;
  }
  {
    Linha linha(cdsModalRodoviario);
    linha.Texto("LOTACAO", rodo.lota == TcteLotacao::ltSim ? "Sim" : "Não")
        .Texto("RNTRC", rodo.RNTRC)
        .Texto("CIOT", rodo.CIOT)
        .Texto("LACRES", lacres);
    if (rodo.dPrev != 0) linha.Texto("DATAPREVISTA", FormatDateTimeBr(rodo.dPrev, "dd/mm/yyyy"));
  }
  for (const auto &veic : rodo.veic)
    Linha(cdsRodoVeiculos)
        .Texto("tpVeic", veic.tpVeic == TcteTipoVeiculo::tvTracao ? "Tração" : "Reboque")
        .Texto("placa", veic.placa)
        .Texto("UF", veic.UF)
        .Texto("RNTRC",
               veic.tpProp == TcteTipoPropriedade::tpTerceiro ? veic.Prop.RNTRC : rodo.RNTRC);
  for (const auto &vale : rodo.valePed)
    Linha(cdsRodoValePedagio)
        .Texto("CNPJForn", FormatarCNPJouCPF(vale.CNPJForn))
        .Texto("CNPJPg", FormatarCNPJouCPF(vale.CNPJPg))
        .Texto("nCompra", vale.nCompra)
        .Numero("vValePed", vale.vValePed);
  for (const auto &moto : rodo.moto)
    Linha(cdsRodoMotorista).Texto("xNome", moto.xNome).Texto("CPF", moto.CPF);
}

void TLmdCTeDACTEFR::CarregaModalAereo() {
  const TCTe &cte = *FCTe;
  if (cte.ide.modal != TcteModal::mdAereo) return;
  const TAereo &aereo = cte.infCTeNorm.aereo;
  std::string manuseio;
  for (const auto &item : aereo.natCarga.cinfManu) {
    if (!manuseio.empty()) manuseio += ", ";
    manuseio +=
        cte.infCTe.versao >= 3 ? TpInfManuToStr(item.nInfManu) : TpInfManuToStrV2(item.nInfManu);
  }
  if (!manuseio.empty()) manuseio += ".";
  Linha(cdsModalAereo)
      .Inteiro("nMinu", aereo.nMinu)
      .Texto("nOCA", aereo.nOCA)
      .DataHora("dPrevAereo", aereo.dPrevAereo)
      .Texto("xLAgEmi", aereo.xLAgEmi)
      .Texto("IdT", aereo.IdT)
      .Texto("CL", aereo.tarifa.CL)
      .Texto("cTar", aereo.tarifa.cTar)
      .Numero("vTar", aereo.tarifa.vTar)
      .Texto("xDime", aereo.natCarga.xDime)
      .Texto("cInfManu", manuseio)
      .Texto("cIMP", aereo.natCarga.cIMP)
      .Texto("xCaracSer", cte.Compl.xCaracSer)
      .Texto("xOrig", cte.Compl.fluxo.xOrig)
      .Texto("xDest", cte.Compl.fluxo.xDest)
      .Texto("xRota", cte.Compl.fluxo.xRota);
}

// Writes its row just for the multimodal CT-e, so a template can tell by the presence of a row
// whether the block applies.
void TLmdCTeDACTEFR::CarregaMultiModal() {
  const TCTe &cte = *FCTe;
  if (cte.ide.modal != TcteModal::mdMultimodal) return;
  const TMultimodal &multimodal = cte.infCTeNorm.multimodal;
  Linha(cdsMultiModal)
      .Texto("COTM", multimodal.COTM)
      .Texto("indNegociavel", indNegociavelToStr(multimodal.indNegociavel))
      .Texto("xSeg", multimodal.xSeg)
      .Texto("CNPJ", FormatarCNPJouCPF(multimodal.CNPJ))
      .Texto("nApol", multimodal.nApol)
      .Texto("nAver", multimodal.nAver);
}

void TLmdCTeDACTEFR::CarregaModalAquaviario() {
  const TCTe &cte = *FCTe;
  if (cte.ide.modal != TcteModal::mdAquaviario) return;
  const TAquav &aquav = cte.infCTeNorm.aquav;
  std::string balsas;
  for (const auto &balsa : aquav.balsa) balsas += balsa.xBalsa + ",";
  if (!balsas.empty()) balsas.pop_back();
  Linha linha(cdsModalAquaviario);
  linha.Numero("vPrest", aquav.vPrest)
      .Numero("vAFRMM", aquav.vAFRMM)
      .Texto("nBooking", aquav.nBooking)
      .Texto("nCtrl", aquav.nCtrl)
      .Texto("xNavio", aquav.xNavio)
      .Texto("direc", Direcao(aquav.direc))
      .Texto("prtEmb", aquav.prtEmb)
      .Texto("prtTrans", aquav.prtTrans)
      .Texto("prtDest", aquav.prtDest)
      .Texto("tpNav", aquav.tpNav == TTipoNavegacao::tnInterior ? "INTERIOR" : "CABOTAGEM")
      .Texto("irin", aquav.irin)
      .Texto("xBalsa", balsas);
  // Printed as written: the schema's pattern allows numbers beyond the integer type.
  linha.Texto("nViag", aquav.nViag);
}

// Flattens three levels (issuer, group of documents, document) into one row per document,
// repeating the issuer on each. Within a group, paper documents come before electronic ones. Paper
// documents bring their own series, number and date, while for electronic ones these are cut out
// of the access key.
void TLmdCTeDACTEFR::CarregaDocumentoAnterior() {
  const TCTe &cte = *FCTe;
  const bool layout3 = cte.infCTe.versao >= 3;
  for (const auto &emissor : cte.infCTeNorm.docAnt.emiDocAnt)
    for (const auto &id : emissor.idDocAnt) {
      // Shared by both loops so that paper and electronic rows carry the same issuer columns. It
      // captures by reference, which is sound because it's used only inside this iteration.
      const auto emissorDaLinha = [&](Linha &linha) {
        linha.Texto("CNPJCPF", emissor.CNPJCPF)
            .Texto("IE", emissor.IE)
            .Texto("xNome", emissor.xNome)
            .Texto("UF", emissor.UF);
      };
      for (const auto &papel : id.idDocAntPap) {
        Linha linha(cdsDocAnterior);
        emissorDaLinha(linha);
        linha.Texto("Tipo", TipoDocumentoAnterior(papel.tpDoc))
            .Texto("Serie", papel.serie)
            .Texto("nDoc", papel.nDoc)
            .Texto("dEmi", FormatDateTimeBr(papel.dEmi, "dd/mm/yyyy"));
      }
      for (const auto &eletronico : id.idDocAntEle) {
        // The key sits in chCTe from layout 3 on and in chave before that; reading the wrong one
        // would lose the series, number and date too.
        const std::string &chave = layout3 ? eletronico.chCTe : eletronico.chave;
        Linha linha(cdsDocAnterior);
        emissorDaLinha(linha);
        // Positions in the 44-digit key count from 1: year at 3-4, month at 5-6, series at 23-25
        // and number at 26-34. A key starting with 352405 gives the date "05/24"; the key has no
        // day, so none is printed.
        linha.Texto("Tipo", "CT-e")
            .Texto("Chave", chave)
            .Texto("Serie", Trecho(chave, 23, 3))
            .Texto("nDoc", Trecho(chave, 26, 9))
            .Texto("dEmi", Trecho(chave, 5, 2) + "/" + Trecho(chave, 3, 2));
      }
    }
}

void TLmdCTeDACTEFR::CarregaCTeAnuladoComplementado() {
  const TCTe &cte = *FCTe;
  std::string chave;
  if (cte.ide.tpCTe == TcteTipoCTe::tcComplemento) chave = cte.infCteComp.chave;
  if (cte.ide.tpCTe == TcteTipoCTe::tcAnulacao) chave = cte.infCteAnu.chCTe;
  if (cte.ide.tpCTe == TcteTipoCTe::tcSubstituto) chave = cte.infCTeNorm.infCteSub.chCte;
  Linha(cdsAnuladoComple).Texto("Chave", chave);
}

// The air modal's dangerous goods say how many packages hold them (qTotEmb) and in which unit
// their total quantity is (uniAP); that quantity is a number there.
void TLmdCTeDACTEFR::CarregaProdutosPerigosos() {
  const bool aereo = FCTe->ide.modal == TcteModal::mdAereo;
  for (const auto &peri : FCTe->infCTeNorm.peri) {
    Linha linha(cdsProdutosPerigosos);
    linha.Texto("nONU", peri.nONU)
        .Texto("xNomeAE", peri.xNomeAE)
        .Texto("xClaRisco", peri.xClaRisco)
        .Texto("grEmb", peri.grEmb)
        .Texto("qTotProd", aereo ? NumeroDecimalBr(peri.qTotProd) : peri.qTotProd)
        .Texto("qVolTipo", peri.qVolTipo)
        .Texto("pontoFulgor", peri.pontoFulgor);
    if (aereo)
      linha.Texto("qTotEmb", peri.qTotEmb).Texto("uniAP", UnidadeDoArtigoPerigoso(peri.uniAP));
  }
}

// One row per new vehicle carried and none when there are none; these are cargo, unrelated to the
// transporting vehicles in cdsRodoVeiculos.
void TLmdCTeDACTEFR::CarregaVeiculosNovos() {
  for (const auto &veic : FCTe->infCTeNorm.veicNovos)
    Linha(cdsVeiculosNovos)
        .Texto("Chassi", veic.chassi)
        .Texto("cCor", veic.cCor)
        .Texto("xCor", veic.xCor)
        .Texto("cMod", veic.cMod)
        .Numero("vUnit", veic.vUnit)
        .Numero("vFrete", veic.vFrete);
}

// The row is added for each document, whether or not it has the service group.
void TLmdCTeDACTEFR::CarregaInfServico() {
  const TinfServico &servico = FCTe->infCTeNorm.infServico;
  Linha(cdsInfServico).Texto("xDescServ", servico.xDescServ).Numero("qCarga", servico.qCarga);
}

void TLmdCTeDACTEFR::CarregaDocumentosReferenciados() {
  for (const auto &ref : FCTe->infCTeNorm.infDocRef) {
    Linha linha(cdsDocReferenciados);
    linha.Texto("nDoc", ref.nDoc).Texto("serie", ref.serie).Texto("subserie", ref.subserie);
    // Optional in the layout: a value left out is not printed as zero.
    if (!ref.vDoc.IsZero()) linha.Numero("vDoc", ref.vDoc);
    if (ref.dEmi != 0) linha.Texto("dEmi", FormatDateTimeBr(ref.dEmi, "dd/mm/yyyy"));
  }
}

// Adds its row without testing for values, so templates always find a record of the federal taxes.
void TLmdCTeDACTEFR::CarregaInfTribFed() {
  const TinfTribFed &trib = FCTe->imp.infTribFed;
  Linha(cdsInfTribFed)
      .Numero("vPIS", trib.vPIS)
      .Numero("vCOFINS", trib.vCOFINS)
      .Numero("vIR", trib.vIR)
      .Numero("vINSS", trib.vINSS)
      .Numero("vCSLL", trib.vCSLL);
}

// Joins the states of the route, in document order, into one field: SP, MG and BA give "SP - MG -
// BA". Without a route no row is added.
void TLmdCTeDACTEFR::CarregaPercurso() {
  const auto &percurso = FCTe->ide.infPercurso;
  if (percurso.Empty()) return;
  std::string ufs;
  for (const auto &item : percurso) {
    if (!ufs.empty()) ufs += " - ";
    ufs += item.UFPer;
  }
  Linha(cdsPercurso).Texto("UFsPer", ufs);
}

// Beyond the thirty data sets: the rail and pipeline blocks of the printed layout.
void TLmdCTeDACTEFR::CarregaDadosFerroviario() {
  const TCTe &cte = *FCTe;
  if (cte.ide.modal != TcteModal::mdFerroviario) return;
  const TFerrov &ferrov = cte.infCTeNorm.ferrov;
  static constexpr std::string_view kTrafegos[] = {"Próprio", "Mútuo", "Rodoferroviário",
                                                   "Rodoviário"};
  const auto trafego = static_cast<size_t>(ferrov.tpTraf);
  const auto ferrovia = [](TcteTrafegoMutuo valor) {
    return valor == TcteTrafegoMutuo::tmOrigem ? "1-Ferrovia de origem" : "2-Ferrovia de destino";
  };
  Linha linha(cdsModalFerroviario);
  linha.Texto("tpTraf", trafego < std::size(kTrafegos) ? kTrafegos[trafego] : "")
      .Texto("fluxo", ferrov.fluxo);
  // Without the mutual-traffic group (which holds it in layout 4.00) a zero freight value was
  // not written, and no railway is named.
  if (ferrov.trafMut.presente || !ferrov.vFrete.IsZero()) linha.Numero("vFrete", ferrov.vFrete);
  if (ferrov.tpTraf == TcteTipoTrafego::ttMutuo && ferrov.trafMut.presente)
    linha.Texto("respFat", ferrovia(ferrov.trafMut.respFat))
        .Texto("ferrEmi", ferrovia(ferrov.trafMut.ferrEmi));
  for (const auto &envolvida : ferrov.ferroEnv)
    Linha(cdsFerroviasEnvolvidas)
        .Texto("CNPJ", FormatarCNPJouCPF(envolvida.CNPJ))
        .Texto("cInt", envolvida.cInt)
        .Texto("IE", envolvida.IE)
        .Texto("xNome", envolvida.xNome);
  for (const auto &vagao : ferrov.detVag)
    Linha(cdsVagoes)
        .Inteiro("nVag", vagao.nVag)
        .Numero("cap", vagao.cap)
        .Texto("tpVag", vagao.tpVag)
        .Numero("pesoR", vagao.pesoR)
        .Numero("pesoBC", vagao.pesoBC);
}

// One row per container of the water modal: its seals on one line and the documents it holds,
// one a line (a long list grows the row, which continues on the next sheet).
void TLmdCTeDACTEFR::CarregaConteineres() {
  const TCTe &cte = *FCTe;
  if (cte.ide.modal != TcteModal::mdAquaviario) return;
  // Adds the prorated units after a document, with at most two decimals. A share of 0 counts as
  // not given and adds nothing.
  const auto rateio = [](double unidades) {
    return unidades == 0 ? std::string() : " - unid. rateada " + FormatFloatBr(unidades, "0.##");
  };
  for (const auto &conteiner : cte.infCTeNorm.aquav.detCont) {
    std::string lacres;
    for (const auto &lacre : conteiner.Lacre) {
      if (Trim(lacre.nLacre).empty()) continue;
      if (!lacres.empty()) lacres += " / ";
      lacres += lacre.nLacre;
    }
    // Line breaks between the documents only: a last one would print an empty line.
    std::string documentos;
    const auto documento = [&documentos](const std::string &texto) {
      if (!documentos.empty()) documentos += kCRLF;
      documentos += texto;
    };
    // Invoices on paper are listed first, by series and number, and then the electronic ones by
    // key. A container with neither still gets its row, with Documentos empty.
    for (const auto &nf : conteiner.infDoc.infNF)
      documento("NF " + nf.serie + "/" + nf.nDoc + rateio(nf.unidRat));
    for (const auto &nfe : conteiner.infDoc.infNFe)
      documento("NF-e " + nfe.chave + rateio(nfe.unidRat));
    Linha(cdsConteineres)
        .Texto("nCont", conteiner.nCont)
        .Texto("Lacres", lacres)
        .Texto("Documentos", documentos);
  }
}

// The tariff is written for every pipeline CT-e, but a start or end date of 0 is taken as absent
// and its field is left unset.
void TLmdCTeDACTEFR::CarregaDadosDutoviario() {
  const TCTe &cte = *FCTe;
  if (cte.ide.modal != TcteModal::mdDutoviario) return;
  const TDuto &duto = cte.infCTeNorm.duto;
  Linha linha(cdsModalDutoviario);
  linha.Numero("vTar", duto.vTar);
  if (duto.dIni != 0) linha.DataHora("dIni", duto.dIni);
  if (duto.dFim != 0) linha.DataHora("dFim", duto.dFim);
}

}  // namespace lumidoc
