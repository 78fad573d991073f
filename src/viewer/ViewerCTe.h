// The viewer's CT-e side: its components set as the main form stores them, and what the jobs
// without a window print about a CT-e file.
#pragma once

#include <cstdio>

#include "LmdCTe.h"
#include "LmdCTeConhecimentos.h"
#include "LmdCTeDACTEFR.h"

namespace lumidoc::viewer {

// Links the CT-e and DACTE components both ways and gives them the form's stored values. The
// credit line (`Sistema`) comes from lumidoc.conf, key DACTE/Sistema, else DANFE/Sistema; when
// both are absent the report prints its own.
void ConfigurarComponentesCTe(TLmdCTe &cte, TLmdCTeDACTEFR &dacte);

// The documents of the list as --info prints them.
void ListarConhecimentos(const TConhecimentos &conhecimentos, std::FILE *out);

}  // namespace lumidoc::viewer
