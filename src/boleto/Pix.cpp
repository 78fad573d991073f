#include "Pix.h"

#include "Boleto.h"
#include "TextoUtf8.h"

namespace quorvel {

namespace {

[[noreturn]] void Recusar(const std::string &motivo) {
  throw InputError("Pix copia e cola inválido: " + motivo + ".");
}

bool DoisDigitos(std::string_view s, size_t i, int &valor) {
  if (i + 2 > s.size() || s[i] < '0' || s[i] > '9' || s[i + 1] < '0' || s[i + 1] > '9')
    return false;
  valor = (s[i] - '0') * 10 + (s[i + 1] - '0');
  return true;
}

struct EmvField {
  int id = -1;
  std::string_view valor;
  size_t inicio = 0;  // of its id
};

// The next field from `i`; refuses a field cut short.
EmvField LerCampo(std::string_view s, size_t &i, std::string_view onde) {
  EmvField f;
  int tamanho = 0;
  f.inicio = i;
  if (!DoisDigitos(s, i, f.id) || !DoisDigitos(s, i + 2, tamanho))
    Recusar("campo " + std::string(onde) +
            "sem identificador e tamanho de dois dígitos na posição " + std::to_string(i + 1));
  if (i + 4 + size_t(tamanho) > s.size())
    Recusar("o campo " + std::string(onde) + (f.id < 10 ? "0" : "") + std::to_string(f.id) +
            " declara " + std::to_string(tamanho) + " caracteres, mas o texto termina antes");
  f.valor = s.substr(i + 4, size_t(tamanho));
  i += 4 + size_t(tamanho);
  return f;
}

bool IgualSemCaixa(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i];
    if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
    if (x != b[i]) return false;
  }
  return true;
}

}  // namespace

uint16_t CrcPix(std::string_view texto) {
  uint16_t crc = 0xFFFF;
  for (unsigned char c : texto) {
    crc ^= uint16_t(c << 8);
    for (int k = 0; k < 8; ++k)
      crc = (crc & 0x8000) ? uint16_t((crc << 1) ^ 0x1021) : uint16_t(crc << 1);
  }
  return crc;
}

std::string CrcPixTexto(std::string_view texto) {
  static const char kHex[] = "0123456789ABCDEF";
  const uint16_t crc = CrcPix(texto);
  return {kHex[crc >> 12], kHex[(crc >> 8) & 15], kHex[(crc >> 4) & 15], kHex[crc & 15]};
}

void VerificarPix(std::string_view pix) {
  if (pix.empty()) Recusar("o texto está vazio");
  if (!texto::Utf8Valido(pix)) Recusar("o texto não é UTF-8 válido");
  bool conta = false, moeda = false, pais = false, crc = false;
  size_t i = 0;
  bool primeiro = true;
  while (i < pix.size()) {
    if (crc) Recusar("o campo 63 (CRC) deve ser o último");
    const EmvField f = LerCampo(pix, i, "");
    if (primeiro && (f.id != 0 || f.valor != "01"))
      Recusar("o texto deve começar pelo campo 00 com o valor 01 (000201)");
    primeiro = false;
    if (f.id == 26) {
      for (size_t j = 0; j < f.valor.size();) {
        const EmvField sub = LerCampo(f.valor, j, "26, sub");
        if (sub.id == 0 && IgualSemCaixa(sub.valor, "br.gov.bcb.pix")) conta = true;
      }
      if (!conta) Recusar("o campo 26 não tem o subcampo 00 \"br.gov.bcb.pix\"");
    } else if (f.id == 53) {
      if (f.valor != "986")
        Recusar("a moeda (campo 53) deve ser 986, não '" + std::string(f.valor) + "'");
      moeda = true;
    } else if (f.id == 58) {
      if (f.valor != "BR")
        Recusar("o país (campo 58) deve ser BR, não '" + texto::ParaMensagem(f.valor) + "'");
      pais = true;
    } else if (f.id == 62) {
      for (size_t j = 0; j < f.valor.size();) LerCampo(f.valor, j, "62, sub");
    } else if (f.id == 63) {
      if (f.valor.size() != 4) Recusar("o CRC (campo 63) deve ter 4 dígitos hexadecimais");
      for (char c : f.valor)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')))
          Recusar("o CRC (campo 63) '" + texto::ParaMensagem(f.valor) +
                  "' deve ter 4 dígitos hexadecimais maiúsculos");
      const std::string calculado = CrcPixTexto(pix.substr(0, f.inicio + 4));
      if (f.valor != calculado)
        Recusar("o CRC (campo 63) é " + std::string(f.valor) + ", mas o calculado é " + calculado);
      crc = true;
    }
  }
  if (!conta) Recusar("falta o campo 26 (conta Pix, \"br.gov.bcb.pix\")");
  if (!moeda) Recusar("falta o campo 53 (moeda 986)");
  if (!pais) Recusar("falta o campo 58 (país BR)");
  if (!crc) Recusar("falta o campo 63 (CRC) no fim");
}

}  // namespace quorvel
