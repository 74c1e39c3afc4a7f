/*
 * Builds the printable 求積図 of measured parcels and the index page that lists a file's parcels.
 * StartSheets gathers the run-wide title texts once: the folder with its separator, the day's
 * date, the method, the mode and the zone. SheetTitleOf merges those texts with one parcel's
 * district and zone. WriteParcelSheet turns the measurement tables into a laid-out sheet and
 * writes each page as SVG, then one HTML document, and returns their paths with the HTML last.
 * WriteSheetOfFile relies on that order to turn the HTML path into a link relative to the index
 * folder. IndexRowOf and IndexExtras build the index rows that WriteParcelIndex writes out.
 */
#include "cli/parcel_sheets.h"

#include <filesystem>

#include "boundary/plane_zone.h"
#include "cli/summary.h"
#include "engine/decimal_units.h"
#include "geometry/file_io.h"
#include "output/sheet_input.h"
#include "output/sheet_layout.h"
#include "output/svg_sheet.h"
#include "records/work_folder.h"

namespace zelkan::cli {

namespace {

// tm_year counts from 1900 and tm_mon from 0, hence the additions; the numbers carry no zero
// padding.
std::string DateOf(const std::tm& t) {
    return std::to_string(t.tm_year + 1900) + "年" + std::to_string(t.tm_mon + 1) + "月" + std::to_string(t.tm_mday) +
           "日";
}

// Takes the text after the last slash or backslash, or the whole path when there is none; a path
// ending in a separator gives an empty name.
std::string FileNamePart(const std::string& path) {
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

SheetRun StartSheets(const std::string& folder, SearchMode searchMode, const SanshaSettings& settings,
                     const std::string& fileZone) {
    SheetRun run;
    if (!folder.empty()) {
        run.folder = folder;
        // The separator is added only when missing, so sheet paths can be built as folder + name;
        // an empty folder stays empty and sheets go under the bare file name.
        if (run.folder.back() != '/' && run.folder.back() != '\\') run.folder += '/';
        ForceDirectories(run.folder);
    }
    SystemLocalClock clock;
    // The date is read once per run, so every sheet of a file carries the same day.
    run.date = DateOf(clock.Now());
    run.method = settings.useHeron ? "ヘロン" : "三斜";
    run.mode = std::to_string(ModeNumber(searchMode)) + " " + SearchModeName(searchMode);
    run.surveyor = settings.surveyor;
    run.surveyDate = settings.surveyDate;
    // A zone named by the parcels' file overrides the settings' zone.
    run.zone = fileZone.empty() ? settings.zone : fileZone;
    return run;
}

SheetTitle SheetTitleOf(const SheetRun& run, const std::string& parcelTitle, const ParcelRecord* parcel) {
    // The parcel's own zone wins only when it is non-empty; a null parcel also gives an empty
    // district.
    const bool ownZone = parcel != nullptr && !parcel->zone.empty();
    return SheetTitle{parcelTitle,
                      run.method,
                      run.mode,
                      run.date,
                      parcel != nullptr ? parcel->district : std::string(),
                      PrintedZone(ownZone ? parcel->zone : run.zone),
                      run.surveyDate,
                      run.surveyor};
}

namespace {

// The sheet's path without its .svg, where it has one.
std::string SheetStem(const std::string& path) {
    // Only ".svg" and ".SVG" are stripped, and only when something precedes them, so a path that
    // is just ".svg" keeps it.
    const bool svg = path.size() > 4 && (path.ends_with(".svg") || path.ends_with(".SVG"));
    return path.substr(0, svg ? path.size() - 4 : path.size());
}

}  // namespace

std::string SheetPagePath(const std::string& path, size_t page) {
    // Page 0 keeps the path exactly; for example, page 1 of "A/1001.svg" becomes "A/1001.p2.svg".
    if (page == 0) return path;
    // Not "-2": a parcel's sheet is named after its 地番, and 1001-2 is the next parcel's.
    return SheetStem(path) + ".p" + std::to_string(page + 1) + ".svg";
}

// "A/1001.svg" gives "A/1001.html"; a path without .svg simply gets ".html" appended.
std::string SheetHtmlPath(const std::string& path) { return SheetStem(path) + ".html"; }

std::vector<std::string> WriteParcelSheet(const std::string& path, const SheetRun& run, const MeasurementState& state,
                                          const SanshaSettings& settings, const AreaTableValues& table,
                                          const std::string& parcelTitle, const std::string& rowErrorNote,
                                          const ParcelRecord* parcel, const RegistrationFigures* registration) {
    // Names are used only when the parcel gives them, and they are reordered to match the order of
    // the tables' corners.
    const std::vector<std::string> names =
        parcel != nullptr && !parcel->cornerNames.empty()
            ? CornerNamesInTableOrder(state.tables, parcel->corners, parcel->cornerNames)
            : std::vector<std::string>{};
    RunRounding rounding;
    TakeRoundingRules(settings, rounding);
    SheetInput sheet = SheetInputOf(state.tables, table, rounding, settings.measureScaleDenom, names);
    sheet.title = SheetTitleOf(run, parcelTitle, parcel);
    // The note goes on the first block, so SheetInputOf must yield at least one block.
    if (!rowErrorNote.empty()) sheet.blocks.front().notes.push_back("行誤差 " + rowErrorNote);
    // Registration blocks follow the area-table blocks, so the layout places them after it.
    if (registration != nullptr)
        for (SheetBlock& block : RegistrationBlocks(*registration)) sheet.blocks.push_back(std::move(block));
    const SheetLayout layout = LayOutSheet(sheet);
    const std::vector<SheetPageMarkup> pages = SheetPages(sheet, layout);
    std::vector<std::string> written;
    for (size_t k = 0; k < pages.size(); ++k) {
        written.push_back(SheetPagePath(path, k));
        WriteFileAtomically(written.back(), StandaloneSvg(pages[k]));
    }
    // The HTML is pushed last; WriteSheetOfFile takes it with back().
    written.push_back(SheetHtmlPath(path));
    WriteFileAtomically(written.back(), SheetHtml(sheet, layout, pages));
    return written;
}

std::string WriteSheetOfFile(const SheetRun& run, const std::string& out, const std::string& fileName,
                             const MeasurementState& state, const SanshaSettings& settings,
                             const AreaTableValues& table, const std::string& rowErrorNote, const ParcelRecord& parcel,
                             const RegistrationFigures* registration) {
    const std::string path = run.folder + fileName + ".svg";
    // The title is the number alone when the name is empty or repeats it, otherwise "number name".
    const std::string title = parcel.name.empty() || parcel.name == parcel.number ? parcel.number
                                                                                    : parcel.number + " " + parcel.name;
    const std::string page = WriteParcelSheet(path, run, state, settings, table, title, rowErrorNote, &parcel,
                                              registration).back();
    std::error_code ec;
    // The link starts from out, or from the current folder when out is empty; an error or a
    // non-relative result falls to the absolute address below.
    const std::filesystem::path relative =
        std::filesystem::proximate(PathFromUtf8(page), PathFromUtf8(out.empty() ? "." : out), ec);
    if (!ec && relative.is_relative()) {
        const std::u8string address = relative.generic_u8string();
        return RelativeAddress(std::string(address.begin(), address.end()));
    }
    // No way from the page to the sheet but the whole path (another drive).
    const std::u8string absolute = std::filesystem::absolute(PathFromUtf8(page), ec).generic_u8string();
    return FileAddress(std::string(absolute.begin(), absolute.end()));
}

IndexRow IndexRowOf(const SummaryRow& summary) {
    IndexRow row;
    row.number = summary.number;
    row.name = summary.name;
    row.corners = summary.corners;
    row.coordinateArea = summary.coordinateArea;
    row.tableTotal = summary.tableTotal;
    row.area = summary.area;
    row.difference = summary.difference;
    row.outcome = summary.outcome;
    // Unmeasured rows are Failed; measured rows are Clean only when exact is known and true, and
    // NotExact when it is false or unknown.
    row.state = !summary.measured()                   ? IndexRow::State::Failed
                : summary.exact.value_or(false)       ? IndexRow::State::Clean
                                                      : IndexRow::State::NotExact;
    row.extra = IndexExtras(summary.rowError, summary.registration ? &*summary.registration : nullptr);
    // As a sheet prints it, so that "9" and 公共座標9系 are one map.
    row.zone = PrintedZone(summary.zone);
    return row;
}

// There are always four columns, matching the headings WriteParcelIndex sets; the registration
// ones stay empty without figures or when the table has a problem.
std::vector<std::string> IndexExtras(const std::string& rowError, const RegistrationFigures* figures) {
    std::vector<std::string> extras{rowError, "", "", ""};
    if (figures == nullptr || !figures->table.problem.empty()) return extras;
    extras[1] = DecimalString(figures->coordinateChiseki);
    if (figures->sanshaChiseki) extras[2] = DecimalString(*figures->sanshaChiseki);
    if (figures->sanshaWithin) extras[3] = YesNo(*figures->sanshaWithin);
    return extras;
}

std::string WriteParcelIndex(const std::string& out, const std::string& parcelFile, std::vector<IndexRow> rows) {
    ParcelIndex index;
    index.title = FileNamePart(parcelFile);
    index.extraHeadings = {"行誤差", "地積（座標）", "地積（三斜）", "公差内"};
    index.rows = std::move(rows);
    // out is appended to directly, so it must already end in a separator (or be empty).
    const std::string path = out + "index.html";
    WriteFileAtomically(path, ParcelIndexHtml(index));
    return path;
}

}  // namespace zelkan::cli
