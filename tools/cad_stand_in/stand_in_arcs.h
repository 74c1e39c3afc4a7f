#pragma once
// Circular arcs as the stand-in CAD holds them: a polyline side with a bulge
// (tan of a quarter of the central angle, positive where the side turns
// counter-clockwise from its first vertex to its second) or an ARC object,
// and the regions bounded by such sides.
#include <optional>
#include <vector>

#include "stand_in_drawing.h"

namespace zelkan::standin {

struct ArcGeometry {
    Point2 centre;
    double radius = 0;
    double start = 0;  // angle of the first end, radians
    double sweep = 0;  // signed, counter-clockwise positive
};

// The arc of a side with that bulge; none for a straight side or ends that
// coincide.
std::optional<ArcGeometry> ArcOfBulge(Point2 from, Point2 to, double bulge);
double BulgeOfSweep(double sweepRadians);
// How far along the arc the direction from its centre at that angle lies:
// 0 at its start, 1 at its end, beyond 1 where the arc does not reach.
double FractionAlong(const ArcGeometry& arc, double angle);
Point2 PointAt(const ArcGeometry& arc, double angle);
// The direction a side leaves its first vertex in, radians: along the chord,
// turned by half the arc's angle.
double LeavingDirection(Point2 from, Point2 to, double bulge);
// The arc's ends and its points furthest along each axis.
std::vector<Point2> ArcExtremes(const ArcGeometry& arc);

// A closed ring of vertices, each with the bulge of the side leaving it (an
// empty list: every side straight).
struct Region {
    std::vector<Point2> points;
    std::vector<double> bulges;
    double BulgeAt(size_t vertex) const { return vertex < bulges.size() ? bulges[vertex] : 0; }
};

// Even-odd containment that follows the arcs: a point between a side's chord
// and its arc is on the other side of the boundary than the chord says.
bool RegionContains(const Region& region, Point2 p);
// The area enclosed, counter-clockwise positive, arcs included.
double SignedRegionArea(const Region& region);

}  // namespace zelkan::standin
