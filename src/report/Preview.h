// The preview window: the prepared pages in a scrolling view, with print, export to PDF, zoom,
// page navigation and text search. ShowPreview runs it modally; PreviewWindow can also be built
// and driven without exec (tests, embedding).
#pragma once

#include <QDialog>
#include <functional>
#include <optional>
#include <vector>

#include "PreparedPage.h"
#include "PreviewNote.h"
#include "PreviewSearch.h"
#include "Render.h"

class QAction;
class QComboBox;
class QLabel;
class QKeyEvent;
class QLineEdit;
class QSpinBox;
class QStatusBar;
class QToolBar;

namespace lumidoc::report {

class PreviewPageView;

struct PreviewOptions {
  QString title;  // window title; empty: "Visualização de impressão"
  // Called once the window has been built, before it is shown: the caller may change its window
  // flags (border icons), size or title.
  std::function<void(QWidget &window)> onPreview;
  PdfOptions pdf;                  // for the export button
  PrintOptions print;              // for the print button
  std::vector<PreviewNote> notes;  // by page range; the first that holds a page is shown
  std::optional<PreviewLook> look;
};

// Gives `window` the border icons and tool-button captions of `look`.
void ApplyPreviewLook(QWidget &window, const PreviewLook &look);

// The folder the export dialog opens in until the user has exported once in this run (then
// the folder of that export); empty: the user's documents.
void SetExportFolder(const QString &folder);

// Shows the report in a modal preview window and returns when the user closes it. Needs a
// QApplication. Errors of printing and export are shown to the user in the window, not thrown.
void ShowPreview(const PreparedReport &report, const PreviewOptions &options);

class PreviewWindow : public QDialog {
  Q_OBJECT

 public:
  enum class Action {
    Print,
    ExportPdf,
    FirstPage,
    PreviousPage,
    NextPage,
    LastPage,
    ZoomIn,
    ZoomOut,
    FitWidth,
    FitPage,
    Find,
    FindNext,
    FindPrevious,
    Close
  };

  // `report` must outlive the window. The window starts at 100% or, when the pages are wider
  // than the view, at the width of the view.
  PreviewWindow(const PreparedReport &report, const PreviewOptions &options,
                QWidget *parent = nullptr);
  ~PreviewWindow() override;

  int pageCount() const;
  int currentPage() const;  // 0-based
  void goToPage(int index);
  void firstPage();
  void previousPage();
  void nextPage();
  void lastPage();

  double zoom() const;  // 1.0: the real size of the page on the screen
  void setZoom(double zoom);
  void zoomIn();
  void zoomOut();
  void fitWidth();
  void fitPage();
  bool fitsWidth() const;  // in fit-width mode (follows the window's size)
  bool fitsPage() const;

  // Searches the text runs of all pages (case and accents ignored) and selects the first match
  // on or after the current page. Returns the number of matches.
  int find(const QString &text);
  bool findNext();      // the next match, wrapping round; false when there is none
  bool findPrevious();  // the previous one
  const std::vector<SearchMatch> &matches() const { return matches_; }
  int currentMatch() const { return currentMatch_; }  // index into matches(), -1: none

  // The toolbar's buttons: print with the options' PrintOptions; export asks for a file name
  // (a file dialog, or the provider below) and writes it with the options' PdfOptions.
  bool print();
  bool exportPdf();
  void exportPdfTo(const QString &path);  // throws ReportError

  // Replaces the file dialog of exportPdf: receives the suggested path, returns the chosen one
  // (empty: cancelled).
  void setFileNameProvider(std::function<QString(const QString &suggested)> provider);
  // Replaces the message box that shows errors of printing and export.
  void setMessageSink(std::function<void(const QString &message)> sink);

  // The note of the page on screen (nullptr: none) and its details in a message box.
  const PreviewNote *currentNote() const;
  void showNoteDetails();

  QAction *action(Action which) const;
  PreviewPageView *pageView() const { return view_; }

 protected:
  // Esc in the search box leaves the search (its text and marks), not the window.
  void keyPressEvent(QKeyEvent *event) override;

 private:
  QAction *AddAction(Action which, const QString &text, const QIcon &icon,
                     const QList<QKeySequence> &keys);
  void BuildToolBar();
  void UpdateNavigation();
  void UpdateZoomBox();
  void UpdateNote();
  void SelectMatch(int index);
  void ShowError(const QString &message);
  void showEvent(QShowEvent *event) override;

  const PreparedReport &report_;
  PreviewOptions options_;
  PreviewPageView *view_ = nullptr;
  QToolBar *toolBar_ = nullptr;
  QSpinBox *pageBox_ = nullptr;
  QLabel *pageTotal_ = nullptr;
  QComboBox *zoomBox_ = nullptr;
  QLineEdit *searchBox_ = nullptr;
  QLabel *searchStatus_ = nullptr;
  QStatusBar *statusBar_ = nullptr;
  QLabel *pageStatus_ = nullptr;
  QLabel *noteStatus_ = nullptr;
  QAction *noteDetails_ = nullptr;
  std::vector<QAction *> actions_;
  std::vector<SearchMatch> matches_;
  int currentMatch_ = -1;
  QString searchedText_;
  bool initialZoomDone_ = false;
  std::function<QString(const QString &)> fileNameProvider_;
  std::function<void(const QString &)> messageSink_;
};

}  // namespace lumidoc::report
