/*
 * Decodes entities and hexadecimal text into UTF-8 and offers small search and number helpers.
 * Entity decoding copies plain stretches unchanged and resumes after each reference, so decoded
 * output is never scanned again. Numeric references go through their own reader, which only checks
 * the syntax; whether the code is allowed in XML is decided by the caller. Named ones are looked
 * up in a fixed table.
 */
#include "dfeAuxiliar.h"

#include <algorithm>

#include "LmdTypes.h"
#include "LmdUtil.h"
#include "Windows1252.h"

namespace lumidoc {

namespace {

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string HexToAscii(std::string_view texto) {
  std::string out;
  for (size_t i = 0; i < texto.size(); i += 2) {
    const std::string_view pair = texto.substr(i, 2);
    int code = 0;
    for (char c : pair) {
      const int digit = HexDigitValue(c);
      if (digit < 0)
        throw EConvertError("'$" + std::string(pair) + "' não é um número inteiro válido");
      // "E9" gives 14 * 16 + 9 = 233, written as the two UTF-8 bytes of "é".
      code = code * 16 + digit;
    }
    AppendUtf8(out, static_cast<char32_t>(code));
  }
  return out;
}

namespace {

struct Entidade {
  std::string_view nome;
  std::string_view texto;
};

constexpr Entidade kEntidades[] = {
    {"amp", "&"},    {"lt", "<"},     {"gt", ">"},     {"quot", "\""},  {"apos", "'"},
    {"aacute", "á"}, {"Aacute", "Á"}, {"acirc", "â"},  {"Acirc", "Â"},  {"atilde", "ã"},
    {"Atilde", "Ã"}, {"agrave", "à"}, {"Agrave", "À"}, {"eacute", "é"}, {"Eacute", "É"},
    {"ecirc", "ê"},  {"Ecirc", "Ê"},  {"iacute", "í"}, {"Iacute", "Í"}, {"oacute", "ó"},
    {"Oacute", "Ó"}, {"otilde", "õ"}, {"Otilde", "Õ"}, {"ocirc", "ô"},  {"Ocirc", "Ô"},
    {"uacute", "ú"}, {"Uacute", "Ú"}, {"uuml", "ü"},   {"Uuml", "Ü"},   {"ccedil", "ç"},
    {"Ccedil", "Ç"},
};
// Length of the longest nome in the table; a longer entry would never be matched unless this grows
// with it.
constexpr size_t kNomeMaisLongo = 6;

}  // namespace

bool EhCaractereXML(char32_t codigo) {
  return codigo == 0x9 || codigo == 0xA || codigo == 0xD || (codigo >= 0x20 && codigo <= 0xD7FF) ||
         (codigo >= 0xE000 && codigo <= 0xFFFD) || (codigo >= 0x10000 && codigo <= 0x10FFFF);
}

bool LerReferenciaCaractere(std::string_view s, size_t at, size_t &fim, char32_t &codigo) {
  size_t i = at + 2;
  // Only a lower-case "x" selects hexadecimal. "&#X41;" is read as decimal, finds no digit and is
  // malformed.
  const bool hex = i < s.size() && s[i] == 'x';
  if (hex) ++i;
  const size_t digitos = i;
  uint32_t valor = 0;
  for (; i < s.size(); ++i) {
    const int d = hex ? HexDigitValue(s[i]) : (s[i] >= '0' && s[i] <= '9' ? s[i] - '0' : -1);
    if (d < 0) break;
    valor = valor * (hex ? 16 : 10) + static_cast<uint32_t>(d);
    // The cap also keeps the next multiplication within 32 bits, however many digits follow.
    if (valor > 0x10FFFF) valor = 0x110000;  // saturates: no XML character anyway
  }
  // Rejects a reference without digits, or one where something other than ";" ends them. fim and
  // codigo are left unset then.
  if (i == digitos || i >= s.size() || s[i] != ';') return false;
  fim = i + 1;
  codigo = valor;
  return true;
}

std::string DecodificarEntidades(std::string_view texto) {
  std::string out;
  out.reserve(texto.size());
  // Everything before feito has already been written to out.
  size_t feito = 0;
  for (size_t at = texto.find('&'); at != std::string_view::npos; at = texto.find('&', feito)) {
    out.append(texto, feito, at - feito);
    // Past the "&" alone: if no reference is recognised, the "&" is written at the end of the loop
    // and the text behind it is searched as usual.
    feito = at + 1;
    if (at + 1 < texto.size() && texto[at + 1] == '#') {
      size_t fim = 0;
      char32_t codigo = 0;
      if (!LerReferenciaCaractere(texto, at, fim, codigo)) {
        // The quoted excerpt is limited to 24 bytes, or 12 when no ";" follows, to keep the
        // message short.
        const size_t ate = texto.find(';', at);
        throw EConvertError(
            "Referência de caractere malformada: \"" +
            std::string(texto.substr(
                at, ate == std::string_view::npos ? 12 : std::min<size_t>(ate - at + 1, 24))) +
            "\"");
      }
      AppendUtf8(out, EhCaractereXML(codigo) ? codigo : char32_t{0xFFFD});
      feito = fim;
      continue;
    }
    const size_t pontoVirgula = texto.find(';', at + 1);
    // The length limit avoids table lookups for a ";" that merely occurs later in the text. In "A
    // & B; C" the name " B" is short enough but unknown, so the "&" stays.
    if (pontoVirgula != std::string_view::npos && pontoVirgula - at - 1 <= kNomeMaisLongo) {
      const std::string_view nome = texto.substr(at + 1, pontoVirgula - at - 1);
      const Entidade *achada = nullptr;
      for (const Entidade &e : kEntidades)
        if (e.nome == nome) achada = &e;
      if (achada) {
        out += achada->texto;
        feito = pontoVirgula + 1;
        continue;
      }
    }
    out += '&';
  }
  out.append(texto, feito);
  return out;
}

std::string ReverterFiltroTextoXML(std::string_view aTexto) {
  if (aTexto.find('&') == std::string_view::npos) return Trim(aTexto);
  // Trimming comes after decoding, so blanks written as references, such as "&#32;", are removed
  // at the ends too.
  return Trim(DecodificarEntidades(aTexto));
}

size_t RetornarPosEx(std::string_view subStr, std::string_view s, size_t offset) {
  // Handled apart because offset - 1 would wrap around for 0, and because an empty subStr counts
  // as not found here.
  if (offset <= 1) {
    if (subStr.empty()) return 0;
    const size_t hit = s.find(subStr);
    return hit == std::string_view::npos ? 0 : hit + 1;
  }
  if (offset - 1 > s.size()) return 0;
  const size_t hit = s.find(subStr, offset - 1);
  return hit == std::string_view::npos ? 0 : hit + 1;
}

namespace dfeAuxiliar {

std::string IntToStrZero(int32_t numero, int tamanho) {
  if (tamanho <= 0) return "";
  // Putting tamanho zeros in front makes the text long enough for the cut: 42 in 4 becomes
  // "000042", then "0042".
  const std::string padded =
      std::string(static_cast<size_t>(tamanho), '0') + std::to_string(numero);
  return padded.substr(padded.size() - static_cast<size_t>(tamanho));
}

}  // namespace dfeAuxiliar

}  // namespace lumidoc
