#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "SignatureVerifier.h"
#include "TestSigning.h"
#include "Windows1252.h"

namespace lumidoc::verify {
namespace {

using namespace testing;
namespace fs = std::filesystem;

const std::string kFixtures = VERIFY_FIXTURES;

// Changes the first occurrence only. A missing text throws, because otherwise a reworded fixture
// would leave the document unchanged and the test would judge the wrong input.
std::string Replaced(std::string text, const std::string &from, const std::string &to) {
  const size_t at = text.find(from);
  if (at == std::string::npos) throw std::runtime_error("texto não encontrado: " + from);
  return text.replace(at, from.size(), to);
}

// Returns the text after the first `open` up to the next `close`. Both must be present in that
// order, since neither search result is checked here.
std::string Between(const std::string &text, const std::string &open, const std::string &close) {
  const size_t start = text.find(open);
  const size_t end = text.find(close, start);
  return text.substr(start + open.size(), end - start - open.size());
}

std::string SignedNFe(const SignOptions &options = {}) {
  const TestPki &pki = TestPki::Get();
  return SignXml(ReadText(kFixtures + "/nfe-proc.xml"), "infNFe", pki.signerKey.get(),
                 pki.signer.get(), options);
}

// Throws instead of using a gtest assertion because it must return a value, and front() on an
// empty vector would be undefined.
Verification Only(const std::vector<Verification> &results) {
  if (results.size() != 1) throw std::runtime_error("esperava um documento");
  return results.front();
}

Verification VerifyNFe(const std::string &xml) {
  const SignatureVerifier verifier;
  return Only(verifier.VerifyFile(xml));
}

// A folder of trusted certificates for one test, removed afterwards.
class TrustFolder {
 public:
  // The process id separates test programs running at the same time, and the counter separates
  // folders within one process.
  explicit TrustFolder(const std::vector<X509 *> &certificates)
      : path_(fs::temp_directory_path() / ("lumidoc-confiaveis-" + std::to_string(::getpid()) +
                                           "-" + std::to_string(counter_++))) {
    // Created even for an empty list, which gives a test an existing folder with no certificate in
    // it.
    fs::create_directories(path_);
    int n = 0;
    // Files are named ac0.pem, ac1.pem and so on. Each stream is a temporary that closes at the
    // end of its statement, so the files are complete before a verifier reads them.
    for (X509 *cert : certificates)
      std::ofstream(path_ / ("ac" + std::to_string(n++) + ".pem")) << ToPem(cert);
  }
  ~TrustFolder() { fs::remove_all(path_); }
  std::string path() const { return path_.string(); }

 private:
  static inline int counter_ = 0;
  fs::path path_;
};

// Without trusted roots the signature matches the certificate the file carries, which anyone can
// make: never "válida", and a result and exit status of its own.
TEST(SignatureVerifier, SoundDocumentWithoutChainFolderIsNotValid) {
  const Verification v = VerifyNFe(SignedNFe());
  EXPECT_EQ(v.outcome, Outcome::ChainNotChecked) << v.reason;
  EXPECT_FALSE(v.Verified());
  EXPECT_STREQ(ResultCode(v), "cadeia-nao-verificada");
  EXPECT_EQ(ExitCode(v), 3);
  EXPECT_EQ(v.key, "35240112345678000195550010000012341000012345");
  EXPECT_EQ(v.certificateName, "EMPRESA DE TESTE LTDA");
  EXPECT_EQ(v.certificateCnpj, "12345678000195");
  EXPECT_EQ(v.certificateIssuer, "AC RAIZ DE TESTE");
  EXPECT_EQ(v.chain, ChainStatus::NotChecked);
  EXPECT_TRUE(v.digestMatches && v.signatureMatches);
  EXPECT_EQ(v.protocolNumber, "135240000012345");
  EXPECT_EQ(StatusLine(v),
            "Assinatura confere com o certificado do arquivo — certificado de EMPRESA DE TESTE "
            "LTDA, CNPJ 12345678000195; a cadeia até uma raiz confiável NÃO foi conferida "
            "(configure Certificados com a cadeia ICP-Brasil); o digVal do protocolo é o resumo "
            "da assinatura (o protocolo em si não traz assinatura conferida)");
  EXPECT_EQ(StatusLine(v).find("válida"), std::string::npos);
  EXPECT_NE(DetailsText(v).find("Cadeia: não conferida"), std::string::npos);
  EXPECT_FALSE(v.MarkAsAltered());
}

TEST(SignatureVerifier, SoundDocumentVerifiesWithChainFolder) {
  const TestPki &pki = TestPki::Get();
  const TrustFolder trusted({pki.ca.get()});
  const SignatureVerifier verifier(trusted.path());
  const Verification v = Only(verifier.VerifyFile(SignedNFe()));
  EXPECT_EQ(v.outcome, Outcome::Valid) << v.reason;
  EXPECT_EQ(v.chain, ChainStatus::Trusted);
  EXPECT_TRUE(v.Verified());
  EXPECT_EQ(ExitCode(v), 0);
  EXPECT_NE(StatusLine(v).find("raiz confiável confere"), std::string::npos);
}

TEST(SignatureVerifier, SignerOutsideTheTrustedRootsFailsTheChain) {
  const TestPki &pki = TestPki::Get();
  const KeyPtr otherKey = NewRsaKey();
  const CertPtr otherRoot =
      NewCertificate({"OUTRA AC RAIZ", "", Utc(2020, 1, 1), Utc(2035, 1, 1), true, 9},
                     otherKey.get(), nullptr, nullptr);
  const TrustFolder trusted({otherRoot.get()});
  const SignatureVerifier verifier(trusted.path());
  const Verification v = Only(verifier.VerifyFile(SignedNFe()));
  EXPECT_EQ(v.outcome, Outcome::ChainNotTrusted);
  EXPECT_EQ(v.chain, ChainStatus::NotTrusted);
  // OpenSSL's reason, in Portuguese.
  EXPECT_NE(v.reason.find("não está entre os confiáveis"), std::string::npos) << v.reason;
  EXPECT_TRUE(v.MarkAsAltered());
  (void)pki;
}

// Both an existing folder without certificates and a path that does not exist must fail in the
// constructor, before a document could be reported as untrusted because of a wrong setting.
TEST(SignatureVerifier, TrustFolderWithoutCertificatesIsAnError) {
  const TrustFolder empty({});
  EXPECT_THROW(SignatureVerifier{empty.path()}, std::runtime_error);
  EXPECT_THROW(SignatureVerifier{"/nao/existe/lumidoc"}, std::runtime_error);
}

// One row of the table below. `apply` receives the soundly signed text and may ignore it to build
// another document; `inReason` needs to be only a part of the reported reason. `name` becomes part
// of the gtest name, so it must be unique and limited to letters, digits and underscores.
struct Change {
  const char *name;
  std::function<std::string(const std::string &)> apply;
  Outcome outcome;
  const char *inReason;
};

class ChangedDocument : public ::testing::TestWithParam<Change> {};

TEST_P(ChangedDocument, GivesItsOwnResult) {
  const Change &change = GetParam();
  const Verification v = VerifyNFe(change.apply(SignedNFe()));
  EXPECT_EQ(v.outcome, change.outcome) << v.reason;
  EXPECT_NE(v.reason.find(change.inReason), std::string::npos) << v.reason;
}

// Swaps the certificate without signing again. KeyInfo is not covered by the signature, so the
// digest still matches and the failure comes from the public key alone.
std::string WithCertificate(const std::string &xml, X509 *cert) {
  return Replaced(xml, Between(xml, "<X509Certificate>", "</X509Certificate>"), ToBase64Der(cert));
}

// Issues a new certificate for the usual signer key and signs with it. The signature therefore
// matches the certificate, and just the certificate's own data (dates, CNPJ) can cause a different
// result.
std::string SignedWith(const CertificateRequest &request) {
  const TestPki &pki = TestPki::Get();
  const CertPtr cert = NewCertificate(request, pki.signerKey.get(), pki.ca.get(), pki.caKey.get());
  return SignXml(ReadText(kFixtures + "/nfe-proc.xml"), "infNFe", pki.signerKey.get(), cert.get());
}

const Change kChanges[] = {
    {"valor",
     [](const std::string &x) { return Replaced(x, "<vNF>10.00</vNF>", "<vNF>1.00</vNF>"); },
     Outcome::Altered, "alterado depois de assinado"},
    {"atributo",
     [](const std::string &x) { return Replaced(x, "<det nItem=\"1\">", "<det nItem=\"2\">"); },
     Outcome::Altered, "alterado depois de assinado"},
    {"elemento_removido",
     [](const std::string &x) { return Replaced(x, "<xFant>Teste</xFant>", ""); }, Outcome::Altered,
     "alterado depois de assinado"},
    {"espaco_entre_elementos",
     [](const std::string &x) { return Replaced(x, "</ide>", "</ide> "); }, Outcome::Altered,
     "alterado depois de assinado"},
    {"certificado_trocado",
     [](const std::string &x) {
       const TestPki &pki = TestPki::Get();
       // Same subject and dates as the usual signer, but issued for the authority's public key.
       // Comparing names would not notice the swap; checking the signature value does.
       const CertPtr other = NewCertificate(
           {"EMPRESA DE TESTE LTDA:12345678000195", "", Utc(2023, 1, 1), Utc(2026, 1, 1), false, 7},
           pki.caKey.get(), pki.ca.get(), pki.caKey.get());
       return WithCertificate(x, other.get());
     },
     Outcome::SignatureMismatch, "não confere com o certificado"},
    {"certificado_vencido",
     [](const std::string &) {
       // Validity ends in 2021, before the document's emission date, while the usual signer's
       // period from 2023 to 2026 covers it. The expected reason shows that emission is the moment
       // that counts.
       return SignedWith({"EMPRESA DE TESTE LTDA:12345678000195", "", Utc(2020, 1, 1),
                          Utc(2021, 1, 1), false, 3});
     },
     Outcome::CertificateExpired, "não estava válido na data de emissão"},
    {"certificado_de_autoridade",
     [](const std::string &) {
       return SignedWith(
           {"EMPRESA DE TESTE LTDA:12345678000195", "", Utc(2023, 1, 1), Utc(2026, 1, 1), true, 5});
     },
     Outcome::SignerMismatch, "autoridade certificadora"},
    {"certificado_sem_uso_de_assinatura",
     [](const std::string &) {
       return SignedWith({"EMPRESA DE TESTE LTDA:12345678000195", "", Utc(2023, 1, 1),
                          Utc(2026, 1, 1), false, 6, "critical,keyEncipherment"});
     },
     Outcome::SignerMismatch, "não tem o uso de assinatura digital"},
    {"outro_cnpj",
     [](const std::string &) {
       return SignedWith(
           {"OUTRA EMPRESA LTDA:99888777000166", "", Utc(2023, 1, 1), Utc(2026, 1, 1), false, 4});
     },
     Outcome::SignerMismatch, "outro CNPJ (99888777000166)"},
    {"digval_do_protocolo",
     [](const std::string &x) {
       // digVal lies in the protocol, outside the signed element, so the signature itself stays
       // good and the disagreement is between protocol and document. The search text leaves out
       // the closing tag, which therefore remains in place.
       return Replaced(x, "<digVal>" + Between(x, "<digVal>", "</digVal>"),
                       "<digVal>q83vEjRWeJCrze8SNFZ4kKvN7xI=");
     },
     Outcome::ProtocolMismatch, "assinado de novo"},
    {"chave_do_protocolo",
     [](const std::string &x) {
       return Replaced(x, "<chNFe>35240112345678000195550010000012341000012345",
                       "<chNFe>35240112345678000195550010000099991000099999");
     },
     Outcome::ProtocolMismatch, "de outro documento"},
    // Sound as a signature, but of a reference to another Id: it does not vouch for this
    // document, even though the element it was computed over is this one.
    {"referencia_a_outro_id",
     [](const std::string &) {
       return SignedNFe({.referenceId = "NFe35240112345678000195550010000099991000099999"});
     },
     Outcome::InvalidSignature, "não se refere ao documento"},
    {"referencia_sem_id",
     [](const std::string &x) { return Replaced(x, "URI=\"#NFe", "URI=\"NFe"); },
     Outcome::InvalidSignature, "não se refere ao documento"},
    // A person's certificate (a CPF) whose first eight digits are the issuer's CNPJ root is not
    // the company's: only a CNPJ shares a root.
    {"cpf_com_a_raiz_do_cnpj",
     [](const std::string &) {
       return SignedWith(
           {"FULANO DE TAL:12345678909", "", Utc(2023, 1, 1), Utc(2026, 1, 1), false, 8});
     },
     Outcome::SignerMismatch, "(12345678909)"},
    {"sem_protocolo",
     [](const std::string &x) {
       // Rebuilds the whole protocol element from its parts to delete it. The opening marker has
       // no ">", so attributes of protNFe fall into the middle part and are removed too.
       return Replaced(x, "<protNFe" + Between(x, "<protNFe", "</protNFe>") + "</protNFe>", "");
     },
     Outcome::NoProtocol, "sem protocolo"},
    {"sem_assinatura_com_protocolo_de_outro_resumo",
     [](const std::string &) { return ReadText(kFixtures + "/nfe-proc.xml"); },
     Outcome::AuthorisationMismatch, "alterado depois da autorização"},
    {"assinatura_removida",
     [](const std::string &x) {
       return Replaced(x, "<Signature" + Between(x, "<Signature", "</Signature>") + "</Signature>",
                       "");
     },
     Outcome::AuthorisedUnsigned, "o conteúdo é o autorizado"},
    {"assinatura_removida_e_valor_trocado",
     [](const std::string &x) {
       return Replaced(
           Replaced(x, "<Signature" + Between(x, "<Signature", "</Signature>") + "</Signature>",
                    ""),
           "<xProd>", "<xProd>X");
     },
     Outcome::AuthorisationMismatch, "alterado depois da autorização"},
    {"sem_assinatura_nem_protocolo",
     [](const std::string &x) {
       const std::string semAssinatura = Replaced(
           x, "<Signature" + Between(x, "<Signature", "</Signature>") + "</Signature>", "");
       return Replaced(semAssinatura,
                       "<protNFe" + Between(semAssinatura, "<protNFe", "</protNFe>") + "</protNFe>",
                       "");
     },
     Outcome::NoSignature, "sem assinatura"},
    {"mal_formado", [](const std::string &x) { return Replaced(x, "</emit>", "</emitente>"); },
     Outcome::Unreadable, "malformado"},
    {"dtd_com_entidade_externa",
     [](const std::string &x) {
       return Replaced(x, "<nfeProc",
                       "<!DOCTYPE nfeProc [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><nfeProc");
     },
     Outcome::Unreadable, "DOCTYPE"},
};

INSTANTIATE_TEST_SUITE_P(Casos, ChangedDocument, ::testing::ValuesIn(kChanges),
                         [](const auto &caso) { return std::string(caso.param.name); });

// Comments are outside the canonical form: adding one keeps the signature (the reader drops
// them too, see the viewer's tests).
TEST(SignatureVerifier, CommentOutsideTheCanonicalFormKeepsTheSignature) {
  for (const char *comment : {"<!-- conferido -->", "<!-- <vNF>1.00</vNF> -->"}) {
    const Verification v = VerifyNFe(
        Replaced(SignedNFe(), "<vNF>10.00</vNF>", std::string(comment) + "<vNF>10.00</vNF>"));
    EXPECT_EQ(v.outcome, Outcome::ChainNotChecked) << comment << ": " << v.reason;
  }
}

TEST(SignatureVerifier, Sha256SignatureVerifies) {
  SignOptions options;
  options.sha256 = true;
  const Verification v = VerifyNFe(SignedNFe(options));
  EXPECT_EQ(v.outcome, Outcome::ChainNotChecked) << v.reason;
  EXPECT_NE(v.signatureMethod.find("rsa-sha256"), std::string::npos);
}

TEST(SignatureVerifier, CnpjInTheAlternativeNameAndAlphanumericRoot) {
  const TestPki &pki = TestPki::Get();
  const CertPtr cert = NewCertificate(
      {"EMPRESA ALFA LTDA", "12ABC34500019X", Utc(2023, 1, 1), Utc(2030, 1, 1), false, 5},
      pki.signerKey.get(), pki.ca.get(), pki.caKey.get());
  std::string xml = ReadText(kFixtures + "/nfe-proc.xml");
  xml = Replaced(xml, "<CNPJ>12345678000195</CNPJ><xNome>Empresa",
                 "<CNPJ>12ABC345000177</CNPJ><xNome>Empresa");
  const Verification v = VerifyNFe(SignXml(xml, "infNFe", pki.signerKey.get(), cert.get()));
  EXPECT_EQ(v.outcome, Outcome::ChainNotChecked) << v.reason;
  EXPECT_EQ(v.certificateCnpj, "12ABC34500019X");
  EXPECT_EQ(v.certificateName, "EMPRESA ALFA LTDA");
}

TEST(SignatureVerifier, EachDocumentOfAFileHasItsOwnResult) {
  const TestPki &pki = TestPki::Get();
  const std::string first = SignedNFe();
  std::string second = ReadText(kFixtures + "/nfe-proc.xml");
  for (const char *key : {"Id=\"NFe35240112345678000195550010000012341000012345",
                          "<chNFe>35240112345678000195550010000012341000012345"})
    second = Replaced(second, key,
                      std::string(key).replace(std::string(key).size() - 10, 10, "2000012346"));
  second = SignXml(second, "infNFe", pki.signerKey.get(), pki.signer.get());
  second = Replaced(second, "<xProd>Caneta azul</xProd>", "<xProd>Caneta preta</xProd>");
  const SignatureVerifier verifier;
  // One after the other, each with its declaration, and inside a wrapper.
  for (const std::string &file :
       {first + "\n" + second, "<lote>" + first.substr(first.find("?>") + 2) +
                                   second.substr(second.find("?>") + 2) + "</lote>"}) {
    const std::vector<Verification> results = verifier.VerifyFile(file);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].outcome, Outcome::ChainNotChecked) << results[0].reason;
    EXPECT_EQ(results[1].outcome, Outcome::Altered);
    EXPECT_EQ(results[1].key, "35240112345678000195550010000012342000012346");
  }
}

TEST(SignatureVerifier, CTeVerifiesWithItsOwnNames) {
  const TestPki &pki = TestPki::Get();
  const std::string xml = SignXml(ReadText(kFixtures + "/cte-proc.xml"), "infCte",
                                  pki.signerKey.get(), pki.signer.get());
  const SignatureVerifier verifier;
  const Verification v = Only(verifier.VerifyFile(xml));
  EXPECT_EQ(v.outcome, Outcome::ChainNotChecked) << v.reason;
  EXPECT_EQ(v.key, "35240112345678000195570010000000011000000017");
  const Verification altered =
      Only(verifier.VerifyFile(Replaced(xml, "<vTPrest>150.00", "<vTPrest>15.00")));
  EXPECT_EQ(altered.outcome, Outcome::Altered);
  EXPECT_EQ(v.layout->family, DocumentFamily::CTe);
}

TEST(SignatureVerifier, IsoLatinFileVerifiesOnItsCharacters) {
  // The same characters in another encoding give the same canonical form.
  const TestPki &pki = TestPki::Get();
  std::string xml = SignedNFe();
  std::string latin;
  for (size_t i = 0; i < xml.size(); ++i) {
    const auto c = static_cast<unsigned char>(xml[i]);
    if (c == 0xC3 && i + 1 < xml.size()) {
      latin += static_cast<char>(0xC0 + (static_cast<unsigned char>(xml[++i]) - 0x80));
    } else {
      latin += static_cast<char>(c);
    }
  }
  latin = Replaced(latin, "encoding=\"UTF-8\"", "encoding=\"ISO-8859-1\"");
  EXPECT_EQ(VerifyNFe(latin).outcome, Outcome::ChainNotChecked);
  // UTF-16 with its byte-order mark, either byte order.
  for (const bool bigEndian : {false, true}) {
    std::string utf16 = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    const std::string text = Replaced(xml, "encoding=\"UTF-8\"", "encoding=\"UTF-16\"");
    std::u16string units;
    for (size_t i = 0; i < text.size();) {
      char32_t cp = 0;
      NextUtf8CodePoint(text, i, cp);
      units += static_cast<char16_t>(cp);  // the fixture's letters are all in the first plane
    }
    for (const char16_t unit : units) {
      const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
      utf16 += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    EXPECT_EQ(VerifyNFe(utf16).outcome, Outcome::ChainNotChecked) << bigEndian;
  }
  (void)pki;
}

// The NFC-e's QR code is outside the signed element: its key must be the document's.
TEST(SignatureVerifier, TheQrCodeLeadsToTheDocumentsKey) {
  const std::string key = "35240112345678000195550010000012341000012345";
  const std::string other = "35240112345678000195550010000099991000099999";
  const struct {
    const char *name;
    std::string url;
    Outcome outcome;
  } cases[] = {
      {"versão 2, a chave do documento", "https://nfce.exemplo/qrcode?p=" + key + "|2|1|1|AB",
       Outcome::ChainNotChecked},
      {"versão 1, a chave do documento",
       "https://nfce.exemplo/qrcode?chNFe=" + key + "&nVersao=100&tpAmb=2",
       Outcome::ChainNotChecked},
      {"outra chave", "https://nfce.exemplo/qrcode?p=" + other + "|2|1|1|AB",
       Outcome::QrCodeMismatch},
      {"sem chave", "https://nfce.exemplo/qrcode", Outcome::QrCodeMismatch},
  };
  for (const auto &c : cases) {
    std::string escaped;
    for (const char ch : c.url) escaped += ch == '&' ? std::string("&amp;") : std::string(1, ch);
    const Verification v =
        VerifyNFe(Replaced(SignedNFe(), "</infNFe>",
                           "</infNFe><infNFeSupl><qrCode>" + escaped +
                               "</qrCode><urlChave>https://nfce.exemplo</urlChave></infNFeSupl>"));
    EXPECT_EQ(v.outcome, c.outcome) << c.name << ": " << v.reason;
    EXPECT_TRUE(v.hasQrCode) << c.name;
    EXPECT_EQ(v.qrCodeHost, "nfce.exemplo") << c.name;
    EXPECT_FALSE(v.MarkAsAltered()) << c.name;
    EXPECT_NE(DetailsText(v).find("CSC do emitente"), std::string::npos) << c.name;
  }
}

// The QR code's address must be the state's consultation address of the national table, for the
// document's environment (homologation here, SP by the key); one that differs is reported as not
// in the table, the document still verifies.
TEST(SignatureVerifier, TheQrCodeAddressIsLookedUpInTheNationalTable) {
  const std::string p = "?p=35240112345678000195550010000012341000012345|2|2|1|AB";
  const struct {
    const char *name;
    std::string url;
    bool inTable;
    const char *details;
  } cases[] = {
      {"a de homologação de SP", "https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode" + p, true,
       "(o de consulta de SP na tabela nacional)"},
      {"outro esquema, host em maiúsculas",
       "http://WWW.HOMOLOGACAO.NFCE.FAZENDA.SP.GOV.BR/qrcode/" + p, true, "na tabela nacional)"},
      {"a de produção, para um documento de homologação",
       "https://www.nfce.fazenda.sp.gov.br/qrcode" + p, false,
       "NÃO está na tabela nacional: a consulta de SP é "
       "www.homologacao.nfce.fazenda.sp.gov.br/qrcode"},
      {"a de outro estado", "http://www.fazenda.pr.gov.br/nfce/qrcode" + p, false,
       "NÃO está na tabela nacional"},
      {"um host que só começa como o do estado",
       "https://www.homologacao.nfce.fazenda.sp.gov.br.exemplo/qrcode" + p, false,
       "NÃO está na tabela nacional"},
      {"outro caminho no host do estado",
       "https://www.homologacao.nfce.fazenda.sp.gov.br/outro" + p, false,
       "NÃO está na tabela nacional"},
  };
  for (const auto &c : cases) {
    const Verification v =
        VerifyNFe(Replaced(SignedNFe(), "</infNFe>",
                           "</infNFe><infNFeSupl><qrCode>" + c.url + "</qrCode></infNFeSupl>"));
    EXPECT_EQ(v.outcome, Outcome::ChainNotChecked) << c.name << ": " << v.reason;
    EXPECT_EQ(v.qrCodeInTable, c.inTable) << c.name;
    EXPECT_NE(DetailsText(v).find(c.details), std::string::npos)
        << c.name << ": " << DetailsText(v);
  }
}

// An unsigned document says what there was to compare it with: a protocol without digVal, no
// protocol, or a kind (NFS-e, events) that has none to compare.
TEST(SignatureVerifier, AnUnsignedDocumentSaysWhatThereWasToCompare) {
  const struct {
    const char *name;
    DocumentFamily family;
    bool protocol;
    const char *line;
  } cases[] = {
      {"NF-e com protocolo sem digVal", DocumentFamily::NFe, true,
       "Sem assinatura, e o protocolo não traz o resumo (digVal) a conferir: não há como saber se "
       "o XML foi alterado"},
      {"NF-e sem protocolo", DocumentFamily::NFe, false,
       "Sem assinatura e sem protocolo: não há como saber se o XML foi alterado"},
      {"NFS-e", DocumentFamily::NFSe, false,
       "Sem assinatura: não há como saber se o XML foi alterado"},
      {"evento registrado", DocumentFamily::Evento, true,
       "Sem assinatura: não há como saber se o XML foi alterado"},
  };
  for (const auto &c : cases) {
    Verification v;
    v.layout = &LayoutOf(c.family);
    v.outcome = Outcome::NoSignature;
    v.hasProtocol = c.protocol;
    EXPECT_EQ(StatusLine(v).substr(0, std::string(c.line).size()), c.line) << c.name;
  }
}

// An event carries its own signature over infEvento, by the issuer; its registration is the
// authority's retEvento for the same key.
TEST(SignatureVerifier, AnEventIsVerifiedWithItsOwnSignature) {
  const std::string key = "35240112345678000195550010000012341000012345";
  const std::string event =
      "<procEventoNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\">"
      "<evento versao=\"1.00\"><infEvento Id=\"ID110111" +
      key + "01\"><cOrgao>35</cOrgao><tpAmb>2</tpAmb><CNPJ>12345678000195</CNPJ><chNFe>" + key +
      "</chNFe><dhEvento>2024-01-16T10:00:00-03:00</dhEvento><tpEvento>110111</tpEvento>"
      "<nSeqEvento>1</nSeqEvento><verEvento>1.00</verEvento><detEvento versao=\"1.00\">"
      "<descEvento>Cancelamento</descEvento><nProt>135240000012345</nProt><xJust>Erro na "
      "digitacao do pedido</xJust></detEvento></infEvento></evento></procEventoNFe>";
  const std::string registration =
      "<retEvento versao=\"1.00\"><infEvento><tpAmb>2</tpAmb><cStat>135</cStat><xMotivo>Evento "
      "registrado</xMotivo><chNFe>" +
      key +
      "</chNFe><tpEvento>110111</tpEvento><nSeqEvento>1</nSeqEvento><nProt>135240000099999"
      "</nProt></infEvento></retEvento>";
  const TestPki &pki = TestPki::Get();
  const std::string xml =
      Replaced(SignXml(event, "infEvento", pki.signerKey.get(), pki.signer.get()),
               "</procEventoNFe>", registration + "</procEventoNFe>");
  const SignatureVerifier verifier;
  const Verification v = Only(verifier.VerifyFile(xml));
  EXPECT_EQ(v.layout->family, DocumentFamily::Evento);
  EXPECT_EQ(v.outcome, Outcome::ChainNotChecked) << v.reason;
  EXPECT_EQ(v.key, key);
  EXPECT_EQ(v.protocolNumber, "135240000099999");
  EXPECT_EQ(v.fiscal, FiscalStatus::Authorised);
  EXPECT_EQ(Only(verifier.VerifyFile(Replaced(xml, "Erro na digitacao", "Outro motivo"))).outcome,
            Outcome::Altered);
  // A note and its registered cancellation in one file: the note is cancelled.
  const std::string both = "<lote>" + SignedNFe().substr(SignedNFe().find("?>") + 2) +
                           xml.substr(xml.find("?>") + 2) + "</lote>";
  const std::vector<Verification> results = verifier.VerifyFile(both);
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[0].fiscal, FiscalStatus::Cancelled);
  EXPECT_STREQ(ResultCode(results[0]), "cancelada");
  EXPECT_EQ(ExitCode(results[0]), 5);
  EXPECT_EQ(results[0].cancellation, "135240000099999");
}

}  // namespace
}  // namespace lumidoc::verify
