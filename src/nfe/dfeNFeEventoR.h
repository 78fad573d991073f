// Events of an NF-e that a file holds next to it: the authority's answer (retEvento) to the
// cancellation (110111) and to the EPEC registration (110140), inside the nfeProc or anywhere in
// the file.
#pragma once

#include <string_view>

#include "dfeNFe.h"

namespace lumidoc {

// The cancellation (of an NFC-e also by substitution) and the EPEC registration of `nfe`, from
// `texto`.
void LerEventosDaNFe(std::string_view texto, TNFe &nfe);

}  // namespace lumidoc
