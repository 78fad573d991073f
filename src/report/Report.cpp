#include "Report.h"

#include <filesystem>
#include <mutex>
#include <system_error>

#include "Preview.h"
#include "ReportError.h"
#include "ReportWindow.h"

namespace lumidoc::report {

namespace {

// Templates that reports let go (destroyed, or loading another), kept parsed for the next report
// of the process that loads the same bytes against the same kind of data sets: a program that
// makes fresh components for each document parses its template once. Each template belongs to
// one report at a time.
class TemplatePool {
 public:
  static TemplatePool &Instance() {
    static TemplatePool *pool = new TemplatePool;  // outlives every report
    return *pool;
  }

  void Give(LoadedTemplate &&loaded) {
    const std::lock_guard<std::mutex> guard(lock_);
    if (kept_.size() >= kMaxKept) kept_.erase(kept_.begin());
    kept_.push_back(std::move(loaded));
  }

  bool Take(const QByteArray &xml, const QString &fileName, const std::vector<QString> &signature,
            LoadedTemplate &into) {
    const std::lock_guard<std::mutex> guard(lock_);
    for (auto it = kept_.rbegin(); it != kept_.rend(); ++it) {
      if (it->xml == xml && it->fileName == fileName && it->signature == signature) {
        into = std::move(*it);
        kept_.erase(std::next(it).base());
        return true;
      }
    }
    return false;
  }

 private:
  static constexpr size_t kMaxKept = 8;  // a few templates, a few workers' worth
  std::mutex lock_;
  std::vector<LoadedTemplate> kept_;
};

}  // namespace

Report::Report() = default;

Report::~Report() { ReleaseTemplate(); }

void Report::ReleaseTemplate() {
  if (!loaded_.tpl) return;
  RestoreLoadedState();
  TemplatePool::Instance().Give(std::move(loaded_));
  loaded_ = {};
}

namespace {

// What tells a file changed without reading it: its size and modification time (nanoseconds);
// empty when the file cannot be looked at (then it is read).
QString FileStamp(const QString &path) {
  std::error_code error;
  const std::filesystem::path file(path.toStdString());
  const auto size = std::filesystem::file_size(file, error);
  if (error) return {};
  const auto modified = std::filesystem::last_write_time(file, error);
  if (error) return {};
  return QString::number(size) + QLatin1Char(' ') +
         QString::number(static_cast<qint64>(modified.time_since_epoch().count()));
}

}  // namespace

// The file this report holds, unchanged on disk, is not read again.
void Report::LoadFromFile(const QString &path) {
  QString stamp = FileStamp(path);
  if (loaded_.tpl && !stamp.isEmpty() && stamp == loaded_.stamp && path == loaded_.fileName &&
      DataSetSignature() == loaded_.signature) {
    RestoreLoadedState();
    fileName_ = path;
    return;
  }
  Load(ReadTemplateFile(path), path);
  loaded_.stamp = std::move(stamp);
  fileName_ = path;
}

void Report::LoadFromText(const QString &text) {
  Load(text.toUtf8(), QString());
  loaded_.stamp.clear();
  fileName_.clear();
}

// What a template was checked against: the data sets by name, state and fields (a parsed
// template refers to data sets and fields by name only, so any data sets alike will do).
std::vector<QString> Report::DataSetSignature() const {
  std::vector<QString> signature;
  for (const DataSet *dataSet : dataSets_) {
    signature.push_back(dataSet->userName() +
                        (dataSet->enabled() ? QStringLiteral(" 1") : QStringLiteral(" 0")) +
                        dataSet->fieldsSignature());
  }
  return signature;
}

// A run loads its template afresh before every preparation. The same bytes checked against the
// same data sets parse to the same template, so that template is kept and only what the
// before-print callback may have changed (visibility, band heights, assigned images) goes back
// to what the file says.
void Report::Load(const QByteArray &xml, const QString &fileName) {
  std::vector<QString> signature = DataSetSignature();
  if (loaded_.tpl && xml == loaded_.xml && fileName == loaded_.fileName &&
      signature == loaded_.signature) {
    RestoreLoadedState();
    return;
  }
  LoadedTemplate kept;
  if (TemplatePool::Instance().Take(xml, fileName, signature, kept)) {
    ReleaseTemplate();
    loaded_ = std::move(kept);
    return;
  }
  auto tpl = ParseTemplate(xml, fileName, dataSets_);  // throws: the previous one stays
  ReleaseTemplate();
  loaded_.tpl = std::move(tpl);
  loaded_.xml = xml;
  loaded_.fileName = fileName;
  loaded_.signature = std::move(signature);
  for (const ReportObject *object : loaded_.tpl->AllObjects()) {
    loaded_.visible.push_back(object->visible);
    loaded_.heights.push_back(
        object->kind() == ObjectKind::Band ? static_cast<const Band *>(object)->height : 0.0);
  }
}

void Report::RestoreLoadedState() {
  const std::vector<ReportObject *> objects = loaded_.tpl->AllObjects();
  for (size_t i = 0; i < objects.size(); ++i) {
    ReportObject *object = objects[i];
    object->visible = loaded_.visible[i];
    if (object->kind() == ObjectKind::Band)
      static_cast<Band *>(object)->height = loaded_.heights[i];
    if (object->kind() == ObjectKind::Picture)
      static_cast<PictureObject *>(object)->image = QImage();
  }
}

void Report::AddDataSet(DataSet *dataSet) {
  if (dataSet) dataSets_.push_back(dataSet);
}

void Report::SetVariable(const QString &name, const Value &value) {
  for (auto &[existing, stored] : variables_) {
    if (existing.compare(name, Qt::CaseInsensitive) == 0) {
      stored = value;
      return;
    }
  }
  variables_.emplace_back(name, value);
}

Value Report::Variable(const QString &name) const {
  for (const auto &[existing, stored] : variables_) {
    if (existing.compare(name, Qt::CaseInsensitive) == 0) return stored;
  }
  if (loaded_.tpl) {
    int index = loaded_.tpl->VariableIndex(name);
    if (index >= 0) return loaded_.tpl->variables[index].value;
  }
  return {};
}

std::vector<Value> Report::TemplateVariables() const {
  std::vector<Value> values;
  for (const VariableSpec &spec : loaded_.tpl->variables) values.push_back(Variable(spec.name));
  return values;
}

ReportObject *Report::FindObject(const QString &name) const {
  return loaded_.tpl ? loaded_.tpl->FindObject(name) : nullptr;
}

bool Report::PrepareReport(bool clearLast) {
  lastError_.clear();
  if (clearLast) {
    prepared_.pages.clear();
    margins_.clear();
  }
  if (!loaded_.tpl) {
    lastError_ = QStringLiteral("Nenhum modelo de relatório carregado");
    return false;
  }
  try {
    LayoutResult result = LayoutReport(*loaded_.tpl, dataSets_, TemplateVariables(), beforePrint_);
    for (auto &page : result.pages) prepared_.pages.push_back(std::move(page));
    margins_.insert(margins_.end(), result.margins.begin(), result.margins.end());
    return true;
  } catch (const std::exception &e) {
    lastError_ = QString::fromStdString(e.what());
  } catch (...) {
    lastError_ = QStringLiteral("Erro desconhecido ao preparar o relatório");
  }
  return false;
}

Sides Report::PageMargins(int page) const {
  if (page < 0 || page >= static_cast<int>(margins_.size())) return {};
  return margins_[page];
}

void Report::SetPageMargins(int page, const Sides &margins) {
  if (page < 0 || page >= static_cast<int>(margins_.size())) return;
  double dx = margins.left - margins_[page].left;
  double dy = margins.top - margins_[page].top;
  if (dx != 0 || dy != 0) {
    for (PageItem &item : prepared_.pages[page].items) OffsetItem(item, dx, dy);
  }
  margins_[page] = margins;
}

namespace {

ReportWindow *&Window() {
  static ReportWindow *window = nullptr;
  return window;
}

ReportWindow &WindowOrFail() {
  if (!Window())
    throw ReportError("a visualização e a impressão não estão disponíveis neste programa");
  return *Window();
}

}  // namespace

ReportWindow *InstalledReportWindow() { return Window(); }
void SetReportWindow(ReportWindow *window) { Window() = window; }

void Report::ShowPreparedReport() {
  PreviewOptions options;
  options.title = previewTitle;
  options.onPreview = onPreview_;
  options.pdf = pdfOptions;
  options.print = printOptions;
  options.notes = previewNotes;
  options.look = previewLook;
  WindowOrFail().Show(prepared_, options);
}

bool Report::Print(QWidget *parent) {
  return WindowOrFail().Print(prepared_, printOptions, parent);
}

void Report::ExportPdf(const QString &path) { report::ExportPdf(prepared_, path, pdfOptions); }

}  // namespace lumidoc::report
