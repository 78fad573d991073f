// Events of a CT-e or CT-e OS that a file holds next to it: the authority's answer
// (retEventoCTe) to the cancellation (110111) and to the EPEC (110113), inside the cteProc /
// cteOSProc or anywhere in the file.
#pragma once

#include <string_view>

#include "cteCTe.h"

namespace lumidoc {

// The registered cancellation of `cte` (cStat 135, 136 or 155) and its registered EPEC (135 or
// 136), from `texto`.
void LerEventosDoCTe(std::string_view texto, TCTe &cte);

}  // namespace lumidoc
