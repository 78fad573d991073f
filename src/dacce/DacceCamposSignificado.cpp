// The meanings of the DACCe data sets and fields, with the XML tag each value comes from.
#include "DacceFR.h"

namespace lumidoc {

namespace {

report::FieldMeaningTable CriarSignificados() {
  report::FieldMeaningTable tabela;
  tabela.Describe(
      "Evento", "O evento impresso (uma linha): infEvento e detEvento, e o registro do retEvento",
      {
          {"Titulo", "Nome do evento na impressão (\"CARTA DE CORREÇÃO ELETRÔNICA\", ...)"},
          {"TipoDocumento", "NF-e, NFC-e, CT-e ou CT-e OS, pelo modelo da chave"},
          {"Modelo", "Modelo do documento, da chave (posições 21-22)"},
          {"Serie", "Série do documento, da chave, sem zeros à esquerda"},
          {"Numero", "Número do documento, da chave, formatado (000.000.000)"},
          {"MesAno", "Mês e ano de emissão, da chave (MM/AA)"},
          {"Barras", "Chave de acesso para o código de barras (chNFe ou chCTe)"},
          {"ChaveAcesso", "Chave de acesso em grupos de quatro"},
          {"IdEvento", "Identificador do evento (infEvento/@Id)"},
          {"cOrgao", "Órgão que recebe o evento (cOrgao)"},
          {"tpAmb", "Ambiente (tpAmb): 1 produção, 2 homologação"},
          {"CNPJCPF", "CNPJ ou CPF do autor do evento, formatado"},
          {"dhEvento", "Data e hora em que o evento foi criado (dhEvento)"},
          {"TipoEvento", "Código do evento (tpEvento)"},
          {"DescEvento", "Descrição do evento (descEvento)"},
          {"nSeqEvento", "Número de sequência do evento (nSeqEvento)"},
          {"versaoEvento", "Versão do evento (verEvento)"},
          {"Registrado", "S quando o arquivo traz o registro do evento (cStat 135, 136 ou 155)"},
          {"Situacao", "Registro do evento ou \"PEDIDO DE EVENTO — SEM REGISTRO\""},
          {"cStat", "Código da situação do registro (retEvento/cStat); 0 sem registro"},
          {"xMotivo", "Texto da situação do registro (retEvento/xMotivo)"},
          {"nProt", "Protocolo de registro do evento (retEvento/nProt)"},
          {"dhRegEvento", "Data e hora do registro (retEvento/dhRegEvento)"},
          {"xCorrecao", "Texto da correção da NF-e (xCorrecao)"},
          {"xCondUso", "Condições de uso da carta de correção (xCondUso)"},
          {"nProtDocumento", "Protocolo de autorização do documento cancelado (detEvento/nProt)"},
          {"xJust", "Justificativa do cancelamento ou do EPEC (xJust)"},
          {"ChaveSubstituta", "Chave da NFC-e que substitui a cancelada (chNFeRef)"},
          {"dhEmi", "EPEC: data e hora de emissão do documento (dhEmi)"},
          {"vNF", "EPEC da NF-e: valor total da nota (dest/vNF)"},
          {"vICMS", "EPEC: valor do ICMS (vICMS)"},
          {"vST", "EPEC da NF-e: valor do ICMS ST (vST)"},
          {"vTPrest", "EPEC do CT-e: valor total da prestação (vTPrest)"},
          {"vCarga", "EPEC do CT-e: valor da carga (vCarga)"},
          {"DestUF", "EPEC da NF-e: UF do destinatário (dest/UF)"},
          {"DestCNPJCPF", "EPEC da NF-e: CNPJ, CPF ou identificação do destinatário"},
      });
  tabela.Describe(
      "Emitente",
      "O emitente do documento: o CNPJ do evento; nome e endereço só quando o documento foi "
      "dado junto ou achado ao lado do evento",
      {
          {"CNPJ", "CNPJ ou CPF do autor do evento, formatado"},
          {"Conhecido", "S quando o documento do evento foi encontrado"},
          {"XNome", "Nome do emitente (emit/xNome do documento)"},
          {"IE", "Inscrição estadual do emitente (emit/IE)"},
          {"Endereco", "Logradouro, número, complemento e bairro do emitente"},
          {"Municipio", "Município, UF e CEP do emitente"},
          {"Fone", "Telefone do emitente"},
          {"DestCNPJCPF", "CNPJ ou CPF do destinatário (ou tomador) do documento"},
      });
  tabela.Describe("Correcoes", "Os campos corrigidos pela carta de correção do CT-e (infCorrecao)",
                  {
                      {"Grupo", "Grupo alterado (grupoAlterado)"},
                      {"Campo", "Campo alterado (campoAlterado)"},
                      {"Valor", "Valor correto (valorAlterado)"},
                      {"Item", "Número do item alterado (nroItemAlterado); 0 quando não dado"},
                  });
  tabela.Describe("Parametros", "Dados da impressão",
                  {
                      {"Sistema", "Sistema emissor nomeado no rodapé"},
                      {"Usuario", "Usuário nomeado no rodapé"},
                      {"MarcaHomologacao", "Marca do ambiente de homologação; vazio em produção"},
                      {"MarcaXml",
                       "Marca impressa sobre as páginas quando a assinatura do evento não confere; "
                       "vazio quando confere ou o evento não é assinado"},
                  });
  return tabela;
}

}  // namespace

const report::FieldMeaningTable &SignificadosDacce() {
  static const report::FieldMeaningTable tabela = CriarSignificados();
  return tabela;
}

}  // namespace lumidoc
