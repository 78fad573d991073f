// Layout: a template and its data sets into prepared pages. Pure apart from the before-print
// callback: the same template, data and fonts give the same pages. Text is measured with the
// real metrics of its font (QTextLayout, or TextMeasure with the same results for plain text),
// so a QGuiApplication must exist. Runs on the thread of the application (fonts, advances and
// broken texts are cached for it).
#pragma once

#include <functional>
#include <limits>
#include <vector>

#include "DataSet.h"
#include "PreparedPage.h"
#include "Template.h"

namespace lumidoc::report {

// The page-breaking rule, in plain numbers so that it can be tested without a painter.
// A page's body is `bodyHeight` tall (infinite for a roll page). Opening a page reserves the
// heights that `open` returns (page header at the top, footer at the bottom); `close` is called
// with the page index and the height used by header and content when the page is finished.
struct PageFrame {
  double headerHeight = 0;
  double footerHeight = 0;
  // The reserved top already holds body content (the report title printed above the page
  // header), so a block that does not fit below it moves to the next page.
  bool holdsContent = false;
};

class Paginator {
 public:
  using OpenPage = std::function<PageFrame(int page)>;
  using ClosePage = std::function<void(int page, double usedHeight)>;

  static constexpr double kRoll = std::numeric_limits<double>::infinity();

  Paginator(double bodyHeight, OpenPage open = {}, ClosePage close = {});

  struct Slot {
    int page = 0;
    double y = 0;  // from the top of the page's body
  };

  // True when a block of `height` does not fit below the cursor and the page already holds
  // content (a block taller than an empty page is placed anyway and overflows).
  bool NeedsNewPage(double height);
  // Places a block: on a new page when NeedsNewPage, else below the cursor.
  Slot Place(double height);
  // Places a block at the bottom of the body (above the footer), on a new page when it does not
  // fit below the cursor; nothing more fits on that page. On a roll page it goes below the cursor.
  Slot PlaceAtBottom(double height);
  // Space left below the cursor on the current page (opens the first page if needed).
  double SpaceLeft();
  bool AtPageTop();
  void NewPage();
  // Closes the last page; opens one first when nothing was placed at all.
  void Finish();
  int pageCount() const { return pages_; }
  int currentPage() const { return pages_ - 1; }

  // The pages that a sequence of blocks lands on, with fixed header and footer heights.
  static std::vector<int> PagesOf(const std::vector<double> &heights, double bodyHeight,
                                  double headerHeight = 0, double footerHeight = 0);

 private:
  void EnsurePage();
  double Limit() const { return bodyHeight_ - frame_.footerHeight; }

  double bodyHeight_;
  OpenPage open_;
  ClosePage close_;
  PageFrame frame_;
  int pages_ = 0;
  double cursor_ = 0;
  bool open_page_ = false;
  bool hasContent_ = false;
};

struct LayoutResult {
  std::vector<PreparedPage> pages;
  std::vector<Sides> margins;  // per page, in mm
};

using BeforePrintCallback = std::function<void(ReportObject &)>;

// Lays out every page of the template. `variables` follow template.variables. Every data set
// starts at its first row; a master-data band moves its own. Two passes when the template shows
// the total page count. Throws ReportError (e.g. a bar code whose text its
// symbology cannot hold).
LayoutResult LayoutReport(Template &tpl, const std::vector<DataSet *> &dataSets,
                          const std::vector<Value> &variables,
                          const BeforePrintCallback &beforePrint);

// Text broken into lines by the metrics of `font`, for a box `widthMM` wide.
struct TextLine {
  QString text;
  double widthMM = 0;  // natural width without trailing blanks
  bool lastOfParagraph = true;
};

struct BrokenText {
  std::vector<TextLine> lines;
  double lineHeightMM = 0;
  double ascentMM = 0;
  double maxWidthMM = 0;
};

// Paragraphs end at CR LF, LF CR, LF or CR. Without wrap a paragraph stays one line.
BrokenText BreakText(const QString &text, const FontSpec &font, double widthMM, bool wrap);
double TextWidthMM(const QString &text, const FontSpec &font);

}  // namespace lumidoc::report
