#pragma once
// The tables of a sheet flowed into columns and the columns onto pages: a
// row never cut, a table carried on under its title with （続き） and its
// headings again, its notes (the 行誤差 line) under its last row.
// Millimetres on the page, y downward.
#include <cstddef>
#include <string>
#include <vector>

#include "output/sheet_input.h"

namespace zelkan {

// Text sizes of the tables (millimetres).
inline constexpr double kSheetTableText = 2.5;
inline constexpr double kSheetRowHeight = 4.2;
// Above a piece, its title.
inline constexpr double kTableTitleHeight = 5.5;
// Between pieces and between columns.
inline constexpr double kTableGap = 4;

// A piece of a block in one column of the tables: its title (the block's,
// or the block's with （続き） on the pieces that carry it on), the headings
// and the rows first..first+count-1.
struct TablePiece {
    size_t block = 0;
    std::string title;
    size_t firstRow = 0, rowCount = 0;
    std::vector<std::string> notes;  // the block's notes under its last rows, a line each
    double left = 0, top = 0;
    std::vector<double> columnWidths;
    double Width() const;
    double Height() const;
};

// The blocks flowed down columns of that height, a block carried on into the
// next column where it does not fit; a column holds one row of a block at
// least. A block's notes follow its last row, as rows without rules.
std::vector<std::vector<TablePiece>> FlowTables(const std::vector<SheetBlock>& blocks, double columnHeight);

// The widest piece of each column.
std::vector<double> ColumnWidthsOf(const std::vector<std::vector<TablePiece>>& columns);

// The columns set side by side from left, top at top, on a page and then
// on the next where a column does not fit within right: each page's pieces.
std::vector<std::vector<TablePiece>> PagesOfColumns(std::vector<std::vector<TablePiece>> columns, double left,
                                                    double right, double top);

}  // namespace zelkan
