// The program run on hostile files and in hostile settings: every failure is a Portuguese
// message on standard error naming the file and a non-zero exit status, and nothing is written
// outside the folder asked for.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/Comando.h"

namespace {

using namespace lumidoc::testing;

const std::string kLumidoc = LUMIDOC_EXE;
// The viewer takes a path with the letters "cte" anywhere in it for a CT-e: the fixtures are
// read from a copy in a folder of the test's own, so that a checkout under such a folder does
// not change the cases.
class CopiaDosHostis {
 public:
  CopiaDosHostis() {
    for (;;) {
      char modelo[] = "/tmp/lumidoc-hostis-XXXXXX";
      if (!mkdtemp(modelo)) std::abort();
      pasta_ = modelo;
      std::string maiusculas = pasta_;
      for (char &c : maiusculas) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      if (maiusculas.find("CTE") == std::string::npos) break;
      std::filesystem::remove(pasta_);
    }
    std::filesystem::copy(LUMIDOC_NFE_FIXTURES "/hostis", pasta_,
                          std::filesystem::copy_options::recursive);
  }
  ~CopiaDosHostis() {
    std::error_code erro;
    std::filesystem::remove_all(pasta_, erro);
  }
  const std::string &pasta() const { return pasta_; }

 private:
  std::string pasta_;
};

const std::string &Hostis() {
  static const CopiaDosHostis copia;
  return copia.pasta();
}
const std::string kChave = "35261212345678000195550010000000111123456785";

// Without a screen, as a server or a batch job runs it; `ambiente` and `redirecao` go into the
// shell command (a platform to force, an output to send standard output to).
Saida Rodar(const std::string &argumentos, const std::string &pasta,
            const std::string &ambiente = "QT_QPA_PLATFORM=", const std::string &redirecao = "") {
  return Executar("env -u DISPLAY -u WAYLAND_DISPLAY " + ambiente + " " + Aspas(kLumidoc) + " " +
                      argumentos + " " + redirecao,
                  pasta + "/stderr.txt");
}

TEST(LumidocHostil, FailuresAreMessagesAndStatuses) {
  QTemporaryDir pasta;
  const std::string dir = pasta.path().toStdString();
  const std::string cortado = Hostis() + "/ultimo-cortado.xml";
  const std::string bom = Hostis() + "/cdata.xml";
  struct Caso {
    const char *nome;
    std::string argumentos, ambiente, redirecao;
    int status;
    std::string mensagem;
  };
  const Caso casos[] = {
      {"dump-data of a document cut short", "--dump-data " + Aspas(cortado), "", "", 1,
       "lumidoc: O arquivo \"" + cortado + "\" termina no meio do documento 2"},
      {"pdf of a document cut short", "--pdf " + Aspas(dir) + " " + Aspas(cortado), "", "", 1,
       "termina no meio do documento 2"},
      {"info of a document cut short", "--info " + Aspas(cortado), "", "", 1,
       "termina no meio do documento 2"},
      {"dump-data of a file without documents", "--dump-data " + Aspas(dir + "/stderr.txt"), "", "",
       1, "o arquivo está vazio."},
      {"dump-data to a full disk", "--dump-data " + Aspas(bom), "", ">/dev/full", 1,
       "lumidoc: não foi possível gravar a saída padrão: não há espaço no dispositivo."},
      // Larger than the stream's buffer: the write itself fails, not the last flush.
      {"long dump-data to a full disk",
       "--dump-data " +
           Aspas(std::string(LUMIDOC_NFE_FIXTURES) + "/nfe400_reforma_alfanumerico.xml"),
       "", ">/dev/full", 1,
       "lumidoc: não foi possível gravar a saída padrão: não há espaço no dispositivo."},
      {"info to a full disk", "--info " + Aspas(bom), "", ">/dev/full", 1,
       "não há espaço no dispositivo"},
      {"help to a full disk", "--help", "", ">/dev/full", 1, "não há espaço no dispositivo"},
      {"field reference to a full disk", "--campos", "", ">/dev/full", 1,
       "lumidoc: não foi possível gravar a saída padrão: não há espaço no dispositivo."},
      {"pdf into an empty folder name", "--pdf '' " + Aspas(bom), "", "", 2,
       "lumidoc: a opção --pdf precisa de uma pasta"},
      // No print server: nothing may come out of a printer, whatever the machine has.
      {"print without a screen nor printers", "--imprimir " + Aspas(bom),
       "QT_QPA_PLATFORM= CUPS_SERVER=/nonexistent/cups.sock", "", 1, "lumidoc: "},
      {"print on a printer that does not exist", "--imprimir --impressora NENHUMA " + Aspas(bom),
       "QT_QPA_PLATFORM= CUPS_SERVER=/nonexistent/cups.sock", "", 1,
       "lumidoc: A impressora \"NENHUMA\" não existe ou não está instalada."},
      {"preview without a screen", Aspas(bom), "", "", 1, "não há tela para mostrar"},
      {"preview on the offscreen platform", Aspas(bom), "QT_QPA_PLATFORM=offscreen", "", 1,
       "não há tela para mostrar"},
      {"malformed reference", "--dump-data " + Aspas(Hostis() + "/referencia-malformada.xml"), "",
       "", 1, "XML malformado, caractere que o XML não permite (linha 2, coluna 254)."},
      {"Id that is a path", "--pdf " + Aspas(dir) + " " + Aspas(Hostis() + "/id-caminho.xml"), "",
       "", 1, "não contém uma chave de acesso válida"},
      {"missing file", "--dump-data " + Aspas(dir + "/nada.xml"), "", "", 1,
       "lumidoc: Não foi possível abrir o arquivo \"" + dir +
           "/nada.xml\": o arquivo ou a pasta não existe."},
  };
  for (const Caso &caso : casos) {
    const Saida saida =
        Rodar(caso.argumentos, dir, caso.ambiente.empty() ? "QT_QPA_PLATFORM=" : caso.ambiente,
              caso.redirecao);
    EXPECT_EQ(saida.status, caso.status) << caso.nome << ": " << saida.err;
    EXPECT_NE(saida.err.find(caso.mensagem), std::string::npos) << caso.nome << ": " << saida.err;
    for (const char *ingles : {"Cannot", "is not a valid", "No such file", "Invalid argument"})
      EXPECT_EQ(saida.err.find(ingles), std::string::npos) << caso.nome << ": " << saida.err;
  }
}

// A file is read once, whatever it is: standard input and a FIFO give the same document.
TEST(LumidocHostil, StandardInputAndAFifoAreReadOnce) {
  QTemporaryDir pasta;
  const std::string dir = pasta.path().toStdString();
  const std::string bom = Hostis() + "/cdata.xml";
  const Saida entrada = Rodar("--pdf " + Aspas(dir + "/a") + " /dev/stdin", dir,
                              "QT_QPA_PLATFORM=", "< " + Aspas(bom));
  EXPECT_EQ(entrada.status, 0) << entrada.err;
  EXPECT_EQ(entrada.out, dir + "/a/" + kChave + "-nfe.pdf\n");
  const std::string fifo = dir + "/nota.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const Saida pelaFila = Executar(
      "(cat " + Aspas(bom) + " > " + Aspas(fifo) + " &) ; env -u DISPLAY " +
          "QT_QPA_PLATFORM= " + Aspas(kLumidoc) + " --pdf " + Aspas(dir + "/b") + " " + Aspas(fifo),
      dir + "/stderr.txt");
  EXPECT_EQ(pelaFila.status, 0) << pelaFila.err;
  EXPECT_EQ(pelaFila.out, dir + "/b/" + kChave + "-nfe.pdf\n");
}

// The complete documents still print: the PDF of a file whose last document is cut short holds
// the first one (and the status says the file was not whole).
TEST(LumidocHostil, TheCompleteDocumentsOfAFileCutShortPrint) {
  QTemporaryDir pasta;
  const std::string dir = pasta.path().toStdString();
  const Saida saida =
      Rodar("--pdf " + Aspas(dir) + " " + Aspas(Hostis() + "/ultimo-cortado.xml"), dir);
  EXPECT_EQ(saida.status, 1);
  EXPECT_EQ(saida.out, dir + "/" + kChave + "-nfe.pdf\n");
  EXPECT_TRUE(std::filesystem::is_regular_file(dir + "/" + kChave + "-nfe.pdf"));
}

// A link planted at the PDF's name is replaced by the PDF; the file it points to is untouched.
TEST(LumidocHostil, APdfNeverFollowsALinkPlantedAtItsName) {
  QTemporaryDir pasta, alheia;
  const std::string dir = pasta.path().toStdString();
  const std::string alvo = alheia.path().toStdString() + "/alvo.txt";
  std::ofstream(alvo) << "intocado";
  const std::string nome = dir + "/" + kChave + "-nfe.pdf";
  std::filesystem::create_symlink(alvo, nome);
  const Saida saida = Rodar("--pdf " + Aspas(dir) + " " + Aspas(Hostis() + "/cdata.xml"), dir);
  ASSERT_EQ(saida.status, 0) << saida.err;
  EXPECT_EQ(Ler(alvo), "intocado");
  ASSERT_EQ(saida.out.substr(0, dir.size()), dir);
  const std::string escrito = saida.out.substr(0, saida.out.size() - 1);
  EXPECT_FALSE(std::filesystem::is_symlink(escrito)) << escrito;
  EXPECT_EQ(Ler(escrito).substr(0, 5), "%PDF-");
}

// Without any usable font the PDF cannot be made: the message names the font, nothing crashes.
TEST(LumidocHostil, NoFontEndsWithAMessageNamingIt) {
  QTemporaryDir pasta;
  const std::string dir = pasta.path().toStdString();
  const std::string config = dir + "/fonts.conf";
  std::ofstream(config) << "<?xml version=\"1.0\"?><fontconfig><cachedir>" << dir
                        << "/cache</cachedir></fontconfig>\n";
  for (const std::string &ambiente : {"QT_QPA_PLATFORM= FONTCONFIG_FILE=" + Aspas(config),
                                      std::string("QT_QPA_PLATFORM=minimal")}) {
    const Saida saida =
        Rodar("--pdf " + Aspas(dir) + " " + Aspas(Hostis() + "/cdata.xml"), dir, ambiente);
    EXPECT_EQ(saida.status, 1) << ambiente << ": " << saida.err;
    // The first font the page asks for (a Liberation face that the template names).
    const size_t fonte = saida.err.find("a fonte \"Liberation ");
    EXPECT_NE(fonte, std::string::npos) << ambiente << ": " << saida.err;
    EXPECT_NE(saida.err.find("\" não foi encontrada: nenhuma fonte está disponível", fonte),
              std::string::npos)
        << ambiente << ": " << saida.err;
    EXPECT_TRUE(saida.out.empty()) << ambiente;
  }
}

// An NF-e under a folder whose name holds "cte" follows its content and says so.
TEST(LumidocHostil, AnNFeInACTePathIsReadAsNFe) {
  QTemporaryDir pasta;
  const std::string dir = pasta.path().toStdString();
  std::filesystem::create_directory(dir + "/selected");
  const std::string nota = dir + "/selected/nota.xml";
  std::filesystem::copy_file(Hostis() + "/cdata.xml", nota);
  const Saida saida = Rodar("--pdf " + Aspas(dir) + " " + Aspas(nota), dir);
  EXPECT_EQ(saida.status, 0) << saida.err;
  EXPECT_EQ(saida.out, dir + "/" + kChave + "-nfe.pdf\n");
  EXPECT_NE(saida.err.find("indica CT-e, mas o arquivo não contém CT-e e contém NF-e: lido como "
                           "NF-e."),
            std::string::npos)
      << saida.err;
}

}  // namespace
