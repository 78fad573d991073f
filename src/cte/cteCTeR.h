// TCTeR fills one CT-e model from the text of one CT-e or CT-e OS (layouts before 2.00, 2.00,
// 3.00 and 4.00), bare ("CTe", "CTeOS") or inside its processing envelope with the
// authorisation protocol ("cteProc", "cteOSProc"), and of a CT-e Simplificado ("CTeSimp",
// "cteSimpProc"): read as one when its ide/tpCTe is 5 or 6 or when its infCte holds deliveries
// ("det", which no other layout has); its tpCTe then reads 5 unless it is 6.
//
// It does not validate: absent groups keep the model's values, absent tags give empty or
// zero, unknown codes give the first member of their table. It raises only on a missing
// document identity (std::runtime_error "Não encontrei o atributo: Id" / "... versao"), on an
// ide "cCT", "CFOP" or "mod" or an infQ "cUnid" that is not a whole number, on a delivery time
// ("hProg", "hIni", "hFim") that is not a time of day, and on a date that cannot be read
// (EConvertError); the model then keeps what was read before the error.
//
// The model must be fresh: list items are added from the first one and nothing is cleared,
// except aereo.natCarga.cinfManu.
//
// The text is searched by tag name; in a CT-e Simplificado the taker's group "toma" holds an
// element "toma" of its own, so that group is read from a text of its own.
#pragma once

#include <string>
#include <vector>

#include "dfeLeitor.h"

namespace lumidoc {

inline namespace cte {
class TCTe;
}

class TCTeR {
 public:
  // A reader for that document; the document is not owned and must outlive the reader.
  explicit TCTeR(TCTe &AOwner);

  TLeitor &Leitor() { return FLeitor; }
  TCTe &CTe() { return FCTe; }

  // Reads Leitor().Arquivo() into CTe(); true when the read completes.
  bool LerXml();

  // The notes of the last read: an integer field of a modal group whose text is not a whole
  // number that fits the model ("aereo/nMinu: ..."); the field is left at zero, the document
  // is read on.
  const std::vector<std::string> &Notas() const { return FNotas; }

 private:
  TLeitor FLeitor;
  TCTe &FCTe;
  std::vector<std::string> FNotas;
};

}  // namespace lumidoc
