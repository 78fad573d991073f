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

#include "LmdUtil.h"
#include "ViewerArquivos.h"
#include "ViewerConfig.h"
#include "WorkerPool.h"

namespace lumidoc::viewer {

namespace {

const std::vector<verify::DocumentKind> kTodosOsTipos{verify::kNFe, verify::kCTe};

std::string LerArquivo(const std::string &caminho) {
  errno = 0;
  std::ifstream arquivo(caminho, std::ios::binary);
  if (!arquivo)
    throw std::runtime_error("Não foi possível abrir o arquivo " + caminho + ": " +
                             DescricaoDoErro(errno ? errno : ENOENT));
  std::string bytes{std::istreambuf_iterator<char>(arquivo), std::istreambuf_iterator<char>()};
  if (arquivo.bad()) throw std::runtime_error("Erro ao ler o arquivo " + caminho + ".");
  return bytes;
}

void Json(std::string &out, std::string_view texto) {
  out += '"';
  for (const char c : texto) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
          out += escape;
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

void JsonCampo(std::string &out, const char *nome, std::string_view valor, bool ultimo = false) {
  Json(out, nome);
  out += ": ";
  Json(out, valor);
  if (!ultimo) out += ", ";
}

const char *TipoDoDocumento(const verify::DocumentKind &kind) {
  return std::string_view(kind.signedElement) == verify::kCTe.signedElement ? "CT-e" : "NF-e";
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
  JsonCampo(out, "tipo", v.kind.signedElement ? TipoDoDocumento(v.kind) : "");
  JsonCampo(out, "chave", v.key);
  JsonCampo(out, "resultado", verify::OutcomeCode(v.outcome));
  out += std::string("\"confere\": ") + (v.Verified() ? "true" : "false") + ", ";
  JsonCampo(out, "mensagem", verify::StatusLine(v));
  JsonCampo(out, "motivo", v.reason);
  JsonCampo(out, "certificado", v.certificateName);
  JsonCampo(out, "cnpjCertificado", v.certificateCnpj);
  JsonCampo(out, "emitente", v.issuerDocument);
  JsonCampo(out, "cadeia", Cadeia(v.chain));
  JsonCampo(out, "resumo", v.digestValue);
  JsonCampo(out, "protocolo", v.protocolNumber);
  JsonCampo(out, "digVal", v.protocolDigest, true);
  return out + "}";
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
  config.MarcarXmlAlterado =
      settings.value(QStringLiteral("Assinatura/MarcarXmlAlterado"), true).toBool();
  return config;
}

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
  // Each document comes back from the workers as one text: "1" or "0" (verifies or not), the
  // line, a line break and the JSON object.
  std::vector<std::vector<std::string>> documentos(entradas.size());
  const auto registrar = [&](std::size_t i, const std::vector<verify::Verification> &lista) {
    for (const verify::Verification &v : lista)
      documentos[i].push_back(std::string(v.Verified() ? "1" : "0") + entradas[i].caminho + "\t" +
                              (v.key.empty() ? "-" : v.key) + "\t" +
                              verify::OutcomeCode(v.outcome) + "\t" + verify::StatusLine(v) + "\n" +
                              DocumentoEmJson(entradas[i].caminho, v));
  };
  std::vector<std::string> legiveis;
  std::vector<std::size_t> origem;
  for (std::size_t i = 0; i < entradas.size(); ++i) {
    if (entradas[i].erro.empty()) {
      legiveis.push_back(entradas[i].caminho);
      origem.push_back(i);
    } else {
      registrar(i, {SemDocumento(entradas[i].erro)});
    }
  }
  const JobFactory criar = [&]() -> Job {
    const verify::SignatureVerifier &verificador = Verificador(certificados);
    return [&verificador, &registrar, &origem, &documentos](std::size_t i,
                                                            const std::string &caminho) {
      std::vector<verify::Verification> lista;
      try {
        lista = verificador.VerifyFile(LerArquivo(caminho), kTodosOsTipos);
        if (lista.empty())
          lista.push_back(SemDocumento("nenhum documento fiscal (NF-e ou CT-e) no arquivo"));
      } catch (const std::exception &e) {
        lista = {SemDocumento(e.what())};
      }
      registrar(origem[i], lista);
      InputResult resultado;
      resultado.saidas = std::move(documentos[origem[i]]);
      resultado.ok = true;
      return resultado;
    };
  };
  RunPool(legiveis, trabalhos, criar, [&](std::size_t i, InputResult &resultado) {
    documentos[origem[i]] = resultado.ok ? std::move(resultado.saidas) : std::vector<std::string>{};
    if (!resultado.ok) registrar(origem[i], {SemDocumento(resultado.erro)});
  });

  std::size_t total = 0, conferem = 0;
  std::string saida = json ? "{\"documentos\": [" : "";
  for (const std::vector<std::string> &lista : documentos) {
    for (const std::string &documento : lista) {
      const std::size_t quebra = documento.find('\n');
      conferem += documento[0] == '1';
      if (json)
        saida += (total ? ", " : "") + documento.substr(quebra + 1);
      else
        saida += documento.substr(1, quebra);
      ++total;
    }
  }
  if (json)
    saida += "], \"documentos_total\": " + std::to_string(total) +
             ", \"documentos_conferem\": " + std::to_string(conferem) + "}\n";
  std::fputs(saida.c_str(), out);
  std::fflush(out);  // the summary after the lines, also when both go to one terminal
  if (!json)
    std::fprintf(err,
                 "lumidoc: %zu de %zu documento(s) conferem com a assinatura e a autorização\n",
                 conferem, total);
  return total > 0 && conferem == total ? 0 : 1;
}

report::DocumentNotice AvisoDe(const verify::Verification &v, bool marcarXmlAlterado) {
  report::DocumentNotice aviso;
  aviso.Situacao = verify::StatusLine(v);
  aviso.Detalhes = verify::DetailsText(v);
  aviso.Alerta = !v.Verified();
  if (marcarXmlAlterado && v.MarkAsAltered()) aviso.MarcaXml = kMarcaXmlAlterado;
  return aviso;
}

std::vector<report::DocumentNotice> AvisosDoArquivo(const std::string &caminho,
                                                    const verify::DocumentKind &tipo,
                                                    const std::vector<DocumentoLido> &lidos,
                                                    const ConfiguracaoAssinatura &config) {
  std::vector<verify::Verification> resultados;
  try {
    resultados = Verificador(config.Certificados).VerifyFile(LerArquivo(caminho), tipo);
  } catch (const std::exception &e) {
    // The check could not run (settings, file): said, but no document is marked for it.
    report::DocumentNotice aviso;
    aviso.Situacao = std::string("Assinatura não conferida: ") + e.what();
    aviso.Alerta = true;
    return std::vector<report::DocumentNotice>(lidos.size(), aviso);
  }
  // The reader and the verifier find the same documents in the same order; where they do not
  // (a document the verifier could not parse), each document takes the result of its key.
  std::vector<report::DocumentNotice> avisos;
  const bool mesmaOrdem = resultados.size() == lidos.size();
  for (size_t i = 0; i < lidos.size(); ++i) {
    const std::string &id = lidos[i].id;
    const std::string chave = id.size() >= 44 ? id.substr(id.size() - 44) : id;
    const verify::Verification *achado = nullptr;
    if (mesmaOrdem && resultados[i].key == chave) achado = &resultados[i];
    for (size_t r = 0; !achado && r < resultados.size(); ++r)
      if (resultados[r].key == chave) achado = &resultados[r];
    if (!achado && resultados.size() == 1 && resultados[0].outcome == verify::Outcome::Unreadable)
      achado = &resultados[0];
    if (achado) {
      // XML that cannot be parsed is no signed XML; it is marked only when it claims a signature.
      const bool marcar = config.MarcarXmlAlterado &&
                          (achado->outcome != verify::Outcome::Unreadable || lidos[i].assinado);
      avisos.push_back(AvisoDe(*achado, marcar));
    } else {
      report::DocumentNotice aviso;
      aviso.Situacao = "Assinatura não conferida: o documento não foi encontrado pelo verificador";
      aviso.Alerta = true;
      avisos.push_back(aviso);
    }
  }
  return avisos;
}

void ConferirNFe(const std::string &caminho, const TLmdNFe &nfe, TLmdNFeDANFEFR &danfe,
                 const ConfiguracaoAssinatura &config) {
  std::vector<DocumentoLido> lidos;
  for (int i = 0; i < nfe.NotasFiscais().Count(); ++i)
    lidos.push_back(
        {nfe.NotasFiscais()[i].NFe().infNFe.ID, !nfe.NotasFiscais()[i].XMLAssinado.empty()});
  danfe.AvisosDocumentos = AvisosDoArquivo(caminho, verify::kNFe, lidos, config);
}

void ConferirCTe(const std::string &caminho, const TLmdCTe &cte, TLmdCTeDACTEFR &dacte,
                 const ConfiguracaoAssinatura &config) {
  std::vector<DocumentoLido> lidos;
  for (int i = 0; i < cte.Conhecimentos().Count(); ++i)
    lidos.push_back(
        {cte.Conhecimentos()[i].CTe().infCTe.Id, !cte.Conhecimentos()[i].XMLAssinado.empty()});
  dacte.AvisosDocumentos = AvisosDoArquivo(caminho, verify::kCTe, lidos, config);
}

}  // namespace lumidoc::viewer
