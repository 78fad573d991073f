// lumidoc: shows the DANFE or DACTE of the NF-e / CT-e XML file named on the command line.
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QFileInfo>
#include <QSettings>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "HeadlessJobs.h"
#include "LmdUtil.h"
#include "LocalService.h"
#include "MergedPdf.h"
#include "Preview.h"
#include "Render.h"
#include "UPrincipal.h"
#include "ViewerArquivos.h"
#include "ViewerCampos.h"
#include "ViewerConfig.h"
#include "ViewerEventos.h"
#include "ViewerFontes.h"
#include "ViewerInfo.h"
#include "ViewerMDFe.h"
#include "ViewerTraducao.h"
#include "ViewerVerify.h"
#include "WatchFolder.h"
#include "WorkerPool.h"

namespace {

constexpr const char *kUso =
    "Uso: lumidoc [OPÇÃO] ARQUIVO.xml\n"
    "     lumidoc --pdf PASTA [-j N] [--relatorio ARQUIVO.json] ARQUIVO.xml|PASTA...\n"
    "     (- no lugar de um arquivo: o XML na entrada padrão)\n"
    "Mostra o DANFE (NF-e, NFC-e), o DACTE (CT-e, CT-e OS), o DAMDFE (MDF-e) ou o DANFSe\n"
    "(NFS-e nacional) do arquivo XML numa janela de visualização, de onde se imprime ou se\n"
    "exporta PDF. Um arquivo que contém MDF-e é lido como MDF-e e um que contém NFS-e, como\n"
    "NFS-e; dos outros, um caminho que contém as letras \"cte\" (em qualquer caixa) é lido\n"
    "como CT-e e qualquer outro, como NF-e.\n"
    "\n"
    "  --pdf PASTA          não abre janela: grava PASTA/<chave>-nfe.pdf (-cte.pdf,\n"
    "                       -nfse.pdf) com todos os\n"
    "                       documentos de cada arquivo e mostra os caminhos gravados;\n"
    "                       aceita vários arquivos e pastas (procura os .xml dentro delas)\n"
    "                       (--pdf -: o PDF na saída padrão, de um ou de vários arquivos)\n"
    "  --pdf-por-documento  com --pdf, um PDF por documento em vez de um por arquivo\n"
    "  --pdf-unico ARQ.pdf  não abre janela: grava num só PDF as páginas de todos os\n"
    "                       arquivos e pastas, na ordem dada\n"
    "  --dump-data          não abre janela: mostra em JSON os dados que o modelo de\n"
    "                       impressão recebe, documento por documento (vários arquivos e\n"
    "                       pastas dão uma lista)\n"
    "  -j, --trabalhos N    com --pdf, --dump-data ou --verificar, processa N arquivos ao\n"
    "                       mesmo tempo (padrão: o número de núcleos)\n"
    "  --relatorio ARQUIVO  com --pdf ou --dump-data, grava em ARQUIVO o resultado de cada\n"
    "                       arquivo, em JSON (o PDF gravado ou a mensagem de erro)\n"
    "  --modelo ARQUIVO     imprime com o modelo ARQUIVO (.fr3) em vez do que está ao lado\n"
    "                       do programa (ou das chaves Modelo e ModeloCTe de\n"
    "                       ~/.config/lumidoc/lumidoc.conf)\n"
    "  --formato FORMATO    imprime toda NF-e e NFC-e no FORMATO em vez do que o XML pede\n"
    "                       (ide/tpImp) e das chaves Formato55 e Formato65 de lumidoc.conf:\n"
    "                       retrato, paisagem, simplificado, etiqueta, tipo2 (NF-e);\n"
    "                       80mm, 58mm, a4 (NFC-e; 80mm e 58mm dão à NF-e o Tipo 2 nesse\n"
    "                       rolo); um formato que o modelo não tem sai no mais próximo,\n"
    "                       com um aviso; o DAMDFE em retrato ou paisagem (em vez da\n"
    "                       chave Formato da seção DAMDFE; padrão: retrato)\n"
    "  -p, --imprimir       imprime sem mostrar a visualização\n"
    "  --impressora NOME    imprime na impressora NOME (em vez da padrão)\n"
    "  --copias N           com --imprimir, imprime N cópias\n"
    "  -i, --info           não abre janela: mostra o tipo do documento, o modelo de\n"
    "                       impressão que seria usado e os documentos do arquivo\n"
    "  --campos             não abre janela: mostra, em Markdown, os conjuntos de dados e\n"
    "                       os campos que os modelos do DANFE e do DACTE recebem (nome,\n"
    "                       tipo, tamanho e significado)\n"
    "  --verificar ARQUIVOS/PASTAS...\n"
    "                       não abre janela: confere a assinatura, o signatário e a\n"
    "                       autorização de cada NF-e, NFC-e, CT-e, CT-e OS e MDF-e (nas\n"
    "                       de cada arquivo .xml); uma linha por documento; sai com 0\n"
    "                       só quando todos conferem\n"
    "  --json               com --verificar: o resultado em JSON\n"
    "  --certificados PASTA certificados confiáveis (raízes e intermediários ICP-Brasil)\n"
    "                       para conferir também a cadeia do signatário (em vez da\n"
    "                       configuração Assinatura/Certificados)\n"
    "  --vigiar PASTA       com --pdf SAIDA e/ou --imprimir: faz cada XML que aparece em\n"
    "                       PASTA, assim que está completo, e o move para\n"
    "                       PASTA/processados (ou PASTA/erros, com um .txt que diz o erro);\n"
    "                       roda até ser parado (Ctrl-C ou SIGTERM)\n"
    "  --servir [IP:]PORTA  serviço local: POST /pdf e POST /verificar com o XML no corpo,\n"
    "                       GET /saude; só 127.0.0.1 sem --token\n"
    "  --token ARQUIVO      com --servir: o token que cada requisição deve trazer em\n"
    "                       \"Authorization: Bearer\" (ou a configuração [Servico] Token=)\n"
    "  -h, --help           mostra esta ajuda e sai\n"
    "  -V, --version        mostra a versão e sai\n";

// A usage error is one line and this hint, not the whole help.
constexpr const char *kDica = "Use \"lumidoc --help\" para ver as opções.\n";

enum class Tarefa { Visualizar, Info, Pdf, PdfUnico, Dados, Verificar, Campos, Vigiar, Servir };

struct Opcoes {
  Tarefa tarefa = Tarefa::Visualizar;
  std::string caminho, pastaPdf, impressora, certificados, pastaVigiada, endereco, token, pdfUnico;
  std::vector<std::string> caminhos;  // every file and folder named, for the batch jobs
  lumidoc::viewer::BatchOptions lote;
  bool imprimir = false, json = false, comCertificados = false;
  int copias = 0;  // 0: the components' own
};

bool LerTrabalhos(const char *texto, int &trabalhos) {
  char *fim = nullptr;
  errno = 0;
  const long valor = std::strtol(texto, &fim, 10);
  if (errno || fim == texto || *fim != '\0' || valor < 1 || valor > 1024) return false;
  trabalhos = static_cast<int>(valor);
  return true;
}

bool TerminaEmXml(const std::string &caminho) {
  return caminho.size() > 4 && lumidoc::UpperCase(caminho.substr(caminho.size() - 4)) == ".XML";
}

bool Igual(const char *arg, const char *longa, const char *curta = nullptr) {
  return !std::strcmp(arg, longa) || (curta && !std::strcmp(arg, curta));
}

// Returns -1 to go on, else the exit status.
int LerOpcoes(int argc, char **argv, Opcoes &op) {
  for (int i = 1; i < argc; ++i) {
    const char *arg = argv[i];
    if (Igual(arg, "--help", "-h")) {
      // The whole help only when asked for.
      return lumidoc::viewer::GravarNaSaida(stdout, kUso, stderr) ? 0 : 1;
    }
    if (Igual(arg, "--version", "-V")) {
      std::printf("lumidoc %s\n", LUMIDOC_VERSION);
      return 0;
    }
    const bool comValor =
        Igual(arg, "--pdf") || Igual(arg, "--impressora") || Igual(arg, "--trabalhos", "-j") ||
        Igual(arg, "--relatorio") || Igual(arg, "--modelo") || Igual(arg, "--certificados") ||
        Igual(arg, "--vigiar") || Igual(arg, "--servir") || Igual(arg, "--token") ||
        Igual(arg, "--copias") || Igual(arg, "--formato");
    if (comValor && i + 1 >= argc) {
      std::fprintf(stderr, "lumidoc: a opção %s precisa de um valor\n%s", arg, kDica);
      return 2;
    }
    if (Igual(arg, "--pdf")) {
      op.tarefa = Tarefa::Pdf;
      op.pastaPdf = argv[++i];
      if (op.pastaPdf.empty()) {  // not the program's own folder, nor the current one
        std::fprintf(stderr, "lumidoc: a opção --pdf precisa de uma pasta\n%s", kDica);
        return 2;
      }
    } else if (Igual(arg, "--impressora")) {
      op.impressora = argv[++i];
    } else if (Igual(arg, "--trabalhos", "-j")) {
      if (!LerTrabalhos(argv[++i], op.lote.trabalhos)) {
        std::fprintf(stderr, "lumidoc: número de trabalhos inválido: %s\n%s", argv[i], kDica);
        return 2;
      }
    } else if (!std::strncmp(arg, "-j", 2) && arg[2] != '\0') {  // -j8, as make takes it
      if (!LerTrabalhos(arg + 2, op.lote.trabalhos)) {
        std::fprintf(stderr, "lumidoc: número de trabalhos inválido: %s\n%s", arg + 2, kDica);
        return 2;
      }
    } else if (Igual(arg, "--modelo")) {
      if (!*argv[++i]) {
        std::fprintf(stderr, "lumidoc: a opção --modelo precisa de um arquivo\n%s", kDica);
        return 2;
      }
      lumidoc::viewer::EscolherModelo(argv[i]);
    } else if (Igual(arg, "--formato")) {
      // One option for every side: the NF-e's forms, and the DAMDFE's portrait or landscape
      // (another of the NF-e's prints the DAMDFE in portrait, with a note).
      const std::optional<lumidoc::danfe::Formato> formato =
          lumidoc::danfe::FormatoDoNome(argv[++i]);
      if (!formato) {
        std::fprintf(stderr, "lumidoc: formato desconhecido: %s (use %s)\n%s", argv[i],
                     lumidoc::danfe::NomesDosFormatos().c_str(), kDica);
        return 2;
      }
      lumidoc::viewer::EscolherFormato(*formato);
      lumidoc::viewer::EscolherFormatoMDFe(argv[i]);
    } else if (Igual(arg, "--relatorio")) {
      op.lote.relatorio = argv[++i];
    } else if (Igual(arg, "--pdf-por-documento")) {
      op.lote.pdfPorDocumento = true;
    } else if (Igual(arg, "--certificados")) {
      op.certificados = argv[++i];
      op.comCertificados = true;
    } else if (Igual(arg, "--pdf-unico")) {
      op.tarefa = Tarefa::PdfUnico;
      op.pdfUnico = argv[++i];
      if (op.pdfUnico.empty() || std::filesystem::is_directory(op.pdfUnico)) {
        std::fprintf(stderr, "lumidoc: --pdf-unico precisa do nome do arquivo PDF a gravar\n%s",
                     kDica);
        return 2;
      }
    } else if (Igual(arg, "--copias")) {
      if (!LerTrabalhos(argv[++i], op.copias) || op.copias > 99) {
        std::fprintf(stderr, "lumidoc: número de cópias inválido: %s (de 1 a 99)\n%s", argv[i],
                     kDica);
        return 2;
      }
    } else if (Igual(arg, "--vigiar")) {
      op.pastaVigiada = argv[++i];
    } else if (Igual(arg, "--servir")) {
      op.tarefa = Tarefa::Servir;
      op.endereco = argv[++i];
    } else if (Igual(arg, "--token")) {
      op.token = argv[++i];
    } else if (Igual(arg, "--verificar")) {
      op.tarefa = Tarefa::Verificar;
    } else if (Igual(arg, "--json")) {
      op.json = true;
    } else if (Igual(arg, "--dump-data")) {
      op.tarefa = Tarefa::Dados;
    } else if (Igual(arg, "--campos")) {
      op.tarefa = Tarefa::Campos;
    } else if (Igual(arg, "--info", "-i")) {
      op.tarefa = Tarefa::Info;
    } else if (Igual(arg, "--imprimir", "-p")) {
      op.imprimir = true;
    } else if (arg[0] == '-' && arg[1] != '\0') {  // "-" alone is standard input
      std::fprintf(stderr, "lumidoc: opção desconhecida: %s\n%s", arg, kDica);
      return 2;
    } else {
      // "-": the XML on standard input, read once as any file (a pipe or a FIFO).
      const char *caminho = std::strcmp(arg, "-") == 0 ? "/dev/stdin" : arg;
      if (op.caminho.empty()) op.caminho = caminho;  // the window shows the first file only
      op.caminhos.emplace_back(caminho);
    }
  }
  if (!op.pastaVigiada.empty()) {
    if (op.tarefa != Tarefa::Pdf && !op.imprimir) {
      std::fprintf(stderr, "lumidoc: --vigiar precisa de --pdf PASTA ou de --imprimir\n%s", kDica);
      return 2;
    }
    if (!op.caminhos.empty()) {
      std::fprintf(stderr, "lumidoc: --vigiar não recebe arquivos: %s\n%s", op.caminhos[0].c_str(),
                   kDica);
      return 2;
    }
    op.tarefa = Tarefa::Vigiar;
    return -1;
  }
  if (op.tarefa == Tarefa::Servir) return -1;
  if (op.tarefa == Tarefa::Verificar && op.caminhos.empty()) {
    std::fprintf(stderr, "lumidoc: falta o arquivo ou a pasta a verificar\n%s", kDica);
    return 2;
  }
  if (op.tarefa == Tarefa::Pdf && op.caminhos.empty() && TerminaEmXml(op.pastaPdf)) {
    std::fprintf(stderr,
                 "lumidoc: falta a pasta do PDF: --pdf recebe a pasta antes dos arquivos "
                 "(lumidoc --pdf PASTA %s)\n%s",
                 op.pastaPdf.c_str(), kDica);
    return 2;
  }
  if (op.tarefa == Tarefa::Pdf && op.pastaPdf == "-" && isatty(STDOUT_FILENO)) {
    std::fprintf(stderr,
                 "lumidoc: --pdf - escreve o PDF na saída padrão, que é um terminal: redirecione-a "
                 "(> nota.pdf) ou passe-a a outro programa\n%s",
                 kDica);
    return 2;
  }
  if (!op.lote.relatorio.empty()) {
    // Found out before the batch has done its work, not after.
    const std::filesystem::path pasta = std::filesystem::absolute(op.lote.relatorio).parent_path();
    std::error_code erro;
    if (!std::filesystem::is_directory(pasta, erro)) {
      std::fprintf(stderr, "lumidoc: a pasta do relatório %s não existe\n%s",
                   pasta.string().c_str(), kDica);
      return 2;
    }
  }
  if (op.tarefa != Tarefa::Visualizar && op.tarefa != Tarefa::Info && op.tarefa != Tarefa::Campos &&
      op.caminho.empty()) {
    std::fprintf(stderr, "lumidoc: falta o arquivo XML\n%s", kDica);
    return 2;
  }
  return -1;
}

// Batch output is the job's own: Qt's notes about the session (no runtime folder and the like)
// stay out of it; its errors still show.
void SoErrosDoQt(QtMsgType tipo, const QMessageLogContext &, const QString &mensagem) {
  if (tipo == QtCriticalMsg || tipo == QtFatalMsg)
    std::fprintf(stderr, "lumidoc: %s\n", mensagem.toLocal8Bit().constData());
}

// Output that could not be written is an error: standard output is buffered, so a full disk or
// a closed pipe shows at the final flush, or in the stream's error flag of an earlier write.
int TerminarSaida(int status) {
  errno = 0;
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "lumidoc: não foi possível gravar a saída padrão: %s.\n",
                 lumidoc::DescricaoDoErro(errno ? errno : EIO).c_str());
    return status == 0 ? 1 : status;
  }
  return status;
}

int Exportar(const Opcoes &op) {
  using namespace lumidoc::viewer;
  if (op.tarefa == Tarefa::PdfUnico)
    return ExportMergedPdf(op.pdfUnico, op.caminhos, op.lote, stdout, stderr);
  if (op.tarefa != Tarefa::Pdf) return DumpDataOfMany(op.caminhos, op.lote, stdout, stderr);
  if (op.pastaPdf == "-") return ExportPdfToStream(op.caminhos, op.lote, stdout, stderr);
  return ExportPdfs(op.pastaPdf, op.caminhos, op.lote, stdout, stderr);
}

// PDF export lays out text with real fonts, which needs a GUI application object (each worker
// of the batch makes its own) but no screen: the offscreen platform serves servers without a
// display.
int SemJanela(Opcoes &op, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler(SoErrosDoQt);
  op.lote.progresso = isatty(STDERR_FILENO);
  // One file is most of what users print: its start-up spares the system's whole font
  // configuration when the fonts it needs are known (batches spread that cost over many files).
  // (Only the offscreen platform reads fonts through fontconfig alone.)
  struct stat st {};
  const bool umArquivo = op.tarefa == Tarefa::Pdf && op.caminhos.size() == 1 &&
                         stat(op.caminhos[0].c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
                         qgetenv("QT_QPA_PLATFORM") == "offscreen";
  const bool fontesDoCache = umArquivo && lumidoc::viewer::UsarFontesDoCache(argv);
  const int status = TerminarSaida(Exportar(op));
  if (umArquivo && !fontesDoCache && status == 0)
    lumidoc::viewer::GuardarFontesNoCache(
        {lumidoc::viewer::TemplateDoLado(lumidoc::viewer::LadoDocumento::NFe),
         lumidoc::viewer::TemplateDoLado(lumidoc::viewer::LadoDocumento::CTe)});
  // Everything is written: the components and fonts the job kept need no tearing down.
  std::fflush(stderr);
  _exit(status);
}

std::string ProprioPrograma(char **argv) {
  std::error_code erro;
  const std::filesystem::path proprio = std::filesystem::read_symlink("/proc/self/exe", erro);
  return erro ? std::string(argv[0]) : proprio.string();
}

void SemTela() {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler(SoErrosDoQt);
}

int Vigiar(const Opcoes &op, char **argv) {
  SemTela();
  lumidoc::viewer::OpcoesVigia vigia;
  vigia.entrada = op.pastaVigiada;
  vigia.pastaPdf = op.tarefa == Tarefa::Pdf || !op.pastaPdf.empty() ? op.pastaPdf : std::string();
  vigia.imprimir = op.imprimir;
  vigia.impressora = op.impressora;
  vigia.trabalhos = op.lote.trabalhos;
  vigia.programa = ProprioPrograma(argv);
  return lumidoc::viewer::VigiarPasta(vigia, stdout, stderr);
}

int Servir(const Opcoes &op) {
  SemTela();
  lumidoc::viewer::OpcoesServico servico;
  servico.endereco = op.endereco;
  servico.trabalhos = op.lote.trabalhos;
  servico.certificados = lumidoc::viewer::LerConfiguracaoAssinatura().Certificados;
  try {
    servico.token = op.token.empty() ? lumidoc::viewer::ConfiguracaoDoUsuario()
                                           .value(QStringLiteral("Servico/Token"))
                                           .toString()
                                           .trimmed()
                                           .toStdString()
                                     : lumidoc::viewer::LerToken(op.token);
  } catch (const std::exception &e) {
    std::fprintf(stderr, "lumidoc: %s\n", e.what());
    return 2;
  }
  return lumidoc::viewer::Servir(servico, stderr);
}

#ifdef LUMIDOC_SEM_JANELA
// The window and printing are the other program's (lumidoc-janela, beside this one), which
// loads Qt Widgets and Print Support: the jobs without a window never load them.
int ComJanela(int, char **argv, const Opcoes &) {
  std::error_code erro;
  std::filesystem::path proprio = std::filesystem::read_symlink("/proc/self/exe", erro);
  if (erro) proprio = argv[0];  // without /proc: the folder it was started from
  const std::filesystem::path programa = proprio.parent_path() / "lumidoc-janela";
  std::fflush(stdout);
  std::fflush(stderr);
  execv(programa.c_str(), argv);
  std::fprintf(stderr, "lumidoc: não foi possível abrir %s: %s.\n", programa.c_str(),
               lumidoc::DescricaoDoErro(errno).c_str());
  return 1;
}
#else
// Whether the environment offers the platform a screen to draw on.
bool HaTela() {
  const QByteArray plataforma = qgetenv("QT_QPA_PLATFORM");
  if (!plataforma.isEmpty())
    return !plataforma.startsWith("offscreen") && !plataforma.startsWith("minimal");
  return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// The printer chosen in the print dialog is offered first by the next one.
void LembrarImpressora() {
  lumidoc::report::SetPrinterMemory(
      {[] {
         return lumidoc::viewer::ConfiguracaoDoUsuario()
             .value(QStringLiteral("Impressao/Impressora"))
             .toString();
       },
       [](const QString &impressora) {
         QSettings configuracao = lumidoc::viewer::ConfiguracaoDoUsuario();
         configuracao.setValue(QStringLiteral("Impressao/Impressora"), impressora);
       }});
}

// The window of the preview, or printing without one. Without a screen nothing waits for a
// window that nobody sees: printing runs on the offscreen platform and reports on standard
// error; the preview cannot run at all.
int ComJanela(int argc, char **argv, const Opcoes &op) {
  if (!HaTela()) {
    if (op.caminho.empty()) {
      std::fprintf(stderr, "lumidoc: %s\n", lumidoc::viewer::kMensagemSemArquivo.data());
      return 2;
    }
    if (!op.imprimir) {
      std::fprintf(stderr,
                   "lumidoc: não há tela para mostrar a visualização de %s; use --pdf PASTA "
                   "para gravar o PDF ou --imprimir para imprimir.\n",
                   op.caminho.c_str());
      return 1;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(SoErrosDoQt);
  }
  QApplication app(argc, argv);
  app.setApplicationName(QStringLiteral("lumidoc"));
  // Qt's own buttons and dialogs speak the program's language, whatever the system's.
  lumidoc::viewer::CarregarTraducoesDoQt(app, QLocale(QLocale::Portuguese, QLocale::Brazil));
  LembrarImpressora();
  // The PDF export offers the folder of the XML first.
  if (!op.caminho.empty())
    lumidoc::report::SetExportFolder(QFileInfo(QString::fromStdString(op.caminho)).absolutePath());
  lumidoc::viewer::MainForm form;
  if (op.imprimir) {
    // At once, on the printer named or the default one: no preview and no dialog.
    form.LmdNFeDANFEFR.MostrarPreview = form.LmdCTeDACTEFR.MostrarPreview = false;
    form.LmdNFeDANFEFR.ShowDialog = form.LmdCTeDACTEFR.MostrarStatus = false;
  }
  if (op.copias > 0)
    form.LmdNFeDANFEFR.NumCopias = form.LmdCTeDACTEFR.NumCopias = form.LmdMDFeDAMDFEFR.NumCopias =
        op.copias;
  if (!op.impressora.empty())
    form.LmdNFeDANFEFR.Impressora = form.LmdCTeDACTEFR.Impressora =
        form.LmdMDFeDAMDFEFR.Impressora = op.impressora;
  if (form.FormCreate(op.caminho)) return form.Status();
  form.show();
  return app.exec();
}

#endif

int Executar(int argc, char **argv) {
  Opcoes op;
  op.lote.trabalhos = lumidoc::viewer::DefaultWorkerCount();
  if (const int status = LerOpcoes(argc, argv, op); status >= 0) return status;
  if (op.comCertificados) lumidoc::viewer::UsarCertificados(op.certificados);
  // A document and its events given in the same run find each other by key.
  std::vector<std::string> execucao;
  for (const lumidoc::viewer::Entrada &entrada : lumidoc::viewer::ColetarEntradas(op.caminhos))
    execucao.push_back(entrada.caminho);
  lumidoc::viewer::DefinirArquivosDaExecucao(std::move(execucao));
  if (op.tarefa == Tarefa::Campos) return lumidoc::viewer::MostrarCampos(stdout, stderr);
  if (op.tarefa == Tarefa::Info) return lumidoc::viewer::MostrarInfo(op.caminho, stdout, stderr);
  if (op.tarefa == Tarefa::Verificar)
    return lumidoc::viewer::VerificarArquivos(
        op.caminhos, lumidoc::viewer::LerConfiguracaoAssinatura().Certificados, op.json,
        op.lote.trabalhos, stdout, stderr);
  if (op.tarefa == Tarefa::Vigiar) return Vigiar(op, argv);
  if (op.tarefa == Tarefa::Servir) return Servir(op);
  if (op.tarefa != Tarefa::Visualizar) return SemJanela(op, argv);
  return ComJanela(argc, argv, op);
}

}  // namespace

int main(int argc, char **argv) { return TerminarSaida(Executar(argc, argv)); }
