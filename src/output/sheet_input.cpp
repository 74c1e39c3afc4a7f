/*
 * Turns one run's engine tables and its printed area table into what the sheet layout draws and
 * prints. Corners, names, arcs, triangles and boundary-side texts are gathered into a SheetInput
 * whose blocks start with the area table, and RegistrationBlocks supplies further blocks. The
 * engine tables are read from index 1, while the sheet's indices start at 0, hence each "- 1".
 * CornerNamesInTableOrder gives the cornerNames that SheetInputOf expects, by matching coordinates
 * exactly.
 */
#include "output/sheet_input.h"

#include <utility>

#include "engine/arc_segments.h"
#include "engine/decimal_units.h"
#include "geometry/rounding.h"
#include "geometry/text_helpers.h"
#include "registration/area_tolerance.h"
#include "registration/coordinate_table.h"
#include "registration/registered_area.h"

namespace zelkan {

namespace {

// The vertex a point was copied from, or -1 (a height record left over from
// a triangle that could not be measured).
int32_t CornerAt(const std::vector<TAcadPoint>& corners, const TAcadPoint& p) {
    // Exact equality on x and y, first match wins: only an unchanged copy of a vertex is found,
    // and with duplicate points the lower index is returned.
    for (size_t n = 0; n < corners.size(); ++n)
        if (corners[n].x == p.x && corners[n].y == p.y) return static_cast<int32_t>(n);
    return -1;
}

}  // namespace

std::vector<SheetBlock> RegistrationBlocks(const RegistrationFigures& f) {
    // A table with a problem yields no blocks at all, not even the 地積 lines.
    if (!f.table.problem.empty()) return {};
    // cornerRows is set because the first rows, one per corner from f.table.rows, carry each
    // corner's name in the first cell; PrintedBlocks and CornerTexts number and match those rows.
    SheetBlock table{kCoordinateTableTitle, {}, {}, {}, true};
    for (const char* heading : kCoordinateTableHeadings) table.headings.emplace_back(heading);
    for (const CoordinateTableRow& r : f.table.rows)
        table.rows.push_back({r.name, TableText(r.x), TableText(r.y), TableText(r.difference), TableText(r.product)});
    // A total row fills only the last two of five columns, putting its label under the difference
    // column and its value under the product column.
    const auto total = [&table](const char* label, const std::string& value) {
        table.rows.push_back({"", "", "", label, value});
    };
    total("倍面積", TableText(f.table.doubleArea));
    total("面積", TableText(f.table.chordArea));
    // Segment rows and the parcel area appear only where arcs exist; without them 面積 is the last
    // area before 地積.
    if (!f.table.segments.empty()) {
        for (const CoordinateSegmentRow& s : f.table.segments) {
            const auto cells = SegmentRowCells(s);
            table.rows.emplace_back(cells.begin(), cells.end());
        }
        total(kParcelAreaLabel, TableText(f.table.area));
    }
    total("地積", DecimalString(f.coordinateChiseki));
    SheetBlock registration{"地積", {"項目", "値"}, {}, {}, false};
    registration.rows.push_back({"地積（座標）", DecimalString(f.coordinateChiseki) + "（" +
                                                    LandClassName(f.input.landClass) + "）"});
    if (f.sanshaChiseki)
        registration.rows.push_back({"地積（三斜）", DecimalString(*f.sanshaChiseki) +
                                                         (f.chisekiAgree ? "（座標と一致）" : "（座標と異なる）")});
    // Tolerance rows need a tolerance; 公差内 further needs sanshaWithin, so it can be absent while
    // 公差 is shown.
    if (f.tolerance) {
        registration.rows.push_back({"精度区分", PrecisionClassName(f.input.precision)});
        registration.rows.push_back({"公差", DecimalString(*f.tolerance) + " m²"});
        if (f.sanshaWithin) registration.rows.push_back({"公差内", YesNo(*f.sanshaWithin)});
    }
    return {table, registration};
}

SheetBlock AreaTableBlock(const AreaTableValues& table) {
    SheetBlock block;
    block.title = table.heron ? "求積表（ヘロン）" : "求積表（三斜）";
    block.headings = table.heron ? std::vector<std::string>{"No.", "a", "b", "c", "面積"}
                                 : std::vector<std::string>{"No.", "底辺", "高さ", "面積"};
    // The index of the area column: 4 for Heron (five headings), 3 for 三斜.
    const size_t areaColumn = block.headings.size() - 1;
    bool marked = false;
    for (const AreaTableValues::Row& row : table.rows) {
        std::vector<std::string> cells{std::to_string(row.number)};
        for (const std::string& value : row.values) cells.push_back(Trimmed(value));
        // The mark sits one cell past the area column, so unmarked rows are padded later.
        if (row.beyondBound) cells.emplace_back(kRowBeyondBoundMark);
        marked = marked || row.beyondBound;
        block.rows.push_back(std::move(cells));
    }
    for (const AreaTableValues::SegmentRow& segment : table.segments) {
        const std::string area = Trimmed(PrintedSegmentArea(segment));
        const std::string radius = "R=" + Trimmed(segment.radius), angle = "θ=" + Trimmed(segment.angle);
        // Segment rows match the heading count: five cells for Heron (with the chord), four for
        // 三斜.
        block.rows.push_back(table.heron ? std::vector<std::string>{segment.name, radius, "c=" + Trimmed(segment.chord), angle, area}
                                         : std::vector<std::string>{segment.name, radius, angle, area});
        if (segment.beyondBound) block.rows.back().emplace_back(kRowBeyondBoundMark);
        marked = marked || segment.beyondBound;
    }
    // The label goes one column left of the area and the value under the area. For 三斜 (areaColumn
    // 3), 合計 gives {"", "", "合計", total}.
    const auto summary = [&](const char* label, const std::string& value) {
        std::vector<std::string> cells(areaColumn + 1);
        cells[areaColumn - 1] = label;
        cells[areaColumn] = Trimmed(value);
        block.rows.push_back(std::move(cells));
    };
    summary("合計", table.totalText);
    if (!table.heron) summary("１/２", table.halfText);
    summary("面積", table.resultText);
    // The mark column exists only if some row was marked. Every row is then resized to areaColumn
    // + 2, so unmarked and summary rows get an empty last cell.
    if (marked) {
        block.headings.emplace_back();
        for (auto& row : block.rows) row.resize(areaColumn + 2);
    }
    return block;
}

// Each side of the boundary, corner v to the next, by the length rule.
std::vector<std::string> BoundarySideTexts(const EngineTables& t, const RunRounding& r, int32_t measureScaleDenom) {
    std::vector<std::string> texts;
    // Vertices run 1..xynum, and the last side wraps to vertex 1. With xynum 4 the sides are 1-2,
    // 2-3, 3-4 and 4-1, and text v-1 belongs to the side leaving vertex v.
    for (int32_t v = 1; v <= t.xynum; ++v) {
        const TAcadPoint& a = t.xy[static_cast<size_t>(v)];
        const TAcadPoint& b = t.xy[static_cast<size_t>(v == t.xynum ? 1 : v + 1)];
        texts.push_back(Trimmed(KetaText(r.lengthMode, r.lengthDigits, MeasuredLength(a, b, measureScaleDenom))));
    }
    return texts;
}

SheetInput SheetInputOf(const EngineTables& t, const AreaTableValues& table, const RunRounding& rounding,
                        int32_t measureScaleDenom, const std::vector<std::string>& cornerNames) {
    SheetInput sheet;
    sheet.sideTexts = BoundarySideTexts(t, rounding, measureScaleDenom);
    sheet.heron = table.heron;
    sheet.measureScaleDenom = measureScaleDenom;
    for (int32_t v = 1; v <= t.xynum; ++v) {
        sheet.corners.push_back(t.xy[static_cast<size_t>(v)]);
        const size_t n = static_cast<size_t>(v - 1);
        // A missing or empty name falls back to the vertex number.
        sheet.cornerNames.push_back(n < cornerNames.size() && !cornerNames[n].empty() ? cornerNames[n]
                                                                                      : std::to_string(v));
    }
    // segment.from starts at 1, while SheetArc::from is an index into sheet.corners.
    for (const TSegment& segment : t.segments)
        sheet.arcs.push_back(SheetArc{segment.from - 1, segment.bulge, SegmentName(segment) + " R=" + Trimmed(segment.radiusText)});
    // Both the table's rows and trinum bound the loop; row m pairs with tritable[m + 1].
    for (size_t m = 0; m < table.rows.size() && m < static_cast<size_t>(t.trinum); ++m) {
        const TTri& tri = t.tritable[m + 1];
        const AreaTableValues::Row& row = table.rows[m];
        SheetTriangle triangle;
        triangle.number = row.number;
        triangle.corners = {tri.i - 1, tri.j - 1, tri.k - 1};
        if (table.heron) {
            for (size_t s = 0; s < 3; ++s) triangle.sideTexts[s] = Trimmed(row.values[s]);
        } else {
            const TTriHeight& h = t.triheights[m + 1];
            // The base ends are found by coordinates. If either is not a copied corner, the
            // triangle gets no height, and its base and height are neither labelled nor drawn.
            const int32_t a = CornerAt(sheet.corners, h.baseA), b = CornerAt(sheet.corners, h.baseB);
            if (a >= 0 && b >= 0)
                triangle.height = SheetTriangle::Height{a, b, h.apex, h.foot, Trimmed(row.values[0]), Trimmed(row.values[1])};
        }
        sheet.triangles.push_back(std::move(triangle));
    }
    // The area table is the only block here; the caller appends any others after it.
    sheet.blocks.push_back(AreaTableBlock(table));
    return sheet;
}

std::vector<std::string> CornerNamesInTableOrder(const EngineTables& t, const std::vector<TAcadPoint>& corners,
                                                 const std::vector<std::string>& names) {
    std::vector<std::string> inOrder;
    for (int32_t v = 1; v <= t.xynum; ++v) {
        // The file corner with the same x and y gives the name; with no match, or an empty name,
        // the vertex number v is used.
        const int32_t from = CornerAt(corners, t.xy[static_cast<size_t>(v)]);
        const bool named = from >= 0 && static_cast<size_t>(from) < names.size() && !names[static_cast<size_t>(from)].empty();
        inOrder.push_back(named ? names[static_cast<size_t>(from)] : std::to_string(v));
    }
    return inOrder;
}

}  // namespace zelkan
