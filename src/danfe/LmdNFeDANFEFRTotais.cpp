// The data sets of taxes, transport, volumes, invoice and instalments, payments, service tax,
// pick-up and delivery places and the additional information block.
#include <string_view>

#include "DanfeCampos.h"
#include "LmdNFeDANFEFR.h"
#include "LmdNFeDANFEFRDM.h"
#include "LmdValidador.h"

namespace lumidoc {

using namespace danfe;

namespace {

// Layout versions compare as the doubles the reader stored ("3.10" reads as 3.1).
constexpr double kFolgaVersao = 1e-6;
bool VersaoDesde400(const TNFe &nfe) { return nfe.infNFe.Versao() >= 4.00 - kFolgaVersao; }

// Pick-up and delivery places: the same group, the same fields.
void CarregaLocal(report::DataSet &tabela, const TLocal &local) {
  tabela.Clear();
  if (local.CNPJCPF.empty()) return;
  tabela.Append();
  Texto(tabela, "CNPJ", FormatarCNPJouCPF(local.CNPJCPF));
  Texto(tabela, "XLgr", local.xLgr);
  Texto(tabela, "Nro", local.nro);
  Texto(tabela, "XCpl", local.xCpl);
  Texto(tabela, "XBairro", local.xBairro);
  Texto(tabela, "CMun", Decimal(local.cMun));
  Texto(tabela, "XMun", TLmdNFeFRClass::CollateBr(local.xMun));
  Texto(tabela, "UF", local.UF);
  Texto(tabela, "XNome", local.xNome);
  Texto(tabela, "IE", local.IE);
  Texto(tabela, "CEP", CEP(local.CEP));
  Texto(tabela, "Fone", FormatarFone(local.fone, ""));
  tabela.Post();
}

void ValoresDosTotais(report::DataSet &tabela, const TICMSTot &total) {
  Numero(tabela, "VBC", total.vBC);
  Numero(tabela, "VICMS", total.vICMS);
  Numero(tabela, "VBCST", total.vBCST);
  Numero(tabela, "VST", total.vST);
  Numero(tabela, "VProd", total.vProd);
  Numero(tabela, "VFrete", total.vFrete);
  Numero(tabela, "VSeg", total.vSeg);
  Numero(tabela, "VDesc", total.vDesc);
  Numero(tabela, "VII", total.vII);
  Numero(tabela, "VIPI", total.vIPI);
  Numero(tabela, "VPIS", total.vPIS);
  Numero(tabela, "VCOFINS", total.vCOFINS);
  Numero(tabela, "VOutro", total.vOutro);
  Numero(tabela, "VNF", total.vNF);
  Numero(tabela, "VTotTrib", total.vTotTrib);
  Numero(tabela, "vICMSUFDest", total.vICMSUFDest);
  Numero(tabela, "vICMSUFRemet", total.vICMSUFRemet);
  Numero(tabela, "vFCPUFDest", total.vFCPUFDest);
}

// A value the XML leaves out prints blank: the field stays null. The model keeps no presence,
// so a zero stands for an absent volume count or weight.
void NumeroSeHouver(report::DataSet &tabela, const char *campo, Currency valor) {
  if (!valor.IsZero()) Numero(tabela, campo, valor);
}

// vProd - vDesc + vOutro, exact in fixed point; totals too large for it (absurd documents) are
// summed as doubles instead of overflowing.
double ValorAPagar(const TICMSTot &total) {
  int64_t raw = 0;
  if (!__builtin_sub_overflow(total.vProd.Raw(), total.vDesc.Raw(), &raw) &&
      !__builtin_add_overflow(raw, total.vOutro.Raw(), &raw))
    return Currency::FromRaw(raw).ToDouble();
  return total.vProd.ToDouble() - total.vDesc.ToDouble() + total.vOutro.ToDouble();
}

std::string TituloDoPagamento(TdfeIndicadorPagamento indPag) {
  switch (indPag) {
    case TdfeIndicadorPagamento::ipVista:
      return "PAGAMENTO À VISTA";
    case TdfeIndicadorPagamento::ipPrazo:
      return "PAGAMENTO A PRAZO";
    case TdfeIndicadorPagamento::ipOutras:
      return "OUTROS";
    case TdfeIndicadorPagamento::ipNenhum:
      break;
  }
  return {};
}

// The table of payment means as the technical bulletins keep it (Informe Técnico 2024.002 up
// to version 1.11); the model's enumeration knows only the older codes.
struct FormaDePagamento {
  std::string_view codigo, descricao;
};
constexpr FormaDePagamento kFormasDePagamento[] = {
    {"01", "Dinheiro"},
    {"02", "Cheque"},
    {"03", "Cartão de Crédito"},
    {"04", "Cartão de Débito"},
    {"05", "Cartão da Loja (Private Label), Crediário Digital, Outros Crediários"},
    {"10", "Vale Alimentação"},
    {"11", "Vale Refeição"},
    {"12", "Vale Presente"},
    {"13", "Vale Combustível"},
    {"14", "Duplicata Mercantil"},
    {"15", "Boleto Bancário"},
    {"16", "Depósito Bancário"},
    {"17", "Pagamento Instantâneo (PIX) – Dinâmico"},
    {"18", "Transferência bancária, Carteira Digital"},
    {"19", "Programa de fidelidade, Cashback, Crédito Virtual"},
    {"20", "Pagamento Instantâneo (PIX) – Estático"},
    {"21", "Crédito em Loja"},
    {"22", "Pagamento Eletrônico não Informado – falha de hardware do sistema emissor"},
    {"23", "Pagamento Instantâneo (PIX) – Automático"},
    {"24", "TEF \"Book Transfer\""},
    {"90", "Sem pagamento"},
    {"91", "Pagamento Posterior"},
    {"99", "Outros"},
};

// The code as the XML writes it; a code the table does not know prints as itself, never as
// another means. Without the code (a document built in memory) the enumeration's text.
std::string DescricaoDoPagamento(const TpagCollectionItem &pagamento) {
  if (pagamento.tPagXML.empty()) return FormaPagamentoToDescricao(pagamento.tPag);
  std::string descricao = pagamento.tPagXML;
  for (const FormaDePagamento &forma : kFormasDePagamento)
    if (forma.codigo == pagamento.tPagXML) descricao = forma.descricao;
  const std::string xPag = Trim(pagamento.xPag);
  if (!xPag.empty()) descricao += " - " + xPag;
  return descricao;
}

// The card flag only when the XML gives one (the enumeration defaults to the first flag); a
// document built in memory has the enumeration only.
std::string BandeiraDoCartao(const TpagCollectionItem &pagamento) {
  if (pagamento.tPagXML.empty()) return BandeiraCartaoToDescStr(pagamento.tBand);
  if (pagamento.tBandXML.empty()) return {};
  bool conhecida = false;
  StrToBandeiraCartao(conhecida, pagamento.tBandXML);
  return conhecida ? BandeiraCartaoToDescStr(pagamento.tBand) : pagamento.tBandXML;
}

void AdicionaObservacoes(std::string &texto, const auto &observacoes) {
  for (const auto &obs : observacoes) texto += obs.xCampo + ": " + obs.xTexto + ";";
}

}  // namespace

void TLmdNFeFRClass::CarregaCalculoImposto() {
  report::DataSet &tabela = cdsCalculoImposto;
  tabela.Clear();
  if (FNFe == nullptr) return;
  const TICMSTot &total = FNFe->Total.ICMSTot;
  tabela.Append();
  ValoresDosTotais(tabela, total);
  Numero(tabela, "ValorApagar", ValorAPagar(total));
  Numero(tabela, "VTribPerc",
         ManterVTribPerc(total.vNF.ToDouble(), total.vProd.ToDouble(), total.vTotTrib.ToDouble()));
  if (!FTributosFonte.empty()) Texto(tabela, "VTribFonte", "(Fonte: " + FTributosFonte + ")");
  const Currency troco = FNFe->pag.vTroco > Currency() ? FNFe->pag.vTroco : FvTroco;
  Numero(tabela, "vTroco", troco);
  Numero(tabela, "vTotPago", NumeroLido(tabela, "VProd") + troco.ToDouble());
  tabela.Post();
}

double TLmdNFeFRClass::ManterVTribPerc(double dVNF, double dVProd, double dVTotTrib) const {
  switch (FTributosPercentual) {
    case TdfePercentualTributos::ptValorProdutos:
      return dVProd > 0 ? dVTotTrib * 100 / dVProd : 0;
    case TdfePercentualTributos::ptValorNF:
      return dVNF > 0 ? dVTotTrib * 100 / dVNF : 0;
    case TdfePercentualTributos::ptPersonalizado:
      break;
  }
  return FTributosPercentualPersonalizado;
}

void TLmdNFeFRClass::CarregaTransportador() {
  report::DataSet &tabela = cdsTransportador;
  tabela.Clear();
  if (FNFe == nullptr) return;
  const TTransporta &transporta = FNFe->Transp.Transporta;
  bool versaoLida = true;
  const TdfeVersaoDF versao = DblToVersaoDF(versaoLida, FNFe->infNFe.Versao());
  tabela.Append();
  Texto(tabela, "ModFrete", modFreteToDesStr(FNFe->Transp.modFrete, versao));
  Texto(tabela, "CNPJCPF", FormatarCNPJouCPF(transporta.CNPJCPF));
  Texto(tabela, "XNome", transporta.xNome);
  Texto(tabela, "IE", transporta.IE);
  Texto(tabela, "XEnder", transporta.xEnder);
  Texto(tabela, "XMun", CollateBr(transporta.xMun));
  Texto(tabela, "UF", transporta.UF);
  tabela.Post();
}

void TLmdNFeFRClass::CarregaVeiculo() {
  report::DataSet &tabela = cdsVeiculo;
  tabela.Clear();
  if (FNFe == nullptr) return;
  const TveicTransp &veiculo = FNFe->Transp.veicTransp;
  tabela.Append();
  Texto(tabela, "PLACA", veiculo.placa);
  Texto(tabela, "UF", veiculo.UF);
  Texto(tabela, "RNTC", veiculo.RNTC);
  tabela.Post();
}

void TLmdNFeFRClass::CarregaVolumes() {
  report::DataSet &tabela = cdsVolumes;
  tabela.Clear();
  if (FNFe == nullptr) return;
  for (const TVolCollectionItem &volume : FNFe->Transp.Vol) {
    tabela.Append();
    if (volume.qVol != 0) Numero(tabela, "QVol", static_cast<double>(volume.qVol));
    Texto(tabela, "Esp", volume.esp);
    Texto(tabela, "Marca", volume.marca);
    Texto(tabela, "NVol", volume.nVol);
    NumeroSeHouver(tabela, "PesoL", volume.pesoL);
    NumeroSeHouver(tabela, "PesoB", volume.pesoB);
    tabela.Post();
  }
}

// Every instalment of the XML is printed, also those of a cash sale of the older layouts
// (hiding them would hide data the document holds).
void TLmdNFeFRClass::CarregaDuplicatas() {
  report::DataSet &tabela = cdsDuplicatas;
  tabela.Clear();
  if (FNFe == nullptr) return;
  for (const TDupCollectionItem &duplicata : FNFe->Cobr.Dup) {
    tabela.Append();
    Texto(tabela, "ChaveNFe", FNFe->infNFe.ID);
    Texto(tabela, "NDup", duplicata.nDup);
    // dVenc is optional: without it the due date is blank, not 30/12/1899.
    Texto(tabela, "DVenc", duplicata.dVenc != 0 ? FormatDateBr(duplicata.dVenc) : "");
    Numero(tabela, "VDup", duplicata.vDup);
    tabela.Post();
  }
}

void TLmdNFeFRClass::CarregaISSQN() {
  report::DataSet &tabela = cdsISSQN;
  tabela.Clear();
  if (FNFe == nullptr) return;
  const TISSQNtot &issqn = FNFe->Total.ISSQNtot;
  tabela.Append();
  Numero(tabela, "vSERV", issqn.vServ);
  Numero(tabela, "vBC", issqn.vBC);
  Numero(tabela, "vISS", issqn.vISS);
  Numero(tabela, "vDescIncond", issqn.vDescIncond);
  Numero(tabela, "vISSRet", issqn.vISSRet);
  tabela.Post();
}

void TLmdNFeFRClass::CarregaLocalRetirada() {
  if (FNFe == nullptr) {
    cdsLocalRetirada.Clear();
    return;
  }
  CarregaLocal(cdsLocalRetirada, FNFe->Retirada);
}

void TLmdNFeFRClass::CarregaLocalEntrega() {
  if (FNFe == nullptr) {
    cdsLocalEntrega.Clear();
    return;
  }
  CarregaLocal(cdsLocalEntrega, FNFe->Entrega);
}

// From layout 4.00 the payment terms left the identification group, so the block only shows an
// invoice that has a number; "OUTROS" without a number is not shown either.
void TLmdNFeFRClass::CarregaFatura() {
  report::DataSet &tabela = cdsFatura;
  tabela.Clear();
  if (FNFe == nullptr || !FExibeCampoFatura) return;
  const TdfeIndicadorPagamento indPag = FNFe->Ide.indPag;
  const TFat &fatura = FNFe->Cobr.Fat;
  const bool versao400 = VersaoDesde400(*FNFe);
  if ((versao400 || indPag == TdfeIndicadorPagamento::ipOutras) && fatura.nFat.empty()) return;
  tabela.Append();
  Inteiro(tabela, "iForma", static_cast<int32_t>(indPag));
  if (versao400)
    Texto(tabela, "Pagamento", "DADOS DA FATURA");
  else if (indPag != TdfeIndicadorPagamento::ipNenhum)
    Texto(tabela, "Pagamento", TituloDoPagamento(indPag));
  if (!fatura.nFat.empty()) {
    Texto(tabela, "nFat", fatura.nFat);
    Numero(tabela, "vOrig", fatura.vOrig);
    Numero(tabela, "vDesc", fatura.vDesc);
    Numero(tabela, "vLiq", fatura.vLiq);
  }
  tabela.Post();
}

void TLmdNFeFRClass::CarregaPagamento() {
  report::DataSet &tabela = cdsPagamento;
  tabela.Clear();
  if (FNFe == nullptr) return;
  for (const TpagCollectionItem &pagamento : FNFe->pag) {
    tabela.Append();
    Texto(tabela, "tPag", DescricaoDoPagamento(pagamento));
    Numero(tabela, "vPag", pagamento.vPag);
    Texto(tabela, "CNPJ", FormatarCNPJ(pagamento.CNPJ));
    Texto(tabela, "tBand", BandeiraDoCartao(pagamento));
    Texto(tabela, "cAut", pagamento.cAut);
    tabela.Post();
  }
  if (FvTroco > Currency()) {
    tabela.Append();
    Texto(tabela, "tPag", "Troco R$");
    Numero(tabela, "vPag", FvTroco);
    tabela.Post();
  }
}

void TLmdNFeFRClass::CarregaInformacoesAdicionais() {
  report::DataSet &tabela = cdsInformacoesAdicionais;
  tabela.Clear();
  if (FNFe == nullptr) return;
  std::string texto;
  if (FDANFEClassOwner != nullptr)
    texto = FDANFEClassOwner->ManterDocreferenciados(*FNFe, FImprimirDadosDocReferenciados, ";");
  texto = ManterContingencia(ManterInfAdi(texto));
  tabela.Append();
  if (Trim(texto).empty()) {
    Texto(tabela, "OBS", "");
    Inteiro(tabela, "LinhasOBS", 0);
  } else {
    // Every ";" ends a line, the last piece included.
    std::string linhas;
    for (const std::string &linha : LinhasDoTexto(texto)) linhas += linha + "\r\n";
    Texto(tabela, "OBS", linhas);
    Inteiro(tabela, "LinhasOBS", 1);
  }
  tabela.Post();
}

// Each text ends its own line, so that texts of different authors never run into each other.
std::string TLmdNFeFRClass::ManterInfAdi(const std::string &swObs) const {
  std::string texto = swObs;
  if (FNFe == nullptr) return texto;
  const TInfAdic &info = FNFe->InfAdic;
  AdicionaObservacoes(texto, info.obsFisco);
  if (!info.infAdFisco.empty()) texto += info.infAdFisco + ";";
  AdicionaObservacoes(texto, info.obsCont);
  texto += info.infCpl;
  return texto;
}

// The contingency as the rules stand: EPEC (which replaced DPEC) has its own wording; the
// security-paper text belongs to FS and FS-DA only. The A4 page adds when and why the
// contingency began; the NFC-e roll shows its own contingency lines and none of this.
std::string TLmdNFeFRClass::ManterContingencia(const std::string &swObs) const {
  if (FNFe == nullptr) return swObs;
  const TIde &ide = FNFe->Ide;
  if (ide.tpEmis == TdfeTipoEmissao::teNormal || ide.modelo == 65) return swObs;
  std::string texto = swObs;
  if (!texto.empty() && texto.back() != ';') texto += ";";
  switch (ide.tpEmis) {
    case TdfeTipoEmissao::teDPEC:
      texto +=
          "DANFE IMPRESSO EM CONTINGÊNCIA - EPEC REGULARMENTE RECEBIDO PELA RECEITA FEDERAL "
          "DO BRASIL;";
      break;
    case TdfeTipoEmissao::teContingencia:
    case TdfeTipoEmissao::teFSDA:
      texto += "DANFE EM CONTINGÊNCIA, IMPRESSO EM DECORRÊNCIA DE PROBLEMAS TÉCNICOS;";
      break;
    case TdfeTipoEmissao::teSCAN:
      texto += "DANFE EMITIDO EM CONTINGÊNCIA - SCAN;";
      break;
    case TdfeTipoEmissao::teSVCAN:
      texto += "DANFE EMITIDO EM CONTINGÊNCIA - SVC-AN;";
      break;
    case TdfeTipoEmissao::teSVCRS:
      texto += "DANFE EMITIDO EM CONTINGÊNCIA - SVC-RS;";
      break;
    case TdfeTipoEmissao::teSVCSP:
      texto += "DANFE EMITIDO EM CONTINGÊNCIA - SVC-SP;";
      break;
    default:
      texto += "DANFE EMITIDO EM CONTINGÊNCIA;";
      break;
  }
  if (ide.dhCont != 0)
    texto += "DATA/HORA INÍCIO: " + FormatDateTimeBr(ide.dhCont, "dd/mm/yyyy hh:nn:ss") + ";";
  if (!Trim(ide.xJust).empty()) texto += "MOTIVO CONTINGÊNCIA: " + ide.xJust + ";";
  return texto;
}

}  // namespace lumidoc
