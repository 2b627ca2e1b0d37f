// The render context's window side: the current text edit's view (scroll, visible area, window to device),
// the rulers' caret marks, the busy pointer, the redraws, page codes and the printer's resolution. It reads the
// window data, sections and text edits, so it links with the subsystem modules rather than with sb_graphics.
#include "graphics/render.h"

#include "app/pointer.h"
#include "app/window.h"
#include "pending/printing.h"
#include "styles/rulers.h"
#include "sections/section.h"
#include "text/mouse.h"
#include "text/tdraw.h"
#include "text/te.h"

#include "plat/stubs/qvshell.h"

#include <cstddef>

namespace {
// Null when the context, its document or its current text edit is missing, so callers test one
// pointer; a non-null result also proves rc is non-null.
struct te *currentTE(struct RenderContext *rc) {
    return rc && rc->rc_Document ? rc->rc_Document->ad_CurTE : nullptr;
}
LONG value(const LONG *p) { return p ? *p : 0; }

// Runs ahead of both redraws, so neither draws from an area or wrap result cached before the
// change. It dereferences rc unchecked, so the redraws need a real context even though currentTE
// accepts null.
void emptyCaches(struct RenderContext *rc) {
    rc->rc_CachedArea.h = 0;
    ++rc->rc_CacheEpoch;
    rc->rc_WrapCache.wsc_Valid = 0;
}
} // namespace

void rc_InitPrinterDpi(struct RenderContext *rc) {
    WORD x = 0, y = 0;
    if (rc->rc_Document)
        prq_QueryPrinter(rc->rc_Window, LONG(rc->rc_Document->ad_Prefs.dp_PrtPrefs.pr_Density) + 1, &x, &y);
    // Without a document both values are still 0 and fall back here. One low axis replaces both:
    // 600 by 20 becomes 300 by 300.
    if (x < 30 || y < 30) x = y = 300;
    rc->rc_PrinterXRes = x;
    rc->rc_PrinterYRes = y;
}

LONG rc_ScrollX(struct RenderContext *rc) {
    struct te *te = currentTE(rc);
    return te ? value(te->teLftValPtr) : 0;
}

LONG rc_ScrollY(struct RenderContext *rc) {
    struct te *te = currentTE(rc);
    return te ? value(te->teTopValPtr) : 0;
}

LONG rc_DisplayWidthDoc(struct RenderContext *rc) {
    struct te *te = currentTE(rc);
    // Pixels to document units at 720 per inch: 480 pixels at an rc_XRes of 96 give 3600.
    return te ? geo_MulDivRound(value(te->teDspWdPtr), 720, rc->rc_XRes) : 0;
}

void rc_VisibleRect(struct RenderContext *rc, struct Rect32 *out) {
    struct te *te = currentTE(rc);
    if (!te) {
        *out = {};
        return;
    }
    out->x = value(te->teLftValPtr);
    out->y = value(te->teTopValPtr);
    // The edges in teRect are inclusive, hence the + 1: 10 to 109 is 100 pixels.
    out->w = te->teRect[2] - te->teRect[0] + 1;
    out->h = te->teRect[3] - te->teRect[1] + 1;
}

void rc_ViewOrigin(struct RenderContext *rc, struct GeoPoint *out) {
    struct te *te = currentTE(rc);
    out->x = te ? te->teRect[0] : 0;
    out->y = te ? te->teRect[1] : 0;
}

// Takes off the text edit's left edge and adds the scroll: x 60 with edge 50 and scroll 200 gives
// 210. Only the low 16 bits of x count, as a signed value, unless there is no text edit and x
// comes back whole.
LONG rc_WindowToDeviceX(struct RenderContext *rc, LONG x) {
    struct te *te = currentTE(rc);
    return te ? value(te->teLftValPtr) + WORD(x) - te->teRect[0] : x;
}

LONG rc_WindowToDeviceY(struct RenderContext *rc, LONG y) {
    struct te *te = currentTE(rc);
    return te ? value(te->teTopValPtr) + WORD(y) - te->teRect[1] : y;
}

void rc_DrawRulerMarks(struct RenderContext *rc, LONG x, LONG y) {
    struct te *te = currentTE(rc);
    if (!te || !rc->rc_Window) return;
    // The reverse of rc_WindowToDeviceX and Y, less one pixel: 210 with edge 50 and scroll 200
    // gives 59.
    rul_DrawCaretMarks(rc->rc_Window, x + te->teRect[0] - (value(te->teLftValPtr) + 1),
                       y + te->teRect[1] - (value(te->teTopValPtr) + 1));
}

void rc_SetBusy(struct RenderContext *rc, BOOL on) {
    if (!rc || !rc->rc_Window) return;
    if (on) {
        // the shell counts busy pointers and takes input again only when each is cleared: one at a time
        if (rc->rc_Flags & RC_BUSY) return;
        if (rc->rc_Document) rc->rc_Document->ad_PointerShape = -1;
        if (rc->rc_Window->wc_Window) SetBusyPointer(rc->rc_Window->wc_Window);
        // Set even when there is no wc_Window, so the matching off call still restores the normal
        // pointer; an off call without an on does nothing.
        rc->rc_Flags |= RC_BUSY;
    } else if (rc->rc_Flags & RC_BUSY) {
        ms_SetPointer(rc->rc_Window, PTR_NORMAL);
        rc->rc_Flags &= ~RC_BUSY;
    }
}

void rc_RedrawAll(struct RenderContext *rc) {
    emptyCaches(rc);
    if (struct te *te = currentTE(rc)) tdr_UpdateRect(te, te->teRect, TDM_NORMAL);
}

void rc_RedrawBand(struct RenderContext *rc, LONG top, LONG bottom, LONG redraw, LONG column) {
    emptyCaches(rc);
    // The band grows by 180 at each end, so a top of 100 is passed on as -80.
    if (struct te *te = currentTE(rc)) tms_RewrapBand(te, top - 180, bottom + 180, WORD(redraw), column);
}

ULONG rc_PageCodeOfSection(APTR, struct Section *section, struct te *te) {
    if (!section) return 0;
    const ULONG layer = te && te == section->sec_rmast ? RC_LAYER_RIGHT
                        : te && te == section->sec_lmast ? RC_LAYER_LEFT
                                                         : RC_LAYER_BODY;
    // Type from bit 24 up, number in bits 8 to 23, layer in the low byte: type 2, number 5 gives
    // 0x02000500 plus the layer. The UWORD cast stops a negative number from spreading into the
    // type.
    return (ULONG(section->sec_Type) << 24) | (ULONG(UWORD(section->sec_Number)) << 8) | layer;
}

namespace {
bool holds(const struct Section *s, const struct te *te) {
    // A null te must be refused first, or it would match a section whose master pointer is null.
    return te && (s->sec_main == te || s->sec_rmast == te || s->sec_lmast == te);
}
} // namespace

ULONG rc_PageCodeOfTe(struct RenderContext *rc, struct te *te) {
    struct CTAppData *ad = rc ? rc->rc_Document : nullptr;
    if (!ad) return 0;
    // the text edit's own section: line fitting lays out sections that are not current too
    struct Section *cur = ad->ad_CurSection;
    // The current section is tried first, which spares the list walk in the common case; the
    // lh_Head test covers a list that was never set up.
    if (!(cur && holds(cur, te)) && ad->ad_Sections.lh_Head)
        for (struct Node *n = ad->ad_Sections.lh_Head; n->ln_Succ; n = n->ln_Succ) {
            // The list links the sec_Node member, so its offset is taken off to reach the section
            // itself.
            auto *s = reinterpret_cast<struct Section *>(reinterpret_cast<UBYTE *>(n) - offsetof(struct Section, sec_Node));
            if (holds(s, te)) return rc_PageCodeOfSection(nullptr, s, te);
        }
    // A te that no section holds, null included, gets the current section's code with the body
    // layer, or 0 without a current section.
    return rc_PageCodeOfSection(nullptr, cur, te);
}

ULONG rc_CurrentPage(struct RenderContext *rc) { return rc_PageCodeOfTe(rc, currentTE(rc)); }
