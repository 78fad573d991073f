// Small MDF-e texts written for the tests: one manifest of any modal, with or without its
// protocol, the authority's answers to its events and as many document keys as a test needs.
#pragma once

#include <cstdio>
#include <string>

namespace mdfe_teste {

inline constexpr const char *kChave = "35260612345678000199580010000001231000001230";
inline constexpr const char *kChaveAlfanumerica = "3526061AB2C3D4000199580010000001231000001236";

// The n-th key of a made-up list (44 digits, distinct for each n).
inline std::string ChaveDoItem(int n, const char *modelo = "55") {
  char texto[64];
  std::snprintf(texto, sizeof texto, "352606123456780001%s001%09d1%09d00", modelo, n, n);
  return std::string(texto).substr(0, 44);
}

// n NF-e keys in one unloading municipality.
inline std::string MunicipioComNFe(int n, const std::string &municipio = "Campinas") {
  std::string texto = "<infMunDescarga><cMunDescarga>3509502</cMunDescarga><xMunDescarga>" +
                      municipio + "</xMunDescarga>";
  for (int i = 1; i <= n; ++i) texto += "<infNFe><chNFe>" + ChaveDoItem(i) + "</chNFe></infNFe>";
  return texto + "</infMunDescarga>";
}

inline const char *kRodo =
    "<rodo><infANTT><RNTRC>12345678</RNTRC>"
    "<infCIOT><CIOT>123456789012</CIOT><CNPJ>12345678000199</CNPJ></infCIOT>"
    "<valePed><disp><CNPJForn>11222333000181</CNPJForn><CNPJPg>12345678000199</CNPJPg>"
    "<nCompra>998877</nCompra><vValePed>45.90</vValePed></disp></valePed>"
    "<infContratante><xNome>CONTRATANTE TESTE</xNome><CPF>12345678909</CPF></infContratante>"
    "<infPag><xNome>PAGADOR</xNome><CNPJ>12345678000199</CNPJ>"
    "<Comp><tpComp>01</tpComp><vComp>45.90</vComp></Comp><vContrato>1500.00</vContrato>"
    "<indPag>1</indPag><infPrazo><nParcela>1</nParcela><dVenc>2026-07-10</dVenc>"
    "<vParcela>1500.00</vParcela></infPrazo><infBanc><PIX>chave@pix.example</PIX></infBanc>"
    "</infPag></infANTT>"
    "<veicTracao><cInt>7</cInt><placa>ABC1D23</placa><RENAVAM>12345678901</RENAVAM>"
    "<tara>8000</tara><capKG>20000</capKG>"
    "<prop><CPF>98765432100</CPF><RNTRC>87654321</RNTRC><xNome>DONO DO CAMINHAO</xNome>"
    "<IE>ISENTO</IE><UF>MG</UF><tpProp>0</tpProp></prop>"
    "<condutor><xNome>MOTORISTA UM</xNome><CPF>11144477735</CPF></condutor>"
    "<condutor><xNome>MOTORISTA DOIS</xNome><CPF>22255588846</CPF></condutor>"
    "<tpRod>03</tpRod><tpCar>02</tpCar><UF>SP</UF></veicTracao>"
    "<veicReboque><placa>XYZ9A87</placa><tara>5000</tara><capKG>30000</capKG>"
    "<tpCar>03</tpCar><UF>PR</UF></veicReboque></rodo>";

inline const char *kAereo =
    "<aereo><nac>PR</nac><matr>ABCD</matr><nVoo>AB1234</nVoo><cAerEmb>SBGR</cAerEmb>"
    "<cAerDes>SBPA</cAerDes><dVoo>2026-06-15</dVoo></aereo>";

inline const char *kAquav =
    "<aquav><irin>PP1234</irin><tpEmb>01</tpEmb><cEmbar>EMB001</cEmbar><xEmbar>NAVIO TESTE</xEmbar>"
    "<nViag>77</nViag><cPrtEmb>BRSSZ</cPrtEmb><cPrtDest>BRRIG</cPrtDest>"
    "<infTermCarreg><cTermCarreg>T01</cTermCarreg><xTermCarreg>TERMINAL "
    "SANTOS</xTermCarreg></infTermCarreg>"
    "<infTermDescarreg><cTermDescarreg>T02</cTermDescarreg><xTermDescarreg>TERMINAL RIO GRANDE"
    "</xTermDescarreg></infTermDescarreg>"
    "<infEmbComb><cEmbComb>B1</cEmbComb><xBalsa>BALSA UM</xBalsa></infEmbComb></aquav>";

inline const char *kFerrov =
    "<ferrov><trem><xPref>P12</xPref><dhTrem>2026-06-15T08:30:00-03:00</dhTrem><xOri>ZAR</xOri>"
    "<xDest>ZPN</xDest><qVag>2</qVag></trem>"
    "<vag><pesoBC>50.000</pesoBC><pesoR>49.500</pesoR><serie>ABC</serie><nVag>1234567</nVag>"
    "<nSeq>1</nSeq><TU>60.000</TU></vag>"
    "<vag><pesoBC>51.000</pesoBC><pesoR>50.500</pesoR><serie>ABD</serie><nVag>7654321</nVag>"
    "<nSeq>2</nSeq><TU>61.000</TU></vag></ferrov>";

struct Exemplo {
  std::string chave = kChave;
  std::string versao = "3.00";
  std::string modal = "1";
  std::string tpAmb = "1";
  std::string tpEmis = "1";
  std::string infModal = kRodo;
  std::string infDoc = MunicipioComNFe(2);
  std::string qNFe = "2";
  std::string qrCode =
      "https://portal.example/mdfe/qrCode?chMDFe=" + std::string(kChave) + "&amp;tpAmb=1";
  std::string protocolo;  // protMDFe (Protocolo()) or empty
  std::string depois;     // what follows protMDFe inside mdfeProc (events)
  std::string extra;      // groups after tot (lacres, autXML, infAdic...)
  std::string cnpjEmitente = "12345678000199";
  std::string dhEmi = "2026-06-15T10:20:30-03:00";

  std::string Xml() const {
    const std::string mdfe =
        "<MDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\"><infMDFe versao=\"" + versao +
        "\" Id=\"MDFe" + chave + "\"><ide><cUF>35</cUF><tpAmb>" + tpAmb +
        "</tpAmb><tpEmit>1</tpEmit><tpTransp>1</tpTransp><mod>58</mod><serie>1</serie>"
        "<nMDF>123</nMDF><cMDF>00000123</cMDF><cDV>0</cDV><modal>" +
        modal + "</modal><dhEmi>" + dhEmi + "</dhEmi><tpEmis>" + tpEmis +
        "</tpEmis><procEmi>0</procEmi><verProc>teste</verProc><UFIni>SP</UFIni><UFFim>RS</UFFim>"
        "<infMunCarrega><cMunCarrega>3550308</cMunCarrega><xMunCarrega>São Paulo</xMunCarrega>"
        "</infMunCarrega><infPercurso><UFPer>PR</UFPer></infPercurso><infPercurso><UFPer>SC"
        "</UFPer></infPercurso><dhIniViagem>2026-06-15T12:00:00-03:00</dhIniViagem></ide>"
        "<emit><CNPJ>" +
        cnpjEmitente +
        "</CNPJ><IE>123456789</IE><xNome>TRANSPORTES TESTE &amp; CIA"
        "</xNome><enderEmit><xLgr>RUA UM</xLgr><nro>10</nro><xBairro>CENTRO</xBairro>"
        "<cMun>3550308</cMun><xMun>São Paulo</xMun><CEP>01001000</CEP><UF>SP</UF></enderEmit>"
        "</emit><infModal versaoModal=\"3.00\">" +
        infModal + "</infModal><infDoc>" + infDoc +
        "</infDoc><seg><infResp><respSeg>1</respSeg><CNPJ>12345678000199</CNPJ></infResp>"
        "<infSeg><xSeg>SEGURADORA X</xSeg><CNPJ>33444555000166</CNPJ></infSeg><nApol>AP-1</nApol>"
        "<nAver>AV-1</nAver><nAver>AV-2</nAver></seg><prodPred><tpCarga>05</tpCarga>"
        "<xProd>PECAS</xProd><NCM>87089990</NCM></prodPred><tot><qNFe>" +
        qNFe + "</qNFe><vCarga>12345.67</vCarga><cUnid>01</cUnid><qCarga>1500.5000</qCarga></tot>" +
        extra + "</infMDFe>" +
        (qrCode.empty() ? std::string()
                        : "<infMDFeSupl><qrCodMDFe>" + qrCode + "</qrCodMDFe></infMDFeSupl>") +
        "</MDFe>";
    if (protocolo.empty() && depois.empty()) return mdfe;
    return "<mdfeProc versao=\"3.00\" xmlns=\"http://www.portalfiscal.inf.br/mdfe\">" + mdfe +
           protocolo + depois + "</mdfeProc>";
  }
};

inline std::string Protocolo(const std::string &chave, int cStat = 100, const char *tpAmb = "1") {
  return "<protMDFe versao=\"3.00\"><infProt><tpAmb>" + std::string(tpAmb) +
         "</tpAmb><verAplic>T</verAplic><chMDFe>" + chave +
         "</chMDFe><dhRecbto>2026-06-15T10:21:00-03:00</dhRecbto><nProt>935260000000123</nProt>"
         "<digVal>AAAA</digVal><cStat>" +
         std::to_string(cStat) +
         "</cStat><xMotivo>Autorizado o uso do MDF-e</xMotivo>"
         "</infProt></protMDFe>";
}

inline std::string RetEvento(const std::string &chave, const char *tpEvento, int cStat,
                             const char *nProt = "935260000000200") {
  return "<retEventoMDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\" "
         "versao=\"3.00\"><infEvento><tpAmb>1</tpAmb><cStat>" +
         std::to_string(cStat) + "</cStat><xMotivo>Evento registrado</xMotivo><chMDFe>" + chave +
         "</chMDFe><tpEvento>" + tpEvento +
         "</tpEvento><nSeqEvento>1</nSeqEvento><dhRegEvento>2026-06-16T09:00:00-03:00"
         "</dhRegEvento><nProt>" +
         nProt + "</nProt></infEvento></retEventoMDFe>";
}

// A driver-inclusion request with the authority's answer (cStat 0: the request alone).
inline std::string ProcEventoCondutor(const std::string &chave, const char *nome, const char *cpf,
                                      int cStat) {
  return "<procEventoMDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\" versao=\"3.00\">"
         "<eventoMDFe versao=\"3.00\"><infEvento Id=\"ID110114" +
         chave + "01\"><cOrgao>35</cOrgao><tpAmb>1</tpAmb><CNPJ>12345678000199</CNPJ><chMDFe>" +
         chave +
         "</chMDFe><dhEvento>2026-06-16T08:00:00-03:00</dhEvento><tpEvento>110114</tpEvento>"
         "<nSeqEvento>1</nSeqEvento><detEvento versaoEvento=\"3.00\"><evIncCondutorMDFe>"
         "<descEvento>Inclusao Condutor</descEvento><condutor><xNome>" +
         nome + "</xNome><CPF>" + cpf +
         "</CPF></condutor></evIncCondutorMDFe></detEvento></infEvento>"
         "</eventoMDFe>" +
         (cStat ? RetEvento(chave, "110114", cStat, "935260000000300") : std::string()) +
         "</procEventoMDFe>";
}

}  // namespace mdfe_teste
