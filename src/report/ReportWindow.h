// The window side of reports, the preview and the printer: the only part of the engine that
// needs Qt Widgets and Print Support. A program that shows or prints reports installs it once
// (InstallReportWindow, in the library's ReportWindow unit); a program that only writes PDFs
// never installs it, and so never loads those libraries.
#pragma once

class QWidget;

namespace lumidoc::report {

struct PreparedReport;
struct PreviewOptions;
struct PrintOptions;

class ReportWindow {
 public:
  virtual ~ReportWindow() = default;
  virtual void Show(const PreparedReport &report, const PreviewOptions &options) = 0;
  virtual bool Print(const PreparedReport &report, const PrintOptions &options,
                     QWidget *parent) = 0;
};

// The installed one, or null in a program without windows.
ReportWindow *InstalledReportWindow();
void SetReportWindow(ReportWindow *window);

// Installs the preview window and the printer of this library.
void InstallReportWindow();

}  // namespace lumidoc::report
