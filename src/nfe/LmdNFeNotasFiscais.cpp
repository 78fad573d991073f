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

NotaFiscal::NotaFiscal(TNotasFiscais &owner) : FConfiguracoes(&owner.LmdNFe().Configuracoes()) {
  const TConfiguracoesNFe &conf = *FConfiguracoes;
  TNFe &nfe = NFe();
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

int32_t NotaFiscal::cStat() const { return NFe().procNFe.cStat; }
std::string NotaFiscal::Msg() const { return NFe().procNFe.xMotivo; }
std::string NotaFiscal::NumID() const { return SomenteChaveAcesso(NFe().infNFe.ID); }

bool NotaFiscal::Confirmada() const {
  // These codes and the three in Cancelada do not overlap, so a document is never both; a code in
  // neither set, such as 0, makes both false.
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

std::span<const DocumentFamily> TNotasFiscais::Familias() { return kFamiliasNFe; }
ItemLimit TNotasFiscais::Itens() { return kItensNFe; }

void TNotasFiscais::LerEventos(std::string_view texto, NotaFiscal &nota) {
  LerEventosDaNFe(texto, nota.NFe());
}

}  // namespace lumidoc
