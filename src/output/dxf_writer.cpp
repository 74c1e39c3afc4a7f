/*
 * Builds DXF R12 text as alternating group-code and value lines in a DxfFile buffer, each line
 * ending in CR LF. Every entity begins with the same ten lines from BeginEntity, and a TEXT
 * repeats its position as both alignment points so that the justification codes take effect. A
 * drawing needs a header call, then its entities, then WriteDxfFooter, then Save, which converts
 * the buffer from UTF-8 to code page 932 and writes it whole. Number marks place a circle and its
 * number at one formatted centre, either a triangle's centroid or the centroid of the larger half
 * cut by a height.
 */
#include "output/dxf_writer.h"

#include <cmath>
#include <numbers>

#include "geometry/cp932.h"
#include "geometry/exact_format.h"
#include "geometry/file_io.h"
#include "geometry/lines.h"

namespace zelkan {

namespace {

// Positions of lines, arcs and labels keep six decimals, number marks five and table cells four,
// while text heights and radii keep two.
std::string Coordinate(long double v) { return FormatFixedWidth(6, 6, v); }    // "%6.6f"
std::string MarkPosition(long double v) { return FormatFixedWidth(6, 5, v); }  // "%6.5f"
std::string CellPosition(long double v) { return FormatFixedWidth(6, 4, v); }  // "%6.4f"
std::string Size(long double v) { return FormatFixedWidth(3, 2, v); }          // "%3.2f"

// The code page the texts are saved in, named so that a reader that does not
// assume the system's own (a library, a CAD set to another language) reads
// the Japanese as written.
constexpr const char* kDxfCodePage = "ANSI_932";

void Lines(DxfFile& file, std::initializer_list<std::string_view> lines) {
    for (std::string_view line : lines) file.Line(line);
}

// The ten lines every entity starts with.
void BeginEntity(DxfFile& file, std::string_view type, std::string_view layer) {
    // After the entity type and layer come linetype BYLAYER (group 6), colour 256, which means
    // BYLAYER (group 62), and linetype scale 1.0 (group 48).
    Lines(file, {"  0", type, "  8", layer, "  6", "BYLAYER", " 62", "256", " 48", "1.0"});
}

void Text(DxfFile& file, std::string_view layer, const std::string& x, const std::string& y, std::string_view text,
          double height, std::string_view angle, std::string_view horizontal, std::string_view vertical) {
    BeginEntity(file, "TEXT", layer);
    // Groups 10/20 and 11/21 get the same point. Group 72 takes 1 for centre or 2 for right, group
    // 73 takes 1 for bottom or 2 for middle, group 41 is the width factor and group 50 is the
    // rotation in degrees.
    Lines(file, {" 10", x, " 20", y, " 11", x, " 21", y, "  1", text, " 40", Size(height), " 41", "1.0", " 50", angle,
                 " 72", horizontal, " 73", vertical});
}

void NumberMarkAt(DxfFile& file, std::string_view layer, long double cx, long double cy, double textHeight,
                  double radius, int32_t number) {
    // The circle and its text share the same formatted strings, so the number is centred exactly
    // on the circle's centre.
    const std::string x = MarkPosition(cx), y = MarkPosition(cy);
    BeginEntity(file, "CIRCLE", layer);
    Lines(file, {" 10", x, " 20", y, " 40", Size(radius)});
    Text(file, layer, x, y, std::to_string(number), textHeight, "0", "1", "2");
}

void HeaderSection(DxfFile& file) {
    // AC1009 is the R12 version marker, and the code page line tells readers how to decode the
    // texts.
    Lines(file, {"  0", "SECTION", "  2", "HEADER", "  9", "$ACADVER", "  1", "AC1009", "  9", "$DWGCODEPAGE", "  3",
                 kDxfCodePage, "  0", "ENDSEC"});
}

const TAcadPoint& P(const EngineTables& t, int32_t v) { return t.xy[static_cast<size_t>(v)]; }

}  // namespace

void DxfFile::Line(std::string_view text) {
    // Each line gets CR LF at once, so the buffer is always complete text ready to be encoded.
    text_ += text;
    text_ += "\r\n";
}

void DxfFile::Save(const std::string& fileName) const { WriteFileAtomically(fileName, Utf8ToCp932(text_)); }

void WriteDxfHeader(DxfFile& file) {
    HeaderSection(file);
    Lines(file, {"  0", "SECTION", "  2", "TABLES", "  0", "ENDSEC", "  0", "SECTION", "  2", "BLOCKS", "  0", "ENDSEC",
                 "  0", "SECTION", " 2", "ENTITIES"});
}

void WriteDxfTableHeader(DxfFile& file) {
    HeaderSection(file);
    Lines(file, {"  0", "SECTION", "  2", "TABLES", "  0", "ENDSEC", "  0", "SECTION", "  2", "ENTITIES"});
}

void WriteDxfFooter(DxfFile& file) { Lines(file, {" 0", "ENDSEC", " 0", "EOF"}); }

void DxfLine(DxfFile& file, std::string_view layer, long double x1, long double y1, long double x2, long double y2) {
    BeginEntity(file, "LINE", layer);
    Lines(file, {" 10", Coordinate(x1), " 20", Coordinate(y1), " 30", "0.0", " 11", Coordinate(x2), " 21",
                 Coordinate(y2), " 31", "0.0"});
}

void DxfLengthText(DxfFile& file, std::string_view layer, KetaMode mode, long double x1, long double y1,
                   long double x2, long double y2, double height, int32_t digits, int32_t measureScaleDenom) {
    const long double dx = x2 - x1;
    const long double dy = y2 - y1;
    // The direction is converted from radians to degrees. A direction strictly between 90 and 270
    // is turned by 180 so the text never reads upside down: 135 becomes -45, while exactly 90 or
    // 270 stays as it is.
    const double theta = DirectionAngle(static_cast<double>(dx), static_cast<double>(dy));
    double angle = static_cast<double>(theta * 180.0L / std::numbers::pi_v<long double>);
    if (angle > 90 && angle < 270) angle -= 180;  // never upside down
    // The length uses the long-double differences before narrowing to double and is divided by the
    // measuring scale, e.g. dx = 3 and dy = 4 at denominator 1 gives 5.
    const double length = static_cast<double>(std::sqrt(dx * dx + dy * dy)) / measureScaleDenom;
    std::string text;
    KetaFormat(mode, digits, length, text);
    const std::string mx = Coordinate((x1 + x2) * 0.5L), my = Coordinate((y1 + y2) * 0.5L);
    Text(file, layer, mx, my, text, height, Coordinate(angle), "1", "1");
}

void DxfCellText(DxfFile& file, std::string_view layer, std::string_view text, double x1, double y1, double x2,
                 double y2, double height) {
    // The middle of the rectangle, with the text centred both ways on it.
    const std::string mx = CellPosition((x1 + x2) * 0.5), my = CellPosition((y1 + y2) * 0.5);
    Text(file, layer, mx, my, text, height, "0", "1", "2");
}

void DxfCellTextRight(DxfFile& file, std::string_view layer, std::string_view text, double /*x1*/, double y1,
                      double x2, double y2, double height) {
    // The text anchors at x2 with right justification (72 = 2) and middle alignment, so its right
    // end lands on x2.
    const std::string x = CellPosition(x2), my = CellPosition((y1 + y2) * 0.5);
    Text(file, layer, x, my, text, height, "0", "2", "2");
}

void DxfArc(DxfFile& file, std::string_view layer, long double cx, long double cy, long double radius,
            long double startDegrees, long double endDegrees) {
    BeginEntity(file, "ARC", layer);
    Lines(file, {" 10", Coordinate(cx), " 20", Coordinate(cy), " 30", "0.0", " 40", Coordinate(radius), " 50",
                 Coordinate(startDegrees), " 51", Coordinate(endDegrees)});
}

void DxfLabel(DxfFile& file, std::string_view layer, std::string_view text, long double x, long double y,
              double height) {
    Text(file, layer, Coordinate(x), Coordinate(y), text, height, "0", "1", "2");
}

void DxfNumberMark(DxfFile& file, const EngineTables& t, std::string_view layer, int32_t vertexA, int32_t vertexB,
                   int32_t vertexC, double textHeight, double radius, int32_t number) {
    const TAcadPoint &a = P(t, vertexA), &b = P(t, vertexB), &c = P(t, vertexC);
    // The mark goes at the average of the three vertices.
    NumberMarkAt(file, layer, (a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3, textHeight, radius, number);
}

void DxfHeightNumberMark(DxfFile& file, const EngineTables& t, std::string_view layer, int32_t apex, double footX,
                         double footY, int32_t va, int32_t vb, double textHeight, double radius, int32_t number) {
    const TAcadPoint &top = P(t, apex), &a = P(t, va), &b = P(t, vb);
    const long double da = std::hypot(a.x - footX, a.y - footY);
    const long double db = std::hypot(b.x - footX, b.y - footY);
    // Both right triangles share the height, so the one with the longer leg along the base, from
    // the foot to the farther vertex, is larger. With the foot 2 from a and 6 from b, the mark
    // uses b, and a tie also uses vb because the comparison is strict.
    const TAcadPoint& side = da > db ? a : b;  // ties go to the vb side
    // The mark sits at the centroid of apex, foot and the chosen vertex, inside that right
    // triangle.
    NumberMarkAt(file, layer, (top.x + side.x + footX) / 3, (top.y + side.y + footY) / 3, textHeight, radius, number);
}

}  // namespace zelkan
