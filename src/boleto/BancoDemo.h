// The embedded demo billing database: an SQLite file with VENDEDOR and CONTA_FIN
// (examples/boleto/demo/faturamento.sql) and a Brivent.ini beside it with two aliases:
// "DEMO" (Qt's SQLite driver) and "DEMO_ODBC" (the SQLite3 ODBC driver of unixODBC, the code
// path of SQL Server). Used by quorvel-demo and by the database tests. Needs a Qt application
// object (QCoreApplication at least).
#pragma once

#include <stdexcept>
#include <string>

namespace quorvel::demo {

struct DemoBank {
  std::string Pasta;
  std::string BD;          // Pasta + "/faturamento.db"
  std::string BriventIni;  // Pasta + "/Brivent.ini"
};

// The login and password written (encoded) for both aliases; SQLite ignores them.
inline constexpr const char *kUsuario = "demo";
inline constexpr const char *kSenha = "demo1234";

// Creates `pasta` if needed and writes a fresh database and Brivent.ini into it (an earlier
// database there is replaced). std::runtime_error with the reason on failure.
DemoBank CriarBancoDemo(const std::string &pasta);

}  // namespace quorvel::demo
