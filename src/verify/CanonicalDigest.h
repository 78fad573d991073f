// The digest of an element's canonical form (XmlTree.h's writer), hashed by OpenSSL as it is
// written. Internal to the verifier.
//
// libxmlsec1 computes the same through its general node sets, whose membership test costs a
// search per ancestor of every node; the fiscal layouts only ever sign one element by its Id,
// so membership here is a walk up the parents, which keeps a large document's check a few times
// cheaper (bench/verify).
#pragma once

#include <libxml/tree.h>
#include <openssl/evp.h>

#include <string>
#include <string_view>

namespace lumidoc::verify {

// The canonical form of `top`'s subtree without `excluded`'s (nullptr: none), in its document's
// namespace context, hashed with `md`. False when libxml2 cannot write it.
bool CanonicalDigest(xmlDoc *doc, const xmlNode *top, const xmlNode *excluded, const EVP_MD *md,
                     std::string &digest);

// The hash of bytes written already (a located document's canonical form).
bool Digest(std::string_view bytes, const EVP_MD *md, std::string &digest);

}  // namespace lumidoc::verify
