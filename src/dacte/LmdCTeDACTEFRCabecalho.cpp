// DACTE data of the identification, the parties, the documents carried and the print
// parameters, with the watermark, the protocol line and the contingency key.
#include <string_view>

#include "DacteLinha.h"
#include "LmdCTeDACTEFR.h"
#include "LmdDFeUtil.h"
#include "LmdUtil.h"
#include "LmdValidador.h"
#include "PrintoutData.h"

namespace lumidoc {

using dacte::Linha;

namespace {

// Goes into Parametros.Sistema when the Sistema setting is empty.
constexpr const char *kSistemaPadrao = "DACTE gerado por lumidoc";

std::string Decimal(int64_t valor) { return std::to_string(valor); }

// A phone as the party wrote it: with its country code (12 or 13 digits) as
// "+55 (11) 3333-4444", else the usual masks.
std::string Fone(const std::string &fone) {
  const std::string digitos = OnlyNumber(fone);
  if (digitos.size() < 12 || digitos.size() > 13 || digitos[0] == '0') return FormatarFone(fone);
  const size_t assinante = digitos.size() - 4;
  return "+" + digitos.substr(0, 2) + " (" + digitos.substr(2, 2) + ") " +
         digitos.substr(4, assinante - 4) + "-" + digitos.substr(assinante);
}

// A document number padded with zeros when it is a number; any other text as written.
std::string NumeroComZeros(const std::string &numero, int tamanho) {
  if (numero.empty() || OnlyNumber(numero) != numero) return numero;
  return Poem_Zeros(numero, tamanho);
}

// Copy(texto, posicao, quantidade) with positions from 1: what lies inside the text.
std::string Trecho(const std::string &texto, size_t posicao, size_t quantidade) {
  // Positions count from 1, so 0 would wrap round in the subtraction below and make substr throw,
  // as would a position well past the end; both give "" instead. A piece that runs over the end is
  // cut short by substr itself.
  if (posicao == 0 || posicao > texto.size()) return {};
  return texto.substr(posicao - 1, quantidade);
}

// Model 67 is the CT-e OS. The answer decides where the taker is read from (toma instead of
// toma03/toma4) and which document name the mark and the protocol line print.
bool EhOS(const TCTe &cte) { return cte.ide.modelo == 67; }

// What the template prints of a party that may take the service.
struct Parte {
  // The texts are copies, but ender points into the TCTe that was read, so a Parte must not
  // outlive that document. It stays null when no party was found, and callers have to test it.
  std::string CNPJCPF, IE, xNome, xFant, fone, email;
  const TEndereco *ender = nullptr;
};

// Works for each party type that has these five members under the same names. The address member
// is named differently in each type, so the caller passes it, and it must be a member of the
// document and not a temporary because its address is kept. xFant is left empty for the caller to
// fill where the party has one.
template <typename P>
Parte ParteDe(const P &p, const TEndereco &ender) {
  Parte parte;
  parte.CNPJCPF = p.CNPJCPF;
  parte.IE = p.IE;
  parte.xNome = p.xNome;
  parte.fone = p.fone;
  parte.email = p.email;
  parte.ender = &ender;
  return parte;
}

// The party that toma03 names (none for tmOutros).
bool ParteNomeada(const TCTe &cte, Parte &parte) {
  // In the default case `parte` is left exactly as the caller passed it, so a fresh Parte stays
  // blank with a null address.
  switch (cte.ide.toma03.Toma) {
    case TcteTomador::tmRemetente:
      parte = ParteDe(cte.rem, cte.rem.enderReme);
      parte.xFant = cte.rem.xFant;
      return true;
    case TcteTomador::tmExpedidor:
      parte = ParteDe(cte.exped, cte.exped.enderExped);
      return true;
    case TcteTomador::tmRecebedor:
      parte = ParteDe(cte.receb, cte.receb.enderReceb);
      return true;
    case TcteTomador::tmDestinatario:
      parte = ParteDe(cte.dest, cte.dest.enderDest);
      return true;
    default:
      return false;
  }
}

// The taker of the Tomador data set: toma for model 67 and the CT-e Simplificado; else the named
// party, whose values a toma4 of "Outros" overwrites (its fantasy name stays).
Parte TomadorDoServico(const TCTe &cte) {
  if (EhOS(cte) || EhSimplificado(cte)) {
    Parte parte = ParteDe(cte.toma, cte.toma.enderToma);
    parte.xFant = cte.toma.xFant;
    return parte;
  }
  Parte parte;
  ParteNomeada(cte, parte);
  if (cte.ide.toma4.toma == TcteTomador::tmOutros) {
    const std::string xFant = parte.xFant;
    parte = ParteDe(cte.ide.toma4, cte.ide.toma4.enderToma);
    parte.xFant = xFant;
  }
  parte.email.clear();
  return parte;
}

std::string TextoDoTomador(const TCTe &cte) {
  std::string texto;
  switch (cte.ide.toma03.Toma) {
    case TcteTomador::tmRemetente:
      texto = "Remetente";
      break;
    case TcteTomador::tmExpedidor:
      texto = "Expedidor";
      break;
    case TcteTomador::tmRecebedor:
      texto = "Recebedor";
      break;
    case TcteTomador::tmDestinatario:
      texto = "Destinatário";
      break;
    default:
      break;
  }
  // A CT-e Simplificado names a taker of none of the roles in toma itself.
  const bool outros = EhSimplificado(cte) ? cte.ide.toma03.Toma == TcteTomador::tmOutros
                                          : cte.ide.toma4.toma == TcteTomador::tmOutros;
  if (outros) texto = "Outros";
  return texto;
}

std::string TextoDoTipoCTe(TcteTipoCTe tipo) {
  switch (tipo) {
    case TcteTipoCTe::tcNormal:
      return "Normal";
    case TcteTipoCTe::tcComplemento:
      return "Complemento";
    case TcteTipoCTe::tcAnulacao:
      return "Anulação";
    case TcteTipoCTe::tcSubstituto:
      return "Substituto";
    case TcteTipoCTe::tcSimplificado:
      return "5 - SIMPLIFICADO";
    case TcteTipoCTe::tcSubstSimplificado:
      return "6 - SUBSTITUIÇÃO DO SIMPLIFICADO";
  }
  return {};
}

std::string TextoDoServico(TcteTipoServico tipo) {
  switch (tipo) {
    case TcteTipoServico::tsNormal:
      return "Normal";
    case TcteTipoServico::tsSubcontratacao:
      return "Subcontratação";
    case TcteTipoServico::tsRedespacho:
      return "Redespacho";
    case TcteTipoServico::tsIntermediario:
      return "Intermediário";
    case TcteTipoServico::tsMultimodal:
      return "Vinc. a Multimodal";
    case TcteTipoServico::tsTranspPessoas:
      return "Transporte de Pessoas";
    case TcteTipoServico::tsTranspValores:
      return "Transporte de Valores";
    case TcteTipoServico::tsExcessoBagagem:
      return "Excesso de Bagagem";
  }
  return {};
}

std::string TextoDaFormaPagamento(TcteFormaPagamento forma) {
  switch (forma) {
    case TcteFormaPagamento::fpPago:
      return "Pago";
    case TcteFormaPagamento::fpAPagar:
      return "A Pagar";
    case TcteFormaPagamento::fpOutros:
      return "Outros";
  }
  return {};
}

// The address fields that every party data set shares.
void Endereco(Linha &linha, const TEndereco &e, const std::string &cep, bool pais) {
  // The municipality goes through CollateBr, so the parties written here print it in upper case
  // without accents, unlike the taker, whose row CarregaTomador writes by itself. The CEP arrives
  // already formatted because ManterCep is a member of the report class.
  linha.Texto("XLgr", e.xLgr)
      .Texto("Nro", e.nro)
      .Texto("XCpl", e.xCpl)
      .Texto("XBairro", e.xBairro)
      .Texto("CMun", Decimal(e.cMun))
      .Texto("XMun", CollateBr(e.xMun))
      .Texto("UF", e.UF)
      .Texto("CEP", cep);
  if (pais) linha.Texto("CPais", Decimal(e.cPais)).Texto("XPais", e.xPais);
}

// The sender's number laid into ###.###.###-## (fewer than 12 characters) or
// ##.###.###/####-##: each # takes the next character, a short number stops early and the rest
// of a long one is dropped.
std::string NumeroNoPadrao(const std::string &numero) {
  // With 11 characters "12345678901" becomes "123.456.789-01"; with 14, "12345678000195" becomes
  // "12.345.678/0001-95".
  const std::string_view padrao = numero.size() < 12 ? std::string_view("###.###.###-##")
                                                     : std::string_view("##.###.###/####-##");
  std::string texto;
  size_t proximo = 0;
  for (const char c : padrao) {
    // Tested before the separator is added as well, so a short number never ends in a dangling
    // one: "123" gives "123", not "123.", and an empty number gives "".
    if (proximo >= numero.size()) break;
    texto += c == '#' ? numero[proximo++] : c;
  }
  return texto;
}

std::string RotuloOutros(TcteTipoDocumento tipo) {
  switch (tipo) {
    case TcteTipoDocumento::tdDeclaracao:
      return "Declaração";
    case TcteTipoDocumento::tdDutoviario:
      return "Dutoviário";
    case TcteTipoDocumento::tdCFeSAT:
      return "CF-e SAT";
    case TcteTipoDocumento::tdNFCe:
      return "NFC-e";
    case TcteTipoDocumento::tdOutros:
      return "Outros";
  }
  return "Não informado";
}

// A label padded with blanks to 20 characters (code points).
std::string Rotulo20(const std::string &rotulo) {
  // The width is counted in characters because the accented labels take more bytes than they
  // print: "Declaração" has 10 characters in 12 bytes and gets 10 blanks. Counting bytes would
  // shift the columns after it.
  const size_t tamanho = Utf8Length(rotulo);
  return tamanho >= 20 ? rotulo : rotulo + std::string(20 - tamanho, ' ');
}

// In these patterns "mm" is the month and "nn" the minute.
std::string DataHoraCurta(TDateTime valor) {
  return FormatDateTimeBr(valor, "dd/mm/yyyy hh:nn:ss");
}

// nProt and the date and time of the answer (nothing after the blank without a date).
std::string ProtocoloComData(const TProcCTe &proc) {
  // A zero dhRecbto means that no answer date is known; formatting it would print a meaningless
  // date. With no protocol either, the result is a single blank, not an empty text.
  return proc.nProt + " " + (proc.dhRecbto == 0 ? std::string() : DataHoraCurta(proc.dhRecbto));
}

}  // namespace

// Decodes the UTF-8 by hand, one character per turn, and maps its Latin-1 code to a plain capital:
// "São" is read as S, 227, o and gives "SAO". A character above ASCII that no range below covers
// becomes a blank rather than vanishing, which keeps the output the same length in characters as
// the input.
std::string CollateBr(const std::string &Str) {
  std::string texto;
  texto.reserve(Str.size());
  size_t i = 0;
  while (i < Str.size()) {
    const auto byte = static_cast<unsigned char>(Str[i]);
    char32_t c = byte;
    size_t passo = 1;
    // Two-byte UTF-8 covers the accented Latin-1 letters; any longer sequence is one character.
    if (byte >= 0xC0 && byte < 0xE0 && i + 1 < Str.size()) {
      // Joins the low 5 bits of the first byte with the low 6 of the second. For "ç", bytes C3 A7,
      // that is 3 * 64 + 39 = 231, which maps to "C" below.
      c = static_cast<char32_t>(((byte & 0x1F) << 6) |
                                (static_cast<unsigned char>(Str[i + 1]) & 0x3F));
      passo = 2;
    } else if (byte >= 0xE0) {
      passo = byte >= 0xF0 ? 4 : 3;
      // A placeholder above every range tested below, so a character of three or four bytes comes
      // out as one blank.
      c = 0x100;
    }
    // Skips the whole sequence; stepping one byte at a time would emit extra characters for the
    // continuation bytes.
    i += passo;
    char saida = ' ';
    if (c == ' ' || c == '-' || (c >= '0' && c <= '9'))
      saida = static_cast<char>(c);
    else if (c >= 'a' && c <= 'z')
      saida = static_cast<char>(c - 'a' + 'A');
    else if (c >= 'A' && c <= 'Z')
      saida = static_cast<char>(c);
    else if (c == 221 || c == 253 || c == 255)
      saida = 'Y';
    else if ((c >= 192 && c <= 197) || (c >= 224 && c <= 229))
      saida = 'A';
    else if (c == 199 || c == 231)
      saida = 'C';
    else if ((c >= 200 && c <= 203) || (c >= 232 && c <= 235))
      saida = 'E';
    else if ((c >= 204 && c <= 207) || (c >= 236 && c <= 239))
      saida = 'I';
    else if (c == 209 || c == 241)
      saida = 'N';
    else if ((c >= 210 && c <= 214) || (c >= 242 && c <= 246))
      saida = 'O';
    else if ((c >= 217 && c <= 220) || (c >= 249 && c <= 252))
      saida = 'U';
    else if (c < 128)
      saida = static_cast<char>(c);  // other ASCII (".", "'", "/") stays
    texto += saida;
  }
  return texto;
}

// The code is held as an integer and has lost its leading zeros, so they are restored before
// formatting: 1001000 becomes "01001000" first. Zero stands for an absent code and prints as
// nothing.
std::string TLmdCTeDACTEFR::ManterCep(int iCep) const {
  return iCep > 0 ? FormatarCEP(Poem_Zeros(iCep, 8)) : std::string();
}

void TLmdCTeDACTEFR::CarregaIdentificacao() {
  const TCTe &cte = *FCTe;
  const TIde &ide = cte.ide;
  Linha linha(cdsIdentificacao);
  linha.Texto("Id", ChaveDoId(cte.infCTe.Id))
      .Texto("Chave", FormatarChaveAcesso(cte.infCTe.Id))
      .Texto("CUF", Decimal(ide.cUF))
      .Texto("CCT", Decimal(ide.cCT))
      .Texto("CFOP", Decimal(ide.CFOP))
      .Texto("NatOp", ide.natOp)
      .Texto("forPag", TextoDaFormaPagamento(ide.forPag))
      .Texto("Mod_", Decimal(ide.modelo))
      .Texto("Serie", Decimal(ide.serie))
      .Texto("NCT", FormatarNumeroDocumentoFiscal(Decimal(ide.nCT)))
      .DataHora("dhEmi", ide.dhEmi)
      .Texto("TpImp", ide.tpImp == TdfeTipoImpressao::tiRetrato ? "1" : "2")
      .Texto("TpEmis", ide.tpEmis == TdfeTipoEmissao::teNormal ? "1" : "5")
      .Texto("CDV", Decimal(ide.cDV))
      .Texto("TpAmb", ide.tpAmb == TdfeTipoAmbiente::taHomologacao ? "2" : "1")
      .Texto("TpCT", TextoDoTipoCTe(ide.tpCTe))
      .Texto("ProcEmi", ide.procEmi == TdfeProcessoEmissao::peAplicativoContribuinte ? "0" : "")
      .Texto("VerProc", ide.verProc)
      .Texto("cMunEmi", Decimal(ide.cMunEnv))
      .Texto("xMunEmi", ide.xMunEnv)
      .Texto("UFEmi", ide.UFEnv)
      .Texto("modal", TpModalToStr(ide.modal))
      .Texto("tpServ", ide.tpServCodigo.empty() ? TextoDoServico(ide.tpServ) : ide.tpServCodigo)
      .Texto("indGlobalizado", ide.indGlobalizado == TIndicador::tiSim ? "Sim" : "Não")
      .Texto("cMunIni", Decimal(ide.cMunIni))
      .Texto("xMunIni", ide.xMunIni)
      .Texto("UFIni", ide.UFIni)
      .Texto("cMunFim", Decimal(ide.cMunFim))
      .Texto("xMunFim", ide.xMunFim)
      .Texto("UFFim", ide.UFFim)
      .Texto("toma", TextoDoTomador(cte))
      .Texto("refCTE", ide.refCTe)
      .Texto("qrCodCTe", cte.infCTeSupl.qrCodCTe);
  // A key with letters needs the wide hybrid bar code, in its own row under the header.
  const std::string chave = ChaveDoId(cte.infCTe.Id);
  linha.Texto("ChaveComLetras", OnlyNumber(chave) == chave ? "" : "S");
  // The CT-e OS has no pick-up indicator.
  if (ide.modelo != 67)
    linha.Texto("retira", TpRetiraPagToStr(ide.retira)).Texto("xDetRetira", ide.xDetRetira);
  const std::string &obs = cte.infCTeNorm.infGlobalizado.xObs;
  if (ide.indGlobalizado == TIndicador::tiSim && !Trim(obs).empty())
    linha.Texto("ObsGlobalizado", obs);
}

void TLmdCTeDACTEFR::CarregaTomador() {
  const TCTe &cte = *FCTe;
  const Parte tomador = TomadorDoServico(cte);
  Linha linha(cdsTomador);
  linha.Texto("CNPJ", FormatarCNPJouCPF(tomador.CNPJCPF))
      .Texto("IE", tomador.IE)
      .Texto("XNome", tomador.xNome)
      .Texto("XFant", tomador.xFant)
      .Texto("Fone", Fone(tomador.fone));
  if (tomador.ender != nullptr) {
    const TEndereco &e = *tomador.ender;
    // The taker's municipality is printed as written.
    linha.Texto("XLgr", e.xLgr)
        .Texto("Nro", e.nro)
        .Texto("XCpl", e.xCpl)
        .Texto("XBairro", e.xBairro)
        .Texto("CMun", Decimal(e.cMun))
        .Texto("XMun", e.xMun)
        .Texto("UF", e.UF)
        .Texto("CEP", ManterCep(e.CEP))
        .Texto("CPais", Decimal(e.cPais))
        .Texto("XPais", e.xPais);
  }
  if (EhOS(cte) || EhSimplificado(cte)) linha.Texto("Email", cte.toma.email);
}

void TLmdCTeDACTEFR::CarregaEmitente() {
  const TEmit &emit = FCTe->emit;
  const TEnderEmit &e = emit.enderEmit;
  Linha linha(cdsEmitente);
  linha.Texto("CNPJ", FormatarCNPJouCPF(emit.CNPJ))
      .Texto("XNome", emit.xNome)
      .Texto("XFant", emit.xFant)
      .Texto("XLgr", e.xLgr)
      .Texto("Nro", e.nro)
      .Texto("XCpl", e.xCpl)
      .Texto("XBairro", e.xBairro)
      .Texto("CMun", Decimal(e.cMun))
      .Texto("XMun", CollateBr(e.xMun))
      .Texto("UF", e.UF)
      .Texto("CEP", ManterCep(e.CEP))
      .Texto("Fone", Fone(e.fone))
      .Texto("IE", emit.IE)
      .Texto("IEST", emit.IEST)
      .Texto("CRT", FCTe->infCTe.versao >= 4 ? CRTToStr(emit.CRT) : std::string());
}

void TLmdCTeDACTEFR::CarregaRemetente() {
  const TRem &rem = FCTe->rem;
  Linha linha(cdsRemetente);
  linha.Texto("CNPJ", FormatarCNPJouCPF(rem.CNPJCPF))
      .Texto("XNome", rem.xNome)
      .Texto("XFant", rem.xFant)
      .Texto("Fone", Fone(rem.fone))
      .Texto("IE", rem.IE);
  Endereco(linha, rem.enderReme, ManterCep(rem.enderReme.CEP), true);
}

void TLmdCTeDACTEFR::CarregaDestinatario() {
  const TDest &dest = FCTe->dest;
  Linha linha(cdsDestinatario);
  linha.Texto("CNPJCPF", FormatarCNPJouCPF(dest.CNPJCPF))
      .Texto("XNome", dest.xNome)
      .Texto("Fone", Fone(dest.fone))
      .Texto("IE", dest.IE)
      .Texto("ISUF", dest.ISUF);
  Endereco(linha, dest.enderDest, ManterCep(dest.enderDest.CEP), true);
}

void TLmdCTeDACTEFR::CarregaExpedidor() {
  const TExped &exped = FCTe->exped;
  Linha linha(cdsExpedidor);
  linha.Texto("CNPJ", FormatarCNPJouCPF(exped.CNPJCPF))
      .Texto("XNome", exped.xNome)
      .Texto("Fone", Fone(exped.fone))
      .Texto("IE", exped.IE);
  Endereco(linha, exped.enderExped, ManterCep(exped.enderExped.CEP), true);
}

void TLmdCTeDACTEFR::CarregaRecebedor() {
  const TReceb &receb = FCTe->receb;
  Linha linha(cdsRecebedor);
  linha.Texto("CNPJ", FormatarCNPJouCPF(receb.CNPJCPF))
      .Texto("XNome", receb.xNome)
      .Texto("Fone", Fone(receb.fone))
      .Texto("IE", receb.IE);
  Endereco(linha, receb.enderReceb, ManterCep(receb.enderReceb.CEP), true);
}

// Paper notes, then NF-e keys, then other documents, each list in its order; every row names
// the sender with the same mask.
void TLmdCTeDACTEFR::CarregaDadosNotasFiscais() {
  const TCTe &cte = *FCTe;
  const TInfDoc &docs = cte.infCTeNorm.infDoc;
  const std::string remetente = NumeroNoPadrao(cte.rem.CNPJCPF);
  for (const auto &nf : docs.infNF) {
    const std::string numero = NumeroComZeros(nf.nDoc, 20);
    Linha linha(cdsDadosNotasFiscais);
    linha.Texto("tpDoc", "NF")
        .Texto("CNPJCPF", remetente)
        .Texto("Serie", nf.serie)
        .Texto("ChaveAcesso", "")
        .Texto("NotaFiscal", nf.nDoc)
        .Texto("TextoImpressao", "NF" + std::string(14, ' ') + remetente + std::string(30, ' ') +
                                     nf.serie + "  /  " + numero);
  }
  for (const auto &nfe : docs.infNFe) {
    const std::string numero = Trecho(nfe.chave, 26, 9);
    Linha linha(cdsDadosNotasFiscais);
    linha.Texto("tpDoc", "NFe")
        .Texto("CNPJCPF", remetente)
        .Texto("Serie", Trecho(nfe.chave, 23, 3))
        .Texto("ChaveAcesso", nfe.chave)
        .Texto("NotaFiscal", numero)
        .Texto("TextoImpressao",
               "NF-e " + NumeroComZeros(numero, 9) + std::string(6, ' ') + nfe.chave);
  }
  for (const auto &outro : docs.infOutros) {
    const std::string data =
        outro.dEmi == 0 ? std::string() : FormatDateTimeBr(outro.dEmi, "dd/mm/yyyy");
    Linha linha(cdsDadosNotasFiscais);
    linha.Texto("tpDoc", RotuloOutros(outro.tpDoc))
        .Texto("CNPJCPF", remetente)
        .Texto("Serie", "")
        .Texto("ChaveAcesso", "")
        .Texto("NotaFiscal", outro.nDoc)
        .Texto("Descricao", outro.descOutros)
        .Texto("DataEmissao", data)
        .Texto("TextoImpressao",
               Rotulo20(RotuloOutros(outro.tpDoc)) + remetente + std::string(40, ' ') + outro.nDoc);
  }
}

std::string TLmdCTeDACTEFR::NomeTomador() const {
  const TCTe &cte = *FCTe;
  if (EhOS(cte) || EhSimplificado(cte)) return cte.toma.xNome;
  if (!cte.ide.toma4.xNome.empty()) return cte.ide.toma4.xNome;
  Parte parte;
  return ParteNomeada(cte, parte) ? parte.xNome : std::string();
}

namespace {

// An EPEC counts as authorised once its event is registered, or when the caller gives its
// registration number.
bool EPECAutorizado(const TCTe &cte, const TLmdCTeDACTEClass &dacte) {
  return cte.ide.tpEmis == TdfeTipoEmissao::teDPEC &&
         (cte.EPEC.Registrado() || !dacte.ProtocoloCTE.empty());
}

std::string MarcaDagua(const TCTe &cte, const TProcCTe &proc, const TLmdCTeDACTEClass &dacte) {
  const std::string documento = EhOS(cte) ? "CT-e OS" : "CT-e";
  if (cte.ide.tpAmb == TdfeTipoAmbiente::taHomologacao)
    return documento + " sem Valor Fiscal - HOMOLOGAÇÃO";
  if (cte.ide.tpEmis == TdfeTipoEmissao::teContingencia ||
      cte.ide.tpEmis == TdfeTipoEmissao::teFSDA)
    return {};
  if (dacte.ProtocoloCTE.empty() && proc.nProt.empty() && !EPECAutorizado(cte, dacte))
    return documento + " sem Autorização de Uso da SEFAZ";
  if (proc.cStat == 101 || dacte.CTeCancelada) return documento + " Cancelado";
  return {};
}

// The EPEC's registration number and time, from the setting or the registered event.
std::string RegistroEPEC(const TCTe &cte, const TLmdCTeDACTEClass &dacte) {
  if (!dacte.ProtocoloCTE.empty()) return dacte.ProtocoloCTE;
  if (!cte.EPEC.Registrado()) return {};
  return cte.EPEC.nProt + " " +
         (cte.EPEC.dhRegEvento == 0 ? std::string() : DataHoraCurta(cte.EPEC.dhRegEvento));
}

void LinhaDeProtocolo(Linha &linha, const TCTe &cte, const TProcCTe &proc,
                      const TLmdCTeDACTEClass &dacte) {
  const TdfeTipoEmissao tpEmis = cte.ide.tpEmis;
  const int cStat = proc.cStat;
  const bool os = EhOS(cte);
  linha.Texto("ChaveAcesso_Descricao", "CHAVE DE ACESSO");
  const bool respondido = cStat == 100 || cStat == 101 || TLmdCTe::cStatDenegado(cStat);
  // The EPEC has no second bar code: its registration takes the protocol's place.
  if (tpEmis == TdfeTipoEmissao::teDPEC && !respondido) {
    linha.Texto("Contingencia_ID", "");
    linha.Texto("Contingencia_Descricao", "NÚMERO DE REGISTRO DO EPEC");
    const std::string registro = RegistroEPEC(cte, dacte);
    linha.Texto("Contingencia_Valor", !registro.empty() ? registro
                                      : os ? "CT-e OS sem Autorização de Uso da SEFAZ"
                                           : "CT-e sem Autorização de Uso da SEFAZ");
    return;
  }
  if (tpEmis != TdfeTipoEmissao::teNormal && tpEmis != TdfeTipoEmissao::teSCAN && !respondido) {
    const std::string chave = TLmdCTe::GerarChaveContingencia(cte);
    linha.Texto("Contingencia_ID", chave);
    switch (tpEmis) {
      case TdfeTipoEmissao::teContingencia:
      case TdfeTipoEmissao::teFSDA:
        linha.Texto("Contingencia_Descricao", os ? "DADOS DO CT-E OS" : "DADOS DO CT-E")
            .Texto("Contingencia_Valor", chave.empty() ? "NÃO GERADOS: PARTE COM CNPJ ALFANUMÉRICO"
                                                       : FormatarChaveAcesso(chave));
        break;
      case TdfeTipoEmissao::teSVCRS:
      case TdfeTipoEmissao::teSVCSP:
        linha.Texto("Contingencia_Descricao", "PROTOCOLO DE AUTORIZAÇÃO DE USO")
            .Texto("Contingencia_Valor", ProtocoloComData(proc));
        break;
      default:
        break;
    }
    return;
  }
  linha.Texto("Contingencia_ID", "");
  if (dacte.CTeCancelada || cStat == 101)
    linha.Texto("Contingencia_Descricao", "PROTOCOLO DE HOMOLOGAÇÃO DO CANCELAMENTO");
  else if (TLmdCTe::cStatDenegado(cStat))
    linha.Texto("Contingencia_Descricao", "PROTOCOLO DE DENEGAÇÃO DE USO");
  else
    linha.Texto("Contingencia_Descricao", "PROTOCOLO DE AUTORIZAÇÃO DE USO");
  if (!dacte.ProtocoloCTE.empty())
    linha.Texto("Contingencia_Valor", dacte.ProtocoloCTE);
  else if (tpEmis != TdfeTipoEmissao::teContingencia && tpEmis != TdfeTipoEmissao::teFSDA &&
           proc.nProt.empty())
    linha.Texto("Contingencia_Valor", os ? "CT-e OS sem Autorização de Uso da SEFAZ"
                                         : "CT-e sem Autorização de Uso da SEFAZ");
  else
    linha.Texto("Contingencia_Valor", ProtocoloComData(proc));
}

}  // namespace

void TLmdCTeDACTEFR::CarregaParametros() {
  const TCTe &cte = *FCTe;
  Linha linha(cdsParametros);
  if (ExibirResumoCanhoto)
    linha.Texto("ResumoCanhoto",
                "EMIT: " + cte.emit.xNome + " - " +
                    "EMISSÃO: " + FormatDateTimeBr(cte.ide.dhEmi, "DD/MM/YYYY") + "  - " +
                    "TOMADOR: " + NomeTomador() + " - VALOR A RECEBER: R$ " +
                    FormatFloatBr(cte.vPrest.vRec.ToDouble(), "###,###,###,##0.00"));
  else
    linha.Texto("ResumoCanhoto", "");
  const TProcCTe proc = ProtocoloEfetivo(cte.procCTe, cte.Cancelamento);
  linha.Texto("Mensagem0", MarcaDagua(cte, proc, *this))
      .Texto("Versao", cte.infCTe.versao == 2 ? "2.00" : "3.00")
      .Texto("Sistema", Sistema.empty() ? kSistemaPadrao : Sistema)
      .Texto("Usuario", Usuario)
      .Texto("Fax", Fax.empty() ? std::string() : " - FAX " + Fax)
      .Texto("Site", Site)
      .Texto("Email", Email)
      .Texto("Desconto", ImprimirDescPorc ? "DESC %" : "V.DESC.")
      .Texto("PrintCanhoto", PosCanhoto == TPosRecibo::prCabecalho ? "0" : "1")
      .Texto("MarcaXml", FMarcaXml)
      .Texto(
          "Cancelada",
          proc.cStat == 101 || proc.cStat == 151 || proc.cStat == 155 || CTeCancelada ? "S" : "");
  LinhaDeProtocolo(linha, cte, proc, *this);
  if (!Logo.empty()) linha.Texto("Imagem", Logo).Bytes("LogoCarregado", printout::LogoBytes(Logo));
}

}  // namespace lumidoc
