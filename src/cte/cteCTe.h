// TCTe: the in-memory form of one CT-e, CT-e OS or CT-e Simplificado. A tree of plain objects whose
// classes and members follow the groups and tags of the national layout, letter case kept: tag
// xNome of group rem is rem.xNome, tag RNTRC of the road group is infCTeNorm.rodo.RNTRC.
//
// Contract:
// - Every group is a plain member, built with its parent and never absent; every repeated
//   group is a list (OwnedList) that owns its items, in XML order. Copying a TCTe (or any group
//   or item) copies the whole subtree.
// - Initial values: text empty, numbers 0, enumerations their member of ordinal 0, except
//   ide.indGlobalizado and infCTeNorm.infCteSub.indAlteraToma, which start as tiNao.
// - Amounts, rates, weights and quantities are Currency (four decimals); the apportioned
//   quantities qtdRat and unidRat are double.
// - Texts are UTF-8. Keys and CNPJ are texts as written: they may hold letters.
// - The groups that layout 4.00 added (emit.CRT, infCTeSupl, infCteComps, the ICMS relief
//   pairs, infPAA) keep their initial values for a document of an older layout; those of the
//   tax reform (imp.IBSCBS, imp.vTotDFe, ide.gCompraGov, ide.gPagAntecipado) are the NF-e's
//   shapes and, as there, empty optionals when the document does not have them; its single
//   texts (ide.tpPagAnt, emit.ISUFEmit) stay empty.
// - A CT-e Simplificado (root CTeSimp, ide.tpCTe 5 or 6) shares the model: its taker is toma
//   (the role in ide.toma03.Toma, the indicator in ide.indIEToma), its deliveries are det, and
//   the groups it holds at infCte level that the CT-e holds in infCTeNorm (infCarga, the modal,
//   cobr, infCteSub) fill infCTeNorm's. Its total/vTPrest and total/vTRec fill vPrest.vTPrest
//   and vPrest.vRec, total/vTotDFe fills imp.vTotDFe; the rest of its total is total.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "LmdTypes.h"
#include "cteConversaoCTe.h"
#include "dfeConversao.h"
#include "dfeEvento.h"
#include "dfeLista.h"
#include "dfeReformaTributaria.h"

namespace lumidoc {

// The NF-e model names several of its groups as this one does (TIde, TEmit, TDest, TICMS...):
// the inline namespace gives the CT-e classes names of their own in the program (the NF-e ones
// live in lumidoc::nfe), while the code of the CT-e side still calls them lumidoc::TIde and so
// on. Code that sees both models names the clashing classes with their namespace
// (lumidoc::cte::TIde).
inline namespace cte {

// ---------------------------------------------------------------------------------------------
// Identity, identification and complement
// ---------------------------------------------------------------------------------------------

// Path infCTe: the attributes of "infCte".
class TInfCTe {
 public:
  std::string Id;     // the Id attribute as written: "CTe" and the 44-character key
  double versao = 0;  // layout version: 2.00 is 2, 3.00 is 3

  // versao="N.NN" (two decimals, "." as separator, whatever the locale); 2.00 while versao
  // is 0 or less.
  std::string VersaoStr() const;
};

// The address of a party: ide.toma4.enderToma, toma.enderToma, rem.enderReme,
// exped.enderExped, receb.enderReceb, dest.enderDest.
struct TEndereco {
  std::string xLgr;
  std::string nro;
  std::string xCpl;
  std::string xBairro;
  int32_t cMun = 0;
  std::string xMun;
  int32_t CEP = 0;
  std::string UF;
  int32_t cPais = 0;
  std::string xPais;
};

// Path ide.toma03 (XML "toma03", in layout 3.00 "toma3"). Toma names the taker whichever of
// toma03 and toma4 the document used.
struct TToma03 {
  TcteTomador Toma = TcteTomador::tmRemetente;
};

// Path ide.toma4: a taker who is none of the parties.
struct TToma4 {
  TcteTomador toma = TcteTomador::tmRemetente;
  std::string CNPJCPF;
  std::string IE;
  std::string xNome;
  std::string xFant;
  std::string fone;
  TEndereco enderToma;
  std::string email;
};

// Path ide.infPercurso[i].
struct TinfPercursoCollectionItem {
  std::string UFPer;
};
using TinfPercursoCollection = OwnedList<TinfPercursoCollectionItem>;

// Path ide.gMultaJuros: the CT-e that this one charges fines and interest on.
struct TgMultaJuros {
  std::string chCTeRef;
};

// Path ide.
struct TIde {
  int32_t cUF = 0;
  int32_t cCT = 0;
  int32_t CFOP = 0;
  std::string natOp;
  TcteFormaPagamento forPag = TcteFormaPagamento::fpPago;  // layouts before 3.00
  int32_t modelo = 0;                                      // XML "mod"
  int32_t serie = 0;
  int32_t nCT = 0;
  TDateTime dhEmi = 0;
  TdfeTipoImpressao tpImp = TdfeTipoImpressao::tiSemGeracao;
  TdfeTipoEmissao tpEmis = TdfeTipoEmissao::teNormal;
  int32_t cDV = 0;
  TdfeTipoAmbiente tpAmb = TdfeTipoAmbiente::taProducao;
  TcteTipoCTe tpCTe = TcteTipoCTe::tcNormal;
  TdfeProcessoEmissao procEmi = TdfeProcessoEmissao::peAplicativoContribuinte;
  std::string verProc;
  TIndicador indGlobalizado = TIndicador::tiNao;
  std::string refCTe;  // XML "refCTE"
  int32_t cMunEnv = 0;
  std::string xMunEnv;
  std::string UFEnv;
  TcteModal modal = TcteModal::mdRodoviario;
  TcteTipoServico tpServ = TcteTipoServico::tsNormal;
  std::string tpServCodigo;  // the code as written, when the table does not know it
  int32_t cMunIni = 0;
  std::string xMunIni;
  std::string UFIni;
  int32_t cMunFim = 0;
  std::string xMunFim;
  std::string UFFim;
  TcteRetira retira = TcteRetira::rtSim;
  std::string xDetRetira;
  TdfeindIEDest indIEToma = TdfeindIEDest::inContribuinte;  // layout 3.00
  TToma03 toma03;
  TToma4 toma4;
  TinfPercursoCollection infPercurso;
  TDateTime dhCont = 0;
  std::string xJust;
  std::optional<reforma::TgCompraGov> gCompraGov;  // layout 4.00, tax reform; empty when absent
  std::string tpPagAnt;                            // layout 4.00, tax reform
  std::optional<reforma::TgPagAntecipadoCTe> gPagAntecipado;  // layout 4.00, tax reform
  std::optional<TgMultaJuros> gMultaJuros;  // empty when the document is no such charge
};

// Path Compl.fluxo.pass[i].
struct TPassCollectionItem {
  std::string xPass;
};
using TPassCollection = OwnedList<TPassCollectionItem>;

// Path Compl.fluxo.
struct TFluxo {
  std::string xOrig;
  TPassCollection pass;
  std::string xDest;
  std::string xRota;
};

// The groups of the planned delivery.
struct TSemData {
  TcteTipoDataPeriodo tpPer = TcteTipoDataPeriodo::tdSemData;
};
struct TComData {
  TcteTipoDataPeriodo tpPer = TcteTipoDataPeriodo::tdSemData;
  TDateTime dProg = 0;  // a date
};
struct TNoPeriodo {
  TcteTipoDataPeriodo tpPer = TcteTipoDataPeriodo::tdSemData;
  TDateTime dIni = 0;  // a date
  TDateTime dFim = 0;  // a date
};
struct TSemHora {
  TcteTipoHorarioIntervalo tpHor = TcteTipoHorarioIntervalo::thSemHorario;
};
struct TComHora {
  TcteTipoHorarioIntervalo tpHor = TcteTipoHorarioIntervalo::thSemHorario;
  TDateTime hProg = 0;  // a time of day
};
struct TNoInter {
  TcteTipoHorarioIntervalo tpHor = TcteTipoHorarioIntervalo::thSemHorario;
  TDateTime hIni = 0;  // a time of day
  TDateTime hFim = 0;  // a time of day
};

// Path Compl.Entrega. TipoData and TipoHora say which date group and which time group the
// document used.
struct TEntrega {
  TcteTipoDataPeriodo TipoData = TcteTipoDataPeriodo::tdSemData;
  TcteTipoHorarioIntervalo TipoHora = TcteTipoHorarioIntervalo::thSemHorario;
  TSemData semData;
  TComData comData;
  TNoPeriodo noPeriodo;
  TSemHora semHora;
  TComHora comHora;
  TNoInter noInter;
};

// Path Compl.ObsCont[i] (for the taxpayer) and compl.ObsFisco[i] (for the tax authority).
struct TObsContCollectionItem {
  std::string xCampo;  // the xCampo attribute
  std::string xTexto;
};
using TObsContCollection = OwnedList<TObsContCollectionItem>;
struct TObsFiscoCollectionItem {
  std::string xCampo;  // the xCampo attribute
  std::string xTexto;
};
using TObsFiscoCollection = OwnedList<TObsFiscoCollectionItem>;

// Path Compl (XML "compl").
struct TCompl {
  std::string xCaracAd;
  std::string xCaracSer;
  std::string xEmi;
  TFluxo fluxo;
  TEntrega Entrega;
  std::string origCalc;
  std::string destCalc;
  std::string xObs;
  TObsContCollection ObsCont;
  TObsFiscoCollection ObsFisco;
};

// ---------------------------------------------------------------------------------------------
// The parties
// ---------------------------------------------------------------------------------------------

// Path emit.enderEmit: the issuer's address has no country and holds its telephone.
struct TEnderEmit {
  std::string xLgr;
  std::string nro;
  std::string xCpl;
  std::string xBairro;
  int32_t cMun = 0;
  std::string xMun;
  int32_t CEP = 0;
  std::string UF;
  std::string fone;
};

// Path emit.
struct TEmit {
  std::string CNPJ;
  std::string IE;
  std::string IEST;
  std::string xNome;
  std::string xFant;
  TEnderEmit enderEmit;
  TdfeCRT CRT = TdfeCRT::crtSimplesNacional;  // layout 4.00; the first member when absent
  std::string ISUFEmit;                       // layout 4.00, tax reform
};

// Path toma: the service taker named outside ide (layout 3.00, the CT-e OS and the CT-e
// Simplificado, whose taker's data are here whatever its role).
struct TToma {
  std::string CNPJCPF;
  std::string IE;
  std::string xNome;
  std::string xFant;
  std::string ISUF;  // CT-e Simplificado
  std::string fone;
  TEndereco enderToma;
  std::string email;
};

// Path rem.locColeta: the pick-up place.
struct TLocColeta {
  std::string CNPJCPF;
  std::string xNome;
  std::string xLgr;
  std::string nro;
  std::string xCpl;
  std::string xBairro;
  int32_t cMun = 0;
  std::string xMun;
  std::string UF;
};

// Path rem: the sender.
struct TRem {
  std::string CNPJCPF;
  std::string IE;
  std::string xNome;
  std::string xFant;
  std::string fone;
  TEndereco enderReme;
  std::string email;
  TLocColeta locColeta;
};

// Path exped: the dispatcher.
struct TExped {
  std::string CNPJCPF;
  std::string IE;
  std::string xNome;
  std::string fone;
  TEndereco enderExped;
  std::string email;
};

// Path receb: the receiver.
struct TReceb {
  std::string CNPJCPF;
  std::string IE;
  std::string xNome;
  std::string fone;
  TEndereco enderReceb;
  std::string email;
};

// Path dest.locEnt: the delivery place.
struct TLocEnt {
  std::string CNPJCPF;
  std::string xNome;
  std::string xLgr;
  std::string nro;
  std::string xCpl;
  std::string xBairro;
  int32_t cMun = 0;
  std::string xMun;
  std::string UF;
};

// Path dest: the addressee.
struct TDest {
  std::string CNPJCPF;
  std::string IE;
  std::string xNome;
  std::string fone;
  std::string ISUF;
  TEndereco enderDest;
  std::string email;
  TLocEnt locEnt;
};

// ---------------------------------------------------------------------------------------------
// Values of the service and taxes
// ---------------------------------------------------------------------------------------------

// Path vPrest.Comp[i]: a component of the price.
struct TCompCollectionItem {
  std::string xNome;
  Currency vComp;
};
using TCompCollection = OwnedList<TCompCollectionItem>;

// Path vPrest.
struct TVPrest {
  Currency vTPrest;
  Currency vRec;
  TCompCollection Comp;
};

// The ICMS situations (path imp.ICMS.ICMSnn). vICMSDeson and cBenef (relieved ICMS and the
// code of the tax benefit) come with layout 4.00.
struct TCST00 {
  TdfeCSTIcms CST = TdfeCSTIcms::cst00;
  Currency vBC;
  Currency pICMS;
  Currency vICMS;
};
struct TCST20 {
  TdfeCSTIcms CST = TdfeCSTIcms::cst00;
  Currency pRedBC;
  Currency vBC;
  Currency pICMS;
  Currency vICMS;
  Currency vICMSDeson;
  std::string cBenef;
};
// CST 40, 41 or 51.
struct TCST45 {
  TdfeCSTIcms CST = TdfeCSTIcms::cst00;
  Currency vICMSDeson;
  std::string cBenef;
};
struct TCST60 {
  TdfeCSTIcms CST = TdfeCSTIcms::cst00;
  Currency vBCSTRet;
  Currency vICMSSTRet;
  Currency pICMSSTRet;
  Currency vCred;
  Currency vICMSDeson;
  std::string cBenef;
};
struct TCST90 {
  TdfeCSTIcms CST = TdfeCSTIcms::cst00;
  Currency pRedBC;
  Currency vBC;
  Currency pICMS;
  Currency vICMS;
  Currency vCred;
  Currency vICMSDeson;
  std::string cBenef;
};
struct TICMSOutraUF {
  TdfeCSTIcms CST = TdfeCSTIcms::cst00;
  Currency pRedBCOutraUF;
  Currency vBCOutraUF;
  Currency pICMSOutraUF;
  Currency vICMSOutraUF;
  Currency vICMSDeson;
  std::string cBenef;
};
struct TICMSSN {
  int32_t indSN = 0;
};

// Path imp.ICMS: one group per situation; SituTrib says which one the document used.
struct TICMS {
  TdfeCSTIcms SituTrib = TdfeCSTIcms::cst00;
  TCST00 ICMS00;
  TCST20 ICMS20;
  TCST45 ICMS45;
  TCST60 ICMS60;
  TCST90 ICMS90;
  TICMSOutraUF ICMSOutraUF;
  TICMSSN ICMSSN;
};

// Path imp.ICMSUFFim: ICMS shared with the destination state.
struct TICMSUFFim {
  Currency vBCUFFim;
  Currency pFCPUFFim;
  Currency pICMSUFFim;
  Currency pICMSInter;
  Currency pICMSInterPart;
  Currency vFCPUFFim;
  Currency vICMSUFFim;
  Currency vICMSUFIni;
};

// Path imp.infTribFed: federal taxes.
struct TinfTribFed {
  Currency vPIS;
  Currency vCOFINS;
  Currency vIR;
  Currency vINSS;
  Currency vCSLL;
};

// Path imp.
struct TImp {
  TICMS ICMS;
  Currency vTotTrib;
  std::string infAdFisco;
  TICMSUFFim ICMSUFFim;
  TinfTribFed infTribFed;
  // Layout 4.00, tax reform (the groups shared with the NF-e, dfeReformaTributaria.h); empty
  // when the document does not have them.
  std::optional<reforma::TIBSCBS> IBSCBS;
  std::optional<Currency> vTotDFe;  // the document's total with the taxes charged on top
};

// ---------------------------------------------------------------------------------------------
// Normal CT-e information: cargo, documents, previous documents, insurance
// ---------------------------------------------------------------------------------------------

// Path infCTeNorm.infCarga.infQ[i].
struct TInfQCollectionItem {
  TUnidMed cUnid = TUnidMed::uM3;  // the layout's number: "06" or more holds that number
  std::string tpMed;
  Currency qCarga;
};
using TInfQCollection = OwnedList<TInfQCollectionItem>;

// Path infCTeNorm.infCarga.
struct TInfCarga {
  Currency vCarga;
  std::string proPred;
  std::string xOutCat;
  TInfQCollection infQ;
  Currency vCargaAverb;
};

// A seal of a transport unit or of a cargo unit.
struct TlacUnidTranspCollectionItem {
  std::string nLacre;
};
using TlacUnidTranspCollection = OwnedList<TlacUnidTranspCollectionItem>;
struct TlacUnidCargaCollectionItem {
  std::string nLacre;
};
using TlacUnidCargaCollection = OwnedList<TlacUnidCargaCollectionItem>;

// A cargo unit.
struct TinfUnidCargaCollectionItem {
  TdfeUnidCarga tpUnidCarga = TdfeUnidCarga::ucContainer;
  std::string idUnidCarga;
  TlacUnidCargaCollection lacUnidCarga;
  double qtdRat = 0;
};
// The cargo units inside a transport unit.
class TinfUnidCargaCollection : public OwnedList<TinfUnidCargaCollectionItem> {};

// A transport unit.
struct TinfUnidTranspCollectionItem {
  TdfeUnidTransp tpUnidTransp = TdfeUnidTransp::utRodoTracao;
  std::string idUnidTransp;
  TlacUnidTranspCollection lacUnidTransp;
  TinfUnidCargaCollection infUnidCarga;
  double qtdRat = 0;
};

// Each kind of document has list classes of its own for its units.
class TinfUnidTranspNFCollection : public OwnedList<TinfUnidTranspCollectionItem> {};
class TinfUnidCargaNFCollection : public OwnedList<TinfUnidCargaCollectionItem> {};
class TinfUnidTranspNFeCollection : public OwnedList<TinfUnidTranspCollectionItem> {};
class TinfUnidCargaNFeCollection : public OwnedList<TinfUnidCargaCollectionItem> {};
class TinfUnidTranspOutrosCollection : public OwnedList<TinfUnidTranspCollectionItem> {};
class TinfUnidCargaOutrosCollection : public OwnedList<TinfUnidCargaCollectionItem> {};

// Path infCTeNorm.infDoc.infNF[i]: a paper invoice.
struct TInfNFCollectionItem {
  std::string nRoma;
  std::string nPed;
  TcteModeloNF modelo = TcteModeloNF::moNF011AAvulsa;  // XML "mod"
  std::string serie;
  std::string nDoc;
  TDateTime dEmi = 0;
  Currency vBC;
  Currency vICMS;
  Currency vBCST;
  Currency vST;
  Currency vProd;
  Currency vNF;
  int32_t nCFOP = 0;
  Currency nPeso;
  std::string PIN;
  TDateTime dPrev = 0;
  TinfUnidTranspNFCollection infUnidTransp;
  TinfUnidCargaNFCollection infUnidCarga;
};
using TInfNFCollection = OwnedList<TInfNFCollectionItem>;

// Path infCTeNorm.infDoc.infNFe[i]: an electronic invoice by its key.
struct TInfNFeCollectionItem {
  std::string chave;
  std::string PIN;
  TDateTime dPrev = 0;
  TinfUnidTranspNFeCollection infUnidTransp;
  TinfUnidCargaNFeCollection infUnidCarga;
};
using TInfNFeCollection = OwnedList<TInfNFeCollectionItem>;

// Path infCTeNorm.infDoc.infOutros[i]: another document.
struct TInfOutrosCollectionItem {
  TcteTipoDocumento tpDoc = TcteTipoDocumento::tdDeclaracao;
  std::string descOutros;
  std::string nDoc;
  TDateTime dEmi = 0;
  Currency vDocFisc;
  TDateTime dPrev = 0;
  TinfUnidTranspOutrosCollection infUnidTransp;
  TinfUnidCargaOutrosCollection infUnidCarga;
};
using TInfOutrosCollection = OwnedList<TInfOutrosCollectionItem>;

// Path infCTeNorm.infDoc.
struct TInfDoc {
  TInfNFCollection infNF;
  TInfNFeCollection infNFe;
  TInfOutrosCollection infOutros;
};

// Path infCTeNorm.docAnt.emiDocAnt[i].idDocAnt[j].idDocAntPap[k]: a paper document.
struct TIdDocAntPapCollectionItem {
  TcteTipoDocumentoAnterior tpDoc = TcteTipoDocumentoAnterior::daCTRC;
  std::string serie;
  std::string subser;
  std::string nDoc;
  TDateTime dEmi = 0;
};
using TIdDocAntPapCollection = OwnedList<TIdDocAntPapCollectionItem>;

// Path ...idDocAnt[j].idDocAntEle[k]: an electronic document. Layout 3.00 fills chCTe, the
// older ones chave.
struct TIdDocAntEleCollectionItem {
  std::string chave;
  std::string chCTe;
};
using TIdDocAntEleCollection = OwnedList<TIdDocAntEleCollectionItem>;

struct TIdDocAntCollectionItem {
  TIdDocAntPapCollection idDocAntPap;
  TIdDocAntEleCollection idDocAntEle;
};
using TIdDocAntCollection = OwnedList<TIdDocAntCollectionItem>;

// Path infCTeNorm.docAnt.emiDocAnt[i]: an issuer of earlier documents.
struct TEmiDocAntCollectionItem {
  std::string CNPJCPF;
  std::string IE;
  std::string UF;
  std::string xNome;
  TIdDocAntCollection idDocAnt;
};
using TEmiDocAntCollection = OwnedList<TEmiDocAntCollectionItem>;

// Path infCTeNorm.docAnt.
struct TDocAnt {
  TEmiDocAntCollection emiDocAnt;
};

// Path infCTeNorm.seg[i]: insurance.
struct TSegCollectionItem {
  TcteRspSeg respSeg = TcteRspSeg::rsRemetente;
  std::string xSeg;
  std::string nApol;
  std::string nAver;
  Currency vCarga;
};
using TSegCollection = OwnedList<TSegCollectionItem>;

// ---------------------------------------------------------------------------------------------
// Modal groups (inside infCTeNorm; the layout's "infModal" wrapper has no class)
// ---------------------------------------------------------------------------------------------

// Road: infCTeNorm.rodo.
struct TEmiOCC {
  std::string CNPJ;
  std::string cInt;
  std::string IE;
  std::string UF;
  std::string fone;
};
struct TOccCollectionItem {
  std::string serie;
  int32_t nOcc = 0;
  TDateTime dEmi = 0;
  TEmiOCC emiOcc;
};
using TOccCollection = OwnedList<TOccCollectionItem>;

struct TValePedCollectionItem {
  std::string CNPJForn;
  std::string nCompra;
  std::string CNPJPg;
  Currency vValePed;
};
using TValePedCollection = OwnedList<TValePedCollectionItem>;

// The owner of a vehicle that is not the carrier's own.
struct TProp {
  std::string CNPJCPF;
  std::string RNTRC;
  std::string xNome;
  std::string IE;
  std::string UF;
  TcteProp tpProp = TcteProp::tpTACAgregado;
};
struct TVeicCollectionItem {
  std::string cInt;
  std::string RENAVAM;
  std::string placa;
  int32_t tara = 0;
  int32_t capKG = 0;
  int32_t capM3 = 0;
  TcteTipoPropriedade tpProp = TcteTipoPropriedade::tpProprio;
  TcteTipoVeiculo tpVeic = TcteTipoVeiculo::tvTracao;
  TcteTipoRodado tpRod = TcteTipoRodado::trNaoAplicavel;
  TcteTipoCarroceria tpCar = TcteTipoCarroceria::tcNaoAplicavel;
  std::string UF;
  TProp Prop;
};
using TVeicCollection = OwnedList<TVeicCollectionItem>;

struct TLacRodoCollectionItem {
  std::string nLacre;
};
using TLacRodoCollection = OwnedList<TLacRodoCollectionItem>;

struct TMotoCollectionItem {
  std::string xNome;
  std::string CPF;
};
using TMotoCollection = OwnedList<TMotoCollectionItem>;

struct TRodo {
  std::string RNTRC;
  TDateTime dPrev = 0;  // before 2.00 the documents' date lives here
  TcteLotacao lota = TcteLotacao::ltNao;
  std::string CIOT;
  TOccCollection occ;
  TValePedCollection valePed;
  TVeicCollection veic;
  TLacRodoCollection lacRodo;
  TMotoCollection moto;
};

// Road passenger service: infCTeNorm.rodoOS.
struct TPropOS {
  std::string CNPJCPF;
  std::string TAF;
  std::string NroRegEstadual;
  std::string xNome;
  std::string IE;
  std::string UF;
  TcteProp tpProp = TcteProp::tpTACAgregado;
};
struct TVeicOS {
  std::string placa;
  std::string RENAVAM;
  TPropOS prop;
  std::string UF;
};
struct TinfFretamento {
  TtpFretamento tpFretamento = TtpFretamento::tfNenhum;
  TDateTime dhViagem = 0;
};
struct TRodoOS {
  std::string TAF;
  std::string NroRegEstadual;
  TVeicOS veic;
  TinfFretamento infFretamento;
};

// Air: infCTeNorm.aereo.
struct TTarifa {
  std::string CL;
  std::string cTar;
  Currency vTar;
};
struct TpInfManuCollectionItem {
  TpInfManu nInfManu = TpInfManu::imCEEAV;
};
using TpInfManuCollection = OwnedList<TpInfManuCollectionItem>;
struct TNatCarga {
  std::string xDime;
  TpInfManuCollection cinfManu;
  std::string cIMP;
};
struct TAereo {
  int32_t nMinu = 0;
  std::string nOCA;
  TDateTime dPrevAereo = 0;
  std::string xLAgEmi;
  std::string IdT;
  TTarifa tarifa;
  TNatCarga natCarga;
};

// Waterway: infCTeNorm.aquav.
struct TBalsaCollectionItem {
  std::string xBalsa;
};
using TBalsaCollection = OwnedList<TBalsaCollectionItem>;
struct TLacreCollectionItem {
  std::string nLacre;
};
using TLacreCollection = OwnedList<TLacreCollectionItem>;
struct TInfNFAquavCollectionItem {
  std::string serie;
  std::string nDoc;
  double unidRat = 0;
};
using TInfNFAquavCollection = OwnedList<TInfNFAquavCollectionItem>;
struct TInfNFeAquavCollectionItem {
  std::string chave;
  double unidRat = 0;
};
using TInfNFeAquavCollection = OwnedList<TInfNFeAquavCollectionItem>;
struct TInfDocAquav {
  TInfNFAquavCollection infNF;
  TInfNFeAquavCollection infNFe;
};
// A container.
struct TdetContCollectionItem {
  std::string nCont;
  TLacreCollection Lacre;
  TInfDocAquav infDoc;
};
using TdetContCollection = OwnedList<TdetContCollectionItem>;
struct TAquav {
  Currency vPrest;
  Currency vAFRMM;
  std::string nBooking;
  std::string nCtrl;
  std::string xNavio;
  TBalsaCollection balsa;
  std::string nViag;
  TcteDirecao direc = TcteDirecao::drNorte;
  std::string prtEmb;
  std::string prtTrans;
  std::string prtDest;
  TTipoNavegacao tpNav = TTipoNavegacao::tnInterior;
  std::string irin;
  TdetContCollection detCont;
};

// Rail: infCTeNorm.ferrov.
struct TTrafMut {
  bool presente = false;  // the group is in the document
  TcteTrafegoMutuo respFat = TcteTrafegoMutuo::tmOrigem;
  TcteTrafegoMutuo ferrEmi = TcteTrafegoMutuo::tmOrigem;
};
struct TEnderFerro {
  std::string xLgr;
  std::string nro;
  std::string xCpl;
  std::string xBairro;
  int32_t cMun = 0;
  std::string xMun;
  int32_t CEP = 0;
  std::string UF;
};
// A railway involved.
struct TFerroEnvCollectionItem {
  std::string CNPJ;
  std::string cInt;
  std::string IE;
  std::string xNome;
  TEnderFerro enderFerro;
};
using TFerroEnvCollection = OwnedList<TFerroEnvCollectionItem>;
// A wagon.
struct TDetVagCollectionItem {
  int32_t nVag = 0;
  Currency cap;
  std::string tpVag;
  Currency pesoR;
  Currency pesoBC;
};
using TDetVagCollection = OwnedList<TDetVagCollectionItem>;
struct TFerrov {
  TcteTipoTrafego tpTraf = TcteTipoTrafego::ttProprio;
  TTrafMut trafMut;
  std::string fluxo;
  std::string idTrem;
  Currency vFrete;
  TFerroEnvCollection ferroEnv;
  TDetVagCollection detVag;
};

// Pipeline: infCTeNorm.duto. The layout gives vTar six decimals; all are kept.
struct TDuto {
  double vTar = 0;
  TDateTime dIni = 0;  // a date
  TDateTime dFim = 0;  // a date
};

// Multimodal: infCTeNorm.multimodal.
struct TMultimodal {
  std::string COTM;
  TdfeindNegociavel indNegociavel = TdfeindNegociavel::inNaoNegociavel;
  std::string xSeg;
  std::string CNPJ;
  std::string nApol;
  std::string nAver;
};

// ---------------------------------------------------------------------------------------------
// Normal CT-e information: the groups after the modal
// ---------------------------------------------------------------------------------------------

// Path infCTeNorm.peri[i]: dangerous goods; quantities as the XML writes them.
struct TPeriCollectionItem {
  std::string nONU;
  std::string xNomeAE;
  std::string xClaRisco;
  std::string grEmb;
  std::string qTotProd;
  std::string qVolTipo;
  std::string pontoFulgor;
  std::string qTotEmb;
  TpUniMed uniAP = TpUniMed::umKG;
};
using TPeriCollection = OwnedList<TPeriCollectionItem>;

// Path infCTeNorm.veicNovos[i]: new vehicles transported.
struct TVeicNovosCollectionItem {
  std::string chassi;
  std::string cCor;
  std::string xCor;
  std::string cMod;
  Currency vUnit;
  Currency vFrete;
};
using TVeicNovosCollection = OwnedList<TVeicNovosCollectionItem>;

// Path infCTeNorm.cobr.
struct TFat {
  std::string nFat;
  Currency vOrig;
  Currency vDesc;
  Currency vLiq;
};
struct TDupCollectionItem {
  std::string nDup;
  TDateTime dVenc = 0;
  Currency vDup;
};
using TDupCollection = OwnedList<TDupCollectionItem>;
struct TCobr {
  TFat fat;
  TDupCollection dup;
};

// Path infCTeNorm.infCteSub: the CT-e that a substitute replaces.
struct TRefNF {
  std::string CNPJCPF;
  std::string modelo;  // the model code as written, e.g. "01"
  int32_t serie = 0;
  int32_t subserie = 0;
  int32_t nro = 0;
  Currency valor;
  TDateTime dEmi = 0;
};
struct TTomaICMS {
  std::string refNFe;
  TRefNF refNF;
  std::string refCte;
};
struct TTomaNaoICMS {
  std::string refCteAnu;
};
struct TInfCteSub {
  std::string chCte;
  std::string refCteAnu;  // layout 3.00
  TTomaICMS tomaICMS;
  TTomaNaoICMS tomaNaoICMS;
  TIndicador indAlteraToma = TIndicador::tiNao;
};

struct TinfGlobalizado {
  std::string xObs;
};

struct TinfCTeMultimodalCollectionItem {
  std::string chCTeMultimodal;
};
using TinfCTeMultimodalCollection = OwnedList<TinfCTeMultimodalCollectionItem>;
struct TinfServVinc {
  TinfCTeMultimodalCollection infCTeMultimodal;
};

struct TinfServico {
  std::string xDescServ;
  Currency qCarga;
};

struct TinfDocRefCollectionItem {
  std::string nDoc;
  std::string serie;
  std::string subserie;
  TDateTime dEmi = 0;
  Currency vDoc;
};
using TinfDocRefCollection = OwnedList<TinfDocRefCollectionItem>;

// Path infCTeNorm: the information of a normal or substitute CT-e.
struct TInfCTeNorm {
  TInfCarga infCarga;
  TInfDoc infDoc;
  TDocAnt docAnt;
  TSegCollection seg;
  TRodo rodo;
  TRodoOS rodoOS;
  TAereo aereo;
  TAquav aquav;
  TFerrov ferrov;
  TDuto duto;
  TMultimodal multimodal;
  TPeriCollection peri;
  TVeicNovosCollection veicNovos;
  TCobr cobr;
  TInfCteSub infCteSub;
  TinfGlobalizado infGlobalizado;
  TinfServVinc infServVinc;
  TinfServico infServico;
  TinfDocRefCollection infDocRef;
  std::string refCTeCanc;
};

// ---------------------------------------------------------------------------------------------
// Complement, annulment and the groups at the end
// ---------------------------------------------------------------------------------------------

// Path infCteComp: the complemented CT-e (XML "chCTe" in layout 3.00, "chave" before).
struct TInfCteComp {
  std::string chave;
};
// Layout 4.00 lets a complement name up to ten CT-e: one item per "infCteComp" occurrence,
// in XML order (infCteComp is the first of them).
using TInfCteCompCollection = OwnedList<TInfCteComp>;

// Path infCteAnu.
struct TInfCteAnu {
  std::string chCTe;
  TDateTime dEmi = 0;  // a date
};

// Path autXML[i].
struct TautXMLCollectionItem {
  std::string CNPJCPF;
};
using TautXMLCollection = OwnedList<TautXMLCollectionItem>;

// Path infRespTec.
struct TinfRespTec {
  std::string CNPJ;
  std::string xContato;
  std::string email;
  std::string fone;
  int32_t idCSRT = 0;
  std::string hashCSRT;
};

// Path infCTeSupl (layout 4.00): the text of the QR code that the DACTE prints.
struct TinfCTeSupl {
  std::string qrCodCTe;
};

// Path infPAA (layout 4.00): the signature of the signing provider.
struct TRSAKeyValue {
  std::string Modulus;
  std::string Exponent;
};
struct TPAASignature {
  std::string SignatureValue;
  TRSAKeyValue RSAKeyValue;
};
struct TinfPAA {
  std::string CNPJPAA;
  TPAASignature PAASignature;
};

// Path procCTe: the authorisation protocol ("protCTe"). The reader fills tpAmb to xMotivo;
// the other members serve XML generation, which this program does not do.
struct TProcCTe {
  TGerador Gerador;
  std::string PathCTe;
  std::string PathRetConsReciCTe;
  std::string PathRetConsSitCTe;
  TdfeTipoAmbiente tpAmb = TdfeTipoAmbiente::taProducao;
  std::string verAplic;
  std::string chCTe;
  TDateTime dhRecbto = 0;
  std::string nProt;  // non-empty: the document carries an authorisation protocol
  std::string digVal;
  int32_t cStat = 0;  // the authority's status code of the protocol
  std::string xMotivo;
  std::string Id;
  std::string Versao;
  std::string XML_CTe;
  std::string XML_prot;
};

// Path signature: the XML signature as read; nothing verifies it.
struct TSignature {
  TGerador Gerador;
  std::string URI;
  std::string DigestValue;
  std::string SignatureValue;
  std::string X509Certificate;
};

// ---------------------------------------------------------------------------------------------
// The deliveries and totals of a CT-e Simplificado
// ---------------------------------------------------------------------------------------------

// Path det[i].infDocAnt[j].infNFeTranspParcial[k]: an NF-e partly carried.
struct TinfNFeTranspParcialCollectionItem {
  std::string chNFe;
};
using TinfNFeTranspParcialCollection = OwnedList<TinfNFeTranspParcialCollectionItem>;

// Path det[i].infDocAnt[j]: a previous CT-e of the delivery.
struct TinfDocAntSimpCollectionItem {
  std::string chCTe;
  std::string tpPrest;  // "1" total, "2" partial, as written
  TinfNFeTranspParcialCollection infNFeTranspParcial;
};
using TinfDocAntSimpCollection = OwnedList<TinfDocAntSimpCollectionItem>;

// Path det[i]: one delivery, with its own route, values and documents. Its NF-e (XML "chNFe")
// are the CT-e's document items, key in chave.
struct TDetSimpCollectionItem {
  int32_t nItem = 0;
  int32_t cMunIni = 0;
  std::string xMunIni;
  int32_t cMunFim = 0;
  std::string xMunFim;
  Currency vPrest;
  Currency vRec;
  TCompCollection Comp;
  TInfNFeCollection infNFe;
  TinfDocAntSimpCollection infDocAnt;
  std::optional<reforma::TIBSCBS> IBSCBS;  // empty when absent (document-level IBS/CBS)
  std::optional<Currency> vPrestLiq;
};
using TDetSimpCollection = OwnedList<TDetSimpCollectionItem>;

// Path total: what a CT-e Simplificado's total holds beyond vTPrest, vTRec and vTotDFe.
struct TTotalSimp {
  std::optional<Currency> vTPrestLiq;
  std::optional<reforma::TIBSCBSTot> IBSCBSTot;
};

// ---------------------------------------------------------------------------------------------
// The root
// ---------------------------------------------------------------------------------------------

// infCTeNorm, infCteComp and infCteAnu exist in every tree; ide.tpCTe says which one carries
// data (normal or substitute: infCTeNorm; complement: infCteComp; annulment: infCteAnu).
class TCTe {
 public:
  TInfCTe infCTe;
  TIde ide;
  TCompl Compl;  // XML "compl", whose name C++ reserves
  TEmit emit;
  TToma toma;
  TRem rem;
  TExped exped;
  TReceb receb;
  TDest dest;
  TVPrest vPrest;
  TImp imp;
  TInfCTeNorm infCTeNorm;
  TInfCteComp infCteComp;
  TInfCteCompCollection infCteComps;  // layout 4.00
  TInfCteAnu infCteAnu;
  TDetSimpCollection det;  // CT-e Simplificado
  TTotalSimp total;        // CT-e Simplificado
  TautXMLCollection autXML;
  TinfRespTec infRespTec;
  TinfCTeSupl infCTeSupl;  // layout 4.00
  TinfPAA infPAA;          // layout 4.00
  TProcCTe procCTe;
  // The registered cancellation, when the file holds it inside the cteProc or beside it.
  TEventoRegistrado Cancelamento;
  // The registered EPEC (110113): its protocol is the DACTE's registration number.
  TEventoRegistrado EPEC;
  TSignature signature;
};

// A CT-e Simplificado (tpCTe 5) or its substitute (6): the key cannot tell it.
inline bool EhSimplificado(const TCTe &cte) {
  return cte.ide.tpCTe == TcteTipoCTe::tcSimplificado ||
         cte.ide.tpCTe == TcteTipoCTe::tcSubstSimplificado;
}

}  // namespace cte
}  // namespace lumidoc
