/*
 * Turns LINEs and ARCs into one closed boundary. ARCs become sides with a bulge. Every side's two
 * ends are grouped into meetings of nearby points, and each meeting must join exactly two ends.
 * The walk then starts at the first side's start and follows side to meeting to side until it is
 * back where it began. A walk that has not used every side means the drawing holds more than one
 * loop.
 */
#include "boundary/dxf_side_loop.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "engine/tables.h"

namespace zelkan {

namespace {

constexpr long double kPi = std::numbers::pi_v<long double>;

TAcadPoint OnCircle(const TAcadPoint& centre, long double radius, long double degrees) {
    const long double a = degrees * kPi / 180;
    return TAcadPoint{centre.x + radius * std::cos(a), centre.y + radius * std::sin(a), 0};
}

// A point where ends of sides meet, and which ends: side * 2 + (0 start, 1 end).
struct Meeting {
    TAcadPoint point;
    // Once a LINE end has set the point, later ends at this meeting never move it.
    bool ofLine = false;
    std::vector<size_t> ends;
};

std::string PointText(const TAcadPoint& p) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.3f, %.3f)", static_cast<double>(p.x), static_cast<double>(p.y));
    return text;
}

// The largest width or height of the box around every end.
long double Extent(const std::vector<DrawnSide>& sides) {
    long double minX = INFINITY, maxX = -INFINITY, minY = INFINITY, maxY = -INFINITY;
    for (const DrawnSide& s : sides)
        for (const TAcadPoint& p : {s.start, s.end}) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
    // This scales the meeting tolerance: sides spanning 100 m meet within 1e-5 m.
    return std::max(maxX - minX, maxY - minY);
}

// Every end of every side put at the meeting it belongs to; meetingOf[end]
// its index.
std::vector<Meeting> Meetings(const std::vector<DrawnSide>& sides, long double tolerance,
                              std::vector<size_t>& meetingOf) {
    std::vector<Meeting> meetings;
    meetingOf.assign(sides.size() * 2, 0);
    for (size_t end = 0; end < sides.size() * 2; ++end) {
        const DrawnSide& side = sides[end / 2];
        const TAcadPoint& p = end % 2 == 0 ? side.start : side.end;
        // Each coordinate is tested on its own against the point the meeting already holds. The
        // test is a square box, and the first meeting in order that passes wins.
        const auto near = [&](const Meeting& m) {
            return std::fabs(m.point.x - p.x) <= tolerance && std::fabs(m.point.y - p.y) <= tolerance;
        };
        auto at = std::find_if(meetings.begin(), meetings.end(), near);
        if (at == meetings.end()) at = meetings.insert(meetings.end(), Meeting{p, !side.arc, {}});
        // A LINE's end is written; an ARC's is computed from its angles.
        if (!side.arc && !at->ofLine) {
            at->point = p;
            at->ofLine = true;
        }
        at->ends.push_back(end);
        meetingOf[end] = static_cast<size_t>(at - meetings.begin());
    }
    return meetings;
}

// Why the meetings make no single chain of sides, or "".
std::string ProblemOfMeetings(const std::vector<Meeting>& meetings, const std::vector<size_t>& meetingOf) {
    // Both ends of one side at one meeting: a zero-length LINE, or an ARC whose angles are equal,
    // which sweeps a full circle.
    for (size_t end = 0; end < meetingOf.size(); end += 2)
        if (meetingOf[end] == meetingOf[end + 1])
            return PointText(meetings[meetingOf[end]].point) + " の線分・円弧は両端が同じ点です";
    for (const Meeting& m : meetings) {
        // One end means the boundary is open there; more than two means it branches. Either way
        // the walk below could not follow a single path.
        if (m.ends.size() == 1) return "線分・円弧の端 " + PointText(m.point) + " がどこにもつながっていません";
        if (m.ends.size() > 2)
            return PointText(m.point) + " で線分・円弧が " + std::to_string(m.ends.size()) + " 本会っています";
    }
    return "";
}

}  // namespace

DrawnSide SideOfArc(const TAcadPoint& centre, long double radius, long double startDegrees, long double endDegrees,
                    bool mirrored) {
    // The sweep is kept in (0, 360]. Start 350 and end 10 give fmod(-340) = -340, plus 360 = 20.
    // Equal angles give 360.
    long double sweep = std::fmod(endDegrees - startDegrees, 360.0L);
    if (sweep <= 0) sweep += 360;
    DrawnSide side;
    side.arc = true;
    side.start = OnCircle(centre, radius, startDegrees);
    side.end = OnCircle(centre, radius, endDegrees);
    // The bulge is tan(sweep/4): sweep·π/720 is a quarter of the sweep in radians. A 90° arc gives
    // about 0.414 and a half circle gives 1.
    side.bulge = std::tan(sweep * kPi / 720);
    // Negating x after the ends are computed reflects the whole arc, centre included. The
    // reflection reverses its turn, so the bulge changes sign.
    if (mirrored) {
        side.start.x = -side.start.x;
        side.end.x = -side.end.x;
        side.bulge = -side.bulge;
    }
    return side;
}

std::string ProblemOfSideCount(size_t count) {
    if (count <= static_cast<size_t>(kMaxVertices)) return "";
    return "線分・円弧が " + std::to_string(count) + " 本あります（一つの筆界は " + std::to_string(kMaxVertices) +
           " 辺までです）";
}

SideLoop ChainSides(const std::vector<DrawnSide>& sides) {
    SideLoop loop;
    if (sides.empty()) {
        loop.problem = "線分・円弧がありません";
        return loop;
    }
    loop.problem = ProblemOfSideCount(sides.size());
    if (!loop.problem.empty()) return loop;
    std::vector<size_t> meetingOf;
    // Ends within a ten-millionth of the largest side of the bounding box count as one point.
    const std::vector<Meeting> meetings = Meetings(sides, Extent(sides) * 1e-7L, meetingOf);
    loop.problem = ProblemOfMeetings(meetings, meetingOf);
    if (!loop.problem.empty()) return loop;
    // Every meeting joins two ends: the sides make closed loops; follow the
    // first side's.
    size_t end = 0;  // the end of the side being left by
    size_t walked = 0;
    do {
        const size_t side = end / 2;
        const bool forward = end % 2 == 0;
        loop.corners.push_back(meetings[meetingOf[end]].point);
        // Running a side from its end to its start turns the other way, so its bulge is negated.
        loop.bulges.push_back(forward ? sides[side].bulge : -sides[side].bulge);
        const size_t arrival = end ^ 1;  // the side's other end
        const std::vector<size_t>& there = meetings[meetingOf[arrival]].ends;
        end = there[0] == arrival ? there[1] : there[0];
        ++walked;
    } while (end != 0);
    // For example, eight sides drawn as two separate squares stop the walk after 4, leaving 4
    // unvisited.
    if (walked != sides.size()) {
        loop = SideLoop{};
        loop.problem = "線分・円弧が二つ以上の閉じた図形に分かれています（一つ目は " + std::to_string(walked) + " 本、ほか " +
                       std::to_string(sides.size() - walked) + " 本）";
    }
    return loop;
}

}  // namespace zelkan
