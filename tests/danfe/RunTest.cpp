// The DANFE report run: template checks and their messages, one or several documents, margins,
// the before-print rules by object name, the NFC-e QR code and the PDF file. The templates are
// small ones given as text (FastFile not ending in ".fr3"), so each test shows what it checks.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QToolBar>
#include <QWidget>
#include <string>
#include <vector>

#include "Barcode.h"
#include "LmdNFe.h"
#include "LmdNFeDANFEFR.h"
#include "LmdNFeDANFEFRDM.h"
#include "ReportError.h"

namespace lumidoc {
namespace {

// Prints loaded NF-e documents through the DANFE report and checks what comes out: prepared pages,
// messages, margins and the PDF. The fixture links an nfe component to a danfe report, so the
// documents loaded into the first are those that PrepareReport without an argument prints. A test
// loads a file, sets FastFile, prepares, and then reads the pages from the report that danfe
// holds. Failures come in two forms that the tests keep apart: an exception for a setting or
// template that cannot be used, and a false result when there is nothing to print or the
// preparation itself fails.
const std::string kFixtures = DANFE_FIXTURES;

// One A4 page listing the document number; the margins are those of the template.
const std::string kModeloNumero = R"(<report><page name="P" margins="10">
  <masterData name="Doc" height="6"><text name="Numero" width="80" height="6">NF [Identificacao.NNF]</text></masterData>
</page></report>)";

// The objects the run looks up by name, each with a text that shows whether it printed.
const std::string kModeloNomes = R"(<report><page name="P" roll="true" width="80" margins="3">
  <reportTitle name="ReportTitle1" height="6">
    <picture name="ImgLogo" width="10" height="6" source="[Parametros.LogoCarregado]"/>
    <text name="TituloLogo" x="12" width="60" height="6">COM LOGO</text>
    <child name="ChildContingenciaCabecalho" height="6"><text name="TxtCab" width="70" height="6">CONTINGENCIA CAB</text></child>
  </reportTitle>
  <masterData name="Corpo" height="40">
    <text name="Memo25" width="70" height="6">[Parametros.Contingencia_Valor]</text>
    <text name="ValorTributos" y="6" width="70" height="6">TRIBUTOS [CalculoImposto.VTotTrib]</text>
    <picture name="ImgQrCode" y="12" width="25" height="25"/>
    <child name="ChildContingenciaIdentificacao" height="6"><text name="TxtIdent" width="70" height="6">CONTINGENCIA IDENT</text></child>
  </masterData>
</page></report>)";

// Flattens the prepared pages into one list, in page order and then in the order of the items on
// the page. Pictures and barcodes are left out, and a text that was printed as several runs gives
// several entries.
std::vector<QString> Textos(const report::Report &relatorio) {
  std::vector<QString> textos;
  for (const report::PreparedPage &pagina : relatorio.preparedReport().pages)
    for (const report::PageItem &item : pagina.items)
      if (const auto *run = std::get_if<report::TextRun>(&item)) textos.push_back(run->text);
  return textos;
}

// Looks for the part inside one run at a time, so a phrase that the engine wrapped over two runs
// is not found. Keep the searched parts short enough to stay on one printed line.
bool Contem(const std::vector<QString> &textos, const QString &parte) {
  for (const QString &t : textos)
    if (t.contains(parte)) return true;
  return false;
}

class RunTest : public ::testing::Test {
 protected:
  // The body runs after both members exist, so the address passed on is that of a finished object.
  // As danfe is declared after nfe, it is also destroyed first.
  RunTest() { nfe.SetDANFE(&danfe); }
  // ASSERT_GT returns from this helper and not from the test that called it, so after an empty
  // load the test still goes on and its own checks fail too.
  void Carregar(const std::string &fixture) {
    nfe.NotasFiscais().LoadFromFile(kFixtures + "/" + fixture, false);
    ASSERT_GT(nfe.NotasFiscais().Count(), 0) << fixture;
  }
  report::Report &Relatorio() { return danfe.dmDanfe().FfrxReport; }

  TLmdNFe nfe;
  TLmdNFeDANFEFR danfe;
};

// The ".fr3" ending decides whether FastFile is a path or the template text itself. The upper-case
// case shows that the ending is matched in any case: otherwise "/nao/existe/X.FR3" would be parsed
// as a template instead of being reported as a bad path. A setting of blanks counts as empty.
TEST_F(RunTest, TemplateSettingErrorsNameWhatIsWrong) {
  Carregar("run-nfe.xml");
  struct Caso {
    const char *nome;
    std::string fastFile;
    std::string mensagem;
  };
  const std::string ausente = "/nao/existe/DANFeRetrato.fr3";
  const std::vector<Caso> casos = {
      {"vazio", "", "Caminho do arquivo de impressão do DANFE não assinalado."},
      {"em branco", "   ", "Caminho do arquivo de impressão do DANFE não assinalado."},
      {"arquivo ausente", ausente,
       "Caminho do arquivo de impressão do DANFE \"" + ausente + "\" inválido."},
      {"extensão em maiúsculas", "/nao/existe/X.FR3",
       "Caminho do arquivo de impressão do DANFE \"/nao/existe/X.FR3\" inválido."},
  };
  for (const Caso &caso : casos) {
    danfe.FastFile = caso.fastFile;
    try {
      danfe.PrepareReport();
      // This failure is not fatal, so the remaining cases still run when one of them raises no
      // error.
      ADD_FAILURE() << caso.nome << ": no error";
    } catch (const ELmdNFeDANFEFR &e) {
      // One side is a std::string, so the texts are compared and not the pointers; where both
      // sides are C strings, as in later tests, EXPECT_STREQ is needed for that.
      EXPECT_EQ(e.what(), caso.mensagem) << caso.nome;
    }
  }
}

// An unknown field must surface as report::ReportError, the engine's own type, and not as a false
// result. Only the field name is searched for, which leaves the engine free to word the rest of
// the message.
TEST_F(RunTest, TemplateTheEngineCannotReadFailsWithTheEnginesMessage) {
  Carregar("run-nfe.xml");
  danfe.FastFile =
      "<report><page name=\"P\"><masterData name=\"M\" height=\"5\"><text name=\"X\">"
      "[Emitente.Inexistente]</text></masterData></page></report>";
  try {
    danfe.PrepareReport();
    ADD_FAILURE() << "no error";
  } catch (const report::ReportError &e) {
    EXPECT_NE(std::string(e.what()).find("Inexistente"), std::string::npos) << e.what();
  }
}

// Without an argument, PrepareReport takes its documents from the linked component. This instance
// was never passed to SetDANFE, and its template is valid, so the absent link is what the message
// has to report.
TEST_F(RunTest, AllDocumentsWithoutNFeComponentIsAnError) {
  TLmdNFeDANFEFR sozinho;
  sozinho.FastFile = kModeloNumero;
  try {
    sozinho.PrepareReport();
    ADD_FAILURE() << "no error";
  } catch (const ELmdNFeDANFEFR &e) {
    EXPECT_STREQ(e.what(), "Propriedade LmdNFe não assinalada.");
  }
}

// Nothing to print is a quiet outcome: PrepareReport returns false, and ImprimirDANFEPDF neither
// throws nor leaves a file or a file name behind. Compare the failed preparation further down,
// where documents are loaded and the same call must throw.
TEST_F(RunTest, NoDocumentPreparesNothingAndWritesNoFile) {
  QTemporaryDir pasta;
  danfe.FastFile = kModeloNumero;
  danfe.SetPathPDF(pasta.path().toStdString());
  EXPECT_FALSE(danfe.PrepareReport());
  EXPECT_NO_THROW(danfe.ImprimirDANFEPDF());
  EXPECT_TRUE(danfe.ArquivoPDF().empty());
  EXPECT_TRUE(QDir(pasta.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(RunTest, SeveralDocumentsAreAppendedInFileOrder) {
  Carregar("run-duas-nfe.xml");
  danfe.FastFile = kModeloNumero;
  ASSERT_TRUE(danfe.PrepareReport());
  ASSERT_EQ(Relatorio().preparedPageCount(), 2);
  const auto textos = Textos(Relatorio());
  // The template has a single text in its only band, so two entries mean one row for each document
  // and none repeated.
  ASSERT_EQ(textos.size(), 2u);
  EXPECT_EQ(textos[0], QStringLiteral("NF 000.000.021"));
  EXPECT_EQ(textos[1], QStringLiteral("NF 000.000.022"));
}

TEST_F(RunTest, OneGivenDocumentIsPreparedAlone) {
  Carregar("run-duas-nfe.xml");
  danfe.FastFile = kModeloNumero;
  ASSERT_TRUE(danfe.PrepareReport(&nfe.NotasFiscais()[1].NFe()));
  // Comparing the whole list, not just searching it, proves that the first document of the file
  // was left out.
  EXPECT_EQ(Textos(Relatorio()), std::vector<QString>{QStringLiteral("NF 000.000.022")});
}

TEST_F(RunTest, MarginsOfModel55ComeFromTheSettingsInCentimetres) {
  Carregar("run-nfe.xml");
  danfe.FastFile = kModeloNumero;
  danfe.MargemDireita = 0;  // 0 keeps the template's margin
  ASSERT_TRUE(danfe.PrepareReport());
  // The template asks for 10 mm on all sides. Top, bottom and left come from danfe's starting
  // settings, converted from centimetres: 0.8 becomes 8 and 0.6 becomes 6. The right side was set
  // to 0 and so stays at 10.
  const report::Sides m = Relatorio().PageMargins(0);
  EXPECT_DOUBLE_EQ(m.top, 8);
  EXPECT_DOUBLE_EQ(m.bottom, 8);
  EXPECT_DOUBLE_EQ(m.left, 6);
  EXPECT_DOUBLE_EQ(m.right, 10);
}

// The same settings and template as for model 55, but the roll must keep its 10 mm; only the
// document's model differs.
TEST_F(RunTest, MarginsOfModel65StayThoseOfTheTemplate) {
  Carregar("run-nfce.xml");
  danfe.FastFile = kModeloNumero;
  ASSERT_TRUE(danfe.PrepareReport());
  const report::Sides m = Relatorio().PageMargins(0);
  EXPECT_DOUBLE_EQ(m.top, 10);
  EXPECT_DOUBLE_EQ(m.left, 10);
}

// Each page keeps the margins of its own document: an NFC-e roll before an NF-e is not moved.
TEST_F(RunTest, MarginsGoToThePagesOfModel55DocumentsOnly) {
  Carregar("run-nfce-e-nfe.xml");
  danfe.FastFile = kModeloNumero;
  ASSERT_TRUE(danfe.PrepareReport());
  ASSERT_EQ(Relatorio().preparedPageCount(), 2);
  EXPECT_DOUBLE_EQ(Relatorio().PageMargins(0).left, 10);
  EXPECT_DOUBLE_EQ(Relatorio().PageMargins(1).left, 6);
  EXPECT_DOUBLE_EQ(Relatorio().PageMargins(1).top, 8);
}

// Each document is prepared with the template of its own form, in file order: the NFC-e roll
// and then the NF-e asked for in landscape, whose sheet keeps the template's margins.
TEST_F(RunTest, EachDocumentIsPreparedWithTheTemplateOfItsForm) {
  Carregar("run-nfce-e-nfe.xml");
  danfe.FastFile = kModeloNumero;
  danfe.FormatoModelo55 = danfe::Formato::Paisagem;
  std::vector<danfe::Formato> pedidos;
  danfe.ModeloDoFormato = [&pedidos](danfe::Formato formato) -> std::string {
    pedidos.push_back(formato);
    if (formato != danfe::Formato::Paisagem) return {};
    return R"(<report><page name="P" orientation="landscape" margins="10">
  <masterData name="Doc" height="6"><text name="T" width="80" height="6">PAISAGEM [Identificacao.NNF] [Parametros.Formato]</text></masterData>
</page></report>)";
  };
  ASSERT_TRUE(danfe.PrepareReport());
  EXPECT_EQ(pedidos,
            (std::vector<danfe::Formato>{danfe::Formato::Rolo80, danfe::Formato::Paisagem}));
  ASSERT_EQ(Relatorio().preparedPageCount(), 2);
  EXPECT_EQ(Textos(Relatorio()),
            (std::vector<QString>{QStringLiteral("NF 000.000.051"),
                                  QStringLiteral("PAISAGEM 000.000.052 paisagem")}));
  EXPECT_DOUBLE_EQ(Relatorio().preparedReport().pages[1].widthMM, 297);
  EXPECT_DOUBLE_EQ(Relatorio().PageMargins(1).left, 10);
  EXPECT_TRUE(danfe.AvisosDeFormato().empty());
}

// A request the model cannot have prints the XML's form and leaves its note, once per
// preparation however many documents it concerns.
TEST_F(RunTest, FormTheModelCannotHaveLeavesOneNote) {
  Carregar("run-nfce-e-nfe.xml");
  danfe.FastFile = kModeloNumero;
  danfe.FormatoModelo65 = danfe::Formato::Etiqueta;
  ASSERT_TRUE(danfe.PrepareReport());
  EXPECT_EQ(
      danfe.AvisosDeFormato(),
      std::vector<std::string>{"o formato etiqueta não vale para o modelo 65; impresso em 80mm"});
  ASSERT_TRUE(danfe.PrepareReport());
  EXPECT_EQ(danfe.AvisosDeFormato().size(), 1u);
}

// A key with letters needs a longer bar code: at least 115 mm on the A4 sheets, in a row of
// its own under the header; as wide as the sheet on the Simplificado and the label. A numeric
// key keeps the header's box.
TEST_F(RunTest, KeyBarCodeWidthOfEachForm) {
  struct Caso {
    const char *fixture;
    danfe::Formato formato;
    const char *objeto;
    double larguraMinima;
    const char *ausente;
  };
  const std::string alfanumerica = "../../nfe/fixtures/nfe400_reforma_alfanumerico.xml";
  const Caso casos[] = {
      {"run-nfe.xml", danfe::Formato::Retrato, "CodigoBarrasChave", 78, "CodigoBarrasChaveLongo"},
      {alfanumerica.c_str(), danfe::Formato::Retrato, "CodigoBarrasChaveLongo", 115,
       "CodigoBarrasChave"},
      {alfanumerica.c_str(), danfe::Formato::Paisagem, "CodigoBarrasChaveLongo", 115,
       "CodigoBarrasChave"},
      {alfanumerica.c_str(), danfe::Formato::Simplificado, "CodigoBarrasChaveLongo", 180,
       "CodigoBarrasChave"},
      {alfanumerica.c_str(), danfe::Formato::Etiqueta, "CodigoBarrasChave", 90, ""},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(std::string(c.fixture) + " " + std::string(danfe::NomeDoFormato(c.formato)));
    nfe.NotasFiscais().Clear();
    Carregar(c.fixture);
    danfe.FastFile = std::string(DANFE_TEMPLATES) + "/DANFeRetrato.fr3";
    danfe.FormatoModelo55 = c.formato;
    danfe.ModeloDoFormato = [](danfe::Formato formato) {
      return std::string(DANFE_TEMPLATES) + "/" + std::string(danfe::ArquivoDoFormato(formato));
    };
    ASSERT_TRUE(danfe.PrepareReport());
    double largura = 0;
    bool ausenteImpresso = false;
    for (const report::PageItem &item : Relatorio().preparedReport().pages[0].items) {
      const auto *codigo = std::get_if<report::BarcodeItem>(&item);
      if (codigo == nullptr) continue;
      if (codigo->objectName == QLatin1String(c.objeto)) largura = codigo->rect.width;
      if (codigo->objectName == QLatin1String(c.ausente)) ausenteImpresso = true;
    }
    EXPECT_GE(largura, c.larguraMinima);
    EXPECT_FALSE(ausenteImpresso);
  }
}

// The simplified print type hides the logo's band when there is no logo; the DANFE box and the
// access key of the project's template stay.
TEST_F(RunTest, SimplifiedNFeWithoutLogoKeepsTheHeaderOfTheTemplate) {
  Carregar("run-nfe-simplificado.xml");
  // This value ends in ".fr3", so it is read as a file, unlike the template texts used by the
  // other tests.
  danfe.FastFile = std::string(DANFE_TEMPLATES) + "/DANFeRetrato.fr3";
  ASSERT_TRUE(danfe.PrepareReport());
  const auto textos = Textos(Relatorio());
  EXPECT_TRUE(Contem(textos, QStringLiteral("Documento Auxiliar da Nota")));
  EXPECT_TRUE(
      Contem(textos, QStringLiteral("3526 1212 3456 7800 0195 5500 1000 0000 6111 2345 6787")));
}

// Each text sits inside the object whose rule is tested, so its absence shows that the whole
// object was hidden. "COM LOGO", for instance, is a neighbour of the picture in ReportTitle1:
// without a logo the band goes, not just the image.
TEST_F(RunTest, NFCeRulesByObjectName) {
  QTemporaryDir pasta;
  const QString logo = pasta.filePath(QStringLiteral("logo.png"));
  QImage(4, 4, QImage::Format_RGB32).save(logo);
  struct Caso {
    const char *nome;
    const char *fixture;
    bool comLogo;
    bool tituloVisivel, contingenciaVisivel, tributosVisivel;
  };
  const std::vector<Caso> casos = {
      {"normal sem logo", "run-nfce.xml", false, false, false, true},
      {"normal com logo", "run-nfce.xml", true, true, false, true},
      {"contingência", "run-nfce-contingencia.xml", false, false, true, false},
  };
  for (const Caso &caso : casos) {
    // A new component and report for each case keep the logo and the visibility set by one case
    // from reaching the next.
    TLmdNFe componente;
    TLmdNFeDANFEFR relatorio;
    componente.SetDANFE(&relatorio);
    componente.NotasFiscais().LoadFromFile(kFixtures + "/" + caso.fixture, false);
    relatorio.FastFile = kModeloNomes;
    if (caso.comLogo) relatorio.Logo = logo.toStdString();
    ASSERT_TRUE(relatorio.PrepareReport()) << caso.nome;
    const auto textos = Textos(relatorio.dmDanfe().FfrxReport);
    EXPECT_EQ(Contem(textos, QStringLiteral("COM LOGO")), caso.tituloVisivel) << caso.nome;
    EXPECT_EQ(Contem(textos, QStringLiteral("CONTINGENCIA IDENT")), caso.contingenciaVisivel)
        << caso.nome;
    EXPECT_EQ(Contem(textos, QStringLiteral("TRIBUTOS")), caso.tributosVisivel) << caso.nome;
  }
}

// The image holds one pixel per module with a quiet zone of one module, black on white.
TEST_F(RunTest, QrCodeEncodesTheDocumentsContentExactlyAsStored) {
  Carregar("run-nfce.xml");
  // Blanks around the content stay: the symbol holds the stored text as it is.
  const std::string conteudo = "  " + nfe.NotasFiscais()[0].NFe().infNFeSupl.qrCode + " ";
  // The content has to be changed before PrepareReport, because the symbol is drawn during the
  // preparation.
  nfe.NotasFiscais()[0].NFe().infNFeSupl.qrCode = conteudo;
  danfe.FastFile = kModeloNomes;
  ASSERT_TRUE(danfe.PrepareReport());
  const report::ImageItem *imagem = nullptr;
  // Keeps the last picture on the page. No logo is set here, so that is the QR code. The pointer
  // refers to the prepared report and holds until the next preparation.
  for (const report::PageItem &item : Relatorio().preparedReport().pages[0].items)
    if (const auto *i = std::get_if<report::ImageItem>(&item)) imagem = i;
  ASSERT_NE(imagem, nullptr);
  // The expected matrix comes from the engine's own encoder, so the test covers the content handed
  // over and the drawing of the modules, not the encoding itself.
  const report::ModuleMatrix esperado = report::EncodeQrCode(QByteArray::fromStdString(conteudo));
  const QImage &qr = *imagem->image;
  // The quiet zone of ISO/IEC 18004: four light modules on every side.
  constexpr int kZona = 4;
  // Each side grows by the zone twice: a symbol of 21 modules gives an image of 21 + 8 = 29
  // pixels.
  ASSERT_EQ(qr.width(), esperado.columns + 2 * kZona);
  ASSERT_EQ(qr.height(), esperado.rows + 2 * kZona);
  for (int y = 0; y < qr.height(); ++y)
    for (int x = 0; x < qr.width(); ++x) {
      const bool borda =
          x < kZona || y < kZona || x >= qr.width() - kZona || y >= qr.height() - kZona;
      // The border test must come first, since for x or y below kZona the index would be negative
      // or fall in another row. Pixel (4, 5) reads index 1 * columns + 0, the first module of the
      // second row.
      const bool escuro =
          !borda &&
          esperado.dark[static_cast<size_t>((y - kZona) * esperado.columns + (x - kZona))];
      ASSERT_EQ(qGray(qr.pixel(x, y)), escuro ? 0 : 255) << x << "," << y;
    }
}

// A contingency document sets the name rules in motion, and here they find none of their objects.
// The run has to accept that, as users may supply templates of their own.
TEST_F(RunTest, TemplateWithoutTheNamedObjectsPreparesWithoutError) {
  Carregar("run-nfce-contingencia.xml");
  danfe.FastFile = kModeloNumero;
  EXPECT_TRUE(danfe.PrepareReport());
}

TEST_F(RunTest, PdfIsNamedAfterTheLastDocumentInAFolderCreatedOnDemand) {
  Carregar("run-duas-nfe.xml");
  QTemporaryDir raiz;
  const std::string pasta = raiz.path().toStdString() + "/a/b";
  danfe.FastFile = kModeloNumero;
  danfe.SetPathPDF(pasta);
  danfe.ImprimirDANFEPDF();
  // The name is the access key plus "-nfe.pdf". The nine digits after model 55 and series 001 are
  // 000000022, the number of the second document in the file.
  const std::string esperado = pasta + "/35261212345678000195550010000000221123456789-nfe.pdf";
  EXPECT_EQ(danfe.ArquivoPDF(), esperado);
  QFile pdf(QString::fromStdString(esperado));
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  EXPECT_TRUE(pdf.read(5) == "%PDF-");
}

TEST_F(RunTest, FailedPreparationWithDocumentsIsReportedNotSilent) {
  Carregar("run-nfe-traco.xml");
  // Code 128 cannot hold the dash and the euro sign of the issuer's name.
  danfe.FastFile = R"(<report><page name="P"><masterData name="D" height="20">
    <barcode name="B" width="80" height="10" value="[Emitente.XNome]"/></masterData></page></report>)";
  // The template itself loads; the bad value is met only while the page is being prepared. That
  // gives false here, but the PDF call has to throw, or the caller would take the lack of a file
  // for success.
  EXPECT_FALSE(danfe.PrepareReport());
  EXPECT_THROW(danfe.ImprimirDANFEPDF(), ELmdNFeDANFEFR);
}

// The same object is prepared twice with the setting flipped in between, so a caption worked out
// once and kept would fail the second check.
TEST_F(RunTest, ViaCaptionFollowsViaConsumidorAtEveryPreparation) {
  Carregar("run-nfce.xml");
  danfe.FastFile = kModeloNumero;
  danfe.ViaConsumidor = false;
  danfe.PrepareReport();
  EXPECT_EQ(danfe.DescricaoViaEstabelec, "Via Estabelecimento");
  danfe.ViaConsumidor = true;
  danfe.PrepareReport();
  EXPECT_EQ(danfe.DescricaoViaEstabelec, "Via Consumidor");
}

TEST(DanfeSettings, PreviewWindowGetsTheBorderIconsAndCaptions) {
  TLmdNFeDANFEFR danfe;
  danfe.BorderIcon.biMaximize = false;
  danfe.ExibeCaptionButton = true;
  QWidget janela;
  // The tool bar is a child of the window, which deletes it. It must exist before frxReportPreview
  // is called, because that call is what changes its style.
  auto *barra = new QToolBar(&janela);
  danfe.frxReportPreview(janela);
  EXPECT_TRUE(janela.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_FALSE(janela.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_EQ(barra->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
}

// The percentage is tied to the mode: leaving ptPersonalizado resets 12.5 to 0, and a value set in
// another mode is ignored. Callers must therefore choose the mode first and set the number
// afterwards.
TEST(DanfeSettings, TaxPercentageRules) {
  TLmdNFeDANFEFR danfe;
  danfe.SetTributosPercentual(TdfePercentualTributos::ptPersonalizado);
  danfe.SetTributosPercentualPersonalizado(12.5);
  EXPECT_DOUBLE_EQ(danfe.TributosPercentualPersonalizado(), 12.5);
  danfe.SetTributosPercentual(TdfePercentualTributos::ptValorNF);
  EXPECT_DOUBLE_EQ(danfe.TributosPercentualPersonalizado(), 0);
  danfe.SetTributosPercentualPersonalizado(7);
  EXPECT_DOUBLE_EQ(danfe.TributosPercentualPersonalizado(), 0);
}

// The message names both the method and the class, so a caller can tell which print-out is
// lacking. The second call is checked for its exception type only.
TEST(DanfeSettings, EventAndVoidingPrintOutsAreNotImplemented) {
  TLmdNFeDANFEFR danfe;
  try {
    danfe.ImprimirEVENTO();
    ADD_FAILURE() << "no error";
  } catch (const ELmdNFeException &e) {
    EXPECT_STREQ(e.what(), "ImprimirEVENTO não implementado em: TLmdNFeDANFEFR");
  }
  EXPECT_THROW(danfe.ImprimirDANFECancelado(), ELmdNFeException);
}

}  // namespace
}  // namespace lumidoc
