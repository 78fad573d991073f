// The DANFE as the accountant and the inspector read it: the PDF that `lumidoc --pdf` writes
// for the project's own documents, read back with pdftotext (and the NFC-e QR code with
// zbarimg, from the page rendered at the usual thermal printer resolutions).
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <string>
#include <vector>

namespace {

const QString kLumidoc = QStringLiteral(LUMIDOC_EXE);
const QString kFixtures = QStringLiteral(DANFE_PDF_FIXTURES);
const QString kExemplos = QStringLiteral(LUMIDOC_EXAMPLES);

struct Execucao {
  int status = -1;
  QString saida, erros;
};

Execucao Executar(const QString &programa, const QStringList &argumentos) {
  QProcess processo;
  QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
  ambiente.remove(QStringLiteral("DISPLAY"));
  ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  processo.setProcessEnvironment(ambiente);
  processo.start(programa, argumentos);
  Execucao e;
  if (!processo.waitForFinished(120000)) return e;
  e.status = processo.exitStatus() == QProcess::NormalExit ? processo.exitCode() : -1;
  e.saida = QString::fromUtf8(processo.readAllStandardOutput());
  e.erros = QString::fromUtf8(processo.readAllStandardError());
  return e;
}

bool TemFerramenta(const char *nome) {
  return Executar(QStringLiteral("sh"),
                  {QStringLiteral("-c"), QStringLiteral("command -v %1").arg(QLatin1String(nome))})
             .status == 0;
}

// The PDF of `xml` and its text; the test fails when the export does.
struct Danfe {
  QString pdf, texto, erros;
};

Danfe Exportar(const QTemporaryDir &pasta, const QString &xml) {
  const Execucao e = Executar(kLumidoc, {QStringLiteral("--pdf"), pasta.path(), xml});
  EXPECT_EQ(e.status, 0) << e.erros.toStdString();
  Danfe d{e.saida.trimmed(), {}, e.erros};
  d.texto =
      Executar(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), d.pdf, QStringLiteral("-")})
          .saida;
  return d;
}

struct CasoPdf {
  const char *nome;
  QString xml;
  std::vector<const char *> presentes;
  std::vector<const char *> ausentes;
};

class DanfePdf : public ::testing::TestWithParam<CasoPdf> {};

TEST_P(DanfePdf, OQueOXmlDiz) {
  if (!TemFerramenta("pdftotext")) GTEST_SKIP() << "pdftotext (poppler-utils) ausente";
  const CasoPdf &caso = GetParam();
  QTemporaryDir pasta;
  const Danfe danfe = Exportar(pasta, caso.xml);
  for (const char *texto : caso.presentes)
    EXPECT_TRUE(danfe.texto.contains(QString::fromUtf8(texto))) << "falta: " << texto << "\n"
                                                                << danfe.texto.toStdString();
  for (const char *texto : caso.ausentes)
    EXPECT_FALSE(danfe.texto.contains(QString::fromUtf8(texto))) << "sobra: " << texto << "\n"
                                                                 << danfe.texto.toStdString();
}

const CasoPdf kCasos[] = {
    // The cancellation event beside the nfeProc: cancelled, with the event's protocol and date.
    {"cancelamento_ao_lado_do_nfeProc",
     kFixtures + "/nfe-cancelada-evento-ao-lado.xml",
     {"NFe Cancelada", "PROTOCOLO DE HOMOLOGAÇÃO DO CANCELAMENTO",
      "135240000000999 11/06/2024 09:00:05"},
     {"PROTOCOLO DE AUTORIZAÇÃO DE USO", "135240000000111"}},
    // EPEC and SVC-AN: their own wording, the registration, no security-paper text, no
    // "sem Autorização" over a valid EPEC page; the fisco's text and the taxpayer's apart, the
    // item's text apart from its batch; the ISSQN block.
    {"contingencias",
     kFixtures + "/nfe-contingencias.xml",
     {"NÚMERO DE REGISTRO DO EPEC",
      "DANFE IMPRESSO EM CONTINGÊNCIA - EPEC REGULARMENTE RECEBIDO PELA RECEITA FEDERAL",
      "DANFE EMITIDO EM CONTINGÊNCIA - SVC-AN", "MOTIVO CONTINGÊNCIA: Indisponibilidade",
      "LEI 10.637\n", "email: fiscal@modelo.com.br", "Preço de fábrica 64,20\n", "LOTE: L77",
      "CÁLCULO DO ISSQN"},
     {"DPEC", "PROBLEMAS TÉCNICOS", "sem Autorização", "64,20LOTE", "10.637email"}},
    // Values of an NF-e 4.00 as they are in the XML.
    {"valores",
     kFixtures + "/../../danfe/fixtures/totais-400-completo.xml",
     {"+55(11)99999-9999",
      "00037-741",
      "JABOATÃO DOS GUARARAPES",
      "SÃO PAULO",
      "Depósito Central Ltda",
      "244827055110",
      "(19)3333-4444",
      "01310-100",
      "13,039",
      "11,002",
      "DESCONTO",
      "3,45",
      "V. ICMS UF DESTINO",
      "8,40",
      "1,25",
      "2,80",
      "00007777-01/12",
      "VENC. 10/07/2024",
      "11,66",
      "Pedido \"urgente\" nº 55"},
     {"SAO PAULO", "13,04 ", "11,00 "}},
    // The NFC-e roll: payment means of the current table, the card, the item's discount, the
    // authority's message, the whole consumer block; no contingency date or reason, no
    // "Pendente" beside the protocol, and the missing QR code said in words.
    {"nfce",
     kFixtures + "/nfce-sem-qrcode.xml",
     {"Pagamento Instantâneo (PIX) – Estático", "Bandeira: Elo", "Autorização: 998877", "18,07",
      "-1,07", "1 - Contribuinte regular junto ao programa Nota Fiscal", "Pereira da Conceição",
      "Torre Norte, conjunto 2201", "QR Code não informado no XML",
      "Protocolo de Autorização: 135240000999999"},
     {"Pendente de autorização", "MOTIVO CONTINGÊNCIA", "Queda da conexao", "Dinheiro"}},
    // The roll of an NFC-e whose cancellation event is inside its nfeProc.
    {"nfce_cancelada",
     kFixtures + "/nfce-cancelada.xml",
     {"NFe Cancelada", "Protocolo de Cancelamento: 135240000888888", "18:40:00"},
     {"Protocolo de Autorização", "EMITIDA EM CONTINGÊNCIA"}},
};

INSTANTIATE_TEST_SUITE_P(Documentos, DanfePdf, ::testing::ValuesIn(kCasos),
                         [](const auto &caso) { return std::string(caso.param.nome); });

// The A4 page in the manual's typeface (Liberation Serif has the metrics of Times New Roman),
// embedded in the PDF.
TEST(DanfePdfNFe, FonteDoManualEmbutida) {
  if (!TemFerramenta("pdffonts")) GTEST_SKIP() << "pdffonts (poppler-utils) ausente";
  QTemporaryDir pasta;
  const Danfe danfe = Exportar(pasta, kFixtures + "/nfe-cancelada-evento-ao-lado.xml");
  const QStringList linhas =
      Executar(QStringLiteral("pdffonts"), {danfe.pdf}).saida.split(u'\n', Qt::SkipEmptyParts);
  bool serifa = false;
  for (const QString &linha : linhas.mid(2)) {
    const QStringList colunas = linha.simplified().split(u' ');
    if (linha.contains(QLatin1String("LiberationSerif"))) serifa = true;
    // name, type, encoding, emb, sub, uni, object ID (two numbers): "emb" is fifth from the end.
    ASSERT_GE(colunas.size(), 5);
    EXPECT_EQ(colunas.at(colunas.size() - 5), QStringLiteral("yes")) << linha.toStdString();
  }
  EXPECT_TRUE(serifa) << linhas.join(u'\n').toStdString();
}

TEST(DanfePdfNFCe, SemQrCodeAvisaNaSaidaDeErros) {
  QTemporaryDir pasta;
  const Danfe danfe = Exportar(pasta, kFixtures + "/nfce-sem-qrcode.xml");
  EXPECT_TRUE(danfe.erros.contains(QStringLiteral("não traz o QR Code")))
      << danfe.erros.toStdString();
}

// The QR code decodes from the page printed at 180, 203 and 300 dpi, and is the XML's text.
TEST(DanfePdfNFCe, QrCodeLidoNasResolucoesDasImpressorasTermicas) {
  if (!TemFerramenta("pdftoppm") || !TemFerramenta("zbarimg"))
    GTEST_SKIP() << "pdftoppm ou zbarimg ausente";
  QTemporaryDir pasta;
  const Danfe danfe = Exportar(pasta, kExemplos + "/nfe/nfce-exemplo.xml");
  const QString esperado = QStringLiteral(
      "https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?p=35261212345678000195650010000003211"
      "876543214|2|2|1|0a1b2c3d4e5f60718293a4b5c6d7e8f901234567");
  for (const int dpi : {180, 203, 300}) {
    SCOPED_TRACE(dpi);
    const QString imagem = pasta.filePath(QStringLiteral("rolo%1").arg(dpi));
    ASSERT_EQ(Executar(QStringLiteral("pdftoppm"),
                       {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi),
                        QStringLiteral("-singlefile"), danfe.pdf, imagem})
                  .status,
              0);
    const Execucao lido =
        Executar(QStringLiteral("zbarimg"),
                 {QStringLiteral("-q"), QStringLiteral("--raw"), imagem + QStringLiteral(".png")});
    EXPECT_EQ(lido.saida.trimmed(), esperado) << lido.erros.toStdString();
  }
}

}  // namespace
