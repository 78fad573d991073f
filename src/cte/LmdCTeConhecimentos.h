// The list of loaded CT-e documents and its items.
//
// Loading (dfeCarga.h) cuts the decoded text into one piece per document (a cteProc/procCTe or
// cteOSProc/procCTeOS envelope ends at its own closing tag, a bare CTe at </CTe>, a bare CTeOS
// at </CTeOS>; the kind of the whole text is CT-e OS when it holds </CTeOS>), adds a
// Conhecimento per piece, pre-fills its model from the component's configuration and reads the
// piece into it. An item is added before its XML is read, so when reading raises, the documents
// read so far and the failing one stay in the list and the error reaches the caller.
#pragma once

#include <istream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ParsedFile.h"
#include "cteCTe.h"
#include "cteCTeR.h"

namespace lumidoc {

class TLmdCTe;
struct TConfiguracoesCTe;
class TConhecimentos;

class Conhecimento {
 public:
  // Builds the model and its reader and pre-fills the model from the component's settings.
  explicit Conhecimento(TConhecimentos &owner);
  Conhecimento(const Conhecimento &) = delete;
  Conhecimento &operator=(const Conhecimento &) = delete;
  ~Conhecimento();

  TCTe &CTe() { return *FCTe; }
  const TCTe &CTe() const { return *FCTe; }
  const TConfiguracoesCTe &Configuracoes() const { return *FConfiguracoes; }

  // Keeps the XML (as UTF-8 with a UTF-8 declaration), puts its markup in the reader's form
  // (dfeMarcacao.h) and reads it into CTe. Raises what the reader raises; CTe keeps what was
  // read before.
  bool LerXML(std::string_view AXML);

  const std::string &XML() const { return XMLOriginal; }
  void SetXML(const std::string &value) { LerXML(value); }
  void SetXMLOriginal(std::string_view AValue);

  // Derived from the loaded authorisation protocol; the status tests are the component's.
  int32_t cStat() const;
  std::string Msg() const;
  // The access key of infCTe.Id, its letters kept (an alphanumeric CNPJ); the digits of an Id
  // that holds no such key.
  std::string NumID() const;
  bool Confirmado() const;
  bool Processado() const;
  bool Cancelado() const;

  // Hands this document to the linked DACTE; ELmdCTeException "Componente DACTE não
  // associado." without one.
  void Imprimir() const;

  std::string XMLAssinado;  // XMLOriginal when it holds a signature, else empty
  std::string XMLOriginal;
  std::string Alertas;
  std::string ErroValidacao;
  std::string ErroValidacaoCompleto;
  std::string ErroRegrasdeNegocios;
  std::string NomeArq;  // the file the document came from; empty for text and streams

  // The document of the parsed file this item was read from (nullptr for an item read from a
  // text of its own): what its signature check works on. The item keeps the file alive.
  const LocatedDocument *Localizado() const { return FLocalizado; }
  const ParsedFilePtr &ArquivoLido() const { return FArquivoLido; }

 private:
  friend class TConhecimentos;
  ParsedFilePtr FArquivoLido;
  const LocatedDocument *FLocalizado = nullptr;
  bool LerNormalizado(std::string_view documento);

  TConhecimentos &FOwner;
  std::unique_ptr<TCTe> FCTe;
  std::unique_ptr<TCTeR> FCTeR;
  const TConfiguracoesCTe *FConfiguracoes;
};

class TConhecimentos {
 public:
  // Raises ELmdCTeException "AOwner deve ser do tipo TLmdCTe" without an owner.
  explicit TConhecimentos(TLmdCTe *AOwner);
  TConhecimentos(const TConhecimentos &) = delete;
  TConhecimentos &operator=(const TConhecimentos &) = delete;
  ~TConhecimentos();

  TLmdCTe &LmdCTe() const { return *FLmdCTe; }

  int Count() const { return static_cast<int>(FItems.size()); }
  // Index from 0; raises std::out_of_range outside 0..Count()-1.
  Conhecimento &Items(int Index) const;
  Conhecimento &operator[](int Index) const { return Items(Index); }
  Conhecimento &Add();
  Conhecimento &Insert(int Index);
  void Clear();

  // The three loads return true when the list holds at least one document afterwards.
  // AGerarCTe asks for the XML to be regenerated from the model, a service that this program
  // does not offer: it is accepted and has no effect.
  //
  // LoadFromFile raises EFOpenError naming the path when the file cannot be read (the list is
  // unchanged), ELmdDFeException for a file beyond the size limit, and sets NomeArq on the
  // documents it added. Errors of a document loaded from a file name the file and the
  // document. A document that the text ends inside is not read: Avisos says so.
  bool LoadFromFile(const std::string &CaminhoArquivo, bool AGerarCTe = false);
  bool LoadFromStream(std::istream &AStream, bool AGerarCTe = false);
  // AXMLString holds the file's bytes: UTF-8 or Windows-1252 text.
  bool LoadFromString(std::string_view AXMLString, bool AGerarCTe = false);
  // The documents of a file parsed already (the viewer parses a file once for all its steps).
  bool LoadFromParsed(const ParsedFilePtr &arquivo);

  // What the last load found wrong without stopping: a last document cut short, and the
  // reading notes of its documents (a modal group's integer that the model cannot hold), each
  // naming the file and the document.
  const std::vector<std::string> &Avisos() const { return FAvisos; }

  // Hands every document to the linked DACTE; ELmdCTeException "Componente DACTE não
  // associado." without one.
  void Imprimir() const;

 private:
  bool Carregar(std::string_view bytes, const std::string &arquivo);
  bool Carregar(const ParsedFilePtr &arquivo);

  TLmdCTe *FLmdCTe;
  std::vector<std::unique_ptr<Conhecimento>> FItems;
  std::vector<std::string> FAvisos;
};

}  // namespace lumidoc
