// The pointer tool through the window's handler list: presses on the active view's objects, drags that move,
// resize and turn them (with their undo), the selection taking part, locked and turned objects, the right
// button, double clicks, Alt cycling through a stack and the hit tests' order. No screen: window coordinates are
// device pixels (72 dpi, a tenth of the document units).
#include "probe_class.h"

#include "app/cmd.h"
#include "objects/box.h"
#include "objects/memberindex.h"
#include "objects/group.h"
#include "objects/pointer.h"
#include "text/mouse.h"
#include "text/undo.h"

#include "app/pointer.h"
#include "plat/graphics.h"
#include "plat/intuition.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dob_test {
namespace {

struct EditGadget {
    struct Gadget gadget;
    struct EditGadgetExt ext;
};

class Pointer : public RootFixture {
protected:
    void SetUp() override {
        RootFixture::SetUp();
        und_Init(&wc_, ad_.get());
        NewList(&ad_->DeferredCmdQueue);
        edit_.ext.ege_Kind = EDITGADGET_KIND;
        Tool(1);
        view_ = static_cast<struct DocObject *>(view_New(ad_.get(), rc_CurrentPage(RC())));
        ASSERT_NE(view_, nullptr);
        struct dobActivate act = {DOBM_ACTIVATE, nullptr, nullptr};
        ASSERT_NE(Send(view_, &act), 0u);
    }
    void TearDown() override {
        und_Free(ad_.get(), 0);
        while (struct Node *n = RemHead(&ad_->DeferredCmdQueue)) FreeNode(n);
        RootFixture::TearDown();
    }
    void Tool(WORD tool) {
        ad_->ad_ObjectMode = tool;
        gob_app_UpdateToolFlags(ad_.get());
    }
    struct MinList *List() const { return Holder()->doh_currentlist; }
    // A box on the current page in the current list (the holder disposes it).
    struct DocObject *Box(struct Rect32 r, UWORD flags = 0, std::initializer_list<struct TagItem> more = {}) {
        std::vector<struct TagItem> tags = {{DOBA_Document, IPTR(ad_.get())}, {DOBA_Rect, IPTR(&r)}};
        tags.insert(tags.end(), more.begin(), more.end());
        tags.push_back({TAG_DONE, 0});
        auto *o = static_cast<struct DocObject *>(NewShellObjectA(nullptr, BOX_CLASS, tags.data()));
        EXPECT_NE(o, nullptr);
        if (!o) return nullptr;
        dob_SetPage(o, rc_CurrentPage(RC()));
        o->do_Flags |= flags;
        struct dobList add = {DOBM_ADDTAIL, List()};
        Send(o, &add);
        return o;
    }
    LONG Event(ULONG cls, LONG x, LONG y, UWORD qual = 0) {
        struct IntuiMessage im = {};
        im.Class = cls;
        im.MouseX = WORD(x);
        im.MouseY = WORD(y);
        im.Qualifier = qual;
        im.Seconds = secs_;
        im.Micros = micros_;
        if (cls == IDCMP_GADGETDOWN || cls == IDCMP_GADGETUP) im.IAddress = &edit_;
        struct WinEvent ev = {WEV_IDCMP, &im, nullptr, 0};
        LONG result = 0;
        return hl_DispatchEvent(&wc_, &ev, &result);
    }
    void Later(ULONG micros) {
        micros_ += micros;
        secs_ += micros_ / 1000000;
        micros_ %= 1000000;
    }
    // Press, a move half way and one to the end, release in the gadget.
    void Drag(struct GeoPoint from, struct GeoPoint to, UWORD qual = 0) {
        Event(IDCMP_GADGETDOWN, from.x, from.y, qual);
        Event(IDCMP_MOUSEMOVE, (from.x + to.x) / 2, (from.y + to.y) / 2, qual);
        Event(IDCMP_MOUSEMOVE, to.x, to.y, qual);
        Event(IDCMP_GADGETUP, to.x, to.y, qual);
        Later(2000000);   // never a double click with the next one
    }
    void Click(LONG x, LONG y, UWORD qual = 0) {
        Event(IDCMP_GADGETDOWN, x, y, qual);
        Event(IDCMP_GADGETUP, x, y, qual);
    }
    // the object's own rectangle (a border makes the bounds larger)
    static std::string RectOf(struct DocObject *o) {
        struct Rect32 r = {};
        const struct TagItem get[] = {{DOBA_Rect, IPTR(&r)}, {TAG_DONE, 0}};
        struct ShellOpGet og = {OM_GET, const_cast<struct TagItem *>(get)};
        DoShellMethodA(o, &og);
        return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" + std::to_string(r.h);
    }
    std::vector<ULONG> Queued() const {
        std::vector<ULONG> out;
        for (struct Node *n = ad_->DeferredCmdQueue.lh_Head; n->ln_Succ; n = n->ln_Succ)
            out.push_back(reinterpret_cast<struct DeferredCmd *>(n->ln_Name)->dc_Msg.cm_Command);
        return out;
    }
    // what tracking leaves behind once it ended: no object handler but the view's
    size_t Handlers() const {
        size_t n = 0;
        for (struct Node *h = ad_->ad_Handlers->hl_List.lh_Head; h->ln_Succ; h = h->ln_Succ) ++n;
        return n;
    }

    struct DocObject *view_ = nullptr;
    EditGadget edit_ = {};
    ULONG secs_ = 100, micros_ = 0;
};

// A drag inside moves, on a corner resizes (Shift keeps the proportions), on an edge moves that edge; each is
// one undo step: undo gives the old rectangle back, redo the new one.
TEST_F(Pointer, DragsMoveAndResizeAndAreUndone) {
    const size_t handlers = Handlers();
    struct Case {
        struct GeoPoint from, to;
        UWORD qual;
        const char *after;
    } cases[] = {
        {{150, 125}, {170, 135}, 0, "1200,1100 1000x500"},            // inside: moved by 20, 10 pixels
        {{200, 150}, {220, 180}, 0, "1000,1000 1200x800"},            // the bottom-right corner
        {{200, 150}, {240, 155}, PTRQ_SHIFT, "1000,1000 975x975"},    // ... square with Shift
        {{150, 150}, {150, 170}, 0, "1000,1000 1000x700"},            // the bottom edge
    };
    for (const Case &c : cases) {
        struct DocObject *o = Box({1000, 1000, 1000, 500}, DOBF_SELECTED);   // as the press selects it
        Drag(c.from, c.to, c.qual);
        EXPECT_EQ(RectOf(o), c.after) << c.from.x << "," << c.from.y;
        EXPECT_EQ(Handlers(), handlers);   // the object's activation ended with its drag
        EXPECT_EQ(std::string(reinterpret_cast<const char *>(ad_->ad_Undo.uc_Label)), "Undo Graphic");
        und_UndoRedo(ad_.get());
        EXPECT_EQ(RectOf(o), "1000,1000 1000x500");
        und_UndoRedo(ad_.get());
        EXPECT_EQ(RectOf(o), c.after);
        dob_SetPage(o, DOB_PAGE_DELETED);   // out of the next case's way
        o->do_Flags &= ~DOBF_SELECTED;
    }
}

// Every selected object takes part in a move, a locked one shows the feedback in place and stays; a resize
// while a turned object (here a group's member) is selected changes nothing; the right button cancels.
TEST_F(Pointer, TheSelectionMovesTogether) {
    struct DocObject *a = Box({1000, 1000, 1000, 500}, DOBF_SELECTED);
    struct DocObject *b = Box({3000, 1000, 500, 500}, DOBF_SELECTED);
    struct DocObject *locked = Box({5000, 1000, 500, 500}, DOBF_SELECTED | DOBF_LOCKED);
    Drag({150, 125}, {170, 125});
    EXPECT_EQ(RectOf(a), "1200,1000 1000x500");
    EXPECT_EQ(RectOf(b), "3200,1000 500x500");
    EXPECT_EQ(RectOf(locked), "5000,1000 500x500");
    und_UndoRedo(ad_.get());
    EXPECT_EQ(RectOf(a), "1000,1000 1000x500");
    EXPECT_EQ(RectOf(b), "3000,1000 500x500");

    // a turned box in a selected group: the corner drag becomes no transformation
    locked->do_Flags &= ~DOBF_SELECTED;
    const struct TagItem gt[] = {{DOBA_Document, IPTR(ad_.get())}, {TAG_DONE, 0}};
    auto *group = static_cast<struct DocObject *>(NewShellObjectA(nullptr, DOBGROUP_CLASS, const_cast<struct TagItem *>(gt)));
    ASSERT_NE(group, nullptr);
    const struct Rect32 tr = {8000, 8000, 400, 400};
    const struct TagItem bt[] = {{DOBA_Document, IPTR(ad_.get())}, {DOBA_Rect, IPTR(&tr)}, {DOBA_Rotation, 30}, {TAG_DONE, 0}};
    APTR turned = NewShellObjectA(nullptr, BOX_CLASS, const_cast<struct TagItem *>(bt));
    struct dobMember add = {DOBM_ADDMEMBER, turned};
    Send(group, &add);
    dob_SetPage(group, rc_CurrentPage(RC()));
    group->do_Flags |= DOBF_SELECTED;
    struct dobList tail = {DOBM_ADDTAIL, List()};
    Send(group, &tail);
    Drag({200, 150}, {240, 190});
    EXPECT_EQ(RectOf(a), "1000,1000 1000x500");
    EXPECT_EQ(RectOf(b), "3000,1000 500x500");

    // the right button during a move: nothing moves and no step is recorded
    group->do_Flags &= ~DOBF_SELECTED;
    und_Free(ad_.get(), 0);
    Event(IDCMP_GADGETDOWN, 150, 125);
    Event(IDCMP_MOUSEMOVE, 160, 125);
    Event(IDCMP_MOUSEMOVE, 170, 125, PTRQ_RBUTTON);
    Event(IDCMP_GADGETUP, 170, 125);
    EXPECT_EQ(RectOf(a), "1000,1000 1000x500");
    EXPECT_EQ(RectOf(b), "3000,1000 500x500");
    EXPECT_EQ(ad_->ad_Undo.uc_Action, UA_NONE);
}

// Two clicks within the double-click time less than 8 pixels apart are a double click; what it does depends on
// the keys: the settings page queued, the line weight doubled or halved, the size doubled or halved about the
// object's first corner.
TEST_F(Pointer, DoubleClicks) {
    struct Case {
        UWORD qual;
        LONG second;   // x of the second click
        std::vector<ULONG> queued;
        const char *rect;
        IPTR weight;
    } cases[] = {
        {0, 157, {122}, "1000,1000 1000x500", 20},
        {0, 158, {}, "1000,1000 1000x500", 20},   // 8 pixels off: two clicks
        {PTRQ_CONTROL | PTRQ_LALT, 157, {}, "1000,1000 1000x500", 40},
        {PTRQ_SHIFT | PTRQ_LALT, 157, {}, "1000,1000 1000x500", 10},
        {PTRQ_CONTROL, 150, {}, "1000,1000 2000x1000", 20},
        {PTRQ_SHIFT, 150, {}, "1000,1000 500x250", 20},
    };
    for (const Case &c : cases) {
        struct DocObject *o = Box({1000, 1000, 1000, 500}, DOBF_SELECTED, {{DOBA_LineWeight, 20}});
        Holder()->doh_ActiveObject = o;   // as selecting it makes it
        Click(150, 125, c.qual);
        Later(100000);
        Click(c.second, 125, c.qual);
        Later(2000000);
        EXPECT_EQ(Queued(), c.queued) << c.qual << " " << c.second;
        EXPECT_EQ(RectOf(o), c.rect) << c.qual;
        EXPECT_EQ(dob_Get(o, DOBA_LineWeight), c.weight) << c.qual;
        while (struct Node *n = RemHead(&ad_->DeferredCmdQueue)) FreeNode(n);
        dob_SetPage(o, DOB_PAGE_DELETED);
        o->do_Flags &= ~DOBF_SELECTED;
    }
}

// The press's hit test: the selected objects first, front to back; with Alt the walk goes on to the back-most
// selected hit and answers the object behind it, starting again at the front after the last; with the pointer
// tool any object of the page, front first; objects of other pages never.
TEST_F(Pointer, HitOrderAndAltCycling) {
    struct DocObject *back = Box({1000, 1000, 1000, 1000});
    struct DocObject *mid = Box({1100, 1100, 1000, 1000});
    struct DocObject *front = Box({1200, 1200, 1000, 1000});
    struct DocObject *elsewhere = Box({1000, 1000, 2000, 2000});
    dob_SetPage(elsewhere, rc_CurrentPage(RC()) + 1);
    struct DragState *d = RootFixture::Drag();
    auto hit = [&](UWORD qual) {
        d->ds_Object = nullptr;
        d->ds_Start = {160, 160};
        d->ds_Transform.oldX = d->ds_Transform.oldY = 1600;
        LONG handle = 0;
        return static_cast<struct DocObject *>(ptr_HitObject(RC(), d, &handle, qual));
    };
    EXPECT_EQ(hit(0), front);
    mid->do_Flags |= DOBF_SELECTED;
    EXPECT_EQ(hit(0), mid);   // selected first, though behind
    const struct {
        struct DocObject *selected;
        struct DocObject *answer;
    } cycle[] = {{front, mid}, {mid, back}, {back, front}};
    for (const auto &c : cycle) {
        for (struct DocObject *o : {back, mid, front}) o->do_Flags &= ~DOBF_SELECTED;
        c.selected->do_Flags |= DOBF_SELECTED;
        EXPECT_EQ(hit(PTRQ_LALT), c.answer);
    }
    for (struct DocObject *o : {back, mid, front}) o->do_Flags |= DOBF_SELECTED;
    EXPECT_EQ(hit(PTRQ_LALT), front);   // nothing behind the back-most: the front again
    for (struct DocObject *o : {back, mid, front}) dob_SetPage(o, DOB_PAGE_DELETED);
    for (struct DocObject *o : {back, mid, front}) o->do_Flags &= ~DOBF_SELECTED;
    struct DocObject *none = hit(0);   // only the other page's object is there: at most the tool's pending object
    EXPECT_TRUE(none == nullptr || (none->do_Flags & DOBF_PENDING)) << none;
}

// On a 16-colour screen the pointer shows what a press on a handle does: its shape by the handle, its colours
// by the object's; the release gives both back, and the window's IDCMP flags are as before the press.
TEST_F(Pointer, ShapesAndColoursOverHandles) {
    const struct TagItem st[] = {{SA_Width, 640}, {SA_Height, 480}, {SA_Depth, 4}, {TAG_DONE, 0}};
    struct Screen *screen = OpenScreenTagList(nullptr, st);
    ASSERT_NE(screen, nullptr);
    const struct TagItem wt[] = {{WA_Width, 600}, {WA_Height, 400}, {WA_Borderless, TRUE},
                                 {WA_CustomScreen, IPTR(screen)}, {WA_IDCMP, IDCMP_GADGETUP}, {TAG_DONE, 0}};
    struct Window *window = OpenWindowTagList(nullptr, wt);
    ASSERT_NE(window, nullptr);
    wc_.wc_Window = window;
    wc_.wc_Kind = 1;   // a document window: it keeps the shape it shows
    struct ColorMap *cm = screen->ViewPort.ColorMap;
    ad_->ad_Prefs.dp_ColorPrefs.cp_Colors[2].ce_RGB = 0xFF0000;
    ad_->ad_Prefs.dp_ColorPrefs.cp_Colors[3].ce_RGB = 0x0000FF;
    struct DocObject *box = Box({1000, 1000, 1000, 500}, 0, {{DOBA_LineWeight, 10}, {DOBA_LineColour, 2},
                                                             {DOBA_FillColour, 3}, {DOBA_Filled, 1}});
    const struct Rect32 lr = {3000, 1000, 600, 0};
    const struct TagItem lt[] = {{DOBA_Document, IPTR(ad_.get())}, {DOBA_Rect, IPTR(&lr)}, {DOBA_LineColour, 3}, {TAG_DONE, 0}};
    auto *line = static_cast<struct DocObject *>(NewShellObjectA(nullptr, "line.dob", const_cast<struct TagItem *>(lt)));
    ASSERT_NE(line, nullptr);
    made_.push_back(line);
    const struct Case {
        struct DocObject *o;
        LONG handle, shape, answer;
        ULONG pen17, pen18;
    } cases[] = {
        {box, HDL_INSIDE, 4, 0, 0x00F, 0xF00},     // inside a box: fill and border colours
        {box, HDL_TOPLEFT, 9, 0, 0x111, 0x222},    // corners and edges: the shapes alone
        {box, HDL_TOPRIGHT, 10, 0, 0x111, 0x222},
        {box, HDL_BOTTOM, 7, 0, 0x111, 0x222},
        {box, HDL_RIGHT, 8, 0, 0x111, 0x222},
        {line, HDL_LINEEND, 6, 0, 0x111, 0x00F},   // a line's end: its colour in the outline
        {line, HDL_INSIDE, 0, 0, 0x00F, 0x222},    // a line grabbed: its colour inside, the shape kept
        {box, HDL_POINT + 2, 0, 1, 0x111, 0x222},  // no handle of these
    };
    for (const Case &c : cases) {
        SetRGB4(&screen->ViewPort, 17, 1, 1, 1);
        SetRGB4(&screen->ViewPort, 18, 2, 2, 2);
        ms_SetPointer(&wc_, 0);
        EXPECT_EQ(ptr_SetPointer(c.o, &wc_, c.handle), c.answer) << std::hex << c.handle;
        EXPECT_EQ(ad_->ad_PointerShape, c.shape) << std::hex << c.handle;
        EXPECT_EQ(GetRGB4(cm, 17) & 0xFFF, c.pen17) << std::hex << c.handle;
        EXPECT_EQ(GetRGB4(cm, 18) & 0xFFF, c.pen18) << std::hex << c.handle;
    }
    // a press inside the box and its release: shape and colours back, the IDCMP flags as they were
    SetRGB4(&screen->ViewPort, 17, 1, 1, 1);
    SetRGB4(&screen->ViewPort, 18, 2, 2, 2);
    ms_SetPointer(&wc_, 0);
    const ULONG idcmp = window->IDCMPFlags;
    Event(IDCMP_GADGETDOWN, 150, 125);
    EXPECT_EQ(ad_->ad_PointerShape, 4);
    EXPECT_EQ(GetRGB4(cm, 17) & 0xFFF, 0x00Fu);
    EXPECT_EQ(window->IDCMPFlags, idcmp | PTR_TRACKIDCMP);
    Event(IDCMP_GADGETUP, 150, 125);
    EXPECT_EQ(ad_->ad_PointerShape, 0);
    EXPECT_EQ(GetRGB4(cm, 17) & 0xFFF, 0x111u);
    EXPECT_EQ(GetRGB4(cm, 18) & 0xFFF, 0x222u);
    EXPECT_EQ(window->IDCMPFlags, idcmp);
    wc_.wc_Window = nullptr;
    wc_.wc_Kind = 0;
    CloseWindow(window);
    CloseScreen(screen);
}

// The drawing tools: a drag of more than 7 pixels makes the tool's object (tools 6 and 7 a drawing), with the
// next id, selected and active, one undo step that takes it away again; a shorter drag makes none.
TEST_F(Pointer, ToolsDrawTheirObjects) {
    const struct {
        WORD tool;
        ULONG type;
    } tools[] = {{2, OT_LINE}, {3, OT_LINE}, {4, OT_BOX}, {5, OT_ELLIPSE}, {6, OT_DRAW}, {7, OT_DRAW}};
    auto count = [&] {
        size_t n = 0;
        for (struct MinNode *m = List()->mlh_Head; m->mln_Succ; m = m->mln_Succ)
            if (!dob_IsDeleted(reinterpret_cast<struct DocObject *>(m))) ++n;
        return n;
    };
    for (const auto &t : tools) {
        Tool(t.tool);
        const size_t before = count();
        Drag({100, 100}, {107, 93});   // 7 pixels: nothing
        EXPECT_EQ(count(), before) << t.tool;
        const ULONG last = Holder()->doh_LastID;
        Drag({100, 100}, {150, 130});
        ASSERT_EQ(count(), before + 1) << t.tool;
        auto *o = reinterpret_cast<struct DocObject *>(List()->mlh_TailPred);
        EXPECT_EQ(dob_Get(o, DOBA_Type), t.type) << t.tool;
        EXPECT_EQ(o->do_ID, last + 1);
        EXPECT_EQ(o->do_Flags & (DOBF_SELECTED | DOBF_PENDING | DOBF_RUBBERBAND), DOBF_SELECTED) << t.tool;
        EXPECT_EQ(Holder()->doh_ActiveObject, o);
        EXPECT_NE(Holder()->doh_PendingObject, o);
        und_UndoRedo(ad_.get());
        EXPECT_EQ(o->do_Page, DOB_PAGE_DELETED) << t.tool;
        und_UndoRedo(ad_.get());
        EXPECT_NE(o->do_Page, DOB_PAGE_DELETED) << t.tool;
        dob_SetPage(o, DOB_PAGE_DELETED);   // out of the next tool's way
        o->do_Flags &= ~DOBF_SELECTED;
    }
}

// The pointer tool's rubber band selects what it encloses, an object's run-around distance taken off its
// rectangle; what it only touches stays out, and so do other pages' objects.
TEST_F(Pointer, RubberBandSelectsWhatItEncloses) {
    struct DocObject *inside = Box({1000, 1000, 500, 500});
    struct DocObject *touched = Box({2500, 1000, 1000, 500});   // reaches past the band's right edge
    struct DocObject *wrapped = Box({1000, 2200, 700, 700}, 0, {{DOBA_WrapMode, 1}, {DOBA_WrapDistance, 100}});
    struct DocObject *other = Box({1200, 1200, 100, 100});
    dob_SetPage(other, rc_CurrentPage(RC()) + 1);
    Drag({50, 50}, {300, 300});
    EXPECT_TRUE(inside->do_Flags & DOBF_SELECTED);
    EXPECT_FALSE(touched->do_Flags & DOBF_SELECTED);
    EXPECT_TRUE(wrapped->do_Flags & DOBF_SELECTED);
    EXPECT_FALSE(other->do_Flags & DOBF_SELECTED);
    EXPECT_EQ(ad_->ad_Undo.uc_Action, UA_NONE);   // a selection is no undo step
}

} // namespace
} // namespace dob_test
