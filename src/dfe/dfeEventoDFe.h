// An event of an NF-e or a CT-e as its own file holds it (procEventoNFe, procEventoCTe, a lot of
// requests in envEvento, a bare evento/eventoCTe): what the issuer asked for and, when the file
// holds it, the authority's registration.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "LmdTypes.h"
#include "dfeEvento.h"

namespace lumidoc {

// The kind of document an event belongs to: the same tpEvento means different things on each.
enum class LadoEvento { NFe, CTe };

// One group/field corrected by a CT-e correction letter (infCorrecao).
struct TCorrecaoCTe {
  std::string grupoAlterado;
  std::string campoAlterado;
  std::string valorAlterado;
  int32_t nroItemAlterado = 0;  // 0: not given
};

struct TEventoDFe {
  LadoEvento lado = LadoEvento::NFe;
  std::string Id;  // "ID" + tpEvento + key + sequence
  int32_t cOrgao = 0;
  std::string tpAmb;    // "1" production, "2" homologação
  std::string CNPJCPF;  // of the author (the issuer for a CC-e or cancellation)
  std::string chave;    // the access key of the document, as written
  TDateTime dhEvento = 0;
  std::string tpEvento;
  int32_t nSeqEvento = 0;
  std::string verEvento;
  std::string descEvento;
  // Correction letter: the NF-e's free text, the CT-e's fields; both carry the conditions of use.
  std::string xCorrecao;
  std::vector<TCorrecaoCTe> correcoes;
  std::string xCondUso;
  // Cancellation (and substitution): the authorisation's protocol and the reason.
  std::string nProt;
  std::string xJust;
  std::string chNFeRef;  // substitution: the NFC-e that replaces this one
  // EPEC: the values the contingency registered.
  TDateTime dhEmi = 0;
  std::string vNF, vICMS, vST, vTPrest, vCarga;
  std::string destUF, destCNPJCPF;
  // The authority's registration, when the file holds it for this key, type and sequence.
  TEventoRegistrado registro;
};

// What the event is called on its side: "Carta de Correção", "Cancelamento", "EPEC"... or
// "Evento <tpEvento>" for one this program does not name.
std::string NomeDoEvento(LadoEvento lado, std::string_view tpEvento);

// Whether the event cancels its document (the plain cancellation, the NFC-e's by substitution).
bool CancelaODocumento(const TEventoDFe &evento);

// The model number written in a 44-character key ("55", "57"...), empty for another text.
std::string ModeloDaChave(std::string_view chave);

}  // namespace lumidoc
