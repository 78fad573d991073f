#include "ViewerFontes.h"

#include <fontconfig/fontconfig.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "FontUsage.h"
#include "LmdUtil.h"
#include "PreparedPage.h"

namespace lumidoc::viewer {

namespace {

constexpr const char *kCabecalho = "lumidoc-fontes 1";

// What tells that a file or folder changed: its modification time and size; absent files
// have their own mark, so that one that appears is a change too.
std::string MarcaDe(const std::string &caminho) {
  struct stat st {};
  if (stat(caminho.c_str(), &st) != 0) return "ausente";
  return std::to_string(static_cast<long long>(st.st_mtim.tv_sec)) + "." +
         std::to_string(static_cast<long long>(st.st_mtim.tv_nsec)) + ":" +
         std::to_string(static_cast<long long>(st.st_size));
}

struct CacheDeFontes {
  std::vector<std::pair<std::string, std::string>> vigiados;  // path, mark
  std::vector<std::string> pastasDeCache;                     // fontconfig's own caches
  std::vector<std::string> arquivos;                          // font files of the families
  std::vector<std::string> familias;                          // resolved to themselves
  std::vector<std::string> substituidas;                      // resolved to another family
};

bool Ler(const std::string &arquivo, CacheDeFontes &cache) {
  std::ifstream in(arquivo);
  std::string linha;
  if (!std::getline(in, linha) || linha != kCabecalho) return false;
  while (std::getline(in, linha)) {
    const std::size_t espaco = linha.find(' ');
    if (espaco == std::string::npos) return false;
    const std::string tipo = linha.substr(0, espaco), resto = linha.substr(espaco + 1);
    if (tipo == "vigia") {
      const std::size_t fim = resto.find(' ');
      if (fim == std::string::npos) return false;
      cache.vigiados.emplace_back(resto.substr(fim + 1), resto.substr(0, fim));
    } else if (tipo == "cache") {
      cache.pastasDeCache.push_back(resto);
    } else if (tipo == "arquivo") {
      cache.arquivos.push_back(resto);
    } else if (tipo == "familia") {
      cache.familias.push_back(resto);
    } else if (tipo == "substituida") {
      cache.substituidas.push_back(resto);
    } else {
      return false;
    }
  }
  return true;
}

std::string Xml(const std::string &texto) {
  std::string out;
  for (char c : texto) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// A configuration of the cached files alone, over fontconfig's own caches of their folders;
// the other files of those folders are left out, as the whole configuration leaves out the
// files it rejects. Empty when a path cannot be written as a pattern.
std::string ConfiguracaoReduzida(const CacheDeFontes &cache) {
  std::vector<std::string> pastas;
  for (const std::string &arquivo : cache.arquivos) {
    if (arquivo.find_first_of("*?[") != std::string::npos) return {};
    const std::string pasta = std::filesystem::path(arquivo).parent_path().string();
    if (std::find(pastas.begin(), pastas.end(), pasta) == pastas.end()) pastas.push_back(pasta);
  }
  std::string xml = "<?xml version=\"1.0\"?>\n<fontconfig>\n";
  for (const std::string &pasta : pastas) xml += "  <dir>" + Xml(pasta) + "</dir>\n";
  for (const std::string &pasta : cache.pastasDeCache)
    xml += "  <cachedir>" + Xml(pasta) + "</cachedir>\n";
  xml += "  <selectfont>\n    <rejectfont>\n";
  for (const std::string &pasta : pastas) xml += "      <glob>" + Xml(pasta) + "/*</glob>\n";
  xml += "    </rejectfont>\n    <acceptfont>\n";
  for (const std::string &arquivo : cache.arquivos)
    xml += "      <glob>" + Xml(arquivo) + "</glob>\n";
  xml += "    </acceptfont>\n  </selectfont>\n</fontconfig>\n";
  return xml;
}

// The job's text needs more than the cached faces: the same command again on the whole
// configuration, before anything is written.
[[noreturn]] void RecomecarComTodasAsFontes(char **argv) {
  setenv("LUMIDOC_FONTES", "sistema", 1);
  std::fflush(stdout);
  std::fflush(stderr);
  execv("/proc/self/exe", argv);
  execvp(argv[0], argv);  // without /proc: the program as it was started
  std::fprintf(stderr, "lumidoc: não foi possível recomeçar com todas as fontes do sistema: %s.\n",
               DescricaoDoErro(errno).c_str());
  _exit(1);
}

bool ConfiguracaoDoUsuario() {
  // A configuration of the user's own choosing is never replaced.
  for (const char *nome : {"FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT"}) {
    if (const char *valor = std::getenv(nome); valor && *valor) return true;
  }
  return false;
}

std::vector<std::string> Lista(FcStrList *lista) {
  std::vector<std::string> out;
  if (!lista) return out;
  while (FcChar8 *item = FcStrListNext(lista)) out.emplace_back(reinterpret_cast<char *>(item));
  FcStrListDone(lista);
  return out;
}

std::vector<std::string> ArquivosDaFamilia(FcConfig *config, const std::string &familia) {
  std::vector<std::string> arquivos;
  FcPattern *padrao = FcPatternCreate();
  FcPatternAddString(padrao, FC_FAMILY, reinterpret_cast<const FcChar8 *>(familia.c_str()));
  FcObjectSet *campos = FcObjectSetBuild(FC_FILE, nullptr);
  FcFontSet *fontes = FcFontList(config, padrao, campos);
  for (int i = 0; fontes && i < fontes->nfont; ++i) {
    FcChar8 *arquivo = nullptr;
    if (FcPatternGetString(fontes->fonts[i], FC_FILE, 0, &arquivo) == FcResultMatch)
      arquivos.emplace_back(reinterpret_cast<char *>(arquivo));
  }
  if (fontes) FcFontSetDestroy(fontes);
  FcObjectSetDestroy(campos);
  FcPatternDestroy(padrao);
  return arquivos;
}

void Acrescentar(std::vector<std::string> &lista, const std::string &item) {
  if (std::find(lista.begin(), lista.end(), item) == lista.end()) lista.push_back(item);
}

std::string PastaDoUsuario(const char *variavel, const char *padrao) {
  const char *valor = std::getenv(variavel);
  if (valor && *valor == '/') return valor;
  const char *home = std::getenv("HOME");
  return home && *home == '/' ? std::string(home) + "/" + padrao : std::string();
}

}  // namespace

std::string ArquivoDoCacheDeFontes() {
  const std::string pasta = PastaDoUsuario("XDG_CACHE_HOME", ".cache");
  return pasta.empty() ? std::string() : pasta + "/lumidoc/fontes";
}

namespace {

// The families a template names (font="..." of its texts and styles), read from its text.
std::vector<std::string> FamiliasDoModelo(const std::string &caminho) {
  std::ifstream arquivo(caminho, std::ios::binary);
  const std::string texto((std::istreambuf_iterator<char>(arquivo)), {});
  std::vector<std::string> familias;
  for (std::size_t at = texto.find("font"); at != std::string::npos;
       at = texto.find("font", at + 4)) {
    if (at == 0 || !std::isspace(static_cast<unsigned char>(texto[at - 1]))) continue;
    std::size_t i = at + 4;
    while (i < texto.size() && std::isspace(static_cast<unsigned char>(texto[i]))) ++i;
    if (i >= texto.size() || texto[i] != '=') continue;
    for (++i; i < texto.size() && std::isspace(static_cast<unsigned char>(texto[i]));) ++i;
    if (i >= texto.size() || (texto[i] != '"' && texto[i] != '\'')) continue;
    const std::size_t fim = texto.find(texto[i], i + 1);
    if (fim == std::string::npos) break;
    std::string familia = texto.substr(i + 1, fim - i - 1);
    familia.erase(0, familia.find_first_not_of(" \t\r\n"));
    familia.erase(familia.find_last_not_of(" \t\r\n") + 1);
    // A name written with entities is left to the run that asks for it.
    if (!familia.empty() && familia.find('&') == std::string::npos) Acrescentar(familias, familia);
  }
  return familias;
}

}  // namespace

bool UsarFontesDoCache(char **argv) {
  if (ConfiguracaoDoUsuario()) return false;
  if (const char *modo = std::getenv("LUMIDOC_FONTES"); modo && std::strcmp(modo, "sistema") == 0)
    return false;
  CacheDeFontes cache;
  const std::string arquivo = ArquivoDoCacheDeFontes();
  if (arquivo.empty() || !Ler(arquivo, cache) || cache.arquivos.empty() ||
      !cache.substituidas.empty() || cache.vigiados.empty())
    return false;
  for (const auto &[caminho, marca] : cache.vigiados) {
    if (MarcaDe(caminho) != marca) return false;
  }
  const std::string xml = ConfiguracaoReduzida(cache);
  if (xml.empty()) return false;
  FcConfig *config = FcConfigCreate();
  if (!config) return false;
  if (!FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8 *>(xml.c_str()),
                                      FcFalse) ||
      !FcConfigBuildFonts(config) || !FcConfigSetCurrent(config)) {
    FcConfigDestroy(config);
    return false;
  }
  report::FontUsage::OnBeyondFaces([argv] { RecomecarComTodasAsFontes(argv); });
  return true;
}

void GuardarFontesNoCache(const std::vector<std::string> &modelos) {
  if (ConfiguracaoDoUsuario()) return;
  const report::FontUsage &uso = report::FontUsage::Current();
  if (uso.families.empty() && uso.substituted.empty()) return;
  const std::string arquivo = ArquivoDoCacheDeFontes();
  if (arquivo.empty()) return;
  CacheDeFontes antes, cache;
  Ler(arquivo, antes);  // families of earlier runs (other templates) stay
  for (const QString &familia : uso.families) Acrescentar(antes.familias, familia.toStdString());
  // And those of every side's template, so that the first DACTE after DANFE runs alone (or the
  // other way round) does not start over on the whole configuration.
  Acrescentar(antes.familias, LUMIDOC_DEFAULT_FONT_FAMILY);
  for (const std::string &modelo : modelos)
    for (const std::string &familia : FamiliasDoModelo(modelo))
      Acrescentar(antes.familias, familia);
  // A substitution keeps the next runs on the whole configuration until a run needs none.
  for (const QString &familia : uso.substituted)
    Acrescentar(cache.substituidas, familia.toStdString());
  FcConfig *config = FcConfigGetCurrent();
  if (!config) return;
  for (const std::string &familia : antes.familias) {
    const std::vector<std::string> arquivos = ArquivosDaFamilia(config, familia);
    if (arquivos.empty()) continue;  // no longer installed
    cache.familias.push_back(familia);
    for (const std::string &a : arquivos) Acrescentar(cache.arquivos, a);
  }
  cache.pastasDeCache = Lista(FcConfigGetCacheDirs(config));
  // What the whole configuration is made of: its files and their folders (a file added to
  // one shows in the folder's time), the font folders, and where the user's own would be.
  std::vector<std::string> vigiar;
  for (const std::string &f : Lista(FcConfigGetConfigFiles(config))) {
    Acrescentar(vigiar, f);
    Acrescentar(vigiar, std::filesystem::path(f).parent_path().string());
  }
  for (const std::string &d : Lista(FcConfigGetConfigDirs(config))) Acrescentar(vigiar, d);
  for (const std::string &d : Lista(FcConfigGetFontDirs(config))) Acrescentar(vigiar, d);
  const std::string configuracao = PastaDoUsuario("XDG_CONFIG_HOME", ".config");
  if (!configuracao.empty()) Acrescentar(vigiar, configuracao + "/fontconfig");
  if (const char *home = std::getenv("HOME"); home && *home == '/') {
    Acrescentar(vigiar, std::string(home) + "/.fonts.conf");
    Acrescentar(vigiar, std::string(home) + "/.fonts.conf.d");
  }
  for (const std::string &a : cache.arquivos) Acrescentar(vigiar, a);

  // One entry a line: a name or path holding a line break cannot be noted.
  auto umaLinha = [](const std::string &t) { return t.find('\n') == std::string::npos; };
  if (!std::all_of(vigiar.begin(), vigiar.end(), umaLinha) ||
      !std::all_of(cache.familias.begin(), cache.familias.end(), umaLinha) ||
      !std::all_of(cache.substituidas.begin(), cache.substituidas.end(), umaLinha) ||
      !std::all_of(cache.pastasDeCache.begin(), cache.pastasDeCache.end(), umaLinha))
    return;
  std::ostringstream texto;
  texto << kCabecalho << '\n';
  for (const std::string &caminho : vigiar)
    texto << "vigia " << MarcaDe(caminho) << ' ' << caminho << '\n';
  for (const std::string &p : cache.pastasDeCache) texto << "cache " << p << '\n';
  for (const std::string &a : cache.arquivos) texto << "arquivo " << a << '\n';
  for (const std::string &f : cache.familias) texto << "familia " << f << '\n';
  for (const std::string &f : cache.substituidas) texto << "substituida " << f << '\n';

  // Written aside and renamed over, so that a run never reads half a cache.
  std::error_code erro;
  const std::filesystem::path destino(arquivo);
  std::filesystem::create_directories(destino.parent_path(), erro);
  std::string modelo = arquivo + ".XXXXXX";
  const int fd = mkstemp(modelo.data());
  if (fd < 0) return;
  const std::string conteudo = texto.str();
  const bool gravado =
      write(fd, conteudo.data(), conteudo.size()) == static_cast<ssize_t>(conteudo.size());
  if (close(fd) != 0 || !gravado || std::rename(modelo.c_str(), arquivo.c_str()) != 0)
    std::remove(modelo.c_str());
}

}  // namespace lumidoc::viewer
