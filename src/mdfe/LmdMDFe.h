// The MDF-e component: its list of loaded manifests, each with its model, its XML and the
// events its file holds.
//
// Loading (dfeCarga.h) parses the file once, adds a Manifesto per MDF-e located in it and reads
// into it the canonical form of its signed element (with its supplement, signature and
// protocol); then the file's events are paired with each manifest by key: the cancellation
// (110111), the closing (110112) and the drivers included (110114), each only when the
// authority's answer for that key registered it (cStat 135, 136 or 155).
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "DocumentList.h"
#include "LmdTypes.h"
#include "ParsedFile.h"
#include "mdfeMDFe.h"
#include "mdfeMDFeR.h"

namespace lumidoc::mdfe {

class EMDFeException : public ELmdDFeException {
 public:
  using ELmdDFeException::ELmdDFeException;
};

class TManifestos;

class Manifesto : public ListedDocument<TMDFe, TMDFeR> {
 public:
  explicit Manifesto(TManifestos &lista);

  TMDFe &MDFe() { return Modelo(); }
  const TMDFe &MDFe() const { return Modelo(); }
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

// The list of loaded manifests (the list of every kind: DocumentList.h). Its Avisos also say
// when a file holds events of MDF-e without any manifest.
class TManifestos : public DocumentList<TManifestos, Manifesto> {
 public:
  TManifestos() = default;

  // What the loads read (DocumentList.h): besides the cancellation and the closing, the drivers
  // that the file's inclusion requests name, for the registrations that answer them.
  static std::span<const DocumentFamily> Familias();
  static ItemLimit Itens();
  static void LerEventos(std::string_view texto, Manifesto &manifesto);
  static void CompletarCarga(const ParsedFile &arquivo, std::span<Manifesto *const> lidos,
                             std::vector<std::string> &avisos);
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
