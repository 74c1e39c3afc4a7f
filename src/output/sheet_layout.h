#pragma once
// Where everything of a parcel's sheet goes, page by page. The first page
// is the drawing: the parcel at a standard scale (1/250 where it fits and
// reads well), its corner names, boundary lengths, the division with its
// labels, the north arrow. The tables stand beside it where they fit
// without making the drawing smaller, else they flow onto the pages after
// it, in columns, a row never cut and a table carried on under its title
// and headings again. Every page has the frame, the heading and the title
// block with its page number. A parcel too crowded to label at its scale
// (a long strip, a large parcel, a lot of many close corners) is drawn whole
// on the first page with the boxes of its parts, each part on a page of its
// own at a larger scale. B4 landscape, or A3 where B4 holds the parcel
// only at 1/2500 or smaller and A3 at a larger scale. Millimetres on the
// page, y downward.
#include <cstdint>
#include <string>
#include <vector>

#include "output/label_placement.h"
#include "output/sheet_input.h"
#include "output/table_flow.h"

namespace zelkan {

struct PaperSize {
    const char* name;
    double width, height;  // landscape
};
inline constexpr PaperSize kPaperB4{"B4", 364, 257};
inline constexpr PaperSize kPaperA3{"A3", 420, 297};

// Text sizes on the sheet (millimetres).
inline constexpr double kSheetLabelText = 2.0;
inline constexpr double kSheetNumberRadius = 1.8;

// The scales a parcel is drawn at, largest first.
inline constexpr int64_t kStandardScales[] = {100, 200, 250, 300, 500, 600, 1000, 2500, 5000};

// The scale for an extent of that many metres in that many millimetres:
// 1/250 where it fits and the parcel is not lost on the page at it, else
// the largest standard scale that fits; beyond 1/5000, the round scales
// 1/10000, 1/25000, 1/50000 ... that fit.
int64_t SheetScaleToFit(double widthMetres, double heightMetres, double widthMm, double heightMm);

// A side that is an arc, on the page: an SVG arc from `from` to `to` of
// that radius, the larger way round where largeArc, clockwise as the page
// is seen where clockwise (SVG's sweep flag); points along it (its ends included) for what must keep
// off it.
struct PageArc {
    int32_t corner = 0;  // the corner it leaves
    PagePoint from, to, middle;
    double radius = 0;
    bool largeArc = false;
    bool clockwise = false;
    std::vector<PagePoint> points;
};

// One page: a detail of the drawing where it is one (an index into
// SheetLayout::details), and its tables (on the first, beside the drawing
// where they fit).
struct SheetPage {
    int32_t detail = -1;
    std::vector<TablePiece> tables;
};

struct SheetLayout {
    PaperSize paper = kPaperB4;
    int64_t scale = 250;  // 1/scale
    // The same on every page: the frame, the heading above the contents and
    // the title block along the bottom.
    PageBox frame, heading, titleBlock;
    std::vector<SheetPage> pages;  // the drawing is on the first
    PageBox drawingArea;
    PageBox northArrow;
    std::vector<PagePoint> corners;  // the parcel's corners on the page
    std::vector<PageArc> arcs;       // its sides that are arcs
    PageBox outlineBox;              // and the bounding box of both
    std::vector<PageLabel> labels;   // corner names, triangle numbers, lengths
    // Corners labelled by their numbers, their names too many to sit beside
    // them: the coordinate-method table then gives each name its number.
    bool cornerNumbers = false;
    std::vector<std::string> cornerTexts;  // what each corner is labelled with
    // The blocks as the tables print them (the coordinate-method table with
    // the corners' numbers where the drawing shows numbers).
    std::vector<SheetBlock> blocks;
    // A parcel too crowded to label at the scale it fits the first page at
    // (a long strip, a large parcel) is drawn there whole with the parts it
    // is cut into, each part on a page of its own at a larger scale with
    // every label of the part. Each detail is a layout of the same parcel:
    // its scale, its centre, its drawing area and its labels; window is the
    // part on its page (the drawing area less its margin), and on the first
    // page, where the details' windows are drawn, their boxes there.
    std::vector<SheetLayout> details;
    PageBox window;
    std::vector<PageBox> detailBoxes;
    // A corner of the drawing on the page.
    PagePoint OnPage(const TAcadPoint& p) const;
    double mmPerUnit = 1;
    long double centreX = 0, centreY = 0;  // drawing units at the drawing area's centre
};

SheetLayout LayOutSheet(const SheetInput& sheet);

}  // namespace zelkan
