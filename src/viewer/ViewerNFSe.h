// The viewer's NFS-e side: its components set as the main form sets them, and what the jobs
// without a window print about an NFS-e file.
#pragma once

#include <cstdio>

#include "LmdNFSe.h"
#include "LmdNFSeDANFSeFR.h"

namespace lumidoc::viewer {

// Links the DANFSe to the list of the NFS-e component and gives it the template of its side.
// The credit line (`Sistema`) comes from lumidoc.conf, key DANFSe/Sistema, else DANFE/Sistema.
void ConfigurarComponentesNFSe(TLmdNFSe &nfse, TLmdNFSeDANFSeFR &danfse);

// The notes of the list as --info prints them.
void ListarNotasServico(const TNotasServico &notas, std::FILE *out);

}  // namespace lumidoc::viewer
