// The DANFE data provider: the data sets that the template reads (eighteen, and the tax reform's),
// filled from one NF-e document and the DANFE settings, and the report object and PDF export
// settings of the run. The data-set names, field names, types and sizes are the template's
// interface.
#pragma once

#include <QImage>
#include <QString>
#include <array>
#include <string>

#include "DanfeFormato.h"
#include "DataSet.h"
#include "DocumentRun.h"
#include "LmdTypes.h"
#include "Report.h"
#include "dfeConversao.h"
#include "dfeNFe.h"

namespace lumidoc {

class TLmdNFeDANFEClass;
class TLmdNFeDANFEFR;
class TLmdNFe;

using printout::TfrxPDFExport;

class TLmdNFeFRClass {
 public:
  // Creates the report object, the export filter and the eighteen data sets with their field
  // definitions (all empty). `owner` is the DANFE component whose settings the filling reads;
  // it may be nullptr for a provider used only for its definitions.
  explicit TLmdNFeFRClass(TLmdNFeDANFEFR *owner);
  ~TLmdNFeFRClass();
  TLmdNFeFRClass(const TLmdNFeFRClass &) = delete;
  TLmdNFeFRClass &operator=(const TLmdNFeFRClass &) = delete;

  // Fills every data set from FNFe, in the template's order of dependence.
  void CarregaDadosNFe();

  // Filling operations, one per data set; each empties its table first.
  void CarregaParametros();
  void CarregaIdentificacao();
  void CarregaEmitente();
  void CarregaDestinatario();
  void CarregaDadosProdutos();
  void CarregaCalculoImposto();
  void CarregaTransportador();
  void CarregaVeiculo();
  void CarregaVolumes();
  void CarregaDuplicatas();
  void CarregaISSQN();
  void CarregaLocalRetirada();
  void CarregaLocalEntrega();
  void CarregaFatura();
  void CarregaPagamento();
  void CarregaInformacoesAdicionais();
  // The tax reform: the totals block and CRT (one row, only for a note of model 55 with the
  // reform groups), and an item's reform values in its DadosProdutos row.
  void CarregaReformaTributaria();
  static void PreencherReformaDoItem(report::DataSet &tabela, const TDetCollectionItem &det);

  // Clears the report's own list of data sets and adds every one (DataSets), in that order.
  void SetDataSetsToFrxReport();
  // Every data set of the template, in the order the report lists them.
  std::array<report::DataSet *, 19> DataSets();
  std::array<const report::DataSet *, 19> DataSets() const;
  // Before-print rules by object name (logo, NFC-e title, QR code, contingency, tax values).
  void frxReportBeforePrint(report::ReportObject &Sender);
  // The QR symbol of `QRCodeData` (byte mode, UTF-8, quiet zone of four modules), one pixel per
  // module, assigned to `APict`.
  static void PintarQRCode(const std::string &QRCodeData, QImage &APict);

  // Item text helpers (inItem: 0-based index in FNFe->Det).
  std::string ManterVprod(double dvDesc, double dVProd) const;
  std::string ManterdvTotTrib(double dvTotTrib) const;
  double ManterVDesc(double dvDesc, double dVUnCom, double dQCom) const;
  std::string ManterCst(TdfeCRT dCRT, TdfeCSOSNIcms dCSOSN, TdfeCSTIcms dCST) const;
  std::string ManterInfAProd(int inItem, const std::string &sinfAdProd);
  std::string ManterValAprox(int inItem) const;
  std::string ManterVeiculos(int inItem) const;
  std::string ManterMedicamentos(int inItem) const;
  std::string ManterRastro(int inItem) const;
  std::string ManterArma(int inItem) const;
  std::string ManterCombustivel(int inItem) const;
  std::string ManterDescricaoProduto(const std::string &sXProd,
                                     const std::string &sinfAdProd) const;
  // Read the number format back from the Parametros row.
  std::string FormatQuantidade(double dValor) const;
  std::string FormatValorUnitario(double dValor) const;
  std::string QuebraLinha() const;
  // Municipality names in upper case, accents kept.
  static std::string CollateBr(const std::string &Str);

  // Helpers of the other data sets.
  std::string ManterInfAdi(const std::string &swObs) const;
  std::string ManterContingencia(const std::string &swObs) const;
  double ManterVTribPerc(double dVNF, double dVProd, double dVTotTrib) const;

  // The 36-digit key of a document printed in contingency; "" when the recipient's CNPJ has
  // letters, which that key cannot hold.
  static std::string GerarChaveContingencia(const TNFe &NFe);

  // The settings the filling reads: the owner's, or the class defaults without one.
  const TLmdNFeDANFEClass &Configuracao() const;

  TLmdNFeDANFEFR *FDANFEClassOwner;
  const TNFe *FNFe = nullptr;
  // The form FNFe prints in (Parametros.Formato); the roll forms of model 55 (Tipo 2) fill
  // the NFC-e's fields too.
  danfe::FormatoEscolhido FFormato;
  bool EmDivisoes() const {
    return (FNFe != nullptr && FNFe->Ide.modelo == 65) || FFormato.formato == danfe::Formato::Tipo2;
  }

  // Copies of DANFE settings, refreshed before every preparation.
  bool FExibirTotalTributosItem = false;
  bool FExibeCampoFatura = true;
  std::string FTributosFonte;
  TdfePercentualTributos FTributosPercentual = TdfePercentualTributos::ptValorProdutos;
  double FTributosPercentualPersonalizado = 0;
  std::string FMarcaDaguaMSG;
  std::string FMarcaXml;  // the current document's mark (Parametros.MarcaXml), empty: none
  Currency FvTroco;
  bool FDetalhado = false;
  std::string FURLConsultaPublica;
  std::string FDescricaoViaEstabelec = "Via do Consumidor";
  TImprimirUnidQtdeValor FImprimirUnQtVlComercial = TImprimirUnidQtdeValor::iuComercial;
  bool FExpandirDadosAdicionaisAuto = false;
  bool FImprimirDadosArma = true;
  bool fQuebraLinhaEmDetalhamentoEspecifico = true;
  bool FImprimirDadosDocReferenciados = true;
  bool FImprimirValorTotalComIBSCBS = false;

  std::string fsQuebraLinha = ";";

  report::Report FfrxReport;
  TfrxPDFExport FfrxPDFExport;

  // The data sets, under the template's names.
  report::DataSet cdsIdentificacao{"Identificacao"};
  report::DataSet cdsEmitente{"Emitente"};
  report::DataSet cdsDestinatario{"Destinatario"};
  report::DataSet cdsDadosProdutos{"DadosProdutos"};
  report::DataSet cdsParametros{"Parametros"};
  report::DataSet cdsDuplicatas{"Duplicatas"};
  report::DataSet cdsCalculoImposto{"CalculoImposto"};
  report::DataSet cdsTransportador{"Transportador"};
  report::DataSet cdsVeiculo{"Veiculo"};
  report::DataSet cdsVolumes{"Volumes"};
  report::DataSet cdsEventos{"Eventos"};
  report::DataSet cdsISSQN{"ISSQN"};
  report::DataSet cdsFatura{"Fatura"};
  report::DataSet cdsLocalRetirada{"LocalRetirada"};
  report::DataSet cdsLocalEntrega{"LocalEntrega"};
  report::DataSet cdsInformacoesAdicionais{"InformacoesAdicionais"};
  report::DataSet cdsPagamento{"Pagamento"};
  report::DataSet cdsInutilizacao{"Inutilizacao"};
  report::DataSet cdsReformaTributaria{"ReformaTributaria"};

 private:
  void DefinirCampos();
  void DefinirCamposReforma();
  // The NFC-e QR content: the document's own, else what the NF-e component builds.
  std::string ConteudoQRCode() const;
};

}  // namespace lumidoc
