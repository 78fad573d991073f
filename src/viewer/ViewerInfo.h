// lumidoc --info: what the viewer would do with a file, without opening a window.
#pragma once

#include <cstdio>
#include <string>

namespace lumidoc::viewer {

// Prints the side, the template path and the documents found; returns the exit status.
int MostrarInfo(const std::string &caminho, std::FILE *out, std::FILE *err);

}  // namespace lumidoc::viewer
