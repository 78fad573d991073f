// TMDFeR fills one MDF-e model from the text of one MDF-e (layouts 3.00 and 1.00), bare
// ("MDFe") or inside its processing envelope with the authorisation protocol ("mdfeProc").
//
// Absent groups keep the model's values and absent tags give empty or zero. It raises only on
// what identifies the document: an infMDFe without an Id holding a key or without versao, an
// ide "mod", "serie" or "nMDF" that is not a whole number, and a date that cannot be read
// (EConvertError). The model must be fresh: list items are added, nothing is cleared.
#pragma once

#include "dfeLeitor.h"

namespace lumidoc::mdfe {

class TMDFe;

class TMDFeR {
 public:
  // The document is not owned and must outlive the reader.
  explicit TMDFeR(TMDFe &documento) : FMDFe(documento) {}

  TLeitor &Leitor() { return FLeitor; }
  TMDFe &MDFe() { return FMDFe; }

  // Reads Leitor().Arquivo() into MDFe(); true when the read completes.
  bool LerXml();

 private:
  TLeitor FLeitor;
  TMDFe &FMDFe;
};

}  // namespace lumidoc::mdfe
