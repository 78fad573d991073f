#include "LmdNFeNotasFiscais.h"

#include <stdexcept>

#include "LmdDFeUtil.h"
#include "LmdNFe.h"
#include "LmdNFeDANFEClassBase.h"
#include "LmdUtil.h"
#include "dfeCNPJAlfanumerico.h"
#include "dfeCarga.h"
#include "dfeMarcacao.h"
#include "dfeNFeEventoR.h"

namespace lumidoc {

namespace {

constexpr DocumentFamily kFamiliasNFe[] = {DocumentFamily::NFe};
// The layout numbers items from 1 to 990.
constexpr ItemLimit kItensNFe{"NF-e", "<det ", 990};

}  // namespace

// ---- NotaFiscal -----------------------------------------------------------------------------

NotaFiscal::NotaFiscal(TNotasFiscais &owner)
    : FNFe(std::make_unique<TNFe>()),
      FNFeR(std::make_unique<TNFeR>(*FNFe)),
      FConfiguracoes(&owner.LmdNFe().Configuracoes()) {
  const TConfiguracoesNFe &conf = *FConfiguracoes;
  TNFe &nfe = *FNFe;
  TryStrToInt(ModeloDFToStr(conf.Geral.ModeloDF), nfe.Ide.modelo);
  nfe.infNFe.SetVersao(VersaoDFToDbl(conf.Geral.VersaoDF));
  nfe.Ide.tpNF = TdfeTipoNFe::tnSaida;
  nfe.Ide.indPag = TdfeIndicadorPagamento::ipVista;
  nfe.Ide.verProc = "LmdNFe";
  nfe.Ide.tpAmb = conf.WebServices.Ambiente;
  nfe.Ide.tpEmis = conf.Geral.FormaEmissao;
  if (const TLmdNFeDANFEClassBase *danfe = owner.LmdNFe().DANFE())
    nfe.Ide.tpImp = danfe->TipoDANFE();
  nfe.Emit.EnderEmit.xPais = "BRASIL";
  nfe.Dest.EnderDest.xPais = "BRASIL";
  nfe.Emit.EnderEmit.cPais = 1058;
  nfe.Dest.EnderDest.cPais = 1058;
  nfe.Emit.EnderEmit.nro = "SEM NUMERO";
}

NotaFiscal::~NotaFiscal() = default;

void NotaFiscal::SetXMLOriginal(std::string_view AValue) {
  XMLOriginal = ConverteXMLtoUTF8(AValue);
  XMLAssinado = XmlEstaAssinado(XMLOriginal) ? XMLOriginal : std::string();
}

// AXML is native (UTF-8) text. Its markup is recognised here and its entities are left for
// each value read to decode once.
bool NotaFiscal::LerXML(std::string_view AXML) {
  SetXMLOriginal(AXML);
  return LerNormalizado(NormalizarMarcacao(AXML).texto);
}

// The loaders hand over documents whose markup is normalised already.
bool NotaFiscal::LerNormalizado(std::string_view documento) {
  FNFeR->Leitor().SetArquivo(std::string(documento));
  FNFeR->LerXml();
  return true;
}

int32_t NotaFiscal::cStat() const { return FNFe->procNFe.cStat; }
std::string NotaFiscal::Msg() const { return FNFe->procNFe.xMotivo; }
std::string NotaFiscal::NumID() const { return SomenteChaveAcesso(FNFe->infNFe.ID); }

bool NotaFiscal::Confirmada() const {
  switch (cStat()) {
    case 100:
    case 110:
    case 150:
    case 301:
    case 302:
    case 303:
      return true;
    default:
      return false;
  }
}
bool NotaFiscal::Processada() const { return Confirmada(); }
bool NotaFiscal::Cancelada() const {
  const int32_t c = cStat();
  return c == 101 || c == 151 || c == 155;
}

// ---- TNotasFiscais --------------------------------------------------------------------------

TNotasFiscais::TNotasFiscais(TLmdNFe *AOwner) : FLmdNFe(AOwner) {
  if (!AOwner) throw ELmdNFeException("AOwner deve ser do tipo TLmdNFe");
}

TNotasFiscais::~TNotasFiscais() = default;

NotaFiscal &TNotasFiscais::Items(int Index) const {
  if (Index < 0 || Index >= Count())
    throw std::out_of_range("Índice fora da lista (" + std::to_string(Index) + ")");
  return *FItems[static_cast<size_t>(Index)];
}

NotaFiscal &TNotasFiscais::Add() {
  FItems.push_back(std::make_unique<NotaFiscal>(*this));
  return *FItems.back();
}

NotaFiscal &TNotasFiscais::Insert(int Index) {
  if (Index < 0 || Index > Count())
    throw std::out_of_range("Índice fora da lista (" + std::to_string(Index) + ")");
  auto at = FItems.insert(FItems.begin() + Index, std::make_unique<NotaFiscal>(*this));
  return **at;
}

void TNotasFiscais::Clear() { FItems.clear(); }

bool TNotasFiscais::LoadFromFile(const std::string &CaminhoArquivo, bool /*AGerarNFe*/) {
  return Carregar(LerBytesArquivo(CaminhoArquivo), CaminhoArquivo);
}

bool TNotasFiscais::LoadFromStream(std::istream &AStream, bool /*AGerarNFe*/) {
  return Carregar(LerBytesStream(AStream), {});
}

bool TNotasFiscais::LoadFromString(std::string_view AXMLString, bool /*AGerarNFe*/) {
  return Carregar(AXMLString, {});
}

bool TNotasFiscais::LoadFromParsed(const ParsedFilePtr &arquivo) { return Carregar(arquivo); }

bool TNotasFiscais::Carregar(std::string_view bytes, const std::string &arquivo) {
  FAvisos.clear();
  return Carregar(ParsedFile::FromBytes(bytes, arquivo));
}

bool TNotasFiscais::Carregar(const ParsedFilePtr &arquivo) {
  FAvisos = CarregarNaLista(
      *this, *arquivo, kFamiliasNFe, kItensNFe,
      [this, &arquivo](const LocatedDocument &documento) {
        NotaFiscal &nota = Add();
        nota.FArquivoLido = arquivo;
        nota.FLocalizado = &documento;
        nota.SetXMLOriginal(documento.ReaderText());
        nota.LerNormalizado(documento.ReaderText());
      },
      [](std::string_view texto, NotaFiscal &nota) { LerEventosDaNFe(texto, nota.NFe()); });
  return Count() > 0;
}

}  // namespace lumidoc
