// GerarBoleto per bank through the C export, with the allocations each call makes counted by
// replacing the global operator new (the library's calls of it land here too).
#include <benchmark/benchmark.h>
#include <quorvel.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

namespace {
// Relaxed ordering is enough, because the count guards no other data.
std::atomic<long> g_alocacoes{0};
}  // namespace

// Defined outside the unnamed namespace because a replacement operator new must be a global
// function. The count rises before malloc runs, so a failed request is counted too. A zero size
// becomes 1, since malloc(0) may return null and would then be taken for lack of memory.
void *operator new(std::size_t n) {
  g_alocacoes.fetch_add(1, std::memory_order_relaxed);
  if (void *p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void *p) noexcept { std::free(p); }
void operator delete(void *p, std::size_t) noexcept { std::free(p); }

namespace {

struct Caso {
  const char *bco, *ag, *conta, *cart, *nn, *conv;
};

// Rows are picked by index, so the DenseRange limits below must follow the size of this table.
const Caso kCasos[] = {
    {"001", "1234-5", "00012345-6", "17", "12345670000000001", "1234567"},
    {"001", "1234-5", "00012345-6", "18", "12345612345", "123456"},
    {"003", "1234", "", "", "123", "5678"},
    {"033", "1234", "", "101", "123456789012", "7654321"},
    {"237", "1234-5", "0012345-6", "09", "00000012345", ""},
    {"341", "0057", "12345-7", "110", "12345678-8", ""},
    {"422", "1234-5", "123456-7", "", "123456789", ""},
};

void BM_GerarBoleto(benchmark::State &state) {
  const Caso &c = kCasos[state.range(0)];
  TResultArray r;
  double venc = 43966.0;
  const long antes = g_alocacoes.load();
  for (auto _ : state) {
    const int rc = GerarBoleto(c.bco, c.ag, c.conta, c.cart, c.nn, c.conv, venc, 1507500, &r);
    if (rc != QUORVEL_OK) {
      // SkipWithError does not leave a range-based loop by itself, hence the break.
      state.SkipWithError(quorvel_last_error());
      break;
    }
    benchmark::DoNotOptimize(r);
    benchmark::ClobberMemory();
  }
  // Allocations since just before the loop, per call: 300 over 100 iterations give 3. The divisor
  // falls back to 1 when no iteration ran, and the label's strings are built later, so they stay
  // out of the count.
  state.counters["alocacoes_por_chamada"] = benchmark::Counter(
      double(g_alocacoes.load() - antes) / double(state.iterations() ? state.iterations() : 1));
  state.SetLabel(std::string("banco ") + c.bco +
                 (c.conv[0] ? std::string(" convênio ") + c.conv : ""));
}
BENCHMARK(BM_GerarBoleto)->DenseRange(0, 6);

// A refused boleto: the message path (allocates for the message text).
void BM_GerarBoletoRecusado(benchmark::State &state) {
  TResultArray r;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        GerarBoleto("237", "1234-5", "0012345-6", "9", "00000012345", "", 43966.0, 100, &r));
  }
}
BENCHMARK(BM_GerarBoletoRecusado);

// The same boletos by named fields (quorvel_boleto), then banks that only it takes: to be at most
// 1.2 times GerarBoleto's time for the same bank.
QuorvelBoleto PorNome(const Caso &c) {
  QuorvelBoleto b{};
  b.Banco = c.bco;
  b.Agencia = c.ag;
  b.Conta = c.conta;
  b.Carteira = c.cart;
  b.NossoNumero = c.nn;
  b.CodigoBeneficiario = c.conv;
  b.Vencimento = 43966.0;
  b.Valor = 1507500;
  return b;
}

const Caso kOutros[] = {
    {"756", "4321", "", "", "89", "1234567"},
    {"041", "1102", "", "", "22832563", "9000150"},
    {"004", "0016", "0001193-2", "21", "0000053", ""},
};

void Nomeados(benchmark::State &state, const QuorvelBoleto &b) {
  QuorvelBoletoGerado g;
  const long antes = g_alocacoes.load();
  for (auto _ : state) {
    if (quorvel_boleto(&b, &g) != QUORVEL_OK) {
      state.SkipWithError(quorvel_last_error());
      break;
    }
    benchmark::DoNotOptimize(g);
    benchmark::ClobberMemory();
  }
  state.counters["alocacoes_por_chamada"] = benchmark::Counter(
      double(g_alocacoes.load() - antes) / double(state.iterations() ? state.iterations() : 1));
  state.SetLabel(std::string("banco ") + b.Banco);
}

void BM_QuorvelBoleto(benchmark::State &state) { Nomeados(state, PorNome(kCasos[state.range(0)])); }
BENCHMARK(BM_QuorvelBoleto)->DenseRange(0, 6);

void BM_QuorvelBoletoOutrosBancos(benchmark::State &state) {
  Nomeados(state, PorNome(kOutros[state.range(0)]));
}
BENCHMARK(BM_QuorvelBoletoOutrosBancos)->DenseRange(0, 2);

// One printed boleto (with its Pix) to a PDF file in a running process: the template is parsed
// by the first call, which stays out of the measure. Goal: at most 2 ms.
void BM_BoletoPdf(benchmark::State &state) {
  QuorvelBoleto b = PorNome(kCasos[4]);
  b.PagadorNome = "Fulano de Tal";
  b.BeneficiarioNome = "Empresa Exemplo Ltda";
  b.Instrucoes = "Não receber após o vencimento.";
  b.Pix =
      state.range(0) ? "00020101021226180014br.gov.bcb.pix5204000053039865802BR63040F09" : nullptr;
  const std::string arquivo = "/tmp/quorvel-bench-boleto.pdf";
  if (quorvel_boleto_pdf(&b, 1, arquivo.c_str(), 0) != QUORVEL_OK) {
    state.SkipWithError(quorvel_last_error());
    return;
  }
  for (auto _ : state) {
    if (quorvel_boleto_pdf(&b, 1, arquivo.c_str(), 0) != QUORVEL_OK) {
      state.SkipWithError(quorvel_last_error());
      break;
    }
  }
  std::remove(arquivo.c_str());
  state.SetLabel(state.range(0) ? "com Pix" : "sem Pix");
}
BENCHMARK(BM_BoletoPdf)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
