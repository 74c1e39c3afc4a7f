#pragma once
// What the printable sheet of one parcel (求積図) shows, taken from the
// tables of the run that measured it and from its area table: the corners
// with their names, each triangle with its number and the lines it was
// measured by, labelled with the table's own texts, and the blocks of text
// rows beside the drawing (the area table first, then whatever else is
// filed with the parcel).
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/acad_point.h"
#include "engine/tables.h"
#include "output/area_table.h"
#include "registration/registration_figures.h"

namespace zelkan {

// A table of text rows under a title; every row has one cell a heading
// (an empty cell stays empty). The first column is centred, the others end
// at their right border, as numbers line up.
struct SheetBlock {
    std::string title;
    std::vector<std::string> headings;
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> notes;  // lines under the table (行誤差), wrapped to its width
    // Rows 0..n-1 are the corners, named in the first cell (the
    // coordinate-method table): where the drawing shows the corners'
    // numbers, the table puts each name's number before it.
    bool cornerRows = false;
};

inline constexpr const char* kCoordinateTableTitle = "座標求積表";

struct SheetTitle {
    std::string parcel;  // its number and name
    std::string method;  // 三斜 or ヘロン
    std::string mode;    // the search mode
    std::string date;    // the day the sheet was made
    // What the registry asks of a survey drawing, each empty where neither
    // the file nor the settings give it (the sheet leaves its cell blank):
    std::string district;    // 地番区域: 大字 and 丁目
    std::string zone;        // 座標系, as the sheet prints it ("第9系")
    std::string surveyDate;  // 測量年月日
    std::string surveyor;    // 作成者
};

// A triangle of the division; corners are indices into SheetInput::corners.
struct SheetTriangle {
    int32_t number = 0;
    std::array<int32_t, 3> corners{};  // i < j < k
    // Base and height: the base's corners, the height from the apex to its
    // foot on the base, and their texts in the table.
    struct Height {
        int32_t baseA = 0, baseB = 0;
        TAcadPoint apex{}, foot{};
        std::string baseText, heightText;
    };
    std::optional<Height> height;
    // Heron: the texts of the sides i-j, j-k and k-i.
    std::array<std::string, 3> sideTexts;
};

// A side that is a circular arc: from corner `from` to the next, of this
// bulge (in the corners' axes), labelled with its segment's name and R as
// the area table prints them.
struct SheetArc {
    int32_t from = 0;
    long double bulge = 0;
    std::string label;  // "弓1 R=3.00"
};

struct SheetInput {
    std::vector<TAcadPoint> corners;  // drawing units, x east and y north
    std::vector<std::string> cornerNames;
    std::vector<SheetArc> arcs;       // none where every side is straight
    std::vector<SheetTriangle> triangles;
    // The boundary's sides by the length rule, the side from corner v to
    // the next at v: the 筆界点間の距離 along each side.
    std::vector<std::string> sideTexts;
    bool heron = false;
    int32_t measureScaleDenom = 1;  // drawing units per metre
    SheetTitle title;
    std::vector<SheetBlock> blocks;
};

// The coordinate-method table (its rows, then 倍面積 and 面積, the segment
// rows and 合計面積 where sides are arcs, and 地積) and the 地積 and
// tolerance lines, as blocks beside the area table.
std::vector<SheetBlock> RegistrationBlocks(const RegistrationFigures& f);

// The area table as a block: No. and the measured values per triangle, a
// row per circular segment (its name, R, (the chord,) θ and its area signed
// as it counts), then 合計, (１/２,) 面積 with their labels beside the
// area's column; a last column marks the rows beyond the row bound with ※
// where there are any.
SheetBlock AreaTableBlock(const AreaTableValues& table);

// The sheet of the division in t, measured as table prints it (its rows in
// the division's order), with the arcs of t's segments and the boundary's
// sides by the length rule of rounding. Corner names are
// given in the tables' vertex order; without them the corners are named by
// their vertex numbers. The blocks hold the area table; the title is left
// to the caller.
SheetInput SheetInputOf(const EngineTables& t, const AreaTableValues& table, const RunRounding& rounding,
                        int32_t measureScaleDenom, const std::vector<std::string>& cornerNames);

// The names of a file's corners in the tables' vertex order: a vertex takes
// the name of the corner it was read from (the same x and y), its number
// where that corner has no name or none matches.
std::vector<std::string> CornerNamesInTableOrder(const EngineTables& t, const std::vector<TAcadPoint>& corners,
                                                 const std::vector<std::string>& names);

}  // namespace zelkan
