// Where a drawing too crowded for one page is cut into pages.
#include "output/page_windows.h"

#include <gtest/gtest.h>

#include <vector>

namespace zelkan {
namespace {

// Each point held by exactly one window, and inside it.
void ExpectEveryPointOnce(const std::vector<PagePoint>& points, const std::vector<PageWindow>& windows, const char* what) {
    std::vector<int> held(points.size(), 0);
    for (const PageWindow& w : windows)
        for (const size_t n : w.points) {
            ++held[n];
            EXPECT_GE(points[n].x, w.box.left) << what;
            EXPECT_LE(points[n].x, w.box.right) << what;
            EXPECT_GE(points[n].y, w.box.top) << what;
            EXPECT_LE(points[n].y, w.box.bottom) << what;
        }
    for (size_t n = 0; n < points.size(); ++n) EXPECT_EQ(held[n], 1) << what << ": point " << n;
}

// A strip 2 m wide on the page running diagonally over 1.2 m: its two sides
// and its middle, a point every 10 mm.
std::vector<PagePoint> DiagonalStrip() {
    std::vector<PagePoint> points;
    for (int k = 0; k <= 120; ++k)
        for (const double side : {-10.0, 0.0, 10.0}) points.push_back({k * 10.0 - side, -k * 7.0 - side});
    return points;
}

TEST(PageWindows, AStripIsCutAlongItselfInFewerPagesThanAGridNeeds) {
    const std::vector<PagePoint> strip = DiagonalStrip();
    const std::vector<PageWindow> along = WindowsAlong(strip, 300, 200, 100);
    const std::vector<PageWindow> grid = WindowsOfGrid(strip, 300, 200, 100);
    ExpectEveryPointOnce(strip, along, "along");
    ExpectEveryPointOnce(strip, grid, "grid");
    EXPECT_LT(along.size(), grid.size());
    // 1 200 mm by 840 mm at 300 by 200 a window: along it, five windows at most.
    EXPECT_LE(along.size(), 5u);
}

TEST(PageWindows, ARoundParcelIsCutInAGridAndNoneHoldsNothing) {
    std::vector<PagePoint> round;
    for (int x = 0; x <= 50; ++x)
        for (int y = 0; y <= 40; ++y)
            if ((x - 25) * (x - 25) + (y - 20) * (y - 20) <= 400) round.push_back({x * 10.0, y * 10.0});
    const std::vector<PageWindow> grid = WindowsOfGrid(round, 300, 200, 100);
    ExpectEveryPointOnce(round, grid, "grid");
    EXPECT_LE(grid.size(), 9u);  // 400 mm across: two by three windows, or three by three
    for (const PageWindow& w : grid) EXPECT_FALSE(w.points.empty());
}

TEST(PageWindows, MoreWindowsThanAllowedAreNone) {
    const std::vector<PagePoint> strip = DiagonalStrip();
    EXPECT_TRUE(WindowsAlong(strip, 300, 200, 2).empty());
    EXPECT_TRUE(WindowsOfGrid(strip, 300, 200, 2).empty());
    EXPECT_TRUE(WindowsAlong({}, 300, 200, 2).empty());
    // A single point: one window that holds it.
    const std::vector<PageWindow> one = WindowsAlong({{5, 5}}, 300, 200, 2);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].points, std::vector<size_t>{0});
}

}  // namespace
}  // namespace zelkan
