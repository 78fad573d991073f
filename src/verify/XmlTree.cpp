/*
 * Prepares the XML libraries, turns a file's bytes into one tree and finds nodes in it by local
 * name. EnsureXmlSecurity does the process-wide set-up once but installs the libxml2 error
 * handlers at each call, so each thread that uses them has to call it. libxmlsec1 errors land in a
 * per-thread text that stays until the next error or ClearXmlSecError. ParseFile hands over an
 * owned document; the nodes returned by Child and Descendant belong to it and die with it.
 */
#include "XmlTree.h"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <xmlsec/crypto.h>
#include <xmlsec/errors.h>
#include <xmlsec/xmlsec.h>

#include <mutex>
#include <stdexcept>

namespace lumidoc::verify {

namespace {

thread_local std::string lastXmlSecError;

void KeepXmlSecError(const char *, int, const char *, const char *, const char *subject, int,
                     const char *message) {
  // Each error replaces the one before, and either string may be null. A subject "a" with a
  // message "b" is kept as "a: b".
  lastXmlSecError = message ? message : "";
  if (subject && *subject) lastXmlSecError = std::string(subject) + ": " + lastXmlSecError;
}

void Silent(void *, const char *, ...) {}
void SilentStructured(void *, xmlErrorPtr) {}

constexpr std::string_view kWrapperOpen = "<lumidoc-arquivo>";
constexpr std::string_view kWrapperClose = "</lumidoc-arquivo>";

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The value of encoding="..." inside an XML declaration.
std::string DeclaredEncoding(std::string_view declaration) {
  const size_t at = declaration.find("encoding");
  if (at == std::string_view::npos) return {};
  size_t quote = declaration.find_first_of("\"'", at);
  if (quote == std::string_view::npos) return {};
  // The closing quote must be the same character as the opening one, as XML allows both kinds.
  const size_t end = declaration.find(declaration[quote], quote + 1);
  if (end == std::string_view::npos) return {};
  return std::string(declaration.substr(quote + 1, end - quote - 1));
}

}  // namespace

void EnsureXmlSecurity() {
  static std::once_flag once;
  static std::string failure;
  // The failure is stored, not thrown here: an exception would leave the flag unset and the set-up
  // would run again on the next call. This way each later caller gets the same error. The callback
  // goes in before xmlSecInit so that set-up errors reach it too.
  std::call_once(once, [] {
    xmlInitParser();
    xmlSecErrorsSetCallback(KeepXmlSecError);
    if (xmlSecInit() < 0 || xmlSecCheckVersion() != 1 || xmlSecCryptoAppInit(nullptr) < 0 ||
        xmlSecCryptoInit() < 0)
      failure = "Não foi possível iniciar a biblioteca de assinaturas XML (libxmlsec1).";
  });
  // libxml2 keeps its error handlers per thread.
  xmlSetGenericErrorFunc(nullptr, Silent);
  xmlSetStructuredErrorFunc(nullptr, SilentStructured);
  if (!failure.empty()) throw std::runtime_error(failure);
}

std::string LastXmlSecError() { return lastXmlSecError; }
void ClearXmlSecError() { lastXmlSecError.clear(); }

XmlDocPtr ParseFile(std::string_view bytes, size_t maxBytes, std::string &error) {
  if (bytes.size() > maxBytes) {
    error = "o arquivo é grande demais para ser conferido (" + std::to_string(bytes.size() >> 20) +
            " MiB)";
    return nullptr;
  }
  // Behind the wrapper's opening tag a byte order mark would become character data.
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  // Each document's XML declaration is taken out, as it may only open a file; the first one
  // names the encoding of all.
  std::string text;
  text.reserve(bytes.size() + kWrapperOpen.size() + kWrapperClose.size());
  text += kWrapperOpen;
  std::string encoding;
  bool first = true;
  for (size_t at = 0; at < bytes.size();) {
    const size_t decl = bytes.find("<?xml", at);
    // The blank tells a declaration from other instructions with the same beginning, such as
    // "<?xml-stylesheet", which are kept.
    const bool isDeclaration =
        decl != std::string_view::npos && decl + 5 < bytes.size() && IsBlank(bytes[decl + 5]);
    const size_t end = isDeclaration ? bytes.find("?>", decl) : std::string_view::npos;
    if (!isDeclaration || end == std::string_view::npos) {
      // Copying up to and including the '<' moves `at` past this match, so the loop advances and
      // the next search cannot find it again.
      const size_t upTo = decl == std::string_view::npos ? bytes.size() : decl + 1;
      text.append(bytes.substr(at, upTo - at));
      at = upTo;
      continue;
    }
    text.append(bytes.substr(at, decl - at));
    // The declaration is cut out, so its encoding has to be passed to the parser separately. If
    // the first declaration names none, later ones are not consulted.
    if (first) encoding = DeclaredEncoding(bytes.substr(decl, end - decl));
    first = false;
    at = end + 2;
  }
  text += kWrapperClose;

  xmlParserCtxtPtr context = xmlNewParserCtxt();
  if (!context) {
    error = "memória insuficiente para ler o XML";
    return nullptr;
  }
  const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_COMPACT;
  XmlDocPtr doc(xmlCtxtReadMemory(context, text.data(), static_cast<int>(text.size()), "arquivo",
                                  encoding.empty() ? nullptr : encoding.c_str(), options));
  if (!doc || !context->wellFormed) {
    doc.reset();
    // The error belongs to the context, so it is copied before the context is freed.
    const xmlError *last = xmlCtxtGetLastError(context);
    std::string message = last && last->message ? last->message : "erro desconhecido";
    while (!message.empty() && IsBlank(message.back())) message.pop_back();
    // A DOCTYPE is not allowed inside an element, so the wrapper makes such a file fail to parse.
    // The search only picks a clearer message for that failure.
    if (bytes.find("<!DOCTYPE") != std::string_view::npos)
      error = "o XML traz uma declaração DOCTYPE, que os documentos fiscais não usam";
    else
      error = "XML mal formado na linha " + std::to_string(last ? last->line : 0) + ": " + message;
  }
  xmlFreeParserCtxt(context);
  return doc;
}

// libxml2 keeps the prefix apart from the name, so "ds:Signature" matches "Signature".
bool IsElement(const xmlNode *node, std::string_view localName) {
  return node && node->type == XML_ELEMENT_NODE &&
         localName == reinterpret_cast<const char *>(node->name);
}

xmlNode *Child(const xmlNode *parent, std::string_view localName) {
  if (!parent) return nullptr;
  for (xmlNode *child = parent->children; child; child = child->next)
    if (IsElement(child, localName)) return child;
  return nullptr;
}

// Takes the first match at each step and does not go back: for "a/b" with two a elements, a b
// under the second is not found. An empty path returns the starting node.
xmlNode *Descendant(const xmlNode *parent, std::string_view path) {
  const xmlNode *node = parent;
  while (node && !path.empty()) {
    const size_t slash = path.find('/');
    node = Child(node, path.substr(0, slash));
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<xmlNode *>(node);
}

// Joins the text of all nested nodes, not just the direct text.
std::string Text(const xmlNode *node) {
  if (!node) return {};
  xmlChar *content = xmlNodeGetContent(node);
  std::string text = content ? reinterpret_cast<const char *>(content) : "";
  xmlFree(content);
  return text;
}

// A missing attribute and an empty one both give an empty text.
std::string Attribute(const xmlNode *node, const char *name) {
  if (!node) return {};
  xmlChar *value = xmlGetProp(node, reinterpret_cast<const xmlChar *>(name));
  std::string text = value ? reinterpret_cast<const char *>(value) : "";
  xmlFree(value);
  return text;
}

}  // namespace lumidoc::verify
