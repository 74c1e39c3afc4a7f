/*
 * Tests the reading of a parcel boundary from a DXF drawing into an EngineTables, with fixture
 * files and with texts built or edited here and written to a scratch folder. Each test fills or
 * presets the table first, so that what the reader writes, and what it leaves alone, shows
 * afterwards. Successful reads must give the first POLYLINE of the ENTITIES section as 1-based
 * vertices in xy, their count in xynum and their arc bulges in bulge. Failed reads must throw
 * InputOutputError, InvalidInputError or CapacityError with a message that names the line or
 * vertex, and leave the table as it was.
 */
#include "boundary/dxf_boundary_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/boundary_shape.h"
#include "geometry/errors.h"
#include "geometry/file_io.h"
#include "support/test_files.h"

namespace zelkan {
namespace {

using test::FixturePath;
using test::ScratchFolder;

// Expected coordinates as plain doubles; ExpectVertices widens each one to long double before
// comparing it exactly with the table.
struct XY {
    double x;
    double y;
};

// gtest builds a new fixture for each test, so every test starts from a fresh table held in t.
class BoundaryReader : public testing::Test {
protected:
    // Marks every slot, so that a coordinate the reader does not write shows.
    void FillTable(long double mark) {
        for (auto& p : t->xy) p = TAcadPoint{mark, mark, mark};
        // A count of -1 cannot come from a read, so a reader that never sets xynum fails the count
        // check.
        t->xynum = -1;
    }

    // Vertices are 1-based in the table: expected[0] is checked against xy[1], and slot 0 is never
    // looked at.
    void ExpectVertices(const std::vector<XY>& expected) {
        ASSERT_EQ(t->xynum, static_cast<int32_t>(expected.size()));
        for (size_t n = 0; n < expected.size(); ++n) {
            EXPECT_EQ(t->xy[n + 1].x, static_cast<long double>(expected[n].x)) << "vertex " << n + 1;
            EXPECT_EQ(t->xy[n + 1].y, static_cast<long double>(expected[n].y)) << "vertex " << n + 1;
        }
    }

    std::unique_ptr<EngineTables> t = std::make_unique<EngineTables>();
};

// The five corners of the pentagon fixtures in file order. Several tests read other files whose
// first polyline must give exactly these.
const std::vector<XY> kPentagon = {{100.0, 200.0}, {130.5, 195.25}, {140.125, 230.0}, {115.0, 250.75}, {95.5, 228.0}};

TEST_F(BoundaryReader, ClosedPolylineInFileOrderWithEitherLineEnd) {
    for (const char* name : {"boundary/pentagon_crlf.dxf", "boundary/pentagon_lf.dxf"}) {
        SCOPED_TRACE(name);
        FillTable(77.0L);
        EXPECT_TRUE(ReadBoundaryDxf(FixturePath(name), *t));
        ExpectVertices(kPentagon);
        // FillTable put 77 in z, so any write to z would show here.
        EXPECT_EQ(t->xy[1].z, 77.0L) << "z is never written";
        // Slot 6 follows the fifth and last vertex; it still holds the mark, so the first vertex
        // is not repeated at the end.
        EXPECT_EQ(t->xy[6].x, 77.0L) << "no closing vertex is added";
    }
}

TEST_F(BoundaryReader, PolylineInABlockDefinitionIsNotRead) {
    EXPECT_TRUE(ReadBoundaryDxf(FixturePath("boundary/block_then_entities.dxf"), *t));
    ExpectVertices(kPentagon);
}

TEST_F(BoundaryReader, OnlyTheFirstPolylineIsTheBoundaryAndNothingAfterItMovesItsCorners) {
    // The second polyline and its own point are passed over.
    EXPECT_TRUE(ReadBoundaryDxf(FixturePath("boundary/two_polylines.dxf"), *t));
    ExpectVertices({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    // Texts and lines after the polyline, as in any real drawing.
    ScratchFolder folder;
    std::string text = ReadFileBytes(FixturePath("boundary/pentagon_crlf.dxf"));
    // Finds the first ENDSEC after the polyline's SEQEND, which closes the ENTITIES section.
    const size_t end = text.find("ENDSEC", text.find("SEQEND"));
    ASSERT_NE(end, std::string::npos);
    // rfind returns the group-code line "  0" just before that ENDSEC, so the TEXT and LINE go
    // after SEQEND and inside the section. Their 10/20 and 11/21 coordinates must not reach the
    // table.
    text.insert(text.rfind("  0\r\n", end),
                "  0\r\nTEXT\r\n  8\r\nS_TEXT\r\n 10\r\n500.0\r\n 20\r\n600.0\r\n  1\r\n12\r\n"
                "  0\r\nLINE\r\n 10\r\n1.0\r\n 20\r\n2.0\r\n 11\r\n3.0\r\n 21\r\n4.0\r\n");
    EXPECT_TRUE(ReadBoundaryDxf(folder.Write("with_entities.dxf", text), *t));
    ExpectVertices(kPentagon);
}

TEST_F(BoundaryReader, ACoordinateThatIsNoNumberOrAFileCutShortIsRefused) {
    ScratchFolder folder;
    const std::string whole = ReadFileBytes(FixturePath("boundary/pentagon_crlf.dxf"));
    const struct {
        std::string text;
        const char* message;
    } cases[] = {
        {[&] {
             std::string s = whole;
             const size_t at = s.find("130.5");
             return s.replace(at, 5, "nan");
         }(),
         "行目の座標が数ではありません"},
        // Cut inside a coordinate, and inside a group code.
        {whole.substr(0, whole.find("130.5") + 3), "DXF がポリラインの途中で終わっています"},
        {whole.substr(0, whole.find(" 20", whole.find("130.5")) + 2), "DXF がポリラインの途中で終わっています"},
    };
    for (const auto& c : cases) {
        FillTable(3.0L);
        // A preset count of 4 shows whether a refused file changed xynum.
        t->xynum = 4;
        try {
            ReadBoundaryDxf(folder.Write("bad.dxf", c.text), *t);
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const InputOutputError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        EXPECT_EQ(t->xynum, 4) << "nothing is written";
    }
    // The line is named: the value "nan" stands on its own line of the fixture.
    std::string s = whole;
    const size_t at = s.find("130.5");
    const int line = 1 + static_cast<int>(std::count(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
    s.replace(at, 5, "nan");
    try {
        ReadBoundaryDxf(folder.Write("nan.dxf", s), *t);
    } catch (const InputOutputError& e) {
        EXPECT_NE(std::string(e.what()).find("DXF の" + std::to_string(line) + "行目"), std::string::npos) << e.what();
    }
}

TEST_F(BoundaryReader, BlankCoordinatesReadAsNumbersAndEmptyOnesKeepTheOldValue) {
    FillTable(55.0L);
    EXPECT_TRUE(ReadBoundaryDxf(FixturePath("boundary/blank_and_empty_coordinates.dxf"), *t));
    // The third vertex keeps the 55 mark in both coordinates: an empty value writes nothing, while
    // a blank one is read as a number.
    ExpectVertices({{12.5, -3.25}, {0.0, 4.0}, {55.0, 55.0}});
}

TEST_F(BoundaryReader, LowerCaseKeywordsAreNotRecognised) {
    // "section" does not end the entities, "vertex" is no vertex.
    EXPECT_TRUE(ReadBoundaryDxf(FixturePath("boundary/lower_case_section_and_vertex.dxf"), *t));
    // Lower-case "section" does not close ENTITIES and lower-case "vertex" adds no vertex, so one
    // vertex is read.
    ExpectVertices({{1.0, 2.0}});
    // "entities" starts no entities section.
    EXPECT_TRUE(ReadBoundaryDxf(FixturePath("boundary/lower_case_entities.dxf"), *t));
    // With no upper-case ENTITIES the file holds no boundary, and the read still returns true.
    EXPECT_EQ(t->xynum, 0);
}

TEST_F(BoundaryReader, NoPolylineGivesNoVertices) {
    FillTable(1.0L);
    EXPECT_TRUE(ReadBoundaryDxf(FixturePath("boundary/no_polyline.dxf"), *t));
    EXPECT_EQ(t->xynum, 0);
}

TEST_F(BoundaryReader, RealExportOfThirtyPolylines) {
    // Written by a CAD program: handles, widths, bulges, extrusion vectors,
    // and a 3DFACE after the last polyline. The first polyline is the boundary.
    EXPECT_TRUE(ReadBoundaryDxf(FixturePath("real-dxf/POLI-ALL210_12.DXF"), *t));
    // Only the five vertices of the first of the thirty polylines are taken.
    ASSERT_EQ(t->xynum, 5);
    EXPECT_EQ(t->xy[1].x, static_cast<long double>(-6.255607057780904));
    EXPECT_EQ(t->xy[1].y, static_cast<long double>(-5.5557016588601824));
    // Its last vertex keeps its own point.
    EXPECT_EQ(t->xy[5].x, static_cast<long double>(-10.29003406845268));
    EXPECT_EQ(t->xy[5].y, static_cast<long double>(-1.1084667157673469));
}

std::string PolylineFile(int vertices) {
    std::string s = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nPOLYLINE\r\n 66\r\n1\r\n";
    for (int n = 1; n <= vertices; ++n)
        s += "  0\r\nVERTEX\r\n 10\r\n" + std::to_string(n) + ".5\r\n 20\r\n" + std::to_string(-n) + "\r\n";
    return s + "  0\r\nSEQEND\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
}

TEST_F(BoundaryReader, AcceptsTheCapacityAndRefusesOneVertexMore) {
    ScratchFolder folder;
    EXPECT_TRUE(ReadBoundaryDxf(folder.Write("full.dxf", PolylineFile(kMaxVertices)), *t));
    // This ties kMaxVertices to 3980: a file with exactly that many vertices is accepted in full.
    ASSERT_EQ(t->xynum, 3980);
    EXPECT_EQ(t->xy[3980].x, 3980.5L);
    EXPECT_EQ(t->xy[3980].y, -3980.0L);

    // The marks show that a file over the limit writes neither the count nor any coordinate.
    FillTable(9.0L);
    t->xynum = 4;
    try {
        ReadBoundaryDxf(folder.Write("over.dxf", PolylineFile(kMaxVertices + 1)), *t);
        FAIL() << "no capacity error";
    } catch (const CapacityError& e) {
        // The CapacityError message is compared as a whole, not searched as in the input-error
        // tests.
        EXPECT_STREQ(e.what(), "xynumが制限を越えました");
    }
    EXPECT_EQ(t->xynum, 4) << "nothing is written";
    EXPECT_EQ(t->xy[1].x, 9.0L);
}

TEST_F(BoundaryReader, MissingFileIsAnInputErrorNamingItAndTouchesNothing) {
    FillTable(3.0L);
    t->xynum = 4;
    const std::string name = FixturePath("boundary/no_such_file.dxf");
    try {
        ReadBoundaryDxf(name, *t);
        FAIL() << "no input error";
    } catch (const InputOutputError& e) {
        // The error carries the path it was given in fileName() and also puts it in its message.
        EXPECT_EQ(e.fileName(), name);
        EXPECT_NE(std::string(e.what()).find(name), std::string::npos);
    }
    EXPECT_EQ(t->xynum, 4);
    EXPECT_EQ(t->xy[1].x, 3.0L);
}

TEST_F(BoundaryReader, GroupCodeThatIsNotAnIntegerIsAnInputErrorAndTouchesNothing) {
    FillTable(3.0L);
    t->xynum = 4;
    const std::string name = FixturePath("boundary/group_code_not_integer.dxf");
    EXPECT_THROW(ReadBoundaryDxf(name, *t), InputOutputError);
    EXPECT_EQ(t->xynum, 4);
    EXPECT_EQ(t->xy[1].x, 3.0L);
}

// The CAD traces an arc of the boundary as a vertex with a bulge: the side
// that leaves the vertex is the arc.
std::string SquareWithBulge(const char* bulge3) {
    std::string dxf = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nPOLYLINE\r\n 66\r\n1\r\n 70\r\n1\r\n";
    // The four vertices get bulges "0.0", "0", the case's text and none; only vertex 3 can make an
    // arc, and vertex 4 has no group 42 line.
    const char* bulges[] = {"0.0", "0", bulge3, ""};
    const double xy[][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    for (int v = 0; v < 4; ++v) {
        dxf += "  0\r\nVERTEX\r\n 10\r\n" + std::to_string(xy[v][0]) + "\r\n 20\r\n" + std::to_string(xy[v][1]) + "\r\n";
        // An empty bulge entry writes no group 42 at all, unlike "0" or "0.0".
        if (*bulges[v] != '\0') dxf += " 42\r\n" + std::string(bulges[v]) + "\r\n";
    }
    return dxf + "  0\r\nSEQEND\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
}

TEST_F(BoundaryReader, AVertexWithABulgeMakesTheSideLeavingItAnArc) {
    ScratchFolder folder;
    const struct {
        const char* text;
        long double bulge;
    } cases[] = {{"1.0", 1.0L}, {"-0.25", -0.25L}, {"1e-9", 1e-9L}, {"0.000", 0.0L}, {" 0.41421356237309503 ", 0.41421356237309503L}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Filling bulge with 9 shows that vertices with no group 42, or with a zero one, get 0
        // written.
        std::fill(t->bulge.begin(), t->bulge.end(), 9.0L);
        EXPECT_TRUE(ReadBoundaryDxf(folder.Write("arc.dxf", SquareWithBulge(c.text)), *t));
        ExpectVertices({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
        // Vertices without a bulge leave a straight side, whatever the table held.
        EXPECT_EQ(t->bulge[1], 0.0L);
        EXPECT_EQ(t->bulge[2], 0.0L);
        // The text is read as a double and then widened, so the expected value goes through double
        // first; e.g. 0.41421356237309503 must match after rounding to double.
        EXPECT_EQ(t->bulge[3], static_cast<long double>(static_cast<double>(c.bulge)));
        EXPECT_EQ(t->bulge[4], 0.0L);
    }
}

TEST_F(BoundaryReader, ABulgeThatIsNoFiniteNumberIsRefusedNamingItsVertexAndTouchesNothing) {
    ScratchFolder folder;
    const struct {
        const char* text;
        bool number;  // a number beyond every double rather than no number
    } cases[] = {{"1e400", true}, {"-1e999", true}, {"half", false}, {"nan", false}, {"inf", false}, {"  ", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        FillTable(3.0L);
        t->xynum = 4;
        std::fill(t->bulge.begin(), t->bulge.end(), 0.5L);
        const std::string path = folder.Write("arc.dxf", SquareWithBulge(c.text));
        const std::string dxf = SquareWithBulge(c.text);
        const size_t at = dxf.rfind(" 42\r\n");
        // The bulge value is on the line after " 42", so its number is the count of line ends
        // before " 42" plus 2.
        const int line = 2 + static_cast<int>(std::count(dxf.begin(), dxf.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
        try {
            ReadBoundaryDxf(path, *t);
            ADD_FAILURE() << "read";
        } catch (const InvalidInputError& e) {
            EXPECT_TRUE(c.number) << e.what();
            // A number that is too large is reported by vertex only, with no line number.
            EXPECT_EQ(std::string(e.what()), "頂点 3 の円弧のふくらみ（グループ 42）が大きすぎます");
        } catch (const InputOutputError& e) {
            EXPECT_FALSE(c.number) << e.what();
            EXPECT_NE(std::string(e.what()).find("DXF の" + std::to_string(line) + "行目（頂点 3）のふくらみ"),
                      std::string::npos)
                << e.what();
        }
        EXPECT_EQ(t->xynum, 4);
        EXPECT_EQ(t->xy[1].x, 3.0L);
        // On failure the bulge table keeps its 0.5 fill, both at vertex 3 and at vertex 1, which
        // has a zero bulge.
        EXPECT_EQ(t->bulge[3], 0.5L);
        EXPECT_EQ(t->bulge[1], 0.5L);
    }
}

// The CAD's export of a lot whose north-east corner is a quarter circle
// (R 3 m, its centre inside the lot), the first vertex repeated at the end
// with a bulge that bends no side.
TEST_F(BoundaryReader, TheCadExportOfALotWithACurvedCorner) {
    FillTable(7.0L);
    EXPECT_TRUE(ReadBoundaryDxf(FixturePath("boundary/cad_export_one_curved_corner.dxf"), *t));
    ExpectVertices({{0, 0}, {20, 0}, {20, 12}, {17, 15}, {0, 15}, {0, 0}});
    // Copies bulge[1] to bulge[6], one bulge for each of the six vertices read.
    const std::vector<long double> bulges(t->bulge.begin() + 1, t->bulge.begin() + 7);
    // The third bulge bends the side from (20, 12) to (17, 15) into the quarter circle; the 0.5 on
    // the repeated first vertex stays as read.
    EXPECT_EQ(bulges, (std::vector<long double>{0, 0, static_cast<long double>(0.41421356237309503), 0, 0, 0.5L}));
    // The run drops the repeat and its bulge: the side into it is straight.
    EXPECT_EQ(DropRepeatedVertices(*t), 1);
    EXPECT_EQ(t->xynum, 5);
    EXPECT_EQ(t->bulge[5], 0.0L);
}

TEST_F(BoundaryReader, ADrawingWithAByteOrderMarkIsReadPastIt) {
    ScratchFolder folder;
    // Group codes have no leading blanks here, and the file ends right after SEQEND with no ENDSEC
    // or EOF.
    const std::string text = "0\r\nSECTION\r\n2\r\nENTITIES\r\n0\r\nPOLYLINE\r\n0\r\nVERTEX\r\n10\r\n1.5\r\n20\r\n2.5\r\n0\r\nSEQEND\r\n";
    // The three marker bytes come first; the reader must skip them and still take the first line
    // as the group code 0.
    EXPECT_TRUE(ReadBoundaryDxf(folder.Write("bom.dxf", "\xEF\xBB\xBF" + text), *t));
    ExpectVertices({{1.5, 2.5}});
}

TEST_F(BoundaryReader, AGroupCodeIsAnIntegerAndNothingLikeOne) {
    ScratchFolder folder;
    for (const char* code : {"1e1", "1e10", "10.0", "+-10", "99999999999", "0x0A"}) {
        const std::string text = std::string("0\nSECTION\n2\nENTITIES\n0\nPOLYLINE\n0\nVERTEX\n") + code + "\n1.5\n0\nSEQEND\n";
        try {
            ReadBoundaryDxf(folder.Write("code.dxf", text), *t);
            ADD_FAILURE() << "accepted " << code;
        } catch (const InputOutputError& e) {
            EXPECT_NE(std::string(e.what()).find("DXF の9行目のグループコードが整数ではありません"), std::string::npos) << e.what();
        }
    }
}

TEST_F(BoundaryReader, GroupCodesWithBlanksAndTrailingTextAndAFileWithoutFinalLineEnd) {
    ScratchFolder folder;
    // Blank lines before a code and text after it on its line are skipped;
    // the last value has no line end.
    const std::string text =
        "0\nSECTION\n\n  2\nENTITIES\n0 trailing words\nPOLYLINE\n0\nVERTEX\n10\n1.5\n20\n2.5\n0\nSEQEND";
    EXPECT_TRUE(ReadBoundaryDxf(folder.Write("loose.dxf", text), *t));
    ExpectVertices({{1.5, 2.5}});
}

TEST_F(BoundaryReader, FileNameInJapanese) {
    ScratchFolder folder;
    // The name is handed to the reader as written by the scratch folder, with Japanese characters
    // in it.
    const std::string name = folder.Write("筆界.dxf", PolylineFile(3));
    EXPECT_TRUE(ReadBoundaryDxf(name, *t));
    EXPECT_EQ(t->xynum, 3);
}

using test::WithLineEnds;

TEST_F(BoundaryReader, EveryLineEndAndAFileWithoutItsLastOne) {
    const std::string crlf = ReadFileBytes(FixturePath("boundary/pentagon_crlf.dxf"));
    ScratchFolder folder;
    for (const char* end : {"\r\n", "\n", "\r"}) {
        SCOPED_TRACE(end[0] == '\r' ? (end[1] ? "CR LF" : "CR") : "LF");
        std::string text = WithLineEnds(crlf, end);
        for (const bool lastEnded : {true, false}) {
            // Both passes use the same text; the second drops the final line end, and the text
            // stays cut after the loop.
            if (!lastEnded) text.resize(text.size() - std::string(end).size());
            FillTable(77.0L);
            EXPECT_TRUE(ReadBoundaryDxf(folder.Write("ends.dxf", text), *t));
            ExpectVertices(kPentagon);
        }
        try {
            ReadBoundaryDxf(folder.Write("bad.dxf", WithLineEnds("  0\r\nSECTION\r\n\r\n  x\r\nENTITIES\r\n", end)), *t);
            ADD_FAILURE() << "accepted";
        } catch (const InputOutputError& e) {
            EXPECT_NE(std::string(e.what()).find("DXF の4行目のグループコードが整数ではありません"), std::string::npos)
                << e.what();
        }
    }
}

TEST_F(BoundaryReader, ALargeGeneratedExportGivesWhatItsSmallEquivalentGives) {
    // Blocks of many lines and long texts before the parcel's polyline.
    const std::string small = ReadFileBytes(FixturePath("boundary/pentagon_crlf.dxf"));
    const size_t entities = small.find("ENTITIES");
    ASSERT_NE(entities, std::string::npos);
    std::string blocks = "  0\r\nSECTION\r\n  2\r\nBLOCKS\r\n  0\r\nBLOCK\r\n  2\r\nFILL\r\n";
    const std::string line = "  0\r\nLINE\r\n  8\r\n0\r\n 10\r\n1.0\r\n 20\r\n2.0\r\n 11\r\n3.0\r\n 21\r\n4.0\r\n";
    const std::string text = "  0\r\nTEXT\r\n  8\r\n0\r\n  1\r\n" + std::string(70000, 'a') + "\r\n";
    // 150000 entities, each thousandth being a TEXT of 70000 characters, which pushes the file
    // past the 8 MB asserted below.
    for (int n = 0; n < 150000; ++n) blocks += n % 1000 == 0 ? text : line;
    blocks += "  0\r\nENDBLK\r\n  0\r\nENDSEC\r\n";
    // Finds the "  0 SECTION" that opens ENTITIES, so the BLOCKS section goes just before it.
    const size_t sectionStart = small.rfind("  0\r\nSECTION", entities);
    std::string large = small.substr(0, sectionStart) + blocks + small.substr(sectionStart);
    ASSERT_GT(large.size(), 8'000'000u);
    ScratchFolder folder;
    FillTable(77.0L);
    EXPECT_TRUE(ReadBoundaryDxf(folder.Write("large.dxf", large), *t));
    // The blocks hold nothing the reader takes as boundary, so the result is the plain pentagon.
    ExpectVertices(kPentagon);
}

}  // namespace
}  // namespace zelkan
