// The AutoCorrect page (its three flags and the word list typing corrects from) and the word commands 309
// and 310, which change the document's list without the dialog.
#include "pagekit.h"

#include "app/loctables.h"
#include "gui/modal.h"
#include "prefs/prefs.h"
#include "text/tcmove.h"

#include "plat/calllog.h"
#include "plat/graphics.h"
#include "plat/intuition.h"
#include "plat/stubs/qvshell.h"

#include <cstring>
#include <initializer_list>

using namespace pfk;

namespace {

// Edits the document's correction words and three option flags, from a dialog page and from two
// commands. The page state points straight into the document: word changes take effect at once,
// while the flags are written when the page is left. Add, replace and delete check the fields
// first, detach the list from its display, change the nodes, attach it again and reset the fields.
// The commands use the same search, allocation and sorted insertion, but need no page state.
enum : WORD { S_OPTIONS = 1, S_WORD, S_REPL, S_LIST, S_ACTIONS, S_FIELDS, S_FRAME, S_MAIN, S_COUNT };
// The T_ values index the labels and the E_ values the error lines; both refer to PrefsACStrings.
enum : WORD {
    T_OPTIONS = 0, T_FRAME = 3, T_ACTIONS = 4, T_ADD = 5, T_REPLACE = 6, T_DELETE = 7, T_WORD = 8, T_REPL = 9,
    E_LISTED = 10, E_NOWORD = 11, E_NOREPL = 12, E_MEMORY = 13, T_OK = 14
};
// Positions of the buttons in the actions row. They must keep the order of T_ADD, T_REPLACE and
// T_DELETE, because the template labels button b with T_ADD + b.
enum : WORD { A_ADD = 0, A_REPLACE = 1, A_DELETE = 2 };
const LONG kMaxText = 31;   // characters of a word or a replacement

// State of one page while the dialog exists. flags and words point into the document's
// preferences, so they are not owned here.
struct ACPageState {
    UWORD *flags;
    struct PrefList *words;
    // The entry being edited, a node of words; NULL means that the fields describe a new entry.
    struct Node *selected;
    // Column widths as TextLength measures them; 0 means that the text is not shortened.
    ULONG wordWidth;
    ULONG replWidth;
    // Set once the list has been given its items, so that acp_EnterPage does not attach it a
    // second time.
    UWORD attached;
    struct WinContext *requester;   // the dialog the list is in
    struct Hook rowHook;            // the list's rows, with this page's widths
};

// ln_Name holds the address of the entry's data here, not a name string.
struct ACEntry *entryOf(struct Node *n) { return reinterpret_cast<struct ACEntry *>(n->ln_Name); }

// The length of a field of an entry: read from files, it may lack its terminating zero.
LONG bounded(const char *s) {
    LONG n = 0;
    while (n < kMaxText && s[n]) n++;
    return n;
}

struct Node *first(const struct PrefList *l) {
    // An empty list's head points at the tail marker, whose ln_Succ is NULL, so the marker is
    // never handed out as an entry.
    auto *n = reinterpret_cast<struct Node *>(l->pl_List.mlh_Head);
    return n && n->ln_Succ ? n : nullptr;
}
// Gives NULL when the next node is the tail marker, which ends the loops over the list.
struct Node *after(struct Node *n) { return n->ln_Succ && n->ln_Succ->ln_Succ ? n->ln_Succ : nullptr; }

// Equal as CompareStrings says, over the bounded word.
bool sameWord(const struct ACEntry *e, CONST_STRPTR word) {
    // The copy supplies the terminating zero that the stored word may lack.
    char w[kMaxText + 1];
    const LONG n = bounded(e->ac_Word);
    std::memcpy(w, e->ac_Word, size_t(n));
    w[n] = 0;
    return CompareStrings(reinterpret_cast<CONST_STRPTR>(w), word) == 0;
}

void copyText(char *dst, CONST_STRPTR src) {
    const size_t n = std::strlen(reinterpret_cast<const char *>(src));
    // All 32 bytes are cleared and at most 31 copied, so the field ends in a zero and keeps no
    // rest of a longer, older text.
    std::memset(dst, 0, kMaxText + 1);
    std::memcpy(dst, src, n > size_t(kMaxText) ? size_t(kMaxText) : n);
}

// A text of exactly 31 characters still fits; the 32nd byte is for the zero.
bool fits(CONST_STRPTR s) { return s && std::strlen(reinterpret_cast<const char *>(s)) <= size_t(kMaxText); }

} // namespace

// The first entry whose word CompareStrings reports equal, or none.
struct Node *acp_FindWord(struct PrefList *list, CONST_STRPTR word) {
    for (struct Node *n = first(list); n; n = after(n))
        if (sameWord(entryOf(n), word)) return n;
    return nullptr;
}

// Before the first entry whose word sorts after the new one (the typing's comparison); else at the end.
void acp_InsertSorted(struct PrefList *list, struct Node *node) {
    const struct ACEntry *e = entryOf(node);
    const LONG n = bounded(e->ac_Word);
    for (struct Node *at = first(list); at; at = after(at)) {
        const struct ACEntry *x = entryOf(at);
        // The comparison is strict, so a word that compares equal to existing ones goes behind
        // them.
        if (tac_CompareWord(reinterpret_cast<CONST_STRPTR>(x->ac_Word), reinterpret_cast<CONST_STRPTR>(e->ac_Word),
                            bounded(x->ac_Word), n) > 0) {
            // Insert puts the node behind the one it is given, so the predecessor of at places it
            // directly before at.
            Insert(AsList(list), node, at->ln_Pred);
            return;
        }
    }
    AddTail(AsList(list), node);
}

namespace {

// Stands in for AllocNode while it is set; NULL selects AllocNode.
AcpNodeFunc g_nodeSeam = nullptr;

// Makes an entry that is not yet in the list. The caller links it and raises pl_Count; NULL means
// that no memory was available.
struct Node *newEntry(struct PrefList *list, CONST_STRPTR word, CONST_STRPTR repl) {
    const ULONG size = prf_NewNodeSize(list, sizeof(struct ACEntry));
    struct Node *n = g_nodeSeam ? g_nodeSeam(size) : AllocNode(size);
    if (!n) return nullptr;
    // Clears the whole allocated size, which may differ from the size of ACEntry.
    std::memset(n->ln_Name, 0, size);
    copyText(entryOf(n)->ac_Word, word);
    copyText(entryOf(n)->ac_Replacement, repl);
    return n;
}

struct CTAppData *docOfWindow(struct WinContext *wc) { return wc ? static_cast<struct CTAppData *>(wc->wc_Data) : nullptr; }

// ---- the page -------------------------------------------------------------------------------------------------

IPTR acp_OptionHook(struct RequesterObject *object, IPTR box, IPTR state, IPTR);
IPTR acp_FieldHook(struct RequesterObject *object, IPTR field, IPTR, IPTR);
IPTR acp_ActionHook(struct RequesterObject *object, IPTR index, IPTR, IPTR);
IPTR acp_SelectEntry(struct RequesterObject *object, IPTR row, IPTR, IPTR);
IPTR acp_FormatEntry(struct Hook *hook, APTR node, APTR buffer);

// The template's row hook knows no page (no column widths); each page's list gets its own at once.
struct Hook g_formatHook;

const struct TemplateEntry *acTemplate() {
    static struct TemplateEntry e[S_COUNT];
    static struct LayoutSpec specs[8];
    static const WORD kFields[] = {S_WORD, S_REPL, LS_END};
    static const WORD kFrame[] = {S_FIELDS, S_ACTIONS, S_LIST, LS_END};
    static const WORD kMain[] = {S_OPTIONS, S_FRAME, LS_END};
    // Filled on the first call and shared by later ones, which is why the entries, specs and
    // buttons are all static.
    static const bool made = [] {
        Placeholder(e[0]);
        Entry(e[S_OPTIONS], OBJK_CHECK, 1, 3, TEL_NONE, acp_OptionHook);
        Texts(e[S_OPTIONS], specs[0], T_OPTIONS, 3);
        Entry(e[S_WORD], OBJK_FIELDS, 5, 1, T_WORD);
        e[S_WORD].te_W4 = 20;
        e[S_WORD].te_W6 = kMaxText;
        // Of the two text fields this one alone carries a hook, so the add or replace starts from
        // the replacement and not from the word.
        Entry(e[S_REPL], OBJK_FIELDS, 5, 1, T_REPL, acp_FieldHook);
        e[S_REPL].te_W4 = 20;
        e[S_REPL].te_W6 = kMaxText;
        Entry(e[S_LIST], OBJK_LIST, 1, 2, TEL_NONE, acp_SelectEntry);
        e[S_LIST].te_W4 = 30;
        e[S_LIST].te_W6 = kMaxText;
        e[S_LIST].te_Aux1 = 7;
        std::memset(&specs[1], 0, sizeof specs[1]);
        // Without page data acp_FormatEntry has no widths and writes the texts uncut.
        tpg_InitHook(&g_formatHook, reinterpret_cast<HOOKFUNC>(acp_FormatEntry), nullptr);
        specs[1].ls_Hook = &g_formatHook;
        e[S_LIST].te_Spec = &specs[1];
        Entry(e[S_ACTIONS], OBJK_ROW, 2, 3, T_ACTIONS, acp_ActionHook);
        static struct LayoutSpec buttons[3];
        for (WORD b = 0; b < 3; b++) SetLayoutSpec(&buttons[b], b, T_ADD + b, 0);
        e[S_ACTIONS].te_Spec = buttons;
        Group(e[S_FIELDS], specs[2], OBJK_GRID, 1, TEL_NONE, kFields);
        Group(e[S_FRAME], specs[3], OBJK_FRAME, 1, T_FRAME, kFrame);
        Group(e[S_MAIN], specs[4], OBJK_GRID, 1, TEL_NONE, kMain);
        return true;
    }();
    (void)made;
    return e;
}

// Finds the state through the page that is current in the object's requester, so it is meant for
// hooks of objects on this page. NULL when the requester has no tabbed pages.
ACPageState *stateOf(struct RequesterObject *object) {
    struct TabbedPages *tp = object ? tpg_OfRequester(OBJECT_REQUESTER(object)) : nullptr;
    return tp ? static_cast<ACPageState *>(tp->tpg_Pages[tp->tpg_Current].tp_HookData) : nullptr;
}

struct RequesterObject *buttonsOf(struct ObjectGroup *g) { return Object(g, S_ACTIONS); }

void enableEdits(struct ObjectGroup *g, bool enabled) {
    struct RequesterObject *row = buttonsOf(g);
    if (!row) return;
    // Add is left alone, because it needs no selected entry.
    for (WORD b : {A_REPLACE, A_DELETE}) {
        if (enabled) EnableGuiGadget(row->ro_Gadgets[b].gs_Element);
        else DisableGuiGadget(row->ro_Gadgets[b].gs_Element);
    }
}

// Hands the words back to the list object and redraws it; selected is a row counted from 0, or -1
// for none.
void attach(ACPageState *st, struct ObjectGroup *g, LONG selected) {
    if (struct RequesterObject *list = Object(g, S_LIST)) {
        const struct TagItem tags[] = {{GUIA_ListItems, IPTR(AsList(st->words))}, {GUIA_ListSelected, IPTR(selected)},
                                       {TAG_DONE, 0}};
        SetGuiAttrsA(list, tags);
        RefreshObject(list, REFRESH_REDRAW);
    }
}

void detach(struct ObjectGroup *g) {
    if (struct RequesterObject *list = Object(g, S_LIST)) {
        // The value -1 takes the list away from the display. This must come before nodes are
        // linked, unlinked or freed, or the object could follow links that are changing.
        const struct TagItem tags[] = {{GUIA_ListItems, IPTR(-1)}, {TAG_DONE, 0}};
        SetGuiAttrsA(list, tags);
    }
}

void activate(struct ObjectGroup *g, WORD slot) {
    if (struct RequesterObject *o = Object(g, slot)) com_ActivateString(OBJECT_REQUESTER(o), o, 0);
}

// Shows one line of the page's string table with a single button, then puts the cursor where the
// user has to correct something.
void acp_ShowError(struct ObjectGroup *g, WORD error) {
    struct MessageDesc d;
    std::memset(&d, 0, sizeof d);
    d.md_Buttons = 1;
    d.md_Beep = 1;
    d.md_Lines = 1;
    d.md_Table = PrefsACStrings;
    d.md_TitleIndex = -1;
    d.md_ButtonSection = reinterpret_cast<CONST_STRPTR>("T");
    d.md_ButtonIndex[0] = T_OK;
    d.md_LineSection = reinterpret_cast<CONST_STRPTR>("T");
    d.md_LineIndex[0] = error;
    if (struct RequesterObject *o = Object(g, S_WORD)) DoMessageRequester(OBJECT_REQUESTER(o), &d);
    // A missing replacement leads to the replacement field; the other errors lead to the word.
    activate(g, error == E_NOREPL ? S_REPL : S_WORD);
}

// Clears the selection and both fields and offers Add again.
void reset(ACPageState *st, struct ObjectGroup *g) {
    // From here on acp_FieldHook adds a new entry instead of replacing one.
    st->selected = nullptr;
    for (WORD s : {S_WORD, S_REPL})
        if (struct RequesterObject *o = Object(g, s)) SetObjectText(o, 0, reinterpret_cast<CONST_STRPTR>(""));
    activate(g, S_WORD);
    enableEdits(g, false);
}

// Both fields' texts; false when one cannot be read.
bool readFields(struct ObjectGroup *g, STRPTR *word, STRPTR *repl) {
    WORD error = 0;
    struct RequesterObject *w = Object(g, S_WORD), *r = Object(g, S_REPL);
    // com_BufferOK answers zero on success. Nothing is shown for a failure here; the callers just
    // give up.
    return w && r && !com_BufferOK(w, 0, 0, word, &error) && !com_BufferOK(r, 0, 0, repl, &error);
}

// The checks and the allocation come before the first change, so a refused or failed add leaves
// the list, its display and the fields as they were.
void acp_AddEntry(ACPageState *st, struct ObjectGroup *g) {
    STRPTR word = nullptr, repl = nullptr;
    if (!readFields(g, &word, &repl)) return;
    if (!word[0]) return acp_ShowError(g, E_NOWORD);
    if (!repl[0]) return acp_ShowError(g, E_NOREPL);
    if (acp_FindWord(st->words, word)) return acp_ShowError(g, E_LISTED);
    struct Node *n = newEntry(st->words, word, repl);
    if (!n) return acp_ShowError(g, E_MEMORY);
    // Done after the allocation, so the error path above need not attach the list again.
    detach(g);
    acp_InsertSorted(st->words, n);
    st->words->pl_Count++;
    attach(st, g, -1);
    reset(st, g);
}

LONG rowOf(const ACPageState *st, const struct Node *node) {
    LONG row = 0;
    for (struct Node *n = first(st->words); n; n = after(n), row++)
        if (n == node) return row;
    return -1;
}

// Gives the selected node new texts and sorts it in again. The node is reused, so pl_Count stays
// the same.
void acp_ReplaceEntry(ACPageState *st, struct ObjectGroup *g) {
    if (!st->selected) return;
    STRPTR word = nullptr, repl = nullptr;
    if (!readFields(g, &word, &repl)) return;
    if (!word[0]) return acp_ShowError(g, E_NOWORD);
    if (!repl[0]) return acp_ShowError(g, E_NOREPL);
    struct Node *n = st->selected;
    // The predecessor and the row are noted while the node is still linked; they put it back in
    // the same place if the new word is refused.
    struct Node *pred = n->ln_Pred;
    const LONG row = rowOf(st, n);
    detach(g);
    // The node leaves the list before the search, so it cannot be its own duplicate. Changing only
    // the replacement is therefore accepted, while a word that another entry has is refused.
    Remove(n);
    if (acp_FindWord(st->words, word)) {
        Insert(AsList(st->words), n, pred);
        attach(st, g, row);
        return acp_ShowError(g, E_LISTED);
    }
    copyText(entryOf(n)->ac_Word, word);
    copyText(entryOf(n)->ac_Replacement, repl);
    // The new word may sort elsewhere, so the old position is not kept.
    acp_InsertSorted(st->words, n);
    attach(st, g, -1);
    reset(st, g);
}

void acp_DeleteEntry(ACPageState *st, struct ObjectGroup *g) {
    if (!st->selected) return;
    struct Node *n = st->selected;
    detach(g);
    Remove(n);
    // The test keeps an unsigned count from wrapping below zero.
    if (st->words->pl_Count) st->words->pl_Count--;
    FreeNode(n);
    // st->selected still holds the freed node here; attach does not read it, and reset clears it
    // next.
    attach(st, g, -1);
    reset(st, g);
}

// index is the button's position in the row, one of the A_ values.
IPTR acp_ActionHook(struct RequesterObject *object, IPTR index, IPTR, IPTR) {
    ACPageState *st = stateOf(object);
    if (!st) return 0;
    switch (index) {
    case A_ADD: acp_AddEntry(st, object->ro_Group); break;
    case A_REPLACE: acp_ReplaceEntry(st, object->ro_Group); break;
    case A_DELETE: acp_DeleteEntry(st, object->ro_Group); break;
    default: break;
    }
    return 0;
}

// Replaces when an entry is selected and adds otherwise, with the same checks as the buttons.
IPTR acp_FieldHook(struct RequesterObject *object, IPTR, IPTR, IPTR) {
    ACPageState *st = stateOf(object);
    if (!st) return 0;
    if (st->selected) acp_ReplaceEntry(st, object->ro_Group);
    else acp_AddEntry(st, object->ro_Group);
    return 0;
}

IPTR acp_OptionHook(struct RequesterObject *object, IPTR box, IPTR state, IPTR) {
    // Box 2 is the third option, counted from 0. Without it the word list has no use, so the frame
    // and everything in it are ghosted.
    if (object && box == 2) {
        struct ObjectGroup *g = object->ro_Group;
        for (WORD s : {S_FRAME, S_WORD, S_REPL, S_LIST, S_ACTIONS}) Ghost(Object(g, s), state == 0);
    }
    return 0;
}

IPTR acp_SelectEntry(struct RequesterObject *object, IPTR row, IPTR, IPTR) {
    ACPageState *st = stateOf(object);
    // The row arrives in an unsigned type; the cast brings back a negative value, which means no
    // row.
    if (!st || LONG(row) < 0) return 0;
    struct Node *n = first(st->words);
    // Rows follow the order of the list, so row 2 is reached by two steps from the first node. A
    // row past the end gives NULL and changes nothing.
    for (LONG i = 0; n && i < LONG(row); i++) n = after(n);
    if (!n) return 0;
    st->selected = n;
    struct ObjectGroup *g = object->ro_Group;
    char text[kMaxText + 1];
    const struct ACEntry *e = entryOf(n);
    LONG len = bounded(e->ac_Word);
    // The stored fields may lack their zero, so both texts go through a bounded copy before they
    // are shown.
    std::memcpy(text, e->ac_Word, size_t(len));
    text[len] = 0;
    if (struct RequesterObject *o = Object(g, S_WORD)) SetObjectText(o, 0, reinterpret_cast<CONST_STRPTR>(text));
    len = bounded(e->ac_Replacement);
    std::memcpy(text, e->ac_Replacement, size_t(len));
    text[len] = 0;
    if (struct RequesterObject *o = Object(g, S_REPL)) SetObjectText(o, 0, reinterpret_cast<CONST_STRPTR>(text));
    activate(g, S_WORD);
    // Replace and Delete now have an entry to work on.
    enableEdits(g, true);
    return 0;
}

// Cut from its end until it fits the column in the requester's font.
void shorten(char *text, ULONG width, struct RastPort *rp) {
    if (!rp || !width) return;
    // Removes one character at a time and measures again; a text that never fits ends up empty.
    // With no rastport or a width of 0 the text stays whole.
    size_t n = std::strlen(text);
    while (n > 0 && ULONG(TextLength(rp, reinterpret_cast<CONST_STRPTR>(text), ULONG(n))) > width) text[--n] = 0;
}

// Writes one row as word, two spaces and replacement. That is at most 31 + 2 + 31 characters and
// the zero, so the buffer must hold 65 bytes.
IPTR acp_FormatEntry(struct Hook *hook, APTR node, APTR buffer) {
    auto *n = static_cast<struct Node *>(node);
    auto *out = static_cast<char *>(buffer);
    auto *st = static_cast<ACPageState *>(hook->h_Data);
    // The template's hook has no state, so st may be NULL here.
    struct WinContext *req = st ? st->requester : nullptr;
    if (!n || !out) return 0;
    const struct ACEntry *e = entryOf(n);
    char word[kMaxText + 1], repl[kMaxText + 1];
    LONG len = bounded(e->ac_Word);
    std::memcpy(word, e->ac_Word, size_t(len));
    word[len] = 0;
    len = bounded(e->ac_Replacement);
    std::memcpy(repl, e->ac_Replacement, size_t(len));
    repl[len] = 0;
    struct RastPort *rp = req && req->wc_Window ? req->wc_Window->RPort : nullptr;
    if (st) {
        shorten(word, st->wordWidth, rp);
        shorten(repl, st->replWidth, rp);
    }
    std::strcpy(out, word);
    std::strcat(out, "  ");
    std::strcat(out, repl);
    return 0;
}

// Works in two stages: before an object is made it supplies the starting value, and afterwards it
// completes the page once all the objects exist.
IPTR acp_PageHook(struct Hook *hook, APTR, APTR message) {
    auto *m = static_cast<struct ItemHookMsg *>(message);
    auto *st = static_cast<ACPageState *>(hook->h_Data);
    if (!st) return 0;
    if (m->ihm_Event == ITEMEV_BEFORE) {
        if (m->ihm_Slot == S_OPTIONS) m->ihm_Value = *st->flags & 7;
        // The list starts without a selected row.
        if (m->ihm_Slot == S_LIST) m->ihm_Value = -1;
        return 0;
    }
    if (m->ihm_Event == ITEMEV_MADE && m->ihm_Slot == S_LIST && m->ihm_Object) {
        // Set before the row hook is installed, because acp_FormatEntry reaches the font through
        // this requester.
        st->requester = m->ihm_Requester;
        tpg_InitHook(&st->rowHook, reinterpret_cast<HOOKFUNC>(acp_FormatEntry), st);
        const struct TagItem tags[] = {{GUIA_ListRowHook, IPTR(&st->rowHook)}, {TAG_DONE, 0}};
        SetGuiAttrsA(m->ihm_Object, tags);
    }
    struct TabbedPages *tp = tpg_OfRequester(m->ihm_Requester);
    struct TabPage *page = tp ? &tp->tpg_Pages[tp->tpg_Current] : nullptr;
    // Called for single objects; the rest has to wait until the last of them is there, since it
    // touches several.
    if (!page || !AllMade(m, page)) return 0;
    struct ObjectGroup *g = page->tp_Group;
    enableEdits(g, false);
    IPTR inner = 0;
    if (struct RequesterObject *list = Object(g, S_LIST)) GetGuiAttr(list, GUIA_ListInnerWidth, &inner);
    // Each column gets half of the inner width, for example 150 of 300. This precedes attach,
    // whose redraw formats the rows with these widths.
    st->wordWidth = st->replWidth = ULONG(inner / 2);
    // the first page shown is not entered: the list is attached as soon as it exists
    attach(st, g, -1);
    st->attached = 1;
    // Gives the starting state that acp_OptionHook later keeps up to date when the box changes.
    if (!(*st->flags & TAC_REPLACE))
        for (WORD s : {S_FRAME, S_WORD, S_REPL, S_LIST, S_ACTIONS}) Ghost(Object(g, s), true);
    return 0;
}

void acp_EnterPage(struct TabPage *page) {
    auto *st = static_cast<ACPageState *>(page->tp_HookData);
    // Nothing to do when acp_PageHook has already attached the list.
    if (!st || st->attached) return;
    attach(st, page->tp_Group, -1);
    st->attached = 1;
}

// Also when the dialog closes by any button: the flags are exactly the three boxes.
WORD acp_LeavePage(struct TabPage *page, struct ObjectGroup *g, LONG) {
    auto *st = static_cast<ACPageState *>(page->tp_HookData);
    // The value replaces the whole flag word, so bits above the three boxes are cleared.
    if (st && g) *st->flags = UWORD(Value(g, S_OPTIONS) & 7);
    return 0;
}

void acp_FreePage(struct TabPage *page) {
    pfd_EndPage(page);
}

} // namespace

ULONG acp_InitPage(struct TabPage *page) {
    struct CTAppData *ad = DocOf(page);
    if (!ad) return 0;
    auto *st = static_cast<ACPageState *>(pfd_AllocState(page, sizeof(ACPageState)));
    if (!st) return 0;
    // Both pointers lead into the document, which must therefore outlive the page.
    st->flags = &ad->ad_Prefs.dp_ACFlags;
    st->words = &ad->ad_Prefs.dp_ACList;
    page->tp_Shown = acp_EnterPage;
    page->tp_Leave = acp_LeavePage;
    page->tp_End = acp_FreePage;
    InstallItemHook(page, acp_PageHook, st);
    page->tp_Template = acTemplate();
    page->tp_Count = S_COUNT;
    page->tp_First = 1;
    page->tp_Main = S_MAIN;
    page->tp_Labels = PrefsACStrings;
    return 1;
}

// Passing NULL goes back to AllocNode.
void acp_SetNodeSeam(AcpNodeFunc fn) { g_nodeSeam = fn; }

// ---- the commands ---------------------------------------------------------------------------------------------

LONG acp_DelAutoCorrectWord(struct WinContext *window, CONST_STRPTR word) {
    rt_ReportCall("acp_DelAutoCorrectWord", RT_CALL_STR2, IPTR(window), IPTR(word), 0);
    struct CTAppData *ad = docOfWindow(window);
    if (!ad || !word) return 0;
    struct PrefList *list = &ad->ad_Prefs.dp_ACList;
    struct Node *n = acp_FindWord(list, word);
    // An unknown word answers 0 and leaves the list alone; 1 means that an entry was removed.
    if (!n) return 0;
    Remove(n);
    if (list->pl_Count) list->pl_Count--;
    FreeNode(n);
    return 1;
}

// A word or replacement too long for the entry is refused: cut, it would be another entry.
LONG acp_AddAutoCorrectWord(struct WinContext *window, CONST_STRPTR word, CONST_STRPTR replacement) {
    rt_ReportCall("acp_AddAutoCorrectWord", RT_CALL_STR2 | RT_CALL_STR3, IPTR(window), IPTR(word), IPTR(replacement));
    struct CTAppData *ad = docOfWindow(window);
    if (!ad || !word || !replacement || !fits(word) || !fits(replacement)) return 0;
    struct PrefList *list = &ad->ad_Prefs.dp_ACList;
    // A word that is already listed is refused, and its replacement is not overwritten.
    if (acp_FindWord(list, word)) return 0;
    struct Node *n = newEntry(list, word, replacement);
    if (!n) return 0;
    acp_InsertSorted(list, n);
    // newEntry and acp_InsertSorted leave the count alone, so it is raised here, after the node is
    // linked.
    list->pl_Count++;
    return 1;
}
