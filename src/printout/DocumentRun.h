// The run of a printable fiscal document (DANFE, DACTE and the printouts to come) over a report
// object, shared by the document sides: the template setting and its checks, the preparation of
// one or several documents into one report, and the outputs (preview, printer, PDF file). The
// report engine knows nothing of fiscal documents; this is where they meet it.
//
// The run does not own the report. Failures of the run go through the side's `Falhar`, which
// throws the side's own error class; failures of the engine pass through as ReportError.
#pragma once

#include <functional>
#include <string>

namespace lumidoc::report {
class Report;
}

namespace lumidoc::printout {

using report::Report;

// Settings of the PDF export filter, applied to the report's PDF options at export time.
struct TfrxPDFExport {
  std::string Author, Creator, Producer, Title, Subject, Keywords, FileName;
  bool ShowDialog = false;
  bool EmbeddedFonts = false;
  bool Background = false;
  bool ShowProgress = false;
};

// The PDF's metadata for one printed document: its title (kind, number and series, e.g.
// "DANFE nº 000.001.234, série 1"), author (the issuer), subject (the access key) and keywords;
// the creator is the issuing system (`sistema`; this program when blank), the producer this
// program.
void DescreverDocumento(TfrxPDFExport &filtro, const std::string &titulo,
                        const std::string &emitente, const std::string &chave,
                        const std::string &sistema, const std::string &palavrasChave);

// What the caller knows of one document beyond its XML (the viewer's signature check): a mark
// the side prints across the document's pages (empty: none), and the note that the preview
// shows while one of them is on screen.
struct DocumentNotice {
  std::string MarcaXml;
  std::string Situacao;
  std::string Detalhes;
  bool Alerta = false;
};

class DocumentRun {
 public:
  using Falhar = void (*)(const std::string &mensagem);  // must throw

  // `documento` names the document in the messages ("DANFE", "DACTE").
  DocumentRun(Report &relatorio, const char *documento, Falhar falhar)
      : relatorio_(relatorio), documento_(documento), falhar_(falhar) {}

  // `fastFile`: the path of a template file ending in ".fr3" (any case) or, otherwise, the
  // template's own text. Fails with "Caminho do arquivo de impressão do <doc> não
  // assinalado." when blank and "... \"<path>\" inválido." when the file does not exist.
  void CarregarModelo(const std::string &fastFile) const;

  // Prepares `quantidade` documents in turn: `carregar(i)` fills the data sets of document i,
  // whose pages go after those of the document before (the first replaces the prepared pages);
  // `depois`, when given, runs after each preparation. `aviso(i)`, when given and not nullptr,
  // becomes the preview's note for the pages of document i. Returns the last preparation's
  // result (false for none).
  bool PrepararDocumentos(int quantidade, const std::function<void(int)> &carregar,
                          const std::function<void()> &depois = {},
                          const std::function<const DocumentNotice *(int)> &aviso = {}) const;

  // A preparation that failed with documents to print is an error the user must see (the
  // engine's message); only "no document" stays silent. Returns `preparado`.
  bool PreparadoOuFalhar(bool preparado) const;

  // The modal preview, titled `titulo` (also the PDF name it suggests), or the printer.
  void MostrarOuImprimir(bool preview, const std::string &titulo, const std::string &autor) const;

  // Writes the prepared pages to `pasta` (ending with its separator) + `arquivo`, creating the
  // folder: the metadata are the filter's, its FileName is set and its ShowDialog is off during
  // the export. Returns the file's path.
  std::string ExportarPdf(TfrxPDFExport &filtro, const std::string &pasta,
                          const std::string &arquivo) const;

 private:
  [[noreturn]] void Erro(const std::string &mensagem) const;

  Report &relatorio_;
  const char *documento_;
  Falhar falhar_;
};

}  // namespace lumidoc::printout
