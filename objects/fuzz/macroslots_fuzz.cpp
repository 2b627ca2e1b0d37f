// Fuzz target: any bytes as a script's calls of the macro table's object slots, and of the page slots, on a window
// of three sections holding a view with a line, a box, an oval, a group and a text frame (tables come from the
// table entry; tables and frames are stand-in classes, thingstub.h). Each call is an operation byte, a flag byte
// (bit n set: pointer argument n is NULL), six argument words and a text cut from the input. An operation may
// also make the n-th object of the current list the active one, as a click would. After every call the ids are
// unique and each in the id table, every object lies in the list it notes, every group's count is its list's, no
// object outside the current list is selected, and a query or a failed call left the current list (order, ids,
// page codes, selection), the active object and the last id as they were; everything is freed at the end. A
// view's member count is the one its file gave it until it is written again, so it is not checked.
#include "app/handlers.h"
#include "app/macrotable.h"
#include "app/window.h"
#include "graphics/render.h"
#include "objects/box.h"
#include "objects/docobject.h"
#include "objects/group.h"
#include "objects/holder.h"
#include "objects/line.h"
#include "objects/objmacros.h"
#include "objects/objrecord.h"
#include "objects/rcontext.h"
#include "objects/registry.h"
#include "objects/objundo.h"
#include "objects/settings.h"
#include "stories/story.h"
#include "text/undo.h"
#include "sections/section.h"
#include "text/te.h"
#include "text/textmodel.h"

#include "thingstub.h"

#include "plat/stubs/qvshell.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

struct SlotInput {
    const uint8_t *p;
    size_t left;
    uint8_t byte() {
        if (!left) return 0;
        --left;
        return *p++;
    }
    LONG word() {
        ULONG v = 0;
        for (int i = 0; i < 4; i++) v |= ULONG(byte()) << (8 * i);
        return LONG(v);
    }
    // n bytes of the input, zeros past its end
    void fill(void *to, size_t n) {
        auto *b = static_cast<uint8_t *>(to);
        for (size_t i = 0; i < n; i++) b[i] = byte();
    }
    std::string text() {
        size_t n = byte();
        std::string s;
        while (n-- && left) s.push_back(char(byte()));
        return s;
    }
};

void check(struct ObjectHolder *h, struct MinList *list, std::set<ULONG> &ids, int depth) {
    if (depth > GOB_MAXNESTING + 2) std::abort();
    for (struct MinNode *n = list->mlh_Head; n->mln_Succ; n = n->mln_Succ) {
        auto *o = reinterpret_cast<struct DocObject *>(n);
        if (o->do_List != list) std::abort();   // every list edit keeps the object's list
        if (o->do_ID) {
            if (!ids.insert(o->do_ID).second) std::abort();
            if (rc_ObjectById(o->do_Document->ad_Render, o->do_ID) != o) std::abort();
        }
        if ((o->do_Flags & DOBF_SELECTED) && list != h->doh_currentlist) std::abort();
        if (auto *members = reinterpret_cast<struct MinList *>(dob_Get(o, GRPA_Members))) {
            LONG count = 0;
            for (struct MinNode *m = members->mlh_Head; m->mln_Succ; m = m->mln_Succ) count++;
            if (dob_Get(o, DOBA_Type) != OT_VIEW && LONG(dob_Get(o, GRPA_MemberCount)) != count) std::abort();
            check(h, members, ids, depth + 1);
        }
    }
}

// Every story chain: linked both ways without a cycle, one flow te whose story object is the head's, line frame
// numbers below the live count; every object an undo step names is still in a list.
void checkChains(struct CTAppData *ad, struct ObjectHolder *h) {
    std::set<APTR> alive;
    std::vector<struct StoryFrame *> frames;
    std::function<void(struct MinList *)> walk = [&](struct MinList *list) {
        for (struct MinNode *n = list->mlh_Head; n->mln_Succ; n = n->mln_Succ) {
            alive.insert(n);
            if (struct StoryFrame *f = story_FrameOf(n)) frames.push_back(f);
            if (auto *members = reinterpret_cast<struct MinList *>(dob_Get(n, GRPA_Members))) walk(members);
        }
    };
    walk(&h->doh_top_object_list);
    for (struct StoryFrame *f : frames) {
        if (f->sf_Next && f->sf_Next->sf_Prev != f) std::abort();
        if (f->sf_Prev && f->sf_Prev->sf_Next != f) std::abort();
        struct StoryFrame *head = f;
        for (int steps = 0; head->sf_Prev; head = head->sf_Prev)
            if (++steps > 10000) std::abort();   // a cycle
        if (!f->sf_TE) continue;
        if (f->sf_TE != head->sf_TE || f->sf_TE->te_Story != head->sf_Owner) std::abort();
        LONG live = 0;
        for (struct StoryFrame *x = story_FirstFrame(head); x; x = story_NextFrame(x)) ++live;
        for (struct MinNode *l = f->sf_TE->te_Lines.mlh_Head; l->mln_Succ; l = l->mln_Succ)
            if (live > 0 && LONG(reinterpret_cast<struct TextLine *>(l)->tlFrame) >= live) std::abort();
    }
    struct UndoCtx *u = &ad->ad_Undo;
    if (u->uc_Action == UA_GRAPHIC && u->uc_Hook.ush_Hook.h_SubEntry == reinterpret_cast<HOOKFUNC>(gundo_ObjectAction))
        if (auto *step = static_cast<struct ObjectUndoStep *>(u->uc_Hook.ush_Hook.h_Data))
            for (struct MinNode *n = step->ous_Nodes.mlh_Head; n->mln_Succ; n = n->mln_Succ)
                if (!alive.count(reinterpret_cast<struct ObjectUndoNode *>(n)->oun_Object)) std::abort();
}

// What a failed call must leave as it was: the current list in its order with ids, page codes and selection,
// the active object and the last id given.
struct Objects {
    std::vector<std::tuple<APTR, ULONG, ULONG, bool>> list;
    APTR active;
    ULONG lastId;
    bool operator!=(const Objects &o) const { return list != o.list || active != o.active || lastId != o.lastId; }
};

Objects objectsOf(struct ObjectHolder *h) {
    Objects out{{}, h->doh_ActiveObject, h->doh_LastID};
    for (struct MinNode *m = h->doh_currentlist->mlh_Head; m->mln_Succ; m = m->mln_Succ) {
        auto *o = reinterpret_cast<struct DocObject *>(m);
        out.list.emplace_back(o, o->do_ID, o->do_Page, (o->do_Flags & DOBF_SELECTED) != 0);
    }
    return out;
}

struct DocObject *nth(struct ObjectHolder *h, LONG n) {
    struct DocObject *last = nullptr;
    for (struct MinNode *m = h->doh_currentlist->mlh_Head; m->mln_Succ; m = m->mln_Succ) {
        last = reinterpret_cast<struct DocObject *>(m);
        if (n-- <= 0) break;
    }
    return last;
}

// One call; whether it must have left the objects as they were.
bool call(struct WinContext *wc, struct CTAppData *ad, struct ObjectHolder *h, SlotInput &in) {
    const struct MacroFunctionTable *t = &MacroFunctionTable;
    const uint8_t op = in.byte(), nulls = in.byte();
    LONG a[6];
    for (LONG &w : a) w = in.word();
    const std::string text = in.text();
    CONST_STRPTR s = (nulls & 1) ? nullptr : reinterpret_cast<CONST_STRPTR>(text.c_str());
    WORD kind = 0;
    LONG row = 0, column = 0;
    WORD *kindOut = (nulls & 2) ? nullptr : &kind;
    LONG *rowOut = (nulls & 2) ? nullptr : &row, *columnOut = (nulls & 4) ? nullptr : &column;
    IPTR r = 0;
    switch (op % 34) {
    case 0: r = IPTR(t->mft_DrawLine(ad, a[0], a[1], a[2], a[3], WORD(a[4]))); break;
    case 1: r = IPTR(t->mft_DrawBox(ad, a[0], a[1], a[2], a[3], WORD(a[4]))); break;
    case 2: r = IPTR(t->mft_DrawOval(ad, a[0], a[1], a[2], a[3], WORD(a[4]))); break;
    case 3: r = IPTR(t->mft_SelectObject(ad, ULONG(a[0]) % 16, WORD(a[1]))); break;
    case 4: r = IPTR(t->mft_GetCurrentObject(ad, kindOut)); break;
    case 5: r = IPTR(t->mft_ObjectToFront(ad, ULONG(a[0]) % 16)); break;
    case 6: r = IPTR(t->mft_ObjectToBack(ad, ULONG(a[0]) % 16)); break;
    case 7: r = IPTR(t->mft_FirstObject(ad, WORD(a[0]))); break;
    case 8: r = IPTR(t->mft_NextObject(ad, ULONG(a[0]) % 16, WORD(a[1]))); break;
    case 9: r = IPTR(t->mft_SetObjectTitle(ad, s)); break;
    case 10: r = IPTR(t->mft_StartPath(ad, a[0], a[1])); break;
    case 11: r = IPTR(t->mft_PathLineTo(ad, a[0], a[1])); break;
    case 12: r = IPTR(t->mft_PathCurveTo(ad, a[0], a[1], a[2], a[3], a[4], a[5])); break;
    case 13: r = IPTR(t->mft_EndPath(ad, WORD(a[0]))); break;
    case 14: r = IPTR(t->mft_GetTableSize(ad, WORD(a[0]))); break;
    case 15: r = IPTR(t->mft_TableInsert(ad, WORD(a[0]), a[1], a[2], a[3])); break;
    case 16: r = IPTR(t->mft_GetColumnWidth(ad, a[0])); break;
    case 17: r = IPTR(t->mft_SetColumnWidth(ad, a[0], WORD(a[1]))); break;
    case 18: r = IPTR(t->mft_GetActiveCell(ad, rowOut, columnOut)); break;
    case 19: r = IPTR(t->mft_SetActiveCell(ad, a[0], a[1])); break;
    case 20: r = IPTR(t->mft_MakeFrameActive(ad)); break;
    case 21: r = IPTR(t->mft_GetObjectRotation(ad)); break;
    case 22: r = IPTR(t->mft_NextObject(ad, ULONG(a[0]), WORD(a[1]))); break;   // any id
    case 24:
    case 25: {
        // a settings record of any bytes: no terminating zero in its title or text, codes out of range
        struct ObjectSettings os;
        in.fill(&os, sizeof os);
        r = op % 34 == 24 ? t->mft_GetObjectParams(ad, (nulls & 1) ? nullptr : &os)
                         : t->mft_SetObjectParams(ad, (nulls & 1) ? nullptr : &os);
        break;
    }
    case 26:
    case 27: {
        struct TablePrefs tp;
        in.fill(&tp, sizeof tp);
        struct Rect32 rect = {a[0], a[1], a[2], a[3]};
        struct Rect32 *box = (nulls & 2) ? nullptr : &rect;
        r = op % 34 == 26 ? t->mft_GetTablePrefs(ad, (nulls & 1) ? nullptr : &tp, box)
                          : t->mft_SetTablePrefs(ad, (nulls & 1) ? nullptr : &tp, box);
        break;
    }
    case 28: {
        // no picture class yet: a name that opens (NIL:), none, or one that names no file
        const std::string missing = "RAM:no such drawer/" + text;
        CONST_STRPTR file = (nulls & 1) ? nullptr
                            : (a[5] & 1) ? reinterpret_cast<CONST_STRPTR>("NIL:")
                                         : reinterpret_cast<CONST_STRPTR>(missing.c_str());
        r = t->mft_InsertImage(ad, file, a[0], a[1], a[2], a[3], WORD(a[4]));
        break;
    }
    case 29: r = IPTR(t->mft_CreateTable(ad, a[0], a[1])); break;
    case 30: {
        WORD w = 0, ht = 0;
        r = IPTR(t->mft_GetPageSize((nulls & 1) ? nullptr : wc, (nulls & 2) ? nullptr : &w, (nulls & 4) ? nullptr : &ht));
        break;
    }
    case 31: {
        WORD first = 0, last = 0;
        t->mft_GetSectionPages(ad, WORD(a[0]), (nulls & 2) ? nullptr : &first, (nulls & 4) ? nullptr : &last);
        break;
    }
    case 32: t->mft_RenumberPages((nulls & 1) ? nullptr : ad); break;
    case 33: r = t->mft_DrawTextBlock(ad, a[0], a[1], a[2], a[3], s); break;
    default:
        h->doh_ActiveObject = (a[0] & 1) ? nullptr : nth(h, a[1] & 15);
        return false;
    }
    switch (op % 34) {
    case 4: case 7: case 8: case 10: case 11: case 12: case 14: case 16: case 18: case 21: case 22: case 24:
    case 26: case 30: case 31: case 32:
        return true;   // queries, and the path before its end: the objects are never changed
    case 0: case 1: case 2: case 3: case 5: case 6: case 13: case 15: case 17: case 19: case 20: case 28:
    case 29: case 33:
        return r == 0;   // a failure changes nothing
    default: return false;
    }
}

// Three sections for the page slots (a body of three pages, a body without lines and one without a body) and
// the table defaults.
struct Sections {
    struct Section sections[3] = {};
    struct te bodies[2] = {};
    struct TextLine line = {};
    explicit Sections(struct CTAppData *ad) {
        NewList(&ad->ad_Sections);
        for (struct te &te : bodies) {
            NewList(reinterpret_cast<struct List *>(&te.te_Lines));
            te.te_PageHeight = 15840;
        }
        line.tlYOff = 40000;
        AddTail(reinterpret_cast<struct List *>(&bodies[0].te_Lines), reinterpret_cast<struct Node *>(&line.tl_Node));
        for (int i = 0; i < 3; i++) {
            sections[i].sec_Type = 5;
            sections[i].sec_Number = WORD(i);
            sections[i].sec_main = i < 2 ? &bodies[i] : nullptr;
            AddTail(&ad->ad_Sections, &sections[i].sec_Node);
        }
        ad->ad_Prefs.dp_PgePrefs.pg_FirstPage = 1;
        ad->ad_Prefs.dp_PgePrefs.pg_Width = 6120;
        ad->ad_Prefs.dp_PgePrefs.pg_Height = 7920;
        ad->ad_Prefs.dp_TablePrefs.tp_Columns = 5;   // what the table entry makes
        ad->ad_Prefs.dp_TablePrefs.tp_Rows = 5;
        ad->ad_Prefs.dp_TablePrefs.tp_ColumnWidth = 720;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const bool classes = gob_app_MakeClasses() == 1 && macroslots::makeThings();
    if (!classes) std::abort();
    struct WinContext wc;
    std::memset(&wc, 0, sizeof wc);
    auto *ad = static_cast<struct CTAppData *>(std::calloc(1, sizeof(struct CTAppData)));
    if (!ad) return 0;
    wc.wc_Data = ad;
    Sections pages(ad);
    ad->ad_Handlers = hl_NewList(&wc);
    ad->ad_ObjectMode = 1;
    if (ad->ad_Handlers && gob_app_NewRenderContext(&wc, ad) && doh_Setup(ad->ad_Handlers)) {
        gob_app_SetResolution(&wc, ad, 72, 72);
        auto *h = static_cast<struct ObjectHolder *>(ad->ad_ObjectHolder);
        APTR view = view_New(ad, rc_CurrentPage(ad->ad_Render));
        struct dobActivate act = {DOBM_ACTIVATE, nullptr, nullptr};
        if (view && DoShellMethodA(view, &act)) {
            mft_DrawLine(ad, 100, 100, 720, 360, 1);
            mft_DrawBox(ad, 1440, 100, 720, 720, 1);
            mft_DrawOval(ad, 100, 1440, 720, 360, 0);
            const struct TagItem gt[] = {{DOBA_Document, IPTR(ad)}, {TAG_DONE, 0}};
            if (auto *g = static_cast<struct DocObject *>(NewShellObjectA(nullptr, reinterpret_cast<CONST_STRPTR>(DOBGROUP_CLASS), const_cast<struct TagItem *>(gt)))) {
                const struct TagItem bt[] = {{DOBA_Document, IPTR(ad)}, {TAG_DONE, 0}};
                if (APTR member = NewShellObjectA(nullptr, reinterpret_cast<CONST_STRPTR>(BOX_CLASS), const_cast<struct TagItem *>(bt))) {
                    struct dobMember add = {DOBM_ADDMEMBER, member};
                    DoShellMethodA(g, &add);
                    const struct TagItem count[] = {{GRPA_MemberCount, 1}, {TAG_DONE, 0}};
                    SetShellAttrsA(g, const_cast<struct TagItem *>(count));
                }
                mft_AddToPage(ad, g);
            }
            auto *frame = static_cast<struct DocObject *>(
                NewShellObjectA(nullptr, reinterpret_cast<CONST_STRPTR>("story.dob"), const_cast<struct TagItem *>(gt)));
            if (frame) mft_AddToPage(ad, frame);
            SlotInput in = {data, size};
            for (int calls = 0; in.left && calls < 256; calls++) {
                const Objects before = objectsOf(h);
                if (call(&wc, ad, h, in) && objectsOf(h) != before) std::abort();
                std::set<ULONG> ids;
                check(h, &h->doh_top_object_list, ids, 0);
                checkChains(ad, h);
            }
        }
        h->doh_ActiveObject = nullptr;
    }
    if (ad->ad_ObjectHolder) doh_Delete(&wc, static_cast<struct ObjectHolder *>(ad->ad_ObjectHolder));
    gob_app_FreeRenderContext(&wc, ad);
    if (ad->ad_Handlers) hl_FreeList(&wc, ad->ad_Handlers);
    FreeDataStream(&ad->ad_DocFonts);
    FreeMemPool(&wc.wc_GUI.gui_Pool);
    std::free(ad);
    return 0;
}
