// The two signatures of a national NFS-e, each by its own rule: the note (infNFSe) by the system
// that issued it, whatever its certificate's holder; the DPS inside it by its provider, or by
// someone else ("assinada por terceiro", not a failure). The note's signature covers its DPS.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "SignatureVerifier.h"
#include "TestSigning.h"

namespace lumidoc::verify {
namespace {

using namespace testing;

// A note whose provider is 99888777000166 (the fixture of the NFS-e reader).
const std::string kNota = std::string(NFSE_FIXTURES) + "/nfse-completa.xml";

struct Assinantes {
  KeyPtr sistemaKey = NewRsaKey(), prestadorKey = NewRsaKey(), terceiroKey = NewRsaKey();
  CertPtr sistema = Certificado("SISTEMA NACIONAL DA NFS-E:33683111000107", sistemaKey.get());
  CertPtr prestador = Certificado("CODIGO E CIA SERVICOS LTDA:99888777000166", prestadorKey.get());
  CertPtr terceiro = Certificado("SOFTWARE HOUSE LTDA:12345678000195", terceiroKey.get());

  static CertPtr Certificado(const char *nome, EVP_PKEY *key) {
    const TestPki &pki = TestPki::Get();
    return NewCertificate({nome, "", Utc(2025, 1, 1), Utc(2028, 1, 1), false, 40}, key,
                          pki.ca.get(), pki.caKey.get());
  }
  static const Assinantes &Get() {
    static const Assinantes assinantes;
    return assinantes;
  }
};

std::string Trocado(std::string texto, const std::string &de, const std::string &para) {
  const size_t at = texto.find(de);
  if (at == std::string::npos) throw std::runtime_error("texto não encontrado: " + de);
  return texto.replace(at, de.size(), para);
}

struct Caso {
  const char *nome;
  bool dpsPeloPrestador;                           // else by the third party
  std::function<std::string(std::string)> depois;  // a change after both signatures
  Outcome nota, dps;
  bool terceiro;
};

class AssinaturasNFSe : public ::testing::TestWithParam<Caso> {};

TEST_P(AssinaturasNFSe, CadaUmaPelaSuaRegra) {
  const Assinantes &a = Assinantes::Get();
  const Caso &caso = GetParam();
  std::string xml = SignXml(ReadText(kNota), "infDPS",
                            caso.dpsPeloPrestador ? a.prestadorKey.get() : a.terceiroKey.get(),
                            caso.dpsPeloPrestador ? a.prestador.get() : a.terceiro.get());
  xml = SignXml(xml, "infNFSe", a.sistemaKey.get(), a.sistema.get(), {.sha256 = true});
  xml = caso.depois(xml);
  const SignatureVerifier verificador;
  const std::vector<Verification> resultados = verificador.VerifyFile(xml);
  ASSERT_EQ(resultados.size(), 2u);
  const Verification &nota = resultados[0], &dps = resultados[1];
  ASSERT_NE(nota.layout, nullptr);
  EXPECT_EQ(nota.layout->signedElement, "infNFSe");
  ASSERT_NE(dps.layout, nullptr);
  EXPECT_EQ(dps.layout->signedElement, "infDPS");
  EXPECT_EQ(nota.key, "35503081299888777000166000000000098726071234567891");
  EXPECT_EQ(nota.outcome, caso.nota) << nota.reason;
  EXPECT_EQ(dps.outcome, caso.dps) << dps.reason;
  EXPECT_EQ(dps.signedByThirdParty, caso.terceiro);
  if (caso.dps == Outcome::ChainNotChecked) {
    EXPECT_EQ(StatusLine(dps).find("assinada por terceiro") != std::string::npos, caso.terceiro)
        << StatusLine(dps);
  }
  if (caso.nota == Outcome::ChainNotChecked) {
    EXPECT_EQ(StatusLine(nota).find("autorização"), std::string::npos) << StatusLine(nota);
  }
}

const auto kSemMudanca = [](std::string xml) { return xml; };

const Caso kCasos[] = {
    {"dps do prestador", true, kSemMudanca, Outcome::ChainNotChecked, Outcome::ChainNotChecked,
     false},
    {"dps de terceiro", false, kSemMudanca, Outcome::ChainNotChecked, Outcome::ChainNotChecked,
     true},
    {"nota alterada fora da dps", true,
     [](std::string xml) { return Trocado(xml, "<vLiq>1817.50</vLiq>", "<vLiq>9817.50</vLiq>"); },
     Outcome::Altered, Outcome::ChainNotChecked, false},
    {"dps alterada", true, [](std::string xml) { return Trocado(xml, "etapa 3", "etapa 4"); },
     Outcome::Altered, Outcome::Altered, false},
};

INSTANTIATE_TEST_SUITE_P(Casos, AssinaturasNFSe, ::testing::ValuesIn(kCasos), [](const auto &caso) {
  std::string nome = caso.param.nome;
  for (char &c : nome)
    if (c == ' ') c = '_';
  return nome;
});

// An unsigned DPS is reported as such; the NF-e rule of the issuer's CNPJ never applies to the
// note, signed by a certificate of another holder.
TEST(AssinaturasNFSe, DpsSemAssinaturaENotaDeOutroTitular) {
  const Assinantes &a = Assinantes::Get();
  const std::string xml = SignXml(ReadText(kNota), "infNFSe", a.sistemaKey.get(), a.sistema.get());
  const SignatureVerifier verificador;
  const std::vector<Verification> resultados = verificador.VerifyFile(xml);
  ASSERT_EQ(resultados.size(), 2u);
  EXPECT_EQ(resultados[0].outcome, Outcome::ChainNotChecked) << resultados[0].reason;
  EXPECT_EQ(resultados[0].certificateCnpj, "33683111000107");
  EXPECT_EQ(resultados[1].outcome, Outcome::NoSignature);
  // Inside a note whose signature holds, the DPS is covered by it and fails nothing.
  EXPECT_TRUE(resultados[1].coveredByNote);
  EXPECT_EQ(ExitCode(resultados[1]), 0);
}

}  // namespace
}  // namespace lumidoc::verify
