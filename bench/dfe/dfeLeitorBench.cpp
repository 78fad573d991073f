// Reading every item of a list with the tag reader should cost time linear in the number of
// items: compare the times of BM_LerItens/100 and BM_LerItens/1000 (about 1:10).
#include <benchmark/benchmark.h>

#include <string>

#include "LmdUtil.h"
#include "dfeLeitor.h"

namespace {

using lumidoc::TdfeTipoCampo;

// Builds one document whose det items are numbered from 1, the same base the reading loop uses.
// The item number goes into nItem, cProd and xProd, and xProd also carries an entity and accented
// letters, so decoding has real work to do. A count of zero gives a document without det.
std::string DocumentWithItems(int count) {
  std::string xml =
      R"(<?xml version="1.0" encoding="UTF-8"?><nfeProc><NFe><infNFe Id="NFe1" versao="4.00">)";
  xml += "<ide><nNF>123</nNF><dhEmi>2018-03-05T10:20:30-03:00</dhEmi></ide>";
  for (int i = 1; i <= count; ++i) {
    const std::string n = std::to_string(i);
    xml += "<det nItem=\"" + n + "\"><prod><cProd>P" + n + "</cProd><xProd>Produto &amp; " + n +
           " ação</xProd><NCM>12345678</NCM><CFOP>5102</CFOP><uCom>UN</uCom>"
           "<qCom>2.0000</qCom><vUnCom>10.5000000000</vUnCom><vProd>21.00</vProd></prod>"
           "<imposto><ICMS><ICMS00><orig>0</orig><CST>00</CST><vBC>21.00</vBC>"
           "<pICMS>18.00</pICMS><vICMS>3.78</vICMS></ICMS00></ICMS></imposto></det>\n";
  }
  xml += "<total><ICMSTot><vNF>1.00</vNF></ICMSTot></total></infNFe></NFe></nfeProc>";
  return xml;
}

// Decoding and SetArquivo happen once, before the timed loop, so only the extraction is measured.
// One reader serves all iterations, each starting again from item 1.
void BM_LerItens(benchmark::State &state) {
  const int count = static_cast<int>(state.range(0));
  const std::string text =
      lumidoc::ParseNativeText(lumidoc::ConverteXMLtoNativeString(DocumentWithItems(count)));
  lumidoc::TLeitor leitor;
  leitor.SetArquivo(text);
  for (auto _ : state) {
    double total = 0;
    int items = 0;
    // The search ends at the first empty result: with 100 items, calls 1 to 100 find a det and
    // call 101 stops the loop. The first argument goes 1, 2, 3 as the tags nest: det, then prod or
    // imposto, then ICMS.
    for (int i = 1; !leitor.rExtrai(1, "det", "", i).empty(); ++i) {
      if (!leitor.rExtrai(2, "prod").empty()) {
        benchmark::DoNotOptimize(leitor.rCampo(TdfeTipoCampo::tcStr, "cProd"));
        benchmark::DoNotOptimize(leitor.rCampo(TdfeTipoCampo::tcStr, "xProd"));
        benchmark::DoNotOptimize(leitor.rCampo(TdfeTipoCampo::tcInt, "CFOP"));
        total += leitor.rCampo(TdfeTipoCampo::tcDe2, "vProd").AsDouble();
      }
      if (!leitor.rExtrai(2, "imposto").empty() && !leitor.rExtrai(3, "ICMS").empty())
        benchmark::DoNotOptimize(leitor.rCampo(TdfeTipoCampo::tcStr, "CST"));
      ++items;
    }
    // Guards the timing: a reader that stopped early would otherwise look fast.
    if (items != count) state.SkipWithError("wrong number of items");
    benchmark::DoNotOptimize(total);
  }
  // Items over all iterations, so 50 passes over 1000 items count as 50000. With linear cost the
  // items per second stay about level from 100 to 10000.
  state.SetItemsProcessed(state.iterations() * count);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_LerItens)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Times the preparation that BM_LerItens leaves out of its loop. Its byte rate is based on the raw
// document, while the one above uses the converted text.
void BM_ConverteXMLtoNativeString(benchmark::State &state) {
  const std::string bytes = DocumentWithItems(static_cast<int>(state.range(0)));
  for (auto _ : state)
    benchmark::DoNotOptimize(lumidoc::ParseNativeText(lumidoc::ConverteXMLtoNativeString(bytes)));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_ConverteXMLtoNativeString)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
