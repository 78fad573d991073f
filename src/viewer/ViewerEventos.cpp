#include "ViewerEventos.h"

#include <QSettings>
#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "LmdUtil.h"
#include "LmdValidador.h"
#include "ViewerConfig.h"
#include "ViewerVerify.h"
#include "cteCTeEventoR.h"
#include "dfeCNPJAlfanumerico.h"
#include "dfeCarga.h"
#include "dfeEventoDFeR.h"
#include "dfeNFeEventoR.h"

namespace lumidoc::viewer {

namespace {

// Families located by the parser that no side of this program prints yet (a side that comes to
// print one takes its files first).
struct FamiliaNaoImpressa {
  DocumentFamily familia;
  std::string_view raiz;  // the layout's root; empty for every root of the family
  const char *descricao;
};
const FamiliaNaoImpressa kFamiliasNaoImpressas[] = {
    {DocumentFamily::MDFe, {}, "um MDF-e"},
    {DocumentFamily::NFSe, {}, "uma NFS-e"},
    {DocumentFamily::DPS, {}, "uma DPS (declaração de prestação de serviço da NFS-e)"},
    {DocumentFamily::CTeSimp, {}, "um CT-e Simplificado"},
    {DocumentFamily::Evento, "eventoMDFe", "um evento de MDF-e"},
};

// Kinds of XML the parser does not locate, by the element the file starts with.
struct TipoNaoImpresso {
  std::initializer_list<std::string_view> raizes;
  const char *descricao;
};
const TipoNaoImpresso kNaoImpressos[] = {
    {{"BPe", "bpeProc", "BPeTM", "bpeTMProc"}, "um BP-e"},
    {{"NFCom", "nfcomProc"}, "uma NFCom"},
    {{"NF3e", "nf3eProc"}, "uma NF3e"},
    {{"GTVe", "GTVeProc", "gtveProc"}, "uma GTV-e"},
    {{"inutNFe", "procInutNFe", "retInutNFe", "inutCTe", "procInutCTe", "retInutCTe"},
     "uma inutilização de numeração"},
    {{"retEnvEvento", "retEvento", "retEventoCTe"},
     "só a resposta da autoridade a um evento, sem o evento"},
    {{"resNFe", "resEvento", "retDistDFeInt"}, "um resumo de documento da distribuição"},
    {{"CompNfse", "ConsultarNfseResposta", "GerarNfseResposta", "Nfse"}, "uma NFS-e municipal"},
    {{"pedRegEvento", "evento_nfse", "eventoNFSe"}, "um evento de NFS-e"},
};

bool Branco(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The name of the first element of a well-formed text, without its prefix: what comes before
// it is the XML declaration, processing instructions, comments and the DOCTYPE.
std::string ElementoRaiz(std::string_view texto) {
  for (size_t at = texto.find('<'); at != std::string_view::npos; at = texto.find('<', at + 1)) {
    const std::string_view resto = texto.substr(at);
    if (resto.rfind("<?", 0) == 0) {
      at = texto.find("?>", at);
    } else if (resto.rfind("<!--", 0) == 0) {
      at = texto.find("-->", at);
    } else if (resto.rfind("<!", 0) == 0) {
      at = texto.find('>', at);
    } else {
      size_t fim = at + 1;
      while (fim < texto.size() && !Branco(texto[fim]) && texto[fim] != '>' && texto[fim] != '/')
        ++fim;
      std::string nome(texto.substr(at + 1, fim - at - 1));
      if (const size_t prefixo = nome.find(':'); prefixo != std::string::npos)
        nome.erase(0, prefixo + 1);
      return nome;
    }
    if (at == std::string_view::npos) break;
  }
  return {};
}

std::vector<std::string> &ArquivosDaExecucao() {
  static std::vector<std::string> caminhos;
  return caminhos;
}

std::string Absoluto(const std::string &caminho) {
  std::error_code erro;
  const std::filesystem::path absoluto = std::filesystem::weakly_canonical(caminho, erro);
  return erro ? caminho : absoluto.string();
}

// A file beside that names the key, parsed; nullptr when its bytes do not hold the key (most
// files of a run: parsing them would cost more than reading them) or it cannot be read or parsed
// (a broken neighbour is not this file's error).
ParsedFilePtr ArquivoAoLado(const std::string &caminho, const std::string &chave) {
  try {
    const std::string bytes = LerBytesArquivo(caminho);
    if (bytes.find(chave) == std::string::npos) return nullptr;
    return ParsedFile::FromBytes(bytes, caminho);
  } catch (const std::exception &) {
    return nullptr;
  }
}

// An event that carries a signature counts only when the signature holds: its element was not
// changed and the signer's certificate is the author's. The mark says why not; "" when it holds
// or there is none.
std::string MarcaDaAssinatura(const ParsedFile &arquivo, const LocatedDocument &evento) {
  if (!evento.signature) return {};
  const verify::Verification v =
      Verificador(LerConfiguracaoAssinatura().Certificados).Verify(arquivo, evento);
  switch (v.outcome) {
    case verify::Outcome::Altered:
    case verify::Outcome::SignatureMismatch:
    case verify::Outcome::InvalidSignature:
    case verify::Outcome::Unreadable:
      return "ASSINATURA DO EVENTO NÃO CONFERE";
    case verify::Outcome::SignerMismatch:
      return "EVENTO ASSINADO POR OUTRO CNPJ";
    default:
      return {};
  }
}

// Whether a file beside holds a cancellation of the key whose signature does not hold: its
// registration then cancels nothing.
bool CancelamentoComAssinaturaInvalida(const ParsedFile &arquivo, const std::string &chave) {
  for (const LocatedDocument &documento : arquivo.Documents())
    if (documento.layout->family == DocumentFamily::Evento &&
        SomenteChaveAcesso(documento.key) == chave &&
        (documento.eventType == "110111" || documento.eventType == "110112") &&
        !MarcaDaAssinatura(arquivo, documento).empty())
      return true;
  return false;
}

bool TemFamilia(const ParsedFile &arquivo, std::initializer_list<DocumentFamily> familias) {
  for (const LocatedDocument &documento : arquivo.Documents())
    for (const DocumentFamily familia : familias)
      if (documento.layout->family == familia) return true;
  return false;
}

EmitenteDoEvento EmitenteDaNFe(const TNFe &nfe) {
  EmitenteDoEvento e;
  const auto &endereco = nfe.Emit.EnderEmit;
  e.xNome = nfe.Emit.xNome;
  e.IE = nfe.Emit.IE;
  e.endereco = endereco.xLgr + (endereco.nro.empty() ? "" : ", " + endereco.nro) +
               (endereco.xCpl.empty() ? "" : " - " + endereco.xCpl) +
               (endereco.xBairro.empty() ? "" : " - " + endereco.xBairro);
  e.municipio = endereco.xMun + " - " + endereco.UF +
                (endereco.CEP ? " - CEP " + FormatarCEP(endereco.CEP) : std::string());
  e.fone = endereco.fone.empty() ? std::string() : FormatarFone(endereco.fone);
  e.destCNPJCPF = nfe.Dest.CNPJCPF;
  return e;
}

EmitenteDoEvento EmitenteDoCTe(const TCTe &cte) {
  EmitenteDoEvento e;
  const auto &endereco = cte.emit.enderEmit;
  e.xNome = cte.emit.xNome;
  e.IE = cte.emit.IE;
  e.endereco = endereco.xLgr + (endereco.nro.empty() ? "" : ", " + endereco.nro) +
               (endereco.xCpl.empty() ? "" : " - " + endereco.xCpl) +
               (endereco.xBairro.empty() ? "" : " - " + endereco.xBairro);
  e.municipio = endereco.xMun + " - " + endereco.UF +
                (endereco.CEP ? " - CEP " + FormatarCEP(endereco.CEP) : std::string());
  e.fone = endereco.fone.empty() ? std::string() : FormatarFone(endereco.fone);
  e.destCNPJCPF = cte.dest.CNPJCPF;
  return e;
}

// The issuer of the event's document in a parsed file, when it holds it.
bool EmitenteNoArquivo(const ParsedFilePtr &arquivo, const TEventoDFe &evento,
                       EmitenteDoEvento &emitente) {
  const std::string chave = SomenteChaveAcesso(evento.chave);
  try {
    if (evento.lado == LadoEvento::CTe) {
      if (!TemFamilia(*arquivo, {DocumentFamily::CTe, DocumentFamily::CTeOS})) return false;
      TLmdCTe cte;
      cte.Conhecimentos().LoadFromParsed(arquivo);
      for (int i = 0; i < cte.Conhecimentos().Count(); ++i)
        if (SomenteChaveAcesso(cte.Conhecimentos()[i].CTe().infCTe.Id) == chave) {
          emitente = EmitenteDoCTe(cte.Conhecimentos()[i].CTe());
          return true;
        }
      return false;
    }
    if (!TemFamilia(*arquivo, {DocumentFamily::NFe})) return false;
    TLmdNFe nfe;
    nfe.NotasFiscais().LoadFromParsed(arquivo);
    for (int i = 0; i < nfe.NotasFiscais().Count(); ++i)
      if (SomenteChaveAcesso(nfe.NotasFiscais()[i].NFe().infNFe.ID) == chave) {
        emitente = EmitenteDaNFe(nfe.NotasFiscais()[i].NFe());
        return true;
      }
  } catch (const std::exception &) {
    // a neighbour that does not read gives no issuer
  }
  return false;
}

template <typename Lista, typename Documento, typename LerEventos>
void AplicarNaLista(Lista &lista, const std::string &caminho, const Documento &documento,
                    const LerEventos &lerEventos) {
  for (int i = 0; i < lista.Count(); ++i) {
    auto &doc = documento(lista[i]);
    const std::string chave = SomenteChaveAcesso(lerEventos.chave(doc));
    if (chave.size() != 44 || lerEventos.completo(doc)) continue;
    for (const std::string &outro : ArquivosAoLado(caminho, chave)) {
      const ParsedFilePtr arquivo = ArquivoAoLado(outro, chave);
      if (!arquivo || FindText(arquivo->RegistrationsText(), chave) == std::string_view::npos ||
          CancelamentoComAssinaturaInvalida(*arquivo, chave))
        continue;
      lerEventos.ler(arquivo->RegistrationsText(), doc);
      if (lerEventos.completo(doc)) break;
    }
  }
}

}  // namespace

Classificacao ClassificarArquivo(const std::string &caminho) {
  const std::string bytes = LerBytesArquivo(caminho);
  const std::string nome = "Arquivo \"" + caminho + "\": ";
  if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return Branco(c); }))
    return {ConteudoArquivo::Outro, nome + "o arquivo está vazio.", {}};
  const std::string texto = DecodeXmlBytes(bytes);
  const size_t primeiro = texto.find_first_not_of(" \t\r\n");
  // A byte-order mark was taken by the decoding; anything but markup first is no XML (a PDF or
  // an image renamed .xml), however the parser would describe it.
  if (primeiro == std::string::npos || texto[primeiro] != '<' ||
      texto.find('\0') != std::string::npos)
    return {ConteudoArquivo::Outro, nome + "o arquivo não é um XML.", {}};
  ArquivoAberto aberto;
  aberto.arquivo = ParsedFile::FromBytes(bytes, caminho);
  aberto.escolha = EscolherLado(caminho, *aberto.arquivo);
  return ClassificarArquivo(std::move(aberto), ElementoRaiz(texto));
}

Classificacao ClassificarArquivo(ArquivoAberto aberto, const std::string &raiz) {
  const ParsedFile &arquivo = *aberto.arquivo;
  const std::string nome = "Arquivo \"" + arquivo.Nome() + "\": ";
  // A side that prints the file's documents takes it before anything below is said of them.
  if (TemDocumentosDoLado(arquivo, aberto.escolha.lado))
    return {ConteudoArquivo::Documento, {}, std::move(aberto)};
  for (const LocatedDocument &documento : arquivo.Documents())
    if (documento.layout->family == DocumentFamily::Evento &&
        (documento.layout->root == "evento" || documento.layout->root == "eventoCTe"))
      return {ConteudoArquivo::Evento, {}, std::move(aberto)};
  for (const FamiliaNaoImpressa &tipo : kFamiliasNaoImpressas)
    for (const LocatedDocument &documento : arquivo.Documents())
      if (documento.layout->family == tipo.familia &&
          (tipo.raiz.empty() || documento.layout->root == tipo.raiz))
        return {ConteudoArquivo::Outro,
                nome + "o arquivo contém " + tipo.descricao + ", que este programa não imprime.",
                {}};
  for (const TipoNaoImpresso &tipo : kNaoImpressos)
    for (std::string_view r : tipo.raizes)
      if (r == raiz)
        return {ConteudoArquivo::Outro,
                nome + "o arquivo contém " + tipo.descricao + ", que este programa não imprime.",
                {}};
  if (raiz.empty())
    return {ConteudoArquivo::Outro, nome + "o XML não contém NF-e, CT-e nem evento.", {}};
  return {ConteudoArquivo::Outro,
          nome + "o XML não contém NF-e, CT-e nem evento (o elemento principal é <" + raiz + ">).",
          {}};
}

void DefinirArquivosDaExecucao(std::vector<std::string> caminhos) {
  for (std::string &caminho : caminhos) caminho = Absoluto(caminho);
  ArquivosDaExecucao() = std::move(caminhos);
}

std::vector<std::string> ArquivosAoLado(const std::string &caminho, const std::string &chave) {
  const std::string proprio = Absoluto(caminho);
  std::vector<std::string> achados;
  const auto acrescentar = [&](const std::string &outro) {
    if (outro != proprio && std::find(achados.begin(), achados.end(), outro) == achados.end())
      achados.push_back(outro);
  };
  const auto nomeTemChave = [&](const std::filesystem::path &p) {
    return UpperCase(p.filename().string()).find(UpperCase(chave)) != std::string::npos;
  };
  const std::vector<std::string> &execucao = ArquivosDaExecucao();
  for (const std::string &outro : execucao)
    if (execucao.size() <= kMaximoArquivosDaExecucao || nomeTemChave(outro)) acrescentar(outro);
  std::error_code erro;
  const std::filesystem::path pasta = std::filesystem::path(proprio).parent_path();
  std::size_t aoLado = 0;
  for (std::filesystem::directory_iterator it(pasta, erro), fim; !erro && it != fim;
       it.increment(erro)) {
    const std::filesystem::path &p = it->path();
    if (UpperCase(p.extension().string()) != ".XML" || !nomeTemChave(p)) continue;
    if (!it->is_regular_file(erro)) continue;
    acrescentar(Absoluto(p.string()));
    if (++aoLado >= kMaximoAoLado) break;
  }
  return achados;
}

void AplicarEventosAoLado(TNotasFiscais &notas, const std::string &caminho) {
  struct {
    static const std::string &chave(const TNFe &nfe) { return nfe.infNFe.ID; }
    static bool completo(const TNFe &nfe) {
      return nfe.Cancelamento.Registrado() && nfe.EPEC.Registrado();
    }
    static void ler(const std::string &texto, TNFe &nfe) {
      // What the document's own file registered stays.
      const TEventoRegistrado cancelamento = nfe.Cancelamento, epec = nfe.EPEC;
      LerEventosDaNFe(texto, nfe);
      if (cancelamento.Registrado()) nfe.Cancelamento = cancelamento;
      if (epec.Registrado()) nfe.EPEC = epec;
    }
  } eventos;
  AplicarNaLista(
      notas, caminho, [](NotaFiscal &nota) -> TNFe & { return nota.NFe(); }, eventos);
}

void AplicarEventosAoLado(TConhecimentos &conhecimentos, const std::string &caminho) {
  struct {
    static const std::string &chave(const TCTe &cte) { return cte.infCTe.Id; }
    static bool completo(const TCTe &cte) { return cte.Cancelamento.Registrado(); }
    static void ler(const std::string &texto, TCTe &cte) { LerEventosDoCTe(texto, cte); }
  } eventos;
  AplicarNaLista(
      conhecimentos, caminho, [](Conhecimento &c) -> TCTe & { return c.CTe(); }, eventos);
}

TEventoRegistrado CancelamentoAoLado(const std::string &caminho, const std::string &chave,
                                     bool cte) {
  TEventoRegistrado cancelamento;
  const std::string soChave = SomenteChaveAcesso(chave);
  if (soChave.size() != 44) return cancelamento;
  for (const std::string &outro : ArquivosAoLado(caminho, soChave)) {
    const ParsedFilePtr arquivo = ArquivoAoLado(outro, soChave);
    if (!arquivo || arquivo->RegistrationsText().empty() ||
        CancelamentoComAssinaturaInvalida(*arquivo, soChave))
      continue;
    if (cte) {
      TCTe documento;
      documento.infCTe.Id = soChave;
      LerEventosDoCTe(arquivo->RegistrationsText(), documento);
      cancelamento = documento.Cancelamento;
    } else {
      TNFe documento;
      documento.infNFe.ID = soChave;
      LerEventosDaNFe(arquivo->RegistrationsText(), documento);
      cancelamento = documento.Cancelamento;
    }
    if (cancelamento.Registrado()) break;
  }
  return cancelamento;
}

std::string EventosDoArquivo::Marca(const TEventoDFe &evento) const {
  for (std::size_t i = 0; i < eventos.size(); ++i)
    if (&eventos[i] == &evento) return marcas[i];
  return {};
}

const EmitenteDoEvento *EventosDoArquivo::Emitente(const TEventoDFe &evento) const {
  for (std::size_t i = 0; i < eventos.size(); ++i)
    if (&eventos[i] == &evento) return conhecidos[i] ? &emitentes[i] : nullptr;
  return nullptr;
}

EventosDoArquivo LerEventosDoArquivo(const ParsedFile &parsed) {
  const std::string &caminho = parsed.Nome();
  EventosLidos lidos = LerEventos(parsed);
  if (lidos.eventos.empty()) {
    if (!lidos.avisos.empty()) throw std::runtime_error(lidos.avisos.front());
    throw std::runtime_error("Nenhum evento encontrado no arquivo " + caminho + ".");
  }
  EventosDoArquivo arquivo;
  arquivo.eventos = std::move(lidos.eventos);
  arquivo.avisos = std::move(lidos.avisos);
  arquivo.emitentes.resize(arquivo.eventos.size());
  arquivo.conhecidos.resize(arquivo.eventos.size(), false);
  arquivo.marcas.resize(arquivo.eventos.size());
  for (std::size_t i = 0; i < arquivo.eventos.size() && i < lidos.localizados.size(); ++i) {
    arquivo.marcas[i] = MarcaDaAssinatura(parsed, *lidos.localizados[i]);
    if (!arquivo.marcas[i].empty()) arquivo.eventos[i].registro = {};
  }
  for (std::size_t i = 0; i < arquivo.eventos.size(); ++i) {
    const TEventoDFe &evento = arquivo.eventos[i];
    const std::string chave = SomenteChaveAcesso(evento.chave);
    if (chave.size() != 44) continue;
    for (const std::string &outro : ArquivosAoLado(caminho, chave)) {
      const ParsedFilePtr vizinho = ArquivoAoLado(outro, chave);
      if (vizinho && EmitenteNoArquivo(vizinho, evento, arquivo.emitentes[i])) {
        arquivo.conhecidos[i] = true;
        break;
      }
    }
  }
  return arquivo;
}

void ConfigurarDacce(TDacceFR &dacce) {
  const QSettings settings = ConfiguracaoDoUsuario();
  dacce.Sistema = settings.value(QStringLiteral("DANFE/Sistema")).toString().toStdString();
  const QString proprio = settings.value(QStringLiteral("ModeloEvento")).toString().trimmed();
  dacce.FastFile =
      proprio.isEmpty() ? PathWithDelim(PastaDoPrograma()) + kTemplateDACCe : proprio.toStdString();
}

}  // namespace lumidoc::viewer
