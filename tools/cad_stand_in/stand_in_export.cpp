/*
 * Writes a Drawing, or only its last object, as DXF R12 text: HEADER, TABLES, BLOCKS, ENTITIES,
 * then EOF. That text is also written to a file in code page 932. One Writer holds all the text
 * and hands out rising hexadecimal handles, so handles increase in the order objects are written.
 * Header extents come only from the selected objects, arc extremes included. The layer table lists
 * every layer of the drawing, but a block is written only when a selected INSERT names it.
 */
#include "stand_in_export.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <string_view>

#include "geometry/cp932.h"
#include "geometry/file_io.h"
#include "stand_in_arcs.h"

namespace zelkan::standin {

namespace {

class Writer {
public:
    // Every object of an export carries a handle, as a CAD writes them.
    void Handle() {
        char buffer[17];
        // Hexadecimal, and 16 digits fit any uint64. On failure the handle is empty. The first
        // handle is "20".
        const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, nextHandle_++, 16);
        std::string h(buffer, ec == std::errc() ? end : buffer);
        // Lower-case hex digits are raised to upper case, so 0x2a is written "2A".
        for (char& c : h) c = static_cast<char>(c >= 'a' && c <= 'f' ? c - 'a' + 'A' : c);
        Group(5, h);
    }
    void Group(int code, std::string_view value) {
        std::string codeText = std::to_string(code);
        // Codes are right-aligned to three characters, so 0 is written "  0" and 370 stays "370".
        if (codeText.size() < 3) codeText.insert(0, 3 - codeText.size(), ' ');
        text_ += codeText;
        text_ += "\r\n";
        text_ += value;
        text_ += "\r\n";
    }
    void Int(int code, int value) {
        std::string v = std::to_string(value);
        // Integers are right-aligned to six characters, so 1 is written "     1".
        if (v.size() < 6) v.insert(0, 6 - v.size(), ' ');
        Group(code, v);
    }
    // The shortest text that reads back as the same double, always with a
    // decimal point.
    void Real(int code, double value) {
        char buffer[64];
        const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
        std::string v(buffer, ec == std::errc() ? end : buffer);
        // Example: 2 becomes "2.0", while 1e+20 already has an exponent and stays as it is.
        if (v.find_first_of(".eE") == std::string::npos) v += ".0";
        Group(code, v);
    }
    void Point(int code, Point2 p) {
        Real(code, p.x);
        // x, y and z use the code, code + 10 and code + 20, e.g. 10, 20, 30; z is always 0.
        Real(code + 10, p.y);
        Real(code + 20, 0.0);
    }
    std::string& text() { return text_; }

private:
    std::string text_;
    uint64_t nextHandle_ = 0x20;
};

struct Extents {
    // The box starts inverted so the first point taken sets both corners.
    Point2 min{std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
    Point2 max{std::numeric_limits<double>::lowest(), std::numeric_limits<double>::lowest()};
    bool empty = true;
    void Take(Point2 p) {
        min = {std::min(min.x, p.x), std::min(min.y, p.y)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y)};
        empty = false;
    }
};

// The points that bound an object's extents: an arc reaches past its ends.
std::vector<Point2> ExtentPoints(const Entity& e) {
    if (e.kind == EntityKind::Arc && !e.points.empty()) {
        constexpr double kDegree = 3.14159265358979323846 / 180;
        // The sweep is normalised into (0, 360] degrees; equal angles give a full circle. Example:
        // start 350 and end 10 give fmod(-340) + 360 = 20.
        double sweep = std::fmod(e.endAngle - e.angle, 360.0);
        if (sweep <= 0) sweep += 360;
        // Both angles are converted to radians, and the sweep is positive, counter-clockwise.
        return ArcExtremes({e.points[0], e.size, e.angle * kDegree, sweep * kDegree});
    }
    std::vector<Point2> points = e.points;
    // Each polyline side from vertex v to the next one, the last back to the first, adds its arc's
    // extremes.
    for (size_t v = 0; e.kind == EntityKind::Polyline && v < e.points.size(); ++v) {
        const Point2 next = e.points[(v + 1) % e.points.size()];
        // An open polyline has no side from its last vertex back to its first.
        if (v + 1 == e.points.size() && !e.closed) break;
        if (const std::optional<ArcGeometry> arc = ArcOfBulge(e.points[v], next, e.BulgeAt(v)))
            for (Point2 p : ArcExtremes(*arc)) points.push_back(p);
    }
    return points;
}

void WriteHeader(Writer& w, const std::vector<const Entity*>& selected) {
    Extents extents;
    for (const Entity* e : selected)
        for (Point2 p : ExtentPoints(*e)) extents.Take(p);
    // With nothing selected, both extents are written as the origin.
    if (extents.empty) extents.min = extents.max = {0, 0};
    w.Group(0, "SECTION");
    w.Group(2, "HEADER");
    w.Group(9, "$ACADVER");
    w.Group(1, "AC1009");
    w.Group(9, "$INSBASE");
    w.Point(10, {0, 0});
    w.Group(9, "$EXTMIN");
    w.Point(10, extents.min);
    w.Group(9, "$EXTMAX");
    w.Point(10, extents.max);
    w.Group(9, "$LIMMIN");
    w.Real(10, 0.0);
    w.Real(20, 0.0);
    w.Group(9, "$LIMMAX");
    w.Real(10, 420.0);
    w.Real(20, 297.0);
    for (const char* mode : {"$ORTHOMODE", "$REGENMODE", "$FILLMODE", "$QTEXTMODE", "$MIRRTEXT"}) {
        w.Group(9, mode);
        // Only $REGENMODE and $FILLMODE are on; the other modes are written as 0.
        w.Int(70, mode == std::string_view("$REGENMODE") || mode == std::string_view("$FILLMODE") ? 1 : 0);
    }
    w.Group(9, "$LTSCALE");
    w.Real(40, 1.0);
    w.Group(9, "$TEXTSIZE");
    w.Real(40, 2.5);
    w.Group(9, "$TEXTSTYLE");
    w.Group(7, "STANDARD");
    w.Group(9, "$CLAYER");
    w.Group(8, "0");
    w.Group(9, "$CELTYPE");
    w.Group(6, "BYLAYER");
    w.Group(9, "$CECOLOR");
    w.Int(62, 256);
    w.Group(9, "$DIMSCALE");
    w.Real(40, 1.0);
    w.Group(9, "$LUNITS");
    w.Int(70, 2);
    w.Group(9, "$LUPREC");
    w.Int(70, 4);
    w.Group(9, "$AUNITS");
    w.Int(70, 0);
    w.Group(9, "$AUPREC");
    w.Int(70, 0);
    w.Group(9, "$PDMODE");
    w.Int(70, 0);
    w.Group(9, "$PDSIZE");
    w.Real(40, 0.0);
    w.Group(9, "$PLINEWID");
    w.Real(40, 0.0);
    w.Group(9, "$HANDLING");
    w.Int(70, 1);
    w.Group(9, "$HANDSEED");
    w.Group(5, "FFFF");
    w.Group(0, "ENDSEC");
}

void WriteTables(Writer& w, const Drawing& drawing) {
    w.Group(0, "SECTION");
    w.Group(2, "TABLES");
    w.Group(0, "TABLE");
    w.Group(2, "VPORT");
    w.Int(70, 1);
    w.Group(0, "VPORT");
    w.Group(2, "*ACTIVE");
    w.Int(70, 0);
    w.Group(0, "ENDTAB");
    w.Group(0, "TABLE");
    w.Group(2, "LTYPE");
    w.Int(70, 1);
    w.Group(0, "LTYPE");
    w.Group(2, "CONTINUOUS");
    w.Int(70, 0);
    w.Group(3, "Solid line");
    w.Int(72, 65);
    w.Int(73, 0);
    w.Real(40, 0.0);
    w.Group(0, "ENDTAB");
    w.Group(0, "TABLE");
    w.Group(2, "LAYER");
    // The count of layer records that follow.
    w.Int(70, static_cast<int>(drawing.layers().size()));
    for (const std::string& layer : drawing.layers()) {
        w.Group(0, "LAYER");
        w.Group(2, layer);
        w.Int(70, 0);
        w.Int(62, 7);
        w.Group(6, "CONTINUOUS");
    }
    w.Group(0, "ENDTAB");
    w.Group(0, "TABLE");
    w.Group(2, "STYLE");
    w.Int(70, 1);
    w.Group(0, "STYLE");
    w.Group(2, "STANDARD");
    w.Int(70, 0);
    w.Real(40, 0.0);
    w.Real(41, 1.0);
    w.Real(50, 0.0);
    w.Int(71, 0);
    w.Group(3, "txt");
    w.Group(4, "");
    w.Group(0, "ENDTAB");
    for (const char* empty : {"VIEW", "UCS"}) {
        w.Group(0, "TABLE");
        w.Group(2, empty);
        w.Int(70, 0);
        w.Group(0, "ENDTAB");
    }
    w.Group(0, "TABLE");
    w.Group(2, "APPID");
    w.Int(70, 1);
    w.Group(0, "APPID");
    w.Group(2, "ACAD");
    w.Int(70, 0);
    w.Group(0, "ENDTAB");
    w.Group(0, "TABLE");
    w.Group(2, "DIMSTYLE");
    w.Int(70, 1);
    w.Group(0, "DIMSTYLE");
    w.Group(2, "STANDARD");
    w.Int(70, 0);
    w.Group(0, "ENDTAB");
    w.Group(0, "ENDSEC");
}

void WriteEntity(Writer& w, const Entity& e) {
    switch (e.kind) {
        case EntityKind::Polyline:
            w.Group(0, "POLYLINE");
            w.Handle();
            w.Group(8, e.layer);
            // Code 66 with 1 says VERTEX records follow, up to the SEQEND.
            w.Int(66, 1);
            w.Point(10, {0, 0});
            w.Int(70, e.closed ? 1 : 0);
            for (size_t v = 0; v < e.points.size(); ++v) {
                w.Group(0, "VERTEX");
                w.Handle();
                w.Group(8, e.layer);
                w.Point(10, e.points[v]);
                // A bulge is written only when it is nonzero; the reader takes a missing one as a
                // straight side.
                if (e.BulgeAt(v) != 0) w.Real(42, e.BulgeAt(v));
            }
            w.Group(0, "SEQEND");
            w.Handle();
            w.Group(8, e.layer);
            break;
        case EntityKind::Line:
            w.Group(0, "LINE");
            w.Handle();
            w.Group(8, e.layer);
            // at() throws std::out_of_range for a line without both ends.
            w.Point(10, e.points.at(0));
            w.Point(11, e.points.at(1));
            break;
        case EntityKind::Text:
            w.Group(0, "TEXT");
            w.Handle();
            w.Group(8, e.layer);
            w.Point(10, e.points.at(0));
            w.Real(40, e.size);
            w.Group(1, e.text);
            // A rotation of 0 is left out.
            if (e.angle != 0) w.Real(50, e.angle);
            break;
        case EntityKind::Circle:
        case EntityKind::Arc:
            // An arc is a circle's part: its centre and radius, then its angles.
            w.Group(0, e.kind == EntityKind::Arc ? "ARC" : "CIRCLE");
            w.Handle();
            w.Group(8, e.layer);
            w.Point(10, e.points.at(0));
            w.Real(40, e.size);
            if (e.kind == EntityKind::Arc) {
                w.Real(50, e.angle);
                w.Real(51, e.endAngle);
            }
            break;
        case EntityKind::Insert:
            w.Group(0, "INSERT");
            w.Handle();
            w.Group(8, e.layer);
            w.Group(2, e.text);
            w.Point(10, e.points.at(0));
            // One scale is written for all three axes.
            w.Real(41, e.size);
            w.Real(42, e.size);
            w.Real(43, e.size);
            if (e.angle != 0) w.Real(50, e.angle);
            break;
    }
}

void WriteBlock(Writer& w, std::string_view name, int flags, const std::vector<Entity>& entities) {
    w.Group(0, "BLOCK");
    // Every block record is written on layer "0" with its base point at the origin.
    w.Group(8, "0");
    w.Group(2, name);
    w.Int(70, flags);
    w.Point(10, {0, 0});
    w.Group(3, name);
    for (const Entity& e : entities) WriteEntity(w, e);
    w.Group(0, "ENDBLK");
    w.Group(8, "0");
}

}  // namespace

std::string DxfR12Export(const Drawing& drawing, ExportSelection selection) {
    std::vector<const Entity*> selected;
    // Any selection other than All exports only the last object, and nothing at all from an empty
    // drawing.
    if (selection == ExportSelection::All) {
        for (const Entity& e : drawing.entities()) selected.push_back(&e);
    } else if (const Entity* last = drawing.Last()) {
        selected.push_back(last);
    }
    std::set<std::string> usedBlocks;
    // A set keeps each inserted block name once, however many inserts name it.
    for (const Entity* e : selected)
        if (e->kind == EntityKind::Insert) usedBlocks.insert(e->text);

    Writer w;
    WriteHeader(w, selected);
    WriteTables(w, drawing);
    w.Group(0, "SECTION");
    w.Group(2, "BLOCKS");
    // The two space blocks are always written, and always empty.
    WriteBlock(w, "$MODEL_SPACE", 0, {});
    WriteBlock(w, "$PAPER_SPACE", 0, {});
    for (const Block& block : drawing.blocks())
        if (usedBlocks.count(block.name) != 0) WriteBlock(w, block.name, 0, block.entities);
    w.Group(0, "ENDSEC");
    w.Group(0, "SECTION");
    w.Group(2, "ENTITIES");
    for (const Entity* e : selected) WriteEntity(w, *e);
    w.Group(0, "ENDSEC");
    w.Group(0, "EOF");
    return std::move(w.text());
}

void WriteDxfR12Export(const Drawing& drawing, ExportSelection selection, const std::string& fileName) {
    // The exported text is UTF-8 and is converted to code page 932 before it goes to the file.
    WriteFileAtomically(fileName, Utf8ToCp932(DxfR12Export(drawing, selection)));
}

}  // namespace zelkan::standin
