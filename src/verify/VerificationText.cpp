// What the user reads of a verification: the status line and the details.
#include <cstdio>
#include <string>

#include "SignatureVerifier.h"

namespace lumidoc::verify {

namespace {

std::string DateTime(std::time_t when) {
  if (when == 0) return "?";
  std::tm tm{};
  gmtime_r(&when, &tm);
  char text[64];
  std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d UTC", tm.tm_mday, tm.tm_mon + 1,
                tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
  return text;
}

std::string Signer(const Verification &v) {
  return "certificado de " + (v.certificateName.empty() ? "(sem nome)" : v.certificateName) +
         ", CNPJ " + (v.certificateCnpj.empty() ? "(nenhum)" : v.certificateCnpj);
}

const char *YesNo(bool checked, bool holds) {
  if (!checked) return "não conferido";
  return holds ? "confere" : "NÃO CONFERE";
}

std::string AlgorithmName(const std::string &uri) {
  const size_t hash = uri.rfind('#');
  const size_t slash = uri.rfind('/');
  if (hash != std::string::npos) return uri.substr(hash + 1);
  return slash != std::string::npos ? uri.substr(slash + 1) : uri;
}

}  // namespace

const char *OutcomeCode(Outcome outcome) {
  switch (outcome) {
    case Outcome::Unreadable:
      return "ilegivel";
    case Outcome::NoSignature:
      return "sem-assinatura";
    case Outcome::Altered:
      return "alterado";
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
    case Outcome::NoProtocol:
      return "sem-protocolo";
    case Outcome::Valid:
      return "valida";
  }
  return "?";
}

std::string StatusLine(const Verification &v) {
  switch (v.outcome) {
    case Outcome::Valid:
      return "Assinatura válida — " + Signer(v) +
             (v.signedByThirdParty ? " (assinada por terceiro)" : "") +
             (*v.kind.protocol != '\0' ? "; autorização confere" : "") +
             (v.chain == ChainStatus::Trusted ? "; cadeia confere" : "");
    case Outcome::NoProtocol:
      return "Assinatura válida — " + Signer(v) + "; sem protocolo de autorização";
    case Outcome::NoSignature:
      return "Sem assinatura: não há como saber se o XML foi alterado";
    case Outcome::Altered:
      return "ASSINATURA NÃO CONFERE: " + v.reason;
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
    case Outcome::Unreadable:
      return "Não foi possível conferir a assinatura: " + v.reason;
  }
  return {};
}

std::string DetailsText(const Verification &v) {
  std::string text = StatusLine(v) + "\n\n";
  text += "Chave: " + (v.key.empty() ? "(não encontrada)" : v.key) + "\n";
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
  }
  return text;
}

}  // namespace lumidoc::verify
