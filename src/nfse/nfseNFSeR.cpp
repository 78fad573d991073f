#include "nfseNFSeR.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "LmdUtil.h"
#include "nfseNFSe.h"

namespace lumidoc {

namespace {

using enum TdfeTipoCampo;

bool Digito(char c) { return c >= '0' && c <= '9'; }

bool SoDigitos(std::string_view s) {
  for (char c : s)
    if (!Digito(c)) return false;
  return !s.empty();
}

// AAAA-MM-DD at the start of s.
bool DataValida(std::string_view s) {
  return s.size() >= 10 && SoDigitos(s.substr(0, 4)) && s[4] == '-' && SoDigitos(s.substr(5, 2)) &&
         s[7] == '-' && SoDigitos(s.substr(8, 2));
}

// AAAA-MM-DDThh:mm:ss, then an optional time zone.
bool DataHoraValida(std::string_view s) {
  return DataValida(s) && s.size() >= 19 && s[10] == 'T' && SoDigitos(s.substr(11, 2)) &&
         s[13] == ':' && SoDigitos(s.substr(14, 2)) && s[16] == ':' && SoDigitos(s.substr(17, 2));
}

// A decimal as the layout writes it: digits, an optional "." and digits, an optional "-" first.
// from_chars reads it without the process locale.
std::optional<double> Decimal(std::string_view s) {
  std::string_view corpo = s;
  if (!corpo.empty() && corpo[0] == '-') corpo.remove_prefix(1);
  const size_t ponto = corpo.find('.');
  const std::string_view inteiro = corpo.substr(0, ponto);
  const std::string_view fracao =
      ponto == std::string_view::npos ? std::string_view("0") : corpo.substr(ponto + 1);
  if (!SoDigitos(inteiro) || !SoDigitos(fracao)) return std::nullopt;
  double valor = 0;
  const auto [fim, erro] = std::from_chars(s.data(), s.data() + s.size(), valor);
  if (erro != std::errc() || fim != s.data() + s.size()) return std::nullopt;
  return valor;
}

// The text of one group and the reads of its fields, on the tag reader.
class Grupo {
 public:
  Grupo() = default;
  explicit Grupo(std::string texto) : texto_(std::move(texto)) {}

  bool Vazio() const { return texto_.empty(); }
  const std::string &Texto() const { return texto_; }

  // The first group of tag inside this one; empty when there is none.
  Grupo Sub(std::string_view tag, int item = 1) const {
    if (texto_.empty()) return {};
    TLeitor leitor;
    leitor.SetArquivo(texto_);
    return Grupo(std::string(leitor.rExtrai(1, tag, {}, item)));
  }

  // This group without the first group of tag (so that its own fields are not taken from it).
  Grupo Sem(std::string_view tag) const {
    if (texto_.empty()) return {};
    TLeitor leitor;
    leitor.SetArquivo(texto_);
    const std::string_view sub = leitor.rExtrai(1, tag);
    if (sub.empty()) return *this;
    const size_t inicio = static_cast<size_t>(sub.data() - leitor.Arquivo().data());
    std::string resto = texto_;
    resto.erase(inicio, sub.size());
    return Grupo(std::move(resto));
  }

  // Every group of tag inside, in order.
  std::vector<Grupo> Todos(std::string_view tag) const {
    std::vector<Grupo> grupos;
    if (texto_.empty()) return grupos;
    TLeitor leitor;
    leitor.SetArquivo(texto_);
    for (int item = 1;; ++item) {
      const std::string_view sub = leitor.rExtrai(1, tag, {}, item);
      if (sub.empty()) break;
      grupos.emplace_back(std::string(sub));
    }
    return grupos;
  }

  std::string Str(std::string_view tag) const {
    if (texto_.empty()) return {};
    TLeitor leitor;
    leitor.SetGrupo(texto_);
    return Trim(leitor.rCampo(tcStr, tag).AsString());
  }

  Taxa Numero(std::string_view tag) const {
    const std::string texto = Str(tag);
    if (texto.empty()) return std::nullopt;
    const std::optional<double> valor = Decimal(texto);
    if (!valor)
      throw std::runtime_error("Tag <" + std::string(tag) + "> com valor inválido: \"" +
                               std::string(Utf8Copy(texto, 1, 40)) + "\".");
    return valor;
  }
  Valor Val(std::string_view tag) const {
    const Taxa valor = Numero(tag);
    if (!valor) return std::nullopt;
    return Currency::FromDouble(*valor);
  }

  std::string DataHora(std::string_view tag) const {
    std::string texto = Str(tag);
    if (!texto.empty() && !DataHoraValida(texto))
      throw std::runtime_error("Tag <" + std::string(tag) + "> com data e hora inválida: \"" +
                               std::string(Utf8Copy(texto, 1, 40)) + "\".");
    return texto;
  }
  std::string Data(std::string_view tag) const {
    std::string texto = Str(tag);
    if (!texto.empty() && (texto.size() != 10 || !DataValida(texto)))
      throw std::runtime_error("Tag <" + std::string(tag) + "> com data inválida: \"" +
                               std::string(Utf8Copy(texto, 1, 40)) + "\".");
    return texto;
  }

  // An attribute of the group's opening tag, never of an element inside it.
  std::string Atributo(std::string_view nome, std::string_view tag) const {
    if (texto_.empty()) return {};
    TLeitor leitor;
    leitor.SetGrupo(texto_.substr(0, texto_.find('>') + 1));
    return leitor.rAtributo(std::string(nome) + "=", tag).AsString();
  }

 private:
  std::string texto_;
};

void LerEndereco(const Grupo &pessoa, TEnderecoNFSe &e) {
  Grupo end = pessoa.Sub("end");
  if (end.Vazio()) end = pessoa.Sub("enderNac");
  if (end.Vazio()) return;
  const Grupo nac = end.Sub("endNac"), ext = end.Sub("endExt");
  const Grupo &municipio = nac.Vazio() ? end : nac;
  e.cMun = municipio.Str("cMun");
  e.CEP = municipio.Str("CEP");
  e.UF = end.Str("UF");
  e.cPais = ext.Str("cPais");
  e.cEndPost = ext.Str("cEndPost");
  e.xCidade = ext.Str("xCidade");
  e.xEstProvReg = ext.Str("xEstProvReg");
  e.xLgr = end.Str("xLgr");
  e.nro = end.Str("nro");
  e.xCpl = end.Str("xCpl");
  e.xBairro = end.Str("xBairro");
}

void LerPessoa(const Grupo &g, TPessoaNFSe &p) {
  p.presente = !g.Vazio();
  if (!p.presente) return;
  // The address is read from its own group; the party's fields from the rest.
  const Grupo proprio = g.Sem("end").Sem("enderNac").Sem("regTrib");
  p.CNPJ = proprio.Str("CNPJ");
  p.CPF = proprio.Str("CPF");
  p.NIF = proprio.Str("NIF");
  p.cNaoNIF = proprio.Str("cNaoNIF");
  p.CAEPF = proprio.Str("CAEPF");
  p.IM = proprio.Str("IM");
  p.xNome = proprio.Str("xNome");
  p.xFant = proprio.Str("xFant");
  p.fone = proprio.Str("fone");
  p.email = proprio.Str("email");
  LerEndereco(g, p.ender);
}

void LerServ(const Grupo &serv, TServ &s) {
  const Grupo loc = serv.Sub("locPrest");
  s.cLocPrestacao = loc.Str("cLocPrestacao");
  s.cPaisPrestacao = loc.Str("cPaisPrestacao");
  const Grupo c = serv.Sub("cServ");
  s.cTribNac = c.Str("cTribNac");
  s.cTribMun = c.Str("cTribMun");
  s.xDescServ = c.Str("xDescServ");
  s.cNBS = c.Str("cNBS");
  s.cIntContrib = c.Str("cIntContrib");
  const Grupo obra = serv.Sub("obra").Sem("end");
  s.cObra = obra.Str("cObra");
  s.inscImobFisc = obra.Str("inscImobFisc");
  s.cCIB = obra.Str("cCIB");
  const Grupo evento = serv.Sub("atvEvento").Sem("end");
  s.xNomeEvento = evento.Str("xNome");
  s.idAtvEvt = evento.Str("idAtvEvt");
  const Grupo info = serv.Sub("infoCompl");
  s.idDocTec = info.Str("idDocTec");
  s.docRef = info.Str("docRef");
  s.xPed = info.Str("xPed");
  s.xInfComp = info.Str("xInfComp");
  for (const Grupo &item : info.Sub("gItemPed").Todos("xItemPed"))
    s.xItemPed.push_back(item.Str("xItemPed"));
}

void LerValoresDPS(const Grupo &v, TValoresDPS &d) {
  const Grupo serv = v.Sub("vServPrest");
  d.vReceb = serv.Val("vReceb");
  d.vServ = serv.Val("vServ");
  const Grupo desc = v.Sub("vDescCondIncond");
  d.vDescIncond = desc.Val("vDescIncond");
  d.vDescCond = desc.Val("vDescCond");
  const Grupo ded = v.Sub("vDedRed").Sem("documentos");
  d.pDR = ded.Numero("pDR");
  d.vDR = ded.Val("vDR");

  const Grupo trib = v.Sub("trib");
  const Grupo mun = trib.Sub("tribMun");
  TTribMun &m = d.tribMun;
  m.presente = !mun.Vazio();
  m.tribISSQN = mun.Str("tribISSQN");
  m.cPaisResult = mun.Str("cPaisResult");
  m.tpImunidade = mun.Str("tpImunidade");
  const Grupo susp = mun.Sub("exigSusp");
  m.tpSusp = susp.Str("tpSusp");
  m.nProcesso = susp.Str("nProcesso");
  const Grupo bm = mun.Sub("BM");
  m.nBM = bm.Str("nBM");
  m.vRedBCBM = bm.Val("vRedBCBM");
  m.pRedBCBM = bm.Numero("pRedBCBM");
  m.tpRetISSQN = mun.Str("tpRetISSQN");
  m.pAliq = mun.Numero("pAliq");

  const Grupo fed = trib.Sub("tribFed");
  TTribFed &f = d.tribFed;
  f.presente = !fed.Vazio();
  const Grupo pc = fed.Sub("piscofins");
  f.CST = pc.Str("CST");
  f.vBCPisCofins = pc.Val("vBCPisCofins");
  f.pAliqPis = pc.Numero("pAliqPis");
  f.pAliqCofins = pc.Numero("pAliqCofins");
  f.vPis = pc.Val("vPis");
  f.vCofins = pc.Val("vCofins");
  f.tpRetPisCofins = pc.Str("tpRetPisCofins");
  const Grupo retencoes = fed.Sem("piscofins");
  f.vRetCP = retencoes.Val("vRetCP");
  f.vRetIRRF = retencoes.Val("vRetIRRF");
  f.vRetCSLL = retencoes.Val("vRetCSLL");

  const Grupo tot = trib.Sub("totTrib");
  TTotTrib &t = d.totTrib;
  const Grupo vTot = tot.Sub("vTotTrib"), pTot = tot.Sub("pTotTrib");
  t.vTotTribFed = vTot.Val("vTotTribFed");
  t.vTotTribEst = vTot.Val("vTotTribEst");
  t.vTotTribMun = vTot.Val("vTotTribMun");
  t.pTotTribFed = pTot.Numero("pTotTribFed");
  t.pTotTribEst = pTot.Numero("pTotTribEst");
  t.pTotTribMun = pTot.Numero("pTotTribMun");
  t.indTotTrib = tot.Str("indTotTrib");
  t.pTotTribSN = tot.Numero("pTotTribSN");
}

void LerIBSCBSDPS(const Grupo &g, TIBSCBSDPS &i) {
  i.presente = !g.Vazio();
  if (!i.presente) return;
  LerPessoa(g.Sub("dest"), i.dest);
  const Grupo proprio = g.Sem("dest").Sem("valores").Sem("imovel");
  i.finNFSe = proprio.Str("finNFSe");
  i.indFinal = proprio.Str("indFinal");
  i.cIndOp = proprio.Str("cIndOp");
  i.tpOper = proprio.Str("tpOper");
  i.tpEnteGov = proprio.Str("tpEnteGov");
  i.indDest = proprio.Str("indDest");
  const Grupo trib = g.Sub("valores").Sub("trib").Sub("gIBSCBS");
  i.CST = trib.Str("CST");
  i.cClassTrib = trib.Str("cClassTrib");
  i.cCredPres = trib.Str("cCredPres");
}

void LerIBSCBSNFSe(const Grupo &g, TIBSCBSNFSe &i) {
  i.presente = !g.Vazio();
  if (!i.presente) return;
  const Grupo proprio = g.Sem("valores").Sem("totCIBS");
  i.cLocalidadeIncid = proprio.Str("cLocalidadeIncid");
  i.xLocalidadeIncid = proprio.Str("xLocalidadeIncid");
  i.pRedutor = proprio.Numero("pRedutor");
  const Grupo v = g.Sub("valores");
  const Grupo uf = v.Sub("uf"), mun = v.Sub("mun"), fed = v.Sub("fed");
  const Grupo base = v.Sem("uf").Sem("mun").Sem("fed");
  i.vBC = base.Val("vBC");
  i.vCalcReeRepRes = base.Val("vCalcReeRepRes");
  i.pIBSUF = uf.Numero("pIBSUF");
  i.pRedAliqUF = uf.Numero("pRedAliqUF");
  i.pAliqEfetUF = uf.Numero("pAliqEfetUF");
  i.pIBSMun = mun.Numero("pIBSMun");
  i.pRedAliqMun = mun.Numero("pRedAliqMun");
  i.pAliqEfetMun = mun.Numero("pAliqEfetMun");
  i.pCBS = fed.Numero("pCBS");
  i.pRedAliqCBS = fed.Numero("pRedAliqCBS");
  i.pAliqEfetCBS = fed.Numero("pAliqEfetCBS");
  const Grupo tot = g.Sub("totCIBS");
  const Grupo ibs = tot.Sub("gIBS");
  i.vTotNF = tot.Sem("gIBS").Sem("gCBS").Val("vTotNF");
  i.vIBSTot = ibs.Sem("gIBSUFTot").Sem("gIBSMunTot").Val("vIBSTot");
  i.vIBSUF = ibs.Sub("gIBSUFTot").Val("vIBSUF");
  i.vIBSMun = ibs.Sub("gIBSMunTot").Val("vIBSMun");
  i.vCBS = tot.Sub("gCBS").Val("vCBS");
}

void LerDPS(const Grupo &dps, TInfDPS &d) {
  const Grupo inf = dps.Sub("infDPS");
  d.presente = !inf.Vazio();
  if (!d.presente) return;
  d.assinado = !dps.Sem("infDPS").Sub("Signature").Vazio();
  d.Id = inf.Atributo("Id", "infDPS");
  d.versao = dps.Atributo("versao", "DPS");
  LerPessoa(inf.Sub("prest"), d.prest);
  const Grupo regTrib = inf.Sub("prest").Sub("regTrib");
  d.prest.regTrib.opSimpNac = regTrib.Str("opSimpNac");
  d.prest.regTrib.regApTribSN = regTrib.Str("regApTribSN");
  d.prest.regTrib.regEspTrib = regTrib.Str("regEspTrib");
  LerPessoa(inf.Sub("toma"), d.toma);
  LerPessoa(inf.Sub("interm"), d.interm);
  LerServ(inf.Sub("serv"), d.serv);
  LerValoresDPS(inf.Sub("valores"), d.valores);
  LerIBSCBSDPS(inf.Sub("IBSCBS"), d.IBSCBS);
  const Grupo subst = inf.Sub("subst");
  d.subst.chSubstda = subst.Str("chSubstda");
  d.subst.cMotivo = subst.Str("cMotivo");
  d.subst.xMotivo = subst.Str("xMotivo");

  const Grupo proprio =
      inf.Sem("prest").Sem("toma").Sem("interm").Sem("serv").Sem("valores").Sem("IBSCBS").Sem(
          "subst");
  d.tpAmb = proprio.Str("tpAmb");
  d.dhEmi = proprio.DataHora("dhEmi");
  d.verAplic = proprio.Str("verAplic");
  d.serie = proprio.Str("serie");
  d.nDPS = proprio.Str("nDPS");
  d.dCompet = proprio.Data("dCompet");
  d.tpEmit = proprio.Str("tpEmit");
  d.cMotivoEmisTI = proprio.Str("cMotivoEmisTI");
  d.chNFSeRej = proprio.Str("chNFSeRej");
  d.cLocEmi = proprio.Str("cLocEmi");
}

// The code of an event: the name of the element "e" + 6 digits inside the request.
std::string CodigoEvento(std::string_view pedido, size_t &inicio) {
  for (size_t at = pedido.find("<e"); at != std::string_view::npos;
       at = pedido.find("<e", at + 1)) {
    const std::string_view resto = pedido.substr(at + 2);
    if (resto.size() > 6 && SoDigitos(resto.substr(0, 6)) && (resto[6] == '>' || resto[6] == ' ')) {
      inicio = at;
      return std::string(resto.substr(0, 6));
    }
  }
  return {};
}

bool LerPedido(const Grupo &pedido, TEventoNFSe &e) {
  size_t inicio = 0;
  e.tpEvento = CodigoEvento(pedido.Texto(), inicio);
  if (e.tpEvento.empty()) return false;
  const Grupo detalhe = pedido.Sub("e" + e.tpEvento);
  e.chNFSe = pedido.Str("chNFSe");
  e.dhEvento = pedido.Str("dhEvento");
  e.xDesc = detalhe.Str("xDesc");
  e.cMotivo = detalhe.Str("cMotivo");
  e.xMotivo = detalhe.Str("xMotivo");
  e.chSubstituta = detalhe.Str("chSubstituta");
  return true;
}

// The events of the note of key `chave`: the issuing system's records (evento/infEvento), then
// the bare requests (pedRegEvento) outside them.
void LerEventos(const Grupo &texto, const std::string &chave, std::vector<TEventoNFSe> &eventos) {
  Grupo semRegistros = texto;
  for (const Grupo &registro : texto.Todos("evento")) {
    semRegistros = semRegistros.Sem("evento");
    const Grupo inf = registro.Sub("infEvento");
    TEventoNFSe e;
    if (!LerPedido(inf.Sub("infPedReg"), e) || e.chNFSe != chave) continue;
    const Grupo proprio = inf.Sem("pedRegEvento");
    e.dhProc = proprio.Str("dhProc");
    e.nSeqEvento = proprio.Str("nSeqEvento");
    e.registrado = true;
    eventos.push_back(std::move(e));
  }
  for (const Grupo &pedido : semRegistros.Todos("pedRegEvento")) {
    TEventoNFSe e;
    if (LerPedido(pedido.Sub("infPedReg"), e) && e.chNFSe == chave) eventos.push_back(std::move(e));
  }
}

// XML allows "&" only to start a reference ("&amp;", "&#233;", "&#xE9;"): a bare one makes the
// file malformed, and guessing what it meant would print what no signed XML says.
void ExigirReferencias(std::string_view texto) {
  for (size_t at = texto.find('&'); at != std::string_view::npos; at = texto.find('&', at + 1)) {
    size_t fim = at + 1;
    if (fim < texto.size() && texto[fim] == '#') ++fim;
    const size_t inicio = fim;
    while (fim < texto.size() && fim - inicio < 32 &&
           (std::isalnum(static_cast<unsigned char>(texto[fim])) || texto[fim] == '_'))
      ++fim;
    if (fim > inicio && fim < texto.size() && texto[fim] == ';') continue;
    const std::string_view antes = texto.substr(0, at);
    const size_t linha = static_cast<size_t>(std::count(antes.begin(), antes.end(), '\n')) + 1;
    const size_t inicioLinha = antes.rfind('\n');
    const size_t coluna = at - (inicioLinha == std::string_view::npos ? 0 : inicioLinha + 1) + 1;
    throw std::runtime_error("XML malformado na linha " + std::to_string(linha) + ", coluna " +
                             std::to_string(coluna) +
                             ": \"&\" fora de uma referência de entidade.");
  }
}

}  // namespace

bool ChaveNFSeValida(std::string_view chave) {
  if (chave.size() != 50) return false;
  for (char c : chave)
    if (!Digito(c) && !(c >= 'A' && c <= 'Z')) return false;
  return true;
}

TNFSeR::TNFSeR(TNFSe &AOwner) : FNFSe(AOwner) {}

void LerEventosNFSe(std::string_view texto, TNFSe &nfse) {
  LerEventos(Grupo(std::string(texto)), nfse.Chave(), nfse.Eventos);
}

bool TNFSeR::LerXml() {
  ExigirReferencias(FLeitor.Arquivo());
  const Grupo documento(FLeitor.Arquivo());
  const Grupo nota = documento.Sub("NFSe");
  const Grupo inf = (nota.Vazio() ? documento : nota).Sub("infNFSe");
  TInfNFSe &n = FNFSe.infNFSe;
  n.Id = inf.Atributo("Id", "infNFSe");
  if (n.Id.empty()) throw std::runtime_error("Não encontrei o atributo: Id (infNFSe)");
  if (n.Id.size() != 53 || n.Id.compare(0, 3, "NFS") != 0 ||
      !ChaveNFSeValida(std::string_view(n.Id).substr(3)))
    throw std::runtime_error(
        "O atributo Id de infNFSe não contém uma chave de acesso válida (\"NFS\" e 50 "
        "caracteres): \"" +
        std::string(Utf8Copy(n.Id, 1, 60)) + "\".");
  n.versao = nota.Atributo("versao", "NFSe");
  n.assinado = !nota.Sem("infNFSe").Sub("Signature").Vazio();

  LerDPS(inf.Sub("DPS"), n.DPS);
  LerIBSCBSNFSe(inf.Sem("DPS").Sub("IBSCBS"), n.IBSCBS);
  const Grupo proprio = inf.Sem("DPS").Sem("IBSCBS");
  LerPessoa(proprio.Sub("emit"), n.emit);
  const Grupo v = proprio.Sub("valores");
  n.valores.vCalcDR = v.Val("vCalcDR");
  n.valores.tpBM = v.Str("tpBM");
  n.valores.vCalcBM = v.Val("vCalcBM");
  n.valores.vBC = v.Val("vBC");
  n.valores.pAliqAplic = v.Numero("pAliqAplic");
  n.valores.vISSQN = v.Val("vISSQN");
  n.valores.vTotalRet = v.Val("vTotalRet");
  n.valores.vLiq = v.Val("vLiq");

  const Grupo campos = proprio.Sem("emit").Sem("valores");
  n.xLocEmi = campos.Str("xLocEmi");
  n.xLocPrestacao = campos.Str("xLocPrestacao");
  n.nNFSe = campos.Str("nNFSe");
  if (n.nNFSe.empty()) throw std::runtime_error("Tag <nNFSe> ausente na NFS-e.");
  n.cLocIncid = campos.Str("cLocIncid");
  n.xLocIncid = campos.Str("xLocIncid");
  n.xTribNac = campos.Str("xTribNac");
  n.xTribMun = campos.Str("xTribMun");
  n.xNBS = campos.Str("xNBS");
  n.verAplic = campos.Str("verAplic");
  n.ambGer = campos.Str("ambGer");
  n.tpEmis = campos.Str("tpEmis");
  n.procEmi = campos.Str("procEmi");
  n.cStat = campos.Str("cStat");
  n.dhProc = campos.DataHora("dhProc");
  n.nDFSe = campos.Str("nDFSe");
  n.xOutInf = campos.Str("xOutInf");
  return true;
}

}  // namespace lumidoc
