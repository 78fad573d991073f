// Conectar_quorvel and Vendedor as C++ calls behind the exports. The database connection, the
// data module and the salesperson window take the place of ConexaoIndisponivel.cpp; until
// they are built, both fail with EIndisponivel.
#pragma once

#include <stdexcept>
#include <string_view>

namespace quorvel {

// A function that this build of the library does not provide yet.
class EIndisponivel : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Connects to the database under the alias `Conexao` and makes the new data module current.
void Conectar(std::string_view Conexao);

// Shows the salesperson window modally.
void MostrarVendedor();

}  // namespace quorvel
