// The viewer's jobs that never open a window: PDF export and the dump of the report data.
// Both work without a display (servers, batch jobs, template authors).
#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "DacceFR.h"
#include "LmdCTeDACTEFR.h"
#include "LmdMDFeDAMDFEFR.h"
#include "LmdNFSeDANFSeFR.h"
#include "LmdNFeDANFEFR.h"

namespace lumidoc::viewer {

// Writes <pasta>/<the 44 key digits>-nfe.pdf holding every document of the file (named after
// the last one) with the template beside the program, and prints the path written. Returns 0;
// on failure (also for a file without NF-e) prints the message to `err` and returns 1.
int ExportPdf(const std::string &pasta, const std::string &caminho, std::FILE *out, std::FILE *err);

// How a batch over several files runs.
struct BatchOptions {
  int trabalhos = 1;             // worker processes
  bool pdfPorDocumento = false;  // one PDF per document instead of one per file
  std::string relatorio;         // where to write each input's result as JSON ("" none)
  bool progresso = false;        // draw the progress bar on `err` (a terminal)
  // Given each input's PDFs (its index among the files collected) instead of printing their
  // paths; for the jobs that use the PDFs themselves.
  std::function<void(std::size_t indice, const std::vector<std::string> &pdfs)> aoGravar;
};

// ExportPdf over every file named and every .xml file under the folders named, on
// `opcoes.trabalhos` workers: one PDF per input file (per document with pdfPorDocumento), named
// after its key and never overwriting one written by the same batch, each path printed to
// `out`. A failing file never stops the others: its message goes to `err`. With more than one
// input a summary line ends the batch on `err`. Returns 0 when every input succeeded, else 1.
int ExportPdfs(const std::string &pasta, const std::vector<std::string> &caminhos,
               const BatchOptions &opcoes, std::FILE *out, std::FILE *err);

// DumpData over several inputs (files and folders, as ExportPdfs takes them): one JSON,
// {"files": [{"path": "...", "documents": [...]}, {"path": "...", "error": "..."}]}, in input
// order. A single file gives DumpData's own output. Returns 0 when every input succeeded.
int DumpDataOfMany(const std::vector<std::string> &caminhos, const BatchOptions &opcoes,
                   std::FILE *out, std::FILE *err);

// Prints as JSON what the template sees for each document of the file:
// {"documents": [{"datasets": {"Identificacao": [{"Id": "...", ...}], ...}}]} (an empty list for
// a file without NF-e). Returns 0; on failure prints the message to `err` and returns 1.
int DumpData(const std::string &caminho, std::FILE *out, std::FILE *err);

// Writes `texto` to standard output `out` and flushes it. A text longer than the stream's
// buffer fails in this write, whose cause a later flush no longer knows: on failure the cause is
// said on `err` here, the stream's error cleared, and false returned.
bool GravarNaSaida(std::FILE *out, const std::string &texto, std::FILE *err);

// The JSON of the data sets of one document, as DumpData writes it.
std::string DataSetsJson(const TLmdNFeFRClass &dados);
std::string DataSetsJson(const TLmdCTeDACTEFR &dacte);
std::string DataSetsJson(const mdfe::TLmdMDFeDAMDFEFR &damdfe);
std::string DataSetsJson(const TLmdNFSeDANFSeFR &danfse);
std::string DataSetsJson(const TDacceFR &dacce);

}  // namespace lumidoc::viewer
