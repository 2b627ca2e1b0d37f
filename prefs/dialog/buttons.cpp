// The Buttons page: the document's button strips edited in place (the dialog keeps the copy Cancel puts
// back), the Button Strip and Type cycles, the Path or Name field, Select... and the extra-space box. The
// two panels and the dragging between them are in bpanels.cpp.
#include "buttons.h"

#include "app/loctables.h"
#include "app/macros.h"
#include "app/shared.h"
#include "fileio/filereq.h"
#include "gui/modal.h"
#include "styles/formats.h"
#include "prefs/cmdchooser.h"

#include "plat/intuition.h"
#include "plat/stubs/qvshell.h"

#include <cstring>
#include <initializer_list>

using namespace pfk;

namespace bsp {

// A null object gives a null page set, which the other overload turns into a null state, so a hook
// can pass its object straight in and test just the result.
struct ButtonsPageState *StateOf(struct RequesterObject *object) {
    struct TabbedPages *tp = object ? tpg_OfRequester(OBJECT_REQUESTER(object)) : nullptr;
    return StateOf(tp);
}

// Looks at the page now in front only. tp_HookData is an untyped pointer, and the test on tp_Build
// is what shows that it belongs to this page; without it another page's data could be cast to
// ButtonsPageState. The result is null when a different page is current, so callers must test it.
struct ButtonsPageState *StateOf(struct TabbedPages *tp) {
    if (!tp) return nullptr;
    struct TabPage *page = &tp->tpg_Pages[tp->tpg_Current];
    return page->tp_Build == bsp_InitPage ? static_cast<struct ButtonsPageState *>(page->tp_HookData) : nullptr;
}

// With no strip chosen the panel is given the empty bsp_NoButtons list, so callers have a real
// list to walk or insert into and need no null test.
struct List *ButtonList(struct ButtonsPageState *st) {
    return st->bsp_Buttons ? reinterpret_cast<struct List *>(&st->bsp_Buttons->pl_List) : &st->bsp_NoButtons;
}


// The walk stops at the list's tail marker, the node whose ln_Succ is null. In an empty list
// lh_Head already points at that marker, so the count is 0.
LONG CountOf(struct List *list) {
    LONG n = 0;
    for (struct Node *nd = list->lh_Head; nd && nd->ln_Succ; nd = nd->ln_Succ) n++;
    return n;
}

// A button is stored as the node's payload, which ln_Name points to; it is not a text here,
// whatever the field's name suggests.
struct StripButton *ButtonOf(struct Node *n) { return n ? reinterpret_cast<struct StripButton *>(n->ln_Name) : nullptr; }

// Tells by the allocated size whether the node reaches as far as ua_Data. A menu button is made
// with just SB_MENUBUTTONSIZE bytes, so touching ua_Data without this test would run past the end
// of its node.
bool HasData(struct Node *n) { return n && SHELLNODE_PAYLOAD_SIZE(n) >= sizeof(struct StripButton); }

// Items of -1 make the panel let go of its list. Call this before nodes are replaced or freed, and
// Attach afterwards, so the panel does not draw from a node that has gone.
void Detach(struct ButtonsPageState *st) {
    if (!st->bsp_StripPanel) return;
    const struct TagItem tags[] = {{GUIA_ListItems, IPTR(-1)}, {TAG_DONE, 0}};
    SetGuiAttrsA(st->bsp_StripPanel, tags);
}

// Hands the current strip's list back and marks the given row; -1 marks none. The list is looked
// up afresh, so this also works after bsp_Buttons has changed.
void Attach(struct ButtonsPageState *st, LONG selected) {
    if (!st->bsp_StripPanel) return;
    const struct TagItem tags[] = {{GUIA_ListItems, IPTR(ButtonList(st))}, {GUIA_ListSelected, IPTR(selected)},
                                   {TAG_DONE, 0}};
    SetGuiAttrsA(st->bsp_StripPanel, tags);
    RefreshObject(st->bsp_StripPanel, REFRESH_REDRAW);
}

void Redraw(struct RequesterObject *panel) {
    if (panel) RefreshObject(panel, REFRESH_REDRAW);
}

// The text shown for a button: the command's name for a menu button, the stored data for the
// script, clip and string-command kinds, and an empty string for the others, among them
// UA_TYPESPECS, whose data is a binary TypePrefs and not text.
std::string Text(const struct Node *n) {
    const struct StripButton *b = ButtonOf(const_cast<struct Node *>(n));
    if (!b) return "";
    const struct UserAction &a = b->sb_Action;
    switch (a.ua_Kind) {
    case UA_MENU: {
        // The range test has to come first, since ua_Command indexes CommandNames directly. The
        // entry itself may be null, which gives an empty text.
        CONST_STRPTR name = a.ua_Command <= BSP_LASTCOMMAND ? CommandNames[a.ua_Command] : nullptr;
        return name ? reinterpret_cast<const char *>(name) : "";
    }
    case UA_AREXXSCRIPT: case UA_TEXTCLIP: case UA_AREXXCMD:
        if (!HasData(const_cast<struct Node *>(n))) return "";
        return std::string(reinterpret_cast<const char *>(a.ua_Data),
                           strnlen(reinterpret_cast<const char *>(a.ua_Data), BSP_DATAMAX));
    default: return "";
    }
}

} // namespace bsp

using namespace bsp;

namespace {

// Slot numbers double as indexes into the template table, where entry 0 is a placeholder; hence
// the start at 1. S_COUNT sizes that table and is also the page's tp_Count, so a new slot must go
// before it and needs its entry filled in buttonsTemplate.
enum : WORD {
    S_STRIP = 1, S_STRIPS, S_ICONS, S_KIND, S_PATH, S_SELECT, S_COMMAND, S_SPACE, S_EDIT, S_MIDDLE, S_MAIN, S_COUNT
};
// Indexes into UserMenuStrings. T_KINDS is the first of five consecutive labels for the Type
// cycle, and their order must follow the UA_ kind values, because the cycle's position is stored
// as the button's kind.
enum : WORD {
    T_COMMAND = 12, T_PATH = 13, T_SELECT = 14, T_TYPE = 16, T_KINDS = 17, T_STRIP = 27, T_COMMANDS = 28,
    T_BUTTONS = 30, T_AFTER = 31, T_SPACE = 32
};
const LONG kFieldMax = 126;

// When set, this replaces AllocNode for nodes made through newNode. The icon and strip-name lists
// call AllocNode directly and are not affected.
BspNodeFunc g_nodeSeam = nullptr;

IPTR bsp_StripHook(struct RequesterObject *object, IPTR value, IPTR, IPTR);
IPTR bsp_KindHook(struct RequesterObject *object, IPTR value, IPTR, IPTR);
IPTR bsp_PathHook(struct RequesterObject *object, IPTR, IPTR, IPTR);
IPTR bsp_SelectHook(struct RequesterObject *object, IPTR, IPTR, IPTR);
IPTR bsp_SpaceHook(struct RequesterObject *object, IPTR box, IPTR state, IPTR);

// The table and its layout specs are static, so the pointers between them stay valid after return.
// The groups nest as main (icons, middle, edit), middle (strip panel, strip cycle), edit (command,
// space) and command (kind, path, select); each child list ends with LS_END.
const struct TemplateEntry *buttonsTemplate() {
    static struct TemplateEntry e[S_COUNT];
    static struct LayoutSpec specs[8];
    static const WORD kCommand[] = {S_KIND, S_PATH, S_SELECT, LS_END};
    static const WORD kEdit[] = {S_COMMAND, S_SPACE, LS_END};
    static const WORD kMiddle[] = {S_STRIP, S_STRIPS, LS_END};
    static const WORD kMain[] = {S_ICONS, S_MIDDLE, S_EDIT, LS_END};
    // Initialising a static from a lambda fills the table on the first call only; later calls
    // return the same entries.
    static const bool made = [] {
        Placeholder(e[0]);
        Entry(e[S_STRIP], OBJK_PANELLIST, 0, 1, T_COMMANDS);
        e[S_STRIP].te_Aux1 = 7;
        Entry(e[S_STRIPS], OBJK_CYCLE, 0, 0, T_STRIP, bsp_StripHook);
        Entry(e[S_ICONS], OBJK_PANELLIST, 0, 1, T_BUTTONS);
        e[S_ICONS].te_Aux1 = 9;
        Entry(e[S_KIND], OBJK_CYCLE, 0, 0, T_TYPE, bsp_KindHook);
        Entry(e[S_PATH], OBJK_FIELDS, FIELDF_TEXT, 1, T_PATH, bsp_PathHook);
        e[S_PATH].te_W4 = 15;
        e[S_PATH].te_W6 = kFieldMax;
        Entry(e[S_SELECT], OBJK_ROW, 2, 1, TEL_NONE, bsp_SelectHook);
        SetLayoutSpec(&specs[0], 0, T_SELECT, 0);
        e[S_SELECT].te_Spec = &specs[0];
        Group(e[S_COMMAND], specs[1], OBJK_FRAME, 1, T_COMMAND, kCommand);
        Entry(e[S_SPACE], OBJK_CHECK, 1, 1, T_AFTER, bsp_SpaceHook);
        Texts(e[S_SPACE], specs[2], T_SPACE, 1);
        e[S_SPACE].te_W5 = TEF_FRAMED;
        Group(e[S_EDIT], specs[3], OBJK_GRID, 1, TEL_NONE, kEdit);
        Group(e[S_MIDDLE], specs[4], OBJK_GRID, 1, TEL_NONE, kMiddle);
        Group(e[S_MAIN], specs[5], OBJK_GRID, 2, TEL_NONE, kMain);
        return true;
    }();
    (void)made;
    return e;
}

struct Node *newNode(ULONG size) { return g_nodeSeam ? g_nodeSeam(size) : AllocNode(size); }

void ghostEditing(struct ObjectGroup *g, bool ghosted) {
    for (WORD s : {S_EDIT, S_COMMAND, S_KIND, S_PATH, S_SELECT, S_SPACE}) Ghost(Object(g, s), ghosted);
}

void showText(struct ObjectGroup *g, const std::string &text) {
    if (struct RequesterObject *o = Object(g, S_PATH)) SetObjectText(o, 0, reinterpret_cast<CONST_STRPTR>(text.c_str()));
}

void activatePath(struct ObjectGroup *g) {
    if (struct RequesterObject *o = Object(g, S_PATH)) com_ActivateString(OBJECT_REQUESTER(o), o, 0);
}

// Returns a copy of what is in the field at this moment, including typing not yet confirmed by
// Return. A field that is not made, or that cannot be read, counts as empty.
std::string fieldText(struct ObjectGroup *g) {
    IPTR text = 0;
    struct RequesterObject *o = Object(g, S_PATH);
    if (!o || !o->ro_Gadgets[0].gs_Element || !GetGuiAttr(o->ro_Gadgets[0].gs_Element, GUIA_FieldText, &text) || !text)
        return "";
    return reinterpret_cast<const char *>(text);
}

// Clearing the whole array first keeps the tail of a longer old text from surviving: "abc" over
// "script" would otherwise read "abcipt". A text of BSP_DATAMAX bytes or more leaves no terminator
// within that length, so readers must bound it with strnlen. The caller must have checked HasData.
void storeData(struct StripButton *b, const std::string &text) {
    std::memset(b->sb_Action.ua_Data, 0, sizeof b->sb_Action.ua_Data);
    std::memcpy(b->sb_Action.ua_Data, text.data(), text.size() > size_t(BSP_DATAMAX) ? size_t(BSP_DATAMAX) : text.size());
}

// Shows a kind without treating it as the user's change. The pre-change hook is taken off while
// the value is set, so bsp_KindCheckHook makes no replacement node for a mere change of selection,
// and it is put back afterwards.
void setKindCycle(struct ButtonsPageState *st, struct ObjectGroup *g, LONG kind) {
    struct RequesterObject *cycle = Object(g, S_KIND);
    if (!cycle) return;
    const struct TagItem off[] = {{GUIA_CycleChanging, 0}, {TAG_DONE, 0}};
    SetGuiAttrsA(cycle, off);
    SetObjectValue(cycle, kind);
    const struct TagItem on[] = {{GUIA_CycleChanging, IPTR(&st->bsp_KindCheck)}, {TAG_DONE, 0}};
    SetGuiAttrsA(cycle, on);
}

bool selected(const struct ButtonsPageState *st) { return st->bsp_SelIndex >= 0 && st->bsp_SelNode; }

// ---- object hooks ---------------------------------------------------------------------------------------------

IPTR bsp_StripHook(struct RequesterObject *object, IPTR value, IPTR, IPTR) {
    struct ButtonsPageState *st = StateOf(object);
    // Choosing the strip already shown does nothing, so the selected button survives that case.
    if (!st || !st->bsp_Ready || !st->bsp_Strips || LONG(value) == LONG(st->bsp_StripIndex)) return 0;
    struct Node *n = NodeAt(st->bsp_Strips, LONG(value));
    if (!n) return 0;
    st->bsp_StripIndex = UWORD(value);
    st->bsp_Strip = reinterpret_cast<struct ButtonStrip *>(n->ln_Name);
    st->bsp_Buttons = &st->bsp_Strip->bs_Buttons;
    // The pressed node and row belong to the strip being left and mean nothing in the new list.
    st->bsp_Pressed = nullptr;
    st->bsp_PressedRow = -1;
    if (st->bsp_StripPanel) {
        const struct TagItem tags[] = {{GUIA_ListItems, IPTR(ButtonList(st))}, {GUIA_ListSelected, IPTR(-1)},
                                       {GUIA_ListRows, IPTR(st->bsp_Buttons->pl_Count)}, {TAG_DONE, 0}};
        SetGuiAttrsA(st->bsp_StripPanel, tags);
        Redraw(st->bsp_StripPanel);
    }
    // Must follow the change of strip: bsp_SelNode still points into the old one, and the editing
    // objects would go on changing a button that is no longer shown.
    bsp_ClearSelection(OBJECT_REQUESTER(object));
    return 0;
}

// The Type cycle's pre-change hook: a kind of the other node size needs its node made first.
IPTR bsp_KindCheckHook(struct Hook *hook, APTR, APTR message) {
    // Returning 1 lets the cycle change and 0 holds it where it is. The allocation is done here
    // because bsp_KindHook acts on the change itself and has no way to refuse it; the node waits
    // in bsp_Replacement until that hook takes it.
    auto *st = static_cast<struct ButtonsPageState *>(hook->h_Data);
    const auto *m = static_cast<const LONG *>(message);   // {new, old}
    if (!st || !m) return 1;
    if (st->bsp_Replacement) FreeNode(st->bsp_Replacement);   // made for a change that never came
    st->bsp_Replacement = nullptr;
    if (!selected(st) || !st->bsp_SelPayload) return 1;
    const LONG kind = m[0];
    if (kind < UA_AREXXSCRIPT || kind > UA_TYPESPECS || kind == st->bsp_SelPayload->sb_Action.ua_Kind) return 1;
    const ULONG need = bsp_KindSize(UBYTE(kind));
    // Script to clip, for instance, keeps the full-size node and is converted in place, while menu
    // to script needs a larger node and script to menu a smaller one.
    if (need == SHELLNODE_PAYLOAD_SIZE(st->bsp_SelNode)) return 1;
    struct Node *n = newNode(need);
    if (!n) {
        // No message is put up from inside the cycle's change; the flag leaves that to
        // bsp_EventHook.
        if (st->bsp_Dialog) st->bsp_Dialog->wc_Attention |= BSP_ATTN_NOMEM;
        return 0;
    }
    // The whole payload is cleared because bsp_KindHook copies just the leading part shared by
    // both sizes; ua_Data, where the new node has it, must start out empty.
    std::memset(n->ln_Name, 0, need);
    st->bsp_Replacement = n;
    return 1;
}

IPTR bsp_KindHook(struct RequesterObject *object, IPTR value, IPTR, IPTR) {
    struct ButtonsPageState *st = StateOf(object);
    if (!st || !st->bsp_Ready || !selected(st) || !st->bsp_SelPayload) return 0;
    const UBYTE kind = UBYTE(value);
    // The range test uses the full value, not the byte: 256 would become 0 in kind and slip
    // through.
    if (value > UA_TYPESPECS || kind == st->bsp_SelPayload->sb_Action.ua_Kind) return 0;
    // The panel must let go of the list before the old node is unlinked and freed below.
    Detach(st);
    struct StripButton *b = st->bsp_SelPayload;
    if (struct Node *n = st->bsp_Replacement) {
        st->bsp_Replacement = nullptr;
        struct Node *old = st->bsp_SelNode;
        // SB_MENUBUTTONSIZE bytes exist in both node sizes, so the copy fits whichever way the
        // kind changes. It keeps the icon, and the kind, command and action flags are then
        // overwritten.
        std::memcpy(n->ln_Name, old->ln_Name, SB_MENUBUTTONSIZE);   // icon to the byte after flags2
        b = ButtonOf(n);
        b->sb_Action.ua_Kind = kind;
        b->sb_Action.ua_Command = 0;
        b->sb_Action.ua_Flags = 0;
        // Inserting behind the old node before removing it keeps the button's place in the strip
        // with no search for its predecessor. One node goes in and one comes out, so the strip's
        // count stays right.
        Insert(ButtonList(st), n, old);
        Remove(old);
        FreeNode(old);
        // Both pointers referred to the node just freed, and the payload pointer moves with them.
        st->bsp_SelNode = st->bsp_Pressed = n;
        st->bsp_SelPayload = b;
    } else {
        // The node is kept, so its old data has to be wiped: a script's path must not be taken for
        // a clip's name or for type specs.
        b->sb_Action.ua_Kind = kind;
        b->sb_Action.ua_Command = 0;
        std::memset(b->sb_Action.ua_Data, 0, sizeof b->sb_Action.ua_Data);
        b->sb_Action.ua_Flags = 0;
    }
    // A type-specs button starts with the document's present type settings instead of zeroes, and
    // ua_Flags is set to 1 as it is after the type dialog in bsp_SelectHook.
    if (kind == UA_TYPESPECS && HasData(st->bsp_SelNode) && st->bsp_Document) {
        static_assert(sizeof(struct TypePrefs) == sizeof b->sb_Action.ua_Data, "a button holds one TypePrefs");
        std::memcpy(b->sb_Action.ua_Data, &st->bsp_Document->ad_Prefs.dp_TypePrefs, sizeof(struct TypePrefs));
        b->sb_Action.ua_Flags = 1;
    }
    // The row number is unchanged, since a replacement takes the old node's place.
    Attach(st, st->bsp_SelIndex);
    showText(object->ro_Group, "");
    return 0;
}

// The field stays active: the Return is the field's own, so the dialog's default button (pressed by a Return
// in the last field) is held back until the next attention event.
IPTR bsp_PathHook(struct RequesterObject *object, IPTR, IPTR, IPTR) {
    struct ButtonsPageState *st = StateOf(object);
    if (!st || !st->bsp_Ready) return 0;
    // Typed text is stored for the string-command kind only. For the other kinds the field just
    // displays what Select... chose, and typing in it does not alter the button.
    if (selected(st) && HasData(st->bsp_SelNode) && st->bsp_SelPayload->sb_Action.ua_Kind == UA_AREXXCMD) {
        storeData(st->bsp_SelPayload, fieldText(object->ro_Group));
        Redraw(st->bsp_StripPanel);
    }
    struct WinContext *req = OBJECT_REQUESTER(object);
    // The default button is saved once per attention event. A second Return before that event
    // would otherwise save the 0 written here, and the real default button would be lost.
    if (!(req->wc_Attention & BSP_ATTN_RETURN)) {
        st->bsp_HeldDefault = req->wc_GUI.gui_DefaultButton;
        req->wc_GUI.gui_DefaultButton = 0;
        req->wc_Attention |= BSP_ATTN_RETURN;
    }
    activatePath(object->ro_Group);
    return 0;
}

// A chosen text for data: a path longer than data holds is refused, never cut into another path.
bool takeText(struct ButtonsPageState *st, struct ObjectGroup *g, const char *text, bool store) {
    // With store set, a text of exactly BSP_DATAMAX bytes still passes and is kept without a
    // terminator. The caller must have checked HasData in that case. With store clear, the text is
    // just shown and its length does not matter.
    const size_t n = std::strlen(text);
    if (store && n > size_t(BSP_DATAMAX)) {
        // DisplayBeep with a null screen flashes all screens, so the refusal is noticed even
        // without a window.
        DisplayBeep(st->bsp_Dialog && st->bsp_Dialog->wc_Window ? st->bsp_Dialog->wc_Window->WScreen : nullptr);
        return false;
    }
    showText(g, text);
    if (store) storeData(st->bsp_SelPayload, text);
    return true;
}

// The document's own menus are preferred, with the window's strip as the fallback; the result can
// be null when neither exists.
struct Menu *menuStrip(struct ButtonsPageState *st) {
    if (st->bsp_Document && st->bsp_Document->ad_MenuHandle) return st->bsp_Document->ad_MenuHandle->mh_Strip;
    return st->bsp_Window && st->bsp_Window->wc_Window ? st->bsp_Window->wc_Window->MenuStrip : nullptr;
}

IPTR bsp_SelectHook(struct RequesterObject *object, IPTR, IPTR, IPTR) {
    struct ButtonsPageState *st = StateOf(object);
    if (!st || !st->bsp_Ready || !selected(st)) return 0;
    struct ObjectGroup *g = object->ro_Group;
    struct WinContext *req = OBJECT_REQUESTER(object);
    struct StripButton *b = st->bsp_SelPayload;
    const bool data = HasData(st->bsp_SelNode);
    bool chosen = false;
    // The kind comes from the Type cycle, with the button's stored kind passed as the default.
    // Cases that read or write ua_Data first check data, so a node of the small size is left
    // alone.
    switch (Value(g, S_KIND, b->sb_Action.ua_Kind)) {
    case UA_AREXXSCRIPT:
    case UA_TEXTCLIP: {
        if (!data) break;
        char path[FREQ_PATH_SIZE];
        // ua_Data can be full with no zero at its end, so the copy is bounded by strnlen and the
        // cleared buffer supplies the terminator.
        std::memset(path, 0, sizeof path);
        std::memcpy(path, b->sb_Action.ua_Data, strnlen(reinterpret_cast<const char *>(b->sb_Action.ua_Data), BSP_DATAMAX));
        const BOOL ok = Value(g, S_KIND) == UA_AREXXSCRIPT ? ctf_SelectMacro(req, reinterpret_cast<STRPTR>(path))
                                                           : ctf_SelectClip(req, reinterpret_cast<STRPTR>(path));
        path[sizeof path - 1] = 0;
        // A cancelled requester skips takeText, and a path that is too long is refused there; in
        // both cases the button keeps its old data.
        chosen = ok && takeText(st, g, path, true);
        break;
    }
    case UA_MENU: {
        UWORD command = b->sb_Action.ua_Command;
        char name[256] = {0};
        if (ump_SelectMenuCommand(req, menuStrip(st), &command, reinterpret_cast<STRPTR>(name))) {
            b->sb_Action.ua_Command = command;
            name[sizeof name - 1] = 0;
            // The command number is what the button keeps. Its name is only shown, hence store is
            // false: a menu node has no room for ua_Data.
            chosen = takeText(st, g, name, false);
        }
        break;
    }
    case UA_AREXXCMD: {
        if (!data) break;
        // Taken as a copy of the field, so the chooser starts from what is typed there even if
        // Return has not stored it yet.
        const std::string current = fieldText(g);
        char name[256] = {0};
        if (ump_SelectStringCommand(req, reinterpret_cast<CONST_STRPTR>(current.c_str()), reinterpret_cast<STRPTR>(name))) {
            name[sizeof name - 1] = 0;
            chosen = takeText(st, g, name, true);
        }
        break;
    }
    case UA_TYPESPECS: {
        if (!data) break;
        // The dialog edits a copy, so a result of -1 leaves the button's own settings untouched.
        struct TypePrefs copy;
        std::memcpy(&copy, b->sb_Action.ua_Data, sizeof copy);
        if (cf_DoTypeSpecsDialog(req, &copy, 1) != -1) {
            std::memcpy(b->sb_Action.ua_Data, &copy, sizeof copy);
            b->sb_Action.ua_Flags = 1;
            chosen = takeText(st, g, "", false);
        }
        break;
    }
    default: break;
    }
    // After a choice the button's row may read differently and is redrawn; after a cancel or
    // refusal the user is put back in the field.
    if (chosen) Redraw(st->bsp_StripPanel);
    else activatePath(g);
    return 0;
}

IPTR bsp_SpaceHook(struct RequesterObject *object, IPTR, IPTR state, IPTR) {
    struct ButtonsPageState *st = StateOf(object);
    if (!st || !st->bsp_Ready || !selected(st)) return 0;
    // Just the one bit changes, so other flags in sb_Flags are kept.
    if (state) st->bsp_SelPayload->sb_Flags |= SBF_SPACEAFTER;
    else st->bsp_SelPayload->sb_Flags &= ~LONG(SBF_SPACEAFTER);
    return 0;
}

// ---- the page record's hooks ----------------------------------------------------------------------------------

void panelSpec(struct LayoutSpec &spec, LONG width, LONG height, struct List *items, struct Hook *render) {
    std::memset(&spec, 0, sizeof spec);
    spec.ls_Flags = LSF_PIXELS;
    spec.ls_Width = WORD(width);
    // The pixel height is passed in ls_MaxLen, and LSF_PIXELS above marks the sizes as pixels.
    spec.ls_MaxLen = WORD(height);
    spec.ls_Items = items;
    spec.ls_Hook = render;
}

// Works in two stages. Before an object is made it supplies the size, list, labels or starting
// value that the static template cannot know; once the last object exists it records the group and
// opens the page for use.
IPTR bsp_PageHook(struct Hook *hook, APTR, APTR message) {
    auto *m = static_cast<struct ItemHookMsg *>(message);
    auto *st = static_cast<struct ButtonsPageState *>(hook->h_Data);
    if (!st) return 0;
    const LONG iw = st->bsp_Image.bi_Width, ih = st->bsp_Image.bi_Height;
    if (m->ihm_Event == ITEMEV_BEFORE) {
        switch (m->ihm_Slot) {
        case S_STRIP:
            // Room for seven rows of image height plus 2, and 4 more: images 16 high give 7 * 18 +
            // 4 = 130. The icon panel below uses nine rows, 9 * 18 + 4 = 166. The row counts match
            // te_Aux1 in the template and should change together with it.
            panelSpec(st->bsp_PanelSpecs[0], 16 * GetRequesterCharWidth(m->ihm_Requester) + iw + 30, 7 * (ih + 2) + 4,
                      ButtonList(st), &st->bsp_StripRender);
            m->ihm_Entry->te_Spec = &st->bsp_PanelSpecs[0];
            m->ihm_Value = -1;
            break;
        case S_ICONS:
            panelSpec(st->bsp_PanelSpecs[1], iw + 30, 9 * (ih + 2) + 4, &st->bsp_Icons, &st->bsp_IconRender);
            m->ihm_Entry->te_Spec = &st->bsp_PanelSpecs[1];
            m->ihm_Value = -1;
            break;
        // Position 0 agrees with the first strip, which bsp_InitPage makes current.
        case S_STRIPS: m->ihm_Labels = &st->bsp_StripNames; m->ihm_Value = 0; break;
        case S_KIND: m->ihm_Labels = &st->bsp_KindLabels; m->ihm_Value = UA_MENU; break;
        case S_SPACE: m->ihm_Value = 0; break;
        default: break;
        }
        return 0;
    }
    if (m->ihm_Event == ITEMEV_MADE && m->ihm_Slot == S_STRIP) st->bsp_StripPanel = m->ihm_Object;
    if (m->ihm_Event == ITEMEV_MADE && m->ihm_Slot == S_ICONS) st->bsp_IconPanel = m->ihm_Object;
    struct TabbedPages *tp = tpg_OfRequester(m->ihm_Requester);
    struct TabPage *page = tp ? &tp->tpg_Pages[tp->tpg_Current] : nullptr;
    // The rest runs once, when all objects are there; bsp_Ready shuts out later calls.
    if (!page || st->bsp_Ready || !AllMade(m, page)) return 0;
    struct ObjectGroup *g = page->tp_Group;
    st->bsp_Group = g;
    st->bsp_StripPanel = Object(g, S_STRIP);
    st->bsp_IconPanel = Object(g, S_ICONS);
    activatePath(g);
    if (struct RequesterObject *cycle = Object(g, S_KIND)) {
        const struct TagItem on[] = {{GUIA_CycleChanging, IPTR(&st->bsp_KindCheck)}, {TAG_DONE, 0}};
        SetGuiAttrsA(cycle, on);
    }
    // The object hooks ignore calls until this is set, so values set while the page is being made
    // do not edit a button. The clearing that follows needs bsp_Group from above and leaves the
    // editing objects ghosted until a button is selected.
    st->bsp_Ready = 1;
    bsp_ClearSelection(m->ihm_Requester);
    return 0;
}

void bsp_EnterPage(struct TabPage *page) {
    auto *st = static_cast<struct ButtonsPageState *>(page->tp_HookData);
    if (!st) return;
    Redraw(st->bsp_StripPanel);
    Redraw(st->bsp_IconPanel);
}

// Finishes what other hooks put off by setting bits in wc_Attention. Each bit is cleared as it is
// handled, so one request is served once.
IPTR bsp_EventHook(struct WinContext *requester, struct ObjectGroup *) {
    struct ButtonsPageState *st = requester ? StateOf(tpg_OfRequester(requester)) : nullptr;
    if (requester && (requester->wc_Attention & BSP_ATTN_RETURN)) {
        requester->wc_Attention &= ~ULONG(BSP_ATTN_RETURN);
        // Gives the dialog back the default button that bsp_PathHook held, so a later Return can
        // press it again.
        if (st) requester->wc_GUI.gui_DefaultButton = st->bsp_HeldDefault;
    }
    if (requester && (requester->wc_Attention & BSP_ATTN_NOMEM)) {
        requester->wc_Attention &= ~ULONG(BSP_ATTN_NOMEM);
        ctm_NotEnufMemMsg(requester);
    }
    return 0;
}

// Takes nodes off the head until RemHead returns null, which leaves an initialised, empty list
// behind.
void freeNames(struct List &list) {
    while (struct Node *n = RemHead(&list)) FreeNode(n);
}

// Serves both the normal end and a build that stopped halfway. The Made flags tell which lists
// were set up; a list never initialised has no valid head to remove from. The state itself goes
// last, because the steps before it still read it.
void freeAll(struct TabPage *page, struct ButtonsPageState *st) {
    if (st->bsp_LabelsMade) FreeNodeList(&st->bsp_KindLabels);
    if (st->bsp_NamesMade) freeNames(st->bsp_StripNames);
    bsp_EndDrag(st);
    if (st->bsp_DragRp && st->bsp_Dialog) FreePoolMem(&st->bsp_Dialog->wc_GUI.gui_Pool, st->bsp_DragRp);
    st->bsp_DragRp = nullptr;
    bsp_ReleasePens(st->bsp_Dialog, st);
    if (st->bsp_IconsMade) freeNames(st->bsp_Icons);
    if (st->bsp_Replacement) FreeNode(st->bsp_Replacement);
    pfd_FreeState(page, st);
}

void bsp_FreePage(struct TabPage *page) {
    if (auto *st = static_cast<struct ButtonsPageState *>(page->tp_HookData)) freeAll(page, st);
    // With the pointer cleared, StateOf returns null for this page, and late hook calls do nothing
    // instead of reaching freed memory.
    page->tp_HookData = nullptr;
    page->tp_End = nullptr;
}

bool makeIcons(struct ButtonsPageState *st) {
    NewList(&st->bsp_Icons);
    // Set as soon as the list is valid, before any node is made, so a failure partway still has
    // the nodes so far released by freeAll. makeStripNames does the same.
    st->bsp_IconsMade = 1;
    for (LONG i = 0; i < st->bsp_Image.bi_Count; i++) {
        struct Node *n = AllocNode(sizeof(struct BspIcon));
        if (!n) return false;
        reinterpret_cast<struct BspIcon *>(n->ln_Name)->bic_Icon = i;
        AddTail(&st->bsp_Icons, n);
    }
    return true;
}

// Makes one label node per strip, in the order of the strips, because bsp_StripHook uses the
// cycle's position as an index into bsp_Strips. Names are cut at BST_NAMELEN - 1 bytes and given
// their own terminator, so an unterminated bs_Name does no harm; an empty name gives a one-byte
// node.
bool makeStripNames(struct ButtonsPageState *st) {
    NewList(&st->bsp_StripNames);
    st->bsp_NamesMade = 1;
    if (!st->bsp_Strips) return true;
    for (struct MinNode *mn = st->bsp_Strips->pl_List.mlh_Head; mn && mn->mln_Succ; mn = mn->mln_Succ) {
        const auto *s = reinterpret_cast<const struct ButtonStrip *>(reinterpret_cast<struct Node *>(mn)->ln_Name);
        const size_t len = strnlen(s->bs_Name, BST_NAMELEN - 1);
        struct Node *n = AllocNode(ULONG(len + 1));
        if (!n) return false;
        std::memcpy(n->ln_Name, s->bs_Name, len);
        n->ln_Name[len] = 0;
        AddTail(&st->bsp_StripNames, n);
    }
    return true;
}

} // namespace

// Menu buttons need no ua_Data and get the short node; other kinds get the whole StripButton.
// HasData relies on this difference.
ULONG bsp_KindSize(UBYTE kind) { return kind == UA_MENU ? SB_MENUBUTTONSIZE : sizeof(struct StripButton); }

// Passing null brings AllocNode back.
void bsp_SetNodeSeam(BspNodeFunc fn) { g_nodeSeam = fn; }

struct Node *bsp::NewNode(ULONG size) { return newNode(size); }

// The selection fields are set before the objects are updated, so a hook that runs during the
// update sees the new button and not the previous one. The row and node must belong together,
// since bsp_KindHook later marks that row after replacing that node.
void bsp_SelectButton(struct ButtonsPageState *st, struct ObjectGroup *g, LONG row, struct Node *node) {
    if (!st || !node) return;
    ghostEditing(g, false);
    st->bsp_SelIndex = row;
    st->bsp_SelNode = node;
    st->bsp_SelPayload = ButtonOf(node);
    const struct StripButton *b = st->bsp_SelPayload;
    setKindCycle(st, g, b->sb_Action.ua_Kind);
    showText(g, b->sb_Action.ua_Kind == UA_TYPESPECS ? std::string() : Text(node));
    if (struct RequesterObject *box = Object(g, S_SPACE)) SetObjectValue(box, b->sb_Flags & SBF_SPACEAFTER);
}

// Finds its state through the page in front, and returns early while the objects are not all made,
// as bsp_Group is still null then. Dropping the node and payload pointers matters whenever the
// button may be freed or its strip left.
void bsp_ClearSelection(struct WinContext *dialog) {
    struct ButtonsPageState *st = StateOf(dialog ? tpg_OfRequester(dialog) : nullptr);
    if (!st || !st->bsp_Group) return;
    struct ObjectGroup *g = st->bsp_Group;
    showText(g, "");
    if (struct RequesterObject *box = Object(g, S_SPACE)) SetObjectValue(box, 0);
    st->bsp_SelIndex = -1;
    st->bsp_SelNode = nullptr;
    st->bsp_SelPayload = nullptr;
    ghostEditing(g, true);
}

// Builds the page's state and returns 1, or 0 with nothing left allocated. Its address is also the
// page's mark: StateOf recognises the page by comparing tp_Build with it.
ULONG bsp_InitPage(struct TabPage *page) {
    struct CTAppData *ad = DocOf(page);
    if (!ad) return 0;
    auto *st = static_cast<struct ButtonsPageState *>(pfd_AllocState(page, sizeof(struct ButtonsPageState)));
    if (!st) return 0;
    st->bsp_Document = ad;
    st->bsp_Window = page->tp_Owner;
    st->bsp_Dialog = page->tp_Requester;
    st->bsp_Pens = st->bsp_Dialog ? st->bsp_Dialog->wc_DrawInfo : nullptr;
    NewList(&st->bsp_NoButtons);
    if (struct ShellApp *app = page->tp_Owner->wc_App) {
        // The lock covers the reading of the shared image record. The pixels and palette are not
        // copied, only pointed to, so they have to outlast this page.
        LockShellApp(app);
        if (auto *shared = static_cast<struct AppShared *>(app->sa_Shared)) {
            const struct IconImageSet &s = shared->as_ButtonImages;
            st->bsp_Image = {s.ImgWords, s.ImgWidth, s.ImgHeight, s.ImgPlanes,
                             s.ImgPixels ? LONG(s.ImgCount) : 0, s.ImgPixels, reinterpret_cast<const LONG *>(s.ImgPalette)};
        }
        UnlockShellApp(app);
    }
    st->bsp_BackSpec = BSP_BACKGROUND;
    st->bsp_BackPen = -1;
    bsp_ObtainPens(st->bsp_Dialog, st);
    st->bsp_Strips = &ad->ad_Prefs.dp_ButtonStrips;
    st->bsp_StripIndex = 0;
    struct MinNode *first = st->bsp_Strips->pl_List.mlh_Head;
    // A first node without a successor is the tail marker of an empty list. bsp_Strip and
    // bsp_Buttons are then not set, and ButtonList falls back on the empty list.
    if (first && first->mln_Succ) {
        st->bsp_Strip = reinterpret_cast<struct ButtonStrip *>(reinterpret_cast<struct Node *>(first)->ln_Name);
        st->bsp_Buttons = &st->bsp_Strip->bs_Buttons;
    }
    bool ok = makeIcons(st);
    bsp_InitHook(&st->bsp_StripRender, reinterpret_cast<HOOKFUNC>(bsp_StripPanelHook), st);
    bsp_InitHook(&st->bsp_IconRender, reinterpret_cast<HOOKFUNC>(bsp_IconPanelHook), st);
    bsp_InitHook(&st->bsp_DragRender, reinterpret_cast<HOOKFUNC>(bsp_DragImageHook), st);
    bsp_InitHook(&st->bsp_KindCheck, reinterpret_cast<HOOKFUNC>(bsp_KindCheckHook), st);
    if (ok) {
        ok = com_InitPUTxtArray(&st->bsp_KindLabels, 5, UserMenuStrings, reinterpret_cast<CONST_STRPTR>("T"),
                                T_KINDS) != 0;
        st->bsp_LabelsMade = ok ? 1 : 0;
    }
    if (ok) ok = makeStripNames(st);
    // The page's end hook is installed further down, so a failed build has to release its lists,
    // pens and state here.
    if (!ok) {
        freeAll(page, st);
        return 0;
    }
    // Row 0 is a real button or icon, so -1 has to stand for none in these three fields.
    st->bsp_SelIndex = -1;
    st->bsp_PressedRow = -1;
    st->bsp_CurrentIcon = -1;
    page->tp_End = bsp_FreePage;
    page->tp_Shown = bsp_EnterPage;
    page->tp_Attention = bsp_EventHook;
    InstallItemHook(page, bsp_PageHook, st);
    page->tp_Template = buttonsTemplate();
    page->tp_Count = S_COUNT;
    // Slot 0 is the template's placeholder, so the real objects begin at 1; S_MAIN is the group
    // that holds all the others.
    page->tp_First = 1;
    page->tp_Main = S_MAIN;
    page->tp_Labels = UserMenuStrings;
    return 1;
}
