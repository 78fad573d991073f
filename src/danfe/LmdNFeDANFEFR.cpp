// The DANFE report run: template checks, filling and preparation of one or all documents,
// margins, and the three outputs (preview, printer, PDF file).
#include "LmdNFeDANFEFR.h"

#include <QFileInfo>
#include <QToolBar>
#include <QWidget>
#include <filesystem>
#include <system_error>

#include "DanfeCampos.h"
#include "LmdNFeDANFEFRDM.h"
#include "LmdUtil.h"
#include "ReportError.h"
#include "dfeCNPJAlfanumerico.h"

namespace lumidoc {

namespace {

using danfe::Q;

bool TerminaComFr3(const std::string &fastFile) {
  return fastFile.size() >= 4 && UpperCase(fastFile.substr(fastFile.size() - 4)) == ".FR3";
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
}

void TLmdNFeDANFEFR::CarregarModelo() {
  report::Report &rel = FdmDanfe->FfrxReport;
  if (Trim(FastFile).empty())
    throw ELmdNFeDANFEFR("Caminho do arquivo de impressão do DANFE não assinalado.");
  if (!TerminaComFr3(FastFile)) {
    // Not a file name: the setting holds the template itself.
    rel.ClearFileName();
    rel.LoadFromText(Q(FastFile));
  } else {
    if (!QFileInfo(Q(FastFile)).isFile())
      throw ELmdNFeDANFEFR("Caminho do arquivo de impressão do DANFE \"" + FastFile +
                           "\" inválido.");
    rel.LoadFromFile(Q(FastFile));
  }
  rel.printOptions.copies = NumCopias;
  rel.printOptions.showDialog = ShowDialog;
  if (!Impressora.empty()) rel.printOptions.printerName = Q(Impressora);
  rel.SetOnPreview([this](QWidget &preview) { frxReportPreview(preview); });
}

bool TLmdNFeDANFEFR::PrepararDocumento(const TNFe &nfe, bool novasPaginas) {
  FdmDanfe->FNFe = &nfe;
  FdmDanfe->CarregaDadosNFe();
  report::Report &rel = FdmDanfe->FfrxReport;
  if (novasPaginas) FModeloDaPagina.clear();
  const bool preparado = rel.PrepareReport(novasPaginas);
  FModeloDaPagina.resize(static_cast<size_t>(rel.preparedPageCount()), nfe.Ide.modelo);
  return preparado;
}

void TLmdNFeDANFEFR::CarregarDados(const TNFe &NFE) {
  CopiarConfiguracoes();
  FdmDanfe->FNFe = &NFE;
  FdmDanfe->CarregaDadosNFe();
}

// The margins are those of an A4 DANFE: they go to the pages of model-55 documents only, so
// that an NFC-e roll in the same file keeps its own.
void TLmdNFeDANFEFR::AplicarMargens() {
  report::Report &rel = FdmDanfe->FfrxReport;
  for (int pagina = 0; pagina < rel.preparedPageCount(); ++pagina) {
    if (FModeloDaPagina[static_cast<size_t>(pagina)] != 55) continue;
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
  CarregarModelo();

  bool preparado = false;
  if (NFE != nullptr) {
    preparado = PrepararDocumento(*NFE, true);
  } else {
    if (LmdNFe() == nullptr) throw ELmdNFeDANFEFR("Propriedade LmdNFe não assinalada.");
    const TNotasFiscais &notas = LmdNFe()->NotasFiscais();
    for (int i = 0; i < notas.Count(); ++i) preparado = PrepararDocumento(notas[i].NFe(), i == 0);
  }
  if (preparado) AplicarMargens();
  return preparado;
}

// A preparation that failed with documents to print is an error the user must see; only
// "no document" stays silent.
bool TLmdNFeDANFEFR::PrepararOuFalhar(const TNFe *NFE) {
  if (PrepareReport(NFE)) return true;
  const QString &erro = FdmDanfe->FfrxReport.lastError();
  if (!erro.isEmpty()) throw ELmdNFeDANFEFR(erro.toStdString());
  return false;
}

// The preview names the document (its key, the last one's for several), which is also the
// file name it suggests for a PDF.
void TLmdNFeDANFEFR::MostrarOuImprimir() {
  report::Report &rel = FdmDanfe->FfrxReport;
  if (MostrarPreview) {
    rel.previewTitle = Q("DANFE " + SomenteChaveAcesso(FdmDanfe->FNFe->infNFe.ID));
    rel.pdfOptions.author = rel.pdfOptions.creator = Q(Sistema);
    rel.ShowPreparedReport();
  } else {
    rel.Print();
  }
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
  TfrxPDFExport &filtro = dm.FfrxPDFExport;
  const bool mostrarDialogo = filtro.ShowDialog;
  filtro.Author = filtro.Creator = filtro.Producer = Sistema;
  filtro.Title = filtro.Subject = filtro.Keywords = "Nota Fiscal Eletrônica";
  filtro.ShowDialog = false;
  filtro.EmbeddedFonts = false;
  filtro.Background = false;
  const std::string pasta = PathWithDelim(PathPDF());
  filtro.FileName = pasta + SomenteChaveAcesso(dm.FNFe->infNFe.ID) + "-nfe.pdf";
  FArquivoPDF = filtro.FileName;

  std::error_code erro;
  std::filesystem::create_directories(pasta, erro);  // a failure shows in the export's error

  report::PdfOptions &pdf = dm.FfrxReport.pdfOptions;
  pdf.author = Q(filtro.Author);
  pdf.creator = Q(filtro.Creator);
  pdf.producer = Q(filtro.Producer);
  pdf.title = Q(filtro.Title);
  pdf.subject = Q(filtro.Subject);
  pdf.keywords = Q(filtro.Keywords);
  try {
    dm.FfrxReport.ExportPdf(Q(filtro.FileName));
  } catch (...) {
    filtro.ShowDialog = mostrarDialogo;
    throw;
  }
  filtro.ShowDialog = mostrarDialogo;
}

report::Report *TLmdNFeDANFEFR::GetPreparedReport() {
  if (Trim(FastFile).empty() || !PrepareReport()) return nullptr;
  return &FdmDanfe->FfrxReport;
}

// Border icons, and captions under the tool buttons when asked for.
void TLmdNFeDANFEFR::frxReportPreview(QWidget &preview) const {
  preview.setWindowFlag(Qt::WindowSystemMenuHint, BorderIcon.biSystemMenu);
  preview.setWindowFlag(Qt::WindowMinimizeButtonHint, BorderIcon.biMinimize);
  preview.setWindowFlag(Qt::WindowMaximizeButtonHint, BorderIcon.biMaximize);
  preview.setWindowFlag(Qt::WindowContextHelpButtonHint, BorderIcon.biHelp);
  if (ExibeCaptionButton)
    for (QToolBar *barra : preview.findChildren<QToolBar *>())
      barra->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
}

}  // namespace lumidoc
