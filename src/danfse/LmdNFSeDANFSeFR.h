// The DANFSe (the auxiliary document of the national NFS-e) drawn by our report engine: the data
// sets that the template reads, filled from one note, and the report run (preparation of one or
// all notes of a list, preview, print and PDF export).
//
// Every field is text, already in the printed form: masks, descriptions of the codes, and "-"
// where the XML holds nothing. The data-set and field names are the template's interface.
#pragma once

#include <string>
#include <vector>

#include "DataSet.h"
#include "DocumentRun.h"
#include "LmdNFSe.h"
#include "Report.h"

namespace lumidoc {

// Failures of the report run.
class ELmdNFSeDANFSeFR : public ELmdNFSeException {
 public:
  using ELmdNFSeException::ELmdNFSeException;
};

class TLmdNFSeDANFSeFR {
 public:
  TLmdNFSeDANFSeFR();
  TLmdNFSeDANFSeFR(const TLmdNFSeDANFSeFR &) = delete;
  TLmdNFSeDANFSeFR &operator=(const TLmdNFSeDANFSeFR &) = delete;

  // Empties the data sets and fills them from `nfse` (what the template sees).
  void CarregarDados(const TNFSe &nfse);

  // Loads the template and prepares the pages of every note of the linked component's list
  // (appended, in list order), or of `nota` alone. Returns false with no note; raises
  // ELmdNFSeDANFSeFR for a missing template or component and a preparation that fails, the
  // engine's ReportError for a template it cannot read.
  bool PrepareReport(const TNFSe *nota = nullptr);

  // The preview (MostrarPreview) or the printer.
  void ImprimirDANFSe(const TNFSe *nota = nullptr);
  // Writes PathPDF()/<key of the last note>-nfse.pdf; ArquivoPDF() gives its path.
  void ImprimirDANFSePDF(const TNFSe *nota = nullptr);

  // The notes printed when no note is named; not owned.
  TLmdNFSe *LmdNFSe = nullptr;
  // The folder of the PDFs: the stored text, else the program's folder + "pdf".
  std::string PathPDF() const;
  void SetPathPDF(const std::string &value) { FPathPDF = value; }
  const std::string &ArquivoPDF() const { return FArquivoPDF; }

  report::Report &Relatorio() { return FRelatorio; }
  const std::vector<report::DataSet *> &DataSets() const { return FDataSets; }
  report::DataSet *DataSet(const char *nome) const;

  // Settings.
  std::string FastFile;  // the template (DANFSe.fr3)
  std::string Sistema;   // the PDF's creator; this program when blank
  bool MostrarPreview = true;
  // The caller's word that the note was cancelled or replaced (an event it holds apart); the
  // events in the note's file mark it too.
  bool Cancelada = false;
  bool Substituida = false;
  // One per note of the list, in order (the viewer's signature check): its mark across the page
  // (Parametros.MarcaXml) and the preview's note.
  std::vector<printout::DocumentNotice> AvisosDocumentos;

  report::DataSet cdsIdentificacao{"Identificacao"};
  report::DataSet cdsPrestador{"Prestador"};
  report::DataSet cdsTomador{"Tomador"};
  report::DataSet cdsDestinatario{"Destinatario"};
  report::DataSet cdsIntermediario{"Intermediario"};
  report::DataSet cdsServico{"Servico"};
  report::DataSet cdsTributacaoMunicipal{"TributacaoMunicipal"};
  report::DataSet cdsTributacaoFederal{"TributacaoFederal"};
  report::DataSet cdsIBSCBS{"IBSCBS"};
  report::DataSet cdsTotais{"Totais"};
  report::DataSet cdsInformacoes{"Informacoes"};
  report::DataSet cdsParametros{"Parametros"};

 private:
  void DefinirCampos();
  printout::DocumentRun Execucao();
  void CarregaIdentificacao(const TNFSe &nfse);
  void CarregaPartes(const TNFSe &nfse);
  void CarregaServico(const TNFSe &nfse);
  void CarregaTributos(const TNFSe &nfse);
  void CarregaTotais(const TNFSe &nfse);
  void CarregaInformacoes(const TNFSe &nfse);
  void CarregaParametros(const TNFSe &nfse);

  report::Report FRelatorio;
  printout::TfrxPDFExport FPDFExport;
  std::vector<report::DataSet *> FDataSets;
  std::string FMarcaXml;  // the mark of the note being prepared
  const TNFSe *FNFSe = nullptr;
  std::string FPathPDF;
  std::string FArquivoPDF;
};

}  // namespace lumidoc
