/*
 * Draws the toolbar pictures that stand in when the desktop theme has no matching icon.
 * PreviewIcon asks the theme first and returns at once if it gets something; otherwise it has Draw
 * paint the requested kind at several pixel sizes and collects the results in a single QIcon. The
 * functions share no mutable state, but QPixmap and QIcon need a running QGuiApplication.
 */
#include "PreviewIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace lumidoc::report {

namespace {

const QColor kInk(0x3c, 0x3f, 0x44);
const QColor kPaper(Qt::white);

// Draws on a 32 x 32 grid scaled to `size` pixels.
QPixmap Draw(PreviewIconKind kind, int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // Coordinates and pen widths below are grid units: at 16 pixels the factor is 0.5, so a pen of 2
  // becomes one pixel wide; at 64 it becomes four.
  p.scale(size / 32.0, size / 32.0);
  auto pen = [](double width) {
    return QPen(kInk, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  };
  switch (kind) {
    case PreviewIconKind::Print:
      p.setPen(pen(2));
      p.setBrush(kPaper);
      // Painting order gives the depth: the body covers the lower edge of this paper, and the
      // outgoing sheet is painted last, over the body.
      p.drawRect(QRectF(9, 3, 14, 10));  // paper going in
      p.setBrush(kInk);
      p.drawRoundedRect(QRectF(3, 11, 26, 12), 2, 2);  // body
      p.setBrush(kPaper);
      p.drawRect(QRectF(9, 18, 14, 11));  // sheet coming out
      p.drawLine(QPointF(12, 22.5), QPointF(20, 22.5));
      p.drawLine(QPointF(12, 25.5), QPointF(18, 25.5));
      break;
    case PreviewIconKind::ZoomIn:
    case PreviewIconKind::ZoomOut:
      p.setPen(pen(2.5));
      p.setBrush(kPaper);
      p.drawEllipse(QPointF(13, 13), 9, 9);
      p.setPen(pen(4.5));
      p.drawLine(QPointF(20, 20), QPointF(28, 28));
      p.setPen(pen(2.5));
      p.drawLine(QPointF(8.5, 13), QPointF(17.5, 13));
      // The horizontal stroke above serves as the minus of both kinds; this one turns it into a
      // plus.
      if (kind == PreviewIconKind::ZoomIn) p.drawLine(QPointF(13, 8.5), QPointF(13, 17.5));
      break;
    case PreviewIconKind::FitWidth: {
      p.setPen(pen(2));
      p.setBrush(kPaper);
      p.drawRect(QRectF(7, 3, 18, 26));
      p.setPen(pen(2.5));
      p.drawLine(QPointF(3, 16), QPointF(29, 16));
      QPainterPath heads;
      heads.moveTo(7, 12);
      heads.lineTo(3, 16);
      heads.lineTo(7, 20);
      heads.moveTo(25, 12);
      heads.lineTo(29, 16);
      heads.lineTo(25, 20);
      // QPainter fills open subpaths as if they were closed, so with the paper brush still set the
      // arrowheads would become white triangles.
      p.setBrush(Qt::NoBrush);
      p.drawPath(heads);
      break;
    }
    case PreviewIconKind::FitPage: {
      p.setPen(pen(2));
      p.setBrush(kPaper);
      p.drawRect(QRectF(9, 7, 14, 18));
      p.setPen(pen(2.5));
      p.setBrush(Qt::NoBrush);
      QPainterPath corners;
      corners.moveTo(3, 9), corners.lineTo(3, 3), corners.lineTo(9, 3);
      corners.moveTo(23, 3), corners.lineTo(29, 3), corners.lineTo(29, 9);
      corners.moveTo(29, 23), corners.lineTo(29, 29), corners.lineTo(23, 29);
      corners.moveTo(9, 29), corners.lineTo(3, 29), corners.lineTo(3, 23);
      p.drawPath(corners);
      break;
    }
  }
  return pixmap;
}

}  // namespace

QIcon PreviewIcon(const char *themeName, PreviewIconKind kind) {
  const QIcon themed = QIcon::fromTheme(QString::fromLatin1(themeName));
  if (!themed.isNull()) return themed;
  QIcon icon;
  // Each size is drawn afresh from the shapes, so QIcon can pick a close pixmap instead of
  // blurring one master image.
  for (int size : {16, 22, 24, 32, 48, 64}) icon.addPixmap(Draw(kind, size));
  return icon;
}

}  // namespace lumidoc::report
