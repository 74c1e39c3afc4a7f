/*
 * Builds the text summary that zelkan-cli prints for one parcel and the lines of summary.csv.
 * FormatSummary writes label rows padded to 12 display columns, then, when a table is given, the
 * aligned area table from FormatAreaTable, the difference and the row-error note. FormatAreaTable
 * settles every column width first: widths come from DisplayWidth over all cells and total rows,
 * and segment rows are merged in through AlignSegmentColumns before any line is written.
 * SummaryCsvHeading and SummaryCsvLine must keep the same column order, with CsvField quoting the
 * free-text fields.
 */
#include "cli/summary.h"

#include <algorithm>
#include <vector>

#include "cli/registration_report.h"
#include "engine/decimal_units.h"
#include "geometry/exact_format.h"
#include "geometry/text_helpers.h"

namespace zelkan::cli {

namespace {

// Code points inside these ranges count as two terminal columns in DisplayWidth; every other code
// point, combining marks included, counts as one.
bool IsWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6);
}

// Right-aligns text. Text already wider than width comes back whole, not cut: "面積" (4 columns)
// padded to 6 gains two leading spaces.
std::string PadLeft(std::string_view text, size_t width) {
    const size_t w = DisplayWidth(text);
    std::string padded(width > w ? width - w : 0, ' ');
    padded += text;
    return padded;
}

// Left-aligns; used for the 12-column labels of FormatSummary, so a label wider than 12 pushes its
// value right.
std::string PadRight(std::string_view text, size_t width) {
    const size_t w = DisplayWidth(text);
    return std::string(text) + std::string(width > w ? width - w : 0, ' ');
}


// How many divisions were stored, and whether the search was cut or never ran.
std::string DivisionCountNote(const RunResult& result) {
    // The order of checks matters: a skipped search reports its count whatever gathered says, and
    // a stopped run shows 中断, never 打ち切り.
    if (result.searchSkipped) return std::to_string(result.trisetnum) + "（形状の上位と面積差の上位、検索せず）";
    if (!result.gathered)
        return result.gatherRequested ? "集めず（候補三角形が多すぎます）" : "集めず（--divisions で記録）";
    const std::string count = std::to_string(result.trisetnum) + "（重複 " + std::to_string(result.dupnum) + "）";
    if (result.stopped) return count + " 中断";
    return result.searchComplete ? count : count + " 打ち切り";
}

// A factor as short as it is exact: 4, 2.5.
std::string FactorText(double factor) {
    // Six decimals are printed, then trailing zeros and a bare point are dropped: 2.5 gives
    // "2.500000", then "2.5"; 4 gives "4.000000", then "4.", then "4".
    std::string text = Trimmed(FormatFixed(6, factor));
    // Without a point, stripping zeros would turn "10" into "1".
    if (text.find('.') == std::string::npos) return text;
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text;
}

// What the segment rows add to the table's 合計, exactly from their printed
// areas: "+2.6682", "-0.0345".
std::string SegmentSumText(const AreaTableValues& v) {
    // Summed as decimal text rather than doubles, so the total matches the printed rows digit for
    // digit. A row whose printed area does not parse adds nothing.
    DecimalText sum;
    for (const AreaTableValues::SegmentRow& s : v.segments) {
        const std::optional<DecimalText> area = ParseDecimalText(PrintedSegmentArea(s));
        if (!area) continue;
        const int32_t decimals = std::max(sum.decimals, area->decimals);
        // Both terms are brought to the larger decimal count before adding: 1.25 and 0.125 add at
        // three decimals as 1250 + 125, giving 1.375.
        sum = DecimalText{UnitsAt(sum, decimals) + UnitsAt(*area, decimals), decimals};
    }
    const std::string text = DecimalString(sum);
    // A zero or positive sum gets an explicit "+", so the note always shows which way the segments
    // move the total.
    return text.front() == '-' ? text : "+" + text;
}

// The segment rows as text cells under a heading row of their own (none
// without arcs): 弓形, R, c, θ and the area as printed.
std::vector<std::vector<std::string>> SegmentCells(const AreaTableValues& v) {
    std::vector<std::vector<std::string>> cells;
    // No heading either, so FormatAreaTable prints no segment block and AlignSegmentColumns leaves
    // the table widths alone.
    if (v.segments.empty()) return cells;
    cells.push_back({"弓形", "R", "c", "θ", "面積"});
    for (const AreaTableValues::SegmentRow& s : v.segments)
        cells.push_back({s.name, Trimmed(s.radius), Trimmed(s.chord), Trimmed(s.angle), Trimmed(PrintedSegmentArea(s))});
    return cells;
}

// The widths of the segment rows' five cells, and the table's widened to
// hold them: the first and last cells are the table's first and last
// columns; R, c and θ take the three columns between where the table has
// three (Heron), else share the width of the two, the wider part widening
// the other.
std::vector<size_t> AlignSegmentColumns(const std::vector<std::vector<std::string>>& segments,
                                        std::vector<size_t>& widths) {
    std::vector<size_t> cells(5, 0);
    for (const auto& row : segments)
        for (size_t c = 0; c < cells.size(); ++c) cells[c] = std::max(cells[c], DisplayWidth(row[c]));
    // Returns the measured widths without touching the table widths when there are no segment
    // rows.
    if (segments.empty()) return cells;
    const size_t last = widths.size() - 1;
    widths[0] = std::max(widths[0], cells[0]);
    widths[last] = std::max(widths[last], cells[4]);
    // Five columns is the Heron layout (No., a, b, c, 面積), so R, c and θ each sit over a column of
    // their own.
    if (widths.size() == 5) {
        for (size_t c = 1; c <= 3; ++c) widths[c] = std::max(widths[c], cells[c]);
    } else {
        // Both spans count the two-space gaps. Example: table widths 4 and 6 give 12; segment
        // cells 3, 5 and 4 give 16, so the table's third column grows by 4 to 10.
        const size_t tableSpan = widths[1] + 2 + widths[2];
        const size_t segmentSpan = cells[1] + 2 + cells[2] + 2 + cells[3];
        if (segmentSpan > tableSpan) widths[2] += segmentSpan - tableSpan;
        else cells[3] += tableSpan - segmentSpan;
    }
    // Heron rows copy the widened middle widths so both kinds of row line up; in the other layout
    // R and c keep their own widths and θ has absorbed the difference.
    if (widths.size() == 5) std::copy(widths.begin() + 1, widths.begin() + 4, cells.begin() + 1);
    // The first and last cells take the table's widths, which may have grown above.
    cells[0] = widths[0];
    cells[4] = widths[last];
    return cells;
}

}  // namespace

std::string RowErrorText(const AreaTableValues& table) {
    // The worst ratio is printed to two decimals, followed by the count of rows beyond the bound.
    const RowErrorSummary rows = SummarizeRowErrors(table);
    return Trimmed(FormatFixed(2, rows.worstRatio)) + " 倍、限度を超える行 " + std::to_string(rows.rowsBeyond);
}

std::string RowErrorNote(const RunResult& result, const AreaTableValues& table, bool useHeron) {
    const RowBoundChoice& bound = result.rowBound;
    std::string note = RowErrorText(table) + "（倍率 " + FactorText(ReferenceFactor(bound.factor));
    // Catches zero, negative and NaN factors alike: the note closes after the factor, with no
    // removed count and no warning.
    if (!(bound.factor > 0)) {
        note += " として。限度は切）";
        return note;
    }
    if (bound.removed > 0) note += "、除外した候補 " + std::to_string(bound.removed);
    note += "）";
    // Warns only when some row is beyond the bound and no division stays within it; the Heron hint
    // also needs sanshaHonest.
    if (SummarizeRowErrors(table).rowsBeyond > 0 && !bound.honestDivision) {
        note += "。限度内の分割はありません";
        if (useHeron && bound.sanshaHonest) note += "。三斜 なら限度内で測れます";
    }
    return note;
}

size_t DisplayWidth(std::string_view utf8) {
    size_t width = 0;
    for (size_t n = 0; n < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[n]);
        size_t length = 1;
        char32_t c = lead;
        // The lead byte sets the sequence length and its payload bits. A stray continuation byte
        // (0x80–0xBF) falls through as a one-byte character of one column.
        if (lead >= 0xF0) length = 4, c = lead & 0x07;
        else if (lead >= 0xE0) length = 3, c = lead & 0x0F;
        else if (lead >= 0xC0) length = 2, c = lead & 0x1F;
        // Each continuation byte adds six bits: "面" is E9 9D A2, which decodes to a code point in
        // a wide range, so 2 columns. A sequence cut short at the end stops here, and n then
        // passes the size, which ends the loop.
        for (size_t k = 1; k < length && n + k < utf8.size(); ++k) c = (c << 6) | (static_cast<unsigned char>(utf8[n + k]) & 0x3F);
        width += IsWide(c) ? 2 : 1;
        n += length;
    }
    return width;
}

std::string FormatAreaTable(const AreaTableValues& v) {
    std::vector<std::vector<std::string>> rows;
    rows.push_back(v.heron ? std::vector<std::string>{"No.", "a", "b", "c", "面積"}
                           : std::vector<std::string>{"No.", "底辺", "高さ", "面積"});
    for (const auto& row : v.rows) {
        std::vector<std::string> cells{std::to_string(row.number)};
        for (const std::string& value : row.values) cells.push_back(Trimmed(value));
        rows.push_back(cells);
    }
    // 5 columns for Heron, 4 for base and height; total labels go in the second-last column and
    // their values in the last.
    const size_t columns = rows[0].size();
    std::vector<size_t> widths(columns, 0);
    const std::vector<std::pair<std::string, std::string>> totals =
        v.heron ? std::vector<std::pair<std::string, std::string>>{{"合計", v.totalText}, {"面積", v.resultText}}
                : std::vector<std::pair<std::string, std::string>>{
                      {"合計", v.totalText}, {"１/２", v.halfText}, {"面積", v.resultText}};
    for (const auto& row : rows)
        for (size_t c = 0; c < columns; ++c) widths[c] = std::max(widths[c], DisplayWidth(row[c]));
    for (const auto& [label, value] : totals) {
        widths[columns - 2] = std::max(widths[columns - 2], DisplayWidth(label));
        widths[columns - 1] = std::max(widths[columns - 1], DisplayWidth(Trimmed(value)));
    }
    const std::vector<std::vector<std::string>> segments = SegmentCells(v);
    const std::vector<size_t> segmentWidths = AlignSegmentColumns(segments, widths);
    // Every cell is right-aligned and cells are joined by two spaces, the same gap that
    // AlignSegmentColumns counts.
    const auto line = [](const std::vector<std::string>& cells, const std::vector<size_t>& cellWidths) {
        std::string out;
        for (size_t c = 0; c < cells.size(); ++c) {
            if (c > 0) out += "  ";
            out += PadLeft(cells[c], cellWidths[c]);
        }
        out += '\n';
        return out;
    };
    const auto mark = [](std::string& text, bool beyondBound) {
        // Inserted before the trailing newline, so it must run right after the row it marks has
        // been appended.
        if (beyondBound) text.insert(text.size() - 1, std::string("  ") + kRowBeyondBoundMark);
    };
    std::string text = line(rows[0], widths);
    for (size_t r = 1; r < rows.size(); ++r) {
        text += line(rows[r], widths);
        // rows[0] is the heading, so display row r belongs to v.rows[r - 1].
        mark(text, v.rows[r - 1].beyondBound);
    }
    for (size_t r = 0; r < segments.size(); ++r) {
        text += line(segments[r], segmentWidths);
        // segments[0] is the 弓形 heading and carries no mark.
        if (r > 0) mark(text, v.segments[r - 1].beyondBound);
    }
    for (const auto& [label, value] : totals) {
        // The other cells stay empty and pad to blanks, so labels line up under the second-last
        // column.
        std::vector<std::string> cells(columns);
        cells[columns - 2] = label;
        cells[columns - 1] = Trimmed(value);
        text += line(cells, widths);
    }
    return text;
}

std::string SelectionNote(const RunResult& result) {
    // Checked first: an uncovered parcel has no selection to call exact.
    if (result.outcome == RunOutcome::NotCovered) return "なし（筆全体を覆う分割がありません）";
    if (result.searchComplete) return "厳密（全分割を記録）";
    if (result.exactSelection) return "厳密（全分割から選択、記録は一部）";
    return "記録した分割から（厳密ではありません）";
}

std::string FormatSummary(const std::string& parcel, SearchMode searchMode, const RunResult& result,
                          const AreaTableValues* table) {
    const auto row = [](std::string_view label, const std::string& value) {
        std::string line = PadRight(label, 12);
        line += value;
        line += '\n';
        return line;
    };
    std::string text;
    text += row("筆", parcel);
    text += row("構成点", std::to_string(result.xynum) +
                              (result.droppedVertices > 0
                                   ? "（重複 " + std::to_string(result.droppedVertices) + " 点を除く）"
                                   : ""));
    text += row("座標面計値", Trimmed(FormatFixedWidth(0, 3, result.menkei)));
    // The segment sum is shown only when a table exists to parse printed areas from.
    if (result.segments > 0)
        text += row("弓形", std::to_string(result.segments) +
                              (table != nullptr ? "（合計に " + SegmentSumText(*table) + "）" : std::string()));
    const int32_t modeNumber = ModeNumber(searchMode);
    text += row("検索", std::to_string(modeNumber) + " " + SearchModeName(searchMode));
    text += row("候補三角形", std::to_string(result.tritempnum));
    // Division counts and the selection note appear only for modes that evaluate divisions.
    if (IsEvaluated(searchMode)) {
        text += row("分割", DivisionCountNote(result));
        text += row("選択", SelectionNote(result));
    }
    if (table != nullptr) {
        text += '\n';
        text += FormatAreaTable(*table);
        text += '\n';
        // Worked in long double from menkei and the parsed printed area; positive when the
        // coordinate area exceeds the table's.
        const long double difference = static_cast<long double>(result.menkei) - StrToReal(table->resultText);
        text += row("差", Trimmed(FormatFixedWidth(0, 3, difference)) + "（座標面計値 − 面積）");
        text += row("行誤差", RowErrorNote(result, *table, table->heron));
    }
    return text;
}

std::string CsvField(const std::string& text) {
    // Fields without a comma, quote, CR or LF pass unchanged. Otherwise quotes are doubled and the
    // whole is wrapped: a"b becomes "a""b".
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

std::string SummaryCsvHeading(bool withSegments) {
    // After the outcome: the plane-rectangular zone a SIMA file names (a
    // registry map's 座標系), the name the parcel's drawings begin with, how
    // far its rows stray, and the registration figures; last, so that readers
    // of the older files find their columns where they were, the number of
    // its curved sides' segments.
    return std::string("番号,名前,構成点,座標面積,表の合計,面積,差,モード,厳密,結果,系,図面,行誤差") +
           kRegistrationCsvHeadings + (withSegments ? ",弓形" : "");
}

std::string SummaryCsvLine(const SummaryRow& row, bool withSegments) {
    std::string line;
    bool first = true;
    // Puts a comma before every field except the first.
    const auto add = [&line, &first](const std::string& field) {
        if (!first) line += ',';
        first = false;
        line += field;
    };
    add(CsvField(row.number));
    add(CsvField(row.name));
    // Figure fields are written as given, not through CsvField.
    add(row.corners);
    add(row.coordinateArea);
    add(row.tableTotal);
    add(row.area);
    add(row.difference);
    add(std::to_string(ModeNumber(row.mode)));
    // An empty cell when no search ran, else はい or いいえ.
    add(row.exact ? std::string(*row.exact ? "はい" : "いいえ") : std::string());
    add(CsvField(row.outcome));
    add(CsvField(row.zone));
    add(CsvField(row.drawings));
    add(CsvField(row.rowError));
    // Each registration column brings its own comma.
    line += row.registration ? RegistrationCsvColumns(&*row.registration)
                             : ",,,,," + CsvField(row.precisionClass) + ",,";
    // Must follow the same withSegments as SummaryCsvHeading, or the rows would have a different
    // number of columns from the heading.
    if (withSegments) line.append(",").append(row.segments);
    return line + "\r\n";
}

}  // namespace zelkan::cli
