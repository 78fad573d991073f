// The NF-e component's view of a DANFE component: what loading reads from it (the initial
// print type of new documents) and the two-way link between the two.
//
// The DANFE settings component derives from this class. The link is kept on both sides:
// TLmdNFe::SetDANFE and TLmdNFeDANFEClassBase::SetLmdNFe each set the other end, and the
// destructor of either side clears the other's reference, so no side ever holds a pointer to
// a destroyed object. Neither side owns the other.
#pragma once

#include "dfeConversao.h"

namespace lumidoc {

class TLmdNFe;

class TLmdNFeDANFEClassBase {
 public:
  TLmdNFeDANFEClassBase() = default;
  TLmdNFeDANFEClassBase(const TLmdNFeDANFEClassBase &) = delete;
  TLmdNFeDANFEClassBase &operator=(const TLmdNFeDANFEClassBase &) = delete;
  // Unlinks the NF-e component that points at this DANFE.
  virtual ~TLmdNFeDANFEClassBase();

  // The linked NF-e component, or nullptr.
  TLmdNFe *LmdNFe() const { return FLmdNFe; }
  // Links both ways; nullptr unlinks. Assigning the linked component again does nothing.
  void SetLmdNFe(TLmdNFe *value);

  // Initial print type (Ide.tpImp) of a document that the linked NF-e component creates.
  virtual TdfeTipoImpressao TipoDANFE() const = 0;

 private:
  friend class TLmdNFe;
  TLmdNFe *FLmdNFe = nullptr;
};

}  // namespace lumidoc
