// The Arrange commands on the selection of the current list: grouping (origin, relative members, objects kept
// out), ungrouping, nudging by qualifier and resolution with locked objects left, turning about the centre.
#include "probe_class.h"

#include "objects/group.h"
#include "objects/line.h"
#include "objects/objdoc.h"
#include "text/undo.h"

#include <gtest/gtest.h>

#include <vector>

namespace dob_test {
namespace {

class Arrange : public RootFixture {
protected:
    void SetUp() override {
        RootFixture::SetUp();
        und_Init(&wc_, ad_.get());
        view_ = view_New(ad_.get(), DOB_PAGECODE(5, 0, 0));
        ASSERT_NE(view_, nullptr);
        Holder()->doh_currentlist = List();
    }
    void TearDown() override {
        und_Free(ad_.get(), 0);
        if (Holder()) doh_Init(Holder());   // the view and what it holds
        RootFixture::TearDown();
    }
    struct MinList *List() { return reinterpret_cast<struct MinList *>(dob_Get(view_, GRPA_Members)); }
    // a probe at the end of the current list (the view disposes it), selected when asked
    struct DocObject *Add(struct Rect32 r, bool select, UWORD flags = 0) {
        const struct TagItem tags[] = {{DOBA_Document, IPTR(ad_.get())}, {DOBA_Rect, IPTR(&r)}, {TAG_DONE, 0}};
        auto *o = static_cast<struct DocObject *>(NewShellObjectA(nullptr, PROBE_CLASS, tags));
        if (!o) return nullptr;
        struct dobList tail = {DOBM_ADDTAIL, List()};
        Send(o, &tail);
        o->do_Flags = UWORD(o->do_Flags | flags | (select ? DOBF_SELECTED : 0));
        return o;
    }
    std::vector<struct DocObject *> Members(APTR group) {
        std::vector<struct DocObject *> out;
        auto *l = reinterpret_cast<struct MinList *>(dob_Get(group, GRPA_Members));
        for (struct MinNode *n = l->mlh_Head; n->mln_Succ; n = n->mln_Succ) out.push_back(reinterpret_cast<struct DocObject *>(n));
        return out;
    }
    // a line (whose undo state holds its geometry) at the end of the current list, selected
    struct DocObject *AddLine(LONG x, LONG y) {
        const struct TagItem tags[] = {{DOBA_Document, IPTR(ad_.get())}, {DOBA_Left, IPTR(x)}, {DOBA_Top, IPTR(y)},
                                       {DOBA_Width, 100}, {DOBA_Height, 0}, {DOBA_LineWeight, 10}, {TAG_DONE, 0}};
        auto *o = static_cast<struct DocObject *>(NewShellObjectA(nullptr, LINE_CLASS, tags));
        if (!o) return nullptr;
        struct dobList tail = {DOBM_ADDTAIL, List()};
        Send(o, &tail);
        o->do_Flags |= DOBF_SELECTED;
        return o;
    }
    static LONG X(APTR o) { return LONG(dob_Get(o, DOBA_Left)); }
    static LONG Y(APTR o) { return LONG(dob_Get(o, DOBA_Top)); }
    struct DocObject *Last() { return reinterpret_cast<struct DocObject *>(List()->mlh_TailPred); }
    APTR view_ = nullptr;
};

TEST_F(Arrange, GroupingTakesTheSelectedAboutTheirCentre) {
    struct DocObject *a = Add({100, 200, 100, 100}, true), *b = Add({400, 300, 100, 200}, true);
    struct DocObject *c = Add({200, 250, 50, 50}, true), *kept = Add({0, 0, 10, 10}, true, DOBF_NOGROUP);
    struct DocObject *loose = Add({600, 600, 10, 10}, false);
    ASSERT_TRUE(a && b && c && kept && loose);
    // the union (100, 200, 400, 300): its centre (300, 350) is the origin
    EXPECT_EQ(gob_app_GroupSelection(&wc_), 1);
    struct DocObject *g = Last();
    EXPECT_EQ(dob_Get(g, DOBA_Type), IPTR(OT_GROUP));
    EXPECT_EQ(LONG(dob_Get(g, DOBA_Left)), 300);
    EXPECT_EQ(LONG(dob_Get(g, DOBA_Top)), 350);
    EXPECT_EQ(Members(g), (std::vector<struct DocObject *>{a, b, c}));   // in list order
    EXPECT_EQ(a->do_Rect.x, -200);
    EXPECT_EQ(a->do_Rect.y, -150);
    EXPECT_EQ(b->do_Rect.x, 100);
    EXPECT_EQ(g->do_ID, Holder()->doh_LastID);
    // what stays in the list: the object kept out of groups, the unselected one, the group
    std::vector<struct DocObject *> left;
    for (struct MinNode *n = List()->mlh_Head; n->mln_Succ; n = n->mln_Succ) left.push_back(reinterpret_cast<struct DocObject *>(n));
    EXPECT_EQ(left, (std::vector<struct DocObject *>{kept, loose, g}));

    // one selected object (the object kept out does not count) makes no group
    for (struct DocObject *o : left) o->do_Flags &= UWORD(~DOBF_SELECTED);
    loose->do_Flags |= DOBF_SELECTED;
    kept->do_Flags |= DOBF_SELECTED;
    EXPECT_EQ(gob_app_GroupSelection(&wc_), 0);
    EXPECT_EQ(Last(), g);
}

TEST_F(Arrange, UngroupingDissolvesEverySelectedGroup) {
    struct DocObject *a = Add({0, 0, 100, 100}, true), *b = Add({200, 0, 100, 100}, true);
    ASSERT_EQ(gob_app_GroupSelection(&wc_), 1);
    struct DocObject *g1 = Last();
    g1->do_Flags &= UWORD(~DOBF_SELECTED);
    struct DocObject *c = Add({0, 500, 100, 100}, true), *d = Add({200, 500, 100, 100}, true);
    a->do_Flags &= UWORD(~DOBF_SELECTED), b->do_Flags &= UWORD(~DOBF_SELECTED);
    ASSERT_EQ(gob_app_GroupSelection(&wc_), 1);
    struct DocObject *g2 = Last();
    struct DocObject *box = Add({900, 900, 50, 50}, true);
    g1->do_Flags |= DOBF_SELECTED, g2->do_Flags |= DOBF_SELECTED;
    EXPECT_EQ(gob_app_UngroupSelection(&wc_), 1);
    std::vector<struct DocObject *> left;
    for (struct MinNode *n = List()->mlh_Head; n->mln_Succ; n = n->mln_Succ) left.push_back(reinterpret_cast<struct DocObject *>(n));
    EXPECT_EQ(left.size(), 5u);   // a, b, c, d and the box, no group
    for (struct DocObject *o : left) EXPECT_NE(dob_Get(o, DOBA_Type), IPTR(OT_GROUP));
    EXPECT_EQ(a->do_Rect.x, 0);   // back in page coordinates
    EXPECT_EQ(d->do_Rect.x, 200);
    EXPECT_EQ(d->do_Rect.y, 500);
    EXPECT_EQ(box->do_Rect.x, 900);
    (void)c;
    // nothing to dissolve
    EXPECT_EQ(gob_app_UngroupSelection(&wc_), 0);
}

TEST_F(Arrange, NudgesBySteppedPixelsLeaveLockedObjects) {
    gob_app_SetResolution(&wc_, ad_.get(), 72, 144);
    struct DocObject *o = AddLine(1000, 1000), *locked = Add({0, 0, 100, 100}, true, DOBF_LOCKED);
    struct DocObject *other = Add({500, 500, 10, 10}, false);
    ASSERT_TRUE(o && locked && other);
    const struct {
        LONG key;
        UWORD qualifier;
        LONG x, y;
    } steps[] = {
        {0x4E, 0, 1010, 1000},         // right, one pixel at 72 dots: 10 units
        {0x4F, 0x0001, 960, 1000},     // left with Shift: five pixels
        {0x4D, 0x0002, 960, 1025},     // down with the other Shift: five pixels at 144 dots
        {0x4C, 0x0009, 960, 975},      // up with Shift and Control: Control's ten
    };
    for (const auto &s : steps) {
        gob_app_NudgeSelection(&wc_, s.key, s.qualifier);
        EXPECT_EQ(X(o), s.x) << s.key;
        EXPECT_EQ(Y(o), s.y) << s.key;
    }
    EXPECT_EQ(locked->do_Rect.x, 0);
    EXPECT_EQ(locked->do_Rect.y, 0);
    EXPECT_EQ(other->do_Rect.x, 500);
    und_UndoRedo(ad_.get());   // each key is its own step: Undo takes back the last one only
    EXPECT_EQ(X(o), 960);
    EXPECT_EQ(Y(o), 1025);
}

TEST_F(Arrange, TurningGoesAboutTheActiveObjectsCentre) {
    struct DocObject *o = Add({1000, 1000, 400, 200}, true, DOBF_TURNS);
    struct DocObject *other = Add({1600, 1100, 100, 100}, true);   // one that does not turn: its centre goes round
    ASSERT_TRUE(o && other);
    EXPECT_EQ(gob_app_RotateSelection(ad_.get(), 90), 0);   // nothing active
    Holder()->doh_ActiveObject = o;
    EXPECT_EQ(gob_app_RotateSelection(ad_.get(), 90), 2);   // the number of selected objects
    EXPECT_EQ(probeOf(probe_, o)->rotation, 90);
    // the rectangle's centre (1200, 1100) stays: the top left corner goes to (1300, 900)
    EXPECT_EQ(o->do_Rect.x, 1300);
    EXPECT_EQ(o->do_Rect.y, 900);
    // its centre (1650, 1150), 450 right of and 50 below the pivot, comes to 50 left of it and 450 below
    EXPECT_EQ(other->do_Rect.x, 1100);
    EXPECT_EQ(other->do_Rect.y, 1500);
    Holder()->doh_ActiveObject = nullptr;
}

} // namespace
} // namespace dob_test
