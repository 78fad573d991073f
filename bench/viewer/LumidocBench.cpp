// Whole runs of the lumidoc program, as a user or a batch job starts it:
// - cold start: `lumidoc --pdf` of a signed one-item NF-e next to the floor program in the same
//   run (the counter `ratio` is the first over the second, and each one's peak memory), with the
//   fonts noted by an earlier run and on the system's whole font configuration;
// - batch: `lumidoc --pdf` over a folder of 1,000 one-item NF-e on one worker, eight and every
//   core (the counter `notes_per_s`), into an empty folder and again over the last run's PDFs;
// - signed: `lumidoc --pdf` of a signed one-item NF-e (parse, locate, verify, print) run in turns
//   with another build of the program named by LUMIDOC_REFERENCIA on the same file (the counter
//   `ratio` is this build's time over the other's); skipped when the variable is not set.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <algorithm>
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

// The lumidoc measured: LUMIDOC_BENCH_EXE names another build (an older one, for a comparison).
std::string Lumidoc() {
  const char *other = std::getenv("LUMIDOC_BENCH_EXE");
  return other && *other ? other : LUMIDOC_EXE;
}

// The peak resident memory of the last program Run waited for, in MiB.
double lastPeakMib = 0;

// Runs `exe` with `args`, its output thrown away; the exit status.
int Run(std::string exe, const std::vector<std::string> &args) {
  std::vector<char *> argv;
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
  if (posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    lastPeakMib = static_cast<double>(usage.ru_maxrss) / 1024;
  }
  posix_spawn_file_actions_destroy(&actions);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int Run(const std::vector<std::string> &args) { return Run(Lumidoc(), args); }

double Seconds(const std::string &exe, const std::vector<std::string> &args,
               benchmark::State &state) {
  const auto start = std::chrono::steady_clock::now();
  if (Run(exe, args) != 0) state.SkipWithError((exe + " failed").c_str());
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Seconds(const std::vector<std::string> &args, benchmark::State &state) {
  return Seconds(Lumidoc(), args, state);
}

void Write(const std::string &path, const std::string &text) { std::ofstream(path) << text; }

// A one-item NF-e signed by the tests' throw-away authority, so that the run checks a real
// signature (certificate decode, digest, RSA) as it does for every authorised note.
std::string SignedNote() {
  using namespace lumidoc::verify::testing;
  const TestPki &pki = TestPki::Get();
  return SignXml(lumidoc::bench::GeneratedFile(1, 1), "infNFe", pki.signerKey.get(),
                 pki.signer.get());
}

// The cold one-file run against its floor, interleaved: `--pdf` of a signed one-item NF-e, the
// floor program (Qt Gui on the offscreen platform, OpenSSL and libxmlsec1 started), Qt Gui alone
// and `lumidoc --version`. The counters give each one's mean and `ratio` = --pdf / floor.
// Arg 1: the fonts noted by an earlier run (a first run notes them); arg 0: the system's whole
// font configuration, as a machine's first run reads it (LUMIDOC_FONTES=sistema).
void BM_ColdPdfAgainstFloor(benchmark::State &state) {
  QTemporaryDir dir;
  const std::string folder = dir.path().toStdString();
  Write(folder + "/nota.xml", SignedNote());
  if (state.range(0) == 0) setenv("LUMIDOC_FONTES", "sistema", 1);
  const std::vector<std::string> pdfArgs = {"--pdf", folder + "/pdf", folder + "/nota.xml"};
  Run(pdfArgs);
  double pdf = 0, floor = 0, qt = 0, version = 0, pdfMib = 0, floorMib = 0;
  for (auto _ : state) {
    const double one = Seconds(pdfArgs, state);
    state.SetIterationTime(one);
    pdf += one;
    pdfMib = std::max(pdfMib, lastPeakMib);
    floor += Seconds(LUMIDOC_START_FLOOR, {}, state);
    floorMib = std::max(floorMib, lastPeakMib);
    qt += Seconds(LUMIDOC_START_FLOOR, {"--so-qt"}, state);
    version += Seconds({"--version"}, state);
  }
  const auto ms = [&](double total) {
    return total * 1000 / static_cast<double>(state.iterations());
  };
  state.counters["floor_ms"] = ms(floor);
  state.counters["qt_ms"] = ms(qt);
  state.counters["version_ms"] = ms(version);
  state.counters["ratio"] = pdf / floor;
  state.counters["ratio_qt"] = pdf / qt;
  state.counters["pdf_peak_mib"] = pdfMib;  // peak resident memory of a run
  state.counters["floor_peak_mib"] = floorMib;
  unsetenv("LUMIDOC_FONTES");
}
BENCHMARK(BM_ColdPdfAgainstFloor)
    ->ArgName("noted_fonts")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Arg 0: workers (0: every core). Arg 1: 0 writes into an empty folder each time; 1 re-runs into
// the folder that already holds the last run's PDFs, so that every PDF replaces one.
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
  const bool rerun = state.range(1) != 0;
  const std::vector<std::string> args = {"--pdf", folder + "/pdf", "-j", std::to_string(jobs),
                                         folder + "/in"};
  if (rerun) Run(args);
  for (auto _ : state) {
    state.PauseTiming();
    if (!rerun) std::filesystem::remove_all(folder + "/pdf");
    sync();  // the PDFs of the last run are on disk, as they are when a batch is run again later
    state.ResumeTiming();
    Seconds(args, state);
  }
  state.counters["jobs"] = jobs;
  state.counters["notes_per_s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kNotes, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BatchOfOneItemNotes)
    ->ArgNames({"jobs", "rerun"})
    ->Args({1, 0})
    ->Args({8, 0})
    ->Args({0, 0})
    ->Args({8, 1})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_SignedPdfAgainstReference(benchmark::State &state) {
  const char *reference = std::getenv("LUMIDOC_REFERENCIA");
  if (!reference || !*reference) {
    state.SkipWithError("LUMIDOC_REFERENCIA não definido");
    return;
  }
  QTemporaryDir dir;
  const std::string folder = dir.path().toStdString();
  Write(folder + "/nota.xml", SignedNote());
  const std::vector<std::string> args = {"--pdf", folder + "/pdf", folder + "/nota.xml"};
  Run(args);
  Run(reference, args);
  double ours = 0, theirs = 0;
  for (auto _ : state) {
    const double one = Seconds(args, state);
    state.SetIterationTime(one);
    ours += one;
    theirs += Seconds(reference, args, state);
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
