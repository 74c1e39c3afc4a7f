#include "engine/arc_segments.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <optional>
#include <vector>

#include "engine/boundary_shape.h"
#include "geometry/errors.h"
#include "geometry/rounding.h"
#include "geometry/text_helpers.h"

namespace zelkan {

namespace {

constexpr long double kPi = std::numbers::pi_v<long double>;

size_t At(int32_t v) { return static_cast<size_t>(v); }

std::string SideName(int32_t from, int32_t n) { return std::to_string(from) + "-" + std::to_string(from == n ? 1 : from + 1); }

// A side as the crossing check sees it: a chord, and its arc where it has one.
struct Side {
    int32_t number = 0;
    TAcadPoint a, b;
    std::optional<ArcShape> arc;
    long double bulge = 0;
};

// Whether p, a point of the arc's circle, lies on the arc: on the side of
// the chord where the arc bulges (its ends on the chord count).
bool OnArc(const Side& s, const TAcadPoint& p, long double tolerance) {
    const long double dx = s.b.x - s.a.x, dy = s.b.y - s.a.y;
    const long double len = std::hypot(dx, dy);
    // Positive to the right of a→b, where a positive bulge puts the arc.
    const long double right = ((p.x - s.a.x) * dy - (p.y - s.a.y) * dx) / len;
    return (s.bulge > 0 ? right : -right) >= -tolerance;
}

bool OnChord(long double t, long double slack) { return t >= -slack && t <= 1 + slack; }

// The points the circle of arc side s has in common with straight side q.
std::vector<TAcadPoint> ArcLinePoints(const Side& s, const Side& q, long double tolerance) {
    const ArcShape& c = *s.arc;
    const long double dx = q.b.x - q.a.x, dy = q.b.y - q.a.y;
    const long double fx = q.a.x - c.centre.x, fy = q.a.y - c.centre.y;
    const long double a = dx * dx + dy * dy;
    const long double b = 2 * (fx * dx + fy * dy);
    const long double cc = fx * fx + fy * fy - c.radius * c.radius;
    long double disc = b * b - 4 * a * cc;
    // disc is 4a(R² − h²) for the centre's distance h from the side's line:
    // a side that passes within the tolerance of the circle touches it.
    const long double graze = 8 * a * c.radius * tolerance;
    if (disc < -graze) return {};
    disc = std::max(disc, 0.0L);
    const long double root = std::sqrt(disc);
    const long double slack = tolerance / std::sqrt(a);
    std::vector<TAcadPoint> points;
    for (const long double t : {(-b - root) / (2 * a), (-b + root) / (2 * a)}) {
        if (!OnChord(t, slack)) continue;
        const TAcadPoint p{q.a.x + t * dx, q.a.y + t * dy, 0};
        if (OnArc(s, p, tolerance)) points.push_back(p);
    }
    return points;
}

// The points the arcs of sides s and q have in common.
std::vector<TAcadPoint> ArcArcPoints(const Side& s, const Side& q, long double tolerance) {
    const ArcShape &c1 = *s.arc, &c2 = *q.arc;
    const long double dx = c2.centre.x - c1.centre.x, dy = c2.centre.y - c1.centre.y;
    const long double d = std::hypot(dx, dy);
    // Arcs of one circle (a curve split at a corner) meet only at their ends.
    if (d <= tolerance) return {};
    if (d > c1.radius + c2.radius + tolerance || d < std::fabs(c1.radius - c2.radius) - tolerance) return {};
    const long double along = (c1.radius * c1.radius - c2.radius * c2.radius + d * d) / (2 * d);
    const long double h = std::sqrt(std::max(c1.radius * c1.radius - along * along, 0.0L));
    const TAcadPoint base{c1.centre.x + along * dx / d, c1.centre.y + along * dy / d, 0};
    std::vector<TAcadPoint> points;
    for (const long double sign : {-1.0L, 1.0L}) {
        const TAcadPoint p{base.x - sign * h * dy / d, base.y + sign * h * dx / d, 0};
        if (OnArc(s, p, tolerance) && OnArc(q, p, tolerance)) points.push_back(p);
    }
    return points;
}

bool Near(const TAcadPoint& p, const TAcadPoint& q, long double tolerance) {
    return std::hypot(p.x - q.x, p.y - q.y) <= tolerance;
}

// An arc of (all but) a full turn, or of a radius beyond any survey, is
// no boundary: its figures would be noise.
void RefuseOutsizeArc(const Side& s, int32_t n) {
    if (AngleSeconds(s.arc->angle) >= 360 * 3600)
        throw InvalidInputError("筆界の円弧がほぼ一周しています: 辺 " + SideName(s.number, n) + " の円弧");
    if (!(s.arc->radius <= kMaxCoordinate))
        throw InvalidInputError("筆界の円弧の半径が大きすぎます（±1e10 まで）: 辺 " + SideName(s.number, n) + " の円弧");
}

// The curve must run the same way round as its chords: where an arc cutting
// in sweeps round the whole chord polygon, the parcel lies outside the
// polygon, and no table of triangles less segments measures it.
void RefuseWrappingArcs(const std::vector<Side>& sides, long double chordArea, int32_t n) {
    long double total = chordArea;
    const Side* widest = nullptr;
    for (const Side& s : sides) {
        if (!s.arc) continue;
        total += s.arc->signedArea;
        const bool against = (s.arc->signedArea > 0) != (chordArea > 0);
        if (against && (widest == nullptr || std::fabs(s.arc->signedArea) > std::fabs(widest->arc->signedArea))) widest = &s;
    }
    if (widest != nullptr && (total == 0 || (total > 0) != (chordArea > 0)))
        throw InvalidInputError("筆界の円弧が弦の多角形を囲んでいます: 辺 " + SideName(widest->number, n) + " の円弧");
}

[[noreturn]] void RefuseArc(int32_t arcSide, int32_t other, bool otherIsArc, int32_t n) {
    throw InvalidInputError("筆界の円弧が交差しています: 辺 " + SideName(arcSide, n) + " の円弧と辺 " +
                            SideName(other, n) + (otherIsArc ? " の円弧" : ""));
}

}  // namespace

long double SegmentArea(long double radius, long double angle) {
    // θ − sin θ loses its digits to cancellation for a flat arc: its series.
    long double excess;
    if (angle < 1e-2L) {
        const long double t2 = angle * angle;
        excess = angle * t2 / 6 * (1 - t2 / 20 * (1 - t2 / 42 * (1 - t2 / 72)));
    } else {
        excess = angle - std::sin(angle);
    }
    return radius * radius / 2 * excess;
}

ArcShape ArcOfSide(const TAcadPoint& a, const TAcadPoint& b, long double bulge) {
    ArcShape s;
    const long double dx = b.x - a.x, dy = b.y - a.y;
    s.chord = std::hypot(dx, dy);
    s.angle = 4 * std::atan(std::fabs(bulge));
    // c / (2 sin(θ/2)) without the sine, which turns negative where θ
    // rounds past a full turn.
    s.radius = s.chord * (1 + bulge * bulge) / (4 * std::fabs(bulge));
    // The arc's middle lies the sagitta (b·c/2) to the right of a→b for a
    // positive bulge, and the centre R back from it.
    const long double rightX = dy / s.chord, rightY = -dx / s.chord;
    const long double sagitta = bulge * s.chord / 2;
    const long double mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2;
    s.middle = TAcadPoint{mx + rightX * sagitta, my + rightY * sagitta, 0};
    const long double toCentre = sagitta - (bulge > 0 ? s.radius : -s.radius);
    s.centre = TAcadPoint{mx + rightX * toCentre, my + rightY * toCentre, 0};
    s.signedArea = (bulge > 0 ? 1 : -1) * SegmentArea(s.radius, s.angle);
    return s;
}

bool HasArcs(const EngineTables& t) {
    for (int32_t v = 1; v <= t.xynum; ++v)
        if (t.bulge[At(v)] != 0) return true;
    return false;
}

void CheckArcSides(const EngineTables& t) {
    const int32_t n = t.xynum;
    for (int32_t v = 1; v <= n; ++v)
        if (!std::isfinite(t.bulge[At(v)]))
            throw InvalidInputError("構成点 " + std::to_string(v) + " の円弧のふくらみが数ではありません");
    if (n < 2 || !HasArcs(t)) return;
    std::vector<Side> sides(At(n) + 1);
    for (int32_t v = 1; v <= n; ++v) {
        Side& s = sides[At(v)];
        s.number = v;
        s.a = t.xy[At(v)];
        s.b = t.xy[At(v == n ? 1 : v + 1)];
        s.bulge = t.bulge[At(v)];
        if (s.bulge != 0) {
            s.arc = ArcOfSide(s.a, s.b, s.bulge);
            RefuseOutsizeArc(s, n);
        }
    }
    const long double tolerance = CoincidenceTolerance(t);
    // A neighbour meets an arc at their common corner, often along one
    // tangent: points that close to it are that corner.
    const long double cornerTolerance = tolerance * 1e3L;
    for (int32_t i = 1; i <= n; ++i) {
        const Side& s = sides[At(i)];
        if (!s.arc) continue;
        for (int32_t j = 1; j <= n; ++j) {
            const Side& q = sides[At(j)];
            if (j == i || (q.arc && j < i)) continue;
            const std::vector<TAcadPoint> points = q.arc ? ArcArcPoints(s, q, tolerance) : ArcLinePoints(s, q, tolerance);
            for (const TAcadPoint& p : points) {
                const bool shared = (j == (i == n ? 1 : i + 1) && Near(p, s.b, cornerTolerance)) ||
                                    (i == (j == n ? 1 : j + 1) && Near(p, s.a, cornerTolerance));
                if (!shared) RefuseArc(i, j, q.arc.has_value(), n);
            }
        }
    }
    RefuseWrappingArcs(sides, SignedDoubleArea(t) / 2, n);
}

int32_t StraightenFlatArcs(EngineTables& t) {
    const int32_t n = t.xynum;
    if (n < 2 || !HasArcs(t)) return 0;
    const long double tolerance = CoincidenceTolerance(t);
    int32_t straightened = 0;
    for (int32_t v = 1; v <= n; ++v) {
        long double& bulge = t.bulge[At(v)];
        if (bulge == 0 || !std::isfinite(bulge)) continue;
        const long double sagitta = std::fabs(bulge) * Distance(t.xy[At(v)], t.xy[At(v == n ? 1 : v + 1)]) / 2;
        if (sagitta <= tolerance) {
            bulge = 0;
            ++straightened;
        }
    }
    return straightened;
}

std::string FewCornersWithArcsMessage(const EngineTables& t) {
    int32_t arcs = 0;
    for (int32_t v = 1; v <= t.xynum; ++v) arcs += t.bulge[At(v)] != 0 ? 1 : 0;
    const std::string corners = "（構成点 " + std::to_string(t.xynum) + " 点）";
    return arcs == t.xynum ? "筆界が円弧だけで、構成点が 3 点に足りません" + corners
                           : "筆界が円弧と線分 1 本だけで、構成点が 3 点に足りません" + corners;
}

long double SignedDoubleArea(const EngineTables& t) {
    const int32_t n = t.xynum;
    long double sum = 0;
    for (int32_t v = 1; v <= n; ++v) {
        const TAcadPoint& p = t.xy[At(v)];
        const TAcadPoint& q = t.xy[At(v == n ? 1 : v + 1)];
        sum += p.x * q.y - q.x * p.y;
    }
    return sum;
}

void MeasureSegments(EngineTables& t, const MeasureRules& rules) {
    t.segments.clear();
    const int32_t n = t.xynum;
    if (n < 3 || !HasArcs(t)) return;
    const int orientation = SignedDoubleArea(t) >= 0 ? 1 : -1;
    const long double scale = rules.scale;
    for (int32_t v = 1; v <= n; ++v) {
        const long double bulge = t.bulge[At(v)];
        if (bulge == 0) continue;
        const int32_t to = v == n ? 1 : v + 1;
        const ArcShape arc = ArcOfSide(t.xy[At(v)], t.xy[At(to)], bulge);
        TSegment s;
        s.number = static_cast<int32_t>(t.segments.size()) + 1;
        s.from = v;
        s.to = to;
        s.bulge = bulge;
        s.sign = (bulge > 0 ? 1 : -1) * orientation;
        s.radius = arc.radius / scale;
        s.angle = arc.angle;
        s.chord = arc.chord / scale;
        s.area = SegmentArea(s.radius, s.angle);
        s.radiusText = KetaText(rules.lengthMode, rules.lengthDigits, static_cast<double>(s.radius));
        s.chordText = KetaText(rules.lengthMode, rules.lengthDigits, static_cast<double>(s.chord));
        s.angleSeconds = AngleSeconds(s.angle);
        s.angleText = DmsText(s.angleSeconds);
        // From the printed figures, as a reader of the table recomputes it.
        const long double printed = SegmentArea(StrToReal(s.radiusText), RadiansOfSeconds(s.angleSeconds));
        s.areaText = KetaText(rules.areaMode, rules.areaDigits, static_cast<double>(printed));
        s.doubleAreaText = KetaText(rules.areaMode, rules.areaDigits, static_cast<double>(2 * printed));
        t.segments.push_back(s);
    }
}

long double ExactSegmentSum(const EngineTables& t) {
    long double sum = 0;
    for (const TSegment& s : t.segments) sum += s.sign * s.area;
    return sum;
}

long double PrintedSegmentSum(const EngineTables& t, bool heron) {
    long double sum = 0;
    for (const TSegment& s : t.segments)
        sum += s.sign * (heron ? StrToReal(s.areaText) : StrToReal(s.doubleAreaText) / 2);
    return sum;
}

double TriangleTarget(const EngineTables& t, bool heron) {
    if (t.segments.empty()) return t.menkei;
    return static_cast<double>(static_cast<long double>(t.menkei) - PrintedSegmentSum(t, heron));
}

int64_t AngleSeconds(long double radians) {
    return static_cast<int64_t>(std::floor(radians * 180 * 3600 / kPi + 0.5L));
}

std::string DmsText(int64_t seconds) {
    char text[48];
    std::snprintf(text, sizeof text, "%lld°%02lld′%02lld″", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    return text;
}

long double RadiansOfSeconds(int64_t seconds) { return static_cast<long double>(seconds) * kPi / (180 * 3600); }

std::string SegmentName(const TSegment& s) { return "弓" + std::to_string(s.number); }

}  // namespace zelkan
