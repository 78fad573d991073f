// dacte_sample_file N: writes the sample CT-e with N NF-e keys to standard output.
#include <cstdio>
#include <cstdlib>

#include "DacteAmostra.h"

int main(int argc, char **argv) {
  const int chaves = argc > 1 ? std::atoi(argv[1]) : 2;
  const std::string xml = lumidoc::bench::AmostraCTe(chaves < 0 ? 0 : chaves);
  if (xml.empty()) {
    std::fprintf(stderr, "dacte_sample_file: amostra ilegível: %s\n", DACTE_SAMPLE);
    return 1;
  }
  std::fwrite(xml.data(), 1, xml.size(), stdout);
  return 0;
}
