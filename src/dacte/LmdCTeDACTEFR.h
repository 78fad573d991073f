// The DACTE drawn by our report engine: the template settings, the thirty data sets that the
// template reads (filled from one CT-e and the settings), and the report run (template checks,
// preparation of one or all documents, before-print rules, preview, print and PDF export).
//
// The data-set names, field names, types and sizes are the template's interface.
#pragma once

#include <functional>
#include <string>

#include "DataSet.h"
#include "DocumentRun.h"
#include "LmdCTeDACTEClass.h"
#include "Report.h"

namespace lumidoc {

// Failures of the report run.
class ELmdCTeDACTEFR : public ELmdCTeException {
 public:
  using ELmdCTeException::ELmdCTeException;
};

// The document's key from its Id: without the "CTe" prefix, its letters (upper case) and digits
// only (the alphanumeric keys keep their letters; nothing else of the XML reaches a file name).
std::string ChaveDoId(const std::string &id);

// The CT-e Simplificado's template (TLmdCTeDACTEFR::kTemplateSimplificado) in the folder of the
// template path `fastFile`.
std::string ModeloSimplificadoAoLado(const std::string &fastFile);

// Upper case without accents, one output character per input character (municipality names).
std::string CollateBr(const std::string &Str);

class TLmdCTeDACTEFR : public TLmdCTeDACTEClass {
 public:
  TLmdCTeDACTEFR();
  ~TLmdCTeDACTEFR() override;

  void ImprimirDACTE(const TCTe *ACTE = nullptr) override;
  void ImprimirDACTEPDF(const TCTe *ACTE = nullptr) override;
  // The event and number-voiding print-outs need documents this program does not load; they
  // keep the base class's errors.

  // Loads the template, fills the data sets and prepares the pages of ACTE, or of every loaded
  // document (appended, in list order) when ACTE is nullptr. Returns whether the engine
  // prepared the pages (false with no document); raises ELmdCTeDACTEFR for a missing template
  // or CT-e component, the engine's ReportError for a template it cannot read, and the
  // conversion errors of the data. After a false result with documents, the engine's message
  // is in Relatorio().lastError().
  virtual bool PrepareReport(const TCTe *ACTE = nullptr);

  // The prepared report of all loaded documents, or nullptr when FastFile is blank or the
  // preparation fails.
  report::Report *PreparedReport();

  // Empties the data sets and fills them from `cte` with the current settings, as a preparation
  // does (what the template would see).
  void CarregarDados(const TCTe &cte);

  // Filling operations, in the run's order; each reads CTE() and appends its rows.
  void CarregaIdentificacao();
  void CarregaTomador();
  void CarregaEmitente();
  void CarregaRemetente();
  void CarregaDestinatario();
  void CarregaExpedidor();
  void CarregaRecebedor();
  void CarregaDadosNotasFiscais();
  void CarregaParametros();
  void CarregaCalculoImposto();
  void CarregaVolumes();
  void CarregaComponentesPrestacao();
  void CarregaInformacoesAdicionais();
  void CarregaSeguro();
  void CarregaModalRodoviario();
  void CarregaModalAereo();
  void CarregaMultiModal();
  void CarregaModalAquaviario();
  void CarregaDocumentoAnterior();
  void CarregaCTeAnuladoComplementado();
  void CarregaProdutosPerigosos();
  void CarregaVeiculosNovos();
  void CarregaInfServico();
  void CarregaInfTribFed();
  void CarregaDocumentosReferenciados();
  void CarregaPercurso();
  void CarregaDadosFerroviario();
  void CarregaDadosDutoviario();
  void CarregaConteineres();
  // A CT-e Simplificado's deliveries and totals (empty data sets for any other CT-e).
  void CarregaEntregas();
  void CarregaSimplificado();

  // The template the document prints with: FastFile, or for a CT-e Simplificado the file
  // kTemplateSimplificado in FastFile's folder (FastFileSimplificado when set).
  std::string ModeloDoDocumento(const TCTe &cte) const;
  static constexpr const char *kTemplateSimplificado = "DACTE_SIMPLIFICADO.fr3";

  // FormatarCEP of the code written with 8 digits; "" for 0 or less.
  std::string ManterCep(int iCep) const;
  // The before-print rules by object name (full-load band of the road modal, QR code).
  void frxReportBeforePrint(report::ReportObject &Sender);

  // The kind of event print-out whose rules the before-print applies (0: none, the DACTE's).
  static int TipoEvento;

  // The document whose data are in the data sets (nullptr before the first filling).
  const TCTe *CTE() const { return FCTe; }
  report::Report &Relatorio() { return FfrxReport; }
  const report::Report &Relatorio() const { return FfrxReport; }
  // Every data set, in the order the report lists them.
  const std::vector<report::DataSet *> &DataSets() const { return FDataSets; }
  report::DataSet *DataSet(const char *nome) const;

  // Settings (class defaults).
  std::string FastFile;
  std::string FastFileEvento;
  std::string FastFileInutilizacao;
  std::string FastFileSimplificado;  // "": kTemplateSimplificado beside FastFile
  int EspessuraBorda = 1;            // no effect on this report

  // The data sets, under the template's names.
  report::DataSet cdsIdentificacao{"Identificacao"};
  report::DataSet cdsEmitente{"Emitente"};
  report::DataSet cdsDestinatario{"Destinatario"};
  report::DataSet cdsDadosNotasFiscais{"DadosNotasFiscais"};
  report::DataSet cdsParametros{"Parametros"};
  report::DataSet cdsInformacoesAdicionais{"InformacoesAdicionais"};
  report::DataSet cdsVolumes{"Volumes"};
  report::DataSet cdsTomador{"Tomador"};
  report::DataSet cdsExpedidor{"Expedidor"};
  report::DataSet cdsRecebedor{"Recebedor"};
  report::DataSet cdsRemetente{"Remetente"};
  report::DataSet cdsCalculoImposto{"CalculoImposto"};
  report::DataSet cdsComponentesPrestacao{"ComponentesPrestacao"};
  report::DataSet cdsSeguro{"Seguro"};
  report::DataSet cdsModalRodoviario{"ModalRodoviario"};
  report::DataSet cdsRodoVeiculos{"Veiculos"};
  report::DataSet cdsRodoValePedagio{"ValePedagio"};
  report::DataSet cdsRodoMotorista{"Motorista"};
  report::DataSet cdsModalAquaviario{"ModalAquaviario"};
  report::DataSet cdsModalAereo{"ModalAereo"};
  report::DataSet cdsMultiModal{"MultiModal"};
  report::DataSet cdsDocAnterior{"DocAnterior"};
  report::DataSet cdsAnuladoComple{"AnuladoComple"};
  report::DataSet cdsEventos{"Eventos"};
  report::DataSet cdsProdutosPerigosos{"ProdutosPerigosos"};
  report::DataSet cdsVeiculosNovos{"VeiculosNovos"};
  report::DataSet cdsInutilizacao{"Inutilizacao"};
  report::DataSet cdsInfServico{"InfServico"};
  report::DataSet cdsInfTribFed{"InfTribFed"};
  report::DataSet cdsPercurso{"Percurso"};
  // Beyond the thirty: the rail, pipeline and container blocks of the printed layout, and the
  // documents a CT-e OS refers to.
  report::DataSet cdsModalFerroviario{"ModalFerroviario"};
  report::DataSet cdsModalDutoviario{"ModalDutoviario"};
  report::DataSet cdsFerroviasEnvolvidas{"FerroviasEnvolvidas"};
  report::DataSet cdsVagoes{"Vagoes"};
  report::DataSet cdsConteineres{"Conteineres"};
  report::DataSet cdsDocReferenciados{"DocReferenciados"};
  // The CT-e Simplificado's template: its deliveries and its totals.
  report::DataSet cdsEntregas{"Entregas"};
  report::DataSet cdsSimplificado{"Simplificado"};

  printout::TfrxPDFExport FfrxPDFExport;
  // One per loaded document, in list order (the viewer's signature check): its mark across the
  // pages (Parametros.MarcaXml) and the preview's note; documents past its end get none.
  std::vector<printout::DocumentNotice> AvisosDocumentos;

 private:
  void DefinirCampos();
  void SetDataSetsToFrxReport();
  void LimpaDados();
  printout::DocumentRun Execucao();
  bool PrepararOuFalhar(const TCTe *ACTE);
  // The party that takes the service (model 67: toma; else by toma03/toma4), for the stub.
  std::string NomeTomador() const;

  const printout::DocumentNotice *AvisoDoDocumento(int indice) const;

  const TCTe *FCTe = nullptr;
  std::string FMarcaXml;  // the mark of the document being prepared
  report::Report FfrxReport;
  std::vector<report::DataSet *> FDataSets;
};

}  // namespace lumidoc
