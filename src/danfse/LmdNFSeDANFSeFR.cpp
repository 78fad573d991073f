// The DANFSe report run: the data sets and their order, the preparation of one or all notes,
// and the outputs (preview, printer, PDF file).
#include "LmdNFSeDANFSeFR.h"

#include "LmdDFeUtil.h"
#include "LmdUtil.h"
#include "ReportError.h"

namespace lumidoc {

namespace {

[[noreturn]] void Falhar(const std::string &mensagem) { throw ELmdNFSeDANFSeFR(mensagem); }

}  // namespace

TLmdNFSeDANFSeFR::TLmdNFSeDANFSeFR() {
  FPDFExport.Background = true;
  FDataSets = {&cdsIdentificacao,
               &cdsPrestador,
               &cdsTomador,
               &cdsDestinatario,
               &cdsIntermediario,
               &cdsServico,
               &cdsTributacaoMunicipal,
               &cdsTributacaoFederal,
               &cdsIBSCBS,
               &cdsTotais,
               &cdsInformacoes,
               &cdsParametros};
  DefinirCampos();
  for (report::DataSet *tabela : FDataSets) FRelatorio.AddDataSet(tabela);
}

report::DataSet *TLmdNFSeDANFSeFR::DataSet(const char *nome) const {
  const QString procurado = QString::fromLatin1(nome);
  for (report::DataSet *tabela : FDataSets)
    if (tabela->userName().compare(procurado, Qt::CaseInsensitive) == 0) return tabela;
  return nullptr;
}

printout::DocumentRun TLmdNFSeDANFSeFR::Execucao() {
  return printout::DocumentRun(FRelatorio, "DANFSe", &Falhar);
}

bool TLmdNFSeDANFSeFR::PrepareReport(const TNFSe *nota) {
  if (nota == nullptr && LmdNFSe == nullptr)
    throw ELmdNFSeDANFSeFR("Propriedade LmdNFSe não assinalada.");
  const printout::DocumentRun execucao = Execucao();
  execucao.CarregarModelo(FastFile);
  // The note's place in the list gives its notice (its signature check).
  const auto indice = [&](int i) {
    if (nota == nullptr) return i;
    if (LmdNFSe != nullptr)
      for (int j = 0; j < LmdNFSe->NotasServico().Count(); ++j)
        if (&LmdNFSe->NotasServico()[j].NFSe() == nota) return j;
    return -1;
  };
  const auto aviso = [&](int i) -> const printout::DocumentNotice * {
    const int n = indice(i);
    if (n < 0 || static_cast<size_t>(n) >= AvisosDocumentos.size()) return nullptr;
    return &AvisosDocumentos[static_cast<size_t>(n)];
  };
  const bool preparado = execucao.PrepararDocumentos(
      nota != nullptr ? 1 : LmdNFSe->NotasServico().Count(),
      [&](int i) {
        const printout::DocumentNotice *a = aviso(i);
        FMarcaXml = a ? a->MarcaXml : std::string();
        CarregarDados(nota != nullptr ? *nota : LmdNFSe->NotasServico()[i].NFSe());
      },
      {}, aviso);
  FMarcaXml.clear();
  return execucao.PreparadoOuFalhar(preparado);
}

void TLmdNFSeDANFSeFR::ImprimirDANFSe(const TNFSe *nota) {
  if (!PrepareReport(nota)) return;
  Execucao().MostrarOuImprimir(MostrarPreview, "DANFSe " + FNFSe->Chave(), Sistema);
}

std::string TLmdNFSeDANFSeFR::PathPDF() const {
  const std::string pasta = Trim(FPathPDF);
  return pasta.empty() ? PathWithDelim(PastaDoPrograma()) + "pdf" : pasta;
}

// The key holds only digits and capital letters (the reader refuses any other): it is safe
// as a file name.
void TLmdNFSeDANFSeFR::ImprimirDANFSePDF(const TNFSe *nota) {
  if (!PrepareReport(nota)) return;
  const TInfNFSe &n = FNFSe->infNFSe;
  printout::DescreverDocumento(FPDFExport, "DANFSe nº " + n.nNFSe, n.emit.xNome, FNFSe->Chave(),
                               Sistema, "Nota Fiscal de Serviço Eletrônica");
  FArquivoPDF =
      Execucao().ExportarPdf(FPDFExport, PathWithDelim(PathPDF()), FNFSe->Chave() + "-nfse.pdf");
}

}  // namespace lumidoc
