#include "nfseNFSeR.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "DocumentReading.h"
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

}  // namespace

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
    throw std::runtime_error("XML malformado, \"&\" fora de uma referência de entidade (linha " +
                             std::to_string(linha) + ", coluna " + std::to_string(coluna) + ").");
  }
}

namespace {

// The first group of `tag` in `texto` (bare or with attributes) and the text without it; an
// empty group and the whole text when there is none. The note's own groups are read from the text
// without its DPS, and the DPS's from the DPS alone, so that a tag both write (verAplic,
// valores/vBC, IBSCBS) is never taken from the other.
std::pair<std::string, std::string> Separar(const std::string &texto, std::string_view tag) {
  TLeitor leitor;
  leitor.SetArquivo(texto);
  const std::string_view grupo = leitor.rExtrai(1, tag);
  if (grupo.empty()) return {{}, texto};
  const size_t inicio = static_cast<size_t>(grupo.data() - leitor.Arquivo().data());
  std::string resto = texto;
  resto.erase(inicio, grupo.size());
  return {std::string(grupo), std::move(resto)};
}

std::string Erro(std::string_view tag, std::string_view oque, std::string_view texto) {
  return "Tag <" + std::string(tag) + "> com " + std::string(oque) + ": \"" +
         std::string(Utf8Copy(texto, 1, 40)) + "\".";
}

// The note's reading on the shared reader base: each part of the note is put in the tag reader
// in turn, indexed, and read by its groups.
class NFSeReading : DocumentReading {
 public:
  NFSeReading(TLeitor &leitor, TNFSe &nfse) : DocumentReading(leitor), N(nfse) {}

  // On return Arquivo holds the whole text again.
  void Run() {
    const std::string whole = Leitor().Arquivo();
    ExigirReferencias(whole);
    auto [nota, fora] = Separar(whole, "NFSe");
    if (nota.empty()) nota = whole;
    const std::string inf = Separar(nota, "infNFSe").first;
    const auto [dps, semDps] = Separar(inf, "DPS");
    const auto [ibscbs, proprio] = Separar(semDps, "IBSCBS");
    TInfNFSe &n = N.infNFSe;
    n.Id = AtributoDaAbertura(inf, "Id", "infNFSe");
    // The reader of a located note gets its canonical infNFSe and the versao of its NFSe apart.
    if (std::string versao = AtributoDaAbertura(nota, "versao", "NFSe"); !versao.empty())
      n.versao = std::move(versao);
    // The layout writes versao on NFSe, beside the infNFSe that holds the Id.
    CheckIdAndVersion(n.Id, n.versao, "infNFSe", "NFS", {50, &ChaveNFSeValida});
    n.assinado = HaAssinatura(Separar(nota, "infNFSe").second);
    Ler(proprio, [&] { ReadNota(); });
    Ler(ibscbs, [&] { ReadIBSCBSNota(); });
    const std::string &textoDps = dps;  // a structured binding: not captured by a lambda
    Ler(dps, [&] { ReadDPS(textoDps); });
    Leitor().SetArquivo(whole);
  }

  // The events of the note's key in `texto`: the records first, then the bare requests.
  void RunEventos(const std::string &texto) {
    const std::string chave = N.Chave();
    std::string semRegistros = texto;
    for (;;) {
      auto [registro, resto] = Separar(semRegistros, "evento");
      if (registro.empty()) break;
      semRegistros = std::move(resto);
      TEventoNFSe e;
      Ler(registro, [&] { e = ReadRegistro(); });
      if (!e.tpEvento.empty() && e.chNFSe == chave) N.Eventos.push_back(std::move(e));
    }
    for (;;) {
      auto [pedido, resto] = Separar(semRegistros, "pedRegEvento");
      if (pedido.empty()) break;
      semRegistros = std::move(resto);
      TEventoNFSe e;
      Ler(pedido, [&] {
        if (Group(1, "infPedReg")) ReadPedido(1, e);
      });
      if (!e.tpEvento.empty() && e.chNFSe == chave) N.Eventos.push_back(std::move(e));
    }
  }

 private:
  TNFSe &N;
  TagIndex index_;

  template <typename Read>
  void Ler(std::string texto, const Read &read) {
    if (texto.empty()) return;
    Leitor().SetArquivo(std::move(texto));
    IndexArquivo(index_);
    SetGrupoArquivo();
    read();
  }

  static bool HaAssinatura(const std::string &texto) {
    return !Separar(texto, "Signature").first.empty();
  }

  // An attribute of the element's own opening tag, never of an element inside it.
  std::string AtributoDaAbertura(const std::string &texto, std::string_view nome,
                                 std::string_view tag) {
    if (texto.empty()) return {};
    TLeitor leitor;
    leitor.SetGrupo(texto.substr(0, texto.find('>') + 1));
    return Trim(leitor.rAtributo(std::string(nome) + "=", tag).AsString());
  }

  std::string Texto(const TagName &tag) { return Trim(Str(tag)); }
  Taxa Numero(const TagName &tag) {
    const std::string texto = Texto(tag);
    if (texto.empty()) return std::nullopt;
    const std::optional<double> valor = Decimal(texto);
    if (!valor) throw std::runtime_error(Erro(tag, "valor inválido", texto));
    return valor;
  }
  Valor Val(const TagName &tag) {
    const Taxa valor = Numero(tag);
    if (!valor) return std::nullopt;
    return Currency::FromDouble(*valor);
  }
  std::string DataHora(const TagName &tag) {
    std::string texto = Texto(tag);
    if (!texto.empty() && !DataHoraValida(texto))
      throw std::runtime_error(Erro(tag, "data e hora inválida", texto));
    return texto;
  }
  std::string Data(const TagName &tag) {
    std::string texto = Texto(tag);
    if (!texto.empty() && (texto.size() != 10 || !DataValida(texto)))
      throw std::runtime_error(Erro(tag, "data inválida", texto));
    return texto;
  }

  // A party whose group was cut at nivel: its fields, then its address (end of the DPS
  // parties, enderNac of the issuer) at nivel + 1.
  void ReadPessoa(int nivel, TPessoaNFSe &p) {
    p.presente = true;
    p.CNPJ = Texto("CNPJ");
    p.CPF = Texto("CPF");
    p.NIF = Texto("NIF");
    p.cNaoNIF = Texto("cNaoNIF");
    p.CAEPF = Texto("CAEPF");
    p.IM = Texto("IM");
    p.xNome = Texto("xNome");
    p.xFant = Texto("xFant");
    p.fone = Texto("fone");
    p.email = Texto("email");
    TEnderecoNFSe &e = p.ender;
    if (!Group(nivel + 1, "end") && !Group(nivel + 1, "enderNac")) return;
    e.xLgr = Texto("xLgr");
    e.nro = Texto("nro");
    e.xCpl = Texto("xCpl");
    e.xBairro = Texto("xBairro");
    e.UF = Texto("UF");
    e.cMun = Texto("cMun");  // enderNac writes it in the group itself
    e.CEP = Texto("CEP");
    if (Group(nivel + 2, "endNac")) {
      e.cMun = Texto("cMun");
      e.CEP = Texto("CEP");
    } else if (Group(nivel + 2, "endExt")) {
      e.cPais = Texto("cPais");
      e.cEndPost = Texto("cEndPost");
      e.xCidade = Texto("xCidade");
      e.xEstProvReg = Texto("xEstProvReg");
    }
  }

  // infNFSe without its DPS and IBSCBS.
  void ReadNota() {
    TInfNFSe &n = N.infNFSe;
    n.xLocEmi = Texto("xLocEmi");
    n.xLocPrestacao = Texto("xLocPrestacao");
    n.nNFSe = Texto("nNFSe");
    if (n.nNFSe.empty()) throw std::runtime_error("Tag <nNFSe> ausente na NFS-e.");
    n.cLocIncid = Texto("cLocIncid");
    n.xLocIncid = Texto("xLocIncid");
    n.xTribNac = Texto("xTribNac");
    n.xTribMun = Texto("xTribMun");
    n.xNBS = Texto("xNBS");
    n.verAplic = Texto("verAplic");
    n.ambGer = Texto("ambGer");
    n.tpEmis = Texto("tpEmis");
    n.procEmi = Texto("procEmi");
    n.cStat = Texto("cStat");
    n.dhProc = DataHora("dhProc");
    n.nDFSe = Texto("nDFSe");
    n.xOutInf = Texto("xOutInf");
    if (Group(1, "emit")) ReadPessoa(1, n.emit);
    if (Group(1, "valores")) {
      TValoresNFSe &v = n.valores;
      v.vCalcDR = Val("vCalcDR");
      v.tpBM = Texto("tpBM");
      v.vCalcBM = Val("vCalcBM");
      v.vBC = Val("vBC");
      v.pAliqAplic = Numero("pAliqAplic");
      v.vISSQN = Val("vISSQN");
      v.vTotalRet = Val("vTotalRet");
      v.vLiq = Val("vLiq");
    }
  }

  // infNFSe/IBSCBS alone.
  void ReadIBSCBSNota() {
    TIBSCBSNFSe &i = N.infNFSe.IBSCBS;
    i.presente = true;
    i.cLocalidadeIncid = Texto("cLocalidadeIncid");
    i.xLocalidadeIncid = Texto("xLocalidadeIncid");
    i.pRedutor = Numero("pRedutor");
    if (Group(1, "valores")) {
      i.vBC = Val("vBC");
      i.vCalcReeRepRes = Val("vCalcReeRepRes");
      if (Group(2, "uf")) {
        i.pIBSUF = Numero("pIBSUF");
        i.pRedAliqUF = Numero("pRedAliqUF");
        i.pAliqEfetUF = Numero("pAliqEfetUF");
      }
      if (Group(2, "mun")) {
        i.pIBSMun = Numero("pIBSMun");
        i.pRedAliqMun = Numero("pRedAliqMun");
        i.pAliqEfetMun = Numero("pAliqEfetMun");
      }
      if (Group(2, "fed")) {
        i.pCBS = Numero("pCBS");
        i.pRedAliqCBS = Numero("pRedAliqCBS");
        i.pAliqEfetCBS = Numero("pAliqEfetCBS");
      }
    }
    if (Group(1, "totCIBS")) {
      i.vTotNF = Val("vTotNF");
      if (Group(2, "gIBS")) {
        i.vIBSTot = Val("vIBSTot");
        if (Group(3, "gIBSUFTot")) i.vIBSUF = Val("vIBSUF");
        if (Group(3, "gIBSMunTot")) i.vIBSMun = Val("vIBSMun");
      }
      if (Group(2, "gCBS")) i.vCBS = Val("vCBS");
    }
  }

  void ReadDPS(const std::string &dps) {
    TInfDPS &d = N.infNFSe.DPS;
    if (!Group(1, "infDPS")) return;
    d.presente = true;
    d.assinado = HaAssinatura(Separar(dps, "infDPS").second);
    d.Id = AtributoDaAbertura(std::string(Nivel(1)), "Id", "infDPS");
    d.versao = AtributoDaAbertura(dps, "versao", "DPS");
    d.tpAmb = Texto("tpAmb");
    d.dhEmi = DataHora("dhEmi");
    d.verAplic = Texto("verAplic");
    d.serie = Texto("serie");
    d.nDPS = Texto("nDPS");
    d.dCompet = Data("dCompet");
    d.tpEmit = Texto("tpEmit");
    d.cMotivoEmisTI = Texto("cMotivoEmisTI");
    d.chNFSeRej = Texto("chNFSeRej");
    d.cLocEmi = Texto("cLocEmi");
    if (Group(2, "subst")) {
      d.subst.chSubstda = Texto("chSubstda");
      d.subst.cMotivo = Texto("cMotivo");
      d.subst.xMotivo = Texto("xMotivo");
    }
    if (Group(2, "prest")) {
      ReadPessoa(2, d.prest);
      if (Group(2, "prest") && Group(3, "regTrib")) {
        d.prest.regTrib.opSimpNac = Texto("opSimpNac");
        d.prest.regTrib.regApTribSN = Texto("regApTribSN");
        d.prest.regTrib.regEspTrib = Texto("regEspTrib");
      }
    }
    if (Group(2, "toma")) ReadPessoa(2, d.toma);
    if (Group(2, "interm")) ReadPessoa(2, d.interm);
    if (Group(2, "serv")) ReadServ();
    if (Group(2, "valores")) ReadValores();
    if (Group(2, "IBSCBS")) ReadIBSCBSDPS();
  }

  // serv, cut at level 2.
  void ReadServ() {
    TServ &s = N.infNFSe.DPS.serv;
    if (Group(3, "locPrest")) {
      s.cLocPrestacao = Texto("cLocPrestacao");
      s.cPaisPrestacao = Texto("cPaisPrestacao");
    }
    if (Group(3, "cServ")) {
      s.cTribNac = Texto("cTribNac");
      s.cTribMun = Texto("cTribMun");
      s.xDescServ = Texto("xDescServ");
      s.cNBS = Texto("cNBS");
      s.cIntContrib = Texto("cIntContrib");
    }
    if (Group(3, "obra")) {
      s.cObra = Texto("cObra");
      s.inscImobFisc = Texto("inscImobFisc");
      s.cCIB = Texto("cCIB");
    }
    if (Group(3, "atvEvento")) {
      s.xNomeEvento = Texto("xNome");
      s.idAtvEvt = Texto("idAtvEvt");
    }
    if (Group(3, "infoCompl")) {
      s.idDocTec = Texto("idDocTec");
      s.docRef = Texto("docRef");
      s.xPed = Texto("xPed");
      s.xInfComp = Texto("xInfComp");
      if (Group(4, "gItemPed"))
        for (int item = 1; Group(5, "xItemPed", item); ++item)
          s.xItemPed.push_back(Trim(TLeitor::ValorCampo(TdfeTipoCampo::tcStr, "xItemPed",
                                                        ConteudoDoGrupo(Nivel(5), "xItemPed"))
                                        .AsString()));
    }
  }

  // The text between <tag> and </tag> of a group cut as "<tag>...</tag>".
  static std::string_view ConteudoDoGrupo(std::string_view grupo, std::string_view tag) {
    const size_t abre = grupo.find('>');
    const size_t fecha = grupo.rfind("</");
    if (abre == std::string_view::npos || fecha == std::string_view::npos || fecha <= abre)
      return {};
    (void)tag;
    return grupo.substr(abre + 1, fecha - abre - 1);
  }

  // DPS/infDPS/valores, cut at level 2.
  void ReadValores() {
    TValoresDPS &d = N.infNFSe.DPS.valores;
    if (Group(3, "vServPrest")) {
      d.vReceb = Val("vReceb");
      d.vServ = Val("vServ");
    }
    if (Group(3, "vDescCondIncond")) {
      d.vDescIncond = Val("vDescIncond");
      d.vDescCond = Val("vDescCond");
    }
    if (Group(3, "vDedRed")) {
      d.pDR = Numero("pDR");
      d.vDR = Val("vDR");
    }
    if (!Group(3, "trib")) return;
    if (Group(4, "tribMun")) {
      TTribMun &m = d.tribMun;
      m.presente = true;
      m.tribISSQN = Texto("tribISSQN");
      m.cPaisResult = Texto("cPaisResult");
      m.tpImunidade = Texto("tpImunidade");
      m.tpRetISSQN = Texto("tpRetISSQN");
      m.pAliq = Numero("pAliq");
      if (Group(5, "exigSusp")) {
        m.tpSusp = Texto("tpSusp");
        m.nProcesso = Texto("nProcesso");
      }
      if (Group(4, "tribMun") && Group(5, "BM")) {
        m.nBM = Texto("nBM");
        m.vRedBCBM = Val("vRedBCBM");
        m.pRedBCBM = Numero("pRedBCBM");
      }
    }
    if (Group(4, "tribFed")) {
      TTribFed &f = d.tribFed;
      f.presente = true;
      f.vRetCP = Val("vRetCP");
      f.vRetIRRF = Val("vRetIRRF");
      f.vRetCSLL = Val("vRetCSLL");
      if (Group(5, "piscofins")) {
        f.CST = Texto("CST");
        f.vBCPisCofins = Val("vBCPisCofins");
        f.pAliqPis = Numero("pAliqPis");
        f.pAliqCofins = Numero("pAliqCofins");
        f.vPis = Val("vPis");
        f.vCofins = Val("vCofins");
        f.tpRetPisCofins = Texto("tpRetPisCofins");
      }
    }
    if (Group(4, "totTrib")) {
      TTotTrib &t = d.totTrib;
      t.indTotTrib = Texto("indTotTrib");
      t.pTotTribSN = Numero("pTotTribSN");
      if (Group(5, "vTotTrib")) {
        t.vTotTribFed = Val("vTotTribFed");
        t.vTotTribEst = Val("vTotTribEst");
        t.vTotTribMun = Val("vTotTribMun");
      }
      if (Group(4, "totTrib") && Group(5, "pTotTrib")) {
        t.pTotTribFed = Numero("pTotTribFed");
        t.pTotTribEst = Numero("pTotTribEst");
        t.pTotTribMun = Numero("pTotTribMun");
      }
    }
  }

  // DPS/infDPS/IBSCBS, cut at level 2.
  void ReadIBSCBSDPS() {
    TIBSCBSDPS &i = N.infNFSe.DPS.IBSCBS;
    i.presente = true;
    i.finNFSe = Texto("finNFSe");
    i.indFinal = Texto("indFinal");
    i.cIndOp = Texto("cIndOp");
    i.tpOper = Texto("tpOper");
    i.tpEnteGov = Texto("tpEnteGov");
    i.indDest = Texto("indDest");
    if (Group(3, "dest")) ReadPessoa(3, i.dest);
    if (Group(2, "IBSCBS") && Group(3, "valores") && Group(4, "trib") && Group(5, "gIBSCBS")) {
      i.CST = Texto("CST");
      i.cClassTrib = Texto("cClassTrib");
      i.cCredPres = Texto("cCredPres");
    }
  }

  // evento/infEvento and the request inside it.
  TEventoNFSe ReadRegistro() {
    TEventoNFSe e;
    if (!Group(1, "infEvento")) return e;
    e.dhProc = Texto("dhProc");
    e.nSeqEvento = Texto("nSeqEvento");
    if (Group(2, "pedRegEvento") && Group(3, "infPedReg")) ReadPedido(3, e);
    e.registrado = !e.tpEvento.empty();
    return e;
  }

  // infPedReg, cut at nivel: the key, the date and the event's own group ("e" and its code).
  void ReadPedido(int nivel, TEventoNFSe &e) {
    e.chNFSe = Texto("chNFSe");
    e.dhEvento = Texto("dhEvento");
    const std::string codigo = CodigoEvento(Nivel(nivel));
    if (codigo.empty()) return;
    e.tpEvento = codigo;
    const std::string nome = "e" + codigo;
    if (!Group(nivel + 1, TagName(std::string_view(nome)))) return;
    e.xDesc = Texto("xDesc");
    e.cMotivo = Texto("cMotivo");
    e.xMotivo = Texto("xMotivo");
    e.chSubstituta = Texto("chSubstituta");
  }

  // The code of an event: the name of the element "e" + 6 digits inside the request.
  static std::string CodigoEvento(std::string_view pedido) {
    for (size_t at = pedido.find("<e"); at != std::string_view::npos;
         at = pedido.find("<e", at + 1)) {
      const std::string_view resto = pedido.substr(at + 2);
      if (resto.size() > 6 && SoDigitos(resto.substr(0, 6)) && (resto[6] == '>' || resto[6] == ' '))
        return std::string(resto.substr(0, 6));
    }
    return {};
  }
};

}  // namespace

bool ChaveNFSeValida(std::string_view chave) {
  if (chave.size() != 50) return false;
  for (char c : chave)
    if (!Digito(c) && !(c >= 'A' && c <= 'Z')) return false;
  return true;
}

void LerEventosNFSe(std::string_view texto, TNFSe &nfse) {
  TLeitor leitor;
  NFSeReading(leitor, nfse).RunEventos(std::string(texto));
}

TNFSeR::TNFSeR(TNFSe &AOwner) : FNFSe(AOwner) {}

bool TNFSeR::LerXml() {
  NFSeReading(FLeitor, FNFSe).Run();
  return true;
}

}  // namespace lumidoc
