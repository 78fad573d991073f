// The verifier against the xmlsec1 tool, a separate signer and checker built on the same
// standard: what one signs the other verifies, and both see the same alteration.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "SignatureVerifier.h"
#include "TestSigning.h"

namespace lumidoc::verify {
namespace {

using namespace testing;
namespace fs = std::filesystem;

const std::string kFixtures = VERIFY_FIXTURES;

class XmlSecTool : public ::testing::Test {
 protected:
  void SetUp() override {
    // A nonzero status covers a missing tool as well, and skipping here keeps the test body from
    // running.
    if (std::system("xmlsec1 --version >/dev/null 2>&1") != 0)
      GTEST_SKIP() << "xmlsec1 não está instalado (scripts/install-deps.sh o instala)";
    dir_ = fs::temp_directory_path() / ("lumidoc-xmlsec1-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  // Also runs after a skip, when dir_ is still empty. The error_code overload keeps a failed
  // removal from throwing out of the fixture.
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  std::string Path(const std::string &name) const { return (dir_ / name).string(); }
  static void Write(const std::string &path, const std::string &text) {
    // Binary mode keeps the signed bytes as they are, and the temporary stream closes before the
    // tool is started.
    std::ofstream(path, std::ios::binary) << text;
  }
  // xmlsec1's own verdict on the file (the certificate's chain and dates aside).
  bool ToolVerifies(const std::string &path) const {
    // Without a DTD the parser does not know that Id is an identifier, so --id-attr names it for
    // infNFe; otherwise the "#NFe..." reference could not be resolved. --insecure leaves the
    // certificate itself unchecked.
    return std::system(
               ("xmlsec1 --verify --id-attr:Id infNFe --insecure '" + path + "' >/dev/null 2>&1")
                   .c_str()) == 0;
  }
  fs::path dir_;
};

std::string Replaced(std::string text, const std::string &from, const std::string &to) {
  const size_t at = text.find(from);
  if (at == std::string::npos) throw std::runtime_error("texto não encontrado: " + from);
  return text.replace(at, from.size(), to);
}

// The altered copy must fail as well, which proves that the tool really checks the digest and that
// the first success means something.
TEST_F(XmlSecTool, VerifiesWhatTheVerifiersSupportSigns) {
  const TestPki &pki = TestPki::Get();
  const std::string xml = SignXml(ReadText(kFixtures + "/nfe-proc.xml"), "infNFe",
                                  pki.signerKey.get(), pki.signer.get());
  Write(Path("nossa.xml"), xml);
  Write(Path("alterada.xml"), Replaced(xml, "<vNF>10.00</vNF>", "<vNF>1.00</vNF>"));
  EXPECT_TRUE(ToolVerifies(Path("nossa.xml")));
  EXPECT_FALSE(ToolVerifies(Path("alterada.xml")));
}

TEST_F(XmlSecTool, WhatTheToolSignsVerifiesHere) {
  const TestPki &pki = TestPki::Get();
  Write(Path("chave.pem"), PrivateKeyPem(pki.signerKey.get()));
  Write(Path("certificado.pem"), ToPem(pki.signer.get()));
  const std::string modelo =
      "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"
      "<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>"
      "<SignatureMethod Algorithm=\"http://www.w3.org/2001/04/xmldsig-more#rsa-sha256\"/>"
      "<Reference URI=\"#NFe35240112345678000195550010000012341000012345\"><Transforms>"
      "<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/>"
      "<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/></Transforms>"
      "<DigestMethod Algorithm=\"http://www.w3.org/2001/04/xmlenc#sha256\"/><DigestValue/>"
      "</Reference></SignedInfo><SignatureValue/><KeyInfo><X509Data><X509Certificate/>"
      "</X509Data></KeyInfo></Signature>";
  Write(Path("modelo.xml"), Replaced(ReadText(kFixtures + "/nfe-proc.xml"), "</infNFe>\n</NFe>",
                                     "</infNFe>\n" + modelo + "</NFe>"));
  ASSERT_EQ(std::system(("xmlsec1 --sign --privkey-pem '" + Path("chave.pem") + "," +
                         Path("certificado.pem") + "' --id-attr:Id infNFe --output '" +
                         Path("dela.xml") + "' '" + Path("modelo.xml") + "' >/dev/null 2>&1")
                            .c_str()),
            0);
  std::string signedByTool = ReadText(Path("dela.xml"));
  const size_t open = signedByTool.find("<DigestValue>") + 13;
  const std::string digest = signedByTool.substr(open, signedByTool.find('<', open) - open);
  signedByTool = Replaced(signedByTool, "<digVal>AAAA</digVal>", "<digVal>" + digest + "</digVal>");

  const SignatureVerifier verifier;
  const std::vector<Verification> results = verifier.VerifyFile(signedByTool);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].outcome, Outcome::ChainNotChecked) << results[0].reason;
  const std::vector<Verification> altered = verifier.VerifyFile(
      Replaced(signedByTool, "<xProd>Caneta azul</xProd>", "<xProd>Caneta</xProd>"));
  ASSERT_EQ(altered.size(), 1u);
  EXPECT_EQ(altered[0].outcome, Outcome::Altered);
}

}  // namespace
}  // namespace lumidoc::verify
