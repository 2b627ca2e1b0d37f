// The command choosers: the commands of a window's menus, and the command names of the macro library, each
// offered in a list requester for one call.
#include "prefs/cmdchooser.h"

#include "app/loctables.h"

#include "plat/intuition.h"
#include "plat/qvshell.h"
#include "plat/stubs/qvshell.h"

#include <cstring>

namespace {

// Each chooser builds a temporary list, shows it through ask, and copies the picked entry out
// before the list is freed. ump_SelectStringCommand fills the list with names fetched from an
// opened library; ump_SelectMenuCommand walks a menu strip and takes the names from CommandNames.
// The name area of a node holds a MenuChoice, so the command number travels with its text, and
// ump_ChoiceText hands that text to the requester. When a chooser returns 0, the caller's
// variables are unchanged.
enum : UWORD { T_MENUTITLE = 22, T_STRINGTITLE = 23, T_MENULABEL = 24, T_STRINGLABEL = 25 };
const UWORD kUserMenu = 8;       // of the User menu only its first item is a command of its own
const UWORD kSeparator = 0x00C0;  // HIGHNONE alone: a bar
const LONG kListWidth = 30;
const char kRowFormat[] = "%.78s";
const WORD kMaxNames = 1000;      // the library's table has 227; a library that never answers NULL ends here

using NameFunc = CONST_STRPTR (*)(WORD index, struct Library *base);

// ln_Name points at a MenuChoice here, so the text starts at mc_Name and ln_Name itself must not
// be read as a string.
struct MenuChoice *choiceOf(struct Node *n) { return reinterpret_cast<struct MenuChoice *>(n->ln_Name); }

// out needs room for UMP_CHOICE_SIZE bytes; a longer name is cut to one byte less and still gets
// its end.
void copyOut(STRPTR out, const char *name) {
    const size_t n = strnlen(name, UMP_CHOICE_SIZE - 1);
    std::memcpy(out, name, n);
    out[n] = 0;
}

// The row of the entry that n names; -1 when none does.
LONG rowOf(struct List *list, struct Node *wanted) {
    LONG row = 0;
    for (struct Node *n = list->lh_Head; n && n->ln_Succ; n = n->ln_Succ, row++)
        if (n == wanted) return row;
    return -1;
}

struct Node *nodeAt(struct List *list, LONG row) {
    // ask gives -1 both for a cancel and for no row, and both end here without a node.
    if (row < 0) return nullptr;
    for (struct Node *n = list->lh_Head; n && n->ln_Succ; n = n->ln_Succ)
        if (row-- == 0) return n;
    return nullptr;
}

// -1 cancelled, else the chosen row (-1 again for none: *none is set).
LONG ask(struct WinContext *window, struct List *list, LONG preselected, UWORD title, UWORD label, bool *none) {
    struct Hook hook;
    std::memset(&hook, 0, sizeof hook);
    hook.h_Entry = reinterpret_cast<HOOKFUNC>(ump_ChoiceText);
    struct ListRequestDesc d;
    std::memset(&d, 0, sizeof d);
    d.lq_Table = UserMenuStrings;
    d.lq_Section = reinterpret_cast<CONST_STRPTR>("T");
    d.lq_TitleIndex = title;
    d.lq_PromptIndex = label;
    d.lq_Width = kListWidth;
    d.lq_RowFormat = reinterpret_cast<CONST_STRPTR>(kRowFormat);
    d.lq_List = list;
    d.lq_Selected = preselected;
    d.lq_LabelHook = &hook;
    LONG selected = -1;
    *none = false;
    // A cancel leaves *none false, which is how a caller tells it from an accepted requester with
    // no row selected.
    if (DoListRequester(window, &d, &selected) != 0) return -1;
    *none = selected < 0;
    return selected;
}

bool isCommand(const struct MenuItem *item) { return item->Flags != kSeparator; }

// An item, or the sub-items of an item that has some; false when memory ran out.
bool addItem(struct List *list, struct MenuItem *item) {
    // An item with sub-items is not listed itself; its sub-items stand in for it, to whatever
    // depth they go.
    if (item->SubItem) {
        for (struct MenuItem *sub = item->SubItem; sub; sub = sub->NextItem)
            if (isCommand(sub) && !addItem(list, sub)) return false;
        return true;
    }
    if (!isCommand(item)) return true;
    const IPTR number = IPTR(GTMENUITEM_USERDATA(item));
    // The range is tested before the table is read, so 331 is turned away without touching
    // CommandNames[331]. A skipped item returns true, because false would end the whole walk.
    if (number == 0 || number >= 331 || !CommandNames[number]) return true;   // nothing a chooser could name
    return ump_AddMenuChoice(list, CommandNames[number], UWORD(number));
}

} // namespace

// The node gets just the bytes its text needs: a five-letter name asks for the offset of mc_Name
// plus 6. On FALSE the list is as it was.
BOOL ump_AddMenuChoice(struct List *list, CONST_STRPTR name, UWORD command) {
    if (!list || !name) return FALSE;
    const size_t len = strnlen(reinterpret_cast<const char *>(name), UMP_CHOICE_SIZE - 1);
    struct Node *n = AllocNode(ULONG(offsetof(struct MenuChoice, mc_Name) + len + 1));
    if (!n) return FALSE;
    struct MenuChoice *c = choiceOf(n);
    c->mc_Command = command;
    std::memcpy(c->mc_Name, name, len);
    c->mc_Name[len] = 0;
    AddTail(list, n);
    return TRUE;
}

IPTR ump_ChoiceText(struct Hook *, APTR node, APTR) {
    auto *n = static_cast<struct Node *>(node);
    return n && n->ln_Name ? IPTR(choiceOf(n)->mc_Name) : IPTR("");
}

// Returns 1 with the chosen name, or with an empty out when the requester was accepted without a
// row. A cancel, a library that does not open or a lack of memory returns 0.
UWORD ump_SelectStringCommand(struct WinContext *window, CONST_STRPTR current, STRPTR out) {
    if (!window || !out) return 0;
    const char *dir = window->wc_App ? window->wc_App->sa_LibsPath : "";
    struct Library *lib = OpenLibraryInDir(reinterpret_cast<CONST_STRPTR>(dir),
                                           reinterpret_cast<CONST_STRPTR>(UMP_MACRO_LIBRARY), UMP_MACRO_VERSION);
    if (!lib) return 0;
    struct List list;
    NewList(&list);
    // A library's function vectors lie below its base, so the slot is a negative index counted in
    // pointers.
    auto nameOf = reinterpret_cast<NameFunc>(reinterpret_cast<APTR *>(lib)[-UMP_MACRO_NAME_SLOT]);
    LONG preselected = -1;
    bool ok = true;
    for (WORD i = 0; ok && i < kMaxNames; i++) {
        CONST_STRPTR name = nameOf(i, lib);
        if (!name) break;
        ok = ump_AddMenuChoice(&list, name, 0) != FALSE;
        // Each name adds exactly one row, so i is also the row number. The first match is kept.
        if (ok && preselected < 0 && current && CompareStringsNoCase(name, current) == 0) preselected = i;
    }
    CloseLibrary(lib);   // the names are copies
    UWORD result = 0;
    if (ok) {
        bool none = false;
        const LONG row = ask(window, &list, preselected, T_STRINGTITLE, T_STRINGLABEL, &none);
        if (none) {
            out[0] = 0;
            result = 1;
        } else if (struct Node *n = nodeAt(&list, row)) {
            copyOut(out, choiceOf(n)->mc_Name);
            result = 1;
        }
    }
    FreeNodeList(&list);
    return result;
}

UWORD ump_SelectMenuCommand(struct WinContext *window, struct Menu *strip, UWORD *command, STRPTR out) {
    if (!command || !out) return 0;
    struct List list;
    NewList(&list);
    bool ok = true;
    UWORD number = 0;
    // number counts menus from 0, so kUserMenu is the ninth menu. The break below leaves just the
    // item loop, and the menus after it are still listed.
    for (struct Menu *m = strip; ok && m; m = m->NextMenu, number++)
        for (struct MenuItem *item = m->FirstItem; ok && item; item = item->NextItem) {
            ok = addItem(&list, item);
            if (number == kUserMenu) break;
        }
    UWORD result = 0;
    if (ok) {
        struct Node *current = nullptr;
        // addItem skips number 0, so a *command of 0 matches no entry and the requester opens
        // without a selected row.
        for (struct Node *n = list.lh_Head; n->ln_Succ && !current; n = n->ln_Succ)
            if (choiceOf(n)->mc_Command == *command) current = n;
        bool none = false;
        const LONG row = ask(window, &list, current ? rowOf(&list, current) : -1, T_MENUTITLE, T_MENULABEL, &none);
        if (struct Node *n = nodeAt(&list, row)) {
            *command = choiceOf(n)->mc_Command;
            copyOut(out, choiceOf(n)->mc_Name);
            result = 1;
        }
    }
    // The chosen text lives in the list, so it has to be copied before this.
    FreeNodeList(&list);
    return result;
}
