// What each data set of the DANFSe and each of its fields holds, for the field reference of
// template authors (docs/campos.md, `lumidoc --campos`). A field added to a data set needs its
// line here: the tests fail on a field without one.
#pragma once

#include "FieldReference.h"

namespace lumidoc::danfse {

const report::FieldMeaningTable &SignificadosDosCampos();

}  // namespace lumidoc::danfse
