/*
 * Reads DXF text into a Drawing and keeps the drawing's objects, layers and blocks. The text is
 * split into code/value pairs. Pairs of the ENTITIES section go one by one to an EntityBuilder,
 * and each group code 0 turns the object being built into an Entity. An old-style POLYLINE is held
 * aside, collecting its VERTEX records, until its SEQEND adds it. Layers come from the LAYER table
 * and from every object added, and AddLayer keeps the list free of duplicates and empty names.
 */
#include "stand_in_drawing.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "geometry/cp932.h"
#include "geometry/text_helpers.h"
#include "stand_in_arcs.h"
#include "stand_in_region_trace.h"

namespace zelkan::standin {

namespace {

struct Pair {
    int code = 0;
    std::string value;  // UTF-8
};

// Splits on LF and drops a trailing CR, so CRLF and LF files read alike. Lines then pair up as a
// code and a value, and an odd last line is ignored.
std::vector<Pair> ReadPairs(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        start = end + 1;
    }
    std::vector<Pair> pairs;
    for (size_t i = 0; i + 1 < lines.size(); i += 2) {
        // The code line is trimmed first, so right-aligned codes such as "  0" parse; any other
        // leftover character makes the read throw.
        const std::string_view codeText = TrimSpaceNul(lines[i]);
        Pair pair;
        const auto [ptr, ec] = std::from_chars(codeText.data(), codeText.data() + codeText.size(), pair.code);
        if (ec != std::errc() || ptr != codeText.data() + codeText.size())
            throw std::runtime_error("DXF group code is not an integer: " + std::string(codeText));
        // Values are converted one line at a time, so every Pair value is UTF-8.
        pair.value = Cp932ToUtf8(lines[i + 1]);
        pairs.push_back(std::move(pair));
    }
    return pairs;
}

double Number(const std::string& value) { return StrToReal(value); }

void SetBulge(Entity& polyline, size_t vertex, double bulge) {
    // Bulges stay an empty list while every side read so far is straight. A nonzero bulge pads
    // with zeros up to its vertex; for example, 0.5 at vertex 2 of an empty list gives {0, 0,
    // 0.5}.
    if (bulge == 0 && polyline.bulges.empty()) return;
    if (polyline.bulges.size() <= vertex) polyline.bulges.resize(vertex + 1, 0);
    polyline.bulges[vertex] = bulge;
}

// Collects the records of one entity and turns them into an Entity.
class EntityBuilder {
public:
    // Resets the collected entity and the x, y and bulge read so far, for the object whose code-0
    // type is given.
    void Start(std::string_view type) {
        type_ = std::string(type);
        entity_ = Entity{};
        x_ = y_ = 0;
        bulge_ = 0;
    }
    const std::string& type() const { return type_; }

    void Take(const Pair& p) {
        switch (p.code) {
            case 8: entity_.layer = p.value; break;
            case 1: entity_.text = p.value; break;
            // For a light polyline each code 10 starts a new vertex with y 0, which the following
            // code 20 fills in.
            case 10:
                x_ = Number(p.value);
                if (type_ == "LWPOLYLINE") entity_.points.push_back({x_, 0});
                break;
            case 20:
                y_ = Number(p.value);
                if (type_ == "LWPOLYLINE" && !entity_.points.empty()) entity_.points.back().y = y_;
                else if (type_ != "LWPOLYLINE") first_ = {x_, y_};
                break;
            case 11: x2_ = Number(p.value); break;
            // The second point is likewise formed when 21 arrives, from the last 11.
            case 21: second_ = {x2_, Number(p.value)}; break;
            case 40: entity_.size = Number(p.value); break;
            case 42: TakeBulge(Number(p.value)); break;
            case 50: entity_.angle = Number(p.value); break;
            case 51: entity_.endAngle = Number(p.value); break;
            // Only bit 1 of the flags is read: the polyline is closed.
            case 70: entity_.closed = (static_cast<int>(Number(p.value)) & 1) != 0; break;
            default: break;
        }
    }

    Point2 first() const { return first_; }
    double bulge() const { return bulge_; }
    Point2 second() const { return second_; }
    Entity& entity() { return entity_; }

private:
    // A light polyline's bulge belongs to the vertex just read; a VERTEX
    // record's to that record.
    void TakeBulge(double bulge) {
        if (type_ == "LWPOLYLINE" && !entity_.points.empty()) SetBulge(entity_, entity_.points.size() - 1, bulge);
        else if (type_ == "VERTEX") bulge_ = bulge;
    }

    std::string type_;
    Entity entity_;
    double x_ = 0, y_ = 0, x2_ = 0, bulge_ = 0;
    Point2 first_{}, second_{};
};

}  // namespace

Drawing Drawing::FromDxf(std::string_view cp932Text) {
    Drawing drawing;
    const std::vector<Pair> pairs = ReadPairs(cp932Text);
    std::string section;
    std::string table;
    bool inLayerRecord = false;
    EntityBuilder current;
    std::optional<Entity> polyline;  // an old-style polyline collecting its vertices

    // Runs at every code 0 inside ENTITIES and converts whatever the builder collected; types not
    // listed here are dropped.
    auto finish = [&]() {
        const std::string& type = current.type();
        Entity& e = current.entity();
        if (type == "LINE") {
            e.kind = EntityKind::Line;
            e.points = {current.first(), current.second()};
            drawing.Add(e);
        } else if (type == "TEXT") {
            e.kind = EntityKind::Text;
            e.points = {current.first()};
            drawing.Add(e);
        } else if (type == "CIRCLE") {
            e.kind = EntityKind::Circle;
            e.points = {current.first()};
            drawing.Add(e);
        } else if (type == "ARC") {
            e.kind = EntityKind::Arc;
            e.points = {current.first()};
            drawing.Add(e);
        } else if (type == "LWPOLYLINE") {
            e.kind = EntityKind::Polyline;
            // Pads the bulges to one per vertex, so a last vertex with no 42 code gets 0 and both
            // lists line up.
            if (!e.bulges.empty()) e.bulges.resize(e.points.size(), 0);
            drawing.Add(e);
        } else if (type == "POLYLINE") {
            e.kind = EntityKind::Polyline;
            // The POLYLINE's own 10/20 point is not kept, since its vertices come only from the
            // VERTEX records that follow.
            polyline = e;
        } else if (type == "VERTEX" && polyline) {
            polyline->points.push_back(current.first());
            SetBulge(*polyline, polyline->points.size() - 1, current.bulge());
        } else if (type == "SEQEND" && polyline) {
            drawing.Add(*polyline);
            polyline.reset();
        }
        // Clearing the type makes a repeated finish with no new Start do nothing.
        current.Start("");
    };

    for (size_t i = 0; i < pairs.size(); ++i) {
        const Pair& p = pairs[i];
        if (p.code == 0) {
            // Finishing first means an object ends at the next code 0 of any kind, ENDSEC
            // included, and before the section changes.
            if (section == "ENTITIES") finish();
            inLayerRecord = false;
            if (p.value == "SECTION" && i + 1 < pairs.size() && pairs[i + 1].code == 2) {
                section = pairs[++i].value;
                continue;
            }
            if (p.value == "ENDSEC") section.clear();
            if (section == "TABLES" && p.value == "TABLE" && i + 1 < pairs.size() && pairs[i + 1].code == 2) {
                table = pairs[++i].value;
                continue;
            }
            if (section == "TABLES" && table == "LAYER" && p.value == "LAYER") inLayerRecord = true;
            if (section == "ENTITIES") current.Start(p.value);
            continue;
        }
        // Inside a LAYER record, code 2 is the layer's name.
        if (inLayerRecord && p.code == 2) drawing.AddLayer(p.value);
        if (section == "ENTITIES") current.Take(p);
    }
    return drawing;
}

bool Drawing::HasLayer(std::string_view name) const {
    return std::find(layers_.begin(), layers_.end(), name) != layers_.end();
}

void Drawing::AddLayer(std::string_view name) {
    if (!name.empty() && !HasLayer(name)) layers_.emplace_back(name);
}

// Appended last, so Last and EraseLast act on this object until another is added.
void Drawing::Add(Entity entity) {
    AddLayer(entity.layer);
    entities_.push_back(std::move(entity));
}

const Entity* Drawing::Last() const { return entities_.empty() ? nullptr : &entities_.back(); }

bool Drawing::EraseLast() {
    if (entities_.empty()) return false;
    entities_.pop_back();
    return true;
}

bool RingContains(const std::vector<Point2>& ring, Point2 p) {
    bool inside = false;
    // Ray cast to the right, with j trailing i round the ring. An empty ring runs no iteration and
    // is outside. Horizontal edges fail the straddle test, so the division never divides by zero.
    for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const Point2 a = ring[i], b = ring[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

bool Drawing::CreateBoundaryAround(Point2 inside) {
    std::optional<Region> best;
    double bestArea = 0;
    for (const Entity& e : entities_) {
        // Two vertices with an arc between them close a region too.
        if (e.kind != EntityKind::Polyline || !e.closed || e.points.size() < 2) continue;
        Region region{e.points, e.bulges};
        // A two-vertex ring encloses something only if a side has an arc, giving nonzero area.
        if (e.points.size() < 3 && SignedRegionArea(region) == 0) continue;
        if (!RegionContains(region, inside)) continue;
        // A closed polyline may run either way, so its area is compared unsigned.
        const double area = std::fabs(SignedRegionArea(region));
        // The smallest containing region wins; among equal areas the first one found stays.
        if (!best || area < bestArea) {
            best = std::move(region);
            bestArea = area;
        }
    }
    // Where LINE and ARC objects close a smaller region, that is the boundary.
    if (std::optional<Region> traced = SmallestRegionAround(CurvesOf(entities_), inside)) {
        // A traced region runs counter-clockwise, so its signed area is already positive; it must
        // be strictly smaller to replace a polyline.
        const double area = SignedRegionArea(*traced);
        if (!best || area < bestArea) best = std::move(traced);
    }
    if (!best) return false;
    Entity boundary;
    boundary.kind = EntityKind::Polyline;
    boundary.closed = true;
    boundary.points = std::move(best->points);
    boundary.bulges = std::move(best->bulges);
    // The boundary takes the default layer "0" and becomes the last object.
    Add(std::move(boundary));
    return true;
}

void Drawing::InsertBlock(std::string_view name, const Drawing& source, Point2 at, double scale, double angle) {
    // The block copies the source's objects, and the source's layers are added to this drawing.
    Block block{std::string(name), source.entities()};
    for (const std::string& layer : source.layers()) AddLayer(layer);
    auto same = std::find_if(blocks_.begin(), blocks_.end(), [&](const Block& b) { return b.name == name; });
    // Redefining replaces the block in place, keeping its position in the list; earlier inserts by
    // that name now show the new contents.
    if (same != blocks_.end()) *same = std::move(block);
    else blocks_.push_back(std::move(block));
    Entity insert;
    insert.kind = EntityKind::Insert;
    insert.points = {at};
    // The insert keeps its scale in size and its block's name in text, as the exporter reads them
    // back.
    insert.size = scale;
    insert.angle = angle;
    insert.text = std::string(name);
    Add(std::move(insert));
}

}  // namespace zelkan::standin
