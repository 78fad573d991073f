// The "Pix copia e cola" text of a boleto híbrido: the bank makes it at registration and the
// library only checks it (EMV fields and CRC) before printing its QR code.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvel {

// CRC-16/CCITT-FALSE: polynomial 0x1021, initial 0xFFFF, no reflection, no final XOR.
uint16_t CrcPix(std::string_view texto);

// The CRC as the text writes it: four upper-case hex digits, leading zeros kept.
std::string CrcPixTexto(std::string_view texto);

// Throws InputError with the reason when `pix` is not a well-formed Pix text: EMV fields of a
// two-digit id, a two-digit length and the value; "000201" first; field 26 holding
// "br.gov.bcb.pix" (either case) in its sub-field 00; currency "986"; country "BR"; field 63
// last, of length 4, equal to the CRC of the text up to and including "6304".
void VerificarPix(std::string_view pix);

}  // namespace quorvel
