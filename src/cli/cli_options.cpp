/*
 * Turns the program's arguments into a CommandLine and holds its usage text. A --help or -h
 * anywhere wins before anything else is looked at, while --version and the commands scan and
 * measure are chosen by the first argument alone. Measure options take their value from the next
 * argument or from after an "=". Each value is checked by a small parser that throws UsageError,
 * naming the option and the text it rejected.
 */
#include "cli/cli_options.h"

#include <charconv>
#include <cmath>

#include "boundary/plane_zone.h"
#include "engine/decimal_units.h"
#include "engine/search_mode.h"
#include "geometry/unicode_text.h"
#include "registration/area_tolerance.h"

namespace zelkan::cli {

namespace {

// Every mode by its number, two to a line.
std::string ModeLines() {
    // The continuation lines start with 20 spaces, the width of "  --mode N          ", so the
    // modes line up under "search mode"; a comma joins the two modes of a line, as each odd n
    // follows an even one.
    std::string lines = "  --mode N          search mode: ";
    for (int32_t n = 0; n < kSearchModeCount; ++n) {
        if (n > 0) lines += n % 2 == 0 ? ",\n                    " : ", ";
        lines += std::to_string(n) + " " + SearchModeName(SearchModeOf(n));
    }
    return lines + "\n";
}

const char* const kUsageHead =
    "Usage: zelkan-cli measure PARCEL.dxf [options]\n"
    "       zelkan-cli scan DRAWING.dxf [--layer NAME] [--ini FILE]\n"
    "       zelkan-cli --help | --version\n"
    "\n"
    "Measures a parcel by the 三斜 method from a DXF R12 export of its boundary:\n"
    "divides it into triangles, rounds every value by the surveyor's rules,\n"
    "writes the result drawing (res.dxf), the area table (seki.dxf) and the\n"
    "coordinate-method table (zahyo.dxf; zahyo.csv when the settings ask), and\n"
    "prints both tables, the 地積 as registered and the tolerance of the 精度区分.\n"
    "\n"
    "Options of measure (they override the settings file for this run):\n";

const char* const kUsageTail =
    "  --heron           Heron's formula (a, b, c)\n"
    "  --sansha          base and height (底辺, 高さ)\n"
    "  --start-no N      number of the first triangle\n"
    "  --time-limit MS   search time per first triangle in milliseconds, 0 for none\n"
    "  --records         write the measurement records (.xy .can .mem .tri .trw)\n"
    "  --divisions       also gather divisions beside the chosen one, as the viewers\n"
    "                    of the window program do (the records and --save-logs do)\n"
    "  --ini FILE        settings file (default: zelkan.Ini in the work folder)\n"
    "  --out DIR         folder for the files (default: the work folder)\n"
    "  --svg FILE        also write the parcel's sheet (地積測量図) as SVG pages of B4\n"
    "                    landscape (A3 for a parcel too large): FILE, FILE.p2.svg ...,\n"
    "                    and FILE.html that prints them all\n"
    "  --save-logs NAME  also save the run's logs under NAME (its extension replaced):\n"
    "                    .xy .can .mem .tri .trw and the evaluation log .trs\n"
    "  --row-bound F     rows of the area table may stray from their triangle's exact\n"
    "                    area by F times what rounding the lengths can explain\n"
    "                    (default 4; 0: no bound); the modes avoid triangles beyond it\n"
    "  --memory-limit SIZE  memory for the divisions found, in bytes or with K, M, G\n"
    "                    (default: a quarter of the memory, at most 4G); the search\n"
    "                    ends there and the divisions found are evaluated\n"
    "  --precision CLASS 精度区分 of the area tolerance: 甲一 甲二 甲三 乙一 乙二 乙三\n"
    "                    or なし (default: [座標求積] 精度区分 of the settings)\n"
    "  --registered AREA the 地積 on the register in m², to compare with the\n"
    "                    coordinate area within the tolerance\n"
    "  --surveyor NAME   作成者 on the sheets (default: [測量図] 作成者)\n"
    "  --survey-date DATE  測量年月日 on the sheets, as written: 令和8年12月1日 or\n"
    "                    2026-12-01 (default: [測量図] 測量年月日)\n"
    "  --zone N          座標系 on the sheets where the file names none: 1 to 19\n"
    "                    (printed 第N系) or 任意座標系 (default: [測量図] 座標系)\n"
    "\n"
    "PARCEL may also be a SIMA file (.sim: every 画地 is measured) or a coordinate\n"
    "list (\"点名,X,Y\" a line, X north): each parcel gets its own drawings, named\n"
    "after it, and summary.csv lists them all:\n"
    "  zelkan-cli measure lots.sim --out results\n"
    "A DXF drawing of any version with closed LWPOLYLINEs, or several closed\n"
    "polylines, is measured the same way, each polyline a parcel:\n"
    "  --layer NAME      only the closed polylines on this layer\n"
    "  --only NAME       measure only this parcel (its number or name; repeatable)\n"
    "  --svg-dir DIR     a sheet (地積測量図, SVG pages and HTML) of each parcel in DIR,\n"
    "                    and index.html beside summary.csv: every parcel, linked to its sheet\n"
    "  --continue-numbering  triangle numbers run on from one parcel to the next\n"
    "A registry map (地図XML, a zip of them, or a town's zip of zips) is measured\n"
    "so too, each 筆 with a 地番 a parcel named by it, in the map's own plane\n"
    "coordinates; summary.csv adds its 座標系 and 精度区分:\n"
    "  zelkan-cli measure town.zip --only 194-1 --out results\n"
    "\n"
    "scan prints the next triangle number: one more than the largest number on the\n"
    "label layer (--layer, default from the settings) of a DXF R12 drawing.\n"
    "\n"
    "Ctrl+C during the search keeps what was found so far; a second one ends the program.\n"
    "With a file of many parcels, Ctrl+C ends it after the parcels in hand, summary.csv\n"
    "listing those not measured.\n"
    "Exit codes: 0 measured, 1 nothing found or a capacity limit, 2 usage, 3 input or output error,\n"
    "130 a file of many parcels cut short by Ctrl+C.\n";

}  // namespace

// The mode list sits between the two fixed parts, so it always follows kSearchModeCount and
// SearchModeName.
std::string UsageText() { return kUsageHead + ModeLines() + kUsageTail; }

namespace {

// The whole text must be the number: from_chars takes no "+" sign, spaces or trailing characters,
// so "12x" and " 12" fail. low and high are inclusive, so --start-no 0 fails.
int32_t ParseInteger(const std::string& option, const std::string& text, int32_t low, int32_t high) {
    int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high)
        throw UsageError{option + " needs an integer from " + std::to_string(low) + " to " + std::to_string(high) +
                         ", not '" + text + "'"};
    return value;
}

uint64_t ParseSize(const std::string& option, const std::string& text) {
    uint64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [rest, ec] = std::from_chars(text.data(), end, value);
    uint64_t unit = 1;
    // One letter may follow the digits: "512M" is 512 times 2 to the 20th, 536870912 bytes. Two or
    // more letters, as in "512MB", or any other letter set unit to 0 and fail below.
    if (rest != end && rest + 1 == end) {
        switch (*rest) {
            case 'K': case 'k': unit = uint64_t{1} << 10; break;
            case 'M': case 'm': unit = uint64_t{1} << 20; break;
            case 'G': case 'g': unit = uint64_t{1} << 30; break;
            default: unit = 0; break;
        }
    } else if (rest != end) {
        unit = 0;
    }
    // Rejects text with no digits, zero, and anything over 2 to the 40th bytes. The bound is
    // tested as value > 2^40 / unit so the product cannot overflow: "1024G" passes and "1025G"
    // fails.
    if (ec != std::errc() || rest == text.data() || unit == 0 || value == 0 || value > (uint64_t{1} << 40) / unit)
        throw UsageError{option + " needs a size such as 512M, not '" + text + "'"};
    return value * unit;
}

// A factor of 0 or more, kept as the text the settings file would hold.
std::string ParseFactor(const std::string& option, const std::string& text) {
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The character check turns away what from_chars alone would accept, such as "1e3", "inf" or
    // any sign, so "-0" fails too; the text is returned, not the double.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !(value >= 0) || !std::isfinite(value) ||
        text.find_first_not_of("0123456789.") != std::string::npos)
        throw UsageError{option + " needs a number of 0 or more, not '" + text + "'"};
    return text;
}

// A text printed on the sheets as given: UTF-8 without control characters,
// which no drawing can show (and an SVG file cannot hold).
std::string ParsePrintedText(const std::string& option, const std::string& text) {
    for (size_t n = 0; n < text.size();) {
        char32_t c = 0;
        size_t length = 0;
        // Invalid UTF-8 fails, as do C0 controls (tab and line feeds included), DEL and the C1
        // range 0x80 to 0x9F.
        if (!DecodeUtf8(text, n, c, length) || c < 0x20 || (c >= 0x7F && c < 0xA0))
            throw UsageError{option + " needs a text to print: UTF-8 without control characters, not '" + text + "'"};
        n += length;
    }
    return text;
}

// A plane-rectangular zone in any way the files write one, or 任意座標系.
std::string ParseZone(const std::string& option, const std::string& text) {
    // Accepts whatever PlaneZoneOf recognizes, or exactly 任意座標系, and keeps the text as given.
    if (!PlaneZoneOf(text) && text != "任意座標系")
        throw UsageError{option + " needs a zone from 1 to 19 or 任意座標系, not '" + text + "'"};
    return text;
}

// Scan knows only --layer and --ini, each taking the next argument. The "--name=value" form is not
// split here, so "--layer=X" is reported as an unknown option.
CommandLine ParseScan(const std::vector<std::string>& args) {
    CommandLine cl;
    cl.action = CommandLine::Action::Scan;
    std::vector<std::string> positional;
    for (size_t n = 1; n < args.size(); ++n) {
        const std::string& arg = args[n];
        // Advances n past the value so the loop does not read it again as an argument; the value
        // may itself begin with "-".
        const auto value = [&]() -> const std::string& {
            if (n + 1 >= args.size()) throw UsageError{arg + " needs a value"};
            return args[++n];
        };
        if (arg == "--layer") {
            cl.scan.layer = value();
            if (cl.scan.layer.empty()) throw UsageError{"--layer needs a layer name"};
        } else if (arg == "--ini") {
            cl.scan.ini = value();
        } else if (arg.size() > 1 && arg[0] == '-') {
            throw UsageError{"unknown option '" + arg + "'"};
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.size() != 1) throw UsageError{"scan needs exactly one drawing file"};
    cl.scan.drawing = positional[0];
    return cl;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine cl;
    if (args.empty()) throw UsageError{"a command is needed"};
    // Checked over every argument first, so "measure x --mode x --help" returns the untouched
    // CommandLine without an error.
    for (const std::string& a : args) {
        if (a == "--help" || a == "-h") return cl;
    }
    // --version counts only as the first argument; anywhere else it is an unknown option.
    if (args[0] == "--version") {
        cl.action = CommandLine::Action::Version;
        return cl;
    }
    if (args[0] == "scan") return ParseScan(args);
    if (args[0] != "measure") throw UsageError{"unknown command '" + args[0] + "'"};
    cl.action = CommandLine::Action::Measure;
    MeasureOptions& m = cl.measure;

    std::vector<std::string> positional;
    for (size_t n = 1; n < args.size(); ++n) {
        std::string arg = args[n];
        std::string value;
        bool inlineValue = false;
        // Only arguments starting with "--" are split, at their first "=": "--out=a=b" gives the
        // option --out and the value "a=b", and an empty value after "=" stays empty.
        if (arg.rfind("--", 0) == 0) {
            const size_t eq = arg.find('=');
            if (eq != std::string::npos) {
                value = arg.substr(eq + 1);
                arg = arg.substr(0, eq);
                inlineValue = true;
            }
        }
        // The value is stored in value in both forms, so the messages of --precision and
        // --registered below can quote it after the call.
        const auto needValue = [&]() -> const std::string& {
            if (inlineValue) return value;
            if (n + 1 >= args.size()) throw UsageError{arg + " needs a value"};
            value = args[++n];
            return value;
        };
        // Flags reject "--heron=1" and the like, and without "=" they take nothing from the
        // arguments that follow.
        const auto noValue = [&] {
            if (inlineValue) throw UsageError{arg + " takes no value"};
        };
        if (arg == "--mode") {
            m.mode = ParseInteger(arg, needValue(), 0, kSearchModeCount - 1);
        } else if (arg == "--heron") {
            noValue();
            m.heron = true;
        } else if (arg == "--sansha") {
            noValue();
            m.heron = false;
        } else if (arg == "--start-no") {
            // --start-no runs from 1 to 1000000000; --time-limit below allows 0, the search
            // without a limit, up to the largest int32_t.
            m.startNo = ParseInteger(arg, needValue(), 1, 1000000000);
        } else if (arg == "--time-limit") {
            m.timeLimit = ParseInteger(arg, needValue(), 0, 2147483647);
        } else if (arg == "--records") {
            noValue();
            m.records = true;
        } else if (arg == "--divisions") {
            noValue();
            m.divisions = true;
        } else if (arg == "--ini") {
            m.ini = needValue();
        } else if (arg == "--out") {
            m.out = needValue();
        } else if (arg == "--svg") {
            m.svg = needValue();
        } else if (arg == "--svg-dir") {
            m.svgDir = needValue();
        } else if (arg == "--save-logs") {
            m.saveLogs = needValue();
        } else if (arg == "--memory-limit") {
            m.memoryLimit = ParseSize(arg, needValue());
        } else if (arg == "--layer") {
            m.layer = needValue();
        } else if (arg == "--row-bound") {
            m.rowBound = ParseFactor(arg, needValue());
        } else if (arg == "--only") {
            // Repeatable: every --only adds one more name.
            m.only.push_back(needValue());
        } else if (arg == "--precision") {
            const std::optional<PrecisionClass> c = PrecisionClassOfName(needValue());
            if (!c) throw UsageError{"--precision needs 甲一, 甲二, 甲三, 乙一, 乙二, 乙三 or なし, not '" + value + "'"};
            m.precision = PrecisionClassNumber(*c);
        } else if (arg == "--registered") {
            // The area must parse as DecimalText with units not below 0; the text is kept as
            // written, not the parsed value.
            const std::optional<DecimalText> area = ParseDecimalText(needValue());
            if (!area || area->units < 0) throw UsageError{"--registered needs an area in m², not '" + value + "'"};
            m.registered = value;
        } else if (arg == "--surveyor") {
            m.surveyor = ParsePrintedText(arg, needValue());
        } else if (arg == "--survey-date") {
            m.surveyDate = ParsePrintedText(arg, needValue());
        } else if (arg == "--zone") {
            m.zone = ParseZone(arg, needValue());
        } else if (arg == "--continue-numbering") {
            noValue();
            m.continueNumbering = true;
        } else if (arg == "--") {
            // Everything after "--" is a positional argument, even when it starts with "-".
            positional.insert(positional.end(), args.begin() + static_cast<std::ptrdiff_t>(n) + 1, args.end());
            break;
        } else if (arg.size() > 1 && arg[0] == '-') {
            throw UsageError{"unknown option '" + arg + "'"};
        } else {
            positional.push_back(arg);
        }
    }
    // Zero files and several files fail alike: measure takes exactly one, and options may come
    // before or after it.
    if (positional.size() != 1) throw UsageError{"measure needs exactly one parcel file"};
    m.parcel = positional[0];
    return cl;
}

}  // namespace zelkan::cli
