// The drawing class: attributes and outline, hits, handles, vertex and whole-drawing drags, the polygon entry,
// undo states with their point-data copy, the filled and stroked shape on a bitmap, contour run-around and the
// stored chunk through the class.
#include "probe_class.h"

#include "fileio/fuzz/memiff.h"
#include "graphics/path.h"
#include "graphics/render.h"
#include "objects/drawdata.h"
#include "objects/box.h"
#include "objects/drawing.h"
#include "objects/pointer.h"
#include "objects/handles.h"
#include "print/psjob.h"

#include "app/handlers.h"
#include "plat/graphics.h"
#include "plat/iffparse.h"
#include "plat/intuition.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// points compare and print as their coordinates
inline bool operator==(const struct GeoPoint &a, const struct GeoPoint &b) { return a.x == b.x && a.y == b.y; }
inline void PrintTo(const struct GeoPoint &p, std::ostream *os) { *os << "(" << p.x << ", " << p.y << ")"; }

namespace dob_test {
namespace {

typedef std::vector<struct GeoPoint> Points;

class Drawings : public RootFixture {
protected:
    // A drawing at the origin through the given points (relative to it): a move to the first, lines on.
    struct DocObject *Drawing(LONG x, LONG y, const Points &pts, std::initializer_list<struct TagItem> more = {}) {
        struct PathBuffer *path = &path_;
        if (!path_.pb_Words) path_InitBuffer(RC(), &path_);
        path_Empty(path);
        for (size_t i = 0; i < pts.size(); ++i)
            (i ? path_LineTo : path_MoveTo)(RC(), path, pts[i].x, pts[i].y);
        std::vector<struct TagItem> tags = {{DOBA_Document, IPTR(ad_.get())}, {DOBA_Left, IPTR(x)},
                                            {DOBA_Top, IPTR(y)}, {DRAWA_Path, IPTR(path)}};
        tags.insert(tags.end(), more.begin(), more.end());
        tags.push_back({TAG_DONE, 0});
        APTR o = NewShellObjectA(nullptr, DRAW_CLASS, tags.data());
        if (o) made_.push_back(o);
        return static_cast<struct DocObject *>(o);
    }
    void TearDown() override {
        path_FreeBuffer(RC(), &path_);
        RootFixture::TearDown();
    }
    static struct DrawData *D(APTR o) {
        return static_cast<struct DrawData *>(SHELL_INST_DATA(gob_Classes[GOB_DRAW], o));
    }
    // the points of the outline after the origin
    static Points Vertices(struct DocObject *o) {
        auto *pa = reinterpret_cast<struct PointArray *>(dob_Get(o, DOBA_Outline));
        return pa ? Points(pa->pa_Doc + 1, pa->pa_Doc + pa->pa_Count) : Points();
    }
    struct PathBuffer path_ = {};
};

TEST_F(Drawings, AttributesAndTheOutline) {
    struct DocObject *o = Drawing(1000, 2000, {{0, 0}, {720, 0}, {0, 360}}, {{DOBA_LineWeight, 20},
                                                                             {DOBA_Filled, 0x1FF},
                                                                             {DRAWA_Closed, 1}});
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->do_Flags & DOBF_TURNS, DOBF_TURNS);
    EXPECT_EQ(SIPTR(dob_Get(o, DOBA_Filled)), -1);   // the low 8 bits, sign-extended
    EXPECT_EQ(dob_Get(o, DRAWA_Closed), 1u);
    EXPECT_EQ(dob_Get(o, DOBA_Type), IPTR(OT_DRAW));
    EXPECT_EQ(dob_Get(o, DOBA_SettingsKind), IPTR(SK_SHAPE));
    EXPECT_EQ(dob_Get(o, DRAWA_PointsSize), 56u);   // three points and the end
    // the bounds: the vertices grown by the weight; DOBA_Rect answers the origin with their size
    struct Rect32 r = {};
    const struct TagItem get[] = {{DOBA_Rect, IPTR(&r)}, {TAG_DONE, 0}};
    struct ShellOpGet og = {OM_GET, const_cast<struct TagItem *>(get)};
    Send(o, &og);
    EXPECT_TRUE(r.x == 1000 && r.y == 2000 && r.w == 740 && r.h == 380) << r.x << " " << r.y << " " << r.w << " " << r.h;
    EXPECT_EQ(o->do_Rect.x, 990);
    auto *pa = reinterpret_cast<struct PointArray *>(dob_Get(o, DOBA_Outline));
    ASSERT_NE(pa, nullptr);
    ASSERT_EQ(pa->pa_Count, 4);   // the origin first
    EXPECT_TRUE((pa->pa_Doc[0] == GeoPoint{1000, 2000}));
    EXPECT_TRUE((pa->pa_Doc[3] == GeoPoint{1000, 2360}));
    EXPECT_EQ(pa->pa_Flags & DRAW_PA_OWN, DRAW_PA_OWN);
    // moving the origin moves every vertex
    Set(o, {{DOBA_Left, 0}});
    EXPECT_TRUE((Vertices(o)[1] == GeoPoint{720, 2000}));
    // a path with no command leaves only the end record: no outline, nothing to hit
    struct DocObject *empty = Drawing(500, 500, {});
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(dob_Get(empty, DRAWA_PointsSize), 8u);
    EXPECT_EQ(dob_Get(empty, DOBA_Outline), 0u);
    struct dobHitTest hit = {DOBM_HITTEST, {500, 500}, {50, 50}};
    EXPECT_EQ(Send(empty, &hit), 0u);
}

// The rectangle tool's shape: the box drawn becomes a closed drawing through its corners.
TEST_F(Drawings, TheShapeToolsBoxBecomesADrawing) {
    struct Rect32 r = {1000, 2000, 300, 200};
    const struct TagItem tags[] = {{DOBA_Document, IPTR(ad_.get())}, {DOBA_Rect, IPTR(&r)}, {DOBA_Page, 7}, {TAG_DONE, 0}};
    auto *box = static_cast<struct DocObject *>(NewShellObjectA(nullptr, BOX_CLASS, const_cast<struct TagItem *>(tags)));
    ASSERT_NE(box, nullptr);
    made_.push_back(box);
    box->do_Flags |= DOBF_PENDING;
    Holder()->doh_PendingObject = box;
    ad_->ad_ObjectMode = 6;
    struct DragState *drag = Drag();
    drag->ds_Object = box;
    drag->ds_Transform.mode = DTM_NONE;
    struct dobDrag move = {DOBM_DRAGMOVE, drag}, end = {DOBM_DRAGEND, drag};
    Send(box, &move);
    Send(box, &end);
    struct DocObject *made = drag->ds_Object;
    ASSERT_NE(made, box);
    ASSERT_NE(made, nullptr);
    made_.push_back(made);
    EXPECT_EQ(dob_Get(made, DOBA_Type), IPTR(OT_DRAW));
    EXPECT_EQ(dob_Get(made, DRAWA_Closed), 1u);
    EXPECT_EQ(made->do_Page, 7u);
    EXPECT_EQ(Vertices(made), (Points{{1000, 2000}, {1300, 2000}, {1300, 2200}, {1000, 2200}, {1000, 2000}}));
    Holder()->doh_PendingObject = nullptr;
    drag->ds_Object = nullptr;
}

TEST_F(Drawings, HitsOnVerticesAndInsideTheirPolygon) {
    // an open polyline (10, 10) (60, 10) (60, 60) pixels at 72 dpi: inside is the triangle its points span
    struct DocObject *o = Drawing(100, 100, {{0, 0}, {500, 0}, {500, 500}});
    ASSERT_NE(o, nullptr);
    struct Case {
        struct GeoPoint at;
        IPTR want;
    } cases[] = {
        {{12, 12}, HDL_POINT + 1}, {{58, 9}, HDL_POINT + 2}, {{59, 58}, HDL_POINT + 3},
        {{50, 20}, HDL_INSIDE},    {{20, 50}, 0},            {{60, 63}, 0},   // beyond the bounds
    };
    for (const Case &c : cases) {
        struct dobHitTest hit = {DOBM_HITTEST, {0, 0}, c.at};
        EXPECT_EQ(Send(o, &hit), c.want) << c.at.x << "," << c.at.y;
    }
    o->do_Flags |= DOBF_PENDING;   // being entered: the first drag moves the first point
    struct dobHitTest far = {DOBM_HITTEST, {0, 0}, {500, 500}};
    EXPECT_EQ(Send(o, &far), IPTR(HDL_POINT + 1));
    o->do_Flags &= ~DOBF_PENDING;
}

TEST_F(Drawings, AClosedFigureHasNoHandleOnItsRepeatedPoint) {
    struct BitMap *bm = AllocBitMap(100, 100, 1, BMF_CLEAR, nullptr);
    ASSERT_NE(bm, nullptr);
    struct RastPort rp;
    InitRastPort(&rp);
    rp.BitMap = bm;
    SetDrMd(&rp, COMPLEMENT);
    // a triangle back to its start at (20, 20): drawn twice there, the first handle would cancel out
    for (LONG closed : {0, 1}) {
        SetRast(&rp, 0);
        struct DocObject *o = Drawing(200, 200, {{0, 0}, {400, 0}, {0, 400}, {0, 0}}, {{DRAWA_Closed, IPTR(closed)}});
        ASSERT_NE(o, nullptr);
        struct dobDrawHandles h = {DOBM_DRAWHANDLES, Drag(), &rp, {0, 0, 100, 100}, {0, 0}};
        Send(o, &h);
        EXPECT_EQ(ReadPixel(&rp, 18, 18) != 0, closed == 1) << closed;
        EXPECT_NE(ReadPixel(&rp, 58, 18), 0) << closed;
        EXPECT_NE(ReadPixel(&rp, 18, 58), 0) << closed;
    }
    FreeBitMap(bm);
}

class DrawingDrags : public Drawings {
protected:
    void Start(struct DocObject *o, LONG handle, UWORD qualifier) {
        struct DragState *drag = Drag();
        drag->ds_Object = o;
        drag->ds_Handle = handle;
        drag->ds_Transform = {};
        struct IntuiMessage im = {};
        im.Qualifier = qualifier;
        struct dobDragStart start = {DOBM_DRAGSTART, drag, &im};
        EXPECT_EQ(Send(o, &start), 0u);
    }
    void MoveAndEnd(struct DocObject *o, LONG x, LONG y) {
        struct DragState *drag = Drag();
        drag->ds_Transform.newX = x;
        drag->ds_Transform.newY = y;
        struct dobDrag move = {DOBM_DRAGMOVE, drag};
        Send(o, &move);
        struct dobDrag end = {DOBM_DRAGEND, drag};
        Send(o, &end);
        drag->ds_Object = nullptr;
    }
};

TEST_F(DrawingDrags, AVertexAloneAndTheClosedFiguresFirstPoint) {
    struct DocObject *o = Drawing(1000, 1000, {{0, 0}, {720, 0}, {720, 720}});
    ASSERT_NE(o, nullptr);
    Start(o, HDL_POINT + 2, 0);
    EXPECT_EQ(Drag()->ds_Transform.mode, DTM_NONE);
    MoveAndEnd(o, 1800, 900);
    EXPECT_EQ(Vertices(o), (Points{{1000, 1000}, {1800, 900}, {1720, 1720}}));
    EXPECT_EQ(LONG(dob_Get(o, DOBA_Left)), 1000);   // the origin stays
    struct DocObject *c = Drawing(1000, 1000, {{0, 0}, {720, 0}, {720, 720}, {0, 0}}, {{DRAWA_Closed, 1}});
    ASSERT_NE(c, nullptr);
    Start(c, HDL_POINT + 1, 0);
    MoveAndEnd(c, 900, 950);
    EXPECT_EQ(Vertices(c), (Points{{900, 950}, {1720, 1000}, {1720, 1720}, {900, 950}}));
}

TEST_F(DrawingDrags, MovingChangesOnlyTheOrigin) {
    struct DocObject *o = Drawing(1000, 1000, {{0, 0}, {720, 0}, {720, 720}});
    ASSERT_NE(o, nullptr);
    const std::vector<UBYTE> before(D(o)->dr_Points, D(o)->dr_Points + D(o)->dr_PointsSize);
    Start(o, HDL_INSIDE, 0);
    EXPECT_EQ(Drag()->ds_Transform.mode, DTM_MOVE);
    Drag()->ds_Transform.oldX = 1200;
    Drag()->ds_Transform.oldY = 1200;
    MoveAndEnd(o, 1300, 1150);
    EXPECT_EQ(LONG(dob_Get(o, DOBA_Left)), 1100);
    EXPECT_EQ(LONG(dob_Get(o, DOBA_Top)), 950);
    EXPECT_EQ(std::vector<UBYTE>(D(o)->dr_Points, D(o)->dr_Points + D(o)->dr_PointsSize), before);
}

TEST_F(DrawingDrags, ShiftResizesAndAltTurnsAboutTheCentre) {
    struct DocObject *o = Drawing(1000, 1000, {{0, 0}, {720, 0}, {720, 720}});
    ASSERT_NE(o, nullptr);
    Start(o, HDL_POINT + 2, HDLQ_SHIFT);
    const struct GeoTransform &tf = Drag()->ds_Transform;
    EXPECT_EQ(tf.mode, DTM_RESIZE);
    EXPECT_TRUE(tf.anchorX == 1360 && tf.anchorY == 1360);   // the centre of the vertices' box
    MoveAndEnd(o, 2080, 640);                                // twice as far from the centre
    EXPECT_EQ(Vertices(o), (Points{{640, 640}, {2080, 640}, {2080, 2080}}));
    EXPECT_EQ(LONG(dob_Get(o, DOBA_Left)), 640);            // the origin, a vertex here, transformed too
    // a quarter turn by hand about (1000, 1000): the turned origin becomes the origin
    struct DocObject *t = Drawing(1000, 1000, {{0, 0}, {720, 0}, {720, 360}});
    ASSERT_NE(t, nullptr);
    Start(t, HDL_POINT + 2, HDLQ_ALT);
    EXPECT_EQ(Drag()->ds_Transform.mode, DTM_ROTATE);
    Drag()->ds_Transform.anchorX = 1000;
    Drag()->ds_Transform.anchorY = 1000;
    Drag()->ds_Transform.cos = 0;
    Drag()->ds_Transform.sin = 4096;
    MoveAndEnd(t, 0, 0);
    const Points v = Vertices(t);
    ASSERT_EQ(v.size(), 3u);
    EXPECT_TRUE((v[0] == GeoPoint{1000, 1000}));
    EXPECT_TRUE((v[1] == GeoPoint{1000, 1720}));
    EXPECT_TRUE((v[2] == GeoPoint{640, 1720})) << v[2].x << "," << v[2].y;
    EXPECT_EQ(LONG(dob_Get(t, DOBA_Left)), 1000);
}

// The drawing tool's entry: a release while the drag is tracked places a vertex or closes the polygon.
class PolygonEntry : public Drawings {
protected:
    void SetUp() override {
        Drawings::SetUp();
        std::memset(&input_, 0, sizeof input_);
        input_.pis_State = PIS_TRACKING;
        data_.ohd_Input = &input_;
        handler_.wh_Data = &data_;
    }
    // the pending drawing pressed at (1000, 1000), its first drag moving point 1
    struct DocObject *Pending() {
        struct DocObject *o = Drawing(1000, 1000, {});
        if (!o) return nullptr;
        rc_Free(RC(), D(o)->dr_Points, ULONG(D(o)->dr_PointsSize));   // the tool's object starts with none
        D(o)->dr_Points = nullptr;
        D(o)->dr_PointsSize = 0;
        o->do_Flags |= DOBF_PENDING;
        docobject_FlushCache(o, 4);
        Drag()->ds_Object = o;
        Drag()->ds_Handle = HDL_POINT + 1;
        Drag()->ds_Transform = {};
        Drag()->ds_Transform.oldX = 1000;
        Drag()->ds_Transform.oldY = 1000;
        return o;
    }
    SIPTR Event(struct DocObject *o, ULONG cls, LONG x = 0, LONG y = 0) {
        Drag()->ds_Transform.newX = x;
        Drag()->ds_Transform.newY = y;
        struct IntuiMessage im = {};
        im.Class = cls;
        struct WinEvent ev = {WEV_IDCMP, &im, nullptr, 0};
        struct WinHandlerMsg wm = {&ev, nullptr, nullptr, x, y, x / 10, y / 10};
        struct dobActivate m = {DOBM_HANDLEINPUT, &handler_, &wm};
        return SIPTR(Send(o, &m));
    }
    struct PointerInputState input_;
    struct ObjectHandlerData data_ = {};
    struct WinHandler handler_ = {};
};

TEST_F(PolygonEntry, ReleasesPlaceVerticesAndNearTheFirstClose) {
    struct DocObject *o = Pending();
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(Event(o, IDCMP_RAWKEY), -1);                  // keys are kept from the text
    EXPECT_EQ(Event(o, IDCMP_GADGETUP, 1030, 1030), -1);    // near the first before two are placed: nothing
    EXPECT_EQ(Vertices(o).size(), 1u);
    EXPECT_EQ(Event(o, IDCMP_GADGETUP, 2000, 1000), -1);
    EXPECT_EQ(Drag()->ds_Handle, HDL_POINT + 2);
    // the new vertex sits on the target until the pointer moves on
    EXPECT_EQ(Vertices(o), (Points{{2000, 1000}, {2000, 1000}}));
    EXPECT_EQ(Event(o, IDCMP_GADGETUP, 2000, 2000), -1);
    EXPECT_EQ(Event(o, IDCMP_GADGETUP, 1045, 1000), -1);    // 45 away: one more vertex
    EXPECT_EQ(Drag()->ds_Handle, HDL_POINT + 4);
    EXPECT_EQ(D(o)->dr_Points, nullptr);
    Event(o, IDCMP_GADGETUP, 1044, 956);                    // 44 in both: closed
    EXPECT_EQ(Drag()->ds_Flags & DSF_ACCEPT, DSF_ACCEPT);
    EXPECT_EQ(Drag()->ds_Transform.newX, 1001);
    EXPECT_EQ(dob_Get(o, DRAWA_Closed), 1u);
    ASSERT_NE(D(o)->dr_Points, nullptr);
    // a move to the origin, a line to each vertex, the last back on the first
    struct DataStream want;
    InitDataStream(&RC()->rc_Pool, &want);
    draw_AddMove(&want, 0, 0);
    for (const struct GeoPoint &d : Points{{1000, 0}, {0, 1000}, {-955, -1000}, {-45, 0}}) draw_AddLine(&want, d.x, d.y);
    draw_AddEnd(&want);
    EXPECT_EQ(std::vector<UBYTE>(D(o)->dr_Points, D(o)->dr_Points + D(o)->dr_PointsSize),
              std::vector<UBYTE>(want.Data, want.Data + want.DataLength));
    FreeDataStream(&want);
    o->do_Flags &= ~DOBF_PENDING;
    Drag()->ds_Object = nullptr;
}

// A double click (a second release on the vertex just placed) ends the entry: an open drawing through the
// vertices placed, taken as the new object; before two are placed it is only a vertex more.
TEST_F(PolygonEntry, ADoubleClickEndsTheEntry) {
    struct DocObject *o = Pending();
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(Event(o, IDCMP_GADGETUP, 2000, 1000), -1);
    EXPECT_EQ(Event(o, IDCMP_GADGETUP, 2000, 2000), -1);
    EXPECT_EQ(D(o)->dr_Points, nullptr);
    Event(o, IDCMP_GADGETUP, 2010, 1990);   // the second release of the double click
    EXPECT_EQ(Drag()->ds_Flags & DSF_ACCEPT, DSF_ACCEPT);
    EXPECT_EQ(Drag()->ds_Transform.newX, 1001);
    EXPECT_EQ(dob_Get(o, DRAWA_Closed), 0u);
    ASSERT_NE(D(o)->dr_Points, nullptr);
    struct DataStream want;
    InitDataStream(&RC()->rc_Pool, &want);
    draw_AddMove(&want, 0, 0);
    draw_AddLine(&want, 1000, 0);
    draw_AddLine(&want, 0, 1000);
    draw_AddEnd(&want);
    EXPECT_EQ(std::vector<UBYTE>(D(o)->dr_Points, D(o)->dr_Points + D(o)->dr_PointsSize),
              std::vector<UBYTE>(want.Data, want.Data + want.DataLength));
    FreeDataStream(&want);
    o->do_Flags &= ~DOBF_PENDING;
    Drag()->ds_Object = nullptr;
}

// An entry that ends without closing (a release outside the gadget): two placed vertices or more make an open
// drawing through them, the vertex following the pointer left out; fewer make no object.
TEST_F(PolygonEntry, AnUnclosedEntryKeepsItsPlacedVertices) {
    for (const bool enough : {true, false}) {
        struct DocObject *o = Pending();
        ASSERT_NE(o, nullptr);
        if (enough) Event(o, IDCMP_GADGETUP, 2000, 1000);   // the press placed the first vertex, this the second
        Drag()->ds_Transform.newX = 3000;   // where the pointer was let go
        Drag()->ds_Delta = {200, 100};
        ptr_EndDrag(RC(), Drag(), 0, Drag()->ds_Handle);
        if (!enough) {
            EXPECT_TRUE(o->do_Flags & DOBF_PENDING);   // no object made
            EXPECT_EQ(D(o)->dr_Points, nullptr);
            o->do_Flags &= ~DOBF_PENDING;
            Drag()->ds_Object = nullptr;
            continue;
        }
        EXPECT_FALSE(o->do_Flags & DOBF_PENDING);
        EXPECT_EQ(dob_Get(o, DRAWA_Closed), 0u);
        ASSERT_NE(D(o)->dr_Points, nullptr);
        struct DataStream want;
        InitDataStream(&RC()->rc_Pool, &want);
        draw_AddMove(&want, 0, 0);
        draw_AddLine(&want, 1000, 0);
        draw_AddEnd(&want);
        EXPECT_EQ(std::vector<UBYTE>(D(o)->dr_Points, D(o)->dr_Points + D(o)->dr_PointsSize),
                  std::vector<UBYTE>(want.Data, want.Data + want.DataLength));
        FreeDataStream(&want);
        Forget(o);   // in the current list now: the holder disposes it
        Drag()->ds_Object = nullptr;
    }
}

TEST_F(Drawings, UndoStatesExchangeThePointsByteForByte) {
    struct DocObject *o = Drawing(1000, 1000, {{0, 0}, {720, 0}, {720, 720}}, {{DOBA_LineWeight, 10}});
    ASSERT_NE(o, nullptr);
    const ULONG live = ULONG(MEMPOOL_LIVE_BLOCKS(&RC()->rc_Pool));
    const std::vector<UBYTE> before(D(o)->dr_Points, D(o)->dr_Points + D(o)->dr_PointsSize);
    struct dobState ns = {DOBM_NEWSTATE, DOBSTATE_CHANGE, nullptr};
    auto *state = reinterpret_cast<struct ObjectState *>(Send(o, &ns));
    ASSERT_NE(state, nullptr);
    struct PathBuffer *path = &path_;
    path_Empty(path);
    path_MoveTo(RC(), path, 5, 5);
    path_CurveTo(RC(), path, 1, 2, 3, 4, 5, 6);
    Set(o, {{DRAWA_Path, IPTR(path)}, {DOBA_LineWeight, 40}, {DOBA_Left, 0}});
    const std::vector<UBYTE> after(D(o)->dr_Points, D(o)->dr_Points + D(o)->dr_PointsSize);
    struct dobState restore = {DOBM_RESTORESTATE, DOBSTATE_CHANGE, state};
    Send(o, &restore);
    EXPECT_EQ(std::vector<UBYTE>(D(o)->dr_Points, D(o)->dr_Points + D(o)->dr_PointsSize), before);
    EXPECT_EQ(D(o)->dr_Weight, 10);
    EXPECT_EQ(Vertices(o).size(), 3u);   // the outline follows
    Send(o, &restore);
    EXPECT_EQ(std::vector<UBYTE>(D(o)->dr_Points, D(o)->dr_Points + D(o)->dr_PointsSize), after);
    EXPECT_EQ(D(o)->dr_X, 0);
    struct dobState dispose = {DOBM_DISPOSESTATE, DOBSTATE_CHANGE, state};
    Send(o, &dispose);
    Set(o, {{DOBA_Left, 1000}});
    Vertices(o);
    EXPECT_EQ(ULONG(MEMPOOL_LIVE_BLOCKS(&RC()->rc_Pool)), live + 0) << "the state's copy is freed with it";
}

// The second append of the state (the drawing's, after the root's) fails while it is set.
int g_appends = -1;
APTR g_realAppend = nullptr;
BOOL FailingAppend(struct DataStream *s, CONST_APTR data, ULONG count, struct QvShellBase *b) {
    if (g_appends >= 0 && g_appends-- == 0) return FALSE;
    return reinterpret_cast<BOOL (*)(struct DataStream *, CONST_APTR, ULONG, struct QvShellBase *)>(g_realAppend)(
        s, data, count, b);
}

TEST_F(Drawings, APathThatCannotBeConvertedMakesNoDrawing) {
    g_realAppend = SetFunction(&QvShellBase->qb_Library, RT_LIB_SLOT_OFFSET(170), RT_LIBFUNC(FailingAppend));
    g_appends = 1;   // the move is appended, the line is not
    EXPECT_EQ(Drawing(0, 0, {{0, 0}, {10, 10}}), nullptr);
    struct DocObject *o = Drawing(0, 0, {{0, 0}, {10, 10}});
    ASSERT_NE(o, nullptr);
    g_appends = 0;
    EXPECT_EQ(SetShellAttrsA(o, std::vector<struct TagItem>{{DRAWA_Path, IPTR(&path_)}, {TAG_DONE, 0}}.data()), 0u);
    g_appends = -1;
    SetFunction(&QvShellBase->qb_Library, RT_LIB_SLOT_OFFSET(170), g_realAppend);
    EXPECT_EQ(dob_Get(o, DRAWA_Points), 0u);   // the old points are gone with the failed conversion
}

TEST_F(Drawings, AFailedSaveLeavesNothingBehind) {
    struct DocObject *o = Drawing(1000, 1000, {{0, 0}, {720, 0}, {720, 720}});
    ASSERT_NE(o, nullptr);
    Vertices(o);
    const IPTR live = MEMPOOL_LIVE_BLOCKS(&RC()->rc_Pool);
    struct dobState ns = {DOBM_NEWSTATE, DOBSTATE_CHANGE, nullptr};
    RC()->rc_FailAlloc = 2;   // the state record is had, the copy of the points is not
    EXPECT_EQ(Send(o, &ns), 0u);
    RC()->rc_FailAlloc = 0;
    EXPECT_EQ(MEMPOOL_LIVE_BLOCKS(&RC()->rc_Pool), live);
    g_realAppend = SetFunction(&QvShellBase->qb_Library, RT_LIB_SLOT_OFFSET(170), RT_LIBFUNC(FailingAppend));
    g_appends = 1;
    EXPECT_EQ(Send(o, &ns), 0u);   // the copy was made, its block not appended: the copy goes, nothing else
    g_appends = -1;
    SetFunction(&QvShellBase->qb_Library, RT_LIB_SLOT_OFFSET(170), g_realAppend);
    EXPECT_EQ(MEMPOOL_LIVE_BLOCKS(&RC()->rc_Pool), live);
    ASSERT_NE(D(o)->dr_Points, nullptr);   // the drawing keeps its own
}

TEST_F(Drawings, FilledAndStrokedOnAOnePlaneBitmap) {
    RC()->rc_Flags |= RC_PRINTING;   // 12-bit colours: white sets the plane, black leaves it
    ad_->ad_Prefs.dp_ColorPrefs.cp_Colors[2].ce_RGB = 0xFFFFFF;
    ad_->ad_Prefs.dp_ColorPrefs.cp_Colors[3].ce_RGB = 0x000000;
    struct BitMap *bm = AllocBitMap(100, 100, 1, BMF_CLEAR, nullptr);
    ASSERT_NE(bm, nullptr);
    struct RastPort rp;
    InitRastPort(&rp);
    rp.BitMap = bm;
    // an open figure (10, 10) (90, 10) (90, 90) pixels: filled as if closed, stroked 4 pixels wide in black
    struct DocObject *o = Drawing(100, 100, {{0, 0}, {800, 0}, {800, 800}},
                                  {{DOBA_Filled, 1}, {DOBA_FillColour, 2}, {DOBA_LineWeight, 40}, {DOBA_LineColour, 3}});
    ASSERT_NE(o, nullptr);
    struct dobDraw draw = {DOBM_DRAW, &rp, {0, 0, 100, 100}, {0, 0}, nullptr};
    EXPECT_EQ(Send(o, &draw), 1u);
    EXPECT_EQ(draw.dd_Area.x, 0);
    EXPECT_NE(ReadPixel(&rp, 70, 30), 0);   // inside the triangle, away from the stroke
    EXPECT_EQ(ReadPixel(&rp, 30, 70), 0);   // outside it
    EXPECT_EQ(ReadPixel(&rp, 50, 10), 0);   // on the stroke: black over the fill
    EXPECT_EQ(ReadPixel(&rp, 50, 50), 0);   // the closing segment of a filled figure is stroked too
    EXPECT_NE(ReadPixel(&rp, 60, 45), 0);
    FreeBitMap(bm);
}

TEST_F(Drawings, ContourRunAroundAndTheOutputRoutes) {
    // a right triangle with its right angle at the top right: at a line y the path spans x from y to 800
    struct DocObject *o = Drawing(0, 0, {{0, 0}, {800, 0}, {800, 800}, {0, 0}}, {{DOBA_WrapMode, DOBWRAP_CONTOUR}});
    ASSERT_NE(o, nullptr);
    struct Rect32 band = {0, 400, 2000, 100};
    struct dobContourSpan cs = {DOBM_CONTOURSPAN, &band};
    EXPECT_EQ(Send(o, &cs), 1u);
    EXPECT_NEAR(band.x, 400, 10);
    EXPECT_NEAR(band.x + band.w, 800, 10);
    struct Rect32 below = {0, 900, 2000, 100};
    cs.dc_Rect = &below;
    EXPECT_EQ(Send(o, &cs), 0u);
    // while printing to the printer device the path is in its eighths, as on screen: the same answer at 72 dpi
    RC()->rc_Flags |= RC_PRINTING;
    struct dobFlushCache flush = {DOBM_FLUSHCACHE, 4};
    Send(o, &flush);
    band = {0, 400, 2000, 100};
    cs.dc_Rect = &band;
    EXPECT_EQ(Send(o, &cs), 1u);
    EXPECT_NEAR(band.x, 400, 10);
}

TEST_F(Drawings, PostScriptInPointsAndPdfThroughItsPathOutput) {
    struct PSJob *job = ps_OpenJob(ad_.get(), 0);
    ASSERT_NE(job, nullptr);
    RC()->rc_Flags |= RC_PRINTING;
    auto print = [&](struct DocObject *o) {
        struct dobFlushCache flush = {DOBM_FLUSHCACHE, 4};
        Send(o, &flush);
        struct dobPrintPS msg = {DOBM_PRINTPS, job, {0, 0, 6120, 7920}};
        EXPECT_EQ(Send(o, &msg), 0u);
        ps_Write(job, nullptr, 0);
        ULONG n = 0;
        CONST_STRPTR t = ps_MemoryText(job, &n);
        std::string out(reinterpret_cast<const char *>(t), n);
        job->pj_MemLength = 0;
        return out;
    };
    // an open figure at (72, 144) points, stroked 1 point wide: no segment back
    struct DocObject *open = Drawing(720, 1440, {{0, 0}, {300, 0}, {300, 200}}, {{DOBA_LineWeight, 10}});
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(print(open), "gs 72 648 tr 1 -1 scale n\n0 0 m\n30 0 rl\n0 20 rl\n"
                           "1 slw 1 slc 1 slj\n0 15 div sg\nst\ngr\n");
    // filled, it is closed back to the start of its figure
    struct DocObject *filled = Drawing(720, 1440, {{0, 0}, {300, 0}, {300, 200}}, {{DOBA_Filled, 1}});
    ASSERT_NE(filled, nullptr);
    EXPECT_EQ(print(filled), "gs 72 648 tr 1 -1 scale n\n0 0 m\n30 0 rl\n0 20 rl\n-30 -20 rl\n"
                             "0 15 div sg\ngs fill gr\ngr\n");
    ps_Close(ad_.get());
    // a PDF job takes the same path in 1/720 inch, the drawing no longer left out
    ad_->ad_PDFJob = ad_.get();   // any handle: the output is the PDF channel's
    struct dobFlushCache flush = {DOBM_FLUSHCACHE, 4};
    Send(filled, &flush);
    Calls().Clear();
    struct dobPrintPDF pdf = {DOBM_PRINTPDF, nullptr, nullptr, {0, 0, 6120, 7920}};
    EXPECT_EQ(Send(filled, &pdf), 0u);
    ASSERT_EQ(Calls().Count("pdf_DrawObject"), 1u);
    const auto *words = reinterpret_cast<const UWORD *>(Calls().Of("pdf_DrawObject")[0].args[2]);
    ASSERT_NE(words, nullptr);
    EXPECT_EQ(words[0], PATH_MOVE);
    EXPECT_EQ(words[3], PATH_HORIZ);   // 300 units across, not 240 eighths of a pixel
    EXPECT_EQ(LONG(words[4] | ULONG(words[5]) << 16), 300);
    ad_->ad_PDFJob = nullptr;
}

TEST_F(Drawings, TheChunkThroughTheClass) {
    struct DocObject *o = Drawing(100, 100, {{0, 0}, {720, 0}, {720, 360}});
    ASSERT_NE(o, nullptr);
    const std::vector<UBYTE> recs(D(o)->dr_Points, D(o)->dr_Points + D(o)->dr_PointsSize);
    MemIFF m;
    struct IFFHandle *iff = m.open(IFFF_WRITE);
    ASSERT_NE(iff, nullptr);
    ASSERT_EQ(PushChunk(iff, MAKE_ID('Q', 'V', 'R', 'T'), ID_FORM, IFFSIZE_UNKNOWN), 0);
    EXPECT_EQ(draw_WriteChunk(o, D(o), iff), 0);
    ASSERT_EQ(PopChunk(iff), 0);
    MemIFF::close(iff);
    // read into a drawing made as the object reader makes it: from its record, without points
    struct DocObject *r = Drawing(100, 100, {});
    ASSERT_NE(r, nullptr);
    iff = m.open(IFFF_READ);
    ASSERT_NE(iff, nullptr);
    StopChunk(iff, MAKE_ID('Q', 'V', 'R', 'T'), ID_DRAW);
    ASSERT_EQ(ParseIFF(iff, IFFPARSE_SCAN), 0);
    struct dobRead read = {DOBM_READ, iff};
    EXPECT_EQ(Send(r, &read), 0u);
    MemIFF::close(iff);
    EXPECT_EQ(std::vector<UBYTE>(D(r)->dr_Points, D(r)->dr_Points + D(r)->dr_PointsSize), recs);
    EXPECT_EQ(r->do_Rect.w, o->do_Rect.w);   // the bounds follow the points read
    EXPECT_EQ(Vertices(r), Vertices(o));
}

} // namespace
} // namespace dob_test
