#include "PdfEngine.h"

#include <libdeflate.h>

#include <QDateTime>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHash>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPixmap>
#include <QRawFont>
#include <QTextItem>
#include <QTextLayout>
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdio>
#include <deque>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "FontUsage.h"
#include "PdfFont.h"

namespace lumidoc::report {

using pdf::AppendNumber;
using pdf::FontFace;

namespace {

constexpr double kMMPerInch = 25.4;

// Levels measured with libdeflate on one-page and two-page DANFEs: page content at level 2
// (level 6 costs a third more export time for 3% less file); fonts and images, written once,
// harder; font programs fast too (level 6 adds a tenth to the export for 1% less file).
constexpr int kContentLevel = 2;
constexpr int kResourceLevel = 6;
constexpr int kFontLevel = 1;
// A document of more pages than this packs the content of the later ones on other threads.
constexpr size_t kPagesPackedInline = 3;
// Font programs kept for the next documents: a few faces times a few glyph sets.
constexpr size_t kKeptPrograms = 64;

// The size at which fonts are looked up for their faces (any size gives the same face).
constexpr int kFaceLookupPixels = 100;

// Flate streams by libdeflate, which packs a whole buffer at once two to three times faster
// than zlib's streaming at the same ratio. A compressor per level is set up once per thread and
// kept: its tables cost more to build than packing a small stream.
class Packer {
 public:
  // The zlib stream of `data` at `level`; empty when it cannot be made (out of memory).
  std::string Pack(const char *data, size_t size, int level) {
    libdeflate_compressor *compressor = For(level);
    if (!compressor) return {};
    std::string out(libdeflate_zlib_compress_bound(compressor, size), '\0');
    const size_t packed = libdeflate_zlib_compress(compressor, data, size, out.data(), out.size());
    if (packed == 0) return {};
    out.resize(packed);
    return out;
  }

 private:
  static libdeflate_compressor *For(int level) {
    struct Compressors {
      std::array<libdeflate_compressor *, 13> byLevel{};
      ~Compressors() {
        for (libdeflate_compressor *c : byLevel)
          if (c) libdeflate_free_compressor(c);
      }
    };
    thread_local Compressors compressors;
    level = std::clamp(level, 1, 12);
    libdeflate_compressor *&compressor = compressors.byLevel[size_t(level)];
    if (!compressor) compressor = libdeflate_alloc_compressor(level);
    return compressor;
  }
};

// A text string of the document information: literal when printable ASCII, else UTF-16BE.
std::string PdfText(const QString &text) {
  bool ascii = true;
  for (QChar c : text)
    if (c.unicode() < 0x20 || c.unicode() > 0x7e) ascii = false;
  if (ascii) {
    std::string out = "(";
    for (QChar c : text) {
      if (c == QLatin1Char('\\') || c == QLatin1Char('(') || c == QLatin1Char(')')) out += '\\';
      out += char(c.unicode());
    }
    return out + ')';
  }
  static const char kHex[] = "0123456789ABCDEF";
  std::string out = "<FEFF";
  for (QChar c : text)
    for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(c.unicode() >> shift) & 0xf];
  return out + '>';
}

std::string PdfDate(const QDateTime &when) {
  return "(D:" + when.toUTC().toString(QStringLiteral("yyyyMMddHHmmss")).toStdString() + "Z)";
}

// Every feature is claimed so that QPainter hands us everything unchanged; what we cannot
// write is refused in the engine rather than emulated behind our back.
constexpr QPaintEngine::PaintEngineFeatures kFeatures = QPaintEngine::AllFeatures;

}  // namespace

class PdfPaintEngine : public QPaintEngine {
 public:
  explicit PdfPaintEngine(const PdfOptions &options) : QPaintEngine(kFeatures), options_(options) {}

  void SetPageSize(double widthMM, double heightMM) {
    pageWidthPt_ = std::max(1.0, widthMM) / kMMPerInch * 72;
    pageHeightPt_ = std::max(1.0, heightMM) / kMMPerInch * 72;
  }
  void NewPage() {
    if (!isActive()) return;
    FinishPage();
    StartPage();
  }
  const QString &error() const { return error_; }
  QByteArray document() const { return finished_ ? QByteArray::fromStdString(out_) : QByteArray(); }

  bool begin(QPaintDevice *) override {
    out_ = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    offsets_.assign(1, 0);
    catalog_ = Reserve();
    pages_ = Reserve();
    finished_ = false;
    StartPage();
    return true;
  }

  bool end() override {
    FinishPage();
    while (!packing_.empty()) WritePacked();
    WriteFonts();
    WriteTrailer();
    finished_ = true;
    return error_.isEmpty();
  }

  Type type() const override { return QPaintEngine::User; }

  void updateState(const QPaintEngineState &state) override {
    const DirtyFlags dirty = state.state();
    if (dirty & DirtyPen) pen_ = state.pen();
    if (dirty & DirtyBrush) brush_ = state.brush();
    if (dirty & DirtyTransform) {
      transform_ = state.transform();
      if (transform_.type() == QTransform::TxProject)
        Fail(QStringLiteral("transformação em perspectiva"));
    }
    if (dirty & DirtyOpacity) opacity_ = std::clamp(state.opacity(), 0.0, 1.0);
    if (dirty & DirtyHints) smooth_ = state.renderHints() & QPainter::SmoothPixmapTransform;
    if (dirty & DirtyCompositionMode &&
        state.compositionMode() != QPainter::CompositionMode_SourceOver)
      Fail(QStringLiteral("modo de composição"));
    if (dirty & (DirtyClipPath | DirtyClipRegion) && state.clipOperation() != Qt::NoClip)
      Fail(QStringLiteral("recorte"));
  }

  void drawPath(const QPainterPath &path) override {
    if (!Paintable(true)) return;
    const bool translate = BeginGeometry();
    const int count = path.elementCount();
    for (int i = 0; i < count; ++i) {
      const QPainterPath::Element e = path.elementAt(i);
      if (e.isMoveTo()) {
        if (i + 4 < count && Rectangle(path, i)) {  // addRect: far shorter as re
          const QPainterPath::Element &far = path.elementAt(i + 2);
          Point(std::min(e.x, far.x), std::min(e.y, far.y));
          Number(std::abs(far.x - e.x));
          content_ += ' ';
          Number(std::abs(far.y - e.y));
          content_ += " re\n";
          i += 4;
          continue;
        }
        Point(e.x, e.y);
        content_ += "m\n";
      } else if (e.isLineTo()) {
        Point(e.x, e.y);
        content_ += "l\n";
      } else if (e.isCurveTo() && i + 2 < count) {
        for (int k = 0; k < 3; ++k) Point(path.elementAt(i + k).x, path.elementAt(i + k).y);
        content_ += "c\n";
        i += 2;
      }
    }
    EndGeometry(translate, true, path.fillRule());
  }

  // Whether elements at..at+4 are an axis-aligned rectangle drawn corner to corner and closed,
  // with nothing joining it to what follows.
  static bool Rectangle(const QPainterPath &path, int at) {
    QPointF p[5];
    for (int k = 0; k < 5; ++k) {
      const QPainterPath::Element &e = path.elementAt(at + k);
      if (k > 0 && !e.isLineTo()) return false;
      p[k] = QPointF(e.x, e.y);
    }
    if (at + 5 < path.elementCount() && !path.elementAt(at + 5).isMoveTo()) return false;
    const bool horizontalFirst = p[0].y() == p[1].y() && p[1].x() == p[2].x() &&
                                 p[2].y() == p[3].y() && p[3].x() == p[0].x();
    const bool verticalFirst = p[0].x() == p[1].x() && p[1].y() == p[2].y() &&
                               p[2].x() == p[3].x() && p[3].y() == p[0].y();
    return p[4] == p[0] && (horizontalFirst || verticalFirst);
  }

  void drawPolygon(const QPointF *points, int count, PolygonDrawMode mode) override {
    if (count < 2 || !Paintable(mode != PolylineMode)) return;
    const bool translate = BeginGeometry();
    for (int i = 0; i < count; ++i) {
      Point(points[i].x(), points[i].y());
      content_ += i == 0 ? "m\n" : "l\n";
    }
    if (mode != PolylineMode) content_ += "h\n";
    EndGeometry(translate, mode != PolylineMode,
                mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
  }

  void drawRects(const QRectF *rects, int count) override {
    if (count < 1 || !Paintable(true)) return;
    const bool translate = BeginGeometry();
    for (int i = 0; i < count; ++i) {
      const QRectF r = rects[i].normalized();
      Point(r.x(), r.y());
      Number(r.width());
      content_ += ' ';
      Number(r.height());
      content_ += " re\n";
    }
    EndGeometry(translate, true, Qt::WindingFill);
  }

  void drawLines(const QLineF *lines, int count) override {
    if (count < 1 || !Paintable(false)) return;
    const bool translate = BeginGeometry();
    for (int i = 0; i < count; ++i) {
      Point(lines[i].x1(), lines[i].y1());
      content_ += "m\n";
      Point(lines[i].x2(), lines[i].y2());
      content_ += "l\n";
    }
    EndGeometry(translate, false, Qt::WindingFill);
  }

  void drawPixmap(const QRectF &target, const QPixmap &pixmap, const QRectF &source) override {
    drawImage(target, pixmap.toImage(), source, Qt::AutoColor);
  }

  void drawTiledPixmap(const QRectF &, const QPixmap &, const QPointF &) override {
    Fail(QStringLiteral("imagem lado a lado"));
  }

  void drawImage(const QRectF &target, const QImage &image, const QRectF &source,
                 Qt::ImageConversionFlags) override {
    if (!error_.isEmpty() || image.isNull() || target.isEmpty()) return;
    const bool whole = source.toAlignedRect() == image.rect();
    const int object = ImageObject(whole ? image : image.copy(source.toAlignedRect()), whole);
    if (object == 0) return;
    EndText();
    content_ += "q\n";
    if (opacity_ < 1)
      SetAlpha(int(std::lround(opacity_ * 255)), int(std::lround(opacity_ * 255)),
               /*track=*/false);
    Matrix(QTransform(target.width(), 0, 0, -target.height(), target.left(), target.bottom()) *
           transform_);
    content_ += " cm /Im" + std::to_string(object) + " Do\nQ\n";
    UsePageResource(pageImages_, object);
  }

  void drawTextItem(const QPointF &origin, const QTextItem &item) override {
    if (item.renderFlags() & QTextItem::RightToLeft) {
      Fail(QStringLiteral("texto da direita para a esquerda"));
      return;
    }
    DrawString(origin, item.text(), item.font(), {pen_.color(), transform_, opacity_});
  }

  struct TextStyle {
    QColor color;
    QTransform transform;
    double opacity = 1;
  };

  // One run of text from `origin`, its glyphs placed by the face's advances and kerning.
  void DrawString(const QPointF &origin, const QString &text, const QFont &font,
                  const TextStyle &style) {
    if (!error_.isEmpty() || text.isEmpty()) return;
    if (font.letterSpacing() != 0 || font.wordSpacing() != 0 ||
        font.capitalization() != QFont::MixedCase) {
      Fail(QStringLiteral("espaçamento ou caixa de letras da fonte"));
      return;
    }
    if (style.transform.type() == QTransform::TxProject) {
      Fail(QStringLiteral("transformação em perspectiva"));
      return;
    }
    textStyle_ = style;
    const FontUse use = FaceForFont(font);
    if (use.face < 0) return;
    const int faceIndex = use.face;
    synthetic_ = use;
    const double size =
        font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * PdfDevice::kResolution / 72.0;
    FontFace &face = *faces_[size_t(faceIndex)];

    // Runs of characters the face has are kerned together; others come from fallback fonts.
    const QChar *chars = text.constData();
    const qsizetype count = text.size();
    const double toThousandths = 1000 / face.unitsPerEm();
    double x = 0;  // device units from the origin
    glyphs_.clear();
    positions_.clear();
    double pos = 0;
    auto flush = [&] {
      if (glyphs_.empty()) return;
      positions_.push_back(pos);
      EmitGlyphs(faceIndex, size, origin + QPointF(x, 0));
      x += pos * size / 1000;
      glyphs_.clear();
      positions_.clear();
      pos = 0;
    };
    for (qsizetype i = 0; i < count;) {
      const qsizetype n =
          chars[i].isHighSurrogate() && i + 1 < count && chars[i + 1].isLowSurrogate() ? 2 : 1;
      const char32_t code =
          n == 2 ? QChar::surrogateToUcs4(chars[i], chars[i + 1]) : char32_t(chars[i].unicode());
      const quint32 glyph = face.Glyph(code);
      if (glyph == 0) {
        flush();
        x += EmitFallback(font, faceIndex, size, text.mid(i, n), origin + QPointF(x, 0));
      } else {
        if (!glyphs_.empty()) pos += face.Kerning(glyphs_.back(), glyph) * toThousandths;
        face.Use(glyph, chars + i, n);
        glyphs_.push_back(glyph);
        positions_.push_back(pos);
        pos += face.Width(glyph);
      }
      i += n;
    }
    flush();
  }

 private:
  struct Fallback {
    int face = -1;  // -1: nothing to draw
    quint32 glyph = 0;
    double advance = 0;  // thousandths of an em
    bool slanted = false;
  };

  void Fail(const QString &what) {
    if (error_.isEmpty()) error_ = QStringLiteral("o PDF não suporta: ") + what;
  }

  int Reserve() {
    offsets_.push_back(0);
    return int(offsets_.size() - 1);
  }
  void BeginObject(int number) {
    offsets_[size_t(number)] = out_.size();
    out_ += std::to_string(number) + " 0 obj\n";
  }
  void WriteObject(int number, const std::string &body) {
    BeginObject(number);
    out_ += body;
    out_ += "\nendobj\n";
  }
  void WriteStream(int number, const std::string &dictionary, const char *data, size_t size,
                   int level = kResourceLevel) {
    const std::string packed = packer_.Pack(data, size, level);
    if (packed.empty()) Fail(QStringLiteral("memória insuficiente para compactar"));
    BeginObject(number);
    out_ += "<< /Length " + std::to_string(packed.size()) + " /Filter /FlateDecode" + dictionary +
            " >>\nstream\n";
    out_ += packed;
    out_ += "\nendstream\nendobj\n";
  }

  // The content stream of the page just drawn. From the fourth page on (a long document) it is
  // packed on a thread of its own while the next pages are drawn, a few at a time, and written
  // when done: objects may stand in any order in the file.
  void PackContent(int number) {
    if (pageObjects_.size() < kPagesPackedInline) {
      WriteStream(number, "", content_.data(), content_.size(), kContentLevel);
      return;
    }
    packing_.push_back({number, std::async(std::launch::async, [data = std::move(content_)] {
                          return Packer().Pack(data.data(), data.size(), kContentLevel);
                        })});
    content_.clear();
    const size_t threads = std::max(2u, std::thread::hardware_concurrency());
    while (packing_.size() >= threads) WritePacked();
  }
  // Writes the oldest stream still packing, once it is done.
  void WritePacked() {
    PendingStream next = std::move(packing_.front());
    packing_.pop_front();
    const std::string packed = next.packed.get();
    if (packed.empty()) Fail(QStringLiteral("memória insuficiente para compactar"));
    BeginObject(next.number);
    out_ += "<< /Length " + std::to_string(packed.size()) + " /Filter /FlateDecode >>\nstream\n";
    out_ += packed;
    out_ += "\nendstream\nendobj\n";
  }

  // The packed font program of a face reduced to the glyphs used. Documents printed one after
  // another mostly use the same glyphs of the same faces: the process keeps the last programs
  // made, by face and glyph set, and writes them again as they are.
  struct PackedProgram {
    std::string packed;
    size_t size = 0;
  };
  static const PackedProgram &PackedProgramOf(const FontFace &face) {
    using Key = std::pair<const pdf::FaceData *, std::vector<bool>>;
    static std::mutex lock;
    static std::map<Key, std::shared_ptr<const PackedProgram>> *kept =
        new std::map<Key, std::shared_ptr<const PackedProgram>>;  // never torn down
    thread_local std::shared_ptr<const PackedProgram> last;  // alive while the caller writes it
    Key key{&face.data(), face.used()};
    {
      const std::lock_guard<std::mutex> guard(lock);
      if (auto it = kept->find(key); it != kept->end()) return *(last = it->second);
    }
    const QByteArray program = face.Program();
    auto made = std::make_shared<PackedProgram>();
    made->packed = Packer().Pack(program.constData(), size_t(program.size()), kFontLevel);
    made->size = size_t(program.size());
    const std::lock_guard<std::mutex> guard(lock);
    if (kept->size() >= kKeptPrograms) kept->clear();
    if (!made->packed.empty()) kept->emplace(std::move(key), made);
    return *(last = std::move(made));
  }

  // Page

  void StartPage() {
    content_.clear();
    pageFonts_.clear();
    pageImages_.clear();
    pageAlphas_.clear();
    inText_ = false;
    fill_ = stroke_ = QColor();
    lineWidth_ = miter_ = -1;
    cap_ = join_ = -1;
    dash_ = "[] 0";
    alpha_ = {255, 255};
    textFace_ = -1;
    textSize_ = -1;
    tmValid_ = false;
    // Device units (1/720 inch, y down) onto the page's points.
    const double scale = 72.0 / PdfDevice::kResolution;
    AppendNumber(content_, scale, 4);
    content_ += " 0 0 ";
    AppendNumber(content_, -scale, 4);
    content_ += " 0 ";
    AppendNumber(content_, pageHeightPt_, 4);
    content_ += " cm\n";
    pageWidth_ = pageWidthPt_;
    pageHeight_ = pageHeightPt_;
  }

  void FinishPage() {
    EndText();
    const int contents = Reserve();
    PackContent(contents);
    const int page = Reserve();
    std::string dict = "<< /Type /Page /Parent " + std::to_string(pages_) + " 0 R /MediaBox [0 0 ";
    AppendNumber(dict, pageWidth_, 3);
    dict += ' ';
    AppendNumber(dict, pageHeight_, 3);
    dict += "] /Resources << /ProcSet [/PDF /Text /ImageB /ImageC]";
    if (!pageFonts_.empty()) {
      dict += " /Font <<";
      for (int f : pageFonts_)
        dict += " /F" + std::to_string(f) + ' ' + std::to_string(faceObjects_[size_t(f)]) + " 0 R";
      dict += " >>";
    }
    if (!pageImages_.empty()) {
      dict += " /XObject <<";
      for (int i : pageImages_)
        dict += " /Im" + std::to_string(i) + ' ' + std::to_string(i) + " 0 R";
      dict += " >>";
    }
    if (!pageAlphas_.empty()) {
      dict += " /ExtGState <<";
      for (int key : pageAlphas_) {
        const int fill = key >> 8, stroke = key & 0xff;
        dict += " /A" + std::to_string(key) + " << /ca ";
        AppendNumber(dict, fill / 255.0, 3);
        dict += " /CA ";
        AppendNumber(dict, stroke / 255.0, 3);
        dict += " >>";
      }
      dict += " >>";
    }
    dict += " >> /Contents " + std::to_string(contents) + " 0 R >>";
    WriteObject(page, dict);
    pageObjects_.push_back(page);
  }

  static void UsePageResource(std::vector<int> &list, int value) {
    if (std::find(list.begin(), list.end(), value) == list.end()) list.push_back(value);
  }

  void EndText() {
    if (!inText_) return;
    content_ += "ET\n";
    inText_ = false;
    tmValid_ = false;
  }

  void Number(double v) { AppendNumber(content_, v, 2); }
  void Point(double x, double y) {
    Number(x + offsetX_);
    content_ += ' ';
    Number(y + offsetY_);
    content_ += ' ';
  }
  void Matrix(const QTransform &m) {
    const double values[6] = {m.m11(), m.m12(), m.m21(), m.m22(), m.dx(), m.dy()};
    for (int i = 0; i < 6; ++i) {
      if (i) content_ += ' ';
      AppendNumber(content_, values[i], i < 4 ? 5 : 3);
    }
  }

  // Colour and state

  static bool Solid(const QBrush &brush) { return brush.style() == Qt::SolidPattern; }

  int AlphaOf(const QColor &color) const {
    return int(std::lround(color.alphaF() * opacity_ * 255));
  }

  void Colour(const QColor &color, bool stroke) {
    QColor &current = stroke ? stroke_ : fill_;
    const QColor rgb = color.toRgb();
    if (current.isValid() && current.rgb() == rgb.rgb()) return;
    current = rgb;
    if (rgb.red() == rgb.green() && rgb.green() == rgb.blue()) {
      AppendNumber(content_, rgb.red() / 255.0, 3);
      content_ += stroke ? " G\n" : " g\n";
      return;
    }
    for (int c : {rgb.red(), rgb.green(), rgb.blue()}) {
      AppendNumber(content_, c / 255.0, 3);
      content_ += ' ';
    }
    content_ += stroke ? "RG\n" : "rg\n";
  }

  void SetAlpha(int fill, int stroke, bool track = true) {
    if (fill < 0) fill = 255;
    if (stroke < 0) stroke = 255;
    if (track && alpha_ == std::pair(fill, stroke)) return;
    if (track) alpha_ = {fill, stroke};
    const int key = fill << 8 | stroke;
    UsePageResource(pageAlphas_, key);
    content_ += "/A" + std::to_string(key) + " gs\n";
  }

  // Whether the current pen or brush paints anything; fails on what cannot be written.
  bool Paintable(bool fillable) {
    if (!error_.isEmpty()) return false;
    if (pen_.style() != Qt::NoPen && !Solid(pen_.brush())) {
      Fail(QStringLiteral("traço com gradiente ou padrão"));
      return false;
    }
    if (fillable && brush_.style() != Qt::NoBrush && !Solid(brush_)) {
      Fail(QStringLiteral("preenchimento com gradiente ou padrão"));
      return false;
    }
    stroking_ = pen_.style() != Qt::NoPen && AlphaOf(pen_.color()) > 0;
    filling_ = fillable && brush_.style() != Qt::NoBrush && AlphaOf(brush_.color()) > 0;
    return stroking_ || filling_;
  }

  // Starts the geometry of a path: translations are applied to the coordinates, anything else
  // goes into a cm of its own (the pen width scales with it, as in Qt). The painting state goes
  // first: a path may hold nothing but path operators up to its painting operator.
  bool BeginGeometry() {
    EndText();
    const bool translate = transform_.type() <= QTransform::TxTranslate;
    if (translate) {
      offsetX_ = transform_.dx();
      offsetY_ = transform_.dy();
    } else {
      offsetX_ = offsetY_ = 0;
      content_ += "q\n";
      Matrix(transform_);
      content_ += " cm\n";
    }
    SetAlpha(filling_ ? AlphaOf(brush_.color()) : alpha_.first,
             stroking_ ? AlphaOf(pen_.color()) : alpha_.second);
    if (filling_) Colour(brush_.color(), false);
    if (stroking_) StrokeState();
    return translate;
  }

  void StrokeState() {
    Colour(pen_.color(), true);
    const double width = pen_.widthF();
    if (width != lineWidth_) {
      lineWidth_ = width;
      Number(width);
      content_ += " w\n";
    }
    const int cap = pen_.capStyle() == Qt::FlatCap ? 0 : pen_.capStyle() == Qt::RoundCap ? 1 : 2;
    if (cap != cap_) {
      cap_ = cap;
      content_ += std::to_string(cap) + " J\n";
    }
    const int join = pen_.joinStyle() == Qt::RoundJoin   ? 1
                     : pen_.joinStyle() == Qt::BevelJoin ? 2
                                                         : 0;
    if (join != join_) {
      join_ = join;
      content_ += std::to_string(join) + " j\n";
    }
    if (join == 0 && pen_.miterLimit() != miter_) {
      miter_ = pen_.miterLimit();
      AppendNumber(content_, std::max(1.0, miter_), 3);
      content_ += " M\n";
    }
    std::string dash = "[] 0";
    if (pen_.style() != Qt::SolidLine) {
      const double unit = width > 0 ? width : 1;
      dash = "[";
      for (double d : pen_.dashPattern()) {
        if (dash.size() > 1) dash += ' ';
        AppendNumber(dash, d * unit, 2);
      }
      dash += "] ";
      AppendNumber(dash, pen_.dashOffset() * unit, 2);
    }
    if (dash != dash_) {
      dash_ = dash;
      content_ += dash + " d\n";
    }
  }

  void EndGeometry(bool translated, bool closedFill, Qt::FillRule rule) {
    const bool fill = closedFill && filling_;
    const bool evenOdd = rule == Qt::OddEvenFill;
    if (fill && stroking_)
      content_ += evenOdd ? "B*\n" : "B\n";
    else if (fill)
      content_ += evenOdd ? "f*\n" : "f\n";
    else if (stroking_)
      content_ += "S\n";
    else
      content_ += "n\n";
    if (!translated) {
      content_ += "Q\n";
      ForgetState();
    }
  }

  // After Q the graphics state is what it was before q: not what we last wrote.
  void ForgetState() {
    fill_ = stroke_ = QColor();
    lineWidth_ = miter_ = -1;
    cap_ = join_ = -1;
    dash_ = "unknown";
    alpha_ = {-1, -1};
    textFace_ = -1;
  }

  // Text

  int FaceFor(const QRawFont &raw) { return FaceFor(raw, pdf::FaceData::For(raw)); }
  int FaceFor(const QRawFont &raw, const std::shared_ptr<const pdf::FaceData> &data) {
    // The face itself, not how it is asked for: a synthetic bold of a face is the same program.
    if (auto it = faceKeys_.find(data.get()); it != faceKeys_.end()) return it->second;
    if (!data->problem.isEmpty()) {
      Fail(data->problem);
      return -1;
    }
    faces_.push_back(std::make_unique<FontFace>(raw));
    faceObjects_.push_back(Reserve());
    const int index = int(faces_.size() - 1);
    faceKeys_.emplace(data.get(), index);
    return index;
  }

  struct FontUse {
    int face = -1;
    bool slanted = false;  // an italic the face lacks: Qt shears the upright glyphs
  };

  // The face of `font`, looked up once per process: sizes of a face share its program, and
  // each size (and each export) would otherwise be a font lookup of its own. Invalid, with the
  // export failed, when there is no such face.
  struct FaceFound {
    QFont font;
    QRawFont raw;
    std::shared_ptr<const pdf::FaceData> data;
  };
  FaceFound FaceLookup(const QFont &font) {
    static std::mutex lock;
    static auto *found = new std::vector<FaceFound>;  // never torn down
    {
      const std::lock_guard<std::mutex> guard(lock);
      for (const FaceFound &known : *found)
        if (known.font == font) return known;
    }
    QFont sized = font;
    sized.setPixelSize(kFaceLookupPixels);
    // Without any font (no fonts installed, a platform or a fontconfig that lists none) Qt
    // hands out a placeholder face whose names cannot even be read.
    if (QFontDatabase::families().isEmpty() || QFontInfo(sized).family().isEmpty()) {
      Fail(QStringLiteral("a fonte \"%1\" não foi encontrada: nenhuma fonte está disponível "
                          "(instale as fontes, por exemplo o pacote fonts-liberation2)")
               .arg(font.family()));
      return {};
    }
    const QRawFont raw = QRawFont::fromFont(sized);
    if (!raw.isValid() || raw.fontTable("head").isEmpty()) {
      Fail(QStringLiteral("a fonte \"%1\" não pôde ser carregada").arg(font.family()));
      return {};
    }
    FaceFound face{font, raw, pdf::FaceData::For(raw)};
    const std::lock_guard<std::mutex> guard(lock);
    if (found->size() > 1000) found->clear();  // fonts come from templates: few in practice
    found->push_back(face);
    return face;
  }

  FontUse FaceForFont(const QFont &font) {
    if (lastFont_ >= 0 && fontFaces_[size_t(lastFont_)].first == font)
      return fontFaces_[size_t(lastFont_)].second;
    for (size_t i = 0; i < fontFaces_.size(); ++i)
      if (fontFaces_[i].first == font) {
        lastFont_ = int(i);
        return fontFaces_[i].second;
      }
    const FaceFound found = FaceLookup(font);
    const QRawFont &raw = found.raw;
    if (!raw.isValid()) return {};
    FontUse use;
    use.face = FaceFor(raw, found.data);
    if (use.face < 0) return {};
    const FontFace &face = *faces_[size_t(use.face)];
    use.slanted = raw.style() != QFont::StyleNormal && !face.italic();
    fontFaces_.emplace_back(font, use);
    lastFont_ = int(fontFaces_.size() - 1);
    return use;
  }

  // A character the face lacks, drawn as Qt would: in the font its fallback chooses. Returns
  // the advance in device units.
  double EmitFallback(const QFont &font, int primary, double size, const QString &character,
                      const QPointF &origin) {
    FontUsage::NoteMissingCharacter();
    const QString key = QString::number(primary) + QLatin1Char(' ') + character;
    auto it = fallbacks_.find(key);
    if (it == fallbacks_.end()) {
      Fallback fallback;
      QFont unit = font;
      unit.setPixelSize(1000);
      QTextLayout layout(character, unit);
      layout.beginLayout();
      layout.createLine();
      layout.endLayout();
      for (const QGlyphRun &run : layout.glyphRuns()) {
        if (run.glyphIndexes().isEmpty()) continue;
        fallback.face = FaceFor(run.rawFont());
        fallback.glyph = run.glyphIndexes().front();
        if (fallback.face < 0) return 0;
        fallback.slanted =
            run.rawFont().style() != QFont::StyleNormal && !faces_[size_t(fallback.face)]->italic();
        fallback.advance =
            faces_[size_t(fallback.face)]
                ->raw()
                .advancesForGlyphIndexes(QList<quint32>{fallback.glyph}, QRawFont::UseDesignMetrics)
                .value(0)
                .x() *
            1000 / faces_[size_t(fallback.face)]->unitsPerEm();
        break;
      }
      it = fallbacks_.insert(key, fallback);
    }
    const Fallback fallback = *it;
    if (fallback.face < 0) return 0;
    faces_[size_t(fallback.face)]->Use(fallback.glyph, character.constData(), character.size());
    glyphs_.assign(1, fallback.glyph);
    positions_ = {0, fallback.advance};
    const FontUse own = synthetic_;
    synthetic_ = {fallback.face, fallback.slanted};
    EmitGlyphs(fallback.face, size, origin);
    synthetic_ = own;
    glyphs_.clear();  // the primary face's run starts afresh after it
    positions_.clear();
    return fallback.advance * size / 1000;
  }

  // Writes glyphs_ of a face at `size` device units from `origin`, glyph i at positions_[i]
  // thousandths of the size from it: one Tm or Td, and adjustments only where the positions
  // differ from the widths the font states.
  void EmitGlyphs(int faceIndex, double size, const QPointF &origin) {
    if (glyphs_.empty()) return;
    if (!inText_) {
      content_ += "BT\n";
      inText_ = true;
      tmValid_ = false;
    }
    const QColor &color = textStyle_.color;
    SetAlpha(int(std::lround(color.alphaF() * textStyle_.opacity * 255)),
             alpha_.second < 0 ? 255 : alpha_.second);
    Colour(color, false);
    if (faceIndex != textFace_ || size != textSize_) {
      textFace_ = faceIndex;
      textSize_ = size;
      UsePageResource(pageFonts_, faceIndex);
      content_ += "/F" + std::to_string(faceIndex) + ' ';
      AppendNumber(content_, size, 3);
      content_ += " Tf\n";
    }
    // Qt's synthetic oblique shears by FreeType's 0.2126. (A bold the face lacks is drawn as
    // the regular face here: Qt's raster engine does not embolden it either.)
    const QTransform m = QTransform(1, 0, synthetic_.slanted ? 0.2126 : 0, 1, 0, 0) *
                         QTransform(1, 0, 0, -1, origin.x(), origin.y()) * textStyle_.transform;

    const double want[6] = {m.m11(), m.m12(), m.m21(), m.m22(), m.dx(), m.dy()};
    auto rounded = [](double v, double scale) { return std::round(v * scale) / scale; };
    if (tmValid_ && want[1] == 0 && want[2] == 0 && tm_[0] == want[0] && tm_[1] == 0 &&
        tm_[2] == 0 && tm_[3] == want[3]) {
      const double tx = rounded((want[4] - tm_[4]) / want[0], 100);
      const double ty = rounded((want[5] - tm_[5]) / want[3], 100);
      AppendNumber(content_, tx, 2);
      content_ += ' ';
      AppendNumber(content_, ty, 2);
      content_ += " Td\n";
      tm_[4] += tx * want[0];
      tm_[5] += ty * want[3];
    } else {
      for (int i = 0; i < 6; ++i) {
        tm_[i] = rounded(want[i], i < 4 ? 1e5 : 1e3);
        AppendNumber(content_, tm_[i], i < 4 ? 5 : 3);
        content_ += ' ';
      }
      content_ += "Tm\n";
      tmValid_ = true;
    }
    static const char kHex[] = "0123456789abcdef";
    const FontFace &face = *faces_[size_t(faceIndex)];
    std::string &out = content_;
    const size_t openAt = out.size();
    out += "[<";
    bool adjusted = false;
    double actual = 0;
    for (size_t i = 0; i < glyphs_.size(); ++i) {
      const quint32 g = glyphs_[i];
      const char hex[4] = {kHex[(g >> 12) & 0xf], kHex[(g >> 8) & 0xf], kHex[(g >> 4) & 0xf],
                           kHex[g & 0xf]};
      out.append(hex, 4);
      actual += face.Width(g);
      const double diff = positions_[i + 1] - actual;
      if (std::abs(diff) > 0.05 && i + 1 < glyphs_.size()) {
        const double adjust = rounded(diff, 100);
        out += "> ";
        AppendNumber(out, -adjust, 2);
        out += " <";
        actual += adjust;
        adjusted = true;
      }
    }
    if (adjusted) {
      out += ">] TJ\n";
    } else {
      out.erase(openAt, 1);  // a plain string
      out += "> Tj\n";
    }
  }

  // Images

  int ImageObject(const QImage &image, bool shareable) {
    if (shareable) {
      if (auto it = imagesByKey_.find(image.cacheKey()); it != imagesByKey_.end()) return *it;
    }
    // Row by row: the padding at the end of a scan line is not part of the picture.
    size_t hash = qHashMulti(0, image.width(), image.height(), int(image.format()));
    const qsizetype rowBytes = (qsizetype(image.width()) * image.depth() + 7) / 8;
    for (int y = 0; y < image.height(); ++y)
      hash = qHashMulti(
          hash, QByteArrayView(reinterpret_cast<const char *>(image.constScanLine(y)), rowBytes));
    for (auto it = imagesByContent_.find(hash); it != imagesByContent_.end() && it.key() == hash;
         ++it)
      if (it->first == image) {
        if (shareable) imagesByKey_.insert(image.cacheKey(), it->second);
        return it->second;
      }
    const int object = WriteImage(image);
    imagesByContent_.insert(hash, {image, object});
    if (shareable) imagesByKey_.insert(image.cacheKey(), object);
    return object;
  }

  int WriteImage(const QImage &source) {
    const int width = source.width(), height = source.height();
    int mask = 0;
    if (source.hasAlphaChannel()) {
      const QImage alpha = source.convertToFormat(QImage::Format_Alpha8);
      std::string bytes;
      bytes.reserve(size_t(width) * size_t(height));
      bool opaque = true;
      for (int y = 0; y < height; ++y) {
        const char *line = reinterpret_cast<const char *>(alpha.constScanLine(y));
        bytes.append(line, size_t(width));
        for (int x = 0; x < width && opaque; ++x) opaque = quint8(line[x]) == 255;
      }
      if (!opaque) {
        mask = Reserve();
        WriteStream(mask,
                    " /Type /XObject /Subtype /Image /Width " + std::to_string(width) +
                        " /Height " + std::to_string(height) +
                        " /ColorSpace /DeviceGray /BitsPerComponent 8",
                    bytes.data(), bytes.size());
      }
    }
    const bool gray = source.allGray();
    const QImage pixels =
        source.convertToFormat(gray ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
    const size_t row = size_t(width) * (gray ? 1 : 3);
    std::string bytes;
    bytes.reserve(row * size_t(height));
    for (int y = 0; y < height; ++y)
      bytes.append(reinterpret_cast<const char *>(pixels.constScanLine(y)), row);
    const int object = Reserve();
    std::string dict = " /Type /XObject /Subtype /Image /Width " + std::to_string(width) +
                       " /Height " + std::to_string(height) + " /ColorSpace " +
                       (gray ? "/DeviceGray" : "/DeviceRGB") + " /BitsPerComponent 8";
    if (smooth_) dict += " /Interpolate true";
    if (mask) dict += " /SMask " + std::to_string(mask) + " 0 R";
    WriteStream(object, dict, bytes.data(), bytes.size());
    return object;
  }

  // Document

  void WriteFonts() {
    for (size_t i = 0; i < faces_.size(); ++i) {
      const FontFace &face = *faces_[i];
      const int descendant = Reserve(), descriptor = Reserve(), file = Reserve(),
                toUnicode = Reserve();
      WriteObject(faceObjects_[i], face.Type0(descendant, toUnicode));
      WriteObject(descendant, face.CidFont(descriptor));
      WriteObject(descriptor, face.Descriptor(file));
      const PackedProgram &program = PackedProgramOf(face);
      if (program.packed.empty()) Fail(QStringLiteral("memória insuficiente para compactar"));
      BeginObject(file);
      out_ += "<< /Length " + std::to_string(program.packed.size()) +
              " /Filter /FlateDecode /Length1 " + std::to_string(program.size) + " >>\nstream\n";
      out_ += program.packed;
      out_ += "\nendstream\nendobj\n";
      const std::string cmap = face.ToUnicode();
      WriteStream(toUnicode, "", cmap.data(), cmap.size());
    }
  }

  void WriteTrailer() {
    std::string kids;
    for (int page : pageObjects_) kids += std::to_string(page) + " 0 R ";
    WriteObject(pages_, "<< /Type /Pages /Kids [" + kids + "] /Count " +
                            std::to_string(pageObjects_.size()) + " >>");
    WriteObject(catalog_, "<< /Type /Catalog /Pages " + std::to_string(pages_) + " 0 R >>");
    const int info = Reserve();
    std::string dict = "<<";
    auto add = [&](const char *key, const QString &value) {
      if (!value.isEmpty()) dict += std::string(" /") + key + ' ' + PdfText(value);
    };
    add("Title", options_.title);
    add("Author", options_.author);
    add("Subject", options_.subject);
    add("Keywords", options_.keywords);
    add("Creator", options_.creator);
    add("Producer", options_.producer.isEmpty() ? QStringLiteral("Lumidoc") : options_.producer);
    dict += " /CreationDate " + PdfDate(QDateTime::currentDateTime()) + " >>";
    WriteObject(info, dict);

    const size_t xref = out_.size();
    out_ += "xref\n0 " + std::to_string(offsets_.size()) + "\n0000000000 65535 f\r\n";
    char entry[32];
    for (size_t i = 1; i < offsets_.size(); ++i) {
      std::snprintf(entry, sizeof entry, "%010zu 00000 n\r\n", offsets_[i]);
      out_ += entry;
    }
    out_ += "trailer\n<< /Size " + std::to_string(offsets_.size()) + " /Root " +
            std::to_string(catalog_) + " 0 R /Info " + std::to_string(info) +
            " 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  }

  const PdfOptions options_;
  Packer packer_;
  struct PendingStream {
    int number;
    std::future<std::string> packed;
  };
  std::deque<PendingStream> packing_;  // content streams of a long document being packed
  QString error_;
  bool finished_ = false;
  std::string out_;
  std::vector<size_t> offsets_;
  int catalog_ = 0, pages_ = 0;
  std::vector<int> pageObjects_;
  double pageWidthPt_ = 595.276, pageHeightPt_ = 841.89;
  double pageWidth_ = 0, pageHeight_ = 0;

  // painter state
  QPen pen_;
  QBrush brush_;
  QTransform transform_;
  double opacity_ = 1;
  bool smooth_ = false;

  // the page being written and the state its content stream has set
  std::string content_;
  std::vector<int> pageFonts_, pageImages_, pageAlphas_;
  bool inText_ = false;
  QColor fill_, stroke_;
  double lineWidth_ = -1, miter_ = -1;
  int cap_ = -1, join_ = -1;
  std::string dash_;
  std::pair<int, int> alpha_{255, 255};
  int textFace_ = -1;
  double textSize_ = -1;
  bool tmValid_ = false;
  double tm_[6] = {};
  double offsetX_ = 0, offsetY_ = 0;
  bool stroking_ = false, filling_ = false;

  // fonts and images of the document
  std::vector<std::unique_ptr<FontFace>> faces_;
  std::vector<int> faceObjects_;
  std::vector<std::pair<QFont, FontUse>> fontFaces_;
  FontUse synthetic_;    // of the text item being written
  TextStyle textStyle_;  // of the text item being written
  int lastFont_ = -1;
  std::map<const pdf::FaceData *, int> faceKeys_;  // the shared data lives as long as the process
  QHash<QString, Fallback> fallbacks_;
  std::vector<quint32> glyphs_;
  std::vector<double> positions_;
  QHash<qint64, int> imagesByKey_;
  QMultiHash<size_t, std::pair<QImage, int>> imagesByContent_;
};

}  // namespace lumidoc::report

namespace lumidoc::report {

PdfDevice::PdfDevice(const PdfOptions &options)
    : engine_(std::make_unique<PdfPaintEngine>(options)) {
  engine_->SetPageSize(widthMM_, heightMM_);
}

PdfDevice::~PdfDevice() = default;

void PdfDevice::setPageSizeMM(double widthMM, double heightMM) {
  // Not a number counts as the smallest page; a hundred metres is more than any roll.
  auto sane = [](double mm) { return mm >= 1 ? std::min(mm, 1e5) : 1.0; };
  widthMM_ = sane(widthMM);
  heightMM_ = sane(heightMM);
  engine_->SetPageSize(widthMM_, heightMM_);
}

void PdfDevice::newPage() { engine_->NewPage(); }

namespace {

// Whether any character of `text` is written right to left (Qt's layout would reorder it).
bool HasRightToLeft(const QString &text) {
  for (QChar c : text) {
    if (c.unicode() < 0x590) continue;  // nothing before Hebrew is
    switch (c.direction()) {
      case QChar::DirR:
      case QChar::DirAL:
      case QChar::DirRLE:
      case QChar::DirRLO:
      case QChar::DirRLI:
        return true;
      default:
        break;
    }
  }
  return false;
}

}  // namespace

void PdfDevice::drawText(QPainter &painter, const QPointF &origin, const QString &text,
                         const QFont &font, const QColor &color) {
  if (HasRightToLeft(text)) {
    painter.drawText(origin, text);  // the engine refuses it as Qt hands it over
    return;
  }
  engine_->DrawString(origin, text, font, {color, painter.combinedTransform(), painter.opacity()});
}
QString PdfDevice::error() const { return engine_->error(); }
QByteArray PdfDevice::document() const { return engine_->document(); }
QPaintEngine *PdfDevice::paintEngine() const { return engine_.get(); }

int PdfDevice::metric(PaintDeviceMetric metric) const {
  const double unitsPerMM = kResolution / kMMPerInch;
  auto whole = [](double v) { return int(std::min(v, double(INT_MAX / 2))); };
  switch (metric) {
    case PdmWidth:
      return whole(std::round(widthMM_ * unitsPerMM));
    case PdmHeight:
      return whole(std::round(heightMM_ * unitsPerMM));
    case PdmWidthMM:
      return whole(std::round(widthMM_));
    case PdmHeightMM:
      return whole(std::round(heightMM_));
    case PdmNumColors:
      return INT_MAX;
    case PdmDepth:
      return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
      return kResolution;
    case PdmDevicePixelRatio:
      return 1;
    case PdmDevicePixelRatioScaled:
      return int(devicePixelRatioFScale());
  }
  return 0;
}

}  // namespace lumidoc::report
