// The list of loaded NF-e documents and its items (the list of every kind: DocumentList.h).
//
// Loading (dfeCarga.h) cuts the decoded text into one piece per document (an nfeProc/procNFe
// envelope ends at its own closing tag, a bare NFe at </NFe>), adds a NotaFiscal per piece,
// pre-fills its model from the component's configuration and reads the piece into it. An item
// is added before its XML is read, so when reading raises, the documents read so far and the
// failing one stay in the list and the error reaches the caller.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "DocumentList.h"
#include "dfeNFe.h"
#include "dfeNFeR.h"

namespace lumidoc {

class TLmdNFe;
struct TConfiguracoesNFe;
class TNotasFiscais;

class NotaFiscal : public ListedDocument<TNFe, TNFeR> {
 public:
  // Builds the model and its reader and pre-fills the model from the component's settings.
  explicit NotaFiscal(TNotasFiscais &owner);

  TNFe &NFe() { return Modelo(); }
  const TNFe &NFe() const { return Modelo(); }
  const TConfiguracoesNFe &Configuracoes() const { return *FConfiguracoes; }

  // Derived from the loaded authorisation protocol.
  int32_t cStat() const;
  std::string Msg() const;
  std::string NumID() const;  // the digits of infNFe.ID
  bool Confirmada() const;
  bool Processada() const;
  bool Cancelada() const;

 private:
  const TConfiguracoesNFe *FConfiguracoes;
};

class TNotasFiscais : public DocumentList<TNotasFiscais, NotaFiscal> {
 public:
  // Raises ELmdNFeException "AOwner deve ser do tipo TLmdNFe" without an owner.
  explicit TNotasFiscais(TLmdNFe *AOwner);

  TLmdNFe &LmdNFe() const { return *FLmdNFe; }

  // What the loads read (DocumentList.h).
  static std::span<const DocumentFamily> Familias();
  static ItemLimit Itens();
  static void LerEventos(std::string_view texto, NotaFiscal &nota);

 private:
  TLmdNFe *FLmdNFe;
};

}  // namespace lumidoc
