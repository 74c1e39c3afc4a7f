// The main window's run on a corner lot with a curved corner, drawn with
// LINEs and an ARC, against the stand-in CAD in this process: the boundary
// the CAD traces carries the arc, and the coordinate area holds its segment.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "app/recording_view.h"
#include "app/zelkan_form.h"
#include "command_interpreter.h"
#include "geometry/file_io.h"
#include "in_process_cad.h"
#include "support/test_files.h"

namespace zelkan {
namespace {

using standin::CommandInterpreter;
using standin::Drawing;
using standin::InProcessCad;
using standin::ParseScenario;
using C = MainControl;

class StampClock : public LocalClock {
public:
    std::tm Now() override {
        std::tm t{};
        t.tm_year = 126, t.tm_mon = 4, t.tm_mday = 20, t.tm_hour = 10, t.tm_min = 15, t.tm_sec = 0;
        return t;
    }
};

class StillClock : public MillisecondClock {
public:
    uint32_t NowMs() override { return now += 1; }
    uint32_t now = 0;
};

// The 隅切り's quarter circle about (17, 12), radius 3, from east to north.
bool HoldsTheCornerArc(const std::vector<standin::Entity>& entities) {
    return std::any_of(entities.begin(), entities.end(), [](const standin::Entity& e) {
        return e.kind == standin::EntityKind::Arc && std::fabs(e.points.at(0).x - 17) < 1e-6 &&
               std::fabs(e.points.at(0).y - 12) < 1e-6 && std::fabs(e.size - 3) < 1e-6 &&
               std::fabs(e.angle - 0) < 1e-6 && std::fabs(e.endAngle - 90) < 1e-6;
    });
}

// A 20 m by 15 m lot whose north-east corner is cut by a 3 m 隅切り, a
// quarter circle bulging out of its chord.
TEST(CurvedCornerWorkflow, TheRunMeasuresTheLotWithItsCircularSegment) {
    const double pi = 3.14159265358979323846;
    const double chordPolygon = 20 * 15 - 3 * 3 / 2.0;
    const double segment = 9 / 2.0 * (pi / 2 - 1);
    for (const char* click : {"pick = 10,7\n", "pick = 19,14\n"}) {  // in the lot; beyond the chord, within the arc
        SCOPED_TRACE(click);
        test::ScratchFolder folder;
        test::RecordingView view;
        StampClock stamp;
        StillClock clock;
        CommandInterpreter cad(ParseScenario(click), Drawing::FromDxf(ReadFileBytes(test::FixturePath(
                                                         "cad/corner_lot_of_lines_and_an_arc.dxf"))));
        InProcessCad link(cad);
        TZelkanF form(view, link, stamp, clock, folder.File(""), MainWindowFeatures{true, true});
        form.FormCreate();
        form.RunButtonClick();

        EXPECT_EQ(view.Text(C::RunButton), "面積表");
        const EngineTables& t = form.state().tables;
        EXPECT_EQ(t.xynum, 5);
        ASSERT_EQ(t.segments.size(), 1u);
        EXPECT_EQ(t.segments[0].sign, 1);
        EXPECT_NEAR(static_cast<double>(t.segments[0].area), segment, 1e-9);
        EXPECT_NEAR(t.menkei, chordPolygon + segment, 1e-9);
        EXPECT_EQ(view.Text(C::CoordinateAreaLabel), "298.069");
        // The result drawing the CAD inserted draws the curve as an arc.
        ASSERT_EQ(cad.drawing().blocks().size(), 1u);
        EXPECT_TRUE(HoldsTheCornerArc(cad.drawing().blocks()[0].entities));
    }
}

}  // namespace
}  // namespace zelkan
