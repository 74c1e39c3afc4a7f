#include "app/parcel_pick.h"

#include <cmath>
#include <string>

#include "engine/arc_segments.h"

namespace zelkan {

namespace {

struct PlanePoint {
    long double x = 0;
    long double y = 0;
};

// A drawing point in the plane of the user's system, as the run turns the
// boundary's corners.
PlanePoint InUcs(const TAcadPoint& p, const Ucs& ucs) {
    const long double dx = p.x - ucs.origin.x, dy = p.y - ucs.origin.y, dz = p.z - ucs.origin.z;
    return {ucs.xAxis.x * dx + ucs.xAxis.y * dy + ucs.xAxis.z * dz, ucs.yAxis.x * dx + ucs.yAxis.y * dy + ucs.yAxis.z * dz};
}

// Whether p lies in the circular segment between the arc and its chord:
// within the radius, on the side of the chord where the arc bulges.
bool InSegment(const PlanePoint& p, const PlanePoint& a, const PlanePoint& b, long double bulge) {
    const ArcShape arc = ArcOfSide(TAcadPoint{a.x, a.y, 0}, TAcadPoint{b.x, b.y, 0}, bulge);
    const long double right = (p.x - a.x) * (b.y - a.y) - (p.y - a.y) * (b.x - a.x);
    const bool arcSide = bulge > 0 ? right > 0 : right < 0;
    return arcSide && std::hypot(p.x - arc.centre.x, p.y - arc.centre.y) < arc.radius;
}

}  // namespace

bool BoundarySurroundsPick(const EngineTables& t, const Ucs& ucs, std::string_view lastPoint) {
    if (t.xynum < 3) return false;
    const TAcadPoint picked = PointFromVarValue(std::string(lastPoint));
    bool inside = false;
    // A system seen from below turns every arc the other way.
    const long double turn = ucs.xAxis.x * ucs.yAxis.y - ucs.xAxis.y * ucs.yAxis.x < 0 ? -1 : 1;
    PlanePoint a = InUcs(t.xy[static_cast<size_t>(t.xynum)], ucs);
    long double bulge = t.bulge[static_cast<size_t>(t.xynum)];
    for (int32_t v = 1; v <= t.xynum; ++v) {
        const PlanePoint b = InUcs(t.xy[static_cast<size_t>(v)], ucs);
        // Even-odd: the sides that a ray from the point to the right crosses.
        if ((a.y > picked.y) != (b.y > picked.y)) {
            const long double crossing = a.x + (picked.y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (picked.x < crossing) inside = !inside;
        }
        // A curved side adds the segment it bulges out by and takes away the
        // one it cuts in by: either way the point in it changes sides.
        if (bulge != 0 && InSegment({picked.x, picked.y}, a, b, turn * bulge)) inside = !inside;
        a = b;
        bulge = t.bulge[static_cast<size_t>(v)];
    }
    return inside;
}

}  // namespace zelkan
