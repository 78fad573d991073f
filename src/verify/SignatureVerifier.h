// Tells whether a located document (ParsedFile.h) is the one that was signed and authorised:
// the enveloped XML signature over its signed element (reference digest over the very bytes its
// reader is fed, and signature value), the signer's certificate (its CNPJ against the issuer's,
// its key usage, its validity at the emission, and its chain up to trusted roots when a folder of
// them is configured), the authorisation protocol (its digVal and key against the signature's
// digest and the document's) and the fiscal status the protocol and the file's events give.
// Offline.
#pragma once

#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ParsedFile.h"

namespace lumidoc::verify {

// From the most severe to the sound one. Only Valid verifies.
enum class Outcome {
  Unreadable,             // the XML cannot be parsed safely (malformed, DTD, too large)
  Altered,                // the reference digest differs: the signed element was changed
  AuthorisationMismatch,  // no signature, and the element's digest is not the protocol's digVal
  SignatureMismatch,      // the signature value does not verify with the certificate's key
  InvalidSignature,       // the signature does not cover the document as it must, or is unusable
  SignerMismatch,         // the certificate is not the issuer's, or not one that signs
  CertificateExpired,     // the certificate was not valid at the emission
  ChainNotTrusted,        // the chain does not reach the trusted roots of the folder
  ProtocolMismatch,       // the protocol's digest or key is not the document's
  QrCodeMismatch,         // the NFC-e's QR code (not signed) leads to another document's key
  NoSignature,            // the document carries no signature (and no protocol to check it by)
  AuthorisedUnsigned,     // no signature, but the element's digest is the protocol's digVal
  NoProtocol,             // a sound signature, but no authorisation protocol
  Reformatted,            // sound once the blanks between elements are taken out
  ChainNotChecked,        // sound against the certificate in the file; no trusted root to reach
  Valid,
};

enum class ChainStatus { NotChecked, Trusted, NotTrusted };

// What the authority's protocol and the file's registered events say of the document.
enum class FiscalStatus { Unknown, Authorised, Denied, Cancelled, Rejected };

struct Verification {
  const DocumentLayout *layout = nullptr;  // nullptr for a file that gave no document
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
  // A DPS signed by someone else than its provider (a software house): reported, not a fault.
  bool signedByThirdParty = false;
  // A DPS without a signature of its own inside a note whose signature holds: covered by it.
  bool coveredByNote = false;
  ChainStatus chain = ChainStatus::NotChecked;
  std::string chainMessage;

  // The document, as its signed element states it.
  std::string issuerDocument;  // emit/CNPJ (or emit/CPF)
  std::string emission;        // ide/dhEmi (or ide/dEmi) as written

  // The authorisation protocol.
  bool hasProtocol = false;
  std::string protocolKey, protocolDigest, protocolNumber, protocolStatus, protocolReason;
  FiscalStatus fiscal = FiscalStatus::Unknown;
  // The NFC-e's QR code: the key its address carries ("" when none could be read).
  bool hasQrCode = false;
  std::string qrCodeKey, qrCodeHost;
  // The state's consultation address the QR code should lead to ("": unknown state or
  // environment), and whether it does.
  std::string qrCodeExpected;
  bool qrCodeInTable = false;
  std::string cancellation;  // the registration number of a cancellation event, if any

  bool Verified() const { return outcome == Outcome::Valid && !FiscallyVoid(); }
  // Denied, cancelled or rejected: whatever the signature says, not a document to rely on.
  bool FiscallyVoid() const {
    return fiscal == FiscalStatus::Denied || fiscal == FiscalStatus::Cancelled ||
           fiscal == FiscalStatus::Rejected;
  }
  // Whether the printed document must be marked as not matching its signature or its
  // authorisation: everything but a sound document, one without signature or protocol (which
  // keep the marks that the printing rules give them), a reformatted one (its values are the
  // signed ones) and one whose chain was not checked.
  bool MarkAsAltered() const;
  // The mark's text for such a document.
  const char *MarkText() const;
};

// The one line that tells the user the result ("Assinatura válida — certificado de ...").
std::string StatusLine(const Verification &v);
// Several lines below the status line (which they do not repeat): the certificate, its validity,
// the digests and what was and was not checked.
std::string DetailsText(const Verification &v);
// The result's name for machines ("valida", "cadeia-nao-verificada", "cancelada", ...).
const char *ResultCode(const Verification &v);
// The exit status of --verificar for one result: 0, 3, 4, 5 or 1.
int ExitCode(const Verification &v);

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

  // One located document of a parsed file. Safe to call from several threads on documents
  // of different files.
  Verification Verify(const ParsedFile &file, const LocatedDocument &document) const;
  // Every document the verifier checks (NF-e, NFC-e, CT-e, CT-e OS, CT-e Simplificado, MDF-e,
  // events) in a file's bytes, in file order. A file that cannot be parsed gives one Unreadable
  // result.
  std::vector<Verification> VerifyFile(std::string_view fileBytes,
                                       const std::string &name = {}) const;

 private:
  struct TrustStore;
  std::unique_ptr<TrustStore> trust_;
};

}  // namespace lumidoc::verify
