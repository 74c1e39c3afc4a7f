// The families of parcels the sheets are tried on: each a boundary a run
// accepts, of its stated corners and size, measured whole, the same on every
// build, and written to a SIMA file that reads back as it was made.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/measurement_run.h"
#include "boundary/coordinate_files.h"
#include "engine/boundary_shape.h"
#include "geometry/cp932.h"
#include "geometry/errors.h"
#include "support/parcel_families.h"
#include "support/sima_file.h"
#include "support/test_files.h"

namespace zelkan {
namespace {

using sample::Centimetres;
using sample::SurveyedParcel;

// Corners held as whole centimetres in integers, so the area and straightness checks below are
// exact and carry no floating-point rounding.
struct Cm {
    int64_t x, y;
};

// Keeps the corner order, so index v here matches p.corners[v] and p.names[v].
std::vector<Cm> InCentimetres(const SurveyedParcel& p) {
    std::vector<Cm> cm;
    for (const TAcadPoint& c : p.corners) cm.push_back({Centimetres(c.x), Centimetres(c.y)});
    return cm;
}

// Twice the area in cm², exactly; positive counter-clockwise.
int64_t TwiceArea(const std::vector<Cm>& p) {
    // Shoelace sum taken as a fan from the first corner: subtracting p[0] keeps the products
    // small. For a 100 cm square (0,0),(100,0),(100,100),(0,100), corners 1 and 2 each add 10000
    // and corners 0 and 3 add nothing, giving 20000.
    int64_t twice = 0;
    for (size_t v = 0; v < p.size(); ++v) {
        const Cm& b = p[(v + 1) % p.size()];
        twice += (p[v].x - p[0].x) * (b.y - p[0].y) - (b.x - p[0].x) * (p[v].y - p[0].y);
    }
    return twice;
}

// Divides by 2 for the doubled sum and by 1e4 cm² a m². The 20000 of the 1 m square gives 1. fabs
// makes the result the same either way round.
double SquareMetres(const SurveyedParcel& p) { return std::fabs(static_cast<double>(TwiceArea(InCentimetres(p)))) / 2e4; }

double Length(const TAcadPoint& a, const TAcadPoint& b) { return static_cast<double>(Distance(a, b)); }

// The check every run makes of its boundary, on the parcel's corners.
void ExpectAcceptedBoundary(const SurveyedParcel& p, EngineTables& t, const std::string& what) {
    // The engine tables are 1-based, so corner v goes to xy[v + 1] and xy[0] is left alone. The
    // tables are reused for every parcel, so xynum is set again each time.
    t.xynum = static_cast<int32_t>(p.corners.size());
    for (size_t v = 0; v < p.corners.size(); ++v) t.xy[v + 1] = p.corners[v];
    // A rejection becomes a non-fatal failure labelled with what, so the remaining seeds and
    // families still run. Only InvalidInputError is caught here.
    try {
        CheckBoundaryShape(t);
    } catch (const InvalidInputError& e) {
        ADD_FAILURE() << what << ": " << e.what();
    }
}

void ExpectSurveyedCorners(const SurveyedParcel& p, const std::string& what) {
    // An ASSERT inside a void helper leaves only this helper, and the calling test goes on.
    ASSERT_EQ(p.names.size(), p.corners.size()) << what;
    // The set has as many members as the list only when no name is repeated.
    EXPECT_EQ(std::set<std::string>(p.names.begin(), p.names.end()).size(), p.names.size()) << what << ": names repeat";
    const std::vector<Cm> cm = InCentimetres(p);
    for (size_t v = 0; v < p.corners.size(); ++v) {
        const TAcadPoint& c = p.corners[v];
        EXPECT_FALSE(p.names[v].empty()) << what;
        // Whole centimetres, as the decimal of a file reads.
        EXPECT_EQ(c.x, sample::MetresOf(cm[v].x)) << what << ": corner " << v;
        EXPECT_EQ(c.y, sample::MetresOf(cm[v].y)) << what << ": corner " << v;
        EXPECT_EQ(c.z, 0) << what;
        // No three corners in a row exactly on one line.
        const Cm &a = cm[(v + cm.size() - 1) % cm.size()], &b = cm[v], &e = cm[(v + 1) % cm.size()];
        EXPECT_NE((b.x - a.x) * (e.y - a.y) - (b.y - a.y) * (e.x - a.x), 0) << what << ": straight at corner " << v;
    }
}

// Each case is a generator taking a seed, the corner count it must give and the area range in m²
// its parcels must fall within.
struct FamilyCase {
    const char* name;
    std::function<SurveyedParcel(uint32_t)> make;
    size_t corners;
    double leastArea, mostArea;  // m²
};

std::vector<FamilyCase> Families() {
    std::vector<FamilyCase> cases;
    // 5 to 15 m wide, 300 to 1 500 m long less its slanted ends.
    for (const int n : {48, 64, 96, 120})
        cases.push_back({"strip", [n](uint32_t s) { return sample::LongStrip(n, s); }, static_cast<size_t>(n), 1400, 22600});
    cases.push_back({"crowded lot", sample::CrowdedLot, 64, 540, 580});
    cases.push_back({"large parcel", sample::LargeParcel, 109, 164'000, 176'000});
    // Nine small-lot cases, from 4 to 12 corners.
    for (int n = 4; n <= 12; ++n)
        cases.push_back({"small lot", [n](uint32_t s) { return sample::SmallLot(n, s); }, static_cast<size_t>(n), 100, 600});
    return cases;
}

TEST(ParcelFamilies, SimpleBoundariesOfTheirCornersAndAreaBothWaysRound) {
    // One set of engine tables serves every family and seed, through ExpectAcceptedBoundary.
    const auto tables = std::make_unique<EngineTables>();
    for (const FamilyCase& family : Families()) {
        // Collects the orientation of every seed. The check after the loop needs both values over
        // the 12 seeds, so the engine is tried on each family both ways round.
        std::set<bool> clockwise;
        for (uint32_t seed = 0; seed < 12; ++seed) {
            const std::string what = std::string(family.name).append(" of ").append(std::to_string(family.corners))
                                         .append(", seed ").append(std::to_string(seed));
            const SurveyedParcel p = family.make(seed);
            ASSERT_EQ(p.corners.size(), family.corners) << what;
            ExpectSurveyedCorners(p, what);
            ExpectAcceptedBoundary(p, *tables, what);
            for (const TAcadPoint& c : p.corners)  // survey coordinates near (-35000, 12000)
                EXPECT_TRUE(c.x > -38000 && c.x < -32000 && c.y > 9000 && c.y < 15000) << what;
            const double area = SquareMetres(p);
            EXPECT_GE(area, family.leastArea) << what;
            EXPECT_LE(area, family.mostArea) << what;
            // A negative doubled area means the corners run clockwise.
            clockwise.insert(TwiceArea(InCentimetres(p)) < 0);
        }
        EXPECT_EQ(clockwise.size(), 2u) << family.name << " of " << family.corners << ": one way round only";
    }
}

TEST(ParcelFamilies, StripsAreLongAndThinWithNearlyStraightSides) {
    for (const int n : {48, 120}) {
        for (uint32_t seed = 0; seed < 10; ++seed) {
            const SurveyedParcel p = sample::LongStrip(n, seed);
            const std::string what = std::to_string(n) + " corners, seed " + std::to_string(seed);
            // The greatest distance between any two corners, over all pairs. For 120 corners that
            // is 14 400 distances.
            double extent = 0;
            for (const TAcadPoint& a : p.corners)
                for (const TAcadPoint& b : p.corners) extent = std::max(extent, Length(a, b));
            EXPECT_GE(extent, 290) << what;
            EXPECT_LE(extent, 1510) << what;
            // Area over length gives the mean width: a 10 m by 1 000 m strip gives 10000 / 1000 =
            // 10. The bounds sit a little outside 5 to 15 to allow for the slanted ends.
            const double width = SquareMetres(p) / extent;
            EXPECT_GE(width, 4.8) << what;
            EXPECT_LE(width, 15.2) << what;
            // The long sides are runs of corners that barely turn.
            int nearlyStraight = 0;
            for (size_t v = 0; v < p.corners.size(); ++v) {
                const TAcadPoint &a = p.corners[(v + p.corners.size() - 1) % p.corners.size()], &b = p.corners[v],
                                 &c = p.corners[(v + 1) % p.corners.size()];
                // Cross and dot products of the incoming and outgoing sides. atan2 of the two is
                // the turn at b, in radians, and a turn under 2° counts as nearly straight.
                const long double cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
                const long double dot = (b.x - a.x) * (c.x - b.x) + (b.y - a.y) * (c.y - b.y);
                if (std::fabs(std::atan2(cross, dot)) < 2 * 3.14159265358979L / 180) ++nearlyStraight;
            }
            // Integer division: 48 corners need 36 nearly straight corners, and 120 need 90.
            EXPECT_GE(nearlyStraight, n * 3 / 4) << what;
        }
    }
}

TEST(ParcelFamilies, CrowdedLotsAreSurveyedCentimetresToDecimetresApartUnderMixedNames) {
    std::set<std::string> prefixes;
    for (uint32_t seed = 0; seed < 10; ++seed) {
        const SurveyedParcel p = sample::CrowdedLot(seed);
        // close counts sides shorter than 0.5 m: at least 40 per lot, and none shorter than 1 cm.
        int close = 0;
        double shortest = 1e9;
        for (size_t v = 0; v < p.corners.size(); ++v) {
            const double side = Length(p.corners[v], p.corners[(v + 1) % p.corners.size()]);
            shortest = std::min(shortest, side);
            if (side < 0.5) ++close;
        }
        EXPECT_GE(close, 40) << "seed " << seed;
        EXPECT_GE(shortest, 0.01) << "seed " << seed;
        for (const std::string& name : p.names)
            prefixes.insert(name.substr(0, name.find_first_of("0123456789")));
    }
    // A set counts 0 or 1, so each of the three prefixes must turn up in at least one of the ten
    // seeds.
    for (const char* prefix : {"K", "KM-", "境界杭"}) EXPECT_EQ(prefixes.count(prefix), 1u) << prefix;
}

// FNV-1a of the bytes.
uint64_t Fingerprint(const std::string& bytes) {
    uint64_t hash = 14695981039346656037ull;
    // The cast to unsigned char hashes bytes above 127 the same whether char is signed or not.
    for (const char byte : bytes) hash = (hash ^ static_cast<unsigned char>(byte)) * 1099511628211ull;
    return hash;
}

uint64_t Fingerprint(const SurveyedParcel& p) {
    // Hashes names and integer centimetres rather than printed long doubles, so the fingerprint
    // depends only on the values.
    std::string text;
    for (size_t v = 0; v < p.corners.size(); ++v)
        text.append(p.names[v]).append(" ").append(std::to_string(Centimetres(p.corners[v].x))).append(" ")
            .append(std::to_string(Centimetres(p.corners[v].y))).append("\n");
    return Fingerprint(text);
}

TEST(ParcelFamilies, ASeedGivesTheSameParcelsOnEveryBuild) {
    // Figures measured on these parcels compare across builds and machines
    // only while these stay: a change to a generator changes them all.
    EXPECT_EQ(Fingerprint(sample::LongStrip(120, 1)), 8597768371166713902u);
    EXPECT_EQ(Fingerprint(sample::CrowdedLot(2)), 8890828004419190388u);
    EXPECT_EQ(Fingerprint(sample::LargeParcel(3)), 915395395022656912u);
    EXPECT_EQ(Fingerprint(sample::SmallLot(9, 4)), 5317682005436670643u);
    EXPECT_EQ(Fingerprint(sample::SimaFileOf(sample::MixedParcels(40, 1), "sheet-parcels")), 15866028394677104751u);
    // Guards against a generator that ignores its seed.
    EXPECT_NE(Fingerprint(sample::LongStrip(120, 1)), Fingerprint(sample::LongStrip(120, 2)));
}

struct RunCase {
    const char* name;
    SurveyedParcel parcel;
};

TEST(ParcelFamilies, AWholeRunSelectsADivisionOfEveryOneExactly) {
    const RunCase cases[] = {
        {"strip of 48", sample::LongStrip(48, 1)},   {"strip of 120", sample::LongStrip(120, 2)},
        {"crowded lot", sample::CrowdedLot(1)},      {"crowded lot", sample::CrowdedLot(2)},
        {"large parcel", sample::LargeParcel(1)},    {"large parcel", sample::LargeParcel(2)},
        {"small lot of 4", sample::SmallLot(4, 1)}, {"small lot of 12", sample::SmallLot(12, 2)},
    };
    // The state and scratch folder are shared by all cases. Settings, request, control and clock
    // are made fresh for each case.
    const auto state = std::make_unique<MeasurementState>();
    const test::ScratchFolder folder;
    for (const RunCase& c : cases) {
        SanshaSettings settings;
        RunRequest request;
        request.corners = c.parcel.corners;
        // Every case writes the same script name, so each run overwrites the one before.
        request.runScript = folder.File("family.scr");
        request.searchMode = SearchMode::Shape;
        request.gather = false;
        SilentSearchControl control;
        SteadyMillisecondClock clock;
        const RunResult r = MeasureParcel(*state, settings, request, control, clock);
        // ASSERT stops the whole test at the first parcel not drawn, printing why its cover
        // failed.
        ASSERT_EQ(r.outcome, RunOutcome::Drawn) << c.name << ": " << NotCoveredMessage(r.cover);
        EXPECT_TRUE(r.exactSelection) << c.name;
        // A simple polygon of n corners splits into n − 2 triangles, so 48 corners give 46.
        EXPECT_EQ(r.trinum, static_cast<int32_t>(c.parcel.corners.size()) - 2) << c.name;
        EXPECT_TRUE(r.cover.covers) << c.name;
        // The tolerance is relative: for a 170 000 m² parcel it is 0.17 m².
        EXPECT_NEAR(r.menkei, SquareMetres(c.parcel), 1e-6 * r.menkei) << c.name;
    }
}

TEST(ParcelFamilyFile, MixesEveryFamilyEachInAPlaceOfItsOwn) {
    const std::vector<sample::FiledParcel> parcels = sample::MixedParcels(40, 1);
    ASSERT_EQ(parcels.size(), 40u);
    const auto tables = std::make_unique<EngineTables>();
    std::multiset<std::string> families;
    struct Box {
        long double left, bottom, right, top;
    };
    std::vector<Box> boxes;
    for (const sample::FiledParcel& f : parcels) {
        families.insert(f.family);
        const SurveyedParcel& p = f.parcel;
        ExpectSurveyedCorners(p, f.name);
        ExpectAcceptedBoundary(p, *tables, f.name);
        if (f.family == "small") {
            EXPECT_TRUE(p.corners.size() >= 4 && p.corners.size() <= 12) << f.name;
            EXPECT_TRUE(SquareMetres(p) >= 100 && SquareMetres(p) <= 600) << f.name;
        }
        // The box starts at the first corner and grows to take in the others.
        Box box{p.corners[0].x, p.corners[0].y, p.corners[0].x, p.corners[0].y};
        for (const TAcadPoint& c : p.corners)
            box = {std::min(box.left, c.x), std::min(box.bottom, c.y), std::max(box.right, c.x), std::max(box.top, c.y)};
        EXPECT_TRUE(box.left >= -36000 && box.right <= -28000 && box.bottom >= 11000) << f.name;
        for (const Box& other : boxes)
            EXPECT_TRUE(box.left > other.right || other.left > box.right || box.bottom > other.top || other.bottom > box.top)
                << f.name << " overlaps another";
        boxes.push_back(box);
    }
    // 1 + 3 + 6 + 30 = 40, all of the parcels.
    EXPECT_EQ(families.count("large"), 1u);
    EXPECT_EQ(families.count("strip"), 3u);
    EXPECT_EQ(families.count("crowded"), 6u);
    EXPECT_EQ(families.count("small"), 30u);
}

TEST(ParcelFamilyFile, ASimaFileInCodePage932ThatReadsBackAsMade) {
    const std::vector<sample::FiledParcel> parcels = sample::MixedParcels(40, 3);
    const std::string bytes = sample::SimaFileOf(parcels, "筆の見本");
    // CR LF after every line, Japanese in code page 932.
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), std::count(bytes.begin(), bytes.end(), '\r'));
    for (size_t at = bytes.find('\n'); at != std::string::npos; at = bytes.find('\n', at + 1))
        ASSERT_EQ(bytes[at - 1], '\r') << "at byte " << at;
    // The group record with the file's title is searched for in its code page 932 form.
    EXPECT_NE(bytes.find(Utf8ToCp932("G00,04,筆の見本,\r\n")), std::string::npos);
    EXPECT_NE(bytes.find(Utf8ToCp932("境界杭")), std::string::npos);
    // The UTF-8 bytes of the name must be absent, so names were converted and not copied raw.
    EXPECT_EQ(bytes.find("境界杭"), std::string::npos);

    const test::ScratchFolder folder;
    // Writes the made bytes to a file and parses them back through the reader used for real input.
    const CoordinateFile file = ReadSimaFile(folder.Write("parcels.sim", bytes));
    ASSERT_EQ(file.parcels.size(), parcels.size());
    for (size_t k = 0; k < parcels.size(); ++k) {
        const ParcelRecord& read = file.parcels[k];
        const SurveyedParcel& made = parcels[k].parcel;
        // Records are numbered from 1 in the order written.
        EXPECT_EQ(read.number, std::to_string(k + 1));
        EXPECT_EQ(read.name, parcels[k].name);
        // An empty problem means the record parsed without complaint.
        EXPECT_EQ(read.problem, "") << parcels[k].name;
        EXPECT_EQ(read.cornerNames, made.names) << parcels[k].name;
        ASSERT_EQ(read.corners.size(), made.corners.size()) << parcels[k].name;
        for (size_t v = 0; v < made.corners.size(); ++v) {
            // Exact equality: centimetre values survive the round trip through text unchanged.
            EXPECT_EQ(read.corners[v].x, made.corners[v].x) << parcels[k].name << " corner " << v;
            EXPECT_EQ(read.corners[v].y, made.corners[v].y) << parcels[k].name << " corner " << v;
        }
    }
}

}  // namespace
}  // namespace zelkan
