// Whole runs of the lumidoc program, as a user or a batch job starts it:
// - cold start: `lumidoc --pdf` of a one-item NF-e next to `lumidoc --version` in the same run
//   (the counter `ratio` is the first over the second), with the fonts noted by an earlier run
//   and on the system's whole font configuration;
// - batch: `lumidoc --pdf` over a folder of 1,000 one-item NF-e on one worker and on every core
//   (the counter `notes_per_s`);
// - signed: `lumidoc --pdf` of a signed one-item NF-e (parse, locate, verify, print) run in turns
//   with another build of the program named by LUMIDOC_REFERENCIA on the same file (the counter
//   `ratio` is this build's time over the other's); skipped when the variable is not set.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <QTemporaryDir>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "NFeDocumentGenerator.h"
#include "TestSigning.h"

extern char **environ;

namespace {

// Runs the program (`exe`: this build's when empty) with `args`, its output thrown away; the exit
// status.
int Run(const std::vector<std::string> &args, std::string exe = {}) {
  std::vector<char *> argv;
  if (exe.empty()) exe = LUMIDOC_EXE;
  argv.push_back(exe.data());
  std::vector<std::string> copies = args;
  for (std::string &arg : copies) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int status = -1;
  if (posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ) == 0)
    waitpid(pid, &status, 0);
  posix_spawn_file_actions_destroy(&actions);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

double Seconds(const std::vector<std::string> &args, benchmark::State &state,
               const std::string &exe = {}) {
  const auto start = std::chrono::steady_clock::now();
  if (Run(args, exe) != 0) state.SkipWithError("lumidoc failed");
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Write(const std::string &path, const std::string &text) { std::ofstream(path) << text; }

// Arg 1: the fonts noted by an earlier run (a first run notes them); arg 0: the system's whole
// font configuration, as every run read it before (LUMIDOC_FONTES=sistema).
void BM_ColdPdfAgainstVersion(benchmark::State &state) {
  QTemporaryDir dir;
  const std::string folder = dir.path().toStdString();
  Write(folder + "/nota.xml", lumidoc::bench::GeneratedFile(1, 1));
  if (state.range(0) == 0) setenv("LUMIDOC_FONTES", "sistema", 1);
  Run({"--pdf", folder + "/pdf", folder + "/nota.xml"});
  double pdf = 0, version = 0;
  for (auto _ : state) {
    const double one = Seconds({"--pdf", folder + "/pdf", folder + "/nota.xml"}, state);
    state.SetIterationTime(one);
    pdf += one;
    version += Seconds({"--version"}, state);
  }
  state.counters["version_ms"] = version * 1000 / static_cast<double>(state.iterations());
  state.counters["ratio"] = pdf / version;
  unsetenv("LUMIDOC_FONTES");
}
BENCHMARK(BM_ColdPdfAgainstVersion)
    ->ArgName("noted_fonts")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_BatchOfOneItemNotes(benchmark::State &state) {
  constexpr int kNotes = 1000;
  QTemporaryDir dir;
  const std::string folder = dir.path().toStdString();
  std::filesystem::create_directories(folder + "/in");
  for (int i = 1; i <= kNotes; ++i)
    Write(folder + "/in/" + std::to_string(i) + ".xml",
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + lumidoc::bench::GeneratedDocument(1, i));
  const int jobs = state.range(0) > 0 ? static_cast<int>(state.range(0))
                                      : static_cast<int>(std::thread::hardware_concurrency());
  for (auto _ : state)
    Seconds({"--pdf", folder + "/pdf", "-j", std::to_string(jobs), folder + "/in"}, state);
  state.counters["jobs"] = jobs;
  state.counters["notes_per_s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kNotes, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BatchOfOneItemNotes)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SignedPdfAgainstReference(benchmark::State &state) {
  const char *reference = std::getenv("LUMIDOC_REFERENCIA");
  if (!reference || !*reference) {
    state.SkipWithError("LUMIDOC_REFERENCIA não definido");
    return;
  }
  QTemporaryDir dir;
  const std::string folder = dir.path().toStdString();
  const lumidoc::verify::testing::TestPki &pki = lumidoc::verify::testing::TestPki::Get();
  Write(folder + "/nota.xml",
        lumidoc::verify::testing::SignXml(lumidoc::bench::GeneratedFile(1, 1), "infNFe",
                                          pki.signerKey.get(), pki.signer.get()));
  const std::vector<std::string> args = {"--pdf", folder + "/pdf", folder + "/nota.xml"};
  Run(args);
  Run(args, reference);
  double ours = 0, theirs = 0;
  for (auto _ : state) {
    const double one = Seconds(args, state);
    state.SetIterationTime(one);
    ours += one;
    theirs += Seconds(args, state, reference);
  }
  state.counters["reference_ms"] = theirs * 1000 / static_cast<double>(state.iterations());
  state.counters["ratio"] = ours / theirs;
}
BENCHMARK(BM_SignedPdfAgainstReference)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
