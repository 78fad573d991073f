// The settings the main form stores for its components, applied when the form is built.
#pragma once

#include <QSettings>
#include <string>

#include "LmdNFe.h"
#include "LmdNFeDANFEFR.h"
#include "ViewerStartup.h"

namespace lumidoc::viewer {

// Links the NF-e and DANFE components both ways and gives them the form's stored values.
// The issuing software's credit line (`Sistema`) and the user named beside it (`Usuario`, none
// by default) come from the user's settings file, ~/.config/lumidoc/lumidoc.conf, keys
// DANFE/Sistema and DANFE/Usuario; without Sistema the report prints its own.
void ConfigurarComponentes(TLmdNFe &nfe, TLmdNFeDANFEFR &danfe);

// The user's settings file, ~/.config/lumidoc/lumidoc.conf.
QSettings ConfiguracaoDoUsuario();

// A DACTE setting of that file: the key of [DACTE] when set, else the DANFE's.
std::string ValorDoDACTE(const char *nome);

// The template a side prints with. A user's own template needs no write access to the
// program's folder: `--modelo ARQUIVO` (EscolherModelo, for both sides, for the rest of the
// process), else the keys Modelo (NF-e), ModeloCTe (CT-e), ModeloMDFe (MDF-e) and ModeloNFSe
// (NFS-e) of lumidoc.conf (a relative path is taken from the settings file's folder), else the
// side's template beside the program.
std::string TemplateDoLado(LadoDocumento lado);
void EscolherModelo(std::string caminho);

}  // namespace lumidoc::viewer
