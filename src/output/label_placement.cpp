#include "output/label_placement.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace zelkan {

namespace {

// Labels keep this far from each other and from the lines (millimetres).
constexpr double kClearance = 0.3;

PageBox Grown(const PageBox& b, double by) { return {b.left - by, b.top - by, b.right + by, b.bottom + by}; }

PagePoint Clamped(PagePoint p, const PageBox& b) {
    return {std::clamp(p.x, b.left, b.right), std::clamp(p.y, b.top, b.bottom)};
}

bool Within(const PageBox& inner, const PageBox& outer) {
    return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
           inner.bottom <= outer.bottom;
}

}  // namespace

bool BoxesOverlap(const PageBox& a, const PageBox& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

std::optional<PageSegment> ClippedSegment(const PageSegment& s, const PageBox& box) {
    // Liang-Barsky: clip the segment's parameter range to the box.
    const double dx = s.second.x - s.first.x, dy = s.second.y - s.first.y;
    double t0 = 0, t1 = 1;
    const auto clip = [&](double p, double q) {
        if (p == 0) return q >= 0;
        const double r = q / p;
        if (p < 0) {
            if (r > t1) return false;
            t0 = std::max(t0, r);
        } else {
            if (r < t0) return false;
            t1 = std::min(t1, r);
        }
        return true;
    };
    if (!(clip(-dx, s.first.x - box.left) && clip(dx, box.right - s.first.x) && clip(-dy, s.first.y - box.top) &&
          clip(dy, box.bottom - s.first.y) && t0 <= t1))
        return std::nullopt;
    const auto at = [&](double t) {
        return PagePoint{std::clamp(s.first.x + dx * t, box.left, box.right), std::clamp(s.first.y + dy * t, box.top, box.bottom)};
    };
    return PageSegment{t0 == 0 ? s.first : at(t0), t1 == 1 ? s.second : at(t1)};
}

bool SegmentMeetsBox(const PageSegment& s, const PageBox& box) { return ClippedSegment(s, box).has_value(); }

bool InsidePolygon(const std::vector<PagePoint>& polygon, PagePoint p) {
    bool inside = false;
    for (size_t a = 0, b = polygon.size() - 1; a < polygon.size(); b = a++) {
        const PagePoint &u = polygon[a], &v = polygon[b];
        if ((u.y > p.y) != (v.y > p.y) && p.x < (v.x - u.x) * (p.y - u.y) / (v.y - u.y) + u.x) inside = !inside;
    }
    return inside;
}

PagePoint PageLabel::LeaderEnd() const { return Clamped(anchor, box); }

CellIndex::CellIndex(const PageBox& area, double cell)
    : area_(area),
      cell_(cell),
      columns_(std::max(1, static_cast<int>(std::ceil(area.Width() / cell)))),
      rows_(std::max(1, static_cast<int>(std::ceil(area.Height() / cell)))),
      cells_(static_cast<size_t>(columns_) * static_cast<size_t>(rows_)) {}

CellIndex::Span CellIndex::Cells(const PageBox& box) const {
    const auto column = [this](double x) { return std::clamp(static_cast<int>(std::floor((x - area_.left) / cell_)), 0, columns_ - 1); };
    const auto row = [this](double y) { return std::clamp(static_cast<int>(std::floor((y - area_.top) / cell_)), 0, rows_ - 1); };
    return {column(box.left), row(box.top), column(box.right), row(box.bottom)};
}

void CellIndex::Note(int32_t item) {
    if (seen_.size() <= static_cast<size_t>(item)) seen_.resize(static_cast<size_t>(item) + 1, 0);
}

void CellIndex::Add(const PageBox& reach, int32_t item) {
    Note(item);
    const auto [c0, r0, c1, r1] = Cells(reach);
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) cells_[static_cast<size_t>(r * columns_ + c)].push_back(item);
}

void CellIndex::Add(const PageSegment& s, double margin, int32_t item) {
    Note(item);
    const PageBox reach{std::min(s.first.x, s.second.x), std::min(s.first.y, s.second.y),
                        std::max(s.first.x, s.second.x), std::max(s.first.y, s.second.y)};
    const auto [c0, r0, c1, r1] = Cells(reach);
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) {
            const PageBox cell{area_.left + c * cell_, area_.top + r * cell_, area_.left + (c + 1) * cell_,
                               area_.top + (r + 1) * cell_};
            // The outermost cells reach to the page's edge.
            const PageBox wide{c == 0 ? -1e9 : cell.left - margin, r == 0 ? -1e9 : cell.top - margin,
                               c == columns_ - 1 ? 1e9 : cell.right + margin, r == rows_ - 1 ? 1e9 : cell.bottom + margin};
            if (SegmentMeetsBox(s, wide)) cells_[static_cast<size_t>(r * columns_ + c)].push_back(item);
        }
}

namespace {

constexpr double kCell = 4;  // millimetres

// The directions a leader is tried in, every 15 degrees.
const std::vector<PagePoint>& RingDirections() {
    static const std::vector<PagePoint> directions = [] {
        std::vector<PagePoint> d;
        for (int k = 0; k < 24; ++k) {
            const double angle = 2 * 3.14159265358979323846 * k / 24;
            d.push_back({std::cos(angle), std::sin(angle)});
        }
        return d;
    }();
    return directions;
}

}  // namespace

LabelPlacer::LabelPlacer(PageBox area, std::vector<PageSegment> lines, std::vector<PagePoint> outline)
    : area_(area), lines_(std::move(lines)), outline_(std::move(outline)), nearLines_(area, kCell), nearLabels_(area, kCell) {
    for (size_t n = 0; n < lines_.size(); ++n) nearLines_.Add(lines_[n], kClearance, static_cast<int32_t>(n));
}

bool LabelPlacer::OffLines(const PageBox& box) const {
    if (!Within(box, area_)) return false;
    const PageBox wide = Grown(box, kClearance);
    return !nearLines_.AnyNear(wide, [&](int32_t n) { return SegmentMeetsBox(lines_[static_cast<size_t>(n)], wide); });
}

bool LabelPlacer::Free(const PageBox& box) const {
    if (!Within(box, area_)) return false;
    const PageBox wide = Grown(box, kClearance);
    if (nearLabels_.AnyNear(wide, [&](int32_t n) { return BoxesOverlap(wide, labels_[static_cast<size_t>(n)].box); }))
        return false;
    return OffLines(box);
}

bool LabelPlacer::FitsAlone(const LabelRequest& r) const {
    for (const PagePoint& spot : r.spots) {
        const PageBox box = PageBox::Around(spot, r.width, r.height);
        if (OffLines(box) && (!r.outside || Outside(box))) return true;
    }
    return false;
}

void LabelPlacer::PlaceAll(const std::vector<LabelRequest>& requests, const std::vector<bool>& first) {
    std::vector<bool> fits;
    for (const LabelRequest& r : requests) fits.push_back(FitsAlone(r));
    const auto urgent = [&first](size_t n) { return n < first.size() && first[n]; };
    for (size_t n = 0; n < requests.size(); ++n)
        if (urgent(n)) Place(requests[n]);
    for (size_t n = 0; n < requests.size(); ++n)
        if (!urgent(n) && !fits[n]) Place(requests[n]);
    for (size_t n = 0; n < requests.size(); ++n)
        if (!urgent(n) && fits[n]) Place(requests[n]);
}

bool LabelPlacer::LeaderClear(const PageSegment& leader) const {
    const PageBox reach{std::min(leader.first.x, leader.second.x), std::min(leader.first.y, leader.second.y),
                        std::max(leader.first.x, leader.second.x), std::max(leader.first.y, leader.second.y)};
    return !nearLabels_.AnyNear(reach, [&](int32_t n) { return SegmentMeetsBox(leader, labels_[static_cast<size_t>(n)].box); });
}

// Off the parcel: a box off every line whose centre is outside lies wholly outside.
bool LabelPlacer::Outside(const PageBox& box) const { return outline_.size() < 3 || !InsidePolygon(outline_, box.Centre()); }

const PageLabel& LabelPlacer::Keep(PageLabel label) {
    // A label over the point it names needs no leader.
    const PagePoint end = label.LeaderEnd();
    if (label.leader && end.x == label.anchor.x && end.y == label.anchor.y) label.leader = false;
    if (label.leader) {
        lines_.push_back({label.anchor, label.LeaderEnd()});
        nearLines_.Add(lines_.back(), kClearance, static_cast<int32_t>(lines_.size() - 1));
    }
    nearLabels_.Add(label.box, static_cast<int32_t>(labels_.size()));
    labels_.push_back(std::move(label));
    return labels_.back();
}

namespace {

// Whether two segments cross, each passing through the other's inside.
bool SegmentsCross(const PageSegment& a, const PageSegment& b) {
    const auto side = [](PagePoint p, PagePoint q, PagePoint r) {
        return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
    };
    const double d1 = side(a.first, a.second, b.first), d2 = side(a.first, a.second, b.second);
    const double d3 = side(b.first, b.second, a.first), d4 = side(b.first, b.second, a.second);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

}  // namespace

// A leader's way over the parcel: from a point of the boundary or outside
// it crosses no side, from inside one, by the shortest way out. A side
// through the anchor itself is not crossed.
bool LabelPlacer::ShortWayOut(const PageSegment& leader) const {
    if (outline_.size() < 3) return true;
    constexpr double kOnAnchor = 0.05;
    int crossings = 0;
    bool onBoundary = false;
    for (size_t a = 0, b = outline_.size() - 1; a < outline_.size(); b = a++) {
        const PageSegment side{outline_[b], outline_[a]};
        if (SegmentMeetsBox(side, PageBox::Around(leader.first, 2 * kOnAnchor, 2 * kOnAnchor))) {
            onBoundary = true;
            continue;
        }
        if (SegmentsCross(leader, side)) ++crossings;
    }
    const bool inside = !onBoundary && InsidePolygon(outline_, leader.first);
    return crossings <= (inside ? 1 : 0);
}

std::optional<PageLabel> LabelPlacer::WithLeader(PageLabel label, double width, double height,
                                                 const std::vector<PagePoint>& anchors, double reach) const {
    // Rings around the anchor, nearest first, further apart the further out,
    // in one walk that keeps the best place found so far, best first:
    //   a free face close by whose leader keeps off the parcel (from the
    //   boundary none of its sides crossed, from inside one);
    //   else outside the parcel with such a leader; else inside with one;
    //   then the same three with a leader across the parcel;
    //   last, outside with a leader under other labels.
    const PagePoint anchor = anchors.front();
    label.leader = true;
    const double first = std::max(width, height) / 2 + 1.5;
    const double base = std::max(1.0, std::min(width, height) / 2);
    constexpr double kNear = 10;
    constexpr int kNone = 7;
    int bestRank = kNone;
    std::optional<PageLabel> best;
    const auto offer = [&](int rank, PagePoint from, bool crossing) {
        if (rank >= bestRank) return;
        bestRank = rank;
        best = label;
        best->anchor = from;
        best->crossing = crossing;
    };
    // Once a place is found, a better one is looked for only a little
    // further out: a leader twice as long is no better for its rank.
    double limit = reach;
    for (double r = first; r < limit && bestRank > 0; r += std::max(base, r * 0.1)) {
        const bool near = r < first + kNear;
        for (const PagePoint& d : RingDirections()) {
            label.box = PageBox::Around({anchor.x + r * d.x, anchor.y + r * d.y}, width, height);
            if (!Free(label.box)) continue;
            const bool off = Outside(label.box);
            bool clear = false;
            for (const PagePoint& from : anchors) {
                const PageSegment leader{from, Clamped(from, label.box)};
                if (!LeaderClear(leader)) continue;
                clear = true;
                const bool shortWay = ShortWayOut(leader);
                const int rank = (near ? 0 : off ? 1 : 2) + (shortWay ? 0 : 3);
                offer(rank, from, false);
                if (bestRank == 0) return best;
            }
            if (!clear && off) offer(6, anchor, true);
        }
        // Nothing short of the best can come of the rings further out once
        // a leader that keeps off the parcel reaches outside.
        if (bestRank == 1) return best;
        if (bestRank < 6 && limit == reach) limit = std::min(reach, std::max(r * 1.5, r + 10));
    }
    return best;
}

const PageLabel& LabelPlacer::Place(std::string text, double width, double height,
                                    const std::vector<PagePoint>& anchors, const std::vector<PagePoint>& spots,
                                    bool outside, bool circled) {
    const PagePoint anchor = anchors.front();
    PageLabel label{std::move(text), {}, anchor, false, circled};
    for (const PagePoint& spot : spots) {
        const PageBox box = PageBox::Around(spot, width, height);
        if (Free(box) && (!outside || Outside(box))) {
            label.box = box;
            return Keep(std::move(label));
        }
    }
    // A leader stays short where it can: a label further off is little help
    // to a reader, and the walk out across the page is what a crowded page
    // costs; only a label with no place that near goes further.
    constexpr double kShortLeader = 60;
    // One that could only pass under other labels near by looks across the
    // page for a way clear of them first.
    std::optional<PageLabel> under;
    for (const double reach : {kShortLeader, std::hypot(area_.Width(), area_.Height())}) {
        std::optional<PageLabel> placed = WithLeader(label, width, height, anchors, reach);
        if (placed && !placed->crossing) return Keep(std::move(*placed));
        if (placed && !under) under = std::move(placed);
    }
    if (under) return Keep(std::move(*under));
    label.leader = false;
    label.crossing = true;
    label.anchor = anchor;
    label.box = PageBox::Around(spots.empty() ? anchor : spots.front(), width, height);
    return Keep(std::move(label));
}

}  // namespace zelkan
