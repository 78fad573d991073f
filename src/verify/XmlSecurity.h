// libxmlsec1 and its OpenSSL engine, set up once. Internal to the verifier.
#pragma once

#include <string>

namespace lumidoc::verify {

// Initialises libxml2, libxmlsec1 and its OpenSSL engine once per process (thread-safe), and
// keeps their error printing off standard error. Raises std::runtime_error when the library
// cannot be set up.
void EnsureXmlSecurity();

// The message of the last libxmlsec1 error on this thread (empty when none), and its reset.
std::string LastXmlSecError();
void ClearXmlSecError();

}  // namespace lumidoc::verify
