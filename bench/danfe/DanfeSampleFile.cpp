// Writes to standard output a generated, authorised NF-e 4.00 of N items (default 41).
#include <cstdio>
#include <cstdlib>

#include "NFeDocumentGenerator.h"

int main(int argc, char **argv) {
  const int items = argc > 1 ? std::atoi(argv[1]) : 41;
  if (items < 1 || items > 990) {
    std::fputs("uso: danfe_sample_file [ITENS 1..990]\n", stderr);
    return 2;
  }
  const std::string xml = lumidoc::bench::GeneratedFile(1, items);
  std::fwrite(xml.data(), 1, xml.size(), stdout);
  return 0;
}
