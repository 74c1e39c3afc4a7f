#include "stand_in_region_trace.h"

#include <algorithm>
#include <cmath>

namespace zelkan::standin {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Ends this close are one point: an ARC's ends come from its centre, radius
// and angles, and never land exactly on a LINE's typed end.
constexpr double kSamePoint = 1e-6;

bool Same(Point2 a, Point2 b) { return std::hypot(a.x - b.x, a.y - b.y) <= kSamePoint; }

// Where along the curve a point lies strictly between its ends, from 0 to 1;
// none when it is off the curve or at an end.
std::optional<double> PlaceOn(const Curve& c, Point2 p) {
    if (Same(p, c.from) || Same(p, c.to)) return std::nullopt;
    if (const std::optional<ArcGeometry> arc = ArcOfBulge(c.from, c.to, c.bulge)) {
        if (std::fabs(std::hypot(p.x - arc->centre.x, p.y - arc->centre.y) - arc->radius) > kSamePoint)
            return std::nullopt;
        const double t = FractionAlong(*arc, std::atan2(p.y - arc->centre.y, p.x - arc->centre.x));
        return t < 1 ? std::optional<double>(t) : std::nullopt;
    }
    const double dx = c.to.x - c.from.x, dy = c.to.y - c.from.y;
    const double length = std::hypot(dx, dy);
    if (length == 0) return std::nullopt;
    const double off = ((p.x - c.from.x) * dy - (p.y - c.from.y) * dx) / length;
    const double t = ((p.x - c.from.x) * dx + (p.y - c.from.y) * dy) / (length * length);
    if (std::fabs(off) > kSamePoint || t <= 0 || t >= 1) return std::nullopt;
    return t;
}

// The curve cut at those places (ascending, strictly inside).
std::vector<Curve> CutAt(const Curve& c, const std::vector<std::pair<double, Point2>>& cuts) {
    std::vector<Curve> pieces;
    const std::optional<ArcGeometry> arc = ArcOfBulge(c.from, c.to, c.bulge);
    Point2 from = c.from;
    double done = 0;
    const auto piece = [&](Point2 to, double upTo) {
        const double bulge = arc ? BulgeOfSweep(arc->sweep * (upTo - done)) : 0;
        if (!Same(from, to)) pieces.push_back({from, to, bulge});
        from = to;
        done = upTo;
    };
    for (const auto& [t, p] : cuts) piece(p, t);
    piece(c.to, 1);
    return pieces;
}

// Every curve cut where another one's end lies on it.
std::vector<Curve> Pieces(const std::vector<Curve>& curves) {
    std::vector<Curve> pieces;
    for (const Curve& c : curves) {
        std::vector<std::pair<double, Point2>> cuts;
        for (const Curve& other : curves)
            for (Point2 end : {other.from, other.to})
                if (const std::optional<double> t = PlaceOn(c, end)) cuts.emplace_back(*t, end);
        std::sort(cuts.begin(), cuts.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const Curve& piece : CutAt(c, cuts)) pieces.push_back(piece);
    }
    return pieces;
}

// The pieces as a plane graph: each piece is two half-edges, one each way.
struct HalfEdge {
    size_t from = 0, to = 0;  // nodes
    double bulge = 0;
    double direction = 0;     // leaving its first node, radians
};

struct Graph {
    std::vector<Point2> nodes;
    std::vector<HalfEdge> halves;              // 2k and 2k+1 are one piece's two ways
    std::vector<std::vector<size_t>> leaving;  // per node, by direction ascending

    size_t Node(Point2 p) {
        for (size_t n = 0; n < nodes.size(); ++n)
            if (Same(nodes[n], p)) return n;
        nodes.push_back(p);
        return nodes.size() - 1;
    }
};

// The pieces that do not lead nowhere: a line with a loose end bounds no
// region, and the CAD leaves it out of every boundary.
std::vector<bool> ClosedPieces(const std::vector<std::pair<size_t, size_t>>& ends, size_t nodes) {
    std::vector<bool> kept(ends.size(), true);
    std::vector<size_t> degree(nodes, 0);
    std::vector<std::vector<size_t>> meeting(nodes);
    for (size_t k = 0; k < ends.size(); ++k)
        for (size_t n : {ends[k].first, ends[k].second}) {
            ++degree[n];
            meeting[n].push_back(k);
        }
    std::vector<size_t> loose;
    for (size_t n = 0; n < nodes; ++n)
        if (degree[n] == 1) loose.push_back(n);
    while (!loose.empty()) {
        const size_t n = loose.back();
        loose.pop_back();
        for (size_t k : meeting[n]) {
            if (!kept[k]) continue;
            kept[k] = false;
            for (size_t end : {ends[k].first, ends[k].second})
                if (--degree[end] == 1) loose.push_back(end);
        }
    }
    return kept;
}

Graph GraphOf(const std::vector<Curve>& pieces) {
    Graph g;
    std::vector<std::pair<size_t, size_t>> ends;
    std::vector<double> bulges;
    for (const Curve& c : pieces) {
        const size_t a = g.Node(c.from), b = g.Node(c.to);
        if (a == b) continue;
        ends.emplace_back(a, b);
        bulges.push_back(c.bulge);
    }
    const std::vector<bool> kept = ClosedPieces(ends, g.nodes.size());
    for (size_t k = 0; k < ends.size(); ++k) {
        if (!kept[k]) continue;
        const auto [a, b] = ends[k];
        g.halves.push_back({a, b, bulges[k], LeavingDirection(g.nodes[a], g.nodes[b], bulges[k])});
        g.halves.push_back({b, a, -bulges[k], LeavingDirection(g.nodes[b], g.nodes[a], -bulges[k])});
    }
    g.leaving.resize(g.nodes.size());
    for (size_t h = 0; h < g.halves.size(); ++h) g.leaving[g.halves[h].from].push_back(h);
    for (std::vector<size_t>& out : g.leaving) {
        std::sort(out.begin(), out.end(), [&](size_t a, size_t b) {
            return std::remainder(g.halves[a].direction, 2 * kPi) < std::remainder(g.halves[b].direction, 2 * kPi);
        });
    }
    return g;
}

// The half-edge after this one round the face on its left: at its end, the
// way out just clockwise of the way back.
size_t NextRoundFace(const Graph& g, size_t h) {
    const size_t back = h ^ 1;
    const std::vector<size_t>& out = g.leaving[g.halves[h].to];
    const size_t at = static_cast<size_t>(std::find(out.begin(), out.end(), back) - out.begin());
    return out[(at + out.size() - 1) % out.size()];
}

// The face's ring, started at its lowest (then leftmost) vertex.
Region RingOf(const Graph& g, const std::vector<size_t>& face) {
    Region region;
    for (size_t h : face) {
        region.points.push_back(g.nodes[g.halves[h].from]);
        region.bulges.push_back(g.halves[h].bulge);
    }
    const auto lowest = std::min_element(region.points.begin(), region.points.end(), [](Point2 a, Point2 b) {
        return a.y != b.y ? a.y < b.y : a.x < b.x;
    });
    const auto shift = lowest - region.points.begin();
    std::rotate(region.points.begin(), lowest, region.points.end());
    std::rotate(region.bulges.begin(), region.bulges.begin() + shift, region.bulges.end());
    if (std::all_of(region.bulges.begin(), region.bulges.end(), [](double b) { return b == 0; })) region.bulges.clear();
    return region;
}

}  // namespace

std::vector<Curve> CurvesOf(const std::vector<Entity>& entities) {
    std::vector<Curve> curves;
    for (const Entity& e : entities) {
        if (e.kind == EntityKind::Line && e.points.size() == 2) {
            curves.push_back({e.points[0], e.points[1], 0});
        } else if (e.kind == EntityKind::Arc && !e.points.empty() && e.size > 0) {
            // Counter-clockwise from its start angle to its end angle.
            double sweep = std::fmod(e.endAngle - e.angle, 360.0);
            if (sweep <= 0) sweep += 360;
            ArcGeometry arc{e.points[0], e.size, e.angle * kPi / 180, sweep * kPi / 180};
            const Point2 from = PointAt(arc, arc.start), to = PointAt(arc, arc.start + arc.sweep);
            // A whole circle has no ends to meet others at.
            if (!Same(from, to)) curves.push_back({from, to, BulgeOfSweep(arc.sweep)});
        }
    }
    return curves;
}

std::optional<Region> SmallestRegionAround(const std::vector<Curve>& curves, Point2 inside) {
    const Graph g = GraphOf(Pieces(curves));
    std::vector<bool> traced(g.halves.size(), false);
    std::optional<Region> best;
    double bestArea = 0;
    for (size_t start = 0; start < g.halves.size(); ++start) {
        if (traced[start]) continue;
        std::vector<size_t> face;
        for (size_t h = start; !traced[h]; h = NextRoundFace(g, h)) {
            traced[h] = true;
            face.push_back(h);
        }
        Region region = RingOf(g, face);
        // Faces run with their inside on the left: the outside of every
        // connected set of objects comes round clockwise.
        const double area = SignedRegionArea(region);
        if (area <= 0 || !RegionContains(region, inside)) continue;
        if (!best || area < bestArea) {
            best = std::move(region);
            bestArea = area;
        }
    }
    return best;
}

}  // namespace zelkan::standin
