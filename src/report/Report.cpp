#include "Report.h"

#include "Preview.h"
#include "ReportError.h"

namespace lumidoc::report {

Report::Report() = default;
Report::~Report() = default;

void Report::LoadFromFile(const QString &path) {
  Load(ReadTemplateFile(path), path);
  fileName_ = path;
}

void Report::LoadFromText(const QString &text) {
  Load(text.toUtf8(), QString());
  fileName_.clear();
}

// What a template was checked against: the data sets by identity, name, state and fields.
std::vector<QString> Report::DataSetSignature() const {
  std::vector<QString> signature;
  for (const DataSet *dataSet : dataSets_) {
    QString entry = QString::number(reinterpret_cast<quintptr>(dataSet)) + QLatin1Char(' ') +
                    dataSet->userName() +
                    (dataSet->enabled() ? QStringLiteral(" 1") : QStringLiteral(" 0"));
    for (const FieldDef &field : dataSet->fields()) entry += QLatin1Char(' ') + field.name;
    signature.push_back(std::move(entry));
  }
  return signature;
}

// A run loads its template afresh before every preparation. The same bytes checked against the
// same data sets parse to the same template, so that template is kept and only what the
// before-print callback may have changed (visibility, band heights, assigned images) goes back
// to what the file says.
void Report::Load(const QByteArray &xml, const QString &fileName) {
  std::vector<QString> signature = DataSetSignature();
  if (tpl_ && xml == loadedXml_ && fileName == loadedName_ && signature == loadedSignature_) {
    RestoreLoadedState();
    return;
  }
  auto tpl = ParseTemplate(xml, fileName, dataSets_);
  tpl_ = std::move(tpl);
  loadedXml_ = xml;
  loadedName_ = fileName;
  loadedSignature_ = std::move(signature);
  loadedVisible_.clear();
  loadedHeights_.clear();
  for (const ReportObject *object : tpl_->AllObjects()) {
    loadedVisible_.push_back(object->visible);
    loadedHeights_.push_back(object->kind() == ObjectKind::Band
                                 ? static_cast<const Band *>(object)->height
                                 : 0.0);
  }
}

void Report::RestoreLoadedState() {
  const std::vector<ReportObject *> objects = tpl_->AllObjects();
  for (size_t i = 0; i < objects.size(); ++i) {
    ReportObject *object = objects[i];
    object->visible = loadedVisible_[i];
    if (object->kind() == ObjectKind::Band) static_cast<Band *>(object)->height = loadedHeights_[i];
    if (object->kind() == ObjectKind::Picture) static_cast<PictureObject *>(object)->image = QImage();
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
  if (tpl_) {
    int index = tpl_->VariableIndex(name);
    if (index >= 0) return tpl_->variables[index].value;
  }
  return {};
}

std::vector<Value> Report::TemplateVariables() const {
  std::vector<Value> values;
  for (const VariableSpec &spec : tpl_->variables) values.push_back(Variable(spec.name));
  return values;
}

ReportObject *Report::FindObject(const QString &name) const {
  return tpl_ ? tpl_->FindObject(name) : nullptr;
}

bool Report::PrepareReport(bool clearLast) {
  lastError_.clear();
  if (clearLast) {
    prepared_.pages.clear();
    margins_.clear();
  }
  if (!tpl_) {
    lastError_ = QStringLiteral("Nenhum modelo de relatório carregado");
    return false;
  }
  try {
    LayoutResult result = LayoutReport(*tpl_, dataSets_, TemplateVariables(), beforePrint_);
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

void Report::ShowPreparedReport() {
  PreviewOptions options;
  options.title = previewTitle;
  options.onPreview = onPreview_;
  options.pdf = pdfOptions;
  options.print = printOptions;
  options.notes = previewNotes;
  ShowPreview(prepared_, options);
}

bool Report::Print(QWidget *parent) { return PrintReport(prepared_, printOptions, parent); }

void Report::ExportPdf(const QString &path) { report::ExportPdf(prepared_, path, pdfOptions); }

}  // namespace lumidoc::report
