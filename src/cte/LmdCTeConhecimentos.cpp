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

constexpr DocumentFamily kFamiliasCTe[] = {DocumentFamily::CTe, DocumentFamily::CTeOS,
                                           DocumentFamily::CTeSimp};
// The layouts set no limit to the documents a CT-e lists.
constexpr ItemLimit kSemLimiteDeItens{"CT-e", {}, 0};

[[noreturn]] void SemDACTE() { throw ELmdCTeException("Componente DACTE não associado."); }

}  // namespace

// ---- Conhecimento ---------------------------------------------------------------------------

Conhecimento::Conhecimento(TConhecimentos &owner)
    : FOwner(owner), FConfiguracoes(&owner.LmdCTe().Configuracoes()) {
  const TConfiguracoesCTe &conf = *FConfiguracoes;
  TCTe &cte = CTe();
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

int32_t Conhecimento::cStat() const { return CTe().procCTe.cStat; }
std::string Conhecimento::Msg() const { return CTe().procCTe.xMotivo; }
std::string Conhecimento::NumID() const { return SomenteChaveAcesso(CTe().infCTe.Id); }
bool Conhecimento::Confirmado() const { return TLmdCTe::cStatConfirmado(cStat()); }
bool Conhecimento::Processado() const { return TLmdCTe::cStatProcessado(cStat()); }
bool Conhecimento::Cancelado() const { return TLmdCTe::cStatCancelado(cStat()); }

void Conhecimento::Imprimir() const {
  TLmdCTeDACTEClassBase *dacte = FOwner.LmdCTe().DACTE();
  if (!dacte) SemDACTE();
  dacte->ImprimirDACTE(&CTe());
}

// ---- TConhecimentos -------------------------------------------------------------------------

TConhecimentos::TConhecimentos(TLmdCTe *AOwner) : FLmdCTe(AOwner) {
  if (!AOwner) throw ELmdCTeException("AOwner deve ser do tipo TLmdCTe");
}

void TConhecimentos::Imprimir() const {
  TLmdCTeDACTEClassBase *dacte = FLmdCTe->DACTE();
  if (!dacte) SemDACTE();
  dacte->ImprimirDACTE(nullptr);
}

std::span<const DocumentFamily> TConhecimentos::Familias() { return kFamiliasCTe; }
ItemLimit TConhecimentos::Itens() { return kSemLimiteDeItens; }

void TConhecimentos::LerEventos(std::string_view texto, Conhecimento &conhecimento) {
  LerEventosDoCTe(texto, conhecimento.CTe());
}

}  // namespace lumidoc
