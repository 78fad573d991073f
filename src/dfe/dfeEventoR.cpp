#include "dfeEventoR.h"

#include <algorithm>
#include <string>

#include "LmdUtil.h"
#include "dfeCNPJAlfanumerico.h"
#include "dfeLeitor.h"

namespace lumidoc {

namespace {

// The cast keeps bytes above 0x7F, negative in a signed char, from counting as blanks.
bool FimDoNome(char c) { return c == '>' || c == '/' || static_cast<unsigned char>(c) <= ' '; }

}  // namespace

std::string_view ConteudoDoElemento(std::string_view bloco, std::string_view tag) {
  const std::string abre = "<" + std::string(tag);
  const std::string fecha = "</" + std::string(tag) + ">";
  for (size_t at = FindText(bloco, abre); at != std::string_view::npos;
       at = FindText(bloco, abre, at + 1)) {
    const size_t depois = at + abre.size();
    if (depois >= bloco.size() || !FimDoNome(bloco[depois])) continue;
    const size_t inicio = bloco.find('>', depois);
    if (inicio == std::string_view::npos || bloco[inicio - 1] == '/') return {};
    const size_t fim = FindText(bloco, fecha, inicio + 1);
    if (fim == std::string_view::npos) return {};
    return bloco.substr(inicio + 1, fim - inicio - 1);
  }
  return {};
}

std::string TextoDoElemento(std::string_view bloco, std::string_view tag) {
  return TLeitor::ValorCampo(TdfeTipoCampo::tcStr, tag, ConteudoDoElemento(bloco, tag)).AsString();
}

bool LerEventoRegistrado(std::string_view texto, const EventTags &tags, std::string_view chave,
                         std::string_view tpEvento,
                         std::initializer_list<std::string_view> registrado,
                         TEventoRegistrado &evento, int32_t nSeqEvento) {
  if (chave.empty()) return false;
  const std::string abre = "<" + std::string(tags.answer);
  const std::string fecha = "</" + std::string(tags.answer) + ">";
  for (size_t at = FindText(texto, abre); at != std::string_view::npos;
       at = FindText(texto, abre, at + 1)) {
    const size_t depois = at + abre.size();
    // "<retEvento" also starts "<retEventoCTe": only the whole name counts.
    if (depois >= texto.size() || !FimDoNome(texto[depois])) continue;
    const size_t fim = FindText(texto, fecha, depois);
    if (fim == std::string_view::npos) return false;
    const std::string_view bloco = texto.substr(at, fim - at);
    const std::string cStat = Trim(ConteudoDoElemento(bloco, "cStat"));
    if (Trim(ConteudoDoElemento(bloco, "tpEvento")) != tpEvento ||
        std::find(registrado.begin(), registrado.end(), cStat) == registrado.end() ||
        SomenteChaveAcesso(ConteudoDoElemento(bloco, tags.key)) != chave ||
        (nSeqEvento != 0 && TLeitor::ValorCampo(TdfeTipoCampo::tcInt, "nSeqEvento",
                                                ConteudoDoElemento(bloco, "nSeqEvento"))
                                    .AsInteger() != nSeqEvento))
      continue;
    evento.cStat = static_cast<int32_t>(std::stoi(cStat));
    // The text is the loader's, with its entities still written: each value decodes its own.
    evento.nProt = TextoDoElemento(bloco, "nProt");
    evento.xMotivo = TextoDoElemento(bloco, "xMotivo");
    evento.dhRegEvento = TLeitor::ValorCampo(TdfeTipoCampo::tcDatHor, "dhRegEvento",
                                             ConteudoDoElemento(bloco, "dhRegEvento"))
                             .AsDateTime();
    return true;
  }
  return false;
}

}  // namespace lumidoc
