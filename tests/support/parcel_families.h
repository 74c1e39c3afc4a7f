#pragma once
// Parcels shaped like those of registry maps and surveys that strain a
// printable sheet: long road-side strips, lots surveyed along their walls,
// large forest parcels, and the small lots of a subdivision beside them.
//
// Each is simple (no side crosses or touches another, no corner repeats, no
// three corners in a row lie exactly on one line), its corners on whole
// centimetres at survey coordinates near x = -35000, y = 12000 (x east,
// y north, metres, drawing scale 1), each as a reader of a file gets the
// written decimal. Even seeds run counter-clockwise and odd ones clockwise,
// and a parcel starts at any of its corners, as files have them.
//
// A seed gives the same parcel on every build: the numbers are std::mt19937's
// through mappings of our own (the standard library's distributions differ
// between builds), shaped with + - * / and sqrt only (whose results IEEE fixes
// to the bit, where sin and cos differ between C libraries).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/acad_point.h"

namespace zelkan::sample {

// A parcel's corners in boundary order and their names, one a corner, all
// different.
struct SurveyedParcel {
    std::vector<TAcadPoint> corners;
    std::vector<std::string> names;
};

// A road-side strip 300 to 1 500 m long whose width runs between 5 and 15 m,
// along a straight or gently bending line: its two long sides are runs of
// nearly collinear corners (a few cm off the line, metres apart), joined by
// short ends. About half the corners lie on each long side; real strips
// have 48 to 120 corners (at least 8).
SurveyedParcel LongStrip(int corners, uint32_t seed);

// A lot of 64 corners and 540 to 580 m², about 16-22 m by 25-35 m, most of
// its corners surveyed along its walls a few cm to a few dm apart (steps of
// a few dm where the wall has pillars), named like "K123", "KM-45" and
// "境界杭12".
SurveyedParcel CrowdedLot(uint32_t seed);

// An irregular forest parcel of 109 corners and about 17 ha (16.5 to 17.5),
// a few hundred metres across, with reflex corners and one run of 10 to 18
// corners a few cm off a straight line (a road along it).
SurveyedParcel LargeParcel(uint32_t seed);

// A lot of a subdivision: 4 to 12 corners, 100 to 600 m², a quadrilateral
// with boundary marks a few cm off its sides and, on some, a cut corner.
SurveyedParcel SmallLot(int corners, uint32_t seed);

// A coordinate of the corners above in whole centimetres.
int64_t Centimetres(long double metres);

// The coordinate a reader of a file gets for a decimal of whole centimetres.
long double MetresOf(int64_t centimetres);

// One parcel of a file of many.
struct FiledParcel {
    std::string name;    // its 地番, e.g. "1003-2"
    std::string family;  // "strip", "crowded", "large" or "small"
    SurveyedParcel parcel;
};

// count parcels of every family, in a fixed mix of each 40: one large
// parcel, three strips of 48 to 120 corners, six crowded lots and thirty
// small lots of 4 to 12 corners. Each is moved by whole centimetres to a
// place of its own, so that no two overlap, in rows east of x = -36000 and
// north of y = 11000.
std::vector<FiledParcel> MixedParcels(int count, uint32_t seed);

}  // namespace zelkan::sample
