// An event of a fiscal document that the authority registered, as the document's file holds it.
#pragma once

#include <cstdint>
#include <string>

#include "LmdTypes.h"

namespace lumidoc {

// The authority's answer to an event of the document, when the file holds it inside the
// processing envelope or beside it: the cancellation (110111; cStat 135, 136 or 155) or, for an
// NF-e, the EPEC contingency registration (110140; cStat 136).
struct TEventoRegistrado {
  int32_t cStat = 0;
  std::string nProt;  // protocol of the event
  TDateTime dhRegEvento = 0;
  std::string xMotivo;
  bool Registrado() const { return cStat != 0; }
};

// The document's protocol as it prints: a registered cancellation event prints as the
// cancellation status 101 does, the event's protocol and registration time taking the place of
// the authorisation's. Protocolo is the kind's protocol group (TProcNFe, TProcCTe).
template <typename Protocolo>
Protocolo ProtocoloEfetivo(Protocolo proc, const TEventoRegistrado &cancelamento) {
  if (!cancelamento.Registrado()) return proc;
  proc.cStat = 101;
  proc.nProt = cancelamento.nProt;
  proc.dhRecbto = cancelamento.dhRegEvento;
  return proc;
}

}  // namespace lumidoc
