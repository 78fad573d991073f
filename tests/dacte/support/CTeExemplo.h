// Sample CT-e documents built in code for the DACTE tests and benchmarks: an authorised road
// CT-e of layout 4.00 with every party, two NF-e keys, a paper note, components, ICMS 00 and
// its QR code; and a CT-e OS of passenger transport.
#pragma once

#include "cteCTe.h"

namespace lumidoc::teste {

TCTe CTeRodoviario();
TCTe CTeOS();
// `quantidade` NF-e keys carried, each a valid-looking 44-digit key.
void AdicionarChavesNFe(TCTe &cte, int quantidade);

}  // namespace lumidoc::teste
