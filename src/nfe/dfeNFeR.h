// TNFeR fills one NF-e model from the text of one NF-e or NFC-e (layouts 2.00, 3.10, 4.00),
// bare or inside its nfeProc envelope with the authorisation protocol.
//
// It does not validate: absent groups keep the model's values, absent tags give empty or
// zero, unknown codes give the first member of their table. It raises only on a missing
// document identity (std::runtime_error "Não encontrei o atributo: Id" / "... versao") and
// on a date, time or whole number that a strict conversion cannot read (EConvertError); the
// model then keeps what was read before the error.
#pragma once

#include "dfeLeitor.h"

namespace lumidoc {

inline namespace nfe {
class TNFe;
}

class TNFeR {
 public:
  // A reader for that document; the document is not owned and must outlive the reader.
  explicit TNFeR(TNFe &AOwner);

  TLeitor &Leitor() { return FLeitor; }
  TNFe &NFe() { return FNFe; }

  // Reads Leitor().Arquivo() into NFe(). On return Arquivo holds the whole text again.
  bool LerXml();

 private:
  TLeitor FLeitor;
  TNFe &FNFe;
};

}  // namespace lumidoc
