// What a sheet's title block says of the survey: the parcel's file first,
// then the settings (which hold the command line's values).
#include "cli/parcel_sheets.h"

#include <gtest/gtest.h>

#include <string>

#include "settings/sansha_settings.h"

namespace zelkan::cli {
namespace {

TEST(SheetTitle, TheFileGivesTheDistrictAndTheZoneAndTheSettingsTheRest) {
    SanshaSettings settings;
    settings.surveyor = "土地家屋調査士　山田 太郎";
    settings.surveyDate = "令和8年12月1日";
    settings.zone.push_back('3');  // not = "3": mingw's GCC 12 takes that for an overlapping copy
    ParcelRecord listed;  // a coordinate list's or a SIMA file's parcel: no zone or district of its own
    listed.number = "1";
    ParcelRecord mapped;  // a registry map's
    mapped.number = "194-1";
    mapped.district = "作草部町";
    mapped.zone = "公共座標9系";
    ParcelRecord free = mapped;
    free.zone = "任意座標系";
    const struct {
        const char* what;
        const ParcelRecord* parcel;
        std::string settingsZone;
        std::string fileZone;
        const char* district;
        const char* zone;
    } cases[] = {
        {"one parcel of a drawing", nullptr, "3", "", "", "第3系"},
        {"a SIMA file naming its zone", &listed, "3", "09", "", "第9系"},
        {"a SIMA file without Z01", &listed, "公共座標3系", "", "", "第3系"},
        {"a registry map's 筆, its archive of mixed zones", &mapped, "3", "", "作草部町", "第9系"},
        {"a registry map's 筆 in the map's own axes", &free, "3", "公共座標9系", "作草部町", "任意座標系"},
        {"nothing named anywhere", &listed, "", "", "", ""},
        {"settings written by hand", nullptr, " 第Ⅸ系 ", "", "", "第9系"},
        {"a zone no sheet can print as one", nullptr, "東京", "", "", "東京"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        settings.zone = c.settingsZone;
        const SheetRun run = StartSheets("", SearchMode::Closest, settings, c.fileZone);
        const SheetTitle title = SheetTitleOf(run, "194-1", c.parcel);
        EXPECT_EQ(title.parcel, "194-1");
        EXPECT_EQ(title.method, "ヘロン");
        EXPECT_EQ(title.mode, "1 面計測値に最も近い");
        EXPECT_EQ(title.date, run.date);
        EXPECT_EQ(title.district, c.district);
        EXPECT_EQ(title.zone, c.zone);
        EXPECT_EQ(title.surveyor, "土地家屋調査士　山田 太郎");
        EXPECT_EQ(title.surveyDate, "令和8年12月1日");
    }
}

}  // namespace
}  // namespace zelkan::cli
