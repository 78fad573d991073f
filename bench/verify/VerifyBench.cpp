// The signature check's cost: one document of 1, 41 and 990 items (parse, canonical form,
// digest, RSA, certificate, protocol), with and without a chain folder; and the PDF of a
// one-item file with the check and without it, as the batch PDF runs it.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>

#include "LmdNFe.h"
#include "LmdNFeDANFEFR.h"
#include "NFeDocumentGenerator.h"
#include "ParsedFile.h"
#include "SignatureVerifier.h"
#include "TestSigning.h"
#include "ViewerConfig.h"
#include "ViewerVerify.h"

namespace {

using namespace lumidoc;
using namespace lumidoc::verify::testing;

std::string SignedDocument(int items) {
  const TestPki &pki = TestPki::Get();
  return SignXml(bench::GeneratedFile(1, items), "infNFe", pki.signerKey.get(), pki.signer.get());
}

void Verify(benchmark::State &state, const verify::SignatureVerifier &verifier) {
  const std::string xml = SignedDocument(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const std::vector<verify::Verification> results = verifier.VerifyFile(xml);
    // Without a chain folder the best result is "cadeia-nao-verificada".
    if (results.size() != 1 || (results[0].outcome != verify::Outcome::Valid &&
                                results[0].outcome != verify::Outcome::ChainNotChecked)) {
      state.SkipWithError(results.empty() ? "nenhum documento" : results[0].reason.c_str());
      break;
    }
    benchmark::DoNotOptimize(results);
  }
  state.counters["bytes"] = static_cast<double>(xml.size());
}

void BM_VerifyDocument(benchmark::State &state) { Verify(state, verify::SignatureVerifier()); }
BENCHMARK(BM_VerifyDocument)->Arg(1)->Arg(41)->Arg(990)->Unit(benchmark::kMicrosecond);

void BM_VerifyDocumentWithChain(benchmark::State &state) {
  QTemporaryDir folder;
  std::ofstream(folder.path().toStdString() + "/raiz.pem") << ToPem(TestPki::Get().ca.get());
  Verify(state, verify::SignatureVerifier(folder.path().toStdString()));
}
BENCHMARK(BM_VerifyDocumentWithChain)->Arg(1)->Unit(benchmark::kMicrosecond);

// The one parse of the same documents alone (libxml2, locating, canonical forms): the share of
// the check that is parsing.
void BM_ParseFile(benchmark::State &state) {
  const std::string xml = SignedDocument(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    ParsedFilePtr file = ParsedFile::FromBytes(xml, {});
    benchmark::DoNotOptimize(file);
  }
}
BENCHMARK(BM_ParseFile)->Arg(1)->Arg(41)->Arg(990)->Unit(benchmark::kMicrosecond);

// A running component that loads a file and writes its PDF again and again, as a batch worker
// does, with the signature check between loading and printing or without it.
void PdfOfFile(benchmark::State &state, bool check) {
  QTemporaryDir folder;
  const std::string path = folder.path().toStdString() + "/nota.xml";
  std::ofstream(path, std::ios::binary) << SignedDocument(static_cast<int>(state.range(0)));
  TLmdNFe nfe;
  TLmdNFeDANFEFR danfe;
  viewer::ConfigurarComponentes(nfe, danfe);
  danfe.FastFile = DANFE_TEMPLATE;
  danfe.SetPathPDF(folder.path().toStdString());
  viewer::ConfiguracaoAssinatura config;
  std::filesystem::create_directories(folder.path().toStdString() + "/raiz");
  std::ofstream(folder.path().toStdString() + "/raiz/ac.pem") << ToPem(TestPki::Get().ca.get());
  config.Certificados = folder.path().toStdString() + "/raiz";
  for (auto _ : state) {
    nfe.NotasFiscais().Clear();
    nfe.NotasFiscais().LoadFromFile(path);
    if (check) viewer::ConferirNFe(nfe, danfe, config);
    try {
      danfe.ImprimirDANFEPDF(nullptr);
    } catch (const std::exception &e) {
      state.SkipWithError(e.what());
      break;
    }
  }
  if (check && (danfe.AvisosDocumentos.empty() || danfe.AvisosDocumentos[0].Alerta))
    state.SkipWithError("o documento assinado não conferiu");
}

void BM_PdfWithoutCheck(benchmark::State &state) { PdfOfFile(state, false); }
void BM_PdfWithCheck(benchmark::State &state) { PdfOfFile(state, true); }
BENCHMARK(BM_PdfWithoutCheck)->Arg(1)->Arg(41)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PdfWithCheck)->Arg(1)->Arg(41)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
