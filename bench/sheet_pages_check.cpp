// Every sheet of a file of many parcels laid out and checked page by page
// as printed (nothing beyond the frame, no text under the smallest size, no
// text on another or on a line), with the time the sheets take beside the
// measuring: the parcels of every family, as make_sheet_parcels writes them.
//
// Usage: sheet_pages_check [PARCELS [SEED]]   (1000 and 1 by default)
// Prints each fault but a leader passing under a label, and exits 1 where
// there is one; with ZELKAN_SHEET_TIMES set, each sheet's time too.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "app/measurement_run.h"
#include "app/registration_run.h"
#include "output/sheet_input.h"
#include "output/sheet_layout.h"
#include "output/svg_sheet.h"
#include "support/parcel_families.h"
#include "support/sheet_check.h"

namespace {

using Clock = std::chrono::steady_clock;

// Turns a steady-clock duration into seconds as a double, for the totals and for each sheet's
// time.
double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

}  // namespace

// Measures each generated parcel in shape mode, lays out and draws its sheet, and counts the page
// faults two ways: all faults, and all but a leader passing under a label.
int main(int argc, char** argv) {
    using namespace zelkan;
    const int count = argc > 1 ? std::atoi(argv[1]) : 1000;
    const uint32_t seed = argc > 2 ? static_cast<uint32_t>(std::atoi(argv[2])) : 1;
    // A name prefix, not a folder: with "sheet_pages_check.scr" added it gives one run script path
    // in the temp folder, reused by every parcel, so each run's files take the place of the last
    // one's.
    const std::string folder = (std::filesystem::temp_directory_path() / "zelkan-sheet-pages-").string();
    size_t sheets = 0, pages = 0, faults = 0, faultsBesideLeaders = 0, detailed = 0, failed = 0;
    // The count for each family of sheets with at least one page where the strict check found a
    // fault.
    std::map<std::string, size_t> sheetsWithLeadersUnder;
    Clock::duration measuring{}, drawing{};
    for (const sample::FiledParcel& filed : sample::MixedParcels(count, seed)) {
        // Each parcel gets its own state, so nothing from the previous parcel's tables reaches
        // this one.
        auto state = std::make_unique<MeasurementState>();
        SanshaSettings settings;
        settings.useHeron = true;
        RunRequest request;
        request.corners = filed.parcel.corners;
        request.searchMode = SearchMode::Shape;
        // No gathering beside the selection: the time measured is the selection's, not the
        // viewers' search.
        request.gather = false;
        request.runScript = folder + "sheet_pages_check.scr";
        SilentSearchControl control;
        SteadyMillisecondClock clock;
        const Clock::time_point start = Clock::now();
        const RunResult result = MeasureParcel(*state, settings, request, control, clock);
        const Clock::time_point measured = Clock::now();
        measuring += measured - start;
        // A parcel that was not drawn has no table to put on a sheet; it counts as not measured
        // and not as a sheet.
        if (result.outcome != RunOutcome::Drawn) {
            ++failed;
            continue;
        }
        // Read from the state of this run, so it must come before the next parcel's measuring.
        const AreaTableValues table = LastRunTableValues(*state, settings);
        RunRounding rounding;
        TakeRoundingRules(settings, rounding);
        SheetInput sheet = SheetInputOf(state->tables, table, rounding, settings.measureScaleDenom,
                                        CornerNamesInTableOrder(state->tables, filed.parcel.corners, filed.parcel.names));
        sheet.title.parcel = filed.name;
        for (SheetBlock& block : RegistrationBlocks(LastRunRegistration(*state, settings))) sheet.blocks.push_back(std::move(block));
        const SheetLayout layout = LayOutSheet(sheet);
        const std::vector<SheetPageMarkup> markup = SheetPages(sheet, layout);
        std::string html = SheetHtml(sheet, layout, markup);
        // Counted from the end of measuring, so the drawing time covers the table values, layout,
        // page markup and HTML.
        const Clock::duration took = Clock::now() - measured;
        drawing += took;
        if (std::getenv("ZELKAN_SHEET_TIMES") != nullptr)
            std::printf("%s %s %zu corners: %.3f s, %zu pages\n", filed.name.c_str(), filed.family.c_str(),
                        filed.parcel.corners.size(), Seconds(took), markup.size());
        ++sheets;
        pages += markup.size();
        // Counts the sheets whose layout has details, printed as "drawn in parts".
        detailed += layout.details.empty() ? 0 : 1;
        bool under = false;
        // k is zero-based, so the first page prints as page 1.
        for (size_t k = 0; k < markup.size(); ++k) {
            const SheetPageMarkup& page = markup[k];
            const auto strict = test::SheetPageFaults(page.elements, layout.frame, kSheetSmallestText);
            // Set by a fault of any kind on the strict check, not only by a leader under a label.
            under = under || !strict.empty();
            // The final true leaves out a leader passing under a label; only these faults are
            // printed and decide the exit code.
            const auto beside = test::SheetPageFaults(page.elements, layout.frame, kSheetSmallestText, true);
            faults += strict.size();
            faultsBesideLeaders += beside.size();
            for (const std::string& f : beside)
                std::printf("%s (%s), page %zu: %s\n", filed.name.c_str(), filed.family.c_str(), k + 1, f.c_str());
        }
        if (under) ++sheetsWithLeadersUnder[filed.family];
    }
    std::printf("%zu sheets (%zu not measured), %zu pages, %zu drawn in parts\n", sheets, failed, pages, detailed);
    std::printf("faults: %zu, of which %zu not a leader passing under a label\n", faults, faultsBesideLeaders);
    for (const auto& [family, count] : sheetsWithLeadersUnder)
        std::printf("sheets with a leader passing under a label: %zu %s\n", count, family.c_str());
    std::printf("measuring %.2f s, laying out and drawing the sheets %.2f s\n", Seconds(measuring), Seconds(drawing));
    // Exits 1 only for faults other than a leader under a label, so sheets that only have such
    // leaders still pass.
    return faultsBesideLeaders > 0 ? 1 : 0;
}
