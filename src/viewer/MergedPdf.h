// One PDF of many files: `lumidoc --pdf-unico ARQ.pdf ARQUIVOS/PASTAS` for those who print a
// day's notes together. Each file's PDF is made as the batch makes it (on every core), then
// their pages are put together in the order the files were given (a folder's files sorted by
// path) and the whole written at once under the name given.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "HeadlessJobs.h"

namespace lumidoc::viewer {

// Writes `destino` with the pages of every PDF of `pdfs`, in order; raises std::runtime_error
// (in Portuguese, naming the file) when one cannot be read or `destino` cannot be written. A
// reader never sees `destino` half written.
void UnirPdfs(const std::vector<std::string> &pdfs, const std::string &destino);

// The batch of ExportPdfs into one PDF, `destino`, whose path is printed to `out`. A file that
// fails is reported on `err` and left out; the others are still written. Returns 0 when every
// file went in, 1 otherwise (also when none did, and then nothing is written).
int ExportMergedPdf(const std::string &destino, const std::vector<std::string> &caminhos,
                    BatchOptions opcoes, std::FILE *out, std::FILE *err);

// `--pdf -`: the PDF of the files (one file's, or all of them joined as ExportMergedPdf joins
// them) written to `out`, nothing else; messages on `err`. The same exit status as --pdf.
int ExportPdfToStream(const std::vector<std::string> &caminhos, const BatchOptions &opcoes,
                      std::FILE *out, std::FILE *err);

}  // namespace lumidoc::viewer
