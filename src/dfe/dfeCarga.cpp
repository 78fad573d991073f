#include "dfeCarga.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>

#include "LmdTypes.h"
#include "LmdUtil.h"
#include "dfeMarcacao.h"

namespace lumidoc {

namespace {

constexpr size_t npos = std::string_view::npos;

bool EhBranco(char c) { return static_cast<unsigned char>(c) <= ' '; }
bool FimDoNomeDaMarca(char c) { return c == '>' || c == '/' || EhBranco(c); }

bool TemMarcaDeAbertura(std::string_view texto, std::string_view abertura) {
  for (size_t at = FindText(texto, abertura); at != npos; at = FindText(texto, abertura, at + 1)) {
    const size_t depois = at + abertura.size();
    if (depois >= texto.size() || FimDoNomeDaMarca(texto[depois])) return true;
  }
  return false;
}

std::string Megabytes(size_t bytes) {
  return std::to_string((bytes + (size_t{1} << 19)) >> 20) + " MB";
}

// "O arquivo "x"", or "O texto" for a text that came from no file: the subject of a message.
std::string NomeDoTexto(const std::string &arquivo) {
  return arquivo.empty() ? std::string("O texto") : "O arquivo \"" + arquivo + "\"";
}

std::string Prefixo(const std::string &arquivo) {
  return arquivo.empty() ? std::string() : "Arquivo \"" + arquivo + "\": ";
}

std::string PrefixoDocumento(const std::string &arquivo, int documento) {
  if (arquivo.empty()) return {};
  return "Arquivo \"" + arquivo + "\", documento " + std::to_string(documento) + ": ";
}

[[noreturn]] void ErroDeAbertura(const std::string &caminho, int erro) {
  throw EFOpenError(MensagemDeAbertura(caminho, erro));
}

// tamanho 0: read up to the limit without an end in sight.
[[noreturn]] void ArquivoGrandeDemais(const std::string &arquivo, size_t tamanho) {
  throw ELmdDFeException(
      NomeDoTexto(arquivo) + " tem " +
      (tamanho ? Megabytes(tamanho) : "mais de " + Megabytes(kTamanhoMaximoArquivo)) +
      "; um arquivo de documentos fiscais tem no máximo " + Megabytes(kTamanhoMaximoArquivo) + ".");
}

// The error that `ler` raised, with the file and the document in front, of the same class for
// the toolkit's own errors.
[[noreturn]] void RelancarComPrefixo(const std::string &prefixo) {
  try {
    throw;
  } catch (const EConvertError &e) {
    throw EConvertError(prefixo + e.what());
  } catch (const EListError &e) {
    throw EListError(prefixo + e.what());
  } catch (const ELmdDFeException &e) {
    throw ELmdDFeException(prefixo + e.what());
  } catch (const std::exception &e) {
    throw std::runtime_error(prefixo + e.what());
  }
}

// Cuts a normalised text into its documents, in text order. Every search resumes where the
// last one stopped, so cutting is linear in the size of the text.
class Cortador {
 public:
  Cortador(std::string_view texto, const DocumentKind &tipo)
      : texto_(texto), tipo_(tipo), fim_(texto.size()), buscas_(tipo.envelopes.size()) {
    while (fim_ > 0 && EhBranco(texto_[fim_ - 1])) --fim_;
  }

  bool Proximo(std::string_view &documento) {
    const size_t fecha = FindText(texto_, tipo_.fechamento, inicio_);
    if (fecha == npos || fecha >= fim_) return false;
    const size_t fim = FimDoDocumento(fecha);
    documento = texto_.substr(inicio_, std::min(fim + 1, fim_) - inicio_);
    inicio_ = std::min(fim, fim_);
    while (inicio_ < fim_ && EhBranco(texto_[inicio_])) ++inicio_;
    return true;
  }

  // The last document given opened an envelope that the text never closes.
  bool EnvelopeSemFim() const { return envelopeSemFim_; }

  // What is left after the last document: a document cut short when it opens one.
  bool RestoAbreDocumento() const {
    const std::string_view resto = texto_.substr(inicio_, fim_ - inicio_);
    if (TemMarcaDeAbertura(resto, tipo_.abertura)) return true;
    for (const EnvelopeTags &e : tipo_.envelopes)
      if (TemMarcaDeAbertura(resto, e.abertura)) return true;
    return false;
  }

 private:
  size_t FimDoDocumento(size_t fecha) {
    const std::string_view antes = texto_.substr(inicio_, fecha - inicio_);
    const size_t abre = FindText(antes, tipo_.abertura);  // the envelope opens before it
    const std::string_view prefixo = abre == npos ? antes : antes.substr(0, abre);
    for (size_t e = 0; e < tipo_.envelopes.size(); ++e) {
      if (!TemMarcaDeAbertura(prefixo, tipo_.envelopes[e].abertura)) continue;
      const size_t fim = FechamentoDoEnvelope(e, fecha);
      if (fim != npos && fim < fim_) return fim + tipo_.envelopes[e].fechamento.size();
      if (fim == npos && !TemMarcaDeAbertura(texto_.substr(fecha), tipo_.abertura))
        envelopeSemFim_ = true;
    }
    return fecha + tipo_.fechamento.size();
  }

  // The first closing tag of envelope e at or after `desde`, which grows from call to call.
  size_t FechamentoDoEnvelope(size_t e, size_t desde) {
    Busca &busca = buscas_[e];
    if (busca.desde != npos && desde >= busca.desde &&
        (busca.achado == npos || busca.achado >= desde))
      return busca.achado;
    busca.desde = desde;
    busca.achado = FindText(texto_, tipo_.envelopes[e].fechamento, desde);
    return busca.achado;
  }

  struct Busca {
    size_t desde = npos;   // where the last search started
    size_t achado = npos;  // what it found (npos: absent from there on)
  };
  std::string_view texto_;
  const DocumentKind &tipo_;
  size_t inicio_ = 0;
  size_t fim_;  // the end of the text without its trailing blanks
  std::vector<Busca> buscas_;
  bool envelopeSemFim_ = false;
};

size_t ContarAte(std::string_view texto, std::string_view marca, size_t limite) {
  size_t n = 0;
  for (size_t at = FindText(texto, marca); at != npos && n <= limite;
       at = FindText(texto, marca, at + 1))
    ++n;
  return n;
}

// `textoLongo`: the document holds the longest text of the file, and it is beyond the limit.
// Returns the document's items (0 for a kind without items).
size_t VerificarLimites(std::string_view documento, const DocumentKind &tipo, bool textoLongo,
                        const std::string &prefixo) {
  size_t itens = 0;
  if (!tipo.abreItem.empty()) {
    itens = ContarAte(documento, tipo.abreItem, tipo.maximoItens);
    if (itens > tipo.maximoItens)
      throw ELmdDFeException(prefixo + "a " + std::string(tipo.nome) + " tem mais de " +
                             std::to_string(tipo.maximoItens) +
                             " itens, o máximo que o leiaute permite; o documento foi recusado.");
  }
  if (textoLongo)
    throw ELmdDFeException(prefixo + "a " + std::string(tipo.nome) + " tem um texto de mais de " +
                           std::to_string(kTamanhoMaximoTexto >> 10) +
                           " KB entre duas marcas, muito além dos limites do leiaute; o "
                           "documento foi recusado.");
  return itens;
}

}  // namespace

std::string LerBytesArquivo(const std::string &caminho) {
  struct stat info {};
  if (::stat(caminho.c_str(), &info) != 0) ErroDeAbertura(caminho, errno);
  if (S_ISDIR(info.st_mode)) ErroDeAbertura(caminho, EISDIR);
  if (S_ISREG(info.st_mode) && static_cast<uint64_t>(info.st_size) > kTamanhoMaximoArquivo)
    ArquivoGrandeDemais(caminho, static_cast<size_t>(info.st_size));
  errno = 0;
  std::ifstream arquivo(caminho, std::ios::binary);
  if (!arquivo) ErroDeAbertura(caminho, errno ? errno : ENOENT);
  // A pipe or device has no size to look at first: read at most one byte past the limit.
  std::string bytes;
  char bloco[1 << 16];
  while (arquivo.read(bloco, sizeof bloco) || arquivo.gcount() > 0) {
    bytes.append(bloco, static_cast<size_t>(arquivo.gcount()));
    if (bytes.size() > kTamanhoMaximoArquivo) ArquivoGrandeDemais(caminho, 0);
  }
  if (arquivo.bad()) ErroDeAbertura(caminho, errno ? errno : EIO);
  return bytes;
}

std::string LerBytesStream(std::istream &stream) {
  stream.clear();
  stream.seekg(0);
  stream.clear();
  std::string bytes;
  char bloco[1 << 16];
  while (stream.read(bloco, sizeof bloco) || stream.gcount() > 0) {
    bytes.append(bloco, static_cast<size_t>(stream.gcount()));
    if (bytes.size() > kTamanhoMaximoArquivo) ArquivoGrandeDemais({}, 0);
  }
  return bytes;
}

LoadResult CarregarDocumentos(std::string_view bytes, std::span<const DocumentKind> tipos,
                              const std::string &arquivo, const ReadDocument &ler,
                              const ReadDocument &depois) {
  LoadResult resultado;
  if (tipos.empty()) return resultado;
  if (bytes.size() > kTamanhoMaximoArquivo) ArquivoGrandeDemais(arquivo, bytes.size());
  const std::string decodificado = DecodeXmlBytes(bytes);
  const auto temDocumento = [&](std::string_view texto) -> const DocumentKind * {
    for (const DocumentKind &tipo : tipos)
      if (FindText(texto, tipo.fechamento) != npos) return &tipo;
    return nullptr;
  };
  NormalizedMarkup normalizado;
  try {
    normalizado = NormalizarMarcacao(decodificado);
  } catch (const EXMLMalformado &e) {
    // Markup that no XML allows is an error of a document; a text that holds none adds nothing.
    if (!temDocumento(decodificado)) return resultado;
    throw ELmdDFeException(Prefixo(arquivo) + "XML malformado, " + e.what() + " (" +
                           LinhaColuna(decodificado, e.Posicao()) + ").");
  }
  const std::string_view texto = normalizado.texto;
  const DocumentKind *tipo = temDocumento(texto);
  if (!tipo) tipo = &tipos.back();

  Cortador cortador(texto, *tipo);
  bool incompleto = false;
  size_t itens = 0;  // of the documents so far
  for (std::string_view documento; cortador.Proximo(documento);) {
    if (cortador.EnvelopeSemFim()) {
      incompleto = true;  // the last one: no closing of its envelope follows
      break;
    }
    if (resultado.documentos == kMaximoDocumentos)
      throw ELmdDFeException(NomeDoTexto(arquivo) + " tem mais de " +
                             std::to_string(kMaximoDocumentos) +
                             " documentos; os primeiros foram lidos e o resto foi recusado.");
    ++resultado.documentos;
    const std::string prefixo = PrefixoDocumento(arquivo, resultado.documentos);
    const size_t inicio = static_cast<size_t>(documento.data() - texto.data());
    const bool textoLongo = normalizado.maiorTexto > kTamanhoMaximoTexto &&
                            normalizado.posicaoMaiorTexto >= inicio &&
                            normalizado.posicaoMaiorTexto < inicio + documento.size();
    itens += VerificarLimites(documento, *tipo, textoLongo, prefixo);
    if (itens > kMaximoItensPorArquivo)
      throw ELmdDFeException(NomeDoTexto(arquivo) + " tem mais de " +
                             std::to_string(kMaximoItensPorArquivo) + " itens; os " +
                             std::to_string(resultado.documentos - 1) +
                             " primeiros documentos foram lidos e o resto foi recusado.");
    try {
      ler(documento);
    } catch (...) {
      if (prefixo.empty()) throw;
      RelancarComPrefixo(prefixo);
    }
  }
  if (depois && resultado.documentos > 0) depois(texto);
  if (incompleto || cortador.RestoAbreDocumento())
    resultado.avisos.push_back(
        NomeDoTexto(arquivo) + " termina no meio do documento " +
        std::to_string(resultado.documentos + 1) +
        ": esse documento está incompleto e não foi lido" +
        (resultado.documentos == 1 ? "; o anterior foi lido."
         : resultado.documentos > 1
             ? "; os " + std::to_string(resultado.documentos) + " anteriores foram lidos."
             : "."));
  return resultado;
}

}  // namespace lumidoc
