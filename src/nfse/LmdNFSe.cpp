#include "LmdNFSe.h"

#include <stdexcept>

#include "LmdUtil.h"
#include "XmlTree.h"
#include "dfeCarga.h"
#include "dfeMarcacao.h"

namespace lumidoc {

namespace {

constexpr DocumentFamily kFamiliasNFSe[] = {DocumentFamily::NFSe};
constexpr ItemLimit kSemItens{"NFS-e", {}, 0};

// The reader of the events takes them as the file wrote them: the record (evento) or the request
// (pedRegEvento) around the canonical form of its signed element.
std::string TextoDoEvento(const LocatedDocument &evento) {
  const std::string raiz(evento.layout->root);
  return "<" + raiz + ">" + evento.ReaderText() + "</" + raiz + ">";
}

}  // namespace

NotaServico::NotaServico()
    : FNFSe(std::make_unique<TNFSe>()), FNFSeR(std::make_unique<TNFSeR>(*FNFSe)) {}

bool NotaServico::LerXML(std::string_view AXML) {
  XMLOriginal = ConverteXMLtoUTF8(AXML);
  const std::string texto = NormalizarMarcacao(AXML).texto;
  LerNormalizado(texto);
  LerEventosNFSe(texto, *FNFSe);
  return true;
}

void NotaServico::LerNormalizado(std::string_view documento) {
  FNFSeR->Leitor().SetArquivo(std::string(documento));
  FNFSeR->LerXml();
}

NotaServico &TNotasServico::Items(int Index) const {
  if (Index < 0 || Index >= Count())
    throw std::out_of_range("Índice fora da lista (" + std::to_string(Index) + ")");
  return *FItems[static_cast<size_t>(Index)];
}

NotaServico &TNotasServico::Add() {
  FItems.push_back(std::make_unique<NotaServico>());
  return *FItems.back();
}

bool TNotasServico::LoadFromFile(const std::string &CaminhoArquivo) {
  return Carregar(LerBytesArquivo(CaminhoArquivo), CaminhoArquivo);
}

bool TNotasServico::LoadFromStream(std::istream &AStream) {
  return Carregar(LerBytesStream(AStream), {});
}

bool TNotasServico::LoadFromString(std::string_view AXMLString) { return Carregar(AXMLString, {}); }

bool TNotasServico::LoadFromParsed(const ParsedFilePtr &arquivo) {
  FAvisos.clear();
  return Carregar(arquivo);
}

bool TNotasServico::Carregar(std::string_view bytes, const std::string &arquivo) {
  FAvisos.clear();  // a load that fails keeps none of the last one's
  return Carregar(ParsedFile::FromBytes(bytes, arquivo));
}

bool TNotasServico::Carregar(const ParsedFilePtr &arquivo) {
  const int primeiro = Count();
  FAvisos = CarregarNaLista(
      *this, *arquivo, kFamiliasNFSe, kSemItens,
      [this, &arquivo](const LocatedDocument &documento) {
        NotaServico &nota = Add();
        nota.FArquivoLido = arquivo;
        nota.FLocalizado = &documento;
        nota.XMLOriginal = documento.ReaderText();
        // The canonical infNFSe does not carry the versao of the NFSe around it.
        nota.FNFSe->infNFSe.versao = xml::Attribute(documento.root, "versao");
        nota.LerNormalizado(documento.ReaderText());
      },
      [](std::string_view, NotaServico &) {});
  const DocumentFamily eventos[] = {DocumentFamily::EventoNFSe};
  for (const LocatedDocument *evento : arquivo->Of(eventos))
    for (int i = primeiro; i < Count(); ++i)
      LerEventosNFSe(TextoDoEvento(*evento), Items(i).NFSe());
  return Count() > 0;
}

}  // namespace lumidoc
