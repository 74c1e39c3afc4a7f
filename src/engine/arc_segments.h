#pragma once
// Curved sides (a 隅切り, a road on a curve). A side may be a circular arc
// between its two corners, given by its bulge b = tan(θ/4): θ the central
// angle, the sign the arc's turn from the side's first corner to its second
// (positive counter-clockwise in the drawing's own axes, x east and y
// north). The parcel is measured as the polygon of the chords, divided as
// ever, and each arc's circular segment (弓形), (R²/2)(θ − sin θ), is added
// where the arc bulges out of that polygon and taken away where it cuts in.
// The shortcut (2/3)·c·h is never used: it misses a 3 m 隅切り by 0.08 m².
#include <cstdint>
#include <string>

#include "engine/candidates.h"
#include "engine/tables.h"

namespace zelkan {

// An arc in the plane, in the units of its corners.
struct ArcShape {
    long double radius = 0;
    long double angle = 0;  // central angle, radians, 0 < θ < 2π
    long double chord = 0;
    TAcadPoint centre;
    TAcadPoint middle;      // the arc's point halfway between its corners
    long double signedArea = 0;  // the segment, signed as the bulge: what it adds to a counter-clockwise area
};

// The arc from a to b of this bulge (not 0, finite; a and b apart).
ArcShape ArcOfSide(const TAcadPoint& a, const TAcadPoint& b, long double bulge);

// (R²/2)(θ − sin θ), accurate for small angles too.
long double SegmentArea(long double radius, long double angle);

// Whether any side of vertices 1..xynum is an arc.
bool HasArcs(const EngineTables& t);

// Throws InvalidInputError naming the vertex for a bulge that is not a
// finite number; naming the side for an arc of all but a full turn (θ
// printing as 360°) or of a radius beyond kMaxCoordinate, and for an arc
// cutting in that sweeps round the whole polygon of the chords (the curve
// then runs the other way round, and the parcel lies outside that polygon);
// and naming the sides for an arc that crosses or touches another side (a
// neighbour only at their common corner). Sides are named by vertex numbers
// in the order read, as CheckBoundaryShape names them.
void CheckArcSides(const EngineTables& t);

// Arcs that stand off their chord by no more than CoincidenceTolerance are
// the noise of a drawing, not a curve: their bulges become 0, so that they
// print no segment of a radius beyond any survey. Returns how many.
int32_t StraightenFlatArcs(EngineTables& t);

// The message for a boundary with arcs and fewer than three corners: arcs
// alone, or an arc and one straight side.
std::string FewCornersWithArcsMessage(const EngineTables& t);

// Fills t.segments from the arcs of the working order: exact figures in
// measure units, the printed radius, chord and angle, and the printed areas
// from them. Needs the boundary's direction, so after NormalizeVertexOrder.
void MeasureSegments(EngineTables& t, const MeasureRules& rules);

// The chord polygon's signed area (twice, shoelace) in drawing units:
// positive counter-clockwise.
long double SignedDoubleArea(const EngineTables& t);

// What the segments add to the chord polygon, exactly (measure units).
long double ExactSegmentSum(const EngineTables& t);

// What the printed segment rows add to a table's total: the areas for
// Heron's table, half the doubled column for base and height.
long double PrintedSegmentSum(const EngineTables& t, bool heron);

// The area a division's triangles are held against: the coordinate area
// less what the printed segment rows add. menkei itself where there are no
// arcs, so that the area modes compare exactly as before.
double TriangleTarget(const EngineTables& t, bool heron);

// θ to the whole second (half up), and as 度分秒: "90°00′00″".
int64_t AngleSeconds(long double radians);
std::string DmsText(int64_t seconds);
long double RadiansOfSeconds(int64_t seconds);

// The row's name in every table: "弓1".
std::string SegmentName(const TSegment& s);

}  // namespace zelkan
