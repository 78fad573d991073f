// The DAMDFE end to end: each modal and each status exported to PDF with the shipped template,
// read back with pdftotext, its QR code and key bar code decoded with zbarimg; the form chosen
// by the setting; a 2,000-key list continued over numbered sheets.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "LmdMDFe.h"
#include "LmdMDFeDAMDFEFR.h"
#include "MDFeExemplo.h"

namespace {

using namespace lumidoc::mdfe;
using mdfe_teste::Exemplo;

QString Rodar(const QString &programa, const QStringList &argumentos) {
  QProcess processo;
  processo.start(programa, argumentos);
  if (!processo.waitForFinished(120000)) return {};
  return QString::fromUtf8(processo.readAllStandardOutput());
}

struct Pdf {
  QString texto, codigos, info;
  QString marca;  // the mark across the pages (drawn rotated: read from the data set)
};

// The PDF of the file's manifests, its text, its page details and the codes of its first page.
Pdf Imprimir(const std::string &xml, const QString &pasta,
             TFormatoDAMDFE formato = TFormatoDAMDFE::Retrato) {
  TLmdMDFe componente;
  EXPECT_TRUE(componente.Manifestos().LoadFromString(xml));
  TLmdMDFeDAMDFEFR damdfe;
  damdfe.SetLmdMDFe(&componente);
  damdfe.FastFile = std::string(DAMDFE_TEMPLATES) + "/DAMDFE.fr3";
  damdfe.Formato = formato;
  damdfe.SetPathPDF(pasta.toStdString());
  damdfe.ImprimirDAMDFEPDF();
  Pdf pdf;
  pdf.marca = std::get<QString>(damdfe.cdsParametros.ValueOf(QStringLiteral("Situacao")));
  const QString arquivo = QString::fromStdString(damdfe.ArquivoPDF());
  EXPECT_TRUE(
      arquivo.endsWith(QString::fromLatin1(componente.Manifestos()[0].MDFe().Chave().c_str()) +
                       QStringLiteral("-mdfe.pdf")))
      << arquivo.toStdString();
  pdf.texto = Rodar(QStringLiteral("pdftotext"), {arquivo, QStringLiteral("-")}).simplified();
  pdf.info = Rodar(QStringLiteral("pdfinfo"), {arquivo});
  const QString imagem = QDir(pasta).filePath(QStringLiteral("pagina"));
  Rodar(QStringLiteral("pdftoppm"),
        {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-f"),
         QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), arquivo, imagem});
  QString png = imagem + QStringLiteral("-1.png");
  for (const char *sufixo : {"-01.png", "-001.png", "-0001.png"})
    if (!QFile::exists(png)) png = imagem + QString::fromLatin1(sufixo);
  pdf.codigos =
      Rodar(QStringLiteral("zbarimg"), {QStringLiteral("-q"), QStringLiteral("--raw"), png});
  return pdf;
}

struct Caso {
  const char *nome;
  Exemplo exemplo;
  QString marca;
  std::vector<QString> textos;
  std::vector<QString> ausentes;
};

Exemplo ComModal(const char *modal, const char *grupo) {
  Exemplo e;
  e.modal = modal;
  e.infModal = grupo;
  e.protocolo = mdfe_teste::Protocolo(e.chave);
  return e;
}

Exemplo ComProtocolo(int cStat = 100, const std::string &depois = {}, const char *tpAmb = "1") {
  Exemplo e;
  e.protocolo = mdfe_teste::Protocolo(e.chave, cStat, tpAmb);
  e.depois = depois;
  return e;
}

Exemplo EmContingencia() {
  Exemplo e;
  e.tpEmis = "2";
  return e;
}

std::vector<Caso> Casos() {
  const std::string k = mdfe_teste::kChave;
  return {
      {"rodoviario com protocolo",
       ComProtocolo(),
       {},
       {"DAMDFE",
        "Modal Rodoviário de Carga",
        "3526.0612.3456.7800.0199.5800.1000.0001.2310.0000.1230",
        "935260000000123 15/06/2026 10:21:00",
        "000.000.123",
        "TRANSPORTES TESTE & CIA",
        "ABC1D23",
        "XYZ9A87",
        "MOTORISTA DOIS",
        "111.444.777-35",
        "998877",
        "123456789012",
        "CONTRATANTE TESTE",
        "PIX chave@pix.example",
        "SEGURADORA X",
        "AV-1, AV-2",
        "PECAS",
        "12.345,67",
        "1.500,5000",
        "3526 0612 3456 7800 0155 0010 0000 0001 1000 0000 0100",
        "3509502 - Campinas",
        "PR / SC",
        "FOLHA 1/1"},
       {"ENCERRADO", "CANCELADO", "SEM VALOR FISCAL", "CONTINGÊNCIA"}},
      {"aereo",
       ComModal("2", mdfe_teste::kAereo),
       {},
       {"Modal Aéreo de Carga", "PRABCD", "AB1234", "SBGR", "SBPA", "15/06/2026"},
       {"VEÍCULOS"}},
      {"aquaviario",
       ComModal("3", mdfe_teste::kAquav),
       {},
       {"Modal Aquaviário de Carga", "EMB001", "NAVIO TESTE", "T01 - TERMINAL SANTOS",
        "T02 - TERMINAL RIO GRANDE", "B1 BALSA UM"},
       {"VEÍCULOS"}},
      {"ferroviario",
       ComModal("4", mdfe_teste::kFerrov),
       {},
       {"Modal Ferroviário de Carga", "P12", "ZAR", "ZPN", "INFORMAÇÕES DOS VAGÕES", "1234567",
        "7654321", "61,000"},
       {"VEÍCULOS"}},
      {"encerrado por evento",
       ComProtocolo(100, mdfe_teste::RetEvento(k, "110112", 135)),
       "ENCERRADO",
       {"Encerramento registrado em 16/06/2026 09:00:00, protocolo 935260000000200"},
       {"CANCELADO"}},
      {"encerramento rejeitado",
       ComProtocolo(100, mdfe_teste::RetEvento(k, "110112", 580)),
       {},
       {"DAMDFE"},
       {"ENCERRADO", "Encerramento"}},
      {"cancelado por evento",
       ComProtocolo(100, mdfe_teste::RetEvento(k, "110111", 135)),
       "MDF-e CANCELADO",
       {"Cancelamento registrado"},
       {"ENCERRADO"}},
      {"condutor incluido",
       ComProtocolo(100, mdfe_teste::ProcEventoCondutor(k, "NOVO MOTORISTA", "33366699911", 135)),
       {},
       {"NOVO MOTORISTA", "333.666.999-11",
        "incluído em 16/06/2026 09:00:00, protocolo 935260000000300"},
       {}},
      {"homologacao pelo protocolo",
       ComProtocolo(100, {}, "2"),
       {},
       {"EMITIDO EM AMBIENTE DE HOMOLOGAÇÃO – SEM VALOR FISCAL"},
       {}},
      {"protocolo de cancelamento",
       ComProtocolo(101),
       "MDF-e CANCELADO",
       {"PROTOCOLO DE CANCELAMENTO", "935260000000123 15/06/2026 10:21:00"},
       {"PROTOCOLO DE AUTORIZAÇÃO DE USO"}},
      {"protocolo de encerramento",
       ComProtocolo(103),
       "ENCERRADO",
       {"PROTOCOLO DE ENCERRAMENTO"},
       {}},
      {"rejeitado",
       ComProtocolo(204),
       "MDF-e NÃO AUTORIZADO – SEM VALOR FISCAL",
       {"NÃO AUTORIZADO: 204 - Autorizado o uso do MDF-e"},
       {"935260000000123"}},
      {"sem protocolo",
       Exemplo(),
       "SEM PROTOCOLO DE AUTORIZAÇÃO – SEM VALOR FISCAL",
       {"SEM PROTOCOLO DE AUTORIZAÇÃO DE USO"},
       {"935260000000123"}},
      {"contingencia",
       EmContingencia(),
       {},
       {"EMISSÃO EM CONTINGÊNCIA",
        "Obrigatória a autorização em 168 horas após esta emissão (15/06/2026 10:20)"},
       {"SEM PROTOCOLO DE AUTORIZAÇÃO"}},
  };
}

TEST(Damdfe, PrintsEachModalAndStatus) {
  for (const Caso &caso : Casos()) {
    SCOPED_TRACE(caso.nome);
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const Pdf pdf = Imprimir(caso.exemplo.Xml(), pasta.path());
    ASSERT_FALSE(pdf.texto.isEmpty());
    EXPECT_EQ(pdf.marca, caso.marca);
    for (const QString &texto : caso.textos)
      EXPECT_TRUE(pdf.texto.contains(texto.simplified())) << texto.toStdString();
    for (const QString &texto : caso.ausentes)
      EXPECT_FALSE(pdf.texto.contains(texto)) << texto.toStdString();
    const QStringList codigos = pdf.codigos.split('\n');
    EXPECT_TRUE(codigos.contains(QString::fromLatin1(mdfe_teste::kChave)))
        << pdf.codigos.toStdString();
    EXPECT_TRUE(codigos.contains(QStringLiteral("https://portal.example/mdfe/qrCode?chMDFe=") +
                                 QString::fromLatin1(mdfe_teste::kChave) +
                                 QStringLiteral("&tpAmb=1")))
        << pdf.codigos.toStdString();
  }
}

TEST(Damdfe, TheFormFollowsTheSetting) {
  struct Forma {
    TFormatoDAMDFE formato;
    const char *tamanho;
  };
  for (const Forma &f : {Forma{TFormatoDAMDFE::Retrato, "595.276 x 841.89"},
                         Forma{TFormatoDAMDFE::Paisagem, "841.89 x 595.276"}}) {
    QTemporaryDir pasta;
    const Pdf pdf = Imprimir(ComProtocolo().Xml(), pasta.path(), f.formato);
    EXPECT_TRUE(pdf.info.contains(QString::fromLatin1(f.tamanho))) << pdf.info.toStdString();
    EXPECT_TRUE(pdf.texto.contains(QStringLiteral("MOTORISTA DOIS")));
    EXPECT_TRUE(pdf.codigos.split('\n').contains(QString::fromLatin1(mdfe_teste::kChave)));
  }
  TFormatoDAMDFE lido = TFormatoDAMDFE::Retrato;
  EXPECT_TRUE(LerFormatoDAMDFE(" Paisagem ", lido));
  EXPECT_EQ(lido, TFormatoDAMDFE::Paisagem);
  EXPECT_FALSE(LerFormatoDAMDFE("simplificado", lido));
}

TEST(Damdfe, AnAlphanumericKeyIsEncodedWhole) {
  Exemplo e;
  e.chave = mdfe_teste::kChaveAlfanumerica;
  e.qrCode.clear();
  e.protocolo = mdfe_teste::Protocolo(e.chave);
  QTemporaryDir pasta;
  const Pdf pdf = Imprimir(e.Xml(), pasta.path());
  EXPECT_TRUE(pdf.codigos.split('\n').contains(QString::fromLatin1(mdfe_teste::kChaveAlfanumerica)))
      << pdf.codigos.toStdString();
  EXPECT_TRUE(pdf.texto.contains(QStringLiteral("MDF-e sem QR Code")));
}

// The QR code lies outside the signed element: one that names another document is not drawn.
TEST(Damdfe, AQrCodeOfAnotherDocumentIsNotDrawn) {
  // Each address and whether it is drawn.
  const std::string k = mdfe_teste::kChave;
  const std::string outra = mdfe_teste::ChaveDoItem(7, "58");
  const std::string casos[][2] = {
      {"https://p.example/qr?chMDFe=" + k + "&amp;tpAmb=1", "1"},
      {"http://p.example/qr?tpAmb=1&amp;chMDFe=" + k, "1"},
      {"https://p.example/qr?chMDFe=" + outra + "&amp;tpAmb=1", ""},
      {"https://p.example/qr?chMDFe=" + k + "0&amp;tpAmb=1", ""},
      {"javascript:alert(1)?chMDFe=" + k, ""},
  };
  for (const auto &caso : casos) {
    SCOPED_TRACE(caso[0]);
    Exemplo e = ComProtocolo();
    e.qrCode = caso[0];
    QTemporaryDir pasta;
    const Pdf pdf = Imprimir(e.Xml(), pasta.path());
    const bool desenhado = pdf.codigos.contains(QStringLiteral("chMDFe="));
    EXPECT_EQ(desenhado, !caso[1].empty()) << pdf.codigos.toStdString();
    EXPECT_EQ(pdf.texto.contains(QStringLiteral("QR Code do XML não corresponde a este MDF-e")),
              caso[1].empty());
  }
}

TEST(Damdfe, TwoThousandKeysContinueOverNumberedSheets) {
  Exemplo e;
  e.infDoc = mdfe_teste::MunicipioComNFe(2000);
  e.qNFe = "2000";
  e.protocolo = mdfe_teste::Protocolo(e.chave);
  QTemporaryDir pasta;
  const Pdf pdf = Imprimir(e.Xml(), pasta.path());
  const int paginas =
      pdf.info.section(QStringLiteral("Pages:"), 1).simplified().section(' ', 0, 0).toInt();
  EXPECT_GT(paginas, 10);
  // The sheet number in the identification row and at the foot of every sheet.
  EXPECT_GE(pdf.texto.count(QStringLiteral("%1/%1").arg(paginas)), 2);
  EXPECT_TRUE(pdf.texto.contains(QStringLiteral("FOLHA %1/%1").arg(paginas)));
  // The first and the last key, each printed once.
  for (int n : {1, 2000}) {
    const QString chave = QString::fromStdString(mdfe_teste::ChaveDoItem(n));
    QString agrupada;
    for (int i = 0; i < chave.size(); i += 4)
      agrupada += (i ? QStringLiteral(" ") : QString()) + chave.mid(i, 4);
    EXPECT_EQ(pdf.texto.count(agrupada), 1) << agrupada.toStdString();
  }
}

}  // namespace
