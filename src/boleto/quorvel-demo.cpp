// quorvel-demo: libquorvel on its embedded demo database, as a new user first meets it. It
// writes the SQLite billing database and a Brivent.ini into a folder, connects through the
// alias, shows the salesperson window when there is a display, and prints a bank 104 boleto,
// whose beneficiary code comes from the database. A Qt host of the public interface.
#include <quorvel.h>

#include <QApplication>
#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "BancoDemo.h"

namespace {

constexpr const char kAjuda[] =
    "Uso: quorvel-demo [--sem-janela] [--alias=DEMO|DEMO_ODBC] [PASTA]\n"
    "\n"
    "Cria em PASTA (padrão: ./quorvel-demo) o banco de dados de demonstração (SQLite, tabelas\n"
    "VENDEDOR e CONTA_FIN) e um Brivent.ini com os aliases DEMO (driver SQLite do Qt) e\n"
    "DEMO_ODBC (driver SQLite3 do unixODBC), conecta pelo alias, mostra a janela de vendedores\n"
    "quando há tela gráfica e imprime um boleto do banco 104.\n";

bool TemTelaGrafica() {
  const char *plataforma = std::getenv("QT_QPA_PLATFORM");
  if (plataforma && *plataforma)
    return std::string_view(plataforma) != "offscreen" && std::string_view(plataforma) != "minimal";
  const char *x = std::getenv("DISPLAY");
  const char *w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

}  // namespace

int main(int argc, char **argv) {
  std::string pasta = "quorvel-demo", alias = "DEMO";
  bool janela = true;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "-h" || a == "--help") {
      std::fputs(kAjuda, stdout);
      return 0;
    } else if (a == "--sem-janela") {
      janela = false;
    } else if (a.rfind("--alias=", 0) == 0) {
      alias = std::string(a.substr(8));
    } else if (!a.empty() && a[0] == '-') {
      std::fprintf(stderr, "quorvel-demo: opção desconhecida: %s\n%s", argv[i], kAjuda);
      return 2;
    } else {
      pasta = std::string(a);
    }
  }
  janela = janela && TemTelaGrafica();
  // A host with its own Qt application: the library uses it (and may ask it to quit).
  std::unique_ptr<QCoreApplication> app;
  if (janela)
    app = std::make_unique<QApplication>(argc, argv);
  else
    app = std::make_unique<QCoreApplication>(argc, argv);

  quorvel::demo::DemoBank banco;
  try {
    banco = quorvel::demo::CriarBancoDemo(pasta);
  } catch (const std::exception &e) {
    std::fprintf(stderr, "quorvel-demo: %s\n", e.what());
    return 1;
  }
  setenv("BRIVENT_INI", banco.BriventIni.c_str(), 1);
  std::printf("Banco de demonstração: %s\nConfiguração: %s\n", banco.BD.c_str(),
              banco.BriventIni.c_str());

  if (Conectar_quorvel(alias.c_str()) != QUORVEL_OK) {
    std::fprintf(stderr, "quorvel-demo: %s\n", quorvel_last_error());
    return 1;
  }
  std::printf("Conectado pelo alias %s.\n", alias.c_str());

  if (janela) {
    std::printf("Janela de vendedores aberta: feche-a para continuar.\n");
    std::fflush(stdout);
    if (Vendedor() != QUORVEL_OK) {
      std::fprintf(stderr, "quorvel-demo: %s\n", quorvel_last_error());
      return 1;
    }
  } else {
    std::printf("Sem tela gráfica: a janela de vendedores não é mostrada.\n");
  }

  // Account 0001234-5 of bank 104: beneficiary code 1234567 in CONTA_FIN.
  TResultArray r;
  if (GerarBoleto("104", "1234", "0001234-5", "", "14000000000000001", "", 43966.0, 1507500, &r) !=
      QUORVEL_OK) {
    std::fprintf(stderr, "quorvel-demo: %s\n", quorvel_last_error());
    return 1;
  }
  std::printf(
      "Boleto do banco 104 (conta 0001234-5, vencimento 15/05/2020, R$ 150,75):\n"
      "  Código de barras:    %s\n  Linha digitável:     %s\n"
      "  Dígito nosso número: %s\n  Dígito do banco:     %s\n"
      "  Dígito da agência:   %s\n  Dígito cód. barras:  %s\n",
      r.item[QUORVEL_CODIGO_BARRAS], r.item[QUORVEL_LINHA_DIGITAVEL], r.item[QUORVEL_DIG_NOSSO_NUM],
      r.item[QUORVEL_DIG_BANCO], r.item[QUORVEL_DIG_AGENCIA], r.item[QUORVEL_DIG_COD_BARRAS]);
  return 0;
}
