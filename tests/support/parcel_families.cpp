#include "support/parcel_families.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <stdexcept>
#include <utility>

namespace zelkan::sample {

// Rounded from the exact value: a double times 100 needs 60 bits, which the
// long double of both builds holds.
int64_t Centimetres(long double metres) { return std::llroundl(metres * 100.0L); }

// Written as a decimal and read back, a coordinate becomes the double nearest
// it: the quotient of two exact doubles, rounded once, is that double.
long double MetresOf(int64_t centimetres) {
    return static_cast<long double>(static_cast<double>(centimetres) / 100.0);
}

namespace {

// Numbers from std::mt19937, whose output the standard fixes, mapped to
// ranges by our own arithmetic.
class Draws {
public:
    explicit Draws(uint32_t seed) : bits_(seed) {}

    // [0, 1) from 53 bits of two draws.
    double Unit() {
        const uint64_t high = Bits() >> 5, low = Bits() >> 6;
        return static_cast<double>((high << 26) | low) * 0x1p-53;
    }
    double Between(double low, double high) { return low + (high - low) * Unit(); }
    int Integer(int low, int high) { return low + static_cast<int>(Unit() * (high - low + 1)); }
    bool Chance(double p) { return Unit() < p; }
    uint32_t Seed() { return Bits(); }

private:
    uint32_t Bits() { return static_cast<uint32_t>(bits_()); }
    std::mt19937 bits_;
};

// A point of a parcel's own frame, in metres, before it is turned and placed.
struct Local {
    double u, v;
};

// A corner placed, in whole centimetres: shapes are checked exactly.
struct Cm {
    int64_t x, y;
};

// A direction at a uniformly random angle, of length 1.
std::pair<double, double> Heading(Draws& d) {
    for (;;) {
        const double a = d.Between(-1, 1), b = d.Between(-1, 1), r2 = a * a + b * b;
        if (r2 > 0.04 && r2 <= 1) return {a / std::sqrt(r2), b / std::sqrt(r2)};
    }
}

// The unit vector at pseudo-angle q, four to a turn and increasing with the
// angle: within a quarter the rational point of the circle whose half-angle
// has the tangent f, turned by whole quarters.
std::pair<double, double> PseudoHeading(double q) {
    const double whole = std::floor(q), f = q - whole;
    const double c = (1 - f * f) / (1 + f * f), s = 2 * f / (1 + f * f);
    switch (((static_cast<int>(whole) % 4) + 4) % 4) {
        case 0: return {c, s};
        case 1: return {-s, c};
        case 2: return {-c, -s};
        default: return {s, -c};
    }
}

// A place near the survey coordinates of the family's parcels.
Cm OriginNear(Draws& d) { return {Centimetres(-35000 + d.Between(-800, 800)), Centimetres(12000 + d.Between(-800, 800))}; }

std::vector<Cm> Placed(const std::vector<Local>& ring, std::pair<double, double> heading, Cm origin) {
    const auto [c, s] = heading;
    std::vector<Cm> placed;
    for (const Local& p : ring)
        placed.push_back({origin.x + Centimetres(p.u * c - p.v * s), origin.y + Centimetres(p.u * s + p.v * c)});
    return placed;
}

// The sign of the turn a -> b -> c, exactly.
int Turn(Cm a, Cm b, Cm c) {
    const int64_t cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    return (cross > 0) - (cross < 0);
}

bool Within(Cm a, Cm b, Cm p) {
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y && p.y <= std::max(a.y, b.y);
}

// Whether segments ab and cd have any point in common.
bool Meet(Cm a, Cm b, Cm c, Cm d) {
    const int t1 = Turn(a, b, c), t2 = Turn(a, b, d), t3 = Turn(c, d, a), t4 = Turn(c, d, b);
    if (t1 * t2 < 0 && t3 * t4 < 0) return true;
    return (t1 == 0 && Within(a, b, c)) || (t2 == 0 && Within(a, b, d)) || (t3 == 0 && Within(c, d, a)) ||
           (t4 == 0 && Within(c, d, b));
}

bool Straight(const std::vector<Cm>& p, size_t v) {
    const size_t n = p.size();
    return Turn(p[(v + n - 1) % n], p[v], p[(v + 1) % n]) == 0;
}

// Rounding may put three corners in a row exactly on one line: the middle
// one is moved a centimetre off it.
void BreakStraightRuns(std::vector<Cm>& p) {
    for (int pass = 0; pass < 4; ++pass) {
        bool moved = false;
        for (size_t v = 0; v < p.size(); ++v) {
            if (!Straight(p, v)) continue;
            ++p[v].x;
            if (Straight(p, v)) --p[v].x, ++p[v].y;
            moved = true;
        }
        if (!moved) return;
    }
}

// No two sides meet but neighbours at their common corner, and no three
// corners in a row lie on one line (so neighbours cannot overlap either).
bool IsSimple(const std::vector<Cm>& p) {
    const size_t n = p.size();
    if (n < 3) return false;
    for (size_t v = 0; v < n; ++v)
        if (Straight(p, v)) return false;
    for (size_t a = 0; a < n; ++a) {
        for (size_t b = a + 2; b < n; ++b) {
            if (a == 0 && b == n - 1) continue;
            if (Meet(p[a], p[(a + 1) % n], p[b], p[(b + 1) % n])) return false;
        }
    }
    return true;
}

// Positive for a counter-clockwise ring.
int64_t TwiceArea(const std::vector<Cm>& p) {
    int64_t twice = 0;
    for (size_t v = 0; v < p.size(); ++v) {
        const Cm a{p[v].x - p[0].x, p[v].y - p[0].y}, b{p[(v + 1) % p.size()].x - p[0].x, p[(v + 1) % p.size()].y - p[0].y};
        twice += a.x * b.y - b.x * a.y;
    }
    return twice;
}

double TwiceArea(const std::vector<Local>& p) {
    double twice = 0;
    for (size_t v = 0; v < p.size(); ++v) {
        const Local& a = p[v];
        const Local& b = p[(v + 1) % p.size()];
        twice += a.u * b.v - b.u * a.v;
    }
    return twice;
}

// How often each prefix names a corner: none (a bare number), "K", "KM-",
// "境界杭".
struct NameMix {
    double bare, k, km, stake;
};

// Names numbered along the boundary as a survey numbers its points, mostly
// one after the other and now and then skipping a few.
std::vector<std::string> CornerNames(Draws& d, size_t count, const NameMix& mix) {
    std::vector<std::string> names;
    int number = d.Integer(1, 400);
    const double total = mix.bare + mix.k + mix.km + mix.stake;
    for (size_t v = 0; v < count; ++v) {
        const double pick = d.Between(0, total);
        const char* prefix = pick < mix.bare                     ? ""
                             : pick < mix.bare + mix.k           ? "K"
                             : pick < mix.bare + mix.k + mix.km ? "KM-"
                                                                 : "境界杭";
        names.push_back(std::string(prefix).append(std::to_string(number)));
        number += d.Chance(0.1) ? d.Integer(2, 5) : 1;
    }
    return names;
}

// The ring as a file has it: in the seed's direction, from any corner, named.
SurveyedParcel Surveyed(std::vector<Cm> ring, Draws& d, uint32_t seed, const NameMix& mix) {
    if ((TwiceArea(ring) < 0) != (seed % 2 == 1)) std::reverse(ring.begin(), ring.end());
    std::rotate(ring.begin(), ring.begin() + d.Integer(0, static_cast<int>(ring.size()) - 1), ring.end());
    SurveyedParcel parcel;
    for (const Cm& c : ring) parcel.corners.push_back(TAcadPoint{MetresOf(c.x), MetresOf(c.y), 0});
    parcel.names = CornerNames(d, ring.size(), mix);
    return parcel;
}

// Shapes a ring (its own frame, counter-clockwise) until one stays simple
// once turned, placed and rounded; every family's shapes almost always do.
template <class Shape>
SurveyedParcel Generated(uint32_t seed, const NameMix& mix, Shape shape) {
    Draws d(seed);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::vector<Local> ring = shape(d);
        std::vector<Cm> placed = Placed(ring, Heading(d), OriginNear(d));
        BreakStraightRuns(placed);
        if (IsSimple(placed)) return Surveyed(std::move(placed), d, seed, mix);
    }
    throw std::logic_error("no simple parcel of this family for seed " + std::to_string(seed));
}

// count positions from `from` to `to`, both ends included, at irregular
// intervals (0.4 to 1.6 of the mean).
std::vector<double> Stations(Draws& d, int count, double from, double to) {
    std::vector<double> at{from};
    if (count < 2) return at;
    std::vector<double> gaps(static_cast<size_t>(count) - 1);
    double total = 0;
    for (double& g : gaps) total += g = d.Between(0.4, 1.6);
    double run = 0;
    for (size_t k = 0; k + 1 < gaps.size(); ++k) {
        run += gaps[k];
        at.push_back(from + (to - from) * run / total);
    }
    at.push_back(to);
    return at;
}

// hypot is no more exact than the C library makes it; sqrt is exact.
double SideLength(Local a, Local b) { return std::sqrt((b.u - a.u) * (b.u - a.u) + (b.v - a.v) * (b.v - a.v)); }

// Points of the side from a to b, `along` it and `off` it to the left (inside
// a counter-clockwise ring).
void AddSidePoints(std::vector<Local>& ring, Local a, Local b, const std::vector<double>& along,
                   const std::vector<double>& off) {
    const double length = SideLength(a, b);
    const double tu = (b.u - a.u) / length, tv = (b.v - a.v) / length;
    for (size_t k = 0; k < along.size(); ++k)
        ring.push_back({a.u + tu * along[k] - tv * off[k], a.v + tv * along[k] + tu * off[k]});
}

// Splits count among sides in proportion to weights, every one to a side
// drawn with that weight.
std::vector<int> Shares(Draws& d, int count, const std::vector<double>& weights) {
    std::vector<int> shares(weights.size(), 0);
    double total = 0;
    for (const double w : weights) total += w;
    for (int k = 0; k < count; ++k) {
        double pick = d.Between(0, total);
        size_t side = 0;
        while (side + 1 < weights.size() && pick >= weights[side]) pick -= weights[side++];
        ++shares[side];
    }
    return shares;
}

std::vector<Local> StripRing(Draws& d, int corners) {
    const double length = d.Between(300, 1500);
    const double startWidth = d.Between(5, 15), endWidth = d.Between(5, 15);
    const double sag = d.Chance(1.0 / 3) ? 0 : d.Between(-0.03, 0.03) * length;
    // The width eases from one end's to the other's; the line bends as a
    // parabola through both ends.
    const auto width = [&](double u) {
        const double t = u / length;
        return startWidth + (endWidth - startWidth) * t * t * (3 - 2 * t);
    };
    const auto middle = [&](double u) {
        const double t = u / length;
        return 4 * sag * t * (1 - t);
    };
    const int front = std::clamp(corners / 2 + d.Integer(-2, 2), 4, corners - 4);
    const std::vector<double> frontAt = Stations(d, front, d.Between(0, 4), length - d.Between(0, 4));
    const std::vector<double> backAt = Stations(d, corners - front, d.Between(0, 4), length - d.Between(0, 4));
    std::vector<Local> ring;
    for (const double u : frontAt) ring.push_back({u, middle(u) - width(u) / 2 + d.Between(-0.04, 0.04)});
    for (auto u = backAt.rbegin(); u != backAt.rend(); ++u)
        ring.push_back({*u, middle(*u) + width(*u) / 2 + d.Between(-0.04, 0.04)});
    return ring;
}

// Points along a wall, in runs a few cm to a few dm apart; the wall steps
// in or out by a few dm now and then (pillars, a change of face).
void AddWallPoints(Draws& d, std::vector<Local>& ring, Local a, Local b, int count) {
    if (count == 0) return;
    const double length = SideLength(a, b);
    const double startMargin = d.Between(0.5, 1.5), endMargin = d.Between(0.5, 1.5);
    const int runs = std::min(count, d.Integer(1, 3));
    std::vector<double> steps(static_cast<size_t>(count));  // before each point; a run's first steps from the gap
    double walled = 0;
    for (size_t k = 0; k < steps.size(); ++k) walled += steps[k] = d.Between(0.03, 0.40);
    const double room = length - startMargin - endMargin;
    const double squeeze = walled > 0.7 * room ? 0.7 * room / walled : 1.0;
    // The rest of the side is the gaps before each run, in shares drawn.
    std::vector<double> gapShare(static_cast<size_t>(runs));
    double shares = 0;
    for (double& g : gapShare) shares += g = d.Between(0.2, 1.0);
    shares += d.Between(0.2, 1.0);  // after the last run
    const double spare = room - walled * squeeze;
    std::vector<double> along, off;
    double at = startMargin, offset = 0;
    int run = -1;
    for (int k = 0; k < count; ++k) {
        if (k * runs / count != run) {
            run = k * runs / count;
            at += spare * gapShare[static_cast<size_t>(run)] / shares;
        } else {
            at += steps[static_cast<size_t>(k)] * squeeze;
        }
        if (d.Chance(0.2)) offset = d.Chance(0.5) ? 0.0 : (d.Chance(0.5) ? 1 : -1) * d.Between(0.05, 0.30);
        along.push_back(at);
        off.push_back(offset + d.Between(-0.01, 0.01));
    }
    AddSidePoints(ring, a, b, along, off);
}

std::vector<Local> CrowdedRing(Draws& d) {
    constexpr int kCorners = 64;
    const double area = d.Between(550, 570), width = d.Between(16, 22);
    const double skewTop = d.Between(-1, 1), skewBack = d.Between(-1, 1);
    const double depth = area / (width + (skewTop - skewBack) / 2);
    const std::vector<Local> base{{0, 0}, {width, 0}, {width + skewTop, depth}, {skewBack, depth}};
    // Walls on three sides, the street on the fourth with a mark or two.
    const int street = d.Integer(0, 3), onStreet = d.Integer(0, 3);
    std::vector<double> weights;
    for (size_t s = 0; s < 4; ++s)
        weights.push_back(static_cast<int>(s) == street ? 0.0 : SideLength(base[s], base[(s + 1) % 4]) * d.Between(0.5, 1.5));
    std::vector<int> counts = Shares(d, kCorners - 4 - onStreet, weights);
    counts[static_cast<size_t>(street)] = onStreet;
    std::vector<Local> ring;
    for (size_t s = 0; s < 4; ++s) {
        ring.push_back(base[s]);
        AddWallPoints(d, ring, base[s], base[(s + 1) % 4], counts[s]);
    }
    return ring;
}

// A radius that wanders around the parcel: straight between values drawn
// at even pseudo-angles.
double WanderingRadius(const std::vector<double>& radii, double q) {
    const double at = q / 4 * static_cast<double>(radii.size());
    const double whole = std::floor(at), f = at - whole;
    const size_t k = static_cast<size_t>(whole) % radii.size();
    return radii[k] * (1 - f) + radii[(k + 1) % radii.size()] * f;
}

std::vector<Local> LargeRing(Draws& d) {
    constexpr int kCorners = 109;
    const double area = d.Between(165'000, 175'000), stretch = d.Between(1.0, 1.6);
    std::vector<double> radii(9);
    for (double& r : radii) r = d.Between(0.75, 1.25);
    std::vector<double> gaps(kCorners);
    double total = 0;
    for (double& g : gaps) total += g = d.Between(0.4, 1.6);
    std::vector<Local> ring;
    double q = d.Between(0, 4);
    for (const double g : gaps) {
        const auto [c, s] = PseudoHeading(q);
        const double r = WanderingRadius(radii, q) * d.Between(0.94, 1.06);
        ring.push_back({stretch * r * c, r * s});
        q += 4 * g / total;
    }
    // A road along one side: the corners between two are moved onto the line
    // joining them, along their own rays from the centre.
    const size_t first = static_cast<size_t>(d.Integer(0, kCorners - 1)), span = static_cast<size_t>(d.Integer(9, 17));
    const Local p = ring[first], e = ring[(first + span) % kCorners];
    const double du = e.u - p.u, dv = e.v - p.v;
    for (size_t k = 1; k < span; ++k) {
        Local& x = ring[(first + k) % kCorners];
        const double t = (p.u * dv - p.v * du) / (x.u * dv - x.v * du);
        x = {x.u * t, x.v * t};
    }
    const double scale = std::sqrt(area / (TwiceArea(ring) / 2));
    for (Local& x : ring) x = {x.u * scale, x.v * scale};
    const double length = std::sqrt(du * du + dv * dv) * scale;
    for (size_t k = 1; k < span; ++k) {
        Local& x = ring[(first + k) % kCorners];
        const double wobble = d.Between(-0.03, 0.03);
        x = {x.u - dv * scale / length * wobble, x.v + du * scale / length * wobble};
    }
    return ring;
}

std::vector<Local> SmallRing(Draws& d, int corners) {
    const double area = d.Between(110, 590), aspect = d.Between(0.6, 2.5);
    const double width = std::sqrt(area / aspect);
    const double skewTop = d.Between(-0.5, 0.5), skewBack = d.Between(-0.5, 0.5);
    const double depth = area / (width + (skewTop - skewBack) / 2);
    std::vector<Local> base{{0, 0}, {width, 0}, {width + skewTop, depth}, {skewBack, depth}};
    int extra = corners - 4;
    if (extra > 0 && d.Chance(0.3)) {  // a cut corner at the street
        const size_t at = static_cast<size_t>(d.Integer(0, 3));
        const Local before = base[(at + 3) % 4], corner = base[at], after = base[(at + 1) % 4];
        const double cut = d.Between(1.0, 2.5);
        const double in = cut / SideLength(before, corner), out = cut / SideLength(corner, after);
        base[at] = {corner.u + (before.u - corner.u) * in, corner.v + (before.v - corner.v) * in};
        base.insert(base.begin() + static_cast<std::ptrdiff_t>(at) + 1,
                    Local{corner.u + (after.u - corner.u) * out, corner.v + (after.v - corner.v) * out});
        --extra;
    }
    std::vector<double> weights;
    for (size_t s = 0; s < base.size(); ++s) {
        const double length = SideLength(base[s], base[(s + 1) % base.size()]);
        weights.push_back(length > 4 ? length : 0.0);
    }
    const std::vector<int> counts = Shares(d, extra, weights);
    std::vector<Local> ring;
    for (size_t s = 0; s < base.size(); ++s) {
        const Local a = base[s], b = base[(s + 1) % base.size()];
        ring.push_back(a);
        if (counts[s] == 0) continue;
        std::vector<double> along = Stations(d, counts[s] + 2, 0, SideLength(a, b)), off;
        along = std::vector<double>(along.begin() + 1, along.end() - 1);
        for (size_t k = 0; k < along.size(); ++k) off.push_back(d.Between(-0.03, 0.03));
        AddSidePoints(ring, a, b, along, off);
    }
    return ring;
}

}  // namespace

SurveyedParcel LongStrip(int corners, uint32_t seed) {
    if (corners < 8) throw std::invalid_argument("a strip has at least 8 corners");
    return Generated(seed, {0.1, 0.7, 0.15, 0.05}, [corners](Draws& d) { return StripRing(d, corners); });
}

SurveyedParcel CrowdedLot(uint32_t seed) { return Generated(seed, {0.1, 0.3, 0.3, 0.3}, CrowdedRing); }

SurveyedParcel LargeParcel(uint32_t seed) { return Generated(seed, {0.5, 0.3, 0.0, 0.2}, LargeRing); }

SurveyedParcel SmallLot(int corners, uint32_t seed) {
    if (corners < 4 || corners > 12) throw std::invalid_argument("a small lot has 4 to 12 corners");
    return Generated(seed, {0.2, 0.6, 0.2, 0.0}, [corners](Draws& d) { return SmallRing(d, corners); });
}

namespace {

struct Box {
    int64_t left, bottom, right, top;
};

Box BoxOf(const SurveyedParcel& p) {
    Box box{INT64_MAX, INT64_MAX, INT64_MIN, INT64_MIN};
    for (const TAcadPoint& c : p.corners) {
        const int64_t x = Centimetres(c.x), y = Centimetres(c.y);
        box = {std::min(box.left, x), std::min(box.bottom, y), std::max(box.right, x), std::max(box.top, y)};
    }
    return box;
}

void Moved(SurveyedParcel& p, int64_t dx, int64_t dy) {
    for (TAcadPoint& c : p.corners) c = TAcadPoint{MetresOf(Centimetres(c.x) + dx), MetresOf(Centimetres(c.y) + dy), 0};
}

// Rows of parcels 20 m apart, a row at most 8 km long, from the south-west.
void PlaceInRows(std::vector<FiledParcel>& parcels) {
    constexpr int64_t kWest = -3'600'000, kSouth = 1'100'000, kRow = 800'000, kGap = 2'000;
    int64_t x = kWest, y = kSouth, rowTop = kSouth;
    for (FiledParcel& f : parcels) {
        const Box box = BoxOf(f.parcel);
        if (x > kWest && x + (box.right - box.left) > kWest + kRow) x = kWest, y = rowTop + kGap;
        Moved(f.parcel, x - box.left, y - box.bottom);
        x += box.right - box.left + kGap;
        rowTop = std::max(rowTop, y + (box.top - box.bottom));
    }
}

}  // namespace

std::vector<FiledParcel> MixedParcels(int count, uint32_t seed) {
    Draws d(seed);
    std::vector<FiledParcel> parcels;
    for (int k = 0; k < count; ++k) {
        const int place = k % 40;
        const uint32_t own = d.Seed();
        FiledParcel f;
        f.name = std::to_string(1001 + k / 4).append("-").append(std::to_string(1 + k % 4));
        if (place == 0) {
            f.family = "large";
            f.parcel = LargeParcel(own);
        } else if (place <= 3) {
            f.family = "strip";
            f.parcel = LongStrip(d.Integer(48, 120), own);
        } else if (place <= 9) {
            f.family = "crowded";
            f.parcel = CrowdedLot(own);
        } else {
            f.family = "small";
            f.parcel = SmallLot(d.Integer(4, 12), own);
        }
        parcels.push_back(std::move(f));
    }
    PlaceInRows(parcels);
    return parcels;
}

}  // namespace zelkan::sample
