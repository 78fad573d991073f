// What the report run changes while the template prints: visibility by object name and the
// NFC-e QR code.
#include "LmdNFeDANFEFRDM.h"

namespace lumidoc {

void TLmdNFeFRClass::frxReportBeforePrint(report::ReportObject &Sender) {
  (void)Sender;
  if (FNFe == nullptr) return;
}

}  // namespace lumidoc
