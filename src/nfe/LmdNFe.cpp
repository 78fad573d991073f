/*
 * Keeps the link between an NF-e component and its DANFE the same on both sides, and looks up the
 * configured NFC-e addresses. Both setters and both destructors go through SetDANFE, the one place
 * that changes either pointer. The two address methods share one lookup in the configuration and
 * return an empty string when it finds nothing.
 */
#include "LmdNFe.h"

#include "LmdNFeDANFEClassBase.h"
#include "LmdUtil.h"
#include "dfeCNPJAlfanumerico.h"

namespace lumidoc {

TLmdNFe::TLmdNFe() : FNotasFiscais(std::make_unique<TNotasFiscais>(this)) {}

TLmdNFe::~TLmdNFe() {
  SetDANFE(nullptr);
  // Each document keeps a pointer to FConfiguracoes, so the documents go while the configuration
  // still exists.
  FNotasFiscais.reset();
}

void TLmdNFe::SetDANFE(TLmdNFeDANFEClassBase *value) {
  if (value == FDANFE) return;
  TLmdNFeDANFEClassBase *old = FDANFE;
  FDANFE = value;
  if (old && old->FLmdNFe == this) old->FLmdNFe = nullptr;
  if (value) {
    // A DANFE linked to another NF-e component leaves it first.
    if (value->FLmdNFe && value->FLmdNFe != this) value->FLmdNFe->FDANFE = nullptr;
    value->FLmdNFe = this;
  }
}

namespace {

const TEnderecoNFCe *EnderecoNFCe(const TConfiguracoesNFe &configuracoes, int32_t cUF,
                                  TdfeTipoAmbiente tpAmb) {
  // With two entries for the same state and environment the first wins. The pointer leads into the
  // configuration's vector, so it must not outlive a change to that list.
  for (const TEnderecoNFCe &endereco : configuracoes.WebServices.EnderecosNFCe)
    if (endereco.cUF == cUF && endereco.tpAmb == tpAmb) return &endereco;
  return nullptr;
}

}  // namespace

std::string TLmdNFe::GetURLConsultaNFCe(int32_t cUF, TdfeTipoAmbiente tpAmb, double) const {
  const TEnderecoNFCe *endereco = EnderecoNFCe(FConfiguracoes, cUF, tpAmb);
  return endereco ? endereco->URLConsulta : std::string();
}

std::string TLmdNFe::GetURLQRCode(int32_t cUF, TdfeTipoAmbiente tpAmb, const std::string &chNFe,
                                  const std::string &, TDateTime, Currency, Currency,
                                  const std::string &, double) const {
  const TEnderecoNFCe *endereco = EnderecoNFCe(FConfiguracoes, cUF, tpAmb);
  if (endereco == nullptr || endereco->URLQRCode.empty()) return {};
  // An address that already has a query, such as one ending in "?p=1", continues with "&chNFe=";
  // one without starts it with "?chNFe=".
  const char separador = endereco->URLQRCode.find('?') == std::string::npos ? '?' : '&';
  return endereco->URLQRCode + separador + "chNFe=" + SomenteChaveAcesso(chNFe) +
         "&tpAmb=" + TpAmbToStr(tpAmb);
}

TLmdNFeDANFEClassBase::~TLmdNFeDANFEClassBase() { SetLmdNFe(nullptr); }

void TLmdNFeDANFEClassBase::SetLmdNFe(TLmdNFe *value) {
  if (value == FLmdNFe) return;
  if (value)
    value->SetDANFE(this);  // sets FLmdNFe and unlinks the old component
  else if (FLmdNFe)
    FLmdNFe->SetDANFE(nullptr);
}

}  // namespace lumidoc
