/*
 * Checks the NF-e document model on its own: what a new TNFe holds, how a few computed readings
 * behave, how XML text fills the tree, and what its lists promise about order, addresses, bounds
 * and copying. The starting values are checked through a table: ModelWithOneItemInEveryList makes
 * the nested classes reachable, Field compares one member and renders both sides through Show, and
 * a loop reports the rows that differ. The remaining tests build small documents or single items
 * by hand. No object is shared between tests, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <string>
#include <type_traits>
#include <vector>

#include "dfeNFe.h"

namespace lumidoc {
namespace {

// One checked member: its path from the root, and both values as text for the failure message.
struct FieldRow {
  // Written by hand next to the expression it describes, and nothing compares the two, so both
  // have to be changed together. The letters i, j and k stand for list positions; the table reads
  // item 0 at each of them.
  std::string path;
  // Decided in Field with the member type's own ==, not by comparing the two texts below, which
  // serve only the failure message.
  bool equal;
  std::string actual;
  std::string expected;
};

// The quotes make an empty string visible and show leading or trailing blanks.
std::string Show(const std::string &s) { return '"' + s + '"'; }
// The type name in front tells apart values that would otherwise print alike: a zero reads as
// int32 0, double 0 or Currency raw 0, depending on the member.
std::string Show(int32_t i) { return "int32 " + std::to_string(i); }
// to_chars without a precision writes the shortest text that reads back as the same double. Two
// values that differ only in their last bit therefore still look different in the message, which
// std::to_string with its six decimals would hide.
std::string Show(double d) {
  // The shortest form of a double takes about 24 characters at most, so 64 leave ample room and
  // the error code of to_chars is not looked at.
  char buf[64];
  auto end = std::to_chars(buf, buf + sizeof buf, d).ptr;
  // to_chars writes no terminating zero, so the string is built from the start and end pointers.
  return "double " + std::string(buf, end);
}
// Raw() is the amount in ten-thousandths, so 1.5 shows as 15000. Printing the integer avoids any
// rounding on the way to the message.
std::string Show(Currency c) { return "Currency raw " + std::to_string(c.Raw()); }
// One body serves the enumerations. The constraint keeps other types out: without it a 64-bit
// integer would match this template exactly, while with it such a call is ambiguous between
// int32_t and double and does not compile.
template <typename E>
requires std::is_enum_v<E> std::string Show(E e) {
  // A scoped enumeration does not convert to int by itself. The number is the enumerator's value,
  // so member #0 is the one with value 0, whatever its place in the declaration.
  return "member #" + std::to_string(static_cast<int>(e));
}

// Both arguments must have the same type: a member of the wrong type (Currency where the
// layout keeps a double, a 64-bit integer...) does not compile.
template <typename T>
FieldRow Field(std::string path, const T &actual, const T &expected) {
  // The braces fill FieldRow in its declaration order. The last two fields are both strings, so
  // swapping them in the struct would still compile and would turn the failure messages around.
  // The Show overloads have to stay above this template: for built-in types such as int32_t and
  // double, only functions declared before it are found.
  return {std::move(path), actual == expected, Show(actual), Show(expected)};
}

// A document with one item in every list, at every depth, so that every class is reachable.
TNFe ModelWithOneItemInEveryList() {
  TNFe m;
  // The twelve lists from here to cana.deduc hang directly on the document or on its fixed
  // members, so their order among themselves does not matter.
  m.autXML.Add();
  m.Det.Add();
  // pag is a list that also carries a member of its own, vTroco, which is why the table reads both
  // pag.vTroco and pag[0].
  m.pag.Add();
  m.Ide.NFref.Add();
  m.Transp.Vol.Add();
  m.Transp.Reboque.Add();
  m.Cobr.Dup.Add();
  m.InfAdic.obsCont.Add();
  m.InfAdic.obsFisco.Add();
  m.InfAdic.procRef.Add();
  m.cana.fordia.Add();
  m.cana.deduc.Add();
  // From here on the lists live inside items, so the owning item must already be there. Vol[0] was
  // added above; indexing an empty list raises EListError.
  m.Transp.Vol[0].Lacres.Add();
  // Det[0] exists since the Det.Add() near the top. The lists under Prod each get their item
  // through it.
  m.Det[0].Prod.NVE.Add();
  m.Det[0].Prod.DI.Add();
  m.Det[0].Prod.detExport.Add();
  m.Det[0].Prod.rastro.Add();
  m.Det[0].Prod.med.Add();
  m.Det[0].Prod.arma.Add();
  // The deepest list: it needs the DI item added a few lines up, which in turn needs Det[0]. Moved
  // above Prod.DI.Add(), this line would raise EListError.
  m.Det[0].Prod.DI[0].adi.Add();
  // The returned model has twenty lists with one item each. The same twenty are counted in
  // EveryListStartsEmpty, so a list added to the model belongs in both places.
  return m;
}

// Fixes the values a caller sees before setting anything. Beside empty texts, zeros and T{}
// enumerations the table expects a few real defaults: CRT is crtRegimeNormal, the addresses of
// issuer and recipient start with country 1058 and BRASIL, pag[i].indPag is ipNenhum and indEscala
// is ieNenhum. ISSQN.cPais, by contrast, starts at 0.
TEST(NFeModel, EveryMemberStartsWithItsInitialValue) {
  // The items in the lists were made by Add(), so the rows under a list path check what a freshly
  // added item holds, not only what the document itself starts with.
  TNFe m = ModelWithOneItemInEveryList();
  // The rows hold finished texts and results, not references into m. An enumeration written as T{}
  // means the value 0; a default that is a chosen member is named. Members that look alike can
  // differ: Ide.indPag expects TdfeIndicadorPagamento{}, pag[i].indPag expects ipNenhum. The
  // version has no row, since Versao() turns an unset one into 2.0 and has a test of its own. The
  // array takes its size from the rows, so adding a member means adding a row and nothing else.
  const FieldRow rows[] = {
      Field("infNFe.ID", m.infNFe.ID, std::string()),
      Field("Ide.cUF", m.Ide.cUF, int32_t{0}),
      Field("Ide.cNF", m.Ide.cNF, int32_t{0}),
      Field("Ide.natOp", m.Ide.natOp, std::string()),
      Field("Ide.indPag", m.Ide.indPag, TdfeIndicadorPagamento{}),
      Field("Ide.modelo", m.Ide.modelo, int32_t{0}),
      Field("Ide.serie", m.Ide.serie, int32_t{0}),
      Field("Ide.nNF", m.Ide.nNF, int32_t{0}),
      Field("Ide.dEmi", m.Ide.dEmi, TDateTime{0}),
      Field("Ide.dSaiEnt", m.Ide.dSaiEnt, TDateTime{0}),
      Field("Ide.hSaiEnt", m.Ide.hSaiEnt, TDateTime{0}),
      Field("Ide.tpNF", m.Ide.tpNF, TdfeTipoNFe{}),
      Field("Ide.idDest", m.Ide.idDest, TdfeDestinoOperacao{}),
      Field("Ide.cMunFG", m.Ide.cMunFG, int32_t{0}),
      Field("Ide.tpImp", m.Ide.tpImp, TdfeTipoImpressao{}),
      Field("Ide.tpEmis", m.Ide.tpEmis, TdfeTipoEmissao{}),
      Field("Ide.cDV", m.Ide.cDV, int32_t{0}),
      Field("Ide.tpAmb", m.Ide.tpAmb, TdfeTipoAmbiente{}),
      Field("Ide.finNFe", m.Ide.finNFe, TdfeFinalidadeNFe{}),
      Field("Ide.indFinal", m.Ide.indFinal, TdfeConsumidorFinal{}),
      Field("Ide.indPres", m.Ide.indPres, TdfePresencaComprador{}),
      Field("Ide.procEmi", m.Ide.procEmi, TdfeProcessoEmissao{}),
      Field("Ide.verProc", m.Ide.verProc, std::string()),
      Field("Ide.dhCont", m.Ide.dhCont, TDateTime{0}),
      Field("Ide.xJust", m.Ide.xJust, std::string()),
      Field("Ide.NFref[i].refNFe", m.Ide.NFref[0].refNFe, std::string()),
      Field("Ide.NFref[i].refCTe", m.Ide.NFref[0].refCTe, std::string()),
      Field("Ide.NFref[i].RefNF.cUF", m.Ide.NFref[0].RefNF.cUF, int32_t{0}),
      Field("Ide.NFref[i].RefNF.AAMM", m.Ide.NFref[0].RefNF.AAMM, std::string()),
      Field("Ide.NFref[i].RefNF.CNPJ", m.Ide.NFref[0].RefNF.CNPJ, std::string()),
      Field("Ide.NFref[i].RefNF.modelo", m.Ide.NFref[0].RefNF.modelo, int32_t{0}),
      Field("Ide.NFref[i].RefNF.serie", m.Ide.NFref[0].RefNF.serie, int32_t{0}),
      Field("Ide.NFref[i].RefNF.nNF", m.Ide.NFref[0].RefNF.nNF, int32_t{0}),
      Field("Ide.NFref[i].RefNFP.cUF", m.Ide.NFref[0].RefNFP.cUF, int32_t{0}),
      Field("Ide.NFref[i].RefNFP.AAMM", m.Ide.NFref[0].RefNFP.AAMM, std::string()),
      Field("Ide.NFref[i].RefNFP.CNPJCPF", m.Ide.NFref[0].RefNFP.CNPJCPF, std::string()),
      Field("Ide.NFref[i].RefNFP.IE", m.Ide.NFref[0].RefNFP.IE, std::string()),
      Field("Ide.NFref[i].RefNFP.modelo", m.Ide.NFref[0].RefNFP.modelo, std::string()),
      Field("Ide.NFref[i].RefNFP.serie", m.Ide.NFref[0].RefNFP.serie, int32_t{0}),
      Field("Ide.NFref[i].RefNFP.nNF", m.Ide.NFref[0].RefNFP.nNF, int32_t{0}),
      Field("Ide.NFref[i].RefECF.modelo", m.Ide.NFref[0].RefECF.modelo, TdfeECFModRef{}),
      Field("Ide.NFref[i].RefECF.nECF", m.Ide.NFref[0].RefECF.nECF, std::string()),
      Field("Ide.NFref[i].RefECF.nCOO", m.Ide.NFref[0].RefECF.nCOO, std::string()),
      Field("Emit.CNPJCPF", m.Emit.CNPJCPF, std::string()),
      Field("Emit.xNome", m.Emit.xNome, std::string()),
      Field("Emit.xFant", m.Emit.xFant, std::string()),
      Field("Emit.IE", m.Emit.IE, std::string()),
      Field("Emit.IEST", m.Emit.IEST, std::string()),
      Field("Emit.IM", m.Emit.IM, std::string()),
      Field("Emit.CNAE", m.Emit.CNAE, std::string()),
      Field("Emit.CRT", m.Emit.CRT, TdfeCRT::crtRegimeNormal),
      Field("Emit.EnderEmit.xLgr", m.Emit.EnderEmit.xLgr, std::string()),
      Field("Emit.EnderEmit.nro", m.Emit.EnderEmit.nro, std::string()),
      Field("Emit.EnderEmit.xCpl", m.Emit.EnderEmit.xCpl, std::string()),
      Field("Emit.EnderEmit.xBairro", m.Emit.EnderEmit.xBairro, std::string()),
      Field("Emit.EnderEmit.cMun", m.Emit.EnderEmit.cMun, int32_t{0}),
      Field("Emit.EnderEmit.xMun", m.Emit.EnderEmit.xMun, std::string()),
      Field("Emit.EnderEmit.UF", m.Emit.EnderEmit.UF, std::string()),
      Field("Emit.EnderEmit.CEP", m.Emit.EnderEmit.CEP, int32_t{0}),
      Field("Emit.EnderEmit.cPais", m.Emit.EnderEmit.cPais, int32_t{1058}),
      Field("Emit.EnderEmit.xPais", m.Emit.EnderEmit.xPais, std::string("BRASIL")),
      Field("Emit.EnderEmit.fone", m.Emit.EnderEmit.fone, std::string()),
      Field("Avulsa.CNPJ", m.Avulsa.CNPJ, std::string()),
      Field("Avulsa.xOrgao", m.Avulsa.xOrgao, std::string()),
      Field("Avulsa.matr", m.Avulsa.matr, std::string()),
      Field("Avulsa.xAgente", m.Avulsa.xAgente, std::string()),
      Field("Avulsa.fone", m.Avulsa.fone, std::string()),
      Field("Avulsa.UF", m.Avulsa.UF, std::string()),
      Field("Avulsa.nDAR", m.Avulsa.nDAR, std::string()),
      Field("Avulsa.dEmi", m.Avulsa.dEmi, TDateTime{0}),
      Field("Avulsa.vDAR", m.Avulsa.vDAR, Currency()),
      Field("Avulsa.repEmi", m.Avulsa.repEmi, std::string()),
      Field("Avulsa.dPag", m.Avulsa.dPag, TDateTime{0}),
      Field("Dest.CNPJCPF", m.Dest.CNPJCPF, std::string()),
      Field("Dest.idEstrangeiro", m.Dest.idEstrangeiro, std::string()),
      Field("Dest.xNome", m.Dest.xNome, std::string()),
      Field("Dest.indIEDest", m.Dest.indIEDest, TdfeindIEDest{}),
      Field("Dest.IE", m.Dest.IE, std::string()),
      Field("Dest.ISUF", m.Dest.ISUF, std::string()),
      Field("Dest.IM", m.Dest.IM, std::string()),
      Field("Dest.Email", m.Dest.Email, std::string()),
      Field("Dest.EnderDest.xLgr", m.Dest.EnderDest.xLgr, std::string()),
      Field("Dest.EnderDest.nro", m.Dest.EnderDest.nro, std::string()),
      Field("Dest.EnderDest.xCpl", m.Dest.EnderDest.xCpl, std::string()),
      Field("Dest.EnderDest.xBairro", m.Dest.EnderDest.xBairro, std::string()),
      Field("Dest.EnderDest.cMun", m.Dest.EnderDest.cMun, int32_t{0}),
      Field("Dest.EnderDest.xMun", m.Dest.EnderDest.xMun, std::string()),
      Field("Dest.EnderDest.UF", m.Dest.EnderDest.UF, std::string()),
      Field("Dest.EnderDest.CEP", m.Dest.EnderDest.CEP, int32_t{0}),
      Field("Dest.EnderDest.cPais", m.Dest.EnderDest.cPais, int32_t{1058}),
      Field("Dest.EnderDest.xPais", m.Dest.EnderDest.xPais, std::string("BRASIL")),
      Field("Dest.EnderDest.fone", m.Dest.EnderDest.fone, std::string()),
      Field("Retirada.CNPJCPF", m.Retirada.CNPJCPF, std::string()),
      Field("Retirada.xLgr", m.Retirada.xLgr, std::string()),
      Field("Retirada.nro", m.Retirada.nro, std::string()),
      Field("Retirada.xCpl", m.Retirada.xCpl, std::string()),
      Field("Retirada.xBairro", m.Retirada.xBairro, std::string()),
      Field("Retirada.cMun", m.Retirada.cMun, int32_t{0}),
      Field("Retirada.xMun", m.Retirada.xMun, std::string()),
      Field("Retirada.UF", m.Retirada.UF, std::string()),
      Field("Entrega.CNPJCPF", m.Entrega.CNPJCPF, std::string()),
      Field("Entrega.xLgr", m.Entrega.xLgr, std::string()),
      Field("Entrega.nro", m.Entrega.nro, std::string()),
      Field("Entrega.xCpl", m.Entrega.xCpl, std::string()),
      Field("Entrega.xBairro", m.Entrega.xBairro, std::string()),
      Field("Entrega.cMun", m.Entrega.cMun, int32_t{0}),
      Field("Entrega.xMun", m.Entrega.xMun, std::string()),
      Field("Entrega.UF", m.Entrega.UF, std::string()),
      Field("autXML[i].CNPJCPF", m.autXML[0].CNPJCPF, std::string()),
      Field("Total.ICMSTot.vBC", m.Total.ICMSTot.vBC, Currency()),
      Field("Total.ICMSTot.vICMS", m.Total.ICMSTot.vICMS, Currency()),
      Field("Total.ICMSTot.vICMSDeson", m.Total.ICMSTot.vICMSDeson, Currency()),
      Field("Total.ICMSTot.vFCPUFDest", m.Total.ICMSTot.vFCPUFDest, Currency()),
      Field("Total.ICMSTot.vICMSUFDest", m.Total.ICMSTot.vICMSUFDest, Currency()),
      Field("Total.ICMSTot.vICMSUFRemet", m.Total.ICMSTot.vICMSUFRemet, Currency()),
      Field("Total.ICMSTot.vFCP", m.Total.ICMSTot.vFCP, Currency()),
      Field("Total.ICMSTot.vBCST", m.Total.ICMSTot.vBCST, Currency()),
      Field("Total.ICMSTot.vST", m.Total.ICMSTot.vST, Currency()),
      Field("Total.ICMSTot.vFCPST", m.Total.ICMSTot.vFCPST, Currency()),
      Field("Total.ICMSTot.vFCPSTRet", m.Total.ICMSTot.vFCPSTRet, Currency()),
      Field("Total.ICMSTot.vProd", m.Total.ICMSTot.vProd, Currency()),
      Field("Total.ICMSTot.vFrete", m.Total.ICMSTot.vFrete, Currency()),
      Field("Total.ICMSTot.vSeg", m.Total.ICMSTot.vSeg, Currency()),
      Field("Total.ICMSTot.vDesc", m.Total.ICMSTot.vDesc, Currency()),
      Field("Total.ICMSTot.vII", m.Total.ICMSTot.vII, Currency()),
      Field("Total.ICMSTot.vIPI", m.Total.ICMSTot.vIPI, Currency()),
      Field("Total.ICMSTot.vIPIDevol", m.Total.ICMSTot.vIPIDevol, Currency()),
      Field("Total.ICMSTot.vPIS", m.Total.ICMSTot.vPIS, Currency()),
      Field("Total.ICMSTot.vCOFINS", m.Total.ICMSTot.vCOFINS, Currency()),
      Field("Total.ICMSTot.vOutro", m.Total.ICMSTot.vOutro, Currency()),
      Field("Total.ICMSTot.vNF", m.Total.ICMSTot.vNF, Currency()),
      Field("Total.ICMSTot.vTotTrib", m.Total.ICMSTot.vTotTrib, Currency()),
      Field("Total.ISSQNtot.vServ", m.Total.ISSQNtot.vServ, Currency()),
      Field("Total.ISSQNtot.vBC", m.Total.ISSQNtot.vBC, Currency()),
      Field("Total.ISSQNtot.vISS", m.Total.ISSQNtot.vISS, Currency()),
      Field("Total.ISSQNtot.vPIS", m.Total.ISSQNtot.vPIS, Currency()),
      Field("Total.ISSQNtot.vCOFINS", m.Total.ISSQNtot.vCOFINS, Currency()),
      Field("Total.ISSQNtot.dCompet", m.Total.ISSQNtot.dCompet, TDateTime{0}),
      Field("Total.ISSQNtot.vDeducao", m.Total.ISSQNtot.vDeducao, Currency()),
      Field("Total.ISSQNtot.vOutro", m.Total.ISSQNtot.vOutro, Currency()),
      Field("Total.ISSQNtot.vDescIncond", m.Total.ISSQNtot.vDescIncond, Currency()),
      Field("Total.ISSQNtot.vDescCond", m.Total.ISSQNtot.vDescCond, Currency()),
      Field("Total.ISSQNtot.vISSRet", m.Total.ISSQNtot.vISSRet, Currency()),
      Field("Total.ISSQNtot.cRegTrib", m.Total.ISSQNtot.cRegTrib, TdfeRegTribISSQN{}),
      Field("Total.retTrib.vRetPIS", m.Total.retTrib.vRetPIS, Currency()),
      Field("Total.retTrib.vRetCOFINS", m.Total.retTrib.vRetCOFINS, Currency()),
      Field("Total.retTrib.vRetCSLL", m.Total.retTrib.vRetCSLL, Currency()),
      Field("Total.retTrib.vBCIRRF", m.Total.retTrib.vBCIRRF, Currency()),
      Field("Total.retTrib.vIRRF", m.Total.retTrib.vIRRF, Currency()),
      Field("Total.retTrib.vBCRetPrev", m.Total.retTrib.vBCRetPrev, Currency()),
      Field("Total.retTrib.vRetPrev", m.Total.retTrib.vRetPrev, Currency()),
      Field("Transp.modFrete", m.Transp.modFrete, TdfeModalidadeFrete{}),
      Field("Transp.vagao", m.Transp.vagao, std::string()),
      Field("Transp.balsa", m.Transp.balsa, std::string()),
      Field("Transp.Transporta.CNPJCPF", m.Transp.Transporta.CNPJCPF, std::string()),
      Field("Transp.Transporta.xNome", m.Transp.Transporta.xNome, std::string()),
      Field("Transp.Transporta.IE", m.Transp.Transporta.IE, std::string()),
      Field("Transp.Transporta.xEnder", m.Transp.Transporta.xEnder, std::string()),
      Field("Transp.Transporta.xMun", m.Transp.Transporta.xMun, std::string()),
      Field("Transp.Transporta.UF", m.Transp.Transporta.UF, std::string()),
      Field("Transp.retTransp.vServ", m.Transp.retTransp.vServ, Currency()),
      Field("Transp.retTransp.vBCRet", m.Transp.retTransp.vBCRet, Currency()),
      Field("Transp.retTransp.pICMSRet", m.Transp.retTransp.pICMSRet, Currency()),
      Field("Transp.retTransp.vICMSRet", m.Transp.retTransp.vICMSRet, Currency()),
      Field("Transp.retTransp.CFOP", m.Transp.retTransp.CFOP, std::string()),
      Field("Transp.retTransp.cMunFG", m.Transp.retTransp.cMunFG, int32_t{0}),
      Field("Transp.veicTransp.placa", m.Transp.veicTransp.placa, std::string()),
      Field("Transp.veicTransp.UF", m.Transp.veicTransp.UF, std::string()),
      Field("Transp.veicTransp.RNTC", m.Transp.veicTransp.RNTC, std::string()),
      Field("Transp.Reboque[i].placa", m.Transp.Reboque[0].placa, std::string()),
      Field("Transp.Reboque[i].UF", m.Transp.Reboque[0].UF, std::string()),
      Field("Transp.Reboque[i].RNTC", m.Transp.Reboque[0].RNTC, std::string()),
      Field("Transp.Vol[i].qVol", m.Transp.Vol[0].qVol, int32_t{0}),
      Field("Transp.Vol[i].esp", m.Transp.Vol[0].esp, std::string()),
      Field("Transp.Vol[i].marca", m.Transp.Vol[0].marca, std::string()),
      Field("Transp.Vol[i].nVol", m.Transp.Vol[0].nVol, std::string()),
      Field("Transp.Vol[i].pesoL", m.Transp.Vol[0].pesoL, Currency()),
      Field("Transp.Vol[i].pesoB", m.Transp.Vol[0].pesoB, Currency()),
      Field("Transp.Vol[i].Lacres[j].nLacre", m.Transp.Vol[0].Lacres[0].nLacre, std::string()),
      Field("Cobr.Fat.nFat", m.Cobr.Fat.nFat, std::string()),
      Field("Cobr.Fat.vOrig", m.Cobr.Fat.vOrig, Currency()),
      Field("Cobr.Fat.vDesc", m.Cobr.Fat.vDesc, Currency()),
      Field("Cobr.Fat.vLiq", m.Cobr.Fat.vLiq, Currency()),
      Field("Cobr.Dup[i].nDup", m.Cobr.Dup[0].nDup, std::string()),
      Field("Cobr.Dup[i].dVenc", m.Cobr.Dup[0].dVenc, TDateTime{0}),
      Field("Cobr.Dup[i].vDup", m.Cobr.Dup[0].vDup, Currency()),
      Field("pag.vTroco", m.pag.vTroco, Currency()),
      Field("pag[i].indPag", m.pag[0].indPag, TdfeIndicadorPagamento::ipNenhum),
      Field("pag[i].tPag", m.pag[0].tPag, TdfeFormaPagamento{}),
      Field("pag[i].vPag", m.pag[0].vPag, Currency()),
      Field("pag[i].tpIntegra", m.pag[0].tpIntegra, TtpIntegra{}),
      Field("pag[i].CNPJ", m.pag[0].CNPJ, std::string()),
      Field("pag[i].tBand", m.pag[0].tBand, TdfeBandeiraCartao{}),
      Field("pag[i].cAut", m.pag[0].cAut, std::string()),
      Field("InfAdic.infAdFisco", m.InfAdic.infAdFisco, std::string()),
      Field("InfAdic.infCpl", m.InfAdic.infCpl, std::string()),
      Field("InfAdic.obsCont[i].xCampo", m.InfAdic.obsCont[0].xCampo, std::string()),
      Field("InfAdic.obsCont[i].xTexto", m.InfAdic.obsCont[0].xTexto, std::string()),
      Field("InfAdic.obsFisco[i].xCampo", m.InfAdic.obsFisco[0].xCampo, std::string()),
      Field("InfAdic.obsFisco[i].xTexto", m.InfAdic.obsFisco[0].xTexto, std::string()),
      Field("InfAdic.procRef[i].nProc", m.InfAdic.procRef[0].nProc, std::string()),
      Field("InfAdic.procRef[i].indProc", m.InfAdic.procRef[0].indProc, TdfeIndicadorProcesso{}),
      Field("exporta.UFembarq", m.exporta.UFembarq, std::string()),
      Field("exporta.xLocEmbarq", m.exporta.xLocEmbarq, std::string()),
      Field("exporta.UFSaidaPais", m.exporta.UFSaidaPais, std::string()),
      Field("exporta.xLocExporta", m.exporta.xLocExporta, std::string()),
      Field("exporta.xLocDespacho", m.exporta.xLocDespacho, std::string()),
      Field("compra.xNEmp", m.compra.xNEmp, std::string()),
      Field("compra.xPed", m.compra.xPed, std::string()),
      Field("compra.xCont", m.compra.xCont, std::string()),
      Field("cana.safra", m.cana.safra, std::string()),
      Field("cana.ref", m.cana.ref, std::string()),
      Field("cana.qTotMes", m.cana.qTotMes, 0.0),
      Field("cana.qTotAnt", m.cana.qTotAnt, 0.0),
      Field("cana.qTotGer", m.cana.qTotGer, 0.0),
      Field("cana.vFor", m.cana.vFor, Currency()),
      Field("cana.vTotDed", m.cana.vTotDed, Currency()),
      Field("cana.vLiqFor", m.cana.vLiqFor, Currency()),
      Field("cana.fordia[i].dia", m.cana.fordia[0].dia, int32_t{0}),
      Field("cana.fordia[i].qtde", m.cana.fordia[0].qtde, Currency()),
      Field("cana.deduc[i].xDed", m.cana.deduc[0].xDed, std::string()),
      Field("cana.deduc[i].vDed", m.cana.deduc[0].vDed, Currency()),
      Field("infNFeSupl.qrCode", m.infNFeSupl.qrCode, std::string()),
      Field("infNFeSupl.urlChave", m.infNFeSupl.urlChave, std::string()),
      Field("signature.URI", m.signature.URI, std::string()),
      Field("signature.DigestValue", m.signature.DigestValue, std::string()),
      Field("signature.SignatureValue", m.signature.SignatureValue, std::string()),
      Field("signature.X509Certificate", m.signature.X509Certificate, std::string()),
      Field("procNFe.PathNFe", m.procNFe.PathNFe, std::string()),
      Field("procNFe.PathRetConsReciNFe", m.procNFe.PathRetConsReciNFe, std::string()),
      Field("procNFe.PathRetConsSitNFe", m.procNFe.PathRetConsSitNFe, std::string()),
      Field("procNFe.tpAmb", m.procNFe.tpAmb, TdfeTipoAmbiente{}),
      Field("procNFe.verAplic", m.procNFe.verAplic, std::string()),
      Field("procNFe.chNFe", m.procNFe.chNFe, std::string()),
      Field("procNFe.dhRecbto", m.procNFe.dhRecbto, TDateTime{0}),
      Field("procNFe.nProt", m.procNFe.nProt, std::string()),
      Field("procNFe.digVal", m.procNFe.digVal, std::string()),
      Field("procNFe.cStat", m.procNFe.cStat, int32_t{0}),
      Field("procNFe.xMotivo", m.procNFe.xMotivo, std::string()),
      Field("procNFe.Versao", m.procNFe.Versao, std::string()),
      Field("procNFe.XML_NFe", m.procNFe.XML_NFe, std::string()),
      Field("procNFe.XML_prot", m.procNFe.XML_prot, std::string()),
      Field("Det[i].pDevol", m.Det[0].pDevol, Currency()),
      Field("Det[i].vIPIDevol", m.Det[0].vIPIDevol, Currency()),
      Field("Det[i].infAdProd", m.Det[0].infAdProd, std::string()),
      Field("Det[i].Prod.cProd", m.Det[0].Prod.cProd, std::string()),
      Field("Det[i].Prod.nItem", m.Det[0].Prod.nItem, int32_t{0}),
      Field("Det[i].Prod.cEAN", m.Det[0].Prod.cEAN, std::string()),
      Field("Det[i].Prod.xProd", m.Det[0].Prod.xProd, std::string()),
      Field("Det[i].Prod.NCM", m.Det[0].Prod.NCM, std::string()),
      Field("Det[i].Prod.EXTIPI", m.Det[0].Prod.EXTIPI, std::string()),
      Field("Det[i].Prod.CFOP", m.Det[0].Prod.CFOP, std::string()),
      Field("Det[i].Prod.uCom", m.Det[0].Prod.uCom, std::string()),
      Field("Det[i].Prod.qCom", m.Det[0].Prod.qCom, Currency()),
      Field("Det[i].Prod.vUnCom", m.Det[0].Prod.vUnCom, 0.0),
      Field("Det[i].Prod.vProd", m.Det[0].Prod.vProd, Currency()),
      Field("Det[i].Prod.cEANTrib", m.Det[0].Prod.cEANTrib, std::string()),
      Field("Det[i].Prod.uTrib", m.Det[0].Prod.uTrib, std::string()),
      Field("Det[i].Prod.qTrib", m.Det[0].Prod.qTrib, Currency()),
      Field("Det[i].Prod.vUnTrib", m.Det[0].Prod.vUnTrib, 0.0),
      Field("Det[i].Prod.vFrete", m.Det[0].Prod.vFrete, Currency()),
      Field("Det[i].Prod.vSeg", m.Det[0].Prod.vSeg, Currency()),
      Field("Det[i].Prod.vDesc", m.Det[0].Prod.vDesc, Currency()),
      Field("Det[i].Prod.vOutro", m.Det[0].Prod.vOutro, Currency()),
      Field("Det[i].Prod.IndTot", m.Det[0].Prod.IndTot, TdfeIndicadorTotal{}),
      Field("Det[i].Prod.xPed", m.Det[0].Prod.xPed, std::string()),
      Field("Det[i].Prod.nItemPed", m.Det[0].Prod.nItemPed, std::string()),
      Field("Det[i].Prod.nRECOPI", m.Det[0].Prod.nRECOPI, std::string()),
      Field("Det[i].Prod.nFCI", m.Det[0].Prod.nFCI, std::string()),
      Field("Det[i].Prod.CEST", m.Det[0].Prod.CEST, std::string()),
      Field("Det[i].Prod.indEscala", m.Det[0].Prod.indEscala, TdfeIndEscala::ieNenhum),
      Field("Det[i].Prod.CNPJFab", m.Det[0].Prod.CNPJFab, std::string()),
      Field("Det[i].Prod.cBenef", m.Det[0].Prod.cBenef, std::string()),
      Field("Det[i].Prod.NVE[j].NVE", m.Det[0].Prod.NVE[0].NVE, std::string()),
      Field("Det[i].Prod.DI[j].nDi", m.Det[0].Prod.DI[0].nDi, std::string()),
      Field("Det[i].Prod.DI[j].dDi", m.Det[0].Prod.DI[0].dDi, TDateTime{0}),
      Field("Det[i].Prod.DI[j].xLocDesemb", m.Det[0].Prod.DI[0].xLocDesemb, std::string()),
      Field("Det[i].Prod.DI[j].UFDesemb", m.Det[0].Prod.DI[0].UFDesemb, std::string()),
      Field("Det[i].Prod.DI[j].dDesemb", m.Det[0].Prod.DI[0].dDesemb, TDateTime{0}),
      Field("Det[i].Prod.DI[j].tpViaTransp", m.Det[0].Prod.DI[0].tpViaTransp, TdfeTipoViaTransp{}),
      Field("Det[i].Prod.DI[j].vAFRMM", m.Det[0].Prod.DI[0].vAFRMM, Currency()),
      Field("Det[i].Prod.DI[j].tpIntermedio", m.Det[0].Prod.DI[0].tpIntermedio,
            TdfeTipoIntermedio{}),
      Field("Det[i].Prod.DI[j].CNPJ", m.Det[0].Prod.DI[0].CNPJ, std::string()),
      Field("Det[i].Prod.DI[j].UFTerceiro", m.Det[0].Prod.DI[0].UFTerceiro, std::string()),
      Field("Det[i].Prod.DI[j].cExportador", m.Det[0].Prod.DI[0].cExportador, std::string()),
      Field("Det[i].Prod.DI[j].adi[k].nAdicao", m.Det[0].Prod.DI[0].adi[0].nAdicao, int32_t{0}),
      Field("Det[i].Prod.DI[j].adi[k].nSeqAdi", m.Det[0].Prod.DI[0].adi[0].nSeqAdi, int32_t{0}),
      Field("Det[i].Prod.DI[j].adi[k].cFabricante", m.Det[0].Prod.DI[0].adi[0].cFabricante,
            std::string()),
      Field("Det[i].Prod.DI[j].adi[k].vDescDI", m.Det[0].Prod.DI[0].adi[0].vDescDI, Currency()),
      Field("Det[i].Prod.DI[j].adi[k].nDraw", m.Det[0].Prod.DI[0].adi[0].nDraw, std::string()),
      Field("Det[i].Prod.detExport[j].nDraw", m.Det[0].Prod.detExport[0].nDraw, std::string()),
      Field("Det[i].Prod.detExport[j].nRE", m.Det[0].Prod.detExport[0].nRE, std::string()),
      Field("Det[i].Prod.detExport[j].chNFe", m.Det[0].Prod.detExport[0].chNFe, std::string()),
      Field("Det[i].Prod.detExport[j].qExport", m.Det[0].Prod.detExport[0].qExport, Currency()),
      Field("Det[i].Prod.rastro[j].nLote", m.Det[0].Prod.rastro[0].nLote, std::string()),
      Field("Det[i].Prod.rastro[j].qLote", m.Det[0].Prod.rastro[0].qLote, Currency()),
      Field("Det[i].Prod.rastro[j].dFab", m.Det[0].Prod.rastro[0].dFab, TDateTime{0}),
      Field("Det[i].Prod.rastro[j].dVal", m.Det[0].Prod.rastro[0].dVal, TDateTime{0}),
      Field("Det[i].Prod.rastro[j].cAgreg", m.Det[0].Prod.rastro[0].cAgreg, std::string()),
      Field("Det[i].Prod.veicProd.tpOP", m.Det[0].Prod.veicProd.tpOP, TdfeTipoOperacao{}),
      Field("Det[i].Prod.veicProd.chassi", m.Det[0].Prod.veicProd.chassi, std::string()),
      Field("Det[i].Prod.veicProd.cCor", m.Det[0].Prod.veicProd.cCor, std::string()),
      Field("Det[i].Prod.veicProd.xCor", m.Det[0].Prod.veicProd.xCor, std::string()),
      Field("Det[i].Prod.veicProd.pot", m.Det[0].Prod.veicProd.pot, std::string()),
      Field("Det[i].Prod.veicProd.Cilin", m.Det[0].Prod.veicProd.Cilin, std::string()),
      Field("Det[i].Prod.veicProd.pesoL", m.Det[0].Prod.veicProd.pesoL, std::string()),
      Field("Det[i].Prod.veicProd.pesoB", m.Det[0].Prod.veicProd.pesoB, std::string()),
      Field("Det[i].Prod.veicProd.nSerie", m.Det[0].Prod.veicProd.nSerie, std::string()),
      Field("Det[i].Prod.veicProd.tpComb", m.Det[0].Prod.veicProd.tpComb, std::string()),
      Field("Det[i].Prod.veicProd.nMotor", m.Det[0].Prod.veicProd.nMotor, std::string()),
      Field("Det[i].Prod.veicProd.CMT", m.Det[0].Prod.veicProd.CMT, std::string()),
      Field("Det[i].Prod.veicProd.dist", m.Det[0].Prod.veicProd.dist, std::string()),
      Field("Det[i].Prod.veicProd.anoMod", m.Det[0].Prod.veicProd.anoMod, int32_t{0}),
      Field("Det[i].Prod.veicProd.anoFab", m.Det[0].Prod.veicProd.anoFab, int32_t{0}),
      Field("Det[i].Prod.veicProd.tpPint", m.Det[0].Prod.veicProd.tpPint, std::string()),
      Field("Det[i].Prod.veicProd.tpVeic", m.Det[0].Prod.veicProd.tpVeic, int32_t{0}),
      Field("Det[i].Prod.veicProd.espVeic", m.Det[0].Prod.veicProd.espVeic, int32_t{0}),
      Field("Det[i].Prod.veicProd.VIN", m.Det[0].Prod.veicProd.VIN, std::string()),
      Field("Det[i].Prod.veicProd.condVeic", m.Det[0].Prod.veicProd.condVeic,
            TdfeCondicaoVeiculo{}),
      Field("Det[i].Prod.veicProd.cMod", m.Det[0].Prod.veicProd.cMod, std::string()),
      Field("Det[i].Prod.veicProd.cCorDENATRAN", m.Det[0].Prod.veicProd.cCorDENATRAN,
            std::string()),
      Field("Det[i].Prod.veicProd.lota", m.Det[0].Prod.veicProd.lota, int32_t{0}),
      Field("Det[i].Prod.veicProd.tpRest", m.Det[0].Prod.veicProd.tpRest, int32_t{0}),
      Field("Det[i].Prod.med[j].cProdANVISA", m.Det[0].Prod.med[0].cProdANVISA, std::string()),
      Field("Det[i].Prod.med[j].nLote", m.Det[0].Prod.med[0].nLote, std::string()),
      Field("Det[i].Prod.med[j].qLote", m.Det[0].Prod.med[0].qLote, Currency()),
      Field("Det[i].Prod.med[j].dFab", m.Det[0].Prod.med[0].dFab, TDateTime{0}),
      Field("Det[i].Prod.med[j].dVal", m.Det[0].Prod.med[0].dVal, TDateTime{0}),
      Field("Det[i].Prod.med[j].vPMC", m.Det[0].Prod.med[0].vPMC, Currency()),
      Field("Det[i].Prod.arma[j].tpArma", m.Det[0].Prod.arma[0].tpArma, TdfeTipoArma{}),
      Field("Det[i].Prod.arma[j].nSerie", m.Det[0].Prod.arma[0].nSerie, std::string()),
      Field("Det[i].Prod.arma[j].nCano", m.Det[0].Prod.arma[0].nCano, std::string()),
      Field("Det[i].Prod.arma[j].descr", m.Det[0].Prod.arma[0].descr, std::string()),
      Field("Det[i].Prod.comb.cProdANP", m.Det[0].Prod.comb.cProdANP, int32_t{0}),
      Field("Det[i].Prod.comb.pMixGN", m.Det[0].Prod.comb.pMixGN, Currency()),
      Field("Det[i].Prod.comb.descANP", m.Det[0].Prod.comb.descANP, std::string()),
      Field("Det[i].Prod.comb.pGLP", m.Det[0].Prod.comb.pGLP, Currency()),
      Field("Det[i].Prod.comb.pGNn", m.Det[0].Prod.comb.pGNn, Currency()),
      Field("Det[i].Prod.comb.pGNi", m.Det[0].Prod.comb.pGNi, Currency()),
      Field("Det[i].Prod.comb.vPart", m.Det[0].Prod.comb.vPart, Currency()),
      Field("Det[i].Prod.comb.CODIF", m.Det[0].Prod.comb.CODIF, std::string()),
      Field("Det[i].Prod.comb.qTemp", m.Det[0].Prod.comb.qTemp, Currency()),
      Field("Det[i].Prod.comb.UFcons", m.Det[0].Prod.comb.UFcons, std::string()),
      Field("Det[i].Prod.comb.CIDE.qBCProd", m.Det[0].Prod.comb.CIDE.qBCProd, Currency()),
      Field("Det[i].Prod.comb.CIDE.vAliqProd", m.Det[0].Prod.comb.CIDE.vAliqProd, Currency()),
      Field("Det[i].Prod.comb.CIDE.vCIDE", m.Det[0].Prod.comb.CIDE.vCIDE, Currency()),
      Field("Det[i].Prod.comb.ICMS.vBCICMS", m.Det[0].Prod.comb.ICMS.vBCICMS, Currency()),
      Field("Det[i].Prod.comb.ICMS.vICMS", m.Det[0].Prod.comb.ICMS.vICMS, Currency()),
      Field("Det[i].Prod.comb.ICMS.vBCICMSST", m.Det[0].Prod.comb.ICMS.vBCICMSST, Currency()),
      Field("Det[i].Prod.comb.ICMS.vICMSST", m.Det[0].Prod.comb.ICMS.vICMSST, Currency()),
      Field("Det[i].Prod.comb.ICMSInter.vBCICMSSTDest", m.Det[0].Prod.comb.ICMSInter.vBCICMSSTDest,
            Currency()),
      Field("Det[i].Prod.comb.ICMSInter.vICMSSTDest", m.Det[0].Prod.comb.ICMSInter.vICMSSTDest,
            Currency()),
      Field("Det[i].Prod.comb.ICMSCons.vBCICMSSTCons", m.Det[0].Prod.comb.ICMSCons.vBCICMSSTCons,
            Currency()),
      Field("Det[i].Prod.comb.ICMSCons.vICMSSTCons", m.Det[0].Prod.comb.ICMSCons.vICMSSTCons,
            Currency()),
      Field("Det[i].Prod.comb.ICMSCons.UFcons", m.Det[0].Prod.comb.ICMSCons.UFcons, std::string()),
      Field("Det[i].Prod.comb.encerrante.nBico", m.Det[0].Prod.comb.encerrante.nBico, int32_t{0}),
      Field("Det[i].Prod.comb.encerrante.nBomba", m.Det[0].Prod.comb.encerrante.nBomba, int32_t{0}),
      Field("Det[i].Prod.comb.encerrante.nTanque", m.Det[0].Prod.comb.encerrante.nTanque,
            int32_t{0}),
      Field("Det[i].Prod.comb.encerrante.vEncIni", m.Det[0].Prod.comb.encerrante.vEncIni,
            Currency()),
      Field("Det[i].Prod.comb.encerrante.vEncFin", m.Det[0].Prod.comb.encerrante.vEncFin,
            Currency()),
      Field("Det[i].Imposto.vTotTrib", m.Det[0].Imposto.vTotTrib, Currency()),
      Field("Det[i].Imposto.ICMS.orig", m.Det[0].Imposto.ICMS.orig, TdfeOrigemMercadoria{}),
      Field("Det[i].Imposto.ICMS.CST", m.Det[0].Imposto.ICMS.CST, TdfeCSTIcms{}),
      Field("Det[i].Imposto.ICMS.CSOSN", m.Det[0].Imposto.ICMS.CSOSN, TdfeCSOSNIcms{}),
      Field("Det[i].Imposto.ICMS.modBC", m.Det[0].Imposto.ICMS.modBC, TdfeDeterminacaoBaseIcms{}),
      Field("Det[i].Imposto.ICMS.pRedBC", m.Det[0].Imposto.ICMS.pRedBC, Currency()),
      Field("Det[i].Imposto.ICMS.vBC", m.Det[0].Imposto.ICMS.vBC, Currency()),
      Field("Det[i].Imposto.ICMS.pICMS", m.Det[0].Imposto.ICMS.pICMS, Currency()),
      Field("Det[i].Imposto.ICMS.vICMS", m.Det[0].Imposto.ICMS.vICMS, Currency()),
      Field("Det[i].Imposto.ICMS.modBCST", m.Det[0].Imposto.ICMS.modBCST,
            TdfeDeterminacaoBaseIcmsST{}),
      Field("Det[i].Imposto.ICMS.pMVAST", m.Det[0].Imposto.ICMS.pMVAST, Currency()),
      Field("Det[i].Imposto.ICMS.pRedBCST", m.Det[0].Imposto.ICMS.pRedBCST, Currency()),
      Field("Det[i].Imposto.ICMS.vBCST", m.Det[0].Imposto.ICMS.vBCST, Currency()),
      Field("Det[i].Imposto.ICMS.pICMSST", m.Det[0].Imposto.ICMS.pICMSST, Currency()),
      Field("Det[i].Imposto.ICMS.vICMSST", m.Det[0].Imposto.ICMS.vICMSST, Currency()),
      Field("Det[i].Imposto.ICMS.UFST", m.Det[0].Imposto.ICMS.UFST, std::string()),
      Field("Det[i].Imposto.ICMS.pBCOp", m.Det[0].Imposto.ICMS.pBCOp, Currency()),
      Field("Det[i].Imposto.ICMS.vBCSTRet", m.Det[0].Imposto.ICMS.vBCSTRet, Currency()),
      Field("Det[i].Imposto.ICMS.vICMSSTRet", m.Det[0].Imposto.ICMS.vICMSSTRet, Currency()),
      Field("Det[i].Imposto.ICMS.motDesICMS", m.Det[0].Imposto.ICMS.motDesICMS,
            TdfeMotivoDesoneracaoICMS{}),
      Field("Det[i].Imposto.ICMS.pCredSN", m.Det[0].Imposto.ICMS.pCredSN, Currency()),
      Field("Det[i].Imposto.ICMS.vCredICMSSN", m.Det[0].Imposto.ICMS.vCredICMSSN, Currency()),
      Field("Det[i].Imposto.ICMS.vBCSTDest", m.Det[0].Imposto.ICMS.vBCSTDest, Currency()),
      Field("Det[i].Imposto.ICMS.vICMSSTDest", m.Det[0].Imposto.ICMS.vICMSSTDest, Currency()),
      Field("Det[i].Imposto.ICMS.vICMSDeson", m.Det[0].Imposto.ICMS.vICMSDeson, Currency()),
      Field("Det[i].Imposto.ICMS.vICMSOp", m.Det[0].Imposto.ICMS.vICMSOp, Currency()),
      Field("Det[i].Imposto.ICMS.pDif", m.Det[0].Imposto.ICMS.pDif, Currency()),
      Field("Det[i].Imposto.ICMS.vICMSDif", m.Det[0].Imposto.ICMS.vICMSDif, Currency()),
      Field("Det[i].Imposto.ICMS.vBCFCP", m.Det[0].Imposto.ICMS.vBCFCP, Currency()),
      Field("Det[i].Imposto.ICMS.pFCP", m.Det[0].Imposto.ICMS.pFCP, Currency()),
      Field("Det[i].Imposto.ICMS.vFCP", m.Det[0].Imposto.ICMS.vFCP, Currency()),
      Field("Det[i].Imposto.ICMS.vBCFCPST", m.Det[0].Imposto.ICMS.vBCFCPST, Currency()),
      Field("Det[i].Imposto.ICMS.pFCPST", m.Det[0].Imposto.ICMS.pFCPST, Currency()),
      Field("Det[i].Imposto.ICMS.vFCPST", m.Det[0].Imposto.ICMS.vFCPST, Currency()),
      Field("Det[i].Imposto.ICMS.vBCFCPSTRet", m.Det[0].Imposto.ICMS.vBCFCPSTRet, Currency()),
      Field("Det[i].Imposto.ICMS.pFCPSTRet", m.Det[0].Imposto.ICMS.pFCPSTRet, Currency()),
      Field("Det[i].Imposto.ICMS.vFCPSTRet", m.Det[0].Imposto.ICMS.vFCPSTRet, Currency()),
      Field("Det[i].Imposto.ICMS.pST", m.Det[0].Imposto.ICMS.pST, Currency()),
      Field("Det[i].Imposto.ICMS.pRedBCEfet", m.Det[0].Imposto.ICMS.pRedBCEfet, Currency()),
      Field("Det[i].Imposto.ICMS.vBCEfet", m.Det[0].Imposto.ICMS.vBCEfet, Currency()),
      Field("Det[i].Imposto.ICMS.pICMSEfet", m.Det[0].Imposto.ICMS.pICMSEfet, Currency()),
      Field("Det[i].Imposto.ICMS.vICMSEfet", m.Det[0].Imposto.ICMS.vICMSEfet, Currency()),
      Field("Det[i].Imposto.IPI.clEnq", m.Det[0].Imposto.IPI.clEnq, std::string()),
      Field("Det[i].Imposto.IPI.CNPJProd", m.Det[0].Imposto.IPI.CNPJProd, std::string()),
      Field("Det[i].Imposto.IPI.cSelo", m.Det[0].Imposto.IPI.cSelo, std::string()),
      Field("Det[i].Imposto.IPI.qSelo", m.Det[0].Imposto.IPI.qSelo, int32_t{0}),
      Field("Det[i].Imposto.IPI.cEnq", m.Det[0].Imposto.IPI.cEnq, std::string()),
      Field("Det[i].Imposto.IPI.CST", m.Det[0].Imposto.IPI.CST, TdfeCstIpi{}),
      Field("Det[i].Imposto.IPI.vBC", m.Det[0].Imposto.IPI.vBC, Currency()),
      Field("Det[i].Imposto.IPI.qUnid", m.Det[0].Imposto.IPI.qUnid, Currency()),
      Field("Det[i].Imposto.IPI.vUnid", m.Det[0].Imposto.IPI.vUnid, Currency()),
      Field("Det[i].Imposto.IPI.pIPI", m.Det[0].Imposto.IPI.pIPI, Currency()),
      Field("Det[i].Imposto.IPI.vIPI", m.Det[0].Imposto.IPI.vIPI, Currency()),
      Field("Det[i].Imposto.II.vBc", m.Det[0].Imposto.II.vBc, Currency()),
      Field("Det[i].Imposto.II.vDespAdu", m.Det[0].Imposto.II.vDespAdu, Currency()),
      Field("Det[i].Imposto.II.vII", m.Det[0].Imposto.II.vII, Currency()),
      Field("Det[i].Imposto.II.vIOF", m.Det[0].Imposto.II.vIOF, Currency()),
      Field("Det[i].Imposto.PIS.CST", m.Det[0].Imposto.PIS.CST, TdfeCstPis{}),
      Field("Det[i].Imposto.PIS.vBC", m.Det[0].Imposto.PIS.vBC, Currency()),
      Field("Det[i].Imposto.PIS.pPIS", m.Det[0].Imposto.PIS.pPIS, Currency()),
      Field("Det[i].Imposto.PIS.vPIS", m.Det[0].Imposto.PIS.vPIS, Currency()),
      Field("Det[i].Imposto.PIS.qBCProd", m.Det[0].Imposto.PIS.qBCProd, Currency()),
      Field("Det[i].Imposto.PIS.vAliqProd", m.Det[0].Imposto.PIS.vAliqProd, Currency()),
      Field("Det[i].Imposto.PISST.vBc", m.Det[0].Imposto.PISST.vBc, Currency()),
      Field("Det[i].Imposto.PISST.pPis", m.Det[0].Imposto.PISST.pPis, Currency()),
      Field("Det[i].Imposto.PISST.qBCProd", m.Det[0].Imposto.PISST.qBCProd, Currency()),
      Field("Det[i].Imposto.PISST.vAliqProd", m.Det[0].Imposto.PISST.vAliqProd, Currency()),
      Field("Det[i].Imposto.PISST.vPIS", m.Det[0].Imposto.PISST.vPIS, Currency()),
      Field("Det[i].Imposto.COFINS.CST", m.Det[0].Imposto.COFINS.CST, TdfeCstCofins{}),
      Field("Det[i].Imposto.COFINS.vBC", m.Det[0].Imposto.COFINS.vBC, Currency()),
      Field("Det[i].Imposto.COFINS.pCOFINS", m.Det[0].Imposto.COFINS.pCOFINS, Currency()),
      Field("Det[i].Imposto.COFINS.vCOFINS", m.Det[0].Imposto.COFINS.vCOFINS, Currency()),
      Field("Det[i].Imposto.COFINS.vBCProd", m.Det[0].Imposto.COFINS.vBCProd, Currency()),
      Field("Det[i].Imposto.COFINS.vAliqProd", m.Det[0].Imposto.COFINS.vAliqProd, Currency()),
      Field("Det[i].Imposto.COFINS.qBCProd", m.Det[0].Imposto.COFINS.qBCProd, Currency()),
      Field("Det[i].Imposto.COFINSST.vBC", m.Det[0].Imposto.COFINSST.vBC, Currency()),
      Field("Det[i].Imposto.COFINSST.pCOFINS", m.Det[0].Imposto.COFINSST.pCOFINS, Currency()),
      Field("Det[i].Imposto.COFINSST.qBCProd", m.Det[0].Imposto.COFINSST.qBCProd, Currency()),
      Field("Det[i].Imposto.COFINSST.vAliqProd", m.Det[0].Imposto.COFINSST.vAliqProd, Currency()),
      Field("Det[i].Imposto.COFINSST.vCOFINS", m.Det[0].Imposto.COFINSST.vCOFINS, Currency()),
      Field("Det[i].Imposto.ISSQN.vBC", m.Det[0].Imposto.ISSQN.vBC, Currency()),
      Field("Det[i].Imposto.ISSQN.vAliq", m.Det[0].Imposto.ISSQN.vAliq, Currency()),
      Field("Det[i].Imposto.ISSQN.vISSQN", m.Det[0].Imposto.ISSQN.vISSQN, Currency()),
      Field("Det[i].Imposto.ISSQN.cMunFG", m.Det[0].Imposto.ISSQN.cMunFG, int32_t{0}),
      Field("Det[i].Imposto.ISSQN.cListServ", m.Det[0].Imposto.ISSQN.cListServ, std::string()),
      Field("Det[i].Imposto.ISSQN.cSitTrib", m.Det[0].Imposto.ISSQN.cSitTrib, TdfeISSQNcSitTrib{}),
      Field("Det[i].Imposto.ISSQN.vDeducao", m.Det[0].Imposto.ISSQN.vDeducao, Currency()),
      Field("Det[i].Imposto.ISSQN.vOutro", m.Det[0].Imposto.ISSQN.vOutro, Currency()),
      Field("Det[i].Imposto.ISSQN.vDescIncond", m.Det[0].Imposto.ISSQN.vDescIncond, Currency()),
      Field("Det[i].Imposto.ISSQN.vDescCond", m.Det[0].Imposto.ISSQN.vDescCond, Currency()),
      Field("Det[i].Imposto.ISSQN.indISSRet", m.Det[0].Imposto.ISSQN.indISSRet, TdfeindISSRet{}),
      Field("Det[i].Imposto.ISSQN.vISSRet", m.Det[0].Imposto.ISSQN.vISSRet, Currency()),
      Field("Det[i].Imposto.ISSQN.indISS", m.Det[0].Imposto.ISSQN.indISS, TdfeindISS{}),
      Field("Det[i].Imposto.ISSQN.cServico", m.Det[0].Imposto.ISSQN.cServico, std::string()),
      Field("Det[i].Imposto.ISSQN.cMun", m.Det[0].Imposto.ISSQN.cMun, int32_t{0}),
      Field("Det[i].Imposto.ISSQN.cPais", m.Det[0].Imposto.ISSQN.cPais, int32_t{0}),
      Field("Det[i].Imposto.ISSQN.nProcesso", m.Det[0].Imposto.ISSQN.nProcesso, std::string()),
      Field("Det[i].Imposto.ISSQN.indIncentivo", m.Det[0].Imposto.ISSQN.indIncentivo,
            TdfeindIncentivo{}),
      Field("Det[i].Imposto.ICMSUFDest.vBCUFDest", m.Det[0].Imposto.ICMSUFDest.vBCUFDest,
            Currency()),
      Field("Det[i].Imposto.ICMSUFDest.vBCFCPUFDest", m.Det[0].Imposto.ICMSUFDest.vBCFCPUFDest,
            Currency()),
      Field("Det[i].Imposto.ICMSUFDest.pFCPUFDest", m.Det[0].Imposto.ICMSUFDest.pFCPUFDest,
            Currency()),
      Field("Det[i].Imposto.ICMSUFDest.pICMSUFDest", m.Det[0].Imposto.ICMSUFDest.pICMSUFDest,
            Currency()),
      Field("Det[i].Imposto.ICMSUFDest.pICMSInter", m.Det[0].Imposto.ICMSUFDest.pICMSInter,
            Currency()),
      Field("Det[i].Imposto.ICMSUFDest.pICMSInterPart", m.Det[0].Imposto.ICMSUFDest.pICMSInterPart,
            Currency()),
      Field("Det[i].Imposto.ICMSUFDest.vFCPUFDest", m.Det[0].Imposto.ICMSUFDest.vFCPUFDest,
            Currency()),
      Field("Det[i].Imposto.ICMSUFDest.vICMSUFDest", m.Det[0].Imposto.ICMSUFDest.vICMSUFDest,
            Currency()),
      Field("Det[i].Imposto.ICMSUFDest.vICMSUFRemet", m.Det[0].Imposto.ICMSUFDest.vICMSUFRemet,
            Currency()),
  };
  // EXPECT rather than ASSERT lets one run report each wrong member instead of stopping at the
  // first. A lost country default would read: Emit.EnderEmit.cPais: is int32 0, expected int32
  // 1058.
  for (const auto &row : rows)
    EXPECT_TRUE(row.equal) << row.path << ": is " << row.actual << ", expected " << row.expected;
}

// The counterpart of ModelWithOneItemInEveryList: the same twenty lists, counted before anything
// is added to them. A list that started with an item would go unnoticed in the member table, which
// adds one itself and reads only item 0.
TEST(NFeModel, EveryListStartsEmpty) {
  struct ListRow {
    const char *path;
    // Braces refuse a narrowing conversion, so this also guards the return type of Count(): a
    // size_t would not compile here.
    int32_t count;
  } const rows[] = {
      {"autXML",
       [] {
         // The lambda is called on the spot and returns only a number, so the row does not depend
         // on the document, which ends with the lambda. A document per row also keeps an Add()
         // needed by one row from being seen by another.
         TNFe f;
         return f.autXML.Count();
       }()},
      {"Det",
       [] {
         TNFe f;
         return f.Det.Count();
       }()},
      {"pag",
       [] {
         // This counts the items of pag only. Its own member vTroco exists without items and is
         // checked in the member table.
         TNFe f;
         return f.pag.Count();
       }()},
      {"Ide.NFref",
       [] {
         TNFe f;
         return f.Ide.NFref.Count();
       }()},
      {"Transp.Vol",
       [] {
         TNFe f;
         return f.Transp.Vol.Count();
       }()},
      {"Transp.Reboque",
       [] {
         TNFe f;
         return f.Transp.Reboque.Count();
       }()},
      {"Cobr.Dup",
       [] {
         TNFe f;
         return f.Cobr.Dup.Count();
       }()},
      {"InfAdic.obsCont",
       [] {
         TNFe f;
         return f.InfAdic.obsCont.Count();
       }()},
      {"InfAdic.obsFisco",
       [] {
         TNFe f;
         return f.InfAdic.obsFisco.Count();
       }()},
      {"InfAdic.procRef",
       [] {
         TNFe f;
         return f.InfAdic.procRef.Count();
       }()},
      {"cana.fordia",
       [] {
         TNFe f;
         return f.cana.fordia.Count();
       }()},
      {"cana.deduc",
       [] {
         TNFe f;
         return f.cana.deduc.Count();
       }()},
      {"Transp.Vol[i].Lacres",
       [] {
         // Lacres exists only inside a Vol item, so one is added first. Add() returns a reference
         // to the new item, which lets the nested list be reached in one expression. The 0
         // expected belongs to Lacres; Vol itself has one item by then.
         TNFe f;
         return f.Transp.Vol.Add().Lacres.Count();
       }()},
      {"Det[i].Prod.NVE",
       [] {
         // The same pattern serves the lists under Prod: one Det item is added, and the list
         // inside it is counted untouched.
         TNFe f;
         return f.Det.Add().Prod.NVE.Count();
       }()},
      {"Det[i].Prod.DI",
       [] {
         TNFe f;
         return f.Det.Add().Prod.DI.Count();
       }()},
      {"Det[i].Prod.detExport",
       [] {
         TNFe f;
         return f.Det.Add().Prod.detExport.Count();
       }()},
      {"Det[i].Prod.rastro",
       [] {
         TNFe f;
         return f.Det.Add().Prod.rastro.Count();
       }()},
      {"Det[i].Prod.med",
       [] {
         TNFe f;
         return f.Det.Add().Prod.med.Count();
       }()},
      {"Det[i].Prod.arma",
       [] {
         TNFe f;
         return f.Det.Add().Prod.arma.Count();
       }()},
      {"Det[i].Prod.DI[j].adi",
       [] {
         // Two items are added on the way, one Det and one DI, and the count is taken from the adi
         // list of the new DI.
         TNFe f;
         return f.Det.Add().Prod.DI.Add().adi.Count();
       }()},
  };
  // The compared numbers look the same from row to row, so only the path in the message tells
  // which list failed.
  for (const auto &row : rows) EXPECT_EQ(row.count, 0) << row.path;
}

// Versao() replaces a stored value that means no version, here 0 and -1, with 2.0; the other cases
// come back as stored. VersaoStr() writes the whole XML attribute, name and quotes included, with
// two decimals and a point.
TEST(NFeModel, VersionReadsAsTwoUntilOneIsStored) {
  struct Case {
    // The value handed to SetVersao(); the next two fields are the two readings of it.
    double stored;
    double versao;
    // Rounded to two decimals, unlike versao: 3.999 reads back as 3.999 but is written as 4.00.
    // Short values are padded, 3.1 to 3.10, and 10.5 gives 10.50, so the whole part is not limited
    // to one digit.
    const char *versaoStr;
  } const cases[] = {
      {0, 2.0, "versao=\"2.00\""},      {-1, 2.0, "versao=\"2.00\""},
      {2.0, 2.0, "versao=\"2.00\""},    {3.1, 3.1, "versao=\"3.10\""},
      {4, 4.0, "versao=\"4.00\""},      {3.999, 3.999, "versao=\"4.00\""},
      {10.5, 10.5, "versao=\"10.50\""},
  };
  for (const auto &c : cases) {
    // A new document per case, so that a value stored by one case cannot carry over to the next.
    TNFe nfe;
    nfe.infNFe.SetVersao(c.stored);
    // EXPECT_DOUBLE_EQ allows a difference of a few units in the last place, which is still far
    // too strict to confuse 3.999 with 4.0.
    EXPECT_DOUBLE_EQ(nfe.infNFe.Versao(), c.versao) << c.stored;
    EXPECT_EQ(nfe.infNFe.VersaoStr(), c.versaoStr) << c.stored;
  }
  // SetVersao() is not called here: the starting value has to read like the stored 0 above. Since
  // the object is const, both getters must be const methods for this to compile.
  const TNFe fresh;
  EXPECT_DOUBLE_EQ(fresh.infNFe.Versao(), 2.0);
  EXPECT_EQ(fresh.infNFe.VersaoStr(), "versao=\"2.00\"");
}

// CombDescricao() reads tpComb as a whole number and looks up its name. A known code comes back as
// two digits and the name, so 2 and 02 both give 02 - GASOLINA. Text that is not a plain whole
// number, or that has no name, is returned as it came.
TEST(NFeModel, FuelDescriptionFollowsTheWholeNumberOfTheCode) {
  struct Case {
    // The cases that come back unchanged have different reasons. 19, 99 and 0 are numbers without
    // a name. The empty text, GASOLINA, 2.0 and the 2 after a blank are not accepted as whole
    // numbers. The long run of nines does not fit a signed 64-bit integer, so it must neither wrap
    // round to a valid code nor raise an error.
    const char *tpComb;
    const char *descricao;
  } const cases[] = {
      {"01", "01 - ALCOOL"},
      {"02", "02 - GASOLINA"},
      {"2", "02 - GASOLINA"},
      {"08", "08 - GASOL/GAS NATURAL COMBUSTIVEL"},
      {"11", "11 - VIDE/CAMPO/OBSERVACAO"},
      {"17", "17 - GASOLINA/ALCOOL/GAS NATURAL"},
      {"18", "18 - GASOLINA/ELETRICO"},
      {"19", "19"},
      {"99", "99"},
      {"0", "0"},
      {"", ""},
      {"GASOLINA", "GASOLINA"},
      {"2.0", "2.0"},
      {" 2", " 2"},
      {"99999999999999999999", "99999999999999999999"},
  };
  for (const auto &c : cases) {
    // TveicProd works alone here: the description depends on tpComb and needs nothing from a
    // document.
    TveicProd veic;
    veic.tpComb = c.tpComb;
    // The quotes around the code keep the empty text and the leading blank recognisable in a
    // failure message.
    EXPECT_EQ(veic.CombDescricao(), c.descricao) << '"' << c.tpComb << '"';
    // Asking for the description must not normalise the stored code: in the case 2 the member
    // still holds 2 afterwards, not 02.
    EXPECT_EQ(veic.tpComb, c.tpComb);
  }
}

// Two kinds of number meet here. Unit prices are doubles and come back exactly as given;
// quantities and totals are Currency, which keeps four decimals as a whole number of
// ten-thousandths.
TEST(NFeModel, UnitPricesKeepTenDecimalsWhileQuantitiesKeepFour) {
  // Made directly, without Det.Add(): an item needs no list or document to own it.
  TDetCollectionItem item;
  item.Prod.vUnCom = 1.0123456789;
  // As a Currency this price would become 0, because 0.0000000001 times 10000 is far below the
  // smallest step of 1.
  item.Prod.vUnTrib = 0.0000000001;
  // 1.23456 times 10000 is 12345.6, which FromDouble rounds to 12346 instead of cutting it to
  // 12345.
  item.Prod.qCom = Currency::FromDouble(1.23456);
  // The same number as vUnCom, this time through Currency: 10123.456789 becomes 10123, so what
  // stood after the fourth decimal is gone.
  item.Prod.vProd = Currency::FromDouble(1.0123456789);
  // Exact equality on doubles is right here, as no arithmetic takes place between the assignment
  // and the check. EXPECT_DOUBLE_EQ would let a tiny change through.
  EXPECT_EQ(item.Prod.vUnCom, 1.0123456789);
  EXPECT_EQ(item.Prod.vUnTrib, 0.0000000001);
  EXPECT_EQ(item.Prod.qCom.Raw(), 12346);
  EXPECT_EQ(item.Prod.vProd.Raw(), 10123);
}

// Loads part of a document through the root object. Attributes land in infNFe and in the item,
// elements in the members of the same branch, and what the text leaves out keeps its starting
// value. The second half covers a text that cannot be loaded.
TEST(NFeModel, SetXMLStringReadsTheTextIntoThisDocument) {
  // Only some groups are present, so loading must not depend on a complete document. The root has
  // a namespace here and none in the second text below; neither form may get in the way.
  const std::string xml =
      "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\">"
      "<infNFe versao=\"4.00\" Id=\"NFe35180100000000000191550010000000011000000010\">"
      "<ide><cUF>35</cUF><mod>55</mod><nNF>1</nNF><tpNF>1</tpNF></ide>"
      "<emit><CNPJ>00000000000191</CNPJ><xNome>AÇÚCAR & CIA</xNome>"
      "<enderEmit><xMun>SÃO PAULO</xMun></enderEmit><CRT>1</CRT></emit>"
      "<det nItem=\"1\"><prod><cProd>P1</cProd><vUnCom>1.0123456789</vUnCom></prod>"
      "</det><total><ICMSTot><vNF>10.50</vNF></ICMSTot></total></infNFe></NFe>";
  TNFe nfe;
  // A problem would arrive as an exception, as the second half shows, so a plain return already
  // means that the text was accepted.
  nfe.SetXMLString(xml);
  // The Id is kept whole, with its NFe prefix, not cut down to the 44 digits of the key.
  EXPECT_EQ(nfe.infNFe.ID, "NFe35180100000000000191550010000000011000000010");
  // Shows that the versao attribute was stored: a version left unset would give 2.00.
  EXPECT_EQ(nfe.infNFe.VersaoStr(), "versao=\"4.00\"");
  // tpNF holds 1 in the text and becomes an enumeration member, not a number.
  EXPECT_EQ(nfe.Ide.tpNF, TdfeTipoNFe::tnSaida);
  // The name has accented letters and a bare ampersand, which strict XML does not allow in text;
  // it must come through unchanged.
  EXPECT_EQ(nfe.Emit.xNome, "AÇÚCAR & CIA");
  EXPECT_EQ(nfe.Emit.EnderEmit.xMun, "SÃO PAULO");
  // The text has an enderEmit but no cPais, so the default country 1058 must survive the load
  // rather than be overwritten with 0.
  EXPECT_EQ(nfe.Emit.EnderEmit.cPais, 1058);
  // CRT 1 in the text replaces the default crtRegimeNormal, so this check cannot pass on an
  // untouched member.
  EXPECT_EQ(nfe.Emit.CRT, TdfeCRT::crtSimplesNacional);
  // Stops the test if the item is missing, since Det[0] below would then raise EListError.
  ASSERT_EQ(nfe.Det.Count(), 1);
  // Comes from the nItem attribute of det, although the member is kept in Prod.
  EXPECT_EQ(nfe.Det[0].Prod.nItem, 1);
  // Parsing the ten decimals has to give the very same double as the literal in this source.
  EXPECT_EQ(nfe.Det[0].Prod.vUnCom, 1.0123456789);
  // 10.50 is held as 105000 ten-thousandths.
  EXPECT_EQ(nfe.Total.ICMSTot.vNF.Raw(), 105000);

  // A separate document, so that the Id loaded above cannot stand in for the one missing here.
  TNFe semId;
  // try with FAIL instead of EXPECT_THROW, because the message is checked as well as the type.
  try {
    // The versao attribute is there and ide may be empty; it is the missing Id that stops the
    // load, with an exception rather than an empty infNFe.ID.
    semId.SetXMLString("<NFe><infNFe versao=\"4.00\"><ide/></infNFe></NFe>");
    FAIL() << "no exception";
  } catch (const std::runtime_error &e) {
    // The texts are compared byte for byte, so the accented letter must have the same encoding
    // here and where the message is made.
    EXPECT_STREQ(e.what(), "Não encontrei o atributo: Id");
  }
}

// Callers keep the reference that Add() returns while they go on adding. The list therefore must
// not move its items when it grows, as a plain std::vector of items would.
TEST(NFeModelLists, AddAppendsInOrderAndEarlierReferencesStayValid) {
  TNFe nfe;
  TDetCollectionItem &first = nfe.Det.Add();
  first.Prod.cProd = "A";
  // i starts at 1 because position 0 is taken by A. From there on the text equals the index, which
  // the loop below relies on; 999 additions bring the total to 1000.
  for (int i = 1; i < 1000; ++i) nfe.Det.Add().Prod.cProd = std::to_string(i);
  ASSERT_EQ(nfe.Det.Count(), 1000);
  // Comparing addresses proves more than comparing values: an item that was moved or copied
  // elsewhere could hold A as well.
  EXPECT_EQ(&first, &nfe.Det[0]);
  EXPECT_EQ(first.Prod.cProd, "A");
  // Items() takes the same zero-based index as the brackets, and 999 is the last valid one of 1000
  // items.
  EXPECT_EQ(nfe.Det.Items(999).Prod.cProd, "999");
  int index = 0;
  // A range-for must visit the items in the order in which they were added, so begin() and end()
  // have to agree with the index.
  for (const auto &det : nfe.Det) {
    // The conditional joins a literal and a std::string, so its type is std::string and the check
    // compares texts, not pointers.
    EXPECT_EQ(det.Prod.cProd, index == 0 ? "A" : std::to_string(index));
    ++index;
  }
  // Without this a loop that ended early, or did not run at all, would pass unnoticed.
  EXPECT_EQ(index, 1000);
  // The item behind first goes away here, so that reference must not be used after this line.
  nfe.Det.Clear();
  EXPECT_EQ(nfe.Det.Count(), 0);
  // Equal iterators mean that a range-for over the emptied list runs zero times.
  EXPECT_TRUE(nfe.Det.begin() == nfe.Det.end());
}

// With one item in the list, 0 is the only valid index. Anything else has to raise EListError,
// through the mutable access and the const access alike, instead of reading beyond the items.
TEST(NFeModelLists, AnIndexOutsideTheListRaises) {
  TNFe nfe;
  nfe.Cobr.Dup.Add();
  // The same document seen as const, so that the const overload of the list access is used too.
  const TNFe &view = nfe;
  // -1 lies just below the range, and 1, which equals the count, just past it. The two extremes
  // would show a bounds check that does arithmetic on the index and overflows.
  const int32_t bad[] = {-1, 1, 2, INT32_MAX, INT32_MIN};
  for (int32_t i : bad) {
    // The brackets check the index themselves here; the next line asks the same of Items() through
    // the const view.
    EXPECT_THROW(nfe.Cobr.Dup[i], EListError) << i;
    EXPECT_THROW(view.Cobr.Dup.Items(i), EListError) << i;
  }
  try {
    // One item and index 3, so the number in the message has to be the index asked for, not the
    // count.
    nfe.Cobr.Dup.Items(3);
    FAIL() << "no exception";
  } catch (const EListError &e) {
    EXPECT_STREQ(e.what(), "Índice fora da lista (3)");
  }
}

// SetItems() and plain assignment put new values into the item that is already in the list, and
// the item keeps its place in memory. Nested lists are replaced, not merged, and belong to the
// target alone afterwards.
TEST(NFeModelLists, AssigningAnItemCopiesItsValuesIncludingItsLists) {
  TNFe nfe;
  TVolCollectionItem &target = nfe.Transp.Vol.Add();
  target.esp = "old";
  // Two old entries face a single one in the source. A copy that appended would end with three,
  // and one that only overwrote by position would leave L-old2 behind.
  target.Lacres.Add().nLacre = "L-old";
  target.Lacres.Add().nLacre = "L-old2";

  // Stands outside the document, so nothing but the SetItems() call below connects it with the
  // list.
  TVolCollectionItem source;
  source.qVol = 3;
  source.esp = "CAIXA";
  source.pesoB = Currency::FromDouble(12.5);
  source.Lacres.Add().nLacre = "L1";

  // Position 0 exists since Vol.Add() above. The values of source are copied into that item;
  // source itself does not become part of the list.
  nfe.Transp.Vol.SetItems(0, source);
  // The address is the same as before the call, so a reference taken from Add() sees the new
  // values. The checks that follow rely on this by reading through target.
  EXPECT_EQ(&nfe.Transp.Vol[0], &target);
  EXPECT_EQ(target.qVol, 3);
  EXPECT_EQ(target.esp, "CAIXA");
  // 12.5 in ten-thousandths, copied without a change.
  EXPECT_EQ(target.pesoB.Raw(), 125000);
  // One entry, so the old pair is gone. An ASSERT, because Lacres[0] is read next.
  ASSERT_EQ(target.Lacres.Count(), 1);
  EXPECT_EQ(target.Lacres[0].nLacre, "L1");

  // The copy is independent of its source.
  source.Lacres[0].nLacre = "changed";
  source.Lacres.Add();
  // By now source has two entries and a changed first one. target still has one, reading L1, so
  // the two lists share no items.
  EXPECT_EQ(target.Lacres.Count(), 1);
  EXPECT_EQ(target.Lacres[0].nLacre, "L1");

  // Assigning an item to itself keeps it.
  nfe.Transp.Vol[0] = nfe.Transp.Vol[0];
  // An assignment that emptied the target's Lacres before reading the source would here be reading
  // the list it had just emptied, and the count would be 0.
  ASSERT_EQ(target.Lacres.Count(), 1);
  EXPECT_EQ(target.Lacres[0].nLacre, "L1");
}

// Copying a TNFe must go down through lists inside lists. The copy is changed at several depths,
// then both sides are read: the copy for what it took over, the original for what must have stayed
// as it was.
TEST(NFeModelLists, CopyingADocumentCopiesTheWholeTree) {
  TNFe original;
  original.infNFe.SetVersao(4.0);
  // This entry is cleared in the copy later on, and the 7 must still be found in the original.
  original.Ide.NFref.Add().RefNF.nNF = 7;
  // The & matters: plain auto would make a separate item, and the next lines would fill that one
  // instead of the document.
  auto &det = original.Det.Add();
  // Three lists deep, Det, DI and adi, so a copy that stopped at an upper level would leave this
  // item shared.
  det.Prod.DI.Add().adi.Add().nAdicao = 5;
  det.Imposto.ICMS.CST = TdfeCSTIcms::cst60;
  // vTroco belongs to the list object itself and not to one of its items, so it is set without an
  // Add().
  original.pag.vTroco = Currency::FromDouble(1.5);
  original.pag.Add().tPag = TdfeFormaPagamento::fpCheque;

  // This is copy construction, despite the equals sign. It takes over what was filled in so far,
  // and the three lines after it change the copy alone.
  TNFe copy = original;
  // If the two documents shared this item, the original would read 9 instead of 5 below.
  copy.Det[0].Prod.DI[0].adi[0].nAdicao = 9;
  copy.Ide.NFref.Clear();
  // Sets the copy's amount to zero; the original has to keep its 1.5.
  copy.pag.vTroco = Currency();

  // This check and the next two read values that were not touched after copying: one at the root,
  // one inside a Det item and one in a pag item. They show that the copy really took the contents
  // over.
  EXPECT_EQ(copy.infNFe.VersaoStr(), "versao=\"4.00\"");
  EXPECT_EQ(copy.Det[0].Imposto.ICMS.CST, TdfeCSTIcms::cst60);
  EXPECT_EQ(copy.pag[0].tPag, TdfeFormaPagamento::fpCheque);
  // From here on the original is read, once for each change made to the copy: the deep item, the
  // cleared list and the amount beside the pag items.
  EXPECT_EQ(original.Det[0].Prod.DI[0].adi[0].nAdicao, 5);
  EXPECT_EQ(original.Ide.NFref.Count(), 1);
  EXPECT_EQ(original.Ide.NFref[0].RefNF.nNF, 7);
  // 1.5 in ten-thousandths, unaffected by the zero stored in the copy.
  EXPECT_EQ(original.pag.vTroco.Raw(), 15000);
}

}  // namespace
}  // namespace lumidoc
