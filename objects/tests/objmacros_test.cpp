// The macro table's object entries through the window's table, on the active view of a window without a screen:
// choosing and walking, kinds, titles, the active table and text frame on stand-in classes, and the hostile
// arguments a script can pass. Every failure leaves the list, the ids and the selection as they were.
#include "thing_classes.h"

#include "app/macrotable.h"
#include "objects/select.h"
#include "objects/memberindex.h"
#include "objects/box.h"
#include "objects/group.h"
#include "objects/line.h"
#include "objects/objdoc.h"
#include "objects/objmacros.h"
#include "objects/registry.h"
#include "stories/story.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace dob_test {
namespace {

// Calls the macro table's entries the way a script does, with ids and plain numbers, and compares
// the list, the ids, the selection and the active object afterwards. The set-up installs the table
// and activates a view, which the current list depends on. Add then appends objects to that list
// and gives them ids. Order turns the list into text, so one string comparison covers membership,
// order and selection. Many tests set the active object or the selection flags by hand, which
// skips the objects' own handling of those changes.
class ObjMacros : public RootFixture {
protected:
    void SetUp() override {
        RootFixture::SetUp();
        thing_ = gob_MakeClass(THING_CLASS, DOCOBJECT_CLASS, sizeof(ThingData), thingDispatch<OT_TABLE>, QvShellBase);
        story_ = gob_Classes[GOB_STORY];   // the real class, made by the registry
        ASSERT_NE(thing_, nullptr);
        ASSERT_NE(story_, nullptr);
        // The field is not const although the table is; T() adds the const again, and the tests
        // only read through it.
        ad_->ad_MacroFuncs = const_cast<struct MacroFunctionTable *>(&MacroFunctionTable);
        // 1 is the pointer tool and 0 the text tool. Some entries switch between them, so the
        // tests start from a known one.
        ad_->ad_ObjectMode = 1;
        view_ = static_cast<struct DocObject *>(view_New(ad_.get(), rc_CurrentPage(RC())));
        ASSERT_NE(view_, nullptr);
        struct dobActivate act = {DOBM_ACTIVATE, nullptr, nullptr};
        // Add and Order use the holder's current list, so a view that refuses activation ends the
        // set-up here.
        ASSERT_NE(Send(view_, &act), 0u);
    }
    void TearDown() override {
        Holder()->doh_ActiveObject = nullptr;
        // The holder is deleted here and not left to the base tear-down, because its thing objects
        // have to be gone before their class is freed. Clearing the pointer afterwards keeps the
        // base from deleting it again.
        if (Holder()) doh_Delete(&wc_, Holder());
        ad_->ad_ObjectHolder = nullptr;
        EXPECT_TRUE(FreeShellClass(thing_));
        RootFixture::TearDown();
    }
    const struct MacroFunctionTable *T() const { return static_cast<const struct MacroFunctionTable *>(ad_->ad_MacroFuncs); }
    struct MinList *List() const { return Holder()->doh_currentlist; }
    // An object of the class on the current page at the end of the current list, with an id.
    struct DocObject *Add(CONST_STRPTR cls, std::initializer_list<struct TagItem> more = {}) {
        // Passed by address in the tag list, so it has to stay in scope until the object is made.
        struct Rect32 r = {720, 720, 1440, 720};
        std::vector<struct TagItem> tags = {{DOBA_Document, IPTR(ad_.get())}, {DOBA_Rect, IPTR(&r)}};
        tags.insert(tags.end(), more.begin(), more.end());
        tags.push_back({TAG_DONE, 0});
        auto *o = static_cast<struct DocObject *>(NewShellObjectA(nullptr, cls, tags.data()));
        EXPECT_NE(o, nullptr);
        if (!o) return nullptr;
        // The page has to be the current one, because the walking and choosing entries pass over
        // objects of other pages. Tests that want such an object move it away afterwards.
        dob_SetPage(o, rc_CurrentPage(RC()));
        struct dobList add = {DOBM_ADDTAIL, List()};
        Send(o, &add);
        // The id comes from the holder's own counter, passed by address so that assigning can move
        // it on.
        struct dobAssignId id = {DOBM_ASSIGNID, &Holder()->doh_LastID, nullptr};
        Send(o, &id);
        return o;
    }
    void Activate(struct DocObject *o) { Holder()->doh_ActiveObject = o; }
    // the ids of the current list in order, selected ones marked
    std::string Order() const {
        std::string s;
        // The list ends in a node without a successor that is not an object, so the loop stops on
        // mln_Succ and an empty list gives an empty string. The cast relies on the node lying at
        // the start of the object.
        for (auto *n = List()->mlh_Head; n->mln_Succ; n = n->mln_Succ) {
            auto *o = reinterpret_cast<struct DocObject *>(n);
            s += std::to_string(o->do_ID) + ((o->do_Flags & DOBF_SELECTED) ? "* " : " ");
        }
        return s;
    }
    ThingData *Thing(struct DocObject *o) { return thingOf(thing_, o); }

    struct ShellClass *thing_ = nullptr, *story_ = nullptr;
    struct DocObject *view_ = nullptr;
};

TEST_F(ObjMacros, WalkingTheCurrentListWithAndWithoutTheSelection) {
    // An empty list answers 0, the same value that ends a walk.
    EXPECT_EQ(T()->mft_FirstObject(ad_.get(), 0), 0u);
    struct DocObject *a = Add(BOX_CLASS), *b = Add(BOX_CLASS), *c = Add(LINE_CLASS);
    // Setting the flags directly leaves the holder without an active object, which the question
    // with id 0 further down depends on.
    b->do_Flags |= DOBF_SELECTED;
    c->do_Flags |= DOBF_SELECTED;
    struct DocObject *away = Add(BOX_CLASS);   // on another page
    dob_SetPage(away, rc_CurrentPage(RC()) + 1);
    const std::string before = Order();
    // The id and the flag go in and next is the expected answer. From a, selected objects only,
    // the walk reaches b. Nothing selected follows c, and an object of another page, an unknown id
    // and the view's own id all give 0.
    struct Row {
        ULONG id;
        WORD selected;
        ULONG next;
    } const rows[] = {
        {a->do_ID, 0, b->do_ID}, {b->do_ID, 0, c->do_ID}, {a->do_ID, 1, b->do_ID}, {b->do_ID, 1, c->do_ID},
        {c->do_ID, 1, 0},        {away->do_ID, 0, 0},     {999, 0, 0},            {view_->do_ID, 0, 0},
    };
    for (const Row &r : rows) EXPECT_EQ(T()->mft_NextObject(ad_.get(), r.id, r.selected), r.next) << r.id << "," << r.selected;
    EXPECT_EQ(T()->mft_FirstObject(ad_.get(), 0), a->do_ID);
    EXPECT_EQ(T()->mft_FirstObject(ad_.get(), 1), b->do_ID);
    // id 0 starts after the active object; without one nothing follows
    EXPECT_EQ(T()->mft_NextObject(ad_.get(), 0, 0), 0u);
    Activate(a);
    // a itself is not selected; it only marks the place the search starts from.
    EXPECT_EQ(T()->mft_NextObject(ad_.get(), 0, 1), b->do_ID);
    // Walking is a pure question: neither the order nor a selection mark may have changed.
    EXPECT_EQ(Order(), before);
}

// The objects' lists change under the walk: grouped members leave the current list, ungrouped ones come back
// and restacked ones are walked in their new order.
TEST_F(ObjMacros, WalkFollowsObjectsIntoAndOutOfGroups) {
    struct DocObject *a = Add(BOX_CLASS), *b = Add(BOX_CLASS), *c = Add(LINE_CLASS);
    // Follows the entries until they answer 0 and writes one letter for each object. An id that is
    // none of the three is taken for the group and written as g.
    auto walk = [&] {
        std::string s;
        for (ULONG id = T()->mft_FirstObject(ad_.get(), 0); id; id = T()->mft_NextObject(ad_.get(), id, 0))
            s += (id == a->do_ID ? "a" : id == b->do_ID ? "b" : id == c->do_ID ? "c" : "g");
        return s;
    };
    a->do_Flags |= DOBF_SELECTED;
    b->do_Flags |= DOBF_SELECTED;
    ASSERT_EQ(gob_app_GroupSelection(&wc_), 1);
    // a and b leave the list and their group is added at its end, so a b c becomes c and the
    // group.
    EXPECT_EQ(walk(), "cg");
    EXPECT_EQ(T()->mft_NextObject(ad_.get(), a->do_ID, 0), 0u) << "a member is not in the current list";
    EXPECT_FALSE(T()->mft_SelectObject(ad_.get(), b->do_ID, 0));
    ASSERT_EQ(gob_app_UngroupSelection(&wc_), 1);
    // The members come back at the end, in the order they had inside the group.
    EXPECT_EQ(walk(), "cab");
    // Clears whatever is still selected after ungrouping, so that the restacking below moves c
    // alone.
    gob_app_DeselectAll(ad_.get());
    ASSERT_TRUE(T()->mft_SelectObject(ad_.get(), c->do_ID, 0));
    ASSERT_EQ(gob_app_SelectionToFront(&wc_), 1);
    // The front is the end of the list and the back is its head, so c a b becomes a b c, and
    // sending c to the back restores c a b.
    EXPECT_EQ(walk(), "abc");
    ASSERT_EQ(gob_app_SelectionToBack(&wc_), 1);
    EXPECT_EQ(walk(), "cab");
    EXPECT_TRUE(T()->mft_ObjectToFront(ad_.get(), c->do_ID));
    EXPECT_EQ(walk(), "abc");
}

TEST_F(ObjMacros, CurrentObjectKinds) {
    // The shape variant splits one class into two kinds: a line gives 2 or 3, a box 4 or 5, an
    // ellipse 6 or 9.
    struct Row {
        CONST_STRPTR cls;
        ULONG variant;
        WORD kind;
    } const rows[] = {
        {LINE_CLASS, 0, 2}, {LINE_CLASS, 1, 3},    {BOX_CLASS, 0, 4},   {BOX_CLASS, 1, 5}, {ELLIPSE_CLASS, 0, 6},
        {ELLIPSE_CLASS, 1, 9}, {THING_CLASS, 0, 11}, {STORY_CLASS, 0, 12}, {PROBE_CLASS, 0, 0},
    };
    // 77 is no kind in the table, so finding it again shows that nothing was stored.
    WORD kind = 77;
    EXPECT_EQ(T()->mft_GetCurrentObject(ad_.get(), &kind), 0u);
    EXPECT_EQ(kind, 77);
    for (const Row &r : rows) {
        struct DocObject *o = Add(reinterpret_cast<CONST_STRPTR>(r.cls), {{DOBA_ShapeVariant, r.variant}});
        ASSERT_NE(o, nullptr);
        // Set after Add in every row, because a text frame may already have made itself active
        // while it was being made.
        Activate(o);
        kind = 77;
        // A class without a kind of its own still answers with its id; only the kind is 0, as in
        // the last row.
        EXPECT_EQ(T()->mft_GetCurrentObject(ad_.get(), &kind), o->do_ID) << r.cls;
        EXPECT_EQ(kind, r.kind) << r.cls << " " << r.variant;
        // Without a place for the kind the id is withheld too, although an object is active.
        EXPECT_EQ(T()->mft_GetCurrentObject(ad_.get(), nullptr), 0u);
    }
}

TEST_F(ObjMacros, TitlesNeedAnActiveObjectAndAText) {
    struct DocObject *a = Add(BOX_CLASS);
    EXPECT_FALSE(T()->mft_SetObjectTitle(ad_.get(), reinterpret_cast<CONST_STRPTR>("Figure 1")));
    Activate(a);
    // A null text is refused before the name is touched, so the object stays without one.
    EXPECT_FALSE(T()->mft_SetObjectTitle(ad_.get(), nullptr));
    EXPECT_EQ(a->do_Name, nullptr);
    EXPECT_TRUE(T()->mft_SetObjectTitle(ad_.get(), reinterpret_cast<CONST_STRPTR>("Figure 1")));
    ASSERT_NE(a->do_Name, nullptr);
    EXPECT_STREQ(reinterpret_cast<const char *>(a->do_Name), "Figure 1");
}

TEST_F(ObjMacros, TablesThroughTheActiveObject) {
    struct DocObject *box = Add(BOX_CLASS);
    struct DocObject *t = Add(THING_CLASS, {{THGA_Columns, 3}, {THGA_Rows, 4}});
    ASSERT_NE(t, nullptr);
    Thing(t)->widths[0] = 100;
    Thing(t)->widths[2] = 300;
    // not a table: counts read as 0, so nothing is inserted or set
    Activate(box);
    EXPECT_EQ(T()->mft_GetTableSize(ad_.get(), 0), 0);
    EXPECT_EQ(T()->mft_TableInsert(ad_.get(), 1, 2, 1, 720), 0);
    EXPECT_EQ(T()->mft_SetColumnWidth(ad_.get(), 1, 500), 0);
    EXPECT_EQ(T()->mft_SetActiveCell(ad_.get(), 1, 1), 0);

    Activate(t);
    // The last argument picks columns with 0 and rows with 1; the first argument after the window
    // data does the same in mft_TableInsert.
    EXPECT_EQ(T()->mft_GetTableSize(ad_.get(), 0), 3);
    EXPECT_EQ(T()->mft_GetTableSize(ad_.get(), 1), 4);
    EXPECT_EQ(T()->mft_TableInsert(ad_.get(), 0, 5, 2, 360), 7);
    EXPECT_EQ(Thing(t)->inserted, ULONG(THINGM_INSERTCOLUMNS));
    EXPECT_EQ(Thing(t)->position, 3);   // "before" - 2, as the table reads it
    EXPECT_EQ(Thing(t)->count, 2);
    EXPECT_EQ(Thing(t)->width, 360);
    EXPECT_EQ(T()->mft_TableInsert(ad_.get(), 1, 1, 1, 0), 7);
    EXPECT_EQ(Thing(t)->inserted, ULONG(THINGM_INSERTROWS));

    const struct {
        LONG column, width;
    } widths[] = {{0, 0}, {1, 100}, {3, 300}, {4, 0}, {-1, 0}, {0x7FFFFFFF, 0}};
    // Only 1 to 3 name a column here. 0, 4, -1 and the largest LONG answer 0, which is also what
    // column 2 would give, as its width is unset.
    for (auto w : widths) EXPECT_EQ(T()->mft_GetColumnWidth(ad_.get(), w.column), w.width) << w.column;

    // a column or cell outside the table sets nothing
    const struct {
        LONG column;
        LONG result;
    } sets[] = {{0, 0}, {4, 0}, {-5, 0}, {2, 1}};
    for (auto s : sets) {
        // The expected result doubles as the number of messages: a refused column must not reach
        // the table, and column 2 must reach it exactly once.
        LONG was = Thing(t)->sets;
        EXPECT_EQ(T()->mft_SetColumnWidth(ad_.get(), s.column, 555), s.result) << s.column;
        EXPECT_EQ(Thing(t)->sets - was, s.result) << s.column;
    }
    // Column 2 of the script is index 1 of the stored widths.
    EXPECT_EQ(Thing(t)->widths[1], 555);
    const struct {
        LONG row, column, result;
    } cells[] = {{0, 1, 0}, {1, 0, 0}, {5, 1, 0}, {1, 4, 0}, {4, 3, 1}};
    for (auto c : cells) {
        // -9 is no cell, so finding it again shows that a refused call stored nothing. The table
        // has 4 rows and 3 columns: 5,1 and 1,4 are just outside, while 4,3 is the last cell and
        // is stored as 3,2.
        Thing(t)->cell[0] = Thing(t)->cell[1] = -9;
        EXPECT_EQ(T()->mft_SetActiveCell(ad_.get(), c.row, c.column), c.result) << c.row << "," << c.column;
        EXPECT_EQ(Thing(t)->cell[0], c.result ? c.row - 1 : -9);
        EXPECT_EQ(Thing(t)->cell[1], c.result ? c.column - 1 : -9);
    }
    // Start values that differ from the cell read later. A missing pointer for either one refuses
    // the whole call, and the other stays as it was.
    LONG row = 5, column = 5;
    EXPECT_FALSE(T()->mft_GetActiveCell(ad_.get(), nullptr, &column));
    EXPECT_FALSE(T()->mft_GetActiveCell(ad_.get(), &row, nullptr));
    EXPECT_EQ(column, 5);
    EXPECT_FALSE(T()->mft_GetActiveCell(ad_.get(), &row, &column));   // no cell is being edited
    Thing(t)->attr10 = 1;
    Thing(t)->cell[0] = 2;
    Thing(t)->cell[1] = 1;
    ASSERT_TRUE(T()->mft_GetActiveCell(ad_.get(), &row, &column));
    // Reading and setting count differently: storing row 2 takes a call of mft_SetActiveCell with
    // row 3, yet it is read back as 2.
    EXPECT_EQ(row, 2);   // as stored, from 0
    EXPECT_EQ(column, 1);
}

TEST_F(ObjMacros, OnlyATextFrameIsMadeActiveWithTheTextTool) {
    struct DocObject *box = Add(BOX_CLASS), *story = Add(STORY_CLASS);
    Activate(nullptr);   // a new frame makes itself the active object
    EXPECT_EQ(T()->mft_MakeFrameActive(ad_.get()), 0);
    Activate(box);
    EXPECT_EQ(T()->mft_MakeFrameActive(ad_.get()), 0);
    // A refused call leaves the tool alone; only the accepted one below changes it to the text
    // tool.
    EXPECT_EQ(ad_->ad_ObjectMode, 1);
    Activate(story);
    EXPECT_EQ(T()->mft_MakeFrameActive(ad_.get()), 1);
    EXPECT_EQ(ad_->ad_ObjectMode, 0);
    // the real frame took the activation: it is the active object, its handler registered
    EXPECT_EQ(Holder()->doh_ActiveObject, story);
}

TEST_F(ObjMacros, ChoosingNeedsAnObjectOfTheCurrentList) {
    struct DocObject *a = Add(BOX_CLASS);
    // On the next page but still linked in the same list, so being in the list is not enough to be
    // chosen.
    struct DocObject *away = Add(BOX_CLASS);
    dob_SetPage(away, rc_CurrentPage(RC()) + 1);
    const std::string before = Order();
    // Starts with the text tool, so a refused choice that switched tools would show.
    ad_->ad_ObjectMode = 0;
    for (ULONG id : {away->do_ID, ULONG(999), view_->do_ID}) EXPECT_FALSE(T()->mft_SelectObject(ad_.get(), id, 0)) << id;
    EXPECT_EQ(ad_->ad_ObjectMode, 0);
    EXPECT_EQ(Order(), before);
    // the text tool gives way to the pointer tool
    EXPECT_TRUE(T()->mft_SelectObject(ad_.get(), a->do_ID, 0));
    EXPECT_EQ(ad_->ad_ObjectMode, 1);
    // Id 0 stands for the active object, which is a since the choice just before.
    EXPECT_TRUE(T()->mft_SelectObject(ad_.get(), 0, 0));
}

// "multiple" adds the object to those selected, as a shift press does; without it the object is selected alone
TEST_F(ObjMacros, ChoosingWithMultipleAddsToTheSelection) {
    struct DocObject *a = Add(BOX_CLASS), *b = Add(BOX_CLASS), *c = Add(LINE_CLASS);
    ASSERT_TRUE(T()->mft_SelectObject(ad_.get(), a->do_ID, 0));
    ASSERT_TRUE(T()->mft_SelectObject(ad_.get(), c->do_ID, 1));
    const std::string both = std::to_string(a->do_ID) + "* " + std::to_string(b->do_ID) + " " + std::to_string(c->do_ID) + "* ";
    EXPECT_EQ(Order(), both);
    // The object chosen last becomes the active one, while a stays selected beside it.
    EXPECT_EQ(Holder()->doh_ActiveObject, c);
    EXPECT_EQ(T()->mft_FirstObject(ad_.get(), 1), a->do_ID);
    // b lies between the two but is not selected, so the walk over selected objects steps over it.
    EXPECT_EQ(T()->mft_NextObject(ad_.get(), a->do_ID, 1), c->do_ID);
    EXPECT_EQ(T()->mft_NextObject(ad_.get(), c->do_ID, 1), 0u);
    // Without "multiple" the marks on a and c are taken away before b gets its own.
    ASSERT_TRUE(T()->mft_SelectObject(ad_.get(), b->do_ID, 0));
    EXPECT_EQ(Order(), std::to_string(a->do_ID) + " " + std::to_string(b->do_ID) + "* " + std::to_string(c->do_ID) + " ");
}

// the object's own rectangle
struct Rect32 RectOf(struct DocObject *o) {
    struct Rect32 r = {};
    // The rectangle is too large for a single answer value, so its address travels in the tag and
    // the object fills it in.
    const struct TagItem get[] = {{DOBA_Rect, IPTR(&r)}, {TAG_DONE, 0}};
    struct ShellOpGet og = {OM_GET, const_cast<struct TagItem *>(get)};
    DoShellMethodA(o, &og);
    return r;
}

TEST_F(ObjMacros, MadeObjectsArePlacedAndAddedAtTheEnd) {
    struct DocObject *first = Add(BOX_CLASS);
    // -1 asks for an automatic place or size for that value alone; the others are taken as given.
    // The final 1 asks for an arrow.
    const ULONG line = T()->mft_DrawLine(ad_.get(), -1, 2000, 1440, 0, 1);
    ASSERT_NE(line, 0u);
    struct DocObject *o = rc_ObjectById(RC(), line);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->do_Page, rc_CurrentPage(RC()));
    EXPECT_EQ(dob_Get(o, LINEA_Arrow), 1u);
    // Only the x position is given, so it has to come back as 720 while the other three take the
    // automatic values. The final 1 selects the second shape variant.
    const ULONG box = T()->mft_DrawBox(ad_.get(), 720, -1, -1, -1, 1);
    ASSERT_NE(box, 0u);
    struct DocObject *b = rc_ObjectById(RC(), box);
    struct Rect32 r = RectOf(b);
    EXPECT_EQ(r.x, 720);
    EXPECT_EQ(r.y, MFT_AUTO_OFFSET);   // the visible area starts at the top left
    EXPECT_EQ(r.w, MFT_AUTO_SIZE);
    EXPECT_EQ(r.h, MFT_AUTO_SIZE);
    EXPECT_EQ(dob_Get(b, DOBA_ShapeVariant), 1u);
    const ULONG oval = T()->mft_DrawOval(ad_.get(), 100, 200, 300, 400, 0);
    ASSERT_NE(oval, 0u);
    r = RectOf(rc_ObjectById(RC(), oval));
    EXPECT_EQ(r.x, 100);
    EXPECT_EQ(r.w, 300);
    EXPECT_EQ(r.h, 400);
    const std::string order = std::to_string(first->do_ID) + " " + std::to_string(line) + " " + std::to_string(box) +
                              " " + std::to_string(oval) + "* ";
    EXPECT_EQ(Order(), order) << "each made object the only one selected";
    // A set keeps equal ids once, so a size of 4 proves that all four differ.
    std::set<ULONG> ids = {first->do_ID, line, box, oval};
    EXPECT_EQ(ids.size(), 4u);
}

// Arguments no object can hold answer 0 and leave the list and the ids as they were.
TEST_F(ObjMacros, HostileArgumentsMakeNothing) {
    Add(BOX_CLASS);
    const std::string before = Order();
    // Kept to show that a refused call does not use up an id either.
    const ULONG lastId = Holder()->doh_LastID;
    const LONG big = 0x7FFFFFFF, edge = MFT_COORD_LIMIT;
    // Each row spoils one value and keeps the others harmless. The limit itself is included, and
    // so is the lowest LONG, whose negation does not fit a LONG and would slip past a test on the
    // absolute value.
    const LONG rects[][4] = {{big, 0, 10, 10}, {0, -big, 10, 10}, {0, 0, big, 10},  {0, 0, 10, -big},
                             {edge, 0, 10, 10}, {0, edge, 0, 1},  {LONG(0x80000000), 0, 1, 1}};
    for (auto &q : rects) {
        EXPECT_EQ(T()->mft_DrawLine(ad_.get(), q[0], q[1], q[2], q[3], 0), 0u) << q[0] << "," << q[1];
        EXPECT_EQ(T()->mft_DrawBox(ad_.get(), q[0], q[1], q[2], q[3], 0), 0u);
        EXPECT_EQ(T()->mft_DrawOval(ad_.get(), q[0], q[1], q[2], q[3], 0), 0u);
        EXPECT_EQ(T()->mft_DrawTextBlock(ad_.get(), q[0], q[1], q[2], q[3], reinterpret_cast<CONST_STRPTR>("x")), 0u);
    }
    EXPECT_EQ(T()->mft_DrawTextBlock(ad_.get(), 0, 0, 10, 10, nullptr), 0u);
    EXPECT_EQ(T()->mft_InsertImage(ad_.get(), nullptr, -1, -1, -1, -1, 0), 0u);
    // A well-formed call can still fail late, when the picture cannot be found; that must leave no
    // half-made object in the list.
    EXPECT_EQ(T()->mft_InsertImage(ad_.get(), reinterpret_cast<CONST_STRPTR>("RAM:no such picture"), 0, 0, -1, -1, 1),
              0u);
    // A start point too far out opens no path, so nothing is left waiting for an end.
    EXPECT_FALSE(T()->mft_StartPath(ad_.get(), big, 0));
    EXPECT_EQ(Order(), before);
    EXPECT_EQ(Holder()->doh_LastID, lastId);
}

TEST_F(ObjMacros, FrontAndBack) {
    struct DocObject *a = Add(BOX_CLASS), *b = Add(BOX_CLASS), *c = Add(BOX_CLASS);
    // Builds the text Order would give for these objects when none of them is selected.
    auto order = [&](std::initializer_list<struct DocObject *> l) {
        std::string s;
        for (auto *o : l) s += std::to_string(o->do_ID) + " ";
        return s;
    };
    const std::string chosen = std::to_string(a->do_ID) + "* ";   // the object named is selected alone
    EXPECT_TRUE(T()->mft_ObjectToFront(ad_.get(), a->do_ID));
    // a moves behind b and c, because the end of the list is the front.
    EXPECT_EQ(Order(), order({b, c}) + chosen);
    EXPECT_TRUE(T()->mft_ObjectToBack(ad_.get(), a->do_ID));
    EXPECT_EQ(Order(), chosen + order({b, c}));
    EXPECT_FALSE(T()->mft_ObjectToFront(ad_.get(), 999));
    gob_app_DeselectAll(ad_.get());
    // Id 0 means the active object here as well. Deselecting left none, so the call is refused.
    EXPECT_FALSE(T()->mft_ObjectToBack(ad_.get(), 0));   // no active object
    Activate(b);
    EXPECT_TRUE(T()->mft_ObjectToBack(ad_.get(), 0));
    // Moving by id 0 carries b to the head of the list but selects nothing: unlike the calls with
    // an id above, no mark appears.
    EXPECT_EQ(Order(), order({b, a, c}));
}

TEST_F(ObjMacros, PathsOpenExtendAndEndOnce) {
    // Without an open path, adding to it and ending it are all refused.
    EXPECT_FALSE(T()->mft_PathLineTo(ad_.get(), 10, 10));
    EXPECT_FALSE(T()->mft_PathCurveTo(ad_.get(), 1, 1, 2, 2, 3, 3));
    EXPECT_EQ(T()->mft_EndPath(ad_.get(), 0), 0u);
    ASSERT_TRUE(T()->mft_StartPath(ad_.get(), 1000, 1000));
    EXPECT_EQ(T()->mft_EndPath(ad_.get(), 1), 0u);   // nothing drawn yet: the path stays open
    EXPECT_EQ(Order(), "");
    ASSERT_TRUE(T()->mft_PathLineTo(ad_.get(), 2000, 1000));
    ASSERT_TRUE(T()->mft_PathCurveTo(ad_.get(), 2000, 1500, 1800, 2000, 1500, 2000));
    // The refusal drops only this line; the path stays open and can still be ended with what it
    // already holds.
    EXPECT_FALSE(T()->mft_PathLineTo(ad_.get(), LONG(0x7FFFFFFF), 0));   // too far from the origin
    const ULONG id = T()->mft_EndPath(ad_.get(), 1);
    ASSERT_NE(id, 0u);
    struct DocObject *d = rc_ObjectById(RC(), id);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(dob_Get(d, DOBA_Type), ULONG(OT_DRAW));
    EXPECT_EQ(dob_Get(d, DRAWA_Closed), 1u);
    // The rectangle is worked out from the path, which starts at 1000 and goes right, so its left
    // edge may not lie further right than that.
    EXPECT_EQ(RectOf(d).x <= 1000, true);
    EXPECT_EQ(Order(), std::to_string(id) + "* ");
    // Ending closes the path for good: adding to it or ending it again answers as if none had been
    // started.
    EXPECT_FALSE(T()->mft_PathLineTo(ad_.get(), 10, 10));
    EXPECT_EQ(T()->mft_EndPath(ad_.get(), 1), 0u);

    // closing on the origin adds no line back to it
    auto closedLength = [&](LONG lastX, LONG lastY) {
        EXPECT_TRUE(T()->mft_StartPath(ad_.get(), 500, 500));
        EXPECT_TRUE(T()->mft_PathLineTo(ad_.get(), 900, 500));
        EXPECT_TRUE(T()->mft_PathLineTo(ad_.get(), lastX, lastY));
        // Measured just before the end, so the difference is only what closing appended. The
        // buffer's length can still be read after the path has ended.
        const WORD before = RC()->rc_MacroPath.pb_Length;
        EXPECT_NE(T()->mft_EndPath(ad_.get(), 1), 0u);
        return RC()->rc_MacroPath.pb_Length - before;
    };
    // The first path already ends on its origin 500,500. The second ends on 700,900 and needs a
    // line back, so its closing has to add more.
    const int atOrigin = closedLength(500, 500), away = closedLength(700, 900);
    EXPECT_GT(away, atOrigin);
}

// A table of the document's table settings at the place, the only one added, with a fresh id.
TEST_F(ObjMacros, TablesMadeAtThePlace) {
    struct DocObject *first = Add(BOX_CLASS);
    // Columns, rows and width come from the document's settings; the call itself gives only the
    // place.
    ad_->ad_Prefs.dp_TablePrefs.tp_Columns = 3;
    ad_->ad_Prefs.dp_TablePrefs.tp_Rows = 2;
    ad_->ad_Prefs.dp_TablePrefs.tp_ColumnWidth = 720;
    const ULONG id = T()->mft_CreateTable(ad_.get(), 1440, 2880);
    ASSERT_NE(id, 0u);
    struct DocObject *t = rc_ObjectById(RC(), id);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(dob_Get(t, DOBA_Type), ULONG(OT_TABLE));
    EXPECT_EQ(RectOf(t).x, 1440);
    EXPECT_EQ(RectOf(t).y, 2880);
    const std::string made = std::to_string(first->do_ID) + " " + std::to_string(id) + "* ";   // selected alone
    EXPECT_EQ(Order(), made);
    // A place no object can have is refused before anything is added, so the table made above also
    // stays selected.
    EXPECT_EQ(T()->mft_CreateTable(ad_.get(), 0x7FFFFFFF, 0), 0u);
    EXPECT_EQ(Order(), made);
}

// A window without an object layer answers every entry with 0.
TEST_F(ObjMacros, NoHolderNoObjects) {
    struct DocObject *a = Add(BOX_CLASS);
    Activate(a);
    // The holder is only set aside and put back at the end, since the tear-down still has to
    // delete it. The checks between do not stop the test on failure, so the last line is reached.
    APTR holder = ad_->ad_ObjectHolder;
    ad_->ad_ObjectHolder = nullptr;
    WORD kind = 3;
    LONG row, column;
    EXPECT_EQ(T()->mft_GetCurrentObject(ad_.get(), &kind), 0u);
    EXPECT_EQ(T()->mft_FirstObject(ad_.get(), 0), 0u);
    // The id belongs to an object that still exists, so the 0 comes from the absent holder and not
    // from an unknown id.
    EXPECT_EQ(T()->mft_NextObject(ad_.get(), a->do_ID, 0), 0u);
    EXPECT_FALSE(T()->mft_SelectObject(ad_.get(), a->do_ID, 0));
    EXPECT_FALSE(T()->mft_SetObjectTitle(ad_.get(), reinterpret_cast<CONST_STRPTR>("x")));
    EXPECT_EQ(T()->mft_GetTableSize(ad_.get(), 0), 0);
    EXPECT_FALSE(T()->mft_GetActiveCell(ad_.get(), &row, &column));
    EXPECT_EQ(T()->mft_MakeFrameActive(ad_.get()), 0);
    ad_->ad_ObjectHolder = holder;
}

} // namespace
} // namespace dob_test
