// The fonts of a one-file PDF export without the whole system font configuration.
//
// Reading the system's font configuration (some sixty files on a Debian machine) is the largest
// cost of a one-file `lumidoc --pdf`, yet the templates use two or three font files. After a run
// on the whole configuration, the files of the families layout asked for are noted in a cache
// (~/.cache/lumidoc/fontes), with what the configuration was made of (its files and the font
// folders, by modification time and size). The next run whose configuration is unchanged
// starts fontconfig on those files alone. When its text needs more than those faces (a family
// that resolves to another one, a character the faces lack and a fallback font draws), the run
// starts over on the whole configuration before anything is written, so the PDF is always the
// one the whole configuration gives. LUMIDOC_FONTES=sistema turns the cache off.
#pragma once

#include <string>
#include <vector>

namespace lumidoc::viewer {

// Before the GUI application exists: uses the cached fonts when they are still valid. `argv`
// is what starting over runs again; it must stay valid for the whole process.
bool UsarFontesDoCache(char **argv);

// After a job on the whole configuration: notes the families used, and those the `modelos`
// (every side's template) name, for the next run of either side.
void GuardarFontesNoCache(const std::vector<std::string> &modelos);

// Where the cache lives (empty without a home folder).
std::string ArquivoDoCacheDeFontes();

}  // namespace lumidoc::viewer
