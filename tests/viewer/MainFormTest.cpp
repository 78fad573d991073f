#include <QApplication>
#include <gtest/gtest.h>

#include "UPrincipal.h"

namespace lumidoc::viewer {
namespace {

TEST(TForm1, HasTheStoredAppearance) {
  int argc = 1;
  char name[] = "viewer_tests";
  char *argv[] = {name, nullptr};
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  TForm1 form;
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Form1"));
  EXPECT_EQ(form.size(), QSize(447, 267));
  EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_EQ(form.font().pointSize(), 8);
}

}  // namespace
}  // namespace lumidoc::viewer
