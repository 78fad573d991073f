// A note that the caller of the preview attaches to a range of pages (one document of the
// report): a line shown in the status bar while one of those pages is on screen, and a longer
// text behind a "Detalhes" button. The engine gives the texts no meaning.
#pragma once

#include <QString>

namespace lumidoc::report {

struct PreviewNote {
  int firstPage = 0;  // 0-based, inclusive
  int lastPage = 0;
  QString status;
  QString details;
  bool alert = false;  // shown as a warning
};

// The preview window's border icons, and captions under its tool buttons, when the caller sets
// them (else the window keeps its own).
struct PreviewLook {
  bool systemMenu = true;
  bool minimize = true;
  bool maximize = true;
  bool help = false;
  bool captionsUnderIcons = false;
};

}  // namespace lumidoc::report
