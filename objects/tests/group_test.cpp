// Groups and views over probe members: geometry, drawing and printing shifted into the members' coordinates,
// run-around, writing, drags about the origin, undo states, ungrouping, broadcasts; the views of the layers.
#include "probe_class.h"

#include "graphics/path.h"
#include "objects/box.h"
#include "objects/memberindex.h"
#include "objects/drawing.h"
#include "objects/group.h"
#include "objects/line.h"
#include "objects/txtbox.h"
#include "sections/section.h"

#include "plat/calllog.h"
#include "plat/iffparse.h"

#include <gtest/gtest.h>

#include "../../fileio/fuzz/memiff.h"
#include "fileio/docread.h"
#include "objects/objrecord.h"

#include <functional>
#include <string>
#include <vector>

namespace dob_test {
namespace {

// Puts probes and real drawing classes into groups and views, sends the container a message and
// checks what reached the members and what came back. Members keep their places relative to the
// container's origin, so most expected numbers are a document position with that origin taken off
// or put back. The run-around tests work out the expected answer by asking the members one after
// another and compare it with the container's own. The fixture disposes the objects it still has
// on its list; Add takes a member off that list because its container disposes it from then on.
class Groups : public RootFixture {
protected:
    struct DocObject *Group(LONG ox, LONG oy, std::initializer_list<struct DocObject *> members = {}) {
        const struct TagItem tags[] = {{DOBA_Document, IPTR(ad_.get())}, {DOBA_Left, IPTR(ox)},
                                       {DOBA_Top, IPTR(oy)}, {TAG_DONE, 0}};
        auto *g = static_cast<struct DocObject *>(NewShellObjectA(nullptr, DOBGROUP_CLASS, tags));
        if (!g) return nullptr;
        made_.push_back(g);
        for (struct DocObject *m : members) Add(g, m);
        return g;
    }
    // a member belongs to its group from now on: the group disposes it
    void Add(APTR g, struct DocObject *m) {
        Forget(m);
        struct dobMember add = {DOBM_ADDMEMBER, m};
        Send(g, &add);
        // Sent after each addition, so the device rectangles checked later are those at 72 dpi
        // with the new member counted in. At that resolution ten document units make one pixel:
        // 720 units are 72 pixels.
        struct dobSetDevice dev = {DOBM_SETDEVICE, 0, 72, 72};
        Send(g, &dev);
    }
    ProbeData *P(APTR o) { return probeOf(probe_, o); }
    // Reads the instance data of the group class, so the object must be a group or built on one;
    // the views' tests use it on a view as well.
    static struct GroupData *G(APTR g) { return static_cast<struct GroupData *>(SHELL_INST_DATA(gob_Classes[GOB_GROUP], g)); }
};

TEST_F(Groups, RectangleOutlineAndDevice) {
    struct DocObject *g = Group(1000, 500);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->do_Rect.x, 1000);   // no members: the origin and 1 x 1
    EXPECT_EQ(g->do_Rect.y, 500);
    EXPECT_EQ(g->do_Rect.w, 1);
    EXPECT_EQ(g->do_Rect.h, 1);
    Add(g, Probe({100, 200, 300, 100}));
    Add(g, Probe({-50, 250, 100, 400}));
    // The members span -50 to 400 across and 200 to 650 down in the group's coordinates. With the
    // origin (1000, 500) added, that is 950 to 1400 and 700 to 1150, hence 450 by 450.
    EXPECT_EQ(g->do_Rect.x, 950);
    EXPECT_EQ(g->do_Rect.y, 700);
    EXPECT_EQ(g->do_Rect.w, 450);
    EXPECT_EQ(g->do_Rect.h, 450);
    EXPECT_EQ(g->do_DevRect.x, 95);
    EXPECT_EQ(G(g)->gd_DevOrigin.x, 100);
    EXPECT_EQ(G(g)->gd_DevOrigin.y, 50);
    // The size is two numbers, written through the pointer in the tag, so the OM_GET message is
    // built by hand here instead of using dob_Get, which hands back a single value.
    LONG size[2] = {};
    const struct TagItem tags[] = {{DOBA_Size, IPTR(size)}, {TAG_DONE, 0}};
    struct ShellOpGet get = {OM_GET, const_cast<struct TagItem *>(tags)};
    Send(g, &get);
    EXPECT_EQ(size[0], 450);
    EXPECT_EQ(size[1], 450);
    EXPECT_EQ(LONG(dob_Get(g, DOBA_SettingsKind)), SK_GROUP);
    EXPECT_EQ(dob_Get(g, DOBA_Type), IPTR(OT_GROUP));
    EXPECT_EQ(g->do_Flags & DOBF_TURNS, DOBF_TURNS);
    auto *pa = reinterpret_cast<struct PointArray *>(dob_Get(g, DOBA_Outline));
    ASSERT_NE(pa, nullptr);
    ASSERT_EQ(pa->pa_Count, 5);
    // The four corners run round from the top left, 1400 being 950 + 450 and 1150 being 700 + 450.
    // The fifth point is the group's origin, which here lies outside the rectangle.
    const struct GeoPoint want[5] = {{950, 700}, {1400, 700}, {1400, 1150}, {950, 1150}, {1000, 500}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(pa->pa_Doc[i].x, want[i].x) << i;
        EXPECT_EQ(pa->pa_Doc[i].y, want[i].y) << i;
    }
    // a new resolution reaches the members first, then the device origin follows
    gob_app_SetResolution(&wc_, ad_.get(), 144, 144);
    struct dobSetDevice dev = {DOBM_SETDEVICE, 0, 144, 144};
    Send(g, &dev);
    // 1000 units at 144 dpi are 200 pixels. The first member's own 100 units become 20 and not
    // 220, because its device rectangle too is relative to the group.
    EXPECT_EQ(G(g)->gd_DevOrigin.x, 200);
    auto *first = reinterpret_cast<struct DocObject *>(G(g)->gd_Members.mlh_Head);
    EXPECT_EQ(first->do_DevRect.x, 20);
}

TEST_F(Groups, DrawingAndPrintingShiftIntoTheMembers) {
    struct DocObject *near = Probe({0, 0, 720, 720});
    struct DocObject *far = Probe({7200, 7200, 720, 720});
    struct DocObject *gone = Probe({0, 0, 720, 720}, {{DOBA_Page, DOB_PAGE_DELETED}});
    struct DocObject *g = Group(720, 1440, {near, far, gone});
    // The area is in pixels. Less the device origin (72, 144) it starts at (-22, -44) and ends at
    // (78, 56) for the members: the near one, 72 pixels square at the origin, is met, the far one
    // at 720 is not.
    struct dobDraw draw = {DOBM_DRAW, nullptr, {50, 100, 100, 100}, {0, 0}, nullptr};
    Send(g, &draw);
    EXPECT_EQ(P(near)->draws, 1);
    EXPECT_EQ(P(near)->area.x, -22);   // device origin (72, 144)
    EXPECT_EQ(P(near)->area.y, -44);
    EXPECT_EQ(P(far)->draws, 0);
    EXPECT_EQ(P(gone)->draws, 0);      // a deleted member is not drawn where it was
    EXPECT_EQ(draw.dd_Area.x, 50);     // given back as it came
    EXPECT_EQ(draw.dd_Area.y, 100);
    // The print clip is in document units, so the whole origin (720, 1440) comes off it. For the
    // members it then ends at 6480 across and 5760 down, short of the far one at 7200.
    struct dobPrintPS ps = {DOBM_PRINTPS, nullptr, {0, 0, 7200, 7200}};
    Send(g, &ps);
    EXPECT_EQ(P(near)->prints, 1);
    EXPECT_EQ(P(near)->clip.x, -720);
    EXPECT_EQ(P(near)->clip.y, -1440);
    EXPECT_EQ(P(far)->prints, 0);
    EXPECT_EQ(P(gone)->prints, 0);     // a deleted member stays off the paper
    EXPECT_EQ(ps.dp_Clip.x, 0);
}

// Writing counts and sends only members that are not deleted; a failing record stops the walk.
TEST_F(Groups, WritingLeavesDeletedMembersOut) {
    struct DocObject *a = Probe({0, 0, 10, 10});
    struct DocObject *gone = Probe({0, 0, 10, 10}, {{DOBA_Page, DOB_PAGE_DELETED}});
    struct DocObject *b = Probe({0, 0, 10, 10});
    struct DocObject *g = Group(0, 0, {a, gone, b});
    ULONG counter = 0;
    MemIFF m;
    struct IFFHandle *iff = m.open(IFFF_WRITE);
    ASSERT_NE(iff, nullptr);
    // Records are chunks and need an open FORM round them. Its size is not known yet; it is
    // settled when the chunk is popped, so PopChunk has to come before the handle is closed and
    // the bytes are counted.
    ASSERT_EQ(PushChunk(iff, ID_QVRT, ID_FORM, IFFSIZE_UNKNOWN), 0);
    struct dobWrite w = {DOBM_WRITE, iff, DOBWRITE_DOCUMENT, &counter};
    EXPECT_EQ(Send(g, &w), 0u);
    PopChunk(iff);
    MemIFF::close(iff);
    EXPECT_EQ(counter, 3u);   // the group and its two members
    // 12 bytes are the FORM's identifier, size and type; each of the three records adds its 8-byte
    // chunk header and a body of GINF_SIZE.
    EXPECT_EQ(m.bytes.size(), size_t(12 + 3 * (8 + GINF_SIZE)));
    EXPECT_EQ(LONG(dob_Get(g, GRPA_MemberCount)), 2);
    // The group's record comes before its members', so its body starts at 12 + 8 = 20 and this
    // byte is number 365 of the output.
    EXPECT_EQ(m.bytes[12 + 8 + 345], 2);   // the stored count
    // a record that cannot be written stops the walk: a handle that refuses every chunk
    struct IFFHandle *shut = m.open(IFFF_WRITE);
    ASSERT_NE(shut, nullptr);
    counter = 0;
    struct dobWrite refused = {DOBM_WRITE, shut, DOBWRITE_DOCUMENT, &counter};
    EXPECT_NE(Send(g, &refused), 0u);   // no FORM open: the group's own record fails
    // The group takes its number before its record is tried, hence 1. Had the walk gone on to the
    // members, the counter would stand higher.
    EXPECT_EQ(counter, 1u);
    MemIFF::close(shut);
}

TEST_F(Groups, RunAroundSkipsDeletedMembersAndStopsWhenFull) {
    // The deleted member covers the line's whole width; if it were asked, it would change the
    // result expected below.
    struct DocObject *gone = Probe({0, 0, 7200, 100}, {{DOBA_WrapMode, DOBWRAP_LEFT}, {DOBA_Page, DOB_PAGE_DELETED}});
    struct DocObject *left = Probe({-600, 0, 1000, 100}, {{DOBA_WrapMode, DOBWRAP_LEFT}});
    struct DocObject *g = Group(500, 0, {gone, left});
    struct dobWrapSpan w = {DOBM_WRAPSPAN, {0, 0, 7200, 50}, 0, 7200};
    EXPECT_EQ(Send(g, &w), 1u);
    // In the group's coordinates the line runs from -500 to 6700 and the member from -600 to 400.
    // Nothing remains to the left of it, so the text starts at 400, which is 900 with the origin's
    // 500 put back.
    EXPECT_EQ(w.dw_Left, 900);    // the member's right edge, back in the line's coordinates
    EXPECT_EQ(w.dw_Right, 7200);
    EXPECT_EQ(w.dw_Line.x, 0);
    // an empty span asks no member
    struct dobWrapSpan full = {DOBM_WRAPSPAN, {0, 0, 7200, 50}, 3000, 3000};
    EXPECT_EQ(Send(g, &full), 0u);
    // a line the group does not meet
    struct dobWrapSpan below = {DOBM_WRAPSPAN, {0, 5000, 7200, 50}, 0, 7200};
    EXPECT_EQ(Send(g, &below), 0u);
}

// The group answers a line as asking each member in turn would, whatever it leaves unasked: every drawing
// class by box and by contour with a distance, turned and sheared, one that does not wrap, a nested group, over
// lines swept down past all of them.
TEST_F(Groups, RunAroundAnswersAsAskingEveryMember) {
    // Objects go on the fixture's list as soon as they are made, so an assertion that ends the
    // test early does not leak them. Add takes them off again when they join the group.
    auto make = [&](CONST_STRPTR cls, std::initializer_list<struct TagItem> more) {
        std::vector<struct TagItem> tags = {{DOBA_Document, IPTR(ad_.get())}};
        tags.insert(tags.end(), more.begin(), more.end());
        tags.push_back({TAG_DONE, 0});
        auto *o = static_cast<struct DocObject *>(NewShellObjectA(nullptr, cls, tags.data()));
        if (o) made_.push_back(o);
        return o;
    };
    auto cls = [](const char *name) { return reinterpret_cast<CONST_STRPTR>(name); };
    const struct Rect32 boxR = {0, 0, 900, 400}, ovalR = {2000, 300, 800, 600}, lineR = {400, 900, 1600, 500};
    const struct Rect32 innerR = {0, 0, 500, 300};
    struct PathBuffer figure = {};
    ASSERT_TRUE(path_InitBuffer(RC(), &figure));
    path_MoveTo(RC(), &figure, 0, 0);
    path_LineTo(RC(), &figure, 1200, 300);
    path_LineTo(RC(), &figure, 200, 700);
    struct TypePrefs type = {};
    type.tp_Size = 24;
    type.tp_Width = 100;
    // Together with the rotation of 25 on the text block below, this gives the member whose
    // outline is both turned and sheared.
    type.tp_Oblique = 12;
    const std::vector<struct DocObject *> members = {
        make(cls(BOX_CLASS), {{DOBA_Rect, IPTR(&boxR)}, {DOBA_WrapMode, DOBWRAP_LEFT}}),
        make(cls(ELLIPSE_CLASS), {{DOBA_Rect, IPTR(&ovalR)}, {DOBA_WrapMode, DOBWRAP_CONTOUR}, {DOBA_WrapDistance, 90}}),
        make(cls(DRAW_CLASS), {{DOBA_Left, 3500}, {DOBA_Top, 1400}, {DRAWA_Path, IPTR(&figure)}, {DOBA_LineWeight, 20},
                               {DOBA_WrapMode, DOBWRAP_CONTOUR | DOBWRAP_RIGHT}, {DOBA_WrapDistance, 60}}),
        make(cls(LINE_CLASS), {{DOBA_Rect, IPTR(&lineR)}, {DOBA_LineWeight, 40}, {DOBA_WrapMode, DOBWRAP_CONTOUR},
                               {DOBA_WrapDistance, 40}}),
        make(cls(TXTBOX_CLASS), {{TXBA_TypeSpec, IPTR(&type)}, {TXBA_Text, IPTR("leaning")}, {DOBA_Left, 5000},
                                 {DOBA_Top, 2200}, {DOBA_Width, 1000}, {DOBA_Height, 300}, {DOBA_Rotation, 25},
                                 {DOBA_WrapMode, DOBWRAP_CONTOUR}, {DOBA_WrapDistance, 200}}),
        make(cls(BOX_CLASS), {{DOBA_Rect, IPTR(&boxR)}, {DOBA_Top, 2600}}),   // does not wrap
        Group(6000, 2900, {make(cls(ELLIPSE_CLASS), {{DOBA_Rect, IPTR(&innerR)}, {DOBA_WrapMode, DOBWRAP_CONTOUR},
                                                     {DOBA_WrapDistance, 30}})}),
    };
    // The path is freed before the first line is asked about, so the drawing has to answer from
    // points of its own.
    path_FreeBuffer(RC(), &figure);
    for (struct DocObject *m : members) ASSERT_NE(m, nullptr);
    struct DocObject *g = Group(300, 200);
    for (struct DocObject *m : members) Add(g, m);
    int narrowed = 0;
    // The step of 7 is less than the line's height of 40, so neighbouring lines overlap and no
    // member can slip through between two of them. The sweep makes 586 lines, from -300 to 3795.
    for (LONG y = -300; y < 3800; y += 7) {
        SCOPED_TRACE(y);
        const struct Rect32 line = {0, y, 7200, 40};
        struct dobWrapSpan asked = {DOBM_WRAPSPAN, line, 0, 7200};
        const IPTR answer = Send(g, &asked);
        // every member asked in turn, in the members' coordinates, until nothing is left
        struct dobWrapSpan each = {DOBM_WRAPSPAN, {line.x - 300, line.y - 200, line.w, line.h}, -300, 6900};
        IPTR want = 0;
        // One message passes from member to member, so each narrows what those before it have
        // left. The order therefore counts, and once the span is empty nobody further is asked.
        for (struct DocObject *m : members)
            if (each.dw_Left < each.dw_Right && Send(m, &each)) want = 1;
        EXPECT_EQ(answer, want);
        // The members answered relative to the origin (300, 200), so 300 is added to both ends
        // before they are compared with the group's answer in document coordinates.
        EXPECT_EQ(asked.dw_Left, each.dw_Left + 300);
        EXPECT_EQ(asked.dw_Right, each.dw_Right + 300);
        narrowed += answer ? 1 : 0;
    }
    // Two answers that are both "not narrowed" would also be equal. More than 200 of the 586 lines
    // have to be narrowed for the comparison to mean something.
    EXPECT_GT(narrowed, 200) << "the sweep meets the members";
}

TEST_F(Groups, MovesChangeTheOriginResizesReachTheMembers) {
    struct DocObject *m = Probe({100, 100, 200, 200});
    struct DocObject *g = Group(1000, 1000, {m});
    struct dobDrag drag = {DOBM_DRAGMOVE, Drag()};
    // Both drags write to the fixture's one transform through this reference. It is cleared before
    // each, so that nothing of the move is left in the resize.
    struct GeoTransform &tf = Drag()->ds_Transform;
    tf = {};
    tf.mode = DTM_MOVE;
    // The pointer goes 300 to the right and 500 down, which takes the origin from (1000, 1000) to
    // (1300, 1500).
    tf.oldX = 1100, tf.oldY = 1100, tf.newX = 1400, tf.newY = 1600;
    Send(g, &drag);
    drag.MethodID = DOBM_DRAGEND;
    Send(g, &drag);
    EXPECT_EQ(dob_Get(g, DOBA_Left), IPTR(1300));
    EXPECT_EQ(dob_Get(g, DOBA_Top), IPTR(1500));
    EXPECT_EQ(m->do_Rect.x, 100);   // the member's own place is unchanged
    EXPECT_EQ(m->do_Rect.y, 100);
    // doubling about the group's top left (the origin's place in the group) doubles the member about the origin
    tf = {};
    tf.mode = DTM_RESIZE;
    tf.anchorX = 1300, tf.anchorY = 1500;
    // Measured from the anchor, the pointer goes from 300 to 600 in both directions, a factor of
    // 2. The anchor is (0, 0) to the member, so its place 100 becomes 200 and its width 200
    // becomes 400.
    tf.oldX = 1600, tf.oldY = 1800, tf.newX = 1900, tf.newY = 2100;
    drag.MethodID = DOBM_DRAGMOVE;
    Send(g, &drag);
    drag.MethodID = DOBM_DRAGEND;
    Send(g, &drag);
    EXPECT_EQ(m->do_Rect.x, 200);
    EXPECT_EQ(m->do_Rect.w, 400);
    EXPECT_EQ(dob_Get(g, DOBA_Left), IPTR(1300));   // the anchor stays
    EXPECT_EQ(tf.anchorX, 1300);                   // the drag is given back unchanged
    EXPECT_EQ(tf.oldX, 1600);
}

// A state holds the origin and the members' own states: restored it swaps both, restored again it swaps back.
TEST_F(Groups, UndoStatesCarryTheMembers) {
    struct DocObject *m = Probe({100, 100, 200, 200}, {{DOBA_Page, 7}});
    struct DocObject *g = Group(1000, 1000, {m});
    // Counted once the group and its member exist, so that a later equal count means the blocks
    // taken for a state have all gone back to the pool.
    const IPTR live = MEMPOOL_LIVE_BLOCKS(&RC()->rc_Pool);
    struct dobState ns = {DOBM_NEWSTATE, DOBSTATE_CHANGE, nullptr};
    auto *state = reinterpret_cast<struct ObjectState *>(Send(g, &ns));
    ASSERT_NE(state, nullptr);
    // One change is made to the group and one to the member, so that a state which leaves out
    // either part is noticed.
    Set(g, {{DOBA_Left, 3000}});
    Set(m, {{DOBA_Page, 9}});
    struct dobState restore = {DOBM_RESTORESTATE, DOBSTATE_CHANGE, state};
    EXPECT_EQ(Send(g, &restore), 0u);
    EXPECT_EQ(dob_Get(g, DOBA_Left), IPTR(1000));
    EXPECT_EQ(m->do_Page, 7u);
    // The rectangle has to follow the origin that was put back: 1000 plus the member's 100.
    EXPECT_EQ(g->do_Rect.x, 1100);
    EXPECT_EQ(Send(g, &restore), 0u);
    EXPECT_EQ(dob_Get(g, DOBA_Left), IPTR(3000));
    EXPECT_EQ(m->do_Page, 9u);
    struct dobState check = {DOBM_CHECKSTATE, DOBSTATE_CHANGE, state};
    EXPECT_EQ(Send(g, &check), 0u);
    struct dobState dispose = {DOBM_DISPOSESTATE, DOBSTATE_CHANGE, state};
    Send(g, &dispose);
    EXPECT_EQ(g_stateBlocksFreed, 1);   // the member's part was freed through its own state
    EXPECT_EQ(MEMPOOL_LIVE_BLOCKS(&RC()->rc_Pool), live);
    // without a list head the save fails and nothing stays behind
    RC()->rc_FailAlloc = 2;
    EXPECT_EQ(Send(g, &ns), 0u);
    RC()->rc_FailAlloc = 0;
    // A block taken before the failing allocation has to be given back by the failed save itself,
    // since the caller gets no state it could dispose.
    EXPECT_EQ(MEMPOOL_LIVE_BLOCKS(&RC()->rc_Pool), live);
}

TEST_F(Groups, UngroupKeepsOrderAndPlaces) {
    struct MinList *list = Holder()->doh_currentlist;
    struct DocObject *before = Probe({0, 0, 10, 10});
    struct DocObject *after = Probe({0, 0, 10, 10});
    struct DocObject *a = Probe({100, 100, 10, 10}, {{DOBA_Page, 5}});
    struct DocObject *b = Probe({200, 300, 10, 10});
    struct DocObject *g = Group(1000, 2000, {a, b});
    // The member a starts with page 5 and the group gets another one, so the checks below show
    // that members take over the group's page when it is dissolved.
    Set(g, {{DOBA_Page, 0x01000100}});
    for (APTR o : {APTR(before), APTR(g), APTR(after)}) {
        struct dobList tail = {DOBM_ADDTAIL, list};
        Send(o, &tail);
    }
    // The fixture gives up all three while they are in the list. The four objects that are left
    // after the ungrouping go back to it at the end; the group is not touched again.
    Forget(before), Forget(after), Forget(g);
    struct ShellMsg ungroup = {DOBM_UNGROUP};
    EXPECT_EQ(Send(g, &ungroup), 1u);
    std::vector<struct DocObject *> order;
    // The node behind the last member is the list's own end marker and has no successor, which
    // ends the walk. A member's link lies at its start, so the node's address is also the
    // object's.
    for (struct MinNode *n = list->mlh_Head; n->mln_Succ; n = n->mln_Succ)
        order.push_back(reinterpret_cast<struct DocObject *>(n));
    EXPECT_EQ(order, (std::vector<struct DocObject *>{before, a, b, after}));
    // Outside the group the members carry document positions: 1000 + 100 across for a, 2000 + 300
    // down for b.
    EXPECT_EQ(a->do_Rect.x, 1100);
    EXPECT_EQ(b->do_Rect.y, 2300);
    EXPECT_EQ(a->do_Page, 0x01000100u);
    EXPECT_EQ(b->do_Page, 0x01000100u);
    // An object is unlinked before the fixture gets it back for disposal, so the holder's list is
    // not left pointing at freed memory.
    for (struct DocObject *o : order) {
        struct ShellMsg rem = {DOBM_REMOVE};
        Send(o, &rem);
        made_.push_back(o);
    }
}

// A broadcast reaches the members before the group: the ids handed out in order show it.
TEST_F(Groups, BroadcastsReachMembersFirst) {
    struct DocObject *a = Probe({0, 0, 10, 10});
    struct DocObject *b = Probe({0, 0, 10, 10});
    struct DocObject *g = Group(0, 0, {a, b});
    ULONG counter = 100;
    struct dobBroadcast bc = {};
    bc.MethodID = DOBM_BROADCAST;
    // The broadcast carries another message inside it: this is its method, and db_Args holds what
    // follows the method in that message. The arguments not set here stay zero from the
    // initialiser.
    bc.db_MethodID = DOBM_ASSIGNID;
    bc.db_Args[0] = IPTR(&counter);
    Send(g, &bc);
    EXPECT_EQ(a->do_ID, 101u);
    EXPECT_EQ(b->do_ID, 102u);
    EXPECT_EQ(g->do_ID, 103u);
}

class Views : public Groups {};

TEST_F(Views, OneViewPerPageCode) {
    // A page code is made of the section's type, its number and the layer, as the next test shows
    // with a section of type 2 and number 3.
    const ULONG code = DOB_PAGECODE(1, 2, DOB_LAYER_RIGHT);
    Holder()->doh_LastID = 40;
    APTR v = view_New(ad_.get(), code);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(view_New(ad_.get(), code), v);
    // Asking again for a code that already has a view hands out no second number: 40 goes up by
    // one only.
    EXPECT_EQ(Holder()->doh_LastID, 41u);
    EXPECT_EQ(static_cast<struct DocObject *>(v)->do_ID, 41u);
    EXPECT_EQ(dob_Get(v, VIEWA_PageCode), IPTR(code));
    EXPECT_EQ(dob_Get(v, DOBA_Type), IPTR(OT_VIEW));
    EXPECT_EQ(reinterpret_cast<struct MinNode *>(v), Holder()->doh_top_object_list.mlh_Head);
    APTR other = view_New(ad_.get(), DOB_PAGECODE(1, 2, DOB_LAYER_LEFT));
    EXPECT_NE(other, v);
    struct ShellMsg rem = {DOBM_REMOVE}, dispose = {OM_DISPOSE};
    Send(v, &rem);
    Send(v, &dispose);
    // The view that was disposed must be gone from the table by page code, or the next request for
    // this code would get a dead object. Its neighbour on the other layer stays.
    EXPECT_EQ(ht_Lookup(Holder()->doh_view_ht, code), nullptr);
    EXPECT_EQ(ht_Lookup(Holder()->doh_view_ht, DOB_PAGECODE(1, 2, DOB_LAYER_LEFT)), other);
}

// The layer's view becomes the list being worked on; ending the activation puts back what was there.
TEST_F(Views, ForPageSwapsAndRestoresTheCurrentList) {
    wc_.wc_Data = ad_.get();
    ad_->ad_Handlers->hl_Window = &wc_;
    struct Section sec = {};
    sec.sec_Type = 2;
    sec.sec_Number = 3;
    // The two addresses are made up and must not be followed. They only have to differ, since the
    // layer is told by which field of the section holds the same pointer.
    struct te *body = reinterpret_cast<struct te *>(0x1000), *right = reinterpret_cast<struct te *>(0x2000);
    sec.sec_main = body;
    sec.sec_rmast = right;
    ad_->ad_CurSection = &sec;
    // An arbitrary value that no view here uses as its page code, so it can be recognised when it
    // is put back.
    Holder()->doh_ActivePage = 77;
    struct MinList *top = Holder()->doh_currentlist;
    APTR v = view_ForPage(ad_.get(), right);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(dob_Get(v, VIEWA_PageCode), IPTR(DOB_PAGECODE(2, 3, DOB_LAYER_RIGHT)));
    EXPECT_EQ(Holder()->doh_currentlist, reinterpret_cast<struct MinList *>(dob_Get(v, GRPA_Members)));
    EXPECT_EQ(Holder()->doh_ActivePage, DOB_PAGECODE(2, 3, DOB_LAYER_RIGHT));
    // the body's view ends the master page's activation first: one view is active
    APTR b = view_ForPage(ad_.get(), body);
    EXPECT_NE(b, v);
    EXPECT_EQ(Holder()->doh_currentlist, reinterpret_cast<struct MinList *>(dob_Get(b, GRPA_Members)));
    hl_NotifyKind(ad_->ad_Handlers, 0);
    // Two views were active one after the other, yet the list from before the first one returns.
    // If the second had been activated on top of the first, the master page's list would come back
    // here.
    EXPECT_EQ(Holder()->doh_currentlist, top);
    EXPECT_EQ(Holder()->doh_ActivePage, 77u);
    // The section lives on this function's stack, so the document lets go of it before the
    // function ends.
    ad_->ad_CurSection = nullptr;
}

TEST_F(Views, DrawingAndRunAroundSkipDeletedMembers) {
    APTR v = view_New(ad_.get(), 0);
    ASSERT_NE(v, nullptr);
    struct DocObject *shown = Probe({720, 0, 720, 720}, {{DOBA_WrapMode, DOBWRAP_LEFT}});
    struct DocObject *gone =
        Probe({0, 0, 7200, 720}, {{DOBA_WrapMode, DOBWRAP_LEFT}, {DOBA_Page, DOB_PAGE_DELETED}});
    Add(v, shown);
    Add(v, gone);
    ULONG band = 5;
    struct dobDraw draw = {DOBM_DRAW, nullptr, {0, 0, 500, 500}, {0, 0}, &band};
    EXPECT_EQ(Send(v, &draw), 0u);
    EXPECT_EQ(P(shown)->draws, 1);
    EXPECT_EQ(P(gone)->draws, 0);
    EXPECT_EQ(band, 144u);   // the drawn member reaches x 144
    band = 0x80000000u;      // compared unsigned: a larger record stays
    Send(v, &draw);
    // As a signed number 0x80000000 would be negative, and the member's 144 would replace it.
    EXPECT_EQ(band, 0x80000000u);
    struct dobWrapSpan w = {DOBM_WRAPSPAN, {0, 0, 7200, 50}, 0, 7200};
    EXPECT_EQ(Send(v, &w), 1u);
    EXPECT_EQ(w.dw_Left, 0);   // the text keeps the part left of the member
    // The member covers 720 to 1440 and DOBWRAP_LEFT keeps the part before it, though the part
    // behind is wider. The deleted member covers the whole line and would have left nothing of it.
    EXPECT_EQ(w.dw_Right, 720);
}

// Asked about lines over the whole view, the view answers as asking every member that is not deleted does, in
// the view's order until nothing is left: after every kind of change between the questions, each of which
// changes some answer. What each line got is given back.
struct Answer {
    IPTR narrowed;
    LONG left, right;
    // Compares all three fields; whole sweeps are compared through it as well, to tell whether a
    // change altered any line's answer.
    bool operator==(const Answer &) const = default;
};

// Takes 554 lines, 13 units apart, and asks each from two starting points, which makes 1108
// answers. A mismatch is recorded as a failure and ends the sweep early with a shorter list, so
// callers look at HasFailure before they use the result.
std::vector<Answer> AskedAsEveryMember(APTR view) {
    auto *members = reinterpret_cast<struct MinList *>(dob_Get(view, GRPA_Members));
    // Read anew on each call, so the comparison holds wherever the view's origin lies.
    const LONG ox = LONG(dob_Get(view, DOBA_Left)), oy = LONG(dob_Get(view, DOBA_Top));
    std::vector<Answer> got;
    for (LONG y = -300; y < 6900; y += 13) {
        for (const LONG x : {0, 2500}) {
            const struct Rect32 line = {x, y, 7200 - x, 40};
            struct dobWrapSpan asked = {DOBM_WRAPSPAN, line, line.x, line.x + line.w};
            const IPTR answer = DoShellMethodA(view, &asked);
            // With the view at (200, 100), a line starting at 2500 is 4700 wide and runs from 2300
            // to 7000 for the members; its y is 100 less.
            struct dobWrapSpan each = {DOBM_WRAPSPAN, {x - ox, y - oy, line.w, line.h}, x - ox, x + line.w - ox};
            IPTR want = 0;
            for (struct MinNode *n = members->mlh_Head; n->mln_Succ; n = n->mln_Succ) {
                auto *m = reinterpret_cast<struct DocObject *>(n);
                if (!dob_IsDeleted(m) && each.dw_Left < each.dw_Right && DoShellMethodA(m, &each)) want = 1;
            }
            const Answer a = {answer, LONG(asked.dw_Left), LONG(asked.dw_Right)};
            const Answer w = {want, LONG(each.dw_Left + ox), LONG(each.dw_Right + ox)};
            if (!(a == w)) {
                ADD_FAILURE() << "line at " << x << ", " << y << ": " << a.narrowed << " " << a.left << ".." << a.right
                              << ", every member: " << w.narrowed << " " << w.left << ".." << w.right;
                return got;
            }
            got.push_back(a);
        }
    }
    return got;
}

// The view's copies of its members (what its bands, the selection's handles and the objects' bottom are found
// through) are the members' own fields, in the view's order.
void PlacesAsTheMembers(APTR view) {
    auto *members = reinterpret_cast<struct MinList *>(dob_Get(view, GRPA_Members));
    // A value that no list can have, so a count that was not filled in does not pass for an empty
    // view.
    LONG count = -1;
    const struct MemberPlace *p = dobgroup_Places(view, &count);
    // An assertion here leaves only this helper and not the test that called it, which is why the
    // caller checks HasFailure afterwards.
    ASSERT_NE(p, nullptr);
    LONG i = 0;
    for (struct MinNode *n = members->mlh_Head; n->mln_Succ; n = n->mln_Succ, ++i) {
        auto *m = reinterpret_cast<struct DocObject *>(n);
        // Keeps the walk from reading behind the array when the view has more members than copies.
        // The check after the loop catches the opposite, a copy left over from a member that is
        // gone.
        ASSERT_LT(i, count);
        const struct Rect32 &r = p[i].mp_Rect, &d = p[i].mp_DevRect;
        EXPECT_EQ(p[i].mp_Member, m) << "member " << i;
        EXPECT_TRUE(r.x == m->do_Rect.x && r.y == m->do_Rect.y && r.w == m->do_Rect.w && r.h == m->do_Rect.h)
            << "member " << i << " rectangle";
        const struct Rect32 &md = m->do_DevRect;
        EXPECT_TRUE(d.x == md.x && d.y == md.y && d.w == md.w && d.h == md.h) << "member " << i << " device rectangle";
        // Deleted members stay in the array and are only marked; leaving them out would shift the
        // places of those behind them.
        EXPECT_EQ(p[i].mp_Deleted, dob_IsDeleted(m)) << "member " << i;
    }
    EXPECT_EQ(i, count);
}

TEST_F(Views, RunAroundFollowsEveryChangeOfTheMembers) {
    APTR v = view_New(ad_.get(), 0);
    ASSERT_NE(v, nullptr);
    // An origin other than (0, 0), so that a mix-up of the view's and the document's coordinates
    // shows in the answers.
    Set(v, {{DOBA_Left, 200}, {DOBA_Top, 100}});
    auto *members = reinterpret_cast<struct MinList *>(dob_Get(v, GRPA_Members));
    auto make = [&](CONST_STRPTR cls, std::initializer_list<struct TagItem> more) {
        std::vector<struct TagItem> tags = {{DOBA_Document, IPTR(ad_.get())}};
        tags.insert(tags.end(), more.begin(), more.end());
        tags.push_back({TAG_DONE, 0});
        auto *o = static_cast<struct DocObject *>(NewShellObjectA(nullptr, cls, tags.data()));
        // Only an EXPECT is possible here, as an ASSERT returns without a value and this lambda
        // returns the object. The check of HasFailure after the last object stops the test
        // instead.
        EXPECT_NE(o, nullptr);
        if (o) Add(v, o);   // the view disposes it
        return o;
    };
    auto cls = [](const char *name) { return reinterpret_cast<CONST_STRPTR>(name); };
    struct PathBuffer figure = {};
    ASSERT_TRUE(path_InitBuffer(RC(), &figure));
    path_MoveTo(RC(), &figure, 0, 0);
    path_LineTo(RC(), &figure, 900, 100);
    path_LineTo(RC(), &figure, 200, 400);
    // a grid of lines, boxes, ellipses and drawings wrapping every way, or not
    const IPTR wraps[] = {DOBWRAP_LEFT, DOBWRAP_RIGHT, DOBWRAP_CONTOUR, 0, DOBWRAP_CONTOUR | DOBWRAP_RIGHT};
    std::vector<struct DocObject *> grid;
    // The class changes with k % 4 and the wrap mode with k % 5. As 4 and 5 have no common factor,
    // every class meets every mode within 20 members, and 40 give each pair twice.
    for (int k = 0; k < 40; ++k) {
        // Four columns and ten rows, with columns shifted by 0, 100 or 200. For k = 5 that is x
        // 1700 + 200 = 1900 and y 550.
        const struct Rect32 r = {(k % 4) * 1700 + (k % 3) * 100, (k / 4) * 550, 900, 400};
        const IPTR wrap = wraps[k % 5], distance = 20 + k % 3 * 30;
        switch (k % 4) {
        case 0: grid.push_back(make(cls(BOX_CLASS), {{DOBA_Rect, IPTR(&r)}, {DOBA_WrapMode, wrap}, {DOBA_WrapDistance, distance}})); break;
        case 1: grid.push_back(make(cls(ELLIPSE_CLASS), {{DOBA_Rect, IPTR(&r)}, {DOBA_WrapMode, wrap}, {DOBA_WrapDistance, distance}})); break;
        case 2: grid.push_back(make(cls(LINE_CLASS), {{DOBA_Rect, IPTR(&r)}, {DOBA_LineWeight, 40}, {DOBA_WrapMode, wrap},
                                                      {DOBA_WrapDistance, distance}})); break;
        default: grid.push_back(make(cls(DRAW_CLASS), {{DOBA_Left, IPTR(r.x)}, {DOBA_Top, IPTR(r.y)}, {DRAWA_Path, IPTR(&figure)},
                                                       {DOBA_LineWeight, 20}, {DOBA_WrapMode, wrap}, {DOBA_WrapDistance, distance}}));
        }
    }
    path_FreeBuffer(RC(), &figure);
    struct TypePrefs type = {};
    type.tp_Size = 24;
    type.tp_Width = 100;
    type.tp_Oblique = 12;
    struct DocObject *block = make(cls(TXTBOX_CLASS), {{TXBA_TypeSpec, IPTR(&type)}, {TXBA_Text, IPTR("leaning")},
                                                       {DOBA_Left, 5000}, {DOBA_Top, 2200}, {DOBA_Width, 1000},
                                                       {DOBA_Height, 300}, {DOBA_Rotation, 25},
                                                       {DOBA_WrapMode, DOBWRAP_CONTOUR}, {DOBA_WrapDistance, 200}});
    const struct Rect32 tallR = {4500, 500, 400, 4000}, innerR = {0, 0, 500, 300};
    struct DocObject *tall = make(cls(BOX_CLASS), {{DOBA_Rect, IPTR(&tallR)}, {DOBA_WrapMode, DOBWRAP_LEFT}});
    struct DocObject *inner = make(cls(ELLIPSE_CLASS), {{DOBA_Rect, IPTR(&innerR)}, {DOBA_WrapMode, DOBWRAP_CONTOUR}});
    struct ShellMsg rem = {DOBM_REMOVE}, dispose = {OM_DISPOSE};
    // The lambda has already put the ellipse into the view. It has to leave that list before it
    // joins the group, because it has one link and can be in one list at a time.
    Send(inner, &rem);
    struct DocObject *group = Group(6000, 2900, {inner});
    Forget(group);
    Add(v, group);
    // below them three boxes of which the first two leave nothing of the line, so only their order decides
    // whether the third is asked
    const struct Rect32 aR = {-1000, 6000, 4800, 400}, bR = {2800, 6000, 6200, 400}, cR = {-1000, 6000, 5800, 400};
    // In the view's coordinates a full line runs from -200 to 7000. Box a covers it up to 3800 and
    // b from 2800 past its end, so nothing remains and c is not asked. With c in front, the line
    // is first cut back to c's right edge at about 4800, and the ends that come out differ.
    struct DocObject *a = make(cls(BOX_CLASS), {{DOBA_Rect, IPTR(&aR)}, {DOBA_WrapMode, DOBWRAP_LEFT}});
    struct DocObject *b = make(cls(BOX_CLASS), {{DOBA_Rect, IPTR(&bR)}, {DOBA_WrapMode, DOBWRAP_LEFT}});
    struct DocObject *c = make(cls(BOX_CLASS), {{DOBA_Rect, IPTR(&cR)}, {DOBA_WrapMode, DOBWRAP_LEFT}});
    ASSERT_FALSE(HasFailure());
    (void)a;
    (void)b;

    struct dobList toFront = {DOBM_ADDHEAD, members}, toBack = {DOBM_ADDTAIL, members};
    // One change fills in a state and a later one restores it, so the pointers live outside the
    // lambdas. They are disposed after the loop.
    struct ObjectState *state = nullptr, *wrapState = nullptr;
    const struct Rect32 resized = {1800, 1200, 2500, 900};
    struct Change {
        const char *what;
        std::function<void()> apply;
        bool narrows = true;   // the change shows in some line's answer
    };
    // The order of the rows matters, since several build on the one before: grid[12] is put back
    // only after it was taken out, a state is restored only after it was saved. grid[37] is not
    // used again once disposed.
    const Change changes[] = {
        {"moved", [&] { Set(grid[5], {{DOBA_Left, 3000}, {DOBA_Top, 4000}}); }},
        {"resized", [&] { Set(grid[9], {{DOBA_Rect, IPTR(&resized)}}); }},
        {"to the front", [&] { Send(c, &rem), Send(c, &toFront); }},
        {"to the back", [&] { Send(c, &rem), Send(c, &toBack); }},
        {"wrapping no longer", [&] { Set(grid[0], {{DOBA_WrapMode, 0}}); }},
        {"wrapping now", [&] { Set(grid[3], {{DOBA_WrapMode, DOBWRAP_RIGHT}}); }},
        {"further off", [&] { Set(grid[2], {{DOBA_WrapDistance, 400}}); }},
        {"deleted", [&] { dob_SetPage(grid[10], DOB_PAGE_DELETED); }},   // as deletion marks it
        {"deleted no longer", [&] { dob_SetPage(grid[10], 0); }},
        {"taken out", [&] { Send(grid[12], &rem); }},
        {"put in after another", [&] { dob_ListInsert(members, grid[12], &grid[30]->do_Link); }},
        {"disposed", [&] { Send(grid[37], &rem), Send(grid[37], &dispose); }},
        {"dragged",
         [&] {
             struct GeoTransform &tf = Drag()->ds_Transform;
             tf = {};
             tf.mode = DTM_MOVE;
             tf.oldX = 0, tf.oldY = 0, tf.newX = 700, tf.newY = -300;
             struct dobDrag drag = {DOBM_DRAGMOVE, Drag()};
             Send(grid[21], &drag);
             drag.MethodID = DOBM_DRAGEND;
             Send(grid[21], &drag);
         }},
        {"changed with its state kept",
         [&] {
             struct dobState ns = {DOBM_NEWSTATE, DOBSTATE_CHANGE, nullptr};
             state = reinterpret_cast<struct ObjectState *>(Send(grid[25], &ns));
             // On failure this leaves the lambda only; the loop below sees the failure and stops
             // before the next row would restore a null state.
             ASSERT_NE(state, nullptr);
             // The ellipse stood at 6 * 550 = 3300, so it moves 1900 down, and restoring its state
             // has to bring it back up.
             Set(grid[25], {{DOBA_Top, 5200}});
         }},
        {"put back from its state",
         [&] {
             struct dobState restore = {DOBM_RESTORESTATE, DOBSTATE_CHANGE, state};
             Send(grid[25], &restore);
         }},
        {"unwrapped with its state kept",
         [&] {
             struct dobState ns = {DOBM_NEWSTATE, DOBSTATE_CHANGE, nullptr};
             wrapState = reinterpret_cast<struct ObjectState *>(Send(block, &ns));
             ASSERT_NE(wrapState, nullptr);
             // Changes the wrapping and leaves the place alone: a restore must be noticed even
             // when the rectangle stays the same.
             Set(block, {{DOBA_WrapMode, 0}});
         }},
        {"wrapping again from its state",
         [&] {
             struct dobState restore = {DOBM_RESTORESTATE, DOBSTATE_CHANGE, wrapState};
             Send(block, &restore);
         }},
        {"shown at another resolution",
         [&] {
             // One member alone is shown at 144 dpi, and the resolution is put back at once. Its
             // place in document units does not change, so no answer does, hence the false; its
             // device rectangle does, which the comparison of the places checks.
             const WORD x = RC()->rc_XRes, y = RC()->rc_YRes;
             RC()->rc_XRes = RC()->rc_YRes = 144;
             struct dobSetDevice dev = {DOBM_SETDEVICE, 0, 144, 144};
             Send(grid[7], &dev);
             RC()->rc_XRes = x, RC()->rc_YRes = y;
         },
         false},
        {"tall one moved", [&] { Set(tall, {{DOBA_Left, 800}}); }},
        {"text block moved", [&] { Set(block, {{DOBA_Top, 900}}); }},
        {"group moved", [&] { Set(group, {{DOBA_Left, 2500}, {DOBA_Top, 300}}); }},
    };
    // without memory for the index the members are walked, with the same answers
    RC()->rc_FailAlloc = 1;
    // The result is not needed; the call records its own failure if an answer differs.
    AskedAsEveryMember(v);
    RC()->rc_FailAlloc = 0;
    EXPECT_EQ(G(v)->gd_Index, nullptr);
    std::vector<Answer> before = AskedAsEveryMember(v);
    // Asking builds the index as soon as there is memory for it, so from here on the changes are
    // tested against an existing index that has to follow them.
    EXPECT_NE(G(v)->gd_Index, nullptr);
    PlacesAsTheMembers(v);
    ASSERT_FALSE(HasFailure());
    for (const Change &change : changes) {
        SCOPED_TRACE(change.what);
        change.apply();
        const std::vector<Answer> after = AskedAsEveryMember(v);
        PlacesAsTheMembers(v);
        // Leaves the loop and not the test, so that the states saved so far are still disposed
        // below.
        if (HasFailure()) break;
        if (change.narrows) {
            // If the answers stayed the same, an index that had missed the change would pass too.
            EXPECT_TRUE(after != before) << "the change shows in the answers";
        }
        // The next change is measured against this sweep, as the changes add up.
        before = after;
    }
    for (auto [o, kept] : {std::pair{grid[25], state}, std::pair{block, wrapState}}) {
        // A state is still null when the loop stopped before the change that saves it.
        if (!kept) continue;
        struct dobState done = {DOBM_DISPOSESTATE, DOBSTATE_CHANGE, kept};
        Send(o, &done);
    }
}

} // namespace
} // namespace dob_test
