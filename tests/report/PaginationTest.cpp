/*
 * Checks how blocks of given heights are spread over pages. The table-driven cases pass a whole
 * list of heights to PagesOf and compare page numbers, while the other tests drive a Paginator
 * step by step. There, one callback supplies each page's frame as the page opens and the other
 * receives the height used as it closes. Finish comes last, because it closes the page still open.
 */
#include <gtest/gtest.h>

#include "Layout.h"

using namespace lumidoc::report;

namespace {

struct PaginationCase {
  const char *name;
  std::vector<double> heights;
  double body, header, footer;
  // Expected zero-based page of each block, in the order of heights.
  std::vector<int> pages;
};

class Pagination : public ::testing::TestWithParam<PaginationCase> {};

TEST_P(Pagination, BreaksWhereABlockNoLongerFits) {
  const PaginationCase &c = GetParam();
  EXPECT_EQ(Paginator::PagesOf(c.heights, c.body, c.header, c.footer), c.pages);
}

// With a header of 20 and a footer of 10, a body of 100 leaves 70: seven blocks of 10 fill it and
// the eighth moves on. A block taller than the page still moves off a page that has content, then
// overflows its own.
INSTANTIATE_TEST_SUITE_P(
    Layout, Pagination,
    ::testing::Values(
        PaginationCase{"exact_fit", {50, 50, 50}, 100, 0, 0, {0, 0, 1}},
        PaginationCase{"header_and_footer",
                       {10, 10, 10, 10, 10, 10, 10, 10},
                       100,
                       20,
                       10,
                       {0, 0, 0, 0, 0, 0, 0, 1}},
        PaginationCase{"tall_block_on_empty_page_overflows", {30, 150, 10}, 100, 0, 0, {0, 1, 2}},
        PaginationCase{"tall_first_block", {150, 10}, 100, 0, 0, {0, 1}},
        PaginationCase{"zero_heights_never_break", {100, 0, 0}, 100, 0, 0, {0, 0, 0}},
        PaginationCase{
            "rounding_tolerance", {33.3333333, 33.3333333, 33.3333334}, 100, 0, 0, {0, 0, 0}},
        PaginationCase{"roll", {1000, 1000, 1000}, Paginator::kRoll, 5, 5, {0, 0, 0}},
        PaginationCase{"empty", {}, 100, 0, 0, {}}),
    [](const auto &param) { return std::string(param.param.name); });

TEST(Paginator, OpensAndClosesPagesWithTheirFrames) {
  std::vector<std::pair<int, double>> closed;
  std::vector<int> opened;
  Paginator p(
      100,
      [&](int page) {
        opened.push_back(page);
        return PageFrame{page == 0 ? 30.0 : 10.0, 5};
      },
      [&](int page, double used) { closed.emplace_back(page, used); });
  EXPECT_DOUBLE_EQ(p.Place(40).y, 30);
  // 100 - 30 header - 40 placed - 5 footer.
  EXPECT_DOUBLE_EQ(p.SpaceLeft(), 25);
  EXPECT_TRUE(p.NeedsNewPage(26));
  EXPECT_FALSE(p.NeedsNewPage(25));
  // 30 exceeds the 25 left, so this closes page 0 and starts below the next header.
  Paginator::Slot slot = p.Place(30);
  EXPECT_EQ(slot.page, 1);
  EXPECT_DOUBLE_EQ(slot.y, 10);
  p.NewPage();
  EXPECT_TRUE(p.AtPageTop());
  p.Finish();
  EXPECT_EQ(p.pageCount(), 3);
  EXPECT_EQ(opened, (std::vector<int>{0, 1, 2}));
  ASSERT_EQ(closed.size(), 3u);
  // Used height counts header and blocks but not the footer: 30 + 40.
  EXPECT_DOUBLE_EQ(closed[0].second, 70);
  EXPECT_DOUBLE_EQ(closed[1].second, 40);
  // Only the header, as nothing was placed here.
  EXPECT_DOUBLE_EQ(closed[2].second, 10);
}

TEST(Paginator, ATitleAtTheTopCountsAsContent) {
  // First page: 80 of title; a block of 30 moves on. Without content the block would be placed
  // at 80 and overflow, as on an empty page.
  for (bool holdsContent : {true, false}) {
    Paginator p(100, [&](int page) {
      return PageFrame{page == 0 ? 80.0 : 10.0, 0, page == 0 && holdsContent};
    });
    Paginator::Slot slot = p.Place(30);
    EXPECT_EQ(slot.page, holdsContent ? 1 : 0);
    EXPECT_DOUBLE_EQ(slot.y, holdsContent ? 10 : 80);
  }
}

TEST(Paginator, BlocksAtTheBottomSitAboveTheFooter) {
  std::vector<double> used;
  Paginator p(
      100,
      [](int) {
        return PageFrame{10, 5};
      },
      [&](int, double u) { used.push_back(u); });
  p.Place(40);
  Paginator::Slot slot = p.PlaceAtBottom(20);
  EXPECT_EQ(slot.page, 0);
  EXPECT_DOUBLE_EQ(slot.y, 75);   // 100 - 5 footer - 20
  EXPECT_EQ(p.Place(1).page, 1);  // nothing more fits on that page
  slot = p.PlaceAtBottom(90);     // does not fit below the cursor: next page, below its header
  EXPECT_EQ(slot.page, 2);
  EXPECT_DOUBLE_EQ(slot.y, 10);
  p.Finish();
  // The bottom block uses page 0 down to its footer; then 10 + 1, and 10 + 90, which runs past the
  // footer's edge at 95.
  EXPECT_EQ(used, (std::vector<double>{95, 11, 100}));
}

TEST(Paginator, FinishOpensOnePageWhenNothingWasPlaced) {
  int closes = 0;
  // The empty open callback leaves pages without a frame.
  Paginator p(100, {}, [&](int, double) { ++closes; });
  p.Finish();
  EXPECT_EQ(p.pageCount(), 1);
  EXPECT_EQ(closes, 1);
}

}  // namespace
