/*
 * Geometry of bulged sides. A side's bulge becomes a centre, radius, start angle and signed sweep,
 * from which points on the arc and its extreme points follow. Containment and area both start from
 * the straight-sided ring of chords. Each bulged side then corrects the result by its own circular
 * segment: flipping the inside parity for a point in the segment, or adding or removing the
 * segment's area.
 */
#include "stand_in_arcs.h"

#include <cmath>

namespace zelkan::standin {

namespace {

constexpr double kPi = 3.14159265358979323846;

double Cross(Point2 o, Point2 a, Point2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Strictly between the chord and the arc of a bulged side.
bool InSegment(Point2 from, Point2 to, double bulge, Point2 p) {
    const std::optional<ArcGeometry> arc = ArcOfBulge(from, to, bulge);
    if (!arc) return false;
    // A point on or outside the circle is never between the chord and the arc.
    if (std::hypot(p.x - arc->centre.x, p.y - arc->centre.y) >= arc->radius) return false;
    // A counter-clockwise arc runs on the right of its chord.
    const double side = Cross(from, to, p);
    return bulge > 0 ? side < 0 : side > 0;
}

}  // namespace

std::optional<ArcGeometry> ArcOfBulge(Point2 from, Point2 to, double bulge) {
    const double dx = to.x - from.x, dy = to.y - from.y;
    if (bulge == 0 || !std::isfinite(bulge) || (dx == 0 && dy == 0)) return std::nullopt;
    ArcGeometry arc;
    // The centre lies off the chord's middle, along its left normal.
    const double off = (1 - bulge * bulge) / (4 * bulge);
    arc.centre = {(from.x + to.x) / 2 - dy * off, (from.y + to.y) / 2 + dx * off};
    arc.radius = std::hypot(from.x - arc.centre.x, from.y - arc.centre.y);
    arc.start = std::atan2(from.y - arc.centre.y, from.x - arc.centre.x);
    // This inverts BulgeOfSweep, so the sweep stays strictly between -2π and 2π.
    arc.sweep = 4 * std::atan(bulge);
    return arc;
}

double FractionAlong(const ArcGeometry& arc, double angle) {
    double turn = angle - arc.start;
    // A clockwise arc is measured with the turn mirrored, so the fraction grows in the arc's own
    // direction of travel.
    if (arc.sweep < 0) turn = -turn;
    turn = std::fmod(turn, 2 * kPi);
    // fmod keeps the sign of its input, so a negative turn is lifted into [0, 2π). Example: start
    // 0, sweep π/2, angle -π/2 gives turn 3π/2 and fraction 3, outside the arc.
    if (turn < 0) turn += 2 * kPi;
    return turn / std::fabs(arc.sweep);
}

double BulgeOfSweep(double sweepRadians) { return std::tan(sweepRadians / 4); }

Point2 PointAt(const ArcGeometry& arc, double angle) {
    return {arc.centre.x + arc.radius * std::cos(angle), arc.centre.y + arc.radius * std::sin(angle)};
}

double LeavingDirection(Point2 from, Point2 to, double bulge) {
    // 2·atan(bulge) is half the sweep. Example: from (0,0) to (2,0) with bulge 1, the side leaves
    // at 0 - π/2, straight down, which matches a counter-clockwise half circle around (1,0).
    return std::atan2(to.y - from.y, to.x - from.x) - 2 * std::atan(bulge);
}

std::vector<Point2> ArcExtremes(const ArcGeometry& arc) {
    // Both ends always count; beyond them, only axis directions the arc passes strictly before its
    // end can be extremes.
    std::vector<Point2> points = {PointAt(arc, arc.start), PointAt(arc, arc.start + arc.sweep)};
    for (int quarter = 0; quarter < 4; ++quarter) {
        const double angle = quarter * kPi / 2;
        // Each of the four axis directions reached by the arc adds its point, so up to six points
        // result.
        if (FractionAlong(arc, angle) < 1) points.push_back(PointAt(arc, angle));
    }
    return points;
}

bool RegionContains(const Region& region, Point2 p) {
    // Parity of the chord ring first; each side whose segment holds the point then flips it.
    bool inside = RingContains(region.points, p);
    const size_t n = region.points.size();
    for (size_t v = 0; v < n; ++v)
        if (InSegment(region.points[v], region.points[(v + 1) % n], region.BulgeAt(v), p)) inside = !inside;
    return inside;
}

double SignedRegionArea(const Region& region) {
    const size_t n = region.points.size();
    double twice = 0;
    for (size_t v = 0; v < n; ++v) {
        const Point2 a = region.points[v], b = region.points[(v + 1) % n];
        // Shoelace sum over the chords, giving twice the signed polygon area.
        twice += a.x * b.y - b.x * a.y;
    }
    double area = twice / 2;
    for (size_t v = 0; v < n; ++v) {
        const Point2 from = region.points[v], to = region.points[(v + 1) % n];
        const std::optional<ArcGeometry> arc = ArcOfBulge(from, to, region.BulgeAt(v));
        if (!arc) continue;
        // The segment between chord and arc: added where the arc turns
        // counter-clockwise, as the ring then runs round it that way too.
        const double theta = std::fabs(arc->sweep);
        const double segment = arc->radius * arc->radius / 2 * (theta - std::sin(theta));
        // A counter-clockwise arc bulges outward from a counter-clockwise ring and adds its
        // segment; a clockwise one cuts its segment away.
        area += arc->sweep > 0 ? segment : -segment;
    }
    return area;
}

}  // namespace zelkan::standin
