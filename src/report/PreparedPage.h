// Prepared pages: the display list that layout produces and every renderer paints.
// Coordinates are millimetres from the top-left corner of the page; font sizes are points.
// Nothing here depends on a painter, so layout can be tested with plain values.
#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <memory>
#include <variant>
#include <vector>

namespace lumidoc::report {

struct RectMM {
  double x = 0, y = 0, width = 0, height = 0;
};

// The family of a text whose template names none.
#define LUMIDOC_DEFAULT_FONT_FAMILY "Liberation Sans"

struct FontSpec {
  QString family = QStringLiteral(LUMIDOC_DEFAULT_FONT_FAMILY);
  double sizePt = 8;
  bool bold = false;
  bool italic = false;
  bool operator==(const FontSpec &) const = default;
};

// One line of text already broken and positioned by layout. `baseline` is measured from the
// top of the page; `x` is the left end of the run after alignment. Rotated runs turn about
// (x, baseline) by `rotationDeg` counter-clockwise.
struct TextRun {
  double x = 0;
  double baseline = 0;
  QString text;
  FontSpec font;
  QColor color = Qt::black;
  double rotationDeg = 0;
  QString objectName;  // the template object the run came from (tests and text search)
};

struct LineItem {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  double widthMM = 0.2;
  QColor color = Qt::black;
};

struct RectItem {
  RectMM rect;
  QColor fill = Qt::transparent;  // transparent: no fill
  double borderWidthMM = 0;       // 0: no border
  QColor borderColor = Qt::black;
};

struct ImageItem {
  RectMM rect;
  std::shared_ptr<const QImage> image;
  bool keepAspect = true;
};

// Dark modules of a one- or two-dimensional bar code, in module units: module (col, row)
// covers rect.x + col * moduleWidth ... ; rows of a linear code span the whole height.
struct BarcodeItem {
  RectMM rect;
  int columns = 0;
  int rows = 1;
  std::vector<bool> dark;  // rows * columns, row-major
  QColor color = Qt::black;
  QString objectName;
};

using PageItem = std::variant<TextRun, LineItem, RectItem, ImageItem, BarcodeItem>;

struct PreparedPage {
  double widthMM = 210;
  double heightMM = 297;
  std::vector<PageItem> items;  // painted in order
};

struct PreparedReport {
  std::vector<PreparedPage> pages;
};

// Moves an item by (dx, dy) millimetres.
void OffsetItem(PageItem &item, double dx, double dy);

}  // namespace lumidoc::report
