// The header and party data sets of the DANFE: Identificacao, Emitente, Destinatario (with the
// NFC-e consumer block), and the plain upper-case form of municipality names.
#include <cmath>
#include <cstdint>
#include <iostream>

#include "DanfeCampos.h"
#include "LmdDFeUtil.h"
#include "LmdNFe.h"
#include "LmdNFeDANFEFR.h"
#include "LmdNFeDANFEFRDM.h"
#include "LmdValidador.h"
#include "dfeCNPJAlfanumerico.h"
#include "dfeConversaoNFe.h"

namespace lumidoc {

namespace {

using danfe::Decimal;
using danfe::Lido;
using danfe::Texto;

// Builds one row each for the issuer, the recipient and the note's identification from FNFe. Each
// loader clears its table, stops there when FNFe is null, and otherwise appends a row, writes its
// fields and posts it. The composite texts (address block, consumer block) are assembled from
// fields already written to the same row, so they show the formatted, size-cut values and must
// come after them. CarregaDestinatario also depends on the identification row, because it decides
// there whether the consumer block applies.
std::string LidoAparado(const report::DataSet &tabela, const char *campo) {
  return Trim(Lido(tabela, campo));
}

// The address fields shared by the issuer and the recipient, whose groups have the same shape.
template <typename Endereco>
void TextosDoEndereco(report::DataSet &tabela, const Endereco &ender) {
  // A template because the two address types are unrelated; any type with these member names will
  // do. DadosEndereco and PreencherConsumidor read these fields back, so this runs before them.
  Texto(tabela, "XLgr", ender.xLgr);
  Texto(tabela, "Nro", ender.nro);
  Texto(tabela, "XCpl", ender.xCpl);
  Texto(tabela, "XBairro", ender.xBairro);
  Texto(tabela, "CMun", Decimal(ender.cMun));
  Texto(tabela, "XMun", TLmdNFeFRClass::CollateBr(ender.xMun));
  Texto(tabela, "UF", ender.UF);
  Texto(tabela, "CEP", danfe::CEP(ender.CEP));
  Texto(tabela, "CPais", Decimal(ender.cPais));
  Texto(tabela, "XPais", ender.xPais);
  Texto(tabela, "Fone", FormatarFone(ender.fone, ""));
}

// The fraction of a TDateTime is the time of day: x.5 is noon and gives true, while x.0 gives
// false. Exactly midnight therefore counts as having no time.
bool TemHora(TDateTime valor) { return std::fmod(valor, 1.0) != 0; }

std::string Hora(TDateTime valor) { return FormatDateTimeBr(valor, "hh:nn:ss"); }

// Layout 2.00 kept the time of leaving in its own tag; later layouts give a date-time.
std::string HoraSaida(const TNFe &nfe) {
  // Zero stands for an absent time here, so the field stays empty instead of showing 00:00:00.
  if (nfe.infNFe.Versao() == 2.0) return nfe.Ide.hSaiEnt != 0 ? Hora(nfe.Ide.hSaiEnt) : "";
  // An absent date-time (0) has no fraction either, so it also ends up as an empty text.
  return TemHora(nfe.Ide.dSaiEnt) ? Hora(nfe.Ide.dSaiEnt) : "";
}

std::string MensagemFiscalDoAmbiente(const TNFe &nfe) {
  // Tested first, so a note from the test environment shows this text even when it was also issued
  // in contingency.
  if (nfe.Ide.tpAmb == TdfeTipoAmbiente::taHomologacao)
    return "EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL";
  // A contingency note stops being pending once it has a protocol number; it then falls through to
  // the neutral heading.
  if (nfe.Ide.tpEmis != TdfeTipoEmissao::teNormal && nfe.procNFe.nProt.empty())
    return "EMITIDA EM CONTINGÊNCIA\r\nPendente de autorização";
  return "ÁREA DE MENSAGEM FISCAL";
}

// The authority's message to the taxpayer in the authorisation (cMsg, xMsg) goes in the fiscal
// message area, as the NFC-e manual allows.
std::string MensagemFiscal(const TNFe &nfe, bool emDivisoes) {
  if (!emDivisoes) return {};
  std::string texto = MensagemFiscalDoAmbiente(nfe);
  const std::string xMsg = Trim(nfe.procNFe.xMsg);
  const std::string cMsg = Trim(nfe.procNFe.cMsg);
  if (!xMsg.empty())
    texto += "\r\n" + (cMsg.empty() ? xMsg : cMsg + " - " + xMsg);
  else if (!cMsg.empty())
    texto += "\r\nMensagem " + cMsg;
  return texto;
}

// The roll says so too ("QR Code não informado no XML").
void AvisarSemQrCode(const TNFe &nfe) {
  if (!Trim(nfe.infNFeSupl.qrCode).empty()) return;
  std::cerr << "Aviso: a " << (nfe.Ide.modelo == 65 ? "NFC-e " : "NF-e ")
            << OnlyNumber(nfe.infNFe.ID)
            << " não traz o QR Code no XML (grupo infNFeSupl); o DANFE sai sem ele.\n";
}

// The Tipo 2 of a model 55 prints only the XML's own address: the NFC-e's table does not
// give the NF-e's.
std::string URLConsulta(const TNFe &nfe, const TLmdNFe *lmdNFe, bool emDivisoes) {
  if (!emDivisoes) return {};
  if (!nfe.infNFeSupl.urlChave.empty()) return nfe.infNFeSupl.urlChave;
  if (lmdNFe == nullptr || nfe.Ide.modelo != 65) return {};
  return lmdNFe->GetURLConsultaNFCe(nfe.Ide.cUF, nfe.Ide.tpAmb, nfe.infNFe.Versao());
}

// The issuer's address block, from the row as stored and the DANFE's contact settings.
std::string DadosEndereco(const report::DataSet &emitente, const TLmdNFeDANFEClass &config) {
  // The separators around street, number, district, municipality and state are unconditional, so
  // an empty field leaves its separator behind. Only the complement, the CEP and the contact lines
  // vanish completely when blank.
  std::string texto = LidoAparado(emitente, "XLgr") + ", " + LidoAparado(emitente, "Nro");
  const std::string complemento = LidoAparado(emitente, "XCpl");
  if (!complemento.empty()) texto += ", " + complemento;
  texto += " - " + LidoAparado(emitente, "XBairro") + " - " + LidoAparado(emitente, "XMun") +
           " - " + LidoAparado(emitente, "UF");
  const std::string cep = LidoAparado(emitente, "CEP");
  if (!cep.empty()) texto += " - CEP: " + cep;
  // A label without its number is not printed.
  std::string contato;
  const std::string fone = LidoAparado(emitente, "Fone");
  if (!fone.empty()) contato = " Fone: " + fone;
  const std::string fax = Trim(config.Fax);
  // The fax label depends on what precedes it: " Fone: X - FAX: Y" with both numbers, " FAX: Y"
  // with the fax alone. The fax is formatted here because it comes from the settings, whereas the
  // phone was formatted when its field was written.
  if (!fax.empty()) contato += (contato.empty() ? " FAX: " : " - FAX: ") + FormatarFone(fax);
  if (!contato.empty()) texto += "\r" + contato;
  const std::string site = Trim(config.Site);
  if (!site.empty()) texto += "\r" + site;
  const std::string email = Trim(config.Email);
  if (!email.empty()) texto += "\r" + email;
  return texto;
}

// The Tipo 2 names the consumer's document in capitals: "CONSUMIDOR CNPJ:".
std::string IdentificacaoConsumidor(const report::DataSet &destinatario, const TDest &dest,
                                    const std::string &prefixo) {
  const std::string nome = LidoAparado(destinatario, "XNome");
  const std::string documento = LidoAparado(destinatario, "CNPJCPF");
  if (!dest.idEstrangeiro.empty()) return prefixo + "ESTRANGEIRO: " + documento + " " + nome;
  if (!Lido(destinatario, "CNPJCPF").empty())
    return prefixo + (dest.CNPJCPF.size() == 11 ? "CPF: " : "CNPJ: ") + documento + " " + nome;
  return "CONSUMIDOR NÃO IDENTIFICADO";
}

// Each step appends to the text as the field kept it (cut to its size).
void AcrescentarConsumidor(report::DataSet &destinatario, const std::string &acrescimo) {
  Texto(destinatario, "Consumidor", Lido(destinatario, "Consumidor") + acrescimo);
}

void PreencherConsumidor(report::DataSet &destinatario, const TDest &dest,
                         const std::string &prefixo) {
  Texto(destinatario, "Consumidor", IdentificacaoConsumidor(destinatario, dest, prefixo));
  const std::string logradouro = LidoAparado(destinatario, "XLgr");
  if (!logradouro.empty())
    AcrescentarConsumidor(destinatario,
                          "\r" + logradouro + ", " + LidoAparado(destinatario, "Nro"));
  const std::string complemento = LidoAparado(destinatario, "XCpl");
  if (!complemento.empty()) AcrescentarConsumidor(destinatario, std::string("\r") + complemento);
  const std::string municipio = LidoAparado(destinatario, "XMun");
  if (!municipio.empty())
    AcrescentarConsumidor(destinatario, std::string("\r") + LidoAparado(destinatario, "XBairro") +
                                            " - " + municipio + "/" +
                                            LidoAparado(destinatario, "UF"));
}

}  // namespace

// Upper case as Portuguese writes it: accents and the cedilla are kept (SÃO PAULO), since the
// name is printed as the XML gives it.
std::string TLmdNFeFRClass::CollateBr(const std::string &Str) {
  // The conversion goes through QString because its upper-casing works on Unicode characters; a
  // byte-wise toupper would not handle the multi-byte UTF-8 letters, such as turning "ã" into "Ã".
  return danfe::Q(Str).toUpper().toStdString();
}

// ---- The data sets ---------------------------------------------------------------------------

void TLmdNFeFRClass::CarregaIdentificacao() {
  report::DataSet &tabela = cdsIdentificacao;
  tabela.Clear();
  if (FNFe == nullptr) return;
  const TNFe &nfe = *FNFe;
  const TIde &ide = nfe.Ide;
  tabela.Append();
  Texto(tabela, "Id", SomenteChaveAcesso(nfe.infNFe.ID));
  Texto(tabela, "Chave", FormatarChaveAcesso(nfe.infNFe.ID));
  Texto(tabela, "ChaveComLetras", ChaveComLetras(nfe.infNFe.ID).empty() ? "" : "S");
  Texto(tabela, "cUF", Decimal(ide.cUF));
  Texto(tabela, "cNF", Decimal(ide.cNF));
  Texto(tabela, "NatOp", ide.natOp);
  Texto(tabela, "IndPag", IndpagToStr(ide.indPag));
  Texto(tabela, "Mod_", Decimal(ide.modelo));
  Texto(tabela, "Serie", Decimal(ide.serie));
  Texto(tabela, "NNF", FormatarNumeroDocumentoFiscal(Decimal(ide.nNF)));
  Texto(tabela, "DEmi", EmDivisoes() ? FormatDateTimeBr(ide.dEmi) : FormatDateBr(ide.dEmi));
  Texto(tabela, "DSaiEnt", ide.dSaiEnt != 0 ? FormatDateBr(ide.dSaiEnt) : "");
  Texto(tabela, "TpNF", tpNFToStr(ide.tpNF));
  Texto(tabela, "CMunFG", Decimal(ide.cMunFG));
  Texto(tabela, "TpImp", TpImpToStr(ide.tpImp));
  Texto(tabela, "TpEmis", TpEmisToStr(ide.tpEmis));
  Texto(tabela, "CDV", Decimal(ide.cDV));
  Texto(tabela, "TpAmb", TpAmbToStr(ide.tpAmb));
  Texto(tabela, "FinNFe", FinNFeToStr(ide.finNFe));
  Texto(tabela, "ProcEmi", procEmiToStr(ide.procEmi));
  Texto(tabela, "VerProc", ide.verProc);
  Texto(tabela, "HoraSaida", HoraSaida(nfe));
  Texto(tabela, "MensagemFiscal", MensagemFiscal(nfe, EmDivisoes()));
  const TLmdNFe *lmdNFe = FDANFEClassOwner != nullptr ? FDANFEClassOwner->LmdNFe() : nullptr;
  Texto(tabela, "URL", URLConsulta(nfe, lmdNFe, EmDivisoes()));
  if (EmDivisoes()) {
    Texto(tabela, "QrCode", ConteudoQRCode());
    AvisarSemQrCode(nfe);
  }
  tabela.Post();
}

void TLmdNFeFRClass::CarregaEmitente() {
  report::DataSet &tabela = cdsEmitente;
  tabela.Clear();
  if (FNFe == nullptr) return;
  const TEmit &emissor = FNFe->Emit;
  const TenderEmit &ender = emissor.EnderEmit;
  // Falls back to a static object with default settings when there is no owner, so the reference
  // is valid either way.
  const TLmdNFeDANFEClass &config = Configuracao();
  tabela.Append();
  Texto(tabela, "CNPJ", FormatarCNPJ(emissor.CNPJCPF));
  Texto(tabela, "XNome", config.ManterNomeImpresso(emissor.xNome, emissor.xFant));
  Texto(tabela, "XFant", emissor.xFant);
  TextosDoEndereco(tabela, ender);
  Texto(tabela, "IE", emissor.IE);
  Texto(tabela, "IM", emissor.IM);
  Texto(tabela, "IEST", emissor.IEST);
  Texto(tabela, "CRT", CRTToStr(emissor.CRT));
  // Issuers under Simples Nacional (CRT 1) classify ICMS by CSOSN, so the column title follows the
  // regime. It reads the CRT field back, which must therefore be written first.
  Texto(tabela, "DESCR_CST", LidoAparado(tabela, "CRT") == "1" ? "CSOSN" : "CST");
  // Last, because it reads the address fields from this row.
  Texto(tabela, "DADOS_ENDERECO", DadosEndereco(tabela, config));
  tabela.Post();
}

void TLmdNFeFRClass::CarregaDestinatario() {
  report::DataSet &tabela = cdsDestinatario;
  tabela.Clear();
  if (FNFe == nullptr) return;
  const TDest &dest = FNFe->Dest;
  const TenderDest &ender = dest.EnderDest;
  tabela.Append();
  Texto(tabela, "CNPJCPF",
        !dest.idEstrangeiro.empty() ? dest.idEstrangeiro : FormatarCNPJouCPF(dest.CNPJCPF));
  Texto(tabela, "IE", dest.IE);
  Texto(tabela, "XNome", dest.xNome);
  TextosDoEndereco(tabela, ender);
  // The model comes back from the Identificacao row, which is filled first.
  if (cdsIdentificacao.rowCount() > 0 && Lido(cdsIdentificacao, "Mod_") == "65")
    PreencherConsumidor(tabela, dest, "");
  else if (FFormato.formato == danfe::Formato::Tipo2)
    PreencherConsumidor(tabela, dest, "CONSUMIDOR ");
  tabela.Post();
}

}  // namespace lumidoc
