// A minimal HTTP/1.0 client over loopback, for the tests and the benchmark of the local service.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <string>

namespace lumidoc::testing {

// A port of loopback that nothing listens on now.
inline int PortaLivre() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in endereco{};
  endereco.sin_family = AF_INET;
  endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr *>(&endereco), sizeof endereco);
  socklen_t tamanho = sizeof endereco;
  getsockname(fd, reinterpret_cast<sockaddr *>(&endereco), &tamanho);
  close(fd);
  return ntohs(endereco.sin_port);
}

inline int Conectar(int porta) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in endereco{};
  endereco.sin_family = AF_INET;
  endereco.sin_port = htons(static_cast<uint16_t>(porta));
  endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr *>(&endereco), sizeof endereco) != 0) {
    close(fd);
    return -1;
  }
  timeval espera{20, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &espera, sizeof espera);
  return fd;
}

struct RespostaHttp {
  int codigo = 0;
  std::string cabecalhos, corpo;
};

// One request over its own connection (HTTP/1.0: the server closes after the answer).
inline RespostaHttp Pedir(int porta, const std::string &metodo, const std::string &caminho,
                          const std::string &corpo = {}, const std::string &extra = {}) {
  RespostaHttp r;
  const int fd = Conectar(porta);
  if (fd < 0) return r;
  const std::string pedido = metodo + " " + caminho + " HTTP/1.0\r\nHost: 127.0.0.1\r\n" + extra +
                             "Content-Length: " + std::to_string(corpo.size()) + "\r\n\r\n" + corpo;
  for (size_t enviado = 0; enviado < pedido.size();) {
    const ssize_t n = send(fd, pedido.data() + enviado, pedido.size() - enviado, MSG_NOSIGNAL);
    if (n <= 0) break;
    enviado += static_cast<size_t>(n);
  }
  std::string tudo;
  char buffer[65536];
  for (ssize_t n; (n = recv(fd, buffer, sizeof buffer, 0)) > 0;)
    tudo.append(buffer, static_cast<size_t>(n));
  close(fd);
  const size_t fim = tudo.find("\r\n\r\n");
  if (tudo.rfind("HTTP/1.", 0) != 0 || fim == std::string::npos) return r;
  r.codigo = std::stoi(tudo.substr(9, 3));
  r.cabecalhos = tudo.substr(0, fim);
  r.corpo = tudo.substr(fim + 4);
  return r;
}

}  // namespace lumidoc::testing
