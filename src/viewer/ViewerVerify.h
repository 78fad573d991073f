// The viewer's side of the signature check: its settings, the --verificar job, and the note and
// mark that the printed document of each verified document gets.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "LmdCTe.h"
#include "LmdCTeDACTEFR.h"
#include "LmdMDFeDAMDFEFR.h"
#include "LmdNFe.h"
#include "LmdNFeDANFEFR.h"
#include "SignatureVerifier.h"

namespace lumidoc::viewer {

inline constexpr const char *kMarcaXmlAlterado = "XML NÃO CONFERE COM A ASSINATURA";

struct ConfiguracaoAssinatura {
  std::string Certificados;  // folder of trusted root and intermediate certificates ("": none)
  bool MarcarXmlAlterado = true;
};

// From ~/.config/lumidoc/lumidoc.conf, section [Assinatura]: Certificados and
// MarcarXmlAlterado (default true).
// --certificados on the command line replaces the setting for this run.
ConfiguracaoAssinatura LerConfiguracaoAssinatura();
void UsarCertificados(const std::string &pasta);

// The verifier for a folder of trusted certificates ("": chain not checked), built once per
// folder and shared (it is safe to use from several threads). Raises std::runtime_error when
// the folder cannot be read.
const verify::SignatureVerifier &Verificador(const std::string &certificados);

// --verificar: every NF-e, NFC-e, CT-e, CT-e OS and MDF-e of the files and folders (their .xml
// files, collected as the batch jobs collect them), on `trabalhos` workers; one line per document
// in input and file order, "arquivo<TAB>chave<TAB>resultado<TAB>mensagem", or JSON. Returns 0 only
// when every document verifies; 1 when one does not, a file holds none or cannot be read; 2
// when the certificate folder cannot be read. Call it before any other thread starts (the
// workers are forked).
int VerificarArquivos(const std::vector<std::string> &caminhos, const std::string &certificados,
                      bool json, int trabalhos, std::FILE *out, std::FILE *err);

// What the reader found of one document of a file: the Id of its signed element and whether
// its XML holds a signature.
struct DocumentoLido {
  std::string id;
  bool assinado = false;
};

// The notice of each document the reader found in the file (in its order) from the verifier's
// results for documents of `tipo`: the status line and details for the preview, and the mark
// when the settings ask for it and the document does not match its signature. Never throws:
// when the file cannot be checked, the notices say so (and mark nothing). The NF-e side below
// and the CT-e side (verify::kCTe, the DACTE's AvisosDocumentos) use it alike.
std::vector<report::DocumentNotice> AvisosDoArquivo(const std::string &caminho,
                                                    const verify::DocumentKind &tipo,
                                                    const std::vector<DocumentoLido> &lidos,
                                                    const ConfiguracaoAssinatura &config);

// The notice of each loaded NF-e of the file (already loaded into `nfe` from `caminho`), for
// the DANFE: the status line and details for the preview, and the mark across the pages of a
// document that does not match its signature when the settings ask for it. Never throws: when
// the file cannot be checked, the notices say so.
void ConferirNFe(const std::string &caminho, const TLmdNFe &nfe, TLmdNFeDANFEFR &danfe,
                 const ConfiguracaoAssinatura &config);

// The same for each loaded CT-e and CT-e OS, for the DACTE (for the viewer's CT-e side).
void ConferirCTe(const std::string &caminho, const TLmdCTe &cte, TLmdCTeDACTEFR &dacte,
                 const ConfiguracaoAssinatura &config);

// The same for each loaded MDF-e, for the DAMDFE.
void ConferirMDFe(const std::string &caminho, const mdfe::TLmdMDFe &mdfe,
                  mdfe::TLmdMDFeDAMDFEFR &damdfe, const ConfiguracaoAssinatura &config);

// The notice of one document from its verification.
report::DocumentNotice AvisoDe(const verify::Verification &v, bool marcarXmlAlterado);

}  // namespace lumidoc::viewer
