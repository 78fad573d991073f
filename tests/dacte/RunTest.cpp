// The DACTE report run: template checks and their messages, the template given as text, the
// before-print rule of the road modal's full-load band, several documents in one report, and
// the PDF file's name and place.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <string>

#include "CTeExemplo.h"
#include "LmdCTe.h"
#include "LmdCTeConhecimentos.h"
#include "LmdCTeDACTEFR.h"
#include "ReportError.h"
#include "ReportWindow.h"

namespace lumidoc {
namespace {

const std::string kModelo = std::string(DACTE_TEMPLATES) + "/DACTE_RETRATO.fr3";

// Whether any prepared page holds a text run of the named template object.
bool TemObjeto(const report::Report &relatorio, const QString &nome) {
  for (const report::PreparedPage &pagina : relatorio.preparedReport().pages)
    for (const report::PageItem &item : pagina.items)
      if (const auto *texto = std::get_if<report::TextRun>(&item))
        if (texto->objectName == nome) return true;
  return false;
}

std::string MensagemDe(const std::function<void()> &acao) {
  try {
    acao();
  } catch (const std::exception &e) {
    return e.what();
  }
  return "(nenhum erro)";
}

TEST(DacteRun, TemplateSettingErrors) {
  const TCTe cte = teste::CTeRodoviario();
  struct {
    std::string fastFile, mensagem;
  } casos[] = {
      {"", "Caminho do arquivo de impressão do DACTE não assinalado."},
      {"  \t", "Caminho do arquivo de impressão do DACTE não assinalado."},
      {"/nao/existe/DACTE_RETRATO.fr3",
       "Caminho do arquivo de impressão do DACTE \"/nao/existe/DACTE_RETRATO.fr3\" inválido."},
      {"/nao/existe/OUTRO.FR3",
       "Caminho do arquivo de impressão do DACTE \"/nao/existe/OUTRO.FR3\" inválido."},
  };
  for (const auto &caso : casos) {
    TLmdCTeDACTEFR dacte;
    dacte.FastFile = caso.fastFile;
    std::string mensagem;
    try {
      dacte.PrepareReport(&cte);
    } catch (const ELmdCTeDACTEFR &e) {
      mensagem = e.what();
    }
    EXPECT_EQ(mensagem, caso.mensagem) << caso.fastFile;
  }
}

TEST(DacteRun, AllDocumentsNeedTheCTeComponent) {
  TLmdCTeDACTEFR dacte;
  dacte.FastFile = kModelo;
  EXPECT_EQ(MensagemDe([&] { dacte.PrepareReport(); }), "Propriedade LmdCTe não assinalada.");
  EXPECT_THROW(dacte.PreparedReport(), ELmdCTeDACTEFR);
  dacte.FastFile = " ";
  EXPECT_EQ(dacte.PreparedReport(), nullptr);
}

TEST(DacteRun, ATemplateGivenAsTextIsReadFromTheText) {
  TLmdCTeDACTEFR dacte;
  dacte.FastFile =
      "<report><page name=\"P\"><masterData name=\"M\" height=\"10\">"
      "<text name=\"Numero\" width=\"50\" height=\"5\">[Identificacao.NCT]</text>"
      "</masterData></page></report>";
  const TCTe cte = teste::CTeRodoviario();
  ASSERT_TRUE(dacte.PrepareReport(&cte));
  EXPECT_TRUE(dacte.Relatorio().fileName().isEmpty());
  EXPECT_TRUE(TemObjeto(dacte.Relatorio(), QStringLiteral("Numero")));
  // A template that names a field the data sets lack is the engine's error, with its place.
  dacte.FastFile =
      "<report><page name=\"P\"><masterData name=\"M\" height=\"10\">"
      "<text name=\"T\" width=\"5\" height=\"5\">[Identificacao.Nada]</text>"
      "</masterData></page></report>";
  EXPECT_THROW(dacte.PrepareReport(&cte), report::ReportError);
}

// The band of the full load shows for road documents with full load and for other modals.
TEST(DacteRun, FullLoadBandFollowsTheDocument) {
  struct {
    const char *nome;
    TcteModal modal;
    TcteLotacao lota;
    bool mostra;
  } casos[] = {{"com lotação", TcteModal::mdRodoviario, TcteLotacao::ltSim, true},
               {"sem lotação", TcteModal::mdRodoviario, TcteLotacao::ltNao, false}};
  for (const auto &caso : casos) {
    TCTe cte = teste::CTeRodoviario();
    cte.ide.modal = caso.modal;
    cte.infCTeNorm.rodo.lota = caso.lota;
    TLmdCTeDACTEFR dacte;
    dacte.FastFile = kModelo;
    ASSERT_TRUE(dacte.PrepareReport(&cte)) << caso.nome;
    EXPECT_EQ(TemObjeto(dacte.Relatorio(), QStringLiteral("Lacres")), caso.mostra) << caso.nome;
    EXPECT_TRUE(TemObjeto(dacte.Relatorio(), QStringLiteral("RNTRC"))) << caso.nome;
  }
}

// Several documents in one report: the band follows each document, so a document with full
// load after one without shows it again.
TEST(DacteRun, FullLoadBandFollowsEachDocumentOfTheReport) {
  TLmdCTe componente;
  TLmdCTeDACTEFR dacte;
  componente.SetDACTE(&dacte);
  dacte.FastFile = kModelo;
  for (TcteLotacao lota : {TcteLotacao::ltNao, TcteLotacao::ltSim}) {
    TCTe &cte = componente.Conhecimentos().Add().CTe();
    cte = teste::CTeRodoviario();
    cte.infCTeNorm.rodo.lota = lota;
  }
  ASSERT_TRUE(dacte.PrepareReport());
  const auto &paginas = dacte.Relatorio().preparedReport().pages;
  ASSERT_EQ(paginas.size(), 2U);
  const auto temLacres = [](const report::PreparedPage &pagina) {
    for (const report::PageItem &item : pagina.items)
      if (const auto *texto = std::get_if<report::TextRun>(&item))
        if (texto->objectName == QLatin1String("Lacres")) return true;
    return false;
  };
  EXPECT_FALSE(temLacres(paginas[0]));
  EXPECT_TRUE(temLacres(paginas[1]));
}

// The air block ticks the pick-up box that ide/retira names, and only that one.
TEST(DacteRun, AirBlockTicksThePickUpBox) {
  const struct {
    TcteRetira retira;
    const char *marcada, *desmarcada;
  } casos[] = {{TcteRetira::rtSim, "MarcaRetiraSim", "MarcaRetiraNao"},
               {TcteRetira::rtNao, "MarcaRetiraNao", "MarcaRetiraSim"}};
  for (const auto &caso : casos) {
    TCTe cte = teste::CTeRodoviario();
    cte.ide.modal = TcteModal::mdAereo;
    cte.ide.retira = caso.retira;
    TLmdCTeDACTEFR dacte;
    dacte.FastFile = kModelo;
    ASSERT_TRUE(dacte.PrepareReport(&cte));
    EXPECT_TRUE(TemObjeto(dacte.Relatorio(), QString::fromLatin1(caso.marcada))) << caso.marcada;
    EXPECT_FALSE(TemObjeto(dacte.Relatorio(), QString::fromLatin1(caso.desmarcada)))
        << caso.desmarcada;
  }
}

// The rule by name on a template whose band is a plain block of other modals: a document of
// the air modal has no road row, so the band stays visible.
TEST(DacteRun, FullLoadRuleWithoutARoadRowHidesNothing) {
  TLmdCTeDACTEFR dacte;
  dacte.FastFile =
      "<report><page name=\"P\"><masterData name=\"M\" height=\"5\">"
      "<text name=\"A\" width=\"5\" height=\"5\">x</text>"
      "<child name=\"ChildRodoviarioLotacao\" height=\"5\">"
      "<text name=\"Filho\" width=\"5\" height=\"5\">y</text></child>"
      "</masterData></page></report>";
  TCTe cte = teste::CTeRodoviario();
  cte.ide.modal = TcteModal::mdAereo;
  cte.infCTeNorm.rodo.lota = TcteLotacao::ltNao;
  ASSERT_TRUE(dacte.PrepareReport(&cte));
  EXPECT_TRUE(TemObjeto(dacte.Relatorio(), QStringLiteral("Filho")));
  // Without the band in the template the rule is skipped.
  dacte.FastFile =
      "<report><page name=\"P\"><masterData name=\"M\" height=\"5\">"
      "<text name=\"A\" width=\"5\" height=\"5\">x</text></masterData></page></report>";
  cte.ide.modal = TcteModal::mdRodoviario;
  EXPECT_TRUE(dacte.PrepareReport(&cte));
}

TEST(DacteRun, PdfIsNamedAfterTheKeyInsideThePdfFolder) {
  QTemporaryDir pasta;
  ASSERT_TRUE(pasta.isValid());
  const std::string destino = pasta.path().toStdString() + "/novo/sub";
  struct {
    std::string id, arquivo;
  } casos[] = {
      {"CTe35261212345678000195570010000012341000012345",
       "35261212345678000195570010000012341000012345-cte.pdf"},
      {"CTe35261212ABC34501DE35570010000012341000012345",
       "35261212ABC34501DE35570010000012341000012345-cte.pdf"},
      {"CTe3526/../../x", "3526X-cte.pdf"},
  };
  for (const auto &caso : casos) {
    TCTe cte = teste::CTeRodoviario();
    cte.infCTe.Id = caso.id;
    TLmdCTeDACTEFR dacte;
    dacte.FastFile = kModelo;
    dacte.Sistema = "Sistema de Teste";
    dacte.SetPathPDF(destino);
    dacte.ImprimirDACTEPDF(&cte);
    EXPECT_EQ(dacte.ArquivoPDF(), destino + "/" + caso.arquivo);
    QFile pdf(QString::fromStdString(dacte.ArquivoPDF()));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly)) << caso.arquivo;
    EXPECT_TRUE(pdf.read(5).startsWith("%PDF-"));
    EXPECT_FALSE(dacte.FfrxPDFExport.ShowDialog);
    // The PDF describes the document it holds.
    EXPECT_EQ(dacte.FfrxPDFExport.Title, "DACTE nº 000.001.234, série 1");
    EXPECT_EQ(dacte.FfrxPDFExport.Subject, caso.arquivo.substr(0, caso.arquivo.size() - 8));
    EXPECT_EQ(dacte.FfrxPDFExport.Author, cte.emit.xNome);
    EXPECT_EQ(dacte.FfrxPDFExport.Creator, "Sistema de Teste");
    EXPECT_EQ(dacte.FfrxPDFExport.Keywords, "Conhecimento de Transporte Eletrônico");
  }
}

// The preview of ImprimirDACTE: modal, titled with the document's key, holding the pages of
// every loaded document; the call returns when the window is closed. DACTE_PDF_DIR keeps a
// picture of the window.
TEST(DacteRun, PreviewShowsThePagesAndReturnsWhenClosed) {
  report::InstallReportWindow();  // as a program with windows does
  TCTe cte = teste::CTeRodoviario();
  teste::AdicionarChavesNFe(cte, 300);
  TLmdCTeDACTEFR dacte;
  dacte.FastFile = kModelo;
  QString titulo;
  bool vista = false;
  QTimer::singleShot(100, [&] {
    if (QWidget *janela = QApplication::activeModalWidget()) {
      vista = true;
      titulo = janela->windowTitle();
      janela->resize(900, 1000);
      if (!qEnvironmentVariableIsEmpty("DACTE_PDF_DIR"))
        janela->grab().save(
            QDir(qEnvironmentVariable("DACTE_PDF_DIR")).filePath(QStringLiteral("preview.png")));
      janela->close();
    }
  });
  dacte.ImprimirDACTE(&cte);
  EXPECT_TRUE(vista);
  EXPECT_EQ(titulo.toStdString(), "DACTE 35261212345678000195570010000012341000012345");
  EXPECT_GT(dacte.Relatorio().preparedPageCount(), 1);
}

TEST(DacteRun, TheLinkToTheCTeComponentGoesBothWays) {
  TLmdCTe primeiro, segundo;
  TLmdCTeDACTEFR dacte;
  dacte.SetLmdCTE(&primeiro);
  EXPECT_EQ(primeiro.DACTE(), &dacte);
  dacte.SetLmdCTE(&segundo);
  EXPECT_EQ(primeiro.DACTE(), nullptr);
  EXPECT_EQ(segundo.DACTE(), &dacte);
  EXPECT_EQ(dacte.LmdCTE(), &segundo);
  dacte.SetLmdCTE(nullptr);
  EXPECT_EQ(segundo.DACTE(), nullptr);
  {
    TLmdCTeDACTEFR passageiro;
    primeiro.SetDACTE(&passageiro);
  }
  EXPECT_EQ(primeiro.DACTE(), nullptr);
}

// Without documents nothing is prepared and nothing is shown; the PDF job writes nothing.
TEST(DacteRun, NoDocumentLoadedPrintsNothing) {
  TLmdCTe cte;
  TLmdCTeDACTEFR dacte;
  cte.SetDACTE(&dacte);
  dacte.FastFile = kModelo;
  EXPECT_FALSE(dacte.PrepareReport());
  EXPECT_NO_THROW(dacte.ImprimirDACTE());
  QTemporaryDir pasta;
  dacte.SetPathPDF(pasta.path().toStdString());
  dacte.ImprimirDACTEPDF();
  EXPECT_TRUE(dacte.ArquivoPDF().empty());
  EXPECT_TRUE(QDir(pasta.path()).isEmpty());
}

// PathPDF with sub-folders: the issuer's number, the year and month of issue and the model.
TEST(DacteRun, PdfFolderBySeparators) {
  TLmdCTe cte;
  TLmdCTeDACTEFR dacte;
  cte.SetDACTE(&dacte);
  dacte.SetPathPDF("/tmp/pdfs");
  dacte.UsarSeparadorPathPDF = true;
  EXPECT_EQ(dacte.PathPDF(), "/tmp/pdfs/");
  ASSERT_TRUE(
      cte.Conhecimentos().LoadFromFile(std::string(DACTE_FIXTURES) + "/cteos-rodoviario.xml"));
  EXPECT_EQ(dacte.PathPDF(), "/tmp/pdfs/12345678000195/202612/CTeOS/");
}

// The event print-outs' rules by name: kind 1 hides the justification and empties its band,
// kind 2 hides the conditions of use, the correction and the detail; kind 0 (the DACTE's)
// touches none of them.
TEST(DacteRun, EventKindRulesByName) {
  const std::string modelo =
      "<report><page name=\"P\"><masterData name=\"M\" height=\"5\">"
      "<text name=\"JustTit\" width=\"5\" height=\"5\">a</text>"
      "<text name=\"JustDesc\" x=\"5\" width=\"5\" height=\"5\">b</text>"
      "<child name=\"ChildJustificativa\" height=\"7\">"
      "<text name=\"NaJustificativa\" width=\"5\" height=\"5\">c</text></child>"
      "<child name=\"ChildCondUso\" height=\"5\">"
      "<text name=\"CondUso\" width=\"5\" height=\"5\">d</text></child>"
      "</masterData></page></report>";
  const TCTe cte = teste::CTeRodoviario();
  struct {
    int tipo;
    bool justificativa, condUso;
  } casos[] = {{0, true, true}, {1, false, true}, {2, true, false}};
  for (const auto &caso : casos) {
    TLmdCTeDACTEFR dacte;
    dacte.FastFile = modelo;
    TLmdCTeDACTEFR::TipoEvento = caso.tipo;
    const bool preparado = dacte.PrepareReport(&cte);
    TLmdCTeDACTEFR::TipoEvento = 0;
    ASSERT_TRUE(preparado) << caso.tipo;
    EXPECT_EQ(TemObjeto(dacte.Relatorio(), QStringLiteral("JustTit")), caso.justificativa);
    EXPECT_EQ(TemObjeto(dacte.Relatorio(), QStringLiteral("CondUso")), caso.condUso);
  }
}

TEST(DacteRun, TheBaseClassPrintsNothing) {
  struct Base : TLmdCTeDACTEClass {};
  Base base;
  const TCTe cte;
  EXPECT_EQ(MensagemDe([&] { base.ImprimirDACTE(&cte); }), "Imprimir");
  EXPECT_EQ(MensagemDe([&] { base.ImprimirEVENTO(); }), "Imprimir");
  EXPECT_EQ(MensagemDe([&] { base.ImprimirINUTILIZACAO(); }), "Imprimir");
  EXPECT_EQ(MensagemDe([&] { base.ImprimirDACTEPDF(); }), "ImprimirPDF");
  EXPECT_EQ(MensagemDe([&] { base.ImprimirEVENTOPDF(); }), "ImprimirPDF");
  EXPECT_EQ(MensagemDe([&] { base.ImprimirINUTILIZACAOPDF(); }), "ImprimirPDF");
}

TEST(DacteRun, SettingsDefaults) {
  TLmdCTeDACTEFR dacte;
  EXPECT_TRUE(dacte.MostrarPreview);
  EXPECT_TRUE(dacte.MostrarStatus);
  EXPECT_EQ(dacte.TipoDACTE(), TdfeTipoImpressao::tiSemGeracao);
  EXPECT_EQ(dacte.TamanhoPapel, TdfeTamanhoPapel::tpA4);
  EXPECT_EQ(dacte.NumCopias, 1);
  EXPECT_DOUBLE_EQ(dacte.MargemInferior, 0.8);
  EXPECT_DOUBLE_EQ(dacte.MargemSuperior, 0.8);
  EXPECT_DOUBLE_EQ(dacte.MargemEsquerda, 0.6);
  EXPECT_DOUBLE_EQ(dacte.MargemDireita, 0.51);
  EXPECT_EQ(dacte.PosCanhoto, TPosRecibo::prCabecalho);
  EXPECT_EQ(dacte.EspessuraBorda, 1);
  EXPECT_TRUE(dacte.FastFile.empty());
  EXPECT_EQ(dacte.FfrxPDFExport.Subject, "Exportando DACTe para PDF");
  EXPECT_EQ(dacte.DataSets().size(), 38U);
  dacte.SetPathPDF("/tmp/x");
  EXPECT_EQ(dacte.PathPDF(), "/tmp/x/");
}

// Margins, paper size, border thickness and the exit-time settings change nothing.
TEST(DacteRun, SettingsWithoutEffectLeaveThePagesAlone) {
  const TCTe cte = teste::CTeRodoviario();
  TLmdCTeDACTEFR padrao;
  padrao.FastFile = kModelo;
  ASSERT_TRUE(padrao.PrepareReport(&cte));
  TLmdCTeDACTEFR mudado;
  mudado.FastFile = kModelo;
  mudado.MargemEsquerda = 3;
  mudado.MargemSuperior = 4;
  mudado.TamanhoPapel = TdfeTamanhoPapel::tpA5;
  mudado.EspessuraBorda = 5;
  mudado.ImprimirHoraSaida = true;
  ASSERT_TRUE(mudado.PrepareReport(&cte));
  EXPECT_EQ(mudado.Relatorio().PageMargins(0).left, padrao.Relatorio().PageMargins(0).left);
  EXPECT_EQ(mudado.Relatorio().PageMargins(0).top, padrao.Relatorio().PageMargins(0).top);
  EXPECT_EQ(mudado.Relatorio().preparedPageCount(), padrao.Relatorio().preparedPageCount());
}

// 2,000 NF-e keys continue over the sheets, each with the header and its sheet number.
TEST(DacteRun, ManyDocumentsContinueOverTheSheets) {
  TCTe cte = teste::CTeRodoviario();
  teste::AdicionarChavesNFe(cte, 2000);
  TLmdCTeDACTEFR dacte;
  dacte.FastFile = kModelo;
  ASSERT_TRUE(dacte.PrepareReport(&cte));
  const int paginas = dacte.Relatorio().preparedPageCount();
  EXPECT_GT(paginas, 10);
  int cabecalhos = 0;
  QString ultimaFolha;
  for (const report::PreparedPage &pagina : dacte.Relatorio().preparedReport().pages)
    for (const report::PageItem &item : pagina.items)
      if (const auto *texto = std::get_if<report::TextRun>(&item);
          texto != nullptr && texto->objectName == QLatin1String("Folha")) {
        ++cabecalhos;
        ultimaFolha = texto->text;
      }
  EXPECT_EQ(cabecalhos, paginas);
  EXPECT_EQ(ultimaFolha, QStringLiteral("%1/%1").arg(paginas));
}

}  // namespace
}  // namespace lumidoc
