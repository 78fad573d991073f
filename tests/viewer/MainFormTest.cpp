#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <fstream>
#include <string>

#include "UPrincipal.h"

namespace lumidoc::viewer {
namespace {

// Each test has its own application object, so that each runs alone or with the others.
class MainFormTest : public ::testing::Test {
 protected:
  // The platform is chosen before the application object is built.
  int argc = (qputenv("QT_QPA_PLATFORM", "offscreen"), 1);
  char name[13] = "viewer_tests";
  char *argv[2] = {name, nullptr};
  QApplication app{argc, argv};
};

TEST_F(MainFormTest, HasTheStoredAppearance) {
  MainForm form;
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Form1"));
  EXPECT_EQ(form.size(), QSize(447, 267));
  EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_EQ(form.font().pointSize(), 8);
}

TEST_F(MainFormTest, LinksItsComponentsWithTheStoredSettings) {
  MainForm form;
  EXPECT_EQ(form.LmdNFe.DANFE(), &form.LmdNFeDANFEFR);
  EXPECT_EQ(form.LmdNFeDANFEFR.LmdNFe(), &form.LmdNFe);
  EXPECT_TRUE(form.LmdNFeDANFEFR.MostrarPreview);
  EXPECT_DOUBLE_EQ(form.LmdNFeDANFEFR.MargemDireita, 0.51);
  EXPECT_EQ(form.LmdMDFeDAMDFEFR.LmdMDFe(), &form.LmdMDFe);
  EXPECT_EQ(form.LmdMDFeDAMDFEFR.Usuario, "Reruzoza Rizizoduriziv");
  EXPECT_TRUE(form.LmdMDFeDAMDFEFR.MostrarPreview);
}

// A file with nothing to print ends the form with a failure, never silently (without a screen
// its message goes to standard error instead of a box).
TEST_F(MainFormTest, EndsWithAFailureOnAFileWithNothingToPrint) {
  QTemporaryDir pasta;
  const struct {
    const char *nome;
    const char *conteudo;
  } casos[] = {
      {"vazio.xml", ""},
      {"texto.xml", "isto não é XML"},
      {"outro.xml", "<?xml version=\"1.0\"?><agenda><item/></agenda>"},
  };
  for (const auto &caso : casos) {
    const std::string caminho = pasta.path().toStdString() + "/" + caso.nome;
    std::ofstream(caminho) << caso.conteudo;
    MainForm form;
    EXPECT_TRUE(form.FormCreate(caminho)) << caso.nome;
    EXPECT_EQ(form.Status(), 1) << caso.nome;
  }
}

}  // namespace
}  // namespace lumidoc::viewer
