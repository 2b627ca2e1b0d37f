// The Fonts page: the fonts every document gets in its font table without opening them, in preload order.
// The list never holds "Vera Sans.font", the document's default font, or two names equal but for case.
#include "pagekit.h"

#include "prefs/fontspage.h"

#include "app/loctables.h"
#include "fileio/docfonts.h"
#include "gui/modal.h"
#include "prefs/prefs.h"

#include "plat/stubs/qvshell.h"

#include <cstdio>
#include <cstring>

using namespace pfk;

namespace {

// Slots start at 1 because entry 0 of the template is a placeholder. S_COUNT includes that entry
// and is both the array size and the page's tp_Count.
enum : WORD { S_LIST = 1, S_ACTIONS, S_POSITION, S_POSTEXT, S_POSROW, S_MAIN, S_COUNT };
enum : WORD { T_TITLE = 0, T_LIST, T_ACTIONS, T_ADD, T_DELETE, T_POSITION };
enum : WORD { M_INVALID = 0, M_LISTED, M_MEMORY, M_DEFAULTSANS, M_DEFAULTFONT };
enum : WORD { A_ADD = 0, A_DELETE = 1 };
const ULONG kMoved = 0x2;    // the dialog's attention bit: the list is shown again
const size_t kNameMax = 45;  // characters of a stored font name

// list and count point into the document's own preferences, so adding, deleting and moving take
// effect at once and only the dialog's backup can undo them. index and selected describe the same
// row and must change together: -1 goes with null.
struct FontListPage {
    struct PrefList *list;
    struct CTAppData *doc;
    struct Node *selected;
    UWORD *count;
    LONG index;     // -1 none
    UWORD busy;     // the page itself sets the list gadget
    char position[12];
    struct Hook validHook;
};

FntpNodeFunc g_nodeSeam = nullptr;
struct Hook g_rowHook;

// In this list ln_Name leads to a whole FontName record, not to a string, so it must not be
// printed or compared directly.
struct FontName *fontOf(struct Node *n) { return reinterpret_cast<struct FontName *>(n->ln_Name); }

// A name of 60 characters is cut to its first 45. The output is terminated in every case, and the
// input is not read past character 45 even if it has no terminator there.
void boundedName(char out[kNameMax + 1], const char *in) {
    size_t n = 0;
    while (n < kNameMax && in[n]) n++;
    std::memcpy(out, in, n);
    out[n] = 0;
}

// Both names are cut to the same length before comparing, so two names that differ only after
// character 45 count as equal.
bool sameName(const char *stored, const char *name) {
    char a[kNameMax + 1], b[kNameMax + 1];
    boundedName(a, stored);
    boundedName(b, name);
    return CompareStringsNoCase(reinterpret_cast<CONST_STRPTR>(a), reinterpret_cast<CONST_STRPTR>(b)) == 0;
}

// Works from the current tab, so it gives the right state only for objects of the page now shown.
// The result is null once that page has ended, and callers check for it.
FontListPage *stateOf(struct RequesterObject *object) {
    struct TabbedPages *tp = object ? tpg_OfRequester(OBJECT_REQUESTER(object)) : nullptr;
    return tp ? static_cast<FontListPage *>(tp->tpg_Pages[tp->tpg_Current].tp_HookData) : nullptr;
}

// The buffer must hold at least 48 bytes. It is emptied first, so a row without a node shows as
// blank.
IPTR fntp_RowText(struct Hook *, APTR node, APTR buffer) {
    auto *out = static_cast<char *>(buffer);
    if (!out) return 0;
    out[0] = 0;
    if (node) {
        char name[kNameMax + 1];
        boundedName(name, fontOf(static_cast<struct Node *>(node))->fn_Name);
        std::snprintf(out, 48, "%.47s", name);
    }
    return 0;
}

// With three fonts, rows 0 to 2 are valid, while 3 and -1 are not. The count is read through the
// pointer at each call, so the hook needs no update after an add or a delete.
IPTR fntp_RowValid(struct Hook *hook, APTR, APTR row) {
    auto *st = static_cast<FontListPage *>(hook->h_Data);
    const LONG r = LONG(IPTR(row));
    return st && r >= 0 && r < LONG(*st->count) ? 1 : 0;
}

// shown counts from 1, unlike index, and 0 stands for no selection. Twelve bytes are enough for a
// sign, ten digits and the terminator.
void fntp_ShowPosition(FontListPage *st, struct ObjectGroup *g, LONG shown) {
    std::snprintf(st->position, sizeof st->position, "%ld", long(shown));
    if (struct RequesterObject *o = Object(g, S_POSTEXT)) SetDisplayText(o, reinterpret_cast<CONST_STRPTR>(st->position), -1);
}

// The slider's levels are the places 0 .. count - 1.
void fntp_SetPosition(struct ObjectGroup *g, LONG count, LONG level) {
    if (struct RequesterObject *o = Object(g, S_POSITION)) {
        // Five fonts give a maximum of 4. An empty list gives 0 rather than -1.
        const struct TagItem tags[] = {{GUIA_SliderMax, IPTR(count > 0 ? count - 1 : 0)}, {GUIA_Top, IPTR(level)},
                                       {TAG_DONE, 0}};
        SetGuiAttrsA(o, tags);
    }
}

// Delete and the position controls need a selected font, while Add is left alone. Since both
// buttons belong to one row object, Delete is switched through its own gadget and not by ghosting
// the row.
void fntp_UpdateGhosting(FontListPage *st, struct ObjectGroup *g) {
    const bool none = st->index < 0;
    if (struct RequesterObject *row = Object(g, S_ACTIONS)) {
        if (none) DisableGuiGadget(row->ro_Gadgets[A_DELETE].gs_Element);
        else EnableGuiGadget(row->ro_Gadgets[A_DELETE].gs_Element);
    }
    Ghost(Object(g, S_POSITION), none);
    Ghost(Object(g, S_POSTEXT), none);
}

void fntp_RefreshList(FontListPage *st, struct ObjectGroup *g) {
    if (struct RequesterObject *o = Object(g, S_LIST)) {
        // Setting the selection can call fntp_SelectRow, which does nothing while busy is set.
        // Without the flag, the page would take its own update for a click by the user.
        st->busy = 1;
        // With no selection the top row is left as it is: TAG_IGNORE makes the list skip that
        // entry and go on to the next.
        const struct TagItem tags[] = {{GUIA_ListItems, IPTR(AsList(st->list))},
                                       {GUIA_ListSelected, IPTR(st->index)},
                                       {ULONG(st->index >= 0 ? GUIA_ListTop : TAG_IGNORE), IPTR(st->index)},
                                       {TAG_DONE, 0}};
        SetGuiAttrsA(o, tags);
        RefreshObject(o, REFRESH_REDRAW);
        st->busy = 0;
    }
}

void message(struct ObjectGroup *g, WORD line) {
    struct MessageDesc d;
    std::memset(&d, 0, sizeof d);
    d.md_Buttons = 1;
    d.md_Lines = 1;
    d.md_Table = PrefsFontsStrings;
    d.md_TitleIndex = -1;
    d.md_ButtonSection = reinterpret_cast<CONST_STRPTR>("B");
    d.md_ButtonIndex[0] = 0;
    d.md_LineSection = reinterpret_cast<CONST_STRPTR>("M");
    d.md_LineIndex[0] = line;
    if (struct RequesterObject *o = Object(g, S_LIST)) DoMessageRequester(OBJECT_REQUESTER(o), &d);
}

// All refusals come before the node is allocated, so a rejected font leaves the list as it was and
// nothing needs freeing.
void fntp_Add(FontListPage *st, struct RequesterObject *object) {
    struct ObjectGroup *g = object->ro_Group;
    struct FontName f;
    std::memset(&f, 0, sizeof f);
    f.fn_ID = 0xFFFF;
    const WORD r = ctf_ChooseFont(OBJECT_REQUESTER(object), st->doc, &f, 0);
    // This result ends the call without a message, while a font that can't be opened is reported.
    if (UWORD(r) == DOCFONT_NOTFOUND) return;
    if (r == DOCFONT_CANTOPEN) return message(g, M_INVALID);
    if (sameName(f.fn_Name, DOCFONT_DEFAULT)) return message(g, M_DEFAULTSANS);
    if (sameName(f.fn_Name, st->doc->ad_Prefs.dp_TypePrefs.tp_Font.fn_Name)) return message(g, M_DEFAULTFONT);
    // The list ends in a tail node whose ln_Succ is null, so the loop looks two links ahead to
    // stop at the last real font.
    for (struct Node *n = NodeAt(st->list, 0); n; n = n->ln_Succ->ln_Succ ? n->ln_Succ : nullptr)
        if (sameName(fontOf(n)->fn_Name, f.fn_Name)) return message(g, M_LISTED);
    const ULONG size = prf_NewNodeSize(st->list, sizeof(struct FontName));
    struct Node *n = g_nodeSeam ? g_nodeSeam(size) : AllocNode(size);
    if (!n) return message(g, M_MEMORY);
    std::memcpy(fontOf(n), &f, sizeof f);
    AddTail(AsList(st->list), n);
    st->selected = n;
    // The old count is the new font's index. With three fonts the new one gets index 3, the count
    // becomes 4, the slider's maximum 3 and the position shown 4.
    st->index = LONG(*st->count);
    (*st->count)++;
    fntp_SetPosition(g, LONG(*st->count), st->index);
    fntp_ShowPosition(st, g, st->index + 1);
    fntp_RefreshList(st, g);
    fntp_UpdateGhosting(st, g);
}

void fntp_Delete(FontListPage *st, struct ObjectGroup *g) {
    struct Node *n = NodeAt(st->list, st->index);
    if (!n) return;
    Remove(n);
    FreeNode(n);
    // The count is unsigned, so taking one from zero would wrap to 65535.
    if (*st->count) (*st->count)--;
    // The freed node must not stay selected, or the next slider move would unlink it again. No
    // neighbour is selected in its place.
    st->index = -1;
    st->selected = nullptr;
    fntp_SetPosition(g, LONG(*st->count), -1);
    fntp_RefreshList(st, g);
    fntp_UpdateGhosting(st, g);
}

IPTR fntp_ActionHook(struct RequesterObject *object, IPTR index, IPTR, IPTR) {
    FontListPage *st = stateOf(object);
    if (!st) return 0;
    if (index == A_ADD) fntp_Add(st, object);
    else if (index == A_DELETE) fntp_Delete(st, object->ro_Group);
    return 0;
}

// Ignores a click on the row already selected, a negative row and calls made while the page sets
// the list itself.
IPTR fntp_SelectRow(struct RequesterObject *object, IPTR now, IPTR before, IPTR) {
    FontListPage *st = stateOf(object);
    if (!st || LONG(now) < 0 || LONG(now) == LONG(before) || st->busy) return 0;
    struct Node *n = NodeAt(st->list, LONG(now));
    if (!n) return 0;
    st->index = LONG(now);
    st->selected = n;
    struct ObjectGroup *g = object->ro_Group;
    fntp_SetPosition(g, LONG(*st->count), st->index);
    fntp_ShowPosition(st, g, st->index + 1);
    fntp_UpdateGhosting(st, g);
    return 0;
}

// Taking C from A B C D to level 0 leaves A B D, and C goes before A. Taking B to level 3 leaves A
// C D, which has no place 3, so B goes to the tail.
IPTR fntp_PositionMoved(struct RequesterObject *object, IPTR level, IPTR, IPTR) {
    FontListPage *st = stateOf(object);
    if (!st) return 0;
    const LONG p = LONG(level);
    fntp_ShowPosition(st, object->ro_Group, p + 1);
    if (p == st->index || !st->selected) return 0;
    st->index = p;
    // The node is unlinked before the lookup, so that p counts places among the remaining fonts.
    // Looked up first, a move down would end one place short.
    Remove(st->selected);
    struct Node *at = NodeAt(st->list, p);
    if (at) Insert(AsList(st->list), st->selected, at->ln_Pred);
    else AddTail(AsList(st->list), st->selected);
    // The list is not redrawn here; the bit asks fntp_EventHook to do it, and index already holds
    // the new place by then.
    OBJECT_REQUESTER(object)->wc_Attention |= kMoved;
    return 0;
}

IPTR fntp_EventHook(struct WinContext *requester, struct ObjectGroup *g) {
    struct TabbedPages *tp = tpg_OfRequester(requester);
    auto *st = tp ? static_cast<FontListPage *>(tp->tpg_Pages[tp->tpg_Current].tp_HookData) : nullptr;
    if (st && (requester->wc_Attention & kMoved)) {
        fntp_RefreshList(st, g);
        requester->wc_Attention &= ~kMoved;
    }
    return 1;
}

// The table is built once and shared by every later Fonts page, so it must hold nothing that
// belongs to one document or dialog. The hook that checks rows needs the page's state and is
// therefore installed by fntp_ObjectHook.
const struct TemplateEntry *fontsTemplate() {
    static struct TemplateEntry e[S_COUNT];
    static struct LayoutSpec specs[6];
    static struct LayoutSpec buttons[2];
    static const WORD kPos[] = {S_POSITION, S_POSTEXT, LS_END};
    static const WORD kMain[] = {S_LIST, S_ACTIONS, S_POSROW, LS_END};
    static const bool made = [] {
        Placeholder(e[0]);
        Entry(e[S_LIST], OBJK_LIST, 1, 1, T_LIST, fntp_SelectRow);
        e[S_LIST].te_W4 = 20;
        e[S_LIST].te_W5 = TEF_LABELABOVE;
        e[S_LIST].te_W6 = 47;
        e[S_LIST].te_Aux1 = 13;
        std::memset(&specs[0], 0, sizeof specs[0]);
        tpg_InitHook(&g_rowHook, reinterpret_cast<HOOKFUNC>(fntp_RowText), nullptr);
        specs[0].ls_Hook = &g_rowHook;
        e[S_LIST].te_Spec = &specs[0];
        Entry(e[S_ACTIONS], OBJK_ROW, 2, 2, T_ACTIONS, fntp_ActionHook);
        // Button 0 gets T_ADD and button 1 T_DELETE, the same order as A_ADD and A_DELETE, which
        // fntp_ActionHook compares with the button's index.
        for (WORD b = 0; b < 2; b++) SetLayoutSpec(&buttons[b], b, WORD(T_ADD + b), 0);
        e[S_ACTIONS].te_Spec = buttons;
        Entry(e[S_POSITION], OBJK_SLIDER, 16, 0, T_POSITION, fntp_PositionMoved);
        e[S_POSITION].te_Aux1 = 0;
        e[S_POSITION].te_Aux2 = 0;
        e[S_POSITION].te_Value = 0;
        Entry(e[S_POSTEXT], OBJK_DISPLAY, 1, 1, TEL_NONE);
        e[S_POSTEXT].te_W4 = 3;
        Group(e[S_POSROW], specs[1], OBJK_GRID, 2, TEL_NONE, kPos);
        Group(e[S_MAIN], specs[2], OBJK_FRAME, 1, T_TITLE, kMain);
        return true;
    }();
    (void)made;
    return e;
}

// Before the list is made it is told to start without a selection. The rest waits until all
// objects of the page exist, because filling the page touches the list, the slider, the text and
// the buttons.
IPTR fntp_ObjectHook(struct Hook *hook, APTR, APTR message) {
    auto *m = static_cast<struct ItemHookMsg *>(message);
    auto *st = static_cast<FontListPage *>(hook->h_Data);
    if (!st) return 0;
    if (m->ihm_Event == ITEMEV_BEFORE) {
        if (m->ihm_Slot == S_LIST) m->ihm_Value = -1;
        return 0;
    }
    struct TabbedPages *tp = tpg_OfRequester(m->ihm_Requester);
    struct TabPage *page = tp ? &tp->tpg_Pages[tp->tpg_Current] : nullptr;
    if (!page || !AllMade(m, page)) return 0;
    struct ObjectGroup *g = page->tp_Group;
    fntp_SetPosition(g, LONG(*st->count), 0);
    if (struct RequesterObject *list = Object(g, S_LIST)) {
        tpg_InitHook(&st->validHook, reinterpret_cast<HOOKFUNC>(fntp_RowValid), st);
        const struct TagItem tags[] = {{GUIA_ListValidHook, IPTR(&st->validHook)}, {TAG_DONE, 0}};
        SetGuiAttrsA(list, tags);
    }
    fntp_RefreshList(st, g);
    fntp_ShowPosition(st, g, 0);
    fntp_UpdateGhosting(st, g);
    return 0;
}

// The font nodes belong to the document's preferences and outlive the page, so only the state is
// freed.
void fntp_FreePage(struct TabPage *page) {
    pfd_EndPage(page);
}

} // namespace

// Without a document or memory it still returns 1, but leaves the page without template, hooks or
// end function.
ULONG fntp_InitPage(struct TabPage *page) {
    struct CTAppData *ad = DocOf(page);
    auto *st = ad ? static_cast<FontListPage *>(pfd_AllocState(page, sizeof(FontListPage))) : nullptr;
    if (!st) return 1;
    st->doc = ad;
    st->list = &ad->ad_Prefs.dp_FontPrefs;
    st->count = &st->list->pl_Count;
    st->index = -1;
    page->tp_End = fntp_FreePage;
    page->tp_Attention = fntp_EventHook;
    InstallItemHook(page, fntp_ObjectHook, st);
    page->tp_Template = fontsTemplate();
    page->tp_Count = S_COUNT;
    page->tp_First = 1;
    page->tp_Main = S_MAIN;
    page->tp_Labels = PrefsFontsStrings;
    return 1;
}

// Nodes from this function must suit FreeNode, since fntp_Delete releases them that way. Null
// brings back AllocNode.
void fntp_SetNodeSeam(FntpNodeFunc fn) { g_nodeSeam = fn; }
