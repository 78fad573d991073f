// The meanings of the DACTE data sets and fields, one short phrase each, with the XML tag the
// value comes from where there is one. Field names, types and sizes are not repeated here: the
// reference reads them from the data sets.
#include "DacteCamposSignificado.h"

#include <initializer_list>

namespace lumidoc::dacte {

namespace {

using Campo = report::FieldMeaningTable::FieldLine;

// Emitente, Remetente, Expedidor and Recebedor share their fields: %G is the party's XML group
// (emit, rem...), %E its address group (enderEmit, enderReme...).
struct Parte {
  // Key of the data set: DescreverParte hands it to both DescribeDataSet and DescribeField, so the
  // phrases of a party's fields are filed under the same set as its description.
  const char *nome;
  // Used exactly as written. Placeholders are expanded only in the field lines, so this text has
  // to spell out its group, as in "(grupo emit)".
  const char *descricao;
  // Bare tag name without a slash, because the templates supply the separators: "emit" turns
  // "%G/CNPJ" into "emit/CNPJ".
  const char *grupo;
  // Also a bare tag name, always placed below the party's group by the templates: "enderEmit"
  // gives "emit/enderEmit/xLgr".
  const char *endereco;
  // Holds the complete phrase, including its path when there is one, since the wording and not
  // just the group differs from party to party.
  const char *fantasia;  // the XFant line: not every party's is filled
  // Only tested for being empty. Any other text switches the CPais and XPais lines to their fixed
  // "não preenchido" wording, and the text itself does not reach the table.
  const char *pais;      // "" when the country is filled, else why not
  // A complete phrase, because the tag's position varies: the issuer's phone is inside the address
  // group (emit/enderEmit/fone), the other parties' directly under the party (rem/fone).
  const char *telefone;  // where the phone comes from
};

// Describes one party: registers the data set, builds the shared field lines with %G and %E still
// in them, then expands each line for this party. For Remetente the CEP template becomes "CEP
// (rem/enderReme/CEP), no formato 00000-000; vazio quando não há". A field added here appears for
// all four parties that use the function, so it must exist in each of their data sets.
void DescreverParte(report::FieldMeaningTable &tabela, const Parte &parte) {
  // Converted once and reused for every field below. The phrases in this source contain accented
  // UTF-8 text, which is why each conversion to QString goes through fromUtf8.
  const QString conjunto = QString::fromUtf8(parte.nome);
  tabela.DescribeDataSet(conjunto, QString::fromUtf8(parte.descricao));
  // A QString so that isEmpty can choose between the two wordings; a null pointer would count as
  // empty too, as fromUtf8 turns it into a null string.
  const QString pais = QString::fromUtf8(parte.pais);
  // The array behind this list lives as long as campos does, so the loop below may read it. The
  // list must not be returned or stored for later, since copying an initializer_list does not copy
  // its elements.
  const std::initializer_list<Campo> campos = {
      {"CNPJ", "CNPJ ou CPF (%G/CNPJ ou %G/CPF), formatado"},
      {"XNome", "Nome ou razão social (%G/xNome)"},
      {"XFant", parte.fantasia},
      {"XLgr", "Logradouro (%G/%E/xLgr)"},
      {"Nro", "Número do endereço (%G/%E/nro)"},
      {"XCpl", "Complemento (%G/%E/xCpl)"},
      {"XBairro", "Bairro (%G/%E/xBairro)"},
      {"CMun", "Código IBGE do município (%G/%E/cMun)"},
      {"XMun", "Município (%G/%E/xMun), em maiúsculas sem acentos"},
      {"UF", "Sigla da UF (%G/%E/UF)"},
      {"CEP", "CEP (%G/%E/CEP), no formato 00000-000; vazio quando não há"},
      {"CPais", pais.isEmpty() ? "Código do país (%G/%E/cPais)" : "Código do país; não preenchido"},
      {"XPais", pais.isEmpty() ? "Nome do país (%G/%E/xPais)" : "Nome do país; não preenchido"},
      {"Fone", parte.telefone},
      {"IE", "Inscrição estadual (%G/IE)"},
      {"IM", "Inscrição municipal; não preenchida"},
      {"IEST", "Inscrição estadual do substituto tributário; não preenchida"},
      {"CRT", "Código do regime tributário; não preenchido"},
  };
  // Every occurrence is replaced, so the CNPJ line gets its group twice: "CNPJ ou CPF (rem/CNPJ ou
  // rem/CPF), formatado". Lines without a placeholder, such as IM or CRT, pass through unchanged.
  // %E is replaced in the result of the %G step, so a group name must not itself contain "%E". The
  // replacements work on the temporary string, leaving the template as it was for the next party.
  for (const Campo &campo : campos)
    tabela.DescribeField(conjunto, QString::fromUtf8(campo.field),
                         QString::fromUtf8(campo.text)
                             .replace(QStringLiteral("%G"), QString::fromUtf8(parte.grupo))
                             .replace(QStringLiteral("%E"), QString::fromUtf8(parte.endereco)));
}

void Cabecalho(report::FieldMeaningTable &t) {
  t.Describe(
      "Identificacao",
      "Identificação do documento (grupo ide e a chave de acesso); uma linha por documento.",
      {
          {"Versao", "Versão do leiaute; não preenchida (use Parametros.Versao)"},
          {"Id", "Chave de acesso: os 44 dígitos de infCte/@Id"},
          {"Chave", "Chave de acesso em grupos de quatro dígitos separados por espaço"},
          {"CUF", "Código IBGE da UF do emitente (ide/cUF)"},
          {"CCT", "Código numérico que compõe a chave de acesso (ide/cCT)"},
          {"CFOP", "CFOP da prestação (ide/CFOP)"},
          {"NatOp", "Natureza da operação (ide/natOp)"},
          {"forPag", "Forma de pagamento (ide/forPag): \"Pago\", \"A Pagar\" ou \"Outros\""},
          {"Mod_", "Modelo do documento (ide/mod): 57 CT-e, 67 CT-e OS"},
          {"Serie", "Série do documento (ide/serie)"},
          {"NCT", "Número do CT-e (ide/nCT), com pontos a cada três dígitos"},
          {"dhEmi", "Data e hora de emissão (ide/dhEmi)"},
          {"TpImp", "Formato de impressão (ide/tpImp): 1 retrato, 2 paisagem"},
          {"TpEmis", "Tipo de emissão (ide/tpEmis): \"1\" normal, \"5\" contingência"},
          {"CDV", "Dígito verificador da chave de acesso (ide/cDV)"},
          {"TpAmb", "Ambiente (ide/tpAmb): 1 produção, 2 homologação"},
          {"TpCT",
           "Tipo do CT-e (ide/tpCTe): \"Normal\", \"Complemento\", \"Anulação\" ou \"Substituto\""},
          {"ProcEmi",
           "Processo de emissão (ide/procEmi): \"0\" aplicativo do contribuinte, senão vazio"},
          {"VerProc", "Versão do aplicativo emissor (ide/verProc)"},
          {"cMunEmi", "Código IBGE do município de emissão (ide/cMunEnv)"},
          {"xMunEmi", "Município de emissão (ide/xMunEnv)"},
          {"UFEmi", "UF de emissão (ide/UFEnv)"},
          {"modal",
           "Modal (ide/modal): 01 rodoviário, 02 aéreo, 03 aquaviário, 04 ferroviário, 05 "
           "dutoviário, 06 multimodal"},
          {"tpServ",
           "Tipo do serviço (ide/tpServ) por extenso: \"Normal\", \"Subcontratação\", "
           "\"Redespacho\"...; um código que a tabela não conhece, como escrito"},
          {"indGlobalizado", "CT-e globalizado (ide/indGlobalizado): \"Sim\" ou \"Não\""},
          {"ObsGlobalizado", "Observação do CT-e globalizado (infCTeNorm/infGlobalizado/xObs)"},
          {"cMunIni", "Código IBGE do município de início da prestação (ide/cMunIni)"},
          {"xMunIni", "Município de início da prestação (ide/xMunIni)"},
          {"UFIni", "UF de início da prestação (ide/UFIni)"},
          {"cMunFim", "Código IBGE do município de término da prestação (ide/cMunFim)"},
          {"xMunFim", "Município de término da prestação (ide/xMunFim)"},
          {"UFFim", "UF de término da prestação (ide/UFFim)"},
          {"retira", "Retira (ide/retira): \"0\" sim, \"1\" não; vazio no CT-e OS (modelo 67)"},
          {"xDetRetira",
           "Dados relativos à retirada da carga (ide/xDetRetira); vazio no CT-e OS (modelo 67)"},
          {"toma",
           "Tomador do serviço (ide/toma3/toma ou ide/toma4/toma): \"Remetente\", \"Expedidor\", "
           "\"Recebedor\", \"Destinatário\" ou \"Outros\""},
          {"refCTE", "Chave do CT-e referenciado (ide/refCTE)"},
          {"qrCodCTe",
           "Conteúdo do QR Code (infCTeSupl/qrCodCTe, leiaute 4.00); vazio nos leiautes "
           "anteriores"},
          {"ChaveComLetras",
           "\"S\" quando a chave de acesso tem letras (CNPJ alfanumérico): o código de barras "
           "largo vai numa faixa abaixo do cabeçalho; senão vazio"},
      });
  DescreverParte(t, {"Emitente", "Emitente do CT-e (grupo emit); uma linha por documento.", "emit",
                     "enderEmit", "Nome fantasia (emit/xFant)", "não preenchido",
                     "Telefone (emit/enderEmit/fone), formatado"});
  DescreverParte(t,
                 {"Remetente", "Remetente da carga (grupo rem); uma linha por documento.", "rem",
                  "enderReme", "Nome fantasia (rem/xFant)", "", "Telefone (rem/fone), formatado"});
  DescreverParte(
      t, {"Expedidor", "Expedidor da carga (grupo exped); uma linha por documento.", "exped",
          "enderExped", "Nome fantasia; não preenchido", "", "Telefone (exped/fone), formatado"});
  DescreverParte(
      t, {"Recebedor", "Recebedor da carga (grupo receb); uma linha por documento.", "receb",
          "enderReceb", "Nome fantasia; não preenchido", "", "Telefone (receb/fone), formatado"});
  t.Describe("Destinatario", "Destinatário da carga (grupo dest); uma linha por documento.",
             {
                 {"CNPJCPF", "CNPJ ou CPF do destinatário (dest/CNPJ ou dest/CPF), formatado"},
                 {"XNome", "Nome ou razão social (dest/xNome)"},
                 {"XLgr", "Logradouro (dest/enderDest/xLgr)"},
                 {"Nro", "Número do endereço (dest/enderDest/nro)"},
                 {"XCpl", "Complemento (dest/enderDest/xCpl)"},
                 {"XBairro", "Bairro (dest/enderDest/xBairro)"},
                 {"CMun", "Código IBGE do município (dest/enderDest/cMun)"},
                 {"XMun", "Município (dest/enderDest/xMun), em maiúsculas sem acentos"},
                 {"UF", "Sigla da UF (dest/enderDest/UF)"},
                 {"CEP", "CEP (dest/enderDest/CEP), no formato 00000-000; vazio quando não há"},
                 {"CPais", "Código do país (dest/enderDest/cPais)"},
                 {"XPais", "Nome do país (dest/enderDest/xPais)"},
                 {"Fone", "Telefone (dest/fone), formatado"},
                 {"IE", "Inscrição estadual (dest/IE)"},
                 {"ISUF", "Inscrição na SUFRAMA (dest/ISUF)"},
             });
  t.Describe(
      "Tomador",
      "Tomador do serviço: o grupo toma (CT-e OS), o toma4, ou a parte indicada em toma3; uma "
      "linha por documento.",
      {
          {"CNPJ", "CNPJ ou CPF do tomador, formatado"},
          {"IE", "Inscrição estadual do tomador"},
          {"XNome", "Nome ou razão social do tomador"},
          {"XFant", "Nome fantasia do tomador, quando é o remetente ou o toma do CT-e OS"},
          {"Fone", "Telefone do tomador, formatado"},
          {"XLgr", "Logradouro do tomador (enderToma, ou o endereço da parte)"},
          {"Nro", "Número do endereço do tomador"},
          {"XCpl", "Complemento do endereço do tomador"},
          {"XBairro", "Bairro do tomador"},
          {"CMun", "Código IBGE do município do tomador"},
          {"XMun", "Município do tomador, como está no XML"},
          {"UF", "Sigla da UF do tomador"},
          {"CEP", "CEP do tomador, no formato 00000-000; vazio quando não há"},
          {"CPais", "Código do país do tomador"},
          {"XPais", "Nome do país do tomador"},
          {"Email", "E-mail do tomador (toma/email), só no CT-e OS"},
      });
  t.Describe(
      "DadosNotasFiscais",
      "Documentos transportados (infCTeNorm/infDoc: infNF, infNFe, infOutros); uma linha por "
      "documento, nessa ordem.",
      {
          {"tpDoc",
           "Tipo do documento: \"NF\", \"NFe\" ou o tipo de infOutros/tpDoc (\"Declaração\", "
           "\"Dutoviário\", \"CF-e SAT\", \"NFC-e\", \"Outros\")"},
          {"CNPJCPF", "CNPJ ou CPF do remetente (rem/CNPJ ou rem/CPF), formatado"},
          {"Serie", "Série da nota (infNF/serie, ou da chave da NF-e)"},
          {"ChaveAcesso", "Chave de acesso da NF-e (infNFe/chave); vazio nos outros"},
          {"NotaFiscal", "Número do documento (infNF/nDoc, da chave da NF-e ou infOutros/nDoc)"},
          {"TextoImpressao",
           "Linha pronta para imprimir: tipo, documento do remetente, série e número, ou a chave"},
          {"Descricao", "Descrição do outro documento (infOutros/descOutros)"},
          {"DataEmissao", "Data de emissão do outro documento (infOutros/dEmi), dd/mm/aaaa"},
      });
  t.Describe(
      "Parametros",
      "Textos e opções da impressão: avisos, protocolo, logotipo, configuração; uma linha por "
      "documento.",
      {
          {"ResumoCanhoto",
           "Resumo do canhoto (emitente, emissão, tomador, valor a receber), quando a "
           "configuração o pede"},
          {"Mensagem0",
           "Marca d'água da situação: homologação, sem autorização de uso ou cancelado; vazio "
           "quando não há"},
          {"MarcaXml",
           "Marca impressa sobre as páginas quando o XML não confere com a assinatura; vazio "
           "quando confere"},
          {"Cancelada",
           "S quando o documento está cancelado (protocolo de cancelamento ou evento de "
           "cancelamento registrado, no arquivo ou ao lado dele): a marca CANCELADA"},
          {"Versao", "Versão do leiaute: \"2.00\" (infCte/@versao 2), senão \"3.00\""},
          {"Imagem", "Caminho do logotipo (configuração Logo); vazio quando não há"},
          {"Sistema", "Linha de crédito do rodapé (configuração Sistema, ou a do programa)"},
          {"Usuario", "Usuário da configuração"},
          {"Fax", "\" - FAX \" e o fax da configuração; vazio quando não há"},
          {"Site", "Site do emitente (configuração)"},
          {"Email", "E-mail do emitente (configuração)"},
          {"Desconto", "Título do desconto: \"DESC %\" ou \"V.DESC.\", conforme a configuração"},
          {"ChaveAcesso_Descricao", "Título do campo da chave de acesso (\"CHAVE DE ACESSO\")"},
          {"Contingencia_ID",
           "Em contingência sem resposta da SEFAZ: os 36 dígitos da chave de contingência"},
          {"Contingencia_Descricao",
           "Título da linha do protocolo (\"PROTOCOLO DE AUTORIZAÇÃO DE USO\", de cancelamento, "
           "de denegação, \"DADOS DO CT-E\"...)"},
          {"Contingencia_Valor",
           "Linha do protocolo: número e data e hora do recebimento (protCTe/infProt/nProt, "
           "dhRecbto), ou a chave de contingência formatada"},
          {"PrintCanhoto",
           "Posição do canhoto: \"0\" no cabeçalho, \"1\" no rodapé (configuração PosCanhoto)"},
          {"LinhasPorPagina", "Linhas por página; não preenchido"},
          {"LogoCarregado", "Imagem do logotipo: o conteúdo do arquivo de Logo"},
      });
}

void Carga(report::FieldMeaningTable &t) {
  t.Describe(
      "InformacoesAdicionais",
      "Observações (grupos compl e imp/infAdFisco); uma linha por documento.",
      {
          {"OBS", "Observações (compl/xObs) e o aviso de contingência, uma informação por linha"},
          {"infAdFisco",
           "Reservado ao fisco: imp/infAdFisco e compl/ObsFisco (xCampo: xTexto), um por linha"},
          {"ObsCont",
           "Observações do contribuinte (compl/ObsCont: xCampo : xTexto), uma por linha"},
          {"Fluxo_xOrig", "Sigla ou código do aeroporto ou terminal de origem (compl/fluxo/xOrig)"},
          {"Fluxo_xDest",
           "Sigla ou código do aeroporto ou terminal de destino (compl/fluxo/xDest)"},
          {"Fluxo_xRota", "Código da rota de entrega (compl/fluxo/xRota)"},
      });
  t.Describe(
      "Volumes",
      "Carga (infCTeNorm/infCarga) e suas quantidades (infQ); uma linha por quantidade, ou uma "
      "vazia quando não há.",
      {
          {"Produto", "Produto predominante (infCarga/proPred)"},
          {"CaracteristicaCarga", "Outras características da carga (infCarga/xOutCat)"},
          {"ValorServico", "Valor total da carga (infCarga/vCarga)"},
          {"DescTipo", "Tipo da medida (infQ/tpMed)"},
          {"UnMedida",
           "Unidade da medida (infQ/cUnid): \"M3\", \"KG\", \"TON\", \"UND\", \"LT\" ou \"MMBTU\""},
          {"QMedida", "Quantidade (infQ/qCarga)"},
          {"MCub", "Soma das quantidades em metros cúbicos"},
          {"QVol", "Soma das quantidades em unidades"},
      });
  t.Describe("CalculoImposto", "ICMS da prestação (grupo imp/ICMS); uma linha por documento.",
             {
                 {"TXTSITTRIB", "Situação tributária do ICMS (CST) por extenso"},
                 {"VBC", "Base de cálculo do ICMS (vBC; vBCSTRet no CST 60; vBCOutraUF)"},
                 {"PICMS", "Alíquota do ICMS (pICMS; pICMSSTRet no CST 60; pICMSOutraUF)"},
                 {"VICMS", "Valor do ICMS (vICMS; vICMSSTRet no CST 60; vICMSOutraUF)"},
                 {"pRedBC", "Redução da base de cálculo, em % (pRedBC; pRedBCOutraUF)"},
                 {"VICMSST", "ICMS ST; não preenchido"},
                 {"VCREDITO", "Crédito outorgado ou presumido (vCred, CST 60 e 90)"},
                 {"vIndSN", "Indicador do Simples Nacional (ICMSSN/indSN)"},
             });
  t.Describe(
      "ComponentesPrestacao",
      "Componentes do valor da prestação (grupo vPrest/Comp); uma linha por componente, ou uma "
      "vazia quando não há.",
      {
          {"Nome", "Nome do componente (Comp/xNome)"},
          {"Valor", "Valor do componente (Comp/vComp)"},
          {"TotalServico", "Valor total da prestação (vPrest/vTPrest)"},
          {"TotalReceber", "Valor a receber (vPrest/vRec)"},
      });
  t.Describe(
      "Seguro",
      "Seguro da carga (infCTeNorm/seg); uma linha por seguro, ou uma vazia quando não há.",
      {
          {"RESPONSAVEL",
           "Responsável pelo seguro (seg/respSeg) por extenso: \"Remetente\", \"Expedidor\"..."},
          {"NOMESEGURADORA", "Nome da seguradora (seg/xSeg)"},
          {"NUMEROAPOLICE", "Número da apólice (seg/nApol)"},
          {"NUMEROAVERBACAO", "Número da averbação (seg/nAver)"},
      });
}

void Modais(report::FieldMeaningTable &t) {
  t.Describe(
      "ModalRodoviario",
      "Modal rodoviário (infCTeNorm/infModal/rodo); uma linha, só no modal rodoviário do CT-e.",
      {
          {"RNTRC", "RNTRC da empresa transportadora (rodo/RNTRC)"},
          {"DATAPREVISTA", "Data prevista de entrega (rodo/dPrev), dd/mm/aaaa"},
          {"LOTACAO", "Carga lotação (rodo/lota): \"Sim\" ou \"Não\""},
          {"CIOT", "Código Identificador da Operação de Transporte (rodo/CIOT)"},
          {"LACRES", "Números dos lacres (rodo/lacRodo/nLacre), separados por \"/\""},
      });
  t.Describe(
      "Veiculos",
      "Veículos do modal rodoviário (rodo/veic, ou rodoOS/veic no CT-e OS); uma linha por veículo.",
      {
          {"tpVeic", "Tipo do veículo (veic/tpVeic): \"Tração\" ou \"Reboque\""},
          {"placa", "Placa (veic/placa)"},
          {"UF", "UF de licenciamento do veículo (veic/UF)"},
          {"RNTRC", "RNTRC do proprietário (veic/prop/RNTRC quando de terceiro, senão rodo/RNTRC)"},
          {"RENAVAM", "RENAVAM (veic/RENAVAM), no CT-e OS"},
          {"TAF", "Termo de Autorização de Fretamento do emitente (rodoOS/TAF), no CT-e OS"},
          {"NroRegEstadual",
           "Número do registro estadual do emitente (rodoOS/NroRegEstadual), no CT-e OS"},
          {"CPF/CNPJ",
           "CPF ou CNPJ do proprietário (veic/prop, ou do emitente), formatado, no CT-e OS"},
      });
  t.Describe("ValePedagio", "Vale-pedágio do modal rodoviário (rodo/valePed); uma linha por vale.",
             {
                 {"CNPJPg", "CNPJ do responsável pelo pagamento (valePed/CNPJPg), formatado"},
                 {"CNPJForn", "CNPJ da fornecedora (valePed/CNPJForn), formatado"},
                 {"nCompra", "Número do comprovante de compra (valePed/nCompra)"},
                 {"vValePed", "Valor do vale-pedágio (valePed/vValePed)"},
             });
  t.Describe("Motorista", "Motoristas do modal rodoviário (rodo/moto); uma linha por motorista.",
             {
                 {"xNome", "Nome do motorista (moto/xNome)"},
                 {"CPF", "CPF do motorista (moto/CPF), sem formatação"},
             });
  t.Describe("ModalAquaviario", "Modal aquaviário (infModal/aquav); uma linha, só nesse modal.",
             {
                 {"vPrest", "Valor da prestação base de cálculo do AFRMM (aquav/vPrest)"},
                 {"vAFRMM", "Adicional ao frete para renovação da marinha mercante (aquav/vAFRMM)"},
                 {"nBooking", "Número do booking (aquav/nBooking)"},
                 {"nCtrl", "Número de controle (aquav/nCtrl)"},
                 {"xNavio", "Nome do navio (aquav/xNavio)"},
                 {"nViag", "Número da viagem (aquav/nViag), como escrito"},
                 {"direc", "Direção (aquav/direc): \"NORTE\", \"LESTE\", \"SUL\" ou \"OESTE\""},
                 {"prtEmb", "Porto de embarque (aquav/prtEmb)"},
                 {"prtTrans", "Porto de transbordo (aquav/prtTrans)"},
                 {"prtDest", "Porto de destino (aquav/prtDest)"},
                 {"tpNav", "Tipo de navegação (aquav/tpNav): \"INTERIOR\" ou \"CABOTAGEM\""},
                 {"irin", "Irin do navio (aquav/irin)"},
                 {"xBalsa", "Balsas (aquav/balsa/xBalsa), separadas por \",\""},
             });
  t.Describe(
      "ModalAereo", "Modal aéreo (infModal/aereo); uma linha, só nesse modal.",
      {
          {"nMinu", "Número da minuta (aereo/nMinu)"},
          {"nOCA", "Número operacional do conhecimento aéreo (aereo/nOCA)"},
          {"dPrevAereo", "Data prevista de entrega (aereo/dPrevAereo)"},
          {"xLAgEmi", "Lotação da agência emissora (aereo/xLAgEmi)"},
          {"IdT", "Identificação interna do tomador (aereo/IdT)"},
          {"CL", "Classe da tarifa (aereo/tarifa/CL)"},
          {"cTar", "Código da tarifa (aereo/tarifa/cTar)"},
          {"vTar", "Valor da tarifa (aereo/tarifa/vTar)"},
          {"xDime", "Dimensões da carga (aereo/natCarga/xDime)"},
          {"cInfManu",
           "Informações de manuseio (aereo/natCarga/cInfManu), códigos separados por \", \" e "
           "terminados em \".\""},
          {"cIMP", "Carga especial (aereo/natCarga/cIMP)"},
          {"xCaracSer", "Característica adicional do serviço (compl/xCaracSer)"},
          {"xOrig", "Aeroporto de origem (compl/fluxo/xOrig)"},
          {"xDest", "Aeroporto de destino (compl/fluxo/xDest)"},
          {"xRota", "Rota (compl/fluxo/xRota)"},
      });
  t.Describe(
      "MultiModal", "Multimodal (infModal/multimodal); uma linha, só nesse modal.",
      {
          {"COTM", "Número do Certificado do Operador de Transporte Multimodal (multimodal/COTM)"},
          {"indNegociavel", "Indicador de negociável (multimodal/indNegociavel): 0 não, 1 sim"},
          {"xSeg", "Nome da seguradora do multimodal (multimodal/seg/infSeg/xSeg)"},
          {"CNPJ", "CNPJ da seguradora do multimodal (multimodal/seg/infSeg/CNPJ), formatado"},
          {"nApol", "Número da apólice do multimodal (multimodal/seg/nApol)"},
          {"nAver", "Número da averbação do multimodal (multimodal/seg/nAver)"},
      });
  t.Describe("ModalFerroviario", "Modal ferroviário (infModal/ferrov); uma linha, só nesse modal.",
             {
                 {"tpTraf",
                  "Tipo de tráfego (ferrov/tpTraf): \"Próprio\", \"Mútuo\", \"Rodoferroviário\" ou "
                  "\"Rodoviário\""},
                 {"fluxo", "Fluxo ferroviário (ferrov/fluxo)"},
                 {"respFat",
                  "No tráfego mútuo, a ferrovia responsável pelo faturamento (trafMut/respFat)"},
                 {"ferrEmi", "No tráfego mútuo, a ferrovia emitente do CT-e (trafMut/ferrEmi)"},
                 {"vFrete", "Valor do frete do tráfego mútuo (ferrov/trafMut/vFrete)"},
             });
  t.Describe("FerroviasEnvolvidas",
             "Ferrovias envolvidas (ferrov/ferroEnv); uma linha por ferrovia, só no modal "
             "ferroviário.",
             {
                 {"CNPJ", "CNPJ da ferrovia (ferroEnv/CNPJ), formatado"},
                 {"cInt", "Código interno da ferrovia (ferroEnv/cInt)"},
                 {"IE", "Inscrição estadual (ferroEnv/IE)"},
                 {"xNome", "Razão social (ferroEnv/xNome)"},
             });
  t.Describe("Vagoes", "Vagões (ferrov/detVag); uma linha por vagão, só no modal ferroviário.",
             {
                 {"nVag", "Número de identificação do vagão (detVag/nVag)"},
                 {"cap", "Capacidade em toneladas (detVag/cap)"},
                 {"tpVag", "Tipo de vagão (detVag/tpVag)"},
                 {"pesoR", "Peso real em toneladas (detVag/pesoR)"},
                 {"pesoBC", "Peso base de cálculo de frete em toneladas (detVag/pesoBC)"},
             });
  t.Describe("Conteineres",
             "Contêineres (aquav/detCont); uma linha por contêiner, só no modal aquaviário.",
             {
                 {"nCont", "Identificação do contêiner (detCont/nCont)"},
                 {"Lacres", "Lacres do contêiner (detCont/lacre/nLacre), separados por \" / \""},
                 {"Documentos",
                  "Documentos no contêiner, um por linha: \"NF série/número\" (infDoc/infNF) e "
                  "\"NF-e chave\" (infDoc/infNFe), com \" - unid. rateada n\" quando há "
                  "unidRat"},
             });
  t.Describe("ModalDutoviario", "Modal dutoviário (infModal/duto); uma linha, só nesse modal.",
             {
                 {"vTar", "Valor da tarifa (duto/vTar)"},
                 {"dIni", "Data de início da prestação (duto/dIni)"},
                 {"dFim", "Data de fim da prestação (duto/dFim)"},
             });
}

void Outros(report::FieldMeaningTable &t) {
  t.Describe(
      "DocAnterior",
      "Documentos de transporte anteriores (infCTeNorm/docAnt/emiDocAnt); uma linha por "
      "documento, em papel ou eletrônico.",
      {
          {"CNPJCPF", "CNPJ ou CPF do emissor do documento anterior (emiDocAnt/CNPJ ou CPF)"},
          {"xNome", "Nome do emissor (emiDocAnt/xNome)"},
          {"UF", "UF do emissor (emiDocAnt/UF)"},
          {"IE", "Inscrição estadual do emissor (emiDocAnt/IE)"},
          {"Tipo", "Tipo do documento (idDocAntPap/tpDoc: \"CTRC\", \"CTAC\"...), ou \"CT-e\""},
          {"Serie", "Série (idDocAntPap/serie, ou da chave)"},
          {"nDoc", "Número (idDocAntPap/nDoc, ou da chave)"},
          {"dEmi", "Emissão (idDocAntPap/dEmi) dd/mm/aaaa, ou mês/ano da chave (MM/AA)"},
          {"Chave", "Chave do CT-e anterior (idDocAntEle/chCTe)"},
      });
  t.Describe("AnuladoComple",
             "CT-e complementado, anulado ou substituído; uma linha por documento.",
             {
                 {"Chave",
                  "Chave do CT-e complementado (infCteComp/chCTe), anulado (infCteAnu/chCTe) ou "
                  "substituído (infCteSub/chCte); vazio nos outros tipos"},
             });
  t.Describe(
      "Eventos", "Reservado à impressão de eventos, que este programa não faz; sem linhas.",
      {
          {"DescricaoTipoEvento", "Descrição do tipo de evento"},
          {"Modelo", "Modelo do documento do evento"},
          {"Serie", "Série do documento do evento"},
          {"Numero", "Número do documento do evento"},
          {"MesAno", "Mês e ano de emissão do documento"},
          {"Barras", "Chave de acesso para o código de barras"},
          {"ChaveAcesso", "Chave de acesso formatada"},
          {"cOrgao", "Código do órgão que recebe o evento (infEvento/cOrgao)"},
          {"tpAmb", "Ambiente do evento (infEvento/tpAmb)"},
          {"dhEvento", "Data e hora do evento (infEvento/dhEvento)"},
          {"TipoEvento", "Código do tipo de evento (infEvento/tpEvento)"},
          {"DescEvento", "Descrição do evento (descEvento)"},
          {"nSeqEvento", "Número sequencial do evento (infEvento/nSeqEvento)"},
          {"versaoEvento", "Versão do evento"},
          {"cStat", "Código da situação do registro do evento (retEvento/cStat)"},
          {"xMotivo", "Motivo da situação (retEvento/xMotivo)"},
          {"nProt", "Protocolo do registro do evento (retEvento/nProt)"},
          {"dhRegEvento", "Data e hora do registro do evento (retEvento/dhRegEvento)"},
          {"xJust", "Justificativa (xJust)"},
          {"xCondUso", "Condições de uso da carta de correção (xCondUso)"},
          {"grupoAlterado", "Grupo alterado pela carta de correção (grupoAlterado)"},
          {"campoAlterado", "Campo alterado pela carta de correção (campoAlterado)"},
          {"valorAlterado", "Valor alterado pela carta de correção (valorAlterado)"},
          {"nroItemAlterado", "Número do item alterado pela carta de correção (nroItemAlterado)"},
      });
  t.Describe("ProdutosPerigosos", "Produtos perigosos (infCTeNorm/peri); uma linha por produto.",
             {
                 {"nONU", "Número ONU/UN (peri/nONU)"},
                 {"xNomeAE", "Nome apropriado para embarque (peri/xNomeAE)"},
                 {"xClaRisco", "Classe e riscos (peri/xClaRisco)"},
                 {"grEmb", "Grupo de embalagem (peri/grEmb)"},
                 {"qTotProd",
                  "Quantidade total do produto (peri/qTotProd); no modal aéreo com os "
                  "separadores brasileiros (1.234,5)"},
                 {"qVolTipo", "Quantidade e tipo de volumes (peri/qVolTipo)"},
                 {"pontoFulgor", "Ponto de fulgor (peri/pontoFulgor)"},
                 {"qTotEmb",
                  "Quantidade total de volumes contendo artigos perigosos (peri/qTotEmb), só no "
                  "modal aéreo"},
                 {"uniAP", "Unidade da quantidade total (peri/infTotAP/uniAP), só no modal aéreo"},
             });
  t.Describe("VeiculosNovos",
             "Veículos novos transportados (infCTeNorm/veicNovos); uma linha por veículo.",
             {
                 {"Chassi", "Chassi (veicNovos/chassi)"},
                 {"cCor", "Código da cor (veicNovos/cCor)"},
                 {"xCor", "Nome da cor (veicNovos/xCor)"},
                 {"cMod", "Código do modelo (veicNovos/cMod)"},
                 {"vUnit", "Valor unitário do veículo (veicNovos/vUnit)"},
                 {"vFrete", "Frete unitário (veicNovos/vFrete)"},
             });
  t.Describe(
      "Inutilizacao",
      "Reservado à impressão de inutilização de números, que este programa não faz; sem linhas.",
      {
          {"ID", "Identificador do pedido de inutilização (infInut/@Id)"},
          {"CNPJ", "CNPJ do emitente (infInut/CNPJ)"},
          {"nProt", "Protocolo da inutilização (nProt)"},
          {"Modelo", "Modelo do documento (infInut/mod)"},
          {"Serie", "Série (infInut/serie)"},
          {"Ano", "Ano da inutilização (infInut/ano)"},
          {"nCTIni", "Primeiro número inutilizado (infInut/nCTIni)"},
          {"nCTFin", "Último número inutilizado (infInut/nCTFin)"},
          {"xJust", "Justificativa (infInut/xJust)"},
          {"versao", "Versão do leiaute"},
          {"TpAmb", "Ambiente (tpAmb)"},
          {"verAplic", "Versão do aplicativo que processou o pedido (verAplic)"},
          {"cStat", "Código da situação (cStat)"},
          {"xMotivo", "Motivo da situação (xMotivo)"},
          {"cUF", "Código da UF (cUF)"},
          {"dhRecbto", "Data e hora do recebimento (dhRecbto)"},
      });
  t.Describe("InfServico", "Serviço do CT-e OS (infCTeNorm/infServico); uma linha por documento.",
             {
                 {"xDescServ", "Descrição do serviço prestado (infServico/xDescServ)"},
                 {"qCarga", "Quantidade transportada (infServico/infQ/qCarga)"},
             });
  t.Describe("InfTribFed",
             "Tributos federais do CT-e OS (imp/infTribFed); uma linha por documento.",
             {
                 {"vPIS", "Valor do PIS (infTribFed/vPIS)"},
                 {"vCOFINS", "Valor da COFINS (infTribFed/vCOFINS)"},
                 {"vIR", "Valor do imposto de renda (infTribFed/vIR)"},
                 {"vINSS", "Valor do INSS (infTribFed/vINSS)"},
                 {"vCSLL", "Valor da CSLL (infTribFed/vCSLL)"},
             });
  t.Describe("DocReferenciados",
             "Documentos referenciados pelo CT-e OS (infCTeNorm/infDocRef); uma linha por "
             "documento.",
             {
                 {"nDoc", "Número do documento (infDocRef/nDoc)"},
                 {"serie", "Série (infDocRef/serie)"},
                 {"subserie", "Subsérie (infDocRef/subserie)"},
                 {"dEmi", "Data de emissão (infDocRef/dEmi), dd/mm/aaaa"},
                 {"vDoc", "Valor do documento (infDocRef/vDoc)"},
             });
  t.Describe("Percurso", "Percurso (ide/infPercurso); uma linha quando há UF de percurso.",
             {
                 {"UFsPer", "UFs de percurso (infPercurso/UFPer), separadas por \" - \""},
             });
}

// Filled only for a CT-e Simplificado (tpCTe 5 or 6), whose template is DACTE_SIMPLIFICADO.fr3.
void Simplificado(report::FieldMeaningTable &t) {
  t.Describe("Entregas",
             "Entregas do CT-e Simplificado (det): uma linha por dois documentos da entrega "
             "(NF-e, CT-e anterior e as NF-e dele transportadas em parte), os dados da entrega "
             "só na primeira; a entrega sem documento tem a sua linha.",
             {
                 {"Item", "Número da entrega (det/@nItem); vazio nas linhas seguintes"},
                 {"Percurso",
                  "Municípios de início e de término (det/xMunIni, det/xMunFim), \"ORIGEM - "
                  "DESTINO\""},
                 {"VPrest", "Valor da prestação da entrega (det/vPrest)"},
                 {"VRec", "Valor a receber da entrega (det/vRec)"},
                 {"Documento1",
                  "Tipo e chave do documento: \"NF-e\" (det/infNFe/chNFe), \"CT-e ANT.\" ou "
                  "\"CT-e PARC.\" (det/infDocAnt/chCTe, tpPrest 1 ou 2), \"NF-e "
                  "PARC.\" (infDocAnt/infNFeTranspParcial/chNFe)"},
                 {"Documento2", "O documento seguinte, do mesmo modo; vazio quando não há"},
             });
  t.Describe("Simplificado", "Totais do CT-e Simplificado (total) e o CT-e que ele substitui.",
             {
                 {"VTPrest", "Valor total da prestação (total/vTPrest)"},
                 {"VTRec", "Valor total a receber (total/vTRec)"},
                 {"VTPrestLiq", "Valor total líquido da prestação (total/vTPrestLiq)"},
                 {"VTotDFe", "Valor total do documento (total/vTotDFe)"},
                 {"ChaveSubstituida", "Chave do CT-e substituído (infCteSub/chCte), formatada"},
                 {"IBSCBS", "\"S\" quando há IBS/CBS (total/IBSCBSTot ou imp/IBSCBS)"},
                 {"CST", "CST do IBS/CBS (imp/IBSCBS/CST); vazio com total/IBSCBSTot"},
                 {"cClassTrib", "Classificação tributária (imp/IBSCBS/cClassTrib)"},
                 {"VBCIBSCBS", "Base de cálculo (IBSCBSTot/vBCIBSCBS ou gIBSCBS/vBC)"},
                 {"VIBSUF", "IBS da UF (gIBSUF/vIBSUF)"},
                 {"VIBSMun", "IBS do município (gIBSMun/vIBSMun)"},
                 {"VIBS", "Total do IBS (vIBS)"},
                 {"VCBS", "Total da CBS (gCBS/vCBS)"},
             });
}

report::FieldMeaningTable Montar() {
  report::FieldMeaningTable tabela;
  Cabecalho(tabela);
  Carga(tabela);
  Modais(tabela);
  Outros(tabela);
  Simplificado(tabela);
  return tabela;
}

}  // namespace

// The only function here visible outside this source. It hands out one shared table by const
// reference, so callers cannot alter it and need not copy it.
const report::FieldMeaningTable &SignificadosDosCampos() {
  // Built on the first call and then kept until the program ends. C++ guarantees that concurrent
  // first calls build it once and the others wait; if Montar throws, the next call tries again.
  // The reference stays valid until static objects are destroyed, so destructors of other statics
  // should not rely on it.
  static const report::FieldMeaningTable tabela = Montar();
  return tabela;
}

}  // namespace lumidoc::dacte
