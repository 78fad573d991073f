#include "mdfeMDFeR.h"

#include <stdexcept>
#include <string>
#include <string_view>

#include "DocumentReading.h"
#include "LmdDFeUtil.h"
#include "LmdUtil.h"
#include "mdfeMDFe.h"

namespace lumidoc::mdfe {

namespace {

using enum TdfeTipoCampo;

// One LerXml call. Sub-groups are cut only when their parent was found (the tag reader keeps the
// last group cut at each level), and a group's own fields are read before its sub-groups are
// cut. A manifest may list thousands of documents: they are read from the text of infDoc alone,
// every other group from the text without it, so that no field is searched for across the keys.
class MDFeReading : DocumentReading {
 public:
  MDFeReading(TLeitor &leitor, TMDFe &m) : DocumentReading(leitor), M(m) {}

  void Run() {
    IndexArquivo(index_);
    SetGrupoArquivo();
    ReadIdentity();
    ReadIde();
    ReadEmit();
    ReadModal();
    ReadInfDoc();
    ReadSeg();
    ReadProdPred();
    ReadTot();
    ReadLists();
    ReadInfAdic();
    ReadSupl();
    ReadProt();
  }

 private:
  TMDFe &M;
  TagIndex index_;

  // The current group becomes the text of level nivel without the groups of `tags` inside it,
  // so that the level's own elements are not taken from a sub-group written before them.
  void GrupoSem(int nivel, std::initializer_list<std::string_view> tags) {
    std::string text(Nivel(nivel));
    for (std::string_view tag : tags) {
      const std::string open = "<" + std::string(tag), close = "</" + std::string(tag) + ">";
      for (size_t from = FindText(text, open); from != std::string::npos;
           from = FindText(text, open, from)) {
        const char next = from + open.size() < text.size() ? text[from + open.size()] : '\0';
        if (next != '>' && next != ' ') {
          ++from;
          continue;
        }
        const size_t to = FindText(text, close, from);
        if (to == std::string::npos) break;
        text.erase(from, to + close.size() - from);
      }
    }
    SetGrupo(std::move(text));
  }

  // Required whole numbers: empty or anything else raises, naming the tag.
  int32_t Inteiro(const TagName &tag) {
    const std::string texto = Str(tag);
    int32_t valor = 0;
    if (!TryStrToInt(texto, valor))
      throw std::runtime_error("Tag <" + std::string(tag.Text()) +
                               "> do MDF-e não é um número inteiro: \"" +
                               std::string(Utf8Copy(texto, 1, 30)) + "\".");
    return valor;
  }
  TDateTime DatHor(const TagName &tag) { return Dat(tag, tcDatHor); }
  // The CNPJ, else the CPF, else a foreign id.
  std::string Documento() {
    std::string s = CNPJCPF();
    return s.empty() ? Str("idEstrangeiro") : s;
  }

  void ReadIdentity() {
    M.Id = Atributo("Id=", "infMDFe").AsString();
    M.versao =
        CheckIdAndVersion(M.Id, Atributo("versao=", "infMDFe").AsString(), "infMDFe", "MDFe");
  }

  void ReadIde() {
    if (!Group(1, "ide")) return;
    TIde &ide = M.ide;
    ide.cUF = Int("cUF");
    ide.tpAmb = Str("tpAmb");
    ide.tpEmit = Str("tpEmit");
    ide.tpTransp = Str("tpTransp");
    ide.mod = Inteiro("mod");
    ide.serie = Inteiro("serie");
    ide.nMDF = Inteiro("nMDF");
    ide.cMDF = Str("cMDF");
    ide.cDV = Int("cDV");
    ide.modal = Str("modal");
    ide.dhEmi = DatHor("dhEmi");
    ide.tpEmis = Str("tpEmis");
    ide.procEmi = Str("procEmi");
    ide.verProc = Str("verProc");
    ide.UFIni = Str("UFIni");
    ide.UFFim = Str("UFFim");
    ide.dhIniViagem = DatHor("dhIniViagem");
    ide.indCanalVerde = Str("indCanalVerde");
    ide.indCarregaPosterior = Str("indCarregaPosterior");
    for (int i = 1; Group(2, "infMunCarrega", i); ++i)
      ide.infMunCarrega.push_back({Str("cMunCarrega"), Str("xMunCarrega")});
    for (int i = 1; Group(2, "infPercurso", i); ++i) ide.infPercurso.push_back(Str("UFPer"));
  }

  void ReadEmit() {
    if (!Group(1, "emit")) return;
    TEmit &e = M.emit;
    e.CNPJCPF = Documento();
    e.IE = Str("IE");
    e.xNome = Str("xNome");
    e.xFant = Str("xFant");
    if (!Group(2, "enderEmit")) return;
    TEnderEmit &a = e.enderEmit;
    a.xLgr = Str("xLgr");
    a.nro = Str("nro");
    a.xCpl = Str("xCpl");
    a.xBairro = Str("xBairro");
    a.cMun = Str("cMun");
    a.xMun = Str("xMun");
    a.CEP = Str("CEP");
    a.UF = Str("UF");
    a.fone = Str("fone");
    a.email = Str("email");
  }

  void ReadModal() {
    if (!Group(1, "infModal")) return;
    M.infModal.versaoModal = Atributo("versaoModal=", "infModal").AsString();
    if (Group(2, "rodo")) ReadRodo();
    if (Group(1, "infModal") && Group(2, "aereo")) ReadAereo();
    if (Group(1, "infModal") && Group(2, "aquav")) ReadAquav();
    if (Group(1, "infModal") && Group(2, "ferrov")) ReadFerrov();
  }

  // The 3.00 layout groups the road's registration, CIOT, tolls, contractors and payments in
  // infANTT; the 1.00 layout wrote RNTRC, CIOT and valePed directly in rodo.
  void ReadRodo() {
    TRodo &r = M.infModal.rodo;
    GrupoSem(2, {"infANTT", "veicTracao", "veicReboque"});
    r.RNTRC = Str("RNTRC");
    r.codAgPorto = Str("codAgPorto");
    for (int i = 1; Group(3, "lacRodo", i); ++i) r.lacRodo.push_back(Str("nLacre"));
    const bool antt = FindText(Nivel(2), "<infANTT>") != std::string_view::npos;
    if (!antt) {
      GrupoSem(2, {"veicTracao", "veicReboque"});
      if (const std::string ciot = Str("CIOT"); !ciot.empty()) r.infCIOT.push_back({ciot, {}});
      if (Group(3, "valePed")) ReadValePed(r, 4);
    }
    if (antt && Group(3, "infANTT")) {
      GrupoSem(3, {"infCIOT", "valePed", "infContratante", "infPag"});
      r.RNTRC = Str("RNTRC");
      r.categCombVeic = Str("categCombVeic");
      for (int i = 1; Group(4, "infCIOT", i); ++i) r.infCIOT.push_back({Str("CIOT"), Documento()});
      if (Group(4, "valePed")) {
        r.categCombVeic = r.categCombVeic.empty() ? Str("categCombVeic") : r.categCombVeic;
        ReadValePed(r, 5);
      }
      for (int i = 1; Group(4, "infContratante", i); ++i)
        r.infContratante.push_back({Str("xNome"), Documento()});
      for (int i = 1; Group(4, "infPag", i); ++i) ReadInfPag(r.infPag.emplace_back());
    }
    if (Group(2, "rodo") && Group(3, "veicTracao")) ReadVeiculo(r.veicTracao, 3);
    for (int i = 1; Group(2, "rodo") && Group(3, "veicReboque", i); ++i)
      ReadVeiculo(r.veicReboque.emplace_back(), 3);
  }

  void ReadValePed(TRodo &r, int nivel) {
    for (int i = 1; Group(nivel, "disp", i); ++i) {
      TDispValePed &d = r.valePed.emplace_back();
      d.CNPJForn = Str("CNPJForn");
      d.CNPJPg = Str("CNPJPg");
      if (d.CNPJPg.empty()) d.CNPJPg = Str("CPFPg");
      d.nCompra = Str("nCompra");
      d.vValePed = Dbl("vValePed");
    }
  }

  void ReadInfPag(TInfPag &p) {
    GrupoSem(4, {"Comp", "infPrazo", "infBanc"});
    p.xNome = Str("xNome");
    p.CNPJCPF = Documento();
    p.vContrato = Dbl("vContrato");
    p.indAltoDesemp = Str("indAltoDesemp");
    p.indPag = Str("indPag");
    p.vAdiant = Dbl("vAdiant");
    for (int i = 1; Group(5, "Comp", i); ++i)
      p.Comp.push_back({Str("tpComp"), Dbl("vComp"), Str("xComp")});
    for (int i = 1; Group(5, "infPrazo", i); ++i)
      p.infPrazo.push_back({Int("nParcela"), Dat("dVenc"), Dbl("vParcela")});
    if (Group(5, "infBanc")) {
      p.codBanco = Str("codBanco");
      p.codAgencia = Str("codAgencia");
      p.CNPJIPEF = Str("CNPJIPEF");
      p.PIX = Str("PIX");
    }
  }

  void ReadVeiculo(TVeiculo &v, int nivel) {
    GrupoSem(nivel, {"prop", "condutor"});
    v.cInt = Str("cInt");
    v.placa = Str("placa");
    v.RENAVAM = Str("RENAVAM");
    v.tara = Dbl("tara");
    v.capKG = Dbl("capKG");
    v.capM3 = Dbl("capM3");
    v.tpRod = Str("tpRod");
    v.tpCar = Str("tpCar");
    v.UF = Str("UF");
    if (Group(nivel + 1, "prop")) {
      v.temProp = true;
      v.prop = {Documento(), Str("RNTRC"), Str("xNome"), Str("IE"), Str("UF"), Str("tpProp")};
    }
    for (int i = 1; Group(nivel + 1, "condutor", i); ++i)
      v.condutor.push_back({Str("xNome"), Str("CPF")});
  }

  void ReadAereo() {
    TAereo &a = M.infModal.aereo;
    a.nac = Str("nac");
    a.matr = Str("matr");
    a.nVoo = Str("nVoo");
    a.cAerEmb = Str("cAerEmb");
    a.cAerDes = Str("cAerDes");
    a.dVoo = Dat("dVoo");
  }

  void ReadAquav() {
    TAquav &a = M.infModal.aquav;
    GrupoSem(2, {"infTermCarreg", "infTermDescarreg", "infEmbComb", "infUnidCargaVazia",
                 "infUnidTranspVazia"});
    a.irin = Str("irin");
    a.tpEmb = Str("tpEmb");
    a.cEmbar = Str("cEmbar");
    a.xEmbar = Str("xEmbar");
    a.nViag = Str("nViag");
    a.cPrtEmb = Str("cPrtEmb");
    a.cPrtDest = Str("cPrtDest");
    a.prtTrans = Str("prtTrans");
    a.tpNav = Str("tpNav");
    for (int i = 1; Group(3, "infTermCarreg", i); ++i)
      a.infTermCarreg.push_back({Str("cTermCarreg"), Str("xTermCarreg")});
    for (int i = 1; Group(3, "infTermDescarreg", i); ++i)
      a.infTermDescarreg.push_back({Str("cTermDescarreg"), Str("xTermDescarreg")});
    for (int i = 1; Group(3, "infEmbComb", i); ++i)
      a.infEmbComb.push_back({Str("cEmbComb"), Str("xBalsa")});
    for (int i = 1; Group(3, "infUnidCargaVazia", i); ++i)
      a.infUnidCargaVazia.push_back({Str("idUnidCargaVazia"), Str("tpUnidCargaVazia")});
    for (int i = 1; Group(3, "infUnidTranspVazia", i); ++i)
      a.infUnidTranspVazia.push_back({Str("idUnidTranspVazia"), Str("tpUnidTranspVazia")});
  }

  void ReadFerrov() {
    TFerrov &f = M.infModal.ferrov;
    if (Group(3, "trem")) {
      f.xPref = Str("xPref");
      f.dhTrem = DatHor("dhTrem");
      f.xOri = Str("xOri");
      f.xDest = Str("xDest");
      f.qVag = Int("qVag");
    }
    for (int i = 1; Group(3, "vag", i); ++i) {
      TVagao &v = f.vag.emplace_back();
      v.pesoBC = Dbl("pesoBC");
      v.pesoR = Dbl("pesoR");
      v.tpVag = Str("tpVag");
      v.serie = Str("serie");
      v.nVag = Str("nVag");
      v.nSeq = Str("nSeq");
      v.TU = Dbl("TU");
    }
  }

  // The documents of each unloading municipality: CT-e, NF-e and MDF-e keys (the 1.00
  // layout's paper CT and NF by series and number).
  void ReadInfDoc() {
    if (!Group(1, "infDoc")) return;
    struct Lista {
      TagName grupo, chave;
      TTipoDocumento tipo;
    };
    static constexpr Lista kListas[] = {{"infCTe", "chCTe", TTipoDocumento::CTe},
                                        {"infCT", "", TTipoDocumento::CTe},
                                        {"infNFe", "chNFe", TTipoDocumento::NFe},
                                        {"infNF", "", TTipoDocumento::NFe},
                                        {"infMDFeTransp", "chMDFe", TTipoDocumento::MDFe}};
    for (int m = 1; Group(2, "infMunDescarga", m); ++m) {
      TInfMunDescarga &mun = M.infDoc.Add();
      mun.cMunDescarga = Str("cMunDescarga");
      mun.xMunDescarga = Str("xMunDescarga");
      for (const Lista &lista : kListas)
        for (int i = 1; Group(3, lista.grupo, i); ++i)
          ReadDocumento(mun.documentos.Add(), lista.tipo, lista.chave);
    }
  }

  void ReadDocumento(TDocumentoVinculado &d, TTipoDocumento tipo, const TagName &chave) {
    d.tipo = tipo;
    d.chave = !chave.Text().empty()         ? Str(chave)
              : tipo == TTipoDocumento::CTe ? Str("serie") + "/" + Str("nCT")
                                            : Str("serie") + "/" + Str("nNF");
    d.SegCodBarra = Str("SegCodBarra");
    d.indReentrega = Str("indReentrega");
    const std::string_view doc = Nivel(3);
    if (FindText(doc, "<infUnidTransp") != std::string_view::npos)
      for (int i = 1; Group(4, "infUnidTransp", i); ++i) {
        TUnidTransp &u = d.infUnidTransp.emplace_back();
        GrupoSem(4, {"infUnidCarga"});
        u.tpUnidTransp = Str("tpUnidTransp");
        u.idUnidTransp = Str("idUnidTransp");
        u.qtdRat = Dbl("qtdRat");
        for (int j = 1; Group(5, "lacUnidTransp", j); ++j) u.lacUnidTransp.push_back(Str("nLacre"));
        for (int j = 1; Group(5, "infUnidCarga", j); ++j) {
          TUnidCarga &c = u.infUnidCarga.emplace_back();
          c.tpUnidCarga = Str("tpUnidCarga");
          c.idUnidCarga = Str("idUnidCarga");
          c.qtdRat = Dbl("qtdRat");
          for (int k = 1; Group(6, "lacUnidCarga", k); ++k) c.lacUnidCarga.push_back(Str("nLacre"));
        }
      }
    if (FindText(doc, "<peri>") != std::string_view::npos)
      for (int i = 1; Group(4, "peri", i); ++i)
        d.peri.push_back({Str("nONU"), Str("xNomeAE"), Str("xClaRisco"), Str("grEmb"),
                          Str("qTotProd"), Str("qVolTipo")});
  }

  void ReadSeg() {
    for (int i = 1; Group(1, "seg", i); ++i) {
      TSeg &s = M.seg.emplace_back();
      s.nApol = Str("nApol");
      for (int j = 1; Group(2, "nAver", j); ++j) s.nAver.push_back(Str("nAver"));
      if (Group(1, "seg", i) && Group(2, "infResp")) {
        s.respSeg = Str("respSeg");
        s.CNPJCPFResp = Documento();
      }
      if (Group(1, "seg", i) && Group(2, "infSeg")) {
        s.xSeg = Str("xSeg");
        s.CNPJSeg = Str("CNPJ");
      }
    }
  }

  void ReadProdPred() {
    if (!Group(1, "prodPred")) return;
    M.temProdPred = true;
    TProdPred &p = M.prodPred;
    p.tpCarga = Str("tpCarga");
    p.xProd = Str("xProd");
    p.cEAN = Str("cEAN");
    p.NCM = Str("NCM");
    if (!Group(2, "infLotacao")) return;
    p.temLotacao = true;
    if (Group(3, "infLocalCarrega"))
      p.infLocalCarrega = {Str("CEP"), Str("latitude"), Str("longitude")};
    if (Group(2, "infLotacao") && Group(3, "infLocalDescarrega"))
      p.infLocalDescarrega = {Str("CEP"), Str("latitude"), Str("longitude")};
  }

  // The 1.00 layout counted qCT and qNF.
  void ReadTot() {
    if (!Group(1, "tot")) return;
    TTot &t = M.tot;
    t.qCTe = Leitor().Grupo().find("<qCTe>") != std::string_view::npos ? Int("qCTe") : Int("qCT");
    t.qNFe = Leitor().Grupo().find("<qNFe>") != std::string_view::npos ? Int("qNFe") : Int("qNF");
    t.qMDFe = Int("qMDFe");
    t.vCarga = Dbl("vCarga");
    t.cUnid = Str("cUnid");
    t.qCarga = Dbl("qCarga");
  }

  void ReadLists() {
    for (int i = 1; Group(1, "lacres", i); ++i) M.lacres.push_back(Str("nLacre"));
    for (int i = 1; Group(1, "autXML", i); ++i) M.autXML.push_back(Documento());
    if (Group(1, "infRespTec"))
      M.infRespTec = {Str("CNPJ"), Str("xContato"), Str("email"), Str("fone")};
  }

  void ReadInfAdic() {
    if (!Group(1, "infAdic")) return;
    M.infAdic.infAdFisco = Str("infAdFisco");
    M.infAdic.infCpl = Str("infCpl");
  }

  void ReadSupl() {
    if (Group(1, "infMDFeSupl")) M.qrCodMDFe = Str("qrCodMDFe");
  }

  void ReadProt() {
    if (!Group(1, "protMDFe") || !Group(2, "infProt")) return;
    TProtMDFe &p = M.procMDFe;
    p.tpAmb = Str("tpAmb");
    p.verAplic = Str("verAplic");
    p.chMDFe = Str("chMDFe");
    p.dhRecbto = DatHor("dhRecbto");
    p.nProt = Str("nProt");
    p.cStat = Int("cStat");
    p.xMotivo = Str("xMotivo");
  }
};

}  // namespace

bool TMDFeR::LerXml() {
  MDFeReading(FLeitor, FMDFe).Run();
  return true;
}

}  // namespace lumidoc::mdfe
