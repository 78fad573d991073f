// The print of an event file: the correction letter (DACCe) of an NF-e or a CT-e and the short
// print of a cancellation or an EPEC, from the template DACCe.fr3. The data sets and their
// fields are the template's interface (lumidoc --campos lists them).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "DataSet.h"
#include "DocumentRun.h"
#include "FieldReference.h"
#include "Report.h"
#include "dfeEventoDFe.h"

namespace lumidoc {

inline constexpr const char *kTemplateDACCe = "DACCe.fr3";

// The issuer as the document of the event names it, when that document was given in the same run
// or found beside the event; the event itself carries only the CNPJ.
struct EmitenteDoEvento {
  std::string xNome, IE, endereco, municipio, fone;
  std::string numero, serie;  // of the document, as it prints them
  std::string destCNPJCPF;
};

class TDacceFR {
 public:
  TDacceFR();

  // Empties the data sets and fills them from `evento` (and its document's issuer, or nullptr);
  // `marca` is printed across the pages (the viewer's signature check; empty for none).
  void CarregarDados(const TEventoDFe &evento, const EmitenteDoEvento *emitente,
                     const std::string &marca = {});

  // Loads the template and prepares the pages of every event in turn; `emitenteDe(evento)` gives
  // each one's issuer or nullptr. Raises std::runtime_error for a missing template and the
  // engine's ReportError for one it cannot read or prepare.
  using BuscaEmitente = std::function<const EmitenteDoEvento *(const TEventoDFe &)>;
  using BuscaMarca = std::function<std::string(const TEventoDFe &)>;
  void Preparar(const std::vector<const TEventoDFe *> &eventos, const BuscaEmitente &emitenteDe,
                const BuscaMarca &marcaDe = {});

  // Writes the prepared pages to `pasta` under NomeDoPdf of the last event prepared. Returns the
  // path written.
  std::string ExportarPdf(const std::string &pasta);
  // The preview (or the printer, without it) of the prepared pages.
  void Mostrar();

  // The batch's interface, as the document sides have it: the folder ExportarPdf writes to
  // when given none, and the last file written.
  void SetPathPDF(std::string pasta) { pastaPdf_ = std::move(pasta); }
  const std::string &ArquivoPDF() const { return arquivoPdf_; }
  std::string ExportarPdf() { return arquivoPdf_ = ExportarPdf(pastaPdf_); }

  const std::vector<report::DataSet *> &DataSets() const { return dataSets_; }
  report::Report &Relatorio() { return relatorio_; }

  // Settings.
  std::string FastFile;  // the template: a path ending in .fr3 or the template's text
  std::string Sistema;   // the issuing system named in the footer and the PDF's creator
  std::string Usuario;
  bool MostrarPreview = true;
  std::string Impressora;
  int NumCopias = 1;

  report::DataSet cdsEvento{"Evento"};
  report::DataSet cdsEmitente{"Emitente"};
  report::DataSet cdsCorrecoes{"Correcoes"};
  report::DataSet cdsParametros{"Parametros"};

 private:
  printout::DocumentRun Execucao();

  report::Report relatorio_;
  printout::TfrxPDFExport pdf_;
  std::vector<report::DataSet *> dataSets_;
  const TEventoDFe *ultimo_ = nullptr;
  std::string pastaPdf_, arquivoPdf_;
};

// "<key>-cce-<seq>.pdf" for a correction letter, "-canc-" for a cancellation, "-epec-" for an
// EPEC, "-evento<type>-" for any other; the key keeps its letters and digits only.
std::string NomeDoPdf(const TEventoDFe &evento);

// The title the print gives the event ("CARTA DE CORREÇÃO ELETRÔNICA", "CANCELAMENTO"...).
std::string TituloDoEvento(const TEventoDFe &evento);

// The situation line: the registration ("Registrado: protocolo ...") or, for a request the file
// holds no registration of, "PEDIDO DE EVENTO — SEM REGISTRO".
std::string SituacaoDoEvento(const TEventoDFe &evento);

// Meanings of the data sets and fields, for lumidoc --campos.
const report::FieldMeaningTable &SignificadosDacce();

}  // namespace lumidoc
