#pragma once
// A parcel drawn side by side: LINEs and ARCs laid end to end around it, as
// a drawing of one lot often has its street corners (隅切り) as ARCs.
#include <string>
#include <vector>

#include "engine/acad_point.h"

namespace zelkan {

// A LINE or an ARC as a side, in the drawing's axes (x east, y north): its
// ends, and for an arc the bulge from start to end (positive counter-
// clockwise).
struct DrawnSide {
    TAcadPoint start;
    TAcadPoint end;
    long double bulge = 0;
    bool arc = false;
};

// An ARC: centre, radius, and the angles in degrees between which it runs
// counter-clockwise about its extrusion direction. One drawn with the
// extrusion (0, 0, -1) is seen from below: its x and its turn are mirrored.
DrawnSide SideOfArc(const TAcadPoint& centre, long double radius, long double startDegrees, long double endDegrees,
                    bool mirrored);

// The one closed boundary the sides make: corners in the order of the
// first side, and the bulge of the side leaving each. problem says why the
// sides are no such boundary (an end that meets no other, or more than one,
// a side whose ends are one point, loops apart); the corners are then empty.
struct SideLoop {
    std::vector<TAcadPoint> corners;
    std::vector<long double> bulges;
    std::string problem;
};

// Why count sides are too many for one boundary (more than a parcel has
// corners), or "". A drawing's unrelated LINEs are thus refused before they
// are chained.
std::string ProblemOfSideCount(size_t count);

// Ends within a ten-millionth of the drawing's extent meet; where a LINE
// ends there, the corner is its end as written.
SideLoop ChainSides(const std::vector<DrawnSide>& sides);

}  // namespace zelkan
