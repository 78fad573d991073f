// Feeds arbitrary bytes to the template parser; a template that parses is also laid out, so the
// expressions, formats and page breaking see fuzzed values too.
#include <QGuiApplication>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "Layout.h"
#include "ReportError.h"
#include "Template.h"

using namespace lumidoc::report;

namespace {

// Layout measures text, which needs a GUI application: one for the whole run, destroyed at exit
// so that the font caches are released before the leak check.
int argc = 1;
char name[] = "report_fuzz_template";
char *argv[] = {name, nullptr};

struct Environment {
  std::unique_ptr<QGuiApplication> app;
  DataSet emitente{QStringLiteral("Emitente")};
  DataSet itens{QStringLiteral("Itens")};
  std::vector<DataSet *> dataSets{&emitente, &itens};

  Environment() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    app = std::make_unique<QGuiApplication>(argc, argv);
    emitente.AddField(QStringLiteral("XNome"), FieldType::Text, 60);
    emitente.AddField(QStringLiteral("VNF"), FieldType::Float);
    emitente.AddField(QStringLiteral("DEmi"), FieldType::DateTime);
    emitente.Append();
    emitente.SetValue(QStringLiteral("XNome"), QStringLiteral("EMPRESA"));
    emitente.SetValue(QStringLiteral("VNF"), 1234.5);
    emitente.SetValue(QStringLiteral("DEmi"), QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
    emitente.Post();
    itens.AddField(QStringLiteral("Codigo"), FieldType::Integer);
    itens.AddField(QStringLiteral("Descricao"), FieldType::Text, 200);
    for (int i = 0; i < 30; ++i) {
      itens.Append();
      itens.SetValue(QStringLiteral("Codigo"), qint32(i));
      itens.SetValue(QStringLiteral("Descricao"),
                     QStringLiteral("item %1 com texto que quebra").arg(i));
      itens.Post();
    }
  }
};

}  // namespace

// Fontconfig keeps its configuration caches until the process ends.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static Environment env;
  QByteArray xml(reinterpret_cast<const char *>(data), static_cast<int>(size));
  try {
    auto tpl = ParseTemplate(xml, QStringLiteral("fuzz.fr3"), env.dataSets);
    std::vector<Value> variables;
    for (const auto &v : tpl->variables) variables.push_back(v.value);
    LayoutResult result = LayoutReport(*tpl, env.dataSets, variables, {});
    // Bounded input must give bounded output.
    if (result.pages.size() > 100000) std::abort();
  } catch (const ReportError &) {
  }
  return 0;
}
