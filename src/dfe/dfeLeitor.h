// TLeitor: the tag reader that both document readers use. It cuts a group (opening tag through
// closing tag) out of the group one level up, remembers the last group cut at each of ten
// levels, and reads the text between <tag> and </tag> of the current group.
//
// Level texts and Grupo are views into Arquivo (or into a text the caller assigned), so
// reading the items of a list at one level costs linear time in the size of the document.
#pragma once

#include <array>
#include <istream>
#include <string>
#include <string_view>

#include "dfeConversao.h"
#include "dfeLeitorValor.h"

namespace lumidoc {

class TLeitor {
 public:
  TLeitor();

  const std::string &Arquivo() const { return arquivo_; }
  void SetArquivo(std::string text);

  // The current group: what the last rExtrai returned, or what the caller assigned.
  // The view stays valid until the next SetArquivo, SetGrupo or rExtrai.
  std::string_view Grupo() const { return grupo_; }
  void SetGrupo(std::string text);

  // Loads the file as lines of text joined with CR LF. Raises the file error naming the path.
  bool CarregarArquivo(const std::string &caminhoArquivo);
  bool CarregarArquivo(std::istream &stream);

  // The item-th group of the tag, cut from level nivel - 1; empty when absent. Sets Grupo
  // and level nivel. nivel outside 1-10 raises the list-index error.
  std::string_view rExtrai(int nivel, std::string_view tagInicio, std::string_view tagFim = {},
                           int item = 1);
  TLeitorValor rCampo(TdfeTipoCampo tipo, std::string_view tag, std::string_view tagParada = {});
  std::string rCampoCNPJCPF(std::string_view tagParada = {});
  TLeitorValor rAtributo(std::string_view atributo, std::string_view tag = {});

  // Position (from 1) of the last occurrence of subStr in s, 0 if none.
  static size_t PosLast(std::string_view subStr, std::string_view s);

 private:
  std::string arquivo_;
  std::string grupoOwned_;  // text the caller assigned with SetGrupo
  std::string_view grupo_;
  std::array<std::string_view, 11> nivel_{};
};

}  // namespace lumidoc
