#pragma once
// The plane-rectangular coordinate systems (平面直角座標系, 第1系 to 第19系)
// as the files name them, and as a survey drawing prints them.
#include <optional>
#include <string>
#include <string_view>

namespace zelkan {

// The zone a text names: its number (SIMA's "9" or "09", in full-width
// digits too, or in Roman numerals, "IX" or "Ⅸ"), with 第 before it and 系
// after it or not, after the registry map's 公共座標 or 平面直角座標系 or
// not; blanks anywhere. None for 任意座標系 and for whatever else names no
// zone from 1 to 19.
std::optional<int> PlaneZoneOf(std::string_view written);

// The 座標系 as a sheet prints it: "第9系" for a zone, else the text as
// written without the blanks around it ("" for none).
std::string PrintedZone(std::string_view written);

}  // namespace zelkan
