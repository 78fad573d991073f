#include "dfeLeitor.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>

#include "LmdUtil.h"
#include "Windows1252.h"
#include "dfeAuxiliar.h"

namespace lumidoc {

namespace {

constexpr size_t npos = std::string_view::npos;

// "<" + tag + ">" and the like, on the stack unless the tag is unusually long.
class TagText {
 public:
  TagText(std::string_view prefix, std::string_view name, std::string_view suffix) {
    const size_t size = prefix.size() + name.size() + suffix.size();
    char *out = inline_;
    if (size > sizeof inline_) {
      heap_.resize(size);
      out = heap_.data();
    }
    char *next = out;
    for (std::string_view part : {prefix, name, suffix})
      next = std::copy(part.begin(), part.end(), next);
    text_ = std::string_view(out, size);
  }
  TagText(const TagText &) = delete;
  TagText &operator=(const TagText &) = delete;
  operator std::string_view() const { return text_; }

 private:
  char inline_[64];
  std::string heap_;
  std::string_view text_;
};

// The first "<S>" of the text, else its first "<S ", else its first "<S:", in one pass over
// the occurrences of "<S".
size_t FindOpeningTag(std::string_view text, std::string_view start) {
  const TagText head("<", start, "");
  const std::string_view h = head;
  size_t space = npos, colon = npos;
  for (size_t at = FindText(text, h); at != npos; at = FindText(text, h, at + 1)) {
    const size_t next = at + h.size();
    if (next >= text.size()) break;
    if (text[next] == '>') return at;
    if (text[next] == ' ' && space == npos) space = at;
    if (text[next] == ':' && colon == npos) colon = at;
  }
  return space != npos ? space : colon;
}

// The value of the decimal digits of the text, in order and ignoring everything else; 0 when
// there are none or when the value does not fit in 32 bits.
int32_t DigitsValue(std::string_view text) {
  int64_t value = 0;
  bool digits = false;
  for (char c : text) {
    if (c < '0' || c > '9') continue;
    digits = true;
    value = value * 10 + (c - '0');
    if (value > INT32_MAX) return 0;
  }
  return digits ? static_cast<int32_t>(value) : 0;
}

// Copy(s, position, count) of the platform: 1-based, clamped to the text.
std::string_view Copy(std::string_view s, size_t position, size_t count) {
  if (position < 1) position = 1;
  if (position - 1 >= s.size()) return {};
  return s.substr(position - 1, count);
}

int32_t Field(std::string_view content, size_t position, size_t count) {
  return StrToInt(std::string(Copy(content, position, count)));
}

std::string DecodeUtf16(std::string_view bytes, bool bigEndian) {
  std::string out;
  out.reserve(bytes.size());
  const auto unitAt = [&](size_t i) -> char32_t {
    const auto a = static_cast<uint8_t>(bytes[i]), b = static_cast<uint8_t>(bytes[i + 1]);
    return bigEndian ? (a << 8 | b) : (b << 8 | a);
  };
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    char32_t unit = unitAt(i);
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 3 < bytes.size()) {
      const char32_t low = unitAt(i + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        i += 2;
      }
    }
    AppendUtf8(out, unit);
  }
  return out;
}

// The file's text as the platform's text-file reading gives it: a byte-order mark chooses the
// encoding; without one, valid UTF-8 is UTF-8 and anything else Windows-1252.
std::string DecodeTextFile(std::string_view bytes) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") return UTF8ToNativeString(bytes.substr(3));
  if (bytes.substr(0, 2) == "\xFF\xFE") return DecodeUtf16(bytes.substr(2), false);
  if (bytes.substr(0, 2) == "\xFE\xFF") return DecodeUtf16(bytes.substr(2), true);
  return UTF8ToNativeString(bytes);
}

// Every line (ended by CR LF, LF or CR) followed by CR LF.
std::string JoinLinesWithCrLf(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == npos) end = text.size();
    out.append(text, start, end - start);
    out += "\r\n";
    if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
      ++end;
    start = end + 1;
  }
  return out;
}

}  // namespace

TLeitor::TLeitor() : arquivo_(std::make_shared<const std::string>()) {}

void TLeitor::SetArquivo(std::string text) {
  arquivo_ = std::make_shared<const std::string>(std::move(text));
}

void TLeitor::SetGrupo(std::string text) {
  auto buffer = std::make_shared<const std::string>(std::move(text));
  grupo_ = {buffer, *buffer};
}

void TLeitor::SetGrupoArquivo() { grupo_ = {arquivo_, *arquivo_}; }

bool TLeitor::CarregarArquivo(const std::string &caminhoArquivo) {
  std::ifstream in(caminhoArquivo, std::ios::binary);
  if (!in) throw EFOpenError(MensagemDeAbertura(caminhoArquivo, errno ? errno : ENOENT));
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw EFOpenError(MensagemDeAbertura(caminhoArquivo, errno ? errno : EIO));
  SetArquivo(JoinLinesWithCrLf(DecodeTextFile(bytes)));
  return true;
}

bool TLeitor::CarregarArquivo(std::istream &stream) {
  SetArquivo(
      std::string((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>()));
  return true;
}

std::string_view TLeitor::Nivel(int n) const {
  if (n < 0 || n > 10) throw EListError("Índice fora da lista (" + std::to_string(n) + ")");
  return nivel_[static_cast<size_t>(n)].text;
}

TLeitor::SkipPoint &TLeitor::FindSkipPoint(int nivel, const TextRef &parent,
                                           std::string_view closeTag) {
  auto &points = skipPoints_[static_cast<size_t>(nivel)];
  SkipPoint *oldest = &points[0];
  for (SkipPoint &p : points) {
    // The point holds its buffer, so equal pointers mean the same, unchanged text.
    if (p.lastUse != 0 && p.buffer == parent.buffer && p.parent.data() == parent.text.data() &&
        p.parent.size() == parent.text.size() && p.closeTag == closeTag) {
      p.lastUse = ++uses_;
      return p;
    }
    if (p.lastUse < oldest->lastUse) oldest = &p;
  }
  SkipPoint &fresh = *oldest;
  fresh.buffer = parent.buffer;
  fresh.parent = parent.text;
  fresh.closeTag.assign(closeTag);
  fresh.skipped = 0;
  fresh.offset = 0;
  fresh.closeAbsentFrom = npos;
  fresh.lastUse = ++uses_;
  return fresh;
}

size_t TLeitor::FindClose(SkipPoint &point, size_t from) {
  if (from >= point.closeAbsentFrom) return npos;
  const size_t hit = FindText(point.parent, point.closeTag, from);
  if (hit == npos) point.closeAbsentFrom = from;
  return hit;
}

// The item-th group is the one that the item-th closing tag ends: skip item - 1 closing tags,
// then look for the opening tag only before the end of the next closing tag. The skip resumes
// where the last call with the same parent text and closing tag stopped, so a loop over
// item = 1, 2, 3... reads the parent text once. Quirks kept on purpose (ReaderQuirks tests):
// a missing closing tag drops only L + 2 characters per skipped group, and a failed cut leaves
// the level text as it was.
std::string_view TLeitor::rExtrai(int nivel, std::string_view tagInicio, std::string_view tagFim,
                                  int item) {
  if (nivel < 1 || nivel > 10)
    throw EListError("Índice fora da lista (" + std::to_string(nivel) + ")");
  if (nivel_[0].buffer != arquivo_) nivel_[0] = {arquivo_, *arquivo_};
  const std::string_view start = TrimView(tagInicio);
  std::string_view end = TrimView(tagFim);
  if (end.empty()) end = start;
  const size_t L = end.size();
  const TextRef &parent = nivel_[static_cast<size_t>(nivel - 1)];
  const std::string_view P = parent.text;
  grupo_ = {};

  const TagText closeTag("</", end, ">");
  SkipPoint &point = FindSkipPoint(nivel, parent, closeTag);
  const int toSkip = item > 1 ? item - 1 : 0;
  if (point.skipped > toSkip) point.skipped = 0, point.offset = 0;
  while (point.skipped < toSkip) {
    const size_t p = point.offset < P.size() ? FindClose(point, point.offset) : npos;
    if (p == npos) {
      // Each remaining skip drops L + 2 characters.
      const size_t remaining = static_cast<size_t>(toSkip - point.skipped);
      const size_t left = P.size() - point.offset;
      point.offset = remaining > left / (L + 2) ? P.size() : point.offset + remaining * (L + 2);
      point.skipped = toSkip;
      break;
    }
    point.offset = p + L + 3;
    ++point.skipped;
  }

  const TagText colonTag("</", end, ":");
  const std::string_view T = P.substr(point.offset);
  size_t j = FindClose(point, point.offset);
  if (j != npos) j -= point.offset;
  if (j == npos) j = FindText(T, colonTag);
  const std::string_view cut = T.substr(0, j == npos ? L + 3 : j + L + 4);

  const size_t i = FindOpeningTag(cut, start);
  if (i == npos) return {};

  const std::string_view group = cut.substr(i);
  // The group ends at the first closing tag after its start, which is the one that ended the
  // cut unless the opening tag was found inside it (possible only with odd tag names).
  size_t k = npos;
  if (j != npos && i <= j) {
    k = j - i;
  } else if (j != npos) {
    k = FindText(group, closeTag);
    if (k == npos) k = FindText(group, colonTag);
  }
  const std::string_view result = TrimRightView(group.substr(0, k == npos ? L + 2 : k + L + 3));
  nivel_[static_cast<size_t>(nivel)] = {parent.buffer, result};
  grupo_ = nivel_[static_cast<size_t>(nivel)];
  return result;
}

// The content between "<TAG>" and the first "</TAG>" of the group, names matched exactly
// (letter case counts); empty when the tag is absent or when the stop tag stands before it.
std::string_view TLeitor::ConteudoTag(std::string_view tag, std::string_view tagParada) const {
  const std::string_view g = grupo_.text;
  const size_t inicio = FindText(g, TagText("<", tag, ">"));
  if (inicio == npos) return {};
  size_t parada = inicio;
  const std::string_view stop = TrimView(tagParada);
  if (!stop.empty()) {
    parada = FindText(g, TagText("<", stop, ">"));
    if (parada == npos) parada = inicio;
  }
  if (parada < inicio) return {};
  const size_t first = inicio + tag.size() + 2;
  const size_t close = FindText(g, TagText("</", tag, ">"));
  if (close == npos || close <= first) return {};
  return g.substr(first, close - first);
}

ValueReader TLeitor::rCampo(TdfeTipoCampo tipo, std::string_view tag, std::string_view tagParada) {
  const std::string_view name = TrimView(tag);
  return ValorCampo(tipo, name, ConteudoTag(name, tagParada));
}

ValueReader TLeitor::ValorCampo(TdfeTipoCampo tipo, std::string_view tag,
                                std::string_view conteudo) {
  using enum TdfeTipoCampo;
  // The markup was recognised on the raw text; the entities of the value are decoded here,
  // once, whatever its kind (an escaped "<" or "&" in a value stays text).
  std::string decodificado;
  std::string_view c = TrimView(conteudo);
  if (tipo == tcBoolStr || tipo == tcStrOrig || tipo == tcNumStr)
    throw std::runtime_error("Tag <" + UpperCase(TrimView(tag)) + "> com conteúdo inválido. " +
                             std::string(c));
  if (c.find('&') != npos) {
    decodificado = DecodificarEntidades(c);
    c = TrimView(decodificado);
  }
  switch (tipo) {
    case tcStr:
    case tcEsp:
      return std::string(c);
    default:
      break;
  }
  if (c.empty()) return int32_t{0};
  switch (tipo) {
    case tcInt:
      return DigitsValue(c);
    case tcDe2:
    case tcDe3:
    case tcDe4:
    case tcDe6:
    case tcDe10:
      return StringToFloatDef(c, 0);
    case tcDat:
      return DateTimeValue{EncodeDate(Field(c, 1, 4), Field(c, 6, 2), Field(c, 9, 2))};
    case tcDatHor: {
      const int y = Field(c, 1, 4), m = Field(c, 6, 2), d = Field(c, 9, 2);
      const TDateTime date = EncodeDate(y, m, d);
      const int h = Field(c, 12, 2), n = Field(c, 15, 2), s = Field(c, 18, 2);
      return DateTimeValue{date + EncodeTime(h, n, s, 0)};
    }
    case tcHor:
      return DateTimeValue{EncodeTime(Field(c, 1, 2), Field(c, 4, 2), Field(c, 7, 2), 0)};
    case tcDatCFe:
      return DateTimeValue{EncodeDate(Field(c, 1, 4), Field(c, 5, 2), Field(c, 7, 2))};
    case tcHorCFe:
      return DateTimeValue{EncodeTime(Field(c, 1, 2), Field(c, 3, 2), Field(c, 5, 2), 0)};
    case tcDatVcto:
      return DateTimeValue{EncodeDate(Field(c, 7, 4), Field(c, 4, 2), Field(c, 1, 2))};
    case tcDatHorCFe: {
      const int y = Field(c, 1, 4), m = Field(c, 5, 2), d = Field(c, 7, 2);
      const TDateTime date = EncodeDate(y, m, d);
      const int h = Field(c, 9, 2), n = Field(c, 11, 2), s = Field(c, 13, 2);
      return DateTimeValue{date + EncodeTime(h, n, s, 0)};
    }
    default:
      return int32_t{0};
  }
}

std::string TLeitor::rCampoCNPJCPF(std::string_view tagParada) {
  std::string result = rCampo(TdfeTipoCampo::tcStr, "CNPJ", tagParada).AsString();
  if (TrimView(result).empty()) result = rCampo(TdfeTipoCampo::tcStr, "CPF", tagParada).AsString();
  return result;
}

namespace {

bool EhBranco(char c) { return static_cast<unsigned char>(c) <= ' '; }
bool FimDeNome(char c) { return c == '=' || c == '>' || c == '/' || EhBranco(c); }

// The value of the attribute `nome` in the start tag that begins at g[at] ("<"), written with
// either quote; nullopt when the tag has no such attribute (or ends before its value does).
std::optional<std::string_view> ValorNaMarca(std::string_view g, size_t at, std::string_view nome) {
  size_t i = at + 1;
  while (i < g.size() && !FimDeNome(g[i])) ++i;
  while (i < g.size()) {
    while (i < g.size() && EhBranco(g[i])) ++i;
    if (i >= g.size() || g[i] == '>' || g[i] == '/') return std::nullopt;
    const size_t inicio = i;
    while (i < g.size() && !FimDeNome(g[i]) && g[i] != '"' && g[i] != '\'') ++i;
    const std::string_view atributo = g.substr(inicio, i - inicio);
    while (i < g.size() && EhBranco(g[i])) ++i;
    if (i >= g.size() || g[i] != '=') {
      if (i == inicio) ++i;  // a stray character: step over it
      continue;
    }
    ++i;
    while (i < g.size() && EhBranco(g[i])) ++i;
    if (i >= g.size()) return std::nullopt;
    size_t fim;
    size_t valor = i;
    if (g[i] == '"' || g[i] == '\'') {
      valor = i + 1;
      fim = g.find(g[i], valor);
      if (fim == npos) return std::nullopt;
      i = fim + 1;
    } else {
      // Without quotes there is no value (as the reader always had it).
      fim = i;
      while (fim < g.size() && !EhBranco(g[fim]) && g[fim] != '>') ++fim;
      i = fim;
      valor = fim;
    }
    if (atributo == nome) return g.substr(valor, fim - valor);
  }
  return std::nullopt;
}

// The name of the start tag at g[at] ("<").
std::string_view NomeDaMarca(std::string_view g, size_t at) {
  size_t i = at + 1;
  while (i < g.size() && !FimDeNome(g[i])) ++i;
  return g.substr(at + 1, i - at - 1);
}

bool EhMarcaDeAbertura(std::string_view g, size_t at) {
  return at + 1 < g.size() && g[at + 1] != '/' && g[at + 1] != '!' && g[at + 1] != '?';
}

}  // namespace

// The attribute is read from the start tags themselves, so a name that only ends another
// attribute's name ("xId=" for "Id=") or that stands in a value or a text is not taken.
// `atributo` may carry its "=" and may name its tag in front ("Reference URI=").
ValueReader TLeitor::rAtributo(std::string_view atributo, std::string_view tag) {
  const std::string_view g = grupo_.text;
  atributo = TrimView(atributo);
  tag = TrimView(tag);
  if (!atributo.empty() && atributo.back() == '=')
    atributo = TrimView(atributo.substr(0, atributo.size() - 1));
  if (const size_t blank = atributo.find(' '); blank != npos) {
    if (tag.empty()) tag = atributo.substr(0, blank);
    atributo = TrimView(atributo.substr(blank + 1));
  }
  if (atributo.empty()) return std::string();
  // The first start tag named `tag` and the ones after it; all of them when there is none.
  size_t desde = 0;
  if (!tag.empty()) {
    for (size_t at = g.find('<'); at != npos; at = g.find('<', at + 1))
      if (EhMarcaDeAbertura(g, at) && NomeDaMarca(g, at) == tag) {
        desde = at;
        break;
      }
  }
  for (size_t at = g.find('<', desde); at != npos; at = g.find('<', at + 1)) {
    if (!EhMarcaDeAbertura(g, at)) continue;
    if (const auto valor = ValorNaMarca(g, at, atributo)) return ReverterFiltroTextoXML(*valor);
  }
  return std::string();
}

size_t TLeitor::PosLast(std::string_view subStr, std::string_view s) {
  return lumidoc::PosLast(subStr, s);
}

}  // namespace lumidoc
