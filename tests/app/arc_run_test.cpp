// A run on a parcel with curved sides: the coordinate area holds the arcs'
// segments, and the triangles are chosen against the area they leave.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/measurement_run.h"
#include "engine/arc_segments.h"
#include "geometry/errors.h"
#include "geometry/file_io.h"
#include "geometry/text_helpers.h"
#include "support/test_files.h"

namespace zelkan {
namespace {

constexpr long double kPi = 3.141592653589793238462643383279502884L;

class ArcRun : public testing::Test {
protected:
    RunResult Measure(std::vector<TAcadPoint> corners, std::vector<long double> bulges, SearchMode mode) {
        RunRequest request;
        request.corners = std::move(corners);
        request.bulges = std::move(bulges);
        request.runScript = folder.File("170412093005.scr");
        request.searchMode = mode;
        SilentSearchControl control;
        SteadyMillisecondClock clock;
        return MeasureParcel(*state, settings, request, control, clock);
    }
    std::unique_ptr<MeasurementState> state = std::make_unique<MeasurementState>();
    SanshaSettings settings;
    test::ScratchFolder folder;
};

// 20 x 15 with its street corner cut by a 3 m arc of 90° (a 隅切り) and a
// shallow arc cutting into the back side.
const long double kQuarter = std::tan(kPi / 8);
const std::vector<TAcadPoint> kCornerLot = {{0, 0, 0}, {20, 0, 0}, {20, 12, 0}, {17, 15, 0}, {0, 15, 0}};

TEST_F(ArcRun, TheCoordinateAreaHoldsEverySegment) {
    const long double corner = 4.5L * (kPi / 2 - 1);
    // The back side (0,15) -> (0,0) bent 0.5 m into the lot.
    const long double sag = 0.5L, half = 7.5L;
    const long double radius = (half * half + sag * sag) / (2 * sag);
    const long double angle = 2 * std::asin(half / radius);
    const long double back = radius * radius / 2 * (angle - std::sin(angle));
    const RunResult r = Measure(kCornerLot, {0, 0, kQuarter, 0, -sag / half}, SearchMode::Closest);
    ASSERT_EQ(r.outcome, RunOutcome::Drawn);
    EXPECT_EQ(r.segments, 2);
    EXPECT_NEAR(r.menkei, static_cast<double>(300 - 4.5L + corner - back), 1e-9);
    // The chord polygon is divided as ever: its triangles cover it.
    EXPECT_EQ(r.trinum, 3);
    EXPECT_TRUE(r.cover.covers);
    const std::vector<TSegment>& s = state->tables.segments;
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(Trimmed(s[0].areaText), "2.5686");
    EXPECT_EQ(s[0].sign, 1);
    EXPECT_EQ(s[1].sign, -1);
    // No exact decimal of an area with arcs: the modes compare in extended precision.
    EXPECT_FALSE(r.menkeiDecimal);
}

TEST_F(ArcRun, WithoutArcsTheAreaIsTheDecimalOfTheCorners) {
    const RunResult r = Measure(kCornerLot, {}, SearchMode::Closest);
    ASSERT_EQ(r.outcome, RunOutcome::Drawn);
    EXPECT_EQ(r.segments, 0);
    EXPECT_DOUBLE_EQ(r.menkei, 295.5);
    EXPECT_TRUE(r.menkeiDecimal);
}

TEST_F(ArcRun, ArcsAloneMakeNoParcel) {
    // A circle drawn as two half circles: two corners.
    try {
        Measure({{0, 0, 0}, {10, 0, 0}}, {1, 1}, SearchMode::Closest);
        FAIL() << "not refused";
    } catch (const InvalidInputError& e) {
        EXPECT_EQ(std::string(e.what()), "筆界が円弧だけで、構成点が 3 点に足りません（構成点 2 点）");
    }
}

TEST_F(ArcRun, AnArcAndOneStraightSideMakeNoParcelEither) {
    try {
        Measure({{0, 0, 0}, {10, 0, 0}}, {1, 0}, SearchMode::Closest);
        FAIL() << "not refused";
    } catch (const InvalidInputError& e) {
        EXPECT_EQ(std::string(e.what()), "筆界が円弧と線分 1 本だけで、構成点が 3 点に足りません（構成点 2 点）");
    }
}

TEST_F(ArcRun, ABulgeOfDrawingNoiseIsAStraightSide) {
    // 1e-16 of a 15 m side stands off it by far less than a millimetre.
    const RunResult r = Measure(kCornerLot, {0, 0, 0, 0, 1e-16L}, SearchMode::Closest);
    ASSERT_EQ(r.outcome, RunOutcome::Drawn);
    EXPECT_EQ(r.segments, 0);
    EXPECT_DOUBLE_EQ(r.menkei, 295.5);
}

TEST_F(ArcRun, AnArcAcrossTheLotIsRefusedBeforeAnythingIsWritten) {
    EXPECT_THROW(Measure({{0, 0, 0}, {10, 0, 0}, {10, 4, 0}, {0, 4, 0}}, {0, -3, 0, 0}, SearchMode::Closest),
                 InvalidInputError);
    EXPECT_FALSE(std::filesystem::exists(PathFromUtf8(folder.File("170412093005res.dxf"))));
}

}  // namespace
}  // namespace zelkan
