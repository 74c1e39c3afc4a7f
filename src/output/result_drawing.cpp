/*
 * Writes the chosen division as a DXF drawing, in one of two forms: WriteResultDrawing for 三斜,
 * where each triangle gets a height line from its apex to the foot on its longest side, and
 * WriteHeronResultDrawing for Heron, where each side gets its length and each triangle its number.
 * Both label boundary sides at once but collect inner sides in a DrawnSides, so a side shared by
 * two triangles is drawn and labelled once. Both then draw the collected sides, then the arcs, and
 * close the file with its footer before saving. Only WriteResultDrawing also fills t.triheights
 * for the area table.
 */
#include "output/result_drawing.h"

#include <cmath>
#include <numbers>
#include <string>

#include "engine/arc_segments.h"
#include "engine/evaluation.h"
#include "output/drawn_sides.h"
#include "output/dxf_writer.h"
#include "geometry/lines.h"
#include "geometry/text_helpers.h"

namespace zelkan {

namespace {

// A corner's coordinates by its number: v indexes t.xy directly, with no bounds check.
const TAcadPoint& P(const EngineTables& t, int32_t v) { return t.xy[static_cast<size_t>(v)]; }

double Length(const TAcadPoint& p, const TAcadPoint& q) { return static_cast<double>(Distance(p, q)); }

void LengthText(DxfFile& file, const DrawingStyle& s, long double x1, long double y1, long double x2, long double y2) {
    DxfLengthText(file, s.layerText, s.lengthMode, x1, y1, x2, y2, s.labelHeight, s.lengthDigits, s.measureScaleDenom);
}

void SideLengthText(DxfFile& file, const EngineTables& t, const DrawingStyle& s, int32_t a, int32_t b) {
    LengthText(file, s, P(t, a).x, P(t, a).y, P(t, b).x, P(t, b).y);
}

void SideLine(DxfFile& file, const EngineTables& t, const DrawingStyle& s, int32_t a, int32_t b) {
    DxfLine(file, s.layerHen, P(t, a).x, P(t, a).y, P(t, b).x, P(t, b).y);
}

// The inner sides collected while drawing, each once, with its length.
void DrawCollectedSides(DxfFile& file, const EngineTables& t, const DrawingStyle& s, const DrawnSides& drawn) {
    for (const auto& [a, b] : drawn.sides()) {
        SideLine(file, t, s, a, b);
        SideLengthText(file, t, s, a, b);
    }
}

// The direction from the centre to p, in degrees 0 <= a < 360.
long double DegreesFrom(const TAcadPoint& centre, const TAcadPoint& p) {
    // atan2 gives (-180, 180], so a negative angle is moved up a turn: -90 becomes 270.
    const long double a = std::atan2(p.y - centre.y, p.x - centre.x) * 180 / std::numbers::pi_v<long double>;
    return a < 0 ? a + 360 : a;
}

// Each curved side: its chord, a side of the triangles that the user's
// drawing (which has the arc) lacks; the arc itself, which DXF draws
// counter-clockwise, so that one turning clockwise from its first corner
// runs from its second; and its name and radius just outside the arc's
// middle, away from the chord.
void DrawArcs(DxfFile& file, const EngineTables& t, const DrawingStyle& s) {
    for (const TSegment& segment : t.segments) {
        const TAcadPoint &a = P(t, segment.from), &b = P(t, segment.to);
        const ArcShape arc = ArcOfSide(a, b, segment.bulge);
        SideLine(file, t, s, segment.from, segment.to);
        // A positive bulge turns counter-clockwise from a to b and can be drawn as it is;
        // otherwise the ends are swapped, and the counter-clockwise arc from b to a covers the
        // same curve.
        const bool counterClockwise = segment.bulge > 0;
        DxfArc(file, s.layerHen, arc.centre.x, arc.centre.y, arc.radius,
               DegreesFrom(arc.centre, counterClockwise ? a : b), DegreesFrom(arc.centre, counterClockwise ? b : a));
        // (outX, outY) runs from the chord's midpoint to the arc's middle. Scaling it by
        // labelHeight / out moves the label one label height further out: with out = 10 and
        // labelHeight 3, step is 0.3, so the label sits 3 units past the arc. With a zero rise,
        // step is 0 and the label sits on the arc's middle.
        const long double outX = arc.middle.x - (a.x + b.x) / 2, outY = arc.middle.y - (a.y + b.y) / 2;
        const long double out = std::hypot(outX, outY);
        const long double step = out > 0 ? s.labelHeight / out : 0;
        DxfLabel(file, s.layerText, SegmentName(segment) + " R=" + Trimmed(segment.radiusText),
                 arc.middle.x + outX * step, arc.middle.y + outY * step, s.labelHeight);
    }
}

struct Measured {
    int32_t apex, baseA, baseB;
};

// The longest side as base (by the side lengths as doubles), with the ties
// of the evaluation; the base ends in the order k, i / i, j / j, k.
Measured ChooseBaseAndApex(const EngineTables& t, const TTri& tri) {
    // The three lengths are those of sides ij, jk and ki, in that order; the apex is the corner
    // opposite the chosen base.
    switch (LongestSide(Length(P(t, tri.j), P(t, tri.i)), Length(P(t, tri.k), P(t, tri.j)),
                        Length(P(t, tri.i), P(t, tri.k)))) {
        case Base::IJ: return Measured{tri.k, tri.i, tri.j};
        case Base::JK: return Measured{tri.i, tri.j, tri.k};
        case Base::KI: break;
    }
    // Base::KI breaks out of the switch to reach this shared return: apex j on base k to i.
    return Measured{tri.j, tri.k, tri.i};
}

}  // namespace

void WriteResultDrawing(EngineTables& t, const std::string& fileName, int32_t firstNumber, const DrawingStyle& s) {
    DxfFile file;
    WriteDxfHeader(file);
    DrawnSides drawn;
    // Triangles are numbered 1..trinum in tritable. Each gets the printed number firstNumber + m -
    // 1, so with firstNumber 5, triangle 1 is shown as 5.
    for (int32_t m = 1; m <= t.trinum; ++m) {
        const Measured d = ChooseBaseAndApex(t, t.tritable[static_cast<size_t>(m)]);
        const TAcadPoint &apex = P(t, d.apex), &baseA = P(t, d.baseA), &baseB = P(t, d.baseB);
        double fx = 0, fy = 0;
        // Without a foot, the triangle gets no height, no number and no triheights entry, and its
        // base is not collected here. An inner base is then drawn by the second loop, as a line
        // without a length.
        if (!FootOfPerpendicular(fx, fy, static_cast<double>(baseA.x), static_cast<double>(baseA.y),
                                 static_cast<double>(baseB.x), static_cast<double>(baseB.y),
                                 static_cast<double>(apex.x), static_cast<double>(apex.y)))
            continue;
        DxfLine(file, s.layerTakasa, apex.x, apex.y, fx, fy);
        LengthText(file, s, apex.x, apex.y, fx, fy);
        DxfHeightNumberMark(file, t, s.layerText, d.apex, fx, fy, d.baseA, d.baseB, s.numberHeight, s.numberRadius,
                            firstNumber + m - 1);
        TTriHeight& h = t.triheights[static_cast<size_t>(m)];
        h.apex = apex;
        h.foot.x = fx;
        h.foot.y = fy;
        h.baseA = baseA;
        h.baseB = baseB;
        // A boundary side only gets its length, since its line is already in the user's drawing.
        // An inner base waits in drawn, so a side that is the base of two triangles is labelled
        // once.
        if (IsPolygonSide(t, d.baseA, d.baseB)) {
            SideLengthText(file, t, s, d.baseA, d.baseB);
        } else {
            drawn.Add(d.baseA, d.baseB);
        }
    }
    DrawCollectedSides(file, t, s, drawn);
    // The remaining inner sides, which are no triangle's base: lines only.
    for (int32_t m = 1; m <= t.trinum; ++m) {
        const TTri& tri = t.tritable[static_cast<size_t>(m)];
        const std::pair<int32_t, int32_t> sides[] = {{tri.i, tri.j}, {tri.j, tri.k}, {tri.i, tri.k}};
        for (const auto& [a, b] : sides) {
            // Sides already drawn as bases, or added earlier in this loop, are skipped; adding
            // each new one keeps a side shared by two triangles from getting two lines.
            if (IsPolygonSide(t, a, b) || drawn.Has(a, b)) continue;
            drawn.Add(a, b);
            // Passes the smaller corner number first, so the line's direction does not depend on
            // which triangle met the side first.
            SideLine(file, t, s, a < b ? a : b, a < b ? b : a);
        }
    }
    // Arcs come last and are independent of drawn: each curved side gets its chord line here.
    DrawArcs(file, t, s);
    WriteDxfFooter(file);
    file.Save(fileName);
}

void WriteHeronResultDrawing(const EngineTables& t, const std::string& fileName, int32_t firstNumber,
                             const DrawingStyle& s) {
    DxfFile file;
    WriteDxfHeader(file);
    DrawnSides drawn;
    for (int32_t m = 1; m <= t.trinum; ++m) {
        const TTri& tri = t.tritable[static_cast<size_t>(m)];
        // The edge flags come from the triangle's tritemp entry, found by tri.st; a nonzero flag
        // marks a boundary side.
        const TTriTemp& c = t.tritemp[static_cast<size_t>(tri.st)];
        DxfNumberMark(file, t, s.layerText, tri.i, tri.j, tri.k, s.numberHeight, s.numberRadius, firstNumber + m - 1);
        const struct {
            uint8_t edge;
            int32_t a, b;
        } sides[] = {{c.ijEdge, tri.i, tri.j}, {c.jkEdge, tri.j, tri.k}, {c.kiEdge, tri.i, tri.k}};
        for (const auto& side : sides) {
            if (side.edge) {
                SideLengthText(file, t, s, side.a, side.b);
            } else {
                drawn.Add(side.a, side.b);
            }
        }
    }
    DrawCollectedSides(file, t, s, drawn);
    DrawArcs(file, t, s);
    WriteDxfFooter(file);
    file.Save(fileName);
}

}  // namespace zelkan
