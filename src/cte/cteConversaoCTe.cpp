#include "cteConversaoCTe.h"

#include <utility>

namespace lumidoc {

namespace {

// Row order matters in these tables: the reader's contract promises the first member for an
// unknown code, so moving another row to the top changes what bad input is read as. Here that
// member is fpPago.
constexpr CodeRow<TcteFormaPagamento> kFormaPagamentoRows[] = {
    {"0", TcteFormaPagamento::fpPago},
    {"1", TcteFormaPagamento::fpAPagar},
    {"2", TcteFormaPagamento::fpOutros},
};

constexpr CodeRow<TcteTipoCTe> kTipoCTeRows[] = {
    {"0", TcteTipoCTe::tcNormal},       {"1", TcteTipoCTe::tcComplemento},
    {"2", TcteTipoCTe::tcAnulacao},     {"3", TcteTipoCTe::tcSubstituto},
    {"5", TcteTipoCTe::tcSimplificado}, {"6", TcteTipoCTe::tcSubstSimplificado},
};

// The codes are not contiguous: "5" has no row, so "6" is tsTranspPessoas. A member's position
// therefore cannot stand in for its code, and lookups must compare the text.
constexpr CodeRow<TcteTipoServico> kTipoServicoRows[] = {
    {"0", TcteTipoServico::tsNormal},        {"1", TcteTipoServico::tsSubcontratacao},
    {"2", TcteTipoServico::tsRedespacho},    {"3", TcteTipoServico::tsIntermediario},
    {"4", TcteTipoServico::tsMultimodal},    {"6", TcteTipoServico::tsTranspPessoas},
    {"7", TcteTipoServico::tsTranspValores}, {"8", TcteTipoServico::tsExcessoBagagem},
};

// Here "0" means yes and "1" means no, the reverse of kLotacaoRows, so a shared boolean conversion
// would invert one of the two fields.
constexpr CodeRow<TcteRetira> kRetiraRows[] = {
    {"0", TcteRetira::rtSim},
    {"1", TcteRetira::rtNao},
};

constexpr CodeRow<TcteTomador> kTomadorRows[] = {
    {"0", TcteTomador::tmRemetente}, {"1", TcteTomador::tmExpedidor},
    {"2", TcteTomador::tmRecebedor}, {"3", TcteTomador::tmDestinatario},
    {"4", TcteTomador::tmOutros},
};

constexpr CodeRow<TcteLotacao> kLotacaoRows[] = {
    {"0", TcteLotacao::ltNao},
    {"1", TcteLotacao::ltSim},
};

// The letters are the Portuguese initials: "L" is east (leste) and "O" is west (oeste), the letter
// O and not a zero.
constexpr CodeRow<TcteDirecao> kDirecaoRows[] = {
    {"N", TcteDirecao::drNorte},
    {"L", TcteDirecao::drLeste},
    {"S", TcteDirecao::drSul},
    {"O", TcteDirecao::drOeste},
};

constexpr CodeRow<TcteTipoTrafego> kTipoTrafegoRows[] = {
    {"0", TcteTipoTrafego::ttProprio},
    {"1", TcteTipoTrafego::ttMutuo},
    {"2", TcteTipoTrafego::ttRodoferroviario},
    {"3", TcteTipoTrafego::ttRodoviario},
};

// "N" (not informed) is a separate state from "0" (no date set), so the code must stay text;
// converting it to an integer would lose or reject "N".
constexpr CodeRow<TcteTipoDataPeriodo> kTipoDataPeriodoRows[] = {
    {"0", TcteTipoDataPeriodo::tdSemData},   {"1", TcteTipoDataPeriodo::tdNaData},
    {"2", TcteTipoDataPeriodo::tdAteData},   {"3", TcteTipoDataPeriodo::tdApartirData},
    {"4", TcteTipoDataPeriodo::tdNoPeriodo}, {"N", TcteTipoDataPeriodo::tdNaoInformado},
};

constexpr CodeRow<TcteTipoHorarioIntervalo> kTipoHorarioIntervaloRows[] = {
    {"0", TcteTipoHorarioIntervalo::thSemHorario},
    {"1", TcteTipoHorarioIntervalo::thNoHorario},
    {"2", TcteTipoHorarioIntervalo::thAteHorario},
    {"3", TcteTipoHorarioIntervalo::thApartirHorario},
    {"4", TcteTipoHorarioIntervalo::thNoIntervalo},
    {"N", TcteTipoHorarioIntervalo::thNaoInformado},
};

// Codes are two characters wide and the leading zero is part of the text: "00" is declaração, and
// "0" is not a code in this table.
constexpr CodeRow<TcteTipoDocumento> kTipoDocumentoRows[] = {
    {"00", TcteTipoDocumento::tdDeclaracao}, {"10", TcteTipoDocumento::tdDutoviario},
    {"59", TcteTipoDocumento::tdCFeSAT},     {"65", TcteTipoDocumento::tdNFCe},
    {"99", TcteTipoDocumento::tdOutros},
};

// Shares some codes with kTipoDocumentoRows but with other meanings: "10" is daCCPI here and
// tdDutoviario there, so the two tables cannot be swapped.
constexpr CodeRow<TcteTipoDocumentoAnterior> kTipoDocumentoAnteriorRows[] = {
    {"00", TcteTipoDocumentoAnterior::daCTRC},   {"01", TcteTipoDocumentoAnterior::daCTAC},
    {"02", TcteTipoDocumentoAnterior::daACT},    {"03", TcteTipoDocumentoAnterior::daNF7},
    {"04", TcteTipoDocumentoAnterior::daNF27},   {"05", TcteTipoDocumentoAnterior::daCAN},
    {"06", TcteTipoDocumentoAnterior::daCTMC},   {"07", TcteTipoDocumentoAnterior::daATRE},
    {"08", TcteTipoDocumentoAnterior::daDTA},    {"09", TcteTipoDocumentoAnterior::daCAI},
    {"10", TcteTipoDocumentoAnterior::daCCPI},   {"11", TcteTipoDocumentoAnterior::daCA},
    {"12", TcteTipoDocumentoAnterior::daTIF},    {"13", TcteTipoDocumentoAnterior::daBL},
    {"99", TcteTipoDocumentoAnterior::daOutros},
};

constexpr CodeRow<TcteTipoPropriedade> kTipoPropriedadeRows[] = {
    {"P", TcteTipoPropriedade::tpProprio},
    {"T", TcteTipoPropriedade::tpTerceiro},
};

// Numbering starts at "1"; there is no "0" row for a neutral state.
constexpr CodeRow<TcteTrafegoMutuo> kTrafegoMutuoRows[] = {
    {"1", TcteTrafegoMutuo::tmOrigem},
    {"2", TcteTrafegoMutuo::tmDestino},
};

constexpr CodeRow<TdfeindNegociavel> kindNegociavelRows[] = {
    {"0", TdfeindNegociavel::inNaoNegociavel},
    {"1", TdfeindNegociavel::inNegociavel},
};

constexpr CodeRow<TcteTipoVeiculo> kTipoVeiculoRows[] = {
    {"0", TcteTipoVeiculo::tvTracao},
    {"1", TcteTipoVeiculo::tvReboque},
};

// Codes "0" to "3" name the same parties as kTomadorRows, but the tables part at "4":
// rsEmitenteCTe here, tmOutros there. A code from one field must not be converted with the other's
// function.
constexpr CodeRow<TcteRspSeg> kRspSegRows[] = {
    {"0", TcteRspSeg::rsRemetente},   {"1", TcteRspSeg::rsExpedidor},
    {"2", TcteRspSeg::rsRecebedor},   {"3", TcteRspSeg::rsDestinatario},
    {"4", TcteRspSeg::rsEmitenteCTe}, {"5", TcteRspSeg::rsTomadorServico},
};

constexpr CodeRow<TpInfManu> kInfManuRows[] = {
    {"01", TpInfManu::imCEEAV},  {"02", TpInfManu::imAPCDEA}, {"03", TpInfManu::imSAC},
    {"04", TpInfManu::imAPDENR}, {"05", TpInfManu::imAPQI},   {"06", TpInfManu::imGSR},
    {"07", TpInfManu::imNR},     {"08", TpInfManu::imAPCC},   {"09", TpInfManu::imAAGA},
    {"10", TpInfManu::imPI965},  {"11", TpInfManu::imPI966},  {"12", TpInfManu::imPI967},
    {"13", TpInfManu::imPI968},  {"14", TpInfManu::imPI969},  {"15", TpInfManu::imPI970},
    {"99", TpInfManu::imOUTRO},
};

// A second coding of the same enum, without leading zeros: imCEEAV is "1" here and "01" in
// kInfManuRows. The members imPI965 to imPI970 have no row here, so they can be written only
// through the other table. Only "99" is spelled alike in both, so the caller must choose the pair
// that suits the layout being read or written.
constexpr CodeRow<TpInfManu> kInfManuV2Rows[] = {
    {"1", TpInfManu::imCEEAV},  {"2", TpInfManu::imAPCDEA}, {"3", TpInfManu::imSAC},
    {"4", TpInfManu::imAPDENR}, {"5", TpInfManu::imAPQI},   {"6", TpInfManu::imGSR},
    {"7", TpInfManu::imNR},     {"8", TpInfManu::imAPCC},   {"9", TpInfManu::imAAGA},
    {"99", TpInfManu::imOUTRO},
};

constexpr CodeRow<TpUniMed> kUniMedRows[] = {
    {"1", TpUniMed::umKG}, {"2", TpUniMed::umKGG},      {"3", TpUniMed::umLitros},
    {"4", TpUniMed::umTI}, {"5", TpUniMed::umUnidades},
};

// tfNenhum stands first so that an unknown code reads as no charter rather than as tfEventual.
constexpr CodeRow<TtpFretamento> kFretamentoRows[] = {
    {"", TtpFretamento::tfNenhum},
    {"1", TtpFretamento::tfEventual},
    {"2", TtpFretamento::tpContinuo},
};

constexpr CodeRow<TModeloCTe> kModeloCTeRows[] = {
    {"57", TModeloCTe::moCTe},
    {"67", TModeloCTe::moCTeOS},
};

// The text carries two decimals, as in "3.00". A new version needs a row here and a change in both
// VersaoCTeToDbl and DblToVersaoCTe, which do not consult this table.
constexpr CodeRow<TVersaoCTe> kVersaoCTeRows[] = {
    {"2.00", TVersaoCTe::ve200},
    {"3.00", TVersaoCTe::ve300},
};

constexpr CodeRow<TEspecie> kEspecieRows[] = {
    {"1", TEspecie::teNumerario},
    {"2", TEspecie::teCheque},
    {"3", TEspecie::teMoeda},
    {"4", TEspecie::teOutros},
};

}  // namespace

// Defines both directions of one conversion from a single table. The function names are parameters
// because they follow no common pattern and because one enum may need two pairs, as TpInfManu
// does.
#define LUMIDOC_CTE_TABLE(Type, StrTo, ToStr, rows)                                      \
  Type StrTo(bool &ok, std::string_view s) { return StrToEnumerado<Type>(ok, s, rows); } \
  std::string ToStr(Type t) { return EnumeradoToStr<Type>(t, rows); }

LUMIDOC_CTE_TABLE(TcteFormaPagamento, StrTotpforPag, tpforPagToStr, kFormaPagamentoRows)
LUMIDOC_CTE_TABLE(TcteTipoCTe, StrTotpCTe, tpCTePagToStr, kTipoCTeRows)

std::string TpMedSimplificadoDescricao(std::string_view codigo) {
  static constexpr std::pair<std::string_view, std::string_view> kTipos[] = {
      {"00", "CUBAGEM DA NF-E"},
      {"01", "CUBAGEM AFERIDA PELO TRANSPORTADOR"},
      {"02", "PESO BRUTO DA NF-E"},
      {"03", "PESO BRUTO AFERIDO PELO TRANSPORTADOR"},
      {"04", "PESO CUBADO"},
      {"05", "PESO BASE DO CÁLCULO DO FRETE"},
      {"06", "PESO PARA USO OPERACIONAL"},
      {"07", "CAIXAS"},
      {"08", "PALETES"},
      {"09", "SACAS"},
      {"10", "CONTAINERS"},
      {"11", "ROLOS"},
      {"12", "BOMBONAS"},
      {"13", "LATAS"},
      {"14", "LITRAGEM"},
      {"15", "MILHÃO DE BTU"},
      {"99", "OUTROS"},
  };
  for (const auto &[codigoTabela, descricao] : kTipos)
    if (codigoTabela == codigo) return std::string(descricao);
  return std::string(codigo);
}
LUMIDOC_CTE_TABLE(TcteTipoServico, StrToTpServ, TpServPagToStr, kTipoServicoRows)
LUMIDOC_CTE_TABLE(TcteRetira, StrToTpRetira, TpRetiraPagToStr, kRetiraRows)
LUMIDOC_CTE_TABLE(TcteTomador, StrToTpTomador, TpTomadorToStr, kTomadorRows)
LUMIDOC_CTE_TABLE(TcteLotacao, StrToTpLotacao, TpLotacaoToStr, kLotacaoRows)
LUMIDOC_CTE_TABLE(TcteDirecao, StrToTpDirecao, TpDirecaoToStr, kDirecaoRows)
LUMIDOC_CTE_TABLE(TcteTipoTrafego, StrToTpTrafego, TpTrafegoToStr, kTipoTrafegoRows)
LUMIDOC_CTE_TABLE(TcteTipoDataPeriodo, StrToTpDataPeriodo, TpDataPeriodoToStr, kTipoDataPeriodoRows)
LUMIDOC_CTE_TABLE(TcteTipoHorarioIntervalo, StrToTpHorarioIntervalo, TpHorarioIntervaloToStr,
                  kTipoHorarioIntervaloRows)
LUMIDOC_CTE_TABLE(TcteTipoDocumento, StrToTpDocumento, TpDocumentoToStr, kTipoDocumentoRows)
LUMIDOC_CTE_TABLE(TcteTipoDocumentoAnterior, StrToTpDocumentoAnterior, TpDocumentoAnteriorToStr,
                  kTipoDocumentoAnteriorRows)
LUMIDOC_CTE_TABLE(TcteTipoPropriedade, StrToTpPropriedade, TpPropriedadeToStr, kTipoPropriedadeRows)
LUMIDOC_CTE_TABLE(TcteTrafegoMutuo, StrToTrafegoMutuo, TrafegoMutuoToStr, kTrafegoMutuoRows)
LUMIDOC_CTE_TABLE(TdfeindNegociavel, StrToindNegociavel, indNegociavelToStr, kindNegociavelRows)
LUMIDOC_CTE_TABLE(TcteTipoVeiculo, StrToTpVeiculo, TpVeiculoToStr, kTipoVeiculoRows)
LUMIDOC_CTE_TABLE(TcteRspSeg, StrToTpRspSeguro, TpRspSeguroToStr, kRspSegRows)
LUMIDOC_CTE_TABLE(TpInfManu, StrToTpInfManu, TpInfManuToStr, kInfManuRows)
LUMIDOC_CTE_TABLE(TpInfManu, StrToTpInfManuV2, TpInfManuToStrV2, kInfManuV2Rows)
LUMIDOC_CTE_TABLE(TpUniMed, StrToUniMed, UniMedToStr, kUniMedRows)
LUMIDOC_CTE_TABLE(TtpFretamento, StrToTpFretamento, TpFretamentoToStr, kFretamentoRows)
LUMIDOC_CTE_TABLE(TModeloCTe, StrToModeloCTe, ModeloCTeToStr, kModeloCTeRows)
LUMIDOC_CTE_TABLE(TVersaoCTe, StrToVersaoCTe, VersaoCTeToStr, kVersaoCTeRows)
LUMIDOC_CTE_TABLE(TEspecie, StrToTEspecie, TEspecieToStr, kEspecieRows)

#undef LUMIDOC_CTE_TABLE

std::string ModeloCTeToPrefixo(TModeloCTe t) { return t == TModeloCTe::moCTeOS ? "CTeOS" : "CTe"; }

// Gives 2 for ve200 and 3 for ve300, the same numbers DblToVersaoCTe accepts, so a listed version
// survives the round trip.
double VersaoCTeToDbl(TVersaoCTe t) {
  // With no default label, compilers that check enum switches can warn when a new version is added
  // but not handled here.
  switch (t) {
    case TVersaoCTe::ve200:
      return 2;
    case TVersaoCTe::ve300:
      return 3;
  }
  // Reached only by a value outside the cases above; DblToVersaoCTe rejects the resulting 0 with
  // ok false.
  return 0;
}

// Always assigns ok, so the caller need not initialise it. Any number other than 2 or 3 still
// returns ve200: for 2.5, ok is false and the result is ve200, which only ok tells apart from a
// real 2.
TVersaoCTe DblToVersaoCTe(bool &ok, double d) {
  // Exact comparison works because 2 and 3 have exact double representations; a value slightly off
  // through arithmetic, such as 2.9999, is refused rather than rounded.
  ok = d == 2 || d == 3;
  return d == 3 ? TVersaoCTe::ve300 : TVersaoCTe::ve200;
}

}  // namespace lumidoc
