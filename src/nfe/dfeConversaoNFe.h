// NF-e-only code tables: the enumerations that only the NF-e model uses, their code
// conversions, the conversions between layout versions and numbers, and the printable
// descriptions of vehicle and weapon codes that the DANFE shows.
//
// The code conversions follow the rules of the shared tables (dfeConversao.h): letter case is
// ignored, a code not in the table gives the member of the table's first row with ok false, a
// member without a row gives "", a member with several rows the code of its last row.
// None of these functions raises.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dfeConversao.h"

namespace lumidoc {

enum class TdfeTipoNFe : uint8_t { tnEntrada, tnSaida };
enum class TdfeFinalidadeNFe : uint8_t { fnNormal, fnComplementar, fnAjuste, fnDevolucao };
enum class TdfeModeloDF : uint8_t { moNFe, moNFCe };
enum class TdfeVersaoDF : uint8_t { ve200, ve300, ve310, ve400 };
enum class TdfeVersaoQrCode : uint8_t { veqr000, veqr100, veqr200 };
enum class TdfeTipoOperacao : uint8_t {
  toVendaConcessionaria,
  toFaturamentoDireto,
  toVendaDireta,
  toOutros
};
enum class TdfeCondicaoVeiculo : uint8_t { cvAcabado, cvInacabado, cvSemiAcabado };
enum class TdfeTipoArma : uint8_t { taUsoPermitido, taUsoRestrito };
enum class TdfeIndEscala : uint8_t { ieRelevante, ieNaoRelevante, ieNenhum };
enum class TdfeModalidadeFrete : uint8_t {
  mfContaEmitente,
  mfContaDestinatario,
  mfContaTerceiros,
  mfProprioRemetente,
  mfProprioDestinatario,
  mfSemFrete
};
// Type of TISSQN.indISSRet (ISS withheld: "1" yes, "2" no, as the layout codes it). The
// reader does not fill the field.
enum class TdfeindISSRet : uint8_t { iirSim, iirNao };

// Code conversions; their rows, in table order, are in dfeConversaoNFe.cpp.
TdfeTipoNFe StrToTpNF(bool &ok, std::string_view s);
std::string tpNFToStr(TdfeTipoNFe t);
TdfeFinalidadeNFe StrToFinNFe(bool &ok, std::string_view s);
std::string FinNFeToStr(TdfeFinalidadeNFe t);
TdfeModeloDF StrToModeloDF(bool &ok, std::string_view s);
std::string ModeloDFToStr(TdfeModeloDF t);
TdfeVersaoDF StrToVersaoDF(bool &ok, std::string_view s);
std::string VersaoDFToStr(TdfeVersaoDF t);
TdfeTipoOperacao StrTotpOP(bool &ok, std::string_view s);
std::string tpOPToStr(TdfeTipoOperacao t);
TdfeCondicaoVeiculo StrTocondVeic(bool &ok, std::string_view s);
std::string condVeicToStr(TdfeCondicaoVeiculo t);
TdfeTipoArma StrTotpArma(bool &ok, std::string_view s);
std::string tpArmaToStr(TdfeTipoArma t);
TdfeIndEscala StrToIndEscala(bool &ok, std::string_view s);
std::string IndEscalaToStr(TdfeIndEscala t);
TdfeModalidadeFrete StrTomodFrete(bool &ok, std::string_view s);
std::string modFreteToStr(TdfeModalidadeFrete t);
TdfeindISSRet StrToindISSRet(bool &ok, std::string_view s);
std::string indISSRetToStr(TdfeindISSRet t);

// Version and model conversions.
// ve200 2.0, ve300 3.0, ve310 3.1, ve400 4.0 (0 for a value outside the enumeration).
double VersaoDFToDbl(TdfeVersaoDF t);
// Below 3.0 ve200; [3.0, 3.1) ve300; [3.1, 4.0) ve310; 4.0 and above ve400; ok true.
// Only a not-a-number fits none of these: ve310 with ok false.
TdfeVersaoDF DblToVersaoDF(bool &ok, double d);
// "NFCe" for moNFCe, else "NFe".
std::string ModeloDFToPrefixo(TdfeModeloDF t);

// Descriptions for the DANFE (UTF-8 texts). A value without a text gives "".
std::string modFreteToDesStr(TdfeModalidadeFrete t, TdfeVersaoDF versao);
std::string VeiculosTipoOperStr(TdfeTipoOperacao t);
std::string VeiculosCondicaoStr(TdfeCondicaoVeiculo t);
// "R" "R-REMARCADO", "N" "N-NORMAL" (exact, case-sensitive), anything else "NÃO DEFINIDA".
std::string VeiculosVinStr(std::string_view vin);
std::string ArmaTipoStr(TdfeTipoArma t);
// Codes outside the tables give the decimal number followed directly by "NÃO DEFINIDO" /
// "NÃO DEFINIDA", with no blank between them.
std::string VeiculosRestricaoStr(int32_t n);
std::string VeiculosEspecieStr(int32_t n);
std::string VeiculosTipoStr(int32_t n);
// By the whole number the text reads as (strictly; 0 when it is not one); other codes give the
// text itself followed directly by "NÃO DEFINIDA" / "NÃO DEFINIDO".
std::string VeiculosCorDENATRANStr(std::string_view cor);
std::string VeiculosCombustivelStr(std::string_view comb);

}  // namespace lumidoc
