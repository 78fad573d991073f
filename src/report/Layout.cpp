#include "Layout.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <deque>
#include <optional>
#include <unordered_map>

#include "Barcode.h"
#include "FontUsage.h"
#include "Format.h"
#include "ReportError.h"
#include "TextMeasure.h"

namespace lumidoc::report {

namespace {

// Slack for comparing sums of heights and widths: bands that fill a page exactly must not be
// pushed off it by rounding.
constexpr double kEpsilon = 0.001;  // mm

// ---------------------------------------------------------------------------------------------
// Font metrics. Fonts are measured at kScale times their size on a 72 dpi device, without
// hinting and with design metrics, so that widths scale linearly and match what a PDF or a
// printer shows; one device pixel is then 1/kScale point.
constexpr double kScale = 10;
constexpr double kMMPerPoint = 25.4 / 72.0;
// A point is about 0.3528 mm, so at ten times the size a pixel is about 0.03528 mm.
constexpr double kMMPerPixel = kMMPerPoint / kScale;

// Nothing is drawn on this image; it only supplies the resolution for fonts and text layouts.
// Measuring on another device would make kMMPerPixel wrong.
QImage &MeasureDevice() {
  static QImage device = [] {
    QImage image(1, 1, QImage::Format_RGB32);
    image.setDotsPerMeterX(2835);  // 72 dpi as Qt rounds it
    image.setDotsPerMeterY(2835);
    return image;
  }();
  return device;
}

// The font is kScale times the size in spec, while the two figures in mm are already scaled back
// to the real size.
struct FontEntry {
  FontSpec spec;
  QFont font;
  std::unique_ptr<QFontMetricsF> metrics;
  std::unique_ptr<TextMeasure> measure;
  double ascentMM = 0;
  double lineHeightMM = 0;
};

struct FontSpecHash {
  size_t operator()(const FontSpec &f) const {
    return qHash(f.family) * 31 + std::hash<double>()(f.sizePt) * 4 + (f.bold ? 2 : 0) +
           (f.italic ? 1 : 0);
  }
};

// Builds the entry for a spec on first use. Entries sit behind unique_ptr, so a reference survives
// the adding of other fonts, but not the clearing of the cache: do not keep one across another
// call.
const FontEntry &FontFor(const FontSpec &spec) {
  static std::unordered_map<FontSpec, std::unique_ptr<FontEntry>, FontSpecHash> cache;
  static const FontEntry *last = nullptr;  // texts in a row mostly share their font
  if (last && last->spec == spec) return *last;
  if (auto it = cache.find(spec); it != cache.end()) return *(last = it->second.get());
  if (cache.size() > 5000) {
    cache.clear();
    // last points into the cache and would dangle after the clear.
    last = nullptr;
  }  // sizes come from templates: bounded in practice
  auto entry = std::make_unique<FontEntry>();
  entry->spec = spec;
  entry->font = QFont(spec.family);
  entry->font.setPointSizeF(spec.sizePt * kScale);
  entry->font.setBold(spec.bold);
  entry->font.setItalic(spec.italic);
  entry->font.setHintingPreference(QFont::PreferNoHinting);
  entry->font.setKerning(true);
  entry->metrics = std::make_unique<QFontMetricsF>(entry->font, &MeasureDevice());
  entry->measure = std::make_unique<TextMeasure>(entry->font, &MeasureDevice());
  // The metrics ask for the font itself only when text needs shaping.
  FontUsage::NoteFamily(spec.family, entry->measure->FamilyName());
  entry->ascentMM = entry->measure->Ascent() * kMMPerPixel;
  entry->lineHeightMM = entry->measure->LineSpacing() * kMMPerPixel;
  // Has to be read before the move below empties entry; the object it points to stays where it is.
  last = entry.get();
  return *cache.emplace(spec, std::move(entry)).first->second;
}

QTextOption MeasureOption(bool wrap) {
  QTextOption option;
  // When wrapping, a word wider than the whole line is broken inside; other words stay whole.
  option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
  option.setUseDesignMetrics(true);
  return option;
}

// Gives at least one paragraph, even for empty text. A break at the end adds an empty one, so "a"
// followed by a line feed takes two lines.
std::vector<QString> Paragraphs(const QString &text) {
  std::vector<QString> out;
  QString current;
  for (int i = 0; i < text.size(); ++i) {
    QChar c = text[i];
    if (c == u'\r' || c == u'\n') {
      out.push_back(current);
      current.clear();
      // Only two different characters form one break; two line feeds in a row stay two breaks and
      // leave an empty line between.
      if (i + 1 < text.size() && (text[i + 1] == u'\r' || text[i + 1] == u'\n') &&
          text[i + 1] != c) {
        ++i;  // CR LF and LF CR are one break
      }
    } else if (c == u'\t') {
      current += u' ';
    } else {
      current += c;
    }
  }
  out.push_back(current);
  return out;
}

// Trailing blanks must not count in a line's width, or right-aligned and centred text would sit
// too far left.
int TrimmedLength(const QString &text, int start, int length) {
  while (length > 0 && text[start + length - 1].isSpace()) --length;
  return length;
}

// x positions (mm) of the given cursor positions within one unbroken line of text.
std::vector<double> CursorPositions(const QString &text, const FontSpec &spec,
                                    const std::vector<int> &positions) {
  QTextLayout layout(text, FontFor(spec).font, &MeasureDevice());
  layout.setTextOption(MeasureOption(false));
  layout.beginLayout();
  QTextLine line = layout.createLine();
  if (line.isValid()) line.setLineWidth(1e9);
  layout.endLayout();
  // One result per position, in the same order: JustifiedWords reads it by word index.
  std::vector<double> out;
  for (int p : positions) out.push_back(line.isValid() ? line.cursorToX(p) * kMMPerPixel : 0);
  return out;
}

std::shared_ptr<const BrokenText> SharedBreak(const QString &text, const FontSpec &spec,
                                              double widthMM, bool wrap);

// ---------------------------------------------------------------------------------------------
// Pieces of a laid-out band: display items relative to the band's top-left corner, each with
// the vertical extent that decides where a band may be split.
struct Piece {
  PageItem item;
  // Vertical extent within the band, not on the page. It has to move together with the item when
  // the rest of a split band is shifted up.
  double top = 0, bottom = 0;
  bool splittable = false;  // rectangles and vertical lines may be cut in two
};

// height does not follow from pieces: in the counting pass the pieces can be left out while the
// height still decides the page breaks.
struct BandInstance {
  double height = 0;
  std::vector<Piece> pieces;
};

// Cuts a splittable piece at `cut`: the part above stays, the part below goes to `rest` moved up
// by `cut`.
void SplitPiece(const Piece &piece, double cut, std::vector<Piece> &first,
                std::vector<Piece> &rest) {
  // A rectangle at y 5 with height 30, cut at 15, leaves 10 above; the lower part starts at 0 with
  // the other 20.
  Piece upper = piece, lower = piece;
  if (auto *r = std::get_if<RectItem>(&upper.item)) {
    auto &l = std::get<RectItem>(lower.item);
    r->rect.height = cut - r->rect.y;
    l.rect.height = l.rect.y + l.rect.height - cut;
    l.rect.y = 0;
  } else if (auto *line = std::get_if<LineItem>(&upper.item)) {
    auto &l = std::get<LineItem>(lower.item);
    // A line may run upwards; its ends are put in order first so that the cut falls between them.
    double top = std::min(line->y1, line->y2);
    double bottom = std::max(line->y1, line->y2);
    line->y1 = top;
    line->y2 = cut;
    l.y1 = 0;
    l.y2 = bottom - cut;
  }
  upper.bottom = cut;
  lower.top = 0;
  lower.bottom = piece.bottom - cut;
  first.push_back(std::move(upper));
  rest.push_back(std::move(lower));
}

// Turns an offset counter-clockwise on a page whose y grows downwards: at 90 degrees (1, 0)
// becomes (0, -1), straight above the centre.
double RotatedX(double dx, double dy, double angle) {
  return dx * std::cos(angle) + dy * std::sin(angle);
}
double RotatedY(double dx, double dy, double angle) {
  return -dx * std::sin(angle) + dy * std::cos(angle);
}

// What measuring an object found, kept until the band's final height is known.
struct ObjectState {
  PlacedObject *object = nullptr;
  RectMM rect;  // design rect, then shifted and grown
  // Set before any growth. Measure compares it with the tops of other objects to tell which of
  // them lie below this one.
  double designBottom = 0;
  double growth = 0;
  // How far grown objects above push this one down; added to rect only once all shifts are known.
  double shift = 0;
  // text
  std::shared_ptr<const BrokenText> broken;
  FontSpec font;
  // The text runs along the height of the box, so width and height change roles in breaking and
  // aligning it.
  bool quarterTurn = false;
  // picture
  QImage image;
  // bar code
  const ModuleMatrix *modules = nullptr;
};

class Layouter {
 public:
  Layouter(Template &tpl, const std::vector<DataSet *> &dataSets,
           const std::vector<Value> &variables, const BeforePrintCallback &beforePrint,
           int totalPages, LayoutResult &out, bool countOnly = false)
      : tpl_(tpl), beforePrint_(beforePrint), out_(out), countOnly_(countOnly) {
    fields_ = tpl.BindFields(dataSets);
    boundDataSets_ = tpl.BindDataSets(dataSets);
    variables_ = variables;
    // ctx_ points at members of this object, so a Layouter must not be copied or moved.
    ctx_.fields = &fields_;
    ctx_.variables = &variables_;
    ctx_.totalPages = totalPages;
  }

  void Run() {
    // Page conditions read the data as the preparation starts, before any band moves a cursor.
    std::vector<int> prepared;
    for (size_t i = 0; i < tpl_.pages.size(); ++i) {
      const Expression &condition = tpl_.pages[i]->visibleIf;
      if (condition.empty() || condition.IsTrue(ctx_)) prepared.push_back(static_cast<int>(i));
    }
    // Resets activePage when the loop ends and also when a layout throws, as EncodeBarcode can.
    struct ActivePage {
      Template &tpl;
      ~ActivePage() { tpl.activePage = -1; }
    } active{tpl_};
    for (int index : prepared) {
      tpl_.activePage = index;
      RunPage(*tpl_.pages[index]);
    }
  }

 private:
  // ---- pages ----
  void RunPage(TemplatePage &page) {
    page_ = &page;
    // Headers, footers and overlays are only collected here, for the page callbacks to print; the
    // other bands go through the loop below in template order.
    headers_.clear();
    footers_.clear();
    overlays_.clear();
    std::vector<Band *> body;
    for (auto &band : page.bands) {
      switch (band->bandKind) {
        case BandKind::PageHeader:
          headers_.push_back(band.get());
          break;
        case BandKind::PageFooter:
          footers_.push_back(band.get());
          break;
        case BandKind::Overlay:
          overlays_.push_back(band.get());
          break;
        default:
          body.push_back(band.get());
          break;
      }
    }
    // A roll has no height of its own yet; ClosePage sets it from what was used.
    const double bodyHeight =
        page.roll ? Paginator::kRoll : page.heightMM - page.margins.top - page.margins.bottom;
    Paginator paginator(
        bodyHeight, [this](int local) { return OpenPage(local); },
        [this](int local, double used) { ClosePage(local, used); });
    // The paginator lives in this call only, so pag_ is cleared again before returning.
    pag_ = &paginator;
    // Has to be filled before the first page opens below, since OpenPage prints these titles above
    // the header. The loop over the body then skips them.
    titles_.clear();
    if (page.titleBeforeHeader) {
      for (Band *band : body) {
        if (band->bandKind == BandKind::ReportTitle) titles_.push_back(band);
      }
    }
    pag_->SpaceLeft();  // opens the first page: bands measured from here on know their page
    for (Band *band : body) {
      if (std::find(titles_.begin(), titles_.end(), band) != titles_.end()) continue;
      if (band->bandKind == BandKind::MasterData) {
        PrintMaster(*band);
      } else {
        PrintBand(*band);
      }
    }
    paginator.Finish();
    pag_ = nullptr;
  }

  // local counts the pages of this template page from 0, whereas ctx_.page counts through the
  // whole report from 1.
  bool PrintsOn(const Band &band, int local) const { return band.onFirstPage || local > 0; }

  PageFrame OpenPage(int local) {
    PreparedPage prepared;
    prepared.widthMM = page_->widthMM;
    prepared.heightMM = page_->heightMM;
    // Pages of one template hold about as many items each: no regrowing the list.
    if (!countOnly_ && !out_.pages.empty()) prepared.items.reserve(out_.pages.back().items.size());
    out_.pages.push_back(std::move(prepared));
    out_.margins.push_back(page_->margins);
    ctx_.page = static_cast<int>(out_.pages.size());
    for (Band *overlay : overlays_) {
      if (!overlay->inFront) {
        if (auto inst = Measure(*overlay)) Emit(*inst, 0);
      }
    }
    double y = 0;
    if (local == 0) {
      for (Band *title : titles_) y += EmitWithChildren(*title, y);
    }
    const bool holdsContent = y > 0;
    for (Band *header : headers_) {
      if (PrintsOn(*header, local)) y += EmitWithChildren(*header, y);
    }
    if (repeatHeader_) {
      if (auto inst = Measure(*repeatHeader_)) {
        Emit(*inst, y);
        y += inst->height;
      }
    }
    pendingFooters_.clear();
    double footerHeight = 0;
    for (Band *footer : footers_) {
      if (!PrintsOn(*footer, local)) continue;
      if (auto inst = Measure(*footer)) {
        footerHeight += inst->height;
        pendingFooters_.push_back(std::move(*inst));
      }
    }
    pendingFooterHeight_ = footerHeight;
    return {y, footerHeight, holdsContent};
  }

  void ClosePage(int /*local*/, double used) {
    // Counted from the top margin. On a sheet 297 high with margins of 10 and footers of 15 the
    // footers start at 262; on a roll they follow the content.
    double y = page_->roll ? used
                           : page_->heightMM - page_->margins.top - page_->margins.bottom -
                                 pendingFooterHeight_;
    for (BandInstance &inst : pendingFooters_) {
      Emit(inst, y);
      y += inst.height;
    }
    pendingFooters_.clear();
    // Emitted after the footers, so these overlays come last in the page's list of items.
    for (Band *overlay : overlays_) {
      if (overlay->inFront) {
        if (auto inst = Measure(*overlay)) Emit(*inst, 0);
      }
    }
    if (page_->roll) {
      out_.pages.back().heightMM =
          page_->margins.top + used + pendingFooterHeight_ + page_->margins.bottom;
    }
  }

  // Lays out a band and its children at `y` of the page being opened; returns their height.
  double EmitWithChildren(Band &band, double y) {
    auto inst = Measure(band);
    // A hidden band hides its children too.
    if (!inst) return 0;
    double height = inst->height;
    Emit(*inst, y);
    for (auto &child : band.children) height += EmitWithChildren(*child, y + height);
    return height;
  }

  // Moves the pieces to the last page, adding the margins to positions that count from the body's
  // corner. The instance is left empty and cannot be emitted a second time.
  void Emit(BandInstance &inst, double yBody) {
    if (countOnly_) {
      // The first of two passes only counts pages: its items are never shown.
      inst.pieces.clear();
      return;
    }
    auto &items = out_.pages.back().items;
    for (Piece &piece : inst.pieces) {
      OffsetItem(piece.item, page_->margins.left, page_->margins.top + yBody);
      items.push_back(std::move(piece.item));
    }
    inst.pieces.clear();
  }

  // ---- body ----
  void PrintMaster(Band &band) {
    DataSet *ds = band.dataSetIndex >= 0 ? boundDataSets_[band.dataSetIndex] : nullptr;
    // A band without a data set prints once. One whose data set has no rows prints nothing,
    // neither header nor footer.
    int rows = ds ? ds->rowCount() : 1;
    if (rows == 0) return;
    // The cursor returns to this row at the end, so that bands printed later read the same row as
    // before.
    int saved = ds ? ds->currentRow() : -1;
    Band *previousRepeat = repeatHeader_;
    const int rowsPerPage = RowsPerPage(band);
    // rowsOnPage belongs to countedPage. When a row ends up on another page, for whatever reason,
    // the count starts again at 0.
    int countedPage = -1, rowsOnPage = 0;
    for (int row = 0; row < rows; ++row) {
      if (ds) ds->MoveTo(row);
      ctx_.line = row + 1;
      // The break comes before the row that would exceed the limit, not after the last one
      // allowed, so no page is opened for rows that do not follow.
      if (rowsPerPage > 0 && rowsOnPage >= rowsPerPage && pag_->currentPage() == countedPage) {
        FlushLine(band);  // the rows counted on this page stay on it
        pag_->NewPage();
      }
      if (row == 0 && band.header) {
        auto header = Measure(*band.header);
        // Only the height is used; the row is measured again when it is printed.
        auto first = Measure(band);
        if (header) {
          // Keep the header with the first row.
          double need = header->height + (first ? first->height : 0);
          if (pag_->NeedsNewPage(need)) pag_->NewPage();
          PlaceAndChildren(*band.header, std::move(*header));
        }
        // Set after the header is placed. Set earlier, the NewPage above would have OpenPage print
        // the header, and it would then appear twice.
        if (band.header->repeatOnNewPage) repeatHeader_ = band.header.get();
      }
      // A row that is hidden returns false and does not count towards the limit.
      if (band.columns > 1 ? AddToLine(band) : PrintBand(band)) {
        if (pag_->currentPage() != countedPage) {
          countedPage = pag_->currentPage();
          rowsOnPage = 0;
        }
        ++rowsOnPage;
      }
    }
    // Places a last line that is not full. This can still open a page, so it comes before the
    // repeated header is given up; the footer comes after, and a page opened for it does not
    // repeat the header.
    FlushLine(band);
    repeatHeader_ = previousRepeat;
    if (band.footer) PrintBand(*band.footer);
    if (ds && saved >= 0) ds->MoveTo(saved);
    ctx_.line = 0;
  }

  // A band in columns: each row printed goes into the next column of the line, and a full
  // line (or the last one) is placed as one block as tall as its tallest row.
  bool AddToLine(Band &band) {
    auto inst = Measure(band);
    if (!inst) return false;
    // Columns share the width between the margins: 210 with margins of 10 and 3 columns gives 63.3
    // each, so the third row of a line moves right by 126.7.
    const double columnWidth =
        (page_->widthMM - page_->margins.left - page_->margins.right) / band.columns;
    if (!line_) line_.emplace();
    for (Piece &piece : inst->pieces) {
      OffsetItem(piece.item, lineCount_ * columnWidth, 0);
      line_->pieces.push_back(std::move(piece));
    }
    line_->height = std::max(line_->height, inst->height);
    if (++lineCount_ == band.columns) FlushLine(band);
    return true;
  }

  // Does nothing when no line is open, so it can be called at any row.
  void FlushLine(Band &band) {
    if (!line_) return;
    BandInstance inst = std::move(*line_);
    line_.reset();
    lineCount_ = 0;
    // The new page comes first: Place would measure the band again, for the current row only.
    if (pag_->NeedsNewPage(inst.height)) pag_->NewPage();
    Place(band, std::move(inst));
  }

  // The most rows of a master-data band on one page (0: no limit), evaluated at its start.
  int RowsPerPage(Band &band) {
    if (!band.hasRowsPerPage) return 0;
    Value v = band.rowsPerPage.EvaluateValue(ctx_);
    double n = 0;
    if (const auto *i = std::get_if<qint32>(&v))
      n = *i;
    else if (const auto *d = std::get_if<double>(&v))
      n = *d;
    else if (const auto *t = std::get_if<QString>(&v))
      n = ParseNumber(*t).value_or(0);
    // Fractions are dropped, 3.7 giving 3. The range is tested before the cast, which is undefined
    // for values that an int cannot hold; NaN fails the test and means no limit.
    return n >= 1 && n < 1e6 ? static_cast<int>(n) : 0;
  }

  // Returns whether the band was printed.
  bool PrintBand(Band &band) {
    auto inst = Measure(band);
    if (!inst) return false;
    if (band.keepChildren && !band.children.empty()) {
      // A band and its children start on one page when they fit on one.
      double together = inst->height + ChildrenHeight(band);
      // False on a page without content, so a group taller than a page does not leave an empty
      // page behind.
      if (pag_->NeedsNewPage(together)) {
        pag_->NewPage();
        // ctx_.page has changed, and with it perhaps the band's text, its height or whether it
        // shows at all.
        inst = Measure(band);
        if (!inst) return false;
      }
    }
    PlaceAndChildren(band, std::move(*inst));
    return true;
  }

  // Adds up the shown descendants at all depths. They are measured for their height alone and once
  // more when printed.
  double ChildrenHeight(Band &band) {
    double height = 0;
    for (auto &child : band.children) {
      if (auto inst = Measure(*child)) height += inst->height + ChildrenHeight(*child);
    }
    return height;
  }

  // Children go through PrintBand one by one, so each may move to a new page on its own; only
  // keepChildren in PrintBand tries to prevent that.
  void PlaceAndChildren(Band &band, BandInstance inst) {
    Place(band, std::move(inst));
    for (auto &child : band.children) PrintBand(*child);
  }

  // Places a measured band in one of three ways: against the bottom of the body, whole, or cut
  // over as many pages as it takes. A band that may be split stays to fill the space left; others
  // move to a new page first when they do not fit.
  void Place(Band &band, BandInstance inst) {
    if (pag_->NeedsNewPage(inst.height) &&
        !(band.allowSplit && !band.atBottom && pag_->SpaceLeft() > kEpsilon)) {
      pag_->NewPage();
      // Page numbers (and what the callback decides) may differ on the new page.
      if (auto again = Measure(band)) {
        inst = std::move(*again);
      } else {
        // On the new page the band turned out to be hidden; the page stays open for the bands that
        // follow.
        return;
      }
    }
    if (band.atBottom) {
      Paginator::Slot slot = pag_->PlaceAtBottom(inst.height);
      Emit(inst, slot.y);
      return;
    }
    if (!band.allowSplit) {
      Paginator::Slot slot = pag_->Place(inst.height);
      Emit(inst, slot.y);
      return;
    }
    // Each turn ends the loop, opens a page or places a cut taller than kEpsilon. The bound is a
    // stop for heights that would take pages without end.
    for (int guard = 0; guard < 100000; ++guard) {
      double space = pag_->SpaceLeft();
      if (inst.height <= space + kEpsilon) break;
      double cut = ChooseCut(inst, space);
      if (cut <= kEpsilon) {
        if (pag_->AtPageTop()) break;  // nothing fits even on an empty page: overflow
        pag_->NewPage();
        continue;
      }
      // With a height of 100 and 60 left, the cut at 60 fills this page and the rest is 40 high,
      // its pieces moved up by 60.
      BandInstance rest;
      rest.height = inst.height - cut;
      std::vector<Piece> first;
      for (Piece &piece : inst.pieces) {
        if (piece.bottom <= cut + kEpsilon) {
          first.push_back(std::move(piece));
        } else if (piece.top >= cut - kEpsilon) {
          OffsetItem(piece.item, 0, -cut);
          piece.top -= cut;
          piece.bottom -= cut;
          rest.pieces.push_back(std::move(piece));
        } else {
          // Only splittable pieces come here, since ChooseCut has moved the cut off the others.
          SplitPiece(piece, cut, first, rest.pieces);
        }
      }
      inst.pieces = std::move(first);
      Paginator::Slot slot = pag_->Place(cut);
      Emit(inst, slot.y);
      pag_->NewPage();
      inst = std::move(rest);
    }
    // The last part, or the whole band when it was not cut. On a page without content it is placed
    // even if it is too tall.
    Paginator::Slot slot = pag_->Place(inst.height);
    Emit(inst, slot.y);
  }

  // The lowest cut at or above `space` that crosses no unsplittable piece.
  static double ChooseCut(const BandInstance &inst, double space) {
    // Moving the cut to the top of one piece can make it cross another, so the scan repeats until
    // nothing moves. With 60 left and pieces at 55 to 65 and 50 to 57, the cut goes to 55 and then
    // to 50. It only ever moves up, so the loop ends.
    double cut = space;
    for (bool moved = true; moved;) {
      moved = false;
      for (const Piece &piece : inst.pieces) {
        if (!piece.splittable && piece.top < cut - kEpsilon && piece.bottom > cut + kEpsilon) {
          cut = piece.top;
          moved = true;
        }
      }
    }
    return std::max(0.0, cut);
  }

  // ---- measuring a band ----
  bool Shown(ReportObject &object) {
    // Runs before visible is read, so the callback can show or hide the object. Measure can run
    // several times for a band that is printed once, and the callback runs each time.
    if (beforePrint_) beforePrint_(object);
    return object.visible && (object.visibleIf.empty() || object.visibleIf.IsTrue(ctx_));
  }

  // Turns a band into pieces for the current row and page: measure the objects, push down those
  // below grown ones, fix the band's height, then emit. Nothing reaches a page here, so callers
  // can measure for the height alone and drop the result. nullopt means the band is hidden.
  std::optional<BandInstance> Measure(Band &band) {
    if (!Shown(band)) return std::nullopt;
    std::vector<ObjectState> states;
    states.reserve(band.objects.size());
    for (auto &object : band.objects) {
      if (!Shown(*object)) continue;
      ObjectState state;
      state.object = object.get();
      state.rect = object->rect;
      state.designBottom = object->rect.y + object->rect.height;
      MeasureObject(state);
      states.push_back(std::move(state));
    }
    // Objects below a grown object move down with it (when they overlap it horizontally).
    std::vector<ObjectState *> byTop;
    // These point into states, which must not grow from here on.
    for (auto &s : states) byTop.push_back(&s);
    // Stable insertion sort: bands hold few objects, and it needs no buffer.
    for (size_t j = 1; j < byTop.size(); ++j) {
      ObjectState *moving = byTop[j];
      size_t i = j;
      // The strict comparison leaves objects with the same top in template order.
      for (; i > 0 && moving->rect.y < byTop[i - 1]->rect.y; --i) byTop[i] = byTop[i - 1];
      byTop[i] = moving;
    }
    // Going from top to bottom, the shift of an object is final before those below read it, and
    // pushes add up along a chain: if A grows by 10 and B below it by 5, B moves by 10 and C under
    // B by 15.
    for (size_t j = 0; j < byTop.size(); ++j) {
      ObjectState &below = *byTop[j];
      for (size_t i = 0; i < j; ++i) {
        const ObjectState &above = *byTop[i];
        double push = above.shift + above.growth;
        // Positions are still the designed ones here. An object that began above the bottom of the
        // grown one, beside it or over it, is not moved.
        if (push <= kEpsilon || above.designBottom > below.rect.y + kEpsilon) continue;
        bool overlap = above.rect.x < below.rect.x + below.rect.width - kEpsilon &&
                       below.rect.x < above.rect.x + above.rect.width - kEpsilon;
        if (overlap) below.shift = std::max(below.shift, push);
      }
    }
    double extension = 0;
    // The band grows by the largest move, even when there was free space under the object, so the
    // designed distance to the band's bottom edge is kept.
    for (const auto &s : states) extension = std::max(extension, s.shift + s.growth);
    BandInstance inst;
    inst.height = band.height + extension;
    // The counting pass needs the pieces only where a band may be cut between them.
    if (countOnly_ && !band.allowSplit) return inst;
    inst.pieces.reserve(states.size() * 4);  // a text: its lines and up to four frame lines
    for (auto &s : states) {
      s.rect.y += s.shift;
      // Needs the final height of the band, which is why emitting waits for a second loop over the
      // objects.
      if (s.object->stretchToBand) s.rect.height = std::max(0.0, inst.height - s.rect.y);
      EmitObject(s, inst);
    }
    return inst;
  }

  // Lines and rectangles keep their designed size and need no measuring.
  void MeasureObject(ObjectState &s) {
    switch (s.object->kind()) {
      case ObjectKind::Text:
        MeasureText(s);
        break;
      case ObjectKind::Picture:
        LoadPicture(s);
        break;
      case ObjectKind::Barcode:
      case ObjectKind::QrCode:
        EncodeBarcode(s);
        break;
      default:
        break;
    }
  }

  // Breaks the text to the inner width, then shrinks the font if asked, then grows the box if
  // asked. In this order the box grows only for what the smallest size allowed still does not fit.
  void MeasureText(ObjectState &s) {
    auto &t = static_cast<TextObject &>(*s.object);
    QString text = t.text.Evaluate(ctx_, t.pattern);
    // Taken modulo 180, so that 90, 270 and -90 degrees all count as a quarter turn.
    double angle = std::fmod(std::fabs(t.rotationDeg), 180.0);
    s.quarterTurn = std::fabs(angle - 90) < 0.01;
    double boxW = s.quarterTurn ? s.rect.height : s.rect.width;
    double boxH = s.quarterTurn ? s.rect.width : s.rect.height;
    double innerW = std::max(0.0, boxW - t.padding.left - t.padding.right);
    double innerH = std::max(0.0, boxH - t.padding.top - t.padding.bottom);
    s.font = t.font;
    s.broken = SharedBreak(text, s.font, innerW, t.wordWrap);
    if (t.shrink) {
      // Wrapped text is already broken to the width, so only its height is tested; unwrapped text
      // has to fit both ways.
      auto fits = [&](const BrokenText &b) {
        return b.lines.size() * b.lineHeightMM <= innerH + kEpsilon &&
               (t.wordWrap || b.maxWidthMM <= innerW + kEpsilon);
      };
      if (!fits(*s.broken)) {
        // The largest size in quarter points, from the smallest allowed up, at which the text
        // fits; when none does, the smallest allowed.
        const double smallest = std::min(t.minSizePt, t.font.sizePt);
        // Counted in quarter points: from 10 pt with a minimum of 6, low is 24 and high 39 (9.75
        // pt), as 10 pt has just failed. Halving the range relies on text that fits at one size
        // also fitting at smaller ones.
        int low = static_cast<int>(std::ceil(smallest * 4)),
            high = static_cast<int>(std::floor(t.font.sizePt * 4)) - 1;
        FontSpec best = t.font;
        best.sizePt = smallest;
        while (low <= high) {
          int mid = (low + high) / 2;
          FontSpec trial = t.font;
          trial.sizePt = mid / 4.0;
          if (fits(*SharedBreak(text, trial, innerW, t.wordWrap))) {
            best = trial;
            low = mid + 1;
          } else {
            high = mid - 1;
          }
        }
        s.font = best;
        s.broken = SharedBreak(text, s.font, innerW, t.wordWrap);
      }
    }
    // Three lines of 4 mm with paddings of 1 need 14, so a box of 10 grows by 4. The growth is
    // also kept on its own, because Measure pushes the objects below by it.
    if (t.grow && t.rotationDeg == 0) {
      double needed =
          s.broken->lines.size() * s.broken->lineHeightMM + t.padding.top + t.padding.bottom;
      if (needed > s.rect.height) {
        s.growth = needed - s.rect.height;
        s.rect.height = needed;
      }
    }
  }

  void LoadPicture(ObjectState &s) {
    auto &p = static_cast<PictureObject &>(*s.object);
    // A source expression takes precedence over a file and is evaluated at each measuring; a file
    // is loaded only while the object has no image yet.
    if (p.hasSource) {
      Value v = p.source.EvaluateValue(ctx_);
      QImage image;
      if (const auto *img = std::get_if<QImage>(&v)) {
        image = *img;
      } else if (const auto *bytes = std::get_if<QByteArray>(&v)) {
        image.loadFromData(*bytes);
      } else if (const auto *text = std::get_if<QString>(&v)) {
        if (!text->isEmpty()) image = CachedFile(*text);
      }
      // Assigned even when null, so that a row without a picture does not show the one of the row
      // before. EmitObject leaves out a null image.
      p.image = image;
    } else if (!p.file.isEmpty() && p.image.isNull()) {
      p.image = CachedFile(p.file);
    }
  }

  // Keeps images by path for the length of the pass. A file that cannot be read is kept as a null
  // image, so it is not tried again at each row.
  QImage CachedFile(const QString &path) {
    for (const auto &[cachedPath, image] : files_) {
      if (cachedPath == path) return image;
    }
    QImage image(path);
    files_.emplace_back(path, image);
    return image;
  }

  void EncodeBarcode(ObjectState &s) {
    auto &b = static_cast<BarcodeObject &>(*s.object);
    QString value = b.value.Evaluate(ctx_);
    // One symbol per object is kept: a value repeated on every page is encoded once.
    CachedBarcode *entry = nullptr;
    for (auto &cached : barcodes_) {
      if (cached.object == &b) entry = &cached;
    }
    if (entry && entry->value == value) {
      s.modules = &entry->modules;
      return;
    }
    ModuleMatrix modules;
    try {
      if (b.kind() == ObjectKind::QrCode)
        modules = EncodeQrCode(value.toUtf8());
      else if (b.symbology == BarcodeSymbology::Interleaved2of5)
        modules = EncodeInterleaved2of5(value);
      else
        modules = EncodeCode128(value);
    } catch (const ReportError &e) {
      throw ReportError(QStringLiteral("Objeto \"%1\": %2")
                            .arg(b.name, QString::fromStdString(e.what()))
                            .toStdString());
    }
    if (!entry) {
      barcodes_.push_back({&b, {}, {}});
      entry = &barcodes_.back();
    }
    entry->value = value;
    entry->modules = std::move(modules);
    s.modules = &entry->modules;
  }

  // ---- emitting ----
  void EmitObject(ObjectState &s, BandInstance &inst) {
    const RectMM &r = s.rect;
    auto add = [&](PageItem item, double top, double bottom, bool splittable) {
      inst.pieces.push_back({std::move(item), top, bottom, splittable});
    };
    switch (s.object->kind()) {
      case ObjectKind::Text:
        EmitText(s, inst);
        break;
      case ObjectKind::Line: {
        auto &l = static_cast<LineObject &>(*s.object);
        LineItem line{r.x, r.y, r.x + r.width, r.y + r.height, l.widthMM, l.color};
        // SplitPiece changes only the y of the ends, which would alter the slope of a slanted
        // line, so only a vertical line may be cut.
        bool vertical = std::fabs(r.width) < kEpsilon;
        add(line, std::min(r.y, r.y + r.height), std::max(r.y, r.y + r.height), vertical);
        break;
      }
      case ObjectKind::Rectangle: {
        auto &o = static_cast<RectObject &>(*s.object);
        add(RectItem{r, o.fill, o.borderWidthMM, o.borderColor}, r.y, r.y + r.height, true);
        break;
      }
      case ObjectKind::Picture: {
        auto &p = static_cast<PictureObject &>(*s.object);
        if (!p.image.isNull()) {
          add(ImageItem{r, std::make_shared<const QImage>(p.image), p.keepAspect}, r.y,
              r.y + r.height, false);
        }
        break;
      }
      case ObjectKind::Barcode:
      case ObjectKind::QrCode: {
        if (!s.modules || s.modules->columns <= 0 || s.modules->rows <= 0) break;
        auto &b = static_cast<BarcodeObject &>(*s.object);
        // A bar code is stretched to its box; only a QR code gets a smaller area below.
        RectMM area = r;
        if (b.kind() == ObjectKind::QrCode) {
          // Square modules: the symbol fits the box, centred.
          double module = std::min(r.width / s.modules->columns, r.height / s.modules->rows);
          // 25 modules in a box of 30 by 20 get 0.8 each, so the symbol is 20 by 20 and moves 5 to
          // the right.
          area.width = module * s.modules->columns;
          area.height = module * s.modules->rows;
          area.x = r.x + (r.width - area.width) / 2;
          area.y = r.y + (r.height - area.height) / 2;
        }
        BarcodeItem item;
        item.rect = area;
        item.columns = s.modules->columns;
        item.rows = s.modules->rows;
        item.dark = s.modules->dark;
        item.color = b.color;
        item.objectName = b.name;
        // The extent is the whole box, not the smaller symbol, and a page cut stays out of all of
        // it.
        add(item, r.y, r.y + r.height, false);
        break;
      }
      case ObjectKind::Band:
        break;
    }
  }

  // Adds the fill, then the text, then the frame. Lines are positioned in the unrotated box and
  // turned into band coordinates only when a run is made.
  void EmitText(ObjectState &s, BandInstance &inst) {
    auto &t = static_cast<TextObject &>(*s.object);
    const RectMM &r = s.rect;
    if (t.fill.alpha() > 0) {
      inst.pieces.push_back({RectItem{r, t.fill, 0, Qt::black}, r.y, r.y + r.height, true});
    }
    const bool rotated = t.rotationDeg != 0;
    const double boxW = s.quarterTurn ? r.height : r.width;
    const double boxH = s.quarterTurn ? r.width : r.height;
    const double innerW = std::max(0.0, boxW - t.padding.left - t.padding.right);
    const double innerBottom = boxH - t.padding.bottom;
    const BrokenText &b = *s.broken;
    const double textH = b.lines.size() * b.lineHeightMM;
    double top = t.padding.top;
    double innerH = boxH - t.padding.top - t.padding.bottom;
    // With an inner height of 20 and 8 of text, centring moves the text down by 6 and bottom
    // alignment by 12.
    if (t.vAlign == VAlign::Center) top += (innerH - textH) / 2;
    if (t.vAlign == VAlign::Bottom) top += innerH - textH;
    const double angle = t.rotationDeg * M_PI / 180.0;
    for (size_t i = 0; i < b.lines.size(); ++i) {
      const TextLine &line = b.lines[i];
      double lineTop = top + i * b.lineHeightMM;
      // Lines that do not fit the box are cut off (the first line always shows).
      if (i > 0 && lineTop + b.lineHeightMM > innerBottom + 0.05 && !t.grow) break;
      // An empty line adds no run but still takes up its height, as the position comes from the
      // index.
      if (line.text.isEmpty()) continue;
      double x = t.padding.left;
      if (t.hAlign == HAlign::Center) x += (innerW - line.widthMM) / 2;
      if (t.hAlign == HAlign::Right) x += innerW - line.widthMM;
      double baseline = lineTop + b.ascentMM;
      std::vector<std::pair<QString, double>> words;  // text, x in the box
      // The last line of a paragraph keeps its natural spacing, and a line without blanks has no
      // gap to widen.
      if (t.hAlign == HAlign::Justify && !line.lastOfParagraph && line.text.contains(u' ')) {
        JustifiedWords(line, s.font, innerW, t.padding.left, words);
      } else {
        words.emplace_back(line.text, x);
      }
      for (auto &[word, wordX] : words) {
        TextRun run;
        run.text = word;
        run.font = s.font;
        run.color = t.color;
        run.objectName = t.name;
        // The extent tells where a page cut may pass: between the lines of upright text, but not
        // through rotated text, whose runs all take the extent of the whole box.
        double runTop, runBottom;
        if (!rotated) {
          run.x = r.x + wordX;
          run.baseline = r.y + baseline;
          runTop = r.y + lineTop;
          runBottom = runTop + b.lineHeightMM;
        } else {
          // Offset from the centre of the text's own box. That centre coincides with the centre of
          // the object's rectangle, and the text turns around it.
          double dx = wordX - boxW / 2, dy = baseline - boxH / 2;
          run.x = r.x + r.width / 2 + RotatedX(dx, dy, angle);
          run.baseline = r.y + r.height / 2 + RotatedY(dx, dy, angle);
          run.rotationDeg = t.rotationDeg;
          runTop = r.y;
          runBottom = r.y + r.height;
        }
        inst.pieces.push_back({std::move(run), runTop, runBottom, false});
      }
    }
    const FrameSpec &f = t.frame;
    // The sides are pieces of their own that can be cut, so a band split over two pages has them
    // on both. The frame follows the object's rectangle and does not turn with the text.
    auto frameLine = [&](double x1, double y1, double x2, double y2, bool vertical) {
      inst.pieces.push_back({LineItem{x1, y1, x2, y2, f.width, f.color}, std::min(y1, y2),
                             std::max(y1, y2), vertical});
    };
    if (f.top) frameLine(r.x, r.y, r.x + r.width, r.y, false);
    if (f.bottom) frameLine(r.x, r.y + r.height, r.x + r.width, r.y + r.height, false);
    if (f.left) frameLine(r.x, r.y, r.x, r.y + r.height, true);
    if (f.right) frameLine(r.x + r.width, r.y, r.x + r.width, r.y + r.height, true);
  }

  // Takes each word's natural position in the unbroken line and shares the free width among the
  // gaps. A line of 80 in a width of 90 with five words gets 2.5 per gap, so the last word moves
  // by 10 and ends at the right edge.
  static void JustifiedWords(const TextLine &line, const FontSpec &font, double innerW, double left,
                             std::vector<std::pair<QString, double>> &words) {
    std::vector<int> starts;
    std::vector<QString> texts;
    const QString &text = line.text;
    for (int i = 0; i < text.size();) {
      while (i < text.size() && text[i] == u' ') ++i;
      if (i >= text.size()) break;
      int start = i;
      while (i < text.size() && text[i] != u' ') ++i;
      starts.push_back(start);
      texts.push_back(text.mid(start, i - start));
    }
    // One word has no gap to widen, and the division below would be by zero.
    if (texts.size() < 2) {
      words.emplace_back(text, left);
      return;
    }
    std::vector<double> xs = CursorPositions(text, font, starts);
    double extra = (innerW - line.widthMM) / (texts.size() - 1);
    // Words of a line wider than the box are not pulled together.
    if (extra < 0) extra = 0;
    for (size_t k = 0; k < texts.size(); ++k)
      words.emplace_back(texts[k], left + xs[k] + extra * k);
  }

  struct CachedBarcode {
    const BarcodeObject *object;
    QString value;
    ModuleMatrix modules;
  };

  Template &tpl_;
  const BeforePrintCallback &beforePrint_;
  LayoutResult &out_;
  std::vector<FieldSlot> fields_;
  std::vector<DataSet *> boundDataSets_;
  std::vector<Value> variables_;
  EvalContext ctx_;
  TemplatePage *page_ = nullptr;
  Paginator *pag_ = nullptr;
  std::vector<Band *> headers_, footers_, overlays_, titles_;
  Band *repeatHeader_ = nullptr;
  // Filled by OpenPage and emptied by ClosePage, for the one page that is open.
  std::vector<BandInstance> pendingFooters_;
  std::optional<BandInstance> line_;  // rows of a band in columns not yet placed
  int lineCount_ = 0;
  double pendingFooterHeight_ = 0;
  std::vector<std::pair<QString, QImage>> files_;
  // A deque, because ObjectState keeps pointers to the modules and adding at the end must not move
  // earlier entries.
  std::deque<CachedBarcode> barcodes_;
  bool countOnly_ = false;
};

}  // namespace

// ---------------------------------------------------------------------------------------------

Paginator::Paginator(double bodyHeight, OpenPage open, ClosePage close)
    : bodyHeight_(bodyHeight), open_(std::move(open)), close_(std::move(close)) {}

// Opens a page only when one is needed. The queries come through here too, so merely asking for
// the space left can print a page's headers.
void Paginator::EnsurePage() {
  if (open_page_) return;
  // The callback gets the index of the page from 0. It must not call the paginator, because the
  // page does not count as open until it returns and it would be called again.
  frame_ = open_ ? open_(pages_) : PageFrame{};
  ++pages_;
  cursor_ = frame_.headerHeight;
  open_page_ = true;
  hasContent_ = frame_.holdsContent;
}

// False while the page has no content: a new page would offer no more space, and a block taller
// than a page would open pages for ever.
bool Paginator::NeedsNewPage(double height) {
  EnsurePage();
  return hasContent_ && cursor_ + height > Limit() + kEpsilon;
}

Paginator::Slot Paginator::Place(double height) {
  if (NeedsNewPage(height)) NewPage();
  EnsurePage();
  Slot slot{currentPage(), cursor_};
  // A negative height does not move the cursor back over what is already placed.
  cursor_ += std::max(0.0, height);
  hasContent_ = true;
  return slot;
}

// On a roll there is no bottom, so the block just follows. Elsewhere, with the limit at 250 and
// the cursor at 100, a block of 30 goes to 220. The cursor then stands at the limit, so the next
// block of any height opens a new page.
Paginator::Slot Paginator::PlaceAtBottom(double height) {
  if (std::isinf(bodyHeight_)) return Place(height);
  if (NeedsNewPage(height)) NewPage();
  EnsurePage();
  Slot slot{currentPage(), std::max(cursor_, Limit() - height)};
  cursor_ = std::max(Limit(), slot.y + height);
  hasContent_ = true;
  return slot;
}

// Negative once a block has run over the end of the page.
double Paginator::SpaceLeft() {
  EnsurePage();
  return Limit() - cursor_;
}

bool Paginator::AtPageTop() {
  EnsurePage();
  return !hasContent_;
}

// Closes the current page even when it is empty. Called before anything else, it first opens a
// page, so that two pages result.
void Paginator::NewPage() {
  EnsurePage();
  if (close_) close_(currentPage(), cursor_);
  open_page_ = false;
  EnsurePage();
}

// Opens a page if none was opened, so a report without printed bands still has one page with its
// headers and footers.
void Paginator::Finish() {
  EnsurePage();
  if (close_) close_(currentPage(), cursor_);
  open_page_ = false;
}

// Runs the same page breaking on bare heights, with a fixed header and footer for each page and
// nothing drawn.
std::vector<int> Paginator::PagesOf(const std::vector<double> &heights, double bodyHeight,
                                    double headerHeight, double footerHeight) {
  Paginator p(bodyHeight, [&](int) { return PageFrame{headerHeight, footerHeight}; });
  std::vector<int> pages;
  for (double h : heights) pages.push_back(p.Place(h).page);
  return pages;
}

namespace {

// Handles each paragraph in the cheapest way that applies: an empty line, a single line that fits,
// TextMeasure for plain text, and QTextLayout for the rest. Text is plain when PlainWidth gives a
// width for it.
BrokenText BreakTextUncached(const QString &text, const FontSpec &spec, double widthMM, bool wrap) {
  const FontEntry &entry = FontFor(spec);
  BrokenText out;
  out.lineHeightMM = entry.lineHeightMM;
  out.ascentMM = entry.ascentMM;
  const double widthPx = std::max(0.0, widthMM) / kMMPerPixel;
  for (const QString &paragraph : Paragraphs(text)) {
    if (paragraph.isEmpty()) {
      // An empty paragraph still needs its line, because heights are counted from the number of
      // lines.
      out.lines.push_back({});
      continue;
    }
    // Most texts are one line that fits: measure it without breaking.
    const int trimmed = TrimmedLength(paragraph, 0, static_cast<int>(paragraph.size()));
    const std::optional<double> plain = entry.measure->PlainWidth(paragraph, trimmed);
    const bool simple = plain.has_value();
    // (Simple text is made of characters of the face itself.)
    for (int i = 0; !simple && i < paragraph.size(); ++i) {
      if (!entry.measure->Supports(paragraph[i].unicode())) {
        // The first such character is enough, since the record is a single flag.
        FontUsage::NoteMissingCharacter();
        break;
      }
    }
    const double naturalPx =
        simple ? *plain : entry.metrics->horizontalAdvance(paragraph.left(trimmed));
    // The width leaves out trailing blanks, so blanks alone never force a second line.
    if (!wrap || naturalPx <= widthPx) {
      TextLine line{paragraph.left(trimmed), naturalPx * kMMPerPixel, true};
      out.maxWidthMM = std::max(out.maxWidthMM, line.widthMM);
      out.lines.push_back(std::move(line));
      continue;
    }
    if (simple) {
      // When Break gives no result, the paragraph goes on to QTextLayout below.
      if (auto broken = entry.measure->Break(paragraph, widthPx)) {
        for (const TextMeasure::Line &l : *broken) {
          TextLine line{paragraph.mid(l.start, l.length), l.widthPx * kMMPerPixel, false};
          out.maxWidthMM = std::max(out.maxWidthMM, line.widthMM);
          out.lines.push_back(std::move(line));
        }
        // Needs at least one line from Break. EmitText does not stretch the line marked here when
        // it justifies.
        out.lines.back().lastOfParagraph = true;
        continue;
      }
    }
    QTextLayout layout(paragraph, entry.font, &MeasureDevice());
    layout.setTextOption(MeasureOption(wrap));
    layout.setCacheEnabled(true);
    layout.beginLayout();
    std::vector<TextLine> lines;
    for (;;) {
      QTextLine line = layout.createLine();
      if (!line.isValid()) break;
      line.setLineWidth(wrap ? widthPx : 1e9);
      int start = line.textStart();
      int length = TrimmedLength(paragraph, start, line.textLength());
      TextLine out_line;
      out_line.text = paragraph.mid(start, length);
      // The distance between two cursor positions, so that it ends at the last visible character
      // and not after the blanks at the break.
      out_line.widthMM = (line.cursorToX(start + length) - line.cursorToX(start)) * kMMPerPixel;
      out_line.lastOfParagraph = false;
      lines.push_back(std::move(out_line));
    }
    layout.endLayout();
    if (lines.empty()) lines.push_back({});
    lines.back().lastOfParagraph = true;
    for (auto &line : lines) {
      out.maxWidthMM = std::max(out.maxWidthMM, line.widthMM);
      out.lines.push_back(std::move(line));
    }
  }
  return out;
}

// Holds all that a broken text depends on. Anything new that influences breaking has to be added
// here, or texts that differ in it would share one result.
struct BreakKey {
  QString text;
  FontSpec font;
  double widthMM;
  bool wrap;
  bool operator==(const BreakKey &) const = default;
};

struct BreakKeyHash {
  size_t operator()(const BreakKey &k) const {
    size_t h = qHash(k.text);
    h = h * 31 + qHash(k.font.family);
    h = h * 31 + std::hash<double>()(k.font.sizePt);
    h = h * 31 + std::hash<double>()(k.widthMM);
    return h * 8 + (k.font.bold ? 4 : 0) + (k.font.italic ? 2 : 0) + (k.wrap ? 1 : 0);
  }
};

using BreakMap = std::unordered_map<BreakKey, std::shared_ptr<const BrokenText>, BreakKeyHash>;

// BreakText fills this too when called outside a layout.
BreakMap &BreakCache() {
  static BreakMap cache;
  return cache;
}

// Texts repeat (column titles on every page, the second pass for the page count, equal item
// descriptions), so broken texts are kept during one preparation and shared, not copied; the
// cache is dropped when it grows large.
std::shared_ptr<const BrokenText> SharedBreak(const QString &text, const FontSpec &spec,
                                              double widthMM, bool wrap) {
  auto &cache = BreakCache();
  BreakKey key{text, spec, widthMM, wrap};
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  // Results handed out earlier stay valid after this, as their holders share ownership of them.
  if (cache.size() > 60000) cache.clear();
  auto broken = std::make_shared<const BrokenText>(BreakTextUncached(text, spec, widthMM, wrap));
  cache.emplace(std::move(key), broken);
  return broken;
}

}  // namespace

// Returns a copy, which the caller may keep after the cache is cleared.
BrokenText BreakText(const QString &text, const FontSpec &spec, double widthMM, bool wrap) {
  return *SharedBreak(text, spec, widthMM, wrap);
}

// The position after the last character, so blanks at the end count, unlike in the widths of
// broken lines.
double TextWidthMM(const QString &text, const FontSpec &font) {
  return CursorPositions(text, font, {static_cast<int>(text.size())}).front();
}

LayoutResult LayoutReport(Template &tpl, const std::vector<DataSet *> &dataSets,
                          const std::vector<Value> &variables,
                          const BeforePrintCallback &beforePrint) {
  if (!qGuiApp) {
    throw ReportError("O relatório precisa de uma QGuiApplication para medir os textos");
  }
  // Tables not bound to a band are read at their first row, as when a report opens them.
  for (DataSet *ds : dataSets) {
    // A data set that is being edited stays on its row.
    if (ds && !ds->editing()) ds->First();
  }
  // A layout that threw did not reach the clear at the end, so its entries are dropped here.
  BreakCache().clear();
  LayoutResult result;
  {
    // Expressions see a total of 0 in this pass. When the total is used, only the number of pages
    // is kept, and it holds for the second pass as long as the text showing it takes up the same
    // height in both.
    Layouter first(tpl, dataSets, variables, beforePrint, 0, result, tpl.usesTotalPages);
    first.Run();
  }
  if (tpl.usesTotalPages) {
    int total = static_cast<int>(result.pages.size());
    // Both passes write to the same result, so the pages counted have to go before the second adds
    // its own.
    result = {};
    Layouter second(tpl, dataSets, variables, beforePrint, total, result);
    second.Run();
  }
  BreakCache().clear();
  return result;
}

}  // namespace lumidoc::report
