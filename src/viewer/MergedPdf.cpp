#include "MergedPdf.h"

#include <qpdf/qpdf-c.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>

#include "LateLibrary.h"
#include "LmdUtil.h"
#include "ScratchFolder.h"

namespace lumidoc::viewer {

namespace fs = std::filesystem;

namespace {

// qpdf's C functions, from the library opened the first time PDFs are joined.
struct Qpdf {
  decltype(&qpdf_init) init;
  decltype(&qpdf_cleanup) cleanup;
  decltype(&qpdf_get_error) erro;
  decltype(&qpdf_get_error_full_text) textoDoErro;
  decltype(&qpdf_empty_pdf) vazio;
  decltype(&qpdf_read) ler;
  decltype(&qpdf_get_num_pages) paginas;
  decltype(&qpdf_get_page_n) pagina;
  decltype(&qpdf_add_page) juntarPagina;
  decltype(&qpdf_init_write) iniciarEscrita;
  decltype(&qpdf_set_static_ID) idFixo;
  decltype(&qpdf_write) escrever;
};

const Qpdf &QpdfDoProcesso() {
  static const Qpdf qpdf = [] {
    const LateLibrary biblioteca(LUMIDOC_QPDF_SONAME);
#define LUMIDOC_QPDF(nome) biblioteca.Funcao<decltype(nome)>(#nome)
    return Qpdf{LUMIDOC_QPDF(qpdf_init),          LUMIDOC_QPDF(qpdf_cleanup),
                LUMIDOC_QPDF(qpdf_get_error),     LUMIDOC_QPDF(qpdf_get_error_full_text),
                LUMIDOC_QPDF(qpdf_empty_pdf),     LUMIDOC_QPDF(qpdf_read),
                LUMIDOC_QPDF(qpdf_get_num_pages), LUMIDOC_QPDF(qpdf_get_page_n),
                LUMIDOC_QPDF(qpdf_add_page),      LUMIDOC_QPDF(qpdf_init_write),
                LUMIDOC_QPDF(qpdf_set_static_ID), LUMIDOC_QPDF(qpdf_write)};
#undef LUMIDOC_QPDF
  }();
  return qpdf;
}

// One qpdf object of the C functions, cleaned up with its owner.
class DocumentoQpdf {
 public:
  explicit DocumentoQpdf(const Qpdf &qpdf) : qpdf_(qpdf), dados_(qpdf.init()) {}
  ~DocumentoQpdf() { qpdf_.cleanup(&dados_); }
  DocumentoQpdf(const DocumentoQpdf &) = delete;
  DocumentoQpdf &operator=(const DocumentoQpdf &) = delete;

  qpdf_data dados() const { return dados_; }

  // Raises with qpdf's message, after `prefixo`, when `codigo` holds an error.
  void Conferir(QPDF_ERROR_CODE codigo, const std::string &prefixo) const {
    if (!(codigo & QPDF_ERRORS)) return;
    const qpdf_error erro = qpdf_.erro(dados_);
    throw std::runtime_error(prefixo + (erro ? qpdf_.textoDoErro(dados_, erro) : "erro do qpdf"));
  }

 private:
  const Qpdf &qpdf_;
  qpdf_data dados_;
};

}  // namespace

void UnirPdfs(const std::vector<std::string> &pdfs, const std::string &destino) {
  const Qpdf &qpdf = QpdfDoProcesso();
  DocumentoQpdf unido(qpdf);
  unido.Conferir(qpdf.vazio(unido.dados()), "Não foi possível gravar " + destino + ": ");
  // The pages keep pointing into their files until the whole is written.
  std::vector<std::unique_ptr<DocumentoQpdf>> origens;
  for (const std::string &pdf : pdfs) {
    auto origem = std::make_unique<DocumentoQpdf>(qpdf);
    const std::string prefixo = "Não foi possível ler o PDF " + pdf + ": ";
    origem->Conferir(qpdf.ler(origem->dados(), pdf.c_str(), nullptr), prefixo);
    const int quantas = qpdf.paginas(origem->dados());
    if (quantas < 0) origem->Conferir(QPDF_ERRORS, prefixo);
    for (int i = 0; i < quantas; ++i) {
      const qpdf_oh pagina = qpdf.pagina(origem->dados(), static_cast<size_t>(i));
      unido.Conferir(qpdf.juntarPagina(unido.dados(), origem->dados(), pagina, QPDF_FALSE),
                     prefixo);
    }
    origens.push_back(std::move(origem));
  }
  const fs::path final(destino);
  const fs::path rascunho =
      (final.has_parent_path() ? final.parent_path() : fs::path(".")) /
      ("." + final.filename().string() + "." + std::to_string(getpid()) + ".tmp");
  try {
    unido.Conferir(qpdf.iniciarEscrita(unido.dados(), rascunho.c_str()), "");
    qpdf.idFixo(unido.dados(), QPDF_FALSE);
    unido.Conferir(qpdf.escrever(unido.dados()), "");
  } catch (const std::exception &e) {
    std::error_code erro;
    fs::remove(rascunho, erro);
    throw std::runtime_error("Não foi possível gravar " + destino + ": " + e.what());
  }
  std::error_code erro;
  fs::rename(rascunho, final, erro);
  if (erro) {
    fs::remove(rascunho, erro);
    throw std::runtime_error("Não foi possível gravar " + destino + ": " +
                             DescricaoDoErro(erro.value()) + ".");
  }
}

int ExportMergedPdf(const std::string &destino, const std::vector<std::string> &caminhos,
                    BatchOptions opcoes, std::FILE *out, std::FILE *err) {
  // Beside the destination, so that the final rename stays on one file system.
  const fs::path lado =
      fs::path(destino).has_parent_path() ? fs::path(destino).parent_path() : fs::path(".");
  std::unique_ptr<ScratchFolder> pasta;
  try {
    pasta = std::make_unique<ScratchFolder>(lado.string(), ".lumidoc-unico-");
  } catch (const std::exception &e) {
    std::fprintf(err, "lumidoc: %s\n", e.what());
    return 1;
  }
  std::map<std::size_t, std::vector<std::string>> porEntrada;  // in the order of the inputs
  opcoes.aoGravar = [&](std::size_t indice, const std::vector<std::string> &pdfs) {
    porEntrada[indice] = pdfs;
  };
  opcoes.pdfPorDocumento = false;
  int status = ExportPdfs(pasta->caminho(), caminhos, opcoes, out, err);
  std::vector<std::string> emOrdem;
  for (const auto &[indice, pdfs] : porEntrada)
    emOrdem.insert(emOrdem.end(), pdfs.begin(), pdfs.end());
  if (emOrdem.empty()) return 1;
  try {
    UnirPdfs(emOrdem, destino);
  } catch (const std::exception &e) {
    std::fprintf(err, "lumidoc: %s\n", e.what());
    return 1;
  }
  std::fprintf(out, "%s\n", destino.c_str());
  return status;
}

int ExportPdfToStream(const std::vector<std::string> &caminhos, const BatchOptions &opcoes,
                      std::FILE *out, std::FILE *err) {
  const char *tmp = std::getenv("TMPDIR");
  std::unique_ptr<ScratchFolder> pasta;
  try {
    pasta = std::make_unique<ScratchFolder>(tmp && *tmp ? tmp : "/tmp", "lumidoc-saida-");
  } catch (const std::exception &e) {
    std::fprintf(err, "lumidoc: %s\n", e.what());
    return 1;
  }
  const std::string pdf = pasta->caminho() + "/saida.pdf";
  std::FILE *caminhos_escritos = std::fopen("/dev/null", "w");
  const int status =
      ExportMergedPdf(pdf, caminhos, opcoes, caminhos_escritos ? caminhos_escritos : err, err);
  if (caminhos_escritos) std::fclose(caminhos_escritos);
  std::FILE *entrada = std::fopen(pdf.c_str(), "rb");
  if (!entrada) return status == 0 ? 1 : status;
  char bloco[1 << 16];
  bool escrito = true;
  for (size_t n; (n = std::fread(bloco, 1, sizeof bloco, entrada)) > 0;)
    if (std::fwrite(bloco, 1, n, out) != n) escrito = false;
  std::fclose(entrada);
  if (std::fflush(out) != 0 || !escrito) {
    std::fprintf(err, "lumidoc: não foi possível gravar o PDF na saída padrão: %s.\n",
                 DescricaoDoErro(errno ? errno : EIO).c_str());
    return 1;
  }
  return status;
}

}  // namespace lumidoc::viewer
