// The NFS-e component: its list of loaded national NFS-e. Loading parses the file once
// (ParsedFile.h), adds a NotaServico per NFSe located in it and reads the canonical form of its
// infNFSe into it (the bytes its signature covers); then it reads the NFS-e events located in
// the same file into the note of their key. An item is added before its XML is read, so when
// reading raises, the notes read so far and the failing one stay in the list and the error
// (naming the file and the document) reaches the caller.
#pragma once

#include <istream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "LmdTypes.h"
#include "ParsedFile.h"
#include "nfseNFSe.h"
#include "nfseNFSeR.h"

namespace lumidoc {

// Errors raised by the NFS-e component and its list.
class ELmdNFSeException : public ELmdDFeException {
 public:
  using ELmdDFeException::ELmdDFeException;
};

class NotaServico {
 public:
  NotaServico();
  NotaServico(const NotaServico &) = delete;
  NotaServico &operator=(const NotaServico &) = delete;

  TNFSe &NFSe() { return *FNFSe; }
  const TNFSe &NFSe() const { return *FNFSe; }

  // Puts the markup of AXML (UTF-8) in the reader's form and reads it into NFSe, with the events
  // that the same text holds. Raises what the reader raises.
  bool LerXML(std::string_view AXML);

  // The 50-character access key.
  std::string NumID() const { return FNFSe->Chave(); }

  std::string XMLOriginal;
  std::string NomeArq;  // the file the note came from; empty for text and streams

  // The document of the parsed file this note was read from (nullptr for one read from a text
  // of its own): what its signature check works on. The note keeps the file alive.
  const LocatedDocument *Localizado() const { return FLocalizado; }
  const ParsedFilePtr &ArquivoLido() const { return FArquivoLido; }

 private:
  friend class TNotasServico;
  void LerNormalizado(std::string_view documento);
  ParsedFilePtr FArquivoLido;
  const LocatedDocument *FLocalizado = nullptr;

  std::unique_ptr<TNFSe> FNFSe;
  std::unique_ptr<TNFSeR> FNFSeR;
};

class TNotasServico {
 public:
  int Count() const { return static_cast<int>(FItems.size()); }
  // Index from 0; raises std::out_of_range outside 0..Count()-1.
  NotaServico &Items(int Index) const;
  NotaServico &operator[](int Index) const { return Items(Index); }
  NotaServico &Add();
  void Clear() { FItems.clear(); }

  // The loads return true when the list holds at least one note afterwards. LoadFromFile raises
  // EFOpenError naming the path when the file cannot be read and sets NomeArq on what it added.
  bool LoadFromFile(const std::string &CaminhoArquivo);
  bool LoadFromStream(std::istream &AStream);
  // The file's bytes: UTF-8 or Windows-1252 text.
  bool LoadFromString(std::string_view AXMLString);
  // The notes of a file parsed already (the viewer parses a file once for all its steps).
  bool LoadFromParsed(const ParsedFilePtr &arquivo);

  // What the last load found wrong without stopping: a last note cut short.
  const std::vector<std::string> &Avisos() const { return FAvisos; }

 private:
  bool Carregar(std::string_view bytes, const std::string &arquivo);
  bool Carregar(const ParsedFilePtr &arquivo);

  std::vector<std::unique_ptr<NotaServico>> FItems;
  std::vector<std::string> FAvisos;
};

// The component: the list and the namespace of the national layout.
class TLmdNFSe {
 public:
  TNotasServico &NotasServico() { return FNotas; }
  const TNotasServico &NotasServico() const { return FNotas; }
  static std::string GetNameSpaceURI() { return "http://www.sped.fazenda.gov.br/nfse"; }

 private:
  TNotasServico FNotas;
};

}  // namespace lumidoc
