// Text helpers of the toolkit: decoding of XML file bytes into the program's UTF-8 text, the
// entity decoding of the loaders, and small text, number and date utilities.
//
// "Native text" is UTF-8 in a std::string. "8-bit text" is a byte string in the one 8-bit code
// page of the program, Windows-1252 (Windows1252.h). Positions count bytes from 1; 0 is "not
// found". Nothing here depends on the process locale.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lumidoc {

// ---- Plain text -----------------------------------------------------------------------------

// Trim removes every character of code 32 or lower from both ends, TrimRight from the end.
std::string_view TrimView(std::string_view s);
std::string_view TrimRightView(std::string_view s);
std::string Trim(std::string_view s);
std::string TrimRight(std::string_view s);
// Maps only a-z to A-Z (and A-Z to a-z); lengths are kept.
std::string UpperCase(std::string_view s);
std::string LowerCase(std::string_view s);
// Position (from 0) of needle in haystack comparing ASCII letters without regard to case;
// npos when absent or when needle is empty.
size_t FindIgnoringCase(std::string_view haystack, std::string_view needle, size_t from = 0);
// haystack.find(needle, from), faster on long texts.
size_t FindText(std::string_view haystack, std::string_view needle, size_t from = 0);
// Every occurrence of from replaced by to, left to right, without rescanning replaced text.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

// ---- XML file bytes and encodings -----------------------------------------------------------

// The value of the encoding pseudo-attribute of the XML declaration (ObtemDeclaracaoXML), read
// as XML does: any letter case of "encoding", blanks around "=", either quote. Empty when there
// is no declaration or it names no encoding.
std::string DeclaredEncoding(std::string_view xml);
// True when the declaration names UTF-8 (any letter case).
bool XmlEhUTF8(std::string_view xml);

// The loaders' entry: the bytes of an XML file as native text. A UTF-8 byte-order mark is
// skipped and makes the bytes UTF-8. A declared UTF-8 document loses its declaration. A
// document declared UTF-8, with a byte-order mark or without a declared encoding is decoded
// by UTF8ToNativeString (a byte that forms no UTF-8 sequence is read as Windows-1252, the rest
// stays UTF-8); any other declared encoding is read as Windows-1252 and keeps its declaration.
// Never fails.
std::string ConverteXMLtoNativeString(std::string_view fileBytes);
// The same decoding with the declaration kept, so that positions in the text are those of the
// file (but for a byte-order mark).
std::string DecodeXmlBytes(std::string_view fileBytes);
// Native text as UTF-8 bytes with a UTF-8 declaration: unchanged when it declares UTF-8, else
// with `<?xml version="1.0" encoding="UTF-8"?>` in front.
std::string ConverteXMLtoUTF8(std::string_view xml);
// From the first "<?" through the first "?>" after it; empty when there is none.
std::string ObtemDeclaracaoXML(std::string_view xml);
std::string RemoverDeclaracaoXML(std::string_view xml);

// UTF-8 bytes as native text: valid sequences stay as they are, and each byte that forms none
// is read as Windows-1252 ("S\xC3\x89RIE A\xC7\xC3O" gives "SÉRIE AÇÃO").
std::string UTF8ToNativeString(std::string_view bytes);
// Native text is UTF-8 already: the same bytes.
std::string NativeStringToUTF8(std::string_view text);
// 8-bit text (Windows-1252) as native text; every byte gives one character.
std::string AnsiToNativeString(std::string_view bytes);
// Native text as 8-bit text; a character the code page cannot hold (or an invalid byte) becomes
// "?", and *lossless (when given) tells whether that happened.
std::string NativeStringToAnsi(std::string_view text, bool *lossless = nullptr);
// UTF8ToNativeString when strIsUTF8, else AnsiToNativeString.
std::string DecodeToString(std::string_view bytes, bool strIsUTF8);

// Decode true: the bytes decoded (DecodeToString) and then the character entities replaced in
// this order: &amp; &lt; &gt; &quot; &#39; the accented letters (&aacute;...&Ccedil;) &apos;.
// "&amp;" goes first, so "&amp;lt;" ends as "<". The replacements work on the UTF-8 text, so
// characters outside Windows-1252 survive. Decode false: the bytes read as Windows-1252 and
// & < > " ' written as entities.
std::string ParseText(std::string_view texto, bool decode = true, bool isUTF8 = false);
// The entity replacement of ParseText on text that is native already (what the loaders hold
// after ConverteXMLtoNativeString).
std::string ParseNativeText(std::string_view text);

// Position (from 1) of the last occurrence of subStr in s, 0 if none or subStr is empty.
size_t PosLast(std::string_view subStr, std::string_view s);

// ---- Text and numbers -----------------------------------------------------------------------

// The text unchanged (report captions are wrapped in it).
inline std::string LmdStr(std::string_view s) { return std::string(s); }
// The ASCII digits of the value, in order.
std::string OnlyNumber(std::string_view value);
inline bool EstaVazio(std::string_view value) { return value.empty(); }
inline bool NaoEstaVazio(std::string_view value) { return !value.empty(); }

// A decimal number with "." or "," as the decimal separator (no grouping), blanks around
// allowed. Raises EConvertError "'text' não é um número decimal válido".
double StringToFloat(std::string_view numString);
// The default for an empty or unreadable text; never raises.
double StringToFloatDef(std::string_view numString, double defaultValue);

// Character counts and cuts of native text: a character is a UTF-8 code point (an invalid byte
// counts as one character), so a cut never falls inside a character. Positions from 1.
size_t Utf8Length(std::string_view s);
std::string_view Utf8Copy(std::string_view s, size_t position, size_t count);

// AString padded with caracter to nLen characters on the left (PadLeft) or right (PadRight);
// a longer text keeps its first nLen characters with both.
std::string PadLeft(std::string_view aString, int nLen, char caracter = ' ');
std::string PadRight(std::string_view aString, int nLen, char caracter = ' ');
// PadLeft(Trim(texto), tamanho, '0').
std::string Poem_Zeros(std::string_view texto, int tamanho);
std::string Poem_Zeros(int64_t numInteiro, int tamanho);
// The decimal text (minus sign in front) through Poem_Zeros: 123456 in 4 gives "1234".
// Not the dfeAuxiliar function of the same name.
std::string IntToStrZero(int64_t numInteiro, int tamanho);
// Without its leading "0" characters, but never shorter than one character.
std::string RemoveZerosEsquerda(std::string_view aNumStr);

// ---- Numbers and dates in the Brazilian style, whatever the process locale -----------------

// "0" when decimalDigits <= 0; else "," (with the thousands separator) + "0." + the zeros.
std::string FloatMask(int16_t decimalDigits = 2, bool useThousandSeparator = true);
// The number by the pattern ("0" digit, "#" optional digit, "." decimal point, "," anywhere
// before it turns grouping on) with "," as decimal and "." as thousands separator. Rounded half
// away from zero on the decimal value. An empty pattern is ",0.00".
std::string FormatFloatBr(double aValue, std::string_view aFormat = {});

// Date patterns: dd mm yyyy hh nn ss (any case; "mm" after an hour element is the minute;
// also d m yy h n s zzz), "/" and ":" as the separators, text in quotes and other characters
// copied. An empty pattern is "DD/MM/YYYY hh:nn:ss".
std::string FormatDateTimeBr(double aDate, std::string_view aFormat = {});
// The date part only (the time of day cut off); an empty pattern is "DD/MM/YYYY".
std::string FormatDateBr(double aDateTime, std::string_view aFormat = {});
// A date in the order of the pattern's d, m and y (default day/month/year) with "/" between,
// then an optional time h:n[:s[.zzz]]. "0" and "" give 0. Raises EConvertError
// "'text' não é uma data e hora válida".
double StringToDateTime(std::string_view dateTimeString, std::string_view format = {});
double StringToDateTimeDef(std::string_view dateTimeString, double defaultValue,
                           std::string_view format = {});

// ---- System errors --------------------------------------------------------------------------

// What a system error code (errno) means, in Portuguese whatever the process locale.
std::string DescricaoDoErro(int erro);
// "Não foi possível abrir o arquivo "caminho": <DescricaoDoErro>." (the message of EFOpenError)
std::string MensagemDeAbertura(const std::string &caminho, int erro);

// ---- Paths and lists ------------------------------------------------------------------------

// Trimmed, with a trailing "/" when not empty.
std::string PathWithDelim(std::string_view aPath);
// The folder of the running executable, with its trailing "/" ("./" when it cannot be read).
std::string PastaDoPrograma();
using TSplitResult = std::vector<std::string>;
// Splits aText at every delimiter (blanks do not split); an item that begins with the quote
// character runs to the closing quote and may hold the delimiter (a doubled quote inside is one
// quote). Appends the items; returns their count (0 for an empty text).
int AddDelimitedTextToList(std::string_view aText, char aDelimiter,
                           std::vector<std::string> &aStringList, char aQuoteChar = '"');
TSplitResult Split(char aDelimiter, std::string_view aString);

}  // namespace lumidoc
