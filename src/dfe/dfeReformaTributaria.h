// The groups of the consumption-tax reform (IBS, CBS and the Imposto Seletivo) that the NF-e
// and the CT-e carry in the same shape: per item or service `IBSCBS` and `IS`, and the totals
// `IBSCBSTot` and `ISTot`. Members follow the layout's tags; a group the layout makes optional
// is a std::optional, empty when the document does not have it, so a reader and a printer can
// tell "absent" from "zero". Rates and quantities keep four decimals, amounts two. The types
// live in their own namespace so that they never clash with a model's own groups of the same
// layout names.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "LmdTypes.h"

namespace lumidoc::reforma {

// ---- Per item: IBSCBS ------------------------------------------------------------------------

// gDif: deferral of the tax.
struct TgDif {
  Currency pDif;
  Currency vDif;
};
// gDevTrib: tax returned.
struct TgDevTrib {
  Currency vDevTrib;
};
// gRed: rate reduction; pAliqEfet is the rate that applies after it.
struct TgRed {
  Currency pRedAliq;
  Currency pAliqEfet;
};

// gIBSUF, gIBSMun and gCBS: the rate, the optional adjustments and the amount.
struct TgIBSUF {
  Currency pIBSUF;
  std::optional<TgDif> gDif;
  std::optional<TgDevTrib> gDevTrib;
  std::optional<TgRed> gRed;
  Currency vIBSUF;
};
struct TgIBSMun {
  Currency pIBSMun;
  std::optional<TgDif> gDif;
  std::optional<TgDevTrib> gDevTrib;
  std::optional<TgRed> gRed;
  Currency vIBSMun;
};
struct TgCBS {
  Currency pCBS;
  std::optional<TgDif> gDif;
  std::optional<TgDevTrib> gDevTrib;
  std::optional<TgRed> gRed;
  Currency vCBS;
};

// gTribRegular: the regular taxation that a special regime replaces.
struct TgTribRegular {
  std::string CSTReg;
  std::string cClassTribReg;
  Currency pAliqEfetRegIBSUF;
  Currency vTribRegIBSUF;
  Currency pAliqEfetRegIBSMun;
  Currency vTribRegIBSMun;
  Currency pAliqEfetRegCBS;
  Currency vTribRegCBS;
};

// gTribCompraGov: the taxes of a government purchase.
struct TgTribCompraGov {
  Currency pAliqIBSUF;
  Currency vTribIBSUF;
  Currency pAliqIBSMun;
  Currency vTribIBSMun;
  Currency pAliqCBS;
  Currency vTribCBS;
};

// gIBSCBS: the ordinary taxation.
struct TgIBSCBS {
  Currency vBC;
  TgIBSUF gIBSUF;
  TgIBSMun gIBSMun;
  Currency vIBS;
  TgCBS gCBS;
  std::optional<TgTribRegular> gTribRegular;
  std::optional<TgTribCompraGov> gTribCompraGov;
};

// gIBSCBSMono: monophase taxation (fuels), by quantity.
struct TgMonoPadrao {
  Currency qBCMono;
  Currency adRemIBS;
  Currency adRemCBS;
  Currency vIBSMono;
  Currency vCBSMono;
};
struct TgMonoReten {
  Currency qBCMonoReten;
  Currency adRemIBSReten;
  Currency vIBSMonoReten;
  Currency adRemCBSReten;
  Currency vCBSMonoReten;
};
struct TgMonoRet {
  Currency qBCMonoRet;
  Currency adRemIBSRet;
  Currency vIBSMonoRet;
  Currency adRemCBSRet;
  Currency vCBSMonoRet;
};
struct TgMonoDif {
  Currency pDifIBS;
  Currency vIBSMonoDif;
  Currency pDifCBS;
  Currency vCBSMonoDif;
};
struct TgIBSCBSMono {
  std::optional<TgMonoPadrao> gMonoPadrao;
  std::optional<TgMonoReten> gMonoReten;
  std::optional<TgMonoRet> gMonoRet;
  std::optional<TgMonoDif> gMonoDif;
  Currency vTotIBSMonoItem;
  Currency vTotCBSMonoItem;
};

// gTransfCred: credits transferred; gAjusteCompet: adjustment of a past period.
struct TgTransfCred {
  Currency vIBS;
  Currency vCBS;
};
struct TgAjusteCompet {
  std::string competApur;
  Currency vIBS;
  Currency vCBS;
};
// gEstornoCred: credits reversed.
struct TgEstornoCred {
  Currency vIBSEstCred;
  Currency vCBSEstCred;
};
// gCredPresOper: presumed credit of the operation, with its IBS and CBS parts.
struct TgCredPres {
  Currency pCredPres;
  Currency vCredPres;
  Currency vCredPresCondSus;
};
struct TgCredPresOper {
  Currency vBCCredPres;
  std::string cCredPres;
  std::optional<TgCredPres> gIBSCredPres;
  std::optional<TgCredPres> gCBSCredPres;
};
// gCredPresIBSZFM: presumed IBS credit of the Manaus free-trade zone.
struct TgCredPresIBSZFM {
  std::string competApur;
  std::string tpCredPresIBSZFM;
  Currency vCredPresIBSZFM;
};

// IBSCBS of an item: CST and classification, then one of gIBSCBS, gIBSCBSMono, gTransfCred and
// gAjusteCompet, then the credit groups.
// gTribSN: the IBS and CBS of a Simples Nacional issuer (item or total).
struct TgTribSN {
  Currency vIBSSN;
  Currency vCBSSN;
};

struct TIBSCBS {
  std::string CST;
  std::string cClassTrib;
  std::string indDoacao;
  std::optional<TgIBSCBS> gIBSCBS;
  std::optional<TgIBSCBSMono> gIBSCBSMono;
  std::optional<TgTransfCred> gTransfCred;
  std::optional<TgAjusteCompet> gAjusteCompet;
  std::optional<TgEstornoCred> gEstornoCred;
  std::optional<TgCredPresOper> gCredPresOper;
  std::optional<TgCredPresIBSZFM> gCredPresIBSZFM;
  std::optional<TgTribSN> gTribSN;
};

// IS (Imposto Seletivo) of an item.
struct TIS {
  std::string CSTIS;
  std::string cClassTribIS;
  Currency vBCIS;
  Currency pIS;
  Currency pISEspec;
  std::string uTrib;
  Currency qTrib;
  Currency vIS;
};

// ---- Totals ------------------------------------------------------------------------------------

struct TgIBSUFTot {
  Currency vDif;
  Currency vDevTrib;
  Currency vIBSUF;
};
struct TgIBSMunTot {
  Currency vDif;
  Currency vDevTrib;
  Currency vIBSMun;
};
struct TgIBSTot {
  TgIBSUFTot gIBSUF;
  TgIBSMunTot gIBSMun;
  Currency vIBS;
  Currency vCredPres;
  Currency vCredPresCondSus;
};
struct TgCBSTot {
  Currency vDif;
  Currency vDevTrib;
  Currency vCBS;
  Currency vCredPres;
  Currency vCredPresCondSus;
};
struct TgMonoTot {
  Currency vIBSMono;
  Currency vCBSMono;
  Currency vIBSMonoReten;
  Currency vCBSMonoReten;
  Currency vIBSMonoRet;
  Currency vCBSMonoRet;
};
struct TgEstornoCredTot {
  Currency vIBSEstCred;
  Currency vCBSEstCred;
};
// IBSCBSTot: the document's IBS and CBS.
struct TIBSCBSTot {
  Currency vBCIBSCBS;
  std::optional<TgIBSTot> gIBS;
  std::optional<TgCBSTot> gCBS;
  std::optional<TgMonoTot> gMono;
  std::optional<TgEstornoCredTot> gEstornoCred;
  std::optional<TgTribSN> gTribSN;
};
// ISTot: the document's Imposto Seletivo.
struct TISTot {
  Currency vIS;
};

// ---- Identification ------------------------------------------------------------------------

// gCompraGov: a purchase by a government body (ente, rate reducer, kind of operation).
struct TgCompraGov {
  std::string tpEnteGov;
  Currency pRedutor;
  std::string tpOperGov;
};
// gPagAntecipado: keys of the documents of an advance payment.
struct TgPagAntecipado {
  std::vector<std::string> refNFe;
};
// gPagAntecipado of a CT-e: the keys of the CT-e of an advance payment.
struct TgPagAntecipadoCTe {
  std::vector<std::string> chCTePagAnt;
};
// DFeReferenciado of an item: a document (and its item) this item refers to.
struct TDFeReferenciado {
  std::string chaveAcesso;
  int32_t nItem = 0;
};

}  // namespace lumidoc::reforma
