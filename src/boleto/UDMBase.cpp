#include "UDMBase.h"

#include <mutex>
#include <utility>

namespace quorvel {

namespace {
std::mutex g_dm_mutex;
// Never destroyed: at the end of the process the data module would close its connection after
// Qt's own globals are gone. A host that ends cleanly releases it with DefinirDMAtual(nullptr)
// (the library does it when the Qt application object is destroyed).
std::shared_ptr<DataModuleBase> &g_dm = *new std::shared_ptr<DataModuleBase>;
std::mutex g_consulta_mutex;
}  // namespace

std::shared_ptr<DataModuleBase> DMAtual() {
  std::lock_guard lock(g_dm_mutex);
  return g_dm;
}

void DefinirDMAtual(std::shared_ptr<DataModuleBase> dm) {
  std::shared_ptr<DataModuleBase> anterior;
  {
    std::lock_guard lock(g_dm_mutex);
    anterior = std::exchange(g_dm, std::move(dm));
  }
  // `anterior` is released here, outside the lock.
}

std::string ConsultarContaFinIdentCob(DataModuleBase &dm, std::string_view BcoNum,
                                      std::string_view ContaFinCCorNum) {
  std::lock_guard lock(g_consulta_mutex);
  return dm.ContaFinIdentCob(BcoNum, ContaFinCCorNum);
}

}  // namespace quorvel
