// zelkan-cli's options of the survey drawing: taken as written, refused with
// the reason where no sheet could print them.
#include "cli/cli_options.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace zelkan::cli {
namespace {

// The option's value as parsed, or the usage error's message.
struct Parsed {
    // Each field stays empty when its option is absent from the command line, so a test can tell
    // an absent option from one given as an empty text.
    std::optional<std::string> surveyor, surveyDate, zone;
    std::string error;
};

// Puts the measure command and an input file first, so the options are parsed as if they followed
// "measure a.sim"; a usage error leaves all three fields empty and keeps its message in error.
Parsed Parse(const std::vector<std::string>& options) {
    std::vector<std::string> args = {"measure", "a.sim"};
    args.insert(args.end(), options.begin(), options.end());
    Parsed parsed;
    try {
        const MeasureOptions m = ParseCommandLine(args).measure;
        // Copies the three options out of the parsed measure options; error stays empty when
        // parsing succeeds.
        parsed.surveyor = m.surveyor, parsed.surveyDate = m.surveyDate, parsed.zone = m.zone;
    } catch (const UsageError& e) {
        parsed.error = e.message;
    }
    return parsed;
}

TEST(CliOptions, TheSurveyDrawingsItemsAreTakenAsWritten) {
    const Parsed none = Parse({});
    EXPECT_FALSE(none.surveyor || none.surveyDate || none.zone) << "the settings' apply";

    const Parsed given = Parse({"--surveyor", "土地家屋調査士　山田 太郎", "--survey-date=令和8年12月1日", "--zone", "09"});
    EXPECT_EQ(given.error, "");
    EXPECT_EQ(given.surveyor, "土地家屋調査士　山田 太郎");
    EXPECT_EQ(given.surveyDate, "令和8年12月1日");
    EXPECT_EQ(given.zone, "09");
    // The date is kept as text in whatever form it is given, here an ISO date beside the era date
    // above.
    EXPECT_EQ(Parse({"--survey-date", "2026-12-01"}).surveyDate, "2026-12-01");
    EXPECT_EQ(Parse({"--surveyor", ""}).surveyor, "") << "an empty one blanks the settings' for the run";
    // Zone numbers, written zone names and full-width digits are each kept exactly as given; none
    // is rewritten into another form.
    for (const char* zone : {"1", "19", "公共座標9系", "第IX系", "９", "任意座標系"})
        EXPECT_EQ(Parse({"--zone", zone}).zone, zone) << zone;
}

TEST(CliOptions, ASurveyDrawingsItemNoSheetCanPrintIsRefused) {
    // Refused cases include zones outside 1 to 19, an empty or unknown zone, a missing value, and
    // texts with line breaks, control characters or bytes that the message treats as not UTF-8.
    const struct {
        std::vector<std::string> options;
        const char* error;
    } cases[] = {
        {{"--zone", "0"}, "--zone needs a zone from 1 to 19 or 任意座標系, not '0'"},
        {{"--zone", "20"}, "--zone needs a zone from 1 to 19 or 任意座標系, not '20'"},
        {{"--zone", ""}, "--zone needs a zone from 1 to 19 or 任意座標系, not ''"},
        {{"--zone", "東京"}, "--zone needs a zone from 1 to 19 or 任意座標系, not '東京'"},
        {{"--zone"}, "--zone needs a value"},
        {{"--surveyor"}, "--surveyor needs a value"},
        {{"--surveyor", "山田\n太郎"}, "--surveyor needs a text to print: UTF-8 without control characters"},
        {{"--surveyor", "\x8E\x52\x93\x63"}, "--surveyor needs a text to print: UTF-8 without control characters"},
        {{"--survey-date", "令和8年\x01"}, "--survey-date needs a text to print: UTF-8 without control characters"},
        {{"--survey-date", "\xC2\x85"}, "--survey-date needs a text to print: UTF-8 without control characters"},
    };
    for (const auto& c : cases) {
        const std::string error = Parse(c.options).error;
        // rfind at position 0 only checks that the message begins with the expected text, so a
        // longer message with more detail still passes.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.options.front() << ": " << error;
    }
}

}  // namespace
}  // namespace zelkan::cli
