// Loading of files of fiscal documents, shared by the document lists of every side.
//
// How a side (NF-e, CT-e) uses it: its list's LoadFromFile / LoadFromStream / LoadFromString read
// the bytes with LerBytesArquivo / LerBytesStream, parse them once (ParsedFile.h) and hand the
// documents of the side's families to CarregarNaLista with a function that adds one item to the
// list and then reads the document's reader text into it. The item is added before its text is
// read, so when reading raises, the documents read so far and the failing one stay in the list
// and the error (naming the file and the document) reaches the caller. The side keeps the Avisos
// of the result (content outside the documents) for its caller to report, and sets NomeArq on
// the items a file load added.
#pragma once

#include <cstddef>
#include <functional>
#include <istream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "LmdUtil.h"
#include "ParsedFile.h"

namespace lumidoc {

// The layout's limit of items of a kind (the NF-e's "<det ", 990).
struct ItemLimit {
  std::string_view nome;      // "NF-e"
  std::string_view abreItem;  // "<det "; empty for none
  size_t maximo = 0;
};

// Limits far beyond any real document, so that a hostile file is refused before it takes
// memory in proportion to its size.
inline constexpr size_t kTamanhoMaximoArquivo = size_t{32} << 20;
inline constexpr size_t kTamanhoMaximoTexto = size_t{512} << 10;  // one text between tags
// Each document read takes its model's memory, many times its text when the text is small.
inline constexpr int kMaximoDocumentos = 1000;
// An item's model takes some kilobytes: the items of all the documents of a file are bounded too.
inline constexpr size_t kMaximoItensPorArquivo = 20000;

// The bytes of the file. Raises EFOpenError naming the path when it cannot be read (a folder,
// a missing file) and ELmdDFeException when it is larger than kTamanhoMaximoArquivo.
std::string LerBytesArquivo(const std::string &caminho);
// The stream from its start, with the same limit.
std::string LerBytesStream(std::istream &stream);

// What a load gives besides the documents it handed over.
struct LoadResult {
  int documentos = 0;
  // Content outside the documents: "O arquivo "x" traz conteúdo fora dos documentos ...".
  std::vector<std::string> avisos;
};

using ReadDocument = std::function<void(const LocatedDocument &documento)>;

// Hands each located document of `familias` to `ler`, in file order. Raises ELmdDFeException
// for a document beyond the limits (more items than the kind allows, one whose items take the
// file beyond kMaximoItensPorArquivo), which is not handed over; what `ler` raises comes out
// with the file and the document number in front of its message, of the same class for the
// toolkit's errors (EConvertError, EListError, ELmdDFeException). A file without any document
// of the families hands nothing over and is no error.
LoadResult CarregarDocumentos(const ParsedFile &arquivo, std::span<const DocumentFamily> familias,
                              const ItemLimit &limite, const ReadDocument &ler);

// What a side's document list (TNotasFiscais, TConhecimentos) does with a load, written once:
// `lista` has Count() and Items(i) with NomeArq; `ler` adds an item and reads a document into it;
// `lerEventos(texto, item)` reads, from the registrations of the file's events, the events of an
// item added by this load. Returns the load's warnings.
template <typename Lista, typename LerItem, typename LerEventos>
std::vector<std::string> CarregarNaLista(Lista &lista, const ParsedFile &arquivo,
                                         std::span<const DocumentFamily> familias,
                                         const ItemLimit &limite, const LerItem &ler,
                                         const LerEventos &lerEventos) {
  const int primeiro = lista.Count();
  LoadResult resultado = CarregarDocumentos(arquivo, familias, limite, ler);
  if (!arquivo.RegistrationsText().empty())
    for (int i = primeiro; i < lista.Count(); ++i)
      lerEventos(arquivo.RegistrationsText(), lista.Items(i));
  if (!arquivo.Nome().empty())
    for (int i = primeiro; i < lista.Count(); ++i) lista.Items(i).NomeArq = arquivo.Nome();
  return std::move(resultado.avisos);
}

}  // namespace lumidoc
