// Arbitrary bytes verified as a file of fiscal documents: every input gives results (Unreadable
// for what cannot be parsed safely) and never crashes, hangs or touches memory it does not own.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "SignatureVerifier.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const lumidoc::verify::SignatureVerifier verifier;
  const std::string_view bytes(reinterpret_cast<const char *>(data), size);
  size_t total = 0;
  for (const auto &v : verifier.VerifyFile(bytes))
    total += v.reason.size() + lumidoc::verify::StatusLine(v).size() +
             lumidoc::verify::DetailsText(v).size();
  return total == SIZE_MAX ? 1 : 0;
}
