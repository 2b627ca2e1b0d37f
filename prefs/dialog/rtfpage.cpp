// The font substitution page: RTF font names mapped to document fonts. RTF names are unique ignoring case;
// several names may share a font (a warning, the entry is stored).
#include "pagekit.h"

#include "prefs/rtfpage.h"

#include "app/loctables.h"
#include "fileio/docfonts.h"
#include "gui/modal.h"
#include "prefs/fontmap.h"
#include "prefs/prefs.h"

#include "plat/graphics.h"
#include "plat/intuition.h"
#include "plat/stubs/qvshell.h"

#include <cstdio>
#include <cstring>

using namespace pfk;

namespace {

// These index the template and the page's objects. S_FIELDS and S_MAIN are groups that hold the
// other slots, so the slots they name must keep matching kFields and kMain.
enum : WORD { S_LIST = 1, S_ACTIONS, S_RTF, S_FONT, S_SELECT, S_FIELDS, S_MAIN, S_COUNT };
enum : WORD { T_TITLE = 0, T_ACTIONS, T_NEW, T_ACCEPT, T_DELETE, T_RTF, T_FONT, T_SELECT };
// The values from 0 up are line numbers in the "M" section, handed on unchanged by fmap_ShowError.
// "No error" is therefore -1, since 0 is a real message.
enum : WORD { E_NONE = -1, E_INVALID = 0, E_MEMORY = 1, E_ASSIGNED = 2, E_NORTF = 3, E_NOFONT = 4, W_FONTUSED = 5 };
// Button numbers of the action row. They follow the order T_NEW, T_ACCEPT, T_DELETE, because the
// template builds button b from string T_NEW + b, and they also index the row's gadgets.
enum : WORD { A_NEW = 0, A_ACCEPT = 1, A_DELETE = 2 };
// The limits leave out the end byte, so buffers are declared one larger.
const size_t kRtfMax = 47;    // characters of an RTF name
const size_t kFontMax = 45;   // of a font name
const size_t kPathMax = 95;

// The list and its count belong to the document's preferences, while edit is this page's private
// copy of one entry. Nothing typed or chosen reaches the list until fmap_StoreEntry copies edit
// into a node.
struct FontSubstPage {
    struct PrefList *list;
    UWORD *count;
    struct CTAppData *doc;
    // Goes together with index: both are set when a row is picked and both cleared by
    // fmap_ClearEdit. Null means that storing appends a new entry instead of overwriting one.
    struct Node *selected;
    LONG index;                   // -1 none
    struct RTFFontEntry edit;
    LONG columns[2];              // pixels
    UWORD shown;
    // The font name as shown, perhaps cut to the field's width. The full name stays in edit, so
    // the cut never reaches the stored entry.
    char display[kFontMax + 1];
    struct Hook validHook;
    struct WinContext *requester;   // the dialog the list is in
    struct Hook rowHook;            // the list's rows, with this page's column widths
};

FmapNodeFunc g_nodeSeam = nullptr;
struct Hook g_rowHook;   // the template's: it knows no page (no column widths); each page's list gets its own

// The entry is the node's data, reached through ln_Name; that pointer does not lead to a plain
// name string here.
struct RTFFontEntry *entryOf(struct Node *n) { return reinterpret_cast<struct RTFFontEntry *>(n->ln_Name); }

// Stored strings may fill their fields without an end.
void bounded(char *out, const char *in, size_t max) {
    size_t n = 0;
    while (n < max && in[n]) n++;
    std::memcpy(out, in, n);
    out[n] = 0;
}

// max may not exceed kRtfMax, the size of the local buffer less its end byte. Font names, with 45,
// fit as well.
bool sameNoCase(const char *stored, size_t max, const char *text) {
    char a[kRtfMax + 1];
    bounded(a, stored, max);
    return CompareStringsNoCase(reinterpret_cast<CONST_STRPTR>(a), reinterpret_cast<CONST_STRPTR>(text)) == 0;
}

// Takes the state from the page now current in the tabbed dialog, so it suits hooks of objects on
// the visible page. It gives null when the requester has no tabbed pages.
FontSubstPage *stateOf(struct WinContext *req) {
    struct TabbedPages *tp = req ? tpg_OfRequester(req) : nullptr;
    return tp ? static_cast<FontSubstPage *>(tp->tpg_Pages[tp->tpg_Current].tp_HookData) : nullptr;
}
FontSubstPage *stateOf(struct RequesterObject *object) { return object ? stateOf(OBJECT_REQUESTER(object)) : nullptr; }

struct RastPort *rastOf(struct WinContext *req) { return req && req->wc_Window ? req->wc_Window->RPort : nullptr; }

// Cut from the end until it fits the width in the window's font.
void shorten(char *text, LONG width, struct RastPort *rp) {
    // Without a window to measure in, or with a width not yet known, the text stays whole.
    if (!rp || width <= 0) return;
    size_t n = std::strlen(text);
    while (n > 0 && LONG(TextLength(rp, reinterpret_cast<CONST_STRPTR>(text), ULONG(n))) > width) text[--n] = 0;
}

// Writes one list row into the buffer. With the template's hook there is no state and the names
// are not fitted to columns; with the page's own hook each is cut to its column first.
IPTR fmap_RowText(struct Hook *hook, APTR node, APTR buffer) {
    auto *out = static_cast<char *>(buffer);
    if (!out) return 0;
    out[0] = 0;
    if (!node) return 0;
    auto *st = static_cast<FontSubstPage *>(hook->h_Data);
    struct WinContext *req = st ? st->requester : nullptr;
    const struct RTFFontEntry *e = entryOf(static_cast<struct Node *>(node));
    char rtf[kRtfMax + 1], font[kFontMax + 1];
    bounded(rtf, e->rf_RTFName, kRtfMax);
    bounded(font, e->rf_Font.fn_Name, kFontMax);
    if (st) {
        shorten(rtf, st->columns[0], rastOf(req));
        shorten(font, st->columns[1], rastOf(req));
    }
    // At most 31 + 2 + 31 = 64 characters and the end byte, whatever the column widths allowed.
    std::snprintf(out, 80, "%.31s  %.31s", rtf, font);
    return 0;
}

// The row number arrives in the pointer argument itself. With a count of 3, rows 0 to 2 are valid,
// so the count has to be kept in step with the list's nodes.
IPTR fmap_RowValid(struct Hook *hook, APTR, APTR row) {
    auto *st = static_cast<FontSubstPage *>(hook->h_Data);
    const LONG r = LONG(IPTR(row));
    return st && r >= 0 && r < LONG(*st->count) ? 1 : 0;
}

void fmap_ShowError(struct ObjectGroup *g, WORD line) {
    struct MessageDesc d;
    std::memset(&d, 0, sizeof d);
    d.md_Buttons = 1;
    d.md_Lines = 1;
    d.md_Table = FontSubstStrings;
    d.md_TitleIndex = -1;
    d.md_ButtonSection = reinterpret_cast<CONST_STRPTR>("B");
    d.md_ButtonIndex[0] = 0;
    d.md_LineSection = reinterpret_cast<CONST_STRPTR>("M");
    d.md_LineIndex[0] = line;
    // The list object is used just to find the requester the message belongs to; without it
    // nothing is shown.
    if (struct RequesterObject *o = Object(g, S_LIST)) DoMessageRequester(OBJECT_REQUESTER(o), &d);
}

void activate(struct ObjectGroup *g) {
    if (struct RequesterObject *o = Object(g, S_RTF)) com_ActivateString(OBJECT_REQUESTER(o), o, 0);
}

// Deleting needs a picked row, so this has to run after each change of index.
void fmap_UpdateDelete(FontSubstPage *st, struct ObjectGroup *g) {
    if (struct RequesterObject *row = Object(g, S_ACTIONS)) {
        if (st->index < 0) DisableGuiGadget(row->ro_Gadgets[A_DELETE].gs_Element);
        else EnableGuiGadget(row->ro_Gadgets[A_DELETE].gs_Element);
    }
}

// Hands the list to its object again with the current selection, which also ends a detach. An
// index of -1 leaves no row selected.
void fmap_RefreshList(FontSubstPage *st, struct ObjectGroup *g) {
    if (struct RequesterObject *o = Object(g, S_LIST)) {
        const struct TagItem tags[] = {{GUIA_ListItems, IPTR(AsList(st->list))},
                                       {GUIA_ListSelected, IPTR(st->index)},
                                       {TAG_DONE, 0}};
        SetGuiAttrsA(o, tags);
        RefreshObject(o, REFRESH_REDRAW);
    }
}

// Takes the list away from its object before nodes are linked, unlinked or overwritten, so the
// object does not walk a list that is changing. Each caller must reach fmap_RefreshList
// afterwards.
void detach(struct ObjectGroup *g) {
    if (struct RequesterObject *o = Object(g, S_LIST)) {
        const struct TagItem tags[] = {{GUIA_ListItems, IPTR(-1)}, {TAG_DONE, 0}};
        SetGuiAttrsA(o, tags);
    }
}

void fmap_ShowFontName(FontSubstPage *st, struct ObjectGroup *g) {
    // Always starts from the full name in edit, so a name cut for display is not cut again on the
    // next call.
    bounded(st->display, st->edit.rf_Font.fn_Name, kFontMax);
    struct RequesterObject *o = Object(g, S_FONT);
    if (!o) return;
    shorten(st->display, o->ro_Width - 8, rastOf(OBJECT_REQUESTER(o)));
    SetDisplayText(o, reinterpret_cast<CONST_STRPTR>(st->display), -1);
}

void fmap_ShowEntry(FontSubstPage *st, struct ObjectGroup *g) {
    char rtf[kRtfMax + 1];
    bounded(rtf, st->edit.rf_RTFName, kRtfMax);
    if (struct RequesterObject *o = Object(g, S_RTF)) SetObjectText(o, 0, reinterpret_cast<CONST_STRPTR>(rtf));
    fmap_ShowFontName(st, g);
}

// Starts a new entry: drops the selection, empties the names and the path in the edit buffer, and
// shows the result. The stored entries stay as they are.
void fmap_ClearEdit(FontSubstPage *st, struct ObjectGroup *g) {
    st->index = -1;
    st->selected = nullptr;
    fmap_RefreshList(st, g);
    st->edit.rf_RTFName[0] = 0;
    st->edit.rf_Font.fn_Name[0] = 0;
    st->edit.rf_Font.fn_Path[0] = 0;
    fmap_ShowEntry(st, g);
    fmap_UpdateDelete(st, g);
}

// An error refuses the entry and is what the user is told; the warning is shown only for an entry stored.
WORD fmap_CheckEntry(FontSubstPage *st, struct ObjectGroup *g, bool showErrors) {
    STRPTR text = nullptr;
    WORD dummy = 0;
    struct RequesterObject *field = Object(g, S_RTF);
    // A field whose buffer is not accepted refuses the entry without a message from here.
    if (!field || com_BufferOK(field, 0, 0, &text, &dummy) || !text) return 0;
    char name[kRtfMax + 1];
    bounded(name, reinterpret_cast<const char *>(text), kRtfMax);
    WORD error = E_NONE, warning = E_NONE;
    char font[kFontMax + 1];
    bounded(font, st->edit.rf_Font.fn_Name, kFontMax);
    if (!name[0]) error = E_NORTF;
    else if (!font[0]) error = E_NOFONT;
    else
        for (struct Node *n = NodeAt(st->list, 0); n; n = n->ln_Succ->ln_Succ ? n->ln_Succ : nullptr) {
            // The entry being edited is not compared with itself; otherwise storing it under an
            // unchanged name would be refused as a duplicate.
            if (n == st->selected) continue;
            if (sameNoCase(entryOf(n)->rf_RTFName, kRtfMax, name)) {
                error = E_ASSIGNED;
                break;
            }
            // A shared font is merely noted and the search goes on, because a later entry may
            // still have the same RTF name, which is an error and outranks the warning.
            if (sameNoCase(entryOf(n)->rf_Font.fn_Name, kFontMax, font)) warning = W_FONTUSED;
        }
    if (showErrors && (error != E_NONE || warning != E_NONE)) fmap_ShowError(g, error != E_NONE ? error : warning);
    if (error != E_NONE) return 0;
    // The typed name enters the edit buffer only now, after all checks. Clearing the field first
    // removes the rest of a longer old name.
    std::memset(st->edit.rf_RTFName, 0, sizeof st->edit.rf_RTFName);
    std::memcpy(st->edit.rf_RTFName, name, std::strlen(name));
    return 1;
}

// Overwrites the selected node or appends a new one. It relies on fmap_CheckEntry having put the
// checked name into edit, so that call must come first.
WORD fmap_StoreEntry(FontSubstPage *st, struct ObjectGroup *g) {
    struct Node *n = st->selected;
    if (!n) {
        const ULONG size = prf_NewNodeSize(st->list, sizeof(struct RTFFontEntry));
        // A function set through fmap_SetNodeSeam replaces AllocNode. Its node must have ln_Name
        // pointing at room for an entry, as entryOf expects, and be one that FreeNode can release.
        n = g_nodeSeam ? g_nodeSeam(size) : AllocNode(size);
        if (!n) {
            fmap_ShowError(g, E_MEMORY);
            return 0;
        }
        // The list is detached after the allocation has succeeded, so running out of memory leaves
        // both the list and its display untouched.
        detach(g);
        AddTail(AsList(st->list), n);
        (*st->count)++;
    } else {
        detach(g);
    }
    // Copies the whole entry, with the font's path and id as well as the two names.
    std::memcpy(entryOf(n), &st->edit, sizeof st->edit);
    fmap_RefreshList(st, g);
    return 1;
}

// Used after Return in the name field and after a font is chosen. A new entry clears the fields
// for the next one, while an existing entry stays selected for more changes; the Accept button
// clears in both cases.
void fmap_Accept(FontSubstPage *st, struct ObjectGroup *g) {
    if (!fmap_CheckEntry(st, g, true) || !fmap_StoreEntry(st, g)) return;
    if (st->index < 0) fmap_ClearEdit(st, g);
    else fmap_RefreshList(st, g);
}

IPTR fmap_NameEntered(struct RequesterObject *object, IPTR, IPTR, IPTR) {
    FontSubstPage *st = stateOf(object);
    if (!st) return 0;
    fmap_Accept(st, object->ro_Group);
    activate(object->ro_Group);
    return 0;
}

IPTR fmap_ActionHook(struct RequesterObject *object, IPTR button, IPTR, IPTR) {
    FontSubstPage *st = stateOf(object);
    if (!st) return 0;
    struct ObjectGroup *g = object->ro_Group;
    switch (button) {
    case A_NEW: fmap_ClearEdit(st, g); break;
    case A_ACCEPT:
        if (fmap_CheckEntry(st, g, true) && fmap_StoreEntry(st, g)) fmap_ClearEdit(st, g);
        break;
    case A_DELETE:
        if (st->selected) {
            // Order matters: the list is detached, the node unlinked, and only then freed.
            // fmap_ClearEdit then shows the shortened list again.
            detach(g);
            Remove(st->selected);
            FreeNode(st->selected);
            // The test keeps the unsigned count from wrapping from 0 to 65535.
            if (*st->count) (*st->count)--;
            st->selected = nullptr;
            fmap_ClearEdit(st, g);
        }
        break;
    default: break;
    }
    // Whichever button was pressed, the cursor goes back to the RTF name field.
    activate(g);
    return 0;
}

// The chosen font's name and path go into the edit buffer; its id stays.
bool fmap_ChooseFont(FontSubstPage *st, struct RequesterObject *object) {
    struct FontName f;
    std::memset(&f, 0, sizeof f);
    f.fn_ID = 0xFFFF;
    const WORD r = ctf_ChooseFont(OBJECT_REQUESTER(object), st->doc, &f, 0);
    if (UWORD(r) == DOCFONT_NOTFOUND) return false;
    if (r == DOCFONT_CANTOPEN) {
        fmap_ShowError(object->ro_Group, E_INVALID);
        return false;
    }
    // Reached only when a font was chosen, so the other two outcomes leave the earlier font in the
    // edit buffer.
    bounded(st->edit.rf_Font.fn_Name, f.fn_Name, kFontMax);
    bounded(st->edit.rf_Font.fn_Path, f.fn_Path, kPathMax);
    return true;
}

// Choosing a font also tries to store the entry at once. If no RTF name has been typed, the user
// gets that message and the chosen font stays in the edit buffer.
IPTR fmap_SelectHook(struct RequesterObject *object, IPTR, IPTR, IPTR) {
    FontSubstPage *st = stateOf(object);
    if (!st || !fmap_ChooseFont(st, object)) return 0;
    fmap_ShowFontName(st, object->ro_Group);
    fmap_Accept(st, object->ro_Group);
    return 0;
}

// A row of -1, the row already selected, or one past the list changes nothing. Otherwise index,
// selected and edit are set together, so that a later store overwrites this very node.
IPTR fmap_SelectRow(struct RequesterObject *object, IPTR now, IPTR before, IPTR) {
    FontSubstPage *st = stateOf(object);
    if (!st || LONG(now) < 0 || LONG(now) == LONG(before)) return 0;
    struct Node *n = NodeAt(st->list, LONG(now));
    if (!n) return 0;
    st->index = LONG(now);
    st->selected = n;
    std::memcpy(&st->edit, entryOf(n), sizeof st->edit);
    fmap_ShowEntry(st, object->ro_Group);
    fmap_UpdateDelete(st, object->ro_Group);
    return 0;
}

// Built on the first call and then shared by all later ones. The specs and member arrays are
// static because the entries keep pointers to them.
const struct TemplateEntry *rtfTemplate() {
    static struct TemplateEntry e[S_COUNT];
    static struct LayoutSpec specs[4];
    static struct LayoutSpec buttons[3];
    static struct LayoutSpec select;
    static const WORD kFields[] = {S_RTF, S_FONT, S_SELECT, LS_END};
    static const WORD kMain[] = {S_LIST, S_ACTIONS, S_FIELDS, LS_END};
    static const bool made = [] {
        Placeholder(e[0]);
        Entry(e[S_LIST], OBJK_LIST, 1, 2, TEL_NONE, fmap_SelectRow);
        e[S_LIST].te_W4 = 30;
        e[S_LIST].te_W6 = 31;
        e[S_LIST].te_Aux1 = 13;
        std::memset(&specs[0], 0, sizeof specs[0]);
        // Has no state, so it serves until fmap_ObjectHook gives the made list the page's own row
        // hook.
        tpg_InitHook(&g_rowHook, reinterpret_cast<HOOKFUNC>(fmap_RowText), nullptr);
        specs[0].ls_Hook = &g_rowHook;
        e[S_LIST].te_Spec = &specs[0];
        Entry(e[S_ACTIONS], OBJK_ROW, 2, 3, T_ACTIONS, fmap_ActionHook);
        for (WORD b = 0; b < 3; b++) SetLayoutSpec(&buttons[b], b, WORD(T_NEW + b), 0);
        e[S_ACTIONS].te_Spec = buttons;
        Entry(e[S_RTF], OBJK_FIELDS, 5, 1, T_RTF, fmap_NameEntered);
        e[S_RTF].te_W4 = 24;
        e[S_RTF].te_W6 = WORD(kRtfMax);
        Entry(e[S_FONT], OBJK_DISPLAY, 1, 1, T_FONT);
        e[S_FONT].te_W4 = 24;
        Entry(e[S_SELECT], OBJK_ROW, 2, 1, TEL_NONE, fmap_SelectHook);
        SetLayoutSpec(&select, 0, T_SELECT, 0);
        e[S_SELECT].te_Spec = &select;
        Group(e[S_FIELDS], specs[1], OBJK_GRID, 1, TEL_NONE, kFields);
        Group(e[S_MAIN], specs[2], OBJK_FRAME, 1, T_TITLE, kMain);
        return true;
    }();
    (void)made;
    return e;
}

// The first page shown is never entered: the list and the preset are shown once the objects exist.
void fmap_Show(FontSubstPage *st, struct ObjectGroup *g) {
    // Both the item hook and fmap_EnterPage come here; the flag lets the first one show the list,
    // and keeps a later entry to the page from overwriting the fields.
    if (st->shown) return;
    st->shown = 1;
    fmap_RefreshList(st, g);
    fmap_ShowEntry(st, g);
}

// Works in three stages: before the list is made it sets "no row", once the list is made it
// installs the page's row hook, and when all objects exist it measures the columns and fills the
// fields.
IPTR fmap_ObjectHook(struct Hook *hook, APTR, APTR message) {
    auto *m = static_cast<struct ItemHookMsg *>(message);
    auto *st = static_cast<FontSubstPage *>(hook->h_Data);
    if (!st) return 0;
    if (m->ihm_Event == ITEMEV_BEFORE) {
        if (m->ihm_Slot == S_LIST) m->ihm_Value = -1;
        return 0;
    }
    if (m->ihm_Event == ITEMEV_MADE && m->ihm_Slot == S_LIST && m->ihm_Object) {
        st->requester = m->ihm_Requester;
        tpg_InitHook(&st->rowHook, reinterpret_cast<HOOKFUNC>(fmap_RowText), st);
        const struct TagItem tags[] = {{GUIA_ListRowHook, IPTR(&st->rowHook)}, {TAG_DONE, 0}};
        SetGuiAttrsA(m->ihm_Object, tags);
    }
    struct TabbedPages *tp = tpg_OfRequester(m->ihm_Requester);
    struct TabPage *page = tp ? &tp->tpg_Pages[tp->tpg_Current] : nullptr;
    if (!page || !AllMade(m, page)) return 0;
    struct ObjectGroup *g = page->tp_Group;
    if (struct RequesterObject *list = Object(g, S_LIST)) {
        IPTR inner = 0;
        GetGuiAttr(list, GUIA_ListInnerWidth, &inner);
        // Each name gets half of the inner width: 300 pixels give 150 each. If the width cannot be
        // read it stays 0, and shorten then leaves the names whole.
        st->columns[0] = st->columns[1] = LONG(inner / 2);
        tpg_InitHook(&st->validHook, reinterpret_cast<HOOKFUNC>(fmap_RowValid), st);
        const struct TagItem tags[] = {{GUIA_ListValidHook, IPTR(&st->validHook)}, {TAG_DONE, 0}};
        SetGuiAttrsA(list, tags);
    }
    struct RequesterObject *field = Object(g, S_RTF), *font = Object(g, S_FONT);
    // Widens the font display to the width of the name field when it is narrower.
    if (field && font && field->ro_Width > font->ro_Width) ResizeObject(font, field->ro_Width - font->ro_Width, 0, 8);
    fmap_UpdateDelete(st, g);
    fmap_Show(st, g);
    return 0;
}

void fmap_EnterPage(struct TabPage *page) {
    if (auto *st = static_cast<FontSubstPage *>(page->tp_HookData)) fmap_Show(st, page->tp_Group);
}

void fmap_FreePage(struct TabPage *page) {
    pfd_EndPage(page);
}

} // namespace

ULONG fmap_InitPage(struct TabPage *page) {
    struct CTAppData *ad = DocOf(page);
    auto *st = ad ? static_cast<FontSubstPage *>(pfd_AllocState(page, sizeof(FontSubstPage))) : nullptr;
    if (!st) return 1;
    st->doc = ad;
    st->list = &ad->ad_Prefs.dp_RTFFontPrefs;
    // The count in the preferences themselves, so fmap_StoreEntry and the delete button must
    // change it along with the list.
    st->count = &st->list->pl_Count;
    st->index = -1;
    if (const auto *preset = static_cast<const struct FontMapPreset *>(page->tp_UserData); preset && preset->fp_Data) {
        if (preset->fp_Kind == FMAP_PRESET_RTFNAME) {
            // at most 47 characters up to the caller's end: never the 48 bytes behind a shorter name
            bounded(st->edit.rf_RTFName, static_cast<const char *>(preset->fp_Data), kRtfMax);
        } else if (preset->fp_Kind == FMAP_PRESET_FONT) {
            // Copies a whole font record, so the caller must supply one in full and not a bare
            // name. The two lines below set the end bytes at 45 and 95, in case its strings fill
            // their fields.
            std::memcpy(&st->edit.rf_Font, preset->fp_Data, sizeof st->edit.rf_Font);
            st->edit.rf_Font.fn_Name[kFontMax] = 0;
            st->edit.rf_Font.fn_Path[kPathMax] = 0;
        }
    }
    page->tp_Shown = fmap_EnterPage;
    page->tp_End = fmap_FreePage;
    InstallItemHook(page, fmap_ObjectHook, st);
    page->tp_Template = rtfTemplate();
    page->tp_Count = S_COUNT;
    page->tp_First = 1;
    page->tp_Main = S_MAIN;
    page->tp_Labels = FontSubstStrings;
    return 1;
}

void fmap_SetNodeSeam(FmapNodeFunc fn) { g_nodeSeam = fn; }
