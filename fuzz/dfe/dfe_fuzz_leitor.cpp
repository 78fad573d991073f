// Arbitrary bytes through the loaders' decoding and the tag reader. The decoding must always
// give valid UTF-8; the reader must give the results of the straightforward cutting rule; the
// only errors allowed are the ones the reader documents (EConvertError, EListError and the
// std::runtime_error of the unsupported kinds). On well-formed input the values the reader
// takes from the normalised markup are the ones a real XML parser reads.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "DiferencialXML.h"
#include "LmdDFeUtil.h"
#include "LmdTypes.h"
#include "LmdUtil.h"
#include "LmdValidador.h"
#include "ReferenceLeitor.h"
#include "Windows1252.h"
#include "dfeAuxiliar.h"
#include "dfeLeitor.h"
#include "dfeMarcacao.h"

namespace {

using namespace lumidoc;

void Require(bool condition) {
  if (!condition) std::abort();
}

using reference::ReferenceReader;

// Reads the tag as text, integer and decimal, and as one of the date and time kinds (they
// raise often, and exceptions are slow under the sanitizers, so one per call).
void ReadKinds(TLeitor &leitor, std::string_view tag, int dateKind) {
  using enum TdfeTipoCampo;
  static const TdfeTipoCampo kDates[] = {tcDat,    tcDatHor,  tcHor,      tcDatCFe,
                                         tcHorCFe, tcDatVcto, tcDatHorCFe};
  const TdfeTipoCampo kinds[] = {tcStr, tcEsp, tcInt, tcDe2, kDates[dateKind % 7]};
  for (TdfeTipoCampo kind : kinds) {
    try {
      const ValueReader v = leitor.rCampo(kind, tag, "b");
      Require(!v.IsString() || IsValidUtf8(v.AsString()));
    } catch (const EConvertError &) {
    }
  }
  try {
    leitor.rAtributo("Id=", tag);
    leitor.rAtributo("versao", "");
    leitor.rCampoCNPJCPF(tag);
  } catch (const EConvertError &) {
  }
}

void ReadUnsupportedKinds(TLeitor &leitor) {
  using enum TdfeTipoCampo;
  for (TdfeTipoCampo kind : {tcBoolStr, tcStrOrig, tcNumStr}) {
    try {
      leitor.rCampo(kind, "x");
      Require(false);
    } catch (const EConvertError &) {
      Require(false);
    } catch (const std::runtime_error &) {
    }
  }
}

void FuzzReader(const std::string &text) {
  static const std::string_view kTags[] = {"a", "det", "b", "infNFe", "ns", "x"};
  TLeitor leitor;
  ReferenceReader reference;
  reference.arquivo = text;
  leitor.SetArquivo(text);
  for (std::string_view tag : kTags) {
    for (int nivel = 1; nivel <= 3; ++nivel) {
      // The reference costs item squared copies: a dozen items is enough.
      for (int item = 1; item <= 12; ++item) {
        const std::string_view got = leitor.rExtrai(nivel, tag, "", item);
        Require(got == reference.rExtrai(nivel, std::string(tag), "", item));
        if (got.empty()) break;
        ReadKinds(leitor, tag, item);
        ReadKinds(leitor, "x", item + nivel);
      }
    }
  }
  try {
    leitor.rExtrai(11, "a");
    Require(false);
  } catch (const EListError &) {
  }
  leitor.SetGrupoArquivo();
  ReadKinds(leitor, "a", static_cast<int>(text.size()));
  ReadUnsupportedKinds(leitor);
}

void FuzzHelpers(std::string_view text) {
  double number = 0;
  if (text.size() >= sizeof number) std::memcpy(&number, text.data(), sizeof number);
  Require(!FormatFloatBr(number).empty() || number == 0);
  FormatFloatBr(number, "###,##0.000");
  FormatFloatBr(number, text.substr(0, 16));
  FormatDateTimeBr(number, text.substr(0, 24));
  FormatDateBr(number);
  StringToFloatDef(text, 0);
  StringToDateTimeDef(text, 0, text.substr(0, 12));
  Split(';', text);
  FormatarFone(text, text.substr(0, 3));
  FormatarCNPJouCPF(text);
  FormatarCEP(text);
  FormatarChaveAcesso(text);
  FormatarNumeroDocumentoFiscal(text);
  FormatarMascaraNumerica(text, text.substr(0, 20));
  Require(Utf8Length(PadLeft(text, 8, '0')) <= 8);
  PadRight(text, 5, ' ');
  RemoverDeclaracaoXML(text);
  XmlEstaAssinado(text);
  try {
    HexToAscii(text.substr(0, 32));
  } catch (const EConvertError &) {
  }
}

// Every element whose name occurs once in the document: its text through rCampo when it holds
// only text and has no attributes (rCampo finds bare tags only), and each of its attributes
// through rAtributo, against the parser's values for the same element.
void CompararElementos(TLeitor &leitor, pugi::xml_node raiz, pugi::xml_node no,
                       pugi::xml_node cru) {
  const std::string_view nome = no.name();
  if (fuzz::ContarNome(raiz, nome) == 1) {
    if (no != raiz && fuzz::Folha(no) && !no.first_attribute() &&
        !fuzz::ForaDaComparacao(fuzz::TextoDe(cru))) {
      const std::string nosso = leitor.rCampo(TdfeTipoCampo::tcStr, nome).AsString();
      fuzz::Exigir(fuzz::Comparavel(nosso) == fuzz::Comparavel(fuzz::TextoDe(no)));
    }
    pugi::xml_attribute atributoCru = cru.first_attribute();
    for (pugi::xml_attribute a = no.first_attribute(); a && atributoCru;
         a = a.next_attribute(), atributoCru = atributoCru.next_attribute()) {
      int mesmoNome = 0;
      for (pugi::xml_attribute b = no.first_attribute(); b; b = b.next_attribute())
        mesmoNome += std::string_view(a.name()) == b.name();
      if (mesmoNome != 1 || fuzz::ForaDaComparacao(atributoCru.value())) continue;
      const std::string nosso = leitor.rAtributo(a.name(), nome).AsString();
      fuzz::Exigir(fuzz::Comparavel(nosso) == fuzz::Comparavel(a.value()));
    }
  }
  pugi::xml_node filhoCru = cru.first_child();
  for (pugi::xml_node filho = no.first_child(); filho && filhoCru;
       filho = filho.next_sibling(), filhoCru = filhoCru.next_sibling())
    if (filho.type() == pugi::node_element) CompararElementos(leitor, raiz, filho, filhoCru);
}

void Diferencial(std::string_view bytes) {
  fuzz::ArvoresXML arvores;
  if (!arvores.Analisar(bytes)) return;
  NormalizedMarkup normalizado;
  try {
    normalizado = NormalizarMarcacao(DecodeXmlBytes(bytes));
  } catch (const EXMLMalformado &) {
    return;  // a reference the parser lets through as text is refused here
  }
  const pugi::xml_node raiz = arvores.decodificada.document_element();
  if (fuzz::ContarNome(raiz, raiz.name()) != 1) return;
  TLeitor leitor;
  leitor.SetArquivo(normalizado.texto);
  if (leitor.rExtrai(1, raiz.name()).empty()) return;
  CompararElementos(leitor, raiz, raiz, arvores.crua.document_element());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char *>(data), size);

  const std::string native = AnsiToNativeString(bytes);
  Require(NativeStringToAnsi(native) == bytes);

  const std::string text = ConverteXMLtoNativeString(bytes);
  Require(IsValidUtf8(text));
  Require(IsValidUtf8(ConverteXMLtoUTF8(text)));
  const std::string decoded = ParseNativeText(text);
  Require(IsValidUtf8(decoded));
  Require(IsValidUtf8(ParseText(bytes, true, XmlEhUTF8(bytes))));
  try {
    Require(IsValidUtf8(ReverterFiltroTextoXML(Utf8Copy(decoded, 1, 512))));
  } catch (const EConvertError &) {
  }

  FuzzReader(std::string(Utf8Copy(decoded, 1, 2048)));
  FuzzHelpers(text);
  if (size <= 4096) Diferencial(bytes);
  return 0;
}
