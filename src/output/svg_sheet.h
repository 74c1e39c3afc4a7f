#pragma once
// The printable sheet of one parcel (地積測量図) as SVG pages and as one
// HTML document that prints them all: the parcel at its scale with the
// north arrow, its corner names and boundary lengths, the division with
// each triangle's number in a circle and its measured lines labelled with
// the area table's own digits; the tables beside it or on the pages after
// it; on every page the title block with the registry's items and the
// page's number.
#include <string>
#include <vector>

#include "output/sheet_canvas.h"
#include "output/sheet_input.h"
#include "output/sheet_layout.h"

namespace zelkan {

// The fonts a viewer is asked for, in order: the usual Japanese fonts of
// Windows, then of macOS and Linux, then any sans-serif.
inline constexpr const char* kSheetFontFamily =
    "'Yu Gothic', YuGothic, Meiryo, 'MS Gothic', 'Hiragino Sans', 'Noto Sans CJK JP', 'Noto Sans JP', "
    "'IPAexGothic', 'IPAGothic', 'TakaoGothic', 'VL Gothic', sans-serif";

// The colour of the parcel's outline and of nothing else on the sheet.
inline constexpr const char* kSheetOutlineColour = "#0000a0";

// The smallest text on a sheet, in millimetres on the paper.
inline constexpr double kSheetSmallestText = 1.8;

// A page as an <svg> element (no XML declaration) and the boxes of what is
// drawn on it.
struct SheetPageMarkup {
    std::string svg;
    std::vector<SheetElement> elements;
};

std::vector<SheetPageMarkup> SheetPages(const SheetInput& sheet, const SheetLayout& layout);

// A page as a file of its own.
std::string StandaloneSvg(const SheetPageMarkup& page);

// Every page in one HTML document, a printed page each: the paper's size
// for the printer and a page break after every page but the last.
std::string SheetHtml(const SheetInput& sheet, const SheetLayout& layout, const std::vector<SheetPageMarkup>& pages);

// The first page as a file of its own.
std::string SheetSvg(const SheetInput& sheet, const SheetLayout& layout);

}  // namespace zelkan
