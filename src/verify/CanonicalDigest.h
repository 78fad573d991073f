// The digest of an element's canonical form: libxml2 writes the canonical XML 1.0 (without
// comments) of the element's subtree, less an excluded subtree (the enveloped signature), and
// OpenSSL hashes it as it is written. Internal to the verifier.
//
// libxmlsec1 computes the same through its general node sets, whose membership test costs a
// search per ancestor of every node; the fiscal layouts only ever sign one element by its Id,
// so membership here is a walk up the parents, which keeps a large document's check a few times
// cheaper (bench/verify).
#pragma once

#include <libxml/tree.h>
#include <openssl/evp.h>

#include <string>

namespace lumidoc::verify {

// Which canonical form: XML 1.0 (the fiscal layouts) or exclusive, with or without comments.
struct CanonicalForm {
  bool exclusive = false;
  bool comments = false;
};

// The canonical form of `top`'s subtree without `excluded`'s (nullptr: none), in its document's
// namespace context, hashed with `md`. False when libxml2 cannot write it.
bool CanonicalDigest(xmlDoc *doc, const xmlNode *top, const xmlNode *excluded, const EVP_MD *md,
                     std::string &digest, CanonicalForm form = {});

// The canonical form itself (for small elements: SignedInfo). False when libxml2 cannot write it.
bool CanonicalText(xmlDoc *doc, const xmlNode *top, std::string &text, CanonicalForm form = {});

}  // namespace lumidoc::verify
