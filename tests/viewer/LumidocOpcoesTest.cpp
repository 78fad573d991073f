// The command line as a clerk and an integrator use it: many notes in one PDF in the order
// given, and usage errors that say what is wrong in one line.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/Comando.h"

namespace fs = std::filesystem;
using lumidoc::testing::Aspas;
using lumidoc::testing::Executar;

namespace {

const std::string kExe = LUMIDOC_EXE;
const std::string kExemplos = LUMIDOC_EXAMPLES;
constexpr const char *kChaveNFe = "35261212345678000195550010000012341876543219";
constexpr const char *kChaveCTe = "35261212345678000195570010000012341000012347";
constexpr const char *kChaveNFCe = "35261212345678000195650010000003211876543214";

struct Pasta {
  fs::path caminho;
  Pasta() {
    std::string modelo = (fs::temp_directory_path() / "lumidoc-unico-teste-XXXXXX").string();
    caminho = mkdtemp(modelo.data());
  }
  ~Pasta() { fs::remove_all(caminho); }
};

std::string TextoDaPagina(const fs::path &pdf, int pagina, const fs::path &tmp) {
  const std::string n = std::to_string(pagina);
  return Executar("pdftotext -f " + n + " -l " + n + " " + Aspas(pdf.string()) + " -",
                  (tmp / "p.txt").string())
      .out;
}

int Paginas(const fs::path &pdf, const fs::path &tmp) {
  const std::string info = Executar("pdfinfo " + Aspas(pdf.string()), (tmp / "i.txt").string()).out;
  const size_t p = info.find("Pages:");
  return p == std::string::npos ? -1 : std::stoi(info.substr(p + 6));
}

TEST(LumidocPdfUnico, PagesFollowTheOrderGiven) {
  Pasta tmp;
  const fs::path pasta = tmp.caminho / "dia";
  fs::create_directories(pasta);
  // A folder's files go in by path: b before c.
  fs::copy_file(kExemplos + "/nfe/nfce-exemplo.xml", pasta / "c.xml");
  fs::copy_file(kExemplos + "/cte/cte-rodoviario.xml", pasta / "b-cte.xml");
  const fs::path pdf = tmp.caminho / "dia.pdf";
  const auto r =
      Executar(Aspas(kExe) + " --pdf-unico " + Aspas(pdf.string()) + " " +
                   Aspas(kExemplos + "/nfe/nfe-exemplo.xml") + " " + Aspas(pasta.string()),
               (tmp.caminho / "err.txt").string());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, pdf.string() + "\n");
  ASSERT_EQ(Paginas(pdf, tmp.caminho), 3);
  const char *chaves[] = {kChaveNFe, kChaveCTe, kChaveNFCe};
  for (int pagina = 1; pagina <= 3; ++pagina) {
    std::string texto = TextoDaPagina(pdf, pagina, tmp.caminho);
    texto.erase(std::remove(texto.begin(), texto.end(), ' '), texto.end());
    EXPECT_NE(texto.find(chaves[pagina - 1]), std::string::npos) << "página " << pagina;
  }
  // Nothing of the work is left beside it.
  for (const auto &item : fs::directory_iterator(tmp.caminho))
    EXPECT_NE(item.path().filename().string()[0], '.') << item.path();
}

TEST(LumidocPdfUnico, AFileThatFailsIsNamedAndTheOthersStillPrint) {
  Pasta tmp;
  const fs::path quebrado = tmp.caminho / "quebrado.xml";
  std::ofstream(quebrado) << "<NFe><infNFe>";
  const fs::path pdf = tmp.caminho / "dia.pdf";
  const auto r =
      Executar(Aspas(kExe) + " --pdf-unico " + Aspas(pdf.string()) + " " +
                   Aspas(quebrado.string()) + " " + Aspas(kExemplos + "/nfe/nfe-exemplo.xml"),
               (tmp.caminho / "err.txt").string());
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("quebrado.xml"), std::string::npos) << r.err;
  EXPECT_EQ(Paginas(pdf, tmp.caminho), 1);
}

TEST(LumidocOpcoes, UsageErrorsAreOneLineAndAHint) {
  Pasta tmp;
  const std::string nota = kExemplos + "/nfe/nfe-exemplo.xml";
  struct Caso {
    std::string argumentos;
    const char *mensagem;
  } casos[] = {
      {"--pdf-unico " + Aspas(tmp.caminho.string()) + " a.xml", "precisa do nome do arquivo PDF"},
      {"--copias 0 --imprimir a.xml", "número de cópias inválido"},
      {"--copias muitas --imprimir a.xml", "número de cópias inválido"},
      {"--nao-existe a.xml", "opção desconhecida: --nao-existe"},
      {"--pdf " + Aspas(nota), "falta a pasta do PDF: --pdf recebe a pasta antes dos arquivos"},
      {"--pdf " + Aspas(tmp.caminho.string()) + " --relatorio " +
           Aspas((tmp.caminho / "nao" / "existe.json").string()) + " " + Aspas(nota),
       "a pasta do relatório"},
  };
  for (const Caso &caso : casos) {
    const auto r =
        Executar(Aspas(kExe) + " " + caso.argumentos, (tmp.caminho / "err.txt").string());
    EXPECT_EQ(r.status, 2) << caso.argumentos;
    EXPECT_EQ(r.err.rfind("lumidoc: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(caso.mensagem), std::string::npos) << caso.argumentos << ": " << r.err;
    EXPECT_NE(r.err.find("\nUse \"lumidoc --help\" para ver as opções.\n"), std::string::npos)
        << r.err;
    EXPECT_EQ(r.err.find("Uso:"), std::string::npos) << "the whole help: " << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 2) << r.err;
  }
  // Nothing was written before the report's folder was found missing.
  EXPECT_FALSE(fs::exists(tmp.caminho / (std::string(kChaveNFe) + "-nfe.pdf")));
}

// `--pdf -` writes the PDF, and nothing else, to standard output; an error leaves it empty.
TEST(LumidocOpcoes, PdfToStandardOutput) {
  Pasta tmp;
  const std::string erros = (tmp.caminho / "err.txt").string();
  const auto um =
      Executar(Aspas(kExe) + " --pdf - " + Aspas(kExemplos + "/nfe/nfe-exemplo.xml"), erros);
  ASSERT_EQ(um.status, 0) << um.err;
  EXPECT_EQ(um.out.rfind("%PDF-", 0), 0u);
  EXPECT_NE(um.out.find("%%EOF"), std::string::npos);
  std::ofstream(tmp.caminho / "saida.pdf", std::ios::binary) << um.out;
  EXPECT_EQ(Paginas(tmp.caminho / "saida.pdf", tmp.caminho), 1);

  const auto dois = Executar(Aspas(kExe) + " --pdf - " + Aspas(kExemplos + "/nfe/nfe-exemplo.xml") +
                                 " " + Aspas(kExemplos + "/cte/cte-rodoviario.xml"),
                             erros);
  ASSERT_EQ(dois.status, 0) << dois.err;
  std::ofstream(tmp.caminho / "dois.pdf", std::ios::binary) << dois.out;
  EXPECT_EQ(Paginas(tmp.caminho / "dois.pdf", tmp.caminho), 2);

  const auto falha =
      Executar(Aspas(kExe) + " --pdf - " + Aspas((tmp.caminho / "nao.xml").string()), erros);
  EXPECT_EQ(falha.status, 1);
  EXPECT_TRUE(falha.out.empty());
  EXPECT_NE(falha.err.find("nao.xml"), std::string::npos) << falha.err;
}

// "-" reads the XML from standard input (once, as a pipe allows), with the errors of a file.
TEST(LumidocOpcoes, StandardInputAndPipes) {
  Pasta tmp;
  const std::string erros = (tmp.caminho / "err.txt").string();
  const std::string nfe = Aspas(kExemplos + "/nfe/nfe-exemplo.xml");
  const auto tubo = Executar("cat " + nfe + " | " + Aspas(kExe) + " --pdf - -", erros);
  ASSERT_EQ(tubo.status, 0) << tubo.err;
  EXPECT_EQ(tubo.out.rfind("%PDF-", 0), 0u);

  const fs::path pasta = tmp.caminho / "pdf";
  const auto pasta_ = Executar(Aspas(kExe) + " --pdf " + Aspas(pasta.string()) + " - < " +
                                   Aspas(kExemplos + "/cte/cte-rodoviario.xml"),
                               erros);
  ASSERT_EQ(pasta_.status, 0) << pasta_.err;
  EXPECT_TRUE(fs::exists(pasta / (std::string(kChaveCTe) + "-cte.pdf")));

  const auto quebrado = Executar("echo '<NFe><infNFe>' | " + Aspas(kExe) + " --pdf - -", erros);
  EXPECT_EQ(quebrado.status, 1);
  EXPECT_TRUE(quebrado.out.empty());
  EXPECT_NE(quebrado.err.find("/dev/stdin"), std::string::npos) << quebrado.err;
}

// A FIFO that nobody writes to: SIGTERM ends the wait with a message and a failure status.
TEST(LumidocOpcoes, SigtermEndsTheWaitOnAFifo) {
  Pasta tmp;
  const fs::path fifo = tmp.caminho / "fila.xml";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const auto r = Executar("(" + Aspas(kExe) + " --pdf " + Aspas((tmp.caminho / "pdf").string()) +
                              " " + Aspas(fifo.string()) +
                              " & pid=$!; sleep 0.5; kill -TERM $pid; wait $pid; echo status=$?)",
                          (tmp.caminho / "err.txt").string());
  EXPECT_EQ(r.out, "status=1\n") << r.err;
  EXPECT_NE(r.err.find("a espera foi interrompida"), std::string::npos) << r.err;
}

// A folder whose path says CT-e, full of NF-e: the note is said once for the batch, not per file.
TEST(LumidocOpcoes, ThePathNoteIsSaidOncePerBatch) {
  Pasta tmp;
  const fs::path pasta = tmp.caminho / "cte-do-mes";
  fs::create_directories(pasta);
  for (int i = 1; i <= 5; ++i)
    fs::copy_file(kExemplos + "/nfe/nfe-exemplo.xml", pasta / (std::to_string(i) + ".xml"));
  const auto r = Executar(Aspas(kExe) + " --pdf " + Aspas((tmp.caminho / "pdf").string()) +
                              " -j 3 " + Aspas(pasta.string()),
                          (tmp.caminho / "err.txt").string());
  EXPECT_EQ(r.status, 0) << r.err;
  size_t notas = 0;
  for (size_t p = r.err.find("indica CT-e"); p != std::string::npos;
       p = r.err.find("indica CT-e", p + 1))
    ++notas;
  EXPECT_EQ(notas, 1u) << r.err;
  EXPECT_NE(r.err.find("lumidoc: o mesmo vale para mais 4 arquivos.\n"), std::string::npos)
      << r.err;
}

// One file's warning is its own: the next file on the same worker, of the other side, does not
// repeat it.
TEST(LumidocOpcoes, AWarningIsNotRepeatedForTheNextFile) {
  Pasta tmp;
  const std::string nfe = lumidoc::testing::Ler(kExemplos + "/nfe/nfe-exemplo.xml");
  const fs::path cortado = tmp.caminho / "com-conteudo-fora.xml";
  std::string fora = nfe;  // content outside the signed element: said, never printed
  fora.insert(fora.find("<NFe"), "<vNF>5.00</vNF>");
  std::ofstream(cortado) << fora;
  const auto r =
      Executar(Aspas(kExe) + " --pdf " + Aspas((tmp.caminho / "pdf").string()) + " -j 1 " +
                   Aspas(cortado.string()) + " " + Aspas(kExemplos + "/cte/cte-rodoviario.xml") +
                   " " + Aspas(kExemplos + "/mdfe/mdfe-rodoviario.xml"),
               (tmp.caminho / "err.txt").string());
  EXPECT_EQ(r.status, 1);
  // What is said of the first file (its warning, or its error) is said once, not again with the
  // next file's result.
  size_t vezes = 0;
  for (size_t p = r.err.find("com-conteudo-fora.xml"); p != std::string::npos;
       p = r.err.find("com-conteudo-fora.xml", p + 1))
    ++vezes;
  EXPECT_EQ(vezes, 1u) << r.err;
  EXPECT_TRUE(fs::exists(tmp.caminho / "pdf" / (std::string(kChaveCTe) + "-cte.pdf")));
  EXPECT_TRUE(
      fs::exists(tmp.caminho / "pdf" / "35260612345678000199580010000001231000001230-mdfe.pdf"));
}

}  // namespace
