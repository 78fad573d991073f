#include "TestSigning.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/valid.h>
#include <openssl/bio.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509v3.h>
#include <xmlsec/crypto.h>
#include <xmlsec/openssl/evp.h>
#include <xmlsec/templates.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmltree.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "XmlSecurity.h"
#include "XmlTree.h"

namespace lumidoc::verify::testing {

namespace {

using namespace xml;

[[noreturn]] void Fail(const std::string &what) {
  throw std::runtime_error("assinatura de teste: " + what + " " + LastXmlSecError());
}

// With no issuer the certificate acts as its own, as a self-signed one needs. X509_add_ext stores
// a copy, so the extension is freed here.
void AddExtension(X509 *cert, X509 *issuer, int nid, const char *value) {
  X509V3_CTX context;
  X509V3_set_ctx(&context, issuer ? issuer : cert, cert, nullptr, nullptr, 0);
  X509_EXTENSION *extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
  if (!extension) throw std::runtime_error(std::string("extensão de teste inválida: ") + value);
  X509_add_ext(cert, extension, -1);
  X509_EXTENSION_free(extension);
}

// Collects matches in document order and does not look inside a match, so an element nested in
// another of the same name is not returned.
void FindElements(xmlNode *node, const char *name, std::vector<xmlNode *> &found) {
  for (xmlNode *child = node->children; child; child = child->next) {
    if (child->type != XML_ELEMENT_NODE) continue;
    if (IsElement(child, name))
      found.push_back(child);
    else
      FindElements(child, name, found);
  }
}

const xmlChar *X(const char *text) { return reinterpret_cast<const xmlChar *>(text); }

void SignOne(xmlDoc *doc, xmlNode *element, EVP_PKEY *key, X509 *cert, const SignOptions &options) {
  xmlNode *parent = element->parent;
  for (xmlNode *child = parent->children; child;) {
    xmlNode *next = child->next;
    if (IsElement(child, "Signature")) {
      xmlUnlinkNode(child);
      xmlFreeNode(child);
    }
    child = next;
  }
  const std::string id = Attribute(element, "Id");
  xmlAddID(nullptr, doc, X(id.c_str()), xmlHasProp(element, X("Id")));
  const std::string uriId = options.referenceId.empty() ? id : options.referenceId;
  if (uriId != id) xmlAddID(nullptr, doc, X(uriId.c_str()), xmlHasProp(element, X("Id")));
  xmlNode *signature = xmlSecTmplSignatureCreate(
      doc, xmlSecTransformInclC14NId,
      options.sha256 ? xmlSecTransformRsaSha256Id : xmlSecTransformRsaSha1Id, nullptr);
  if (!signature) Fail("modelo");
  xmlAddChild(parent, signature);
  xmlNode *reference = xmlSecTmplSignatureAddReference(
      signature, options.sha256 ? xmlSecTransformSha256Id : xmlSecTransformSha1Id, nullptr,
      X(("#" + uriId).c_str()), nullptr);
  xmlSecTmplReferenceAddTransform(reference, xmlSecTransformEnvelopedId);
  xmlSecTmplReferenceAddTransform(reference, xmlSecTransformInclC14NId);

  EVP_PKEY_up_ref(key);
  xmlSecKeyDataPtr data = xmlSecOpenSSLEvpKeyAdopt(key);
  xmlSecKeyPtr signKey = xmlSecKeyCreate();
  xmlSecKeySetValue(signKey, data);
  xmlSecDSigCtxPtr context = xmlSecDSigCtxCreate(nullptr);
  context->signKey = signKey;
  const int result = xmlSecDSigCtxSign(context, signature);
  xmlSecDSigCtxDestroy(context);
  if (result < 0) Fail("falha ao assinar");

  // KeyInfo is outside what is signed: written afterwards, as signing programs do.
  xmlNode *keyInfo = xmlNewChild(signature, signature->ns, X("KeyInfo"), nullptr);
  xmlNode *x509 = xmlNewChild(keyInfo, signature->ns, X("X509Data"), nullptr);
  xmlNewChild(x509, signature->ns, X("X509Certificate"), X(ToBase64Der(cert).c_str()));

  if (!options.updateProtocol) return;
  const std::string digest = Text(Descendant(signature, "SignedInfo/Reference/DigestValue"));
  for (xmlNode *sibling = parent->parent ? parent->parent->children : nullptr; sibling;
       sibling = sibling->next)
    if (xmlNode *digVal = Descendant(sibling, "infProt/digVal"))
      xmlNodeSetContent(digVal, X(digest.c_str()));
}

}  // namespace

KeyPtr NewRsaKey(int bits) { return KeyPtr(EVP_RSA_gen(static_cast<unsigned>(bits))); }

// tm counts years from 1900 and months from zero: 2023-01-01 becomes tm_year 123 and tm_mon 0.
// timegm reads the fields as UTC, so the machine's time zone does not shift validity dates.
std::time_t Utc(int year, int month, int day) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  return timegm(&tm);
}

CertPtr NewCertificate(const CertificateRequest &request, EVP_PKEY *subjectKey, X509 *issuer,
                       EVP_PKEY *issuerKey) {
  CertPtr cert(X509_new());
  X509_set_version(cert.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), request.serial);
  std::time_t notBefore = request.notBefore, notAfter = request.notAfter;
  X509_time_adj_ex(X509_getm_notBefore(cert.get()), 0, 0, &notBefore);
  X509_time_adj_ex(X509_getm_notAfter(cert.get()), 0, 0, &notAfter);
  X509_set_pubkey(cert.get(), subjectKey);
  X509_NAME *name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "C", MBSTRING_UTF8, X("BR"), -1, -1, 0);
  X509_NAME_add_entry_by_txt(name, "O", MBSTRING_UTF8, X("ICP-Brasil de teste"), -1, -1, 0);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, X(request.commonName.c_str()), -1, -1, 0);
  X509_set_issuer_name(cert.get(), issuer ? X509_get_subject_name(issuer) : name);
  if (request.authority) {
    AddExtension(cert.get(), issuer, NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(cert.get(), issuer, NID_key_usage, "critical,keyCertSign,cRLSign");
  } else {
    AddExtension(cert.get(), issuer, NID_basic_constraints, "CA:FALSE");
    AddExtension(cert.get(), issuer, NID_key_usage,
                 request.keyUsage.empty() ? "critical,digitalSignature,nonRepudiation"
                                          : request.keyUsage.c_str());
  }
  if (!request.altNameCnpj.empty())
    AddExtension(cert.get(), issuer, NID_subject_alt_name,
                 ("otherName:2.16.76.1.3.3;OCTETSTRING:" + request.altNameCnpj).c_str());
  if (!X509_sign(cert.get(), issuerKey ? issuerKey : subjectKey, EVP_sha256()))
    throw std::runtime_error("certificado de teste não assinado");
  return cert;
}

std::string ToPem(X509 *cert) {
  BIO *bio = BIO_new(BIO_s_mem());
  PEM_write_bio_X509(bio, cert);
  char *data = nullptr;
  const long size = BIO_get_mem_data(bio, &data);
  // The data pointer refers to the BIO's own buffer, so it is copied before BIO_free.
  std::string pem(data, static_cast<size_t>(size));
  BIO_free(bio);
  return pem;
}

std::string PrivateKeyPem(EVP_PKEY *key) {
  BIO *bio = BIO_new(BIO_s_mem());
  // No cipher is given, so the PEM is unencrypted and can be read without a passphrase.
  PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
  char *data = nullptr;
  const long size = BIO_get_mem_data(bio, &data);
  std::string pem(data, static_cast<size_t>(size));
  BIO_free(bio);
  return pem;
}

std::string ToBase64Der(X509 *cert) {
  unsigned char *der = nullptr;
  const int size = i2d_X509(cert, &der);
  // Base64 takes four characters for every three bytes or part of them, plus the NUL that
  // EVP_EncodeBlock writes. 1000 bytes need 4 * 334 + 1 = 1337, and the resize below drops the NUL
  // to leave 1336.
  std::string base64(static_cast<size_t>(4 * ((size + 2) / 3)) + 1, '\0');
  const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char *>(base64.data()), der, size);
  OPENSSL_free(der);
  base64.resize(static_cast<size_t>(written));
  return base64;
}

std::string SignXml(const std::string &xml, const char *signedElement, EVP_PKEY *key, X509 *cert,
                    const SignOptions &options) {
  EnsureXmlSecurity();
  std::string error;
  std::vector<XmlDocPtr> docs = ParseDocuments(xml, error);
  if (docs.empty()) throw std::runtime_error("XML de teste ilegível: " + error);
  bool any = false;
  for (const XmlDocPtr &doc : docs) {
    std::vector<xmlNode *> elements;
    FindElements(xmlDocGetRootElement(doc.get()), signedElement, elements);
    for (xmlNode *element : elements) SignOne(doc.get(), element, key, cert, options);
    any = any || !elements.empty();
  }
  if (!any) throw std::runtime_error("XML de teste sem o elemento a assinar");
  // The file as written: the documents one after the other, after one declaration.
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  xmlBuffer *buffer = xmlBufferCreate();
  for (const XmlDocPtr &doc : docs) {
    xmlNodeDump(buffer, doc.get(), xmlDocGetRootElement(doc.get()), 0, 0);
    xmlBufferCCat(buffer, "\n");
  }
  text.append(reinterpret_cast<const char *>(xmlBufferContent(buffer)),
              static_cast<size_t>(xmlBufferLength(buffer)));
  xmlBufferFree(buffer);
  return text;
}

std::string ReadText(const std::string &path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("não foi possível ler " + path);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

const TestPki &TestPki::Get() {
  // The static is initialised once, on first use. Keys come first, then the self-signed root, then
  // the signer, which needs the root's certificate and key.
  static const TestPki pki = [] {
    TestPki made;
    made.caKey = NewRsaKey();
    made.signerKey = NewRsaKey();
    made.ca = NewCertificate({"AC RAIZ DE TESTE", "", Utc(2020, 1, 1), Utc(2035, 1, 1), true, 1},
                             made.caKey.get(), nullptr, nullptr);
    made.signer = NewCertificate(
        {"EMPRESA DE TESTE LTDA:12345678000195", "", Utc(2023, 1, 1), Utc(2026, 1, 1), false, 2},
        made.signerKey.get(), made.ca.get(), made.caKey.get());
    return made;
  }();
  return pki;
}

}  // namespace lumidoc::verify::testing
