#include "DocumentReading.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "LmdDFeUtil.h"
#include "LmdUtil.h"

namespace lumidoc {

using namespace reforma;
using enum TdfeTipoCampo;

void DocumentReading::RemoveFirst(std::string &s, std::string_view what) {
  const size_t at = s.find(what);
  if (at != std::string::npos) s.erase(at, what.size());
}

double DocumentReading::CheckIdAndVersion(const std::string &id, const std::string &versao,
                                          std::string_view elemento, std::string_view prefixo,
                                          KeyRule regra) {
  if (TrimView(id).empty()) throw std::runtime_error("Não encontrei o atributo: Id");
  const std::string_view chave = std::string_view(id).substr(std::min(id.size(), prefixo.size()));
  const bool valida = regra.valid ? id.compare(0, prefixo.size(), prefixo) == 0 &&
                                        chave.size() == regra.length && regra.valid(chave)
                                  : !ChaveDoId(id, prefixo).empty();
  if (!valida)
    throw std::runtime_error("O atributo Id de " + std::string(elemento) +
                             " não contém uma chave de acesso válida (\"" + std::string(prefixo) +
                             "\" e " + std::to_string(regra.length) + " caracteres): \"" +
                             std::string(Utf8Copy(id, 1, 60)) + "\".");
  if (TrimView(versao).empty()) throw std::runtime_error("Não encontrei o atributo: versao");
  const double numero = StringToFloatDef(versao, -1);
  if (numero < 0)
    throw std::runtime_error("O atributo versao de " + std::string(elemento) +
                             " não é um número: \"" + std::string(Utf8Copy(versao, 1, 20)) + "\".");
  return numero;
}

void DocumentReading::IndexArquivo(TagIndex &index) {
  index.Build(L->Arquivo());
  UseIndex(&index);
}

void DocumentReading::RebindArquivo(TagIndex &index) {
  index.Rebind(L->Arquivo());
  UseIndex(&index);
}

// After a new Arquivo: level texts cut before it are not parts of it, so they lose their index.
void DocumentReading::UseIndex(const TagIndex *index) {
  index_ = index;
  for (TagIndex::Part &level : levels_) level.indexed = false;
  levels_[0] = index ? index->Whole() : TagIndex::Part{L->Arquivo()};
  hasGrupo_ = false;
}

void DocumentReading::SetGrupoArquivo() {
  L->SetGrupoArquivo();
  grupo_ = levels_[0];
  hasGrupo_ = true;
}

void DocumentReading::SetGrupo(std::string text) {
  L->SetGrupo(std::move(text));
  grupo_ = TagIndex::Part{L->Grupo()};
  hasGrupo_ = true;
}

DocumentReading::OtherReader::OtherReader(DocumentReading &reading, TLeitor &other)
    : reading_(reading),
      saved_{reading.L, reading.index_, reading.levels_, reading.grupo_, reading.hasGrupo_} {
  reading.L = &other;
  reading.UseIndex(nullptr);
}

void DocumentReading::RestoreFrom(const OtherReader::Saved &saved) {
  L = saved.leitor;
  index_ = saved.index;
  levels_ = saved.levels;
  grupo_ = saved.grupo;
  hasGrupo_ = saved.hasGrupo;
}

ValueReader DocumentReading::CampoAte(TdfeTipoCampo tipo, std::string_view tag,
                                      std::string_view tagParada) {
  if (!hasGrupo_) return TLeitor::ValorCampo(tipo, tag, {});
  return L->rCampo(tipo, tag, tagParada);
}

ValueReader DocumentReading::Atributo(std::string_view atributo, std::string_view tag) {
  return L->rAtributo(atributo, tag);
}

std::string DocumentReading::CNPJCPF(std::string_view tagParada) {
  std::string cnpj = StrAte("CNPJ", tagParada);
  return TrimView(cnpj).empty() ? StrAte("CPF", tagParada) : cnpj;
}

template <typename Tributo>
void DocumentReading::ReadAjustes(int nivel, Tributo &tributo) {
  if (Group(nivel, "gDif")) {
    TgDif &dif = tributo.gDif.emplace();
    dif.pDif = Cur("pDif", tcDe4);
    dif.vDif = Cur("vDif");
  }
  if (Group(nivel, "gDevTrib")) tributo.gDevTrib.emplace().vDevTrib = Cur("vDevTrib");
  if (Group(nivel, "gRed")) {
    TgRed &red = tributo.gRed.emplace();
    red.pRedAliq = Cur("pRedAliq", tcDe4);
    red.pAliqEfet = Cur("pAliqEfet", tcDe4);
  }
}

void DocumentReading::ReadgIBSCBS(int nivel, TgIBSCBS &g) {
  g.vBC = Cur("vBC");
  g.vIBS = Cur("vIBS");
  if (Group(nivel + 1, "gIBSUF")) {
    g.gIBSUF.pIBSUF = Cur("pIBSUF", tcDe4);
    g.gIBSUF.vIBSUF = Cur("vIBSUF");
    ReadAjustes(nivel + 2, g.gIBSUF);
  }
  if (Group(nivel + 1, "gIBSMun")) {
    g.gIBSMun.pIBSMun = Cur("pIBSMun", tcDe4);
    g.gIBSMun.vIBSMun = Cur("vIBSMun");
    ReadAjustes(nivel + 2, g.gIBSMun);
  }
  if (Group(nivel + 1, "gCBS")) {
    g.gCBS.pCBS = Cur("pCBS", tcDe4);
    g.gCBS.vCBS = Cur("vCBS");
    ReadAjustes(nivel + 2, g.gCBS);
  }
  if (Group(nivel + 1, "gTribRegular")) {
    TgTribRegular &reg = g.gTribRegular.emplace();
    reg.CSTReg = Str("CSTReg");
    reg.cClassTribReg = Str("cClassTribReg");
    reg.pAliqEfetRegIBSUF = Cur("pAliqEfetRegIBSUF", tcDe4);
    reg.vTribRegIBSUF = Cur("vTribRegIBSUF");
    reg.pAliqEfetRegIBSMun = Cur("pAliqEfetRegIBSMun", tcDe4);
    reg.vTribRegIBSMun = Cur("vTribRegIBSMun");
    reg.pAliqEfetRegCBS = Cur("pAliqEfetRegCBS", tcDe4);
    reg.vTribRegCBS = Cur("vTribRegCBS");
  }
  if (Group(nivel + 1, "gTribCompraGov")) {
    TgTribCompraGov &gov = g.gTribCompraGov.emplace();
    gov.pAliqIBSUF = Cur("pAliqIBSUF", tcDe4);
    gov.vTribIBSUF = Cur("vTribIBSUF");
    gov.pAliqIBSMun = Cur("pAliqIBSMun", tcDe4);
    gov.vTribIBSMun = Cur("vTribIBSMun");
    gov.pAliqCBS = Cur("pAliqCBS", tcDe4);
    gov.vTribCBS = Cur("vTribCBS");
  }
}

void DocumentReading::ReadIBSCBSTot(int nivel, TIBSCBSTot &tot) {
  tot.vBCIBSCBS = Cur("vBCIBSCBS");
  if (Group(nivel + 1, "gIBS")) {
    TgIBSTot &ibs = tot.gIBS.emplace();
    ibs.vIBS = Cur("vIBS");
    ibs.vCredPres = Cur("vCredPres");
    ibs.vCredPresCondSus = Cur("vCredPresCondSus");
    if (Group(nivel + 2, "gIBSUF")) {
      ibs.gIBSUF.vDif = Cur("vDif");
      ibs.gIBSUF.vDevTrib = Cur("vDevTrib");
      ibs.gIBSUF.vIBSUF = Cur("vIBSUF");
    }
    if (Group(nivel + 2, "gIBSMun")) {
      ibs.gIBSMun.vDif = Cur("vDif");
      ibs.gIBSMun.vDevTrib = Cur("vDevTrib");
      ibs.gIBSMun.vIBSMun = Cur("vIBSMun");
    }
  }
  if (Group(nivel + 1, "gCBS")) {
    TgCBSTot &cbs = tot.gCBS.emplace();
    cbs.vDif = Cur("vDif");
    cbs.vDevTrib = Cur("vDevTrib");
    cbs.vCBS = Cur("vCBS");
    cbs.vCredPres = Cur("vCredPres");
    cbs.vCredPresCondSus = Cur("vCredPresCondSus");
  }
  if (Group(nivel + 1, "gMono")) {
    TgMonoTot &mono = tot.gMono.emplace();
    mono.vIBSMono = Cur("vIBSMono");
    mono.vCBSMono = Cur("vCBSMono");
    mono.vIBSMonoReten = Cur("vIBSMonoReten");
    mono.vCBSMonoReten = Cur("vCBSMonoReten");
    mono.vIBSMonoRet = Cur("vIBSMonoRet");
    mono.vCBSMonoRet = Cur("vCBSMonoRet");
  }
  if (Group(nivel + 1, "gEstornoCred")) {
    TgEstornoCredTot &estorno = tot.gEstornoCred.emplace();
    estorno.vIBSEstCred = Cur("vIBSEstCred");
    estorno.vCBSEstCred = Cur("vCBSEstCred");
  }
  if (Group(nivel + 1, "gTribSN")) ReadgTribSN(tot.gTribSN.emplace());
}

void DocumentReading::ReadgTribSN(TgTribSN &sn) {
  sn.vIBSSN = Cur("vIBSSN");
  sn.vCBSSN = Cur("vCBSSN");
}

}  // namespace lumidoc
