#pragma once
// Where to cut a drawing too crowded for one page into pages: windows of a
// page's size that between them hold every point of interest (the points
// labels are placed for), each point given to one window. Millimetres on a
// page of the whole drawing, y downward.
#include <cstddef>
#include <vector>

#include "output/label_placement.h"

namespace zelkan {

struct PageWindow {
    PageBox box;
    std::vector<size_t> points;  // indices of the points it is the first to hold
};

// Laid along the points: from the first point not yet held, in the order of
// their long axis, the longest run of points whose box fits a window, the
// window set at the run's trailing corner so that it reaches ahead. For a
// strip. None where more than most windows would do.
std::vector<PageWindow> WindowsAlong(const std::vector<PagePoint>& points, double width, double height, size_t most);

// In a grid over the points, those windows that hold any, in rows from the
// top. For a parcel round in shape. None where more than most would do.
std::vector<PageWindow> WindowsOfGrid(const std::vector<PagePoint>& points, double width, double height, size_t most);

}  // namespace zelkan
