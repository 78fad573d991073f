#include "ServidorTdsFalso.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace quorvel::teste {

namespace {

using Relogio = std::chrono::steady_clock;

constexpr uint8_t kPreLogin = 0x12, kLogin7 = 0x10, kResposta = 0x04;

int Restante(Relogio::time_point fim) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(fim - Relogio::now());
  return ms.count() > 0 ? int(ms.count()) : 0;
}

// Reads exactly n bytes before `fim`; false on a closed connection or the time limit.
bool Ler(int s, uint8_t *p, size_t n, Relogio::time_point fim) {
  while (n > 0) {
    pollfd f{s, POLLIN, 0};
    if (poll(&f, 1, Restante(fim)) <= 0) return false;
    const ssize_t k = recv(s, p, n, 0);
    if (k <= 0) return false;
    p += k;
    n -= size_t(k);
  }
  return true;
}

// One message of the client (its packets joined): the type and the payload.
bool LerMensagem(int s, uint8_t &tipo, std::vector<uint8_t> &dados, Relogio::time_point fim) {
  dados.clear();
  for (;;) {
    uint8_t cabecalho[8];
    if (!Ler(s, cabecalho, 8, fim)) return false;
    tipo = cabecalho[0];
    const size_t tamanho = size_t(cabecalho[2]) << 8 | cabecalho[3];
    if (tamanho < 8) return false;
    const size_t antes = dados.size();
    dados.resize(antes + tamanho - 8);
    if (!Ler(s, dados.data() + antes, tamanho - 8, fim)) return false;
    if (cabecalho[1] & 0x01) return true;  // end of message
  }
}

void Enviar(int s, const std::vector<uint8_t> &dados) {
  std::vector<uint8_t> pacote = {
      kResposta, 0x01, uint8_t((dados.size() + 8) >> 8), uint8_t(dados.size() + 8), 0, 0, 1, 0};
  pacote.insert(pacote.end(), dados.begin(), dados.end());
  (void)send(s, pacote.data(), pacote.size(), MSG_NOSIGNAL);
}

// The pre-login answer: a version, and no encryption.
std::vector<uint8_t> RespostaPreLogin() {
  return {0x00, 0x00, 11,   0x00, 6,                  // VERSION at 11, 6 bytes
          0x01, 0x00, 17,   0x00, 1,                  // ENCRYPTION at 17, 1 byte
          0xFF,                                       // end of the options
          0x10, 0x00, 0x10, 0x00, 0x00, 0x00, 0x02};  // 16.0.4096.0; ENCRYPT_NOT_SUP
}

uint16_t U16(const std::vector<uint8_t> &d, size_t i) {
  if (i + 2 > d.size()) throw std::out_of_range("LOGIN7 curto");
  return uint16_t(d[i] | d[i + 1] << 8);
}

// A text of LOGIN7 from its offset/length pair at `campo`: UTF-16LE, as UTF-8. The password's
// bytes are obfuscated by the client: each had its nibbles swapped, then XOR 0xA5.
std::string Texto(const std::vector<uint8_t> &d, size_t campo, bool senha = false) {
  const size_t inicio = U16(d, campo), caracteres = U16(d, campo + 2);
  if (inicio + caracteres * 2 > d.size()) throw std::out_of_range("LOGIN7 curto");
  std::u16string u;
  for (size_t i = 0; i < caracteres; ++i) {
    uint8_t b[2] = {d[inicio + 2 * i], d[inicio + 2 * i + 1]};
    if (senha)
      for (uint8_t &x : b) {
        x ^= 0xA5;
        x = uint8_t(x << 4 | x >> 4);
      }
    u += char16_t(b[0] | b[1] << 8);
  }
  std::string s;
  for (size_t i = 0; i < u.size(); ++i) {
    char32_t c = u[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < u.size())
      c = 0x10000 + ((c - 0xD800) << 10) + (char32_t(u[++i]) - 0xDC00);
    if (c < 0x80) {
      s += char(c);
    } else if (c < 0x800) {
      s += char(0xC0 | c >> 6), s += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      s += char(0xE0 | c >> 12), s += char(0x80 | (c >> 6 & 0x3F)), s += char(0x80 | (c & 0x3F));
    } else {
      s += char(0xF0 | c >> 18), s += char(0x80 | (c >> 12 & 0x3F));
      s += char(0x80 | (c >> 6 & 0x3F)), s += char(0x80 | (c & 0x3F));
    }
  }
  return s;
}

}  // namespace

ServidorTdsFalso::ServidorTdsFalso(std::chrono::milliseconds limite) {
  socket_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t n = sizeof a;
  if (socket_ < 0 || bind(socket_, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 ||
      listen(socket_, 4) != 0 || getsockname(socket_, reinterpret_cast<sockaddr *>(&a), &n) != 0)
    throw std::runtime_error("servidor TDS falso: não abriu a porta");
  porta_ = ntohs(a.sin_port);
  thread_ = std::thread([this, fim = Relogio::now() + limite] { Servir(fim); });
}

ServidorTdsFalso::~ServidorTdsFalso() {
  if (thread_.joinable()) thread_.join();
  if (socket_ >= 0) close(socket_);
}

void ServidorTdsFalso::Parar() {
  parar_ = true;
  shutdown(socket_, SHUT_RDWR);  // wakes the poll below
}

std::optional<LoginTds> ServidorTdsFalso::Login() {
  if (thread_.joinable()) thread_.join();
  return login_;
}

void ServidorTdsFalso::Servir(Relogio::time_point fim) {
  while (!login_ && !parar_ && Restante(fim) > 0) {
    pollfd f{socket_, POLLIN, 0};
    if (poll(&f, 1, Restante(fim)) <= 0 || parar_) break;
    const int c = accept4(socket_, nullptr, nullptr, SOCK_CLOEXEC);
    if (c < 0) continue;
    ++conexoes_;
    uint8_t tipo = 0;
    std::vector<uint8_t> dados;
    while (LerMensagem(c, tipo, dados, fim)) {
      if (tipo == kPreLogin) {
        Enviar(c, RespostaPreLogin());
      } else if (tipo == kLogin7) {
        try {
          // Offset/length pairs from byte 36: host, user, password, application, server,
          // extension, client library, language, database.
          login_ = LoginTds{Texto(dados, 40), Texto(dados, 44, true), Texto(dados, 52),
                            Texto(dados, 68)};
        } catch (const std::out_of_range &) {
        }
        break;
      } else {
        break;
      }
    }
    close(c);
  }
}

}  // namespace quorvel::teste
