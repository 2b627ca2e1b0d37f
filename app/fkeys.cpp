// The function keys: the window's table of bound slots, running what a key is bound to, the list of keys an
// assignment dialog offers; and the zoom keys typed with Control held.
#include "app/fkeys.h"
#include "app/menus.h"
#include "app/window.h"
#include "app/loctables.h"

#include "prefs/records.h"
#include "app/doclife.h"
#include "app/update.h"
#include "app/docstatus.h"
#include "pending/styles.h"
#include "styles/styles.h"
#include "app/macros.h"

#include "plat/calllog.h"
#include "plat/exec.h"
#include "plat/stubs/qvshell.h"

#include <cstdio>
#include <cstring>

extern "C" void ctm_InitFKeyTable(struct CTAppData *, UBYTE *table, const struct MinList *entries,
                                  const struct MinList *styles) {
    std::memset(table, 0, FKEY_TABLE_SIZE);
    // slots come from files: one outside 0..79 (-1 is none) names no key
    auto mark = [&](const struct MinList *list, size_t slotOffset, UBYTE value) {
        if (!list || !list->mlh_Head) return;
        for (struct MinNode *n = list->mlh_Head; n->mln_Succ; n = n->mln_Succ) {
            const char *record = reinterpret_cast<struct Node *>(n)->ln_Name;
            if (!record) continue;
            WORD slot;
            std::memcpy(&slot, record + slotOffset, sizeof slot);
            if (slot >= 0 && slot < FKEY_SLOTS) table[slot + 1] = value;
        }
    };
    mark(entries, offsetof(struct UserMenuEntry, ume_KeySlot), 1);
    mark(styles, offsetof(struct NewStyle, ns_FKey), 3);   // a style wins over an entry
}

extern "C" WORD ctm_HandleFunctionKey(struct WinContext *wc, struct CTAppData *ad, LONG key, UWORD qual) {
    rt_ReportCall("ctm_HandleFunctionKey", 0, IPTR(wc), IPTR(key), IPTR(qual));
    const WORD slot = ctm_FKeyOffset(key, qual);
    const UBYTE bound = slot >= 0 && slot < FKEY_SLOTS ? ad->ad_FKeyTable[slot + 1] : 0;
    if (bound == 1) ctm_doMacro(wc, nullptr, 3, 1, slot + 1);
    else if (bound == 3) sty_ApplyStyle(wc, slot, 0);
    ad->ad_PointerShape = -1;
    return 1;
}

extern "C" WORD ctm_InitAvailFKeyList(struct List *list, UWORD *indices, const UBYTE *table, WORD current,
                                      WORD *count) {
    InitList(list);
    WORD n = 0, position = 0;
    auto add = [&](const char *text, UWORD index) {
        const size_t len = std::strlen(text) + 1;
        struct Node *node = AllocNode(ULONG(len));
        if (!node) return false;
        char *copy = reinterpret_cast<char *>(node + 1);
        std::memcpy(copy, text, len);
        node->ln_Name = copy;
        AddTail(list, node);
        indices[n] = index;
        if (index == UWORD(current) && current) position = n;
        n++;
        return true;
    };
    // before the texts are filled (no catalogs opened) the keys keep their fixed names
    auto text = [](int k) { return FKeyStrings[k] ? reinterpret_cast<const char *>(FKeyStrings[k]) : ""; };
    bool ok = add(text(0), 0);
    // none, Alt, Shift, Control, Alt+Shift, Alt+Control, Shift+Control, all three
    static const int kGroups[8] = {0, 1, 2, 4, 3, 5, 6, 7};
    for (int g = 0; ok && g < 8; g++)
        for (int key = 0; ok && key < 10; key++) {
            const int i = kGroups[g] * 10 + key + 1;
            if (table[i] != 0 && i != current) continue;
            char label[32];
            std::snprintf(label, sizeof label, "%s%s%s", (kGroups[g] & 1) ? text(1) : "",
                          (kGroups[g] & 2) ? text(2) : "", (kGroups[g] & 4) ? text(3) : "");
            const size_t used = std::strlen(label);
            std::snprintf(label + used, sizeof label - used, FKeyStrings[4] ? text(4) : "F%ld", long(key + 1));
            ok = add(label, UWORD(i));
        }
    if (!ok) {
        FreeNodeList(list);
        InitList(list);
        return 0;
    }
    if (count) *count = n;
    return position;
}

extern "C" LONG ctm_NextZoom(LONG z, char key) {
    switch (key) {
    case '+': return z <= 29 ? z + 5 : z <= 39 ? z + 10 : 80;
    case '-': return z >= 80 ? z - 40 : z >= 31 ? z - 10 : z >= 10 ? z - 5 : 5;
    case '0': return 20;
    default: return -1;
    }
}

extern "C" LONG ctrl_key(struct WinContext *wc, struct IntuiMessage *im) {
    rt_ReportCall("ctrl_key", 0, IPTR(wc), IPTR(im), 0);
    auto *ad = static_cast<struct CTAppData *>(wc->wc_Data);
    char buf[3] = {};
    const LONG mapped = MapKeyMsg(im, reinterpret_cast<STRPTR>(buf), sizeof buf);
    if (mapped <= 0 || mapped > 2) return 0;   // a qualifier or dead key maps to nothing
    const LONG z = ctm_NextZoom(ad->ad_Zoom, buf[0]);
    if (z < 0) return 0;
    if (z != ad->ad_Zoom) {
        const UBYTE old = ad->ad_Zoom;
        ad->ad_Zoom = UBYTE(z);
        rt_Debug("[Scribora] %s(): new zoomval %03d\n", "ctrl_key", int(z));
        if (!dw_Relayout(wc, 2)) ad->ad_Zoom = old;   // the fonts did not open at the new scale
    }
    return 1;
}
