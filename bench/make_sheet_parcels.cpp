// Writes the SIMA file of the sheets' figures in bench/README.md: parcels of
// every family in tests/support/parcel_families.h (long strips, lots
// surveyed along their walls, large forest parcels, small lots), the same
// file for the same count and seed on every build.
//
//     make_sheet_parcels OUT.sim [PARCELS [SEED]]     (1 000 parcels, seed 1)
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>

#include "support/parcel_families.h"
#include "support/sima_file.h"

namespace {

bool PositiveNumber(const char* text, unsigned long& value) {
    try {
        size_t used = 0;
        value = std::stoul(text, &used);
        return used == std::string(text).size() && value > 0;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

int main(int argc, char** argv) {
    unsigned long count = 1000, seed = 1;
    if (argc < 2 || argc > 4 || (argc > 2 && !PositiveNumber(argv[2], count)) || (argc > 3 && !PositiveNumber(argv[3], seed)) ||
        count > 1'000'000 || seed > UINT32_MAX) {
        std::fprintf(stderr, "usage: make_sheet_parcels OUT.sim [PARCELS [SEED]]\n");
        return 2;
    }
    const auto parcels = zelkan::sample::MixedParcels(static_cast<int>(count), static_cast<uint32_t>(seed));
    const std::string bytes = zelkan::sample::SimaFileOf(parcels, "sheet-parcels");
    std::ofstream out(argv[1], std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "make_sheet_parcels: cannot write %s\n", argv[1]);
        return 1;
    }
    std::map<std::string, std::pair<size_t, size_t>> families;  // parcels, corners
    for (const auto& f : parcels) {
        auto& [n, corners] = families[f.family];
        ++n;
        corners += f.parcel.corners.size();
    }
    for (const auto& [family, n] : families)
        std::printf("%-8s %5zu parcels %7zu corners\n", family.c_str(), n.first, n.second);
    return 0;
}
