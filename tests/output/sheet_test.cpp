/*
 * Lays out survey sheets for parcels measured the way the command-line run measures them, then
 * checks that the sheets read well. MeasuredSheet runs a whole measurement from corners or a DXF
 * file, takes the area table and the rounding rules from that run, and lays out the sheet. The
 * Expect helpers then check the labels, the tables and the printed pages of that layout. The tests
 * cover the choice of scale, label placement on awkward shapes, tables that flow onto later pages,
 * corner names, escaping of file text, arcs, and the parcel index page.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/measurement_run.h"
#include "app/registration_run.h"
#include "boundary/coordinate_files.h"
#include "output/label_placement.h"
#include "output/markup_text.h"
#include "output/parcel_index.h"
#include "output/sheet_input.h"
#include "output/sheet_layout.h"
#include "output/svg_sheet.h"
#include "geometry/text_helpers.h"
#include "support/parcel_families.h"
#include "support/parcels.h"
#include "support/sheet_check.h"
#include "support/test_files.h"

namespace zelkan {
namespace {

// A parcel measured as zelkan-cli measures it, and its sheet laid out.
struct Sheet {
    // Held on the heap through a unique_ptr, so a Sheet can be moved out of MeasuredSheet but not
    // copied.
    std::unique_ptr<MeasurementState> state = std::make_unique<MeasurementState>();
    AreaTableValues table;
    SheetInput input;
    SheetLayout layout;
};

// corners (with the bulges of their sides, where given), or the CAD's
// export in boundaryDxf where corners is empty.
Sheet MeasuredSheet(const std::vector<TAcadPoint>& corners, bool heron, const std::vector<std::string>& names = {},
                    int32_t measureScaleDenom = 1, const std::string& boundaryDxf = {},
                    const std::vector<long double>& bulges = {}) {
    // The run script goes into a scratch folder that goes out of scope when this returns, so its
    // path is used only inside MeasureParcel.
    Sheet s;
    const test::ScratchFolder folder;
    SanshaSettings settings;
    settings.useHeron = heron;
    settings.measureScaleDenom = measureScaleDenom;
    RunRequest request;
    // Where a DXF path is given, the corners stay unset and the boundary comes only from the file;
    // the bulges are passed either way.
    if (boundaryDxf.empty()) request.corners = corners;
    request.bulges = bulges;
    request.boundaryDxf = boundaryDxf;
    request.runScript = folder.File("sheet.scr");
    request.gather = false;
    SilentSearchControl control;
    SteadyMillisecondClock clock;
    // Every caller expects a drawn result; any other outcome fails the test but still lays out
    // whatever the state holds.
    const RunResult result = MeasureParcel(*s.state, settings, request, control, clock);
    EXPECT_EQ(result.outcome, RunOutcome::Drawn);
    s.table = LastRunTableValues(*s.state, settings);
    RunRounding rounding;
    TakeRoundingRules(settings, rounding);
    // Names are reordered into the table's corner order only when some were given; an empty list
    // is passed through unchanged.
    s.input = SheetInputOf(s.state->tables, s.table, rounding, measureScaleDenom,
                           names.empty() ? names : CornerNamesInTableOrder(s.state->tables, corners, names));
    // The sheet must carry exactly as many corners as the run reports in xynum.
    EXPECT_EQ(s.input.corners.size(), static_cast<size_t>(result.xynum));
    s.layout = LayOutSheet(s.input);
    return s;
}

std::vector<TAcadPoint> Corners(const sample::Polygon& polygon) {
    std::vector<TAcadPoint> corners;
    for (const auto& [x, y] : polygon) corners.push_back(TAcadPoint{x, y, 0});
    return corners;
}

// Page boxes have top above bottom (smaller y), and the test is inclusive, so a box touching the
// outer edge still counts as inside.
bool Inside(const PageBox& inner, const PageBox& outer) {
    return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
           inner.bottom <= outer.bottom;
}

// Every page as printed: nothing beyond the frame, no text smaller than
// the smallest, no text on another or on a line.
void ExpectCleanPages(const Sheet& s, const std::string& what, bool leadersClear = true) {
    const std::vector<SheetPageMarkup> pages = SheetPages(s.input, s.layout);
    // One markup per laid-out page must come back before each page can be checked against its own
    // frame.
    ASSERT_EQ(pages.size(), s.layout.pages.size()) << what;
    for (size_t k = 0; k < pages.size(); ++k) {
        // The smallest allowed text size is kSheetSmallestText, and the negated leadersClear is
        // passed as the last argument.
        const std::vector<std::string> faults = test::SheetPageFaults(pages[k].elements, s.layout.frame, kSheetSmallestText, !leadersClear);
        EXPECT_TRUE(faults.empty()) << what << ", page " << k + 1 << ": " << faults.size() << " faults, first "
                                    << (faults.empty() ? "" : faults.front());
    }
}

// What a reader of the sheet relies on: no two labels overlap, none leaves
// the drawing area, none sits on a line of the drawing, and every triangle
// number and every length of the table is there. A leader crosses no other
// label where leadersClear (a crowded parcel may leave a label no way out
// but under another's white ground).
void ExpectReadableLabelsOf(const Sheet& s, const SheetLayout& view, const std::string& what, bool leadersClear) {
    const std::vector<PageLabel>& labels = view.labels;
    for (size_t a = 0; a < labels.size(); ++a) {
        // Labels are compared pairwise once each (b starts after a), so n labels take n(n−1)/2
        // overlap checks.
        EXPECT_TRUE(Inside(labels[a].box, view.drawingArea)) << what << ": " << labels[a].text;
        for (size_t b = a + 1; b < labels.size(); ++b)
            EXPECT_FALSE(BoxesOverlap(labels[a].box, labels[b].box))
                << what << ": " << labels[a].text << " and " << labels[b].text;
    }
    std::vector<PageSegment> lines;
    const auto& corners = view.corners;
    // The drawing's lines are rebuilt from the input: three sides per triangle, taken from the
    // view's page corners by corner index, plus the height line where the triangle has one.
    for (const SheetTriangle& t : s.input.triangles) {
        for (size_t k = 0; k < 3; ++k)
            lines.push_back({corners[static_cast<size_t>(t.corners[k])], corners[static_cast<size_t>(t.corners[(k + 1) % 3])]});
        // Height ends are in drawing units, so they go through OnPage, unlike the corners, which
        // are already on the page.
        if (t.height) lines.push_back({view.OnPage(t.height->apex), view.OnPage(t.height->foot)});
    }
    for (const PageLabel& l : labels) {
        for (const PageSegment& line : lines)
            EXPECT_FALSE(SegmentMeetsBox(line, l.box)) << what << ": " << l.text << " on a line";
        if (!leadersClear) continue;
        for (const PageLabel& other : labels) {
            // A label's own leader is skipped by comparing addresses, and labels without a leader
            // are skipped too.
            const bool across = other.leader && &other != &l && SegmentMeetsBox({other.anchor, other.LeaderEnd()}, l.box);
            EXPECT_FALSE(across) << what << ": the leader of " << other.text << " across " << l.text;
        }
    }
}

// The table and page checks below are shared by both cases; only the label checks differ.
void ExpectReadableLabels(const Sheet& s, const std::string& what, bool leadersClear = true) {
    // A parcel drawn in parts has its labels on the parts' pages.
    std::vector<PageLabel> labels = s.layout.labels;
    // With no detail parts, the whole layout's labels are checked against its own drawing area.
    if (s.layout.details.empty()) {
        ExpectReadableLabelsOf(s, s.layout, what, leadersClear);
    } else {
        // When detail parts exist, the top-level labels are dropped and the union of the parts'
        // labels is used for the counts that follow.
        labels.clear();
        for (size_t d = 0; d < s.layout.details.size(); ++d) {
            const SheetLayout& detail = s.layout.details[d];
            ExpectReadableLabelsOf(s, detail, what + ", part " + std::to_string(d + 1), leadersClear);
            labels.insert(labels.end(), detail.labels.begin(), detail.labels.end());
        }
    }

    // Circled labels are triangle numbers; every other label text counts as a length or corner
    // text.
    std::multiset<std::string> circled, texts;
    for (const PageLabel& l : labels) (l.circled ? circled : texts).insert(l.text);
    for (const AreaTableValues::Row& row : s.table.rows) {
        // Each triangle number must appear exactly once across all parts, while a length may
        // appear more than once.
        EXPECT_EQ(circled.count(std::to_string(row.number)), 1u) << what << ": triangle " << row.number;
        // The bound v + 1 < size skips the last value (the area), and it cannot wrap on an empty
        // row.
        for (size_t v = 0; v + 1 < row.values.size(); ++v)  // the lengths, not the area
            EXPECT_GE(texts.count(Trimmed(row.values[v])), 1u) << what << ": " << row.values[v];
    }
    // A corner's text may repeat, but it must appear at least once.
    for (const std::string& name : s.layout.cornerTexts) EXPECT_GE(texts.count(name), 1u) << what << ": corner " << name;
    // The parcel lies inside its drawing area, clear of the tables and the title block.
    EXPECT_TRUE(Inside(s.layout.outlineBox, s.layout.drawingArea)) << what;
    EXPECT_FALSE(BoxesOverlap(s.layout.drawingArea, s.layout.titleBlock)) << what;
    // Every table piece must avoid the title block and stay inside the frame.
    for (const SheetPage& page : s.layout.pages)
        for (const TablePiece& piece : page.tables) {
            // The piece box is built from the piece's left and top plus its width and height.
            const PageBox box{piece.left, piece.top, piece.left + piece.Width(), piece.top + piece.Height()};
            // Only the first page holds the drawing, so tables on later pages may use the space
            // the drawing area would take.
            if (&page == &s.layout.pages.front()) {
                EXPECT_FALSE(BoxesOverlap(s.layout.drawingArea, box)) << what << ": " << piece.title;
            }
            EXPECT_FALSE(BoxesOverlap(s.layout.titleBlock, box)) << what << ": " << piece.title;
            EXPECT_TRUE(Inside(box, s.layout.frame)) << what << ": " << piece.title;
        }
    ExpectCleanPages(s, what, leadersClear);
}

TEST(SheetScale, TwoFiftyWhereItFitsAndReadsElseTheLargestStandardScaleThatFits) {
    // Each case gives a parcel's extent in metres and the scale denominator expected for a 200 ×
    // 150 mm drawing area.
    struct Case {
        double widthMetres, heightMetres;
        int64_t scale;
    } cases[] = {
        {5, 5, 100},        {20, 15, 250},      {14.9, 10, 100},     {15, 10, 250},      {20.01, 15, 250},
        {50, 37.5, 250},    {50.01, 10, 300},   {60, 10, 300},       {60.01, 10, 500},   {10, 90, 600},
        {10, 90.01, 1000},  {300, 10, 2500},    {1000, 100, 5000},   {1000.5, 100, 10000}, {2000.5, 10, 25000},
        {0, 0, 100},
    };
    // For example, 50 × 37.5 m at 1/250 is exactly 200 × 150 mm and stays 250, while 50.01 m needs
    // 300. 60 m at 1/300 is 200 mm and 90 m at 1/600 is 150 mm, both exact fits. Below 15 m wide
    // (14.9 m) the cases expect 100, and a zero extent also gives 100.
    for (const Case& c : cases)
        EXPECT_EQ(SheetScaleToFit(c.widthMetres, c.heightMetres, 200, 150), c.scale) << c.widthMetres << " x " << c.heightMetres;
}

TEST(SheetLayout, LabelsNeverOverlapOnTheSamplesAndOnSlivers) {
    // leadersClear is false for the sliver-heavy shapes, where a crowded label may only escape
    // under another label.
    struct Case {
        const char* name;
        sample::Polygon polygon;
        bool leadersClear;
    } cases[] = {
        {"road curve of 40 corners (slivers)", sample::Shifted(sample::RoadCurveLot(40, 40), -34000, -12000), false},
        {"irregular lot of 40 corners", sample::IrregularLot(40, 7), false},
        {"star of 24 corners", sample::StarShaped(24, 3), false},
        {"comb", sample::Comb(20, 5), true},
        {"square", {{0, 0}, {12, 0}, {12, 12}, {0, 12}}, true},
    };
    for (const Case& c : cases)
        for (bool heron : {true, false}) {
            // Each shape is measured both ways, since the table's lengths and the triangles'
            // height lines differ between the two.
            const Sheet s = MeasuredSheet(Corners(c.polygon), heron);
            ExpectReadableLabels(s, std::string(c.name) + (heron ? " (Heron)" : " (base and height)"), c.leadersClear);
        }
}

TEST(SheetLayout, TheSampleParcelFilesToo) {
    const std::pair<const char*, bool> drawings[] = {
        {"residential.dxf", true}, {"roadside.dxf", true}, {"reflex_corner.dxf", true}, {"curved_lot.dxf", false}};
    // The corners are passed empty so that MeasuredSheet takes the boundary from the DXF sample.
    for (const auto& [drawing, leadersClear] : drawings)
        for (bool heron : {true, false})
            ExpectReadableLabels(MeasuredSheet({}, heron, {}, 1, test::FixturePath(std::string("../../samples/") + drawing)),
                                 drawing, leadersClear);
    const CoordinateFile file = ReadSimaFile(test::FixturePath("../../samples/subdivision.sim"));
    // The coordinate file must hold three parcels; each is measured with its own corner names.
    ASSERT_EQ(file.parcels.size(), 3u);
    for (const ParcelRecord& parcel : file.parcels)
        for (bool heron : {true, false})
            ExpectReadableLabels(MeasuredSheet(parcel.corners, heron, parcel.cornerNames), parcel.name);
}

TEST(SheetLayout, ParcelsLikeThoseOfARegistryMapFitTheirPagesAndReadWell) {
    // Each case gives bounds on the scale the layout may choose.
    struct Case {
        std::string what;
        sample::SurveyedParcel parcel;
        int64_t finestScale, coarsestScale;
    } cases[] = {
        {"strip of 48 corners", sample::LongStrip(48, 3), 250, 5000},
        {"strip of 120 corners", sample::LongStrip(120, 8), 250, 5000},
        // The registry's 1/250, or 1/500 where it does not fit.
        {"crowded lot of 64 corners", sample::CrowdedLot(5), 250, 500},
        {"crowded lot of 64 corners, clockwise", sample::CrowdedLot(6), 250, 500},
        {"forest parcel of 109 corners", sample::LargeParcel(2), 250, 5000},
    };
    for (const Case& c : cases)
        for (const bool heron : {false, true}) {
            const std::string what = c.what + (heron ? " (Heron)" : " (base and height)");
            const Sheet s = MeasuredSheet(c.parcel.corners, heron, c.parcel.names);
            // The chosen scale must fall between the finest and coarsest bounds of the case.
            EXPECT_LE(s.layout.scale, c.coarsestScale) << what;
            EXPECT_GE(s.layout.scale, c.finestScale) << what;
            EXPECT_TRUE(Inside(s.layout.outlineBox, s.layout.drawingArea)) << what;
            ExpectReadableLabels(s, what, false);
            // Long and large parcels read in parts, each part's labels clear of one another.
            if (c.coarsestScale > 500) {
                EXPECT_FALSE(s.layout.details.empty()) << what;
                for (const SheetLayout& detail : s.layout.details)
                    for (const PageLabel& l : detail.labels) EXPECT_FALSE(l.crossing) << what << ": " << l.text;
            }
        }
}

TEST(SheetLayout, ASlenderTrianglesNumberGoesOutsideWithALeader) {
    // A sliver 30 m long and 5 cm high at 1/200: no room for a circle inside.
    const Sheet s = MeasuredSheet({{0, 0, 0}, {30, 0, 0}, {15, 0.05L, 0}}, true);
    ASSERT_EQ(s.input.triangles.size(), 1u);
    // The single triangle has exactly one number, found as the first circled label.
    const auto number = std::find_if(s.layout.labels.begin(), s.layout.labels.end(), [](const PageLabel& l) { return l.circled; });
    ASSERT_NE(number, s.layout.labels.end());
    EXPECT_TRUE(number->leader);
    // A number placed outside the parcel must have its box centre outside the page outline.
    EXPECT_FALSE(InsidePolygon(s.layout.corners, number->box.Centre()));
    ExpectReadableLabels(s, "sliver");
}

TEST(SheetLayout, TheScaleOnThePageIsTheScaleOfTheDrawing) {
    // 24 m by 18 m in drawing units of millimetres (計測縮尺 1/1000).
    const Sheet s = MeasuredSheet({{0, 0, 0}, {24000, 0, 0}, {24000, 18000, 0}, {0, 18000, 0}}, true, {}, 1000);
    EXPECT_EQ(s.layout.paper.name, std::string("B4"));
    EXPECT_EQ(s.layout.scale, 250);
    EXPECT_NEAR(s.layout.outlineBox.Width(), 24.0 * 1000 / 250, 1e-9);
    EXPECT_NEAR(s.layout.outlineBox.Height(), 18.0 * 1000 / 250, 1e-9);
    // North up: the corner with the larger y is higher on the page.
    EXPECT_LT(s.layout.OnPage({0, 18000, 0}).y, s.layout.OnPage({0, 0, 0}).y);
    // A small lot keeps its tables beside it on the one page.
    ASSERT_EQ(s.layout.pages.size(), 1u);
    // The one page holds the drawing and a single table piece.
    EXPECT_EQ(s.layout.pages[0].tables.size(), 1u);
}

TEST(SheetLayout, ALongTableFlowsOntoPagesAfterTheDrawingAndEveryPageSaysWhichItIs) {
    // A lot of 100 corners divides into 98 triangles.
    const Sheet s = MeasuredSheet(Corners(sample::IrregularLot(100, 11)), true);
    ASSERT_EQ(s.table.rows.size(), 98u);
    ASSERT_GE(s.layout.pages.size(), 2u);
    EXPECT_TRUE(s.layout.pages[0].tables.empty());  // the drawing has the first page to itself
    std::vector<TablePiece> pieces;
    for (const SheetPage& page : s.layout.pages) pieces.insert(pieces.end(), page.tables.begin(), page.tables.end());
    ASSERT_GE(pieces.size(), 2u);
    // The first piece has the plain title; each continuation carries the continued form of that
    // title.
    EXPECT_EQ(pieces[0].title, "求積表（ヘロン）");
    EXPECT_EQ(pieces[1].title, "求積表（ヘロン）（続き）");
    size_t rows = 0;
    for (const TablePiece& piece : pieces) {
        // Each piece must start where the last one ended, so the pieces split the rows without
        // gaps or overlaps.
        EXPECT_EQ(piece.firstRow, rows);  // no row left out or cut in two
        rows += piece.rowCount;
    }
    // 98 triangle rows plus the 合計 and 面積 rows give 100 rows in all.
    EXPECT_EQ(rows, s.input.blocks[0].rows.size());  // 98 triangles, 合計 and 面積
    ExpectReadableLabels(s, "100 corners", false);

    const std::vector<SheetPageMarkup> pages = SheetPages(s.input, s.layout);
    const std::string count = std::to_string(pages.size());
    for (size_t k = 0; k < pages.size(); ++k) {
        // Every page prints its own number over the total, for example "2/3", as a whole text
        // element.
        EXPECT_NE(pages[k].svg.find(">" + std::to_string(k + 1) + "/" + count + "</text>"), std::string::npos) << k;
        if (!s.layout.pages[k].tables.empty()) {
            // Every page that carries a piece repeats the column headings.
            EXPECT_NE(pages[k].svg.find(">No.</text>"), std::string::npos) << k;  // the headings again
        }
    }
    // The totals on the page where the table ends.
    EXPECT_NE(pages.back().svg.find(">合計</text>"), std::string::npos);
    const std::string html = SheetHtml(s.input, s.layout, pages);
    // The HTML page size is 364 × 257 mm with no margin.
    EXPECT_NE(html.find("@page { size: 364mm 257mm; margin: 0; }"), std::string::npos);
    // The HTML must embed each page's SVG unchanged, without an XML declaration.
    for (const SheetPageMarkup& page : pages) EXPECT_NE(html.find(page.svg), std::string::npos);
    EXPECT_EQ(html.find("<?xml"), std::string::npos);
}

TEST(SheetLayout, MoreBlocksFollowTheAreaTable) {
    // The extra block is added after the run, so the layout is redone from the changed input.
    Sheet s = MeasuredSheet(Corners(sample::IrregularLot(12, 3)), false);
    s.input.blocks.push_back(SheetBlock{"座標求積表", {"点名", "X", "Y"}, {{"1", "10.000", "20.000"}}, {}, true});
    const SheetLayout layout = LayOutSheet(s.input);
    ASSERT_EQ(layout.pages.size(), 1u);
    const std::vector<TablePiece>& tables = layout.pages[0].tables;
    ASSERT_EQ(tables.size(), 2u);
    EXPECT_EQ(tables[1].block, 1u);
    // The second piece takes block index 1 and starts below the end of the first piece.
    EXPECT_GT(tables[1].top, tables[0].top + tables[0].Height());
    const std::string svg = SheetSvg(s.input, layout);
    EXPECT_NE(svg.find(">座標求積表</text>"), std::string::npos);
    EXPECT_NE(svg.find(">10.000</text>"), std::string::npos);
}

TEST(SheetInput, RowsBeyondTheirBoundAreMarkedAndTheRowBoundLineFollowsTheTable) {
    // Built by hand, the table has two rows, and only the second is flagged as beyond its bound.
    AreaTableValues table;
    table.heron = false;
    table.rows = {{1, {"10.00", "5.00", "50.0000"}, 0.5, false}, {2, {"233.00", "0.00", "0.0000"}, 12.0, true}};
    table.totalText = "50.0000";
    table.halfText = "25.0000";
    table.resultText = "25.00";
    // The block gains a fifth, mark column because a row is flagged; unflagged rows leave that
    // cell empty.
    SheetBlock block = AreaTableBlock(table);
    ASSERT_EQ(block.headings.size(), 5u);
    EXPECT_EQ(block.rows[0].back(), "");
    EXPECT_EQ(block.rows[1].back(), kRowBeyondBoundMark);
    // The closing 面積 row puts the result text in the fourth column.
    EXPECT_EQ(block.rows.back(), (std::vector<std::string>{"", "", "面積", "25.00", ""}));
    table.rows[1].beyondBound = false;
    // With no row flagged, the mark column disappears and only four headings remain.
    EXPECT_EQ(AreaTableBlock(table).headings.size(), 4u);  // no mark, no column

    // The note goes under the table, wrapped to fit, on the page the table ends.
    Sheet s = MeasuredSheet(Corners(sample::IrregularLot(12, 3)), false);
    // A note longer than the table is wide must wrap onto at least two lines.
    s.input.blocks[0].notes.push_back("行誤差 12.00 倍、限度を超える行 1（倍率 4）。限度内の分割はありません。三斜 なら限度内で測れます");
    s.layout = LayOutSheet(s.input);
    // The note belongs to the last piece of the last page, where the table ends.
    const TablePiece& piece = s.layout.pages.back().tables.back();
    ASSERT_GE(piece.notes.size(), 2u);
    // rfind at position 0 checks that the first wrapped line starts with the note's opening words.
    EXPECT_EQ(piece.notes[0].rfind("行誤差 12.00 倍", 0), 0u);
    ExpectCleanPages(s, "row bound note");
}

TEST(SheetLayout, CornerNamesTooCrowdedToSitBesideTheirCornersGiveWayToNumbers) {
    // A wall line surveyed every 5 cm: long names cannot sit beside corners 0.2 mm apart.
    std::vector<TAcadPoint> corners{{0, 0, 0}, {20, 0, 0}, {20, 20, 0}};
    std::vector<std::string> names{"境界標A-1", "境界標A-2", "境界標A-3"};
    // Corners run down x = 0 from y = 20 in 5 cm steps, 39 of them, ending at y = 18.05.
    for (int k = 1; k < 40; ++k) {
        corners.push_back({0, 20 - 0.05L * k, 0});
        names.push_back("境界標B-" + std::to_string(k));
    }
    Sheet s = MeasuredSheet(corners, false, names);
    // These names cannot sit beside corners this close, so the layout switches to corner numbers.
    EXPECT_TRUE(s.layout.cornerNumbers);
    // Without a coordinate-method table, a table of the names by number.
    const SheetBlock& list = s.layout.blocks.back();
    // The last block lists each number with its name, in the input's corner order.
    EXPECT_EQ(list.headings, (std::vector<std::string>{"No.", "点名"}));
    ASSERT_EQ(list.rows.size(), s.input.cornerNames.size());
    for (size_t v = 0; v < list.rows.size(); ++v) {
        // A corner's number on the drawing matches its row's first cell.
        EXPECT_EQ(list.rows[v][0], s.layout.cornerTexts[v]);
        EXPECT_EQ(list.rows[v][1], s.input.cornerNames[v]);
    }
    ExpectReadableLabels(s, "crowded names", false);

    // With one, the table numbers its rows and the drawing follows them.
    s.input.blocks.push_back(SheetBlock{kCoordinateTableTitle, {"点名", "X", "Y"}, {}, {}, true});
    // The loop v-- > 0 counts down to 0 without wrapping, because the test happens before each
    // decrement.
    for (size_t v = s.input.cornerNames.size(); v-- > 0;) s.input.blocks.back().rows.push_back({s.input.cornerNames[v], "0", "0"});
    s.layout = LayOutSheet(s.input);
    ASSERT_TRUE(s.layout.cornerNumbers);
    const SheetBlock& coordinates = s.layout.blocks.back();
    // A "No." column is put in front, which shifts the names into column 1.
    EXPECT_EQ(coordinates.headings.front(), "No.");
    for (size_t v = 0; v < s.input.cornerNames.size(); ++v) {
        // Each corner's drawn number is a 1-based row of the coordinate table.
        const size_t row = std::stoul(s.layout.cornerTexts[v]) - 1;
        EXPECT_EQ(coordinates.rows[row][1], s.input.cornerNames[v]) << v;
    }
}

TEST(SheetInput, CornerNamesFollowTheirCornersIntoTheTablesOrder) {
    const CoordinateFile file = ReadSimaFile(test::FixturePath("../../samples/subdivision.sim"));
    const ParcelRecord& lot = file.parcels[2];  // P3 P5 P7 P8 P9
    ASSERT_EQ(lot.cornerNames, (std::vector<std::string>{"P3", "P5", "P7", "P8", "P9"}));
    // Measuring may reorder the corners; each name must still sit on the coordinates it came with.
    const Sheet s = MeasuredSheet(lot.corners, true, lot.cornerNames);
    std::map<std::string, std::pair<long double, long double>> where;
    // Each name is mapped to its original x and y, so the check holds whatever order the table
    // uses.
    for (size_t n = 0; n < lot.corners.size(); ++n) where[lot.cornerNames[n]] = {lot.corners[n].x, lot.corners[n].y};
    ASSERT_EQ(s.input.cornerNames.size(), lot.corners.size());
    for (size_t v = 0; v < s.input.corners.size(); ++v) {
        const auto& [x, y] = where.at(s.input.cornerNames[v]);
        EXPECT_EQ(s.input.corners[v].x, x);
        EXPECT_EQ(s.input.corners[v].y, y);
    }
}

TEST(MarkupText, ControlCharactersXmlDoesNotAllowBecomeReplacementCharacters) {
    // Control characters that XML does not allow (\x01 and \x1F here) become the UTF-8 replacement
    // character, while the tab is kept and < is escaped.
    EXPECT_EQ(XmlEscaped(std::string("A\x01" "B\tC\x1F<")), "A\xEF\xBF\xBD" "B\tC\xEF\xBF\xBD&lt;");
    // Newlines and multibyte text pass through unchanged.
    EXPECT_EQ(XmlEscaped("境界杭\n12"), "境界杭\n12");
}

TEST(SvgSheet, TextFromFilesIsEscapedAndEveryValueComesFromTheTable) {
    // Each corner name holds a character that XML must escape.
    Sheet s = MeasuredSheet({{0, 0, 0}, {10, 0, 0}, {10, 8, 0}, {0, 8, 0}}, false, {"<A>", "B&C", "\"D\"", "E'"});
    s.input.title.parcel = "1 <東>&\"西\"";
    const std::string svg = SheetSvg(s.input, s.layout);
    // The raw name must not appear anywhere in the SVG; only its escaped form may.
    EXPECT_EQ(svg.find("<A>"), std::string::npos);
    EXPECT_NE(svg.find("&lt;A&gt;"), std::string::npos);
    EXPECT_NE(svg.find("B&amp;C"), std::string::npos);
    EXPECT_NE(svg.find("1 &lt;東&gt;&amp;&quot;西&quot;"), std::string::npos);
    // The 面積 row prints the table's result text and nothing of our own.
    EXPECT_NE(svg.find(">" + Trimmed(s.table.resultText) + "</text>"), std::string::npos);
    EXPECT_NE(svg.find(kSheetFontFamily), std::string::npos);
}

// The centre of the SVG arc command "A r,r 0 large,sweep to" from `from`:
// of the two circles through both ends, the one on which going the sweep's
// way (increasing angles on the page where sweep) is the longer way round
// where large.
PagePoint SvgArcCentre(PagePoint from, PagePoint to, double r, bool large, bool sweep) {
    // half is half the chord, and h is how far the centre lies from the chord's midpoint along its
    // normal.
    const double dx = to.x - from.x, dy = to.y - from.y, half = std::hypot(dx, dy) / 2;
    // A radius shorter than half the chord is clamped to h = 0, which leaves the centre at the
    // midpoint.
    const double h = std::sqrt(std::max(r * r - half * half, 0.0));
    // Dividing by 2·half (the chord length) makes the normal a unit vector.
    const PagePoint mid{(from.x + to.x) / 2, (from.y + to.y) / 2}, normal{-dy / (2 * half), dx / (2 * half)};
    constexpr double kTurn = 2 * 3.14159265358979323846;
    // The two candidate centres lie on either side of the chord, and the first one whose travelled
    // angle matches the large flag is returned.
    for (const double side : {1.0, -1.0}) {
        const PagePoint c{mid.x + side * h * normal.x, mid.y + side * h * normal.y};
        // Adding 2·kTurn before fmod keeps the difference of the two atan2 values positive. For
        // example, from (0,0) to (2,0) with r = 1 the centre is (1,0), and 0 − π + 4π gives π
        // after fmod.
        double travelled = std::fmod(std::atan2(to.y - c.y, to.x - c.x) - std::atan2(from.y - c.y, from.x - c.x) + 2 * kTurn, kTurn);
        // Without sweep, the arc runs the other way round, so its travelled angle is the rest of
        // the turn.
        if (!sweep) travelled = kTurn - travelled;
        if ((travelled > kTurn / 2) == large) return c;
    }
    // The midpoint is returned if neither side matches.
    return mid;
}

TEST(SvgSheet, ACurvedSideIsAnArcWithItsNameAndItsSegmentRows) {
    // 10 m lots (drawing units of metres): a 90° 隅切り of R 3 m about
    // (7, 7) bulging out, an arc of 60° and R 10 m cutting in, and an arc of
    // 270° and R √50 m about (-5, 5) bulging out far beyond the corners.
    const long double pi = 3.141592653589793238462643383279502884L;
    // A bulge is the tangent of a quarter of the included angle, and degrees × π / 720 is that
    // quarter in radians.
    const auto bulge = [pi](long double degrees) { return std::tan(degrees * pi / 720); };
    struct Case {
        const char* what;
        std::vector<TAcadPoint> corners;
        std::vector<long double> bulges;
        TAcadPoint centre;
        double radius;  // metres
        bool large;
    } cases[] = {
        {"隅切り", {{0, 0, 0}, {10, 0, 0}, {10, 7, 0}, {7, 10, 0}, {0, 10, 0}}, {0, 0, bulge(90), 0, 0}, {7, 7, 0}, 3, false},
        {"cutting in", {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, {0, -bulge(60), 0, 0}, {10 + 5 * std::sqrt(3.0L), 5, 0}, 10, false},
        {"beyond a semicircle", {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, {0, 0, 0, bulge(270)}, {-5, 5, 0}, std::sqrt(50.0), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const bool heron : {false, true}) {
            Sheet s = MeasuredSheet(c.corners, heron, {}, 1, {}, c.bulges);
            // Each case has exactly one arc, so there is exactly one segment.
            ASSERT_EQ(s.state->tables.segments.size(), 1u);
            // The area table's segment rows as its writer fills them (by hand here).
            s.table.segments = {AreaTableValues::SegmentRow{"弓1", "  3.00", "  4.24", "90°00′00″", "  5.1372", -1, 0, false}};
            SanshaSettings settings;
            settings.useHeron = heron;
            RunRounding rounding;
            TakeRoundingRules(settings, rounding);
            // The input and layout are rebuilt after the hand edit, and the registration blocks
            // are added after the area table.
            s.input = SheetInputOf(s.state->tables, s.table, rounding, 1, {});
            for (SheetBlock& block : RegistrationBlocks(LastRunRegistration(*s.state, settings)))
                s.input.blocks.push_back(std::move(block));
            s.layout = LayOutSheet(s.input);
            ExpectReadableLabels(s, c.what, false);
            const std::string svg = SheetSvg(s.input, s.layout);

            // One arc command in the outline, about the arc's own centre.
            ASSERT_EQ(s.layout.arcs.size(), 1u);
            const PageArc& arc = s.layout.arcs[0];
            // The expected path command is built from the laid-out arc: a radius, a zero rotation,
            // the large flag of the case, a sweep flag taken from clockwise, and the end point.
            const std::string command = " A " + PageNumber(arc.radius) + "," + PageNumber(arc.radius) + " 0 " +
                                        (c.large ? "1," : "0,") + (arc.clockwise ? "1 " : "0 ") + PageNumber(arc.to.x) +
                                        "," + PageNumber(arc.to.y);
            EXPECT_NE(svg.find("<path id=\"parcel-outline\" d=\"M "), std::string::npos);
            EXPECT_NE(svg.find(command), std::string::npos) << command;
            // An outline with an arc is drawn as a path, not a polygon.
            EXPECT_EQ(svg.find("<polygon id=\"parcel-outline\""), std::string::npos);
            // Drawing units are metres here, so the page radius is the radius in metres times
            // mmPerUnit.
            EXPECT_NEAR(arc.radius, c.radius * s.layout.mmPerUnit, 1e-9);
            // The centre recomputed from the command's flags must land on the case's centre mapped
            // to the page.
            const PagePoint centre = SvgArcCentre(arc.from, arc.to, arc.radius, c.large, arc.clockwise);
            const PagePoint expected = s.layout.OnPage(c.centre);
            EXPECT_NEAR(centre.x, expected.x, 1e-6);
            EXPECT_NEAR(centre.y, expected.y, 1e-6);
            // The chord stays, thin and dashed, as its triangle's side.
            EXPECT_NE(svg.find("<line x1=\"" + PageNumber(arc.from.x) + "\" y1=\"" + PageNumber(arc.from.y) + "\" x2=\"" +
                               PageNumber(arc.to.x) + "\" y2=\"" + PageNumber(arc.to.y) + "\" class=\"chord\""),
                      std::string::npos);
            // The whole arc lies in the drawing's extent.
            for (const PagePoint& p : arc.points) {
                // The outline box must take in the arc's bulge, which for the 270° case reaches
                // well beyond the corners.
                EXPECT_GE(p.x, s.layout.outlineBox.left - 1e-9);
                EXPECT_LE(p.x, s.layout.outlineBox.right + 1e-9);
                EXPECT_GE(p.y, s.layout.outlineBox.top - 1e-9);
                EXPECT_LE(p.y, s.layout.outlineBox.bottom + 1e-9);
            }
            // The arc's label joins the segment's name and its radius text, and it must appear
            // exactly once.
            const std::string label = "弓1 R=" + Trimmed(s.state->tables.segments[0].radiusText);
            EXPECT_EQ(std::count_if(s.layout.labels.begin(), s.layout.labels.end(),
                                    [&](const PageLabel& l) { return l.text == label; }),
                      1)
                << label;
            EXPECT_NE(svg.find(">" + label + "</text>"), std::string::npos);

            // The area table's segment row, after the triangles and before 合計.
            const std::vector<std::string> row = heron ? std::vector<std::string>{"弓1", "R=3.00", "c=4.24", "θ=90°00′00″", "-5.1372"}
                                                       : std::vector<std::string>{"弓1", "R=3.00", "θ=90°00′00″", "-5.1372"};
            const std::vector<std::vector<std::string>>& areaRows = s.input.blocks[0].rows;
            // The area block has the triangle rows, one segment row, then two closing rows with
            // Heron or three without.
            ASSERT_EQ(areaRows.size(), s.table.rows.size() + 1 + (heron ? 2 : 3));
            // The segment row comes straight after the triangle rows, and its area is printed with
            // a minus sign.
            EXPECT_EQ(areaRows[s.table.rows.size()], row);
            EXPECT_NE(svg.find(">-5.1372</text>"), std::string::npos);
            // The coordinate table's segment row and the parcel's 面積.
            const CoordinateTable& table = LastRunRegistration(*s.state, settings).table;
            ASSERT_EQ(table.segments.size(), 1u);
            // The fifth cell of the coordinate table's segment row must be printed as a text
            // element.
            EXPECT_NE(svg.find(">" + SegmentRowCells(table.segments[0])[4] + "</text>"), std::string::npos);
            EXPECT_NE(svg.find(">合計面積</text>"), std::string::npos);
            EXPECT_NE(svg.find(">" + TableText(table.area) + "</text>"), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace zelkan

namespace zelkan {
namespace {

TEST(ParcelIndex, RowsLinkTheirSheetsAndMarkWhatWasNotMeasuredCleanly) {
    // Three rows are built: one measured cleanly, one not exact, and one that failed, with no
    // sheet and only an outcome message.
    ParcelIndex index;
    index.title = "lots.sim";
    IndexRow clean;
    clean.number = "1";
    clean.name = "一号地";
    clean.state = IndexRow::State::Clean;
    // The name's UTF-8 bytes, the space and the # are percent-encoded in the link.
    clean.sheet = RelativeAddress("sheets/一号地 #1.svg");
    IndexRow notExact = clean;
    notExact.number = "2";
    notExact.name = "A&B";
    notExact.state = IndexRow::State::NotExact;
    // The backslash separator comes out as a forward slash, and & is encoded as %26 in the link
    // but written as &amp; in the link text.
    notExact.sheet = RelativeAddress("sheets\\A&B.svg");
    IndexRow failed;
    failed.number = "3";
    failed.name = "<三>";
    failed.outcome = "3 行目の点 99 が座標にありません";
    // The lambda fills the rows and renders the page in one expression, so html can be const.
    const std::string html = [&] {
        index.rows = {clean, notExact, failed};
        return ParcelIndexHtml(index);
    }();
    EXPECT_NE(html.find("<meta charset=\"utf-8\">"), std::string::npos);
    EXPECT_NE(html.find("<a href=\"sheets/%E4%B8%80%E5%8F%B7%E5%9C%B0%20%231.svg\">一号地</a>"), std::string::npos);
    EXPECT_NE(html.find("<a href=\"sheets/A%26B.svg\">A&amp;B</a>"), std::string::npos);
    EXPECT_NE(html.find("<tr class=\"not-exact\">"), std::string::npos);
    // A failed row gets its own class and escaped name but no link.
    EXPECT_NE(html.find("<tr class=\"failed\"><td>3</td><td>&lt;三&gt;</td>"), std::string::npos);  // no sheet, no link
    EXPECT_EQ(html.find("<三>"), std::string::npos);
    EXPECT_EQ(html.find("http"), std::string::npos);  // nothing fetched
    // A sheet on another drive is reached by its whole path.
    EXPECT_EQ(FileAddress("D:/区画/1 #.svg"), "file:///D:/%E5%8C%BA%E7%94%BB/1%20%23.svg");
    EXPECT_EQ(FileAddress("/srv/lots/1.svg"), "file:///srv/lots/1.svg");
}

}  // namespace
}  // namespace zelkan
