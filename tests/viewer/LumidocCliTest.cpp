// The lumidoc program run as a user or a batch job runs it: PDF export and the data dump,
// without a display, and their failures (message on standard error, non-zero exit status).
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace {

const std::string kLumidoc = LUMIDOC_EXE;
const std::string kExemplos = LUMIDOC_EXAMPLES;

struct Saida {
  int status = -1;
  std::string out, err;
};

std::string Aspas(const std::string &texto) { return "'" + texto + "'"; }

std::string Ler(const std::string &caminho) {
  std::ifstream in(caminho, std::ios::binary);
  std::ostringstream conteudo;
  conteudo << in.rdbuf();
  return conteudo.str();
}

Saida Rodar(const std::string &argumentos, const std::string &pastaTemp) {
  const std::string erros = pastaTemp + "/stderr.txt";
  const std::string comando = "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= " +
                              Aspas(kLumidoc) + " " + argumentos + " 2>" + Aspas(erros);
  Saida saida;
  if (FILE *pipe = popen(comando.c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) saida.out.append(buffer, n);
    const int status = pclose(pipe);
    saida.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  saida.err = Ler(erros);
  return saida;
}

std::string TextoDoPdf(const std::string &pdf) {
  std::string texto;
  if (FILE *pipe = popen(("pdftotext -layout " + Aspas(pdf) + " -").c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) texto.append(buffer, n);
    pclose(pipe);
  }
  return texto;
}

TEST(LumidocPdf, WritesTheDanfeOfTheSampleWithItsKeyValues) {
  QTemporaryDir pasta;
  const std::string dir = pasta.path().toStdString();
  const Saida saida = Rodar("--pdf " + Aspas(dir) + " " + Aspas(kExemplos + "/nfe/nfe-exemplo.xml"), dir);
  ASSERT_EQ(saida.status, 0) << saida.err;
  const std::string arquivo = dir + "/35261212345678000195550010000012341876543219-nfe.pdf";
  EXPECT_EQ(saida.out, arquivo + "\n");
  const std::string texto = TextoDoPdf(arquivo);
  for (const char *esperado :
       {"3526 1212 3456 7800 0195 5500 1000 0012 3418 7654 3219", "Papelaria Ipê Amarelo",
        "Escola Estadual João de Barro", "1.446,00", "Caderno universitário", "135260000123456",
        "HOMOLOGAÇÃO", "000.001.234"})
    EXPECT_NE(texto.find(esperado), std::string::npos) << esperado << "\n" << texto;
}

TEST(LumidocPdf, WritesTheReceiptOfAnNFCe) {
  QTemporaryDir pasta;
  const std::string dir = pasta.path().toStdString();
  const Saida saida = Rodar("--pdf " + Aspas(dir) + " " + Aspas(kExemplos + "/nfe/nfce-exemplo.xml"), dir);
  ASSERT_EQ(saida.status, 0) << saida.err;
  const std::string texto = TextoDoPdf(dir + "/35261212345678000195650010000003211876543214-nfe.pdf");
  for (const char *esperado : {"Caneta esferográfica azul", "Maria das Graças Conceição", "30,00"})
    EXPECT_NE(texto.find(esperado), std::string::npos) << esperado << "\n" << texto;
}

TEST(LumidocPdf, FailuresGoToStandardErrorWithAnExitStatus) {
  QTemporaryDir pasta;
  const std::string dir = pasta.path().toStdString();
  struct Caso {
    const char *nome;
    std::string argumentos;
    int status;
    std::string mensagem;
  };
  const std::vector<Caso> casos = {
      {"arquivo ausente", "--pdf " + Aspas(dir) + " " + Aspas(dir + "/nada.xml"), 1, "nada.xml"},
      {"sem NF-e", "--pdf " + Aspas(dir) + " " + Aspas(dir + "/stderr.txt"), 1,
       "Nenhuma NF-e encontrada"},
      {"caminho de CT-e", "--pdf " + Aspas(dir) + " " + Aspas(dir + "/cte.xml"), 1, "CT-e"},
      {"falta a pasta", "--pdf", 2, "precisa de um valor"},
      {"falta o arquivo", "--pdf " + Aspas(dir), 2, "falta o arquivo"},
  };
  for (const Caso &caso : casos) {
    const Saida saida = Rodar(caso.argumentos, dir);
    EXPECT_EQ(saida.status, caso.status) << caso.nome << ": " << saida.err;
    EXPECT_NE(saida.err.find(caso.mensagem), std::string::npos) << caso.nome << ": " << saida.err;
    EXPECT_TRUE(saida.out.empty()) << caso.nome;
  }
}

TEST(LumidocDumpData, PrintsWhatTheTemplateSeesAsJson) {
  QTemporaryDir pasta;
  const Saida saida = Rodar("--dump-data " + Aspas(kExemplos + "/nfe/nfe-exemplo.xml"),
                            pasta.path().toStdString());
  ASSERT_EQ(saida.status, 0) << saida.err;
  QJsonParseError erro;
  const QJsonDocument json = QJsonDocument::fromJson(QByteArray::fromStdString(saida.out), &erro);
  ASSERT_EQ(erro.error, QJsonParseError::NoError) << erro.errorString().toStdString();
  const QJsonArray documentos = json.object()[QStringLiteral("documents")].toArray();
  ASSERT_EQ(documentos.size(), 1);
  const QJsonObject dados = documentos[0].toObject()[QStringLiteral("datasets")].toObject();
  EXPECT_EQ(dados.size(), 18);
  const QJsonObject ident = dados[QStringLiteral("Identificacao")].toArray()[0].toObject();
  EXPECT_EQ(ident[QStringLiteral("Id")].toString(),
            QStringLiteral("35261212345678000195550010000012341876543219"));
  const QJsonArray itens = dados[QStringLiteral("DadosProdutos")].toArray();
  ASSERT_EQ(itens.size(), 3);
  const QJsonObject item = itens[0].toObject();
  EXPECT_DOUBLE_EQ(item[QStringLiteral("QCom")].toDouble(), 40.0);
  EXPECT_TRUE(item[QStringLiteral("nLote")].isNull());
  const QJsonObject parametros = dados[QStringLiteral("Parametros")].toArray()[0].toObject();
  EXPECT_EQ(parametros[QStringLiteral("dhRecbto")].toString(), QStringLiteral("2026-12-14T09:41:32"));
  EXPECT_TRUE(dados[QStringLiteral("Eventos")].toArray().isEmpty());
}

}  // namespace
