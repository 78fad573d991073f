// TNFSe: the in-memory form of one national NFS-e (layout 1.00 and 1.01): the note the issuing
// system generated (infNFSe), the DPS it came from (infNFSe/DPS/infDPS) and the events of the
// note that its file holds. Members follow the groups and tags of the layout, letter case kept:
// tag xNome of DPS/infDPS/toma is DPS.toma.xNome.
//
// Contract:
// - Texts are UTF-8 as written; codes are kept as their text ("1", "02") so that a code the
//   tables do not know is still printed as written. CNPJ and keys may hold letters.
// - Amounts and rates that the XML leaves out are empty optionals: the DANFSe prints "-" for
//   them, and a zero written in the XML stays a zero.
// - A group absent from the XML is a default-built member whose `presente` is false.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "LmdTypes.h"

namespace lumidoc {

inline namespace nfse {

using Valor = std::optional<Currency>;  // an amount, two decimals in the layout
using Taxa = std::optional<double>;     // a rate in percent

// endNac (cMun, CEP) or endExt (cPais, cEndPost, xCidade, xEstProvReg), then the street.
struct TEnderecoNFSe {
  std::string cMun, CEP;                              // national address
  std::string cPais, cEndPost, xCidade, xEstProvReg;  // address abroad
  std::string xLgr, nro, xCpl, xBairro;
  std::string UF;  // only the issuer's enderNac writes it
};

// A party of the note: the issuer (emit), the provider (prest), the taker (toma), the
// intermediary (interm) and the recipient of the operation (IBSCBS/dest).
struct TPessoaNFSe {
  bool presente = false;
  std::string CNPJ, CPF, NIF, cNaoNIF, CAEPF;
  std::string IM;
  std::string xNome, xFant;
  TEnderecoNFSe ender;
  std::string fone, email;
};

// prest/regTrib.
struct TRegTrib {
  std::string opSimpNac, regApTribSN, regEspTrib;
};

struct TPrestador : TPessoaNFSe {
  TRegTrib regTrib;
};

// serv: locPrest, cServ, the work and event groups, infoCompl.
struct TServ {
  std::string cLocPrestacao, cPaisPrestacao;
  std::string cTribNac, cTribMun, xDescServ, cNBS, cIntContrib;
  std::string cObra, inscImobFisc, cCIB;  // obra
  std::string xNomeEvento, idAtvEvt;      // atvEvento/xNome, idAtvEvt
  std::string idDocTec, docRef, xPed, xInfComp;
  std::vector<std::string> xItemPed;  // infoCompl/gItemPed/xItemPed
};

// valores/trib/tribMun.
struct TTribMun {
  bool presente = false;
  std::string tribISSQN, cPaisResult, tpImunidade, tpSusp, nProcesso;
  std::string nBM;
  Valor vRedBCBM;
  Taxa pRedBCBM;
  std::string tpRetISSQN;
  Taxa pAliq;
};

// valores/trib/tribFed.
struct TTribFed {
  bool presente = false;
  std::string CST, tpRetPisCofins;  // piscofins
  Valor vBCPisCofins;
  Taxa pAliqPis, pAliqCofins;
  Valor vPis, vCofins;
  Valor vRetCP, vRetIRRF, vRetCSLL;
};

// valores/trib/totTrib: amounts, percentages, the indicator "not informed" or the Simples rate.
struct TTotTrib {
  Valor vTotTribFed, vTotTribEst, vTotTribMun;
  Taxa pTotTribFed, pTotTribEst, pTotTribMun;
  std::string indTotTrib;
  Taxa pTotTribSN;
};

// DPS/infDPS/valores.
struct TValoresDPS {
  Valor vReceb, vServ;
  Valor vDescIncond, vDescCond;
  Taxa pDR;
  Valor vDR;
  TTribMun tribMun;
  TTribFed tribFed;
  TTotTrib totTrib;
};

// DPS/infDPS/IBSCBS: what the provider declared of the tax reform.
struct TIBSCBSDPS {
  bool presente = false;
  std::string finNFSe, indFinal, cIndOp, tpOper, tpEnteGov, indDest;
  TPessoaNFSe dest;
  std::string CST, cClassTrib, cCredPres;
};

// infNFSe/IBSCBS: what the issuing system computed.
struct TIBSCBSNFSe {
  bool presente = false;
  std::string cLocalidadeIncid, xLocalidadeIncid;
  Taxa pRedutor;
  Valor vBC, vCalcReeRepRes;
  Taxa pIBSUF, pRedAliqUF, pAliqEfetUF;
  Taxa pIBSMun, pRedAliqMun, pAliqEfetMun;
  Taxa pCBS, pRedAliqCBS, pAliqEfetCBS;
  // totCIBS
  Valor vTotNF, vIBSTot, vIBSUF, vIBSMun, vCBS;
};

// DPS/infDPS/subst: the note this one replaces.
struct TSubstituicao {
  std::string chSubstda, cMotivo, xMotivo;
};

struct TInfDPS {
  bool presente = false;
  bool assinado = false;  // the DPS carries its own Signature
  std::string Id;
  std::string versao;
  std::string tpAmb;
  std::string dhEmi;  // as written: the DANFSe prints it without time-zone conversion
  std::string verAplic, serie, nDPS;
  std::string dCompet;  // AAAA-MM-DD
  std::string tpEmit, cMotivoEmisTI, chNFSeRej, cLocEmi;
  TSubstituicao subst;
  TPrestador prest;
  TPessoaNFSe toma, interm;
  TServ serv;
  TValoresDPS valores;
  TIBSCBSDPS IBSCBS;
};

// infNFSe/valores.
struct TValoresNFSe {
  Valor vCalcDR;
  std::string tpBM;
  Valor vCalcBM, vBC;
  Taxa pAliqAplic;
  Valor vISSQN, vTotalRet, vLiq;
};

// An event of the note found in its file. `registrado`: the issuing system's record of it
// (evento/infEvento); a bare request (pedRegEvento) is kept but marks nothing.
struct TEventoNFSe {
  std::string tpEvento;  // "101101", "105102"...
  std::string xDesc;
  std::string chNFSe;
  std::string dhEvento;  // of the request
  std::string dhProc;    // of the record
  std::string nSeqEvento;
  std::string cMotivo, xMotivo;
  std::string chSubstituta;
  bool registrado = false;
};

struct TInfNFSe {
  std::string Id;  // "NFS" and the 50-character key
  std::string versao;
  bool assinado = false;  // the NFS-e carries its Signature
  std::string xLocEmi, xLocPrestacao, nNFSe, cLocIncid, xLocIncid;
  std::string xTribNac, xTribMun, xNBS;
  std::string verAplic, ambGer, tpEmis, procEmi, cStat;
  std::string dhProc;  // as written
  std::string nDFSe;
  TPessoaNFSe emit;
  TValoresNFSe valores;
  std::string xOutInf;
  TIBSCBSNFSe IBSCBS;
  TInfDPS DPS;
};

class TNFSe {
 public:
  TInfNFSe infNFSe;
  std::vector<TEventoNFSe> Eventos;

  // The access key: the Id without "NFS".
  std::string Chave() const;
  // The registered events decide the marks; a cancellation wins over a substitution.
  bool Cancelada() const;
  bool Substituida() const;
};

// The event codes that mark a note: cancellation (101101, and the cancellations by fiscal
// analysis 105104 and by the authority 305101) and substitution (105102).
bool EventoCancela(std::string_view tpEvento);
bool EventoSubstitui(std::string_view tpEvento);

}  // namespace nfse

}  // namespace lumidoc
