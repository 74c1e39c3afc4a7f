#include "output/parcel_map.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <string_view>

#include "output/markup_text.h"

namespace zelkan {

// The stroke keeps its width in pixels at any zoom, so that a small file's
// parcels get a crisp outline and a town's do not turn grey. On a wide
// window the map stays in view while the table scrolls; on a narrow one it
// stands above the table and scrolls with it.
const char* const kParcelMapStyle = R"(.layout { display: flex; flex-wrap: wrap; gap: 1.5em; align-items: flex-start; }
.layout > table { flex: 0 0 auto; }
.maps { flex: 1 1 24em; max-width: 56em; }
@media (min-width: 72em) { .maps { position: sticky; top: 0.5em; } }
.maps figure { margin: 0 0 0.5em; }
.maps figcaption { font-weight: bold; }
.maps svg { display: block; width: 100%; height: auto; max-height: 85vh; border: 1px solid #999; background: #fff; }
.maps path { stroke: #555; stroke-width: 0.5px; vector-effect: non-scaling-stroke; stroke-linejoin: round; }
.maps a:hover path { fill: #3b6fd6; }
.s-clean { fill: #b7dcae; background: #b7dcae; }
.s-not-exact { fill: #f3d36b; background: #f3d36b; }
.s-beyond { fill: #c3a3e6; background: #c3a3e6; }
.s-failed { fill: #e57373; background: #e57373; }
.legend { list-style: none; padding: 0; margin: 0.3em 0; display: flex; flex-wrap: wrap; gap: 0.3em 1.2em; }
.key { display: inline-block; width: 1em; height: 1em; border: 1px solid #555; vertical-align: -0.15em; margin-right: 0.3em; }
)";

namespace {

// What the map tells apart, in the order the parcels are drawn (the
// troubles last, on top) and the legend lists them.
enum class MapState { Clean, NotExact, RowsBeyond, Failed };

struct StateLook {
    const char* styleClass;
    const char* label;
};

constexpr StateLook kLooks[] = {
    {"s-clean", "計測済み"},
    {"s-not-exact", "厳密でない選択 △"},
    {"s-beyond", "限度を超える行のある表 !"},
    {"s-failed", "計測できず ×"},
};

const StateLook& LookOf(MapState state) {
    return kLooks[static_cast<size_t>(state)];
}

// A table that cannot be signed as it is tells more than a division that
// was not selected exactly, so a parcel with both shows the first.
MapState MapStateOf(const IndexRow& row) {
    if (row.state == IndexRow::State::Failed) return MapState::Failed;
    if (row.rowsBeyond) return MapState::RowsBeyond;
    return row.state == IndexRow::State::NotExact ? MapState::NotExact : MapState::Clean;
}

// A corner beyond every number would take the whole map with it.
bool Drawable(const IndexRow& row) {
    return !row.plane.empty() && std::all_of(row.plane.begin(), row.plane.end(), [](const TAcadPoint& p) {
        return std::isfinite(p.x) && std::isfinite(p.y);
    });
}

// A point of the map in whole units, y down.
struct Unit {
    int64_t x = 0, y = 0;
    bool operator==(const Unit&) const = default;
};

// Where one coordinate system's parcels go: the north-west corner of their
// extent at the origin, its long side kMapUnits.
struct MapFrame {
    long double west = 0, north = 0, scale = 1;
    int64_t width = 0, height = 0;

    Unit At(const TAcadPoint& p) const {
        return {std::llround((p.x - west) * scale), std::llround((north - p.y) * scale)};
    }
};

MapFrame FrameOf(const std::vector<IndexRow>& rows, const std::vector<size_t>& members) {
    constexpr long double kFar = std::numeric_limits<long double>::infinity();
    long double west = kFar, east = -kFar, south = kFar, north = -kFar;
    for (size_t k : members) {
        for (const TAcadPoint& p : rows[k].plane) {
            west = std::min(west, p.x);
            east = std::max(east, p.x);
            south = std::min(south, p.y);
            north = std::max(north, p.y);
        }
    }
    MapFrame frame;
    frame.west = west;
    frame.north = north;
    const long double extent = std::max(east - west, north - south);
    frame.scale = extent > 0 ? kMapUnits / extent : 1;
    frame.width = std::llround((east - west) * frame.scale);
    frame.height = std::llround((north - south) * frame.scale);
    return frame;
}

// Whether b lies on the straight way from a on to c, so that the path need
// not turn there.
bool OnTheWay(const Unit& a, const Unit& b, const Unit& c) {
    const int64_t ux = b.x - a.x, uy = b.y - a.y, vx = c.x - b.x, vy = c.y - b.y;
    return ux * vy - uy * vx == 0 && ux * vx + uy * vy > 0;
}

// The parcel's corners in whole units, leaving out a corner that falls on
// the one before (a run of them is one point) or on the straight way
// between its neighbours. A curved side is drawn as its chord: on a map of
// a whole file an arc's rise is seldom a unit.
void Outline(std::span<const TAcadPoint> plane, const MapFrame& frame, std::vector<Unit>& out) {
    out.clear();
    for (const TAcadPoint& p : plane) {
        const Unit u = frame.At(p);
        if (!out.empty() && out.back() == u) continue;
        while (out.size() >= 2 && OnTheWay(out[out.size() - 2], out.back(), u)) out.pop_back();
        out.push_back(u);
    }
    // Where the boundary closes: the last point on the first, or either on
    // the way across the closing.
    for (bool changed = true; changed && out.size() >= 2;) {
        changed = true;
        if (out.back() == out.front()) {
            out.pop_back();
        } else if (out.size() >= 3 && OnTheWay(out[out.size() - 2], out.back(), out.front())) {
            out.pop_back();
        } else if (out.size() >= 3 && OnTheWay(out.back(), out[0], out[1])) {
            out.erase(out.begin());
        } else {
            changed = false;
        }
    }
}

void AppendNumber(std::string& text, int64_t value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    text.append(digits, end);
}

// A number of a path after another: a blank between them, but where its
// minus sign parts them.
void AppendNextNumber(std::string& text, int64_t value) {
    if (value >= 0) text += ' ';
    AppendNumber(text, value);
}

// The path of an outline: a first move (taken where it is) followed by
// steps from point to point; a parcel that shrinks to one point is a unit
// square there, so that it is still seen.
void AppendPathData(std::string& text, const std::vector<Unit>& outline) {
    text += 'm';
    AppendNumber(text, outline[0].x);
    AppendNextNumber(text, outline[0].y);
    if (outline.size() == 1) {
        text += "h1v1h-1z";
        return;
    }
    for (size_t k = 1; k < outline.size(); ++k) {
        AppendNextNumber(text, outline[k].x - outline[k - 1].x);
        AppendNextNumber(text, outline[k].y - outline[k - 1].y);
    }
    text += 'z';
}

// The parcel's tooltip: its number, and its name where it has another.
std::string TitleOf(const IndexRow& row) {
    if (row.name.empty() || row.name == row.number) return row.number;
    if (row.number.empty()) return row.name;
    return std::string(row.number).append(" ").append(row.name);
}

void AppendParcel(std::string& html, const IndexRow& row, const std::vector<Unit>& outline) {
    if (!row.sheet.empty()) html.append("<a href=\"").append(XmlEscaped(row.sheet)).append("\">");
    html += "<path d=\"";
    AppendPathData(html, outline);
    html.append("\"><title>").append(XmlEscaped(TitleOf(row))).append("</title></path>");
    if (!row.sheet.empty()) html += "</a>";
    html += '\n';
}

// The map of one coordinate system's parcels, grouped by their state.
void AppendMap(std::string& html, const std::vector<IndexRow>& rows, std::vector<size_t> members,
               const std::string& caption) {
    std::stable_sort(members.begin(), members.end(),
                     [&rows](size_t a, size_t b) { return MapStateOf(rows[a]) < MapStateOf(rows[b]); });
    const MapFrame frame = FrameOf(rows, members);
    // A margin of two units keeps the outlines at the edges and a point's
    // unit square inside.
    html += "<figure>\n";
    if (!caption.empty()) html.append("<figcaption>").append(XmlEscaped(caption)).append("</figcaption>\n");
    html += "<svg viewBox=\"-2 -2 ";
    AppendNumber(html, frame.width + 4);
    html += ' ';
    AppendNumber(html, frame.height + 4);
    html += "\" role=\"img\" aria-label=\"画地の配置（上が北）\">\n";
    std::vector<Unit> outline;
    const StateLook* open = nullptr;
    for (size_t k : members) {
        const StateLook& look = LookOf(MapStateOf(rows[k]));
        if (&look != open) {
            if (open != nullptr) html += "</g>\n";
            html.append("<g class=\"").append(look.styleClass).append("\">\n");
            open = &look;
        }
        Outline(rows[k].plane, frame, outline);
        AppendParcel(html, rows[k], outline);
    }
    html += "</g>\n</svg>\n</figure>\n";
}

void AppendLegend(std::string& html, size_t undrawn) {
    html += "<ul class=\"legend\">";
    for (const StateLook& look : kLooks)
        html.append("<li><span class=\"key ")
            .append(look.styleClass)
            .append("\"></span>")
            .append(look.label)
            .append("</li>");
    html += "<li>上が北</li>";
    if (undrawn > 0)
        html.append("<li>座標のない画地 ").append(std::to_string(undrawn)).append(" は図にありません</li>");
    html += "</ul>\n";
}

}  // namespace

std::string ParcelMapHtml(const std::vector<IndexRow>& rows) {
    // The parcels of each coordinate system, which no one map can hold with
    // another's.
    std::vector<std::string_view> zones;
    std::vector<std::vector<size_t>> members;
    std::map<std::string_view, size_t> zoneOf;
    size_t drawn = 0, points = 0;
    for (size_t k = 0; k < rows.size(); ++k) {
        if (!Drawable(rows[k])) continue;
        const auto [place, added] = zoneOf.emplace(rows[k].zone, zones.size());
        if (added) {
            zones.push_back(rows[k].zone);
            members.emplace_back();
        }
        members[place->second].push_back(k);
        ++drawn;
        points += rows[k].plane.size();
    }
    if (drawn == 0) return "";
    std::string html;
    html.reserve(drawn * 96 + points * 6);
    html += "<div class=\"maps\">\n";
    for (size_t z = 0; z < zones.size(); ++z) {
        const std::string caption = !zones[z].empty()  ? std::string("座標系 ").append(zones[z])
                                    : zones.size() > 1 ? std::string("座標系の記載なし")
                                                       : std::string();
        AppendMap(html, rows, std::move(members[z]), caption);
    }
    AppendLegend(html, rows.size() - drawn);
    html += "</div>\n";
    return html;
}

}  // namespace zelkan
