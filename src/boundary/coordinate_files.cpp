#include "boundary/coordinate_files.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <set>

#include "boundary/dxf_pairs.h"
#include "boundary/dxf_side_loop.h"
#include "engine/tables.h"

#include "geometry/cp932.h"
#include "geometry/errors.h"
#include "geometry/line_reader.h"
#include "geometry/text_helpers.h"
#include "geometry/unicode_text.h"

namespace zelkan {

namespace {

bool IsUtf8(std::string_view s) {
    for (size_t n = 0; n < s.size();) {
        char32_t c = 0;
        size_t length = 0;
        if (!DecodeUtf8(s, n, c, length)) return false;
        n += length;
    }
    return true;
}

// The comma-separated fields of a line, each trimmed of blanks.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    while (true) {
        const size_t comma = line.find(',', start);
        const std::string_view field = std::string_view(line).substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        fields.push_back(Trimmed(field));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return fields;
}

std::optional<long double> Coordinate(std::string_view text) {
    const std::optional<double> value = CoordinateOfText(text);
    if (!value) return std::nullopt;
    return static_cast<long double>(*value);
}

bool HasArc(const std::vector<long double>& bulges) {
    return std::any_of(bulges.begin(), bulges.end(), [](long double b) { return b != 0; });
}

void Finish(ParcelRecord& parcel) {
    auto& c = parcel.corners;
    // The repeat's bulge would bend a side of no length: the side into it
    // keeps the bulge of the corner before.
    if (c.size() >= 2 && c.front().x == c.back().x && c.front().y == c.back().y) {
        c.pop_back();
        if (parcel.cornerNames.size() > c.size()) parcel.cornerNames.resize(c.size());
        if (parcel.bulges.size() > c.size()) parcel.bulges.resize(c.size());
    }
    if (!HasArc(parcel.bulges)) parcel.bulges.clear();
    // Arcs between fewer corners still close a parcel: the run says why it
    // cannot be divided.
    if (parcel.problem.empty() && c.size() < 3 && (c.empty() || parcel.bulges.empty()))
        parcel.problem = "構成点が " + std::to_string(c.size()) + " 点しかありません（3 点以上が必要です）";
}

LineReader OpenText(const std::string& path) { return OpenTextPastByteOrderMark(path); }

[[noreturn]] void BadLine(const std::string& path, int64_t line, const std::string& what) {
    throw InputOutputError(path, std::to_string(line) + " 行目: " + what);
}

}  // namespace

std::string TextOfLine(const std::string& line) { return IsUtf8(line) ? line : Cp932ToUtf8(line); }

namespace {

// The codes of the SIMA records a file of parcels holds. Point names of
// the same shape (P22, K01) are common in lists; only these tell.
bool IsSimaRecordCode(std::string_view field) {
    for (const char* code : {"G00", "Z00", "Z01", "A00", "A01", "A99", "D00", "B01", "D99"})
        if (field == code) return true;
    return false;
}

// "点名,X,Y", perhaps with a height: what a coordinate list's corner looks
// like, whatever its name.
bool IsListCorner(const std::vector<std::string>& f) {
    return (f.size() == 3 || f.size() == 4) && IsDecimalNumber(f[1]) && IsDecimalNumber(f[2]) &&
           (f.size() == 3 || f[3].empty() || IsDecimalNumber(f[3]));
}

}  // namespace

ParcelFileKind KindOfParcelFile(const std::string& path) {
    LineReader reader = OpenText(path);
    std::string line;
    bool listed = false;
    // A corner named like a SIMA record (A01, Z00) is still a corner: the
    // file is SIMA once a line begins with a record code and reads as no
    // corner ("A00,", "G00,04,分譲地,", "A01,1,P1,-11990.000,-33990.000,,").
    for (int checked = 0; checked < 50 && reader.Next(line);) {
        const std::string text(TrimSpaceNul(TextOfLine(line)));
        if (text.empty()) continue;
        ++checked;
        if (!listed && (text == "0" || text.find(',') == std::string::npos)) return ParcelFileKind::BoundaryDxf;
        listed = true;
        const std::vector<std::string> f = Fields(text);
        if (IsSimaRecordCode(f[0]) && !IsListCorner(f)) return ParcelFileKind::Sima;
    }
    return listed ? ParcelFileKind::CoordinateList : ParcelFileKind::BoundaryDxf;
}

namespace {

// A point of a SIMA file as its A01 records define it: where first, and
// where a second record gives it other coordinates.
struct PointDefinition {
    TAcadPoint point;
    std::string name;  // the point's name, else its number
    int64_t line = 0;
    int64_t otherLine = 0;  // 0: never defined otherwise
};

using PointTable = std::map<std::string, PointDefinition>;

void Define(PointTable& table, const std::string& key, const TAcadPoint& p, const std::string& name, int64_t line) {
    if (key.empty()) return;
    const auto [at, added] = table.try_emplace(key, PointDefinition{p, name, line, 0});
    // The same coordinates twice are one point; other ones make every
    // corner that names the point ambiguous.
    if (!added && at->second.otherLine == 0 && (at->second.point.x != p.x || at->second.point.y != p.y))
        at->second.otherLine = line;
}

// A B01 record: the point it names by number and by name, and its line.
struct CornerReference {
    std::string number;
    std::string name;
    int64_t line = 0;
};

struct SimaParcel {
    ParcelRecord record;
    std::vector<CornerReference> corners;
};

// The parcel's corners from the file's points, all read: by number, by
// name where the number is missing or unknown. The first corner that names
// no point, or a point defined twice, is the parcel's problem.
ParcelRecord Resolve(SimaParcel parcel, const PointTable& byNumber, const PointTable& byName) {
    ParcelRecord& record = parcel.record;
    for (const CornerReference& c : parcel.corners) {
        const auto number = c.number.empty() ? byNumber.end() : byNumber.find(c.number);
        const auto name = c.name.empty() ? byName.end() : byName.find(c.name);
        const PointDefinition* found = number != byNumber.end() ? &number->second
                                       : name != byName.end()   ? &name->second
                                                                : nullptr;
        if (found != nullptr && found->otherLine == 0) {
            record.corners.push_back(found->point);
            record.cornerNames.push_back(found->name);
            continue;
        }
        ++record.unknownCorners;
        if (!record.problem.empty()) continue;
        const std::string point = c.number + " " + c.name;
        record.problem = found == nullptr
                             ? std::to_string(c.line) + " 行目の点 " + point + " が座標にありません"
                             : std::to_string(c.line) + " 行目の点 " + point + " の座標が " + std::to_string(found->line) +
                                   " 行目と " + std::to_string(found->otherLine) + " 行目で異なります";
    }
    Finish(record);
    return std::move(record);
}

}  // namespace

CoordinateFile ReadSimaFile(const std::string& path) {
    LineReader reader = OpenText(path);
    CoordinateFile file;
    PointTable byNumber, byName;
    std::vector<SimaParcel> parcels;
    bool open = false;  // a D00 without its D99 yet: a file may end so
    std::string raw;
    while (reader.Next(raw)) {
        const std::vector<std::string> f = Fields(TextOfLine(raw));
        const std::string& record = f[0];
        const auto field = [&f](size_t n) { return n < f.size() ? f[n] : std::string(); };
        if (record == "Z01") {
            file.zone = field(1);
        } else if (record == "A01") {
            const std::optional<long double> x = Coordinate(field(3)), y = Coordinate(field(4));
            if (!x || !y) BadLine(path, reader.lineNumber(), "点の座標（X, Y）が数ではありません");
            const TAcadPoint p{*y, *x, 0};  // X north is the drawing's y
            const std::string name = field(2).empty() ? field(1) : field(2);
            Define(byNumber, field(1), p, name, reader.lineNumber());
            Define(byName, field(2), p, name, reader.lineNumber());
        } else if (record == "D00") {
            parcels.emplace_back();
            parcels.back().record.number = field(1);
            parcels.back().record.name = field(2);
            open = true;
        } else if (record == "B01" && open) {
            parcels.back().corners.push_back(CornerReference{field(1), field(2), reader.lineNumber()});
        } else if (record == "D99") {
            open = false;
        }
    }
    if (parcels.empty()) throw InputOutputError(path, "画地（D00）がありません");
    for (SimaParcel& parcel : parcels) file.parcels.push_back(Resolve(std::move(parcel), byNumber, byName));
    return file;
}

namespace {

// A header names the columns: no field of it is a number. A line with a
// number in it is a corner, broken or not.
bool IsHeader(const std::vector<std::string>& fields) {
    return std::none_of(fields.begin(), fields.end(), [](const std::string& f) { return IsDecimalNumber(f); });
}

}  // namespace

CoordinateFile ReadCoordinateList(const std::string& path) {
    LineReader reader = OpenText(path);
    CoordinateFile file;
    ParcelRecord parcel;
    std::string raw;
    bool first = true;
    while (reader.Next(raw)) {
        const std::string text = TextOfLine(raw);
        if (TrimSpaceNul(text).empty()) continue;
        const std::vector<std::string> f = Fields(text);
        const bool header = first && IsHeader(f);
        first = false;
        if (header) continue;
        const std::optional<long double> x = f.size() >= 3 ? Coordinate(f[1]) : std::nullopt;
        const std::optional<long double> y = f.size() >= 3 ? Coordinate(f[2]) : std::nullopt;
        if (!x || !y) BadLine(path, reader.lineNumber(), "「点名,X,Y」の行ではありません");
        parcel.corners.push_back(TAcadPoint{*y, *x, 0});
        parcel.cornerNames.push_back(Trimmed(f[0]));
    }
    parcel.number.assign(1, '1');  // the file holds one parcel
    const size_t slash = path.find_last_of("\\/");
    const std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    parcel.name = name.substr(0, name.find_last_of('.'));
    Finish(parcel);
    file.parcels.push_back(std::move(parcel));
    return file;
}

namespace {

// A DXF text with its "\U+XXXX" escapes (drawings of R2000 to R2004 write
// other characters so) turned into the characters.
std::string WithoutUnicodeEscapes(const std::string& text) {
    std::string out;
    for (size_t n = 0; n < text.size(); ++n) {
        if (text.compare(n, 3, "\\U+") == 0 && n + 7 <= text.size() &&
            text.find_first_not_of("0123456789abcdefABCDEF", n + 3) >= n + 7) {
            AppendUtf8(out, static_cast<char32_t>(std::stoul(text.substr(n + 3, 4), nullptr, 16)));
            n += 6;
        } else {
            out += text[n];
        }
    }
    return out;
}

// A polyline of the ENTITIES section as the file gives it.
struct DrawnPolyline {
    std::string layer;
    std::vector<TAcadPoint> corners;
    std::vector<long double> bulges;  // one a corner: the side that leaves it
    bool closed = false;    // group 70 bit 1
    int32_t flags = 0;      // group 70
    TAcadPoint extrusion{0, 0, 1};  // groups 210, 220, 230
    size_t beyondVertex = 0;  // the first vertex whose bulge is beyond every double, from 1; 0 for none
    int64_t beyondLine = 0;   // and its line
};

// A LINE or an ARC of the ENTITIES section as its chaining needs it: the
// numbers of the groups that place it, a missing one 0 as the CAD reads it
// (a radius -1, an extrusion's z 1). A group that is no number is refused,
// naming its line, only when the drawing is read by its sides.
struct DrawnPiece {
    bool arc = false;
    bool onLayer = false;    // on the layer asked for (or any where none is)
    int64_t line = 0;        // of its name
    int64_t radiusLine = 0;  // of its group 40; 0 for none
    int64_t badLine = 0;     // of its first placing group that is no finite number; 0 for none
    // LINE: 10 20 11 21 (its ends); ARC: 10 20 40 50 51 210 220 230 (centre,
    // radius, angles, extrusion).
    std::array<double, 8> numbers{};
};

// Where a group of a LINE or an ARC goes among its numbers; -1 for a group
// that does not place it.
int PieceSlot(bool arc, int32_t code) {
    static constexpr int32_t kLine[] = {10, 20, 11, 21};
    static constexpr int32_t kArc[] = {10, 20, 40, 50, 51, 210, 220, 230};
    const auto slot = [code](const auto& codes) {
        const auto at = std::find(std::begin(codes), std::end(codes), code);
        return at == std::end(codes) ? -1 : static_cast<int>(at - std::begin(codes));
    };
    return arc ? slot(kArc) : slot(kLine);
}

constexpr int kRadiusSlot = 2, kStartAngleSlot = 3, kEndAngleSlot = 4, kExtrusionSlot = 5;

DrawnPiece PieceNamed(bool arc, bool anyLayer, int64_t line) {
    DrawnPiece piece{arc, anyLayer, line, 0, 0, {}};
    if (arc) {
        piece.numbers[kRadiusSlot] = -1;
        piece.numbers[kExtrusionSlot + 2] = 1;
    }
    return piece;
}

void ReadPieceGroup(DrawnPiece& piece, int32_t code, std::string_view text, int64_t line) {
    const int slot = PieceSlot(piece.arc, code);
    if (slot < 0) return;
    const std::optional<double> n = CoordinateOfText(text);
    if (!n || !std::isfinite(*n)) {
        if (piece.badLine == 0) piece.badLine = line;
    } else {
        piece.numbers[static_cast<size_t>(slot)] = *n;
    }
    if (piece.arc && slot == kRadiusSlot) piece.radiusLine = line;
}

// What a drawing holds beside its polylines, for saying why none is a parcel
// and for reading one drawn by its sides.
struct DrawingContents {
    std::string layer;             // asked for; "" for any
    std::set<std::string> layers;  // of every object of the ENTITIES section
    size_t openPolylines = 0;      // on the layer asked for (or on any)
    // The LINEs and ARCs on the layer, kept only while the drawing may be
    // read by its sides: until a closed polyline on the layer is read, and
    // while they are no more than one boundary can have. A drawing of many
    // thousands of LINEs needs no more memory than its polylines.
    std::vector<DrawnPiece> pieces;
    size_t pieceCount = 0;      // LINEs and ARCs on the layer, kept or not
    bool arcOnLayer = false;
    bool closedRead = false;    // a closed polyline on the layer has been read
};

void ForgetPieces(std::vector<DrawnPiece>& pieces) { std::vector<DrawnPiece>().swap(pieces); }

void KeepPiece(DrawingContents& contents, const DrawnPiece& piece) {
    if (contents.closedRead || !piece.onLayer) return;
    ++contents.pieceCount;
    contents.arcOnLayer = contents.arcOnLayer || piece.arc;
    if (!ProblemOfSideCount(contents.pieceCount).empty())
        ForgetPieces(contents.pieces);
    else
        contents.pieces.push_back(piece);
}

// A polyline in the plane seen from below (extrusion 0, 0, -1) has its x and
// its turns mirrored; a 3D polyline or a mesh has its vertices in the
// drawing's own axes.
bool IsMirrored(const DrawnPolyline& p) {
    return p.extrusion.x == 0 && p.extrusion.y == 0 && p.extrusion.z < 0 && (p.flags & (8 | 16 | 64)) == 0;
}

void Unmirror(DrawnPolyline& p) {
    if (!IsMirrored(p)) return;
    for (TAcadPoint& c : p.corners) c.x = -c.x;
    for (long double& b : p.bulges) b = -b;
}

// Walks the polylines (LWPOLYLINE, and POLYLINE with its VERTEXes) of the
// ENTITIES section; found(polyline) for each.
template <typename Found>
void ForEachPolyline(const std::string& path, DrawingContents& contents, Found found) {
    DxfPairReader reader(OpenText(path), path);
    enum class Kind { None, Light, Heavy, Vertex, Piece, Other };
    Kind kind = Kind::None;
    bool inEntities = false, sectionNamed = false, inHeavy = false;
    DrawnPolyline polyline;
    DrawnPiece piece;
    const auto finish = [&] {
        Unmirror(polyline);
        found(polyline);
        polyline = DrawnPolyline{};
    };
    int32_t code = 0;
    std::string value;
    while (reader.Next(code, value)) {
        const std::string text(TrimSpaceNul(value));
        if (code == 0) {
            if (kind == Kind::Light) finish();
            if (kind == Kind::Piece) KeepPiece(contents, piece);
            if (text == "SECTION") {
                sectionNamed = true;
                kind = Kind::None;
                continue;
            }
            sectionNamed = false;
            if (text == "ENDSEC") {
                if (inHeavy) finish();
                inHeavy = false;
                inEntities = false;
                kind = Kind::None;
            } else if (!inEntities) {
                kind = Kind::None;
            } else if (text == "LWPOLYLINE") {
                kind = Kind::Light;
            } else if (text == "POLYLINE") {
                if (inHeavy) finish();  // a POLYLINE without its SEQEND
                kind = Kind::Heavy;
                inHeavy = true;
            } else if (text == "VERTEX" && inHeavy) {
                kind = Kind::Vertex;
            } else if (text == "SEQEND" && inHeavy) {
                finish();
                inHeavy = false;
                kind = Kind::None;
            } else if (text == "LINE" || text == "ARC") {
                kind = Kind::Piece;
                piece = PieceNamed(text == "ARC", contents.layer.empty(), reader.valueLine());
            } else {
                kind = Kind::Other;
            }
            continue;
        }
        if (sectionNamed && code == 2) {
            inEntities = text == "ENTITIES";
            sectionNamed = false;
            continue;
        }
        if (!inEntities) continue;
        if (code == 8 && kind != Kind::Vertex) {
            const std::string layer = WithoutUnicodeEscapes(TextOfLine(text));
            contents.layers.insert(layer);
            if (kind == Kind::Light || kind == Kind::Heavy) polyline.layer = layer;
            if (kind == Kind::Piece) piece.onLayer = contents.layer.empty() || layer == contents.layer;
        }
        if (kind == Kind::Piece && !contents.closedRead) ReadPieceGroup(piece, code, text, reader.valueLine());
        if (kind == Kind::None || kind == Kind::Other || kind == Kind::Piece) continue;
        const auto number = [&] {
            const std::optional<long double> n = Coordinate(text);
            if (!n) BadLine(path, reader.valueLine(), "座標が数ではありません");
            return *n;
        };
        if ((kind == Kind::Light || kind == Kind::Heavy) && code == 70) {
            const std::optional<int32_t> flags = DxfInteger(text);
            if (!flags) BadLine(path, reader.valueLine(), "ポリラインのフラグ（グループ 70）が整数ではありません");
            polyline.closed = (*flags & 1) != 0;
            polyline.flags = *flags;
        }
        // Only a number turns the plane over: anything else was never read.
        if ((kind == Kind::Light || kind == Kind::Heavy) && (code == 210 || code == 220 || code == 230)) {
            if (const std::optional<long double> axis = Coordinate(text))
                (code == 210 ? polyline.extrusion.x : code == 220 ? polyline.extrusion.y : polyline.extrusion.z) = *axis;
        }
        const bool vertexGroup = kind == Kind::Light || kind == Kind::Vertex;
        if (vertexGroup && code == 10) {
            polyline.corners.push_back(TAcadPoint{number(), 0, 0});
            polyline.bulges.push_back(0);
        }
        if (vertexGroup && code == 20 && !polyline.corners.empty()) polyline.corners.back().y = number();
        // A bulge follows its vertex; one before any vertex bends no side.
        if (vertexGroup && code == 42 && !polyline.corners.empty()) {
            const std::optional<long double> bulge = Coordinate(text);
            if (!bulge)
                BadLine(path, reader.valueLine(),
                        "頂点 " + std::to_string(polyline.corners.size()) + " のふくらみ（グループ 42）が数ではありません");
            polyline.bulges.back() = *bulge;
            if (!std::isfinite(*bulge) && polyline.beyondVertex == 0) {
                polyline.beyondVertex = polyline.corners.size();
                polyline.beyondLine = reader.valueLine();
            }
        }
    }
    if (kind == Kind::Light || inHeavy) finish();
    if (kind == Kind::Piece) KeepPiece(contents, piece);
}

// Closed by its flag, or by a last vertex on its first: the same boundary.
bool IsClosed(const DrawnPolyline& p) {
    const auto& c = p.corners;
    return p.closed || (c.size() >= 4 && c.front().x == c.back().x && c.front().y == c.back().y);
}

// Why a drawing gave no parcel.
std::string NoParcelMessage(const DrawingContents& contents, const std::string& layer) {
    if (!layer.empty() && contents.layers.count(layer) == 0) return "画層「" + layer + "」の図形がありません";
    const std::string where = layer.empty() ? "" : "画層「" + layer + "」に";
    return where + "閉じたポリラインがありません" +
           (contents.openPolylines > 0
                ? "（開いたポリライン " + std::to_string(contents.openPolylines) + " 本は筆として読みません）"
                : "");
}

}  // namespace

namespace {

DrawnSide SideOfPiece(const std::string& path, const DrawnPiece& piece) {
    if (piece.badLine != 0) BadLine(path, piece.badLine, "線分・円弧の数値が数ではありません");
    const auto number = [&](int slot) { return static_cast<long double>(piece.numbers[static_cast<size_t>(slot)]); };
    if (!piece.arc) return DrawnSide{TAcadPoint{number(0), number(1), 0}, TAcadPoint{number(2), number(3), 0}, 0, false};
    const long double radius = number(kRadiusSlot);
    if (!(radius > 0))
        BadLine(path, piece.radiusLine != 0 ? piece.radiusLine : piece.line, "円弧の半径（グループ 40）が正の数ではありません");
    const bool mirrored = number(kExtrusionSlot) == 0 && number(kExtrusionSlot + 1) == 0 && number(kExtrusionSlot + 2) < 0;
    return SideOfArc(TAcadPoint{number(0), number(1), 0}, radius, number(kStartAngleSlot), number(kEndAngleSlot), mirrored);
}

// The parcel a drawing without a closed polyline draws with LINEs and ARCs
// end to end. Without an ARC on the layer the drawing is read as ever: no
// parcel. Refused, never guessed at, when they are too many for one
// boundary or make anything but one closed boundary.
std::optional<ParcelRecord> ParcelOfSides(const std::string& path, const DrawingContents& contents,
                                          const std::string& layer) {
    if (!contents.arcOnLayer) return std::nullopt;
    const auto refuse = [&](const std::string& why) {
        throw InputOutputError(path, NoParcelMessage(contents, layer) + "。線分と円弧も一つの閉じた筆界になりません（" + why + "）");
    };
    if (const std::string tooMany = ProblemOfSideCount(contents.pieceCount); !tooMany.empty()) refuse(tooMany);
    std::vector<DrawnSide> sides;
    for (const DrawnPiece& piece : contents.pieces) sides.push_back(SideOfPiece(path, piece));
    SideLoop loop = ChainSides(sides);
    if (!loop.problem.empty()) refuse(loop.problem);
    ParcelRecord parcel;
    parcel.number = "1";
    parcel.name = parcel.number;
    parcel.corners = std::move(loop.corners);
    parcel.bulges = std::move(loop.bulges);
    Finish(parcel);
    return parcel;
}

}  // namespace

CoordinateFile ReadDxfPolylines(const std::string& path, const std::string& layer) {
    CoordinateFile file;
    DrawingContents contents;
    contents.layer = layer;
    int32_t number = 0;
    ForEachPolyline(path, contents, [&](const DrawnPolyline& polyline) {
        if (!layer.empty() && polyline.layer != layer) return;
        if (!IsClosed(polyline)) {
            ++contents.openPolylines;
            return;
        }
        // The drawing is no longer read by its sides.
        contents.closedRead = true;
        ForgetPieces(contents.pieces);
        ParcelRecord parcel;
        parcel.number = std::to_string(++number);
        parcel.name = parcel.number;
        parcel.corners = polyline.corners;
        parcel.bulges = polyline.bulges;
        Finish(parcel);
        // A bulge on the repeat that closes the polyline bends no side.
        if (polyline.beyondVertex != 0 && polyline.beyondVertex <= parcel.corners.size())
            parcel.problem = std::to_string(polyline.beyondLine) + " 行目: " + BulgeBeyondDoubleMessage(polyline.beyondVertex);
        file.parcels.push_back(std::move(parcel));
    });
    if (file.parcels.empty())
        if (std::optional<ParcelRecord> drawn = ParcelOfSides(path, contents, layer)) file.parcels.push_back(std::move(*drawn));
    if (file.parcels.empty()) throw InputOutputError(path, NoParcelMessage(contents, layer));
    return file;
}

bool NeedsPolylineReader(const std::string& path, const std::string& layer) {
    if (!layer.empty()) return true;
    // Only the drawing's own objects count, not the polylines of block
    // definitions; the answer is known at the first LWPOLYLINE or second
    // POLYLINE.
    int polylines = 0;
    bool arcs = false;
    bool inEntities = false, sectionNamed = false;
    DxfPairReader reader(OpenText(path), path);
    int32_t code = 0;
    std::string value;
    while (reader.Next(code, value)) {
        const std::string_view text = TrimSpaceNul(value);
        if (code == 2 && sectionNamed) inEntities = text == "ENTITIES";
        sectionNamed = code == 0 && text == "SECTION";
        if (code != 0 || !inEntities) continue;
        if (text == "ENDSEC") break;
        if (text == "LWPOLYLINE" || (text == "POLYLINE" && ++polylines > 1)) return true;
        arcs = arcs || text == "ARC";
    }
    // A drawing of LINEs and ARCs end to end: the reader of polylines reads it by its sides.
    return polylines == 0 && arcs;
}

}  // namespace zelkan
