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

}  // namespace lumidoc::report
