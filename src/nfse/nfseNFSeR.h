// TNFSeR fills one NFS-e model from the text of one national NFS-e (layout 1.00 or 1.01):
// NFSe/infNFSe with the DPS it embeds, and the events of that note found in the same text.
//
// The note's own groups are read from infNFSe without the DPS, and the DPS's from the DPS alone,
// so that a tag both write (verAplic, valores/vBC, IBSCBS) is taken from the right one.
//
// It does not validate the layout: absent groups keep the model's values. It raises
// std::runtime_error with a Portuguese message naming the tag for what identifies the note and
// what it prints as a value: a missing or malformed infNFSe Id (not "NFS" and 50 digits or
// capital letters), a missing nNFSe, a date-time that is not AAAA-MM-DDThh:mm:ss, a competence
// that is not AAAA-MM-DD, and an amount or rate that is not a plain decimal number.
#pragma once

#include <string>
#include <string_view>

#include "dfeLeitor.h"

namespace lumidoc {

inline namespace nfse {
class TNFSe;
}

class TNFSeR {
 public:
  // A reader for that note; the note is not owned and must outlive the reader.
  explicit TNFSeR(TNFSe &AOwner);

  TLeitor &Leitor() { return FLeitor; }
  TNFSe &NFSe() { return FNFSe; }

  // Reads Leitor().Arquivo() into NFSe(); true when the read completes. The events are read
  // apart (LerEventosNFSe), from the whole file.
  bool LerXml();

 private:
  TLeitor FLeitor;
  TNFSe &FNFSe;
};

// Adds to nfse.Eventos the events of its key that `texto` (a whole file, markup normalised)
// holds: the issuing system's records (evento/infEvento, which mark the note), then the bare
// requests (pedRegEvento) outside them, which mark nothing.
void LerEventosNFSe(std::string_view texto, TNFSe &nfse);

// Raises std::runtime_error ("XML malformado, ... (linha L, coluna C).") for an "&" that starts
// no entity or character reference: XML does not allow it.
void ExigirReferencias(std::string_view texto);

// Is `chave` the key of a national NFS-e: 50 characters, digits or capital letters?
bool ChaveNFSeValida(std::string_view chave);

}  // namespace lumidoc
