#pragma once
// Reads the CAD's DXF R12 export of the parcel boundary into the vertex table.
#include <string>

#include "engine/tables.h"

namespace zelkan {

// Fills xy, bulge and xynum with the vertices of the first polyline of the
// ENTITIES section, in file order, each from its own VERTEX record; returns
// true once the whole file is read. Later polylines and other entities are
// passed over. xynum is 0 when the file holds no such polyline. A coordinate
// the file does not supply (an empty value) keeps the value the entry held
// before; an all-blank one reads as 0. A vertex's bulge (group 42) makes the
// side that leaves it an arc; without one the side is straight. The CAD
// repeats the first vertex at the end of a closed boundary: the run drops
// the repeat, and the side into it keeps the bulge of the vertex before.
//
// Throws InputOutputError (naming the file) when the file cannot be read, a
// group-code line is not an integer, a vertex coordinate or bulge is not a
// number (both naming the line), or the file ends before the polyline's
// SEQEND; InvalidInputError naming the vertex for a bulge beyond every
// double; CapacityError beyond 3980 vertices. The vertex table is then left
// as it was.
bool ReadBoundaryDxf(const std::string& fileName, EngineTables& t);

}  // namespace zelkan
