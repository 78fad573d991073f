// lumidoc --campos: the field reference of the DANFE and DACTE data sets for template authors,
// the text of docs/campos.md.
#pragma once

#include <QString>
#include <cstdio>
#include <functional>
#include <vector>

#include "FieldReference.h"

namespace lumidoc::viewer {

// Calls `usar` with the sections of both documents (DANFE, then DACTE), whose data sets live
// only during the call: the real providers, so names, types and sizes are those of the code.
void ComSecoesDeCampos(
    const std::function<void(const std::vector<report::FieldReferenceSection> &)> &usar);

// The whole reference, as Markdown.
QString ReferenciaDeCampos();

// Writes the reference to `out` and flushes it; the exit status. A failed write is reported on
// `err` with its cause.
int MostrarCampos(std::FILE *out, std::FILE *err);

}  // namespace lumidoc::viewer
