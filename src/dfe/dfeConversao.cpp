#include "dfeConversao.h"

#include <array>

namespace lumidoc {

namespace {

// The row with the empty text makes a payment indicator that was left blank a known value,
// ipNenhum, and lets IndpagToStr write it back as blank. It is distinct from "2", which is an
// indicator that was given.
constexpr CodeRow<TdfeIndicadorPagamento> kdfeIndicadorPagamentoRows[] = {
    {"0", TdfeIndicadorPagamento::ipVista},
    {"1", TdfeIndicadorPagamento::ipPrazo},
    {"2", TdfeIndicadorPagamento::ipOutras},
    {"", TdfeIndicadorPagamento::ipNenhum},
};

constexpr CodeRow<TdfeTipoImpressao> kdfeTipoImpressaoRows[] = {
    {"0", TdfeTipoImpressao::tiSemGeracao},
    {"1", TdfeTipoImpressao::tiRetrato},
    {"2", TdfeTipoImpressao::tiPaisagem},
    {"3", TdfeTipoImpressao::tiSimplificado},
    {"4", TdfeTipoImpressao::tiNFCe},
    {"5", TdfeTipoImpressao::tiMsgEletronica},
    {"6", TdfeTipoImpressao::tiSimplificadoTipo2},
};

// The codes run from "1" to "9" without a gap; neither "0" nor an empty text has a row, so an
// emission type must be present to be recognised. TpEmisToStr writes from the same rows.
constexpr CodeRow<TdfeTipoEmissao> kdfeTipoEmissaoRows[] = {
    {"1", TdfeTipoEmissao::teNormal},  {"2", TdfeTipoEmissao::teContingencia},
    {"3", TdfeTipoEmissao::teSCAN},    {"4", TdfeTipoEmissao::teDPEC},
    {"5", TdfeTipoEmissao::teFSDA},    {"6", TdfeTipoEmissao::teSVCAN},
    {"7", TdfeTipoEmissao::teSVCRS},   {"8", TdfeTipoEmissao::teSVCSP},
    {"9", TdfeTipoEmissao::teOffLine},
};

// TpAmbToStr writes from these rows too, so a swap of the two would still read back what it wrote
// and no round trip would show it, yet test documents would be marked as production ones and the
// reverse.
constexpr CodeRow<TdfeTipoAmbiente> kdfeTipoAmbienteRows[] = {
    {"1", TdfeTipoAmbiente::taProducao},
    {"2", TdfeTipoAmbiente::taHomologacao},
};

constexpr CodeRow<TdfeProcessoEmissao> kdfeProcessoEmissaoRows[] = {
    {"0", TdfeProcessoEmissao::peAplicativoContribuinte},
    {"1", TdfeProcessoEmissao::peAvulsaFisco},
    {"2", TdfeProcessoEmissao::peAvulsaContribuinte},
    {"3", TdfeProcessoEmissao::peContribuinteAplicativoFisco},
};

constexpr CodeRow<TdfeDestinoOperacao> kdfeDestinoOperacaoRows[] = {
    {"1", TdfeDestinoOperacao::doInterna},
    {"2", TdfeDestinoOperacao::doInterestadual},
    {"3", TdfeDestinoOperacao::doExterior},
};

constexpr CodeRow<TdfeConsumidorFinal> kdfeConsumidorFinalRows[] = {
    {"0", TdfeConsumidorFinal::cfNao},
    {"1", TdfeConsumidorFinal::cfConsumidorFinal},
};

// The codes jump from "5" to "9", so a member cannot be computed from its digit; the table is what
// ties them. "1" and "5" are both sales in person, "5" being the one outside the establishment.
constexpr CodeRow<TdfePresencaComprador> kdfePresencaCompradorRows[] = {
    {"0", TdfePresencaComprador::pcNao},
    {"1", TdfePresencaComprador::pcPresencial},
    {"2", TdfePresencaComprador::pcInternet},
    {"3", TdfePresencaComprador::pcTeleatendimento},
    {"4", TdfePresencaComprador::pcEntregaDomicilio},
    {"5", TdfePresencaComprador::pcPresencialForaEstabelecimento},
    {"9", TdfePresencaComprador::pcOutros},
};

// "9", not "3", is the non-contributor: the codes follow the document layout and not the order of
// the members.
constexpr CodeRow<TdfeindIEDest> kdfeindIEDestRows[] = {
    {"1", TdfeindIEDest::inContribuinte},
    {"2", TdfeindIEDest::inIsento},
    {"9", TdfeindIEDest::inNaoContribuinte},
};

// Two texts lead to crtRegimeNormal: "3", its own code, and the empty text, so a document that
// leaves the regime blank is read as the normal regime. The other members have one row each.
constexpr CodeRow<TdfeCRT> kdfeCRTRows[] = {
    {"", TdfeCRT::crtRegimeNormal},
    {"1", TdfeCRT::crtSimplesNacional},
    {"2", TdfeCRT::crtSimplesExcessoReceita},
    {"3", TdfeCRT::crtRegimeNormal},
    {"4", TdfeCRT::crtMEI},
};

// The codes are not in order of import content. "5" is content up to and including 40%, "3" is
// above 40% and "8" is above 70%; so 40% belongs to "5", 55% to "3" and 75% to "8", although the
// member of "3" does not name its upper bound.
constexpr CodeRow<TdfeOrigemMercadoria> kdfeOrigemMercadoriaRows[] = {
    {"0", TdfeOrigemMercadoria::oeNacional},
    {"1", TdfeOrigemMercadoria::oeEstrangeiraImportacaoDireta},
    {"2", TdfeOrigemMercadoria::oeEstrangeiraAdquiridaBrasil},
    {"3", TdfeOrigemMercadoria::oeNacionalConteudoImportacaoSuperior40},
    {"4", TdfeOrigemMercadoria::oeNacionalProcessosBasicos},
    {"5", TdfeOrigemMercadoria::oeNacionalConteudoImportacaoInferiorIgual40},
    {"6", TdfeOrigemMercadoria::oeEstrangeiraImportacaoDiretaSemSimilar},
    {"7", TdfeOrigemMercadoria::oeEstrangeiraAdquiridaBrasilSemSimilar},
    {"8", TdfeOrigemMercadoria::oeNacionalConteudoImportacaoSuperior70},
};

// Reading rows for the ICMS CST. The partition and repass members share their two digits with
// ordinary codes, so they are told apart by a suffix: "10" gives cst10, but "10part" gives
// cstPart10, and "41rep" gives cstRep41. "91" and "SN" likewise stand for cases that have no
// two-digit code of their own. Whoever reads a document must build these extended texts before
// calling StrToCSTICMS. Neither the empty text nor "45" has a row.
constexpr CodeRow<TdfeCSTIcms> kdfeCSTIcmsRows[] = {
    {"00", TdfeCSTIcms::cst00},         {"10", TdfeCSTIcms::cst10},
    {"20", TdfeCSTIcms::cst20},         {"30", TdfeCSTIcms::cst30},
    {"40", TdfeCSTIcms::cst40},         {"41", TdfeCSTIcms::cst41},
    {"50", TdfeCSTIcms::cst50},         {"51", TdfeCSTIcms::cst51},
    {"60", TdfeCSTIcms::cst60},         {"70", TdfeCSTIcms::cst70},
    {"80", TdfeCSTIcms::cst80},         {"81", TdfeCSTIcms::cst81},
    {"90", TdfeCSTIcms::cst90},         {"91", TdfeCSTIcms::cstICMSOutraUF},
    {"SN", TdfeCSTIcms::cstICMSSN},     {"10part", TdfeCSTIcms::cstPart10},
    {"90part", TdfeCSTIcms::cstPart90}, {"41rep", TdfeCSTIcms::cstRep41},
    {"60rep", TdfeCSTIcms::cstRep60},
};

// Reading rows for the CSOSN: a blank gives csosnVazio. Writing uses kCSOSNIcmsToStrRows, so a
// code added here must be added there as well.
constexpr CodeRow<TdfeCSOSNIcms> kdfeCSOSNIcmsRows[] = {
    {"", TdfeCSOSNIcms::csosnVazio},  {"101", TdfeCSOSNIcms::csosn101},
    {"102", TdfeCSOSNIcms::csosn102}, {"103", TdfeCSOSNIcms::csosn103},
    {"201", TdfeCSOSNIcms::csosn201}, {"202", TdfeCSOSNIcms::csosn202},
    {"203", TdfeCSOSNIcms::csosn203}, {"300", TdfeCSOSNIcms::csosn300},
    {"400", TdfeCSOSNIcms::csosn400}, {"500", TdfeCSOSNIcms::csosn500},
    {"900", TdfeCSOSNIcms::csosn900},
};

// Codes for the base of the ICMS itself. The same digits mean other things in the ST table below:
// the added value margin is "0" here and "4" there, and the pauta is "1" here and "5" there. A
// text read with the wrong one of the two functions can still be found and give a wrong member.
constexpr CodeRow<TdfeDeterminacaoBaseIcms> kdfeDeterminacaoBaseIcmsRows[] = {
    {"0", TdfeDeterminacaoBaseIcms::dbiMargemValorAgregado},
    {"1", TdfeDeterminacaoBaseIcms::dbiPauta},
    {"2", TdfeDeterminacaoBaseIcms::dbiPrecoTabelado},
    {"3", TdfeDeterminacaoBaseIcms::dbiValorOperacao},
};

// Codes for the base of the ICMS ST, with "0" to "3" taken by the listed price and the three
// lists. They are not an extension of the table above, so the two must not be merged.
constexpr CodeRow<TdfeDeterminacaoBaseIcmsST> kdfeDeterminacaoBaseIcmsSTRows[] = {
    {"0", TdfeDeterminacaoBaseIcmsST::dbisPrecoTabelado},
    {"1", TdfeDeterminacaoBaseIcmsST::dbisListaNegativa},
    {"2", TdfeDeterminacaoBaseIcmsST::dbisListaPositiva},
    {"3", TdfeDeterminacaoBaseIcmsST::dbisListaNeutra},
    {"4", TdfeDeterminacaoBaseIcmsST::dbisMargemValorAgregado},
    {"5", TdfeDeterminacaoBaseIcmsST::dbisPauta},
};

// The numbering has gaps: after "12" come "16" and "90". The codes are written without a leading
// zero, so the taxi is "1" and not "01", unlike the payment form codes below.
constexpr CodeRow<TdfeMotivoDesoneracaoICMS> kdfeMotivoDesoneracaoICMSRows[] = {
    {"1", TdfeMotivoDesoneracaoICMS::mdiTaxi},
    {"2", TdfeMotivoDesoneracaoICMS::mdiDeficienteFisico},
    {"3", TdfeMotivoDesoneracaoICMS::mdiProdutorAgropecuario},
    {"4", TdfeMotivoDesoneracaoICMS::mdiFrotistaLocadora},
    {"5", TdfeMotivoDesoneracaoICMS::mdiDiplomaticoConsular},
    {"6", TdfeMotivoDesoneracaoICMS::mdiAmazoniaLivreComercio},
    {"7", TdfeMotivoDesoneracaoICMS::mdiSuframa},
    {"8", TdfeMotivoDesoneracaoICMS::mdiVendaOrgaosPublicos},
    {"9", TdfeMotivoDesoneracaoICMS::mdiOutros},
    {"10", TdfeMotivoDesoneracaoICMS::mdiDeficienteCondutor},
    {"11", TdfeMotivoDesoneracaoICMS::mdiDeficienteNaoCondutor},
    {"12", TdfeMotivoDesoneracaoICMS::mdiOrgaoFomento},
    {"16", TdfeMotivoDesoneracaoICMS::mdiOlimpiadaRio2016},
    {"90", TdfeMotivoDesoneracaoICMS::mdiSolicitadoFisco},
};

// The rows are not in numeric order: "00", "49", "50" and "99" come before "01". Each code and
// each member occurs once, so the order does not make one row hide another; a search that relied
// on sorted codes would fail here.
constexpr CodeRow<TdfeCstIpi> kdfeCstIpiRows[] = {
    {"00", TdfeCstIpi::ipi00}, {"49", TdfeCstIpi::ipi49}, {"50", TdfeCstIpi::ipi50},
    {"99", TdfeCstIpi::ipi99}, {"01", TdfeCstIpi::ipi01}, {"02", TdfeCstIpi::ipi02},
    {"03", TdfeCstIpi::ipi03}, {"04", TdfeCstIpi::ipi04}, {"05", TdfeCstIpi::ipi05},
    {"51", TdfeCstIpi::ipi51}, {"52", TdfeCstIpi::ipi52}, {"53", TdfeCstIpi::ipi53},
    {"54", TdfeCstIpi::ipi54}, {"55", TdfeCstIpi::ipi55},
};

// The codes come in blocks with gaps between them (01 to 09, 49 to 56, 60 to 67, 70 to 75, 98 and
// 99), and the leading zero is part of the text. A blank has no row.
constexpr CodeRow<TdfeCstPis> kdfeCstPisRows[] = {
    {"01", TdfeCstPis::pis01}, {"02", TdfeCstPis::pis02}, {"03", TdfeCstPis::pis03},
    {"04", TdfeCstPis::pis04}, {"05", TdfeCstPis::pis05}, {"06", TdfeCstPis::pis06},
    {"07", TdfeCstPis::pis07}, {"08", TdfeCstPis::pis08}, {"09", TdfeCstPis::pis09},
    {"49", TdfeCstPis::pis49}, {"50", TdfeCstPis::pis50}, {"51", TdfeCstPis::pis51},
    {"52", TdfeCstPis::pis52}, {"53", TdfeCstPis::pis53}, {"54", TdfeCstPis::pis54},
    {"55", TdfeCstPis::pis55}, {"56", TdfeCstPis::pis56}, {"60", TdfeCstPis::pis60},
    {"61", TdfeCstPis::pis61}, {"62", TdfeCstPis::pis62}, {"63", TdfeCstPis::pis63},
    {"64", TdfeCstPis::pis64}, {"65", TdfeCstPis::pis65}, {"66", TdfeCstPis::pis66},
    {"67", TdfeCstPis::pis67}, {"70", TdfeCstPis::pis70}, {"71", TdfeCstPis::pis71},
    {"72", TdfeCstPis::pis72}, {"73", TdfeCstPis::pis73}, {"74", TdfeCstPis::pis74},
    {"75", TdfeCstPis::pis75}, {"98", TdfeCstPis::pis98}, {"99", TdfeCstPis::pis99},
};

// The same 33 codes as for PIS, kept in a table of their own because the members belong to another
// enum. A code added to one tax usually has to be added to the other, and nothing in the code ties
// the two tables together.
constexpr CodeRow<TdfeCstCofins> kdfeCstCofinsRows[] = {
    {"01", TdfeCstCofins::cof01}, {"02", TdfeCstCofins::cof02}, {"03", TdfeCstCofins::cof03},
    {"04", TdfeCstCofins::cof04}, {"05", TdfeCstCofins::cof05}, {"06", TdfeCstCofins::cof06},
    {"07", TdfeCstCofins::cof07}, {"08", TdfeCstCofins::cof08}, {"09", TdfeCstCofins::cof09},
    {"49", TdfeCstCofins::cof49}, {"50", TdfeCstCofins::cof50}, {"51", TdfeCstCofins::cof51},
    {"52", TdfeCstCofins::cof52}, {"53", TdfeCstCofins::cof53}, {"54", TdfeCstCofins::cof54},
    {"55", TdfeCstCofins::cof55}, {"56", TdfeCstCofins::cof56}, {"60", TdfeCstCofins::cof60},
    {"61", TdfeCstCofins::cof61}, {"62", TdfeCstCofins::cof62}, {"63", TdfeCstCofins::cof63},
    {"64", TdfeCstCofins::cof64}, {"65", TdfeCstCofins::cof65}, {"66", TdfeCstCofins::cof66},
    {"67", TdfeCstCofins::cof67}, {"70", TdfeCstCofins::cof70}, {"71", TdfeCstCofins::cof71},
    {"72", TdfeCstCofins::cof72}, {"73", TdfeCstCofins::cof73}, {"74", TdfeCstCofins::cof74},
    {"75", TdfeCstCofins::cof75}, {"98", TdfeCstCofins::cof98}, {"99", TdfeCstCofins::cof99},
};

// TdfeIndicadorPagamento uses the same ip prefix with other codes: its ipOutras is "2", while
// ipOutros here is "9". The enum name in front of each member keeps them apart.
constexpr CodeRow<TdfeIndicadorProcesso> kdfeIndicadorProcessoRows[] = {
    {"0", TdfeIndicadorProcesso::ipSEFAZ},           {"1", TdfeIndicadorProcesso::ipJusticaFederal},
    {"2", TdfeIndicadorProcesso::ipJusticaEstadual}, {"3", TdfeIndicadorProcesso::ipSecexRFB},
    {"9", TdfeIndicadorProcesso::ipOutros},
};

constexpr CodeRow<TdfeIndicadorTotal> kdfeIndicadorTotalRows[] = {
    {"0", TdfeIndicadorTotal::itNaoSomaTotalNFe},
    {"1", TdfeIndicadorTotal::itSomaTotalNFe},
};

// The empty text is a row of its own, and ECFModRefToStr uses the same rows, so a reference
// without a model goes out blank as it came in.
constexpr CodeRow<TdfeECFModRef> kdfeECFModRefRows[] = {
    {"", TdfeECFModRef::ECFModRefVazio},
    {"2B", TdfeECFModRef::ECFModRef2B},
    {"2C", TdfeECFModRef::ECFModRef2C},
    {"2D", TdfeECFModRef::ECFModRef2D},
};

// The codes are letters, and a blank gives ISSQNcSitTribVazio, so a missing situation is not taken
// for "N", the normal one.
constexpr CodeRow<TdfeISSQNcSitTrib> kdfeISSQNcSitTribRows[] = {
    {"", TdfeISSQNcSitTrib::ISSQNcSitTribVazio},
    {"N", TdfeISSQNcSitTrib::ISSQNcSitTribNORMAL},
    {"R", TdfeISSQNcSitTrib::ISSQNcSitTribRETIDA},
    {"S", TdfeISSQNcSitTrib::ISSQNcSitTribSUBSTITUTA},
    {"I", TdfeISSQNcSitTrib::ISSQNcSitTribISENTA},
};

// "0" stands for no special regime. Unlike the enums that have a row for a blank, this one has
// none, so a missing regime and "0" are not the same input.
constexpr CodeRow<TdfeRegTribISSQN> kdfeRegTribISSQNRows[] = {
    {"0", TdfeRegTribISSQN::RTISSNenhum},      {"1", TdfeRegTribISSQN::RTISSMicroempresaMunicipal},
    {"2", TdfeRegTribISSQN::RTISSEstimativa},  {"3", TdfeRegTribISSQN::RTISSSociedadeProfissionais},
    {"4", TdfeRegTribISSQN::RTISSCooperativa}, {"5", TdfeRegTribISSQN::RTISSMEI},
    {"6", TdfeRegTribISSQN::RTISSMEEPP},
};

constexpr CodeRow<TdfeindISS> kdfeindISSRows[] = {
    {"1", TdfeindISS::iiExigivel},
    {"2", TdfeindISS::iiNaoIncidencia},
    {"3", TdfeindISS::iiIsencao},
    {"4", TdfeindISS::iiExportacao},
    {"5", TdfeindISS::iiImunidade},
    {"6", TdfeindISS::iiExigSuspDecisaoJudicial},
    {"7", TdfeindISS::iiExigSuspProcessoAdm},
};

// Here "no" is "2". The general yes/no enum, TIndicador, uses "0" for it, so the two tables cannot
// stand in for each other: "0" has no row here.
constexpr CodeRow<TdfeindIncentivo> kdfeindIncentivoRows[] = {
    {"1", TdfeindIncentivo::iiSim},
    {"2", TdfeindIncentivo::iiNao},
};

// These codes have no leading zero, so their length changes from "9" to "10". A caller must not
// pad them: "01" has no row, while it is the proper form for TcteModal.
constexpr CodeRow<TdfeTipoViaTransp> kdfeTipoViaTranspRows[] = {
    {"1", TdfeTipoViaTransp::tvMaritima},      {"2", TdfeTipoViaTransp::tvFluvial},
    {"3", TdfeTipoViaTransp::tvLacustre},      {"4", TdfeTipoViaTransp::tvAerea},
    {"5", TdfeTipoViaTransp::tvPostal},        {"6", TdfeTipoViaTransp::tvFerroviaria},
    {"7", TdfeTipoViaTransp::tvRodoviaria},    {"8", TdfeTipoViaTransp::tvConduto},
    {"9", TdfeTipoViaTransp::tvMeiosProprios}, {"10", TdfeTipoViaTransp::tvEntradaSaidaFicta},
    {"11", TdfeTipoViaTransp::tvCourier},      {"12", TdfeTipoViaTransp::tvHandcarry},
};

constexpr CodeRow<TdfeTipoIntermedio> kdfeTipoIntermedioRows[] = {
    {"1", TdfeTipoIntermedio::tiContaPropria},
    {"2", TdfeTipoIntermedio::tiContaOrdem},
    {"3", TdfeTipoIntermedio::tiEncomenda},
};

// Two-digit codes with gaps: "05" is followed by "10", and "15" by "90". "90", no payment, is a
// stated form and differs from a blank, which has no row. A member added here also needs its text
// in kFormaPagamentoDescricaoRows.
constexpr CodeRow<TdfeFormaPagamento> kdfeFormaPagamentoRows[] = {
    {"01", TdfeFormaPagamento::fpDinheiro},        {"02", TdfeFormaPagamento::fpCheque},
    {"03", TdfeFormaPagamento::fpCartaoCredito},   {"04", TdfeFormaPagamento::fpCartaoDebito},
    {"05", TdfeFormaPagamento::fpCreditoLoja},     {"10", TdfeFormaPagamento::fpValeAlimentacao},
    {"11", TdfeFormaPagamento::fpValeRefeicao},    {"12", TdfeFormaPagamento::fpValePresente},
    {"13", TdfeFormaPagamento::fpValeCombustivel}, {"14", TdfeFormaPagamento::fpDuplicataMercantil},
    {"15", TdfeFormaPagamento::fpBoletoBancario},  {"90", TdfeFormaPagamento::fpSemPagamento},
    {"99", TdfeFormaPagamento::fpOutro},
};

// "99" is any brand without a code of its own. The names shown to people come from the switch in
// BandeiraCartaoToDescStr, so a new brand has to be added in both places.
constexpr CodeRow<TdfeBandeiraCartao> kdfeBandeiraCartaoRows[] = {
    {"01", TdfeBandeiraCartao::bcVisa},
    {"02", TdfeBandeiraCartao::bcMasterCard},
    {"03", TdfeBandeiraCartao::bcAmericanExpress},
    {"04", TdfeBandeiraCartao::bcSorocred},
    {"05", TdfeBandeiraCartao::bcDinersClub},
    {"06", TdfeBandeiraCartao::bcElo},
    {"07", TdfeBandeiraCartao::bcHipercard},
    {"08", TdfeBandeiraCartao::bcAura},
    {"09", TdfeBandeiraCartao::bcCabal},
    {"99", TdfeBandeiraCartao::bcOutros},
};

// A blank reads as tiNaoInformado, which keeps "the document does not say" apart from "2", a
// payment stated to be not integrated.
constexpr CodeRow<TtpIntegra> ktpIntegraRows[] = {
    {"", TtpIntegra::tiNaoInformado},
    {"1", TtpIntegra::tiPagIntegrado},
    {"2", TtpIntegra::tiPagNaoIntegrado},
};

// "00" is a stated "not applicable" and needs both digits; a blank has no row and is not taken for
// it. The body types in the next table follow the same pattern.
constexpr CodeRow<TcteTipoRodado> kcteTipoRodadoRows[] = {
    {"00", TcteTipoRodado::trNaoAplicavel}, {"01", TcteTipoRodado::trTruck},
    {"02", TcteTipoRodado::trToco},         {"03", TcteTipoRodado::trCavaloMecanico},
    {"04", TcteTipoRodado::trVAN},          {"05", TcteTipoRodado::trUtilitario},
    {"06", TcteTipoRodado::trOutros},
};

constexpr CodeRow<TcteTipoCarroceria> kcteTipoCarroceriaRows[] = {
    {"00", TcteTipoCarroceria::tcNaoAplicavel},   {"01", TcteTipoCarroceria::tcAberta},
    {"02", TcteTipoCarroceria::tcFechada},        {"03", TcteTipoCarroceria::tcGraneleira},
    {"04", TcteTipoCarroceria::tcPortaContainer}, {"05", TcteTipoCarroceria::tcSider},
};

// Just two models are known here, and their codes are not consecutive; "02" and "03" have no row.
constexpr CodeRow<TcteModeloNF> kcteModeloNFRows[] = {
    {"01", TcteModeloNF::moNF011AAvulsa},
    {"04", TcteModeloNF::moNFProdutor},
};

constexpr CodeRow<TdfeUnidTransp> kdfeUnidTranspRows[] = {
    {"1", TdfeUnidTransp::utRodoTracao}, {"2", TdfeUnidTransp::utRodoReboque},
    {"3", TdfeUnidTransp::utNavio},      {"4", TdfeUnidTransp::utBalsa},
    {"5", TdfeUnidTransp::utAeronave},   {"6", TdfeUnidTransp::utVagao},
    {"7", TdfeUnidTransp::utOutros},
};

constexpr CodeRow<TdfeUnidCarga> kdfeUnidCargaRows[] = {
    {"1", TdfeUnidCarga::ucContainer},
    {"2", TdfeUnidCarga::ucULD},
    {"3", TdfeUnidCarga::ucPallet},
    {"4", TdfeUnidCarga::ucOutros},
};

// Counts from "0", so the third kind is "2". Code that treats "0" as missing would lose
// tpTACAgregado.
constexpr CodeRow<TcteProp> kctePropRows[] = {
    {"0", TcteProp::tpTACAgregado},
    {"1", TcteProp::tpTACIndependente},
    {"2", TcteProp::tpOutros},
};

// Two digits with the leading zero, for reading and for TpModalToStr alike: the road mode is "01"
// on both sides.
constexpr CodeRow<TcteModal> kcteModalRows[] = {
    {"01", TcteModal::mdRodoviario}, {"02", TcteModal::mdAereo},
    {"03", TcteModal::mdAquaviario}, {"04", TcteModal::mdFerroviario},
    {"05", TcteModal::mdDutoviario}, {"06", TcteModal::mdMultimodal},
};

constexpr CodeRow<TTipoNavegacao> kTipoNavegacaoRows[] = {
    {"0", TTipoNavegacao::tnInterior},
    {"1", TTipoNavegacao::tnCabotagem},
};

// Yes is "1" and no is "0"; a blank is neither of them and has no row.
constexpr CodeRow<TIndicador> kIndicadorRows[] = {
    {"1", TIndicador::tiSim},
    {"0", TIndicador::tiNao},
};

// Counts from "00", so the cubic metre is "00" and the kilogram "01". UnidMedToStr writes from the
// same rows, zeros included.
constexpr CodeRow<TUnidMed> kUnidMedRows[] = {
    {"00", TUnidMed::uM3},      {"01", TUnidMed::uKG},     {"02", TUnidMed::uTON},
    {"03", TUnidMed::uUNIDADE}, {"04", TUnidMed::uLITROS}, {"05", TUnidMed::uMMBTU},
};

// CSTICMSToStr has its own rows: partition and repass members print as their plain codes, and
// cstICMSOutraUF ("91" when read) prints as "90". cst45 has no row.
constexpr CodeRow<TdfeCSTIcms> kCSTIcmsToStrRows[] = {
    {"", TdfeCSTIcms::cstVazio},         {"00", TdfeCSTIcms::cst00},
    {"10", TdfeCSTIcms::cst10},          {"20", TdfeCSTIcms::cst20},
    {"30", TdfeCSTIcms::cst30},          {"40", TdfeCSTIcms::cst40},
    {"41", TdfeCSTIcms::cst41},          {"50", TdfeCSTIcms::cst50},
    {"51", TdfeCSTIcms::cst51},          {"60", TdfeCSTIcms::cst60},
    {"70", TdfeCSTIcms::cst70},          {"80", TdfeCSTIcms::cst80},
    {"81", TdfeCSTIcms::cst81},          {"90", TdfeCSTIcms::cst90},
    {"90", TdfeCSTIcms::cstICMSOutraUF}, {"SN", TdfeCSTIcms::cstICMSSN},
    {"10", TdfeCSTIcms::cstPart10},      {"90", TdfeCSTIcms::cstPart90},
    {"41", TdfeCSTIcms::cstRep41},       {"60", TdfeCSTIcms::cstRep60},
};

// CSOSNIcmsToStr: the rows of StrToCSOSNIcms except that csosnVazio writes "0".
constexpr CodeRow<TdfeCSOSNIcms> kCSOSNIcmsToStrRows[] = {
    {"0", TdfeCSOSNIcms::csosnVazio}, {"101", TdfeCSOSNIcms::csosn101},
    {"102", TdfeCSOSNIcms::csosn102}, {"103", TdfeCSOSNIcms::csosn103},
    {"201", TdfeCSOSNIcms::csosn201}, {"202", TdfeCSOSNIcms::csosn202},
    {"203", TdfeCSOSNIcms::csosn203}, {"300", TdfeCSOSNIcms::csosn300},
    {"400", TdfeCSOSNIcms::csosn400}, {"500", TdfeCSOSNIcms::csosn500},
    {"900", TdfeCSOSNIcms::csosn900},
};

// Descriptions for people, looked up by member. Three of them begin with "90", those of cst90,
// cstICMSOutraUF and cstICMSSN, so the leading digits do not identify the member and the text
// cannot serve as a code to read back. cst45 is described here although the code tables have no
// row for it, while cstVazio and the partition and repass members have no description.
constexpr CodeRow<TdfeCSTIcms> kCSTIcmsDescricaoRows[] = {
    {"00 - TRIBUTAÇÃO NORMAL DO ICMS", TdfeCSTIcms::cst00},
    {"10 - TRIBUTAÇÃO COM COBRANÇA DO ICMS POR SUBST. TRIBUTÁRIA", TdfeCSTIcms::cst10},
    {"20 - TRIBUTAÇÃO COM REDUÇÃO DE BC DO ICMS", TdfeCSTIcms::cst20},
    {"30 - TRIBUTAÇÃO ISENTA E COM COBRANÇA DO ICMS POR SUBST. TRIBUTÁRIA", TdfeCSTIcms::cst30},
    {"40 - ICMS ISENÇÃO", TdfeCSTIcms::cst40},
    {"41 - ICMS NÃO TRIBUTADO", TdfeCSTIcms::cst41},
    {"45 - ICMS ISENTO, NÃO TRIBUTADO OU DIFERIDO", TdfeCSTIcms::cst45},
    {"50 - ICMS SUSPENSÃO", TdfeCSTIcms::cst50},
    {"51 - ICMS DIFERIDO", TdfeCSTIcms::cst51},
    {"60 - ICMS COBRADO POR SUBSTITUIÇÃO TRIBUTÁRIA", TdfeCSTIcms::cst60},
    {"70 - TRIBUTAÇÃO COM REDUÇÃO DE BC E COBRANÇA DO ICMS POR SUBST. TRIBUTÁRIA",
     TdfeCSTIcms::cst70},
    {"80 - RESPONSABILIDADE DO RECOLHIMENTO DO ICMS ATRIBUÍDO AO TOMADOR OU 3° POR ST",
     TdfeCSTIcms::cst80},
    {"81 - ICMS DEVIDO À OUTRA UF", TdfeCSTIcms::cst81},
    {"90 - ICMS OUTROS", TdfeCSTIcms::cst90},
    {"90 - ICMS DEVIDO A UF DE ORIGEM DA PRESTACAO, QUANDO DIFERENTE DA UF DO EMITENTE",
     TdfeCSTIcms::cstICMSOutraUF},
    {"90 - SIMPLES NACIONAL", TdfeCSTIcms::cstICMSSN},
};

// One text for each of the 13 members in kdfeFormaPagamentoRows. The texts carry accents, so the
// source file's encoding decides the bytes that come out.
constexpr CodeRow<TdfeFormaPagamento> kFormaPagamentoDescricaoRows[] = {
    {"Dinheiro", TdfeFormaPagamento::fpDinheiro},
    {"Cheque", TdfeFormaPagamento::fpCheque},
    {"Cartão de Crédito", TdfeFormaPagamento::fpCartaoCredito},
    {"Cartão de Débito", TdfeFormaPagamento::fpCartaoDebito},
    {"Crédito Loja", TdfeFormaPagamento::fpCreditoLoja},
    {"Vale Alimentação", TdfeFormaPagamento::fpValeAlimentacao},
    {"Vale Refeição", TdfeFormaPagamento::fpValeRefeicao},
    {"Vale Presente", TdfeFormaPagamento::fpValePresente},
    {"Vale Combustível", TdfeFormaPagamento::fpValeCombustivel},
    {"Duplicata Mercantil", TdfeFormaPagamento::fpDuplicataMercantil},
    {"Boleto Bancário", TdfeFormaPagamento::fpBoletoBancario},
    {"Sem Pagamento", TdfeFormaPagamento::fpSemPagamento},
    {"Outro", TdfeFormaPagamento::fpOutro},
};

// Numeric codes of the 27 federation units, matched by position with kDFeUF: the entry at an index
// here belongs to the abbreviation at the same index there. Both arrays must change together. The
// compiler refuses a 28th value but not a missing one: with one code left out, the later ones
// would move one place and the last would become 0, so CUFtoUF(0) would give "TO".
constexpr std::array<int, 27> kDFeUFCodigo = {12, 27, 16, 13, 29, 23, 53, 32, 52,
                                              21, 51, 50, 31, 15, 25, 41, 26, 22,
                                              33, 24, 43, 11, 14, 42, 35, 28, 17};
// The units are not in the order of their numeric codes: "AC" is 12 and "RO", much further on, is
// 11. Sorting either array alone would give wrong states without any error.
constexpr std::array<std::string_view, 27> kDFeUF = {
    "AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO", "MA", "MT", "MS", "MG", "PA",
    "PB", "PR", "PE", "PI", "RJ", "RN", "RS", "RO", "RR", "SC", "SP", "SE", "TO"};

}  // namespace

// The pattern of the reading functions below: the table chosen for the enum decides which texts
// are known, and ok is handed on to StrToEnumerado untouched. The result is a plain enum member
// with no room for "not found", so a caller should look at ok before using it.
TdfeIndicadorPagamento StrToIndpag(bool &ok, std::string_view s) {
  return StrToEnumerado<TdfeIndicadorPagamento>(ok, s, kdfeIndicadorPagamentoRows);
}
// Uses the rows that StrToIndpag reads with, each text and each member occurring once, so "1"
// becomes ipPrazo and goes back to "1".
std::string IndpagToStr(TdfeIndicadorPagamento t) {
  return EnumeradoToStr<TdfeIndicadorPagamento>(t, kdfeIndicadorPagamentoRows);
}

TdfeTipoImpressao StrToTpImp(bool &ok, std::string_view s) {
  return StrToEnumerado<TdfeTipoImpressao>(ok, s, kdfeTipoImpressaoRows);
}
std::string TpImpToStr(TdfeTipoImpressao t) {
  return EnumeradoToStr<TdfeTipoImpressao>(t, kdfeTipoImpressaoRows);
}

TdfeTipoEmissao StrToTpEmis(bool &ok, std::string_view s) {
  return StrToEnumerado<TdfeTipoEmissao>(ok, s, kdfeTipoEmissaoRows);
}
std::string TpEmisToStr(TdfeTipoEmissao t) {
  return EnumeradoToStr<TdfeTipoEmissao>(t, kdfeTipoEmissaoRows);
}

TdfeTipoAmbiente StrToTpAmb(bool &ok, std::string_view s) {
  return StrToEnumerado<TdfeTipoAmbiente>(ok, s, kdfeTipoAmbienteRows);
}
std::string TpAmbToStr(TdfeTipoAmbiente t) {
  return EnumeradoToStr<TdfeTipoAmbiente>(t, kdfeTipoAmbienteRows);
}

TdfeProcessoEmissao StrToprocEmi(bool &ok, std::string_view s) {
  return StrToEnumerado<TdfeProcessoEmissao>(ok, s, kdfeProcessoEmissaoRows);
}
std::string procEmiToStr(TdfeProcessoEmissao t) {
  return EnumeradoToStr<TdfeProcessoEmissao>(t, kdfeProcessoEmissaoRows);
}

TdfeDestinoOperacao StrToDestinoOperacao(bool &ok, std::string_view s) {
  return StrToEnumerado<TdfeDestinoOperacao>(ok, s, kdfeDestinoOperacaoRows);
}

TdfeConsumidorFinal StrToConsumidorFinal(bool &ok, std::string_view s) {
  return StrToEnumerado<TdfeConsumidorFinal>(ok, s, kdfeConsumidorFinalRows);
}

TdfePresencaComprador StrToPresencaComprador(bool &ok, std::string_view s) {
  return StrToEnumerado<TdfePresencaComprador>(ok, s, kdfePresencaCompradorRows);
}

TdfeindIEDest StrToindIEDest(bool &ok, std::string_view s) {
  return StrToEnumerado<TdfeindIEDest>(ok, s, kdfeindIEDestRows);
}

// A blank is accepted as the normal regime, so the result does not tell whether the document gave
// "3" or nothing.
TdfeCRT StrToCRT(bool &ok, std::string_view s) {
  return StrToEnumerado<TdfeCRT>(ok, s, kdfeCRTRows);
}
std::string CRTToStr(TdfeCRT t) { return EnumeradoToStr<TdfeCRT>(t, kdfeCRTRows); }

TdfeOrigemMercadoria StrToOrig(bool &ok, std::string_view s) {
  return StrToEnumerado<TdfeOrigemMercadoria>(ok, s, kdfeOrigemMercadoriaRows);
}
std::string OrigToStr(TdfeOrigemMercadoria t) {
  return EnumeradoToStr<TdfeOrigemMercadoria>(t, kdfeOrigemMercadoriaRows);
}

// Expects the extended texts of its table for the special cases, such as "90part". The bare "90"
// gives cst90 in any case, since the text is all this function sees.
TdfeCSTIcms StrToCSTICMS(bool &ok, std::string_view s) {
  return StrToEnumerado<TdfeCSTIcms>(ok, s, kdfeCSTIcmsRows);
}

TdfeCSOSNIcms StrToCSOSNIcms(bool &ok, std::string_view s) {
  return StrToEnumerado<TdfeCSOSNIcms>(ok, s, kdfeCSOSNIcmsRows);
}

TdfeDeterminacaoBaseIcms StrTomodBC(bool &ok, std::string_view s) {
  return StrToEnumerado<TdfeDeterminacaoBaseIcms>(ok, s, kdfeDeterminacaoBaseIcmsRows);
}

TdfeDeterminacaoBaseIcmsST StrTomodBCST(bool &ok, std::string_view s) {
  return StrToEnumerado<TdfeDeterminacaoBaseIcmsST>(ok, s, kdfeDeterminacaoBaseIcmsSTRows);
}

TdfeMotivoDesoneracaoICMS StrTomotDesICMS(bool &ok, std::string_view s) {
  return StrToEnumerado<TdfeMotivoDesoneracaoICMS>(ok, s, kdfeMotivoDesoneracaoICMSRows);
}

TdfeCstIpi StrToCSTIPI(bool &ok, std::string_view s) {
  return StrToEnumerado<TdfeCstIpi>(ok, s, kdfeCstIpiRows);
}

TdfeCstPis StrToCSTPIS(bool &ok, std::string_view s) {
  return StrToEnumerado<TdfeCstPis>(ok, s, kdfeCstPisRows);
}

TdfeCstCofins StrToCSTCOFINS(bool &ok, std::string_view s) {
  return StrToEnumerado<TdfeCstCofins>(ok, s, kdfeCstCofinsRows);
}

TdfeIndicadorProcesso StrToindProc(bool &ok, std::string_view s) {
  return StrToEnumerado<TdfeIndicadorProcesso>(ok, s, kdfeIndicadorProcessoRows);
}

TdfeIndicadorTotal StrToindTot(bool &ok, std::string_view s) {
  return StrToEnumerado<TdfeIndicadorTotal>(ok, s, kdfeIndicadorTotalRows);
}

TdfeECFModRef StrToECFModRef(bool &ok, std::string_view s) {
  return StrToEnumerado<TdfeECFModRef>(ok, s, kdfeECFModRefRows);
}
std::string ECFModRefToStr(TdfeECFModRef t) {
  return EnumeradoToStr<TdfeECFModRef>(t, kdfeECFModRefRows);
}

TdfeISSQNcSitTrib StrToISSQNcSitTrib(bool &ok, std::string_view s) {
  return StrToEnumerado<TdfeISSQNcSitTrib>(ok, s, kdfeISSQNcSitTribRows);
}

TdfeRegTribISSQN StrToRegTribISSQN(bool &ok, std::string_view s) {
  return StrToEnumerado<TdfeRegTribISSQN>(ok, s, kdfeRegTribISSQNRows);
}

TdfeindISS StrToindISS(bool &ok, std::string_view s) {
  return StrToEnumerado<TdfeindISS>(ok, s, kdfeindISSRows);
}

TdfeindIncentivo StrToindIncentivo(bool &ok, std::string_view s) {
  return StrToEnumerado<TdfeindIncentivo>(ok, s, kdfeindIncentivoRows);
}

TdfeTipoViaTransp StrToTipoViaTransp(bool &ok, std::string_view s) {
  return StrToEnumerado<TdfeTipoViaTransp>(ok, s, kdfeTipoViaTranspRows);
}

TdfeTipoIntermedio StrToTipoIntermedio(bool &ok, std::string_view s) {
  return StrToEnumerado<TdfeTipoIntermedio>(ok, s, kdfeTipoIntermedioRows);
}

TdfeFormaPagamento StrToFormaPagamento(bool &ok, std::string_view s) {
  return StrToEnumerado<TdfeFormaPagamento>(ok, s, kdfeFormaPagamentoRows);
}

TdfeBandeiraCartao StrToBandeiraCartao(bool &ok, std::string_view s) {
  return StrToEnumerado<TdfeBandeiraCartao>(ok, s, kdfeBandeiraCartaoRows);
}

TtpIntegra StrTotpIntegra(bool &ok, std::string_view s) {
  return StrToEnumerado<TtpIntegra>(ok, s, ktpIntegraRows);
}

TcteTipoRodado StrToTpRodado(bool &ok, std::string_view s) {
  return StrToEnumerado<TcteTipoRodado>(ok, s, kcteTipoRodadoRows);
}

TcteTipoCarroceria StrToTpCarroceria(bool &ok, std::string_view s) {
  return StrToEnumerado<TcteTipoCarroceria>(ok, s, kcteTipoCarroceriaRows);
}

TcteModeloNF StrToModeloNF(bool &ok, std::string_view s) {
  return StrToEnumerado<TcteModeloNF>(ok, s, kcteModeloNFRows);
}

TdfeUnidTransp StrToUnidTransp(bool &ok, std::string_view s) {
  return StrToEnumerado<TdfeUnidTransp>(ok, s, kdfeUnidTranspRows);
}

TdfeUnidCarga StrToUnidCarga(bool &ok, std::string_view s) {
  return StrToEnumerado<TdfeUnidCarga>(ok, s, kdfeUnidCargaRows);
}

TcteProp StrToTpProp(bool &ok, std::string_view s) {
  return StrToEnumerado<TcteProp>(ok, s, kctePropRows);
}

TcteModal StrToTpModal(bool &ok, std::string_view s) {
  return StrToEnumerado<TcteModal>(ok, s, kcteModalRows);
}
std::string TpModalToStr(TcteModal t) { return EnumeradoToStr<TcteModal>(t, kcteModalRows); }

TTipoNavegacao StrToTpNavegacao(bool &ok, std::string_view s) {
  return StrToEnumerado<TTipoNavegacao>(ok, s, kTipoNavegacaoRows);
}

TUnidMed StrToUnidMed(bool &ok, std::string_view s) {
  return StrToEnumerado<TUnidMed>(ok, s, kUnidMedRows);
}
std::string UnidMedToStr(TUnidMed t) { return EnumeradoToStr<TUnidMed>(t, kUnidMedRows); }

TIndicador StrToTIndicador(bool &ok, std::string_view s) {
  return StrToEnumerado<TIndicador>(ok, s, kIndicadorRows);
}

// Not the inverse of StrToCSTICMS. "10part" is read as cstPart10, which is written as "10", and
// reading that gives cst10. A caller that needs the partition or repass case later must keep the
// member and not the text.
std::string CSTICMSToStr(TdfeCSTIcms t) {
  return EnumeradoToStr<TdfeCSTIcms>(t, kCSTIcmsToStrRows);
}

// A blank does not survive the trip: it is read as csosnVazio and written as "0", a text that the
// reading table has no row for. Codes such as "101" come back unchanged.
std::string CSOSNIcmsToStr(TdfeCSOSNIcms t) {
  return EnumeradoToStr<TdfeCSOSNIcms>(t, kCSOSNIcmsToStrRows);
}

// Gives the whole line, code and description together, so a caller should not put the code in
// front again: cst00 already begins with "00 - ".
std::string CSTICMSToStrTagPosText(TdfeCSTIcms t) {
  return EnumeradoToStr<TdfeCSTIcms>(t, kCSTIcmsDescricaoRows);
}

std::string FormaPagamentoToDescricao(TdfeFormaPagamento t) {
  return EnumeradoToStr<TdfeFormaPagamento>(t, kFormaPagamentoDescricaoRows);
}

// Works with a switch and not with a table. It has no default, so compilers that check switches
// over enums can warn when a brand is added without a name here.
std::string BandeiraCartaoToDescStr(TdfeBandeiraCartao t) {
  switch (t) {
    case TdfeBandeiraCartao::bcVisa:
      return "Visa";
    case TdfeBandeiraCartao::bcMasterCard:
      return "MasterCard";
    case TdfeBandeiraCartao::bcAmericanExpress:
      return "AmericanExpress";
    case TdfeBandeiraCartao::bcSorocred:
      return "Sorocred";
    case TdfeBandeiraCartao::bcDinersClub:
      return "Diners Club";
    case TdfeBandeiraCartao::bcElo:
      return "Elo";
    case TdfeBandeiraCartao::bcHipercard:
      return "Hipercard";
    case TdfeBandeiraCartao::bcAura:
      return "Aura";
    case TdfeBandeiraCartao::bcCabal:
      return "Cabal";
    case TdfeBandeiraCartao::bcOutros:
      return "Outros";
  }
  // Reached for a value outside the cases above, such as one made by a cast from a number; the
  // function still returns an empty text then.
  return "";
}

// Gives the two-letter abbreviation for a numeric state code. For example, 35 is found at index 24
// of kDFeUFCodigo, and index 24 of kDFeUF is "SP".
std::string CUFtoUF(int cuf) {
  // The codes are not sorted, so the search goes from the start and ends at the first match; no
  // code is repeated, so there is at most one. The bound comes from the code array and also
  // indexes kDFeUF, which is valid because both arrays hold 27 entries.
  for (size_t i = 0; i < kDFeUFCodigo.size(); ++i)
    if (kDFeUFCodigo[i] == cuf) return std::string(kDFeUF[i]);
  // A number that is no state code, 0 or 99 for instance, gives an empty text and no error, so a
  // caller that needs a state must test for it.
  return "";
}

}  // namespace lumidoc
