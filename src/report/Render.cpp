#include "Render.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <deque>
#include <utility>

#include "PdfEngine.h"
#include "ReportError.h"

namespace lumidoc::report {

namespace {

constexpr double kMMPerPoint = 25.4 / 72.0;
constexpr double kTextScale = 10;  // font pixels a point, as layout measures (Layout.cpp)
constexpr double kMinPageMM = 1.0;

[[noreturn]] void Fail(const QString &message) { throw ReportError(message.toStdString()); }

// Writes `data` to a new file beside `path`, created exclusively, and renames it over `path`:
// readers see the old file or the whole new one, never a part. A symbolic link planted at the
// name is replaced, never followed, so nothing is written outside the folder. An existing
// regular file's permissions are kept. Not synced to disk: the wait for the disk was a third of
// a one-page export, and a lost export is simply made again. Returns the reason of a failure,
// empty on success.
QString ReplaceFile(const QString &path, const QByteArray &data) {
  const QByteArray target = QFile::encodeName(path);
  static std::atomic<unsigned> serial{0};
  QByteArray temporary;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temporary =
        target + ".tmp" + QByteArray::number(qint64(getpid())) + '.' + QByteArray::number(serial++);
    fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return qt_error_string(errno);
  struct stat existing {};
  if (::lstat(target.constData(), &existing) == 0 && S_ISREG(existing.st_mode))
    ::fchmod(fd, existing.st_mode & 07777);
  const char *at = data.constData();
  qsizetype left = data.size();
  int error = 0;
  while (left > 0 && error == 0) {
    const ssize_t written = ::write(fd, at, size_t(left));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      error = written < 0 ? errno : ENOSPC;
    } else {
      at += written;
      left -= written;
    }
  }
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temporary.constData(), target.constData()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temporary.constData());
    return qt_error_string(error);
  }
  return {};
}

bool IsBlank(const QString &text) {
  for (QChar c : text)
    if (!c.isSpace()) return false;
  return true;
}

// Maps user coordinates of the painter to whole device pixels and back. Active only on raster
// devices whose transform is a plain scale and translation; elsewhere it returns its input.
class Snapper {
 public:
  explicit Snapper(const QPainter &painter) {
    const QPaintEngine *engine = painter.paintEngine();
    const QTransform transform = painter.deviceTransform();
    const bool raster =
        engine && (engine->type() == QPaintEngine::Raster ||
                   engine->type() == QPaintEngine::OpenGL2 || engine->type() == QPaintEngine::X11);
    active_ = raster && transform.type() <= QTransform::TxScale && transform.m11() > 0 &&
              transform.m22() > 0;
    sx_ = transform.m11();
    sy_ = transform.m22();
    dx_ = transform.dx();
    dy_ = transform.dy();
  }
  bool active() const { return active_; }
  double x(double v) const { return active_ ? (std::round(v * sx_ + dx_) - dx_) / sx_ : v; }
  double y(double v) const { return active_ ? (std::round(v * sy_ + dy_) - dy_) / sy_ : v; }
  // A pen width along x or y: at least one whole device pixel.
  double widthX(double w) const { return active_ ? std::max(1.0, std::round(w * sx_)) / sx_ : w; }
  double widthY(double w) const { return active_ ? std::max(1.0, std::round(w * sy_)) / sy_ : w; }

 private:
  bool active_ = false;
  double sx_ = 1, sy_ = 1, dx_ = 0, dy_ = 0;
};

class PagePainter {
 public:
  PagePainter(QPainter &painter, double dotsPerMM)
      : painter_(painter), mm_(dotsPerMM), snap_(painter), base_(painter.worldTransform()) {
    const QPaintDevice *device = painter.device();
    deviceDpi_ = device && device->logicalDpiY() > 0 ? device->logicalDpiY() : 72;
    pdf_ = dynamic_cast<PdfDevice *>(painter.device());
    textScale_ = kMMPerPoint * mm_ / kTextScale;
    if (std::abs(textScale_ - 1) < 1e-9) textScale_ = 1;
  }

  void operator()(const TextRun &run) {
    if (!(run.font.sizePt > 0) || IsBlank(run.text)) return;
    FlushLines();
    const QFont &font = FontFor(run.font);
    if (!pdf_) {
      if (&font != currentFont_) {  // QPainter::setFont resolves the font again on every call
        painter_.setFont(font);
        currentFont_ = &font;
      }
      // Text takes only the pen's colour: keeping the rest of the pen saves a PDF the pen state
      // it would otherwise write at every switch between text and lines.
      QPen pen = painter_.pen();
      if (pen.style() != Qt::SolidLine || pen.color() != run.color) {
        pen.setStyle(Qt::SolidLine);
        pen.setColor(run.color);
        painter_.setPen(pen);
      }
    }
    // The font is kTextScale pixels a point; a transform scales it to the device. At that size
    // whole-pixel font sizes and hinting no longer change advances: text lands where layout put it.
    const QPointF origin(run.x * mm_, run.baseline * mm_);
    if (run.rotationDeg == 0 && textScale_ == 1) {
      DrawText(origin, run, font);
      return;
    }
    QTransform transform;
    transform.translate(origin.x(), origin.y());
    if (run.rotationDeg != 0)
      transform.rotate(-run.rotationDeg);  // y down: negative is counter-clockwise
    transform.scale(textScale_, textScale_);
    painter_.setWorldTransform(transform * base_);
    DrawText(QPointF(0, 0), run, font);
    painter_.setWorldTransform(base_);
  }

  // Our PDF device takes the text directly: Qt's text layout before it would be work thrown
  // away, as the device places the glyphs itself.
  void DrawText(const QPointF &origin, const TextRun &run, const QFont &font) {
    if (pdf_)
      pdf_->drawText(painter_, origin, run.text, font, run.color);
    else
      painter_.drawText(origin, run.text);
  }

  void operator()(const LineItem &line) {
    if (line.color.alpha() == 0) return;
    const QPointF from(line.x1 * mm_, line.y1 * mm_), to(line.x2 * mm_, line.y2 * mm_);
    const double width = std::max(0.0, line.widthMM * mm_);
    if (snap_.active() && (from.y() == to.y() || from.x() == to.x())) {
      // An axis-aligned line is the rectangle its square-capped pen covers, with its edges on
      // pixel borders: crisp, and far cheaper than stroking.
      const double half = (from.y() == to.y() ? snap_.widthY(width) : snap_.widthX(width)) / 2;
      const double left = std::min(from.x(), to.x()) - half,
                   right = std::max(from.x(), to.x()) + half;
      const double top = std::min(from.y(), to.y()) - half,
                   bottom = std::max(from.y(), to.y()) + half;
      const double x0 = snap_.x(left), y0 = snap_.y(top);
      // The length's ends are rounded; the thickness keeps its snapped width.
      const double x1 = from.y() == to.y() ? snap_.x(right) : x0 + 2 * half;
      const double y1 = from.y() == to.y() ? y0 + 2 * half : snap_.y(bottom);
      FlushLines();
      painter_.fillRect(QRectF(QPointF(x0, y0), QPointF(x1, y1)), line.color);
      return;
    }
    // Consecutive lines with one pen become one path: one pen state and one stroke in a PDF.
    const QPen pen(line.color, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    if (!pendingLines_.isEmpty() && pen != pendingPen_) FlushLines();
    pendingPen_ = pen;
    pendingLines_.moveTo(from);
    pendingLines_.lineTo(to);
  }

  // Strokes the lines collected so far; every other kind of item calls it first, so the page
  // keeps its painting order.
  void FlushLines() {
    if (pendingLines_.isEmpty()) return;
    painter_.setPen(pendingPen_);  // stays set: text after it keeps this pen (see above)
    painter_.setBrush(Qt::NoBrush);
    painter_.drawPath(pendingLines_);
    pendingLines_.clear();
  }

  void operator()(const RectItem &item) {
    FlushLines();
    const RectMM &r = item.rect;
    if (r.width < 0 || r.height < 0) return;
    double left = r.x * mm_, top = r.y * mm_, right = (r.x + r.width) * mm_,
           bottom = (r.y + r.height) * mm_;
    if (item.fill.alpha() > 0) {
      const QRectF area(QPointF(snap_.x(left), snap_.y(top)),
                        QPointF(snap_.x(right), snap_.y(bottom)));
      painter_.fillRect(area, item.fill);
    }
    if (item.borderWidthMM > 0 && item.borderColor.alpha() > 0) {
      double width = item.borderWidthMM * mm_;
      if (snap_.active()) {
        width = snap_.widthX(width);
        left = snap_.x(left - width / 2) + width / 2;
        right = snap_.x(right - width / 2) + width / 2;
        top = snap_.y(top - width / 2) + width / 2;
        bottom = snap_.y(bottom - width / 2) + width / 2;
      }
      painter_.setPen(QPen(item.borderColor, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
      painter_.setBrush(Qt::NoBrush);
      painter_.drawRect(QRectF(QPointF(left, top), QPointF(right, bottom)));
    }
  }

  void operator()(const ImageItem &item) {
    if (!item.image || item.image->isNull() || item.rect.width <= 0 || item.rect.height <= 0)
      return;
    FlushLines();
    const QImage &image = *item.image;
    QRectF target(item.rect.x * mm_, item.rect.y * mm_, item.rect.width * mm_,
                  item.rect.height * mm_);
    if (item.keepAspect) {
      const QSizeF fitted = QSizeF(image.size()).scaled(target.size(), Qt::KeepAspectRatio);
      target = QRectF(target.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
    }
    // A picture enlarged twice or more is a drawing of modules or pixels (the QR code image of
    // an NFC-e has one pixel per module): smoothing would blur its edges.
    const QRectF device = painter_.deviceTransform().mapRect(target);
    const bool enlarged =
        device.width() >= 2 * image.width() && device.height() >= 2 * image.height();
    painter_.save();
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, !enlarged);
    painter_.drawImage(target, image);
    painter_.restore();
  }

  void operator()(const BarcodeItem &item) {
    if (item.columns <= 0 || item.rows <= 0 ||
        item.dark.size() < size_t(item.columns) * size_t(item.rows) || item.rect.width <= 0 ||
        item.rect.height <= 0)
      return;
    FlushLines();
    const double moduleWidth = item.rect.width / item.columns;
    const double moduleHeight = item.rect.height / item.rows;
    auto edgeX = [&](int column) { return snap_.x((item.rect.x + column * moduleWidth) * mm_); };
    auto edgeY = [&](int row) { return snap_.y((item.rect.y + row * moduleHeight) * mm_); };
    // One path for the whole symbol: viewers fill it at once, with no seams between modules.
    QPainterPath path;
    for (int row = 0; row < item.rows; ++row) {
      const size_t base = size_t(row) * size_t(item.columns);
      const double top = edgeY(row), bottom = edgeY(row + 1);
      for (int column = 0; column < item.columns;) {
        if (!item.dark[base + size_t(column)]) {
          ++column;
          continue;
        }
        int end = column + 1;
        while (end < item.columns && item.dark[base + size_t(end)]) ++end;
        path.addRect(QRectF(QPointF(edgeX(column), top), QPointF(edgeX(end), bottom)));
        column = end;
      }
    }
    painter_.save();
    if (snap_.active()) painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.fillPath(path, item.color);
    painter_.restore();
  }

 private:
  const QFont &FontFor(const FontSpec &spec) {
    for (const auto &[cachedSpec, font] : fonts_)
      if (cachedSpec == spec) return font;
    QFont font(spec.family);
    // Qt turns points into pixels with the device's logical resolution: this point size gives a
    // font of kTextScale pixels a point, the size at which layout measures (Layout.cpp).
    font.setPointSizeF(spec.sizePt * kTextScale * 72.0 / deviceDpi_);
    font.setBold(spec.bold);
    font.setItalic(spec.italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(true);
    // Our PDF engine places glyphs from the font's own advances and kerning, so Qt's shaping
    // step before it would be work thrown away (most of the export's time).
    if (pdf_) font.setStyleStrategy(QFont::PreferNoShaping);
    fonts_.emplace_back(spec, font);
    return fonts_.back().second;
  }

  QPainter &painter_;
  double mm_;
  Snapper snap_;
  QTransform base_;
  int deviceDpi_ = 72;
  PdfDevice *pdf_ = nullptr;  // when painting onto our PDF device
  double textScale_ = 1;
  std::deque<std::pair<FontSpec, QFont>> fonts_;  // a deque: references stay valid
  const QFont *currentFont_ = nullptr;
  QPainterPath pendingLines_;
  QPen pendingPen_;
};

}  // namespace

void PaintPage(const PreparedPage &page, QPainter &painter, double dotsPerMM) {
  if (!(dotsPerMM > 0) || !std::isfinite(dotsPerMM)) return;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  painter.setBrush(Qt::NoBrush);
  PagePainter paint(painter, dotsPerMM);
  for (const PageItem &item : page.items) std::visit(paint, item);
  paint.FlushLines();
  painter.restore();
}

void ExportPdf(const PreparedReport &report, const QString &path, const PdfOptions &options) {
  const QString failure = QStringLiteral("Não foi possível gravar o arquivo PDF: %1").arg(path);
  if (report.pages.empty()) Fail(failure + QStringLiteral(" (o relatório não tem páginas)"));
  if (path.isEmpty())
    Fail(QStringLiteral("Não foi possível gravar o arquivo PDF: nome do arquivo vazio"));

  // Our PDF device is 720 units an inch: one point is kTextScale units, so fonts have exactly
  // the pixel size layout measures at and text needs no scaling transform.
  PdfDevice device(options);
  device.setPageSizeMM(report.pages.front().widthMM, report.pages.front().heightMM);
  QPainter painter;
  if (!painter.begin(&device)) Fail(failure);
  const double dotsPerMM = PdfDevice::kResolution / 25.4;
  for (size_t i = 0; i < report.pages.size() && device.error().isEmpty(); ++i) {
    if (i > 0) {
      device.setPageSizeMM(report.pages[i].widthMM, report.pages[i].heightMM);
      device.newPage();
    }
    PaintPage(report.pages[i], painter, dotsPerMM);
  }
  painter.end();
  if (!device.error().isEmpty()) Fail(failure + QStringLiteral(" (") + device.error() + ')');
  const QByteArray pdf = device.document();

  const QString reason = ReplaceFile(path, pdf);
  if (!reason.isEmpty()) Fail(failure + QStringLiteral(" (") + reason + ')');
}

QImage RenderPageImage(const PreparedPage &page, double dpi) {
  if (!(dpi >= 1 && dpi <= 2400))
    Fail(QStringLiteral("Resolução inválida para a imagem da página: %1 dpi").arg(dpi));
  const double dotsPerMM = dpi / 25.4;
  const double width = std::ceil(std::max(kMinPageMM, page.widthMM) * dotsPerMM - 1e-6);
  const double height = std::ceil(std::max(kMinPageMM, page.heightMM) * dotsPerMM - 1e-6);
  constexpr double kMaxPixels = 400e6;  // 1.6 GB at 32 bits a pixel
  if (width > 65535 || height > 65535 || width * height > kMaxPixels)
    Fail(QStringLiteral("A imagem da página seria grande demais (%1 × %2 pontos)")
             .arg(width)
             .arg(height));
  QImage image(int(width), int(height), QImage::Format_RGB32);
  if (image.isNull()) Fail(QStringLiteral("Memória insuficiente para a imagem da página"));
  const int dotsPerMeter = int(std::lround(dpi / 0.0254));
  image.setDotsPerMeterX(dotsPerMeter);
  image.setDotsPerMeterY(dotsPerMeter);
  image.fill(Qt::white);
  QPainter painter(&image);
  PaintPage(page, painter, dotsPerMM);
  painter.end();
  return image;
}

}  // namespace lumidoc::report
