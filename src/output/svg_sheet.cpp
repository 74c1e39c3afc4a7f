/*
 * Turns a laid-out sheet into SVG markup page by page, and wraps those pages either as one
 * standalone SVG or as a printable HTML document. SheetPages calls Page once per page of the
 * layout. Page draws the frame and the heading. On the first page it then draws the division, the
 * outline, the detail boxes and the labels; on a detail page it draws the same from that detail's
 * layout. The page's table pieces and the title block come last. All the helpers write into the
 * one SheetCanvas of their page, in call order, so later elements cover earlier ones; the labels'
 * white grounds, for example, hide the lines beneath them.
 */
#include "output/svg_sheet.h"

#include <algorithm>

#include "output/markup_text.h"

namespace zelkan {

namespace {

// Shorthand for PageNumber, used for every coordinate and size written into raw SVG text.
std::string N(double v) { return PageNumber(v); }

// The thin black rule for table grids and the title block's dividers.
constexpr const char* kRule = "stroke=\"black\" stroke-width=\"0.2\"";
// An arc's chord, thin and dashed beneath it as the side of its triangle.
constexpr const char* kChord = "class=\"chord\" stroke=\"#707070\" stroke-width=\"0.2\" stroke-dasharray=\"0.8 0.6\"";

// The parcel's boundary: the polygon of its corners, or where sides are arcs
// a path that follows them, each arc's chord left thin and dashed beneath
// as the side of its triangle.
void Outline(const SheetLayout& layout, bool detail, SheetCanvas& page) {
    // The style ends with "/>" and a newline, so appending it closes the polygon or path element
    // whose points or d attribute comes before it.
    const std::string style = "fill=\"none\" stroke=\"" + std::string(kSheetOutlineColour) +
                              "\" stroke-width=\"0.5\" stroke-linejoin=\"round\"/>\n";
    const size_t n = layout.corners.size();
    // Maps each corner index to the arc that leaves it, or null where the side to the next corner
    // is straight; an arc's corner must be below the corner count or the index runs out of range.
    std::vector<const PageArc*> arcOf(n, nullptr);
    for (const PageArc& arc : layout.arcs) arcOf[static_cast<size_t>(arc.corner)] = &arc;
    // On a detail page the boundary is drawn as separate lines, one per straight side and one per
    // step between an arc's points, rather than as one closed shape with an id; no NoteLine calls
    // are made here.
    if (detail) {
        // Cut at the page's drawing area: the outline as its sides and the
        // steps of its arcs.
        const std::string side = "stroke=\"" + std::string(kSheetOutlineColour) + "\" stroke-width=\"0.5\" stroke-linecap=\"round\"";
        for (size_t v = 0; v < n; ++v) {
            if (const PageArc* arc = arcOf[v]) {
                page.Line(arc->from, arc->to, kChord);
                for (size_t k = 0; k + 1 < arc->points.size(); ++k) page.Line(arc->points[k], arc->points[k + 1], side);
            } else {
                // The modulo wraps the last corner back to the first, which closes the boundary.
                page.Line(layout.corners[v], layout.corners[(v + 1) % n], side);
            }
        }
        return;
    }
    // On the first page every side, straight or as its arc's steps, is passed to NoteLine,
    // separately from the shape drawn below.
    for (size_t v = 0; v < n; ++v) {
        if (const PageArc* arc = arcOf[v])
            for (size_t k = 0; k + 1 < arc->points.size(); ++k) page.NoteLine(arc->points[k], arc->points[k + 1]);
        else
            page.NoteLine(layout.corners[v], layout.corners[(v + 1) % n]);
    }
    // Without arcs, a single polygon through the corners closes itself.
    if (layout.arcs.empty()) {
        std::string svg = "<polygon id=\"parcel-outline\" points=\"";
        for (const PagePoint& p : layout.corners) svg += N(p.x) + "," + N(p.y) + " ";
        page.Raw(svg + "\" " + style);
        return;
    }
    // The chords go in before the path so that the outline's stroke lies over them.
    for (const PageArc& arc : layout.arcs)
        page.Line(arc.from, arc.to, kChord);
    // The path starts at corner 0 and runs to each next corner in turn. A straight side from the
    // last corner is left to Z, since v + 1 < n skips it. An arc from the last corner is written
    // out, because Z would only close with a line. With 4 corners and an arc at corner 3 the path
    // is M c0 L c1 L c2 L c3 A … c0 Z.
    std::string svg = "<path id=\"parcel-outline\" d=\"M " + N(layout.corners[0].x) + "," + N(layout.corners[0].y);
    for (size_t v = 0; v < n; ++v) {
        const PagePoint& next = layout.corners[(v + 1) % n];
        if (const PageArc* arc = arcOf[v])
            svg += " A " + N(arc->radius) + "," + N(arc->radius) + " 0 " + (arc->largeArc ? "1" : "0") + "," +
                   (arc->clockwise ? "1" : "0") + " " + N(next.x) + "," + N(next.y);
        else if (v + 1 < n)
            svg += " L " + N(next.x) + "," + N(next.y);
    }
    page.Raw(svg + " Z\" " + style);
}

// Draws each triangle's three sides in blue and, where it has one, its height dashed red from apex
// to foot, mapped with OnPage. The outline and a dot on each corner go over them. Triangle corner
// indices must lie within layout.corners. For a detail page the layout is the detail's own, so its
// corners and OnPage carry its scale and centre.
void Division(const SheetInput& sheet, const SheetLayout& layout, bool detail, SheetCanvas& page) {
    page.Raw("<g id=\"division\" fill=\"none\">\n");
    for (const SheetTriangle& t : sheet.triangles) {
        for (size_t s = 0; s < 3; ++s)
            page.Line(layout.corners[static_cast<size_t>(t.corners[s])],
                      layout.corners[static_cast<size_t>(t.corners[(s + 1) % 3])], "stroke=\"#4a7bd0\" stroke-width=\"0.25\"");
        if (t.height)
            page.Line(layout.OnPage(t.height->apex), layout.OnPage(t.height->foot),
                      "stroke=\"#c03030\" stroke-width=\"0.25\" stroke-dasharray=\"1.2 0.8\"");
    }
    Outline(layout, detail, page);
    for (const PagePoint& p : layout.corners) page.Circle(p, 0.5, "fill=\"black\"");
    page.Raw("</g>\n");
}

// Two passes over the labels, so that every leader lies under every label box and not only under
// its own.
void Labels(const SheetLayout& layout, SheetCanvas& page) {
    page.Raw("<g id=\"labels\">\n");
    // Leaders first: where a crowded parcel leaves one no way but across
    // another label, it passes under that label's white ground.
    for (const PageLabel& l : layout.labels)
        if (l.leader) page.Line(l.anchor, l.LeaderEnd(), "stroke=\"#707070\" stroke-width=\"0.2\"", l.crossing);
    for (const PageLabel& l : layout.labels) {
        // A circled label is a number in a white circle of radius kSheetNumberRadius, set at 0.9
        // of the label text size. Any other label gets a white box behind its text.
        if (l.circled) {
            page.Circle(l.box.Centre(), kSheetNumberRadius, "fill=\"white\" stroke=\"black\" stroke-width=\"0.25\"");
            page.TextIn(l.box, l.text, "middle", kSheetLabelText * 0.9);
        } else {
            page.Rect(l.box, "fill=\"white\"", false);
            page.TextIn(l.box, l.text, "middle", kSheetLabelText);
        }
    }
    page.Raw("</g>\n");
}

// The north arrow: X, north, is up the page.
void NorthArrow(const PageBox& box, SheetCanvas& page) {
    // The tip sits 4.5 mm below the box's top, under the N, and the shaft runs to the bottom. Each
    // half-head goes out 1.6 mm and 4.5 mm down from the tip, then back to the shaft 3.2 mm below
    // it. With top 10, the tip is at 14.5, the barbs at 19 and the notch at 17.7.
    const double x = box.Centre().x, tip = box.top + 4.5, tail = box.bottom;
    page.Raw("<g id=\"north-arrow\">\n");
    page.Text(x, box.top + 3, "N", "middle", 3);
    page.Line({x, tip}, {x, tail}, "stroke=\"black\" stroke-width=\"0.35\"");
    page.Raw("<polygon points=\"" + N(x) + "," + N(tip) + " " + N(x - 1.6) + "," + N(tip + 4.5) + " " + N(x) + "," +
             N(tip + 3.2) + "\" fill=\"black\"/>\n");
    page.Raw("<polygon points=\"" + N(x) + "," + N(tip) + " " + N(x + 1.6) + "," + N(tip + 4.5) + " " + N(x) + "," +
             N(tip + 3.2) + "\" fill=\"white\" stroke=\"black\" stroke-width=\"0.2\"/>\n");
    page.Raw("</g>\n");
}

// Draws the title above the piece and starts the grid 5.5 mm below its top. Row 0 holds the
// headings. Rows 1 to rowCount hold the block's rows, starting at firstRow. Cells beyond
// columnWidths are dropped. Headings and the first column are centred, and other cells are set
// flush right. The vertical rules span the heading row and the data rows only, so the notes
// underneath sit in rule-less rows: with rowCount 3, the rules end 4 row heights below the grid's
// top.
void Table(const SheetBlock& block, const TablePiece& piece, SheetCanvas& page) {
    page.Text(piece.left, piece.top + kSheetTableText + 0.8, piece.title, "start", kSheetTableText * 1.1);
    const double top = piece.top + 5.5, right = piece.left + piece.Width();
    // The box of grid row r, where row 0 is the headings.
    const auto line = [&](size_t r) {
        return PageBox{piece.left, top + static_cast<double>(r) * kSheetRowHeight, right,
                       top + static_cast<double>(r + 1) * kSheetRowHeight};
    };
    const auto row = [&](size_t r, const std::vector<std::string>& cells, bool heading) {
        const PageBox box = line(r);
        double x = piece.left;
        for (size_t c = 0; c < cells.size() && c < piece.columnWidths.size(); ++c) {
            const double w = piece.columnWidths[c];
            const PageBox cell{x, box.top, x + w, box.bottom};
            if (!cells[c].empty())
                page.TextIn(cell, cells[c], heading || c == 0 ? "middle" : "end", kSheetTableText, 1.2);
            x += w;
        }
        page.Line({piece.left, box.bottom}, {right, box.bottom}, kRule);
    };
    page.Line({piece.left, top}, {right, top}, kRule);
    row(0, block.headings, true);
    for (size_t r = 0; r < piece.rowCount; ++r) row(r + 1, block.rows[piece.firstRow + r], false);
    const double bottom = top + static_cast<double>(piece.rowCount + 1) * kSheetRowHeight;
    double x = piece.left;
    page.Line({x, top}, {x, bottom}, kRule);
    for (double w : piece.columnWidths) {
        x += w;
        page.Line({x, top}, {x, bottom}, kRule);
    }
    for (size_t k = 0; k < piece.notes.size(); ++k)
        page.TextIn(line(piece.rowCount + 1 + k), piece.notes[k], "start", kSheetTableText);
}

// The text cut to fit the width, at the table's size or smaller down to
// the smallest a sheet prints, and cut with … beyond that.
std::pair<std::string, double> Fitted(const std::string& text, double width) {
    // A text 10 em wide in a 15 mm width is set at the table size if that is at most 1.5 mm.
    // Failing that, it is set at exactly 1.5 mm if the smallest size allows it; otherwise it is
    // cut.
    const double em = TextWidthEm(text);
    if (em * kSheetTableText <= width) return {text, kSheetTableText};
    if (em * kSheetSmallestText <= width) return {text, width / em};
    std::string cut = text;
    // Each step drops the last UTF-8 character by backing past continuation bytes (10xxxxxx) to
    // its lead byte, so a multibyte character is never split. If even "…" alone will not fit, the
    // text empties and only "…" is returned.
    while (!cut.empty() && TextWidthEm(cut + "…") * kSheetSmallestText > width) {
        size_t end = cut.size() - 1;
        while (end > 0 && (static_cast<unsigned char>(cut[end]) & 0xC0) == 0x80) --end;
        cut.resize(end);
    }
    return {cut + "…", kSheetSmallestText};
}

// Decides whether the title block's method gets the coordinate-method suffix.
bool HasCoordinateTable(const SheetLayout& layout) {
    return std::any_of(layout.blocks.begin(), layout.blocks.end(),
                       [](const SheetBlock& b) { return b.title == kCoordinateTableTitle; });
}

// Lays out two rows of five label/value pairs, each pair a fifth of the block's width with a 16 mm
// label. The vertical rules are drawn once, in the first row, at full height. The page number
// counts every page of the layout, and the scale is this page's own. A 300 mm block gives 60 mm
// pairs with 44 mm values, whose text is fitted to 41 mm.
void TitleBlock(const SheetInput& sheet, const SheetLayout& layout, size_t pageNumber, int64_t pageScale,
                SheetCanvas& page) {
    const PageBox& b = layout.titleBlock;
    const std::string scale = "1/" + std::to_string(pageScale) + "（" + layout.paper.name + "）";
    const std::string method = sheet.title.method + (HasCoordinateTable(layout) ? "・座標法" : "");
    const std::pair<const char*, std::string> cells[2][5] = {
        {{"地番区域", sheet.title.district},
         {"地番", sheet.title.parcel},
         {"座標系", sheet.title.zone},
         {"縮尺", scale},
         {"頁", std::to_string(pageNumber + 1) + "/" + std::to_string(layout.pages.size())}},
        {{"求積方法", method},
         {"測量年月日", sheet.title.surveyDate},
         {"作成者", sheet.title.surveyor},
         {"作成日", sheet.title.date},
         {"検索", sheet.title.mode}},
    };
    page.Raw("<g id=\"title-block\">\n");
    page.Rect(b, "fill=\"none\" stroke=\"black\" stroke-width=\"0.35\"", true);
    const double rowHeight = b.Height() / 2, pairWidth = b.Width() / 5, labelWidth = 16;
    page.Line({b.left, b.top + rowHeight}, {b.right, b.top + rowHeight}, kRule);
    for (size_t r = 0; r < 2; ++r)
        for (size_t c = 0; c < 5; ++c) {
            const double left = b.left + pairWidth * static_cast<double>(c), top = b.top + rowHeight * static_cast<double>(r);
            const PageBox label{left, top, left + labelWidth, top + rowHeight};
            const PageBox value{label.right, top, left + pairWidth, top + rowHeight};
            if (r == 0) {
                if (c > 0) page.Line({left, b.top}, {left, b.bottom}, kRule);
                page.Line({label.right, b.top}, {label.right, b.bottom}, kRule);
            }
            const auto [labelText, labelSize] = Fitted(cells[r][c].first, labelWidth - 1);
            page.TextIn(label, labelText, "middle", labelSize);
            // An empty value leaves its cell blank instead of printing an ellipsis.
            if (cells[r][c].second.empty()) continue;
            const auto [text, size] = Fitted(cells[r][c].second, value.Width() - 3);
            page.TextIn(value, text, "start", size, 1.5);
        }
    page.Raw("</g>\n");
}

// The boxes of the parts on the first page, dashed, each named.
void DetailBoxes(const SheetLayout& layout, SheetCanvas& page) {
    page.Raw("<g id=\"details\">\n");
    // Clipping to the drawing area cuts any box that reaches past it; Clip(nullopt) ends the clip
    // before the group closes.
    page.Clip(layout.drawingArea);
    for (const PageBox& box : layout.detailBoxes) {
        const PagePoint corners[] = {{box.left, box.top}, {box.right, box.top}, {box.right, box.bottom}, {box.left, box.bottom}};
        for (size_t k = 0; k < 4; ++k)
            page.Line(corners[k], corners[(k + 1) % 4], "stroke=\"#208020\" stroke-width=\"0.3\" stroke-dasharray=\"2 1\"");
    }
    page.Clip(std::nullopt);
    page.Raw("</g>\n");
}

// A detail index of -1 marks a page without a detail drawing. Only the first page and detail pages
// get the scale in the heading, the north arrow and a drawing, so a page of tables alone shows
// just the frame, heading, tables and title block. Tables are always taken from the main layout's
// blocks.
SheetPageMarkup Page(const SheetInput& sheet, const SheetLayout& layout, size_t number) {
    const SheetPage& sheetPage = layout.pages[number];
    const SheetLayout* detail = sheetPage.detail >= 0 ? &layout.details[static_cast<size_t>(sheetPage.detail)] : nullptr;
    const int64_t scale = detail != nullptr ? detail->scale : layout.scale;
    const std::string attributes = "data-scale=\"" + std::to_string(scale) + "\" data-page=\"" +
                                   std::to_string(number + 1) + "\" font-family=\"" + std::string(kSheetFontFamily) + "\"";
    SheetCanvas page(layout.paper.width, layout.paper.height, attributes);
    page.Raw("<title>" + XmlEscaped("地積測量図 " + sheet.title.parcel) + "</title>\n");
    page.Raw("<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n");
    page.Rect(layout.frame, "fill=\"none\" stroke=\"black\" stroke-width=\"0.5\"", true);
    const PageBox& heading = layout.heading;
    page.Text(heading.left, heading.top + 8, "地積測量図", "start", 5);
    if (number == 0 || detail != nullptr) {
        const std::string part = detail != nullptr ? "詳細" + std::to_string(sheetPage.detail + 1) + "　" : "";
        page.Text(heading.left + 30, heading.top + 8, part + "縮尺 1/" + std::to_string(scale), "start", 3);
        NorthArrow(layout.northArrow, page);
    }
    if (number == 0) {
        Division(sheet, layout, false, page);
        if (!layout.detailBoxes.empty()) DetailBoxes(layout, page);
        Labels(layout, page);
    } else if (detail != nullptr) {
        // Only the division and outline are clipped to the detail's drawing area; its labels are
        // drawn after the clip ends.
        page.Clip(detail->drawingArea);
        Division(sheet, *detail, true, page);
        page.Clip(std::nullopt);
        Labels(*detail, page);
    }
    page.Raw("<g id=\"tables\">\n");
    for (const TablePiece& piece : sheetPage.tables) Table(layout.blocks[piece.block], piece, page);
    page.Raw("</g>\n");
    TitleBlock(sheet, layout, number, scale, page);
    return {page.Finish(), page.elements()};
}

}  // namespace

std::vector<SheetPageMarkup> SheetPages(const SheetInput& sheet, const SheetLayout& layout) {
    std::vector<SheetPageMarkup> pages;
    // One markup per layout page, in page order, numbered from 0 for Page.
    for (size_t k = 0; k < layout.pages.size(); ++k) pages.push_back(Page(sheet, layout, k));
    return pages;
}

std::string StandaloneSvg(const SheetPageMarkup& page) {
    // Prepends the XML declaration so the page's SVG can stand as a file of its own.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + page.svg;
}

std::string SheetHtml(const SheetInput& sheet, const SheetLayout& layout, const std::vector<SheetPageMarkup>& pages) {
    // The paper size is cast to whole millimetres for the CSS page and element sizes.
    const std::string w = std::to_string(static_cast<int>(layout.paper.width)),
                      h = std::to_string(static_cast<int>(layout.paper.height));
    std::string html = "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
                       XmlEscaped("地積測量図 " + sheet.title.parcel) + "</title>\n<style>\n";
    // Each page is a div the size of the paper, with a page break after every div but the last. On
    // screen the pages sit on grey with 8 mm gaps, which are dropped for print.
    html += "@page { size: " + w + "mm " + h + "mm; margin: 0; }\n";
    html += "html, body { margin: 0; padding: 0; background: #808080; }\n";
    html += ".page { display: block; width: " + w + "mm; height: " + h + "mm; margin: 0 auto 8mm; background: white; "
            "break-after: page; page-break-after: always; overflow: hidden; }\n";
    html += ".page:last-child { break-after: auto; page-break-after: auto; }\n";
    html += ".page > svg { display: block; width: " + w + "mm; height: " + h + "mm; }\n";
    html += "@media print { html, body { background: white; } .page { margin: 0; } }\n";
    html += "</style>\n</head>\n<body>\n";
    for (const SheetPageMarkup& page : pages) html += "<div class=\"page\">\n" + page.svg + "</div>\n";
    return html + "</body>\n</html>\n";
}

std::string SheetSvg(const SheetInput& sheet, const SheetLayout& layout) {
    // Gives the first page only, even where the layout has more; its title block still shows the
    // total page count.
    return StandaloneSvg(Page(sheet, layout, 0));
}

}  // namespace zelkan
