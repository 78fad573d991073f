// The DAMDFE report run: the data sets and their order, the preparation of one or all
// manifests, and the outputs (preview, printer, PDF file).
#include "LmdMDFeDAMDFEFR.h"

#include <functional>

#include "LmdDFeUtil.h"
#include "LmdUtil.h"

namespace lumidoc::mdfe {

namespace {

[[noreturn]] void Falhar(const std::string &mensagem) { throw EDAMDFE(mensagem); }

}  // namespace

bool LerFormatoDAMDFE(std::string_view texto, TFormatoDAMDFE &formato) {
  const std::string nome = LowerCase(Trim(texto));
  if (nome == "retrato") {
    formato = TFormatoDAMDFE::Retrato;
    return true;
  }
  if (nome == "paisagem") {
    formato = TFormatoDAMDFE::Paisagem;
    return true;
  }
  return false;
}

TLmdMDFeDAMDFEFR::TLmdMDFeDAMDFEFR() {
  FPdf.Subject = "Exportando DAMDFE para PDF";
  FPdf.Background = true;
  DefinirCampos();
  FDataSets = {&cdsIdentificacao,
               &cdsEmitente,
               &cdsTotais,
               &cdsVeiculos,
               &cdsCondutores,
               &cdsValePedagio,
               &cdsCIOT,
               &cdsContratantes,
               &cdsPagamentos,
               &cdsAereo,
               &cdsAquaviario,
               &cdsFerroviario,
               &cdsVagoes,
               &cdsDocumentos,
               &cdsSeguros,
               &cdsProdutoPredominante,
               &cdsInformacoesAdicionais,
               &cdsEventos,
               &cdsParametros};
  for (report::DataSet *tabela : FDataSets) FRelatorio.AddDataSet(tabela);
}

report::DataSet *TLmdMDFeDAMDFEFR::DataSet(const char *nome) const {
  const QString procurado = QString::fromLatin1(nome);
  for (report::DataSet *tabela : FDataSets)
    if (tabela->userName().compare(procurado, Qt::CaseInsensitive) == 0) return tabela;
  return nullptr;
}

std::string TLmdMDFeDAMDFEFR::PathPDF() const {
  std::string pasta = Trim(FPathPDF);
  if (pasta.empty()) pasta = PastaDoPrograma() + "pdf";
  return PathWithDelim(pasta);
}

void TLmdMDFeDAMDFEFR::SetPathPDF(const std::string &pasta) { FPathPDF = PathWithDelim(pasta); }

printout::DocumentRun TLmdMDFeDAMDFEFR::Execucao() {
  return printout::DocumentRun(FRelatorio, "DAMDFE", &Falhar);
}

const printout::DocumentNotice *TLmdMDFeDAMDFEFR::AvisoDoDocumento(int indice) const {
  if (indice < 0 || static_cast<size_t>(indice) >= AvisosDocumentos.size()) return nullptr;
  return &AvisosDocumentos[static_cast<size_t>(indice)];
}

bool TLmdMDFeDAMDFEFR::PrepareReport(const TMDFe *mdfe) {
  const printout::DocumentRun execucao = Execucao();
  execucao.CarregarModelo(FastFile);
  // The documents to print and, for each, its place in the component's list (its notice).
  std::vector<std::pair<const TMDFe *, int>> documentos;
  if (mdfe != nullptr) {
    int naLista = -1;
    if (FLmdMDFe != nullptr)
      for (int i = 0; i < FLmdMDFe->Manifestos().Count(); ++i)
        if (&FLmdMDFe->Manifestos()[i].MDFe() == mdfe) naLista = i;
    documentos.emplace_back(mdfe, naLista);
  } else {
    if (FLmdMDFe == nullptr) Falhar("Componente MDF-e não assinalado.");
    for (int i = 0; i < FLmdMDFe->Manifestos().Count(); ++i)
      documentos.emplace_back(&FLmdMDFe->Manifestos()[i].MDFe(), i);
  }
  const bool preparado = execucao.PrepararDocumentos(
      static_cast<int>(documentos.size()),
      [&](int i) {
        const printout::DocumentNotice *aviso =
            AvisoDoDocumento(documentos[static_cast<size_t>(i)].second);
        FMarcaXml = aviso ? aviso->MarcaXml : std::string();
        CarregarDados(*documentos[static_cast<size_t>(i)].first);
      },
      {}, [&](int i) { return AvisoDoDocumento(documentos[static_cast<size_t>(i)].second); });
  FMarcaXml.clear();
  return preparado;
}

bool TLmdMDFeDAMDFEFR::PrepararOuFalhar(const TMDFe *mdfe) {
  return Execucao().PreparadoOuFalhar(PrepareReport(mdfe));
}

void TLmdMDFeDAMDFEFR::ImprimirDAMDFE(const TMDFe *mdfe) {
  if (!PrepararOuFalhar(mdfe)) return;
  FRelatorio.printOptions.copies = NumCopias;
  FRelatorio.printOptions.showDialog = MostrarStatus;
  FRelatorio.printOptions.printerName = QString::fromStdString(Impressora);
  Execucao().MostrarOuImprimir(MostrarPreview, "DAMDFE " + FMDFe->Chave(), Sistema);
}

void TLmdMDFeDAMDFEFR::ImprimirDAMDFEPDF(const TMDFe *mdfe) {
  if (!PrepararOuFalhar(mdfe)) return;
  const TMDFe &m = *FMDFe;
  printout::DescreverDocumento(
      FPdf,
      "DAMDFE nº " + FormatarNumeroDocumentoFiscal(std::to_string(m.ide.nMDF)) + ", série " +
          std::to_string(m.ide.serie),
      m.emit.xNome, m.Chave(), Sistema, "Manifesto Eletrônico de Documentos Fiscais");
  FArquivoPDF = Execucao().ExportarPdf(FPdf, PathPDF(), m.Chave() + "-mdfe.pdf");
}

}  // namespace lumidoc::mdfe
