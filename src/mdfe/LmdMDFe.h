// The MDF-e component: its list of loaded manifests, each with its model, its XML and the
// events its file holds.
//
// Loading (dfeCarga.h) parses the file once, adds a Manifesto per MDF-e located in it and reads
// into it the canonical form of its signed element (with its supplement, signature and
// protocol); then the file's events are paired with each manifest by key: the cancellation
// (110111), the closing (110112) and the drivers included (110114), each only when the
// authority's answer for that key registered it (cStat 135, 136 or 155).
#pragma once

#include <istream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "LmdTypes.h"
#include "ParsedFile.h"
#include "mdfeMDFe.h"
#include "mdfeMDFeR.h"

namespace lumidoc::mdfe {

class EMDFeException : public ELmdDFeException {
 public:
  using ELmdDFeException::ELmdDFeException;
};

class Manifesto {
 public:
  Manifesto();
  Manifesto(const Manifesto &) = delete;
  Manifesto &operator=(const Manifesto &) = delete;
  ~Manifesto();

  TMDFe &MDFe() { return *FMDFe; }
  const TMDFe &MDFe() const { return *FMDFe; }

  // Keeps the XML, puts its markup in the reader's form and reads it into MDFe. Raises what
  // the reader raises; MDFe keeps what was read before.
  void LerXML(std::string_view AXML);
  // The loaders hand over documents whose markup is normalised already.
  void LerNormalizado(std::string_view documento);

  std::string XMLOriginal;
  std::string XMLAssinado;  // XMLOriginal when it holds a signature, else empty
  std::string NomeArq;      // the file the document came from; empty for text and streams

  // The document of the parsed file this item was read from (nullptr for an item read from a
  // text of its own): what its signature check works on. The item keeps the file alive.
  const LocatedDocument *Localizado() const { return FLocalizado; }
  const ParsedFilePtr &ArquivoLido() const { return FArquivoLido; }

 private:
  friend class TManifestos;
  ParsedFilePtr FArquivoLido;
  const LocatedDocument *FLocalizado = nullptr;
  std::unique_ptr<TMDFe> FMDFe;
  std::unique_ptr<TMDFeR> FMDFeR;
};

// What the DAMDFE marks a manifest with, from its protocol and its registered events: the
// protocol's own status counts too (101 cancelled, 103 closed), as the authority answers a
// query about a manifest with those.
bool Cancelado(const TMDFe &mdfe);
// Whether the protocol in the file is the authority's answer of an authorised manifest: 100,
// or 101 and 103, which it gives an authorised manifest once cancelled or closed. A rejection
// (any other status) is no authorisation, whatever number it carries.
bool Autorizado(const TMDFe &mdfe);
bool Encerrado(const TMDFe &mdfe);

// The cancelling and closing events of the manifest (by its key) among the registrations of the
// file's events `texto`, as loading pairs them.
void LerEventosDoMDFe(std::string_view texto, TMDFe &mdfe);

// Whether the file holds events of MDF-e (requests or registrations) and no other document.
bool SoEventosDeMDFe(const ParsedFile &arquivo);

class TManifestos {
 public:
  TManifestos() = default;
  TManifestos(const TManifestos &) = delete;
  TManifestos &operator=(const TManifestos &) = delete;

  int Count() const { return static_cast<int>(FItems.size()); }
  // Index from 0; raises std::out_of_range outside 0..Count()-1.
  Manifesto &Items(int Index) const;
  Manifesto &operator[](int Index) const { return Items(Index); }
  Manifesto &Add();
  void Clear() { FItems.clear(); }

  // True when the list holds at least one document afterwards. LoadFromFile raises EFOpenError
  // naming the path when the file cannot be read, and sets NomeArq on what it added; the errors
  // of a document name the file and the document.
  bool LoadFromFile(const std::string &CaminhoArquivo);
  bool LoadFromStream(std::istream &AStream);
  bool LoadFromString(std::string_view AXMLString);
  // The documents of a file parsed already (the viewer parses a file once for all its steps).
  bool LoadFromParsed(const ParsedFilePtr &arquivo);

  // What the last load found wrong without stopping: a last document cut short, or events of
  // MDF-e without any manifest.
  const std::vector<std::string> &Avisos() const { return FAvisos; }

 private:
  bool Carregar(std::string_view bytes, const std::string &arquivo);
  bool Carregar(const ParsedFilePtr &arquivo);
  std::vector<std::unique_ptr<Manifesto>> FItems;
  std::vector<std::string> FAvisos;
};

// The namespace of the national MDF-e layout, for the signature check.
inline constexpr std::string_view kNameSpaceMDFe = "http://www.portalfiscal.inf.br/mdfe";

class TLmdMDFe {
 public:
  TManifestos &Manifestos() { return FManifestos; }
  const TManifestos &Manifestos() const { return FManifestos; }

 private:
  TManifestos FManifestos;
};

}  // namespace lumidoc::mdfe
