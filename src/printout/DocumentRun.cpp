#include "DocumentRun.h"

#include <QFileInfo>
#include <filesystem>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include "Report.h"

namespace lumidoc::printout {

void DescreverDocumento(TfrxPDFExport &filtro, const std::string &titulo,
                        const std::string &emitente, const std::string &chave,
                        const std::string &sistema, const std::string &palavrasChave) {
  filtro.Title = titulo;
  filtro.Author = emitente;
  filtro.Subject = chave;
  filtro.Keywords = palavrasChave;
  filtro.Creator = sistema.empty() ? "Lumidoc" : sistema;
  filtro.Producer = "Lumidoc";
}

namespace {

QString Q(const std::string &s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Blanks and control characters at both ends do not count, as for every text setting.
bool EmBranco(std::string_view s) {
  for (const char c : s)
    if (static_cast<unsigned char>(c) > ' ') return false;
  return true;
}

bool TerminaComFr3(const std::string &fastFile) {
  if (fastFile.size() < 4) return false;
  std::string fim = fastFile.substr(fastFile.size() - 4);
  for (char &c : fim)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return fim == ".FR3";
}

}  // namespace

void DocumentRun::Erro(const std::string &mensagem) const {
  falhar_(mensagem);
  throw std::logic_error(mensagem);  // a Falhar that returns is a programming error
}

void DocumentRun::CarregarModelo(const std::string &fastFile) const {
  if (EmBranco(fastFile))
    Erro(std::string("Caminho do arquivo de impressão do ") + documento_ + " não assinalado.");
  if (!TerminaComFr3(fastFile)) {
    // Not a file name: the setting holds the template itself.
    relatorio_.ClearFileName();
    relatorio_.LoadFromText(Q(fastFile));
    return;
  }
  if (!QFileInfo(Q(fastFile)).isFile())
    Erro(std::string("Caminho do arquivo de impressão do ") + documento_ + " \"" + fastFile +
         "\" inválido.");
  relatorio_.LoadFromFile(Q(fastFile));
}

bool DocumentRun::PrepararDocumentos(
    int quantidade, const std::function<void(int)> &carregar, const std::function<void()> &depois,
    const std::function<const DocumentNotice *(int)> &aviso) const {
  bool preparado = false;
  relatorio_.previewNotes.clear();
  for (int i = 0; i < quantidade; ++i) {
    carregar(i);
    const int primeira = i == 0 ? 0 : relatorio_.preparedPageCount();
    preparado = relatorio_.PrepareReport(i == 0);
    if (depois) depois();
    const DocumentNotice *nota = aviso ? aviso(i) : nullptr;
    if (nota && preparado && relatorio_.preparedPageCount() > primeira)
      relatorio_.previewNotes.push_back({primeira, relatorio_.preparedPageCount() - 1,
                                         Q(nota->Situacao), Q(nota->Detalhes), nota->Alerta});
  }
  return preparado;
}

bool DocumentRun::PreparadoOuFalhar(bool preparado) const {
  if (!preparado && !relatorio_.lastError().isEmpty()) Erro(relatorio_.lastError().toStdString());
  return preparado;
}

void DocumentRun::MostrarOuImprimir(bool preview, const std::string &titulo,
                                    const std::string &autor) const {
  if (preview) {
    relatorio_.previewTitle = Q(titulo);
    relatorio_.pdfOptions.author = relatorio_.pdfOptions.creator = Q(autor);
    relatorio_.ShowPreparedReport();
  } else {
    relatorio_.Print();
  }
}

std::string DocumentRun::ExportarPdf(TfrxPDFExport &filtro, const std::string &pasta,
                                     const std::string &arquivo) const {
  const bool mostrarDialogo = filtro.ShowDialog;
  filtro.ShowDialog = false;
  filtro.FileName = pasta + arquivo;

  std::error_code erro;
  std::filesystem::create_directories(pasta, erro);  // a failure shows in the export's error

  report::PdfOptions &pdf = relatorio_.pdfOptions;
  pdf.author = Q(filtro.Author);
  pdf.creator = Q(filtro.Creator);
  pdf.producer = Q(filtro.Producer);
  pdf.title = Q(filtro.Title);
  pdf.subject = Q(filtro.Subject);
  pdf.keywords = Q(filtro.Keywords);
  try {
    relatorio_.ExportPdf(Q(filtro.FileName));
  } catch (...) {
    filtro.ShowDialog = mostrarDialogo;
    throw;
  }
  filtro.ShowDialog = mostrarDialogo;
  return filtro.FileName;
}

}  // namespace lumidoc::printout
