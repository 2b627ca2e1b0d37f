// Strip sets: the default set, copies, comparison, freeing under memory failures, handing over a list.
#include "gui/strips.h"
#include "gui/tests/nodewatch.h"
#include "prefs/prefs.h"
#include "prefs/tests/shell_fixture.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

using Strips = ShellFixture;
using gui_test::NodeWatch;

// Collects the nodes in list order. The walk ends at the list's tail marker, the one entry whose
// ln_Succ is null, so the marker itself is not returned. A header that was only cleared has a null
// mlh_Head and counts as empty; without that check the loop would read through null.
std::vector<struct Node *> nodes(const struct MinList &l) {
    std::vector<struct Node *> v;
    if (!l.mlh_Head) return v;
    for (auto *n = reinterpret_cast<struct Node *>(l.mlh_Head); n->ln_Succ; n = n->ln_Succ) v.push_back(n);
    return v;
}
// A list node carries its record in the payload that ln_Name points to, hence the cast. Indexes
// start at 0 while bs_Id starts at 1, and at() throws on a missing strip instead of reading past
// the end.
struct ButtonStrip *stripAt(const ButtonStripSet &set, size_t i) {
    return reinterpret_cast<struct ButtonStrip *>(nodes(set.pl_List).at(i)->ln_Name);
}
struct StripButton *buttonAt(const ButtonStripSet &set, size_t strip, size_t i) {
    return reinterpret_cast<struct StripButton *>(nodes(stripAt(set, strip)->bs_Buttons.pl_List).at(i)->ln_Name);
}

// Owns a strip set for one scope, so the strips are freed even when an ASSERT leaves the test
// early. It must not be copied: both copies would free the same nodes.
struct Set {
    ButtonStripSet s;
    Set() { prf_InitPrefList(&s); }
    ~Set() { bst_FreeStrips(&s); }
};

TEST_F(Strips, DefaultSet) {
    Set d;
    bst_DefaultStrips(&d.s);
    ASSERT_EQ(d.s.pl_Count, 8);
    ASSERT_EQ(nodes(d.s.pl_List).size(), 8u);
    // Only the first two strips have buttons, but the empty ones still exist as nodes with an id
    // and a name.
    const int counts[8] = {21, 9, 0, 0, 0, 0, 0, 0};
    for (size_t j = 0; j < 8; j++) {
        struct ButtonStrip *s = stripAt(d.s, j);
        EXPECT_EQ(s->bs_Id, j + 1);
        EXPECT_EQ(s->bs_Reserved, 0u);
        EXPECT_EQ(std::string(s->bs_Name), "Button Strip " + std::to_string(j + 1));
        EXPECT_EQ(s->bs_Buttons.pl_Count, counts[j]) << j;
        EXPECT_EQ(nodes(s->bs_Buttons.pl_List).size(), size_t(counts[j])) << j;
    }
    // (command, icon, space after) of each button in order
    struct B { UWORD command; LONG icon; bool space; };
    // Space flags stand on buttons 5, 9, 13 and 16, which splits the 21 buttons into five groups.
    const std::vector<B> strip1 = {{1, 0, 0},    {2, 1, 0},    {3, 2, 0},     {9, 3, 0},     {11, 24, 1},
                                   {15, 4, 0},   {16, 5, 0},   {17, 6, 0},    {18, 7, 1},    {217, 8, 0},
                                   {218, 9, 0},  {219, 10, 0}, {220, 11, 1},  {23, 109, 0},  {22, 110, 0},
                                   {39, 111, 1}, {31, 15, 0},  {33, 97, 0},   {232, 105, 0}, {235, 103, 0},
                                   {222, 32, 0}};
    const std::vector<B> strip2 = {{1, 51, 0},  {2, 52, 0},  {3, 56, 0},  {9, 53, 0}, {15, 61, 0},
                                   {16, 40, 0}, {17, 59, 0}, {18, 42, 0}, {12, 54, 0}};
    for (size_t j = 0; j < 2; j++) {
        const auto &want = j == 0 ? strip1 : strip2;
        auto list = nodes(stripAt(d.s, j)->bs_Buttons.pl_List);
        for (size_t i = 0; i < want.size(); i++) {
            SCOPED_TRACE("strip " + std::to_string(j + 1) + " button " + std::to_string(i + 1));
            // Menu buttons are stored in nodes of exactly SB_MENUBUTTONSIZE bytes, so code
            // handling them must go by the payload size and not assume room for a whole
            // StripButton.
            EXPECT_EQ(SHELLNODE_PAYLOAD_SIZE(list[i]), ULONG(SB_MENUBUTTONSIZE));
            const StripButton *b = buttonAt(d.s, j, i);
            EXPECT_EQ(b->sb_Icon, want[i].icon);
            EXPECT_EQ(b->sb_Flags, want[i].space ? SBF_SPACEAFTER : 0);
            EXPECT_EQ(b->sb_Action.ua_Kind, UA_MENU);
            EXPECT_EQ(UWORD(b->sb_Action.ua_Command), want[i].command);
            EXPECT_EQ(b->sb_Action.ua_Flags, 0);
        }
    }
}

// A first undisturbed run counts the allocations; then each one in turn is made to fail, for
// building the defaults and for copying them.
TEST_F(Strips, OutOfMemoryAtEachStepLeavesEmptySets) {
    int steps;
    {
        NodeWatch w;
        Set d;
        bst_DefaultStrips(&d.s);
        steps = w.Calls();
    }
    // One node per strip and one per button, 38 in all. The loops below rely on this number to
    // reach every failure point.
    ASSERT_EQ(steps, 8 + 21 + 9);
    for (int k = 1; k <= steps; k++) {
        SCOPED_TRACE("allocation " + std::to_string(k));
        NodeWatch w;
        ButtonStripSet set;
        prf_InitPrefList(&set);
        w.FailAt(k);
        // With allocation k failing, the function itself has to give back the k - 1 nodes it
        // already got, as nothing here frees the set before the checks.
        bst_DefaultStrips(&set);
        EXPECT_EQ(set.pl_Count, 0);
        EXPECT_TRUE(nodes(set.pl_List).empty());
        EXPECT_EQ(w.Live(), 0u);
    }

    Set src;
    bst_DefaultStrips(&src.s);
    for (int k = 1; k <= steps; k++) {
        SCOPED_TRACE("copy allocation " + std::to_string(k));
        NodeWatch w;
        ButtonStripSet dst;
        prf_InitPrefList(&dst);
        w.FailAt(k);
        // A copy reports failure with 1 and success with 0. It needs as many nodes as the defaults
        // did, so the same step count covers it.
        EXPECT_EQ(bst_CopyStrips(&src.s, &dst), 1);
        EXPECT_EQ(dst.pl_Count, 0);
        EXPECT_TRUE(nodes(dst.pl_List).empty());
        EXPECT_EQ(w.Live(), 0u);
    }
}

TEST_F(Strips, CopyIsDeepAndReplacesTheTarget) {
    Set src, dst;
    bst_DefaultStrips(&src.s);
    bst_DefaultStrips(&dst.s);
    // Makes the target differ from the source, so the equality check after the copy can't pass on
    // the old contents.
    buttonAt(dst.s, 0, 0)->sb_Icon = 99;
    {
        NodeWatch w;   // the target's old strips and buttons are freed, not leaked
        ASSERT_EQ(bst_CopyStrips(&src.s, &dst.s), 0);
        ASSERT_EQ(bst_StripsEqual(&src.s, &dst.s), 1);
        bst_FreeStrips(&dst.s);
        EXPECT_EQ(w.Live(), 0u);
        EXPECT_EQ(dst.s.pl_Count, 0);
    }
    ASSERT_EQ(bst_CopyStrips(&src.s, &dst.s), 0);
    for (size_t j = 0; j < 8; j++) {
        EXPECT_NE(stripAt(src.s, j), stripAt(dst.s, j));
        EXPECT_EQ(stripAt(dst.s, j)->bs_Id, j + 1);
        EXPECT_STREQ(stripAt(dst.s, j)->bs_Name, stripAt(src.s, j)->bs_Name);
    }
    // Strip index 1, button index 8 is the last button of the second strip, command 12. Changing
    // it to 4 in the copy must leave 12 in the source.
    EXPECT_NE(buttonAt(src.s, 1, 8), buttonAt(dst.s, 1, 8));
    buttonAt(dst.s, 1, 8)->sb_Action.ua_Command = 4;
    EXPECT_EQ(UWORD(buttonAt(src.s, 1, 8)->sb_Action.ua_Command), 12);
    EXPECT_EQ(bst_StripsEqual(&src.s, &dst.s), 0);

    Set empty;   // an empty source empties the target
    EXPECT_EQ(bst_CopyStrips(&empty.s, &dst.s), 0);
    EXPECT_EQ(dst.s.pl_Count, 0);
    EXPECT_TRUE(nodes(dst.s.pl_List).empty());
}

// Names and ids don't count towards equality; icons, flags and the number of buttons or strips do,
// even when the missing strip was empty.
TEST_F(Strips, EqualComparesButtonsOnly) {
    struct Case {
        const char *what;
        void (*change)(ButtonStripSet &);
        UWORD want;
    } cases[] = {
        {"unchanged", [](ButtonStripSet &) {}, 1},
        {"renamed", [](ButtonStripSet &s) { std::strcpy(stripAt(s, 0)->bs_Name, "Mine"); }, 1},
        {"other id", [](ButtonStripSet &s) { stripAt(s, 3)->bs_Id = 7; }, 1},
        {"other icon", [](ButtonStripSet &s) { buttonAt(s, 0, 20)->sb_Icon = 1; }, 0},
        {"spacing flag", [](ButtonStripSet &s) { buttonAt(s, 1, 8)->sb_Flags = SBF_SPACEAFTER; }, 0},
        {"button gone",
         [](ButtonStripSet &s) {
             // RemTail only unlinks the node, so it is freed here and pl_Count lowered by hand to
             // keep list and count in step.
             struct PrefList &b = stripAt(s, 1)->bs_Buttons;
             struct Node *n = RemTail(reinterpret_cast<struct List *>(&b.pl_List));
             FreeNode(n);
             b.pl_Count--;
         },
         0},
        {"strip gone",
         [](ButtonStripSet &s) {
             // The eighth strip has no buttons, so freeing its node releases everything; one with
             // buttons would need its bs_Buttons list freed first.
             struct Node *n = RemTail(reinterpret_cast<struct List *>(&s.pl_List));
             FreeNode(n);   // an empty strip
             s.pl_Count--;
         },
         0},
    };
    Set base;
    bst_DefaultStrips(&base.s);
    for (auto &c : cases) {
        Set other;
        ASSERT_EQ(bst_CopyStrips(&base.s, &other.s), 0);
        c.change(other.s);
        EXPECT_EQ(bst_StripsEqual(&base.s, &other.s), c.want) << c.what;
        // Compared in both directions, so a shortfall is noticed whichever side is the shorter.
        EXPECT_EQ(bst_StripsEqual(&other.s, &base.s), c.want) << c.what;
    }
    Set e1, e2;
    EXPECT_EQ(bst_StripsEqual(&e1.s, &e2.s), 1);
}

TEST_F(Strips, MoveListHandsOverTheNodes) {
    Set from;
    bst_DefaultStrips(&from.s);
    auto before = nodes(from.s.pl_List);
    ButtonStripSet to;
    to.pl_List.mlh_Head = reinterpret_cast<struct MinNode *>(0x1);   // anything: it is initialised first
    bst_MoveList(&to.pl_List, &from.s.pl_List);
    // bst_MoveList sees only the list headers, so the caller carries the count over.
    to.pl_Count = from.s.pl_Count;
    // The source is reset before its destructor runs, because the nodes and the duty to free them
    // now belong to the target.
    prf_InitPrefList(&from.s);
    EXPECT_EQ(nodes(to.pl_List), before);
    // The outer nodes link back to the header's own address, so a plain copy of the header would
    // leave them tied to the old one.
    EXPECT_EQ(reinterpret_cast<struct MinNode *>(before.front())->mln_Pred,
              reinterpret_cast<struct MinNode *>(&to.pl_List.mlh_Head));
    EXPECT_EQ(to.pl_List.mlh_TailPred, reinterpret_cast<struct MinNode *>(before.back()));
    // the moved list works as a list of its own: a node added at its end follows the old last one
    struct Node *extra = AllocNode(sizeof(struct ButtonStrip));
    // bst_FreeStrips also frees each strip's buttons, so the added strip needs a valid empty
    // button list first.
    prf_InitPrefList(&reinterpret_cast<struct ButtonStrip *>(extra->ln_Name)->bs_Buttons);
    AddTail(reinterpret_cast<struct List *>(&to.pl_List), extra);
    to.pl_Count++;
    EXPECT_EQ(nodes(to.pl_List).size(), 9u);
    bst_FreeStrips(&to);
    EXPECT_EQ(to.pl_Count, 0);

    ButtonStripSet empty, to2;
    prf_InitPrefList(&empty);
    bst_MoveList(&to2.pl_List, &empty.pl_List);
    EXPECT_TRUE(nodes(to2.pl_List).empty());
    // An empty list's mlh_TailPred points at its own header, not at the source's.
    EXPECT_EQ(to2.pl_List.mlh_TailPred, reinterpret_cast<struct MinNode *>(&to2.pl_List.mlh_Head));
}

TEST_F(Strips, ClearedSetIsEmpty) {
    ButtonStripSet set;
    std::memset(&set, 0, sizeof set);   // as in a cleared application record
    // A cleared header lacks the self-pointers of an initialised empty list; comparing, freeing
    // and filling must each accept it as empty.
    EXPECT_EQ(bst_StripsEqual(&set, &set), 1);
    bst_FreeStrips(&set);
    EXPECT_EQ(set.pl_Count, 0);
    std::memset(&set, 0, sizeof set);
    bst_DefaultStrips(&set);
    EXPECT_EQ(set.pl_Count, 8);
    bst_DefaultStrips(&set);   // filled again, the first strips freed
    EXPECT_EQ(set.pl_Count, 8);
    EXPECT_EQ(nodes(set.pl_List).size(), 8u);
    bst_FreeStrips(&set);
}

} // namespace
