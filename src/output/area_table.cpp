#include "output/area_table.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "engine/arc_segments.h"
#include "engine/row_bound.h"
#include "geometry/text_helpers.h"
#include "output/dxf_writer.h"

namespace zelkan {

namespace {

// Rows run downward from y = 0; row r spans -(r+1)B .. -rB. Column border
// n is the previous one plus its width in text heights.
class TableGrid {
public:
    TableGrid(DxfFile& file, const TableStyle& style, std::initializer_list<int32_t> widths)
        : file_(file), style_(style) {
        borders_.push_back(0.0);
        for (int32_t w : widths) borders_.push_back(borders_.back() + w * style.textHeight);
    }

    double x(size_t n) const { return borders_[n]; }
    double right() const { return borders_.back(); }
    double top(int32_t row) const { return -row * style_.rowHeight; }
    double bottom(int32_t row) const { return -(row + 1) * style_.rowHeight; }

    void HorizontalLine(double y) { DxfLine(file_, style_.layer, 0, y, right(), y); }
    void VerticalLine(size_t n, double toY) { DxfLine(file_, style_.layer, x(n), 0, x(n), toY); }
    void VerticalLineAt(double atX, double fromY, double toY) { DxfLine(file_, style_.layer, atX, fromY, atX, toY); }

    // Centred in column n (between borders n-1 and n).
    void Centred(int32_t row, size_t n, std::string_view text) { CentredBetween(row, x(n - 1), x(n), text); }
    void CentredBetween(int32_t row, double left, double rightEnd, std::string_view text) {
        DxfCellText(file_, style_.layer, text, left, top(row), rightEnd, bottom(row), style_.textHeight);
    }
    // Right end at rightEnd.
    void RightAligned(int32_t row, double rightEnd, std::string_view text) {
        DxfCellTextRight(file_, style_.layer, text, 0, top(row), rightEnd, bottom(row), style_.textHeight);
    }
    // One text height inside the right border of column n.
    void InColumn(int32_t row, size_t n, std::string_view text) { RightAligned(row, x(n) - style_.textHeight, text); }

    void Headings(std::initializer_list<std::string_view> headings) {
        size_t n = 1;
        for (std::string_view h : headings) Centred(0, n++, h);
        HorizontalLine(bottom(0));
    }

private:
    DxfFile& file_;
    const TableStyle& style_;
    std::vector<double> borders_;
};

double Product(const std::string& a, const std::string& b) {
    return static_cast<double>(static_cast<long double>(StrToReal(a)) * StrToReal(b));
}

// A row's stray from the exact area of what it measures, and whether it is
// marked for it.
template <typename TableRow>
void JudgeRow(TableRow& row, long double printedArea, long double exactArea, const RunRounding& r,
              int32_t measureScaleDenom, bool heron, double factor) {
    const RowBoundRules rules{MeasureRules{measureScaleDenom, r.lengthMode, r.lengthDigits, r.areaMode, r.areaDigits},
                              heron, factor};
    row.boundRatio = RowErrorRatio(printedArea, exactArea, rules);
    row.beyondBound = factor > 0 && row.boundRatio > 1;
}

// The segment rows after the triangles, each judged against its exact area
// like a triangle; returns what their printed areas add to the column's sum.
double AddSegmentRows(AreaTableValues& v, const EngineTables& t, const RunRounding& r, int32_t measureScaleDenom,
                      double rowBoundFactor) {
    double sum = 0;
    for (const TSegment& s : t.segments) {
        const std::string& areaText = v.heron ? s.areaText : s.doubleAreaText;
        v.segments.push_back({SegmentName(s), s.radiusText, s.chordText, s.angleText, areaText, s.sign});
        const double printed = StrToReal(areaText);
        sum += s.sign < 0 ? -printed : printed;
        // What the row adds to the area: half the doubled column for base and height.
        JudgeRow(v.segments.back(), v.heron ? static_cast<long double>(printed) : static_cast<long double>(printed) / 2,
                 s.area, r, measureScaleDenom, v.heron, rowBoundFactor);
    }
    return sum;
}

}  // namespace

double MeasuredLength(const TAcadPoint& p, const TAcadPoint& q, int32_t measureScaleDenom) {
    return static_cast<double>(Distance(p, q)) / measureScaleDenom;
}

AreaTableValues SanshaTableValues(const EngineTables& t, int32_t firstNumber, const RunRounding& r,
                                  int32_t measureScaleDenom, double rowBoundFactor) {
    AreaTableValues v;
    double sum = 0;
    for (int32_t m = 1; m <= t.trinum; ++m) {
        const TTriHeight& h = t.triheights[static_cast<size_t>(m)];
        const std::string baseText = KetaText(r.lengthMode, r.lengthDigits, MeasuredLength(h.baseA, h.baseB, measureScaleDenom));
        const std::string heightText = KetaText(r.lengthMode, r.lengthDigits, MeasuredLength(h.apex, h.foot, measureScaleDenom));
        const std::string areaText = KetaText(r.areaMode, r.areaDigits, Product(baseText, heightText));
        sum += StrToReal(areaText);
        v.rows.push_back({firstNumber + m - 1, {baseText, heightText, areaText}});
        JudgeRow(v.rows.back(), static_cast<long double>(StrToReal(areaText)) / 2,
                 ExactTriangleArea(h.baseA, h.baseB, h.apex, measureScaleDenom), r, measureScaleDenom, false,
                 rowBoundFactor);
    }
    sum += AddSegmentRows(v, t, r, measureScaleDenom, rowBoundFactor);
    v.totalText = KetaText(r.areaMode, r.areaDigits, sum);
    v.halfText = KetaText(r.areaMode, r.areaDigits, StrToReal(v.totalText) / 2);
    v.resultText = KetaText(r.resultMode, r.resultDigits, StrToReal(v.halfText));
    return v;
}

AreaTableValues HeronTableValues(const EngineTables& t, int32_t firstNumber, const RunRounding& r,
                                 int32_t measureScaleDenom, double rowBoundFactor) {
    AreaTableValues v;
    v.heron = true;
    double sum = 0;
    for (int32_t m = 1; m <= t.trinum; ++m) {
        const TTri& tri = t.tritable[static_cast<size_t>(m)];
        const TAcadPoint& pi = t.xy[static_cast<size_t>(tri.i)];
        const TAcadPoint& pj = t.xy[static_cast<size_t>(tri.j)];
        const TAcadPoint& pk = t.xy[static_cast<size_t>(tri.k)];
        const std::string aText = KetaText(r.lengthMode, r.lengthDigits, MeasuredLength(pj, pi, measureScaleDenom));
        const std::string bText = KetaText(r.lengthMode, r.lengthDigits, MeasuredLength(pk, pj, measureScaleDenom));
        const std::string cText = KetaText(r.lengthMode, r.lengthDigits, MeasuredLength(pi, pk, measureScaleDenom));
        const std::string areaText =
            KetaText(r.areaMode, r.areaDigits, HeronArea(StrToReal(aText), StrToReal(bText), StrToReal(cText)));
        sum += StrToReal(areaText);
        v.rows.push_back({firstNumber + m - 1, {aText, bText, cText, areaText}});
        JudgeRow(v.rows.back(), StrToReal(areaText), ExactTriangleArea(pi, pj, pk, measureScaleDenom), r,
                 measureScaleDenom, true, rowBoundFactor);
    }
    sum += AddSegmentRows(v, t, r, measureScaleDenom, rowBoundFactor);
    v.totalText = KetaText(r.areaMode, r.areaDigits, sum);
    v.resultText = KetaText(r.resultMode, r.resultDigits, StrToReal(v.totalText));
    return v;
}

RowErrorSummary SummarizeRowErrors(const AreaTableValues& v) {
    RowErrorSummary summary;
    const auto beyond = [](const auto& row) { return row.beyondBound; };
    const bool marked = std::any_of(v.rows.begin(), v.rows.end(), beyond) ||
                        std::any_of(v.segments.begin(), v.segments.end(), beyond);
    const auto count = [&summary, marked](const auto& row) {
        summary.worstRatio = std::max(summary.worstRatio, row.boundRatio);
        if (marked ? row.beyondBound : row.boundRatio > 1) ++summary.rowsBeyond;
    };
    std::for_each(v.rows.begin(), v.rows.end(), count);
    std::for_each(v.segments.begin(), v.segments.end(), count);
    return summary;
}

std::string PrintedSegmentArea(const AreaTableValues::SegmentRow& row) {
    if (row.sign >= 0) return row.area;
    // Right-aligned as the unsigned text is, the sign before its digits.
    std::string text = std::string("-").append(Trimmed(row.area));
    if (text.size() < row.area.size()) text.insert(0, row.area.size() - text.size(), ' ');
    return text;
}

SanshaColumns SanshaColumnsOf(const SanshaSettings& s) {
    return SanshaColumns{s.colSanshaNo, s.colSanshaTeihen, s.colSanshaTakasa, s.colSanshaMen};
}

HeronColumns HeronColumnsOf(const SanshaSettings& s) {
    return HeronColumns{s.colHeronNo, s.colHeronA, s.colHeronB, s.colHeronC, s.colHeronMen};
}

namespace {

// Whether the table has a column between its first and last for each of R,
// c and θ (Heron's a, b, c).
bool SegmentsShareColumns(size_t lastColumn) { return lastColumn == 5; }

// The borders of the segment rows' cells: 弓形 in the number column and the
// area in the last, R, c and θ in the three columns between where the table
// has them, else in 3:3:4 of the width between, θ being the widest text.
std::vector<double> SegmentBorders(const TableGrid& grid, size_t lastColumn) {
    if (SegmentsShareColumns(lastColumn)) return {grid.x(0), grid.x(1), grid.x(2), grid.x(3), grid.x(4), grid.x(5)};
    const double left = grid.x(1), width = grid.x(lastColumn - 1) - left;
    return {grid.x(0), left, left + width * 0.3, left + width * 0.6, grid.x(lastColumn - 1), grid.x(lastColumn)};
}

// The segment rows after the triangles, under a heading row of their own;
// row is the last row drawn, and moves on. Texts sit as the triangles' do.
void DrawSegmentRows(const AreaTableValues& v, TableGrid& grid, const TableStyle& s, size_t lastColumn,
                     int32_t& row) {
    const std::vector<double> b = SegmentBorders(grid, lastColumn);
    ++row;
    grid.HorizontalLine(grid.bottom(row));
    const std::string_view headings[] = {"弓形", "R", "c", "θ", "面積"};
    for (size_t n = 1; n <= 5; ++n) grid.CentredBetween(row, b[n - 1], b[n], headings[n - 1]);
    for (const AreaTableValues::SegmentRow& segment : v.segments) {
        ++row;
        grid.HorizontalLine(grid.bottom(row));
        grid.CentredBetween(row, b[0], b[1], segment.name);
        size_t cell = 2;
        for (const std::string* text : {&segment.radius, &segment.chord, &segment.angle})
            grid.RightAligned(row, b[cell++] - s.textHeight, *text);
        grid.InColumn(row, lastColumn, PrintedSegmentArea(segment));
        if (segment.beyondBound) grid.RightAligned(row, grid.right() + 2 * s.textHeight, kRowBeyondBoundMark);
    }
}

// Draws the table: the rows, the inner borders down to the last triangle
// (through the segment rows where these share them), the summary rows with
// their labels in the third column, the outer and later borders down to the
// last row. Each row's bottom line comes first.
void DrawTable(const AreaTableValues& v, const std::string& fileName, const TableStyle& s,
               std::initializer_list<int32_t> widths, std::initializer_list<std::string_view> headings) {
    const RunRounding& r = s.rounding;
    DxfFile file;
    WriteDxfTableHeader(file);
    TableGrid grid(file, s, widths);
    const size_t lastColumn = widths.size();
    grid.HorizontalLine(0);
    grid.Headings(headings);

    int32_t row = 0;
    for (const AreaTableValues::Row& values : v.rows) {
        ++row;
        grid.HorizontalLine(grid.bottom(row));
        grid.Centred(row, 1, std::to_string(values.number));
        size_t column = 2;
        for (const std::string& text : values.values) grid.InColumn(row, column++, text);
        // Outside the table, so that its columns stay as they are.
        if (values.beyondBound) grid.RightAligned(row, grid.right() + 2 * s.textHeight, kRowBeyondBoundMark);
    }
    const int32_t lastTriangleRow = row;
    if (!v.segments.empty()) DrawSegmentRows(v, grid, s, lastColumn, row);
    const bool sharedBorders = SegmentsShareColumns(lastColumn);
    grid.VerticalLine(1, grid.bottom(row));
    grid.VerticalLine(2, grid.bottom(sharedBorders ? row : lastTriangleRow));
    if (!sharedBorders && row > lastTriangleRow) {
        const std::vector<double> b = SegmentBorders(grid, lastColumn);
        for (size_t n = 2; n <= 3; ++n) grid.VerticalLineAt(b[n], grid.top(lastTriangleRow + 1), grid.bottom(row));
    }

    const auto summary = [&](std::string_view label, const std::string& text) {
        ++row;
        grid.HorizontalLine(grid.bottom(row));
        grid.InColumn(row, 3, label);
        grid.InColumn(row, lastColumn, text);
    };
    summary("合計", v.totalText);
    if (!v.heron) summary("１/２", v.halfText);

    // The result ends (areaDigits - resultDigits + 1) text heights inside the
    // right border, so that its decimal point lines up with the areas above.
    ++row;
    grid.HorizontalLine(grid.bottom(row));
    grid.InColumn(row, 3, "面積");
    grid.RightAligned(row, grid.right() - s.textHeight * (r.areaDigits - r.resultDigits + 1), v.resultText);
    grid.VerticalLine(0, grid.bottom(row));
    for (size_t n = 3; n <= lastColumn; ++n) grid.VerticalLine(n, grid.bottom(row));
    WriteDxfFooter(file);
    file.Save(fileName);
}

}  // namespace

void WriteAreaTable(const EngineTables& t, const std::string& fileName, int32_t firstNumber, const TableStyle& s,
                    const SanshaColumns& c) {
    DrawTable(SanshaTableValues(t, firstNumber, s.rounding, s.measureScaleDenom, s.rowBoundFactor), fileName, s,
              {c.no, c.teihen, c.takasa, c.men}, {"No.", "底辺", "高さ", "面積"});
}

void WriteHeronAreaTable(const EngineTables& t, const std::string& fileName, int32_t firstNumber,
                         const TableStyle& s, const HeronColumns& c) {
    DrawTable(HeronTableValues(t, firstNumber, s.rounding, s.measureScaleDenom, s.rowBoundFactor), fileName, s,
              {c.no, c.a, c.b, c.c, c.men}, {"No.", "a", "b", "c", "面積"});
}

}  // namespace zelkan
