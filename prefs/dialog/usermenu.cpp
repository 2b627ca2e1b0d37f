// The User Menu page: the document's user menu items (name, function key, one of five actions) edited in
// place, with the function-key table kept in step. The menu "User" is rebuilt from the list when the dialog
// is confirmed (the update of the list's part).
#include "pagekit.h"

#include "app/fkeys.h"
#include "app/loctables.h"
#include "app/macros.h"
#include "fileio/filereq.h"
#include "gui/measure.h"
#include "gui/modal.h"
#include "gui/msgreq.h"
#include "styles/formats.h"
#include "prefs/cmdchooser.h"
#include "prefs/prefs.h"
#include "prefs/usermenupage.h"

#include "plat/intuition.h"
#include "plat/stubs/qvshell.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

using namespace pfk;

// The menus, the function keys and ctm_doMacro read the same nodes as their entry record.
PLAT_STATIC_ASSERT(sizeof(struct UserMenuItem) == sizeof(struct UserMenuEntry), "one record, two views");
PLAT_STATIC_ASSERT(offsetof(struct UserMenuItem, umi_FKey) == offsetof(struct UserMenuEntry, ume_KeySlot), "key slot");
PLAT_STATIC_ASSERT(offsetof(struct UserMenuItem, umi_Data) == offsetof(struct UserMenuEntry, ume_Data), "data");
PLAT_STATIC_ASSERT(offsetof(struct UserMenuItem, umi_Name) == offsetof(struct UserMenuEntry, ume_Name), "name");

namespace {

// These numbers index the template array in umTemplate, arrive as ihm_Slot in ump_ObjectHook and
// are what Object() takes to find a made object. Slot 0 is the placeholder, so real entries start
// at 1 and S_COUNT sizes the array.
enum : WORD {
    S_ITEMS = 1, S_ACTIONS, S_FKEYS, S_POSITION, S_NAME, S_TYPE, S_PATH, S_SELECT, S_LEFT, S_FRAME, S_MAIN, S_COUNT
};
// Indexes into UserMenuStrings. The four buttons take T_NEW + 0 to T_NEW + 3, that is 5 to 8, in
// the order of the A_ values, and T_KINDS is the first of the UMT_KINDS type names handed to
// MakeLabels.
enum : WORD {
    T_ITEMS = 1, T_ITEM = 2, T_POSITION = 3, T_ACTIONS = 4, T_NEW = 5, T_NAME = 11, T_PATH = 13, T_SELECT = 14,
    T_FKEYS = 15, T_TYPE = 16, T_KINDS = 17
};
// The same number is the button's place in the row, the index ump_ActionHook receives and the
// index into ro_Gadgets in enableButton, so a reordering has to be carried through all three.
enum : WORD { A_NEW = 0, A_REMOVE = 1, A_ACCEPT = 2, A_UNDO = 3 };
enum : UWORD { ES_NONE = 0, ES_EDIT = 2 };
// Raised by ump_SelectItem and acted on later by ump_EventHook. ump_DeselectList lowers it again
// when the page itself clears the selection.
const ULONG kAttention = 0x10;   // the dialog window's: the list lost its selection
const WORD kNameChars = 30, kPathChars = 126, kPositionDigits = 2;
const WORD kListWidth = 18, kListLines = 5;
const WORD kCouldNotAdd = 22;   // "Could not add item."

// One record per open page. Object hooks reach it through stateOf, list hooks through h_Data and
// page functions through tp_HookData. After ump_InitPage, edit points either at blank or into a
// list node, and comparing it with &blank is how the code tells a new item from a stored one.
struct UserMenuPage {
    struct CTAppData *ad;
    struct PrefList *list;
    struct Node *selNode;
    WORD selIndex;                 // -1 none; the count for a new item
    UWORD editState;
    UWORD existing;                // 0 the item in edit is new, 1 it is a node of the list
    // The position as typed, counted from 1. ump_ReadItem leaves it here for ump_AcceptItem, which
    // clips it and turns it into a row.
    UWORD enteredPos;
    struct List fkeys;
    // The number of usable rows in fkeys, 0 when that list has no nodes. ump_FKeyRowValid and
    // ump_ReadItem both test rows against it before fkeySlots is read.
    WORD fkeyCount;
    UWORD fkeyShown;
    // Maps a row of the key list to a slot of the key table. Slot 0 stands for no key and slot n
    // for the item key n - 1.
    UWORD fkeySlots[FKEY_TABLE_SIZE];
    struct LabelList types;
    struct WinContext *window;     // the document window (its menu strip)
    struct UserMenuItem saved;     // for Undo
    struct UserMenuItem blank;     // the item a new one starts from
    struct UserMenuItem *edit;     // the blank item or the selected node's payload
    UWORD typeShown;
    UWORD changed;                 // a field was entered
    UWORD pending;                 // the item in edit differs from what is stored (Accept is offered)
    // Character settings for an item of type UMT_TYPESPECS, taken from the item or from the
    // dialog. They count only while chosenFlags is non-zero; otherwise the document's own settings
    // are used.
    struct TypePrefs chosen;
    UBYTE chosenFlags;
    struct ObjectGroup *group;
    struct RequesterObject *hold;  // the field Return moved to: the engine's own step after the hook is refused
    struct Hook rowHook, itemValid, fkeyValid;
};

// When set, it is called in place of AllocNode for a new item's node. A null result from either
// takes the same error path in ump_ReadItem.
UmpNodeFunc g_nodeSeam = nullptr;

IPTR ump_SelectItem(struct RequesterObject *object, IPTR now, IPTR before, IPTR);
IPTR ump_SelectFKey(struct RequesterObject *object, IPTR now, IPTR before, IPTR);
IPTR ump_ActionHook(struct RequesterObject *object, IPTR index, IPTR, IPTR);
IPTR ump_PositionEntered(struct RequesterObject *object, IPTR field, IPTR, IPTR);
IPTR ump_NameEntered(struct RequesterObject *object, IPTR field, IPTR, IPTR);
IPTR ump_PathEntered(struct RequesterObject *object, IPTR field, IPTR, IPTR);
IPTR ump_TypeChanged(struct RequesterObject *object, IPTR now, IPTR before, IPTR);
IPTR ump_SelectHook(struct RequesterObject *object, IPTR index, IPTR, IPTR);

// The lambda that initialises "made" fills the static arrays on the first call; later calls return
// the same table. Since the table is shared by all pages made from it, nothing that belongs to one
// document may be put here: such values come from ump_ObjectHook.
const struct TemplateEntry *umTemplate() {
    static struct TemplateEntry e[S_COUNT];
    static struct LayoutSpec specs[6];
    static struct LayoutSpec buttons[4], select;
    static const WORD kLeft[] = {S_ITEMS, S_ACTIONS, LS_END};
    static const WORD kFrame[] = {S_POSITION, S_NAME, S_TYPE, S_PATH, S_SELECT, S_FKEYS, LS_END};
    static const WORD kMain[] = {S_LEFT, S_FRAME, LS_END};
    static const bool made = [] {
        Placeholder(e[0]);
        for (WORD s : {S_ITEMS, S_FKEYS}) {
            Entry(e[s], OBJK_LIST, 1, 1, s == S_ITEMS ? T_ITEMS : T_FKEYS, s == S_ITEMS ? ump_SelectItem : ump_SelectFKey);
            e[s].te_W4 = kListWidth;
            e[s].te_W5 = TEF_LABELABOVE;
            e[s].te_W6 = s == S_ITEMS ? 23 : 19;
            e[s].te_Aux1 = kListLines;
            e[s].te_Aux2 = 0;
            std::memset(&specs[s == S_ITEMS ? 0 : 1], 0, sizeof specs[0]);
            e[s].te_Spec = &specs[s == S_ITEMS ? 0 : 1];
        }
        Entry(e[S_ACTIONS], OBJK_ROW, 2, 4, T_ACTIONS, ump_ActionHook);
        // Button b gets label T_NEW + b, so button 2 (A_ACCEPT) shows string 7.
        for (WORD b = 0; b < 4; b++) SetLayoutSpec(&buttons[b], b, WORD(T_NEW + b), 0);
        e[S_ACTIONS].te_Spec = buttons;
        Entry(e[S_POSITION], OBJK_FIELDS, 6, 1, T_POSITION, ump_PositionEntered);
        e[S_POSITION].te_W4 = 4;
        e[S_POSITION].te_W6 = kPositionDigits;
        Entry(e[S_NAME], OBJK_FIELDS, 5, 1, T_NAME, ump_NameEntered);
        e[S_NAME].te_W4 = 20;
        e[S_NAME].te_W6 = kNameChars;
        // The cycle is declared without choices. ump_ObjectHook supplies the labels from the page
        // state just before the object is made.
        Entry(e[S_TYPE], OBJK_CYCLE, 0, 0, T_TYPE, ump_TypeChanged);
        Entry(e[S_PATH], OBJK_FIELDS, 5, 1, T_PATH, ump_PathEntered);
        e[S_PATH].te_W4 = 20;
        e[S_PATH].te_W6 = kPathChars;
        Entry(e[S_SELECT], OBJK_ROW, 1, 1, TEL_NONE, ump_SelectHook);
        SetLayoutSpec(&select, 0, T_SELECT, 0);
        e[S_SELECT].te_Spec = &select;
        Group(e[S_LEFT], specs[2], OBJK_GRID, 1, TEL_NONE, kLeft);
        Group(e[S_FRAME], specs[3], OBJK_FRAME, 1, T_ITEM, kFrame);
        Group(e[S_MAIN], specs[4], OBJK_GRID, 2, TEL_NONE, kMain);
        return true;
    }();
    (void)made;
    return e;
}

// Goes from the object to its window, the tabbed pages and then the current page's hook data. The
// cast is unchecked, so it may be used only from hooks of this page's objects while this page is
// the current one. It yields null for an object without a group or a window without tabbed pages.
UserMenuPage *stateOf(struct RequesterObject *object) {
    struct TabbedPages *tp = object && object->ro_Group ? tpg_OfRequester(OBJECT_REQUESTER(object)) : nullptr;
    return tp ? static_cast<UserMenuPage *>(tp->tpg_Pages[tp->tpg_Current].tp_HookData) : nullptr;
}

// A node's ln_Name points at its item record, not at a plain string, so the name has to be read
// through umi_Name.
struct UserMenuItem *itemOf(struct Node *n) { return reinterpret_cast<struct UserMenuItem *>(n->ln_Name); }
struct WinContext *requesterOf(UserMenuPage *st) { return st->group ? st->group->og_Requester : nullptr; }

// Texts read from stored items may lack their zero.
void bounded(char *out, const void *field, size_t size) {
    // Looks at no more than size - 1 bytes, so a field filled to its last byte is cut by one
    // character rather than read past its end. The out buffer needs room for size bytes.
    const size_t n = strnlen(static_cast<const char *>(field), size - 1);
    std::memcpy(out, field, n);
    out[n] = 0;
}

// The whole field is cleared first, so no tail of a longer old text stays in the record and the
// last byte remains zero after a cut. The text must not lie inside the field, as the clearing
// would wipe it.
void storeText(void *field, size_t size, const char *text) {
    std::memset(field, 0, size);
    std::memcpy(field, text, strnlen(text, size - 1));
}

// The walk ends at the list's tail marker, whose mln_Succ is null, so an index past the end gives
// null, as a negative one does. For index 2 the counter is tested as 2, 1, 0 and the third node is
// returned.
struct Node *nodeAt(UserMenuPage *st, LONG index) {
    if (index < 0) return nullptr;
    for (struct MinNode *n = st->list->pl_List.mlh_Head; n && n->mln_Succ; n = n->mln_Succ)
        if (index-- == 0) return reinterpret_cast<struct Node *>(n);
    return nullptr;
}

void setText(UserMenuPage *st, WORD slot, const char *text) {
    if (struct RequesterObject *o = Object(st->group, slot)) SetObjectText(o, 0, reinterpret_cast<CONST_STRPTR>(text));
}

// The field's text, or NULL when it cannot be read.
STRPTR fieldText(UserMenuPage *st, WORD slot) {
    // A non-zero result from com_BufferOK counts as unreadable. Callers treat null like an empty
    // text, except ump_SelectHook, which then keeps the stored data.
    struct RequesterObject *o = Object(st->group, slot);
    STRPTR text = nullptr;
    WORD error = 0;
    return o && !com_BufferOK(o, 0, 0, &text, &error) ? text : nullptr;
}

void activate(UserMenuPage *st, WORD slot) {
    if (struct RequesterObject *o = Object(st->group, slot)) com_ActivateString(requesterOf(st), o, 0);
}

// Hands over the list and the selected row in one call and then redraws; a row of -1 shows no
// selection. It also serves to put a list back after detachList.
void showList(struct RequesterObject *list, struct List *items, LONG selected) {
    if (!list) return;
    const struct TagItem tags[] = {{GUIA_ListItems, IPTR(items)}, {GUIA_ListSelected, IPTR(selected)}, {TAG_DONE, 0}};
    SetGuiAttrsA(list, tags);
    RefreshObject(list, REFRESH_REDRAW);
}

// Items of -1 take the list away from its object. This has to come before nodes are freed or
// unlinked, or the object would be left holding nodes that are gone; showList attaches the list
// again.
void detachList(struct RequesterObject *list) {
    if (!list) return;
    const struct TagItem tags[] = {{GUIA_ListItems, IPTR(-1)}, {TAG_DONE, 0}};
    SetGuiAttrsA(list, tags);
}

void enableButton(UserMenuPage *st, WORD button, bool on) {
    struct RequesterObject *row = Object(st->group, S_ACTIONS);
    if (!row) return;
    if (on) EnableGuiGadget(row->ro_Gadgets[button].gs_Element);
    else DisableGuiGadget(row->ro_Gadgets[button].gs_Element);
}

// The flag is set as well as the buttons, because ump_UpdateGhosting derives the buttons from
// pending and ump_ItemRowValid and ump_LeavePage use it to decide whether to store.
void offerAccept(UserMenuPage *st) {
    st->pending = 1;
    enableButton(st, A_ACCEPT, true);
    enableButton(st, A_UNDO, true);
}

// ---- page operations ------------------------------------------------------------------------------------------

void ump_UpdateGhosting(UserMenuPage *st) {
    // The group is unknown until the last object is made, so earlier calls have nothing to ghost.
    if (!st->group) return;
    const bool editing = st->editState == ES_EDIT;
    for (WORD s : {S_POSITION, S_NAME, S_TYPE, S_PATH, S_SELECT, S_FKEYS}) Ghost(Object(st->group, s), !editing);
    // Remove needs a stored node. A new item still lives in blank, so the button stays off until
    // an item from the list is selected.
    enableButton(st, A_REMOVE, editing && st->edit != &st->blank);
    enableButton(st, A_ACCEPT, editing && st->pending);
    enableButton(st, A_UNDO, editing && st->pending);
}

// Items count keys from 0, while the table keeps entry 0 for no key: fkey 4 marks entry 5. An item
// without a key holds -1, which the range test drops, so callers need not check for it.
void ump_MarkFKey(UserMenuPage *st, WORD fkey, UBYTE mark) {
    if (fkey >= 0 && fkey < FKEY_SLOTS) st->ad->ad_FKeyTable[fkey + 1] = mark;
}

// The keys an item may take: the free ones and its own (slot 0 for none); the own one is shown selected.
void ump_BuildFKeyChoices(UserMenuPage *st, WORD slot) {
    // The order matters: the old nodes are on display, so the list is detached before they are
    // freed, then refilled and shown again. A slot out of range is passed on as 0, which gives no
    // key of its own.
    struct RequesterObject *list = Object(st->group, S_FKEYS);
    detachList(list);
    if (st->fkeys.lh_Head) FreeNodeList(&st->fkeys);
    NewList(&st->fkeys);
    WORD count = 0;
    const WORD shown = ctm_InitAvailFKeyList(&st->fkeys, st->fkeySlots, st->ad->ad_FKeyTable,
                                             slot > 0 && slot <= FKEY_SLOTS ? slot : 0, &count);
    // An initialised but empty list has a head whose ln_Succ is null. In that case the count is
    // forced to 0 and no row is selected below.
    st->fkeyCount = st->fkeys.lh_Head && st->fkeys.lh_Head->ln_Succ ? count : 0;
    st->fkeyShown = UWORD(shown);
    showList(list, &st->fkeys, st->fkeyCount ? shown : -1);
}

void ump_ResetFKeyChoices(UserMenuPage *st) { ump_BuildFKeyChoices(st, 0); }

void ump_SetFKeyChoice(UserMenuPage *st, UWORD choice) {
    st->fkeyShown = choice;
    if (struct RequesterObject *list = Object(st->group, S_FKEYS)) SetObjectValue(list, LONG(choice));
}

// Clearing the bit matters when New calls this: a bit left standing would make ump_EventHook end
// the edit that is just being started.
void ump_DeselectList(UserMenuPage *st) {
    showList(Object(st->group, S_ITEMS), AsList(st->list), -1);
    if (struct WinContext *req = requesterOf(st)) req->wc_Attention &= ~kAttention;
}

// Nothing in edit: the blank item stands ready and the fields are ghosted.
void ump_EndEdit(UserMenuPage *st) {
    // Pointing edit at blank keeps it valid once the node is no longer in use. The ghosting comes
    // last because it reads the state set here.
    st->editState = ES_NONE;
    st->edit = &st->blank;
    st->selNode = nullptr;
    st->selIndex = -1;
    st->changed = st->pending = 0;
    ump_UpdateGhosting(st);
}

void ump_ShowItem(UserMenuPage *st) {
    const struct UserMenuItem *it = st->edit;
    st->changed = st->pending = 0;
    char text[UMI_DATA_SIZE];
    // Rows count from 0 and positions from 1. Row 0 shows "1", and a new item, whose selIndex is
    // the list's count, shows the place after the last one.
    std::snprintf(text, sizeof text, "%ld", long(st->selIndex + 1));
    setText(st, S_POSITION, text);
    bounded(text, it->umi_Name, UMI_NAME_SIZE);
    setText(st, S_NAME, text);
    // The data of a UMT_TYPESPECS item is a binary TypePrefs record and must not be shown as text,
    // so the path is left empty.
    if (it->umi_Type == UMT_TYPESPECS) text[0] = 0;
    else bounded(text, it->umi_Data, UMI_DATA_SIZE);
    setText(st, S_PATH, text);
    // Turns the item's key into a table slot: -1 becomes 0 (no key) and key 4 becomes slot 5.
    ump_BuildFKeyChoices(st, WORD(it->umi_FKey + 1));
    // A stored type outside the known kinds is shown as UMT_MENU, which keeps the cycle's value in
    // range.
    st->typeShown = it->umi_Type < UMT_KINDS ? it->umi_Type : UMT_MENU;
    if (struct RequesterObject *o = Object(st->group, S_TYPE)) SetObjectValue(o, st->typeShown);
    // character settings chosen for another item are not this one's
    st->chosenFlags = 0;
    // Taking over the item's own settings lets a later Accept write them back unchanged when the
    // user did not open the settings dialog.
    if (it->umi_Type == UMT_TYPESPECS && (it->umi_Flags & UMF_TYPEPREFS)) {
        std::memcpy(&st->chosen, it->umi_Data, sizeof st->chosen);
        st->chosenFlags = UMF_TYPEPREFS;
    }
    ump_UpdateGhosting(st);
}

// Into the selected node, or a new node appended for the blank item; 0 with a message when a field is refused.
WORD ump_ReadItem(UserMenuPage *st) {
    // Position, name and path are all checked, and a new node allocated, before anything is
    // written to a record, so a refusal leaves both the list and the item in edit as they were.
    struct RequesterObject *pos = Object(st->group, S_POSITION);
    WORD position = 0;
    if (!pos || !com_EditAmtStr(pos, 0, &position)) return 0;
    struct WinContext *req = requesterOf(st);
    STRPTR name = fieldText(st, S_NAME);
    if (!name || !name[0]) {
        com_ShowErr(req, ERR_INVALID_ENTRY, ERR_ENTER_SOMETHING);
        activate(st, S_NAME);
        return 0;
    }
    const UWORD type = UWORD(Value(st->group, S_TYPE, st->typeShown));
    STRPTR path = fieldText(st, S_PATH);
    // Character settings need no path; the other types do.
    if (type != UMT_TYPESPECS && (!path || !path[0])) {
        com_ShowErr(req, ERR_INVALID_ENTRY, ERR_ENTER_SOMETHING);
        activate(st, S_PATH);
        return 0;
    }
    // Assumed stored unless the branch below creates a node. ump_AcceptItem uses this to choose
    // between raising the count and releasing the old key.
    st->existing = 1;
    if (st->edit == &st->blank) {
        const ULONG size = prf_NewNodeSize(st->list, sizeof(struct UserMenuItem));
        struct Node *n = g_nodeSeam ? g_nodeSeam(size) : AllocNode(size);
        if (!n) {
            com_ShowErr(req, ERR_PROCESSING, kCouldNotAdd);
            activate(st, S_NAME);
            return 0;
        }
        std::memset(n->ln_Name, 0, size);
        // The tail is row number pl_Count, which is the selIndex that New set, so index and node
        // agree when ump_AcceptItem moves the item. The count itself is raised there, not here.
        AddTail(AsList(st->list), n);
        // A command picked while the item was still blank was written to blank by ump_SelectHook,
        // and no field on the page shows it, so it has to be carried over here.
        itemOf(n)->umi_Command = st->blank.umi_Command;
        st->selNode = n;
        st->edit = itemOf(n);
        st->existing = 0;
    }
    struct UserMenuItem *it = st->edit;
    const LONG choice = Value(st->group, S_FKEYS, st->fkeyShown);
    // From row to slot to key. With slots {0, 3, 7}, row 2 gives key 6 and row 0 gives -1, no key.
    // A missing selection or a row beyond the count also gives -1.
    it->umi_FKey = choice >= 0 && choice < LONG(st->fkeyCount) ? WORD(st->fkeySlots[choice] - 1) : -1;
    storeText(it->umi_Name, UMI_NAME_SIZE, reinterpret_cast<const char *>(name));
    if (type == UMT_TYPESPECS) {
        // Without settings chosen for this item, the document's current ones are copied in, so the
        // item holds a complete record and does not follow later changes to the document.
        const struct TypePrefs *t = st->chosenFlags ? &st->chosen : &st->ad->ad_Prefs.dp_TypePrefs;
        std::memcpy(it->umi_Data, t, sizeof *t);
        it->umi_Flags = UMF_TYPEPREFS;
    } else {
        storeText(it->umi_Data, UMI_DATA_SIZE, reinterpret_cast<const char *>(path));
        it->umi_Flags = 0;   // the data is a text now
    }
    it->umi_Type = UBYTE(type);
    st->enteredPos = UWORD(position);
    return 1;
}

// Stores the item in edit, keeps the key table in step and moves the item to its entered position (payloads
// move, nodes stay).
WORD ump_AcceptItem(UserMenuPage *st) {
    // Read before ump_ReadItem, which overwrites the key in the same record.
    const WORD oldKey = st->edit->umi_FKey;
    if (!ump_ReadItem(st)) return 0;
    st->changed = st->pending = 0;
    if (!st->existing) st->list->pl_Count++;
    else ump_MarkFKey(st, oldKey, 0);
    ump_MarkFKey(st, st->edit->umi_FKey, 1);
    const LONG count = st->list->pl_Count;
    // Clips the entered position to the count and makes it a row: with 5 items, position 9 becomes
    // row 4. The count already includes a new item at this point.
    const LONG p = (LONG(st->enteredPos) < count ? LONG(st->enteredPos) : count) - 1;
    const LONG s = st->selIndex;
    struct Node *at = st->selNode;
    if (p != s && p >= 0 && at) {
        // Rotates the records between the two rows. Moving row 1 to row 3 in A B C D saves B,
        // copies C and then D one row up and writes B last, giving A C D B. Node addresses keep
        // their rows, so a pointer to a node stands for a place, not for a certain item.
        struct UserMenuItem record;
        std::memcpy(&record, itemOf(at), sizeof record);
        for (LONG k = p > s ? p - s : s - p; k > 0; k--) {
            struct Node *next = p > s ? at->ln_Succ : at->ln_Pred;
            std::memcpy(itemOf(at), itemOf(next), sizeof record);
            at = next;
        }
        std::memcpy(itemOf(at), &record, sizeof record);
        // Node, row and edit pointer must move together, because the record in edit now sits in
        // another node.
        st->selNode = at;
        st->selIndex = WORD(p);
        st->edit = itemOf(at);
    }
    return 1;
}

// The node of row index becomes the item in edit.
void ump_EditSelected(UserMenuPage *st, LONG index) {
    // An index without a node leaves the current edit alone. The copy in saved is taken before
    // anything on the page can alter the record, and it is what Undo restores.
    struct Node *n = nodeAt(st, index);
    if (!n) return;
    st->selIndex = WORD(index);
    st->selNode = n;
    st->editState = ES_EDIT;
    st->edit = itemOf(n);
    std::memcpy(&st->saved, st->edit, sizeof st->saved);
    ump_ShowItem(st);
    activate(st, S_NAME);
}

// Return in a field: an empty one is refused and stays; otherwise on to the next field (name, path, position).
// The engine steps on by itself after the hook except from the last field (the path): that step is refused
// by the string check.
void ump_FieldEntered(UserMenuPage *st, WORD slot) {
    STRPTR text = fieldText(st, slot);
    // The field after the one entered: name to path, path to position, position to name.
    WORD next = slot == S_NAME ? S_PATH : slot == S_PATH ? S_POSITION : S_NAME;
    if (!text || !text[0]) {
        com_ShowErr(requesterOf(st), ERR_INVALID_ENTRY, ERR_ENTER_SOMETHING);
        next = slot;
    } else {
        st->changed = 1;
        offerAccept(st);
    }
    activate(st, next);
    st->hold = slot != S_PATH ? Object(st->group, next) : nullptr;
    // Return in the last field goes on to the position: it must not press the dialog's first button after us
    if (struct WinContext *req = requesterOf(st)) req->wc_GUI.gui_DefaultButton = 0;
}

// Answers 0 to refuse and 1 to accept. The hold is dropped at the first check, whichever object
// that is for, so one Return can block at most one step and later moves by the user are
// unaffected.
WORD ump_StringCheck(struct RequesterObject *object, WORD, WORD *) {
    UserMenuPage *st = stateOf(object);
    if (!st || !st->hold) return 1;
    const bool stay = st->hold == object;
    st->hold = nullptr;
    return stay ? 0 : 1;
}

// The -1 values mean no command and no key. Zero would not do for the key, since 0 is the first
// function key.
void blankItem(struct UserMenuItem *it) {
    std::memset(it, 0, sizeof *it);
    it->umi_Type = UMT_MENU;
    it->umi_Command = -1;
    it->umi_FKey = -1;
}

// ---- hooks ----------------------------------------------------------------------------------------------------

IPTR ump_ItemRowText(struct Hook *, APTR node, APTR buffer) {
    // The buffer must hold 64 bytes. Names longer than 23 characters are cut in the list but stay
    // whole in the record.
    auto *n = static_cast<struct Node *>(node);
    auto *out = static_cast<char *>(buffer);
    if (!n || !out || !n->ln_Name) return 0;
    char name[UMI_NAME_SIZE];
    bounded(name, itemOf(n)->umi_Name, UMI_NAME_SIZE);
    std::snprintf(out, 64, "%.23s", name);
    return 0;
}

// Before the list moves its selection: pending changes are stored first; a refusal keeps the old selection.
IPTR ump_ItemRowValid(struct Hook *hook, APTR object, APTR message) {
    // The message carries the row number itself, with a negative one for a lost selection. The
    // answer 1 lets the list move to that row and 0 stops it.
    auto *st = static_cast<UserMenuPage *>(hook->h_Data);
    const LONG row = LONG(IPTR(message));
    if (!st || row >= LONG(st->list->pl_Count)) return 0;
    // Clicking the row already in edit must not store anything, so it is let through before the
    // test for pending changes.
    if (row >= 0 && row == st->selIndex) return 1;
    if (st->editState == ES_EDIT && (st->changed || st->pending)) {
        const LONG from = st->selIndex;
        if (!ump_AcceptItem(st)) return 0;
        // the accepted item may have moved: the row clicked is where its item is now
        const LONG to = st->selIndex;
        // Storing may shift rows under the click. If the item goes from row 1 to row 3, the one
        // clicked at row 2 is now at row 1; if it goes from 3 to 1, the one clicked at row 1 is
        // now at row 2. Rows outside the moved range keep their number.
        LONG at = row;
        if (from != to && row >= 0) {
            if (row == from) at = to;
            else if (from < to && row > from && row <= to) at = row - 1;
            else if (to < from && row >= to && row < from) at = row + 1;
        }
        showList(static_cast<struct RequesterObject *>(object), AsList(st->list), at);
        if (at != row) {
            ump_EditSelected(st, at);
            return 0;   // selected here: the list keeps the row just set
        }
    }
    return 1;
}

IPTR ump_FKeyRowValid(struct Hook *hook, APTR, APTR message) {
    auto *st = static_cast<UserMenuPage *>(hook->h_Data);
    return st && LONG(IPTR(message)) < LONG(st->fkeyCount) ? 1 : 0;
}

IPTR ump_SelectItem(struct RequesterObject *object, IPTR now, IPTR before, IPTR) {
    UserMenuPage *st = stateOf(object);
    if (!st) return 0;
    const LONG row = LONG(now), old = LONG(before);
    // A different row starts an edit. The same row just gets the cursor, so that fields already
    // changed, or an edit already begun by ump_ItemRowValid, are not loaded again. A lost
    // selection is only flagged, and ump_EventHook does the clearing.
    if (row >= 0 && row != st->selIndex) ump_EditSelected(st, row);
    else if (row >= 0) activate(st, S_NAME);
    else if (old >= 0) OBJECT_REQUESTER(object)->wc_Attention |= kAttention;
    return 0;
}

IPTR ump_SelectFKey(struct RequesterObject *object, IPTR now, IPTR, IPTR) {
    UserMenuPage *st = stateOf(object);
    if (!st || LONG(now) < 0) return 0;
    // The choice is noted here, but the key table stays as it is until ump_AcceptItem, so Undo has
    // no key to give back.
    st->fkeyShown = UWORD(now);
    if (st->editState == ES_EDIT) offerAccept(st);
    return 0;
}

IPTR ump_TypeChanged(struct RequesterObject *object, IPTR now, IPTR, IPTR) {
    UserMenuPage *st = stateOf(object);
    if (!st) return 0;
    st->typeShown = UWORD(now);
    if (st->editState == ES_EDIT) offerAccept(st);
    return 0;
}

IPTR ump_NameEntered(struct RequesterObject *object, IPTR, IPTR, IPTR) {
    if (UserMenuPage *st = stateOf(object)) ump_FieldEntered(st, S_NAME);
    return 0;
}
IPTR ump_PathEntered(struct RequesterObject *object, IPTR, IPTR, IPTR) {
    if (UserMenuPage *st = stateOf(object)) ump_FieldEntered(st, S_PATH);
    return 0;
}
IPTR ump_PositionEntered(struct RequesterObject *object, IPTR, IPTR, IPTR) {
    if (UserMenuPage *st = stateOf(object)) ump_FieldEntered(st, S_POSITION);
    return 0;
}

// There is no maximum, since ump_AcceptItem clips a position that is too high. A minimum of 1 fits
// positions counted from 1.
void ump_LimitsHook(struct RequesterObject *, WORD, WORD *, WORD *, WORD *minimum, WORD *) { *minimum = 1; }

// The document's own menu handle comes first and the strip attached to its window is the fallback.
// The result is null when neither exists.
struct Menu *menuStripOf(UserMenuPage *st) {
    if (st->ad && st->ad->ad_MenuHandle) return st->ad->ad_MenuHandle->mh_Strip;
    return st->window && st->window->wc_Window ? st->window->wc_Window->MenuStrip : nullptr;
}

IPTR ump_SelectHook(struct RequesterObject *object, IPTR, IPTR, IPTR) {
    UserMenuPage *st = stateOf(object);
    if (!st || st->editState != ES_EDIT) return 0;
    struct WinContext *req = OBJECT_REQUESTER(object);
    struct UserMenuItem *it = st->edit;
    char chosen[FREQ_PATH_SIZE] = {0};
    bool ok = false;
    switch (UWORD(Value(st->group, S_TYPE, st->typeShown))) {
    case UMT_AREXX: ok = ctf_SelectMacro(req, reinterpret_cast<STRPTR>(chosen)) != 0; break;
    case UMT_TEXTCLIP: ok = ctf_SelectClip(req, reinterpret_cast<STRPTR>(chosen)) != 0; break;
    case UMT_MENU: {
        // The command number goes straight into the item in edit, while the name returned in
        // chosen goes through the path field. Undo brings the old number back from saved.
        auto *command = reinterpret_cast<UWORD *>(&it->umi_Command);
        ok = ump_SelectMenuCommand(req, menuStripOf(st), command, reinterpret_cast<STRPTR>(chosen)) != 0;
        break;
    }
    case UMT_COMMAND: {
        // The typed path is put into the item first, so the string dialog is given what the field
        // shows, not the text last stored.
        if (STRPTR path = fieldText(st, S_PATH)) storeText(it->umi_Data, UMI_DATA_SIZE, reinterpret_cast<char *>(path));
        char current[UMI_DATA_SIZE];
        bounded(current, it->umi_Data, UMI_DATA_SIZE);
        ok = ump_SelectStringCommand(req, reinterpret_cast<CONST_STRPTR>(current), reinterpret_cast<STRPTR>(chosen)) != 0;
        break;
    }
    case UMT_TYPESPECS: {
        // The dialog works on a copy, so an answer of -1 leaves the settings chosen earlier
        // untouched.
        struct TypePrefs copy = st->chosenFlags ? st->chosen : st->ad->ad_Prefs.dp_TypePrefs;
        if (cf_DoTypeSpecsDialog(req, &copy, 1) != -1) {
            st->chosen = copy;
            st->chosenFlags = UMF_TYPEPREFS;
            chosen[0] = 0;
            ok = true;
        }
        break;
    }
    default: break;
    }
    // a path the field cannot hold whole is refused: cut, it would name another file
    if (ok && std::strlen(chosen) > size_t(kPathChars)) {
        DisplayBeep(req->wc_Window ? req->wc_Window->WScreen : nullptr);
        ok = false;
    }
    if (!ok) {
        // After a cancelled or refused choice the cursor goes back to the active object, or to the
        // path if no such object is found.
        if (struct RequesterObject *o = Object(st->group, req->wc_GUI.gui_ActiveObject - 2)) com_ActivateString(req, o, 0);
        else activate(st, S_PATH);
        return 0;
    }
    setText(st, S_PATH, chosen);
    offerAccept(st);
    activate(st, S_POSITION);
    return 0;
}

IPTR ump_ActionHook(struct RequesterObject *object, IPTR index, IPTR, IPTR) {
    UserMenuPage *st = stateOf(object);
    if (!st) return 0;
    switch (WORD(index)) {
    case A_NEW:
        // a new item starts from a fresh blank; Undo goes back to it
        blankItem(&st->blank);
        // With saved equal to the blank, Undo works for a new item by the same copy as for a
        // stored one.
        st->saved = st->blank;
        st->typeShown = st->blank.umi_Type;
        ump_DeselectList(st);
        ump_ResetFKeyChoices(st);
        st->selNode = nullptr;
        st->selIndex = WORD(st->list->pl_Count);
        st->edit = &st->blank;
        st->editState = ES_EDIT;
        ump_ShowItem(st);
        activate(st, S_NAME);
        break;
    case A_REMOVE: {
        // Removal needs a node; a new item that was never accepted has none.
        if (st->editState != ES_EDIT || !st->selNode || st->edit == &st->blank) break;
        // The key is read from the record, so it has to be released before the node is freed.
        ump_MarkFKey(st, st->edit->umi_FKey, 0);
        st->changed = 0;
        struct RequesterObject *list = Object(st->group, S_ITEMS);
        detachList(list);
        Remove(st->selNode);
        FreeNode(st->selNode);
        if (st->list->pl_Count) st->list->pl_Count--;
        st->selNode = nullptr;
        ump_DeselectList(st);
        ump_ResetFKeyChoices(st);
        // This takes st->edit off the record that was just freed, so it must not be left out or
        // put behind anything that reads the item.
        ump_EndEdit(st);
        break;
    }
    case A_ACCEPT:
        // Storing comes before the key list is rebuilt, because ump_ReadItem still needs the
        // selected row and fkeySlots. A refusal leaves the edit open with its fields as typed.
        if (st->editState != ES_EDIT || !ump_AcceptItem(st)) break;
        ump_DeselectList(st);
        ump_ResetFKeyChoices(st);
        ump_EndEdit(st);
        break;
    case A_UNDO:
        if (st->editState != ES_EDIT) break;
        // Copies over the blank or the node's record alike. Showing the item again then clears
        // changed and pending and takes Accept and Undo away.
        std::memcpy(st->edit, &st->saved, sizeof st->saved);
        ump_ShowItem(st);
        activate(st, S_NAME);
        break;
    default: break;
    }
    return 0;
}

IPTR ump_ObjectHook(struct Hook *hook, APTR, APTR message) {
    auto *m = static_cast<struct ItemHookMsg *>(message);
    auto *st = static_cast<UserMenuPage *>(hook->h_Data);
    if (!st) return 0;
    // Before an object is made its starting value and labels can be set. Once it is made its hooks
    // are attached, and when the last one exists the page as a whole is set up.
    if (m->ihm_Event == ITEMEV_BEFORE) {
        if (m->ihm_Slot == S_TYPE) {
            m->ihm_Labels = &st->types.list;
            m->ihm_Value = st->typeShown;
        }
        if (m->ihm_Slot == S_ITEMS || m->ihm_Slot == S_FKEYS) m->ihm_Value = -1;
        return 0;
    }
    if (m->ihm_Event == ITEMEV_MADE && m->ihm_Slot == S_TYPE) SetObjectValue(m->ihm_Object, st->typeShown);
    if (m->ihm_Event == ITEMEV_MADE && m->ihm_Slot == S_ITEMS) {
        const struct TagItem tags[] = {{GUIA_ListRowHook, IPTR(&st->rowHook)}, {GUIA_ListValidHook, IPTR(&st->itemValid)},
                                       {TAG_DONE, 0}};
        SetGuiAttrsA(m->ihm_Object, tags);
    }
    if (m->ihm_Event == ITEMEV_MADE && m->ihm_Slot == S_FKEYS) {
        const struct TagItem tags[] = {{GUIA_ListValidHook, IPTR(&st->fkeyValid)}, {TAG_DONE, 0}};
        SetGuiAttrsA(m->ihm_Object, tags);
    }
    struct TabbedPages *tp = tpg_OfRequester(m->ihm_Requester);
    struct TabPage *page = tp ? &tp->tpg_Pages[tp->tpg_Current] : nullptr;
    if (!page || !AllMade(m, page)) return 0;
    // From here on the helpers that look up objects have a group to work with, so this must come
    // before the first showList and ump_EndEdit.
    st->group = page->tp_Group;
    struct WinContext *req = m->ihm_Requester;
    // These two belong to the window rather than to the page, so they are installed when this
    // page's objects are complete.
    req->wc_GUI.gui_LimitsHook = reinterpret_cast<APTR>(ump_LimitsHook);
    req->wc_GUI.gui_StringCheck = reinterpret_cast<APTR>(ump_StringCheck);
    showList(Object(st->group, S_ITEMS), AsList(st->list), -1);
    showList(Object(st->group, S_FKEYS), &st->fkeys, st->fkeyCount ? 0 : -1);
    ump_EndEdit(st);
    activate(st, S_NAME);
    return 0;
}

// The list lost its selection: nothing is in edit any more.
IPTR ump_EventHook(struct WinContext *requester, struct ObjectGroup *) {
    struct TabbedPages *tp = tpg_OfRequester(requester);
    auto *st = tp ? static_cast<UserMenuPage *>(tp->tpg_Pages[tp->tpg_Current].tp_HookData) : nullptr;
    // Without the flag there is nothing to do. The flag is cleared at the end, so one lost
    // selection is handled once.
    if (!st || !(requester->wc_Attention & kAttention)) return 1;
    showList(Object(st->group, S_ITEMS), AsList(st->list), -1);
    ump_ResetFKeyChoices(st);
    ump_SetFKeyChoice(st, 0);
    ump_EndEdit(st);
    requester->wc_Attention &= ~kAttention;
    return 1;
}

// Pending changes are stored before the page goes; a refusal keeps it.
WORD ump_LeavePage(struct TabPage *page, struct ObjectGroup *, LONG) {
    auto *st = static_cast<UserMenuPage *>(page->tp_HookData);
    // The answer 0 lets the page go and 1 keeps it. An edit without changes is simply dropped.
    if (!st || st->editState != ES_EDIT || !(st->changed || st->pending)) return 0;
    return ump_AcceptItem(st) ? 0 : 1;
}

void ump_FreePage(struct TabPage *page) {
    if (auto *st = static_cast<UserMenuPage *>(page->tp_HookData)) {
        // The key nodes and type labels hang off the state, so they are released while the page
        // still leads to it, before pfd_EndPage.
        if (st->fkeys.lh_Head) FreeNodeList(&st->fkeys);
        FreeLabels(st->types);
    }
    pfd_EndPage(page);
}

} // namespace

ULONG ump_InitPage(struct TabPage *page) {
    struct CTAppData *ad = DocOf(page);
    if (!ad) return 0;
    auto *st = static_cast<UserMenuPage *>(pfd_AllocState(page, sizeof(UserMenuPage)));
    if (!st) return 0;
    st->ad = ad;
    // This is the document's own list, not a copy, so Accept and Remove take effect on it at once.
    st->list = &ad->ad_Prefs.dp_MacroPrefs;
    st->window = page->tp_Owner;
    NewList(&st->fkeys);
    WORD count = 0;
    ctm_InitAvailFKeyList(&st->fkeys, st->fkeySlots, ad->ad_FKeyTable, 0, &count);
    st->fkeyCount = st->fkeys.lh_Head->ln_Succ ? count : 0;
    // If the labels fail, the key list and the state are given back before any hook or page
    // function has been set, so the page keeps no pointer to them.
    if (!MakeLabels(st->types, UserMenuStrings, T_KINDS, UMT_KINDS)) {
        FreeNodeList(&st->fkeys);
        pfd_FreeState(page, st);
        return 0;
    }
    st->selIndex = -1;
    blankItem(&st->blank);
    st->edit = &st->blank;
    st->typeShown = st->blank.umi_Type;
    tpg_InitHook(&st->rowHook, reinterpret_cast<HOOKFUNC>(ump_ItemRowText), st);
    tpg_InitHook(&st->itemValid, reinterpret_cast<HOOKFUNC>(ump_ItemRowValid), st);
    tpg_InitHook(&st->fkeyValid, reinterpret_cast<HOOKFUNC>(ump_FKeyRowValid), st);
    page->tp_Leave = ump_LeavePage;
    page->tp_End = ump_FreePage;
    page->tp_Attention = ump_EventHook;
    InstallItemHook(page, ump_ObjectHook, st);
    page->tp_Template = umTemplate();
    page->tp_Count = S_COUNT;
    // Entry 0 is the placeholder, so the real entries begin at 1.
    page->tp_First = 1;
    page->tp_Main = S_MAIN;
    page->tp_Labels = UserMenuStrings;
    return 1;
}

// Passing null brings AllocNode back.
void ump_SetNodeSeam(UmpNodeFunc fn) { g_nodeSeam = fn; }
