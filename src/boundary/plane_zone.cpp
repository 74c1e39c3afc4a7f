/*
 * Reads a plane-rectangular zone from how files write it. Folded first normalises the text: it
 * drops blanks, maps full-width digits and letters to ASCII and spells the Roman numeral signs
 * out. PlaneZoneOf then strips an optional system prefix, 第 and 系, and ZoneNumber accepts 1 to 19
 * in decimal or Roman numerals. PrintedZone formats a recognised zone as 第n系, or else returns the
 * text trimmed.
 */
#include "boundary/plane_zone.h"

#include <algorithm>
#include <array>

#include "geometry/unicode_text.h"

namespace zelkan {

namespace {

// The zones' numbers in Roman numerals, as the official notice writes them.
constexpr std::array<std::string_view, 19> kRomanZones = {
    "I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X",
    "XI", "XII", "XIII", "XIV", "XV", "XVI", "XVII", "XVIII", "XIX"};

// U+3000 is the full-width ideographic space.
bool IsBlank(char32_t c) { return c == U' ' || c == U'\t' || c == U'\u3000'; }

// The text in the letters the zone is read in: blanks gone, full-width
// digits and Latin letters as ASCII, the Roman numeral signs (Ⅰ .. Ⅻ,
// ⅰ .. ⅻ) spelt out, Roman letters in capitals. Empty for text that is no
// UTF-8.
std::string Folded(std::string_view text) {
    std::string out;
    for (size_t n = 0; n < text.size();) {
        char32_t c = 0;
        size_t length = 0;
        // Any byte that is not UTF-8 makes the result empty, which ZoneNumber refuses.
        if (!DecodeUtf8(text, n, c, length)) return {};
        n += length;
        if (IsBlank(c)) continue;
        if (c >= U'０' && c <= U'９') c = U'0' + (c - U'０');
        if (c >= U'Ａ' && c <= U'Ｚ') c = U'A' + (c - U'Ａ');
        if (c >= U'ａ' && c <= U'ｚ') c = U'a' + (c - U'ａ');
        // Only i, v and x are raised to capitals, so "ix" reads as IX while other lower-case
        // letters stay as they are.
        if (c == U'i' || c == U'v' || c == U'x') c = c - U'a' + U'A';
        // Ⅰ to Ⅻ are consecutive code points for 1 to 12, so the offset indexes the table: Ⅸ
        // becomes "IX". Zones 13 to 19 have no single sign and must be spelt in letters.
        if (c >= U'Ⅰ' && c <= U'Ⅻ') {
            out += kRomanZones[c - U'Ⅰ'];
        } else if (c >= U'ⅰ' && c <= U'ⅻ') {
            out += kRomanZones[c - U'ⅰ'];
        } else {
            AppendUtf8(out, c);
        }
    }
    return out;
}

bool TakePrefix(std::string_view& s, std::string_view prefix) {
    if (!s.starts_with(prefix)) return false;
    s.remove_prefix(prefix.size());
    return true;
}

std::optional<int> ZoneNumber(std::string_view s) {
    if (s.empty()) return std::nullopt;
    if (s.find_first_not_of("0123456789") == std::string_view::npos) {
        while (s.size() > 1 && s.front() == '0') s.remove_prefix(1);
        // More than two digits cannot be 1 to 19, and stopping here keeps the sum below from
        // overflowing.
        if (s.size() > 2) return std::nullopt;
        int zone = 0;
        for (char c : s) zone = zone * 10 + (c - '0');
        if (zone >= 1 && zone <= static_cast<int>(kRomanZones.size())) return zone;
        return std::nullopt;
    }
    for (size_t k = 0; k < kRomanZones.size(); ++k)
        if (s == kRomanZones[k]) return static_cast<int>(k) + 1;
    return std::nullopt;
}

std::string_view WithoutBlanksAround(std::string_view s) {
    // begin and end are byte offsets of the first non-blank character and just past the last one.
    // A byte that does not decode counts as one non-blank byte and is kept.
    size_t begin = s.size(), end = 0;
    for (size_t n = 0; n < s.size();) {
        char32_t c = 0;
        size_t length = 1;
        if (!DecodeUtf8(s, n, c, length)) {
            c = 0;
            length = 1;
        }
        if (!IsBlank(c)) {
            begin = std::min(begin, n);
            end = n + length;
        }
        n += length;
    }
    return begin < end ? s.substr(begin, end - begin) : std::string_view();
}

}  // namespace

std::optional<int> PlaneZoneOf(std::string_view written) {
    const std::string folded = Folded(written);
    std::string_view s = folded;
    // The longer 平面直角座標系 is tried before 平面直角座標. Otherwise its 系 would be left in front of 第 and
    // the zone would not be found.
    for (const std::string_view prefix : {"公共座標", "平面直角座標系", "平面直角座標"})
        if (TakePrefix(s, prefix)) break;
    TakePrefix(s, "第");
    // 任意座標系 loses its 系 and leaves 任意座標, which holds no number, so it names no zone.
    if (s.ends_with("系")) s.remove_suffix(std::string_view("系").size());
    return ZoneNumber(s);
}

std::string PrintedZone(std::string_view written) {
    // "０９" and "IX" both print as "第9系".
    if (const std::optional<int> zone = PlaneZoneOf(written)) return std::string("第").append(std::to_string(*zone)).append("系");
    return std::string(WithoutBlanksAround(written));
}

}  // namespace zelkan
