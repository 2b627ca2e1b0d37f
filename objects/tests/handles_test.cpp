// Handles: the hit tests, snapping to the guides (x over the document, y on every page), each handle's drag
// set-up with its qualifiers, the resize constraints, and drawing clipped to the visible area.
#include "probe_class.h"

#include "objects/handles.h"

#include "plat/graphics.h"
#include "text/te.h"

#include <gtest/gtest.h>

namespace dob_test {
namespace {

const struct GeoPoint kBox[4] = {{100, 100}, {200, 100}, {200, 150}, {100, 150}};

TEST(Handles, HitTests) {
    const struct {
        struct GeoPoint p;
        LONG code;
    } cases[] = {
        {{103, 103}, HDL_TOPLEFT}, {{104, 100}, HDL_INSIDE}, {{96, 100}, HDL_NONE}, {{97, 97}, HDL_TOPLEFT},
        {{203, 148}, HDL_BOTRIGHT}, {{150, 97}, HDL_TOP}, {{200, 125}, HDL_RIGHT}, {{150, 153}, HDL_BOTTOM},
        {{98, 125}, HDL_LEFT}, {{150, 125}, HDL_INSIDE}, {{250, 125}, HDL_NONE},
    };
    for (const auto &c : cases) EXPECT_EQ(hdl_HitHandle(kBox, &c.p, nullptr), c.code) << c.p.x << "," << c.p.y;
    // a tiny object: the corner wins over the midpoint next to it
    const struct GeoPoint tiny[4] = {{10, 10}, {14, 10}, {14, 14}, {10, 14}};
    const struct GeoPoint on = {12, 10};
    EXPECT_EQ(hdl_HitHandle(tiny, &on, nullptr), HDL_TOPLEFT);
    // lines: the end wins when both ends are in the probe
    const struct GeoPoint p1 = {11, 10};
    EXPECT_EQ(hdl_HitLine(10, 10, 2, 0, &p1), HDL_LINEEND);
    const struct GeoPoint p2 = {10, 10}, p3 = {50, 51}, p4 = {50, 60};
    EXPECT_EQ(hdl_HitLine(10, 10, 100, 100, &p2), HDL_LINESTART);
    EXPECT_EQ(hdl_HitLine(10, 10, 100, 100, &p3), HDL_INSIDE);
    EXPECT_EQ(hdl_HitLine(10, 10, 100, 100, &p4), HDL_NONE);
    // points of a drawing by index, else inside
    const struct GeoPoint q1 = {202, 151}, q2 = {150, 125};
    EXPECT_EQ(hdl_HitPoints(kBox, 4, &q1), HDL_POINT + 2);
    EXPECT_EQ(hdl_HitPoints(kBox, 4, &q2), HDL_INSIDE);
}

class HandleDrags : public RootFixture {
protected:
    void SetUp() override {
        RootFixture::SetUp();
        ad_->ad_GuideFlags = GUIDEF_SNAP;
        NewList(reinterpret_cast<struct List *>(&ad_->ad_GuideLists[0].pl_List));
        NewList(reinterpret_cast<struct List *>(&ad_->ad_GuideLists[1].pl_List));
        std::memset(&te_, 0, sizeof te_);
        te_.te_PageHeight = 7920;
        ad_->ad_CurTE = &te_;
    }
    void TearDown() override {
        for (struct PrefList &l : ad_->ad_GuideLists) FreeNodeList(reinterpret_cast<struct List *>(&l.pl_List));
        ad_->ad_CurTE = nullptr;
        RootFixture::TearDown();
    }
    void Guide(int list, LONG pos) {
        struct Node *n = AllocNode(sizeof(LONG));
        *reinterpret_cast<LONG *>(n->ln_Name) = pos;
        AddTail(reinterpret_cast<struct List *>(&ad_->ad_GuideLists[list].pl_List), n);
    }
    struct te te_;
};

TEST_F(HandleDrags, ConstrainResizeAndRotateSteps) {
    struct DocObject *o = Probe({0, 0, 100, 100});
    // constraint 5 (lines in 45-degree steps) from the anchor (0, 0)
    const struct {
        LONG x, y, tx, ty;
    } lines[] = {{100, 20, 100, 0}, {100, 60, 60, 60}, {100, -60, 60, -60}, {-100, -60, -60, -60}, {20, 100, 0, 100}};
    for (const auto &c : lines) {
        struct GeoTransform t = {};
        t.constraint = DTC_45DEGREES;
        t.newX = c.x;
        t.newY = c.y;
        EXPECT_EQ(hdl_ConstrainResize(o, &t), 0);
        EXPECT_EQ(t.newX, c.tx) << c.x << "," << c.y;
        EXPECT_EQ(t.newY, c.ty) << c.x << "," << c.y;
    }
    // Control turns in 15-degree steps, truncating toward zero after + 7
    const struct {
        LONG angle, stepped;
    } turns[] = {{22, 15}, {23, 30}, {-22, -15}, {7, 0}, {8, 15}};
    for (const auto &c : turns) {
        struct GeoTransform t = {};
        t.anchorX = t.anchorY = 0;
        t.oldX = 0;   // the press at 90 degrees from the centre
        t.oldY = 4096;
        t.newX = geo_Cos(90 + c.angle) * 4;
        t.newY = geo_Sin(90 + c.angle) * 4;
        hdl_BeginRotate(&t, HDLQ_CONTROL);
        EXPECT_EQ(t.mode, DTM_ROTATE);
        EXPECT_EQ(t.constraint, DTC_15DEGREES);
        EXPECT_EQ(t.angle, c.stepped) << c.angle;
        EXPECT_EQ(t.cos, geo_Cos(c.stepped));
    }
}

TEST_F(HandleDrags, GuideSnaps) {
    Guide(1, 1044);
    Guide(1, 3000);
    Guide(0, 0);
    LONG hit = -1;
    EXPECT_EQ(hdl_SnapToGuideX(RC(), 1000, &hit), 1044);
    EXPECT_EQ(hit, 1);
    EXPECT_EQ(hdl_SnapToGuideX(RC(), 956, &hit), 956);   // 45 away: no
    EXPECT_EQ(hit, 0);
    // horizontal guides lie on every page
    EXPECT_EQ(hdl_SnapToGuideY(RC(), 2 * 7920 + 30, &hit), 2 * 7920);
    EXPECT_EQ(hit, 1);
    EXPECT_EQ(hdl_SnapToGuideY(RC(), 2 * 7920 + 45, &hit), 2 * 7920 + 45);
    // a text edit without a page height counts as one page
    te_.te_PageHeight = 0;
    EXPECT_EQ(hdl_SnapToGuideY(RC(), 30, &hit), 0);
    EXPECT_EQ(hdl_SnapToGuideY(RC(), 7950, &hit), 7950);
    // snapping off
    ad_->ad_GuideFlags = GUIDEF_SHOW;
    EXPECT_EQ(hdl_SnapToGuideX(RC(), 1000, &hit), 1000);
    EXPECT_EQ(hit, 0);
    struct GeoPoint p = {-5, 13};
    hdl_SnapPoint8(&p);
    EXPECT_EQ(p.x, -8);
    EXPECT_EQ(p.y, 16);
}

// Each handle of a box (1000, 1000, 1000, 500): its start and anchor, Shift's constraints, Alt on objects that
// turn as a whole.
TEST_F(HandleDrags, HandleSetUps) {
    const struct GeoPoint p[4] = {{1000, 1000}, {2000, 1000}, {2000, 1500}, {1000, 1500}};
    struct DocObject *o = Probe({1000, 1000, 1000, 500});
    const struct {
        LONG handle;
        UWORD qual;
        UBYTE mode, constraint;
        struct GeoPoint start, anchor;
    } cases[] = {
        {HDL_TOPLEFT, 0, DTM_RESIZE, 0, {1000, 1000}, {2000, 1500}},
        {HDL_TOPRIGHT, 0, DTM_RESIZE, 0, {2000, 1000}, {1000, 1500}},
        {HDL_BOTRIGHT, 0, DTM_RESIZE, 0, {2000, 1500}, {1000, 1000}},
        {HDL_BOTLEFT, 0, DTM_RESIZE, 0, {1000, 1500}, {2000, 1000}},
        {HDL_TOP, 0, DTM_RESIZE, 0, {1500, 1000}, {1500, 1500}},
        {HDL_RIGHT, 0, DTM_RESIZE, 0, {2000, 1250}, {1000, 1250}},
        {HDL_BOTTOM, 0, DTM_RESIZE, 0, {1500, 1500}, {1500, 1000}},
        {HDL_LEFT, 0, DTM_RESIZE, 0, {1000, 1250}, {2000, 1250}},
        {HDL_BOTRIGHT, HDLQ_SHIFT, DTM_RESIZE, DTC_PROPORTION, {2000, 1500}, {1000, 1000}},
        {HDL_RIGHT, HDLQ_SHIFT, DTM_RESIZE, DTC_SIDES, {2000, 1250}, {1000, 1250}},
        {HDL_TOP, HDLQ_SHIFT, DTM_RESIZE, DTC_TOPBOTTOM, {1500, 1000}, {1500, 1500}},
        {HDL_TOPLEFT, HDLQ_ALT, DTM_RESIZE, 0, {1000, 1000}, {2000, 1500}},   // does not turn as a whole
    };
    for (const auto &c : cases) {
        struct GeoTransform t = {};
        t.newX = c.start.x;   // the pointer on the handle: no resize yet
        t.newY = c.start.y;
        ASSERT_EQ(hdl_BeginTransform(o, p, 4, &t, c.handle, c.qual), 0) << std::hex << c.handle;
        EXPECT_EQ(t.mode, c.mode) << std::hex << c.handle;
        EXPECT_EQ(t.constraint, c.constraint) << std::hex << c.handle;
        if (c.constraint != DTC_SIDES && c.constraint != DTC_TOPBOTTOM) {   // those move the start by half
            EXPECT_EQ(t.oldX, c.start.x) << std::hex << c.handle;
            EXPECT_EQ(t.oldY, c.start.y) << std::hex << c.handle;
        }
        EXPECT_EQ(t.anchorX, c.anchor.x) << std::hex << c.handle;
        EXPECT_EQ(t.anchorY, c.anchor.y) << std::hex << c.handle;
    }
    struct GeoTransform t = {};
    EXPECT_EQ(hdl_BeginTransform(o, p, 4, &t, HDL_LINEEND, 0), 1);
    // Alt turns only objects with 0x0040, about the centre
    o->do_Flags |= DOBF_TURNS;
    t = {};
    t.newX = 2000;
    t.newY = 2000;
    EXPECT_EQ(hdl_BeginTransform(o, p, 4, &t, HDL_BOTRIGHT, HDLQ_ALT), 0);
    EXPECT_EQ(t.mode, DTM_ROTATE);
    EXPECT_EQ(t.anchorX, 1500);
    EXPECT_EQ(t.anchorY, 1250);
    EXPECT_NE(t.angle, 0);
    // the pending object never turns
    o->do_Flags |= DOBF_PENDING;
    t = {};
    EXPECT_EQ(hdl_BeginTransform(o, p, 4, &t, HDL_BOTRIGHT, HDLQ_ALT), 0);
    EXPECT_EQ(t.mode, DTM_RESIZE);
}

TEST_F(HandleDrags, ResizeSnapsAndKeepsProportions) {
    const struct GeoPoint p[4] = {{1000, 1000}, {2000, 1000}, {2000, 1500}, {1000, 1500}};
    struct DocObject *o = Probe({1000, 1000, 1000, 500});
    Guide(1, 2530);
    struct GeoTransform t = {};
    t.newX = 2500;
    t.newY = 1800;
    hdl_BeginTransform(o, p, 4, &t, HDL_BOTRIGHT, 0);
    EXPECT_EQ(t.newX, 2530);   // to the guide
    EXPECT_EQ(t.newY, 1800);
    // Shift on a corner: square for an object without a size of its own, proportional for one with
    t = {};
    t.newX = 1600;
    t.newY = 1200;
    hdl_BeginTransform(o, p, 4, &t, HDL_BOTRIGHT, HDLQ_SHIFT);
    EXPECT_EQ(t.newX - t.anchorX, t.newY - t.anchorY);
    Set(o, {{PROBEA_Size, (200 << 16) | 100}});
    t = {};
    t.newX = 1600;
    t.newY = 1200;
    hdl_BeginTransform(o, p, 4, &t, HDL_BOTRIGHT, HDLQ_SHIFT);
    EXPECT_EQ(t.newX - t.anchorX, 2 * (t.newY - t.anchorY));
    // a size of 0 keeps no proportion (and divides by nothing)
    Set(o, {{PROBEA_Size, 200 << 16}});
    t = {};
    t.newX = 1600;
    t.newY = 1200;
    hdl_BeginTransform(o, p, 4, &t, HDL_BOTRIGHT, HDLQ_SHIFT);
    EXPECT_EQ(t.newX, 1600);
    EXPECT_EQ(t.newY, 1200);
    t = {};
    t.newX = 2400;
    t.newY = 1250;
    hdl_BeginTransform(o, p, 4, &t, HDL_RIGHT, HDLQ_SHIFT);
    EXPECT_EQ(t.newY, 1250);
    // Control: to the grid of the document (none set here: the value stays)
    t = {};
    t.newX = 2501;
    t.newY = 1801;
    hdl_BeginTransform(o, p, 4, &t, HDL_BOTRIGHT, HDLQ_CONTROL);
    EXPECT_EQ(t.newX, rc_SnapToGrid(RC(), 2501));
}

TEST_F(HandleDrags, MovesLockTheirAxisAndSnapTheOutline) {
    const struct GeoPoint p[4] = {{1000, 1000}, {2000, 1000}, {2000, 1500}, {1000, 1500}};
    const struct {
        LONG dx, dy;
        UBYTE constraint;
        LONG tx, ty;
    } cases[] = {{10, 3, DTC_NONE, 10, 3}, {12, 3, DTC_HORIZONTAL, 12, 0}, {3, -12, DTC_VERTICAL, 0, -12}};
    ad_->ad_GuideFlags = 0;
    for (const auto &c : cases) {
        struct GeoTransform t = {};
        t.anchorX = 1000;
        t.anchorY = 1000;
        t.oldX = t.oldY = 5000;
        t.newX = 5000 + c.dx;
        t.newY = 5000 + c.dy;
        hdl_BeginMove(RC(), p, 4, &t, HDLQ_SHIFT);
        EXPECT_EQ(t.mode, DTM_MOVE);
        EXPECT_EQ(t.constraint, c.constraint) << c.dx << "," << c.dy;
        EXPECT_EQ(t.newX - 5000, c.tx) << c.dx << "," << c.dy;
        EXPECT_EQ(t.newY - 5000, c.ty) << c.dx << "," << c.dy;
    }
    // the axis stays while Shift is held; without Shift it goes
    struct GeoTransform t = {};
    t.constraint = DTC_HORIZONTAL;
    t.newX = 3;
    t.newY = 40;
    hdl_BeginMove(RC(), p, 4, &t, HDLQ_SHIFT);
    EXPECT_EQ(t.newY, 0);
    hdl_BeginMove(RC(), p, 4, &t, 0);
    EXPECT_EQ(t.constraint, DTC_NONE);
    // the first outline point that reaches a guide moves the whole
    ad_->ad_GuideFlags = GUIDEF_SNAP;
    Guide(1, 2040);
    t = {};
    t.oldX = t.oldY = 0;
    t.newX = 20;
    t.newY = 0;
    hdl_BeginMove(RC(), p, 4, &t, 0);
    EXPECT_EQ(t.newX, 40);   // point 1 (2000) lands on 2040
}

// Handles are 5 x 5 complement boxes, clipped to the visible area; drawn twice they are gone.
TEST_F(HandleDrags, HandlesDrawnClippedAndErased) {
    struct BitMap *bm = AllocBitMap(100, 60, 1, BMF_CLEAR, nullptr);
    ASSERT_NE(bm, nullptr);
    struct RastPort rp;
    InitRastPort(&rp);
    rp.BitMap = bm;
    SetDrMd(&rp, COMPLEMENT);
    // the visible area starts at device (50, 50) and lies at (10, 10) in the RastPort
    const struct Rect32 visible = {50, 50, 60, 30};
    const struct GeoPoint origin = {10, 10};
    const struct GeoPoint pts[4] = {{50, 50}, {80, 50}, {80, 70}, {50, 70}};
    hdl_DrawHandles(pts, 4, &rp, &visible, &origin);
    EXPECT_EQ(ReadPixel(&rp, 10, 10), 1);   // the corner at the area's edge: its inner part
    EXPECT_EQ(ReadPixel(&rp, 12, 12), 1);
    EXPECT_EQ(ReadPixel(&rp, 9, 9), 0);     // clipped away
    EXPECT_EQ(ReadPixel(&rp, 13, 13), 0);
    EXPECT_EQ(ReadPixel(&rp, 38, 28), 1);   // (80, 70) centred
    EXPECT_EQ(ReadPixel(&rp, 42, 32), 1);
    EXPECT_EQ(ReadPixel(&rp, 43, 32), 0);
    hdl_DrawHandles(pts, 4, &rp, &visible, &origin);
    for (LONG y = 0; y < 60; ++y)
        for (LONG x = 0; x < 100; ++x) ASSERT_EQ(ReadPixel(&rp, x, y), 0) << x << "," << y;
    // a closed outline clipped to the area
    hdl_DrawPolyline(pts, 4, &rp, &visible, &origin, TRUE);
    EXPECT_EQ(ReadPixel(&rp, 25, 10), 1);
    EXPECT_EQ(ReadPixel(&rp, 10, 20), 1);
    EXPECT_EQ(ReadPixel(&rp, 25, 20), 0);
    FreeBitMap(bm);
}

} // namespace
} // namespace dob_test
