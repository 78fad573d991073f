#include "LmdNFeNotasFiscais.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "LmdDFeUtil.h"
#include "LmdNFe.h"
#include "LmdNFeDANFEClassBase.h"
#include "LmdUtil.h"
#include "dfeMarcacao.h"
#include "dfeNFeEventoR.h"

namespace lumidoc {

namespace {

constexpr std::string_view kNFeClose = "</NFe>";

struct Envelope {
  std::string_view open;
  std::string_view close;
};
constexpr Envelope kEnvelopes[] = {{"<nfeProc", "</nfeProc>"}, {"<procNFe", "</procNFe>"}};

bool EndsTagName(char c) { return c == '>' || c == '/' || static_cast<unsigned char>(c) <= ' '; }

bool HasOpeningTag(std::string_view text, std::string_view open) {
  for (size_t at = FindText(text, open); at != std::string_view::npos;
       at = FindText(text, open, at + 1)) {
    const size_t next = at + open.size();
    if (next >= text.size() || EndsTagName(text[next])) return true;
  }
  return false;
}

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

// Cuts a decoded text into its documents, in text order. A document whose first </NFe> is
// inside an envelope opened before it (nfeProc, procNFe) ends at the envelope's closing tag,
// a bare NFe at the </NFe> itself. The character just after a closing tag goes with the
// document and also starts the rest, which is trimmed. Every search resumes where the last
// one stopped, so cutting is linear in the size of the text.
class DocumentCutter {
 public:
  explicit DocumentCutter(std::string_view text) : text_(text), end_(text.size()) {}

  bool Next(std::string_view &document) {
    const size_t nfeClose = FindText(text_, kNFeClose, start_);
    if (nfeClose == std::string_view::npos || nfeClose >= end_) return false;
    const size_t close = DocumentEnd(nfeClose);
    document = text_.substr(start_, std::min(close + 1, end_) - start_);
    start_ = std::min(close, end_);
    while (start_ < end_ && IsBlank(text_[start_])) ++start_;
    if (!trimmedRight_) {
      while (end_ > start_ && IsBlank(text_[end_ - 1])) --end_;
      trimmedRight_ = true;
    }
    return true;
  }

 private:
  static constexpr size_t npos = std::string_view::npos;

  size_t DocumentEnd(size_t nfeClose) {
    const std::string_view before = text_.substr(start_, nfeClose - start_);
    const size_t head = FindText(before, "<NFe");  // the envelope opens before the document
    const std::string_view prefix = head == npos ? before : before.substr(0, head);
    for (size_t e = 0; e < std::size(kEnvelopes); ++e) {
      if (!HasOpeningTag(prefix, kEnvelopes[e].open)) continue;
      const size_t close = EnvelopeClose(e, nfeClose);
      if (close != npos && close < end_) return close + kEnvelopes[e].close.size();
    }
    return nfeClose + kNFeClose.size();
  }

  // The first closing tag of envelope e at or after from; from grows from call to call.
  size_t EnvelopeClose(size_t e, size_t from) {
    Search &search = searches_[e];
    if (search.from != npos && from >= search.from &&
        (search.found == npos || search.found >= from))
      return search.found;
    search.from = from;
    search.found = FindText(text_, kEnvelopes[e].close, from);
    return search.found;
  }

  struct Search {
    size_t from = npos;   // where the last search started
    size_t found = npos;  // what it found (npos: absent from there on)
  };
  std::string_view text_;
  size_t start_ = 0;
  size_t end_;
  bool trimmedRight_ = false;
  std::array<Search, std::size(kEnvelopes)> searches_{};
};

[[noreturn]] void RaiseFileError(const std::string &path, int error) {
  throw EFOpenError("Cannot open file \"" + path + "\". " + std::strerror(error));
}

std::string ReadFileBytes(const std::string &path) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) RaiseFileError(path, EISDIR);
  errno = 0;
  std::ifstream file(path, std::ios::binary);
  if (!file) RaiseFileError(path, errno ? errno : ENOENT);
  std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  if (file.bad()) RaiseFileError(path, errno ? errno : EIO);
  return bytes;
}

std::string ReadStream(std::istream &stream) {
  std::ostringstream out;
  out << stream.rdbuf();
  return std::move(out).str();
}

}  // namespace

// ---- NotaFiscal -----------------------------------------------------------------------------

NotaFiscal::NotaFiscal(TNotasFiscais &owner)
    : FNFe(std::make_unique<TNFe>()),
      FNFeR(std::make_unique<TNFeR>(*FNFe)),
      FConfiguracoes(&owner.LmdNFe().Configuracoes()) {
  const TConfiguracoesNFe &conf = *FConfiguracoes;
  TNFe &nfe = *FNFe;
  TryStrToInt(ModeloDFToStr(conf.Geral.ModeloDF), nfe.Ide.modelo);
  nfe.infNFe.SetVersao(VersaoDFToDbl(conf.Geral.VersaoDF));
  nfe.Ide.tpNF = TdfeTipoNFe::tnSaida;
  nfe.Ide.indPag = TdfeIndicadorPagamento::ipVista;
  nfe.Ide.verProc = "LmdNFe";
  nfe.Ide.tpAmb = conf.WebServices.Ambiente;
  nfe.Ide.tpEmis = conf.Geral.FormaEmissao;
  if (const TLmdNFeDANFEClassBase *danfe = owner.LmdNFe().DANFE())
    nfe.Ide.tpImp = danfe->TipoDANFE();
  nfe.Emit.EnderEmit.xPais = "BRASIL";
  nfe.Dest.EnderDest.xPais = "BRASIL";
  nfe.Emit.EnderEmit.cPais = 1058;
  nfe.Dest.EnderDest.cPais = 1058;
  nfe.Emit.EnderEmit.nro = "SEM NUMERO";
}

NotaFiscal::~NotaFiscal() = default;

void NotaFiscal::SetXMLOriginal(std::string_view AValue) {
  XMLOriginal = ConverteXMLtoUTF8(AValue);
  XMLAssinado = XmlEstaAssinado(XMLOriginal) ? XMLOriginal : std::string();
}

// AXML is native (UTF-8) text, as the loaders hand it over. Its markup is recognised here and
// its entities are left for each value read to decode once.
bool NotaFiscal::LerXML(std::string_view AXML) {
  SetXMLOriginal(AXML);
  FNFeR->Leitor().SetArquivo(NormalizarMarcacao(AXML).texto);
  FNFeR->LerXml();
  return true;
}

int32_t NotaFiscal::cStat() const { return FNFe->procNFe.cStat; }
std::string NotaFiscal::Msg() const { return FNFe->procNFe.xMotivo; }
std::string NotaFiscal::NumID() const { return OnlyNumber(FNFe->infNFe.ID); }

bool NotaFiscal::Confirmada() const {
  switch (cStat()) {
    case 100:
    case 110:
    case 150:
    case 301:
    case 302:
    case 303:
      return true;
    default:
      return false;
  }
}
bool NotaFiscal::Processada() const { return Confirmada(); }
bool NotaFiscal::Cancelada() const {
  const int32_t c = cStat();
  return c == 101 || c == 151 || c == 155;
}

// ---- TNotasFiscais --------------------------------------------------------------------------

TNotasFiscais::TNotasFiscais(TLmdNFe *AOwner) : FLmdNFe(AOwner) {
  if (!AOwner) throw ELmdNFeException("AOwner deve ser do tipo TLmdNFe");
}

TNotasFiscais::~TNotasFiscais() = default;

NotaFiscal &TNotasFiscais::Items(int Index) const {
  if (Index < 0 || Index >= Count())
    throw std::out_of_range("List index out of bounds (" + std::to_string(Index) + ")");
  return *FItems[static_cast<size_t>(Index)];
}

NotaFiscal &TNotasFiscais::Add() {
  FItems.push_back(std::make_unique<NotaFiscal>(*this));
  return *FItems.back();
}

NotaFiscal &TNotasFiscais::Insert(int Index) {
  if (Index < 0 || Index > Count())
    throw std::out_of_range("List index out of bounds (" + std::to_string(Index) + ")");
  auto at = FItems.insert(FItems.begin() + Index, std::make_unique<NotaFiscal>(*this));
  return **at;
}

void TNotasFiscais::Clear() { FItems.clear(); }

bool TNotasFiscais::LoadFromFile(const std::string &CaminhoArquivo, bool AGerarNFe) {
  std::string bytes = ReadFileBytes(CaminhoArquivo);
  const int first = Count();
  const bool result = LoadFromString(bytes, AGerarNFe);
  if (result)
    for (int i = first; i < Count(); ++i) Items(i).NomeArq = CaminhoArquivo;
  return result;
}

bool TNotasFiscais::LoadFromStream(std::istream &AStream, bool AGerarNFe) {
  AStream.clear();
  AStream.seekg(0);
  return LoadFromString(ReadStream(AStream), AGerarNFe);
}

bool TNotasFiscais::LoadFromString(std::string_view AXMLString, bool /*AGerarNFe*/) {
  const std::string decoded = ConverteXMLtoNativeString(AXMLString);
  std::string native;
  try {
    native = NormalizarMarcacao(decoded).texto;
  } catch (const EXMLMalformado &e) {
    // Markup that no XML allows is an error of a document; a file that holds none adds nothing.
    if (FindText(decoded, kNFeClose) == std::string_view::npos) return Count() > 0;
    throw ELmdNFeException(std::string("XML malformado: ") + e.what() + " (" +
                           LinhaColuna(decoded, e.Posicao()) + ").");
  }
  DocumentCutter cutter(native);
  const int first = Count();
  for (std::string_view document; cutter.Next(document);) Add().LerXML(document);
  // A cancellation may sit inside the nfeProc or beside it: the whole text is searched.
  if (FindText(native, "<retEvento") != std::string::npos)
    for (int i = first; i < Count(); ++i) LerEventosDaNFe(native, Items(i).NFe());
  return Count() > 0;
}

}  // namespace lumidoc
