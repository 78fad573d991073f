// The Parametros data set: settings the template needs, the status message over the page, the
// protocol or contingency line, the logo, and the 36-digit contingency key.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "DanfeCampos.h"
#include "LmdDFeUtil.h"
#include "LmdNFeDANFEFR.h"
#include "LmdNFeDANFEFRDM.h"
#include "LmdUtil.h"
#include "dfeCNPJAlfanumerico.h"

namespace lumidoc {

using namespace danfe;

namespace {

constexpr const char *kConsultaAutenticidade =
    "Consulta de autenticidade no portal nacional da NF-e\r"
    "https://www.nfe.fazenda.gov.br/portal ou no site da Sefaz autorizadora";
constexpr const char *kSistemaPadrao = "DANFE gerado por lumidoc";
constexpr const char *kFormatoDataHora = "dd/mm/yyyy hh:nn:ss";

bool EhCancelamento(int32_t cStat) {
  return cStat == 101 || cStat == 135 || cStat == 151 || cStat == 155;
}
bool EhDenegacao(int32_t cStat) {
  return cStat == 110 || cStat == 301 || cStat == 302 || cStat == 303;
}

using enum TdfeTipoEmissao;

bool Cancelada(const TNFe &nfe, const TProcNFe &proc, const TLmdNFeDANFEFR &danfe) {
  return danfe.NFeCancelada || nfe.Cancelamento.Registrado() ||
         (!proc.nProt.empty() && EhCancelamento(proc.cStat));
}

std::string MensagemHomologacao(const TNFe &nfe, const TProcNFe &proc) {
  switch (nfe.Ide.tpEmis) {
    case teNormal:
    case teOffLine:
      if (nfe.Cancelamento.Registrado() || (EhCancelamento(proc.cStat) && !proc.nProt.empty()))
        return "NFe sem Valor Fiscal - HOMOLOGAÇÃO\n\rNFe Cancelada";
      return "NFe sem Valor Fiscal - HOMOLOGAÇÃO";
    default:
      if (EhCancelamento(proc.cStat))
        return "NFe sem Valor Fiscal - HOMOLOGAÇÃO \n\rNFe em Contingência - CANCELADA";
      return "NFe sem Valor Fiscal - HOMOLOGAÇÃO\n\rNFe em Contingência";
  }
}

// A cancelled or denied document says so whatever its emission type: it must never look
// valid. Then, for documents issued normally (or by SCAN, off-line), the lack of an
// authorisation. An EPEC document is valid without one: its registration stands in for it.
std::string MensagemProducao(const TNFe &nfe, const TProcNFe &proc, const TLmdNFeDANFEFR &danfe) {
  if (Cancelada(nfe, proc, danfe)) return "NFe Cancelada";
  if (EhDenegacao(proc.cStat)) return "NFe denegada pelo Fisco";
  switch (nfe.Ide.tpEmis) {
    case teNormal:
    case teSCAN:
    case teOffLine:
      if (danfe.ProtocoloNFe.empty() && proc.nProt.empty())
        return "NFe sem Autorização de Uso da SEFAZ";
      break;
    case teDPEC:
      break;
    default:
      return {};
  }
  if (nfe.Ide.tpImp == TdfeTipoImpressao::tiSimplificado) return "EMISSÃO NORMAL";
  return {};
}

std::string MensagemStatus(const TNFe &nfe, const TProcNFe &proc, const TLmdNFeDANFEFR &danfe) {
  if (nfe.Ide.tpAmb == TdfeTipoAmbiente::taHomologacao) return MensagemHomologacao(nfe, proc);
  return MensagemProducao(nfe, proc, danfe);
}

// "number date time" of the authorisation, the date left out when there is none; empty
// without a protocol.
std::string TextoProtocolo(const std::string &nProt, TDateTime dhRecbto) {
  if (nProt.empty()) return {};
  const std::string data =
      dhRecbto == 0 ? std::string() : FormatDateTimeBr(dhRecbto, kFormatoDataHora);
  return Trim(nProt + " " + data);
}

void ProtocoloDoDocumento(report::DataSet &tabela, const TProcNFe &proc) {
  Texto(tabela, "Contingencia_Valor", TextoProtocolo(proc.nProt, proc.dhRecbto));
  Texto(tabela, "nProt", proc.nProt);
  DataHora(tabela, "dhRecbto", proc.dhRecbto);
}

// A protocol typed in by the user: "number - dd/mm/yyyy hh:nn:ss", or a bare number.
void ProtocoloInformado(report::DataSet &tabela, const std::string &protocolo) {
  Texto(tabela, "Contingencia_Valor", protocolo);
  const size_t traco = protocolo.find('-');
  if (traco == std::string::npos) {
    Texto(tabela, "nProt", Trim(protocolo));
    DataHora(tabela, "dhRecbto", 0);
    return;
  }
  Texto(tabela, "nProt", Trim(protocolo.substr(0, traco)));
  DataHora(tabela, "dhRecbto",
           StringToDateTimeDef(Trim(protocolo.substr(traco + 1)), 0, kFormatoDataHora));
}

std::string DescricaoDoProtocolo(const TProcNFe &proc, const TLmdNFeDANFEFR &danfe) {
  const int32_t cStat = proc.cStat;
  if (danfe.NFeCancelada || cStat == 101 || cStat == 151 || cStat == 155)
    return "PROTOCOLO DE HOMOLOGAÇÃO DO CANCELAMENTO";
  if (EhDenegacao(cStat)) return "PROTOCOLO DE DENEGAÇÃO DE USO";
  return "PROTOCOLO DE AUTORIZAÇÃO DE USO";
}

// The contingency code holds the recipient's CNPJ as 14 digits, and no rule says how to write
// one with letters: such a note prints no code (and says why) rather than a code that is wrong.
void LinhaContingenciaSemCodigo(report::DataSet &tabela) {
  Texto(tabela, "ChaveAcesso_Descricao", "CHAVE DE ACESSO");
  Texto(tabela, "Contingencia_ID", "");
  Texto(tabela, "Contingencia_Descricao", "DADOS DA NF-E");
  Texto(tabela, "Contingencia_Valor", "NÃO GERADOS: DESTINATÁRIO COM CNPJ ALFANUMÉRICO");
  Texto(tabela, "ConsultaAutenticidade",
        "Código de barras da contingência não gerado: não há regra oficial para o destinatário "
        "com CNPJ alfanumérico.");
}

void LinhaContingenciaChave(report::DataSet &tabela, const TNFe &nfe) {
  const std::string chave = TLmdNFeFRClass::GerarChaveContingencia(nfe);
  if (chave.empty()) return LinhaContingenciaSemCodigo(tabela);
  Texto(tabela, "ChaveAcesso_Descricao", "CHAVE DE ACESSO");
  Texto(tabela, "Contingencia_ID", chave);
  Texto(tabela, "Contingencia_Descricao", "DADOS DA NF-E");
  Texto(tabela, "Contingencia_Valor", FormatarChaveAcesso(chave));
  Texto(tabela, "ConsultaAutenticidade", "");
}

// EPEC (which replaced DPEC): the authorisation once there is one, else the registration of
// the EPEC event, from the file or from the ProtocoloNFe setting.
void LinhaEPEC(report::DataSet &tabela, const TNFe &nfe, const TProcNFe &proc,
               const TLmdNFeDANFEFR &danfe) {
  if (!proc.nProt.empty()) {
    Texto(tabela, "Contingencia_Descricao", DescricaoDoProtocolo(proc, danfe));
    ProtocoloDoDocumento(tabela, proc);
    return;
  }
  Texto(tabela, "Contingencia_Descricao", "NÚMERO DE REGISTRO DO EPEC");
  if (nfe.EPEC.Registrado()) {
    Texto(tabela, "Contingencia_Valor", TextoProtocolo(nfe.EPEC.nProt, nfe.EPEC.dhRegEvento));
    Texto(tabela, "nProt", nfe.EPEC.nProt);
    DataHora(tabela, "dhRecbto", nfe.EPEC.dhRegEvento);
  } else if (!danfe.ProtocoloNFe.empty()) {
    ProtocoloInformado(tabela, danfe.ProtocoloNFe);
  }
}

void LinhaProtocolo(report::DataSet &tabela, const TProcNFe &proc, const TLmdNFeDANFEFR &danfe) {
  Texto(tabela, "ChaveAcesso_Descricao", "CHAVE DE ACESSO");
  Texto(tabela, "Contingencia_ID", "");
  Texto(tabela, "Contingencia_Descricao", DescricaoDoProtocolo(proc, danfe));
  if (!danfe.ProtocoloNFe.empty())
    ProtocoloInformado(tabela, danfe.ProtocoloNFe);
  else if (!proc.nProt.empty())
    ProtocoloDoDocumento(tabela, proc);
  else
    Texto(tabela, "Contingencia_Valor", "NFe sem Autorização de Uso da SEFAZ");
}

void LinhaProtocoloOuContingencia(report::DataSet &tabela, const TNFe &nfe, const TProcNFe &proc,
                                  const TLmdNFeDANFEFR &danfe) {
  switch (nfe.Ide.tpEmis) {
    case teContingencia:
    case teFSDA:
      LinhaContingenciaChave(tabela, nfe);
      break;
    case teDPEC:
      LinhaEPEC(tabela, nfe, proc, danfe);
      break;
    case teOffLine:
      // Says what the protocol is once there is one (a cancellation is not an authorisation).
      if (!proc.nProt.empty())
        Texto(tabela, "Contingencia_Descricao", DescricaoDoProtocolo(proc, danfe));
      ProtocoloDoDocumento(tabela, proc);
      break;
    case teNormal:
    case teSCAN:
    case teSVCAN:
    case teSVCRS:
    case teSVCSP:
      LinhaProtocolo(tabela, proc, danfe);
      break;
  }
}

std::string ResumoCanhoto(const TNFe &nfe, const TLmdNFeDANFEFR &danfe) {
  if (!danfe.ExibirResumoCanhoto_Texto.empty()) return danfe.ExibirResumoCanhoto_Texto;
  return "Emissão: " + FormatDateBr(nfe.Ide.dEmi) + "  Dest/Reme: " + nfe.Dest.xNome +
         "  Valor Total: " + FormatFloatBr(nfe.Total.ICMSTot.vNF.ToDouble());
}

// The setting names a file, or holds the image itself. Text with a NUL byte is never a path
// (the system would read only the part before it).
QByteArray BytesDoLogo(const std::string &logo) {
  std::error_code erro;
  const bool ehArquivo = logo.find('\0') == std::string::npos &&
                         std::filesystem::is_regular_file(std::filesystem::path(logo), erro);
  if (!ehArquivo) return QByteArray(logo.data(), static_cast<qsizetype>(logo.size()));
  std::ifstream entrada(logo, std::ios::binary);
  if (!entrada) throw EFOpenError(MensagemDeAbertura(logo, errno ? errno : ENOENT));
  std::string bytes((std::istreambuf_iterator<char>(entrada)), std::istreambuf_iterator<char>());
  if (entrada.bad()) throw EFOpenError(MensagemDeAbertura(logo, errno ? errno : EIO));
  return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

void DadosDoDocumento(report::DataSet &tabela, const TNFe &nfe, const TLmdNFeDANFEFR &danfe) {
  if (danfe.ExibirResumoCanhoto) Texto(tabela, "ResumoCanhoto", ResumoCanhoto(nfe, danfe));
  const TProcNFe proc = ProtocoloEfetivo(nfe.procNFe, nfe.Cancelamento);
  Texto(tabela, "Mensagem0", MensagemStatus(nfe, proc, danfe));
  Texto(tabela, "Cancelada", Cancelada(nfe, proc, danfe) ? "S" : "");
  LinhaProtocoloOuContingencia(tabela, nfe, proc, danfe);
  Inteiro(tabela, "QtdeItens", nfe.Det.Count());
}

void FormatosDosItens(report::DataSet &tabela, const TCasasDecimais &casas) {
  Inteiro(tabela, "iFormato", static_cast<int32_t>(casas.Formato));
  Texto(tabela, "Mask_qCom", casas._Mask_qCom);
  Texto(tabela, "Mask_vUnCom", casas._Mask_vUnCom);
  Inteiro(tabela, "Casas_qCom", casas._qCom());
  Inteiro(tabela, "Casas_vUnCom", casas._vUnCom());
}

void TextosDoEmitente(report::DataSet &tabela, const TLmdNFeDANFEFR &danfe) {
  Texto(tabela, "Sistema", danfe.Sistema.empty() ? kSistemaPadrao : danfe.Sistema);
  Texto(tabela, "Usuario", danfe.Usuario.empty() ? "" : " - " + danfe.Usuario);
  Texto(tabela, "Fax", danfe.Fax.empty() ? "" : " - FAX " + danfe.Fax);
  Texto(tabela, "Site", danfe.Site);
  Texto(tabela, "Email", danfe.Email);
}

// Digits 1-2 of the contingency key: the state code, i.e. the first two digits of the
// municipality code. A code of fewer digits is padded so the key keeps its 36 digits.
std::string UFDaChave(int32_t cMun) {
  const std::string codigo = cMun > 0 ? std::to_string(cMun).substr(0, 2) : std::string();
  return PadLeft(codigo, 2, '0');
}

std::string TipoEmissaoDaChave(TdfeTipoEmissao tpEmis) {
  switch (tpEmis) {
    case teContingencia:
    case teFSDA:
    case teSVCAN:
    case teSVCRS:
      return TpEmisToStr(tpEmis);
    default:
      return "0";
  }
}

// vNF in whole cents, in exactly 14 digits. The cents are taken in 64 bits, so totals of
// 21,474,836.48 and more keep their true value (a 32-bit count would wrap); beyond 14 digits the
// last 14 are kept. A negative total counts by its magnitude: the key holds digits only.
std::string ValorDaChave(Currency vNF) {
  const int64_t raw = vNF.Raw();
  const uint64_t magnitude =
      raw < 0 ? static_cast<uint64_t>(-(raw + 1)) + 1 : static_cast<uint64_t>(raw);
  const std::string centavos = std::to_string((magnitude + 50) / 100);
  if (centavos.size() >= 14) return centavos.substr(centavos.size() - 14);
  return std::string(14 - centavos.size(), '0') + centavos;
}

char DigitoVerificador(const std::string &digitos) {
  static constexpr std::string_view kPesos = "43298765432987654329876543298765432";
  int soma = 0;
  for (size_t i = 0; i < digitos.size() && i < kPesos.size(); ++i) {
    const char c = digitos[i];
    if (c >= '0' && c <= '9') soma += (c - '0') * (kPesos[i] - '0');
  }
  const int resto = soma % 11;
  return resto <= 1 ? '0' : static_cast<char>('0' + (11 - resto));
}

}  // namespace

void TLmdNFeFRClass::CarregaParametros() {
  report::DataSet &tabela = cdsParametros;
  tabela.Clear();
  if (FDANFEClassOwner == nullptr) return;
  const TLmdNFeDANFEFR &danfe = *FDANFEClassOwner;
  tabela.Append();
  Texto(tabela, "poscanhoto", Decimal(static_cast<int>(danfe.PosCanhoto)));
  Texto(tabela, "ResumoCanhoto", "");
  Texto(tabela, "Mensagem0", "");
  Texto(tabela, "Contingencia_ID", "");
  Texto(tabela, "ConsultaAutenticidade", kConsultaAutenticidade);
  if (FNFe != nullptr) DadosDoDocumento(tabela, *FNFe, danfe);

  std::string mensagem = Lido(tabela, "Mensagem0");
  if (!mensagem.empty()) mensagem += "\n\r";
  Texto(tabela, "Mensagem0", mensagem + FMarcaDaguaMSG);
  Texto(tabela, "LogoExpandido", danfe.ExpandirLogoMarca ? "1" : "0");
  TextosDoEmitente(tabela, danfe);
  Texto(tabela, "Desconto", danfe.ImprimirDescPorc ? "%" : "VALOR");
  Texto(tabela, "TotalLiquido", danfe.ImprimirTotalLiquido ? "LÍQUIDO" : "TOTAL");
  Inteiro(tabela, "LinhasPorPagina", danfe.ProdutosPorPagina);
  Texto(tabela, "ExpandirDadosAdicionaisAuto", FExpandirDadosAdicionaisAuto ? "S" : "N");
  Texto(tabela, "sDisplayFormat", "###,###,###,##0.%.*d");
  FormatosDosItens(tabela, danfe.CasasDecimais());
  Texto(tabela, "DescricaoViaEstabelec", FDescricaoViaEstabelec);
  Inteiro(tabela, "ImprimeDescAcrescItem", danfe.ImprimeDescAcrescItem ? 1 : 0);
  Texto(tabela, "MarcaXml", FMarcaXml);
  Texto(tabela, "Formato", danfe::NomeDoFormato(FFormato.formato));
  Inteiro(tabela, "LarguraRolo", FFormato.larguraRolo);
  if (!danfe.Logo.empty()) {
    Texto(tabela, "Imagem", danfe.Logo);
    tabela.SetValue(QStringLiteral("LogoCarregado"), BytesDoLogo(danfe.Logo));
  }
  tabela.Post();
}

std::string TLmdNFeFRClass::GerarChaveContingencia(const TNFe &NFe) {
  const bool exterior = NFe.Dest.EnderDest.UF == "EX";
  if (!exterior && !CNPJComLetras(NFe.Dest.CNPJCPF).empty()) return {};
  const int32_t cMun =
      NFe.Ide.tpNF == TdfeTipoNFe::tnSaida ? NFe.Dest.EnderDest.cMun : NFe.Emit.EnderEmit.cMun;
  const TICMSTot &total = NFe.Total.ICMSTot;
  std::string chave = exterior ? "99" : UFDaChave(cMun);
  chave += TipoEmissaoDaChave(NFe.Ide.tpEmis);
  chave += exterior ? std::string(14, '0') : Poem_Zeros(NFe.Dest.CNPJCPF, 14);
  chave += ValorDaChave(total.vNF);
  chave += total.vICMS.IsZero() ? "2" : "1";
  chave += total.vST.IsZero() ? "2" : "1";
  chave += Poem_Zeros(DecodeDateTime(NFe.Ide.dEmi).day, 2);
  chave += DigitoVerificador(chave);
  return chave;
}

}  // namespace lumidoc
