// Where the QR code of an NFC-e must lead: the consultation address that each state publishes,
// for production and homologation, as the national table lists them. States change them now and
// then, so an address that differs is "not in the table", not proof of a forgery.
#pragma once

#include <string>
#include <string_view>

namespace lumidoc::verify {

// The state's consultation address for `tpAmb` (1 production, 2 homologation) as host and path,
// without the scheme ("www.nfce.fazenda.sp.gov.br/qrcode"); `codigoUf` is the IBGE code that
// opens the access key ("35"). Empty for an unknown state or environment.
std::string_view EnderecoDeConsultaNfce(std::string_view codigoUf, std::string_view tpAmb);

// The state's abbreviation ("SP") of an IBGE code, or "" when there is none.
std::string_view SiglaDaUf(std::string_view codigoUf);

// Whether the QR code's `url` leads to `esperado` (host and path; scheme, the host's letter case,
// a trailing "/" and the query aside).
bool LevaAoEndereco(std::string_view url, std::string_view esperado);

}  // namespace lumidoc::verify
