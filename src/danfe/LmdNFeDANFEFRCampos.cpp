// Field definitions of the eighteen DANFE data sets. Names, types and sizes are what every
// template binds to; the order is the order of definition.
#include <initializer_list>

#include "LmdNFeDANFEFRDM.h"

namespace lumidoc {

namespace {
using enum report::FieldType;
}  // namespace

// Eventos and Inutilizacao belong to print-outs that define their own fields. Text sizes hold
// the longest value the XML layout allows (a field never cuts what the document says).
// The tables keep one field a line: clang-format would pack them into columns.
// clang-format off
void TLmdNFeFRClass::DefinirCampos() {
  cdsIdentificacao.AddFields({
      {"Id", Text, 44},
      {"Chave", Text, 60},
      {"ChaveComLetras", Text, 1},
      {"cUF", Text, 2},
      {"cNF", Text, 9},
      {"NatOp", Text, 60},
      {"IndPag", Text, 1},
      {"Mod_", Text, 2},
      {"Serie", Text, 3},
      {"NNF", Text, 11},
      {"DEmi", Text, 19},
      {"DSaiEnt", Text, 10},
      {"TpNF", Text, 1},
      {"CMunFG", Text, 7},
      {"TpImp", Text, 1},
      {"TpEmis", Text, 1},
      {"CDV", Text, 1},
      {"TpAmb", Text, 1},
      {"FinNFe", Text, 1},
      {"ProcEmi", Text, 1},
      {"VerProc", Text, 20},
      {"HoraSaida", Text, 10},
      {"MensagemFiscal", Text, 400},
      {"URL", Text, 1000},
      // The NFC-e QR content: the XML's own, else what the NF-e component builds; empty when
      // there is none (the roll then says so).
      {"QrCode", Text, 2000},
  });
  cdsEmitente.AddFields({
      {"CNPJ", Text, 18},
      {"XNome", Text, 60},
      {"XFant", Text, 60},
      {"XLgr", Text, 60},
      {"Nro", Text, 60},
      {"XCpl", Text, 60},
      {"XBairro", Text, 60},
      {"CMun", Text, 7},
      {"XMun", Text, 60},
      {"UF", Text, 2},
      {"CEP", Text, 9},
      {"CPais", Text, 4},
      {"XPais", Text, 60},
      {"Fone", Text, 30},
      {"IE", Text, 15},
      {"IM", Text, 15},
      {"IEST", Text, 15},
      {"CRT", Text, 1},
      {"DESCR_CST", Text, 30},
      {"DADOS_ENDERECO", Text, 1000},
  });
  cdsDestinatario.AddFields({
      {"CNPJCPF", Text, 20},
      {"XNome", Text, 60},
      {"XLgr", Text, 60},
      {"Nro", Text, 60},
      {"XCpl", Text, 60},
      {"XBairro", Text, 60},
      {"CMun", Text, 7},
      {"XMun", Text, 60},
      {"UF", Text, 2},
      {"CEP", Text, 9},
      {"CPais", Text, 4},
      {"XPais", Text, 60},
      {"Fone", Text, 30},
      {"IE", Text, 18},
      {"Consumidor", Text, 1000},
  });
  cdsDadosProdutos.AddFields({
      {"CProd", Text, 60},
      {"cEAN", Text, 60},
      {"XProd", Text, 120},
      {"infAdProd", Text, 4000},
      {"NCM", Text, 9},
      {"EXTIPI", Text, 8},
      {"genero", Text, 8},
      {"CFOP", Text, 4},
      {"UCom", Text, 6},
      {"QCom", Float},
      {"VUnCom", Float},
      {"VProd", Text, 25},
      {"cEANTrib", Text, 60},
      {"UTrib", Text, 6},
      {"QTrib", Float},
      {"vUnTrib", Float},
      {"vFrete", Text, 25},
      {"vOutro", Text, 25},
      {"vSeg", Text, 25},
      {"vDesc", Text, 25},
      {"ORIGEM", Text, 1},
      {"CST", Text, 3},
      {"vBC", Text, 25},
      {"pICMS", Text, 25},
      {"vICMS", Text, 25},
      {"vIPI", Text, 25},
      {"pIPI", Text, 25},
      {"VTotTrib", Text, 25},
      {"ChaveNFe", Text, 50},
      {"vISSQN", Text, 25},
      {"vBcISSQN", Text, 25},
      {"vBcST", Text, 25},
      {"vICMSST", Text, 25},
      {"nLote", Text, 20},
      {"qLote", Float},
      {"dFab", DateTime},
      {"dVal", DateTime},
      {"DescricaoProduto", Text, 4200},
      {"Unidade", Text, 14},
      {"Quantidade", Text, 40},
      {"ValorUnitario", Text, 60},
      {"Valorliquido", Text, 25},
      {"ValorAcrescimos", Text, 25},
      // vProd as the XML gives it, before the discount (VProd may be the net value).
      {"ValorBruto", Text, 25},
  });
  cdsParametros.AddFields({
      {"poscanhoto", Text, 1},
      {"ResumoCanhoto", Text, 200},
      // Widened from 60: a status text with the watermark appended is longer.
      {"Mensagem0", Text, 300},
      {"Imagem", Text, 256},
      {"Sistema", Text, 150},
      {"Usuario", Text, 60},
      {"Fax", Text, 60},
      {"Site", Text, 60},
      {"Email", Text, 60},
      {"Desconto", Text, 60},
      {"TotalLiquido", Text, 60},
      {"ChaveAcesso_Descricao", Text, 90},
      {"Contingencia_ID", Text, 36},
      {"Contingencia_Descricao", Text, 60},
      {"Contingencia_Valor", Text, 60},
      {"LinhasPorPagina", Integer},
      {"LogoExpandido", Text, 1},
      {"DESCR_CST", Text, 30},
      {"ConsultaAutenticidade", Text, 300},
      {"sDisplayFormat", Text, 25},
      {"iFormato", Integer},
      {"Casas_qCom", Integer},
      {"Casas_vUnCom", Integer},
      {"Mask_qCom", Text, 30},
      {"Mask_vUnCom", Text, 30},
      {"LogoCarregado", Blob},
      {"QrCodeCarregado", Image},
      {"DescricaoViaEstabelec", Text, 30},
      {"QtdeItens", Integer},
      {"ExpandirDadosAdicionaisAuto", Text, 1},
      {"ImprimeDescAcrescItem", Integer},
      {"MarcaXml", Text, 60},
      {"Cancelada", Text, 1},
      {"nProt", Text, 30},
      {"dhRecbto", DateTime},
      {"Formato", Text, 12},
      {"LarguraRolo", Integer},
  });
  cdsDuplicatas.AddFields({
      {"NDup", Text, 60},
      {"DVenc", Text, 10},
      {"VDup", Float},
      {"ChaveNFe", Text, 50},
  });
  cdsCalculoImposto.AddFields({
      {"VBC", Float},
      {"VICMS", Float},
      {"VBCST", Float},
      {"VST", Float},
      {"VProd", Float},
      {"VFrete", Float},
      {"VSeg", Float},
      {"VDesc", Float},
      {"VII", Float},
      {"VIPI", Float},
      {"VPIS", Float},
      {"VCOFINS", Float},
      {"VOutro", Float},
      {"VNF", Float},
      {"VTotTrib", Float},
      {"VTribPerc", Float},
      {"VTribFonte", Text, 100},
      {"vTotPago", Float},
      {"vTroco", Float},
      {"ValorApagar", Float},
      // The interstate ICMS of sales to final consumers of another state.
      {"vICMSUFDest", Float},
      {"vICMSUFRemet", Float},
      {"vFCPUFDest", Float},
  });
  cdsTransportador.AddFields({
      {"ModFrete", Text, 20},
      {"CNPJCPF", Text, 18},
      {"XNome", Text, 60},
      {"IE", Text, 15},
      {"XEnder", Text, 60},
      {"XMun", Text, 60},
      {"UF", Text, 2},
  });
  cdsVeiculo.AddFields({
      {"PLACA", Text, 8},
      {"UF", Text, 2},
      {"RNTC", Text, 20},
  });
  cdsVolumes.AddFields({
      {"QVol", Float},
      {"Esp", Text, 60},
      {"Marca", Text, 60},
      {"NVol", Text, 60},
      {"PesoL", Float},
      {"PesoB", Float},
  });
  cdsISSQN.AddFields({
      {"vSERV", Float},
      {"vBC", Float},
      {"vISS", Float},
      {"vDescIncond", Float},
      {"vISSRet", Float},
  });
  cdsFatura.AddFields({
      {"iForma", Integer},
      {"Pagamento", Text, 20},
      {"nFat", Text, 60},
      {"vOrig", Float},
      {"vDesc", Float},
      {"vLiq", Float},
  });
  // The pick-up and delivery places have the same fields.
  for (report::DataSet *local : {&cdsLocalRetirada, &cdsLocalEntrega})
    local->AddFields({
        {"CNPJ", Text, 18},
        {"XLgr", Text, 60},
        {"Nro", Text, 60},
        {"XCpl", Text, 60},
        {"XBairro", Text, 60},
        {"CMun", Text, 7},
        {"XMun", Text, 60},
        {"UF", Text, 2},
        {"XNome", Text, 60},
        {"IE", Text, 20},
        {"CEP", Text, 9},
        {"Fone", Text, 30},
    });
  cdsInformacoesAdicionais.AddFields({
      {"OBS", Text, 20000},
      {"LinhasOBS", Integer},
  });
  cdsPagamento.AddFields({
      // Widened from 50 and 20: the longest means with its xPag, and cAut of the layout.
      {"tPag", Text, 150},
      {"vPag", Float},
      {"vTroco", Float},
      {"CNPJ", Text, 50},
      {"tBand", Text, 50},
      {"cAut", Text, 128},
  });
  DefinirCamposReforma();
}

// The tax reform: item values behind the item's fields, and the totals data set.
void TLmdNFeFRClass::DefinirCamposReforma() {
  cdsDadosProdutos.AddFields({
      {"CSTIBSCBS", Text, 3},
      {"cClassTrib", Text, 6},
      {"vBCIBSCBS", Text, 20},
      {"pIBSUF", Text, 10},
      {"vIBSUF", Text, 20},
      {"pIBSMun", Text, 10},
      {"vIBSMun", Text, 20},
      {"pCBS", Text, 10},
      {"vCBS", Text, 20},
      {"vBCIS", Text, 20},
      {"pIS", Text, 10},
      {"vIS", Text, 20},
      {"vUnComLiq", Float},
      {"vProdLiq", Float},
  });
  cdsReformaTributaria.AddFields({
      {"CRT", Text, 70},
      {"vBCIBSCBS", Float},
      {"vIBSUF", Float},
      {"vIBSMun", Float},
      {"vIBS", Float},
      {"vCBS", Float},
      {"vIS", Float},
      {"TemMono", Text, 1},
      {"vIBSMono", Float},
      {"vCBSMono", Float},
      {"vIBSMonoReten", Float},
      {"vCBSMonoReten", Float},
      {"vIBSMonoRet", Float},
      {"vCBSMonoRet", Float},
      {"vNFTot", Float},
      {"tpRegimeIBSCBS", Text, 1},
      {"vIBSSN", Float},
      {"vCBSSN", Float},
      {"ImprimeVNFTot", Text, 1},
  });
}
// clang-format on

}  // namespace lumidoc
