// The CT-e component: its configuration, its list of loaded documents, its link to the DACTE
// component that prints them and the contingency key that the DACTE prints.
#pragma once

#include <memory>
#include <string>

#include "LmdCTeConhecimentos.h"
#include "LmdTypes.h"
#include "cteConversaoCTe.h"
#include "dfeConversao.h"

namespace lumidoc {

class TLmdCTeDACTEClassBase;

// Errors raised by the CT-e component and its document list.
class ELmdCTeException : public ELmdDFeException {
 public:
  using ELmdDFeException::ELmdDFeException;
};

// The settings that loading reads; the values below are those of a component whose owner set
// none of them.
struct TConfiguracoesGeralCTe {
  TModeloCTe ModeloDF = TModeloCTe::moCTe;
  TVersaoCTe VersaoDF = TVersaoCTe::ve200;
  TdfeTipoEmissao FormaEmissao = TdfeTipoEmissao::teNormal;
};

struct TConfiguracoesWebServicesCTe {
  TdfeTipoAmbiente Ambiente = TdfeTipoAmbiente::taHomologacao;
};

struct TConfiguracoesCTe {
  TConfiguracoesGeralCTe Geral;
  TConfiguracoesWebServicesCTe WebServices;
};

class TLmdCTe {
 public:
  TLmdCTe();
  TLmdCTe(const TLmdCTe &) = delete;
  TLmdCTe &operator=(const TLmdCTe &) = delete;
  // Frees the documents and unlinks the DACTE component.
  ~TLmdCTe();

  TConhecimentos &Conhecimentos() { return *FConhecimentos; }
  const TConhecimentos &Conhecimentos() const { return *FConhecimentos; }

  TConfiguracoesCTe &Configuracoes() { return FConfiguracoes; }
  const TConfiguracoesCTe &Configuracoes() const { return FConfiguracoes; }

  // The linked DACTE component, or nullptr. Not owned.
  TLmdCTeDACTEClassBase *DACTE() const { return FDACTE; }
  // Links both ways; nullptr unlinks. The old DACTE, if any, loses its CT-e component.
  void SetDACTE(TLmdCTeDACTEClassBase *value);

  // The status codes of an authorised (100, 150), processed (100, 110, 150, 301, 302) and
  // cancelled (101, 151, 155) CT-e.
  static bool cStatConfirmado(int32_t AValue);
  static bool cStatProcessado(int32_t AValue);
  static bool cStatCancelado(int32_t AValue);
  // The denials of use: 110 and the fiscal irregularities 301 and 302.
  static bool cStatDenegado(int32_t AValue);

  // The 36-digit key that the DACTE of a document issued in contingency prints: the state and
  // tax number of the destinatário (else the remetente; the taker on the CT-e OS), the emission
  // type, the service value, the ICMS indicators, the day of issue and a check digit. The layouts
  // do not say how an alphanumeric CNPJ fits in it: for such a party there is no key (""), rather
  // than one that no rule defines, as on the NF-e.
  static std::string GerarChaveContingencia(const TCTe &CTe);

  // The prefix of the configured model's documents ("CTe" or "CTeOS") and the national CT-e
  // namespace, for the signing and validation side.
  std::string GetAbreviatura() const { return ModeloCTeToPrefixo(FConfiguracoes.Geral.ModeloDF); }
  static std::string GetNameSpaceURI() { return "http://www.portalfiscal.inf.br/cte"; }

 private:
  friend class TLmdCTeDACTEClassBase;
  TConfiguracoesCTe FConfiguracoes;
  std::unique_ptr<TConhecimentos> FConhecimentos;
  TLmdCTeDACTEClassBase *FDACTE = nullptr;
};

}  // namespace lumidoc
