// The inputs of a batch job and the names of what it writes: files and folders from the
// command line become a list of XML files, and output names made in one batch never collide.
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace lumidoc::viewer {

// One input of a batch: a file to work on, or a path given that cannot be used (`erro` set,
// in Portuguese, naming the path).
struct Entrada {
  std::string caminho;
  std::string erro;
};

// Whether the file's name ends in .xml, in any case: the files the batch jobs take.
bool EhXml(const std::filesystem::path &arquivo);

// The files named, in the order given, with each folder replaced by the .xml files (any case)
// under it, searched recursively and sorted by path (a folder below that cannot be read is an
// input that fails, after the files found). A file named twice (by the same path or
// through a folder) is taken once. A folder that cannot be read is an input that fails; a path
// that does not exist is left to the reader, which names it.
std::vector<Entrada> ColetarEntradas(const std::vector<std::string> &caminhos);

// Names of the files a batch writes, unique within it: the first file to ask for a name gets
// it, later ones get "<name>-2<extension>", "-3", and so on. Files that were already in the
// folder before the batch are overwritten, as a single export does.
class NomesUnicos {
 public:
  std::string Reservar(const std::string &caminho);

 private:
  std::set<std::string> usados_;
  std::map<std::string, int> proximo_;  // the next number to try for a name taken
};

}  // namespace lumidoc::viewer
