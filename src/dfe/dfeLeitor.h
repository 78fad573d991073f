// TLeitor: the tag reader that both document readers use. It cuts a group (opening tag through
// closing tag) out of the group one level up, remembers the last group cut at each of ten
// levels, and reads the text between <tag> and </tag> of the current group.
//
// Level texts and Grupo are views into Arquivo (or into a text the caller assigned), so
// reading the items of a list at one level costs linear time in the size of the document:
// for item = 1, 2, 3... the reader resumes where the previous item's group ended.
//
// Positions are byte offsets into UTF-8 text; every tag searched is ASCII.
//
// The reader searches plain text: hand it a document whose markup NormalizarMarcacao
// (dfeMarcacao.h) has put in one form (no comments, CDATA or blanks inside tags), with its
// entities still written. Each value read decodes its own entities once (rCampo of every kind,
// rAtributo), so an escaped tag in a value stays text.
//
// Errors: rExtrai with a level outside 1-10 raises EListError; rCampo raises EConvertError on
// a date or time it cannot read and std::runtime_error ("Tag <X> com conteúdo inválido. ...")
// for the kinds tcBoolStr, tcStrOrig and tcNumStr, and EConvertError on a malformed character
// reference in a value ("&#x-41;"); CarregarArquivo raises EFOpenError.
#pragma once

#include <array>
#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <string_view>

#include "dfeConversao.h"
#include "dfeLeitorValor.h"

namespace lumidoc {

class TLeitor {
 public:
  TLeitor();

  const std::string &Arquivo() const { return *arquivo_; }
  void SetArquivo(std::string text);

  // The current group: what the last rExtrai returned, or what the caller assigned.
  // The view stays valid until the next SetArquivo, SetGrupo or rExtrai.
  std::string_view Grupo() const { return grupo_.text; }
  void SetGrupo(std::string text);
  // Grupo := the whole of Arquivo, without copying it.
  void SetGrupoArquivo();

  // Loads the file as lines of text joined with CR LF. Raises the file error naming the path.
  // A byte-order mark (UTF-8, UTF-16) selects the encoding; without one the bytes are UTF-8
  // when they are valid UTF-8, else Windows-1252.
  bool CarregarArquivo(const std::string &caminhoArquivo);
  // The stream's text, taken as native text.
  bool CarregarArquivo(std::istream &stream);

  // The item-th group of the tag, cut from level nivel - 1; empty when absent. Sets Grupo
  // and level nivel. nivel outside 1-10 raises the list-index error.
  std::string_view rExtrai(int nivel, std::string_view tagInicio, std::string_view tagFim = {},
                           int item = 1);
  ValueReader rCampo(TdfeTipoCampo tipo, std::string_view tag, std::string_view tagParada = {});
  // What rCampo gives for a tag whose text between <tag> and </tag> is conteudo (empty for
  // an absent tag): for readers that find the tags themselves.
  static ValueReader ValorCampo(TdfeTipoCampo tipo, std::string_view tag,
                                std::string_view conteudo);
  std::string rCampoCNPJCPF(std::string_view tagParada = {});
  ValueReader rAtributo(std::string_view atributo, std::string_view tag = {});

  // Position (from 1) of the last occurrence of subStr in s, 0 if none.
  static size_t PosLast(std::string_view subStr, std::string_view s);

  // The text of level n (0-10) as it stands; for tests and diagnostics.
  std::string_view Nivel(int n) const;

 private:
  using Buffer = std::shared_ptr<const std::string>;
  // A view and the buffer that keeps it alive: a level text may outlive the Arquivo it was cut
  // from (a failed rExtrai keeps the old text of its level).
  struct TextRef {
    Buffer buffer;
    std::string_view text;
  };
  // Where the skipping of groups for one parent text and closing tag stopped last time.
  struct SkipPoint {
    Buffer buffer;
    std::string_view parent;
    std::string closeTag;                             // "</F>"
    int skipped = 0;                                  // groups skipped so far
    size_t offset = 0;                                // start of the remaining text within parent
    size_t closeAbsentFrom = std::string_view::npos;  // closeTag known absent from here on
    uint64_t lastUse = 0;                             // 0: never used
  };
  static constexpr size_t kSkipPointsPerLevel = 4;

  SkipPoint &FindSkipPoint(int nivel, const TextRef &parent, std::string_view closeTag);
  static size_t FindClose(SkipPoint &point, size_t from);
  std::string_view ConteudoTag(std::string_view tag, std::string_view tagParada) const;

  Buffer arquivo_;
  TextRef grupo_;
  std::array<TextRef, 11> nivel_{};
  // The points of each level; the one used longest ago gives way to a new one.
  std::array<std::array<SkipPoint, kSkipPointsPerLevel>, 11> skipPoints_{};
  uint64_t uses_ = 0;
};

}  // namespace lumidoc
