// The document list of every kind (TNotasFiscais of the NF-e, TConhecimentos of the CT-e, and
// the kinds to come): an ordered list of documents that own their model and its reader, and its
// loads from a file, a stream or a text.
//
// A kind writes two classes:
//   - its document, derived from ListedDocument<Model, Reader> (Reader has Leitor() and
//     LerXml() and reads into the Model it was built with), whose constructor takes the list
//     and pre-fills the model from the component's settings;
//   - its list, derived from DocumentList<List, Document> (List being the list class itself),
//     which provides
//       static std::span<const DocumentFamily> Familias();  // the documents it takes
//       static ItemLimit Itens();  // the layout's limit of items (dfeCarga.h)
//       static void LerEventos(std::string_view texto, Document &documento);
// Loading is CarregarNaLista (dfeCarga.h) over the file parsed once (ParsedFile.h): an item is
// added before its XML is read, so when reading raises, the documents read so far and the
// failing one stay in the list. A reader that keeps notes of its read (Notas(), as the CT-e's)
// has them in the list's Avisos, each naming the file and the document.
#pragma once

#include <istream>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "LmdDFeUtil.h"
#include "LmdUtil.h"
#include "ParsedFile.h"
#include "dfeCarga.h"
#include "dfeMarcacao.h"

namespace lumidoc {

template <typename List, typename Document>
class DocumentList;

template <typename Model, typename Reader>
class ListedDocument {
 public:
  ListedDocument(const ListedDocument &) = delete;
  ListedDocument &operator=(const ListedDocument &) = delete;

  // Keeps the XML (as UTF-8 with a UTF-8 declaration), puts its markup in the reader's form
  // (dfeMarcacao.h) and reads it into the model. Raises what the reader raises; the model keeps
  // what was read before.
  bool LerXML(std::string_view AXML) {
    SetXMLOriginal(AXML);
    return LerNormalizado(NormalizarMarcacao(AXML).texto);
  }

  const std::string &XML() const { return XMLOriginal; }
  void SetXML(const std::string &value) { LerXML(value); }
  void SetXMLOriginal(std::string_view AValue) {
    XMLOriginal = ConverteXMLtoUTF8(AValue);
    XMLAssinado = XmlEstaAssinado(XMLOriginal) ? XMLOriginal : std::string();
  }

  std::string XMLAssinado;  // XMLOriginal when it holds a signature, else empty
  std::string XMLOriginal;
  std::string Alertas;
  std::string ErroValidacao;
  std::string ErroValidacaoCompleto;
  std::string ErroRegrasdeNegocios;
  std::string NomeArq;  // the file the document came from; empty for text and streams

  // The document of the parsed file this item was read from (nullptr for an item read from a
  // text of its own): what its signature check works on. The item keeps the file alive.
  const LocatedDocument *Localizado() const { return localizado_; }
  const ParsedFilePtr &ArquivoLido() const { return arquivoLido_; }

 protected:
  ListedDocument()
      : model_(std::make_unique<Model>()), reader_(std::make_unique<Reader>(*model_)) {}
  ~ListedDocument() = default;

  Model &Modelo() { return *model_; }
  const Model &Modelo() const { return *model_; }

 private:
  template <typename, typename>
  friend class DocumentList;

  // The loaders hand over documents whose markup is normalised already.
  bool LerNormalizado(std::string_view documento) {
    reader_->Leitor().SetArquivo(std::string(documento));
    reader_->LerXml();
    return true;
  }

  // The notes of the last read, when the reader keeps any.
  std::vector<std::string> NotasDaLeitura() const {
    if constexpr (requires { reader_->Notas(); })
      return reader_->Notas();
    else
      return {};
  }

  std::unique_ptr<Model> model_;
  std::unique_ptr<Reader> reader_;
  ParsedFilePtr arquivoLido_;
  const LocatedDocument *localizado_ = nullptr;
};

template <typename List, typename Document>
class DocumentList {
 public:
  DocumentList(const DocumentList &) = delete;
  DocumentList &operator=(const DocumentList &) = delete;

  int Count() const { return static_cast<int>(items_.size()); }
  // Index from 0; raises std::out_of_range outside 0..Count()-1.
  Document &Items(int Index) const {
    if (Index < 0 || Index >= Count())
      throw std::out_of_range("Índice fora da lista (" + std::to_string(Index) + ")");
    return *items_[static_cast<size_t>(Index)];
  }
  Document &operator[](int Index) const { return Items(Index); }
  Document &Add() {
    items_.push_back(std::make_unique<Document>(Self()));
    return *items_.back();
  }
  Document &Insert(int Index) {
    if (Index < 0 || Index > Count())
      throw std::out_of_range("Índice fora da lista (" + std::to_string(Index) + ")");
    auto at = items_.insert(items_.begin() + Index, std::make_unique<Document>(Self()));
    return **at;
  }
  void Clear() { items_.clear(); }

  // The three loads return true when the list holds at least one document afterwards. The
  // flag asks for the XML to be regenerated from the model, a service that this program does
  // not offer: it is accepted and has no effect.
  //
  // LoadFromFile raises EFOpenError naming the path when the file cannot be read (the list is
  // unchanged), ELmdDFeException for a file beyond the size limit, and sets NomeArq on the
  // documents it added. Errors of a document loaded from a file name the file and the
  // document. A document that the text ends inside is not read: Avisos says so.
  bool LoadFromFile(const std::string &CaminhoArquivo, bool /*AGerar*/ = false) {
    return Carregar(LerBytesArquivo(CaminhoArquivo), CaminhoArquivo);
  }
  bool LoadFromStream(std::istream &AStream, bool /*AGerar*/ = false) {
    return Carregar(LerBytesStream(AStream), {});
  }
  // AXMLString holds the file's bytes: UTF-8 or Windows-1252 text.
  bool LoadFromString(std::string_view AXMLString, bool /*AGerar*/ = false) {
    return Carregar(AXMLString, {});
  }
  // The documents of a file parsed already (the viewer parses a file once for all its steps).
  bool LoadFromParsed(const ParsedFilePtr &arquivo) { return Carregar(arquivo); }
  // Lets go of the parsed files the items were read from (their trees), once their signatures
  // are checked: printing needs the models alone. Localizado() is nullptr afterwards.
  void SoltarArquivosLidos() {
    for (const std::unique_ptr<Document> &item : items_) {
      item->arquivoLido_.reset();
      item->localizado_ = nullptr;
    }
  }

  // What the last load found wrong without stopping: content outside the documents, a last
  // document cut short, the reading notes of its documents.
  const std::vector<std::string> &Avisos() const { return avisos_; }

 protected:
  DocumentList() = default;
  ~DocumentList() = default;

 private:
  List &Self() { return static_cast<List &>(*this); }

  bool Carregar(std::string_view bytes, const std::string &arquivo) {
    avisos_.clear();
    return Carregar(ParsedFile::FromBytes(bytes, arquivo));
  }

  bool Carregar(const ParsedFilePtr &arquivo) {
    std::vector<std::string> notas;
    int numero = 0;
    avisos_ = CarregarNaLista(
        *this, *arquivo, List::Familias(), List::Itens(),
        [&](const LocatedDocument &documento) {
          Document &item = Add();
          item.arquivoLido_ = arquivo;
          item.localizado_ = &documento;
          item.SetXMLOriginal(documento.ReaderText());
          item.LerNormalizado(documento.ReaderText());
          ++numero;
          const std::string &nome = arquivo->Nome();
          for (const std::string &nota : item.NotasDaLeitura())
            notas.push_back((nome.empty() ? std::string() : "Arquivo \"" + nome + "\": ") +
                            "documento " + std::to_string(numero) + ": " + nota);
        },
        &List::LerEventos);
    avisos_.insert(avisos_.end(), notas.begin(), notas.end());
    return Count() > 0;
  }

  std::vector<std::unique_ptr<Document>> items_;
  std::vector<std::string> avisos_;
};

}  // namespace lumidoc
