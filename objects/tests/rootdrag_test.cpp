// The root's drag protocol, its undo states (with failures in the middle of a save) and in-place activation.
#include "probe_class.h"

#include "app/handlers.h"
#include "objects/handles.h"
#include "objects/memberindex.h"
#include "text/mouse.h"

#include "plat/graphics.h"
#include "plat/intuition.h"
#include "plat/library.h"

#include <gtest/gtest.h>

namespace dob_test {
namespace {

class RootDrag : public RootFixture {
protected:
    // DRAGSTART with the drag's handle, then the move and the end, as the pointer tool sends them.
    void Run(struct DocObject *o, LONG handle, struct GeoPoint start, struct GeoPoint target, UWORD qual = 0) {
        struct DragState *d = Drag();
        d->ds_Object = o;
        d->ds_Handle = handle;
        d->ds_Transform = {};
        d->ds_Transform.oldX = start.x;
        d->ds_Transform.oldY = start.y;
        d->ds_Transform.newX = target.x;
        d->ds_Transform.newY = target.y;
        struct IntuiMessage im = {};
        im.Qualifier = qual;
        struct dobDragStart ds = {DOBM_DRAGSTART, d, &im};
        ASSERT_EQ(Send(o, &ds), 0u);
        struct dobDrag m = {DOBM_DRAGMOVE, d};
        Send(o, &m);
        m.MethodID = DOBM_DRAGEND;
        Send(o, &m);
    }
};

TEST_F(RootDrag, MoveResizeAndRotate) {
    ad_->ad_GuideFlags = 0;
    struct DocObject *o = Probe({1000, 1000, 1000, 500});
    Run(o, HDL_INSIDE, {1500, 1200}, {1600, 1350});
    EXPECT_EQ(o->do_Rect.x, 1100);
    EXPECT_EQ(o->do_Rect.y, 1150);
    EXPECT_EQ(o->do_Rect.w, 1000);
    EXPECT_EQ(o->do_Rect.h, 500);
    // the drag's own object marks the rulers at its outline's first corner (device pixels)
    EXPECT_EQ(Drag()->ds_Marks[0].x, 110);
    EXPECT_EQ(Drag()->ds_Marks[0].y, 115);
    // the bottom-right corner: the top left stays
    Run(o, HDL_BOTRIGHT, {2100, 1650}, {2600, 1950});
    EXPECT_EQ(o->do_Rect.x, 1100);
    EXPECT_EQ(o->do_Rect.w, 1500);
    EXPECT_EQ(o->do_Rect.h, 800);
    // turned by 90: the sizes are the distances along the turned sides
    struct DocObject *r = Probe({1000, 1000, 1000, 500}, {{DOBA_Rotation, 90}});
    Run(r, HDL_BOTRIGHT, {0, 0}, {250, 2500});
    EXPECT_NEAR(r->do_Rect.w, 1500, 2);
    EXPECT_NEAR(r->do_Rect.h, 750, 2);
    EXPECT_EQ(dob_Get(r, DOBA_Rotation), 90u);
    // Alt on an object that turns as a whole adds the angle
    struct DocObject *t = Probe({1000, 1000, 1000, 500});
    t->do_Flags |= DOBF_TURNS;
    Run(t, HDL_BOTRIGHT, {0, 0}, {1250, 1750}, HDLQ_ALT);
    const LONG turned = LONG(dob_Get(t, DOBA_Rotation));
    EXPECT_EQ(turned, Drag()->ds_Transform.angle);
    EXPECT_NEAR(turned, 90, 2);
}

// A rotation of an object that does not turn as a whole moves only its centre: the shape keeps its sides.
TEST_F(RootDrag, WithoutTurningOnlyTheCentreMoves) {
    struct DocObject *o = Probe({1000, 1000, 1000, 500});
    struct DragState *d = Drag();
    d->ds_Object = nullptr;
    struct GeoTransform &tf = d->ds_Transform;
    tf = {};
    tf.mode = DTM_ROTATE;
    tf.anchorX = 0;
    tf.anchorY = 0;
    tf.angle = 90;
    tf.cos = geo_Cos(90);
    tf.sin = geo_Sin(90);
    tf.oldX = tf.oldY = 7;
    tf.newX = tf.newY = 9;
    struct dobDrag m = {DOBM_DRAGMOVE, d};
    Send(o, &m);
    auto *pa = reinterpret_cast<struct PointArray *>(dob_Get(o, DOBA_Outline));
    const struct GeoPoint *p = pa->pa_Dev;
    EXPECT_EQ(p[1].x - p[0].x, 1000);
    EXPECT_EQ(p[1].y - p[0].y, 0);
    EXPECT_EQ(p[3].y - p[0].y, 500);
    // the centre (1500, 1250) turned by 90 about (0, 0) is (-1250, 1500)
    EXPECT_NEAR((p[0].x + p[2].x) / 2, -1250, 2);
    EXPECT_NEAR((p[0].y + p[2].y) / 2, 1500, 2);
    EXPECT_EQ(tf.mode, DTM_ROTATE);   // the drag is as it was
    EXPECT_EQ(tf.newX, 9);
    EXPECT_EQ(Drag()->ds_Marks[0].x, -1);   // not the drag's object: no ruler marks
}

// A turned object longer than 64 inches: its squared sides pass 32 bits.
TEST_F(RootDrag, LongTurnedObjectsKeepTheirSize) {
    struct DocObject *o = Probe({0, 0, 60000, 40000}, {{DOBA_Rotation, 90}});
    ad_->ad_GuideFlags = 0;
    auto *pa = reinterpret_cast<struct PointArray *>(dob_Get(o, DOBA_Outline));
    const struct GeoPoint corner = pa->pa_Doc[2];
    Run(o, HDL_BOTRIGHT, {0, 0}, corner);   // a resize that changes nothing
    EXPECT_NEAR(o->do_Rect.w, 60000, 2);
    EXPECT_NEAR(o->do_Rect.h, 40000, 2);
}

// AppendDataStream (slot 170) fails at its nth call from now; TrimDataStream (177) does nothing while set.
struct StreamFaults {
    static inline LONG failAt = -1;
    static inline APTR append, trim;
    static BOOL Append(struct DataStream *s, CONST_APTR d, ULONG n, struct QvShellBase *b) {
        if (failAt >= 0 && failAt-- == 0) return FALSE;
        return reinterpret_cast<BOOL (*)(struct DataStream *, CONST_APTR, ULONG, struct QvShellBase *)>(append)(s, d, n, b);
    }
    static void Trim(struct DataStream *, struct QvShellBase *) {}
    StreamFaults(LONG fail, bool failTrim) {
        failAt = fail;
        append = SetFunction(&QvShellBase->qb_Library, RT_LIB_SLOT_OFFSET(170), RT_LIBFUNC(Append));
        trim = failTrim ? SetFunction(&QvShellBase->qb_Library, RT_LIB_SLOT_OFFSET(177), RT_LIBFUNC(Trim)) : nullptr;
    }
    ~StreamFaults() {
        SetFunction(&QvShellBase->qb_Library, RT_LIB_SLOT_OFFSET(170), append);
        if (trim) SetFunction(&QvShellBase->qb_Library, RT_LIB_SLOT_OFFSET(177), trim);
        failAt = -1;
    }
};

class RootState : public RootFixture {
protected:
    struct ObjectState *New(APTR o, IPTR mode) {
        struct dobState m = {DOBM_NEWSTATE, mode, nullptr};
        return reinterpret_cast<struct ObjectState *>(Send(o, &m));
    }
    IPTR Walk(APTR o, ULONG method, struct ObjectState *s, IPTR mode = 0) {
        struct dobState m = {method, mode, s};
        return Send(o, &m);
    }
};

TEST_F(RootState, RestoringTwiceIsUndoAndRedo) {
    struct DocObject *o = Probe({0, 0, 10, 10}, {{DOBA_Page, 0x01000100}});
    struct ObjectState *s = New(o, DOBSTATE_CHANGE);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->os_End, 4u + sizeof(APTR));
    dob_SetPage(o, DOB_PAGE_DELETED);
    EXPECT_EQ(Walk(o, DOBM_CHECKSTATE, s), 0u);
    EXPECT_EQ(Walk(o, DOBM_RESTORESTATE, s), 0u);
    EXPECT_EQ(o->do_Page, 0x01000100u);
    Walk(o, DOBM_RESTORESTATE, s);
    EXPECT_EQ(o->do_Page, DOB_PAGE_DELETED);
    Walk(o, DOBM_DISPOSESTATE, s);
    EXPECT_EQ(g_stateBlocksFreed, 1);
    // a creation's state holds "not there yet": undoing it deletes the object
    struct ObjectState *c = New(o, DOBSTATE_CREATED);
    dob_SetPage(o, 0x01000100);
    Walk(o, DOBM_RESTORESTATE, c, DOBSTATE_CREATED);
    EXPECT_EQ(o->do_Page, DOB_PAGE_DELETED);
    Walk(o, DOBM_DISPOSESTATE, c);
}

// A save that fails after the root's part: the state goes, and the walk that frees it reads no part that was
// never written, however much room the stream's buffer has.
TEST_F(RootState, FailuresAtTheAppendAndTheTrim) {
    struct DocObject *o = Probe({0, 0, 10, 10});
    const IPTR before = MEMPOOL_LIVE_BLOCKS(&RC()->rc_Pool);
    for (LONG fail : {0, 1}) {
        StreamFaults faults(fail, false);
        EXPECT_EQ(New(o, DOBSTATE_CHANGE), nullptr) << fail;
        EXPECT_EQ(g_stateBlocksFreed, 0) << fail;
        EXPECT_EQ(MEMPOOL_LIVE_BLOCKS(&RC()->rc_Pool), before) << fail;
    }
    // the trim fails: the larger buffer stays, the state is whole and walks as before
    {
        StreamFaults faults(-1, true);
        struct ObjectState *s = New(o, DOBSTATE_CHANGE);
        ASSERT_NE(s, nullptr);
        EXPECT_GT(s->os_Stream.BufferLength, s->os_End);
        EXPECT_EQ(Walk(o, DOBM_CHECKSTATE, s), 0u);
        Walk(o, DOBM_DISPOSESTATE, s);
        EXPECT_EQ(g_stateBlocksFreed, 1);
    }
    EXPECT_EQ(MEMPOOL_LIVE_BLOCKS(&RC()->rc_Pool), before);
    // a state that ends after the root's part: the rest is missing, objected to and left alone
    struct ObjectState *s = New(o, DOBSTATE_CHANGE);
    ASSERT_NE(s, nullptr);
    const ULONG end = s->os_End;
    s->os_End = 4;
    EXPECT_EQ(Walk(o, DOBM_CHECKSTATE, s), 1u);
    EXPECT_EQ(Walk(o, DOBM_RESTORESTATE, s), 1u);
    s->os_End = end;
    Walk(o, DOBM_DISPOSESTATE, s);
}

// An edit gadget as the window's list holds it: the gadget, then the shell's extension words.
struct EditGadget {
    struct Gadget gadget;
    struct EditGadgetExt ext;
};

class RootActivation : public RootFixture {
protected:
    LONG Event(ULONG cls, APTR address) {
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
    struct WinHandler *Activate(APTR o) {
        struct dobActivate a = {DOBM_ACTIVATE, nullptr, nullptr};
        return reinterpret_cast<struct WinHandler *>(Send(o, &a));
    }
};

TEST_F(RootActivation, AnActivationEndsWithItsClick) {
    struct DocObject *o = Probe({0, 0, 10, 10}, {{DOBA_ID, 3}});
    const size_t before = Handlers();
    struct WinHandler *h = Activate(o);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->wh_Node.ln_Pri, 0);
    auto *data = static_cast<struct ObjectHandlerData *>(h->wh_Data);
    EXPECT_EQ(data->ohd_Object, o);
    EXPECT_EQ(data->ohd_List, Holder()->doh_currentlist);
    EXPECT_EQ(Handlers(), before + 1);
    // a press in another gadget passes on and ends the activation
    struct EditGadget other = {};
    other.ext.ege_Kind = 3;
    EXPECT_EQ(Event(IDCMP_GADGETDOWN, &other), 0);
    EXPECT_EQ(Handlers(), before);
    EXPECT_EQ(Drag()->ds_Object, nullptr);   // no hit test
    // a press in the edit gadget that misses the object ends it too
    ASSERT_NE(Activate(o), nullptr);
    struct EditGadget edit = {};
    edit.ext.ege_Kind = EDITGADGET_KIND;
    EXPECT_EQ(Event(IDCMP_GADGETDOWN, &edit), 0);
    EXPECT_EQ(Drag()->ds_Object, o);
    EXPECT_EQ(Handlers(), before);
    // the list telling its object handlers to finish ends it
    ASSERT_NE(Activate(o), nullptr);
    hl_NotifyKind(ad_->ad_Handlers, 0);
    EXPECT_EQ(Handlers(), before);
    EXPECT_EQ(rc_ObjectById(RC(), 3), o);
    // an object with 0x1000 does not survive its activation
    o->do_Flags |= DOBF_DISPOSE;
    ASSERT_NE(Activate(o), nullptr);
    Forget(o);
    hl_NotifyKind(ad_->ad_Handlers, 0);
    EXPECT_EQ(rc_ObjectById(RC(), 3), nullptr);
}

TEST_F(RootActivation, RegistryMakesOnceAndFreesEverySlot) {
    struct ShellClass *made = gob_Classes[GOB_DOCOBJECT];
    LockShellList(SHELLLIST_CLASSES);   // the lock nests
    EXPECT_EQ(gob_app_MakeClasses(), 1);
    UnlockShellList(SHELLLIST_CLASSES);
    EXPECT_EQ(gob_Classes[GOB_DOCOBJECT], made);
    for (int i = 1; i < GOB_CLASSES; ++i)   // the classes built so far, the others' slots empty
        EXPECT_EQ(gob_Classes[i] != nullptr, i == GOB_GROUP || i == GOB_LINE || i == GOB_BOX || i == GOB_ELLIPSE ||
                                                  i == GOB_DRAW || i == GOB_TXTBOX || i == GOB_EDITOR || i == GOB_VIEW ||
                                                  i == GOB_IMAGE || i == GOB_STORY)
            << i;
    const struct {
        ULONG type;
        const char *id;
    } codes[] = {{1, "line.dob"}, {2, "box.dob"}, {4, "ellipse.dob"}, {6, "ellipse.dob"}, {5, "txtbox.dob"},
                 {7, "draw.dob"}, {8, "dobgroup.dob"}, {9, "view.dob"}, {10, "thing.dob"}, {11, "story.dob"},
                 {128, "image.dob"}, {0, nullptr}, {3, nullptr}, {12, nullptr}, {129, nullptr}};
    for (const auto &c : codes) {
        if (c.id) EXPECT_STREQ(gob_ClassOfType(c.type), c.id) << c.type;
        else EXPECT_EQ(gob_ClassOfType(c.type), nullptr) << c.type;
    }
}

// Outside the fixture's classes: a maker that cannot add its class leaves its slot empty, and freeing empties
// every slot.
class Registry : public ObjectsFixture {};

TEST_F(Registry, AFailingMakerLeavesItsSlotEmpty) {
    struct ShellClass *squatter = MakeShellClass(DOCOBJECT_CLASS, SHELL_ROOTCLASS, nullptr, 8, 0);
    ASSERT_TRUE(AddShellClass(squatter));
    EXPECT_EQ(gob_app_MakeClasses(), 1);
    EXPECT_EQ(gob_Classes[GOB_DOCOBJECT], nullptr);
    EXPECT_EQ(gob_Classes[GOB_GROUP], nullptr);   // not made on the stranger's class
    EXPECT_EQ(gob_Classes[GOB_VIEW], nullptr);
    EXPECT_TRUE(FreeShellClass(squatter));
    EXPECT_EQ(gob_app_MakeClasses(), 1);
    EXPECT_NE(gob_Classes[GOB_DOCOBJECT], nullptr);
    LockShellList(SHELLLIST_CLASSES);   // freeing nests in the lock too
    gob_app_FreeClasses();
    UnlockShellList(SHELLLIST_CLASSES);
    for (struct ShellClass *cl : gob_Classes) EXPECT_EQ(cl, nullptr);
}

// The root's handles: the four corners and the four edge midpoints of its outline, in complement mode, only
// where the grown device rectangle meets the visible area; drawn again they are gone.
TEST_F(RootDrag, HandlesDrawnAndErased) {
    struct DocObject *o = Probe({100, 100, 300, 200});   // device (10, 10, 30, 20) at 72 dpi
    struct BitMap *bm = AllocBitMap(100, 60, 1, BMF_CLEAR, nullptr);
    ASSERT_NE(bm, nullptr);
    struct RastPort rp;
    InitRastPort(&rp);
    rp.BitMap = bm;
    SetDrMd(&rp, COMPLEMENT);
    struct dobDrawHandles m = {DOBM_DRAWHANDLES, Drag(), &rp, {0, 0, 100, 60}, {0, 0}};
    Send(o, &m);
    const struct GeoPoint on[] = {{10, 10}, {40, 10}, {40, 30}, {10, 30}, {25, 10}, {40, 20}, {25, 30}, {10, 20},
                                  {8, 8},   {12, 12}};
    for (const auto &p : on) EXPECT_EQ(ReadPixel(&rp, p.x, p.y), 1) << p.x << "," << p.y;
    EXPECT_EQ(ReadPixel(&rp, 25, 20), 0);
    EXPECT_EQ(ReadPixel(&rp, 13, 10), 0);
    Send(o, &m);
    for (const auto &p : on) EXPECT_EQ(ReadPixel(&rp, p.x, p.y), 0) << p.x << "," << p.y;
    // a visible area the object does not reach draws nothing
    m.dh_Visible = {60, 40, 40, 20};
    Send(o, &m);
    for (const auto &p : on) EXPECT_EQ(ReadPixel(&rp, p.x, p.y), 0);
    FreeBitMap(bm);
}

} // namespace
} // namespace dob_test
