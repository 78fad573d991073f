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

constexpr const char *kCRLF = "\r\n";

// Items joined, each followed by a line break (the last one too).
std::string ComoLinhas(const TSplitResult &itens) {
  std::string texto;
  for (const std::string &item : itens) texto += item + kCRLF;
  return texto;
}

// The text split at ";" into lines; "" when it is blank.
std::string LinhasDe(const std::string &texto) {
  if (Trim(texto).empty()) return {};
  return ComoLinhas(Split(';', texto));
}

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

std::string TipoDocumentoAnterior(TcteTipoDocumentoAnterior tipo) {
  static constexpr std::string_view kTipos[] = {"CTRC", "CTAC", "ACT",  "NF 7", "NF 27",
                                                "CAN",  "CTMC", "ATRE", "DTA",  "CAI",
                                                "CCPI", "CA",   "TIF",  "BL",   "OUTROS"};
  const auto indice = static_cast<size_t>(tipo);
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
  if (posicao == 0 || posicao > texto.size()) return {};
  return texto.substr(posicao - 1, quantidade);
}

}  // namespace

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
    case TdfeCSTIcms::cst40:
    case TdfeCSTIcms::cst41:
    case TdfeCSTIcms::cst45:
    case TdfeCSTIcms::cst51:
      break;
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
    default:
      return;  // the row stays empty
  }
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

void TLmdCTeDACTEFR::CarregaComponentesPrestacao() {
  const TVPrest &prest = FCTe->vPrest;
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
      aviso =
          "DACTE IMPRESSO EM CONTINGÊNCIA - DPEC REGULARMENTE RECEBIDA PELA RECEITA FEDERAL "
          "DO BRASIL";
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
      .Texto("infAdFisco", LinhasDe(cte.imp.infAdFisco))
      .Texto("ObsCont", compl_.ObsCont.Empty() ? std::string() : ComoLinhas(Split(';', obsCont)))
      .Texto("Fluxo_xOrig", compl_.fluxo.xOrig)
      .Texto("Fluxo_xDest", compl_.fluxo.xDest)
      .Texto("Fluxo_xRota", compl_.fluxo.xRota);
}

void TLmdCTeDACTEFR::CarregaSeguro() {
  const auto &seguros = FCTe->infCTeNorm.seg;
  if (seguros.Empty()) {
    Linha(cdsSeguro)
        .Texto("RESPONSAVEL", "")
        .Texto("NOMESEGURADORA", "")
        .Texto("NUMEROAPOLICE", "")
        .Texto("NUMEROAVERBACAO", "");
    return;
  }
  for (const auto &seg : seguros) {
    Linha linha(cdsSeguro);
    const std::string responsavel = Responsavel(seg.respSeg);
    if (!responsavel.empty()) linha.Texto("RESPONSAVEL", responsavel);
    linha.Texto("NOMESEGURADORA", seg.xSeg)
        .Texto("NUMEROAPOLICE", seg.nApol)
        .Texto("NUMEROAVERBACAO", seg.nAver);
  }
}

void TLmdCTeDACTEFR::CarregaModalRodoviario() {
  const TCTe &cte = *FCTe;
  if (cte.ide.modal != TcteModal::mdRodoviario) return;
  if (cte.ide.modelo == 67) {
    const TRodoOS &os = cte.infCTeNorm.rodoOS;
    const TPropOS &prop = os.veic.prop;
    Linha linha(cdsRodoVeiculos);
    linha.Texto("placa", os.veic.placa).Texto("RENAVAM", os.veic.RENAVAM);
    if (!prop.TAF.empty() || !prop.NroRegEstadual.empty())
      linha.Texto("UF", prop.UF)
          .Texto("TAF", prop.TAF)
          .Texto("NroRegEstadual", prop.NroRegEstadual)
          .Texto("CPF/CNPJ", FormatarCNPJouCPF(prop.CNPJCPF));
    else
      linha.Texto("UF", os.veic.UF)
          .Texto("TAF", os.TAF)
          .Texto("NroRegEstadual", os.NroRegEstadual)
          .Texto("CPF/CNPJ", FormatarCNPJouCPF(cte.emit.CNPJ));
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
      .Texto("xOrig", cte.Compl.fluxo.xOrig)
      .Texto("xDest", cte.Compl.fluxo.xDest)
      .Texto("xRota", cte.Compl.fluxo.xRota);
}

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
  if (!aquav.nViag.empty()) linha.Inteiro("nViag", StrToInt(aquav.nViag));
}

void TLmdCTeDACTEFR::CarregaDocumentoAnterior() {
  const TCTe &cte = *FCTe;
  const bool layout3 = cte.infCTe.versao >= 3;
  for (const auto &emissor : cte.infCTeNorm.docAnt.emiDocAnt)
    for (const auto &id : emissor.idDocAnt) {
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
        const std::string &chave = layout3 ? eletronico.chCTe : eletronico.chave;
        Linha linha(cdsDocAnterior);
        emissorDaLinha(linha);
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
  Linha(cdsAnuladoComple).Texto("Chave", chave);
}

void TLmdCTeDACTEFR::CarregaProdutosPerigosos() {
  for (const auto &peri : FCTe->infCTeNorm.peri)
    Linha(cdsProdutosPerigosos)
        .Texto("nONU", peri.nONU)
        .Texto("xNomeAE", peri.xNomeAE)
        .Texto("xClaRisco", peri.xClaRisco)
        .Texto("grEmb", peri.grEmb)
        .Texto("qTotProd", peri.qTotProd)
        .Texto("qVolTipo", peri.qVolTipo)
        .Texto("pontoFulgor", peri.pontoFulgor);
}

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

void TLmdCTeDACTEFR::CarregaInfServico() {
  const TinfServico &servico = FCTe->infCTeNorm.infServico;
  Linha(cdsInfServico).Texto("xDescServ", servico.xDescServ).Numero("qCarga", servico.qCarga);
}

void TLmdCTeDACTEFR::CarregaInfTribFed() {
  const TinfTribFed &trib = FCTe->imp.infTribFed;
  Linha(cdsInfTribFed)
      .Numero("vPIS", trib.vPIS)
      .Numero("vCOFINS", trib.vCOFINS)
      .Numero("vIR", trib.vIR)
      .Numero("vINSS", trib.vINSS)
      .Numero("vCSLL", trib.vCSLL);
}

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
      .Texto("fluxo", ferrov.fluxo)
      .Numero("vFrete", ferrov.vFrete);
  if (ferrov.tpTraf == TcteTipoTrafego::ttMutuo)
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
