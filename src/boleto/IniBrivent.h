// "Brivent.ini", the configuration file of the billing database aliases, read with the lookup
// rules of a Windows INI file: section and key names compared without regard to case, the
// first matching section and the first matching key in it, names and values trimmed, a value
// in matching quotes unquoted, lines starting with ";" ignored. The file may be UTF-8 (with or
// without a byte-order mark) or Windows-1252; the texts returned are UTF-8 either way.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

// A configuration that cannot be used (unreadable file, a password that does not decode).
// The C interface reports it as QUORVEL_ERRO_CONFIGURACAO.
class ConfigurationError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// No alias file comes near this; anything larger is not one.
inline constexpr size_t kTamanhoMaximoIni = 1024 * 1024;

class IniFile {
 public:
  // Reads the whole file. A missing file is no error: every key then reads as empty and
  // Existe() is false. ConfigurationError (the message names the file) when the path exists but is
  // not a regular file (a folder, a FIFO, a device), holds more than kTamanhoMaximoIni bytes
  // or cannot be read.
  explicit IniFile(std::string caminho);

  // Parses `conteudo` as the bytes of a file (for the configuration of tests and tools).
  static IniFile DeTexto(std::string_view conteudo, std::string caminho = "");

  // The value of `Chave` in the first section named `Secao`, or `Padrao`.
  std::string ReadString(std::string_view Secao, std::string_view Chave,
                         std::string_view Padrao = {}) const;

  const std::string &Caminho() const { return caminho_; }
  bool Existe() const { return existe_; }

 private:
  IniFile() = default;
  void Analisar(std::string_view conteudo);

  struct IniLine {
    bool secao;         // a "[name]" line
    std::string nome;   // the section name or the key
    std::string valor;  // the value of a key
  };
  std::string caminho_;
  bool existe_ = false;
  std::vector<IniLine> linhas_;
};

// Whether two names are equal without regard to case (ASCII and the accented Latin letters,
// so that "USUÁRIO" finds "Usuário").
bool MesmoNomeIni(std::string_view a, std::string_view b);

// The configuration folder ("/etc", the place of the Windows directory) and the path of the
// file: the environment variable BRIVENT_INI when it names a path, else /etc/Brivent.ini.
std::string ExtractWindowsDir();
std::string CaminhoBriventIni();

// The key that decodes the stored passwords: a setting of the library (build option
// QUORVEL_CHAVE_SENHA), of which only the length enters the decoding.
std::string_view ChaveSenha();

}  // namespace quorvel
