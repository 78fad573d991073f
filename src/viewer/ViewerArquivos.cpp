#include "ViewerArquivos.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "LmdUtil.h"

namespace lumidoc::viewer {

namespace fs = std::filesystem;

namespace {

// The same file reached by two paths counts once.
std::string Identidade(const std::string &caminho) {
  std::error_code erro;
  const fs::path canonico = fs::weakly_canonical(caminho, erro);
  return erro ? caminho : canonico.string();
}

std::string Falha(const std::string &caminho, const std::error_code &erro) {
  return "Não foi possível ler a pasta " + caminho + ": " + DescricaoDoErro(erro.value()) + ".";
}

// The .xml files under `pasta`, sorted by path. A folder below it that cannot be read is an
// input that fails (naming it), and the others are still searched.
void ColetarPasta(const std::string &pasta, std::vector<Entrada> &entradas) {
  std::vector<std::string> achados;
  std::vector<Entrada> falhas;
  std::vector<fs::path> pendentes{pasta};
  while (!pendentes.empty()) {
    const fs::path atual = std::move(pendentes.back());
    pendentes.pop_back();
    std::error_code erro;
    fs::directory_iterator it(atual, erro);
    for (; !erro && it != fs::directory_iterator(); it.increment(erro)) {
      std::error_code tipo;
      // Links to folders are not followed: a loop of links must not run forever.
      if (it->is_directory(tipo) && !it->is_symlink(tipo))
        pendentes.push_back(it->path());
      else if (EhXml(it->path()) && it->is_regular_file(tipo))
        achados.push_back(it->path().string());
    }
    if (erro) falhas.push_back({atual.string(), Falha(atual.string(), erro)});
  }
  std::sort(achados.begin(), achados.end());
  for (std::string &achado : achados) entradas.push_back({std::move(achado), {}});
  for (Entrada &falha : falhas) entradas.push_back(std::move(falha));
}

}  // namespace

bool EhXml(const fs::path &arquivo) { return UpperCase(arquivo.extension().string()) == ".XML"; }

std::vector<Entrada> ColetarEntradas(const std::vector<std::string> &caminhos) {
  std::vector<Entrada> coletadas;
  for (const std::string &caminho : caminhos) {
    std::error_code erro;
    const fs::file_status estado = fs::status(caminho, erro);
    // Anything but a folder goes to the document's reader, which names a missing file.
    if (fs::is_directory(estado))
      ColetarPasta(caminho, coletadas);
    else
      coletadas.push_back({caminho, {}});
  }
  std::vector<Entrada> entradas;
  std::set<std::string> vistas;
  for (Entrada &entrada : coletadas)
    if (!entrada.erro.empty() || vistas.insert(Identidade(entrada.caminho)).second)
      entradas.push_back(std::move(entrada));
  return entradas;
}

std::string NomesUnicos::Reservar(const std::string &caminho) {
  if (usados_.insert(caminho).second) return caminho;
  const fs::path original(caminho);
  const std::string base = (original.parent_path() / original.stem()).string();
  const std::string extensao = original.extension().string();
  // Many files of one key must not cost a search from "-2" each.
  for (int &n = proximo_.try_emplace(caminho, 2).first->second;; ++n) {
    std::string candidato = base + "-" + std::to_string(n) + extensao;
    if (usados_.insert(candidato).second) return candidato;
  }
}

}  // namespace lumidoc::viewer
