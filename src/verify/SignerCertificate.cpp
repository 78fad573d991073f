#include "SignerCertificate.h"

#include <openssl/asn1.h>
#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/objects.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <stdexcept>
#include <unordered_map>

#include "LmdUtil.h"

namespace lumidoc::verify {

namespace {

constexpr const char *kOidCnpj = "2.16.76.1.3.3";
constexpr const char *kOidPessoaFisica = "2.16.76.1.3.1";  // birth date (8), CPF (11), ...

std::string CommonName(const X509_NAME *name) {
  const int at = X509_NAME_get_index_by_NID(name, NID_commonName, -1);
  if (at < 0) return {};
  const ASN1_STRING *data = X509_NAME_ENTRY_get_data(X509_NAME_get_entry(name, at));
  unsigned char *utf8 = nullptr;
  // Converts from whatever string type the certificate uses and allocates the result, which is why
  // it is copied and then released with OPENSSL_free.
  const int size = ASN1_STRING_to_UTF8(&utf8, data);
  if (size < 0) return {};
  std::string text(reinterpret_cast<const char *>(utf8), static_cast<size_t>(size));
  OPENSSL_free(utf8);
  return text;
}

bool IsDocumentText(std::string_view text, size_t size) {
  if (text.size() != size) return false;
  for (const char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'))) return false;
  return true;
}

std::string OtherNameText(const ASN1_TYPE *value) {
  if (!value) return {};
  switch (value->type) {
    case V_ASN1_OCTET_STRING:
    case V_ASN1_UTF8STRING:
    case V_ASN1_PRINTABLESTRING:
    case V_ASN1_IA5STRING:
    case V_ASN1_VISIBLESTRING: {
      // The five accepted types share this union member. The stored length is used because ASN.1
      // text need not end at a NUL.
      const ASN1_STRING *s = value->value.asn1_string;
      return std::string(reinterpret_cast<const char *>(ASN1_STRING_get0_data(s)),
                         static_cast<size_t>(ASN1_STRING_length(s)));
    }
    default:
      return {};
  }
}

// The CNPJ or CPF of the subject alternative name's otherName entries.
std::string DocumentInAltName(X509 *cert) {
  auto *names =
      static_cast<GENERAL_NAMES *>(X509_get_ext_d2i(cert, NID_subject_alt_name, nullptr, nullptr));
  if (!names) return {};
  std::string cnpj, cpf;
  for (int i = 0; i < sk_GENERAL_NAME_num(names); ++i) {
    const GENERAL_NAME *name = sk_GENERAL_NAME_value(names, i);
    if (name->type != GEN_OTHERNAME) continue;
    char oid[64];
    // The last argument forces the dotted number; otherwise an OID known to OpenSSL would come out
    // as a name and match neither constant.
    OBJ_obj2txt(oid, sizeof oid, name->d.otherName->type_id, 1);
    const std::string text = OtherNameText(name->d.otherName->value);
    if (std::string_view(oid) == kOidCnpj && IsDocumentText(text, 14)) cnpj = text;
    // 19 is 8 + 11: the birth date fills positions 0 to 7 and the CPF 8 to 18, so the length test
    // keeps substr(8, 11) in range and complete.
    if (std::string_view(oid) == kOidPessoaFisica && text.size() >= 19 &&
        IsDocumentText(text.substr(8, 11), 11))
      cpf = text.substr(8, 11);
  }
  GENERAL_NAMES_free(names);
  // A company certificate may also name a responsible person, so a CNPJ wins over a CPF whatever
  // the order of the entries.
  return cnpj.empty() ? cpf : cnpj;
}

std::time_t ToTime(const ASN1_TIME *time) {
  std::tm tm{};
  // The null test matters because ASN1_TIME_to_tm reads a null pointer as the current time. Zero
  // stands for an unreadable date.
  if (!time || ASN1_TIME_to_tm(time, &tm) != 1) return 0;
  return timegm(&tm);
}

std::string ReadFile(const std::filesystem::path &path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Adds the certificates of one file (PEM, one or more, or a single DER); returns how many.
int AddCertificates(X509_STORE *store, const std::string &bytes) {
  int added = 0;
  BIO *bio = BIO_new_mem_buf(bytes.data(), static_cast<int>(bytes.size()));
  while (X509 *cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr)) {
    // The store takes its own reference, so the one obtained from the reader is still released
    // here.
    added += X509_STORE_add_cert(store, cert) == 1;
    X509_free(cert);
  }
  BIO_free(bio);
  // DER is tried only when no PEM block was added. A file that is neither adds 0, so stray files
  // in the folder do no harm.
  if (added == 0) {
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.data());
    if (X509 *cert = d2i_X509(nullptr, &data, static_cast<long>(bytes.size()))) {
      added += X509_STORE_add_cert(store, cert) == 1;
      X509_free(cert);
    }
  }
  return added;
}

}  // namespace

bool DecodeBase64(std::string_view text, std::string &bytes) {
  std::string compact;
  compact.reserve(text.size());
  for (const char c : text)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') compact += c;
  if (compact.size() % 4 != 0) return false;
  bytes.assign(compact.size() / 4 * 3, '\0');
  const int size = EVP_DecodeBlock(reinterpret_cast<unsigned char *>(bytes.data()),
                                   reinterpret_cast<const unsigned char *>(compact.data()),
                                   static_cast<int>(compact.size()));
  if (size < 0) return false;
  // EVP_DecodeBlock counts three bytes for each four characters, padding included. "TQ==" yields
  // 3, and its two '=' bring that down to the one real byte. Empty text succeeds with no bytes, so
  // callers check for that themselves.
  size_t padding = 0;
  for (size_t i = compact.size(); i > 0 && compact[i - 1] == '=' && padding < 2; --i) ++padding;
  bytes.resize(static_cast<size_t>(size) - padding);
  return true;
}

X509Ptr CertificateFromBase64(std::string_view base64) {
  std::string der;
  if (!DecodeBase64(base64, der) || der.empty()) return nullptr;
  const auto *data = reinterpret_cast<const unsigned char *>(der.data());
  return X509Ptr(d2i_X509(nullptr, &data, static_cast<long>(der.size())));
}

KnownCertificate::~KnownCertificate() { EVP_PKEY_free(publicKey); }

KnownCertificatePtr KnownCertificateFromBase64(std::string_view base64) {
  std::string compact;
  compact.reserve(base64.size());
  for (const char c : base64)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') compact += c;
  // The key is the text without blanks, so the same certificate wrapped at different widths finds
  // the same entry.
  static std::mutex mutex;
  static std::unordered_map<std::string, KnownCertificatePtr> known;
  constexpr size_t kMaxKnown = 256;
  {
    const std::lock_guard<std::mutex> lock(mutex);
    if (const auto found = known.find(compact); found != known.end()) return found->second;
  }
  // Parsing runs outside the lock so that other threads are not held up. Two threads may parse the
  // same text at once; emplace then keeps the first entry and both get that one. Failures return
  // before the insertion and are tried again on the next call.
  auto made = std::make_shared<KnownCertificate>();
  made->cert = CertificateFromBase64(compact);
  if (!made->cert) return nullptr;
  made->holder = DescribeHolder(made->cert.get());
  made->publicKey = X509_get_pubkey(made->cert.get());
  if (!made->publicKey) return nullptr;
  const std::lock_guard<std::mutex> lock(mutex);
  // Emptying the map bounds its memory. Entries still in use survive, as their holders share
  // ownership.
  if (known.size() >= kMaxKnown) known.clear();
  return known.emplace(std::move(compact), std::move(made)).first->second;
}

const KnownCertificate *SignerOf(const std::vector<KnownCertificatePtr> &certificates) {
  for (const KnownCertificatePtr &candidate : certificates) {
    bool issuesAnother = false;
    for (const KnownCertificatePtr &other : certificates)
      if (other != candidate &&
          X509_check_issued(candidate->cert.get(), other->cert.get()) == X509_V_OK)
        issuesAnother = true;
    if (!issuesAnother) return candidate.get();
  }
  return certificates.empty() ? nullptr : certificates.front().get();
}

Holder DescribeHolder(X509 *cert) {
  Holder holder;
  std::string name = CommonName(X509_get_subject_name(cert));
  std::string inName;
  // "EMPRESA:" followed by 14 valid characters gives the name "EMPRESA" and the document. Any
  // other ending after the last colon belongs to the name, which stays whole.
  if (const size_t colon = name.rfind(':'); colon != std::string::npos) {
    inName = name.substr(colon + 1);
    if (IsDocumentText(inName, 14) || IsDocumentText(inName, 11))
      name.resize(colon);
    else
      inName.clear();
  }
  holder.name = name;
  holder.document = DocumentInAltName(cert);
  if (holder.document.empty()) holder.document = inName;
  holder.issuer = CommonName(X509_get_issuer_name(cert));
  if (BIGNUM *serial = ASN1_INTEGER_to_BN(X509_get0_serialNumber(cert), nullptr)) {
    if (char *hex = BN_bn2hex(serial)) {
      holder.serial = hex;
      OPENSSL_free(hex);
    }
    BN_free(serial);
  }
  holder.notBefore = ToTime(X509_get0_notBefore(cert));
  holder.notAfter = ToTime(X509_get0_notAfter(cert));
  return holder;
}

bool ValidAt(X509 *cert, std::time_t when) {
  std::time_t at = when;
  return X509_cmp_time(X509_get0_notBefore(cert), &at) <= 0 &&
         X509_cmp_time(X509_get0_notAfter(cert), &at) >= 0;
}

X509StorePtr LoadTrustedFolder(const std::string &folder) {
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec);
  if (ec)
    throw std::runtime_error("Não foi possível ler a pasta de certificados " + folder + ": " +
                             DescricaoDoErro(ec.value()) + ".");
  X509StorePtr store(X509_STORE_new());
  int added = 0;
  for (const auto &entry : it)
    if (entry.is_regular_file(ec)) added += AddCertificates(store.get(), ReadFile(entry.path()));
  if (added == 0)
    throw std::runtime_error("A pasta de certificados " + folder +
                             " não contém nenhum certificado (PEM ou DER).");
  return store;
}

std::string NotASigner(X509 *cert) {
  const uint32_t flags = X509_get_extension_flags(cert);
  if (flags & EXFLAG_CA)
    return "o certificado do signatário é de uma autoridade certificadora, que não assina "
           "documentos";
  if ((flags & EXFLAG_KUSAGE) &&
      !(X509_get_key_usage(cert) & (KU_DIGITAL_SIGNATURE | KU_NON_REPUDIATION)))
    return "o certificado do signatário não tem o uso de assinatura digital (digitalSignature "
           "nem nonRepudiation)";
  return {};
}

namespace {

// OpenSSL's reasons, in the user's language; the rare others keep OpenSSL's text.
std::string ChainError(int error) {
  switch (error) {
    case X509_V_ERR_CERT_NOT_YET_VALID:
      return "um certificado da cadeia ainda não era válido na data de emissão";
    case X509_V_ERR_CERT_HAS_EXPIRED:
      return "um certificado da cadeia estava vencido na data de emissão";
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
      return "o certificado da autoridade que emitiu um certificado da cadeia não está entre os "
             "confiáveis";
    case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
      return "o certificado do signatário é autoassinado";
    case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
      return "a cadeia termina numa raiz autoassinada que não está entre as confiáveis";
    case X509_V_ERR_CERT_SIGNATURE_FAILURE:
      return "a assinatura de um certificado da cadeia não confere";
    case X509_V_ERR_CERT_REVOKED:
      return "um certificado da cadeia foi revogado";
    case X509_V_ERR_INVALID_CA:
      return "um certificado intermediário da cadeia não é de autoridade certificadora";
    case X509_V_ERR_INVALID_PURPOSE:
      return "um certificado da cadeia não serve para esse uso";
    case X509_V_ERR_CERT_UNTRUSTED:
      return "a raiz da cadeia não é confiável";
    default:
      return std::string("erro da cadeia: ") + X509_verify_cert_error_string(error);
  }
}

}  // namespace

std::string CheckChain(X509_STORE *store, X509 *signer,
                       const std::vector<KnownCertificatePtr> &carried, std::time_t when) {
  STACK_OF(X509) *untrusted = sk_X509_new_null();
  for (const KnownCertificatePtr &known : carried)
    if (known->cert.get() != signer) sk_X509_push(untrusted, known->cert.get());
  X509_STORE_CTX *context = X509_STORE_CTX_new();
  std::string reason;
  if (!context || X509_STORE_CTX_init(context, store, signer, untrusted) != 1) {
    reason = "não foi possível preparar a conferência da cadeia";
  } else {
    X509_STORE_CTX_set_time(context, 0, when);
    if (X509_verify_cert(context) != 1) reason = ChainError(X509_STORE_CTX_get_error(context));
  }
  X509_STORE_CTX_free(context);
  sk_X509_free(untrusted);
  return reason;
}

}  // namespace lumidoc::verify
