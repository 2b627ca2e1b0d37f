// Boxes and ellipses: attributes, bounds, the outline path in its units, fill and border on a 1-plane bitmap,
// hits on a borderless box, the contour run-around, the tools' conversion into a drawing and undo states.
#include "pathwalk.h"
#include "probe_class.h"

#include "graphics/path.h"
#include "graphics/render.h"
#include "objects/box.h"
#include "print/psjob.h"

#include "plat/graphics.h"

#include <gtest/gtest.h>

#include <vector>

namespace dob_test {
namespace {

class Shapes : public RootFixture {
protected:
    struct DocObject *Make(CONST_STRPTR cls, struct Rect32 r, std::initializer_list<struct TagItem> more = {}) {
        std::vector<struct TagItem> tags = {{DOBA_Document, IPTR(ad_.get())}, {DOBA_Rect, IPTR(&r)}};
        tags.insert(tags.end(), more.begin(), more.end());
        tags.push_back({TAG_DONE, 0});
        APTR o = NewShellObjectA(nullptr, cls, tags.data());
        if (o) made_.push_back(o);
        return static_cast<struct DocObject *>(o);
    }
    static struct ShapeData *S(APTR o, int slot = GOB_BOX) {
        return static_cast<struct ShapeData *>(SHELL_INST_DATA(gob_Classes[slot], o));
    }
    // the outline as the object caches it for drawing (built now if need be)
    std::vector<Pt> Outline(struct DocObject *o, int slot) {
        struct ShapeData *d = S(o, slot);
        if (!d->sd_Path) {
            struct BitMap *bm = AllocBitMap(8, 8, 1, BMF_CLEAR, nullptr);
            struct RastPort rp;
            InitRastPort(&rp);
            rp.BitMap = bm;
            struct dobDraw draw = {DOBM_DRAW, &rp, {0, 0, 8, 8}, {0, 0}, nullptr};
            Send(o, &draw);
            FreeBitMap(bm);
        }
        return d->sd_Path ? PathPoints(d->sd_Path, d->sd_PathSize) : std::vector<Pt>{};
    }
    // printing a PostScript job: paths in 1/720 inch (the caches flushed, as switching the printing would)
    void PrintingPostScript(struct DocObject *o) {
        RC()->rc_Flags |= RC_PRINTING;
        ad_->ad_PSJob = &job_;
        struct dobFlushCache flush = {DOBM_FLUSHCACHE, 4};
        Send(o, &flush);
    }
    void TearDown() override {
        ad_->ad_PSJob = nullptr;
        RootFixture::TearDown();
    }
    int job_ = 0;
};

TEST_F(Shapes, AttributesOfBoxesAndEllipses) {
    struct DocObject *box = Make(BOX_CLASS, {1000, 2000, -100, -50},
                                 {{DOBA_LineWeight, 0xFFFF}, {DOBA_FillColour, 3}, {DOBA_Filled, 0x101}});
    ASSERT_NE(box, nullptr);
    // drawn from the bottom right: the rectangle reads back normalised
    struct Rect32 r = {};
    const struct TagItem get[] = {{DOBA_Rect, IPTR(&r)}, {DOBA_Type, 0}, {TAG_DONE, 0}};
    struct ShellOpGet og = {OM_GET, const_cast<struct TagItem *>(get)};
    EXPECT_EQ(Send(box, &og), 1u);   // the tags served with a place to store
    EXPECT_EQ(r.x, 900);
    EXPECT_EQ(r.y, 1950);
    EXPECT_EQ(r.w, 100);
    EXPECT_EQ(r.h, 50);
    EXPECT_EQ(SIPTR(dob_Get(box, DOBA_LineWeight)), -1);   // sign-extended
    EXPECT_EQ(dob_Get(box, DOBA_Filled), 1u);              // low 8 bits
    EXPECT_EQ(dob_Get(box, DOBA_Type), IPTR(OT_BOX));
    EXPECT_EQ(dob_Get(box, DOBA_SettingsKind), IPTR(SK_RECTANGLE));
    EXPECT_NE(box->do_Flags & DOBF_TURNS, 0);
    const struct {
        LONG set, want;
    } angles[] = {{-30, 330}, {725, 5}, {360, 0}, {-360, 0}, {359, 359}};
    for (const auto &a : angles) {
        Set(box, {{DOBA_Rotation, IPTR(a.set)}});
        EXPECT_EQ(SIPTR(dob_Get(box, DOBA_Rotation)), a.want) << a.set;
    }
    Set(box, {{DOBA_FillColourName, IPTR("no such colour")}});
    EXPECT_EQ(dob_Get(box, DOBA_FillColour), 3u);
    CONST_STRPTR name = reinterpret_cast<CONST_STRPTR>(dob_Get(box, DOBA_LineColourName));
    ASSERT_NE(name, nullptr);
    Set(box, {{DOBA_FillColourName, IPTR(name)}});
    EXPECT_EQ(dob_Get(box, DOBA_FillColour), 0u);
    // a quarter arc is never filled
    struct DocObject *arc = Make(ELLIPSE_CLASS, {0, 0, 300, 300}, {{DOBA_Filled, 1}, {DOBA_ShapeVariant, 1}});
    ASSERT_NE(arc, nullptr);
    EXPECT_EQ(dob_Get(arc, DOBA_Filled), 0u);
    EXPECT_EQ(dob_Get(arc, DOBA_Type), IPTR(OT_ELLIPSE));
    EXPECT_EQ(dob_Get(arc, DOBA_SettingsKind), IPTR(SK_OVAL));
}

TEST_F(Shapes, BoundsTurnedAndGrown) {
    struct Case {
        int slot;
        struct Rect32 own;
        LONG weight, rotation, wrap, dist;
        struct Rect32 want, dev;
    } cases[] = {
        // grown by the weight and twice the run-around distance
        {GOB_BOX, {1000, 2000, 100, 50}, 10, 0, 1, 20, {975, 1975, 150, 100}, {97, 197, 17, 12}},
        // run-around off: the distance does not count
        {GOB_BOX, {1000, 2000, 100, 50}, 10, 0, 0, 20, {995, 1995, 110, 60}, {99, 199, 13, 8}},
        // turned 90: (w, 0) to (0, w), (0, h) to (-h, 0), left of x
        {GOB_BOX, {1000, 2000, 100, 50}, 0, 90, 0, 0, {950, 2000, 50, 100}, {94, 199, 7, 12}},
        // 45 degrees: the corners rounded from 1/4096 sines
        {GOB_BOX, {0, 0, 100, 100}, 0, 45, 0, 0, {-71, 0, 142, 141}, {-7, -1, 15, 16}},
        // nothing wide: the root rectangle stays empty, the device rectangle keeps its margin
        {GOB_BOX, {720, 720, 0, 0}, 0, 0, 0, 0, {720, 720, 0, 0}, {71, 71, 2, 2}},
        {GOB_ELLIPSE, {1000, 2000, 100, 50}, 10, 0, 1, 20, {975, 1975, 150, 100}, {97, 197, 17, 12}},
    };
    for (const Case &c : cases) {
        struct DocObject *o =
            Make(c.slot == GOB_BOX ? BOX_CLASS : ELLIPSE_CLASS, c.own,
                 {{DOBA_LineWeight, IPTR(c.weight)}, {DOBA_Rotation, IPTR(c.rotation)},
                  {DOBA_WrapMode, IPTR(c.wrap)}, {DOBA_WrapDistance, IPTR(c.dist)}});
        ASSERT_NE(o, nullptr);
        const struct Rect32 &r = o->do_Rect, &d = o->do_DevRect;
        EXPECT_EQ((std::vector<LONG>{r.x, r.y, r.w, r.h}), (std::vector<LONG>{c.want.x, c.want.y, c.want.w, c.want.h}))
            << c.slot << " " << c.rotation;
        EXPECT_EQ((std::vector<LONG>{d.x, d.y, d.w, d.h}), (std::vector<LONG>{c.dev.x, c.dev.y, c.dev.w, c.dev.h}))
            << c.slot << " " << c.rotation;
    }
}

TEST_F(Shapes, OutlinePathsInTheirUnits) {
    // square corners at 72 dpi: pixel centres in eighths
    struct DocObject *box = Make(BOX_CLASS, {100, 100, 400, 200});
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Outline(box, GOB_BOX), (std::vector<Pt>{{4, 4}, {324, 4}, {324, 164}, {4, 164}, {4, 4}}));
    // at 300 dpi a new device flushes the cache
    gob_app_SetResolution(&wc_, ad_.get(), 300, 300);
    struct dobSetDevice sd = {DOBM_SETDEVICE, 0, 300, 300};
    Send(box, &sd);
    EXPECT_EQ(Outline(box, GOB_BOX), (std::vector<Pt>{{4, 4}, {1340, 4}, {1340, 668}, {4, 668}, {4, 4}}));
    gob_app_SetResolution(&wc_, ad_.get(), 72, 72);
    // rounded corners in 1/720 inch for a PostScript job: from the first straight edge, the curves' controls
    // at the fixed offset whatever the size
    struct DocObject *round = Make(BOX_CLASS, {0, 0, 200, 100}, {{DOBA_ShapeVariant, 1}});
    ASSERT_NE(round, nullptr);
    PrintingPostScript(round);
    EXPECT_EQ(Outline(round, GOB_BOX),
              (std::vector<Pt>{{136, 0}, {64, 0}, {139, 0}, {200, 61}, {200, 136}, {200, -36}, {200, 39}, {139, 100},
                               {64, 100}, {136, 100}, {61, 100}, {0, 39}, {0, -36}, {0, 136}, {0, 61}, {61, 0},
                               {136, 0}}));
    // a circle: radius 360, control distance 199
    struct DocObject *circle = Make(ELLIPSE_CLASS, {0, 0, 720, 720});
    ASSERT_NE(circle, nullptr);
    PrintingPostScript(circle);
    const std::vector<Pt> c = Outline(circle, GOB_ELLIPSE);
    ASSERT_EQ(c.size(), 13u);
    EXPECT_EQ(c[0], (Pt{360, 0}));
    EXPECT_EQ(c[1], (Pt{559, 0}));
    EXPECT_EQ(c[2], (Pt{720, 161}));
    EXPECT_EQ(c[3], (Pt{720, 360}));
    EXPECT_EQ(c[12], (Pt{360, 0}));
    // odd width 101: radius 50, the right-most point at 101, the left-most at 0
    struct DocObject *odd = Make(ELLIPSE_CLASS, {0, 0, 101, 100});
    PrintingPostScript(odd);
    const std::vector<Pt> o = Outline(odd, GOB_ELLIPSE);
    ASSERT_EQ(o.size(), 13u);
    EXPECT_EQ(o[0], (Pt{50, 0}));
    EXPECT_EQ(o[3], (Pt{101, 50}));
    EXPECT_EQ(o[9], (Pt{0, 50}));
    // the quarter arc, turned 90 degrees: (x, y) to (-y, x)
    struct DocObject *arc = Make(ELLIPSE_CLASS, {0, 0, 670, 335}, {{DOBA_ShapeVariant, 1}, {DOBA_Rotation, 90}});
    PrintingPostScript(arc);
    EXPECT_EQ(Outline(arc, GOB_ELLIPSE), (std::vector<Pt>{{0, 0}, {0, 370}, {-150, 670}, {-335, 670}}));
}

class ShapePixels : public Shapes {
protected:
    void SetUp() override {
        Shapes::SetUp();
        RC()->rc_Flags |= RC_PRINTING;   // the pens are 12-bit colours: white sets the one plane
        ad_->ad_Prefs.dp_ColorPrefs.cp_Colors[kInk].ce_RGB = 0xFFFFFF;
        bm_ = AllocBitMap(120, 80, 1, BMF_CLEAR, nullptr);
        ASSERT_NE(bm_, nullptr);
        InitRastPort(&rp_);
        rp_.BitMap = bm_;
    }
    void TearDown() override {
        FreeBitMap(bm_);
        Shapes::TearDown();
    }
    void Draw(struct DocObject *o) {
        ASSERT_NE(o, nullptr);
        struct dobDraw draw = {DOBM_DRAW, &rp_, {0, 0, 120, 80}, {0, 0}, nullptr};
        EXPECT_EQ(Send(o, &draw), 1u);
        EXPECT_EQ(draw.dd_Area.x, 0);   // given back as it came
        EXPECT_EQ(draw.dd_Area.y, 0);
    }
    bool On(LONG x, LONG y) { return ReadPixel(&rp_, x, y) != 0; }
    LONG Lit() {
        LONG n = 0;
        for (LONG y = 0; y < 80; ++y)
            for (LONG x = 0; x < 120; ++x) n += On(x, y);
        return n;
    }
    static constexpr LONG kInk = 2;
    struct BitMap *bm_ = nullptr;
    struct RastPort rp_;
};

TEST_F(ShapePixels, FilledAndStrokedBoxes) {
    // filled, no border: pixels (10, 10) to (50, 30) at 72 dpi
    Draw(Make(BOX_CLASS, {100, 100, 400, 200}, {{DOBA_Filled, 1}, {DOBA_FillColour, IPTR(kInk)}, {DOBA_LineWeight, 0}}));
    EXPECT_TRUE(On(30, 20));
    EXPECT_TRUE(On(11, 11));
    EXPECT_TRUE(On(49, 29));
    EXPECT_FALSE(On(9, 20));
    EXPECT_FALSE(On(51, 20));
    EXPECT_FALSE(On(30, 31));
    SetRast(&rp_, 0);
    // a border of 4 pixels, not filled: the sides lit, the inside not
    Draw(Make(BOX_CLASS, {100, 100, 400, 200}, {{DOBA_LineWeight, 40}, {DOBA_LineColour, IPTR(kInk)}}));
    EXPECT_TRUE(On(10, 20));
    EXPECT_TRUE(On(30, 10));
    EXPECT_TRUE(On(50, 20));
    EXPECT_TRUE(On(30, 30));
    EXPECT_FALSE(On(30, 20));
    EXPECT_FALSE(On(5, 20));
    EXPECT_FALSE(On(30, 35));
    SetRast(&rp_, 0);
    // rounded corners: the corner pixel stays clear, the edges between the corners are filled to the side
    Draw(Make(BOX_CLASS, {100, 100, 720, 500}, {{DOBA_ShapeVariant, 1}, {DOBA_Filled, 1}, {DOBA_FillColour, IPTR(kInk)}}));
    EXPECT_FALSE(On(11, 11));
    EXPECT_FALSE(On(81, 59));
    EXPECT_TRUE(On(11, 35));
    EXPECT_TRUE(On(45, 11));
    EXPECT_TRUE(On(16, 16));
}

TEST_F(ShapePixels, EllipsesAndArcs) {
    // a filled circle of 40 pixels at (10, 10)
    Draw(Make(ELLIPSE_CLASS, {100, 100, 400, 400}, {{DOBA_Filled, 1}, {DOBA_FillColour, IPTR(kInk)}}));
    EXPECT_TRUE(On(30, 30));
    EXPECT_TRUE(On(12, 30));
    EXPECT_TRUE(On(30, 48));
    EXPECT_FALSE(On(13, 13));   // the corner of its rectangle
    EXPECT_FALSE(On(47, 47));
    EXPECT_FALSE(On(8, 30));
    SetRast(&rp_, 0);
    // a quarter arc with a border: the curve from (10, 10) to (50, 50), nothing on the chord, no fill
    Draw(Make(ELLIPSE_CLASS, {100, 100, 400, 400},
              {{DOBA_ShapeVariant, 1}, {DOBA_Filled, 1}, {DOBA_FillColour, IPTR(kInk)}, {DOBA_LineWeight, 20},
               {DOBA_LineColour, IPTR(kInk)}}));
    EXPECT_TRUE(On(10, 10));
    EXPECT_TRUE(On(50, 50));
    EXPECT_TRUE(On(38, 21));    // bulging towards the top right, about (10, 50)
    EXPECT_FALSE(On(30, 30));   // the chord is not drawn
    EXPECT_FALSE(On(40, 32));   // between chord and curve: never filled
    EXPECT_FALSE(On(40, 18));
}

TEST_F(ShapePixels, ABorderlessUnfilledBoxDrawsNothingButIsHit) {
    struct DocObject *o = Make(BOX_CLASS, {100, 100, 400, 200}, {{DOBA_LineWeight, 0}});
    Draw(o);
    EXPECT_EQ(Lit(), 0);
    struct dobHitTest hit = {DOBM_HITTEST, {300, 200}, {30, 20}};
    EXPECT_EQ(Send(o, &hit), IPTR(HDL_INSIDE));
    hit.dh_Dev = {70, 20};
    EXPECT_EQ(Send(o, &hit), 0u);
}

TEST_F(Shapes, EllipseRunAroundFollowsItsContour) {
    // a circle of 720 at (720, 720); the band's rectangle in 1/720 inch
    struct DocObject *o = Make(ELLIPSE_CLASS, {720, 720, 720, 720}, {{DOBA_WrapMode, 4}});
    ASSERT_NE(o, nullptr);
    struct Case {
        struct Rect32 band;
        IPTR met;
        LONG x, w;
    } cases[] = {
        {{0, 1030, 3000, 20}, 1, 720, 720},   // through the middle: the whole width
        {{0, 720, 3000, 10}, 1, 1020, 120},   // the top row: a narrow cap about the centre (1080)
        {{0, 600, 3000, 100}, 0, 0, 3000},    // above the ellipse: untouched
    };
    for (const Case &c : cases) {
        struct Rect32 band = c.band;
        struct dobContourSpan msg = {DOBM_CONTOURSPAN, &band};
        EXPECT_EQ(Send(o, &msg), c.met) << c.band.y;
        EXPECT_EQ(band.x, c.x) << c.band.y;
        EXPECT_EQ(band.w, c.w) << c.band.y;
        EXPECT_EQ(band.y, c.band.y);
        EXPECT_EQ(band.h, c.band.h);
    }
    // without the contour bit the rectangle answers: its top row is met the whole width
    Set(o, {{DOBA_WrapMode, 1}});
    struct Rect32 band = {0, 720, 3000, 10};
    struct dobContourSpan msg = {DOBM_CONTOURSPAN, &band};
    EXPECT_EQ(Send(o, &msg), 1u);
    EXPECT_EQ(band.x, 720);
    EXPECT_EQ(band.w, 720);
}

// The shape tools' objects turn into drawings of their outline at the end of their drawing drag: the box of
// tool 6, the ellipse of tool 7 (a quarter arc an open one); nothing else converts.
TEST_F(Shapes, ShapeToolsTurnTheirObjectIntoADrawing) {
    ASSERT_NE(gob_Classes[GOB_DRAW], nullptr);
    struct DragState *drag = Drag();
    struct dobDrag move = {DOBM_DRAGMOVE, drag}, end = {DOBM_DRAGEND, drag};
    const auto finish = [&](struct DocObject *o, WORD tool) {
        o->do_Flags |= DOBF_PENDING;
        Holder()->doh_PendingObject = o;
        ad_->ad_ObjectMode = tool;
        drag->ds_Object = o;
        drag->ds_Transform.mode = DTM_NONE;
        Send(o, &move);
        Send(o, &end);
        struct DocObject *now = drag->ds_Object;
        if (now != o) {
            made_.push_back(now);
            EXPECT_EQ(Holder()->doh_PendingObject, now);
        }
        Holder()->doh_PendingObject = nullptr;
        drag->ds_Object = nullptr;
        return now;
    };
    struct DocObject *box = Make(BOX_CLASS, {1000, 2000, 300, 200});
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(finish(box, 7), box);   // the ellipse tool's shape is an ellipse: a box stays
    EXPECT_EQ(finish(box, 4), box);   // the plain rectangle tool keeps its box
    EXPECT_EQ(S(box)->sd_Path, nullptr);   // and caches nothing in 1/720 inch meanwhile
    // the quarter arc of the ellipse tool: an open drawing at the arc's place
    struct DocObject *arc = Make(ELLIPSE_CLASS, {500, 600, 100, 100}, {{DOBA_ShapeVariant, 1}});
    ASSERT_NE(arc, nullptr);
    struct DocObject *drawing = finish(arc, 7);
    ASSERT_NE(drawing, arc);
    EXPECT_EQ(dob_Get(drawing, DOBA_Type), IPTR(OT_DRAW));
    EXPECT_EQ(dob_Get(drawing, DRAWA_Closed), 0u);
    EXPECT_EQ(LONG(dob_Get(drawing, DOBA_Left)), 500);
    EXPECT_EQ(LONG(dob_Get(drawing, DOBA_Top)), 600);
    // a full ellipse: closed
    struct DocObject *oval = Make(ELLIPSE_CLASS, {500, 600, 100, 100});
    struct DocObject *closed = finish(oval, 7);
    ASSERT_NE(closed, oval);
    EXPECT_EQ(dob_Get(closed, DRAWA_Closed), 1u);
}

// Drags are the root's over the four turned corners; the end applies the new rectangle and rotation, and the
// bounds follow.
TEST_F(Shapes, DragsApplyTheirRectangleAndRotationAtTheEnd) {
    struct DocObject *o = Make(BOX_CLASS, {1000, 2000, 300, 200});
    ASSERT_NE(o, nullptr);
    struct DragState *drag = Drag();
    drag->ds_Object = o;
    struct GeoTransform &tf = drag->ds_Transform;
    struct dobDrag move = {DOBM_DRAGMOVE, drag}, end = {DOBM_DRAGEND, drag};
    // the bottom-right corner pulled from (1300, 2200) to (1400, 2500) about the top left
    tf = {};
    tf.mode = DTM_RESIZE;
    tf.anchorX = 1000;
    tf.anchorY = 2000;
    tf.oldX = 1300;
    tf.oldY = 2200;
    tf.newX = 1400;
    tf.newY = 2500;
    Send(o, &move);
    Send(o, &end);
    EXPECT_EQ(S(o)->sd_X, 1000);
    EXPECT_EQ(S(o)->sd_Width, 400);
    EXPECT_EQ(S(o)->sd_Height, 500);
    EXPECT_EQ(o->do_Rect.w, 400);
    // a quarter turn about its corner: the box turns, its corner stays, the bounds extend to the left
    tf = {};
    tf.mode = DTM_ROTATE;
    tf.angle = 90;
    tf.anchorX = 1000;
    tf.anchorY = 2000;
    tf.cos = geo_Cos(90);
    tf.sin = geo_Sin(90);
    Send(o, &move);
    Send(o, &end);
    EXPECT_EQ(S(o)->sd_Rotation, 90);
    EXPECT_EQ(S(o)->sd_X, 1000);
    EXPECT_EQ(S(o)->sd_Y, 2000);
    EXPECT_EQ(S(o)->sd_Width, 400);
    EXPECT_EQ(S(o)->sd_Height, 500);
    EXPECT_EQ(o->do_Rect.x, 500);
    EXPECT_EQ(o->do_Rect.w, 500);
    EXPECT_EQ(o->do_Rect.h, 400);
    drag->ds_Object = nullptr;
}

TEST_F(Shapes, UndoStatesExchangeTheFields) {
    struct DocObject *o = Make(ELLIPSE_CLASS, {100, 100, 500, 300}, {{DOBA_LineWeight, 10}, {DOBA_Filled, 1}});
    ASSERT_NE(o, nullptr);
    const struct ShapeData before = *S(o, GOB_ELLIPSE);
    struct dobState ns = {DOBM_NEWSTATE, DOBSTATE_CHANGE, nullptr};
    auto *state = reinterpret_cast<struct ObjectState *>(Send(o, &ns));
    ASSERT_NE(state, nullptr);
    Set(o, {{DOBA_Width, 50}, {DOBA_Rotation, 30}, {DOBA_LineWeight, 40}, {DOBA_FillColour, 5}, {DOBA_WrapMode, 2}});
    const struct ShapeData changed = *S(o, GOB_ELLIPSE);
    const struct Rect32 changedRect = o->do_Rect;
    struct dobState restore = {DOBM_RESTORESTATE, DOBSTATE_CHANGE, state};
    Send(o, &restore);
    EXPECT_EQ(std::memcmp(S(o, GOB_ELLIPSE), &before, offsetof(struct ShapeData, sd_Path)), 0);
    EXPECT_EQ(o->do_Rect.w, 510);   // the bounds follow
    Send(o, &restore);
    EXPECT_EQ(std::memcmp(S(o, GOB_ELLIPSE), &changed, offsetof(struct ShapeData, sd_Path)), 0);
    EXPECT_EQ(o->do_Rect.w, changedRect.w);
    struct dobState dispose = {DOBM_DISPOSESTATE, DOBSTATE_CHANGE, state};
    Send(o, &dispose);
}

// Printing into a PostScript job held in memory, on a US letter page (612 x 792 points).
class ShapeOutput : public Shapes {
protected:
    void SetUp() override {
        Shapes::SetUp();
        job_ = ps_OpenJob(ad_.get(), 0);
        ASSERT_NE(job_, nullptr);
        RC()->rc_Flags |= RC_PRINTING;
        ad_->ad_Prefs.dp_ColorPrefs.cp_Colors[1].ce_RGB = 0xFFFFFF;
    }
    void TearDown() override {
        ps_Close(ad_.get());
        Shapes::TearDown();
    }
    std::string Print(struct DocObject *o) {
        if (!o) return "no object";
        struct dobFlushCache flush = {DOBM_FLUSHCACHE, 4};
        Send(o, &flush);
        struct dobPrintPS msg = {DOBM_PRINTPS, job_, {0, 0, 6120, 7920}};
        EXPECT_EQ(Send(o, &msg), 0u);
        ps_Write(job_, nullptr, 0);
        ULONG n = 0;
        CONST_STRPTR t = ps_MemoryText(job_, &n);
        std::string out(reinterpret_cast<const char *>(t), n);
        job_->pj_MemLength = 0;
        return out;
    }
    struct PSJob *job_ = nullptr;
};

TEST_F(ShapeOutput, PostScriptOfBoxesAndEllipses) {
    // a filled square box in white with a black border of one point, its corner at (72, 144) points
    EXPECT_EQ(Print(Make(BOX_CLASS, {720, 1440, 300, 200}, {{DOBA_Filled, 1}, {DOBA_FillColour, 1}, {DOBA_LineWeight, 10}})),
              "gs 72 648 tr 1 -1 scale n\n"
              "0 0 m\n30 0 rl\n0 20 rl\n-30 0 rl\n0 -20 rl\n"
              "15 15 div sg\ngs fill gr\n"
              "1 slw 1 slc 1 slj\n0 15 div sg\nst\n"
              "gr\n");
    // filled without a border: no stroke
    EXPECT_EQ(Print(Make(BOX_CLASS, {0, 0, 100, 100}, {{DOBA_Filled, 1}, {DOBA_LineWeight, 0}})),
              "gs 0 792 tr 1 -1 scale n\n0 0 m\n10 0 rl\n0 10 rl\n-10 0 rl\n0 -10 rl\n0 15 div sg\ngs fill gr\ngr\n");
    // rounded corners: from the top edge's first straight point, four corner curves
    const std::string round = Print(Make(BOX_CLASS, {0, 0, 720, 360}, {{DOBA_ShapeVariant, 1}, {DOBA_LineWeight, 10}}));
    EXPECT_EQ(round.rfind("gs 0 792 tr 1 -1 scale n\n13.60 0 m\n44.80 0 rl\n7.50 0 13.60 6.10 13.60 13.60 rc\n", 0), 0u)
        << round;
    EXPECT_NE(round.find("0 -8.80 rl\n0 -7.50 6.10 -13.60 13.60 -13.60 rc\n1 slw"), std::string::npos) << round;
    // a circle of an inch with a border of 2 points: four curves from the top
    const std::string circle = Print(Make(ELLIPSE_CLASS, {0, 0, 720, 720}, {{DOBA_LineWeight, 20}}));
    EXPECT_EQ(circle, "gs 0 792 tr 1 -1 scale n\n36 0 m\n"
                      "19.90 0 36 16.10 36 36 rc\n"
                      "0 19.90 -16.10 36 -36 36 rc\n"
                      "-19.90 0 -36 -16.10 -36 -36 rc\n"
                      "0 -19.90 16.10 -36 36 -36 rc\n"
                      "2 slw 1 slc 1 slj\n0 15 div sg\nst\ngr\n");
    // the quarter arc: one curve, never filled
    EXPECT_EQ(Print(Make(ELLIPSE_CLASS, {720, 720, 670, 335}, {{DOBA_ShapeVariant, 1}, {DOBA_Filled, 1}, {DOBA_LineWeight, 10}})),
              "gs 72 720 tr 1 -1 scale n\n0 0 m\n37 0 67 15 67 33.50 rc\n1 slw 1 slc 1 slj\n0 15 div sg\nst\ngr\n");
}

TEST_F(ShapeOutput, WithoutMemoryForThePathNothingIsDrawnOrPrinted) {
    struct DocObject *box = Make(BOX_CLASS, {720, 1440, 300, 200}, {{DOBA_Filled, 1}, {DOBA_FillColour, 1}, {DOBA_LineWeight, 10}});
    struct DocObject *oval = Make(ELLIPSE_CLASS, {720, 1440, 300, 200}, {{DOBA_WrapMode, 4}});
    ASSERT_NE(box, nullptr);
    ASSERT_NE(oval, nullptr);
    RC()->rc_FailAlloc = 1;
    EXPECT_EQ(Print(box), "");
    struct BitMap *bm = AllocBitMap(64, 64, 1, BMF_CLEAR, nullptr);
    struct RastPort rp;
    InitRastPort(&rp);
    rp.BitMap = bm;
    struct dobDraw draw = {DOBM_DRAW, &rp, {0, 0, 64, 64}, {0, 0}, nullptr};
    EXPECT_EQ(Send(box, &draw), 1u);
    bool lit = false;
    for (LONG y = 0; y < 64; ++y)
        for (LONG x = 0; x < 64; ++x) lit = lit || ReadPixel(&rp, x, y);
    EXPECT_FALSE(lit);
    FreeBitMap(bm);
    // the ellipse's contour does not narrow a line it cannot measure
    struct Rect32 band = {0, 1500, 3000, 20};
    struct dobContourSpan span = {DOBM_CONTOURSPAN, &band};
    EXPECT_EQ(Send(oval, &span), 0u);
    EXPECT_EQ(band.w, 3000);
    RC()->rc_FailAlloc = 0;
}

TEST_F(ShapeOutput, PdfGetsTheOutlinePaths) {
    ad_->ad_PDFJob = job_;   // any job: the path is then in 1/720 inch
    struct DocObject *box = Make(BOX_CLASS, {720, 1440, 300, 200});
    struct DocObject *oval = Make(ELLIPSE_CLASS, {720, 1440, 300, 200});
    ASSERT_NE(box, nullptr);
    ASSERT_NE(oval, nullptr);
    struct dobFlushCache flush = {DOBM_FLUSHCACHE, 4};
    Send(box, &flush);
    struct dobPrintPDF msg = {DOBM_PRINTPDF, nullptr, nullptr, {0, 0, 6120, 7920}};
    Calls().Clear();
    EXPECT_EQ(Send(box, &msg), 0u);
    EXPECT_EQ(Send(oval, &msg), 0u);
    ASSERT_EQ(Calls().Count("pdf_DrawObject"), 1u);
    const rt_test::Call c = Calls().Of("pdf_DrawObject")[0];
    EXPECT_EQ(c.args[0], IPTR(box));
    EXPECT_EQ(c.args[1], IPTR(&msg));
    EXPECT_EQ(PathPoints(reinterpret_cast<const UWORD *>(c.args[2]), S(box)->sd_PathSize),
              (std::vector<Pt>{{0, 0}, {300, 0}, {300, 200}, {0, 200}, {0, 0}}));
    ASSERT_EQ(Calls().Count("pdf_DrawEllipse"), 1u);
    EXPECT_EQ(Calls().Of("pdf_DrawEllipse")[0].args[1], IPTR(S(oval, GOB_ELLIPSE)));
    // the PDF output builds the ellipse's path back through the class, in 1/720 inch
    EXPECT_EQ(ellipse_BuildPath(oval, S(oval, GOB_ELLIPSE)), 1);
    EXPECT_EQ(PathPoints(S(oval, GOB_ELLIPSE)->sd_Path, S(oval, GOB_ELLIPSE)->sd_PathSize)[0], (Pt{150, 0}));
    ad_->ad_PDFJob = nullptr;
}

} // namespace
} // namespace dob_test
