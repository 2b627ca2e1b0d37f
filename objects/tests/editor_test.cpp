// The editor frame: its rectangle and answers, the hairline frame on a bitmap, what it keeps out of (writing,
// numbering), its undo block, and its input while active.
#include "probe_class.h"

#include "objects/editor.h"
#include "text/mouse.h"

#include "plat/graphics.h"
#include "plat/intuition.h"

#include <gtest/gtest.h>

namespace dob_test {
namespace {

struct EditGadget {
    struct Gadget gadget;
    struct EditGadgetExt ext;
};

class Editor : public RootFixture {
protected:
    struct DocObject *Frame(struct Rect32 r) {
        const struct TagItem tags[] = {{DOBA_Document, IPTR(ad_.get())}, {DOBA_Rect, IPTR(&r)}, {TAG_DONE, 0}};
        APTR o = NewShellObjectA(nullptr, EDITOR_CLASS, const_cast<struct TagItem *>(tags));
        if (o) made_.push_back(o);
        return static_cast<struct DocObject *>(o);
    }
    LONG Event(ULONG cls, APTR address = nullptr) {
        struct IntuiMessage im = {};
        im.Class = cls;
        im.IAddress = address;
        struct WinEvent ev = {WEV_IDCMP, &im, nullptr, 0};
        LONG result = 0;
        return hl_DispatchEvent(&wc_, &ev, &result);
    }
    size_t Handlers() const {
        size_t n = 0;
        for (struct Node *h = ad_->ad_Handlers->hl_List.lh_Head; h->ln_Succ; h = h->ln_Succ) ++n;
        return n;
    }
};

TEST_F(Editor, ARectangleThatIsNeverStored) {
    ASSERT_NE(gob_Classes[GOB_EDITOR], nullptr);
    struct DocObject *o = Frame({720, 360, 1440, 720});
    ASSERT_NE(o, nullptr);
    EXPECT_FALSE(o->do_Flags & DOBF_TURNS);
    EXPECT_EQ(o->do_Rect.x, 720);
    EXPECT_EQ(o->do_Rect.h, 720);
    // device pixels at 72 dpi, one pixel round
    EXPECT_EQ(o->do_DevRect.x, 71);
    EXPECT_EQ(o->do_DevRect.y, 35);
    EXPECT_EQ(o->do_DevRect.w, 146);
    EXPECT_EQ(o->do_DevRect.h, 74);
    EXPECT_EQ(dob_Get(o, DOBA_SettingsKind), IPTR(SK_RECTANGLE));
    EXPECT_EQ(dob_Get(o, DOBA_Type), IPTR(OT_BOX));
    EXPECT_EQ(dob_Get(o, DOBA_WrapMode), 0u);
    Set(o, {{DOBA_Width, 100}});
    EXPECT_EQ(dob_Get(o, DOBA_Width), 100u);
    // writing, reading and numbering pass it by: nothing reaches the root or the record writer
    ULONG counter = 5;
    struct dobWrite w = {DOBM_WRITE, nullptr, DOBWRITE_DOCUMENT, &counter};
    EXPECT_EQ(Send(o, &w), 0u);
    struct dobAssignId a = {DOBM_ASSIGNID, &counter, nullptr};
    EXPECT_EQ(Send(o, &a), 0u);
    EXPECT_EQ(counter, 5u);
    EXPECT_EQ(Calls().Count("gob_app_WriteGinf"), 0u);
    EXPECT_EQ(o->do_ID, 0u);
}

// A hairline in colour 0 round the rectangle; at 72 dpi a frame under 5 units wide has its two sides on one
// column.
TEST_F(Editor, FrameDrawnAsAHairline) {
    RC()->rc_Flags |= RC_PRINTING;   // the pen is the 12-bit colour: white sets the one plane
    ad_->ad_Prefs.dp_ColorPrefs.cp_Colors[0].ce_RGB = 0xFFFFFF;
    struct BitMap *bm = AllocBitMap(80, 40, 1, BMF_CLEAR, nullptr);
    ASSERT_NE(bm, nullptr);
    struct RastPort rp;
    InitRastPort(&rp);
    rp.BitMap = bm;
    struct DocObject *o = Frame({100, 100, 300, 200});   // (10, 10) to (40, 30) pixels
    struct dobDraw draw = {DOBM_DRAW, &rp, {0, 0, 80, 40}, {0, 0}, nullptr};
    EXPECT_EQ(Send(o, &draw), 1u);
    EXPECT_EQ(draw.dd_Area.x, 0);
    for (auto p : {GeoPoint{10, 10}, GeoPoint{25, 10}, GeoPoint{40, 20}, GeoPoint{25, 30}, GeoPoint{10, 20}})
        EXPECT_NE(ReadPixel(&rp, p.x, p.y), 0) << p.x << "," << p.y;
    for (auto p : {GeoPoint{25, 20}, GeoPoint{9, 20}, GeoPoint{41, 20}, GeoPoint{25, 31}})
        EXPECT_EQ(ReadPixel(&rp, p.x, p.y), 0) << p.x << "," << p.y;
    struct DocObject *narrow = Frame({600, 100, 4, 200});   // (60, 10): W rounds to 0
    Send(narrow, &draw);
    EXPECT_NE(ReadPixel(&rp, 60, 20), 0);
    EXPECT_EQ(ReadPixel(&rp, 61, 20), 0);
    FreeBitMap(bm);
}

TEST_F(Editor, UndoBlockExchanged) {
    struct DocObject *o = Frame({100, 100, 300, 200});
    struct dobState n = {DOBM_NEWSTATE, DOBSTATE_CHANGE, nullptr};
    auto *state = reinterpret_cast<struct ObjectState *>(Send(o, &n));
    ASSERT_NE(state, nullptr);
    Set(o, {{DOBA_Left, 500}, {DOBA_Height, 50}});
    struct dobState r = {DOBM_RESTORESTATE, DOBSTATE_CHANGE, state};
    Send(o, &r);
    EXPECT_EQ(o->do_Rect.x, 100);
    EXPECT_EQ(o->do_Rect.h, 200);
    EXPECT_EQ(o->do_DevRect.x, 9);
    Send(o, &r);
    EXPECT_EQ(o->do_Rect.x, 500);
    struct dobState d = {DOBM_DISPOSESTATE, DOBSTATE_CHANGE, state};
    Send(o, &d);
}

// Active, the frame swallows keys and lets moves pass; a press that misses it ends the activation.
TEST_F(Editor, KeysKeptUntilAPressMisses) {
    struct DocObject *o = Frame({100, 100, 300, 200});
    const size_t before = Handlers();
    struct dobActivate act = {DOBM_ACTIVATE, nullptr, nullptr};
    ASSERT_NE(Send(o, &act), 0u);
    EXPECT_EQ(Event(IDCMP_RAWKEY), -1);   // consumed
    EXPECT_EQ(Event(IDCMP_MOUSEMOVE), 0);
    EXPECT_EQ(Handlers(), before + 1);
    EditGadget edit = {};
    edit.ext.ege_Kind = EDITGADGET_KIND;
    EXPECT_EQ(Event(IDCMP_GADGETDOWN, &edit), 0);   // nothing under the pointer
    EXPECT_EQ(Handlers(), before);
}

} // namespace
} // namespace dob_test
