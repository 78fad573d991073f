#include "HeadlessJobs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QGuiApplication>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <map>
#include <memory>
#include <system_error>

#include "JsonText.h"
#include "LateRemoval.h"
#include "LmdNFeDANFEFRDM.h"
#include "LmdUtil.h"
#include "ScratchFolder.h"
#include "ViewerArquivos.h"
#include "ViewerCTe.h"
#include "ViewerConfig.h"
#include "ViewerEventos.h"
#include "ViewerMDFe.h"
#include "ViewerNFSe.h"
#include "ViewerProgresso.h"
#include "ViewerStartup.h"
#include "ViewerVerify.h"
#include "WorkerPool.h"

namespace lumidoc::viewer {

namespace {

// The warnings of the last load (of either list), one per line: a document cut short at the end
// of the file.
std::string JuntarAvisos(const std::vector<std::string> &avisos) {
  std::string texto;
  for (const std::string &aviso : avisos) texto += (texto.empty() ? "" : "\n") + aviso;
  return texto;
}

template <typename Lista>
std::string Avisos(const Lista &lista) {
  return JuntarAvisos(lista.Avisos());
}

// A file of which nothing could be printed is an error: its warning says why, when it has one.
template <typename Lista>
void ExigirDocumentos(const Lista &lista, const std::string &caminho, const char *documento) {
  if (lista.Count() > 0) return;
  if (!lista.Avisos().empty()) throw std::runtime_error(lista.Avisos().front());
  throw std::runtime_error(std::string(documento) + " no arquivo " + caminho + ".");
}

void JsonTexto(std::string &json, std::string_view texto) { AppendJsonString(json, texto); }

void JsonTexto(std::string &json, const QString &texto) { JsonTexto(json, texto.toStdString()); }

void JsonNumero(std::string &json, double valor) {
  if (!std::isfinite(valor)) {
    json += "null";
    return;
  }
  char buffer[32];
  const auto fim = std::to_chars(buffer, buffer + sizeof buffer, valor);
  json.append(buffer, fim.ptr);
}

void JsonValor(std::string &json, const report::Value &valor) {
  if (const auto *texto = std::get_if<QString>(&valor)) return JsonTexto(json, *texto);
  if (const auto *inteiro = std::get_if<qint32>(&valor)) {
    json += std::to_string(*inteiro);
  } else if (const auto *numero = std::get_if<double>(&valor)) {
    JsonNumero(json, *numero);
  } else if (const auto *data = std::get_if<QDateTime>(&valor)) {
    JsonTexto(json, data->toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")));
  } else if (const auto *bytes = std::get_if<QByteArray>(&valor)) {
    json += "{\"bytes\": " + std::to_string(bytes->size()) + "}";
  } else if (const auto *imagem = std::get_if<QImage>(&valor)) {
    json += "{\"bytes\": " + std::to_string(imagem->sizeInBytes()) + "}";
  } else {
    json += "null";
  }
}

void JsonTabela(std::string &json, const report::DataSet &tabela) {
  JsonTexto(json, tabela.userName());
  json += ": [";
  for (int linha = 0; linha < tabela.rowCount(); ++linha) {
    json += linha ? ", {" : "{";
    const auto &campos = tabela.fields();
    for (size_t campo = 0; campo < campos.size(); ++campo) {
      if (campo) json += ", ";
      JsonTexto(json, campos[campo].name);
      json += ": ";
      JsonValor(json, tabela.ValueAt(linha, static_cast<int>(campo)));
    }
    json += '}';
  }
  json += ']';
}

// Text measuring needs a GUI application object but no screen: each worker makes its own
// (the offscreen platform serves servers without a display).
class AplicacaoSemJanela {
 public:
  AplicacaoSemJanela() {
    if (!QCoreApplication::instance()) app_ = std::make_unique<QGuiApplication>(argc_, argv_);
  }

 private:
  static inline int argc_ = 1;
  static inline char nome_[] = "lumidoc";
  static inline char *argv_[] = {nome_, nullptr};
  std::unique_ptr<QGuiApplication> app_;
};

// One side's components, configured as the main form configures its own.
struct LadoNFe {
  TLmdNFe nfe;
  TLmdNFeDANFEFR danfe;
  LadoNFe() {
    ConfigurarComponentes(nfe, danfe);
    danfe.FastFile = TemplateDoLado(LadoDocumento::NFe);
  }
};

struct LadoCTe {
  TLmdCTe cte;
  TLmdCTeDACTEFR dacte;
  LadoCTe() {
    ConfigurarComponentesCTe(cte, dacte);
    dacte.FastFile = TemplateDoLado(LadoDocumento::CTe);
  }
};

struct LadoMDFe {
  mdfe::TLmdMDFe mdfe;
  mdfe::TLmdMDFeDAMDFEFR damdfe;
  LadoMDFe() {
    ConfigurarComponentesMDFe(mdfe, damdfe);
    damdfe.FastFile = TemplateDoLado(LadoDocumento::MDFe);
  }
};

struct LadoNFSe {
  TLmdNFSe nfse;
  TLmdNFSeDANFSeFR danfse;
  LadoNFSe() { ConfigurarComponentesNFSe(nfse, danfse); }
};

// The components a batch worker keeps for all its files, with the item list on as the preview
// shows it. Each side is made with its first file: most runs print one side only, and the
// other's data sets would be built for nothing.
class Componentes {
 public:
  AplicacaoSemJanela app;
  ConfiguracaoAssinatura assinatura = LerConfiguracaoAssinatura();

  LadoNFe &NFe() {
    if (!nfe_) nfe_ = std::make_unique<LadoNFe>();
    return *nfe_;
  }
  LadoCTe &CTe() {
    if (!cte_) cte_ = std::make_unique<LadoCTe>();
    return *cte_;
  }
  LadoMDFe &MDFe() {
    if (!mdfe_) mdfe_ = std::make_unique<LadoMDFe>();
    return *mdfe_;
  }
  LadoNFSe &NFSe() {
    if (!nfse_) nfse_ = std::make_unique<LadoNFSe>();
    return *nfse_;
  }
  TDacceFR &Dacce() {
    if (!dacce_) {
      dacce_ = std::make_unique<TDacceFR>();
      ConfigurarDacce(*dacce_);
    }
    return *dacce_;
  }
  // The events of an event file, in place of the last file's documents.
  const EventosDoArquivo &CarregarEventos(const ParsedFile &arquivo) {
    if (nfe_) nfe_->nfe.NotasFiscais().Clear();
    if (cte_) cte_->cte.Conhecimentos().Clear();
    if (mdfe_) mdfe_->mdfe.Manifestos().Clear();
    if (nfse_) nfse_->nfse.NotasServico().Clear();
    nota_.clear();
    eventos_ = LerEventosDoArquivo(arquivo);
    return eventos_;
  }
  // What the file holds, read and parsed once; the files that hold nothing this program prints
  // are errors here.
  Classificacao Classificar(const std::string &caminho) {
    eventos_ = {};
    Classificacao tipo = ClassificarArquivo(caminho);
    if (tipo.conteudo == ConteudoArquivo::Outro) throw std::runtime_error(tipo.mensagem);
    return tipo;
  }
  // The documents of the file, in place of the last file's, on the side that EscolherLado
  // gives (a path whose side the content contradicts follows the content: NotaDaCarga says
  // so).
  LadoDocumento Carregar(const ArquivoAberto &aberto) {
    if (nfe_) nfe_->nfe.NotasFiscais().Clear();
    if (cte_) cte_->cte.Conhecimentos().Clear();
    if (mdfe_) mdfe_->mdfe.Manifestos().Clear();
    if (nfse_) nfse_->nfse.NotasServico().Clear();
    const LadoEscolhido &escolha = aberto.escolha;
    nota_ = escolha.aviso;
    ultimo_ = escolha.lado;
    if (escolha.lado == LadoDocumento::MDFe) {
      MDFe().mdfe.Manifestos().LoadFromParsed(aberto.arquivo);
    } else if (escolha.lado == LadoDocumento::CTe) {
      CTe().cte.Conhecimentos().LoadFromParsed(aberto.arquivo);
    } else if (escolha.lado == LadoDocumento::NFSe) {
      NFSe().nfse.NotasServico().LoadFromParsed(aberto.arquivo);
    } else {
      NFe().nfe.NotasFiscais().LoadFromParsed(aberto.arquivo);
      NFe().danfe.Detalhado = true;
    }
    return escolha.lado;
  }
  // How the last file was read when its path said otherwise, or "".
  const std::string &NotaDaCarga() const { return nota_; }
  // The warnings of the last load, from its own side only: the other side's list still holds
  // those of the file it read last.
  std::string AvisosDaCarga() const {
    if (!eventos_.eventos.empty()) return JuntarAvisos(eventos_.avisos);
    if (ultimo_ == LadoDocumento::MDFe)
      return mdfe_ ? Avisos(mdfe_->mdfe.Manifestos()) : std::string();
    if (ultimo_ == LadoDocumento::CTe)
      return cte_ ? Avisos(cte_->cte.Conhecimentos()) : std::string();
    if (ultimo_ == LadoDocumento::NFSe)
      return nfse_ ? Avisos(nfse_->nfse.NotasServico()) : std::string();
    return nfe_ ? Avisos(nfe_->nfe.NotasFiscais()) : std::string();
  }

 private:
  std::unique_ptr<LadoNFe> nfe_;
  std::unique_ptr<LadoCTe> cte_;
  std::unique_ptr<LadoMDFe> mdfe_;
  std::unique_ptr<LadoNFSe> nfse_;
  std::unique_ptr<TDacceFR> dacce_;
  EventosDoArquivo eventos_;
  LadoDocumento ultimo_ = LadoDocumento::NFe;
  std::string nota_;
};

// The components of this process, made on first use and kept until it ends, never torn down:
// a worker (or a single job) keeps its parsed template and font data from file to file, and the
// process exits without spending on tearing down fonts what it spent on loading them.
Componentes &ComponentesDoProcesso() {
  static Componentes *componentes = new Componentes;
  return *componentes;
}

// The documents of a file as the "documents" list of the dump.
std::string DocumentosEmJson(Componentes &c, const std::string &caminho) {
  std::string json = "[";
  const Classificacao tipo = c.Classificar(caminho);
  if (tipo.conteudo == ConteudoArquivo::Evento) {
    const EventosDoArquivo &arquivo = c.CarregarEventos(*tipo.aberto.arquivo);
    for (std::size_t i = 0; i < arquivo.eventos.size(); ++i) {
      c.Dacce().CarregarDados(arquivo.eventos[i], arquivo.Emitente(arquivo.eventos[i]),
                              arquivo.Marca(arquivo.eventos[i]));
      if (i) json += ", ";
      json += DataSetsJson(c.Dacce());
    }
    return json + "]";
  }
  const LadoDocumento ladoDoArquivo = c.Carregar(tipo.aberto);
  if (ladoDoArquivo == LadoDocumento::MDFe) {
    LadoMDFe &m = c.MDFe();
    const mdfe::TManifestos &manifestos = m.mdfe.Manifestos();
    ExigirDocumentos(manifestos, caminho, "Nenhum MDF-e encontrado");
    for (int i = 0; i < manifestos.Count(); ++i) {
      m.damdfe.CarregarDados(manifestos[i].MDFe());
      if (i) json += ", ";
      json += DataSetsJson(m.damdfe);
    }
    return json + "]";
  }
  if (ladoDoArquivo == LadoDocumento::NFSe) {
    LadoNFSe &nfse = c.NFSe();
    const TNotasServico &notas = nfse.nfse.NotasServico();
    ExigirDocumentos(notas, caminho, "Nenhuma NFS-e encontrada");
    for (int i = 0; i < notas.Count(); ++i) {
      nfse.danfse.CarregarDados(notas[i].NFSe());
      if (i) json += ", ";
      json += DataSetsJson(nfse.danfse);
    }
    return json + "]";
  }
  if (ladoDoArquivo == LadoDocumento::CTe) {
    LadoCTe &lado = c.CTe();
    const TConhecimentos &conhecimentos = lado.cte.Conhecimentos();
    ExigirDocumentos(conhecimentos, caminho, "Nenhum CT-e encontrado");
    AplicarEventosAoLado(lado.cte.Conhecimentos(), caminho);
    for (int i = 0; i < conhecimentos.Count(); ++i) {
      lado.dacte.CarregarDados(conhecimentos[i].CTe());
      if (i) json += ", ";
      json += DataSetsJson(lado.dacte);
    }
    return json + "]";
  }
  LadoNFe &lado = c.NFe();
  ExigirDocumentos(lado.nfe.NotasFiscais(), caminho, "Nenhuma NF-e encontrada");
  AplicarEventosAoLado(lado.nfe.NotasFiscais(), caminho);
  for (int i = 0; i < lado.nfe.NotasFiscais().Count(); ++i) {
    lado.danfe.CarregarDados(lado.nfe.NotasFiscais()[i].NFe());
    if (i) json += ", ";
    json += DataSetsJson(lado.danfe.dmDanfe());
  }
  return json + "]";
}

// The PDFs of a list's documents through the component of their side (`imprimir(nullptr)` for
// the whole file, `imprimir(&documento(i))` for one document), each moved aside under a name
// unique to the input ("<input>.<document>.<name>").
template <typename Componente, typename Imprimir, typename Documento>
std::vector<std::string> PdfsDosDocumentos(Componente &componente, int quantidade,
                                           const std::string &pasta, std::size_t indice,
                                           bool porDocumento, const Imprimir &imprimir,
                                           const Documento &documento) {
  componente.SetPathPDF(pasta);
  std::vector<std::string> pdfs;
  const int quantos = porDocumento ? quantidade : 1;
  for (int i = 0; i < quantos; ++i) {
    imprimir(porDocumento ? &documento(i) : nullptr);
    const std::filesystem::path escrito(componente.ArquivoPDF());
    const std::string aparte =
        (escrito.parent_path().parent_path() /
         (std::to_string(indice) + "." + std::to_string(i) + "." + escrito.filename().string()))
            .string();
    std::error_code erro;
    std::filesystem::rename(escrito, aparte, erro);
    if (erro)
      throw std::runtime_error("Não foi possível gravar " + aparte + ": " +
                               DescricaoDoErro(erro.value()) + ".");
    pdfs.push_back(aparte);
  }
  return pdfs;
}

// The PDFs of one file, written into the worker's own `pasta` under the names the component
// gives them, then moved aside under names unique to the input, so that the next file of the
// same key cannot overwrite them before the batch takes them.
std::vector<std::string> GravarPdfs(Componentes &c, const std::string &caminho,
                                    const std::string &pasta, std::size_t indice,
                                    bool porDocumento) {
  // The viewer ends silently on a file without documents; a PDF job must say it wrote nothing.
  const Classificacao tipo = c.Classificar(caminho);
  if (tipo.conteudo == ConteudoArquivo::Evento) {
    const EventosDoArquivo &arquivo = c.CarregarEventos(*tipo.aberto.arquivo);
    TDacceFR &dacce = c.Dacce();
    const auto emitente = [&](const TEventoDFe &e) { return arquivo.Emitente(e); };
    return PdfsDosDocumentos(
        dacce, static_cast<int>(arquivo.eventos.size()), pasta, indice, porDocumento,
        [&](const TEventoDFe *evento) {
          std::vector<const TEventoDFe *> eventos;
          if (evento) eventos.push_back(evento);
          for (const TEventoDFe &e : arquivo.eventos)
            if (!evento) eventos.push_back(&e);
          dacce.Preparar(eventos, emitente, [&](const TEventoDFe &e) { return arquivo.Marca(e); });
          dacce.ExportarPdf();
        },
        [&](int i) -> const TEventoDFe & { return arquivo.eventos[static_cast<std::size_t>(i)]; });
  }
  const LadoDocumento ladoDoArquivo = c.Carregar(tipo.aberto);
  if (ladoDoArquivo == LadoDocumento::MDFe) {
    LadoMDFe &lado = c.MDFe();
    const mdfe::TManifestos &manifestos = lado.mdfe.Manifestos();
    ExigirDocumentos(manifestos, caminho, "Nenhum MDF-e encontrado");
    ConferirMDFe(lado.mdfe, lado.damdfe, c.assinatura);
    return PdfsDosDocumentos(
        lado.damdfe, manifestos.Count(), pasta, indice, porDocumento,
        [&](const mdfe::TMDFe *m) { lado.damdfe.ImprimirDAMDFEPDF(m); },
        [&](int i) -> const mdfe::TMDFe & { return manifestos[i].MDFe(); });
  }
  if (ladoDoArquivo == LadoDocumento::NFSe) {
    LadoNFSe &lado = c.NFSe();
    const TNotasServico &notas = lado.nfse.NotasServico();
    ExigirDocumentos(notas, caminho, "Nenhuma NFS-e encontrada");
    ConferirNFSe(lado.nfse, lado.danfse, c.assinatura);
    return PdfsDosDocumentos(
        lado.danfse, notas.Count(), pasta, indice, porDocumento,
        [&](const TNFSe *nfse) { lado.danfse.ImprimirDANFSePDF(nfse); },
        [&](int i) -> const TNFSe & { return notas[i].NFSe(); });
  }
  if (ladoDoArquivo == LadoDocumento::CTe) {
    LadoCTe &lado = c.CTe();
    const TConhecimentos &conhecimentos = lado.cte.Conhecimentos();
    ExigirDocumentos(conhecimentos, caminho, "Nenhum CT-e encontrado");
    AplicarEventosAoLado(lado.cte.Conhecimentos(), caminho);
    ConferirCTe(lado.cte, lado.dacte, c.assinatura);
    lado.cte.Conhecimentos().SoltarArquivosLidos();
    return PdfsDosDocumentos(
        lado.dacte, conhecimentos.Count(), pasta, indice, porDocumento,
        [&](const TCTe *cte) { lado.dacte.ImprimirDACTEPDF(cte); },
        [&](int i) -> const TCTe & { return conhecimentos[i].CTe(); });
  }
  LadoNFe &lado = c.NFe();
  const TNotasFiscais &notas = lado.nfe.NotasFiscais();
  ExigirDocumentos(notas, caminho, "Nenhuma NF-e encontrada");
  AplicarEventosAoLado(lado.nfe.NotasFiscais(), caminho);
  ConferirNFe(lado.nfe, lado.danfe, c.assinatura);
  for (const std::string &aviso : AvisosDeFormato(caminho, lado.nfe, lado.danfe))
    std::fprintf(stderr, "lumidoc: %s\n", aviso.c_str());
  lado.nfe.NotasFiscais().SoltarArquivosLidos();
  return PdfsDosDocumentos(
      lado.danfe, notas.Count(), pasta, indice, porDocumento,
      [&](const TNFe *nfe) { lado.danfe.ImprimirDANFEPDF(nfe); },
      [&](int i) -> const TNFe & { return notas[i].NFe(); });
}

// The results of a batch as --relatorio writes them.
class Relatorio {
 public:
  explicit Relatorio(std::size_t total) : linhas_(total) {}

  void Registrar(std::size_t indice, const std::string &caminho, const InputResult &r,
                 const char *chaveSaidas) {
    std::string &linha = linhas_[indice];
    // Version 2 writes each name in English, as integrators read it so far, and in Portuguese,
    // as the program's other JSON does, for one version.
    std::string texto;
    JsonTexto(texto, caminho);
    linha = "{\"path\": " + texto + ", \"arquivo\": " + texto;
    linha += r.ok ? ", \"ok\": true" : ", \"ok\": false";
    if (!r.ok) {
      texto.clear();
      JsonTexto(texto, r.erro);
      linha += ", \"error\": " + texto + ", \"erro\": " + texto;
    } else if (chaveSaidas) {
      linha += ", \"";
      linha += chaveSaidas;
      linha += "\": [";
      for (std::size_t i = 0; i < r.saidas.size(); ++i) {
        if (i) linha += ", ";
        JsonTexto(linha, r.saidas[i]);
      }
      linha += ']';
    }
    if (r.ok && !r.erro.empty()) {
      texto.clear();
      JsonTexto(texto, r.erro);
      linha += ", \"aviso\": " + texto;
    }
    linha += '}';
    (r.ok ? certos_ : falhas_)++;
  }

  // Returns "" or why the file could not be written.
  std::string Gravar(const std::string &arquivo) const {
    std::string lista;
    for (std::size_t i = 0; i < linhas_.size(); ++i) lista += (i ? ",\n  " : "\n  ") + linhas_[i];
    const std::string certos = std::to_string(certos_), falhas = std::to_string(falhas_);
    const std::string json = "{\"versao\": 2, \"files\": [" + lista + "\n], \"arquivos\": [" +
                             lista + "\n], \"succeeded\": " + certos + ", \"sucessos\": " + certos +
                             ", \"failed\": " + falhas + ", \"falhas\": " + falhas + "}\n";
    std::FILE *f = std::fopen(arquivo.c_str(), "wb");
    bool ok = f && std::fwrite(json.data(), 1, json.size(), f) == json.size();
    if (f && std::fclose(f) != 0) ok = false;
    if (ok) return {};
    return "Não foi possível gravar o relatório " + arquivo + ": " + DescricaoDoErro(errno) + ".";
  }

 private:
  std::vector<std::string> linhas_;
  std::size_t certos_ = 0, falhas_ = 0;
};

// What ExportPdfs and DumpDataOfMany share: inputs collected, the ones that cannot be read
// failed at once, the rest run on the workers, each result reported (progress, message,
// relatório) after `tratar` has done the job's own part with it.
using TratarResultado = std::function<void(std::size_t, InputResult &)>;

int RodarEntradas(const std::vector<Entrada> &entradas, const BatchOptions &opcoes, std::FILE *err,
                  const JobFactory &criar, const TratarResultado &tratar,
                  const char *chaveSaidas /* or nullptr */, const char *feitos) {
  const bool resumo = entradas.size() > 1;
  ProgressoLote progresso(entradas.size(), err, opcoes.progresso && resumo);
  // Only a batch that writes the relatório keeps every result until its end.
  Relatorio relatorio(opcoes.relatorio.empty() ? 0 : entradas.size());
  std::vector<std::string> caminhos;
  std::vector<std::size_t> origem;  // the index in `entradas` of each path run
  std::size_t avisos = 0;           // inputs done with a warning: the status says so
  std::size_t naoIniciadas = 0;     // left when the batch was interrupted: one line says so
  std::size_t notas = 0;            // inputs read against their path's side: said once
  const auto concluir = [&](std::size_t indice, InputResult &resultado) {
    tratar(indice, resultado);
    if (resultado.naoIniciada)
      ++naoIniciadas;
    else if (!resultado.erro.empty())
      progresso.Mensagem("lumidoc: " + resultado.erro);
    if (resultado.ok && !resultado.erro.empty()) ++avisos;
    // The path rule's note is the same for every file it concerns: said for the first alone.
    if (!resultado.nota.empty() && notas++ == 0) progresso.Mensagem("lumidoc: " + resultado.nota);
    progresso.Concluir(resultado.ok, !resultado.naoIniciada);
    if (!opcoes.relatorio.empty())
      relatorio.Registrar(indice, entradas[indice].caminho, resultado, chaveSaidas);
  };
  for (std::size_t i = 0; i < entradas.size(); ++i) {
    if (entradas[i].erro.empty()) {
      caminhos.push_back(entradas[i].caminho);
      origem.push_back(i);
    } else {
      InputResult falha{false, {}, entradas[i].erro};
      concluir(i, falha);
    }
  }
  RunPool(caminhos, opcoes.trabalhos, criar,
          [&](std::size_t i, InputResult &resultado) { concluir(origem[i], resultado); });
  if (notas > 1)
    progresso.Mensagem("lumidoc: o mesmo vale para mais " + std::to_string(notas - 1) +
                       (notas == 2 ? " arquivo." : " arquivos."));
  if (naoIniciadas)
    progresso.Mensagem(
        "lumidoc: lote interrompido: " + std::to_string(naoIniciadas) +
        (naoIniciadas == 1 ? " arquivo não foi processado." : " arquivos não foram processados."));
  if (resumo) progresso.Terminar(feitos);
  int status = progresso.falhas() || avisos ? 1 : 0;
  if (!opcoes.relatorio.empty()) {
    if (const std::string problema = relatorio.Gravar(opcoes.relatorio); !problema.empty()) {
      std::fprintf(err, "lumidoc: %s\n", problema.c_str());
      status = 1;
    }
  }
  return status;
}

// The name a PDF was written under, without the input's and document's numbers.
std::string NomeDoArquivo(const std::string &aparte) {
  const std::string nome = std::filesystem::path(aparte).filename().string();
  const std::size_t ponto = nome.find('.');
  return nome.substr(nome.find('.', ponto + 1) + 1);
}

// Clears the way for a PDF's final name: a file there is removed, by `remocao` when there is one
// (moved first into `rascunhos`, beside it, so that the name is free at once). A folder is left
// for the rename to fail on.
void TirarDoCaminho(const std::string &final, const std::string &rascunhos, LateRemoval *remocao) {
  struct stat info;
  if (lstat(final.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return;
  if (remocao) {
    static unsigned long deixados = 0;
    const std::string aparte = PathWithDelim(rascunhos) + "velho-" + std::to_string(++deixados);
    if (std::rename(final.c_str(), aparte.c_str()) == 0) return remocao->Remover(aparte);
  }
  unlink(final.c_str());
}

}  // namespace

// The data sets of one document as the side lists them for its report.
template <typename Tabelas>
std::string JsonDasTabelas(const Tabelas &tabelas) {
  std::string json = "{\"datasets\": {";
  bool primeira = true;
  for (const report::DataSet *tabela : tabelas) {
    if (!primeira) json += ", ";
    primeira = false;
    JsonTabela(json, *tabela);
  }
  return json + "}}";
}

std::string DataSetsJson(const TLmdNFeFRClass &dados) { return JsonDasTabelas(dados.DataSets()); }

std::string DataSetsJson(const TLmdCTeDACTEFR &dacte) { return JsonDasTabelas(dacte.DataSets()); }

std::string DataSetsJson(const TDacceFR &dacce) { return JsonDasTabelas(dacce.DataSets()); }

std::string DataSetsJson(const mdfe::TLmdMDFeDAMDFEFR &damdfe) {
  return JsonDasTabelas(damdfe.DataSets());
}

std::string DataSetsJson(const TLmdNFSeDANFSeFR &danfse) {
  return JsonDasTabelas(danfse.DataSets());
}

int ExportPdf(const std::string &pasta, const std::string &caminho, std::FILE *out,
              std::FILE *err) {
  return ExportPdfs(pasta, {caminho}, BatchOptions{}, out, err);
}

int ExportPdfs(const std::string &pasta, const std::vector<std::string> &caminhos,
               const BatchOptions &opcoes, std::FILE *out, std::FILE *err) {
  const std::vector<Entrada> entradas = ColetarEntradas(caminhos);
  if (entradas.empty()) {
    std::fprintf(err, "lumidoc: nenhum arquivo XML encontrado.\n");
    return 1;
  }
  std::unique_ptr<ScratchFolder> temporaria;
  try {
    temporaria = std::make_unique<ScratchFolder>(pasta, ".lumidoc-");
  } catch (const std::exception &e) {
    std::fprintf(err, "lumidoc: %s\n", e.what());
    return 1;
  }
  const std::string rascunhos = temporaria->caminho();
  // Made before the workers are forked; it ends (every old PDF removed) before the scratch folder.
  std::unique_ptr<LateRemoval> remocao;
  if (opcoes.trabalhos > 1 && entradas.size() > 1)
    remocao = std::make_unique<LateRemoval>(opcoes.trabalhos);
  const bool porDocumento = opcoes.pdfPorDocumento;
  const JobFactory criar = [&] {
    Componentes &componentes = ComponentesDoProcesso();
    const std::string propria = PathWithDelim(rascunhos) + "w" + std::to_string(getpid());
    return Job(
        [&componentes, propria, porDocumento](std::size_t indice, const std::string &caminho) {
          InputResult r{true, GravarPdfs(componentes, caminho, propria, indice, porDocumento), {}};
          r.erro = componentes.AvisosDaCarga();
          r.nota = componentes.NotaDaCarga();
          r.nota = componentes.NotaDaCarga();
          return r;
        });
  };
  NomesUnicos nomes;
  const std::string destino = PathWithDelim(pasta);
  const auto tratar = [&](std::size_t indice, InputResult &resultado) {
    if (!resultado.ok) return;
    for (std::string &pdf : resultado.saidas) {
      const std::string final = nomes.Reservar(destino + NomeDoArquivo(pdf));
      std::error_code erro;
      // A rename over an existing file makes ext4 write the new one out at once (its guard for
      // programs that replace files without fsync), and freeing the old one's blocks can wait
      // on the disk: the old PDF is moved aside, and removed by the helper while the batch goes
      // on. A reader sees the old file, none, or the new one whole.
      TirarDoCaminho(final, rascunhos, remocao.get());
      std::filesystem::rename(pdf, final, erro);
      if (erro) {
        resultado = {
            false,
            {},
            "Não foi possível gravar " + final + ": " + DescricaoDoErro(erro.value()) + "."};
        return;
      }
      pdf = final;
    }
    if (opcoes.aoGravar) return opcoes.aoGravar(indice, resultado.saidas);
    for (const std::string &pdf : resultado.saidas) std::fprintf(out, "%s\n", pdf.c_str());
    std::fflush(out);
  };
  return RodarEntradas(entradas, opcoes, err, criar, tratar, "pdfs", "com PDF");
}

bool GravarNaSaida(std::FILE *out, const std::string &texto, std::FILE *err) {
  errno = 0;
  if (std::fputs(texto.c_str(), out) != EOF && std::fflush(out) == 0) return true;
  const int erro = errno ? errno : EIO;
  std::clearerr(out);
  std::fprintf(err, "lumidoc: não foi possível gravar a saída padrão: %s.\n",
               DescricaoDoErro(erro).c_str());
  return false;
}

int DumpData(const std::string &caminho, std::FILE *out, std::FILE *err) {
  try {
    Componentes &componentes = ComponentesDoProcesso();
    const std::string json = "{\"documents\": " + DocumentosEmJson(componentes, caminho) + "}\n";
    if (!componentes.NotaDaCarga().empty())
      std::fprintf(err, "lumidoc: %s\n", componentes.NotaDaCarga().c_str());
    if (!GravarNaSaida(out, json, err)) return 1;
    const std::string avisos = componentes.AvisosDaCarga();
    if (avisos.empty()) return 0;
    std::fprintf(err, "lumidoc: %s\n", avisos.c_str());
    return 1;
  } catch (const std::exception &e) {
    std::fprintf(err, "lumidoc: %s\n", e.what());
    return 1;
  }
}

int DumpDataOfMany(const std::vector<std::string> &caminhos, const BatchOptions &opcoes,
                   std::FILE *out, std::FILE *err) {
  const std::vector<Entrada> entradas = ColetarEntradas(caminhos);
  if (caminhos.size() == 1 && entradas.size() == 1 && entradas[0].caminho == caminhos[0] &&
      opcoes.relatorio.empty())
    return DumpData(caminhos[0], out, err);
  const JobFactory criar = [] {
    Componentes &componentes = ComponentesDoProcesso();
    return Job([&componentes](std::size_t, const std::string &caminho) {
      InputResult r{true, {DocumentosEmJson(componentes, caminho)}, {}};
      r.erro = componentes.AvisosDaCarga();
      r.nota = componentes.NotaDaCarga();
      return r;
    });
  };
  // Written in input order as soon as each one's turn comes.
  std::map<std::size_t, std::string> prontos;
  std::size_t proximo = 0;
  std::fputs("{\"files\": [", out);
  const auto tratar = [&](std::size_t indice, InputResult &resultado) {
    std::string json = "{\"path\": ";
    JsonTexto(json, entradas[indice].caminho);
    if (resultado.ok) {
      json += ", \"documents\": " + resultado.saidas.at(0) + "}";
      resultado.saidas.clear();
    } else {
      json += ", \"error\": ";
      JsonTexto(json, resultado.erro);
      json += "}";
    }
    prontos.emplace(indice, std::move(json));
    for (auto it = prontos.find(proximo); it != prontos.end(); it = prontos.find(proximo)) {
      std::fputs(proximo ? ",\n  " : "\n  ", out);
      std::fputs(it->second.c_str(), out);
      prontos.erase(it);
      ++proximo;
    }
  };
  const int status = RodarEntradas(entradas, opcoes, err, criar, tratar, nullptr, "lidos");
  std::fputs("\n]}\n", out);
  std::fflush(out);
  return status;
}

}  // namespace lumidoc::viewer
