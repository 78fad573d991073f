// TMDFe: the in-memory form of one MDF-e (manifesto eletrônico de documentos fiscais, model 58),
// layouts 3.00 and 1.00. Members follow the groups and tags of the national layout, letter case
// kept: tag RNTRC of the road group's infANTT is infModal.rodo.infANTT.RNTRC.
//
// Every group is a plain member, never absent; repeated groups are lists in XML order. Texts
// are UTF-8 as written (keys and CNPJ may hold letters); codes stay the texts the layout gives
// ("1" for the road modal), since the printout shows them and a code this program does not
// know must still print as written. Values and quantities are doubles.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "LmdTypes.h"
#include "dfeEvento.h"
#include "dfeLista.h"

namespace lumidoc::mdfe {

struct TInfMunCarrega {
  std::string cMunCarrega;
  std::string xMunCarrega;
};

struct TIde {
  int32_t cUF = 0;
  std::string tpAmb;   // 1 produção, 2 homologação
  std::string tpEmit;  // 1 prestador de serviço de transporte, 2 carga própria, 3 CT-e globalizado
  std::string tpTransp;  // 1 ETC, 2 TAC, 3 CTC
  int32_t mod = 0;
  int32_t serie = 0;
  int32_t nMDF = 0;
  std::string cMDF;
  int32_t cDV = 0;
  std::string modal;  // 1 rodoviário, 2 aéreo, 3 aquaviário, 4 ferroviário
  TDateTime dhEmi = 0;
  std::string tpEmis;  // 1 normal, 2 contingência, 3 regime especial NFF
  std::string procEmi;
  std::string verProc;
  std::string UFIni;
  std::string UFFim;
  std::vector<TInfMunCarrega> infMunCarrega;
  std::vector<std::string> infPercurso;  // UFPer, in route order
  TDateTime dhIniViagem = 0;
  std::string indCanalVerde;
  std::string indCarregaPosterior;
};

struct TEnderEmit {
  std::string xLgr, nro, xCpl, xBairro, cMun, xMun, CEP, UF, fone, email;
};

struct TEmit {
  std::string CNPJCPF;
  std::string IE;
  std::string xNome;
  std::string xFant;
  TEnderEmit enderEmit;
};

// ---- road modal ------------------------------------------------------------------------------

struct TInfCIOT {
  std::string CIOT;
  std::string CNPJCPF;
};

struct TDispValePed {
  std::string CNPJForn;
  std::string CNPJPg;  // CNPJPg or CPFPg: who pays
  std::string nCompra;
  double vValePed = 0;
};

struct TInfContratante {
  std::string xNome;
  std::string CNPJCPF;  // CNPJ, CPF or idEstrangeiro
};

struct TComp {
  std::string tpComp;
  double vComp = 0;
  std::string xComp;
};

struct TInfPrazo {
  int32_t nParcela = 0;
  TDateTime dVenc = 0;
  double vParcela = 0;
};

struct TInfPag {
  std::string xNome;
  std::string CNPJCPF;
  std::vector<TComp> Comp;
  double vContrato = 0;
  std::string indAltoDesemp;
  std::string indPag;  // 0 à vista, 1 a prazo
  double vAdiant = 0;
  std::vector<TInfPrazo> infPrazo;
  // infBanc: the bank and agency, or the payments institution's CNPJ, or a PIX key
  std::string codBanco, codAgencia, CNPJIPEF, PIX;
};

struct TCondutor {
  std::string xNome;
  std::string CPF;
};

struct TProp {
  std::string CNPJCPF;
  std::string RNTRC;
  std::string xNome;
  std::string IE;
  std::string UF;
  std::string tpProp;
};

struct TVeiculo {
  std::string cInt;
  std::string placa;
  std::string RENAVAM;
  double tara = 0;
  double capKG = 0;
  double capM3 = 0;
  TProp prop;
  bool temProp = false;
  std::vector<TCondutor> condutor;  // the traction vehicle's only
  std::string tpRod;
  std::string tpCar;
  std::string UF;
};

struct TRodo {
  std::string RNTRC;  // infANTT/RNTRC (3.00), rodo/RNTRC (1.00)
  std::vector<TInfCIOT> infCIOT;
  std::vector<TDispValePed> valePed;
  std::string categCombVeic;
  std::vector<TInfContratante> infContratante;
  std::vector<TInfPag> infPag;
  TVeiculo veicTracao;
  std::vector<TVeiculo> veicReboque;
  std::string codAgPorto;
  std::vector<std::string> lacRodo;
};

// ---- the other modals --------------------------------------------------------------------------

struct TAereo {
  std::string nac, matr, nVoo, cAerEmb, cAerDes;
  TDateTime dVoo = 0;
};

struct TTerminal {
  std::string codigo;
  std::string nome;
};

struct TEmbarcacaoComboio {
  std::string cEmbComb;
  std::string xBalsa;
};

struct TUnidadeVazia {
  std::string id;
  std::string tipo;
};

struct TAquav {
  std::string irin, tpEmb, cEmbar, xEmbar, nViag, cPrtEmb, cPrtDest, prtTrans, tpNav;
  std::vector<TTerminal> infTermCarreg;
  std::vector<TTerminal> infTermDescarreg;
  std::vector<TEmbarcacaoComboio> infEmbComb;
  std::vector<TUnidadeVazia> infUnidCargaVazia;
  std::vector<TUnidadeVazia> infUnidTranspVazia;
};

struct TVagao {
  double pesoBC = 0, pesoR = 0;
  std::string tpVag, serie, nVag, nSeq;
  double TU = 0;
};

struct TFerrov {
  std::string xPref;
  TDateTime dhTrem = 0;
  std::string xOri, xDest;
  int32_t qVag = 0;
  std::vector<TVagao> vag;
};

struct TInfModal {
  std::string versaoModal;
  TRodo rodo;
  TAereo aereo;
  TAquav aquav;
  TFerrov ferrov;
};

// ---- documents by unloading municipality -------------------------------------------------------

struct TUnidCarga {
  std::string tpUnidCarga;
  std::string idUnidCarga;
  std::vector<std::string> lacUnidCarga;
  double qtdRat = 0;
};

struct TUnidTransp {
  std::string tpUnidTransp;
  std::string idUnidTransp;
  std::vector<std::string> lacUnidTransp;
  std::vector<TUnidCarga> infUnidCarga;
  double qtdRat = 0;
};

struct TPeri {
  std::string nONU, xNomeAE, xClaRisco, grEmb, qTotProd, qVolTipo;
};

// Which list of its municipality a document is in.
enum class TTipoDocumento : uint8_t { CTe, NFe, MDFe };

// infCTe (chCTe), infNFe (chNFe) or infMDFeTransp (chMDFe); the 1.00 layout's infCT / infNF
// (paper documents) keep their number and series in chave as "série/número".
struct TDocumentoVinculado {
  TTipoDocumento tipo = TTipoDocumento::NFe;
  std::string chave;
  std::string SegCodBarra;
  std::string indReentrega;
  std::vector<TUnidTransp> infUnidTransp;
  std::vector<TPeri> peri;
};

struct TInfMunDescarga {
  std::string cMunDescarga;
  std::string xMunDescarga;
  OwnedList<TDocumentoVinculado> documentos;  // CT-e, then NF-e, then MDF-e, as the XML lists them
};

// ---- insurance, cargo, totals, additions ------------------------------------------------------

struct TSeg {
  std::string respSeg;  // 1 emitente, 2 contratante
  std::string CNPJCPFResp;
  std::string xSeg;
  std::string CNPJSeg;
  std::string nApol;
  std::vector<std::string> nAver;
};

struct TLocal {
  std::string CEP, latitude, longitude;
};

struct TProdPred {
  std::string tpCarga, xProd, cEAN, NCM;
  bool temLotacao = false;
  TLocal infLocalCarrega;
  TLocal infLocalDescarrega;
};

struct TTot {
  int32_t qCTe = 0;
  int32_t qNFe = 0;
  int32_t qMDFe = 0;
  double vCarga = 0;
  std::string cUnid;  // 01 KG, 02 TON
  double qCarga = 0;
};

struct TInfAdic {
  std::string infAdFisco;
  std::string infCpl;
};

struct TInfRespTec {
  std::string CNPJ, xContato, email, fone;
};

// protMDFe/infProt: the authority's answer to the issue.
struct TProtMDFe {
  std::string tpAmb;
  std::string verAplic;
  std::string chMDFe;
  TDateTime dhRecbto = 0;
  std::string nProt;
  int32_t cStat = 0;
  std::string xMotivo;
};

// A driver included after issue (event 110114) that the authority registered.
struct TCondutorIncluido {
  TCondutor condutor;
  TEventoRegistrado registro;
};

struct TEventosMDFe {
  TEventoRegistrado cancelamento;                      // 110111
  TEventoRegistrado encerramento;                      // 110112
  std::vector<TCondutorIncluido> condutoresIncluidos;  // 110114
};

class TMDFe {
 public:
  std::string Id;  // "MDFe" and the 44-character key
  double versao = 0;

  TIde ide;
  TEmit emit;
  TInfModal infModal;
  OwnedList<TInfMunDescarga> infDoc;
  std::vector<TSeg> seg;
  TProdPred prodPred;
  bool temProdPred = false;
  TTot tot;
  std::vector<std::string> lacres;
  std::vector<std::string> autXML;  // CNPJ or CPF
  TInfAdic infAdic;
  TInfRespTec infRespTec;
  std::string qrCodMDFe;
  TProtMDFe procMDFe;
  TEventosMDFe eventos;

  // The key without the "MDFe" prefix; empty before a document is read.
  std::string Chave() const;
  int32_t QuantidadeDocumentos() const;
};

}  // namespace lumidoc::mdfe
