// The Apply Style list requester: "No Style" and the current section's styles by name.
#include "styles/styles.h"

#include "app/loctables.h"
#include "app/window.h"
#include "prefs/records.h"
#include "sections/sections.h"

#include "plat/qvshell.h"
#include "plat/utility.h"
#include "plat/stubs/qvshell.h"

#include <cstring>

namespace {

constexpr UWORD kWidth = 30;
constexpr const char *kRowFormat = "%.78s";
// One byte more than the name field, so a name that fills all of ns_Name still has room for its
// terminating zero.
constexpr ULONG kLabel = sizeof(((struct NewStyle *)nullptr)->ns_Name) + 1;

// a row's label: the name copied into the node's payload, always ended
IPTR labelOf(struct Hook *, APTR node, APTR) { return IPTR(static_cast<struct Node *>(node)->ln_Name); }

// A null name gives an empty row; false means that no node could be allocated and the list is as
// it was.
bool addRow(struct List *rows, const char *name) {
    struct Node *n = AllocNode(kLabel);
    if (!n) return false;
    std::strncpy(n->ln_Name, name ? name : "", kLabel - 1);
    AddTail(rows, n);
    return true;
}

} // namespace

extern "C" LONG sty_AskStyle(struct WinContext *wc, WORD *position) {
    auto *ad = wc ? static_cast<struct CTAppData *>(wc->wc_Data) : nullptr;
    if (!ad) return 0;
    struct List rows;
    NewList(&rows);
    CONST_STRPTR none = GetTableString(StyleStrings, reinterpret_cast<CONST_STRPTR>("PS"), 0);
    // This row goes in first, so row 0 means no style and row n is the nth style of the list, the
    // same count from 1 that STYFIND_POSITION uses.
    bool ok = addRow(&rows, reinterpret_cast<const char *>(none));
    auto *list = static_cast<struct PrefList *>(sect_CurrentStyleList(ad));
    if (ok && list && list->pl_List.mlh_Head)
        for (struct MinNode *n = list->pl_List.mlh_Head; ok && n->mln_Succ; n = n->mln_Succ) {
            const auto *style = reinterpret_cast<const struct NewStyle *>(reinterpret_cast<struct Node *>(n)->ln_Name);
            char name[kLabel];
            // The name may fill its field without a terminating zero, so it is copied by size and
            // ended here before addRow reads it as a string.
            std::memcpy(name, style->ns_Name, kLabel - 1);
            name[kLabel - 1] = 0;
            ok = addRow(&rows, name);
        }
    LONG result = 0;
    if (ok) {
        struct Hook hook;
        std::memset(&hook, 0, sizeof hook);
        hook.h_Entry = reinterpret_cast<HOOKFUNC>(labelOf);
        struct ListRequestDesc d;
        std::memset(&d, 0, sizeof d);
        d.lq_Table = ApplyStyleStrings;
        d.lq_Section = reinterpret_cast<CONST_STRPTR>("T");
        d.lq_TitleIndex = 0;
        d.lq_PromptIndex = 1;
        d.lq_Width = kWidth;
        d.lq_RowFormat = reinterpret_cast<CONST_STRPTR>(kRowFormat);
        d.lq_List = &rows;
        d.lq_Selected = -1;
        d.lq_LabelHook = &hook;
        LONG selected = -1;
        // A choice needs both a zero return and a row number. With selected still at -1 the result
        // stays 0 and position is not written.
        if (DoListRequester(wc, &d, &selected) == 0 && selected >= 0) {
            if (position) *position = WORD(selected);
            result = 1;
        }
    }
    // Reached with or without a complete list, so rows added before a failed allocation are
    // released too.
    FreeNodeList(&rows);
    return result;
}
