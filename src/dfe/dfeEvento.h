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

}  // namespace lumidoc
