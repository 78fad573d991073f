/*
 * Counts finished inputs and shows them as a bar that overwrites itself on one terminal line.
 * Concluir updates the counters and asks Desenhar for a redraw, which is dropped when the previous
 * one is under 100 ms old. Mensagem wipes the bar, prints its text and redraws; Terminar wipes the
 * bar and prints the totals, so it belongs after the last input.
 */
#include "ViewerProgresso.h"

#include <algorithm>
#include <cmath>

namespace lumidoc::viewer {

namespace {

constexpr int kLarguraBarra = 30;

// Rounds before splitting into units, so 59.6 s gives 1:00; 3725 s gives 1:02:05 and a negative
// time 0:00.
std::string Tempo(double segundos) {
  const long total = std::lround(std::max(0.0, segundos));
  char texto[32];
  if (total >= 3600)
    std::snprintf(texto, sizeof texto, "%ld:%02ld:%02ld", total / 3600, total / 60 % 60,
                  total % 60);
  else
    std::snprintf(texto, sizeof texto, "%ld:%02ld", total / 60, total % 60);
  return texto;
}

}  // namespace

std::string Decimal(double valor, int casas) {
  char texto[64];
  std::snprintf(texto, sizeof texto, "%.*f", casas, valor);
  std::string resultado = texto;
  std::replace(resultado.begin(), resultado.end(), '.', ',');
  return resultado;
}

ProgressoLote::ProgressoLote(std::size_t total, std::FILE *saida, bool terminal)
    : total_(total),
      saida_(saida),
      terminal_(terminal),
      inicio_(std::chrono::steady_clock::now()) {}

double ProgressoLote::Segundos() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio_).count();
}

void ProgressoLote::Concluir(bool ok, bool processada) {
  ++feitos_;
  if (!ok) ++falhas_;
  if (!processada) ++naoProcessadas_;
  // The last input forces a redraw, or the throttle could leave the bar short of full.
  Desenhar(feitos_ == total_);
}

void ProgressoLote::Mensagem(const std::string &texto) {
  Apagar();
  std::fprintf(saida_, "%s\n", texto.c_str());
  Desenhar(true);
}

// At most ten times a second: a terminal is slow next to a batch of small files.
void ProgressoLote::Desenhar(bool agora) {
  if (!terminal_) return;
  const auto instante = std::chrono::steady_clock::now();
  if (!agora && desenhada_ && instante - ultimoDesenho_ < std::chrono::milliseconds(100)) return;
  ultimoDesenho_ = instante;
  // Needs feitos_ <= total_, or the number of dots goes negative. With 7 of 20, 0.35 * 30
  // truncates to 10 marks and 20 dots; an empty batch counts as full.
  const double fracao = total_ ? static_cast<double>(feitos_) / static_cast<double>(total_) : 1;
  const int cheias = static_cast<int>(fracao * kLarguraBarra);
  const double segundos = Segundos();
  const double taxa = segundos > 0 ? static_cast<double>(feitos_) / segundos : 0;
  std::string linha = "\r[" + std::string(static_cast<std::size_t>(cheias), '#') +
                      std::string(static_cast<std::size_t>(kLarguraBarra - cheias), '.') + "] " +
                      std::to_string(feitos_) + "/" + std::to_string(total_);
  if (falhas_) linha += ", " + std::to_string(falhas_) + (falhas_ == 1 ? " falha" : " falhas");
  linha += ", " + Decimal(taxa, 1) + "/s";
  if (taxa > 0 && feitos_ < total_)
    linha += ", faltam " + Tempo(static_cast<double>(total_ - feitos_) / taxa);
  // Erases what a longer previous line left to the right.
  linha += "\033[K";
  std::fputs(linha.c_str(), saida_);
  std::fflush(saida_);
  desenhada_ = true;
}

void ProgressoLote::Apagar() {
  if (!desenhada_) return;
  std::fputs("\r\033[K", saida_);
  desenhada_ = false;
}

void ProgressoLote::Terminar(const char *feitos) {
  Apagar();
  const double segundos = Segundos();
  // 10 inputs with 3 failures, 2 of them never started, in 4 s: 7 succeeded and the rate is 8 / 4
  // = 2,0.
  const double taxa = segundos > 0 ? static_cast<double>(feitos_ - naoProcessadas_) / segundos : 0;
  std::fprintf(saida_, "lumidoc: %zu %s: %zu %s, %zu com falha, em %s s (%s por segundo)\n", total_,
               total_ == 1 ? "arquivo" : "arquivos", total_ - falhas_, feitos, falhas_,
               Decimal(segundos, 2).c_str(), Decimal(taxa, 1).c_str());
  std::fflush(saida_);
}

}  // namespace lumidoc::viewer
