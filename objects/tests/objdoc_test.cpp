// What other parts apply to every object of a document: page codes following renumbered sections (views, their
// members and nested members, the view table's keys), fonts asked for and replaced over text blocks, bindings;
// and the gateway to the active object with a test class standing for tables and stories.
#include "probe_class.h"

#include "fileio/docfonts.h"
#include "objects/group.h"
#include "objects/objdoc.h"
#include "objects/txtbox.h"
#include "text/te.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace dob_test {
namespace {

// Calls document-wide gob_app_ functions on real views, groups and text blocks and checks what
// they leave in the objects and in the holder's view table. The gate class overrides a few methods
// of the document object class. It keeps the last message or rectangle in its instance data and
// answers with fixed numbers such as 5 and 7, so a return value shows that a message arrived.
// DocOps makes that class after the base set-up and frees it once the objects are gone. The tests
// build their objects with View and Member, then often set holder fields such as doh_ActiveObject
// by hand.
#define GATE_CLASS "gatetest.dob"
#define GATEA_Type 0x9F000010UL

// answers a type, the table attributes, and records the last message it was sent
struct GateData {
    LONG type;
    ULONG lastMethod;
    // Raw pointer-sized words taken from the message after its method id, so what each one means
    // depends on lastMethod.
    IPTR args[3];
    LONG binds;
    // Written by DOBM_DRAWTEXTRECT alone; that method leaves lastMethod and args untouched.
    struct Rect32 textRect;
};
// Instance data is found from the class and the object together, so this must be set before the
// first gate object is made: OM_NEW already goes through gateOf.
struct ShellClass *g_gate = nullptr;
GateData *gateOf(APTR o) { return static_cast<GateData *>(SHELL_INST_DATA(g_gate, o)); }

IPTR gateDispatch(struct Hook *hook, APTR object, APTR message) {
    struct ShellClass *cl = SHELLCLASS_FROM_HOOK(hook);
    auto *msg = static_cast<struct ShellMsg *>(message);
    switch (msg->MethodID) {
    case OM_NEW: {
        // The superclass makes the object first, because the instance data to store the type in
        // exists only afterwards. A zero result is passed on without touching anything.
        const IPTR o = DoShellSuperMethodA(cl, object, message);
        if (o)
            if (struct TagItem *t = FindTagItem(GATEA_Type, static_cast<struct ShellOpSet *>(message)->ops_AttrList))
                gateOf(reinterpret_cast<APTR>(o))->type = LONG(t->ti_Data);
        return o;
    }
    case OM_GET: {
        // The superclass answers first and the loop then overwrites, so for the attributes listed
        // here the gate's values win, and all others keep the inherited answer.
        const IPTR r = DoShellSuperMethodA(cl, object, message);
        struct TagItem *cursor = static_cast<struct ShellOpGet *>(message)->opg_AttrList;
        while (struct TagItem *t = NextTagEntry(&cursor)) {
            auto *store = reinterpret_cast<UQUAD *>(t->ti_Data);
            switch (t->ti_Tag) {
            case DOBA_Type: *store = ULONG(gateOf(object)->type); break;
            case THGA_RowsSelected: *store = 1; break;
            case THGA_CellEditing: *store = 0; break;
            // Stored as a ULONG where the other answers are UQUADs: the storage is a message whose
            // method id is being filled in, and an eight-byte store would run past a caller's
            // plain ULONG.
            case THGA_InsertRowsMsg: *static_cast<ULONG *>(reinterpret_cast<APTR>(t->ti_Data)) = THINGM_INSERTROWS; break;
            default: break;
            }
        }
        return r;
    }
    case DOBM_BINDSECTION: ++gateOf(object)->binds; return 0;
    // 7 differs from the 0 the gateway gives with nothing active and the 1 it gives for an object
    // that is neither table nor story, so the test can tell the three apart.
    case DOBM_DRAWTEXTRECT: gateOf(object)->textRect = static_cast<struct dobTextRect *>(message)->dt_Rect; return 7;
    case THINGM_TEXTCHANGED:
    case STORYM_TEXTCHANGED:
    case THINGM_DELETEROWS:
    case DOBM_DRAWHANDLES: {
        GateData *g = gateOf(object);
        g->lastMethod = msg->MethodID;
        // The first argument lies at byte 8, after the method id and its padding to pointer size.
        // Deleting 2, 3 therefore leaves 2 in args[0] and 3 in args[1].
        std::memcpy(g->args, reinterpret_cast<UBYTE *>(message) + 8, sizeof g->args);
        return 5;
    }
    default: return DoShellSuperMethodA(cl, object, message);
    }
}

class DocOps : public RootFixture {
protected:
    void SetUp() override {
        RootFixture::SetUp();
        g_gate = gob_MakeClass(GATE_CLASS, DOCOBJECT_CLASS, sizeof(GateData), gateDispatch, QvShellBase);
        ASSERT_NE(g_gate, nullptr);
    }
    void TearDown() override {
        if (Holder()) doh_Init(Holder());   // the views and their members go first
        FreeDataStream(&ad_->ad_DocFonts);
        // The gate objects are dispatched through this class, so it may go only after the holder
        // has dropped them.
        FreeShellClass(g_gate);
        g_gate = nullptr;
        RootFixture::TearDown();
    }
    APTR View(ULONG code) { return view_New(ad_.get(), code); }
    // an object owned by its container (view or group) from now on
    APTR Member(APTR container, CONST_STRPTR cls, std::initializer_list<struct TagItem> more = {}) {
        // The document tag comes first, the caller's tags next and TAG_DONE last. The vector has
        // to live until the object is made, since only its address is passed.
        std::vector<struct TagItem> tags = {{DOBA_Document, IPTR(ad_.get())}};
        tags.insert(tags.end(), more.begin(), more.end());
        tags.push_back({TAG_DONE, 0});
        APTR o = NewShellObjectA(nullptr, cls, tags.data());
        // With a null container nothing is sent and the object stays the caller's to dispose of.
        if (o && container) {
            struct dobMember add = {DOBM_ADDMEMBER, o};
            Send(container, &add);
        }
        return o;
    }
    static ULONG Code(WORD type, WORD number, UBYTE layer = 0) { return DOB_PAGECODE(type, number, layer); }
};

WORD Swap(APTR, WORD old) { return WORD(old == 1 ? 2 : old == 3 ? 1 : old); }   // 1 -> 2, 3 -> 1, the rest kept

TEST_F(DocOps, PageCodesFollowRenumberedSections) {
    // Type 5 gets a number below the shift's start, one on it and one above it. The type 6 view
    // has number 2 as well, so only its type can keep it from moving.
    APTR v[4] = {View(Code(5, 1)), View(Code(5, 2, 3)), View(Code(5, 3)), View(Code(6, 2))};
    for (APTR x : v) ASSERT_NE(x, nullptr);
    // One member lies directly in the view, one is a group and one lies inside that group, so the
    // new page has to travel down two levels.
    APTR line = Member(v[1], reinterpret_cast<CONST_STRPTR>(PROBE_CLASS), {{DOBA_Page, Code(5, 2, 3)}});
    APTR group = Member(v[1], reinterpret_cast<CONST_STRPTR>(DOBGROUP_CLASS), {{DOBA_Page, Code(5, 2, 3)}});
    APTR inner = Member(group, reinterpret_cast<CONST_STRPTR>(PROBE_CLASS), {{DOBA_Page, Code(5, 2, 3)}});
    APTR other = Member(v[3], reinterpret_cast<CONST_STRPTR>(PROBE_CLASS), {{DOBA_Page, Code(6, 2)}});
    ASSERT_TRUE(line && group && inner && other);
    // Emptied here so that the count below covers this one shift and none of the set-up.
    Calls().Clear();
    gob_app_ShiftPageViews(ad_.get(), 5, 2, 1);
    EXPECT_EQ(Calls().Count("gob_app_ShiftPageViews"), 1u);
    const ULONG want[4] = {Code(5, 1), Code(5, 3, 3), Code(5, 4), Code(6, 2)};   // type 5 from 2 on only
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(ULONG(dob_Get(v[i], VIEWA_PageCode)), want[i]) << i;
        EXPECT_EQ(ht_Lookup(Holder()->doh_view_ht, want[i]), v[i]) << i;   // rekeyed
    }
    // No view moved onto the old code, so a hit here would mean that a stale key stayed in the
    // table.
    EXPECT_EQ(ht_Lookup(Holder()->doh_view_ht, Code(5, 2, 3)), nullptr);
    for (APTR o : {line, group, inner}) EXPECT_EQ(static_cast<struct DocObject *>(o)->do_Page, Code(5, 3, 3));
    EXPECT_EQ(static_cast<struct DocObject *>(other)->do_Page, Code(6, 2));

    // with a map: every number the map changes
    gob_app_MapPageViews(ad_.get(), 5, 0, Swap, nullptr);
    // The shift left type 5 with numbers 1, 3 and 4. The map turns 1 into 2 and 3 into 1, while
    // v[1] keeps its layer 3 through both changes.
    EXPECT_EQ(ULONG(dob_Get(v[0], VIEWA_PageCode)), Code(5, 2));
    EXPECT_EQ(ULONG(dob_Get(v[1], VIEWA_PageCode)), Code(5, 1, 3));
    EXPECT_EQ(ULONG(dob_Get(v[2], VIEWA_PageCode)), Code(5, 4));   // the map keeps 4
    EXPECT_EQ(static_cast<struct DocObject *>(inner)->do_Page, Code(5, 1, 3));
    EXPECT_EQ(ht_Lookup(Holder()->doh_view_ht, Code(5, 1, 3)), v[1]);
    EXPECT_EQ(ht_Lookup(Holder()->doh_view_ht, Code(5, 2)), v[0]);
    ULONG out = 0;
    // The deleted marker is refused even with a start of 0, so a deleted object does not come back
    // on some section's page.
    EXPECT_FALSE(gob_app_RenumberCode(DOB_PAGE_DELETED, 5, 0, 1, nullptr, nullptr, &out));
}

TEST_F(DocOps, FontsAskedForAndReplacedOverEveryObject) {
    APTR view = View(Code(5, 0));
    ASSERT_NE(view, nullptr);
    struct TypePrefs type = {};
    std::strcpy(type.tp_Font.fn_Name, "Square.font");
    std::strcpy(type.tp_Font.fn_Path, "SYS:TestFonts/");
    type.tp_Size = 12;
    type.tp_Width = 100;
    APTR group = Member(view, reinterpret_cast<CONST_STRPTR>(DOBGROUP_CLASS));
    APTR block = Member(group, reinterpret_cast<CONST_STRPTR>(TXTBOX_CLASS),
                        {{TXBA_TypeSpec, IPTR(&type)}, {DOBA_Width, 100}, {DOBA_Height, 100}});
    ASSERT_NE(block, nullptr);
    struct FontName square = type.tp_Font, other = {};
    std::strcpy(other.fn_Name, "Other.font");
    // These calls give each record the fn_ID that the questions below are asked with.
    ASSERT_TRUE(ctf_FindOrAddFont(ad_.get(), &square));
    ASSERT_TRUE(ctf_FindOrAddFont(ad_.get(), &other));
    // The block sits in a group inside the view, so the search has to go into nested members to
    // find its font.
    EXPECT_TRUE(gob_app_FontInUse(ad_.get(), square.fn_ID));
    EXPECT_FALSE(gob_app_FontInUse(ad_.get(), other.fn_ID));
    EXPECT_FALSE(gob_app_FontInUse(ad_.get(), 999));   // no such id
    // No text uses Other yet, so there is nothing to replace and the answer is false. The
    // replacement the other way round then succeeds and brings Other into use.
    EXPECT_FALSE(gob_app_ReplaceFont(ad_.get(), &other, &square));
    EXPECT_TRUE(gob_app_ReplaceFont(ad_.get(), &square, &other));
    EXPECT_TRUE(gob_app_FontInUse(ad_.get(), other.fn_ID));

    APTR gate = Member(view, reinterpret_cast<CONST_STRPTR>(GATE_CLASS), {{GATEA_Type, OT_STORY}});
    gob_app_BindSections(ad_.get());
    gob_app_BindSections(ad_.get());
    // Each call sends the binding once more; an object already bound is not skipped.
    EXPECT_EQ(gateOf(gate)->binds, 2);
}

TEST_F(DocOps, TheActiveObjectsGateway) {
    // nothing active: nothing answers
    WORD rect[4] = {10, 20, 10, 20};
    EXPECT_EQ(gob_app_DrawEditRect(ad_.get(), rect), 0);
    EXPECT_EQ(gob_app_IsTableActive(ad_.get()), 0);
    EXPECT_EQ(gob_app_ActiveRotation(ad_.get()), 0);

    APTR view = View(Code(5, 0));
    APTR table = Member(view, reinterpret_cast<CONST_STRPTR>(GATE_CLASS), {{GATEA_Type, OT_TABLE}});
    APTR probe = Member(view, reinterpret_cast<CONST_STRPTR>(PROBE_CLASS), {{DOBA_Rotation, 45}});
    ASSERT_TRUE(table && probe);
    // The field is set directly, without an activation message, so the probe needs no activation
    // of its own.
    Holder()->doh_ActiveObject = static_cast<struct DocObject *>(probe);
    EXPECT_EQ(gob_app_ActiveRotation(ad_.get()), 45);
    EXPECT_EQ(gob_app_DrawEditRect(ad_.get(), rect), 1);   // neither table nor story

    Holder()->doh_ActiveObject = static_cast<struct DocObject *>(table);
    EXPECT_EQ(gob_app_IsTableActive(ad_.get()), 1);
    EXPECT_EQ(gob_app_TableSelection(ad_.get()), 1);
    EXPECT_EQ(gob_app_DrawEditRect(ad_.get(), rect), 7);
    // The four words are inclusive edges: from 10 to 10 is 10 - 10 + 1 = 1 wide, and from 20 to 20
    // is 1 high.
    EXPECT_EQ(gateOf(table)->textRect.w, 1);
    EXPECT_EQ(gateOf(table)->textRect.h, 1);
    EXPECT_EQ(gateOf(table)->textRect.x, 10);
    ULONG prepared = 0;
    gob_app_GetInsertRowsMsg(ad_.get(), &prepared);
    EXPECT_EQ(prepared, ULONG(THINGM_INSERTROWS));
    EXPECT_EQ(gob_app_TableDelete(ad_.get(), 2, 3, TRUE), 5u);
    EXPECT_EQ(gateOf(table)->lastMethod, ULONG(THINGM_DELETEROWS));
    EXPECT_EQ(gateOf(table)->args[0], 2u);
    EXPECT_EQ(gateOf(table)->args[1], 3u);

    // a cell's text edit tells the window's active object, a story's its story object; the change passes as given
    struct te cell = {}, story = {}, plain = {};
    // All three share one window and so one active object, the table. TEF_CELL sends the change
    // there, te_Story sends it to the story object, and plain has neither and gets 0.
    cell.te_Window = story.te_Window = plain.te_Window = &wc_;
    cell.te_Flags = TEF_CELL;
    APTR storyObject = Member(view, reinterpret_cast<CONST_STRPTR>(GATE_CLASS), {{GATEA_Type, OT_STORY}});
    story.te_Story = storyObject;
    EXPECT_EQ(gob_app_TextChanged(&cell, 42), 5);
    EXPECT_EQ(gateOf(table)->lastMethod, ULONG(THINGM_TEXTCHANGED));
    // A table receives -1 ahead of the change. The words are kept unsigned, so they are read back
    // as signed.
    EXPECT_EQ(SIPTR(gateOf(table)->args[0]), -1);
    EXPECT_EQ(gateOf(table)->args[1], 42u);
    EXPECT_EQ(gob_app_TextChanged(&story, -7), 5);
    EXPECT_EQ(gateOf(storyObject)->lastMethod, ULONG(STORYM_TEXTCHANGED));
    // A negative change has to arrive widened with its sign; widened as unsigned it would read as
    // a large positive number.
    EXPECT_EQ(SIPTR(gateOf(storyObject)->args[1]), -7);
    EXPECT_EQ(gob_app_TextChanged(&plain, 1), 0);

    // a selected table's highlight: one call hides it, the next shows it again
    Holder()->doh_currentlist = reinterpret_cast<struct MinList *>(dob_Get(view, GRPA_Members));
    auto *t = static_cast<struct DocObject *>(table);
    t->do_Flags |= DOBF_SELECTED;
    gob_app_RedrawSelection(ad_.get());
    // The flag is set while the highlight is hidden and cleared once it shows again, so calls have
    // to come in pairs to leave the screen as it was.
    EXPECT_TRUE(t->do_Flags & DOBF_HIGHLIGHT);
    EXPECT_EQ(gateOf(table)->lastMethod, ULONG(DOBM_DRAWHANDLES));
    gob_app_RedrawSelection(ad_.get());
    EXPECT_FALSE(t->do_Flags & DOBF_HIGHLIGHT);
    Holder()->doh_ActiveObject = nullptr;
}

} // namespace
} // namespace dob_test
