// The CT-e component's view of a DACTE component: what loading reads from it (the initial print
// type of new documents), the printing that the document list hands over to it, and the two-way
// link between the two.
//
// The DACTE settings component derives from this class. The link is kept on both sides:
// TLmdCTe::SetDACTE and TLmdCTeDACTEClassBase::SetLmdCTE each set the other end, and the
// destructor of either side clears the other's reference, so no side ever holds a pointer to
// a destroyed object. Neither side owns the other.
#pragma once

#include "dfeConversao.h"

namespace lumidoc {

class TLmdCTe;
inline namespace cte {
class TCTe;
}

class TLmdCTeDACTEClassBase {
 public:
  TLmdCTeDACTEClassBase() = default;
  TLmdCTeDACTEClassBase(const TLmdCTeDACTEClassBase &) = delete;
  TLmdCTeDACTEClassBase &operator=(const TLmdCTeDACTEClassBase &) = delete;
  // Unlinks the CT-e component that points at this DACTE.
  virtual ~TLmdCTeDACTEClassBase();

  // The linked CT-e component, or nullptr.
  TLmdCTe *LmdCTE() const { return FLmdCTe; }
  // Links both ways; nullptr unlinks. Assigning the linked component again does nothing.
  void SetLmdCTE(TLmdCTe *value);

  // Initial print type (ide.tpImp) of a document that the linked CT-e component creates.
  virtual TdfeTipoImpressao TipoDACTE() const = 0;
  // Prints ACTE, or every document loaded in the linked CT-e component when ACTE is nullptr.
  virtual void ImprimirDACTE(const TCTe *ACTE = nullptr) = 0;

 private:
  friend class TLmdCTe;
  TLmdCTe *FLmdCTe = nullptr;
};

}  // namespace lumidoc
