// The Edit Bibliography Entries requester: a working copy of the document's entries, kept in case-insensitive
// order, edited through a list, a text box and the New, Save and Delete buttons; OK replaces the document's
// entries by it. The working copy goes whenever the requester closes.
#include "sections/generate.h"

#include "prefs/dialog/pagekit.h"
#include "textlistreq.h"

#include "app/loctables.h"
#include "app/window.h"
#include "gui/modal.h"

#include "plat/qvshell.h"
#include "plat/stubs/qvshell.h"
#include "plat/utility.h"

#include <cstring>

namespace {

// Edits a list of texts in a requester and leaves the document's list alone until OK. The init
// hook copies the entries into a working list, the list, text box and button hooks change that
// copy, the accept hook moves its nodes into the document's list, and the close hook frees what is
// left. The hooks share one BibEditState, found through the requester. The list object shows the
// working list itself, so it is detached before nodes are linked, unlinked or freed.
enum : WORD { S_LIST = 1, S_TEXT, S_ACTIONS };
enum : WORD { T_TITLE = 0, T_LIST = 1, T_ENTRY = 2, T_ACTIONS = 3, T_NEW = 4 };
// The button's index as the action hook gets it; A_DELETE also picks the gadget to enable or
// disable.
enum : WORD { A_NEW = 0, A_SAVE = 1, A_DELETE = 2 };

struct BibEditState {
    struct PrefList *entries;   // the document's
    struct MinList   working;
    // Points into the working list, or is null without a selection. It has to be cleared whenever
    // its node is freed.
    struct Node     *selected;
    WORD             made;      // the working list exists
};

BibEditState *stateOf(struct WinContext *req) { return req ? static_cast<BibEditState *>(req->wc_Data) : nullptr; }
struct List *workingOf(BibEditState *st) { return reinterpret_cast<struct List *>(&st->working); }

// Null for a list that is empty or was not set up: in an empty list the head leads to the end
// marker, which has no successor.
struct Node *firstOf(struct MinList *l) {
    auto *n = reinterpret_cast<struct Node *>(l->mlh_Head);
    return n && n->ln_Succ ? n : nullptr;
}
// Null after the last entry, whose successor is the end marker and not an entry.
struct Node *after(struct Node *n) { return n->ln_Succ && n->ln_Succ->ln_Succ ? n->ln_Succ : nullptr; }

CONST_STRPTR textOf(struct Node *n) { return n->ln_Name ? n->ln_Name : reinterpret_cast<CONST_STRPTR>(""); }

struct Node *newEntry(CONST_STRPTR text) {
    const ULONG length = ULONG(std::strlen(reinterpret_cast<const char *>(text)));
    // The extra byte is for the terminator, which the copy below takes along.
    struct Node *n = AllocNode(length + 1);
    if (n) std::memcpy(n->ln_Name, text, length + 1);
    return n;
}

void freeList(struct MinList *l) {
    if (l->mlh_Head) FreeNodeList(reinterpret_cast<struct List *>(l));
    // Runs even if nothing was freed, so the list is empty and usable afterwards, also when its
    // head was null.
    NewList(reinterpret_cast<struct List *>(l));
}

// Before the first entry that compares greater, so that an equal text follows the ones there; its row.
LONG insertSorted(struct MinList *l, struct Node *node) {
    LONG row = 0;
    for (struct Node *at = firstOf(l); at; at = after(at), ++row)
        if (Stricmp(textOf(at), textOf(node)) > 0) {
            // Insert places a node behind the given one, hence the predecessor; for the first
            // entry that is the list header itself.
            Insert(reinterpret_cast<struct List *>(l), node, at->ln_Pred);
            return row;
        }
    AddTail(reinterpret_cast<struct List *>(l), node);
    return row;
}

void listMethod(struct RequesterObject *list, IPTR method, IPTR a = 0, IPTR b = 0) {
    if (!list) return;
    IPTR msg[3] = {method, a, b};
    DoShellMethodA(list, msg);
}

void attach(BibEditState *st, struct ObjectGroup *g, bool on) {
    struct RequesterObject *list = pfk::Object(g, S_LIST);
    if (!list) return;
    // The value -1 takes the list away from the object, so that it does not follow links while
    // they change.
    const struct TagItem tags[] = {{GUIA_ListItems, on ? IPTR(workingOf(st)) : IPTR(-1)}, {TAG_DONE, 0}};
    SetGuiAttrsA(list, tags);
    if (on) RefreshObject(list, REFRESH_REDRAW);
}

void enableDelete(struct ObjectGroup *g, bool enabled) {
    struct RequesterObject *row = pfk::Object(g, S_ACTIONS);
    if (!row) return;
    if (enabled) EnableGuiGadget(row->ro_Gadgets[A_DELETE].gs_Element);
    else DisableGuiGadget(row->ro_Gadgets[A_DELETE].gs_Element);
}

// After each button: no selection, an empty text box.
void reset(BibEditState *st, struct ObjectGroup *g) {
    st->selected = nullptr;
    struct RequesterObject *list = pfk::Object(g, S_LIST);
    if (list) {
        const struct TagItem tags[] = {{GUIA_ListSelected, IPTR(-1)}, {TAG_DONE, 0}};
        SetGuiAttrsA(list, tags);
        listMethod(list, RQM_LISTNONE);
    }
    if (struct RequesterObject *box = pfk::Object(g, S_TEXT)) SetObjectText(box, 0, reinterpret_cast<CONST_STRPTR>(""));
    enableDelete(g, false);
}

// The text still belongs to the text box and is not copied here. Null if there is no box or no
// text.
CONST_STRPTR boxText(struct ObjectGroup *g) {
    struct RequesterObject *box = pfk::Object(g, S_TEXT);
    IPTR got = 0;
    if (!box || !GetGuiAttr(box->ro_Gadgets[0].gs_Element, GUIA_FieldText, &got) || !got) return nullptr;
    return reinterpret_cast<CONST_STRPTR>(got);
}

// The text as typed, blanks included; with an entry selected it takes that entry's place. The new node is
// made before anything is removed, so that a lack of memory leaves the list as it was.
void save(BibEditState *st, struct ObjectGroup *g) {
    CONST_STRPTR text = boxText(g);
    // An empty box saves nothing, and a selected entry stays in the list.
    if (!text || !text[0]) return;
    struct RequesterObject *list = pfk::Object(g, S_LIST);
    struct Node *node = newEntry(text);
    if (!node) {
        listMethod(list, RQM_LISTBEEP, 1);
        return;
    }
    // newEntry has already copied the text, so nothing below depends on the box.
    attach(st, g, false);
    if (st->selected) {
        Remove(st->selected);
        FreeNode(st->selected);
        st->selected = nullptr;
    }
    const LONG row = insertSorted(&st->working, node);
    attach(st, g, true);
    // The row is where sorting put the text, which may not be the row of the entry it replaced.
    // The selection comes after the list is attached again, as the row refers to the new contents.
    listMethod(list, RQM_LISTSELECT, IPTR(row), 1);
}

void remove(BibEditState *st, struct ObjectGroup *g) {
    if (!st->selected) return;
    attach(st, g, false);
    // Unlinked before it is freed, because Remove reads the node's own links.
    Remove(st->selected);
    FreeNode(st->selected);
    st->selected = nullptr;
    attach(st, g, true);
}

IPTR bib_ActionHook(struct RequesterObject *object, IPTR index, IPTR, IPTR) {
    BibEditState *st = object ? stateOf(OBJECT_REQUESTER(object)) : nullptr;
    if (!st) return 0;
    struct ObjectGroup *g = object->ro_Group;
    if (index == A_SAVE) save(st, g);
    else if (index == A_DELETE) remove(st, g);
    // A_NEW has no branch of its own: clearing the selection and the box is all it needs, and the
    // next save then adds an entry instead of replacing one.
    reset(st, g);
    return 0;
}

// Return in the text box saves.
IPTR bib_TextHook(struct RequesterObject *object, IPTR, IPTR, IPTR) {
    BibEditState *st = object ? stateOf(OBJECT_REQUESTER(object)) : nullptr;
    if (!st) return 0;
    save(st, object->ro_Group);
    reset(st, object->ro_Group);
    return 0;
}

IPTR bib_SelectHook(struct RequesterObject *object, IPTR row, IPTR, IPTR) {
    BibEditState *st = object ? stateOf(OBJECT_REQUESTER(object)) : nullptr;
    if (!st) return 0;
    // A negative row means no selection, and a row past the end also ends as null: with three
    // entries, row 2 is the last and row 3 gives none.
    struct Node *n = LONG(row) >= 0 ? firstOf(&st->working) : nullptr;
    for (LONG i = 0; n && i < LONG(row); ++i) n = after(n);
    st->selected = n;
    struct ObjectGroup *g = object->ro_Group;
    if (struct RequesterObject *box = pfk::Object(g, S_TEXT))
        SetObjectText(box, 0, n ? textOf(n) : reinterpret_cast<CONST_STRPTR>(""));
    // Delete is enabled only while an entry is selected.
    enableDelete(g, n != nullptr);
    return 0;
}

// OK: the document's entries become the working ones, in their order.
UWORD bib_AcceptHook(struct EndCheckMsg *msg) {
    BibEditState *st = stateOf(msg ? msg->ecm_Requester : nullptr);
    if (!st) return 0;
    // The nodes are about to leave the working list, so the object must stop showing it first.
    attach(st, msg->ecm_Group, false);
    struct PrefList *entries = st->entries;
    freeList(&entries->pl_List);
    entries->pl_Count = 0;
    // The nodes are moved, not copied, so no allocation can fail once the old entries are gone.
    // Each is unlinked before it is added, since a node has links for one list only, and the
    // working list ends up empty for the close hook.
    while (struct Node *n = firstOf(&st->working)) {
        Remove(n);
        AddTail(reinterpret_cast<struct List *>(&entries->pl_List), n);
        entries->pl_Count++;
    }
    return 0;
}

UWORD bib_CloseHook(struct EndCheckMsg *msg) {
    BibEditState *st = stateOf(msg ? msg->ecm_Requester : nullptr);
    // Frees only a list that the init hook made, and clears the mark so that a second call does
    // nothing.
    if (st && st->made) {
        attach(st, msg->ecm_Group, false);
        freeList(&st->working);
        st->made = 0;
    }
    return 0;
}

bool buildObjects(struct WinContext *req, BibEditState *st) {
    // desc 88 is the close hook now
    static const sect::TextListObjects kObjects = {reinterpret_cast<APTR>(bib_AcceptHook),
                                                   bib_SelectHook,
                                                   bib_TextHook,
                                                   bib_ActionHook,
                                                   24, 19, 24, 6, 3, T_LIST, T_ENTRY, T_NEW, T_ACTIONS};
    // Static like the table above, so both stay valid after this function returns.
    static struct LayoutSpec buttons[3];
    struct ObjectGroup *g = nullptr;
    struct RequesterObject *box = sect::BuildTextList(req, workingOf(st), kObjects, buttons, &g);
    if (!box) return false;
    enableDelete(g, false);
    sect::TextListReady(req, box);
    return true;
}

UWORD bib_InitHook(struct WinContext *req, struct RequesterLayout *layout, APTR hookData) {
    BibEditState *st = stateOf(req);
    // The layout's user data carries the document's list; without it there is nothing to edit.
    if (!st || !layout->rl_UserData) return 0;
    st->entries = static_cast<struct PrefList *>(layout->rl_UserData);
    NewList(workingOf(st));
    // Set after NewList, so that whoever sees the mark finds a list that can be walked and freed.
    st->made = 1;
    bool ok = true;
    if (st->entries->pl_List.mlh_Head)
        for (struct Node *n = firstOf(&st->entries->pl_List); n && ok; n = after(n)) {
            struct Node *copy = newEntry(textOf(n));
            if (copy) AddTail(workingOf(st), copy);
            ok = copy != nullptr;
        }
    // a requester that fails here gets no close hook
    if (!ok || !buildObjects(req, st) || !FinishRequesterLayout(req, layout, hookData)) {
        freeList(&st->working);
        st->made = 0;
        return 0;
    }
    return 1;
}

} // namespace

extern "C" LONG bib_EditEntriesDialog(struct WinContext *wc, APTR entries) {
    if (!wc || !entries) return -1;
    // The hooks treat the requester's data as a BibEditState, so the size passed along has to be
    // that of the whole struct.
    return sect::EditTextList(wc, static_cast<struct PrefList *>(entries), BibEntryStrings, T_TITLE,
                              reinterpret_cast<APTR>(bib_InitHook), reinterpret_cast<APTR>(bib_CloseHook),
                              sizeof(BibEditState));
}
