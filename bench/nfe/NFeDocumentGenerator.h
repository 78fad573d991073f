// Synthetic NF-e documents for the loading benchmarks: an authorised 4.00 document (nfeProc
// with signature and protocol) whose items carry a product and the usual taxes, and files of
// several such documents.
#pragma once

#include <string>

namespace lumidoc::bench {

// The amounts fit together: 12 x 1.23456789 gives vProd 14.81, less vDesc 0.50 leaves the base
// 14.31, and on that 18% is 2.58, 5% is 0.72, 1.65% is 0.24 and 7.6% is 1.09. Change one and the
// others, as well as the document totals, have to follow. Only the item number varies, so items
// differ in length just by its digits.
inline std::string GeneratedItem(int n) {
  const std::string i = std::to_string(n);
  return "<det nItem=\"" + i + "\"><prod><cProd>PROD-" + i +
         "</cProd><cEAN>7891234567895</cEAN><xProd>Parafuso sextavado zincado n\xC2\xBA " + i +
         " a\xC3\xA7o inox</xProd><NCM>73181500</NCM><CEST>1001500</CEST><CFOP>5102</CFOP>"
         "<uCom>UN</uCom><qCom>12.0000</qCom><vUnCom>1.2345678900</vUnCom><vProd>14.81</vProd>"
         "<cEANTrib>7891234567895</cEANTrib><uTrib>UN</uTrib><qTrib>12.0000</qTrib>"
         "<vUnTrib>1.2345678900</vUnTrib><vDesc>0.50</vDesc><indTot>1</indTot>"
         "<xPed>PED-2024-" +
         i + "</xPed><nItemPed>" + i +
         "</nItemPed></prod>"
         "<imposto><vTotTrib>4.12</vTotTrib><ICMS><ICMS00><orig>0</orig><CST>00</CST>"
         "<modBC>3</modBC><vBC>14.31</vBC><pICMS>18.0000</pICMS><vICMS>2.58</vICMS></ICMS00></ICMS>"
         "<IPI><cEnq>999</cEnq><IPITrib><CST>50</CST><vBC>14.31</vBC><pIPI>5.0000</pIPI>"
         "<vIPI>0.72</vIPI></IPITrib></IPI>"
         "<PIS><PISAliq><CST>01</CST><vBC>14.31</vBC><pPIS>1.6500</pPIS><vPIS>0.24</vPIS></"
         "PISAliq></PIS>"
         "<COFINS><COFINSAliq><CST>01</CST><vBC>14.31</vBC><pCOFINS>7.6000</pCOFINS>"
         "<vCOFINS>1.09</vCOFINS></COFINSAliq></COFINS></imposto>"
         "<infAdProd>Lote " +
         i + " - fabrica\xC3\xA7\xC3\xA3o 01/2024</infAdProd></det>\n";
}

// One document; nNF distinguishes the documents of a file.
inline std::string GeneratedDocument(int items, int nNF = 1) {
  // Twenty-five fixed digits, nNF padded to nine and ten closing digits make 44; nNF 12 gets seven
  // zeros in front. The closing digits repeat tpEmis 1, cNF 00001234 and cDV 5 from the ide group
  // below, so these must change together. nNF may have nine digits at most: with ten the unsigned
  // subtraction wraps and the string constructor throws.
  const std::string key = "3524011234567800019555001" +
                          std::string(9 - std::to_string(nNF).size(), '0') + std::to_string(nNF) +
                          "1000012345";
  std::string xml;
  // Room for the whole document up front, which saves copying the text as items are appended. The
  // figures are estimates, and a low one costs only a regrowth. The count must not be negative,
  // since the cast would wrap it.
  xml.reserve(static_cast<size_t>(items) * 1400 + 6000);
  // The key appears in three places that have to agree: the infNFe Id and the signature's
  // Reference URI, both with the NFe prefix, and chNFe in the protocol without it.
  xml +=
      "<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><NFe>"
      "<infNFe Id=\"NFe" +
      key +
      "\" versao=\"4.00\">"
      "<ide><cUF>35</cUF><cNF>00001234</cNF><natOp>Venda de mercadoria</natOp><mod>55</mod>"
      "<serie>1</serie><nNF>" +
      std::to_string(nNF) +
      "</nNF>"
      "<dhEmi>2024-01-15T14:30:05-03:00</dhEmi><dhSaiEnt>2024-01-15T15:00:00-03:00</dhSaiEnt>"
      "<tpNF>1</tpNF><idDest>1</idDest><cMunFG>3550308</cMunFG><tpImp>1</tpImp><tpEmis>1</tpEmis>"
      "<cDV>5</cDV><tpAmb>1</tpAmb><finNFe>1</finNFe><indFinal>0</indFinal><indPres>1</indPres>"
      "<procEmi>0</procEmi><verProc>1.0</verProc></ide>\n"
      "<emit><CNPJ>12345678000195</CNPJ><xNome>Distribuidora A\xC3\xA7\xC3\xA3o Ltda</xNome>"
      "<enderEmit><xLgr>Rua das Flores</xLgr><nro>100</nro><xBairro>Centro</xBairro>"
      "<cMun>3550308</cMun><xMun>S\xC3\xA3o Paulo</xMun><UF>SP</UF><CEP>01001000</CEP>"
      "<cPais>1058</cPais><xPais>BRASIL</xPais><fone>1133334444</fone></enderEmit>"
      "<IE>111222333444</IE><CRT>3</CRT></emit>\n"
      "<dest><CNPJ>11222333000181</CNPJ><xNome>Cliente Exemplo S.A.</xNome><enderDest>"
      "<xLgr>Av. Brasil</xLgr><nro>2000</nro><xBairro>Jardim</xBairro><cMun>3550308</cMun>"
      "<xMun>S\xC3\xA3o Paulo</xMun><UF>SP</UF><CEP>01400000</CEP><cPais>1058</cPais>"
      "<xPais>BRASIL</xPais></enderDest><indIEDest>1</indIEDest><IE>999888777666</IE></dest>\n";
  // Numbering starts at 1 in each document, so the items of two documents with the same count are
  // identical.
  for (int i = 1; i <= items; ++i) xml += GeneratedItem(i);
  // These totals are fixed and match 990 items: 990 x 14.31 is 14166.90, 990 x 2.58 is 2554.20 and
  // 990 x 14.81 is 14661.90. With another count they no longer equal the sum of the items. The two
  // dup values of 7687.35 add up to vNF. The literal breaks off inside the word after \xA9 because
  // the next letter, d, is a hex digit and would be read as part of the escape. SignatureValue and
  // X509Certificate are one letter repeated, so the signature cannot be verified.
  xml +=
      "<total><ICMSTot><vBC>14166.90</vBC><vICMS>2554.20</vICMS><vProd>14661.90</vProd>"
      "<vNF>15374.70</vNF></ICMSTot></total>"
      "<transp><modFrete>0</modFrete><transporta><CNPJ>33444555000166</CNPJ>"
      "<xNome>Transportes R\xC3\xA1pidos</xNome></transporta><vol><qVol>10</qVol><esp>CAIXA</esp>"
      "<pesoL>100.000</pesoL><pesoB>110.000</pesoB></vol></transp>"
      "<cobr><fat><nFat>1</nFat><vOrig>15374.70</vOrig><vLiq>15374.70</vLiq></fat>"
      "<dup><nDup>001</nDup><dVenc>2024-02-15</dVenc><vDup>7687.35</vDup></dup>"
      "<dup><nDup>002</nDup><dVenc>2024-03-15</dVenc><vDup>7687.35</vDup></dup></cobr>"
      "<pag><detPag><tPag>15</tPag><vPag>15374.70</vPag></detPag></pag>"
      "<infAdic><infCpl>Documento emitido por ME ou EPP optante pelo Simples Nacional &amp; "
      "n\xC3\xA3o gera direito a cr\xC3\xA9"
      "dito fiscal de IPI.</infCpl></infAdic></infNFe>"
      "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo><Reference URI=\"#NFe" +
      key +
      "\"><DigestValue>ZGlnZXN0ZGlnZXN0ZGlnZXN0</DigestValue></Reference></SignedInfo>"
      "<SignatureValue>" +
      std::string(344, 'S') +
      "</SignatureValue><KeyInfo><X509Data>"
      "<X509Certificate>" +
      std::string(2000, 'C') +
      "</X509Certificate></X509Data></KeyInfo>"
      "</Signature></NFe>"
      "<protNFe versao=\"4.00\"><infProt><tpAmb>1</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic>"
      "<chNFe>" +
      key +
      "</chNFe><dhRecbto>2024-01-15T14:31:00-03:00</dhRecbto>"
      "<nProt>135240000012345</nProt><digVal>ZGlnZXN0ZGlnZXN0ZGlnZXN0</digVal><cStat>100</cStat>"
      "<xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe></nfeProc>\n";
  return xml;
}

// One declaration, then the documents one after another, each with its own root element, so the
// result is a single well-formed XML document only when documents is 1. The loop counter becomes
// nNF, which gives each document a different key.
inline std::string GeneratedFile(int documents, int itemsPerDocument) {
  std::string file = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  for (int d = 1; d <= documents; ++d) file += GeneratedDocument(itemsPerDocument, d);
  return file;
}

}  // namespace lumidoc::bench
