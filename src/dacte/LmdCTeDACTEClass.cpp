// DACTE settings and the print operations of the base class.
#include "LmdCTeDACTEClass.h"

#include "LmdUtil.h"

namespace lumidoc {

TLmdCTeDACTEClass::TLmdCTeDACTEClass() = default;

TLmdCTeDACTEClass::~TLmdCTeDACTEClass() = default;

void TLmdCTeDACTEClass::SetPathPDF(const std::string &value) { FPathPDF = PathWithDelim(value); }

namespace {

// Sub-folders for PDF files when UsarSeparadorPathPDF is on: the issuer's number, the year and
// month of issue, and the model's literal.
std::string PastaPorDocumento(const std::string &pasta, const TCTe &cte) {
  const std::string literal = cte.ide.modelo == 67 ? "CTeOS" : "CTe";
  return PathWithDelim(pasta) + PathWithDelim(OnlyNumber(cte.emit.CNPJ)) +
         PathWithDelim(FormatDateTimeBr(cte.ide.dhEmi, "yyyymm")) + literal;
}

}  // namespace

std::string TLmdCTeDACTEClass::PathPDF() const {
  std::string pasta = Trim(FPathPDF);
  if (pasta.empty()) pasta = PastaDoPrograma() + "pdf";
  if (UsarSeparadorPathPDF && LmdCTE() != nullptr && LmdCTE()->Conhecimentos().Count() > 0)
    pasta = PastaPorDocumento(pasta, LmdCTE()->Conhecimentos()[0].CTe());
  return PathWithDelim(pasta);
}

void TLmdCTeDACTEClass::ImprimirDACTE(const TCTe *) { throw ELmdCTeException("Imprimir"); }
void TLmdCTeDACTEClass::ImprimirDACTEPDF(const TCTe *) { throw ELmdCTeException("ImprimirPDF"); }
void TLmdCTeDACTEClass::ImprimirEVENTO(const TCTe *) { throw ELmdCTeException("Imprimir"); }
void TLmdCTeDACTEClass::ImprimirEVENTOPDF(const TCTe *) { throw ELmdCTeException("ImprimirPDF"); }
void TLmdCTeDACTEClass::ImprimirINUTILIZACAO(const TCTe *) { throw ELmdCTeException("Imprimir"); }
void TLmdCTeDACTEClass::ImprimirINUTILIZACAOPDF(const TCTe *) {
  throw ELmdCTeException("ImprimirPDF");
}

}  // namespace lumidoc
