// CT-e code tables: the enumerations that only the CT-e model uses and their code conversions,
// and the document model and layout version that the document list pre-fills.
//
// The code conversions follow the rules of the shared tables (dfeConversao.h): letter case is
// ignored, a code not in the table gives the member of the table's first row with ok false, a
// member without a row gives "". None of these functions raises.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dfeConversao.h"

namespace lumidoc {

enum class TcteFormaPagamento : uint8_t { fpPago, fpAPagar, fpOutros };
TcteFormaPagamento StrTotpforPag(bool &ok, std::string_view s);
std::string tpforPagToStr(TcteFormaPagamento t);

// tcSimplificado ("5") and tcSubstSimplificado ("6") are the CT-e Simplificado's own types.
enum class TcteTipoCTe : uint8_t {
  tcNormal,
  tcComplemento,
  tcAnulacao,
  tcSubstituto,
  tcSimplificado,
  tcSubstSimplificado
};
TcteTipoCTe StrTotpCTe(bool &ok, std::string_view s);
std::string tpCTePagToStr(TcteTipoCTe t);

// What the kind-of-measure code of a CT-e Simplificado's infQ/tpMed ("00"-"15", "99") means; a
// code outside the table is given back as written.
std::string TpMedSimplificadoDescricao(std::string_view codigo);

// There is no code "5": tsTranspPessoas is "6".
enum class TcteTipoServico : uint8_t {
  tsNormal,
  tsSubcontratacao,
  tsRedespacho,
  tsIntermediario,
  tsMultimodal,
  tsTranspPessoas,
  tsTranspValores,
  tsExcessoBagagem
};
TcteTipoServico StrToTpServ(bool &ok, std::string_view s);
std::string TpServPagToStr(TcteTipoServico t);

enum class TcteRetira : uint8_t { rtSim, rtNao };
TcteRetira StrToTpRetira(bool &ok, std::string_view s);
std::string TpRetiraPagToStr(TcteRetira t);

enum class TcteTomador : uint8_t {
  tmRemetente,
  tmExpedidor,
  tmRecebedor,
  tmDestinatario,
  tmOutros
};
TcteTomador StrToTpTomador(bool &ok, std::string_view s);
std::string TpTomadorToStr(TcteTomador t);

enum class TcteLotacao : uint8_t { ltNao, ltSim };
TcteLotacao StrToTpLotacao(bool &ok, std::string_view s);
std::string TpLotacaoToStr(TcteLotacao t);

enum class TcteDirecao : uint8_t { drNorte, drLeste, drSul, drOeste };
TcteDirecao StrToTpDirecao(bool &ok, std::string_view s);
std::string TpDirecaoToStr(TcteDirecao t);

enum class TcteTipoTrafego : uint8_t { ttProprio, ttMutuo, ttRodoferroviario, ttRodoviario };
TcteTipoTrafego StrToTpTrafego(bool &ok, std::string_view s);
std::string TpTrafegoToStr(TcteTipoTrafego t);

enum class TcteTipoDataPeriodo : uint8_t {
  tdSemData,
  tdNaData,
  tdAteData,
  tdApartirData,
  tdNoPeriodo,
  tdNaoInformado
};
TcteTipoDataPeriodo StrToTpDataPeriodo(bool &ok, std::string_view s);
std::string TpDataPeriodoToStr(TcteTipoDataPeriodo t);

enum class TcteTipoHorarioIntervalo : uint8_t {
  thSemHorario,
  thNoHorario,
  thAteHorario,
  thApartirHorario,
  thNoIntervalo,
  thNaoInformado
};
TcteTipoHorarioIntervalo StrToTpHorarioIntervalo(bool &ok, std::string_view s);
std::string TpHorarioIntervaloToStr(TcteTipoHorarioIntervalo t);

enum class TcteTipoDocumento : uint8_t { tdDeclaracao, tdDutoviario, tdCFeSAT, tdNFCe, tdOutros };
TcteTipoDocumento StrToTpDocumento(bool &ok, std::string_view s);
std::string TpDocumentoToStr(TcteTipoDocumento t);

enum class TcteTipoDocumentoAnterior : uint8_t {
  daCTRC,
  daCTAC,
  daACT,
  daNF7,
  daNF27,
  daCAN,
  daCTMC,
  daATRE,
  daDTA,
  daCAI,
  daCCPI,
  daCA,
  daTIF,
  daBL,
  daOutros
};
TcteTipoDocumentoAnterior StrToTpDocumentoAnterior(bool &ok, std::string_view s);
std::string TpDocumentoAnteriorToStr(TcteTipoDocumentoAnterior t);

enum class TcteTipoPropriedade : uint8_t { tpProprio, tpTerceiro };
TcteTipoPropriedade StrToTpPropriedade(bool &ok, std::string_view s);
std::string TpPropriedadeToStr(TcteTipoPropriedade t);

enum class TcteTrafegoMutuo : uint8_t { tmOrigem, tmDestino };
TcteTrafegoMutuo StrToTrafegoMutuo(bool &ok, std::string_view s);
std::string TrafegoMutuoToStr(TcteTrafegoMutuo t);

enum class TdfeindNegociavel : uint8_t { inNaoNegociavel, inNegociavel };
TdfeindNegociavel StrToindNegociavel(bool &ok, std::string_view s);
std::string indNegociavelToStr(TdfeindNegociavel t);

enum class TcteTipoVeiculo : uint8_t { tvTracao, tvReboque };
TcteTipoVeiculo StrToTpVeiculo(bool &ok, std::string_view s);
std::string TpVeiculoToStr(TcteTipoVeiculo t);

enum class TcteRspSeg : uint8_t {
  rsRemetente,
  rsExpedidor,
  rsRecebedor,
  rsDestinatario,
  rsEmitenteCTe,
  rsTomadorServico
};
TcteRspSeg StrToTpRspSeguro(bool &ok, std::string_view s);
std::string TpRspSeguroToStr(TcteRspSeg t);

// Two code tables: the 3.00 layout's ("01".."15", "99") and the older one ("1".."9", "99"),
// which has no rows for imPI965 to imPI970.
enum class TpInfManu : uint8_t {
  imCEEAV,
  imAPCDEA,
  imSAC,
  imAPDENR,
  imAPQI,
  imGSR,
  imNR,
  imAPCC,
  imAAGA,
  imPI965,
  imPI966,
  imPI967,
  imPI968,
  imPI969,
  imPI970,
  imOUTRO
};
TpInfManu StrToTpInfManu(bool &ok, std::string_view s);
std::string TpInfManuToStr(TpInfManu t);
TpInfManu StrToTpInfManuV2(bool &ok, std::string_view s);
std::string TpInfManuToStrV2(TpInfManu t);

enum class TpUniMed : uint8_t { umKG, umKGG, umLitros, umTI, umUnidades };
TpUniMed StrToUniMed(bool &ok, std::string_view s);
std::string UniMedToStr(TpUniMed t);

// tfNenhum is the empty code; the third member's prefix is tp.
enum class TtpFretamento : uint8_t { tfNenhum, tfEventual, tpContinuo };
TtpFretamento StrToTpFretamento(bool &ok, std::string_view s);
std::string TpFretamentoToStr(TtpFretamento t);

enum class TModeloCTe : uint8_t { moCTe, moCTeOS };
TModeloCTe StrToModeloCTe(bool &ok, std::string_view s);
std::string ModeloCTeToStr(TModeloCTe t);
// "CTeOS" for moCTeOS, "CTe" for every other value.
std::string ModeloCTeToPrefixo(TModeloCTe t);

enum class TVersaoCTe : uint8_t { ve200, ve300 };
TVersaoCTe StrToVersaoCTe(bool &ok, std::string_view s);
std::string VersaoCTeToStr(TVersaoCTe t);
// 2 for ve200, 3 for ve300, 0 for any other value.
double VersaoCTeToDbl(TVersaoCTe t);
// ve200 for 2, ve300 for 3 (ok true); ve200 with ok false for any other number.
TVersaoCTe DblToVersaoCTe(bool &ok, double d);

enum class TEspecie : uint8_t { teNumerario, teCheque, teMoeda, teOutros };
TEspecie StrToTEspecie(bool &ok, std::string_view s);
std::string TEspecieToStr(TEspecie t);

}  // namespace lumidoc
