/*
 * Tests the output drawings and tables by reading back the DXF text they write and checking entity
 * types, layers, positions and printed texts. Entities converts the CP932 bytes to UTF-8, pairs
 * the lines into group code and value, and collects the entities of the ENTITIES section; OfType
 * and TextNamed then filter that list. The Drawings fixture writes every sample drawing into its
 * scratch folder on each call to Write and returns the named file's bytes, while other tests fill
 * EngineTables by hand and call the table writers directly. Positions are compared as the exact
 * strings the writer printed, so any change of decimals or layout fails a string comparison.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/tables.h"
#include "geometry/cp932.h"
#include "geometry/file_io.h"
#include "geometry/text_helpers.h"
#include "output/area_table.h"
#include "output/coordinate_table_csv.h"
#include "output/coordinate_table_drawing.h"
#include "output/drawn_sides.h"
#include "output/result_drawing.h"
#include "output/sample_drawings.h"
#include "support/parcels.h"
#include "support/test_files.h"

namespace zelkan {
namespace {

// The entities of a DXF text, each as its group code / value pairs.
struct Entity {
    // The value of the group-0 pair that opened the entity, such as LINE, TEXT, CIRCLE or ARC.
    std::string type;
    // A multimap because a code may occur more than once; Get returns only the first value for a
    // code.
    std::multimap<int, std::string> values;
    // An empty result for an absent code compares unequal to every expected number, so a missing
    // group fails its check instead of throwing.
    std::string Get(int code) const {
        const auto it = values.find(code);
        return it == values.end() ? "" : it->second;
    }
    double Number(int code) const { return StrToReal(Get(code)); }
};

// Lines are read two at a time: the first is the group code, parsed with stoi, and the second its
// value. Nothing is kept until the pair 2/ENTITIES; after it each code 0 opens a new entity until
// ENDSEC, and every other pair goes to the newest entity. For example, 0/LINE, 8/S_HEN,
// 10/0.000000 gives one LINE entity with codes 8 and 10.
std::vector<Entity> Entities(const std::string& cp932) {
    const std::string text = Cp932ToUtf8(cp932);
    std::vector<std::string> lines;
    // The writer ends every line with CRLF, so each slice runs up to the next terminator and p
    // skips its two characters.
    for (size_t p = 0; p < text.size();) {
        const size_t end = text.find("\r\n", p);
        lines.push_back(text.substr(p, end - p));
        p = end + 2;
    }
    std::vector<Entity> entities;
    bool inEntities = false;
    // The n + 1 bound drops an odd trailing line that has no value.
    for (size_t n = 0; n + 1 < lines.size(); n += 2) {
        const int code = std::stoi(lines[n]);
        const std::string& value = lines[n + 1];
        // The section-name pair itself adds nothing, because it is neither code 0 nor preceded by
        // an entity.
        if (code == 2 && value == "ENTITIES") inEntities = true;
        if (!inEntities) continue;
        if (code == 0) {
            if (value == "ENDSEC") break;
            entities.push_back(Entity{value, {}});
        } else if (!entities.empty()) {
            entities.back().values.emplace(code, value);
        }
    }
    return entities;
}

// Matches are copied in file order, so tests can index them in the order the writer drew them.
std::vector<Entity> OfType(const std::vector<Entity>& all, const std::string& type) {
    std::vector<Entity> v;
    for (const Entity& e : all)
        if (e.type == type) v.push_back(e);
    return v;
}

// Values are trimmed with TrimSpaceNul because length texts are padded with leading spaces, as in
// " 10.00". The returned pointer points into all and stays valid only while that vector lives.
const Entity* TextNamed(const std::vector<Entity>& all, const std::string& text) {
    for (const Entity& e : all)
        if (e.type == "TEXT" && TrimSpaceNul(e.Get(1)) == text) return &e;
    return nullptr;
}

class Drawings : public testing::Test {
protected:
    // Every sample is rewritten on each call and the names are kept in written; the raw CP932
    // bytes are returned for Entities.
    std::string Write(const char* name) {
        written = test::WriteSampleDrawings(folder.File(""));
        return ReadFileBytes(folder.File(name));
    }
    test::ScratchFolder folder;
    std::vector<std::string> written;
};

// A side is an unordered pair: Add(2, 7) after Add(7, 2) adds nothing, Has matches either order,
// and sides() lists each pair once with the smaller index first.
TEST(DrawnSides, MatchInEitherOrderAndAreKeptOnce) {
    DrawnSides drawn;
    drawn.Add(7, 2);
    drawn.Add(3, 9);
    drawn.Add(2, 7);
    EXPECT_TRUE(drawn.Has(7, 2));
    EXPECT_TRUE(drawn.Has(2, 7));
    EXPECT_TRUE(drawn.Has(9, 3));
    EXPECT_FALSE(drawn.Has(1, 2));
    const std::vector<std::pair<int32_t, int32_t>> expected{{2, 7}, {3, 9}};
    EXPECT_EQ(drawn.sides(), expected);
}

// Every written file must equal its fixture under output/; SCOPED_TRACE names the file that
// differs.
TEST_F(Drawings, MatchTheReviewedFilesByteForByte) {
    written = test::WriteSampleDrawings(folder.File(""));
    for (const std::string& name : written) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ReadFileBytes(folder.File(name)), ReadFileBytes(test::FixturePath("output/" + name)));
    }
}

TEST_F(Drawings, SquareOnItsDiagonalDrawsTheDiagonalOnce) {
    const auto all = Entities(Write("square_res.dxf"));
    const auto lines = OfType(all, "LINE");
    ASSERT_EQ(lines.size(), 3u);  // two height lines and the diagonal
    EXPECT_EQ(lines[0].Get(8), "S_TAKASA");
    EXPECT_EQ(lines[1].Get(8), "S_TAKASA");
    EXPECT_EQ(lines[2].Get(8), "S_HEN");
    // Codes 10 and 11 are the start and end x, so the diagonal runs from x 0 to x 10.
    EXPECT_EQ(lines[2].Get(10), "0.000000");
    EXPECT_EQ(lines[2].Get(11), "10.000000");
    // Two height texts, one diagonal length, no boundary length; two numbers.
    int lengths = 0;
    // Group 73 with value 1 is the vertical alignment that length texts carry (number and cell
    // texts use 2), and each match adds one to the count.
    for (const Entity& e : OfType(all, "TEXT")) lengths += e.Get(73) == "1";
    EXPECT_EQ(lengths, 3);
    // Each triangle gets one circled number, so two triangles give two circles.
    EXPECT_EQ(OfType(all, "CIRCLE").size(), 2u);
    // 14.14 is 10·√2 and 7.07 is half of it: the diagonal, and the height from each opposite
    // corner onto it.
    EXPECT_NE(TextNamed(all, "14.14"), nullptr);
    EXPECT_NE(TextNamed(all, "7.07"), nullptr);
}

TEST_F(Drawings, HeronVariantMeasuresEveryBoundarySideOnce) {
    const auto all = Entities(Write("square_heron_res.dxf"));
    // In the Heron variant no height lines are drawn, so the diagonal is the only LINE.
    EXPECT_EQ(OfType(all, "LINE").size(), 1u);
    EXPECT_EQ(OfType(all, "CIRCLE").size(), 2u);
    int lengths = 0;
    for (const Entity& e : OfType(all, "TEXT")) lengths += e.Get(73) == "1";
    EXPECT_EQ(lengths, 5);  // four boundary sides and the diagonal
}

// The pentagon's fan gives three triangles, numbered from 5, so 8 must not appear.
TEST_F(Drawings, NumbersStartAtTheFirstTriangleNumber) {
    const auto all = Entities(Write("pentagon_res.dxf"));
    EXPECT_NE(TextNamed(all, "5"), nullptr);
    EXPECT_NE(TextNamed(all, "6"), nullptr);
    EXPECT_NE(TextNamed(all, "7"), nullptr);
    EXPECT_EQ(TextNamed(all, "8"), nullptr);
    // The fan's last triangle (1,4,5) stands on the closing side 1-5: its
    // length text but no line of its own.
    for (const Entity& e : OfType(all, "LINE")) {
        // A closing line would run from (0, 0) to x -10; no LINE may match, because side 1-5 is a
        // boundary side.
        const bool closing = e.Get(10) == "0.000000" && e.Get(20) == "0.000000" && e.Get(11) == "-10.000000";
        EXPECT_FALSE(closing);
    }
    EXPECT_NE(TextNamed(all, "26.00"), nullptr);
}

// Doubled areas are 10 × 5 = 50 and 10 × 3 = 30, which sum to 80; half of that is 40.0000 at four
// area decimals and 40.00 at two result decimals.
TEST_F(Drawings, AreaTableColumnsAndTheTotalsFromPrintedTexts) {
    // Two triangles on a base of 10.00 with heights 5.00 and 3.00.
    auto t = std::make_unique<EngineTables>();
    t->trinum = 2;
    t->triheights[1] = TTriHeight{{0, 5, 0}, {0, 0, 0}, {0, 0, 0}, {10, 0, 0}};
    t->triheights[2] = TTriHeight{{4, 3, 0}, {4, 0, 0}, {10, 0, 0}, {0, 0, 0}};
    TableStyle style;
    style.layer = "S_HYO";
    style.rounding = RunRounding{KetaMode::HalfUp, 2, KetaMode::HalfUp, 4, KetaMode::HalfUp, 2};
    WriteAreaTable(*t, folder.File("seki.dxf"), 1, style, SanshaColumns{});
    const auto all = Entities(ReadFileBytes(folder.File("seki.dxf")));

    // Borders 0, 12, 52, 92, 148: the top line spans them all.
    EXPECT_EQ(OfType(all, "LINE")[0].Get(11), "148.000000");
    const auto at = [&all](const char* text) { return TextNamed(all, text); };
    ASSERT_NE(at("50.0000"), nullptr);
    // Right-aligned at 148 − 4 × 1: the text height 4 times one more than the gap between this
    // text's decimals and the area decimals, which is 0 here.
    EXPECT_EQ(at("50.0000")->Get(10), "144.0000");
    ASSERT_NE(at("30.0000"), nullptr);
    ASSERT_NE(at("80.0000"), nullptr);
    ASSERT_NE(at("40.0000"), nullptr);
    ASSERT_NE(at("40.00"), nullptr);
    // The result has two fewer decimals than the areas, so it sits at 148 − 4 × (4 − 2 + 1) = 136.
    EXPECT_EQ(at("40.00")->Get(10), "136.0000");
    EXPECT_EQ(at("40.00")->Get(20), "-44.0000");  // row 5 of header, 2 triangles, 合計, １/２, 面積
    EXPECT_EQ(at("合計")->Get(10), "88.0000");
    // The cell texts are centred in their columns: 底辺 at (12 + 52) / 2 = 32 and the row number at
    // (0 + 12) / 2 = 6.
    EXPECT_EQ(at("底辺")->Get(10), "32.0000");
    EXPECT_EQ(at("1")->Get(10), "6.0000");
}

TEST_F(Drawings, ResultRoundsTheAlreadyRoundedHalfAndMovesWithTheDigits) {
    auto t = std::make_unique<EngineTables>();
    t->trinum = 1;
    // With base 9 and height 9 the doubled area is 81, which is 81.00 at two decimals.
    t->triheights[1] = TTriHeight{{0, 9, 0}, {0, 0, 0}, {0, 0, 0}, {9, 0, 0}};  // 81.00
    TableStyle style;
    style.layer = "S_HYO";
    // Areas cut at one decimal, the result half away from zero at none.
    style.rounding = RunRounding{KetaMode::HalfUp, 2, KetaMode::Cut, 1, KetaMode::HalfUp, 0};
    WriteAreaTable(*t, folder.File("a.dxf"), 1, style, SanshaColumns{});
    // Cutting at one decimal gives 81.0, half of it is 40.5, and half away from zero at no
    // decimals turns 40.5 into 41.
    const auto cut = Entities(ReadFileBytes(folder.File("a.dxf")));
    ASSERT_NE(TextNamed(cut, "40.5"), nullptr);
    ASSERT_NE(TextNamed(cut, "41"), nullptr);
    EXPECT_EQ(TextNamed(cut, "41")->Get(10), "140.0000");  // 148 - 4 * (1 - 0 + 1)

    // Fewer area than result decimals: the result ends right of the border.
    style.rounding = RunRounding{KetaMode::HalfUp, 2, KetaMode::HalfUp, 2, KetaMode::HalfUp, 4};
    WriteAreaTable(*t, folder.File("b.dxf"), 1, style, SanshaColumns{});
    const auto wide = Entities(ReadFileBytes(folder.File("b.dxf")));
    ASSERT_NE(TextNamed(wide, "40.5000"), nullptr);
    EXPECT_EQ(TextNamed(wide, "40.5000")->Get(10), "152.0000");
}

TEST_F(Drawings, HeronTableOfARightTriangle) {
    auto t = std::make_unique<EngineTables>();
    // A 3-4-5 right triangle: Heron's formula gives √(6 · 3 · 2 · 1) = 6. The area is printed
    // directly, so no halving text appears.
    sample::SetParcel(*t, {{0, 0}, {3, 0}, {3, 4}});
    LoadDivision(*t, sample::CandidatesOf(*t, {{1, 2, 3}}));
    TableStyle style;
    style.layer = "S_HYO";
    style.rounding = RunRounding{KetaMode::HalfUp, 2, KetaMode::HalfUp, 4, KetaMode::HalfUp, 2};
    WriteHeronAreaTable(*t, folder.File("h.dxf"), 1, style, HeronColumns{});
    const auto all = Entities(ReadFileBytes(folder.File("h.dxf")));
    ASSERT_NE(TextNamed(all, "6.0000"), nullptr);
    // Right-aligned 4 left of the last border 164.
    EXPECT_EQ(TextNamed(all, "6.0000")->Get(10), "160.0000");  // borders 0, 12, 44, 76, 108, 164
    EXPECT_NE(TextNamed(all, "3.00"), nullptr);
    EXPECT_NE(TextNamed(all, "4.00"), nullptr);
    EXPECT_NE(TextNamed(all, "5.00"), nullptr);
    EXPECT_EQ(TextNamed(all, "１/２"), nullptr);
}

// The vertical lines of a table as "x top bottom".
std::vector<std::string> VerticalLines(const std::vector<Entity>& all) {
    std::vector<std::string> lines;
    for (const Entity& e : OfType(all, "LINE"))
        if (e.Get(10) == e.Get(11)) lines.push_back(e.Get(10) + " " + e.Get(20) + " " + e.Get(21));
    return lines;
}

TEST_F(Drawings, ArcLotSegmentRowsSitBetweenTheTrianglesAndTheTotalsInTheirOwnCells) {
    // Base and height: R, c and θ in 3:3:4 of 底辺 and 高さ (12..92), whose
    // border stops at the last triangle.
    const auto sansha = Entities(Write("arc_lot_seki.dxf"));
    // Inside 12..92 the segment rows split the span 24, 24 and 32 wide at 36 and 60, which is
    // 3:3:4 of 80. The borders at 12 and 52 end at -48, while 0, 92 and 148 reach -72 below the
    // totals.
    EXPECT_EQ(VerticalLines(sansha),
              (std::vector<std::string>{"12.000000 0.000000 -48.000000", "52.000000 0.000000 -24.000000",
                                        "36.000000 -24.000000 -48.000000", "60.000000 -24.000000 -48.000000",
                                        "0.000000 0.000000 -72.000000", "92.000000 0.000000 -72.000000",
                                        "148.000000 0.000000 -72.000000"}));
    ASSERT_NE(TextNamed(sansha, "-72.4689"), nullptr);
    // The negative segment area is right-aligned at 148 − 4 = 144, in the same column as the
    // triangle areas.
    EXPECT_EQ(TextNamed(sansha, "-72.4689")->Get(10), "144.0000");
    EXPECT_EQ(TextNamed(sansha, "-72.4689")->Get(20), "-44.0000");
    EXPECT_EQ(TextNamed(sansha, "60°00′00″")->Get(10), "88.0000");
    EXPECT_EQ(TextNamed(sansha, "θ")->Get(10), "76.0000");
    EXPECT_EQ(TextNamed(sansha, "弓形")->Get(20), "-28.0000");
    EXPECT_EQ(TextNamed(sansha, "合計")->Get(20), "-52.0000");

    // Heron: the segments in the table's own columns, whose inner borders run through them.
    const auto heron = Entities(Write("arc_lot_heron_seki.dxf"));
    EXPECT_EQ(VerticalLines(heron),
              (std::vector<std::string>{"12.000000 0.000000 -48.000000", "44.000000 0.000000 -48.000000",
                                        "0.000000 0.000000 -64.000000", "76.000000 0.000000 -64.000000",
                                        "108.000000 0.000000 -64.000000", "164.000000 0.000000 -64.000000"}));
    EXPECT_EQ(TextNamed(heron, "90°00′00″")->Get(10), "104.0000");
    EXPECT_EQ(TextNamed(heron, "-36.2344")->Get(10), "160.0000");
}

TEST_F(Drawings, ArcLotDrawsEachChordAndArcOnTheSideLayerWithItsLabelOutsideTheMiddle) {
    for (const char* name : {"arc_lot_res.dxf", "arc_lot_heron_res.dxf"}) {
        SCOPED_TRACE(name);
        const auto all = Entities(Write(name));
        // Both the 三斜 and the Heron result drawing must produce the same two arcs and labels.
        const auto arcs = OfType(all, "ARC");
        ASSERT_EQ(arcs.size(), 2u);
        // The quarter circle under the bottom, counter-clockwise from corner 1
        // to corner 2; the sixth that cuts in from the top, clockwise from
        // corner 3 to 4, so drawn from 4 to 3.
        const std::vector<std::vector<std::string>> expected{
            {"S_HEN", "10.000000", "10.000000", "14.142136", "225.000000", "315.000000"},
            {"S_HEN", "10.000000", "27.320508", "20.000000", "240.000000", "300.000000"}};
        // Codes 8, 10, 20, 40, 50 and 51 are layer, centre x and y, radius, start angle and end
        // angle.
        for (size_t n = 0; n < 2; ++n)
            EXPECT_EQ((std::vector<std::string>{arcs[n].Get(8), arcs[n].Get(10), arcs[n].Get(20), arcs[n].Get(40),
                                                arcs[n].Get(50), arcs[n].Get(51)}),
                      expected[n]);
        // The chords, which the user's drawing lacks, as sides.
        int chords = 0;
        // Each chord is horizontal. The first arc's ends at 225° and 315° from (10, 10) with R
        // 14.142136 lie on y 0. The second arc's ends at 240° and 300° from y 27.320508 with R 20
        // lie on 27.320508 − 17.320508 = 10.
        for (const Entity& e : OfType(all, "LINE"))
            chords += e.Get(8) == "S_HEN" && e.Get(20) == e.Get(21) && (e.Get(20) == "0.000000" || e.Get(20) == "10.000000");
        EXPECT_EQ(chords, 2);
        ASSERT_NE(TextNamed(all, "弓1 R=14.14"), nullptr);
        EXPECT_EQ(TextNamed(all, "弓1 R=14.14")->Get(20), "-7.142136");  // 3 below the arc's lowest point
        EXPECT_EQ(TextNamed(all, "弓1 R=14.14")->Get(8), "S_TEXT");
        ASSERT_NE(TextNamed(all, "弓2 R=20.00"), nullptr);
        // 27.320508 − 20 − 3 = 4.320508, three below the second arc's lowest point.
        EXPECT_EQ(TextNamed(all, "弓2 R=20.00")->Get(20), "4.320508");
    }
}

TEST_F(Drawings, ASegmentRowBeyondTheRowBoundIsMarkedAndCountedLikeATriangle) {
    // The one triangle has base 10 and height 5, a doubled area of 50.
    auto t = std::make_unique<EngineTables>();
    t->trinum = 1;
    t->triheights[1] = TTriHeight{{0, 5, 0}, {0, 0, 0}, {0, 0, 0}, {10, 0, 0}};  // exactly 25
    // Printed far from its exact area, and one within its bound that takes away.
    TSegment stray{1, 1, 2, 0.1L, 1, 20, 0.4L, 7.9L, 2.0L, "20.00", "7.90", 0, "22°55′06″", "3.0000", "6.0000"};
    TSegment honest{2, 2, 3, -0.1L, -1, 20, 0.4L, 7.9L, 1.0001L, "20.00", "7.90", 0, "22°55′06″", "1.0000", "2.0000"};
    t->segments = {stray, honest};
    const RunRounding rounding{KetaMode::HalfUp, 2, KetaMode::HalfUp, 4, KetaMode::HalfUp, 2};
    for (const bool heron : {false, true}) {
        SCOPED_TRACE(heron ? "Heron" : "三斜");
        // The Heron case uses a parcel whose single triangle (0,0), (10,0), (0,5) has area 25, the
        // same as the 三斜 triangle.
        if (heron) sample::SetParcel(*t, {{0, 0}, {10, 0}, {0, 5}});
        if (heron) LoadDivision(*t, sample::CandidatesOf(*t, {{1, 2, 3}}));
        const AreaTableValues v = heron ? HeronTableValues(*t, 1, rounding, 1, 4) : SanshaTableValues(*t, 1, rounding, 1, 4);
        ASSERT_EQ(v.segments.size(), 2u);
        EXPECT_TRUE(v.segments[0].beyondBound);
        EXPECT_FALSE(v.segments[1].beyondBound);
        EXPECT_EQ(SummarizeRowErrors(v).rowsBeyond, 1);
        // The worst ratio reported is the stray segment's own, since it is the only row beyond its
        // bound.
        EXPECT_DOUBLE_EQ(SummarizeRowErrors(v).worstRatio, v.segments[0].boundRatio);
        // 25 (50 doubled) + 3 - 1, or + 6 - 2 doubled.
        EXPECT_EQ(v.totalText, heron ? "27.0000" : "54.0000");
        EXPECT_EQ(PrintedSegmentArea(v.segments[1]), heron ? "-1.0000" : "-2.0000");

        TableStyle style;
        style.layer = "S_HYO";
        style.rounding = rounding;
        style.rowBoundFactor = 4;
        if (heron) {
            WriteHeronAreaTable(*t, folder.File("m.dxf"), 1, style, HeronColumns{});
        } else {
            WriteAreaTable(*t, folder.File("m.dxf"), 1, style, SanshaColumns{});
        }
        const auto all = Entities(ReadFileBytes(folder.File("m.dxf")));
        ASSERT_NE(TextNamed(all, kRowBeyondBoundMark), nullptr);
        // The mark is a TEXT of its own, found by its exact string and placed on the stray
        // segment's row.
        EXPECT_EQ(TextNamed(all, kRowBeyondBoundMark)->Get(20), "-28.0000");  // the first segment row
    }
}

TEST_F(Drawings, CoordinateTableRowsTotalsAndColumns) {
    // Every text of the coordinate table must sit on layer S_HYO, and the texts must appear in row
    // order.
    const auto all = Entities(Write("four_corners_zahyo.dxf"));
    std::vector<std::string> texts;
    for (const Entity& e : OfType(all, "TEXT")) {
        texts.push_back(e.Get(1));
        EXPECT_EQ(e.Get(8), "S_HYO");
    }
    // The doubled area is −88.3652 + 292.8596 + 696.6806 − 19.1092 = 882.0658; half is 441.0329,
    // printed as 441.03.
    const std::vector<std::string> expected{
        "点名", "X", "Y", "Yn+1－Yn-1", "Xn(Yn+1－Yn-1)",
        "K1", "3.020", "-12.110", "-29.260", "-88.365200",
        "K2", "13.180", "-12.730", "22.220", "292.859600",
        "K3", "23.810", "10.110", "29.260", "696.680600",
        "K4", "0.860", "16.530", "-22.220", "-19.109200",
        "倍面積", "882.065800", "面積", "441.0329000", "地積", "441.03"};
    EXPECT_EQ(texts, expected);
    // Each column its longest text and two characters wide: 4, 8, 9, 11 and 15 text heights.
    EXPECT_EQ(TextNamed(all, "292.859600")->Get(10), "184.0000");
    EXPECT_EQ(TextNamed(all, "22.220")->Get(10), "124.0000");
    EXPECT_EQ(TextNamed(all, "倍面積")->Get(10), "124.0000");
    EXPECT_EQ(TextNamed(all, "倍面積")->Get(20), "-44.0000");
    EXPECT_EQ(TextNamed(all, "441.03")->Get(20), "-60.0000");
    EXPECT_EQ(TextNamed(all, "K3")->Get(10), "8.0000");  // centred in its column
    // The computed width equals the rightmost border, 188.
    EXPECT_DOUBLE_EQ(CoordinateTableWidth(test::FourCornerFigures(), 4), 188);
    // The outer borders reach the 地積 row, the inner ones the last corner.
    std::vector<std::string> verticalEnds;
    for (const Entity& e : OfType(all, "LINE"))
        if (e.Get(10) == e.Get(11)) verticalEnds.push_back(e.Get(10) + " " + e.Get(21));
    // The borders at 16, 48 and 84 end at the last corner row, -40; those at 0, 128 and 188
    // enclose the total rows down to -64.
    EXPECT_EQ(verticalEnds, (std::vector<std::string>{"16.000000 -40.000000", "48.000000 -40.000000",
                                                      "84.000000 -40.000000", "0.000000 -64.000000",
                                                      "128.000000 -64.000000", "188.000000 -64.000000"}));
}

TEST_F(Drawings, CoordinateTableCsvAsPrinted) {
    RegistrationFigures f = test::FourCornerFigures();
    f.table.rows[0].name = "K,1";
    // The CSV starts with a UTF-8 BOM and ends each row with CRLF. A name containing a comma is
    // quoted, and each total row leaves the first three fields empty.
    EXPECT_EQ(CoordinateTableCsv(f),
              "\xEF\xBB\xBF点名,X,Y,Yn+1－Yn-1,Xn(Yn+1－Yn-1)\r\n"
              "\"K,1\",3.020,-12.110,-29.260,-88.365200\r\n"
              "K2,13.180,-12.730,22.220,292.859600\r\n"
              "K3,23.810,10.110,29.260,696.680600\r\n"
              "K4,0.860,16.530,-22.220,-19.109200\r\n"
              ",,,倍面積,882.065800\r\n,,,面積,441.0329000\r\n,,,地積,441.03\r\n");
    // A table that could not be formed writes nothing, neither drawing nor CSV.
    f.table.problem = "構成点が 3 点未満です";
    // Once problem is set, neither writer may create its file.
    WriteCoordinateTable(f, folder.File("none.dxf"), CoordinateTableStyle{"S_HYO", 4, 8});
    WriteCoordinateTableCsv(f, folder.File("none.csv"));
    EXPECT_FALSE(std::filesystem::exists(PathFromUtf8(folder.File("none.dxf"))));
    EXPECT_FALSE(std::filesystem::exists(PathFromUtf8(folder.File("none.csv"))));
}

}  // namespace
}  // namespace zelkan
