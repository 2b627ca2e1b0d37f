// What the drawing classes share through the root's class frame: the common rectangle, run-around and colour
// tags set and read back the same in every class that keeps them (and left to the root in those that do not),
// a device change giving the rectangle a new object would get, an undo state cut short objected to by every
// class, and every filled class taking an edge table that covers its area's end row.
#include "probe_class.h"

#include "graphics/path.h"
#include "graphics/raster.h"
#include "graphics/render.h"
#include "objects/box.h"
#include "objects/drawing.h"
#include "objects/editor.h"
#include "objects/line.h"
#include "objects/txtbox.h"

#include "plat/graphics.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace dob_test {
namespace {

struct ClassCase {
    const char *cls;
    bool size;           // keeps a width and height of its own (a drawing's are its points' bounds)
    bool wrap;           // keeps a run-around mode and distance
    bool line, fill;     // keeps a line colour, a fill colour
};
const ClassCase kClasses[] = {
    {LINE_CLASS, true, true, true, false},    {BOX_CLASS, true, true, true, true},
    {ELLIPSE_CLASS, true, true, true, true},  {DRAW_CLASS, false, true, true, true},
    {TXTBOX_CLASS, true, true, true, false},  {EDITOR_CLASS, true, false, false, false},
};

class ClassFrame : public RootFixture {
protected:
    void TearDown() override {
        path_FreeBuffer(RC(), &path_);
        RootFixture::TearDown();
    }
    // An object of the class with the document, its given tags and (a drawing) a triangle's points.
    struct DocObject *Make(const char *cls, std::vector<struct TagItem> tags) {
        tags.insert(tags.begin(), {DOBA_Document, IPTR(ad_.get())});
        if (std::strcmp(cls, DRAW_CLASS) == 0) {
            if (!path_.pb_Words) path_InitBuffer(RC(), &path_);
            path_Empty(&path_);
            path_MoveTo(RC(), &path_, 0, 0);
            path_LineTo(RC(), &path_, 720, 0);
            path_LineTo(RC(), &path_, 0, 360);
            tags.push_back({DRAWA_Path, IPTR(&path_)});
        }
        tags.push_back({TAG_DONE, 0});
        APTR o = NewShellObjectA(nullptr, reinterpret_cast<CONST_STRPTR>(cls), tags.data());
        if (o) made_.push_back(o);
        return static_cast<struct DocObject *>(o);
    }
    struct PathBuffer path_ = {};
};

TEST_F(ClassFrame, CommonTagsSetAndReadBackAlikeInEveryClass) {
    std::strcpy(ad_->ad_Prefs.dp_ColorPrefs.cp_Colors[3].ce_Name, "Teal");
    std::strcpy(ad_->ad_Prefs.dp_ColorPrefs.cp_Colors[4].ce_Name, "Plum");
    for (const ClassCase &c : kClasses) {
        SCOPED_TRACE(c.cls);
        // the 16-bit run-around fields take the low half of the value, the distance sign-extended
        struct DocObject *o = Make(c.cls, {{DOBA_Left, 100}, {DOBA_Top, 200}, {DOBA_Width, 300}, {DOBA_Height, 400},
                                           {DOBA_WrapMode, 0x10001}, {DOBA_WrapDistance, 0x1FFFF},
                                           {DOBA_LineColour, 5}, {DOBA_FillColour, 6}});
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(LONG(dob_Get(o, DOBA_Left)), 100);
        EXPECT_EQ(LONG(dob_Get(o, DOBA_Top)), 200);
        if (c.size) {
            EXPECT_EQ(LONG(dob_Get(o, DOBA_Width)), 300);
            EXPECT_EQ(LONG(dob_Get(o, DOBA_Height)), 400);
        }
        EXPECT_EQ(dob_Get(o, DOBA_WrapMode), c.wrap ? 1u : 0u);
        EXPECT_EQ(SIPTR(dob_Get(o, DOBA_WrapDistance)), c.wrap ? -1 : 0);
        EXPECT_EQ(dob_Get(o, DOBA_LineColour), c.line ? 5u : 0u);
        EXPECT_EQ(dob_Get(o, DOBA_FillColour), c.fill ? 6u : 0u);

        // the answer counts the tags the class served (the root's answer is not counted)
        UQUAD slots[6] = {};
        const struct TagItem get[] = {{DOBA_Left, IPTR(&slots[0])},       {DOBA_Top, IPTR(&slots[1])},
                                      {DOBA_WrapMode, IPTR(&slots[2])},   {DOBA_WrapDistance, IPTR(&slots[3])},
                                      {DOBA_LineColour, IPTR(&slots[4])}, {DOBA_FillColour, IPTR(&slots[5])},
                                      {TAG_DONE, 0}};
        struct ShellOpGet og = {OM_GET, const_cast<struct TagItem *>(get)};
        EXPECT_EQ(Send(o, &og), IPTR(2 + (c.wrap ? 2 : 0) + (c.line ? 1 : 0) + (c.fill ? 1 : 0)));

        // the rectangle whole, then the colours by name (a name not in the palette keeps the colour)
        struct Rect32 r = {1000, 2000, 30, 40}, back = {};
        Set(o, {{DOBA_Rect, IPTR(&r)}, {DOBA_LineColourName, IPTR("teal")}, {DOBA_FillColourName, IPTR("plum")}});
        const struct TagItem getRect[] = {{DOBA_Rect, IPTR(&back)}, {TAG_DONE, 0}};
        struct ShellOpGet ogr = {OM_GET, const_cast<struct TagItem *>(getRect)};
        Send(o, &ogr);
        EXPECT_EQ(back.x, 1000);
        EXPECT_EQ(back.y, 2000);
        if (c.size) {
            EXPECT_EQ(back.w, 30);
            EXPECT_EQ(back.h, 40);
        }
        EXPECT_EQ(dob_Get(o, DOBA_LineColour), c.line ? 3u : 0u);
        EXPECT_EQ(dob_Get(o, DOBA_FillColour), c.fill ? 4u : 0u);
        const auto *name = reinterpret_cast<const char *>(dob_Get(o, DOBA_LineColourName));
        EXPECT_EQ(name ? std::string(name) : std::string(), c.line ? "Teal" : "");
        Set(o, {{DOBA_LineColourName, IPTR("no such colour")}, {DOBA_FillColourName, IPTR("no such colour")}});
        EXPECT_EQ(dob_Get(o, DOBA_LineColour), c.line ? 3u : 0u);
        EXPECT_EQ(dob_Get(o, DOBA_FillColour), c.fill ? 4u : 0u);
    }
}

TEST_F(ClassFrame, ADeviceChangeGivesTheRectangleOfAnObjectMadeThere) {
    for (const ClassCase &c : kClasses) {
        SCOPED_TRACE(c.cls);
        RC()->rc_XRes = RC()->rc_YRes = 72;
        const std::vector<struct TagItem> tags = {{DOBA_Left, 1000},      {DOBA_Top, 2000},       {DOBA_Width, 730},
                                                  {DOBA_Height, 370},     {DOBA_WrapMode, 1},     {DOBA_WrapDistance, 30},
                                                  {DOBA_LineWeight, 20}};
        struct DocObject *told = Make(c.cls, tags);
        ASSERT_NE(told, nullptr);
        const struct Rect32 before = told->do_DevRect;
        RC()->rc_XRes = RC()->rc_YRes = 300;
        struct dobSetDevice device = {DOBM_SETDEVICE, 0, 300, 300};
        Send(told, &device);
        struct DocObject *fresh = Make(c.cls, tags);
        ASSERT_NE(fresh, nullptr);
        EXPECT_EQ(told->do_DevRect.x, fresh->do_DevRect.x);
        EXPECT_EQ(told->do_DevRect.y, fresh->do_DevRect.y);
        EXPECT_EQ(told->do_DevRect.w, fresh->do_DevRect.w);
        EXPECT_EQ(told->do_DevRect.h, fresh->do_DevRect.h);
        EXPECT_NE(told->do_DevRect.w, before.w);
    }
}

TEST_F(ClassFrame, AStateCutAfterTheRootsPartIsObjectedToByEveryClass) {
    for (const ClassCase &c : kClasses) {
        SCOPED_TRACE(c.cls);
        struct DocObject *o = Make(c.cls, {{DOBA_Left, 100}, {DOBA_Top, 200}, {DOBA_Width, 300}, {DOBA_Height, 400}});
        ASSERT_NE(o, nullptr);
        struct dobState make = {DOBM_NEWSTATE, DOBSTATE_CHANGE, nullptr};
        auto *state = reinterpret_cast<struct ObjectState *>(Send(o, &make));
        ASSERT_NE(state, nullptr);
        Set(o, {{DOBA_Left, 150}});
        const ULONG end = state->os_End;
        state->os_End = 4;
        struct dobState check = {DOBM_CHECKSTATE, DOBSTATE_CHANGE, state};
        EXPECT_EQ(Send(o, &check), 1u);
        struct dobState restore = {DOBM_RESTORESTATE, DOBSTATE_CHANGE, state};
        EXPECT_EQ(Send(o, &restore), 1u);
        EXPECT_EQ(LONG(dob_Get(o, DOBA_Left)), 150);   // nothing taken from a part never written
        state->os_End = end;
        EXPECT_EQ(Send(o, &check), 0u);
        EXPECT_EQ(Send(o, &restore), 0u);
        EXPECT_EQ(LONG(dob_Get(o, DOBA_Left)), 100);
        struct dobState dispose = {DOBM_DISPOSESTATE, DOBSTATE_CHANGE, state};
        Send(o, &dispose);
    }
}

TEST_F(ClassFrame, EveryFilledClassCoversItsAreasEndRow) {
    struct BitMap *bm = AllocBitMap(64, 64, 1, BMF_CLEAR, nullptr);
    ASSERT_NE(bm, nullptr);
    struct RastPort rp;
    InitRastPort(&rp);
    rp.BitMap = bm;
    for (const char *cls : {LINE_CLASS, BOX_CLASS, ELLIPSE_CLASS, DRAW_CLASS}) {
        SCOPED_TRACE(cls);
        struct DocObject *o = Make(cls, {{DOBA_Left, 0}, {DOBA_Top, 0}, {DOBA_Width, 500}, {DOBA_Height, 300},
                                         {DOBA_LineWeight, 0}, {DOBA_Filled, 1}});
        ASSERT_NE(o, nullptr);
        rc_FreeEdgeTable(RC());
        struct dobDraw draw = {DOBM_DRAW, &rp, {0, 5, 64, 20}, {0, 0}, nullptr};
        Send(o, &draw);
        ASSERT_NE(RC()->rc_EdgeTable, nullptr);
        EXPECT_EQ(RC()->rc_EdgeTable->et_Top, 5);
        EXPECT_EQ(RC()->rc_EdgeTable->et_Bottom, 25);
    }
    FreeBitMap(bm);
}

} // namespace
} // namespace dob_test
