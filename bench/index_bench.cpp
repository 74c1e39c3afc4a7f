// index.html of a whole town's registry map: 29 042 parcels on a grid of
// lots 15 m by 20 m (a town 2.6 km by 3.4 km), most of 4 to 12 corners,
// one in fifty of 100 (lots along a curving road), the corners a few
// centimetres off the straight lines as surveyed corners are. Most are
// named by their 地番, one in ten by its 大字 and 地番 as where a 地番
// repeats; most measured cleanly, some not exactly, some with rows beyond
// their bound, some not measured. "page_bytes" is the size of the page,
// "map_bytes" that of its map.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "geometry/file_io.h"
#include "output/parcel_index.h"
#include "output/parcel_map.h"

namespace {

using namespace zelkan;

constexpr int kParcels = 29042;
constexpr int kColumns = 171;

// Corners a lot's sides are divided into, its own jitter keeping them off
// the straight line.
std::vector<TAcadPoint> LotCorners(int lot) {
    const long double west = (lot % kColumns) * 15.0L, south = (lot / kColumns) * 20.0L;
    const int count = lot % 50 == 0 ? 100 : 4 + lot % 9;
    std::vector<TAcadPoint> corners;
    for (int k = 0; k < count; ++k) {
        // Around the rectangle's perimeter of 70 m.
        long double along = 70.0L * k / count;
        const long double jitter = 0.03L * std::sin(lot * 7.0L + k * 3.0L);
        TAcadPoint p;
        if (along < 15) {
            p = {west + along, south + jitter};
        } else if ((along -= 15) < 20) {
            p = {west + 15 + jitter, south + along};
        } else if ((along -= 20) < 15) {
            p = {west + 15 - along, south + 20 + jitter};
        } else {
            p = {west + jitter, south + 20 - (along - 15)};
        }
        p.x += 36000;  // where a town lies in its zone
        p.y -= 82000;
        corners.push_back(p);
    }
    return corners;
}

struct Town {
    std::vector<std::vector<TAcadPoint>> corners;
    ParcelIndex index;
};

IndexRow LotRow(int lot, const std::vector<TAcadPoint>& corners) {
    IndexRow row;
    row.number = std::to_string(1000 + lot / 7) + "-" + std::to_string(lot % 7 + 1);
    row.name = lot % 10 == 0 ? "大字東山" + row.number : row.number;
    row.corners = std::to_string(corners.size());
    row.coordinateArea = "300.000";
    row.zone = "9";
    row.plane = corners;
    if (lot % 33 == 0) {
        row.state = IndexRow::State::Failed;
        row.outcome = "三角形に分けられません（境界が交差しています）";
        row.extra = {"", "", "", ""};
        return row;
    }
    row.state = lot % 20 == 0 ? IndexRow::State::NotExact : IndexRow::State::Clean;
    row.rowsBeyond = lot % 50 == 7;
    row.tableTotal = "600.004";
    row.area = "300.002";
    row.difference = "-0.002";
    row.outcome = "計測しました";
    row.sheet = RelativeAddress("sheets/" + row.name + ".html");
    row.extra = {"0.41", "300.00", "300.00", "はい"};
    return row;
}

const Town& TheTown() {
    static const Town town = [] {
        Town t;
        t.corners.reserve(kParcels);
        for (int lot = 0; lot < kParcels; ++lot) t.corners.push_back(LotCorners(lot));
        t.index.title = "東山町.zip";
        t.index.extraHeadings = {"行誤差", "地積（座標）", "地積（三斜）", "公差内"};
        for (int lot = 0; lot < kParcels; ++lot) t.index.rows.push_back(LotRow(lot, t.corners[lot]));
        return t;
    }();
    return town;
}

void BM_IndexPage(benchmark::State& state) {
    const Town& town = TheTown();
    const std::string path = (std::filesystem::temp_directory_path() / "zelkan-bench-index.html").string();
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string page = ParcelIndexHtml(town.index);
        WriteFileAtomically(path, page);
        bytes = page.size();
    }
    std::filesystem::remove(path);
    state.counters["parcels"] = kParcels;
    state.counters["page_bytes"] = static_cast<double>(bytes);
}

void BM_Map(benchmark::State& state) {
    const Town& town = TheTown();
    size_t bytes = 0, corners = 0;
    for (auto _ : state) bytes = ParcelMapHtml(town.index.rows).size();
    for (const auto& lot : town.corners) corners += lot.size();
    state.counters["corners"] = static_cast<double>(corners);
    state.counters["map_bytes"] = static_cast<double>(bytes);
}

BENCHMARK(BM_IndexPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Map)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
