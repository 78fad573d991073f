// Tells whether the XML of a fiscal document is the one that was signed and authorised:
// the enveloped XML signature over the signed element (reference digest and signature value),
// the signer's certificate (its CNPJ against the issuer's, its validity at the emission, and
// optionally its chain up to trusted roots), and the authorisation protocol (its digest and key
// against the signature's and the document's). Offline; works on the file's own bytes, so that
// the signed element keeps the namespace context it had when it was signed.
//
// The checks do not depend on the document kind: DocumentKind names the signed element, the
// protocol and the key inside the protocol (NF-e / NFC-e: infNFe, protNFe, chNFe; CT-e / CT-e OS:
// infCte, protCTe, chCTe).
#pragma once

#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lumidoc::verify {

struct DocumentKind {
  const char *signedElement;
  const char *protocol;
  const char *protocolKey;
};
inline constexpr DocumentKind kNFe{"infNFe", "protNFe", "chNFe"};
inline constexpr DocumentKind kCTe{"infCte", "protCTe", "chCTe"};
inline constexpr DocumentKind kMDFe{"infMDFe", "protMDFe", "chMDFe"};

// From the most severe to the sound one. Only Valid verifies.
enum class Outcome {
  Unreadable,          // the XML cannot be parsed safely (malformed, DTD, too large)
  NoSignature,         // the document carries no signature
  Altered,             // the reference digest differs: the signed element was changed
  SignatureMismatch,   // the signature value does not verify with the certificate's key
  InvalidSignature,    // the signature does not cover the document as it must, or is unusable
  SignerMismatch,      // the certificate's CNPJ root is not the issuer's
  CertificateExpired,  // the certificate was not valid at the emission
  ChainNotTrusted,     // the chain does not reach the trusted roots of the folder
  ProtocolMismatch,    // the protocol's digest or key is not the document's
  NoProtocol,          // a sound signature, but no authorisation protocol
  Valid,
};

enum class ChainStatus { NotChecked, Trusted, NotTrusted };

struct Verification {
  DocumentKind kind{"", "", ""};
  Outcome outcome = Outcome::Unreadable;
  std::string reason;  // why, in one Portuguese sentence (empty for Valid)
  std::string key;     // the 44 characters of the signed element's Id ("" when absent)

  // The signature, as the XML states it.
  std::string signatureMethod, digestMethod, canonicalization;
  std::string digestValue;
  // What was checked of it (false: not reached).
  bool digestChecked = false, digestMatches = false;
  bool signatureChecked = false, signatureMatches = false;

  // The signer's certificate.
  bool hasCertificate = false;
  std::string certificateName;    // the subject's common name, without the ":CNPJ" suffix
  std::string certificateCnpj;    // or the CPF of a person's certificate
  std::string certificateIssuer;  // the issuing authority's common name
  std::string certificateSerial;  // hexadecimal
  std::time_t notBefore = 0, notAfter = 0;
  ChainStatus chain = ChainStatus::NotChecked;
  std::string chainMessage;

  // The document, as its signed element states it.
  std::string issuerDocument;  // emit/CNPJ (or emit/CPF)
  std::string emission;        // ide/dhEmi (or ide/dEmi) as written

  // The authorisation protocol.
  bool hasProtocol = false;
  std::string protocolKey, protocolDigest, protocolNumber, protocolStatus;

  bool Verified() const { return outcome == Outcome::Valid; }
  // Whether the printed document must be marked as not matching its signature: everything but
  // a sound document, one without signature and one without protocol, which keep the marks that
  // the printing rules already give them.
  bool MarkAsAltered() const {
    return outcome != Outcome::Valid && outcome != Outcome::NoSignature &&
           outcome != Outcome::NoProtocol;
  }
};

// The one line that tells the user the result ("Assinatura válida — certificado de ...").
std::string StatusLine(const Verification &v);
// Several lines: the certificate, its validity, the digests and what was and was not checked.
std::string DetailsText(const Verification &v);
// A short code of the outcome for machines ("valida", "alterado", ...).
const char *OutcomeCode(Outcome outcome);

class SignatureVerifier {
 public:
  // Without a folder of trusted certificates the chain is not checked.
  SignatureVerifier();
  // Trusts the certificates (PEM or DER, any file name) in `trustedFolder`: roots and
  // intermediates. Raises std::runtime_error naming the folder when it cannot be read or holds
  // no certificate.
  explicit SignatureVerifier(const std::string &trustedFolder);
  ~SignatureVerifier();
  SignatureVerifier(const SignatureVerifier &) = delete;
  SignatureVerifier &operator=(const SignatureVerifier &) = delete;

  bool ChecksChain() const;

  // Every document of the kind in `fileBytes` (a whole file: one document, an envelope or a
  // wrapper with several, or several documents one after the other), in file order. A file
  // that cannot be parsed gives one Unreadable result. Safe to call from several threads.
  std::vector<Verification> VerifyFile(std::string_view fileBytes, const DocumentKind &kind) const;
  // The documents of any of these kinds, in file order, from one parse of the file.
  std::vector<Verification> VerifyFile(std::string_view fileBytes,
                                       const std::vector<DocumentKind> &kinds) const;

  // Files larger than this are not parsed.
  static constexpr size_t kMaxBytes = 256u << 20;

 private:
  struct TrustStore;
  std::unique_ptr<TrustStore> trust_;
};

}  // namespace lumidoc::verify
