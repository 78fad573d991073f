// The local service for web ERPs: `lumidoc --servir [ENDEREÇO:]PORTA` answers
//   POST /pdf        the XML in the body; the PDF back, or a JSON error with a 4xx code
//   POST /verificar  the XML in the body; the JSON of `--verificar --json`
//   GET  /saude      {"status": "ok"}
// on every core: worker processes share the listening socket, each keeps its components and
// parsed templates from request to request. Bodies, connections and the time a connection may
// idle are bounded. It listens on loopback unless told otherwise, and any other address needs a
// token, which every request must then carry as "Authorization: Bearer <token>".
#pragma once

#include <cstdio>
#include <string>

namespace lumidoc::viewer {

struct OpcoesServico {
  std::string endereco = "127.0.0.1:8080";  // "PORTA", "IPv4:PORTA" or "[IPv6]:PORTA"
  std::string token;                        // "" for none (loopback only)
  int trabalhos = 1;                        // worker processes
  std::string certificados;                 // trusted certificates for /verificar
};

// The token in a file (its first line, blanks around it removed). Raises std::runtime_error
// naming the file when it cannot be read or holds no token.
std::string LerToken(const std::string &arquivo);

// Serves until SIGTERM or SIGINT, one line per request on `err`. Returns 0 when stopped, 1 or 2
// (the message on `err`) when it cannot listen (2: the address or the missing token).
int Servir(const OpcoesServico &opcoes, std::FILE *err);

}  // namespace lumidoc::viewer
