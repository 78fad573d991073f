// Brivent.ini and the stored passwords on any input (seeds: fuzz/corpus/fuzz_brivent_ini): reading
// must never crash, every value read must be valid UTF-8, and Decrypt either gives a text or
// refuses with PasswordFormatError.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "IniBrivent.h"
#include "TextoUtf8.h"
#include "UnitModulo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char *>(data), size);
  const quorvel::IniFile ini = quorvel::IniFile::DeTexto(bytes);
  for (const char *secao : {"BRIVENT", "brivent", "", "DEMO"})
    for (const char *chave : {"Usuário", "USUÁRIO", "Servidor", "BD", "Senha", "Driver"}) {
      const std::string v = ini.ReadString(secao, chave);
      if (!quorvel::texto::Utf8Valido(v)) std::abort();
      try {
        const std::string senha = quorvel::Decrypt(v, quorvel::ChaveSenha());
        if (!quorvel::texto::Utf8Valido(senha)) std::abort();
      } catch (const quorvel::PasswordFormatError &) {
      }
    }
  try {
    (void)quorvel::Decrypt(bytes, quorvel::ChaveSenha());
  } catch (const quorvel::PasswordFormatError &) {
  }
  return 0;
}
