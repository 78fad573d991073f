// The text helpers of the DANFE settings: number patterns of quantities and unit values, the
// item code, the printed name, the commercial/taxable pairs and the referenced documents line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LmdNFeDANFEClass.h"

namespace lumidoc {
namespace {

// Each row gives one value and one setting to both formatters. The expected strings differ only
// where the quantity and unit-value limits on decimals differ. A null `mascara` leaves the default
// masks in place, while an empty string is assigned and tested as a mask of its own.
struct CasoNumero {
  const char *nome;
  TDetFormato formato;
  int casas;
  const char *mascara;
  double valor;
  const char *quantidade;     // FormatQuantidade with `casas` in _qCom / `mascara` in _Mask_qCom
  const char *valorUnitario;  // FormatValorUnitario with the same in _vUnCom / _Mask_vUnCom
};

class FormatoNumero : public ::testing::TestWithParam<CasoNumero> {};

TEST_P(FormatoNumero, QuantidadeEValorUnitario) {
  const CasoNumero &caso = GetParam();
  TLmdNFeDANFEClass danfe;
  TCasasDecimais &casas = danfe.CasasDecimais();
  casas.Formato = caso.formato;
  // The setters may replace the count before any formatting happens. With 5, quantities fall back
  // to 2 decimals while unit values keep 5, so 1.123456 gives "1,1235" and "1,123456".
  casas.Set_qCom(caso.casas);
  casas.Set_vUnCom(caso.casas);
  if (caso.mascara != nullptr) casas._Mask_qCom = casas._Mask_vUnCom = caso.mascara;
  EXPECT_EQ(danfe.FormatQuantidade(caso.valor), caso.quantidade);
  EXPECT_EQ(danfe.FormatValorUnitario(caso.valor), caso.valorUnitario);
}

// Decimals beyond the configured count appear only while they are significant: 13.03902 rounds to
// 13.0390 as a quantity and prints "13,039", but the unit value has room for "13,03902".
// Configured decimals are padded with zeros, hence "0,5000000000" for a count of 10. Masks are
// written with "," for thousands and "." for decimals, yet the output uses the Brazilian signs. An
// empty mask gives the two-decimal layout.
INSTANTIATE_TEST_SUITE_P(
    Casas, FormatoNumero,
    ::testing::Values(
        CasoNumero{"Padrao", TDetFormato::tdetInteger, 2, nullptr, 3.5, "3,50", "3,50"},
        CasoNumero{"Milhar", TDetFormato::tdetInteger, 2, nullptr, 1234.5, "1.234,50", "1.234,50"},
        // At least two decimals, and every significant one the layout allows after them
        // (4 for quantities, 10 for unit values): quantity x unit value gives the total.
        CasoNumero{"SemCasas", TDetFormato::tdetInteger, 0, nullptr, 3.5, "3,50", "3,50"},
        CasoNumero{"QuantidadeDeTresCasas", TDetFormato::tdetInteger, 2, nullptr, 13.03902,
                   "13,039", "13,03902"},
        CasoNumero{"ValorDeTresCasas", TDetFormato::tdetInteger, 2, nullptr, 11.002, "11,002",
                   "11,002"},
        // _qCom keeps at most 4 decimals (5 reads back as 2), _vUnCom up to 10.
        CasoNumero{"CincoCasas", TDetFormato::tdetInteger, 5, nullptr, 1.123456, "1,1235",
                   "1,123456"},
        CasoNumero{"DezCasas", TDetFormato::tdetInteger, 10, nullptr, 0.5, "0,50", "0,5000000000"},
        CasoNumero{"Mascara", TDetFormato::tdetMascara, 2, "0.000", 3.5, "3,500", "3,500"},
        // Under the mask the decimals settings play no part.
        CasoNumero{"MascaraIgnoraCasas", TDetFormato::tdetMascara, 4, "#,##0.0", 12345.67,
                   "12.345,7", "12.345,7"},
        CasoNumero{"MascaraVazia", TDetFormato::tdetMascara, 2, "", 1234.5, "1.234,50",
                   "1.234,50"}),
    [](const auto &teste) { return std::string(teste.param.nome); });

// An out-of-range count is replaced by 2, not ignored: `_vUnCom` already holds 10 when 11 arrives,
// and it reads back as 2. The limits are separate, so 5 is too many for `_qCom` while 10 is still
// valid for `_vUnCom`.
TEST(CasasDecimais, ForaDaFaixaGuardaDois) {
  TCasasDecimais casas;
  casas.Set_qCom(5);
  casas.Set_vUnCom(10);
  EXPECT_EQ(casas._qCom(), 2);
  EXPECT_EQ(casas._vUnCom(), 10);
  casas.Set_qCom(-1);
  casas.Set_vUnCom(11);
  EXPECT_EQ(casas._qCom(), 2);
  EXPECT_EQ(casas._vUnCom(), 2);
}

struct CasoCodigo {
  const char *nome;
  bool usaEan;
  const char *cEAN;
  const char *cProd;
  const char *esperado;
};

class ManterCodigo : public ::testing::TestWithParam<CasoCodigo> {};

// Both codes are trimmed before they are returned, as the blanks around " P-01 " and the GTIN
// show.
TEST_P(ManterCodigo, EscolheGtinOuCodigoProprio) {
  const CasoCodigo &caso = GetParam();
  TLmdNFeDANFEClass danfe;
  danfe.UsaCodigoEanImpressao = caso.usaEan;
  EXPECT_EQ(danfe.ManterCodigo(caso.cEAN, caso.cProd), caso.esperado);
}

// The GTIN wins only when the setting is on and the field holds something other than the "SEM
// GTIN" marker. The marker is recognised after trimming and in either case, so "  Sem Gtin " still
// gives the item's own code.
INSTANTIATE_TEST_SUITE_P(
    Gtin, ManterCodigo,
    ::testing::Values(CasoCodigo{"GtinUsado", true, " 7891234567895 ", " P-01 ", "7891234567895"},
                      CasoCodigo{"GtinDesligado", false, "7891234567895", " P-01 ", "P-01"},
                      CasoCodigo{"SemGtin", true, "SEM GTIN", "P-01", "P-01"},
                      CasoCodigo{"SemGtinMinusculas", true, "sem gtin", "P-01", "P-01"},
                      CasoCodigo{"SemGtinMistoComBrancos", true, "  Sem Gtin ", "P-01", "P-01"},
                      CasoCodigo{"GtinVazio", true, "", "P-01", "P-01"}),
    [](const auto &teste) { return std::string(teste.param.nome); });

// The first check relies on the setting being off in a new component. With it on, an empty trade
// name falls back to the company name, so the printed name isn't left blank.
TEST(ManterNomeImpresso, NomeFantasiaSoQuandoPedidoEPresente) {
  TLmdNFeDANFEClass danfe;
  EXPECT_EQ(danfe.ManterNomeImpresso("Razão Ltda", "Fantasia"), "Razão Ltda");
  danfe.ImprimeNomeFantasia = true;
  EXPECT_EQ(danfe.ManterNomeImpresso("Razão Ltda", "Fantasia"), "Fantasia");
  EXPECT_EQ(danfe.ManterNomeImpresso("Razão Ltda", ""), "Razão Ltda");
}

// The taxable value goes on a second line after CR LF, and only when it is present: zero counts as
// absent for numbers, blanks alone for units. Units are trimmed before this test, so " CX " with "
// " gives just "CX".
TEST(ComercialETributavel, SegundaLinhaSoComValorTributavel) {
  TLmdNFeDANFEClass danfe;
  EXPECT_EQ(danfe.ManterQuantidades(3, 0), "3,00");
  EXPECT_EQ(danfe.ManterQuantidades(3, 36), "3,00\r\n36,00");
  EXPECT_EQ(danfe.ManterValoresUnitarios(12, 0), "12,00");
  EXPECT_EQ(danfe.ManterValoresUnitarios(12, 1), "12,00\r\n1,00");
  EXPECT_EQ(danfe.ManterUnidades(" CX ", "  "), "CX");
  EXPECT_EQ(danfe.ManterUnidades(" CX ", " UN "), "CX\r\nUN");
}

// ---- Referenced documents ----------------------------------------------------------------

constexpr const char *kChaveNFe1 = "35240312345678000195550010000001231000001230";
// Characters 21 and 22 carry the model that selects the title: 55 here, 57, 65 and 59 in the next
// three keys. Changing those digits changes the expected title.
constexpr const char *kChaveNFe2 = "35240312345678000195550010000001241000001241";
constexpr const char *kChaveCTe = "35240312345678000195570010000000011000000012";
constexpr const char *kChaveNFCe = "35240312345678000195650010000000771000000770";
constexpr const char *kChaveSAT = "35240312345678000195590010000000771000000770";

TNFrefCollectionItem &NovaReferencia(TNFe &nfe) { return nfe.Ide.NFref.Add(); }

// Needs a key of 44 characters, because each step copies four characters without looking for the
// terminator. The last group starts at 40 and gets no space, so the result has 11 groups and 10
// spaces.
std::string Agrupada(const char *chave) {
  // The keys above in groups of four.
  std::string texto;
  for (size_t i = 0; i < 44; i += 4) texto += std::string(chave + i, 4) + (i < 40 ? " " : "");
  return texto;
}

// Consecutive references of one type are joined with "), (" under a single title. A change of type
// closes the parenthesis and writes a new title, and the caller's separator comes once, at the
// very end.
TEST(ManterDocreferenciados, MesmoTipoCompartilhaTitulo) {
  TNFe nfe;
  NovaReferencia(nfe).refNFe = kChaveNFe1;
  NovaReferencia(nfe).refNFe = kChaveNFe2;
  NovaReferencia(nfe).refCTe = kChaveCTe;
  TLmdNFeDANFEClass danfe;
  EXPECT_EQ(danfe.ManterDocreferenciados(nfe, true, ";"),
            "NFe Ref.:(" + Agrupada(kChaveNFe1) + "), (" + Agrupada(kChaveNFe2) + "), CTe Ref.:(" +
                Agrupada(kChaveCTe) + ");");
}

// `preencher` is a plain function pointer, so the lambdas in the table can't capture anything.
// `esperado` is a std::string because `Agrupada` builds part of it at run time.
struct CasoReferencia {
  const char *nome;
  void (*preencher)(TNFrefCollectionItem &);
  std::string esperado;
};

class ReferenciaUnica : public ::testing::TestWithParam<CasoReferencia> {};

TEST_P(ReferenciaUnica, TituloEConteudo) {
  TNFe nfe;
  GetParam().preencher(NovaReferencia(nfe));
  TLmdNFeDANFEClass danfe;
  EXPECT_EQ(danfe.ManterDocreferenciados(nfe, true, "|"), GetParam().esperado);
}

// An unreadable model keeps the NF-e title, but the letters are dropped from the printed key:
// "12345678901234567890XY" shows only its 20 digits, in fours.
INSTANTIATE_TEST_SUITE_P(
    Tipos, ReferenciaUnica,
    ::testing::Values(
        CasoReferencia{"NFCe", [](TNFrefCollectionItem &r) { r.refNFe = kChaveNFCe; },
                       "NFCe Ref.:(" + Agrupada(kChaveNFCe) + ")|"},
        CasoReferencia{"CFeSAT", [](TNFrefCollectionItem &r) { r.refNFe = kChaveSAT; },
                       "CFe-SAT Ref.:(" + Agrupada(kChaveSAT) + ")|"},
        // A key too short to hold a model, or with letters there, counts as NF-e.
        CasoReferencia{"ChaveCurta", [](TNFrefCollectionItem &r) { r.refNFe = "123456"; },
                       "NFe Ref.:(1234 56)|"},
        CasoReferencia{"ModeloIlegivel",
                       [](TNFrefCollectionItem &r) { r.refNFe = "12345678901234567890XY"; },
                       "NFe Ref.:(1234 5678 9012 3456 7890)|"},
        CasoReferencia{"ECF",
                       [](TNFrefCollectionItem &r) {
                         r.RefECF.modelo = TdfeECFModRef::ECFModRef2D;
                         r.RefECF.nECF = "001";
                         r.RefECF.nCOO = "004567";
                       },
                       "ECF Ref.:(modelo: 2D ECF: 001 COO: 004567)|"},
        CasoReferencia{"NotaPapel",
                       [](TNFrefCollectionItem &r) {
                         r.RefNF.CNPJ = "12345678000195";
                         r.RefNF.serie = 1;
                         r.RefNF.nNF = 4321;
                         r.RefNF.modelo = 1;
                       },
                       "NF Ref.:(série: 1 número: 4321 emit: 12.345.678/0001-95 modelo: 1)|"},
        CasoReferencia{"Produtor",
                       [](TNFrefCollectionItem &r) {
                         // Eleven digits are laid out as a CPF, whereas the 14 digits in the
                         // paper-invoice case take the CNPJ layout.
                         r.RefNFP.CNPJCPF = "12345678909";
                         r.RefNFP.serie = 2;
                         r.RefNFP.nNF = 99;
                         r.RefNFP.modelo = "04";
                         r.RefNFP.IE = "ISENTO";
                         // The numeric state code is printed as its abbreviation, 31 becoming
                         // "MG".
                         r.RefNFP.cUF = 31;
                       },
                       "NFP Ref.:(série: 2 número: 99 modelo: 04 emit: 123.456.789-09 IE: "
                       "ISENTO UF: MG)|"},
        // One reference may carry several groups: each follows the joining rule.
        CasoReferencia{
            "VariosGruposNumaReferencia",
            [](TNFrefCollectionItem &r) {
              r.refNFe = kChaveNFe1;
              r.refCTe = kChaveCTe;
            },
            "NFe Ref.:(" + Agrupada(kChaveNFe1) + "), CTe Ref.:(" + Agrupada(kChaveCTe) + ")|"},
        CasoReferencia{"GrupoVazioNaoConta", [](TNFrefCollectionItem &) {}, "|"}),
    [](const auto &teste) { return std::string(teste.param.nome); });

// No references, or the setting off, gives an empty string without the separator. A reference
// whose groups are all empty is different: it still yields the separator, as in
// GrupoVazioNaoConta.
TEST(ManterDocreferenciados, VazioSemReferenciasOuDesligado) {
  TLmdNFeDANFEClass danfe;
  TNFe nfe;
  EXPECT_EQ(danfe.ManterDocreferenciados(nfe, true, ";"), "");
  NovaReferencia(nfe).refNFe = kChaveNFe1;
  EXPECT_EQ(danfe.ManterDocreferenciados(nfe, false, ";"), "");
}

}  // namespace
}  // namespace lumidoc
