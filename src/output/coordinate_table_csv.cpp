/*
 * Builds the coordinate-method table as CSV text: the headings, a line per corner with its name,
 * x, y, difference and product, then the totals with their labels in the fourth field and figures
 * in the fifth. Segment lines and the parcel-area line appear only where the table has segments,
 * and 地積 always comes last. WriteCoordinateTableCsv writes nothing for a table with a problem
 * text, and otherwise hands the whole text to WriteFileAtomically.
 */
#include "output/coordinate_table_csv.h"

#include "geometry/file_io.h"

namespace zelkan {

namespace {

// Quoted where a corner's name holds a comma, a quote or a line end.
std::string Field(const std::string& text) {
    // Only texts (corner names and segment cells) pass through here. A text holding none of these
    // characters is returned as is; otherwise each quote is doubled and the whole is enclosed in
    // quotes, e.g. a"b becomes "a""b".
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

}  // namespace

std::string CoordinateTableCsv(const RegistrationFigures& f) {
    // The UTF-8 byte order mark that the header describes, placed before the headings.
    std::string csv = "\xEF\xBB\xBF";
    for (size_t c = 0; c < std::size(kCoordinateTableHeadings); ++c) {
        if (c > 0) csv += ',';
        csv += kCoordinateTableHeadings[c];
    }
    csv += "\r\n";
    for (const CoordinateTableRow& row : f.table.rows)
        csv += Field(row.name) + "," + TableText(row.x) + "," + TableText(row.y) + "," + TableText(row.difference) +
               "," + TableText(row.product) + "\r\n";
    // The three empty fields put the label in the fourth column and the figure in the fifth, under
    // the corner rows' difference and product.
    csv += ",,,倍面積," + TableText(f.table.doubleArea) + "\r\n";
    csv += ",,,面積," + TableText(f.table.chordArea) + "\r\n";
    for (const CoordinateSegmentRow& segment : f.table.segments) {
        const auto cells = SegmentRowCells(segment);
        for (size_t c = 0; c < cells.size(); ++c) csv.append(c > 0 ? "," : "").append(Field(cells[c]));
        csv += "\r\n";
    }
    if (!f.table.segments.empty())
        csv += ",,," + std::string(kParcelAreaLabel) + "," + TableText(f.table.area) + "\r\n";
    csv += ",,,地積," + DecimalString(f.coordinateChiseki) + "\r\n";
    return csv;
}

void WriteCoordinateTableCsv(const RegistrationFigures& f, const std::string& fileName) {
    if (!f.table.problem.empty()) return;
    WriteFileAtomically(fileName, CoordinateTableCsv(f));
}

}  // namespace zelkan
