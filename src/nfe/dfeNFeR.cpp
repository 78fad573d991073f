#include "dfeNFeR.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "DocumentReading.h"
#include "LmdDFeUtil.h"
#include "LmdUtil.h"
#include "dfeConversao.h"
#include "dfeConversaoNFe.h"
#include "dfeNFe.h"

namespace lumidoc {

namespace {

using namespace reforma;  // the tax reform groups

using enum TdfeTipoCampo;

// Copies the stretches between the pairs, where done marks the first byte not copied yet. For "a",
// CR LF, "b" the pair is at 1, "a" is copied, done becomes 3 and the last append adds "b". A CR or
// LF standing alone is kept.
std::string RemoveCRLF(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  size_t done = 0;
  for (size_t at = FindText(s, "\r\n"); at != std::string_view::npos;
       at = FindText(s, "\r\n", done)) {
    out.append(s, done, at - done);
    done = at + 2;
  }
  out.append(s, done);
  return out;
}

// One LerXml call: the document, its reader and the working state of the read.
//
// Sub-groups are cut only when their parent group was found: the tag reader keeps the last
// group cut at each level, so cutting below a missing parent would read a group of an earlier
// item or group into this one.
class NFeReading : DocumentReading {
 public:
  NFeReading(TLeitor &leitor, TNFe &nfe) : DocumentReading(leitor), N(nfe) {}

  // The document-level groups are searched in the text without its items (from the first
  // "<det nItem=" up to the first "<total"), which the item groups are read from; none of
  // these groups belongs inside an item, and leaving the items out keeps the many searches
  // for them from running through every item.
  void Run() {
    std::string whole = Leitor().Arquivo();
    quote_ = FindText(whole, "versao=\"") != std::string::npos ? '"' : '\'';
    const size_t first = FindText(whole, "<det nItem=");
    const size_t total = FindText(whole, "<total");
    const bool hasItems = first != std::string::npos && total != std::string::npos && total > first;
    std::string header = hasItems ? whole.substr(0, first) + whole.substr(total) : whole;
    const std::string_view items =
        hasItems ? std::string_view(whole).substr(first, total - first) : std::string_view();
    const bool itemsHaveCRLF = FindText(items, "\r\n") != std::string_view::npos;
    const std::string itemsWithoutCRLF = itemsHaveCRLF ? RemoveCRLF(items) : std::string();
    Leitor().SetArquivo(header);
    IndexArquivo(header_);
    SetGrupoArquivo();
    ReadIdentity();
    ReadIde();
    ReadEmit();
    ReadAvulsa();
    ReadDest();
    ReadRetirada();
    ReadEntrega();
    ReadAutXML();
    ReadItems(itemsHaveCRLF ? std::string_view(itemsWithoutCRLF) : items);
    Leitor().SetArquivo(std::move(header));
    RebindArquivo(header_);
    ReadTotal();
    ReadTransp();
    ReadCobr();
    ReadPag();
    ReadInfAdic();
    ReadExporta();
    ReadCompra();
    ReadCana();
    ReadSignature();
    ReadInfNFeSupl();
    ReadProtNFe();
    Leitor().SetArquivo(std::move(whole));
  }

 private:
  TNFe &N;
  // Replaced by ReadIdentity before any test of it.
  double versao_ = 2.0;
  char quote_ = '"';

  // The indexes of the header (the text without its items) and of the current item.
  TagIndex header_, item_;

  void ReadIdentity() {
    N.infNFe.ID = Atributo("Id=", "infNFe").AsString();
    const double versao =
        CheckIdAndVersion(N.infNFe.ID, Atributo("versao=", "infNFe").AsString(), "infNFe", "NFe");
    N.infNFe.SetVersao(versao);
    versao_ = N.infNFe.Versao();
  }

  void ReadIde() {
    if (!Group(1, "ide")) return;
    TIde &ide = N.Ide;
    ide.cUF = Int("cUF");
    ide.cNF = Int("cNF");
    if (ide.cNF == 0) ide.cNF = -2;
    ide.natOp = Str("natOp");
    ide.indPag = Code(StrToIndpag, Str("indPag"));
    ide.modelo = Int("mod");
    ide.serie = Int("serie");
    ide.nNF = Int("nNF");
    if (versao_ >= 3) {
      ide.dEmi = Dat("dhEmi", tcDatHor);
      ide.dSaiEnt = Dat("dhSaiEnt", tcDatHor);
    } else {
      ide.dEmi = Dat("dEmi");
      ide.dSaiEnt = Dat("dSaiEnt");
      ide.hSaiEnt = Dat("hSaiEnt", tcHor);
    }
    ide.tpNF = Code(StrToTpNF, Str("tpNF"));
    if (versao_ >= 3) ide.idDest = Code(StrToDestinoOperacao, Str("idDest"));
    ide.cMunFG = Int("cMunFG");
    ide.tpImpLido = Trim(Str("tpImp"));
    ide.tpImp = Code(StrToTpImp, *ide.tpImpLido);
    ide.tpEmis = Code(StrToTpEmis, Str("tpEmis"));
    ide.cDV = Int("cDV");
    ide.tpAmb = Code(StrToTpAmb, Str("tpAmb"));
    ide.finNFe = Code(StrToFinNFe, Str("finNFe"));
    if (versao_ >= 3) {
      ide.indFinal = Code(StrToConsumidorFinal, Str("indFinal"));
      ide.indPres = Code(StrToPresencaComprador, Str("indPres"));
    }
    ide.procEmi = Code(StrToprocEmi, Str("procEmi"));
    ide.verProc = Str("verProc");
    ide.dhCont = Dat("dhCont", tcDatHor);
    ide.xJust = Str("xJust");
    ReadIdeReforma(ide);
    ReadNFref();
  }

  static bool NotBlank(std::string_view s) {
    // Spaces and control characters are blank. The unsigned comparison makes the bytes of accented
    // UTF-8 letters count as text.
    for (char c : s)
      if (static_cast<unsigned char>(c) > ' ') return true;
    return false;
  }

  void ReadNFref() {
    N.Ide.NFref.Clear();
    // Each pass cuts the next reference, and the first cut that fails ends the list.
    for (int i = 1; Group(2, "NFref", i); ++i) {
      TNFrefCollectionItem &ref = N.Ide.NFref.Add();
      ref.refNFe = Esp("refNFe");
      // Tests for the nested group by its content and does not cut it, so the tags below are
      // searched in the whole NFref. The index compares full names: refNF matches neither refNFe
      // nor refNFP.
      if (NotBlank(Esp("refNF"))) {
        ref.RefNF.cUF = Int("cUF");
        ref.RefNF.AAMM = Esp("AAMM");
        ref.RefNF.CNPJ = Esp("CNPJ");
        ref.RefNF.modelo = Int("mod");
        ref.RefNF.serie = Int("serie");
        ref.RefNF.nNF = Int("nNF");
      }
      if (NotBlank(Esp("refNFP"))) {
        ref.RefNFP.cUF = Int("cUF");
        ref.RefNFP.AAMM = Esp("AAMM");
        ref.RefNFP.CNPJCPF = CNPJCPF();
        ref.RefNFP.IE = Esp("IE");
        ref.RefNFP.modelo = IntText("mod");
        ref.RefNFP.serie = Int("serie");
        ref.RefNFP.nNF = Int("nNF");
      }
      ref.refCTe = Esp("refCTe");
      ref.RefECF.modelo = Code(StrToECFModRef, Str("mod"));
      ref.RefECF.nECF = Str("nECF");
      ref.RefECF.nCOO = Str("nCOO");
    }
  }

  void ReadEmit() {
    if (Group(1, "emit")) {
      TEmit &emit = N.Emit;
      emit.CNPJCPF = CNPJCPF();
      emit.xNome = Str("xNome");
      emit.xFant = Str("xFant");
      emit.IE = Str("IE");
      emit.IEST = Str("IEST");
      emit.IM = Str("IM");
      emit.CNAE = Str("CNAE");
      emit.CRT = Code(StrToCRT, Str("CRT"));
      emit.tpRegimeIBSCBS = Str("tpRegimeIBSCBS");
    }
    if (Group(1, "emit") && Group(2, "enderEmit")) ReadEndereco(N.Emit.EnderEmit);
  }

  void ReadAvulsa() {
    if (!Group(1, "avulsa")) return;
    TAvulsa &avulsa = N.Avulsa;
    avulsa.CNPJ = Str("CNPJ");
    avulsa.xOrgao = Str("xOrgao");
    avulsa.matr = Str("matr");
    avulsa.xAgente = Str("xAgente");
    avulsa.fone = Str("fone");
    avulsa.UF = Str("UF");
    avulsa.nDAR = Str("nDAR");
    avulsa.dEmi = Dat("dEmi");
    avulsa.vDAR = Cur("vDAR");
    avulsa.repEmi = Str("repEmi");
    avulsa.dPag = Dat("dPag");
  }

  void ReadDest() {
    if (!Group(1, "dest")) {
      // A document without a recipient is given the non-contributor indicator explicitly.
      N.Dest.indIEDest = TdfeindIEDest::inNaoContribuinte;
      return;
    }
    TDest &dest = N.Dest;
    dest.CNPJCPF = CNPJCPF();
    // The version tests here leave the three later fields untouched in older documents.
    if (versao_ >= 3) dest.idEstrangeiro = Str("idEstrangeiro");
    dest.xNome = Str("xNome");
    if (versao_ >= 3) dest.indIEDest = Code(StrToindIEDest, Str("indIEDest"));
    dest.IE = Str("IE");
    dest.ISUF = Str("ISUF");
    if (versao_ >= 3) dest.IM = Str("IM");
    dest.Email = Str("email");
    // The issuer's pattern again: the address is cut only below a dest that was found.
    if (Group(1, "dest") && Group(2, "enderDest")) ReadEndereco(dest.EnderDest);
  }

  // The issuer's and the recipient's addresses have the same tags; an absent country keeps
  // Brazil, as the pre-filled model has it.
  void ReadEndereco(TEndereco &ender) {
    // Reads from the current group, so the caller must have cut the address group just before.
    ender.xLgr = Str("xLgr");
    ender.nro = Str("nro");
    ender.xCpl = Str("xCpl");
    ender.xBairro = Str("xBairro");
    ender.cMun = Int("cMun");
    ender.xMun = Str("xMun");
    ender.UF = Str("UF");
    ender.CEP = Int("CEP");
    ender.cPais = Int("cPais");
    if (ender.cPais == 0) ender.cPais = 1058;
    ender.xPais = Str("xPais");
    if (ender.xPais.empty()) ender.xPais = "BRASIL";
    ender.fone = Str("fone");
  }

  // Pick-up and delivery places carry name, documents and address side by side in one group, so
  // there is no address group to cut.
  void ReadLocal(TLocal &local) {
    local.CNPJCPF = CNPJCPF();
    local.xNome = Str("xNome");
    local.xLgr = Str("xLgr");
    local.nro = Str("nro");
    local.xCpl = Str("xCpl");
    local.xBairro = Str("xBairro");
    local.cMun = Int("cMun");
    local.xMun = Str("xMun");
    local.UF = Str("UF");
    local.CEP = Int("CEP");
    local.fone = Str("fone");
    local.IE = Str("IE");
  }

  void ReadRetirada() {
    if (Group(1, "retirada")) ReadLocal(N.Retirada);
  }
  void ReadEntrega() {
    if (Group(1, "entrega")) ReadLocal(N.Entrega);
  }

  void ReadAutXML() {
    N.autXML.Clear();
    // Level 1 is cut afresh from the header for each authorised party, so the entries are counted
    // over the whole header.
    for (int i = 1; Group(1, "autXML", i); ++i) N.autXML.Add().CNPJCPF = CNPJCPF();
  }

  // The item text has its CR LF pairs removed; its "det" groups are cut one at a time, each
  // read as a document of its own so that the item's tags are searched in the item alone.
  void ReadItems(std::string_view itemText) {
    N.Det.Clear();
    size_t cursor = 0;
    for (;;) {
      // Both marks are searched from the same cursor, so a closing tag that stands before the next
      // opening one is noticed and ends the list; the items already read are kept.
      const size_t start = FindText(itemText, "<det nItem=", cursor);
      const size_t end = FindText(itemText, "</det>", cursor);
      if (start == std::string::npos || end == std::string::npos || end < start) break;
      // The closing tag is 6 bytes long. Moving past it makes the slice include it and starts the
      // next search behind it.
      cursor = end + 6;
      ReadItem(itemText.substr(start, cursor - start));
    }
  }

  // The number of the nItem attribute: what stands between "nItem=" and the next quote
  // character, read strictly (EConvertError when it is not a whole number).
  int32_t ItemNumber(std::string_view item) const {
    // For an item beginning with det nItem="12" the first quote is at 11 and nItem= at 5, counting
    // the opening bracket as 0.
    const size_t quote = item.find(quote_);
    const size_t nItem = item.find("nItem=");
    // Steps over nItem= and its quote: 5 + 1 + 6 = 12, the first digit in the example.
    const size_t from = (nItem == std::string_view::npos ? 0 : nItem + 1) + 6;  // 0-based
    // Only an upper bound for the slice, 12 bytes in the example; the closing quote found below
    // trims it to "12". Without any quote the slice is empty and StrToInt raises.
    const size_t count = quote == std::string_view::npos ? 0 : quote + 1;
    std::string_view text = from < item.size() ? item.substr(from, count) : std::string_view();
    const size_t close = text.find(quote_);
    if (close != std::string_view::npos) text = text.substr(0, close);
    return StrToInt(std::string(text));
  }

  void ReadItem(std::string_view item) {
    std::string arquivo = "Item ";
    arquivo.append(item);
    Leitor().SetArquivo(std::move(arquivo));
    IndexArquivo(item_);
    const std::string number = std::to_string(ItemNumber(item));
    const std::string q(1, quote_);
    const bool found = Cut(1, "det nItem=" + q + number + q, "det", 1);
    TDetCollectionItem &det = N.Det.Add();
    det.Prod.nItem = N.Det.Count();
    // An item whose opening tag does not write the number as read (nItem="01") is not found
    // and stays empty.
    if (!found) return;
    det.infAdProd = Str("infAdProd");
    ReadItemReforma(det);
    if (Group(2, "prod")) ReadProd(det.Prod);
    if (Group(2, "imposto")) {
      det.Imposto.vTotTrib = Cur("vTotTrib");
      ReadImposto(det.Imposto);
    }
    if (Group(2, "impostoDevol")) {
      det.pDevol = Cur("pDevol");
      if (Group(3, "IPI")) det.vIPIDevol = Cur("vIPIDevol");
    }
  }

  void ReadProd(TProd &prod) {
    prod.cProd = Str("cProd");
    prod.cEAN = Str("cEAN");
    prod.xProd = Str("xProd");
    prod.NCM = Str("NCM");
    prod.CEST = Str("CEST");
    if (versao_ >= 4) {
      prod.indEscala = Code(StrToIndEscala, Str("indEscala"));
      prod.CNPJFab = Str("CNPJFab");
      prod.cBenef = Str("cBenef");
    }
    prod.EXTIPI = Str("EXTIPI");
    prod.CFOP = Esp("CFOP");
    prod.uCom = Str("uCom");
    prod.qCom = Cur("qCom", tcDe4);
    prod.vUnCom = Dbl("vUnCom", tcDe10);
    prod.vProd = Cur("vProd");
    if (!TrimView(Str("vUnComLiq")).empty()) prod.vUnComLiq = Dbl("vUnComLiq", tcDe10);
    prod.vProdLiq = CurOpcional("vProdLiq");
    prod.cEANTrib = Str("cEANTrib");
    prod.uTrib = Str("uTrib");
    prod.qTrib = Cur("qTrib", tcDe4);
    prod.vUnTrib = Dbl("vUnTrib", tcDe10);
    prod.vFrete = Cur("vFrete");
    prod.vSeg = Cur("vSeg");
    prod.vDesc = Cur("vDesc");
    prod.vOutro = Cur("vOutro");
    prod.IndTot = Code(StrToindTot, Campo(tcDe2, "indTot").AsString());
    prod.xPed = Str("xPed");
    prod.nItemPed = Str("nItemPed");
    prod.nRECOPI = Str("nRECOPI");
    prod.nFCI = Str("nFCI");
    ReadNVE(prod);
    ReadDI(prod);
    ReadDetExport(prod);
    ReadRastro(prod);
    ReadVeicProd(prod.veicProd);
    ReadMed(prod);
    ReadArma(prod);
    ReadComb(prod.comb);
  }

  void ReadNVE(TProd &prod) {
    prod.NVE.Clear();
    // Group and value share one tag name: the cut picks the occurrence and Str reads the text
    // inside it.
    for (int i = 1; Group(3, "NVE", i); ++i) prod.NVE.Add().NVE = Str("NVE");
  }

  void ReadDI(TProd &prod) {
    prod.DI.Clear();
    for (int i = 1; Group(3, "DI", i); ++i) {
      TDICollectionItem &di = prod.DI.Add();
      di.nDi = Str("nDI");
      di.dDi = Dat("dDI");
      di.xLocDesemb = Str("xLocDesemb");
      di.UFDesemb = Str("UFDesemb");
      di.dDesemb = Dat("dDesemb");
      di.tpViaTransp = Code(StrToTipoViaTransp, IntText("tpViaTransp"));
      di.vAFRMM = Cur("vAFRMM");
      di.tpIntermedio = Code(StrToTipoIntermedio, IntText("tpIntermedio"));
      di.CNPJ = CNPJCPF();
      di.UFTerceiro = Str("UFTerceiro");
      di.cExportador = Str("cExportador");
      di.adi.Clear();
      // The additions belong to the declaration cut last at level 3. The loop ends with a failed
      // cut, after which no group is current, so the declaration's own tags are read before it.
      // The outer loop is not affected, as it cuts from level 2.
      for (int j = 1; Group(4, "adi", j); ++j) {
        TAdiCollectionItem &adi = di.adi.Add();
        adi.nAdicao = Int("nAdicao");
        adi.nSeqAdi = Int("nSeqAdic");
        adi.cFabricante = Str("cFabricante");
        adi.vDescDI = Cur("vDescDI");
        adi.nDraw = Str("nDraw");
      }
    }
  }

  void ReadDetExport(TProd &prod) {
    prod.detExport.Clear();
    for (int i = 1; Group(3, "detExport", i); ++i) {
      TdetExportCollectionItem &exp = prod.detExport.Add();
      exp.nDraw = Str("nDraw");
      // A drawback entry without this group is kept, with the three export fields left as Add made
      // them.
      if (Group(4, "exportInd")) {
        exp.nRE = Str("nRE");
        exp.chNFe = Str("chNFe");
        exp.qExport = Cur("qExport", tcDe4);
      }
    }
  }

  void ReadRastro(TProd &prod) {
    prod.rastro.Clear();
    for (int i = 1; Group(3, "rastro", i); ++i) {
      TrastroCollectionItem &rastro = prod.rastro.Add();
      rastro.nLote = Str("nLote");
      rastro.qLote = Cur("qLote", tcDe3);
      rastro.dFab = Dat("dFab");
      rastro.dVal = Dat("dVal");
      rastro.cAgreg = Str("cAgreg");
    }
  }

  void ReadVeicProd(TveicProd &veic) {
    // At most one vehicle per product, so this is a plain group and not a list.
    if (!Group(3, "veicProd")) return;
    veic.tpOP = Code(StrTotpOP, Str("tpOp"));
    veic.chassi = Str("chassi");
    veic.cCor = Str("cCor");
    veic.xCor = Str("xCor");
    veic.pot = Str("pot");
    veic.Cilin = Str("cilin");
    veic.pesoL = Str("pesoL");
    veic.pesoB = Str("pesoB");
    veic.nSerie = Str("nSerie");
    veic.tpComb = Str("tpComb");
    veic.nMotor = Str("nMotor");
    veic.CMT = Str("CMT");
    veic.dist = Str("dist");
    veic.anoMod = Int("anoMod");
    veic.anoFab = Int("anoFab");
    veic.tpPint = Str("tpPint");
    veic.tpVeic = Int("tpVeic");
    veic.espVeic = Int("espVeic");
    veic.VIN = Str("VIN");
    veic.condVeic = Code(StrTocondVeic, Str("condVeic"));
    veic.cMod = Str("cMod");
    veic.cCorDENATRAN = Str("cCorDENATRAN");
    veic.lota = Int("lota");
    veic.tpRest = Int("tpRest");
  }

  void ReadMed(TProd &prod) {
    prod.med.Clear();
    for (int i = 1; Group(3, "med", i); ++i) {
      TmedCollectionItem &med = prod.med.Add();
      med.cProdANVISA = Str("cProdANVISA");
      med.nLote = Str("nLote");
      med.qLote = Cur("qLote", tcDe3);
      med.dFab = Dat("dFab");
      med.dVal = Dat("dVal");
      med.vPMC = Cur("vPMC");
    }
  }

  void ReadArma(TProd &prod) {
    prod.arma.Clear();
    for (int i = 1; Group(3, "arma", i); ++i) {
      TarmaCollectionItem &arma = prod.arma.Add();
      arma.tpArma = Code(StrTotpArma, Str("tpArma"));
      arma.nSerie = Str("nSerie");
      arma.nCano = Str("nCano");
      arma.descr = Str("descr");
    }
  }

  void ReadComb(TComb &comb) {
    if (!Group(3, "comb")) return;
    comb.cProdANP = Int("cProdANP");
    // The tag and the field differ in their first letter; the value comes from qMixGN.
    comb.pMixGN = Cur("qMixGN", tcDe4);
    comb.descANP = Str("descANP");
    comb.pGLP = Cur("pGLP", tcDe4);
    comb.pGNn = Cur("pGNn", tcDe4);
    comb.pGNi = Cur("pGNi", tcDe4);
    comb.vPart = Cur("vPart");
    comb.CODIF = Esp("CODIF");
    comb.qTemp = Cur("qTemp", tcDe4);
    comb.UFcons = Str("UFCons");
    // In an indexed group, names are compared without regard to case, so this reads the same tag
    // as the line above. The ICMSCons group, when present, overwrites it further down, which is
    // why this line comes first.
    comb.ICMSCons.UFcons = Str("UFcons");
    // This and the following groups are siblings at level 4; each cut replaces the previous one
    // and leaves comb at level 3 as their parent.
    if (Group(4, "CIDE")) {
      comb.CIDE.qBCProd = Cur("qBCProd", tcDe4);
      comb.CIDE.vAliqProd = Cur("vAliqProd", tcDe4);
      comb.CIDE.vCIDE = Cur("vCIDE");
    }
    if (Group(4, "encerrante")) {
      comb.encerrante.nBico = Int("nBico");
      comb.encerrante.nBomba = Int("nBomba");
      comb.encerrante.nTanque = Int("nTanque");
      comb.encerrante.vEncIni = Cur("vEncIni", tcDe3);
      comb.encerrante.vEncFin = Cur("vEncFin", tcDe3);
    }
    if (Group(4, "ICMSComb")) {
      comb.ICMS.vBCICMS = Cur("vBCICMS");
      comb.ICMS.vICMS = Cur("vICMS");
      comb.ICMS.vBCICMSST = Cur("vBCICMSST");
      comb.ICMS.vICMSST = Cur("vICMSST");
    }
    if (Group(4, "ICMSInter")) {
      comb.ICMSInter.vBCICMSSTDest = Cur("vBCICMSSTDest");
      comb.ICMSInter.vICMSSTDest = Cur("vICMSSTDest");
    }
    if (Group(4, "ICMSCons")) {
      comb.ICMSCons.vBCICMSSTCons = Cur("vBCICMSSTCons");
      comb.ICMSCons.vICMSSTCons = Cur("vICMSSTCons");
      comb.ICMSCons.UFcons = Str("UFCons");
    }
  }
  void ReadImposto(TImposto &imposto) {
    // The taxes are siblings at level 3, each cut from imposto at level 2, so one that is absent
    // does not disturb the next.
    if (Group(3, "ICMS")) ReadICMS(imposto.ICMS);
    if (Group(3, "ICMSUFDest")) {
      TICMSUFDest &uf = imposto.ICMSUFDest;
      uf.vBCUFDest = Cur("vBCUFDest");
      uf.vBCFCPUFDest = Cur("vBCFCPUFDest");
      uf.pFCPUFDest = Cur("pFCPUFDest");
      uf.pICMSUFDest = Cur("pICMSUFDest");
      uf.pICMSInter = Cur("pICMSInter");
      uf.pICMSInterPart = Cur("pICMSInterPart");
      uf.vFCPUFDest = Cur("vFCPUFDest");
      uf.vICMSUFDest = Cur("vICMSUFDest");
      uf.vICMSUFRemet = Cur("vICMSUFRemet");
    }
    ReadIPI(imposto.IPI);
    if (Group(3, "II")) {
      imposto.II.vBc = Cur("vBC");
      imposto.II.vDespAdu = Cur("vDespAdu");
      imposto.II.vII = Cur("vII");
      imposto.II.vIOF = Cur("vIOF");
    }
    // The tags are looked for in the whole PIS group, whichever variant stands inside; rate and
    // quantity fields that the variant lacks read as absent. COFINS is read the same way.
    if (Group(3, "PIS")) {
      TPIS &pis = imposto.PIS;
      pis.CST = Code(StrToCSTPIS, Str("CST"));
      pis.vBC = Cur("vBC");
      pis.pPIS = Cur("pPIS");
      pis.vPIS = Cur("vPIS");
      pis.qBCProd = Cur("qBCProd", tcDe4);
      pis.vAliqProd = Cur("vAliqProd", tcDe4);
    }
    if (Group(3, "PISST")) {
      TPISST &pisst = imposto.PISST;
      pisst.vBc = Cur("vBC");
      pisst.pPis = Cur("pPIS");
      pisst.qBCProd = Cur("qBCProd", tcDe4);
      pisst.vAliqProd = Cur("vAliqProd", tcDe4);
      pisst.vPIS = Cur("vPIS");
    }
    if (Group(3, "COFINS")) {
      TCOFINS &cofins = imposto.COFINS;
      cofins.CST = Code(StrToCSTCOFINS, Str("CST"));
      cofins.vBC = Cur("vBC");
      cofins.pCOFINS = Cur("pCOFINS");
      cofins.qBCProd = Cur("qBCProd", tcDe4);
      cofins.vAliqProd = Cur("vAliqProd", tcDe4);
      cofins.vCOFINS = Cur("vCOFINS");
    }
    if (Group(3, "COFINSST")) {
      TCOFINSST &cofinsst = imposto.COFINSST;
      cofinsst.vBC = Cur("vBC");
      cofinsst.pCOFINS = Cur("pCOFINS");
      cofinsst.qBCProd = Cur("qBCProd", tcDe4);
      cofinsst.vAliqProd = Cur("vAliqProd", tcDe4);
      cofinsst.vCOFINS = Cur("vCOFINS");
    }
    if (Group(3, "ISSQN")) ReadISSQN(imposto.ISSQN);
    ReadIS(imposto);
    ReadIBSCBS(imposto);
  }

  // The tags are searched in the whole ICMS group, whichever of the layout's variants it holds.
  void ReadICMS(TICMS &icms) {
    icms.orig = Code(StrToOrig, Str("orig"));
    icms.CST = Code(StrToCSTICMS, Str("CST"));
    icms.CSOSN = Code(StrToCSOSNIcms, IntText("CSOSN"));
    icms.modBC = Code(StrTomodBC, Str("modBC"));
    icms.pRedBC = Cur("pRedBC");
    icms.vBC = Cur("vBC");
    icms.pICMS = Cur("pICMS");
    icms.vICMSOp = Cur("vICMSOp");
    icms.pDif = Cur("pDif", tcDe4);
    icms.vICMSDif = Cur("vICMSDif");
    icms.vICMS = Cur("vICMS");
    icms.vBCFCP = Cur("vBCFCP");
    icms.pFCP = Cur("pFCP", tcDe4);
    icms.vFCP = Cur("vFCP");
    icms.modBCST = Code(StrTomodBCST, Str("modBCST"));
    icms.pMVAST = Cur("pMVAST");
    icms.pRedBCST = Cur("pRedBCST");
    icms.vBCST = Cur("vBCST");
    icms.pICMSST = Cur("pICMSST");
    icms.vICMSST = Cur("vICMSST");
    icms.vBCFCPST = Cur("vBCFCPST");
    icms.pFCPST = Cur("pFCPST", tcDe4);
    icms.vFCPST = Cur("vFCPST");
    icms.UFST = Str("UFST");
    icms.pBCOp = Cur("pBCOp");
    icms.vBCSTRet = Cur("vBCSTRet");
    icms.vICMSSTRet = Cur("vICMSSTRet");
    icms.vICMSDeson = Cur("vICMSDeson");
    icms.vBCFCPSTRet = Cur("vBCFCPSTRet");
    icms.pFCPSTRet = Cur("pFCPSTRet", tcDe4);
    icms.vFCPSTRet = Cur("vFCPSTRet");
    icms.pST = Cur("pST", tcDe4);
    icms.motDesICMS = Code(StrTomotDesICMS, Str("motDesICMS"));
    icms.pCredSN = Cur("pCredSN");
    icms.vCredICMSSN = Cur("vCredICMSSN");
    icms.vBCSTDest = Cur("vBCSTDest");
    icms.vICMSSTDest = Cur("vICMSSTDest");
    icms.pRedBCEfet = Cur("pRedBCEfet", tcDe4);
    icms.vBCEfet = Cur("vBCEfet");
    icms.pICMSEfet = Cur("pICMSEfet", tcDe4);
    icms.vICMSEfet = Cur("vICMSEfet");
    // The partition (ICMSPart) and repass (ICMSST) variants share their CST codes with
    // ordinary ones; the group tells them apart.
    using enum TdfeCSTIcms;
    // Comes last because these cuts replace the ICMS group as the current one. Under ICMSPart a
    // CST of 10 becomes cstPart10 and 90 becomes cstPart90, and any other code stays. ICMSST is
    // tried only when ICMSPart is absent.
    if (Group(4, "ICMSPart")) {
      if (icms.CST == cst10) icms.CST = cstPart10;
      if (icms.CST == cst90) icms.CST = cstPart90;
    } else if (Group(4, "ICMSST")) {
      if (icms.CST == cst41) icms.CST = cstRep41;
      if (icms.CST == cst60) icms.CST = cstRep60;
    }
  }

  void ReadIPI(TIPI &ipi) {
    if (!Group(3, "IPI")) return;
    ipi.clEnq = Str("clEnq");
    ipi.CNPJProd = Str("CNPJProd");
    ipi.cSelo = Str("cSelo");
    ipi.qSelo = Int("qSelo");
    ipi.cEnq = Str("cEnq");
    // The layout pairs the codes 00-49 with entries and 50-99 with exits; a document without
    // IPITrib and IPINT keeps this preset.
    ipi.CST = N.Ide.tpNF == TdfeTipoNFe::tnEntrada ? TdfeCstIpi::ipi03 : TdfeCstIpi::ipi53;
    // Cut at level 3 from imposto although it stands inside IPI, so it takes the place of the IPI
    // group; the general IPI tags must be read before.
    if (Group(3, "IPITrib")) {
      ipi.CST = Code(StrToCSTIPI, Str("CST"));
      ipi.vBC = Cur("vBC");
      ipi.qUnid = Cur("qUnid", tcDe4);
      ipi.vUnid = Cur("vUnid", tcDe4);
      ipi.pIPI = Cur("pIPI");
      ipi.vIPI = Cur("vIPI");
    }
    // If both groups were present, this code would replace the one from IPITrib.
    if (Group(3, "IPINT")) ipi.CST = Code(StrToCSTIPI, Str("CST"));
  }

  // Works on the ISSQN group that ReadImposto has just cut.
  void ReadISSQN(TISSQN &issqn) {
    issqn.vBC = Cur("vBC");
    issqn.vAliq = Cur("vAliq");
    issqn.vISSQN = Cur("vISSQN");
    issqn.cMunFG = Int("cMunFG");
    issqn.cListServ = Str("cListServ");
    issqn.cSitTrib = Code(StrToISSQNcSitTrib, Str("cSitTrib"));
    issqn.vDeducao = Cur("vDeducao");
    issqn.vOutro = Cur("vOutro");
    issqn.vDescIncond = Cur("vDescIncond");
    issqn.vDescCond = Cur("vDescCond");
    issqn.vISSRet = Cur("vISSRet");
    issqn.indISS = Code(StrToindISS, Str("indISS"));
    issqn.cServico = Str("cServico");
    issqn.cMun = Int("cMun");
    issqn.cPais = Int("cPais");
    issqn.nProcesso = Str("nProcesso");
    issqn.indIncentivo = Code(StrToindIncentivo, Str("indIncentivo"));
  }

  void ReadTotal() {
    if (!Group(1, "total")) return;
    // Optional, so that a document without the tag can be told from a total of zero. Read here
    // because the next cut leaves the total group.
    N.Total.vNFTot = CurOpcional("vNFTot");
    if (Group(2, "ICMSTot")) {
      TICMSTot &tot = N.Total.ICMSTot;
      tot.vBC = Cur("vBC");
      tot.vICMS = Cur("vICMS");
      tot.vICMSDeson = Cur("vICMSDeson");
      tot.vFCPUFDest = Cur("vFCPUFDest");
      tot.vICMSUFDest = Cur("vICMSUFDest");
      tot.vICMSUFRemet = Cur("vICMSUFRemet");
      tot.vFCP = Cur("vFCP");
      tot.vBCST = Cur("vBCST");
      tot.vST = Cur("vST");
      tot.vFCPST = Cur("vFCPST");
      tot.vFCPSTRet = Cur("vFCPSTRet");
      tot.vProd = Cur("vProd");
      tot.vFrete = Cur("vFrete");
      tot.vSeg = Cur("vSeg");
      tot.vDesc = Cur("vDesc");
      tot.vII = Cur("vII");
      tot.vIPI = Cur("vIPI");
      tot.vIPIDevol = Cur("vIPIDevol");
      tot.vPIS = Cur("vPIS");
      tot.vCOFINS = Cur("vCOFINS");
      tot.vOutro = Cur("vOutro");
      tot.vNF = Cur("vNF");
      tot.vTotTrib = Cur("vTotTrib");
    }
    if (Group(2, "ISSQNtot")) {
      TISSQNtot &tot = N.Total.ISSQNtot;
      tot.vServ = Cur("vServ");
      tot.vBC = Cur("vBC");
      tot.vISS = Cur("vISS");
      tot.vPIS = Cur("vPIS");
      tot.vCOFINS = Cur("vCOFINS");
      // Service totals that exist from version 3 on.
      if (versao_ >= 3) {
        tot.dCompet = Dat("dCompet");
        tot.vDeducao = Cur("vDeducao");
        tot.vOutro = Cur("vOutro");
        tot.vDescIncond = Cur("vDescIncond");
        tot.vDescCond = Cur("vDescCond");
        tot.vISSRet = Cur("vISSRet");
        tot.cRegTrib = Code(StrToRegTribISSQN, Str("cRegTrib"));
      }
    }
    if (Group(2, "retTrib")) {
      TretTrib &ret = N.Total.retTrib;
      ret.vRetPIS = Cur("vRetPIS");
      ret.vRetCOFINS = Cur("vRetCOFINS");
      ret.vRetCSLL = Cur("vRetCSLL");
      ret.vBCIRRF = Cur("vBCIRRF");
      ret.vIRRF = Cur("vIRRF");
      ret.vBCRetPrev = Cur("vBCRetPrev");
      ret.vRetPrev = Cur("vRetPrev");
    }
    // Still finds total at level 1, since the cuts above were made at level 2.
    ReadTotalReforma();
  }

  // ---- Tax reform (IBS, CBS, IS) groups ---------------------------------------------------

  // An amount of the current group, empty when the tag is absent or blank.
  std::optional<Currency> CurOpcional(const TagName &tag) {
    // Looks at the text first, because as an amount an absent tag could not be told from zero:
    // "0.00" gives a zero amount, a blank or missing tag gives no value.
    if (TrimView(Str(tag)).empty()) return std::nullopt;
    return Cur(tag);
  }

  void ReadIdeReforma(TIde &ide) {
    // These four tags belong to ide itself and come before the cuts below, which make another
    // group current.
    ide.dPrevEntrega = Dat("dPrevEntrega");
    ide.cMunFGIBS = Int("cMunFGIBS");
    ide.tpNFDebito = Str("tpNFDebito");
    ide.tpNFCredito = Str("tpNFCredito");
    if (Group(2, "gCompraGov")) {
      // The object is created only when its group exists, so an empty optional in the model means
      // that the document lacks the group. The other reform groups with emplace follow the same
      // rule.
      TgCompraGov &gov = ide.gCompraGov.emplace();
      gov.tpEnteGov = Str("tpEnteGov");
      gov.pRedutor = Cur("pRedutor", tcDe4);
      gov.tpOperGov = Str("tpOperGov");
    }
    if (Group(2, "gPagAntecipado")) {
      TgPagAntecipado &pag = ide.gPagAntecipado.emplace();
      // Counts the notes inside gPagAntecipado only, as level 3 is cut from it.
      for (int i = 1; Group(3, "refNFe", i); ++i) pag.refNFe.push_back(Str("refNFe"));
    }
  }

  void ReadItemReforma(TDetCollectionItem &det) {
    // Needs det as the current group; the cut that follows ends that.
    det.vItem = CurOpcional("vItem");
    if (Group(2, "DFeReferenciado")) {
      TDFeReferenciado &ref = det.DFeReferenciado.emplace();
      ref.chaveAcesso = Str("chaveAcesso");
      ref.nItem = Int("nItem");
    }
  }

  void ReadIS(TImposto &imposto) {
    // Returns before emplace, so an item without the group keeps the optional empty.
    if (!Group(3, "IS")) return;
    TIS &is = imposto.IS.emplace();
    is.CSTIS = Str("CSTIS");
    is.cClassTribIS = Str("cClassTribIS");
    is.vBCIS = Cur("vBCIS");
    is.pIS = Cur("pIS", tcDe4);
    is.pISEspec = Cur("pISEspec", tcDe4);
    is.uTrib = Str("uTrib");
    is.qTrib = Cur("qTrib", tcDe4);
    is.vIS = Cur("vIS");
  }

  void ReadgIBSCBSMono(TgIBSCBSMono &mono) {
    // The two item totals stand directly in the group, so they are read before the four kinds of
    // single-phase taxation are cut.
    mono.vTotIBSMonoItem = Cur("vTotIBSMonoItem");
    mono.vTotCBSMonoItem = Cur("vTotCBSMonoItem");
    if (Group(5, "gMonoPadrao")) {
      TgMonoPadrao &m = mono.gMonoPadrao.emplace();
      m.qBCMono = Cur("qBCMono", tcDe4);
      m.adRemIBS = Cur("adRemIBS", tcDe4);
      m.adRemCBS = Cur("adRemCBS", tcDe4);
      m.vIBSMono = Cur("vIBSMono");
      m.vCBSMono = Cur("vCBSMono");
    }
    if (Group(5, "gMonoReten")) {
      TgMonoReten &m = mono.gMonoReten.emplace();
      m.qBCMonoReten = Cur("qBCMonoReten", tcDe4);
      m.adRemIBSReten = Cur("adRemIBSReten", tcDe4);
      m.vIBSMonoReten = Cur("vIBSMonoReten");
      m.adRemCBSReten = Cur("adRemCBSReten", tcDe4);
      m.vCBSMonoReten = Cur("vCBSMonoReten");
    }
    if (Group(5, "gMonoRet")) {
      TgMonoRet &m = mono.gMonoRet.emplace();
      m.qBCMonoRet = Cur("qBCMonoRet", tcDe4);
      m.adRemIBSRet = Cur("adRemIBSRet", tcDe4);
      m.vIBSMonoRet = Cur("vIBSMonoRet");
      m.adRemCBSRet = Cur("adRemCBSRet", tcDe4);
      m.vCBSMonoRet = Cur("vCBSMonoRet");
    }
    if (Group(5, "gMonoDif")) {
      TgMonoDif &m = mono.gMonoDif.emplace();
      m.pDifIBS = Cur("pDifIBS", tcDe4);
      m.vIBSMonoDif = Cur("vIBSMonoDif");
      m.pDifCBS = Cur("pDifCBS", tcDe4);
      m.vCBSMonoDif = Cur("vCBSMonoDif");
    }
  }

  void ReadCredPresOper(TgCredPresOper &cred) {
    cred.vBCCredPres = Cur("vBCCredPres");
    cred.cCredPres = Str("cCredPres");
    // Reads the group that its caller has just cut, as the IBS and the CBS credit have the same
    // tags; creating the object here keeps an absent credit empty.
    const auto parte = [this](std::optional<TgCredPres> &destino) {
      TgCredPres &c = destino.emplace();
      c.pCredPres = Cur("pCredPres", tcDe4);
      c.vCredPres = Cur("vCredPres");
      c.vCredPresCondSus = Cur("vCredPresCondSus");
    };
    if (Group(5, "gIBSCredPres")) parte(cred.gIBSCredPres);
    if (Group(5, "gCBSCredPres")) parte(cred.gCBSCredPres);
  }

  void ReadIBSCBS(TImposto &imposto) {
    if (!Group(3, "IBSCBS")) return;
    TIBSCBS &t = imposto.IBSCBS.emplace();
    t.CST = Str("CST");
    t.cClassTrib = Str("cClassTrib");
    t.indDoacao = Str("indDoacao");
    if (Group(4, "gIBSCBS")) ReadgIBSCBS(4, t.gIBSCBS.emplace());
    if (Group(4, "gIBSCBSMono")) ReadgIBSCBSMono(t.gIBSCBSMono.emplace());
    if (Group(4, "gTransfCred")) {
      TgTransfCred &transf = t.gTransfCred.emplace();
      transf.vIBS = Cur("vIBS");
      transf.vCBS = Cur("vCBS");
    }
    if (Group(4, "gAjusteCompet")) {
      TgAjusteCompet &ajuste = t.gAjusteCompet.emplace();
      ajuste.competApur = Str("competApur");
      ajuste.vIBS = Cur("vIBS");
      ajuste.vCBS = Cur("vCBS");
    }
    if (Group(4, "gEstornoCred")) {
      TgEstornoCred &estorno = t.gEstornoCred.emplace();
      estorno.vIBSEstCred = Cur("vIBSEstCred");
      estorno.vCBSEstCred = Cur("vCBSEstCred");
    }
    if (Group(4, "gCredPresOper")) ReadCredPresOper(t.gCredPresOper.emplace());
    if (Group(4, "gCredPresIBSZFM")) {
      TgCredPresIBSZFM &zfm = t.gCredPresIBSZFM.emplace();
      zfm.competApur = Str("competApur");
      zfm.tpCredPresIBSZFM = Str("tpCredPresIBSZFM");
      zfm.vCredPresIBSZFM = Cur("vCredPresIBSZFM");
    }
    if (Group(4, "gTribSN")) ReadgTribSN(t.gTribSN.emplace());
  }

  void ReadTotalReforma() {
    TTotal &total = N.Total;
    if (Group(2, "ISTot")) total.ISTot.emplace().vIS = Cur("vIS");
    if (Group(2, "IBSCBSTot")) ReadIBSCBSTot(2, total.IBSCBSTot.emplace());
  }

  template <typename Vehicle>
  void ReadVehicle(Vehicle &veic) {
    // Serves the towing vehicle and each trailer, whose groups have the same tags; the group must
    // be current.
    veic.placa = Str("placa");
    veic.UF = Str("UF");
    veic.RNTC = Str("RNTC");
  }

  void ReadTransp() {
    if (!Group(1, "transp")) return;
    TTransp &transp = N.Transp;
    transp.modFrete = Code(StrTomodFrete, Str("modFrete"));
    transp.vagao = Str("vagao");
    transp.balsa = Str("balsa");
    if (Group(2, "transporta")) {
      TTransporta &t = transp.Transporta;
      t.CNPJCPF = CNPJCPF();
      t.xNome = Str("xNome");
      t.IE = Str("IE");
      t.xEnder = Str("xEnder");
      t.xMun = Str("xMun");
      t.UF = Str("UF");
    }
    if (Group(2, "retTransp")) {
      TretTransp &ret = transp.retTransp;
      ret.vServ = Cur("vServ");
      ret.vBCRet = Cur("vBCRet");
      ret.pICMSRet = Cur("pICMSRet");
      ret.vICMSRet = Cur("vICMSRet");
      ret.CFOP = Esp("CFOP");
      ret.cMunFG = Campo(tcStr, "cMunFG").AsInteger();
    }
    if (Group(2, "veicTransp")) ReadVehicle(transp.veicTransp);
    // Emptied before reading, so that loading a second document into the same model does not
    // append to the first one's trailers.
    transp.Reboque.Clear();
    for (int i = 1; Group(2, "reboque", i); ++i) ReadVehicle(transp.Reboque.Add());
    transp.Vol.Clear();
    for (int i = 1; Group(2, "vol", i); ++i) {
      TVolCollectionItem &vol = transp.Vol.Add();
      vol.qVol = Int("qVol");
      vol.esp = Str("esp");
      vol.marca = Str("marca");
      vol.nVol = Str("nVol");
      vol.pesoL = Cur("pesoL", tcDe3);
      vol.pesoB = Cur("pesoB", tcDe3);
      // The seals are cut inside this volume, after its own tags. The list needs no clearing,
      // because the volume was added just now.
      for (int j = 1; Group(3, "lacres", j); ++j) vol.Lacres.Add().nLacre = Str("nLacre");
    }
  }

  void ReadCobr() {
    // Only tests that billing data exists. Without it the method returns before Dup is cleared.
    if (!Group(1, "cobr")) return;
    // Cut at level 1, as are the instalments below, so both are searched in the whole header and
    // replace cobr as the level's group.
    if (Group(1, "fat")) {
      TFat &fat = N.Cobr.Fat;
      fat.nFat = Str("nFat");
      fat.vOrig = Cur("vOrig");
      fat.vDesc = Cur("vDesc");
      fat.vLiq = Cur("vLiq");
    }
    N.Cobr.Dup.Clear();
    for (int i = 1; Group(1, "dup", i); ++i) {
      TDupCollectionItem &dup = N.Cobr.Dup.Add();
      dup.nDup = Str("nDup");
      dup.dVenc = Dat("dVenc");
      dup.vDup = Cur("vDup");
    }
  }

  void ReadPag() {
    if (versao_ < 3) return;
    // In version 4 the change stands in pag beside the payments, so it is read before the loop
    // cuts detPag over the same level.
    if (versao_ >= 4 && Group(1, "pag")) N.pag.vTroco = Cur("vTroco");
    // Version 4 lists the payments as detPag; version 3 repeats pag itself, one for each payment.
    const TagName tag = versao_ >= 4 ? TagName("detPag") : TagName("pag");
    N.pag.Clear();
    for (int i = 1; Group(1, tag, i); ++i) {
      TpagCollectionItem &pag = N.pag.Add();
      pag.indPag = Code(StrToIndpag, Str("indPag"));
      // The code is kept as written next to its converted form, because an unknown code converts
      // to the table's first member and could not be recognised from tPag. The card brand below is
      // kept in both forms too.
      pag.tPagXML = Trim(Str("tPag"));
      pag.tPag = Code(StrToFormaPagamento, pag.tPagXML);
      pag.xPag = Str("xPag");
      pag.vPag = Cur("vPag");
      if (Group(2, "card")) {
        pag.tpIntegra = Code(StrTotpIntegra, Str("tpIntegra"));
        pag.CNPJ = Str("CNPJ");
        pag.tBandXML = Trim(Str("tBand"));
        pag.tBand = Code(StrToBandeiraCartao, pag.tBandXML);
        pag.cAut = Str("cAut");
      }
    }
  }

  void ReadInfAdic() {
    if (!Group(1, "infAdic")) return;
    TInfAdic &inf = N.InfAdic;
    // Both free texts are read before the lists, whose cuts leave infAdic.
    inf.infAdFisco = Str("infAdFisco");
    inf.infCpl = Str("infCpl");
    inf.obsCont.Clear();
    for (int i = 1; Group(2, "obsCont", i); ++i) {
      TobsContCollectionItem &obs = inf.obsCont.Add();
      // The attribute belongs to the obsCont cut in this pass, so each entry gets its own field
      // name.
      obs.xCampo = Atributo("xCampo", "obsCont").AsString();
      obs.xTexto = Str("xTexto");
    }
    inf.obsFisco.Clear();
    for (int i = 1; Group(2, "obsFisco", i); ++i) {
      TobsFiscoCollectionItem &obs = inf.obsFisco.Add();
      obs.xCampo = Atributo("xCampo", "obsFisco").AsString();
      obs.xTexto = Str("xTexto");
    }
    inf.procRef.Clear();
    for (int i = 1; Group(2, "procRef", i); ++i) {
      TprocRefCollectionItem &proc = inf.procRef.Add();
      proc.nProc = Str("nProc");
      proc.indProc = Code(StrToindProc, Str("indProc"));
    }
  }

  void ReadExporta() {
    if (!Group(1, "exporta")) return;
    N.exporta.UFembarq = Str("UFEmbarq");
    N.exporta.xLocEmbarq = Str("xLocEmbarq");
    N.exporta.UFSaidaPais = Str("UFSaidaPais");
    N.exporta.xLocExporta = Str("xLocExporta");
    N.exporta.xLocDespacho = Str("xLocDespacho");
  }

  void ReadCompra() {
    if (!Group(1, "compra")) return;
    N.compra.xNEmp = Str("xNEmp");
    N.compra.xPed = Str("xPed");
    N.compra.xCont = Str("xCont");
  }

  void ReadCana() {
    if (!Group(1, "cana")) return;
    TCana &cana = N.cana;
    cana.safra = Str("safra");
    cana.ref = Str("ref");
    cana.qTotMes = Dbl("qTotMes", tcDe10);
    cana.qTotAnt = Dbl("qTotAnt", tcDe10);
    cana.qTotGer = Dbl("qTotGer", tcDe10);
    cana.vFor = Cur("vFor");
    cana.vTotDed = Cur("vTotDed");
    cana.vLiqFor = Cur("vLiqFor");
    cana.fordia.Clear();
    // One group for each day of delivery; the day is an attribute and only the quantity is a tag.
    for (int i = 1; Group(2, "forDia", i); ++i) {
      TForDiaCollectionItem &dia = cana.fordia.Add();
      dia.dia = Atributo("dia", "forDia").AsInteger();
      dia.qtde = Cur("qtde", tcDe10);
    }
    cana.deduc.Clear();
    for (int i = 1; Group(2, "deduc", i); ++i) {
      TDeducCollectionItem &deduc = cana.deduc.Add();
      deduc.xDed = Str("xDed");
      deduc.vDed = Cur("vDed");
    }
  }

  // The signature's values are taken from their first occurrence in the whole text.
  void ReadSignature() {
    // Needed because ReadCana may have left a small group, or none, as the current one. The text
    // searched is the header, since the items are not part of the current Arquivo.
    SetGrupoArquivo();
    TSignature &sig = N.signature;
    sig.URI = Atributo("Reference URI=", "").AsString();
    sig.DigestValue = Str("DigestValue");
    sig.SignatureValue = Str("SignatureValue");
    sig.X509Certificate = Str("X509Certificate");
  }

  void ReadInfNFeSupl() {
    if (!Group(1, "infNFeSupl")) return;
    std::string qrCode = Str("qrCode");
    // The address may come wrapped in CDATA markers, which are not part of it. A value without
    // them passes unchanged.
    RemoveFirst(qrCode, "<![CDATA[");
    RemoveFirst(qrCode, "]]>");
    N.infNFeSupl.qrCode = std::move(qrCode);
    N.infNFeSupl.urlChave = Str("urlChave");
  }

  void ReadProtNFe() {
    // A document that carries no protocol leaves procNFe as it was.
    if (!Group(1, "protNFe")) return;
    TProcNFe &prot = N.procNFe;
    prot.tpAmb = Code(StrToTpAmb, Str("tpAmb"));
    prot.verAplic = Str("verAplic");
    prot.chNFe = Str("chNFe");
    prot.dhRecbto = Dat("dhRecbto", tcDatHor);
    prot.nProt = Str("nProt");
    prot.digVal = Str("digVal");
    prot.cStat = Int("cStat");
    prot.xMotivo = Str("xMotivo");
    prot.cMsg = Str("cMsg");
    prot.xMsg = Str("xMsg");
  }
};

}  // namespace

// The model is filled in place, so it has to outlive this object.
TNFeR::TNFeR(TNFe &AOwner) : FNFe(AOwner) {}

bool TNFeR::LerXml() {
  // The reader must already hold the document. Failure shows as an exception, from ReadIdentity
  // for a bad Id or version or from ItemNumber for a bad item number, and never as a false result.
  NFeReading(FLeitor, FNFe).Run();
  return true;
}

// The text is the model's own (UTF-8), read as the document loader reads a document.
void TNFe::SetXMLString(const std::string &AValue) {
  // Fills this object without resetting it first, so fields whose groups the new text lacks keep
  // their earlier values.
  TNFeR reader(*this);
  reader.Leitor().SetArquivo(AValue);
  reader.LerXml();
}

}  // namespace lumidoc
