#include "LmdNFeNotasFiscais.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "LmdNFe.h"
#include "LmdNFeDANFEClassBase.h"
#include "LmdDFeUtil.h"
#include "LmdUtil.h"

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
  for (size_t at = text.find(open); at != std::string_view::npos; at = text.find(open, at + 1)) {
    const size_t next = at + open.size();
    if (next >= text.size() || EndsTagName(text[next])) return true;
  }
  return false;
}

// One past the closing tag of the document that holds the first </NFe> of text (found at
// nfeClose): an envelope opened before that </NFe> ends at its own closing tag, a bare NFe at
// the </NFe> itself. The envelope's opening tag stands before the document's first "<NFe".
size_t DocumentEnd(std::string_view text, size_t nfeClose) {
  size_t head = text.find("<NFe");
  if (head == std::string_view::npos || head > nfeClose) head = nfeClose;
  for (const Envelope &envelope : kEnvelopes) {
    if (!HasOpeningTag(text.substr(0, head), envelope.open)) continue;
    const size_t close = text.find(envelope.close, nfeClose);
    if (close != std::string_view::npos) return close + envelope.close.size();
  }
  return nfeClose + kNFeClose.size();
}

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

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

void NotaFiscal::SetXMLOriginal(const std::string &AValue) {
  XMLOriginal = ConverteXMLtoUTF8(AValue);
  XMLAssinado = XmlEstaAssinado(XMLOriginal) ? XMLOriginal : std::string();
}

// AXML is native (UTF-8) text, as the loaders hand it over; only its entities are decoded.
bool NotaFiscal::LerXML(const std::string &AXML) {
  SetXMLOriginal(AXML);
  FNFeR->Leitor().SetArquivo(ParseNativeText(AXML));
  FNFeR->LerXml();
  return true;
}

int32_t NotaFiscal::cStat() const { return FNFe->procNFe.cStat; }
std::string NotaFiscal::Msg() const { return FNFe->procNFe.xMotivo; }
std::string NotaFiscal::NumID() const { return OnlyNumber(FNFe->infNFe.ID); }

bool NotaFiscal::Confirmada() const {
  switch (cStat()) {
    case 100: case 110: case 150: case 301: case 302: case 303:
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

// Cuts the decoded text at the closing tag of each document. The character just after a
// closing tag goes with the document and starts the rest, which is trimmed.
bool TNotasFiscais::LoadFromString(std::string_view AXMLString, bool /*AGerarNFe*/) {
  const std::string native = ConverteXMLtoNativeString(AXMLString);
  std::string_view rest = native;
  bool trimmedRight = false;
  for (size_t nfeClose; (nfeClose = rest.find(kNFeClose)) != std::string_view::npos;) {
    const size_t end = DocumentEnd(rest, nfeClose);
    const std::string document(rest.substr(0, end + 1));
    rest.remove_prefix(end);
    while (!rest.empty() && IsBlank(rest.front())) rest.remove_prefix(1);
    if (!trimmedRight) {
      while (!rest.empty() && IsBlank(rest.back())) rest.remove_suffix(1);
      trimmedRight = true;
    }
    Add().LerXML(document);
  }
  return Count() > 0;
}

}  // namespace lumidoc
