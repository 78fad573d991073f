// Generated CT-e files for the benchmarks: a processed CT-e 4.00 that carries a given number
// of referenced NF-e (infNFe entries, each with a transport unit and its cargo unit, as a
// consolidated road CT-e does), and files of several such documents.
#pragma once

#include <cstdio>
#include <string>

namespace lumidoc::bench {

// Appends fixed XML around the two things that vary: number, which shows only in the id, and keys,
// the count of infNFe entries. Zero keys leave infDoc empty. A negative count must not be passed,
// because the cast to size_t below would wrap it.
inline std::string GeneratedCTe(int number, int keys) {
  char id[64];
  // Twenty-five fixed digits, number in nine, a 1 and number in nine again make 44 characters;
  // number 12 ends in 0000000121000000012. A number above 999999999 would make the id longer than
  // that.
  std::snprintf(id, sizeof id, "3526071234567800019557001%09d1%09d", number, number);
  std::string xml;
  // One infNFe entry takes 376 characters plus k written twice, 386 at k = 20000, so 420 per key
  // is enough. A low estimate for the fixed part costs only a regrowth.
  xml.reserve(2000 + static_cast<size_t>(keys) * 420);
  xml +=
      "<cteProc xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\"><CTe><infCte "
      "versao=\"4.00\" Id=\"CTe";
  xml += id;
  // Nothing here follows number: nCT stays 1 in each document, and only the id tells them apart.
  // The tax amounts agree with each other, vICMS 180.00 being 12% of 1500.00.
  xml +=
      "\"><ide><cUF>35</cUF><cCT>00000001</cCT><CFOP>6353</CFOP><natOp>Prestação de "
      "serviço</natOp><mod>57</mod><serie>1</serie><nCT>1</nCT><dhEmi>2026-07-10T09:00:00-03:"
      "00</dhEmi><tpImp>1</tpImp><tpEmis>1</tpEmis><cDV>1</cDV><tpAmb>2</tpAmb><tpCTe>0</"
      "tpCTe><procEmi>0</procEmi><verProc>Bench</verProc><cMunEnv>3550308</"
      "cMunEnv><xMunEnv>São Paulo</xMunEnv><UFEnv>SP</UFEnv><modal>01</modal><tpServ>0</"
      "tpServ><cMunIni>3550308</cMunIni><xMunIni>São Paulo</xMunIni><UFIni>SP</"
      "UFIni><cMunFim>4106902</cMunFim><xMunFim>Curitiba</xMunFim><UFFim>PR</UFFim><retira>1<"
      "/retira><indIEToma>1</indIEToma><toma3><toma>0</toma></toma3></ide>"
      "<compl><xObs>Carga consolidada</xObs><ObsCont xCampo=\"Rota\"><xTexto>BR-116</xTexto>"
      "</ObsCont></compl><emit><CNPJ>12345678000195</CNPJ><IE>1</IE><xNome>Transportes "
      "Bench Ltda</xNome><enderEmit><xLgr>Rua A</xLgr><nro>1</nro><xBairro>Centro</"
      "xBairro><cMun>3550308</cMun><xMun>São Paulo</xMun><UF>SP</UF></enderEmit><CRT>3</CRT>"
      "</emit><rem><CNPJ>11222333000181</CNPJ><IE>2</IE><xNome>Remetente SA</"
      "xNome><enderReme><xLgr>Av. B</xLgr><nro>2</nro><xBairro>Distrito</xBairro><cMun>"
      "3509502</cMun><xMun>Campinas</xMun><UF>SP</UF></enderReme></rem><dest><CNPJ>"
      "33444555000166</CNPJ><IE>3</IE><xNome>Destinatário Ltda</xNome><enderDest><xLgr>Rua "
      "C</xLgr><nro>3</nro><xBairro>Batel</xBairro><cMun>4106902</cMun><xMun>Curitiba</"
      "xMun><UF>PR</UF></enderDest></dest><vPrest><vTPrest>1500.00</vTPrest><vRec>1500.00</"
      "vRec><Comp><xNome>Frete</xNome><vComp>1500.00</vComp></Comp></vPrest><imp><ICMS><"
      "ICMS00><CST>00</CST><vBC>1500.00</vBC><pICMS>12.00</pICMS><vICMS>180.00</vICMS></"
      "ICMS00></ICMS></imp><infCTeNorm><infCarga><vCarga>250000.00</vCarga><proPred>Diversos"
      "</proPred><infQ><cUnid>01</cUnid><tpMed>PESO BRUTO</tpMed><qCarga>12000.0000</qCarga>"
      "</infQ></infCarga><infDoc>";
  for (int k = 1; k <= keys; ++k) {
    char key[64];
    // Also 44 digits: 25 fixed, k in nine, a 1, k in eight and a 7. Keys differ within a document
    // but repeat in the next one, as k restarts at 1.
    std::snprintf(key, sizeof key, "3526071122233300018155001%09d1%08d7", k, k);
    xml += "<infNFe><chave>";
    xml += key;
    xml +=
        "</chave><dPrev>2026-07-12</dPrev><infUnidTransp><tpUnidTransp>2</tpUnidTransp>"
        "<idUnidTransp>ABC1D23</idUnidTransp><lacUnidTransp><nLacre>L";
    xml += std::to_string(k);
    xml +=
        "</nLacre></lacUnidTransp><infUnidCarga><tpUnidCarga>3</tpUnidCarga><idUnidCarga>"
        "PAL";
    xml += std::to_string(k);
    xml +=
        "</idUnidCarga><qtdRat>1.00</qtdRat></infUnidCarga><qtdRat>1.00</qtdRat>"
        "</infUnidTransp></infNFe>";
  }
  xml +=
      "</infDoc><infModal versaoModal=\"4.00\"><rodo><RNTRC>12345678</RNTRC></rodo>"
      "</infModal></infCTeNorm></infCte><infCTeSupl><qrCodCTe><![CDATA[https://example.gov.br/"
      "qrCode?chCTe=";
  xml += id;
  // The bare ampersand is legal only because the text is still inside the CDATA section, which
  // closes right after it; elsewhere it would need escaping.
  xml +=
      "&tpAmb=2]]></qrCodCTe></infCTeSupl></CTe><protCTe versao=\"4.00\"><infProt><tpAmb>2</"
      "tpAmb><chCTe>";
  // The protocol must name the same key as the Id attribute, here without the CTe prefix.
  xml += id;
  xml +=
      "</chCTe><dhRecbto>2026-07-10T09:00:05-03:00</dhRecbto><nProt>135260000000001</nProt>"
      "<cStat>100</cStat><xMotivo>Autorizado o uso do CT-e</xMotivo></infProt></protCTe>"
      "</cteProc>\n";
  return xml;
}

// Puts one XML declaration before documents laid end to end. With two or more, the text has
// several root elements, so a reader has to cut it apart before parsing. Zero documents give the
// declaration alone.
inline std::string GeneratedCTeFile(int documents, int keys) {
  std::string file = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  for (int d = 1; d <= documents; ++d) file += GeneratedCTe(d, keys);
  return file;
}

}  // namespace lumidoc::bench
