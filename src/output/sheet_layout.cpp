#include "output/sheet_layout.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/arc_segments.h"
#include "output/markup_text.h"
#include "output/page_windows.h"
#include "output/table_flow.h"

namespace zelkan {

namespace {

constexpr double kPageMargin = 10;      // paper edge to frame
constexpr double kGap = 4;              // frame to contents, and between parts
constexpr double kHeadingHeight = 16;   // the sheet's name, its scale and the north arrow
constexpr double kTitleRowHeight = 6;
constexpr int kTitleRows = 2;
// Room around the parcel for corner names and the boundary's lengths.
constexpr double kDrawingMargin = 16;
// A parcel whose longer side comes out shorter than this at 1/250 is drawn
// larger, at 1/200 or 1/100 where it fits.
constexpr double kLostAt250 = 60;

// Steps an arc is followed in, for its extent and for what keeps off it:
// a step of a semicircle strays from its arc by R(1 − cos(π/64)), 0.1 %.
constexpr int kArcSteps = 32;

double LabelWidth(const std::string& text) { return TextWidthEm(text) * kSheetLabelText + 1.0; }
constexpr double kLabelHeight = kSheetLabelText * 1.3;

struct Frame {
    PageBox frame, heading, titleBlock, contents;
};

Frame FrameOf(const PaperSize& paper) {
    Frame f;
    f.frame = {kPageMargin, kPageMargin, paper.width - kPageMargin, paper.height - kPageMargin};
    f.heading = {f.frame.left + kGap, f.frame.top, f.frame.right - kGap, f.frame.top + kHeadingHeight};
    f.titleBlock = {f.frame.left, f.frame.bottom - kTitleRows * kTitleRowHeight, f.frame.right, f.frame.bottom};
    f.contents = {f.frame.left + kGap, f.heading.bottom, f.frame.right - kGap, f.titleBlock.top - kGap};
    return f;
}

PagePoint Add(PagePoint p, PagePoint v, double k) { return {p.x + v.x * k, p.y + v.y * k}; }

PagePoint Unit(PagePoint from, PagePoint to) {
    const double dx = to.x - from.x, dy = to.y - from.y, length = std::hypot(dx, dy);
    return length > 0 ? PagePoint{dx / length, dy / length} : PagePoint{1, 0};
}

// Spots beside a segment for a label of that size: off the segment by half
// the box across it, at the middle first and then along it, on the side
// first given first.
std::vector<PagePoint> SpotsBeside(PagePoint p, PagePoint q, double width, double height, bool firstSideLeft) {
    const PagePoint u = Unit(p, q), n{-u.y, u.x};
    const double length = std::hypot(q.x - p.x, q.y - p.y);
    const double off = width / 2 * std::abs(n.x) + height / 2 * std::abs(n.y) + 0.6;
    const PagePoint mid{(p.x + q.x) / 2, (p.y + q.y) / 2};
    std::vector<PagePoint> spots;
    // Along a long line, a spot every few millimetres: a fan of long
    // diagonals leaves room only here and there along each.
    std::vector<double> alongs{0.0, -0.2, 0.2, -0.35, 0.35};
    const int more = std::min(40, static_cast<int>(length / 4));
    for (int k = 1; k <= more; ++k)
        for (const double sign : {-1.0, 1.0}) alongs.push_back(sign * 0.45 * k / more);
    for (double along : alongs)
        for (double side : {firstSideLeft ? 1.0 : -1.0, firstSideLeft ? -1.0 : 1.0})
            spots.push_back(Add(Add(mid, u, along * length), n, side * off));
    return spots;
}

// Where a leader to a line's label may start: its middle first.
std::vector<PagePoint> PointsAlong(PagePoint p, PagePoint q) {
    std::vector<PagePoint> points;
    for (double t : {0.5, 0.3, 0.7, 0.15, 0.85}) points.push_back({p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t});
    return points;
}

// The sides to label once each, with their texts: every side for Heron,
// the bases for base and height, and every side of the boundary (where the
// table measured a boundary side, its own text).
std::map<std::pair<int32_t, int32_t>, std::string> SideTexts(const SheetInput& sheet) {
    std::map<std::pair<int32_t, int32_t>, std::string> sides;
    const auto add = [&sides](int32_t a, int32_t b, const std::string& text) {
        if (!text.empty()) sides.emplace(std::pair{std::min(a, b), std::max(a, b)}, text);
    };
    for (const SheetTriangle& t : sheet.triangles) {
        if (sheet.heron) {
            add(t.corners[0], t.corners[1], t.sideTexts[0]);
            add(t.corners[1], t.corners[2], t.sideTexts[1]);
            add(t.corners[2], t.corners[0], t.sideTexts[2]);
        } else if (t.height) {
            add(t.height->baseA, t.height->baseB, t.height->baseText);
        }
    }
    const int32_t n = static_cast<int32_t>(sheet.corners.size());
    for (int32_t v = 0; v < n && static_cast<size_t>(v) < sheet.sideTexts.size(); ++v)
        add(v, (v + 1) % n, sheet.sideTexts[static_cast<size_t>(v)]);
    return sides;
}

bool BoundarySide(int32_t a, int32_t b, size_t corners) {
    const int32_t n = static_cast<int32_t>(corners);
    return std::abs(a - b) == 1 || std::abs(a - b) == n - 1;
}

void NumberLabels(const SheetInput& sheet, const SheetLayout& layout, std::vector<LabelRequest>& labels) {
    const double size = 2 * kSheetNumberRadius + 0.4;
    for (const SheetTriangle& t : sheet.triangles) {
        const PagePoint a = layout.corners[static_cast<size_t>(t.corners[0])];
        const PagePoint b = layout.corners[static_cast<size_t>(t.corners[1])];
        const PagePoint c = layout.corners[static_cast<size_t>(t.corners[2])];
        const PagePoint centroid{(a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3};
        const double la = std::hypot(b.x - c.x, b.y - c.y), lb = std::hypot(a.x - c.x, a.y - c.y),
                     lc = std::hypot(a.x - b.x, a.y - b.y), sum = std::max(la + lb + lc, 1e-9);
        const PagePoint incentre{(la * a.x + lb * b.x + lc * c.x) / sum, (la * a.y + lb * b.y + lc * c.y) / sum};
        std::vector<PagePoint> spots{centroid, incentre};
        for (const PagePoint& v : {a, b, c}) spots.push_back(Add(centroid, {v.x - centroid.x, v.y - centroid.y}, 0.3));
        // And across the triangle, nearest the centroid first: a slender one
        // has room only along its length.
        std::vector<PagePoint> grid;
        constexpr int kSteps = 8;
        for (int i = 1; i < kSteps; ++i)
            for (int j = 1; i + j < kSteps; ++j) {
                const double u = static_cast<double>(i) / kSteps, w = static_cast<double>(j) / kSteps;
                grid.push_back({a.x * u + b.x * w + c.x * (1 - u - w), a.y * u + b.y * w + c.y * (1 - u - w)});
            }
        std::stable_sort(grid.begin(), grid.end(), [&centroid](PagePoint p, PagePoint q) {
            return std::hypot(p.x - centroid.x, p.y - centroid.y) < std::hypot(q.x - centroid.x, q.y - centroid.y);
        });
        spots.insert(spots.end(), grid.begin(), grid.end());
        // A leader may start anywhere inside the triangle.
        std::vector<PagePoint> anchors{centroid};
        for (const PagePoint& v : {a, b, c}) anchors.push_back(Add(centroid, {v.x - centroid.x, v.y - centroid.y}, 0.6));
        labels.push_back({std::to_string(t.number), size, size, anchors, spots, false, true});
    }
}

void LengthLabels(const SheetInput& sheet, const SheetLayout& layout, std::vector<LabelRequest>& labels) {
    for (const auto& [side, text] : SideTexts(sheet)) {
        const PagePoint p = layout.corners[static_cast<size_t>(side.first)];
        const PagePoint q = layout.corners[static_cast<size_t>(side.second)];
        const double width = LabelWidth(text);
        // A boundary length goes outside the parcel where it can.
        bool left = true;
        if (BoundarySide(side.first, side.second, layout.corners.size())) {
            const PagePoint u = Unit(p, q);
            const PagePoint probe = Add({(p.x + q.x) / 2, (p.y + q.y) / 2}, {-u.y, u.x}, 0.5);
            left = !InsidePolygon(layout.corners, probe);
        }
        labels.push_back({text, width, kLabelHeight, PointsAlong(p, q), SpotsBeside(p, q, width, kLabelHeight, left)});
    }
    for (const SheetTriangle& t : sheet.triangles) {
        if (!t.height) continue;
        const PagePoint apex = layout.OnPage(t.height->apex), foot = layout.OnPage(t.height->foot);
        const double width = LabelWidth(t.height->heightText);
        labels.push_back({t.height->heightText, width, kLabelHeight, PointsAlong(apex, foot),
                          SpotsBeside(apex, foot, width, kLabelHeight, true)});
    }
}

void CornerNameLabels(const SheetLayout& layout, std::vector<LabelRequest>& labels) {
    const size_t n = layout.corners.size();
    for (size_t v = 0; v < n; ++v) {
        const PagePoint p = layout.corners[v];
        const PagePoint back = Unit(layout.corners[(v + n - 1) % n], p), on = Unit(layout.corners[(v + 1) % n], p);
        PagePoint out = Unit({0, 0}, {back.x + on.x, back.y + on.y});
        if (back.x + on.x == 0 && back.y + on.y == 0) out = {-back.y, back.x};  // a straight run
        if (InsidePolygon(layout.corners, Add(p, out, 0.5))) out = {-out.x, -out.y};
        const std::string& name = layout.cornerTexts[v];
        const double width = LabelWidth(name);
        const double reach = std::hypot(width, kLabelHeight) / 2 + 0.8;
        std::vector<PagePoint> spots{Add(p, out, reach), Add(p, out, reach + 1.5)};
        for (int d = 0; d < 8; ++d) {
            const double angle = 3.14159265358979323846 / 4 * d;
            spots.push_back(Add(p, {std::cos(angle), std::sin(angle)}, reach));
        }
        labels.push_back({name, width, kLabelHeight, {p}, spots, true});
    }
}

// The arcs of the sheet that can be drawn: a bulge that is a number, from
// a corner of the sheet to the next, apart from it.
std::vector<const SheetArc*> DrawableArcs(const SheetInput& sheet) {
    std::vector<const SheetArc*> arcs;
    const size_t n = sheet.corners.size();
    for (const SheetArc& arc : sheet.arcs) {
        if (n < 2 || arc.from < 0 || static_cast<size_t>(arc.from) >= n || arc.bulge == 0 || !std::isfinite(arc.bulge))
            continue;
        const TAcadPoint& a = sheet.corners[static_cast<size_t>(arc.from)];
        const TAcadPoint& b = sheet.corners[(static_cast<size_t>(arc.from) + 1) % n];
        if (a.x != b.x || a.y != b.y) arcs.push_back(&arc);
    }
    return arcs;
}

// Points along the arc from a to b, its ends included, in the drawing's
// units: a positive bulge turns counter-clockwise.
std::vector<TAcadPoint> PointsOfArc(const TAcadPoint& a, const TAcadPoint& b, long double bulge, ArcShape& shape) {
    shape = ArcOfSide(a, b, bulge);
    const long double start = std::atan2(a.y - shape.centre.y, a.x - shape.centre.x);
    const long double sweep = bulge > 0 ? shape.angle : -shape.angle;
    std::vector<TAcadPoint> points{a};
    for (int k = 1; k < kArcSteps; ++k) {
        const long double angle = start + sweep * k / kArcSteps;
        points.push_back({shape.centre.x + shape.radius * std::cos(angle), shape.centre.y + shape.radius * std::sin(angle), 0});
    }
    points.push_back(b);
    return points;
}

PageArc ArcOnPage(const SheetInput& sheet, const SheetLayout& layout, const SheetArc& arc) {
    const size_t n = sheet.corners.size(), from = static_cast<size_t>(arc.from);
    ArcShape shape;
    const std::vector<TAcadPoint> points = PointsOfArc(sheet.corners[from], sheet.corners[(from + 1) % n], arc.bulge, shape);
    PageArc page;
    page.corner = arc.from;
    page.from = layout.corners[from];
    page.to = layout.corners[(from + 1) % n];
    page.middle = layout.OnPage(shape.middle);
    page.radius = static_cast<double>(shape.radius) * layout.mmPerUnit;
    page.largeArc = shape.angle > 3.14159265358979323846L;
    // North is up on the page as in the drawing: a counter-clockwise turn stays one.
    page.clockwise = arc.bulge < 0;
    for (const TAcadPoint& p : points) page.points.push_back(layout.OnPage(p));
    page.points.front() = page.from;
    page.points.back() = page.to;
    return page;
}

// Each arc's name and R beside its middle, off the parcel where it can.
void ArcLabels(const SheetInput& sheet, const SheetLayout& layout, std::vector<LabelRequest>& labels) {
    const std::vector<const SheetArc*> drawable = DrawableArcs(sheet);
    for (size_t k = 0; k < layout.arcs.size(); ++k) {
        const PageArc& arc = layout.arcs[k];
        const std::string& text = drawable[k]->label;
        const double width = LabelWidth(text);
        const PagePoint outward = Unit({(arc.from.x + arc.to.x) / 2, (arc.from.y + arc.to.y) / 2}, arc.middle);
        const bool awayFirst = !InsidePolygon(layout.corners, Add(arc.middle, outward, 0.5));
        std::vector<PagePoint> anchors, spots;
        const size_t last = arc.points.size() - 1;
        for (const double along : {0.5, 0.35, 0.65, 0.2, 0.8}) {
            const size_t at = static_cast<size_t>(std::lround(along * static_cast<double>(last)));
            const PagePoint p = arc.points[at];
            const PagePoint tangent = Unit(arc.points[at == 0 ? 0 : at - 1], arc.points[at == last ? last : at + 1]);
            PagePoint normal{-tangent.y, tangent.x};
            if ((normal.x * outward.x + normal.y * outward.y) < 0) normal = {-normal.x, -normal.y};
            const double off = width / 2 * std::abs(normal.x) + kLabelHeight / 2 * std::abs(normal.y) + 0.6;
            anchors.push_back(p);
            for (const double side : {awayFirst ? 1.0 : -1.0, awayFirst ? -1.0 : 1.0}) spots.push_back(Add(p, normal, side * off));
        }
        labels.push_back({text, width, kLabelHeight, anchors, spots});
    }
}

std::vector<PageSegment> DrawnLines(const SheetInput& sheet, const SheetLayout& layout) {
    std::vector<PageSegment> lines;
    const size_t n = layout.corners.size();
    for (size_t v = 0; v < n; ++v) lines.push_back({layout.corners[v], layout.corners[(v + 1) % n]});
    for (const PageArc& arc : layout.arcs)
        for (size_t k = 0; k + 1 < arc.points.size(); ++k) lines.push_back({arc.points[k], arc.points[k + 1]});
    for (const SheetTriangle& t : sheet.triangles) {
        for (size_t s = 0; s < 3; ++s)
            lines.push_back({layout.corners[static_cast<size_t>(t.corners[s])],
                             layout.corners[static_cast<size_t>(t.corners[(s + 1) % 3])]});
        if (t.height) lines.push_back({layout.OnPage(t.height->apex), layout.OnPage(t.height->foot)});
    }
    return lines;
}

}  // namespace

int64_t SheetScaleToFit(double widthMetres, double heightMetres, double widthMm, double heightMm) {
    const auto fits = [&](int64_t scale) {
        return widthMetres * 1000 / static_cast<double>(scale) <= widthMm &&
               heightMetres * 1000 / static_cast<double>(scale) <= heightMm;
    };
    if (fits(250) && std::max(widthMetres, heightMetres) * 1000 / 250 >= kLostAt250) return 250;
    for (const int64_t scale : kStandardScales)
        if (fits(scale)) return scale;
    for (int64_t power = 10;; power *= 10) {
        for (const int64_t step : {1000, 2500, 5000})
            if (fits(step * power)) return step * power;
        if (power > 1000000000000LL) return 5000 * power;  // no parcel is this large
    }
}

PagePoint SheetLayout::OnPage(const TAcadPoint& p) const {
    const PagePoint centre = drawingArea.Centre();
    return {centre.x + static_cast<double>(p.x - centreX) * mmPerUnit,
            centre.y - static_cast<double>(p.y - centreY) * mmPerUnit};
}

namespace {

// The parcel's extent in drawing units: its corners, and its arcs where
// they bulge beyond them.
struct Extent {
    long double minX = 0, maxX = 0, minY = 0, maxY = 0;
};

Extent ExtentOf(const SheetInput& sheet) {
    std::vector<TAcadPoint> points = sheet.corners;
    for (const SheetArc* arc : DrawableArcs(sheet)) {
        const size_t from = static_cast<size_t>(arc->from);
        ArcShape shape;
        for (const TAcadPoint& p : PointsOfArc(sheet.corners[from], sheet.corners[(from + 1) % sheet.corners.size()],
                                               arc->bulge, shape))
            points.push_back(p);
    }
    Extent e;
    for (size_t v = 0; v < points.size(); ++v) {
        const TAcadPoint& p = points[v];
        if (v == 0 || p.x < e.minX) e.minX = p.x;
        if (v == 0 || p.x > e.maxX) e.maxX = p.x;
        if (v == 0 || p.y < e.minY) e.minY = p.y;
        if (v == 0 || p.y > e.maxY) e.maxY = p.y;
    }
    return e;
}

int64_t ScaleIn(const Extent& e, double denom, const PageBox& area) {
    return SheetScaleToFit(static_cast<double>(e.maxX - e.minX) / denom, static_cast<double>(e.maxY - e.minY) / denom,
                           std::max(20.0, area.Width() - 2 * kDrawingMargin),
                           std::max(20.0, area.Height() - 2 * kDrawingMargin));
}

// The blocks as printed: the coordinate-method table numbers its corners
// where the drawing does.
std::vector<SheetBlock> PrintedBlocks(const SheetInput& sheet, bool cornerNumbers) {
    std::vector<SheetBlock> blocks = sheet.blocks;
    if (!cornerNumbers) return blocks;
    bool paired = false;
    for (SheetBlock& block : blocks) {
        if (!block.cornerRows) continue;
        block.headings.insert(block.headings.begin(), "No.");
        for (size_t r = 0; r < block.rows.size(); ++r)
            block.rows[r].insert(block.rows[r].begin(), r < sheet.corners.size() ? std::to_string(r + 1) : std::string());
        paired = true;
    }
    if (!paired) {
        SheetBlock names{"筆界点", {"No.", "点名"}, {}, {}, true};
        for (size_t v = 0; v < sheet.cornerNames.size(); ++v) names.rows.push_back({std::to_string(v + 1), sheet.cornerNames[v]});
        blocks.push_back(std::move(names));
    }
    return blocks;
}

// What each corner is labelled with: its name, or its number, which is its
// row in the coordinate-method table (matched by name, each row once; the
// table lists a file's corners in the file's order) or else its place in
// the boundary's order.
std::vector<std::string> CornerTexts(const SheetInput& sheet, bool cornerNumbers) {
    if (!cornerNumbers) return sheet.cornerNames;
    std::vector<std::string> texts;
    for (size_t v = 0; v < sheet.cornerNames.size(); ++v) texts.push_back(std::to_string(v + 1));
    for (const SheetBlock& block : sheet.blocks) {
        if (!block.cornerRows) continue;
        std::vector<bool> used(block.rows.size(), false);
        for (size_t v = 0; v < sheet.cornerNames.size(); ++v)
            for (size_t r = 0; r < block.rows.size() && r < sheet.corners.size(); ++r)
                if (!used[r] && !block.rows[r].empty() && block.rows[r][0] == sheet.cornerNames[v]) {
                    used[r] = true;
                    texts[v] = std::to_string(r + 1);
                    break;
                }
        break;
    }
    return texts;
}

// The scale asked for (0: the rule's), and whether the tables may stand
// beside the drawing.
struct PageChoice {
    int64_t scale = 0;
    bool beside = true;
};

bool FitsAt(const Extent& e, double denom, int64_t scale, const PageBox& area) {
    const double mm = 1000.0 / (denom * static_cast<double>(scale));
    return static_cast<double>(e.maxX - e.minX) * mm <= area.Width() - 2 * kDrawingMargin &&
           static_cast<double>(e.maxY - e.minY) * mm <= area.Height() - 2 * kDrawingMargin;
}

Frame PaperFor(const Extent& extent, double denom, SheetLayout& layout) {
    layout.paper = kPaperB4;
    Frame f = FrameOf(layout.paper);
    // A3 where B4 holds the parcel only at 1/2500 or smaller and A3 larger.
    if (ScaleIn(extent, denom, f.contents) > 1000) {
        const Frame a3 = FrameOf(kPaperA3);
        if (ScaleIn(extent, denom, a3.contents) < ScaleIn(extent, denom, f.contents)) {
            layout.paper = kPaperA3;
            f = a3;
        }
    }
    return f;
}

// Paper, drawing area and pages: the tables beside the drawing where the
// parcel keeps its scale (or reads well at 1/250 or larger), else on the
// pages after it; A3 where the parcel does not fit B4 at a standard scale.
void LayOutPages(const SheetInput& sheet, const Extent& extent, const PageChoice& choice, SheetLayout& layout) {
    const double denom = std::max(sheet.measureScaleDenom, 1);
    const Frame f = PaperFor(extent, denom, layout);
    const int64_t alone = choice.scale != 0 ? choice.scale : ScaleIn(extent, denom, f.contents);
    layout.frame = f.frame;
    layout.heading = f.heading;
    layout.titleBlock = f.titleBlock;
    layout.northArrow = {f.heading.right - 10, f.heading.top + 1, f.heading.right, f.heading.bottom - 1};

    std::vector<std::vector<TablePiece>> columns = FlowTables(layout.blocks, f.contents.Height());
    double tablesWidth = 0;
    for (double w : ColumnWidthsOf(columns)) tablesWidth += w + kGap;
    const PageBox beside{f.contents.left, f.contents.top, f.contents.right - tablesWidth, f.contents.bottom};
    if (choice.beside && beside.Width() > 2 * kDrawingMargin + 20) {
        const int64_t scale = choice.scale != 0 ? (FitsAt(extent, denom, choice.scale, beside) ? choice.scale : 0)
                                                : ScaleIn(extent, denom, beside);
        if (scale != 0 && (scale == alone || scale <= 250)) {
            layout.scale = scale;
            layout.drawingArea = beside;
            const auto pages = PagesOfColumns(std::move(columns), beside.right + kGap, f.contents.right, f.contents.top);
            if (pages.size() == 1) {
                layout.pages = {SheetPage{-1, pages.front()}};
                return;
            }
        }
    }
    layout.scale = alone;
    layout.drawingArea = f.contents;
    layout.pages = {SheetPage{}};
    for (std::vector<TablePiece>& tables : PagesOfColumns(FlowTables(layout.blocks, f.contents.Height()), f.contents.left,
                                                         f.contents.right, f.contents.top))
        if (!tables.empty()) layout.pages.push_back(SheetPage{-1, std::move(tables)});
}

void PlaceDrawing(const SheetInput& sheet, const Extent& extent, SheetLayout& layout) {
    const double denom = std::max(sheet.measureScaleDenom, 1);
    layout.mmPerUnit = 1000.0 / (denom * static_cast<double>(layout.scale));
    layout.centreX = (extent.minX + extent.maxX) / 2;
    layout.centreY = (extent.minY + extent.maxY) / 2;
    layout.corners.clear();
    layout.arcs.clear();
    for (const TAcadPoint& p : sheet.corners) layout.corners.push_back(layout.OnPage(p));
    for (const SheetArc* arc : DrawableArcs(sheet)) layout.arcs.push_back(ArcOnPage(sheet, layout, *arc));
    if (layout.corners.empty()) return;
    std::vector<PagePoint> outline = layout.corners;
    for (const PageArc& arc : layout.arcs) outline.insert(outline.end(), arc.points.begin(), arc.points.end());
    layout.outlineBox = {layout.corners[0].x, layout.corners[0].y, layout.corners[0].x, layout.corners[0].y};
    for (const PagePoint& p : outline) {
        layout.outlineBox.left = std::min(layout.outlineBox.left, p.x);
        layout.outlineBox.right = std::max(layout.outlineBox.right, p.x);
        layout.outlineBox.top = std::min(layout.outlineBox.top, p.y);
        layout.outlineBox.bottom = std::max(layout.outlineBox.bottom, p.y);
    }
}

// The labels of the parcel at a layout's scale and centre, all of them.
std::vector<LabelRequest> LabelRequests(const SheetInput& sheet, const SheetLayout& layout) {
    std::vector<LabelRequest> labels;
    NumberLabels(sheet, layout, labels);
    LengthLabels(sheet, layout, labels);
    CornerNameLabels(layout, labels);
    ArcLabels(sheet, layout, labels);
    return labels;
}

// Whether more than a quarter of the labels find no spot beside what they
// name even on a page with no other label: the scale is too small for the
// parcel's labels (a lot surveyed along its walls has a third of them so, a
// plain lot hardly any), and placing them all there is work for nothing
// where a larger drawing or parts follow.
bool ManyLackRoom(const SheetInput& sheet, const SheetLayout& layout) {
    if (layout.corners.size() < 3) return false;
    const std::vector<LabelRequest> requests = LabelRequests(sheet, layout);
    const LabelPlacer placer(layout.drawingArea, DrawnLines(sheet, layout), layout.corners);
    size_t without = 0;
    for (const LabelRequest& r : requests) without += placer.FitsAlone(r) ? 0 : 1;
    return 4 * without > requests.size();
}

// The labels placed, again with those whose leaders had to pass under
// other labels placed first, while that leaves fewer of them crossing.
std::vector<PageLabel> PlacedLabels(const SheetLayout& layout, const std::vector<PageSegment>& lines,
                                    const std::vector<LabelRequest>& requests, int rounds = 2) {
    std::vector<bool> first(requests.size(), false);
    std::vector<PageLabel> best;
    size_t bestCrossing = requests.size() + 1;
    for (int round = 0; round < rounds; ++round) {
        LabelPlacer placer(layout.drawingArea, lines, layout.corners);
        placer.PlaceAll(requests, first);
        std::vector<PageLabel> placed = placer.labels();
        size_t crossing = 0;
        for (const PageLabel& l : placed) crossing += l.crossing ? 1 : 0;
        if (crossing < bestCrossing) {
            bestCrossing = crossing;
            best = std::move(placed);
        }
        // Done when none cross, or when promoting them no longer helps.
        if (bestCrossing == 0 || crossing > bestCrossing) break;
        // Which requests crossed: labels keep their requests' texts and anchors.
        for (size_t n = 0; n < requests.size(); ++n)
            for (const PageLabel& l : placer.labels())
                if (l.crossing && l.text == requests[n].text && !requests[n].anchors.empty() &&
                    std::hypot(l.anchor.x - requests[n].anchors.front().x, l.anchor.y - requests[n].anchors.front().y) < 1e-9)
                    first[n] = true;
    }
    return best;
}

// Pages, scale and the parcel on the first page, no labels yet.
SheetLayout DrawingOf(const SheetInput& sheet, bool cornerNumbers, const PageChoice& choice = {}) {
    SheetLayout layout;
    layout.cornerNumbers = cornerNumbers;
    layout.blocks = PrintedBlocks(sheet, cornerNumbers);
    layout.cornerTexts = CornerTexts(sheet, cornerNumbers);
    const Extent extent = ExtentOf(sheet);
    LayOutPages(sheet, extent, choice, layout);
    PlaceDrawing(sheet, extent, layout);
    return layout;
}

SheetLayout LayOutWith(const SheetInput& sheet, bool cornerNumbers, const PageChoice& choice, int rounds) {
    SheetLayout layout = DrawingOf(sheet, cornerNumbers, choice);
    if (layout.corners.size() < 3) return layout;
    layout.labels = PlacedLabels(layout, DrawnLines(sheet, layout), LabelRequests(sheet, layout), rounds);
    return layout;
}

// Whether every corner's name, placed before any other label, sits beside
// its corner.
bool NamesFitBeside(const SheetInput& sheet, const SheetLayout& layout) {
    if (layout.corners.size() < 3) return true;
    std::vector<LabelRequest> names;
    CornerNameLabels(layout, names);
    LabelPlacer placer(layout.drawingArea, DrawnLines(sheet, layout), layout.corners);
    placer.PlaceAll(names);
    return std::none_of(placer.labels().begin(), placer.labels().end(), [](const PageLabel& l) { return l.leader || l.crossing; });
}

size_t Crossing(const SheetLayout& layout) {
    size_t crossing = static_cast<size_t>(
        std::count_if(layout.labels.begin(), layout.labels.end(), [](const PageLabel& l) { return l.crossing; }));
    for (const SheetLayout& detail : layout.details) crossing += Crossing(detail);
    return crossing;
}

bool Contains(const PageBox& box, PagePoint p) {
    return p.x >= box.left && p.x < box.right && p.y >= box.top && p.y < box.bottom;
}

// The bounding box of the parcel's outline (its sides, its arcs' steps)
// within a box of the drawing's units (y up: top is the smaller y).
PageBox ExtentWithin(const SheetInput& sheet, const PageBox& box) {
    std::vector<PagePoint> outline;
    const size_t n = sheet.corners.size();
    for (size_t v = 0; v < n; ++v) outline.push_back({static_cast<double>(sheet.corners[v].x), static_cast<double>(sheet.corners[v].y)});
    std::vector<PageSegment> sides;
    for (size_t v = 0; v < n; ++v) sides.push_back({outline[v], outline[(v + 1) % n]});
    for (const SheetArc* arc : DrawableArcs(sheet)) {
        ArcShape shape;
        const size_t from = static_cast<size_t>(arc->from);
        const std::vector<TAcadPoint> points = PointsOfArc(sheet.corners[from], sheet.corners[(from + 1) % n], arc->bulge, shape);
        for (size_t k = 0; k + 1 < points.size(); ++k)
            sides.push_back({{static_cast<double>(points[k].x), static_cast<double>(points[k].y)},
                             {static_cast<double>(points[k + 1].x), static_cast<double>(points[k + 1].y)}});
    }
    std::optional<PageBox> held;
    const auto take = [&held](PagePoint p) {
        if (!held) held = PageBox{p.x, p.y, p.x, p.y};
        held->left = std::min(held->left, p.x);
        held->right = std::max(held->right, p.x);
        held->top = std::min(held->top, p.y);
        held->bottom = std::max(held->bottom, p.y);
    };
    for (const PageSegment& side : sides)
        if (const std::optional<PageSegment> inside = ClippedSegment(side, box)) {
            take(inside->first);
            take(inside->second);
        }
    // Where the parcel covers a corner of the box, it reaches that far.
    for (const PagePoint corner : {PagePoint{box.left, box.top}, PagePoint{box.right, box.top},
                                   PagePoint{box.right, box.bottom}, PagePoint{box.left, box.bottom}})
        if (InsidePolygon(outline, corner)) take(corner);
    return held.value_or(box);
}

// A part of the parcel on a page of its own: the parcel at that scale,
// the page centred on what of the parcel the tile (drawing units) holds,
// the tile where it falls on the page its window.
SheetLayout PartOf(const SheetInput& sheet, const SheetLayout& whole, int64_t scale, const PageBox& tile, const PageBox& area) {
    SheetLayout part;
    part.paper = whole.paper;
    part.frame = whole.frame;
    part.heading = whole.heading;
    part.titleBlock = whole.titleBlock;
    part.northArrow = whole.northArrow;
    part.cornerNumbers = whole.cornerNumbers;
    part.cornerTexts = whole.cornerTexts;
    part.scale = scale;
    part.drawingArea = area;
    part.mmPerUnit = 1000.0 / (std::max(sheet.measureScaleDenom, 1) * static_cast<double>(scale));
    const PageBox held = ExtentWithin(sheet, tile);
    part.centreX = held.Centre().x;
    part.centreY = held.Centre().y;
    const PagePoint a = part.OnPage({tile.left, tile.top, 0}), b = part.OnPage({tile.right, tile.bottom, 0});
    part.window = {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    for (const TAcadPoint& p : sheet.corners) part.corners.push_back(part.OnPage(p));
    for (const SheetArc* arc : DrawableArcs(sheet)) part.arcs.push_back(ArcOnPage(sheet, part, *arc));
    return part;
}

// The labels of a part, those of indices, moved by shift, led only from
// points of the part on the page.
std::vector<LabelRequest> RequestsOfPart(const std::vector<LabelRequest>& requests, const std::vector<size_t>& indices,
                                         PagePoint shift, const PageBox& area) {
    const auto moved = [shift](PagePoint p) { return PagePoint{p.x + shift.x, p.y + shift.y}; };
    std::vector<LabelRequest> mine;
    for (const size_t n : indices) {
        const LabelRequest& r = requests[n];
        LabelRequest part = r;
        part.anchors.clear();
        for (const PagePoint& p : r.anchors)
            if (Contains(area, moved(p))) part.anchors.push_back(moved(p));
        if (part.anchors.empty()) continue;
        for (PagePoint& p : part.spots) p = moved(p);
        mine.push_back(std::move(part));
    }
    return mine;
}

// The most parts a parcel is cut into.
constexpr size_t kMostDetails = 12;

// The parts' names on the first page, each in its box.
std::vector<PageLabel> PartNumbers(const SheetInput& sheet, const SheetLayout& whole, const std::vector<PageBox>& boxes) {
    std::vector<PageSegment> lines = DrawnLines(sheet, whole);
    for (const PageBox& box : boxes)
        for (const auto& [a, b] : {std::pair{PagePoint{box.left, box.top}, PagePoint{box.right, box.top}},
                                   std::pair{PagePoint{box.right, box.top}, PagePoint{box.right, box.bottom}},
                                   std::pair{PagePoint{box.right, box.bottom}, PagePoint{box.left, box.bottom}},
                                   std::pair{PagePoint{box.left, box.bottom}, PagePoint{box.left, box.top}}})
            if (const auto inside = ClippedSegment({a, b}, whole.drawingArea)) lines.push_back(*inside);
    std::vector<LabelRequest> names;
    for (size_t d = 0; d < boxes.size(); ++d) {
        const std::string text = "詳細" + std::to_string(d + 1);
        const PageBox& box = boxes[d];
        std::vector<PagePoint> spots;
        for (const double fx : {0.5, 0.25, 0.75, 0.1, 0.9})
            for (const double fy : {0.5, 0.25, 0.75, 0.1, 0.9})
                spots.push_back({box.left + box.Width() * fx, box.top + box.Height() * fy});
        names.push_back({text, LabelWidth(text), kLabelHeight, {box.Centre()}, spots});
    }
    SheetLayout overview = whole;
    overview.details.clear();
    return PlacedLabels(overview, lines, names);
}

// The parcel cut into parts each drawn on a page of its own at the largest
// standard scale larger than the first page's at which it takes no more
// than the most parts, every label on the page of the first part that holds
// its point; the first page draws the parcel whole with the parts' boxes.
// None where no such scale is found.
std::optional<SheetLayout> WithDetails(const SheetInput& sheet, const SheetLayout& whole) {
    const PageBox area = FrameOf(whole.paper).contents;
    const double windowWidth = area.Width() - 2 * kDrawingMargin, windowHeight = area.Height() - 2 * kDrawingMargin;
    const Extent extent = ExtentOf(sheet);
    const PageBox all{static_cast<double>(extent.minX), static_cast<double>(extent.minY), static_cast<double>(extent.maxX),
                      static_cast<double>(extent.maxY)};
    // Each label's own point on a page of the whole parcel at the first
    // page's scale: at another scale about the same centre, the same points
    // drawn larger (each is a corner, a middle or a centroid of the drawing).
    const SheetLayout first = PartOf(sheet, whole, whole.scale, all, area);
    std::vector<PagePoint> firstPoints;
    for (const LabelRequest& r : LabelRequests(sheet, first))
        firstPoints.push_back(r.anchors.empty() ? PagePoint{} : r.anchors.front());
    const PagePoint centre = area.Centre();
    // Along the parcel for a strip, a grid for a parcel round in shape:
    // whichever needs fewer parts.
    const auto windowsOf = [&](const std::vector<PagePoint>& points) {
        auto windows = WindowsAlong(points, windowWidth, windowHeight, kMostDetails);
        auto grid = WindowsOfGrid(points, windowWidth, windowHeight, kMostDetails);
        if (windows.empty() || (!grid.empty() && grid.size() < windows.size())) windows = std::move(grid);
        return windows;
    };
    for (const int64_t scale : kStandardScales) {
        if (scale >= whole.scale) continue;
        const double larger = static_cast<double>(whole.scale) / static_cast<double>(scale);
        std::vector<PagePoint> points;
        for (const PagePoint& p : firstPoints) points.push_back({centre.x + (p.x - centre.x) * larger, centre.y + (p.y - centre.y) * larger});
        if (windowsOf(points).size() < 2) continue;
        // The labels are made once, on a page of the whole parcel at this
        // scale: each part is the same drawing shifted.
        const SheetLayout reference = PartOf(sheet, whole, scale, all, area);
        const std::vector<LabelRequest> requests = LabelRequests(sheet, reference);
        points.clear();
        for (const LabelRequest& r : requests) points.push_back(r.anchors.empty() ? PagePoint{} : r.anchors.front());
        const auto windows = windowsOf(points);
        if (windows.size() < 2) continue;

        SheetLayout result = whole;
        result.labels.clear();
        std::vector<SheetPage> pages{result.pages.front()};
        const auto unitsOf = [&reference](PagePoint p) {
            const PagePoint centre = reference.drawingArea.Centre();
            return TAcadPoint{reference.centreX + (p.x - centre.x) / reference.mmPerUnit,
                              reference.centreY - (p.y - centre.y) / reference.mmPerUnit, 0};
        };
        for (size_t d = 0; d < windows.size(); ++d) {
            const TAcadPoint a = unitsOf({windows[d].box.left, windows[d].box.bottom});
            const TAcadPoint b = unitsOf({windows[d].box.right, windows[d].box.top});
            const PageBox tile{static_cast<double>(a.x), static_cast<double>(a.y), static_cast<double>(b.x), static_cast<double>(b.y)};
            SheetLayout part = PartOf(sheet, whole, scale, tile, area);
            const PagePoint here = part.OnPage(a), there = reference.OnPage(a);
            part.labels = PlacedLabels(part, DrawnLines(sheet, part),
                                       RequestsOfPart(requests, windows[d].points, {here.x - there.x, here.y - there.y}, area));
            const PagePoint p = whole.OnPage(a), q = whole.OnPage(b);
            result.detailBoxes.push_back({std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x), std::max(p.y, q.y)});
            result.details.push_back(std::move(part));
            pages.push_back(SheetPage{static_cast<int32_t>(d), {}});
        }
        pages.insert(pages.end(), result.pages.begin() + 1, result.pages.end());
        result.pages = std::move(pages);
        result.labels = PartNumbers(sheet, whole, result.detailBoxes);
        return result;
    }
    return std::nullopt;
}

// Whether the corners' names could sit beside them on a page of that
// layout's scale: nine sides in ten at least as long as the longest name.
bool NamesMayFit(const SheetInput& sheet, const SheetLayout& layout) {
    double longest = 0;
    for (const std::string& name : sheet.cornerNames) longest = std::max(longest, LabelWidth(name));
    const size_t n = layout.corners.size();
    size_t room = 0;
    for (size_t v = 0; v < n; ++v) {
        const PagePoint a = layout.corners[v], b = layout.corners[(v + 1) % n];
        room += std::hypot(b.x - a.x, b.y - a.y) >= longest ? 1 : 0;
    }
    return 10 * room >= 9 * n;
}

// Whether on the parts' pages the corners' labels read: nine in ten or
// more beside their corners, the others on leaders clear of other labels.
bool PartsNameTheirCorners(const SheetLayout& layout) {
    size_t corners = 0, away = 0;
    for (const SheetLayout& part : layout.details)
        for (const PageLabel& l : part.labels)
            for (size_t v = 0; v < part.corners.size(); ++v)
                if (l.text == part.cornerTexts[v] && l.anchor.x == part.corners[v].x && l.anchor.y == part.corners[v].y) {
                    if (l.crossing) return false;
                    ++corners;
                    away += l.leader ? 1 : 0;
                    break;
                }
    return 10 * away <= corners;
}

}  // namespace

SheetLayout LayOutSheet(const SheetInput& sheet) {
    // Names that cannot sit beside their corners give way to the corners'
    // numbers, short enough to, and the table pairs each number with its name.
    bool numbered = true;
    for (size_t v = 0; v < sheet.cornerNames.size(); ++v) numbered = numbered && sheet.cornerNames[v] == std::to_string(v + 1);
    const SheetLayout named = DrawingOf(sheet, false);
    const bool numbers = !numbered && !NamesFitBeside(sheet, named);
    // The drawing where the rules put it, its labels placed unless many of
    // them have no room there at all. A page whose labels cross gets a
    // second round of placing them only where neither a larger scale nor
    // parts do better.
    std::optional<SheetLayout> best;
    std::optional<PageChoice> bestChoice;
    const auto better = [&best, &bestChoice](SheetLayout candidate, std::optional<PageChoice> choice) {
        if (!best || Crossing(candidate) < Crossing(*best)) {
            best = std::move(candidate);
            bestChoice = choice;
        }
        return Crossing(*best) == 0;
    };
    const SheetLayout drawing = numbers ? DrawingOf(sheet, true) : named;
    if (!ManyLackRoom(sheet, drawing) && better(LayOutWith(sheet, numbers, PageChoice{}, 1), PageChoice{})) return *best;
    // Labels crowded so that a leader passes under another: the drawing
    // larger, at the standard scales that still fit down to 1/250 (the
    // registry's scale stays where the parcel reads at it), with the tables
    // beside it and then on their own pages.
    const Extent extent = ExtentOf(sheet);
    const double denom = std::max(sheet.measureScaleDenom, 1);
    SheetLayout onPaper;
    const PageBox contents = PaperFor(extent, denom, onPaper).contents;
    for (auto scale = std::rbegin(kStandardScales); scale != std::rend(kStandardScales); ++scale) {
        if (*scale >= drawing.scale || *scale < 250 || !FitsAt(extent, denom, *scale, contents)) continue;
        for (const bool beside : {true, false}) {
            const PageChoice choice{*scale, beside};
            if (ManyLackRoom(sheet, DrawingOf(sheet, numbers, choice))) continue;
            if (better(LayOutWith(sheet, numbers, choice, 1), choice)) return *best;
        }
    }
    // Still crowded: the parcel in parts on pages of their own, naming the
    // corners where, at the parts' scale, the names sit beside them.
    if (std::optional<SheetLayout> detailed = WithDetails(sheet, best ? *best : drawing)) {
        if (numbers && NamesMayFit(sheet, detailed->details.front()))
            if (std::optional<SheetLayout> withNames = WithDetails(sheet, named);
                withNames && PartsNameTheirCorners(*withNames) && Crossing(*withNames) <= Crossing(*detailed))
                detailed = std::move(withNames);
        if (better(std::move(*detailed), std::nullopt)) return *best;
    }
    if (!best) return LayOutWith(sheet, numbers, PageChoice{}, 2);
    if (bestChoice) better(LayOutWith(sheet, numbers, *bestChoice, 2), bestChoice);
    return *best;
}

}  // namespace zelkan
