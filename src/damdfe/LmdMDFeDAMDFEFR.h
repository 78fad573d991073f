// The DAMDFE drawn by our report engine: its settings, the data sets that the template reads
// (filled from one MDF-e and the settings) and the report run (preparation of one or all
// manifests, preview, printer and PDF file).
//
// The data-set and field names are the template's interface.
#pragma once

#include <string>
#include <vector>

#include "DataSet.h"
#include "DocumentRun.h"
#include "LmdMDFe.h"
#include "Report.h"

namespace lumidoc::mdfe {

class EDAMDFE : public EMDFeException {
 public:
  using EMDFeException::EMDFeException;
};

// The MDF-e has no print type: the form is the user's choice.
enum class TFormatoDAMDFE { Retrato, Paisagem };

// "retrato" or "paisagem" (any case, blanks around ignored); false for anything else.
bool LerFormatoDAMDFE(std::string_view texto, TFormatoDAMDFE &formato);

class TLmdMDFeDAMDFEFR {
 public:
  TLmdMDFeDAMDFEFR();
  TLmdMDFeDAMDFEFR(const TLmdMDFeDAMDFEFR &) = delete;
  TLmdMDFeDAMDFEFR &operator=(const TLmdMDFeDAMDFEFR &) = delete;

  // The component whose manifests the run prints when given none; not owned.
  void SetLmdMDFe(TLmdMDFe *componente) { FLmdMDFe = componente; }
  TLmdMDFe *LmdMDFe() const { return FLmdMDFe; }

  // Empties the data sets and fills them from `mdfe` with the current settings.
  void CarregarDados(const TMDFe &mdfe);

  // Loads the template and prepares the pages of `mdfe`, or of every manifest of the linked
  // component (appended, in list order) when nullptr. False with no document.
  bool PrepareReport(const TMDFe *mdfe = nullptr);
  void ImprimirDAMDFE(const TMDFe *mdfe = nullptr);
  // Writes PathPDF + "<key>-mdfe.pdf" (the last manifest's key for several).
  void ImprimirDAMDFEPDF(const TMDFe *mdfe = nullptr);
  const std::string &ArquivoPDF() const { return FArquivoPDF; }

  std::string PathPDF() const;
  void SetPathPDF(const std::string &pasta);

  report::Report &Relatorio() { return FRelatorio; }
  const std::vector<report::DataSet *> &DataSets() const { return FDataSets; }
  report::DataSet *DataSet(const char *nome) const;

  // Settings.
  std::string FastFile;  // the template file (DAMDFE.fr3)
  TFormatoDAMDFE Formato = TFormatoDAMDFE::Retrato;
  std::string Logo;  // a file path, or the image itself
  std::string Sistema;
  std::string Usuario;
  std::string Impressora;
  bool MostrarPreview = true;
  bool MostrarStatus = true;
  int NumCopias = 1;
  // One per manifest of the linked component, in list order (the viewer's signature check).
  std::vector<printout::DocumentNotice> AvisosDocumentos;

  report::DataSet cdsIdentificacao{"Identificacao"};
  report::DataSet cdsEmitente{"Emitente"};
  report::DataSet cdsTotais{"Totais"};
  report::DataSet cdsVeiculos{"Veiculos"};
  report::DataSet cdsCondutores{"Condutores"};
  report::DataSet cdsValePedagio{"ValePedagio"};
  report::DataSet cdsCIOT{"CIOT"};
  report::DataSet cdsContratantes{"Contratantes"};
  report::DataSet cdsPagamentos{"Pagamentos"};
  report::DataSet cdsAereo{"Aereo"};
  report::DataSet cdsAquaviario{"Aquaviario"};
  report::DataSet cdsFerroviario{"Ferroviario"};
  report::DataSet cdsVagoes{"Vagoes"};
  report::DataSet cdsDocumentos{"Documentos"};
  report::DataSet cdsSeguros{"Seguros"};
  report::DataSet cdsProdutoPredominante{"ProdutoPredominante"};
  report::DataSet cdsInformacoesAdicionais{"InformacoesAdicionais"};
  report::DataSet cdsEventos{"Eventos"};
  report::DataSet cdsParametros{"Parametros"};

 private:
  void DefinirCampos();
  printout::DocumentRun Execucao();
  bool PrepararOuFalhar(const TMDFe *mdfe);
  const printout::DocumentNotice *AvisoDoDocumento(int indice) const;

  void CarregaIdentificacao();
  void CarregaEmitente();
  void CarregaTotais();
  void CarregaRodoviario();
  void CarregaOutrosModais();
  void CarregaDocumentos();
  void CarregaComplementares();
  void CarregaEventos();
  void CarregaParametros();

  TLmdMDFe *FLmdMDFe = nullptr;
  const TMDFe *FMDFe = nullptr;
  std::string FMarcaXml;
  std::string FPathPDF;
  std::string FArquivoPDF;
  report::Report FRelatorio;
  std::vector<report::DataSet *> FDataSets;
  printout::TfrxPDFExport FPdf;
};

}  // namespace lumidoc::mdfe
