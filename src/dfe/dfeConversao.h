// Code tables of the national layouts shared by NF-e and CT-e: every classifying code is an
// enumeration read and written through one pair of generic routines over a table of rows.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace lumidoc {

// One row of a code table: the code text and its member. Rows are searched in order.
template <typename E>
struct CodeRow {
  std::string_view code;
  E member;
};

namespace detail {
inline bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = char(x - 32);
    if (y >= 'a' && y <= 'z') y = char(y - 32);
    if (x != y) return false;
  }
  return true;
}
}  // namespace detail

// Every row is compared and a later match wins; an unknown code gives the member of the
// first row with ok false.
template <typename E>
E StrToEnumerado(bool &ok, std::string_view s, std::span<const CodeRow<E>> rows) {
  const CodeRow<E> *found = nullptr;
  for (const auto &row : rows)
    if (detail::EqualsIgnoringAsciiCase(s, row.code)) found = &row;
  ok = found != nullptr;
  return found ? found->member : rows.front().member;
}

// A member with several rows gets the code of its last row; one without a row gets "".
template <typename E>
std::string EnumeradoToStr(E t, std::span<const CodeRow<E>> rows) {
  std::string_view result;
  for (const auto &row : rows)
    if (row.member == t) result = row.code;
  return std::string(result);
}

// The kind of value that TLeitor::rCampo returns.
enum class TdfeTipoCampo : uint8_t {
  tcStr,
  tcInt,
  tcDat,
  tcDatHor,
  tcEsp,
  tcDe2,
  tcDe3,
  tcDe4,
  tcDe10,
  tcHor,
  tcDe6,
  tcDatCFe,
  tcHorCFe,
  tcDatVcto,
  tcDatHorCFe,
  tcBoolStr,
  tcStrOrig,
  tcNumStr
};

// ---------------------------------------------------------------------------------------------
// Shared code tables. Each StrTo... reads a code (compared as a whole text, ignoring
// ASCII letter case, never trimmed): an unknown code gives the member of the table's FIRST ROW
// with ok false. Each ...ToStr gives the code of the member's last row, "" when it has none.
// None of them throws.
// ---------------------------------------------------------------------------------------------

enum class TdfeIndicadorPagamento : uint8_t { ipVista, ipPrazo, ipOutras, ipNenhum };
TdfeIndicadorPagamento StrToIndpag(bool &ok, std::string_view s);
std::string IndpagToStr(TdfeIndicadorPagamento t);

enum class TdfeTipoImpressao : uint8_t {
  tiSemGeracao,
  tiRetrato,
  tiPaisagem,
  tiSimplificado,
  tiNFCe,
  tiMsgEletronica,
  tiSimplificadoTipo2
};
TdfeTipoImpressao StrToTpImp(bool &ok, std::string_view s);
std::string TpImpToStr(TdfeTipoImpressao t);

enum class TdfeTipoEmissao : uint8_t {
  teNormal,
  teContingencia,
  teSCAN,
  teDPEC,
  teFSDA,
  teSVCAN,
  teSVCRS,
  teSVCSP,
  teOffLine
};
TdfeTipoEmissao StrToTpEmis(bool &ok, std::string_view s);
std::string TpEmisToStr(TdfeTipoEmissao t);

enum class TdfeTipoAmbiente : uint8_t { taProducao, taHomologacao };
TdfeTipoAmbiente StrToTpAmb(bool &ok, std::string_view s);
std::string TpAmbToStr(TdfeTipoAmbiente t);

enum class TdfeProcessoEmissao : uint8_t {
  peAplicativoContribuinte,
  peAvulsaFisco,
  peAvulsaContribuinte,
  peContribuinteAplicativoFisco
};
TdfeProcessoEmissao StrToprocEmi(bool &ok, std::string_view s);
std::string procEmiToStr(TdfeProcessoEmissao t);

enum class TdfeDestinoOperacao : uint8_t { doInterna, doInterestadual, doExterior };
TdfeDestinoOperacao StrToDestinoOperacao(bool &ok, std::string_view s);

enum class TdfeConsumidorFinal : uint8_t { cfNao, cfConsumidorFinal };
TdfeConsumidorFinal StrToConsumidorFinal(bool &ok, std::string_view s);

enum class TdfePresencaComprador : uint8_t {
  pcNao,
  pcPresencial,
  pcInternet,
  pcTeleatendimento,
  pcEntregaDomicilio,
  pcPresencialForaEstabelecimento,
  pcOutros
};
TdfePresencaComprador StrToPresencaComprador(bool &ok, std::string_view s);

enum class TdfeindIEDest : uint8_t { inContribuinte, inIsento, inNaoContribuinte };
TdfeindIEDest StrToindIEDest(bool &ok, std::string_view s);

// crtMEI ("4") comes with CT-e 4.00; it is last so that the older members keep their ordinals.
enum class TdfeCRT : uint8_t {
  crtSimplesNacional,
  crtSimplesExcessoReceita,
  crtRegimeNormal,
  crtMEI
};
TdfeCRT StrToCRT(bool &ok, std::string_view s);
std::string CRTToStr(TdfeCRT t);

enum class TdfeOrigemMercadoria : uint8_t {
  oeNacional,
  oeEstrangeiraImportacaoDireta,
  oeEstrangeiraAdquiridaBrasil,
  oeNacionalConteudoImportacaoSuperior40,
  oeNacionalProcessosBasicos,
  oeNacionalConteudoImportacaoInferiorIgual40,
  oeEstrangeiraImportacaoDiretaSemSimilar,
  oeEstrangeiraAdquiridaBrasilSemSimilar,
  oeNacionalConteudoImportacaoSuperior70
};
TdfeOrigemMercadoria StrToOrig(bool &ok, std::string_view s);
std::string OrigToStr(TdfeOrigemMercadoria t);

enum class TdfeCSTIcms : uint8_t {
  cst00,
  cst10,
  cst20,
  cst30,
  cst40,
  cst41,
  cst45,
  cst50,
  cst51,
  cst60,
  cst70,
  cst80,
  cst81,
  cst90,
  cstPart10,
  cstPart90,
  cstRep41,
  cstVazio,
  cstICMSOutraUF,
  cstICMSSN,
  cstRep60
};
TdfeCSTIcms StrToCSTICMS(bool &ok, std::string_view s);
std::string CSTICMSToStr(TdfeCSTIcms t);

enum class TdfeCSOSNIcms : uint8_t {
  csosnVazio,
  csosn101,
  csosn102,
  csosn103,
  csosn201,
  csosn202,
  csosn203,
  csosn300,
  csosn400,
  csosn500,
  csosn900
};
TdfeCSOSNIcms StrToCSOSNIcms(bool &ok, std::string_view s);
std::string CSOSNIcmsToStr(TdfeCSOSNIcms t);

enum class TdfeDeterminacaoBaseIcms : uint8_t {
  dbiMargemValorAgregado,
  dbiPauta,
  dbiPrecoTabelado,
  dbiValorOperacao
};
TdfeDeterminacaoBaseIcms StrTomodBC(bool &ok, std::string_view s);

enum class TdfeDeterminacaoBaseIcmsST : uint8_t {
  dbisPrecoTabelado,
  dbisListaNegativa,
  dbisListaPositiva,
  dbisListaNeutra,
  dbisMargemValorAgregado,
  dbisPauta
};
TdfeDeterminacaoBaseIcmsST StrTomodBCST(bool &ok, std::string_view s);

enum class TdfeMotivoDesoneracaoICMS : uint8_t {
  mdiTaxi,
  mdiDeficienteFisico,
  mdiProdutorAgropecuario,
  mdiFrotistaLocadora,
  mdiDiplomaticoConsular,
  mdiAmazoniaLivreComercio,
  mdiSuframa,
  mdiVendaOrgaosPublicos,
  mdiOutros,
  mdiDeficienteCondutor,
  mdiDeficienteNaoCondutor,
  mdiOrgaoFomento,
  mdiOlimpiadaRio2016,
  mdiSolicitadoFisco
};
TdfeMotivoDesoneracaoICMS StrTomotDesICMS(bool &ok, std::string_view s);

enum class TdfeCstIpi : uint8_t {
  ipi00,
  ipi49,
  ipi50,
  ipi99,
  ipi01,
  ipi02,
  ipi03,
  ipi04,
  ipi05,
  ipi51,
  ipi52,
  ipi53,
  ipi54,
  ipi55
};
TdfeCstIpi StrToCSTIPI(bool &ok, std::string_view s);

enum class TdfeCstPis : uint8_t {
  pis01,
  pis02,
  pis03,
  pis04,
  pis05,
  pis06,
  pis07,
  pis08,
  pis09,
  pis49,
  pis50,
  pis51,
  pis52,
  pis53,
  pis54,
  pis55,
  pis56,
  pis60,
  pis61,
  pis62,
  pis63,
  pis64,
  pis65,
  pis66,
  pis67,
  pis70,
  pis71,
  pis72,
  pis73,
  pis74,
  pis75,
  pis98,
  pis99
};
TdfeCstPis StrToCSTPIS(bool &ok, std::string_view s);

enum class TdfeCstCofins : uint8_t {
  cof01,
  cof02,
  cof03,
  cof04,
  cof05,
  cof06,
  cof07,
  cof08,
  cof09,
  cof49,
  cof50,
  cof51,
  cof52,
  cof53,
  cof54,
  cof55,
  cof56,
  cof60,
  cof61,
  cof62,
  cof63,
  cof64,
  cof65,
  cof66,
  cof67,
  cof70,
  cof71,
  cof72,
  cof73,
  cof74,
  cof75,
  cof98,
  cof99
};
TdfeCstCofins StrToCSTCOFINS(bool &ok, std::string_view s);

enum class TdfeIndicadorProcesso : uint8_t {
  ipSEFAZ,
  ipJusticaFederal,
  ipJusticaEstadual,
  ipSecexRFB,
  ipOutros
};
TdfeIndicadorProcesso StrToindProc(bool &ok, std::string_view s);

enum class TdfeIndicadorTotal : uint8_t { itSomaTotalNFe, itNaoSomaTotalNFe };
TdfeIndicadorTotal StrToindTot(bool &ok, std::string_view s);

enum class TdfeECFModRef : uint8_t { ECFModRefVazio, ECFModRef2B, ECFModRef2C, ECFModRef2D };
TdfeECFModRef StrToECFModRef(bool &ok, std::string_view s);
std::string ECFModRefToStr(TdfeECFModRef t);

enum class TdfeISSQNcSitTrib : uint8_t {
  ISSQNcSitTribVazio,
  ISSQNcSitTribNORMAL,
  ISSQNcSitTribRETIDA,
  ISSQNcSitTribSUBSTITUTA,
  ISSQNcSitTribISENTA
};
TdfeISSQNcSitTrib StrToISSQNcSitTrib(bool &ok, std::string_view s);

enum class TdfeRegTribISSQN : uint8_t {
  RTISSMicroempresaMunicipal,
  RTISSEstimativa,
  RTISSSociedadeProfissionais,
  RTISSCooperativa,
  RTISSMEI,
  RTISSMEEPP,
  RTISSNenhum
};
TdfeRegTribISSQN StrToRegTribISSQN(bool &ok, std::string_view s);

enum class TdfeindISS : uint8_t {
  iiExigivel,
  iiNaoIncidencia,
  iiIsencao,
  iiExportacao,
  iiImunidade,
  iiExigSuspDecisaoJudicial,
  iiExigSuspProcessoAdm
};
TdfeindISS StrToindISS(bool &ok, std::string_view s);

enum class TdfeindIncentivo : uint8_t { iiSim, iiNao };
TdfeindIncentivo StrToindIncentivo(bool &ok, std::string_view s);

enum class TdfeTipoViaTransp : uint8_t {
  tvMaritima,
  tvFluvial,
  tvLacustre,
  tvAerea,
  tvPostal,
  tvFerroviaria,
  tvRodoviaria,
  tvConduto,
  tvMeiosProprios,
  tvEntradaSaidaFicta,
  tvCourier,
  tvHandcarry
};
TdfeTipoViaTransp StrToTipoViaTransp(bool &ok, std::string_view s);

enum class TdfeTipoIntermedio : uint8_t { tiContaPropria, tiContaOrdem, tiEncomenda };
TdfeTipoIntermedio StrToTipoIntermedio(bool &ok, std::string_view s);

enum class TdfeFormaPagamento : uint8_t {
  fpDinheiro,
  fpCheque,
  fpCartaoCredito,
  fpCartaoDebito,
  fpCreditoLoja,
  fpValeAlimentacao,
  fpValeRefeicao,
  fpValePresente,
  fpValeCombustivel,
  fpDuplicataMercantil,
  fpBoletoBancario,
  fpSemPagamento,
  fpOutro
};
TdfeFormaPagamento StrToFormaPagamento(bool &ok, std::string_view s);

enum class TdfeBandeiraCartao : uint8_t {
  bcVisa,
  bcMasterCard,
  bcAmericanExpress,
  bcSorocred,
  bcDinersClub,
  bcElo,
  bcHipercard,
  bcAura,
  bcCabal,
  bcOutros
};
TdfeBandeiraCartao StrToBandeiraCartao(bool &ok, std::string_view s);

enum class TtpIntegra : uint8_t { tiNaoInformado, tiPagIntegrado, tiPagNaoIntegrado };
TtpIntegra StrTotpIntegra(bool &ok, std::string_view s);

enum class TcteTipoRodado : uint8_t {
  trNaoAplicavel,
  trTruck,
  trToco,
  trCavaloMecanico,
  trVAN,
  trUtilitario,
  trOutros
};
TcteTipoRodado StrToTpRodado(bool &ok, std::string_view s);

enum class TcteTipoCarroceria : uint8_t {
  tcNaoAplicavel,
  tcAberta,
  tcFechada,
  tcGraneleira,
  tcPortaContainer,
  tcSider
};
TcteTipoCarroceria StrToTpCarroceria(bool &ok, std::string_view s);

enum class TcteModeloNF : uint8_t { moNF011AAvulsa, moNFProdutor };
TcteModeloNF StrToModeloNF(bool &ok, std::string_view s);

enum class TdfeUnidTransp : uint8_t {
  utRodoTracao,
  utRodoReboque,
  utNavio,
  utBalsa,
  utAeronave,
  utVagao,
  utOutros
};
TdfeUnidTransp StrToUnidTransp(bool &ok, std::string_view s);

enum class TdfeUnidCarga : uint8_t { ucContainer, ucULD, ucPallet, ucOutros };
TdfeUnidCarga StrToUnidCarga(bool &ok, std::string_view s);

enum class TcteProp : uint8_t { tpTACAgregado, tpTACIndependente, tpOutros };
TcteProp StrToTpProp(bool &ok, std::string_view s);

enum class TcteModal : uint8_t {
  mdRodoviario,
  mdAereo,
  mdAquaviario,
  mdFerroviario,
  mdDutoviario,
  mdMultimodal
};
TcteModal StrToTpModal(bool &ok, std::string_view s);
std::string TpModalToStr(TcteModal t);

enum class TTipoNavegacao : uint8_t { tnInterior, tnCabotagem };
TTipoNavegacao StrToTpNavegacao(bool &ok, std::string_view s);

enum class TIndicador : uint8_t { tiSim, tiNao };
TIndicador StrToTIndicador(bool &ok, std::string_view s);

// Unit of a CT-e cargo quantity; the layout writes the two-digit ordinal ("00" to "05").
enum class TUnidMed : uint8_t { uM3, uKG, uTON, uUNIDADE, uLITROS, uMMBTU };
TUnidMed StrToUnidMed(bool &ok, std::string_view s);
std::string UnidMedToStr(TUnidMed t);

// Description conversions. CSTICMSToStrTagPosText: the DACTE texts, "" for members without one.
std::string CSTICMSToStrTagPosText(TdfeCSTIcms t);
std::string FormaPagamentoToDescricao(TdfeFormaPagamento t);
// "" for a value outside the enumeration.
std::string BandeiraCartaoToDescStr(TdfeBandeiraCartao t);
// Two-letter state abbreviation from the IBGE state code; "" for an unknown code.
std::string CUFtoUF(int cuf);

// Other enumerations of this unit (report settings); no code conversions.
enum class TDetFormato : uint8_t { tdetInteger, tdetMascara };
enum class TdfePercentualTributos : uint8_t { ptValorProdutos, ptValorNF, ptPersonalizado };
enum class TImprimirUnidQtdeValor : uint8_t { iuComercial, iuTributavel, iuComercialETributavel };
enum class TdfeTamanhoPapel : uint8_t { tpA4, tpA4_2vias, tpA5 };

// Position of the receipt stub of a DANFE or DACTE; the template gets its ordinal as text.
enum class TPosRecibo : uint8_t { prCabecalho, prRodape, prEsquerda };

}  // namespace lumidoc
