#pragma once
// The map on index.html: a file's parcels drawn where they lie, north up,
// each filled by how it was measured and linking to its sheet. It must stay
// light for a whole town's registry map (tens of thousands of parcels), so
// it is one inline SVG a coordinate system, its coordinates whole units of
// a drawing about 2000 units on its long side, each parcel one path of
// relative steps, and no script.
#include <string>
#include <vector>

#include "output/parcel_index.h"

namespace zelkan {

// The units of a map's long side.
inline constexpr int kMapUnits = 2000;

// The maps of the rows with corners (one a coordinate system, in the order
// the rows first name them) and the legend of their colours, as HTML; empty
// where no row has corners.
std::string ParcelMapHtml(const std::vector<IndexRow>& rows);

// The style sheet's rules for the maps and the legend.
extern const char* const kParcelMapStyle;

}  // namespace zelkan
