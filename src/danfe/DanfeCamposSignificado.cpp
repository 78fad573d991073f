// The meanings of the DANFE data sets and fields, one short phrase each, with the XML tag the
// value comes from where there is one. Field names, types and sizes are not repeated here: the
// reference reads them from the data sets.
#include "DanfeCamposSignificado.h"

#include <initializer_list>

namespace lumidoc::danfe {

namespace {

using Campo = report::FieldMeaningTable::FieldLine;

// The pick-up and delivery places share their fields; `grupo` is the XML group (retirada,
// entrega), `local` says which place.
void Local(report::FieldMeaningTable &tabela, const char *nome, const char *descricao,
           const char *grupo) {
  // Converted once, ahead of the loop, because each of the twelve field phrases below has the
  // group name put into it.
  const QString g = QString::fromUtf8(grupo);
  // This one string keys both the set's own meaning and its field meanings, so the two cannot end
  // up under different spellings.
  const QString conjunto = QString::fromUtf8(nome);
  // The set's phrase is stored exactly as passed in. No substitution is done on it, so a %G
  // written there would reach the reader as it stands; callers spell the group name out instead.
  tabela.DescribeDataSet(conjunto, QString::fromUtf8(descricao));
  // %G stands for the XML group in these phrases. It must keep its capital G, since
  // QString::replace is case-sensitive by default and a lowercase one would stay in the text. The
  // list is a named local, so its backing array lives until the function ends and the loop can
  // walk it.
  const std::initializer_list<Campo> campos = {
      {"CNPJ", "CNPJ ou CPF do local (%G/CNPJ ou %G/CPF), formatado"},
      {"XLgr", "Logradouro (%G/xLgr)"},
      {"Nro", "Número do endereço (%G/nro)"},
      {"XCpl", "Complemento (%G/xCpl)"},
      {"XBairro", "Bairro (%G/xBairro)"},
      {"CMun", "Código IBGE do município (%G/cMun)"},
      {"XMun", "Município (%G/xMun), em maiúsculas sem acentos"},
      {"UF", "Sigla da UF (%G/UF)"},
      {"XNome", "Nome ou razão social de quem está no local (%G/xNome)"},
      {"IE", "Inscrição estadual de quem está no local (%G/IE)"},
      {"CEP", "CEP (%G/CEP), no formato 00000-000"},
      {"Fone", "Telefone (%G/fone), formatado"},
  };
  // Every %G in a phrase is replaced, not just the first: with "entrega", "(%G/CNPJ ou %G/CPF)"
  // becomes "(entrega/CNPJ ou entrega/CPF)". The replacement edits the temporary QString in place
  // and returns a reference to it, which stays valid until the DescribeField call on that
  // statement has finished. A phrase with no %G passes through unchanged.
  for (const Campo &campo : campos)
    tabela.DescribeField(conjunto, QString::fromUtf8(campo.field),
                         QString::fromUtf8(campo.text).replace(QStringLiteral("%G"), g));
}

void Cabecalho(report::FieldMeaningTable &t) {
  t.Describe(
      "Identificacao", "Identificação do documento (grupo ide e a chave de acesso); uma linha.",
      {
          {"Id", "Chave de acesso: os 44 dígitos de infNFe/@Id"},
          {"ChaveComLetras",
           "\"S\" quando a chave de acesso tem letras (CNPJ alfanumérico): o código de barras "
           "vai numa faixa larga; senão vazio"},
          {"Chave", "Chave de acesso em grupos de quatro dígitos separados por espaço"},
          {"cUF", "Código IBGE da UF do emitente (ide/cUF)"},
          {"cNF", "Código numérico que compõe a chave de acesso (ide/cNF)"},
          {"NatOp", "Natureza da operação (ide/natOp)"},
          {"IndPag",
           "Indicador da forma de pagamento (ide/indPag): 0 à vista, 1 a prazo, 2 outros"},
          {"Mod_", "Modelo do documento (ide/mod): 55 NF-e, 65 NFC-e"},
          {"Serie", "Série do documento (ide/serie)"},
          {"NNF", "Número da NF-e (ide/nNF), com pontos a cada três dígitos"},
          {"DEmi", "Data de emissão (ide/dhEmi), dd/mm/aaaa; na NFC-e com a hora"},
          {"DSaiEnt", "Data de saída ou entrada (ide/dhSaiEnt), dd/mm/aaaa; vazio quando não há"},
          {"TpNF", "Tipo da operação (ide/tpNF): 0 entrada, 1 saída"},
          {"CMunFG", "Código IBGE do município do fato gerador (ide/cMunFG)"},
          {"TpImp", "Formato de impressão do DANFE (ide/tpImp)"},
          {"TpEmis", "Tipo de emissão (ide/tpEmis): 1 normal, os outros de contingência"},
          {"CDV", "Dígito verificador da chave de acesso (ide/cDV)"},
          {"TpAmb", "Ambiente (ide/tpAmb): 1 produção, 2 homologação"},
          {"FinNFe",
           "Finalidade da emissão (ide/finNFe): 1 normal, 2 complementar, 3 ajuste, 4 devolução"},
          {"ProcEmi", "Processo de emissão (ide/procEmi)"},
          {"VerProc", "Versão do aplicativo emissor (ide/verProc)"},
          {"HoraSaida",
           "Hora de saída ou entrada (ide/dhSaiEnt; ide/hSaiEnt no leiaute 2.00), hh:mm:ss; vazio "
           "quando não há"},
          {"MensagemFiscal",
           "NFC-e: texto da área de mensagem fiscal (homologação, contingência pendente ou \"ÁREA "
           "DE MENSAGEM FISCAL\"); vazio na NF-e"},
          {"URL",
           "NFC-e: endereço de consulta pela chave (infNFeSupl/urlChave, ou o da UF); vazio na "
           "NF-e"},
          {"QrCode",
           "NFC-e: conteúdo do QR Code (infNFeSupl/qrCode, ou o montado pelo programa); vazio "
           "quando não há"},
      });
  t.Describe(
      "Emitente", "Emitente da nota (grupo emit); uma linha.",
      {
          {"CNPJ", "CNPJ do emitente (emit/CNPJ), formatado 00.000.000/0000-00"},
          {"XNome", "Razão social (emit/xNome), ou o nome fantasia quando a configuração pede"},
          {"XFant", "Nome fantasia (emit/xFant)"},
          {"XLgr", "Logradouro (emit/enderEmit/xLgr)"},
          {"Nro", "Número do endereço (emit/enderEmit/nro)"},
          {"XCpl", "Complemento (emit/enderEmit/xCpl)"},
          {"XBairro", "Bairro (emit/enderEmit/xBairro)"},
          {"CMun", "Código IBGE do município (emit/enderEmit/cMun)"},
          {"XMun", "Município (emit/enderEmit/xMun), em maiúsculas sem acentos"},
          {"UF", "Sigla da UF (emit/enderEmit/UF)"},
          {"CEP", "CEP (emit/enderEmit/CEP), no formato 00000-000"},
          {"CPais", "Código do país (emit/enderEmit/cPais)"},
          {"XPais", "Nome do país (emit/enderEmit/xPais)"},
          {"Fone", "Telefone (emit/enderEmit/fone), formatado"},
          {"IE", "Inscrição estadual (emit/IE)"},
          {"IM", "Inscrição municipal (emit/IM)"},
          {"IEST", "Inscrição estadual do substituto tributário (emit/IEST)"},
          {"CRT",
           "Código do regime tributário (emit/CRT): 1 Simples Nacional, 2 excesso de sublimite, "
           "3 regime normal, 4 MEI"},
          {"DESCR_CST",
           "Título da coluna de situação tributária: \"CSOSN\" no Simples Nacional (CRT 1), "
           "senão \"CST\""},
          {"DADOS_ENDERECO",
           "Bloco do endereço do emitente já montado: logradouro, bairro, município, UF, CEP, "
           "telefone e, da configuração, fax, site e e-mail"},
      });
  t.Describe(
      "Destinatario", "Destinatário da nota (grupo dest); uma linha.",
      {
          {"CNPJCPF",
           "CNPJ ou CPF do destinatário (dest/CNPJ ou dest/CPF), formatado; o identificador de "
           "estrangeiro (dest/idEstrangeiro) como está"},
          {"XNome", "Nome ou razão social (dest/xNome)"},
          {"XLgr", "Logradouro (dest/enderDest/xLgr)"},
          {"Nro", "Número do endereço (dest/enderDest/nro)"},
          {"XCpl", "Complemento (dest/enderDest/xCpl)"},
          {"XBairro", "Bairro (dest/enderDest/xBairro)"},
          {"CMun", "Código IBGE do município (dest/enderDest/cMun)"},
          {"XMun", "Município (dest/enderDest/xMun), em maiúsculas sem acentos"},
          {"UF", "Sigla da UF (dest/enderDest/UF)"},
          {"CEP", "CEP (dest/enderDest/CEP), no formato 00000-000"},
          {"CPais", "Código do país (dest/enderDest/cPais)"},
          {"XPais", "Nome do país (dest/enderDest/xPais)"},
          {"Fone", "Telefone (dest/enderDest/fone), formatado"},
          {"IE", "Inscrição estadual (dest/IE)"},
          {"Consumidor",
           "NFC-e: bloco do consumidor já montado (CPF/CNPJ e nome, ou \"CONSUMIDOR NÃO "
           "IDENTIFICADO\", e o endereço); vazio na NF-e"},
      });
}

void Itens(report::FieldMeaningTable &t) {
  t.Describe(
      "DadosProdutos",
      "Produtos e serviços (grupo det); uma linha por item, na ordem da nota (na NFC-e, só no "
      "DANFE detalhado).",
      {
          {"CProd",
           "Código do produto (prod/cProd), ou o GTIN (prod/cEAN) quando a configuração manda "
           "imprimi-lo"},
          {"cEAN", "GTIN do produto (prod/cEAN)"},
          {"XProd", "Descrição do produto (prod/xProd); cada \";\" vira quebra de linha"},
          {"infAdProd",
           "Informações adicionais do item (infAdProd), com o valor aproximado dos tributos e o "
           "detalhamento específico (veículo, medicamento, rastreabilidade, arma, combustível), "
           "uma informação por linha"},
          {"NCM", "Código NCM (prod/NCM)"},
          {"EXTIPI", "Código EX da TIPI (prod/EXTIPI)"},
          {"genero", "Gênero do produto; sempre vazio"},
          {"CFOP", "CFOP do item (prod/CFOP)"},
          {"UCom", "Unidade comercial (prod/uCom)"},
          {"QCom", "Quantidade comercial (prod/qCom)"},
          {"VUnCom", "Valor unitário de comercialização (prod/vUnCom)"},
          {"VProd",
           "Valor total do item (prod/vProd), ou líquido do desconto quando a configuração pede, "
           "no formato 0.000,00"},
          {"cEANTrib", "GTIN da unidade tributável (prod/cEANTrib)"},
          {"UTrib", "Unidade tributável (prod/uTrib)"},
          {"QTrib", "Quantidade tributável (prod/qTrib)"},
          {"vUnTrib", "Valor unitário de tributação (prod/vUnTrib)"},
          {"vFrete", "Frete do item (prod/vFrete), no formato 0.000,00"},
          {"vOutro", "Outras despesas acessórias do item (prod/vOutro), no formato 0.000,00"},
          {"vSeg", "Seguro do item (prod/vSeg), no formato 0.000,00"},
          {"vDesc",
           "Desconto do item (prod/vDesc), em valor ou em porcentagem conforme a configuração, no "
           "formato 0.000,00"},
          {"ORIGEM", "Origem da mercadoria (imposto/ICMS/orig)"},
          {"CST", "CST do ICMS (imposto/ICMS/CST), ou o CSOSN no Simples Nacional"},
          {"vBC", "Base de cálculo do ICMS (imposto/ICMS/vBC), no formato 0.000,00"},
          {"pICMS", "Alíquota do ICMS (imposto/ICMS/pICMS), no formato 0,00"},
          {"vICMS", "Valor do ICMS (imposto/ICMS/vICMS), no formato 0.000,00"},
          {"vIPI", "Valor do IPI (imposto/IPI/IPITrib/vIPI), no formato 0.000,00"},
          {"pIPI", "Alíquota do IPI (imposto/IPI/IPITrib/pIPI), no formato 0,00"},
          {"VTotTrib",
           "Valor aproximado dos tributos do item (imposto/vTotTrib), ou 0,00 quando a "
           "configuração não os mostra"},
          {"ChaveNFe",
           "Identificador da nota a que o item pertence (infNFe/@Id, com o prefixo NFe)"},
          {"vISSQN", "Valor do ISSQN do item (imposto/ISSQN/vISSQN), no formato 0.000,00"},
          {"vBcISSQN", "Base de cálculo do ISSQN do item (imposto/ISSQN/vBC), no formato 0.000,00"},
          {"vBcST", "Base de cálculo do ICMS ST (imposto/ICMS/vBCST), no formato 0.000,00"},
          {"vICMSST", "Valor do ICMS ST (imposto/ICMS/vICMSST), no formato 0.000,00"},
          {"nLote", "Número do lote; não preenchido"},
          {"qLote", "Quantidade do lote; não preenchida"},
          {"dFab", "Data de fabricação; não preenchida"},
          {"dVal", "Data de validade; não preenchida"},
          {"DescricaoProduto", "Descrição completa: XProd seguido, em nova linha, de infAdProd"},
          {"Unidade",
           "Unidade impressa: a comercial, a tributável ou as duas, conforme a configuração"},
          {"Quantidade",
           "Quantidade impressa (comercial, tributável ou as duas), com as casas decimais da "
           "configuração"},
          {"ValorUnitario",
           "Valor unitário impresso (comercial, tributável ou os dois), com as casas decimais da "
           "configuração"},
          {"Valorliquido",
           "Valor do item menos o desconto (prod/vProd - prod/vDesc), no formato 0.000,00"},
          {"ValorAcrescimos",
           "Valor do item mais outras despesas (prod/vProd + prod/vOutro), no formato 0.000,00"},
          {"ValorBruto", "Valor do item antes do desconto (prod/vProd), no formato 0.000,00"},
          {"CSTIBSCBS", "Reforma tributária: CST do IBS e da CBS (imposto/IBSCBS/CST)"},
          {"cClassTrib",
           "Reforma tributária: código de classificação tributária (imposto/IBSCBS/cClassTrib)"},
          {"vBCIBSCBS",
           "Reforma tributária: base de cálculo do IBS e da CBS (gIBSCBS/vBC), no formato "
           "0.000,00"},
          {"pIBSUF",
           "Reforma tributária: alíquota do IBS da UF (gIBSUF/pIBSUF, ou a efetiva com redução), "
           "em %"},
          {"vIBSUF", "Reforma tributária: valor do IBS da UF (gIBSUF/vIBSUF), no formato 0.000,00"},
          {"pIBSMun",
           "Reforma tributária: alíquota do IBS do município (gIBSMun/pIBSMun, ou a efetiva com "
           "redução), em %"},
          {"vIBSMun",
           "Reforma tributária: valor do IBS do município (gIBSMun/vIBSMun), no formato 0.000,00"},
          {"pCBS",
           "Reforma tributária: alíquota da CBS (gCBS/pCBS, ou a efetiva com redução), em %"},
          {"vCBS", "Reforma tributária: valor da CBS (gCBS/vCBS), no formato 0.000,00"},
          {"vBCIS",
           "Reforma tributária: base de cálculo do Imposto Seletivo (imposto/IS/vBCIS), no formato "
           "0.000,00"},
          {"pIS", "Reforma tributária: alíquota do Imposto Seletivo (imposto/IS/pIS), em %"},
          {"vIS",
           "Reforma tributária: valor do Imposto Seletivo (imposto/IS/vIS), no formato 0.000,00"},
          {"vUnComLiq",
           "Valor unitário comercial líquido dos tributos cobrados por fora (prod/vUnComLiq); "
           "vazio quando não há"},
          {"vProdLiq",
           "Valor do item líquido dos tributos cobrados por fora (prod/vProdLiq); vazio quando "
           "não há"},
      });
}

void Parametros(report::FieldMeaningTable &t) {
  t.Describe(
      "Parametros",
      "Textos e opções da impressão que não vêm de um grupo só: avisos, protocolo, logotipo, "
      "configuração; uma linha.",
      {
          {"poscanhoto", "Posição do canhoto (configuração PosCanhoto): 0, 1 ou 2"},
          {"ResumoCanhoto",
           "Resumo impresso no canhoto (emissão, destinatário, valor total), quando a configuração "
           "o pede"},
          {"Mensagem0",
           "Aviso sobre a situação da nota (homologação, cancelada, denegada, sem autorização...), "
           "seguido da marca d'água da configuração"},
          {"Imagem", "Caminho do logotipo (configuração Logo); vazio quando não há"},
          {"Sistema", "Linha de crédito do rodapé (configuração Sistema, ou a do programa)"},
          {"Usuario", "\" - \" e o usuário da configuração; vazio quando não há"},
          {"Fax", "\" - FAX \" e o fax da configuração; vazio quando não há"},
          {"Site", "Site do emitente (configuração)"},
          {"Email", "E-mail do emitente (configuração)"},
          {"Desconto", "Título da coluna de desconto: \"%\" ou \"VALOR\", conforme a configuração"},
          {"TotalLiquido",
           "Título da coluna do valor do item: \"LÍQUIDO\" ou \"TOTAL\", conforme a configuração"},
          {"ChaveAcesso_Descricao", "Título do campo da chave de acesso (\"CHAVE DE ACESSO\")"},
          {"Contingencia_ID",
           "Em contingência (FS-DA, formulário de segurança): os 36 dígitos da chave de "
           "contingência"},
          {"Contingencia_Descricao",
           "Título da linha do protocolo (\"PROTOCOLO DE AUTORIZAÇÃO DE USO\", de cancelamento, de "
           "denegação, \"DADOS DA NF-E\"...)"},
          {"Contingencia_Valor",
           "Linha do protocolo: número e data e hora do recebimento (protNFe/infProt/nProt, "
           "dhRecbto), ou a chave de contingência formatada"},
          {"LinhasPorPagina", "Produtos por página (configuração ProdutosPorPagina)"},
          {"LogoExpandido",
           "\"1\" quando o logotipo ocupa o quadro do emitente inteiro (configuração "
           "ExpandirLogoMarca), senão \"0\""},
          {"DESCR_CST",
           "Título da coluna de situação tributária; não preenchido (use Emitente.DESCR_CST)"},
          {"ConsultaAutenticidade",
           "Texto da consulta de autenticidade no portal nacional da NF-e; vazio em contingência"},
          {"sDisplayFormat", "Formato de exibição numérica constante, para o modelo usar"},
          {"iFormato",
           "Formato das casas decimais de quantidade e valor unitário: 0 número de casas, 1 "
           "máscara"},
          {"Casas_qCom", "Casas decimais da quantidade (configuração)"},
          {"Casas_vUnCom", "Casas decimais do valor unitário (configuração)"},
          {"Mask_qCom", "Máscara da quantidade (configuração)"},
          {"Mask_vUnCom", "Máscara do valor unitário (configuração)"},
          {"LogoCarregado", "Imagem do logotipo: o conteúdo do arquivo de Logo"},
          {"QrCodeCarregado",
           "Imagem do QR Code; não preenchido (o QR Code é desenhado a partir de "
           "Identificacao.QrCode)"},
          {"DescricaoViaEstabelec",
           "Nome da via impressa da NFC-e (configuração ViaConsumidor, por exemplo \"Via do "
           "Consumidor\")"},
          {"QtdeItens", "Quantidade de itens da nota (grupos det)"},
          {"ExpandirDadosAdicionaisAuto",
           "\"S\" quando os dados adicionais crescem até caber, \"N\" senão (configuração)"},
          {"ImprimeDescAcrescItem",
           "1 quando se imprimem desconto e acréscimo por item (configuração), senão 0"},
          {"MarcaXml",
           "Marca impressa sobre as páginas quando o XML não confere com a assinatura; vazio "
           "quando confere"},
          {"Cancelada",
           "S quando o documento está cancelado (protocolo de cancelamento ou evento de "
           "cancelamento registrado, no arquivo ou ao lado dele): a marca CANCELADA"},
          {"nProt", "Número do protocolo de autorização (protNFe/infProt/nProt)"},
          {"dhRecbto", "Data e hora do recebimento pela SEFAZ (protNFe/infProt/dhRecbto)"},
          {"Formato",
           "Formato em que o documento é impresso: retrato, paisagem, simplificado, etiqueta, "
           "tipo2, 80mm, 58mm ou a4 (de ide/tpImp, ou de --formato e das configurações "
           "Formato55 e Formato65)"},
          {"LarguraRolo",
           "Largura em mm do rolo do DANFE Simplificado Tipo 2 e da NFC-e (80 ou 58); 0 nas "
           "folhas"},
      });
}

void Totais(report::FieldMeaningTable &t) {
  t.Describe("CalculoImposto", "Totais da nota (grupo total/ICMSTot) e o troco; uma linha.",
             {
                 {"VBC", "Base de cálculo do ICMS (ICMSTot/vBC)"},
                 {"VICMS", "Valor do ICMS (ICMSTot/vICMS)"},
                 {"VBCST", "Base de cálculo do ICMS ST (ICMSTot/vBCST)"},
                 {"VST", "Valor do ICMS ST (ICMSTot/vST)"},
                 {"VProd", "Valor total dos produtos (ICMSTot/vProd)"},
                 {"VFrete", "Valor do frete (ICMSTot/vFrete)"},
                 {"VSeg", "Valor do seguro (ICMSTot/vSeg)"},
                 {"VDesc", "Valor do desconto (ICMSTot/vDesc)"},
                 {"VII", "Valor do imposto de importação (ICMSTot/vII)"},
                 {"VIPI", "Valor do IPI (ICMSTot/vIPI)"},
                 {"VPIS", "Valor do PIS (ICMSTot/vPIS)"},
                 {"VCOFINS", "Valor da COFINS (ICMSTot/vCOFINS)"},
                 {"VOutro", "Outras despesas acessórias (ICMSTot/vOutro)"},
                 {"VNF", "Valor total da nota (ICMSTot/vNF)"},
                 {"VTotTrib", "Valor aproximado total dos tributos (ICMSTot/vTotTrib)"},
                 {"VTribPerc",
                  "Porcentagem dos tributos sobre os produtos, sobre a nota ou a da configuração"},
                 {"VTribFonte",
                  "\"(Fonte: ...)\" com a fonte dos tributos da configuração; vazio quando não há"},
                 {"vTotPago", "Valor pago: produtos mais o troco"},
                 {"vTroco", "Troco (pag/vTroco, ou o da configuração)"},
                 {"ValorApagar", "Valor a pagar: produtos menos desconto mais outras despesas"},
                 {"vICMSUFDest", "ICMS interestadual da UF de destino (ICMSTot/vICMSUFDest)"},
                 {"vICMSUFRemet", "ICMS interestadual da UF do remetente (ICMSTot/vICMSUFRemet)"},
                 {"vFCPUFDest", "Fundo de Combate à Pobreza da UF de destino (ICMSTot/vFCPUFDest)"},
             });
  t.Describe("Transportador",
             "Transportador (grupo transp/transporta) e a modalidade do frete; uma linha.",
             {
                 {"ModFrete", "Modalidade do frete (transp/modFrete), código e descrição"},
                 {"CNPJCPF", "CNPJ ou CPF do transportador (transporta/CNPJ ou CPF), formatado"},
                 {"XNome", "Nome ou razão social (transporta/xNome)"},
                 {"IE", "Inscrição estadual (transporta/IE)"},
                 {"XEnder", "Endereço (transporta/xEnder)"},
                 {"XMun", "Município (transporta/xMun), em maiúsculas sem acentos"},
                 {"UF", "Sigla da UF (transporta/UF)"},
             });
  t.Describe("Veiculo", "Veículo de transporte (grupo transp/veicTransp); uma linha.",
             {
                 {"PLACA", "Placa (veicTransp/placa)"},
                 {"UF", "UF da placa (veicTransp/UF)"},
                 {"RNTC", "Registro Nacional de Transportador de Carga (veicTransp/RNTC)"},
             });
  t.Describe("Volumes", "Volumes transportados (grupo transp/vol); uma linha por volume.",
             {
                 {"QVol", "Quantidade de volumes (vol/qVol)"},
                 {"Esp", "Espécie dos volumes (vol/esp)"},
                 {"Marca", "Marca dos volumes (vol/marca)"},
                 {"NVol", "Numeração dos volumes (vol/nVol)"},
                 {"PesoL", "Peso líquido em kg (vol/pesoL)"},
                 {"PesoB", "Peso bruto em kg (vol/pesoB)"},
             });
  t.Describe("Eventos", "Reservado à impressão de eventos, que este programa não faz; sem linhas.",
             {});
  t.Describe("Duplicatas", "Duplicatas (grupo cobr/dup); uma linha por parcela.",
             {
                 {"NDup", "Número da duplicata (dup/nDup)"},
                 {"DVenc", "Vencimento (dup/dVenc), dd/mm/aaaa"},
                 {"VDup", "Valor da duplicata (dup/vDup)"},
                 {"ChaveNFe", "Identificador da nota (infNFe/@Id, com o prefixo NFe)"},
             });
  t.Describe("ISSQN", "Totais do ISSQN (grupo total/ISSQNtot); uma linha.",
             {
                 {"vSERV", "Valor dos serviços (ISSQNtot/vServ)"},
                 {"vBC", "Base de cálculo do ISS (ISSQNtot/vBC)"},
                 {"vISS", "Valor do ISS (ISSQNtot/vISS)"},
                 {"vDescIncond", "Desconto incondicionado (ISSQNtot/vDescIncond)"},
                 {"vISSRet", "ISS retido (ISSQNtot/vISSRet)"},
             });
  t.Describe(
      "Fatura", "Fatura (grupo cobr/fat); nenhuma ou uma linha.",
      {
          {"iForma",
           "Indicador da forma de pagamento (ide/indPag): 0 à vista, 1 a prazo, 2 outros, 3 "
           "nenhum"},
          {"Pagamento",
           "Título do quadro: \"DADOS DA FATURA\" (leiaute 4.00), ou a forma de pagamento nos "
           "anteriores"},
          {"nFat", "Número da fatura (fat/nFat)"},
          {"vOrig", "Valor original da fatura (fat/vOrig)"},
          {"vDesc", "Desconto da fatura (fat/vDesc)"},
          {"vLiq", "Valor líquido da fatura (fat/vLiq)"},
      });
  Local(t, "LocalRetirada", "Local de retirada (grupo retirada); nenhuma ou uma linha.",
        "retirada");
  Local(t, "LocalEntrega", "Local de entrega (grupo entrega); nenhuma ou uma linha.", "entrega");
  t.Describe(
      "InformacoesAdicionais",
      "Dados adicionais (grupo infAdic), documentos referenciados e avisos de contingência; uma "
      "linha.",
      {
          {"OBS",
           "Texto dos dados adicionais, uma informação por linha: documentos referenciados, "
           "obsFisco, infAdFisco, obsCont, infCpl e o aviso de contingência"},
          {"LinhasOBS", "1 quando há dados adicionais, 0 quando OBS está vazio"},
      });
  t.Describe(
      "Pagamento",
      "Formas de pagamento (grupo pag/detPag); uma linha por pagamento e mais uma para o troco "
      "da configuração.",
      {
          {"tPag",
           "Forma de pagamento (detPag/tPag) por extenso, com a descrição (detPag/xPag) quando "
           "há; \"Troco R$\" na linha do troco"},
          {"vPag", "Valor pago (detPag/vPag), ou o troco"},
          {"vTroco", "Troco; não preenchido (use CalculoImposto.vTroco)"},
          {"CNPJ", "CNPJ da credenciadora do cartão (detPag/card/CNPJ), formatado"},
          {"tBand", "Bandeira do cartão (detPag/card/tBand) por extenso"},
          {"cAut", "Número de autorização da operação com cartão (detPag/card/cAut)"},
      });
  t.Describe("Inutilizacao",
             "Reservado à impressão de inutilização, que este programa não faz; sem linhas.", {});
  t.Describe(
      "ReformaTributaria",
      "Reforma tributária: o quadro \"Total do IBS/CBS/IS\" (grupos total/IBSCBSTot e "
      "total/ISTot); uma linha só na NF-e que traz os grupos da reforma.",
      {
          {"CRT", "Regime tributário do emitente (emit/CRT), código e descrição"},
          {"vBCIBSCBS", "Base de cálculo do IBS e da CBS (IBSCBSTot/vBCIBSCBS)"},
          {"vIBSUF", "IBS da UF (IBSCBSTot/gIBS/gIBSUF/vIBSUF)"},
          {"vIBSMun", "IBS do município (IBSCBSTot/gIBS/gIBSMun/vIBSMun)"},
          {"vIBS", "Total do IBS (IBSCBSTot/gIBS/vIBS)"},
          {"vCBS", "Total da CBS (IBSCBSTot/gCBS/vCBS)"},
          {"vIS", "Total do Imposto Seletivo (ISTot/vIS)"},
          {"TemMono", "\"S\" quando há tributação monofásica (IBSCBSTot/gMono), senão vazio"},
          {"vIBSMono", "IBS monofásico (gMono/vIBSMono)"},
          {"vCBSMono", "CBS monofásica (gMono/vCBSMono)"},
          {"vIBSMonoReten", "IBS monofásico sujeito a retenção (gMono/vIBSMonoReten)"},
          {"vCBSMonoReten", "CBS monofásica sujeita a retenção (gMono/vCBSMonoReten)"},
          {"vIBSMonoRet", "IBS monofásico retido anteriormente (gMono/vIBSMonoRet)"},
          {"vCBSMonoRet", "CBS monofásica retida anteriormente (gMono/vCBSMonoRet)"},
          {"vNFTot", "Valor total da nota com IBS, CBS e IS (total/vNFTot)"},
          {"tpRegimeIBSCBS",
           "Tipo de regime de apuração do IBS e da CBS (emit/tpRegimeIBSCBS); vazio quando não há"},
          {"vIBSSN", "IBS do emitente do Simples Nacional (IBSCBSTot/gTribSN/vIBSSN)"},
          {"vCBSSN", "CBS do emitente do Simples Nacional (IBSCBSTot/gTribSN/vCBSSN)"},
          {"ImprimeVNFTot",
           "\"S\" quando se imprime o valor total com IBS/CBS/IS: vNFTot difere de vNF e a "
           "configuração ValorTotalComIBSCBS o pede; senão nulo"},
      });
}

// Builds the whole table by passing one object by reference through the four section functions. A
// new section function has to be called here, otherwise its sets get no meaning.
report::FieldMeaningTable Montar() {
  report::FieldMeaningTable tabela;
  // No data set is described by more than one of these four calls, and none of them reads what
  // another has written, so a section can be edited without regard to the others.
  Cabecalho(tabela);
  Itens(tabela);
  Parametros(tabela);
  Totais(tabela);
  // Returned by value: the local is moved or built directly in the caller's object, so the
  // finished table is not copied.
  return tabela;
}

}  // namespace

// The only way into this file from outside. The table is built on the first call, and later calls
// get a reference to that same object, which is const and lasts until static objects are destroyed
// at program exit. Callers may therefore keep the reference, but must not use it from code that
// runs after that point.
const report::FieldMeaningTable &SignificadosDosCampos() {
  // It has to be static: an ordinary local would be destroyed on return and leave the reference
  // dangling. C++ runs this initialization once even when several threads make the first call
  // together, the others waiting for it to finish. If Montar throws, the table counts as not built
  // and the next call tries again.
  static const report::FieldMeaningTable tabela = Montar();
  return tabela;
}

}  // namespace lumidoc::danfe
