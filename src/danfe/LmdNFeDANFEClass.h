// The DANFE settings common to every DANFE output, the text helpers that turn item and header
// values into printable form, and the print operations that an output class implements.
//
// Settings are plain members that the owner may change at any time before a print call; those
// whose writing has a rule of its own (decimals, PathPDF, the tax percentage) are accessors.
#pragma once

#include <string>

#include "LmdNFe.h"
#include "LmdNFeDANFEClassBase.h"
#include "LmdTypes.h"
#include "dfeConversao.h"
#include "dfeNFe.h"

namespace lumidoc {

// How item quantities and unit values are written.
class TCasasDecimais {
 public:
  TDetFormato Formato = TDetFormato::tdetInteger;
  std::string _Mask_qCom = ",0.00";
  std::string _Mask_vUnCom = ",0.00";

  int _qCom() const { return FqCom; }
  void Set_qCom(int value);  // outside 0..4 stores 2
  int _vUnCom() const { return FvUnCom; }
  void Set_vUnCom(int value);  // outside 0..10 stores 2

  // The number patterns these settings give quantities and unit values.
  std::string PadraoQuantidade() const;
  std::string PadraoValorUnitario() const;

  // The decimals of the layout: qCom has up to 4, vUnCom up to 10.
  static constexpr int kMaximoQCom = 4;
  static constexpr int kMaximoVUnCom = 10;
  // The pattern of `casas` decimals always shown (at least two) and the significant ones after
  // them up to `maximo`: a value keeps every decimal the XML gives, so that quantity times unit
  // value gives the printed total (13.0390200 prints 13,039).
  static std::string PadraoSignificativo(int casas, int maximo);

 private:
  int FqCom = 2;
  int FvUnCom = 2;
};

class TLmdNFeDANFEClass : public TLmdNFeDANFEClassBase {
 public:
  TLmdNFeDANFEClass();
  ~TLmdNFeDANFEClass() override;

  // The class name shown by the "não implementado" errors.
  virtual std::string ClassName() const { return "TLmdNFeDANFEClass"; }

  // Print operations: NFE is the document to print; nullptr prints every document loaded in
  // the linked NF-e component. The base class implements none of them: each raises
  // ELmdNFeException "<short name> não implementado em: <class name>".
  virtual void ImprimirDANFE(const TNFe *NFE = nullptr);
  virtual void ImprimirDANFECancelado(const TNFe *NFE = nullptr);
  virtual void ImprimirDANFEResumido(const TNFe *NFE = nullptr);
  virtual void ImprimirDANFEPDF(const TNFe *NFE = nullptr);
  virtual void ImprimirDANFEResumidoPDF(const TNFe *NFE = nullptr);
  virtual void ImprimirEVENTO(const TNFe *NFE = nullptr);
  virtual void ImprimirEVENTOPDF(const TNFe *NFE = nullptr);
  virtual void ImprimirINUTILIZACAO(const TNFe *NFE = nullptr);
  virtual void ImprimirINUTILIZACAOPDF(const TNFe *NFE = nullptr);

  TdfeTipoImpressao TipoDANFE() const override { return FTipoDANFE; }
  void SetTipoDANFE(TdfeTipoImpressao value) { FTipoDANFE = value; }

  // PathPDF read: trimmed stored text, or the program's folder + "pdf" when empty; optionally
  // extended with sub-folders; always ends with "/". Write stores PathWithDelim(value).
  std::string PathPDF() const;
  void SetPathPDF(const std::string &value);
  // Full name of the last PDF written by ImprimirDANFEPDF.
  const std::string &ArquivoPDF() const { return FArquivoPDF; }

  TCasasDecimais &CasasDecimais() { return FCasasDecimais; }
  const TCasasDecimais &CasasDecimais() const { return FCasasDecimais; }

  // Text helpers of the data provider.
  std::string FormatQuantidade(double dValor) const;
  std::string FormatValorUnitario(double dValor) const;
  std::string ManterCodigo(const std::string &scEAN, const std::string &scProd) const;
  std::string ManterNomeImpresso(const std::string &sXNome, const std::string &sXFant) const;
  std::string ManterQuantidades(double dQCom, double dQTrib) const;
  std::string ManterUnidades(const std::string &sUCom, const std::string &sUTrib) const;
  std::string ManterValoresUnitarios(double dVCom, double dVTrib) const;
  std::string ManterDocreferenciados(const TNFe &aNFE, bool bImprimirDadosDocReferenciados,
                                     const std::string &sQuebraLinha) const;

  // Settings (class defaults).
  std::string Logo;
  std::string Sistema;
  std::string Usuario;
  bool UsarSeparadorPathPDF = false;
  std::string Impressora;
  std::string NomeDocumento;
  bool MostrarPreview = true;
  bool MostrarStatus = true;
  int NumCopias = 1;
  bool AgruparNumCopias = false;
  std::string Fax;
  std::string Site;
  std::string Email;
  bool ImprimeNomeFantasia = false;
  bool ImprimirDescPorc = false;
  bool ImprimirTotalLiquido = true;
  std::string ProtocoloNFe;
  int LarguraBobina = 302;
  double MargemInferior = 0.8;  // centimetres
  double MargemSuperior = 0.8;
  double MargemEsquerda = 0.6;
  double MargemDireita = 0.51;
  bool ExibirResumoCanhoto = false;
  std::string ExibirResumoCanhoto_Texto;
  bool FormularioContinuo = false;
  bool ExpandirLogoMarca = false;
  int TamanhoFonte_DemaisCampos = 8;
  int ProdutosPorPagina = 0;
  bool ImprimirDetalhamentoEspecifico = true;
  bool NFeCancelada = false;
  bool ImprimirItens = true;
  Currency vTroco;
  bool ViaConsumidor = true;
  int TamanhoLogoHeight = 0;
  int TamanhoLogoWidth = 0;
  int RecuoEndereco = 0;
  int RecuoEmpresa = 0;
  int TamanhoFonteEndereco = 0;
  int RecuoLogo = 0;
  bool LogoemCima = false;
  bool ImprimirTributos = true;
  bool TributosSeparadamente = false;
  Currency vTribFed;
  Currency vTribEst;
  Currency vTribMun;
  std::string FonteTributos;
  std::string ChaveTributos;
  TPosRecibo PosCanhoto = TPosRecibo::prCabecalho;
  bool ImprimeEmUmaLinha = true;
  bool ImprimeDescAcrescItem = true;
  bool UsaCodigoEanImpressao = false;
  bool QRCodeLateral = false;
  bool ImprimeLogoLateral = false;

 protected:
  // Raises the "não implementado" error of a print operation.
  [[noreturn]] void NaoImplementado(const char *nomeCurto) const;
  std::string FArquivoPDF;

 private:
  TdfeTipoImpressao FTipoDANFE = TdfeTipoImpressao::tiSemGeracao;
  std::string FPathPDF;
  TCasasDecimais FCasasDecimais;
};

}  // namespace lumidoc
