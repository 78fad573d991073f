#include "XmlTree.h"

#include <libxml/c14n.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlIO.h>
#include <libxml/xmlerror.h>

#include <mutex>

#include "LmdUtil.h"
#include "Windows1252.h"

namespace lumidoc::xml {

namespace {

void Silent(void *, const char *, ...) {}
void SilentStructured(void *, xmlErrorPtr) {}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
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

// Where the parse of one document stands: the depth of open elements, and the offset just after
// the root element's end tag once it is read.
struct Progress {
  int depth = 0;
  bool started = false;
  size_t end = std::string_view::npos;
};

xmlSAXHandler defaultSax;

void StartElement(void *context, const xmlChar *localname, const xmlChar *prefix,
                  const xmlChar *uri, int nbNamespaces, const xmlChar **namespaces,
                  int nbAttributes, int nbDefaulted, const xmlChar **attributes) {
  auto *parser = static_cast<xmlParserCtxtPtr>(context);
  auto *progress = static_cast<Progress *>(parser->_private);
  ++progress->depth;
  progress->started = true;
  defaultSax.startElementNs(context, localname, prefix, uri, nbNamespaces, namespaces, nbAttributes,
                            nbDefaulted, attributes);
}

// The root's end is where this document ends: what follows may be the next one, which the
// parser would take for content after the document.
void EndElement(void *context, const xmlChar *localname, const xmlChar *prefix,
                const xmlChar *uri) {
  auto *parser = static_cast<xmlParserCtxtPtr>(context);
  auto *progress = static_cast<Progress *>(parser->_private);
  defaultSax.endElementNs(context, localname, prefix, uri);
  if (--progress->depth == 0) {
    // The text is UTF-8 and read without conversion: the input's own count is the offset.
    const xmlParserInputPtr input = parser->input;
    progress->end =
        static_cast<size_t>(input->consumed) + static_cast<size_t>(input->cur - input->base);
    xmlStopParser(parser);
  }
}

// libxml2's reasons in the user's language; the rare others are named by their number.
std::string Reason(const xmlError *error) {
  switch (error ? error->code : XML_ERR_INTERNAL_ERROR) {
    case XML_ERR_INVALID_CHARREF:
    case XML_ERR_INVALID_HEX_CHARREF:
    case XML_ERR_INVALID_DEC_CHARREF:
      return "referência de caractere malformada";
    case XML_ERR_UNDECLARED_ENTITY:
    case XML_WAR_UNDECLARED_ENTITY:
      return "entidade não declarada";
    case XML_ERR_ENTITYREF_SEMICOL_MISSING:
      return "referência de entidade sem o ponto e vírgula (um \"&\" solto no texto?)";
    case XML_ERR_INVALID_CHAR:
      return "caractere que o XML não permite";
    case XML_ERR_INVALID_ENCODING:
      return "bytes que não formam texto na codificação do arquivo";
    case XML_ERR_TAG_NAME_MISMATCH:
      return "a marca de fechamento não é a da marca aberta";
    case XML_ERR_TAG_NOT_FINISHED:
    case XML_ERR_DOCUMENT_END:
      return error->code == XML_ERR_DOCUMENT_END ? "conteúdo depois do fim do documento"
                                                 : "o texto termina antes de fechar uma marca";
    case XML_ERR_GT_REQUIRED:
    case XML_ERR_LTSLASH_REQUIRED:
    case XML_ERR_NAME_REQUIRED:
    case XML_ERR_SPACE_REQUIRED:
    case XML_ERR_EQUAL_REQUIRED:
    case XML_ERR_ATTRIBUTE_NOT_STARTED:
    case XML_ERR_ATTRIBUTE_WITHOUT_VALUE:
    case XML_ERR_LT_IN_ATTRIBUTE:
    case XML_ERR_STRING_NOT_STARTED:
    case XML_ERR_STRING_NOT_CLOSED:
      return "marca mal escrita";
    case XML_ERR_ATTRIBUTE_REDEFINED:
      return "atributo repetido na mesma marca";
    case XML_ERR_LT_REQUIRED:
    case XML_ERR_DOCUMENT_EMPTY:
      return "o texto não começa por uma marca";
    case XML_ERR_RESERVED_XML_NAME:
      return "declaração XML fora do início de um documento";
    case XML_ERR_COMMENT_NOT_FINISHED:
    case XML_ERR_HYPHEN_IN_COMMENT:
      return "comentário mal escrito ou sem fim";
    case XML_ERR_CDATA_NOT_FINISHED:
      return "seção CDATA sem fim";
    case XML_ERR_PI_NOT_FINISHED:
    case XML_ERR_XMLDECL_NOT_FINISHED:
      return "instrução de processamento sem fim";
    case XML_NS_ERR_UNDEFINED_NAMESPACE:
      return "prefixo de namespace não declarado";
    case XML_ERR_ENTITY_LOOP:
    case XML_ERR_ENTITY_BOUNDARY:
      return "entidades que se expandem sem fim";
    default:
      return "erro de sintaxe (libxml2 " + std::to_string(error ? error->code : 0) + ")";
  }
}

std::string LineColumn(const xmlError *error, long firstLine) {
  const long line = (error ? error->line : 1) + firstLine - 1;
  std::string text = "linha " + std::to_string(line);
  if (error && error->int2 > 0) text += ", coluna " + std::to_string(error->int2);
  return text;
}

long LinesIn(std::string_view text) {
  long lines = 0;
  for (const char c : text) lines += c == '\n';
  return lines;
}

}  // namespace

void EnsureXml() {
  static std::once_flag once;
  std::call_once(once, [] {
    xmlInitParser();
    xmlSAXVersion(&defaultSax, 2);
  });
  xmlSetGenericErrorFunc(nullptr, Silent);
  xmlSetStructuredErrorFunc(nullptr, SilentStructured);
}

std::string_view FileText(std::string_view bytes, std::string &storage) {
  if (bytes.substr(0, 2) == "\xFF\xFE") return storage = Utf16ToUtf8(bytes.substr(2), false);
  if (bytes.substr(0, 2) == "\xFE\xFF") return storage = Utf16ToUtf8(bytes.substr(2), true);
  std::string_view text = bytes;
  const bool bom = text.substr(0, 3) == "\xEF\xBB\xBF";
  if (bom) text.remove_prefix(3);
  const std::string encoding = bom ? std::string("utf-8") : LowerCase(DeclaredEncoding(text));
  if ((encoding.empty() || encoding == "utf-8") && IsValidUtf8(text)) return text;
  return storage = DecodeXmlBytes(bytes);
}

// Whether the parse of `chunk` failed because the text ends inside its document: the parser
// reached the end with elements open, or stopped on the text's last character.
bool TerminaNoMeio(const xmlError *erro, std::string_view chunk) {
  if (!erro) return false;
  if (erro->code == XML_ERR_TAG_NOT_FINISHED) return true;
  while (!chunk.empty() && IsBlank(chunk.back())) chunk.remove_suffix(1);
  const size_t inicioDaLinha = chunk.rfind('\n') + 1;  // 0 when there is one line
  const long ultimaLinha = 1 + LinesIn(chunk);
  return erro->line >= ultimaLinha && erro->int2 >= static_cast<int>(chunk.size() - inicioDaLinha);
}

std::vector<XmlDocPtr> ParseDocuments(std::string_view text, std::string &error, bool *cortado) {
  EnsureXml();
  std::vector<XmlDocPtr> docs;
  long line = 1;
  const auto skipBlanks = [&] {
    size_t blanks = 0;
    while (blanks < text.size() && IsBlank(text[blanks])) ++blanks;
    line += LinesIn(text.substr(0, blanks));
    text.remove_prefix(blanks);
  };
  skipBlanks();
  // The text is UTF-8 already; the declarations keep their say over nothing else.
  const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING |
                      XML_PARSE_COMPACT | XML_PARSE_IGNORE_ENC;
  while (!text.empty()) {
    xmlParserCtxtPtr parser = xmlNewParserCtxt();
    if (!parser) {
      error = "memória insuficiente para ler o XML";
      return {};
    }
    Progress progress;
    parser->sax->startElementNs = StartElement;
    parser->sax->endElementNs = EndElement;
    parser->_private = &progress;
    XmlDocPtr doc(xmlCtxtReadMemory(parser, text.data(), static_cast<int>(text.size()), "arquivo",
                                    nullptr, options));
    const xmlError *last = xmlCtxtGetLastError(parser);
    const bool stoppedAtEnd = progress.end != std::string_view::npos;
    if (!doc && stoppedAtEnd && parser->myDoc) {
      doc.reset(parser->myDoc);
      parser->myDoc = nullptr;
    }
    const bool failed = !doc || !parser->wellFormed ||
                        (last && last->code != XML_ERR_OK && last->code != XML_ERR_USER_STOP);
    if (failed && !(stoppedAtEnd && last && last->code == XML_ERR_USER_STOP)) {
      const bool onlyMisc = !progress.started && !docs.empty();
      const bool cut = !docs.empty() && cortado && TerminaNoMeio(last, text);
      error = "XML malformado, " + Reason(last) + " (" + LineColumn(last, line) + ")";
      xmlFreeParserCtxt(parser);
      if (onlyMisc || cut) {  // comments or instructions after the last document; or cut short
        if (cut) *cortado = true;
        error.clear();
        return docs;
      }
      return {};
    }
    xmlFreeParserCtxt(parser);
    if (doc && doc->intSubset) {
      error = "o XML traz uma declaração DOCTYPE, que os documentos fiscais não usam";
      return {};
    }
    docs.push_back(std::move(doc));
    if (!stoppedAtEnd || progress.end >= text.size()) break;
    line += LinesIn(text.substr(0, progress.end));
    text.remove_prefix(progress.end);
    skipBlanks();
  }
  return docs;
}

std::string_view NamespaceOf(const xmlNode *node) {
  return node && node->ns && node->ns->href ? reinterpret_cast<const char *>(node->ns->href)
                                            : std::string_view();
}

bool IsElement(const xmlNode *node, std::string_view localName) {
  return node && node->type == XML_ELEMENT_NODE &&
         localName == reinterpret_cast<const char *>(node->name);
}

bool IsElementIn(const xmlNode *node, std::string_view localName, std::string_view ns) {
  return IsElement(node, localName) && NamespaceOf(node) == ns;
}

xmlNode *Child(const xmlNode *parent, std::string_view localName) {
  if (!parent) return nullptr;
  const std::string_view ns = NamespaceOf(parent);
  for (xmlNode *child = parent->children; child; child = child->next)
    if (IsElementIn(child, localName, ns)) return child;
  return nullptr;
}

xmlNode *Descendant(const xmlNode *parent, std::string_view path) {
  const xmlNode *node = parent;
  while (node && !path.empty()) {
    const size_t slash = path.find('/');
    node = Child(node, path.substr(0, slash));
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<xmlNode *>(node);
}

std::string Text(const xmlNode *node) {
  if (!node) return {};
  xmlChar *content = xmlNodeGetContent(node);
  std::string text = content ? reinterpret_cast<const char *>(content) : "";
  xmlFree(content);
  return text;
}

std::string Attribute(const xmlNode *node, const char *name) {
  if (!node) return {};
  xmlChar *value = xmlGetNoNsProp(node, reinterpret_cast<const xmlChar *>(name));
  std::string text = value ? reinterpret_cast<const char *>(value) : "";
  xmlFree(value);
  return text;
}

long LineOf(const xmlNode *node) { return node ? xmlGetLineNo(node) : 0; }

namespace {

struct Subtree {
  const xmlNode *top;
  const xmlNode *excluded;
  // libxml2 asks in document order, about an element and then about its namespaces,
  // attributes and text: the last element's answer and its parent's serve most questions.
  const xmlNode *element = nullptr;
  int elementVisible = 0;
  const xmlNode *parent = nullptr;
  int parentVisible = 0;
};

int Walk(const Subtree &s, const xmlNode *at) {
  for (; at != nullptr && at->type == XML_ELEMENT_NODE; at = at->parent) {
    if (at == s.excluded) return 0;
    if (at == s.top) return 1;
  }
  return 0;
}

int ElementVisible(Subtree &s, const xmlNode *e) {
  if (e == s.top) return 1;
  if (e == s.excluded || e->type != XML_ELEMENT_NODE) return 0;
  const xmlNode *p = e->parent;
  int visible;
  if (p == s.element)
    visible = s.elementVisible;
  else if (p == s.parent)
    visible = s.parentVisible;
  else
    visible = Walk(s, p);
  s.parent = p;
  s.parentVisible = visible;
  return visible;
}

// A namespace node comes with its element as `parent` (an xmlNs has no parent link); any
// other node but an element is visible with its element.
int InSubtree(void *data, xmlNodePtr node, xmlNodePtr parent) {
  auto *s = static_cast<Subtree *>(data);
  const xmlNode *element = (node == nullptr || node->type == XML_NAMESPACE_DECL) ? parent
                           : node->type == XML_ELEMENT_NODE                      ? node
                                                                                 : node->parent;
  if (element == nullptr) return 0;
  if (element != s->element) {
    s->elementVisible = ElementVisible(*s, element);
    s->element = element;
  }
  return s->elementVisible;
}

int KeepOpen(void *) { return 0; }

int TextWrite(void *context, const char *buffer, int length) {
  static_cast<std::string *>(context)->append(buffer, static_cast<size_t>(length));
  return length;
}

// A small element alone in a document of its own, with every namespace in scope where it
// stands declared on it, has the canonical form of that element in its place, and costs none
// of the walk of the large document around it. Attributes of the xml namespace are inherited in
// the canonical form: with such an ancestor the element is written in place.
xmlDoc *StandaloneDoc(const xmlNode *top) {
  for (const xmlNode *at = top->parent; at && at->type == XML_ELEMENT_NODE; at = at->parent)
    for (const xmlAttr *attribute = at->properties; attribute; attribute = attribute->next)
      if (attribute->ns && attribute->ns->prefix &&
          xmlStrEqual(attribute->ns->prefix, reinterpret_cast<const xmlChar *>("xml")))
        return nullptr;
  xmlDoc *copy = xmlNewDoc(reinterpret_cast<const xmlChar *>("1.0"));
  xmlNode *root = copy ? xmlDocCopyNode(const_cast<xmlNode *>(top), copy, 1) : nullptr;
  if (!root) {
    xmlFreeDoc(copy);
    return nullptr;
  }
  xmlDocSetRootElement(copy, root);
  if (xmlNsPtr *inScope = xmlGetNsList(top->doc, top)) {
    for (xmlNsPtr *ns = inScope; *ns; ++ns) {
      bool declared = false;
      for (const xmlNs *own = root->nsDef; own && !declared; own = own->next)
        declared = xmlStrEqual(own->prefix, (*ns)->prefix);
      if (!declared) xmlNewNs(root, (*ns)->href, (*ns)->prefix);
    }
    xmlFree(inScope);
  }
  return copy;
}

constexpr size_t kSmallElement = 64;  // children and descendants of a SignedInfo, about

size_t CountUpTo(const xmlNode *node, size_t limit) {
  size_t count = 0;
  for (const xmlNode *child = node->children; child && count <= limit; child = child->next)
    count += 1 + CountUpTo(child, limit - count);
  return count;
}

}  // namespace

bool WriteCanonical(xmlDoc *doc, const xmlNode *top, const xmlNode *excluded, CanonicalWrite write,
                    void *context, bool exclusive, bool comments) {
  xmlOutputBufferPtr output = xmlOutputBufferCreateIO(write, KeepOpen, context, nullptr);
  if (!output) return false;
  Subtree subtree{top, excluded};  // a copy: the answers it keeps belong to this one run
  const int written =
      xmlC14NExecute(doc, InSubtree, &subtree, exclusive ? XML_C14N_EXCLUSIVE_1_0 : XML_C14N_1_0,
                     nullptr, comments ? 1 : 0, output);
  return xmlOutputBufferClose(output) >= 0 && written >= 0;
}

XmlDocPtr StandaloneCopy(const xmlNode *top) { return XmlDocPtr(StandaloneDoc(top)); }

void RemoveBlankText(xmlNode *top) {
  for (xmlNode *child = top->children; child;) {
    xmlNode *next = child->next;
    if (child->type == XML_TEXT_NODE && xmlIsBlankNode(child)) {
      xmlUnlinkNode(child);
      xmlFreeNode(child);
    } else if (child->type == XML_ELEMENT_NODE) {
      RemoveBlankText(child);
    }
    child = next;
  }
}

bool CanonicalText(const xmlNode *top, std::string &text, const xmlNode *excluded, bool exclusive,
                   bool comments) {
  text.clear();
  if (!excluded && CountUpTo(top, kSmallElement) <= kSmallElement)
    if (xmlDoc *alone = StandaloneDoc(top)) {
      const bool ok = WriteCanonical(alone, xmlDocGetRootElement(alone), nullptr, TextWrite, &text,
                                     exclusive, comments);
      xmlFreeDoc(alone);
      return ok;
    }
  return WriteCanonical(top->doc, top, excluded, TextWrite, &text, exclusive, comments);
}

}  // namespace lumidoc::xml
