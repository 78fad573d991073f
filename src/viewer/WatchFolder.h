// The watch folder: `lumidoc --vigiar ENTRADA --pdf SAIDA` makes the PDF (and/or prints) each
// XML file that appears in ENTRADA, once it is complete, on every core, until stopped.
//
// A file is complete when its writer closes it, or when it is renamed into the folder (files
// already there at the start, or missed, are found by a scan every two seconds once they have
// not changed for a second). A worker claims a file by renaming it into its own folder under
// ENTRADA/.lumidoc-andamento, so no two workers take the same file; once its PDF is written
// (atomically, under its key's name) it moves to ENTRADA/processados, or to ENTRADA/erros with a
// .txt beside it holding the message. Files claimed by a worker that died, or by a run that was
// stopped or crashed, go back to ENTRADA and are done again: every file is done at least once,
// and a file done twice gives the same PDF under the same name.
#pragma once

#include <cstdio>
#include <string>

namespace lumidoc::viewer {

struct OpcoesVigia {
  std::string entrada;     // the folder watched
  std::string pastaPdf;    // where the PDFs go ("" for none: printing only)
  bool imprimir = false;   // print each document too (through `programa --imprimir`)
  std::string impressora;  // "" for the default printer
  int trabalhos = 1;       // worker processes
  std::string programa;    // this program's path, for printing
};

// Runs until SIGTERM or SIGINT; one line per file on `out` (its PDFs) or `err` (its error).
// Returns 0 when stopped, 1 (the message on `err`) when the folders cannot be used.
int VigiarPasta(const OpcoesVigia &opcoes, std::FILE *out, std::FILE *err);

}  // namespace lumidoc::viewer
