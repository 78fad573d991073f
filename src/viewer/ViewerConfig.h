// The settings the main form stores for its components, applied when the form is built.
#pragma once

#include <QSettings>
#include <optional>
#include <string>
#include <vector>

#include "LmdNFe.h"
#include "LmdNFeDANFEFR.h"
#include "ViewerStartup.h"

namespace lumidoc::viewer {

// Each NF-e form prints with its own template beside the program (DANFePaisagem.fr3, ...)
// unless the user chose one template (`--modelo`, key Modelo), which then serves every form.
// The key DANFE/ValorTotalComIBSCBS=true prints the total with the taxes charged on top.
//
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

// The form of every NF-e and NFC-e of the process (`--formato`), in place of the keys
// DANFE/Formato55 and DANFE/Formato65 of lumidoc.conf and of each document's tpImp.
void EscolherFormato(danfe::Formato formato);
// What the run or the settings ask for the documents of `modelo` (55, 65): `--formato`, else
// the key Formato55 or Formato65 (a value that names no form is said on standard error).
std::optional<danfe::Formato> FormatoPedido(int32_t modelo);

// The notes of the forms of the loaded documents (a tpImp or a request that does not hold),
// each once, as "<caminho>: <nota>".
std::vector<std::string> AvisosDeFormato(const std::string &caminho, const TLmdNFe &nfe,
                                         const TLmdNFeDANFEFR &danfe);

}  // namespace lumidoc::viewer
