/*
 * Builds the text of a SIMA file from filed parcels and converts it to code page 932 as the last
 * step. Every corner of every parcel is first written as an A01 point numbered by one running
 * count. Each parcel is then written as a D00 block whose B01 lines refer to its corners by those
 * numbers. The second pass resets the count and walks parcels and corners in the same order, and
 * that is what makes the B01 numbers match the A01 numbers.
 */
#include "support/sima_file.h"

#include <cstdint>

#include "geometry/cp932.h"

namespace zelkan::sample {

namespace {

// Whole centimetres as SIMA writes coordinates, to the millimetre.
std::string Decimal(int64_t centimetres) {
    // The magnitude is taken in unsigned arithmetic, so even the most negative int64 has one
    // without overflowing.
    const uint64_t magnitude = centimetres < 0 ? 0 - static_cast<uint64_t>(centimetres) : static_cast<uint64_t>(centimetres);
    // Example: -12345 cm gives magnitude 12345 and digits "450", so the result is "-123.450". The
    // third decimal is always 0 because the input is whole centimetres.
    const char cents[] = {static_cast<char>('0' + magnitude % 100 / 10), static_cast<char>('0' + magnitude % 10), '0'};
    return std::string(centimetres < 0 ? "-" : "").append(std::to_string(magnitude / 100)).append(".").append(cents, 3);
}

}  // namespace

std::string SimaFileOf(const std::vector<FiledParcel>& parcels, std::string_view title) {
    std::string text = std::string("G00,04,").append(title).append(",\r\nZ01,9,\r\nA00,\r\n");
    size_t number = 0;
    for (const FiledParcel& f : parcels) {
        for (size_t v = 0; v < f.parcel.corners.size(); ++v) {
            const TAcadPoint& c = f.parcel.corners[v];
            // X is north and Y east: the drawing's y, then its x.
            text.append("A01,").append(std::to_string(++number)).append(",").append(f.parcel.names[v]).append(",");
            text.append(Decimal(Centimetres(c.y))).append(",").append(Decimal(Centimetres(c.x))).append(",,\r\n");
        }
    }
    text.append("A99,\r\n");
    // Restart the numbering so that each B01 repeats the number its corner got as an A01.
    number = 0;
    for (size_t k = 0; k < parcels.size(); ++k) {
        const SurveyedParcel& p = parcels[k].parcel;
        text.append("D00,").append(std::to_string(k + 1)).append(",").append(parcels[k].name).append(",1,\r\n");
        for (size_t v = 0; v < p.corners.size(); ++v)
            text.append("B01,").append(std::to_string(++number)).append(",").append(p.names[v]).append(",\r\n");
        text.append("D99,\r\n");
    }
    return Utf8ToCp932(text);
}

}  // namespace zelkan::sample
