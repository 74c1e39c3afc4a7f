/*
 * Measures each table block's columns and wraps its notes, then cuts the blocks into pieces that
 * fill columns of one height and sets those columns across pages. FlowTables fixes each piece's
 * rows, note lines and widths, and PagesOfColumns only gives pieces positions. Width and Height
 * are what both steps measure a piece by: heights stack down a column, widths set where the next
 * column starts.
 */
#include "output/table_flow.h"

#include <algorithm>

#include "geometry/unicode_text.h"
#include "output/markup_text.h"

namespace zelkan {

namespace {

constexpr double kCellPadding = 1.2;

// Each heading's column takes its widest text, heading or cell, in ems at table text size plus
// padding on each side: a widest text of 3 em gives 3 × 2.5 + 2 × 1.2 = 9.9 mm. Cells past the
// last heading are not measured.
std::vector<double> ColumnWidths(const SheetBlock& block) {
    std::vector<double> widths;
    for (size_t c = 0; c < block.headings.size(); ++c) {
        double em = TextWidthEm(block.headings[c]);
        for (const auto& row : block.rows)
            if (c < row.size()) em = std::max(em, TextWidthEm(row[c]));
        widths.push_back(em * kSheetTableText + 2 * kCellPadding);
    }
    return widths;
}

// The lines a block's notes take at the width of its table.
std::vector<std::string> WrappedNotes(const SheetBlock& block, double width) {
    std::vector<std::string> lines;
    // The limit is in ems and never below 4: a 30 mm table gives (30 − 2.4) / 2.5 = 11.04 em. A
    // line always takes its first character, so a character wider than the limit still gets a
    // line.
    const double limit = std::max(width - 2 * kCellPadding, 4 * kSheetTableText) / kSheetTableText;
    for (const std::string& note : block.notes) {
        std::string line;
        for (size_t n = 0; n < note.size();) {
            char32_t c = 0;
            size_t length = 1;
            if (!DecodeUtf8(note, n, c, length)) length = 1;  // a broken byte stays on a line of its own width
            const std::string character = note.substr(n, length);
            if (!line.empty() && TextWidthEm(line + character) > limit) {
                lines.push_back(line);
                line.clear();
            }
            line += character;
            n += length;
        }
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

}  // namespace

std::vector<std::vector<TablePiece>> FlowTables(const std::vector<SheetBlock>& blocks, double columnHeight) {
    std::vector<std::vector<TablePiece>> columns(1);
    double used = 0;
    for (size_t b = 0; b < blocks.size(); ++b) {
        const std::vector<double> widths = ColumnWidths(blocks[b]);
        double width = 0;
        for (double w : widths) width += w;
        const std::vector<std::string> notes = WrappedNotes(blocks[b], width);
        const size_t lines = blocks[b].rows.size() + notes.size();
        size_t row = 0;
        do {
            // One row's height is kept back for the headings as well as the title: at column
            // height 100 with nothing used, the room is 90.3, so 21 rows fit and the piece is 5.5
            // + 22 × 4.2 = 97.9 high.
            const double room = columnHeight - used - kTableTitleHeight - kSheetRowHeight;
            size_t fits = room <= 0 ? 0 : static_cast<size_t>(room / kSheetRowHeight);
            // A full column that already holds something is closed and the same rows are tried
            // again in a new one; an empty column takes one row regardless, which keeps the loop
            // moving.
            if (fits == 0 && used > 0) {
                columns.emplace_back();
                used = 0;
                continue;
            }
            fits = std::max<size_t>(fits, 1);
            TablePiece piece;
            piece.block = b;
            piece.title = row == 0 ? blocks[b].title : blocks[b].title + "（続き）";
            piece.firstRow = row;
            // Rows and note lines count as one run: with 3 rows, 2 note lines and room for 4, the
            // first piece gets rows 0 to 2 and note 0, and the next piece gets note 1 and no rows.
            const size_t count = std::min(fits, lines - row);
            const size_t end = row + count;
            piece.rowCount = std::min(end, blocks[b].rows.size()) - std::min(row, blocks[b].rows.size());
            for (size_t k = std::max(row, blocks[b].rows.size()); k < end; ++k)
                piece.notes.push_back(notes[k - blocks[b].rows.size()]);
            piece.columnWidths = widths;
            columns.back().push_back(piece);
            used += piece.Height() + kTableGap;
            row = end;
        } while (row < lines);
    }
    return columns;
}

std::vector<double> ColumnWidthsOf(const std::vector<std::vector<TablePiece>>& columns) {
    std::vector<double> widths;
    for (const auto& column : columns) {
        double w = 0;
        for (const TablePiece& piece : column) w = std::max(w, piece.Width());
        widths.push_back(w);
    }
    return widths;
}

std::vector<std::vector<TablePiece>> PagesOfColumns(std::vector<std::vector<TablePiece>> columns, double left,
                                                    double right, double top) {
    std::vector<std::vector<TablePiece>> pages(1);
    const std::vector<double> widths = ColumnWidthsOf(columns);
    double x = left;
    for (size_t c = 0; c < columns.size(); ++c) {
        if (columns[c].empty()) continue;
        // A column that is first on its page stays there even when it is wider than the space.
        // Empty columns take no room, and with no pieces at all one empty page is still returned.
        if (x > left && x + widths[c] > right) {
            pages.emplace_back();
            x = left;
        }
        double y = top;
        for (TablePiece& piece : columns[c]) {
            piece.left = x;
            piece.top = y;
            y += piece.Height() + kTableGap;
            pages.back().push_back(std::move(piece));
        }
        x += widths[c] + kTableGap;
    }
    return pages;
}

double TablePiece::Width() const {
    double w = 0;
    for (double c : columnWidths) w += c;
    return w;
}

double TablePiece::Height() const {
    return kTableTitleHeight + static_cast<double>(rowCount + 1 + notes.size()) * kSheetRowHeight;
}

}  // namespace zelkan
