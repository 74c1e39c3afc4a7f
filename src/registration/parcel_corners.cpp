/*
 * Turns drawing points into the coordinate table's corners, and the last run's arcs into its
 * segments. Each point's y becomes X and its x becomes Y, both divided by the measuring-scale
 * denominator. Corners come either from a caller's list, with names where given, or from the run's
 * tables, numbered from 1.
 */
#include "registration/parcel_corners.h"

#include "engine/arc_segments.h"

namespace zelkan {

namespace {

CoordinateCorner CornerOf(const TAcadPoint& p, std::string name, int32_t measureScaleDenom) {
    // A denominator of zero or less divides by 1, so the coordinates stay in drawing units.
    const long double scale = measureScaleDenom > 0 ? measureScaleDenom : 1;
    return CoordinateCorner{std::move(name), p.y / scale, p.x / scale};
}

}  // namespace

std::vector<CoordinateCorner> CornersOf(const std::vector<TAcadPoint>& corners, const std::vector<std::string>& names,
                                        int32_t measureScaleDenom) {
    std::vector<CoordinateCorner> out;
    for (size_t k = 0; k < corners.size(); ++k) {
        const bool named = k < names.size() && !names[k].empty();
        out.push_back(CornerOf(corners[k], named ? names[k] : std::to_string(k + 1), measureScaleDenom));
    }
    return out;
}

std::vector<CoordinateCorner> CornersOfTables(const EngineTables& t, int32_t measureScaleDenom) {
    std::vector<CoordinateCorner> out;
    // The tables hold corners from index 1, so xy[0] is skipped and vertex v keeps its number as
    // its name.
    for (int32_t v = 1; v <= t.xynum; ++v)
        out.push_back(CornerOf(t.xy[static_cast<size_t>(v)], std::to_string(v), measureScaleDenom));
    return out;
}

std::vector<CoordinateSegment> SegmentsOfTables(const EngineTables& t) {
    std::vector<CoordinateSegment> out;
    // Measured in measure units, the metres the corners are divided into.
    for (const TSegment& s : t.segments) out.push_back(CoordinateSegment{SegmentName(s), s.radius, s.angleText, s.area, s.sign});
    return out;
}

}  // namespace zelkan
