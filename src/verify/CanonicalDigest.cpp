#include "CanonicalDigest.h"

#include <libxml/c14n.h>
#include <libxml/xmlIO.h>

namespace lumidoc::verify {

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

int HashWrite(void *context, const char *buffer, int length) {
  return EVP_DigestUpdate(static_cast<EVP_MD_CTX *>(context), buffer,
                          static_cast<size_t>(length)) == 1
             ? length
             : -1;
}

int KeepOpen(void *) { return 0; }

int TextWrite(void *context, const char *buffer, int length) {
  static_cast<std::string *>(context)->append(buffer, static_cast<size_t>(length));
  return length;
}

// Writes the canonical form of `subtree` through `write`.
bool WriteCanonical(xmlDoc *doc, Subtree subtree, xmlOutputWriteCallback write, void *context,
                    CanonicalForm form) {
  // (a copy: the answers it keeps belong to this one run)
  xmlOutputBufferPtr output = xmlOutputBufferCreateIO(write, KeepOpen, context, nullptr);
  if (!output) return false;
  const int written = xmlC14NExecute(doc, InSubtree, &subtree,
                                     form.exclusive ? XML_C14N_EXCLUSIVE_1_0 : XML_C14N_1_0,
                                     nullptr, form.comments ? 1 : 0, output);
  return xmlOutputBufferClose(output) >= 0 && written >= 0;
}

}  // namespace

bool CanonicalDigest(xmlDoc *doc, const xmlNode *top, const xmlNode *excluded, const EVP_MD *md,
                     std::string &digest, CanonicalForm form) {
  EVP_MD_CTX *hash = EVP_MD_CTX_new();
  unsigned char value[EVP_MAX_MD_SIZE];
  unsigned size = 0;
  const bool ok = hash && EVP_DigestInit_ex(hash, md, nullptr) == 1 &&
                  WriteCanonical(doc, {top, excluded}, HashWrite, hash, form) &&
                  EVP_DigestFinal_ex(hash, value, &size) == 1;
  EVP_MD_CTX_free(hash);
  if (ok) digest.assign(reinterpret_cast<const char *>(value), size);
  return ok;
}

// A small element (SignedInfo) alone in a document of its own, with every namespace in scope
// where it stands declared on it, has the canonical form of that element in its place, and
// costs none of the walk of the large document around it. Attributes of the xml namespace are
// inherited in the canonical form: with such an ancestor the element is written in place.
xmlDoc *Standalone(const xmlNode *top) {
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

bool CanonicalText(xmlDoc *doc, const xmlNode *top, std::string &text, CanonicalForm form) {
  text.clear();
  xmlDoc *alone = Standalone(top);
  if (!alone) return WriteCanonical(doc, {top, nullptr}, TextWrite, &text, form);
  const bool ok =
      WriteCanonical(alone, {xmlDocGetRootElement(alone), nullptr}, TextWrite, &text, form);
  xmlFreeDoc(alone);
  return ok;
}

}  // namespace lumidoc::verify
