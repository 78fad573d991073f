// The items data set of the DANFE (DadosProdutos) and the texts of an item: values by the
// DANFE settings, the approximate tax line and the vehicle, medicine, batch, weapon and fuel
// details.
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "DanfeCampos.h"
#include "LmdNFeDANFEFR.h"
#include "LmdNFeDANFEFRDM.h"

namespace lumidoc {

namespace {

using danfe::Decimal;
using danfe::InteiroLido;
using danfe::Lido;
using danfe::Montante;

// The number pattern that the Parametros row holds for quantities or unit values.
std::string PadraoDosParametros(const report::DataSet &parametros, const char *campoCasas,
                                const char *campoMascara, int maximo) {
  // iFormato 1 takes the stored mask exactly as the settings hold it. With any other value the
  // mask is ignored and the pattern comes from the stored number of decimal places together with
  // the maximum given for that field.
  if (InteiroLido(parametros, "iFormato") == 1) return Lido(parametros, campoMascara);
  return TCasasDecimais::PadraoSignificativo(InteiroLido(parametros, campoCasas), maximo);
}

// Quantity and unit value patterns travel together, so one reading of the Parametros row serves a
// whole filling of the items.
struct PadroesDosItens {
  std::string quantidade, valorUnitario;
};

// Read back from the Parametros row; without one (a provider without a DANFE component) the
// settings' own patterns apply.
PadroesDosItens Padroes(const TLmdNFeFRClass &dm) {
  // The test depends on the cursor of cdsParametros, which is why CarregaDadosProdutos calls
  // First() before it asks for the patterns.
  if (dm.cdsParametros.eof()) {
    const TCasasDecimais &casas = dm.Configuracao().CasasDecimais();
    return {casas.PadraoQuantidade(), casas.PadraoValorUnitario()};
  }
  return {
      PadraoDosParametros(dm.cdsParametros, "Casas_qCom", "Mask_qCom", TCasasDecimais::kMaximoQCom),
      PadraoDosParametros(dm.cdsParametros, "Casas_vUnCom", "Mask_vUnCom",
                          TCasasDecimais::kMaximoVUnCom)};
}

// Currency by Brazilian conventions: "R$ 1.234,56", "-R$ 1,23".
std::string MoedaBr(double valor) {
  // Only the magnitude is formatted, because the minus sign has to stand before "R$" and not
  // before the digits.
  const std::string numero = FormatFloatBr(valor < 0 ? -valor : valor, ",0.00");
  // The sign is decided on the rounded text, not on the value: -0.004 becomes "0,00" and prints
  // "R$ 0,00", never "-R$ 0,00".
  return (valor < 0 && numero != "0,00" ? "-R$ " : "R$ ") + numero;
}

// The manufacturing and expiry dates of a batch; a date the XML leaves out is not printed
// (a zero date would read 30/12/1899).
std::string Datas(TDateTime dFab, TDateTime dVal, const std::string &s) {
  // Each date brings its own separator in front, so the result can be appended straight after the
  // batch number or quantity. With neither date the text is empty and leaves no stray separator.
  std::string texto;
  if (dFab != 0) texto += s + "FAB: " + FormatDateBr(dFab);
  if (dVal != 0) texto += s + "VAL: " + FormatDateBr(dVal);
  return texto;
}

// Four fixed decimals, so 1234.5 reads "1.234,5000"; used for the fuel quantity and the CIDE base
// and rate. Numero3 does the same with three decimals for vEncIni and vEncFin.
std::string Numero4(Currency valor) { return FormatFloatBr(valor.ToDouble(), "###,##0.0000"); }
std::string Numero3(Currency valor) { return FormatFloatBr(valor.ToDouble(), "###,##0.000"); }

}  // namespace

// ---- Small item helpers ----------------------------------------------------------------------

std::string TLmdNFeFRClass::ManterVprod(double dvDesc, double dVProd) const {
  // The discount must come in as money, not as the percentage that ManterVDesc may return: a
  // product of 100 with a discount of 10 prints 90 here when the net total is asked for.
  if (Configuracao().ImprimirTotalLiquido) return Montante(dVProd - dvDesc);
  return Montante(dVProd);
}

// With the setting off the field still gets a formatted zero, not an empty text. ManterValAprox
// obeys the same setting but returns nothing at all.
std::string TLmdNFeFRClass::ManterdvTotTrib(double dvTotTrib) const {
  return Montante(FExibirTotalTributosItem ? dvTotTrib : 0.0);
}

// The result has two meanings: money when ImprimirDescPorc is off, a percentage of the gross value
// when it is on. Callers that calculate with the discount must use prod.vDesc instead.
double TLmdNFeFRClass::ManterVDesc(double dvDesc, double dVUnCom, double dQCom) const {
  if (!Configuracao().ImprimirDescPorc) return dvDesc;
  // A discount of 10 on 5 units at 20 each gives 10 * 100 / 100 = 10 percent. Requiring all three
  // values to be positive also keeps the divisor away from zero; otherwise the percentage is 0.
  if (dvDesc > 0 && dVUnCom > 0 && dQCom > 0) return dvDesc * 100 / (dVUnCom * dQCom);
  return 0;
}

// Only crtSimplesNacional selects the CSOSN; every other dCRT value prints the CST.
std::string TLmdNFeFRClass::ManterCst(TdfeCRT dCRT, TdfeCSOSNIcms dCSOSN, TdfeCSTIcms dCST) const {
  if (dCRT == TdfeCRT::crtSimplesNacional) return CSOSNIcmsToStr(dCSOSN);
  return CSTICMSToStr(dCST);
}

// Looks the patterns up again on each call. The filling of the items avoids that by using the copy
// kept in LinhaDeItem.
std::string TLmdNFeFRClass::FormatQuantidade(double dValor) const {
  return FormatFloatBr(dValor, Padroes(*this).quantidade);
}

std::string TLmdNFeFRClass::FormatValorUnitario(double dValor) const {
  return FormatFloatBr(dValor, Padroes(*this).valorUnitario);
}

// A ";" is later turned into a line break by ManterInfAProd, so this choice decides whether the
// details print one below the other or run along a line divided by " - ".
std::string TLmdNFeFRClass::QuebraLinha() const {
  return fQuebraLinhaEmDetalhamentoEspecifico ? ";" : " - ";
}

std::string TLmdNFeFRClass::ManterDescricaoProduto(const std::string &sXProd,
                                                   const std::string &sinfAdProd) const {
  // During the filling both arguments are read back from the row: the semicolons of the name are
  // already "\r", and sinfAdProd already holds the taxes and the details besides the item's own
  // text.
  std::string texto = Trim(sXProd);
  if (!sinfAdProd.empty()) texto.append("\r").append(Trim(sinfAdProd));
  return texto;
}

// ---- The item's additional text --------------------------------------------------------------

// A base of 0 (an item without value) gives the percentage 0 instead of a division by zero.
std::string TLmdNFeFRClass::ManterValAprox(int inItem) const {
  const TDetCollectionItem &item = FNFe->Det[inItem];
  const Currency vTotTrib = item.Imposto.vTotTrib;
  // The empty result tells AcrescentarParte to add nothing, not even a separator.
  if (vTotTrib.IsZero() || !FExibirTotalTributosItem) return {};
  const TProd &prod = item.Prod;
  Currency base = prod.vProd;
  // ptValorNF widens the base with freight, other costs, insurance, IPI and ICMS ST. Taxes of 22
  // on a product of 100 are 22%; with freight of 10 in the base they are 20%.
  if (FTributosPercentual == TdfePercentualTributos::ptValorNF)
    base +=
        prod.vFrete + prod.vOutro + prod.vSeg + item.Imposto.IPI.vIPI + item.Imposto.ICMS.vICMSST;
  const double percentual = base.IsZero() ? 0.0 : vTotTrib.ToDouble() * 100 / base.ToDouble();
  return "Val Aprox Tributos: " + MoedaBr(vTotTrib.ToDouble()) + " (" +
         FormatFloatBr(percentual, ",0.00") + "%)";
}

std::string TLmdNFeFRClass::ManterVeiculos(int inItem) const {
  const TveicProd &v = FNFe->Det[inItem].Prod.veicProd;
  // The chassis decides whether the item counts as a vehicle: without it the whole block is left
  // out, even if other vehicle fields are filled.
  if (v.chassi.empty()) return {};
  const std::string &s = fsQuebraLinha;
  // The order here is the print order, and an empty value still prints its label.
  const std::pair<const char *, std::string> pares[] = {
      {"TIPO DE OPERAÇÃO: ", VeiculosTipoOperStr(v.tpOP)},
      {"CHASSI: ", v.chassi},
      {"CÓDIGO DA COR: ", v.cCor},
      {"NOME DA COR: ", v.xCor},
      {"POTÊNCIA DO MOTOR: ", v.pot},
      {"CILINDRADAS: ", v.Cilin},
      {"PESO LÍQUIDO: ", v.pesoL},
      {"PESO BRUTO: ", v.pesoB},
      {"NÚMERO DE SÉRIE: ", v.nSerie},
      {"COMBUSTÍVEL: ", VeiculosCombustivelStr(v.tpComb)},
      {"NÚMERO DO MOTOR: ", v.nMotor},
      {"CAP. MÁX. TRAÇÃO: ", v.CMT},
      {"DISTÂNCIA ENTRE EIXOS: ", v.dist},
      {"ANO DO MODELO: ", Decimal(v.anoMod)},
      {"ANO DE FABRICAÇÃO: ", Decimal(v.anoFab)},
      {"TIPO DE PINTURA: ", v.tpPint},
      {"TIPO DE VEÍCULO: ", VeiculosTipoStr(v.tpVeic)},
      {"ESPÉCIE DO VEÍCULO: ", VeiculosEspecieStr(v.espVeic)},
      {"VIN (CHASSI): ", VeiculosVinStr(v.VIN)},
      {"CONDIÇÃO DO VEÍCULO: ", VeiculosCondicaoStr(v.condVeic)},
      {"CÓDIGO MARCA MODELO: ", v.cMod},
      {"CÓDIGO COR DENATRAN: ", VeiculosCorDENATRANStr(v.cCorDENATRAN)},
      {"CAP.MÁXIMA DE LOTAÇÃO: ", Decimal(v.lota)},
      {"RESTRIÇÃO: ", VeiculosRestricaoStr(v.tpRest)},
  };
  // The leading separator parts the block from the text before it. The loop leaves one after each
  // pair, so the last is cut off before the closing ";" is added.
  std::string texto = s;
  for (const auto &[rotulo, valor] : pares) texto += rotulo + valor + s;
  texto.resize(texto.size() - s.size());
  return texto + ";";
}

// Layout 4.00 replaced the batch data of medicines by the ANVISA code (batches moved to rastro).
std::string TLmdNFeFRClass::ManterMedicamentos(int inItem) const {
  // Unlike the vehicle text, this one has no leading separator; AcrescentarParte supplies the ";"
  // when something stands before it.
  const TProd &prod = FNFe->Det[inItem].Prod;
  const std::string &s = fsQuebraLinha;
  const bool versao4 = FNFe->infNFe.Versao() >= 4.0;
  std::string texto;
  for (const TmedCollectionItem &med : prod.med) {
    if (!texto.empty()) texto += s;
    if (versao4) {
      texto += "C.P. ANVISA: " + med.cProdANVISA;
    } else {
      texto += "LOTE: " + med.nLote;
      // The batch quantity prints only when it differs from the item's. An item of 10 in a single
      // batch of 10 shows no QTD; split into 4 and 6, both batches show theirs.
      if (prod.qCom != med.qLote) texto += s + "QTD: " + FormatFloatBr(med.qLote.ToDouble());
      texto += Datas(med.dFab, med.dVal, s);
    }
    // Stands outside the version test, so the PMC prints in either layout whenever it is above
    // zero.
    if (med.vPMC > Currency()) texto += s + "PMC: " + FormatFloatBr(med.vPMC.ToDouble());
    texto += ";";
  }
  return texto;
}

// Follows the batch rules of ManterMedicamentos, with QTD shown only when it differs from the
// item's quantity, but without looking at the layout version.
std::string TLmdNFeFRClass::ManterRastro(int inItem) const {
  const TProd &prod = FNFe->Det[inItem].Prod;
  const std::string &s = fsQuebraLinha;
  std::string texto;
  for (const TrastroCollectionItem &rastro : prod.rastro) {
    if (!texto.empty()) texto += s;
    texto += "LOTE: " + rastro.nLote;
    if (prod.qCom != rastro.qLote) texto += s + "QTD: " + FormatFloatBr(rastro.qLote.ToDouble());
    texto += Datas(rastro.dFab, rastro.dVal, s);
    if (!rastro.cAgreg.empty()) texto += s + "C.AGREGAÇÃO: " + rastro.cAgreg;
    texto += ";";
  }
  return texto;
}

std::string TLmdNFeFRClass::ManterArma(int inItem) const {
  const TarmaCollection &armas = FNFe->Det[inItem].Prod.arma;
  if (!FImprimirDadosArma || armas.Empty()) return {};
  const std::string &s = fsQuebraLinha;
  // One separator opens the whole list; each weapon then closes with its own ";", which parts it
  // from the next.
  std::string texto = s;
  for (const TarmaCollectionItem &arma : armas)
    texto += "TIPO DE ARMA: " + ArmaTipoStr(arma.tpArma) + s + "No. SÉRIE ARMA: " + arma.nSerie +
             s + "No. SÉRIE CANO: " + arma.nCano + s + "DESCRIÇÃO ARMA: " + arma.descr + ";";
  return texto;
}

std::string TLmdNFeFRClass::ManterCombustivel(int inItem) const {
  const TComb &comb = FNFe->Det[inItem].Prod.comb;
  // A positive ANP code is what marks the item as fuel; without it no other fuel field is looked
  // at.
  if (comb.cProdANP <= 0) return {};
  const std::string &s = fsQuebraLinha;
  // Every piece from here on ends with the separator, so optional pieces can be skipped without
  // leaving gaps or doubled separators.
  std::string texto = s + "CÓD. PRODUTO ANP: " + Decimal(comb.cProdANP) + s;
  if (!Trim(comb.descANP).empty()) texto += "DESCRIÇÃO ANP: " + Trim(comb.descANP) + s;
  if (!comb.CODIF.empty()) texto += "AUTORIZAÇÃO/CODIF: " + comb.CODIF + s;
  if (comb.qTemp > Currency()) texto += "QTD. FATURADA TEMP. AMBIENTE: " + Numero4(comb.qTemp) + s;
  texto += "UF DE CONSUMO: " + comb.UFcons + s;
  if (comb.CIDE.qBCProd > Currency())
    texto += "BASE DE CÁLCULO CIDE: " + Numero4(comb.CIDE.qBCProd) + s +
             "ALÍQUOTA CIDE: " + Numero4(comb.CIDE.vAliqProd) + s +
             "VALOR CIDE: " + FormatFloatBr(comb.CIDE.vCIDE.ToDouble(), "###,##0.00") + s;
  const Tencerrante &enc = comb.encerrante;
  // The whole ENCERRANTE group hangs on a positive nozzle number. Inside it the pump is optional,
  // while the tank and both readings print even when zero.
  if (enc.nBico > 0) {
    texto += "ENCERRANTE" + s + "BICO: " + Decimal(enc.nBico) + s;
    if (enc.nBomba > 0) texto += "BOMBA: " + Decimal(enc.nBomba) + s;
    texto += "TANQUE: " + Decimal(enc.nTanque) + s + "NO INÍCIO: " + Numero3(enc.vEncIni) + s +
             "NO FINAL: " + Numero3(enc.vEncFin) + s;
  }
  return texto;
}

namespace {

// Appends a text of its own: a ";" (a line break) between it and what is there, unless one of
// the two already has a separator at that end.
void AcrescentarParte(std::string &texto, const std::string &parte, const std::string &separador) {
  if (parte.empty()) return;
  // With " - " as separator, "ABC" and "LOTE: 1" join as "ABC;LOTE: 1", while "ABC" and " -
  // CHASSI" join as they are, since the part brings its own separator.
  const bool separado = texto.empty() || texto.back() == ';' || parte.front() == ';' ||
                        parte.compare(0, separador.size(), separador) == 0;
  if (!separado) texto += ';';
  texto += parte;
}

}  // namespace

// Every ";" of the item's text and of the details becomes a line break; the item's own text,
// the approximate taxes and each detail never run into each other.
std::string TLmdNFeFRClass::ManterInfAProd(int inItem, const std::string &sinfAdProd) {
  std::string texto = sinfAdProd;
  AcrescentarParte(texto, ManterValAprox(inItem), fsQuebraLinha);
  if (Configuracao().ImprimirDetalhamentoEspecifico) {
    // Must come before the list below: the detail methods read fsQuebraLinha when they are called,
    // and all five run before the first part is appended.
    fsQuebraLinha = QuebraLinha();
    for (const std::string &detalhe :
         {ManterVeiculos(inItem), ManterMedicamentos(inItem), ManterRastro(inItem),
          ManterArma(inItem), ManterCombustivel(inItem)})
      AcrescentarParte(texto, detalhe, fsQuebraLinha);
  }
  // A blank text goes back unchanged, without the "\r" that would otherwise open an empty line
  // under the product.
  if (Trim(texto).empty()) return texto;
  std::string linhas;
  for (const std::string &pedaco : danfe::LinhasDoTexto(texto)) linhas += Trim(pedaco) + "\r\n";
  // The "\r" is put on after the trimming, so it survives and the text starts on a line of its
  // own.
  return std::string("\r").append(TrimView(linhas));
}

// ---- DadosProdutos ---------------------------------------------------------------------------

namespace {

// Writes and reads the fields of the row being filled by their positions, looked up once per
// filling instead of once per assignment: a document of 990 items makes over 40,000 of them.
class LinhaDeItem {
 public:
  // The table is kept by reference and must outlive this object. In the initialiser the parameter
  // hides the member of the same name, so the move takes from the parameter.
  LinhaDeItem(report::DataSet &tabela, PadroesDosItens padroes)
      : padroes(std::move(padroes)), tabela_(tabela) {}

  void Texto(const char *campo, std::string_view valor) { Gravar(campo, danfe::Q(valor)); }
  void Numero(const char *campo, double valor) { Gravar(campo, valor); }
  void Numero(const char *campo, Currency valor) { Gravar(campo, valor.ToDouble()); }

  // Only a field written by Texto gives its content here; a number reads as empty text. NumeroLido
  // is the reverse and gives 0 for a text, so changing how a field is written can blank its
  // readers without an error.
  std::string Lido(const char *campo) {
    const report::Value &valor = tabela_.ValueAt(Posicao(campo));
    if (const QString *texto = std::get_if<QString>(&valor)) return texto->toStdString();
    return {};
  }
  double NumeroLido(const char *campo) {
    const report::Value &valor = tabela_.ValueAt(Posicao(campo));
    if (const double *numero = std::get_if<double>(&valor)) return *numero;
    return 0;
  }

  // The Parametros row does not change while the items are filled.
  const PadroesDosItens padroes;

 private:
  int Posicao(const char *campo) {
    // Equal names at different addresses only cost a second entry. A reused buffer holding
    // changing names would get the position of the first one, so names must be literals.
    const auto achado = posicoes_.find(campo);
    if (achado != posicoes_.end()) return achado->second;
    const QString nome = QString::fromLatin1(campo);
    const int posicao = tabela_.FieldIndex(nome);
    if (posicao < 0) (void)tabela_.ValueOf(nome);  // raises the unknown-field error
    posicoes_.emplace(campo, posicao);
    return posicao;
  }
  void Gravar(const char *campo, const report::Value &valor) {
    tabela_.SetValue(Posicao(campo), valor);
  }

  report::DataSet &tabela_;
  // By the address of the name: the callers pass literals.
  std::unordered_map<const char *, int> posicoes_;
};

// QCom, VUnCom, QTrib and vUnTrib go in as numbers because PreencherUnidadeQuantidadeValor reads
// them back with NumeroLido; the amounts go in as formatted text.
void PreencherValores(LinhaDeItem &linha, const TNFe &nfe, const TDetCollectionItem &item,
                      const TLmdNFeFRClass &dm) {
  const TProd &prod = item.Prod;
  const TImposto &imposto = item.Imposto;
  linha.Texto("NCM", prod.NCM);
  linha.Texto("EXTIPI", prod.EXTIPI);
  linha.Texto("genero", "");
  linha.Texto("CFOP", prod.CFOP);
  linha.Texto("UCom", prod.uCom);
  linha.Numero("QCom", prod.qCom);
  linha.Numero("VUnCom", prod.vUnCom);
  linha.Texto("cEANTrib", prod.cEANTrib);
  linha.Texto("UTrib", prod.uTrib);
  linha.Numero("QTrib", prod.qTrib);
  linha.Numero("vUnTrib", prod.vUnTrib);
  linha.Texto("vFrete", Montante(prod.vFrete));
  linha.Texto("vSeg", Montante(prod.vSeg));
  linha.Texto("vOutro", Montante(prod.vOutro));
  linha.Texto("vDesc",
              Montante(dm.ManterVDesc(prod.vDesc.ToDouble(), prod.vUnCom, prod.qCom.ToDouble())));
  linha.Texto("ORIGEM", OrigToStr(imposto.ICMS.orig));
  linha.Texto("CST", dm.ManterCst(nfe.Emit.CRT, imposto.ICMS.CSOSN, imposto.ICMS.CST));
  linha.Texto("vBC", Montante(imposto.ICMS.vBC));
  linha.Texto("pICMS", Montante(imposto.ICMS.pICMS));
  linha.Texto("vICMS", Montante(imposto.ICMS.vICMS));
  linha.Texto("vBcST", Montante(imposto.ICMS.vBCST));
  linha.Texto("vICMSST", Montante(imposto.ICMS.vICMSST));
  linha.Texto("vIPI", Montante(imposto.IPI.vIPI));
  linha.Texto("pIPI", Montante(imposto.IPI.pIPI));
  linha.Texto("vISSQN", Montante(imposto.ISSQN.vISSQN));
  linha.Texto("vBcISSQN", Montante(imposto.ISSQN.vBC));
  // These totals use the discount as money whatever ImprimirDescPorc says. With a product of 100,
  // discount of 10 and other costs of 5 they are 90, 105 and 100; the second does not deduct the
  // discount.
  linha.Texto("Valorliquido", Montante(prod.vProd - prod.vDesc));
  linha.Texto("ValorAcrescimos", Montante(prod.vProd + prod.vOutro));
  linha.Texto("ValorBruto", Montante(prod.vProd));
}

// Unit, quantity and unit value as the ImprimirUnQtVlComercial copy asks, from the row as
// stored.
void PreencherUnidadeQuantidadeValor(LinhaDeItem &linha, const TLmdNFeFRClass &dm,
                                     const TLmdNFeDANFEClass &config) {
  const std::string uCom = linha.Lido("UCom");
  const std::string uTrib = linha.Lido("UTrib");
  const double qCom = linha.NumeroLido("QCom");
  const double vUnCom = linha.NumeroLido("VUnCom");
  const double qTrib = linha.NumeroLido("QTrib");
  const double vUnTrib = linha.NumeroLido("vUnTrib");
  TImprimirUnidQtdeValor modo = dm.FImprimirUnQtVlComercial;
  // Equal units need no second copy, so the commercial values alone are printed. Only the unit
  // texts are compared, exactly, and not the quantities or unit values.
  if (modo == TImprimirUnidQtdeValor::iuComercialETributavel && uCom == uTrib)
    modo = TImprimirUnidQtdeValor::iuComercial;
  switch (modo) {
    case TImprimirUnidQtdeValor::iuComercial:
      linha.Texto("Unidade", uCom);
      linha.Texto("Quantidade", FormatFloatBr(qCom, linha.padroes.quantidade));
      linha.Texto("ValorUnitario", FormatFloatBr(vUnCom, linha.padroes.valorUnitario));
      break;
    case TImprimirUnidQtdeValor::iuTributavel:
      linha.Texto("Unidade", uTrib);
      linha.Texto("Quantidade", FormatFloatBr(qTrib, linha.padroes.quantidade));
      linha.Texto("ValorUnitario", FormatFloatBr(vUnTrib, linha.padroes.valorUnitario));
      break;
    case TImprimirUnidQtdeValor::iuComercialETributavel:
      linha.Texto("Unidade", config.ManterUnidades(uCom, uTrib));
      linha.Texto("Quantidade", config.ManterQuantidades(qCom, qTrib));
      linha.Texto("ValorUnitario", config.ManterValoresUnitarios(vUnCom, vUnTrib));
      break;
  }
}

// The order matters: XProd and infAdProd must be in the row before DescricaoProduto is built from
// them, and PreencherValores must run before the unit, quantity and unit value are chosen.
void PreencherItem(LinhaDeItem &linha, TLmdNFeFRClass &dm, int inItem) {
  const TNFe &nfe = *dm.FNFe;
  const TDetCollectionItem &item = nfe.Det[inItem];
  const TProd &prod = item.Prod;
  const TLmdNFeDANFEClass &config = dm.Configuracao();
  linha.Texto("ChaveNFe", nfe.infNFe.ID);
  linha.Texto("CProd", config.ManterCodigo(prod.cEAN, prod.cProd));
  linha.Texto("cEAN", prod.cEAN);
  linha.Texto("XProd", ReplaceAll(prod.xProd, ";", "\r"));
  linha.Texto("VProd", dm.ManterVprod(prod.vDesc.ToDouble(), prod.vProd.ToDouble()));
  linha.Texto("VTotTrib", dm.ManterdvTotTrib(item.Imposto.vTotTrib.ToDouble()));
  linha.Texto("infAdProd", dm.ManterInfAProd(inItem, item.infAdProd));
  linha.Texto("DescricaoProduto",
              dm.ManterDescricaoProduto(linha.Lido("XProd"), linha.Lido("infAdProd")));
  PreencherValores(linha, nfe, item, dm);
  PreencherUnidadeQuantidadeValor(linha, dm, config);
}

}  // namespace

// The items read the number formats back from the Parametros row, which is filled first when
// it is still empty.
void TLmdNFeFRClass::CarregaDadosProdutos() {
  if (cdsParametros.rowCount() == 0) CarregaParametros();
  cdsParametros.First();
  // Cleared before the checks below, so a missing document or an NFC-e without details leaves an
  // empty set and not the items of the previous document.
  cdsDadosProdutos.Clear();
  if (FNFe == nullptr) return;
  // An NFC-e lists its items only in the detailed print-out.
  if (FNFe->Ide.modelo == 65 && !FDetalhado) return;
  // Created only after the Parametros row is loaded, since the patterns are copied here. One
  // object serves all rows, so the field positions found for the first item are reused for the
  // rest.
  LinhaDeItem linha(cdsDadosProdutos, Padroes(*this));
  for (int inItem = 0; inItem < FNFe->Det.Count(); ++inItem) {
    cdsDadosProdutos.Append();
    PreencherItem(linha, *this, inItem);
    PreencherReformaDoItem(cdsDadosProdutos, FNFe->Det.Items(inItem));
    cdsDadosProdutos.Post();
  }
}

}  // namespace lumidoc
