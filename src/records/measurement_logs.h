#pragma once
// The plain-text measurement logs of a run (ASCII, CR LF; each appears whole
// or not at all).
#include <optional>
#include <string>
#include <vector>

#include "engine/coordinate_area.h"
#include "engine/tables.h"

namespace zelkan {

// The table of the coordinate area (.mem): a row a vertex, the sums, S/2;
// nothing for a parcel without vertices. Where the boundary has arcs, a row
// each after them (the sides' vertices from and to, the bulge, R, θ in
// degrees, the segment's area, + where it adds and - where it takes away)
// and the area with them.
void WriteMemLog(const CoordinateArea& area, const std::string& path, const std::vector<TSegment>& segments = {});

// Logs of every division are written in pieces of about this size.
inline constexpr size_t kLogChunkBytes = 1 << 20;

void WriteXyLog(const EngineTables& t, const std::string& path);   // vertices
void WriteCanLog(const EngineTables& t, const std::string& path);  // candidates
void WriteTriLog(const EngineTables& t, const std::string& path);  // the selected division
void WriteTrwLog(const EngineTables& t, const std::string& path);  // every division found

}  // namespace zelkan
