/*
 * Checks the elements laid out on a sheet page and returns readable faults: an element outside the
 * frame, text below the smallest size, and text that meets another element. Page boxes have top
 * smaller than bottom. SheetPageFaults checks frame and size in one pass, then sweeps the elements
 * sorted by left edge, pairing each with those starting before its right edge, and lets TextMeets
 * decide whether a pair with text really collides.
 */
#include "support/sheet_check.h"

#include <algorithm>
#include <array>

namespace zelkan::test {

namespace {

// Slack on every edge comparison, so that rounding of page coordinates does not decide a fault.
constexpr double kTolerance = 1e-6;

bool Within(const PageBox& inner, const PageBox& outer) {
    return inner.left >= outer.left - kTolerance && inner.right <= outer.right + kTolerance &&
           inner.top >= outer.top - kTolerance && inner.bottom <= outer.bottom + kTolerance;
}

std::string Named(const SheetElement& e) {
    switch (e.kind) {
        case SheetElement::Kind::Text: return "\"" + e.text + "\"";
        case SheetElement::Kind::Line: return "a line";
        case SheetElement::Kind::Circle: return "a circle";
        case SheetElement::Kind::Frame: return "a frame";
        case SheetElement::Kind::Ground: return "a label's ground";
    }
    return "?";
}

std::array<PageSegment, 4> Edges(const PageBox& b) {
    return {PageSegment{{b.left, b.top}, {b.right, b.top}}, PageSegment{{b.right, b.top}, {b.right, b.bottom}},
            PageSegment{{b.right, b.bottom}, {b.left, b.bottom}}, PageSegment{{b.left, b.bottom}, {b.left, b.top}}};
}

// Whether a text and a stroke meet: a circle that holds the text's centre is
// the text's own ring.
bool TextMeets(const SheetElement& text, const SheetElement& other) {
    switch (other.kind) {
        case SheetElement::Kind::Text: return BoxesOverlap(text.box, other.box);
        case SheetElement::Kind::Line: return SegmentMeetsBox(other.segment, text.box);
        // A circle whose box strictly holds the text's centre and wholly holds the text is taken
        // as the text's own ring and is no fault; any other circle counts by its bounding box.
        case SheetElement::Kind::Circle: {
            const PagePoint c = text.box.Centre();
            const bool own = c.x > other.box.left && c.x < other.box.right && c.y > other.box.top && c.y < other.box.bottom &&
                             Within(text.box, other.box);
            return !own && BoxesOverlap(text.box, other.box);
        }
        // Only the frame's four sides count, so text wholly inside a frame is no fault.
        case SheetElement::Kind::Frame: {
            const auto edges = Edges(other.box);
            return std::any_of(edges.begin(), edges.end(), [&](const PageSegment& s) { return SegmentMeetsBox(s, text.box); });
        }
        case SheetElement::Kind::Ground: return false;
    }
    return false;
}

}  // namespace

std::vector<std::string> SheetPageFaults(const std::vector<SheetElement>& elements, const PageBox& frame,
                                         double smallestText, bool leadersUnder) {
    std::vector<std::string> faults;
    for (const SheetElement& e : elements) {
        if (!Within(e.box, frame)) faults.push_back(Named(e) + " beyond the frame");
        if (e.kind != SheetElement::Kind::Text) continue;
        if (e.size < smallestText - kTolerance) faults.push_back(Named(e) + " smaller than the smallest text");
    }
    // Every text against everything else it could meet: what begins left of
    // its right edge, the elements taken by their left edges.
    std::vector<size_t> order(elements.size());
    for (size_t n = 0; n < order.size(); ++n) order[n] = n;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return elements[a].box.left < elements[b].box.left; });
    for (size_t a = 0; a < order.size(); ++a) {
        const SheetElement& first = elements[order[a]];
        // Because the order is by left edge, once one element starts past first's right edge (plus
        // tolerance) all later ones do too, which ends the inner loop.
        for (size_t b = a + 1; b < order.size() && elements[order[b]].box.left <= first.box.right + kTolerance; ++b) {
            const SheetElement& second = elements[order[b]];
            const bool firstText = first.kind == SheetElement::Kind::Text, secondText = second.kind == SheetElement::Kind::Text;
            if (!firstText && !secondText) continue;
            if (leadersUnder && (first.underLabels || second.underLabels)) continue;
            // Boxes apart vertically cannot meet. Text is passed to TextMeets first, and each pair
            // of texts is reported once.
            if (first.box.bottom < second.box.top || second.box.bottom < first.box.top) continue;
            const bool meet = firstText ? TextMeets(first, second) : TextMeets(second, first);
            if (meet) faults.push_back(Named(first) + " on " + Named(second));
        }
    }
    return faults;
}

}  // namespace zelkan::test
