#include "engine/arc_segments.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/boundary_shape.h"
#include "engine/coordinate_area.h"
#include "geometry/errors.h"
#include "geometry/text_helpers.h"

namespace zelkan {
namespace {

constexpr long double kPi = 3.141592653589793238462643383279502884L;

struct Corner {
    long double x, y, bulge;
};

void Fill(EngineTables& t, const std::vector<Corner>& corners) {
    ResetForRun(t);
    t.xynum = static_cast<int32_t>(corners.size());
    for (size_t v = 0; v < corners.size(); ++v) {
        t.xy[v + 1] = TAcadPoint{corners[v].x, corners[v].y, 0};
        t.bulge[v + 1] = corners[v].bulge;
    }
}

const MeasureRules kRules{1, KetaMode::HalfUp, 2, KetaMode::HalfUp, 4};

// One arc on a 10 x 10 square, the side from (10,0) to (10,10) (or its
// reverse on the clockwise square), against the closed forms of its
// segment: a quarter turn is R = 5√2 and 25(π/2 − 1), a half turn R = 5
// and 12.5π, three quarters R = 5√2 and 25(3π/2 + 1).
struct SquareArcCase {
    const char* what;
    bool clockwise;
    long double bulge;
    long double radius;
    long double angle;
    long double area;
    int32_t sign;
};

class SquareArc : public testing::TestWithParam<SquareArcCase> {};

TEST_P(SquareArc, SegmentAgainstItsClosedForm) {
    const SquareArcCase& c = GetParam();
    EngineTables t;
    if (!c.clockwise) {
        Fill(t, {{0, 0, 0}, {10, 0, c.bulge}, {10, 10, 0}, {0, 10, 0}});
    } else {
        Fill(t, {{0, 0, 0}, {0, 10, 0}, {10, 10, c.bulge}, {10, 0, 0}});
    }
    NormalizeVertexOrder(t);
    MeasureSegments(t, kRules);
    ASSERT_EQ(t.segments.size(), 1u) << c.what;
    const TSegment& s = t.segments[0];
    EXPECT_NEAR(static_cast<double>(s.radius), static_cast<double>(c.radius), 1e-12) << c.what;
    EXPECT_NEAR(static_cast<double>(s.angle), static_cast<double>(c.angle), 1e-15) << c.what;
    EXPECT_NEAR(static_cast<double>(s.area), static_cast<double>(c.area), 1e-12) << c.what;
    EXPECT_EQ(s.sign, c.sign) << c.what;
    EXPECT_NEAR(static_cast<double>(ExactSegmentSum(t)), static_cast<double>(c.sign * c.area), 1e-12) << c.what;
    // The arc's middle lies on its circle, halfway round.
    const ArcShape arc = ArcOfSide(t.xy[static_cast<size_t>(s.from)], t.xy[static_cast<size_t>(s.to)], s.bulge);
    EXPECT_NEAR(static_cast<double>(Distance(arc.middle, arc.centre)), static_cast<double>(c.radius), 1e-12) << c.what;
    EXPECT_NEAR(static_cast<double>(Distance(t.xy[static_cast<size_t>(s.from)], arc.centre)),
                static_cast<double>(c.radius), 1e-12)
        << c.what;
}

const long double kQuarter = std::tan(kPi / 8);
const long double kThreeQuarters = std::tan(3 * kPi / 8);
const long double kRootTwo = std::sqrt(2.0L);

INSTANTIATE_TEST_SUITE_P(
    Cases, SquareArc,
    testing::Values(
        // Counter-clockwise square: a positive bulge turns right of the side, outwards.
        SquareArcCase{"out, counter-clockwise", false, kQuarter, 5 * kRootTwo, kPi / 2, 25 * (kPi / 2 - 1), 1},
        SquareArcCase{"in, counter-clockwise", false, -kQuarter, 5 * kRootTwo, kPi / 2, 25 * (kPi / 2 - 1), -1},
        // Clockwise square: the same bulges turn the other way against the inside.
        SquareArcCase{"in, clockwise", true, kQuarter, 5 * kRootTwo, kPi / 2, 25 * (kPi / 2 - 1), -1},
        SquareArcCase{"out, clockwise", true, -kQuarter, 5 * kRootTwo, kPi / 2, 25 * (kPi / 2 - 1), 1},
        SquareArcCase{"half circle out", false, 1, 5, kPi, 12.5L * kPi, 1},
        SquareArcCase{"more than a half circle out", false, kThreeQuarters, 5 * kRootTwo, 3 * kPi / 2,
                      25 * (3 * kPi / 2 + 1), 1}));

// A corner lot of 20 x 15 whose street corner is cut by a 3 m arc of 90°,
// tangent to both streets (a 隅切り).
std::vector<Corner> CornerLot() {
    return {{0, 0, 0}, {20, 0, 0}, {20, 12, kQuarter}, {17, 15, 0}, {0, 15, 0}};
}

TEST(SegmentRows, PrintedFromThePrintedRadiusAndAngle) {
    EngineTables t;
    Fill(t, CornerLot());
    NormalizeVertexOrder(t);
    MeasureSegments(t, kRules);
    ASSERT_EQ(t.segments.size(), 1u);
    const TSegment& s = t.segments[0];
    EXPECT_EQ(SegmentName(s), "弓1");
    EXPECT_EQ(Trimmed(s.radiusText), "3.00");
    EXPECT_EQ(Trimmed(s.chordText), "4.24");
    EXPECT_EQ(s.angleText, "90°00′00″");
    // (9/2)(π/2 − 1) = 2.568583…; doubled 5.137167…
    EXPECT_EQ(Trimmed(s.areaText), "2.5686");
    EXPECT_EQ(Trimmed(s.doubleAreaText), "5.1372");
    EXPECT_EQ(s.sign, 1);
    EXPECT_NEAR(static_cast<double>(PrintedSegmentSum(t, true)), 2.5686, 1e-12);
    EXPECT_NEAR(static_cast<double>(PrintedSegmentSum(t, false)), 2.5686, 1e-12);
    // The triangles are held against the area less the printed segment.
    t.menkei = 300 - 4.5 + static_cast<double>(s.area);
    EXPECT_NEAR(TriangleTarget(t, true), 295.5 + static_cast<double>(s.area) - 2.5686, 1e-12);
}

TEST(SegmentRows, TheRadiusAsPrintedMakesTheArea) {
    // A radius of 2.996 m prints as 3.00: the printed area is 3.00's, not
    // the exact one's, so that the table recomputes.
    EngineTables t;
    const long double r = 2.996L;
    Fill(t, {{0, 0, 0}, {20, 0, 0}, {20, 15 - r, kQuarter}, {20 - r, 15, 0}, {0, 15, 0}});
    NormalizeVertexOrder(t);
    MeasureSegments(t, kRules);
    ASSERT_EQ(t.segments.size(), 1u);
    EXPECT_EQ(Trimmed(t.segments[0].radiusText), "3.00");
    EXPECT_EQ(Trimmed(t.segments[0].areaText), "2.5686");
    EXPECT_LT(t.segments[0].area, 2.5686L - 0.005L);
}

TEST(SegmentRows, DegreesMinutesSeconds) {
    EXPECT_EQ(DmsText(AngleSeconds(kPi / 2)), "90°00′00″");
    EXPECT_EQ(DmsText(AngleSeconds(kPi)), "180°00′00″");
    EXPECT_EQ(DmsText(3600 * 12 + 60 * 5 + 7), "12°05′07″");
    // Half a second rounds up.
    EXPECT_EQ(AngleSeconds(RadiansOfSeconds(10) + kPi / (180 * 3600 * 2) + 1e-15L), 11);
    EXPECT_NEAR(static_cast<double>(SegmentArea(1, 1e-3L)), static_cast<double>((1e-3L - std::sin(1e-3L)) / 2), 1e-22);
}

TEST(ArcBulges, TravelWithTheirVertexIntoTheWorkingOrder) {
    EngineTables t;
    // Starts at (20, 0): the working order starts at the smallest x.
    Fill(t, {{20, 0, 0}, {20, 12, kQuarter}, {17, 15, 0}, {0, 15, 0}, {0, 0, 0}});
    NormalizeVertexOrder(t);
    ASSERT_EQ(t.xy[1].x, 0);
    ASSERT_EQ(t.xy[1].y, 0);
    EXPECT_EQ(t.xy[3].x, 20);
    EXPECT_EQ(t.bulge[3], kQuarter);
    EXPECT_EQ(t.bulge[5 + 3], kQuarter);
    for (int32_t v : {1, 2, 4, 5}) EXPECT_EQ(t.bulge[static_cast<size_t>(v)], 0) << v;
}

TEST(ArcBulges, ARepeatedCornerKeepsTheSideThatLeavesIt) {
    EngineTables t;
    Fill(t, {{0, 0, 0}, {20, 0, 0}, {20, 12, 0.5L}, {20, 12, kQuarter}, {17, 15, 0}, {0, 15, 0}, {0, 0, 0}});
    EXPECT_EQ(DropRepeatedVertices(t), 2);
    ASSERT_EQ(t.xynum, 5);
    EXPECT_EQ(t.bulge[3], kQuarter);
    EXPECT_EQ(t.bulge[4], 0);
    EXPECT_EQ(t.bulge[5], 0);
}

TEST(ArcBulges, OnlyArcsThatStandOffTheirChordAreKept) {
    EngineTables t;
    // Sagittas of 5e-16 m and 5e-3 m on 10 m sides of a 10 m lot.
    Fill(t, {{0, 0, 1e-16L}, {10, 0, 1e-3L}, {10, 10, 1e-320L}, {0, 10, 0}});
    EXPECT_EQ(StraightenFlatArcs(t), 2);
    EXPECT_EQ(t.bulge[1], 0);
    EXPECT_EQ(t.bulge[2], 1e-3L);
    EXPECT_EQ(t.bulge[3], 0);
}

TEST(ArcBulges, AMirroredCoordinateSystemTurnsTheArcs) {
    EngineTables t;
    Fill(t, CornerLot());
    VerticesToUcs(t, TAcadPoint{0, 0, 0}, TAcadPoint{1, 0, 0}, TAcadPoint{0, -1, 0});
    EXPECT_EQ(t.bulge[3], -kQuarter);
    NormalizeVertexOrder(t);
    MeasureSegments(t, kRules);
    ASSERT_EQ(t.segments.size(), 1u);
    EXPECT_EQ(t.segments[0].sign, 1);  // still bulging out of the lot
}

// Boundaries an arc makes impossible, each refused naming the sides.
struct RefusedCase {
    const char* what;
    std::vector<Corner> corners;
    const char* message;
};

class RefusedArcs : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedArcs, NameTheSides) {
    const RefusedCase& c = GetParam();
    EngineTables t;
    Fill(t, c.corners);
    try {
        CheckArcSides(t);
        FAIL() << c.what << ": not refused";
    } catch (const InvalidInputError& e) {
        EXPECT_EQ(std::string(e.what()), c.message) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedArcs,
    testing::Values(
        // A deep arc cutting in from the right side reaches the left one.
        RefusedCase{"cuts in across the lot", {{0, 0, 0}, {10, 0, -3}, {10, 4, 0}, {0, 4, 0}},
                    "筆界の円弧が交差しています: 辺 2-3 の円弧と辺 1-2"},
        RefusedCase{"bulges out across its neighbours",
                    {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {9, 10, 0}, {9, 1, 1.5L}, {1, 1, 0}, {1, 10, 0}, {0, 10, 0}},
                    "筆界の円弧が交差しています: 辺 5-6 の円弧と辺 4-5"},
        RefusedCase{"two arcs cutting in meet", {{0, 0, -0.8L}, {10, 0, 0}, {10, 6, -0.8L}, {0, 6, 0}},
                    "筆界の円弧が交差しています: 辺 1-2 の円弧と辺 3-4 の円弧"},
        // Cutting in by 287°, the arc sweeps round the whole triangle of chords.
        RefusedCase{"wraps round the chords", {{0, 0, -3}, {10, 0, 0}, {5, 1, 0}},
                    "筆界の円弧が弦の多角形を囲んでいます: 辺 1-2 の円弧"},
        RefusedCase{"all but a full turn", {{0, 0, 0}, {10, 0, 1e300L}, {10, 10, 0}},
                    "筆界の円弧がほぼ一周しています: 辺 2-3 の円弧"},
        RefusedCase{"a radius beyond any survey", {{0, 0, 0}, {10, 0, 1e-12L}, {10, 10, 0}},
                    "筆界の円弧の半径が大きすぎます（±1e10 まで）: 辺 2-3 の円弧"},
        RefusedCase{"a bulge that is no number", {{0, 0, 0}, {10, 0, NAN}, {10, 10, 0}},
                    "構成点 2 の円弧のふくらみが数ではありません"},
        RefusedCase{"a bulge beyond every number", {{0, 0, 0}, {10, 0, 0}, {10, 10, INFINITY}},
                    "構成点 3 の円弧のふくらみが数ではありません"}));

TEST(ArcSides, TangentArcsAndArcsOfOneCircleAreAccepted) {
    EngineTables t;
    Fill(t, CornerLot());
    EXPECT_NO_THROW(CheckArcSides(t));
    // A keyhole: three quarters of a circle cut into the bottom side.
    Fill(t, {{0, 0, 0}, {9, 0, -kThreeQuarters}, {11, 0, 0}, {20, 0, 0}, {20, 20, 0}, {0, 20, 0}});
    EXPECT_NO_THROW(CheckArcSides(t));
    // A road curve split at a boundary point: two arcs of one circle.
    const long double eighth = std::tan(kPi / 16);
    const long double r = 3, s = std::sqrt(0.5L);
    Fill(t, {{0, 0, 0}, {20, 0, 0}, {20, 12, eighth}, {17 + r * s, 12 + r * s, eighth}, {17, 15, 0}, {0, 15, 0}});
    EXPECT_NO_THROW(CheckArcSides(t));
    NormalizeVertexOrder(t);
    MeasureSegments(t, kRules);
    ASSERT_EQ(t.segments.size(), 2u);
    EXPECT_NEAR(static_cast<double>(ExactSegmentSum(t)),
                static_cast<double>(9 * (kPi / 4 - std::sin(kPi / 4))), 1e-12);
}

}  // namespace
}  // namespace zelkan
