// The DACTE template end to end: each modal, the CT-e OS and the status texts exported to PDF,
// read back with pdftotext for their key values, and the QR code and the access key's bar code
// decoded from the page with zbarimg. DACTE_PDF_DIR keeps the files for a look.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <string>
#include <vector>

#include "CTeExemplo.h"
#include "LmdCTe.h"
#include "LmdCTeConhecimentos.h"
#include "LmdCTeDACTEFR.h"

namespace lumidoc {
namespace {

const std::string kModelo = std::string(DACTE_TEMPLATES) + "/DACTE_RETRATO.fr3";

// Runs an external program and returns its standard output read as UTF-8. A program that cannot
// start or takes over 60 s gives an empty string. The exit code and standard error are not looked
// at, so callers notice a failure by the empty result. On a timeout the QProcess destructor kills
// the child.
QString Rodar(const QString &programa, const QStringList &argumentos) {
  QProcess processo;
  processo.start(programa, argumentos);
  if (!processo.waitForFinished(60000)) return {};
  return QString::fromUtf8(processo.readAllStandardOutput());
}

// Blanks collapsed, so that columns laid out by pdftotext compare as words.
QString SemEspacos(QString texto) { return texto.simplified(); }

// `nome` doubles as the gtest parameter name and the folder under DACTE_PDF_DIR, so it must be
// unique in its table and hold nothing but letters, digits and underscores. A null `preparar`
// prints the sample road CT-e unchanged.
struct Caso {
  std::string nome;
  std::function<void(TCTe &, TLmdCTeDACTEFR &)> preparar;
  std::vector<QString> textos;         // each must appear in the text of the PDF
  std::vector<QString> ausentes = {};  // none may appear
};

class DacteModelo : public ::testing::TestWithParam<Caso> {};

// The folder for the PDFs of a case: a temporary one, or DACTE_PDF_DIR/<case> to keep them.
QString PastaDoCaso(const QTemporaryDir &temporaria, const std::string &nome) {
  // An unset variable and one set to nothing both count as empty and select the temporary folder.
  // The other branch just joins the path: QDir::filePath creates nothing on disk.
  if (qEnvironmentVariableIsEmpty("DACTE_PDF_DIR")) return temporaria.path();
  return QDir(qEnvironmentVariable("DACTE_PDF_DIR")).filePath(QString::fromStdString(nome));
}

// What a reader finds in the PDF written last: its text, and the codes of its first page.
struct Lido {
  QString texto, codigos;
};

// Reads the text of the whole PDF but the codes of its first page alone. `pasta` must exist, as
// the page image is written there too; in a temporary folder it goes away with the caller's
// QTemporaryDir.
Lido LerPdf(const QString &pdf, const QString &pasta) {
  Lido lido;
  lido.texto = SemEspacos(Rodar(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}));
  const QString imagem = QDir(pasta).filePath(QStringLiteral("pagina"));
  Rodar(QStringLiteral("pdftoppm"),
        {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-f"),
         QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), pdf, imagem});
  // pdftoppm pads the page number to the width of the page count: a PDF of up to 9 pages gives
  // pagina-1.png, one of 10 to 99 gives pagina-01.png.
  QString png = imagem + QStringLiteral("-1.png");
  if (!QFile::exists(png)) png = imagem + QStringLiteral("-01.png");
  // --raw leaves out the symbology prefix and -q the statistics, so each line is the bare content
  // and ConferirCodigos can compare it for equality.
  lido.codigos =
      Rodar(QStringLiteral("zbarimg"), {QStringLiteral("-q"), QStringLiteral("--raw"), png});
  return lido;
}

// ASSERT needs a void function and returns from this helper alone, so the calling test still goes
// on to ConferirCodigos after a failure here.
void ConferirTextos(const Lido &lido, const std::vector<QString> &textos,
                    const std::vector<QString> &ausentes) {
  // An empty text would satisfy all the `ausentes` checks, so it is ruled out before them.
  ASSERT_FALSE(lido.texto.isEmpty()) << "pdftotext não leu o PDF";
  // Expected values pass through SemEspacos too: both sides then have single blanks, and a value
  // that pdftotext spreads over columns or lines still matches.
  for (const QString &esperado : textos)
    EXPECT_TRUE(lido.texto.contains(SemEspacos(esperado))) << esperado.toStdString();
  for (const QString &ausente : ausentes)
    EXPECT_FALSE(lido.texto.contains(SemEspacos(ausente))) << ausente.toStdString();
}

// The first page's codes: the access key's bar code and, when the document has one, its QR code.
void ConferirCodigos(const Lido &lido, const TCTe &cte) {
  const QStringList codigos = lido.codigos.split('\n');
  EXPECT_TRUE(codigos.contains(QString::fromStdString(ChaveDoId(cte.infCTe.Id))))
      << lido.codigos.toStdString();
  if (!cte.infCTeSupl.qrCodCTe.empty()) {
    EXPECT_TRUE(codigos.contains(QString::fromStdString(cte.infCTeSupl.qrCodCTe)))
        << lido.codigos.toStdString();
  }
}

// Takes the sample document, applies the case's changes, exports, then reads the file back.
// ArquivoPDF() is asked for after the export because the file is named after the key of the
// printed document.
TEST_P(DacteModelo, PrintsTheKeyValues) {
  const Caso &caso = GetParam();
  TCTe cte = teste::CTeRodoviario();
  TLmdCTeDACTEFR dacte;
  // `preparar` may alter the document, replace it whole (CTeOS) or set an option of the exporter
  // (Canhoto). Calling an empty std::function would throw, hence the condition.
  if (caso.preparar) caso.preparar(cte, dacte);
  QTemporaryDir temporaria;
  ASSERT_TRUE(temporaria.isValid());
  const QString pasta = PastaDoCaso(temporaria, caso.nome);
  dacte.FastFile = kModelo;
  dacte.SetPathPDF(pasta.toStdString());
  dacte.ImprimirDACTEPDF(&cte);
  const Lido lido = LerPdf(QString::fromStdString(dacte.ArquivoPDF()), pasta);
  ConferirTextos(lido, caso.textos, caso.ausentes);
  ConferirCodigos(lido, cte);
}

Currency R(double valor) { return Currency::FromDouble(valor); }

const std::vector<Caso> kCasos = {
    {"Rodoviario",
     nullptr,
     {"DACTE",
      "RODOVIÁRIO",
      "Nº DOCUMENTO 000.001.234",
      "3526 1212 3456 7800 0195 5700 1000 0012 3410 0001 2345",
      "Consulta em http://www.cte.fazenda.gov.br/portal",
      "135260000012345 18/12/2026 10:31:00",
      "SP - SÃO PAULO",
      "RJ - RIO DE JANEIRO",
      "REMETENTE INDÚSTRIA S.A.",
      "DESTINATÁRIO DA SILVA",
      "EXPEDIDOR LOGÍSTICA",
      "RECEBEDOR ARMAZÉNS",
      "PEÇAS AUTOMOTIVAS",
      "85.000,00",
      "3.250,5000",
      "FRETE PESO",
      "1.200,00",
      "1.500,75",
      "00 - TRIBUTAÇÃO NORMAL DO ICMS",
      "180,09",
      "35261211222333000181550010000000011000000010",
      "1 / 4567",
      "Entrega em horário comercial",
      "INFORMAÇÕES ESPECÍFICAS DO MODAL RODOVIÁRIO",
      "12345678",
      "L-001",
      "ABC1D23",
      "JOÃO MOTORISTA",
      "SEGURADORA EXEMPLO",
      "1/1",
      "USO EXCLUSIVO DO EMISSOR DO CT-E",
      "RESERVADO AO FISCO",
      "DACTE gerado por lumidoc"},
     {"HOMOLOGAÇÃO", "CANCELADO"}},
    {"Aereo",
     [](TCTe &c, TLmdCTeDACTEFR &) {
       // Switches the modal but leaves the sample's road data in the document. That is why
       // ABC1D23, the plate of the road vehicle, is listed as absent: the print must follow
       // ide.modal and not whichever groups are filled.
       c.ide.modal = TcteModal::mdAereo;
       c.infCTeNorm.aereo.nOCA = "12345678901";
       c.infCTeNorm.aereo.nMinu = 987;
       c.infCTeNorm.aereo.tarifa.CL = "M";
       c.infCTeNorm.aereo.tarifa.vTar = R(321.5);
       c.infCTeNorm.aereo.natCarga.xDime = "120X80X60";
     },
     {"AÉREO", "INFORMAÇÕES ESPECÍFICAS DO MODAL AÉREO", "12345678901", "987", "321,50",
      "120X80X60"},
     {"INFORMAÇÕES ESPECÍFICAS DO MODAL RODOVIÁRIO", "ABC1D23"}},
    {"Aquaviario",
     [](TCTe &c, TLmdCTeDACTEFR &) {
       c.ide.modal = TcteModal::mdAquaviario;
       c.infCTeNorm.aquav.xNavio = "NAVIO EXEMPLO";
       c.infCTeNorm.aquav.balsa.Add().xBalsa = "BALSA 1";
       c.infCTeNorm.aquav.vAFRMM = R(45.6);
       c.infCTeNorm.aquav.nViag = "12";
     },
     {"AQUAVIÁRIO", "NAVIO EXEMPLO", "BALSA 1", "45,60"}},
    {"Ferroviario",
     [](TCTe &c, TLmdCTeDACTEFR &) {
       c.ide.modal = TcteModal::mdFerroviario;
       c.infCTeNorm.ferrov.fluxo = "FX-77";
       c.infCTeNorm.ferrov.vFrete = R(999.99);
     },
     {"FERROVIÁRIO", "INFORMAÇÕES ESPECÍFICAS DO MODAL FERROVIÁRIO", "FX-77", "999,99", "Próprio"}},
    {"Dutoviario",
     [](TCTe &c, TLmdCTeDACTEFR &) {
       c.ide.modal = TcteModal::mdDutoviario;
       c.infCTeNorm.duto.vTar = 1.25;
       c.infCTeNorm.duto.dIni = EncodeDate(2026, 12, 1);
       c.infCTeNorm.duto.dFim = EncodeDate(2026, 12, 31);
     },
     {"DUTOVIÁRIO", "01/12/2026", "31/12/2026", "1,250000"}},
    {"Multimodal",
     [](TCTe &c, TLmdCTeDACTEFR &) {
       c.ide.modal = TcteModal::mdMultimodal;
       c.infCTeNorm.multimodal.COTM = "COTM-4455";
     },
     {"MULTIMODAL", "COTM-4455", "NÃO NEGOCIÁVEL"}},
    {"CTeOS",
     [](TCTe &c, TLmdCTeDACTEFR &) { c = teste::CTeOS(); },
     {"DACTE OS",
      "Documento Auxiliar do Conhecimento de Transporte Eletrônico para Outros Serviços",
      "PERCURSO DO VEÍCULO", "SP - MG - RJ", "ESCOLA TOMADORA", "FRETAMENTO DE ÔNIBUS",
      "123456789012", "XYZ9A87", "CT-E OS"},
     {"REMETENTE INDÚSTRIA", "DOCUMENTOS ORIGINÁRIOS"}},
    {"Homologacao",
     [](TCTe &c, TLmdCTeDACTEFR &) { c.ide.tpAmb = TdfeTipoAmbiente::taHomologacao; },
     {"EMITIDO EM AMBIENTE DE HOMOLOGAÇÃO – SEM VALOR FISCAL"}},
    {"Cancelado",
     [](TCTe &c, TLmdCTeDACTEFR &) { c.procCTe.cStat = 101; },
     {"CT-E CANCELADO", "PROTOCOLO DE HOMOLOGAÇÃO DO CANCELAMENTO"}},
    {"Denegado",
     [](TCTe &c, TLmdCTeDACTEFR &) { c.procCTe.cStat = 110; },
     {"CT-e DENEGADO – SEM VALOR FISCAL", "PROTOCOLO DE DENEGAÇÃO DE USO"}},
    {"SemProtocolo",
     [](TCTe &c, TLmdCTeDACTEFR &) { c.procCTe = TProcCTe(); },
     {"CT-E SEM AUTORIZAÇÃO DE USO DA SEFAZ"}},
    {"ContingenciaFSDA",
     [](TCTe &c, TLmdCTeDACTEFR &) {
       // The 36 digits expected under DADOS DO CT-E carry values of the sample: 35 is its cUF,
       // 11222333000181 the sender's CNPJ, 00000000150075 the 1500.75 of the service in cents, and
       // 18 the day of dhEmi. Changing one of these in the sample changes the expected text.
       c.ide.tpEmis = TdfeTipoEmissao::teFSDA;
       // A fresh TProcCTe drops the authorisation number, date and status, so the document prints
       // as one not yet authorised.
       c.procCTe = TProcCTe();
     },
     {"DADOS DO CT-E", "3350 0012 3456 7890 9000 0000 0150 0751 2181",
      "CHAVE DE ACESSO PARA CONSULTA DE AUTENTICIDADE",
      "DACTE EM CONTINGÊNCIA, IMPRESSO EM DECORRÊNCIA DE PROBLEMAS TÉCNICOS"},
     {"Consulta em http://www.cte.fazenda.gov.br/portal"}},
    {"LayoutAntigoSemQRCode",
     [](TCTe &c, TLmdCTeDACTEFR &) {
       // The sample comes with a QR code. Unless it is cleared along with the older version,
       // ConferirCodigos would look for it on the page.
       c.infCTe.versao = 3;
       c.infCTeSupl.qrCodCTe.clear();
     },
     {"DACTE", "RODOVIÁRIO"}},
    {"Canhoto",
     [](TCTe &, TLmdCTeDACTEFR &d) { d.ExibirResumoCanhoto = true; },
     {"DECLARO QUE RECEBI OS VOLUMES DESTE CONHECIMENTO", "EMIT: TRANSPORTES EXEMPLO LTDA"}},
};

// The last argument turns `nome` into the test's name, for example
// Pdf/DacteModelo.PrintsTheKeyValues/Rodoviario, which --gtest_filter accepts.
INSTANTIATE_TEST_SUITE_P(Pdf, DacteModelo, ::testing::ValuesIn(kCasos),
                         [](const auto &caso) { return caso.param.nome; });

// A modal list longer than a sheet continues on the next ones under its repeated title, and
// every item is printed.
struct CasoLista {
  std::string nome;
  std::function<void(TCTe &, int)> item;  // adds item i (1-based) to the document
  // Has to be large enough to overflow one sheet, or the check on the repeated title fails.
  int itens;
  QString titulo;
  QString (*texto)(int);  // what item i prints
};

class DacteListaLonga : public ::testing::TestWithParam<CasoLista> {};

TEST_P(DacteListaLonga, ContinuesOverTheSheets) {
  const CasoLista &caso = GetParam();
  TCTe cte = teste::CTeRodoviario();
  for (int i = 1; i <= caso.itens; ++i) caso.item(cte, i);
  TLmdCTeDACTEFR dacte;
  QTemporaryDir temporaria;
  ASSERT_TRUE(temporaria.isValid());
  const QString pasta = PastaDoCaso(temporaria, caso.nome);
  dacte.FastFile = kModelo;
  dacte.SetPathPDF(pasta.toStdString());
  dacte.ImprimirDACTEPDF(&cte);
  const QString pdf = QString::fromStdString(dacte.ArquivoPDF());
  // Calls pdftotext directly instead of LerPdf: no codes are checked here, so the first page need
  // not be rendered and decoded.
  const QString texto = SemEspacos(Rodar(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}));
  // Two occurrences or more mean the heading was printed again. An empty text counts 0 and fails
  // here, so it needs no check of its own.
  EXPECT_GE(texto.count(caso.titulo), 2) << "o título não se repetiu na folha seguinte";
  for (int i = 1; i <= caso.itens; ++i)
    EXPECT_TRUE(texto.contains(caso.texto(i))) << caso.texto(i).toStdString();
}

// Prefix plus the number padded to three digits: ("CONT", 7) gives CONT007. The padding keeps one
// item's text from being found inside another's: CONT1 would match in CONT10, while CONT001 does
// not match in CONT010. This holds up to 999 items.
QString Numerado(const char *prefixo, int i) {
  return QStringLiteral("%1%2").arg(QString::fromLatin1(prefixo)).arg(i, 3, 10, QLatin1Char('0'));
}

const std::vector<CasoLista> kListas = {
    {"Conteineres",
     [](TCTe &c, int i) {
       c.ide.modal = TcteModal::mdAquaviario;
       TdetContCollectionItem &conteiner = c.infCTeNorm.aquav.detCont.Add();
       conteiner.nCont = Numerado("CONT", i).toStdString();
       conteiner.Lacre.Add().nLacre = Numerado("LAC", i).toStdString();
       // Two notes for each container, series 1 and 2. The check looks for the second, NF 2/007
       // for item 7, so a container cut off after its first note is noticed.
       for (const char *serie : {"1", "2"}) {
         TInfNFAquavCollectionItem &nf = conteiner.infDoc.infNF.Add();
         nf.serie = serie;
         nf.nDoc = Numerado("", i).toStdString();
       }
     },
     70, QStringLiteral("DETALHAMENTO DO CONTAINER"),
     [](int i) { return QStringLiteral("NF 2/") + Numerado("", i); }},
    {"Vagoes",
     [](TCTe &c, int i) {
       c.ide.modal = TcteModal::mdFerroviario;
       TDetVagCollectionItem &vagao = c.infCTeNorm.ferrov.detVag.Add();
       // Runs from 50000001 to 50000160: eight digits throughout, so no wagon number is part of
       // another.
       vagao.nVag = 50000000 + i;
       vagao.tpVag = "HFE";
     },
     160, QStringLiteral("DETALHAMENTO DOS VAGÕES"),
     [](int i) { return QString::number(50000000 + i); }},
    {"FerroviasEnvolvidas",
     [](TCTe &c, int i) {
       c.ide.modal = TcteModal::mdFerroviario;
       c.infCTeNorm.ferrov.ferroEnv.Add().xNome = Numerado("FERROVIA ", i).toStdString();
     },
     160, QStringLiteral("INFORMAÇÕES DAS FERROVIAS ENVOLVIDAS"),
     [](int i) { return Numerado("FERROVIA ", i); }},
};

INSTANTIATE_TEST_SUITE_P(Listas, DacteListaLonga, ::testing::ValuesIn(kListas),
                         [](const auto &caso) { return caso.param.nome; });

// The project's own XML files of each modal, read by the CT-e component and printed through the
// link, as the viewer prints them.
struct CasoArquivo {
  std::string nome, arquivo;
  int documentos;
  std::vector<QString> textos;
  std::vector<QString> ausentes = {};
};

class DacteArquivo : public ::testing::TestWithParam<CasoArquivo> {};

// The documents of the file go into a single PDF, so the text is searched over all its pages,
// while the name and the codes each belong to one document: the last gives the file name, the
// first the codes.
TEST_P(DacteArquivo, ExportsEveryDocumentOfTheFile) {
  const CasoArquivo &caso = GetParam();
  TLmdCTe componente;
  TLmdCTeDACTEFR dacte;
  // Needed before printing: ImprimirDACTEPDF(nullptr) names no document and takes those of the
  // component linked here.
  componente.SetDACTE(&dacte);
  dacte.FastFile = kModelo;
  componente.Conhecimentos().LoadFromFile(std::string(DACTE_FIXTURES) + "/" + caso.arquivo);
  // Fatal, because the indexes documentos - 1 and 0 below rely on this count.
  ASSERT_EQ(componente.Conhecimentos().Count(), caso.documentos);
  QTemporaryDir temporaria;
  ASSERT_TRUE(temporaria.isValid());
  const QString pasta = PastaDoCaso(temporaria, caso.nome);
  dacte.SetPathPDF(pasta.toStdString());
  dacte.ImprimirDACTEPDF(nullptr);
  // Named after the last document, the one whose data were filled last.
  const TCTe &ultimo = componente.Conhecimentos()[caso.documentos - 1].CTe();
  EXPECT_EQ(dacte.ArquivoPDF(),
            pasta.toStdString() + "/" + ChaveDoId(ultimo.infCTe.Id) + "-cte.pdf");
  const Lido lido = LerPdf(QString::fromStdString(dacte.ArquivoPDF()), pasta);
  ConferirTextos(lido, caso.textos, caso.ausentes);
  // LerPdf decodes page 1, which belongs to the first document, hence index 0 here.
  ConferirCodigos(lido, componente.Conhecimentos()[0].CTe());
}

// Values shared by the XML files checked through Com(). Their key ends in 2347, not in the 2345 of
// the sample built in code.
const std::vector<QString> kComuns = {"3526 1212 3456 7800 0195 5700 1000 0012 3410 0001 2347",
                                      "REMETENTE INDÚSTRIA S.A.",
                                      "DESTINATÁRIO DA SILVA",
                                      "PEÇAS AUTOMOTIVAS",
                                      "1.500,75",
                                      "180,09",
                                      "FRETE PESO",
                                      "PED-123",
                                      "Base de cálculo conforme convênio",
                                      "SEGURADORA EXEMPLO"};

std::vector<QString> Com(std::vector<QString> textos) {
  textos.insert(textos.end(), kComuns.begin(), kComuns.end());
  return textos;
}

// Must stay below kComuns: namespace-scope objects of one source file are initialised in order of
// definition, and Com() reads that list while this one is built. CTeOS and Homologacao list their
// texts without Com(), so the common values are not asked of them.
const std::vector<CasoArquivo> kArquivos = {
    {"Rodoviario", "cte-rodo.xml", 1,
     Com({"RODOVIÁRIO", "INFORMAÇÕES ESPECÍFICAS DO MODAL RODOVIÁRIO", "12345678",
          "35261211222333000181550010000000011000000010", "135260000001234"})},
    {"Aereo", "cte-aereo.xml", 1,
     Com({"AÉREO", "12345678901", "120X080X060", "01, 03.", "350,00", "20/12/2026", "RETIRA",
          "DADOS RELATIVOS A RETIRADA DA CARGA", "RETIRAR NO TERMINAL DE CARGAS 2"})},
    {"Aquaviario", "cte-aquav.xml", 1,
     Com({"AQUAVIÁRIO", "NAVIO EXEMPLO", "BALSA UM,BALSA DOIS", "375,19", "NORTE"})},
    {"AquaviarioConteineres", "cte-aquav-conteineres.xml", 1,
     Com({"DETALHAMENTO DO CONTAINER - INFORMAÇÕES ESPECÍFICAS DO MODAL AQUAVIÁRIO (I)",
          "MSCU1234567", "LAC-001 / LAC-002", "NF 1/4321 - unid. rateada 2,5",
          "NF-e 35261211222333000181550010000000011000000010", "TGHU7654321", "LAC-003",
          "NF-e 35261211222333000181550010000000021000000025 - unid. rateada 1"})},
    {"Ferroviario", "cte-ferrov.xml", 1, Com({"FERROVIÁRIO", "FX-77", "Mútuo"})},
    {"FerroviarioVagoes", "cte-ferrov-vagoes.xml", 1,
     Com({"INFORMAÇÕES DAS FERROVIAS ENVOLVIDAS", "44.555.666/0001-72", "FV01", "110220330",
          "FERROVIA PAULISTA S.A.", "55.666.777/0001-08", "FV02", "220330440",
          "FERROVIA DO PORTO LTDA", "DETALHAMENTO DOS VAGÕES", "10000001", "10000002", "20000003",
          "GDT", "61,250", "59,500", "90,125", "95,500", "91,000"})},
    {"Dutoviario", "cte-duto.xml", 1, Com({"DUTOVIÁRIO", "01/12/2026", "31/12/2026"})},
    {"Multimodal", "cte-multimodal.xml", 1,
     Com({"MULTIMODAL", "COTM-4455", "NEGOCIÁVEL", "INFORMAÇÕES DO SEGURO DO MULTIMODAL",
          "CNPJ DA SEGURADORA", "66.777.888/0001-50", "SEGURADORA MULTIMODAL S.A.", "APM-2026",
          "AVM-0042"})},
    {"CTeOS",
     "cteos-rodoviario.xml",
     1,
     {"DACTE OS", "ESCOLA TOMADORA", "FRETAMENTO DE ÔNIBUS", "PERCURSO DO VEÍCULO", "MG", "XYZ9A87",
      "123456789012", "3.200,00", "40 - ICMS ISENÇÃO"},
     {"REMETENTE INDÚSTRIA"}},
    {"DoisDocumentos", "cte-dois-documentos.xml", 2, Com({"RODOVIÁRIO", "AÉREO", "000.001.235"})},
    {"Homologacao",
     "cte-homologacao.xml",
     1,
     {"EMITIDO EM AMBIENTE DE HOMOLOGAÇÃO – SEM VALOR FISCAL"}},
    // The cancellation event inside the cteProc prints as the status 101, with its own protocol.
    {"CanceladoPorEvento",
     "cte-cancelado.xml",
     1,
     Com({"CT-E CANCELADO", "PROTOCOLO DE HOMOLOGAÇÃO DO CANCELAMENTO",
          "135260000009999 19/12/2026 09:15:00"}),
     {"PROTOCOLO DE AUTORIZAÇÃO DE USO", "135260000001234 18/12/2026"}},
};

INSTANTIATE_TEST_SUITE_P(Arquivos, DacteArquivo, ::testing::ValuesIn(kArquivos),
                         [](const auto &caso) { return caso.param.nome; });

// The less common paths, each with a file written for it: what must print and what must not.
const std::vector<CasoArquivo> kCaminhosRaros = {
    // FS-DA: ICMSp 1 for ICMS20, ICMSs 2; the destinatário's state (RJ) and CPF, though the
    // expedidor takes the service.
    {"FSDADestinatarioICMS20",
     "cte-fsda-icms20.xml",
     1,
     {"DADOS DO CT-E", "3350 0012 3456 7890 9000 0000 0150 0751 2181"},
     {"2233 3444 0001 06"}},
    // ICMS60 gives ICMSs 1 and ICMSp 2; without a destinatário, the remetente's number.
    {"FSDARemetenteICMS60",
     "cte-fsda-icms60-sem-destinatario.xml",
     1,
     {"3551 1222 3330 0018 1000 0000 0150 0752 1185"}},
    {"FSDAICMSOutraUF",
     "cte-fsda-icmsoutrauf.xml",
     1,
     {"3350 0012 3456 7890 9000 0000 0150 0752 2187"}},
    {"OutrosDocumentos",
     "cte-outros-documentos.xml",
     1,
     {"NF 11.222.333/0001-81", "1 / 4567", "DECLARAÇÃO", "DECL-77 - 10/12/2026", "DUTOVIÁRIO",
      "DUTO-5 - 12/12/2026", "OUTROS 11.222.333/0001-81", "R-123 - ROMANEIO DE CARGA - 11/12/2026"},
     {"11222333000181 /"}},
    {"ViagemAlemDoInteiro", "cte-aquav-viagem-longa.xml", 1, {"NAVIO GRANDE", "3000000000"}},
    {"ViagemComLetras", "cte-aquav-viagem-letras.xml", 1, {"Viagem001"}},
    {"ObsFisco",
     "cte-obsfisco.xml",
     1,
     {"RESERVADO AO FISCO", "Base de cálculo conforme convênio", "REGIME: Regime especial 4321"}},
    // EPEC registered: its number and text, no second bar code, no watermark, no DPEC.
    {"EPECRegistrado",
     "cte-epec.xml",
     1,
     {"NÚMERO DE REGISTRO DO EPEC", "943260000004444 18/12/2026 10:35:00",
      "DACTE IMPRESSO EM CONTINGÊNCIA - EPEC REGULARMENTE RECEBIDO PELA SVC",
      "Consulta em http://www.cte.fazenda.gov.br/portal"},
     {"DADOS DO CT-E", "SEM AUTORIZAÇÃO DE USO", "DPEC", "RECEITA FEDERAL"}},
    // The multimodal's insurance once, in its own block, without an invented responsible party.
    {"SeguroMultimodalUmaVez",
     "cte-multimodal-seguro.xml",
     1,
     {"INFORMAÇÕES DO SEGURO DO MULTIMODAL", "SEGURADORA MULTI LTDA", "APM-1", "AVM-1"},
     {"INFORMAÇÕES DO SEGURO RESPONSÁVEL", "Remetente"}},
    {"SeguroOSSoResponsavel", "cteos-seguro-responsavel.xml", 1, {"SEGURO DA VIAGEM", "Tomador"}},
    // A 255-character street, phones with their country code, the ICMS of another state.
    {"TextosLongos",
     "cte-textos-longos.xml",
     1,
     {"AVENIDA DOS BANDEIRANTES DO NORTE E DO SUL AVENIDA",
      "DO SUL AVENIDA DOS BANDEIRANTES ULTIMO, 100", "+55 (11) 3333-4444", "+55 (21) 98765-4321",
      "90 - ICMS DEVIDO A UF DE ORIGEM DA PRESTACAO, QUANDO", "DIFERENTE DA UF DO EMITENTE"}},
    {"Denegado301",
     "cte-denegado-301.xml",
     1,
     {"CT-e DENEGADO – SEM VALOR FISCAL", "PROTOCOLO DE DENEGAÇÃO DE USO"},
     {"PROTOCOLO DE AUTORIZAÇÃO DE USO"}},
    {"Denegado302",
     "cte-denegado-302.xml",
     1,
     {"CT-e DENEGADO – SEM VALOR FISCAL", "PROTOCOLO DE DENEGAÇÃO DE USO"}},
    {"AereoPerigosos",
     "cte-aereo-perigosos.xml",
     1,
     {"INFORMAÇÕES SOBRE OS ARTIGOS PERIGOSOS", "VOLUMES COM ART. PERIGOSOS", "1203",
      "1.234,5000 LITROS", "5 CAIXAS", "CARACTERÍSTICA ADICIONAL DO SERVIÇO", "ENTREGA EXPRESSA"}},
    {"FerroviarioSemTrafegoMutuo",
     "cte-ferrov-sem-trafmut.xml",
     1,
     {"FERROVIÁRIO", "FX-12", "Mútuo"},
     {"Ferrovia de origem", "Ferrovia de destino"}},
    // The plate with the vehicle's state, the issuer's TAF, the owner's number, the federal
    // taxes and the documents referred to.
    {"OSVeiculoDeTerceiro",
     "cteos-veiculo-terceiro.xml",
     1,
     {"XYZ9A87 PR", "111222333444", "77.888.999/0001-55", "VALOR DO PIS", "20,80", "96,00", "48,00",
      "352,00", "32,00", "DOCUMENTOS REFERENCIADOS", "555", "01/12/2026", "3.200,00"},
     {"999888777666", "XYZ9A87 SC"}},
    {"CreditoComoDinheiro", "cte-icms60-credito.xml", 1, {"1.234,56"}, {"1234.56"}},
    {"TarifaDutoSeisDecimais", "cte-duto-tarifa.xml", 1, {"0,123456"}},
    {"ChaveAlfanumerica",
     "cte-chave-alfanumerica.xml",
     1,
     {"3526 1212 ABC3 4501 DE35 5700 1000 0012 3410 0001 2345",
      "CÓDIGO DE BARRAS DA CHAVE DE ACESSO NA FAIXA ABAIXO"}},
    // The substituted CT-e's key; a service code the table does not know, as written.
    {"Substituto",
     "cte-substituto.xml",
     1,
     {"CHAVE DO CT-E SUBSTITUÍDO", "35261112345678000195570010000011111000011118", "Substituto"},
     {"Normal"}},
};

INSTANTIATE_TEST_SUITE_P(CaminhosRaros, DacteArquivo, ::testing::ValuesIn(kCaminhosRaros),
                         [](const auto &caso) { return caso.param.nome; });

// The pages of a file as the viewer prepares them.
struct Preparado {
  TLmdCTe componente;
  TLmdCTeDACTEFR dacte;
  explicit Preparado(const std::string &arquivo) {
    componente.SetDACTE(&dacte);
    dacte.FastFile = kModelo;
    componente.Conhecimentos().LoadFromFile(std::string(DACTE_FIXTURES) + "/" + arquivo);
  }
};

// A key with letters: its hybrid Code 128 at least 115 mm wide on every sheet, read back at the
// resolutions of office and label printers; a numeric key keeps its place in the header.
TEST(DacteCodigoDeBarras, TheKeyWithLettersIsWideAndReadsAtEveryResolution) {
  const struct {
    const char *arquivo, *chave;
    double larguraMinima, larguraMaxima;
  } casos[] = {
      {"cte-chave-alfanumerica.xml", "35261212ABC34501DE35570010000012341000012345", 115, 200},
      {"cte-rodo.xml", "35261212345678000195570010000012341000012347", 75, 86},
  };
  for (const auto &caso : casos) {
    Preparado preparado(caso.arquivo);
    ASSERT_TRUE(preparado.dacte.PrepareReport()) << caso.arquivo;
    for (const report::PreparedPage &pagina : preparado.dacte.Relatorio().preparedReport().pages) {
      int barras = 0;
      for (const report::PageItem &item : pagina.items)
        if (const auto *codigo = std::get_if<report::BarcodeItem>(&item);
            codigo != nullptr && codigo->rows == 1) {
          ++barras;
          EXPECT_GE(codigo->rect.width, caso.larguraMinima) << caso.arquivo;
          EXPECT_LE(codigo->rect.width, caso.larguraMaxima) << caso.arquivo;
        }
      EXPECT_EQ(barras, 1) << caso.arquivo;
    }
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    preparado.dacte.SetPathPDF(pasta.path().toStdString());
    preparado.dacte.ImprimirDACTEPDF(nullptr);
    const QString pdf = QString::fromStdString(preparado.dacte.ArquivoPDF());
    for (const char *dpi : {"150", "203", "300"}) {
      const QString imagem = QDir(pasta.path()).filePath(QStringLiteral("p") + dpi);
      Rodar(QStringLiteral("pdftoppm"),
            {QStringLiteral("-png"), QStringLiteral("-r"), QString::fromLatin1(dpi),
             QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
             QStringLiteral("-singlefile"), pdf, imagem});
      const QStringList lidos =
          Rodar(QStringLiteral("zbarimg"),
                {QStringLiteral("-q"), QStringLiteral("--raw"), QStringLiteral("-Sdisable"),
                 QStringLiteral("-Scode128.enable"), imagem + ".png"})
              .split('\n');
      EXPECT_TRUE(lidos.contains(QString::fromLatin1(caso.chave))) << caso.arquivo << " " << dpi;
    }
  }
}

// No text of the page goes below 5 pt (the watermarks are drawn larger), whatever the length of
// what it holds.
TEST(DacteCodigoDeBarras, NoTextBelowFivePoints) {
  for (const char *arquivo :
       {"cte-textos-longos.xml", "cte-fsda-icms20.xml", "cte-outros-documentos.xml",
        "cteos-veiculo-terceiro.xml", "cte-aereo-perigosos.xml", "cte-chave-alfanumerica.xml"}) {
    Preparado preparado(arquivo);
    ASSERT_TRUE(preparado.dacte.PrepareReport()) << arquivo;
    for (const report::PreparedPage &pagina : preparado.dacte.Relatorio().preparedReport().pages)
      for (const report::PageItem &item : pagina.items)
        if (const auto *texto = std::get_if<report::TextRun>(&item)) {
          EXPECT_GE(texto->font.sizePt, 5.0) << arquivo << ": " << texto->objectName.toStdString()
                                             << " " << texto->text.toStdString();
        }
  }
}

}  // namespace
}  // namespace lumidoc
