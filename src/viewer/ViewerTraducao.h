// Qt's own texts (the buttons of message boxes, the save and print dialogs) in the user's
// language, so that they match the program's Portuguese.
#pragma once

#include <QLocale>

class QCoreApplication;

namespace lumidoc::viewer {

// Installs Qt's translation for `local` on `app` (Debian's qt6-translations-l10n); Brazilian
// Portuguese when Qt has none for that language (the C locale, a language without a
// translation). Returns whether a translation was installed (false when none is installed at all).
bool CarregarTraducoesDoQt(QCoreApplication &app, const QLocale &local = QLocale::system());

}  // namespace lumidoc::viewer
