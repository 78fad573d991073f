// TNFe: the in-memory form of one NF-e or NFC-e. A tree of plain objects
// whose classes and members follow the groups and tags of the national layout, letter case
// kept: tag xNome of group emit is Emit.xNome, tag vProd of item i is Det[i].Prod.vProd.
//
// Contract:
// - Every group is a plain member, built with its parent and never absent; every repeated
//   group is a list (OwnedList) that owns its items. Nothing is shared; copying a TNFe (or any
//   group or item) copies the whole subtree.
// - Initial values: text empty, numbers 0, enumerations their member of ordinal 0, except where
//   a member below is given another.
// - Money, quantities, weights and rates are Currency (four decimals); the unit prices
//   Prod.vUnCom and Prod.vUnTrib and the cane totals are double.
// - Texts are UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "LmdTypes.h"
#include "dfeConversao.h"
#include "dfeConversaoNFe.h"
#include "dfeEvento.h"
#include "dfeLista.h"
#include "dfeReformaTributaria.h"

namespace lumidoc {

// The CT-e model names several of its groups as this one does (TIde, TEmit, TDest, TICMS...):
// the inline namespace gives the NF-e classes names of their own in the program, while the
// code of the NF-e side still calls them lumidoc::TIde and so on (the CT-e ones live in
// lumidoc::cte). Code that sees both models names the clashing classes with their namespace.
inline namespace nfe {

// ---------------------------------------------------------------------------------------------
// The groups of the document, apart from the items
// ---------------------------------------------------------------------------------------------

// Path infNFe.
class TInfNFe {
 public:
  std::string ID;  // the Id attribute: the access key with its prefix

  // The stored layout version, or 2.0 while the stored value is 0 or less.
  double Versao() const { return FVersao <= 0 ? 2.0 : FVersao; }
  void SetVersao(double value) { FVersao = value; }
  // The version attribute as the layout writes it: versao="2.00" while the stored value is 0
  // or less, else versao="N.NN" (two decimals, "." as separator, locale-independent).
  std::string VersaoStr() const;

 private:
  double FVersao = 0;
};

// Path Ide.NFref[i].RefNF.
struct TRefNF {
  int32_t cUF = 0;
  std::string AAMM;
  std::string CNPJ;
  int32_t modelo = 0;
  int32_t serie = 0;
  int32_t nNF = 0;
};

// Path Ide.NFref[i].RefNFP.
struct TRefNFP {
  int32_t cUF = 0;
  std::string AAMM;
  std::string CNPJCPF;  // CNPJ, or CPF when there is no CNPJ
  std::string IE;
  std::string modelo;  // text, unlike TRefNF::modelo
  int32_t serie = 0;
  int32_t nNF = 0;
};

// Path Ide.NFref[i].RefECF.
struct TRefECF {
  TdfeECFModRef modelo = TdfeECFModRef::ECFModRefVazio;
  std::string nECF;
  std::string nCOO;
};

// Path Ide.NFref[i].
struct TNFrefCollectionItem {
  std::string refNFe;
  std::string refCTe;
  TRefNF RefNF;
  TRefNFP RefNFP;
  TRefECF RefECF;
};
using TNFrefCollection = OwnedList<TNFrefCollectionItem>;

// Path Ide.
struct TIde {
  int32_t cUF = 0;
  int32_t cNF = 0;
  std::string natOp;
  TdfeIndicadorPagamento indPag = TdfeIndicadorPagamento::ipVista;
  int32_t modelo = 0;
  int32_t serie = 0;
  int32_t nNF = 0;
  TDateTime dEmi = 0;     // date (and, from layout 3.10, time) of issue
  TDateTime dSaiEnt = 0;  // date (and, from layout 3.10, time) of leaving or entry
  TDateTime hSaiEnt = 0;  // time of leaving or entry (layout 2.00 only)
  TdfeTipoNFe tpNF = TdfeTipoNFe::tnEntrada;
  TdfeDestinoOperacao idDest = TdfeDestinoOperacao::doInterna;
  int32_t cMunFG = 0;
  TNFrefCollection NFref;
  TdfeTipoImpressao tpImp = TdfeTipoImpressao::tiSemGeracao;
  std::optional<std::string> tpImpLido;  // the tag's text as read ("" when absent)
  TdfeTipoEmissao tpEmis = TdfeTipoEmissao::teNormal;
  int32_t cDV = 0;
  TdfeTipoAmbiente tpAmb = TdfeTipoAmbiente::taProducao;
  TdfeFinalidadeNFe finNFe = TdfeFinalidadeNFe::fnNormal;
  TdfeConsumidorFinal indFinal = TdfeConsumidorFinal::cfNao;
  TdfePresencaComprador indPres = TdfePresencaComprador::pcNao;
  TdfeProcessoEmissao procEmi = TdfeProcessoEmissao::peAplicativoContribuinte;
  std::string verProc;
  TDateTime dhCont = 0;  // date and time of entry into contingency
  std::string xJust;
  // Tax reform (IBS/CBS) additions; empty on earlier documents.
  TDateTime dPrevEntrega = 0;  // expected delivery date
  int32_t cMunFGIBS = 0;       // municipality of the IBS taxable event
  std::string tpNFDebito;
  std::string tpNFCredito;
  std::optional<reforma::TgCompraGov> gCompraGov;
  std::optional<reforma::TgPagAntecipado> gPagAntecipado;
};

// The address group of the layout, the same under Emit and Dest.
struct TEndereco {
  std::string xLgr;
  std::string nro;
  std::string xCpl;
  std::string xBairro;
  int32_t cMun = 0;
  std::string xMun;
  std::string UF;
  int32_t CEP = 0;  // postal code as a number (leading zeros are not kept)
  int32_t cPais = 1058;
  std::string xPais = "BRASIL";
  std::string fone;
};
using TenderEmit = TEndereco;  // Path Emit.EnderEmit.

// Path Emit.
struct TEmit {
  std::string CNPJCPF;  // the issuer's CNPJ, or its CPF when it has no CNPJ
  std::string xNome;
  std::string xFant;
  TenderEmit EnderEmit;
  std::string IE;
  std::string IEST;
  std::string IM;
  std::string CNAE;
  TdfeCRT CRT = TdfeCRT::crtRegimeNormal;
  std::string tpRegimeIBSCBS;  // the IBS/CBS assessment regime; empty when absent
};

// Path Avulsa.
struct TAvulsa {
  std::string CNPJ;
  std::string xOrgao;
  std::string matr;
  std::string xAgente;
  std::string fone;
  std::string UF;
  std::string nDAR;
  TDateTime dEmi = 0;
  Currency vDAR;
  std::string repEmi;
  TDateTime dPag = 0;
};

// Path Dest.EnderDest.
using TenderDest = TEndereco;

// Path Dest.
struct TDest {
  std::string CNPJCPF;  // the recipient's CNPJ, or its CPF when it has no CNPJ
  std::string idEstrangeiro;
  std::string xNome;
  TenderDest EnderDest;
  TdfeindIEDest indIEDest = TdfeindIEDest::inContribuinte;
  std::string IE;
  std::string ISUF;
  std::string IM;
  std::string Email;
};

// Paths Retirada and Entrega: a place of pick-up or of delivery, the same group in the layout.
struct TLocal {
  std::string CNPJCPF;  // CNPJ, or CPF when there is no CNPJ
  std::string xNome;
  std::string xLgr;
  std::string nro;
  std::string xCpl;
  std::string xBairro;
  int32_t cMun = 0;
  std::string xMun;
  std::string UF;
  int32_t CEP = 0;  // postal code as a number (leading zeros are not kept)
  std::string fone;
  std::string IE;
};
using TRetirada = TLocal;  // Path Retirada.
using TEntrega = TLocal;   // Path Entrega.

// Path autXML[i].
struct TautXMLCollectionItem {
  std::string CNPJCPF;  // CNPJ, or CPF when there is no CNPJ
};
using TautXMLCollection = OwnedList<TautXMLCollectionItem>;

// Path Total.ICMSTot.
struct TICMSTot {
  Currency vBC;
  Currency vICMS;
  Currency vICMSDeson;
  Currency vFCPUFDest;
  Currency vICMSUFDest;
  Currency vICMSUFRemet;
  Currency vFCP;
  Currency vBCST;
  Currency vST;
  Currency vFCPST;
  Currency vFCPSTRet;
  Currency vProd;
  Currency vFrete;
  Currency vSeg;
  Currency vDesc;
  Currency vII;
  Currency vIPI;
  Currency vIPIDevol;
  Currency vPIS;
  Currency vCOFINS;
  Currency vOutro;
  Currency vNF;
  Currency vTotTrib;
};

// Path Total.ISSQNtot.
struct TISSQNtot {
  Currency vServ;
  Currency vBC;
  Currency vISS;
  Currency vPIS;
  Currency vCOFINS;
  TDateTime dCompet = 0;
  Currency vDeducao;
  Currency vOutro;
  Currency vDescIncond;
  Currency vDescCond;
  Currency vISSRet;
  TdfeRegTribISSQN cRegTrib = TdfeRegTribISSQN::RTISSMicroempresaMunicipal;
};

// Path Total.retTrib.
struct TretTrib {
  Currency vRetPIS;
  Currency vRetCOFINS;
  Currency vRetCSLL;
  Currency vBCIRRF;
  Currency vIRRF;
  Currency vBCRetPrev;
  Currency vRetPrev;
};

// Path Total.
struct TTotal {
  TICMSTot ICMSTot;
  TISSQNtot ISSQNtot;
  TretTrib retTrib;
  // Tax reform totals; vNFTot is the total with IBS, CBS and IS charged on top.
  std::optional<reforma::TISTot> ISTot;
  std::optional<reforma::TIBSCBSTot> IBSCBSTot;
  std::optional<Currency> vNFTot;
};

// Path Transp.Transporta.
struct TTransporta {
  std::string CNPJCPF;  // CNPJ, or CPF when there is no CNPJ
  std::string xNome;
  std::string IE;
  std::string xEnder;
  std::string xMun;
  std::string UF;
};

// Path Transp.retTransp.
struct TretTransp {
  Currency vServ;
  Currency vBCRet;
  Currency pICMSRet;
  Currency vICMSRet;
  std::string CFOP;
  int32_t cMunFG = 0;
};

// Path Transp.veicTransp.
struct TveicTransp {
  std::string placa;
  std::string UF;
  std::string RNTC;
};

// Path Transp.Reboque[i].
struct TreboqueCollectionItem {
  std::string placa;
  std::string UF;
  std::string RNTC;
};
using TreboqueCollection = OwnedList<TreboqueCollectionItem>;

// Path Transp.Vol[i].Lacres[j].
struct TLacresCollectionItem {
  std::string nLacre;
};
using TLacresCollection = OwnedList<TLacresCollectionItem>;

// Path Transp.Vol[i].
struct TVolCollectionItem {
  int32_t qVol = 0;
  std::string esp;
  std::string marca;
  std::string nVol;
  Currency pesoL;
  Currency pesoB;
  TLacresCollection Lacres;
};
using TVolCollection = OwnedList<TVolCollectionItem>;

// Path Transp.
struct TTransp {
  TdfeModalidadeFrete modFrete = TdfeModalidadeFrete::mfContaEmitente;
  TTransporta Transporta;
  TretTransp retTransp;
  TveicTransp veicTransp;
  TVolCollection Vol;
  TreboqueCollection Reboque;
  std::string vagao;
  std::string balsa;
};

// Path Cobr.Fat.
struct TFat {
  std::string nFat;
  Currency vOrig;
  Currency vDesc;
  Currency vLiq;
};

// Path Cobr.Dup[i].
struct TDupCollectionItem {
  std::string nDup;
  TDateTime dVenc = 0;
  Currency vDup;
};
using TDupCollection = OwnedList<TDupCollectionItem>;

// Path Cobr.
struct TCobr {
  TFat Fat;
  TDupCollection Dup;
};

// Path pag[i].
struct TpagCollectionItem {
  TdfeIndicadorPagamento indPag = TdfeIndicadorPagamento::ipNenhum;
  TdfeFormaPagamento tPag = TdfeFormaPagamento::fpDinheiro;
  std::string tPagXML;  // the code as written (the table grows faster than the enumeration)
  std::string xPag;     // what "99 Outros" stands for
  Currency vPag;
  TtpIntegra tpIntegra = TtpIntegra::tiNaoInformado;
  std::string CNPJ;
  TdfeBandeiraCartao tBand = TdfeBandeiraCartao::bcVisa;
  std::string tBandXML;  // the flag's code as written; empty when the XML gives none
  std::string cAut;
};

// Path pag: the payments, and the change given.
class TpagCollection : public OwnedList<TpagCollectionItem> {
 public:
  Currency vTroco;
};

// Path InfAdic.obsCont[i].
struct TobsContCollectionItem {
  std::string xCampo;
  std::string xTexto;
};
using TobsContCollection = OwnedList<TobsContCollectionItem>;

// Path InfAdic.obsFisco[i].
struct TobsFiscoCollectionItem {
  std::string xCampo;
  std::string xTexto;
};
using TobsFiscoCollection = OwnedList<TobsFiscoCollectionItem>;

// Path InfAdic.procRef[i].
struct TprocRefCollectionItem {
  std::string nProc;
  TdfeIndicadorProcesso indProc = TdfeIndicadorProcesso::ipSEFAZ;
};
using TprocRefCollection = OwnedList<TprocRefCollectionItem>;

// Path InfAdic.
struct TInfAdic {
  std::string infAdFisco;
  std::string infCpl;
  TobsContCollection obsCont;
  TobsFiscoCollection obsFisco;
  TprocRefCollection procRef;
};

// Path exporta.
struct TExporta {
  std::string UFembarq;
  std::string xLocEmbarq;
  std::string UFSaidaPais;
  std::string xLocExporta;
  std::string xLocDespacho;
};

// Path compra.
struct TCompra {
  std::string xNEmp;
  std::string xPed;
  std::string xCont;
};

// Path cana.fordia[i].
struct TForDiaCollectionItem {
  int32_t dia = 0;
  Currency qtde;
};
using TForDiaCollection = OwnedList<TForDiaCollectionItem>;

// Path cana.deduc[i].
struct TDeducCollectionItem {
  std::string xDed;
  Currency vDed;
};
using TDeducCollection = OwnedList<TDeducCollectionItem>;

// Path cana.
struct TCana {
  std::string safra;
  std::string ref;
  TForDiaCollection fordia;
  double qTotMes = 0;  // double, not fixed-point
  double qTotAnt = 0;  // double, not fixed-point
  double qTotGer = 0;  // double, not fixed-point
  TDeducCollection deduc;
  Currency vFor;
  Currency vTotDed;
  Currency vLiqFor;
};

// Path infNFeSupl.
struct TinfNFeSupl {
  std::string qrCode;
  std::string urlChave;
};

// Path signature.
struct TSignature {
  TGerador Gerador;  // not used by the viewer
  std::string URI;
  std::string DigestValue;
  std::string SignatureValue;
  std::string X509Certificate;
};

// Path procNFe: the authorisation protocol.
struct TProcNFe {
  TGerador Gerador;                // not used by the viewer
  std::string PathNFe;             // used only by XML generation
  std::string PathRetConsReciNFe;  // used only by XML generation
  std::string PathRetConsSitNFe;   // used only by XML generation
  TdfeTipoAmbiente tpAmb = TdfeTipoAmbiente::taProducao;
  std::string verAplic;
  std::string chNFe;
  TDateTime dhRecbto = 0;
  std::string nProt;  // authorisation protocol number; empty at construction
  std::string digVal;
  int32_t cStat = 0;  // status code of the authorisation
  std::string xMotivo;
  std::string cMsg;  // message of the authority to the taxpayer (NFC-e fiscal message area)
  std::string xMsg;
  std::string Versao;    // version of the protocol group; the reader does not fill it
  std::string XML_NFe;   // used only by XML generation
  std::string XML_prot;  // used only by XML generation
};

// ---------------------------------------------------------------------------------------------
// Items and their taxes
// ---------------------------------------------------------------------------------------------

// Path Det[i].Prod.NVE[j].
struct TNVECollectionItem {
  std::string NVE;
};
using TNVECollection = OwnedList<TNVECollectionItem>;

// Path Det[i].Prod.DI[j].adi[k].
struct TAdiCollectionItem {
  int32_t nAdicao = 0;
  int32_t nSeqAdi = 0;
  std::string cFabricante;
  Currency vDescDI;
  std::string nDraw;
};
using TAdiCollection = OwnedList<TAdiCollectionItem>;

// Path Det[i].Prod.DI[j].
struct TDICollectionItem {
  std::string nDi;
  TDateTime dDi = 0;
  std::string xLocDesemb;
  std::string UFDesemb;
  TDateTime dDesemb = 0;
  TdfeTipoViaTransp tpViaTransp = TdfeTipoViaTransp::tvMaritima;
  Currency vAFRMM;
  TdfeTipoIntermedio tpIntermedio = TdfeTipoIntermedio::tiContaPropria;
  std::string CNPJ;
  std::string UFTerceiro;
  std::string cExportador;
  TAdiCollection adi;
};
using TDICollection = OwnedList<TDICollectionItem>;

// Path Det[i].Prod.detExport[j].
struct TdetExportCollectionItem {
  std::string nDraw;
  std::string nRE;
  std::string chNFe;
  Currency qExport;
};
using TdetExportCollection = OwnedList<TdetExportCollectionItem>;

// Path Det[i].Prod.rastro[j].
struct TrastroCollectionItem {
  std::string nLote;
  Currency qLote;
  TDateTime dFab = 0;
  TDateTime dVal = 0;
  std::string cAgreg;
};
using TrastroCollection = OwnedList<TrastroCollectionItem>;

// Path Det[i].Prod.veicProd. Numeric-looking codes are kept as text, counts and years as
// integers.
class TveicProd {
 public:
  TdfeTipoOperacao tpOP = TdfeTipoOperacao::toVendaConcessionaria;
  std::string chassi;
  std::string cCor;
  std::string xCor;
  std::string pot;
  std::string Cilin;
  std::string pesoL;
  std::string pesoB;
  std::string nSerie;
  std::string tpComb;
  // The description of the fuel code tpComb, by the whole number tpComb reads as ("02" is 2);
  // a code outside 1-18, or one that is not a whole number, gives tpComb itself.
  std::string CombDescricao() const;
  std::string nMotor;
  std::string CMT;
  std::string dist;
  int32_t anoMod = 0;
  int32_t anoFab = 0;
  std::string tpPint;
  int32_t tpVeic = 0;
  int32_t espVeic = 0;
  std::string VIN;
  TdfeCondicaoVeiculo condVeic = TdfeCondicaoVeiculo::cvAcabado;
  std::string cMod;
  std::string cCorDENATRAN;
  int32_t lota = 0;
  int32_t tpRest = 0;
};

// Path Det[i].Prod.med[j].
struct TmedCollectionItem {
  std::string cProdANVISA;
  std::string nLote;
  Currency qLote;
  TDateTime dFab = 0;
  TDateTime dVal = 0;
  Currency vPMC;
};
using TmedCollection = OwnedList<TmedCollectionItem>;

// Path Det[i].Prod.arma[j].
struct TarmaCollectionItem {
  TdfeTipoArma tpArma = TdfeTipoArma::taUsoPermitido;
  std::string nSerie;
  std::string nCano;
  std::string descr;
};
using TarmaCollection = OwnedList<TarmaCollectionItem>;

// Path Det[i].Prod.comb.CIDE.
struct TCIDE {
  Currency qBCProd;
  Currency vAliqProd;
  Currency vCIDE;
};

// Path Det[i].Prod.comb.ICMS.
struct TICMSComb {
  Currency vBCICMS;
  Currency vICMS;
  Currency vBCICMSST;
  Currency vICMSST;
};

// Path Det[i].Prod.comb.ICMSInter.
struct TICMSInter {
  Currency vBCICMSSTDest;
  Currency vICMSSTDest;
};

// Path Det[i].Prod.comb.ICMSCons.
struct TICMSCons {
  Currency vBCICMSSTCons;
  Currency vICMSSTCons;
  std::string UFcons;
};

// Path Det[i].Prod.comb.encerrante.
struct Tencerrante {
  int32_t nBico = 0;
  int32_t nBomba = 0;
  int32_t nTanque = 0;
  Currency vEncIni;
  Currency vEncFin;
};

// Path Det[i].Prod.comb.
struct TComb {
  int32_t cProdANP = 0;  // integer, unlike the text codes around it
  Currency pMixGN;
  std::string descANP;
  Currency pGLP;
  Currency pGNn;
  Currency pGNi;
  Currency vPart;
  std::string CODIF;
  Currency qTemp;
  std::string UFcons;
  TCIDE CIDE;
  TICMSComb ICMS;
  TICMSInter ICMSInter;
  TICMSCons ICMSCons;
  Tencerrante encerrante;
};

// Path Det[i].Prod.
struct TProd {
  std::string cProd;
  int32_t nItem = 0;  // position in Det counted from 1 (set by the reader)
  std::string cEAN;
  std::string xProd;
  std::string NCM;
  TNVECollection NVE;
  std::string EXTIPI;
  std::string CFOP;  // text, stored as given
  std::string uCom;
  Currency qCom;
  double vUnCom = 0;  // double (up to ten decimals in the layout), not fixed-point
  Currency vProd;
  // Net of the taxes charged on top (IBS, CBS, IS); absent in notes without them.
  std::optional<double> vUnComLiq;
  std::optional<Currency> vProdLiq;
  std::string cEANTrib;
  std::string uTrib;
  Currency qTrib;
  double vUnTrib = 0;  // double (up to ten decimals in the layout), not fixed-point
  Currency vFrete;
  Currency vSeg;
  Currency vDesc;
  Currency vOutro;
  TdfeIndicadorTotal IndTot = TdfeIndicadorTotal::itSomaTotalNFe;
  TDICollection DI;
  std::string xPed;
  std::string nItemPed;
  TdetExportCollection detExport;
  TrastroCollection rastro;
  TveicProd veicProd;
  TmedCollection med;
  TarmaCollection arma;
  TComb comb;
  std::string nRECOPI;
  std::string nFCI;
  std::string CEST;
  TdfeIndEscala indEscala = TdfeIndEscala::ieNenhum;
  std::string CNPJFab;
  std::string cBenef;
};

// Path Det[i].Imposto.ICMS: every field of all the ICMS variants (ICMS00 to ICMS90, ICMSPart,
// ICMSST, ICMSSN101 to ICMSSN900) in one flat class; which carry a value depends on CST or
// CSOSN.
struct TICMS {
  TdfeOrigemMercadoria orig = TdfeOrigemMercadoria::oeNacional;
  TdfeCSTIcms CST = TdfeCSTIcms::cst00;
  TdfeCSOSNIcms CSOSN = TdfeCSOSNIcms::csosnVazio;
  TdfeDeterminacaoBaseIcms modBC = TdfeDeterminacaoBaseIcms::dbiMargemValorAgregado;
  Currency pRedBC;
  Currency vBC;
  Currency pICMS;
  Currency vICMS;
  TdfeDeterminacaoBaseIcmsST modBCST = TdfeDeterminacaoBaseIcmsST::dbisPrecoTabelado;
  Currency pMVAST;
  Currency pRedBCST;
  Currency vBCST;
  Currency pICMSST;
  Currency vICMSST;
  std::string UFST;
  Currency pBCOp;
  Currency vBCSTRet;
  Currency vICMSSTRet;
  TdfeMotivoDesoneracaoICMS motDesICMS = TdfeMotivoDesoneracaoICMS::mdiTaxi;
  Currency pCredSN;
  Currency vCredICMSSN;
  Currency vBCSTDest;
  Currency vICMSSTDest;
  Currency vICMSDeson;
  Currency vICMSOp;
  Currency pDif;
  Currency vICMSDif;
  Currency vBCFCP;
  Currency pFCP;
  Currency vFCP;
  Currency vBCFCPST;
  Currency pFCPST;
  Currency vFCPST;
  Currency vBCFCPSTRet;
  Currency pFCPSTRet;
  Currency vFCPSTRet;
  Currency pST;
  Currency pRedBCEfet;
  Currency vBCEfet;
  Currency pICMSEfet;
  Currency vICMSEfet;
};

// Path Det[i].Imposto.IPI.
struct TIPI {
  std::string clEnq;
  std::string CNPJProd;
  std::string cSelo;
  int32_t qSelo = 0;
  std::string cEnq;
  TdfeCstIpi CST = TdfeCstIpi::ipi00;
  Currency vBC;
  Currency qUnid;
  Currency vUnid;
  Currency pIPI;
  Currency vIPI;
};

// Path Det[i].Imposto.II.
struct TII {
  Currency vBc;
  Currency vDespAdu;
  Currency vII;
  Currency vIOF;
};

// Path Det[i].Imposto.PIS.
struct TPIS {
  TdfeCstPis CST = TdfeCstPis::pis01;
  Currency vBC;
  Currency pPIS;
  Currency vPIS;
  Currency qBCProd;
  Currency vAliqProd;
};

// Path Det[i].Imposto.PISST.
struct TPISST {
  Currency vBc;
  Currency pPis;
  Currency qBCProd;
  Currency vAliqProd;
  Currency vPIS;
};

// Path Det[i].Imposto.COFINS.
struct TCOFINS {
  TdfeCstCofins CST = TdfeCstCofins::cof01;
  Currency vBC;
  Currency pCOFINS;
  Currency vCOFINS;
  Currency vBCProd;  // never filled by the reader
  Currency vAliqProd;
  Currency qBCProd;
};

// Path Det[i].Imposto.COFINSST.
struct TCOFINSST {
  Currency vBC;
  Currency pCOFINS;
  Currency qBCProd;
  Currency vAliqProd;
  Currency vCOFINS;
};

// Path Det[i].Imposto.ISSQN.
struct TISSQN {
  Currency vBC;
  Currency vAliq;
  Currency vISSQN;
  int32_t cMunFG = 0;
  std::string cListServ;
  TdfeISSQNcSitTrib cSitTrib = TdfeISSQNcSitTrib::ISSQNcSitTribVazio;
  Currency vDeducao;
  Currency vOutro;
  Currency vDescIncond;
  Currency vDescCond;
  TdfeindISSRet indISSRet = TdfeindISSRet::iirSim;  // never filled by the reader
  Currency vISSRet;
  TdfeindISS indISS = TdfeindISS::iiExigivel;
  std::string cServico;
  int32_t cMun = 0;
  int32_t cPais = 0;
  std::string nProcesso;
  TdfeindIncentivo indIncentivo = TdfeindIncentivo::iiSim;
};

// Path Det[i].Imposto.ICMSUFDest.
struct TICMSUFDest {
  Currency vBCUFDest;
  Currency vBCFCPUFDest;
  Currency pFCPUFDest;
  Currency pICMSUFDest;
  Currency pICMSInter;
  Currency pICMSInterPart;
  Currency vFCPUFDest;
  Currency vICMSUFDest;
  Currency vICMSUFRemet;
};

// Path Det[i].Imposto.
struct TImposto {
  Currency vTotTrib;
  TICMS ICMS;
  TIPI IPI;
  TII II;
  TPIS PIS;
  TPISST PISST;
  TCOFINS COFINS;
  TCOFINSST COFINSST;
  TISSQN ISSQN;
  TICMSUFDest ICMSUFDest;
  std::optional<reforma::TIS> IS;          // Imposto Seletivo (tax reform)
  std::optional<reforma::TIBSCBS> IBSCBS;  // IBS and CBS (tax reform)
};

// Path Det[i].
struct TDetCollectionItem {
  TProd Prod;
  TImposto Imposto;
  Currency pDevol;     // percentage of the goods returned (group impostoDevol)
  Currency vIPIDevol;  // IPI of the goods returned (group impostoDevol)
  std::string infAdProd;
  std::optional<Currency> vItem;  // item total with the taxes charged on top (tax reform)
  std::optional<reforma::TDFeReferenciado> DFeReferenciado;
};
using TDetCollection = OwnedList<TDetCollectionItem>;

// ---------------------------------------------------------------------------------------------
// The root
// ---------------------------------------------------------------------------------------------

class TNFe {
 public:
  TInfNFe infNFe;
  TIde Ide;
  TEmit Emit;
  TAvulsa Avulsa;
  TDest Dest;
  TRetirada Retirada;
  TEntrega Entrega;
  TautXMLCollection autXML;
  TDetCollection Det;
  TTotal Total;
  TTransp Transp;
  TCobr Cobr;
  TpagCollection pag;
  TInfAdic InfAdic;
  TExporta exporta;
  TCompra compra;
  TCana cana;
  TinfNFeSupl infNFeSupl;
  TSignature signature;
  TProcNFe procNFe;
  TEventoRegistrado Cancelamento;
  TEventoRegistrado EPEC;

  // Reads the XML text of one NF-e into this document with a reader (TNFeR) made for the
  // purpose (TNFeR::LerXml); raises what the reader raises. Defined with the reader.
  void SetXMLString(const std::string &AValue);
};

}  // namespace nfe
}  // namespace lumidoc
