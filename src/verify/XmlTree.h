// The libxml2 side of the verifier: one-time set-up of libxml2 and libxmlsec1, a safe parse of
// a whole file, and small helpers over the tree. Internal to the verifier.
#pragma once

#include <libxml/tree.h>

#include <memory>
#include <string>
#include <string_view>

namespace lumidoc::verify {

struct XmlDocFree {
  void operator()(xmlDoc *doc) const { xmlFreeDoc(doc); }
};
using XmlDocPtr = std::unique_ptr<xmlDoc, XmlDocFree>;

// Initialises libxml2, libxmlsec1 and its OpenSSL engine once per process (thread-safe), and
// keeps their error printing off standard error. Raises std::runtime_error when the library
// cannot be set up.
void EnsureXmlSecurity();

// The message of the last libxmlsec1 error on this thread (empty when none), and its reset.
std::string LastXmlSecError();
void ClearXmlSecError();

// Parses a whole file safely: no network, no DTD or external entity, no huge-text mode, at most
// maxBytes. Files that hold several documents one after the other (each with its own XML
// declaration) are read as the children of one synthetic root, which adds no namespace and no
// attribute to them, so each signed element keeps its context. On failure returns nullptr and
// sets `error` to a Portuguese message.
XmlDocPtr ParseFile(std::string_view bytes, size_t maxBytes, std::string &error);

// Direct child element with this local name (any namespace), or nullptr.
xmlNode *Child(const xmlNode *parent, std::string_view localName);
// The same, following a path of local names ("infProt/digVal").
xmlNode *Descendant(const xmlNode *parent, std::string_view path);
bool IsElement(const xmlNode *node, std::string_view localName);
// The text content of a node (empty for nullptr).
std::string Text(const xmlNode *node);
std::string Attribute(const xmlNode *node, const char *name);

}  // namespace lumidoc::verify
