// The root class through a test subclass: attributes, names and ids, outlines and their cache, writing,
// renumbering, run-around, hits, broadcasts and what disposal clears.
#include "probe_class.h"

#include "plat/iffparse.h"

#include <gtest/gtest.h>

#include "../../fileio/fuzz/memiff.h"
#include "fileio/docread.h"
#include "objects/objrecord.h"

namespace dob_test {
namespace {

// Runs the root class on probe objects: a test makes one with Probe, changes it by tags or method
// messages, then checks both the answers and the structure's own fields. The objects share one
// render context, whose id table and name pool are looked at directly, and the holder and drag
// state hold pointers to them. A test that disposes of an object itself calls Forget on it first.
// Geometry is checked at 72 dpi, where ten document units make one pixel.
class Root : public RootFixture {};

// Asks for a single attribute and, through result, can also hand back what the method itself
// answered. The slot starts as a 64-bit pattern, so an attribute that is not served, or one stored
// in only half of the slot, shows up as a wrong value instead of a believable zero.
UQUAD getOne(APTR o, ULONG attr, IPTR *result = nullptr) {
    UQUAD v = 0xDEADBEEFDEADBEEFull;
    const struct TagItem tags[] = {{attr, IPTR(&v)}, {TAG_DONE, 0}};
    struct ShellOpGet get = {OM_GET, const_cast<struct TagItem *>(tags)};
    const IPTR r = DoShellMethodA(o, &get);
    if (result) *result = r;
    return v;
}

TEST_F(Root, AttributesAtCreationSetAndGet) {
    struct DocObject *o = Probe({100, 200, 300, 400}, {{DOBA_Page, 0x05000104}, {DOBA_Locked, 1}});
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->do_Document, ad_.get());
    // Compares the whole flag word, so any further flag set at creation fails here too.
    EXPECT_EQ(o->do_Flags, DOBF_LOCKED);
    // 72 dpi: a tenth of the document units
    EXPECT_EQ(o->do_DevRect.x, 10);
    EXPECT_EQ(o->do_DevRect.h, 40);
    // signed fields sign-extended, ids and page codes zero-extended
    Set(o, {{DOBA_ID, 0xFFFFFFF0}, {DOBA_Page, 0xFFFFFFFF}, {DOBA_Locked, 0}, {DOBA_Left, IPTR(-100)}});
    // -100 has to come back as 0xFFFFFFFFFFFFFF9C, while the id 0xFFFFFFF0 below keeps its upper
    // 32 bits zero.
    EXPECT_EQ(getOne(o, DOBA_Left), UQUAD(QUAD(-100)));
    EXPECT_EQ(getOne(o, DOBA_Height), 400u);
    EXPECT_EQ(getOne(o, DOBA_ID), 0xFFFFFFF0ull);
    EXPECT_EQ(getOne(o, DOBA_Page), 0xFFFFFFFFull);
    EXPECT_EQ(getOne(o, DOBA_Locked), 0u);
    // an unknown tag answers 0 and the known ones are still filled
    UQUAD top = 0, unknown = 7, width = 0;
    struct Rect32 r = {};
    // The unknown tag stands second, so the width and rectangle behind it prove that the walk goes
    // on past it.
    const struct TagItem tags[] = {{DOBA_Top, IPTR(&top)},   {0x91000099, IPTR(&unknown)},
                                   {DOBA_Width, IPTR(&width)}, {DOBA_Rect, IPTR(&r)}, {TAG_DONE, 0}};
    struct ShellOpGet get = {OM_GET, const_cast<struct TagItem *>(tags)};
    EXPECT_EQ(DoShellMethodA(o, &get), 0u);
    EXPECT_EQ(top, 200u);
    EXPECT_EQ(width, 300u);
    // The slot of an unknown tag is left as the caller set it.
    EXPECT_EQ(unknown, 7u);
    EXPECT_EQ(r.w, 300);
    IPTR all = 0;
    getOne(o, DOBA_Top, &all);
    EXPECT_EQ(all, 1u);
    // no class answers this method: 0 from the shell's root
    struct ShellMsg none = {0x20C};
    EXPECT_EQ(DoShellMethodA(o, &none), 0u);
}

// The document may come anywhere in the creation's tags: the name and id before it still take.
TEST_F(Root, TheDocumentFirstWhereverItStands) {
    struct Rect32 r = {720, 0, 720, 720};
    // The name, id and rectangle stand before the document, yet they depend on its render context:
    // the pool for the copy, the table for the id, and the resolution that turns x = 720 into
    // pixel 72.
    const struct TagItem tags[] = {{DOBA_Name, IPTR("early")}, {DOBA_ID, 12}, {DOBA_Rect, IPTR(&r)},
                                   {DOBA_Document, IPTR(ad_.get())}, {TAG_DONE, 0}};
    auto *o = static_cast<struct DocObject *>(NewShellObjectA(nullptr, PROBE_CLASS, tags));
    ASSERT_NE(o, nullptr);
    made_.push_back(o);
    EXPECT_STREQ(o->do_Name, "early");
    EXPECT_EQ(rc_ObjectById(RC(), 12), o);
    EXPECT_EQ(o->do_DevRect.x, 72);
}

TEST_F(Root, NamesAreCopiesFromThePool) {
    // Counted before the object exists, so the comparison at the end covers the copies that were
    // replaced, cleared and still held at disposal.
    const IPTR before = MEMPOOL_LIVE_BLOCKS(&RC()->rc_Pool);
    char name[] = "Figure 1";
    struct DocObject *o = Probe({0, 0, 10, 10}, {{DOBA_Name, IPTR(name)}});
    // Changing the caller's buffer afterwards tells a copy from a kept pointer.
    name[0] = 'X';
    EXPECT_STREQ(o->do_Name, "Figure 1");
    Set(o, {{DOBA_Name, IPTR("Chart")}});
    EXPECT_STREQ(reinterpret_cast<const char *>(getOne(o, DOBA_Name)), "Chart");
    Set(o, {{DOBA_Name, 0}});
    EXPECT_EQ(o->do_Name, nullptr);
    // Leaves a name in place so that disposal, not another Set, has to free it.
    Set(o, {{DOBA_Name, IPTR("Kept")}});
    Forget(o);
    Dispose(o);
    EXPECT_EQ(MEMPOOL_LIVE_BLOCKS(&RC()->rc_Pool), before);
}

TEST_F(Root, IdsMoveInTheTable) {
    struct DocObject *o = Probe({0, 0, 10, 10}, {{DOBA_ID, 5}});
    EXPECT_EQ(rc_ObjectById(RC(), 5), o);
    Set(o, {{DOBA_ID, 9}});
    EXPECT_EQ(rc_ObjectById(RC(), 5), nullptr);
    EXPECT_EQ(rc_ObjectById(RC(), 9), o);
    // Id 0 means no id: the object leaves the table instead of being entered under 0, which is why
    // the table is empty afterwards.
    Set(o, {{DOBA_ID, 0}});
    EXPECT_EQ(idh_First(Holder()->doh_ID_ht), nullptr);
    Set(o, {{DOBA_ID, 9}});
    EXPECT_EQ(rc_ObjectById(RC(), 9), o);
    Forget(o);
    Dispose(o);
    // An entry outliving its object would make a lookup return freed memory.
    EXPECT_EQ(rc_ObjectById(RC(), 9), nullptr);

    // renumbering: the next number of the counter, old -> new in the map
    struct DocObject *p = Probe({0, 0, 10, 10}, {{DOBA_ID, 3}});
    struct HashTable *map = ht_Create(8, nullptr, nullptr);
    ULONG counter = 10;
    // The counter is advanced before it is used: 10 becomes 11, and 11 is the new id.
    struct dobAssignId assign = {DOBM_ASSIGNID, &counter, map};
    Send(p, &assign);
    EXPECT_EQ(counter, 11u);
    EXPECT_EQ(p->do_ID, 11u);
    // The map holds the new number itself in the value pointer, so it is cast back and not
    // dereferenced.
    EXPECT_EQ(IPTR(ht_Lookup(map, 3)), 11u);
    EXPECT_EQ(rc_ObjectById(RC(), 11), p);
    ht_Delete(map);
}

// Turned about the top-left corner, clockwise on the page (y down); 12-bit sines, rounded.
TEST_F(Root, OutlineAtSeveralAngles) {
    // Points run top-left, top-right, bottom-right, bottom-left, and the first never moves. At 30
    // degrees the 400-wide top edge ends at 100 + 400 cos 30 = 446, 200 + 400 sin 30 = 400; the
    // 100-high left edge ends at 100 - 50 = 50, 200 + 87 = 287.
    const struct {
        LONG angle;
        struct GeoPoint p[4];
    } cases[] = {
        {0, {{100, 200}, {500, 200}, {500, 300}, {100, 300}}},
        {90, {{100, 200}, {100, 600}, {0, 600}, {0, 200}}},
        {180, {{100, 200}, {-300, 200}, {-300, 100}, {100, 100}}},
        {30, {{100, 200}, {446, 400}, {396, 487}, {50, 287}}},
    };
    for (const auto &c : cases) {
        struct DocObject *o = Probe({100, 200, 400, 100}, {{DOBA_Rotation, IPTR(c.angle)}});
        auto *pa = reinterpret_cast<struct PointArray *>(getOne(o, DOBA_Outline));
        ASSERT_NE(pa, nullptr) << c.angle;
        ASSERT_EQ(pa->pa_Count, 4) << c.angle;
        for (int i = 0; i < 4; ++i) {
            // One unit of slack absorbs the rounding of the sines.
            EXPECT_NEAR(pa->pa_Doc[i].x, c.p[i].x, 1) << c.angle << " point " << i;
            EXPECT_NEAR(pa->pa_Doc[i].y, c.p[i].y, 1) << c.angle << " point " << i;
        }
    }
}

TEST_F(Root, CacheLevels) {
    struct DocObject *o = Probe({0, 0, 100, 100}, {{DOBA_Name, IPTR("n")}});
    getOne(o, DOBA_Outline);
    ASSERT_NE(o->do_Outline, nullptr);
    // Level 3 is just too low for the outline; level 4 is the first of the two to free it.
    docobject_FlushCache(o, 3);
    EXPECT_NE(o->do_Outline, nullptr);
    docobject_FlushCache(o, 4);
    EXPECT_EQ(o->do_Outline, nullptr);
    getOne(o, DOBA_Outline);
    // The outline is built again first so that -1 has one to free. After this flush the name is
    // gone as well, and unlike the outline it cannot be worked out again.
    docobject_FlushCache(o, -1);
    EXPECT_EQ(o->do_Outline, nullptr);
    EXPECT_EQ(o->do_Name, nullptr);
    // a change of geometry frees the outline and moves the device rectangle
    getOne(o, DOBA_Outline);
    // The outline holds absolute document points, so one kept across a move would describe the old
    // place.
    Set(o, {{DOBA_Left, 720}});
    EXPECT_EQ(o->do_Outline, nullptr);
    EXPECT_EQ(o->do_DevRect.x, 72);
}

TEST_F(Root, WritingRenumbersOnlyWhatIsStored) {
    struct DocObject *o = Probe({0, 0, 10, 10}, {{DOBA_ID, 42}});
    ULONG counter = 6;
    MemIFF m;
    struct IFFHandle *iff = m.open(IFFF_WRITE);
    ASSERT_NE(iff, nullptr);
    ASSERT_EQ(PushChunk(iff, ID_QVRT, ID_FORM, IFFSIZE_UNKNOWN), 0);
    // A document write takes the counter's next number, 6 to 7, for the stored record only; the
    // object keeps 42 in its field and in the id table.
    struct dobWrite doc = {DOBM_WRITE, iff, DOBWRITE_DOCUMENT, &counter};
    EXPECT_EQ(LONG(Send(o, &doc)), 0);
    EXPECT_EQ(counter, 7u);
    EXPECT_EQ(o->do_ID, 42u);
    EXPECT_EQ(rc_ObjectById(RC(), 42), o);
    // A clip write stores the object's own id and leaves the counter alone, even though one is
    // passed.
    struct dobWrite clip = {DOBM_WRITE, iff, DOBWRITE_CLIP, &counter};
    Send(o, &clip);
    EXPECT_EQ(counter, 7u);
    PopChunk(iff);
    MemIFF::close(iff);
    // two records: the counter's id, then the object's own (a record's id is its first four bytes)
    ASSERT_EQ(m.bytes.size(), size_t(12 + 2 * (8 + GINF_SIZE)));
    // The FORM header takes 12 bytes and the chunk header 8; the id is stored high byte first, so
    // its low byte is the fourth of the record.
    EXPECT_EQ(m.bytes[12 + 8 + 3], 7);
    EXPECT_EQ(m.bytes[12 + 2 * 8 + GINF_SIZE + 3], 42);
}

// The object (1000, 0, 500, 200) against lines of a free span [0, 3000).
TEST_F(Root, WrapSpanTable) {
    // Modes 1 and 2 choose the left and right side, but when the object covers that end of the
    // span the other side is used: an object from -200 to 300 leaves 300 to 3000 even in mode 1.
    // Modes 5 and 6 add the distance on all sides checked here: 1000 - 20 = 980, 1500 + 20 = 1520,
    // and the bottom at 200 reaches to 220, so a line at 210 is hit and one at 230 is not.
    const struct {
        const char *what;
        struct Rect32 object;
        LONG mode, distance;
        ULONG page;
        struct Rect32 line;
        IPTR result;
        LONG left, right;
    } cases[] = {
        {"text left of the object", {1000, 0, 500, 200}, 1, 0, 0, {0, 100, 3000, 50}, 1, 0, 1000},
        {"text right of the object", {1000, 0, 500, 200}, 2, 0, 0, {0, 100, 3000, 50}, 1, 1500, 3000},
        {"object over the line's start", {-200, 0, 500, 200}, 1, 0, 0, {0, 100, 3000, 50}, 1, 300, 3000},
        {"object past the line's end", {2800, 0, 500, 200}, 2, 0, 0, {0, 100, 3000, 50}, 1, 0, 2800},
        {"the distance not in bounding-box mode", {1000, 0, 500, 200}, 1, 40, 0, {0, 100, 3000, 50}, 1, 0, 1000},
        {"line below the object", {1000, 0, 500, 200}, 1, 0, 0, {0, 300, 3000, 50}, 0, 0, 3000},
        {"contour with the distance", {1000, 0, 500, 200}, 5, 20, 0, {0, 100, 3000, 50}, 1, 0, 980},
        {"contour reached by the distance", {1000, 0, 500, 200}, 6, 20, 0, {0, 210, 3000, 50}, 1, 1520, 3000},
        {"contour out of reach", {1000, 0, 500, 200}, 5, 20, 0, {0, 230, 3000, 50}, 0, 0, 3000},
        {"wrap off", {1000, 0, 500, 200}, 0, 0, 0, {0, 100, 3000, 50}, 0, 0, 3000},
        {"deleted", {1000, 0, 500, 200}, 1, 0, DOB_PAGE_DELETED, {0, 100, 3000, 50}, 0, 0, 3000},
    };
    for (const auto &c : cases) {
        struct DocObject *o = Probe(c.object, {{DOBA_WrapMode, IPTR(c.mode)}, {DOBA_WrapDistance, IPTR(c.distance)},
                                               {DOBA_Page, c.page}});
        // The span goes in as the free range 0 to 3000 and is narrowed in place. The answer is 1
        // when the object narrowed it and 0 when both ends were left as they came.
        struct dobWrapSpan span = {DOBM_WRAPSPAN, c.line, 0, 3000};
        EXPECT_EQ(Send(o, &span), c.result) << c.what;
        EXPECT_EQ(span.dw_Left, c.left) << c.what;
        EXPECT_EQ(span.dw_Right, c.right) << c.what;
    }
}

TEST_F(Root, HitTestAgainstTheHandles) {
    // 72 dpi: the device rectangle (100, 100, 50, 30)
    struct DocObject *o = Probe({1000, 1000, 500, 300});
    // A handle reaches three pixels either way: 97 and 103 hit the corner at 100, while 96 misses
    // and 104 is merely inside. The far corner is at x + w, y + h, here (150, 130), and the side
    // handles sit at the midpoints, 125 across and 115 down.
    const struct {
        struct GeoPoint dev;
        IPTR handle;
    } cases[] = {
        {{103, 103}, HDL_TOPLEFT},    {{104, 104}, HDL_NONE + HDL_INSIDE},
        {{97, 100}, HDL_TOPLEFT},     {{96, 100}, HDL_NONE},
        {{150, 130}, HDL_BOTRIGHT},   {{125, 101}, HDL_TOP},
        {{150, 115}, HDL_RIGHT},      {{120, 120}, HDL_INSIDE},
        {{200, 200}, HDL_NONE},
    };
    for (const auto &c : cases) {
        // The message carries the same point in document units and in pixels; at 72 dpi the factor
        // is 10.
        struct dobHitTest hit = {DOBM_HITTEST, {c.dev.x * 10, c.dev.y * 10}, c.dev};
        EXPECT_EQ(Send(o, &hit), c.handle) << c.dev.x << "," << c.dev.y;
    }
    // the pending tool object answers its bottom-right corner wherever the press is
    o->do_Flags |= DOBF_PENDING;
    struct dobHitTest far = {DOBM_HITTEST, {0, 0}, {500, 500}};
    EXPECT_EQ(Send(o, &far), IPTR(HDL_BOTRIGHT));
}

TEST_F(Root, BroadcastsRunOnTheObjectItself) {
    struct DocObject *o = Probe({0, 0, 10, 10});
    struct dobBroadcast b = {};
    b.MethodID = DOBM_BROADCAST;
    b.db_MethodID = DOBM_HITTEST;   // a pending object answers 0x22
    // With the flag set the hit test ignores its point, so the zeroed arguments of the first
    // broadcast do not matter and the answer shows that the inner method ran and its result was
    // passed back.
    o->do_Flags |= DOBF_PENDING;
    EXPECT_EQ(Send(o, &b), IPTR(HDL_BOTRIGHT));
    struct dobHitTest hit = {DOBM_HITTEST, {0, 0}, {0, 0}};
    // This form points to a complete message, so the inner method gets arguments of its own.
    struct dobBroadcastPtr p = {DOBM_BROADCASTPTR, &hit};
    EXPECT_EQ(Send(o, &p), IPTR(HDL_BOTRIGHT));
}

// Disposal clears what names the object: the holder's active and pending object, the drag's object.
TEST_F(Root, DisposalForgetsTheObject) {
    struct DocObject *a = Probe({0, 0, 10, 10}), *b = Probe({0, 0, 10, 10});
    Holder()->doh_ActiveObject = a;
    Holder()->doh_PendingObject = a;
    Drag()->ds_Object = a;
    Forget(a);
    Dispose(a);
    EXPECT_EQ(Holder()->doh_ActiveObject, nullptr);
    EXPECT_EQ(Holder()->doh_PendingObject, nullptr);
    EXPECT_EQ(Drag()->ds_Object, nullptr);
    // Second round with no pending object: the drag must still let go of the object.
    Drag()->ds_Object = b;
    Holder()->doh_ActiveObject = b;
    Forget(b);
    Dispose(b);
    EXPECT_EQ(Drag()->ds_Object, nullptr);
}

TEST_F(Root, ListMethods) {
    struct MinList list;
    NewList(reinterpret_cast<struct List *>(&list));
    struct DocObject *a = Probe({0, 0, 1, 1}), *b = Probe({0, 0, 1, 1}), *c = Probe({0, 0, 1, 1});
    struct dobList tail = {DOBM_ADDTAIL, &list}, head = {DOBM_ADDHEAD, &list};
    // Tail, head, then insertion after b give the order b, c, a.
    Send(a, &tail);
    Send(b, &head);
    struct dobInsert ins = {DOBM_INSERT, &list, &b->do_Link};
    Send(c, &ins);
    EXPECT_EQ(list.mlh_Head, &b->do_Link);
    EXPECT_EQ(b->do_Link.mln_Succ, &c->do_Link);
    EXPECT_EQ(c->do_Link.mln_Succ, &a->do_Link);
    for (struct DocObject *o : {a, b, c}) EXPECT_EQ(o->do_List, &list);
    // inserted after an object of another list, the object is in that object's list whatever list is named
    struct MinList other;
    NewList(reinterpret_cast<struct List *>(&other));
    struct DocObject *d = Probe({0, 0, 1, 1});
    // The message names the empty list but gives c as predecessor, so d is linked between c and a,
    // and its do_List has to follow c's.
    struct dobInsert after = {DOBM_INSERT, &other, &c->do_Link};
    Send(d, &after);
    EXPECT_EQ(c->do_Link.mln_Succ, &d->do_Link);
    EXPECT_EQ(d->do_List, &list);
    EXPECT_TRUE(IsMinListEmpty(&other));
    struct ShellMsg rem = {DOBM_REMOVE};
    // From b, c, d, a this removes the tail, then the head, then the new head, then the sole
    // object left. The lists are locals, so objects still linked at the end would point into a
    // dead stack frame.
    for (struct DocObject *o : {a, b, c, d}) {
        Send(o, &rem);
        EXPECT_EQ(o->do_List, nullptr);
    }
    EXPECT_TRUE(IsMinListEmpty(&list));
}

} // namespace
} // namespace dob_test
