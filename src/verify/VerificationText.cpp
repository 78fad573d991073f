// What the user reads of a verification: the status line and the details.
#include <cstdio>
#include <string>

#include "NfceConsultation.h"
#include "SignatureVerifier.h"

namespace lumidoc::verify {

namespace {

std::string DateTime(std::time_t when) {
  // Zero is the mark of a date that could not be read, so it is not shown as 1970.
  if (when == 0) return "?";
  std::tm tm{};
  gmtime_r(&when, &tm);
  char text[64];
  // tm counts months from 0 and years from 1900. A value of 86400 gives "02/01/1970 00:00:00 UTC".
  std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d UTC", tm.tm_mday, tm.tm_mon + 1,
                tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
  return text;
}

// The placeholders keep the sentence readable when the certificate lacks a name or document.
std::string Signer(const Verification &v) {
  return "certificado de " + (v.certificateName.empty() ? "(sem nome)" : v.certificateName) +
         ", CNPJ " + (v.certificateCnpj.empty() ? "(nenhum)" : v.certificateCnpj);
}

// `holds` counts only once `checked` is true, so a check that never ran is not reported as a
// mismatch.
const char *YesNo(bool checked, bool holds) {
  if (!checked) return "não conferido";
  return holds ? "confere" : "NÃO CONFERE";
}

// Keeps the part after the last '#', or else after the last '/': "xmldsig#rsa-sha1" gives
// "rsa-sha1". The '#' has priority, and a text with neither comes back whole.
std::string AlgorithmName(const std::string &uri) {
  const size_t hash = uri.rfind('#');
  const size_t slash = uri.rfind('/');
  if (hash != std::string::npos) return uri.substr(hash + 1);
  return slash != std::string::npos ? uri.substr(slash + 1) : uri;
}

const char *FiscalCode(FiscalStatus fiscal) {
  switch (fiscal) {
    case FiscalStatus::Denied:
      return "denegada";
    case FiscalStatus::Cancelled:
      return "cancelada";
    case FiscalStatus::Rejected:
      return "rejeitada";
    case FiscalStatus::Unknown:
    case FiscalStatus::Authorised:
      break;
  }
  return nullptr;
}

// Results that say the XML is not what was signed or authorised, or cannot be checked: these
// outrank the fiscal status.
bool Fails(Outcome outcome) {
  return outcome != Outcome::Valid && outcome != Outcome::ChainNotChecked &&
         outcome != Outcome::Reformatted;
}

}  // namespace

bool Verification::MarkAsAltered() const {
  switch (outcome) {
    case Outcome::Valid:
    case Outcome::ChainNotChecked:
    case Outcome::Reformatted:
    case Outcome::NoSignature:
    case Outcome::NoProtocol:
    case Outcome::AuthorisedUnsigned:
    case Outcome::QrCodeMismatch:  // the signed content is sound: the status line says it
      return false;
    default:
      return true;
  }
}

const char *Verification::MarkText() const {
  return outcome == Outcome::AuthorisationMismatch ? "XML NÃO CONFERE COM A AUTORIZAÇÃO"
                                                   : "XML NÃO CONFERE COM A ASSINATURA";
}

const char *ResultCode(const Verification &v) {
  if (!Fails(v.outcome))
    if (const char *fiscal = FiscalCode(v.fiscal)) return fiscal;
  switch (v.outcome) {
    case Outcome::Unreadable:
      return "ilegivel";
    case Outcome::NoSignature:
      return "sem-assinatura";
    case Outcome::Altered:
      return "nao-confere";
    case Outcome::AuthorisationMismatch:
      return "nao-confere-autorizacao";
    case Outcome::AuthorisedUnsigned:
      return "sem-assinatura-conteudo-autorizado";
    case Outcome::SignatureMismatch:
      return "assinatura-nao-confere";
    case Outcome::InvalidSignature:
      return "assinatura-invalida";
    case Outcome::SignerMismatch:
      return "outro-signatario";
    case Outcome::CertificateExpired:
      return "certificado-fora-da-validade";
    case Outcome::ChainNotTrusted:
      return "cadeia-nao-confiavel";
    case Outcome::ProtocolMismatch:
      return "protocolo-nao-confere";
    case Outcome::QrCodeMismatch:
      return "qrcode-nao-confere";
    case Outcome::NoProtocol:
      return "sem-protocolo";
    case Outcome::Reformatted:
      return "reformatado";
    case Outcome::ChainNotChecked:
      return "cadeia-nao-verificada";
    case Outcome::Valid:
      return "valida";
  }
  return "?";
}

int ExitCode(const Verification &v) {
  if (v.coveredByNote) return 0;
  if (Fails(v.outcome)) return 1;
  if (v.FiscallyVoid()) return 5;
  if (v.outcome == Outcome::Reformatted) return 4;
  if (v.outcome == Outcome::ChainNotChecked) return 3;
  return 0;
}

namespace {

// What the protocol says, beside the signature's result.
std::string FiscalNote(const Verification &v) {
  switch (v.fiscal) {
    case FiscalStatus::Denied:
      return "; USO DENEGADO (protocolo " + v.protocolNumber + ", situação " + v.protocolStatus +
             ")";
    case FiscalStatus::Cancelled:
      return "; CANCELADA" + (v.cancellation.empty()
                                  ? " (situação " + v.protocolStatus + ")"
                                  : " (evento registrado, protocolo " + v.cancellation + ")");
    case FiscalStatus::Rejected:
      return "; REJEITADA pela autoridade (situação " + v.protocolStatus +
             (v.protocolReason.empty() ? "" : ": " + v.protocolReason) + ")";
    case FiscalStatus::Unknown:
    case FiscalStatus::Authorised:
      break;
  }
  return {};
}

constexpr const char *kDigValMeaning =
    "o digVal do protocolo é o resumo da assinatura (o protocolo em si não traz assinatura "
    "conferida)";

std::string SignatureLine(const Verification &v) {
  if (v.coveredByNote) return "DPS sem assinatura própria: coberta pela assinatura da NFS-e";
  // The NFS-e and its DPS are their own authorisation: there is no protocol to speak of.
  const bool semProtocolo = v.layout && v.layout->protocol.empty();
  const std::string terceiro = v.signedByThirdParty ? " (assinada por terceiro)" : "";
  if (semProtocolo && v.outcome == Outcome::Valid)
    return "Assinatura válida — " + Signer(v) + terceiro + "; cadeia até raiz confiável confere";
  if (semProtocolo && v.outcome == Outcome::ChainNotChecked)
    return "Assinatura confere com o certificado do arquivo — " + Signer(v) + terceiro +
           "; a cadeia até uma raiz confiável NÃO foi conferida (configure Certificados com a "
           "cadeia ICP-Brasil)";
  switch (v.outcome) {
    case Outcome::Valid:
      return "Assinatura válida — " + Signer(v) + "; cadeia até raiz confiável confere; " +
             kDigValMeaning;
    case Outcome::ChainNotChecked:
      return "Assinatura confere com o certificado do arquivo — " + Signer(v) +
             "; a cadeia até uma raiz confiável NÃO foi conferida (configure Certificados com a "
             "cadeia ICP-Brasil); " +
             kDigValMeaning;
    case Outcome::Reformatted:
      return "Reformatado depois de assinado: os valores são os assinados — " + Signer(v) +
             (v.chain == ChainStatus::Trusted ? "; cadeia confere" : "; cadeia não conferida");
    case Outcome::NoProtocol:
      return "Assinatura confere — " + Signer(v) + "; sem protocolo de autorização";
    case Outcome::NoSignature: {
      // What there is to compare with: a protocol without its digest; nothing, for a kind that
      // has no protocol or an event (whose registration carries no digest).
      const bool semProtocoloNoLayout =
          v.layout && (v.layout->protocol.empty() || v.layout->family == DocumentFamily::Evento);
      if (semProtocoloNoLayout) return "Sem assinatura: não há como saber se o XML foi alterado";
      if (v.hasProtocol)
        return "Sem assinatura, e o protocolo não traz o resumo (digVal) a conferir: não há como "
               "saber se o XML foi alterado";
      return "Sem assinatura e sem protocolo: não há como saber se o XML foi alterado";
    }
    case Outcome::AuthorisedUnsigned:
      return "Sem assinatura: o conteúdo é o autorizado (o resumo do elemento é o digVal do "
             "protocolo)";
    case Outcome::AuthorisationMismatch:
      return "XML NÃO CONFERE COM A AUTORIZAÇÃO: sem assinatura, e o resumo do elemento não é o "
             "digVal do protocolo";
    case Outcome::Altered:
    case Outcome::SignatureMismatch:
    case Outcome::InvalidSignature:
      return "ASSINATURA NÃO CONFERE: " + v.reason;
    case Outcome::SignerMismatch:
      return "SIGNATÁRIO NÃO CONFERE: " + v.reason;
    case Outcome::CertificateExpired:
      return "CERTIFICADO FORA DA VALIDADE: " + v.reason + " (" + Signer(v) + ")";
    case Outcome::ChainNotTrusted:
      return "CADEIA NÃO CONFERE: " + v.reason;
    case Outcome::ProtocolMismatch:
      return "AUTORIZAÇÃO NÃO CONFERE: " + v.reason;
    case Outcome::QrCodeMismatch:
      return "QR CODE NÃO CONFERE: " + v.reason;
    case Outcome::Unreadable:
      return "Não foi possível conferir a assinatura: " + v.reason;
  }
  return {};
}

}  // namespace

std::string StatusLine(const Verification &v) { return SignatureLine(v) + FiscalNote(v); }

std::string DetailsText(const Verification &v) {
  // The preview shows the status line above these lines: it is not repeated here.
  std::string text = "Chave: " + (v.key.empty() ? "(não encontrada)" : v.key) + "\n";
  if (!v.issuerDocument.empty()) text += "Emitente: CNPJ/CPF " + v.issuerDocument + "\n";
  if (!v.emission.empty()) text += "Emissão: " + v.emission + "\n";
  text += "\nAssinatura\n";
  if (v.outcome == Outcome::NoSignature || v.outcome == Outcome::Unreadable) {
    text += "  não conferida\n";
  } else {
    text += "  Método: " + AlgorithmName(v.signatureMethod) + ", resumo " +
            AlgorithmName(v.digestMethod) + ", forma canônica " +
            AlgorithmName(v.canonicalization) + "\n";
    text += "  Resumo (DigestValue): " + v.digestValue + "\n";
    text += std::string("  Resumo do elemento assinado: ") +
            YesNo(v.digestChecked, v.digestMatches) + "\n";
    text += std::string("  Valor da assinatura: ") + YesNo(v.signatureChecked, v.signatureMatches) +
            "\n";
  }
  text += "\nCertificado\n";
  if (!v.hasCertificate) {
    text += "  não encontrado\n";
  } else {
    text += "  Titular: " + v.certificateName + "\n";
    text +=
        "  CNPJ/CPF do titular: " + (v.certificateCnpj.empty() ? "(nenhum)" : v.certificateCnpj) +
        "\n";
    text += "  Emitido por: " + v.certificateIssuer + "\n";
    text += "  Número de série: " + v.certificateSerial + "\n";
    text += "  Validade: de " + DateTime(v.notBefore) + " a " + DateTime(v.notAfter) + "\n";
    switch (v.chain) {
      case ChainStatus::NotChecked:
        text +=
            "  Cadeia: não conferida (sem pasta de certificados confiáveis, configuração "
            "Certificados)\n";
        break;
      case ChainStatus::Trusted:
        text += "  Cadeia: confere com os certificados confiáveis\n";
        break;
      case ChainStatus::NotTrusted:
        text += "  Cadeia: NÃO CONFERE (" + v.chainMessage + ")\n";
        break;
    }
  }
  text += "\nProtocolo de autorização\n";
  if (!v.hasProtocol) {
    text += "  não encontrado\n";
  } else {
    text += "  Número: " + v.protocolNumber + ", situação " + v.protocolStatus + "\n";
    text += "  Chave: " + v.protocolKey + "\n";
    text += "  Resumo autorizado (digVal): " + v.protocolDigest + "\n";
    if (!v.cancellation.empty())
      text += "  Cancelamento registrado: protocolo " + v.cancellation + "\n";
  }
  if (v.hasQrCode) {
    text += "\nQR Code (não assinado)\n";
    text += "  Chave: " + (v.qrCodeKey.empty() ? std::string("(não encontrada)") : v.qrCodeKey) +
            (v.qrCodeKey == v.key ? " (a do documento)" : " (NÃO é a do documento)") + "\n";
    const std::string uf(SiglaDaUf(std::string_view(v.key).substr(0, 2)));
    if (v.qrCodeInTable)
      text += "  Endereço: " + v.qrCodeHost + " (o de consulta de " + uf + " na tabela nacional)\n";
    else if (v.qrCodeExpected.empty())
      text +=
          "  Endereço: " + v.qrCodeHost + " (estado ou ambiente sem endereço na tabela nacional)\n";
    else
      text += "  Endereço: " + v.qrCodeHost + " (NÃO está na tabela nacional: a consulta de " + uf +
              " é " + v.qrCodeExpected + "; os estados às vezes mudam o endereço)\n";
    text += "  O restante do QR Code só o CSC do emitente, que o arquivo não traz, confere\n";
  }
  return text;
}

}  // namespace lumidoc::verify
