#include "dfeMarcacao.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "Windows1252.h"
#include "dfeAuxiliar.h"

namespace lumidoc {

namespace {

constexpr size_t npos = std::string_view::npos;

constexpr bool EhBranco(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
constexpr bool EhLetra(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
// Bytes of multi-byte characters count as name characters: names are searched as ASCII, and
// any other character only has to stay inside the name.
constexpr bool IniciaNome(char c) {
  return EhLetra(c) || c == '_' || c == ':' || static_cast<unsigned char>(c) >= 0x80;
}
constexpr bool ContinuaNome(char c) {
  return IniciaNome(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

class Normalizador {
 public:
  explicit Normalizador(std::string_view s) : s_(s) {
    r_.texto.reserve(s.size());
    proximoMenor_ = Achar('<', 0);
    proximoE_ = Achar('&', 0);
  }

  NormalizedMarkup Executar() && {
    size_t i = 0;
    while (i < s_.size() && r_.cortado == npos) {
      const size_t proximo = ProximoEspecial(i);
      r_.texto.append(s_, i, proximo - i);
      if (proximo >= s_.size()) break;
      i = s_[proximo] == '&' ? Referencia(proximo) : Marcacao(proximo);
    }
    MedirTexto(r_.texto.size());
    return std::move(r_);
  }

 private:
  std::string_view s_;
  NormalizedMarkup r_;

  // The next "<" or "&" at or after `from`. Each of the two is found with memchr and kept until
  // the text passes it, so the scan runs at memchr's speed.
  size_t ProximoEspecial(size_t from) {
    if (proximoMenor_ < from) proximoMenor_ = Achar('<', from);
    if (proximoE_ < from) proximoE_ = Achar('&', from);
    return std::min(proximoMenor_, proximoE_);
  }
  size_t Achar(char c, size_t from) const {
    if (from >= s_.size()) return s_.size();
    const void *at = std::memchr(s_.data() + from, c, s_.size() - from);
    return at ? static_cast<size_t>(static_cast<const char *>(at) - s_.data()) : s_.size();
  }
  size_t proximoMenor_ = 0, proximoE_ = 0;
  size_t inicioTexto_ = 0;  // where the text since the last tag began in the result

  // Called at each tag: the text that ends at `fim` of the result is measured.
  void MedirTexto(size_t fim) {
    const size_t tamanho = fim - inicioTexto_;
    if (tamanho > r_.maiorTexto) {
      r_.maiorTexto = tamanho;
      r_.posicaoMaiorTexto = inicioTexto_;
    }
  }

  // The text stops where the construct that it ends inside began.
  size_t Cortar(size_t inicio) {
    r_.cortado = inicio;
    return s_.size();
  }

  // An "&" in text: character references are checked here, where the position is known;
  // everything is kept as written for the values to decode.
  size_t Referencia(size_t at) {
    if (at + 1 < s_.size() && s_[at + 1] == '#') {
      size_t fim = 0;
      char32_t codigo = 0;
      if (!LerReferenciaCaractere(s_, at, fim, codigo)) {
        if (s_.find_first_of(";<", at) == npos) return Cortar(at);
        throw EXMLMalformado("referência de caractere malformada", at);
      }
      r_.texto.append(s_, at, fim - at);
      return fim;
    }
    r_.texto += '&';
    return at + 1;
  }

  size_t Marcacao(size_t at) {
    const std::string_view resto = s_.substr(at);
    if (resto.starts_with("<!--")) return Pular(at, at + 4, "-->");
    if (resto.starts_with("<![CDATA[")) return CDATA(at);
    if (resto.starts_with("<!")) return Declaracao(at);
    if (resto.starts_with("<?")) return Pular(at, at + 2, "?>");
    if (resto.starts_with("</")) return Fechamento(at);
    if (resto.size() >= 2 && IniciaNome(resto[1])) return Abertura(at);
    if (resto.size() < 2) return Cortar(at);
    r_.texto += "&lt;";
    return at + 1;
  }

  size_t Pular(size_t inicio, size_t from, std::string_view fim) {
    const size_t at = s_.find(fim, from);
    return at == npos ? Cortar(inicio) : at + fim.size();
  }

  size_t CDATA(size_t inicio) {
    const size_t from = inicio + 9;
    const size_t fim = s_.find("]]>", from);
    if (fim == npos) return Cortar(inicio);
    Escapar(s_.substr(from, fim - from), false);
    return fim + 3;
  }

  // <!DOCTYPE ...> with its internal subset, whose brackets and quoted texts may hold ">".
  size_t Declaracao(size_t inicio) {
    int colchetes = 0;
    for (size_t i = inicio + 2; i < s_.size(); ++i) {
      const char c = s_[i];
      if (c == '"' || c == '\'') {
        i = s_.find(c, i + 1);
        if (i == npos) break;
      } else if (c == '[') {
        ++colchetes;
      } else if (c == ']') {
        if (colchetes > 0) --colchetes;
      } else if (c == '>' && colchetes == 0) {
        return i + 1;
      }
    }
    return Cortar(inicio);
  }

  void Escapar(std::string_view texto, bool atributo) {
    for (char c : texto) {
      switch (c) {
        case '&':
          r_.texto += "&amp;";
          break;
        case '<':
          r_.texto += "&lt;";
          break;
        case '>':
          r_.texto += "&gt;";
          break;
        case '"':
          if (atributo)
            r_.texto += "&quot;";
          else
            r_.texto += c;
          break;
        default:
          r_.texto += c;
      }
    }
  }

  size_t FimDoNome(size_t i) const {
    while (i < s_.size() && ContinuaNome(s_[i])) ++i;
    return i;
  }
  size_t PularBrancos(size_t i) const {
    while (i < s_.size() && EhBranco(s_[i])) ++i;
    return i;
  }

  size_t Fechamento(size_t inicio) {
    const size_t nome = inicio + 2;
    if (nome < s_.size() && !IniciaNome(s_[nome]))
      throw EXMLMalformado("marca de fechamento malformada", inicio);
    const size_t fimNome = FimDoNome(nome);
    const size_t i = PularBrancos(fimNome);
    if (i >= s_.size()) return Cortar(inicio);
    if (s_[i] != '>') throw EXMLMalformado("marca de fechamento malformada", inicio);
    MedirTexto(r_.texto.size());
    r_.texto += "</";
    r_.texto.append(s_, nome, fimNome - nome);
    r_.texto += '>';
    inicioTexto_ = r_.texto.size();
    return i + 1;
  }

  // A start tag; its attributes are written back one by one, so nothing is kept of the tag
  // until it is known to be whole.
  size_t Abertura(size_t inicio) {
    const size_t marca = r_.texto.size();
    const size_t fimNome = FimDoNome(inicio + 1);
    r_.texto.append(s_, inicio, fimNome - inicio);
    size_t i = fimNome;
    for (;;) {
      const size_t antes = i;
      i = PularBrancos(i);
      if (i >= s_.size()) break;
      if (s_[i] == '>') {
        r_.texto += '>';
        return FimDaAbertura(marca, i + 1);
      }
      if (s_[i] == '/') {
        if (i + 1 >= s_.size()) break;
        if (s_[i + 1] != '>') throw EXMLMalformado("marca de abertura malformada", inicio);
        r_.texto += "/>";
        return FimDaAbertura(marca, i + 2);
      }
      if (i == antes || !IniciaNome(s_[i]))
        throw EXMLMalformado("marca de abertura malformada", inicio);
      const size_t fimAtributo = FimDoNome(i);
      const std::string_view nome = s_.substr(i, fimAtributo - i);
      i = PularBrancos(fimAtributo);
      if (i >= s_.size()) break;
      if (s_[i] != '=') throw EXMLMalformado("atributo sem valor", i);
      i = PularBrancos(i + 1);
      if (i >= s_.size()) break;
      const char aspas = s_[i];
      if (aspas != '"' && aspas != '\'') throw EXMLMalformado("valor de atributo sem aspas", i);
      const size_t fimValor = s_.find(aspas, i + 1);
      if (fimValor == npos) break;
      r_.texto += ' ';
      r_.texto += nome;
      r_.texto += "=\"";
      if (!ValorAtributo(i + 1, fimValor)) break;
      r_.texto += '"';
      i = fimValor + 1;
    }
    r_.texto.resize(marca);
    return Cortar(inicio);
  }

  // The text before the tag written at `marca` is measured; a new one begins after it.
  size_t FimDaAbertura(size_t marca, size_t proximo) {
    MedirTexto(marca);
    inicioTexto_ = r_.texto.size();
    return proximo;
  }

  // Blanks become spaces, as XML normalises them; references stay for the value to decode.
  bool ValorAtributo(size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) {
      const char c = s_[i];
      if (c == '&') {
        if (i + 1 < to && s_[i + 1] == '#') {
          size_t fim = 0;
          char32_t codigo = 0;
          if (!LerReferenciaCaractere(s_, i, fim, codigo) || fim > to)
            throw EXMLMalformado("referência de caractere malformada", i);
          r_.texto.append(s_, i, fim - i);
          i = fim - 1;
        } else {
          r_.texto += '&';
        }
      } else if (c == '\t' || c == '\r' || c == '\n') {
        r_.texto += ' ';
      } else {
        Escapar(std::string_view(&s_[i], 1), true);
      }
    }
    return true;
  }
};

}  // namespace

NormalizedMarkup NormalizarMarcacao(std::string_view texto) {
  return Normalizador(texto).Executar();
}

std::string LinhaColuna(std::string_view texto, size_t posicao) {
  if (posicao > texto.size()) posicao = texto.size();
  size_t linha = 1, inicioLinha = 0;
  for (size_t i = 0; i < posicao; ++i)
    if (texto[i] == '\n') ++linha, inicioLinha = i + 1;
  size_t coluna = 1;
  for (size_t i = inicioLinha; i < posicao;) {
    char32_t cp = 0;
    NextUtf8CodePoint(texto, i, cp);
    ++coluna;
  }
  return "linha " + std::to_string(linha) + ", coluna " + std::to_string(coluna);
}

}  // namespace lumidoc
