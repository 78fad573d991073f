// The CT-e component and its document list: cutting a file into documents, the kinds and
// envelopes, decoding, the pre-filled values, the status tests, the failures, the link to a
// DACTE component and the contingency key.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "CTeTestSupport.h"
#include "LmdCTe.h"
#include "LmdCTeDACTEClassBase.h"

namespace lumidoc {
namespace {

using namespace lumidoc::testing;

// A CT-e of the given number with a document body; bare, or inside its processing envelope
// with a protocol of the given status.
std::string CTe(int nCT, const std::string &body = {}) {
  // Four digits of nCT complete the nine-digit number field, so numbers 0 to 9999 give a 44-digit
  // key: nCT 12 becomes 000000012. The digits after the number, the final one included, are the
  // same for every document.
  char id[64];
  std::snprintf(id, sizeof id, "CTe352401123456780001955700100000%04d1000000015", nCT);
  return std::string(
             "<CTe xmlns=\"http://www.portalfiscal.inf.br/cte\"><infCte versao=\"4.00\" Id=\"") +
         id + "\"><ide><cCT>1</cCT><CFOP>5353</CFOP><mod>57</mod><nCT>" + std::to_string(nCT) +
         "</nCT></ide>" + body + "</infCte></CTe>";
}
// The status goes into the protocol, outside the CTe element, so a test can vary cStat without
// touching the document itself. The body is passed on to CTe and lands after ide, inside infCte.
std::string Proc(int nCT, int cStat, const std::string &body = {}) {
  return "<cteProc versao=\"4.00\">" + CTe(nCT, body) + "<protCTe><infProt><nProt>1352400000" +
         std::to_string(nCT) + "</nProt><cStat>" + std::to_string(cStat) +
         "</cStat><xMotivo>Status</xMotivo></infProt></protCTe></cteProc>";
}
// Here nCT must be a single digit: eight fixed zeros precede it, with no padding, so 3 gives
// 000000003 and a key of 44 digits.
std::string CTeOS(int nCT) {
  return "<CTeOS versao=\"4.00\"><infCte versao=\"4.00\" "
         "Id=\"CTe352401123456780001956700100000000" +
         std::to_string(nCT) + "1000000015\"><ide><cCT>1</cCT><CFOP>5353</CFOP><mod>67</mod><nCT>" +
         std::to_string(nCT) + "</nCT></ide></infCte></CTeOS>";
}

// A DACTE that records what it was asked to print.
class FakeDACTE : public TLmdCTeDACTEClassBase {
 public:
  // Returns the public field, so a test can choose the layout that new documents take as their
  // ide.tpImp.
  TdfeTipoImpressao TipoDACTE() const override { return tipo; }
  // Stores the bare pointer, null included, because a null argument is how printing the whole list
  // shows up here. The documents stay owned by the component, so compare the pointers while its
  // list is alive and unchanged.
  void ImprimirDACTE(const TCTe *ACTE) override { impressos.push_back(ACTE); }
  TdfeTipoImpressao tipo = TdfeTipoImpressao::tiRetrato;
  std::vector<const TCTe *> impressos;
};

// Lists the nCT of each document in list order, so one comparison checks count, order and content.
// A document that was added but never read shows up as 0.
std::vector<int> Numbers(const TConhecimentos &list) {
  std::vector<int> numbers;
  for (int i = 0; i < list.Count(); ++i) numbers.push_back(list[i].CTe().ide.nCT);
  return numbers;
}

TEST(ConhecimentosTest, CutsAFileIntoItsDocuments) {
  struct Case {
    const char *name;
    std::string file;
    std::vector<int> numbers;
  } cases[] = {
      {"one processed", Proc(1, 100), {1}},
      {"two bare", CTe(1) + "\n" + CTe(2), {1, 2}},
      {"two processed", Proc(1, 100) + Proc(2, 100), {1, 2}},
      // Each document is kept: the bare one does not swallow the processed one after it.
      {"bare then processed", CTe(1) + Proc(2, 100), {1, 2}},
      {"processed then bare", Proc(1, 100) + CTe(2), {1, 2}},
      {"processed OS", "<cteOSProc versao=\"4.00\">" + CTeOS(3) + "</cteOSProc>", {3}},
      {"two bare OS", CTeOS(3) + CTeOS(4), {3, 4}},
      {"processed with an event after the protocol",
       "<cteProc>" + CTe(5) +
           "<protCTe><infProt><cStat>101</cStat></infProt></protCTe>"
           "<retEventoCTe><infEvento><cStat>135</cStat></infEvento></retEventoCTe></cteProc>",
       {5}},
      {"an NF-e", "<NFe><infNFe Id=\"NFe1\" versao=\"4.00\"></infNFe></NFe>", {}},
      {"a prefix bound to another namespace",
       "<cte:CTe xmlns:cte=\"urn:outro\"><cte:infCte Id=\"CTe1\" versao=\"4.00\"></cte:infCte>"
       "</cte:CTe>",
       {}},
      {"upper-case names are other names", "<CTE><INFCTE Id=\"CTe1\"/></CTE>", {}},
      {"no document", "<outro/>", {}},
  };
  for (const Case &c : cases) {
    TLmdCTe component;
    const bool loaded = component.Conhecimentos().LoadFromString(c.file);
    EXPECT_EQ(loaded, !c.numbers.empty()) << c.name;
    EXPECT_EQ(Numbers(component.Conhecimentos()), c.numbers) << c.name;
  }
  // Text that is no XML is refused with the parser's reason, not taken for an empty file.
  TLmdCTe component;
  EXPECT_THROW(component.Conhecimentos().LoadFromString("not xml at all"), ELmdDFeException);
}

TEST(ConhecimentosTest, ProcessedFileCarriesItsProtocolAndPath) {
  TLmdCTe component;
  const std::string path = FixturePath("cte300_proc.xml");
  ASSERT_TRUE(component.Conhecimentos().LoadFromFile(path));
  ASSERT_EQ(component.Conhecimentos().Count(), 1);
  const Conhecimento &c = component.Conhecimentos()[0];
  EXPECT_EQ(c.NomeArq, path);
  EXPECT_EQ(c.cStat(), 100);
  EXPECT_EQ(c.Msg(), "Autorizado o uso do CT-e");
  EXPECT_EQ(c.NumID(), "35240112345678000195570010000004561000004567");
  EXPECT_EQ(c.CTe().procCTe.nProt, "135240000001234");
  EXPECT_EQ(c.CTe().ide.natOp, "Prestação de serviço de transporte & frete");
  EXPECT_EQ(c.CTe().infCTeNorm.infDoc.infNFe.Count(), 2);
  // What the reader was fed: the signed element's canonical form, its signature and protocol.
  EXPECT_EQ(c.XMLOriginal.find("<cteProc"), std::string::npos);
  EXPECT_NE(c.XMLOriginal.find("<infCte xmlns=\"http://www.portalfiscal.inf.br/cte\""),
            std::string::npos);
  EXPECT_NE(c.XMLOriginal.find("<protCTe"), std::string::npos);
  EXPECT_FALSE(c.XMLAssinado.empty());  // the document holds a signature
}

TEST(ConhecimentosTest, Layout400ThroughTheLoaderWithItsQrCodeInCData) {
  TLmdCTe component;
  ASSERT_TRUE(component.Conhecimentos().LoadFromFile(FixturePath("cte400_proc.xml")));
  const TCTe &c = component.Conhecimentos()[0].CTe();
  // Inside CDATA the ampersand before tpAmb stands unescaped, and it must reach the model
  // unchanged.
  EXPECT_EQ(c.infCTeSupl.qrCodCTe,
            "https://nfe.fazenda.sp.gov.br/CTeConsulta/qrCode?chCTe="
            "3526071ABC234501DE35570010000000891000000898&tpAmb=1");
  // A CNPJ may hold letters, so it has to stay text all the way; a numeric conversion or a digit
  // filter would break this value and the key checked next.
  EXPECT_EQ(c.emit.CNPJ, "1ABC234501DE35");
  EXPECT_EQ(component.Conhecimentos()[0].NumID(), "3526071ABC234501DE35570010000000891000000898");
  EXPECT_EQ(c.emit.enderEmit.xLgr, "Rodovia €uro");
  // Both levels are optional groups, so the outer one is tested before the inner, and both before
  // the dereference that follows.
  ASSERT_TRUE(c.imp.IBSCBS && c.imp.IBSCBS->gIBSCBS);
  EXPECT_EQ(c.imp.IBSCBS->gIBSCBS->gCBS.vCBS, Currency::FromDouble(4.5));
}

TEST(ConhecimentosTest, DecodesEveryLetterOfUtf8AndWindows1252Files) {
  // Omega and the check mark do not exist in Windows-1252, so a UTF-8 file that passed through
  // that code page on the way would lose them.
  const std::string body = "<emit><xNome>Ação Ôrla Ω ✓</xNome></emit>";
  struct Case {
    const char *name;
    std::string bytes;
    std::string xNome;
  } cases[] = {
      {"UTF-8 declared", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + CTe(1, body),
       "Ação Ôrla Ω ✓"},
      {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + CTe(1, body), "Ação Ôrla Ω ✓"},
      {"Windows-1252 declared",
       "<?xml version=\"1.0\" encoding=\"windows-1252\"?>" +
           CTe(1, "<emit><xNome>A\xE7\xE3o \x80</xNome></emit>"),
       "Ação €"},
      {"undeclared Windows-1252", CTe(1, "<emit><xNome>S\xE3o Jos\xE9</xNome></emit>"), "São José"},
  };
  for (const Case &c : cases) {
    TLmdCTe component;
    ASSERT_TRUE(component.Conhecimentos().LoadFromString(c.bytes)) << c.name;
    // The model holds UTF-8 whatever the file used. In Windows-1252 the bytes E7, E3 and 80 are ç,
    // ã and €; in the undeclared case E3 is followed by a plain "o", which is not valid UTF-8, so
    // the bytes themselves rule that encoding out.
    EXPECT_EQ(component.Conhecimentos()[0].CTe().emit.xNome, c.xNome) << c.name;
  }
}

// Markup that only looks like the layout's: escaped in a value, inside a comment or a CDATA
// section. None of it is read as a group, and none of it cuts the file.
TEST(ConhecimentosTest, MarkupInsideValuesCommentsAndCDataIsText) {
  struct Case {
    const char *name;
    std::string file;
    // Expected values, in the order the cases give them; an empty string means the group or field
    // was never filled.
    std::string emitNome, xObs;
  } cases[] = {
      {"escaped groups in a value",
       CTe(1,
           "<compl><xObs>&lt;emit&gt;&lt;xNome&gt;Falso&lt;/xNome&gt;&lt;/emit&gt;</xObs></compl>"
           "<emit><xNome>Real</xNome></emit>"),
       "Real", "<emit><xNome>Falso</xNome></emit>"},
      {"a comment before the groups",
       "<!-- <CTe><infCte Id=\"CTe9\"><emit><xNome>Falso</xNome></emit></infCte></CTe> -->" +
           CTe(1, "<emit><!-- <xNome>Falso</xNome> --><xNome>Real</xNome></emit>"),
       "Real", ""},
      {"a document end tag inside CDATA",
       CTe(1,
           "<compl><xObs><![CDATA[fim </CTe> & "
           "<b>]]></xObs></compl><emit><xNome>Real</xNome></emit>"),
       "Real", "fim </CTe> & <b>"},
      {"double escapes decoded once", CTe(1, "<compl><xObs>A &amp;lt; B</xObs></compl>"), "",
       "A &lt; B"},
  };
  for (const Case &c : cases) {
    TLmdCTe component;
    ASSERT_TRUE(component.Conhecimentos().LoadFromString(c.file)) << c.name;
    // The count proves that the cutting ignores such markup: a document found in the comment would
    // make two.
    ASSERT_EQ(component.Conhecimentos().Count(), 1) << c.name;
    const TCTe &cte = component.Conhecimentos()[0].CTe();
    EXPECT_EQ(cte.emit.xNome, c.emitNome) << c.name;
    // Entities are decoded in a single pass: "&amp;lt;" becomes "&lt;" and stays so, where a
    // second pass would turn it into "<".
    EXPECT_EQ(cte.Compl.xObs, c.xObs) << c.name;
  }
}

TEST(ConhecimentosTest, StatusTests) {
  struct Case {
    int cStat;
    // The codes listed as confirmed are also processed, while the cancelled ones are neither. 303
    // and 0 fall in no group, so a range test such as 301 to 303 would fail here.
    bool confirmado, processado, cancelado;
  } cases[] = {{100, true, true, false},  {150, true, true, false},  {110, false, true, false},
               {301, false, true, false}, {302, false, true, false}, {303, false, false, false},
               {101, false, false, true}, {151, false, false, true}, {155, false, false, true},
               {0, false, false, false}};
  for (const Case &c : cases) {
    TLmdCTe component;
    // Proc is used because the status comes from the protocol, which a bare document does not
    // have.
    ASSERT_TRUE(component.Conhecimentos().LoadFromString(Proc(1, c.cStat))) << c.cStat;
    const Conhecimento &item = component.Conhecimentos()[0];
    EXPECT_EQ(item.Confirmado(), c.confirmado) << c.cStat;
    EXPECT_EQ(item.Processado(), c.processado) << c.cStat;
    EXPECT_EQ(item.Cancelado(), c.cancelado) << c.cStat;
  }
}

TEST(ConhecimentosTest, NewDocumentsArePrefilledFromTheSettingsAndTheDACTE) {
  TLmdCTe component;
  FakeDACTE dacte;
  // Linked before the load, because the values are filled in when a document joins the list, ahead
  // of the reading.
  component.SetDACTE(&dacte);
  // The document has no ide group, so the reader has nothing to put over the pre-filled ide values
  // checked below. It does carry versao 3.00, which shows a read value winning over the settings.
  ASSERT_TRUE(component.Conhecimentos().LoadFromString(
      R"(<CTe><infCte Id="CTe35240112345678000195570010000000011000000015" versao="3.00"><emit><xNome>E</xNome></emit></infCte></CTe>)"));
  const TCTe &c = component.Conhecimentos()[0].CTe();
  ExpectFields({
      {"ide.tpImp", Txt(c.ide.tpImp), Txt(TdfeTipoImpressao::tiRetrato)},
      {"ide.modelo", Txt(c.ide.modelo), "57"},
      {"ide.tpCTe", Txt(c.ide.tpCTe), Txt(TcteTipoCTe::tcNormal)},
      {"ide.verProc", c.ide.verProc, "LmdCTe"},
      {"ide.tpAmb", Txt(c.ide.tpAmb), Txt(TdfeTipoAmbiente::taHomologacao)},
      {"ide.tpEmis", Txt(c.ide.tpEmis), Txt(TdfeTipoEmissao::teNormal)},
      {"ide.indGlobalizado", Txt(c.ide.indGlobalizado), Txt(TIndicador::tiNao)},
      {"infCteSub.indAlteraToma", Txt(c.infCTeNorm.infCteSub.indAlteraToma),
       Txt(TIndicador::tiNao)},
      {"infCTe.versao (read)", Txt(c.infCTe.versao), "3"},
  });
  TLmdCTe os;
  // The settings are changed before Add, which takes the new document's values from them: moCTeOS
  // gives model 67 and ve300 gives version 3.
  os.Configuracoes().Geral.ModeloDF = TModeloCTe::moCTeOS;
  os.Configuracoes().Geral.VersaoDF = TVersaoCTe::ve300;
  os.Configuracoes().WebServices.Ambiente = TdfeTipoAmbiente::taProducao;
  const Conhecimento &fresh = os.Conhecimentos().Add();
  EXPECT_EQ(fresh.CTe().ide.modelo, 67);
  EXPECT_EQ(fresh.CTe().infCTe.versao, 3);
  EXPECT_EQ(fresh.CTe().ide.tpAmb, TdfeTipoAmbiente::taProducao);
  // This component has no DACTE to ask for a layout, hence tiSemGeracao instead of the tiRetrato
  // seen above.
  EXPECT_EQ(fresh.CTe().ide.tpImp, TdfeTipoImpressao::tiSemGeracao);
  EXPECT_EQ(os.GetAbreviatura(), "CTeOS");
  EXPECT_EQ(component.GetAbreviatura(), "CTe");
}

TEST(ConhecimentosTest, AReadingErrorStopsTheLoadAndKeepsTheDocumentsSoFar) {
  TLmdCTe component;
  // The letter in cCT cannot be converted to a number. The Id attribute is read before that point,
  // which lets the test recognise the half-read document afterwards.
  const std::string bad =
      "<CTe><infCte Id=\"CTe35240112345678000195570010000000091000000095\" "
      "versao=\"4.00\"><ide><cCT>x</cCT></ide></infCte></CTe>";
  const std::string path =
      (std::filesystem::temp_directory_path() / "lumidoc_cte_erro.xml").string();
  {
    // The inner block closes the stream, so the whole file is on disk before it is loaded.
    std::ofstream out(path, std::ios::binary);
    out << CTe(1) << bad << CTe(3);
  }
  EXPECT_THROW(component.Conhecimentos().LoadFromFile(path), EConvertError);
  // Removed before the ASSERT below, which would leave the test early and the file behind.
  std::filesystem::remove(path);
  // Two of three: the good document and the one that failed, which joined the list before it was
  // read. The third is never reached.
  ASSERT_EQ(component.Conhecimentos().Count(), 2);
  EXPECT_EQ(component.Conhecimentos()[0].CTe().ide.nCT, 1);
  EXPECT_EQ(component.Conhecimentos()[1].CTe().infCTe.Id,
            "CTe35240112345678000195570010000000091000000095");
  // The path is not set when a load fails, not even on the document that was read in full.
  EXPECT_EQ(component.Conhecimentos()[0].NomeArq, "");
  EXPECT_EQ(component.Conhecimentos()[1].NomeArq, "");

  TLmdCTe other;
  try {
    // An infCte without an Id is still taken as a document and then fails in the reader, rather
    // than being skipped with a false result.
    other.Conhecimentos().LoadFromString("<CTe><infCte versao=\"4.00\"></infCte></CTe>");
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error &e) {
    EXPECT_NE(std::string(e.what()).find("Não encontrei o atributo: Id"), std::string::npos)
        << e.what();
  }
}

TEST(ConhecimentosTest, FilesAndStreams) {
  TLmdCTe component;
  EXPECT_THROW(component.Conhecimentos().LoadFromFile("/nonexistent/cte.xml"), EFOpenError);
  // A file that cannot be opened raises before anything is added.
  EXPECT_EQ(component.Conhecimentos().Count(), 0);
  std::istringstream stream(Proc(7, 100));
  stream.get();  // the stream is read from its start
  ASSERT_TRUE(component.Conhecimentos().LoadFromStream(stream));
  EXPECT_EQ(component.Conhecimentos()[0].CTe().ide.nCT, 7);
  EXPECT_EQ(component.Conhecimentos()[0].NomeArq, "");
  // A later load adds to the list.
  ASSERT_TRUE(component.Conhecimentos().LoadFromString(CTe(8)));
  EXPECT_EQ(Numbers(component.Conhecimentos()), (std::vector<int>{7, 8}));
  // Puts an unread document at the front, so the loaded ones move up by one and its nCT shows as
  // 0.
  component.Conhecimentos().Insert(0);
  EXPECT_EQ(Numbers(component.Conhecimentos()), (std::vector<int>{0, 7, 8}));
  // With three documents the valid indexes are 0 to 2, so 3 is the first one out of range.
  EXPECT_THROW(component.Conhecimentos().Items(3), std::out_of_range);
  component.Conhecimentos().Clear();
  EXPECT_EQ(component.Conhecimentos().Count(), 0);
  EXPECT_FALSE(component.Conhecimentos().LoadFromString(""));
}

TEST(ConhecimentosTest, OwnerAndPrintingNeedTheirComponents) {
  try {
    // The owner is checked in the constructor, so no list can exist without its component.
    TConhecimentos orphan(nullptr);
    ADD_FAILURE() << "no error";
  } catch (const ELmdCTeException &e) {
    EXPECT_STREQ(e.what(), "AOwner deve ser do tipo TLmdCTe");
  }
  TLmdCTe component;
  ASSERT_TRUE(component.Conhecimentos().LoadFromString(CTe(1) + CTe(2)));
  // The unary plus turns both lambdas into plain function pointers of one type; without it they
  // are two unrelated types and the braced list does not compile.
  for (auto print : {+[](TLmdCTe &c) { c.Conhecimentos().Imprimir(); },
                     +[](TLmdCTe &c) { c.Conhecimentos()[1].Imprimir(); }}) {
    try {
      print(component);
      ADD_FAILURE() << "no error";
    } catch (const ELmdCTeException &e) {
      EXPECT_STREQ(e.what(), "Componente DACTE não associado.");
    }
  }
  FakeDACTE dacte;
  // Linking from the DACTE's side is enough for the component to print through it.
  dacte.SetLmdCTE(&component);
  component.Conhecimentos().Imprimir();
  component.Conhecimentos()[1].Imprimir();
  // Printing the list makes a single call with null, not one call per document; printing an item
  // passes that item's own model.
  EXPECT_EQ(dacte.impressos,
            (std::vector<const TCTe *>{nullptr, &component.Conhecimentos()[1].CTe()}));
}

TEST(ConhecimentosTest, DACTELinkIsKeptOnBothSidesAndClearedOnDestruction) {
  // Locals are destroyed in reverse order, so the DACTEs go before the components and their links
  // are undone while a and b still exist.
  TLmdCTe a, b;
  FakeDACTE d1, d2;
  a.SetDACTE(&d1);
  EXPECT_EQ(d1.LmdCTE(), &a);
  d2.SetLmdCTE(&a);  // replaces d1
  EXPECT_EQ(a.DACTE(), &d2);
  EXPECT_EQ(d1.LmdCTE(), nullptr);
  // A DACTE serves one component at a time, so joining b also has to clear the pointer held by a.
  b.SetDACTE(&d2);  // d2 leaves a
  EXPECT_EQ(a.DACTE(), nullptr);
  EXPECT_EQ(d2.LmdCTE(), &b);
  {
    FakeDACTE shortLived;
    a.SetDACTE(&shortLived);
  }
  // Checked after the block, once the destructor has run: a pointer left behind here would dangle.
  EXPECT_EQ(a.DACTE(), nullptr);
  {
    TLmdCTe shortLived;
    // d1 has been free since d2 replaced it. This is the opposite direction, where the component
    // dies first.
    d1.SetLmdCTE(&shortLived);
  }
  EXPECT_EQ(d1.LmdCTE(), nullptr);
}

TEST(ConhecimentosTest, ContingencyKey) {
  TCTe c;
  c.ide.toma03.Toma = TcteTomador::tmRemetente;
  c.rem.CNPJCPF = "11222333000181";
  c.rem.enderReme.cMun = 3509502;
  c.rem.enderReme.UF = "SP";
  c.ide.tpEmis = TdfeTipoEmissao::teFSDA;
  c.vPrest.vTPrest = Currency::FromDouble(1234.56);
  c.imp.ICMS.ICMS00.vICMS = Currency::FromDouble(10);
  c.ide.dhEmi = EncodeDate(2024, 1, 15) + EncodeTime(10, 0, 0);
  EXPECT_EQ(TLmdCTe::GerarChaveContingencia(c), "355112223330001810000000012345612150");

  // A destinatário abroad: "99" and fourteen zeros in place of its number, whoever takes the
  // service; no own ICMS (45) gives ICMSp 2.
  TCTe abroad;
  abroad.ide.modelo = 57;
  abroad.ide.toma4.CNPJCPF = "12345678000195";
  abroad.ide.toma4.enderToma.cMun = 3550308;
  abroad.dest.CNPJCPF = "12345678000195";
  abroad.dest.enderDest.UF = "EX";
  abroad.imp.ICMS.SituTrib = TdfeCSTIcms::cst45;
  abroad.vPrest.vTPrest = Currency::FromDouble(10);
  abroad.ide.dhEmi = EncodeDate(2024, 3, 1);
  EXPECT_EQ(TLmdCTe::GerarChaveContingencia(abroad), "990000000000000000000000000100022017");
  EXPECT_EQ(TLmdCTe::GetNameSpaceURI(), "http://www.portalfiscal.inf.br/cte");

  // No rule places an alphanumeric CNPJ in the key: none is made, rather than one with the
  // letters dropped or kept.
  c.rem.CNPJCPF = "12ABC34501DE35";
  EXPECT_EQ(TLmdCTe::GerarChaveContingencia(c), "");
}

// A modal group's integer that the model cannot hold is a note naming the file, the document
// and the field; the document is still read, the field left at zero.
TEST(ConhecimentosTest, AModalIntegerThatDoesNotFitIsANote) {
  const auto aereo = [](const std::string &nMinu) {
    return "<infCTeNorm><infModal versaoModal=\"4.00\"><aereo><nMinu>" + nMinu +
           "</nMinu><nOCA>1</nOCA></aereo></infModal></infCTeNorm>";
  };
  const auto vagao = [](const std::string &nVag) {
    return "<infCTeNorm><infModal versaoModal=\"4.00\"><ferrov><detVag><nVag>" + nVag +
           "</nVag></detVag></ferrov></infModal></infCTeNorm>";
  };
  const struct {
    const char *nome;
    std::string corpo;
    int32_t minuta;
    std::string nota;  // "" for none
  } casos[] = {
      {"minuta", aereo("123456789"), 123456789, ""},
      {"minuta com letras", aereo("Minuta-12"), 0,
       "documento 1: aereo/nMinu: \"Minuta-12\" não é um número inteiro que o campo comporte; "
       "não impresso."},
      {"minuta além do inteiro", aereo("3000000000"), 0,
       "documento 1: aereo/nMinu: \"3000000000\" não é um número inteiro que o campo comporte; "
       "não impresso."},
      {"vagão", vagao("V-1"), 0,
       "documento 1: ferrov/detVag/nVag: \"V-1\" não é um número inteiro que o campo comporte; "
       "não impresso."},
  };
  for (const auto &caso : casos) {
    const std::string path =
        (std::filesystem::temp_directory_path() / "lumidoc_cte_nota.xml").string();
    {
      std::ofstream out(path, std::ios::binary);
      out << CTe(1, caso.corpo);
    }
    TLmdCTe component;
    ASSERT_TRUE(component.Conhecimentos().LoadFromFile(path)) << caso.nome;
    std::filesystem::remove(path);
    EXPECT_EQ(component.Conhecimentos()[0].CTe().infCTeNorm.aereo.nMinu, caso.minuta) << caso.nome;
    const std::vector<std::string> &avisos = component.Conhecimentos().Avisos();
    if (caso.nota.empty()) {
      EXPECT_TRUE(avisos.empty()) << caso.nome;
    } else {
      ASSERT_EQ(avisos.size(), 1U) << caso.nome;
      EXPECT_EQ(avisos[0], "Arquivo \"" + path + "\": " + caso.nota) << caso.nome;
    }
  }
}

}  // namespace
}  // namespace lumidoc
