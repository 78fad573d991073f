// What the printouts' data sets share besides their rows (RowWriter.h): finding one by its
// name and the logo's bytes.
#pragma once

#include <string>
#include <vector>

#include "DataSet.h"

namespace lumidoc::printout {

// The data set named `nome` (in any case, as the template names it); nullptr when none is.
report::DataSet *DataSetNamed(const std::vector<report::DataSet *> &tabelas, const char *nome);

// The logo setting names an image file, or holds the image itself: the file's bytes when it
// can be read, else the setting's text.
std::string LogoBytes(const std::string &logo);

}  // namespace lumidoc::printout
