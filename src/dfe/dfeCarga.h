// Loading of files of fiscal documents, shared by the document lists of every side.
//
// How a side (NF-e, CT-e) uses it: it describes its kinds of document in DocumentKind values
// (the document's opening and closing tags, the processing envelopes that wrap it, the tag and
// the limit of its items), and its list's LoadFromFile / LoadFromStream / LoadFromString read
// the bytes with LerBytesArquivo / LerBytesStream and hand them to CarregarDocumentos with a
// function that adds one item to the list and then reads the document text into it. The item
// is added before its text is read, so when reading raises, the documents read so far and the
// failing one stay in the list and the error (naming the file and the document) reaches the
// caller. The side keeps the Avisos of the result (a document cut short at the end of the
// file) for its caller to report, and sets NomeArq on the items a file load added.
//
// The NF-e side passes one kind: NFe, inside nfeProc or procNFe. The CT-e side passes two, the
// first whose closing tag occurs in the text being the kind of the whole text: CTeOS (inside
// cteOSProc or procCTeOS), then CTe (inside cteProc or procCTe).
#pragma once

#include <cstddef>
#include <functional>
#include <istream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "LmdUtil.h"

namespace lumidoc {

struct EnvelopeTags {
  std::string_view abertura;    // "<nfeProc"
  std::string_view fechamento;  // "</nfeProc>"
};

struct DocumentKind {
  std::string_view nome;                    // "NF-e": for the messages
  std::string_view abertura;                // "<NFe"
  std::string_view fechamento;              // "</NFe>"
  std::span<const EnvelopeTags> envelopes;  // the first one written before the document counts
  std::string_view abreItem;                // "<det ": the opening of an item; empty for none
  size_t maximoItens = 0;                   // the layout's limit of items per document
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
  // A document that the text ends inside: "Arquivo "x": o documento 3 está incompleto ...".
  std::vector<std::string> avisos;
};

using ReadDocument = std::function<void(std::string_view documento)>;

// The bytes decoded (DecodeXmlBytes: UTF-8 unless a declaration says otherwise), their markup
// normalised (NormalizarMarcacao), cut into one text per document in text order, and each handed to
// `ler`. A document inside an envelope opened before it ends at the envelope's closing tag, a bare
// one at its own; the character just after a closing tag goes with the document and also starts the
// rest.
//
// `arquivo` names the file in the messages (empty for a text or a stream). Raises
// ELmdDFeException for markup that no XML allows (with line and column) in a text that holds a
// document, and for a document beyond the limits (more items than the kind allows, a text
// longer than kTamanhoMaximoTexto, one more than kMaximoDocumentos, one whose items take the
// file beyond kMaximoItensPorArquivo), which is not handed over; what
// `ler` raises comes out with the file and the document number in front of its message, of the same
// class for the toolkit's errors (EConvertError, EListError, ELmdDFeException). A text without any
// document hands nothing over and is no error.
//
// `depois`, when given, is called once the documents are read with the whole normalised text,
// for what a side reads beside its documents (the events of an NF-e or a CT-e).
LoadResult CarregarDocumentos(std::string_view bytes, std::span<const DocumentKind> tipos,
                              const std::string &arquivo, const ReadDocument &ler,
                              const ReadDocument &depois = {});

// What a side's document list (TNotasFiscais, TConhecimentos) does with a load, written once:
// `lista` has Count() and Items(i) with NomeArq; `ler` adds an item and reads a document into it;
// `lerEventos(texto, item)` reads, from the whole text, the events of an item added by this load,
// and runs only when the text holds `marcaEvento`. Returns the load's warnings.
template <typename Lista, typename LerItem, typename LerEventos>
std::vector<std::string> CarregarNaLista(Lista &lista, std::string_view bytes,
                                         std::span<const DocumentKind> tipos,
                                         const std::string &arquivo, const LerItem &ler,
                                         std::string_view marcaEvento,
                                         const LerEventos &lerEventos) {
  const int primeiro = lista.Count();
  LoadResult resultado =
      CarregarDocumentos(bytes, tipos, arquivo, ler, [&](std::string_view texto) {
        // Events may sit inside the document's envelope or beside it: the whole text is searched.
        if (FindText(texto, marcaEvento) == std::string_view::npos) return;
        for (int i = primeiro; i < lista.Count(); ++i) lerEventos(texto, lista.Items(i));
      });
  if (!arquivo.empty())
    for (int i = primeiro; i < lista.Count(); ++i) lista.Items(i).NomeArq = arquivo;
  return std::move(resultado.avisos);
}

}  // namespace lumidoc
