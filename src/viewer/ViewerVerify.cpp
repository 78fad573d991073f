#include "ViewerVerify.h"

#include <QSettings>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>

#include "JsonText.h"
#include "LmdUtil.h"
#include "ViewerArquivos.h"
#include "ViewerConfig.h"
#include "ViewerEventos.h"
#include "WorkerPool.h"
#include "dfeCarga.h"

namespace lumidoc::viewer {

namespace {

void Json(std::string &out, std::string_view texto) { AppendJsonString(out, texto); }

// The separator is written after the field, so the last field of an object must pass ultimo or a
// comma is left before the closing brace.
void JsonCampo(std::string &out, const char *nome, std::string_view valor, bool ultimo = false) {
  Json(out, nome);
  out += ": ";
  Json(out, valor);
  if (!ultimo) out += ", ";
}

const char *Cadeia(verify::ChainStatus status) {
  switch (status) {
    case verify::ChainStatus::Trusted:
      return "confere";
    case verify::ChainStatus::NotTrusted:
      return "nao-confere";
    case verify::ChainStatus::NotChecked:
      break;
  }
  return "nao-conferida";
}

std::string DocumentoEmJson(const std::string &arquivo, const verify::Verification &v) {
  std::string out = "{";
  JsonCampo(out, "arquivo", arquivo);
  JsonCampo(out, "tipo", v.layout ? v.layout->name : "");
  JsonCampo(out, "chave", v.key);
  JsonCampo(out, "resultado", verify::ResultCode(v));
  out += std::string("\"confere\": ") + (v.Verified() ? "true" : "false") + ", ";
  JsonCampo(out, "mensagem", verify::StatusLine(v));
  JsonCampo(out, "motivo", v.reason);
  JsonCampo(out, "certificado", v.certificateName);
  JsonCampo(out, "cnpjCertificado", v.certificateCnpj);
  JsonCampo(out, "emitente", v.issuerDocument);
  JsonCampo(out, "cadeia", Cadeia(v.chain));
  JsonCampo(out, "resumo", v.digestValue);
  JsonCampo(out, "protocolo", v.protocolNumber);
  JsonCampo(out, "situacaoProtocolo", v.protocolStatus);
  JsonCampo(out, "digVal", v.protocolDigest, !v.hasQrCode);
  if (v.hasQrCode) {
    JsonCampo(out, "qrCodeChave", v.qrCodeKey);
    out += std::string("\"qrCodeNaTabela\": ") + (v.qrCodeInTable ? "true" : "false");
  }
  return out + "}";
}

// A registered cancellation in another file of the run or of the document's folder makes the
// document cancelled as one in its own file does.
void MarcarCancelamentoAoLado(const std::string &caminho, verify::Verification &v) {
  if (!v.layout || v.key.empty() || v.fiscal == verify::FiscalStatus::Cancelled ||
      v.fiscal == verify::FiscalStatus::Denied)
    return;
  const DocumentFamily familia = v.layout->family;
  if (familia != DocumentFamily::NFe && familia != DocumentFamily::CTe &&
      familia != DocumentFamily::CTeOS)
    return;
  const TEventoRegistrado cancelamento =
      CancelamentoAoLado(caminho, v.key, familia != DocumentFamily::NFe);
  if (!cancelamento.Registrado()) return;
  v.fiscal = verify::FiscalStatus::Cancelled;
  v.cancellation = cancelamento.nProt;
}

// A file that gives no verification of its own: unreadable, or without documents.
verify::Verification SemDocumento(std::string motivo) {
  verify::Verification v;
  v.outcome = verify::Outcome::Unreadable;
  v.reason = std::move(motivo);
  return v;
}

}  // namespace

namespace {
std::string certificadosDaLinhaDeComando;
// Kept apart from the folder's text so that an empty folder given to UsarCertificados still
// overrides the user's setting.
bool certificadosSubstituidos = false;
}  // namespace

void UsarCertificados(const std::string &pasta) {
  certificadosDaLinhaDeComando = pasta;
  certificadosSubstituidos = true;
}

ConfiguracaoAssinatura LerConfiguracaoAssinatura() {
  const QSettings settings = ConfiguracaoDoUsuario();
  ConfiguracaoAssinatura config;
  config.Certificados =
      certificadosSubstituidos
          ? certificadosDaLinhaDeComando
          : settings.value(QStringLiteral("Assinatura/Certificados")).toString().toStdString();
  // Marking is on unless the user's settings turn it off.
  config.MarcarXmlAlterado =
      settings.value(QStringLiteral("Assinatura/MarcarXmlAlterado"), true).toBool();
  return config;
}

// Builds the verifier of a folder on first use and returns the same one afterwards. Entries are
// never removed and map nodes do not move, so the reference stays valid after the lock is
// released. If the constructor throws, the entry stays null and the next call tries again.
const verify::SignatureVerifier &Verificador(const std::string &certificados) {
  static std::mutex mutex;
  static std::map<std::string, std::unique_ptr<verify::SignatureVerifier>> verificadores;
  const std::lock_guard<std::mutex> lock(mutex);
  std::unique_ptr<verify::SignatureVerifier> &verificador = verificadores[certificados];
  if (!verificador)
    verificador = certificados.empty() ? std::make_unique<verify::SignatureVerifier>()
                                       : std::make_unique<verify::SignatureVerifier>(certificados);
  return *verificador;
}

namespace {

// The order in which the exit status of several documents is chosen: the first wins.
constexpr int kPrioridade[] = {2, 1, 5, 4, 3, 0};

int MaisGrave(int a, int b) {
  for (const int codigo : kPrioridade)
    if (a == codigo || b == codigo) return codigo;
  return a;
}

}  // namespace

int VerificarArquivos(const std::vector<std::string> &caminhos, const std::string &certificados,
                      bool json, int trabalhos, std::FILE *out, std::FILE *err) {
  try {
    Verificador(certificados);  // a folder that cannot be read fails before any file
  } catch (const std::exception &e) {
    std::fprintf(err, "lumidoc: %s\n", e.what());
    return 2;
  }
  const std::vector<Entrada> entradas = ColetarEntradas(caminhos);
  if (entradas.empty()) {
    std::fprintf(err, "lumidoc: nenhum arquivo XML encontrado.\n");
    return 1;
  }
  // Each document comes back from the workers as one text: its exit status (one digit), the
  // line, a line break and the JSON object.
  std::vector<std::vector<std::string>> documentos(entradas.size());
  const auto registrar = [&](std::size_t i, const std::vector<verify::Verification> &lista,
                             bool erroDeLeitura) {
    for (const verify::Verification &v : lista)
      documentos[i].push_back(std::to_string(erroDeLeitura ? 2 : verify::ExitCode(v)) +
                              entradas[i].caminho + "\t" + (v.key.empty() ? "-" : v.key) + "\t" +
                              verify::ResultCode(v) + "\t" + verify::StatusLine(v) + "\n" +
                              DocumentoEmJson(entradas[i].caminho, v));
  };
  std::vector<std::string> legiveis;
  std::vector<std::size_t> origem;
  for (std::size_t i = 0; i < entradas.size(); ++i) {
    if (entradas[i].erro.empty()) {
      legiveis.push_back(entradas[i].caminho);
      origem.push_back(i);
    } else {
      registrar(i, {SemDocumento(entradas[i].erro)}, true);
    }
  }
  const JobFactory criar = [&]() -> Job {
    const verify::SignatureVerifier &verificador = Verificador(certificados);
    return [&verificador, &registrar, &origem, &documentos](std::size_t i,
                                                            const std::string &caminho) {
      std::vector<verify::Verification> lista;
      bool erroDeLeitura = false;
      try {
        std::string bytes;
        try {
          bytes = LerBytesArquivo(caminho);
        } catch (const std::exception &) {
          erroDeLeitura = true;
          throw;
        }
        lista = verificador.VerifyFile(bytes, caminho);
        for (verify::Verification &v : lista) MarcarCancelamentoAoLado(caminho, v);
        if (lista.empty())
          lista.push_back(
              SemDocumento("nenhum documento fiscal (NF-e, CT-e, MDF-e, NFS-e ou evento) no "
                           "arquivo"));
      } catch (const std::exception &e) {
        lista = {SemDocumento(e.what())};
      }
      registrar(origem[i], lista, erroDeLeitura);
      InputResult resultado;
      resultado.saidas = std::move(documentos[origem[i]]);
      resultado.ok = true;
      return resultado;
    };
  };
  RunPool(legiveis, trabalhos, criar, [&](std::size_t i, InputResult &resultado) {
    documentos[origem[i]] = resultado.ok ? std::move(resultado.saidas) : std::vector<std::string>{};
    if (!resultado.ok) registrar(origem[i], {SemDocumento(resultado.erro)}, false);
  });

  std::size_t total = 0, conferem = 0;
  int codigo = 0;
  std::string saida = json ? "{\"documentos\": [" : "";
  for (const std::vector<std::string> &lista : documentos) {
    for (const std::string &documento : lista) {
      const std::size_t quebra = documento.find('\n');
      const int deste = documento[0] - '0';
      conferem += deste == 0;
      codigo = total ? MaisGrave(codigo, deste) : deste;
      if (json)
        saida += (total ? ", " : "") + documento.substr(quebra + 1);
      else
        saida += documento.substr(1, quebra);
      ++total;
    }
  }
  if (json)
    saida += "], \"documentos_total\": " + std::to_string(total) +
             ", \"documentos_conferem\": " + std::to_string(conferem) +
             ", \"codigo_saida\": " + std::to_string(total ? codigo : 1) + "}\n";
  std::fputs(saida.c_str(), out);
  std::fflush(out);  // the summary after the lines, also when both go to one terminal
  if (!json)
    std::fprintf(err,
                 "lumidoc: %zu de %zu documento(s) conferem com a assinatura, a cadeia e a "
                 "autorização\n",
                 conferem, total);
  return total > 0 ? codigo : 1;
}

printout::DocumentNotice AvisoDe(const verify::Verification &v, bool marcarXmlAlterado) {
  printout::DocumentNotice aviso;
  aviso.Situacao = verify::StatusLine(v);
  aviso.Detalhes = verify::DetailsText(v);
  aviso.Alerta = !v.Verified();
  if (marcarXmlAlterado && v.MarkAsAltered()) aviso.MarcaXml = v.MarkText();
  return aviso;
}

printout::DocumentNotice AvisoDoDocumento(const ParsedFilePtr &arquivo,
                                          const LocatedDocument *documento,
                                          const ConfiguracaoAssinatura &config) {
  printout::DocumentNotice aviso;
  if (!arquivo || !documento) {
    aviso.Situacao = "Assinatura não conferida: o documento não veio de um arquivo";
    aviso.Alerta = true;
    return aviso;
  }
  try {
    aviso = AvisoDe(Verificador(config.Certificados).Verify(*arquivo, *documento),
                    config.MarcarXmlAlterado);
  } catch (const std::exception &e) {
    // The check could not run (settings): said, but the document is not marked for it.
    aviso.Situacao = std::string("Assinatura não conferida: ") + e.what();
    aviso.Alerta = true;
  }
  if (!arquivo->Outside().empty()) {
    aviso.Situacao += " — o arquivo traz conteúdo fora dos documentos, que não foi impresso";
    aviso.Detalhes += "\n" + arquivo->OutsideNotice() + "\n";
    aviso.Alerta = true;
  }
  return aviso;
}

void ConferirNFe(const TLmdNFe &nfe, TLmdNFeDANFEFR &danfe, const ConfiguracaoAssinatura &config) {
  std::vector<printout::DocumentNotice> avisos;
  for (int i = 0; i < nfe.NotasFiscais().Count(); ++i) {
    const NotaFiscal &nota = nfe.NotasFiscais()[i];
    avisos.push_back(AvisoDoDocumento(nota.ArquivoLido(), nota.Localizado(), config));
  }
  danfe.AvisosDocumentos = std::move(avisos);
}

// The note's own signature decides its notice and mark; its DPS is part of what it covers.
void ConferirNFSe(const TLmdNFSe &nfse, TLmdNFSeDANFSeFR &danfse,
                  const ConfiguracaoAssinatura &config) {
  std::vector<printout::DocumentNotice> avisos;
  for (int i = 0; i < nfse.NotasServico().Count(); ++i) {
    const NotaServico &nota = nfse.NotasServico()[i];
    avisos.push_back(AvisoDoDocumento(nota.ArquivoLido(), nota.Localizado(), config));
  }
  danfse.AvisosDocumentos = std::move(avisos);
}

void ConferirCTe(const TLmdCTe &cte, TLmdCTeDACTEFR &dacte, const ConfiguracaoAssinatura &config) {
  std::vector<printout::DocumentNotice> avisos;
  for (int i = 0; i < cte.Conhecimentos().Count(); ++i) {
    const Conhecimento &c = cte.Conhecimentos()[i];
    avisos.push_back(AvisoDoDocumento(c.ArquivoLido(), c.Localizado(), config));
  }
  dacte.AvisosDocumentos = std::move(avisos);
}

void ConferirMDFe(const mdfe::TLmdMDFe &mdfe, mdfe::TLmdMDFeDAMDFEFR &damdfe,
                  const ConfiguracaoAssinatura &config) {
  std::vector<printout::DocumentNotice> avisos;
  for (int i = 0; i < mdfe.Manifestos().Count(); ++i) {
    const mdfe::Manifesto &m = mdfe.Manifestos()[i];
    avisos.push_back(AvisoDoDocumento(m.ArquivoLido(), m.Localizado(), config));
  }
  damdfe.AvisosDocumentos = std::move(avisos);
}

}  // namespace lumidoc::viewer
