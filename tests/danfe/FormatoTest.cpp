// The form a DANFE prints in: from the model and tpImp, a run's or a setting's request in its
// place, the contingencies the Simplificado may not be printed in, and the note that says why
// a document is not printed in the form asked for.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "DanfeFormato.h"

namespace lumidoc::danfe {
namespace {

using Imp = TdfeTipoImpressao;
using Emis = TdfeTipoEmissao;

struct Caso {
  const char *nome;
  int32_t modelo;
  Imp tpImp;
  Emis tpEmis;
  std::optional<Formato> pedido;
  Formato formato;
  int largura;
  const char *nota;  // "" when none is due
};

const Caso kCasos[] = {
    // What the XML asks for.
    {"retrato", 55, Imp::tiRetrato, Emis::teNormal, {}, Formato::Retrato, 0, ""},
    {"paisagem", 55, Imp::tiPaisagem, Emis::teNormal, {}, Formato::Paisagem, 0, ""},
    {"simplificado", 55, Imp::tiSimplificado, Emis::teNormal, {}, Formato::Simplificado, 0, ""},
    {"tipo2", 55, Imp::tiSimplificadoTipo2, Emis::teNormal, {}, Formato::Tipo2, 80, ""},
    {"tipo2_offline", 55, Imp::tiSimplificadoTipo2, Emis::teOffLine, {}, Formato::Tipo2, 80, ""},
    {"nfce", 65, Imp::tiNFCe, Emis::teNormal, {}, Formato::Rolo80, 80, ""},
    {"nfce_mensagem", 65, Imp::tiMsgEletronica, Emis::teOffLine, {}, Formato::Rolo80, 80, ""},
    // A tpImp the model cannot have, or none: the model's default form, said.
    {"sem_danfe_55",
     55,
     Imp::tiSemGeracao,
     Emis::teNormal,
     {},
     Formato::Retrato,
     0,
     "tpImp 0 não vale para o modelo 55; impresso em retrato"},
    {"nfce_no_55",
     55,
     Imp::tiNFCe,
     Emis::teNormal,
     {},
     Formato::Retrato,
     0,
     "tpImp 4 não vale para o modelo 55; impresso em retrato"},
    {"retrato_no_65",
     65,
     Imp::tiRetrato,
     Emis::teNormal,
     {},
     Formato::Rolo80,
     80,
     "tpImp 1 não vale para o modelo 65; impresso em 80mm"},
    {"tipo2_no_65",
     65,
     Imp::tiSimplificadoTipo2,
     Emis::teNormal,
     {},
     Formato::Rolo80,
     80,
     "tpImp 6 não vale para o modelo 65; impresso em 80mm"},
    // A request the model can have replaces the XML's form, silently.
    {"pede_paisagem", 55, Imp::tiRetrato, Emis::teNormal, Formato::Paisagem, Formato::Paisagem, 0,
     ""},
    {"pede_etiqueta", 55, Imp::tiSimplificado, Emis::teNormal, Formato::Etiqueta, Formato::Etiqueta,
     0, ""},
    {"pede_58_nfce", 65, Imp::tiNFCe, Emis::teNormal, Formato::Rolo58, Formato::Rolo58, 58, ""},
    {"pede_a4_nfce", 65, Imp::tiNFCe, Emis::teNormal, Formato::A4, Formato::A4, 0, ""},
    // A roll width on a model 55 is the Tipo 2 on that roll.
    {"pede_58_tipo2", 55, Imp::tiSimplificadoTipo2, Emis::teNormal, Formato::Rolo58, Formato::Tipo2,
     58, ""},
    {"pede_80_nfe", 55, Imp::tiRetrato, Emis::teNormal, Formato::Rolo80, Formato::Tipo2, 80, ""},
    // A request the model cannot have: the nearest form, said.
    {"pede_a4_nfe", 55, Imp::tiPaisagem, Emis::teNormal, Formato::A4, Formato::Retrato, 0,
     "o formato a4 não vale para o modelo 55; impresso em retrato"},
    {"pede_retrato_nfce", 65, Imp::tiNFCe, Emis::teNormal, Formato::Retrato, Formato::A4, 0,
     "o formato retrato não vale para o modelo 65; impresso em a4"},
    {"pede_tipo2_nfce", 65, Imp::tiNFCe, Emis::teNormal, Formato::Tipo2, Formato::Rolo80, 80,
     "o formato tipo2 não vale para o modelo 65; impresso em 80mm"},
    // The Simplificado in contingency with security paper or EPEC: portrait, said; the
    // Etiqueta carries the EPEC registration, so only security paper stops it.
    {"simplificado_epec",
     55,
     Imp::tiSimplificado,
     Emis::teDPEC,
     {},
     Formato::Retrato,
     0,
     "o formato simplificado não vale com tpEmis 4; impresso em retrato"},
    {"simplificado_fs",
     55,
     Imp::tiSimplificado,
     Emis::teContingencia,
     {},
     Formato::Retrato,
     0,
     "o formato simplificado não vale com tpEmis 2; impresso em retrato"},
    {"etiqueta_fsda", 55, Imp::tiSimplificado, Emis::teFSDA, Formato::Etiqueta, Formato::Retrato, 0,
     "o formato etiqueta não vale com tpEmis 5; impresso em retrato"},
    {"etiqueta_epec", 55, Imp::tiSimplificado, Emis::teDPEC, Formato::Etiqueta, Formato::Etiqueta,
     0, ""},
    {"simplificado_svc", 55, Imp::tiSimplificado, Emis::teSVCAN, {}, Formato::Simplificado, 0, ""},
    // Both notes when both apply.
    {"duas_notas", 55, Imp::tiNFCe, Emis::teDPEC, Formato::Simplificado, Formato::Retrato, 0,
     "o formato simplificado não vale com tpEmis 4; impresso em retrato"},
};

class FormatoTest : public ::testing::TestWithParam<Caso> {};

TEST_P(FormatoTest, EscolheONomeiaEAvisa) {
  const Caso &c = GetParam();
  const FormatoEscolhido escolha = EscolherFormato(c.modelo, c.tpImp, c.tpEmis, c.pedido);
  EXPECT_EQ(NomeDoFormato(escolha.formato), NomeDoFormato(c.formato));
  EXPECT_EQ(escolha.larguraRolo, c.largura);
  EXPECT_EQ(escolha.nota, c.nota);
}

INSTANTIATE_TEST_SUITE_P(Documentos, FormatoTest, ::testing::ValuesIn(kCasos),
                         [](const auto &caso) { return std::string(caso.param.nome); });

// The note names the tag as the XML wrote it: a code the reader does not know, or none.
TEST(FormatoTpImpLido, ANotaDizOQueOXmlTraz) {
  struct Caso {
    std::optional<std::string> lido;
    const char *nota;
  };
  const Caso casos[] = {
      {std::nullopt, "tpImp 0 não vale para o modelo 55; impresso em retrato"},
      {"0", "tpImp 0 não vale para o modelo 55; impresso em retrato"},
      {"9", "tpImp 9 não vale para o modelo 55; impresso em retrato"},
      {"", "o XML não traz tpImp; impresso em retrato"},
  };
  for (const Caso &c : casos)
    EXPECT_EQ(EscolherFormato(55, Imp::tiSemGeracao, Emis::teNormal, std::nullopt, c.lido).nota,
              c.nota);
  EXPECT_EQ(EscolherFormato(65, Imp::tiSemGeracao, Emis::teNormal, std::nullopt, "").nota,
            "o XML não traz tpImp; impresso em 80mm");
}

TEST(FormatoNome, CadaNomeVoltaAoSeuFormatoEmQualquerCaixa) {
  for (const char *nome :
       {"retrato", "paisagem", "simplificado", "etiqueta", "tipo2", "80mm", "58mm", "a4"}) {
    const std::optional<Formato> formato = FormatoDoNome(nome);
    ASSERT_TRUE(formato) << nome;
    EXPECT_EQ(NomeDoFormato(*formato), nome);
  }
  EXPECT_EQ(FormatoDoNome("PAISAGEM"), Formato::Paisagem);
  EXPECT_EQ(FormatoDoNome("58MM"), Formato::Rolo58);
  for (const char *nome : {"", "retrat", "retratoo", "58", "a5", "tipo 2"})
    EXPECT_FALSE(FormatoDoNome(nome)) << nome;
}

}  // namespace
}  // namespace lumidoc::danfe
