/*
 * Tests how arcs on a lot's sides, given as bulges, reach the coordinate-method area table, the
 * registration figures drawn from it, and the CSV, text and drawing writers. LotWithArcs builds a
 * lot and measures its segments into the tables. TableOf then turns the corners and those segments
 * into a CoordinateTable, and RegistrationFiguresOf derives the registered area and tolerance from
 * that table. Expected segment areas are checked against exact arithmetic, and the printed cells
 * are read back to confirm that the rows add up to the printed totals. A full measurement run and
 * arcs the table refuses are checked as well.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/measurement_run.h"
#include "app/registration_run.h"
#include "cli/registration_report.h"
#include "engine/arc_segments.h"
#include "engine/tables.h"
#include "geometry/cp932.h"
#include "geometry/file_io.h"
#include "output/coordinate_table_csv.h"
#include "output/coordinate_table_drawing.h"
#include "registration/coordinate_table.h"
#include "registration/parcel_corners.h"
#include "registration/registered_area.h"
#include "registration/registration_figures.h"
#include "support/parcels.h"
#include "support/test_files.h"

namespace zelkan {
namespace {

// The text must be a valid decimal, since the parse result is dereferenced directly.
DecimalText D(const std::string& text) { return *ParseDecimalText(text); }

// tan(θ/4) of a central angle in degrees, counter-clockwise where positive.
long double BulgeOf(long double degrees) { return std::tan(degrees * 3.141592653589793238462643383279502884L / 720); }

// A lot in drawing units of metres (x east, y north) with the bulge of each
// side leaving a corner, its segments measured as a run measures them.
std::unique_ptr<EngineTables> LotWithArcs(const sample::Polygon& corners, const std::vector<long double>& bulges) {
    auto t = std::make_unique<EngineTables>();
    sample::SetParcel(*t, corners);
    // The tables number sides from 1, so the bulge of the side leaving corner v + 1 goes to
    // bulge[v + 1]; sides past the end of the list keep the tables' own bulge.
    for (size_t v = 0; v < bulges.size(); ++v) t->bulge[v + 1] = bulges[v];
    MeasureSegments(*t, MeasureRules{1, KetaMode::HalfUp, 2, KetaMode::HalfUp, 4});
    return t;
}

CoordinateTable TableOf(const EngineTables& t, const CoordinateColumns& columns = {}) {
    // Corners and segments both come from the same tables, so the segment rows follow the order in
    // which the tables hold the sides.
    return CoordinateTableOf(CornersOfTables(t, 1), columns, SegmentsOfTables(t));
}

// The printed rows read back add up to the printed totals: the products to
// 倍面積, and 面積 with the signed segment areas to the parcel's 面積.
void ExpectPrintedRowsAddUp(const CoordinateTable& table) {
    Int128 products = 0;
    // Each printed cell is turned back into whole units at its column's decimals, so the sums are
    // exact integer sums of what was printed rather than of unrounded values.
    for (const CoordinateTableRow& row : table.rows) products += UnitsAt(D(TableText(row.product)), table.columns.product);
    EXPECT_TRUE(products == UnitsAt(D(TableText(table.doubleArea)), table.columns.product));
    Int128 parcel = UnitsAt(D(TableText(table.chordArea)), table.columns.area);
    // Cell 4 of a segment row is its signed area; for example, 95.5000000 + 2.5685835 must give
    // exactly 98.0685835.
    for (const CoordinateSegmentRow& s : table.segments) parcel += UnitsAt(D(SegmentRowCells(s)[4]), table.columns.area);
    EXPECT_TRUE(parcel == UnitsAt(D(TableText(table.area)), table.columns.area));
}

const sample::Polygon kSquare{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
// 10 m square with its north-east corner cut 3 m back along both sides.
const sample::Polygon kCornerCut{{0, 0}, {10, 0}, {10, 7}, {7, 10}, {0, 10}};

TEST(CoordinateTableArcs, SegmentRowsAgainstExactArithmetic) {
    // Segments from (R²/2)(θ − sin θ) in 60-digit decimal arithmetic:
    //   R 3, 90°:          (9/2)(π/2 − 1)    = 2.568583470577034786…
    //   R 10, 60°:         50(π/3 − √3/2)    = 9.058607370607954969…
    //   R √50, 270°:       25(3π/2 + 1)      = 142.809724509617246442…
    // rounded half away from zero to the area's decimals.
    struct Case {
        const char* what;
        sample::Polygon corners;
        std::vector<long double> bulges;
        CoordinateColumns columns;
        std::vector<std::vector<std::string>> segments;  // name, R, θ, signed area
        const char* chordArea;
        const char* area;
        const char* residential;
        const char* other;
    };
    // A 90° arc over the cut's 3√2 m chord has R = 3√2 / (2 sin 45°) = 3, the radius of the first
    // case. Listing the lot the other way round flips the bulge's sign for the same arc, so the
    // second case uses -cut and still prints +2.5685835.
    const long double cut = BulgeOf(90);
    // The fourth and fifth cases put a 270° arc on the west side, whose 10 m chord gives R = 10 /
    // (2 sin 135°) ≈ 7.071. With both arcs the area is 95.5 + 2.5685835 + 142.8097245 =
    // 240.8783080.
    const std::vector<Case> cases{
        {"a 90° 隅切り of R 3 m", kCornerCut, {0, 0, cut}, {},
         {{"弓1", "R=3.000", "θ=90°00′00″", "+2.5685835"}}, "95.5000000", "98.0685835", "98.06", "98"},
        {"the same lot listed clockwise", {{0, 10}, {7, 10}, {10, 7}, {10, 0}, {0, 0}}, {0, -cut}, {},
         {{"弓1", "R=3.000", "θ=90°00′00″", "+2.5685835"}}, "95.5000000", "98.0685835", "98.06", "98"},
        {"an arc cutting in", kSquare, {0, -BulgeOf(60)}, {},
         {{"弓1", "R=10.000", "θ=60°00′00″", "-9.0586074"}}, "100.0000000", "90.9413926", "90.94", "90"},
        {"an arc of more than a semicircle", kSquare, {0, 0, 0, BulgeOf(270)}, {},
         {{"弓1", "R=7.071", "θ=270°00′00″", "+142.8097245"}}, "100.0000000", "242.8097245", "242.80", "242"},
        {"both, numbered in boundary order", kCornerCut, {0, 0, cut, 0, BulgeOf(270)}, {},
         {{"弓1", "R=3.000", "θ=90°00′00″", "+2.5685835"}, {"弓2", "R=7.071", "θ=270°00′00″", "+142.8097245"}},
         "95.5000000", "240.8783080", "240.87", "240"},
        // The parcel's 面積 is the printed sum, and the 地積 is cut from it:
        // 95.50 + 2.57 = 98.07, where the exact 98.0686 would register 98.06.
        {"areas to the hundredth", kCornerCut, {0, 0, cut}, {3, 3, 6, 2},
         {{"弓1", "R=3.000", "θ=90°00′00″", "+2.57"}}, "95.50", "98.07", "98.07", "98"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto t = LotWithArcs(c.corners, c.bulges);
        const CoordinateTable table = TableOf(*t, c.columns);
        // An empty problem means the table was built; a refused input leaves the rows empty and a
        // message instead.
        ASSERT_EQ(table.problem, "");
        ASSERT_EQ(table.segments.size(), c.segments.size());
        for (size_t k = 0; k < c.segments.size(); ++k) {
            const auto cells = SegmentRowCells(table.segments[k]);
            EXPECT_EQ(cells[0], c.segments[k][0]);
            EXPECT_EQ(cells[1], c.segments[k][1]);
            EXPECT_EQ(cells[2], c.segments[k][2]);
            // Cell 3 always holds the fixed segment-area label, while cells 0 to 2 name the arc
            // and give R and θ as printed.
            EXPECT_EQ(cells[3], kSegmentAreaLabel);
            EXPECT_EQ(cells[4], c.segments[k][3]);
        }
        EXPECT_EQ(TableText(table.chordArea), c.chordArea);
        EXPECT_EQ(TableText(table.area), c.area);
        ExpectPrintedRowsAddUp(table);
        const RegistrationInput residential{LandClass::Residential, PrecisionClass::Kou2, std::nullopt};
        const RegistrationFigures f = RegistrationFiguresOf(table, "", residential);
        // For 宅地 the registered area keeps two decimals and for other land none, cut rather than
        // rounded: 240.8783080 gives 240.87, not 240.88.
        EXPECT_EQ(DecimalString(f.coordinateChiseki), c.residential);
        EXPECT_EQ(DecimalString(RegisteredArea(table.area, LandClass::Other)), c.other);
        ASSERT_TRUE(f.tolerance);
        // The tolerance is taken of the parcel's area with its arcs, c.area, not of the chord
        // area.
        EXPECT_EQ(DecimalString(*f.tolerance), DecimalString(*AreaTolerance(PrecisionClass::Kou2, D(c.area))));
    }
}

TEST(CoordinateTableArcs, EveryRegistrationFigureIsOfTheParcelsArea) {
    const auto t = LotWithArcs(kCornerCut, {0, 0, BulgeOf(90)});
    // 乙一's tolerance of about 2.2 m² holds 99.9 and 96.0 of the parcel's
    // 98.0685835, not of the chord polygon's 95.5.
    const CoordinateTable table = TableOf(*t);
    const RegistrationFigures f = RegistrationFiguresOf(
        table, "99.9", RegistrationInput{LandClass::Residential, PrecisionClass::Otsu1, D("96.0")});
    ASSERT_TRUE(f.tolerance);
    EXPECT_EQ(DecimalString(*f.tolerance), DecimalString(*AreaTolerance(PrecisionClass::Otsu1, D("98.0685835"))));
    // 99.9 lies 4.4 from the chord area of 95.5, beyond the tolerance, but 1.8314165 from the
    // parcel's 98.0685835, within it; the report prints that second difference.
    EXPECT_FALSE(WithinTolerance(D("99.9"), table.chordArea, *f.tolerance));
    EXPECT_EQ(f.sanshaWithin, true);
    EXPECT_EQ(f.registeredWithin, true);
    EXPECT_FALSE(f.chisekiAgree);  // 99.90 against 98.06
    const std::string report = cli::FormatRegistration(f, SearchMode::Shape);
    EXPECT_NE(report.find("98.06"), std::string::npos) << report;
    EXPECT_NE(report.find("三斜 − 座標 1.8314165"), std::string::npos) << report;
}

TEST(CoordinateTableArcs, WithoutArcsTheAreaIsThePolygons) {
    const auto t = LotWithArcs(kSquare, {});
    const CoordinateTable table = TableOf(*t);
    // With no bulges no segment rows are made, and the area is the chord area itself.
    EXPECT_TRUE(table.segments.empty());
    EXPECT_EQ(TableText(table.chordArea), "100.0000000");
    EXPECT_EQ(TableText(table.area), "100.0000000");
}

TEST(CoordinateTableArcs, AnArcAllButStraightIsRefusedNotPrintedWrong) {
    // R beyond any coordinate the table takes: no table rather than a row of nonsense.
    const std::vector<CoordinateCorner> corners{{"1", 0, 0}, {"2", 0, 10}, {"3", 10, 10}, {"4", 10, 0}};
    // The segment is given directly rather than measured, so a radius of 5e12 reaches the table as
    // it is, and the whole table is refused with a message naming the arc.
    const CoordinateTable table =
        CoordinateTableOf(corners, {}, {CoordinateSegment{"弓1", 5e12L, "0°00′00″", 1e-9L, 1}});
    EXPECT_EQ(table.problem, "弓形の半径が大きすぎます: 弓1");
    EXPECT_TRUE(table.rows.empty());
    const CoordinateTable notANumber =
        CoordinateTableOf(corners, {}, {CoordinateSegment{"弓1", 3, "90°00′00″", std::nanl(""), 1}});
    // A segment figure that is not a number is refused with the same message.
    EXPECT_EQ(notANumber.problem, "弓形の半径が大きすぎます: 弓1");
}

// The run measured from corners and bulges, as a parcel of a file is: the
// registration figures carry the run's segments, numbered as the area
// table numbers them.
TEST(CoordinateTableArcs, TheRunsSegmentsReachItsRegistration) {
    const test::ScratchFolder folder;
    auto state = std::make_unique<MeasurementState>();
    SanshaSettings settings;
    RunRequest request;
    // The run takes corners as drawing points with z 0 and one bulge per corner, the third making
    // a 90° arc over the cut.
    request.corners = std::vector<TAcadPoint>{{0, 0, 0}, {10, 0, 0}, {10, 7, 0}, {7, 10, 0}, {0, 10, 0}};
    request.bulges = {0, 0, BulgeOf(90), 0, 0};
    request.runScript = folder.File("arc.scr");
    request.gather = false;
    SilentSearchControl control;
    SteadyMillisecondClock clock;
    const RunResult result = MeasureParcel(*state, settings, request, control, clock);
    // The run reports one segment, and the registration rebuilt from the state after the run
    // carries it with the same area as the table built directly from the tables.
    ASSERT_EQ(result.segments, 1);
    const RegistrationFigures f = LastRunRegistration(*state, settings);
    ASSERT_EQ(f.table.problem, "");
    ASSERT_EQ(f.table.segments.size(), 1u);
    EXPECT_EQ(SegmentRowCells(f.table.segments[0])[4], "+2.5685835");
    EXPECT_EQ(TableText(f.table.area), "98.0685835");
    EXPECT_EQ(DecimalString(f.coordinateChiseki), "98.06");
}

// What every writer of the table prints after the corners of a lot with a
// 隅切り: 倍面積 and 面積 of the chords, the segment's row, 合計面積, 地積.
class CoordinateTableArcFiles : public testing::Test {
protected:
    // Every writer test starts from the same figures: the cut lot with its 90° arc, as 宅地 with no
    // precision class.
    CoordinateTableArcFiles() {
        const auto t = LotWithArcs(kCornerCut, {0, 0, BulgeOf(90)});
        figures = RegistrationFiguresOf(TableOf(*t), "",
                                        RegistrationInput{LandClass::Residential, PrecisionClass::None, std::nullopt});
    }
    RegistrationFigures figures;
    test::ScratchFolder folder;
};

TEST_F(CoordinateTableArcFiles, TheCsv) {
    const std::string csv = CoordinateTableCsv(figures);
    // 倍面積 is twice the chord area, 2 × 95.5 = 191, negative for this counter-clockwise listing;
    // 合計面積 is 95.5 + 2.5685835, and 地積 cuts it to 98.06.
    const std::string tail = ",,,倍面積,-191.000000\r\n,,,面積,95.5000000\r\n"
                             "弓1,R=3.000,θ=90°00′00″,弓形面積,+2.5685835\r\n"
                             ",,,合計面積,98.0685835\r\n,,,地積,98.06\r\n";
    ASSERT_GE(csv.size(), tail.size());
    EXPECT_EQ(csv.substr(csv.size() - tail.size()), tail);
}

TEST_F(CoordinateTableArcFiles, TheText) {
    const std::string text = cli::FormatCoordinateTable(figures);
    std::vector<std::vector<std::string>> lines;
    // Splits the text into lines at each LF and each line into words at runs of blanks, so the
    // check does not depend on column widths; a blank line gives an empty word list.
    for (size_t p = 0; p < text.size();) {
        const size_t end = text.find('\n', p);
        std::vector<std::string> words;
        const std::string line = text.substr(p, end - p);
        for (size_t w = line.find_first_not_of(' '); w != std::string::npos; w = line.find_first_not_of(' ', w)) {
            const size_t blank = line.find(' ', w);
            words.push_back(line.substr(w, blank - w));
            w = blank;
        }
        lines.push_back(words);
        p = end + 1;
    }
    const std::vector<std::vector<std::string>> tail{{"倍面積", "-191.000000"},
                                                     {"面積", "95.5000000"},
                                                     {"弓1", "R=3.000", "θ=90°00′00″", "弓形面積", "+2.5685835"},
                                                     {"合計面積", "98.0685835"},
                                                     {"地積", "98.06"}};
    ASSERT_GE(lines.size(), tail.size()) << text;
    EXPECT_EQ(std::vector<std::vector<std::string>>(lines.end() - static_cast<std::ptrdiff_t>(tail.size()), lines.end()), tail)
        << text;
}

TEST_F(CoordinateTableArcFiles, TheDrawing) {
    WriteCoordinateTable(figures, folder.File("zahyo.dxf"), CoordinateTableStyle{"S_HYO", 4, 8});
    // The drawing is read back from code page 932, so its texts compare as UTF-8.
    const std::string dxf = Cp932ToUtf8(ReadFileBytes(folder.File("zahyo.dxf")));
    std::vector<std::string> texts;
    // In the drawing each text value follows a group code 1 line, so the 7 bytes of CR LF, the
    // code and CR LF are skipped, and the value runs to the next CR LF.
    for (size_t at = dxf.find("\r\n  1\r\n"); at != std::string::npos; at = dxf.find("\r\n  1\r\n", at + 1)) {
        const size_t start = at + 7;
        texts.push_back(dxf.substr(start, dxf.find("\r\n", start) - start));
    }
    const std::vector<std::string> tail{"倍面積",   "-191.000000", "面積",       "95.5000000",
                                        "弓1",      "R=3.000",     "θ=90°00′00″", "弓形面積",
                                        "+2.5685835", "合計面積",  "98.0685835", "地積", "98.06"};
    ASSERT_GE(texts.size(), tail.size());
    EXPECT_EQ(std::vector<std::string>(texts.end() - static_cast<std::ptrdiff_t>(tail.size()), texts.end()), tail);
    // The segment's figures widen their columns as the corners' do.
    EXPECT_GT(CoordinateTableWidth(figures, 4),
              CoordinateTableWidth(RegistrationFiguresOf(CoordinateTableOf(CornersOfTables(*LotWithArcs(kCornerCut, {}), 1), {}),
                                                         "", figures.input),
                                   4));
}

}  // namespace
}  // namespace zelkan
