// The DAMDFE data sets: their fields and how one MDF-e fills them. Texts are written as the
// page shows them (codes with their names, numbers of parties and keys formatted), so that the
// template only places them.
#include <QFile>
#include <initializer_list>
#include <string>
#include <string_view>

#include "LmdDFeUtil.h"
#include "LmdMDFeDAMDFEFR.h"
#include "LmdUtil.h"
#include "LmdValidador.h"

namespace lumidoc::mdfe {

namespace {

using enum report::FieldType;

QString Q(std::string_view texto) {
  return QString::fromUtf8(texto.data(), static_cast<qsizetype>(texto.size()));
}

// A new row of `tabela`, posted when the writer goes out of scope.
class Linha {
 public:
  explicit Linha(report::DataSet &tabela) : tabela_(tabela) { tabela_.Append(); }
  ~Linha() { tabela_.Post(); }
  Linha(const Linha &) = delete;
  Linha &operator=(const Linha &) = delete;
  Linha &operator()(const char *campo, std::string_view valor) {
    return Valor(campo, report::Value(Q(valor)));
  }
  Linha &operator()(const char *campo, const char *valor) {
    return (*this)(campo, std::string_view(valor));
  }
  Linha &operator()(const char *campo, double valor) { return Valor(campo, report::Value(valor)); }
  Linha &operator()(const char *campo, int32_t valor) {
    return Valor(campo, report::Value(static_cast<qint32>(valor)));
  }

 private:
  Linha &Valor(const char *campo, const report::Value &valor) {
    tabela_.SetValue(QString::fromLatin1(campo), valor);
    return *this;
  }
  report::DataSet &tabela_;
};

// The name of a code of the layout's tables, after it: "1 - Rodoviário"; the code alone when
// the table does not have it.
struct Nome {
  std::string_view codigo, nome;
};
std::string Descrito(std::string_view codigo, std::initializer_list<Nome> tabela) {
  for (const Nome &n : tabela)
    if (n.codigo == codigo) return std::string(codigo) + " - " + std::string(n.nome);
  return std::string(codigo);
}

std::string NomeDoModal(std::string_view modal) {
  if (modal == "1") return "Rodoviário";
  if (modal == "2") return "Aéreo";
  if (modal == "3") return "Aquaviário";
  if (modal == "4") return "Ferroviário";
  return {};
}

std::string DataHora(TDateTime valor) {
  return valor == 0 ? std::string() : FormatDateTimeBr(valor, "dd/mm/yyyy hh:nn:ss");
}
std::string Data(TDateTime valor) {
  return valor == 0 ? std::string() : FormatDateTimeBr(valor, "dd/mm/yyyy");
}

// CNPJ or CPF by its length; anything else (a foreign id, letters of a broken number) as written.
std::string Documento(const std::string &numero) {
  if (numero.size() == 14 || numero.size() == 11) return FormatarCNPJouCPF(numero);
  return numero;
}

std::string Juntar(const std::vector<std::string> &partes, std::string_view separador) {
  std::string texto;
  for (const std::string &parte : partes) {
    if (parte.empty()) continue;
    if (!texto.empty()) texto += separador;
    texto += parte;
  }
  return texto;
}

// The MDF-e key in the official model's form: eleven groups of four joined by dots.
std::string ChaveComPontos(std::string_view chave) {
  std::string texto = FormatarChaveAcesso(chave);
  for (char &c : texto)
    if (c == ' ') c = '.';
  return texto;
}

// The QR code of the manifest as the layout writes it: an http(s) address whose chMDFe is this
// manifest's key. Outside the signed element, a QR code of another document (or of none) must
// not be printed as if it were this one's: such a code gives "".
std::string QrCodeDoManifesto(const TMDFe &m) {
  const std::string &qr = m.qrCodMDFe;
  if (!qr.starts_with("http://") && !qr.starts_with("https://")) return {};
  const size_t consulta = qr.find('?');
  if (consulta == std::string::npos) return {};
  const std::string esperado = "chMDFe=" + m.Chave();
  for (size_t at = consulta + 1; at < qr.size();) {
    const size_t fim = std::min(qr.find('&', at), qr.size());
    if (std::string_view(qr).substr(at, fim - at) == esperado) return qr;
    at = fim + 1;
  }
  return {};
}

bool TemLetra(std::string_view texto) {
  for (char c : texto)
    if (c >= 'A' && c <= 'Z') return true;
  return false;
}

std::string BytesDoLogo(const std::string &logo) {
  QFile arquivo(Q(logo));
  if (arquivo.exists() && arquivo.open(QIODevice::ReadOnly)) {
    const QByteArray bytes = arquivo.readAll();
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
  }
  return logo;
}

std::string Local(const TLocal &l) {
  if (!l.CEP.empty()) return "CEP " + FormatarCEP(l.CEP);
  if (l.latitude.empty() && l.longitude.empty()) return {};
  return "Lat. " + l.latitude + " Long. " + l.longitude;
}

std::string Unidades(const TDocumentoVinculado &d) {
  std::vector<std::string> partes;
  for (const TUnidTransp &u : d.infUnidTransp) {
    std::string texto = "Unid. transp. " + u.idUnidTransp;
    std::vector<std::string> cargas;
    for (const TUnidCarga &c : u.infUnidCarga) cargas.push_back(c.idUnidCarga);
    if (!cargas.empty()) texto += " (carga " + Juntar(cargas, ", ") + ")";
    partes.push_back(texto);
  }
  return Juntar(partes, "; ");
}

std::string Perigosos(const TDocumentoVinculado &d) {
  std::vector<std::string> partes;
  for (const TPeri &p : d.peri)
    partes.push_back(Juntar({"ONU " + p.nONU, p.xNomeAE, p.xClaRisco, p.qTotProd}, " "));
  return Juntar(partes, "; ");
}

}  // namespace

void TLmdMDFeDAMDFEFR::DefinirCampos() {
  cdsIdentificacao.AddFields({
      {"Id", Text, 44},          {"Chave", Text, 60},         {"ChaveAlfanumerica", Text, 1},
      {"Versao", Text, 4},       {"Modelo", Text, 2},         {"Serie", Text, 3},
      {"Numero", Text, 11},      {"DhEmi", Text, 19},         {"UFIni", Text, 2},
      {"UFFim", Text, 2},        {"Modal", Text, 1},          {"ModalDescricao", Text, 20},
      {"TpAmb", Text, 1},        {"TpEmis", Text, 40},        {"TpEmit", Text, 80},
      {"TpTransp", Text, 10},    {"MunCarrega", Text, 0},     {"Percurso", Text, 0},
      {"DhIniViagem", Text, 19}, {"CargaPosterior", Text, 3}, {"QrCode", Text, 1000},
      {"QrCodeAviso", Text, 60}, {"Protocolo", Text, 40},
  });
  cdsEmitente.AddFields({
      {"CNPJCPF", Text, 18},
      {"IE", Text, 20},
      {"XNome", Text, 60},
      {"XFant", Text, 60},
      {"XLgr", Text, 60},
      {"Nro", Text, 60},
      {"XCpl", Text, 60},
      {"XBairro", Text, 60},
      {"XMun", Text, 60},
      {"UF", Text, 2},
      {"CEP", Text, 9},
      {"Fone", Text, 20},
      {"Email", Text, 60},
      {"RNTRC", Text, 8},
  });
  cdsTotais.AddFields({
      {"QCTe", Integer},
      {"QNFe", Integer},
      {"QMDFe", Integer},
      {"VCarga", Float},
      {"Unidade", Text, 3},
      {"QCarga", Float},
  });
  cdsVeiculos.AddFields({
      {"Tipo", Text, 10},
      {"Placa", Text, 7},
      {"RENAVAM", Text, 11},
      {"UF", Text, 2},
      {"RNTRC", Text, 8},
      {"Tara", Float},
      {"CapKG", Float},
      {"Proprietario", Text, 0},
  });
  cdsCondutores.AddFields({{"CPF", Text, 14}, {"XNome", Text, 60}, {"Inclusao", Text, 0}});
  cdsValePedagio.AddFields(
      {{"CNPJForn", Text, 18}, {"CNPJPg", Text, 18}, {"NCompra", Text, 20}, {"VValePed", Float}});
  cdsCIOT.AddFields({{"CIOT", Text, 12}, {"CNPJCPF", Text, 18}});
  cdsContratantes.AddFields({{"XNome", Text, 60}, {"CNPJCPF", Text, 20}});
  cdsPagamentos.AddFields({{"XNome", Text, 60},
                           {"CNPJCPF", Text, 20},
                           {"VContrato", Float},
                           {"Forma", Text, 10},
                           {"Componentes", Text, 0},
                           {"Parcelas", Text, 0},
                           {"Banco", Text, 0}});
  cdsAereo.AddFields({{"Aeronave", Text, 20},
                      {"NVoo", Text, 9},
                      {"DVoo", Text, 10},
                      {"CAerEmb", Text, 4},
                      {"CAerDes", Text, 4}});
  cdsAquaviario.AddFields({{"Irin", Text, 10},
                           {"TpEmb", Text, 2},
                           {"CEmbar", Text, 10},
                           {"XEmbar", Text, 60},
                           {"NViag", Text, 10},
                           {"PortoEmbarque", Text, 5},
                           {"PortoDestino", Text, 5},
                           {"TermCarreg", Text, 0},
                           {"TermDescarreg", Text, 0},
                           {"Comboio", Text, 0},
                           {"UnidadesVazias", Text, 0}});
  cdsFerroviario.AddFields({{"XPref", Text, 10},
                            {"DhTrem", Text, 19},
                            {"XOri", Text, 3},
                            {"XDest", Text, 3},
                            {"QVag", Integer}});
  cdsVagoes.AddFields({{"Serie", Text, 3}, {"NVag", Text, 8}, {"NSeq", Text, 3}, {"TU", Float}});
  cdsDocumentos.AddFields({{"Municipio", Text, 70},
                           {"Tipo", Text, 5},
                           {"Chave", Text, 60},
                           {"Reentrega", Text, 3},
                           {"Unidades", Text, 0},
                           {"Perigosos", Text, 0},
                           // what the row adds under the key: units, dangerous goods, re-delivery
                           {"Detalhe", Text, 0}});
  cdsSeguros.AddFields(
      {{"Responsavel", Text, 0}, {"Seguradora", Text, 0}, {"NApol", Text, 20}, {"NAver", Text, 0}});
  cdsProdutoPredominante.AddFields({{"TpCarga", Text, 40},
                                    {"XProd", Text, 120},
                                    {"CEAN", Text, 14},
                                    {"NCM", Text, 8},
                                    {"LocalCarrega", Text, 40},
                                    {"LocalDescarrega", Text, 40}});
  cdsInformacoesAdicionais.AddFields({{"InfAdFisco", Text, 0},
                                      {"InfCpl", Text, 0},
                                      {"Lacres", Text, 0},
                                      {"AutXML", Text, 0},
                                      {"RespTec", Text, 0}});
  cdsEventos.AddFields({{"Descricao", Text, 0}});
  cdsParametros.AddFields({
      {"Situacao", Text, 60},  // the mark across the pages: cancelled, closed, no fiscal value
      {"Homologacao", Text, 1},
      {"Contingencia", Text, 0},
      {"ProtocoloTexto", Text, 0},
      {"ProtocoloRotulo", Text, 40},
      {"Formato", Text, 8},
      {"MarcaXml", Text, 0},
      {"Sistema", Text, 0},
      {"Usuario", Text, 0},
      {"LogoCarregado", Blob},
  });
}

void TLmdMDFeDAMDFEFR::CarregarDados(const TMDFe &mdfe) {
  FMDFe = &mdfe;
  for (report::DataSet *tabela : FDataSets) tabela->Clear();
  CarregaIdentificacao();
  CarregaEmitente();
  CarregaTotais();
  CarregaRodoviario();
  CarregaOutrosModais();
  CarregaDocumentos();
  CarregaComplementares();
  CarregaEventos();
  CarregaParametros();
  for (report::DataSet *tabela : FDataSets) tabela->First();
}

void TLmdMDFeDAMDFEFR::CarregaIdentificacao() {
  const TMDFe &m = *FMDFe;
  const TIde &ide = m.ide;
  std::vector<std::string> municipios;
  for (const TInfMunCarrega &mun : ide.infMunCarrega) municipios.push_back(mun.xMunCarrega);
  const std::string chave = m.Chave();
  const TProtMDFe &p = m.procMDFe;
  Linha{cdsIdentificacao}("Id", chave)("Chave", ChaveComPontos(chave))(
      "ChaveAlfanumerica", TemLetra(chave) ? "1" : "0")("Versao", FormatFloatBr(m.versao, "0.00"))(
      "Modelo", std::to_string(ide.mod))("Serie", std::to_string(ide.serie))(
      "Numero", FormatarNumeroDocumentoFiscal(std::to_string(ide.nMDF)))(
      "DhEmi", DataHora(ide.dhEmi))("UFIni", ide.UFIni)("UFFim", ide.UFFim)("Modal", ide.modal)(
      "ModalDescricao", NomeDoModal(ide.modal))("TpAmb", ide.tpAmb)(
      "TpEmis",
      Descrito(ide.tpEmis, {{"1", "Normal"}, {"2", "Contingência"}, {"3", "Regime Especial NFF"}}))(
      "TpEmit",
      Descrito(ide.tpEmit, {{"1", "Prestador de serviço de transporte"},
                            {"2", "Transportador de carga própria"},
                            {"3", "Prestador de serviço de transporte (CT-e globalizado)"}}))(
      "TpTransp", Descrito(ide.tpTransp, {{"1", "ETC"}, {"2", "TAC"}, {"3", "CTC"}}))(
      "MunCarrega", Juntar(municipios, ", "))("Percurso", Juntar(ide.infPercurso, " / "))(
      "DhIniViagem", DataHora(ide.dhIniViagem))("CargaPosterior",
                                                ide.indCarregaPosterior == "1" ? "Sim" : "")(
      "QrCode", QrCodeDoManifesto(m))("QrCodeAviso",
                                      !m.qrCodMDFe.empty() && QrCodeDoManifesto(m).empty()
                                          ? "QR Code do XML não corresponde a este MDF-e"
                                          : "")(
      "Protocolo", Autorizado(m) ? p.nProt + " " + DataHora(p.dhRecbto) : std::string());
}

void TLmdMDFeDAMDFEFR::CarregaEmitente() {
  const TEmit &e = FMDFe->emit;
  const TEnderEmit &a = e.enderEmit;
  Linha{cdsEmitente}("CNPJCPF", Documento(e.CNPJCPF))("IE", e.IE)("XNome", e.xNome)(
      "XFant", e.xFant)("XLgr", a.xLgr)("Nro", a.nro)("XCpl", a.xCpl)("XBairro", a.xBairro)(
      "XMun", a.xMun)("UF", a.UF)("CEP", a.CEP.empty() ? std::string() : FormatarCEP(a.CEP))(
      "Fone", a.fone)("Email", a.email)("RNTRC", FMDFe->infModal.rodo.RNTRC);
}

void TLmdMDFeDAMDFEFR::CarregaTotais() {
  const TTot &t = FMDFe->tot;
  Linha{cdsTotais}("QCTe", t.qCTe)("QNFe", t.qNFe)("QMDFe", t.qMDFe)("VCarga", t.vCarga)(
      "Unidade", t.cUnid == "02"   ? "TON"
                 : t.cUnid == "01" ? "KG"
                                   : t.cUnid)("QCarga", t.qCarga);
}

void TLmdMDFeDAMDFEFR::CarregaRodoviario() {
  if (FMDFe->ide.modal != "1") return;
  const TRodo &r = FMDFe->infModal.rodo;
  const auto veiculo = [&](const TVeiculo &v, const char *tipo) {
    Linha{cdsVeiculos}("Tipo", tipo)("Placa", v.placa)("RENAVAM", v.RENAVAM)("UF", v.UF)(
        "RNTRC", v.temProp && !v.prop.RNTRC.empty() ? v.prop.RNTRC : r.RNTRC)("Tara", v.tara)(
        "CapKG", v.capKG)(
        "Proprietario",
        v.temProp ? Juntar({v.prop.xNome, Documento(v.prop.CNPJCPF)}, " - ") : std::string());
  };
  if (!r.veicTracao.placa.empty()) veiculo(r.veicTracao, "Tração");
  for (const TVeiculo &v : r.veicReboque) veiculo(v, "Reboque");
  for (const TCondutor &c : r.veicTracao.condutor)
    Linha{cdsCondutores}("CPF", FormatarCPF(c.CPF))("XNome", c.xNome)("Inclusao", "");
  for (const TCondutorIncluido &c : FMDFe->eventos.condutoresIncluidos)
    Linha{cdsCondutores}("CPF", FormatarCPF(c.condutor.CPF))("XNome", c.condutor.xNome)(
        "Inclusao",
        "incluído em " + DataHora(c.registro.dhRegEvento) + ", protocolo " + c.registro.nProt);
  for (const TDispValePed &d : r.valePed)
    Linha{cdsValePedagio}("CNPJForn", Documento(d.CNPJForn))("CNPJPg", Documento(d.CNPJPg))(
        "NCompra", d.nCompra)("VValePed", d.vValePed);
  for (const TInfCIOT &c : r.infCIOT)
    Linha{cdsCIOT}("CIOT", c.CIOT)("CNPJCPF", Documento(c.CNPJCPF));
  for (const TInfContratante &c : r.infContratante)
    Linha{cdsContratantes}("XNome", c.xNome)("CNPJCPF", Documento(c.CNPJCPF));
  for (const TInfPag &p : r.infPag) {
    std::vector<std::string> componentes, parcelas;
    for (const TComp &c : p.Comp)
      componentes.push_back(Juntar({Descrito(c.tpComp, {{"01", "Vale Pedágio"},
                                                        {"02", "Impostos, taxas e contribuições"},
                                                        {"03", "Despesas"},
                                                        {"99", "Outros"}}),
                                    c.xComp, "R$ " + FormatFloatBr(c.vComp, ",0.00")},
                                   " "));
    for (const TInfPrazo &q : p.infPrazo)
      parcelas.push_back(std::to_string(q.nParcela) + ": " + Data(q.dVenc) + " R$ " +
                         FormatFloatBr(q.vParcela, ",0.00"));
    std::string banco = !p.PIX.empty()        ? "PIX " + p.PIX
                        : !p.CNPJIPEF.empty() ? "Instituição de pagamento " + Documento(p.CNPJIPEF)
                        : !p.codBanco.empty() ? "Banco " + p.codBanco + " agência " + p.codAgencia
                                              : std::string();
    Linha{cdsPagamentos}("XNome", p.xNome)("CNPJCPF", Documento(p.CNPJCPF))(
        "VContrato", p.vContrato)("Forma", p.indPag == "0"   ? "À vista"
                                           : p.indPag == "1" ? "A prazo"
                                                             : p.indPag)(
        "Componentes", Juntar(componentes, "; "))("Parcelas", Juntar(parcelas, "; "))("Banco",
                                                                                      banco);
  }
}

void TLmdMDFeDAMDFEFR::CarregaOutrosModais() {
  const TInfModal &m = FMDFe->infModal;
  const std::string &modal = FMDFe->ide.modal;
  if (modal == "2") {
    const TAereo &a = m.aereo;
    Linha{cdsAereo}("Aeronave", a.nac + a.matr)("NVoo", a.nVoo)("DVoo", Data(a.dVoo))(
        "CAerEmb", a.cAerEmb)("CAerDes", a.cAerDes);
  } else if (modal == "3") {
    const TAquav &a = m.aquav;
    const auto terminais = [](const std::vector<TTerminal> &lista) {
      std::vector<std::string> partes;
      for (const TTerminal &t : lista) partes.push_back(Juntar({t.codigo, t.nome}, " - "));
      return Juntar(partes, "; ");
    };
    std::vector<std::string> comboio, vazias;
    for (const TEmbarcacaoComboio &e : a.infEmbComb)
      comboio.push_back(Juntar({e.cEmbComb, e.xBalsa}, " "));
    for (const TUnidadeVazia &u : a.infUnidCargaVazia) vazias.push_back("carga " + u.id);
    for (const TUnidadeVazia &u : a.infUnidTranspVazia) vazias.push_back("transporte " + u.id);
    Linha{cdsAquaviario}("Irin", a.irin)("TpEmb", a.tpEmb)("CEmbar", a.cEmbar)("XEmbar", a.xEmbar)(
        "NViag", a.nViag)("PortoEmbarque", a.cPrtEmb)("PortoDestino", a.cPrtDest)(
        "TermCarreg", terminais(a.infTermCarreg))("TermDescarreg", terminais(a.infTermDescarreg))(
        "Comboio", Juntar(comboio, "; "))("UnidadesVazias", Juntar(vazias, "; "));
  } else if (modal == "4") {
    const TFerrov &f = m.ferrov;
    Linha{cdsFerroviario}("XPref", f.xPref)("DhTrem", DataHora(f.dhTrem))("XOri", f.xOri)(
        "XDest", f.xDest)("QVag", f.qVag);
    for (const TVagao &v : f.vag)
      Linha{cdsVagoes}("Serie", v.serie)("NVag", v.nVag)("NSeq", v.nSeq)("TU", v.TU);
  }
}

void TLmdMDFeDAMDFEFR::CarregaDocumentos() {
  for (const TInfMunDescarga &mun : FMDFe->infDoc) {
    const std::string municipio = Juntar({mun.cMunDescarga, mun.xMunDescarga}, " - ");
    for (const TDocumentoVinculado &d : mun.documentos) {
      const char *tipo = d.tipo == TTipoDocumento::CTe   ? "CT-e"
                         : d.tipo == TTipoDocumento::NFe ? "NF-e"
                                                         : "MDF-e";
      const bool eletronico = d.chave.find('/') == std::string::npos;
      const std::string unidades = Unidades(d), perigosos = Perigosos(d);
      const bool reentrega = d.indReentrega == "1";
      const std::string detalhe =
          Juntar({unidades, perigosos.empty() ? std::string() : "Perigosos: " + perigosos,
                  reentrega ? "reentrega" : ""},
                 "; ");
      Linha{cdsDocumentos}("Municipio", municipio)("Tipo", tipo)(
          "Chave", eletronico ? FormatarChaveAcesso(d.chave) : "Série/número " + d.chave)(
          "Reentrega", reentrega ? "Sim" : "")("Unidades", unidades)("Perigosos", perigosos)(
          "Detalhe", detalhe);
    }
  }
}

void TLmdMDFeDAMDFEFR::CarregaComplementares() {
  const TMDFe &m = *FMDFe;
  for (const TSeg &s : m.seg)
    Linha{cdsSeguros}(
        "Responsavel",
        Juntar({Descrito(s.respSeg, {{"1", "Emitente do MDF-e"}, {"2", "Contratante"}}),
                Documento(s.CNPJCPFResp)},
               " - "))("Seguradora", Juntar({s.xSeg, Documento(s.CNPJSeg)}, " - "))(
        "NApol", s.nApol)("NAver", Juntar(s.nAver, ", "));
  if (m.temProdPred) {
    const TProdPred &p = m.prodPred;
    Linha{cdsProdutoPredominante}(
        "TpCarga", Descrito(p.tpCarga, {{"01", "Granel sólido"},
                                        {"02", "Granel líquido"},
                                        {"03", "Frigorificada"},
                                        {"04", "Conteinerizada"},
                                        {"05", "Carga Geral"},
                                        {"06", "Neogranel"},
                                        {"07", "Perigosa (granel sólido)"},
                                        {"08", "Perigosa (granel líquido)"},
                                        {"09", "Perigosa (carga frigorificada)"},
                                        {"10", "Perigosa (conteinerizada)"},
                                        {"11", "Perigosa (carga geral)"},
                                        {"12", "Granel pressurizada"}}))("XProd", p.xProd)(
        "CEAN", p.cEAN)("NCM", p.NCM)("LocalCarrega", Local(p.infLocalCarrega))(
        "LocalDescarrega", Local(p.infLocalDescarrega));
  }
  std::vector<std::string> autorizados;
  for (const std::string &a : m.autXML) autorizados.push_back(Documento(a));
  const TInfRespTec &r = m.infRespTec;
  Linha{cdsInformacoesAdicionais}("InfAdFisco", m.infAdic.infAdFisco)("InfCpl", m.infAdic.infCpl)(
      "Lacres", Juntar(m.lacres, ", "))("AutXML", Juntar(autorizados, ", "))(
      "RespTec", r.CNPJ.empty() ? std::string()
                                : Juntar({Documento(r.CNPJ), r.xContato, r.email, r.fone}, " - "));
}

void TLmdMDFeDAMDFEFR::CarregaEventos() {
  const TEventosMDFe &e = FMDFe->eventos;
  const auto registro = [](const TEventoRegistrado &r) {
    return "registrado em " + DataHora(r.dhRegEvento) + ", protocolo " + r.nProt;
  };
  if (e.cancelamento.Registrado())
    Linha{cdsEventos}("Descricao", "Cancelamento " + registro(e.cancelamento));
  if (e.encerramento.Registrado())
    Linha{cdsEventos}("Descricao", "Encerramento " + registro(e.encerramento));
  for (const TCondutorIncluido &c : e.condutoresIncluidos)
    Linha{cdsEventos}("Descricao", "Inclusão do condutor " + c.condutor.xNome + " (CPF " +
                                       FormatarCPF(c.condutor.CPF) + ") " + registro(c.registro));
}

// The marks: a cancelled manifest, a closed one, and one without fiscal value (issued in the
// test environment, or answered from it, or without any authorisation outside contingency).
void TLmdMDFeDAMDFEFR::CarregaParametros() {
  const TMDFe &m = *FMDFe;
  const bool homologacao = m.ide.tpAmb == "2" || m.procMDFe.tpAmb == "2";
  const bool contingencia = m.ide.tpEmis == "2";
  const TProtMDFe &p = m.procMDFe;
  const bool autorizado = Autorizado(m);
  const bool respondido = !p.nProt.empty() || p.cStat != 0;
  std::string situacao;
  if (Cancelado(m))
    situacao = "MDF-e CANCELADO";
  else if (Encerrado(m))
    situacao = "ENCERRADO";
  else if (!autorizado && !contingencia && !homologacao)
    situacao = respondido ? "MDF-e NÃO AUTORIZADO – SEM VALOR FISCAL"
                          : "SEM PROTOCOLO DE AUTORIZAÇÃO – SEM VALOR FISCAL";
  std::string protocolo;
  if (homologacao)
    protocolo = "EMITIDO EM AMBIENTE DE HOMOLOGAÇÃO – SEM VALOR FISCAL";
  else if (!autorizado && respondido)
    protocolo = "NÃO AUTORIZADO: " + std::to_string(p.cStat) + " - " + p.xMotivo;
  else if (!autorizado && contingencia)
    protocolo = "EMISSÃO EM CONTINGÊNCIA";
  else if (!autorizado)
    protocolo = "SEM PROTOCOLO DE AUTORIZAÇÃO DE USO";
  Linha linha(cdsParametros);
  linha("Situacao", situacao)("Homologacao", homologacao ? "1" : "0")(
      "Contingencia",
      contingencia ? "Impressão em contingência. Obrigatória a autorização em 168 horas após esta "
                     "emissão (" +
                         FormatDateTimeBr(m.ide.dhEmi, "dd/mm/yyyy hh:nn") + ")"
                   : std::string())("ProtocoloTexto", protocolo)(
      "ProtocoloRotulo", p.cStat == 101   ? "PROTOCOLO DE CANCELAMENTO"
                         : p.cStat == 103 ? "PROTOCOLO DE ENCERRAMENTO"
                                          : "PROTOCOLO DE AUTORIZAÇÃO DE USO")(
      "Formato", Formato == TFormatoDAMDFE::Paisagem ? "paisagem" : "retrato")(
      "MarcaXml", FMarcaXml)("Sistema", Sistema)("Usuario", Usuario);
  if (!Logo.empty()) {
    const std::string bytes = BytesDoLogo(Logo);
    cdsParametros.SetValue(QStringLiteral("LogoCarregado"),
                           QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
  }
}

}  // namespace lumidoc::mdfe
