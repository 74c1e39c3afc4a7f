// The stand-in CAD's BOUNDARY where a parcel has a curved side: the traced
// polyline keeps the arc as a bulge, whether the drawing holds it as a
// polyline's bulge or as an ARC between LINEs, and the export carries it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "boundary/dxf_boundary_reader.h"
#include "cad/cad_procedures.h"
#include "command_interpreter.h"
#include "geometry/file_io.h"
#include "in_process_cad.h"
#include "stand_in_drawing.h"
#include "stand_in_export.h"
#include "support/test_files.h"

namespace zelkan {
namespace {

using standin::Drawing;
using standin::Entity;
using standin::EntityKind;
using standin::Point2;

// The bulge of a quarter circle, counter-clockwise.
const double kQuarter = std::tan(3.14159265358979323846 / 8);

Drawing FixtureDrawing(const char* name) {
    return Drawing::FromDxf(ReadFileBytes(test::FixturePath(std::string("cad/") + name)));
}

struct Traced {
    std::vector<Point2> points;
    std::vector<double> bulges;  // one per vertex
};

std::optional<Traced> BoundaryAround(Drawing& drawing, Point2 inside) {
    const size_t before = drawing.entities().size();
    if (!drawing.CreateBoundaryAround(inside)) {
        EXPECT_EQ(drawing.entities().size(), before);
        return std::nullopt;
    }
    const Entity& boundary = *drawing.Last();
    EXPECT_EQ(boundary.kind, EntityKind::Polyline);
    EXPECT_TRUE(boundary.closed);
    Traced traced{boundary.points, {}};
    for (size_t v = 0; v < boundary.points.size(); ++v) traced.bulges.push_back(boundary.BulgeAt(v));
    return traced;
}

constexpr const char* kLinesAndArc = "corner_lot_of_lines_and_an_arc.dxf";
constexpr const char* kPolylines = "corner_lots_as_polylines_with_bulges.dxf";

TEST(StandInCurvedBoundary, TracesTheRegionAroundTheClickWithItsArcs) {
    const std::vector<Point2> cornerLot = {{0, 0}, {20, 0}, {20, 12}, {17, 15}, {0, 15}};
    const std::vector<double> cornerBulges = {0, 0, kQuarter, 0, 0};
    const struct {
        const char* name;
        const char* drawing;
        Point2 click;
        std::optional<Traced> expected;
    } cases[] = {
        {"lines and an arc", kLinesAndArc, {10, 7}, Traced{cornerLot, cornerBulges}},
        // Beyond the chord, within the arc: still the corner lot.
        {"lines and an arc, in the bulge", kLinesAndArc, {19, 14}, Traced{cornerLot, cornerBulges}},
        // Beyond the chord and beyond the arc: in no lot.
        {"lines and an arc, past the arc", kLinesAndArc, {19.5, 14.5}, std::nullopt},
        // The neighbour shares the west side; the long south and north lines
        // end past the shared corners.
        {"the neighbour of lines", kLinesAndArc, {-6, 7}, Traced{{{-12, 0}, {0, 0}, {0, 15}, {-12, 15}}, {0, 0, 0, 0}}},
        // A polyline keeps its vertices as drawn, clockwise here: its arc
        // turns clockwise.
        {"a light polyline's bulge", kPolylines, {19, 14},
         Traced{{{0, 0}, {0, 15}, {17, 15}, {20, 12}, {20, 0}}, {0, 0, -0.41421356237309503, 0, 0}}},
        // An old-style polyline whose west side's arc cuts into the lot: a
        // click between that chord and arc is outside it.
        {"in the cut of an old polyline's arc", kPolylines, {31, 7.5}, std::nullopt},
        {"an old polyline's bulge", kPolylines, {33, 7.5},
         Traced{{{30, 0}, {45, 0}, {45, 15}, {30, 15}}, {0, 0, 0, -0.25}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Drawing drawing = FixtureDrawing(c.drawing);
        const std::optional<Traced> traced = BoundaryAround(drawing, c.click);
        ASSERT_EQ(traced.has_value(), c.expected.has_value());
        if (!traced) continue;
        ASSERT_EQ(traced->points.size(), c.expected->points.size());
        for (size_t v = 0; v < traced->points.size(); ++v) {
            SCOPED_TRACE(v);
            EXPECT_NEAR(traced->points[v].x, c.expected->points[v].x, 1e-9);
            EXPECT_NEAR(traced->points[v].y, c.expected->points[v].y, 1e-9);
            EXPECT_NEAR(traced->bulges[v], c.expected->bulges[v], 1e-12);
        }
    }
}

// The region closed by lines alone is found too; an arc of its own (a whole
// circle) closes nothing to meet, and the lot inside a larger closed
// polyline is still the smaller one.
TEST(StandInCurvedBoundary, TheSmallestRegionWinsAmongPolylinesAndLines) {
    Drawing drawing;
    const auto add = [&](EntityKind kind, std::vector<Point2> points, double size = 0, double from = 0,
                         double to = 0, bool closed = false) {
        Entity e;
        e.kind = kind;
        e.points = std::move(points);
        e.size = size;
        e.angle = from;
        e.endAngle = to;
        e.closed = closed;
        drawing.Add(e);
    };
    add(EntityKind::Polyline, {{-50, -50}, {50, -50}, {50, 50}, {-50, 50}}, 0, 0, 0, true);
    add(EntityKind::Line, {{0, 0}, {10, 0}});
    add(EntityKind::Line, {{10, 0}, {10, 10}});
    add(EntityKind::Arc, {{5, 10}}, 5, 0, 180);  // the north side, bulging out
    add(EntityKind::Line, {{0, 10}, {0, 0}});
    add(EntityKind::Arc, {{30, 30}}, 5, 90, 90);  // a whole circle
    const std::optional<Traced> lot = BoundaryAround(drawing, {5, 14});
    ASSERT_TRUE(lot.has_value());
    ASSERT_EQ(lot->points.size(), 4u);
    EXPECT_NEAR(lot->points[2].x, 10, 1e-9);
    EXPECT_NEAR(lot->points[2].y, 10, 1e-9);
    EXPECT_NEAR(lot->bulges[2], 1, 1e-12);  // a half circle, counter-clockwise
    // Inside the whole circle only the large polyline closes round the click.
    const std::optional<Traced> outer = BoundaryAround(drawing, {30, 30});
    ASSERT_TRUE(outer.has_value());
    EXPECT_EQ(outer->points.size(), 4u);
    EXPECT_EQ(outer->points[0].x, -50);
}

// A line from the top of an arc down to the lot's south side divides the lot
// and its arc in two; a line with a loose end bounds nothing and is left out.
TEST(StandInCurvedBoundary, ALineAcrossTheLotDividesItsArc) {
    Drawing drawing;
    const auto line = [&](Point2 a, Point2 b) {
        Entity e;
        e.kind = EntityKind::Line;
        e.points = {a, b};
        drawing.Add(e);
    };
    line({0, 0}, {10, 0});
    line({10, 0}, {10, 10});
    Entity arc;
    arc.kind = EntityKind::Arc;
    arc.points = {{5, 10}};
    arc.size = 5;
    arc.angle = 0;
    arc.endAngle = 180;
    drawing.Add(arc);
    line({0, 10}, {0, 0});
    line({5, 15}, {5, 0});
    line({10, 0}, {14, -3});  // loose at one end
    const std::optional<Traced> east = BoundaryAround(drawing, {7, 12});
    ASSERT_TRUE(east.has_value());
    const std::vector<Point2> corners = {{5, 0}, {10, 0}, {10, 10}, {5, 15}};
    const std::vector<double> bulges = {0, 0, kQuarter, 0};
    ASSERT_EQ(east->points.size(), corners.size());
    for (size_t v = 0; v < corners.size(); ++v) {
        SCOPED_TRACE(v);
        EXPECT_NEAR(east->points[v].x, corners[v].x, 1e-9);
        EXPECT_NEAR(east->points[v].y, corners[v].y, 1e-9);
        EXPECT_NEAR(east->bulges[v], bulges[v], 1e-12);
    }
    EXPECT_FALSE(BoundaryAround(drawing, {12, -1}).has_value());
}

// The export writes each bulge after its vertex's coordinates, as the CAD
// does, and reads back the same.
TEST(StandInCurvedBoundary, TheExportCarriesEachBulgeAfterItsVertex) {
    Drawing drawing = FixtureDrawing(kPolylines);
    ASSERT_TRUE(drawing.CreateBoundaryAround({19, 14}));
    const std::string dxf = standin::DxfR12Export(drawing, standin::ExportSelection::Last);
    EXPECT_NE(dxf.find(" 10\r\n17.0\r\n 20\r\n15.0\r\n 30\r\n0.0\r\n 42\r\n-0.41421356237309503\r\n  0\r\nVERTEX\r\n"),
              std::string::npos);
    EXPECT_EQ(dxf.find(" 42\r\n", dxf.find("ENTITIES")), dxf.rfind(" 42\r\n"));  // straight sides write none
    const Drawing back = Drawing::FromDxf(dxf);
    ASSERT_EQ(back.entities().size(), 1u);
    EXPECT_EQ(back.entities()[0].points.size(), 5u);
    EXPECT_EQ(back.entities()[0].bulges, (std::vector<double>{0, 0, -0.41421356237309503, 0, 0}));

    // An ARC, as a result drawing may hold one, is exported and read back.
    Drawing arcs = FixtureDrawing(kLinesAndArc);
    const std::string all = standin::DxfR12Export(arcs, standin::ExportSelection::All);
    EXPECT_NE(all.find("  0\r\nARC\r\n"), std::string::npos);
    const Drawing arcsBack = Drawing::FromDxf(all);
    const auto arc = std::find_if(arcsBack.entities().begin(), arcsBack.entities().end(),
                                  [](const Entity& e) { return e.kind == EntityKind::Arc; });
    ASSERT_NE(arc, arcsBack.entities().end());
    EXPECT_EQ(arc->points.at(0).x, 17);
    EXPECT_EQ(arc->points.at(0).y, 12);
    EXPECT_EQ(arc->size, 3);
    EXPECT_EQ(arc->angle, 0);
    EXPECT_EQ(arc->endAngle, 90);
}

// The workflow's part of the dialogue on the lot of lines and an arc: the
// click in the bulge, the boundary, the export, and the tool's reading of it.
TEST(StandInCurvedBoundary, TheToolReadsTheTracedArcFromTheExport) {
    test::ScratchFolder folder;
    standin::CommandInterpreter cad(standin::ParseScenario("pick = 19,14\n"), FixtureDrawing(kLinesAndArc));
    standin::InProcessCad link(cad);
    link.SendText(PointCommand());
    link.WaitPrompt();
    const std::string lastPoint = AcadGetVar(link, "LASTPOINT ");
    link.SendText(BoundaryCommand());
    link.SendText(BoundaryPoint(lastPoint));
    const std::string script = folder.File("run1.scr");
    AcadWriteDxfOutScript(script, "last");
    AcadRunScript(link, script);
    link.WaitPrompt();

    EngineTables t;
    ASSERT_TRUE(ReadBoundaryDxf(folder.File("run1.dxf"), t));
    ASSERT_EQ(t.xynum, 5);
    const double expected[][3] = {{0, 0, 0}, {20, 0, 0}, {20, 12, kQuarter}, {17, 15, 0}, {0, 15, 0}};
    for (int32_t v = 1; v <= t.xynum; ++v) {
        SCOPED_TRACE(v);
        EXPECT_NEAR(static_cast<double>(t.xy[static_cast<size_t>(v)].x), expected[v - 1][0], 1e-9);
        EXPECT_NEAR(static_cast<double>(t.xy[static_cast<size_t>(v)].y), expected[v - 1][1], 1e-9);
        EXPECT_NEAR(static_cast<double>(t.bulge[static_cast<size_t>(v)]), expected[v - 1][2], 1e-12);
    }
}

}  // namespace
}  // namespace zelkan
