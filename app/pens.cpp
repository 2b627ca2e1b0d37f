// A window's pens for the 16 palette colours. They are held only while the window is active, so that other
// windows on a palette screen can show their colours; an inactive window keeps the numbers it last had.
#include "app/pens.h"
#include "app/window.h"

#include "objects/objdraw.h"
#include "pending/objects.h"
#include "plat/stubs/qvshell.h"
#include "text/te.h"

#include <cstring>

namespace {

struct CTAppData *dataOf(struct WinContext *wc) {
    return wc ? static_cast<struct CTAppData *>(wc->wc_Data) : nullptr;
}

void remember(struct PenTable *t, LONG entry) {
    if (t->pt_Obtained < t->pt_Count) t->pt_Order[t->pt_Obtained++] = WORD(entry);
}

} // namespace

void ctm_InitPenEntries(struct WinContext *wc, struct CTAppData *ad) {
    struct PenTable *t = &ad->ad_Pens;
    if (t->pt_Entries) {
        // only the table's own pens go back: the window's process holds others on the same screen (the render
        // context's shading and picture pens), which a release of all its pens would free under their holders
        ctm_ReleasePens(wc, PENREL_OBTAINED);
        FreeMem(t->pt_Entries, PEN_BLOCK_SIZE);
        t->pt_Entries = nullptr;
        t->pt_Order = nullptr;
        t->pt_Count = 0;
    }
    t->pt_Flags = PENTF_ACTIVE;
    t->pt_Obtained = 0;
    auto *block = static_cast<UBYTE *>(AllocMem(PEN_BLOCK_SIZE, MEMF_CLEAR));
    if (!block) {
        t->pt_Count = 0;   // no pens: every ctm_GetPen answers -1
        return;
    }
    t->pt_Count = PEN_ENTRIES;
    t->pt_Entries = reinterpret_cast<struct PenEntry *>(block);
    t->pt_Order = reinterpret_cast<WORD *>(block + PEN_ENTRIES * sizeof(struct PenEntry));
    for (int i = 0; i < PEN_ENTRIES; ++i) {
        struct PenEntry &e = t->pt_Entries[i];
        e.pe_Colour = ad->ad_Prefs.dp_ColorPrefs.cp_Colors[i].ce_RGB;
        e.pe_Pen = -1;
        std::memcpy(e.pe_Name, ad->ad_Prefs.dp_ColorPrefs.cp_Colors[i].ce_Name, sizeof e.pe_Name);
        t->pt_Order[i] = 0;
    }
}

LONG ctm_GetPen(struct WinContext *wc, LONG entry) {
    struct CTAppData *ad = dataOf(wc);
    if (!ad) return -1;
    struct PenTable *t = &ad->ad_Pens;
    if (entry < 0 || entry >= t->pt_Count || !t->pt_Entries) return -1;
    struct PenEntry &e = t->pt_Entries[entry];
    if (e.pe_Pen >= 0) return e.pe_Pen;
    const LONG pen = wc->wc_DrawInfo ? ObtainRgbPen(wc->wc_DrawInfo, e.pe_Colour, 0) : -1;
    if (pen >= 0) {
        if (t->pt_Flags & PENTF_ACTIVE) {
            e.pe_Flags |= PENF_HELD;
            remember(t, entry);
        } else {
            // an inactive window draws with the number but holds nothing until it is activated
            ReleaseRgbPen(wc->wc_DrawInfo, pen);
            e.pe_Flags |= PENF_REGAIN;
        }
    }
    e.pe_Pen = WORD(pen);
    return pen;
}

void ctm_ReleasePens(struct WinContext *wc, ULONG mode) {
    struct CTAppData *ad = dataOf(wc);
    if (!ad) return;
    struct PenTable *t = &ad->ad_Pens;
    LockShellApp(wc->wc_App);
    if (mode & PENREL_INACTIVE) t->pt_Flags &= UWORD(~PENTF_ACTIVE);
    if ((mode & PENREL_OBTAINED) && t->pt_Entries) {
        for (LONG i = t->pt_Obtained - 1; i >= 0; --i) {
            struct PenEntry &e = t->pt_Entries[t->pt_Order[i]];
            if (!(e.pe_Flags & PENF_HELD) || e.pe_Pen < 0) continue;
            e.pe_Flags &= UWORD(~PENF_HELD);
            ReleaseRgbPen(wc->wc_DrawInfo, e.pe_Pen);
            if (t->pt_Flags & PENTF_ACTIVE) e.pe_Pen = -1;
            else e.pe_Flags |= PENF_REGAIN;   // keeps its number until the window is active again
        }
        t->pt_Obtained = 0;
    }
    gob_app_ReleasePens(ad);
    if ((mode & PENREL_ALL) && wc->wc_DrawInfo) ReleaseAllPens(wc->wc_DrawInfo);
    UnlockShellApp(wc->wc_App);
}

void ctm_ReallocPens(struct WinContext *wc) {
    struct CTAppData *ad = dataOf(wc);
    if (!ad) return;
    struct PenTable *t = &ad->ad_Pens;
    if (t->pt_Flags & PENTF_ACTIVE) return;
    LockShellApp(wc->wc_App);
    t->pt_Flags |= PENTF_ACTIVE;
    bool changed = false;
    for (LONG i = 0; t->pt_Entries && i < t->pt_Count; ++i) {
        struct PenEntry &e = t->pt_Entries[i];
        if (!(e.pe_Flags & PENF_REGAIN)) continue;
        e.pe_Flags &= UWORD(~PENF_REGAIN);
        const LONG pen = wc->wc_DrawInfo ? ObtainRgbPen(wc->wc_DrawInfo, e.pe_Colour, 0) : -1;
        if (pen >= 0) {
            e.pe_Flags |= PENF_HELD;
            remember(t, i);
        }
        if (pen != e.pe_Pen) changed = true;
        e.pe_Pen = WORD(pen);
    }
    if (gob_app_ObtainPens(ad)) changed = true;
    UnlockShellApp(wc->wc_App);
    if (changed && !(ad->ad_WinState & 0x1) && ad->ad_CurTE) tei_Redraw(ad->ad_CurTE);
}

void ctm_FreePens(struct WinContext *wc, struct CTAppData *ad) {
    struct PenTable *t = &ad->ad_Pens;
    if (t->pt_Entries) {
        ctm_ReleasePens(wc, PENREL_OBTAINED | PENREL_ALL);
        FreeMem(t->pt_Entries, PEN_BLOCK_SIZE);
    }
    t->pt_Count = 0;
    t->pt_Obtained = 0;
    t->pt_Entries = nullptr;
    t->pt_Order = nullptr;
}
