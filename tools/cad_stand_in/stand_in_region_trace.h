#pragma once
// The regions that separate LINE and ARC objects bound, as the CAD's
// BOUNDARY finds them: the objects meet at their ends, or one's end lies on
// another (which then counts as two pieces there).
#include <optional>
#include <vector>

#include "stand_in_arcs.h"

namespace zelkan::standin {

// A straight piece (bulge 0) or an arc from one end to the other.
struct Curve {
    Point2 from;
    Point2 to;
    double bulge = 0;
};

// The LINE and ARC objects of a list, as curves.
std::vector<Curve> CurvesOf(const std::vector<Entity>& entities);

// The smallest region the curves close around the point, its vertices
// counter-clockwise from the lowest (then leftmost), each with the bulge of
// the side leaving it; none when no closed region holds the point.
std::optional<Region> SmallestRegionAround(const std::vector<Curve>& curves, Point2 inside);

}  // namespace zelkan::standin
