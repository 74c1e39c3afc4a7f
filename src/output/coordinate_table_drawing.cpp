/*
 * Draws the coordinate-method table into a DXF buffer: a heading row, a row per corner, then the
 * tail rows (totals, and segment rows where sides are arcs). TailRows feeds both Borders and
 * WriteCoordinateTable, so the column widths are measured on exactly the texts that are drawn. Row
 * r spans y from -r x rowHeight down to -(r + 1) x rowHeight, with row 0 as the headings. Inner
 * borders stop at the last corner row, because total rows fill only the last two columns.
 */
#include "output/coordinate_table_drawing.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "output/dxf_writer.h"

namespace zelkan {

namespace {

constexpr size_t kColumns = std::size(kCoordinateTableHeadings);

// Characters, not bytes: a Japanese character is about one text height wide.
size_t CharacterCount(std::string_view utf8) {
    // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), which gives one per
    // character: "倍面積" is 9 bytes and counts as 3.
    return static_cast<size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

std::array<std::string, kColumns> CellsOf(const CoordinateTableRow& row) {
    return {row.name, TableText(row.x), TableText(row.y), TableText(row.difference), TableText(row.product)};
}

// The rows after the corners: a total (its label and figure), or a
// segment's row with a cell in every column.
struct TailRow {
    std::array<std::string, kColumns> cells;
    bool segment = false;
};

// The totals are 倍面積 and 面積, then the segment rows and the parcel area only when there are
// segments, and 地積 last.
std::vector<TailRow> TailRows(const RegistrationFigures& f) {
    std::vector<TailRow> rows;
    const auto total = [&rows](const char* label, const std::string& value) {
        TailRow row;
        // A total fills only the last two cells, its label then its figure, and leaves the earlier
        // cells empty.
        row.cells[kColumns - 2] = label;
        row.cells[kColumns - 1] = value;
        rows.push_back(std::move(row));
    };
    total("倍面積", TableText(f.table.doubleArea));
    total("面積", TableText(f.table.chordArea));
    if (!f.table.segments.empty()) {
        for (const CoordinateSegmentRow& s : f.table.segments) rows.push_back(TailRow{SegmentRowCells(s), true});
        total(kParcelAreaLabel, TableText(f.table.area));
    }
    total("地積", DecimalString(f.coordinateChiseki));
    return rows;
}

// Column borders x0 = 0 .. x5.
std::vector<double> Borders(const RegistrationFigures& f, double t) {
    std::array<size_t, kColumns> widest{};
    const auto widen = [&widest](size_t column, std::string_view text) {
        widest[column] = std::max(widest[column], CharacterCount(text));
    };
    for (size_t c = 0; c < kColumns; ++c) widen(c, kCoordinateTableHeadings[c]);
    for (const CoordinateTableRow& row : f.table.rows) {
        const auto cells = CellsOf(row);
        for (size_t c = 0; c < kColumns; ++c) widen(c, cells[c]);
    }
    for (const TailRow& row : TailRows(f))
        for (size_t c = 0; c < kColumns; ++c) widen(c, row.cells[c]);
    std::vector<double> borders{0.0};
    // Each column is as wide as its longest text plus two characters, at t per character: with a
    // widest text of 8 and t = 4 a column is 40 units wide, and each border is the previous one
    // plus that width.
    for (size_t c = 0; c < kColumns; ++c) borders.push_back(borders.back() + static_cast<double>(widest[c] + 2) * t);
    return borders;
}

}  // namespace

double CoordinateTableWidth(const RegistrationFigures& f, double textHeight) { return Borders(f, textHeight).back(); }

void WriteCoordinateTable(const RegistrationFigures& f, const std::string& fileName, const CoordinateTableStyle& s) {
    // A table with a problem yields no file at all, not even an empty drawing.
    if (!f.table.problem.empty()) return;
    const double t = s.textHeight;
    const std::vector<double> x = Borders(f, t);
    const auto top = [&s](int32_t row) { return -row * s.rowHeight; };
    const auto bottom = [&s](int32_t row) { return -(row + 1) * s.rowHeight; };
    DxfFile file;
    WriteDxfTableHeader(file);
    const auto horizontal = [&](double y) { DxfLine(file, s.layer, 0, y, x.back(), y); };
    const auto vertical = [&](size_t n, double toY) { DxfLine(file, s.layer, x[n], 0, x[n], toY); };
    // Values one text height inside the right border of their column.
    const auto value = [&](int32_t row, size_t column, std::string_view text) {
        // The value's right end sits one text height left of the column's right border;
        // DxfCellTextRight does not use the x1 argument, so the 0 passed here has no effect.
        DxfCellTextRight(file, s.layer, text, 0, top(row), x[column + 1] - t, bottom(row), t);
    };

    horizontal(0);
    for (size_t c = 0; c < kColumns; ++c)
        DxfCellText(file, s.layer, kCoordinateTableHeadings[c], x[c], top(0), x[c + 1], bottom(0), t);
    horizontal(bottom(0));
    int32_t row = 0;
    for (const CoordinateTableRow& corner : f.table.rows) {
        ++row;
        horizontal(bottom(row));
        const auto cells = CellsOf(corner);
        DxfCellText(file, s.layer, cells[0], x[0], top(row), x[1], bottom(row), t);
        for (size_t c = 1; c < kColumns; ++c) value(row, c, cells[c]);
    }
    // Borders 1 to 3 run from the top only down to the last corner row, so the total rows below
    // them read as label-and-figure rows across the right-hand columns.
    for (size_t n = 1; n <= 3; ++n) vertical(n, bottom(row));
    // A segment's row has its cells between borders of their own.
    std::vector<int32_t> segmentRows;
    for (const TailRow& tail : TailRows(f)) {
        ++row;
        horizontal(bottom(row));
        if (tail.segment) {
            segmentRows.push_back(row);
            DxfCellText(file, s.layer, tail.cells[0], x[0], top(row), x[1], bottom(row), t);
            for (size_t c = 1; c < kColumns; ++c) value(row, c, tail.cells[c]);
        } else {
            value(row, kColumns - 2, tail.cells[kColumns - 2]);
            value(row, kColumns - 1, tail.cells[kColumns - 1]);
        }
    }
    // Segment rows fill every column, so each gets short borders 1 to 3 spanning just its own row,
    // drawn after the loop because the row numbers are only known then.
    for (const int32_t segment : segmentRows)
        for (size_t n = 1; n <= 3; ++n) DxfLine(file, s.layer, x[n], top(segment), x[n], bottom(segment));
    // The left edge, the border before the last column and the right edge run the full height,
    // down to the last tail row.
    for (size_t n : {size_t{0}, kColumns - 1, kColumns}) vertical(n, bottom(row));
    WriteDxfFooter(file);
    file.Save(fileName);
}

}  // namespace zelkan
