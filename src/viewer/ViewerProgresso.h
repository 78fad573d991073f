// The progress of a batch on standard error: a bar redrawn in place while the batch runs (only
// when the stream is a terminal, so logs and pipes get no control characters), and one summary
// line at the end.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <string>

namespace lumidoc::viewer {

class ProgressoLote {
 public:
  // `terminal`: whether to draw the bar (normally isatty of the stream).
  ProgressoLote(std::size_t total, std::FILE *saida, bool terminal);

  // One more input finished; `processada` false for one the batch never started (interrupted),
  // which counts as a failure but not in the rate.
  void Concluir(bool ok, bool processada = true);
  // A message of its own line (a failure), printed without breaking the bar.
  void Mensagem(const std::string &texto);
  // Clears the bar and prints "<n> arquivos: <ok> concluídos, <f> com falha em <s> s (<r>/s)".
  void Terminar(const char *feitos);

  std::size_t falhas() const { return falhas_; }

 private:
  void Desenhar(bool agora);
  void Apagar();
  double Segundos() const;

  std::size_t total_, feitos_ = 0, falhas_ = 0, naoProcessadas_ = 0;
  std::FILE *saida_;
  bool terminal_;
  bool desenhada_ = false;
  std::chrono::steady_clock::time_point inicio_, ultimoDesenho_;
};

// "1,5" for 1.5: the figures the user reads follow Brazilian conventions.
std::string Decimal(double valor, int casas);

}  // namespace lumidoc::viewer
