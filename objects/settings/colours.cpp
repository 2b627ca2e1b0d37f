// The colour-name list of a palette and the list object that shows it.
#include "objects/colours.h"

#include "plat/qvshell.h"
#include "plat/stubs/qvshell.h"

#include <cstring>

// Makes one node per palette entry, in palette order, so a row's index is the colour's index.
// Names are cut at OBPRF_NAME_CHARS and closed with a zero. If a node cannot be had, the partial
// list is freed and left empty.
BOOL obprf_BuildColourNameList(struct List *list, const struct ColorEntry *colours) {
    if (!list) return FALSE;
    NewList(list);
    if (!colours) return FALSE;
    for (int i = 0; i < OBPRF_COLOURS; i++) {
        const char *name = colours[i].ce_Name;
        size_t n = 0;
        while (n < OBPRF_NAME_CHARS && name[n]) n++;
        struct Node *node = AllocNode(ULONG(n + 1));
        if (!node) {
            FreeNodeList(list);
            NewList(list);
            return FALSE;
        }
        std::memcpy(node->ln_Name, name, n);
        node->ln_Name[n] = 0;
        AddTail(list, node);
    }
    return TRUE;
}

// Falls back to 6 rows for a count below 1, and to -1 for an index outside the palette.
struct RequesterObject *obprf_SetColourGadget(struct WinContext *requester, const struct TemplateEntry *entry,
                                              struct List *names, LONG rows, LONG index) {
    if (!requester || !entry) return nullptr;
    return SetupListObject(requester, entry, names, rows > 0 ? rows : 6, index >= 0 && index < OBPRF_COLOURS ? index : -1);
}
