// The 座標系 as the files write it and as a sheet prints it.
#include "boundary/plane_zone.h"

#include <gtest/gtest.h>

#include <string>

namespace zelkan {
namespace {

TEST(PlaneZone, WhatTheFilesWriteIsPrintedAsTheZoneOrAsWritten) {
    const struct {
        const char* written;
        int zone;  // 0: none
        const char* printed;
    } cases[] = {
        // SIMA's Z01, padded or not, with a leading zero or not.
        {"9", 9, "第9系"}, {"09", 9, "第9系"}, {" 9 ", 9, "第9系"}, {"1", 1, "第1系"}, {"19", 19, "第19系"},
        {"009", 9, "第9系"},
        // The registry map's 座標系, and the ways a surveyor writes a zone.
        {"公共座標9系", 9, "第9系"}, {"公共座標19系", 19, "第19系"}, {"公共座標09系", 9, "第9系"},
        {"公共座標 9 系", 9, "第9系"}, {"第9系", 9, "第9系"}, {"9系", 9, "第9系"}, {"平面直角座標系第IX系", 9, "第9系"},
        {"平面直角座標9系", 9, "第9系"}, {"９", 9, "第9系"}, {"公共座標１２系", 12, "第12系"},
        {"\u30009\u3000", 9, "第9系"}, {"IX", 9, "第9系"}, {"第XIX系", 19, "第19系"}, {"ix", 9, "第9系"},
        {"Ⅸ", 9, "第9系"}, {"第ⅩⅢ系", 13, "第13系"}, {"ＩＸ", 9, "第9系"},
        // No plane-rectangular zone: as written, without the blanks around it.
        {"任意座標系", 0, "任意座標系"}, {" 任意座標系\u3000", 0, "任意座標系"}, {"0", 0, "0"}, {"20", 0, "20"},
        {"-9", 0, "-9"}, {"9.0", 0, "9.0"}, {"公共座標20系", 0, "公共座標20系"}, {"公共座標系", 0, "公共座標系"},
        {"第系", 0, "第系"}, {"9系9", 0, "9系9"}, {"IIII", 0, "IIII"}, {"XX", 0, "XX"},
        {"99999999999999999999", 0, "99999999999999999999"}, {"東京", 0, "東京"}, {"", 0, ""}, {"  ", 0, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PrintedZone(c.written), c.printed) << "[" << c.written << "]";
        EXPECT_EQ(PlaneZoneOf(c.written).value_or(0), c.zone) << "[" << c.written << "]";
    }
}

}  // namespace
}  // namespace zelkan
