// Event files run as users run them: the DACCe of each side, lots of requests, a cancellation
// beside its document, and the answer for every file that holds nothing printable.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdio>
#include <filesystem>
#include <string>

#include "support/Comando.h"

namespace {

using namespace lumidoc::testing;
namespace fs = std::filesystem;

const std::string kLumidoc = LUMIDOC_EXE;
const std::string kExemplos = LUMIDOC_EXAMPLES;
const std::string kEventos = EVENTOS_FIXTURES;
const std::string kChaveNFe = "35261212345678000195550010000012341876543219";
const std::string kChaveCTe = "35261212345678000195570010000012341000012347";

Saida Rodar(const std::string &argumentos, const std::string &pasta) {
  return Executar(
      "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= " + Aspas(kLumidoc) + " " + argumentos,
      pasta + "/stderr.txt");
}

// -raw keeps rotated marks in the text.
std::string TextoDoPdf(const std::string &pdf, const char *opcao = "-layout") {
  std::string texto;
  if (FILE *pipe =
          popen(("pdftotext " + std::string(opcao) + " " + Aspas(pdf) + " -").c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) texto.append(buffer, n);
    pclose(pipe);
  }
  return texto;
}

int Paginas(const std::string &pdf) {
  const std::string texto = TextoDoPdf(pdf);
  int paginas = 1;
  for (const char c : texto) paginas += c == '\f';
  return paginas - 1;
}

struct CasoCCe {
  const char *arquivo;
  std::string pdf;
  std::vector<std::string> textos;
  int paginasMinimas;
};

TEST(LumidocEventos, PrintsTheCorrectionLetterOfEachSide) {
  const CasoCCe casos[] = {
      {"cce-nfe.xml",
       kChaveNFe + "-cce-1.pdf",
       {"CARTA DE CORREÇÃO ELETRÔNICA", "Rua das Acácias, 45 & não", "§ 1º-A do art. 7º",
        "135260000777001", "EVENTO REGISTRADO (135)", "12.345.678/0001-95", "NF-e nº 000.001.234",
        "3526 1212 3456 7800 0195 5500 1000 0012 3418 7654 3219"},
       1},
      // Sixty-one corrected fields run over the sheets, the last one included.
      {"cce-cte.xml",
       kChaveCTe + "-cce-2.pdf",
       {"CARTA DE CORREÇÃO ELETRÔNICA", "Valor corrigido número 1", "Valor corrigido número 60",
        "Entrega somente em horário comercial", "Art. 58-B do CONVENIO/SINIEF 06/89",
        "135260000888002", "CT-e nº 000.001.234"},
       2},
  };
  for (const CasoCCe &caso : casos) {
    QTemporaryDir pasta;
    const std::string dir = pasta.path().toStdString();
    const Saida saida =
        Rodar("--pdf " + Aspas(dir) + " " + Aspas(kEventos + "/" + caso.arquivo), dir);
    ASSERT_EQ(saida.status, 0) << caso.arquivo << ": " << saida.err;
    EXPECT_EQ(saida.out, dir + "/" + caso.pdf + "\n");
    const std::string texto = TextoDoPdf(dir + "/" + caso.pdf);
    for (const std::string &esperado : caso.textos)
      EXPECT_NE(texto.find(esperado), std::string::npos) << caso.arquivo << ": " << esperado;
    EXPECT_GE(Paginas(dir + "/" + caso.pdf), caso.paginasMinimas) << caso.arquivo;
    // Without the document beside it, the issuer is named by the event's CNPJ alone.
    EXPECT_NE(texto.find("não foi dado nem encontrado"), std::string::npos) << caso.arquivo;
  }
}

// A lot of requests without their registration: each prints as a request and none counts.
TEST(LumidocEventos, ALotOfRequestsPrintsEachAsARequestWithoutRegistration) {
  QTemporaryDir pasta;
  const std::string dir = pasta.path().toStdString();
  const Saida saida = Rodar(
      "--pdf " + Aspas(dir) + " --pdf-por-documento " + Aspas(kEventos + "/lote-pedidos.xml"), dir);
  ASSERT_EQ(saida.status, 0) << saida.err;
  for (const std::string &nome :
       {kChaveNFe + "-cce-2.pdf", kChaveNFe + "-cce-3.pdf", kChaveNFe + "-canc-1.pdf"}) {
    ASSERT_TRUE(fs::exists(dir + "/" + nome)) << nome << "\n" << saida.out;
    const std::string texto = TextoDoPdf(dir + "/" + nome, "-raw");
    EXPECT_NE(texto.find("PEDIDO DE EVENTO — SEM REGISTRO"), std::string::npos) << nome;
    EXPECT_EQ(texto.find("EVENTO REGISTRADO"), std::string::npos) << nome;
  }
  EXPECT_NE(TextoDoPdf(dir + "/" + kChaveNFe + "-canc-1.pdf")
                .find("Pedido de cancelamento ainda sem resposta"),
            std::string::npos);
}

// The text without blanks: a rotated mark comes out one word a line.
std::string SemBrancos(const std::string &texto) {
  std::string junto;
  for (const char c : texto)
    if (c != ' ' && c != '\n' && c != '\f' && c != '\r') junto += c;
  return junto;
}

// An event whose signature is there but does not hold counts as a request: no registration,
// and a mark that says why; a cancellation so signed beside its note cancels nothing.
TEST(LumidocEventos, AnEventWhoseSignatureDoesNotHoldIsNotRegistered) {
  QTemporaryDir pasta;
  const std::string dir = pasta.path().toStdString();
  const std::string evento = kEventos + "/cce-nfe-assinatura-invalida.xml";
  const Saida saida = Rodar("--pdf " + Aspas(dir) + " " + Aspas(evento), dir);
  ASSERT_EQ(saida.status, 0) << saida.err;
  const std::string texto = TextoDoPdf(dir + "/" + kChaveNFe + "-cce-1.pdf", "-raw");
  EXPECT_NE(texto.find("PEDIDO DE EVENTO — SEM REGISTRO"), std::string::npos) << texto;
  EXPECT_EQ(texto.find("EVENTO REGISTRADO"), std::string::npos) << texto;
  EXPECT_NE(SemBrancos(texto).find("ASSINATURADOEVENTONÃOCONFERE"), std::string::npos) << texto;
  const Saida info = Rodar("--info " + Aspas(evento), dir);
  EXPECT_NE(info.out.find("Assinatura: ASSINATURA DO EVENTO NÃO CONFERE"), std::string::npos)
      << info.out;
  const std::string docs = dir + "/docs";
  fs::create_directory(docs);
  fs::copy_file(kExemplos + "/nfe/nfe-exemplo.xml", docs + "/nfe-exemplo.xml");
  fs::copy_file(kEventos + "/cancelamento-nfe-assinatura-invalida.xml",
                docs + "/" + kChaveNFe + "-can.xml");
  const Saida nota = Rodar("--info " + Aspas(docs + "/nfe-exemplo.xml"), dir);
  EXPECT_EQ(nota.out.find("CANCELADA"), std::string::npos) << nota.out;
}

// The document and its cancellation in one folder: the DANFE and the DACTE print CANCELADA,
// --info says so, and the correction letter names the issuer found beside it. A request
// without registration beside the document marks nothing.
TEST(LumidocEventos, ACancellationBesideItsDocumentMarksIt) {
  QTemporaryDir pasta;
  const std::string dir = pasta.path().toStdString();
  const std::string docs = dir + "/docs", pdfs = dir + "/pdfs";
  fs::create_directory(docs);
  fs::copy_file(kExemplos + "/nfe/nfe-exemplo.xml", docs + "/nfe-exemplo.xml");
  fs::copy_file(kExemplos + "/cte/cte-rodoviario.xml", docs + "/cte-rodoviario.xml");
  {
    const Saida antes = Rodar("--pdf " + Aspas(pdfs) + " " + Aspas(docs), dir);
    ASSERT_EQ(antes.status, 0) << antes.err;
    EXPECT_EQ(TextoDoPdf(pdfs + "/" + kChaveNFe + "-nfe.pdf", "-raw").find("CANCELADA"),
              std::string::npos);
    fs::remove_all(pdfs);
  }
  // A request alone beside the note marks nothing.
  fs::copy_file(kEventos + "/lote-pedidos.xml", docs + "/" + kChaveNFe + "-lote.xml");
  {
    const Saida pedido = Rodar("--info " + Aspas(docs + "/nfe-exemplo.xml"), dir);
    EXPECT_EQ(pedido.out.find("CANCELADA"), std::string::npos) << pedido.out;
  }
  fs::copy_file(kEventos + "/cancelamento-nfe.xml", docs + "/" + kChaveNFe + "-can.xml");
  fs::copy_file(kEventos + "/cancelamento-cte.xml",
                docs + "/" + kChaveCTe + "_110111_01-procEventoCTe.xml");
  fs::copy_file(kEventos + "/cce-nfe.xml", docs + "/" + kChaveNFe + "-cce.xml");
  const Saida saida = Rodar("--pdf " + Aspas(pdfs) + " " + Aspas(docs + "/nfe-exemplo.xml") + " " +
                                Aspas(docs + "/cte-rodoviario.xml") + " " +
                                Aspas(docs + "/" + kChaveNFe + "-cce.xml"),
                            dir);
  ASSERT_EQ(saida.status, 0) << saida.err;
  for (const std::string &pdf : {kChaveNFe + "-nfe.pdf", kChaveCTe + "-cte.pdf"})
    EXPECT_NE(TextoDoPdf(pdfs + "/" + pdf, "-raw").find("CANCELADA"), std::string::npos) << pdf;
  const std::string carta = TextoDoPdf(pdfs + "/" + kChaveNFe + "-cce-1.pdf");
  EXPECT_NE(carta.find("Papelaria Ipê Amarelo"), std::string::npos) << carta;
  const Saida nfe = Rodar("--info " + Aspas(docs + "/nfe-exemplo.xml"), dir);
  EXPECT_NE(nfe.out.find("Situação: CANCELADA (evento registrado, protocolo 135260000999001"),
            std::string::npos)
      << nfe.out;
  // The examples are not signed: the check fails, and still says the document is cancelled.
  const Saida verificar = Rodar("--verificar " + Aspas(docs + "/nfe-exemplo.xml"), dir);
  EXPECT_NE(verificar.out.find("CANCELADA (evento registrado, protocolo 135260000999001)"),
            std::string::npos)
      << verificar.out;
  const Saida cte = Rodar("--info " + Aspas(docs + "/cte-rodoviario.xml"), dir);
  EXPECT_NE(cte.out.find("Situação: CANCELADO (evento registrado, protocolo 135260000999002"),
            std::string::npos)
      << cte.out;
}

// Every file that holds nothing this program prints ends with its name, what it holds and a
// non-zero status, in each job.
TEST(LumidocEventos, EveryOtherFileSaysWhatItHolds) {
  const struct {
    const char *arquivo;
    const char *mensagem;
  } casos[] = {
      {"vazio.xml", "o arquivo está vazio."},
      {"binario.xml", "o arquivo não é um XML."},
      {"nao-fiscal.xml",
       "o XML não contém NF-e, CT-e nem evento (o elemento principal é <catalogo>)."},
      {"bpe.xml", "o arquivo contém um BP-e, que este programa não imprime."},
      {"malformado.xml", "XML malformado, conteúdo depois do fim do documento (linha 3, coluna"},
  };
  for (const auto &caso : casos) {
    for (const char *tarefa : {"--pdf PDFS", "--dump-data", "--info"}) {
      QTemporaryDir pasta;
      const std::string dir = pasta.path().toStdString();
      std::string opcao = tarefa;
      if (const size_t at = opcao.find("PDFS"); at != std::string::npos)
        opcao.replace(at, 4, Aspas(dir + "/pdfs"));
      const std::string arquivo = kEventos + "/" + caso.arquivo;
      const Saida saida = Rodar(opcao + " " + Aspas(arquivo), dir);
      EXPECT_NE(saida.status, 0) << tarefa << " " << caso.arquivo;
      EXPECT_NE(saida.err.find(arquivo), std::string::npos) << tarefa << ": " << saida.err;
      EXPECT_NE(saida.err.find(caso.mensagem), std::string::npos) << tarefa << ": " << saida.err;
    }
  }
}

}  // namespace
