/*
 * Turns a mix of file and folder paths into one flat list of XML files, and spreads a numbered
 * task over several threads. The two functions share no state.
 */
#include "ViewerFiles.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <thread>

namespace lumidoc::viewer {

namespace {

bool IsXmlName(const std::filesystem::path &path) {
  std::string extension = path.extension().string();
  // Lowers ASCII letters alone, so the result does not depend on the locale: ".XML" and ".Xml"
  // both match.
  std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) {
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  });
  return extension == ".xml";
}

}  // namespace

std::vector<std::string> CollectXmlFiles(const std::vector<std::string> &paths,
                                         std::vector<std::string> &errors) {
  namespace fs = std::filesystem;
  std::vector<std::string> files;
  for (const std::string &path : paths) {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (ec || !fs::exists(status)) {
      errors.push_back("Arquivo ou pasta não encontrado: " + path);
      continue;
    }
    // A file named outright is kept whatever its ending; IsXmlName filters only what a folder
    // holds.
    if (!fs::is_directory(status)) {
      files.push_back(path);
      continue;
    }
    std::vector<std::string> found;
    fs::recursive_directory_iterator it(path, fs::directory_options::skip_permission_denied, ec);
    for (const fs::recursive_directory_iterator end; !ec && it != end; it.increment(ec))
      if (it->is_regular_file(ec) && IsXmlName(it->path())) found.push_back(it->path().string());
    if (ec) errors.push_back("Não foi possível ler a pasta " + path + ": " + ec.message());
    // Directory order is unspecified, so each folder's files are sorted on their own; the order of
    // `paths` itself is kept, and a path given twice is listed twice.
    std::sort(found.begin(), found.end());
    files.insert(files.end(), found.begin(), found.end());
  }
  return files;
}

void RunOnEveryCore(size_t count, const std::function<void(size_t)> &task) {
  // hardware_concurrency may return 0, hence the floor of 1. Ten items on four cores give three
  // extra threads plus the caller; a count of 0 starts none.
  const size_t threads = std::min<size_t>(count, std::max(1u, std::thread::hardware_concurrency()));
  std::atomic<size_t> next{0};
  const auto work = [&] {
    // The shared counter hands out each index once, so a thread with quick items simply takes more
    // of them.
    for (size_t i = next++; i < count; i = next++) task(i);
  };
  std::vector<std::thread> pool;
  for (size_t t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (std::thread &thread : pool) thread.join();
}

}  // namespace lumidoc::viewer
