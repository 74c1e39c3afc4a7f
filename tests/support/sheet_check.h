#pragma once
// What a printed page must never show, read from the boxes of what is drawn
// on it: anything beyond the frame, text smaller than the smallest a sheet
// prints, two texts on each other, a text on a line or on a circle not its own.
#include <string>
#include <vector>

#include "output/sheet_canvas.h"

namespace zelkan::test {

// Each fault as a sentence naming what it concerns; none on a good page.
// Leaders marked as passing under labels are let be where leadersUnder.
std::vector<std::string> SheetPageFaults(const std::vector<SheetElement>& elements, const PageBox& frame,
                                         double smallestText, bool leadersUnder = false);

}  // namespace zelkan::test
