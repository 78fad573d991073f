// DANFE settings, their writing rules and the text helpers shared by every DANFE output.
#include "LmdNFeDANFEClass.h"

#include "LmdUtil.h"

namespace lumidoc {

void TCasasDecimais::Set_qCom(int value) { FqCom = (value >= 0 && value <= 4) ? value : 2; }

void TCasasDecimais::Set_vUnCom(int value) { FvUnCom = (value >= 0 && value <= 10) ? value : 2; }

TLmdNFeDANFEClass::TLmdNFeDANFEClass() = default;

TLmdNFeDANFEClass::~TLmdNFeDANFEClass() = default;

void TLmdNFeDANFEClass::SetPathPDF(const std::string &value) { FPathPDF = PathWithDelim(value); }

namespace {

// Sub-folders for PDF files when UsarSeparadorPathPDF is on: the issuer's number, the year and
// month of emission, and the model.
std::string PastaPorDocumento(const std::string &pasta, const TNFe &nfe) {
  const std::string modelo = nfe.Ide.modelo == 65 ? "NFCe" : "NFe";
  return PathWithDelim(pasta) + PathWithDelim(OnlyNumber(nfe.Emit.CNPJCPF)) +
         PathWithDelim(FormatDateTimeBr(nfe.Ide.dEmi, "yyyymm")) + modelo;
}

}  // namespace

std::string TLmdNFeDANFEClass::PathPDF() const {
  std::string pasta = Trim(FPathPDF);
  if (pasta.empty()) pasta = PastaDoPrograma() + "pdf";
  if (UsarSeparadorPathPDF && LmdNFe() != nullptr && LmdNFe()->NotasFiscais().Count() > 0)
    pasta = PastaPorDocumento(pasta, LmdNFe()->NotasFiscais()[0].NFe());
  return PathWithDelim(pasta);
}

void TLmdNFeDANFEClass::NaoImplementado(const char *nomeCurto) const {
  throw ELmdNFeException(std::string(nomeCurto) + " não implementado em: " + ClassName());
}

void TLmdNFeDANFEClass::ImprimirDANFE(const TNFe *) { NaoImplementado("Imprimir"); }
void TLmdNFeDANFEClass::ImprimirDANFECancelado(const TNFe *) {
  NaoImplementado("ImprimirCancelado");
}
void TLmdNFeDANFEClass::ImprimirDANFEResumido(const TNFe *) { NaoImplementado("ImprimirResumido"); }
void TLmdNFeDANFEClass::ImprimirDANFEPDF(const TNFe *) { NaoImplementado("ImprimirDANFEPDF"); }
void TLmdNFeDANFEClass::ImprimirDANFEResumidoPDF(const TNFe *) {
  NaoImplementado("ImprimirDANFEResumidoPDF");
}
void TLmdNFeDANFEClass::ImprimirEVENTO(const TNFe *) { NaoImplementado("ImprimirEVENTO"); }
void TLmdNFeDANFEClass::ImprimirEVENTOPDF(const TNFe *) { NaoImplementado("ImprimirEVENTOPDF"); }
void TLmdNFeDANFEClass::ImprimirINUTILIZACAO(const TNFe *) {
  NaoImplementado("ImprimirINUTILIZACAO");
}
void TLmdNFeDANFEClass::ImprimirINUTILIZACAOPDF(const TNFe *) {
  NaoImplementado("ImprimirINUTILIZACAOPDF");
}

}  // namespace lumidoc
