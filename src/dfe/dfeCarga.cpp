#include "dfeCarga.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <span>

#include "LmdTypes.h"
#include "LmdUtil.h"

namespace lumidoc {

namespace {

constexpr size_t npos = std::string_view::npos;

std::string Megabytes(size_t bytes) {
  return std::to_string((bytes + (size_t{1} << 19)) >> 20) + " MB";
}

// "O arquivo "x"", or "O texto" for a text that came from no file: the subject of a message.
std::string NomeDoTexto(const std::string &arquivo) {
  return arquivo.empty() ? std::string("O texto") : "O arquivo \"" + arquivo + "\"";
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

size_t ContarAte(std::string_view texto, std::string_view marca, size_t limite) {
  size_t n = 0;
  for (size_t at = FindText(texto, marca); at != npos && n <= limite;
       at = FindText(texto, marca, at + 1))
    ++n;
  return n;
}

// The longest text of one node of the subtree.
size_t MaiorTexto(const xmlNode *node) {
  size_t maior = 0;
  for (const xmlNode *child = node->children; child; child = child->next) {
    if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE)
      maior = std::max(
          maior, child->content ? std::strlen(reinterpret_cast<const char *>(child->content)) : 0);
    else if (child->type == XML_ELEMENT_NODE)
      maior = std::max(maior, MaiorTexto(child));
  }
  return maior;
}

// Returns the document's items (0 for a kind without items).
size_t VerificarLimites(const LocatedDocument &documento, const ItemLimit &limite,
                        const std::string &prefixo) {
  const std::string nome(documento.layout->name);
  size_t itens = 0;
  if (!limite.abreItem.empty()) {
    itens = ContarAte(documento.Canonical(), limite.abreItem, limite.maximo);
    if (itens > limite.maximo)
      throw ELmdDFeException(prefixo + "a " + nome + " tem mais de " +
                             std::to_string(limite.maximo) +
                             " itens, o máximo que o leiaute permite; o documento foi recusado.");
  }
  if (MaiorTexto(documento.root) > kTamanhoMaximoTexto)
    throw ELmdDFeException(prefixo + "a " + nome + " tem um texto de mais de " +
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

LoadResult CarregarDocumentos(const ParsedFile &arquivo, std::span<const DocumentFamily> familias,
                              const ItemLimit &limite, const ReadDocument &ler) {
  LoadResult resultado;
  const std::string &nome = arquivo.Nome();
  size_t itens = 0;  // of the documents so far
  for (const LocatedDocument &documento : arquivo.Documents()) {
    if (std::find(familias.begin(), familias.end(), documento.layout->family) == familias.end())
      continue;
    ++resultado.documentos;
    const std::string prefixo = PrefixoDocumento(nome, resultado.documentos);
    itens += VerificarLimites(documento, limite, prefixo);
    if (itens > kMaximoItensPorArquivo)
      throw ELmdDFeException(NomeDoTexto(nome) + " tem mais de " +
                             std::to_string(kMaximoItensPorArquivo) + " itens; os " +
                             std::to_string(resultado.documentos - 1) +
                             " primeiros documentos foram lidos e o resto foi recusado.");
    try {
      if (!documento.signedElement) throw ELmdDFeException(documento.problem + ".");
      ler(documento);
    } catch (...) {
      if (prefixo.empty()) throw;
      RelancarComPrefixo(prefixo);
    }
  }
  if (const std::string aviso = arquivo.OutsideNotice(); !aviso.empty())
    resultado.avisos.push_back(aviso);
  if (!arquivo.CutNotice().empty()) resultado.avisos.push_back(arquivo.CutNotice());
  return resultado;
}

}  // namespace lumidoc
