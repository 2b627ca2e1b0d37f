// The Colors page: the document's 16 named colours and the program screen's four interface colours, edited
// with three 16-level sliders; the colour being edited shows in the pointer's bar (screen pen 17).
#include "colorpen.h"
#include "pagekit.h"

#include "app/loctables.h"
#include "app/pointer.h"
#include "gui/modal.h"
#include "gui/msgreq.h"
#include "objects/colours.h"

#include "plat/intuition.h"
#include "plat/stubs/qvshell.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

using namespace pfk;

namespace {

// Edits the document's palette in place and, unless the window is on the desktop, the four colours
// of a screen record. clr_InitColorsPage allocates the state, builds both name lists and sets the
// page's functions; clr_ColorsPageHook attaches the lists as the objects are made. Choosing a row
// sets mode and selected, which tell the sliders, the Name field and Undo what to change, and
// stores a copy for Undo. clr_LeaveColorsPage applies the name still in the field, then gives
// pointer and pen back; clr_FreeColorsPage restores them too and frees the lists.
enum : WORD {
    S_DOC = 1, S_SCREEN, S_RED, S_GREEN, S_BLUE, S_REDTEXT, S_GREENTEXT, S_BLUETEXT, S_NAME, S_UNDO, S_RGB, S_COLOR,
    S_MAIN, S_COUNT
};
// T_RED, T_GREEN and T_BLUE have to stay consecutive, since the template reaches them as T_RED +
// i.
enum : WORD {
    T_SCREEN = 0, T_DOCUMENT, T_COLOR, T_NAME, T_RGB, T_RED, T_GREEN, T_BLUE, T_UNDO, T_CHANGES, T_BACKGROUND,
    T_HIGHLIGHT, T_SHADOW, T_FILL
};
// The mode says what selected indexes: the palette, the screen record, or nothing that may be
// edited.
enum : UWORD { M_NONE = 0, M_DOC = 11, M_SCREEN = 17 };
const LONG kPointerPen = CLR_POINTER_PEN;
const LONG kPointerShape = CLR_POINTER_SHAPE;
const LONG kNameChars = 15;

struct ColorsPageState {
    // This points into the document's own preferences, so an edit is in force at once and undoCopy
    // is the way back.
    struct ColorEntry *palette;
    struct List docNames;
    struct SColPrefs *screen;   // none on the desktop screen
    struct List screenNames;
    // Runs 0 to 15 for a document colour and 0 to 3 for a screen colour; -1 after a row outside
    // the list.
    QUAD selected;
    UWORD mode;
    ULONG savedPen17;
    // 0 while clr_UpdateControls sets the sliders; the slider hook changes the pens only when it
    // is 1.
    UWORD preview;
    char levelText[3][16];
    // The colour as it was when its row was selected, not before the last step: red moved from 3
    // to 7 and then to 9 goes back to 3.
    struct ColorEntry undoCopy;
    UWORD changed;
};

void setPen(struct ViewPort *vp, LONG pen, ULONG rgb) { clr_SetPen(vp, pen, rgb); }
void setPointer(struct WinContext *req, LONG shape) { clr_SetPointerShape(req, shape); }
struct ViewPort *viewOf(struct WinContext *wc) { return clr_ViewOf(wc); }

// The state comes from the tab that is current, so this is right only for objects of the page
// being shown.
ColorsPageState *stateOf(struct RequesterObject *object) {
    struct TabbedPages *tp = object ? tpg_OfRequester(OBJECT_REQUESTER(object)) : nullptr;
    return tp ? static_cast<ColorsPageState *>(tp->tpg_Pages[tp->tpg_Current].tp_HookData) : nullptr;
}

// A name bounded to its 15 characters (names read from files may lack their end).
void nameOf(const struct ColorEntry &e, char out[16]) {
    LONG n = 0;
    while (n < kNameChars && e.ce_Name[n]) n++;
    std::memcpy(out, e.ce_Name, size_t(n));
    out[n] = 0;
}

IPTR clr_SelectDocColor(struct RequesterObject *object, IPTR now, IPTR before, IPTR);
IPTR clr_SelectScreenColor(struct RequesterObject *object, IPTR now, IPTR before, IPTR);
IPTR clr_SliderHook(struct RequesterObject *object, IPTR level, IPTR, IPTR);
IPTR clr_NameHook(struct RequesterObject *object, IPTR, IPTR, IPTR);
IPTR clr_UndoHook(struct RequesterObject *object, IPTR, IPTR, IPTR);

// The entries are filled once, on the first call, and later calls return the same array. Both
// arrays are static because the page keeps a pointer to the entries and the entries point to the
// specs.
const struct TemplateEntry *colorsTemplate() {
    static struct TemplateEntry e[S_COUNT];
    static struct LayoutSpec specs[6];
    static const WORD kRgb[] = {S_RED, S_REDTEXT, S_GREEN, S_GREENTEXT, S_BLUE, S_BLUETEXT, LS_END};
    static const WORD kColor[] = {S_NAME, S_RGB, S_UNDO, LS_END};
    static const WORD kMain[] = {S_DOC, S_SCREEN, S_COLOR, LS_END};
    static const bool made = [] {
        Placeholder(e[0]);
        for (WORD s : {S_DOC, S_SCREEN}) {
            Entry(e[s], OBJK_LIST, 1, 1, s == S_DOC ? T_DOCUMENT : T_SCREEN,
                  s == S_DOC ? clr_SelectDocColor : clr_SelectScreenColor);
            e[s].te_W4 = 12;
            e[s].te_W5 = TEF_LABELABOVE;
            e[s].te_W6 = kNameChars + 1;
            e[s].te_Aux1 = s == S_DOC ? 13 : 4;
            e[s].te_Value = -1;
        }
        const WORD sliders[3] = {S_RED, S_GREEN, S_BLUE};
        for (WORD i = 0; i < 3; i++) {
            Entry(e[sliders[i]], OBJK_SLIDER, 16, 0, WORD(T_RED + i), clr_SliderHook);
            e[sliders[i]].te_Aux1 = 0;
            e[sliders[i]].te_Aux2 = 15;
            // The slot is reached as S_REDTEXT + i, so the three text slots must stay in the order
            // of the sliders.
            Entry(e[S_REDTEXT + i], OBJK_DISPLAY, 1, 1, TEL_NONE);
            e[S_REDTEXT + i].te_W4 = 2;
        }
        Entry(e[S_NAME], OBJK_FIELDS, 5, 1, T_NAME, clr_NameHook);
        e[S_NAME].te_W4 = 16;
        e[S_NAME].te_W6 = kNameChars;
        Entry(e[S_UNDO], OBJK_ROW, 2, 1, TEL_NONE, clr_UndoHook);
        e[S_UNDO].te_W5 = TEF_TWOLINES;
        SetLayoutSpec(&specs[0], 0, T_UNDO, 0);
        e[S_UNDO].te_Spec = &specs[0];
        Group(e[S_RGB], specs[1], OBJK_FRAME, 3, T_RGB, kRgb);
        e[S_RGB].te_W2 = 2;
        Group(e[S_COLOR], specs[2], OBJK_FRAME, 1, T_COLOR, kColor);
        Group(e[S_MAIN], specs[3], OBJK_GRID, 1, TEL_NONE, kMain);
        return true;
    }();
    (void)made;
    return e;
}

// Undo is left out because it follows changed and not the selection; ghostUndo handles it.
void ghostColor(struct ObjectGroup *g, bool ghosted) {
    for (WORD s : {S_COLOR, S_NAME, S_RED, S_GREEN, S_BLUE, S_REDTEXT, S_GREENTEXT, S_BLUETEXT}) Ghost(Object(g, s), ghosted);
}

void ghostUndo(struct ObjectGroup *g, bool ghosted) {
    if (struct RequesterObject *o = Object(g, S_UNDO)) {
        if (ghosted) DisableGuiGadget(o->ro_Gadgets[0].gs_Element);
        else EnableGuiGadget(o->ro_Gadgets[0].gs_Element);
    }
}

void noSelection(struct ObjectGroup *g, WORD slot) {
    if (struct RequesterObject *o = Object(g, slot)) {
        const struct TagItem tags[] = {{GUIA_ListSelected, IPTR(-1)}, {TAG_DONE, 0}};
        SetGuiAttrsA(o, tags);
        RefreshObject(o, REFRESH_REDRAW);
    }
}

// With M_NONE the limit is 16, so the selected 0 that init sets passes here. Code that edits
// therefore tests the mode as well.
bool valid(const ColorsPageState *st) {
    const LONG limit = st->mode == M_SCREEN ? 4 : 16;
    return st->selected >= 0 && st->selected < limit;
}

ULONG currentColour(const ColorsPageState *st) {
    if (!valid(st)) return 0;
    if (st->mode == M_SCREEN) return clr_GetScreenColor(st->screen, LONG(st->selected));
    return st->palette[st->selected].ce_RGB;
}

void showLevel(ColorsPageState *st, struct ObjectGroup *g, WORD which, LONG level) {
    std::snprintf(st->levelText[which], sizeof st->levelText[which], "%ld", long(level));
    if (struct RequesterObject *o = Object(g, WORD(S_REDTEXT + which)))
        SetDisplayText(o, reinterpret_cast<CONST_STRPTR>(st->levelText[which]), -1);
}

// Brings sliders, level texts, Name field and pointer pen in line with mode and selected, so both
// have to be set before the call.
void clr_UpdateControls(ColorsPageState *st, struct ObjectGroup *g) {
    if (st->mode == M_NONE || !valid(st)) {
        for (WORD s : {S_RED, S_GREEN, S_BLUE, S_NAME}) Ghost(Object(g, s), true);
        return;
    }
    const ULONG c = currentColour(st);
    char name[16] = {0};
    if (st->mode == M_DOC) nameOf(st->palette[st->selected], name);
    else if (struct Node *n = NodeAt(&st->screenNames, LONG(st->selected))) std::snprintf(name, sizeof name, "%s", n->ln_Name);
    // Each level is the upper half of a colour byte: 0xFF8040 gives 15, 8 and 4.
    const LONG levels[3] = {LONG((c >> 20) & 0xF), LONG((c >> 12) & 0xF), LONG((c >> 4) & 0xF)};
    // With preview off, a slider hook that runs during these calls leaves the pens alone; the
    // pointer pen is set once at the end.
    st->preview = 0;
    for (WORD i = 0; i < 3; i++) {
        if (struct RequesterObject *o = Object(g, WORD(S_RED + i))) {
            SetObjectValue(o, levels[i]);
            EnableObject(o);
        }
        showLevel(st, g, i, levels[i]);
    }
    st->preview = 1;
    if (struct RequesterObject *o = Object(g, S_NAME)) {
        SetObjectText(o, 0, reinterpret_cast<CONST_STRPTR>(name));
        // Screen colours keep their fixed names, so the cursor goes into the field for document
        // colours alone.
        if (st->mode == M_DOC) com_ActivateString(OBJECT_REQUESTER(o), o, 0);
    }
    // The document list serves here just to find the requester and its screen; the pen is set for
    // both kinds of colour.
    if (struct RequesterObject *o = Object(g, S_DOC)) setPen(viewOf(OBJECT_REQUESTER(o)), kPointerPen, c);
}

// A list row outside the colours: nothing selected, nothing to edit or undo.
void selectNone(ColorsPageState *st, struct ObjectGroup *g) {
    // Both fields change first, so that clr_UpdateControls takes its ghosting branch.
    st->selected = -1;
    st->mode = M_NONE;
    ghostColor(g, true);
    st->changed = 0;
    ghostUndo(g, true);
    clr_UpdateControls(st, g);
}

IPTR clr_SelectDocColor(struct RequesterObject *object, IPTR now, IPTR before, IPTR) {
    ColorsPageState *st = stateOf(object);
    // Selecting the same row again must not refresh undoCopy, or the edits made so far could no
    // longer be undone.
    if (!st || now == before) return 0;
    struct ObjectGroup *g = object->ro_Group;
    // The old mode tells which list still shows a row, so it is tested before the mode changes.
    if (st->mode == M_SCREEN) noSelection(g, S_SCREEN);
    // now is unsigned; going through LONG keeps a row of -1 negative in the wider field.
    st->selected = QUAD(LONG(now));
    if (LONG(now) < 0 || LONG(now) >= 16) {
        selectNone(st, g);
        return 0;
    }
    if (st->mode != M_DOC) {
        // Coming from a screen colour, this also enables the Name field again.
        ghostColor(g, false);
        st->mode = M_DOC;
    }
    st->undoCopy = st->palette[st->selected];
    st->changed = 0;
    ghostUndo(g, true);
    clr_UpdateControls(st, g);
    return 0;
}

// Works as clr_SelectDocColor does, on the record's four colours, and does nothing when there is
// no record.
IPTR clr_SelectScreenColor(struct RequesterObject *object, IPTR now, IPTR before, IPTR) {
    ColorsPageState *st = stateOf(object);
    if (!st || !st->screen || now == before) return 0;
    struct ObjectGroup *g = object->ro_Group;
    if (st->mode == M_DOC) noSelection(g, S_DOC);
    if (LONG(now) < 0 || LONG(now) >= 4) {
        selectNone(st, g);
        return 0;
    }
    st->selected = QUAD(LONG(now));
    if (st->mode != M_SCREEN) {
        ghostColor(g, false);
        // ghostColor has just enabled the Name field with the rest, so this has to come after it.
        Ghost(Object(g, S_NAME), true);
        st->mode = M_SCREEN;
    }
    // A screen colour has no name of its own to restore; just the RGB value is kept.
    std::memset(&st->undoCopy, 0, sizeof st->undoCopy);
    st->undoCopy.ce_RGB = clr_GetScreenColor(st->screen, LONG(st->selected));
    st->changed = 0;
    ghostUndo(g, true);
    clr_UpdateControls(st, g);
    return 0;
}

// Writes the new colour straight to the palette or the record, and shows it on the screen when
// preview is on.
IPTR clr_SliderHook(struct RequesterObject *object, IPTR level, IPTR, IPTR) {
    ColorsPageState *st = stateOf(object);
    if (!st || st->mode == M_NONE || !valid(st)) return 0;
    struct ObjectGroup *g = object->ro_Group;
    // The slot's distance from S_RED gives 0, 1 or 2, which also picks the level text.
    const WORD which = WORD(OBJECT_SLOT(object->ro_Id) - S_RED);
    if (which >= 0 && which < 3) showLevel(st, g, which, LONG(level));
    // All three sliders are read, as the colour is rebuilt whole: levels 15, 8 and 4 make 0xF84
    // before it is widened to 24 bits.
    const ULONG r = ULONG(Value(g, S_RED)) & 0xF, gr = ULONG(Value(g, S_GREEN)) & 0xF, b = ULONG(Value(g, S_BLUE)) & 0xF;
    const ULONG c = Rgb12ToRgb24((r << 8) | (gr << 4) | b);
    if (st->mode == M_DOC) st->palette[st->selected].ce_RGB = c;
    else clr_SetScreenColor(st->screen, LONG(st->selected), c);
    if (st->preview) {
        struct ViewPort *vp = viewOf(OBJECT_REQUESTER(object));
        setPen(vp, kPointerPen, c);
        // The record's index is also the screen's pen number, so the interface itself changes
        // colour while the slider moves.
        if (st->mode == M_SCREEN) setPen(vp, LONG(st->selected), c);
    }
    // Undo needs enabling on the first change only.
    if (!st->changed) {
        st->changed = 1;
        ghostUndo(g, false);
    }
    return 0;
}

// The list node of an entry gets the new name; without memory the old node stays.
void clr_RenameListEntry(ColorsPageState *st, struct ObjectGroup *g, LONG index, CONST_STRPTR name) {
    struct Node *old = NodeAt(&st->docNames, index);
    if (!old) return;
    const size_t n = std::strlen(reinterpret_cast<const char *>(name));
    // The new node is allocated before anything is taken apart, so a failure leaves list and
    // gadget as they were.
    struct Node *node = AllocNode(ULONG(n + 1));
    if (!node) return;
    std::memcpy(node->ln_Name, name, n + 1);
    struct RequesterObject *list = Object(g, S_DOC);
    const LONG row = list ? list->ro_Value : -1;
    if (list) {
        // The gadget must not hold the list while a node in it is swapped and freed; it is
        // attached again below with the same row.
        const struct TagItem off[] = {{GUIA_ListItems, IPTR(-1)}, {TAG_DONE, 0}};
        SetGuiAttrsA(list, off);
    }
    // Insert places the new node after the old one, and removing the old one moves it up: row 5
    // becomes 6 and then 5 again. Rows have to keep matching palette indexes.
    Insert(&st->docNames, node, old);
    Remove(old);
    FreeNode(old);
    if (list) {
        const struct TagItem on[] = {{GUIA_ListItems, IPTR(&st->docNames)}, {GUIA_ListSelected, IPTR(row)}, {TAG_DONE, 0}};
        SetGuiAttrsA(list, on);
        RefreshObject(list, REFRESH_REDRAW);
    }
}

// The Name field's text becomes the selected entry's name unless another entry has it (case ignored).
bool clr_ApplyColorName(ColorsPageState *st, struct ObjectGroup *g) {
    struct RequesterObject *field = Object(g, S_NAME);
    STRPTR text = nullptr;
    WORD error = 0;
    // A field text that com_BufferOK rejects leaves the entry unchanged.
    if (!field || com_BufferOK(field, 0, 0, &text, &error)) return false;
    char name[16];
    std::snprintf(name, sizeof name, "%s", reinterpret_cast<const char *>(text));
    for (LONG i = 0; i < 16; i++) {
        char other[16];
        nameOf(st->palette[i], other);
        if (CompareStringsNoCase(reinterpret_cast<CONST_STRPTR>(other), reinterpret_cast<CONST_STRPTR>(name)) != 0) continue;
        // Matching the entry's own name is no clash, so a name may be changed in case alone, as
        // from "Red" to "red".
        if (i != st->selected) {
            com_ShowErr(OBJECT_REQUESTER(field), 9, 11);
            return false;
        }
        break;
    }
    struct ColorEntry &e = st->palette[st->selected];
    char was[16];
    nameOf(e, was);
    // The field is cleared first so that nothing of a longer old name stays behind the new one.
    std::memset(e.ce_Name, 0, sizeof e.ce_Name);
    std::memcpy(e.ce_Name, name, std::strlen(name));
    // This comparison minds case, so a change of case also reaches the list, while an unchanged
    // name spares the swap.
    if (std::strcmp(was, name) != 0) clr_RenameListEntry(st, g, LONG(st->selected), reinterpret_cast<CONST_STRPTR>(name));
    return true;
}

// Any accepted text turns Undo on, the unchanged name included; a refused one leaves Undo as it
// was.
IPTR clr_NameHook(struct RequesterObject *object, IPTR, IPTR, IPTR) {
    ColorsPageState *st = stateOf(object);
    if (!st || st->mode != M_DOC || !valid(st)) return 0;
    if (clr_ApplyColorName(st, object->ro_Group) && !st->changed) {
        st->changed = 1;
        ghostUndo(object->ro_Group, false);
    }
    return 0;
}

IPTR clr_UndoHook(struct RequesterObject *object, IPTR, IPTR, IPTR) {
    ColorsPageState *st = stateOf(object);
    if (!st || st->mode == M_NONE || !valid(st)) return 0;
    struct ObjectGroup *g = object->ro_Group;
    if (st->mode == M_DOC) {
        char name[16];
        // The name goes through nameOf because the saved entry may lack its end, and
        // clr_RenameListEntry measures it with strlen.
        nameOf(st->undoCopy, name);
        // Name and colour come back together, so the list row has to be renamed too.
        st->palette[st->selected] = st->undoCopy;
        clr_RenameListEntry(st, g, LONG(st->selected), reinterpret_cast<CONST_STRPTR>(name));
    } else {
        clr_SetScreenColor(st->screen, LONG(st->selected), st->undoCopy.ce_RGB);
        setPen(viewOf(OBJECT_REQUESTER(object)), LONG(st->selected), st->undoCopy.ce_RGB);
    }
    clr_UpdateControls(st, g);
    // Cleared after the controls are set, so a hook run by that update cannot leave Undo enabled.
    st->changed = 0;
    ghostUndo(g, true);
    return 0;
}

void clr_EnterColorsPage(struct TabPage *page) {
    auto *st = static_cast<ColorsPageState *>(page->tp_HookData);
    if (!st) return;
    struct WinContext *req = page->tp_Requester;
    if (valid(st) || st->mode == M_NONE) {
        const bool screen = st->mode == M_SCREEN;
        // Before the first choice the pen shows document colour 0, because init leaves selected at
        // 0. After a row outside the list selected is -1 and the pen gets 0.
        const ULONG c = screen ? currentColour(st) : st->selected >= 0 && st->selected < 16 ? st->palette[st->selected].ce_RGB : 0;
        setPen(viewOf(req), kPointerPen, c);
    }
    setPointer(req, kPointerShape);
}

void clr_OpenedColorsPage(struct TabPage *page, IPTR) { clr_EnterColorsPage(page); }

// Called both on leaving and on freeing; a second call just sets the same values again.
void restorePointer(struct TabPage *page, ColorsPageState *st) {
    struct WinContext *req = page->tp_Requester;
    setPointer(req, 0);
    setPen(viewOf(req), kPointerPen, st->savedPen17);
}

WORD clr_LeaveColorsPage(struct TabPage *page, struct ObjectGroup *g, LONG) {
    auto *st = static_cast<ColorsPageState *>(page->tp_HookData);
    if (!st || !g) return 0;
    // The field may hold a name not yet applied. If it is refused, the 1 comes back before the
    // pointer and pen are restored, and editing can go on.
    if (st->mode == M_DOC && valid(st) && !clr_ApplyColorName(st, g)) return 1;
    restorePointer(page, st);
    return 0;
}

void clr_FreeColorsPage(struct TabPage *page) {
    auto *st = static_cast<ColorsPageState *>(page->tp_HookData);
    if (st) {
        restorePointer(page, st);
        FreeNodeList(&st->docNames);
        FreeNodeList(&st->screenNames);
    }
    // The page is ended even when it has no state, so this stays outside the test.
    pfd_EndPage(page);
}

IPTR clr_ColorsPageHook(struct Hook *hook, APTR, APTR message) {
    auto *m = static_cast<struct ItemHookMsg *>(message);
    auto *st = static_cast<ColorsPageState *>(hook->h_Data);
    if (!st) return 0;
    if (m->ihm_Event == ITEMEV_BEFORE) {
        // The lists start without a row; their items are attached later, once the object exists.
        if (m->ihm_Slot == S_DOC || m->ihm_Slot == S_SCREEN) m->ihm_Value = -1;
        return 0;
    }
    if (m->ihm_Event == ITEMEV_MADE && (m->ihm_Slot == S_DOC || m->ihm_Slot == S_SCREEN)) {
        struct List *l = m->ihm_Slot == S_DOC ? &st->docNames : &st->screenNames;
        const struct TagItem tags[] = {{GUIA_ListItems, IPTR(l)}, {GUIA_ListSelected, IPTR(-1)}, {TAG_DONE, 0}};
        SetGuiAttrsA(m->ihm_Object, tags);
    }
    struct TabbedPages *tp = tpg_OfRequester(m->ihm_Requester);
    struct TabPage *page = tp ? &tp->tpg_Pages[tp->tpg_Current] : nullptr;
    // The code below touches controls all over the page, so it waits until the last of them is
    // made.
    if (!page || !AllMade(m, page)) return 0;
    struct ObjectGroup *g = page->tp_Group;
    st->preview = 1;
    if (!st->screen) Ghost(Object(g, S_SCREEN), true);
    ghostColor(g, true);
    st->changed = 0;
    ghostUndo(g, true);
    for (WORD i = 0; i < 3; i++) showLevel(st, g, i, 0);
    return 0;
}

} // namespace

// A missing record or an index outside 0 to 3 reads as 0, and clr_SetScreenColor ignores the same
// cases.
ULONG clr_GetScreenColor(const struct SColPrefs *record, LONG index) {
    return record && index >= 0 && index < 4 ? ULONG(record->sc_Pen[index]) : 0;
}

void clr_SetScreenColor(struct SColPrefs *record, LONG index, ULONG colour) {
    if (record && index >= 0 && index < 4) record->sc_Pen[index] = colour;
}

BOOL clr_BuildDocNames(struct List *list, const struct ColorEntry *palette) {
    return obprf_BuildColourNameList(list, palette);
}

// Background, then Highlight and Shadow in the order of the requester's shine pen, then Fill.
BOOL clr_BuildScreenNames(struct List *list, const struct SColPrefs *record, BOOL shineIsPen1) {
    NewList(list);
    if (!record) return FALSE;
    // Row i has to name sc_Pen[i]. With shine on pen 1 the rows are Background, Highlight, Shadow,
    // Fill; otherwise the middle two change places.
    const WORD order[4] = {T_BACKGROUND, WORD(shineIsPen1 ? T_HIGHLIGHT : T_SHADOW), WORD(shineIsPen1 ? T_SHADOW : T_HIGHLIGHT), T_FILL};
    for (WORD t : order) {
        CONST_STRPTR s = GetTableString(PrefsColorsStrings, reinterpret_cast<CONST_STRPTR>("T"), t);
        // A missing string still makes a row, with an empty name, so the rows after it keep their
        // pen numbers.
        const size_t n = s ? std::strlen(reinterpret_cast<const char *>(s)) : 0;
        struct Node *node = AllocNode(ULONG(n + 1));
        if (!node) {
            // The list is left empty and usable, so the caller can free it again.
            FreeNodeList(list);
            NewList(list);
            return FALSE;
        }
        if (n) std::memcpy(node->ln_Name, s, n);
        node->ln_Name[n] = 0;
        AddTail(list, node);
    }
    return TRUE;
}

// Returns 1 when the page is ready; on 0 the lists and the state are already freed.
ULONG clr_InitColorsPage(struct TabPage *page) {
    struct CTAppData *ad = DocOf(page);
    if (!ad) return 0;
    auto *st = static_cast<ColorsPageState *>(pfd_AllocState(page, sizeof(ColorsPageState)));
    if (!st) return 0;
    // Both lists are set up before either is built, because the failure path frees both.
    NewList(&st->docNames);
    NewList(&st->screenNames);
    struct Window *w = page->tp_Owner->wc_Window;
    struct Screen *screen = w ? w->WScreen : nullptr;
    // Read before the page first colours the pen; restorePointer writes this value back.
    st->savedPen17 = screen ? GetPaletteColor(&screen->ViewPort, kPointerPen) : 0;
    st->palette = ad->ad_Prefs.dp_ColorPrefs.cp_Colors;
    st->screen = static_cast<struct SColPrefs *>(page->tp_UserData);
    // the desktop's colours are not the program's to change
    if (screen && (screen->Flags & SCREENTYPE) != CUSTOMSCREEN && (screen->Flags & WBENCHSCREEN)) st->screen = nullptr;
    st->selected = 0;
    st->mode = M_NONE;
    // The requester's own pens are preferred to the owner's. With neither, pen 1 is taken as
    // shine.
    const struct PenInfo *pens = page->tp_Requester && page->tp_Requester->wc_DrawInfo ? page->tp_Requester->wc_DrawInfo
                                                                                       : page->tp_Owner->wc_DrawInfo;
    const BOOL shineIsPen1 = !pens || pens->pi_StdPens[STDPEN_SHINE] == 1;
    if (!clr_BuildDocNames(&st->docNames, st->palette) ||
        (st->screen && !clr_BuildScreenNames(&st->screenNames, st->screen, shineIsPen1))) {
        FreeNodeList(&st->docNames);
        FreeNodeList(&st->screenNames);
        pfd_FreeState(page, st);
        return 0;
    }
    page->tp_Shown = clr_EnterColorsPage;
    page->tp_Refresh = clr_OpenedColorsPage;
    page->tp_Leave = clr_LeaveColorsPage;
    page->tp_End = clr_FreeColorsPage;
    InstallItemHook(page, clr_ColorsPageHook, st);
    page->tp_Template = colorsTemplate();
    page->tp_Count = S_COUNT;
    page->tp_First = 1;
    page->tp_Main = S_MAIN;
    page->tp_Labels = PrefsColorsStrings;
    return 1;
}
