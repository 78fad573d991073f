// The viewer's side of the signature check: its settings, the --verificar job, and the note and
// mark that the printed document of each verified document gets.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "LmdCTe.h"
#include "LmdCTeDACTEFR.h"
#include "LmdMDFeDAMDFEFR.h"
#include "LmdNFSeDANFSeFR.h"
#include "LmdNFe.h"
#include "LmdNFeDANFEFR.h"
#include "SignatureVerifier.h"

namespace lumidoc::viewer {

inline constexpr const char *kMarcaXmlAlterado = "XML NÃO CONFERE COM A ASSINATURA";
inline constexpr const char *kMarcaXmlNaoAutorizado = "XML NÃO CONFERE COM A AUTORIZAÇÃO";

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

// --verificar: every document the verifier checks (NF-e, NFC-e, CT-e, CT-e OS, MDF-e, events,
// the NFS-e and its DPS)
// of the files and folders (their .xml files, collected as the batch jobs collect them), on
// `trabalhos` workers; one line per document in input and file order,
// "arquivo<TAB>chave<TAB>resultado<TAB>mensagem", or JSON. Each file is read once (its size
// checked first) and parsed once. The exit status is the one of highest priority among the
// documents, in the order 2, 1, 5, 4, 3, 0: 0 valida, 3 cadeia-nao-verificada, 4 reformatado,
// 5 denegada / cancelada / rejeitada, 1 any other result (or a file without documents), 2 a
// certificate folder or a file that cannot be read. Call it before any other thread starts (the
// workers are forked).
int VerificarArquivos(const std::vector<std::string> &caminhos, const std::string &certificados,
                      bool json, int trabalhos, std::FILE *out, std::FILE *err);

// The notice of one located document of a parsed file (nullptr: a document read from a text
// of its own, which is not checked): the status line and details for the preview, and the mark
// when the settings ask for it and the document does not match its signature or authorisation.
// The status line also says when the file carries content outside its documents. Never throws.
printout::DocumentNotice AvisoDoDocumento(const ParsedFilePtr &arquivo,
                                          const LocatedDocument *documento,
                                          const ConfiguracaoAssinatura &config);

// The notice of each loaded NF-e, for the DANFE: from the very document of the parsed file each
// was read from.
void ConferirNFe(const TLmdNFe &nfe, TLmdNFeDANFEFR &danfe, const ConfiguracaoAssinatura &config);

// The same for each loaded CT-e and CT-e OS, for the DACTE (for the viewer's CT-e side).
void ConferirCTe(const TLmdCTe &cte, TLmdCTeDACTEFR &dacte, const ConfiguracaoAssinatura &config);

// The same for each loaded MDF-e, for the DAMDFE.
void ConferirMDFe(const mdfe::TLmdMDFe &mdfe, mdfe::TLmdMDFeDAMDFEFR &damdfe,
                  const ConfiguracaoAssinatura &config);

// The same for each loaded NFS-e, by the signature of the note (infNFSe), for the DANFSe.
void ConferirNFSe(const TLmdNFSe &nfse, TLmdNFSeDANFSeFR &danfse,
                  const ConfiguracaoAssinatura &config);

// The notice of one document from its verification.
printout::DocumentNotice AvisoDe(const verify::Verification &v, bool marcarXmlAlterado);

}  // namespace lumidoc::viewer
