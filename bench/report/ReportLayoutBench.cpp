// Layout of a large report: 1,000 (or 10,000) master-data rows, each with a description that
// wraps over one to three lines, framed cells that stretch with it, a repeated column header,
// page header with "page x of y" (two passes) and page footer. Counters give pages per second
// and seconds per page; the run also prints the peak resident memory. Runs headless.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>

#include "Report.h"

namespace {

using namespace lumidoc::report;

// The column widths 20, 106, 20, 25 and 25 add up to 196, the width of the page footer text, and
// the header cells repeat the same x positions, so a change to one column must be made in both
// bands. Descricao is the cell marked to grow; the other row cells carry stretch="band". The
// bracketed names must match the data set and field names that Data declares.
const char *const kTemplate = R"T(<report>
  <page paper="A4" margins="8 8 6 8">
    <reportTitle name="Titulo" height="30">
      <rect name="Moldura" x="0" y="0" width="196" height="28"/>
      <text name="Empresa" x="2" y="2" width="120" height="8" size="12" bold="true">[Cabecalho.Nome]</text>
      <barcode name="Chave" x="125" y="2" width="68" height="12" value="[Cabecalho.Chave]"/>
    </reportTitle>
    <pageHeader name="Cabeca" height="8">
      <text name="Folha" x="136" y="1" width="60" height="5" size="8" align="right">FOLHA [Page]/[TotalPages]</text>
    </pageHeader>
    <masterData name="Linha" dataSet="Itens" height="4">
      <header name="Colunas" height="5">
        <text name="C1" x="0" y="0" width="20" height="5" size="6" bold="true" frame="all" fill="#eeeeee">CÓDIGO</text>
        <text name="C2" x="20" y="0" width="106" height="5" size="6" bold="true" frame="all" fill="#eeeeee">DESCRIÇÃO</text>
        <text name="C3" x="126" y="0" width="20" height="5" size="6" bold="true" frame="all" fill="#eeeeee" align="right">QUANT.</text>
        <text name="C4" x="146" y="0" width="25" height="5" size="6" bold="true" frame="all" fill="#eeeeee" align="right">V. UNIT.</text>
        <text name="C5" x="171" y="0" width="25" height="5" size="6" bold="true" frame="all" fill="#eeeeee" align="right">V. TOTAL</text>
      </header>
      <text name="Codigo" x="0" y="0" width="20" height="4" size="6.5" frame="left right bottom" stretch="band">[Itens.Codigo]</text>
      <text name="Descricao" x="20" y="0" width="106" height="4" size="6.5" frame="right bottom" grow="true">[Itens.Descricao]</text>
      <text name="Qtd" x="126" y="0" width="20" height="4" size="6.5" frame="right bottom" align="right" stretch="band">[Itens.Qtd | #,##0.0000]</text>
      <text name="Unit" x="146" y="0" width="25" height="4" size="6.5" frame="right bottom" align="right" stretch="band">[Itens.Valor | #,##0.00]</text>
      <text name="Total" x="171" y="0" width="25" height="4" size="6.5" frame="right bottom" align="right" stretch="band">[Itens.Qtd + Itens.Valor | #,##0.00]</text>
    </masterData>
    <pageFooter name="Rodape" height="5">
      <text name="RodapeTexto" x="0" y="1" width="196" height="4" size="6" italic="true">Documento gerado para medir a paginação</text>
    </pageFooter>
  </page>
</report>)T";

// Report is given the addresses of these two data sets, so a Data object must outlive the Report
// using it. Both benchmarks declare it first, which makes it the last of the two to be destroyed.
struct Data {
  DataSet header{QStringLiteral("Cabecalho")};
  DataSet items{QStringLiteral("Itens")};

  // Fields are declared before any record is added, and each record is written between Append and
  // Post.
  explicit Data(int rows) {
    header.AddField(QStringLiteral("Nome"), FieldType::Text, 60);
    header.AddField(QStringLiteral("Chave"), FieldType::Text, 44);
    header.Append();
    header.SetValue(QStringLiteral("Nome"), QStringLiteral("INDÚSTRIA E COMÉRCIO EXEMPLO LTDA"));
    header.SetValue(QStringLiteral("Chave"),
                    QStringLiteral("35261214200166000187550010000000071123456780"));
    header.Post();
    items.AddField(QStringLiteral("Codigo"), FieldType::Text, 60);
    items.AddField(QStringLiteral("Descricao"), FieldType::Text, 2000);
    items.AddField(QStringLiteral("Qtd"), FieldType::Float);
    items.AddField(QStringLiteral("Valor"), FieldType::Float);
    const QString words = QStringLiteral(
        "Parafuso sextavado de aço inoxidável com porca e arruela lisa, embalagem com cem "
        "unidades, lote de fabricação conferido, validade indeterminada, medidas conforme norma "
        "técnica brasileira");
    for (int i = 0; i < rows; ++i) {
      items.Append();
      items.SetValue(QStringLiteral("Codigo"), QStringLiteral("%1").arg(i + 1, 8, 10, QChar(u'0')));
      // The text has 186 characters, so the length is 40 plus a remainder of 146: rows 0, 1, 2, 3
      // and 4 get 40, 77, 114, 151 and 42. As 37 and 146 share no factor, every length from 40 to
      // 185 occurs once in 146 rows, and each run lays out the same mix.
      items.SetValue(QStringLiteral("Descricao"), words.left(40 + (i * 37) % (words.size() - 40)));
      items.SetValue(QStringLiteral("Qtd"), 1 + i % 17);
      items.SetValue(QStringLiteral("Valor"), 3.5 + i * 0.25);
      items.Post();
    }
  }
};

QString TemplateText() { return QString::fromUtf8(kTemplate); }

// The library multiplies the per-iteration page count by the iterations and divides by the
// measured time; kInvert then flips the result. For 25 pages, 10 iterations and 5 seconds, that
// gives 50 pages/s and 0.02 s/page.
void PageCounters(benchmark::State &state, int pages) {
  state.counters["pages"] = pages;
  state.counters["pages/s"] =
      benchmark::Counter(pages, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["s/page"] = benchmark::Counter(
      pages, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Filling the rows and parsing the template happen before the loop and are not timed. Each
// iteration prepares the same loaded report again, and the page count is read after the last one.
void BM_Prepare(benchmark::State &state) {
  Data data(static_cast<int>(state.range(0)));
  Report report;
  report.AddDataSet(&data.header);
  report.AddDataSet(&data.items);
  report.LoadFromText(TemplateText());
  for (auto _ : state) {
    if (!report.PrepareReport()) state.SkipWithError(report.lastError().toUtf8().constData());
    benchmark::DoNotOptimize(report.preparedPageCount());
  }
  PageCounters(state, report.preparedPageCount());
}
BENCHMARK(BM_Prepare)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The timed loop covers layout as well as export, so the export's share is the difference from
// BM_Prepare at 1,000 rows. Each iteration writes to the same path, in a folder that is removed
// when dir goes out of scope.
void BM_PrepareAndExportPdf(benchmark::State &state) {
  Data data(static_cast<int>(state.range(0)));
  Report report;
  report.AddDataSet(&data.header);
  report.AddDataSet(&data.items);
  report.LoadFromText(TemplateText());
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("bench.pdf"));
  for (auto _ : state) {
    if (!report.PrepareReport()) state.SkipWithError(report.lastError().toUtf8().constData());
    report.ExportPdf(path);
  }
  PageCounters(state, report.preparedPageCount());
}
BENCHMARK(BM_PrepareAndExportPdf)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
  // Qt chooses its platform plugin while the application object is constructed, so this must come
  // first. A value already set by the caller is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);  // fonts need a GUI application
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  rusage usage{};
  // Linux reports ru_maxrss in KiB, so 204800 prints as 200.0 MiB. It is the peak of the whole
  // process, so it reflects the largest benchmark run; filter to one benchmark to measure it
  // alone.
  getrusage(RUSAGE_SELF, &usage);
  std::printf("peak resident memory: %.1f MiB\n", usage.ru_maxrss / 1024.0);
  return 0;
}
