// GerarBoleto by named fields and the Pix check on any input: never a crash, the result
// untouched on failure, and every code returned with the national layout, the bank's code at
// its head and a NUL-terminated nosso número.
// Input: 8 bytes of Vencimento (a double), 8 of Valor, then Banco, Agencia, Conta, Carteira,
// Modalidade, CodigoBeneficiario, Posto, NossoNumero, Parcela and a Pix text, separated by '\n'.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "../../tests/boleto/ValidadorBoleto.h"
#include "Boleto.h"
#include "Pix.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 16) return 0;
  quorvel::BoletoFields f;
  std::memcpy(&f.Vencimento, data, 8);
  std::memcpy(&f.Valor, data + 8, 8);
  std::string_view resto(reinterpret_cast<const char *>(data + 16), size - 16);
  std::string_view campos[10];
  for (int i = 0; i < 10; ++i) {
    const size_t fim = i == 9 ? std::string_view::npos : resto.find('\n');
    campos[i] = resto.substr(0, fim);
    resto = fim == std::string_view::npos ? std::string_view() : resto.substr(fim + 1);
  }
  f.Banco = campos[0];
  f.Agencia = campos[1];
  f.Conta = campos[2];
  f.Carteira = campos[3];
  f.Modalidade = campos[4];
  f.CodigoBeneficiario = campos[5];
  f.Posto = campos[6];
  f.NossoNumero = campos[7];
  f.Parcela = campos[8];
  try {
    quorvel::VerificarPix(campos[9]);
  } catch (const quorvel::InputError &) {
  }
  if (f.Banco == "104" && f.CodigoBeneficiario.empty()) return 0;  // needs the database
  quorvel::BoletoResult r, antes;
  std::memset(&r, 0x5A, sizeof r);
  antes = r;
  try {
    quorvel::GerarBoleto(f, r, nullptr);
  } catch (const std::exception &) {
    if (std::memcmp(&r, &antes, sizeof r) != 0) std::abort();
    return 0;
  }
  if (std::memchr(r.NossoNumero, '\0', sizeof r.NossoNumero) == nullptr) std::abort();
  for (const auto &item : r.Resultado.item)
    if (std::memchr(item, '\0', sizeof item) == nullptr) std::abort();
  const std::string_view cb = r.Resultado.item[0], ln = r.Resultado.item[1];
  if (!validador::ErroCodigoBarras(cb).empty()) std::abort();
  if (!validador::ErroLinhaDigitavel(ln, cb).empty()) std::abort();
  if (cb.substr(0, 3) != f.Banco) std::abort();
  return 0;
}
