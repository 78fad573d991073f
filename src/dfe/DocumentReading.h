// DocumentReading: the base of every document reader (NF-e, CT-e and the ones to come). A
// reader derives from it and reads its layout with Group and the field readers (Str, Cur...);
// the base keeps the tag reader and the tag index in step, so that a group or field that the
// text does not hold costs no search.
//
// How a reader uses it:
//   - put the text in the tag reader (Leitor().SetArquivo), then IndexArquivo(index) and
//     SetGrupoArquivo(); after a new SetArquivo of the same text, RebindArquivo(index);
//   - cut groups with Group(nivel, "tag"[, item]) and read the current group's fields; cut a
//     sub-group only when its parent was found (the tag reader keeps the last group cut at each
//     level, so cutting below a missing parent would read a group of an earlier item);
//   - a text of the reader's own making (SetGrupo) or another tag reader (ReadingWith) is read
//     without the index, with the tag reader's own search.
// Fields of an absent group read as an absent tag: empty, zero.
//
// The shared groups of the layouts are read here: the tax reform's gIBSCBS (ReadgIBSCBS) and
// IBSCBSTot (ReadIBSCBSTot).
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "TagIndex.h"
#include "dfeLeitor.h"
#include "dfeReformaTributaria.h"

namespace lumidoc {

// The key a kind's Id holds after its prefix: the 44-character access key by default (NF-e,
// CT-e); a kind with another key (the NFS-e's 50) gives its length and its check.
struct KeyRule {
  size_t length = 44;
  bool (*valid)(std::string_view key) = nullptr;
};

class DocumentReading {
 protected:
  explicit DocumentReading(TLeitor &leitor) : L(&leitor) {}

  // Reads a code with one of the StrTo... conversions; a code outside the table gives the
  // table's first member, as the layouts' readers always take it.
  template <typename Conversion>
  static auto Code(Conversion conversion, std::string_view code) {
    bool ok = false;
    return conversion(ok, code);
  }
  // Removes the first occurrence of what, if any.
  static void RemoveFirst(std::string &s, std::string_view what);
  // Checks the Id and versao attributes of the signed element `elemento` ("infNFe") as read,
  // and returns versao: the Id must hold the key (`prefixo` and the key of `regra`: it names the
  // PDF and fills the bar code), versao must be a number. Raises std::runtime_error saying which
  // attribute is missing, or what it holds instead.
  static double CheckIdAndVersion(const std::string &id, const std::string &versao,
                                  std::string_view elemento, std::string_view prefixo,
                                  KeyRule regra = {});

  TLeitor &Leitor() { return *L; }

  // Builds the index of the tag reader's Arquivo and reads through it from now on.
  void IndexArquivo(TagIndex &index);
  // The tag reader holds again the text that index was built on (a copy of it).
  void RebindArquivo(TagIndex &index);
  // Grupo := the whole of Arquivo.
  void SetGrupoArquivo();
  // Grupo := a text of the reader's own making.
  void SetGrupo(std::string text);

  // Reads through `other` (without index) while the returned object lives, then through the
  // tag reader and index used before.
  class OtherReader {
   public:
    ~OtherReader() { reading_.RestoreFrom(saved_); }
    OtherReader(const OtherReader &) = delete;
    OtherReader &operator=(const OtherReader &) = delete;

   private:
    friend class DocumentReading;
    OtherReader(DocumentReading &reading, TLeitor &other);
    DocumentReading &reading_;
    struct Saved {
      TLeitor *leitor;
      const TagIndex *index;
      std::array<TagIndex::Part, 11> levels;
      TagIndex::Part grupo;
      bool hasGrupo;
    } saved_;
  };
  [[nodiscard]] OtherReader ReadingWith(TLeitor &other) { return OtherReader(*this, other); }

  // Cuts the item-th group of tag at nivel from the text of nivel - 1; false when absent.
  bool Group(int nivel, const TagName &tag, int item = 1);
  // Group with an opening text other than the closing tag's name ("det nItem=\"1\"", "det").
  bool Cut(int nivel, std::string_view tagInicio, std::string_view tagFim, int item);

  // The field tag of the current group, as TLeitor::rCampo reads it.
  ValueReader Campo(TdfeTipoCampo tipo, const TagName &tag);
  // The field tag of the current group before the tag tagParada.
  ValueReader CampoAte(TdfeTipoCampo tipo, std::string_view tag, std::string_view tagParada);
  ValueReader Atributo(std::string_view atributo, std::string_view tag);
  // The group's CNPJ, else its CPF (before tagParada, when given).
  std::string CNPJCPF(std::string_view tagParada = {});
  // The text of level n as the tag reader cut it.
  std::string_view Nivel(int n) const { return L->Nivel(n); }

  std::string Str(const TagName &tag) { return Campo(TdfeTipoCampo::tcStr, tag).AsString(); }
  // Str before the tag tagParada, when given.
  std::string StrAte(const TagName &tag, std::string_view tagParada) {
    return tagParada.empty() ? Str(tag) : CampoAte(TdfeTipoCampo::tcStr, tag, tagParada).AsString();
  }
  std::string Esp(const TagName &tag) { return Campo(TdfeTipoCampo::tcEsp, tag).AsString(); }
  int32_t Int(const TagName &tag) { return Campo(TdfeTipoCampo::tcInt, tag).AsInteger(); }
  // An integer kind written back as decimal text, for the tables keyed by such text.
  std::string IntText(const TagName &tag) { return Campo(TdfeTipoCampo::tcInt, tag).AsString(); }
  Currency Cur(const TagName &tag, TdfeTipoCampo tipo = TdfeTipoCampo::tcDe2) {
    return Campo(tipo, tag).AsCurrency();
  }
  double Dbl(const TagName &tag, TdfeTipoCampo tipo = TdfeTipoCampo::tcDe2) {
    return Campo(tipo, tag).AsDouble();
  }
  TDateTime Dat(const TagName &tag, TdfeTipoCampo tipo = TdfeTipoCampo::tcDat) {
    return Campo(tipo, tag).AsDateTime();
  }

  // The tax reform's gIBSCBS, whose group was cut at nivel: its rates (gIBSUF, gIBSMun, gCBS
  // with their adjustments) at nivel + 1, the regular and government purchase taxation.
  void ReadgIBSCBS(int nivel, reforma::TgIBSCBS &g);
  // The document's IBSCBSTot, cut at nivel: its groups (gIBS, gCBS, gMono, gEstornoCred,
  // gTribSN) at nivel + 1, gIBS's gIBSUF and gIBSMun at nivel + 2.
  void ReadIBSCBSTot(int nivel, reforma::TIBSCBSTot &tot);
  // The Simples Nacional's IBS and CBS (gTribSN of an item or of the totals), its group cut.
  void ReadgTribSN(reforma::TgTribSN &sn);

 private:
  // gDif, gDevTrib and gRed of gIBSUF, gIBSMun or gCBS, cut at nivel.
  template <typename Tributo>
  void ReadAjustes(int nivel, Tributo &tributo);
  void UseIndex(const TagIndex *index);
  void RestoreFrom(const OtherReader::Saved &saved);

  TLeitor *L;
  // The index of the tag reader's Arquivo (none: the tag reader's own search).
  const TagIndex *index_ = nullptr;
  // The level texts that the reader cut (0 is the current Arquivo) and the current Grupo
  // (hasGrupo_ false: Grupo is empty).
  std::array<TagIndex::Part, 11> levels_{};
  TagIndex::Part grupo_;
  bool hasGrupo_ = false;
};

// Inline: the readers call these for every group and field of their layouts.

inline bool DocumentReading::Group(int nivel, const TagName &tag, int item) {
  // An index that holds no opening tag of the name skips the cut; the result is the same.
  if (!TagIndex::MayOpen(index_, levels_[static_cast<size_t>(nivel - 1)], tag)) {
    hasGrupo_ = false;
    return false;
  }
  return Cut(nivel, tag, {}, item);
}

inline bool DocumentReading::Cut(int nivel, std::string_view tagInicio, std::string_view tagFim,
                                 int item) {
  const std::string_view group = L->rExtrai(nivel, tagInicio, tagFim, item);
  hasGrupo_ = !group.empty();
  if (!hasGrupo_) return false;
  levels_[static_cast<size_t>(nivel)] = index_ ? index_->PartOf(group) : TagIndex::Part{group};
  grupo_ = levels_[static_cast<size_t>(nivel)];
  return true;
}

inline ValueReader DocumentReading::Campo(TdfeTipoCampo tipo, const TagName &tag) {
  if (hasGrupo_ && (!grupo_.indexed || !tag.Valid())) return L->rCampo(tipo, tag);
  const std::string_view content =
      hasGrupo_ ? TagIndex::Content(*index_, grupo_, tag) : std::string_view();
  return TLeitor::ValorCampo(tipo, tag, content);
}

}  // namespace lumidoc
