// Reading of event files: each evento / eventoCTe of the text, with the authority's answer
// (retEvento / retEventoCTe) that the same text holds for its key, type and sequence.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "dfeEventoDFe.h"

namespace lumidoc {

struct EventosLidos {
  std::vector<TEventoDFe> eventos;
  std::vector<std::string> avisos;  // an event cut short at the end of the file
};

// The events of the file's bytes (`arquivo` names the file in the messages). Raises the
// loader's errors (ELmdDFeException) for broken markup and texts beyond the limits; a text
// without events gives none.
EventosLidos LerEventos(std::string_view bytes, const std::string &arquivo);

// One event's text (its element, with the answer when the envelope holds it).
TEventoDFe LerEvento(std::string_view texto, LadoEvento lado);

// Whether the bytes hold an event element of either side (a cheap look before reading).
bool ContemEvento(std::string_view textoNormalizado);

}  // namespace lumidoc
