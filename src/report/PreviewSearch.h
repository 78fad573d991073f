// Text search of the preview window over the text runs of prepared pages. Private to Preview.cpp
// and its tests; no widgets here.
#pragma once

#include <QRectF>
#include <QString>
#include <vector>

#include "PreparedPage.h"

namespace lumidoc::report {

// One occurrence of the searched text: characters [from, from + length) of the TextRun that is
// item `item` of page `page`.
struct SearchMatch {
  int page = 0;
  int item = 0;
  int from = 0;
  int length = 0;
  bool operator==(const SearchMatch &) const = default;
};

// The text as the search compares it: case folded and without accents ("Ç" and "c" match), one
// character for each character of the input, so positions carry over to the original.
QString FoldForSearch(const QString &text);

// Every occurrence of `query` in the text runs of the report, in page order, then display-list
// order, then position. Blanks are ignored on both sides (a key printed in groups is found as
// typed without them); a match spans the blanks inside it. Matches within a run do not overlap.
// An empty or blank query finds nothing.
std::vector<SearchMatch> FindText(const PreparedReport &report, const QString &query);

// The box of characters [from, from + length) of `run`, in millimetres, in the run's own frame:
// x from the run's origin along its direction, y from the baseline (negative above it).
QRectF TextRangeBoxMM(const TextRun &run, int from, int length);

}  // namespace lumidoc::report
