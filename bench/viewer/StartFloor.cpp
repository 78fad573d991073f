// The floor of a cold one-file run: starts Qt Gui (on the platform QT_QPA_PLATFORM names) and,
// unless "--so-qt" is given, initialises OpenSSL and libxmlsec1 as every signed note needs them,
// then returns. It does nothing else, so no run of lumidoc can start faster. The application is
// left to the end of the process, as lumidoc leaves it: destroyed, it would first read the whole
// font configuration (some 29 M instructions, more than the rest of this program).
#include <libxml/parser.h>
#include <openssl/crypto.h>
#include <xmlsec/crypto.h>
#include <xmlsec/xmlsec.h>

#include <QGuiApplication>
#include <cstring>

int main(int argc, char **argv) {
  new QGuiApplication(argc, argv);
  if (argc > 1 && std::strcmp(argv[1], "--so-qt") == 0) return 0;
  xmlInitParser();
  if (OPENSSL_init_crypto(0, nullptr) != 1) return 1;
  if (xmlSecInit() < 0 || xmlSecCheckVersion() != 1 || xmlSecCryptoAppInit(nullptr) < 0 ||
      xmlSecCryptoInit() < 0)
    return 1;
  return 0;
}
