/*
 * Cuts a drawing's points of interest into page-sized windows, each point given to at most one
 * window. WindowsAlong finds the points' principal direction from their covariance with LongAxis,
 * sorts the points along it, and greedily grows runs that fit a window. WindowsOfGrid instead lays
 * a centred grid over the points' bounding box and keeps the cells that hold any. Both return no
 * windows for no points, and also return none when more than most windows would be needed, so the
 * caller can try the other method.
 */
#include "output/page_windows.h"

#include <algorithm>
#include <cmath>

namespace zelkan {

namespace {

// Half-open on the right and bottom, so a point on the edge shared by two adjacent grid windows
// lands in only one of them.
bool Contains(const PageBox& box, PagePoint p) {
    return p.x >= box.left && p.x < box.right && p.y >= box.top && p.y < box.bottom;
}

// The direction of the larger spread of points of that covariance: an
// eigenvector of the larger eigenvalue, with + - * / and sqrt only so that
// every build cuts a drawing alike.
PagePoint LongAxis(double sxx, double syy, double sxy) {
    // With no covariance the axes are already principal; the larger variance wins, and a tie goes
    // to x.
    if (sxy == 0) return sxx >= syy ? PagePoint{1, 0} : PagePoint{0, 1};
    // Larger eigenvalue λ = mean + sqrt(half² + sxy²), and (sxy, λ - sxx) is its eigenvector. For
    // example, sxx = syy = 1 and sxy = 1 give λ = 2 and v = (1, 1), normalised to about (0.707,
    // 0.707); the length is never zero here because sxy ≠ 0.
    const double half = (sxx - syy) / 2;
    const double larger = (sxx + syy) / 2 + std::sqrt(half * half + sxy * sxy);
    const PagePoint v{sxy, larger - sxx};
    const double length = std::sqrt(v.x * v.x + v.y * v.y);
    return {v.x / length, v.y / length};
}

}  // namespace

std::vector<PageWindow> WindowsAlong(const std::vector<PagePoint>& points, double width, double height, size_t most) {
    std::vector<PageWindow> windows;
    if (points.empty()) return windows;
    // The long axis: the principal direction of the points.
    double mx = 0, my = 0;
    for (const PagePoint& p : points) mx += p.x, my += p.y;
    mx /= static_cast<double>(points.size());
    my /= static_cast<double>(points.size());
    double sxx = 0, syy = 0, sxy = 0;
    for (const PagePoint& p : points) {
        sxx += (p.x - mx) * (p.x - mx);
        syy += (p.y - my) * (p.y - my);
        sxy += (p.x - mx) * (p.y - my);
    }
    const PagePoint along = LongAxis(sxx, syy, sxy);
    std::vector<size_t> order(points.size());
    for (size_t n = 0; n < order.size(); ++n) order[n] = n;
    // A stable sort leaves points with equal projections in their input order, so the windows come
    // out the same on every run.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return points[a].x * along.x + points[a].y * along.y < points[b].x * along.x + points[b].y * along.y;
    });
    std::vector<bool> held(points.size(), false);
    for (size_t k = 0; k < order.size(); ++k) {
        if (held[order[k]]) continue;
        // A point is still unheld and the limit has been reached, so more windows than most would
        // be needed.
        if (windows.size() == most) return {};
        // The longest run of the points not yet held, in order along the
        // parcel, whose box fits a window; the window set at its trailing corner.
        PageBox run{points[order[k]].x, points[order[k]].y, points[order[k]].x, points[order[k]].y};
        for (size_t j = k + 1; j < order.size(); ++j) {
            if (held[order[j]]) continue;
            const PagePoint p = points[order[j]];
            const PageBox grown{std::min(run.left, p.x), std::min(run.top, p.y), std::max(run.right, p.x), std::max(run.bottom, p.y)};
            // Stops at the first point that would overflow, so later points along the axis are not
            // tried and the run stays contiguous in the sorted order.
            if (grown.Width() > width || grown.Height() > height) break;
            run = grown;
        }
        const double spareX = width - run.Width(), spareY = height - run.Height();
        // 5% of the spare room goes behind the run and the rest ahead along the axis. For example,
        // width 100 and a run 40 wide give spareX = 60, so the window starts 3 before run.left and
        // reaches 57 past run.right.
        const double left = along.x >= 0 ? run.left - spareX * 0.05 : run.right + spareX * 0.05 - width;
        const double top = along.y >= 0 ? run.top - spareY * 0.05 : run.bottom + spareY * 0.05 - height;
        const PageBox window{left, top, left + width, top + height};
        std::vector<size_t> mine;
        // Claims every unheld point inside the window, including points beyond the run, so the
        // next window starts further along.
        for (const size_t n : order)
            if (!held[n] && Contains(window, points[n])) {
                held[n] = true;
                mine.push_back(n);
            }
        windows.push_back({window, std::move(mine)});
    }
    return windows;
}

std::vector<PageWindow> WindowsOfGrid(const std::vector<PagePoint>& points, double width, double height, size_t most) {
    std::vector<PageWindow> windows;
    if (points.empty()) return windows;
    PageBox span{points[0].x, points[0].y, points[0].x, points[0].y};
    for (const PagePoint& p : points) {
        span.left = std::min(span.left, p.x);
        span.right = std::max(span.right, p.x);
        span.top = std::min(span.top, p.y);
        span.bottom = std::max(span.bottom, p.y);
    }
    // floor + 1 columns always span more than the points do: a span of 250 with width 100 gives 3
    // columns, or 300.
    const size_t columns = static_cast<size_t>(std::floor(span.Width() / width)) + 1;
    const size_t rows = static_cast<size_t>(std::floor(span.Height() / height)) + 1;
    // Rejects an oversized grid before scanning it; empty cells are skipped, so the count of kept
    // windows is still checked below.
    if (columns * rows > 4 * most) return {};
    // Centres the grid on the span; in the 250-in-300 example, 25 is left on each side.
    const double left = span.Centre().x - static_cast<double>(columns) * width / 2;
    const double top = span.Centre().y - static_cast<double>(rows) * height / 2;
    for (size_t r = 0; r < rows; ++r)
        for (size_t c = 0; c < columns; ++c) {
            const PageBox window{left + static_cast<double>(c) * width, top + static_cast<double>(r) * height,
                                 left + static_cast<double>(c + 1) * width, top + static_cast<double>(r + 1) * height};
            std::vector<size_t> mine;
            for (size_t n = 0; n < points.size(); ++n)
                if (Contains(window, points[n])) mine.push_back(n);
            if (mine.empty()) continue;
            if (windows.size() == most) return {};
            windows.push_back({window, std::move(mine)});
        }
    return windows;
}

}  // namespace zelkan
