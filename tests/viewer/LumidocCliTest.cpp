// The lumidoc program run as a user or a batch job runs it: PDF export and the data dump,
// without a display, and their failures (message on standard error, non-zero exit status).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

#include "support/Comando.h"

namespace {

using namespace lumidoc::testing;

// Both macros come from the build as string literals. The paths are kept raw here and quoted with
// Aspas where they enter a command, because kLumidoc is also used unquoted, as a filesystem path
// and in comparisons.
const std::string kLumidoc = LUMIDOC_EXE;
const std::string kExemplos = LUMIDOC_EXAMPLES;

// `programa`: what runs in place of the program itself (the program under a terminal).
Saida Rodar(const std::string &argumentos, const std::string &pastaTemp,
            const std::string &programa = Aspas(kLumidoc)) {
  // env drops both display variables and blanks QT_QPA_PLATFORM, so the run does not depend on the
  // session the tests are started from. `programa` follows as further arguments of env, so it may
  // begin with its own NAME=value assignments; the tests that set XDG_CONFIG_HOME or
  // XDG_CACHE_HOME rely on this. Runs that share a folder also share its stderr.txt.
  return Executar(
      "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= " + programa + " " + argumentos,
      pastaTemp + "/stderr.txt");
}

// Follows one export from the exit status to the path printed, the text on the page and the
// metadata of the PDF. The file name is the 44-digit key plus "-nfe.pdf", and on the page the same
// key appears in eleven groups of four.
TEST(LumidocPdf, WritesTheDanfeOfTheSampleWithItsKeyValues) {
  QTemporaryDir pasta;
  const std::string dir = pasta.path().toStdString();
  const Saida saida =
      Rodar("--pdf " + Aspas(dir) + " " + Aspas(kExemplos + "/nfe/nfe-exemplo.xml"), dir);
  ASSERT_EQ(saida.status, 0) << saida.err;
  const std::string arquivo = dir + "/35261212345678000195550010000012341876543219-nfe.pdf";
  // The comparison is exact: one path and one newline. Anything else the program wrote to standard
  // output would fail here, and batch callers read that stream as a list of files.
  EXPECT_EQ(saida.out, arquivo + "\n");
  const std::string texto = TextoDoPdf(arquivo);
  for (const char *esperado :
       {"3526 1212 3456 7800 0195 5500 1000 0012 3418 7654 3219", "Papelaria Ipê Amarelo",
        "Escola Estadual João de Barro", "1.446,00", "Caderno universitário", "135260000123456",
        "HOMOLOGAÇÃO", "000.001.234"})
    EXPECT_NE(texto.find(esperado), std::string::npos) << esperado << "\n" << texto;
  // The document describes itself to PDF readers and indexers.
  std::string info;
  if (FILE *pipe = popen(("pdfinfo " + Aspas(arquivo)).c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) info.append(buffer, n);
    pclose(pipe);
  }
  // The runs of spaces are part of the match, since pdfinfo pads its labels to a fixed column. The
  // "\n" after a value pins its end, so a longer title or subject fails. Creator is given without
  // a value: only its presence is checked.
  for (const char *esperado :
       {"Title:           DANFE nº 000.001.234, série 1\n",
        "Subject:         35261212345678000195550010000012341876543219\n",
        "Author:          Papelaria Ipê Amarelo Comércio de Materiais Ltda.\n",
        "Creator:         ", "Producer:        Lumidoc\n"})
    EXPECT_NE(info.find(esperado), std::string::npos) << esperado << "\n" << info;
}

// The CT-e side: the path decides it, and the DACTE is named after the key with "-cte".
TEST(LumidocPdf, WritesTheDacteOfTheSampleCTe) {
  QTemporaryDir pasta;
  const std::string dir = pasta.path().toStdString();
  const std::string cte = kExemplos + "/cte/cte-rodoviario.xml";
  const Saida saida = Rodar("--pdf " + Aspas(dir) + " " + Aspas(cte), dir);
  ASSERT_EQ(saida.status, 0) << saida.err;
  const std::string arquivo = dir + "/35261212345678000195570010000012341000012347-cte.pdf";
  EXPECT_EQ(saida.out, arquivo + "\n");
  const std::string texto = TextoDoPdf(arquivo);
  for (const char *esperado :
       {"DACTE", "3526 1212 3456 7800 0195 5700 1000 0012 3410 0001 2347", "RODOVIÁRIO",
        "TRANSPORTES EXEMPLO LTDA", "REMETENTE INDÚSTRIA S.A.", "1.500,75", "135260000001234"})
    EXPECT_NE(texto.find(esperado), std::string::npos) << esperado << "\n" << texto;

  const Saida dados = Rodar("--dump-data " + Aspas(cte), dir);
  ASSERT_EQ(dados.status, 0) << dados.err;
  const QJsonObject raiz = QJsonDocument::fromJson(QByteArray::fromStdString(dados.out)).object();
  const QJsonArray documentos = raiz.value(QStringLiteral("documents")).toArray();
  ASSERT_EQ(documentos.size(), 1);
  const QJsonObject tabelas = documentos[0].toObject().value(QStringLiteral("datasets")).toObject();
  // The thirty of the layout, the rail and pipeline modals, containers, railways, wagons and
  // the documents referred to; the CT-e Simplificado's deliveries and totals.
  EXPECT_EQ(tabelas.size(), 38);
  EXPECT_EQ(tabelas.value(QStringLiteral("Identificacao"))[0][QStringLiteral("NCT")].toString(),
            QStringLiteral("000.001.234"));
  EXPECT_EQ(tabelas.value(QStringLiteral("DadosNotasFiscais")).toArray().size(), 2);

  const Saida info = Rodar("--info " + Aspas(cte), dir);
  ASSERT_EQ(info.status, 0) << info.err;
  EXPECT_NE(info.out.find("Tipo: CT-e"), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("DACTE_RETRATO.fr3"), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("Emitente: TRANSPORTES EXEMPLO LTDA"), std::string::npos) << info.out;
}

// The NFS-e side: the content decides it (here under a path that says CT-e, with no warning),
// and the DANFSe is named after the 50-character key with "-nfse".
TEST(LumidocPdf, WritesTheDanfseOfTheSampleNFSe) {
  QTemporaryDir pasta;
  const std::string dir = pasta.path().toStdString();
  const std::string nfse = dir + "/cte-parece-mas-nao-e.xml";
  ASSERT_TRUE(QFile::copy(QString::fromStdString(kExemplos + "/nfse/nfse-exemplo.xml"),
                          QString::fromStdString(nfse)));
  const Saida saida = Rodar("--pdf " + Aspas(dir) + " " + Aspas(nfse), dir);
  ASSERT_EQ(saida.status, 0) << saida.err;
  EXPECT_EQ(saida.err, "");
  const std::string arquivo = dir + "/35503081299888777000166000000000098726071234567891-nfse.pdf";
  EXPECT_EQ(saida.out, arquivo + "\n");
  const std::string texto = TextoDoPdf(arquivo);
  for (const char *esperado : {"DANFSe v2.0", "35503081299888777000166000000000098726071234567891",
                               "CÓDIGO & CIA SERVIÇOS LTDA", "CLIENTE MODELO S.A.", "R$ 1.829,02"})
    EXPECT_NE(texto.find(esperado), std::string::npos) << esperado << "\n" << texto;

  const Saida dados = Rodar("--dump-data " + Aspas(nfse), dir);
  ASSERT_EQ(dados.status, 0) << dados.err;
  const QJsonObject raiz = QJsonDocument::fromJson(QByteArray::fromStdString(dados.out)).object();
  const QJsonArray documentos = raiz.value(QStringLiteral("documents")).toArray();
  ASSERT_EQ(documentos.size(), 1);
  const QJsonObject tabelas = documentos[0].toObject().value(QStringLiteral("datasets")).toObject();
  EXPECT_EQ(tabelas.size(), 12);
  EXPECT_EQ(tabelas.value(QStringLiteral("Identificacao"))[0][QStringLiteral("Numero")].toString(),
            QStringLiteral("987"));

  const Saida info = Rodar("--info " + Aspas(nfse), dir);
  ASSERT_EQ(info.status, 0) << info.err;
  EXPECT_NE(info.out.find("Tipo: NFS-e"), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("DANFSe.fr3"), std::string::npos) << info.out;

  // Not signed: the note and its DPS are listed, and the file does not verify.
  const Saida verificar = Rodar("--verificar " + Aspas(nfse), dir);
  EXPECT_EQ(verificar.status, 1);
  EXPECT_NE(
      verificar.out.find("35503081299888777000166000000000098726071234567891\tsem-assinatura"),
      std::string::npos)
      << verificar.out;
  EXPECT_NE(verificar.out.find("355030829988877700016600002000000000000315\tsem-assinatura"),
            std::string::npos)
      << verificar.out;
}

// An NFC-e differs in its key (65 after the CNPJ instead of 55) but keeps the "-nfe" suffix in its
// file name.
TEST(LumidocPdf, WritesTheReceiptOfAnNFCe) {
  QTemporaryDir pasta;
  const std::string dir = pasta.path().toStdString();
  const Saida saida =
      Rodar("--pdf " + Aspas(dir) + " " + Aspas(kExemplos + "/nfe/nfce-exemplo.xml"), dir);
  ASSERT_EQ(saida.status, 0) << saida.err;
  const std::string texto =
      TextoDoPdf(dir + "/35261212345678000195650010000003211876543214-nfe.pdf");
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
       "o arquivo está vazio."},
      {"CT-e ausente", "--pdf " + Aspas(dir) + " " + Aspas(dir + "/cte.xml"), 1, "cte.xml"},
      {"sem CT-e", "--pdf " + Aspas(dir) + " " + Aspas(dir + "/vazio-cte.xml"), 1,
       "o XML não contém NF-e, CT-e nem evento (o elemento principal é <nada>)."},
      {"falta a pasta", "--pdf", 2, "precisa de um valor"},
      {"falta o arquivo", "--pdf " + Aspas(dir), 2, "falta o arquivo"},
  };
  std::ofstream(dir + "/vazio-cte.xml") << "<nada/>";
  for (const Caso &caso : casos) {
    const Saida saida = Rodar(caso.argumentos, dir);
    EXPECT_EQ(saida.status, caso.status) << caso.nome << ": " << saida.err;
    EXPECT_NE(saida.err.find(caso.mensagem), std::string::npos) << caso.nome << ": " << saida.err;
    EXPECT_TRUE(saida.out.empty()) << caso.nome;
  }
}

// Parses the whole of standard output as one JSON document, so a stray line of text around it
// would already fail. The values then show how the types survive: numbers stay numbers, dates are
// ISO text, and absent fields are null.
TEST(LumidocDumpData, PrintsWhatTheTemplateSeesAsJson) {
  QTemporaryDir pasta;
  const Saida saida =
      Rodar("--dump-data " + Aspas(kExemplos + "/nfe/nfe-exemplo.xml"), pasta.path().toStdString());
  ASSERT_EQ(saida.status, 0) << saida.err;
  QJsonParseError erro;
  const QJsonDocument json = QJsonDocument::fromJson(QByteArray::fromStdString(saida.out), &erro);
  ASSERT_EQ(erro.error, QJsonParseError::NoError) << erro.errorString().toStdString();
  const QJsonArray documentos = json.object()[QStringLiteral("documents")].toArray();
  ASSERT_EQ(documentos.size(), 1);
  const QJsonObject dados = documentos[0].toObject()[QStringLiteral("datasets")].toObject();
  EXPECT_EQ(dados.size(), 19);  // the eighteen and ReformaTributaria
  const QJsonObject ident = dados[QStringLiteral("Identificacao")].toArray()[0].toObject();
  EXPECT_EQ(ident[QStringLiteral("Id")].toString(),
            QStringLiteral("35261212345678000195550010000012341876543219"));
  const QJsonArray itens = dados[QStringLiteral("DadosProdutos")].toArray();
  ASSERT_EQ(itens.size(), 3);
  const QJsonObject item = itens[0].toObject();
  // Quantities are JSON numbers, not text formatted for the page, so 40.0 is compared as a double.
  EXPECT_DOUBLE_EQ(item[QStringLiteral("QCom")].toDouble(), 40.0);
  // isNull() is true only for a JSON null. A key left out of the object would be undefined and
  // fail, so an absent batch number must still be listed as a field.
  EXPECT_TRUE(item[QStringLiteral("nLote")].isNull());
  const QJsonObject parametros = dados[QStringLiteral("Parametros")].toArray()[0].toObject();
  EXPECT_EQ(parametros[QStringLiteral("dhRecbto")].toString(),
            QStringLiteral("2026-12-14T09:41:32"));
  EXPECT_TRUE(dados[QStringLiteral("Eventos")].toArray().isEmpty());
}

// A folder of a batch: two files with the same key (one in a subfolder), an NFC-e and a file
// that holds no NF-e.
struct PastaDeLote {
  // The declaration order matters: `dir` is initialised from `temp`, and `entrada` from `dir`. The
  // temporary folder and everything under it are removed when this object is destroyed, so it must
  // outlive the runs that use it.
  QTemporaryDir temp;
  std::string dir = temp.path().toStdString();
  std::string entrada = dir + "/notas";

  PastaDeLote() {
    std::filesystem::create_directories(entrada + "/mes");
    std::filesystem::copy_file(kExemplos + "/nfe/nfe-exemplo.xml", entrada + "/a.xml");
    std::filesystem::copy_file(kExemplos + "/nfe/nfce-exemplo.xml", entrada + "/b.xml");
    std::filesystem::copy_file(kExemplos + "/nfe/nfe-exemplo.xml", entrada + "/mes/c.xml");
    std::ofstream(entrada + "/mes/quebrado.xml") << "<nfeProc><NFe><infNFe";
    std::ofstream(entrada + "/leia-me.txt") << "not an XML file";
  }
};

// The two keys part at the digits after the CNPJ, 55 against 65, so names built on the NF-e key
// sort before those built on the NFC-e key. The expected lists below are written in that order.
const std::string kChaveNFe = "35261212345678000195550010000012341876543219";
const std::string kChaveNFCe = "35261212345678000195650010000003211876543214";

// Splits the output into lines and sorts them, so that comparisons do not depend on which job
// finishes first. The newline at the end of the output adds no empty entry.
std::vector<std::string> Linhas(const std::string &texto) {
  std::vector<std::string> linhas;
  std::istringstream in(texto);
  for (std::string linha; std::getline(in, linha);) linhas.push_back(linha);
  std::sort(linhas.begin(), linhas.end());
  return linhas;
}

// Lists the entries directly inside the folder by name. They are sorted because directory_iterator
// gives them in no specified order.
std::vector<std::string> Arquivos(const std::string &pasta) {
  std::vector<std::string> nomes;
  for (const auto &item : std::filesystem::directory_iterator(pasta))
    nomes.push_back(item.path().filename().string());
  std::sort(nomes.begin(), nomes.end());
  return nomes;
}

TEST(LumidocLote, AFolderGivesAPdfPerGoodFileUnderNamesThatNeverCollide) {
  PastaDeLote lote;
  const std::string saidaPdf = lote.dir + "/pdf", relatorio = lote.dir + "/relatorio.json";
  for (const char *trabalhos : {"1", "3"}) {
    std::filesystem::remove_all(saidaPdf);
    const Saida saida = Rodar("--pdf " + Aspas(saidaPdf) + " -j " + trabalhos + " --relatorio " +
                                  Aspas(relatorio) + " " + Aspas(lote.entrada),
                              lote.dir);
    EXPECT_EQ(saida.status, 1) << trabalhos << saida.err;  // one file failed
    const std::vector<std::string> nomes = {kChaveNFe + "-nfe-2.pdf", kChaveNFe + "-nfe.pdf",
                                            kChaveNFCe + "-nfe.pdf"};
    EXPECT_EQ(Arquivos(saidaPdf), nomes) << trabalhos;  // nothing else left behind
    std::vector<std::string> esperadas;
    for (const std::string &nome : nomes) esperadas.push_back(saidaPdf + "/" + nome);
    EXPECT_EQ(Linhas(saida.out), esperadas);
    EXPECT_NE(TextoDoPdf(saidaPdf + "/" + nomes[0]).find("Escola Estadual João de Barro"),
              std::string::npos);
    // The broken file is a document cut short: the message names it and where it ends.
    EXPECT_NE(saida.err.find("lumidoc: Arquivo \"" + lote.entrada +
                             "/mes/quebrado.xml\": XML malformado, "),
              std::string::npos)
        << saida.err;
    EXPECT_NE(saida.err.find("lumidoc: 4 arquivos: 3 com PDF, 1 com falha, em "), std::string::npos)
        << saida.err;
    EXPECT_EQ(saida.err.find('\r'), std::string::npos) << "no progress bar off a terminal";

    QJsonParseError erro;
    const QJsonObject json =
        QJsonDocument::fromJson(QByteArray::fromStdString(Ler(relatorio)), &erro).object();
    ASSERT_EQ(erro.error, QJsonParseError::NoError) << Ler(relatorio);
    EXPECT_EQ(json[QStringLiteral("succeeded")].toInt(), 3);
    EXPECT_EQ(json[QStringLiteral("failed")].toInt(), 1);
    const QJsonArray arquivos = json[QStringLiteral("files")].toArray();
    ASSERT_EQ(arquivos.size(), 4);
    std::set<std::string> pdfs;
    const char *ordem[] = {"/a.xml", "/b.xml", "/mes/c.xml", "/mes/quebrado.xml"};
    for (int i = 0; i < 4; ++i) {
      const QJsonObject item = arquivos[i].toObject();
      EXPECT_EQ(item[QStringLiteral("path")].toString().toStdString(), lote.entrada + ordem[i]);
      EXPECT_EQ(item[QStringLiteral("ok")].toBool(), i != 3) << ordem[i];
      for (const auto &pdf : item[QStringLiteral("pdfs")].toArray())
        pdfs.insert(pdf.toString().toStdString());
    }
    EXPECT_EQ(pdfs, std::set<std::string>(esperadas.begin(), esperadas.end()));
    EXPECT_NE(arquivos[3].toObject()[QStringLiteral("error")].toString().indexOf(
                  QStringLiteral("quebrado.xml")),
              -1);
    // Version 2: the same in Portuguese beside the English names.
    EXPECT_EQ(json[QStringLiteral("versao")].toInt(), 2);
    EXPECT_EQ(json[QStringLiteral("sucessos")].toInt(), 3);
    EXPECT_EQ(json[QStringLiteral("falhas")].toInt(), 1);
    const QJsonArray emPortugues = json[QStringLiteral("arquivos")].toArray();
    ASSERT_EQ(emPortugues.size(), 4);
    for (int i = 0; i < 4; ++i) {
      const QJsonObject item = emPortugues[i].toObject();
      EXPECT_EQ(item[QStringLiteral("arquivo")], item[QStringLiteral("path")]) << ordem[i];
      EXPECT_EQ(item[QStringLiteral("erro")], item[QStringLiteral("error")]) << ordem[i];
    }
  }
}

// A batch run again over its own PDFs replaces each one whole and leaves nothing else behind;
// a folder where a PDF would go is left alone and that file fails, naming it.
TEST(LumidocLote, ARunAgainReplacesThePdfsAndLeavesAFolderOfTheSameName) {
  PastaDeLote lote;
  const std::string saidaPdf = lote.dir + "/pdf";
  const std::vector<std::string> nomes = {kChaveNFe + "-nfe-2.pdf", kChaveNFe + "-nfe.pdf",
                                          kChaveNFCe + "-nfe.pdf"};
  const std::string comando = "--pdf " + Aspas(saidaPdf) + " " + Aspas(lote.entrada);
  for (const char *trabalhos : {"1", "3"}) {
    SCOPED_TRACE(trabalhos);
    std::filesystem::remove_all(saidaPdf);
    Rodar(comando + " -j " + trabalhos, lote.dir);
    ASSERT_EQ(Arquivos(saidaPdf), nomes);
    for (const std::string &nome : nomes) std::ofstream(saidaPdf + "/" + nome) << "velho";
    const Saida denovo = Rodar(comando + " -j " + trabalhos, lote.dir);
    EXPECT_EQ(denovo.status, 1) << denovo.err;  // the broken file, as before
    EXPECT_EQ(Arquivos(saidaPdf), nomes);
    for (const std::string &nome : nomes)
      EXPECT_EQ(Ler(saidaPdf + "/" + nome).substr(0, 5), "%PDF-") << nome;

    std::filesystem::remove(saidaPdf + "/" + nomes[2]);
    std::filesystem::create_directory(saidaPdf + "/" + nomes[2]);
    const Saida pasta = Rodar(comando + " -j " + trabalhos, lote.dir);
    EXPECT_EQ(pasta.status, 1);
    EXPECT_TRUE(std::filesystem::is_directory(saidaPdf + "/" + nomes[2]));
    EXPECT_NE(pasta.err.find("Não foi possível gravar " + saidaPdf + "/" + nomes[2]),
              std::string::npos)
        << pasta.err;
    EXPECT_NE(pasta.err.find("4 arquivos: 2 com PDF, 2 com falha"), std::string::npos) << pasta.err;
    EXPECT_EQ(Arquivos(saidaPdf), nomes);
  }
}

// Files named one by one are accepted like a folder. The two keys differ, so no name gets a
// number, and with no failure the exit status is 0.
TEST(LumidocLote, EveryFileNamedIsTakenAndAllGoodMeansStatusZero) {
  PastaDeLote lote;
  const std::string pdf = lote.dir + "/pdf";
  const Saida saida = Rodar("--pdf " + Aspas(pdf) + " " + Aspas(lote.entrada + "/a.xml") + " " +
                                Aspas(lote.entrada + "/b.xml"),
                            lote.dir);
  EXPECT_EQ(saida.status, 0) << saida.err;
  EXPECT_EQ(Linhas(saida.out), (std::vector<std::string>{pdf + "/" + kChaveNFe + "-nfe.pdf",
                                                         pdf + "/" + kChaveNFCe + "-nfe.pdf"}));
}

// One input file holds two NF-e, and each PDF is named after its own key: the note numbers inside
// the keys are 000000021 and 000000022.
TEST(LumidocLote, OnePdfPerDocumentWhenAsked) {
  QTemporaryDir pasta;
  const std::string dir = pasta.path().toStdString();
  const Saida saida = Rodar("--pdf " + Aspas(dir + "/pdf") + " --pdf-por-documento " +
                                Aspas(std::string(LUMIDOC_FIXTURES) + "/run-duas-nfe.xml"),
                            dir);
  EXPECT_EQ(saida.status, 0) << saida.err;
  EXPECT_EQ(Arquivos(dir + "/pdf"),
            (std::vector<std::string>{"35261212345678000195550010000000211123456781-nfe.pdf",
                                      "35261212345678000195550010000000221123456789-nfe.pdf"}));
}

// The bar is drawn for a person watching a terminal; a log or a pipe gets only the summary.
TEST(LumidocLote, TheProgressBarShowsOnlyOnATerminal) {
  PastaDeLote lote;
  const std::string comando = "--pdf " + Aspas(lote.dir + "/pdf") + " " + Aspas(lote.entrada);
  // script gives the program a pseudo-terminal, and its own log goes to /dev/null. The command is
  // quoted twice: once for the shell that script starts, once for the shell that starts script. It
  // already carries its arguments, so the first parameter of Rodar is empty.
  const Saida terminal =
      Rodar("", lote.dir, "script -qec " + Aspas(Aspas(kLumidoc) + " " + comando) + " /dev/null");
  // On a pseudo-terminal the program's standard error arrives with the rest of the terminal
  // output, so the bar is looked for in `out`. The count reaches 4/4 with the failed file
  // included.
  EXPECT_NE(terminal.out.find("\r[##############################] 4/4, 1 falha"), std::string::npos)
      << terminal.out;
  // The same command without the pseudo-terminal must give no carriage return, but still the
  // summary line.
  const Saida arquivo = Rodar(comando, lote.dir);
  EXPECT_EQ(arquivo.err.find("\r"), std::string::npos) << arquivo.err;
  EXPECT_NE(arquivo.err.find("4 arquivos: 3 com PDF, 1 com falha"), std::string::npos);
}

// The folder expands to four files in its place in the list and the missing file follows, which
// makes five entries. Two of them fail, so the status is 1, yet standard output is still complete,
// valid JSON.
TEST(LumidocLote, DumpDataOverSeveralInputsGivesOneListInInputOrder) {
  PastaDeLote lote;
  const Saida saida = Rodar(
      "--dump-data -j 2 " + Aspas(lote.entrada) + " " + Aspas(lote.dir + "/falta.xml"), lote.dir);
  EXPECT_EQ(saida.status, 1) << saida.err;
  QJsonParseError erro;
  const QJsonObject json =
      QJsonDocument::fromJson(QByteArray::fromStdString(saida.out), &erro).object();
  ASSERT_EQ(erro.error, QJsonParseError::NoError) << saida.out;
  const QJsonArray arquivos = json[QStringLiteral("files")].toArray();
  ASSERT_EQ(arquivos.size(), 5);
  const char *ordem[] = {"/notas/a.xml", "/notas/b.xml", "/notas/mes/c.xml",
                         "/notas/mes/quebrado.xml", "/falta.xml"};
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(arquivos[i].toObject()[QStringLiteral("path")].toString().toStdString(),
              lote.dir + ordem[i]);
  EXPECT_EQ(arquivos[1].toObject()[QStringLiteral("documents")].toArray().size(), 1);
  // A failed input keeps its place in the list with no documents, so the entries after it do not
  // shift.
  EXPECT_TRUE(arquivos[3].toObject()[QStringLiteral("documents")].toArray().isEmpty());
  EXPECT_NE(arquivos[4].toObject()[QStringLiteral("error")].toString().indexOf(
                QStringLiteral("falta.xml")),
            -1);
}

// A file name in another encoding than UTF-8 (a Latin-1 "relatório") cannot go into JSON as it
// is: every JSON the program writes must still parse, the name's other characters kept.
TEST(LumidocLote, JsonOutputsParseForAFileNameThatIsNotUtf8) {
  PastaDeLote lote;
  const std::string latin1 = lote.entrada + "/relat\xf3rio.xml";
  std::filesystem::copy_file(lote.entrada + "/a.xml", latin1);
  const std::string relatorio = lote.dir + "/relatorio.json";
  const Saida pdf = Rodar("--pdf " + Aspas(lote.dir + "/pdf") + " --relatorio " + Aspas(relatorio) +
                              " " + Aspas(latin1),
                          lote.dir);
  EXPECT_EQ(pdf.status, 0) << pdf.err;
  const Saida dados =
      Rodar("--dump-data " + Aspas(latin1) + " " + Aspas(lote.entrada + "/b.xml"), lote.dir);
  EXPECT_EQ(dados.status, 0) << dados.err;
  for (const std::string &json : {Ler(relatorio), dados.out}) {
    QJsonParseError erro;
    QJsonDocument::fromJson(QByteArray::fromStdString(json), &erro);
    ASSERT_EQ(erro.error, QJsonParseError::NoError) << json;
    EXPECT_NE(json.find("relat\\ufffdrio.xml"), std::string::npos) << json;
  }
}

}  // namespace

// A user's own template, without write access to the program's folder: --modelo, or the key
// Modelo of the user's settings file (relative to its folder); a broken one is named with the
// line and column of the fault.
TEST(LumidocModelo, TheUsersOwnTemplatePrintsAndItsErrorsNameThePosition) {
  QTemporaryDir pasta;
  const std::string dir = pasta.path().toStdString();
  std::filesystem::create_directories(dir + "/config/lumidoc");
  std::ofstream(dir + "/config/lumidoc/meu.fr3")
      << "<report>\n  <page name=\"P\">\n    <reportTitle name=\"T\" height=\"10\">\n"
         "      <text name=\"Meu\" width=\"190\" height=\"8\">MEU MODELO [Identificacao.NNF] "
         "[Emitente.XNome]</text>\n    </reportTitle>\n  </page>\n</report>\n";
  // The unknown attribute sits on the third line. `<reportTitle` takes columns 1 to 12, `name="x"`
  // 14 to 21 and `height="1"` 23 to 32, so `cor` starts at column 34, counted from 1. Any change
  // to this text moves the position expected at the end of the test.
  std::ofstream(dir + "/ruim.fr3") << "<report>\n<page>\n<reportTitle name=\"x\" height=\"1\" "
                                      "cor=\"1\"/></page></report>\n";
  const std::string amostra = Aspas(kExemplos + "/nfe/nfe-exemplo.xml");
  const std::string pdf = dir + "/35261212345678000195550010000012341876543219-nfe.pdf";

  Saida saida = Rodar(
      "--modelo " + Aspas(dir + "/config/lumidoc/meu.fr3") + " --pdf " + Aspas(dir) + " " + amostra,
      dir);
  ASSERT_EQ(saida.status, 0) << saida.err;
  EXPECT_NE(TextoDoPdf(pdf).find("MEU MODELO 000.001.234 Papelaria"), std::string::npos);
  // All runs in this test write to the same name. Removing the file ensures that the next check
  // reads a PDF made with the settings file and not this one.
  std::filesystem::remove(pdf);

  // The template is given by its bare name, so it is found only if the path is resolved against
  // the folder of lumidoc.conf.
  std::ofstream(dir + "/config/lumidoc/lumidoc.conf") << "[General]\nModelo=meu.fr3\n";
  const std::string comConfig = "XDG_CONFIG_HOME=" + Aspas(dir + "/config") + " " + Aspas(kLumidoc);
  saida = Rodar("--pdf " + Aspas(dir) + " " + amostra, dir, comConfig);
  ASSERT_EQ(saida.status, 0) << saida.err;
  EXPECT_NE(TextoDoPdf(pdf).find("MEU MODELO"), std::string::npos);

  // The settings file still names the working template here, so an error about ruim.fr3 also shows
  // that --modelo takes precedence over it.
  saida = Rodar("--modelo " + Aspas(dir + "/ruim.fr3") + " --pdf " + Aspas(dir) + " " + amostra,
                dir, comConfig);
  EXPECT_EQ(saida.status, 1);
  EXPECT_NE(saida.err.find(dir + "/ruim.fr3:3:34: atributo desconhecido \"cor\""),
            std::string::npos)
      << saida.err;
}

// The jobs without a window never load Qt Widgets nor Print Support (with the printing system
// behind it, most of a start-up): those belong to lumidoc-janela, which lumidoc hands the
// preview and printing to.
TEST(LumidocPdf, TheProgramWithoutAWindowDoesNotLinkTheWidgets) {
  QTemporaryDir pasta;
  const std::string dir = pasta.path().toStdString();
  // lumidoc-janela is expected in the same folder as lumidoc.
  for (const std::string &programa :
       {kLumidoc, std::filesystem::path(kLumidoc).parent_path().string() + "/lumidoc-janela"}) {
    // readelf -d lists the libraries a binary names directly, without running it. Executar is
    // called without Rodar because the display environment plays no part.
    const Saida saida = Executar("readelf -d " + Aspas(programa), dir + "/stderr.txt");
    ASSERT_EQ(saida.status, 0) << saida.err;
    const bool widgets = saida.out.find("libQt6Widgets") != std::string::npos;
    const bool impressao = saida.out.find("libQt6PrintSupport") != std::string::npos;
    // The expectation flips between the two programs: false for lumidoc, true for lumidoc-janela.
    // The second case proves that the searched name is spelled as readelf prints it, so the first
    // cannot pass on a wrong name.
    EXPECT_EQ(widgets, programa != kLumidoc) << programa;
    EXPECT_EQ(impressao, programa != kLumidoc) << programa;
  }
}

// The PDF without the date it was written: two exports of the same document.
std::string SemData(const std::string &pdf) {
  std::string bytes = Ler(pdf);
  const std::size_t data = bytes.find("/CreationDate (");
  // Erases from "/CreationDate (" up to, but not including, the closing parenthesis, which stays
  // behind in both files being compared. Without the entry the bytes are returned unchanged.
  if (data != std::string::npos) bytes.erase(data, bytes.find(')', data) - data);
  return bytes;
}

// A one-file export notes the font files it used; the next one starts fontconfig on those
// files alone and writes the same PDF. Text the noted faces cannot draw, and a configuration
// that changed since, go back to the system's whole font configuration.
TEST(LumidocFontes, TheNotedFontsGiveTheSamePdf) {
  QTemporaryDir pasta;
  const std::string dir = pasta.path().toStdString();
  const std::string cache = dir + "/cache/lumidoc/fontes";
  const std::string programa = "XDG_CACHE_HOME=" + Aspas(dir + "/cache") + " " + Aspas(kLumidoc);
  const std::string amostra = kExemplos + "/nfe/nfe-exemplo.xml";
  const std::string nome = "/35261212345678000195550010000012341876543219-nfe.pdf";
  auto exportar = [&](const std::string &pdfs, const std::string &xml,
                      const std::string &ambiente = "") {
    const Saida saida = Rodar("--pdf " + Aspas(pdfs) + " " + Aspas(xml), dir, ambiente + programa);
    EXPECT_EQ(saida.status, 0) << saida.err;
  };

  exportar(dir + "/a", amostra);
  const std::string notado = Ler(cache);
  EXPECT_NE(notado.find("\nfamilia Liberation Serif\n"), std::string::npos) << notado;
  EXPECT_NE(notado.find("LiberationSerif-Regular.ttf\n"), std::string::npos) << notado;
  const auto quando = std::filesystem::last_write_time(cache);
  exportar(dir + "/b", amostra);
  EXPECT_EQ(std::filesystem::last_write_time(cache), quando) << "the noted fonts were not used";
  EXPECT_EQ(SemData(dir + "/b" + nome), SemData(dir + "/a" + nome));
  // The DACTE's fonts were noted with the DANFE's: its first run does not start over either.
  exportar(dir + "/cte", kExemplos + "/cte/cte-rodoviario.xml");
  EXPECT_EQ(std::filesystem::last_write_time(cache), quando) << "the DACTE started over";
  exportar(dir + "/cte-sistema", kExemplos + "/cte/cte-rodoviario.xml", "LUMIDOC_FONTES=sistema ");
  for (const auto &pdf : std::filesystem::directory_iterator(dir + "/cte"))
    EXPECT_EQ(SemData(pdf.path().string()),
              SemData(dir + "/cte-sistema/" + pdf.path().filename().string()));

  // Characters no noted face has, drawn from a fallback font.
  std::string xml = Ler(amostra);
  xml.replace(xml.find("<xProd>") + 7, 0, "中文 ");
  std::ofstream(dir + "/cjk.xml") << xml;
  exportar(dir + "/c", dir + "/cjk.xml");
  exportar(dir + "/d", dir + "/cjk.xml", "LUMIDOC_FONTES=sistema ");
  EXPECT_EQ(SemData(dir + "/c" + nome), SemData(dir + "/d" + nome));
  EXPECT_NE(TextoDoPdf(dir + "/c" + nome).find("中文 Caderno"), std::string::npos);

  // A file of the configuration that is not as noted: the whole configuration, noted anew.
  std::string mudado = Ler(cache);
  const std::size_t marca = mudado.find("\nvigia ") + 7;
  mudado.replace(marca, mudado.find(' ', marca) - marca, "0.0:0");
  std::ofstream(cache) << mudado;
  exportar(dir + "/e", amostra);
  EXPECT_EQ(Ler(cache).find("vigia 0.0:0 "), std::string::npos);
  EXPECT_EQ(SemData(dir + "/e" + nome), SemData(dir + "/a" + nome));
}

// The credit line and the user at the foot come from ~/.config/lumidoc/lumidoc.conf: no user
// is printed unless the file names one; the DACTE takes its own section, else the DANFE's.
TEST(LumidocModelo, TheSettingsFileGivesTheCreditLineAndTheUser) {
  const std::string nfe = kExemplos + "/nfe/nfe-exemplo.xml";
  const std::string cte = kExemplos + "/cte/cte-rodoviario.xml";
  const struct {
    const char *nome, *configuracao;
    std::string entrada;
    const char *comando;  // "--pdf" reads the PDF's text, "--dump-data" the data
    std::vector<std::string> presentes, ausentes;
  } casos[] = {
      {"DANFE com Sistema",
       "[DANFE]\nSistema=Sistema de Teste Ltda\n",
       nfe,
       "--pdf",
       {"Sistema de Teste Ltda"},
       {}},
      {"DANFE com Usuario",
       "[DANFE]\nUsuario=Maria Operadora\n",
       nfe,
       "--dump-data",
       {"\"Usuario\": \" - Maria Operadora\""},
       {}},
      {"DANFE sem Usuario", "", nfe, "--dump-data", {"\"Usuario\": \"\""}, {}},
      {"DACTE com Usuario proprio",
       "[DANFE]\nUsuario=Outra\n[DACTE]\nUsuario=Joana Conferente\n",
       cte,
       "--pdf",
       {"Joana Conferente"},
       {"Outra"}},
      {"DACTE com Usuario do DANFE",
       "[DANFE]\nUsuario=Maria Operadora\n",
       cte,
       "--pdf",
       {"Maria Operadora"},
       {}},
      {"DACTE sem Usuario", "", cte, "--pdf", {"DACTE gerado por lumidoc"}, {" - "}},
      {"DACTE sem Usuario nos dados", "", cte, "--dump-data", {"\"Usuario\": \"\""}, {}},
  };
  for (const auto &caso : casos) {
    QTemporaryDir pasta;
    const std::string dir = pasta.path().toStdString();
    std::filesystem::create_directories(dir + "/config/lumidoc");
    std::ofstream(dir + "/config/lumidoc/lumidoc.conf") << caso.configuracao;
    const bool pdf = std::string(caso.comando) == "--pdf";
    const Saida saida =
        Rodar(std::string(caso.comando) + (pdf ? " " + Aspas(dir) : "") + " " + Aspas(caso.entrada),
              dir, "XDG_CONFIG_HOME=" + Aspas(dir + "/config") + " " + Aspas(kLumidoc));
    ASSERT_EQ(saida.status, 0) << caso.nome << ": " << saida.err;
    std::string texto = saida.out;
    if (pdf)
      for (const auto &arquivo : std::filesystem::directory_iterator(dir))
        if (arquivo.path().extension() == ".pdf") texto = TextoDoPdf(arquivo.path().string());
    // The foot's line alone, for the marks that could appear elsewhere on the page.
    if (pdf && std::string(caso.entrada) == cte) {
      const size_t linha = texto.find("DACTE gerado por lumidoc");
      if (linha != std::string::npos) texto = texto.substr(linha, texto.find('\n', linha) - linha);
    }
    for (const std::string &esperado : caso.presentes)
      EXPECT_NE(texto.find(esperado), std::string::npos) << caso.nome << ": " << esperado;
    for (const std::string &ausente : caso.ausentes)
      EXPECT_EQ(texto.find(ausente), std::string::npos) << caso.nome << ": " << ausente;
  }
}

// A CT-e whose modal group holds an integer the model cannot take still prints; standard error
// names the file, the document and the field.
TEST(LumidocPdf, AModalIntegerThatDoesNotFitIsANoteNamingTheFile) {
  QTemporaryDir pasta;
  const std::string dir = pasta.path().toStdString();
  std::string xml;
  {
    std::ifstream in(std::string(LUMIDOC_FIXTURES) +
                     "/../../dacte/fixtures/cte-aereo-perigosos.xml");
    xml.assign(std::istreambuf_iterator<char>(in), {});
  }
  const std::size_t minuta = xml.find("<nMinu>123456789</nMinu>");
  ASSERT_NE(minuta, std::string::npos);
  xml.replace(minuta, 24, "<nMinu>Minuta-12</nMinu>");
  const std::string entrada = dir + "/minuta-cte.xml";
  std::ofstream(entrada) << xml;
  const Saida saida = Rodar("--pdf " + Aspas(dir) + " " + Aspas(entrada), dir);
  EXPECT_TRUE(
      std::filesystem::exists(dir + "/35261212345678000195570010000012341000012347-cte.pdf"));
  EXPECT_NE(saida.err.find("Arquivo \"" + entrada + "\": documento 1: aereo/nMinu: \"Minuta-12\""),
            std::string::npos)
      << saida.err;
  EXPECT_NE(TextoDoPdf(dir + "/35261212345678000195570010000012341000012347-cte.pdf").find("1203"),
            std::string::npos);
}

namespace {

// ---- The 2026 rules: alphanumeric CNPJ and key, the tax reform on the DANFE -----------------

const std::string kReforma =
    std::string(LUMIDOC_FIXTURES) + "/../../nfe/fixtures/nfe400_reforma_alfanumerico.xml";
// The CNPJ inside the key is 12ABC34501DE35, which the page shows as 12.ABC.345/01DE-35. The key
// still has 44 characters, so it is grouped in fours as before.
const char *kChaveComLetras = "35260712ABC34501DE35550010000001231123456787";

TEST(LumidocPdf2026, KeyWithLettersAndTheReformBlockEndToEnd) {
  QTemporaryDir pasta;
  const std::string dir = pasta.path().toStdString();
  const Saida saida = Rodar("--pdf " + Aspas(dir) + " " + Aspas(kReforma), dir);
  ASSERT_EQ(saida.status, 0) << saida.err;
  const std::string arquivo = dir + "/" + kChaveComLetras + "-nfe.pdf";
  EXPECT_EQ(saida.out, arquivo + "\n");
  const std::string texto = TextoDoPdf(arquivo);
  // The item's figures can be checked by hand: on a base of 100,00, 0,10% gives 0,10, 0,02% gives
  // 0,02 and 0,36% gives 0,36, while the IS is 10,00% of 50,00, or 5,00.
  for (const char *esperado :
       {"3526 0712 ABC3 4501 DE35 5500 1000 0001 2311 2345 6787", "12.ABC.345/01DE-35",
        "CÓDIGO DO REGIME TRIBUTÁRIO", "3 - REGIME NORMAL", "TOTAL DO IBS / CBS / IS",
        "VALOR DA CBS", "0,81", "VALOR DO IMPOSTO SELETIVO", "VALOR DA CBS MONOFÁSICA POR RETENÇÃO",
        "4,44", "cClassTrib 200003", "BC IBS/CBS 100,00", "IBS UF 0,10% 0,10", "IBS MUN 0,02% 0,02",
        "CBS 0,36% 0,36", "IS BC 50,00 10,00% 5,00"})
    EXPECT_NE(texto.find(esperado), std::string::npos) << esperado << "\n" << texto;
  // The bar code read back from the printed page is the whole key, letters included.
  if (SaidaDe("command -v zbarimg").empty()) GTEST_SKIP() << "zbarimg is not installed";
  // The name has no extension because pdftoppm adds ".png" itself; the zbarimg call below has to
  // add it back.
  const std::string imagem = dir + "/pagina";
  ASSERT_EQ(
      std::system(
          ("pdftoppm -r 300 -png -singlefile " + Aspas(arquivo) + " " + Aspas(imagem)).c_str()),
      0);
  const std::string lido = SaidaDe("zbarimg -q " + Aspas(imagem + ".png") + " 2>/dev/null");
  // Without --raw, zbarimg puts the symbology before the data, so the match covers both the type
  // of bar code and the whole key.
  EXPECT_NE(lido.find(std::string("CODE-128:") + kChaveComLetras), std::string::npos) << lido;
}

TEST(LumidocPdf2026, NoteWithoutTheReformGroupsHasNoReformBlock) {
  QTemporaryDir pasta;
  const std::string dir = pasta.path().toStdString();
  const Saida saida = Rodar(
      "--pdf " + Aspas(dir) + " " + Aspas(std::string(LUMIDOC_FIXTURES) + "/run-nfe.xml"), dir);
  ASSERT_EQ(saida.status, 0) << saida.err;
  const std::string texto =
      TextoDoPdf(dir + "/35261212345678000195550010000000111123456785-nfe.pdf");
  // This has to come first and stop the test: an empty text would satisfy every absence check in
  // the loop below.
  ASSERT_NE(texto.find("Comercial Ipê Ltda"), std::string::npos) << texto;
  for (const char *ausente : {"IBS", "CBS", "REGIME TRIBUTÁRIO", "cClassTrib"})
    EXPECT_EQ(texto.find(ausente), std::string::npos) << ausente << "\n" << texto;
}

TEST(LumidocDumpData2026, ShowsTheReformData) {
  QTemporaryDir pasta;
  const Saida saida = Rodar("--dump-data " + Aspas(kReforma), pasta.path().toStdString());
  ASSERT_EQ(saida.status, 0) << saida.err;
  const QJsonDocument json = QJsonDocument::fromJson(QByteArray::fromStdString(saida.out));
  const QJsonObject dados = json.object()[QStringLiteral("documents")]
                                .toArray()[0]
                                .toObject()[QStringLiteral("datasets")]
                                .toObject();
  const QJsonArray reforma = dados[QStringLiteral("ReformaTributaria")].toArray();
  ASSERT_EQ(reforma.size(), 1);
  // The total is a JSON number, whereas the item's tax fields below are text already formatted
  // with a decimal comma. A change of type on either side fails here.
  EXPECT_DOUBLE_EQ(reforma[0].toObject()[QStringLiteral("vNFTot")].toDouble(), 155.98);
  EXPECT_EQ(reforma[0].toObject()[QStringLiteral("CRT")].toString(),
            QStringLiteral("3 - REGIME NORMAL"));
  // Index 1 is the second item of the note, the one with the selective tax.
  const QJsonObject item = dados[QStringLiteral("DadosProdutos")].toArray()[1].toObject();
  EXPECT_EQ(item[QStringLiteral("vIS")].toString(), QStringLiteral("5,00"));
  EXPECT_EQ(item[QStringLiteral("pCBS")].toString(), QStringLiteral("0,90"));
}

}  // namespace

namespace {

// The field reference for template authors: the same text as docs/campos.md, with no file and
// no display; the help lists the option.
TEST(LumidocCampos, PrintsTheFieldReferenceOfTheDocs) {
  QTemporaryDir pasta;
  const std::string dir = pasta.path().toStdString();
  const Saida saida = Rodar("--campos", dir);
  ASSERT_EQ(saida.status, 0) << saida.err;
  EXPECT_EQ(saida.err, "");
  // Compared inside EXPECT_TRUE so that a mismatch prints the command that regenerates the
  // document instead of both texts in full.
  EXPECT_TRUE(saida.out == Ler(LUMIDOC_DOCS "/campos.md"))
      << "lumidoc --campos difere de docs/campos.md; regenere-o com\n"
         "  build/src/viewer/lumidoc --campos > docs/campos.md";
  // These rows are checked apart from the file, so regenerating the document cannot hide the loss
  // of a dataset or a changed field.
  for (const char *esperado : {"### `Identificacao`", "| `NNF` | texto | 11 |",
                               "### `ModalRodoviario`", "| `qrCodCTe` | texto | 1000 |"})
    EXPECT_NE(saida.out.find(esperado), std::string::npos) << esperado;
  EXPECT_NE(Rodar("--help", dir).out.find("--campos"), std::string::npos);
}

}  // namespace

// The signature check's settings come from the same file: a chain folder that cannot be read is
// the check's own error (exit 2), named in Portuguese.
TEST(LumidocModelo, TheSettingsFileGivesTheCertificateFolder) {
  QTemporaryDir pasta;
  const std::string dir = pasta.path().toStdString();
  std::filesystem::create_directories(dir + "/config/lumidoc");
  // The folder "nenhuma" is never created, so the check fails on its settings before the signature
  // of the sample can matter.
  std::ofstream(dir + "/config/lumidoc/lumidoc.conf")
      << "[Assinatura]\nCertificados=" << dir << "/nenhuma\n";
  const Saida saida = Rodar("--verificar " + Aspas(kExemplos + "/nfe/nfe-exemplo.xml"), dir,
                            "XDG_CONFIG_HOME=" + Aspas(dir + "/config") + " " + Aspas(kLumidoc));
  EXPECT_EQ(saida.status, 2) << saida.err;
  EXPECT_NE(saida.err.find("Não foi possível ler a pasta de certificados " + dir +
                           "/nenhuma: o arquivo ou a pasta não existe."),
            std::string::npos)
      << saida.err;
}
