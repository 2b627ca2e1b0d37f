// The endnote requesters: Insert Endnote (a new text appended to the document's list, which the marker then
// takes) and Edit Endnotes (a working copy of the texts edited through a list, a text box and Save; OK puts
// copies of them in place of the document's, in the same order; their number never changes). The working copy
// goes whenever the requester closes.
#include "sections/endnotes.h"

#include "prefs/dialog/pagekit.h"
#include "textlistreq.h"

#include "app/loctables.h"
#include "app/window.h"
#include "gui/modal.h"
#include "gui/msgreq.h"

#include "plat/qvshell.h"
#include "plat/stubs/qvshell.h"
#include "plat/utility.h"

#include <cstring>

namespace {

// Indices into EndnoteStrings. T_INSERT and T_EDIT are handed over as the requesters' titles, the
// rest label the objects, so the order must match the string table.
enum : WORD { T_INSERT = 0, T_TEXT = 1, T_EDIT = 2, T_LIST = 3, T_ENTRY = 4, T_SAVE = 5, T_ACTION = 6 };
constexpr WORD kProcessingError = 18, kEnterSomething = 14, kMemoryError = 23, kNoMemoryForNote = 24;

// Reads the text of the box's first gadget. A missing box, a failed query and an absent text all
// give nullptr, so callers need one test for these and another for an empty string. The pointer is
// passed on as received; callers copy it with newText before they change the box.
CONST_STRPTR boxText(struct RequesterObject *box) {
    IPTR got = 0;
    if (!box || !GetGuiAttr(box->ro_Gadgets[0].gs_Element, GUIA_FieldText, &got) || !got) return nullptr;
    return reinterpret_cast<CONST_STRPTR>(got);
}

// Makes a list node with its own copy of the text in the space at ln_Name. The length + 1 covers
// the closing zero: "abc" asks for 4 bytes and copies 4. The text must not be null. The caller
// owns the node until it is put in a list; nullptr means no memory.
struct Node *newText(CONST_STRPTR text) {
    const ULONG length = ULONG(std::strlen(reinterpret_cast<const char *>(text)));
    struct Node *n = AllocNode(length + 1);
    if (n) std::memcpy(n->ln_Name, text, length + 1);
    return n;
}

// Kept in the requester's wc_Data, with its size given by en_EditDialog as rd_DataSize;
// en_InsertInit fills in the list before the accept hook needs it.
struct InsertState {
    struct PrefList *notes;
    WORD             added;    // a text was appended
};

InsertState *insertOf(struct WinContext *req) { return req ? static_cast<InsertState *>(req->wc_Data) : nullptr; }

// OK: an empty text is refused and the requester stays; otherwise the text goes to the end of the list.
UWORD en_InsertAccept(struct EndCheckMsg *msg) {
    InsertState *st = insertOf(msg ? msg->ecm_Requester : nullptr);
    if (!st) return 0;
    CONST_STRPTR text = boxText(pfk::Object(msg->ecm_Group, 1));
    // Returning 1 keeps the requester open so that the user can type something.
    if (!text || !text[0]) {
        com_ShowErr(msg->ecm_Requester, kProcessingError, kEnterSomething);
        return 1;
    }
    // A full list cannot be cured by typing, so this returns 0 and not 1. Nothing was added, and
    // en_EditDialog sees that from the unchanged count.
    if (st->notes->pl_Count >= EN_MAXCOUNT) {
        com_ShowErr(msg->ecm_Requester, kMemoryError, kNoMemoryForNote);
        return 0;
    }
    struct Node *n = newText(text);
    if (!n) {
        com_ShowErr(msg->ecm_Requester, kMemoryError, kNoMemoryForNote);
        return 0;
    }
    // The document's list owns the node from here. The count must rise together with it, because
    // en_EditDialog decides by the count whether a marker may take the new text.
    AddTail(reinterpret_cast<struct List *>(&st->notes->pl_List), n);
    ++st->notes->pl_Count;
    st->added = 1;
    return 0;
}

// Builds the requester with the text box as its single object, which is why en_InsertAccept asks
// for object 1. Each failed step returns 0.
UWORD en_InsertInit(struct WinContext *req, struct RequesterLayout *layout, APTR hookData) {
    InsertState *st = insertOf(req);
    if (!st || !layout->rl_UserData) return 0;
    st->notes = static_cast<struct PrefList *>(layout->rl_UserData);
    struct TemplateEntry buffer;
    struct ObjectGroup *g = InitRequesterGroup(req, &buffer, 2, 0, -1, 1);
    if (!g) return 0;
    req->wc_GUI.gui_EndHook = reinterpret_cast<APTR>(en_InsertAccept);
    struct TemplateEntry e;
    pfk::Entry(e, OBJK_TEXTBOX, 0, 6, T_TEXT);
    e.te_Hook = nullptr;   // the text box has no hook of its own
    e.te_W4 = 32;
    e.te_W5 = TEF_LABELABOVE;
    struct RequesterObject *box = AddGroupObject(g, &e);
    if (!box) return 0;
    const struct TagItem sizes[] = {{GUIA_TextColumns, 32}, {GUIA_TextRows, 6}, {TAG_DONE, 0}};
    SetGuiAttrsA(box, sizes);
    // The objects are marked ready and the cursor is placed in the text box before the layout is
    // finished.
    req->wc_GUI.gui_ObjectsReady = 1;
    req->wc_GUI.gui_ActiveObject = WORD(box->ro_Id);
    req->wc_GUI.gui_ActiveField = 0;
    return FinishRequesterLayout(req, layout, hookData) ? 1 : 0;
}

// State of Edit Endnotes. Everything the user does changes only the working list; the document's
// list is read in en_EditInit and written in en_EditAccept.
struct EditState {
    struct PrefList *notes;    // the document's
    struct MinList   working;
    LONG             selected; // its row, -1 none
    // Set while working is a valid list that may hold nodes; en_EditClose frees only then, so the
    // nodes are released once.
    WORD             made;
};

EditState *editOf(struct WinContext *req) { return req ? static_cast<EditState *>(req->wc_Data) : nullptr; }

// Finds a node by its row, counted from 0. With three entries row 2 gives the third, while row 3
// and negative rows give nullptr. The walk stops at the node without a successor, which is the
// list's end mark and not an entry.
struct Node *rowOf(struct MinList *l, LONG row) {
    if (row < 0) return nullptr;
    LONG k = 0;
    for (struct MinNode *m = l->mlh_Head; m && m->mln_Succ; m = m->mln_Succ, ++k)
        if (k == row) return reinterpret_cast<struct Node *>(m);
    return nullptr;
}

// Leaves the list empty but valid, so calling it on an empty list does nothing.
void freeWorking(EditState *st) {
    struct Node *n;
    while ((n = RemHead(reinterpret_cast<struct List *>(&st->working))) != nullptr) FreeNode(n);
}

void listMethod(struct RequesterObject *list, IPTR method, IPTR a = 0, IPTR b = 0) {
    if (!list) return;
    IPTR msg[3] = {method, a, b};
    DoShellMethodA(list, msg);
}

// The Save button is the first gadget of object 3, the row that en_EditInit adds after the list
// and the text box.
void enableSave(struct ObjectGroup *g, bool on) {
    struct RequesterObject *row = pfk::Object(g, 3);
    if (!row) return;
    if (on) EnableGuiGadget(row->ro_Gadgets[0].gs_Element);
    else DisableGuiGadget(row->ro_Gadgets[0].gs_Element);
}

// The box's text in place of the selected entry (the new node made before the old one goes); no selection or
// an empty text is refused.
void save(EditState *st, struct ObjectGroup *g) {
    struct RequesterObject *list = pfk::Object(g, 1);
    CONST_STRPTR text = boxText(pfk::Object(g, 2));
    struct Node *old = rowOf(&st->working, st->selected);
    // No selection, an empty box and a lack of memory all leave n null, and all end in the beep
    // with the old entry untouched.
    struct Node *n = old && text && text[0] ? newText(text) : nullptr;
    if (!n) {
        listMethod(list, RQM_LISTBEEP, 1);
        return;
    }
    // Inserting behind the old node and then removing that one keeps the row. With A, B, C and row
    // 1 selected the list becomes A, B, new, C and then A, new, C. The old node must still be
    // linked when Insert uses it as the position.
    Insert(reinterpret_cast<struct List *>(&st->working), n, old);
    Remove(old);
    FreeNode(old);
    // The row number is still right here, since the replacement stands in the old entry's row.
    listMethod(list, RQM_LISTSELECT, IPTR(st->selected), 0);
    const struct TagItem tags[] = {{GUIA_ListSelected, IPTR(-1)}, {TAG_DONE, 0}};
    if (list) SetGuiAttrsA(list, tags);
    listMethod(list, RQM_LISTNONE);
    // With no selection left, a further Save is refused until a row is picked. The box can be
    // emptied now because newText has already copied its text.
    st->selected = -1;
    if (struct RequesterObject *box = pfk::Object(g, 2)) SetObjectText(box, 0, reinterpret_cast<CONST_STRPTR>(""));
    enableSave(g, false);
}

// Hook of both the text box and the Save button, so either one stores the entry through save.
IPTR en_SaveHook(struct RequesterObject *object, IPTR, IPTR, IPTR) {
    EditState *st = object ? editOf(OBJECT_REQUESTER(object)) : nullptr;
    if (st) save(st, object->ro_Group);
    return 0;
}

// Puts the picked entry into the text box and allows Save. A row that names no entry clears the
// selection, empties the box and disables Save. Text typed for the previous row and not saved is
// replaced.
IPTR en_SelectHook(struct RequesterObject *object, IPTR row, IPTR, IPTR) {
    EditState *st = object ? editOf(OBJECT_REQUESTER(object)) : nullptr;
    if (!st) return 0;
    struct Node *n = rowOf(&st->working, LONG(row));
    st->selected = n ? LONG(row) : -1;
    struct ObjectGroup *g = object->ro_Group;
    if (struct RequesterObject *box = pfk::Object(g, 2))
        SetObjectText(box, 0, n ? reinterpret_cast<CONST_STRPTR>(n->ln_Name) : reinterpret_cast<CONST_STRPTR>(""));
    enableSave(g, n != nullptr);
    return 0;
}

// OK: copies of the working texts in place of the document's, in the same order (all made first, so that a
// lack of memory changes nothing).
UWORD en_EditAccept(struct EndCheckMsg *msg) {
    EditState *st = editOf(msg ? msg->ecm_Requester : nullptr);
    if (!st) return 0;
    struct MinList fresh;
    NewList(reinterpret_cast<struct List *>(&fresh));
    // The nodes are copied and not moved, because the list object was set up on working; that list
    // stays whole until en_EditClose has detached it. Only the working list is read, not what
    // stands in the text box.
    for (struct MinNode *m = st->working.mlh_Head; m && m->mln_Succ; m = m->mln_Succ) {
        struct Node *c = newText(reinterpret_cast<struct Node *>(m)->ln_Name);
        // The copies made so far are freed, and returning 1 keeps the requester open with the
        // user's edits.
        if (!c) {
            struct Node *n;
            while ((n = RemHead(reinterpret_cast<struct List *>(&fresh))) != nullptr) FreeNode(n);
            com_ShowErr(msg->ecm_Requester, kMemoryError, kMemoryError);
            return 1;
        }
        AddTail(reinterpret_cast<struct List *>(&fresh), c);
    }
    // Nothing below allocates, so the exchange cannot stop halfway. The old nodes are freed, and
    // pointers to them are no longer valid. Taking from the head and adding at the tail keeps the
    // order. pl_Count needs no change, as save replaces one entry by one.
    struct List *doc = reinterpret_cast<struct List *>(&st->notes->pl_List);
    struct Node *n;
    while ((n = RemHead(doc)) != nullptr) FreeNode(n);
    while ((n = RemHead(reinterpret_cast<struct List *>(&fresh))) != nullptr) AddTail(doc, n);
    return 0;
}

UWORD en_EditClose(struct EndCheckMsg *msg) {
    EditState *st = editOf(msg ? msg->ecm_Requester : nullptr);
    if (st && st->made) {
        // The list object must let go of the nodes before they are freed, or it would still refer
        // to them.
        if (struct RequesterObject *list = pfk::Object(msg->ecm_Group, 1)) {
            const struct TagItem tags[] = {{GUIA_ListItems, IPTR(-1)}, {TAG_DONE, 0}};
            SetGuiAttrsA(list, tags);
        }
        freeWorking(st);
        st->made = 0;
    }
    return 0;
}

// Copies the document's texts, then adds the list, the text box and the button row. They must stay
// in this order, because the hooks find them as objects 1, 2 and 3. After a failure ok stays false
// and the later steps are skipped.
UWORD en_EditInit(struct WinContext *req, struct RequesterLayout *layout, APTR hookData) {
    EditState *st = editOf(req);
    if (!st || !layout->rl_UserData) return 0;
    st->notes = static_cast<struct PrefList *>(layout->rl_UserData);
    st->selected = -1;
    NewList(reinterpret_cast<struct List *>(&st->working));
    st->made = 1;
    bool ok = true;
    // Stops at the first text that cannot be copied. A partial copy must not be offered, since OK
    // would then replace the document's list with fewer texts.
    for (struct MinNode *m = st->notes->pl_List.mlh_Head; ok && m && m->mln_Succ; m = m->mln_Succ) {
        struct Node *c = newText(reinterpret_cast<struct Node *>(m)->ln_Name);
        if (c) AddTail(reinterpret_cast<struct List *>(&st->working), c);
        ok = c != nullptr;
    }
    struct TemplateEntry buffer;
    struct ObjectGroup *g = ok ? InitRequesterGroup(req, &buffer, 2, 0, -1, 1) : nullptr;
    struct TemplateEntry e;
    struct RequesterObject *box = nullptr;
    if (g) {
        req->wc_GUI.gui_EndHook = reinterpret_cast<APTR>(en_EditAccept);
        pfk::Entry(e, OBJK_LIST, 1, 1, T_LIST, en_SelectHook);
        e.te_W4 = 20;
        e.te_W5 = TEF_LABELABOVE;
        e.te_W6 = 19;   // "%.19s"
        e.te_Aux1 = 9;
        e.te_Aux2 = 0;
        ok = SetupListObject(req, &e, reinterpret_cast<struct List *>(&st->working), 9, -1) != nullptr;
    } else {
        ok = false;
    }
    if (ok) {
        pfk::Entry(e, OBJK_TEXTBOX, 0, 6, T_ENTRY, en_SaveHook);
        e.te_W4 = 24;
        e.te_W5 = TEF_LABELABOVE;
        box = AddGroupObject(g, &e);
        ok = box != nullptr;
    }
    if (ok) {
        const struct TagItem sizes[] = {{GUIA_TextColumns, 24}, {GUIA_TextRows, 6}, {TAG_DONE, 0}};
        SetGuiAttrsA(box, sizes);
        // Static because the template entry holds only a pointer to it, which stays valid after
        // this function returns.
        static struct LayoutSpec button;
        SetLayoutSpec(&button, 0, T_SAVE, 0);
        pfk::Entry(e, OBJK_ROW, 2, 1, T_ACTION, en_SaveHook);
        e.te_Spec = &button;
        ok = AddGroupObject(g, &e) != nullptr;
    }
    if (ok) {
        // No row is selected at the start, so there is nothing that Save could replace.
        enableSave(g, false);
        req->wc_GUI.gui_ObjectsReady = 1;
        req->wc_GUI.gui_ActiveObject = WORD(box->ro_Id);
        req->wc_GUI.gui_ActiveField = 0;
        ok = FinishRequesterLayout(req, layout, hookData) != 0;
    }
    // The one exit for all failures from the copying on. Clearing made keeps en_EditClose from
    // freeing the list again.
    if (!ok) {
        freeWorking(st);
        st->made = 0;
        return 0;
    }
    return 1;
}

} // namespace

// Runs Insert Endnote, despite its name. Returns 0 only when a text was appended, and -1 for a
// null window, no document data, Cancel or an OK that added nothing.
extern "C" LONG en_EditDialog(struct WinContext *wc) {
    auto *ad = wc ? static_cast<struct CTAppData *>(wc->wc_Data) : nullptr;
    if (!ad) return -1;
    struct PrefList *notes = en_List(ad);
    // A null head means the list was never set up; AddTail needs a proper empty list to link into.
    if (!notes->pl_List.mlh_Head) NewList(reinterpret_cast<struct List *>(&notes->pl_List));
    struct RequesterDesc d;
    std::memset(&d, 0, sizeof d);
    d.rd_StringTable = EndnoteStrings;
    d.rd_Section = reinterpret_cast<CONST_STRPTR>("T");
    d.rd_TitleIndex = T_INSERT;
    d.rd_InitHook = reinterpret_cast<APTR>(en_InsertInit);
    d.rd_DataSize = sizeof(InsertState);
    d.rd_UserData = notes;
    // the answer tells whether a text went in: only then may a marker take it
    const LONG before = LONG(notes->pl_Count);
    // With 3 texts before, a count of 4 gives 0. A count still at 3, as after a failed allocation
    // in en_InsertAccept, gives -1 even though the requester was closed with OK.
    const UWORD r = com_DoModal(wc, &d);
    if (r == REQ_CANCEL || LONG(notes->pl_Count) != before + 1) return -1;
    return 0;
}

// Runs Edit Endnotes on the given list, which must be a PrefList. The close hook goes along with
// the init hook because the working copy has to be freed on Cancel as well as on OK.
extern "C" LONG en_EditEntriesDialog(struct WinContext *wc, APTR list) {
    if (!wc || !list) return -1;
    return sect::EditTextList(wc, static_cast<struct PrefList *>(list), EndnoteStrings, T_EDIT,
                              reinterpret_cast<APTR>(en_EditInit), reinterpret_cast<APTR>(en_EditClose),
                              sizeof(EditState));
}
