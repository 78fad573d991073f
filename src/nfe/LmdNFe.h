// The NF-e component: its configuration, its list of loaded documents and its link to the
// DANFE component that prints them.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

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

// The NFC-e addresses of one state and environment. They are published by each state's tax
// office and change over time, so the program ships none: the owner fills the ones it needs.
struct TEnderecoNFCe {
  int32_t cUF = 0;
  TdfeTipoAmbiente tpAmb = TdfeTipoAmbiente::taProducao;
  std::string URLConsulta;  // the public query page printed on the NFC-e
  std::string URLQRCode;    // the page the QR code leads to
};

struct TConfiguracoesWebServicesNFe {
  TdfeTipoAmbiente Ambiente = TdfeTipoAmbiente::taHomologacao;
  std::vector<TEnderecoNFCe> EnderecosNFCe;  // empty by default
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

  // The NFC-e query page configured for the state and environment; "" when none is. The
  // addresses do not depend on the layout version, which is accepted for the callers' sake.
  std::string GetURLConsultaNFCe(int32_t cUF, TdfeTipoAmbiente tpAmb, double versao) const;
  // The QR-code content of an NFC-e whose document carries none: "" unless a QR-code address is
  // configured for the state and environment; then that address with the access key and the
  // environment as query parameters. The signed hash that the tax offices also ask for needs
  // the taxpayer's security code, which this program does not hold, so it is not built; the
  // other values are accepted for the callers' sake.
  std::string GetURLQRCode(int32_t cUF, TdfeTipoAmbiente tpAmb, const std::string &chNFe,
                           const std::string &destinatario, TDateTime dEmi, Currency vNF,
                           Currency vICMS, const std::string &digestValue, double versao) const;

 private:
  friend class TLmdNFeDANFEClassBase;
  TConfiguracoesNFe FConfiguracoes;
  std::unique_ptr<TNotasFiscais> FNotasFiscais;
  TLmdNFeDANFEClassBase *FDANFE = nullptr;
};

}  // namespace lumidoc
