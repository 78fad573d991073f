// Toolbar icons of the preview window for desktops without an icon theme: drawn shapes, used
// when QIcon::fromTheme finds nothing. Private to Preview.cpp.
#pragma once

#include <QIcon>

namespace lumidoc::report {

enum class PreviewIconKind { Print, ZoomIn, ZoomOut, FitWidth, FitPage };

// The theme's icon `themeName` when the desktop has one, else the drawn one.
QIcon PreviewIcon(const char *themeName, PreviewIconKind kind);

}  // namespace lumidoc::report
