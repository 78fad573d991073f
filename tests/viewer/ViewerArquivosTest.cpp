// The inputs of a batch: folders searched, and what cannot be read reported, never skipped.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "ViewerArquivos.h"

namespace fs = std::filesystem;
using lumidoc::viewer::ColetarEntradas;
using lumidoc::viewer::Entrada;

namespace {

struct Pasta {
  fs::path caminho;
  Pasta() {
    std::string modelo = (fs::temp_directory_path() / "lumidoc-entradas-XXXXXX").string();
    caminho = mkdtemp(modelo.data());
  }
  ~Pasta() {
    std::error_code erro;
    fs::permissions(caminho / "b" / "trancada", fs::perms::owner_all, erro);
    fs::remove_all(caminho, erro);
  }
};

// What ColetarEntradas gives as an ordinary user sees it: the suite may run as root, who reads
// any folder, so the search runs in a child that has dropped to "nobody" (65534).
std::vector<std::string> ComoUsuarioComum(const fs::path &pasta) {
  if (geteuid() != 0) {
    std::vector<std::string> linhas;
    for (const Entrada &e : ColetarEntradas({pasta.string()}))
      linhas.push_back(e.erro.empty() ? e.caminho : "erro: " + e.erro);
    return linhas;
  }
  int canal[2];
  if (pipe(canal) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    close(canal[0]);
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(1);
    std::string texto;
    for (const Entrada &e : ColetarEntradas({pasta.string()}))
      texto += (e.erro.empty() ? e.caminho : "erro: " + e.erro) + "\n";
    if (write(canal[1], texto.data(), texto.size()) < 0) _exit(1);
    _exit(0);
  }
  close(canal[1]);
  std::string texto;
  char buffer[4096];
  for (ssize_t n; (n = read(canal[0], buffer, sizeof buffer)) > 0;) texto.append(buffer, n);
  close(canal[0]);
  waitpid(pid, nullptr, 0);
  std::vector<std::string> linhas;
  for (size_t inicio = 0, fim; (fim = texto.find('\n', inicio)) != std::string::npos;
       inicio = fim + 1)
    linhas.push_back(texto.substr(inicio, fim - inicio));
  return linhas;
}

TEST(ColetarEntradas, AFolderThatCannotBeReadIsReportedAndTheRestSearched) {
  Pasta tmp;
  fs::create_directories(tmp.caminho / "b" / "trancada");
  fs::create_directories(tmp.caminho / "a");
  std::ofstream(tmp.caminho / "a" / "1.xml") << "x";
  std::ofstream(tmp.caminho / "b" / "2.XML") << "x";
  std::ofstream(tmp.caminho / "b" / "trancada" / "3.xml") << "x";
  std::ofstream(tmp.caminho / "b" / "nao.txt") << "x";
  // The search must reach the folders as "nobody" does.
  fs::permissions(tmp.caminho, fs::perms::all);
  fs::permissions(tmp.caminho / "a", fs::perms::all);
  fs::permissions(tmp.caminho / "b", fs::perms::all);
  fs::permissions(tmp.caminho / "b" / "trancada", fs::perms::none);

  const std::vector<std::string> linhas = ComoUsuarioComum(tmp.caminho);
  ASSERT_EQ(linhas.size(), 3u);
  EXPECT_EQ(linhas[0], (tmp.caminho / "a" / "1.xml").string());
  EXPECT_EQ(linhas[1], (tmp.caminho / "b" / "2.XML").string());
  EXPECT_EQ(linhas[2], "erro: Não foi possível ler a pasta " +
                           (tmp.caminho / "b" / "trancada").string() + ": sem permissão.");
}

}  // namespace
