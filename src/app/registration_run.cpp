/*
 * Builds the coordinate-method registration figures of a parcel and writes them beside its 三斜
 * table. ParcelRegistration turns corners and arc segments into a coordinate table with the
 * settings' columns and joins it with the 三斜 table's printed area. LastRunRegistration feeds it
 * the last run's tables, scaled by the measuring scale's denominator, together with the area
 * table's result text. RegistrationPanelText and WriteRegistrationFiles both give nothing when the
 * table reports a problem, so a panel line or a file exists only for a usable table.
 */
#include "app/registration_run.h"

#include "geometry/text_helpers.h"
#include "output/coordinate_table_csv.h"
#include "output/coordinate_table_drawing.h"
#include "records/run_names.h"
#include "registration/registration_settings.h"

namespace zelkan {

RegistrationFigures ParcelRegistration(const std::vector<CoordinateCorner>& corners,
                                       const std::vector<CoordinateSegment>& segments, const SanshaSettings& settings,
                                       const std::string& sanshaAreaText, const RegistrationInput& input) {
    return RegistrationFiguresOf(CoordinateTableOf(corners, CoordinateColumnsOf(settings), segments), sanshaAreaText,
                                 input);
}

RegistrationFigures LastRunRegistration(const MeasurementState& state, const SanshaSettings& settings) {
    return ParcelRegistration(CornersOfTables(state.tables, settings.measureScaleDenom), SegmentsOfTables(state.tables),
                              settings, LastRunTableValues(state, settings).resultText, RegistrationInputOf(settings));
}

double AreaTableWidth(const SanshaSettings& s) {
    const int32_t characters = s.useHeron ? s.colHeronNo + s.colHeronA + s.colHeronB + s.colHeronC + s.colHeronMen
                                          : s.colSanshaNo + s.colSanshaTeihen + s.colSanshaTakasa + s.colSanshaMen;
    // Characters times the table's text height times the scale denominator: Sansha widths 4+8+8+10
    // = 30 characters at height 2.5 and scale 500 give 30 × 2.5 × 500 = 37500 drawing units.
    return characters * StrToReal(s.kyuMojiDaka) * s.scaleDenom;
}

std::string RegistrationPanelText(const RegistrationFigures& f) {
    if (!f.table.problem.empty()) return {};
    std::string text = "地積 " + DecimalString(f.coordinateChiseki);
    // The 三斜 figure is repeated in brackets only when it differs from the coordinate 地積; when the
    // two agree the line only says so.
    if (f.sanshaChiseki)
        text += f.chisekiAgree ? "（三斜と一致）" : "（三斜 " + DecimalString(*f.sanshaChiseki) + "）";
    if (f.sanshaWithin)
        text += std::string(" ") + PrecisionClassName(f.input.precision) + (*f.sanshaWithin ? " 公差内" : " 公差外");
    return text;
}

std::string CoordinateTableDrawingName(const std::string& runScript) { return DeriveName(runScript, "zahyo.dxf"); }
std::string CoordinateTableCsvName(const std::string& runScript) { return DeriveName(runScript, "zahyo.csv"); }

std::vector<std::string> WriteRegistrationFiles(const RegistrationFigures& f, const SanshaSettings& settings,
                                                const std::string& runScript) {
    if (!f.table.problem.empty()) return {};
    // The same sizes and layer as the area table it stands beside.
    const CoordinateTableStyle style{settings.kyuLayer, StrToReal(settings.kyuMojiDaka) * settings.scaleDenom,
                                     StrToReal(settings.kyuGyoDaka) * settings.scaleDenom};
    // The name is pushed first and written through back(), so each returned name is exactly the
    // one handed to its writer.
    std::vector<std::string> written{CoordinateTableDrawingName(runScript)};
    WriteCoordinateTable(f, written.back(), style);
    if (settings.zahyoCsv) {
        written.push_back(CoordinateTableCsvName(runScript));
        WriteCoordinateTableCsv(f, written.back());
    }
    return written;
}

}  // namespace zelkan
