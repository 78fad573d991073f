#include "ViewerStartup.h"

#include <gtest/gtest.h>

#include "LmdUtil.h"

namespace lumidoc::viewer {
namespace {

TEST(DecidirLado, LettersCTEInARowAnywhereInThePathMeanCTe) {
  struct Case {
    const char *caminho;
    LadoDocumento lado;
  } const cases[] = {
      {"/dados/35261212345678000195550010000012341876543219-nfe.xml", LadoDocumento::NFe},
      {"/dados/35261212345678000195570010000012341876543219-cte.xml", LadoDocumento::CTe},
      {"/dados/CTE.XML", LadoDocumento::CTe},
      {"/dados/nota-cTe.xml", LadoDocumento::CTe},
      {"/home/ana/CTe/nota-fiscal.xml", LadoDocumento::CTe},  // a folder decides too
      {"/home/ana/documentos/nfe.xml", LadoDocumento::NFe},
      {"/dados/c-t-e.xml", LadoDocumento::NFe},
      {"/dados/ct.xml", LadoDocumento::NFe},
      {"recepção/acteon.xml", LadoDocumento::CTe},
      {"", LadoDocumento::NFe},
  };
  for (const auto &c : cases) EXPECT_EQ(DecidirLado(c.caminho), c.lado) << c.caminho;
}

TEST(CaminhoTemplate, EachSideLoadsItsTemplateFromTheProgramFolder) {
  EXPECT_EQ(CaminhoTemplate(LadoDocumento::NFe, "/opt/lumidoc/"),
            "/opt/lumidoc/DANFeRetrato.fr3");
  EXPECT_EQ(CaminhoTemplate(LadoDocumento::CTe, "/opt/lumidoc/"),
            "/opt/lumidoc/DACTE_RETRATO.fr3");
}

TEST(PastaDoPrograma, IsTheFolderOfThisExecutableWithItsSeparator) {
  const std::string pasta = PastaDoPrograma();
  ASSERT_FALSE(pasta.empty());
  EXPECT_EQ(pasta.back(), '/');
  EXPECT_NE(pasta.find("tests/viewer"), std::string::npos) << pasta;
}

}  // namespace
}  // namespace lumidoc::viewer
