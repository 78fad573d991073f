#include "LmdCTe.h"

#include "LmdCTeDACTEClassBase.h"
#include "LmdUtil.h"
#include "cteCTe.h"
#include "dfeCNPJAlfanumerico.h"

namespace lumidoc {

TLmdCTe::TLmdCTe() : FConhecimentos(std::make_unique<TConhecimentos>(this)) {}

// Unlinks first, so the DACTE object is not left pointing to a destroyed component.
TLmdCTe::~TLmdCTe() {
  SetDACTE(nullptr);
  FConhecimentos.reset();
}

void TLmdCTe::SetDACTE(TLmdCTeDACTEClassBase *value) {
  if (value == FDACTE) return;
  TLmdCTeDACTEClassBase *old = FDACTE;
  FDACTE = value;
  if (old && old->FLmdCTe == this) old->FLmdCTe = nullptr;
  if (value) {
    // A DACTE linked to another CT-e component leaves it first.
    if (value->FLmdCTe && value->FLmdCTe != this) value->FLmdCTe->FDACTE = nullptr;
    value->FLmdCTe = this;
  }
}

bool TLmdCTe::cStatConfirmado(int32_t AValue) { return AValue == 100 || AValue == 150; }

bool TLmdCTe::cStatProcessado(int32_t AValue) {
  switch (AValue) {
    case 100:
    case 110:
    case 150:
    case 301:
    case 302:
      return true;
    default:
      return false;
  }
}

bool TLmdCTe::cStatDenegado(int32_t AValue) {
  return AValue == 110 || AValue == 301 || AValue == 302;
}

bool TLmdCTe::cStatCancelado(int32_t AValue) {
  return AValue == 101 || AValue == 151 || AValue == 155;
}

namespace {

// The taker's tax number and address fields that the key uses.
struct Tomador {
  std::string CNPJCPF;
  std::string UF;
  int32_t cMun = 0;
};

// The party whose state and number the FS-DA data carry: the destinatário or, without one, the
// remetente; the CT-e OS has neither and takes its taker.
Tomador ParteDosDados(const TCTe &c) {
  const auto from = [](const auto &party, const TEndereco &e) {
    return Tomador{party.CNPJCPF, e.UF, e.cMun};
  };
  if (c.ide.modelo == 67) return from(c.toma, c.toma.enderToma);
  if (!c.dest.CNPJCPF.empty() || !c.dest.enderDest.UF.empty())
    return from(c.dest, c.dest.enderDest);
  return from(c.rem, c.rem.enderReme);
}

// ICMSp: the group states an own ICMS value (vICMS of ICMS00, ICMS20, ICMS90); ICMSs: the
// ICMS retained by substitution (ICMS60).
bool TemICMSProprio(const TICMS &icms) {
  return icms.SituTrib == TdfeCSTIcms::cst00 || icms.SituTrib == TdfeCSTIcms::cst20 ||
         icms.SituTrib == TdfeCSTIcms::cst90;
}

}  // namespace

std::string TLmdCTe::GerarChaveContingencia(const TCTe &CTe) {
  const Tomador tomador = ParteDosDados(CTe);
  const bool exterior = tomador.UF == "EX";
  if (!exterior && !CNPJComLetras(tomador.CNPJCPF).empty()) return {};
  // The state's code is the first two digits of the municipality's seven.
  std::string chave = exterior ? "99" : Poem_Zeros(tomador.cMun / 100000, 2);
  switch (CTe.ide.tpEmis) {
    case TdfeTipoEmissao::teContingencia:
    case TdfeTipoEmissao::teDPEC:
      chave += "2";
      break;
    case TdfeTipoEmissao::teFSDA:
      chave += "5";
      break;
    default:
      chave += "0";
  }
  chave += exterior ? std::string(14, '0') : Poem_Zeros(tomador.CNPJCPF, 14);
  chave += Poem_Zeros(OnlyNumber(FormatFloatBr(CTe.vPrest.vTPrest.ToDouble(), "0.00")), 14);
  chave += TemICMSProprio(CTe.imp.ICMS) ? "1" : "2";
  chave += CTe.imp.ICMS.SituTrib == TdfeCSTIcms::cst60 ? "1" : "2";
  chave += Poem_Zeros(DecodeDateTime(CTe.ide.dhEmi).day, 2);
  // The check digit weighs the digits of the text; fewer than 35 of them give 0.
  const std::string digitos = OnlyNumber(chave);
  static constexpr std::string_view kPesos = "43298765432987654329876543298765432";
  int digito = 0;
  if (digitos.size() >= kPesos.size()) {
    int soma = 0;
    for (size_t i = 0; i < kPesos.size(); ++i) soma += (digitos[i] - '0') * (kPesos[i] - '0');
    const int resto = soma % 11;
    digito = resto <= 1 ? 0 : 11 - resto;
  }
  return chave + std::to_string(digito);
}

TLmdCTeDACTEClassBase::~TLmdCTeDACTEClassBase() { SetLmdCTE(nullptr); }

void TLmdCTeDACTEClassBase::SetLmdCTE(TLmdCTe *value) {
  if (value == FLmdCTe) return;
  if (value)
    value->SetDACTE(this);  // sets FLmdCTe and unlinks the old component
  else if (FLmdCTe)
    FLmdCTe->SetDACTE(nullptr);
}

}  // namespace lumidoc
