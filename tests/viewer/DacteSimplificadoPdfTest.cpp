// The DACTE of a CT-e Simplificado as its reader sees it: the PDF that `lumidoc --pdf` writes,
// read back with pdftotext, its QR code and key bar code decoded with zbarimg, the deliveries
// continued over the sheets, and the charge of fines and interest among the observations of an
// ordinary CT-e; --info and --dump-data on the same files.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdlib>
#include <fstream>
#include <string>

#include "support/Comando.h"

namespace {

using namespace lumidoc::testing;

const std::string kLumidoc = LUMIDOC_EXE;
const std::string kFixtures = CTE_FIXTURES;
const std::string kExemplos = LUMIDOC_EXAMPLES;

Saida Rodar(const std::string &argumentos, const std::string &pasta) {
  return Executar(
      "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= " + Aspas(kLumidoc) + " " + argumentos,
      pasta + "/stderr.txt");
}

std::string Comando(const std::string &comando, const std::string &pasta) {
  return Executar(comando, pasta + "/stderr-ferramenta.txt").out;
}

// The PDF of one file, written in `pasta`; its path.
std::string Pdf(const std::string &xml, const std::string &pasta, const std::string &chave) {
  const Saida saida = Rodar("--pdf " + Aspas(pasta) + " " + Aspas(xml), pasta);
  EXPECT_EQ(saida.status, 0) << saida.err;
  const std::string pdf = pasta + "/" + chave + "-cte.pdf";
  EXPECT_EQ(saida.out, pdf + "\n");
  return pdf;
}

size_t Contar(const std::string &texto, const std::string &parte) {
  size_t n = 0;
  for (size_t at = texto.find(parte); at != std::string::npos; at = texto.find(parte, at + 1)) ++n;
  return n;
}

constexpr const char *kChaveRodo = "41261198765432000110570030000007051000007052";

TEST(DacteSimplificadoPdf, RoadDeliveriesTakerTotalsAndTaxes) {
  QTemporaryDir pasta;
  const std::string dir = pasta.path().toStdString();
  const std::string pdf = Pdf(kFixtures + "/ctesimp_rodo_proc.xml", dir, kChaveRodo);
  const std::string texto = Comando("pdftotext -layout " + Aspas(pdf) + " -", dir);
  for (const char *esperado : {"DACTE SIMPLIFICADO",
                               "5 - SIMPLIFICADO",
                               "Redespacho",
                               "FOLHA",
                               "1/1",
                               "4126 1198 7654 3200 0110 5700 3000 0007 0510 0000 7052",
                               "141260000007051",
                               "TOMADOR DO SERVIÇO:",
                               "MARIA TOMADORA DE TESTE",
                               "TOMADOR: OUTROS",
                               "maria@tomadora.test",
                               "123.456.789-09",
                               "PECAS AUTOMOTIVAS",
                               "PESO BRUTO AFERIDO PELO TRANSPORTADOR (KG)",
                               "PALETES (UND)",
                               "42 (UND)",
                               "ENTREGAS",
                               "CURITIBA - FLORIANOPOLIS",
                               "CURITIBA - BLUMENAU",
                               "NF-e 41261111111111000111550010000001011000001010",
                               "CT-e PARC. 41261122222222000122570010000003031000003034",
                               "NF-e PARC. 41261133333333000133550010000004051000004051",
                               "VALOR TOTAL DA PRESTAÇÃO",
                               "500,00",
                               "VALOR TOTAL A RECEBER",
                               "490,00",
                               "VALOR TOTAL LÍQUIDO DA PRESTAÇÃO",
                               "495,00",
                               "IBS E CBS - TOTAL DAS ENTREGAS",
                               "4,50",
                               "00 - TRIBUTAÇÃO NORMAL DO ICMS",
                               "ENTREGAS DA ROTA SUL",
                               "87654321",
                               "EMITIDO EM AMBIENTE DE HOMOLOGAÇÃO"})
    EXPECT_NE(texto.find(esperado), std::string::npos) << esperado << "\n" << texto;
  // The delivery's values only on its first document's line.
  EXPECT_EQ(Contar(texto, "310,00"), 1u) << texto;
  // Blocks with no data source in a Simplificado are not printed.
  for (const char *ausente : {"REMETENTE", "DESTINATÁRIO", "EXPEDIDOR", "LOTAÇÃO", "SUBSTITUI"})
    EXPECT_EQ(texto.find(ausente), std::string::npos) << ausente;

  if (Comando("command -v zbarimg", dir).empty()) GTEST_SKIP() << "zbarimg is not installed";
  const std::string imagem = dir + "/pagina";
  ASSERT_EQ(
      std::system(("pdftoppm -r 300 -png -singlefile " + Aspas(pdf) + " " + Aspas(imagem)).c_str()),
      0);
  const std::string lido = Comando("zbarimg -q " + Aspas(imagem + ".png"), dir);
  EXPECT_NE(lido.find(std::string("QR-Code:https://dfe-portal.svrs.rs.gov.br/cte/qrCode?chCTe=") +
                      kChaveRodo + "&tpAmb=2"),
            std::string::npos)
      << lido;
  EXPECT_NE(lido.find(std::string("CODE-128:") + kChaveRodo), std::string::npos) << lido;
}

TEST(DacteSimplificadoPdf, SubstitutionShowsTheReplacedCTeAndTheDocumentLevelIBSCBS) {
  QTemporaryDir pasta;
  const std::string dir = pasta.path().toStdString();
  const std::string pdf = Pdf(kFixtures + "/ctesimp_substituicao_aereo.xml", dir,
                              "41261198765432000110570030000007061000007068");
  const std::string texto = Comando("pdftotext -layout " + Aspas(pdf) + " -", dir);
  for (const char *esperado :
       {"6 - SUBSTITUIÇÃO DO SIMPLIFICADO", "Subcontratação", "AÉREO", "SUBSTITUI O CT-E",
        "4126 1198 7654 3200 0110 5700 3000 0006 9910 0000 6990", "TOMADOR: DESTINATÁRIO",
        "DESTINATARIO TOMADOR LTDA", "CT-e ANT.", "PESO BASE DO CÁLCULO DO FRETE",
        "IBS E CBS - TOTAL DAS ENTREGAS", "000 / 000001", "5,76", "VALOR TOTAL DO DOCUMENTO",
        "646,40", "12345678901"})
    EXPECT_NE(texto.find(esperado), std::string::npos) << esperado << "\n" << texto;
  EXPECT_EQ(texto.find("HOMOLOGAÇÃO"), std::string::npos);
}

// A CT-e Simplificado of `entregas` deliveries of two NF-e each, written from the road fixture.
std::string MuitasEntregas(int entregas, const std::string &pasta) {
  const std::string base = Ler(kFixtures + "/ctesimp_rodo_proc.xml");
  const size_t de = base.find("<det nItem=\"1\">");
  const size_t ate = base.find("<infModal");
  std::string dets;
  for (int i = 1; i <= entregas; ++i) {
    const std::string n = std::to_string(1000 + i);
    dets += "<det nItem=\"" + std::to_string(i) +
            "\"><cMunIni>4106902</cMunIni><xMunIni>CURITIBA</xMunIni><cMunFim>4205407</cMunFim>"
            "<xMunFim>DESTINO " +
            n + "</xMunFim><vPrest>" + n + ".00</vPrest><vRec>" + n +
            ".00</vRec><infNFe><chNFe>4126111111111100011155001000000" + n +
            "1000001010</chNFe></infNFe><infNFe><chNFe>4126111111111100011155001000000" + n +
            "2000001010</chNFe></infNFe></det>";
  }
  const std::string xml = base.substr(0, de) + dets + base.substr(ate);
  const std::string caminho = pasta + "/muitas-entregas-cte.xml";
  std::ofstream(caminho, std::ios::binary) << xml;
  return caminho;
}

TEST(DacteSimplificadoPdf, ManyDeliveriesContinueOverTheSheetsUnderTheRepeatedTitle) {
  QTemporaryDir pasta;
  const std::string dir = pasta.path().toStdString();
  const std::string pdf = Pdf(MuitasEntregas(150, dir), dir, kChaveRodo);
  const std::string paginas = Comando("pdfinfo " + Aspas(pdf) + " | grep Pages", dir);
  const int total = std::atoi(paginas.substr(paginas.find(':') + 1).c_str());
  ASSERT_GE(total, 3) << paginas;
  for (int pagina = 1; pagina <= total; ++pagina) {
    SCOPED_TRACE(pagina);
    const std::string texto = Comando("pdftotext -layout -f " + std::to_string(pagina) + " -l " +
                                          std::to_string(pagina) + " " + Aspas(pdf) + " -",
                                      dir);
    EXPECT_NE(texto.find(std::to_string(pagina) + "/" + std::to_string(total)), std::string::npos);
    EXPECT_NE(texto.find("DACTE SIMPLIFICADO"), std::string::npos);
    // The table's title on every sheet that holds deliveries; the totals after the last one.
    if (texto.find("DESTINO 1") != std::string::npos) {
      EXPECT_NE(texto.find("ENTREGAS"), std::string::npos) << texto;
    }
    if (pagina == total) {
      EXPECT_NE(texto.find("VALOR TOTAL DA PRESTAÇÃO"), std::string::npos) << texto;
    }
  }
  const std::string todo = Comando("pdftotext -layout " + Aspas(pdf) + " -", dir);
  // Every delivery printed once, every key once.
  for (int i = 1; i <= 150; ++i) {
    const std::string n = std::to_string(1000 + i);
    EXPECT_EQ(Contar(todo, "DESTINO " + n), 1u) << n;
  }
  EXPECT_EQ(Contar(todo, "NF-e 4126111111111100011155001000000"), 300u);
}

TEST(DacteSimplificadoPdf, FinesAndInterestAmongTheObservationsOfAnOrdinaryCTe) {
  QTemporaryDir pasta;
  const std::string dir = pasta.path().toStdString();
  std::string xml = Ler(kExemplos + "/cte/cte-rodoviario.xml");
  const size_t fimIde = xml.find("</ide>");
  ASSERT_NE(fimIde, std::string::npos);
  xml.insert(fimIde,
             "<gMultaJuros><chCTeRef>41261098765432000110570030000006001000006002</chCTeRef>"
             "</gMultaJuros>");
  const std::string caminho = dir + "/multa-cte.xml";
  std::ofstream(caminho, std::ios::binary) << xml;
  const Saida saida = Rodar("--pdf " + Aspas(dir) + " " + Aspas(caminho), dir);
  ASSERT_EQ(saida.status, 0) << saida.err;
  const std::string texto =
      Comando("pdftotext -layout " + Aspas(saida.out.substr(0, saida.out.size() - 1)) + " -", dir);
  EXPECT_NE(texto.find("CT-e DE MULTA E JUROS — referente ao CT-e "
                       "4126 1098 7654 3200 0110 5700 3000 0006 0010 0000 6002"),
            std::string::npos)
      << texto;
}

TEST(DacteSimplificadoInfo, InfoAndDumpDataTakeItAsACTe) {
  QTemporaryDir pasta;
  const std::string dir = pasta.path().toStdString();
  const std::string xml = kFixtures + "/ctesimp_rodo_proc.xml";
  const Saida info = Rodar("--info " + Aspas(xml), dir);
  EXPECT_EQ(info.status, 0) << info.err;
  EXPECT_NE(info.out.find("Documentos: 1"), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("CT-e Simplificado 705, série 3"), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("DACTE_SIMPLIFICADO.fr3"), std::string::npos) << info.out;
  const Saida dados = Rodar("--dump-data " + Aspas(xml), dir);
  EXPECT_EQ(dados.status, 0) << dados.err;
  EXPECT_NE(dados.out.find("\"Entregas\": [{\"Item\": \"1\""), std::string::npos) << dados.out;
  EXPECT_NE(dados.out.find("\"VTPrestLiq\": 495"), std::string::npos);
}

}  // namespace
