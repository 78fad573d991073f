// Helpers shared by the report tests: looking up what layout put on the prepared pages.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "PreparedPage.h"
#include "Report.h"

namespace lumidoc::report::testing {

// Text runs of the named object on one page, in order.
inline std::vector<TextRun> RunsOf(const PreparedPage &page, const QString &object) {
  std::vector<TextRun> runs;
  for (const PageItem &item : page.items) {
    if (const auto *run = std::get_if<TextRun>(&item); run && run->objectName == object) {
      runs.push_back(*run);
    }
  }
  return runs;
}

// The lines of the named object on a page joined by "|", in UTF-8.
inline std::string TextOf(const PreparedPage &page, const QString &object) {
  QStringList lines;
  for (const TextRun &run : RunsOf(page, object)) lines << run.text;
  return lines.join(u'|').toStdString();
}

// Page indexes holding a run of the object.
inline std::vector<int> PagesWith(const PreparedReport &report, const QString &object) {
  std::vector<int> pages;
  for (size_t i = 0; i < report.pages.size(); ++i) {
    if (!RunsOf(report.pages[i], object).empty()) pages.push_back(static_cast<int>(i));
  }
  return pages;
}

template <typename T>
std::vector<T> ItemsOf(const PreparedPage &page) {
  std::vector<T> out;
  for (const PageItem &item : page.items) {
    if (const auto *v = std::get_if<T>(&item)) out.push_back(*v);
  }
  return out;
}

// A report whose template is `xml` (wrapped by nothing), data sets added first.
inline void Load(Report &report, const QString &xml) { report.LoadFromText(xml); }

}  // namespace lumidoc::report::testing
