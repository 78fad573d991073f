// DANFE settings, their writing rules and the text helpers shared by every DANFE output.
#include "LmdNFeDANFEClass.h"

#include <algorithm>

#include "LmdDFeUtil.h"
#include "LmdUtil.h"
#include "LmdValidador.h"
#include "dfeCNPJAlfanumerico.h"

namespace lumidoc {

// Keeps the decimal and folder settings that DANFE outputs share and turns raw item and header
// values into printable text. The decimal settings yield a number pattern, which the quantity and
// unit-value helpers read afresh on each call, so a changed setting applies to the next value
// written. Commercial and tax figures are joined as two lines of one text, and document references
// are gathered into a single run of titled entries. The print operations here only raise an error
// naming the actual class, so an output class has to override those it supports.
void TCasasDecimais::Set_qCom(int value) { FqCom = (value >= 0 && value <= 4) ? value : 2; }

// 0 and 1 are stored as given, yet PadraoSignificativo raises them to two: storing 1 still gives
// ",0.00########".
void TCasasDecimais::Set_vUnCom(int value) { FvUnCom = (value >= 0 && value <= 10) ? value : 2; }

std::string TCasasDecimais::PadraoSignificativo(int casas, int maximo) {
  // Since std::clamp needs its lower bound not above the upper one, `maximo` must be at least 2.
  // With casas 3 and maximo 4, fixas is 3 and the pattern is ",0.000#".
  const int fixas = std::clamp(casas, 2, maximo);
  return ",0." + std::string(static_cast<size_t>(fixas), '0') +
         std::string(static_cast<size_t>(maximo - fixas), '#');
}

std::string TCasasDecimais::PadraoQuantidade() const {
  // In mask mode the text is used as it stands, and the stored number of decimals plays no part.
  if (Formato == TDetFormato::tdetMascara) return _Mask_qCom;
  return PadraoSignificativo(FqCom, kMaximoQCom);
}

std::string TCasasDecimais::PadraoValorUnitario() const {
  if (Formato == TDetFormato::tdetMascara) return _Mask_vUnCom;
  return PadraoSignificativo(FvUnCom, kMaximoVUnCom);
}

TLmdNFeDANFEClass::TLmdNFeDANFEClass() = default;

TLmdNFeDANFEClass::~TLmdNFeDANFEClass() = default;

void TLmdNFeDANFEClass::SetPathPDF(const std::string &value) { FPathPDF = PathWithDelim(value); }

namespace {

// Sub-folders for PDF files when UsarSeparadorPathPDF is on: the issuer's number, the year and
// month of emission, and the model.
std::string PastaPorDocumento(const std::string &pasta, const TNFe &nfe) {
  // Any model other than 65 goes to the NFe folder. The result has no closing delimiter; PathPDF
  // adds it.
  const std::string modelo = nfe.Ide.modelo == 65 ? "NFCe" : "NFe";
  return PathWithDelim(pasta) + PathWithDelim(SomenteCNPJ(nfe.Emit.CNPJCPF)) +
         PathWithDelim(FormatDateTimeBr(nfe.Ide.dEmi, "yyyymm")) + modelo;
}

}  // namespace

std::string TLmdNFeDANFEClass::PathPDF() const {
  std::string pasta = Trim(FPathPDF);
  // Tested after trimming, so a path of blanks also falls back to the program's folder.
  if (pasta.empty()) pasta = PastaDoPrograma() + "pdf";
  // The link and the count are checked before item 0 is read; with nothing loaded, the path stays
  // without sub-folders.
  if (UsarSeparadorPathPDF && LmdNFe() != nullptr && LmdNFe()->NotasFiscais().Count() > 0)
    pasta = PastaPorDocumento(pasta, LmdNFe()->NotasFiscais()[0].NFe());
  return PathWithDelim(pasta);
}

void TLmdNFeDANFEClass::NaoImplementado(const char *nomeCurto) const {
  // ClassName() is virtual, so an operation that TLmdNFeDANFEFR inherits unchanged reports that
  // class and not this one.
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

// ---- Text helpers ----------------------------------------------------------------------------

namespace {

const char *const kCRLF = "\r\n";

}  // namespace

std::string TLmdNFeDANFEClass::FormatQuantidade(double dValor) const {
  return FormatFloatBr(dValor, FCasasDecimais.PadraoQuantidade());
}

std::string TLmdNFeDANFEClass::FormatValorUnitario(double dValor) const {
  return FormatFloatBr(dValor, FCasasDecimais.PadraoValorUnitario());
}

std::string TLmdNFeDANFEClass::ManterCodigo(const std::string &scEAN,
                                            const std::string &scProd) const {
  // The comparison ignores case and outer blanks, so " sem gtin " also selects the product code.
  if (UsaCodigoEanImpressao && !scEAN.empty() && UpperCase(Trim(scEAN)) != "SEM GTIN")
    return Trim(scEAN);
  return Trim(scProd);
}

std::string TLmdNFeDANFEClass::ManterNomeImpresso(const std::string &sXNome,
                                                  const std::string &sXFant) const {
  // An empty trade name falls back to the registered name, even with the setting on.
  return (ImprimeNomeFantasia && !sXFant.empty()) ? sXFant : sXNome;
}

std::string TLmdNFeDANFEClass::ManterQuantidades(double dQCom, double dQTrib) const {
  std::string texto = FormatQuantidade(dQCom);
  // A tax quantity of zero or less adds no second line. The two quantities are not compared, so
  // equal ones both appear.
  if (dQTrib > 0) texto += kCRLF + FormatQuantidade(dQTrib);
  return texto;
}

std::string TLmdNFeDANFEClass::ManterUnidades(const std::string &sUCom,
                                              const std::string &sUTrib) const {
  std::string texto = Trim(sUCom);
  const std::string uTrib = Trim(sUTrib);
  // Checked after trimming, so a blank tax unit leaves no empty second line.
  if (!uTrib.empty()) texto += kCRLF + uTrib;
  return texto;
}

std::string TLmdNFeDANFEClass::ManterValoresUnitarios(double dVCom, double dVTrib) const {
  std::string texto = FormatValorUnitario(dVCom);
  if (dVTrib > 0) texto += kCRLF + FormatValorUnitario(dVTrib);
  return texto;
}

namespace {

// References of one kind share their title: "NFe Ref.:(key 1), (key 2), CTe Ref.:(key 3)".
void MontaLadoALado(std::string &texto, const std::string &titulo, const std::string &conteudo) {
  // The title is searched for as plain text, so no title may be contained in another, or a new
  // kind would lose its heading.
  if (texto.empty())
    texto = titulo;
  else if (texto.find(titulo) != std::string::npos)
    texto += ", ";
  else
    texto += ", " + titulo;
  texto += "(" + conteudo + ")";
}

// Digits 21-22 of an access key are the document's model.
std::string TituloChaveReferenciada(const std::string &refNFe) {
  int32_t modelo = 0;
  // The size test keeps substr from throwing on a short key. Position 20 counts from zero: "65"
  // there gives the NFCe title, while a short or non-numeric key leaves 0 and gets the NFe title.
  if (refNFe.size() > 20 && !TryStrToInt(refNFe.substr(20, 2), modelo)) modelo = 0;
  if (modelo == 59) return "CFe-SAT Ref.:";
  if (modelo == 65) return "NFCe Ref.:";
  return "NFe Ref.:";
}

void AdicionarReferencia(std::string &texto, const TNFrefCollectionItem &ref) {
  // These tests are independent, not alternatives: an item adds one entry for each part it has
  // filled, and nothing when all are empty.
  if (!ref.refNFe.empty())
    MontaLadoALado(texto, TituloChaveReferenciada(ref.refNFe), FormatarChaveAcesso(ref.refNFe));
  if (!ref.refCTe.empty()) MontaLadoALado(texto, "CTe Ref.:", FormatarChaveAcesso(ref.refCTe));
  if (ref.RefECF.modelo != TdfeECFModRef::ECFModRefVazio)
    MontaLadoALado(texto, "ECF Ref.:",
                   "modelo: " + ECFModRefToStr(ref.RefECF.modelo) + " ECF: " + ref.RefECF.nECF +
                       " COO: " + ref.RefECF.nCOO);
  if (!ref.RefNF.CNPJ.empty())
    MontaLadoALado(texto, "NF Ref.:",
                   "série: " + std::to_string(ref.RefNF.serie) +
                       " número: " + std::to_string(ref.RefNF.nNF) +
                       " emit: " + FormatarCNPJouCPF(ref.RefNF.CNPJ) +
                       " modelo: " + std::to_string(ref.RefNF.modelo));
  // A producer's note counts as present by its number, whereas the NF above is recognised by its
  // CNPJ.
  if (ref.RefNFP.nNF > 0)
    MontaLadoALado(texto, "NFP Ref.:",
                   "série: " + std::to_string(ref.RefNFP.serie) + " número: " +
                       std::to_string(ref.RefNFP.nNF) + " modelo: " + ref.RefNFP.modelo +
                       " emit: " + FormatarCNPJouCPF(ref.RefNFP.CNPJCPF) + " IE: " + ref.RefNFP.IE +
                       " UF: " + CUFtoUF(ref.RefNFP.cUF));
}

}  // namespace

std::string TLmdNFeDANFEClass::ManterDocreferenciados(const TNFe &aNFE,
                                                      bool bImprimirDadosDocReferenciados,
                                                      const std::string &sQuebraLinha) const {
  // Returns no line break either, so a document without references adds no blank line to the
  // caller's text.
  if (!bImprimirDadosDocReferenciados || aNFE.Ide.NFref.Empty()) return {};
  std::string texto;
  for (const TNFrefCollectionItem &ref : aNFE.Ide.NFref) AdicionarReferencia(texto, ref);
  // The break comes once, after the whole list, not between references.
  return texto + sQuebraLinha;
}

}  // namespace lumidoc
