#include "LmdUtil.h"

#include <array>
#include <charconv>
#include <cstring>

#include "LmdTypes.h"
#include "Windows1252.h"

namespace lumidoc {

namespace {

constexpr bool IsTrimmed(char c) { return static_cast<unsigned char>(c) <= 32; }
constexpr char ToUpperAscii(char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; }
constexpr char ToLowerAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; }
constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

}  // namespace

// ---- Plain text -----------------------------------------------------------------------------

std::string_view TrimView(std::string_view s) {
  size_t first = 0;
  while (first < s.size() && IsTrimmed(s[first])) ++first;
  size_t last = s.size();
  while (last > first && IsTrimmed(s[last - 1])) --last;
  return s.substr(first, last - first);
}

std::string_view TrimRightView(std::string_view s) {
  size_t last = s.size();
  while (last > 0 && IsTrimmed(s[last - 1])) --last;
  return s.substr(0, last);
}

std::string Trim(std::string_view s) { return std::string(TrimView(s)); }
std::string TrimRight(std::string_view s) { return std::string(TrimRightView(s)); }

std::string UpperCase(std::string_view s) {
  std::string out(s);
  for (char &c : out) c = ToUpperAscii(c);
  return out;
}

std::string LowerCase(std::string_view s) {
  std::string out(s);
  for (char &c : out) c = ToLowerAscii(c);
  return out;
}

size_t FindIgnoringCase(std::string_view haystack, std::string_view needle, size_t from) {
  if (needle.empty() || from > haystack.size() || needle.size() > haystack.size() - from)
    return std::string_view::npos;
  const char first = ToUpperAscii(needle[0]);
  const char firstOther = ToLowerAscii(needle[0]);
  const size_t lastStart = haystack.size() - needle.size();
  for (size_t i = from; i <= lastStart; ++i) {
    // Tags start with "<", so scanning for the first character is the usual fast path.
    const void *hit = std::memchr(haystack.data() + i, first, lastStart - i + 1);
    if (first != firstOther) {
      const void *other = std::memchr(haystack.data() + i, firstOther, lastStart - i + 1);
      if (!hit || (other && other < hit)) hit = other;
    }
    if (!hit) return std::string_view::npos;
    i = static_cast<size_t>(static_cast<const char *>(hit) - haystack.data());
    size_t k = 1;
    while (k < needle.size() && ToUpperAscii(haystack[i + k]) == ToUpperAscii(needle[k])) ++k;
    if (k == needle.size()) return i;
  }
  return std::string_view::npos;
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  if (from.empty()) return std::string(text);
  std::string out;
  out.reserve(text.size());
  size_t start = 0;
  for (size_t hit = text.find(from); hit != std::string_view::npos; hit = text.find(from, start)) {
    out.append(text, start, hit - start);
    out += to;
    start = hit + from.size();
  }
  out.append(text, start);
  return out;
}

// ---- XML file bytes and encodings -----------------------------------------------------------

std::string ObtemDeclaracaoXML(std::string_view xml) {
  const size_t p = xml.find("<?");
  if (p == std::string_view::npos) return "";
  const size_t q = xml.find("?>", p + 2);
  if (q == std::string_view::npos) return "";
  return std::string(xml.substr(p, q + 2 - p));
}

std::string RemoverDeclaracaoXML(std::string_view xml) {
  const std::string declaration = ObtemDeclaracaoXML(xml);
  if (declaration.empty()) return std::string(xml);
  const size_t p = xml.find(declaration);
  std::string out(xml.substr(0, p));
  out.append(xml.substr(p + declaration.size()));
  return out;
}

std::string DeclaredEncoding(std::string_view xml) {
  const std::string declaration = ObtemDeclaracaoXML(xml);
  const std::string_view d = declaration;
  const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  for (size_t at = FindIgnoringCase(d, "encoding"); at != std::string_view::npos;
       at = FindIgnoringCase(d, "encoding", at + 1)) {
    size_t i = at + 8;
    while (i < d.size() && isBlank(d[i])) ++i;
    if (i >= d.size() || d[i] != '=') continue;
    ++i;
    while (i < d.size() && isBlank(d[i])) ++i;
    if (i >= d.size() || (d[i] != '"' && d[i] != '\'')) continue;
    const size_t close = d.find(d[i], i + 1);
    if (close == std::string_view::npos) continue;
    return std::string(d.substr(i + 1, close - i - 1));
  }
  return "";
}

bool XmlEhUTF8(std::string_view xml) { return LowerCase(DeclaredEncoding(xml)) == "utf-8"; }

std::string ConverteXMLtoNativeString(std::string_view fileBytes) {
  if (fileBytes.substr(0, kUtf8Bom.size()) == kUtf8Bom) fileBytes.remove_prefix(kUtf8Bom.size());
  const std::string encoding = LowerCase(DeclaredEncoding(fileBytes));
  if (encoding == "utf-8") return RemoverDeclaracaoXML(UTF8ToNativeString(fileBytes));
  if (encoding.empty() && IsValidUtf8(fileBytes)) return std::string(fileBytes);
  return AnsiToNativeString(fileBytes);
}

std::string ConverteXMLtoUTF8(std::string_view xml) {
  if (XmlEhUTF8(xml)) return std::string(xml);
  std::string out = R"(<?xml version="1.0" encoding="UTF-8"?>)";
  out.append(xml);
  return out;
}

std::string UTF8ToNativeString(std::string_view bytes) {
  if (IsValidUtf8(bytes)) return std::string(bytes);
  return AnsiToNativeString(bytes);
}

std::string NativeStringToUTF8(std::string_view text) { return std::string(text); }

std::string AnsiToNativeString(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 8);
  for (char c : bytes) {
    const auto byte = static_cast<uint8_t>(c);
    if (byte < 0x80)
      out += c;
    else
      AppendUtf8(out, Windows1252ToCodePoint(byte));
  }
  return out;
}

std::string NativeStringToAnsi(std::string_view text, bool *lossless) {
  std::string out;
  out.reserve(text.size());
  bool complete = true;
  for (size_t i = 0; i < text.size();) {
    char32_t cp = 0;
    uint8_t byte = 0;
    if (NextUtf8CodePoint(text, i, cp) && CodePointToWindows1252(cp, byte)) {
      out += static_cast<char>(byte);
    } else {
      out += '?';
      complete = false;
    }
  }
  if (lossless) *lossless = complete;
  return out;
}

std::string DecodeToString(std::string_view bytes, bool strIsUTF8) {
  return strIsUTF8 ? UTF8ToNativeString(bytes) : AnsiToNativeString(bytes);
}

namespace {

struct Entity {
  std::string_view entity;
  std::string_view text;
};

// The order matters: "&amp;" first decodes "&amp;lt;" twice.
constexpr std::array<Entity, 32> kEntities = {{
    {"&amp;", "&"},    {"&lt;", "<"},     {"&gt;", ">"},     {"&quot;", "\""},  {"&#39;", "'"},
    {"&aacute;", "á"}, {"&Aacute;", "Á"}, {"&acirc;", "â"},  {"&Acirc;", "Â"},  {"&atilde;", "ã"},
    {"&Atilde;", "Ã"}, {"&agrave;", "à"}, {"&Agrave;", "À"}, {"&eacute;", "é"}, {"&Eacute;", "É"},
    {"&ecirc;", "ê"},  {"&Ecirc;", "Ê"},  {"&iacute;", "í"}, {"&Iacute;", "Í"}, {"&oacute;", "ó"},
    {"&Oacute;", "Ó"}, {"&otilde;", "õ"}, {"&Otilde;", "Õ"}, {"&ocirc;", "ô"},  {"&Ocirc;", "Ô"},
    {"&uacute;", "ú"}, {"&Uacute;", "Ú"}, {"&uuml;", "ü"},   {"&Uuml;", "Ü"},   {"&ccedil;", "ç"},
    {"&Ccedil;", "Ç"}, {"&apos;", "'"},
}};

}  // namespace

std::string ParseNativeText(std::string_view text) {
  std::string out(text);
  if (out.find('&') == std::string::npos) return out;
  for (const auto &e : kEntities)
    if (out.find(e.entity) != std::string::npos) out = ReplaceAll(out, e.entity, e.text);
  return out;
}

std::string ParseText(std::string_view texto, bool decode, bool isUTF8) {
  if (decode) return ParseNativeText(DecodeToString(texto, isUTF8));
  std::string out = AnsiToNativeString(texto);
  out = ReplaceAll(out, "&", "&amp;");
  out = ReplaceAll(out, "<", "&lt;");
  out = ReplaceAll(out, ">", "&gt;");
  out = ReplaceAll(out, "\"", "&quot;");
  return ReplaceAll(out, "'", "&#39;");
}

size_t PosLast(std::string_view subStr, std::string_view s) {
  if (subStr.empty()) return 0;
  const size_t hit = s.rfind(subStr);
  return hit == std::string_view::npos ? 0 : hit + 1;
}

// ---- Text and numbers -----------------------------------------------------------------------

std::string OnlyNumber(std::string_view value) {
  std::string out;
  for (char c : value)
    if (IsDigit(c)) out += c;
  return out;
}

namespace {

// Sign, digits with at most one decimal separator ("." or ","), optional exponent; at least one
// digit before the exponent. Gives the text with "." as separator, ready for from_chars.
bool NormaliseDecimal(std::string_view s, std::string &out) {
  out.clear();
  size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    if (s[i] == '-') out += '-';
    ++i;
  }
  bool digits = false, separator = false;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (IsDigit(c)) {
      digits = true;
      out += c;
    } else if ((c == '.' || c == ',') && !separator) {
      separator = true;
      out += '.';
    } else {
      break;
    }
  }
  if (!digits) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    out += 'e';
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) out += s[i++];
    const size_t expStart = i;
    while (i < s.size() && IsDigit(s[i])) out += s[i++];
    if (i == expStart) return false;
  }
  return i == s.size();
}

}  // namespace

double StringToFloat(std::string_view numString) {
  const std::string_view text = TrimView(numString);
  std::string normalised;
  double value = 0;
  if (NormaliseDecimal(text, normalised)) {
    const char *first = normalised.data();
    const char *last = first + normalised.size();
    auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec == std::errc() && ptr == last) return value;
  }
  throw EConvertError("'" + std::string(text) + "' is not a valid floating point value");
}

double StringToFloatDef(std::string_view numString, double defaultValue) {
  if (numString.empty()) return defaultValue;
  try {
    return StringToFloat(numString);
  } catch (const EConvertError &) {
    return defaultValue;
  }
}

}  // namespace lumidoc
