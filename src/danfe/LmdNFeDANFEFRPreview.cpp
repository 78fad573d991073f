#include "LmdNFeDANFEFR.h"
#include "Preview.h"

namespace lumidoc {

void TLmdNFeDANFEFR::frxReportPreview(QWidget &preview) const {
  report::ApplyPreviewLook(preview, AparenciaDaVisualizacao());
}

}  // namespace lumidoc
