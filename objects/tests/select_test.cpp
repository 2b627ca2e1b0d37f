// The selection and the commands acting on it: selecting with each flag, deselecting (editing ended, handles
// erased), the counts, the tools' pending objects, deleting, locking, restacking, the views of a section.
#include "selprobe_class.h"

#include "app/loc.h"
#include "app/window.h"
#include "objects/group.h"
#include "objects/select.h"
#include "text/undo.h"

#include "plat/reqscript.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace dob_test {
namespace {

// Adds undo to SelFixture, so that a deletion in these tests is recorded as a step that keeps the
// objects it takes away.
class Selection : public SelFixture {
protected:
    void SetUp() override {
        SelFixture::SetUp();
        und_Init(&wc_, ad_.get());
    }
    // Undo is freed first, while the probe class still exists: the base tear-down expects
    // FreeShellClass to succeed, and an object still held by a step would be an instance of that
    // class.
    void TearDown() override {
        und_Free(ad_.get(), 0);   // a deletion's step disposes the objects it still holds deleted
        SelFixture::TearDown();
    }
    // The five lie at x = 0, 1000 up to 4000 and are 500 wide, so none overlap. Sel() appends each
    // one, so the vector's order is also the list's order.
    std::vector<struct DocObject *> Five() {
        std::vector<struct DocObject *> v;
        for (LONG i = 0; i < 5; ++i) v.push_back(Sel({i * 1000, 0, 500, 500}));
        return v;
    }
    std::vector<struct DocObject *> Order() {
        std::vector<struct DocObject *> v;
        // The walk ends at the node without a successor, which is the list's own tail marker and
        // not an object. The cast below it relies on the link being at the start of each object.
        for (struct MinNode *n = Holder()->doh_currentlist->mlh_Head; n->mln_Succ; n = n->mln_Succ)
            v.push_back(reinterpret_cast<struct DocObject *>(n));
        return v;
    }
};

TEST_F(Selection, SelectFlagsMarkDeselectAndDrawHandles) {
    struct Case {
        ULONG flags;
        bool targetWasSelected;
        // The other object is deselected in just the rows that have SEL_HANDLES without SEL_KEEP;
        // with flags 0 it stays selected, as it does with SEL_KEEP.
        bool otherStays;
        LONG targetHandles;   // drawings the target gets: erased by deselection, drawn for 0x2
        LONG otherHandles;
    } const cases[] = {
        {0, false, true, 0, 0},
        {SEL_KEEP, false, true, 0, 0},
        {SEL_HANDLES, false, false, 1, 1},
        {SEL_KEEP | SEL_HANDLES, false, true, 1, 0},
        {SEL_KEEP | SEL_HANDLES, true, true, 0, 0},   // already selected: not drawn again
        {SEL_HANDLES, true, false, 2, 1},             // erased with the others, then drawn once
    };
    for (const Case &c : cases) {
        struct DocObject *other = Sel({0, 0, 100, 100});
        struct DocObject *target = Sel({200, 0, 100, 100});
        // The flags are set by hand and not through a selecting call, so no handles are drawn
        // during the preparation and both counters still stand at 0.
        other->do_Flags |= DOBF_SELECTED;
        if (c.targetWasSelected) target->do_Flags |= DOBF_SELECTED;
        gob_app_SelectObject(ad_.get(), target, c.flags);
        EXPECT_TRUE(target->do_Flags & DOBF_SELECTED) << c.flags;
        EXPECT_EQ(Holder()->doh_ActiveObject, target) << c.flags;
        EXPECT_EQ((other->do_Flags & DOBF_SELECTED) != 0, c.otherStays) << c.flags;
        // The probe counts a drawing and an erasing alike. In the last row the target reaches 2,
        // once erased and once drawn, while the other object is just erased and reaches 1.
        EXPECT_EQ(selOf(target)->handles, c.targetHandles) << c.flags;
        EXPECT_EQ(selOf(other)->handles, c.otherHandles) << c.flags;
        // The objects of a round stay in the list until the tear-down, so they are deselected here
        // to keep them out of the next round's selection.
        gob_app_DeselectAll(ad_.get());
    }
}

TEST_F(Selection, DeselectAllEndsEditingAndErasesHandles) {
    struct DocObject *editing = Sel({0, 0, 100, 100});
    struct DocObject *plain = Sel({200, 0, 100, 100});
    struct DocObject *unselected = Sel({400, 0, 100, 100});
    editing->do_Flags |= DOBF_SELECTED | DOBF_EDITING;
    plain->do_Flags |= DOBF_SELECTED;
    Holder()->doh_ActiveObject = editing;
    gob_app_DeselectAll(ad_.get());
    EXPECT_EQ(Holder()->doh_ActiveObject, nullptr);
    // Both selected objects lose their handles, but the end of editing is sent just to the one
    // with DOBF_EDITING set.
    EXPECT_EQ(selOf(editing)->endEdits, 1);
    EXPECT_EQ(selOf(plain)->endEdits, 0);
    for (struct DocObject *o : {editing, plain}) {
        EXPECT_EQ(selOf(o)->handles, 1);
        EXPECT_FALSE(o->do_Flags & DOBF_SELECTED);
    }
    EXPECT_EQ(selOf(unselected)->handles, 0);
}

TEST_F(Selection, CountsAndTheActiveKind) {
    EXPECT_EQ(gob_app_ActiveSettingsKind(ad_.get()), 0) << "nothing active";
    struct DocObject *table = Sel({0, 0, 100, 100}, SK_TABLE, OT_TABLE);
    struct DocObject *line = Sel({0, 0, 100, 100}, SK_LINE, OT_LINE);
    // Has the table type without being selected, so a count that ignored the selection would give
    // 2 tables and not 1.
    struct DocObject *other = Sel({0, 0, 100, 100}, SK_GRAPHICS, OT_TABLE);   // a table, not selected
    gob_app_SelectObject(ad_.get(), table, SEL_KEEP);
    gob_app_SelectObject(ad_.get(), line, SEL_KEEP);
    EXPECT_EQ(gob_app_CountSelected(ad_.get()), 2);
    EXPECT_EQ(gob_app_CountSelectedTables(ad_.get()), 1);
    // The answer is the kind plus one, which leaves 0 free for "nothing active". The line was
    // selected last and so is the active object, though the table is still selected.
    EXPECT_EQ(gob_app_ActiveSettingsKind(ad_.get()), 1 + SK_LINE);
    EXPECT_EQ(gob_app_SelectionHasFlag8000(ad_.get()), 0);
    other->do_Flags |= DOBF_NOGROUP;
    EXPECT_EQ(gob_app_SelectionHasFlag8000(ad_.get()), 0) << "not selected";
    line->do_Flags |= DOBF_NOGROUP;
    EXPECT_EQ(gob_app_SelectionHasFlag8000(ad_.get()), 1);
}

TEST_F(Selection, ToolsMakeTheirPendingObjects) {
    struct Case {
        WORD tool;
        int slot;   // the class's registry slot, -1 none made
        UWORD flags;
    } const cases[] = {
        {0, GOB_DOCOBJECT, DOBF_RUBBERBAND | DOBF_FRAMEBAND}, {1, GOB_DOCOBJECT, DOBF_RUBBERBAND},
        {2, GOB_LINE, DOBF_CONSTRAINED}, {3, GOB_LINE, 0}, {4, GOB_BOX, 0}, {5, GOB_ELLIPSE, 0},
        {6, GOB_BOX, 0}, {7, GOB_ELLIPSE, 0}, {8, GOB_DRAW, 0}, {9, -1, 0}, {10, -1, 0},
    };
    ad_->ad_CurSection = nullptr;
    for (const Case &c : cases) {
        ad_->ad_ObjectMode = 1;
        // Tool 1 makes a pending object before each row, so the rows whose tool makes none also
        // show that the old one does not stay behind in doh_PendingObject.
        ASSERT_NE(gob_app_NewToolObject(ad_.get()), nullptr);   // a previous one to replace
        ad_->ad_ObjectMode = c.tool;
        auto *o = static_cast<struct DocObject *>(gob_app_NewToolObject(ad_.get()));
        // A slot without a registered class counts as "none made", so the row then expects null.
        const bool expected = c.slot >= 0 && gob_Classes[c.slot];
        EXPECT_EQ(o != nullptr, expected) << c.tool;
        EXPECT_EQ(Holder()->doh_PendingObject, o) << c.tool;
        if (!o) continue;
        EXPECT_EQ(SHELL_OBJECT_CLASS(o), gob_Classes[c.slot]) << c.tool;
        const UWORD toolFlags = DOBF_RUBBERBAND | DOBF_FRAMEBAND | DOBF_CONSTRAINED | DOBF_PENDING;
        // The mask limits the comparison to the flags a tool decides. DOBF_PENDING is part of it
        // and must be set for each object made, whatever the row says.
        EXPECT_EQ(o->do_Flags & toolFlags, c.flags | DOBF_PENDING) << c.tool;
        EXPECT_EQ(o->do_Document, ad_.get());
        EXPECT_EQ(o->do_Link.mln_Succ, nullptr) << "in no list";
    }
    ad_->ad_ObjectMode = 9;
    gob_app_NewToolObject(ad_.get());   // the last one disposed
}

TEST_F(Selection, DeleteKeepsTheObjectsListedAndTheUndoStepCanDecline) {
    // The last argument makes this object answer 1 to STORYM_INVALIDATE; b and kept answer 0.
    struct DocObject *a = Sel({100, 200, 300, 400}, SK_RECTANGLE, OT_BOX, 1);
    struct DocObject *b = Sel({1000, 2000, 100, 100});
    struct DocObject *kept = Sel({5000, 0, 100, 100});
    gob_app_SelectObject(ad_.get(), a, SEL_KEEP);
    gob_app_SelectObject(ad_.get(), b, SEL_KEEP);
    b->do_Flags |= DOBF_EDITING;

    // no memory for the undo step, and the user gives the deletion up
    auto shared = std::make_unique<AppShared>();
    std::memset(shared.get(), 0, sizeof(AppShared));
    loc_OpenCatalogs(shared.get(), nullptr);
    struct rt_ReqAnswer answer;
    std::memset(&answer, 0, sizeof answer);
    answer.ra_Kind = RQK_EASY;
    answer.ra_Button = 1;
    // The answer is queued before the call, so the requester that the failed allocation brings up
    // finds it waiting.
    rt_ReqScriptPush(&answer);
    RC()->rc_FailAlloc = 1;
    gob_app_DeleteSelection(ad_.get());
    // Reset at once, since the second deletion below needs memory for its step.
    RC()->rc_FailAlloc = 0;
    loc_CloseCatalogs(shared.get());
    EXPECT_EQ(Holder()->doh_ActiveObject, b) << "declined: the selection as it was";
    for (struct DocObject *o : {a, b}) {
        EXPECT_TRUE(o->do_Flags & DOBF_SELECTED);
        // This is the page Sel() gives to each object; a deletion would have replaced it with
        // DOB_PAGE_DELETED.
        EXPECT_EQ(o->do_Page, 0x05000100u);
    }
    EXPECT_EQ(selOf(b)->endEdits, 0);

    gob_app_DeleteSelection(ad_.get());
    EXPECT_EQ(Holder()->doh_ActiveObject, nullptr);
    for (struct DocObject *o : {a, b}) {
        EXPECT_FALSE(o->do_Flags & DOBF_SELECTED);
        EXPECT_EQ(o->do_Page, DOB_PAGE_DELETED);
        EXPECT_EQ(selOf(o)->handles, 1) << "erased";
        EXPECT_EQ(selOf(o)->invalidates, 1);
        // b answered 0 and is still reflowed, so one answer other than 0 counts for the whole
        // selection. The object left out of the deletion gets no reflow.
        EXPECT_EQ(selOf(o)->reflows, 1) << "a story answered the invalidation";
    }
    EXPECT_EQ(selOf(b)->endEdits, 1);
    EXPECT_EQ(kept->do_Page, 0x05000100u);
    EXPECT_EQ(selOf(kept)->reflows, 0);
    EXPECT_EQ(Order().size(), 3u) << "the objects stay in their list";
    struct Rect32 damage;
    // The damage is the union of the two deleted rectangles: a spans 100 to 400 by 200 to 600 and
    // b 1000 to 1100 by 2000 to 2100, which gives 100 to 1100 by 200 to 2100. The kept object at x
    // = 5000 adds nothing.
    ASSERT_TRUE(gob_app_DamageArea(ad_.get(), &damage));
    EXPECT_EQ(damage.x, 100);
    EXPECT_EQ(damage.y, 200);
    EXPECT_EQ(damage.x + damage.w, 1100);
    EXPECT_EQ(damage.y + damage.h, 2100);

    EXPECT_EQ(ad_->ad_Undo.uc_Action, UA_GRAPHIC) << "the step holds them";
    gob_app_DeleteSelection(ad_.get());   // nothing active: nothing happens
    // Had they stayed in the fixture's list of made objects, the base tear-down would dispose them
    // again after und_Free.
    for (struct DocObject *o : {a, b}) Forget(o);   // the step disposes them
}

TEST_F(Selection, LockAndUnlockTheSelection) {
    struct DocObject *a = Sel({0, 0, 100, 100});
    struct DocObject *b = Sel({0, 0, 100, 100});
    // No object is made active here: locking goes by DOBF_SELECTED alone.
    a->do_Flags |= DOBF_SELECTED;
    gob_app_LockSelection(&wc_);
    EXPECT_TRUE(a->do_Flags & DOBF_LOCKED);
    EXPECT_FALSE(b->do_Flags & DOBF_LOCKED);
    gob_app_UnlockSelection(&wc_);
    EXPECT_FALSE(a->do_Flags & DOBF_LOCKED);
}

TEST_F(Selection, RestackingKeepsTheSelectionsOrder) {
    auto v = Five();
    EXPECT_EQ(gob_app_SelectionToFront(&wc_), 0) << "nothing selected";
    EXPECT_EQ(Order(), v);
    v[0]->do_Flags |= DOBF_SELECTED;
    v[2]->do_Flags |= DOBF_SELECTED;
    EXPECT_EQ(gob_app_SelectionToFront(&wc_), 1);
    // The front is the list's tail. From 0 1 2 3 4 with 0 and 2 selected comes 1 3 4 0 2, and the
    // move to the back then gives 0 2 1 3 4. Putting the objects at the head one by one in list
    // order would end with 2 before 0.
    EXPECT_EQ(Order(), (std::vector<struct DocObject *>{v[1], v[3], v[4], v[0], v[2]}));
    EXPECT_EQ(gob_app_SelectionToBack(&wc_), 1);
    EXPECT_EQ(Order(), (std::vector<struct DocObject *>{v[0], v[2], v[1], v[3], v[4]}));
}

TEST_F(Selection, DeletingASectionsViewsTakesEveryLayerOfIt) {
    APTR body = view_New(ad_.get(), DOB_PAGECODE(1, 2, DOB_LAYER_BODY));
    APTR master = view_New(ad_.get(), DOB_PAGECODE(1, 2, DOB_LAYER_RIGHT));
    // This view differs from the deleted ones in the second part of the page code and the next in
    // the first part, so both parts have to match.
    APTR next = view_New(ad_.get(), DOB_PAGECODE(1, 3, DOB_LAYER_BODY));
    APTR otherType = view_New(ad_.get(), DOB_PAGECODE(2, 2, DOB_LAYER_BODY));
    ASSERT_TRUE(body && master && next && otherType);
    gob_app_DeletePageViews(ad_.get(), 1, 2);
    EXPECT_EQ(ht_Lookup(Holder()->doh_view_ht, DOB_PAGECODE(1, 2, DOB_LAYER_BODY)), nullptr);
    EXPECT_EQ(ht_Lookup(Holder()->doh_view_ht, DOB_PAGECODE(1, 2, DOB_LAYER_RIGHT)), nullptr);
    EXPECT_EQ(ht_Lookup(Holder()->doh_view_ht, DOB_PAGECODE(1, 3, DOB_LAYER_BODY)), next);
    EXPECT_EQ(ht_Lookup(Holder()->doh_view_ht, DOB_PAGECODE(2, 2, DOB_LAYER_BODY)), otherType);
    int left = 0;
    // Views are kept in the holder's list as well as in the hash table; counting the list shows
    // that the deleted two have left both.
    for (struct MinNode *n = Holder()->doh_top_object_list.mlh_Head; n->mln_Succ; n = n->mln_Succ) ++left;
    EXPECT_EQ(left, 2);
}

} // namespace
} // namespace dob_test
