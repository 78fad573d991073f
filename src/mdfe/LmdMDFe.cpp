#include "LmdMDFe.h"

#include <stdexcept>

#include "LmdDFeUtil.h"
#include "LmdUtil.h"
#include "XmlTree.h"
#include "dfeCNPJAlfanumerico.h"
#include "dfeCarga.h"
#include "dfeEventoR.h"
#include "dfeMarcacao.h"

namespace lumidoc::mdfe {

namespace {

constexpr DocumentFamily kFamiliasMDFe[] = {DocumentFamily::MDFe};
// The layout allows up to 1,000 municipalities of 20,000 keys each; the loader's limits per
// file bound what a hostile file may take.
constexpr ItemLimit kSemLimiteDeItens{"MDF-e", {}, 0};

bool DoMDFe(const LocatedDocument &documento) {
  return documento.layout->family == DocumentFamily::Evento &&
         documento.layout->ns == kNameSpaceMDFe;
}

// Each driver-inclusion request of the file for this manifest, with the authority's answer
// paired with it: the request names the driver, the answer registers it.
void LerCondutoresIncluidos(const ParsedFile &arquivo, const std::string &chave, TMDFe &mdfe) {
  for (const LocatedDocument &documento : arquivo.Documents()) {
    if (!DoMDFe(documento) || documento.eventType != "110114" ||
        SomenteChaveAcesso(documento.key) != chave)
      continue;
    const std::string_view texto = documento.ReaderText();
    TCondutorIncluido incluido;
    if (!LerEventoRegistrado(texto, kMDFeEventTags, chave, "110114", {"135", "136", "155"},
                             incluido.registro))
      continue;
    const std::string_view condutor = ConteudoDoElemento(texto, "condutor");
    incluido.condutor = {TextoDoElemento(condutor, "xNome"), TextoDoElemento(condutor, "CPF")};
    mdfe.eventos.condutoresIncluidos.push_back(std::move(incluido));
  }
}

}  // namespace

std::string TMDFe::Chave() const { return std::string(ChaveDoId(Id, "MDFe")); }

int32_t TMDFe::QuantidadeDocumentos() const {
  int32_t total = 0;
  for (const TInfMunDescarga &mun : infDoc) total += mun.documentos.Count();
  return total;
}

bool Cancelado(const TMDFe &mdfe) {
  return mdfe.eventos.cancelamento.Registrado() || mdfe.procMDFe.cStat == 101;
}

bool Autorizado(const TMDFe &mdfe) {
  const int32_t cStat = mdfe.procMDFe.cStat;
  return !mdfe.procMDFe.nProt.empty() && (cStat == 100 || cStat == 101 || cStat == 103);
}

bool Encerrado(const TMDFe &mdfe) {
  return !Cancelado(mdfe) && (mdfe.eventos.encerramento.Registrado() || mdfe.procMDFe.cStat == 103);
}

void LerEventosDoMDFe(std::string_view texto, TMDFe &mdfe) {
  const std::string chave = SomenteChaveAcesso(mdfe.Id);
  LerEventoRegistrado(texto, kMDFeEventTags, chave, "110111", {"135", "136", "155"},
                      mdfe.eventos.cancelamento);
  LerEventoRegistrado(texto, kMDFeEventTags, chave, "110112", {"135", "136", "155"},
                      mdfe.eventos.encerramento);
}

bool SoEventosDeMDFe(const ParsedFile &arquivo) {
  bool evento = false;
  for (const LocatedDocument &documento : arquivo.Documents()) {
    if (!DoMDFe(documento)) return false;
    evento = true;
  }
  for (const xmlNode *registro : arquivo.Registrations())
    if (registro->ns && registro->ns->href &&
        std::string_view(reinterpret_cast<const char *>(registro->ns->href)) == kNameSpaceMDFe)
      evento = true;
  return evento;
}

// ---- Manifesto -------------------------------------------------------------------------------

Manifesto::Manifesto()
    : FMDFe(std::make_unique<TMDFe>()), FMDFeR(std::make_unique<TMDFeR>(*FMDFe)) {}

Manifesto::~Manifesto() = default;

void Manifesto::LerXML(std::string_view AXML) { LerNormalizado(NormalizarMarcacao(AXML).texto); }

void Manifesto::LerNormalizado(std::string_view documento) {
  XMLOriginal = ConverteXMLtoUTF8(documento);
  XMLAssinado = XmlEstaAssinado(XMLOriginal) ? XMLOriginal : std::string();
  FMDFeR->Leitor().SetArquivo(std::string(documento));
  FMDFeR->LerXml();
}

// ---- TManifestos -----------------------------------------------------------------------------

Manifesto &TManifestos::Items(int Index) const {
  if (Index < 0 || Index >= Count())
    throw std::out_of_range("Índice fora da lista (" + std::to_string(Index) + ")");
  return *FItems[static_cast<size_t>(Index)];
}

Manifesto &TManifestos::Add() {
  FItems.push_back(std::make_unique<Manifesto>());
  return *FItems.back();
}

bool TManifestos::LoadFromFile(const std::string &CaminhoArquivo) {
  return Carregar(LerBytesArquivo(CaminhoArquivo), CaminhoArquivo);
}

bool TManifestos::LoadFromStream(std::istream &AStream) {
  return Carregar(LerBytesStream(AStream), {});
}

bool TManifestos::LoadFromString(std::string_view AXMLString) { return Carregar(AXMLString, {}); }

bool TManifestos::LoadFromParsed(const ParsedFilePtr &arquivo) { return Carregar(arquivo); }

bool TManifestos::Carregar(std::string_view bytes, const std::string &arquivo) {
  FAvisos.clear();
  return Carregar(ParsedFile::FromBytes(bytes, arquivo));
}

bool TManifestos::Carregar(const ParsedFilePtr &arquivo) {
  const int primeiro = Count();
  FAvisos = CarregarNaLista(
      *this, *arquivo, kFamiliasMDFe, kSemLimiteDeItens,
      [this, &arquivo](const LocatedDocument &documento) {
        Manifesto &manifesto = Add();
        manifesto.FArquivoLido = arquivo;
        manifesto.FLocalizado = &documento;
        manifesto.LerNormalizado(documento.ReaderText());
      },
      [](std::string_view texto, Manifesto &m) { LerEventosDoMDFe(texto, m.MDFe()); });
  for (int i = primeiro; i < Count(); ++i) {
    TMDFe &mdfe = Items(i).MDFe();
    LerCondutoresIncluidos(*arquivo, SomenteChaveAcesso(mdfe.Id), mdfe);
  }
  // An event is printed with the manifest it belongs to: a file of events alone says so.
  if (Count() == primeiro && SoEventosDeMDFe(*arquivo))
    FAvisos.push_back(
        (arquivo->Nome().empty() ? std::string("O texto")
                                 : "O arquivo \"" + arquivo->Nome() + "\"") +
        " contém eventos de MDF-e mas nenhum MDF-e: um evento registrado é lido e impresso com o "
        "manifesto a que pertence (no mesmo arquivo, no mdfeProc ou ao lado dele).");
  return Count() > 0;
}

}  // namespace lumidoc::mdfe
