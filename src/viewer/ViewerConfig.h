// The settings the main form stores for its components, applied when the form is built.
#pragma once

#include "LmdNFe.h"
#include "LmdNFeDANFEFR.h"

namespace lumidoc::viewer {

// Links the NF-e and DANFE components both ways and gives them the form's stored values.
// The issuing software's credit line (`Sistema`) comes from the user's settings file,
// ~/.config/lumidoc/lumidoc.conf, key DANFE/Sistema; when absent the report prints its own.
void ConfigurarComponentes(TLmdNFe &nfe, TLmdNFeDANFEFR &danfe);

}  // namespace lumidoc::viewer
