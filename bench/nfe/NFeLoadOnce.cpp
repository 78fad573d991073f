// Loads one generated document of N items (default 990) once, for measuring the peak memory
// of a load with an external tool (/usr/bin/time -v).
#include <cstdio>
#include <cstdlib>

#include "LmdNFe.h"
#include "NFeDocumentGenerator.h"

int main(int argc, char **argv) {
  const int items = argc > 1 ? std::atoi(argv[1]) : 990;
  std::string file = lumidoc::bench::GeneratedFile(1, items);
  const size_t bytes = file.size();
  lumidoc::TLmdNFe component;
  component.NotasFiscais().LoadFromString(file);
  std::printf("%zu bytes, %d document(s), %d items\n", bytes, component.NotasFiscais().Count(),
              component.NotasFiscais()[0].NFe().Det.Count());
  return 0;
}
