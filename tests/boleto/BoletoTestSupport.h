// Inputs of the boleto tests: day counts from the standard calendar (not the library's code)
// and GerarBoleto's inputs in their order.
#pragma once

#include <chrono>
#include <cstdint>

#include "Boleto.h"

namespace quorvel {

// A day count since 1899-12-30, computed with the standard calendar (not the library's code).
inline double Data(int y, unsigned m, unsigned d) {
  using namespace std::chrono;
  return double(sys_days(year(y) / month(m) / day(d)).time_since_epoch().count() + 25569);
}

inline const double k15Maio2020 = Data(2020, 5, 15);
inline constexpr int64_t k150_75 = 1507500;

inline BoletoInput Entrada(const char *bco, const char *ag, const char *conta, const char *cart,
                           const char *nn, const char *conv, double venc = k15Maio2020,
                           int64_t valor = k150_75) {
  BoletoInput e;
  e.BcoCedente = bco;
  e.AgCedente = ag;
  e.ContaCedente = conta;
  e.Carteira = cart;
  e.NossoNum = nn;
  e.Convenio = conv;
  e.DataVenc = venc;
  e.ValorDoc = valor;
  return e;
}

}  // namespace quorvel
