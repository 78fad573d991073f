#include "LmdNFe.h"

#include "LmdNFeDANFEClassBase.h"

namespace lumidoc {

TLmdNFe::TLmdNFe() : FNotasFiscais(std::make_unique<TNotasFiscais>(this)) {}

TLmdNFe::~TLmdNFe() {
  SetDANFE(nullptr);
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

TLmdNFeDANFEClassBase::~TLmdNFeDANFEClassBase() { SetLmdNFe(nullptr); }

void TLmdNFeDANFEClassBase::SetLmdNFe(TLmdNFe *value) {
  if (value == FLmdNFe) return;
  if (value)
    value->SetDANFE(this);  // sets FLmdNFe and unlinks the old component
  else if (FLmdNFe)
    FLmdNFe->SetDANFE(nullptr);
}

}  // namespace lumidoc
