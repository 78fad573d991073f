#include "LmdUtil.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <system_error>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

namespace {

// Both searches test three bytes of the needle, its first, middle and last, at sixteen
// starting positions at once, and compare the rest only where all match: tags begin with "<"
// and end with ">", so the middle byte is what sets most positions apart. Letters match either case
// when ignoreCase (a letter's two cases differ only in bit 0x20).
template <bool ignoreCase>
bool SameBytes(const char *text, const char *needle, size_t count) {
  for (size_t k = 0; k < count; ++k)
    if (ignoreCase ? ToUpperAscii(text[k]) != ToUpperAscii(needle[k]) : text[k] != needle[k])
      return false;
  return true;
}

constexpr bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

#if defined(__SSE2__)
// Tests sixteen bytes at once against one byte of the needle.
class ByteTest {
 public:
  ByteTest(char c, bool ignoreCase)
      : fold_(ignoreCase && IsAsciiLetter(c)), byte_(_mm_set1_epi8(fold_ ? char(c | 0x20) : c)) {}
  __m128i Matches(const char *at) const {
    __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(at));
    if (fold_) block = _mm_or_si128(block, _mm_set1_epi8(0x20));
    return _mm_cmpeq_epi8(block, byte_);
  }

 private:
  bool fold_;
  __m128i byte_;
};
#endif

template <bool ignoreCase>
size_t FindBytes(std::string_view haystack, std::string_view needle, size_t from) {
  const size_t m = needle.size();
  if (from > haystack.size() || m > haystack.size() - from) return std::string_view::npos;
  if (m == 0) return from;
  const char *const s = haystack.data();
  if (m == 1 && !(ignoreCase && IsAsciiLetter(needle[0]))) {
    const void *hit = std::memchr(s + from, needle[0], haystack.size() - from);
    return hit ? static_cast<size_t>(static_cast<const char *>(hit) - s) : std::string_view::npos;
  }
  const size_t lastStart = haystack.size() - m;
  size_t i = from;
#if defined(__SSE2__)
  if (m >= 2) {
    const size_t middle = (m - 1) / 2;
    const ByteTest first(needle[0], ignoreCase), mid(needle[middle], ignoreCase),
        last(needle[m - 1], ignoreCase);
    for (; i + 15 <= lastStart; i += 16) {
      unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(
          _mm_and_si128(_mm_and_si128(first.Matches(s + i), last.Matches(s + i + m - 1)),
                        mid.Matches(s + i + middle))));
      for (; mask != 0; mask &= mask - 1) {
        const size_t at = i + static_cast<size_t>(__builtin_ctz(mask));
        if (SameBytes<ignoreCase>(s + at + 1, needle.data() + 1, m - 2)) return at;
      }
    }
  }
#endif
  for (; i <= lastStart; ++i)
    if (SameBytes<ignoreCase>(s + i, needle.data(), m)) return i;
  return std::string_view::npos;
}

}  // namespace

size_t FindText(std::string_view haystack, std::string_view needle, size_t from) {
  return FindBytes<false>(haystack, needle, from);
}

size_t FindIgnoringCase(std::string_view haystack, std::string_view needle, size_t from) {
  if (needle.empty()) return std::string_view::npos;
  return FindBytes<true>(haystack, needle, from);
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
  const size_t p = FindText(xml, "<?");
  if (p == std::string_view::npos) return "";
  const size_t q = FindText(xml, "?>", p + 2);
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

std::string DecodeXmlBytes(std::string_view fileBytes) {
  if (fileBytes.substr(0, kUtf8Bom.size()) == kUtf8Bom)  // UTF-8 whatever the declaration says
    return UTF8ToNativeString(fileBytes.substr(kUtf8Bom.size()));
  const std::string encoding = LowerCase(DeclaredEncoding(fileBytes));
  if (encoding == "utf-8" || encoding.empty()) return UTF8ToNativeString(fileBytes);
  return AnsiToNativeString(fileBytes);
}

std::string ConverteXMLtoNativeString(std::string_view fileBytes) {
  std::string text = DecodeXmlBytes(fileBytes);
  return XmlEhUTF8(text) ? RemoverDeclaracaoXML(text) : text;
}

std::string ConverteXMLtoUTF8(std::string_view xml) {
  if (XmlEhUTF8(xml)) return std::string(xml);
  std::string out = R"(<?xml version="1.0" encoding="UTF-8"?>)";
  out.append(xml);
  return out;
}

// One stray byte does not make the whole text Windows-1252: the valid sequences stay as they
// are and only the bytes that form none are read through the code page.
std::string UTF8ToNativeString(std::string_view bytes) {
  if (IsValidUtf8(bytes)) return std::string(bytes);
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 8);
  for (size_t i = 0; i < bytes.size();) {
    const size_t start = i;
    char32_t cp = 0;
    if (NextUtf8CodePoint(bytes, i, cp))
      out.append(bytes, start, i - start);
    else
      AppendUtf8(out, Windows1252ToCodePoint(static_cast<uint8_t>(bytes[start])));
  }
  return out;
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
  // No replacement puts an "&" before the first one, so the searches start there.
  const size_t firstAmpersand = out.find('&');
  if (firstAmpersand == std::string::npos) return out;
  for (const auto &e : kEntities) {
    if (out.find(e.entity, firstAmpersand) == std::string::npos) continue;
    out.replace(firstAmpersand, std::string::npos,
                ReplaceAll(std::string_view(out).substr(firstAmpersand), e.entity, e.text));
  }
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

// An optional "-", digits (at least one) and at most one ".": what NormaliseDecimal gives back
// unchanged.
bool IsPlainDecimal(std::string_view s) {
  size_t i = !s.empty() && s[0] == '-' ? 1 : 0;
  bool digits = false, point = false;
  for (; i < s.size(); ++i) {
    if (IsDigit(s[i]))
      digits = true;
    else if (s[i] == '.' && !point)
      point = true;
    else
      return false;
  }
  return digits;
}

// The value of a plain decimal of at most 15 significant digits and 22 decimals, as from_chars
// gives it: its digits and the power of ten are exact doubles, so the one rounding of the
// division is the correct rounding of the decimal. False for longer decimals.
bool ShortDecimalValue(std::string_view s, double &out) {
  static constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                            1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  const bool negative = !s.empty() && s[0] == '-';
  uint64_t digits = 0;
  int significant = 0, decimals = 0;
  bool point = false;
  for (size_t i = negative ? 1 : 0; i < s.size(); ++i) {
    if (s[i] == '.') {
      point = true;
      continue;
    }
    if (significant > 0 || s[i] != '0') ++significant;
    if (significant > 15) return false;
    digits = digits * 10 + static_cast<uint64_t>(s[i] - '0');
    if (point && ++decimals > 22) return false;
  }
  const double value = static_cast<double>(digits) / kPowersOfTen[decimals];
  out = negative ? -value : value;
  return true;
}

}  // namespace

double StringToFloat(std::string_view numString) {
  const std::string_view text = TrimView(numString);
  double value = 0;
  if (IsPlainDecimal(text)) {
    if (ShortDecimalValue(text, value)) return value;
    // Already in the form that from_chars reads.
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc() && ptr == text.data() + text.size()) return value;
  }
  std::string normalised;
  if (NormaliseDecimal(text, normalised)) {
    const char *first = normalised.data();
    const char *last = first + normalised.size();
    auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec == std::errc() && ptr == last) return value;
  }
  throw EConvertError("'" + std::string(text) + "' não é um número decimal válido");
}

double StringToFloatDef(std::string_view numString, double defaultValue) {
  if (numString.empty()) return defaultValue;
  try {
    return StringToFloat(numString);
  } catch (const EConvertError &) {
    return defaultValue;
  }
}

// ---- Characters, padding and zeros ---------------------------------------------------------

size_t Utf8Length(std::string_view s) {
  size_t count = 0;
  char32_t cp = 0;
  for (size_t i = 0; i < s.size(); ++count) NextUtf8CodePoint(s, i, cp);
  return count;
}

namespace {

// Byte offset of the character with index `chars` (from 0), or s.size() past the end.
size_t Utf8Offset(std::string_view s, size_t chars) {
  size_t i = 0;
  char32_t cp = 0;
  while (chars > 0 && i < s.size()) {
    NextUtf8CodePoint(s, i, cp);
    --chars;
  }
  return i;
}

}  // namespace

std::string_view Utf8Copy(std::string_view s, size_t position, size_t count) {
  if (position < 1) position = 1;
  const size_t first = Utf8Offset(s, position - 1);
  const std::string_view rest = s.substr(first);
  return rest.substr(0, Utf8Offset(rest, count));
}

std::string PadLeft(std::string_view aString, int nLen, char caracter) {
  if (nLen <= 0) return "";
  const size_t wanted = static_cast<size_t>(nLen);
  const size_t length = Utf8Length(aString);
  if (length >= wanted) return std::string(Utf8Copy(aString, 1, wanted));
  return std::string(wanted - length, caracter) + std::string(aString);
}

std::string PadRight(std::string_view aString, int nLen, char caracter) {
  if (nLen <= 0) return "";
  const size_t wanted = static_cast<size_t>(nLen);
  const size_t length = Utf8Length(aString);
  if (length >= wanted) return std::string(Utf8Copy(aString, 1, wanted));
  return std::string(aString) + std::string(wanted - length, caracter);
}

std::string Poem_Zeros(std::string_view texto, int tamanho) {
  return PadLeft(TrimView(texto), tamanho, '0');
}

std::string Poem_Zeros(int64_t numInteiro, int tamanho) {
  return IntToStrZero(numInteiro, tamanho);
}

std::string IntToStrZero(int64_t numInteiro, int tamanho) {
  return Poem_Zeros(std::to_string(numInteiro), tamanho);
}

std::string RemoveZerosEsquerda(std::string_view aNumStr) {
  size_t i = 0;
  while (i + 1 < aNumStr.size() && aNumStr[i] == '0') ++i;
  return std::string(aNumStr.substr(i));
}

// ---- Numbers -------------------------------------------------------------------------------

std::string FloatMask(int16_t decimalDigits, bool useThousandSeparator) {
  if (decimalDigits <= 0) return "0";
  return std::string(useThousandSeparator ? "," : "") + "0." +
         std::string(static_cast<size_t>(decimalDigits), '0');
}

namespace {

struct NumberPattern {
  std::string prefix, suffix;
  size_t minIntegerDigits = 0;
  size_t decimals = 0;       // digit places after the point
  size_t fixedDecimals = 0;  // of which "0" places (always shown)
  bool grouping = false;
};

NumberPattern ParseNumberPattern(std::string_view format) {
  NumberPattern p;
  const size_t first = format.find_first_of("0#.,");
  if (first == std::string_view::npos) {
    p.prefix = std::string(format);
    return p;
  }
  const size_t last = format.find_last_of("0#.,");
  p.prefix = std::string(format.substr(0, first));
  p.suffix = std::string(format.substr(last + 1));
  const std::string_view core = format.substr(first, last - first + 1);
  const size_t point = core.find('.');
  const std::string_view integer = core.substr(0, point);
  p.grouping = integer.find(',') != std::string_view::npos;
  for (char c : integer)
    if (c == '0') ++p.minIntegerDigits;
  if (point != std::string_view::npos) {
    for (char c : core.substr(point + 1)) {
      if (c == '0') ++p.fixedDecimals;
      if (c == '0' || c == '#') ++p.decimals;
    }
  }
  return p;
}

// The digits of |value| rounded half away from zero at `decimals` places, on the shortest
// decimal form that reads back as the same double.
void RoundedDigits(double value, size_t decimals, std::string &integer, std::string &fraction) {
  char buffer[400];
  auto [end, ec] =
      std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed);
  const std::string_view text(buffer, ec == std::errc() ? static_cast<size_t>(end - buffer) : 0);
  const size_t point = text.find('.');
  integer = std::string(text.substr(0, point));
  fraction = point == std::string_view::npos ? "" : std::string(text.substr(point + 1));
  if (fraction.size() > decimals) {
    const bool up = fraction[decimals] >= '5';
    fraction.resize(decimals);
    if (up) {
      std::string digits = integer + fraction;
      size_t i = digits.size();
      while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
      if (i == 0)
        digits.insert(digits.begin(), '1');
      else
        ++digits[i - 1];
      integer = digits.substr(0, digits.size() - decimals);
      fraction = digits.substr(digits.size() - decimals);
    }
  }
  fraction.resize(decimals, '0');
}

}  // namespace

std::string FormatFloatBr(double aValue, std::string_view aFormat) {
  if (std::isnan(aValue)) return "NAN";
  if (std::isinf(aValue)) return aValue < 0 ? "-INF" : "INF";
  static const std::string defaultFormat = FloatMask(2, true);
  // Item lists format thousands of numbers with the same few patterns: the last one is kept.
  thread_local std::string lastFormat;
  thread_local NumberPattern lastPattern;
  const std::string_view format = aFormat.empty() ? std::string_view(defaultFormat) : aFormat;
  if (format != lastFormat) {
    lastPattern = ParseNumberPattern(format);
    lastFormat = std::string(format);
  }
  const NumberPattern &p = lastPattern;
  std::string integer, fraction;
  RoundedDigits(aValue, p.decimals, integer, fraction);
  const size_t significant = integer.find_first_not_of('0');
  integer = significant == std::string::npos ? "" : integer.substr(significant);
  if (integer.size() < p.minIntegerDigits)
    integer.insert(0, p.minIntegerDigits - integer.size(), '0');
  while (fraction.size() > p.fixedDecimals && fraction.back() == '0') fraction.pop_back();
  std::string grouped;
  for (size_t i = 0; i < integer.size(); ++i) {
    if (p.grouping && i > 0 && (integer.size() - i) % 3 == 0) grouped += '.';
    grouped += integer[i];
  }
  const bool nonZero = (integer + fraction).find_first_not_of('0') != std::string::npos;
  std::string out = p.prefix;
  if (aValue < 0 && nonZero) out += '-';
  out += grouped;
  if (!fraction.empty()) out += "," + fraction;
  return out + p.suffix;
}

// ---- Dates ---------------------------------------------------------------------------------

namespace {

std::string TwoDigits(int value) {
  std::string s = std::to_string(value);
  return s.size() < 2 ? "0" + s : s;
}

}  // namespace

std::string FormatDateTimeBr(double aDate, std::string_view aFormat) {
  const std::string_view format = aFormat.empty() ? "DD/MM/YYYY hh:nn:ss" : aFormat;
  const DateParts d = DecodeDateTime(aDate);
  std::string out;
  bool afterHour = false;
  for (size_t i = 0; i < format.size();) {
    const char c = ToLowerAscii(format[i]);
    if (c == '"' || c == '\'') {
      const size_t close = format.find(format[i], i + 1);
      const size_t stop = close == std::string_view::npos ? format.size() : close;
      out.append(format.substr(i + 1, stop - i - 1));
      i = stop == format.size() ? stop : stop + 1;
      continue;
    }
    size_t run = 1;
    while (i + run < format.size() && ToLowerAscii(format[i + run]) == c) ++run;
    const auto number = [&](int value) {
      out += run >= 2 ? TwoDigits(value) : std::to_string(value);
    };
    switch (c) {
      case 'd':
        number(d.day), afterHour = false;
        break;
      case 'm':
        number(afterHour ? d.minute : d.month), afterHour = false;
        break;
      case 'y':
        out += run <= 2 ? TwoDigits(d.year % 100) : std::to_string(d.year);
        break;
      case 'h':
        number(d.hour), afterHour = true;
        break;
      case 'n':
        number(d.minute), afterHour = false;
        break;
      case 's':
        number(d.second), afterHour = false;
        break;
      case 'z': {
        const std::string ms = std::to_string(d.millisecond);
        out += run >= 3 ? std::string(3 - ms.size(), '0') + ms : ms;
        break;
      }
      default:
        out.append(format.substr(i, run));
        break;
    }
    i += run;
  }
  return out;
}

std::string FormatDateBr(double aDateTime, std::string_view aFormat) {
  return FormatDateTimeBr(std::trunc(aDateTime), aFormat.empty() ? "DD/MM/YYYY" : aFormat);
}

namespace {

bool ReadNumber(std::string_view s, size_t &i, int &value, size_t &digits) {
  digits = 0;
  value = 0;
  while (i < s.size() && IsDigit(s[i]) && digits < 9) value = value * 10 + (s[i++] - '0'), ++digits;
  return digits > 0 && (i == s.size() || !IsDigit(s[i]));
}

bool ReadTime(std::string_view s, size_t &i, double &time) {
  int h = 0, n = 0, sec = 0, ms = 0;
  size_t digits = 0;
  if (!ReadNumber(s, i, h, digits) || i >= s.size() || s[i] != ':') return false;
  ++i;
  if (!ReadNumber(s, i, n, digits)) return false;
  if (i < s.size() && s[i] == ':') {
    ++i;
    if (!ReadNumber(s, i, sec, digits)) return false;
    if (i < s.size() && s[i] == '.') {
      ++i;
      if (!ReadNumber(s, i, ms, digits)) return false;
    }
  }
  return TryEncodeTime(h, n, sec, ms, time);
}

// The order of day, month and year in a date pattern: indexes 0 = day, 1 = month, 2 = year.
std::array<int, 3> DateOrder(std::string_view format) {
  std::array<std::pair<size_t, int>, 3> at = {{{FindIgnoringCase(format, "d"), 0},
                                               {FindIgnoringCase(format, "m"), 1},
                                               {FindIgnoringCase(format, "y"), 2}}};
  if (at[0].first == std::string_view::npos || at[1].first == std::string_view::npos ||
      at[2].first == std::string_view::npos)
    return {0, 1, 2};
  std::sort(at.begin(), at.end());
  return {at[0].second, at[1].second, at[2].second};
}

bool ReadDateTime(std::string_view s, std::string_view format, double &out) {
  size_t i = 0;
  double time = 0;
  if (s.find('/') == std::string_view::npos) {  // a time alone
    if (!ReadTime(s, i, time) || i != s.size()) return false;
    out = time;
    return true;
  }
  std::array<int, 3> parts{};
  std::array<size_t, 3> digits{};
  const std::array<int, 3> order = DateOrder(format.empty() ? "dd/mm/yyyy" : format);
  for (size_t k = 0; k < 3; ++k) {
    if (k > 0) {
      if (i >= s.size() || s[i] != '/') return false;
      ++i;
    }
    int value = 0;
    if (!ReadNumber(s, i, value, digits[static_cast<size_t>(order[k])])) return false;
    parts[static_cast<size_t>(order[k])] = value;
  }
  int year = parts[2];
  if (digits[2] <= 2) year += year < 50 ? 2000 : 1900;
  double date = 0;
  if (!TryEncodeDate(year, parts[1], parts[0], date)) return false;
  if (i < s.size()) {
    if (s[i] != ' ' && s[i] != 'T') return false;
    while (i < s.size() && (s[i] == ' ' || s[i] == 'T')) ++i;
    if (!ReadTime(s, i, time) || i != s.size()) return false;
  }
  out = date + time;
  return true;
}

}  // namespace

double StringToDateTime(std::string_view dateTimeString, std::string_view format) {
  const std::string_view text = TrimView(dateTimeString);
  if (text.empty() || text == "0") return 0;
  double value = 0;
  if (!ReadDateTime(text, format, value))
    throw EConvertError("'" + std::string(text) + "' não é uma data e hora válida");
  return value;
}

double StringToDateTimeDef(std::string_view dateTimeString, double defaultValue,
                           std::string_view format) {
  if (dateTimeString.empty()) return defaultValue;
  try {
    return StringToDateTime(dateTimeString, format);
  } catch (const EConvertError &) {
    return defaultValue;
  }
}

// ---- Paths and lists ------------------------------------------------------------------------

std::string PathWithDelim(std::string_view aPath) {
  std::string path = Trim(aPath);
  if (!path.empty() && path.back() != '/') path += '/';
  return path;
}

std::string PastaDoPrograma() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return "./";
  std::string pasta = exe.parent_path().string();
  if (pasta.empty() || pasta.back() != '/') pasta += '/';
  return pasta;
}

int AddDelimitedTextToList(std::string_view aText, char aDelimiter,
                           std::vector<std::string> &aStringList, char aQuoteChar) {
  if (aText.empty()) return 0;
  int count = 0;
  size_t i = 0;
  for (;;) {
    std::string item;
    if (aText[i] == aQuoteChar) {
      for (++i; i < aText.size(); ++i) {
        if (aText[i] != aQuoteChar) {
          item += aText[i];
        } else if (i + 1 < aText.size() && aText[i + 1] == aQuoteChar) {
          item += aQuoteChar;
          ++i;
        } else {
          ++i;
          break;
        }
      }
    }
    while (i < aText.size() && aText[i] != aDelimiter) item += aText[i++];
    aStringList.push_back(std::move(item));
    ++count;
    if (i >= aText.size()) break;
    ++i;                      // the delimiter
    if (i == aText.size()) {  // a delimiter at the very end gives a last empty item
      aStringList.emplace_back();
      ++count;
      break;
    }
  }
  return count;
}

TSplitResult Split(char aDelimiter, std::string_view aString) {
  TSplitResult items;
  AddDelimitedTextToList(aString, aDelimiter, items, '"');
  return items;
}

// ---- System errors --------------------------------------------------------------------------

std::string DescricaoDoErro(int erro) {
  switch (erro) {
    case ENOENT:
      return "o arquivo ou a pasta não existe";
    case EACCES:
    case EPERM:
      return "sem permissão";
    case EISDIR:
      return "é uma pasta";
    case ENOTDIR:
      return "um dos nomes do caminho não é uma pasta";
    case ENOSPC:
      return "não há espaço no dispositivo";
    case EDQUOT:
      return "a cota de disco acabou";
    case EROFS:
      return "o sistema de arquivos é somente leitura";
    case EIO:
      return "erro de entrada e saída";
    case EPIPE:
      return "a saída foi fechada";
    case EINTR:
      return "a espera foi interrompida (o programa foi parado)";
    case EBADF:
      return "a saída não está aberta";
    case ENAMETOOLONG:
      return "o nome é longo demais";
    case ELOOP:
      return "há links simbólicos demais no caminho";
    case EMFILE:
    case ENFILE:
      return "há arquivos abertos demais";
    case EEXIST:
      return "o arquivo já existe";
    case EXDEV:
      return "o destino está em outro sistema de arquivos";
    case ENOMEM:
      return "falta memória";
    default:
      return "erro do sistema " + std::to_string(erro);
  }
}

std::string MensagemDeAbertura(const std::string &caminho, int erro) {
  return "Não foi possível abrir o arquivo \"" + caminho + "\": " + DescricaoDoErro(erro) + ".";
}

}  // namespace lumidoc
