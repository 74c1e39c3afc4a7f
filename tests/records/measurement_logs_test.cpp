/*
 * Tests the record logs written from the engine tables: the coordinate-area table with its arc
 * rows, the vertex log, and the candidate, triangle and division logs. Each test fills a fresh
 * EngineTables through SetParcel and usually normalises the vertex order. It then measures or
 * stores divisions before a writer is called, since the writers print what those steps left in the
 * tables. Files go to a scratch folder and are read back byte for byte, with CR LF line ends.
 * NormalizeVertexOrder is also checked on its own, for the start vertex it picks and the doubled
 * table it leaves.
 */
#include "records/measurement_logs.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/arc_segments.h"
#include "geometry/errors.h"
#include "geometry/file_io.h"
#include "support/parcels.h"
#include "support/test_files.h"

namespace zelkan {
namespace {

using sample::SetParcel;
using test::ScratchFolder;

// Each test gets its own heap-held tables and scratch folder, so nothing carries over between
// tests.
class Records : public testing::Test {
protected:
    std::unique_ptr<EngineTables> t = std::make_unique<EngineTables>();
    ScratchFolder folder;
};

// The coordinate area, its table written to mem where a name is given.
double AreaWithTable(const EngineTables& t, int32_t scaleDenom, const std::string& mem) {
    const CoordinateArea area = MeasureCoordArea(t, scaleDenom);
    // An empty name skips the log, so the same helper serves tests that only check the returned
    // number.
    if (!mem.empty()) WriteMemLog(area, mem);
    return area.area;
}

const sample::Polygon kSquareCcw = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};

TEST_F(Records, SquareCounterClockwiseCoordinateAreaTable) {
    SetParcel(*t, kSquareCcw);
    NormalizeVertexOrder(*t);
    const std::string mem = folder.File("run.mem");
    // The four rounded terms sum to -200 on the totals line, and half of that, -100, ends the
    // table, while the area returned is its size, 100.
    EXPECT_EQ(AreaWithTable(*t, 1, mem), 100.0);
    EXPECT_EQ(ReadFileBytes(mem),
              "   1        0.000        0.000        0.000       10.000       10.000        0.000000\r\n"
              "   2        0.000       10.000       10.000        0.000       10.000     -100.000000\r\n"
              "   3       10.000       10.000        0.000      -10.000       10.000     -100.000000\r\n"
              "   4       10.000        0.000      -10.000        0.000       10.000        0.000000\r\n"
              "                                      0.000        0.000       40.000     -200.000000\r\n"
              "                                                                          -100.000\r\n");
}

TEST_F(Records, ArcsFollowTheCoordinateAreaTableWithTheAreaTheyMake) {
    // The square's bottom bulges out by a quarter circle (R 7.07, adds 14.27)
    // and its top cuts in by a sixth of one (R 10, takes away 9.06).
    SetParcel(*t, kSquareCcw);
    // bulge[1] is the side leaving vertex 1, the bottom, and bulge[3] is the top; on this
    // counter-clockwise square a positive bulge swells outward and a negative one cuts in.
    t->bulge[1] = 0.41421356237309504880L;
    t->bulge[3] = -0.26794919243112270647L;
    NormalizeVertexOrder(*t);
    // Arcs must be measured into t->segments before WriteMemLog can print them, while the
    // coordinate table itself is still taken from the chords alone, as its final -100 shows.
    MeasureSegments(*t, MeasureRules{1, KetaMode::HalfUp, 2, KetaMode::HalfUp, 4});
    const CoordinateArea area = MeasureCoordArea(*t, 1);
    const std::string mem = folder.File("run.mem");
    WriteMemLog(area, mem, t->segments);
    const std::string text = ReadFileBytes(mem);
    const std::string table =
        "                                                                          -100.000\r\n";
    // The arc rows are located after the table's final line, so that line is found first and
    // ASSERT stops the test before substr could be handed npos.
    ASSERT_NE(text.find(table), std::string::npos);
    // Each arc row gives the two vertices of its side, the bulge, R, the central angle and the
    // segment area with + for a bulge out and - for a cut; the last line is 100 + 14.269908 -
    // 9.058607 = 105.211.
    EXPECT_EQ(text.substr(text.find(table) + table.size()),
              "   1   2      0.41421356     7.071068    90.000000    14.269908 +\r\n"
              "   3   4     -0.26794919    10.000000    60.000000     9.058607 -\r\n"
              "                                                                           105.211\r\n");
    // Without arcs the table ends where it always did.
    WriteMemLog(area, mem, {});
    // Writing again with an empty segment list replaces the file with exactly the text up to the
    // table's final line.
    EXPECT_EQ(ReadFileBytes(mem), text.substr(0, text.find(table) + table.size()));
}

TEST_F(Records, SquareClockwiseHasAPositiveSumAndTheSameArea) {
    SetParcel(*t, {{0, 0}, {0, 10}, {10, 10}, {10, 0}});
    NormalizeVertexOrder(*t);
    const std::string mem = folder.File("run.mem");
    EXPECT_EQ(AreaWithTable(*t, 1, mem), 100.0);
    const std::string text = ReadFileBytes(mem);
    // Listed clockwise, the terms sum to +200 and the table ends on +100, yet the returned area is
    // the same 100.
    EXPECT_NE(text.find("      200.000000\r\n"), std::string::npos);
    EXPECT_NE(text.find("           100.000\r\n"), std::string::npos);
}

TEST_F(Records, CoordinateAreaWithoutAPathWritesNothing) {
    SetParcel(*t, kSquareCcw);
    EXPECT_EQ(AreaWithTable(*t, 1, ""), 100.0);
    // With no vertices the area is 0 and no file is created, so reading it back throws.
    t->xynum = 0;
    EXPECT_EQ(AreaWithTable(*t, 1, folder.File("none.mem")), 0.0);
    EXPECT_THROW(ReadFileBytes(folder.File("none.mem")), InputOutputError);
}

TEST_F(Records, TermsAreRoundedToSixDecimalsBeforeTheyAreSummed) {
    // x * (y(v-1) - y(v+1)) of the second vertex is 0.00000015 * 10: its
    // seventh decimal rounds the term up to 0.000002.
    SetParcel(*t, {{0, 0}, {0.00000015, -5}, {0, 10}});
    // Summed unrounded, the area would be 0.0000015 / 2 = 0.00000075; the rounded term gives
    // 0.000002 / 2 = 0.000001 exactly.
    EXPECT_EQ(AreaWithTable(*t, 1, ""), 0.000001);
}

TEST_F(Records, MeasuringScaleHalvesTheTableButNotTheVertexLog) {
    SetParcel(*t, kSquareCcw);
    NormalizeVertexOrder(*t);
    const std::string mem = folder.File("run.mem");
    // A denominator of 2 halves every coordinate in the table, so the square's 10 m sides print as
    // 5 and the area becomes a quarter, 25.
    EXPECT_EQ(AreaWithTable(*t, 2, mem), 25.0);
    const std::string text = ReadFileBytes(mem);
    EXPECT_EQ(text.substr(0, 87),
              "   1        0.000        0.000        0.000        5.000        5.000        0.000000\r\n");
    EXPECT_NE(text.find("      -25.000000\r\n"), std::string::npos);
    // The vertex log prints the tables' own coordinates, untouched by the measuring scale used for
    // the table.
    WriteXyLog(*t, folder.File("run.xy"));
    EXPECT_EQ(ReadFileBytes(folder.File("run.xy")), "1,0.000,0.000\r\n2,0.000,10.000\r\n3,10.000,10.000\r\n4,10.000,0.000\r\n");
}

struct OrderCase {
    sample::Polygon vertices;
    sample::Polygon expected;
};

class StartVertex : public testing::TestWithParam<OrderCase> {};

TEST_P(StartVertex, RotatesToTheStartAndDoublesTheTable) {
    auto t = std::make_unique<EngineTables>();
    SetParcel(*t, GetParam().vertices);
    NormalizeVertexOrder(*t);
    const auto& expected = GetParam().expected;
    const size_t n = expected.size();
    // The table is kept twice over, so index n + v repeats vertex v; checking 2n entries covers
    // both the rotation and the second copy.
    for (size_t v = 0; v < 2 * n; ++v) {
        EXPECT_EQ(t->xy[v + 1].x, static_cast<long double>(expected[v % n].first)) << v + 1;
        EXPECT_EQ(t->xy[v + 1].y, static_cast<long double>(expected[v % n].second)) << v + 1;
    }
}

// Expected orders are rotations of the input, never reversals. The second and third cases list the
// same four vertices in different orders and start at different vertices, because each tie is
// judged only against the current choice.
INSTANTIATE_TEST_SUITE_P(
    Orders, StartVertex,
    testing::Values(
        // Smaller x, then the tie rule within the same whole unit of x.
        OrderCase{{{5, 0}, {0, 3}, {0, -4}}, {{0, -4}, {5, 0}, {0, 3}}},
        // The rule compares only with the vertex taken so far.
        OrderCase{{{10.1, 100}, {10.9, 5}, {10.5, 50}, {20, 60}}, {{10.5, 50}, {20, 60}, {10.1, 100}, {10.9, 5}}},
        OrderCase{{{10.5, 50}, {10.1, 100}, {10.9, 5}, {20, 60}}, {{10.9, 5}, {20, 60}, {10.5, 50}, {10.1, 100}}},
        OrderCase{{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}}));

TEST_F(Records, CandidateSelectionAndDivisionLogs) {
    SetParcel(*t, kSquareCcw);
    // Both divisions hold the triangle 1, 3, 4. The candidate log lists it once, as candidate 2,
    // and the division log refers to it by that number from both divisions.
    StoreDivision(*t, sample::CandidatesOf(*t, {{1, 2, 3}, {1, 3, 4}}));
    StoreDivision(*t, sample::CandidatesOf(*t, {{1, 3, 4}}));
    t->tritemp[2].shape = 105;  // both halves measure 60: set apart, the log shows whose shape it prints
    // Selecting division 1 makes its two triangles the ones the triangle log prints.
    SelectTriset(*t, 1);

    WriteCanLog(*t, folder.File("r.can"));
    EXPECT_EQ(ReadFileBytes(folder.File("r.can")), "1,1,2,3,60.00\r\n2,1,3,4,105.00\r\n");
    WriteTriLog(*t, folder.File("r.tri"));
    EXPECT_EQ(ReadFileBytes(folder.File("r.tri")), "1,1,2,3\r\n2,1,3,4\r\n");
    WriteTrwLog(*t, folder.File("r.trw"));
    // Each division-log line gives the division, the triangle's place within it, its candidate
    // number and its three vertices.
    EXPECT_EQ(ReadFileBytes(folder.File("r.trw")), "1,1,1,1,2,3\r\n1,2,2,1,3,4\r\n2,1,2,1,3,4\r\n");
    EXPECT_EQ(t->trinum, 1) << "the current division is not touched";
}

TEST_F(Records, ALogThatCannotBeWrittenIsAnInputErrorNamingIt) {
    SetParcel(*t, kSquareCcw);
    const std::string name = folder.File("missing folder/r.xy");
    try {
        // The write fails because the folder in the path does not exist; the error carries the
        // full name as passed in.
        WriteXyLog(*t, name);
        FAIL() << "no error";
    } catch (const InputOutputError& e) {
        EXPECT_EQ(e.fileName(), name);
    }
}

TEST_F(Records, RewritingAFileReplacesItWhole) {
    const std::string name = folder.Write("r.tri", std::string(1000, 'x'));
    // Fresh tables hold no triangles, so the log comes out empty, and the 1000 bytes already in
    // the file must be gone rather than overwritten only at the start.
    WriteTriLog(*t, name);
    EXPECT_EQ(ReadFileBytes(name), "");
}

}  // namespace
}  // namespace zelkan
