// Machinery of the jobs that run over many files: the XML files named by paths and folders, and
// a loop spread over every core.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace lumidoc::viewer {

// A path that names a file stays as given; a folder gives its files ending in ".xml" (any case),
// its subfolders' too, in path order. A path that does not exist or a folder that cannot be read
// adds a Portuguese message naming it to `errors`.
std::vector<std::string> CollectXmlFiles(const std::vector<std::string> &paths,
                                         std::vector<std::string> &errors);

// Calls task(i) for every i in [0, count), on as many threads as the machine has cores (at most
// one per item). `task` must be safe to call from several threads at once and must not throw.
void RunOnEveryCore(size_t count, const std::function<void(size_t)> &task);

}  // namespace lumidoc::viewer
