// A fake SQL Server for the tests: on 127.0.0.1 only, on a port of its own, it answers the
// client's pre-login (no encryption), reads the LOGIN7 packet and decodes what the client
// sent (user name, password, server, database), then closes the connection, so the client
// sees a failed login. It stops by itself after the first login or after a time limit, or
// when told to.
#pragma once

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>

namespace quorvel::teste {

struct LoginTds {
  std::string Usuario, Senha, Servidor, BD;
};

class ServidorTdsFalso {
 public:
  explicit ServidorTdsFalso(std::chrono::milliseconds limite = std::chrono::seconds(15));
  ~ServidorTdsFalso();
  ServidorTdsFalso(const ServidorTdsFalso &) = delete;
  ServidorTdsFalso &operator=(const ServidorTdsFalso &) = delete;

  int Porta() const { return porta_; }
  // Waits until the server has stopped; the login it decoded, if one arrived.
  std::optional<LoginTds> Login();
  // Stops waiting for a client (when the test knows none will come).
  void Parar();
  // Connections accepted so far.
  int Conexoes() const { return conexoes_; }

 private:
  void Servir(std::chrono::steady_clock::time_point fim);

  int socket_ = -1;
  int porta_ = 0;
  std::atomic<int> conexoes_{0};
  std::atomic<bool> parar_{false};
  std::optional<LoginTds> login_;
  std::thread thread_;
};

}  // namespace quorvel::teste
