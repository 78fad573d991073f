// The viewer's MDF-e side: its components set from the user's settings, and what --info prints
// about an MDF-e file.
#pragma once

#include <cstdio>
#include <string>

#include "LmdMDFe.h"
#include "LmdMDFeDAMDFEFR.h"

namespace lumidoc::viewer {

// Links the DAMDFE to the MDF-e component and gives it the settings of lumidoc.conf: Sistema
// (DAMDFE/Sistema, else DANFE/Sistema), the form (DAMDFE/Formato: retrato or paisagem; --formato
// for the run wins). A form that is neither is noted on standard error and portrait is used.
void ConfigurarComponentesMDFe(mdfe::TLmdMDFe &mdfe, mdfe::TLmdMDFeDAMDFEFR &damdfe);

// --formato for this run ("" keeps the settings), kept even when it is no DAMDFE form (the
// option also names the NF-e's forms): such a value prints portrait with the note. False for
// a name that is not the DAMDFE's.
bool EscolherFormatoMDFe(const std::string &formato);

// The documents of the list as --info prints them.
void ListarManifestos(const mdfe::TManifestos &manifestos, std::FILE *out);

}  // namespace lumidoc::viewer
