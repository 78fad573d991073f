// The DACTE report run: the data sets and their order, template checks, filling and preparation
// of one or all documents, and the outputs (preview, printer, PDF file).
#include "LmdCTeDACTEFR.h"

#include "DacteLinha.h"
#include "LmdDFeUtil.h"
#include "LmdUtil.h"
#include "ReportError.h"
#include "dfeCNPJAlfanumerico.h"

namespace lumidoc {

namespace {

[[noreturn]] void Falhar(const std::string &mensagem) { throw ELmdCTeDACTEFR(mensagem); }

}  // namespace

TLmdCTeDACTEFR::TLmdCTeDACTEFR() {
  FfrxPDFExport.Subject = "Exportando DACTe para PDF";
  FfrxPDFExport.Background = true;
  DefinirCampos();
  FfrxReport.SetBeforePrint([this](report::ReportObject &sender) { frxReportBeforePrint(sender); });
  SetDataSetsToFrxReport();
}

TLmdCTeDACTEFR::~TLmdCTeDACTEFR() = default;

// The report lists its data sets once, in this order, for every preparation.
void TLmdCTeDACTEFR::SetDataSetsToFrxReport() {
  FDataSets = {&cdsIdentificacao,
               &cdsEmitente,
               &cdsDestinatario,
               &cdsDadosNotasFiscais,
               &cdsParametros,
               &cdsVolumes,
               &cdsInformacoesAdicionais,
               &cdsTomador,
               &cdsExpedidor,
               &cdsRecebedor,
               &cdsRemetente,
               &cdsCalculoImposto,
               &cdsComponentesPrestacao,
               &cdsSeguro,
               &cdsModalRodoviario,
               &cdsModalAquaviario,
               &cdsModalAereo,
               &cdsMultiModal,
               &cdsRodoVeiculos,
               &cdsRodoValePedagio,
               &cdsRodoMotorista,
               &cdsDocAnterior,
               &cdsAnuladoComple,
               &cdsEventos,
               &cdsProdutosPerigosos,
               &cdsVeiculosNovos,
               &cdsInutilizacao,
               &cdsInfServico,
               &cdsInfTribFed,
               &cdsPercurso,
               &cdsModalFerroviario,
               &cdsModalDutoviario,
               &cdsFerroviasEnvolvidas,
               &cdsVagoes,
               &cdsConteineres,
               &cdsDocReferenciados,
               &cdsEntregas,
               &cdsSimplificado};
  FfrxReport.ClearDataSets();
  for (report::DataSet *tabela : FDataSets) FfrxReport.AddDataSet(tabela);
}

report::DataSet *TLmdCTeDACTEFR::DataSet(const char *nome) const {
  const QString procurado = QString::fromLatin1(nome);
  for (report::DataSet *tabela : FDataSets)
    if (tabela->userName().compare(procurado, Qt::CaseInsensitive) == 0) return tabela;
  return nullptr;
}

// Inutilizacao belongs to the number-voiding print-out and keeps what it was given.
void TLmdCTeDACTEFR::LimpaDados() {
  for (report::DataSet *tabela : FDataSets)
    if (tabela != &cdsInutilizacao) tabela->Clear();
}

void TLmdCTeDACTEFR::CarregarDados(const TCTe &cte) {
  FCTe = &cte;
  LimpaDados();
  CarregaIdentificacao();
  CarregaTomador();
  CarregaEmitente();
  CarregaRemetente();
  CarregaDestinatario();
  CarregaExpedidor();
  CarregaRecebedor();
  CarregaDadosNotasFiscais();
  CarregaParametros();
  CarregaCalculoImposto();
  CarregaVolumes();
  CarregaComponentesPrestacao();
  CarregaInformacoesAdicionais();
  CarregaSeguro();
  CarregaModalRodoviario();
  CarregaModalAereo();
  CarregaMultiModal();
  CarregaModalAquaviario();
  CarregaDocumentoAnterior();
  CarregaCTeAnuladoComplementado();
  CarregaProdutosPerigosos();
  CarregaVeiculosNovos();
  CarregaInfServico();
  CarregaInfTribFed();
  CarregaPercurso();
  CarregaDadosFerroviario();
  CarregaDadosDutoviario();
  CarregaConteineres();
  CarregaDocumentosReferenciados();
  if (EhSimplificado(cte)) {
    CarregaEntregas();
    CarregaSimplificado();
  }
  for (report::DataSet *tabela : FDataSets) tabela->First();
}

printout::DocumentRun TLmdCTeDACTEFR::Execucao() {
  return printout::DocumentRun(FfrxReport, "DACTE", &Falhar);
}

std::string ModeloSimplificadoAoLado(const std::string &fastFile) {
  const size_t barra = fastFile.find_last_of("/\\");
  const std::string pasta =
      barra == std::string::npos ? std::string() : fastFile.substr(0, barra + 1);
  return pasta + TLmdCTeDACTEFR::kTemplateSimplificado;
}

std::string TLmdCTeDACTEFR::ModeloDoDocumento(const TCTe &cte) const {
  if (!EhSimplificado(cte)) return FastFile;
  if (!Trim(FastFileSimplificado).empty()) return FastFileSimplificado;
  return ModeloSimplificadoAoLado(FastFile);
}

// The template's own page settings apply: no print option or margin is set here. Each
// document loads the template of its kind (a loaded template is kept while it is the same).
bool TLmdCTeDACTEFR::PrepareReport(const TCTe *ACTE) {
  const printout::DocumentRun execucao = Execucao();
  execucao.CarregarModelo(FastFile);
  std::string carregado = FastFile;
  // Each document's mark goes to its Parametros row and its note to the preview.
  const auto preparar = [&](int quantidade, const std::function<const TCTe &(int)> &documento,
                            const std::function<int(int)> &indice) {
    const bool preparado = execucao.PrepararDocumentos(
        quantidade,
        [&](int i) {
          const printout::DocumentNotice *aviso = AvisoDoDocumento(indice(i));
          FMarcaXml = aviso ? aviso->MarcaXml : std::string();
          const TCTe &cte = documento(i);
          if (std::string modelo = ModeloDoDocumento(cte); modelo != carregado) {
            execucao.CarregarModelo(modelo);
            carregado = std::move(modelo);
          }
          CarregarDados(cte);
        },
        {}, [&](int i) { return AvisoDoDocumento(indice(i)); });
    FMarcaXml.clear();
    return preparado;
  };
  if (ACTE != nullptr) {
    int naLista = -1;
    if (LmdCTE() != nullptr)
      for (int i = 0; i < LmdCTE()->Conhecimentos().Count(); ++i)
        if (&LmdCTE()->Conhecimentos()[i].CTe() == ACTE) naLista = i;
    return preparar(
        1, [&](int) -> const TCTe & { return *ACTE; }, [naLista](int) { return naLista; });
  }
  if (LmdCTE() == nullptr) throw ELmdCTeDACTEFR("Propriedade LmdCTe não assinalada.");
  const TConhecimentos &conhecimentos = LmdCTE()->Conhecimentos();
  return preparar(
      conhecimentos.Count(), [&](int i) -> const TCTe & { return conhecimentos[i].CTe(); },
      [](int i) { return i; });
}

const printout::DocumentNotice *TLmdCTeDACTEFR::AvisoDoDocumento(int indice) const {
  if (indice < 0 || static_cast<size_t>(indice) >= AvisosDocumentos.size()) return nullptr;
  return &AvisosDocumentos[static_cast<size_t>(indice)];
}

bool TLmdCTeDACTEFR::PrepararOuFalhar(const TCTe *ACTE) {
  return Execucao().PreparadoOuFalhar(PrepareReport(ACTE));
}

report::Report *TLmdCTeDACTEFR::PreparedReport() {
  if (Trim(FastFile).empty() || !PrepareReport()) return nullptr;
  return &FfrxReport;
}

// The preview names the document by its key (the last one's for several), which is also the
// file name it suggests for a PDF.
void TLmdCTeDACTEFR::ImprimirDACTE(const TCTe *ACTE) {
  if (!PrepararOuFalhar(ACTE)) return;
  FfrxReport.printOptions.copies = NumCopias;
  FfrxReport.printOptions.showDialog = MostrarStatus;
  FfrxReport.printOptions.printerName = dacte::Q(Impressora);
  // The key keeps the letters of an alphanumeric CNPJ, as the DANFE's title does.
  Execucao().MostrarOuImprimir(MostrarPreview, "DACTE " + SomenteChaveAcesso(FCTe->infCTe.Id),
                               Sistema);
}

// A key with letters (the alphanumeric keys of 2026 on) keeps them in the file name.
void TLmdCTeDACTEFR::ImprimirDACTEPDF(const TCTe *ACTE) {
  if (!PrepararOuFalhar(ACTE)) return;
  printout::TfrxPDFExport &filtro = FfrxPDFExport;
  const TCTe &cte = *FCTe;
  printout::DescreverDocumento(
      filtro,
      "DACTE nº " + FormatarNumeroDocumentoFiscal(std::to_string(cte.ide.nCT)) + ", série " +
          std::to_string(cte.ide.serie),
      cte.emit.xNome, ChaveDoId(cte.infCTe.Id), Sistema, "Conhecimento de Transporte Eletrônico");
  FArquivoPDF = Execucao().ExportarPdf(filtro, PathWithDelim(PathPDF()),
                                       ChaveDoId(FCTe->infCTe.Id) + "-cte.pdf");
}

}  // namespace lumidoc
