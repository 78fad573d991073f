// Qt's own dialog texts follow the user's language, Brazilian Portuguese when Qt has none.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTranslator>
#include <memory>

#include "ViewerTraducao.h"

namespace lumidoc::viewer {
namespace {

TEST(CarregarTraducoesDoQt, TheUsersLanguageOrBrazilianPortuguese) {
  int argc = 1;
  char nome[] = "viewer_tests";
  char *argv[] = {nome, nullptr};
  std::unique_ptr<QCoreApplication> propria;
  if (!QCoreApplication::instance()) propria = std::make_unique<QCoreApplication>(argc, argv);
  struct Caso {
    QLocale local;
    const char *cancelar;
  } const casos[] = {
      {QLocale::c(), "Cancelar"},
      {QLocale(QLocale::Portuguese, QLocale::Brazil), "Cancelar"},
      {QLocale(QLocale::German, QLocale::Germany), "Abbrechen"},
      {QLocale(QLocale::Swahili, QLocale::Kenya), "Cancelar"},  // Qt has no Swahili
  };
  for (const Caso &caso : casos) {
    ASSERT_TRUE(CarregarTraducoesDoQt(*QCoreApplication::instance(), caso.local))
        << caso.local.name().toStdString();
    // The text of a standard button, as message boxes and dialogs show it.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel").toStdString(), caso.cancelar)
        << caso.local.name().toStdString();
    for (QTranslator *tradutor : QCoreApplication::instance()->findChildren<QTranslator *>()) {
      QCoreApplication::removeTranslator(tradutor);
      delete tradutor;
    }
  }
}

}  // namespace
}  // namespace lumidoc::viewer
