#include "dfeEventoDFeR.h"

#include "LmdUtil.h"
#include "dfeCNPJAlfanumerico.h"
#include "dfeCarga.h"
#include "dfeEventoR.h"
#include "dfeLeitor.h"

namespace lumidoc {

namespace {

constexpr EnvelopeTags kEnvelopeNFe[] = {{"<procEventoNFe", "</procEventoNFe>"}};
constexpr EnvelopeTags kEnvelopeCTe[] = {{"<procEventoCTe", "</procEventoCTe>"}};
// A lot (envEvento) holds bare events, each ending at its own closing tag; the answers of a
// lot's events, when the text holds them, are found by key, type and sequence.
constexpr DocumentKind kTiposEvento[] = {
    {"evento", "<evento", "</evento>", kEnvelopeNFe, {}, 0},
    {"evento", "<eventoCTe", "</eventoCTe>", kEnvelopeCTe, {}, 0},
};

std::string Campo(TLeitor &leitor, std::string_view tag) {
  return leitor.rCampo(TdfeTipoCampo::tcStr, tag).AsString();
}

void LerCorrecoesCTe(TLeitor &leitor, TEventoDFe &evento) {
  for (int item = 1; !leitor.rExtrai(4, "infCorrecao", "", item).empty(); ++item) {
    TCorrecaoCTe correcao;
    correcao.grupoAlterado = Campo(leitor, "grupoAlterado");
    correcao.campoAlterado = Campo(leitor, "campoAlterado");
    correcao.valorAlterado = Campo(leitor, "valorAlterado");
    correcao.nroItemAlterado = leitor.rCampo(TdfeTipoCampo::tcInt, "nroItemAlterado").AsInteger();
    evento.correcoes.push_back(std::move(correcao));
  }
}

// The type's own group inside detEvento: the NF-e writes its fields straight in detEvento, the
// CT-e inside one group per type (evCCeCTe, evCancCTe, evEPECCTe...).
void LerDetalhe(TLeitor &leitor, TEventoDFe &evento) {
  if (leitor.rExtrai(2, "detEvento").empty()) return;
  int nivel = 2;
  if (evento.lado == LadoEvento::CTe) {
    for (const char *grupo : {"evCCeCTe", "evCancCTe", "evEPECCTe", "evCancCECTe", "evCancIECTe"})
      if (!leitor.rExtrai(3, grupo).empty()) {
        nivel = 3;
        break;
      }
    if (nivel == 2) return;
  }
  evento.descEvento = Campo(leitor, "descEvento");
  evento.xCorrecao = Campo(leitor, "xCorrecao");
  evento.xCondUso = Campo(leitor, "xCondUso");
  evento.nProt = Campo(leitor, "nProt");
  evento.xJust = Campo(leitor, "xJust");
  evento.chNFeRef = Campo(leitor, "chNFeRef");
  evento.dhEmi = leitor.rCampo(TdfeTipoCampo::tcDatHor, "dhEmi").AsDateTime();
  evento.vNF = Campo(leitor, "vNF");
  evento.vICMS = Campo(leitor, "vICMS");
  evento.vST = Campo(leitor, "vST");
  evento.vTPrest = Campo(leitor, "vTPrest");
  evento.vCarga = Campo(leitor, "vCarga");
  if (evento.lado == LadoEvento::CTe) {
    LerCorrecoesCTe(leitor, evento);
    return;
  }
  if (!leitor.rExtrai(3, "dest").empty()) {
    evento.destUF = Campo(leitor, "UF");
    evento.destCNPJCPF = leitor.rCampoCNPJCPF();
    if (evento.destCNPJCPF.empty()) evento.destCNPJCPF = Campo(leitor, "idEstrangeiro");
  }
}

}  // namespace

std::string NomeDoEvento(LadoEvento lado, std::string_view tpEvento) {
  if (tpEvento == "110110") return "Carta de Correção";
  if (tpEvento == "110111") return "Cancelamento";
  if (lado == LadoEvento::NFe && tpEvento == "110112") return "Cancelamento por substituição";
  if (lado == LadoEvento::NFe && tpEvento == "110140") return "EPEC";
  if (lado == LadoEvento::CTe && tpEvento == "110113") return "EPEC";
  return "Evento " + std::string(tpEvento);
}

bool CancelaODocumento(const TEventoDFe &evento) {
  return evento.tpEvento == "110111" ||
         (evento.lado == LadoEvento::NFe && evento.tpEvento == "110112");
}

std::string ModeloDaChave(std::string_view chave) {
  const std::string soChave = SomenteChaveAcesso(chave);
  return soChave.size() == 44 ? soChave.substr(20, 2) : std::string();
}

bool ContemEvento(std::string_view textoNormalizado) {
  for (const DocumentKind &tipo : kTiposEvento)
    if (FindText(textoNormalizado, tipo.fechamento) != std::string_view::npos) return true;
  return false;
}

TEventoDFe LerEvento(std::string_view texto, LadoEvento lado) {
  TLeitor leitor;
  leitor.SetArquivo(std::string(texto));
  TEventoDFe evento;
  evento.lado = lado;
  if (leitor.rExtrai(1, "infEvento").empty()) return evento;
  evento.Id = Trim(leitor.rAtributo("Id", "infEvento").AsString());
  evento.cOrgao = leitor.rCampo(TdfeTipoCampo::tcInt, "cOrgao").AsInteger();
  evento.tpAmb = Campo(leitor, "tpAmb");
  evento.CNPJCPF = leitor.rCampoCNPJCPF();
  evento.chave = Campo(leitor, lado == LadoEvento::CTe ? "chCTe" : "chNFe");
  evento.dhEvento = leitor.rCampo(TdfeTipoCampo::tcDatHor, "dhEvento").AsDateTime();
  evento.tpEvento = Trim(Campo(leitor, "tpEvento"));
  evento.nSeqEvento = leitor.rCampo(TdfeTipoCampo::tcInt, "nSeqEvento").AsInteger();
  evento.verEvento = Campo(leitor, "verEvento");
  LerDetalhe(leitor, evento);
  return evento;
}

EventosLidos LerEventos(std::string_view bytes, const std::string &arquivo) {
  EventosLidos lidos;
  std::vector<std::string> textos;
  LoadResult resultado = CarregarDocumentos(
      bytes, kTiposEvento, arquivo, [&](std::string_view texto) { textos.emplace_back(texto); },
      [&](std::string_view inteiro) {
        for (const std::string &texto : textos) {
          // The text may start at the envelope (procEventoCTe) or at the event itself.
          const bool cte = FindText(texto, "<eventoCTe") != std::string_view::npos;
          TEventoDFe evento = LerEvento(texto, cte ? LadoEvento::CTe : LadoEvento::NFe);
          // The answer may be in the event's envelope or anywhere in the text (a lot's).
          LerEventoRegistrado(inteiro, cte ? kCTeEventTags : kNFeEventTags,
                              SomenteChaveAcesso(evento.chave), evento.tpEvento,
                              {"135", "136", "155"}, evento.registro, evento.nSeqEvento);
          // Without its key and type an event names nothing: its markup is not an event's.
          if (SomenteChaveAcesso(evento.chave).size() != 44 || evento.tpEvento.empty())
            throw ELmdDFeException("Arquivo \"" + arquivo + "\": o evento " +
                                   std::to_string(lidos.eventos.size() + 1) +
                                   " não tem a chave de acesso do documento ou o tipo do evento.");
          lidos.eventos.push_back(std::move(evento));
        }
      });
  lidos.avisos = std::move(resultado.avisos);
  return lidos;
}

}  // namespace lumidoc
