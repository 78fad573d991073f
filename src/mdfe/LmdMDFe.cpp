#include "LmdMDFe.h"

#include <stdexcept>

#include "LmdDFeUtil.h"
#include "LmdUtil.h"
#include "dfeCNPJAlfanumerico.h"
#include "dfeCarga.h"
#include "dfeEventoR.h"
#include "dfeMarcacao.h"

namespace lumidoc::mdfe {

namespace {

constexpr EnvelopeTags kEnvelopesMDFe[] = {{"<mdfeProc", "</mdfeProc>"},
                                           {"<procMDFe", "</procMDFe>"}};
// The layout allows up to 1,000 municipalities of 20,000 keys each; the loader's limits per
// file bound what a hostile file may take.
constexpr DocumentKind kTiposMDFe[] = {{"MDF-e", "<MDFe", "</MDFe>", kEnvelopesMDFe, {}, 0}};

// Each procEventoMDFe of the text: the request (with the driver) and the authority's answer.
void LerCondutoresIncluidos(std::string_view texto, const std::string &chave, TMDFe &mdfe) {
  constexpr std::string_view abre = "<procEventoMDFe", fecha = "</procEventoMDFe>";
  for (size_t at = FindText(texto, abre); at != std::string_view::npos;
       at = FindText(texto, abre, at + 1)) {
    const size_t fim = FindText(texto, fecha, at);
    if (fim == std::string_view::npos) return;
    const std::string_view bloco = texto.substr(at, fim - at);
    const std::string_view pedido = ConteudoDoElemento(bloco, "eventoMDFe");
    if (Trim(ConteudoDoElemento(pedido, "tpEvento")) != "110114" ||
        SomenteChaveAcesso(ConteudoDoElemento(pedido, "chMDFe")) != chave)
      continue;
    TCondutorIncluido incluido;
    if (!LerEventoRegistrado(bloco, kMDFeEventTags, chave, "110114", {"135", "136", "155"},
                             incluido.registro))
      continue;
    const std::string_view condutor = ConteudoDoElemento(pedido, "condutor");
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
  LerCondutoresIncluidos(texto, chave, mdfe);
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

bool TManifestos::Carregar(std::string_view bytes, const std::string &arquivo) {
  FAvisos = CarregarNaLista(
      *this, bytes, kTiposMDFe, arquivo,
      [this](std::string_view documento) { Add().LerNormalizado(documento); }, "<retEventoMDFe",
      [](std::string_view texto, Manifesto &m) { LerEventosDoMDFe(texto, m.MDFe()); });
  // An event is printed with the manifest it belongs to: a file of events alone says so.
  if (Count() == 0 && FAvisos.empty() &&
      (FindText(bytes, "<eventoMDFe") != std::string_view::npos ||
       FindText(bytes, "<retEventoMDFe") != std::string_view::npos))
    FAvisos.push_back(
        (arquivo.empty() ? std::string("O texto") : "O arquivo \"" + arquivo + "\"") +
        " contém eventos de MDF-e mas nenhum MDF-e: um evento registrado é lido e "
        "impresso com o manifesto a que pertence (no mesmo arquivo, no mdfeProc ou ao "
        "lado dele).");
  return Count() > 0;
}

}  // namespace lumidoc::mdfe
