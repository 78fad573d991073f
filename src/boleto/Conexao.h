// Conectar_quorvel and Vendedor as C++ calls behind the exports.
//
// Repeated connections: every Conectar creates a new data module (DM, DM_1, DM_2, ...). When it
// connects it becomes the current one and the earlier module is closed and released as soon
// as no running call uses it; when it fails, the earlier module (if any) stays current and the
// new one is released. The salesperson window and bank "104" always use the current module.
//
// Threads: Conectar may be called from any thread, by several at once: the calls run one at a
// time, the first making the library's Qt application object (when the host has none) and
// setting up the SQL drivers, and the last one that connects is current. Vendedor and bank
// "104" of GerarBoleto run on the thread that made the current connection (Vendedor also needs
// it to be the thread of the Qt application); from any other thread they fail with
// DatabaseError. The other banks need no database and may run on any thread at once.
#pragma once

#include <stdexcept>
#include <string_view>

namespace quorvel {

// A function that cannot run here (no display for the window).
class UnavailableError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Connects to the database under the alias `Conexao` and makes the new data module current.
// Shows every problem to the user (Mensagem.h) and asks the host to end; then throws
// ConfigurationError or DatabaseError with the messages.
void Conectar(std::string_view Conexao);

// Shows the salesperson window modally; returns when the user has closed it.
void MostrarVendedor();

}  // namespace quorvel
