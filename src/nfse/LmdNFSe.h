// The NFS-e component: its list of loaded national NFS-e (the list of every kind:
// DocumentList.h). Loading parses the file once (ParsedFile.h), adds a NotaServico per NFSe
// located in it and reads the canonical form of its infNFSe into it (the bytes its signature
// covers); then it reads the NFS-e events located in the same file into the note of their key.
// An item is added before its XML is read, so when reading raises, the notes read so far and the
// failing one stay in the list and the error (naming the file and the document) reaches the
// caller.
#pragma once

#include <span>
#include <string>

#include "DocumentList.h"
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

class TNotasServico;

class NotaServico : public ListedDocument<TNFSe, TNFSeR> {
 public:
  explicit NotaServico(TNotasServico &lista);

  TNFSe &NFSe() { return Modelo(); }
  const TNFSe &NFSe() const { return Modelo(); }

  // The 50-character access key.
  std::string NumID() const { return NFSe().Chave(); }
};

// The list of loaded notes (the list of every kind: DocumentList.h).
class TNotasServico : public DocumentList<TNotasServico, NotaServico> {
 public:
  TNotasServico() = default;

  // What the loads read (DocumentList.h): the versao of each note's NFSe, which its canonical
  // infNFSe does not carry, and the NFS-e events of the file, each for the note of its key.
  static std::span<const DocumentFamily> Familias();
  static ItemLimit Itens();
  static void PrepararLeitura(const LocatedDocument &localizado, NotaServico &nota);
  static std::span<const DocumentFamily> FamiliasDeEventos();
  static void LerEvento(const LocatedDocument &evento, NotaServico &nota);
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
