// The MDF-e side of the program as users run it: the side follows the content whatever the
// path, the DAMDFE's PDF is named "<key>-mdfe.pdf", --dump-data and --info describe it, and the
// form comes from --formato or the settings file.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/Comando.h"

namespace {

using namespace lumidoc::testing;

const std::string kMDFe = std::string(LUMIDOC_EXAMPLES) + "/mdfe/mdfe-rodoviario.xml";
const char *kChave = "35260612345678000199580010000001231000001230";

Saida Rodar(const std::string &argumentos, const std::string &pasta,
            const std::string &ambiente = {}) {
  return Executar("env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= XDG_CONFIG_HOME=" +
                      Aspas(pasta + "/config") + " " + ambiente + " " + Aspas(LUMIDOC_EXE) + " " +
                      argumentos,
                  pasta + "/stderr.txt");
}

// A copy of the example under a path that names another side.
std::string CopiaComo(const std::string &pasta, const char *nome) {
  const std::string copia = pasta + "/" + nome;
  std::filesystem::copy_file(kMDFe, copia);
  return copia;
}

TEST(LumidocMDFe, TheContentDecidesTheSideAndThePdfIsNamedAfterTheKey) {
  for (const char *nome : {"manifesto.xml", "cte-do-dia.xml"}) {
    SCOPED_TRACE(nome);
    QTemporaryDir temporaria;
    const std::string dir = temporaria.path().toStdString();
    const std::string xml = CopiaComo(dir, nome);
    const auto saida = Rodar("--pdf " + Aspas(dir + "/pdf") + " " + Aspas(xml), dir);
    ASSERT_EQ(saida.status, 0) << saida.err;
    const std::string pdf = dir + "/pdf/" + kChave + "-mdfe.pdf";
    EXPECT_EQ(saida.out, pdf + "\n");
    EXPECT_EQ(saida.err.find("lido como"), std::string::npos) << saida.err;
    const std::string texto = SaidaDe("pdftotext " + Aspas(pdf) + " -");
    for (const char *esperado : {"DAMDFE", "Modal Rodoviário de Carga", "MOTORISTA INCLUIDO",
                                 "Manifesto de exemplo do projeto."})
      EXPECT_NE(texto.find(esperado), std::string::npos) << esperado;
    const std::string info = SaidaDe("pdfinfo " + Aspas(pdf));
    EXPECT_NE(info.find("Title:           DAMDFE nº 000.000.123, série 1"), std::string::npos)
        << info;
    EXPECT_NE(info.find(std::string("Subject:         ") + kChave), std::string::npos) << info;
  }
}

TEST(LumidocMDFe, DumpDataAndInfoDescribeTheManifest) {
  QTemporaryDir temporaria;
  const std::string dir = temporaria.path().toStdString();
  const auto dados = Rodar("--dump-data " + Aspas(kMDFe), dir);
  ASSERT_EQ(dados.status, 0) << dados.err;
  const QJsonArray documentos = QJsonDocument::fromJson(QByteArray::fromStdString(dados.out))
                                    .object()
                                    .value(QStringLiteral("documents"))
                                    .toArray();
  ASSERT_EQ(documentos.size(), 1);
  const QJsonObject tabelas = documentos[0].toObject().value(QStringLiteral("datasets")).toObject();
  EXPECT_EQ(tabelas.value(QStringLiteral("Identificacao"))[0][QStringLiteral("Id")].toString(),
            QString::fromLatin1(kChave));
  EXPECT_EQ(tabelas.value(QStringLiteral("Documentos")).toArray().size(), 2);
  EXPECT_EQ(tabelas.value(QStringLiteral("Condutores")).toArray().size(), 3);

  const auto info = Rodar("--info " + Aspas(kMDFe), dir);
  ASSERT_EQ(info.status, 0) << info.err;
  for (const char *esperado :
       {"Tipo: MDF-e", "DAMDFE.fr3", "1. MDF-e 123, série 1",
        "Chave de acesso: 3526 0612 3456 7800 0199 5800 1000 0001 2310 0000 1230",
        "Emitente: TRANSPORTES TESTE & CIA", "Modal: 1 - Rodoviário   SP -> RS   Documentos: 2",
        "Protocolo: 935260000000123 (100 - Autorizado o uso do MDF-e)"})
    EXPECT_NE(info.out.find(esperado), std::string::npos) << esperado << "\n" << info.out;
}

TEST(LumidocMDFe, TheFormComesFromTheOptionOrTheSettings) {
  struct Caso {
    const char *nome, *opcao, *configuracao, *tamanho, *aviso;
  };
  const Caso casos[] = {
      {"default", "", "", "595.276 x 841.89", nullptr},
      {"option", "--formato paisagem", "", "841.89 x 595.276", nullptr},
      {"settings", "", "[DAMDFE]\nFormato=paisagem\n", "841.89 x 595.276", nullptr},
      {"option over settings", "--formato retrato", "[DAMDFE]\nFormato=paisagem\n",
       "595.276 x 841.89", nullptr},
      {"unknown setting", "", "[DAMDFE]\nFormato=etiqueta\n", "595.276 x 841.89",
       "formato \"etiqueta\" não vale para o DAMDFE"},
  };
  for (const Caso &caso : casos) {
    SCOPED_TRACE(caso.nome);
    QTemporaryDir temporaria;
    const std::string dir = temporaria.path().toStdString();
    std::filesystem::create_directories(dir + "/config/lumidoc");
    std::ofstream(dir + "/config/lumidoc/lumidoc.conf") << caso.configuracao;
    const auto saida =
        Rodar(std::string(caso.opcao) + " --pdf " + Aspas(dir) + " " + Aspas(kMDFe), dir);
    ASSERT_EQ(saida.status, 0) << saida.err;
    const std::string info = SaidaDe("pdfinfo " + Aspas(dir + "/" + kChave + "-mdfe.pdf"));
    EXPECT_NE(info.find(caso.tamanho), std::string::npos) << info;
    if (caso.aviso) {
      EXPECT_NE(saida.err.find(caso.aviso), std::string::npos) << saida.err;
    }
  }
  // The option also names the NF-e's forms: one of those prints the DAMDFE in portrait and
  // says so; a name of no form is a usage error.
  QTemporaryDir temporaria;
  const std::string pasta = temporaria.path().toStdString();
  const auto daNFe = Rodar("--formato etiqueta --pdf " + Aspas(pasta) + " " + Aspas(kMDFe), pasta);
  EXPECT_EQ(daNFe.status, 0) << daNFe.err;
  EXPECT_NE(daNFe.err.find("formato \"etiqueta\" não vale para o DAMDFE"), std::string::npos)
      << daNFe.err;
  const auto errada = Rodar("--formato A3 --pdf x " + Aspas(kMDFe), pasta);
  EXPECT_EQ(errada.status, 2);
  EXPECT_NE(errada.err.find("formato desconhecido: A3"), std::string::npos) << errada.err;
}

}  // namespace
