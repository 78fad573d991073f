#include <gtest/gtest.h>

#include <QApplication>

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

}  // namespace
}  // namespace lumidoc::viewer
