#include "LmdNFSe.h"

#include <stdexcept>

#include "LmdUtil.h"
#include "dfeCarga.h"
#include "dfeMarcacao.h"

namespace lumidoc {

namespace {

// The national layout has no processing envelope: the NFSe element is the note as the issuing
// system generated it.
constexpr DocumentKind kTiposNFSe[] = {{"NFS-e", "<NFSe", "</NFSe>", {}, {}, 0}};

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

bool TNotasServico::Carregar(std::string_view bytes, const std::string &arquivo) {
  FAvisos.clear();  // a load that fails keeps none of the last one's
  // Checked on the whole text, so that the line and column are the file's.
  try {
    ExigirReferencias(DecodeXmlBytes(bytes));
  } catch (const std::runtime_error &e) {
    throw ELmdNFSeException((arquivo.empty() ? "" : "Arquivo \"" + arquivo + "\": ") +
                            std::string(e.what()));
  }
  FAvisos = CarregarNaLista(
      *this, bytes, kTiposNFSe, arquivo,
      [this](std::string_view documento) {
        NotaServico &nota = Add();
        nota.XMLOriginal = ConverteXMLtoUTF8(documento);
        nota.LerNormalizado(documento);
      },
      "<infPedReg",
      [](std::string_view texto, NotaServico &n) { LerEventosNFSe(texto, n.NFSe()); });
  return Count() > 0;
}

}  // namespace lumidoc
