#include "ViewerEventos.h"

#include <QSettings>
#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "LmdUtil.h"
#include "LmdValidador.h"
#include "ViewerConfig.h"
#include "cteCTeEventoR.h"
#include "dfeCNPJAlfanumerico.h"
#include "dfeCarga.h"
#include "dfeEventoDFeR.h"
#include "dfeMarcacao.h"
#include "dfeNFeEventoR.h"

namespace lumidoc::viewer {

namespace {

// Kinds of XML this program recognises but does not print, by their root elements.
struct TipoNaoImpresso {
  std::initializer_list<std::string_view> raizes;
  const char *descricao;
};
const TipoNaoImpresso kNaoImpressos[] = {
    {{"MDFe", "mdfeProc"}, "um MDF-e"},
    {{"NFSe", "CompNfse", "ConsultarNfseResposta", "GerarNfseResposta", "Nfse", "DPS"},
     "uma NFS-e"},
    {{"BPe", "bpeProc", "BPeTM", "bpeTMProc"}, "um BP-e"},
    {{"NFCom", "nfcomProc"}, "uma NFCom"},
    {{"NF3e", "nf3eProc"}, "uma NF3e"},
    {{"GTVe", "GTVeProc", "gtveProc"}, "uma GTV-e"},
    {{"inutNFe", "procInutNFe", "retInutNFe", "inutCTe", "procInutCTe", "retInutCTe"},
     "uma inutilização de numeração"},
    {{"retEnvEvento", "retEvento", "retEventoCTe"},
     "só a resposta da autoridade a um evento, sem o evento"},
    {{"resNFe", "resEvento", "retDistDFeInt"}, "um resumo de documento da distribuição"},
    {{"eventoMDFe", "procEventoMDFe"}, "um evento de MDF-e"},
    {{"pedRegEvento", "evento_nfse", "eventoNFSe"}, "um evento de NFS-e"},
};

bool Branco(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The name of the first element of a normalised text ("" when there is none).
std::string ElementoRaiz(std::string_view texto) {
  const size_t abre = texto.find('<');
  if (abre == std::string_view::npos) return {};
  size_t fim = abre + 1;
  while (fim < texto.size() && !Branco(texto[fim]) && texto[fim] != '>' && texto[fim] != '/') ++fim;
  std::string nome(texto.substr(abre + 1, fim - abre - 1));
  if (const size_t prefixo = nome.find(':'); prefixo != std::string::npos)
    nome.erase(0, prefixo + 1);
  return nome;
}

bool TemFechamento(std::string_view texto, std::initializer_list<std::string_view> tags) {
  return std::any_of(tags.begin(), tags.end(), [&](std::string_view tag) {
    return FindText(texto, tag) != std::string_view::npos;
  });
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

// The normalised text of a file beside, or "" when it cannot be read or is no XML.
std::string TextoAoLado(const std::string &caminho) {
  try {
    return NormalizarMarcacao(DecodeXmlBytes(LerBytesArquivo(caminho))).texto;
  } catch (const std::exception &) {
    return {};  // a broken neighbour is not this file's error
  }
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

// The issuer of the document of `chave` in the text of a file beside, when it holds it.
bool EmitenteNoTexto(const std::string &caminho, const std::string &texto, const TEventoDFe &evento,
                     EmitenteDoEvento &emitente) {
  try {
    if (evento.lado == LadoEvento::CTe) {
      if (!TemFechamento(texto, {"</CTe>", "</CTeOS>"})) return false;
      TLmdCTe cte;
      cte.Conhecimentos().LoadFromString(texto, false);
      for (int i = 0; i < cte.Conhecimentos().Count(); ++i)
        if (SomenteChaveAcesso(cte.Conhecimentos()[i].CTe().infCTe.Id) ==
            SomenteChaveAcesso(evento.chave)) {
          emitente = EmitenteDoCTe(cte.Conhecimentos()[i].CTe());
          return true;
        }
      return false;
    }
    if (!TemFechamento(texto, {"</NFe>"})) return false;
    TLmdNFe nfe;
    nfe.NotasFiscais().LoadFromString(texto, false);
    for (int i = 0; i < nfe.NotasFiscais().Count(); ++i)
      if (SomenteChaveAcesso(nfe.NotasFiscais()[i].NFe().infNFe.ID) ==
          SomenteChaveAcesso(evento.chave)) {
        emitente = EmitenteDaNFe(nfe.NotasFiscais()[i].NFe());
        return true;
      }
  } catch (const std::exception &) {
    (void)caminho;  // a neighbour that does not read gives no issuer
  }
  return false;
}

template <typename Lista, typename Documento, typename LerEventos>
void AplicarNaLista(Lista &lista, const std::string &caminho, const Documento &documento,
                    const LerEventos &lerEventos, std::string_view marca) {
  for (int i = 0; i < lista.Count(); ++i) {
    auto &doc = documento(lista[i]);
    const std::string chave = SomenteChaveAcesso(lerEventos.chave(doc));
    if (chave.size() != 44 || lerEventos.completo(doc)) continue;
    for (const std::string &outro : ArquivosAoLado(caminho, chave)) {
      const std::string texto = TextoAoLado(outro);
      if (FindText(texto, marca) == std::string_view::npos ||
          FindText(texto, chave) == std::string_view::npos)
        continue;
      lerEventos.ler(texto, doc);
      if (lerEventos.completo(doc)) break;
    }
  }
}

}  // namespace

Classificacao ClassificarArquivo(const std::string &caminho, std::string_view bytes) {
  const std::string nome = "Arquivo \"" + caminho + "\": ";
  if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return Branco(c); }))
    return {ConteudoArquivo::Outro, nome + "o arquivo está vazio."};
  const std::string texto = DecodeXmlBytes(bytes);
  const size_t primeiro = texto.find_first_not_of(" \t\r\n");
  // A byte-order mark was taken by the decoding; anything but markup first is no XML.
  if (primeiro == std::string::npos || texto[primeiro] != '<' ||
      texto.find('\0') != std::string::npos)
    return {ConteudoArquivo::Outro, nome + "o arquivo não é um XML."};
  NormalizedMarkup normalizado;
  try {
    normalizado = NormalizarMarcacao(texto);
  } catch (const EXMLMalformado &e) {
    // A document's loader reports its broken markup in its own words.
    if (FindText(texto, "<CTe") != std::string::npos) return {ConteudoArquivo::CTe, {}};
    if (FindText(texto, "<NFe") != std::string::npos) return {ConteudoArquivo::NFe, {}};
    return {ConteudoArquivo::Outro,
            nome + "XML malformado, " + e.what() + " (" + LinhaColuna(texto, e.Posicao()) + ")."};
  }
  const std::string &t = normalizado.texto;
  if (TemFechamento(t, {"</NFe>"}) && !TemFechamento(t, {"</CTe>", "</CTeOS>"}))
    return {ConteudoArquivo::NFe, {}};
  if (TemFechamento(t, {"</CTe>", "</CTeOS>"})) return {ConteudoArquivo::CTe, {}};
  if (ContemEvento(t)) return {ConteudoArquivo::Evento, {}};
  const std::string raiz = ElementoRaiz(t);
  if (raiz.empty()) return {ConteudoArquivo::Outro, nome + "o arquivo não é um XML."};
  for (const TipoNaoImpresso &tipo : kNaoImpressos)
    for (std::string_view r : tipo.raizes)
      if (r == raiz)
        return {ConteudoArquivo::Outro,
                nome + "o arquivo contém " + tipo.descricao + ", que este programa não imprime."};
  // A document whose start is there but whose end is not was cut short: its loader says so.
  if (FindText(t, "<NFe") != std::string_view::npos) return {ConteudoArquivo::NFe, {}};
  if (FindText(t, "<CTe") != std::string_view::npos) return {ConteudoArquivo::CTe, {}};
  return {ConteudoArquivo::Outro,
          nome + "o XML não contém NF-e, CT-e nem evento (o elemento principal é <" + raiz + ">)."};
}

Classificacao ClassificarArquivo(const std::string &caminho) {
  std::string bytes;
  try {
    bytes = LerBytesArquivo(caminho);
  } catch (const std::exception &) {
    return {ConteudoArquivo::NFe, {}};
  }
  return ClassificarArquivo(caminho, bytes);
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
      notas, caminho, [](NotaFiscal &nota) -> TNFe & { return nota.NFe(); }, eventos, "<retEvento");
}

void AplicarEventosAoLado(TConhecimentos &conhecimentos, const std::string &caminho) {
  struct {
    static const std::string &chave(const TCTe &cte) { return cte.infCTe.Id; }
    static bool completo(const TCTe &cte) { return cte.Cancelamento.Registrado(); }
    static void ler(const std::string &texto, TCTe &cte) { LerEventosDoCTe(texto, cte); }
  } eventos;
  AplicarNaLista(
      conhecimentos, caminho, [](Conhecimento &c) -> TCTe & { return c.CTe(); }, eventos,
      "<retEventoCTe");
}

TEventoRegistrado CancelamentoRegistrado(const std::string &caminho, std::string_view bytes,
                                         const std::string &chave, bool cte) {
  TEventoRegistrado cancelamento;
  const std::string soChave = SomenteChaveAcesso(chave);
  if (soChave.size() != 44) return cancelamento;
  std::string proprio;
  try {
    proprio = NormalizarMarcacao(DecodeXmlBytes(bytes)).texto;
  } catch (const std::exception &) {
    // the verifier reports the broken file itself
  }
  std::vector<std::string> textos = {std::move(proprio)};
  for (const std::string &outro : ArquivosAoLado(caminho, soChave))
    textos.push_back(TextoAoLado(outro));
  for (const std::string &texto : textos) {
    if (cte) {
      TCTe documento;
      documento.infCTe.Id = soChave;
      LerEventosDoCTe(texto, documento);
      cancelamento = documento.Cancelamento;
    } else {
      TNFe documento;
      documento.infNFe.ID = soChave;
      LerEventosDaNFe(texto, documento);
      cancelamento = documento.Cancelamento;
    }
    if (cancelamento.Registrado()) break;
  }
  return cancelamento;
}

const EmitenteDoEvento *EventosDoArquivo::Emitente(const TEventoDFe &evento) const {
  for (std::size_t i = 0; i < eventos.size(); ++i)
    if (&eventos[i] == &evento) return conhecidos[i] ? &emitentes[i] : nullptr;
  return nullptr;
}

EventosDoArquivo LerEventosDoArquivo(const std::string &caminho) {
  EventosLidos lidos = LerEventos(LerBytesArquivo(caminho), caminho);
  if (lidos.eventos.empty()) {
    if (!lidos.avisos.empty()) throw std::runtime_error(lidos.avisos.front());
    throw std::runtime_error("Nenhum evento encontrado no arquivo " + caminho + ".");
  }
  EventosDoArquivo arquivo;
  arquivo.eventos = std::move(lidos.eventos);
  arquivo.avisos = std::move(lidos.avisos);
  arquivo.emitentes.resize(arquivo.eventos.size());
  arquivo.conhecidos.resize(arquivo.eventos.size(), false);
  for (std::size_t i = 0; i < arquivo.eventos.size(); ++i) {
    const TEventoDFe &evento = arquivo.eventos[i];
    const std::string chave = SomenteChaveAcesso(evento.chave);
    if (chave.size() != 44) continue;
    // A document in the event's own file comes first (a note sent with its events).
    std::vector<std::string> candidatos = {Absoluto(caminho)};
    for (std::string &outro : ArquivosAoLado(caminho, chave)) candidatos.push_back(outro);
    for (const std::string &outro : candidatos) {
      const std::string texto = TextoAoLado(outro);
      if (FindText(texto, chave) == std::string_view::npos) continue;
      if (EmitenteNoTexto(outro, texto, evento, arquivo.emitentes[i])) {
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
