// Reading of event files: each evento / eventoCTe located in the parsed file, with the
// authority's answer (retEvento / retEventoCTe) for its key, type and sequence.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ParsedFile.h"
#include "dfeEventoDFe.h"

namespace lumidoc {

struct EventosLidos {
  std::vector<TEventoDFe> eventos;
  std::vector<const LocatedDocument *> localizados;  // each event's element in the parsed file
  std::vector<std::string> avisos;                   // an event cut short at the end of the file
};

// The events of NF-e and CT-e of a parsed file, each with the authority's answer paired with it
// or, in the file, for its key, type and sequence. Raises ELmdDFeException naming the file and
// the event for an event without key or type; a file without events gives none.
EventosLidos LerEventos(const ParsedFile &arquivo);
// The same on a file's bytes (`arquivo` names it in the messages); raises the parser's errors.
EventosLidos LerEventos(std::string_view bytes, const std::string &arquivo);

// One event's text (its element, with the answer when the envelope holds it).
TEventoDFe LerEvento(std::string_view texto, LadoEvento lado);

}  // namespace lumidoc
