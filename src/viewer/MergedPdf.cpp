// qpdf's own smart pointer is on its way out: its headers are used with std::shared_ptr alone.
#define POINTERHOLDER_TRANSITION 4

#include "MergedPdf.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <stdexcept>

#include "LmdUtil.h"
#include "ScratchFolder.h"

namespace lumidoc::viewer {

namespace fs = std::filesystem;

void UnirPdfs(const std::vector<std::string> &pdfs, const std::string &destino) {
  QPDF unido;
  unido.emptyPDF();
  QPDFPageDocumentHelper paginas(unido);
  // The pages keep pointing into their files until the whole is written.
  std::vector<std::unique_ptr<QPDF>> origens;
  for (const std::string &pdf : pdfs) {
    auto origem = std::make_unique<QPDF>();
    try {
      origem->processFile(pdf.c_str());
      for (QPDFPageObjectHelper &pagina : QPDFPageDocumentHelper(*origem).getAllPages())
        paginas.addPage(pagina, false);
    } catch (const std::exception &e) {
      throw std::runtime_error("Não foi possível ler o PDF " + pdf + ": " + e.what());
    }
    origens.push_back(std::move(origem));
  }
  const fs::path final(destino);
  const fs::path rascunho =
      (final.has_parent_path() ? final.parent_path() : fs::path(".")) /
      ("." + final.filename().string() + "." + std::to_string(getpid()) + ".tmp");
  try {
    QPDFWriter escritor(unido, rascunho.c_str());
    escritor.setStaticID(false);
    escritor.write();
  } catch (const std::exception &e) {
    std::error_code erro;
    fs::remove(rascunho, erro);
    throw std::runtime_error("Não foi possível gravar " + destino + ": " + e.what());
  }
  std::error_code erro;
  fs::rename(rascunho, final, erro);
  if (erro) {
    fs::remove(rascunho, erro);
    throw std::runtime_error("Não foi possível gravar " + destino + ": " +
                             DescricaoDoErro(erro.value()) + ".");
  }
}

int ExportMergedPdf(const std::string &destino, const std::vector<std::string> &caminhos,
                    BatchOptions opcoes, std::FILE *out, std::FILE *err) {
  // Beside the destination, so that the final rename stays on one file system.
  const fs::path lado =
      fs::path(destino).has_parent_path() ? fs::path(destino).parent_path() : fs::path(".");
  std::unique_ptr<ScratchFolder> pasta;
  try {
    pasta = std::make_unique<ScratchFolder>(lado.string(), ".lumidoc-unico-");
  } catch (const std::exception &e) {
    std::fprintf(err, "lumidoc: %s\n", e.what());
    return 1;
  }
  std::map<std::size_t, std::vector<std::string>> porEntrada;  // in the order of the inputs
  opcoes.aoGravar = [&](std::size_t indice, const std::vector<std::string> &pdfs) {
    porEntrada[indice] = pdfs;
  };
  opcoes.pdfPorDocumento = false;
  int status = ExportPdfs(pasta->caminho(), caminhos, opcoes, out, err);
  std::vector<std::string> emOrdem;
  for (const auto &[indice, pdfs] : porEntrada)
    emOrdem.insert(emOrdem.end(), pdfs.begin(), pdfs.end());
  if (emOrdem.empty()) return 1;
  try {
    UnirPdfs(emOrdem, destino);
  } catch (const std::exception &e) {
    std::fprintf(err, "lumidoc: %s\n", e.what());
    return 1;
  }
  std::fprintf(out, "%s\n", destino.c_str());
  return status;
}

int ExportPdfToStream(const std::vector<std::string> &caminhos, const BatchOptions &opcoes,
                      std::FILE *out, std::FILE *err) {
  const char *tmp = std::getenv("TMPDIR");
  std::unique_ptr<ScratchFolder> pasta;
  try {
    pasta = std::make_unique<ScratchFolder>(tmp && *tmp ? tmp : "/tmp", "lumidoc-saida-");
  } catch (const std::exception &e) {
    std::fprintf(err, "lumidoc: %s\n", e.what());
    return 1;
  }
  const std::string pdf = pasta->caminho() + "/saida.pdf";
  std::FILE *caminhos_escritos = std::fopen("/dev/null", "w");
  const int status =
      ExportMergedPdf(pdf, caminhos, opcoes, caminhos_escritos ? caminhos_escritos : err, err);
  if (caminhos_escritos) std::fclose(caminhos_escritos);
  std::FILE *entrada = std::fopen(pdf.c_str(), "rb");
  if (!entrada) return status == 0 ? 1 : status;
  char bloco[1 << 16];
  bool escrito = true;
  for (size_t n; (n = std::fread(bloco, 1, sizeof bloco, entrada)) > 0;)
    if (std::fwrite(bloco, 1, n, out) != n) escrito = false;
  std::fclose(entrada);
  if (std::fflush(out) != 0 || !escrito) {
    std::fprintf(err, "lumidoc: não foi possível gravar o PDF na saída padrão: %s.\n",
                 DescricaoDoErro(errno ? errno : EIO).c_str());
    return 1;
  }
  return status;
}

}  // namespace lumidoc::viewer
