// What GerarBoleto needs of the billing data module TDM: the one lookup of bank "104". The
// data module derives from DataModuleBase and Conectar_quorvel makes it current; every other bank
// needs no data module at all.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quorvel {

// A database failure (or no database). Database errors of the data module derive from it, so
// that the C interface reports them as QUORVEL_ERRO_BANCO_DE_DADOS.
class DatabaseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class DataModuleBase {
 public:
  virtual ~DataModuleBase() = default;

  // "select ContaFinIdentCob from CONTA_FIN with(nolock) where BcoNum = :BcoNum and
  // ContaFinCCorNum = :ContaFinCCorNum", both parameters as text: the column of the first row,
  // the empty text when there is no row. Throws (DatabaseError or derived) on a database error.
  virtual std::string ContaFinIdentCob(std::string_view BcoNum,
                                       std::string_view ContaFinCCorNum) = 0;
};

// The current data module (DM), or null before any Conectar_quorvel. The returned
// pointer keeps the module alive while the caller uses it, even if it is replaced meanwhile.
std::shared_ptr<DataModuleBase> DMAtual();

// Makes `dm` the current data module (null: none). Conectar_quorvel calls it; tests call it
// with a fake.
void DefinirDMAtual(std::shared_ptr<DataModuleBase> dm);

// Runs dm.ContaFinIdentCob with every other lookup of this process held off: the data module's
// one general-purpose query must not be used by two calls at once.
std::string ConsultarContaFinIdentCob(DataModuleBase &dm, std::string_view BcoNum,
                                      std::string_view ContaFinCCorNum);

}  // namespace quorvel
