// Parcels read from SIMA files and coordinate lists written here.
#include "boundary/coordinate_files.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "geometry/cp932.h"
#include "geometry/errors.h"
#include "support/test_files.h"

namespace zelkan {
namespace {

// A SIMA file as survey software writes it: padded fields, CP932 names,
// B01 by number and by name, an unknown point, a parcel of two corners, and
// no D99 after the last parcel.
const char* const kSima =
    "G00,04,筆界確認,\r\n"
    "Z01, 9 ,\r\n"
    "A00,\r\n"
    "A01, 1 , 北１ , -11990.000 , -33990.000 ,,\r\n"
    "A01,2,北２,-11990.000,-33970.000,12.5,\r\n"
    "A01,3,南１,-11970.000,-33970.000,,\r\n"
    "A01,4,南２,-11970.000,-33990.000,,\r\n"
    "A99,\r\n"
    "D00,1,一番,1,\r\n"
    "B01,1,北１,\r\n"
    "C03,1,2,20.000,90.0000,\r\n"
    "B01,,北２,\r\n"
    "B01,3,南１,\r\n"
    "B01,4,南２,\r\n"
    "B01,1,北１,\r\n"
    "D99,\r\n"
    "D00,2,二番,1,\r\n"
    "B01,1,北１,\r\n"
    "B01,77,どこにもない,\r\n"
    "B01,3,南１,\r\n"
    "D99,\r\n"
    "D00,3,三番,1,\r\n"
    "B01,1,北１,\r\n"
    "B01,2,北２\n";

// Reads the same sample twice, first re-encoded to CP932 and then as UTF-8. It checks the zone,
// the three parcels and the problem text that each broken parcel carries, since a broken parcel
// does not stop the read.
TEST(CoordinateFiles, EveryParcelOfASimaFile) {
    test::ScratchFolder folder;
    // Utf8ToCp932 turns the source text into the encoding survey software writes, and
    // KindOfParcelFile has to recognise SIMA from those bytes alone.
    const std::string path = folder.Write("lots.sim", Utf8ToCp932(kSima));
    EXPECT_EQ(KindOfParcelFile(path), ParcelFileKind::Sima);
    const CoordinateFile file = ReadSimaFile(path);
    // The Z01 field " 9 " comes back as the bare "9", so the padding around fields is trimmed.
    EXPECT_EQ(file.zone, "9");
    // All three parcels are kept, although two of them are broken: for an unknown point or too few
    // corners the reader records a problem on that parcel instead of throwing.
    ASSERT_EQ(file.parcels.size(), 3u);
    // The C03 record between the first two B01 lines adds no corner: only the B01 lines become
    // corners, and the last one repeats the first.
    const ParcelRecord& first = file.parcels[0];
    EXPECT_EQ(first.number, "1");
    EXPECT_EQ(first.name, "一番");
    EXPECT_TRUE(first.problem.empty()) << first.problem;
    ASSERT_EQ(first.corners.size(), 4u);  // the repeated first corner closes it
    // X is north: the drawing's y.
    EXPECT_EQ(first.corners[0].x, -33990.0L);
    // Point 北１ has X -11990 and Y -33990 in its A01 line, so its corner reads x -33990, y -11990.
    EXPECT_EQ(first.corners[0].y, -11990.0L);
    EXPECT_EQ(first.corners[1].x, -33970.0L);  // found by its name
    // The coordinate-method table names each corner as the file does: by the
    // point's name, whether B01 gave its number or its name; the closing
    // repeat goes with its name.
    EXPECT_EQ(first.cornerNames, (std::vector<std::string>{"北１", "北２", "南１", "南２"}));
    // The second parcel names point 77, which no A01 defines, and its problem quotes that point's
    // name.
    EXPECT_NE(file.parcels[1].problem.find("どこにもない"), std::string::npos) << file.parcels[1].problem;
    // The third parcel has two B01 corners and ends at the end of the file with no D99, no
    // trailing comma and a bare LF. It is still a parcel, and its problem counts the 2 points.
    EXPECT_NE(file.parcels[2].problem.find("2 点"), std::string::npos) << file.parcels[2].problem;
    // The same file in UTF-8 reads the same.
    const CoordinateFile utf8 = ReadSimaFile(folder.Write("lots-utf8.sim", kSima));
    EXPECT_EQ(utf8.parcels[0].name, "一番");
    EXPECT_EQ(utf8.parcels[0].corners.size(), 4u);
}

// A coordinate that is not a number stops the whole read with InputOutputError, unlike the
// per-parcel problems above.
TEST(CoordinateFiles, APointWhoseCoordinatesAreNoNumbersNamesItsLine) {
    test::ScratchFolder folder;
    const std::string path = folder.Write("bad.sim", "G00,04,x,\r\nA00,\r\nA01,1,P,abc,1.0,,\r\n");
    try {
        ReadSimaFile(path);
        // Getting here means nothing was thrown, which fails the test.
        FAIL() << "read";
    } catch (const InputOutputError& e) {
        EXPECT_NE(std::string(e.what()).find("3 行目"), std::string::npos) << e.what();
    }
}

TEST(CoordinateFiles, ACoordinateListWithOrWithoutItsHeaderInEitherEncoding) {
    test::ScratchFolder folder;
    const std::string text = "点名,X,Y\r\n北１,-11990.0,-33990.0\r\n北２,-11990.0,-33970.0\r\n南１,-11970.0,-33970.0\r\n";
    // There are three byte forms of one list: UTF-8 with its header, CP932 with its header, and
    // the text after the first line feed, which has no header. In that last form the first point
    // row must be read as a corner, not dropped as a header.
    for (const std::string& bytes : {text, Utf8ToCp932(text), text.substr(text.find('\n') + 1)}) {
        const std::string path = folder.Write("lot.csv", bytes);
        EXPECT_EQ(KindOfParcelFile(path), ParcelFileKind::CoordinateList);
        const CoordinateFile file = ReadCoordinateList(path);
        ASSERT_EQ(file.parcels.size(), 1u);
        // A list has no parcel name of its own, so the file name without its extension becomes it:
        // lot.csv gives lot.
        EXPECT_EQ(file.parcels[0].name, "lot");
        ASSERT_EQ(file.parcels[0].corners.size(), 3u);
        // 南１ is X -11970, Y -33970, and the list swaps them just as SIMA does, so x is the list's
        // Y.
        EXPECT_EQ(file.parcels[0].corners[2].x, -33970.0L);
        EXPECT_EQ(file.parcels[0].corners[2].y, -11970.0L);
        EXPECT_EQ(file.parcels[0].cornerNames, (std::vector<std::string>{"北１", "北２", "南１"}));
    }
    // A row whose X is not a number refuses the whole file rather than putting a problem on the
    // parcel.
    const std::string bad = folder.Write("bad.csv", "点名,X,Y\r\nP1,1,2\r\nP2,x,2\r\n");
    EXPECT_THROW(ReadCoordinateList(bad), InputOutputError);
}

TEST(CoordinateFiles, ClosedPolylinesOfADrawingOnALayer) {
    test::ScratchFolder folder;
    // Builds a heavy POLYLINE: group 8 is the layer, 66 says VERTEX entities follow, and 70 is the
    // flag (1 closed, 0 open). Four VERTEX corners of a 10 x 10 square starting at x0 follow, and
    // SEQEND ends it.
    const auto square = [](const char* layer, int closed, double x0) {
        std::string dxf = std::string("  0\r\nPOLYLINE\r\n  8\r\n") + layer + "\r\n 66\r\n1\r\n 70\r\n" +
                          std::to_string(closed) + "\r\n";
        for (const auto& [x, y] : {std::pair{x0, 0.0}, {x0 + 10, 0.0}, {x0 + 10, 10.0}, {x0, 10.0}})
            dxf += "  0\r\nVERTEX\r\n 10\r\n" + std::to_string(x) + "\r\n 20\r\n" + std::to_string(y) + "\r\n";
        return dxf + "  0\r\nSEQEND\r\n";
    };
    // Four squares, at x 0, 20, 40 and 60: three on the layer spelt with \U+ escapes, the one at
    // 40 open, and one on layer X.
    const std::string path = folder.Write(
        "lots.dxf", "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n" + square("\\U+7b46\\U+754c", 1, 0) + square("X", 1, 20) +
                        square("\\U+7b46\\U+754c", 0, 40) + square("\\U+7b46\\U+754c", 1, 60) +
                        "  0\r\nENDSEC\r\n  0\r\nEOF\r\n");
    // Closed polylines in the entity section call for the polyline reader.
    EXPECT_TRUE(NeedsPolylineReader(path, ""));
    const CoordinateFile all = ReadDxfPolylines(path, "");
    EXPECT_EQ(all.parcels.size(), 3u);  // the open one is no parcel
    // Naming the layer leaves out the square on X, and the open square is dropped as before, so
    // the squares at 0 and 60 remain; the second starts at x 60.
    const CoordinateFile onLayer = ReadDxfPolylines(path, "筆界");
    ASSERT_EQ(onLayer.parcels.size(), 2u);
    EXPECT_EQ(onLayer.parcels[1].corners.size(), 4u);
    EXPECT_EQ(onLayer.parcels[1].corners[0].x, 60.0L);
}

TEST(CoordinateFiles, ACadExportIsNoCoordinateFile) {
    test::ScratchFolder folder;
    const std::string path = folder.Write("parcel.dxf", "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n");
    // An entity section with nothing in it is still detected as a drawing, though no polyline
    // reader is wanted for it.
    EXPECT_EQ(KindOfParcelFile(path), ParcelFileKind::BoundaryDxf);
    EXPECT_FALSE(NeedsPolylineReader(path, ""));
    // The polylines of block definitions are none of the drawing's parcels.
    const std::string polyline = "  0\r\nPOLYLINE\r\n 70\r\n1\r\n  0\r\nVERTEX\r\n 10\r\n0\r\n 20\r\n0\r\n  0\r\nSEQEND\r\n";
    const std::string withBlocks = folder.Write(
        "with-blocks.dxf", "  0\r\nSECTION\r\n  2\r\nBLOCKS\r\n  0\r\nBLOCK\r\n" + polyline + polyline +
                               "  0\r\nENDBLK\r\n  0\r\nENDSEC\r\n  0\r\nSECTION\r\n  2\r\nENTITIES\r\n" + polyline +
                               "  0\r\nENDSEC\r\n  0\r\nEOF\r\n");
    EXPECT_FALSE(NeedsPolylineReader(withBlocks, ""));
}

// What a reader made of a file, or the message it refused it with.
template <typename Read>
std::string MessageOf(Read read) {
    try {
        read();
    } catch (const RunError& e) {
        return e.what();
    }
    // A read that succeeds returns this marker, which no expected message contains, so Contains
    // reports it.
    return "(read)";
}

std::string Contains(const std::string& text, const std::string& part) {
    // Returns empty when part occurs, so EXPECT_EQ(..., "") passes silently and otherwise prints
    // both texts side by side.
    return text.find(part) != std::string::npos ? "" : "「" + part + "」 not in 「" + text + "」";
}

// A 10 x 10 square as each kind of file writes it, one of its numbers
// replaced by the text given.
std::string SimaSquare(const std::string& x3) {
    // x3 is written as P3's X, the north, which the reader turns into the third corner's y. With
    // 10.000 the four corners make the square (0, 0), (10, 0), (10, 10), (0, 10).
    return "G00,04,x,\r\nA00,\r\nA01,1,P1,0.000,0.000,,\r\nA01,2,P2,0.000,10.000,,\r\nA01,3,P3," + x3 +
           ",10.000,,\r\nA01,4,P4,10.000,0.000,,\r\nA99,\r\nD00,1,lot,1,\r\nB01,1,P1,\r\nB01,2,P2,\r\nB01,3,P3,\r\n"
           "B01,4,P4,\r\nD99,\r\n";
}
// The same corners as SimaSquare, with no header row; x3 is again P3's X.
std::string ListSquare(const std::string& x3) { return "P1,0.0,0.0\r\nP2,0.0,10.0\r\nP3," + x3 + ",10.0\r\nP4,10.0,0.0\r\n"; }
// An LWPOLYLINE with group 90 giving 4 vertices; x3 is the y (group 20) of the third vertex,
// closed is group 70's text and layer is group 8. The defaults give a closed square on layer 0.
std::string LightSquare(const std::string& x3, const std::string& closed = "1", const char* layer = "0") {
    return std::string("  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nLWPOLYLINE\r\n  8\r\n") + layer +
           "\r\n 90\r\n4\r\n 70\r\n" + closed + "\r\n 10\r\n0.0\r\n 20\r\n0.0\r\n 10\r\n10.0\r\n 20\r\n0.0\r\n 10\r\n10.0\r\n 20\r\n" +
           x3 + "\r\n 10\r\n0.0\r\n 20\r\n10.0\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
}
// The same square as a heavy POLYLINE with flag 70 = 1 and no layer or 66 group; x3 is the third
// VERTEX's y.
std::string HeavySquare(const std::string& x3) {
    std::string dxf = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nPOLYLINE\r\n 70\r\n1\r\n";
    for (const auto& [x, y] : {std::pair<std::string, std::string>{"0", "0"}, {"10", "0"}, {"10", x3}, {"0", "10"}})
        dxf += "  0\r\nVERTEX\r\n 10\r\n" + x + "\r\n 20\r\n" + y + "\r\n";
    return dxf + "  0\r\nSEQEND\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
}

CoordinateFile ReadAnyParcelFile(const std::string& path) {
    // Dispatches on the kind detected from the bytes. A drawing, or any kind the switch does not
    // list, goes to the polyline reader with no layer filter.
    switch (KindOfParcelFile(path)) {
        case ParcelFileKind::Sima: return ReadSimaFile(path);
        case ParcelFileKind::CoordinateList: return ReadCoordinateList(path);
        case ParcelFileKind::BoundaryDxf: break;
    }
    return ReadDxfPolylines(path, "");
}

// Each of the four readers must turn 1e400 and -1e400, which overflow double, into infinities of
// the matching sign and never into zero; 10.0 checks the ordinary path.
TEST(CoordinateFiles, ACoordinateBeyondEveryDoubleIsNeverReadAsZero) {
    test::ScratchFolder folder;
    const struct {
        const char* name;
        std::string (*square)(const std::string&);
    } kinds[] = {{"lot.sim", SimaSquare}, {"lot.csv", ListSquare}, {"lot.dxf", [](const std::string& v) {
                                                                          return LightSquare(v);
                                                                      }},
                 {"heavy.dxf", HeavySquare}};
    for (const auto& kind : kinds) {
        for (const char* text : {"1e400", "-1e400", "10.0"}) {
            SCOPED_TRACE(std::string(kind.name) + " " + text);
            // Each case rewrites the same file name, so every read sees only the current text.
            const CoordinateFile file = ReadAnyParcelFile(folder.Write(kind.name, kind.square(text)));
            ASSERT_EQ(file.parcels.size(), 1u);
            ASSERT_EQ(file.parcels[0].corners.size(), 4u);
            const TAcadPoint& third = file.parcels[0].corners[2];
            // The third corner's north (SIMA and lists) or drawing y.
            const long double value = third.y;
            // For the two overflow texts, the infinity must be negative exactly when the text
            // starts with a minus.
            if (std::string(text) == "10.0")
                EXPECT_EQ(value, 10.0L);
            else
                EXPECT_TRUE(std::isinf(value) && (value < 0) == (text[0] == '-')) << static_cast<double>(value);
        }
    }
}

TEST(CoordinateFiles, AFirstLineWithANumberInItIsABrokenCornerNotAHeader) {
    test::ScratchFolder folder;
    const std::string rest = "P2,0.0,10.0\r\nP3,10.0,10.0\r\nP4,10.0,0.0\r\n";
    // In these four first lines, 1O has a letter O, nan is no usable number, one line has only two
    // fields, and the last ends in an exponent with no digits.
    for (const char* first : {"1,1O.000,0.000", "P1,nan,0", "P1,0.0", "P1,0.0,1e"}) {
        const std::string message = MessageOf([&] { ReadCoordinateList(folder.Write("lot.csv", first + std::string("\r\n") + rest)); });
        EXPECT_EQ(Contains(message, "1 行目: 「点名,X,Y」の行ではありません"), "") << first;
    }
    // Even the one-field line "name" is taken as a header, and all four point rows after it are
    // read.
    for (const char* header : {"点名,X,Y", "No,X（北）,Y（東）", "name"}) {
        const CoordinateFile file = ReadCoordinateList(folder.Write("lot.csv", header + std::string("\r\nP1,0.0,0.0\r\n") + rest));
        EXPECT_EQ(file.parcels.at(0).corners.size(), 4u) << header;
    }
}

TEST(CoordinateFiles, APointDefinedTwiceWithOtherCoordinatesNamesBothLines) {
    test::ScratchFolder folder;
    const std::string points = "G00,04,x,\r\nA00,\r\nA01,1,P1,0.000,0.000,,\r\nA01,2,P2,0.000,10.000,,\r\n"
                               "A01,3,P3,10.000,10.000,,\r\nA01,4,P4,10.000,0.000,,\r\n";
    const std::string parcel = "D00,1,lot,1,\r\nB01,1,P1,\r\nB01,2,P2,\r\nB01,3,P3,\r\nB01,4,P4,\r\nD99,\r\n";
    const std::string byName = "D00,1,lot,1,\r\nB01,,P1,\r\nB01,,P2,\r\nB01,,P3,\r\nB01,,P4,\r\nD99,\r\n";
    // Two redefinitions conflict: the same number 3, or number 9 under the same name when the
    // corners are named by name, where the message then shows an empty number. The same
    // coordinates again, or a name clash while the corners go by number, are accepted.
    const struct {
        std::string text;
        const char* problem;  // empty: measured as the square
    } cases[] = {
        {points + "A01,3,P3,20.000,20.000,,\r\n" + parcel, "11 行目の点 3 P3 の座標が 5 行目と 7 行目で異なります"},
        {points + "A01,9,P3,20.000,20.000,,\r\n" + byName, "11 行目の点  P3 の座標が 5 行目と 7 行目で異なります"},
        // The same point twice, and a name repeated where corners are named by number.
        {points + "A01,3,P3,10.000,10.000,,\r\n" + parcel, ""},
        {points + "A01,9,P3,20.000,20.000,,\r\n" + parcel, ""},
        // A point defined after the parcel that names it.
        {"G00,04,x,\r\n" + parcel + points.substr(9), ""},
    };
    // In the last case points.substr(9) drops the G00 record, so the point records come after D99,
    // following an empty line, and must still resolve.
    for (const auto& c : cases) {
        const CoordinateFile file = ReadSimaFile(folder.Write("lots.sim", c.text));
        ASSERT_EQ(file.parcels.size(), 1u);
        const ParcelRecord& lot = file.parcels[0];
        EXPECT_EQ(lot.problem, c.problem) << c.text;
        // An empty expected problem means the lot was measured, with its third corner at (10, 10).
        if (*c.problem == '\0') {
            ASSERT_EQ(lot.corners.size(), 4u);
            EXPECT_EQ(lot.corners[2].x, 10.0L);
            EXPECT_EQ(lot.corners[2].y, 10.0L);
        } else {
            // A conflicting corner is missing from the corners, but placed and unknown corners
            // together must still number four, one for each B01 line.
            EXPECT_EQ(lot.corners.size() + lot.unknownCorners, 4u);
        }
    }
}

TEST(CoordinateFiles, GroupCodesAndFlagsAreIntegersByOneRuleInEveryDrawingReader) {
    test::ScratchFolder folder;
    const std::string good = LightSquare("10.0");
    const struct {
        std::string text;
        const char* message;
    } cases[] = {
        {[&] { std::string s = good; return s.replace(s.find(" 10\r\n"), 5, "1e1\r\n"); }(), "13行目のグループコードが整数ではありません"},
        {[&] { std::string s = good; return s.replace(s.find(" 10\r\n"), 5, "1e10\r\n"); }(), "13行目のグループコードが整数ではありません"},
        {[&] { std::string s = good; return s.replace(s.find(" 10\r\n"), 5, "99999999999\r\n"); }(), "グループコードが整数ではありません"},
        {LightSquare("10.0", "1e10"), "12 行目: ポリラインのフラグ（グループ 70）が整数ではありません"},
        {LightSquare("10.0", "1.0"), "12 行目: ポリラインのフラグ（グループ 70）が整数ではありません"},
    };
    // Exponents, decimals and codes too large for the reader's integer are refused alike, whether
    // they appear in a group code or in flag 70.
    for (const auto& c : cases) {
        const std::string path = folder.Write("bad.dxf", c.text);
        EXPECT_EQ(Contains(MessageOf([&] { ReadDxfPolylines(path, ""); }), c.message), "");
    }
    // Signs and blanks around a code are an integer's.
    std::string loose = good;
    // A plus sign and a trailing blank around 10 still parse as code 10, so the square keeps its
    // four corners.
    loose.replace(loose.find(" 10\r\n"), 5, "+10 \r\n");
    EXPECT_EQ(ReadDxfPolylines(folder.Write("loose.dxf", loose), "").parcels.at(0).corners.size(), 4u);
}

TEST(CoordinateFiles, AListWhosePointsAreNamedLikeSimaRecordsIsAList) {
    test::ScratchFolder folder;
    // Point names A01, G00 and the like look like SIMA record tags, but each row holds a name and
    // numbers, so detection must still choose a list. The extra fourth field 12.5 on the last row
    // is accepted.
    for (const char* first : {"A01", "A00", "Z00", "G00", "D00"}) {
        const std::string path = folder.Write(
            "lot.csv", std::string(first) + ",0.000,0.000\r\nA02,0.000,10.000\r\nA03,10.000,10.000\r\nA04,10.000,0.000,12.5\r\n");
        EXPECT_EQ(KindOfParcelFile(path), ParcelFileKind::CoordinateList) << first;
        EXPECT_EQ(ReadCoordinateList(path).parcels.at(0).corners.size(), 4u) << first;
    }
    // A broken corner named like a record of no parcel file is still the list's line.
    const std::string broken = folder.Write("lot.csv", "P21,0.0,0.0\r\nP22,1O.0,10.0\r\nP23,10.0,10.0\r\n");
    EXPECT_EQ(KindOfParcelFile(broken), ParcelFileKind::CoordinateList);
    EXPECT_EQ(Contains(MessageOf([&] { ReadCoordinateList(broken); }), "2 行目: 「点名,X,Y」の行ではありません"), "");
    // Cutting at the first A01 removes the G00 and A00 records, yet the A01 records alone are
    // still SIMA. SimaSquare("") only supplies the offset, which lies before x3 and so matches.
    for (const std::string& sima : {SimaSquare("10.000"), SimaSquare("10.000").substr(SimaSquare("").find("A01"))})
        EXPECT_EQ(KindOfParcelFile(folder.Write("lot.sim", sima)), ParcelFileKind::Sima) << sima;
}

// Every reader refuses a file that yields no parcel with a message that says why and includes the
// file's path.
TEST(CoordinateFiles, AFileOfNoParcelSaysWhy) {
    test::ScratchFolder folder;
    const std::string open = LightSquare("10.0", "0");
    // Joins the text before ENDSEC with the text from LWPOLYLINE onward, giving two open
    // LWPOLYLINEs in one section; the message counts both.
    const std::string openTwice = open.substr(0, open.find("  0\r\nENDSEC")) + open.substr(open.find("  0\r\nLWPOLYLINE"));
    const struct {
        std::function<void(const std::string&)> read;
        std::string text;
        const char* message;
    } cases[] = {
        {[](const std::string& p) { ReadDxfPolylines(p, ""); }, openTwice,
         "閉じたポリラインがありません（開いたポリライン 2 本は筆として読みません）"},
        {[](const std::string& p) { ReadDxfPolylines(p, "筆界"); }, LightSquare("10.0"), "画層「筆界」の図形がありません"},
        {[](const std::string& p) { ReadDxfPolylines(p, "筆界"); }, LightSquare("10.0", "0", "筆界"),
         "画層「筆界」に閉じたポリラインがありません（開いたポリライン 1 本"},
        {[](const std::string& p) { ReadSimaFile(p); }, "G00,04,x,\r\nA00,\r\nA01,1,P1,0.000,0.000,,\r\nA99,\r\n",
         "画地（D00）がありません"},
    };
    for (const auto& c : cases) {
        // Every case uses the same .dxf name, but each reader is called directly, so the extension
        // does not choose the reader.
        const std::string path = folder.Write("nothing.dxf", c.text);
        const std::string message = MessageOf([&] { c.read(path); });
        EXPECT_EQ(Contains(message, c.message), "");
        EXPECT_EQ(Contains(message, path), "");
    }
}

TEST(CoordinateFiles, AnOpenPolylineEndingOnItsFirstVertexIsClosed) {
    test::ScratchFolder folder;
    // Flag 70 is 0, but a fifth vertex at (0, 0) is inserted before ENDSEC, repeating the first.
    // The polyline is then taken as closed, the repeat is dropped and no problem is recorded.
    std::string closedByItsEnd = LightSquare("10.0", "0");
    closedByItsEnd.replace(closedByItsEnd.find("  0\r\nENDSEC"), 0, " 10\r\n0.0\r\n 20\r\n0.0\r\n");
    const CoordinateFile file = ReadDxfPolylines(folder.Write("lot.dxf", closedByItsEnd), "");
    ASSERT_EQ(file.parcels.size(), 1u);
    EXPECT_EQ(file.parcels[0].corners.size(), 4u);
    EXPECT_EQ(file.parcels[0].problem, "");
}

// The 20 x 15 corner lot of the fixtures: its two northern corners cut by
// quarter circles of R 3 m, tangent to the streets.
constexpr long double kQuarter = 0.41421356237309503L;  // tan 22.5°

// The expected outline: corners as (x, y), plus one bulge per corner for the side that starts
// there. A DXF bulge is the tangent of a quarter of the arc's angle, so a 90° quarter circle gives
// tan 22.5°, positive when the arc turns anticlockwise.
struct Lot {
    std::vector<std::pair<long double, long double>> corners;
    std::vector<long double> bulges;
};

// Returns empty when read matches lot, comparing corners exactly and bulges within 1e-15.
// Otherwise it lists the 1-based indices that differ, or just the two counts when the sizes
// differ, in which case nothing else is compared.
std::string LotMismatch(const ParcelRecord& read, const Lot& lot) {
    std::string out;
    if (read.corners.size() != lot.corners.size() || read.bulges.size() != lot.bulges.size())
        return "corners " + std::to_string(read.corners.size()) + ", bulges " + std::to_string(read.bulges.size());
    for (size_t n = 0; n < lot.corners.size(); ++n) {
        if (read.corners[n].x != lot.corners[n].first || read.corners[n].y != lot.corners[n].second)
            out += " corner " + std::to_string(n + 1);
        if (std::fabs(read.bulges[n] - lot.bulges[n]) > 1e-15L) out += " bulge " + std::to_string(n + 1);
    }
    return out;
}

// The bulges sit on the third and fifth corners: the arc from (20, 12) to (17, 15) around (17,
// 12), and the arc from (3, 15) to (0, 12) around (3, 12), each of R 3.
const Lot kCornerLot = {{{0, 0}, {20, 0}, {20, 12}, {17, 15}, {3, 15}, {0, 12}}, {0, 0, kQuarter, 0, kQuarter, 0}};

std::string FixtureText(const char* name) {
    // The fixture is read in binary so that CR LF survives and Replaced matches the exact bytes.
    std::ifstream file(test::FixturePath(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    // A from that is not found fails the current test, and the text comes back unchanged.
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST(DxfArcs, AClosedLightPolylineKeepsTheBulgeOfEachVertex) {
    const std::string path = test::FixturePath("boundary/corner_lot_two_arcs_lwpolyline.dxf");
    EXPECT_TRUE(NeedsPolylineReader(path, ""));
    // The fixture's closed LWPOLYLINE on the named layer yields the corner lot with both
    // quarter-circle bulges.
    const CoordinateFile file = ReadDxfPolylines(path, "筆界");
    ASSERT_EQ(file.parcels.size(), 1u);
    EXPECT_EQ(file.parcels[0].problem, "");
    EXPECT_EQ(LotMismatch(file.parcels[0], kCornerLot), "");
}

TEST(DxfArcs, APolylineClosedByARepeatOfItsFirstVertexDropsTheRepeatsBulge) {
    test::ScratchFolder folder;
    // The closing side (4 to 1) is an arc; the repeat's own bulge bends nothing.
    const std::string light = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nLWPOLYLINE\r\n 90\r\n5\r\n 70\r\n0\r\n"
                              " 10\r\n0.0\r\n 20\r\n0.0\r\n 10\r\n10.0\r\n 20\r\n0.0\r\n 10\r\n10.0\r\n 20\r\n10.0\r\n"
                              " 10\r\n0.0\r\n 20\r\n10.0\r\n 42\r\n0.25\r\n 10\r\n0.0\r\n 20\r\n0.0\r\n 42\r\n-0.75\r\n"
                              "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
    // The heavy form is flagged closed with 70 = 1 yet still ends in the repeat of (0, 0), so both
    // forms must drop that repeat together with its bulge.
    std::string heavy = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nPOLYLINE\r\n 66\r\n1\r\n 70\r\n1\r\n";
    for (const char* v : {"0.0\r\n 20\r\n0.0", "10.0\r\n 20\r\n0.0", "10.0\r\n 20\r\n10.0",
                          "0.0\r\n 20\r\n10.0\r\n 42\r\n0.25", "0.0\r\n 20\r\n0.0\r\n 42\r\n-0.75"})
        heavy += "  0\r\nVERTEX\r\n 10\r\n" + std::string(v) + "\r\n";
    heavy += "  0\r\nSEQEND\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
    for (const std::string& text : {light, heavy}) {
        const CoordinateFile file = ReadDxfPolylines(folder.Write("lot.dxf", text), "");
        ASSERT_EQ(file.parcels.size(), 1u);
        // Four corners result, and the bulge 0.25 sits on the fourth, whose side runs back to the
        // first corner.
        EXPECT_EQ(LotMismatch(file.parcels[0], Lot{{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {0, 0, 0, 0.25L}}), "") << text;
    }
}

TEST(DxfArcs, ABulgeThatIsNoFiniteNumberIsRefusedNamingItsLineAndVertex) {
    test::ScratchFolder folder;
    const std::string lot = FixtureText("boundary/corner_lot_two_arcs_lwpolyline.dxf");
    const std::string second = "0.41421356237309503\r\n 10\r\n0.0";  // the bulge of vertex 5, on line 36
    // Beyond every double: that parcel is not measured, the others are.
    const CoordinateFile file =
        ReadDxfPolylines(folder.Write("far.dxf", Replaced(lot, second, "-1e400\r\n 10\r\n0.0")), "");
    ASSERT_EQ(file.parcels.size(), 1u);
    EXPECT_EQ(file.parcels[0].problem, "36 行目: 頂点 5 の円弧のふくらみ（グループ 42）が大きすぎます");
    for (const char* text : {"nan", "x", ""}) {
        const std::string path = folder.Write("bad.dxf", Replaced(lot, second, text + std::string("\r\n 10\r\n0.0")));
        EXPECT_EQ(Contains(MessageOf([&] { ReadDxfPolylines(path, ""); }),
                           "36 行目: 頂点 5 のふくらみ（グループ 42）が数ではありません"),
                  "")
            << text;
    }
}

TEST(DxfArcs, APolylineSeenFromBelowIsMirroredWithItsArcs) {
    test::ScratchFolder folder;
    std::string lot = FixtureText("boundary/corner_lot_two_arcs_lwpolyline.dxf");
    // The same lot in the plane turned over: x and the turns of its arcs mirrored.
    for (const char* x : {"20.0", "17.0", "3.0"}) {
        const std::string pair = std::string(" 10\r\n").append(x).append("\r\n");
        for (size_t at = 0; (at = lot.find(pair, at)) != std::string::npos; at += 6) lot.insert(at + 5, 1, '-');
    }
    // Each bulge value gets a minus, which reverses the turn of both arcs.
    for (size_t at = 0; (at = lot.find(" 42\r\n", at)) != std::string::npos; at += 6) lot.insert(at + 5, 1, '-');
    // Adds extrusion (0, 0, -1) in groups 210 to 230 ahead of the vertex count. The reader must
    // mirror x and the bulges back, giving kCornerLot.
    lot = Replaced(lot, " 90\r\n", "210\r\n0.0\r\n220\r\n0.0\r\n230\r\n-1.0\r\n 90\r\n");
    const CoordinateFile file = ReadDxfPolylines(folder.Write("below.dxf", lot), "");
    ASSERT_EQ(file.parcels.size(), 1u);
    EXPECT_EQ(LotMismatch(file.parcels[0], kCornerLot), "");
}

TEST(DxfArcs, LinesAndArcsEndToEndAreOneParcelInEitherDirection) {
    test::ScratchFolder folder;
    const std::string drawn = FixtureText("boundary/corner_lot_two_arcs_lines_and_arcs.dxf");
    // The first LINE runs from (0, 0) to (20, 0); swapping its ends makes the chain start at (20,
    // 0) heading west.
    const std::string firstLine = " 10\r\n0.0\r\n 20\r\n0.0\r\n 11\r\n20.0\r\n 21\r\n0.0\r\n";
    // The chain follows the first LINE: drawn east, the lot is walked
    // counter-clockwise and each ARC from its start; drawn west, the other
    // way, each ARC from its end.
    const Lot clockwise = {{{20, 0}, {0, 0}, {0, 12}, {3, 15}, {17, 15}, {20, 12}}, {0, 0, -kQuarter, 0, -kQuarter, 0}};
    // An ARC seen from below: its centre's x and its angles mirrored.
    const std::string belowArc =
        Replaced(drawn, " 10\r\n17.0\r\n 20\r\n12.0\r\n 40\r\n3.0\r\n 50\r\n0.0\r\n 51\r\n90.0\r\n",
                 " 10\r\n-17.0\r\n 20\r\n12.0\r\n 40\r\n3.0\r\n 50\r\n90.0\r\n 51\r\n180.0\r\n230\r\n-1.0\r\n");
    // Mirroring x maps an angle a to 180 − a. The arc at centre (17, 12) from 0° to 90° therefore
    // becomes centre (−17, 12) from 90° to 180° with extrusion −1, and read back it is the same
    // arc.
    const struct {
        std::string text;
        const Lot& lot;
    } cases[] = {
        {drawn, kCornerLot},
        {Replaced(drawn, firstLine, " 10\r\n20.0\r\n 20\r\n0.0\r\n 11\r\n0.0\r\n 21\r\n0.0\r\n"), clockwise},
        {belowArc, kCornerLot},
    };
    for (const auto& c : cases) {
        const std::string path = folder.Write("lot.dxf", c.text);
        EXPECT_EQ(KindOfParcelFile(path), ParcelFileKind::BoundaryDxf);
        EXPECT_TRUE(NeedsPolylineReader(path, ""));
        // Reading with no filter and reading on the layer must give the same single parcel,
        // numbered 1.
        for (const char* layer : {"", "筆界"}) {
            const CoordinateFile file = ReadDxfPolylines(path, layer);
            ASSERT_EQ(file.parcels.size(), 1u);
            EXPECT_EQ(file.parcels[0].number, "1");
            EXPECT_EQ(file.parcels[0].problem, "");
            EXPECT_EQ(LotMismatch(file.parcels[0], c.lot), "") << c.text;
        }
    }
}

// count LINEs apart from each other and from the corner lot, on layer.
std::string UnrelatedLines(int count, const std::string& layer) {
    std::string lines;
    // Line n runs from (50, 100 + n) to (60, 100 + n), so none shares an end with another line or
    // with the lot.
    for (int n = 0; n < count; ++n) {
        const std::string y = std::to_string(100 + n);
        lines += "  0\r\nLINE\r\n  8\r\n" + layer + "\r\n 10\r\n50\r\n 20\r\n" + y + "\r\n 11\r\n60\r\n 21\r\n" + y + "\r\n";
    }
    return lines;
}

TEST(DxfArcs, LinesAndArcsThatAreNotOneClosedBoundaryAreRefusedSayingWhy) {
    test::ScratchFolder folder;
    const std::string drawn = FixtureText("boundary/corner_lot_two_arcs_lines_and_arcs.dxf");
    // The fixture's west LINE, from (0, 12) to (0, 0), with its layer name as the file's raw
    // bytes. Removing it leaves (0, 0) with a single end.
    const std::string westLine = "  0\r\nLINE\r\n  8\r\n\x95\x4d\x8a\x45\r\n 10\r\n0.0\r\n 20\r\n12.0\r\n 11\r\n0.0\r\n 21\r\n0.0\r\n";
    const std::string withoutWest = Replaced(drawn, westLine, "");
    // Three LINEs joining (50, 0), (60, 0) and (50, 10): a separate closed figure beside the lot's
    // six pieces.
    const std::string square = "  0\r\nLINE\r\n 10\r\n50\r\n 20\r\n0\r\n 11\r\n60\r\n 21\r\n0\r\n  0\r\nLINE\r\n 10\r\n60\r\n 20\r\n0\r\n"
                               " 11\r\n50\r\n 21\r\n10\r\n  0\r\nLINE\r\n 10\r\n50\r\n 20\r\n10\r\n 11\r\n50\r\n 21\r\n0\r\n";
    const std::string withTriangle = Replaced(drawn, "  0\r\nENDSEC", square + "  0\r\nENDSEC");
    // A LINE from (0, 0) to (-5, 0) makes three pieces meet at (0, 0).
    const std::string spur = Replaced(drawn, "  0\r\nENDSEC",
                                      "  0\r\nLINE\r\n 10\r\n0.0\r\n 20\r\n0.0\r\n 11\r\n-5.0\r\n 21\r\n0.0\r\n  0\r\nENDSEC");
    // Sweeping the (17, 12) arc from 0° to 360° puts both of its ends at (20, 12). 4000 stray
    // lines give 4006 pieces, over the 3980 limit, so the count is reported; 3000 stay under it,
    // and the first stray line's open end is named instead.
    const struct {
        std::string text;
        const char* why;
    } cases[] = {
        {withoutWest, "線分・円弧の端 (0.000, 0.000) がどこにもつながっていません"},
        {withTriangle, "線分・円弧が二つ以上の閉じた図形に分かれています（一つ目は 6 本、ほか 3 本）"},
        {spur, "(0.000, 0.000) で線分・円弧が 3 本会っています"},
        {Replaced(drawn, " 50\r\n0.0\r\n 51\r\n90.0", " 50\r\n0.0\r\n 51\r\n360.0"),
         "(20.000, 12.000) の線分・円弧は両端が同じ点です"},
        // More than a boundary can have: the capacity of the corners is no
        // reason the drawing gives.
        {Replaced(drawn, "  0\r\nENDSEC", UnrelatedLines(4000, "0") + "  0\r\nENDSEC"),
         "線分・円弧が 4006 本あります（一つの筆界は 3980 辺までです）"},
        {Replaced(drawn, "  0\r\nENDSEC", UnrelatedLines(3000, "0") + "  0\r\nENDSEC"),
         "線分・円弧の端 (50.000, 100.000) がどこにもつながっていません"},
    };
    for (const auto& c : cases) {
        const std::string path = folder.Write("lot.dxf", c.text);
        const std::string message = MessageOf([&] { ReadDxfPolylines(path, ""); });
        // Every refusal here begins with the same sentence: there is no closed polyline, and the
        // lines and arcs do not form one closed boundary either.
        EXPECT_EQ(Contains(message, "閉じたポリラインがありません。線分と円弧も一つの閉じた筆界になりません（"), "");
        EXPECT_EQ(Contains(message, c.why), "");
    }
    // A number that is not one, and a radius that is no positive number, are named by their lines.
    const std::string text = folder.Write("text.dxf", Replaced(drawn, " 20\r\n0.0\r\n 11\r\n20.0", " 20\r\nabc\r\n 11\r\n20.0"));
    EXPECT_EQ(Contains(MessageOf([&] { ReadDxfPolylines(text, ""); }), "12 行目: 線分・円弧の数値が数ではありません"), "");
    // A radius of -3 is refused as not positive.
    const std::string radius = folder.Write("radius.dxf", Replaced(drawn, " 40\r\n3.0", " 40\r\n-3.0"));
    EXPECT_EQ(Contains(MessageOf([&] { ReadDxfPolylines(radius, ""); }), "行目: 円弧の半径（グループ 40）が正の数ではありません"), "");
}

TEST(DxfArcs, OnlyTheLinesAndArcsOnTheLayerOfADrawingWithoutAClosedPolylineAreRead) {
    test::ScratchFolder folder;
    const std::string drawn = FixtureText("boundary/corner_lot_two_arcs_lines_and_arcs.dxf");
    // 4000 stray LINEs on layer X would pass the limit, but filtering on the lot's layer leaves
    // only its six pieces.
    const std::string manyBeside = Replaced(drawn, "  0\r\nENDSEC", UnrelatedLines(4000, "X") + "  0\r\nENDSEC");
    const CoordinateFile onLayer = ReadDxfPolylines(folder.Write("lot.dxf", manyBeside), "筆界");
    ASSERT_EQ(onLayer.parcels.size(), 1u);
    EXPECT_EQ(LotMismatch(onLayer.parcels[0], kCornerLot), "");
    // Once a closed polyline is read, the LINEs and ARCs around it are never
    // read: neither their number nor what they hold refuses the drawing.
    const std::string square = LightSquare("10.0");
    // The square's text up to its ENDSEC, so that entities can be appended after the polyline.
    const std::string before = square.substr(0, square.find("  0\r\nENDSEC"));
    // A LINE with abc as a coordinate and an ARC of radius -1, either of which is refused when
    // lines and arcs are read.
    const std::string badLine = "  0\r\nLINE\r\n 10\r\nabc\r\n 20\r\n0\r\n 11\r\n1\r\n 21\r\n1\r\n";
    const std::string arc = "  0\r\nARC\r\n 10\r\n0\r\n 20\r\n0\r\n 40\r\n-1\r\n 50\r\n0\r\n 51\r\n90\r\n";
    // The bad entities and 4000 stray lines, placed before or after the closed LWPOLYLINE, must
    // all be passed over.
    for (const std::string& text : {Replaced(square, "  0\r\nLWPOLYLINE", UnrelatedLines(4000, "0") + arc + "  0\r\nLWPOLYLINE"),
                                    before + badLine + arc + "  0\r\nENDSEC\r\n  0\r\nEOF\r\n",
                                    Replaced(square, "  0\r\nLWPOLYLINE", badLine + arc + "  0\r\nLWPOLYLINE")}) {
        const CoordinateFile file = ReadDxfPolylines(folder.Write("square.dxf", text), "");
        ASSERT_EQ(file.parcels.size(), 1u);
        EXPECT_EQ(file.parcels[0].corners.size(), 4u);
        // A straight square carries no bulge list at all.
        EXPECT_TRUE(file.parcels[0].bulges.empty());
    }
}

TEST(DxfArcs, DrawingsWithoutArcsAreReadAsEver) {
    test::ScratchFolder folder;
    // A square of LINEs alone is no parcel; with one polyline the drawing is the CAD's export.
    const std::string lines = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nLINE\r\n 10\r\n0\r\n 20\r\n0\r\n 11\r\n10\r\n 21\r\n0\r\n"
                              "  0\r\nLINE\r\n 10\r\n10\r\n 20\r\n0\r\n 11\r\n0\r\n 21\r\n10\r\n  0\r\nLINE\r\n 10\r\n0\r\n"
                              " 20\r\n10\r\n 11\r\n0\r\n 21\r\n0\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
    const std::string path = folder.Write("lines.dxf", lines);
    // With no polyline and no arc, the polyline reader is not wanted, and reading refuses with the
    // short message followed by the path.
    EXPECT_FALSE(NeedsPolylineReader(path, ""));
    EXPECT_EQ(MessageOf([&] { ReadDxfPolylines(path, ""); }), "閉じたポリラインがありません: " + path);
    // A closed heavy square with an ARC beside it still does not call for the polyline reader.
    const std::string arcBeside = HeavySquare("10").substr(0, HeavySquare("10").find("  0\r\nENDSEC")) +
                                  "  0\r\nARC\r\n 10\r\n0\r\n 20\r\n0\r\n 40\r\n1\r\n 50\r\n0\r\n 51\r\n90\r\n  0\r\nENDSEC\r\n";
    EXPECT_FALSE(NeedsPolylineReader(folder.Write("export.dxf", arcBeside), ""));
    // Straight polylines have no bulges, whatever their zero bulges say.
    std::string zeros = LightSquare("10.0");
    // Adds an explicit group 42 of 0.0 to the second vertex; a bulge list that is all zero is
    // dropped.
    zeros = Replaced(zeros, " 10\r\n10.0\r\n 20\r\n0.0\r\n", " 10\r\n10.0\r\n 20\r\n0.0\r\n 42\r\n0.0\r\n");
    for (const std::string& text : {zeros, HeavySquare("10")}) {
        const CoordinateFile file = ReadDxfPolylines(folder.Write("square.dxf", text), "");
        ASSERT_EQ(file.parcels.size(), 1u);
        EXPECT_TRUE(file.parcels[0].bulges.empty());
        EXPECT_EQ(file.parcels[0].corners.size(), 4u);
    }
}

}  // namespace
}  // namespace zelkan
