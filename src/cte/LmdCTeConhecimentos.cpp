#include "LmdCTeConhecimentos.h"

#include <stdexcept>

#include "LmdCTe.h"
#include "LmdCTeDACTEClassBase.h"
#include "LmdDFeUtil.h"
#include "LmdUtil.h"
#include "cteCTeEventoR.h"
#include "dfeCNPJAlfanumerico.h"
#include "dfeCarga.h"
#include "dfeMarcacao.h"

namespace lumidoc {

namespace {

constexpr DocumentFamily kFamiliasCTe[] = {DocumentFamily::CTe, DocumentFamily::CTeOS};
// The layouts set no limit to the documents a CT-e lists.
constexpr ItemLimit kSemLimiteDeItens{"CT-e", {}, 0};

[[noreturn]] void SemDACTE() { throw ELmdCTeException("Componente DACTE não associado."); }

}  // namespace

// ---- Conhecimento ---------------------------------------------------------------------------

Conhecimento::Conhecimento(TConhecimentos &owner)
    : FOwner(owner),
      FCTe(std::make_unique<TCTe>()),
      FCTeR(std::make_unique<TCTeR>(*FCTe)),
      FConfiguracoes(&owner.LmdCTe().Configuracoes()) {
  const TConfiguracoesCTe &conf = *FConfiguracoes;
  TCTe &cte = *FCTe;
  TryStrToInt(ModeloCTeToStr(conf.Geral.ModeloDF), cte.ide.modelo);
  cte.infCTe.versao = VersaoCTeToDbl(conf.Geral.VersaoDF);
  cte.ide.tpCTe = TcteTipoCTe::tcNormal;
  cte.ide.verProc = "LmdCTe";
  cte.ide.tpAmb = conf.WebServices.Ambiente;
  cte.ide.tpEmis = conf.Geral.FormaEmissao;
  cte.ide.indGlobalizado = TIndicador::tiNao;
  cte.infCTeNorm.infCteSub.indAlteraToma = TIndicador::tiNao;
  if (const TLmdCTeDACTEClassBase *dacte = owner.LmdCTe().DACTE())
    cte.ide.tpImp = dacte->TipoDACTE();
}

Conhecimento::~Conhecimento() = default;

void Conhecimento::SetXMLOriginal(std::string_view AValue) {
  XMLOriginal = ConverteXMLtoUTF8(AValue);
  XMLAssinado = XmlEstaAssinado(XMLOriginal) ? XMLOriginal : std::string();
}

// AXML is native (UTF-8) text. Its markup is recognised here and its entities are left for
// each value read to decode once.
bool Conhecimento::LerXML(std::string_view AXML) {
  SetXMLOriginal(AXML);
  return LerNormalizado(NormalizarMarcacao(AXML).texto);
}

// The loaders hand over documents whose markup is normalised already.
bool Conhecimento::LerNormalizado(std::string_view documento) {
  FCTeR->Leitor().SetArquivo(std::string(documento));
  FCTeR->LerXml();
  return true;
}

int32_t Conhecimento::cStat() const { return FCTe->procCTe.cStat; }
std::string Conhecimento::Msg() const { return FCTe->procCTe.xMotivo; }
std::string Conhecimento::NumID() const { return SomenteChaveAcesso(FCTe->infCTe.Id); }
bool Conhecimento::Confirmado() const { return TLmdCTe::cStatConfirmado(cStat()); }
bool Conhecimento::Processado() const { return TLmdCTe::cStatProcessado(cStat()); }
bool Conhecimento::Cancelado() const { return TLmdCTe::cStatCancelado(cStat()); }

void Conhecimento::Imprimir() const {
  TLmdCTeDACTEClassBase *dacte = FOwner.LmdCTe().DACTE();
  if (!dacte) SemDACTE();
  dacte->ImprimirDACTE(FCTe.get());
}

// ---- TConhecimentos -------------------------------------------------------------------------

TConhecimentos::TConhecimentos(TLmdCTe *AOwner) : FLmdCTe(AOwner) {
  if (!AOwner) throw ELmdCTeException("AOwner deve ser do tipo TLmdCTe");
}

TConhecimentos::~TConhecimentos() = default;

Conhecimento &TConhecimentos::Items(int Index) const {
  if (Index < 0 || Index >= Count())
    throw std::out_of_range("Índice fora da lista (" + std::to_string(Index) + ")");
  return *FItems[static_cast<size_t>(Index)];
}

Conhecimento &TConhecimentos::Add() {
  FItems.push_back(std::make_unique<Conhecimento>(*this));
  return *FItems.back();
}

Conhecimento &TConhecimentos::Insert(int Index) {
  if (Index < 0 || Index > Count())
    throw std::out_of_range("Índice fora da lista (" + std::to_string(Index) + ")");
  auto at = FItems.insert(FItems.begin() + Index, std::make_unique<Conhecimento>(*this));
  return **at;
}

void TConhecimentos::Clear() { FItems.clear(); }

void TConhecimentos::Imprimir() const {
  TLmdCTeDACTEClassBase *dacte = FLmdCTe->DACTE();
  if (!dacte) SemDACTE();
  dacte->ImprimirDACTE(nullptr);
}

bool TConhecimentos::LoadFromFile(const std::string &CaminhoArquivo, bool /*AGerarCTe*/) {
  return Carregar(LerBytesArquivo(CaminhoArquivo), CaminhoArquivo);
}

bool TConhecimentos::LoadFromStream(std::istream &AStream, bool /*AGerarCTe*/) {
  return Carregar(LerBytesStream(AStream), {});
}

bool TConhecimentos::LoadFromString(std::string_view AXMLString, bool /*AGerarCTe*/) {
  return Carregar(AXMLString, {});
}

bool TConhecimentos::LoadFromParsed(const ParsedFilePtr &arquivo) { return Carregar(arquivo); }

bool TConhecimentos::Carregar(std::string_view bytes, const std::string &arquivo) {
  FAvisos.clear();
  return Carregar(ParsedFile::FromBytes(bytes, arquivo));
}

// A reading note names the file and the document it came from.
bool TConhecimentos::Carregar(const ParsedFilePtr &arquivo) {
  std::vector<std::string> notas;
  int numero = 0;
  FAvisos = CarregarNaLista(
      *this, *arquivo, kFamiliasCTe, kSemLimiteDeItens,
      [&](const LocatedDocument &documento) {
        Conhecimento &conhecimento = Add();
        conhecimento.FArquivoLido = arquivo;
        conhecimento.FLocalizado = &documento;
        conhecimento.SetXMLOriginal(documento.ReaderText());
        conhecimento.LerNormalizado(documento.ReaderText());
        ++numero;
        const std::string &nome = arquivo->Nome();
        for (const std::string &nota : conhecimento.FCTeR->Notas())
          notas.push_back((nome.empty() ? std::string() : "Arquivo \"" + nome + "\": ") +
                          "documento " + std::to_string(numero) + ": " + nota);
      },
      [](std::string_view texto, Conhecimento &c) { LerEventosDoCTe(texto, c.CTe()); });
  FAvisos.insert(FAvisos.end(), notas.begin(), notas.end());
  return Count() > 0;
}

}  // namespace lumidoc
