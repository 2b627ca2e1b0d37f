// Object steps of the undo context: undo and redo of changes, creations and deletions; a second step giving up
// the first; disposal of objects no step can bring back; failures of memory for the step and for its nodes.
#include "probe_class.h"

#include "app/loc.h"
#include "objects/line.h"
#include "objects/memberindex.h"
#include "objects/objundo.h"
#include "text/undo.h"

#include "plat/reqscript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dob_test {
namespace {

IPTR OtherHook(struct Hook *, APTR, APTR) { return 1; }

class ObjUndo : public RootFixture {
protected:
    void SetUp() override {
        RootFixture::SetUp();
        und_Init(&wc_, ad_.get());
    }
    void TearDown() override {
        und_Free(ad_.get(), 0);
        RootFixture::TearDown();
    }
    // A line in the holder's current list (the holder disposes it).
    struct DocObject *Line(LONG x, LONG y, bool selected) {
        const struct TagItem tags[] = {{DOBA_Document, IPTR(ad_.get())}, {DOBA_Left, IPTR(x)}, {DOBA_Top, IPTR(y)},
                                       {DOBA_Width, 300}, {DOBA_Height, 200}, {DOBA_LineWeight, 10}, {TAG_DONE, 0}};
        auto *o = static_cast<struct DocObject *>(NewShellObjectA(nullptr, LINE_CLASS, const_cast<struct TagItem *>(tags)));
        EXPECT_NE(o, nullptr);
        if (!o) return nullptr;
        dob_SetPage(o, 0x01000100);
        if (selected) o->do_Flags |= DOBF_SELECTED;
        Append(o);
        return o;
    }
    struct DocObject *ListedProbe(struct Rect32 r, std::initializer_list<struct TagItem> more = {}) {
        struct DocObject *o = Probe(r, more);
        Forget(o);
        dob_SetPage(o, 0x01000100);
        o->do_Flags |= DOBF_SELECTED;
        Append(o);
        return o;
    }
    void Append(struct DocObject *o) {
        struct dobList tail = {DOBM_ADDTAIL, Holder()->doh_currentlist};
        Send(o, &tail);
    }
    void MoveTo(struct DocObject *o, LONG x) { Set(o, {{DOBA_Left, IPTR(x)}}); }
    // what a deletion does to the selection after its step was begun
    static void Delete(struct DocObject *o) {
        o->do_Flags &= ~DOBF_SELECTED;
        dob_SetPage(o, DOB_PAGE_DELETED);
    }
    std::string Label() const { return reinterpret_cast<const char *>(ad_->ad_Undo.uc_Label); }
    size_t Listed() const {
        size_t n = 0;
        for (struct MinNode *m = Holder()->doh_currentlist->mlh_Head; m->mln_Succ; m = m->mln_Succ) ++n;
        return n;
    }
    // brought back into the selection without handles: the selection's own call (flag 1) or its effect
    bool Reselected(struct DocObject *o) {
        if (o->do_Flags & DOBF_SELECTED) return true;
        for (const rt_test::Call &c : Calls().Of("gob_app_SelectObject"))
            if (c.args[0] == IPTR(ad_.get()) && c.args[1] == IPTR(o) && c.args[2] == 1) return true;
        return false;
    }
    ULONG Lines() const { return gob_Classes[GOB_LINE]->cl_ObjectCount; }
};

// Each mode undone and redone: the selected objects' geometry and page codes exchanged, the others untouched,
// the menu text toggling between undo and redo.
TEST_F(ObjUndo, ChangeCreationAndDeletionUndoneAndRedone) {
    struct DocObject *a = Line(1000, 1000, true), *b = Line(2000, 1000, true), *c = Line(3000, 1000, false);
    // a change: both selected lines moved
    ASSERT_EQ(gundo_BeginObjectChange(ad_.get()), 2);
    EXPECT_EQ(Label(), "Undo Graphic");
    MoveTo(a, 1500);
    MoveTo(b, 2500);
    MoveTo(c, 3500);
    und_UndoRedo(ad_.get());
    EXPECT_EQ(dob_Get(a, DOBA_Left), 1000u);
    EXPECT_EQ(dob_Get(b, DOBA_Left), 2000u);
    EXPECT_EQ(dob_Get(c, DOBA_Left), 3500u);   // not selected: not part of the step
    EXPECT_EQ(Label(), "Redo Graphic");
    und_UndoRedo(ad_.get());
    EXPECT_EQ(dob_Get(a, DOBA_Left), 1500u);
    EXPECT_EQ(dob_Get(b, DOBA_Left), 2500u);
    EXPECT_EQ(Label(), "Undo Graphic");

    // a creation: undo takes the new object away (active object too), redo brings it back selected
    a->do_Flags &= ~DOBF_SELECTED;
    b->do_Flags &= ~DOBF_SELECTED;
    struct DocObject *n = Line(4000, 1000, true);
    Holder()->doh_ActiveObject = n;
    ASSERT_EQ(gundo_BeginObjectStep(ad_.get()), 2);
    und_UndoRedo(ad_.get());
    EXPECT_EQ(n->do_Page, DOB_PAGE_DELETED);
    EXPECT_FALSE(n->do_Flags & DOBF_SELECTED);
    EXPECT_EQ(Holder()->doh_ActiveObject, nullptr);
    EXPECT_EQ(Listed(), 4u);   // still in its list while a step may restore it
    und_UndoRedo(ad_.get());
    EXPECT_EQ(n->do_Page, 0x01000100u);
    EXPECT_TRUE(Reselected(n));

    // a deletion: undo restores the page code and the selection, redo deletes again
    n->do_Flags |= DOBF_SELECTED;
    Calls().Clear();
    ASSERT_EQ(gundo_BeginObjectDelete(ad_.get()), 2);
    Delete(n);
    und_UndoRedo(ad_.get());
    EXPECT_EQ(n->do_Page, 0x01000100u);
    EXPECT_TRUE(Reselected(n));
    n->do_Flags |= DOBF_SELECTED;
    und_UndoRedo(ad_.get());
    EXPECT_EQ(n->do_Page, DOB_PAGE_DELETED);
    EXPECT_FALSE(n->do_Flags & DOBF_SELECTED);
    EXPECT_EQ(Listed(), 4u);
}

// Only the last object step can be undone: the next one gives up its snapshot, and an object it left deleted is
// taken out of its list and disposed. A step of another kind gives it up the same way.
TEST_F(ObjUndo, GivingUpAStepDisposesWhatItLeftDeleted) {
    const ULONG before = Lines();
    struct DocObject *a = Line(1000, 1000, true);
    struct DocObject *b = Line(2000, 1000, false);
    ASSERT_EQ(gundo_BeginObjectDelete(ad_.get()), 2);
    Delete(a);
    b->do_Flags |= DOBF_SELECTED;
    ASSERT_EQ(gundo_BeginObjectChange(ad_.get()), 2);   // moving another object
    EXPECT_EQ(Lines(), before + 1);                      // the deleted line is gone (ASan watches the rest)
    EXPECT_EQ(Listed(), 1u);
    MoveTo(b, 2400);
    und_UndoRedo(ad_.get());
    EXPECT_EQ(dob_Get(b, DOBA_Left), 2000u);

    // a creation kept, then typing: the object stays
    b->do_Flags &= ~DOBF_SELECTED;
    struct DocObject *made = Line(5000, 1000, true);
    ASSERT_EQ(gundo_BeginObjectStep(ad_.get()), 2);
    ASSERT_EQ(und_Begin(ad_.get(), UA_TYPING, OtherHook, 0, nullptr), 2);
    EXPECT_EQ(made->do_Page, 0x01000100u);
    EXPECT_EQ(Lines(), before + 2);
    // a creation undone, then typing: the object is disposed
    ASSERT_EQ(gundo_BeginObjectStep(ad_.get()), 2);
    und_UndoRedo(ad_.get());
    ASSERT_EQ(und_Begin(ad_.get(), UA_TYPING, OtherHook, 0, nullptr), 2);
    EXPECT_EQ(Lines(), before + 1);
    EXPECT_EQ(Listed(), 1u);
}

// The states a step holds are given back whichever way it ends; a story's re-flow follows an exchange that moved
// its text.
TEST_F(ObjUndo, StatesFreedAndStoriesReflowed) {
    struct DocObject *quiet = ListedProbe({100, 100, 100, 100});
    struct DocObject *story = ListedProbe({300, 100, 100, 100}, {{PROBEA_Invalidates, 1}});
    ASSERT_EQ(gundo_BeginObjectChange(ad_.get()), 2);
    und_UndoRedo(ad_.get());
    EXPECT_EQ(probeOf(probe_, quiet)->reflows, 1);   // every node re-flows once any story moved
    EXPECT_EQ(probeOf(probe_, story)->reflows, 1);
    ASSERT_EQ(gundo_BeginObjectChange(ad_.get()), 2);   // the first snapshot given up
    EXPECT_EQ(g_stateBlocksFreed, 2);
    und_Free(ad_.get(), 0);
    EXPECT_EQ(g_stateBlocksFreed, 4);
    // without a story that moved, nothing re-flows
    Set(story, {{PROBEA_Invalidates, 0}});
    ASSERT_EQ(gundo_BeginObjectChange(ad_.get()), 2);
    und_UndoRedo(ad_.get());
    EXPECT_EQ(probeOf(probe_, story)->reflows, 1);
}

// No memory for the step record: the user is asked; "No" gives up the change (0), "Yes" goes on without undo
// (1). No memory for one node leaves out that object alone.
TEST_F(ObjUndo, MemoryFailures) {
    auto shared = std::make_unique<AppShared>();
    std::memset(shared.get(), 0, sizeof(AppShared));
    loc_OpenCatalogs(shared.get(), nullptr);
    struct DocObject *a = Line(1000, 1000, true), *b = Line(2000, 1000, true);
    struct rt_ReqAnswer answer;
    std::memset(&answer, 0, sizeof answer);
    answer.ra_Kind = RQK_EASY;
    for (LONG button : {1, 0}) {
        answer.ra_Button = button;
        rt_ReqScriptPush(&answer);
        RC()->rc_FailAlloc = 1;
        EXPECT_EQ(gundo_BeginObjectChange(ad_.get()), button == 1 ? 0 : 1);
        RC()->rc_FailAlloc = 0;
        EXPECT_EQ(ad_->ad_Undo.uc_Action, UA_NONE);
        EXPECT_EQ(Label(), "Can't Undo");
    }
    // the step record, then the first line's node and state; the second line's node fails
    RC()->rc_FailAlloc = 4;
    ASSERT_EQ(gundo_BeginObjectChange(ad_.get()), 2);
    RC()->rc_FailAlloc = 0;
    auto *step = static_cast<struct ObjectUndoStep *>(ad_->ad_Undo.uc_Hook.ush_Hook.h_Data);
    ASSERT_NE(step, nullptr);
    size_t nodes = 0;
    for (struct MinNode *m = step->ous_Nodes.mlh_Head; m->mln_Succ; m = m->mln_Succ) ++nodes;
    EXPECT_EQ(nodes, 1u);
    MoveTo(a, 1400);
    MoveTo(b, 2400);
    und_UndoRedo(ad_.get());
    EXPECT_EQ(dob_Get(a, DOBA_Left), 1000u);
    EXPECT_EQ(dob_Get(b, DOBA_Left), 2400u);
    loc_CloseCatalogs(shared.get());
}

// A document let go while a step holds a deleted object: the step goes first, so undo finds nothing to restore
// and no state names a disposed object.
TEST_F(ObjUndo, HolderResetGivesUpTheStep) {
    struct DocObject *a = Line(1000, 1000, true);
    ASSERT_EQ(gundo_BeginObjectDelete(ad_.get()), 2);
    Delete(a);
    doh_Init(Holder());
    EXPECT_EQ(ad_->ad_Undo.uc_Action, UA_NONE);
    und_UndoRedo(ad_.get());
    EXPECT_EQ(Listed(), 0u);
}

} // namespace
} // namespace dob_test
