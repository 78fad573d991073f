/*
 * Shifts one display-list item in place, moving its anchor points by the offsets and leaving
 * sizes, widths and rotation alone.
 */
#include "PreparedPage.h"

#include <type_traits>

namespace lumidoc::report {

void OffsetItem(PageItem &item, double dx, double dy) {
  std::visit(
      [&](auto &v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, TextRun>) {
          v.x += dx;
          v.baseline += dy;
        } else if constexpr (std::is_same_v<T, LineItem>) {
          v.x1 += dx;
          v.x2 += dx;
          v.y1 += dy;
          v.y2 += dy;
        } else {
          // Rectangles, images and bar codes are all placed by `rect`.
          v.rect.x += dx;
          v.rect.y += dy;
        }
      },
      item);
}

}  // namespace lumidoc::report
