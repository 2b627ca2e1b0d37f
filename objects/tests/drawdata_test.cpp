// A drawing's point data: paths of every command form as records, records as paths, the walkers, and the
// DRAW chunk written and read back, damaged bodies refused without stopping the reading.
#include "probe_class.h"

#include "fileio/fuzz/memiff.h"
#include "graphics/path.h"
#include "graphics/render.h"
#include "objects/drawdata.h"
#include "objects/drawing.h"

#include "plat/iffparse.h"

#include <gtest/gtest.h>

#include <vector>

namespace dob_test {
namespace {

typedef std::vector<LONG> Rec;   // kind, then the values
typedef std::vector<UBYTE> Bytes;

// The list as the stored form spells it: little-endian fields, each record {kind, 0, size, values}.
Bytes Encode(const std::vector<Rec> &recs, bool end = true) {
    Bytes b;
    auto put = [&b](ULONG v, int n) {
        for (int i = 0; i < n; ++i) b.push_back(UBYTE(v >> (8 * i)));
    };
    for (const Rec &r : recs) {
        put(ULONG(r[0]), 2);
        put(0, 2);
        put(ULONG(4 * (r.size() - 1) + 8), 4);
        for (size_t i = 1; i < r.size(); ++i) put(ULONG(r[i]), 4);
    }
    if (end) put(0, 2), put(0, 2), put(8, 4);
    return b;
}

class DrawPoints : public RootFixture {
protected:
    // the records a path's words make
    Bytes FromPath(std::initializer_list<ULONG> words, std::initializer_list<int> longAt = {}) {
        struct PathBuffer *path = rc_ResetPath(RC());
        int i = 0;
        for (ULONG w : words) {
            bool isLong = false;
            for (int a : longAt) isLong |= a == i;
            if (isLong) path_PutLong(RC(), path, LONG(w));
            else path_PutWord(RC(), path, UWORD(w));
            ++i;
        }
        struct DataStream s;
        InitDataStream(&RC()->rc_Pool, &s);
        EXPECT_EQ(draw_PointsFromPath(RC(), &s, path), 0);
        Bytes b(s.Data, s.Data + s.DataLength);
        FreeDataStream(&s);
        return b;
    }
    // the points of the path a list makes: (command, x, y) per point
    std::vector<LONG> ToPath(const Bytes &recs, LONG unit, BOOL close) {
        struct PathBuffer *path = rc_ResetPath(RC());
        EXPECT_EQ(draw_PathFromPoints(RC(), recs.data(), path, unit, close), 0);
        EXPECT_EQ(path->pb_Words[path->pb_Length - 1], PATH_END);
        std::vector<LONG> out;
        struct PathCursor cur;
        path_StartWalk(&cur, path->pb_Words, path->pb_Length);
        for (;;) {
            struct PathStep st;
            path_NextStep(&cur, &st);
            if (st.ps_Command == PATH_END) break;
            const int n = st.ps_Command == PATH_CURVE ? 3 : 1;
            for (int k = 0; k < n; ++k) out.insert(out.end(), {LONG(st.ps_Command), st.ps_P[2 * k], st.ps_P[2 * k + 1]});
        }
        return out;
    }
};

TEST_F(DrawPoints, TheTriangleIsItsSeventyTwoBytes) {
    struct DataStream s;
    InitDataStream(&RC()->rc_Pool, &s);
    ASSERT_TRUE(draw_AddMove(&s, 0, 0) && draw_AddLine(&s, 720, 0) && draw_AddLine(&s, -720, 360) &&
                draw_AddLine(&s, 0, -360) && draw_AddEnd(&s));
    const UBYTE want[72] = {1, 0, 0, 0, 16, 0, 0, 0, 0,    0,    0,    0,    0, 0, 0, 0,
                            2, 0, 0, 0, 16, 0, 0, 0, 0xD0, 2,    0,    0,    0, 0, 0, 0,
                            2, 0, 0, 0, 16, 0, 0, 0, 0x30, 0xFD, 0xFF, 0xFF, 0x68, 1, 0, 0,
                            2, 0, 0, 0, 16, 0, 0, 0, 0,    0,    0,    0,    0x98, 0xFE, 0xFF, 0xFF,
                            0, 0, 0, 0, 8,  0, 0, 0};
    ASSERT_EQ(s.DataLength, 72u);
    EXPECT_EQ(Bytes(s.Data, s.Data + 72), Bytes(want, want + 72));
    EXPECT_TRUE(draw_CheckRecords(s.Data, 72));
    EXPECT_EQ(draw_CountPoints(s.Data), 4u);
    FreeDataStream(&s);
}

TEST_F(DrawPoints, EveryPathCommandBecomesItsRecord) {
    struct Case {
        const char *what;
        std::initializer_list<ULONG> words;
        std::initializer_list<int> longAt;
        std::vector<Rec> want;
    } cases[] = {
        {"16-bit move, line, curve",
         {PATH_MOVE, 100, 200, PATH_LINE, 150, 180, PATH_CURVE, 160, 190, 170, 210, 200, 220},
         {},
         {{1, 100, 200}, {2, 50, -20}, {3, 10, 10, 10, 20, 30, 10}}},
        {"short line: signed byte deltas on the current point",
         {PATH_MOVE, 100, 100, PATH_SHORT, 0xFB05},   // dx 5, dy -5
         {},
         {{1, 100, 100}, {2, 5, -5}}},
        {"32-bit move as the 16-bit one",
         {PATH_MOVEL, ULONG(-5), 40000, PATH_LINEL, 0, 0},
         {1, 2, 4, 5},
         {{1, -5, 40000}, {2, 5, -40000}}},
        {"32-bit curve, vertical and horizontal lines",
         {PATH_MOVE, 0, 0, PATH_CURVEL, 1, 2, 3, 4, 5, 6, PATH_VERT, ULONG(-7), PATH_HORIZ, 9},
         {4, 5, 6, 7, 8, 9, 11, 13},
         {{1, 0, 0}, {3, 1, 2, 2, 2, 2, 2}, {2, 0, -7}, {2, 9, 0}}},
        {"a close stops the walk",
         {PATH_MOVE, 10, 10, PATH_LINE, 20, 10, PATH_END, PATH_LINE, 500, 500},
         {},
         {{1, 10, 10}, {2, 10, 0}}},
    };
    for (const Case &c : cases) EXPECT_EQ(FromPath(c.words, c.longAt), Encode(c.want)) << c.what;
}

TEST_F(DrawPoints, RecordsAsPathsInEitherUnitAndTheCloseRule) {
    // two figures; the curve's points are absolute (0, 720), (360, 720), (720, 720) after the second move
    const Bytes recs = Encode({{1, 0, 0}, {2, 720, 0}, {2, 0, 360}, {1, -720, 0}, {3, 0, 360, 360, 0, 360, 0}});
    const std::vector<LONG> doc = {PATH_MOVE, 0,   0,   PATH_LINE,  720, 0,   PATH_LINE,  720, 360,
                                   PATH_MOVE, 0,   360, PATH_CURVE, 0,   720, PATH_CURVE, 360, 720,
                                   PATH_CURVE, 720, 720};
    EXPECT_EQ(ToPath(recs, DRAW_UNIT_DOC, FALSE), doc);
    // closing goes back to the start of the last figure, not of the first
    std::vector<LONG> closed = doc;
    closed.insert(closed.end(), {PATH_LINE, 0, 360});
    EXPECT_EQ(ToPath(recs, DRAW_UNIT_DOC, TRUE), closed);
    // eighths of a pixel: 720 units are 8 x 72 at 72 dpi, 8 x 300 at 300
    const std::vector<LONG> at72 = ToPath(recs, DRAW_UNIT_DEVICE, FALSE);
    EXPECT_EQ(at72[4], 576);
    EXPECT_EQ(at72[8], 288);
    gob_app_SetResolution(&wc_, ad_.get(), 300, 150);
    const std::vector<LONG> at300 = ToPath(recs, DRAW_UNIT_DEVICE, FALSE);
    EXPECT_EQ(at300[4], 2400);
    EXPECT_EQ(at300[8], 600);   // y at 150 dpi
    EXPECT_EQ(at300[20], 1200);
}

TEST_F(DrawPoints, DecodeAndEncodeKeepTheStructure) {
    Bytes recs = Encode({{1, 10, 20}, {7, 99}, {3, 1, 1, 2, 2, 3, 3}, {2, -5, 0}});   // kind 7 is stepped over
    ASSERT_TRUE(draw_CheckRecords(recs.data(), ULONG(recs.size())));
    ASSERT_EQ(draw_CountPoints(recs.data()), 5u);
    std::vector<struct GeoPoint> p(5);
    draw_DecodePoints(recs.data(), p.data());
    const LONG want[] = {10, 20, 11, 21, 13, 23, 16, 26, 11, 26};
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(p[i].x == want[2 * i] && p[i].y == want[2 * i + 1]) << i;
    for (auto &q : p) q = {q.x * 2, q.y + 1};
    const Bytes before = recs;
    draw_EncodePoints(recs.data(), p.data(), 5);
    EXPECT_EQ(recs, Encode({{1, 20, 21}, {7, 99}, {3, 2, 1, 4, 2, 6, 3}, {2, -10, 0}}));
    EXPECT_EQ(recs.size(), before.size());
    // fewer points than a curve needs: the curve keeps its values
    Bytes two = before;
    draw_EncodePoints(two.data(), p.data(), 2);
    EXPECT_EQ(two, Encode({{1, 20, 21}, {7, 99}, {3, 1, 1, 2, 2, 3, 3}, {2, -5, 0}}));
    // an end-only list: no points
    const Bytes end = Encode({});
    EXPECT_TRUE(draw_CheckRecords(end.data(), 8));
    EXPECT_EQ(draw_CountPoints(end.data()), 0u);
}

// The chunk inside FORM QVRT, as documents and the clipboard carry it.
class DrawChunk : public DrawPoints {
protected:
    // the object whose render context a read uses
    struct DocObject *Target() {
        if (!target_) target_ = Probe({0, 0, 10, 10});
        return target_;
    }
    struct DocObject *target_ = nullptr;
    // a file of DRAW bodies; the last may claim more than it holds, the FORM claiming it too (the file ends early)
    MemIFF File(const std::vector<Bytes> &bodies, LONG claimLast = -1) {
        MemIFF m;
        auto put32 = [&m](ULONG v) {
            for (int i = 3; i >= 0; --i) m.bytes.push_back(UBYTE(v >> (8 * i)));
        };
        m.bytes = {'F', 'O', 'R', 'M', 0, 0, 0, 0, 'Q', 'V', 'R', 'T'};
        for (size_t i = 0; i < bodies.size(); ++i) {
            m.bytes.insert(m.bytes.end(), {'D', 'R', 'A', 'W'});
            const bool last = i + 1 == bodies.size();
            put32(last && claimLast >= 0 ? ULONG(claimLast) : ULONG(bodies[i].size()));
            m.bytes.insert(m.bytes.end(), bodies[i].begin(), bodies[i].end());
            if (bodies[i].size() & 1) m.bytes.push_back(0);
        }
        ULONG form = ULONG(m.bytes.size() - 8);
        if (claimLast >= 0) form += ULONG(claimLast) - ULONG(bodies.back().size());
        for (int i = 0; i < 4; ++i) m.bytes[4 + i] = UBYTE(form >> (8 * (3 - i)));
        return m;
    }
    // every DRAW chunk of the file read into a drawing of its own: the point data each kept, and the answers
    std::vector<Bytes> ReadAll(MemIFF &m, std::vector<LONG> *answers = nullptr) {
        std::vector<Bytes> kept;
        struct DocObject *o = Target();
        struct IFFHandle *iff = m.open(IFFF_READ);
        EXPECT_NE(iff, nullptr);
        if (!iff) return kept;
        StopChunk(iff, MAKE_ID('Q', 'V', 'R', 'T'), ID_DRAW);
        while (ParseIFF(iff, IFFPARSE_SCAN) == 0) {
            struct DrawData d = {};
            const LONG r = draw_ReadChunk(o, &d, iff);
            if (answers) answers->push_back(r);
            kept.push_back(d.dr_Points ? Bytes(d.dr_Points, d.dr_Points + d.dr_PointsSize) : Bytes());
            if (d.dr_Points) rc_Free(RC(), d.dr_Points, ULONG(d.dr_PointsSize));
        }
        MemIFF::close(iff);
        return kept;
    }
};

TEST_F(DrawChunk, WrittenAndReadBackByteForByte) {
    const Bytes recs = Encode({{1, 5, 6}, {3, 1, 2, 3, 4, 5, 6}, {2, -9, 0}});
    MemIFF m;
    struct IFFHandle *iff = m.open(IFFF_WRITE);
    ASSERT_NE(iff, nullptr);
    ASSERT_EQ(PushChunk(iff, MAKE_ID('Q', 'V', 'R', 'T'), ID_FORM, IFFSIZE_UNKNOWN), 0);
    struct DrawData d = {};
    struct DocObject *o = Target();
    EXPECT_EQ(draw_WriteChunk(o, &d, iff), 0);   // no points: nothing written
    d.dr_Points = const_cast<UBYTE *>(recs.data());
    d.dr_PointsSize = LONG(recs.size());
    EXPECT_EQ(draw_WriteChunk(o, &d, iff), 0);
    ASSERT_EQ(PopChunk(iff), 0);
    MemIFF::close(iff);
    // FORM, size, QVRT, DRAW, size, the body exactly
    ASSERT_EQ(m.bytes.size(), 20 + recs.size());
    EXPECT_EQ(Bytes(m.bytes.begin() + 12, m.bytes.begin() + 16), (Bytes{'D', 'R', 'A', 'W'}));
    EXPECT_EQ(Bytes(m.bytes.begin() + 20, m.bytes.end()), recs);
    EXPECT_EQ(ReadAll(m), std::vector<Bytes>{recs});
}

TEST_F(DrawChunk, DamagedBodiesLeaveNoPointsAndTheReadingGoesOn) {
    const Bytes good = Encode({{1, 1, 1}, {2, 2, 2}});
    auto withSize = [](Bytes b, size_t at, UBYTE size) {
        b[at + 4] = size;
        return b;
    };
    Bytes manyCurves = Encode(std::vector<Rec>(21846, Rec{3, 1, 1, 1, 1, 1, 1}));    // 65,538 points
    Bytes mostCurves = Encode(std::vector<Rec>(21844, Rec{3, 1, 1, 1, 1, 1, 1}));    // 65,532 ...
    const Bytes twoLines = Encode({{2, 1, 1}, {2, 1, 1}});                              // ... and two: the most
    mostCurves.insert(mostCurves.end() - 8, twoLines.begin(), twoLines.end() - 8);
    struct Case {
        const char *what;
        Bytes body;
        bool kept;
    } cases[] = {
        {"a record of size 0", withSize(good, 16, 0), false},
        {"an end record of 7 bytes", withSize(good, 32, 7), false},
        {"a line of 8 bytes", withSize(good, 16, 8), false},
        {"a curve of 16 bytes", withSize(Encode({{3, 1, 2, 3, 4, 5, 6}}), 0, 16), false},
        {"a record past the body", withSize(good, 32, 16), false},
        {"no end record", Encode({{1, 1, 1}, {2, 2, 2}}, false), false},
        {"an empty body", Bytes(), false},
        {"too many points", manyCurves, false},
        {"the most points", mostCurves, true},
        {"an unknown kind of 8 bytes", Encode({{9}, {1, 3, 3}}), true},
    };
    for (const Case &c : cases) {
        MemIFF m = File({c.body, good});
        std::vector<LONG> answers;
        const std::vector<Bytes> kept = ReadAll(m, &answers);
        ASSERT_EQ(kept.size(), 2u) << c.what;
        EXPECT_EQ(kept[0].empty(), !c.kept) << c.what;
        EXPECT_EQ(answers[0], 0) << c.what;
        EXPECT_EQ(kept[1], good) << c.what;   // the next one is read as ever
    }
    // a body cut short by the file's end: no part of it is kept
    MemIFF cut = File({Bytes(good.begin(), good.begin() + 20)}, LONG(good.size()));
    std::vector<LONG> answers;
    const std::vector<Bytes> kept = ReadAll(cut, &answers);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(kept[0].empty());
    EXPECT_EQ(answers[0], IFFERR_READ);
    // no memory for the body
    MemIFF one = File({good});
    Target();
    RC()->rc_FailAlloc = 1;
    const std::vector<Bytes> none = ReadAll(one, &answers);
    RC()->rc_FailAlloc = 0;
    ASSERT_EQ(none.size(), 1u);
    EXPECT_TRUE(none[0].empty());
    EXPECT_EQ(answers.back(), IFFERR_NOMEM);
}

} // namespace
} // namespace dob_test
