/*
 * Builds two complete documents from literal values, so that the tests can expect fixed printed
 * texts. Both start from the same helpers, which fill the identification, protocol, QR code and
 * issuer; the road document then adds its parties, values, cargo and vehicle, and the passenger
 * one overwrites part of the identification and adds its own customer and service. Nothing is
 * shared between calls: each returns a new document by value, which the caller may change freely.
 */
#include "CTeExemplo.h"

#include <string>

#include "LmdUtil.h"

namespace lumidoc::teste {

namespace {

// A TDateTime counts days, with the time of day as the fraction, so date and time are simply
// added. Seconds are zero: the protocol time prints as 10:31:00.
TDateTime Quando(int ano, int mes, int dia, int hora, int minuto) {
  return EncodeDate(ano, mes, dia) + EncodeTime(hora, minuto, 0);
}

void Endereco(TEndereco &e, const char *rua, int cMun, const char *municipio, const char *uf,
              int cep) {
  e.xLgr = rua;
  e.nro = "100";
  e.xBairro = "Centro";
  e.cMun = cMun;
  e.xMun = municipio;
  e.UF = uf;
  e.CEP = cep;
  e.cPais = 1058;
  e.xPais = "BRASIL";
}

void Identificacao(TCTe &cte) {
  // The key repeats fields set elsewhere: 35 is cUF, 2612 the year and month of dhEmi, then the
  // issuer's CNPJ, model 57, series 001, number 000001234, a 1, cCT as 00001234 and cDV 5. Change
  // them together.
  cte.infCTe.Id = "CTe35261212345678000195570010000012341000012345";
  cte.infCTe.versao = 4;
  TIde &ide = cte.ide;
  ide.cUF = 35;
  ide.cCT = 1234;
  ide.CFOP = 6353;
  ide.natOp = "PRESTAÇÃO DE SERVIÇO DE TRANSPORTE";
  ide.modelo = 57;
  ide.serie = 1;
  ide.nCT = 1234;
  ide.dhEmi = Quando(2026, 12, 18, 10, 30);
  ide.tpImp = TdfeTipoImpressao::tiRetrato;
  ide.cDV = 5;
  ide.verProc = "lumidoc-teste";
  ide.cMunEnv = 3550308;
  ide.xMunEnv = "SÃO PAULO";
  ide.UFEnv = "SP";
  ide.cMunIni = 3550308;
  ide.xMunIni = "SÃO PAULO";
  ide.UFIni = "SP";
  ide.cMunFim = 3304557;
  ide.xMunFim = "RIO DE JANEIRO";
  ide.UFFim = "RJ";
  cte.infCTeSupl.qrCodCTe =
      "https://nfe.fazenda.sp.gov.br/CTeConsulta/qrCode?chCTe="
      "35261212345678000195570010000012341000012345&tpAmb=1";
  cte.procCTe.nProt = "135260000012345";
  cte.procCTe.dhRecbto = Quando(2026, 12, 18, 10, 31);
  cte.procCTe.cStat = 100;
}

void Emitente(TCTe &cte) {
  TEmit &emit = cte.emit;
  emit.CNPJ = "12345678000195";
  emit.IE = "111222333444";
  emit.xNome = "TRANSPORTES EXEMPLO LTDA";
  emit.xFant = "EXEMPLO";
  emit.CRT = TdfeCRT::crtRegimeNormal;
  emit.enderEmit.xLgr = "RUA DAS CARGAS";
  emit.enderEmit.nro = "10";
  emit.enderEmit.xBairro = "BRÁS";
  emit.enderEmit.cMun = 3550308;
  emit.enderEmit.xMun = "São Paulo";
  // The CEP is a number, so 03001-000 is written without its leading zero; with it, C++ would read
  // the literal as octal.
  emit.enderEmit.CEP = 3001000;
  emit.enderEmit.UF = "SP";
  emit.enderEmit.fone = "1133334444";
}

}  // namespace

TCTe CTeRodoviario() {
  TCTe cte;
  Identificacao(cte);
  Emitente(cte);
  cte.rem.CNPJCPF = "11222333000181";
  cte.rem.IE = "123456789";
  cte.rem.xNome = "REMETENTE INDÚSTRIA S.A.";
  cte.rem.xFant = "REMETENTE";
  cte.rem.fone = "1144445555";
  Endereco(cte.rem.enderReme, "AV. INDUSTRIAL", 3550308, "São Paulo", "SP", 1001000);
  cte.dest.CNPJCPF = "12345678909";
  cte.dest.xNome = "DESTINATÁRIO DA SILVA";
  cte.dest.ISUF = "123456789";
  Endereco(cte.dest.enderDest, "RUA DO PORTO", 3304557, "Rio de Janeiro", "RJ", 20000000);
  cte.exped.CNPJCPF = "22333444000106";
  cte.exped.xNome = "EXPEDIDOR LOGÍSTICA";
  Endereco(cte.exped.enderExped, "RUA DO ARMAZÉM", 3509502, "Campinas", "SP", 13010000);
  cte.receb.CNPJCPF = "33444555000100";
  cte.receb.xNome = "RECEBEDOR ARMAZÉNS";
  Endereco(cte.receb.enderReceb, "RUA DA DOCA", 3304557, "Rio de Janeiro", "RJ", 20010000);
  cte.ide.toma03.Toma = TcteTomador::tmRemetente;

  // Equals the sum of the components below: 1200.00 + 100.75 + 200.00 = 1500.75.
  cte.vPrest.vTPrest = Currency::FromDouble(1500.75);
  cte.vPrest.vRec = Currency::FromDouble(1500.75);
  // Each pair must deduce to the same type for the braced list to compile, hence 1200.0 and not
  // 1200, which would make a pair with an int.
  for (const auto &[nome, valor] :
       {std::pair{"FRETE PESO", 1200.0}, std::pair{"PEDÁGIO", 100.75}, std::pair{"GRIS", 200.0}}) {
    TCompCollectionItem &comp = cte.vPrest.Comp.Add();
    comp.xNome = nome;
    comp.vComp = Currency::FromDouble(valor);
  }
  TICMS &icms = cte.imp.ICMS;
  // Says which ICMS group applies, so ICMS00 is the one filled: 12% of 1500.75 is 180.09.
  icms.SituTrib = TdfeCSTIcms::cst00;
  icms.ICMS00.vBC = Currency::FromDouble(1500.75);
  icms.ICMS00.pICMS = Currency::FromDouble(12);
  icms.ICMS00.vICMS = Currency::FromDouble(180.09);

  TInfCarga &carga = cte.infCTeNorm.infCarga;
  carga.vCarga = Currency::FromDouble(85000);
  carga.proPred = "PEÇAS AUTOMOTIVAS";
  carga.xOutCat = "CAIXAS";
  TInfQCollectionItem &peso = carga.infQ.Add();
  peso.cUnid = TUnidMed::uKG;
  peso.tpMed = "PESO BRUTO";
  peso.qCarga = Currency::FromDouble(3250.5);
  TInfQCollectionItem &volumes = carga.infQ.Add();
  volumes.cUnid = TUnidMed::uUNIDADE;
  volumes.tpMed = "VOLUMES";
  volumes.qCarga = Currency::FromDouble(120);
  AdicionarChavesNFe(cte, 2);
  TInfNFCollectionItem &nf = cte.infCTeNorm.infDoc.infNF.Add();
  nf.serie = "1";
  nf.nDoc = "4567";

  TSegCollectionItem &seg = cte.infCTeNorm.seg.Add();
  seg.respSeg = TcteRspSeg::rsEmitenteCTe;
  seg.xSeg = "SEGURADORA EXEMPLO";
  seg.nApol = "AP-778899";

  // Tests of other modals change this field and leave the road group below filled.
  cte.ide.modal = TcteModal::mdRodoviario;
  TRodo &rodo = cte.infCTeNorm.rodo;
  rodo.RNTRC = "12345678";
  rodo.lota = TcteLotacao::ltSim;
  rodo.dPrev = EncodeDate(2026, 12, 20);
  TLacRodoCollectionItem &lacre = rodo.lacRodo.Add();
  lacre.nLacre = "L-001";
  TVeicCollectionItem &veic = rodo.veic.Add();
  veic.placa = "ABC1D23";
  veic.UF = "SP";
  TMotoCollectionItem &moto = rodo.moto.Add();
  moto.xNome = "JOÃO MOTORISTA";
  moto.CPF = "12345678909";
  cte.Compl.xObs = "Entrega em horário comercial";
  return cte;
}

// Appends to the keys already there and numbers from 1 on each call, so a second call repeats the
// first keys. Key 1 is 35261211222333000181550010000000011000000010, with number 000000001 and
// code 00000001; its last digit is a fixed 0. A quantity of zero adds nothing.
void AdicionarChavesNFe(TCTe &cte, int quantidade) {
  for (int i = 0; i < quantidade; ++i) {
    TInfNFeCollectionItem &nfe = cte.infCTeNorm.infDoc.infNFe.Add();
    // cUF, AAMM, CNPJ, model 55, series 001, number, emission and code: 44 digits.
    nfe.chave = "352612" + std::string("11222333000181") + "55" + "001" + Poem_Zeros(i + 1, 9) +
                "1" + Poem_Zeros(i + 1, 8) + "0";
  }
}

TCTe CTeOS() {
  TCTe cte;
  Identificacao(cte);
  Emitente(cte);
  // Has to follow Identificacao(), which writes the road document's key, model and number; these
  // lines replace them with model 67 and number 77, both also found in the new key.
  cte.infCTe.Id = "CTe35261212345678000195670010000000771000000770";
  cte.ide.modelo = 67;
  cte.ide.nCT = 77;
  cte.ide.tpServ = TcteTipoServico::tsTranspPessoas;
  cte.toma.CNPJCPF = "44555666000177";
  cte.toma.xNome = "ESCOLA TOMADORA";
  cte.toma.xFant = "ESCOLA";
  cte.toma.email = "contato@escola.example";
  Endereco(cte.toma.enderToma, "RUA DA ESCOLA", 3550308, "São Paulo", "SP", 4001000);
  for (const char *uf : {"SP", "MG", "RJ"}) cte.ide.infPercurso.Add().UFPer = uf;
  cte.infCTeNorm.infServico.xDescServ = "FRETAMENTO DE ÔNIBUS";
  cte.infCTeNorm.infServico.qCarga = Currency::FromDouble(45);
  cte.vPrest.vTPrest = Currency::FromDouble(3200);
  cte.vPrest.vRec = Currency::FromDouble(3200);
  cte.imp.ICMS.SituTrib = TdfeCSTIcms::cst40;
  cte.infCTeNorm.rodoOS.TAF = "123456789012";
  cte.infCTeNorm.rodoOS.veic.placa = "XYZ9A87";
  cte.infCTeNorm.rodoOS.veic.RENAVAM = "12345678901";
  cte.infCTeNorm.rodoOS.veic.UF = "SP";
  return cte;
}

}  // namespace lumidoc::teste
