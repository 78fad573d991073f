#include "PreviewSearch.h"

#include <QFontMetricsF>
#include <QImage>
#include <algorithm>

namespace lumidoc::report {

QString FoldForSearch(const QString &text) {
  QString folded(text.size(), QChar());
  for (qsizetype i = 0; i < text.size(); ++i) {
    QChar c = text.at(i);
    // Half of a surrogate pair has no meaning alone and is copied as it is. Other characters
    // shrink to one unit even if they decompose into several: the ligature "ﬁ" becomes "f".
    if (!c.isSurrogate()) {
      // A canonical or compatibility decomposition starts with the base letter ("ã" = a + ~).
      const QString decomposed = c.decomposition();
      if (!decomposed.isEmpty() && !decomposed.at(0).isSurrogate()) c = decomposed.at(0);
      c = c.toCaseFolded();
    }
    folded[i] = c;
  }
  return folded;
}

namespace {

// The folded text without its blanks, and where each of its characters stood in the original:
// a key printed in groups of four is found when it is typed without the blanks, and the other
// way round.
struct Compacted {
  QString text;
  std::vector<int> origin;
};

Compacted Compact(const QString &text) {
  const QString folded = FoldForSearch(text);
  Compacted c;
  c.text.reserve(folded.size());
  for (qsizetype i = 0; i < folded.size(); ++i) {
    if (folded[i].isSpace()) continue;
    c.text += folded[i];
    c.origin.push_back(int(i));
  }
  return c;
}

}  // namespace

std::vector<SearchMatch> FindText(const PreparedReport &report, const QString &query) {
  std::vector<SearchMatch> matches;
  const QString needle = Compact(query).text;
  if (needle.isEmpty()) return matches;
  for (size_t page = 0; page < report.pages.size(); ++page) {
    const auto &items = report.pages[page].items;
    for (size_t item = 0; item < items.size(); ++item) {
      const auto *run = std::get_if<TextRun>(&items[item]);
      if (!run || run->text.size() < needle.size()) continue;
      const Compacted haystack = Compact(run->text);
      for (qsizetype at = haystack.text.indexOf(needle); at >= 0;
           at = haystack.text.indexOf(needle, at + needle.size())) {
        const int from = haystack.origin[size_t(at)];
        const int to = haystack.origin[size_t(at + needle.size() - 1)] + 1;
        matches.push_back({int(page), int(item), from, to - from});
      }
    }
  }
  return matches;
}

QRectF TextRangeBoxMM(const TextRun &run, int from, int length) {
  // Measured as layout and the renderer size text: ten pixels a point on a 72 dpi device,
  // without hinting, so that advances scale with the size.
  constexpr double kTextScale = 10;
  static const QImage reference = [] {
    QImage image(1, 1, QImage::Format_RGB32);
    image.setDotsPerMeterX(2835);  // 72 dpi as Qt rounds it
    image.setDotsPerMeterY(2835);
    return image;
  }();
  QFont font(run.font.family);
  font.setPointSizeF((run.font.sizePt > 0 ? run.font.sizePt : 1) * kTextScale);
  font.setBold(run.font.bold);
  font.setItalic(run.font.italic);
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setKerning(true);
  const QFontMetricsF metrics(font, &reference);
  // At 72 dpi a 12 pt run is measured at 120 pixels, so one pixel is 25.4 / 720, about 0.035 mm.
  const double mmPerPixel = 25.4 / 72.0 / kTextScale;
  // The start is clamped first because the room left depends on it: in a run of 5 characters, from
  // 3 and length 9 become 3 and 2.
  from = std::clamp(from, 0, int(run.text.size()));
  length = std::clamp(length, 0, int(run.text.size()) - from);
  const double left = metrics.horizontalAdvance(run.text.left(from));
  const double width = metrics.horizontalAdvance(run.text.mid(from, length));
  return QRectF(left * mmPerPixel, -metrics.ascent() * mmPerPixel, width * mmPerPixel,
                (metrics.ascent() + metrics.descent()) * mmPerPixel);
}

}  // namespace lumidoc::report
