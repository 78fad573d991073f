// The DANFSe's data sets: their fields and how each is filled from the note. One row each; the
// texts are printed as they are here.
#include <QString>
#include <initializer_list>
#include <utility>

#include "DanfseSignificado.h"
#include "LmdNFSeDANFSeFR.h"
#include "LmdUtil.h"

namespace lumidoc {

using namespace danfse;

namespace {

using report::FieldType;

using Campos = std::initializer_list<std::pair<const char *, std::string>>;

void Definir(report::DataSet &tabela, std::initializer_list<const char *> nomes) {
  for (const char *nome : nomes) tabela.AddField(QString::fromUtf8(nome), FieldType::Text);
}

// One row of text fields; every value that is blank prints as "-", so the template never shows
// an empty box for a field without data.
void Linha(report::DataSet &tabela, Campos campos) {
  tabela.Append();
  for (const auto &[nome, valor] : campos)
    tabela.SetValue(QString::fromUtf8(nome), QString::fromStdString(OuTraco(valor)));
  tabela.Post();
}

std::string Juntar(std::initializer_list<std::string> partes, std::string_view separador) {
  std::string saida;
  for (const std::string &parte : partes) {
    if (Trim(parte).empty()) continue;
    if (!saida.empty()) saida += separador;
    saida += parte;
  }
  return saida;
}

std::string SimNao(bool valor) { return valor ? "S" : "N"; }

// The municipality's name where the note names it (the places of issue, of the service and of
// the tax), then its state from the code: "Niterói / RJ", "RJ".
std::string Municipio(const TNFSe &nfse, const std::string &cMun) {
  const TInfNFSe &n = nfse.infNFSe;
  std::string nome;
  if (cMun.empty()) return {};
  if (cMun == n.DPS.cLocEmi) nome = n.xLocEmi;
  if (nome.empty() && cMun == n.DPS.serv.cLocPrestacao) nome = n.xLocPrestacao;
  if (nome.empty() && cMun == n.cLocIncid) nome = n.xLocIncid;
  return Juntar({nome, UfDoMunicipio(cMun)}, " / ");
}

std::string Endereco(const TEnderecoNFSe &e) {
  return Juntar({e.xLgr, e.nro, e.xCpl, e.xBairro, e.xCidade, e.xEstProvReg, e.cEndPost}, ", ");
}

// The party's fields; `reserva` gives what the DPS leaves out (the issuer, for the provider).
void LinhaPessoa(report::DataSet &tabela, const TNFSe &nfse, const TPessoaNFSe &p,
                 const std::string &aviso, const TPessoaNFSe *reserva = nullptr,
                 const TRegTrib *regTrib = nullptr) {
  const auto ou = [&](const std::string &proprio, std::string TPessoaNFSe::*campo) {
    return !proprio.empty() || reserva == nullptr ? proprio : reserva->*campo;
  };
  const TEnderecoNFSe &end =
      reserva != nullptr && p.ender.xLgr.empty() && p.ender.cMun.empty() ? reserva->ender : p.ender;
  std::string municipio = Municipio(nfse, end.cMun);
  if (municipio.empty() && !end.cPais.empty()) municipio = end.xCidade + " / " + end.cPais;
  std::string documento = DocumentoDaTag(p.CNPJ, p.CPF, p.NIF);
  if (documento.empty() && reserva != nullptr)
    documento = DocumentoDaTag(reserva->CNPJ, reserva->CPF, reserva->NIF);
  if (documento.empty() && !p.cNaoNIF.empty()) documento = "NIF não informado";
  Linha(
      tabela,
      {
          {"Presente", SimNao(p.presente || reserva != nullptr)},
          {"Aviso", aviso},
          {"Documento", documento},
          {"IM", ou(p.IM, &TPessoaNFSe::IM)},
          {"Fone", ou(p.fone, &TPessoaNFSe::fone)},
          {"Nome", ou(p.xNome, &TPessoaNFSe::xNome)},
          {"Municipio", municipio},
          {"CodigoIBGECEP", Juntar({end.cMun.empty() ? end.cPais : end.cMun, Cep(end.CEP)}, " / ")},
          {"Endereco", Endereco(end)},
          {"Email", ou(p.email, &TPessoaNFSe::email)},
          {"SimplesNacional", regTrib ? Descricao("opSimpNac", regTrib->opSimpNac) : std::string()},
          {"RegimeApuracaoSN",
           regTrib ? Descricao("regApTribSN", regTrib->regApTribSN) : std::string()},
      });
}

// The item of the national service list: the first two digits of cTribNac.
bool ItemNoventaENove(const std::string &cTribNac) { return cTribNac.compare(0, 2, "99") == 0; }

}  // namespace

void TLmdNFSeDANFSeFR::DefinirCampos() {
  Definir(cdsIdentificacao, {"Chave", "QrCode", "Numero", "Competencia", "DhProc", "NumeroDPS",
                             "SerieDPS", "DhEmiDPS", "Emitente", "Situacao", "Finalidade",
                             "Municipio", "AmbienteGerador", "TipoAmbiente", "Homologacao"});
  for (report::DataSet *parte : {&cdsPrestador, &cdsTomador, &cdsDestinatario, &cdsIntermediario})
    Definir(*parte, {"Presente", "Aviso", "Documento", "IM", "Fone", "Nome", "Municipio",
                     "CodigoIBGECEP", "Endereco", "Email", "SimplesNacional", "RegimeApuracaoSN"});
  Definir(cdsServico, {"CodigoTribNac", "CodigoTribMun", "NBS", "LocalPrestacao", "PaisPrestacao",
                       "DescricaoTributacao", "Descricao"});
  Definir(cdsTributacaoMunicipal,
          {"Sujeito", "Aviso", "Tributacao", "PaisResultado", "MunicipioIncidencia",
           "RegimeEspecial", "Imunidade", "Suspensao", "Processo", "BeneficioMunicipal",
           "CalculoBM", "DeducoesReducoes", "DescontoIncondicionado", "BaseCalculo", "Aliquota",
           "Retencao", "ISSQN", "Linha2", "Linha3"});
  Definir(cdsTributacaoFederal,
          {"IRRF", "CP", "ContribuicoesRetidas", "PISDebito", "COFINSDebito", "Linha2"});
  Definir(cdsIBSCBS,
          {"CST", "cClassTrib", "cIndOp", "LocalidadeIncidencia", "Exclusoes", "BaseCalculo",
           "pRedAliqUF", "pRedAliqMun", "pRedAliqCBS", "pIBSUF", "pIBSMun", "pCBS", "pAliqEfetUF",
           "pAliqEfetMun", "pAliqEfetCBS", "vIBSUF", "vIBSMun", "vIBSTot", "vCBS"});
  Definir(cdsTotais, {"ValorServico", "DescontoCondicionado", "DescontoIncondicionado",
                      "TotalRetencoes", "ValorLiquido", "TotalIBSCBS", "ValorLiquidoIBSCBS"});
  Definir(cdsInformacoes, {"Texto", "TotaisTributos"});
  Definir(cdsParametros, {"Marca", "MarcaXml"});
}

void TLmdNFSeDANFSeFR::CarregarDados(const TNFSe &nfse) {
  FNFSe = &nfse;
  for (report::DataSet *tabela : FDataSets) tabela->Clear();
  CarregaIdentificacao(nfse);
  CarregaPartes(nfse);
  CarregaServico(nfse);
  CarregaTributos(nfse);
  CarregaTotais(nfse);
  CarregaInformacoes(nfse);
  CarregaParametros(nfse);
  for (report::DataSet *tabela : FDataSets) tabela->First();
}

void TLmdNFSeDANFSeFR::CarregaIdentificacao(const TNFSe &nfse) {
  const TInfNFSe &n = nfse.infNFSe;
  const TInfDPS &d = n.DPS;
  // The municipality is not printed for the services of item 99 of the national list.
  const std::string municipio =
      ItemNoventaENove(d.serv.cTribNac)
          ? std::string()
          : "Município: " + Juntar({n.xLocEmi, n.emit.ender.UF.empty() ? UfDoMunicipio(d.cLocEmi)
                                                                       : n.emit.ender.UF},
                                   " / ");
  Linha(cdsIdentificacao,
        {
            {"Chave", nfse.Chave()},
            {"QrCode", "https://www.nfse.gov.br/ConsultaPublica/?tpc=1&chave=" + nfse.Chave()},
            {"Numero", n.nNFSe},
            {"Competencia", Data(d.dCompet)},
            {"DhProc", DataHora(n.dhProc)},
            {"NumeroDPS", d.nDPS},
            {"SerieDPS", d.serie},
            {"DhEmiDPS", DataHora(d.dhEmi)},
            {"Emitente", Descricao("tpEmit", d.tpEmit)},
            {"Situacao", Descricao("cStat", n.cStat)},
            {"Finalidade", Descricao("finNFSe", d.IBSCBS.finNFSe)},
            {"Municipio", municipio},
            {"AmbienteGerador", "Ambiente Gerador: " + OuTraco(Descricao("ambGer", n.ambGer))},
            {"TipoAmbiente", "Tipo de Ambiente: " + OuTraco(Descricao("tpAmb", d.tpAmb))},
            {"Homologacao", SimNao(d.tpAmb == "2")},
        });
}

void TLmdNFSeDANFSeFR::CarregaPartes(const TNFSe &nfse) {
  const TInfDPS &d = nfse.infNFSe.DPS;
  // The DPS of a provider who is the issuer may hold its CNPJ alone: the rest is the issuer's.
  const bool prestadorEmite = d.tpEmit.empty() || d.tpEmit == "1";
  LinhaPessoa(cdsPrestador, nfse, d.prest, {}, prestadorEmite ? &nfse.infNFSe.emit : nullptr,
              &d.prest.regTrib);
  LinhaPessoa(
      cdsTomador, nfse, d.toma,
      d.toma.presente ? std::string() : "TOMADOR/ADQUIRENTE DA OPERAÇÃO NÃO IDENTIFICADO NA NFS-e");
  std::string avisoDestino;
  if (d.IBSCBS.indDest == "0")
    avisoDestino = "O DESTINATÁRIO É O PRÓPRIO TOMADOR/ADQUIRENTE DA OPERAÇÃO";
  else if (!d.IBSCBS.dest.presente)
    avisoDestino = "DESTINATÁRIO DA OPERAÇÃO NÃO IDENTIFICADO NA NFS-e";
  LinhaPessoa(cdsDestinatario, nfse, d.IBSCBS.indDest == "0" ? TPessoaNFSe() : d.IBSCBS.dest,
              avisoDestino);
  LinhaPessoa(
      cdsIntermediario, nfse, d.interm,
      d.interm.presente ? std::string() : "INTERMEDIÁRIO DA OPERAÇÃO NÃO IDENTIFICADO NA NFS-e");
}

void TLmdNFSeDANFSeFR::CarregaServico(const TNFSe &nfse) {
  const TInfNFSe &n = nfse.infNFSe;
  const TServ &s = n.DPS.serv;
  Linha(cdsServico, {
                        {"CodigoTribNac", CodigoTributacao(s.cTribNac)},
                        {"CodigoTribMun", s.cTribMun},
                        {"NBS", CodigoNBS(s.cNBS)},
                        {"LocalPrestacao", Municipio(nfse, s.cLocPrestacao)},
                        {"PaisPrestacao", s.cPaisPrestacao},
                        {"DescricaoTributacao", n.xTribMun.empty() ? n.xTribNac : n.xTribMun},
                        {"Descricao", s.xDescServ},
                    });
}

void TLmdNFSeDANFSeFR::CarregaTributos(const TNFSe &nfse) {
  const TInfNFSe &n = nfse.infNFSe;
  const TValoresDPS &v = n.DPS.valores;
  const TTribMun &m = v.tribMun;
  const bool sujeito = m.presente && m.tribISSQN != "4";
  std::string deducoes = Moeda(v.vDR);
  if (deducoes.empty()) deducoes = Percentual(v.pDR);
  const std::string regime = n.DPS.prest.regTrib.regEspTrib;
  const bool linha2 = (!regime.empty() && regime != "0") || !m.tpImunidade.empty() ||
                      !m.tpSusp.empty() || !m.nProcesso.empty();
  const bool linha3 = !m.nBM.empty() || n.valores.vCalcBM.has_value() || !deducoes.empty() ||
                      v.vDescIncond.has_value();
  std::string beneficio = m.nBM;
  if (m.vRedBCBM) beneficio = Juntar({beneficio, Moeda(m.vRedBCBM)}, " - ");
  if (m.pRedBCBM) beneficio = Juntar({beneficio, Percentual(m.pRedBCBM)}, " - ");
  Linha(cdsTributacaoMunicipal,
        {
            {"Sujeito", SimNao(sujeito)},
            {"Aviso", sujeito ? std::string()
                              : "TRIBUTAÇÃO MUNICIPAL (ISSQN) - OPERAÇÃO NÃO SUJEITA AO ISSQN"},
            {"Tributacao", Descricao("tribISSQN", m.tribISSQN)},
            {"PaisResultado", m.cPaisResult},
            {"MunicipioIncidencia", Juntar({n.xLocIncid, UfDoMunicipio(n.cLocIncid)}, " / ")},
            {"RegimeEspecial", Descricao("regEspTrib", regime)},
            {"Imunidade", Descricao("tpImunidade", m.tpImunidade)},
            {"Suspensao", Descricao("tpSusp", m.tpSusp)},
            {"Processo", m.nProcesso},
            {"BeneficioMunicipal", beneficio},
            {"CalculoBM", Moeda(n.valores.vCalcBM)},
            {"DeducoesReducoes", deducoes},
            {"DescontoIncondicionado", Moeda(v.vDescIncond)},
            {"BaseCalculo", Moeda(n.valores.vBC)},
            {"Aliquota", Percentual(n.valores.pAliqAplic ? n.valores.pAliqAplic : m.pAliq)},
            {"Retencao", Descricao("tpRetISSQN", m.tpRetISSQN)},
            {"ISSQN", Moeda(n.valores.vISSQN)},
            {"Linha2", SimNao(linha2)},
            {"Linha3", SimNao(linha3)},
        });

  // With PIS/COFINS retained, they go with the retained contributions and nothing is owed by
  // the provider's own assessment.
  const TTribFed &f = v.tribFed;
  const bool retido = f.tpRetPisCofins == "1";
  Valor contribuicoes = f.vRetCSLL;
  Valor pis = f.vPis, cofins = f.vCofins;
  if (retido) {
    for (const Valor &parte : {f.vPis, f.vCofins})
      if (parte) contribuicoes = contribuicoes.value_or(Currency()) + *parte;
    if (pis) pis = Currency();
    if (cofins) cofins = Currency();
  }
  // Own PIS/COFINS end with 2026: the row is printed for competences up to then.
  const bool linha2Federal = n.DPS.dCompet.empty() || n.DPS.dCompet <= "2026-12-31";
  Linha(cdsTributacaoFederal, {
                                  {"IRRF", Moeda(f.vRetIRRF)},
                                  {"CP", Moeda(f.vRetCP)},
                                  {"ContribuicoesRetidas", Moeda(contribuicoes)},
                                  {"PISDebito", Moeda(pis)},
                                  {"COFINSDebito", Moeda(cofins)},
                                  {"Linha2", SimNao(linha2Federal)},
                              });

  const TIBSCBSNFSe &i = n.IBSCBS;
  const TIBSCBSDPS &di = n.DPS.IBSCBS;
  Linha(cdsIBSCBS, {
                       {"CST", di.CST},
                       {"cClassTrib", di.cClassTrib},
                       {"cIndOp", di.cIndOp},
                       {"LocalidadeIncidencia",
                        Juntar({i.xLocalidadeIncid, UfDoMunicipio(i.cLocalidadeIncid)}, " / ")},
                       {"Exclusoes", Moeda(i.vCalcReeRepRes)},
                       {"BaseCalculo", Moeda(i.vBC)},
                       {"pRedAliqUF", Percentual(i.pRedAliqUF)},
                       {"pRedAliqMun", Percentual(i.pRedAliqMun)},
                       {"pRedAliqCBS", Percentual(i.pRedAliqCBS)},
                       {"pIBSUF", Percentual(i.pIBSUF)},
                       {"pIBSMun", Percentual(i.pIBSMun)},
                       {"pCBS", Percentual(i.pCBS)},
                       {"pAliqEfetUF", Percentual(i.pAliqEfetUF)},
                       {"pAliqEfetMun", Percentual(i.pAliqEfetMun)},
                       {"pAliqEfetCBS", Percentual(i.pAliqEfetCBS)},
                       {"vIBSUF", Moeda(i.vIBSUF)},
                       {"vIBSMun", Moeda(i.vIBSMun)},
                       {"vIBSTot", Moeda(i.vIBSTot)},
                       {"vCBS", Moeda(i.vCBS)},
                   });
}

void TLmdNFSeDANFSeFR::CarregaTotais(const TNFSe &nfse) {
  const TInfNFSe &n = nfse.infNFSe;
  const TValoresDPS &v = n.DPS.valores;
  Valor totalIBSCBS;
  for (const Valor &parte : {n.IBSCBS.vIBSTot, n.IBSCBS.vCBS})
    if (parte) totalIBSCBS = totalIBSCBS.value_or(Currency()) + *parte;
  Linha(cdsTotais, {
                       {"ValorServico", Moeda(v.vServ)},
                       {"DescontoCondicionado", Moeda(v.vDescCond)},
                       {"DescontoIncondicionado", Moeda(v.vDescIncond)},
                       {"TotalRetencoes", Moeda(n.valores.vTotalRet)},
                       {"ValorLiquido", Moeda(n.valores.vLiq)},
                       {"TotalIBSCBS", Moeda(totalIBSCBS)},
                       {"ValorLiquidoIBSCBS", Moeda(n.IBSCBS.vTotNF)},
                   });
}

namespace {

// "Totais Aproximados dos Tributos ..." of the DPS: amounts, percentages or the Simples rate.
std::string TotaisTributos(const TTotTrib &t) {
  std::string texto;
  if (t.vTotTribFed || t.vTotTribEst || t.vTotTribMun)
    texto = "Federais: " + OuTraco(Moeda(t.vTotTribFed)) +
            " | Estaduais: " + OuTraco(Moeda(t.vTotTribEst)) +
            " | Municipais: " + OuTraco(Moeda(t.vTotTribMun));
  else if (t.pTotTribFed || t.pTotTribEst || t.pTotTribMun)
    texto = "Federais: " + OuTraco(Percentual(t.pTotTribFed)) +
            " | Estaduais: " + OuTraco(Percentual(t.pTotTribEst)) +
            " | Municipais: " + OuTraco(Percentual(t.pTotTribMun));
  else if (t.pTotTribSN)
    texto = "Simples Nacional: " + Percentual(t.pTotTribSN);
  return "Totais Aproximados dos Tributos cfe. Lei nº 12.741/2012: " + OuTraco(texto);
}

}  // namespace

void TLmdNFSeDANFSeFR::CarregaInformacoes(const TNFSe &nfse) {
  const TInfNFSe &n = nfse.infNFSe;
  const TServ &s = n.DPS.serv;
  std::string itens;
  for (const std::string &item : s.xItemPed) itens = Juntar({itens, item}, ", ");
  const auto rotulo = [](const char *nome, const std::string &valor) {
    return valor.empty() ? std::string() : std::string(nome) + " " + valor;
  };
  const std::string texto = Juntar(
      {
          rotulo("Inf. Cont.:", s.xInfComp),
          rotulo("NFS-e Subst.:", n.DPS.subst.chSubstda),
          rotulo("Doc. Ref.:", s.docRef),
          rotulo("Cod. Obra:", s.cObra),
          rotulo("Insc. Imob.:", s.inscImobFisc),
          rotulo("Cod. Evt.:", s.idAtvEvt),
          rotulo("Doc. Tec.:", s.idDocTec),
          rotulo("Núm. Ped.:", s.xPed),
          rotulo("Item Ped.:", itens),
          rotulo("Inf. A. T. Mun.:", n.xOutInf),
      },
      " | ");
  Linha(cdsInformacoes,
        {{"Texto", texto}, {"TotaisTributos", TotaisTributos(n.DPS.valores.totTrib)}});
}

void TLmdNFSeDANFSeFR::CarregaParametros(const TNFSe &nfse) {
  std::string marca;
  if (Cancelada || nfse.Cancelada())
    marca = "CANCELADA";
  else if (Substituida || nfse.Substituida())
    marca = "SUBSTITUÍDA";
  cdsParametros.Append();
  cdsParametros.SetValue(QStringLiteral("Marca"), QString::fromStdString(marca));
  cdsParametros.SetValue(QStringLiteral("MarcaXml"), QString::fromStdString(FMarcaXml));
  cdsParametros.Post();
}

}  // namespace lumidoc
