/*
 * Looks for the qtbase translation in Qt's own translations folder, first for the given locale and
 * then for Brazilian Portuguese, and installs the first that loads.
 */
#include "ViewerTraducao.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace lumidoc::viewer {

bool CarregarTraducoesDoQt(QCoreApplication &app, const QLocale &local) {
  const QString pasta = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  // The application is the parent and frees it at exit; a failed load deletes it at once.
  auto *tradutor = new QTranslator(&app);
  const bool carregada =
      (local.language() != QLocale::C &&
       tradutor->load(local, QStringLiteral("qtbase"), QStringLiteral("_"), pasta)) ||
      tradutor->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"),
                     QStringLiteral("_"), pasta);
  if (!carregada) {
    delete tradutor;
    return false;
  }
  return app.installTranslator(tradutor);
}

}  // namespace lumidoc::viewer
