/*
 * Lays the report's pages out in one tall column of content coordinates and paints the part that
 * the scroll bars expose. Relayout derives page tops and scroll ranges from zoom_ and the viewport
 * size; painting, navigation and match boxes work from those and subtract ScrollOffset to reach
 * viewport pixels. Zoom changes go through ApplyZoom, which drops the rendered images and restores
 * the reading position. Scrolling normally decides the current page, but while navigating_ is set
 * the code that moves the bars decides it instead. Matches must arrive sorted by page.
 */
#include "PreviewPageView.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "Render.h"
#include "ReportError.h"

namespace lumidoc::report {

namespace {

constexpr int kMargin = 16;  // around the pages, logical pixels
constexpr int kGap = 16;     // between pages
// At four bytes a pixel, 64 MiB is 16,777,216 pixels, for instance 4096 x 4096 device pixels. A
// larger page is painted directly on each paint event.
constexpr qsizetype kMaxCachedImageBytes = 64LL << 20;
// Room for three images at the single-image limit before CachedImage starts to evict.
constexpr qsizetype kCacheBudgetBytes = 192LL << 20;
const QColor kBackground(0x70, 0x74, 0x78);
const QColor kMatchColor(255, 236, 64);
const QColor kCurrentMatchColor(255, 150, 30);

}  // namespace

PreviewPageView::PreviewPageView(const PreparedReport &report, QWidget *parent)
    : QAbstractScrollArea(parent), report_(report) {
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);  // fit-width must not make it come and go
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setFrameShape(QFrame::NoFrame);
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setCursor(Qt::OpenHandCursor);
  verticalScrollBar()->setSingleStep(24);
  horizontalScrollBar()->setSingleStep(24);
  // Fills pageTops_ right away, because goToPage and the page rectangles index it without checking
  // that a layout has taken place.
  Relayout();
}

double PreviewPageView::pixelsPerMM() const { return zoom_ * logicalDpiX() / 25.4; }

// Rounds up to whole logical pixels and treats a side below 1 mm as 1 mm, so a page with a zero
// size still gets a visible rectangle and no later division meets a zero height.
QSizeF PreviewPageView::PageSizePx(int index) const {
  const PreparedPage &page = report_.pages[size_t(index)];
  const double ppmm = pixelsPerMM();
  return {std::ceil(std::max(1.0, page.widthMM) * ppmm),
          std::ceil(std::max(1.0, page.heightMM) * ppmm)};
}

// Must run after a change of zoom_ or of the viewport size. Two pages 100 pixels high get tops 16
// and 132, and a content height of 248: margin, page, gap, page, margin. Setting a range may clamp
// the bar's value and so scroll the view, which is why ApplyZoom sets navigating_ around this
// call.
void PreviewPageView::Relayout() {
  pageTops_.resize(report_.pages.size());
  double y = kMargin, widest = 0;
  for (int i = 0; i < pageCount(); ++i) {
    const QSizeF size = PageSizePx(i);
    pageTops_[size_t(i)] = y;
    y += size.height() + kGap;
    widest = std::max(widest, size.width());
  }
  contentHeight_ = pageCount() > 0 ? y - kGap + kMargin : 0;
  contentWidth_ = pageCount() > 0 ? widest + 2 * kMargin : 0;
  const QSize view = viewport()->size();
  verticalScrollBar()->setRange(0, std::max(0, int(std::ceil(contentHeight_)) - view.height()));
  verticalScrollBar()->setPageStep(std::max(1, view.height()));
  horizontalScrollBar()->setRange(0, std::max(0, int(std::ceil(contentWidth_)) - view.width()));
  horizontalScrollBar()->setPageStep(std::max(1, view.width()));
  viewport()->update();
}

QRectF PreviewPageView::PageRectInContent(int index) const {
  const QSizeF size = PageSizePx(index);
  // A view wider than the content centres the page in the view: 800 pixels with a page of 600
  // gives x = 100. Otherwise narrower pages are centred against the widest one.
  const double area = std::max(contentWidth_, double(viewport()->width()));
  // Whole coordinates keep page edges sharp and line up with the integer scroll offset.
  const double x = std::round(std::max(double(kMargin), (area - size.width()) / 2));
  return {QPointF(x, std::round(pageTops_[size_t(index)])), size};
}

QPoint PreviewPageView::ScrollOffset() const {
  return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

QRectF PreviewPageView::pageRectInViewport(int index) const {
  if (index < 0 || index >= pageCount()) return {};
  return PageRectInContent(index).translated(-ScrollOffset());
}

// Finds the last page whose top is at or above y. With tops 16 and 132, y = 120 lies in the gap
// and still gives page 0, and y = 5 in the top margin is clamped to page 0. A y below the content
// gives the last page.
int PreviewPageView::PageAtContentY(double y) const {
  if (pageTops_.empty()) return 0;
  const auto after = std::upper_bound(pageTops_.begin(), pageTops_.end(), y);
  return std::max(0, int(after - pageTops_.begin()) - 1);
}

void PreviewPageView::UpdateCurrentFromScroll() {
  if (navigating_ || pageCount() == 0) return;
  const QScrollBar *bar = verticalScrollBar();
  // The page under the upper third of the view; at the very end of the scroll range, the last.
  int page = PageAtContentY(bar->value() + viewport()->height() / 3.0);
  // The last page may be too short to reach the upper third of the view. The test for a positive
  // maximum leaves out a report that fits without scrolling, where the bar is at its end from the
  // start.
  if (bar->value() >= bar->maximum() && bar->maximum() > 0) page = pageCount() - 1;
  if (page != currentPage_) {
    currentPage_ = page;
    emit currentPageChanged(page);
  }
}

void PreviewPageView::goToPage(int index) {
  if (pageCount() == 0) return;
  index = std::clamp(index, 0, pageCount() - 1);
  const bool changed = index != currentPage_;
  // Has to be set before the zoom step below, since fitPageZoom measures the current page.
  currentPage_ = index;
  const bool wasNavigating = navigating_;
  navigating_ = true;
  if (zoomMode_ == ZoomMode::FitPage) ApplyZoom(fitPageZoom(), ZoomMode::FitPage);  // pages differ
  // Leaves the margin visible above the page. The bar clamps the value, so a page near the end may
  // not reach the top; navigating_ keeps that scroll position from selecting another page.
  verticalScrollBar()->setValue(std::max(0, int(pageTops_[size_t(index)]) - kMargin));
  navigating_ = wasNavigating;
  // Emitted after the scrolling is done, so a listener finds the view in its new position.
  if (changed) emit currentPageChanged(index);
  viewport()->update();
}

double PreviewPageView::fitWidthZoom() const {
  double widest = 0;
  for (const PreparedPage &page : report_.pages) widest = std::max(widest, page.widthMM);
  if (widest <= 0) return 1.0;
  const double available = viewport()->width() - 2.0 * kMargin;
  // At 96 dpi a widest page of 210 mm takes about 794 pixels at zoom 1; a viewport of 1000 leaves
  // 968 between the margins, which gives a zoom of about 1.22.
  return std::clamp(available / (widest * logicalDpiX() / 25.4), kMinZoom, kMaxZoom);
}

double PreviewPageView::fitPageZoom() const {
  if (pageCount() == 0) return 1.0;
  const PreparedPage &page = report_.pages[size_t(currentPage_)];
  const double perMM = logicalDpiX() / 25.4;
  const double byWidth =
      (viewport()->width() - 2.0 * kMargin) / (std::max(1.0, page.widthMM) * perMM);
  const double byHeight =
      (viewport()->height() - 2.0 * kMargin) / (std::max(1.0, page.heightMM) * perMM);
  return std::clamp(std::min(byWidth, byHeight), kMinZoom, kMaxZoom);
}

void PreviewPageView::setZoom(double zoom) { ApplyZoom(zoom, ZoomMode::Fixed); }

void PreviewPageView::setZoomMode(ZoomMode mode) {
  switch (mode) {
    case ZoomMode::Fixed:
      ApplyZoom(zoom_, mode);
      break;
    case ZoomMode::FitWidth:
      ApplyZoom(fitWidthZoom(), mode);
      break;
    case ZoomMode::FitPage:
      ApplyZoom(fitPageZoom(), mode);
      // A zoom change alone keeps the old spot at the top; this aligns the page itself. The fit
      // zoom that goToPage applies again is then normally unchanged and returns early.
      goToPage(currentPage_);
      break;
  }
}

void PreviewPageView::ApplyZoom(double zoom, ZoomMode mode) {
  if (!std::isfinite(zoom)) return;
  zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
  // Stored before the early return, so switching mode takes effect even when the zoom factor stays
  // the same. In that case zoomChanged is not emitted.
  zoomMode_ = mode;
  if (std::abs(zoom - zoom_) < 1e-9) return;
  // Keep the same spot of the current page at the top of the view.
  double fraction = 0, across = 0.5;
  if (pageCount() > 0) {
    // Taken while zoom_ still has its old value. With the page top at 16, a height of 1000 and the
    // bar at 516, fraction is 0.5; at double the zoom the bar goes to 16 + 0.5 * 2000 = 1016.
    // Across, the centre of the view is kept rather than its left edge.
    const QRectF page = PageRectInContent(currentPage_);
    fraction = (verticalScrollBar()->value() - page.top()) / std::max(1.0, page.height());
    across =
        (horizontalScrollBar()->value() + viewport()->width() / 2.0) / std::max(1.0, contentWidth_);
  }
  zoom_ = zoom;
  // The cached images were rendered for the old zoom, and their entries don't record it, so none
  // may survive the change.
  cache_.clear();
  cacheBytes_ = 0;
  // The previous value is put back at the end, because goToPage calls this with the flag already
  // set and still has to scroll under it.
  const bool wasNavigating = navigating_;
  navigating_ = true;
  Relayout();
  if (pageCount() > 0) {
    const QRectF page = PageRectInContent(currentPage_);
    verticalScrollBar()->setValue(int(std::lround(page.top() + fraction * page.height())));
    horizontalScrollBar()->setValue(
        int(std::lround(across * contentWidth_ - viewport()->width() / 2.0)));
  }
  navigating_ = wasNavigating;
  emit zoomChanged(zoom_);
}

void PreviewPageView::setHighlights(std::vector<SearchMatch> matches, int current) {
  matches_ = std::move(matches);
  // An index outside the new list becomes -1, so no match is drawn as the current one. This call
  // doesn't scroll; showMatch does.
  currentMatch_ = current >= 0 && current < int(matches_.size()) ? current : -1;
  viewport()->update();
}

// Returns an empty polygon when the match doesn't point at a text run of the report.
QPolygonF PreviewPageView::MatchPolygonInContent(const SearchMatch &match) const {
  if (match.page < 0 || match.page >= pageCount()) return {};
  const auto &items = report_.pages[size_t(match.page)].items;
  if (match.item < 0 || match.item >= int(items.size())) return {};
  const auto *run = std::get_if<TextRun>(&items[size_t(match.item)]);
  if (!run) return {};
  const double ppmm = pixelsPerMM();
  const QRectF page = PageRectInContent(match.page);
  const QRectF box = TextRangeBoxMM(*run, match.from, match.length);
  // QTransform applies the last call to a point first: millimetres are scaled to pixels, turned
  // about the run's origin, then moved to its place on the page. The angle is negated because Qt
  // turns clockwise for positive values.
  QTransform transform;
  transform.translate(page.x() + run->x * ppmm, page.y() + run->baseline * ppmm);
  transform.rotate(-run->rotationDeg);
  transform.scale(ppmm, ppmm);
  return transform.map(QPolygonF(box.adjusted(-0.2, -0.2, 0.2, 0.2)));
}

QRectF PreviewPageView::matchRectInViewport(const SearchMatch &match) const {
  return MatchPolygonInContent(match).boundingRect().translated(-ScrollOffset());
}

void PreviewPageView::showMatch(int index) {
  if (index < 0 || index >= int(matches_.size())) return;
  currentMatch_ = index;
  const SearchMatch &match = matches_[size_t(index)];
  const QRectF box = MatchPolygonInContent(match).boundingRect();
  const QRectF visible(QPointF(ScrollOffset()), QSizeF(viewport()->size()));
  navigating_ = true;
  // Scrolls just the axis on which the box sticks out, and centres the match there, so stepping
  // between matches already in view leaves the page still.
  if (!visible.contains(box)) {
    if (box.top() < visible.top() || box.bottom() > visible.bottom())
      verticalScrollBar()->setValue(int(box.center().y() - viewport()->height() / 2.0));
    if (box.left() < visible.left() || box.right() > visible.right())
      horizontalScrollBar()->setValue(int(box.center().x() - viewport()->width() / 2.0));
  }
  navigating_ = false;
  // The page comes from the match and not from the scroll position, which may have another page
  // under the upper third of the view.
  if (match.page != currentPage_) {
    currentPage_ = match.page;
    emit currentPageChanged(currentPage_);
  }
  viewport()->update();
}

// Returns the rendered page, or nullptr when the caller must paint it directly. The pointer refers
// into cache_ and holds until the entry is evicted or the cache cleared, so use it before the next
// call.
const QImage *PreviewPageView::CachedImage(int index) {
  const double ratio = devicePixelRatioF();
  // Checking the front entry is enough: the whole cache is emptied when the ratio changes, so its
  // entries share one ratio.
  if (!cache_.empty() && cache_.front().ratio != ratio) {  // moved to a screen of another density
    cache_.clear();
    cacheBytes_ = 0;
  }
  for (auto it = cache_.begin(); it != cache_.end(); ++it) {
    if (it->page != index) continue;
    // Moves the node to the front without copying the image, which keeps the least recently used
    // page at the back for eviction.
    cache_.splice(cache_.begin(), cache_, it);
    return &cache_.front().image;
  }
  const QSizeF size = PageSizePx(index) * ratio;
  if (size.width() * size.height() * 4 > double(kMaxCachedImageBytes)) return nullptr;
  QImage image;
  try {
    image = RenderPageImage(report_.pages[size_t(index)], pixelsPerMM() * 25.4 * ratio);
  } catch (const ReportError &) {
    return nullptr;  // painted directly instead
  }
  // Makes drawImage show the image at its logical size; at ratio 2 an image 1600 pixels wide
  // covers 800.
  image.setDevicePixelRatio(ratio);
  cacheBytes_ += image.sizeInBytes();
  cache_.push_front({index, ratio, std::move(image)});
  // The entry just added is at the front and at least one entry stays, so the image returned below
  // is never the one evicted.
  while (cacheBytes_ > kCacheBudgetBytes && cache_.size() > 1) {
    cacheBytes_ -= cache_.back().image.sizeInBytes();
    cache_.pop_back();
  }
  return &cache_.front().image;
}

void PreviewPageView::PaintHighlights(QPainter &painter, int index, const QRectF &pageRect) const {
  // A binary search by page number, which relies on the page order that FindText produces. The
  // comparison ignores the other fields, so the zeros in the probe don't matter.
  const auto range =
      std::equal_range(matches_.begin(), matches_.end(), SearchMatch{index, 0, 0, 0},
                       [](const SearchMatch &a, const SearchMatch &b) { return a.page < b.page; });
  if (range.first == range.second) return;
  painter.save();
  painter.setClipRect(pageRect);
  painter.setPen(Qt::NoPen);
  painter.setCompositionMode(
      QPainter::CompositionMode_Multiply);  // a highlighter: text shows through
  painter.setRenderHint(QPainter::Antialiasing, true);
  const QPointF offset = -QPointF(ScrollOffset());
  for (auto it = range.first; it != range.second; ++it) {
    const bool current = currentMatch_ >= 0 && int(it - matches_.begin()) == currentMatch_;
    painter.setBrush(current ? kCurrentMatchColor : kMatchColor);
    painter.drawPolygon(MatchPolygonInContent(*it).translated(offset));
  }
  painter.restore();
}

void PreviewPageView::paintEvent(QPaintEvent *event) {
  QPainter painter(viewport());
  painter.fillRect(event->rect(), kBackground);
  if (pageCount() == 0) {
    painter.setPen(Qt::white);
    painter.drawText(viewport()->rect(), Qt::AlignCenter,
                     QStringLiteral("O relatório não tem páginas."));
    return;
  }
  const QPoint offset = ScrollOffset();
  const QRectF exposed = QRectF(event->rect()).translated(offset);
  // A gap counts as part of the page above it. Starting one gap higher may include a page that
  // isn't exposed, which the intersection test skips.
  for (int index = PageAtContentY(exposed.top() - kGap); index < pageCount(); ++index) {
    const QRectF content = PageRectInContent(index);
    if (content.top() > exposed.bottom()) break;
    if (!content.intersects(exposed)) continue;
    const QRectF page = content.translated(-offset);
    painter.fillRect(page.translated(3, 3), QColor(0, 0, 0, 90));  // shadow
    if (const QImage *image = CachedImage(index)) {
      painter.drawImage(page.topLeft(), *image);
    } else {
      painter.save();
      // Limits direct painting to the exposed part, which matters at high zoom, where a page can
      // be far larger than the view.
      painter.setClipRect(page.intersected(QRectF(event->rect())));
      painter.fillRect(page, Qt::white);
      painter.translate(page.topLeft());
      PaintPage(report_.pages[size_t(index)], painter, pixelsPerMM());
      painter.restore();
    }
    PaintHighlights(painter, index, page);
  }
}

void PreviewPageView::resizeEvent(QResizeEvent *event) {
  QAbstractScrollArea::resizeEvent(event);
  if (zoomMode_ == ZoomMode::FitWidth)
    ApplyZoom(fitWidthZoom(), zoomMode_);
  else if (zoomMode_ == ZoomMode::FitPage)
    ApplyZoom(fitPageZoom(), zoomMode_);
  // Needed even when the zoom stays the same, because scroll ranges and page steps depend on the
  // viewport size.
  Relayout();
}

// Repaints the whole viewport instead of shifting its pixels, as paintEvent places everything from
// the bars' values.
void PreviewPageView::scrollContentsBy(int, int) {
  viewport()->update();
  UpdateCurrentFromScroll();
}

void PreviewPageView::wheelEvent(QWheelEvent *event) {
  if (event->modifiers() & Qt::ControlModifier) {
    const double steps = event->angleDelta().y() / 120.0;
    // One wheel notch is 120 units, a factor of 1.1; half a notch from a fine-grained device gives
    // about 1.05. Exponents add up, so equal turns up and down cancel out unless a zoom limit is
    // hit. A fit mode ends here.
    if (steps != 0) ApplyZoom(zoom_ * std::pow(1.1, steps), ZoomMode::Fixed);
    event->accept();
    return;
  }
  QAbstractScrollArea::wheelEvent(event);
}

void PreviewPageView::mousePressEvent(QMouseEvent *event) {
  if (event->button() == Qt::LeftButton) {
    dragging_ = true;
    dragStart_ = event->position().toPoint();
    dragScrollStart_ = ScrollOffset();
    viewport()->setCursor(Qt::ClosedHandCursor);
    event->accept();
    return;
  }
  QAbstractScrollArea::mousePressEvent(event);
}

void PreviewPageView::mouseMoveEvent(QMouseEvent *event) {
  if (dragging_) {
    // Measured from the press point, not the last move, so nothing is lost when a bar hits its
    // end: coming back to the start restores the first position. Subtracting makes the page follow
    // the hand.
    const QPoint moved = event->position().toPoint() - dragStart_;
    horizontalScrollBar()->setValue(dragScrollStart_.x() - moved.x());
    verticalScrollBar()->setValue(dragScrollStart_.y() - moved.y());
    event->accept();
    return;
  }
  QAbstractScrollArea::mouseMoveEvent(event);
}

void PreviewPageView::mouseReleaseEvent(QMouseEvent *event) {
  if (dragging_ && event->button() == Qt::LeftButton) {
    dragging_ = false;
    viewport()->setCursor(Qt::OpenHandCursor);
    event->accept();
    return;
  }
  QAbstractScrollArea::mouseReleaseEvent(event);
}

}  // namespace lumidoc::report
