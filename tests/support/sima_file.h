#pragma once
// A SIMA file of many parcels, as survey programs write one: every corner a
// point of its own (A01, X north and Y east to the millimetre), then each
// parcel (D00 .. D99) naming its points by number and name (B01).
#include <string>
#include <string_view>
#include <vector>

#include "support/parcel_families.h"

namespace zelkan::sample {

// The file's bytes: code page 932, CR LF. Coordinates are written from
// whole millimetres, every digit exact.
std::string SimaFileOf(const std::vector<FiledParcel>& parcels, std::string_view title);

}  // namespace zelkan::sample
