// The one parse of a file of fiscal documents (libxml2), and small helpers over its tree. The
// verifier and every reader work on this tree: the signature is checked on an element of it and
// the reader is fed that element's canonical form, so both see the same bytes.
#pragma once

#include <libxml/tree.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lumidoc::xml {

struct XmlDocFree {
  void operator()(xmlDoc *doc) const { xmlFreeDoc(doc); }
};
using XmlDocPtr = std::unique_ptr<xmlDoc, XmlDocFree>;

// Initialises libxml2 once per process and keeps its error printing off standard error on the
// calling thread (libxml2 keeps its handlers per thread).
void EnsureXml();

// The trees of a file's text (UTF-8, as DecodeFileBytes gives it), parsed safely: no network, no
// DTD, no external entity. A file that holds several documents one after the other (each with
// its own XML declaration) gives one tree each: the parser itself says where a document ends,
// so nothing of the text is rewritten before it. A text of blanks alone gives no tree and no
// error. On failure returns no tree and sets `error` to a Portuguese message with line and
// column, but for a file cut short: when the text ends inside a document that follows complete
// ones, the complete ones are returned and `cortado` is set (the rest of the file was lost, not
// broken).
std::vector<XmlDocPtr> ParseDocuments(std::string_view utf8, std::string &error,
                                      bool *cortado = nullptr);

// The bytes of a file as UTF-8 text for the parser: a byte-order mark (UTF-8, UTF-16) decides;
// without one, the declared encoding (UTF-8 when none, with stray bytes read as Windows-1252).
// Bytes that are UTF-8 already are viewed where they are (a large file is not copied); others are
// decoded into `storage`.
std::string_view FileText(std::string_view bytes, std::string &storage);

// The namespace URI of a node ("" when none).
std::string_view NamespaceOf(const xmlNode *node);
bool IsElement(const xmlNode *node, std::string_view localName);
// An element of this exact name in this namespace ("" for none).
bool IsElementIn(const xmlNode *node, std::string_view localName, std::string_view ns);
// Direct child element with this exact local name, in the parent's own namespace.
xmlNode *Child(const xmlNode *parent, std::string_view localName);
// The same, following a path of local names ("infProt/digVal").
xmlNode *Descendant(const xmlNode *parent, std::string_view path);
// The text content of a node (empty for nullptr).
std::string Text(const xmlNode *node);
std::string Attribute(const xmlNode *node, const char *name);
// The line of the node in its file (the parser counts from the start of each document).
long LineOf(const xmlNode *node);

// Writes the canonical XML 1.0 (without comments) of `top`'s subtree, less `excluded`'s
// (nullptr: none), in its document's namespace context, through `write` (which returns the
// length written, or -1 to stop). False when libxml2 cannot write it.
// `exclusive`: the exclusive canonical form instead (with comments when `comments`), which the
// national NFS-e system signs with.
using CanonicalWrite = int (*)(void *context, const char *buffer, int length);
bool WriteCanonical(xmlDoc *doc, const xmlNode *top, const xmlNode *excluded, CanonicalWrite write,
                    void *context, bool exclusive = false, bool comments = false);
// A copy of the element as the root of a document of its own, with every namespace in scope
// where it stands declared on it: its canonical form is the element's in place (unless an
// ancestor carries xml:* attributes, when nullptr is returned).
XmlDocPtr StandaloneCopy(const xmlNode *top);
// Takes out every text node of the subtree that holds only blanks (between elements).
void RemoveBlankText(xmlNode *top);

// The canonical form as text. A small element (SignedInfo) is written from a copy of its own.
bool CanonicalText(const xmlNode *top, std::string &text, const xmlNode *excluded = nullptr,
                   bool exclusive = false, bool comments = false);

}  // namespace lumidoc::xml
