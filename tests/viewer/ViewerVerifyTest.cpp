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

namespace lumidoc::viewer {
namespace {

using namespace verify::testing;

const std::string kFixtures = VERIFY_FIXTURES;
const std::string kTemplate = std::string(LUMIDOC_TEMPLATES) + "/DANFeRetrato.fr3";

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

// A second, distinct document, signed.
std::string SignedOther() {
  std::string xml = ReadText(kFixtures + "/nfe-proc.xml");
  for (const char *key : {"Id=\"NFe35240112345678000195550010000012341000012345",
                          "<chNFe>35240112345678000195550010000012341000012345"}) {
    std::string other = key;
    other.replace(other.size() - 10, 10, "2000012346");
    xml = Replaced(xml, key, other);
  }
  const TestPki &pki = TestPki::Get();
  return SignXml(xml, "infNFe", pki.signerKey.get(), pki.signer.get());
}

void Write(const std::string &path, const std::string &content) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << content;
}

struct Outcome {
  int status;
  std::string out, err;
};

Outcome Verify(const std::vector<std::string> &paths, bool json = false,
               const std::string &trusted = "", int workers = 1) {
  char *outText = nullptr, *errText = nullptr;
  size_t outSize = 0, errSize = 0;
  FILE *out = open_memstream(&outText, &outSize);
  FILE *err = open_memstream(&errText, &errSize);
  Outcome run;
  run.status = VerificarArquivos(paths, trusted, json, workers, out, err);
  std::fclose(out);
  std::fclose(err);
  run.out.assign(outText, outSize);
  run.err.assign(errText, errSize);
  std::free(outText);
  std::free(errText);
  return run;
}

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
};

TEST_F(VerificarTest, OneLinePerDocumentOverAFolderAndItsSubfolders) {
  Write(Path("lote/a.xml"), Signed());
  Write(Path("lote/sub/b.XML"), Altered() + "\n" + SignedOther());
  Write(Path("lote/notas.txt"), "não é XML");
  const Outcome run = Verify({Path("lote")}, false, "", 2);
  EXPECT_EQ(run.status, 1);
  const auto lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 3u) << run.out;
  EXPECT_EQ(lines[0][0], Path("lote/a.xml"));
  EXPECT_EQ(lines[0][1], "35240112345678000195550010000012341000012345");
  EXPECT_EQ(lines[0][2], "valida");
  EXPECT_EQ(lines[1][0], Path("lote/sub/b.XML"));
  EXPECT_EQ(lines[1][2], "alterado");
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
  const struct {
    const char *name;
    std::vector<std::string> paths;
    int status;
    const char *inOutput;
  } cases[] = {
      {"todos conferem", {Path("a.xml"), Path("b.xml")}, 0, "valida"},
      {"sem assinatura", {Path("a.xml"), Path("sem-assinatura.xml")}, 1, "sem-assinatura"},
      {"sem documento", {Path("vazio.xml")}, 1, "nenhum documento fiscal"},
      {"caminho que não existe", {Path("a.xml"), Path("nao-existe")}, 1, "valida"},
  };
  for (const auto &c : cases) {
    const Outcome run = Verify(c.paths);
    EXPECT_EQ(run.status, c.status) << c.name;
    EXPECT_NE(run.out.find(c.inOutput), std::string::npos) << c.name << "\n" << run.out;
  }
  EXPECT_NE(Verify({Path("nao-existe")})
                .out.find("Não foi possível abrir o arquivo " + Path("nao-existe")),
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
  EXPECT_EQ(doc.value("resultado").toString(), "alterado");
  EXPECT_FALSE(doc.value("confere").toBool());
  EXPECT_EQ(doc.value("tipo").toString(), "NF-e");
  EXPECT_EQ(doc.value("cnpjCertificado").toString(), "12345678000195");
  EXPECT_EQ(doc.value("cadeia").toString(), "nao-conferida");
  EXPECT_EQ(root.value("documentos_conferem").toInt(), 0);
}

// The DANFE of each document of the file, prepared as the preview shows it.
class DanfeMarkTest : public VerificarTest {
 protected:
  int argc = (qputenv("QT_QPA_PLATFORM", "offscreen"), 1);
  char name[20] = "viewer_verify_tests";
  char *argv[2] = {name, nullptr};
  QGuiApplication app{argc, argv};

  TLmdNFe nfe;
  TLmdNFeDANFEFR danfe;

  void Prepare(const std::string &xml, bool mark = true) {
    ConfigurarComponentes(nfe, danfe);
    Write(Path("nota.xml"), xml);
    nfe.NotasFiscais().LoadFromFile(Path("nota.xml"));
    ConfiguracaoAssinatura config;
    config.MarcarXmlAlterado = mark;
    ConferirNFe(Path("nota.xml"), nfe, danfe, config);
    danfe.FastFile = kTemplate;
    ASSERT_TRUE(danfe.PrepareReport());
  }
  const report::Report &Report() { return danfe.dmDanfe().FfrxReport; }
  // Whether the mark is printed on the page.
  bool Marked(int page) {
    for (const report::PageItem &item : Report().preparedReport().pages[page].items)
      if (const auto *run = std::get_if<report::TextRun>(&item))
        if (run->text == QString::fromUtf8(kMarcaXmlAlterado)) return true;
    return false;
  }
};

TEST_F(DanfeMarkTest, EachDocumentGetsItsNoteAndOnlyTheAlteredOneTheMark) {
  Prepare(SignedOther() + "\n" + Altered());
  ASSERT_EQ(nfe.NotasFiscais().Count(), 2);
  const auto &notes = Report().previewNotes;
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(notes[0].firstPage, 0);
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
  for (int page = notes[1].firstPage; page <= notes[1].lastPage; ++page) EXPECT_TRUE(Marked(page));
}

// A comment keeps the signature, so what it holds must not reach the page: the reader drops it.
TEST_F(DanfeMarkTest, ACommentInTheSignedDocumentIsNotPrinted) {
  Prepare(Replaced(Signed(), "<xProd>Caneta azul</xProd>",
                   "<!-- <xProd>Caneta falsa</xProd> --><xProd>Caneta azul</xProd>"));
  ASSERT_EQ(Report().previewNotes.size(), 1u);
  EXPECT_FALSE(Report().previewNotes[0].alert) << Report().previewNotes[0].status.toStdString();
  EXPECT_EQ(nfe.NotasFiscais()[0].NFe().Det[0].Prod.xProd, "Caneta azul");
}

TEST_F(DanfeMarkTest, TheSettingTurnsTheMarkOff) {
  Prepare(Altered(), false);
  EXPECT_FALSE(Marked(0));
  ASSERT_EQ(Report().previewNotes.size(), 1u);
  EXPECT_TRUE(Report().previewNotes[0].alert);
}

TEST_F(DanfeMarkTest, UnsignedDocumentKeepsItsOwnMarksOnly) {
  Prepare(ReadText(kFixtures + "/nfe-proc.xml"));
  EXPECT_FALSE(Marked(0));
  ASSERT_EQ(Report().previewNotes.size(), 1u);
  EXPECT_TRUE(Report().previewNotes[0].status.startsWith(QStringLiteral("Sem assinatura")));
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
  ConferirCTe(Path("conhecimentos.xml"), cte, dacte, ConfiguracaoAssinatura{});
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
  ConferirMDFe(Path("manifestos.xml"), componente, damdfe, ConfiguracaoAssinatura{});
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
