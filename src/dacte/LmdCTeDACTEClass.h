// The DACTE settings common to every DACTE output and the print operations that an output
// class implements.
//
// Settings are plain members that the owner may change at any time before a print call; PathPDF,
// whose writing has a rule of its own, is an accessor. The link to the CT-e component lives in
// the base class (both ways, see TLmdCTeDACTEClassBase).
#pragma once

#include <string>

#include "LmdCTe.h"
#include "LmdCTeConhecimentos.h"
#include "LmdCTeDACTEClassBase.h"
#include "cteCTe.h"
#include "dfeConversao.h"

namespace lumidoc {

class TLmdCTeDACTEClass : public TLmdCTeDACTEClassBase {
 public:
  TLmdCTeDACTEClass();
  ~TLmdCTeDACTEClass() override;

  // Print operations: ACTE is the document to print; nullptr prints every document loaded in
  // the linked CT-e component. The base class implements none of them: the three printing
  // operations raise ELmdCTeException "Imprimir", the three PDF ones "ImprimirPDF".
  void ImprimirDACTE(const TCTe *ACTE = nullptr) override;
  virtual void ImprimirDACTEPDF(const TCTe *ACTE = nullptr);
  virtual void ImprimirEVENTO(const TCTe *ACTE = nullptr);
  virtual void ImprimirEVENTOPDF(const TCTe *ACTE = nullptr);
  virtual void ImprimirINUTILIZACAO(const TCTe *ACTE = nullptr);
  virtual void ImprimirINUTILIZACAOPDF(const TCTe *ACTE = nullptr);

  TdfeTipoImpressao TipoDACTE() const override { return FTipoDACTE; }
  void SetTipoDACTE(TdfeTipoImpressao value) { FTipoDACTE = value; }

  // PathPDF read: trimmed stored text, or the program's folder + "pdf" when empty; with
  // UsarSeparadorPathPDF and a loaded document, extended with the issuer's number, the year and
  // month of issue and the model's literal ("CTe", "CTeOS"); always ends with "/". Write stores
  // PathWithDelim(value).
  std::string PathPDF() const;
  void SetPathPDF(const std::string &value);
  // Full name of the last PDF written by ImprimirDACTEPDF.
  const std::string &ArquivoPDF() const { return FArquivoPDF; }

  // Settings (class defaults).
  std::string Logo;  // a file path, or the image itself as text
  std::string Sistema;
  std::string Usuario;
  bool UsarSeparadorPathPDF = false;
  std::string Impressora;
  bool ImprimirHoraSaida = false;      // no effect on this report
  std::string ImprimirHoraSaida_Hora;  // no effect on this report
  bool MostrarPreview = true;
  bool MostrarStatus = true;
  TdfeTamanhoPapel TamanhoPapel = TdfeTamanhoPapel::tpA4;  // no effect on this report
  int NumCopias = 1;
  std::string Fax;
  std::string Site;
  std::string Email;
  std::string ProtocoloCTE;
  double MargemInferior = 0.8;  // centimetres; no effect: the template's margins apply
  double MargemSuperior = 0.8;
  double MargemEsquerda = 0.6;
  double MargemDireita = 0.51;
  bool ExpandirLogoMarca = false;  // no effect on this report
  bool CTeCancelada = false;
  bool ExibirResumoCanhoto = false;
  bool EPECEnviado = false;  // no effect on this report
  TPosRecibo PosCanhoto = TPosRecibo::prCabecalho;
  bool ImprimirDescPorc = false;

 protected:
  std::string FArquivoPDF;

 private:
  TdfeTipoImpressao FTipoDACTE = TdfeTipoImpressao::tiSemGeracao;
  std::string FPathPDF;
};

}  // namespace lumidoc
