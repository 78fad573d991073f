#include "XmlSecurity.h"

#include <xmlsec/crypto.h>
#include <xmlsec/errors.h>
#include <xmlsec/xmlsec.h>

#include <mutex>
#include <stdexcept>

#include "XmlTree.h"

namespace lumidoc::verify {

namespace {

thread_local std::string lastXmlSecError;

void KeepXmlSecError(const char *, int, const char *, const char *, const char *subject, int,
                     const char *message) {
  lastXmlSecError = message ? message : "";
  if (subject && *subject) lastXmlSecError = std::string(subject) + ": " + lastXmlSecError;
}

}  // namespace

void EnsureXmlSecurity() {
  xml::EnsureXml();
  static std::once_flag once;
  static std::string failure;
  std::call_once(once, [] {
    xmlSecErrorsSetCallback(KeepXmlSecError);
    if (xmlSecInit() < 0 || xmlSecCheckVersion() != 1 || xmlSecCryptoAppInit(nullptr) < 0 ||
        xmlSecCryptoInit() < 0)
      failure = "Não foi possível iniciar a biblioteca de assinaturas XML (libxmlsec1).";
  });
  if (!failure.empty()) throw std::runtime_error(failure);
}

std::string LastXmlSecError() { return lastXmlSecError; }
void ClearXmlSecError() { lastXmlSecError.clear(); }

}  // namespace lumidoc::verify
