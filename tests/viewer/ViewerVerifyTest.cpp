// The viewer's side of the signature check on real signatures: --verificar over files and
// folders, and what the DANFE of each document gets (the preview's note, the mark across its
// pages).
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "LmdNFeDANFEFRDM.h"
#include "MDFeExemplo.h"
#include "TestSigning.h"
#include "ViewerConfig.h"
#include "ViewerVerify.h"
#include "support/Comando.h"

namespace lumidoc::viewer {
namespace {

using namespace verify::testing;

const std::string kFixtures = VERIFY_FIXTURES;
const std::string kTemplate = std::string(LUMIDOC_TEMPLATES) + "/DANFeRetrato.fr3";

// Replaces the first occurrence only. Text that is not found throws, so a fixture that changes
// breaks the test loudly instead of leaving a document unaltered.
std::string Replaced(std::string text, const std::string &from, const std::string &to) {
  const size_t at = text.find(from);
  if (at == std::string::npos) throw std::runtime_error("texto não encontrado: " + from);
  return text.replace(at, from.size(), to);
}

std::string Signed() {
  const TestPki &pki = TestPki::Get();
  return SignXml(ReadText(kFixtures + "/nfe-proc.xml"), "infNFe", pki.signerKey.get(),
                 pki.signer.get());
}
std::string Altered() { return Replaced(Signed(), "<vNF>10.00</vNF>", "<vNF>1.00</vNF>"); }
// Signed with no blanks between its elements, as issuers sign.
std::string SignedCompact() {
  std::string xml = ReadText(kFixtures + "/nfe-proc.xml");
  std::erase(xml, '\n');
  const TestPki &pki = TestPki::Get();
  return SignXml(xml, "infNFe", pki.signerKey.get(), pki.signer.get());
}

// A second, distinct document, signed.
std::string SignedOther() {
  std::string xml = ReadText(kFixtures + "/nfe-proc.xml");
  // The key stands in the document twice, and both copies must change together to keep naming the
  // same document. This comes before the signing, since the `Id` is part of what gets signed.
  for (const char *key : {"Id=\"NFe35240112345678000195550010000012341000012345",
                          "<chNFe>35240112345678000195550010000012341000012345"}) {
    std::string other = key;
    // Both literals stop at the key's last digit, so the final ten characters are digits:
    // 1000012345 becomes 2000012346, and the whole key
    // 35240112345678000195550010000012342000012346.
    other.replace(other.size() - 10, 10, "2000012346");
    xml = Replaced(xml, key, other);
  }
  const TestPki &pki = TestPki::Get();
  return SignXml(xml, "infNFe", pki.signerKey.get(), pki.signer.get());
}

void Write(const std::string &path, const std::string &content) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  // The stream is a temporary, closed at the end of the statement, so the file is complete before
  // anything reads it.
  std::ofstream(path, std::ios::binary) << content;
}

struct Outcome {
  int status;
  std::string out, err;
};

// Runs the check in this process with memory streams in place of standard output and standard
// error, and returns both texts with the exit status.
Outcome Verify(const std::vector<std::string> &paths, bool json = false,
               const std::string &trusted = "", int workers = 1) {
  char *outText = nullptr, *errText = nullptr;
  size_t outSize = 0, errSize = 0;
  FILE *out = open_memstream(&outText, &outSize);
  FILE *err = open_memstream(&errText, &errSize);
  Outcome run;
  run.status = VerificarArquivos(paths, trusted, json, workers, out, err);
  // The text pointers and sizes are only dependable once the streams are flushed or closed, so
  // both are closed before the texts are copied. The buffers then belong to the caller, which
  // frees them.
  std::fclose(out);
  std::fclose(err);
  run.out.assign(outText, outSize);
  run.err.assign(errText, errSize);
  std::free(outText);
  std::free(errText);
  return run;
}

// Splits the report into lines and each line into its tab-separated fields. Empty fields are kept,
// so the indexes stay stable, but text after the last newline is dropped: "a\tb\nc" gives one line
// with the fields a and b.
std::vector<std::vector<std::string>> Lines(const std::string &out) {
  std::vector<std::vector<std::string>> lines;
  size_t start = 0;
  for (size_t end; (end = out.find('\n', start)) != std::string::npos; start = end + 1) {
    std::vector<std::string> fields;
    const std::string line = out.substr(start, end - start);
    size_t from = 0;
    for (size_t tab; (tab = line.find('\t', from)) != std::string::npos; from = tab + 1)
      fields.push_back(line.substr(from, tab - from));
    fields.push_back(line.substr(from));
    lines.push_back(fields);
  }
  return lines;
}

class VerificarTest : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  std::string Path(const std::string &name) { return dir.path().toStdString() + "/" + name; }
  // A folder that trusts the test authority, as Certificados would point at the real chain.
  std::string Trusted() {
    Write(Path("confiaveis/ac.pem"), ToPem(TestPki::Get().ca.get()));
    return Path("confiaveis");
  }
};

std::string WithStatus(const std::string &xml, const std::string &cStat) {
  return Replaced(xml, "<cStat>100</cStat>", "<cStat>" + cStat + "</cStat>");
}
// Blanks between the elements of the signed element, as an editor that re-indents leaves them.
std::string Reindented(const std::string &xml) {
  return Replaced(Replaced(xml, "<emit>", "\n  <emit>"), "<det ", "\n    <det ");
}

TEST_F(VerificarTest, OneLinePerDocumentOverAFolderAndItsSubfolders) {
  Write(Path("lote/a.xml"), Signed());
  Write(Path("lote/sub/b.XML"), Altered() + "\n" + SignedOther());
  Write(Path("lote/notas.txt"), "não é XML");
  const Outcome run = Verify({Path("lote")}, false, Trusted(), 2);
  EXPECT_EQ(run.status, 1);
  const auto lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 3u) << run.out;
  EXPECT_EQ(lines[0][0], Path("lote/a.xml"));
  EXPECT_EQ(lines[0][1], "35240112345678000195550010000012341000012345");
  EXPECT_EQ(lines[0][2], "valida");
  EXPECT_EQ(lines[1][0], Path("lote/sub/b.XML"));
  EXPECT_EQ(lines[1][2], "nao-confere");
  EXPECT_EQ(lines[1][3], "ASSINATURA NÃO CONFERE: o XML foi alterado depois de assinado");
  EXPECT_EQ(lines[2][1], "35240112345678000195550010000012342000012346");
  EXPECT_EQ(lines[2][2], "valida");
  EXPECT_NE(run.err.find("2 de 3 documento(s) conferem"), std::string::npos) << run.err;
}

TEST_F(VerificarTest, ExitsZeroOnlyWhenEveryDocumentVerifies) {
  Write(Path("a.xml"), Signed());
  Write(Path("b.xml"), SignedOther());
  Write(Path("sem-assinatura.xml"), ReadText(kFixtures + "/nfe-proc.xml"));
  Write(Path("vazio.xml"), "<?xml version=\"1.0\"?><outro/>");
  Write(Path("reformatado.xml"), Reindented(SignedCompact()));
  Write(Path("cancelada.xml"), WithStatus(Signed(), "101"));
  Write(Path("denegada.xml"), WithStatus(Signed(), "302"));
  Write(Path("rejeitada.xml"), WithStatus(Signed(), "539"));
  Write(Path("alterada-e-cancelada.xml"), WithStatus(Altered(), "101"));
  const std::string confiaveis = Trusted();
  const struct {
    const char *name;
    std::vector<std::string> paths;
    std::string certificados;
    int status;
    const char *inOutput;
  } cases[] = {
      {"todos conferem", {Path("a.xml"), Path("b.xml")}, confiaveis, 0, "\tvalida\t"},
      {"sem raiz confiável", {Path("a.xml")}, "", 3, "\tcadeia-nao-verificada\t"},
      {"reformatado", {Path("reformatado.xml")}, confiaveis, 4, "\treformatado\t"},
      {"reformatado sem raiz", {Path("reformatado.xml"), Path("a.xml")}, "", 4, "reformatado"},
      {"cancelada", {Path("cancelada.xml")}, confiaveis, 5, "\tcancelada\t"},
      {"denegada", {Path("denegada.xml")}, confiaveis, 5, "\tdenegada\t"},
      {"rejeitada", {Path("rejeitada.xml")}, confiaveis, 5, "\trejeitada\t"},
      {"cancelada antes de reformatada",
       {Path("reformatado.xml"), Path("cancelada.xml")},
       confiaveis,
       5,
       "cancelada"},
      {"alterada vence a situação",
       {Path("alterada-e-cancelada.xml")},
       confiaveis,
       1,
       "\tnao-confere\t"},
      {"sem assinatura, protocolo de outro resumo",
       {Path("a.xml"), Path("sem-assinatura.xml")},
       confiaveis,
       1,
       "nao-confere-autorizacao"},
      {"sem documento", {Path("vazio.xml")}, confiaveis, 1, "nenhum documento fiscal"},
      {"caminho que não existe", {Path("a.xml"), Path("nao-existe")}, confiaveis, 2, "valida"},
  };
  for (const auto &c : cases) {
    const Outcome run = Verify(c.paths, false, c.certificados);
    EXPECT_EQ(run.status, c.status) << c.name << "\n" << run.out;
    EXPECT_NE(run.out.find(c.inOutput), std::string::npos) << c.name << "\n" << run.out;
  }
  EXPECT_NE(Verify({Path("nao-existe")})
                .out.find("Não foi possível abrir o arquivo \"" + Path("nao-existe")),
            std::string::npos);
  EXPECT_EQ(Verify({Path("a.xml")}, false, Path("nao-existe")).status, 2);
}

TEST_F(VerificarTest, JsonForMachines) {
  Write(Path("a.xml"), Altered());
  const Outcome run = Verify({Path("a.xml")}, true);
  EXPECT_EQ(run.status, 1);
  const QJsonObject root = QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).object();
  const QJsonArray documents = root.value("documentos").toArray();
  ASSERT_EQ(documents.size(), 1) << run.out;
  const QJsonObject doc = documents[0].toObject();
  EXPECT_EQ(doc.value("resultado").toString(), "nao-confere");
  EXPECT_FALSE(doc.value("confere").toBool());
  EXPECT_EQ(doc.value("tipo").toString(), "NF-e");
  EXPECT_EQ(doc.value("cnpjCertificado").toString(), "12345678000195");
  EXPECT_EQ(doc.value("cadeia").toString(), "nao-conferida");
  EXPECT_EQ(root.value("documentos_conferem").toInt(), 0);
}

// The DANFE of each document of the file, prepared as the preview shows it.
class DanfeMarkTest : public VerificarTest {
 protected:
  // Members are built in the order they are declared, so the platform is set before `app` exists.
  // `app` keeps references to `argc` and `argv`, which therefore have to be declared before it and
  // outlive it.
  int argc = (qputenv("QT_QPA_PLATFORM", "offscreen"), 1);
  char name[20] = "viewer_verify_tests";
  char *argv[2] = {name, nullptr};
  QGuiApplication app{argc, argv};

  // Declared after `app`, so that both components are destroyed while the application object still
  // exists.
  TLmdNFe nfe;
  TLmdNFeDANFEFR danfe;

  void Prepare(const std::string &xml, bool mark = true) {
    ConfigurarComponentes(nfe, danfe);
    Write(Path("nota.xml"), xml);
    nfe.NotasFiscais().Clear();
    nfe.NotasFiscais().LoadFromFile(Path("nota.xml"));
    ConfiguracaoAssinatura config;
    config.Certificados = Trusted();
    config.MarcarXmlAlterado = mark;
    ConferirNFe(nfe, danfe, config);
    danfe.FastFile = kTemplate;
    ASSERT_TRUE(danfe.PrepareReport());
  }
  const report::Report &Report() { return danfe.dmDanfe().FfrxReport; }
  // Whether the mark (either mark, when none is named) is printed on the page.
  bool Marked(int page, const char *mark = nullptr) {
    for (const report::PageItem &item : Report().preparedReport().pages[page].items)
      if (const auto *run = std::get_if<report::TextRun>(&item))
        for (const char *text : {kMarcaXmlAlterado, kMarcaXmlNaoAutorizado})
          if ((!mark || mark == text) && run->text == QString::fromUtf8(text)) return true;
    return false;
  }
};

TEST_F(DanfeMarkTest, EachDocumentGetsItsNoteAndOnlyTheAlteredOneTheMark) {
  Prepare(SignedOther() + "\n" + Altered());
  ASSERT_EQ(nfe.NotasFiscais().Count(), 2);
  const auto &notes = Report().previewNotes;
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(notes[0].firstPage, 0);
  // The notes split the pages without gap or overlap: the second starts right after the first
  // ends, and the last one reaches the final page.
  EXPECT_EQ(notes[1].firstPage, notes[0].lastPage + 1);
  EXPECT_EQ(notes[1].lastPage, Report().preparedPageCount() - 1);
  EXPECT_TRUE(
      notes[0].status.startsWith(QStringLiteral("Assinatura válida — certificado de "
                                                "EMPRESA DE TESTE LTDA")));
  EXPECT_FALSE(notes[0].alert);
  EXPECT_TRUE(notes[1].status.startsWith(QStringLiteral("ASSINATURA NÃO CONFERE")));
  EXPECT_TRUE(notes[1].alert);
  EXPECT_TRUE(
      notes[1].details.contains(QStringLiteral("Resumo do elemento assinado: NÃO CONFERE")));
  EXPECT_FALSE(Marked(notes[0].firstPage));
  // A document may take several pages, and the mark is expected on each page of the altered one.
  for (int page = notes[1].firstPage; page <= notes[1].lastPage; ++page) EXPECT_TRUE(Marked(page));
}

// A comment keeps the signature, so what it holds must not reach the page: the reader drops it.
TEST_F(DanfeMarkTest, ACommentInTheSignedDocumentIsNotPrinted) {
  // The comment goes in after signing and just before the real product, so a reader that took its
  // text would find "Caneta falsa" first.
  Prepare(Replaced(Signed(), "<xProd>Caneta azul</xProd>",
                   "<!-- <xProd>Caneta falsa</xProd> --><xProd>Caneta azul</xProd>"));
  ASSERT_EQ(Report().previewNotes.size(), 1u);
  EXPECT_FALSE(Report().previewNotes[0].alert) << Report().previewNotes[0].status.toStdString();
  EXPECT_EQ(nfe.NotasFiscais()[0].NFe().Det[0].Prod.xProd, "Caneta azul");
}

TEST_F(DanfeMarkTest, TheSettingTurnsTheMarkOff) {
  // The setting governs only the mark on the page; the preview's note still raises its alert.
  Prepare(Altered(), false);
  EXPECT_FALSE(Marked(0));
  ASSERT_EQ(Report().previewNotes.size(), 1u);
  EXPECT_TRUE(Report().previewNotes[0].alert);
}

std::string WithoutSignature(const std::string &xml) {
  const size_t from = xml.find("<Signature"), to = xml.find("</Signature>");
  if (from == std::string::npos || to == std::string::npos)
    throw std::runtime_error("sem assinatura para tirar");
  return xml.substr(0, from) + xml.substr(to + std::string("</Signature>").size());
}

// Without a signature the protocol's digVal still tells whether the note is the one authorised.
TEST_F(DanfeMarkTest, AnUnsignedNoteIsCheckedAgainstItsProtocol) {
  Prepare(WithoutSignature(Signed()));
  ASSERT_EQ(Report().previewNotes.size(), 1u);
  EXPECT_FALSE(Marked(0, kMarcaXmlNaoAutorizado));
  EXPECT_TRUE(Report().previewNotes[0].status.startsWith(
      QStringLiteral("Sem assinatura: o conteúdo é o autorizado")));

  Prepare(WithoutSignature(Altered()));
  EXPECT_TRUE(Marked(0, kMarcaXmlNaoAutorizado));
  EXPECT_TRUE(Report().previewNotes[0].status.startsWith(
      QStringLiteral("XML NÃO CONFERE COM A AUTORIZAÇÃO")));
}

// What a forger would try: content placed where a text search would take it for the signed
// note's. The page shows what was signed, or the note is marked or refused; never the forged
// value as a sound note.
TEST_F(DanfeMarkTest, ThePageShowsWhatWasSigned) {
  const std::string sound = Signed();
  const std::string other = SignedOther();
  const std::string declaracao = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  const struct {
    const char *name;
    std::string xml;
    bool marked;           // the note is marked as not matching
    int64_t vNF = 100000;  // what the page's total says (four decimals)
  } cases[] = {
      {"dest antes de infNFe",
       Replaced(sound, "<infNFe ",
                "<dest><CNPJ>99888777000166</CNPJ><xNome>Falso</xNome></dest><infNFe "),
       false},
      {"total antes de infNFe",
       Replaced(sound, "<infNFe ", "<total><ICMSTot><vNF>5.00</vNF></ICMSTot></total><infNFe "),
       false},
      {"valores no nfeProc antes da NFe",
       Replaced(sound, "<NFe ", "<dest><xNome>Falso</xNome></dest><vNF>5.00</vNF><NFe "), false},
      {"segundo infNFe em outro lugar do arquivo",
       "<lote>" + Replaced(sound, declaracao, "") +
           "<extra><infNFe Id=\"NFe35240112345678000195550010000012341000012345\" "
           "versao=\"4.00\"><total><ICMSTot><vNF>5.00</vNF></ICMSTot></total></infNFe></extra>"
           "</lote>",
       false},
      {"assinatura movida para dentro de infNFe",
       [&] {
         const std::string semAssinatura = WithoutSignature(sound);
         const size_t from = sound.find("<Signature"), to = sound.find("</Signature>");
         return Replaced(semAssinatura, "</infNFe>",
                         sound.substr(from, to + 12 - from) + "</infNFe>");
       }(),
       true},
      {"protocolo de outro documento primeiro",
       Replaced(sound, "<protNFe ",
                other.substr(other.find("<protNFe "),
                             other.find("</protNFe>") + 10 - other.find("<protNFe ")) +
                    "<protNFe "),
       false},
      {"declaração escondida num comentário",
       Replaced(Altered(), "</nfeProc>", "<!-- " + declaracao + " --></nfeProc>"), true, 10000},
      {"namespace redundante no valor",
       Replaced(sound, "<vNF>", "<vNF xmlns=\"http://www.portalfiscal.inf.br/nfe\">"), false},
      {"maiúsculas antes do nome certo", Replaced(sound, "<vNF>", "<VNF>5.00</VNF><vNF>"), true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Prepare(c.xml);
    ASSERT_EQ(nfe.NotasFiscais().Count(), 1);
    const TNFe &nota = nfe.NotasFiscais()[0].NFe();
    EXPECT_EQ(nota.Dest.xNome, "Cliente de Teste S/A");
    EXPECT_EQ(nota.Dest.CNPJCPF, "11222333000181");
    EXPECT_EQ(nota.Total.ICMSTot.vNF.Raw(), c.vNF);
    EXPECT_EQ(nota.Det.Count(), 1);
    EXPECT_EQ(Marked(0), c.marked) << Report().previewNotes[0].status.toStdString();
  }
  // Content outside the signed element is named in the status line.
  Prepare(cases[0].xml);
  EXPECT_TRUE(Report().previewNotes[0].status.contains(
      QStringLiteral("conteúdo fora dos documentos, que não foi impresso")));
}

// The PDF's text (blanks taken out: the mark is written across the page, a few letters a line).
TEST_F(DanfeMarkTest, TheMarkIsInThePdfText) {
  const struct {
    const char *name;
    std::string xml;
    const char *mark;  // nullptr: none
  } cases[] = {
      {"assinada e conferida", Signed(), nullptr},
      {"alterada", Altered(), "XMLNÃOCONFERECOMAASSINATURA"},
      {"sem assinatura, alterada depois da autorização", WithoutSignature(Altered()),
       "XMLNÃOCONFERECOMAAUTORIZAÇÃO"},
      {"reformatada", Reindented(SignedCompact()), nullptr},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Prepare(c.xml);
    const std::string folder = Path(std::string("pdf-") + std::to_string(&c - cases));
    std::filesystem::create_directories(folder);
    danfe.SetPathPDF(folder);
    danfe.ImprimirDANFEPDF(nullptr);
    std::string text;
    for (const auto &entry : std::filesystem::directory_iterator(folder))
      text += lumidoc::testing::TextoDoPdf(entry.path().string(), "-raw");
    std::erase_if(text, [](char ch) { return ch == ' ' || ch == '\n' || ch == '\f'; });
    ASSERT_NE(text.find("DANFE"), std::string::npos);
    EXPECT_EQ(text.find("NÃOCONFERE") != std::string::npos, c.mark != nullptr);
    if (c.mark) {
      EXPECT_NE(text.find(c.mark), std::string::npos);
    }
  }
}

// A blank after the key in Id: the checker takes the Id exactly as written, so the note carries
// the mark whatever the reader makes of the key.
TEST_F(DanfeMarkTest, ABlankInTheIdDoesNotLoseTheMark) {
  Prepare(Replaced(Altered(), "1000012345\" versao", "1000012345 \" versao"));
  ASSERT_EQ(Report().previewNotes.size(), 1u);
  EXPECT_TRUE(Marked(0));
}

// The CT-e side: the same notices and mark for the DACTE.
class DacteMarkTest : public DanfeMarkTest {};

TEST_F(DacteMarkTest, EachCTeGetsItsNoteAndOnlyTheAlteredOneTheMark) {
  const TestPki &pki = TestPki::Get();
  const std::string sound = SignXml(ReadText(kFixtures + "/cte-proc.xml"), "infCte",
                                    pki.signerKey.get(), pki.signer.get());
  std::string other = ReadText(kFixtures + "/cte-proc.xml");
  for (const char *key : {"Id=\"CTe35240112345678000195570010000000011000000017",
                          "<chCTe>35240112345678000195570010000000011000000017"}) {
    std::string changed = key;
    changed.replace(changed.size() - 10, 10, "2000000028");
    other = Replaced(other, key, changed);
  }
  other = SignXml(other, "infCte", pki.signerKey.get(), pki.signer.get());
  Write(Path("conhecimentos.xml"),
        sound + "\n" + Replaced(other, "<vTPrest>150.00", "<vTPrest>15.00"));
  TLmdCTe cte;
  TLmdCTeDACTEFR dacte;
  cte.SetDACTE(&dacte);
  cte.Conhecimentos().LoadFromFile(Path("conhecimentos.xml"));
  ASSERT_EQ(cte.Conhecimentos().Count(), 2);
  ConfiguracaoAssinatura config;
  config.Certificados = Trusted();
  ConferirCTe(cte, dacte, config);
  dacte.FastFile = std::string(LUMIDOC_TEMPLATES) + "/DACTE_RETRATO.fr3";
  ASSERT_TRUE(dacte.PrepareReport());
  const auto &notes = dacte.Relatorio().previewNotes;
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_FALSE(notes[0].alert) << notes[0].status.toStdString();
  EXPECT_TRUE(notes[1].status.startsWith(QStringLiteral("ASSINATURA NÃO CONFERE")));
  const auto marked = [&](int page) {
    for (const report::PageItem &item : dacte.Relatorio().preparedReport().pages[page].items)
      if (const auto *run = std::get_if<report::TextRun>(&item))
        if (run->text == QString::fromUtf8(kMarcaXmlAlterado)) return true;
    return false;
  };
  EXPECT_FALSE(marked(notes[0].firstPage));
  EXPECT_TRUE(marked(notes[1].firstPage));
}

// A total placed before the signed infCte is outside it: the DACTE prints the signed one.
TEST_F(DacteMarkTest, AValuePlacedBeforeTheSignedElementIsNotPrinted) {
  const TestPki &pki = TestPki::Get();
  const std::string sound = SignXml(ReadText(kFixtures + "/cte-proc.xml"), "infCte",
                                    pki.signerKey.get(), pki.signer.get());
  Write(Path("injetado.xml"),
        Replaced(sound, "<infCte ",
                 "<vPrest><vTPrest>1.50</vTPrest><vRec>1.50</vRec></vPrest><infCte "));
  TLmdCTe cte;
  TLmdCTeDACTEFR dacte;
  cte.SetDACTE(&dacte);
  cte.Conhecimentos().LoadFromFile(Path("injetado.xml"));
  ASSERT_EQ(cte.Conhecimentos().Count(), 1);
  EXPECT_EQ(cte.Conhecimentos()[0].CTe().vPrest.vTPrest.Raw(), 1500000);
  ASSERT_EQ(cte.Conhecimentos().Avisos().size(), 1u);
  EXPECT_NE(cte.Conhecimentos().Avisos()[0].find("<vPrest>"), std::string::npos);
}

// The MDF-e side: a sound manifest and an altered one in one file, each with its own notice, the
// mark on the altered one's pages only.
class DamdfeMarkTest : public DanfeMarkTest {};

TEST_F(DamdfeMarkTest, EachManifestGetsItsNoteAndOnlyTheAlteredOneTheMark) {
  const TestPki &pki = TestPki::Get();
  mdfe_teste::Exemplo sound;
  sound.cnpjEmitente = "12345678000195";
  sound.dhEmi = "2025-06-15T10:20:30-03:00";  // while the test certificate is valid
  sound.protocolo = mdfe_teste::Protocolo(sound.chave);
  mdfe_teste::Exemplo other = sound;
  other.chave = "35260612345678000195580010000009991000009990";
  other.qrCode.clear();
  other.protocolo = mdfe_teste::Protocolo(other.chave);
  const std::string altered =
      Replaced(SignXml(other.Xml(), "infMDFe", pki.signerKey.get(), pki.signer.get()),
               "<vCarga>12345.67", "<vCarga>1.00");
  Write(Path("manifestos.xml"),
        SignXml(sound.Xml(), "infMDFe", pki.signerKey.get(), pki.signer.get()) + "\n" + altered);
  mdfe::TLmdMDFe componente;
  mdfe::TLmdMDFeDAMDFEFR damdfe;
  damdfe.SetLmdMDFe(&componente);
  componente.Manifestos().LoadFromFile(Path("manifestos.xml"));
  ASSERT_EQ(componente.Manifestos().Count(), 2);
  ConfiguracaoAssinatura config;
  config.Certificados = Trusted();
  ConferirMDFe(componente, damdfe, config);
  damdfe.FastFile = std::string(LUMIDOC_TEMPLATES) + "/DAMDFE.fr3";
  ASSERT_TRUE(damdfe.PrepareReport());
  const auto &notes = damdfe.Relatorio().previewNotes;
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_FALSE(notes[0].alert) << notes[0].status.toStdString();
  EXPECT_TRUE(notes[0].status.startsWith(QStringLiteral("Assinatura válida")))
      << notes[0].status.toStdString();
  EXPECT_TRUE(notes[1].status.startsWith(QStringLiteral("ASSINATURA NÃO CONFERE")));
  const auto marked = [&](int page) {
    for (const report::PageItem &item : damdfe.Relatorio().preparedReport().pages[page].items)
      if (const auto *run = std::get_if<report::TextRun>(&item))
        if (run->text == QString::fromUtf8(kMarcaXmlAlterado)) return true;
    return false;
  };
  EXPECT_FALSE(marked(notes[0].firstPage));
  EXPECT_TRUE(marked(notes[1].firstPage));
}

}  // namespace
}  // namespace lumidoc::viewer
