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

#include "CanonicalDigest.h"
#include "LmdTypes.h"
#include "SignerCertificate.h"
#include "XmlTree.h"

namespace lumidoc::verify {

struct SignatureVerifier::TrustStore {
  X509StorePtr store;
};

namespace {

constexpr std::string_view kDsigNamespace = "http://www.w3.org/2000/09/xmldsig#";

bool InDsigNamespace(const xmlNode *node) {
  return node->ns && node->ns->href &&
         kDsigNamespace == reinterpret_cast<const char *>(node->ns->href);
}

std::string Trimmed(std::string text) {
  const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
  text.erase(text.begin(), std::find_if_not(text.begin(), text.end(), blank));
  text.erase(std::find_if_not(text.rbegin(), text.rend(), blank).base(), text.end());
  return text;
}

// Letters and digits only, upper case: how CNPJ (numeric or alphanumeric) and CPF compare.
std::string DocumentDigits(std::string_view text) {
  std::string out;
  for (const char c : text)
    if (std::isalnum(static_cast<unsigned char>(c)))
      out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// A CNPJ is the same company when its root (first 8 characters) is; a CPF must be equal.
bool SameHolder(const std::string &certificate, const std::string &issuer) {
  const std::string a = DocumentDigits(certificate), b = DocumentDigits(issuer);
  if (a.size() == 14 && b.size() == 14) return a.compare(0, 8, b, 0, 8) == 0;
  return !a.empty() && a == b;
}

int Digits(std::string_view text, size_t at, size_t count, bool &ok) {
  int value = 0;
  for (size_t i = at; i < at + count; ++i) {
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
  const int year = Digits(text, 0, 4, ok), month = Digits(text, 5, 2, ok),
            day = Digits(text, 8, 2, ok);
  int hour = 12, minute = 0, second = 0, offset = -3 * 60;
  if (ok && text.size() >= 19 && text[10] == 'T') {
    hour = Digits(text, 11, 2, ok);
    minute = Digits(text, 14, 2, ok);
    second = Digits(text, 17, 2, ok);
    std::string_view zone = text.substr(19);
    if (!zone.empty() && zone.front() == '.')  // fractions of a second
      zone.remove_prefix(std::min(zone.find_first_not_of("0123456789", 1), zone.size()));
    if (zone == "Z") {
      offset = 0;
    } else if (zone.size() == 6 && (zone[0] == '+' || zone[0] == '-') && zone[3] == ':') {
      offset = Digits(zone, 1, 2, ok) * 60 + Digits(zone, 4, 2, ok);
      if (zone[0] == '-') offset = -offset;
    } else if (!zone.empty()) {
      ok = false;
    }
  } else if (text.size() != 10) {
    ok = false;
  }
  if (!ok || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 ||
      second > 60)
    return false;
  when = static_cast<std::time_t>(DaysFromCivil(year, month, day)) * 86400 + hour * 3600 +
         minute * 60 + second - offset * 60;
  return true;
}

// Keeps the most severe outcome: the enumeration runs from the most severe to Valid.
void Fail(Verification &v, Outcome outcome, std::string reason) {
  if (static_cast<int>(outcome) >= static_cast<int>(v.outcome)) return;
  v.outcome = outcome;
  v.reason = std::move(reason);
}

struct SignedElement {
  xmlNode *node;
  const DocumentKind *kind;
};

void CollectSignedElements(xmlNode *node, const std::vector<DocumentKind> &kinds,
                           std::vector<SignedElement> &found) {
  for (xmlNode *child = node->children; child; child = child->next) {
    if (child->type != XML_ELEMENT_NODE) continue;
    const auto kind = std::find_if(kinds.begin(), kinds.end(), [&](const DocumentKind &k) {
      return IsElement(child, k.signedElement);
    });
    if (kind != kinds.end())
      found.push_back({child, &*kind});
    else
      CollectSignedElements(child, kinds, found);
  }
}

xmlNode *SignatureOf(const xmlNode *document) {
  for (xmlNode *child = document->children; child; child = child->next)
    if (IsElement(child, "Signature") && InDsigNamespace(child)) return child;
  return nullptr;
}

struct XmlSecKeyFree {
  void operator()(xmlSecKey *key) const { xmlSecKeyDestroy(key); }
};
using XmlSecKeyPtr = std::unique_ptr<xmlSecKey, XmlSecKeyFree>;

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
  int references = 0;
  const xmlNode *reference = nullptr;
  for (const xmlNode *child = info ? info->children : nullptr; child; child = child->next)
    if (IsElement(child, "Reference")) {
      ++references;
      reference = child;
    }
  if (references != 1) {
    Fail(v, Outcome::InvalidSignature,
         "a assinatura deve ter uma única referência, ao elemento assinado");
    return;
  }
  v.digestMethod = Attribute(Child(reference, "DigestMethod"), "Algorithm");
  v.digestValue = Trimmed(Text(Child(reference, "DigestValue")));
  if (id.empty() || Attribute(reference, "URI") != "#" + id)
    Fail(v, Outcome::InvalidSignature,
         "a assinatura não se refere ao documento (URI " + Attribute(reference, "URI") + ")");
}

// The algorithms of the fiscal layouts: canonical XML 1.0 without comments, RSA with SHA-1 or
// SHA-256, and only the enveloped-signature and canonical transforms (in that order).
constexpr const char *kC14N = "http://www.w3.org/TR/2001/REC-xml-c14n-20010315";
constexpr const char *kEnveloped = "http://www.w3.org/2000/09/xmldsig#enveloped-signature";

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

bool TransformsAccepted(const xmlNode *reference) {
  std::vector<std::string> transforms;
  for (const xmlNode *t = Child(Child(reference, "Transforms"), "Transform"); t; t = t->next)
    if (IsElement(t, "Transform")) transforms.push_back(Attribute(t, "Algorithm"));
  size_t at = 0;
  if (at < transforms.size() && transforms[at] == kEnveloped) ++at;
  if (at < transforms.size() && transforms[at] == kC14N) ++at;
  return at == transforms.size();
}

// The canonical SignedInfo (libxml2) against SignatureValue, by libxmlsec1's RSA transform with
// the certificate's key. Returns <0 when the check cannot run, else whether it holds.
int SignedInfoHolds(xmlNode *signedInfo, xmlSecTransformId method, const KnownCertificate &signer,
                    const std::string &signatureValue) {
  std::string canonical;
  if (!CanonicalText(signedInfo->doc, signedInfo, canonical)) return -1;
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

// The reference digest (libxml2's canonical form, OpenSSL's hash) and the signature value
// (libxmlsec1) with the certificate's public key. Nothing is fetched: the only reference
// accepted is the signed element itself.
void CheckSignatureValue(xmlNode *element, xmlNode *signature, const KnownCertificate &signer,
                         Verification &v) {
  xmlNode *signedInfo = Child(signature, "SignedInfo");
  const xmlNode *reference = Child(signedInfo, "Reference");
  const EVP_MD *md = DigestOf(v.digestMethod);
  const xmlSecTransformId method = SignatureMethodOf(v.signatureMethod);
  if (v.canonicalization != kC14N || !md || method == xmlSecTransformIdUnknown ||
      !TransformsAccepted(reference)) {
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
  if (!CanonicalDigest(element->doc, element, signature, md, computed)) {
    Fail(v, Outcome::InvalidSignature, "a forma canônica do documento não pôde ser gerada");
    return;
  }
  v.digestChecked = true;
  v.digestMatches = computed == claimed;
  if (!v.digestMatches) {
    Fail(v, Outcome::Altered, "o XML foi alterado depois de assinado");
    return;
  }
  ClearXmlSecError();
  const int holds = SignedInfoHolds(signedInfo, method, signer, signatureValue);
  if (holds < 0) {
    const std::string detail = LastXmlSecError();
    Fail(v, Outcome::InvalidSignature,
         "a assinatura não pôde ser conferida" + (detail.empty() ? "" : " (" + detail + ")"));
    return;
  }
  v.signatureChecked = true;
  v.signatureMatches = holds == 1;
  if (!v.signatureMatches)
    Fail(v, Outcome::SignatureMismatch,
         "a assinatura não confere com o certificado (dados da assinatura alterados ou "
         "certificado trocado)");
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
  if (holder.document.empty())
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
  if (!trusted) return;
  const std::string chain = CheckChain(trusted, signer, carried, emitted);
  v.chain = chain.empty() ? ChainStatus::Trusted : ChainStatus::NotTrusted;
  v.chainMessage = chain;
  if (!chain.empty())
    Fail(v, Outcome::ChainNotTrusted,
         "a cadeia do certificado não chega a uma raiz confiável (" + chain + ")");
}

// The protocol beside the document: in its envelope, or, in a file that holds several, the one
// whose key is the document's.
xmlNode *ProtocolOf(const xmlNode *document, const DocumentKind &kind, const std::string &key,
                    bool inEnvelope) {
  xmlNode *any = nullptr;
  int count = 0;
  for (xmlNode *sibling = document->parent ? document->parent->children : nullptr; sibling;
       sibling = sibling->next) {
    if (!IsElement(sibling, kind.protocol)) continue;
    ++count;
    any = sibling;
    const std::string protocolKey =
        Trimmed(Text(Descendant(sibling, std::string("infProt/") + kind.protocolKey)));
    if (!key.empty() && protocolKey == key) return sibling;
  }
  return inEnvelope && count == 1 ? any : nullptr;
}

void CheckProtocol(const xmlNode *document, const DocumentKind &kind, bool inEnvelope,
                   Verification &v) {
  const xmlNode *protocol = ProtocolOf(document, kind, v.key, inEnvelope);
  if (!protocol) {
    Fail(v, Outcome::NoProtocol, "sem protocolo de autorização");
    return;
  }
  v.hasProtocol = true;
  const xmlNode *info = Child(protocol, "infProt");
  v.protocolKey = Trimmed(Text(Child(info, kind.protocolKey)));
  v.protocolDigest = Trimmed(Text(Child(info, "digVal")));
  v.protocolNumber = Trimmed(Text(Child(info, "nProt")));
  v.protocolStatus = Trimmed(Text(Child(info, "cStat")));
  if (v.protocolKey != v.key) {
    Fail(v, Outcome::ProtocolMismatch,
         "o protocolo de autorização é de outro documento (chave " + v.protocolKey + ")");
    return;
  }
  std::string signedDigest, authorisedDigest;
  if (v.protocolDigest.empty() || !DecodeBase64(v.protocolDigest, authorisedDigest) ||
      !DecodeBase64(v.digestValue, signedDigest) || signedDigest != authorisedDigest)
    Fail(v, Outcome::ProtocolMismatch,
         "o resumo autorizado (digVal do protocolo) não é o da assinatura: o documento foi "
         "assinado de novo depois da autorização");
}

Verification VerifySignedElement(xmlNode *element, const DocumentKind &kind, X509_STORE *trusted) {
  Verification v;
  v.kind = kind;
  v.outcome = Outcome::Valid;
  xmlNode *document = element->parent;  // NFe, CTe, CTeOS
  const std::string id = Attribute(element, "Id");
  v.key = id.size() >= 44 ? id.substr(id.size() - 44) : std::string();
  v.issuerDocument = Trimmed(Text(Child(Child(element, "emit"), "CNPJ")));
  if (v.issuerDocument.empty())
    v.issuerDocument = Trimmed(Text(Child(Child(element, "emit"), "CPF")));
  v.emission = Trimmed(Text(Child(Child(element, "ide"), "dhEmi")));
  if (v.emission.empty()) v.emission = Trimmed(Text(Child(Child(element, "ide"), "dEmi")));
  const bool inEnvelope = document->parent && document->parent->parent &&
                          document->parent->parent->type == XML_ELEMENT_NODE;

  xmlNode *signature = SignatureOf(document);
  if (!signature) {
    Fail(v, Outcome::NoSignature, "sem assinatura");
    CheckProtocol(document, kind, inEnvelope, v);
    return v;
  }
  int signedElements = 0;
  for (const xmlNode *child = document->children; child; child = child->next)
    signedElements += IsElement(child, kind.signedElement);
  if (signedElements != 1)
    Fail(v, Outcome::InvalidSignature,
         std::string("o documento tem mais de um elemento ") + kind.signedElement);
  ReadSignedInfo(signature, id, v);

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
    CheckProtocol(document, kind, inEnvelope, v);
    return v;
  }
  v.hasCertificate = true;
  if (v.outcome != Outcome::InvalidSignature) {
    CheckSignatureValue(element, signature, *signer, v);
  }
  CheckSigner(carried, *signer, trusted, v);
  CheckProtocol(document, kind, inEnvelope, v);
  return v;
}

}  // namespace

SignatureVerifier::SignatureVerifier() : trust_(std::make_unique<TrustStore>()) {
  EnsureXmlSecurity();
}

SignatureVerifier::SignatureVerifier(const std::string &trustedFolder) : SignatureVerifier() {
  trust_->store = LoadTrustedFolder(trustedFolder);
}

SignatureVerifier::~SignatureVerifier() = default;

bool SignatureVerifier::ChecksChain() const { return trust_->store != nullptr; }

std::vector<Verification> SignatureVerifier::VerifyFile(std::string_view fileBytes,
                                                        const DocumentKind &kind) const {
  return VerifyFile(fileBytes, std::vector<DocumentKind>{kind});
}

std::vector<Verification> SignatureVerifier::VerifyFile(
    std::string_view fileBytes, const std::vector<DocumentKind> &kinds) const {
  EnsureXmlSecurity();
  std::string error;
  XmlDocPtr doc = ParseFile(fileBytes, kMaxBytes, error);
  if (!doc) {
    Verification v;
    v.outcome = Outcome::Unreadable;
    v.reason = error;
    return {v};
  }
  std::vector<SignedElement> elements;
  CollectSignedElements(xmlDocGetRootElement(doc.get()), kinds, elements);
  std::vector<Verification> results;
  results.reserve(elements.size());
  for (const SignedElement &element : elements)
    results.push_back(VerifySignedElement(element.node, *element.kind, trust_->store.get()));
  return results;
}

}  // namespace lumidoc::verify
