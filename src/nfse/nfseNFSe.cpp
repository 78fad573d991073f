#include "nfseNFSe.h"

namespace lumidoc {

inline namespace nfse {

std::string TNFSe::Chave() const {
  return infNFSe.Id.size() > 3 ? infNFSe.Id.substr(3) : std::string();
}

bool EventoCancela(std::string_view tpEvento) {
  return tpEvento == "101101" || tpEvento == "105104" || tpEvento == "305101";
}

bool EventoSubstitui(std::string_view tpEvento) { return tpEvento == "105102"; }

bool TNFSe::Cancelada() const {
  for (const TEventoNFSe &e : Eventos)
    if (e.registrado && EventoCancela(e.tpEvento)) return true;
  return false;
}

bool TNFSe::Substituida() const {
  if (Cancelada()) return false;
  for (const TEventoNFSe &e : Eventos)
    if (e.registrado && EventoSubstitui(e.tpEvento)) return true;
  return false;
}

}  // namespace nfse

}  // namespace lumidoc
