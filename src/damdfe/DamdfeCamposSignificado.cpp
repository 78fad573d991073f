// The meanings of the DAMDFE data sets and fields, one short phrase each, with the XML tag the
// value comes from where there is one.
#include "DamdfeCamposSignificado.h"

namespace lumidoc::mdfe {

namespace {

void Cabecalho(report::FieldMeaningTable &t) {
  t.Describe("Identificacao", "Identificação do MDF-e (infMDFe e ide); uma linha.",
             {
                 {"Id", "Chave de acesso, sem o prefixo \"MDFe\" (infMDFe/@Id)"},
                 {"Chave", "Chave de acesso em onze grupos de quatro separados por pontos"},
                 {"ChaveAlfanumerica", "\"1\" quando a chave tem letras (CNPJ alfanumérico)"},
                 {"Versao", "Versão do leiaute (infMDFe/@versao), \"3,00\" ou \"1,00\""},
                 {"Modelo", "Modelo do documento (ide/mod): 58"},
                 {"Serie", "Série (ide/serie)"},
                 {"Numero", "Número do manifesto (ide/nMDF) como 000.000.000"},
                 {"DhEmi", "Data e hora de emissão (ide/dhEmi), dd/mm/aaaa hh:mm:ss"},
                 {"UFIni", "UF de carregamento (ide/UFIni)"},
                 {"UFFim", "UF de descarregamento (ide/UFFim)"},
                 {"Modal", "Código do modal (ide/modal): 1 a 4"},
                 {"ModalDescricao", "Nome do modal: Rodoviário, Aéreo, Aquaviário, Ferroviário"},
                 {"TpAmb", "Ambiente do documento (ide/tpAmb): 1 produção, 2 homologação"},
                 {"TpEmis", "Forma de emissão (ide/tpEmis) com o nome (\"2 - Contingência\")"},
                 {"TpEmit", "Tipo do emitente (ide/tpEmit) com o nome"},
                 {"TpTransp", "Tipo do transportador (ide/tpTransp) com a sigla (ETC, TAC, CTC)"},
                 {"MunCarrega", "Municípios de carregamento (infMunCarrega/xMunCarrega)"},
                 {"Percurso", "UFs do percurso (infPercurso/UFPer), separadas por \" / \""},
                 {"DhIniViagem", "Previsão de início da viagem (ide/dhIniViagem)"},
                 {"CargaPosterior", "\"Sim\" quando ide/indCarregaPosterior é 1"},
                 {"QrCode",
                  "Conteúdo do QR Code (infMDFeSupl/qrCodMDFe) quando é um endereço http(s) com "
                  "a chave deste MDF-e em chMDFe; senão vazio"},
                 {"QrCodeAviso",
                  "\"QR Code do XML não corresponde a este MDF-e\" quando o XML traz um QR Code "
                  "que não é o dele"},
                 {"Protocolo",
                  "Número e data e hora do protocolo (protMDFe/infProt/nProt e dhRecbto) de um "
                  "manifesto autorizado (cStat 100, 101 ou 103); vazio para outra resposta"},
             });
  t.Describe("Emitente", "Emitente do manifesto (emit); uma linha.",
             {
                 {"CNPJCPF", "CNPJ ou CPF formatado (emit/CNPJ ou CPF)"},
                 {"IE", "Inscrição estadual (emit/IE)"},
                 {"XNome", "Razão social (emit/xNome)"},
                 {"XFant", "Nome fantasia (emit/xFant)"},
                 {"XLgr", "Logradouro (enderEmit/xLgr)"},
                 {"Nro", "Número (enderEmit/nro)"},
                 {"XCpl", "Complemento (enderEmit/xCpl)"},
                 {"XBairro", "Bairro (enderEmit/xBairro)"},
                 {"XMun", "Município (enderEmit/xMun)"},
                 {"UF", "UF (enderEmit/UF)"},
                 {"CEP", "CEP formatado (enderEmit/CEP)"},
                 {"Fone", "Telefone (enderEmit/fone)"},
                 {"Email", "E-mail (enderEmit/email)"},
                 {"RNTRC", "RNTRC do modal rodoviário (rodo/infANTT/RNTRC)"},
             });
  t.Describe("Totais", "Totais do manifesto (tot); uma linha.",
             {
                 {"QCTe", "Quantidade de CT-e (tot/qCTe; qCT no leiaute 1.00)"},
                 {"QNFe", "Quantidade de NF-e (tot/qNFe; qNF no leiaute 1.00)"},
                 {"QMDFe", "Quantidade de MDF-e referenciados (tot/qMDFe)"},
                 {"VCarga", "Valor total da carga (tot/vCarga)"},
                 {"Unidade", "Unidade do peso (tot/cUnid): KG ou TON"},
                 {"QCarga", "Peso bruto total (tot/qCarga)"},
             });
}

void Rodoviario(report::FieldMeaningTable &t) {
  t.Describe(
      "Veiculos", "Veículos do modal rodoviário: o de tração e os reboques, nesta ordem.",
      {
          {"Tipo", "\"Tração\" (veicTracao) ou \"Reboque\" (veicReboque)"},
          {"Placa", "Placa (placa)"},
          {"RENAVAM", "RENAVAM (RENAVAM)"},
          {"UF", "UF de licenciamento (UF)"},
          {"RNTRC", "RNTRC do proprietário (prop/RNTRC), senão o do emitente"},
          {"Tara", "Tara em kg (tara)"},
          {"CapKG", "Capacidade em kg (capKG)"},
          {"Proprietario", "Nome e CNPJ/CPF do proprietário (prop), quando não é o emitente"},
      });
  t.Describe("Condutores",
             "Condutores: os do veículo de tração e os incluídos por evento registrado (110114).",
             {
                 {"CPF", "CPF formatado (condutor/CPF)"},
                 {"XNome", "Nome (condutor/xNome)"},
                 {"Inclusao", "Para um condutor incluído por evento: data e protocolo do registro"},
             });
  t.Describe("ValePedagio", "Dispositivos de vale-pedágio (valePed/disp).",
             {
                 {"CNPJForn", "CNPJ da fornecedora (disp/CNPJForn)"},
                 {"CNPJPg", "CNPJ ou CPF do responsável pelo pagamento (disp/CNPJPg ou CPFPg)"},
                 {"NCompra", "Número do comprovante de compra (disp/nCompra)"},
                 {"VValePed", "Valor do vale-pedágio (disp/vValePed)"},
             });
  t.Describe("CIOT", "Códigos identificadores da operação de transporte (infCIOT).",
             {
                 {"CIOT", "Código (infCIOT/CIOT; rodo/CIOT no leiaute 1.00)"},
                 {"CNPJCPF", "CNPJ ou CPF do responsável (infCIOT/CNPJ ou CPF)"},
             });
  t.Describe("Contratantes", "Contratantes do serviço de transporte (infContratante).",
             {
                 {"XNome", "Nome (infContratante/xNome)"},
                 {"CNPJCPF", "CNPJ, CPF ou identificação de estrangeiro"},
             });
  t.Describe("Pagamentos", "Pagamentos do frete (infANTT/infPag).",
             {
                 {"XNome", "Nome do responsável pelo pagamento (infPag/xNome)"},
                 {"CNPJCPF", "CNPJ, CPF ou identificação de estrangeiro do responsável"},
                 {"VContrato", "Valor total do contrato (infPag/vContrato)"},
                 {"Forma", "\"À vista\" ou \"A prazo\" (infPag/indPag)"},
                 {"Componentes", "Componentes do pagamento (Comp): tipo, descrição e valor"},
                 {"Parcelas", "Parcelas (infPrazo): número, vencimento e valor"},
                 {"Banco", "Dados bancários (infBanc): chave PIX, instituição ou banco e agência"},
             });
}

void OutrosModais(report::FieldMeaningTable &t) {
  t.Describe("Aereo", "Modal aéreo (aereo); uma linha quando o modal é 2.",
             {
                 {"Aeronave", "Marca de nacionalidade e matrícula (nac e matr)"},
                 {"NVoo", "Número do voo (nVoo)"},
                 {"DVoo", "Data do voo (dVoo)"},
                 {"CAerEmb", "Aeródromo de embarque (cAerEmb)"},
                 {"CAerDes", "Aeródromo de destino (cAerDes)"},
             });
  t.Describe(
      "Aquaviario", "Modal aquaviário (aquav); uma linha quando o modal é 3.",
      {
          {"Irin", "IRIN da embarcação (irin)"},
          {"TpEmb", "Tipo de embarcação (tpEmb)"},
          {"CEmbar", "Código da embarcação (cEmbar)"},
          {"XEmbar", "Nome da embarcação (xEmbar)"},
          {"NViag", "Número da viagem (nViag)"},
          {"PortoEmbarque", "Porto de embarque (cPrtEmb)"},
          {"PortoDestino", "Porto de destino (cPrtDest)"},
          {"TermCarreg", "Terminais de carregamento (infTermCarreg): código - nome"},
          {"TermDescarreg", "Terminais de descarregamento (infTermDescarreg): código - nome"},
          {"Comboio", "Embarcações do comboio (infEmbComb): código e balsa"},
          {"UnidadesVazias",
           "Unidades de carga e de transporte vazias (infUnidCargaVazia, infUnidTranspVazia)"},
      });
  t.Describe("Ferroviario", "Composição do trem (ferrov/trem); uma linha quando o modal é 4.",
             {
                 {"XPref", "Prefixo do trem (xPref)"},
                 {"DhTrem", "Data e hora de liberação do trem (dhTrem)"},
                 {"XOri", "Origem do trem (xOri)"},
                 {"XDest", "Destino do trem (xDest)"},
                 {"QVag", "Quantidade de vagões carregados (qVag)"},
             });
  t.Describe("Vagoes", "Vagões do trem (ferrov/vag).",
             {
                 {"Serie", "Série de identificação do vagão (serie)"},
                 {"NVag", "Número de identificação do vagão (nVag)"},
                 {"NSeq", "Sequência do vagão na composição (nSeq)"},
                 {"TU", "Tonelada útil (TU)"},
             });
}

void Outros(report::FieldMeaningTable &t) {
  t.Describe("Documentos",
             "Documentos vinculados, por município de descarregamento (infDoc/infMunDescarga), "
             "na ordem do XML: CT-e, NF-e e MDF-e.",
             {
                 {"Municipio", "Código e nome do município de descarregamento"},
                 {"Tipo", "\"CT-e\", \"NF-e\" ou \"MDF-e\""},
                 {"Chave",
                  "Chave de acesso em grupos de quatro (chCTe, chNFe, chMDFe); no leiaute 1.00, "
                  "série e número do documento em papel"},
                 {"Reentrega", "\"Sim\" quando indReentrega é 1"},
                 {"Unidades", "Unidades de transporte e de carga (infUnidTransp, infUnidCarga)"},
                 {"Perigosos", "Produtos perigosos (peri): número ONU, nome, classe e quantidade"},
                 {"Detalhe", "O que a linha mostra sob a chave: unidades, perigosos e reentrega"},
             });
  t.Describe("Seguros", "Seguros da carga (seg).",
             {
                 {"Responsavel", "Responsável pelo seguro (infResp): tipo e CNPJ/CPF"},
                 {"Seguradora", "Nome e CNPJ da seguradora (infSeg)"},
                 {"NApol", "Número da apólice (nApol)"},
                 {"NAver", "Números das averbações (nAver), separados por vírgula"},
             });
  t.Describe("ProdutoPredominante", "Produto predominante (prodPred); uma linha quando há.",
             {
                 {"TpCarga", "Tipo de carga (tpCarga) com o nome"},
                 {"XProd", "Descrição do produto (xProd)"},
                 {"CEAN", "GTIN do produto (cEAN)"},
                 {"NCM", "Código NCM (NCM)"},
                 {"LocalCarrega", "Local de carregamento da lotação: CEP ou latitude e longitude"},
                 {"LocalDescarrega", "Local de descarregamento da lotação"},
             });
  t.Describe("InformacoesAdicionais", "Informações adicionais e listas do manifesto; uma linha.",
             {
                 {"InfAdFisco", "Informações de interesse do fisco (infAdic/infAdFisco)"},
                 {"InfCpl", "Informações complementares (infAdic/infCpl)"},
                 {"Lacres", "Lacres do manifesto (lacres/nLacre), separados por vírgula"},
                 {"AutXML", "CNPJ/CPF autorizados a obter o XML (autXML)"},
                 {"RespTec", "Responsável técnico (infRespTec): CNPJ, contato, e-mail, telefone"},
             });
  t.Describe("Eventos",
             "Eventos registrados pela SEFAZ que o arquivo traz: cancelamento, encerramento e "
             "inclusão de condutor (cStat 135, 136 ou 155 para esta chave).",
             {
                 {"Descricao", "O evento, a data do registro e o protocolo"},
             });
  t.Describe(
      "Parametros", "Marcas e configuração da impressão; uma linha.",
      {
          {"Situacao",
           "Marca sobre as páginas: \"MDF-e CANCELADO\", \"ENCERRADO\" ou a falta de "
           "protocolo; vazia para um manifesto autorizado"},
          {"Homologacao", "\"1\" quando o documento ou o protocolo é do ambiente de homologação"},
          {"Contingencia", "Em contingência (ide/tpEmis 2): o aviso das 168 horas"},
          {"ProtocoloTexto",
           "Texto do quadro do protocolo em homologação, em contingência ou sem protocolo"},
          {"ProtocoloRotulo",
           "Título do quadro do protocolo: de autorização de uso, de cancelamento (cStat 101) ou "
           "de encerramento (cStat 103)"},
          {"Formato", "\"retrato\" ou \"paisagem\" (--formato ou DAMDFE/Formato)"},
          {"MarcaXml", "Marca do documento cujo XML não confere com a assinatura"},
          {"Sistema", "Linha de crédito do rodapé (configuração Sistema)"},
          {"Usuario", "Usuário da configuração"},
          {"LogoCarregado", "Imagem do logotipo: o conteúdo do arquivo de Logo"},
      });
}

report::FieldMeaningTable Montar() {
  report::FieldMeaningTable tabela;
  Cabecalho(tabela);
  Rodoviario(tabela);
  OutrosModais(tabela);
  Outros(tabela);
  return tabela;
}

}  // namespace

const report::FieldMeaningTable &SignificadosDosCampos() {
  static const report::FieldMeaningTable tabela = Montar();
  return tabela;
}

}  // namespace lumidoc::mdfe
