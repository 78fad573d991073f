// The list of loaded CT-e documents and its items (the list of every kind: DocumentList.h).
//
// Loading (dfeCarga.h) cuts the decoded text into one piece per document (a cteProc/procCTe or
// cteOSProc/procCTeOS envelope ends at its own closing tag, a bare CTe at </CTe>, a bare CTeOS
// at </CTeOS>; the kind of the whole text is CT-e OS when it holds </CTeOS>), adds a
// Conhecimento per piece, pre-fills its model from the component's configuration and reads the
// piece into it. An item is added before its XML is read, so when reading raises, the documents
// read so far and the failing one stay in the list and the error reaches the caller.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "DocumentList.h"
#include "cteCTe.h"
#include "cteCTeR.h"

namespace lumidoc {

class TLmdCTe;
struct TConfiguracoesCTe;
class TConhecimentos;

class Conhecimento : public ListedDocument<TCTe, TCTeR> {
 public:
  // Builds the model and its reader and pre-fills the model from the component's settings.
  explicit Conhecimento(TConhecimentos &owner);

  TCTe &CTe() { return Modelo(); }
  const TCTe &CTe() const { return Modelo(); }
  const TConfiguracoesCTe &Configuracoes() const { return *FConfiguracoes; }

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

 private:
  TConhecimentos &FOwner;
  const TConfiguracoesCTe *FConfiguracoes;
};

class TConhecimentos : public DocumentList<TConhecimentos, Conhecimento> {
 public:
  // Raises ELmdCTeException "AOwner deve ser do tipo TLmdCTe" without an owner.
  explicit TConhecimentos(TLmdCTe *AOwner);

  TLmdCTe &LmdCTe() const { return *FLmdCTe; }

  // Hands every document to the linked DACTE; ELmdCTeException "Componente DACTE não
  // associado." without one.
  void Imprimir() const;

  // What the loads read (DocumentList.h). The reader's notes (a modal group's integer that the
  // model cannot hold) come in Avisos, each naming the file and the document.
  static std::span<const DocumentFamily> Familias();
  static ItemLimit Itens();
  static void LerEventos(std::string_view texto, Conhecimento &conhecimento);

 private:
  TLmdCTe *FLmdCTe;
};

}  // namespace lumidoc
