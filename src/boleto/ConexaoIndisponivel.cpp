// This build has no database yet: the database connection brings the real Conectar and
// MostrarVendedor. Bank "104" of GerarBoleto meanwhile fails with its own "not connected"
// message, since no data module is ever made current.
#include "Conexao.h"

namespace quorvel {

void Conectar(std::string_view) {
  throw EIndisponivel(
      "A conexão com o banco de dados ainda não está disponível nesta versão da biblioteca "
      "quorvel: Conectar_quorvel não conectou. Os boletos dos bancos 001, 003, 033, 237, 341 e "
      "422 não precisam de banco de dados; o banco 104 precisa.");
}

void MostrarVendedor() {
  throw EIndisponivel(
      "A janela de vendedores ainda não está disponível nesta versão da biblioteca quorvel: "
      "ela precisa da conexão com o banco de dados, que esta versão ainda não tem.");
}

}  // namespace quorvel
