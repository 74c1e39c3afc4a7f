#pragma once
// zelkan-cli's sheets: the printable sheet (求積図) of a measured parcel,
// and for a file of many parcels a sheet each and the page that lists them.
#include <string>
#include <vector>

#include "app/measurement_run.h"
#include "boundary/coordinate_files.h"
#include "cli/summary.h"
#include "output/parcel_index.h"
#include "output/sheet_input.h"
#include "registration/registration_figures.h"

namespace zelkan::cli {

// What every sheet of a run says in its title block beside the parcel.
struct SheetRun {
    std::string folder;  // where the sheets of a file go, with its separator
    std::string date;
    std::string method;
    std::string mode;
    // The survey's maker and day, and the 座標系 of the parcels whose file
    // does not name their own, as written.
    std::string surveyor;
    std::string surveyDate;
    std::string zone;
};

// The run's title-block texts; the folder is made when one is given. The
// 座標系 is the one the parcels' file names, the settings' where it names
// none.
SheetRun StartSheets(const std::string& folder, SearchMode searchMode, const SanshaSettings& settings,
                     const std::string& fileZone = "");

// The title block of a parcel's sheet: the run's texts, and the 地番区域 and
// 座標系 its file gives (parcel may be null), the zone as printed (第9系).
SheetTitle SheetTitleOf(const SheetRun& run, const std::string& parcelTitle, const ParcelRecord* parcel);

// Where a sheet's pages go: the first at path (X.svg), the next at X.p2.svg,
// X.p3.svg ...; and the HTML document that prints them all, X.html.
std::string SheetPagePath(const std::string& path, size_t page);
std::string SheetHtmlPath(const std::string& path);

// Writes the sheet of the last run's division (the area table's texts in
// table, the 行誤差 line under it) as its pages and its HTML document, and
// returns their paths, the HTML last. Corner names are those of the file's
// corners, when given; the registration figures go beside the area table,
// when given.
std::vector<std::string> WriteParcelSheet(const std::string& path, const SheetRun& run, const MeasurementState& state,
                                          const SanshaSettings& settings, const AreaTableValues& table,
                                          const std::string& parcelTitle, const std::string& rowErrorNote,
                                          const ParcelRecord* parcel, const RegistrationFigures* registration);

// The sheet of a parcel of a file, in the run's folder under the name its
// drawings have; returns the address of its HTML document as index.html
// beside out links it.
std::string WriteSheetOfFile(const SheetRun& run, const std::string& out, const std::string& fileName,
                             const MeasurementState& state, const SanshaSettings& settings,
                             const AreaTableValues& table, const std::string& rowErrorNote,
                             const ParcelRecord& parcel, const RegistrationFigures* registration);

// One row of the page from the parcel's row of summary.csv: the figures,
// the registration columns the page shows, its state and its coordinate
// system (its corners for the map are the caller's to give).
IndexRow IndexRowOf(const SummaryRow& summary);

// The columns index.html adds after the outcome: how far the rows stray
// and the registration figures, where a parcel has them.
std::vector<std::string> IndexExtras(const std::string& rowError, const RegistrationFigures* figures);

// index.html in out, for the file measured; the corners the rows show on
// the map are read while it is written.
std::string WriteParcelIndex(const std::string& out, const std::string& parcelFile, std::vector<IndexRow> rows);

}  // namespace zelkan::cli
