// Joining PDFs through qpdf, whose library is opened on first use: the pages in order, and a file
// that is not a PDF (or is missing) named in the error, with nothing left under the destination.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "MergedPdf.h"

namespace fs = std::filesystem;
using lumidoc::viewer::UnirPdfs;

// Under LeakSanitizer: fontconfig (not instrumented) loses blocks inside Qt's font database when
// the tests' Qt application, made for the PDFs, lives to the end of the process.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace {

struct Pasta {
  fs::path caminho;
  Pasta() {
    std::string modelo = (fs::temp_directory_path() / "lumidoc-unir-XXXXXX").string();
    caminho = mkdtemp(modelo.data());
  }
  ~Pasta() {
    std::error_code erro;
    fs::remove_all(caminho, erro);
  }
};

QGuiApplication &Aplicacao() {
  static int argc = 1;
  static char nome[] = "merged_pdf_test";
  static char *argv[] = {nome, nullptr};
  static QGuiApplication *app = new QGuiApplication(argc, argv);
  return *app;
}

// A PDF of `paginas` pages, each with its number written on it.
std::string PdfDePaginas(const fs::path &pasta, const std::string &nome, int paginas) {
  Aplicacao();
  const std::string caminho = (pasta / nome).string();
  QPdfWriter pdf(QString::fromStdString(caminho));
  QPainter pintor(&pdf);
  for (int i = 0; i < paginas; ++i) {
    if (i) pdf.newPage();
    pintor.drawText(100, 100, QString::number(i + 1));
  }
  pintor.end();
  return caminho;
}

int PaginasDe(const std::string &pdf) {
  std::ifstream f(pdf, std::ios::binary);
  std::stringstream texto;
  texto << f.rdbuf();
  const std::string s = texto.str();
  const std::regex pagina("/Type\\s*/Page[^s]");
  return static_cast<int>(
      std::distance(std::sregex_iterator(s.begin(), s.end(), pagina), std::sregex_iterator()));
}

TEST(MergedPdf, ThePagesOfEveryFileInOrder) {
  Pasta pasta;
  const std::string um = PdfDePaginas(pasta.caminho, "um.pdf", 1);
  const std::string dois = PdfDePaginas(pasta.caminho, "dois.pdf", 2);
  const std::string destino = (pasta.caminho / "unido.pdf").string();
  UnirPdfs({dois, um, dois}, destino);
  EXPECT_EQ(PaginasDe(destino), 5);
  // Only the destination and its sources are left: no scratch file.
  EXPECT_EQ(std::distance(fs::directory_iterator(pasta.caminho), fs::directory_iterator()), 3);
}

TEST(MergedPdf, AFileThatCannotBeReadIsNamedAndNothingIsWritten) {
  struct Caso {
    const char *nome;
    const char *conteudo;  // nullptr: the file does not exist
  };
  const Caso casos[] = {
      {"texto.pdf", "isto não é um PDF\n"}, {"vazio.pdf", ""}, {"ausente.pdf", nullptr}};
  for (const Caso &caso : casos) {
    SCOPED_TRACE(caso.nome);
    Pasta pasta;
    const std::string bom = PdfDePaginas(pasta.caminho, "bom.pdf", 1);
    const std::string ruim = (pasta.caminho / caso.nome).string();
    if (caso.conteudo) std::ofstream(ruim, std::ios::binary) << caso.conteudo;
    const std::string destino = (pasta.caminho / "unido.pdf").string();
    try {
      UnirPdfs({bom, ruim}, destino);
      ADD_FAILURE() << "joined a file that is not a PDF";
    } catch (const std::runtime_error &e) {
      EXPECT_NE(std::string(e.what()).find("Não foi possível ler o PDF " + ruim + ": "),
                std::string::npos)
          << e.what();
    }
    EXPECT_FALSE(fs::exists(destino));
  }
}

}  // namespace
