// The meanings of the DANFSe data sets and fields, one short phrase each, with the XML tag the
// value comes from (paths under NFSe/infNFSe; DPS/ is DPS/infDPS/). Every field is text in its
// printed form, "-" where the XML holds nothing.
#include "DanfseCamposSignificado.h"

namespace lumidoc::danfse {

namespace {

void DescreverParte(report::FieldMeaningTable &t, const char *nome, const char *descricao) {
  t.Describe(
      nome, descricao,
      {
          {"Presente", "S quando a parte está na nota (o prestador sempre), senão N"},
          {"Aviso", "A linha impressa no lugar do bloco quando a parte não está na nota"},
          {"Documento", "CNPJ, CPF ou NIF, formatado (letras do CNPJ alfanumérico mantidas)"},
          {"IM", "Inscrição municipal (IM)"},
          {"Fone", "Telefone (fone)"},
          {"Nome", "Nome ou razão social (xNome)"},
          {"Municipio", "Município / UF: o nome quando a nota o traz, a UF pelo código IBGE"},
          {"CodigoIBGECEP", "Código IBGE do município (ou do país) / CEP formatado"},
          {"Endereco", "Logradouro, número, complemento e bairro (end ou enderNac)"},
          {"Email", "E-mail (email)"},
          {"SimplesNacional",
           "Situação no Simples Nacional na competência (prest/regTrib/opSimpNac), só do "
           "prestador"},
          {"RegimeApuracaoSN",
           "Regime de apuração pelo Simples Nacional (prest/regTrib/regApTribSN), só do "
           "prestador"},
      });
}

report::FieldMeaningTable Montar() {
  report::FieldMeaningTable t;
  t.Describe(
      "Identificacao", "O cabeçalho e os dados da NFS-e",
      {
          {"Chave", "Chave de acesso de 50 caracteres (o Id de infNFSe sem \"NFS\")"},
          {"QrCode", "Endereço da consulta pública nacional com a chave, no código QR"},
          {"Numero", "Número da NFS-e (nNFSe)"},
          {"Competencia", "Data de competência (DPS/dCompet), DD/MM/AAAA"},
          {"DhProc", "Data e hora da emissão da NFS-e (dhProc), como escrita no XML"},
          {"NumeroDPS", "Número da DPS (DPS/nDPS)"},
          {"SerieDPS", "Série da DPS (DPS/serie)"},
          {"DhEmiDPS", "Data e hora da emissão da DPS (DPS/dhEmi), como escrita no XML"},
          {"Emitente", "Quem emitiu a DPS (DPS/tpEmit): Prestador, Tomador ou Intermediário"},
          {"Situacao", "Situação da NFS-e (cStat), pela descrição"},
          {"Finalidade", "Finalidade da NFS-e (DPS/IBSCBS/finNFSe)"},
          {"Municipio",
           "\"Município: nome / UF\" (xLocEmi); \"-\" para serviço do item 99 da lista "
           "nacional"},
          {"AmbienteGerador", "\"Ambiente Gerador: ...\" (ambGer)"},
          {"TipoAmbiente", "\"Tipo de Ambiente: ...\" (DPS/tpAmb)"},
          {"Homologacao", "S em homologação (DPS/tpAmb 2): a marca SEM VALIDADE JURÍDICA"},
      });
  DescreverParte(t, "Prestador",
                 "O prestador ou fornecedor (DPS/prest; o que a DPS não traz vem de emit)");
  DescreverParte(t, "Tomador", "O tomador ou adquirente (DPS/toma)");
  DescreverParte(t, "Destinatario", "O destinatário da operação (DPS/IBSCBS/dest)");
  DescreverParte(t, "Intermediario", "O intermediário da operação (DPS/interm)");
  t.Describe("Servico", "O serviço prestado (DPS/serv)",
             {
                 {"CodigoTribNac", "Código de tributação nacional (cServ/cTribNac), nn.nn.nn"},
                 {"CodigoTribMun", "Código de tributação municipal (cServ/cTribMun)"},
                 {"NBS", "Código NBS (cServ/cNBS), n.nnnn.nn.nn"},
                 {"LocalPrestacao", "Local da prestação / UF (locPrest/cLocPrestacao)"},
                 {"PaisPrestacao", "País da prestação (locPrest/cPaisPrestacao)"},
                 {"DescricaoTributacao", "xTribMun, senão xTribNac"},
                 {"Descricao", "Descrição do serviço (cServ/xDescServ), inteira"},
             });
  t.Describe(
      "TributacaoMunicipal", "A tributação municipal (DPS/valores/trib/tribMun e valores)",
      {
          {"Sujeito", "N sem tribMun ou com tribISSQN 4: o bloco é uma linha de aviso"},
          {"Aviso", "A linha do bloco de uma operação não sujeita ao ISSQN"},
          {"Tributacao", "Tributação do ISSQN (tribISSQN)"},
          {"PaisResultado", "País resultado da prestação (cPaisResult)"},
          {"MunicipioIncidencia", "Município de incidência do ISSQN (xLocIncid / UF)"},
          {"RegimeEspecial", "Regime especial de tributação (prest/regTrib/regEspTrib)"},
          {"Imunidade", "Tipo de imunidade (tpImunidade)"},
          {"Suspensao", "Suspensão da exigibilidade (exigSusp/tpSusp)"},
          {"Processo", "Número do processo da suspensão (exigSusp/nProcesso)"},
          {"BeneficioMunicipal", "Benefício municipal (BM/nBM, vRedBCBM ou pRedBCBM)"},
          {"CalculoBM", "Cálculo do benefício municipal (valores/vCalcBM)"},
          {"DeducoesReducoes", "Total de deduções e reduções (vDedRed/vDR ou pDR)"},
          {"DescontoIncondicionado", "Desconto incondicionado (vDescCondIncond/vDescIncond)"},
          {"BaseCalculo", "Base de cálculo do ISSQN (valores/vBC)"},
          {"Aliquota", "Alíquota aplicada (valores/pAliqAplic, senão tribMun/pAliq)"},
          {"Retencao", "Retenção do ISSQN (tpRetISSQN)"},
          {"ISSQN", "ISSQN apurado (valores/vISSQN)"},
          {"Linha2", "S quando a linha de regime, imunidade e suspensão tem dados"},
          {"Linha3", "S quando a linha de benefício, deduções e desconto tem dados"},
      });
  t.Describe("TributacaoFederal", "A tributação federal, exceto a CBS (DPS/valores/trib/tribFed)",
             {
                 {"IRRF", "IRRF retido (vRetIRRF)"},
                 {"CP", "Contribuição previdenciária retida (vRetCP)"},
                 {"ContribuicoesRetidas",
                  "Contribuições sociais retidas: vRetCSLL, mais vPis e vCofins quando "
                  "tpRetPisCofins é 1"},
                 {"PISDebito", "PIS de apuração própria (vPis; R$ 0,00 quando retido)"},
                 {"COFINSDebito", "COFINS de apuração própria (vCofins; R$ 0,00 quando retido)"},
                 {"Linha2", "S para competência até 31/12/2026: a linha do PIS e da COFINS"},
             });
  t.Describe(
      "IBSCBS", "A tributação do IBS e da CBS (IBSCBS da nota e DPS/IBSCBS)",
      {
          {"CST", "CST do IBS/CBS (DPS/IBSCBS/valores/trib/gIBSCBS/CST)"},
          {"cClassTrib", "Classificação tributária (gIBSCBS/cClassTrib)"},
          {"cIndOp", "Indicador da operação (DPS/IBSCBS/cIndOp)"},
          {"LocalidadeIncidencia", "Localidade de incidência (IBSCBS/xLocalidadeIncid / UF)"},
          {"Exclusoes", "Exclusões da base (IBSCBS/valores/vCalcReeRepRes)"},
          {"BaseCalculo", "Base de cálculo do IBS/CBS (IBSCBS/valores/vBC)"},
          {"pRedAliqUF", "Redução da alíquota do IBS UF (valores/uf/pRedAliqUF)"},
          {"pRedAliqMun", "Redução da alíquota do IBS municipal (valores/mun/pRedAliqMun)"},
          {"pRedAliqCBS", "Redução da alíquota da CBS (valores/fed/pRedAliqCBS)"},
          {"pIBSUF", "Alíquota do IBS UF (valores/uf/pIBSUF)"},
          {"pIBSMun", "Alíquota do IBS municipal (valores/mun/pIBSMun)"},
          {"pCBS", "Alíquota da CBS (valores/fed/pCBS)"},
          {"pAliqEfetUF", "Alíquota efetiva do IBS UF (valores/uf/pAliqEfetUF)"},
          {"pAliqEfetMun", "Alíquota efetiva do IBS municipal (valores/mun/pAliqEfetMun)"},
          {"pAliqEfetCBS", "Alíquota efetiva da CBS (valores/fed/pAliqEfetCBS)"},
          {"vIBSUF", "Valor do IBS UF (totCIBS/gIBS/gIBSUFTot/vIBSUF)"},
          {"vIBSMun", "Valor do IBS municipal (totCIBS/gIBS/gIBSMunTot/vIBSMun)"},
          {"vIBSTot", "Valor total do IBS (totCIBS/gIBS/vIBSTot)"},
          {"vCBS", "Valor da CBS (totCIBS/gCBS/vCBS)"},
      });
  t.Describe(
      "Totais", "O valor total da NFS-e",
      {
          {"ValorServico", "Valor do serviço (DPS/valores/vServPrest/vServ)"},
          {"DescontoCondicionado", "Desconto condicionado (vDescCondIncond/vDescCond)"},
          {"DescontoIncondicionado", "Desconto incondicionado (vDescCondIncond/vDescIncond)"},
          {"TotalRetencoes", "Total das retenções (valores/vTotalRet)"},
          {"ValorLiquido", "Valor líquido da NFS-e (valores/vLiq)"},
          {"TotalIBSCBS", "Total do IBS e da CBS (vIBSTot + vCBS)"},
          {"ValorLiquidoIBSCBS", "Valor líquido mais IBS/CBS (totCIBS/vTotNF)"},
      });
  t.Describe("Informacoes", "As informações complementares",
             {
                 {"Texto",
                  "Os itens \"Inf. Cont.:\", \"NFS-e Subst.:\", \"Doc. Ref.:\", \"Cod. Obra:\", "
                  "\"Insc. Imob.:\", \"Cod. Evt.:\", \"Doc. Tec.:\", \"Núm. Ped.:\", \"Item "
                  "Ped.:\" e \"Inf. A. T. Mun.:\" que a nota traz, separados por \" | \""},
                 {"TotaisTributos",
                  "A linha dos totais aproximados dos tributos (DPS/valores/trib/totTrib)"},
             });
  t.Describe("Parametros", "O que se imprime sobre a página",
             {
                 {"Marca",
                  "CANCELADA ou SUBSTITUÍDA, por evento registrado no arquivo ou pela palavra de "
                  "quem imprime; vazio sem marca"},
                 {"MarcaXml", "A marca de um XML que não confere com a assinatura; vazio sem ela"},
             });
  return t;
}

}  // namespace

const report::FieldMeaningTable &SignificadosDosCampos() {
  static const report::FieldMeaningTable tabela = Montar();
  return tabela;
}

}  // namespace lumidoc::danfse
