// The viewer's jobs that never open a window: PDF export and the dump of the report data.
// Both work without a display (servers, batch jobs, template authors).
#pragma once

#include <cstdio>
#include <string>

#include "LmdNFeDANFEFR.h"

namespace lumidoc::viewer {

// Writes <pasta>/<the 44 key digits>-nfe.pdf holding every document of the file (named after
// the last one) with the template beside the program, and prints the path written. Returns 0;
// on failure (also for a file without NF-e) prints the message to `err` and returns 1.
int ExportarPdf(const std::string &pasta, const std::string &caminho, std::FILE *out,
                std::FILE *err);

// Prints as JSON what the template sees for each document of the file:
// {"documents": [{"datasets": {"Identificacao": [{"Id": "...", ...}], ...}}]} (an empty list for
// a file without NF-e). Returns 0; on failure prints the message to `err` and returns 1.
int DespejarDados(const std::string &caminho, std::FILE *out, std::FILE *err);

// The JSON of the data sets of one document, as DespejarDados writes it.
std::string DadosEmJson(const TLmdNFeFRClass &dados);

}  // namespace lumidoc::viewer
