/*
 * Connects the report engine's window interface to the functions that show the preview and print.
 */
#include "ReportWindow.h"

#include "Preview.h"
#include "Render.h"

namespace lumidoc::report {

namespace {

class PreviewAndPrinter : public ReportWindow {
 public:
  void Show(const PreparedReport &report, const PreviewOptions &options) override {
    ShowPreview(report, options);
  }
  bool Print(const PreparedReport &report, const PrintOptions &options, QWidget *parent) override {
    return PrintReport(report, options, parent);
  }
};

}  // namespace

void InstallReportWindow() {
  // Static because SetReportWindow gets a bare pointer, which must stay valid after this call.
  static PreviewAndPrinter window;
  SetReportWindow(&window);
}

}  // namespace lumidoc::report
