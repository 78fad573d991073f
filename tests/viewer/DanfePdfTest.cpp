// The DANFE as the accountant and the inspector read it: the PDF that `lumidoc --pdf` writes
// for the project's own documents, read back with pdftotext (and the NFC-e QR code with
// zbarimg, from the page rendered at the usual thermal printer resolutions).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <string>
#include <utility>
#include <vector>

namespace {

const QString kLumidoc = QStringLiteral(LUMIDOC_EXE);
const QString kFixtures = QStringLiteral(DANFE_PDF_FIXTURES);
const QString kExemplos = QStringLiteral(LUMIDOC_EXAMPLES);

struct Execucao {
  int status = -1;
  QString saida, erros;
};

// `configuracoes`: the folder of lumidoc/lumidoc.conf for the run (XDG_CONFIG_HOME), when given.
Execucao Executar(const QString &programa, const QStringList &argumentos,
                  const QString &configuracoes = {}) {
  QProcess processo;
  QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
  ambiente.remove(QStringLiteral("DISPLAY"));
  ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  if (!configuracoes.isEmpty()) ambiente.insert(QStringLiteral("XDG_CONFIG_HOME"), configuracoes);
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

// ---- The printed forms --------------------------------------------------------------------

// An NF-e of this project with what a case changes: each (from, to) replaces text of the file.
QString Variante(const QTemporaryDir &pasta, const QString &base,
                 const std::vector<std::pair<const char *, const char *>> &trocas) {
  QFile entrada(base);
  EXPECT_TRUE(entrada.open(QIODevice::ReadOnly)) << base.toStdString();
  QString xml = QString::fromUtf8(entrada.readAll());
  for (const auto &[de, para] : trocas) {
    EXPECT_TRUE(xml.contains(QString::fromUtf8(de))) << de;
    xml.replace(QString::fromUtf8(de), QString::fromUtf8(para));
  }
  const QString caminho = pasta.filePath(QStringLiteral("nota.xml"));
  QFile saida(caminho);
  EXPECT_TRUE(saida.open(QIODevice::WriteOnly));
  saida.write(xml.toUtf8());
  return caminho;
}

// The rest of the line of `texto` that starts with `inicio` (pdfinfo's "Pages:", "Page size:").
QString Linha(const QString &texto, const QString &inicio) {
  for (const QString &linha : texto.split(u'\n'))
    if (linha.startsWith(inicio)) return linha.mid(inicio.size()).trimmed();
  return {};
}

// What zbarimg reads on the first page rendered at `dpi`.
QString CodigoLido(const QTemporaryDir &pasta, const QString &pdf, int dpi) {
  const QString imagem = pasta.filePath(QStringLiteral("pagina%1").arg(dpi));
  EXPECT_EQ(Executar(QStringLiteral("pdftoppm"),
                     {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi),
                      QStringLiteral("-singlefile"), pdf, imagem})
                .status,
            0);
  return Executar(QStringLiteral("zbarimg"),
                  {QStringLiteral("-q"), QStringLiteral("--raw"), imagem + QStringLiteral(".png")})
      .saida.trimmed();
}

const char *const kChave = "35270112345678000195550010000004211123456785";
const char *const kQrCode =
    "https://qr.example/nfe?p=35270112345678000195550010000004211123456785|3|1";

struct CasoFormato {
  const char *nome;
  const char *base;  // under the fixtures folder
  std::vector<std::pair<const char *, const char *>> trocas;
  QStringList opcoes;
  const char *configuracao;  // lumidoc.conf; "" for none
  int paginas;
  const char *tamanho;  // the first page, in points, as pdfinfo prints it (roll: width only)
  std::vector<const char *> presentes, ausentes;
  const char *nota;    // on standard error; "" when none is due
  const char *codigo;  // what decodes from the first page at 203 dpi; "" unchecked
};

const char *const kNFe = "formatos/nfe-formatos.xml";
const char *const kNFCe = "../../danfe/fixtures/run-nfce.xml";
const char *const kNFe2027 = "../../nfe/fixtures/nfe400_reforma_2027.xml";
const char *const kAlfanumerica = "../../nfe/fixtures/nfe400_reforma_alfanumerico.xml";
const char *const kChaveComLetras = "35260712ABC34501DE35550010000001231123456787";
const std::pair<const char *, const char *> kTipo2 = {"<tpImp>1</tpImp>", "<tpImp>6</tpImp>"};
const std::pair<const char *, const char *> kSimplificado = {"<tpImp>1</tpImp>",
                                                             "<tpImp>3</tpImp>"};

const CasoFormato kFormatos[] = {
    {"retrato",
     kNFe,
     {},
     {},
     "",
     1,
     "595.276 x 841.89",
     {"RECEBEMOS DE", "DANFE", "FOLHA 1/1"},
     {"DANFE Simplificado"},
     "",
     ""},
    {"paisagem",
     kNFe,
     {{"<tpImp>1</tpImp>", "<tpImp>2</tpImp>"}},
     {},
     "",
     1,
     "841.89 x 595.276",
     {"RECEBEMOS DE Mercearia", "IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR", "Nº 000.000.421",
      "TOTAL DO IBS / CBS / IS", "Parafuso sextavado", "DADOS ADICIONAIS"},
     {},
     "",
     ""},
    {"simplificado",
     kNFe,
     {kSimplificado},
     {},
     "",
     1,
     "595.276 x 419.528",
     {"DANFE Simplificado", "1 - SAÍDA", "04/01/2027", "Nº 000.000.421", "SÉRIE 1",
      "3527 0112 3456 7800 0195 5500 1000 0004 2111 2345 6785",
      "135270000000421 04/01/2027 09:30:20", "Mercearia Jacarandá Ltda", "12.345.678/0001-95",
      "111222333444", "Oficina Cedro Ltda", "98.765.432/0001-98", "Parafuso sextavado", "CX",
      "2,00", "25,00", "VALOR TOTAL DA NF-e", "50,00"},
     {"EMISSÃO NORMAL", "RECEBEMOS DE"},
     "",
     kChave},
    {"etiqueta",
     kNFe,
     {kSimplificado},
     {QStringLiteral("--formato"), QStringLiteral("etiqueta")},
     "",
     1,
     "283.465 x 425.197",
     {"DANFE Simplificado – Etiqueta", "NF-e nº 000.000.421", "Série 1", "1 - SAÍDA",
      "135270000000421", "Oficina Cedro Ltda", "98.765.432/0001-98", "UF: SP", "50,00"},
     {"Parafuso"},
     "",
     kChave},
    {"etiqueta_pela_configuracao",
     kNFe,
     {kSimplificado},
     {},
     "[DANFE]\nFormato55=Etiqueta\n",
     1,
     "283.465 x 425.197",
     {"DANFE Simplificado – Etiqueta"},
     {},
     "",
     ""},
    {"opcao_antes_da_configuracao",
     kNFe,
     {},
     {QStringLiteral("--formato"), QStringLiteral("paisagem")},
     "[DANFE]\nFormato55=etiqueta\n",
     1,
     "841.89 x 595.276",
     {"RECEBEMOS DE"},
     {},
     "",
     ""},
    {"tipo2",
     kNFe,
     {kTipo2},
     {},
     "",
     1,
     "226.772 x",
     {"DANFE Simplificado Tipo 2", "NF-e nº 000.000.421", "Série 1", "04/01/2027 09:30:00",
      "(+) CBS R$", "0,45", "(+) IBS R$", "0,05", "TROCO R$", "10,00",
      "CONSUMIDOR CNPJ: 98.765.432/0001-98", "Consulte pela Chave de Acesso em",
      "https://consulta.example/nfe", "Protocolo de Autorização: 135270000000421"},
     {"VALOR A PAGAR", "(+) IS R$", "Via do Estabelecimento", "Consumidor Eletrônica",
      "EMITIDA EM CONTINGÊNCIA"},
     "",
     kQrCode},
    // The amount to pay shows only with a discount or a charge.
    {"tipo2_com_desconto",
     kNFe,
     {kTipo2, {"<vNF>50.00</vNF>", "<vDesc>5.00</vDesc><vNF>45.00</vNF>"}},
     {},
     "",
     1,
     "226.772 x",
     {"VALOR A PAGAR R$", "45,00", "DESCONTO R$"},
     {},
     "",
     ""},
    // Offline contingency before the authorisation: the texts twice and the establishment's copy.
    {"tipo2_offline_58mm",
     kNFe,
     {kTipo2,
      {"<tpEmis>1</tpEmis>", "<tpEmis>9</tpEmis>"},
      {"<protNFe "
       "versao=\"4.00\"><infProt><tpAmb>1</"
       "tpAmb><chNFe>35270112345678000195550010000004211123456785</"
       "chNFe><dhRecbto>2027-01-04T09:30:20-03:00</dhRecbto><nProt>135270000000421</"
       "nProt><cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe>",
       ""}},
     {QStringLiteral("--formato"), QStringLiteral("58mm")},
     "",
     2,
     "164.409 x",
     {"DANFE Simplificado Tipo 2", "EMITIDA EM CONTINGÊNCIA", "Pendente de autorização",
      "Via do Estabelecimento"},
     {},
     "",
     kQrCode},
    {"nfce_58mm",
     kNFCe,
     {},
     {QStringLiteral("--formato"), QStringLiteral("58mm")},
     "",
     1,
     "164.409 x",
     {"Documento Auxiliar da Nota Fiscal de", "NFC-e nº 000.000.031", "VALOR A PAGAR R$"},
     {},
     "",
     "https://qr.example/p?chave|2|1"},
    {"nfce_58mm_pela_configuracao",
     kNFCe,
     {},
     {},
     "[DANFE]\nFormato65=58mm\n",
     1,
     "164.409 x",
     {"NFC-e nº 000.000.031"},
     {},
     "",
     ""},
    {"nfce_a4",
     kNFCe,
     {},
     {QStringLiteral("--formato"), QStringLiteral("a4")},
     "",
     1,
     "595.276 x 841.89",
     {"Documento Auxiliar da Nota Fiscal de Consumidor Eletrônica", "NFC-e nº 000.000.031",
      "Consulte pela Chave de Acesso em"},
     {},
     "",
     "https://qr.example/p?chave|2|1"},
    // What cannot hold prints the nearest form and says so.
    {"tpimp_que_o_modelo_nao_tem",
     kNFe,
     {{"<tpImp>1</tpImp>", "<tpImp>4</tpImp>"}},
     {},
     "",
     1,
     "595.276 x 841.89",
     {"RECEBEMOS DE"},
     {},
     "nota.xml: tpImp 4 não vale para o modelo 55; impresso em retrato",
     ""},
    {"simplificado_em_epec",
     kNFe,
     {kSimplificado, {"<tpEmis>1</tpEmis>", "<tpEmis>4</tpEmis>"}},
     {},
     "",
     1,
     "595.276 x 841.89",
     {"RECEBEMOS DE"},
     {"DANFE Simplificado"},
     "nota.xml: o formato simplificado não vale com tpEmis 4; impresso em retrato",
     ""},
    {"formato_do_outro_modelo",
     kNFCe,
     {},
     {QStringLiteral("--formato"), QStringLiteral("tipo2")},
     "",
     1,
     "226.772 x",
     {"NFC-e nº 000.000.031"},
     {"Tipo 2"},
     "nota.xml: o formato tipo2 não vale para o modelo 65; impresso em 80mm",
     ""},
    {"configuracao_que_nao_e_formato",
     kNFe,
     {},
     {},
     "[DANFE]\nFormato55=grande\n",
     1,
     "595.276 x 841.89",
     {"RECEBEMOS DE"},
     {},
     "a configuração DANFE/Formato55=grande",
     ""},
    // The values of 2027: the regime box filled; the total with the taxes on top only when
    // the settings ask for it.
    {"valores_2027",
     kNFe2027,
     {},
     {},
     "",
     1,
     "595.276 x 841.89",
     {"TIPO DE REGIME DE APURAÇÃO DO IBS E DA CBS 1 DESTINATÁRIO", "1 - SIMPLES NACIONAL"},
     {"(C/ IBS/CBS/IS)", "50,50"},
     "",
     ""},
    {"valores_2027_com_o_total",
     kNFe2027,
     {},
     {},
     "[DANFE]\nValorTotalComIBSCBS=true\n",
     1,
     "595.276 x 841.89",
     {"VALOR TOTAL DA NF-e (C/ IBS/CBS/IS) 50,50"},
     {},
     "",
     ""},
    {"valores_2027_total_igual",
     kNFe2027,
     {{"<vNFTot>50.50</vNFTot>", "<vNFTot>50.00</vNFTot>"}},
     {},
     "[DANFE]\nValorTotalComIBSCBS=true\n",
     1,
     "595.276 x 841.89",
     {},
     {"(C/ IBS/CBS/IS)"},
     "",
     ""},
    {"valores_2027_paisagem",
     kNFe2027,
     {{"<tpImp>1</tpImp>", "<tpImp>2</tpImp>"}},
     {},
     "[DANFE]\nValorTotalComIBSCBS=true\n",
     1,
     "841.89 x 595.276",
     {"TIPO DE REGIME DE APURAÇÃO DO IBS E DA CBS 1", "VALOR TOTAL DA NF-e (C/ IBS/CBS/IS) 50,50"},
     {},
     "",
     ""},
    // A key with letters: its longer bar code decodes at 203 dpi on every form that prints it.
    {"chave_com_letras_retrato",
     kAlfanumerica,
     {},
     {},
     "",
     1,
     "595.276 x 841.89",
     {"CÓDIGO DE BARRAS DA CHAVE DE ACESSO ABAIXO"},
     {},
     "",
     kChaveComLetras},
    {"chave_com_letras_paisagem",
     kAlfanumerica,
     {},
     {QStringLiteral("--formato"), QStringLiteral("paisagem")},
     "",
     2,  // the landscape sheet is shorter: the second item goes to a second sheet
     "841.89 x 595.276",
     {"CÓDIGO DE BARRAS DA CHAVE DE ACESSO ABAIXO"},
     {},
     "",
     kChaveComLetras},
    {"chave_com_letras_simplificado",
     kAlfanumerica,
     {},
     {QStringLiteral("--formato"), QStringLiteral("simplificado")},
     "",
     1,
     "595.276 x 419.528",
     {"DANFE Simplificado"},
     {},
     "",
     kChaveComLetras},
    {"chave_com_letras_etiqueta",
     kAlfanumerica,
     {},
     {QStringLiteral("--formato"), QStringLiteral("etiqueta")},
     "",
     1,
     "283.465 x 425.197",
     {"DANFE Simplificado – Etiqueta"},
     {},
     "",
     kChaveComLetras},
};

class DanfeFormato : public ::testing::TestWithParam<CasoFormato> {};

TEST_P(DanfeFormato, PaginaTextosAvisoECodigo) {
  if (!TemFerramenta("pdftotext") || !TemFerramenta("pdfinfo"))
    GTEST_SKIP() << "poppler-utils ausente";
  const CasoFormato &caso = GetParam();
  QTemporaryDir pasta;
  const QString xml = Variante(pasta, kFixtures + u'/' + QString::fromUtf8(caso.base), caso.trocas);
  QString configuracoes;
  if (*caso.configuracao) {
    configuracoes = pasta.filePath(QStringLiteral("config"));
    QDir().mkpath(configuracoes + QStringLiteral("/lumidoc"));
    QFile conf(configuracoes + QStringLiteral("/lumidoc/lumidoc.conf"));
    ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
    conf.write(caso.configuracao);
  }
  const Execucao e = Executar(
      kLumidoc, caso.opcoes + QStringList{QStringLiteral("--pdf"), pasta.filePath("pdf"), xml},
      configuracoes);
  ASSERT_EQ(e.status, 0) << e.erros.toStdString();
  const QString pdf = e.saida.trimmed();
  if (*caso.nota)
    EXPECT_TRUE(e.erros.contains(QString::fromUtf8(caso.nota))) << e.erros.toStdString();
  else
    EXPECT_FALSE(e.erros.contains(QStringLiteral("não vale"))) << e.erros.toStdString();
  const QString info = Executar(QStringLiteral("pdfinfo"), {pdf}).saida;
  EXPECT_EQ(Linha(info, QStringLiteral("Pages:")).toInt(), caso.paginas);
  EXPECT_TRUE(Linha(info, QStringLiteral("Page size:")).startsWith(QString::fromUtf8(caso.tamanho)))
      << info.toStdString();
  // Words, as the rotated receipt stub of the landscape sheet comes out one per line.
  const QString texto =
      Executar(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")})
          .saida.simplified();
  for (const char *t : caso.presentes)
    EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << "falta: " << t << "\n"
                                                      << texto.toStdString();
  for (const char *t : caso.ausentes)
    EXPECT_FALSE(texto.contains(QString::fromUtf8(t))) << "sobra: " << t << "\n"
                                                       << texto.toStdString();
  if (*caso.codigo && TemFerramenta("pdftoppm") && TemFerramenta("zbarimg")) {
    EXPECT_EQ(CodigoLido(pasta, pdf, 203), QString::fromUtf8(caso.codigo));
  }
}

INSTANTIATE_TEST_SUITE_P(Formatos, DanfeFormato, ::testing::ValuesIn(kFormatos),
                         [](const auto &caso) { return std::string(caso.param.nome); });

TEST(DanfeFormatoOpcao, FormatoDesconhecidoEErroDeUso) {
  const Execucao e = Executar(
      kLumidoc, {QStringLiteral("--formato"), QStringLiteral("A3"), QStringLiteral("--pdf"),
                 QStringLiteral("/tmp"), kFixtures + QStringLiteral("/formatos/nfe-formatos.xml")});
  EXPECT_EQ(e.status, 2);
  EXPECT_TRUE(e.erros.contains(QStringLiteral(
      "formato desconhecido: A3 (use retrato|paisagem|simplificado|etiqueta|tipo2|80mm|58mm|a4)")))
      << e.erros.toStdString();
}

}  // namespace
