// The DANFE template against the provider's eighteen data sets, filled by hand: where the key
// objects land on the prepared pages and what they show, for an NF-e on A4 and an NFC-e roll.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QStringList>
#include <algorithm>
#include <initializer_list>
#include <utility>

#include "LmdNFe.h"
#include "LmdNFeDANFEFR.h"
#include "LmdNFeDANFEFRDM.h"
#include "Report.h"

using lumidoc::TLmdNFeFRClass;
using namespace lumidoc::report;

namespace {

// Prints the project's template and checks the result object by object, by name, position, size
// and text. Most tests fill the data sets of a TLmdNFeFRClass directly: register them with the
// report, add rows, adjust single fields, then load and prepare the template. The fixture at the
// end takes the longer way, from XML through the linked component and the report run, so that the
// run's own rules act on the same template. Helpers search the items of a prepared page by object
// name, which makes those names part of what is tested.
const QString kTemplate = QStringLiteral(DANFE_TEMPLATES "/DANFeRetrato.fr3");

using Field = std::pair<const char *, Value>;

// The row stays current after Post, and later SetValue calls on the same table rely on that to
// change it. With several rows, call First before changing the first one.
void AddRow(DataSet &table, std::initializer_list<Field> fields) {
  table.Append();
  for (const auto &[name, value] : fields) table.SetValue(QString::fromUtf8(name), value);
  table.Post();
}

// Decodes UTF-8 explicitly, so accented literals reach the data sets and the comparisons intact.
QString U(const char *text) { return QString::fromUtf8(text); }

// Display-list helpers.
std::vector<const TextRun *> RunsOf(const PreparedPage &page, const QString &object) {
  // Collects one entry per printed run, so a wrapped text gives several. The pointers refer to the
  // page's own items and become invalid when the report is prepared again or destroyed.
  std::vector<const TextRun *> runs;
  for (const PageItem &item : page.items) {
    if (const auto *run = std::get_if<TextRun>(&item); run && run->objectName == object)
      runs.push_back(run);
  }
  return runs;
}

// Joins the runs with '|' to show where a text was broken. An object that was not printed gives an
// empty string, so use RunsOf where absence has to be told apart from an empty text.
QString TextOf(const PreparedPage &page, const QString &object) {
  QStringList lines;
  for (const TextRun *run : RunsOf(page, object)) lines << run->text;
  return lines.join(u'|');
}

// Barcodes are items of their own kind, which RunsOf passes over, so they need this separate
// search.
bool HasBarcode(const PreparedPage &page, const QString &object) {
  return std::any_of(page.items.begin(), page.items.end(), [&](const PageItem &item) {
    const auto *code = std::get_if<BarcodeItem>(&item);
    return code && code->objectName == object;
  });
}

// Gives the logo as encoded PNG bytes, the form in which the tests store it in the LogoCarregado
// field. The buffer must be open for writing before the image is saved into it.
QByteArray Logo() {
  QImage image(40, 20, QImage::Format_RGB32);
  image.fill(Qt::darkBlue);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return png;
}

// A document typed in by hand into the provider's data sets.
void FillCommon(TLmdNFeFRClass &dm, const char *modelo, const char *tpEmis = "1") {
  // Mod_ decides which page is printed: "55" gives the A4 sheet and "65" the roll. TpEmis "1" is
  // normal issue; the contingency test passes "9" to bring out the contingency bands.
  AddRow(dm.cdsIdentificacao,
         {{"Id", U("35261212345678000199550010000012341000012345")},
          {"Chave", U("3526 1212 3456 7800 0199 5500 1000 0012 3410 0001 2345")},
          {"cUF", U("35")},
          {"NatOp", U("VENDA DE MERCADORIA ADQUIRIDA DE TERCEIROS")},
          {"Mod_", U(modelo)},
          {"Serie", U("1")},
          {"NNF", U("000.001.234")},
          {"DEmi", U("15/12/2026")},
          {"DSaiEnt", U("16/12/2026")},
          {"TpNF", U("1")},
          {"TpEmis", U(tpEmis)},
          {"TpAmb", U("1")},
          {"HoraSaida", U("08:30:00")}});
  AddRow(dm.cdsEmitente,
         {{"CNPJ", U("12.345.678/0001-99")},
          {"XNome", U("DISTRIBUIDORA DE ALIMENTOS SÃO JOÃO LTDA")},
          {"IE", U("110042490114")},
          {"IM", U("12345")},
          {"DESCR_CST", U("CST")},
          {"DADOS_ENDERECO", U("RUA DAS FLORES, 1500 - CENTRO - SAO PAULO - SP - CEP: "
                               "01001-000\r\n Fone: (11) 3333-4444")}});
  AddRow(dm.cdsDestinatario, {{"CNPJCPF", U("98.765.432/0001-10")},
                              {"XNome", U("SUPERMERCADO BOA VISTA EIRELI")},
                              {"XLgr", U("AVENIDA BRASIL")},
                              {"Nro", U("200")},
                              {"XBairro", U("JARDIM AMÉRICA")},
                              {"XMun", U("CAMPINAS")},
                              {"UF", U("SP")},
                              {"CEP", U("13010-000")},
                              {"IE", U("244123456119")}});
  // LinhasPorPagina 0 sets no fixed number of items, so the space on the page decides. QtdeItens
  // stays 3 however many items AddItems adds; a test that looks at it has to set it.
  AddRow(dm.cdsParametros,
         {{"Sistema", U("Lumidoc")},
          {"ChaveAcesso_Descricao", U("CHAVE DE ACESSO")},
          {"Contingencia_Descricao", U("PROTOCOLO DE AUTORIZAÇÃO DE USO")},
          {"Contingencia_Valor", U("135260000123456 15/12/2026 10:20:30")},
          {"ConsultaAutenticidade",
           U("Consulta de autenticidade no portal nacional da NF-e\r\nwww.nfe.fazenda.gov.br/"
             "portal ou no site da Sefaz autorizadora")},
          {"TotalLiquido", U("TOTAL")},
          {"DescricaoViaEstabelec", U("Via Consumidor")},
          {"QtdeItens", qint32(3)},
          {"LinhasPorPagina", qint32(0)}});
  // The figures agree with each other: 1532.40 of products less 12.40 of discount is 1520.00. They
  // are numbers that the template formats, as in "1.520,00", while the item values below are
  // ready-made texts. The discount above zero also switches the items table to its layout with a
  // discount column.
  AddRow(dm.cdsCalculoImposto, {{"VBC", 1500.0},
                                {"VICMS", 270.0},
                                {"VProd", 1532.4},
                                {"VDesc", 12.4},
                                {"VNF", 1520.0},
                                {"VTotTrib", 0.0}});
  // The row exists but holds zeros, so the template has to judge by the value and not by the
  // presence of a row.
  AddRow(dm.cdsISSQN, {{"vSERV", 0.0}, {"vBC", 0.0}, {"vISS", 0.0}});
  AddRow(dm.cdsInformacoesAdicionais, {{"OBS", U("")}, {"LinhasOBS", qint32(0)}});
}

// Item codes "P<n>", so that pages can be checked for loss and repetition; every
// `longEvery`-th item has a description of three lines.
void AddItems(TLmdNFeFRClass &dm, int count, int longEvery = 0) {
  // Numbering starts at 1 to match Numbered("P", count). With 40 items and longEvery 3, items 3, 6
  // and so on up to 39 are long, thirteen in all. The check for longEvery above zero comes first
  // and prevents a division by zero.
  for (int i = 1; i <= count; ++i) {
    QString description = QStringLiteral("PRODUTO DE TESTE NÚMERO %1").arg(i);
    if (longEvery > 0 && i % longEvery == 0) {
      description +=
          U("\r\nLOTE: 123456 - FAB: 01/11/2026 - VAL: 01/11/2027\r\nVal Aprox "
            "Tributos: R$ 3,21 (12,50%)");
    }
    AddRow(dm.cdsDadosProdutos, {{"CProd", QStringLiteral("P%1").arg(i)},
                                 {"DescricaoProduto", description},
                                 {"XProd", QStringLiteral("PRODUTO %1").arg(i)},
                                 {"NCM", U("21069090")},
                                 {"ORIGEM", U("0")},
                                 {"CST", U("00")},
                                 {"CFOP", U("5102")},
                                 {"Unidade", U("UN")},
                                 {"Quantidade", U("2,0000")},
                                 {"ValorUnitario", U("19,1550")},
                                 {"VProd", U("38,31")},
                                 {"vBC", U("38,31")},
                                 {"vICMS", U("6,90")},
                                 {"vIPI", U("0,00")},
                                 {"pICMS", U("18,00")},
                                 {"pIPI", U("0,00")}});
  }
}

// An NFC-e with three items, two payments and change.
void FillNFCe(TLmdNFeFRClass &dm, const char *tpEmis = "1") {
  // FillCommon must come first, because the SetValue calls below change the rows it adds. DEmi,
  // for one, is replaced by a value that includes the time.
  FillCommon(dm, "65", tpEmis);
  AddItems(dm, 3);
  dm.cdsIdentificacao.SetValue(QStringLiteral("DEmi"), U("15/12/2026 10:15:00"));
  dm.cdsIdentificacao.SetValue(QStringLiteral("MensagemFiscal"), U("ÁREA DE MENSAGEM FISCAL"));
  dm.cdsIdentificacao.SetValue(QStringLiteral("URL"), U("www.nfce.fazenda.sp.gov.br/consulta"));
  dm.cdsIdentificacao.SetValue(QStringLiteral("QrCode"),
                               U("https://www.nfce.fazenda.sp.gov.br/qrcode?p=1"));
  dm.cdsDestinatario.SetValue(QStringLiteral("Consumidor"), U("CONSUMIDOR NÃO IDENTIFICADO"));
  dm.cdsCalculoImposto.SetValue(QStringLiteral("vTroco"), 4.5);
  dm.cdsCalculoImposto.SetValue(QStringLiteral("VTotTrib"), 21.37);
  dm.cdsCalculoImposto.SetValue(QStringLiteral("VTribFonte"), U("(Fonte: IBPT)"));
  // The payments cover the total plus the change: 1000.00 + 524.50 - 4.50 = 1520.00. The third row
  // repeats the change as if it were a payment, and the NFC-e test expects the template to leave
  // it out.
  AddRow(dm.cdsPagamento, {{"tPag", U("Dinheiro")}, {"vPag", 1000.0}});
  AddRow(dm.cdsPagamento, {{"tPag", U("Cartão de Crédito")}, {"vPag", 524.5}});
  AddRow(dm.cdsPagamento, {{"tPag", U("Troco R$")}, {"vPag", 4.5}});
}

// Expects the data sets to be registered already. The result refers to the report inside dm, so dm
// must outlive it and must not be prepared again while it is in use. A failed preparation is
// recorded with the engine's message, but the test goes on.
const PreparedReport &Prepare(TLmdNFeFRClass &dm) {
  dm.FfrxReport.LoadFromFile(kTemplate);
  EXPECT_TRUE(dm.FfrxReport.PrepareReport()) << dm.FfrxReport.lastError().toStdString();
  return dm.FfrxReport.preparedReport();
}

class DanfeTemplate : public ::testing::Test {
 protected:
  TLmdNFeFRClass dm{nullptr};

  // Registration comes before any loading, since the template's expressions refer to these data
  // sets by name.
  void SetUp() override { dm.SetDataSetsToFrxReport(); }
  // The member hides the free function of the same name, so the leading :: is needed to reach it
  // and avoid a call to itself.
  const PreparedReport &Prepare() { return ::Prepare(dm); }

  // Item codes in page order, one entry per printed row.
  static QStringList ItemCodes(const PreparedReport &r, const QString &object = "ItemCodigo") {
    // Comparing this list with Numbered shows a lost, a repeated and a misplaced item alike, which
    // a plain count would not.
    QStringList codes;
    for (const PreparedPage &page : r.pages) {
      for (const TextRun *run : RunsOf(page, object)) codes << run->text;
    }
    return codes;
  }

  static QStringList Numbered(const char *prefix, int count) {
    QStringList out;
    for (int i = 1; i <= count; ++i) out << QStringLiteral("%1%2").arg(U(prefix)).arg(i);
    return out;
  }
};

// No row is added at all, so this also fixes the default: without a model in the data, the A4 page
// is printed and not the roll.
TEST_F(DanfeTemplate, EmptyDataPreparesOneA4Page) {
  const PreparedReport &r = Prepare();
  ASSERT_EQ(r.pages.size(), 1u);
  EXPECT_NEAR(r.pages[0].widthMM, 210, 1e-9);
  EXPECT_NEAR(r.pages[0].heightMM, 297, 1e-9);
  EXPECT_EQ(TextOf(r.pages[0], "Danfe"), "DANFE");
  EXPECT_EQ(TextOf(r.pages[0], "DanfeFolha"), "FOLHA 1/1");
  EXPECT_TRUE(RunsOf(r.pages[0], "MarcaDaguaTexto").empty());
}

TEST_F(DanfeTemplate, DenseNFeSplitsItemsOverPagesWithTheHeaderRepeated) {
  FillCommon(dm, "55");
  AddItems(dm, 40, 3);
  const PreparedReport &r = Prepare();
  // Fatal on purpose: the checks at the end of the test read r.pages[1].
  ASSERT_GE(r.pages.size(), 2u);
  EXPECT_EQ(ItemCodes(r), Numbered("P", 40)) << "items lost or repeated at a page break";
  const QString total = QString::number(r.pages.size());
  for (size_t i = 0; i < r.pages.size(); ++i) {
    SCOPED_TRACE(i);
    const PreparedPage &page = r.pages[i];
    EXPECT_EQ(TextOf(page, "DanfeFolha"), QStringLiteral("FOLHA %1/%2").arg(i + 1).arg(total));
    EXPECT_EQ(TextOf(page, "Chave"), "3526 1212 3456 7800 0199 5500 1000 0012 3410 0001 2345");
    EXPECT_TRUE(HasBarcode(page, "CodigoBarrasChave"));
    EXPECT_EQ(TextOf(page, "DanfeNumero"), U("Nº 000.001.234"));
    EXPECT_EQ(TextOf(page, "RotItemCodigo"), U("CÓDIGO")) << "column titles not repeated";
    // Both sides are flags: on the first page i > 0 is false, so the stub has to be there; on
    // later pages it is true and the runs have to be empty.
    EXPECT_EQ(RunsOf(page, "CanhotoData").empty(), i > 0) << "receipt stub on the first page only";
    EXPECT_EQ(RunsOf(page, "TituloDestinatario").empty(), i > 0);
  }
  // The note has a discount: the columns make room for the items' discount.
  EXPECT_EQ(TextOf(r.pages[0], "RotItemCSTComDesconto"), "CST");
  // The code joins ORIGEM "0" and CST "00". TextOf returns the codes of all items on the page
  // joined with '|', so only the first three characters are compared.
  EXPECT_EQ(TextOf(r.pages[0], "ItemCSTComDesconto").left(3), "000");
  EXPECT_EQ(TextOf(r.pages[0], "RotItemDesconto"), "DESCONTO");
  EXPECT_TRUE(RunsOf(r.pages[0], "RotItemCST").empty());
  EXPECT_EQ(TextOf(r.pages[0], "DestEndereco"), "AVENIDA BRASIL, 200");
  EXPECT_EQ(TextOf(r.pages[0], "Protocolo"), "135260000123456 15/12/2026 10:20:30");
  EXPECT_EQ(TextOf(r.pages[0], "ImpVNF"), "1.520,00");
  // The items start below the first page's blocks and right below the header on later pages.
  const double firstTop = RunsOf(r.pages[0], "ItemCodigo").front()->baseline;
  // Baselines are in millimetres from the top of the sheet. The recipient and the other blocks of
  // the first page push the items below 120; later pages carry only the header, which lets the
  // items start above 75.
  const double laterTop = RunsOf(r.pages[1], "ItemCodigo").front()->baseline;
  EXPECT_GT(firstTop, 120);
  EXPECT_LT(laterTop, 75);
}

// The manual's minimum sizes: block titles 5 pt bold, labels 6 pt (5 pt in the items table),
// DANFE 12 pt bold, number, series, sheet and the entry/exit digit 10 pt bold.
TEST_F(DanfeTemplate, TextsKeepTheMinimumSizesOfTheManual) {
  FillCommon(dm, "55");
  AddItems(dm, 40, 3);
  const PreparedReport &r = Prepare();
  struct Rule {
    const char *name;  // an object's name, or the start of names when it ends with '*'
    double minPt;
    bool bold;
  };
  // The first rule that matches applies.
  const Rule rules[] = {
      {"Danfe", 12, true},      {"DanfeNumero", 10, true}, {"DanfeSerie", 10, true},
      {"DanfeFolha", 10, true}, {"DanfeTpNF", 10, true},   {"Titulo*", 5, true},
      {"RotItem*", 5, false},   {"Rot*", 6, false},        {"Canhoto*", 6, false}};
  auto ruleFor = [&](const QString &object) -> const Rule * {
    for (const Rule &rule : rules) {
      // A trailing '*' is cut off and the rest is matched as a prefix. The order of the table
      // matters: "RotItemCodigo" has to meet "RotItem*" with 5 pt before "Rot*", which would
      // demand 6 pt.
      QString name = U(rule.name);
      if (name.endsWith(u'*') ? object.startsWith(name.chopped(1)) : object == name) return &rule;
    }
    return nullptr;
  };
  for (const PreparedPage &page : r.pages) {
    for (const PageItem &item : page.items) {
      const auto *run = std::get_if<TextRun>(&item);
      const Rule *rule = run ? ruleFor(run->objectName) : nullptr;
      // Items that are not text and objects without a rule are passed over, so a new object is
      // checked only if its name fits the table.
      if (!rule) continue;
      EXPECT_GE(run->font.sizePt, rule->minPt - 1e-9) << run->objectName.toStdString();
      // Reads as "if the rule asks for bold, the run is bold"; a rule with false accepts both.
      EXPECT_TRUE(run->font.bold || !rule->bold) << run->objectName.toStdString();
    }
  }
}

TEST_F(DanfeTemplate, ItemsPerPageFollowTheSetting) {
  FillCommon(dm, "55");
  dm.cdsParametros.SetValue(QStringLiteral("LinhasPorPagina"), qint32(7));
  AddItems(dm, 15);
  const PreparedReport &r = Prepare();
  // Seven items to a page give 7 + 7 + 1 for fifteen. The descriptions are short, so it is the
  // setting that breaks the pages and not the lack of space.
  ASSERT_EQ(r.pages.size(), 3u);
  EXPECT_EQ(RunsOf(r.pages[0], "ItemCodigo").size(), 7u);
  EXPECT_EQ(ItemCodes(r), Numbered("P", 15));
}

// Text that does not fit the box at the foot of the first page follows the items and continues
// on later pages: long lines, or many short ones.
TEST(DanfeTemplateObs, LongAdditionalInformationContinuesOnLaterPages) {
  // minPages is a lower bound. The short lines may fit on one page, so that case asks only that
  // the long variant is chosen because of the number of lines.
  struct Case {
    const char *name;
    int lines;
    const char *line;
    size_t minPages;
  };
  const Case cases[] = {
      {"long_text", 160, "LINHA %1 DAS INFORMAÇÕES COMPLEMENTARES", 2},
      {"many_short_lines", 60, "ITEM %1;", 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    TLmdNFeFRClass dm(nullptr);
    dm.SetDataSetsToFrxReport();
    FillCommon(dm, "55");
    AddItems(dm, 3);
    QStringList lines;
    for (int i = 1; i <= c.lines; ++i) lines << U(c.line).arg(i);
    // Each line carries its number and is short enough to print as a single run, which is why the
    // printed runs can be compared one to one with the lines given.
    dm.cdsInformacoesAdicionais.SetValue(QStringLiteral("OBS"), lines.join(U("\r\n")));
    const PreparedReport &r = Prepare(dm);
    ASSERT_GE(r.pages.size(), c.minPages);
    QStringList printed;
    for (const PreparedPage &page : r.pages) {
      for (const TextRun *run : RunsOf(page, QStringLiteral("ObsLongo"))) printed << run->text;
    }
    EXPECT_EQ(printed, lines) << "lines lost, repeated or out of order";
    EXPECT_TRUE(RunsOf(r.pages[0], "Obs").empty()) << "short and long variants both printed";
    // Both places of "%1/%1" are filled by the one arg call, so the last sheet has to show the
    // page count twice, such as "FOLHA 3/3".
    EXPECT_EQ(TextOf(r.pages.back(), "DanfeFolha"),
              QStringLiteral("FOLHA %1/%1").arg(r.pages.size()));
    for (const PreparedPage &page : r.pages) {
      for (const PageItem &item : page.items) {
        if (const auto *run = std::get_if<TextRun>(&item)) {
          // No baseline may fall within the last 8 mm of the 297 mm sheet, or the text would run
          // into the lower margin.
          EXPECT_LT(run->baseline, 297 - 8) << run->objectName.toStdString();
        }
      }
    }
  }
}

TEST_F(DanfeTemplate, ShortAdditionalInformationSitsAtTheFootOfThePage) {
  FillCommon(dm, "55");
  AddItems(dm, 2);
  dm.cdsInformacoesAdicionais.SetValue(QStringLiteral("OBS"),
                                       U("PEDIDO 4521;\r\nENTREGAR NO PERÍODO DA MANHÃ\r\n"));
  const PreparedReport &r = Prepare();
  ASSERT_EQ(r.pages.size(), 1u);
  auto obs = RunsOf(r.pages[0], "Obs");
  // The text ends in a line break, and that break must not produce a third, empty run.
  ASSERT_EQ(obs.size(), 2u);
  EXPECT_EQ(obs[0]->text, "PEDIDO 4521;");
  EXPECT_GT(obs[0]->baseline, 250);
  EXPECT_FALSE(RunsOf(r.pages[0], "RotReservadoFisco").empty());
}

// Blocks that only print when the document has them.
TEST_F(DanfeTemplate, OptionalBlocksFollowTheData) {
  // The function in fill changes a normal NF-e just enough to bring out or hide one block, and
  // object is the name to look for. A name that is no longer in the template would pass a "not
  // shown" case unnoticed, so keep each such name covered by a check elsewhere that expects it to
  // print.
  struct Case {
    const char *name;
    std::function<void(TLmdNFeFRClass &)> fill;
    const char *object;
    bool shown;
  };
  const Case cases[] = {
      {"no_watermark", [](TLmdNFeFRClass &) {}, "MarcaDaguaTexto", false},
      {"watermark",
       [](TLmdNFeFRClass &d) {
         d.cdsParametros.SetValue(QStringLiteral("Mensagem0"),
                                  U("NFe sem Valor Fiscal - HOMOLOGAÇÃO\n\r"));
       },
       "MarcaDaguaTexto", true},
      {"no_contingency_code", [](TLmdNFeFRClass &) {}, "CodigoBarrasContingencia", false},
      {"contingency_code",
       [](TLmdNFeFRClass &d) {
         d.cdsParametros.SetValue(QStringLiteral("Contingencia_ID"),
                                  U("359014765432000110000000001520001215"));
         d.cdsParametros.SetValue(QStringLiteral("ConsultaAutenticidade"), U(""));
       },
       "CodigoBarrasContingencia", true},
      {"no_issqn", [](TLmdNFeFRClass &) {}, "TituloISSQN", false},
      // With a short additional text, the ISSQN block sits at the foot of the first page,
      // right above DADOS ADICIONAIS; with a long one, right before it after the items.
      {"issqn", [](TLmdNFeFRClass &d) { d.cdsISSQN.SetValue(QStringLiteral("vSERV"), 350.0); },
       "TituloISSQNRodape", true},
      {"issqn_not_after_the_items",
       [](TLmdNFeFRClass &d) { d.cdsISSQN.SetValue(QStringLiteral("vSERV"), 350.0); },
       "TituloISSQN", false},
      {"issqn_before_a_long_text",
       [](TLmdNFeFRClass &d) {
         d.cdsISSQN.SetValue(QStringLiteral("vSERV"), 350.0);
         // At 900 characters the text no longer fits the box at the foot, so the long variant is
         // used and the ISSQN block moves from its place at the foot to the one after the items.
         d.cdsInformacoesAdicionais.SetValue(QStringLiteral("OBS"), QString(900, QLatin1Char('x')));
       },
       "TituloISSQN", true},
      {"no_discount_column",
       [](TLmdNFeFRClass &d) { d.cdsCalculoImposto.SetValue(QStringLiteral("VDesc"), 0.0); },
       "RotItemDesconto", false},
      {"no_interstate_icms", [](TLmdNFeFRClass &) {}, "RotImpVICMSUFDest", false},
      {"interstate_icms",
       [](TLmdNFeFRClass &d) { d.cdsCalculoImposto.SetValue(QStringLiteral("vICMSUFDest"), 8.4); },
       "RotImpVICMSUFDest", true},
      {"no_delivery_place", [](TLmdNFeFRClass &) {}, "TituloEntrega", false},
      {"delivery_place",
       [](TLmdNFeFRClass &d) {
         // FillCommon adds no delivery row, so here it is the presence of a row that brings out
         // the block, not a value in it.
         AddRow(d.cdsLocalEntrega, {{"CNPJ", U("98.765.432/0002-00")}, {"XMun", U("SANTOS")}});
       },
       "TituloEntrega", true},
      {"no_invoice", [](TLmdNFeFRClass &) {}, "TituloFatura", false},
      {"instalments_only",
       [](TLmdNFeFRClass &d) {
         // The invoice table has no row in this case: an instalment alone has to be enough for the
         // block and its title.
         AddRow(d.cdsDuplicatas, {{"NDup", U("001")}, {"DVenc", U("15/01/2027")}, {"VDup", 760.0}});
       },
       "TituloFatura", true},
      {"stub_at_the_top", [](TLmdNFeFRClass &) {}, "CanhotoData", true},
      {"stub_at_the_foot",
       [](TLmdNFeFRClass &d) { d.cdsParametros.SetValue(QStringLiteral("poscanhoto"), U("1")); },
       "CanhotoDataRodape", true},
      {"stub_at_the_foot_not_at_the_top",
       [](TLmdNFeFRClass &d) { d.cdsParametros.SetValue(QStringLiteral("poscanhoto"), U("1")); },
       "CanhotoData", false},
      {"logo_beside_the_issuer",
       [](TLmdNFeFRClass &d) { d.cdsParametros.SetValue(QStringLiteral("LogoCarregado"), Logo()); },
       "EmitenteNomeLogo", true},
      {"expanded_logo_takes_the_box",
       [](TLmdNFeFRClass &d) {
         d.cdsParametros.SetValue(QStringLiteral("LogoCarregado"), Logo());
         // With the expanded logo the picture fills the issuer's box, so the name printed beside
         // an ordinary logo has to go.
         d.cdsParametros.SetValue(QStringLiteral("LogoExpandido"), U("1"));
       },
       "EmitenteNomeLogo", false},
      {"no_logo", [](TLmdNFeFRClass &) {}, "EmitenteNomeLogo", false},
      {"no_receipt_summary", [](TLmdNFeFRClass &) {}, "CanhotoResumo", false},
      {"receipt_summary",
       [](TLmdNFeFRClass &d) {
         d.cdsParametros.SetValue(QStringLiteral("ResumoCanhoto"),
                                  U("Emissão: 15/12/2026  Dest/Reme: SUPERMERCADO"));
       },
       "CanhotoResumo", true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    TLmdNFeFRClass data(nullptr);
    data.SetDataSetsToFrxReport();
    FillCommon(data, "55");
    AddItems(data, 2);
    // Runs after the common data is in place, because most of these functions change fields of
    // rows that must already exist. Each case has its own data object, so nothing carries over.
    c.fill(data);
    const PreparedReport &r = ::Prepare(data);
    ASSERT_EQ(r.pages.size(), 1u);
    const QString object = U(c.object);
    // The named object may be a text or a barcode, so both searches are made.
    const bool printed = !RunsOf(r.pages[0], object).empty() || HasBarcode(r.pages[0], object);
    EXPECT_EQ(printed, c.shown);
  }
}

TEST_F(DanfeTemplate, NFCePreparesOnlyTheRoll) {
  FillNFCe(dm);
  const PreparedReport &r = Prepare();
  ASSERT_EQ(r.pages.size(), 1u);
  const PreparedPage &page = r.pages[0];
  EXPECT_NEAR(page.widthMM, 80, 1e-9);
  // The roll has no fixed length: its height follows the content, and three items stay well short
  // of an A4 sheet.
  EXPECT_LT(page.heightMM, 297);
  EXPECT_TRUE(RunsOf(page, "Danfe").empty()) << "A4 objects on the roll";
  EXPECT_EQ(TextOf(page, "DocumentoAuxiliar65"),
            U("Documento Auxiliar da Nota Fiscal de Consumidor|Eletrônica"));
  EXPECT_EQ(ItemCodes(r, "ItemCodigo65"), Numbered("P", 3));
  // Three fields of the item are put together here: quantity, unit and unit price.
  EXPECT_EQ(RunsOf(page, "ItemQuantidade65").front()->text, "2,0000 UN x 19,1550");
  EXPECT_EQ(TextOf(page, "ValorPagar65"), "1.520,00");
  EXPECT_EQ(TextOf(page, "Desconto65"), "12,40");
  // Freight is not filled in, and a total without a value must not leave an empty line on the
  // roll.
  EXPECT_TRUE(RunsOf(page, "Frete65").empty());
  // The change is shown once, from the totals, not also as a payment row.
  EXPECT_EQ(TextOf(page, "FormaPagamento65"), U("Dinheiro|Cartão de Crédito"));
  EXPECT_EQ(TextOf(page, "ValorTroco65"), "4,50");
  EXPECT_EQ(TextOf(page, "MensagemFiscal"), U("ÁREA DE MENSAGEM FISCAL"));
  EXPECT_EQ(TextOf(page, "URLConsulta65"), "www.nfce.fazenda.sp.gov.br/consulta");
  EXPECT_EQ(TextOf(page, "Consumidor65"), U("CONSUMIDOR NÃO IDENTIFICADO"));
  EXPECT_EQ(TextOf(page, "Memo25"),
            U("Protocolo de Autorização: 135260000123456 15/12/2026 10:20:30"));
  // The sentence may wrap anywhere on the narrow roll, so the break marks are turned back into
  // blanks before the search.
  EXPECT_TRUE(
      TextOf(page, "ValorTributos").replace(u'|', u' ').contains(U("R$ 21,37 (Fonte: IBPT)")));
  EXPECT_TRUE(RunsOf(page, "ContingenciaCabecalho65").empty());
  EXPECT_TRUE(RunsOf(page, "ContingenciaIdentificacao65").empty());
  EXPECT_FALSE(RunsOf(page, "EmitenteNome65").empty()) << "issuer missing without a logo";
  EXPECT_TRUE(RunsOf(page, "Situacao65").empty());
}

TEST_F(DanfeTemplate, CancelledNFCeSaysSo) {
  FillNFCe(dm);
  // The field is the one behind the watermark on A4. The printed text must not include the
  // line-break characters at its end.
  dm.cdsParametros.SetValue(QStringLiteral("Mensagem0"), U("NFe Cancelada\n\r"));
  const PreparedReport &r = Prepare();
  ASSERT_EQ(r.pages.size(), 1u);
  EXPECT_EQ(TextOf(r.pages[0], "Situacao65"), "NFe Cancelada");
}

TEST_F(DanfeTemplate, NFCeInContingencyShowsItsBandsAndNoItemsWhenSummarised) {
  FillNFCe(dm, "9");
  // The data alone hides the three texts checked below: no items, a tax total of zero and an empty
  // protocol. No before-print rule is installed in this test.
  dm.cdsDadosProdutos.Clear();
  dm.cdsCalculoImposto.SetValue(QStringLiteral("VTotTrib"), 0.0);
  dm.cdsParametros.SetValue(QStringLiteral("Contingencia_Valor"), U(""));
  const PreparedReport &r = Prepare();
  ASSERT_EQ(r.pages.size(), 1u);
  const PreparedPage &page = r.pages[0];
  EXPECT_EQ(TextOf(page, "ContingenciaCabecalho65"), U("EMITIDA EM CONTINGÊNCIA"));
  EXPECT_EQ(TextOf(page, "ContingenciaIdentificacao65"), U("EMITIDA EM CONTINGÊNCIA"));
  EXPECT_TRUE(RunsOf(page, "RotItens65").empty());
  EXPECT_TRUE(RunsOf(page, "Memo25").empty());
  EXPECT_TRUE(RunsOf(page, "ValorTributos").empty());
}

// The run finds its objects by name on the page of the document's model, and what it hides
// takes no space.
TEST_F(DanfeTemplate, RunObjectNamesResolveOnThePageBeingPrepared) {
  FillNFCe(dm);
  QImage qr(25, 25, QImage::Format_RGB32);
  qr.fill(Qt::black);
  std::vector<QString> missing;
  // The handler is set before Prepare loads the template, so it has to survive the loading. It is
  // called for the objects as they are about to print, and each call looks up all the names, which
  // have to resolve whichever object is being printed.
  dm.FfrxReport.SetBeforePrint([&](ReportObject &sender) {
    for (const char *name : {"ReportTitle1", "ImgLogo", "ImgQrCode", "Memo25", "ValorTributos",
                             "ChildContingenciaCabecalho", "ChildContingenciaIdentificacao"}) {
      if (!dm.FfrxReport.FindObject(U(name))) missing.push_back(U(name));
    }
    // The cast relies on ImgQrCode being a picture object in the template; whoever changes its
    // kind there must change this line too.
    if (sender.name == "ImgQrCode") static_cast<PictureObject &>(sender).image = qr;
    if (sender.name == "ValorTributos") sender.visible = false;
  });
  const PreparedReport &r = Prepare();
  ASSERT_EQ(r.pages.size(), 1u);
  EXPECT_TRUE(missing.empty());
  std::vector<ImageItem> images;
  for (const PageItem &item : r.pages[0].items) {
    if (const auto *image = std::get_if<ImageItem>(&item)) images.push_back(*image);
  }
  ASSERT_EQ(images.size(), 1u);
  EXPECT_NEAR(images[0].rect.width, 36, 1e-6);
  // The roll is 80 mm wide with 3 mm at each side, which leaves 74 mm. A picture of 36 mm centred
  // in that starts at 3 + 19 = 22 mm.
  EXPECT_NEAR(images[0].rect.x, 3 + (74 - 36) / 2.0, 1e-6) << "QR code not centred";
  EXPECT_TRUE(RunsOf(r.pages[0], "ValorTributos").empty());

  // On an NF-e the same names are the A4 page's.
  TLmdNFeFRClass nfe(nullptr);
  nfe.SetDataSetsToFrxReport();
  FillCommon(nfe, "55");
  nfe.FfrxReport.LoadFromFile(kTemplate);
  ReportObject *header = nullptr;
  ReportObject *logo = nullptr;
  nfe.FfrxReport.SetBeforePrint([&](ReportObject &) {
    // The lookup has to happen while the page is being prepared, because the name is resolved on
    // that page. The pointers left by the last call are examined afterwards.
    header = nfe.FfrxReport.FindObject(QStringLiteral("PageHeader1"));
    logo = nfe.FfrxReport.FindObject(QStringLiteral("ImgLogo"));
  });
  ASSERT_TRUE(nfe.FfrxReport.PrepareReport());
  ASSERT_NE(header, nullptr);
  ASSERT_NE(logo, nullptr);
  // PageHeader1 is the logo's empty slot inside the page header, so that hiding it (no logo)
  // leaves the DANFE box and the access key in place.
  const auto &logoSlot = static_cast<Band &>(*header);
  EXPECT_EQ(logoSlot.bandKind, BandKind::Child);
  EXPECT_DOUBLE_EQ(logoSlot.height, 0);
  EXPECT_TRUE(logoSlot.objects.empty());
}

// Documents read from XML and printed by the report run, with its before-print rules.
// Texts at the longest length the XML allows reach the page whole, and nothing is printed below
// 5 pt: a long text wraps at that size instead of shrinking away.
TEST_F(DanfeTemplate, LongestTextsOfTheLayoutArePrintedWholeAndReadable) {
  FillCommon(dm, "55");
  AddItems(dm, 2);
  // Each field is filled with a letter of its own, so that counting the letter later tells whether
  // the whole value was printed, however it was wrapped.
  const auto longo = [](char letra, int tamanho) { return QString(tamanho, QLatin1Char(letra)); };
  struct Campo {
    DataSet *tabela;
    const char *campo;
    QString valor;
    const char *objeto;
  };
  // The delivery block needs a row before its long texts can be set and printed.
  AddRow(dm.cdsLocalEntrega, {{"CNPJ", U("98.765.432/0002-00")}});
  const Campo campos[] = {
      {&dm.cdsIdentificacao, "NatOp", longo('N', 60), "NatOp"},
      {&dm.cdsDestinatario, "XNome", longo('D', 60), "DestNome"},
      {&dm.cdsDestinatario, "XBairro", longo('B', 60), "DestBairro"},
      {&dm.cdsDestinatario, "XMun", longo('M', 60), "DestMunicipio"},
      {&dm.cdsDestinatario, "CNPJCPF", longo('E', 20), "DestCNPJ"},
      {&dm.cdsTransportador, "XNome", longo('T', 60), "TranspNome"},
      {&dm.cdsTransportador, "XEnder", longo('R', 60), "TranspEndereco"},
      {&dm.cdsLocalEntrega, "XNome", longo('L', 60), "EntregaNome"},
      {&dm.cdsLocalEntrega, "XBairro", longo('Q', 60), "EntregaBairro"},
      {&dm.cdsFatura, "nFat", longo('F', 60), "FaturaValores"},
  };
  for (const Campo &c : campos) {
    // The carrier and invoice tables are still empty at this point and get a row on first use; the
    // second carrier field then finds it and adds no other.
    if (c.tabela->rowCount() == 0) {
      c.tabela->Append();
      c.tabela->Post();
    }
    c.tabela->First();
    c.tabela->SetValue(U(c.campo), c.valor);
  }
  dm.cdsFatura.SetValue(QStringLiteral("Pagamento"), U("DADOS DA FATURA"));
  // The address of the recipient: street, number and complement at 60 characters each.
  dm.cdsDestinatario.SetValue(QStringLiteral("XLgr"), longo('A', 60));
  dm.cdsDestinatario.SetValue(QStringLiteral("Nro"), longo('9', 60));
  dm.cdsDestinatario.SetValue(QStringLiteral("XCpl"), longo('C', 60));
  // Moves back to the first item, as AddItems left the last one current. Only this item gets the
  // widest value.
  dm.cdsDadosProdutos.First();
  dm.cdsDadosProdutos.SetValue(QStringLiteral("VProd"), U("9.999.999.999.999,99"));
  const PreparedReport &r = Prepare();
  const PreparedPage &page = r.pages[0];
  for (const Campo &c : campos) {
    SCOPED_TRACE(c.objeto);
    // The count passes over the '|' of a wrapped text but falls short if anything was cut off. It
    // also means that the object may not print the same letter in a label of its own.
    EXPECT_EQ(TextOf(page, U(c.objeto)).count(c.valor.at(0)), c.valor.size());
  }
  const QString endereco = TextOf(page, QStringLiteral("DestEndereco"));
  // Three parts of 60 characters make 180; the separators that the template adds between them are
  // not counted.
  EXPECT_EQ(endereco.count(u'A') + endereco.count(u'9') + endereco.count(u'C'), 180);
  // The value may wrap in the narrow column, so the breaks are removed first. The second item's
  // value follows it in the joined text, hence startsWith.
  EXPECT_TRUE(TextOf(page, QStringLiteral("ItemValorTotalComDesconto"))
                  .remove(u'|')
                  .startsWith(U("9.999.999.999.999,99")));
  for (const PageItem &item : page.items) {
    if (const auto *run = std::get_if<TextRun>(&item)) {
      EXPECT_GE(run->font.sizePt, 5) << run->objectName.toStdString();
    }
  }
}

class DanfeTemplateRun : public ::testing::Test {
 protected:
  // FastFile holds the path of the real template, so the run reads that file itself, and the tests
  // go through the same steps as a print-out.
  DanfeTemplateRun() {
    nfe.SetDANFE(&danfe);
    danfe.FastFile = kTemplate.toStdString();
    danfe.Detalhado = true;
  }
  // Returns the text instead of loading it, which lets a test join two files into one input. A
  // function with a result cannot use ASSERT_TRUE, so a file that does not open is recorded and
  // the test goes on.
  static std::string Fixture(const char *name) {
    QFile file(QStringLiteral(DANFE_FIXTURES "/%1").arg(U(name)));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll().toStdString();
  }
  // Everything loaded is printed in one run, and the pages returned belong to danfe's report.
  // Tests check the page count with ASSERT_EQ before indexing, which also covers a preparation
  // that failed.
  const PreparedReport &Run(const std::string &xml) {
    nfe.NotasFiscais().LoadFromString(xml);
    EXPECT_TRUE(danfe.PrepareReport()) << danfe.dmDanfe().FfrxReport.lastError().toStdString();
    return danfe.dmDanfe().FfrxReport.preparedReport();
  }

  lumidoc::TLmdNFe nfe;
  lumidoc::TLmdNFeDANFEFR danfe;
};

TEST_F(DanfeTemplateRun, AppendedNFeCountTheirOwnSheetsAndHaveTheirOwnStub) {
  const PreparedReport &r = Run(Fixture("run-duas-nfe.xml"));
  ASSERT_EQ(r.pages.size(), 2u);
  // Two documents of one sheet each have to read "FOLHA 1/1" twice; counting over the whole report
  // would give 1/2 and 2/2.
  for (const PreparedPage &page : r.pages) {
    EXPECT_EQ(TextOf(page, "DanfeFolha"), "FOLHA 1/1");
    EXPECT_FALSE(RunsOf(page, "CanhotoData").empty());
  }
  EXPECT_EQ(TextOf(r.pages[0], "DanfeNumero"), U("Nº 000.000.021"));
  EXPECT_EQ(TextOf(r.pages[1], "DanfeNumero"), U("Nº 000.000.022"));
}

// A file holding an NF-e and an NFC-e: each document gets its own page kind, and the objects
// that the run finds by name (the NFC-e QR code) are those of the page being prepared.
TEST_F(DanfeTemplateRun, NFeAndNFCeInOneFileEachGetTheirPage) {
  // The two texts are simply placed one after the other, so the input has two root elements and
  // the loader has to pick out both documents, in that order.
  const PreparedReport &r = Run(Fixture("run-nfe.xml") + Fixture("run-nfce.xml"));
  ASSERT_EQ(r.pages.size(), 2u);
  EXPECT_NEAR(r.pages[0].widthMM, 210, 1e-9);
  EXPECT_FALSE(RunsOf(r.pages[0], "Danfe").empty());
  EXPECT_NEAR(r.pages[1].widthMM, 80, 1e-9);
  const PreparedPage &roll = r.pages[1];
  EXPECT_EQ(TextOf(roll, "ItemCodigo65"), "P1");
  EXPECT_TRUE(TextOf(roll, "Memo25").startsWith(U("Protocolo de Autorização: ")));
  EXPECT_FALSE(RunsOf(roll, "ValorTributos").empty());
  std::vector<ImageItem> images;
  for (const PageItem &item : roll.items) {
    if (const auto *image = std::get_if<ImageItem>(&item)) images.push_back(*image);
  }
  ASSERT_EQ(images.size(), 1u) << "the QR code drawn by the run";
  // The smallest QR symbol has 21 modules a side, so anything of 20 pixels or less could not be a
  // complete code.
  EXPECT_GT(images[0].image->width(), 20);
  EXPECT_NEAR(images[0].rect.width, 36, 1e-6);
}

// The same bands as in the test with hand-filled data, but reached from XML, which shows that the
// rules of the run leave them visible for a contingency document.
TEST_F(DanfeTemplateRun, NFCeInContingencyShowsTheContingencyBands) {
  const PreparedReport &r = Run(Fixture("run-nfce-contingencia.xml"));
  ASSERT_EQ(r.pages.size(), 1u);
  EXPECT_EQ(TextOf(r.pages[0], "ContingenciaCabecalho65"), U("EMITIDA EM CONTINGÊNCIA"));
  EXPECT_EQ(TextOf(r.pages[0], "ContingenciaIdentificacao65"), U("EMITIDA EM CONTINGÊNCIA"));
}

}  // namespace
