#include "dfeEventoDFeR.h"

#include "LmdUtil.h"
#include "dfeCNPJAlfanumerico.h"
#include "dfeCarga.h"
#include "dfeEventoR.h"
#include "dfeLeitor.h"

namespace lumidoc {

namespace {

constexpr DocumentFamily kFamiliaEvento[] = {DocumentFamily::Evento};
constexpr ItemLimit kSemItens = {"evento", {}, 0};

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

EventosLidos LerEventos(const ParsedFile &arquivo) {
  EventosLidos lidos;
  LoadResult resultado =
      CarregarDocumentos(arquivo, kFamiliaEvento, kSemItens, [&](const LocatedDocument &documento) {
        // The MDF-e's events are not this reader's.
        const bool cte = documento.layout->root == "eventoCTe";
        if (!cte && documento.layout->root != "evento") return;
        if (!documento.problem.empty()) throw ELmdDFeException(documento.problem);
        TEventoDFe evento =
            LerEvento(documento.ReaderText(), cte ? LadoEvento::CTe : LadoEvento::NFe);
        // Without its key and type an event names nothing.
        if (SomenteChaveAcesso(evento.chave).size() != 44 || evento.tpEvento.empty())
          throw ELmdDFeException(
              "o evento não tem a chave de acesso do documento ou o tipo do "
              "evento.");
        // The answer paired with the event, else any answer of the file (a lot's) for the same
        // key, type and sequence.
        for (const std::string_view texto : {std::string_view(documento.ReaderText()),
                                             std::string_view(arquivo.RegistrationsText())})
          if (LerEventoRegistrado(texto, cte ? kCTeEventTags : kNFeEventTags,
                                  SomenteChaveAcesso(evento.chave), evento.tpEvento,
                                  {"135", "136", "155"}, evento.registro, evento.nSeqEvento))
            break;
        lidos.eventos.push_back(std::move(evento));
        lidos.localizados.push_back(&documento);
      });
  lidos.avisos = std::move(resultado.avisos);
  return lidos;
}

EventosLidos LerEventos(std::string_view bytes, const std::string &arquivo) {
  EventosLidos lidos = LerEventos(*ParsedFile::FromBytes(bytes, arquivo));
  lidos.localizados.clear();  // the parsed file is gone
  return lidos;
}

}  // namespace lumidoc
