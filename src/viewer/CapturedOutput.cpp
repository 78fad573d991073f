#include "CapturedOutput.h"

#include <cstdlib>

namespace lumidoc::viewer {

SaidaCapturada CapturarSaida(const std::function<int(std::FILE *out, std::FILE *err)> &trabalho) {
  char *dadosSaida = nullptr, *dadosErro = nullptr;
  size_t tamanhoSaida = 0, tamanhoErro = 0;
  std::FILE *saida = open_memstream(&dadosSaida, &tamanhoSaida);
  std::FILE *erro = open_memstream(&dadosErro, &tamanhoErro);
  SaidaCapturada r;
  if (saida && erro) r.status = trabalho(saida, erro);
  if (saida) std::fclose(saida);
  if (erro) std::fclose(erro);
  if (dadosSaida) r.saida.assign(dadosSaida, tamanhoSaida);
  if (dadosErro) r.erros.assign(dadosErro, tamanhoErro);
  std::free(dadosSaida);
  std::free(dadosErro);
  return r;
}

std::string SemPrefixoDoPrograma(const std::string &texto) {
  std::string limpo;
  for (size_t inicio = 0; inicio < texto.size();) {
    size_t fim = texto.find('\n', inicio);
    if (fim == std::string::npos) fim = texto.size();
    std::string linha = texto.substr(inicio, fim - inicio);
    if (linha.rfind("lumidoc: ", 0) == 0) linha.erase(0, 9);
    if (!linha.empty()) limpo += (limpo.empty() ? "" : "\n") + linha;
    inicio = fim + 1;
  }
  return limpo;
}

std::string TrocarTodos(std::string texto, const std::string &de, const std::string &para) {
  for (size_t p = 0; !de.empty() && (p = texto.find(de, p)) != std::string::npos; p += para.size())
    texto.replace(p, de.size(), para);
  return texto;
}

}  // namespace lumidoc::viewer
