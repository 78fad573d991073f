// lumidoc: shows the DANFE or DACTE of the NF-e / CT-e XML file named on the command line.
#include <QApplication>
#include <cstdio>
#include <cstring>
#include <string>

#include "UPrincipal.h"
#include "ViewerInfo.h"

namespace {

constexpr const char *kUso =
    "Uso: lumidoc [OPÇÃO] ARQUIVO.xml\n"
    "Mostra o DANFE (NF-e, NFC-e) ou o DACTE (CT-e, CT-e OS) do arquivo XML numa janela\n"
    "de visualização, de onde se imprime ou se exporta PDF.\n"
    "Um caminho que contém as letras \"cte\" (em qualquer caixa) é lido como CT-e;\n"
    "qualquer outro, como NF-e.\n"
    "\n"
    "  -i, --info     não abre janela: mostra o tipo do documento, o modelo de\n"
    "                 impressão que seria usado e os documentos do arquivo\n"
    "  -h, --help     mostra esta ajuda e sai\n"
    "  -V, --version  mostra a versão e sai\n";

}  // namespace

int main(int argc, char **argv) {
  std::string caminho;
  bool info = false;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
      std::fputs(kUso, stdout);
      return 0;
    }
    if (!std::strcmp(argv[i], "--version") || !std::strcmp(argv[i], "-V")) {
      std::printf("lumidoc %s\n", LUMIDOC_VERSION);
      return 0;
    }
    if (!std::strcmp(argv[i], "--info") || !std::strcmp(argv[i], "-i")) {
      info = true;
      continue;
    }
    if (argv[i][0] == '-' && argv[i][1] != '\0') {
      std::fprintf(stderr, "lumidoc: opção desconhecida: %s\n%s", argv[i], kUso);
      return 2;
    }
    if (caminho.empty()) caminho = argv[i];  // further arguments are ignored
  }

  if (info) return lumidoc::viewer::MostrarInfo(caminho, stdout, stderr);

  QApplication app(argc, argv);
  app.setApplicationName(QStringLiteral("lumidoc"));
  lumidoc::viewer::TForm1 form;
  if (form.FormCreate(caminho)) return 0;
  form.show();
  return app.exec();
}
