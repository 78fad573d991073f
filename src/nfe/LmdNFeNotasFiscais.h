// The list of loaded NF-e documents and its items.
//
// Loading (dfeCarga.h) cuts the decoded text into one piece per document (an nfeProc/procNFe
// envelope ends at its own closing tag, a bare NFe at </NFe>), adds a NotaFiscal per piece,
// pre-fills its model from the component's configuration and reads the piece into it. An item
// is added before its XML is read, so when reading raises, the documents read so far and the
// failing one stay in the list and the error reaches the caller.
#pragma once

#include <istream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ParsedFile.h"
#include "dfeNFe.h"
#include "dfeNFeR.h"

namespace lumidoc {

class TLmdNFe;
struct TConfiguracoesNFe;
class TNotasFiscais;

class NotaFiscal {
 public:
  // Builds the model and its reader and pre-fills the model from the component's settings.
  explicit NotaFiscal(TNotasFiscais &owner);
  NotaFiscal(const NotaFiscal &) = delete;
  NotaFiscal &operator=(const NotaFiscal &) = delete;
  ~NotaFiscal();

  TNFe &NFe() { return *FNFe; }
  const TNFe &NFe() const { return *FNFe; }
  const TConfiguracoesNFe &Configuracoes() const { return *FConfiguracoes; }

  // Keeps the XML (as UTF-8 with a UTF-8 declaration), puts its markup in the reader's form
  // (dfeMarcacao.h) and reads it into NFe. Raises what the reader raises; NFe keeps what was read
  // before.
  bool LerXML(std::string_view AXML);

  const std::string &XML() const { return XMLOriginal; }
  void SetXML(const std::string &value) { LerXML(value); }
  void SetXMLOriginal(std::string_view AValue);

  // Derived from the loaded authorisation protocol.
  int32_t cStat() const;
  std::string Msg() const;
  std::string NumID() const;  // the digits of infNFe.ID
  bool Confirmada() const;
  bool Processada() const;
  bool Cancelada() const;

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
  friend class TNotasFiscais;
  ParsedFilePtr FArquivoLido;
  const LocatedDocument *FLocalizado = nullptr;
  bool LerNormalizado(std::string_view documento);

  std::unique_ptr<TNFe> FNFe;
  std::unique_ptr<TNFeR> FNFeR;
  const TConfiguracoesNFe *FConfiguracoes;
};

class TNotasFiscais {
 public:
  // Raises ELmdNFeException "AOwner deve ser do tipo TLmdNFe" without an owner.
  explicit TNotasFiscais(TLmdNFe *AOwner);
  TNotasFiscais(const TNotasFiscais &) = delete;
  TNotasFiscais &operator=(const TNotasFiscais &) = delete;
  ~TNotasFiscais();

  TLmdNFe &LmdNFe() const { return *FLmdNFe; }

  int Count() const { return static_cast<int>(FItems.size()); }
  // Index from 0; raises std::out_of_range outside 0..Count()-1.
  NotaFiscal &Items(int Index) const;
  NotaFiscal &operator[](int Index) const { return Items(Index); }
  NotaFiscal &Add();
  NotaFiscal &Insert(int Index);
  void Clear();

  // The three loads return true when the list holds at least one document afterwards.
  // AGerarNFe asks for the XML to be regenerated from the model, a service that this
  // program does not offer: it is accepted and has no effect.
  //
  // LoadFromFile raises EFOpenError naming the path when the file cannot be read (the list
  // is unchanged), ELmdDFeException for a file beyond the size limit, and sets NomeArq on the
  // documents it added. Errors of a document loaded from a file name the file and the
  // document. A document that the text ends inside is not read: Avisos says so.
  bool LoadFromFile(const std::string &CaminhoArquivo, bool AGerarNFe = false);
  bool LoadFromStream(std::istream &AStream, bool AGerarNFe = false);
  // AXMLString holds the file's bytes: UTF-8 or Windows-1252 text.
  bool LoadFromString(std::string_view AXMLString, bool AGerarNFe = false);
  // The documents of a file parsed already (the viewer parses a file once for all its steps).
  bool LoadFromParsed(const ParsedFilePtr &arquivo);

  // What the last load found wrong without stopping: a last document cut short.
  const std::vector<std::string> &Avisos() const { return FAvisos; }

 private:
  bool Carregar(std::string_view bytes, const std::string &arquivo);
  bool Carregar(const ParsedFilePtr &arquivo);

  TLmdNFe *FLmdNFe;
  std::vector<std::unique_ptr<NotaFiscal>> FItems;
  std::vector<std::string> FAvisos;
};

}  // namespace lumidoc
