// GerarBoleto on any input: it must never crash, must leave the result untouched when it
// fails, and every bar code and line it returns must have the national layout and check digits.
// Input: 8 bytes of DataVenc (a double), 8 of ValorDoc, then the six texts separated by '\n'.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "../../tests/boleto/ValidadorBoleto.h"
#include "Boleto.h"

namespace {

class TDMEco : public quorvel::DataModuleBase {
 public:
  // The beneficiary code is the account itself: the fuzzer reaches every width of it.
  std::string ContaFinIdentCob(std::string_view, std::string_view conta) override {
    return std::string(conta);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 16) return 0;
  quorvel::BoletoInput e;
  std::memcpy(&e.DataVenc, data, 8);
  std::memcpy(&e.ValorDoc, data + 8, 8);
  const std::string_view resto(reinterpret_cast<const char *>(data + 16), size - 16);
  std::string_view campos[6];
  size_t inicio = 0;
  for (int i = 0; i < 6; ++i) {
    const size_t fim = i == 5 ? resto.size() : resto.find('\n', inicio);
    if (fim == std::string_view::npos) {
      campos[i] = resto.substr(inicio);
      inicio = resto.size();
      continue;
    }
    campos[i] = resto.substr(inicio, fim - inicio);
    inicio = fim + 1 > resto.size() ? resto.size() : fim + 1;
  }
  e.BcoCedente = campos[0];
  e.AgCedente = campos[1];
  e.ContaCedente = campos[2];
  e.Carteira = campos[3];
  e.NossoNum = campos[4];
  e.Convenio = campos[5];

  TDMEco dm;
  TResultArray r, antes;
  std::memset(&r, 0x5A, sizeof r);
  antes = r;
  try {
    quorvel::GerarBoleto(e, r, &dm);
  } catch (const std::exception &) {
    if (std::memcmp(&r, &antes, sizeof r) != 0) std::abort();
    return 0;
  }
  for (const auto &item : r.item)
    if (std::memchr(item, '\0', sizeof item) == nullptr) std::abort();
  const std::string_view cb = r.item[0], ln = r.item[1];
  if (cb.empty()) {
    if (!ln.empty() || r.item[2][0] || r.item[5][0]) std::abort();  // an unknown bank
    return 0;
  }
  if (!validador::ErroCodigoBarras(cb).empty()) std::abort();
  if (!validador::ErroLinhaDigitavel(ln, cb).empty()) std::abort();
  if (cb.substr(4, 1) != r.item[5]) std::abort();
  return 0;
}
