// The printed form of a DANFE: which one the XML asks for (model and tpImp), which one a run or
// a setting asks for instead, and the note that says so when the two cannot both hold.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "dfeConversao.h"

namespace lumidoc::danfe {

// The forms, as `--formato` and the settings Formato55 / Formato65 name them.
enum class Formato : uint8_t {
  Retrato,       // model 55, A4 portrait
  Paisagem,      // model 55, A4 landscape
  Simplificado,  // model 55, DANFE Simplificado (A5 landscape)
  Etiqueta,      // model 55, DANFE Simplificado - Etiqueta (100 x 150 mm label)
  Tipo2,         // model 55, DANFE Simplificado Tipo 2 (a roll)
  Rolo80,        // model 65, 80 mm roll
  Rolo58,        // model 65, 58 mm roll
  A4,            // model 65 on A4
};

// "retrato", "paisagem", ..., "80mm", "58mm", "a4".
std::string_view NomeDoFormato(Formato formato);
// The form of a name, in any case; nullopt for an unknown one.
std::optional<Formato> FormatoDoNome(std::string_view nome);
// Every name, separated by "|" (for messages and the help).
std::string NomesDosFormatos();

// The form chosen for one document.
struct FormatoEscolhido {
  Formato formato = Formato::Retrato;
  int larguraRolo = 0;  // mm of the roll for Tipo2 and the NFC-e rolls; 0 for sheets
  std::string nota;     // why the form is not the one asked for; empty when it is
};

// The form of a document of `modelo` whose XML asks for `tpImp` and `tpEmis`, with `pedido`
// (a run's or a setting's) in place of tpImp when given. A tpImp that asks for no DANFE or
// for a form the model cannot have gives the model's default form (retrato, the 80 mm roll);
// a request the model cannot have gives the XML's form; both with a note. The Simplificado
// (and the Etiqueta with security paper) cannot be printed in some contingencies: retrato,
// with a note. On a model 55, "80mm" and "58mm" ask for the Tipo 2 on that roll.
// `tpImpLido`, when given, is the tag's text as the XML has it ("" for none): the note names it.
FormatoEscolhido EscolherFormato(int32_t modelo, TdfeTipoImpressao tpImp, TdfeTipoEmissao tpEmis,
                                 std::optional<Formato> pedido,
                                 const std::optional<std::string> &tpImpLido = std::nullopt);

// The template file of a form, beside the program ("DANFeRetrato.fr3" for the portrait
// and the NFC-e forms, which share it).
std::string_view ArquivoDoFormato(Formato formato);

// Whether the form is printed on a roll in divisions (Tipo 2 and the NFC-e forms, A4 included).
bool FormatoEmDivisoes(Formato formato);

}  // namespace lumidoc::danfe
