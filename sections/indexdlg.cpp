// The Edit Index Entries requester: a working copy of the document's entries, kept in order without case, edited
// through a list, a text box and the New, Save, Delete and Delete All buttons. OK rebuilds the document's
// entries from it; the working copy goes whenever the requester closes.
#include "indexintern.h"

#include "prefs/dialog/pagekit.h"
#include "textlistreq.h"

#include "app/loctables.h"
#include "app/window.h"
#include "gui/modal.h"
#include "gui/msgreq.h"

#include "plat/qvshell.h"
#include "plat/stubs/qvshell.h"

#include <cstring>

namespace {

enum : WORD { S_LIST = 1, S_TEXT, S_ACTIONS };
enum : WORD { T_TITLE = 0, T_LIST = 1, T_ENTRY = 2, T_NEW = 3, T_ACTIONS = 7 };
enum : WORD { A_NEW = 0, A_SAVE = 1, A_DELETE = 2, A_DELETEALL = 3 };
constexpr WORD kMemoryError = 23;

struct IndexEditState {
    struct PrefList *entries;   // the document's
    struct MinList   working;   // text nodes
    struct Node     *selected;
    WORD             made;      // the working list exists
};

IndexEditState *stateOf(struct WinContext *req) { return req ? static_cast<IndexEditState *>(req->wc_Data) : nullptr; }
struct List *workingOf(IndexEditState *st) { return reinterpret_cast<struct List *>(&st->working); }

struct Node *firstOf(struct MinList *l) {
    auto *n = reinterpret_cast<struct Node *>(l->mlh_Head);
    return n && n->ln_Succ ? n : nullptr;
}
struct Node *after(struct Node *n) { return n->ln_Succ && n->ln_Succ->ln_Succ ? n->ln_Succ : nullptr; }

struct Node *newText(CONST_STRPTR text, LONG length) {
    struct Node *n = AllocNode(ULONG(length) + 1);
    if (!n) return nullptr;
    std::memcpy(n->ln_Name, text, size_t(length));
    n->ln_Name[length] = 0;
    return n;
}

void freeWorking(IndexEditState *st) {
    while (struct Node *n = RemHead(workingOf(st))) FreeNode(n);
}

void listMethod(struct RequesterObject *list, IPTR method, IPTR a = 0, IPTR b = 0) {
    if (!list) return;
    IPTR msg[3] = {method, a, b};
    DoShellMethodA(list, msg);
}

void attach(IndexEditState *st, struct ObjectGroup *g, bool on) {
    struct RequesterObject *list = pfk::Object(g, S_LIST);
    if (!list) return;
    const struct TagItem tags[] = {{GUIA_ListItems, on ? IPTR(workingOf(st)) : IPTR(-1)}, {TAG_DONE, 0}};
    SetGuiAttrsA(list, tags);
    if (on) RefreshObject(list, REFRESH_REDRAW);
}

void enable(struct ObjectGroup *g, WORD button, bool on) {
    struct RequesterObject *row = pfk::Object(g, S_ACTIONS);
    if (!row) return;
    if (on) EnableGuiGadget(row->ro_Gadgets[button].gs_Element);
    else DisableGuiGadget(row->ro_Gadgets[button].gs_Element);
}

// Delete only with a selection, Delete All only while there is something to delete.
void buttons(IndexEditState *st, struct ObjectGroup *g) {
    enable(g, A_DELETE, st->selected != nullptr);
    enable(g, A_DELETEALL, firstOf(&st->working) != nullptr);
}

// No selection, an empty text box, the text box active.
void reset(IndexEditState *st, struct ObjectGroup *g) {
    st->selected = nullptr;
    if (struct RequesterObject *list = pfk::Object(g, S_LIST)) {
        const struct TagItem tags[] = {{GUIA_ListSelected, IPTR(-1)}, {TAG_DONE, 0}};
        SetGuiAttrsA(list, tags);
        listMethod(list, RQM_LISTNONE);
    }
    if (struct RequesterObject *box = pfk::Object(g, S_TEXT)) {
        SetObjectText(box, 0, reinterpret_cast<CONST_STRPTR>(""));
        ActivateObject(box);
    }
    buttons(st, g);
}

CONST_STRPTR boxText(struct ObjectGroup *g) {
    struct RequesterObject *box = pfk::Object(g, S_TEXT);
    IPTR got = 0;
    if (!box || !GetGuiAttr(box->ro_Gadgets[0].gs_Element, GUIA_FieldText, &got) || !got) return nullptr;
    return reinterpret_cast<CONST_STRPTR>(got);
}

// The box's text trimmed; with `replace` it takes the selected entry's place. A text equal to an entry apart
// from case only gives that entry its letter case. The new node is made before anything goes, so that a lack
// of memory changes nothing.
void save(IndexEditState *st, struct ObjectGroup *g, bool replace) {
    CONST_STRPTR text = boxText(g);
    if (!text) return;
    LONG from = 0, to = LONG(std::strlen(reinterpret_cast<const char *>(text)));
    while (from < to && idx::IsBlank(text[from])) ++from;
    while (to > from && idx::IsBlank(text[to - 1])) --to;
    if (from == to) return;
    struct RequesterObject *list = pfk::Object(g, S_LIST);
    struct Node *node = newText(text + from, to - from);
    if (!node) {
        listMethod(list, RQM_LISTBEEP, 1);
        return;
    }
    attach(st, g, false);
    if (replace && st->selected) {
        Remove(st->selected);
        FreeNode(st->selected);
        st->selected = nullptr;
    }
    LONG row = 0;
    bool placed = false;
    for (struct Node *at = firstOf(&st->working); at && !placed; at = after(at), ++row) {
        const LONG order = CompareStringsNoCase(reinterpret_cast<CONST_STRPTR>(at->ln_Name),
                                                reinterpret_cast<CONST_STRPTR>(node->ln_Name));
        if (order == 0) {
            // the fold is one byte for one byte: the two texts have one length
            std::memcpy(at->ln_Name, node->ln_Name, size_t(to - from));
            FreeNode(node);
            placed = true;
        } else if (order > 0) {
            Insert(workingOf(st), node, at->ln_Pred);
            placed = true;
        }
        if (placed) break;
    }
    if (!placed) AddTail(workingOf(st), node);
    attach(st, g, true);
    listMethod(list, RQM_LISTSELECT, IPTR(row), 1);
}

void removeSelected(IndexEditState *st, struct ObjectGroup *g) {
    if (!st->selected) return;
    attach(st, g, false);
    Remove(st->selected);
    FreeNode(st->selected);
    st->selected = nullptr;
    attach(st, g, true);
}

void removeAll(IndexEditState *st, struct WinContext *req, struct ObjectGroup *g) {
    if (!firstOf(&st->working)) return;
    // OK is the first button
    if (rq_EasyRequest(req, 2, 1, 0, 2, IndexEntryStrings, reinterpret_cast<CONST_STRPTR>("B"),
                       reinterpret_cast<CONST_STRPTR>("M"), 0, 0) != 0)
        return;
    attach(st, g, false);
    st->selected = nullptr;
    freeWorking(st);
    attach(st, g, true);
}

IPTR idx_ActionHook(struct RequesterObject *object, IPTR index, IPTR, IPTR) {
    struct WinContext *req = object ? OBJECT_REQUESTER(object) : nullptr;
    IndexEditState *st = stateOf(req);
    if (!st) return 0;
    struct ObjectGroup *g = object->ro_Group;
    if (index == A_SAVE) save(st, g, true);
    else if (index == A_DELETE) removeSelected(st, g);
    else if (index == A_DELETEALL) removeAll(st, req, g);
    reset(st, g);
    return 0;
}

// Return in the text box adds its text.
IPTR idx_TextHook(struct RequesterObject *object, IPTR, IPTR, IPTR) {
    IndexEditState *st = object ? stateOf(OBJECT_REQUESTER(object)) : nullptr;
    if (!st) return 0;
    save(st, object->ro_Group, false);
    reset(st, object->ro_Group);
    return 0;
}

IPTR idx_SelectHook(struct RequesterObject *object, IPTR row, IPTR, IPTR) {
    IndexEditState *st = object ? stateOf(OBJECT_REQUESTER(object)) : nullptr;
    if (!st) return 0;
    struct Node *n = LONG(row) >= 0 ? firstOf(&st->working) : nullptr;
    for (LONG i = 0; n && i < LONG(row); ++i) n = after(n);
    st->selected = n;
    struct ObjectGroup *g = object->ro_Group;
    if (struct RequesterObject *box = pfk::Object(g, S_TEXT)) {
        SetObjectText(box, 0, n ? reinterpret_cast<CONST_STRPTR>(n->ln_Name) : reinterpret_cast<CONST_STRPTR>(""));
        ActivateObject(box);
    }
    buttons(st, g);
    return 0;
}

// OK: the page bitmaps go and the document's entries are made anew from the working ones. They are made
// aside first, so that a lack of memory keeps the requester open and the document's entries as they were.
UWORD idx_AcceptHook(struct EndCheckMsg *msg) {
    IndexEditState *st = stateOf(msg ? msg->ecm_Requester : nullptr);
    if (!st) return 0;
    struct PrefList fresh;
    fresh.pl_Count = 0;
    NewList(reinterpret_cast<struct List *>(&fresh.pl_List));
    for (struct Node *n = firstOf(&st->working); n; n = after(n)) {
        CONST_STRPTR text = reinterpret_cast<CONST_STRPTR>(n->ln_Name);
        const LONG length = LONG(std::strlen(reinterpret_cast<const char *>(text)));
        if (idx_AddEntry(&fresh, text, length) >= 0) continue;
        // a blank text or one equal to a text taken already is refused and nothing is lost by it; a node that
        // cannot be had is a lack of memory
        struct Node *probe = idx_NewEntry(text, length);
        if (probe) {
            FreeNode(probe);
            continue;
        }
        idx::Empty(&fresh);
        com_ShowErr(msg->ecm_Requester, kMemoryError, kMemoryError);
        return 1;
    }
    idx_FreePageRefs(st->entries);
    idx::Empty(st->entries);
    struct List *doc = idx::ListOf(st->entries);
    while (struct Node *n = RemHead(reinterpret_cast<struct List *>(&fresh.pl_List))) AddTail(doc, n);
    st->entries->pl_Count = fresh.pl_Count;
    return 0;
}

UWORD idx_CloseHook(struct EndCheckMsg *msg) {
    IndexEditState *st = stateOf(msg ? msg->ecm_Requester : nullptr);
    if (st && st->made) {
        attach(st, msg->ecm_Group, false);
        freeWorking(st);
        st->made = 0;
    }
    return 0;
}

bool buildObjects(struct WinContext *req, IndexEditState *st) {
    static const sect::TextListObjects kObjects = {reinterpret_cast<APTR>(idx_AcceptHook),
                                                   idx_SelectHook,
                                                   idx_TextHook,
                                                   idx_ActionHook,
                                                   40, 39, 40, 1, 4, T_LIST, T_ENTRY, T_NEW, T_ACTIONS};
    static struct LayoutSpec row[4];
    struct ObjectGroup *g = nullptr;
    struct RequesterObject *box = sect::BuildTextList(req, workingOf(st), kObjects, row, &g);
    if (!box) return false;
    buttons(st, g);
    sect::TextListReady(req, box);
    return true;
}

UWORD idx_InitHook(struct WinContext *req, struct RequesterLayout *layout, APTR hookData) {
    IndexEditState *st = stateOf(req);
    if (!st || !layout->rl_UserData) return 0;
    st->entries = static_cast<struct PrefList *>(layout->rl_UserData);
    NewList(workingOf(st));
    st->made = 1;
    bool ok = true;
    for (struct Node *n = idx::First(st->entries); n && ok; n = idx::Next(n)) {
        CONST_STRPTR text = idx::TextOf(n);
        struct Node *copy = newText(text, LONG(std::strlen(reinterpret_cast<const char *>(text))));
        if (copy) AddTail(workingOf(st), copy);
        ok = copy != nullptr;
    }
    // a requester that fails here gets no close hook
    if (!ok || !buildObjects(req, st) || !FinishRequesterLayout(req, layout, hookData)) {
        freeWorking(st);
        st->made = 0;
        return 0;
    }
    return 1;
}

} // namespace

extern "C" LONG idx_EditEntriesDialog(struct WinContext *wc, APTR list) {
    if (!wc || !list) return -1;
    return sect::EditTextList(wc, static_cast<struct PrefList *>(list), IndexEntryStrings, T_TITLE,
                              reinterpret_cast<APTR>(idx_InitHook), reinterpret_cast<APTR>(idx_CloseHook),
                              sizeof(IndexEditState));
}
