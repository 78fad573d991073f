// The OpenSSL side of the verifier: the certificates of a signature's KeyInfo, what an
// ICP-Brasil certificate says of its holder, and the chain check against trusted certificates.
// Internal to the verifier.
#pragma once

#include <openssl/x509.h>

#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lumidoc::verify {

struct X509Free {
  void operator()(X509 *cert) const { X509_free(cert); }
};
using X509Ptr = std::unique_ptr<X509, X509Free>;

struct X509StoreFree {
  void operator()(X509_STORE *store) const { X509_STORE_free(store); }
};
using X509StorePtr = std::unique_ptr<X509_STORE, X509StoreFree>;

// Decodes base64 text (blanks and line breaks ignored); false when it is not base64.
bool DecodeBase64(std::string_view text, std::string &bytes);

// The certificate from the base64 DER of an X509Certificate element, or nullptr.
X509Ptr CertificateFromBase64(std::string_view base64);

struct Holder {
  std::string name;      // the subject's common name, without a ":CNPJ" suffix
  std::string document;  // the CNPJ (14 characters) or CPF (11 digits) of the holder
  std::string issuer;    // the issuing authority's common name
  std::string serial;    // hexadecimal
  std::time_t notBefore = 0, notAfter = 0;
};
// ICP-Brasil certificates carry the CNPJ in the subject alternative name (otherName
// 2.16.76.1.3.3; a person's CPF in 2.16.76.1.3.1) and after a colon in the common name.
Holder DescribeHolder(X509 *cert);

// A certificate of a signature with what the verifier reads of it. Parsing a certificate and
// its key costs more than checking a signature, and the documents of one issuer share one
// certificate: each is parsed once per process.
struct KnownCertificate {
  X509Ptr cert;
  Holder holder;
  EVP_PKEY *publicKey = nullptr;  // owned
  ~KnownCertificate();
};
using KnownCertificatePtr = std::shared_ptr<const KnownCertificate>;

// The certificate of an X509Certificate element's text, or nullptr when it cannot be read.
// Safe to call from several threads.
KnownCertificatePtr KnownCertificateFromBase64(std::string_view base64);

// Of several certificates (a KeyInfo may carry the chain), the one that signs no other: the
// signer's. nullptr for an empty list.
const KnownCertificate *SignerOf(const std::vector<KnownCertificatePtr> &certificates);

// Whether the certificate was valid at `when`.
bool ValidAt(X509 *cert, std::time_t when);

// Why the certificate may not sign documents ("" when it may): an authority's certificate, or
// one whose key usage has neither digitalSignature nor nonRepudiation. Extended key purposes are
// not looked at.
std::string NotASigner(X509 *cert);

// Loads every certificate (PEM, possibly several per file, or DER) of the files in `folder`.
// Raises std::runtime_error naming the folder when it cannot be read or holds none.
X509StorePtr LoadTrustedFolder(const std::string &folder);

// Checks the signer's chain up to a trusted root at time `when`, with the other certificates of
// the KeyInfo as untrusted intermediates. Returns an empty text when it holds, else the reason.
std::string CheckChain(X509_STORE *store, X509 *signer,
                       const std::vector<KnownCertificatePtr> &carried, std::time_t when);

}  // namespace lumidoc::verify
