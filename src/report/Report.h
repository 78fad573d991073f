// The report object that the DANFE and DACTE runs drive: a template, the report's own list of
// data sets, named variables, the before-print and on-preview callbacks, preparation into pages
// and the outputs (preview, printer, PDF).
//
// Data sets are not owned: each one added must stay alive while the report prepares. Objects
// returned by FindObject belong to the loaded template and live until the next load.
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "DataSet.h"
#include "Layout.h"
#include "PreparedPage.h"
#include "PreviewNote.h"
#include "Render.h"
#include "Template.h"

class QWidget;

namespace lumidoc::report {

// A parsed template with what it was read from and its state as read (see Report::Load).
struct LoadedTemplate {
  std::unique_ptr<Template> tpl;
  QByteArray xml;
  QString fileName;
  QString stamp;  // size and modification time of the file, when it came from one
  std::vector<QString> signature;
  std::vector<bool> visible;
  std::vector<double> heights;
};

class Report {
 public:
  Report();
  ~Report();
  Report(const Report &) = delete;
  Report &operator=(const Report &) = delete;

  // Template. Both throw ReportError "<file>:<line>:<column>: <problem>" for a template that
  // cannot be read (the previous template is then kept); field names in expressions are checked
  // against the data sets added so far. Loading the same text against the same data sets again
  // keeps the parsed template and undoes what the before-print callback changed in it.
  void LoadFromFile(const QString &path);
  void LoadFromText(const QString &text);
  // The file the template came from ("" after LoadFromText or ClearFileName).
  const QString &fileName() const { return fileName_; }
  void ClearFileName() { fileName_.clear(); }
  bool hasTemplate() const { return loaded_.tpl != nullptr; }

  // The report's own list of data sets, seen by templates under their user names.
  void ClearDataSets() { dataSets_.clear(); }
  void AddDataSet(DataSet *dataSet);
  const std::vector<DataSet *> &dataSets() const { return dataSets_; }

  // Named variables; a template reads those it declares. A value set here overrides the
  // template's default for every later preparation.
  void SetVariable(const QString &name, const Value &value);
  Value Variable(const QString &name) const;

  // Called for every band and object of the template just before it is laid out (once per
  // printed instance; twice per instance when the template shows the total page count, which
  // needs two passes). It may change `visible`, a band's `height` and a picture's `image`.
  void SetBeforePrint(BeforePrintCallback callback) { beforePrint_ = std::move(callback); }
  // Called with the preview window once it is built, before it shows (border icons, size).
  void SetOnPreview(std::function<void(QWidget &)> callback) { onPreview_ = std::move(callback); }

  // The band or object of that name in the loaded template, ignoring case; nullptr if none.
  ReportObject *FindObject(const QString &name) const;

  // Lays out the template with the current data. clearLast: replace the prepared pages; else
  // append to them (several documents in one report). Never throws: on failure returns false,
  // keeps the pages prepared before (when appending) and the message in lastError().
  bool PrepareReport(bool clearLast = true);
  const QString &lastError() const { return lastError_; }

  const PreparedReport &preparedReport() const { return prepared_; }
  int preparedPageCount() const { return static_cast<int>(prepared_.pages.size()); }
  // Margins of a prepared page in mm. Setting them moves the page's content by the change of
  // the left and top margins (content keeps its place relative to the margins).
  Sides PageMargins(int page) const;
  void SetPageMargins(int page, const Sides &margins);

  // Outputs (throw ReportError from the renderers).
  PdfOptions pdfOptions;
  PrintOptions printOptions;
  QString previewTitle;
  std::vector<PreviewNote> previewNotes;  // the caller's notes by page range (see Preview)
  std::optional<PreviewLook> previewLook;
  // Through the installed ReportWindow: a program without one cannot show nor print.
  void ShowPreparedReport();
  bool Print(QWidget *parent = nullptr);
  void ExportPdf(const QString &path);

 private:
  std::vector<Value> TemplateVariables() const;
  void Load(const QByteArray &xml, const QString &fileName);
  std::vector<QString> DataSetSignature() const;
  void RestoreLoadedState();

  void ReleaseTemplate();

  LoadedTemplate loaded_;
  QString fileName_;
  std::vector<DataSet *> dataSets_;
  std::vector<std::pair<QString, Value>> variables_;
  BeforePrintCallback beforePrint_;
  std::function<void(QWidget &)> onPreview_;
  PreparedReport prepared_;
  std::vector<Sides> margins_;
  QString lastError_;
};

}  // namespace lumidoc::report
