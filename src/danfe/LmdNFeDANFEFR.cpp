// The DANFE report run: template checks, filling and preparation of one or all documents,
// margins, and the three outputs (preview, printer, PDF file).
#include "LmdNFeDANFEFR.h"

#include <algorithm>

#include "DanfeCampos.h"
#include "DocumentRun.h"
#include "LmdDFeUtil.h"
#include "LmdNFeDANFEFRDM.h"
#include "LmdUtil.h"
#include "ReportError.h"
#include "dfeCNPJAlfanumerico.h"

namespace lumidoc {

namespace {

using danfe::Q;

[[noreturn]] void Falhar(const std::string &mensagem) { throw ELmdNFeDANFEFR(mensagem); }

printout::DocumentRun Execucao(TLmdNFeFRClass &dm) {
  return printout::DocumentRun(dm.FfrxReport, "DANFE", &Falhar);
}

}  // namespace

TLmdNFeDANFEFR::TLmdNFeDANFEFR() : FdmDanfe(std::make_unique<TLmdNFeFRClass>(this)) {}

// The provider goes first: it holds the report whose callbacks point back here.
TLmdNFeDANFEFR::~TLmdNFeDANFEFR() { FdmDanfe.reset(); }

void TLmdNFeDANFEFR::SetTributosPercentual(TdfePercentualTributos value) {
  FTributosPercentual = value;
  if (value != TdfePercentualTributos::ptPersonalizado) FTributosPercentualPersonalizado = 0;
}

void TLmdNFeDANFEFR::SetTributosPercentualPersonalizado(double value) {
  FTributosPercentualPersonalizado =
      FTributosPercentual == TdfePercentualTributos::ptPersonalizado ? value : 0;
}

// The copy caption follows ViaConsumidor, then the provider takes its copies of the settings.
void TLmdNFeDANFEFR::CopiarConfiguracoes() {
  DescricaoViaEstabelec = ViaConsumidor ? "Via Consumidor" : "Via Estabelecimento";
  TLmdNFeFRClass &dm = *FdmDanfe;
  dm.FExibirTotalTributosItem = ExibirTotalTributosItem;
  dm.FExibeCampoFatura = ExibeCampoFatura;
  dm.FTributosFonte = TributosFonte;
  dm.FTributosPercentual = FTributosPercentual;
  dm.FTributosPercentualPersonalizado = FTributosPercentualPersonalizado;
  dm.FMarcaDaguaMSG = MarcaDaguaMSG;
  dm.FImprimirUnQtVlComercial = ImprimirUnQtVlComercial;
  dm.FExpandirDadosAdicionaisAuto = ExpandirDadosAdicionaisAuto;
  dm.FvTroco = vTroco;
  dm.FDetalhado = Detalhado;
  dm.FDescricaoViaEstabelec = DescricaoViaEstabelec;
  dm.FURLConsultaPublica = URLConsultaPublica;
  dm.FImprimirDadosArma = ImprimirDadosArma;
  dm.fQuebraLinhaEmDetalhamentoEspecifico = QuebraLinhaEmDetalhamentoEspecifico;
  dm.FImprimirDadosDocReferenciados = ImprimirDadosDocReferenciados;
  dm.FImprimirValorTotalComIBSCBS = ImprimirValorTotalComIBSCBS;
}

danfe::FormatoEscolhido TLmdNFeDANFEFR::FormatoDoDocumento(const TNFe &NFE) const {
  const std::optional<danfe::Formato> &pedido =
      NFE.Ide.modelo == 65 ? FormatoModelo65 : FormatoModelo55;
  return danfe::EscolherFormato(NFE.Ide.modelo, NFE.Ide.tpImp, NFE.Ide.tpEmis, pedido,
                                NFE.Ide.tpImpLido);
}

danfe::Formato TLmdNFeDANFEFR::UsarFormatoDe(const TNFe &NFE) {
  danfe::FormatoEscolhido escolha = FormatoDoDocumento(NFE);
  if (!escolha.nota.empty() && std::find(FAvisosDeFormato.begin(), FAvisosDeFormato.end(),
                                         escolha.nota) == FAvisosDeFormato.end())
    FAvisosDeFormato.push_back(escolha.nota);
  FdmDanfe->FFormato = escolha;
  return escolha.formato;
}

void TLmdNFeDANFEFR::CarregarModelo(danfe::Formato formato) {
  report::Report &rel = FdmDanfe->FfrxReport;
  const std::string doFormato = ModeloDoFormato ? ModeloDoFormato(formato) : std::string();
  Execucao(*FdmDanfe).CarregarModelo(doFormato.empty() ? FastFile : doFormato);
  rel.printOptions.copies = NumCopias;
  rel.printOptions.showDialog = ShowDialog;
  if (!Impressora.empty()) rel.printOptions.printerName = Q(Impressora);
  rel.previewLook = AparenciaDaVisualizacao();
}

const printout::DocumentNotice *TLmdNFeDANFEFR::AvisoDoDocumento(int indice) const {
  if (indice < 0 || static_cast<size_t>(indice) >= AvisosDocumentos.size()) return nullptr;
  return &AvisosDocumentos[static_cast<size_t>(indice)];
}

// Each document is prepared with the template of its form; each preparation records whether
// the pages it added take the A4 margins, and the document's mark goes to its Parametros row.
bool TLmdNFeDANFEFR::PrepararDocumentos(int quantidade,
                                        const std::function<const TNFe &(int)> &documento,
                                        const std::function<int(int)> &indice) {
  FMargensDaPagina.clear();
  FAvisosDeFormato.clear();
  if (quantidade == 0) CarregarModelo(danfe::Formato::Retrato);  // its errors still show
  bool margensA4 = false;
  return Execucao(*FdmDanfe).PrepararDocumentos(
      quantidade,
      [&](int i) {
        const TNFe &nfe = documento(i);
        const printout::DocumentNotice *aviso = AvisoDoDocumento(indice(i));
        const danfe::Formato formato = UsarFormatoDe(nfe);
        CarregarModelo(formato);
        margensA4 = nfe.Ide.modelo == 55 && formato == danfe::Formato::Retrato;
        FdmDanfe->FNFe = &nfe;
        FdmDanfe->FMarcaXml = aviso ? aviso->MarcaXml : std::string();
        FdmDanfe->CarregaDadosNFe();
      },
      [&] {
        FMargensDaPagina.resize(static_cast<size_t>(FdmDanfe->FfrxReport.preparedPageCount()),
                                margensA4);
      },
      [&](int i) { return AvisoDoDocumento(indice(i)); });
}

void TLmdNFeDANFEFR::CarregarDados(const TNFe &NFE) {
  CopiarConfiguracoes();
  FAvisosDeFormato.clear();
  UsarFormatoDe(NFE);
  FdmDanfe->FNFe = &NFE;
  FdmDanfe->CarregaDadosNFe();
}

// The margins are those of an A4 portrait DANFE: they go to the pages of model-55 documents
// printed in portrait only, so that a roll, a label or the landscape sheet (whose left margin
// holds the receipt stub) in the same file keeps its own.
void TLmdNFeDANFEFR::AplicarMargens() {
  report::Report &rel = FdmDanfe->FfrxReport;
  for (int pagina = 0; pagina < rel.preparedPageCount(); ++pagina) {
    if (!FMargensDaPagina[static_cast<size_t>(pagina)]) continue;
    report::Sides margens = rel.PageMargins(pagina);
    if (MargemSuperior > 0) margens.top = MargemSuperior * 10;
    if (MargemInferior > 0) margens.bottom = MargemInferior * 10;
    if (MargemEsquerda > 0) margens.left = MargemEsquerda * 10;
    if (MargemDireita > 0) margens.right = MargemDireita * 10;
    rel.SetPageMargins(pagina, margens);
  }
}

bool TLmdNFeDANFEFR::PrepareReport(const TNFe *NFE) {
  CopiarConfiguracoes();
  FdmDanfe->SetDataSetsToFrxReport();

  bool preparado = false;
  if (NFE != nullptr) {
    int naLista = -1;
    if (LmdNFe() != nullptr)
      for (int i = 0; i < LmdNFe()->NotasFiscais().Count(); ++i)
        if (&LmdNFe()->NotasFiscais()[i].NFe() == NFE) naLista = i;
    preparado = PrepararDocumentos(
        1, [NFE](int) -> const TNFe & { return *NFE; }, [naLista](int) { return naLista; });
  } else {
    if (LmdNFe() == nullptr) throw ELmdNFeDANFEFR("Propriedade LmdNFe não assinalada.");
    const TNotasFiscais &notas = LmdNFe()->NotasFiscais();
    preparado = PrepararDocumentos(
        notas.Count(), [&notas](int i) -> const TNFe & { return notas[i].NFe(); },
        [](int i) { return i; });
  }
  if (preparado) AplicarMargens();
  return preparado;
}

bool TLmdNFeDANFEFR::PrepararOuFalhar(const TNFe *NFE) {
  return Execucao(*FdmDanfe).PreparadoOuFalhar(PrepareReport(NFE));
}

// The preview names the document (its key, the last one's for several), which is also the
// file name it suggests for a PDF.
void TLmdNFeDANFEFR::MostrarOuImprimir() {
  Execucao(*FdmDanfe).MostrarOuImprimir(
      MostrarPreview, "DANFE " + SomenteChaveAcesso(FdmDanfe->FNFe->infNFe.ID), Sistema);
}

void TLmdNFeDANFEFR::ImprimirDANFE(const TNFe *NFE) {
  Detalhado = true;
  if (PrepararOuFalhar(NFE)) MostrarOuImprimir();
}

void TLmdNFeDANFEFR::ImprimirDANFEResumido(const TNFe *NFE) {
  Detalhado = false;
  if (PrepararOuFalhar(NFE)) MostrarOuImprimir();
}

void TLmdNFeDANFEFR::ImprimirDANFEPDF(const TNFe *NFE) {
  if (!PrepararOuFalhar(NFE)) return;
  TLmdNFeFRClass &dm = *FdmDanfe;
  printout::TfrxPDFExport &filtro = dm.FfrxPDFExport;
  const TNFe &nfe = *dm.FNFe;  // the last document filled names a PDF of several
  printout::DescreverDocumento(
      filtro,
      "DANFE nº " + FormatarNumeroDocumentoFiscal(std::to_string(nfe.Ide.nNF)) + ", série " +
          std::to_string(nfe.Ide.serie),
      nfe.Emit.xNome, SomenteChaveAcesso(nfe.infNFe.ID), Sistema, "Nota Fiscal Eletrônica");
  filtro.EmbeddedFonts = false;
  filtro.Background = false;
  FArquivoPDF = Execucao(dm).ExportarPdf(filtro, PathWithDelim(PathPDF()),
                                         SomenteChaveAcesso(dm.FNFe->infNFe.ID) + "-nfe.pdf");
}

report::Report *TLmdNFeDANFEFR::GetPreparedReport() {
  if (Trim(FastFile).empty() || !PrepareReport()) return nullptr;
  return &FdmDanfe->FfrxReport;
}

// Border icons, and captions under the tool buttons when asked for.
report::PreviewLook TLmdNFeDANFEFR::AparenciaDaVisualizacao() const {
  return {BorderIcon.biSystemMenu, BorderIcon.biMinimize, BorderIcon.biMaximize, BorderIcon.biHelp,
          ExibeCaptionButton};
}

}  // namespace lumidoc
