/*
 * Reads a DXF file as pairs of a group-code line and a value line, for every drawing reader.
 * DxfInteger parses a code or flag strictly. DxfPairReader::Next skips blank lines, parses the
 * code from the first word of its line, and takes the whole next line as the value. It also
 * records the value's line number so callers can name it in their errors.
 */
#include "boundary/dxf_pairs.h"

#include <charconv>

#include "geometry/errors.h"

namespace zelkan {

std::optional<int32_t> DxfInteger(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return std::nullopt;
    // The text is known to hold a non-blank here, so the trimmed view is never empty; " 10\t"
    // becomes "10".
    text = text.substr(first, text.find_last_not_of(" \t") + 1 - first);
    // from_chars takes a minus but no plus.
    if (text.front() == '+') {
        text.remove_prefix(1);
        // Once the plus is gone, from_chars would accept a following minus, so "+-5" and "++5" are
        // refused here; a lone "+" leaves nothing and is refused before front() could read past
        // it.
        if (text.empty() || text.front() == '+' || text.front() == '-') return std::nullopt;
    }
    int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "10.0" stops at the dot and "1e1" at the e, so end falls short and they are refused; a value
    // outside int32 fails with result_out_of_range.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string BulgeBeyondDoubleMessage(size_t vertex) {
    return "頂点 " + std::to_string(vertex) + " の円弧のふくらみ（グループ 42）が大きすぎます";
}

bool DxfPairReader::Next(int32_t& code, std::string& value) {
    std::string line;
    size_t first = std::string::npos;
    while (first == std::string::npos) {
        if (!lines_.Next(line)) return false;
        first = line.find_first_not_of(" \t");
    }
    // The code is the first word; what follows it on its line is passed over.
    const std::string_view rest = std::string_view(line).substr(first);
    const std::optional<int32_t> parsed = DxfInteger(rest.substr(0, rest.find_first_of(" \t")));
    if (!parsed)
        throw InputOutputError(fileName_,
                               "DXF の" + std::to_string(lines_.lineNumber()) + "行目のグループコードが整数ではありません");
    code = *parsed;
    if (!lines_.Next(value)) value.clear();
    valueLine_ = lines_.lineNumber();
    return true;
}

}  // namespace zelkan
