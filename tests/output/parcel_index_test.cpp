/*
 * Checks the map on the parcel index page by reading the HTML back. MapsOf scans it with one regex
 * for viewBoxes, groups and paths, and PathPoints turns each path's relative steps into map
 * points. Each test builds IndexRows of square lots with Lot and Row, renders them with PageOf,
 * then checks where each parcel lands, which colour group holds it and where it links. A parcel is
 * given the last viewBox and the last group seen before it, so the reading relies on the page
 * writing svg, g and path in that order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <limits>
#include <regex>
#include <string>
#include <vector>

#include "output/parcel_index.h"
#include "output/parcel_map.h"

namespace zelkan {
namespace {

struct MapPoint {
    long x = 0, y = 0;
};

// A parcel as the page draws it: the map it is on, the group that colours
// it, its link (empty without), its tooltip and its points in map units.
struct DrawnParcel {
    size_t map = 0;
    std::string group, href, title, data;
    std::vector<MapPoint> points;

    // Map y grows downwards, so north is the least y and south the greatest.
    long North() const {
        return std::min_element(points.begin(), points.end(), [](auto a, auto b) { return a.y < b.y; })->y;
    }
    long South() const {
        return std::max_element(points.begin(), points.end(), [](auto a, auto b) { return a.y < b.y; })->y;
    }
    long West() const {
        return std::min_element(points.begin(), points.end(), [](auto a, auto b) { return a.x < b.x; })->x;
    }
    long East() const {
        return std::max_element(points.begin(), points.end(), [](auto a, auto b) { return a.x < b.x; })->x;
    }
};

struct ViewBox {
    long x = 0, y = 0, width = 0, height = 0;
};

struct DrawnMaps {
    std::vector<ViewBox> boxes;
    std::vector<DrawnParcel> parcels;
};

// The points of path data as the map writes it: a first move, pairs of
// steps after it, h and v steps, z.
std::vector<MapPoint> PathPoints(const std::string& d) {
    std::vector<MapPoint> points;
    char command = 0;
    std::vector<long> numbers;
    // Applies the numbers gathered for the current command. m takes them in pairs, each relative
    // to the last point, the first relative to the origin, and an odd number left over is ignored.
    // z and other letters drop their numbers.
    const auto flush = [&] {
        if (command == 'm') {
            for (size_t k = 0; k + 1 < numbers.size(); k += 2) {
                const MapPoint from = points.empty() ? MapPoint{} : points.back();
                points.push_back({from.x + numbers[k], from.y + numbers[k + 1]});
            }
        } else if (command == 'h' || command == 'v') {
            // Each h or v number moves one axis of the last point: "h1v1" from (1000,1000) gives
            // (1001,1000) and then (1001,1001).
            for (long n : numbers) {
                MapPoint next = points.back();
                (command == 'h' ? next.x : next.y) += n;
                points.push_back(next);
            }
        }
        numbers.clear();
    };
    for (size_t k = 0; k < d.size();) {
        const char c = d[k];
        // A number starts at '-' or a digit, and stol reports how many characters it used. A '-'
        // straight after digits therefore starts a new number, which splits "0-20" into 0 and −20.
        if (c == '-' || std::isdigit(static_cast<unsigned char>(c))) {
            size_t used = 0;
            numbers.push_back(std::stol(d.substr(k), &used));
            k += used;
        } else {
            // A letter closes the previous command. Spaces and other marks are just skipped.
            if (std::isalpha(static_cast<unsigned char>(c))) {
                flush();
                command = c;
            }
            ++k;
        }
    }
    // Flushes the numbers of the last command before the end.
    flush();
    return points;
}

DrawnMaps MapsOf(const std::string& html) {
    // Three alternatives: an svg viewBox (groups 1–4), a g class opening (group 5), and a path
    // with its title, optionally inside a link (href 6, d 7, title 8).
    static const std::regex kItem(
        R"re(<svg viewBox="(-?\d+) (-?\d+) (\d+) (\d+)"|<g class="([^"]+)">|(?:<a href="([^"]*)">)?<path d="([^"]*)"><title>([^<]*)</title></path>)re");
    DrawnMaps maps;
    std::string group;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), kItem); it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        if (m[1].matched) {
            maps.boxes.push_back({std::stol(m[1]), std::stol(m[2]), std::stol(m[3]), std::stol(m[4])});
        } else if (m[5].matched) {
            group = m[5];
        } else {
            // The parcel belongs to the latest svg and group. Note the field order: href m[6],
            // title m[8], data m[7].
            maps.parcels.push_back({maps.boxes.size() - 1, group, m[6], m[8], m[7], PathPoints(m[7])});
        }
    }
    return maps;
}

const DrawnParcel& Titled(const DrawnMaps& maps, const std::string& title) {
    const auto found =
        std::find_if(maps.parcels.begin(), maps.parcels.end(), [&](const DrawnParcel& p) { return p.title == title; });
    static const DrawnParcel kNone{0, "", "", "", "", {{}}};
    EXPECT_NE(found, maps.parcels.end()) << title;
    return found == maps.parcels.end() ? kNone : *found;
}

// A square lot of side metres, its south-west corner at (east, north).
std::vector<TAcadPoint> Lot(long double east, long double north, long double side = 10) {
    // Corners run counter-clockwise from the south-west, x east and y north.
    return {{east, north}, {east + side, north}, {east + side, north + side}, {east, north + side}};
}

IndexRow Row(const std::string& number, const std::string& name, IndexRow::State state,
             const std::vector<TAcadPoint>& corners, const std::string& sheet = {}) {
    IndexRow row;
    row.number = number;
    row.name = name;
    row.state = state;
    row.plane = corners;
    row.sheet = sheet;
    return row;
}

std::string PageOf(std::vector<IndexRow> rows) {
    ParcelIndex index;
    index.title = "lots.sim";
    index.rows = std::move(rows);
    return ParcelIndexHtml(index);
}

TEST(ParcelMap, DrawsEachParcelWithCornersNorthUpColouredByItsStateAndLinkedToItsSheet) {
    // The lots reach 210 m east (200 m plus a 10 m side) and 110 m north, so east–west is the
    // longer side that sets the scale.
    const std::vector<TAcadPoint> home = Lot(0, 0), north = Lot(0, 100), east = Lot(200, 0), northEast = Lot(200, 100),
                                  middle = Lot(100, 50);
    IndexRow beyond = Row("4", "四", IndexRow::State::Clean, northEast, RelativeAddress("sheets/四.svg"));
    // With rowsBeyond set, a row is drawn in s-beyond whatever its state, as rows 4 (Clean) and 6
    // (NotExact) show below.
    beyond.rowsBeyond = true;
    IndexRow notExactBeyond = Row("6", "", IndexRow::State::NotExact, middle, "sheets/6.svg");
    notExactBeyond.rowsBeyond = true;
    const std::string html = PageOf({
        Row("1", "一号", IndexRow::State::Clean, home, RelativeAddress("sheets/一号 #1.svg")),
        Row("2", "A&B <c>", IndexRow::State::NotExact, north, RelativeAddress("sheets/A&B.svg")),
        Row("3", "3", IndexRow::State::Failed, east),  // no sheet
        beyond,
        Row("5", "読めず", IndexRow::State::Failed, {}),  // no corners: not on the map
        notExactBeyond,
    });
    const DrawnMaps maps = MapsOf(html);
    ASSERT_EQ(maps.boxes.size(), 1u);
    // Five drawn: row 5 has no corners.
    ASSERT_EQ(maps.parcels.size(), 5u);
    const ViewBox box = maps.boxes[0];
    // The viewBox's longer side is kMapUnits + 4 around a drawing kMapUnits wide.
    EXPECT_EQ(std::max(box.width, box.height), kMapUnits + 4);
    for (const DrawnParcel& parcel : maps.parcels) {
        EXPECT_EQ(parcel.points.size(), 4u) << parcel.data;
        for (const MapPoint& p : parcel.points) {
            EXPECT_TRUE(p.x >= box.x && p.x <= box.x + box.width && p.y >= box.y && p.y <= box.y + box.height)
                << parcel.title << ": " << parcel.data;
        }
    }
    const struct {
        std::string title, group, href;
    } expected[] = {
        {"1 一号", "s-clean", "sheets/%E4%B8%80%E5%8F%B7%20%231.svg"},
        {"2 A&amp;B &lt;c&gt;", "s-not-exact", "sheets/A%26B.svg"},
        {"3", "s-failed", ""},
        {"4 四", "s-beyond", "sheets/%E5%9B%9B.svg"},
        {"6", "s-beyond", "sheets/6.svg"},
    };
    for (const auto& e : expected) {
        const DrawnParcel& parcel = Titled(maps, e.title);
        EXPECT_EQ(parcel.group, e.group) << e.title;
        EXPECT_EQ(parcel.href, e.href) << e.title;
        // The same address as the row's link in the table.
        if (!e.href.empty()) {
            EXPECT_NE(html.find("<td><a href=\"" + e.href + "\">"), std::string::npos) << e.title;
        }
    }
    // North is up, east to the right: 100 m are 2000 / 210 units a metre.
    const DrawnParcel &one = Titled(maps, "1 一号"), &two = Titled(maps, "2 A&amp;B &lt;c&gt;"),
                      &three = Titled(maps, "3");
    // Lot 2 lies wholly above lot 1: its greatest y is less than lot 1's least.
    EXPECT_LT(two.South(), one.North());
    EXPECT_GT(three.West(), one.East());
    // The west edge of lot 1 is at 0 and the east edge of lot 3, 210 m east, is at kMapUnits, so
    // the drawing fills the width.
    EXPECT_EQ(one.West(), 0);
    EXPECT_EQ(three.East(), kMapUnits);
    // Lot 2 is 100 m north of lot 1, which must be 100 × kMapUnits / 210 units, within one unit of
    // rounding.
    EXPECT_NEAR(one.North() - two.North(), 100.0 * kMapUnits / 210, 1);
    // The raw name must not appear; only its escaped form may.
    EXPECT_EQ(html.find("A&B <c>"), std::string::npos);
    EXPECT_NE(html.find("座標のない画地 1 は図にありません"), std::string::npos);
    EXPECT_EQ(html.find("http"), std::string::npos);  // nothing fetched, not even a namespace
    // The legend names every colour the map uses.
    for (const char* group : {"s-clean", "s-not-exact", "s-beyond", "s-failed"})
        EXPECT_NE(html.find(std::string("<span class=\"key ").append(group).append("\">")), std::string::npos) << group;
}

TEST(ParcelMap, PathsKeepOnlyTheTurnsAndATinyParcelStaysAMark) {
    // A 10 m lot listed from the middle of a side, its corners repeated and
    // with points on its sides; a lot of a millimetre; a kilometre around.
    const std::vector<TAcadPoint> busy = {{5, 0},  {10, 0},       {10, 0}, {10, 0.0001L}, {10, 5}, {10, 10},
                                          {0, 10}, {0, 10.0001L}, {0, 0},  {2, 0},        {5, 0}};
    // The far lot stretches the map to 1 000 m, so the 1 mm lot is far under one unit.
    const std::vector<TAcadPoint> tiny = Lot(500, 500, 0.001L), far = Lot(990, 990);
    const struct {
        const char* name;
        const std::vector<TAcadPoint>* corners;
        size_t points;
    } cases[] = {{"busy", &busy, 4}, {"tiny", &tiny, 4}, {"far", &far, 4}};
    std::vector<IndexRow> rows;
    for (const auto& c : cases) rows.push_back(Row(c.name, "", IndexRow::State::Clean, *c.corners));
    const DrawnMaps maps = MapsOf(PageOf(rows));
    for (const auto& c : cases) {
        const DrawnParcel& parcel = Titled(maps, c.name);
        EXPECT_EQ(parcel.points.size(), c.points) << c.name << ": " << parcel.data;
        // No point repeats the one before it.
        for (size_t k = 1; k < parcel.points.size(); ++k)
            EXPECT_TRUE(parcel.points[k].x != parcel.points[k - 1].x || parcel.points[k].y != parcel.points[k - 1].y)
                << c.name << ": " << parcel.data;
    }
    // The tiny lot is kept as a one-unit square.
    EXPECT_EQ(Titled(maps, "tiny").data, "m1000 1000h1v1h-1z");
    // The busy lot's points are (20,2000), (20,1980), (0,1980) and (0,2000). The path starts at
    // its south-east corner, because its listed start at (5,0) lay on a side and was dropped.
    EXPECT_EQ(Titled(maps, "busy").data, "m20 2000 0-20-20 0 0 20z");
}

TEST(ParcelMap, EachCoordinateSystemHasAMapOfItsOwn) {
    // nine and nextDoor are side by side in one zone, and ten lies far off in another.
    const std::vector<TAcadPoint> nine = Lot(-30000, 12000), ten = Lot(45000, -8000, 20), nextDoor = Lot(-29990, 12000);
    std::vector<IndexRow> rows = {Row("1", "", IndexRow::State::Clean, nine), Row("2", "", IndexRow::State::Clean, ten),
                                  Row("3", "", IndexRow::State::Clean, nextDoor)};
    rows[0].zone = rows[2].zone = "IX";
    // "X<" checks that a zone name is escaped in its caption.
    rows[1].zone = "X<";
    const std::string html = PageOf(rows);
    const DrawnMaps maps = MapsOf(html);
    ASSERT_EQ(maps.boxes.size(), 2u);
    EXPECT_EQ(Titled(maps, "1").map, 0u);
    EXPECT_EQ(Titled(maps, "3").map, 0u);
    EXPECT_EQ(Titled(maps, "2").map, 1u);
    // Each fills its own map.
    EXPECT_EQ(Titled(maps, "3").East(), kMapUnits);
    EXPECT_EQ(Titled(maps, "2").East(), kMapUnits);
    // Maps come in the order their zones first appear among the rows.
    EXPECT_LT(html.find("<figcaption>座標系 IX</figcaption>"), html.find("<figcaption>座標系 X&lt;</figcaption>"));
}

TEST(ParcelMap, ParcelsWithoutUsableCornersAreLeftOff) {
    constexpr long double kInfinity = std::numeric_limits<long double>::infinity();
    // A corner at infinity makes the whole parcel unusable.
    const std::vector<TAcadPoint> beyond = {{0, 0}, {kInfinity, 0}, {0, 10}};
    const std::vector<TAcadPoint> fine = Lot(0, 0);
    const DrawnMaps maps =
        MapsOf(PageOf({Row("1", "", IndexRow::State::Failed, beyond), Row("2", "", IndexRow::State::Clean, fine)}));
    ASSERT_EQ(maps.parcels.size(), 1u);
    EXPECT_EQ(maps.parcels[0].title, "2");
    // The unusable row does not affect the scale: the width is the same as for the good lot alone.
    EXPECT_EQ(maps.boxes[0].width, kMapUnits + 4);
    // Without a parcel to draw the page is the table alone.
    const std::string tableOnly =
        PageOf({Row("1", "", IndexRow::State::Failed, {}), Row("2", "", IndexRow::State::Failed, beyond)});
    // With nothing to draw there is no svg and no layout wrapper, yet the failed row still heads
    // its table line.
    EXPECT_EQ(tableOnly.find("<svg"), std::string::npos);
    EXPECT_EQ(tableOnly.find("class=\"layout\""), std::string::npos);
    EXPECT_NE(tableOnly.find("<tr class=\"failed\"><td>2</td>"), std::string::npos);
}

}  // namespace
}  // namespace zelkan
