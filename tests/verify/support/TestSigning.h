// Test-only keys, certificates and signatures: a throw-away certificate authority and signer
// certificates made with OpenSSL at run time (the CNPJ in the common name, as ICP-Brasil does,
// or in the subject alternative name), and enveloped XML signatures made with libxmlsec1, so
// that the verifier is tested on real signatures. Nothing here is a real key.
#pragma once

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <ctime>
#include <memory>
#include <string>

namespace lumidoc::verify::testing {

struct KeyFree {
  void operator()(EVP_PKEY *key) const { EVP_PKEY_free(key); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, KeyFree>;
struct CertFree {
  void operator()(X509 *cert) const { X509_free(cert); }
};
using CertPtr = std::unique_ptr<X509, CertFree>;

KeyPtr NewRsaKey(int bits = 2048);

// Unix time of a UTC date.
std::time_t Utc(int year, int month, int day);

struct CertificateRequest {
  std::string commonName;   // "EMPRESA:12345678000195"
  std::string altNameCnpj;  // when not empty, otherName 2.16.76.1.3.3 with this value
  std::time_t notBefore = 0, notAfter = 0;
  bool authority = false;
  long serial = 1;
  std::string keyUsage;  // the key usage extension; empty: the usual one for the kind
};
// Signed by `issuerKey` under `issuer` (nullptr: self-signed with `subjectKey`).
CertPtr NewCertificate(const CertificateRequest &request, EVP_PKEY *subjectKey, X509 *issuer,
                       EVP_PKEY *issuerKey);

std::string ToPem(X509 *cert);
std::string PrivateKeyPem(EVP_PKEY *key);
std::string ToBase64Der(X509 *cert);

struct SignOptions {
  bool sha256 = false;
  bool updateProtocol = true;  // sets the protocol's digVal to the new digest
  // When set, the Reference names the signed element by this other Id (registered for it while
  // signing): a sound signature that claims to cover another element.
  std::string referenceId;
};
// Signs every element named `signedElement` of the XML text (each gets an enveloped signature
// appended to its parent, with `cert` in X509Data; an old Signature there is replaced) and
// returns the new text. Raises std::runtime_error when libxmlsec1 fails.
std::string SignXml(const std::string &xml, const char *signedElement, EVP_PKEY *key, X509 *cert,
                    const SignOptions &options = {});

// The whole content of a file; raises when it cannot be read.
std::string ReadText(const std::string &path);

// One throw-away authority and signer for a test program: an ICP-Brasil-like root, a signer of
// CNPJ 12345678000195 under it, valid from 2023 to 2026.
struct TestPki {
  KeyPtr caKey, signerKey;
  CertPtr ca, signer;
  static const TestPki &Get();
};

}  // namespace lumidoc::verify::testing
