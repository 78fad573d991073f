#include "LmdNFSe.h"

#include "XmlTree.h"
#include "dfeCarga.h"

namespace lumidoc {

namespace {

constexpr DocumentFamily kFamiliasNFSe[] = {DocumentFamily::NFSe};
constexpr DocumentFamily kFamiliasEventosNFSe[] = {DocumentFamily::EventoNFSe};
constexpr ItemLimit kSemItens{"NFS-e", {}, 0};

// The reader of the events takes them as the file wrote them: the record (evento) or the request
// (pedRegEvento) around the canonical form of its signed element.
std::string TextoDoEvento(const LocatedDocument &evento) {
  const std::string raiz(evento.layout->root);
  return "<" + raiz + ">" + evento.ReaderText() + "</" + raiz + ">";
}

}  // namespace

NotaServico::NotaServico(TNotasServico & /*lista*/) {}

std::span<const DocumentFamily> TNotasServico::Familias() { return kFamiliasNFSe; }
ItemLimit TNotasServico::Itens() { return kSemItens; }

void TNotasServico::PrepararLeitura(const LocatedDocument &localizado, NotaServico &nota) {
  nota.NFSe().infNFSe.versao = xml::Attribute(localizado.root, "versao");
}

std::span<const DocumentFamily> TNotasServico::FamiliasDeEventos() { return kFamiliasEventosNFSe; }

void TNotasServico::LerEvento(const LocatedDocument &evento, NotaServico &nota) {
  LerEventosNFSe(TextoDoEvento(evento), nota.NFSe());
}

}  // namespace lumidoc
