#include "SignatureVerifier.h"

#include <libxml/tree.h>
#include <libxml/valid.h>
#include <xmlsec/crypto.h>
#include <xmlsec/openssl/evp.h>
#include <xmlsec/transforms.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmltree.h>

#include <algorithm>
#include <cctype>
#include <optional>

#include "CanonicalDigest.h"
#include "LmdTypes.h"
#include "NfceConsultation.h"
#include "SignerCertificate.h"
#include "XmlSecurity.h"
#include "XmlTree.h"

namespace lumidoc::verify {

constexpr DocumentFamily kVerifiedFamilies[] = {
    DocumentFamily::NFe,  DocumentFamily::CTe,    DocumentFamily::CTeOS, DocumentFamily::CTeSimp,
    DocumentFamily::MDFe, DocumentFamily::Evento, DocumentFamily::NFSe,  DocumentFamily::DPS};

// The national NFS-e: the note is signed by the system that issued it and is its own
// authorisation; the DPS inside it by its provider or someone on its behalf.
bool DaNFSe(const DocumentLayout *layout) {
  return layout &&
         (layout->family == DocumentFamily::NFSe || layout->family == DocumentFamily::DPS);
}

// A null store means that the chain is not checked: CheckSigner then leaves the status at
// NotChecked. Defining the type here keeps OpenSSL's types out of the public header.
struct SignatureVerifier::TrustStore {
  X509StorePtr store;
};

namespace {

using namespace xml;

// The lambda takes unsigned char because std::isspace is undefined for negative values, which
// accented bytes may be as plain char. A text of blanks alone is emptied by the first erase, and
// the second then has nothing to remove.
std::string Trimmed(std::string text) {
  const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
  text.erase(text.begin(), std::find_if_not(text.begin(), text.end(), blank));
  text.erase(std::find_if_not(text.rbegin(), text.rend(), blank).base(), text.end());
  return text;
}

// Letters and digits only, upper case: how CNPJ (numeric or alphanumeric) and CPF compare.
std::string DocumentDigits(std::string_view text) {
  // For example, "12.345.678/0001-95" gives "12345678000195".
  std::string out;
  for (const char c : text)
    if (std::isalnum(static_cast<unsigned char>(c)))
      out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// A CNPJ is the same company when its root (first 8 characters) is; a CPF must be equal.
bool SameHolder(const std::string &certificate, const std::string &issuer) {
  const std::string a = DocumentDigits(certificate), b = DocumentDigits(issuer);
  // 12345678000195 and 12345678000276 share the root 12345678, so a branch may sign with the
  // certificate of another branch.
  if (a.size() == 14 && b.size() == 14) return a.compare(0, 8, b, 0, 8) == 0;
  // Any other pair of lengths must be equal in full. The empty check keeps two missing numbers
  // from counting as the same holder.
  return !a.empty() && a == b;
}

// Reads `count` decimal digits at `at`. `ok` is only ever cleared here, never set, so a run of
// calls can share one flag and test it once at the end.
int Digits(std::string_view text, size_t at, size_t count, bool &ok) {
  int value = 0;
  for (size_t i = at; i < at + count; ++i) {
    // The bounds test comes first, so a text that is too short clears `ok` instead of being read
    // past its end.
    if (i >= text.size() || text[i] < '0' || text[i] > '9') {
      ok = false;
      return 0;
    }
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

// "AAAA-MM-DDThh:mm:ss[±hh:mm|Z]" (no offset: Brasília) or a date alone (its noon in
// Brasília). False when it cannot be read.
bool ParseEmission(std::string_view text, std::time_t &when) {
  bool ok = text.size() >= 10 && text[4] == '-' && text[7] == '-';
  // These calls run even when the shape test has failed; Digits checks its own bounds, so a short
  // text does no harm.
  const int year = Digits(text, 0, 4, ok), month = Digits(text, 5, 2, ok),
            day = Digits(text, 8, 2, ok);
  // The defaults serve a date alone: "2024-05-10" becomes 12:00 at -180 minutes, which is 15:00
  // UTC.
  int hour = 12, minute = 0, second = 0, offset = -3 * 60;
  if (ok && text.size() >= 19 && text[10] == 'T') {
    hour = Digits(text, 11, 2, ok);
    minute = Digits(text, 14, 2, ok);
    second = Digits(text, 17, 2, ok);
    std::string_view zone = text.substr(19);
    // The search starts after the point. When digits run to the end it returns npos, which
    // std::min turns into the whole length, because remove_prefix must not go beyond the view.
    // ".123-03:00" leaves "-03:00".
    if (!zone.empty() && zone.front() == '.')  // fractions of a second
      zone.remove_prefix(std::min(zone.find_first_not_of("0123456789", 1), zone.size()));
    if (zone == "Z") {
      offset = 0;
    } else if (zone.size() == 6 && (zone[0] == '+' || zone[0] == '-') && zone[3] == ':') {
      offset = Digits(zone, 1, 2, ok) * 60 + Digits(zone, 4, 2, ok);
      if (zone[0] == '-') offset = -offset;
    } else if (!zone.empty()) {
      // Anything else after the seconds rejects the whole text, rather than falling back to the
      // default offset.
      ok = false;
    }
  } else if (text.size() != 10) {
    ok = false;
  }
  // Digits cannot return a negative number, so hour, minute and second need only an upper limit.
  // Second 60 admits a leap second.
  if (!ok || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 ||
      second > 60)
    return false;
  // Subtracting the offset turns local time into UTC: 10:00 with -03:00 has offset -180, so 10 h +
  // 3 h gives 13:00 UTC.
  when = static_cast<std::time_t>(DaysFromCivil(year, month, day)) * 86400 + hour * 3600 +
         minute * 60 + second - offset * 60;
  return true;
}

// Keeps the most severe outcome: the enumeration runs from the most severe to Valid.
void Fail(Verification &v, Outcome outcome, std::string reason) {
  // On equal severity the first reason stays. The record must start at Valid: with the default
  // Unreadable, the lowest value, each call would return here.
  if (static_cast<int>(outcome) >= static_cast<int>(v.outcome)) return;
  v.outcome = outcome;
  v.reason = std::move(reason);
}

struct XmlSecKeyFree {
  void operator()(xmlSecKey *key) const { xmlSecKeyDestroy(key); }
};
using XmlSecKeyPtr = std::unique_ptr<xmlSecKey, XmlSecKeyFree>;

// Builds a libxmlsec1 key around the certificate's public key. Adopting takes over one reference,
// so one is added first and the certificate keeps its own. Each failure path releases what has not
// yet been handed on: the extra reference before adoption, the key data before the key accepts it.
XmlSecKeyPtr KeyOf(const KnownCertificate &signer) {
  EVP_PKEY *publicKey = signer.publicKey;
  if (!publicKey || EVP_PKEY_up_ref(publicKey) != 1) return nullptr;
  xmlSecKeyDataPtr data = xmlSecOpenSSLEvpKeyAdopt(publicKey);
  if (!data) {
    EVP_PKEY_free(publicKey);
    return nullptr;
  }
  XmlSecKeyPtr key(xmlSecKeyCreate());
  if (!key || xmlSecKeySetValue(key.get(), data) < 0) {
    xmlSecKeyDataDestroy(data);
    return nullptr;
  }
  return key;
}

// The reference and the algorithms: one Reference to the signed element itself, with the
// enveloped-signature and canonical XML 1.0 transforms, RSA with SHA-1 or SHA-256.
void ReadSignedInfo(const xmlNode *signature, const std::string &id, Verification &v) {
  const xmlNode *info = Child(signature, "SignedInfo");
  v.canonicalization = Attribute(Child(info, "CanonicalizationMethod"), "Algorithm");
  v.signatureMethod = Attribute(Child(info, "SignatureMethod"), "Algorithm");
  // The references are all counted, not just the first one found, because a further one would make
  // the signature cover something that is not checked here.
  int references = 0;
  const xmlNode *reference = nullptr;
  for (const xmlNode *child = info ? info->children : nullptr; child; child = child->next)
    if (IsElement(child, "Reference")) {
      ++references;
      reference = child;
    }
  // Zero is refused as well as two or more. The digest fields then stay empty, and the
  // InvalidSignature outcome makes VerifySignedElement skip the cryptographic step.
  if (references != 1) {
    Fail(v, Outcome::InvalidSignature,
         "a assinatura deve ter uma única referência, ao elemento assinado");
    return;
  }
  v.digestMethod = Attribute(Child(reference, "DigestMethod"), "Algorithm");
  v.digestValue = Trimmed(Text(Child(reference, "DigestValue")));
  // Without the test for an empty Id, a bare "#" would match. An empty URI, which refers to the
  // whole document, is refused too.
  if (id.empty() || Attribute(reference, "URI") != "#" + id)
    Fail(v, Outcome::InvalidSignature,
         "a assinatura não se refere ao documento (URI " + Attribute(reference, "URI") + ")");
}

// The algorithms of the fiscal layouts: canonical XML 1.0 without comments, RSA with SHA-1 or
// SHA-256, and only the enveloped-signature and canonical transforms (in that order).
constexpr const char *kC14N = "http://www.w3.org/TR/2001/REC-xml-c14n-20010315";
constexpr const char *kExcC14N = "http://www.w3.org/2001/10/xml-exc-c14n#";
constexpr const char *kExcC14NComments = "http://www.w3.org/2001/10/xml-exc-c14n#WithComments";

// A canonical form a signature may name: XML 1.0 everywhere, the exclusive form (with or without
// comments) for the NFS-e, whose national system signs with it.
struct CanonicalForm {
  bool exclusive = false, comments = false;
};
std::optional<CanonicalForm> CanonicalFormOf(const std::string &uri, const DocumentLayout *layout) {
  if (uri == kC14N) return CanonicalForm{};
  if (!DaNFSe(layout)) return std::nullopt;
  if (uri == kExcC14N) return CanonicalForm{true, false};
  if (uri == kExcC14NComments) return CanonicalForm{true, true};
  return std::nullopt;
}
constexpr const char *kEnveloped = "http://www.w3.org/2000/09/xmldsig#enveloped-signature";

// A null result means an algorithm that is not accepted; CheckSignatureValue tests for it before
// hashing.
const EVP_MD *DigestOf(const std::string &uri) {
  if (uri == "http://www.w3.org/2000/09/xmldsig#sha1") return EVP_sha1();
  if (uri == "http://www.w3.org/2001/04/xmlenc#sha256") return EVP_sha256();
  return nullptr;
}

xmlSecTransformId SignatureMethodOf(const std::string &uri) {
  if (uri == "http://www.w3.org/2000/09/xmldsig#rsa-sha1") return xmlSecTransformRsaSha1Id;
  if (uri == "http://www.w3.org/2001/04/xmldsig-more#rsa-sha256") return xmlSecTransformRsaSha256Id;
  return xmlSecTransformIdUnknown;
}

std::optional<CanonicalForm> TransformsAccepted(const xmlNode *reference,
                                                const DocumentLayout *layout) {
  std::vector<std::string> transforms;
  for (const xmlNode *t = Child(Child(reference, "Transforms"), "Transform"); t; t = t->next)
    if (IsElement(t, "Transform")) transforms.push_back(Attribute(t, "Algorithm"));
  size_t at = 0;
  if (at < transforms.size() && transforms[at] == kEnveloped) ++at;
  std::optional<CanonicalForm> form = CanonicalForm{};
  if (at < transforms.size() && (form = CanonicalFormOf(transforms[at], layout))) ++at;
  if (at != transforms.size()) return std::nullopt;
  return form;
}

// The canonical SignedInfo (libxml2) against SignatureValue, by libxmlsec1's RSA transform with
// the certificate's key. Returns <0 when the check cannot run, else whether it holds.
int SignedInfoHolds(xmlNode *signedInfo, xmlSecTransformId method, const KnownCertificate &signer,
                    const std::string &signatureValue, CanonicalForm form = {}) {
  std::string canonical;
  if (!CanonicalText(signedInfo, canonical, nullptr, form.exclusive, form.comments)) return -1;
  XmlSecKeyPtr key = KeyOf(signer);
  if (!key) return -1;
  xmlSecTransformCtxPtr context = xmlSecTransformCtxCreate();
  if (!context) return -1;
  int result = -1;
  xmlSecTransformPtr rsa = xmlSecTransformCtxCreateAndAppend(context, method);
  if (rsa) {
    rsa->operation = xmlSecTransformOperationVerify;
    if (xmlSecTransformSetKey(rsa, key.get()) >= 0 &&
        xmlSecTransformCtxBinaryExecute(context,
                                        reinterpret_cast<const xmlSecByte *>(canonical.data()),
                                        static_cast<xmlSecSize>(canonical.size())) >= 0 &&
        xmlSecTransformVerify(rsa, reinterpret_cast<const xmlSecByte *>(signatureValue.data()),
                              static_cast<xmlSecSize>(signatureValue.size()), context) >= 0)
      result = rsa->status == xmlSecTransformStatusOk ? 1 : 0;
  }
  xmlSecTransformCtxDestroy(context);
  return result;
}

// The digest of the element once the blanks between its elements are taken out, and the check of
// a SignedInfo reformatted the same way: a file re-indented after signing.
bool DigestWithoutBlanks(const xmlNode *element, const EVP_MD *md, std::string &digest) {
  XmlDocPtr copy = StandaloneCopy(element);
  if (!copy) return false;
  RemoveBlankText(xmlDocGetRootElement(copy.get()));
  std::string text;
  return CanonicalText(xmlDocGetRootElement(copy.get()), text) && Digest(text, md, digest);
}

// The reference digest (OpenSSL's hash of the canonical bytes the reader is fed) and the
// signature value (libxmlsec1) with the certificate's public key. Nothing is fetched: the only
// reference accepted is the signed element itself.
void CheckSignatureValue(const LocatedDocument &document, const KnownCertificate &signer,
                         Verification &v) {
  xmlNode *signature = document.signature;
  xmlNode *signedInfo = Child(signature, "SignedInfo");
  const xmlNode *reference = Child(signedInfo, "Reference");
  const EVP_MD *md = DigestOf(v.digestMethod);
  const xmlSecTransformId method = SignatureMethodOf(v.signatureMethod);
  const std::optional<CanonicalForm> signedInfoForm = CanonicalFormOf(v.canonicalization, v.layout);
  const std::optional<CanonicalForm> referenceForm = TransformsAccepted(reference, v.layout);
  if (!signedInfoForm || !md || method == xmlSecTransformIdUnknown || !referenceForm) {
    Fail(v, Outcome::InvalidSignature,
         "a assinatura usa algoritmos que os documentos fiscais não usam (" + v.canonicalization +
             ", " + v.signatureMethod + ", " + v.digestMethod + ")");
    return;
  }
  std::string claimed, computed, signatureValue;
  if (!DecodeBase64(v.digestValue, claimed) ||
      !DecodeBase64(Text(Child(signature, "SignatureValue")), signatureValue)) {
    Fail(v, Outcome::InvalidSignature, "o resumo ou o valor da assinatura não é base64");
    return;
  }
  // The bytes the reader is fed are the XML 1.0 form; another form is written for the digest.
  std::string outraForma;
  if (referenceForm->exclusive &&
      !CanonicalText(document.signedElement, outraForma, nullptr, true, referenceForm->comments)) {
    Fail(v, Outcome::InvalidSignature, "a forma canônica do documento não pôde ser gerada");
    return;
  }
  if (!Digest(referenceForm->exclusive ? outraForma : document.Canonical(), md, computed)) {
    Fail(v, Outcome::InvalidSignature, "a forma canônica do documento não pôde ser gerada");
    return;
  }
  v.digestChecked = true;
  v.digestMatches = computed == claimed;
  bool reformatted = false;
  if (!v.digestMatches) {
    std::string compact;
    reformatted = DigestWithoutBlanks(document.signedElement, md, compact) && compact == claimed;
    if (!reformatted) {
      Fail(v, Outcome::Altered, "o XML foi alterado depois de assinado");
      return;
    }
  }
  ClearXmlSecError();
  int holds = SignedInfoHolds(signedInfo, method, signer, signatureValue, *signedInfoForm);
  if (holds == 0 && reformatted) {
    XmlDocPtr copy = StandaloneCopy(signedInfo);
    if (copy) {
      RemoveBlankText(xmlDocGetRootElement(copy.get()));
      holds = SignedInfoHolds(xmlDocGetRootElement(copy.get()), method, signer, signatureValue);
    }
  }
  if (holds < 0) {
    const std::string detail = LastXmlSecError();
    Fail(v, Outcome::InvalidSignature,
         "a assinatura não pôde ser conferida" + (detail.empty() ? "" : " (" + detail + ")"));
    return;
  }
  v.signatureChecked = true;
  v.signatureMatches = holds == 1;
  if (!v.signatureMatches) {
    Fail(v, Outcome::SignatureMismatch,
         "a assinatura não confere com o certificado (dados da assinatura alterados ou "
         "certificado trocado)");
    return;
  }
  if (reformatted) {
    v.digestMatches = true;
    Fail(v, Outcome::Reformatted, "reformatado depois de assinado: os valores são os assinados");
  }
}

void CheckSigner(const std::vector<KnownCertificatePtr> &carried, const KnownCertificate &known,
                 X509_STORE *trusted, Verification &v) {
  X509 *signer = known.cert.get();
  const Holder &holder = known.holder;
  v.certificateName = holder.name;
  v.certificateCnpj = holder.document;
  v.certificateIssuer = holder.issuer;
  v.certificateSerial = holder.serial;
  v.notBefore = holder.notBefore;
  v.notAfter = holder.notAfter;
  const DocumentFamily family = v.layout ? v.layout->family : DocumentFamily::NFe;
  if (family == DocumentFamily::NFSe) {
    // The issuing system signs with its own certificate, of no relation to the issuer.
  } else if (family == DocumentFamily::DPS) {
    v.signedByThirdParty =
        holder.document.empty() || !SameHolder(holder.document, v.issuerDocument);
  } else if (holder.document.empty())
    Fail(v, Outcome::SignerMismatch, "o certificado do signatário não traz CNPJ nem CPF");
  else if (!SameHolder(holder.document, v.issuerDocument))
    Fail(v, Outcome::SignerMismatch,
         "o certificado é de outro CNPJ (" + holder.document + ") que o do emitente (" +
             v.issuerDocument + ")");
  std::time_t emitted = 0;
  if (!ParseEmission(v.emission, emitted)) {
    Fail(v, Outcome::CertificateExpired,
         "a data de emissão não pôde ser lida para conferir a validade do certificado");
    return;
  }
  if (!ValidAt(signer, emitted))
    Fail(v, Outcome::CertificateExpired, "o certificado não estava válido na data de emissão");
  if (const std::string refused = NotASigner(signer); !refused.empty())
    Fail(v, Outcome::SignerMismatch, refused);
  if (!trusted) {
    Fail(v, Outcome::ChainNotChecked,
         "a assinatura confere com o certificado que o arquivo traz, mas a cadeia até uma raiz "
         "confiável não foi conferida");
    return;
  }
  const std::string chain = CheckChain(trusted, signer, carried, emitted);
  v.chain = chain.empty() ? ChainStatus::Trusted : ChainStatus::NotTrusted;
  v.chainMessage = chain;
  if (!chain.empty())
    Fail(v, Outcome::ChainNotTrusted,
         "a cadeia do certificado não chega a uma raiz confiável (" + chain + ")");
}

// What the protocol's cStat and the file's registered cancellation say of the document.
FiscalStatus StatusOf(const std::string &cStat) {
  if (cStat == "100" || cStat == "150") return FiscalStatus::Authorised;
  if (cStat == "110" || cStat == "205" || cStat == "301" || cStat == "302" || cStat == "303")
    return FiscalStatus::Denied;
  if (cStat == "101" || cStat == "151" || cStat == "155") return FiscalStatus::Cancelled;
  return cStat.empty() ? FiscalStatus::Unknown : FiscalStatus::Rejected;
}

// A registered cancellation (110111) of the key among the file's event registrations.
std::string CancellationOf(const ParsedFile &file, const LocatedDocument &document) {
  for (const xmlNode *registration : file.Registrations()) {
    const xmlNode *info = Child(registration, "infEvento");
    const std::string key = Trimmed(Text(Child(info, document.layout->protocolKey)));
    const std::string type = Trimmed(Text(Child(info, "tpEvento")));
    const std::string status = Trimmed(Text(Child(info, "cStat")));
    if (key == document.key && type == "110111" &&
        (status == "135" || status == "136" || status == "155")) {
      const std::string number = Trimmed(Text(Child(info, "nProt")));
      return number.empty() ? std::string("(sem número)") : number;
    }
  }
  return {};
}

void ReadProtocol(const ParsedFile &file, const LocatedDocument &document, Verification &v) {
  const xmlNode *protocol = document.protocol;
  if (!protocol) return;
  v.hasProtocol = true;
  const DocumentLayout &layout = *document.layout;
  const xmlNode *info = Child(protocol, layout.protocolInfo);
  v.protocolKey = Trimmed(Text(Child(info, layout.protocolKey)));
  v.protocolDigest = Trimmed(Text(Child(info, "digVal")));
  v.protocolNumber = Trimmed(Text(Child(info, "nProt")));
  v.protocolStatus = Trimmed(Text(Child(info, "cStat")));
  v.protocolReason = Trimmed(Text(Child(info, "xMotivo")));
  if (layout.family != DocumentFamily::Evento) {
    v.fiscal = StatusOf(v.protocolStatus);
    v.cancellation = CancellationOf(file, document);
    if (!v.cancellation.empty()) v.fiscal = FiscalStatus::Cancelled;
  } else {
    const std::string &status = v.protocolStatus;
    v.fiscal = status == "135" || status == "136" || status == "155" ? FiscalStatus::Authorised
                                                                     : FiscalStatus::Rejected;
  }
}

void CheckProtocol(const LocatedDocument &document, Verification &v) {
  if (document.layout->protocol.empty()) return;  // its own authorisation (NFS-e, DPS)
  if (!v.hasProtocol) {
    Fail(v, Outcome::NoProtocol, "sem protocolo de autorização");
    return;
  }
  if (v.protocolKey != v.key) {
    Fail(v, Outcome::ProtocolMismatch,
         "o protocolo de autorização é de outro documento (chave " + v.protocolKey + ")");
    return;
  }
  // An event's registration carries no digest of it.
  if (document.layout->family == DocumentFamily::Evento) return;
  std::string signedDigest, authorisedDigest;
  if (v.protocolDigest.empty() || !DecodeBase64(v.protocolDigest, authorisedDigest) ||
      !DecodeBase64(v.digestValue, signedDigest) || signedDigest != authorisedDigest)
    Fail(v, Outcome::ProtocolMismatch,
         v.fiscal == FiscalStatus::Authorised
             ? "o resumo autorizado (digVal do protocolo) não é o da assinatura: o documento foi "
               "assinado de novo depois da autorização"
             : "o resumo do protocolo (digVal) não é o da assinatura");
}

// Without a signature, the protocol's digVal still tells whether the element is the one the
// authority received: its digest as the signature would have made it (enveloped, canonical XML
// 1.0, SHA-1).
void CheckUnsigned(const LocatedDocument &document, Verification &v) {
  if (!v.hasProtocol || v.protocolDigest.empty() || v.protocolKey != v.key) {
    v.outcome = Outcome::NoSignature;
    v.reason = "sem assinatura";
    return;
  }
  std::string computed, authorised;
  v.digestChecked = Digest(document.Canonical(), EVP_sha1(), computed) &&
                    DecodeBase64(v.protocolDigest, authorised);
  v.digestMatches = v.digestChecked && computed == authorised;
  if (v.digestMatches) {
    v.outcome = Outcome::AuthorisedUnsigned;
    v.reason =
        "sem assinatura, mas o conteúdo é o autorizado (o resumo do elemento é o digVal do "
        "protocolo)";
  } else {
    v.outcome = Outcome::AuthorisationMismatch;
    v.reason =
        "sem assinatura, e o resumo do elemento não é o digVal do protocolo: o XML foi "
        "alterado depois da autorização";
  }
}

// The key in the address of an NFC-e's QR code: "p=KEY|..." (versions 2 and 3) or "chNFe=KEY"
// (version 1); and the address's host.
void ReadQrCode(const LocatedDocument &document, Verification &v) {
  if (document.layout->family != DocumentFamily::NFe || !document.supplement) return;
  std::string url = Trimmed(Text(Child(document.supplement, "qrCode")));
  if (url.empty()) return;
  v.hasQrCode = true;
  const size_t scheme = url.find("://");
  const size_t hostStart = scheme == std::string::npos ? 0 : scheme + 3;
  v.qrCodeHost = url.substr(hostStart, url.find_first_of("/?", hostStart) - hostStart);
  const size_t query = url.find('?');
  for (const char *name : {"p=", "chNFe="}) {
    for (size_t at = query == std::string::npos ? std::string::npos : query + 1;
         at != std::string::npos && at < url.size();) {
      const size_t end = url.find('&', at);
      const std::string_view parameter = std::string_view(url).substr(at, end - at);
      if (parameter.starts_with(name)) {
        const std::string_view value = parameter.substr(std::string_view(name).size());
        v.qrCodeKey = std::string(value.substr(0, value.find('|')));
        break;
      }
      at = end == std::string::npos ? end : end + 1;
    }
    if (!v.qrCodeKey.empty()) break;
  }
  // The state is the key's first two digits; the environment is the signed ide's.
  const std::string tpAmb = Trimmed(Text(Child(Child(document.signedElement, "ide"), "tpAmb")));
  v.qrCodeExpected =
      std::string(EnderecoDeConsultaNfce(std::string_view(v.key).substr(0, 2), tpAmb));
  v.qrCodeInTable = LevaAoEndereco(url, v.qrCodeExpected);
  // Only the issuer's CSC, which the file does not carry, would check the rest of the code.
  if (v.qrCodeKey != v.key)
    Fail(v, Outcome::QrCodeMismatch,
         "o QR Code leva à chave " +
             (v.qrCodeKey.empty() ? std::string("(nenhuma)") : v.qrCodeKey) +
             ", não à deste documento; o QR Code não é assinado");
}

// Where a kind writes its issuer and its date.
const xmlNode *IssuerGroup(const LocatedDocument &document) {
  if (document.layout->family == DocumentFamily::Evento) return document.signedElement;
  if (document.layout->family == DocumentFamily::DPS) return Child(document.signedElement, "prest");
  return Child(document.signedElement, "emit");
}

Verification VerifyDocument(const ParsedFile &file, const LocatedDocument &document,
                            X509_STORE *trusted) {
  Verification v;
  v.layout = document.layout;
  v.outcome = Outcome::Valid;
  v.key = document.key;
  if (!document.signedElement) {
    v.outcome = Outcome::Unreadable;
    v.reason = document.problem;
    return v;
  }
  const xmlNode *element = document.signedElement;
  const xmlNode *issuer = IssuerGroup(document);
  v.issuerDocument = Trimmed(Text(Child(issuer, "CNPJ")));
  if (v.issuerDocument.empty()) v.issuerDocument = Trimmed(Text(Child(issuer, "CPF")));
  if (document.layout->family == DocumentFamily::Evento) {
    v.emission = Trimmed(Text(Child(element, "dhEvento")));
  } else if (document.layout->family == DocumentFamily::NFSe) {
    v.emission = Trimmed(Text(Child(element, "dhProc")));
  } else if (document.layout->family == DocumentFamily::DPS) {
    v.emission = Trimmed(Text(Child(element, "dhEmi")));
  } else {
    v.emission = Trimmed(Text(Child(Child(element, "ide"), "dhEmi")));
    if (v.emission.empty()) v.emission = Trimmed(Text(Child(Child(element, "ide"), "dEmi")));
  }
  ReadProtocol(file, document, v);

  xmlNode *signature = document.signature;
  if (!signature) {
    CheckUnsigned(document, v);
    if (v.outcome == Outcome::AuthorisedUnsigned) ReadQrCode(document, v);
    return v;
  }
  if (!document.problem.empty()) Fail(v, Outcome::InvalidSignature, document.problem);
  if (v.key.empty())
    Fail(v, Outcome::InvalidSignature,
         "o atributo Id não traz uma chave válida (\"" + document.id + "\")");
  ReadSignedInfo(signature, document.id, v);

  std::vector<KnownCertificatePtr> carried;
  for (const xmlNode *data = Child(Child(signature, "KeyInfo"), "X509Data"); data;
       data = data->next) {
    if (!IsElement(data, "X509Data")) continue;
    for (const xmlNode *cert = data->children; cert; cert = cert->next)
      if (IsElement(cert, "X509Certificate"))
        if (KnownCertificatePtr parsed = KnownCertificateFromBase64(Text(cert)))
          carried.push_back(std::move(parsed));
  }
  const KnownCertificate *signer = SignerOf(carried);
  if (!signer) {
    Fail(v, Outcome::InvalidSignature, "a assinatura não traz um certificado legível (X509Data)");
    CheckProtocol(document, v);
    return v;
  }
  v.hasCertificate = true;
  if (v.outcome != Outcome::InvalidSignature) CheckSignatureValue(document, *signer, v);
  CheckSigner(carried, *signer, trusted, v);
  CheckProtocol(document, v);
  ReadQrCode(document, v);
  return v;
}

}  // namespace

SignatureVerifier::SignatureVerifier() : trust_(std::make_unique<TrustStore>()) {
  EnsureXmlSecurity();
}

// Delegates to the default constructor, so `trust_` exists before the store is assigned. If
// loading throws, the object already counts as constructed and its destructor frees `trust_`.
SignatureVerifier::SignatureVerifier(const std::string &trustedFolder) : SignatureVerifier() {
  trust_->store = LoadTrustedFolder(trustedFolder);
}

// Defined here because deleting through the unique_ptr needs the complete TrustStore, which the
// header only declares.
SignatureVerifier::~SignatureVerifier() = default;

bool SignatureVerifier::ChecksChain() const { return trust_->store != nullptr; }

Verification SignatureVerifier::Verify(const ParsedFile &file,
                                       const LocatedDocument &document) const {
  EnsureXmlSecurity();
  return VerifyDocument(file, document, trust_->store.get());
}

std::vector<Verification> SignatureVerifier::VerifyFile(std::string_view fileBytes,
                                                        const std::string &name) const {
  EnsureXmlSecurity();
  ParsedFilePtr file;
  try {
    file = ParsedFile::FromBytes(fileBytes, name);
  } catch (const std::exception &e) {
    Verification v;
    v.outcome = Outcome::Unreadable;
    v.reason = e.what();
    return {v};
  }
  std::vector<Verification> results;
  // The DPS comes right after the note that embeds it.
  bool noteHolds = false;
  for (const LocatedDocument *document : file->Of(kVerifiedFamilies)) {
    results.push_back(VerifyDocument(*file, *document, trust_->store.get()));
    Verification &v = results.back();
    if (document->layout->family == DocumentFamily::NFSe)
      noteHolds = ExitCode(v) == 0 || ExitCode(v) == 3;
    if (document->layout->family == DocumentFamily::DPS)
      v.coveredByNote = noteHolds && v.outcome == Outcome::NoSignature;
  }
  return results;
}

}  // namespace lumidoc::verify
