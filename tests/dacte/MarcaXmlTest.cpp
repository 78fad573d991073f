// The DACTE of a document whose XML does not match its signature: the mark across its pages
// (Parametros.MarcaXml) and the preview's note for each document, as the viewer's check sets
// them through AvisosDocumentos.
#include <gtest/gtest.h>

#include "CTeExemplo.h"
#include "LmdCTe.h"
#include "LmdCTeDACTEFR.h"

namespace lumidoc {
namespace {

const std::string kModelo = std::string(DACTE_TEMPLATES) + "/DACTE_RETRATO.fr3";
const QString kMarca = QStringLiteral("XML NÃO CONFERE COM A ASSINATURA");

bool TemMarca(const report::PreparedPage &pagina) {
  for (const report::PageItem &item : pagina.items)
    if (const auto *texto = std::get_if<report::TextRun>(&item))
      if (texto->text == kMarca) return true;
  return false;
}

TEST(DacteMarcaXml, SoODocumentoMarcadoLevaAMarcaECadaUmSuaNota) {
  TLmdCTe componente;
  TLmdCTeDACTEFR dacte;
  componente.SetDACTE(&dacte);
  dacte.FastFile = kModelo;
  componente.Conhecimentos().Add().CTe() = teste::CTeRodoviario();
  componente.Conhecimentos().Add().CTe() = teste::CTeOS();
  dacte.AvisosDocumentos = {{"", "Assinatura válida", "", false},
                            {kMarca.toStdString(), "ASSINATURA NÃO CONFERE", "detalhes", true}};
  ASSERT_TRUE(dacte.PrepareReport());
  const report::Report &relatorio = dacte.Relatorio();
  const auto &notas = relatorio.previewNotes;
  ASSERT_EQ(notas.size(), 2u);
  EXPECT_EQ(notas[0].status, QStringLiteral("Assinatura válida"));
  EXPECT_EQ(notas[1].firstPage, notas[0].lastPage + 1);
  EXPECT_EQ(notas[1].lastPage, relatorio.preparedPageCount() - 1);
  EXPECT_TRUE(notas[1].alert);
  const auto &paginas = relatorio.preparedReport().pages;
  for (int p = notas[0].firstPage; p <= notas[0].lastPage; ++p) EXPECT_FALSE(TemMarca(paginas[p]));
  for (int p = notas[1].firstPage; p <= notas[1].lastPage; ++p) EXPECT_TRUE(TemMarca(paginas[p]));

  // One document printed alone keeps its own notice; one outside the list has none.
  ASSERT_TRUE(dacte.PrepareReport(&componente.Conhecimentos()[1].CTe()));
  EXPECT_TRUE(TemMarca(dacte.Relatorio().preparedReport().pages[0]));
  const TCTe avulso = teste::CTeRodoviario();
  ASSERT_TRUE(dacte.PrepareReport(&avulso));
  EXPECT_FALSE(TemMarca(dacte.Relatorio().preparedReport().pages[0]));
  EXPECT_TRUE(dacte.Relatorio().previewNotes.empty());
}

}  // namespace
}  // namespace lumidoc
