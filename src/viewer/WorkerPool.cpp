#include "WorkerPool.h"

#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <thread>

#include "LmdUtil.h"

namespace lumidoc::viewer {

namespace {

volatile std::sig_atomic_t interrompido = 0;

extern "C" void Interromper(int) { interrompido = 1; }

// While a batch runs, Ctrl-C (SIGINT) and SIGTERM end it in order instead of killing it: no
// input starts any more, the inputs left fail with a message, and the caller cleans up and
// reports. Workers keep the old dispositions (a Ctrl-C from the terminal ends them at once; what
// they were writing is the caller's to clear).
class Interrupcao {
 public:
  Interrupcao() {
    interrompido = 0;
    struct sigaction acao {};
    acao.sa_handler = Interromper;
    sigemptyset(&acao.sa_mask);
    sigaction(SIGINT, &acao, &antesInt_);  // no SA_RESTART: poll() wakes up
    sigaction(SIGTERM, &acao, &antesTerm_);
  }
  ~Interrupcao() { Restaurar(); }
  void Restaurar() const {
    sigaction(SIGINT, &antesInt_, nullptr);
    sigaction(SIGTERM, &antesTerm_, nullptr);
  }
  static bool Pedida() { return interrompido != 0; }

 private:
  struct sigaction antesInt_ {
  }, antesTerm_{};
};

std::string MensagemDeInterrupcao(const std::string &entrada) {
  return "O lote foi interrompido antes de processar " + entrada + ".";
}

InputResult Executar(const Job &trabalho, std::size_t indice, const std::string &entrada) {
  try {
    return trabalho(indice, entrada);
  } catch (const std::exception &e) {
    return {false, {}, e.what()};
  } catch (...) {
    return {false, {}, "Erro desconhecido ao processar " + entrada + "."};
  }
}

// Messages between a worker and the batch: a kind, the input's index and, for a result, its
// fields; texts are length-prefixed.
enum class Mensagem : std::uint8_t { Inicio = 1, Resultado = 2 };

void Anexar(std::string &quadro, const void *dados, std::size_t tamanho) {
  quadro.append(static_cast<const char *>(dados), tamanho);
}

void AnexarTexto(std::string &quadro, const std::string &texto) {
  const auto tamanho = static_cast<std::uint32_t>(texto.size());
  Anexar(quadro, &tamanho, sizeof tamanho);
  quadro += texto;
}

std::string Quadro(Mensagem tipo, std::size_t indice, const InputResult *resultado) {
  std::string corpo;
  const auto tipoByte = static_cast<std::uint8_t>(tipo);
  const auto indice64 = static_cast<std::uint64_t>(indice);
  Anexar(corpo, &tipoByte, 1);
  Anexar(corpo, &indice64, sizeof indice64);
  if (resultado) {
    const std::uint8_t ok = resultado->ok ? 1 : 0;
    Anexar(corpo, &ok, 1);
    const auto quantas = static_cast<std::uint32_t>(resultado->saidas.size());
    Anexar(corpo, &quantas, sizeof quantas);
    for (const std::string &saida : resultado->saidas) AnexarTexto(corpo, saida);
    AnexarTexto(corpo, resultado->erro);
    AnexarTexto(corpo, resultado->nota);
  }
  std::string quadro;
  const auto tamanho = static_cast<std::uint32_t>(corpo.size());
  Anexar(quadro, &tamanho, sizeof tamanho);
  return quadro + corpo;
}

bool EscreverTudo(int fd, const std::string &dados) {
  std::size_t feito = 0;
  while (feito < dados.size()) {
    const ssize_t n = write(fd, dados.data() + feito, dados.size() - feito);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    feito += static_cast<std::size_t>(n);
  }
  return true;
}

// Reads the fields of one frame sent back by a worker, in the order they were written.
class FrameReader {
 public:
  FrameReader(const std::string &dados) : dados_(dados) {}
  template <typename T>
  T Value() {
    T valor{};
    if (pos_ + sizeof valor > dados_.size()) throw std::runtime_error("quadro truncado");
    std::memcpy(&valor, dados_.data() + pos_, sizeof valor);
    pos_ += sizeof valor;
    return valor;
  }
  std::string Text() {
    const auto tamanho = Value<std::uint32_t>();
    if (pos_ + tamanho > dados_.size()) throw std::runtime_error("quadro truncado");
    std::string texto = dados_.substr(pos_, tamanho);
    pos_ += tamanho;
    return texto;
  }

 private:
  const std::string &dados_;
  std::size_t pos_ = 0;
};

// The worker's side: takes the next free input until none is left, and reports each one. A job
// that cannot be built fails every input it takes, so that the batch still ends.
[[noreturn]] void Trabalhar(const std::vector<std::string> &entradas,
                            std::atomic<std::size_t> &proxima, const JobFactory &criar, int fd) {
  Job trabalho;
  std::string falha;
  try {
    trabalho = criar();
  } catch (const std::exception &e) {
    falha = e.what();
  }
  for (;;) {
    const std::size_t i = proxima.fetch_add(1);
    if (i >= entradas.size()) break;
    if (!EscreverTudo(fd, Quadro(Mensagem::Inicio, i, nullptr))) break;
    const InputResult resultado =
        trabalho ? Executar(trabalho, i, entradas[i]) : InputResult{false, {}, falha};
    if (!EscreverTudo(fd, Quadro(Mensagem::Resultado, i, &resultado))) break;
  }
  trabalho = nullptr;
  std::fflush(nullptr);
  _exit(0);  // the batch's own state (atexit handlers, buffers) belongs to the batch
}

struct Trabalhador {
  pid_t pid = -1;
  int fd = -1;
  std::string recebido;
  bool ocupado = false;
  std::size_t atual = 0;
};

std::string MotivoDoFim(int status) {
  if (WIFSIGNALED(status))
    return "o processo que o tratava terminou com o sinal " + std::to_string(WTERMSIG(status)) +
           " (" + strsignal(WTERMSIG(status)) + ")";
  return "o processo que o tratava terminou com o código " +
         std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
}

class Lote {
 public:
  Lote(const std::vector<std::string> &entradas, const JobFactory &criar,
       const OnFinished &aoConcluir)
      : entradas_(entradas), criar_(criar), aoConcluir_(aoConcluir) {
    void *memoria = mmap(nullptr, sizeof(std::atomic<std::size_t>), PROT_READ | PROT_WRITE,
                         MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (memoria == MAP_FAILED)
      throw std::runtime_error(std::string("Não foi possível preparar o lote: ") +
                               DescricaoDoErro(errno) + ".");
    proxima_ = new (memoria) std::atomic<std::size_t>(0);
  }
  // Workers left behind by a failure of the batch itself end when their channel closes.
  ~Lote() {
    for (const Trabalhador &t : ativos_) {
      close(t.fd);
      while (waitpid(t.pid, nullptr, 0) < 0 && errno == EINTR) {
      }
    }
    munmap(proxima_, sizeof *proxima_);
  }

  void Rodar(int trabalhos, const Interrupcao &interrupcao) {
    interrupcao_ = &interrupcao;
    for (int i = 0; i < trabalhos; ++i) Iniciar();
    while (!ativos_.empty()) {
      if (Interrupcao::Pedida()) proxima_->store(entradas_.size());  // workers end after theirs
      Esperar();
    }
    FalharRestantes();
  }

 private:
  bool RestaTrabalho() const { return proxima_->load() < entradas_.size(); }

  void Iniciar() {
    int canal[2];
    if (pipe(canal) != 0)
      throw std::runtime_error(std::string("Não foi possível iniciar o lote: ") +
                               DescricaoDoErro(errno) + ".");
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) {
      close(canal[0]);
      close(canal[1]);
      throw std::runtime_error(std::string("Não foi possível iniciar o lote: ") +
                               DescricaoDoErro(errno) + ".");
    }
    if (pid == 0) {
      interrupcao_->Restaurar();
      close(canal[0]);
      for (const Trabalhador &outro : ativos_) close(outro.fd);
      Trabalhar(entradas_, *proxima_, criar_, canal[1]);
    }
    close(canal[1]);
    ativos_.push_back({pid, canal[0], {}, false, 0});
  }

  void Esperar() {
    std::vector<pollfd> fds;
    for (const Trabalhador &t : ativos_) fds.push_back({t.fd, POLLIN, 0});
    if (poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) return;
      throw std::runtime_error(std::string("Falha ao acompanhar o lote: ") +
                               DescricaoDoErro(errno) + ".");
    }
    bool trocar = false;
    for (std::size_t i = 0; i < fds.size(); ++i) {
      if (!fds[i].revents) continue;
      if (!Receber(ativos_[i])) {
        Encerrar(ativos_[i]);
        ativos_[i].fd = -1;
        trocar = true;
      }
    }
    if (!trocar) return;
    std::size_t mortos = 0;
    std::erase_if(ativos_, [&](const Trabalhador &t) {
      if (t.fd >= 0) return false;
      ++mortos;
      return true;
    });
    // A worker that ended with inputs left (it crashed) is replaced, a bounded number of times.
    for (; mortos > 0 && RestaTrabalho() && substitutos_ < entradas_.size(); --mortos) {
      ++substitutos_;
      Iniciar();
    }
  }

  // Reads what is there; false at the end of the worker's output.
  bool Receber(Trabalhador &t) {
    char buffer[65536];
    const ssize_t n = read(t.fd, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return true;
    if (n <= 0) return false;
    t.recebido.append(buffer, static_cast<std::size_t>(n));
    std::size_t pos = 0;
    while (t.recebido.size() - pos >= sizeof(std::uint32_t)) {
      std::uint32_t tamanho;
      std::memcpy(&tamanho, t.recebido.data() + pos, sizeof tamanho);
      if (t.recebido.size() - pos - sizeof tamanho < tamanho) break;
      Tratar(t, t.recebido.substr(pos + sizeof tamanho, tamanho));
      pos += sizeof tamanho + tamanho;
    }
    t.recebido.erase(0, pos);
    return true;
  }

  void Tratar(Trabalhador &t, const std::string &quadro) {
    FrameReader frame(quadro);
    const auto tipo = static_cast<Mensagem>(frame.Value<std::uint8_t>());
    const auto indice = static_cast<std::size_t>(frame.Value<std::uint64_t>());
    if (indice >= entradas_.size()) throw std::runtime_error("quadro com índice inválido");
    if (tipo == Mensagem::Inicio) {
      t.ocupado = true;
      t.atual = indice;
      return;
    }
    InputResult resultado;
    resultado.ok = frame.Value<std::uint8_t>() != 0;
    const auto quantas = frame.Value<std::uint32_t>();
    for (std::uint32_t i = 0; i < quantas; ++i) resultado.saidas.push_back(frame.Text());
    resultado.erro = frame.Text();
    resultado.nota = frame.Text();
    t.ocupado = false;
    Concluir(indice, resultado);
  }

  void Encerrar(Trabalhador &t) {
    close(t.fd);
    int status = 0;
    while (waitpid(t.pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!t.ocupado) return;
    InputResult resultado{
        false, {}, "Falha ao processar " + entradas_[t.atual] + ": " + MotivoDoFim(status) + "."};
    Concluir(t.atual, resultado);
  }

  // Inputs without a result: the batch was interrupted, or every worker died.
  void FalharRestantes() {
    proxima_->store(entradas_.size());
    for (std::size_t i = 0; i < entradas_.size(); ++i) {
      if (concluidas_[i]) continue;
      InputResult resultado{false,
                            {},
                            Interrupcao::Pedida() ? MensagemDeInterrupcao(entradas_[i])
                                                  : "Falha ao processar " + entradas_[i] +
                                                        ": nenhum processo de trabalho restou.",
                            Interrupcao::Pedida()};
      Concluir(i, resultado);
    }
  }

  void Concluir(std::size_t indice, InputResult &resultado) {
    if (concluidas_[indice]) return;
    concluidas_[indice] = true;
    aoConcluir_(indice, resultado);
  }

  const std::vector<std::string> &entradas_;
  const JobFactory &criar_;
  const OnFinished &aoConcluir_;
  std::atomic<std::size_t> *proxima_ = nullptr;
  std::vector<Trabalhador> ativos_;
  std::size_t substitutos_ = 0;
  std::vector<bool> concluidas_ = std::vector<bool>(entradas_.size(), false);
  const Interrupcao *interrupcao_ = nullptr;
};

}  // namespace

int DefaultWorkerCount() {
  cpu_set_t cpus;
  if (sched_getaffinity(0, sizeof cpus, &cpus) == 0) return std::max(1, CPU_COUNT(&cpus));
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

void RunPool(const std::vector<std::string> &entradas, int trabalhos, const JobFactory &criar,
             const OnFinished &aoConcluir) {
  if (entradas.empty()) return;
  const int quantos =
      std::clamp(trabalhos, 1, static_cast<int>(std::min<std::size_t>(entradas.size(), 1024)));
  if (quantos == 1) {
    Job trabalho;
    try {
      trabalho = criar();
    } catch (const std::exception &e) {
      for (std::size_t i = 0; i < entradas.size(); ++i) {
        InputResult falha{false, {}, e.what()};
        aoConcluir(i, falha);
      }
      return;
    }
    const Interrupcao interrupcao;
    for (std::size_t i = 0; i < entradas.size(); ++i) {
      InputResult resultado = Interrupcao::Pedida()
                                  ? InputResult{false, {}, MensagemDeInterrupcao(entradas[i]), true}
                                  : Executar(trabalho, i, entradas[i]);
      aoConcluir(i, resultado);
    }
    return;
  }
  // A worker gone while the batch writes to it must not end the batch.
  struct sigaction ignorar {};
  ignorar.sa_handler = SIG_IGN;
  struct sigaction antes {};
  sigaction(SIGPIPE, &ignorar, &antes);
  const Interrupcao interrupcao;
  Lote lote(entradas, criar, aoConcluir);
  lote.Rodar(quantos, interrupcao);
  sigaction(SIGPIPE, &antes, nullptr);
}

}  // namespace lumidoc::viewer
