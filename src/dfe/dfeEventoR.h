// Reading of the events of a document that its file holds: the authority's answer to each event
// (retEvento for an NF-e, retEventoCTe for a CT-e, retEventoMDFe for an MDF-e), found anywhere in
// the text.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "dfeEvento.h"

namespace lumidoc {

// Where a kind of document writes its events' answers.
struct EventTags {
  std::string_view answer;  // "retEvento": the element of the authority's answer
  std::string_view key;     // "chNFe": the tag of the access key inside it
};

inline constexpr EventTags kNFeEventTags = {"retEvento", "chNFe"};
inline constexpr EventTags kCTeEventTags = {"retEventoCTe", "chCTe"};
inline constexpr EventTags kMDFeEventTags = {"retEventoMDFe", "chMDFe"};

// The text between <tag ...> and </tag> of the first such element of `bloco` (the whole name:
// "<infEvento" is not "<infEventoX"), entities still written; empty if none.
std::string_view ConteudoDoElemento(std::string_view bloco, std::string_view tag);
// The same, its entities decoded and trimmed.
std::string TextoDoElemento(std::string_view bloco, std::string_view tag);

// Looks in `texto` (native text of a whole file) for the first answer element of `tags` of type
// `tpEvento` for the document of access key `chave` (44 digits) whose cStat is one of
// `registrado` (and, when `nSeqEvento` is not 0, of that sequence). When found, fills `evento`
// and returns true; else leaves it as it is.
bool LerEventoRegistrado(std::string_view texto, const EventTags &tags, std::string_view chave,
                         std::string_view tpEvento,
                         std::initializer_list<std::string_view> registrado,
                         TEventoRegistrado &evento, int32_t nSeqEvento = 0);

}  // namespace lumidoc
