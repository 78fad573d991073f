// The scrolling page view of the preview window: the pages one below the other at a zoom
// factor, painted through PaintPage, with search matches highlighted. Private to Preview.cpp.
#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <QPoint>
#include <list>
#include <vector>

#include "PreparedPage.h"
#include "PreviewSearch.h"

namespace lumidoc::report {

class PreviewPageView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  enum class ZoomMode { Fixed, FitWidth, FitPage };

  // `report` must outlive the view.
  explicit PreviewPageView(const PreparedReport &report, QWidget *parent = nullptr);

  int pageCount() const { return int(report_.pages.size()); }
  int currentPage() const { return currentPage_; }  // 0-based; 0 when there are no pages
  void goToPage(int index);                         // clamped; scrolls the page's top into view

  // 1.0 shows the page at its real size on the screen.
  double zoom() const { return zoom_; }
  ZoomMode zoomMode() const { return zoomMode_; }
  void setZoom(double zoom);  // clamped to [kMinZoom, kMaxZoom]; fixed mode
  void setZoomMode(ZoomMode mode);
  double fitWidthZoom() const;
  double fitPageZoom() const;
  double pixelsPerMM() const;

  // Matches to highlight; `current` (an index into matches, or -1) is drawn stronger.
  void setHighlights(std::vector<SearchMatch> matches, int current);
  void showMatch(int index);  // scrolls so that the match is visible, makes its page current

  // Where page `index` lies in the viewport, in viewport pixels (for tests and hit testing).
  QRectF pageRectInViewport(int index) const;
  // The box of a highlighted match in viewport pixels (its bounding rectangle when rotated).
  QRectF matchRectInViewport(const SearchMatch &match) const;

  static constexpr double kMinZoom = 0.1;
  static constexpr double kMaxZoom = 8.0;

 Q_SIGNALS:
  void currentPageChanged(int index);
  void zoomChanged(double zoom);

 protected:
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void wheelEvent(QWheelEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  struct CachedPage {
    int page = 0;
    double ratio = 1;  // device pixels a logical pixel when rendered
    QImage image;
  };

  void Relayout();  // page rectangles and scroll ranges at the current zoom
  void ApplyZoom(double zoom, ZoomMode mode);
  QSizeF PageSizePx(int index) const;
  QRectF PageRectInContent(int index) const;
  QPoint ScrollOffset() const;
  int PageAtContentY(double y) const;
  void UpdateCurrentFromScroll();
  const QImage *CachedImage(int index);
  void PaintHighlights(QPainter &painter, int index, const QRectF &pageRect) const;
  QPolygonF MatchPolygonInContent(const SearchMatch &match) const;

  const PreparedReport &report_;
  double zoom_ = 1.0;
  ZoomMode zoomMode_ = ZoomMode::Fixed;
  int currentPage_ = 0;
  bool navigating_ = false;
  std::vector<double> pageTops_;  // content y of each page's top, logical pixels
  double contentWidth_ = 0, contentHeight_ = 0;
  std::list<CachedPage> cache_;  // most recently used first
  qsizetype cacheBytes_ = 0;
  std::vector<SearchMatch> matches_;
  int currentMatch_ = -1;
  bool dragging_ = false;
  QPoint dragStart_;
  QPoint dragScrollStart_;
};

}  // namespace lumidoc::report
