#pragma once
// The coordinate-method table (座標求積表) as surveyors file it: one row a
// corner with X (north), Y (east), Yn+1 - Yn-1 and Xn(Yn+1 - Yn-1), then
// the double area (their sum) and the area (half of it). Every figure is an
// exact decimal formed from the printed coordinates, so the printed rows add
// up to the printed double area to the last digit.
//
// Where sides are arcs the corners are those of the chord polygon, and the
// table goes on: the chord polygon's 倍面積 and 面積 as above, a row per
// circular segment (弓形) with its name, its radius R, its central angle θ
// and its area, + where the arc bulges out of the chord polygon and − where
// it cuts in, and then the parcel's 面積: the chord polygon's 面積 and the
// printed segment areas added exactly, so that a reader adds up the printed
// rows to the printed total. The 地積 and every registration figure come from
// that total.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/decimal_units.h"

namespace zelkan {

// A corner in boundary order: its name (the file's, else its number) and its
// coordinates in metres.
struct CoordinateCorner {
    std::string name;
    long double x = 0;  // north
    long double y = 0;  // east
};

// A curved side's circular segment, (R²/2)(θ − sin θ), as the run measured
// it from the coordinates (and named it for the area table).
struct CoordinateSegment {
    std::string name;       // "弓1"
    long double radius = 0;  // R in metres
    std::string angleText;  // θ in 度分秒, as the area table prints it
    long double area = 0;   // exact, m², unsigned
    int32_t sign = 1;       // +1: the arc bulges out of the chord polygon; -1: it cuts in
};

// Decimals of each column. The defaults lose nothing for corners given to
// the millimetre: products of millimetres have six decimals, their halves
// seven.
struct CoordinateColumns {
    int32_t coordinate = 3;  // X, Y
    int32_t difference = 3;  // Yn+1 - Yn-1
    int32_t product = 6;     // Xn(Yn+1 - Yn-1) and the double area
    int32_t area = 7;        // the area
};
inline constexpr int32_t kMaxCoordinateDecimals = 6;
inline constexpr int32_t kMaxProductDecimals = 12;
inline constexpr int32_t kMaxAreaDecimals = 13;

// The decimals taken within their limits.
CoordinateColumns ClampedColumns(const CoordinateColumns& c);

// One row as printed, and as figures. A column with fewer decimals than its
// exact value is rounded half away from zero.
struct CoordinateTableRow {
    std::string name;
    DecimalText x, y, difference, product;
};

// A segment's row: R at the coordinates' decimals, θ as the area table
// prints it, and the exact area rounded half away from zero to the area's
// decimals, signed as it counts.
struct CoordinateSegmentRow {
    std::string name;
    DecimalText radius;
    std::string angle;
    DecimalText area;
};

struct CoordinateTable {
    CoordinateColumns columns;
    std::vector<CoordinateTableRow> rows;
    DecimalText doubleArea;  // the sum of the printed products; negative for a boundary that turns the other way
    DecimalText chordArea;   // |doubleArea| / 2 at the area's decimals: the polygon of the corners
    std::vector<CoordinateSegmentRow> segments;  // none where every side is straight
    DecimalText area;        // the parcel's: chordArea and the printed segment areas (chordArea without arcs)
    // Empty when the table could be formed; otherwise why not (nothing else is set).
    std::string problem;
};

// The table of corners in boundary order (three or more), and of the
// segments of the sides that are arcs, in the run's order.
CoordinateTable CoordinateTableOf(const std::vector<CoordinateCorner>& corners, const CoordinateColumns& columns,
                                  const std::vector<CoordinateSegment>& segments = {});

// A figure as the table prints it ("-12.110").
std::string TableText(const DecimalText& value);

// The same with its sign always written ("+2.5685835"), as a segment's area
// is printed to say whether it adds or takes away.
std::string SignedTableText(const DecimalText& value);

// A segment row's cells under the five headings: "弓1", "R=3.000",
// "θ=90°00′00″", kSegmentAreaLabel and the signed area.
std::array<std::string, 5> SegmentRowCells(const CoordinateSegmentRow& row);

// The column headings, in order: "点名", "X", "Y", "Yn+1－Yn-1", "Xn(Yn+1－Yn-1)".
inline constexpr const char* kCoordinateTableHeadings[] = {"点名", "X", "Y", "Yn+1－Yn-1", "Xn(Yn+1－Yn-1)"};

// The labels of a segment's row and of the parcel's 面積 after them, in the
// fourth column beside their figures as 倍面積 and 面積 are.
inline constexpr const char* kSegmentAreaLabel = "弓形面積";
inline constexpr const char* kParcelAreaLabel = "合計面積";

}  // namespace zelkan
