// The NF-e component: its configuration, its list of loaded documents and its link to the
// DANFE component that prints them.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "LmdNFeNotasFiscais.h"
#include "LmdTypes.h"
#include "dfeConversao.h"
#include "dfeConversaoNFe.h"

namespace lumidoc {

class TLmdNFeDANFEClassBase;

// Errors raised by the NF-e component, its document list and the DANFE settings.
class ELmdNFeException : public ELmdDFeException {
 public:
  using ELmdDFeException::ELmdDFeException;
};

// The settings that loading reads; the values below are those of a component whose owner
// set none of them.
struct TConfiguracoesGeralNFe {
  TdfeModeloDF ModeloDF = TdfeModeloDF::moNFe;
  TdfeVersaoDF VersaoDF = TdfeVersaoDF::ve310;
  TdfeTipoEmissao FormaEmissao = TdfeTipoEmissao::teNormal;
};

struct TConfiguracoesWebServicesNFe {
  TdfeTipoAmbiente Ambiente = TdfeTipoAmbiente::taHomologacao;
};

struct TConfiguracoesNFe {
  TConfiguracoesGeralNFe Geral;
  TConfiguracoesWebServicesNFe WebServices;
};

class TLmdNFe {
 public:
  TLmdNFe();
  TLmdNFe(const TLmdNFe &) = delete;
  TLmdNFe &operator=(const TLmdNFe &) = delete;
  // Frees the documents and unlinks the DANFE component.
  ~TLmdNFe();

  TNotasFiscais &NotasFiscais() { return *FNotasFiscais; }
  const TNotasFiscais &NotasFiscais() const { return *FNotasFiscais; }

  TConfiguracoesNFe &Configuracoes() { return FConfiguracoes; }
  const TConfiguracoesNFe &Configuracoes() const { return FConfiguracoes; }

  // The linked DANFE component, or nullptr. Not owned.
  TLmdNFeDANFEClassBase *DANFE() const { return FDANFE; }
  // Links both ways; nullptr unlinks. The old DANFE, if any, loses its NF-e component.
  void SetDANFE(TLmdNFeDANFEClassBase *value);

 private:
  friend class TLmdNFeDANFEClassBase;
  TConfiguracoesNFe FConfiguracoes;
  std::unique_ptr<TNotasFiscais> FNotasFiscais;
  TLmdNFeDANFEClassBase *FDANFE = nullptr;
};

}  // namespace lumidoc
