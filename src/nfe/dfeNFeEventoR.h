// Events of an NF-e that a file holds next to it: the authority's answer (retEvento) to the
// cancellation (110111) and to the EPEC registration (110140), inside the nfeProc or anywhere in
// the file.
#pragma once

#include <initializer_list>
#include <string_view>

#include "dfeNFe.h"

namespace lumidoc {

// Looks in `texto` (native text of a whole file) for the first retEvento of type `tpEvento`
// for the NF-e of access key `chave` (44 digits) whose cStat is one of `registrado`. When
// found, fills `evento` and returns true; else leaves it as it is.
bool LerEventoRegistrado(std::string_view texto, std::string_view chave, std::string_view tpEvento,
                         std::initializer_list<std::string_view> registrado,
                         TEventoRegistrado &evento);

// The cancellation and the EPEC registration of `nfe`, from `texto`.
void LerEventosDaNFe(std::string_view texto, TNFe &nfe);

}  // namespace lumidoc
