// The DANFSe of the project's fixtures: what the data sets hold (masks, descriptions, "-" for a
// field without data, the blocks' notices and the marks), then the template end to end: the PDF
// read back with pdftotext and its QR code decoded with zbarimg. DANFSE_PDF_DIR keeps the files.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "LmdNFSeDANFSeFR.h"

namespace lumidoc {
namespace {

std::string Fixture(const std::string &nome) {
  std::ifstream in(std::string(NFSE_FIXTURES) + "/" + nome, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string Campo(const TLmdNFSeDANFSeFR &danfse, const char *tabela, const char *campo) {
  const report::DataSet *ds = danfse.DataSet(tabela);
  if (ds == nullptr || ds->rowCount() != 1) return "<sem linha>";
  const int indice = ds->FieldIndex(QString::fromUtf8(campo));
  if (indice < 0) return "<sem campo>";
  const report::Value valor = ds->ValueAt(0, indice);
  const QString *texto = std::get_if<QString>(&valor);
  return texto ? texto->toStdString() : "<nulo>";
}

struct Esperado {
  const char *tabela, *campo, *valor;
};

struct CasoDados {
  const char *nome;
  const char *arquivo;
  std::vector<Esperado> campos;
};

class DadosDanfse : public ::testing::TestWithParam<CasoDados> {};

TEST_P(DadosDanfse, Campos) {
  TLmdNFSe nfse;
  ASSERT_TRUE(nfse.NotasServico().LoadFromString(Fixture(GetParam().arquivo)));
  TLmdNFSeDANFSeFR danfse;
  danfse.CarregarDados(nfse.NotasServico()[0].NFSe());
  for (const Esperado &e : GetParam().campos)
    EXPECT_EQ(Campo(danfse, e.tabela, e.campo), e.valor) << e.tabela << "." << e.campo;
}

const CasoDados kDados[] = {
    {"minima",
     "nfse-minima.xml",
     {
         {"Identificacao", "Chave", "33045571211222333000181000000000012326011234567890"},
         {"Identificacao", "QrCode",
          "https://www.nfse.gov.br/ConsultaPublica/"
          "?tpc=1&chave=33045571211222333000181000000000012326011234567890"},
         {"Identificacao", "DhProc", "20/01/2026 10:11:12"},  // as written, no time zone
         {"Identificacao", "Competencia", "20/01/2026"},
         {"Identificacao", "Municipio", "Município: Niterói / RJ"},
         {"Identificacao", "TipoAmbiente", "Tipo de Ambiente: Produção"},
         {"Identificacao", "AmbienteGerador", "Ambiente Gerador: Sistema Nacional da NFS-e"},
         {"Identificacao", "Homologacao", "N"},
         {"Identificacao", "Finalidade", "-"},
         // The DPS holds the provider's CNPJ alone: the rest is the issuer's.
         {"Prestador", "Documento", "11.222.333/0001-81"},
         {"Prestador", "Nome", "OFICINA DE SISTEMAS LTDA"},
         {"Prestador", "CodigoIBGECEP", "3304557 / 24.020-005"},
         {"Prestador", "SimplesNacional", "Não Optante"},
         {"Prestador", "Fone", "-"},
         {"Tomador", "Presente", "N"},
         {"Tomador", "Aviso", "TOMADOR/ADQUIRENTE DA OPERAÇÃO NÃO IDENTIFICADO NA NFS-e"},
         {"Intermediario", "Aviso", "INTERMEDIÁRIO DA OPERAÇÃO NÃO IDENTIFICADO NA NFS-e"},
         {"Destinatario", "Aviso", "DESTINATÁRIO DA OPERAÇÃO NÃO IDENTIFICADO NA NFS-e"},
         {"Servico", "CodigoTribNac", "01.07.01"},
         {"Servico", "DescricaoTributacao", "Suporte técnico em informática."},
         {"TributacaoMunicipal", "Sujeito", "S"},
         {"TributacaoMunicipal", "Aliquota", "5,00 %"},
         {"TributacaoMunicipal", "Linha2", "N"},
         {"TributacaoMunicipal", "Linha3", "N"},
         {"TributacaoFederal", "IRRF", "-"},
         {"TributacaoFederal", "Linha2", "S"},
         {"IBSCBS", "vCBS", "-"},
         {"Totais", "ValorLiquido", "R$ 100,00"},
         {"Totais", "TotalRetencoes", "-"},
         {"Informacoes", "Texto", "-"},
         {"Informacoes", "TotaisTributos",
          "Totais Aproximados dos Tributos cfe. Lei nº 12.741/2012: -"},
         {"Parametros", "Marca", ""},
     }},
    {"completa",
     "nfse-completa.xml",
     {
         {"Identificacao", "Municipio", "Município: São Paulo / SP"},
         {"Identificacao", "AmbienteGerador", "Ambiente Gerador: Prefeitura"},
         {"Identificacao", "Finalidade", "NFS-e regular"},
         {"Prestador", "Nome", "CÓDIGO & CIA SERVIÇOS LTDA"},
         {"Prestador", "Endereco", "AV PAULISTA, 1000, CJ 12, BELA VISTA"},
         {"Prestador", "RegimeApuracaoSN",
          "Regime de apuração dos tributos federais pelo SN e o ISSQN pela NFS-e conforme "
          "respectiva legislação municipal do tributo"},
         {"Tomador", "Documento", "33.444.555/0001-99"},
         {"Tomador", "Municipio", "Campinas / SP"},
         {"Intermediario", "Documento", "123.456.789-09"},
         {"Intermediario", "Municipio", "RJ"},  // a municipality the note does not name
         {"Destinatario", "Nome", "FILIAL DESTINO LTDA"},
         {"Servico", "NBS", "1.1502.10.00"},
         {"Servico", "LocalPrestacao", "Campinas / SP"},
         {"TributacaoMunicipal", "RegimeEspecial", "Sociedade de Profissionais"},
         {"TributacaoMunicipal", "Linha2", "S"},
         {"TributacaoMunicipal", "Linha3", "S"},
         {"TributacaoMunicipal", "DeducoesReducoes", "R$ 50,00"},
         {"TributacaoMunicipal", "Retencao", "Retido pelo Tomador"},
         {"TributacaoMunicipal", "BaseCalculo", "R$ 1.850,00"},
         // PIS/COFINS retained: with the CSLL in the retained contributions, nothing owed.
         {"TributacaoFederal", "ContribuicoesRetidas", "R$ 86,03"},
         {"TributacaoFederal", "PISDebito", "R$ 0,00"},
         {"TributacaoFederal", "COFINSDebito", "R$ 0,00"},
         {"IBSCBS", "CST", "200"},
         {"IBSCBS", "pRedAliqCBS", "40,00 %"},
         {"IBSCBS", "pRedAliqUF", "-"},
         {"IBSCBS", "vIBSTot", "R$ 1,80"},
         {"Totais", "DescontoIncondicionado", "R$ 100,00"},
         {"Totais", "TotalIBSCBS", "R$ 11,52"},
         {"Totais", "ValorLiquidoIBSCBS", "R$ 1.829,02"},
         {"Informacoes", "Texto",
          "Inf. Cont.: Entrega aceita em 29/07 | NFS-e Subst.: "
          "35503081299888777000166000000000098626071234567892 | Doc. Ref.: CT-2026-9 | Cod. Obra: "
          "OB-77 | Núm. Ped.: PED-55 | Item Ped.: 10, 20 | Inf. A. T. Mun.: Lei municipal 1.234"},
         {"Informacoes", "TotaisTributos",
          "Totais Aproximados dos Tributos cfe. Lei nº 12.741/2012: Federais: R$ 120,00 | "
          "Estaduais: R$ 0,00 | Municipais: R$ 37,00"},
     }},
    {"cnpj alfanumerico",
     "nfse-cnpj-alfanumerico.xml",
     {
         {"Identificacao", "Chave", "35503081212ABC34501DE35000000000000726070000000015"},
         {"Prestador", "Documento", "12.ABC.345/01DE-35"},
     }},
    {"cancelada",
     "nfse-cancelada.xml",
     {
         {"Parametros", "Marca", "CANCELADA"},
         {"Identificacao", "Homologacao", "S"},
         // Item 99 of the national list: no municipality in the header.
         {"Identificacao", "Municipio", "-"},
         {"TributacaoMunicipal", "Sujeito", "N"},
         {"TributacaoMunicipal", "Aviso",
          "TRIBUTAÇÃO MUNICIPAL (ISSQN) - OPERAÇÃO NÃO SUJEITA AO ISSQN"},
         {"Prestador", "RegimeApuracaoSN",
          "Regime de apuração dos tributos federais e municipal pelo SN"},
         {"Informacoes", "TotaisTributos",
          "Totais Aproximados dos Tributos cfe. Lei nº 12.741/2012: Simples Nacional: 6,00 %"},
     }},
};

std::string NomeDoCaso(const char *nome) {
  std::string s = nome;
  for (char &c : s)
    if (c == ' ') c = '_';
  return s;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, DadosDanfse, ::testing::ValuesIn(kDados),
                         [](const auto &caso) { return NomeDoCaso(caso.param.nome); });

// Own PIS/COFINS end with 2026: the row is left out for a later competence.
TEST(DadosDanfseDatas, DebitoProprioSoAte2026) {
  std::string texto = Fixture("nfse-minima.xml");
  texto.replace(texto.find("<dCompet>2026-01-20"), 19, "<dCompet>2027-01-02");
  TLmdNFSe nfse;
  ASSERT_TRUE(nfse.NotasServico().LoadFromString(texto));
  TLmdNFSeDANFSeFR danfse;
  danfse.CarregarDados(nfse.NotasServico()[0].NFSe());
  EXPECT_EQ(Campo(danfse, "TributacaoFederal", "Linha2"), "N");
}

// A number that does not fit the mask of its tag (14 digits written as a CPF) is printed as
// written, not masked as what it is not.
TEST(DadosDanfseDocumentos, NumeroForaDaMascaraDaTag) {
  std::string texto = Fixture("nfse-completa.xml");
  texto.replace(texto.find("<CPF>12345678909</CPF>"), 22, "<CPF>77150344000101</CPF>");
  TLmdNFSe nfse;
  ASSERT_TRUE(nfse.NotasServico().LoadFromString(texto));
  TLmdNFSeDANFSeFR danfse;
  danfse.CarregarDados(nfse.NotasServico()[0].NFSe());
  EXPECT_EQ(Campo(danfse, "Intermediario", "Documento"), "77150344000101");
  EXPECT_EQ(Campo(danfse, "Tomador", "Documento"), "33.444.555/0001-99");
}

// The caller's word marks the note as its registered events do; a cancellation wins.
TEST(DadosDanfseMarcas, PalavraDoChamador) {
  TLmdNFSe nfse;
  ASSERT_TRUE(nfse.NotasServico().LoadFromString(Fixture("nfse-minima.xml")));
  struct {
    bool cancelada, substituida;
    const char *marca;
  } const casos[] = {{false, true, "SUBSTITUÍDA"}, {true, true, "CANCELADA"}, {false, false, ""}};
  for (const auto &caso : casos) {
    TLmdNFSeDANFSeFR danfse;
    danfse.Cancelada = caso.cancelada;
    danfse.Substituida = caso.substituida;
    danfse.CarregarDados(nfse.NotasServico()[0].NFSe());
    EXPECT_EQ(Campo(danfse, "Parametros", "Marca"), caso.marca);
  }
}

// ---- end to end -----------------------------------------------------------------------------

QString Rodar(const QString &programa, const QStringList &argumentos) {
  QProcess processo;
  processo.start(programa, argumentos);
  if (!processo.waitForFinished(60000)) return {};
  return QString::fromUtf8(processo.readAllStandardOutput());
}

struct CasoPdf {
  const char *nome;
  const char *arquivo;
  std::vector<const char *> textos;
  std::vector<const char *> ausentes;
  const char *diagonal = "";  // the mark across the page
  int paginas = 1;
};

// The letters of the diagonal text of a PDF, sorted: those that pdftotext gives and loses with
// -nodiag (which drops text that is not horizontal).
QString LetrasDiagonais(const QString &pdf) {
  QMap<QChar, int> contagem;
  for (const QChar c : Rodar(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}))
    if (c.isLetter()) ++contagem[c];
  for (const QChar c :
       Rodar(QStringLiteral("pdftotext"), {QStringLiteral("-nodiag"), pdf, QStringLiteral("-")}))
    if (c.isLetter()) --contagem[c];
  QString letras;
  for (auto it = contagem.begin(); it != contagem.end(); ++it)
    letras += QString(std::max(it.value(), 0), it.key());
  return letras;
}

QString Ordenadas(QString letras) {
  std::sort(letras.begin(), letras.end());
  return letras;
}

class PdfDanfse : public ::testing::TestWithParam<CasoPdf> {};

QString PastaDoCaso(const QTemporaryDir &temporaria, const char *nome) {
  if (qEnvironmentVariableIsEmpty("DANFSE_PDF_DIR")) return temporaria.path();
  return QDir(qEnvironmentVariable("DANFSE_PDF_DIR")).filePath(QString::fromUtf8(nome));
}

std::string Escrever(const CasoPdf &caso, const std::string &texto, const QString &pasta) {
  TLmdNFSe nfse;
  if (!nfse.NotasServico().LoadFromString(texto)) return {};
  TLmdNFSeDANFSeFR danfse;
  danfse.LmdNFSe = &nfse;
  danfse.FastFile = DANFSE_TEMPLATE;
  danfse.SetPathPDF(pasta.toStdString());
  danfse.ImprimirDANFSePDF();
  (void)caso;
  return danfse.ArquivoPDF();
}

TEST_P(PdfDanfse, TextoEQrCode) {
  const CasoPdf &caso = GetParam();
  QTemporaryDir temporaria;
  const QString pasta = PastaDoCaso(temporaria, caso.nome);
  std::string texto = Fixture(caso.arquivo);
  const std::string pdf = Escrever(caso, texto, pasta);
  TNotasServico notas;
  notas.LoadFromString(texto);
  const std::string chave = notas[0].NumID();
  ASSERT_EQ(QFileInfo(QString::fromStdString(pdf)).fileName().toStdString(), chave + "-nfse.pdf");

  const QString info = Rodar(QStringLiteral("pdfinfo"), {QString::fromStdString(pdf)});
  EXPECT_TRUE(
      info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(caso.paginas))))
      << info.toStdString();
  // Compared without blanks: the letters of the diagonal mark come out one by one.
  const auto semBrancos = [](QString t) {
    return t.remove(QRegularExpression(QStringLiteral("\\s")));
  };
  const QString lido = semBrancos(
      Rodar(QStringLiteral("pdftotext"), {QString::fromStdString(pdf), QStringLiteral("-")}));
  ASSERT_FALSE(lido.isEmpty());
  for (const char *esperado : caso.textos)
    EXPECT_TRUE(lido.contains(semBrancos(QString::fromUtf8(esperado)))) << esperado;
  for (const char *ausente : caso.ausentes)
    EXPECT_FALSE(lido.contains(semBrancos(QString::fromUtf8(ausente)))) << ausente;

  EXPECT_EQ(LetrasDiagonais(QString::fromStdString(pdf)),
            Ordenadas(QString::fromUtf8(caso.diagonal)));

  const QString imagem = QDir(pasta).filePath(QStringLiteral("pagina"));
  Rodar(QStringLiteral("pdftoppm"),
        {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-f"),
         QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
         QString::fromStdString(pdf), imagem});
  QString png = imagem + QStringLiteral("-1.png");
  if (!QFile::exists(png)) png = imagem + QStringLiteral("-01.png");
  const QString codigos =
      Rodar(QStringLiteral("zbarimg"), {QStringLiteral("-q"), QStringLiteral("--raw"), png});
  EXPECT_EQ(codigos.trimmed().toStdString(),
            "https://www.nfse.gov.br/ConsultaPublica/?tpc=1&chave=" + chave);
}

const CasoPdf kPdfs[] = {
    {"minima",
     "nfse-minima.xml",
     {"DANFSe v2.0", "Documento Auxiliar da NFS-e", "Município: Niterói / RJ",
      "33045571211222333000181000000000012326011234567890", "OFICINA DE SISTEMAS LTDA",
      "TOMADOR/ADQUIRENTE DA OPERAÇÃO NÃO IDENTIFICADO NA NFS-e", "R$ 100,00",
      "Totais Aproximados dos Tributos cfe. Lei nº 12.741/2012"},
     {"SEM VALIDADE JURÍDICA", "CANCELADA"}},
    {"completa",
     "nfse-completa.xml",
     {"CLIENTE MODELO S.A.", "MARIA CORRETORA", "FILIAL DESTINO LTDA", "R$ 1.829,02",
      "1.1502.10.00", "Retido pelo Tomador", "Desenvolvimento do módulo de estoque, etapa 3",
      "Item Ped.: 10, 20"},
     {"SEM VALIDADE JURÍDICA"}},
    {"cnpj alfanumerico",
     "nfse-cnpj-alfanumerico.xml",
     {"12.ABC.345/01DE-35", "35503081212ABC34501DE35000000000000726070000000015"},
     {}},
    {"cancelada em homologacao",
     "nfse-cancelada.xml",
     {"NFS-e SEM VALIDADE JURÍDICA",
      "TRIBUTAÇÃO MUNICIPAL (ISSQN) - OPERAÇÃO NÃO SUJEITA AO ISSQN"},
     {"Município:"},
     "CANCELADA"},
};

INSTANTIATE_TEST_SUITE_P(Fixtures, PdfDanfse, ::testing::ValuesIn(kPdfs),
                         [](const auto &caso) { return NomeDoCaso(caso.param.nome); });

// A description of more lines than its box holds even at 5 pt is never cut: the blocks after it
// continue on a second page under the same header, and every line of it is in the PDF.
TEST(PdfDanfseLongo, DescricaoContinuaNaSegundaPagina) {
  std::string texto = Fixture("nfse-minima.xml");
  std::string longa;
  for (int i = 1; i <= 80; ++i) longa += "parte" + std::to_string(i) + " da descrição\n";
  texto.replace(texto.find("Suporte mensal"), 14, longa + "FIM-DA-DESCRICAO");
  QTemporaryDir temporaria;
  const QString pasta = PastaDoCaso(temporaria, "descricao-longa");
  const CasoPdf caso{"longa", "", {}, {}};
  const std::string pdf = Escrever(caso, texto, pasta);
  ASSERT_FALSE(pdf.empty());
  const QString info = Rodar(QStringLiteral("pdfinfo"), {QString::fromStdString(pdf)});
  EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))))
      << info.toStdString();
  const QString pagina2 =
      Rodar(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QStringLiteral("2"),
                                          QString::fromStdString(pdf), QStringLiteral("-")});
  EXPECT_TRUE(
      pagina2.contains(QStringLiteral("33045571211222333000181000000000012326011234567890")));
  EXPECT_TRUE(pagina2.contains(QStringLiteral("DANFSe v2.0")));
  const QString tudo =
      Rodar(QStringLiteral("pdftotext"), {QString::fromStdString(pdf), QStringLiteral("-")});
  for (int i = 1; i <= 80; ++i) EXPECT_TRUE(tudo.contains(QStringLiteral("parte%1 ").arg(i))) << i;
  EXPECT_TRUE(tudo.contains(QStringLiteral("FIM-DA-DESCRICAO")));
}

}  // namespace
}  // namespace lumidoc
