// The header and party data sets of the DANFE: Identificacao, Emitente, Destinatario (with the
// NFC-e consumer block), and the plain upper-case form of municipality names.
#include <cmath>
#include <cstdint>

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

std::string LidoAparado(const report::DataSet &tabela, const char *campo) {
  return Trim(Lido(tabela, campo));
}

// The address fields shared by the issuer and the recipient, whose groups have the same shape.
template <typename Endereco>
void TextosDoEndereco(report::DataSet &tabela, const Endereco &ender) {
  Texto(tabela, "XLgr", ender.xLgr);
  Texto(tabela, "Nro", ender.nro);
  Texto(tabela, "XCpl", ender.xCpl);
  Texto(tabela, "XBairro", ender.xBairro);
  Texto(tabela, "CMun", Decimal(ender.cMun));
  Texto(tabela, "XMun", TLmdNFeFRClass::CollateBr(ender.xMun));
  Texto(tabela, "UF", ender.UF);
  Texto(tabela, "CEP", FormatarCEP(ender.CEP));
  Texto(tabela, "CPais", Decimal(ender.cPais));
  Texto(tabela, "XPais", ender.xPais);
  Texto(tabela, "Fone", FormatarFone(ender.fone, ""));
}

bool TemHora(TDateTime valor) { return std::fmod(valor, 1.0) != 0; }

std::string Hora(TDateTime valor) { return FormatDateTimeBr(valor, "hh:nn:ss"); }

// Layout 2.00 kept the time of leaving in its own tag; later layouts give a date-time.
std::string HoraSaida(const TNFe &nfe) {
  if (nfe.infNFe.Versao() == 2.0) return nfe.Ide.hSaiEnt != 0 ? Hora(nfe.Ide.hSaiEnt) : "";
  return TemHora(nfe.Ide.dSaiEnt) ? Hora(nfe.Ide.dSaiEnt) : "";
}

std::string MensagemFiscal(const TNFe &nfe) {
  if (nfe.Ide.modelo != 65) return {};
  if (nfe.Ide.tpAmb == TdfeTipoAmbiente::taHomologacao)
    return "EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL";
  if (nfe.Ide.tpEmis != TdfeTipoEmissao::teNormal && nfe.procNFe.nProt.empty())
    return "EMITIDA EM CONTINGÊNCIA\r\nPendente de autorização";
  return "ÁREA DE MENSAGEM FISCAL";
}

std::string URLConsulta(const TNFe &nfe, const TLmdNFe *lmdNFe) {
  if (nfe.Ide.modelo != 65) return {};
  if (!nfe.infNFeSupl.urlChave.empty()) return nfe.infNFeSupl.urlChave;
  if (lmdNFe == nullptr) return {};
  return lmdNFe->GetURLConsultaNFCe(nfe.Ide.cUF, nfe.Ide.tpAmb, nfe.infNFe.Versao());
}

// The issuer's address block, from the row as stored and the DANFE's contact settings.
std::string DadosEndereco(const report::DataSet &emitente, const TLmdNFeDANFEClass &config) {
  std::string texto = LidoAparado(emitente, "XLgr") + ", " + LidoAparado(emitente, "Nro");
  const std::string complemento = LidoAparado(emitente, "XCpl");
  if (!complemento.empty()) texto += ", " + complemento;
  texto += " - " + LidoAparado(emitente, "XBairro") + " - " + LidoAparado(emitente, "XMun") +
           " - " + LidoAparado(emitente, "UF") + " - CEP: " + LidoAparado(emitente, "CEP") +
           "\r Fone: " + LidoAparado(emitente, "Fone");
  const std::string fax = Trim(config.Fax);
  if (!fax.empty()) texto += " - FAX: " + FormatarFone(fax);
  const std::string site = Trim(config.Site);
  if (!site.empty()) texto += "\r" + site;
  const std::string email = Trim(config.Email);
  if (!email.empty()) texto += "\r" + email;
  return texto;
}

std::string IdentificacaoConsumidor(const report::DataSet &destinatario, const TDest &dest) {
  const std::string nome = LidoAparado(destinatario, "XNome");
  const std::string documento = LidoAparado(destinatario, "CNPJCPF");
  if (!dest.idEstrangeiro.empty()) return "ESTRANGEIRO: " + documento + " " + nome;
  if (!Lido(destinatario, "CNPJCPF").empty())
    return (dest.CNPJCPF.size() == 11 ? "CPF: " : "CNPJ: ") + documento + " " + nome;
  return "CONSUMIDOR NÃO IDENTIFICADO";
}

// Each step appends to the text as the field kept it (cut to its size).
void AcrescentarConsumidor(report::DataSet &destinatario, const std::string &acrescimo) {
  Texto(destinatario, "Consumidor", Lido(destinatario, "Consumidor") + acrescimo);
}

void PreencherConsumidor(report::DataSet &destinatario, const TDest &dest) {
  Texto(destinatario, "Consumidor", IdentificacaoConsumidor(destinatario, dest));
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

// ---- CollateBr --------------------------------------------------------------------------------

// The code point at `pos` and the bytes it takes; a byte that does not start a valid UTF-8
// sequence counts as one character outside ASCII.
char32_t ProximoCaractere(const std::string &texto, size_t pos, size_t &tamanho) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(texto[i]); };
  const unsigned char primeiro = byte(pos);
  tamanho = 1;
  if (primeiro < 0x80) return primeiro;
  size_t extras = 0;
  char32_t valor = 0;
  if ((primeiro & 0xE0) == 0xC0) {
    extras = 1, valor = primeiro & 0x1F;
  } else if ((primeiro & 0xF0) == 0xE0) {
    extras = 2, valor = primeiro & 0x0F;
  } else if ((primeiro & 0xF8) == 0xF0) {
    extras = 3, valor = primeiro & 0x07;
  } else {
    return 0xFFFD;
  }
  if (pos + extras >= texto.size()) return 0xFFFD;
  for (size_t i = 1; i <= extras; ++i) {
    if ((byte(pos + i) & 0xC0) != 0x80) return 0xFFFD;
    valor = (valor << 6) | (byte(pos + i) & 0x3F);
  }
  // An over-long form is not a character (it could pass for an ASCII letter).
  static constexpr char32_t kMenor[] = {0, 0x80, 0x800, 0x10000};
  if (valor < kMenor[extras]) return 0xFFFD;
  tamanho = extras + 1;
  return valor;
}

bool Entre(char32_t c, char32_t de, char32_t ate) { return c >= de && c <= ate; }

// Accented Latin-1 letters lose their accent.
char LetraSemAcento(char32_t c) {
  if (c == 221 || c == 253 || c == 255) return 'Y';
  if (Entre(c, 192, 197) || Entre(c, 224, 229)) return 'A';
  if (c == 199 || c == 231) return 'C';
  if (Entre(c, 200, 203) || Entre(c, 232, 235)) return 'E';
  if (Entre(c, 204, 207) || Entre(c, 236, 239)) return 'I';
  if (c == 209 || c == 241) return 'N';
  if (Entre(c, 210, 214) || Entre(c, 242, 246)) return 'O';
  if (Entre(c, 217, 220) || Entre(c, 249, 252)) return 'U';
  return ' ';
}

// ASCII letters go to upper case; every other ASCII character (digits, blank, apostrophe,
// hyphen, and punctuation such as "." or "/") is kept as it is.
char CaractereColado(char32_t c) {
  if (c < 0x80)
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : static_cast<char>(c);
  return LetraSemAcento(c);
}

}  // namespace

std::string TLmdNFeFRClass::CollateBr(const std::string &Str) {
  std::string resultado;
  resultado.reserve(Str.size());
  for (size_t pos = 0; pos < Str.size();) {
    size_t tamanho = 1;
    resultado += CaractereColado(ProximoCaractere(Str, pos, tamanho));
    pos += tamanho;
  }
  return resultado;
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
  Texto(tabela, "cUF", Decimal(ide.cUF));
  Texto(tabela, "cNF", Decimal(ide.cNF));
  Texto(tabela, "NatOp", ide.natOp);
  Texto(tabela, "IndPag", IndpagToStr(ide.indPag));
  Texto(tabela, "Mod_", Decimal(ide.modelo));
  Texto(tabela, "Serie", Decimal(ide.serie));
  Texto(tabela, "NNF", FormatarNumeroDocumentoFiscal(Decimal(ide.nNF)));
  Texto(tabela, "DEmi", ide.modelo == 65 ? FormatDateTimeBr(ide.dEmi) : FormatDateBr(ide.dEmi));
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
  Texto(tabela, "MensagemFiscal", MensagemFiscal(nfe));
  const TLmdNFe *lmdNFe = FDANFEClassOwner != nullptr ? FDANFEClassOwner->LmdNFe() : nullptr;
  Texto(tabela, "URL", URLConsulta(nfe, lmdNFe));
  tabela.Post();
}

void TLmdNFeFRClass::CarregaEmitente() {
  report::DataSet &tabela = cdsEmitente;
  tabela.Clear();
  if (FNFe == nullptr) return;
  const TEmit &emissor = FNFe->Emit;
  const TenderEmit &ender = emissor.EnderEmit;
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
  Texto(tabela, "DESCR_CST", LidoAparado(tabela, "CRT") == "1" ? "CSOSN" : "CST");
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
    PreencherConsumidor(tabela, dest);
  tabela.Post();
}

}  // namespace lumidoc
