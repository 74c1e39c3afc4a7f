/*
 * Formats a parcel's registration figures as aligned console text and as summary.csv fields.
 * Padding is by display width rather than bytes, so full-width Japanese labels line up.
 * FormatCoordinateTable first collects every cell as a string, then measures each column's widest
 * cell and right-aligns. FormatRegistration prints only the lines whose figures are known.
 * RegistrationCsvColumns always yields seven comma-prefixed fields, matching
 * kRegistrationCsvHeadings, filled or empty.
 */
#include "cli/registration_report.h"

#include <algorithm>
#include <array>
#include <vector>

#include "cli/summary.h"

namespace zelkan::cli {

namespace {

constexpr size_t kLabelWidth = 14;

// Text wider than width gets no blanks and is not cut; left=true puts the blanks first, which
// right-aligns the text.
std::string Padded(std::string_view text, size_t width, bool left) {
    const size_t w = DisplayWidth(text);
    const std::string blanks(width > w ? width - w : 0, ' ');
    return left ? blanks + std::string(text) : std::string(text) + blanks;
}

std::string Line(std::string_view label, const std::string& value) {
    // Labels are left-aligned in a 14-column field so the values start in one column.
    return Padded(label, kLabelWidth, false) + value + "\n";
}

// A difference without the zeros its decimals end in (two decimals kept).
std::string DifferenceText(const DecimalText& a, const DecimalText& b) {
    DecimalText d = Difference(a, b);
    while (d.decimals > 2 && d.units % 10 == 0) d = DecimalText{d.units / 10, d.decimals - 1};
    return DecimalString(d);
}

}  // namespace

std::string FormatCoordinateTable(const RegistrationFigures& f) {
    // With a problem, prints only the reason, with no table.
    if (!f.table.problem.empty()) return "座標求積表なし: " + f.table.problem + "\n";
    constexpr size_t kColumns = std::size(kCoordinateTableHeadings);
    std::vector<std::array<std::string, kColumns>> rows;
    rows.push_back({});
    // The first row holds the headings so that they count toward the column widths.
    for (size_t c = 0; c < kColumns; ++c) rows.back()[c] = kCoordinateTableHeadings[c];
    for (const CoordinateTableRow& r : f.table.rows)
        rows.push_back({r.name, TableText(r.x), TableText(r.y), TableText(r.difference), TableText(r.product)});
    // Total lines fill just the last two columns, label then value, leaving the name and
    // coordinate columns blank.
    const auto total = [&rows](const char* label, const std::string& value) {
        rows.push_back({});
        rows.back()[kColumns - 2] = label;
        rows.back()[kColumns - 1] = value;
    };
    total("倍面積", TableText(f.table.doubleArea));
    total("面積", TableText(f.table.chordArea));
    // Segment rows and the parcel-area total appear only when some sides are arcs.
    if (!f.table.segments.empty()) {
        for (const CoordinateSegmentRow& s : f.table.segments) rows.push_back(SegmentRowCells(s));
        total(kParcelAreaLabel, TableText(f.table.area));
    }
    total("地積", DecimalString(f.coordinateChiseki));
    // Widths come from every row, totals included, before anything is printed.
    std::array<size_t, kColumns> widths{};
    for (const auto& row : rows)
        for (size_t c = 0; c < kColumns; ++c) widths[c] = std::max(widths[c], DisplayWidth(row[c]));
    std::string text = "座標求積表\n";
    for (const auto& row : rows) {
        std::string line;
        // Two spaces separate the columns, and each cell is right-aligned to its column width.
        for (size_t c = 0; c < kColumns; ++c) line += (c > 0 ? "  " : "") + Padded(row[c], widths[c], true);
        text += line + "\n";
    }
    return text;
}

std::string FormatRegistration(const RegistrationFigures& f, SearchMode searchMode) {
    // Without a table there is nothing to say here; FormatCoordinateTable already gives the
    // reason.
    if (!f.table.problem.empty()) return {};
    std::string text;
    text += Line("地積（座標）", DecimalString(f.coordinateChiseki) + "（" + LandClassName(f.input.landClass) + "）");
    if (f.sanshaChiseki) {
        text += Line("地積（三斜）",
                     DecimalString(*f.sanshaChiseki) + (f.chisekiAgree ? "（座標と一致）" : "（座標と異なる）"));
        // What the area modes are after: a division that registers the coordinate 地積.
        if (f.chisekiAgree && IsAreaMode(searchMode))
            text += Line("", "選択した分割の地積は座標の地積と一致します");
    }
    // With no tolerance, the within-tolerance lines are skipped entirely.
    if (!f.tolerance) {
        text += Line("精度区分", "なし（公差を比べません）");
        return text;
    }
    text += Line("精度区分", std::string(PrecisionClassName(f.input.precision)) + "（公差 " +
                                 DecimalString(*f.tolerance) + " m²）");
    if (f.sanshaWithin)
        text += Line("公差内", std::string(YesNo(*f.sanshaWithin)) + "（三斜 − 座標 " +
                                   DifferenceText(*f.sanshaArea, f.table.area) + "）");
    // A known registeredWithin is taken to mean a registered area was given, since it is
    // dereferenced here.
    if (f.registeredWithin)
        text += Line("登記地積", DecimalString(*f.input.registeredArea) + "　公差内 " + YesNo(*f.registeredWithin) +
                                     "（座標 − 登記 " + DifferenceText(f.table.area, *f.input.registeredArea) + "）");
    return text;
}

std::string RegistrationCsvColumns(const RegistrationFigures* f) {
    // Seven empty fields keep the CSV columns aligned with the headings.
    if (f == nullptr || !f->table.problem.empty()) return ",,,,,,,";
    const auto verdict = [](const std::optional<bool>& v) { return v ? std::string(YesNo(*v)) : std::string(); };
    std::string columns;
    const auto add = [&columns](const std::string& value) {
        columns += ',';
        columns += value;
    };
    add(TableText(f->table.doubleArea));
    add(DecimalString(f->coordinateChiseki));
    add(f->sanshaChiseki ? DecimalString(*f->sanshaChiseki) : std::string());
    // Agreement is meaningful only beside a sansha figure, so it stays empty without one.
    add(f->sanshaChiseki ? std::string(YesNo(f->chisekiAgree)) : std::string());
    add(PrecisionClassName(f->input.precision));
    add(f->tolerance ? DecimalString(*f->tolerance) : std::string());
    add(verdict(f->sanshaWithin));
    return columns;
}

}  // namespace zelkan::cli
