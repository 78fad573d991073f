/*
 * Translates between the code texts of the NF-e layout, their enumerated members and descriptive
 * labels. Each pair of text-to-member and member-to-text functions shares one constexpr table, so
 * both directions stay in step. A code missing from the table gives the table's first member, so
 * callers have to look at ok to tell a real first member from the fallback. The label functions
 * hold their own texts and do not use these tables, so a new member that has a label must be added
 * in both places.
 */
#include "dfeConversaoNFe.h"

#include <cmath>

#include "LmdTypes.h"

namespace lumidoc {

namespace {

// Row order matters: the first row gives the fallback member.
constexpr CodeRow<TdfeTipoNFe> kTipoNFeRows[] = {
    {"0", TdfeTipoNFe::tnEntrada},
    {"1", TdfeTipoNFe::tnSaida},
};

constexpr CodeRow<TdfeFinalidadeNFe> kFinalidadeNFeRows[] = {
    {"1", TdfeFinalidadeNFe::fnNormal},
    {"2", TdfeFinalidadeNFe::fnComplementar},
    {"3", TdfeFinalidadeNFe::fnAjuste},
    {"4", TdfeFinalidadeNFe::fnDevolucao},
};

// The codes must stay plain digits: the constructor of NotaFiscal converts the text to the number
// in Ide.modelo, so moNFe gives "55" and then 55.
constexpr CodeRow<TdfeModeloDF> kModeloDFRows[] = {
    {"55", TdfeModeloDF::moNFe},
    {"65", TdfeModeloDF::moNFCe},
};

// VersaoDFToDbl and DblToVersaoDF hold the same versions as numbers, so a new row here needs a
// branch in both.
constexpr CodeRow<TdfeVersaoDF> kVersaoDFRows[] = {
    {"2.00", TdfeVersaoDF::ve200},
    {"3.00", TdfeVersaoDF::ve300},
    {"3.10", TdfeVersaoDF::ve310},
    {"4.00", TdfeVersaoDF::ve400},
};

// "0" comes last: a code not in the table reads as toVendaConcessionaria.
constexpr CodeRow<TdfeTipoOperacao> kTipoOperacaoRows[] = {
    {"1", TdfeTipoOperacao::toVendaConcessionaria},
    {"2", TdfeTipoOperacao::toFaturamentoDireto},
    {"3", TdfeTipoOperacao::toVendaDireta},
    {"0", TdfeTipoOperacao::toOutros},
};

constexpr CodeRow<TdfeCondicaoVeiculo> kCondicaoVeiculoRows[] = {
    {"1", TdfeCondicaoVeiculo::cvAcabado},
    {"2", TdfeCondicaoVeiculo::cvInacabado},
    {"3", TdfeCondicaoVeiculo::cvSemiAcabado},
};

constexpr CodeRow<TdfeTipoArma> kTipoArmaRows[] = {
    {"0", TdfeTipoArma::taUsoPermitido},
    {"1", TdfeTipoArma::taUsoRestrito},
};

// With ieNenhum last, a code outside the table reads as ieRelevante, not as ieNenhum.
constexpr CodeRow<TdfeIndEscala> kIndEscalaRows[] = {
    {"S", TdfeIndEscala::ieRelevante},
    {"N", TdfeIndEscala::ieNaoRelevante},
    {"", TdfeIndEscala::ieNenhum},
};

// Codes jump from 4 to 9, so the code is not the row's position and each row has to state it.
constexpr CodeRow<TdfeModalidadeFrete> kModalidadeFreteRows[] = {
    {"0", TdfeModalidadeFrete::mfContaEmitente},
    {"1", TdfeModalidadeFrete::mfContaDestinatario},
    {"2", TdfeModalidadeFrete::mfContaTerceiros},
    {"3", TdfeModalidadeFrete::mfProprioRemetente},
    {"4", TdfeModalidadeFrete::mfProprioDestinatario},
    {"9", TdfeModalidadeFrete::mfSemFrete},
};

// An unknown code gives iirSim, the first row, with ok as the only sign that it was not in the
// table.
constexpr CodeRow<TdfeindISSRet> kindISSRetRows[] = {
    {"1", TdfeindISSRet::iirSim},
    {"2", TdfeindISSRet::iirNao},
};

// The whole number a code text reads as, strictly (sign and digits only); 0 otherwise.
int32_t NumberOrZero(std::string_view text) {
  int32_t n = 0;
  // Zero can stand for failure because both callers accept numbers from 1 up; "04" and "4" both
  // give 4.
  return TryStrToInt(std::string(text), n) ? n : 0;
}

}  // namespace

TdfeTipoNFe StrToTpNF(bool &ok, std::string_view s) {
  // For example, "1" gives tnSaida, while "7" is in no row and gives tnEntrada, the first one.
  return StrToEnumerado<TdfeTipoNFe>(ok, s, kTipoNFeRows);
}
std::string tpNFToStr(TdfeTipoNFe t) { return EnumeradoToStr<TdfeTipoNFe>(t, kTipoNFeRows); }

TdfeFinalidadeNFe StrToFinNFe(bool &ok, std::string_view s) {
  return StrToEnumerado<TdfeFinalidadeNFe>(ok, s, kFinalidadeNFeRows);
}
std::string FinNFeToStr(TdfeFinalidadeNFe t) {
  return EnumeradoToStr<TdfeFinalidadeNFe>(t, kFinalidadeNFeRows);
}

TdfeModeloDF StrToModeloDF(bool &ok, std::string_view s) {
  return StrToEnumerado<TdfeModeloDF>(ok, s, kModeloDFRows);
}
std::string ModeloDFToStr(TdfeModeloDF t) { return EnumeradoToStr<TdfeModeloDF>(t, kModeloDFRows); }

TdfeVersaoDF StrToVersaoDF(bool &ok, std::string_view s) {
  return StrToEnumerado<TdfeVersaoDF>(ok, s, kVersaoDFRows);
}
std::string VersaoDFToStr(TdfeVersaoDF t) { return EnumeradoToStr<TdfeVersaoDF>(t, kVersaoDFRows); }

TdfeTipoOperacao StrTotpOP(bool &ok, std::string_view s) {
  return StrToEnumerado<TdfeTipoOperacao>(ok, s, kTipoOperacaoRows);
}
std::string tpOPToStr(TdfeTipoOperacao t) {
  return EnumeradoToStr<TdfeTipoOperacao>(t, kTipoOperacaoRows);
}

TdfeCondicaoVeiculo StrTocondVeic(bool &ok, std::string_view s) {
  return StrToEnumerado<TdfeCondicaoVeiculo>(ok, s, kCondicaoVeiculoRows);
}
std::string condVeicToStr(TdfeCondicaoVeiculo t) {
  return EnumeradoToStr<TdfeCondicaoVeiculo>(t, kCondicaoVeiculoRows);
}

TdfeTipoArma StrTotpArma(bool &ok, std::string_view s) {
  return StrToEnumerado<TdfeTipoArma>(ok, s, kTipoArmaRows);
}
std::string tpArmaToStr(TdfeTipoArma t) { return EnumeradoToStr<TdfeTipoArma>(t, kTipoArmaRows); }

TdfeIndEscala StrToIndEscala(bool &ok, std::string_view s) {
  return StrToEnumerado<TdfeIndEscala>(ok, s, kIndEscalaRows);
}
std::string IndEscalaToStr(TdfeIndEscala t) {
  return EnumeradoToStr<TdfeIndEscala>(t, kIndEscalaRows);
}

TdfeModalidadeFrete StrTomodFrete(bool &ok, std::string_view s) {
  return StrToEnumerado<TdfeModalidadeFrete>(ok, s, kModalidadeFreteRows);
}
std::string modFreteToStr(TdfeModalidadeFrete t) {
  return EnumeradoToStr<TdfeModalidadeFrete>(t, kModalidadeFreteRows);
}

TdfeindISSRet StrToindISSRet(bool &ok, std::string_view s) {
  return StrToEnumerado<TdfeindISSRet>(ok, s, kindISSRetRows);
}
std::string indISSRetToStr(TdfeindISSRet t) {
  return EnumeradoToStr<TdfeindISSRet>(t, kindISSRetRows);
}

double VersaoDFToDbl(TdfeVersaoDF t) {
  switch (t) {
    case TdfeVersaoDF::ve200:
      return 2.0;
    case TdfeVersaoDF::ve300:
      return 3.0;
    case TdfeVersaoDF::ve310:
      return 3.1;
    case TdfeVersaoDF::ve400:
      return 4.0;
  }
  // Reached only by a value that matches none of the cases above, such as one cast from an
  // integer.
  return 0;
}

TdfeVersaoDF DblToVersaoDF(bool &ok, double d) {
  // The bound is the extended-precision value nearest to 3.1, which lies below
  // the double nearest to 3.1 and above every smaller double: comparing doubles with 3.1 gives
  // the same answer for every double (guarded by ConversaoNFe.DblToVersaoDFBounds).
  ok = true;
  // There is no lower bound: 2.0, 0 and negative numbers all give ve200.
  if (d < 3.0) return TdfeVersaoDF::ve200;
  if (d >= 3.0 && d < 3.1) return TdfeVersaoDF::ve300;
  // Numbers between two versions take the lower one: 3.05 gives ve300 and 3.5 gives ve310.
  if (d >= 3.1 && d < 4.0) return TdfeVersaoDF::ve310;
  if (d >= 4.0) return TdfeVersaoDF::ve400;
  // Only NaN gets here, since every ordered comparison with it is false; all other doubles fall
  // into one of the four ranges.
  ok = false;
  return TdfeVersaoDF::ve310;
}

std::string ModeloDFToPrefixo(TdfeModeloDF t) { return t == TdfeModeloDF::moNFCe ? "NFCe" : "NFe"; }

std::string modFreteToDesStr(TdfeModalidadeFrete t, TdfeVersaoDF versao) {
  // Version 4.00 renames only the first two codes: mfContaEmitente is "0 - EMITENTE" at ve310 and
  // "0 - REMETENTE" at ve400. A version that sets neither flag gives an empty label for these two,
  // while the other codes ignore the version.
  const bool antes400 = versao == TdfeVersaoDF::ve200 || versao == TdfeVersaoDF::ve300 ||
                        versao == TdfeVersaoDF::ve310;
  const bool v400 = versao == TdfeVersaoDF::ve400;
  switch (t) {
    case TdfeModalidadeFrete::mfContaEmitente:
      return antes400 ? "0 - EMITENTE" : v400 ? "0 - REMETENTE" : "";
    case TdfeModalidadeFrete::mfContaDestinatario:
      return antes400 ? "1 - DEST/REM" : v400 ? "1 - DESTINATARIO" : "";
    case TdfeModalidadeFrete::mfContaTerceiros:
      return "2 - TERCEIROS";
    case TdfeModalidadeFrete::mfProprioRemetente:
      return "3 - PROP/REMT";
    case TdfeModalidadeFrete::mfProprioDestinatario:
      return "4 - PROP/DEST";
    case TdfeModalidadeFrete::mfSemFrete:
      return "9 - SEM FRETE";
  }
  return "";
}

std::string VeiculosTipoOperStr(TdfeTipoOperacao t) {
  // The digit in each label repeats the code in kTipoOperacaoRows and has to change with it.
  switch (t) {
    case TdfeTipoOperacao::toVendaConcessionaria:
      return "1-VENDA CONCESSIONÁRIA";
    case TdfeTipoOperacao::toFaturamentoDireto:
      return "2-FAT. DIRETO CONS. FINAL";
    case TdfeTipoOperacao::toVendaDireta:
      return "3-VENDA DIRETA";
    case TdfeTipoOperacao::toOutros:
      return "0-OUTROS";
  }
  return "";
}

std::string VeiculosCondicaoStr(TdfeCondicaoVeiculo t) {
  switch (t) {
    case TdfeCondicaoVeiculo::cvAcabado:
      return "1-ACABADO";
    case TdfeCondicaoVeiculo::cvInacabado:
      return "2-INACABADO";
    case TdfeCondicaoVeiculo::cvSemiAcabado:
      return "3-SEMI-ACABADO";
  }
  return "";
}

std::string VeiculosVinStr(std::string_view vin) {
  // The comparison is exact: "r", like an empty text, gives the last label.
  if (vin == "R") return "R-REMARCADO";
  if (vin == "N") return "N-NORMAL";
  return "NÃO DEFINIDA";
}

std::string ArmaTipoStr(TdfeTipoArma t) {
  switch (t) {
    case TdfeTipoArma::taUsoPermitido:
      return "0-USO PERMITIDO";
    case TdfeTipoArma::taUsoRestrito:
      return "1-USO RESTRITO";
  }
  return "";
}

std::string VeiculosRestricaoStr(int32_t n) {
  // Numbers 5 to 8 have no label; they and any other unlisted number take the last return, which
  // keeps the number in the text.
  switch (n) {
    case 0:
      return "0-NÃO HÁ";
    case 1:
      return "1-ALIENAÇÃO FIDUCIÁRIA";
    case 2:
      return "2-RESERVA DE DOMICÍLIO";
    case 3:
      return "3-RESERVA DE DOMÍNIO";
    case 4:
      return "4-PENHOR DE VEÍCULOS";
    case 9:
      return "9-OUTRAS";
  }
  return std::to_string(n) + "NÃO DEFINIDO";
}

std::string VeiculosEspecieStr(int32_t n) {
  // The labels pad the number to two digits and the last return does not: 3 gives "03-MISTO",
  // while 8 is written as a bare "8".
  switch (n) {
    case 1:
      return "01-PASSAGEIRO";
    case 2:
      return "02-CARGA";
    case 3:
      return "03-MISTO";
    case 4:
      return "04-CORRIDA";
    case 5:
      return "05-TRAÇÃO";
    case 6:
      return "06-ESPECIAL";
    case 7:
      return "07-COLEÇÃO";
  }
  return std::to_string(n) + "NÃO DEFINIDA";
}

std::string VeiculosTipoStr(int32_t n) {
  static constexpr const char *kTipos[] = {
      "01-BICICLETA",
      "02-CICLOMOTOR",
      "03-MOTONETA",
      "04-MOTOCICLETA",
      "05-TRICICLO",
      "06-AUTOMÓVEL",
      "07-MICROONIBUS",
      "08-ONIBUS",
      "09-BONDE",
      "10-REBOQUE",
      "11-SEMI-REBOQUE",
      "12-CHARRETE",
      "13-CAMIONETA",
      "14-CAMINHÃO",
      "15-CARROÇA",
      "16-CARRO DE MÃO",
      "17-CAMINHÃO TRATOR",
      "18-TRATOR DE RODAS",
      "19-TRATOR DE ESTEIRAS",
      "20-TRATOR MISTO",
      "21-QUADRICICLO",
      "22-CHASSI/PLATAFORMA",
      "23-CAMINHONETE",
      "24-SIDE-CAR",
      "25-UTILITÁRIO",
      "26-MOTOR-CASA",
  };
  // Labels are found by position, so they must stay in order without gaps: 14 gives kTipos[13],
  // "14-CAMINHÃO". The bound 26 is the number of entries and must change with the array; the lower
  // check keeps 0 and negative numbers from indexing before it.
  if (n >= 1 && n <= 26) return kTipos[n - 1];
  return std::to_string(n) + "NÃO DEFINIDO";
}

std::string VeiculosCorDENATRANStr(std::string_view cor) {
  static constexpr const char *kCores[] = {
      "01-AMARELO", "02-AZUL",    "03-BEGE",     "04-BRANCA",   "05-CINZA", "06-DOURADA",
      "07-GRENÁ",   "08-LARANJA", "09-MARROM",   "10-PRATA",    "11-PRETA", "12-ROSA",
      "13-ROXA",    "14-VERDE",   "15-VERMELHA", "16-FANTASIA",
  };
  // The code arrives as text, so "4" and "04" both find kCores[3], "04-BRANCA".
  const int32_t n = NumberOrZero(cor);
  if (n >= 1 && n <= 16) return kCores[n - 1];
  // The text is returned as received, not as the parsed number, so a code that is no number still
  // shows.
  return std::string(cor) + "NÃO DEFINIDA";
}

std::string VeiculosCombustivelStr(std::string_view comb) {
  static constexpr const char *kCombustiveis[] = {
      "01-ÁLCOOL",
      "02-GASOLINA",
      "03-DIESEL",
      "04-GASOGÊNIO",
      "05-GÁS METANO",
      "06-ELETRICO/F INTERNA",
      "07-ELETRICO/F EXTERNA",
      "08-GASOLINA/GNC",
      "09-ÁLCOOL/GNC",
      "10-DIESEL / GNC",
      "11-VIDE CAMPO OBSERVAÇÃO",
      "12-ÁLCOOL/GNV",
      "13-GASOLINA/GNV",
      "14-DIESEL/GNV",
      "15-GÁS NATURAL VEICULAR",
      "16-ÁLCOOL/GASOLINA",
      "17-GASOLINA/ÁLCOOL/GNV",
      "18-GASOLINA/ELÉTRICO",
  };
  const int32_t n = NumberOrZero(comb);
  // The bound 18 must match the number of entries: 16 gives kCombustiveis[15],
  // "16-ÁLCOOL/GASOLINA", and text that is no number arrives as 0 and fails the check.
  if (n >= 1 && n <= 18) return kCombustiveis[n - 1];
  return std::string(comb) + "NÃO DEFINIDO";
}

}  // namespace lumidoc
