#include <gtest/gtest.h>

#include "LmdUtil.h"
#include "ViewerStartup.h"

namespace lumidoc::viewer {
namespace {

// Case is ignored but the three letters must be adjacent: `nota-cTe.xml` matches, `c-t-e.xml` does
// not. A match inside a longer word counts too, as in `acteon.xml`, and a path without the letters
// falls to NF-e.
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

// The path rule holds unless the content contradicts it: a file that holds no document of the
// path's side but holds some of the other follows its content and says so.
TEST(EscolherLado, TheContentWinsOnlyWhenItContradictsThePath) {
  const std::string nfe = "<nfeProc><NFe><infNFe/></NFe></nfeProc>";
  const std::string cte = "<cteProc><CTe><infCte/></CTe></cteProc>";
  const std::string mdfe = "<mdfeProc><MDFe><infMDFe/></MDFe></mdfeProc>";
  struct Case {
    const char *name, *caminho;
    std::string bytes;
    LadoDocumento lado;
    std::string aviso;
  } const cases[] = {
      {"NF-e in a folder named selected", "/dados/selected/nota.xml", nfe, LadoDocumento::NFe,
       "o caminho \"/dados/selected/nota.xml\" indica CT-e, mas o arquivo não contém CT-e e "
       "contém NF-e: lido como NF-e."},
      {"CT-e in an NF-e path", "/dados/nota.xml", cte, LadoDocumento::CTe,
       "o caminho \"/dados/nota.xml\" indica NF-e, mas o arquivo não contém NF-e e contém CT-e: "
       "lido como CT-e."},
      {"CT-e OS in an NF-e path", "/dados/os.xml", "<CTeOS></CTeOS>", LadoDocumento::CTe,
       "o caminho \"/dados/os.xml\" indica NF-e, mas o arquivo não contém NF-e e contém CT-e: "
       "lido como CT-e."},
      {"path and content agree", "/dados/cte.xml", cte, LadoDocumento::CTe, ""},
      {"neither side: the path's", "/dados/selected/evento.xml", "<evento/>", LadoDocumento::CTe,
       ""},
      {"both sides: the path's", "/dados/nota.xml", nfe + cte, LadoDocumento::NFe, ""},
      {"a commented document does not count", "/dados/selected/x.xml",
       "<!-- <NFe></NFe> --><evento/>", LadoDocumento::CTe, ""},
      {"MDF-e in an NF-e path", "/dados/nota.xml", mdfe, LadoDocumento::MDFe, ""},
      {"MDF-e in a CT-e path", "/dados/cte/manifesto.xml", mdfe, LadoDocumento::MDFe, ""},
      {"MDF-e listing NF-e keys", "/dados/m.xml",
       "<MDFe><infMDFe><infDoc><infNFe><chNFe>1</chNFe></infNFe></infDoc></infMDFe></MDFe>",
       LadoDocumento::MDFe, ""},
      {"NF-e beside an MDF-e: the path's", "/dados/nota.xml", nfe + mdfe, LadoDocumento::NFe, ""},
      {"an MDF-e event alone", "/dados/evento.xml",
       "<procEventoMDFe><eventoMDFe></eventoMDFe><retEventoMDFe></retEventoMDFe></procEventoMDFe>",
       LadoDocumento::MDFe, ""},
  };
  for (const auto &c : cases) {
    const LadoEscolhido escolha = EscolherLado(c.caminho, c.bytes);
    EXPECT_EQ(escolha.lado, c.lado) << c.name;
    EXPECT_EQ(escolha.aviso, c.aviso) << c.name;
  }
}

TEST(CaminhoTemplate, EachSideLoadsItsTemplateFromTheProgramFolder) {
  EXPECT_EQ(CaminhoTemplate(LadoDocumento::NFe, "/opt/lumidoc/"), "/opt/lumidoc/DANFeRetrato.fr3");
  EXPECT_EQ(CaminhoTemplate(LadoDocumento::CTe, "/opt/lumidoc/"), "/opt/lumidoc/DACTE_RETRATO.fr3");
  EXPECT_EQ(CaminhoTemplate(LadoDocumento::MDFe, "/opt/lumidoc/"), "/opt/lumidoc/DAMDFE.fr3");
}

// The last check ties the test to the build layout: the executable has to sit below a
// `tests/viewer` folder.
TEST(PastaDoPrograma, IsTheFolderOfThisExecutableWithItsSeparator) {
  const std::string pasta = PastaDoPrograma();
  ASSERT_FALSE(pasta.empty());
  EXPECT_EQ(pasta.back(), '/');
  EXPECT_NE(pasta.find("tests/viewer"), std::string::npos) << pasta;
}

}  // namespace
}  // namespace lumidoc::viewer
