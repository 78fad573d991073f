// Field definitions of the DACTE data sets. Names, types and sizes are what every template binds
// to; the order is the order of definition.
#include <initializer_list>

#include "LmdCTeDACTEFR.h"

namespace lumidoc {

namespace {

using enum report::FieldType;
// Money fields hold the fixed-point amount as a number of reais.
constexpr report::FieldType Money = Float;

// Emitente, Remetente, Expedidor and Recebedor share their fields.
void DefinirParte(report::DataSet &tabela) {
  tabela.AddFields({
      {"CNPJ", Text, 18},
      {"XNome", Text, 60},
      {"XFant", Text, 60},
      // The schema's sizes: the street up to 255.
      {"XLgr", Text, 255},
      {"Nro", Text, 60},
      {"XCpl", Text, 60},
      {"XBairro", Text, 60},
      {"CMun", Text, 7},
      {"XMun", Text, 60},
      {"UF", Text, 2},
      {"CEP", Text, 9},
      {"CPais", Text, 4},
      {"XPais", Text, 60},
      // "+55 (11) 93333-4444"
      {"Fone", Text, 20},
      {"IE", Text, 20},
      {"IM", Text, 15},
      {"IEST", Text, 20},
      {"CRT", Text, 1},
  });
}

}  // namespace

void TLmdCTeDACTEFR::DefinirCampos() {
  cdsIdentificacao.AddFields({
      {"Versao", Text, 4},
      {"Id", Text, 44},
      {"Chave", Text, 60},
      {"CUF", Text, 2},
      {"CCT", Text, 9},
      {"CFOP", Text, 4},
      {"NatOp", Text, 60},
      {"forPag", Text, 50},
      {"Mod_", Text, 2},
      {"Serie", Text, 3},
      {"NCT", Text, 11},
      {"dhEmi", DateTime},
      {"TpImp", Text, 1},
      {"TpEmis", Text, 50},
      {"CDV", Text, 1},
      {"TpAmb", Text, 1},
      {"TpCT", Text, 50},
      {"ProcEmi", Text, 1},
      {"VerProc", Text, 20},
      {"cMunEmi", Text, 7},
      {"xMunEmi", Text, 60},
      {"UFEmi", Text, 2},
      {"modal", Text, 2},
      {"tpServ", Text, 50},
      {"indGlobalizado", Text, 3},
      {"ObsGlobalizado", Text, 256},
      {"cMunIni", Text, 7},
      {"xMunIni", Text, 60},
      {"UFIni", Text, 2},
      {"cMunFim", Text, 7},
      {"xMunFim", Text, 60},
      {"UFFim", Text, 2},
      {"retira", Text, 1},
      {"xDetRetira", Text, 160},
      {"toma", Text, 50},
      {"refCTE", Text, 44},
      // Layout 4.00: the QR code of infCTeSupl.
      {"qrCodCTe", Text, 1000},
      {"ChaveComLetras", Text, 1},
  });
  DefinirParte(cdsEmitente);
  cdsDestinatario.AddFields({
      {"CNPJCPF", Text, 18},
      {"XNome", Text, 60},
      {"XLgr", Text, 255},
      {"Nro", Text, 60},
      {"XCpl", Text, 60},
      {"XBairro", Text, 60},
      {"CMun", Text, 7},
      {"XMun", Text, 60},
      {"UF", Text, 2},
      {"CEP", Text, 9},
      {"CPais", Text, 4},
      {"XPais", Text, 60},
      {"Fone", Text, 20},
      {"IE", Text, 20},
      {"ISUF", Text, 9},
  });
  cdsDadosNotasFiscais.AddFields({
      // "NF", "NFe" or the kind of another document ("Declaração", "Dutoviário"...).
      {"tpDoc", Text, 20},
      {"CNPJCPF", Text, 18},
      {"Serie", Text, 3},
      {"ChaveAcesso", Text, 44},
      {"NotaFiscal", Text, 20},
      {"TextoImpressao", Text, 100},
      // Another document's description and date of issue.
      {"Descricao", Text, 100},
      {"DataEmissao", Text, 10},
  });
  cdsParametros.AddFields({
      {"ResumoCanhoto", Text, 200},
      {"Mensagem0", Text, 60},
      {"MarcaXml", Text, 60},
      {"Cancelada", Text, 1},
      {"Versao", Text, 5},
      {"Imagem", Text, 256},
      {"Sistema", Text, 150},
      {"Usuario", Text, 60},
      {"Fax", Text, 60},
      {"Site", Text, 60},
      {"Email", Text, 60},
      {"Desconto", Text, 60},
      {"ChaveAcesso_Descricao", Text, 90},
      {"Contingencia_ID", Text, 36},
      {"Contingencia_Descricao", Text, 60},
      {"Contingencia_Valor", Text, 60},
      {"PrintCanhoto", Text, 1},
      {"LinhasPorPagina", Integer},
      {"LogoCarregado", Blob},
  });
  cdsInformacoesAdicionais.AddFields({
      {"OBS", Text, 2000},
      {"infAdFisco", Text, 2000},
      {"ObsCont", Text, 1800},
      {"Fluxo_xOrig", Text, 15},
      {"Fluxo_xDest", Text, 15},
      {"Fluxo_xRota", Text, 15},
  });
  cdsVolumes.AddFields({
      {"Produto", Text, 100},
      {"CaracteristicaCarga", Text, 100},
      {"ValorServico", Float},
      {"DescTipo", Text, 60},
      {"UnMedida", Text, 6},
      {"QMedida", Float},
      {"MCub", Float},
      {"QVol", Float},
  });
  cdsTomador.AddFields({
      {"CNPJ", Text, 18},
      {"IE", Text, 20},
      {"XNome", Text, 60},
      {"XFant", Text, 60},
      {"Fone", Text, 20},
      {"XLgr", Text, 255},
      {"Nro", Text, 60},
      {"XCpl", Text, 60},
      {"XBairro", Text, 60},
      {"CMun", Text, 7},
      {"XMun", Text, 60},
      {"UF", Text, 2},
      {"CEP", Text, 9},
      {"CPais", Text, 4},
      {"XPais", Text, 60},
      {"Email", Text, 60},
  });
  DefinirParte(cdsExpedidor);
  DefinirParte(cdsRecebedor);
  DefinirParte(cdsRemetente);
  cdsCalculoImposto.AddFields({
      // The longest is the ICMS due to another state's description.
      {"TXTSITTRIB", Text, 150},
      {"VBC", Float},
      {"PICMS", Float},
      {"VICMS", Float},
      {"pRedBC", Float},
      {"VICMSST", Float},
      {"VCREDITO", Float},
      {"vIndSN", Integer},
  });
  cdsComponentesPrestacao.AddFields({
      {"Nome", Text, 60},
      {"Valor", Float},
      {"TotalServico", Float},
      {"TotalReceber", Float},
  });
  cdsSeguro.AddFields({
      {"RESPONSAVEL", Text, 60},
      {"NOMESEGURADORA", Text, 60},
      {"NUMEROAPOLICE", Text, 60},
      {"NUMEROAVERBACAO", Text, 60},
  });
  cdsModalRodoviario.AddFields({
      {"RNTRC", Text, 60},
      {"DATAPREVISTA", Text, 60},
      {"LOTACAO", Text, 60},
      {"CIOT", Text, 12},
      {"LACRES", Text, 255},
  });
  cdsRodoVeiculos.AddFields({
      {"tpVeic", Text, 10},
      {"placa", Text, 7},
      {"UF", Text, 2},
      {"RNTRC", Text, 8},
      {"RENAVAM", Text, 11},
      {"TAF", Text, 12},
      {"NroRegEstadual", Text, 25},
      {"CPF/CNPJ", Text, 18},
  });
  cdsRodoValePedagio.AddFields({
      {"CNPJPg", Text, 18},
      {"CNPJForn", Text, 18},
      {"nCompra", Text, 14},
      {"vValePed", Float},
  });
  cdsRodoMotorista.AddFields({{"xNome", Text, 60}, {"CPF", Text, 11}});
  cdsModalAquaviario.AddFields({
      {"vPrest", Float},
      {"vAFRMM", Float},
      {"nBooking", Text, 10},
      {"nCtrl", Text, 10},
      {"xNavio", Text, 60},
      {"nViag", Text, 10},
      {"direc", Text, 8},
      {"prtEmb", Text, 60},
      {"prtTrans", Text, 60},
      {"prtDest", Text, 60},
      {"tpNav", Text, 10},
      {"irin", Text, 10},
      {"xBalsa", Text, 190},
  });
  cdsModalAereo.AddFields({
      {"nMinu", Integer},
      {"nOCA", Text, 11},
      {"dPrevAereo", DateTime},
      {"xLAgEmi", Text, 20},
      {"IdT", Text, 14},
      {"CL", Text, 1},
      {"cTar", Text, 4},
      {"vTar", Money},
      {"xDime", Text, 14},
      {"cInfManu", Text, 30},
      {"cIMP", Text, 3},
      // compl/xCaracSer, printed in the air block.
      {"xCaracSer", Text, 30},
      {"xOrig", Text, 15},
      {"xDest", Text, 15},
      {"xRota", Text, 15},
  });
  cdsMultiModal.AddFields({
      {"COTM", Text, 20},
      {"indNegociavel", Text, 1},
      // The insurer's box of the printed layout.
      {"xSeg", Text, 30},
      {"CNPJ", Text, 18},
      {"nApol", Text, 20},
      {"nAver", Text, 20},
  });
  cdsDocAnterior.AddFields({
      {"CNPJCPF", Text, 18},
      {"xNome", Text, 60},
      {"UF", Text, 2},
      {"IE", Text, 20},
      {"Tipo", Text, 33},
      {"Serie", Text, 3},
      {"nDoc", Text, 20},
      {"dEmi", Text, 10},
      {"Chave", Text, 44},
  });
  cdsAnuladoComple.AddFields({{"Chave", Text, 44}});
  cdsEventos.AddFields({
      {"DescricaoTipoEvento", Text, 150},
      {"Modelo", Text, 2},
      {"Serie", Text, 3},
      {"Numero", Text, 9},
      {"MesAno", Text, 5},
      {"Barras", Text, 44},
      {"ChaveAcesso", Text, 60},
      {"cOrgao", Integer},
      {"tpAmb", Text, 100},
      {"dhEvento", DateTime},
      {"TipoEvento", Text, 6},
      {"DescEvento", Text, 100},
      {"nSeqEvento", Integer},
      {"versaoEvento", Text, 10},
      {"cStat", Integer},
      {"xMotivo", Text, 100},
      {"nProt", Text, 20},
      {"dhRegEvento", DateTime},
      {"xJust", Blob},
      {"xCondUso", Blob},
      {"grupoAlterado", Blob},
      {"campoAlterado", Blob},
      {"valorAlterado", Blob},
      {"nroItemAlterado", Integer},
  });
  cdsProdutosPerigosos.AddFields({
      {"nONU", Text, 4},
      {"xNomeAE", Text, 150},
      {"xClaRisco", Text, 40},
      {"grEmb", Text, 6},
      {"qTotProd", Text, 20},
      {"qVolTipo", Text, 60},
      {"pontoFulgor", Text, 6},
      // Air modal: packages holding the goods and the unit of the total quantity.
      {"qTotEmb", Text, 20},
      {"uniAP", Text, 10},
  });
  cdsVeiculosNovos.AddFields({
      {"Chassi", Text, 17},
      {"cCor", Text, 4},
      {"xCor", Text, 40},
      {"cMod", Text, 6},
      {"vUnit", Float},
      {"vFrete", Float},
  });
  cdsInutilizacao.AddFields({
      {"ID", Text, 44},
      {"CNPJ", Text, 20},
      {"nProt", Text, 20},
      {"Modelo", Integer},
      {"Serie", Integer},
      {"Ano", Integer},
      {"nCTIni", Integer},
      {"nCTFin", Integer},
      {"xJust", Text, 50},
      {"versao", Text, 20},
      {"TpAmb", Text, 32},
      {"verAplic", Text, 20},
      {"cStat", Integer},
      {"xMotivo", Text, 50},
      {"cUF", Text, 2},
      {"dhRecbto", DateTime},
  });
  cdsInfServico.AddFields({{"xDescServ", Text, 30}, {"qCarga", Float}});
  cdsInfTribFed.AddFields({
      {"vPIS", Float},
      {"vCOFINS", Float},
      {"vIR", Float},
      {"vINSS", Float},
      {"vCSLL", Float},
  });
  cdsPercurso.AddFields({{"UFsPer", Text, 110}});
  cdsModalFerroviario.AddFields({
      {"tpTraf", Text, 20},
      {"fluxo", Text, 10},
      {"respFat", Text, 30},
      {"ferrEmi", Text, 30},
      {"vFrete", Float},
  });
  cdsFerroviasEnvolvidas.AddFields({
      {"CNPJ", Text, 18},
      {"cInt", Text, 10},
      {"IE", Text, 20},
      {"xNome", Text, 60},
  });
  cdsVagoes.AddFields({
      {"nVag", Integer},
      {"cap", Float},
      {"tpVag", Text, 3},
      {"pesoR", Float},
      {"pesoBC", Float},
  });
  cdsConteineres.AddFields({
      {"nCont", Text, 20},
      {"Lacres", Text, 255},
      {"Documentos", Text, 4000},
  });
  cdsDocReferenciados.AddFields({
      {"nDoc", Text, 20},
      {"serie", Text, 3},
      {"subserie", Text, 3},
      {"dEmi", Text, 10},
      {"vDoc", Float},
  });
  cdsModalDutoviario.AddFields({
      {"vTar", Float},
      {"dIni", DateTime},
      {"dFim", DateTime},
  });
  cdsEntregas.AddFields({
      {"Item", Text, 3},
      {"Percurso", Text, 160},
      {"VPrest", Money},
      {"VRec", Money},
      {"Documento1", Text, 70},
      {"Documento2", Text, 70},
  });
  cdsSimplificado.AddFields({
      {"VTPrest", Money},
      {"VTRec", Money},
      {"VTPrestLiq", Money},
      {"VTotDFe", Money},
      {"ChaveSubstituida", Text, 60},
      {"IBSCBS", Text, 1},
      {"CST", Text, 3},
      {"cClassTrib", Text, 6},
      {"VBCIBSCBS", Money},
      {"VIBSUF", Money},
      {"VIBSMun", Money},
      {"VIBS", Money},
      {"VCBS", Money},
  });
}

}  // namespace lumidoc
