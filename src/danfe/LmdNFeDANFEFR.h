// The DANFE drawn by our report engine: the template settings, the data provider it owns and
// the report run (template checks, preparation of one or all documents, margins, preview,
// print and PDF export).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DanfeFormato.h"
#include "DocumentRun.h"
#include "LmdNFeDANFEClass.h"
#include "PreviewNote.h"

class QWidget;

namespace lumidoc {

namespace report {
class Report;
}

class TLmdNFeFRClass;

// Failures of the report run.
class ELmdNFeDANFEFR : public ELmdNFeException {
 public:
  using ELmdNFeException::ELmdNFeException;
};

// Print mode of the engine's print options (kept for stored settings).
enum class PagePrintMode : uint8_t { pmDefault, pmSplit, pmJoin, pmScale };

// Border icons of the preview window.
struct TBorderIcons {
  bool biSystemMenu = true;
  bool biMinimize = true;
  bool biMaximize = true;
  bool biHelp = false;
};

class TLmdNFeDANFEFR : public TLmdNFeDANFEClass {
 public:
  TLmdNFeDANFEFR();
  ~TLmdNFeDANFEFR() override;

  std::string ClassName() const override { return "TLmdNFeDANFEFR"; }

  void ImprimirDANFE(const TNFe *NFE = nullptr) override;
  void ImprimirDANFEResumido(const TNFe *NFE = nullptr) override;
  void ImprimirDANFEPDF(const TNFe *NFE = nullptr) override;
  // The event and number-voiding print-outs need documents this program does not load; they
  // keep the base class's "não implementado" error.

  // Fills the data sets and prepares the pages of NFE, or of every loaded document (appended,
  // in list order) when NFE is nullptr. Returns whether the engine prepared the pages (false
  // with no document); raises ELmdNFeDANFEFR for a missing template or NF-e component, and the
  // engine's ReportError for a template it cannot read. After a false result with documents,
  // the engine's message is in dmDanfe().FfrxReport.lastError().
  bool PrepareReport(const TNFe *NFE = nullptr);
  // Fills the data sets from NFE with the current settings, as a preparation does, without
  // preparing pages (what the template would see).
  void CarregarDados(const TNFe &NFE);

  // The prepared report of all loaded documents, or nullptr when FastFile is blank or the
  // preparation fails.
  report::Report *GetPreparedReport();

  // What the preview window shows of BorderIcon and ExibeCaptionButton. frxReportPreview gives
  // a built window that look (LmdNFeDANFEFRPreview.cpp: only programs with windows link it).
  report::PreviewLook AparenciaDaVisualizacao() const;
  void frxReportPreview(QWidget &preview) const;

  TLmdNFeFRClass &dmDanfe() { return *FdmDanfe; }
  const TLmdNFeFRClass &dmDanfe() const { return *FdmDanfe; }

  TdfePercentualTributos TributosPercentual() const { return FTributosPercentual; }
  // Any value but ptPersonalizado also sets TributosPercentualPersonalizado to 0.
  void SetTributosPercentual(TdfePercentualTributos value);
  double TributosPercentualPersonalizado() const { return FTributosPercentualPersonalizado; }
  // Stores 0 unless TributosPercentual is ptPersonalizado.
  void SetTributosPercentualPersonalizado(double value);

  // Settings (class defaults).
  std::string FastFile;
  std::string FastFileEvento;
  std::string FastFileInutilizacao;
  int EspessuraBorda = 1;
  bool ShowDialog = false;
  bool ExibirTotalTributosItem = false;
  bool ExibeCampoFatura = true;
  std::string TributosFonte;
  std::string MarcaDaguaMSG;
  TImprimirUnidQtdeValor ImprimirUnQtVlComercial = TImprimirUnidQtdeValor::iuComercial;
  bool Detalhado = false;
  std::string URLConsultaPublica;
  std::string DescricaoViaEstabelec = "Via do Consumidor";
  bool ExpandirDadosAdicionaisAuto = false;
  bool ImprimirDadosArma = true;
  bool QuebraLinhaEmDetalhamentoEspecifico = true;
  bool IncorporarFontesPdf = true;      // no effect: our PDF always embeds its fonts
  bool IncorporarBackgroundPdf = true;  // no effect
  bool ImprimirDadosDocReferenciados = true;
  // The cell "VALOR TOTAL DA NF-e (C/ IBS/CBS/IS)" when vNFTot differs from vNF.
  bool ImprimirValorTotalComIBSCBS = false;
  PagePrintMode PrintMode = PagePrintMode::pmDefault;
  int PrintOnSheet = 0;
  TBorderIcons BorderIcon;
  bool ExibeCaptionButton = false;
  // The form each document prints in comes from its model and tpImp, or from the request of
  // its model here (a run's option or a setting) when given.
  std::optional<danfe::Formato> FormatoModelo55;
  std::optional<danfe::Formato> FormatoModelo65;
  // The template of a form; FastFile when not given or when it gives "".
  std::function<std::string(danfe::Formato)> ModeloDoFormato;
  // The form a document prints in, with the note when it is not the one asked for.
  danfe::FormatoEscolhido FormatoDoDocumento(const TNFe &NFE) const;
  // The notes of the forms of the last preparation or filling, each once, in document order.
  const std::vector<std::string> &AvisosDeFormato() const { return FAvisosDeFormato; }
  // One per loaded document, in list order (the viewer's signature check); documents past its
  // end get none.
  std::vector<printout::DocumentNotice> AvisosDocumentos;

 private:
  void CopiarConfiguracoes();
  void CarregarModelo(danfe::Formato formato);
  // Chooses the document's form for the filling and keeps its note.
  danfe::Formato UsarFormatoDe(const TNFe &NFE);
  // `indice(i)`: the place in the list of the i-th document prepared (-1: not in it).
  bool PrepararDocumentos(int quantidade, const std::function<const TNFe &(int)> &documento,
                          const std::function<int(int)> &indice);
  const printout::DocumentNotice *AvisoDoDocumento(int indice) const;
  void AplicarMargens();
  bool PrepararOuFalhar(const TNFe *NFE);
  void MostrarOuImprimir();

  std::unique_ptr<TLmdNFeFRClass> FdmDanfe;
  std::vector<bool> FMargensDaPagina;  // whether the A4 margins go to each prepared page
  std::vector<std::string> FAvisosDeFormato;
  TdfePercentualTributos FTributosPercentual = TdfePercentualTributos::ptValorProdutos;
  double FTributosPercentualPersonalizado = 0;
};

}  // namespace lumidoc
