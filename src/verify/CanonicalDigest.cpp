#include "CanonicalDigest.h"

#include "XmlTree.h"

namespace lumidoc::verify {

namespace {

int HashWrite(void *context, const char *buffer, int length) {
  return EVP_DigestUpdate(static_cast<EVP_MD_CTX *>(context), buffer,
                          static_cast<size_t>(length)) == 1
             ? length
             : -1;
}

template <typename Feed>
bool Hash(const EVP_MD *md, std::string &digest, const Feed &feed) {
  EVP_MD_CTX *hash = EVP_MD_CTX_new();
  unsigned char value[EVP_MAX_MD_SIZE];
  unsigned size = 0;
  const bool ok = hash && EVP_DigestInit_ex(hash, md, nullptr) == 1 && feed(hash) &&
                  EVP_DigestFinal_ex(hash, value, &size) == 1;
  EVP_MD_CTX_free(hash);
  if (ok) digest.assign(reinterpret_cast<const char *>(value), size);
  return ok;
}

}  // namespace

bool CanonicalDigest(xmlDoc *doc, const xmlNode *top, const xmlNode *excluded, const EVP_MD *md,
                     std::string &digest) {
  return Hash(md, digest, [&](EVP_MD_CTX *hash) {
    return xml::WriteCanonical(doc, top, excluded, HashWrite, hash);
  });
}

bool Digest(std::string_view bytes, const EVP_MD *md, std::string &digest) {
  return Hash(md, digest, [&](EVP_MD_CTX *hash) {
    return EVP_DigestUpdate(hash, bytes.data(), bytes.size()) == 1;
  });
}

}  // namespace lumidoc::verify
