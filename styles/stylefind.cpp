// Finding a style in a style list: by function key, by number or by place, and by name for the macro table.
#include "styles/styles.h"

#include "app/window.h"
#include "prefs/records.h"
#include "sections/sections.h"

#include "plat/stubs/qvshell.h"

#include <cstring>

namespace {

// The style record lies in the node's own payload, reached through ln_Name, so the result is valid
// only as long as the node is.
struct NewStyle *styleOf(struct MinNode *n) { return reinterpret_cast<struct NewStyle *>(reinterpret_cast<struct Node *>(n)->ln_Name); }

// Null stands for a missing list or one whose header was never set up. An empty list gives its end
// marker instead, whose mln_Succ is null, so the loops below stop at once.
struct MinNode *firstOf(struct PrefList *list) {
    return list && list->pl_List.mlh_Head ? list->pl_List.mlh_Head : nullptr;
}

struct PrefList *currentList(struct WinContext *wc) {
    auto *ad = wc ? static_cast<struct CTAppData *>(wc->wc_Data) : nullptr;
    return ad ? static_cast<struct PrefList *>(sect_CurrentStyleList(ad)) : nullptr;
}

} // namespace

// Style numbers run from 1 to 255, and 0 in a paragraph or style means none, so it never matches.
// If two styles share a number, the first in the list wins.
extern "C" struct NewStyle *sty_FindByNumber(struct MinNode *first, WORD number) {
    if (number <= 0 || number > 255) return nullptr;
    for (struct MinNode *n = first; n && n->mln_Succ; n = n->mln_Succ)
        if (styleOf(n) && styleOf(n)->ns_Number == number) return styleOf(n);
    return nullptr;
}

extern "C" struct NewStyle *sty_FindInList(struct PrefList *list, WORD value, WORD how) {
    struct MinNode *first = firstOf(list);
    switch (how) {
    case STYFIND_KEY:
        if (value < 0) return nullptr;   // -1 is a style without a key, not a key
        for (struct MinNode *n = first; n && n->mln_Succ; n = n->mln_Succ)
            if (styleOf(n) && styleOf(n)->ns_FKey == value) return styleOf(n);
        return nullptr;
    case STYFIND_NUMBER: return sty_FindByNumber(first, value);
    case STYFIND_POSITION: {
        if (value <= 0) return nullptr;
        // Places count from 1: value 3 returns the third style, and a value past the end of the
        // list returns null.
        WORD place = 0;
        for (struct MinNode *n = first; n && n->mln_Succ; n = n->mln_Succ)
            if (++place == value) return styleOf(n);
        return nullptr;
    }
    default: return nullptr;
    }
}

extern "C" struct NewStyle *sty_FindStyle(struct WinContext *wc, WORD value, WORD how) {
    return sty_FindInList(currentList(wc), value, how);
}

// Returns the place counted from 0, or 0xFFFF for no match. STYFIND_POSITION counts from 1, so a
// result of 2 is position 3 there.
extern "C" UWORD mft_FindStyle(struct WinContext *wc, CONST_STRPTR name) {
    if (!name) return 0xFFFF;
    UWORD place = 0;
    for (struct MinNode *n = firstOf(currentList(wc)); n && n->mln_Succ; n = n->mln_Succ, ++place) {
        const struct NewStyle *s = styleOf(n);
        if (!s) continue;
        char own[sizeof s->ns_Name + 1];   // a name read from a file may fill its field
        std::memcpy(own, s->ns_Name, sizeof s->ns_Name);
        own[sizeof s->ns_Name] = 0;
        if (CompareStrings(reinterpret_cast<CONST_STRPTR>(own), name) == 0) return place;
        // The next place would be 0xFFFF, which already means not found.
        if (place == 0xFFFE) break;
    }
    return 0xFFFF;
}
