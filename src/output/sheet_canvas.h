#pragma once
// One page of a sheet as SVG markup, with the box of everything drawn on
// it kept beside the markup: what a check of the page (nothing off the
// paper, no text on another text or on a line) reads instead of the SVG.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "output/label_placement.h"

namespace zelkan {

struct SheetElement {
    enum class Kind {
        Text,    // box: where its glyphs may reach
        Line,    // segment; box around it
        Circle,  // box around it; a text inside it is its own
        Frame,   // a stroked rectangle: its four edges are lines
        Ground,  // an unstroked fill under a label
    };
    Kind kind = Kind::Line;
    PageBox box;
    PageSegment segment;
    std::string text;
    double size = 0;  // a text's height
    // A leader that had to pass under other labels' white grounds, the
    // parcel too crowded for a way round them.
    bool underLabels = false;
};

class SheetCanvas {
public:
    // A page of that size in millimetres; attributes go on its svg element.
    SheetCanvas(double widthMm, double heightMm, std::string_view attributes = {});

    void Line(PagePoint a, PagePoint b, std::string_view style, bool underLabels = false);
    // A stroked rectangle (frame) or a fill (ground), by its style.
    void Rect(const PageBox& box, std::string_view style, bool stroked);
    void Circle(PagePoint centre, double radius, std::string_view style);
    // Text from its left, middle or end ("start", "middle", "end") and its
    // baseline; size is its height in millimetres.
    void Text(double x, double baseline, std::string_view text, std::string_view anchor, double size);
    // A line of text centred in a box, from its left, middle or end.
    void TextIn(const PageBox& box, std::string_view text, std::string_view anchor, double size, double padding = 0);
    // Markup the check does not read (group tags, the outline path whose
    // sides are added as lines by the caller).
    void Raw(std::string_view markup);
    // A segment of the drawing the check reads without markup of its own
    // (the steps of an arc drawn by a path).
    void NoteLine(PagePoint a, PagePoint b, bool underLabels = false);

    // Lines and circles from now on only as far as they lie within the box
    // (a detail of the drawing); none: whole.
    void Clip(std::optional<PageBox> box) { clip_ = box; }

    const std::vector<SheetElement>& elements() const { return elements_; }
    // The markup, closed.
    std::string Finish();

private:
    std::string svg_;
    std::vector<SheetElement> elements_;
    std::optional<PageBox> clip_;
};

// The box a line of text of that size and baseline covers on the page.
PageBox TextBox(double x, double baseline, std::string_view text, std::string_view anchor, double size);

// The baseline that centres a line of text of that size in a box.
double CentredBaseline(const PageBox& box, double size);

}  // namespace zelkan
