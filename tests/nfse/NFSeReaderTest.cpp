// The NFS-e reader on the project's fixtures: what each note's groups give, that the note's
// fields never come from its DPS (and back), the events that mark it, and the messages of the
// files it refuses.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>

#include "LmdNFSe.h"

namespace lumidoc {
namespace {

std::string Fixture(const std::string &nome) {
  std::ifstream in(std::string(NFSE_FIXTURES) + "/" + nome, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string Texto(const Valor &v) { return v ? std::to_string(v->Raw()) : "-"; }

struct Caso {
  const char *nome;
  const char *arquivo;
  std::function<void(const TNFSe &)> conferir;
};

class LeituraNFSe : public ::testing::TestWithParam<Caso> {};

TEST_P(LeituraNFSe, Campos) {
  TNotasServico notas;
  ASSERT_TRUE(notas.LoadFromString(Fixture(GetParam().arquivo)));
  ASSERT_EQ(notas.Count(), 1);
  GetParam().conferir(notas[0].NFSe());
}

const Caso kCasos[] = {
    {"minima", "nfse-minima.xml",
     [](const TNFSe &n) {
       EXPECT_EQ(n.Chave(), "33045571211222333000181000000000012326011234567890");
       EXPECT_EQ(n.infNFSe.nNFSe, "123");
       EXPECT_EQ(n.infNFSe.verAplic, "Emissor_9.9");
       EXPECT_EQ(n.infNFSe.DPS.verAplic, "Sistema_1");
       EXPECT_EQ(n.infNFSe.dhProc, "2026-01-20T10:11:12-03:00");
       EXPECT_EQ(n.infNFSe.emit.ender.UF, "RJ");
       EXPECT_EQ(n.infNFSe.DPS.prest.CNPJ, "11222333000181");
       EXPECT_TRUE(n.infNFSe.DPS.prest.xNome.empty());
       EXPECT_FALSE(n.infNFSe.DPS.toma.presente);
       EXPECT_FALSE(n.infNFSe.DPS.interm.presente);
       EXPECT_FALSE(n.infNFSe.IBSCBS.presente);
       EXPECT_FALSE(n.infNFSe.DPS.IBSCBS.presente);
       EXPECT_EQ(Texto(n.infNFSe.valores.vTotalRet), "-");  // absent, not zero
       EXPECT_EQ(Texto(n.infNFSe.valores.vLiq), "1000000");
       EXPECT_EQ(n.infNFSe.DPS.valores.totTrib.indTotTrib, "0");
       EXPECT_FALSE(n.infNFSe.assinado);
       EXPECT_FALSE(n.Cancelada());
     }},
    {"completa", "nfse-completa.xml",
     [](const TNFSe &n) {
       const TInfNFSe &i = n.infNFSe;
       EXPECT_EQ(i.emit.xNome, "CÓDIGO & CIA SERVIÇOS LTDA");
       // vBC of the note, of its IBSCBS group and nothing of the DPS.
       EXPECT_EQ(Texto(i.valores.vBC), "18500000");
       EXPECT_EQ(Texto(i.IBSCBS.vBC), "18000000");
       EXPECT_EQ(Texto(i.IBSCBS.vTotNF), "18290200");
       EXPECT_EQ(Texto(i.IBSCBS.vIBSTot), "18000");
       EXPECT_EQ(Texto(i.IBSCBS.vIBSUF), "18000");
       EXPECT_EQ(Texto(i.IBSCBS.vCBS), "97200");
       EXPECT_DOUBLE_EQ(i.IBSCBS.pRedAliqCBS.value_or(-1), 40.0);
       EXPECT_FALSE(i.IBSCBS.pRedAliqUF.has_value());
       EXPECT_EQ(i.xOutInf, "Lei municipal 1.234");
       EXPECT_EQ(i.DPS.subst.chSubstda, "35503081299888777000166000000000098626071234567892");
       EXPECT_EQ(i.DPS.toma.xNome, "CLIENTE MODELO S.A.");
       EXPECT_EQ(i.DPS.toma.ender.cMun, "3509502");
       EXPECT_EQ(i.DPS.toma.ender.CEP, "13010000");
       EXPECT_EQ(i.DPS.interm.CPF, "12345678909");
       EXPECT_EQ(i.DPS.interm.ender.xBairro, "ICARAÍ");
       EXPECT_EQ(i.DPS.prest.regTrib.regApTribSN, "2");
       EXPECT_EQ(i.DPS.serv.cNBS, "115021000");
       EXPECT_EQ(i.DPS.serv.cObra, "OB-77");
       EXPECT_EQ(i.DPS.serv.xItemPed, (std::vector<std::string>{"10", "20"}));
       EXPECT_EQ(Texto(i.DPS.valores.vDescIncond), "1000000");
       EXPECT_EQ(Texto(i.DPS.valores.vDR), "500000");
       EXPECT_EQ(i.DPS.valores.tribFed.CST, "01");
       EXPECT_EQ(i.DPS.valores.tribFed.tpRetPisCofins, "1");
       EXPECT_EQ(Texto(i.DPS.valores.tribFed.vRetCSLL), "185000");
       EXPECT_EQ(Texto(i.DPS.valores.totTrib.vTotTribMun), "370000");
       // The CST of the tax reform is not the PIS/COFINS one.
       EXPECT_EQ(i.DPS.IBSCBS.CST, "200");
       EXPECT_EQ(i.DPS.IBSCBS.cClassTrib, "200034");
       EXPECT_EQ(i.DPS.IBSCBS.dest.xNome, "FILIAL DESTINO LTDA");
       EXPECT_EQ(i.DPS.IBSCBS.indDest, "1");
     }},
    {"cnpj alfanumerico", "nfse-cnpj-alfanumerico.xml",
     [](const TNFSe &n) {
       EXPECT_EQ(n.Chave(), "35503081212ABC34501DE35000000000000726070000000015");
       EXPECT_EQ(n.infNFSe.emit.CNPJ, "12ABC34501DE35");
       EXPECT_EQ(n.infNFSe.DPS.prest.CNPJ, "12ABC34501DE35");
     }},
    {"cancelada", "nfse-cancelada.xml",
     [](const TNFSe &n) {
       ASSERT_EQ(n.Eventos.size(), 2u);
       EXPECT_EQ(n.Eventos[0].tpEvento, "101101");
       EXPECT_TRUE(n.Eventos[0].registrado);
       EXPECT_EQ(n.Eventos[0].xMotivo, "Erro na emissão");
       EXPECT_EQ(n.Eventos[0].dhProc, "2026-03-02T09:00:00-04:00");
       EXPECT_EQ(n.Eventos[1].tpEvento, "105102");
       EXPECT_FALSE(n.Eventos[1].registrado);
       EXPECT_TRUE(n.Cancelada());
       EXPECT_FALSE(n.Substituida());
       EXPECT_EQ(n.infNFSe.DPS.tpAmb, "2");
     }},
};

INSTANTIATE_TEST_SUITE_P(Fixtures, LeituraNFSe, ::testing::ValuesIn(kCasos), [](const auto &caso) {
  std::string nome = caso.param.nome;
  for (char &c : nome)
    if (c == ' ') c = '_';
  return nome;
});

// A request of substitution that the issuing system recorded marks the note SUBSTITUÍDA; one for
// another key marks nothing.
TEST(EventosNFSe, SubstituicaoRegistradaEChaveDeOutraNota) {
  std::string texto = Fixture("nfse-cancelada.xml");
  const std::string cancelamento = "<e101101>";
  texto.replace(texto.find(cancelamento), cancelamento.size(), "<e105102>");
  texto.replace(texto.find("</e101101>"), 10, "</e105102>");
  TNotasServico notas;
  ASSERT_TRUE(notas.LoadFromString(texto));
  EXPECT_TRUE(notas[0].NFSe().Substituida());
  EXPECT_FALSE(notas[0].NFSe().Cancelada());

  std::string outra = Fixture("nfse-cancelada.xml");
  const std::string chave = "<chNFSe>14001592201761135000132000000000000222097781063609";
  for (size_t at = outra.find(chave); at != std::string::npos; at = outra.find(chave, at + 1))
    outra[at + chave.size() - 1] = '8';
  TNotasServico outras;
  ASSERT_TRUE(outras.LoadFromString(outra));
  EXPECT_TRUE(outras[0].NFSe().Eventos.empty());
  EXPECT_FALSE(outras[0].NFSe().Cancelada());
}

struct Recusa {
  const char *nome;
  const char *de;
  const char *para;
  const char *mensagem;
};

class RecusaNFSe : public ::testing::TestWithParam<Recusa> {};

TEST_P(RecusaNFSe, Mensagem) {
  std::string texto = Fixture("nfse-minima.xml");
  const size_t at = texto.find(GetParam().de);
  ASSERT_NE(at, std::string::npos);
  texto.replace(at, std::strlen(GetParam().de), GetParam().para);
  TNotasServico notas;
  try {
    notas.LoadFromString(texto);
    FAIL() << "lido sem erro";
  } catch (const std::exception &e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().mensagem), std::string::npos) << e.what();
  }
}

const Recusa kRecusas[] = {
    {"chave curta", "Id=\"NFS3304557121122233300018100000000001232601123456789",
     "Id=\"NFS330455712112223330001810000000000123260112345678",
     "não contém uma chave de acesso válida"},
    {"chave minuscula", "Id=\"NFS3304557", "Id=\"NFSa304557",
     "não contém uma chave de acesso válida"},
    {"sem id", "Id=\"NFS", "Xd=\"NFS", "Não encontrei o atributo: Id"},
    {"versao que nao e numero", "<NFSe versao=\"1.01\"", "<NFSe versao=\"um\"",
     "O atributo versao de infNFSe não é um número: \"um\"."},
    {"valor com letras", "<vLiq>100.00</vLiq>", "<vLiq>100abc</vLiq>",
     "Tag <vLiq> com valor inválido: \"100abc\""},
    {"valor com virgula", "<vBC>100.00</vBC>", "<vBC>100,00</vBC>", "Tag <vBC> com valor inválido"},
    {"data e hora", "<dhProc>2026-01-20T10:11:12", "<dhProc>20/01/2026 10:11:12",
     "Tag <dhProc> com data e hora inválida"},
    {"competencia", "<dCompet>2026-01-20</dCompet>", "<dCompet>2026-1-20</dCompet>",
     "Tag <dCompet> com data inválida"},
    {"sem numero", "<nNFSe>123</nNFSe>", "", "Tag <nNFSe> ausente"},
    // Refused by the one parse of the file, with the file's line and column.
    {"e comercial solto", "OFICINA DE SISTEMAS", "OFICINA & SISTEMAS",
     "XML malformado, marca mal escrita (linha 19, coluna 23)."},
};

INSTANTIATE_TEST_SUITE_P(Arquivos, RecusaNFSe, ::testing::ValuesIn(kRecusas), [](const auto &caso) {
  std::string nome = caso.param.nome;
  for (char &c : nome)
    if (c == ' ') c = '_';
  return nome;
});

}  // namespace
}  // namespace lumidoc
