// Whether the polyline the CAD exported surrounds the point the user
// picked, given in the user's coordinate system.
#include "app/parcel_pick.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "support/parcels.h"

namespace zelkan {
namespace {

// The test loads a 10 by 10 square into the tables, then asks about each point, typed as text in
// the given Ucs, whether the square surrounds it. In moved, the origin sits at drawing (100,200),
// so the typed -95,-195 lands on drawing (5,5), which is inside. The typed 5,5 lands on (105,205),
// which is outside.
TEST(ParcelPick, ThePolylineMustSurroundThePickedPoint) {
    auto t = std::make_unique<EngineTables>();
    sample::SetParcel(*t, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    const Ucs world{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const Ucs moved{{100, 200, 0}, {1, 0, 0}, {0, 1, 0}};
    // Each Ucs is given as origin, x axis, then y axis. In turned, the typed (2,-5) maps to
    // 2*(0,1) + -5*(-1,0) = (5,2), which is inside. The typed (5,2) maps to (-2,5), which is
    // outside the square.
    const Ucs turned{{0, 0, 0}, {0, 1, 0}, {-1, 0, 0}};  // x along the drawing's y
    // The last point is the text form "x,y,z", with or without decimals. Both forms must parse
    // alike.
    const struct {
        const char* name;
        Ucs ucs;
        const char* lastPoint;
        bool surrounds;
    } cases[] = {
        {"inside", world, "5.0000,5.0000,0.0000", true},
        {"beside it", world, "15.0000,5.0000,0.0000", false},
        {"far away", world, "-33900,-11900,0", false},
        {"inside, from a moved origin", moved, "-95,-195,0", true},
        {"the drawing's point in a moved system", moved, "5,5,0", false},
        {"inside, in a turned system", turned, "2,-5,0", true},
        {"the drawing's point in a turned system", turned, "5,2,0", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BoundarySurroundsPick(*t, c.ucs, c.lastPoint), c.surrounds);
    }
    // Two corners surround nothing.
    t->xynum = 2;
    EXPECT_FALSE(BoundarySurroundsPick(*t, world, "5,5,0"));
}

// Each case puts a bulge on the square's right side, from (10,0) to (10,10), and shows that points
// between the chord and the arc change sides.
TEST(ParcelPick, ACurvedSideMovesTheBoundary) {
    auto t = std::make_unique<EngineTables>();
    sample::SetParcel(*t, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    const Ucs world{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // The mirrored y axis points along the drawing's -y, so the typed (11,-5) is the drawing point
    // (11,5).
    const Ucs mirrored{{0, 0, 0}, {1, 0, 0}, {0, -1, 0}};
    // The right side as a quarter circle: out to x = 12.07, or in to 7.93.
    const long double quarter = std::tan(3.14159265358979323846L / 8);
    const struct {
        const char* name;
        long double bulge;
        Ucs ucs;
        const char* lastPoint;
        bool surrounds;
    } cases[] = {
        {"in the segment bulging out", quarter, world, "11,5,0", true},
        {"beyond the arc", quarter, world, "12.5,5,0", false},
        {"in the polygon beside it", quarter, world, "9,5,0", true},
        {"in the segment cut away", -quarter, world, "9,5,0", false},
        {"inside the arc cutting in", -quarter, world, "7,5,0", true},
        {"in the segment, in a mirrored system", quarter, mirrored, "11,-5,0", true},
        {"beyond the arc, in a mirrored system", quarter, mirrored, "12.5,-5,0", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case overwrites this one entry, so no bulge carries over from the case before.
        t->bulge[2] = c.bulge;
        EXPECT_EQ(BoundarySurroundsPick(*t, c.ucs, c.lastPoint), c.surrounds);
    }
}

}  // namespace
}  // namespace zelkan
