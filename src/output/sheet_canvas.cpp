/*
 * Builds one page as SVG text in svg_ and, for each thing drawn, records a SheetElement with its
 * page box in elements_, which the page check reads instead of the markup. A box set by Clip
 * limits the lines, arc steps and circles drawn after it: lines are cut to it, and circles are
 * kept only whole. Frames, grounds and texts are never clipped. Finish returns the markup with the
 * closing tag added but leaves svg_ open, so anything drawn after a call to Finish shows up in the
 * next one.
 */
#include "output/sheet_canvas.h"

#include <algorithm>

#include "output/markup_text.h"

namespace zelkan {

namespace {

std::string N(double v) { return PageNumber(v); }

bool Within(const PageBox& inner, const PageBox& outer) {
    return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top && inner.bottom <= outer.bottom;
}

// Of a Japanese gothic font's em, how far the glyphs rise above the
// baseline and fall below it.
constexpr double kAscent = 0.86, kDescent = 0.14;

}  // namespace

PageBox TextBox(double x, double baseline, std::string_view text, std::string_view anchor, double size) {
    const double width = TextWidthEm(text) * size;
    // Any anchor other than "middle" or "end" is measured as "start".
    const double left = anchor == "middle" ? x - width / 2 : anchor == "end" ? x - width : x;
    // The glyphs span from 0.86 size above the baseline to 0.14 size below it: with size 4 and
    // baseline 100, from 96.56 to 100.56.
    return {left, baseline - kAscent * size, left + width, baseline + kDescent * size};
}

// Puts the baseline 0.36 size below the box centre, which centres the glyph box. With centre 50
// and size 4 the baseline is 51.44, and the glyphs run from 48 to 52.
double CentredBaseline(const PageBox& box, double size) { return box.Centre().y + (kAscent - kDescent) / 2 * size; }

SheetCanvas::SheetCanvas(double widthMm, double heightMm, std::string_view attributes) {
    svg_ = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + N(widthMm) + "mm\" height=\"" + N(heightMm) +
           "mm\" viewBox=\"0 0 " + N(widthMm) + " " + N(heightMm) + "\"";
    if (!attributes.empty()) svg_.append(" ").append(attributes);
    svg_ += ">\n";
}

void SheetCanvas::Line(PagePoint a, PagePoint b, std::string_view style, bool underLabels) {
    // A segment wholly outside the clip box leaves no markup and no element.
    if (clip_) {
        const std::optional<PageSegment> inside = ClippedSegment({a, b}, *clip_);
        if (!inside) return;
        a = inside->first;
        b = inside->second;
    }
    svg_.append("<line x1=\"").append(N(a.x)).append("\" y1=\"").append(N(a.y)).append("\" x2=\"").append(N(b.x));
    svg_.append("\" y2=\"").append(N(b.y)).append("\" ").append(style).append("/>\n");
    NoteLine(a, b, underLabels);
}

// NoteLine is also called by itself for arc steps, so it applies the clip of its own.
void SheetCanvas::NoteLine(PagePoint a, PagePoint b, bool underLabels) {
    if (clip_) {
        const std::optional<PageSegment> inside = ClippedSegment({a, b}, *clip_);
        if (!inside) return;
        a = inside->first;
        b = inside->second;
    }
    SheetElement e;
    e.kind = SheetElement::Kind::Line;
    e.underLabels = underLabels;
    e.segment = {a, b};
    e.box = {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    elements_.push_back(std::move(e));
}

void SheetCanvas::Rect(const PageBox& box, std::string_view style, bool stroked) {
    svg_.append("<rect x=\"").append(N(box.left)).append("\" y=\"").append(N(box.top)).append("\" width=\"");
    svg_.append(N(box.Width())).append("\" height=\"").append(N(box.Height())).append("\" ").append(style).append("/>\n");
    SheetElement e;
    e.kind = stroked ? SheetElement::Kind::Frame : SheetElement::Kind::Ground;
    e.box = box;
    elements_.push_back(std::move(e));
}

void SheetCanvas::Circle(PagePoint centre, double radius, std::string_view style) {
    // A circle is kept only if its whole bounding square lies within the clip box; one crossing
    // the edge is dropped, never cut.
    if (clip_ && !Within(PageBox::Around(centre, 2 * radius, 2 * radius), *clip_)) return;
    svg_.append("<circle cx=\"").append(N(centre.x)).append("\" cy=\"").append(N(centre.y)).append("\" r=\"");
    svg_.append(N(radius)).append("\" ").append(style).append("/>\n");
    SheetElement e;
    e.kind = SheetElement::Kind::Circle;
    e.box = PageBox::Around(centre, 2 * radius, 2 * radius);
    elements_.push_back(std::move(e));
}

void SheetCanvas::Text(double x, double baseline, std::string_view text, std::string_view anchor, double size) {
    svg_.append("<text x=\"").append(N(x)).append("\" y=\"").append(N(baseline)).append("\"");
    // "start" is SVG's default anchor, so only other anchors are written out.
    if (anchor != "start") svg_.append(" text-anchor=\"").append(anchor).append("\"");
    svg_.append(" font-size=\"").append(N(size)).append("\">").append(XmlEscaped(text)).append("</text>\n");
    SheetElement e;
    e.kind = SheetElement::Kind::Text;
    e.box = TextBox(x, baseline, text, anchor, size);
    // The element keeps the unescaped text for the check, while the markup gets the escaped form.
    e.text = std::string(text);
    e.size = size;
    elements_.push_back(std::move(e));
}

void SheetCanvas::TextIn(const PageBox& box, std::string_view text, std::string_view anchor, double size,
                         double padding) {
    // Padding moves only a start or end anchor in from the box edge; a middle anchor ignores it.
    const double x = anchor == "middle" ? box.Centre().x : anchor == "end" ? box.right - padding : box.left + padding;
    Text(x, CentredBaseline(box, size), text, anchor, size);
}

void SheetCanvas::Raw(std::string_view markup) { svg_.append(markup); }

std::string SheetCanvas::Finish() { return svg_ + "</svg>\n"; }

}  // namespace zelkan
