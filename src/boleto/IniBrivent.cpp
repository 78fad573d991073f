#include "IniBrivent.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "TextoUtf8.h"

#ifndef QUORVEL_CHAVE_SENHA
#define QUORVEL_CHAVE_SENHA "%Kpw2580"
#endif

namespace quorvel {

namespace {

std::string_view Aparar(std::string_view s) {
  const auto branco = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f'; };
  while (!s.empty() && branco(s.front())) s.remove_prefix(1);
  while (!s.empty() && branco(s.back())) s.remove_suffix(1);
  return s;
}

// The next character of s at i as a case-folded code point (ASCII and Latin-1 letters).
char32_t ProximoDobrado(std::string_view s, size_t &i) {
  // The length is above 1 only for a well-formed sequence, so b(1) to b(3) stay inside s; an
  // invalid byte stands for its own value.
  const size_t n = texto::TamanhoSequencia(s, i);
  char32_t c;
  const auto b = [&](size_t k) { return char32_t(static_cast<unsigned char>(s[i + k])); };
  if (n == 1)
    c = b(0);
  else if (n == 2)
    c = ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
  else if (n == 3)
    c = ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
  else
    c = ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
  i += n;
  if (c >= 'A' && c <= 'Z') return c + 32;
  // Latin-1 capitals lie 32 below their small letters: "Á" is 0xC1 and becomes 0xE1, "á". 0xD7, in
  // the middle of the range, is the multiplication sign and has no small form.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  return c;
}

}  // namespace

bool MesmoNomeIni(std::string_view a, std::string_view b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size())
    if (ProximoDobrado(a, i) != ProximoDobrado(b, j)) return false;
  // Both names must be used up, or "BD" would match "BDX".
  return i == a.size() && j == b.size();
}

// The usual causes in Portuguese, whatever the host's locale.
static std::string CausaDoErro(int erro) {
  switch (erro) {
    case ENOENT:
      return "o arquivo não existe";
    case EACCES:
      return "permissão negada";
    case EISDIR:
      return "o caminho é uma pasta";
    case ENOTDIR:
      return "uma parte do caminho não é uma pasta";
    case ELOOP:
      return "links simbólicos demais no caminho";
    case EIO:
      return "erro de entrada e saída";
    default:
      return "erro " + std::to_string(erro) + " do sistema";
  }
}

IniFile::IniFile(std::string caminho) : caminho_(std::move(caminho)) {
  const auto falha = [this](const std::string &causa) {
    return ConfigurationError("Não foi possível ler o arquivo de configuração " + caminho_ + ": " +
                              causa + ".");
  };
  // O_NONBLOCK: opening a FIFO for reading must not wait for a writer.
  const int fd = ::open(caminho_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return;  // no file: Existe() is false
    throw falha(CausaDoErro(errno));
  }
  struct Fechar {
    int fd;
    ~Fechar() { ::close(fd); }
  } fechar{fd};
  struct stat info {};
  if (::fstat(fd, &info) != 0) throw falha(CausaDoErro(errno));
  if (S_ISDIR(info.st_mode)) throw falha("o caminho é uma pasta");
  if (!S_ISREG(info.st_mode))
    throw falha(S_ISFIFO(info.st_mode)  ? "o caminho é um FIFO, não um arquivo comum"
                : S_ISCHR(info.st_mode) ? "o caminho é um dispositivo, não um arquivo comum"
                                        : "o caminho não é um arquivo comum");
  const auto grande = [&] {
    return falha("o arquivo tem mais de " + std::to_string(kTamanhoMaximoIni / (1024 * 1024)) +
                 " MB, o que não é um arquivo de aliases");
  };
  if (info.st_size > static_cast<off_t>(kTamanhoMaximoIni)) throw grande();
  // Read at most one byte past the limit: a file that grows meanwhile is refused too.
  std::string conteudo(kTamanhoMaximoIni + 1, '\0');
  size_t lidos = 0;
  while (lidos < conteudo.size()) {
    const ssize_t n = ::read(fd, conteudo.data() + lidos, conteudo.size() - lidos);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw falha(CausaDoErro(errno));
    if (n == 0) break;
    lidos += static_cast<size_t>(n);
  }
  if (lidos > kTamanhoMaximoIni) throw grande();
  conteudo.resize(lidos);
  existe_ = true;
  Analisar(conteudo);
}

IniFile IniFile::DeTexto(std::string_view conteudo, std::string caminho) {
  IniFile ini;
  ini.caminho_ = std::move(caminho);
  ini.existe_ = true;
  ini.Analisar(conteudo);
  return ini;
}

void IniFile::Analisar(std::string_view bruto) {
  if (bruto.substr(0, 3) == "\xEF\xBB\xBF") bruto.remove_prefix(3);
  // The configuration tool writes the ANSI code page; an editor may have saved UTF-8.
  const std::string texto =
      texto::Utf8Valido(bruto) ? std::string(bruto) : texto::DeWindows1252(bruto);
  std::string_view resto = texto;
  while (!resto.empty()) {
    const size_t fim = resto.find('\n');
    std::string_view linha = Aparar(resto.substr(0, fim));
    resto = fim == std::string_view::npos ? std::string_view() : resto.substr(fim + 1);
    if (linha.empty() || linha[0] == ';') continue;
    if (linha[0] == '[') {
      const size_t fecha = linha.find(']');
      if (fecha == std::string_view::npos) continue;
      // For "[ abc ]" the bracket is found at 6, so the five characters from 1 are trimmed to
      // "abc"; text after the bracket is dropped.
      linhas_.push_back({true, std::string(Aparar(linha.substr(1, fecha - 1))), {}});
      continue;
    }
    // The first "=" splits the line, so "Chave=a=b" has the value "a=b".
    const size_t igual = linha.find('=');
    if (igual == std::string_view::npos) continue;
    std::string_view valor = Aparar(linha.substr(igual + 1));
    // The size test leaves a lone quote alone, since it would be its own closing quote. One pair
    // is removed, and blanks inside it stay.
    if (valor.size() >= 2 && (valor.front() == '"' || valor.front() == '\'') &&
        valor.back() == valor.front())
      valor = valor.substr(1, valor.size() - 2);
    linhas_.push_back({false, std::string(Aparar(linha.substr(0, igual))), std::string(valor)});
  }
}

// The scan ends at the next section line: a key missing there gives Padrao even if a later section
// of the same name has it. A key with nothing after "=" gives an empty text, not Padrao.
std::string IniFile::ReadString(std::string_view Secao, std::string_view Chave,
                                std::string_view Padrao) const {
  if (Secao.empty()) return std::string(Padrao);  // an empty alias names no section
  size_t i = 0;
  while (i < linhas_.size() && !(linhas_[i].secao && MesmoNomeIni(linhas_[i].nome, Secao))) ++i;
  if (i == linhas_.size()) return std::string(Padrao);
  for (++i; i < linhas_.size() && !linhas_[i].secao; ++i)
    if (MesmoNomeIni(linhas_[i].nome, Chave)) return linhas_[i].valor;
  return std::string(Padrao);
}

std::string ExtractWindowsDir() { return "/etc"; }

std::string CaminhoBriventIni() {
  if (const char *p = std::getenv("BRIVENT_INI"); p && *p) return p;
  return ExtractWindowsDir() + "/Brivent.ini";
}

std::string_view ChaveSenha() { return QUORVEL_CHAVE_SENHA; }

}  // namespace quorvel
