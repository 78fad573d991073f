// The desktop recognises the fiscal documents by root element and namespace, and offers lumidoc
// for them, not for every XML file.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

namespace {

// The types as the desktop's database compiles them (shared-mime-info, as the package's
// installation runs it): the root elements and namespaces, and the usual file names.
class MimeTypes : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QDir(dados_.path()).mkpath(QStringLiteral("mime/packages")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(LUMIDOC_MIME),
                            dados_.filePath(QStringLiteral("mime/packages/lumidoc.xml"))));
    ASSERT_EQ(Rodar("update-mime-database '" + dados_.filePath(QStringLiteral("mime")) + "'"), 0);
  }
  static int Rodar(const QString &comando) { return std::system(comando.toUtf8().constData()); }
  QTemporaryDir dados_;
};

TEST_F(MimeTypes, FiscalRootsAndNamespaces) {
  QFile arquivo(dados_.filePath(QStringLiteral("mime/XMLnamespaces")));
  ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
  const QStringList linhas = QString::fromUtf8(arquivo.readAll()).split('\n');
  const char *esperadas[] = {
      "http://www.portalfiscal.inf.br/nfe nfeProc application/x-nfe+xml",
      "http://www.portalfiscal.inf.br/nfe NFe application/x-nfe+xml",
      "http://www.portalfiscal.inf.br/cte cteProc application/x-cte+xml",
      "http://www.portalfiscal.inf.br/cte cteOSProc application/x-cte+xml",
      "http://www.portalfiscal.inf.br/cte cteSimpProc application/x-cte+xml",
      "http://www.portalfiscal.inf.br/mdfe mdfeProc application/x-mdfe+xml",
      "http://www.sped.fazenda.gov.br/nfse NFSe application/x-nfse+xml",
      "http://www.portalfiscal.inf.br/nfe procEventoNFe application/x-dfe-evento+xml",
      "http://www.portalfiscal.inf.br/cte procEventoCTe application/x-dfe-evento+xml",
      "http://www.portalfiscal.inf.br/mdfe procEventoMDFe application/x-dfe-evento+xml",
  };
  for (const char *linha : esperadas)
    EXPECT_TRUE(linhas.contains(QString::fromUtf8(linha))) << linha;
}

TEST_F(MimeTypes, UsualFileNames) {
  struct Caso {
    const char *nome, *tipo;
  } casos[] = {
      {"35261212345678000195550010000012341876543219-nfe.xml", "application/x-nfe+xml"},
      {"35261212345678000195550010000012341876543219-procNFe.xml", "application/x-nfe+xml"},
      {"35261212345678000195570010000012341000012347-cte.xml", "application/x-cte+xml"},
      {"35261212345678000195580010000012341000012347-mdfe.xml", "application/x-mdfe+xml"},
      {"nota-nfse.xml", "application/x-nfse+xml"},
      {"110110-35261212345678000195550010000012341876543219-1-procEventoNFe.xml",
       "application/x-dfe-evento+xml"},
      {"pedido.xml", "application/xml"},
  };
  QTemporaryDir arquivos;
  for (const Caso &caso : casos) {
    const QString caminho = arquivos.filePath(QString::fromUtf8(caso.nome));
    QFile arquivo(caminho);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write("<?xml version=\"1.0\"?><a/>\n");
    arquivo.close();
    const QString saida = arquivos.filePath(QStringLiteral("tipo.txt"));
    ASSERT_EQ(Rodar("XDG_DATA_HOME='" + dados_.path() +
                    "' XDG_DATA_DIRS=/usr/share gio info -a "
                    "standard::content-type '" +
                    caminho + "' > '" + saida + "'"),
              0);
    QFile tipo(saida);
    ASSERT_TRUE(tipo.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(tipo.readAll())
                    .contains(QStringLiteral("standard::content-type: ") +
                              QString::fromUtf8(caso.tipo) + '\n'))
        << caso.nome;
  }
}

// The desktop entry opens those types, and no longer every XML.
TEST(DesktopEntry, OpensTheFiscalTypesOnly) {
  QFile arquivo(QStringLiteral(LUMIDOC_DESKTOP));
  ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
  QString tipos, icone;
  for (const QString &linha : QString::fromUtf8(arquivo.readAll()).split('\n')) {
    if (linha.startsWith(QStringLiteral("MimeType="))) tipos = linha.mid(9);
    if (linha.startsWith(QStringLiteral("Icon="))) icone = linha.mid(5);
  }
  for (const char *tipo :
       {"application/x-nfe+xml", "application/x-cte+xml", "application/x-mdfe+xml",
        "application/x-nfse+xml", "application/x-dfe-evento+xml"})
    EXPECT_TRUE(tipos.split(';').contains(QString::fromUtf8(tipo))) << tipo;
  EXPECT_FALSE(tipos.split(';').contains(QStringLiteral("application/xml"))) << tipos.toStdString();
  EXPECT_FALSE(tipos.contains(QStringLiteral("text/xml"))) << tipos.toStdString();
  EXPECT_EQ(icone, QStringLiteral("lumidoc"));
}

}  // namespace
