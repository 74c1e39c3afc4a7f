// A lot with curved sides measured whole: the segment rows after the
// triangles in both measures, the totals from the printed texts, the arcs
// in the result drawing, and the CLI's text of the same table.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "app/measurement_run.h"
#include "boundary/dxf_pairs.h"
#include "cli/summary.h"
#include "engine/decimal_units.h"
#include "geometry/cp932.h"
#include "geometry/file_io.h"
#include "geometry/text_helpers.h"
#include "support/test_files.h"

namespace zelkan {
namespace {

constexpr long double kPi = std::numbers::pi_v<long double>;

// Clockwise at survey coordinates. The side 2-3 bulges into the lot by a
// positive bulge (to the right of its way, inside a clockwise lot); the
// bottom 5-1 bulges out of it by a negative one. The lowest x and y is
// corner 1, so the working order is this order.
constexpr double kX = -34000, kY = -12000;
const std::vector<std::pair<double, double>> kCorners{{0, 0}, {0, 12}, {9, 15}, {18, 11}, {16, 0}};
const std::vector<long double> kBulges{0, 0.15L, 0, 0, -0.2L};
constexpr int32_t kCutsIn = 2;  // the side that leaves corner 2
constexpr int32_t kAdds = 5;

TAcadPoint Corner(int32_t v) {
    const auto& [x, y] = kCorners[static_cast<size_t>(v - 1)];
    return TAcadPoint{x + kX, y + kY, 0};
}
TAcadPoint After(int32_t v) { return Corner(v == static_cast<int32_t>(kCorners.size()) ? 1 : v + 1); }

// The arc of side v found from the chord alone: R = c / (2 sin(θ/2)), θ = 4 atan|b|.
struct Arc {
    long double radius, angle, area;
};
Arc ArcOf(int32_t v) {
    const TAcadPoint a = Corner(v), b = After(v);
    const long double chord = std::hypot(b.x - a.x, b.y - a.y);
    const long double angle = 4 * std::atan(std::fabs(kBulges[static_cast<size_t>(v - 1)]));
    const long double radius = chord / (2 * std::sin(angle / 2));
    return Arc{radius, angle, radius * radius / 2 * (angle - std::sin(angle))};
}

long double ChordPolygonArea() {
    long double twice = 0;
    for (int32_t v = 1; v <= static_cast<int32_t>(kCorners.size()); ++v)
        twice += Corner(v).x * After(v).y - After(v).x * Corner(v).y;
    return std::fabs(twice) / 2;
}

// θ of a 度分秒 text in seconds.
int64_t SecondsOf(const std::string& dms) {
    long long d = 0, m = 0, s = 0;
    EXPECT_EQ(std::sscanf(dms.c_str(), "%lld°%lld′%lld″", &d, &m, &s), 3) << dms;
    return d * 3600 + m * 60 + s;
}

Int128 Units(const std::string& text, int32_t decimals) {
    const std::optional<DecimalText> value = ParseDecimalText(text);
    EXPECT_TRUE(value.has_value()) << text;
    return value ? UnitsAt(*value, decimals) : 0;
}

// The ARC entities of a DXF file, each as its groups.
std::vector<std::vector<std::pair<int32_t, std::string>>> ArcsOf(const std::string& fileName) {
    DxfPairReader reader(LineReader(fileName), fileName);
    std::vector<std::vector<std::pair<int32_t, std::string>>> arcs;
    bool inArc = false;
    int32_t code = 0;
    std::string value;
    while (reader.Next(code, value)) {
        if (code == 0) {
            inArc = value == "ARC";
            if (inArc) arcs.emplace_back();
        } else if (inArc) {
            arcs.back().emplace_back(code, value);
        }
    }
    return arcs;
}

long double Group(const std::vector<std::pair<int32_t, std::string>>& entity, int32_t code) {
    for (const auto& [c, v] : entity)
        if (c == code) return StrToReal(v);
    ADD_FAILURE() << "no group " << code;
    return 0;
}

bool InsideLot(long double x, long double y) {
    bool inside = false;
    const int32_t n = static_cast<int32_t>(kCorners.size());
    for (int32_t v = 1; v <= n; ++v) {
        const TAcadPoint a = Corner(v), b = After(v);
        if ((a.y > y) != (b.y > y) && x < a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y)) inside = !inside;
    }
    return inside;
}

class ArcTables : public testing::Test {
protected:
    RunResult Measure(SearchMode mode, bool heron) {
        settings.useHeron = heron;
        RunRequest request;
        std::vector<TAcadPoint> corners;
        for (int32_t v = 1; v <= static_cast<int32_t>(kCorners.size()); ++v) corners.push_back(Corner(v));
        request.corners = corners;
        request.bulges = kBulges;
        request.runScript = RunScript();
        request.searchMode = mode;
        request.gather = false;
        SilentSearchControl control;
        SteadyMillisecondClock clock;
        return MeasureParcel(*state, settings, request, control, clock);
    }

    std::string RunScript() const { return folder.File("170412093005.scr"); }

    std::unique_ptr<MeasurementState> state = std::make_unique<MeasurementState>();
    SanshaSettings settings;
    test::ScratchFolder folder;
};

TEST_F(ArcTables, BothMeasuresTableEachSegmentFromItsPrintedFiguresAndTotalThePrintedTexts) {
    const long double exact = ChordPolygonArea() + ArcOf(kAdds).area - ArcOf(kCutsIn).area;
    for (const bool heron : {false, true}) {
        for (const SearchMode mode : {SearchMode::Shape, SearchMode::Closest, SearchMode::Fast}) {
            SCOPED_TRACE(std::string(heron ? "Heron" : "三斜") + ", mode " + std::to_string(ModeNumber(mode)));
            const RunResult r = Measure(mode, heron);
            ASSERT_EQ(r.outcome, RunOutcome::Drawn) << NotCoveredMessage(r.cover);
            EXPECT_EQ(r.segments, 2);
            EXPECT_NEAR(r.menkei, static_cast<double>(exact), 1e-6);
            const RunRounding& rules = state->rounding;
            const AreaTableValues v = LastRunTableValues(*state, settings);
            ASSERT_EQ(v.segments.size(), 2u);
            EXPECT_EQ(v.segments[0].name, "弓1");
            EXPECT_EQ(v.segments[0].sign, -1);  // side 2-3 cuts in
            EXPECT_EQ(v.segments[1].name, "弓2");
            EXPECT_EQ(v.segments[1].sign, 1);   // the bottom bulges out

            Int128 total = 0;
            const int32_t d = rules.areaDigits;
            for (const AreaTableValues::Row& row : v.rows) total += Units(row.values.back(), d);
            const int32_t sides[] = {kCutsIn, kAdds};
            for (size_t n = 0; n < 2; ++n) {
                const AreaTableValues::SegmentRow& s = v.segments[n];
                const Arc arc = ArcOf(sides[n]);
                EXPECT_EQ(Trimmed(s.radius), Trimmed(KetaText(rules.lengthMode, rules.lengthDigits, static_cast<double>(arc.radius))));
                EXPECT_EQ(SecondsOf(s.angle), std::llround(arc.angle * 648000 / kPi));
                // A reader's check: (R²/2)(θ − sin θ) of the printed R and θ, by the area rule.
                const long double radius = StrToReal(s.radius);
                const long double angle = SecondsOf(s.angle) * kPi / 648000;
                const long double printed = radius * radius / 2 * (angle - std::sin(angle));
                EXPECT_EQ(s.area, KetaText(rules.areaMode, d, static_cast<double>(heron ? printed : 2 * printed)));
                EXPECT_LE(s.boundRatio, 1.0);
                total += s.sign * Units(s.area, d);
                // Printed as it adds to the column.
                EXPECT_EQ(Units(PrintedSegmentArea(s), d), s.sign * Units(s.area, d));
            }
            EXPECT_EQ(Units(v.totalText, d), total);
            const std::string area = heron ? v.totalText : v.halfText;
            if (!heron) {
                EXPECT_EQ(v.halfText, KetaText(rules.areaMode, d, StrToReal(v.totalText) / 2));
            }
            EXPECT_EQ(v.resultText, KetaText(rules.resultMode, rules.resultDigits, StrToReal(area)));
            // Within what rounding the printed lengths to centimetres explains.
            EXPECT_NEAR(StrToReal(v.resultText), static_cast<double>(exact), 0.25);

            // The drawn table holds the same rows, the one that takes away with its sign.
            const std::string seki = Cp932ToUtf8(ReadFileBytes(WriteLastRunAreaTable(*state, settings, RunScript())));
            for (const char* text : {"弓形", "弓1", "弓2", "θ"}) EXPECT_NE(seki.find(text), std::string::npos) << text;
            EXPECT_NE(seki.find("\r\n-" + Trimmed(v.segments[0].area) + "\r\n"), std::string::npos);
            EXPECT_NE(seki.find("\r\n" + v.segments[1].angle + "\r\n"), std::string::npos);
        }
    }
}

TEST_F(ArcTables, TheResultDrawingHasEachArcThroughItsCornersBulgingTheWayItsRowSays) {
    for (const bool heron : {false, true}) {
        SCOPED_TRACE(heron ? "Heron" : "三斜");
        const RunResult r = Measure(SearchMode::Shape, heron);
        ASSERT_EQ(r.outcome, RunOutcome::Drawn);
        const auto arcs = ArcsOf(DeriveName(RunScript(), "res.dxf"));
        ASSERT_EQ(arcs.size(), 2u);
        const int32_t sides[] = {kCutsIn, kAdds};
        for (size_t n = 0; n < 2; ++n) {
            const auto& arc = arcs[n];
            EXPECT_EQ(std::string(arc[0].second), settings.layerHen);
            const long double cx = Group(arc, 10), cy = Group(arc, 20), radius = Group(arc, 40);
            EXPECT_NEAR(radius, ArcOf(sides[n]).radius, 1e-5);
            for (const TAcadPoint& corner : {Corner(sides[n]), After(sides[n])})
                EXPECT_NEAR(std::hypot(corner.x - cx, corner.y - cy), radius, 1e-5);
            // Counter-clockwise from the start: the arc's middle is inside the
            // lot for the side that cuts in, outside for the one that adds.
            long double sweep = Group(arc, 51) - Group(arc, 50);
            if (sweep < 0) sweep += 360;
            EXPECT_NEAR(sweep * kPi / 180, ArcOf(sides[n]).angle, 1e-6);
            const long double middle = (Group(arc, 50) + sweep / 2) * kPi / 180;
            EXPECT_EQ(InsideLot(cx + radius * std::cos(middle), cy + radius * std::sin(middle)), sides[n] == kCutsIn);
        }
        const std::string res = Cp932ToUtf8(ReadFileBytes(DeriveName(RunScript(), "res.dxf")));
        const AreaTableValues v = LastRunTableValues(*state, settings);
        for (const auto& s : v.segments)
            EXPECT_NE(res.find("\r\n" + s.name + " R=" + Trimmed(s.radius) + "\r\n"), std::string::npos) << s.name;
    }
}

TEST_F(ArcTables, TheCliTextAlignsTheSegmentRowsAndSumsThemInTheSummary) {
    for (const bool heron : {false, true}) {
        SCOPED_TRACE(heron ? "Heron" : "三斜");
        const RunResult r = Measure(SearchMode::Shape, heron);
        ASSERT_EQ(r.outcome, RunOutcome::Drawn);
        const AreaTableValues v = LastRunTableValues(*state, settings);
        const std::string text = cli::FormatAreaTable(v);
        std::vector<std::string> lines;
        for (size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
            lines.push_back(text.substr(at, end - at));
        // The heading, the triangles, the segments' heading and rows, the totals.
        ASSERT_EQ(lines.size(), 1 + v.rows.size() + 1 + 2 + (heron ? 2 : 3));
        for (const std::string& line : lines) EXPECT_EQ(cli::DisplayWidth(line), cli::DisplayWidth(lines[0])) << line;
        const std::string& cutsIn = lines[v.rows.size() + 2];
        EXPECT_EQ(Trimmed(cutsIn).rfind("弓1", 0), 0u) << cutsIn;
        EXPECT_NE(cutsIn.find(v.segments[0].angle), std::string::npos);
        const std::string signedArea = std::string("-").append(Trimmed(v.segments[0].area));
        EXPECT_EQ(cutsIn.substr(cutsIn.size() - signedArea.size()), signedArea);
        EXPECT_EQ(Trimmed(lines[v.rows.size() + 1]).rfind("弓形", 0), 0u);

        const int32_t d = state->rounding.areaDigits;
        const Int128 sum = Units(v.segments[1].area, d) - Units(v.segments[0].area, d);
        const std::string summary = cli::FormatSummary("1", SearchMode::Shape, r, &v);
        const std::string expected = "弓形        2（合計に " + std::string(sum < 0 ? "" : "+") +
                                     DecimalString(DecimalText{sum, d}) + "）\n";
        EXPECT_NE(summary.find(expected), std::string::npos) << summary;
    }
}

}  // namespace
}  // namespace zelkan
