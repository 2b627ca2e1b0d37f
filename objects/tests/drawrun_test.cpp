// Drawings in a document's object run: each record followed by its DRAW chunk, read back with the same points
// and written again byte for byte; a damaged body leaves its drawing without points and the run read on.
#include "objrun_fixture.h"

#include "graphics/path.h"
#include "objects/drawdata.h"
#include "objects/drawing.h"

#include <gtest/gtest.h>

namespace dob_test {
namespace {

// Builds drawings from lists of points, puts them in a view, writes the view as chunks and reads
// those chunks into a holder that has been initialised again. The first test compares points,
// rectangles and settings after reading, then writes once more and compares chunk by chunk; the
// second spoils one DRAW body between writing and reading. Both copy the points they expect out of
// the objects before the holder is initialised again. One path buffer serves the drawings of a
// test and is freed in TearDown.
class DrawRun : public ObjRun {
protected:
    void TearDown() override {
        path_FreeBuffer(RC(), &path_);
        ObjRun::TearDown();
    }
    struct DocObject *Drawing(LONG x, LONG y, std::initializer_list<struct GeoPoint> pts,
                              std::initializer_list<struct TagItem> more = {}) {
        // The buffer is set up for the first drawing and only emptied for later ones, so a drawing
        // has to keep points of its own.
        if (!path_.pb_Words) path_InitBuffer(RC(), &path_);
        path_Empty(&path_);
        bool first = true;
        for (const struct GeoPoint &p : pts) {
            (first ? path_MoveTo : path_LineTo)(RC(), &path_, p.x, p.y);
            first = false;
        }
        std::vector<struct TagItem> tags = {{DOBA_Document, IPTR(ad_.get())}, {DOBA_ID, ++Holder()->doh_LastID},
                                            {DOBA_Left, IPTR(x)}, {DOBA_Top, IPTR(y)}, {DRAWA_Path, IPTR(&path_)}};
        // Further tags go in before TAG_DONE, which ends the list; anything behind it would not be
        // read.
        tags.insert(tags.end(), more.begin(), more.end());
        tags.push_back({TAG_DONE, 0});
        return static_cast<struct DocObject *>(NewShellObjectA(nullptr, DRAW_CLASS, tags.data()));
    }
    static Bytes Points(APTR o) {
        auto *p = reinterpret_cast<const UBYTE *>(dob_Get(o, DRAWA_Points));
        return p ? Bytes(p, p + dob_Get(o, DRAWA_PointsSize)) : Bytes();
    }
    struct PathBuffer path_ = {};
};

TEST_F(DrawRun, DrawingsComeBackWithTheirPointsAndGoOutTheSame) {
    struct DocObject *closed = Drawing(720, 720, {{0, 0}, {720, 0}, {0, 360}, {0, 0}},
                                       {{DRAWA_Closed, 1}, {DOBA_Filled, 1}, {DOBA_WrapMode, DOBWRAP_CONTOUR}});
    struct DocObject *open = Drawing(100, 2000, {{0, 0}, {50, -40000}}, {{DOBA_LineWeight, 20}});
    ASSERT_TRUE(closed && open);
    View(0x05000000, {closed, open});
    const Bytes closedPoints = Points(closed), openPoints = Points(open);
    LONG r = -1;
    const Chunks first = Written(&r);
    ASSERT_EQ(r, 0);
    ASSERT_EQ(Ids(first), "GINF GINF DRAW GINF DRAW");
    EXPECT_EQ(first[2].data, closedPoints);
    EXPECT_EQ(first[4].data, openPoints);
    // The fill flag is stored the other way round: the closed, filled drawing has GINFF_CLOSED
    // alone, the open one, made without DOBA_Filled, has GINFF_NOTFILLED alone.
    EXPECT_EQ(be32(first[1].data, 8) & (GINFF_CLOSED | GINFF_NOTFILLED), ULONG(GINFF_CLOSED));
    EXPECT_EQ(be32(first[3].data, 8) & (GINFF_CLOSED | GINFF_NOTFILLED), ULONG(GINFF_NOTFILLED));

    doh_Init(Holder());
    Chunks rows = first;
    rows.push_back({"PDF ", Bytes(4, 0)});   // what follows the run in a document
    ASSERT_EQ(Read(rows), 0);
    EXPECT_EQ(leftOut_.dl_Kinds, 0u);
    const std::string tree = Tree(false);
    // The line weight counts in the size: the open drawing spans 50 by 40000, and its weight of 20
    // makes that 70 by 40020. The -40000 also lies outside the range of 16 bits.
    EXPECT_EQ(tree, "view 05000000[7(720,720,720,360) 7(100,2000,70,40020)]") << tree;
    auto *again = reinterpret_cast<struct DocObject *>(rc_ObjectById(RC(), 2));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Points(again), closedPoints);
    EXPECT_EQ(dob_Get(again, DRAWA_Closed), 1u);
    EXPECT_EQ(SIPTR(dob_Get(again, DOBA_Filled)), 1);
    const Chunks second = Written(&r);
    ASSERT_EQ(r, 0);
    ASSERT_EQ(second.size(), first.size());
    for (size_t i = 0; i < first.size(); i++) EXPECT_TRUE(second[i].id == first[i].id && second[i].data == first[i].data) << i;
}

TEST_F(DrawRun, ADamagedBodyLeavesItsDrawingWithoutPoints) {
    struct DocObject *a = Drawing(0, 0, {{0, 0}, {100, 100}});
    struct DocObject *b = Drawing(500, 500, {{0, 0}, {200, 0}});
    ASSERT_TRUE(a && b);
    View(0x05000000, {a, b});
    const Bytes good = Points(b);
    LONG r = -1;
    Chunks rows = Written(&r);
    ASSERT_EQ(r, 0);
    ASSERT_EQ(Ids(rows), "GINF GINF DRAW GINF DRAW");
    // Row 0 is the view's record, rows 1 and 2 are the first drawing's record and its DRAW chunk.
    rows[2].data[4] = 0;   // the first record claims 0 bytes: walked unchecked, it would never end
    doh_Init(Holder());
    rows.push_back({"PDF ", Bytes(4, 0)});
    ASSERT_EQ(Read(rows), 0);
    auto *damaged = reinterpret_cast<struct DocObject *>(rc_ObjectById(RC(), 2));
    auto *next = reinterpret_cast<struct DocObject *>(rc_ObjectById(RC(), 3));
    ASSERT_TRUE(damaged && next);
    EXPECT_EQ(dob_Get(damaged, DRAWA_Points), 0u);
    EXPECT_EQ(dob_Get(damaged, DOBA_Outline), 0u);
    EXPECT_EQ(Points(next), good);
    const Chunks out = Written(&r);
    EXPECT_EQ(Ids(out), "GINF GINF GINF DRAW");   // a drawing without points writes no chunk
}

} // namespace
} // namespace dob_test
