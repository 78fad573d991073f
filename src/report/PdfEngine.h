// A paint device that writes PDF itself: ExportPdf paints on it with the same PaintPage as every
// other output. Text becomes glyph strings in embedded subset TrueType fonts (Type0, Identity-H,
// with widths and a ToUnicode map), placed by the font's design advances and kerning as layout
// measures them; content streams and images are Flate-compressed and each image is stored once.
// What PaintPage does not use (gradients, patterns, clipping, composition modes, right-to-left
// text) is refused: painting stops and error() says why, instead of drawing something else.
#pragma once

#include <QColor>
#include <QFont>
#include <QPaintDevice>
#include <QPainter>
#include <QString>
#include <memory>

#include "Render.h"

namespace lumidoc::report {

class PdfPaintEngine;

class PdfDevice : public QPaintDevice {
 public:
  // Device units per inch: at 720, one point is ten units, the font scale of layout.
  static constexpr int kResolution = 720;

  explicit PdfDevice(const PdfOptions &options);
  ~PdfDevice() override;
  PdfDevice(const PdfDevice &) = delete;
  PdfDevice &operator=(const PdfDevice &) = delete;

  // The size of the current page; set it before painting on it.
  void setPageSizeMM(double widthMM, double heightMM);
  // Ends the current page and starts another, of the size set last.
  void newPage();
  // Draws `text` on one line from `origin` in `font` and `color`, as `painter` (active on this
  // device) would with its current transform and opacity, but without Qt's text layout: the
  // engine places the glyphs itself from the font's advances and kerning. For PaintPage.
  void drawText(QPainter &painter, const QPointF &origin, const QString &text, const QFont &font,
                const QColor &color);
  // Empty while nothing failed; otherwise the first failure, in Portuguese.
  QString error() const;
  // The whole file, once the painter has ended.
  QByteArray document() const;

  QPaintEngine *paintEngine() const override;

 protected:
  int metric(PaintDeviceMetric metric) const override;

 private:
  std::unique_ptr<PdfPaintEngine> engine_;
  double widthMM_ = 210, heightMM_ = 297;
};

}  // namespace lumidoc::report
