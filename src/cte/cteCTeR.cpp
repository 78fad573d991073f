#include "cteCTeR.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "DocumentReading.h"
#include "LmdDFeUtil.h"
#include "LmdUtil.h"
#include "cteCTe.h"
#include "cteConversaoCTe.h"
#include "dfeConversao.h"

namespace lumidoc {

namespace {

using enum TdfeTipoCampo;
using namespace reforma;  // the tax-reform groups are shared with the NF-e

// Builds the number from left to right: for "14:35:09" with at 3 and count 2, value becomes 3 and
// then 35. Nothing is checked here, so the caller must have made sure that the range lies inside
// the text and holds digits, as TimeOfDay does.
int Digits(std::string_view s, size_t at, size_t count) {
  int value = 0;
  for (size_t i = at; i < at + count; ++i) value = value * 10 + (s[i] - '0');
  return value;
}

// The empty text counts as no number. A sign or a blank fails too, so "+5" is refused; Digits
// depends on this, since it subtracts '0' from each character unchecked.
bool AllDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// A time of day as the layout writes it, hh:mm:ss (hh:mm accepted); anything else, the empty
// text included, raises the conversion error.
TDateTime TimeOfDay(const std::string &text) {
  const std::string_view t = text;
  // The size is tested before t[5] is read, and again below before t[2], so a short text is never
  // indexed past its end. A text of 7 characters such as "14:35:0" fits neither form and ends in
  // the exception.
  const bool withSeconds = t.size() == 8 && t[5] == ':';
  if ((t.size() == 5 || withSeconds) && t[2] == ':' && AllDigits(t.substr(0, 2)) &&
      AllDigits(t.substr(3, 2)) && (!withSeconds || AllDigits(t.substr(6, 2)))) {
    TDateTime out = 0;
    // Two digits in each place do not make a time yet. When TryEncodeTime refuses the values,
    // control drops to the same exception as for a text of the wrong shape.
    if (TryEncodeTime(Digits(t, 0, 2), Digits(t, 3, 2), withSeconds ? Digits(t, 6, 2) : 0, 0, out))
      return out;
  }
  throw EConvertError("'" + text + "' não é uma hora válida");
}

// One LerXml call: the document, its reader and the version-dependent steps.
//
// Sub-groups are cut only when their parent was found: the tag reader keeps the last group
// cut at each level, so cutting below a missing parent would read a group of an earlier item.
// The fields of a group are read before its sub-groups are cut, which change the current group.
class CTeReading : DocumentReading {
 public:
  CTeReading(TLeitor &leitor, TCTe &cte, std::vector<std::string> &notas)
      : DocumentReading(leitor), C(cte), notas_(notas) {}

  // A CT-e may carry thousands of documents in infCTeNorm/infDoc, and every group of the
  // layout is searched for in the text that holds it, most of them absent. So the documents
  // are read from their own text and every other group from the text without them, when the
  // first infDoc of infCTeNorm is its own (before the modal groups, which may hold another).
  // On return Arquivo holds the whole text again.
  void Run() {
    std::string whole = Leitor().Arquivo();
    const auto [from, to] = OwnDocuments(whole);
    documentsApart_ = from != std::string::npos;
    if (documentsApart_) {
      documents_.SetArquivo(whole.substr(from, to - from));
      Leitor().SetArquivo(whole.substr(0, from) + whole.substr(to));
    }
    IndexArquivo(index_);
    // No other layout has an element named "det": deliveries make a CT-e Simplificado.
    comEntregas_ = Group(1, "det");
    SetGrupoArquivo();
    ReadIdentity();
    ReadIde();
    ReadToma03();
    ReadToma4();
    ReadCompl();
    ReadEmit();
    if (simplificado_) {
      ReadTomaSimplificado();
    } else {
      if (versao_ >= 3) ReadToma();
      ReadRem();
      ReadExped();
      ReadReceb();
      ReadDest();
      ReadVPrest();
    }
    ReadImp();
    if (simplificado_) {
      ReadInfCteSimplificado();
    } else {
      ReadInfCTeNorm();
      ReadInfCteComp();
      ReadInfCteAnu();
    }
    ReadAutXML();
    ReadInfRespTec();
    ReadInfCTeSupl();
    ReadInfPAA();
    ReadSignature();
    ReadProtCTe();
    if (documentsApart_) Leitor().SetArquivo(std::move(whole));
  }

 private:
  TCTe &C;
  std::vector<std::string> &notas_;
  bool comEntregas_ = false;   // infCte holds deliveries (det): the layout of a CTeSimp
  bool simplificado_ = false;  // read as a CT-e Simplificado: see ReadIde
  TagIndex index_;             // of the text without its documents
  double versao_ = 0;
  // The documents (infCTeNorm/infDoc) cut out of the text, when they could be; see Run.
  TLeitor documents_;
  bool documentsApart_ = false;
  // The taker's group of a CT-e Simplificado without its role element; see ReadTomaSimplificado.
  TLeitor taker_;

  // The first "<tag" of text at or after from that is followed by ">" (bare) or, with
  // orAttributes, by a blank; npos when there is none.
  static size_t OpeningTag(std::string_view text, std::string_view tag, size_t from,
                           bool orAttributes) {
    // The character after the name decides, so that a longer name is passed over. If the text
    // starts with the opening tag of infDocRef, 11 characters long, and that of infDoc follows, a
    // search for infDoc meets 'R' at position 0, goes on from 1 and returns 11.
    const std::string open = "<" + std::string(tag);
    for (size_t at = FindText(text, open, from); at != std::string::npos;
         at = FindText(text, open, at + 1)) {
      const size_t next = at + open.size();
      // A hit at the very end of the text has no next character; the size test comes first so that
      // it is rejected without being indexed.
      if (next < text.size() && (text[next] == '>' || (orAttributes && text[next] == ' ')))
        return at;
    }
    return std::string::npos;
  }

  // Where the first infDoc of infCTeNorm begins and ends in the text, when it is the tag
  // reader's first cut of infDoc there (bare, closed by the first "</infDoc>") and comes before
  // the modal groups; npos otherwise.
  static std::pair<size_t, size_t> OwnDocuments(std::string_view text) {
    constexpr auto npos = std::string::npos;
    // The searches below start from here, so an infDoc standing before infCTeNorm is not taken for
    // its own.
    const size_t norm = OpeningTag(text, "infCTeNorm", 0, true);
    if (norm == npos) return {npos, npos};
    const size_t open = OpeningTag(text, "infDoc", norm, true);
    // The opening mark and the name take 7 characters, so open + 7 is the one after them;
    // OpeningTag has already made sure that it exists. A tag with attributes is turned down here
    // and left to the ordinary reading.
    if (open == npos || text[open + 7] != '>') return {npos, npos};
    // Searched from norm and not from open, so that a closing tag ahead of the opening one shows
    // up as close < open and the split is given up.
    const size_t close = FindText(text, "</infDoc>", norm);
    const size_t modal = OpeningTag(text, "infModal", norm, true);
    // An infDoc that first appears after infModal is part of the modal data, such as the one of a
    // container in ReadAquav, and has to stay in the main text.
    if (close == npos || close < open || (modal != npos && modal < open)) return {npos, npos};
    // The closing tag is 9 characters long and belongs to the range, whose end is exclusive: an
    // opening at 100 and a closing at 250 give 100 and 259.
    return {open, close + 9};
  }

  // Makes the current group the text of level nivel (cut before) without the first group of
  // tag inside it, so that the level's own elements are not taken from that sub-group.
  void GrupoWithout(int nivel, std::string_view tag) {
    const std::string_view text = Nivel(nivel);
    const std::string open = "<" + std::string(tag), close = "</" + std::string(tag) + ">";
    size_t from = FindText(text, open);
    // "<infDoc" is not "<infDocRef".
    while (from != std::string_view::npos && from + open.size() < text.size() &&
           text[from + open.size()] != '>' && text[from + open.size()] != ' ')
      from = FindText(text, open, from + 1);
    const size_t to = from == std::string_view::npos ? from : FindText(text, close, from);
    if (to == std::string_view::npos) {
      SetGrupo(std::string(text));
      return;
    }
    SetGrupo(std::string(text.substr(0, from)) + std::string(text.substr(to + close.size())));
  }

  // An optional integer of a modal group: a text that is not a whole number fitting the model
  // is a note, not a refused document, and the field stays zero.
  int32_t IntOuNota(std::string_view grupo, const TagName &tag) {
    const std::string texto = Trim(Str(tag));
    if (texto.empty()) return 0;
    if (AllDigits(texto) && texto.size() <= 10 && std::stoll(texto) <= INT32_MAX)
      return static_cast<int32_t>(std::stoll(texto));
    notas_.push_back(std::string(grupo) + "/" + std::string(tag.Text()) + ": \"" +
                     std::string(Utf8Copy(texto, 1, 40)) +
                     "\" não é um número inteiro que o campo comporte; não impresso.");
    return 0;
  }

  // The platform's strict conversion: empty or not a whole number raises.
  int32_t StrInt(const TagName &tag) { return StrToInt(Str(tag)); }
  TDateTime DatHor(const TagName &tag) { return Dat(tag, tcDatHor); }

  void ReadIdentity() {
    C.infCTe.Id = Atributo("Id=", "infCte").AsString();
    const double versao =
        CheckIdAndVersion(C.infCTe.Id, Atributo("versao=", "infCte").AsString(), "infCte", "CTe");
    C.infCTe.versao = versao;
    versao_ = versao;
  }

  // Reads whatever address is the current group, which ReadParty has cut just before. The issuer
  // and the railways have address types of their own, without the country fields, and are read
  // field by field elsewhere.
  void ReadEndereco(TEndereco &e) {
    e.xLgr = Str("xLgr");
    e.nro = Str("nro");
    e.xCpl = Str("xCpl");
    e.xBairro = Str("xBairro");
    e.cMun = Int("cMun");
    e.xMun = Str("xMun");
    e.CEP = Int("CEP");
    e.UF = Str("UF");
    e.cPais = Int("cPais");
    e.xPais = Str("xPais");
  }

  // A party of the group just cut: its tax number and name (taken only before the stop group,
  // when given), the other elements, then its address group at nivel.
  template <typename Party>
  void ReadParty(Party &p, int nivel, std::string_view enderTag, TEndereco &ender,
                 std::string_view stop = {}) {
    p.CNPJCPF = CNPJCPF(stop);
    p.IE = Str("IE");
    p.xNome = StrAte("xNome", stop);
    if constexpr (requires { p.xFant; }) p.xFant = Str("xFant");
    p.fone = Str("fone");
    p.email = Str("email");
    if (Group(nivel, TagName(enderTag))) ReadEndereco(ender);
  }

  // The pick-up place (TLocColeta) and the delivery place (TLocEnt) have the same elements.
  template <typename Local>
  void ReadLocal(Local &l) {
    l.CNPJCPF = CNPJCPF();
    l.xNome = Str("xNome");
    l.xLgr = Str("xLgr");
    l.nro = Str("nro");
    l.xCpl = Str("xCpl");
    l.xBairro = Str("xBairro");
    l.cMun = Int("cMun");
    l.xMun = Str("xMun");
    l.UF = Str("UF");
  }

  void ReadIde() {
    if (!Group(1, "ide")) return;
    TIde &ide = C.ide;
    ide.cUF = Int("cUF");
    ide.cCT = StrInt("cCT");
    ide.CFOP = StrInt("CFOP");
    ide.natOp = Str("natOp");
    if (versao_ < 3) ide.forPag = Code(StrTotpforPag, Str("forPag"));
    ide.modelo = StrInt("mod");
    ide.serie = Int("serie");
    ide.nCT = Int("nCT");
    ide.dhEmi = DatHor("dhEmi");
    ide.tpImp = Code(StrToTpImp, Str("tpImp"));
    ide.tpEmis = Code(StrToTpEmis, Str("tpEmis"));
    ide.cDV = Int("cDV");
    ide.tpAmb = Code(StrToTpAmb, Str("tpAmb"));
    ide.tpCTe = Code(StrTotpCTe, Str("tpCTe"));
    simplificado_ = comEntregas_ || EhSimplificado(C);
    // The types of a CTeSimp are 5 and 6 only: any other code reads as the first of them.
    if (comEntregas_ && !EhSimplificado(C)) ide.tpCTe = TcteTipoCTe::tcSimplificado;
    ide.procEmi = Code(StrToprocEmi, Str("procEmi"));
    ide.verProc = Str("verProc");
    if (versao_ >= 3)
      ide.indGlobalizado = Str("indGlobalizado") == "1" ? TIndicador::tiSim : TIndicador::tiNao;
    ide.refCTe = Str("refCTE");
    ide.cMunEnv = Int("cMunEnv");
    ide.xMunEnv = Str("xMunEnv");
    ide.UFEnv = Str("UFEnv");
    ide.modal = Code(StrToTpModal, Str("modal"));
    const std::string tpServ = Str("tpServ");
    bool servicoConhecido = false;
    ide.tpServ = StrToTpServ(servicoConhecido, tpServ);
    if (!servicoConhecido) ide.tpServCodigo = tpServ;
    ide.cMunIni = Int("cMunIni");
    ide.xMunIni = Str("xMunIni");
    ide.UFIni = Str("UFIni");
    ide.cMunFim = Int("cMunFim");
    ide.xMunFim = Str("xMunFim");
    ide.UFFim = Str("UFFim");
    ide.retira = Code(StrToTpRetira, Str("retira"));
    ide.xDetRetira = Str("xDetRetira");
    ide.dhCont = DatHor("dhCont");
    ide.xJust = Str("xJust");
    ide.tpPagAnt = Str("tpPagAnt");
    if (versao_ >= 3) ide.indIEToma = Code(StrToindIEDest, Str("indIEToma"));
    for (int i = 1; Group(2, "infPercurso", i); ++i) ide.infPercurso.Add().UFPer = Str("UFPer");
    if (Group(2, "gCompraGov")) {
      reforma::TgCompraGov &g = ide.gCompraGov.emplace();
      g.tpEnteGov = Str("tpEnteGov");
      g.pRedutor = Cur("pRedutor", tcDe4);
      g.tpOperGov = Str("tpOperGov");
    }
    if (Group(2, "gPagAntecipado")) {
      reforma::TgPagAntecipadoCTe &g = ide.gPagAntecipado.emplace();
      for (int i = 1; Group(3, "chCTePagAnt", i); ++i) g.chCTePagAnt.push_back(Str("chCTePagAnt"));
    }
    if (Group(2, "gMultaJuros")) ide.gMultaJuros.emplace().chCTeRef = Str("chCTeRef");
  }

  void ReadToma03() {
    // Cuts ide anew, so that the step does not depend on what an earlier one left at level 1.
    if (!Group(1, "ide")) return;
    // The same group goes by two names. The second is searched for just when the first is absent,
    // and whichever is found is the current group when toma is read.
    if (Group(2, "toma03") || Group(2, "toma3"))
      C.ide.toma03.Toma = Code(StrToTpTomador, Str("toma"));
  }

  void ReadToma4() {
    if (!Group(1, "ide") || !Group(2, "toma4")) return;
    TToma4 &t = C.ide.toma4;
    t.toma = Code(StrToTpTomador, Str("toma"));
    // Stored in both places, so that toma03.Toma holds the taker code whichever group the document
    // used.
    C.ide.toma03.Toma = t.toma;
    ReadParty(t, 3, "enderToma", t.enderToma);
  }

  void ReadCompl() {
    if (!Group(1, "compl")) return;
    TCompl &c = C.Compl;
    c.xCaracAd = Str("xCaracAd");
    c.xCaracSer = Str("xCaracSer");
    c.xEmi = Str("xEmi");
    c.origCalc = Str("origCalc");
    c.destCalc = Str("destCalc");
    c.xObs = Str("xObs");
    c.Entrega.TipoData = TcteTipoDataPeriodo::tdNaoInformado;
    c.Entrega.TipoHora = TcteTipoHorarioIntervalo::thNaoInformado;
    if (Group(2, "fluxo")) {
      c.fluxo.xOrig = Str("xOrig");
      c.fluxo.xDest = Str("xDest");
      c.fluxo.xRota = Str("xRota");
      for (int i = 1; Group(3, "pass", i); ++i) c.fluxo.pass.Add().xPass = Str("xPass");
    }
    if (Group(2, "Entrega")) ReadEntrega(c.Entrega);
    for (int i = 1; Group(2, "ObsCont", i); ++i) {
      TObsContCollectionItem &obs = c.ObsCont.Add();
      obs.xCampo = Atributo("xCampo=", "ObsCont").AsString();
      obs.xTexto = Str("xTexto");
    }
    for (int i = 1; Group(2, "ObsFisco", i); ++i) {
      TObsFiscoCollectionItem &obs = c.ObsFisco.Add();
      obs.xCampo = Atributo("xCampo=", "ObsFisco").AsString();
      obs.xTexto = Str("xTexto");
    }
  }

  // Each sub-group is looked for on its own; a later one present overwrites TipoData or
  // TipoHora, which say which group was present whatever its tpPer or tpHor code.
  void ReadEntrega(TEntrega &e) {
    if (Group(3, "semData")) {
      e.TipoData = TcteTipoDataPeriodo::tdSemData;
      e.semData.tpPer = Code(StrToTpDataPeriodo, Str("tpPer"));
    }
    if (Group(3, "comData")) {
      e.TipoData = TcteTipoDataPeriodo::tdNaData;
      e.comData.tpPer = Code(StrToTpDataPeriodo, Str("tpPer"));
      e.comData.dProg = Dat("dProg");
    }
    if (Group(3, "noPeriodo")) {
      e.TipoData = TcteTipoDataPeriodo::tdNoPeriodo;
      e.noPeriodo.tpPer = Code(StrToTpDataPeriodo, Str("tpPer"));
      e.noPeriodo.dIni = Dat("dIni");
      e.noPeriodo.dFim = Dat("dFim");
    }
    if (Group(3, "semHora")) {
      e.TipoHora = TcteTipoHorarioIntervalo::thSemHorario;
      e.semHora.tpHor = Code(StrToTpHorarioIntervalo, Str("tpHor"));
    }
    if (Group(3, "comHora")) {
      e.TipoHora = TcteTipoHorarioIntervalo::thNoHorario;
      e.comHora.tpHor = Code(StrToTpHorarioIntervalo, Str("tpHor"));
      // Stricter than the date fields above: once comHora is present, a missing or malformed hProg
      // ends the reading of the whole document. The same goes for hIni and hFim of noInter.
      e.comHora.hProg = TimeOfDay(Str("hProg"));
    }
    if (Group(3, "noInter")) {
      e.TipoHora = TcteTipoHorarioIntervalo::thNoIntervalo;
      e.noInter.tpHor = Code(StrToTpHorarioIntervalo, Str("tpHor"));
      e.noInter.hIni = TimeOfDay(Str("hIni"));
      e.noInter.hFim = TimeOfDay(Str("hFim"));
    }
  }

  void ReadEmit() {
    if (!Group(1, "emit")) return;
    TEmit &e = C.emit;
    e.CNPJ = Str("CNPJ");
    e.IE = Str("IE");
    e.IEST = Str("IEST");
    e.xNome = Str("xNome");
    e.xFant = Str("xFant");
    // Older layouts have no CRT: the model keeps its initial value.
    if (const std::string crt = Str("CRT"); !crt.empty()) e.CRT = Code(StrToCRT, crt);
    e.ISUFEmit = Str("ISUFEmit");
    if (Group(2, "enderEmit")) {
      // This type has a phone number inside the address and no country, so ReadEndereco does not
      // fit it.
      TEnderEmit &a = e.enderEmit;
      a.xLgr = Str("xLgr");
      a.nro = Str("nro");
      a.xCpl = Str("xCpl");
      a.xBairro = Str("xBairro");
      a.cMun = Int("cMun");
      a.xMun = Str("xMun");
      a.CEP = Int("CEP");
      a.UF = Str("UF");
      a.fone = Str("fone");
    }
  }

  // In a document whose taker sits in ide, the first "toma" is the element of toma3 or toma4:
  // that group holds no party data and the fields stay empty.
  void ReadToma() {
    if (!Group(1, "toma")) return;
    ReadParty(C.toma, 2, "enderToma", C.toma.enderToma);
  }

  void ReadRem() {
    if (!Group(1, "rem")) return;
    TRem &r = C.rem;
    ReadParty(r, 2, "enderReme", r.enderReme, "locColeta");
    if (Group(2, "locColeta")) ReadLocal(r.locColeta);
    // From 2.00 on the documents come from infCTeNorm instead, through ReadInfDoc.
    if (versao_ < 2) ReadRemDocuments();
  }

  // The layout before 2.00 lists the sender's documents inside rem.
  void ReadRemDocuments() {
    // The items go into the same lists that ReadInfDoc fills, so whoever uses the model finds the
    // documents in one place for either layout.
    TInfDoc &doc = C.infCTeNorm.infDoc;
    for (int i = 1; Group(2, "infNFe", i); ++i) {
      TInfNFeCollectionItem &nfe = doc.infNFe.Add();
      nfe.chave = Str("chave");
      nfe.PIN = Str("PIN");
    }
    for (int i = 1; Group(2, "infNF", i); ++i) ReadInfNFFields(doc.infNF.Add());
    for (int i = 1; Group(2, "infOutros", i); ++i) ReadInfOutrosFields(doc.infOutros.Add());
  }

  // Holds the fields that both places of infNF share. dPrev and the units are left to ReadInfDoc,
  // because the older layout has no such elements inside the document group.
  void ReadInfNFFields(TInfNFCollectionItem &nf) {
    nf.nRoma = Str("nRoma");
    nf.nPed = Str("nPed");
    nf.modelo = Code(StrToModeloNF, Str("mod"));
    nf.serie = Str("serie");
    nf.nDoc = Esp("nDoc");
    nf.dEmi = Dat("dEmi");
    nf.vBC = Cur("vBC");
    nf.vICMS = Cur("vICMS");
    nf.vBCST = Cur("vBCST");
    nf.vST = Cur("vST");
    nf.vProd = Cur("vProd");
    nf.vNF = Cur("vNF");
    nf.nCFOP = Int("nCFOP");
    nf.nPeso = Cur("nPeso", tcDe3);
    nf.PIN = Str("PIN");
  }

  void ReadInfOutrosFields(TInfOutrosCollectionItem &o) {
    o.tpDoc = Code(StrToTpDocumento, Str("tpDoc"));
    o.descOutros = Str("descOutros");
    o.nDoc = Str("nDoc");
    o.dEmi = Dat("dEmi");
    o.vDocFisc = Cur("vDocFisc");
  }

  void ReadExped() {
    if (!Group(1, "exped")) return;
    ReadParty(C.exped, 2, "enderExped", C.exped.enderExped);
  }

  void ReadReceb() {
    if (!Group(1, "receb")) return;
    ReadParty(C.receb, 2, "enderReceb", C.receb.enderReceb);
  }

  void ReadDest() {
    if (!Group(1, "dest")) return;
    TDest &d = C.dest;
    // Read ahead of ReadParty, which finishes on the address group; after that call ISUF would be
    // looked for in enderDest.
    d.ISUF = Str("ISUF");
    ReadParty(d, 2, "enderDest", d.enderDest, "locEnt");
    if (Group(2, "locEnt")) ReadLocal(d.locEnt);
  }

  void ReadVPrest() {
    if (!Group(1, "vPrest")) return;
    C.vPrest.vTPrest = Cur("vTPrest");
    C.vPrest.vRec = Cur("vRec");
    for (int i = 1; Group(2, "Comp", i); ++i) {
      TCompCollectionItem &comp = C.vPrest.Comp.Add();
      comp.xNome = Str("xNome");
      comp.vComp = Cur("vComp");
    }
  }

  // The CST of the situation group just cut, when it is one of codes.
  bool CSTIs(std::initializer_list<std::string_view> codes) {
    // Guards the branches of ReadICMS: a group whose tag fits but whose CST does not is passed
    // over and leaves SituTrib alone. The texts are compared as written, so "0" does not match
    // "00".
    const std::string cst = Str("CST");
    for (std::string_view code : codes)
      if (cst == code) return true;
    return false;
  }

  // The relief pair of layout 4.00, in the situation group just cut.
  template <typename Situation>
  void ReadDeson(Situation &s) {
    s.vICMSDeson = Cur("vICMSDeson");
    s.cBenef = Str("cBenef");
  }

  void ReadICMS() {
    // The situation groups are tried one after the other and not as alternatives. Should more than
    // one be present, the last one in this order decides SituTrib.
    TICMS &icms = C.imp.ICMS;
    // Called after CSTIs has accepted the group, so the code handed to the conversion is one of
    // those listed in the branch.
    const auto cst = [this] { return Code(StrToCSTICMS, Str("CST")); };
    if (Group(3, "ICMS00") && CSTIs({"00"})) {
      icms.SituTrib = TdfeCSTIcms::cst00;
      icms.ICMS00.CST = cst();
      icms.ICMS00.vBC = Cur("vBC");
      icms.ICMS00.pICMS = Cur("pICMS");
      icms.ICMS00.vICMS = Cur("vICMS");
    }
    if (Group(3, "ICMS20") && CSTIs({"20"})) {
      icms.SituTrib = TdfeCSTIcms::cst20;
      icms.ICMS20.CST = cst();
      icms.ICMS20.pRedBC = Cur("pRedBC");
      icms.ICMS20.vBC = Cur("vBC");
      icms.ICMS20.pICMS = Cur("pICMS");
      icms.ICMS20.vICMS = Cur("vICMS");
      ReadDeson(icms.ICMS20);
    }
    if (Group(3, "ICMS45") && CSTIs({"40", "41", "51"})) {
      icms.ICMS45.CST = cst();
      // Three codes share this group, so the situation is taken from the converted code; with a
      // constant, 40, 41 and 51 could not be told apart.
      icms.SituTrib = icms.ICMS45.CST;
      ReadDeson(icms.ICMS45);
    }
    if (Group(3, "ICMS60") && CSTIs({"60"})) {
      icms.SituTrib = TdfeCSTIcms::cst60;
      icms.ICMS60.CST = cst();
      icms.ICMS60.vBCSTRet = Cur("vBCSTRet");
      icms.ICMS60.vICMSSTRet = Cur("vICMSSTRet");
      icms.ICMS60.pICMSSTRet = Cur("pICMSSTRet");
      icms.ICMS60.vCred = Cur("vCred");
      ReadDeson(icms.ICMS60);
    }
    if (Group(3, "ICMS90") && CSTIs({"90"})) {
      icms.SituTrib = TdfeCSTIcms::cst90;
      icms.ICMS90.CST = cst();
      icms.ICMS90.pRedBC = Cur("pRedBC");
      icms.ICMS90.vBC = Cur("vBC");
      icms.ICMS90.pICMS = Cur("pICMS");
      icms.ICMS90.vICMS = Cur("vICMS");
      icms.ICMS90.vCred = Cur("vCred");
      ReadDeson(icms.ICMS90);
    }
    // Carries the same CST 90 as ICMS90, so only the tag separates the two. SituTrib therefore
    // gets a value of its own, while the CST field keeps the converted 90.
    if (Group(3, "ICMSOutraUF") && CSTIs({"90"})) {
      icms.SituTrib = TdfeCSTIcms::cstICMSOutraUF;
      icms.ICMSOutraUF.CST = cst();
      icms.ICMSOutraUF.pRedBCOutraUF = Cur("pRedBCOutraUF");
      icms.ICMSOutraUF.vBCOutraUF = Cur("vBCOutraUF");
      icms.ICMSOutraUF.pICMSOutraUF = Cur("pICMSOutraUF");
      icms.ICMSOutraUF.vICMSOutraUF = Cur("vICMSOutraUF");
      ReadDeson(icms.ICMSOutraUF);
    }
    // No CST is tested here: the presence of the group alone settles the situation.
    if (Group(3, "ICMSSN")) {
      icms.SituTrib = TdfeCSTIcms::cstICMSSN;
      icms.ICMSSN.indSN = Int("indSN");
    }
  }

  void ReadImp() {
    if (!Group(1, "imp")) return;
    TImp &imp = C.imp;
    imp.vTotTrib = Cur("vTotTrib");
    imp.infAdFisco = Str("infAdFisco");
    if (const std::string total = Str("vTotDFe"); !total.empty())
      imp.vTotDFe = ValueReader(total).AsCurrency();
    if (Group(2, "ICMS")) ReadICMS();
    if (Group(2, "ICMSUFFim")) {
      TICMSUFFim &u = imp.ICMSUFFim;
      u.vBCUFFim = Cur("vBCUFFim");
      u.pFCPUFFim = Cur("pFCPUFFim");
      u.pICMSUFFim = Cur("pICMSUFFim");
      u.pICMSInter = Cur("pICMSInter");
      u.pICMSInterPart = Cur("pICMSInterPart");
      u.vFCPUFFim = Cur("vFCPUFFim");
      u.vICMSUFFim = Cur("vICMSUFFim");
      u.vICMSUFIni = Cur("vICMSUFIni");
    }
    if (Group(2, "infTribFed")) {
      TinfTribFed &f = imp.infTribFed;
      f.vPIS = Cur("vPIS");
      f.vCOFINS = Cur("vCOFINS");
      f.vIR = Cur("vIR");
      f.vINSS = Cur("vINSS");
      f.vCSLL = Cur("vCSLL");
    }
    if (Group(2, "IBSCBS")) ReadIBSCBS(2, imp.IBSCBS.emplace());
  }

  // The IBSCBS group cut at nivel (in imp, or in a delivery of a CT-e Simplificado).
  void ReadIBSCBS(int nivel, reforma::TIBSCBS &t) {
    t.CST = Str("CST");
    t.cClassTrib = Str("cClassTrib");
    if (Group(nivel + 1, "gIBSCBS")) ReadgIBSCBS(nivel + 1, t.gIBSCBS.emplace());
  }

  // ---- infCTeNorm ------------------------------------------------------------------------

  void ReadInfCTeNorm() {
    if (!Group(1, "infCTeNorm")) return;
    TInfCTeNorm &n = C.infCTeNorm;
    // Not searched through the documents, which may be thousands and never hold it.
    GrupoWithout(1, "infDoc");
    n.refCTeCanc = Str("refCTeCanc");
    if (Group(2, "infServico")) {
      n.infServico.xDescServ = Str("xDescServ");
      n.infServico.qCarga = Cur("qCarga", tcDe4);
    }
    for (int i = 1; Group(2, "infDocRef", i); ++i) {
      TinfDocRefCollectionItem &ref = n.infDocRef.Add();
      ref.nDoc = Esp("nDoc");
      ref.serie = Str("serie");
      ref.subserie = Str("subserie");
      ref.dEmi = Dat("dEmi");
      ref.vDoc = Cur("vDoc");
    }
    if (Group(2, "infCarga")) ReadInfCarga();
    if (documentsApart_) {
      // infDoc is the whole text of documents_: cut at levels 1 and 2, it stands where the
      // document's own reading has it.
      const auto documents = ReadingWith(documents_);
      if (Group(1, "infDoc") && Group(2, "infDoc")) ReadInfDoc();
    } else if (Group(2, "infDoc")) {
      ReadInfDoc();
    }
    if (Group(2, "docAnt")) ReadDocAnt();
    for (int i = 1; Group(2, "seg", i); ++i) {
      TSegCollectionItem &seg = n.seg.Add();
      seg.respSeg = Code(StrToTpRspSeguro, Str("respSeg"));
      seg.xSeg = Str("xSeg");
      seg.nApol = Str("nApol");
      seg.nAver = Str("nAver");
      seg.vCarga = Cur("vCarga");
    }
    if (Group(2, "rodo")) ReadRodo();
    if (Group(2, "rodoOS")) ReadRodoOS();
    if (Group(2, "aereo")) ReadAereo();
    if (Group(2, "aquav")) ReadAquav();
    if (Group(2, "ferrov")) ReadFerrov();
    if (Group(2, "duto")) {
      n.duto.vTar = Dbl("vTar", tcDe6);
      n.duto.dIni = Dat("dIni");
      n.duto.dFim = Dat("dFim");
    }
    if (Group(2, "multimodal")) {
      TMultimodal &m = n.multimodal;
      m.COTM = Str("COTM");
      m.indNegociavel = Code(StrToindNegociavel, Str("indNegociavel"));
      m.xSeg = Str("xSeg");
      m.CNPJ = Str("CNPJ");
      m.nApol = Str("nApol");
      m.nAver = Str("nAver");
    }
    for (int i = 1; Group(2, "peri", i); ++i) {
      TPeriCollectionItem &p = n.peri.Add();
      p.nONU = Str("nONU");
      p.xNomeAE = Str("xNomeAE");
      p.xClaRisco = Str("xClaRisco");
      p.grEmb = Str("grEmb");
      p.qTotProd = Str("qTotProd");
      p.qVolTipo = Str("qVolTipo");
      p.pontoFulgor = Str("pontoFulgor");
      p.qTotEmb = Str("qTotEmb");
      p.uniAP = Code(StrToUniMed, Str("uniAP"));
    }
    for (int i = 1; Group(2, "veicNovos", i); ++i) {
      TVeicNovosCollectionItem &v = n.veicNovos.Add();
      v.chassi = Str("chassi");
      v.cCor = Str("cCor");
      v.xCor = Str("xCor");
      v.cMod = Str("cMod");
      v.vUnit = Cur("vUnit");
      v.vFrete = Cur("vFrete");
    }
    if (Group(2, "cobr")) ReadCobr();
    if (Group(2, "infCteSub")) ReadInfCteSub();
    if (Group(2, "infGlobalizado")) n.infGlobalizado.xObs = Str("xObs");
    if (Group(2, "infServVinc"))
      for (int i = 1; Group(3, "infCTeMultimodal", i); ++i)
        n.infServVinc.infCTeMultimodal.Add().chCTeMultimodal = Str("chCTeMultimodal");
  }

  // The billing group, cut at level 2.
  void ReadCobr() {
    TCobr &c = C.infCTeNorm.cobr;
    c.fat.nFat = Str("nFat");
    c.fat.vOrig = Cur("vOrig");
    c.fat.vDesc = Cur("vDesc");
    c.fat.vLiq = Cur("vLiq");
    for (int i = 1; Group(3, "dup", i); ++i) {
      TDupCollectionItem &d = c.dup.Add();
      d.nDup = Str("nDup");
      d.dVenc = Dat("dVenc");
      d.vDup = Cur("vDup");
    }
  }

  void ReadInfCarga() {
    TInfCarga &c = C.infCTeNorm.infCarga;
    c.vCarga = Cur("vCarga");
    c.proPred = Str("proPred");
    c.xOutCat = Str("xOutCat");
    c.vCargaAverb = Cur("vCargaAverb");
    for (int i = 1; Group(3, "infQ", i); ++i) {
      TInfQCollectionItem &q = c.infQ.Add();
      // The layout's code is the unit's ordinal; a number past the table is kept as it is.
      q.cUnid = static_cast<TUnidMed>(static_cast<uint8_t>(StrInt("cUnid")));
      q.tpMed = Str("tpMed");
      q.qCarga = Cur("qCarga", tcDe4);
    }
  }

  // The documents of infDoc (cut at level 2), each with its units.
  void ReadInfDoc() {
    // Expects infDoc at level 2 of whichever reader L points to. The documents are then cut at
    // level 3, and their units and seals take levels 4 to 6.
    TInfDoc &doc = C.infCTeNorm.infDoc;
    for (int i = 1; Group(3, "infNF", i); ++i) {
      TInfNFCollectionItem &nf = doc.infNF.Add();
      ReadInfNFFields(nf);
      nf.dPrev = Dat("dPrev");
      // Last for each document, because the unit cuts move the current group away from the
      // document's fields. ReadUnits itself needs just the level 3 text, which is still this
      // document.
      ReadUnits(nf.infUnidTransp, nf.infUnidCarga);
    }
    for (int i = 1; Group(3, "infNFe", i); ++i) {
      TInfNFeCollectionItem &nfe = doc.infNFe.Add();
      nfe.chave = Str("chave");
      nfe.PIN = Str("PIN");
      nfe.dPrev = Dat("dPrev");
      ReadUnits(nfe.infUnidTransp, nfe.infUnidCarga);
    }
    for (int i = 1; Group(3, "infOutros", i); ++i) {
      TInfOutrosCollectionItem &o = doc.infOutros.Add();
      ReadInfOutrosFields(o);
      o.dPrev = Dat("dPrev");
      ReadUnits(o.infUnidTransp, o.infUnidCarga);
    }
  }

  // The units of the document occurrence cut at level 3: its transport units, or, when it has
  // none, its cargo units.
  template <typename TranspList, typename CargaList>
  void ReadUnits(TranspList &transp, CargaList &carga) {
    bool anyTransp = false;
    for (int i = 1; Group(4, "infUnidTransp", i); ++i) {
      anyTransp = true;
      TinfUnidTranspCollectionItem &u = transp.Add();
      u.tpUnidTransp = Code(StrToUnidTransp, Str("tpUnidTransp"));
      u.idUnidTransp = Str("idUnidTransp");
      u.qtdRat = OwnQtdRat(Nivel(4));
      for (int j = 1; Group(5, "lacUnidTransp", j); ++j)
        u.lacUnidTransp.Add().nLacre = Str("nLacre");
      for (int j = 1; Group(5, "infUnidCarga", j); ++j) ReadUnidCarga(u.infUnidCarga.Add(), 6);
    }
    if (!anyTransp)
      for (int i = 1; Group(4, "infUnidCarga", i); ++i) ReadUnidCarga(carga.Add(), 5);
  }

  // The cargo unit cut at nivel - 1; its seals at nivel.
  void ReadUnidCarga(TinfUnidCargaCollectionItem &u, int nivel) {
    // The caller has just cut the unit, one level above nivel: nivel is 6 inside a transport unit
    // and 5 directly under a document. The three fields are read before the seals, whose cuts
    // replace the current group.
    u.tpUnidCarga = Code(StrToUnidCarga, Str("tpUnidCarga"));
    u.idUnidCarga = Str("idUnidCarga");
    u.qtdRat = Dbl("qtdRat");
    for (int k = 1; Group(nivel, "lacUnidCarga", k); ++k)
      u.lacUnidCarga.Add().nLacre = Str("nLacre");
  }

  // A transport unit's own qtdRat is the last one of its text when it comes after its last
  // cargo unit; the cargo units' qtdRat are not its own.
  static double OwnQtdRat(std::string_view unit) {
    // These positions count from 1, and 0 means not found. A unit without cargo units thus has
    // lastCarga 0, which any closing tag found lies beyond.
    const size_t lastCarga = TLeitor::PosLast("</infUnidCarga>", unit);
    const size_t open = TLeitor::PosLast("<qtdRat>", unit);
    const size_t close = TLeitor::PosLast("</qtdRat>", unit);
    // A last qtdRat that closes before the last cargo unit does belongs to that cargo unit, so the
    // transport unit has none and gets 0. The final test keeps the unsigned length computed below
    // from wrapping round when the tags are out of order.
    if (open == 0 || close == 0 || close <= lastCarga || close < open + 8) return 0;
    // With the opening tag at position 1, its 8 characters put the value at offset 8, which is
    // open + 7. A value "2.50" has its closing tag at 13, and 13 - 1 - 8 gives the length 4. An
    // empty or unreadable value becomes 0.
    const double value = StringToFloatDef(unit.substr(open + 7, close - open - 8), 0);
    // Going through Currency limits the result to four decimals, since Raw counts ten-thousandths:
    // 2.5 becomes 25000 and comes back as 2.5.
    return static_cast<double>(Currency::FromDouble(value).Raw()) / 10000.0;
  }

  void ReadDocAnt() {
    TDocAnt &d = C.infCTeNorm.docAnt;
    for (int i = 1; Group(3, "emiDocAnt", i); ++i) {
      TEmiDocAntCollectionItem &e = d.emiDocAnt.Add();
      e.CNPJCPF = CNPJCPF();
      e.IE = Str("IE");
      e.UF = Str("UF");
      e.xNome = Str("xNome");
      // Three lists are nested here: emitters at level 3, their idDocAnt groups at 4, and the
      // paper and electronic documents at 5. The fields of the emitter are read above, before the
      // first inner cut.
      for (int j = 1; Group(4, "idDocAnt", j); ++j) {
        TIdDocAntCollectionItem &id = e.idDocAnt.Add();
        for (int k = 1; Group(5, "idDocAntPap", k); ++k) {
          TIdDocAntPapCollectionItem &p = id.idDocAntPap.Add();
          p.tpDoc = Code(StrToTpDocumentoAnterior, Str("tpDoc"));
          p.serie = Str("serie");
          p.subser = Str("subser");
          p.nDoc = Str("nDoc");
          p.dEmi = Dat("dEmi");
        }
        for (int k = 1; Group(5, "idDocAntEle", k); ++k) {
          TIdDocAntEleCollectionItem &el = id.idDocAntEle.Add();
          // The element name and the model field both depend on the layout, so one of chCTe and
          // chave is filled for a given document and the other keeps its initial value.
          if (versao_ >= 3)
            el.chCTe = Str("chCTe");
          else
            el.chave = Str("chave");
        }
      }
    }
  }

  void ReadRodo() {
    TRodo &r = C.infCTeNorm.rodo;
    r.RNTRC = Str("RNTRC");
    r.dPrev = Dat("dPrev");
    r.lota = Code(StrToTpLotacao, Str("lota"));
    r.CIOT = Str("CIOT");
    // The older layout gives one dPrev for the whole transport, so it is copied to each document
    // that ReadRemDocuments has added. From 2.00 on the documents have their own and must not be
    // overwritten.
    if (versao_ < 2) {
      TInfDoc &doc = C.infCTeNorm.infDoc;
      for (auto &nfe : doc.infNFe) nfe.dPrev = r.dPrev;
      for (auto &nf : doc.infNF) nf.dPrev = r.dPrev;
      for (auto &o : doc.infOutros) o.dPrev = r.dPrev;
    }
    for (int i = 1; Group(3, "occ", i); ++i) {
      TOccCollectionItem &o = r.occ.Add();
      o.serie = Str("serie");
      o.nOcc = Int("nOcc");
      o.dEmi = Dat("dEmi");
      if (Group(4, "emiOcc")) {
        o.emiOcc.CNPJ = Str("CNPJ");
        o.emiOcc.cInt = Str("cInt");
        o.emiOcc.IE = Str("IE");
        o.emiOcc.UF = Str("UF");
        o.emiOcc.fone = Str("fone");
      }
    }
    for (int i = 1; Group(3, "valePed", i); ++i) {
      TValePedCollectionItem &v = r.valePed.Add();
      v.CNPJForn = Str("CNPJForn");
      v.nCompra = Str("nCompra");
      v.CNPJPg = Str("CNPJPg");
      v.vValePed = Cur("vValePed");
    }
    for (int i = 1; Group(3, "veic", i); ++i) {
      TVeicCollectionItem &v = r.veic.Add();
      v.cInt = Str("cInt");
      v.RENAVAM = Str("RENAVAM");
      v.placa = Str("placa");
      v.tara = Int("tara");
      v.capKG = Int("capKG");
      v.capM3 = Int("capM3");
      v.tpProp = Code(StrToTpPropriedade, Str("tpProp"));
      v.tpVeic = Code(StrToTpVeiculo, Str("tpVeic"));
      v.tpRod = Code(StrToTpRodado, Str("tpRod"));
      v.tpCar = Code(StrToTpCarroceria, Str("tpCar"));
      v.UF = Str("UF");
      // The vehicle's fields are read above this cut because the owner's group also has RNTRC, UF
      // and tpProp; after it the same calls would return the owner's values.
      if (Group(4, "prop")) {
        TProp &p = v.Prop;
        p.CNPJCPF = CNPJCPF();
        p.RNTRC = Str("RNTRC");
        p.xNome = Str("xNome");
        p.IE = Str("IE");
        p.UF = Str("UF");
        p.tpProp = Code(StrToTpProp, Str("tpProp"));
      }
    }
    for (int i = 1; Group(3, "lacRodo", i); ++i) r.lacRodo.Add().nLacre = Str("nLacre");
    for (int i = 1; Group(3, "moto", i); ++i) {
      TMotoCollectionItem &m = r.moto.Add();
      m.xNome = Str("xNome");
      m.CPF = Str("CPF");
    }
  }

  // The registration of the service and the vehicle's state are read outside the owner's
  // group, which has elements of the same names.
  void ReadRodoOS() {
    TRodoOS &r = C.infCTeNorm.rodoOS;
    // If the service has no TAF of its own, a search through the full text would find the owner's,
    // deep inside veic. With veic left out the field stays empty instead.
    GrupoWithout(2, "veic");
    r.TAF = Str("TAF");
    r.NroRegEstadual = Str("NroRegEstadual");
    if (Group(3, "veic")) {
      r.veic.placa = Str("placa");
      r.veic.RENAVAM = Str("RENAVAM");
      // Of the vehicle's fields just UF shares its name with one of the owner's, so placa and
      // RENAVAM can be read from the full group first.
      GrupoWithout(3, "prop");
      r.veic.UF = Str("UF");
      if (Group(4, "prop")) {
        TPropOS &p = r.veic.prop;
        p.CNPJCPF = CNPJCPF();
        p.TAF = Str("TAF");
        p.NroRegEstadual = Str("NroRegEstadual");
        p.xNome = Str("xNome");
        p.IE = Str("IE");
        p.UF = Str("UF");
        p.tpProp = Code(StrToTpProp, Str("tpProp"));
      }
    }
    if (Group(3, "infFretamento")) {
      r.infFretamento.tpFretamento = Code(StrToTpFretamento, Str("tpFretamento"));
      r.infFretamento.dhViagem = DatHor("dhViagem");
    }
  }

  void ReadAereo() {
    TAereo &a = C.infCTeNorm.aereo;
    a.nMinu = IntOuNota("aereo", "nMinu");
    a.nOCA = Str("nOCA");
    a.dPrevAereo = Dat("dPrevAereo");
    a.xLAgEmi = Str("xLAgEmi");
    a.IdT = Str("IdT");
    if (Group(3, "tarifa")) {
      a.tarifa.CL = Str("CL");
      a.tarifa.cTar = Str("cTar");
      a.tarifa.vTar = Cur("vTar");
    }
    if (Group(3, "natCarga")) {
      a.natCarga.xDime = Str("xDime");
      a.natCarga.cIMP = Str("cIMP");
      a.natCarga.cinfManu.Clear();
      const auto conversion = versao_ >= 3 ? StrToTpInfManu : StrToTpInfManuV2;
      for (int i = 1; Group(4, "cInfManu", i); ++i)
        a.natCarga.cinfManu.Add().nInfManu = Code(conversion, Str("cInfManu"));
    }
  }

  void ReadAquav() {
    TAquav &a = C.infCTeNorm.aquav;
    a.vPrest = Cur("vPrest");
    a.vAFRMM = Cur("vAFRMM");
    a.nBooking = Str("nBooking");
    a.nCtrl = Str("nCtrl");
    a.xNavio = Str("xNavio");
    a.nViag = Str("nViag");
    a.direc = Code(StrToTpDirecao, Str("direc"));
    a.prtEmb = Str("prtEmb");
    a.prtTrans = Str("prtTrans");
    a.prtDest = Str("prtDest");
    a.tpNav = Code(StrToTpNavegacao, Str("tpNav"));
    a.irin = Str("irin");
    for (int i = 1; Group(3, "balsa", i); ++i) a.balsa.Add().xBalsa = Str("xBalsa");
    for (int i = 1; Group(3, "detCont", i); ++i) {
      TdetContCollectionItem &c = a.detCont.Add();
      c.nCont = Str("nCont");
      // The national schema writes the seals as "lacre"; "Lacre" is read first, as before.
      for (int j = 1; Group(4, "Lacre", j); ++j) c.Lacre.Add().nLacre = Str("nLacre");
      // The second spelling is tried just when the first gave no seal, so a seal cannot be added
      // once under each spelling.
      if (c.Lacre.Empty())
        for (int j = 1; Group(4, "lacre", j); ++j) c.Lacre.Add().nLacre = Str("nLacre");
      // infDoc is the last part of a container, so skipping to the next one loses nothing. This
      // group shares its name with the document list of infCTeNorm, which is why OwnDocuments
      // compares positions with infModal.
      if (!Group(4, "infDoc")) continue;
      for (int j = 1; Group(5, "infNF", j); ++j) {
        TInfNFAquavCollectionItem &nf = c.infDoc.infNF.Add();
        nf.serie = Str("serie");
        nf.nDoc = Str("nDoc");
        nf.unidRat = Dbl("unidRat");
      }
      for (int j = 1; Group(5, "infNFe", j); ++j) {
        TInfNFeAquavCollectionItem &nfe = c.infDoc.infNFe.Add();
        nfe.chave = Str("chave");
        nfe.unidRat = Dbl("unidRat");
      }
    }
  }

  void ReadFerrov() {
    TFerrov &f = C.infCTeNorm.ferrov;
    f.tpTraf = Code(StrToTpTrafego, Str("tpTraf"));
    f.fluxo = Str("fluxo");
    f.idTrem = Str("idTrem");
    f.vFrete = Cur("vFrete");
    if (Group(3, "trafMut")) {
      f.trafMut.presente = true;
      f.trafMut.respFat = Code(StrToTrafegoMutuo, Str("respFat"));
      f.trafMut.ferrEmi = Code(StrToTrafegoMutuo, Str("ferrEmi"));
    }
    for (int i = 1; Group(3, "ferroEnv", i); ++i) {
      TFerroEnvCollectionItem &e = f.ferroEnv.Add();
      e.CNPJ = Str("CNPJ");
      e.cInt = Str("cInt");
      e.IE = Str("IE");
      e.xNome = Str("xNome");
      if (Group(4, "enderFerro")) {
        TEnderFerro &a = e.enderFerro;
        a.xLgr = Str("xLgr");
        a.nro = Str("nro");
        a.xCpl = Str("xCpl");
        a.xBairro = Str("xBairro");
        a.cMun = Int("cMun");
        a.xMun = Str("xMun");
        a.CEP = Int("CEP");
        a.UF = Str("UF");
      }
    }
    for (int i = 1; Group(3, "detVag", i); ++i) {
      TDetVagCollectionItem &v = f.detVag.Add();
      v.nVag = IntOuNota("ferrov/detVag", "nVag");
      v.cap = Cur("cap");
      v.tpVag = Str("tpVag");
      v.pesoR = Cur("pesoR");
      v.pesoBC = Cur("pesoBC");
    }
  }

  void ReadInfCteSub() {
    TInfCteSub &s = C.infCTeNorm.infCteSub;
    s.chCte = Str("chCte");
    // The model has refCteAnu in two places: directly in infCteSub, filled from layout 3 on, and
    // inside tomaNaoICMS, filled in any version when that group exists.
    if (versao_ >= 3) s.refCteAnu = Str("refCteAnu");
    // An absent element keeps the model's initial value; converting the empty text would overwrite
    // it.
    if (const std::string ind = Str("indAlteraToma"); !ind.empty())
      s.indAlteraToma = Code(StrToTIndicador, ind);
    if (Group(3, "tomaICMS")) {
      s.tomaICMS.refNFe = Str("refNFe");
      s.tomaICMS.refCte = Str("refCte");
      if (Group(4, "refNF")) {
        TRefNF &r = s.tomaICMS.refNF;
        r.CNPJCPF = CNPJCPF();
        r.modelo = Str("mod");
        r.serie = Int("serie");
        r.subserie = Int("subserie");
        r.nro = Int("nro");
        r.valor = Cur("valor");
        r.dEmi = Dat("dEmi");
      }
    }
    if (Group(3, "tomaNaoICMS")) s.tomaNaoICMS.refCteAnu = Str("refCteAnu");
  }

  // ---- CT-e Simplificado ----------------------------------------------------------------

  // The taker's group holds an element of its own name (its role), so the group is found by
  // nesting, and its other elements are read from a text without that element.
  void ReadTomaSimplificado() {
    const std::string_view text = Leitor().Arquivo();
    const size_t open = OpeningTag(text, "toma", 0, true);
    if (open == std::string::npos) return;
    const size_t from = text.find('>', open);
    const size_t to = NestedClose(text, "toma", from);
    if (from == std::string::npos || to == std::string::npos) return;
    std::string inner(text.substr(from + 1, to - from - 1));
    const size_t role = OpeningTag(inner, "toma", 0, false);
    const size_t roleEnd = role == std::string::npos ? role : FindText(inner, "</toma>", role);
    if (roleEnd != std::string::npos) {
      C.ide.toma03.Toma = Code(StrToTpTomador, Trim(inner.substr(role + 6, roleEnd - role - 6)));
      inner.erase(role, roleEnd + 7 - role);
    }
    taker_.SetArquivo("<toma>" + inner + "</toma>");
    const auto taker = ReadingWith(taker_);
    if (!Group(1, "toma")) return;
    C.ide.indIEToma = Code(StrToindIEDest, Str("indIEToma"));
    C.toma.ISUF = Str("ISUF");
    ReadParty(C.toma, 2, "enderToma", C.toma.enderToma);
  }

  // Where the group of tag opened before `from` closes, counting the groups of the same name
  // inside it; npos when it does not.
  static size_t NestedClose(std::string_view text, std::string_view tag, size_t from) {
    const std::string close = "</" + std::string(tag) + ">";
    int depth = 1;
    for (size_t at = from; at < text.size(); ++at) {
      const size_t next = text.find('<', at);
      if (next == std::string::npos) return next;
      at = next;
      if (text.compare(at, close.size(), close) == 0) {
        if (--depth == 0) return at;
      } else if (OpeningTag(text.substr(at, tag.size() + 2), tag, 0, true) == 0) {
        ++depth;
      }
    }
    return std::string::npos;
  }

  // The groups at infCte level that the CT-e has in infCTeNorm fill infCTeNorm's; see cteCTe.h.
  void ReadInfCteSimplificado() {
    if (!Group(1, "infCte")) return;
    if (Group(2, "infCarga")) ReadInfCarga();
    for (int i = 1; Group(2, "det", i); ++i) ReadDetSimplificado(C.det.Add());
    if (Group(2, "rodo")) ReadRodo();
    if (Group(2, "aereo")) ReadAereo();
    if (Group(2, "aquav")) ReadAquav();
    if (Group(2, "cobr")) ReadCobr();
    if (Group(2, "infCteSub")) ReadInfCteSub();
    if (Group(2, "total")) {
      C.vPrest.vTPrest = Cur("vTPrest");
      C.vPrest.vRec = Cur("vTRec");
      if (const std::string total = Str("vTotDFe"); !total.empty())
        C.imp.vTotDFe = ValueReader(total).AsCurrency();
      if (const std::string liquido = Str("vTPrestLiq"); !liquido.empty())
        C.total.vTPrestLiq = ValueReader(liquido).AsCurrency();
      if (Group(3, "IBSCBSTot")) ReadIBSCBSTot(3, C.total.IBSCBSTot.emplace());
    }
  }

  // The delivery cut at level 2.
  void ReadDetSimplificado(TDetSimpCollectionItem &d) {
    // The number is only shown: one that is not a number reads 0.
    if (!TryStrToInt(Atributo("nItem=", "det").AsString(), d.nItem)) d.nItem = 0;
    d.cMunIni = Int("cMunIni");
    d.xMunIni = Str("xMunIni");
    d.cMunFim = Int("cMunFim");
    d.xMunFim = Str("xMunFim");
    d.vPrest = Cur("vPrest");
    d.vRec = Cur("vRec");
    if (const std::string liquido = Str("vPrestLiq"); !liquido.empty())
      d.vPrestLiq = ValueReader(liquido).AsCurrency();
    for (int i = 1; Group(3, "Comp", i); ++i) {
      TCompCollectionItem &comp = d.Comp.Add();
      comp.xNome = Str("xNome");
      comp.vComp = Cur("vComp");
    }
    for (int i = 1; Group(3, "infNFe", i); ++i) {
      TInfNFeCollectionItem &nfe = d.infNFe.Add();
      nfe.chave = Str("chNFe");
      nfe.PIN = Str("PIN");
      nfe.dPrev = Dat("dPrev");
      ReadUnits(nfe.infUnidTransp, nfe.infUnidCarga);
    }
    for (int i = 1; Group(3, "infDocAnt", i); ++i) {
      TinfDocAntSimpCollectionItem &ant = d.infDocAnt.Add();
      ant.chCTe = Str("chCTe");
      ant.tpPrest = Str("tpPrest");
      for (int j = 1; Group(4, "infNFeTranspParcial", j); ++j)
        ant.infNFeTranspParcial.Add().chNFe = Str("chNFe");
    }
    if (Group(3, "IBSCBS")) ReadIBSCBS(3, d.IBSCBS.emplace());
  }

  // ---- The groups after infCTeNorm -------------------------------------------------------

  // One item of infCteComps per occurrence (layout 4.00 allows ten); infCteComp is the first.
  void ReadInfCteComp() {
    const TagName key = versao_ >= 3 ? TagName("chCTe") : TagName("chave");
    for (int i = 1; Group(1, "infCteComp", i); ++i) C.infCteComps.Add().chave = Str(key);
    if (C.infCteComps.Count() > 0) C.infCteComp = C.infCteComps[0];
  }

  void ReadInfCteAnu() {
    if (!Group(1, "infCteAnu")) return;
    C.infCteAnu.chCTe = Str("chCte");
    C.infCteAnu.dEmi = Dat("dEmi");
  }

  void ReadAutXML() {
    for (int i = 1; Group(1, "autXML", i); ++i) C.autXML.Add().CNPJCPF = CNPJCPF();
  }

  void ReadInfRespTec() {
    if (!Group(1, "infRespTec")) return;
    TinfRespTec &r = C.infRespTec;
    r.CNPJ = Str("CNPJ");
    r.xContato = Str("xContato");
    r.email = Str("email");
    r.fone = Str("fone");
    r.idCSRT = Int("idCSRT");
    r.hashCSRT = Str("hashCSRT");
  }

  void ReadInfCTeSupl() {
    if (!Group(1, "infCTeSupl")) return;
    std::string qrCode = Str("qrCodCTe");
    // The CDATA wrapper is taken off as plain text, its opening mark first and then its closing
    // one. Blanks just inside the wrapper become outer blanks only after that, so Trim has to come
    // last.
    RemoveFirst(qrCode, "<![CDATA[");
    RemoveFirst(qrCode, "]]>");
    C.infCTeSupl.qrCodCTe = Trim(qrCode);
  }

  void ReadInfPAA() {
    if (!Group(1, "infPAA")) return;
    C.infPAA.CNPJPAA = Str("CNPJPAA");
    if (!Group(2, "PAASignature")) return;
    TPAASignature &s = C.infPAA.PAASignature;
    // Read before RSAKeyValue is cut, since afterwards the current group holds just the key.
    s.SignatureValue = Str("SignatureValue");
    if (Group(3, "RSAKeyValue")) {
      s.RSAKeyValue.Modulus = Str("Modulus");
      s.RSAKeyValue.Exponent = Str("Exponent");
    }
  }

  // From the Signature group, so that the signing provider's signature value inside infCte
  // is not taken for the document's; from the whole text when there is no such group.
  void ReadSignature() {
    if (!Group(1, "Signature")) SetGrupoArquivo();
    TSignature &sig = C.signature;
    sig.URI = Atributo("URI=", "Reference").AsString();
    sig.DigestValue = Str("DigestValue");
    sig.SignatureValue = Str("SignatureValue");
    sig.X509Certificate = Str("X509Certificate");
  }

  void ReadProtCTe() {
    SetGrupoArquivo();
    if (!Group(1, "protCTe")) return;
    TProcCTe &p = C.procCTe;
    p.tpAmb = Code(StrToTpAmb, Str("tpAmb"));
    p.verAplic = Str("verAplic");
    p.chCTe = Str("chCTe");
    p.dhRecbto = DatHor("dhRecbto");
    p.nProt = Str("nProt");
    p.digVal = Str("digVal");
    p.cStat = Int("cStat");
    p.xMotivo = Str("xMotivo");
  }
};

}  // namespace

TCTeR::TCTeR(TCTe &AOwner) : FCTe(AOwner) {}

bool TCTeR::LerXml() {
  FNotas.clear();
  CTeReading(FLeitor, FCTe, FNotas).Run();
  return true;
}

}  // namespace lumidoc
