// Text areas: a frame's or cell's place on the page, the shared text edit lent to it for each operation, and
// the shared text edit itself.
#include "stories/textarea.h"

#include "app/doclife.h"
#include "app/handlers.h"
#include "app/window.h"
#include "app/winproc.h"
#include "fileio/fontmarks.h"
#include "fileio/initcaret.h"
#include "graphics/geo.h"
#include "graphics/render.h"
#include "objects/drag.h"
#include "pending/styles.h"
#include "styles/markers.h"
#include "prefs/records.h"
#include "styles/formats.h"
#include "text/mouse.h"
#include "text/tdraw.h"
#include "text/te.h"
#include "text/teda.h"

#include "plat/graphics.h"
#include "plat/stubs/qvshell.h"

#include <climits>
#include <cstdint>
#include <cstring>

namespace {

// The vertical resolution for the area's heights. It falls back to 72 without a render context or
// with a resolution of 0 or less, so ta_Create can divide by the result.
LONG yRes(const struct TextArea *a) {
    return a->ta_Render && a->ta_Render->rc_YRes > 0 ? a->ta_Render->rc_YRes : 72;
}

// 1/720 inch to pixels across, at the te's resolution, without the font engine's 16-bit limit
LONG unitsToPixelsX(const struct te *te, LONG v) {
    // te_DPI holds ten times the dots per inch, hence 7200 and not 720: at 72 dpi it is 720, and
    // 1440 units give 1440 * 720 / 7200 = 144 pixels. The product is formed in 64 bits, as it can
    // pass 32.
    return LONG(int64_t(v) * te->te_DPI.os_XRes / 7200);
}
// The inverse of unitsToPixelsX: 144 pixels at 72 dpi give 1440 units. A te with no resolution yet
// gives 0 instead of a division by zero.
LONG pixelsToUnitsX(const struct te *te, LONG v) {
    return te->te_DPI.os_XRes ? LONG(int64_t(v) * 7200 / te->te_DPI.os_XRes) : 0;
}

WORD clampWord(int64_t v) { return WORD(v < SHRT_MIN ? SHRT_MIN : v > SHRT_MAX ? SHRT_MAX : v); }

// every node of from appended to to, head first
void moveNodes(struct MinList *from, struct MinList *to) {
    // RemHead gives null once the list is empty, which ends the loop. Nodes already in the target
    // stay ahead of the moved ones.
    while (struct MinNode *n = reinterpret_cast<struct MinNode *>(RemHead(reinterpret_cast<struct List *>(from))))
        AddTail(reinterpret_cast<struct List *>(to), reinterpret_cast<struct Node *>(n));
}

// The list that holds the area's paragraphs between operations. While an area with its own lists
// is installed, that list is empty and its nodes are in the te, so callers need the area released.
struct MinList *paraList(struct TextArea *a) { return (a->ta_Flags & TA_OWNLISTS) ? &a->ta_Paras : &a->ta_TE->te_Paras; }

struct CTAppData *appData(struct TextArea *a) { return a->ta_TE ? te_AppData(a->ta_TE) : nullptr; }

// the section te's view origin less its scroll values, in window pixels (0, 0 without one)
void viewShift(const struct te *te, LONG *dx, LONG *dy) {
    // A te's rectangle is in window pixels, so a page position needs the section's origin added
    // and its scroll taken off: an origin of 50 scrolled by 20 shifts by 30. A missing scroll
    // pointer counts as 0.
    const struct te *s = te->te_Owner;
    *dx = s ? s->teRect[0] - (s->teLftValPtr ? *s->teLftValPtr : 0) : 0;
    *dy = s ? s->teRect[1] - (s->teTopValPtr ? *s->teTopValPtr : 0) : 0;
}

} // namespace

// Makes an area in the pool and, given a style, its first paragraph. That paragraph is built in
// the te and then moves to the area if it has its own lists; otherwise it stays in the te. Null
// means that nothing was kept.
struct TextArea *ta_Create(struct WinContext *wc, struct te *te, struct MemPool *pool, struct RenderContext *rc,
                           const struct CellFormat *style, UBYTE flags) {
    if (!pool || !te) return nullptr;
    auto *a = static_cast<struct TextArea *>(AllocPoolMem(pool, sizeof(struct TextArea)));
    if (!a) return nullptr;
    std::memset(a, 0, sizeof *a);
    a->ta_Context = wc;
    a->ta_TE = te;
    a->ta_Render = rc;
    a->ta_Flags = flags;
    a->ta_HeightPix = 1;
    // One pixel expressed in 1/720 inch, to agree with ta_HeightPix: 10 units at 72 dpi.
    a->ta_Height = geo_MulDivRound(1, 720, yRes(a));
    if (flags & TA_OWNLISTS) {
        // A zeroed list header is not a valid empty Exec list, so both need NewList before
        // ta_Install or ta_Dispose walks them.
        NewList(reinterpret_cast<struct List *>(&a->ta_Paras));
        NewList(reinterpret_cast<struct List *>(&a->ta_Lines));
    }
    // This looks at the te's list, not the area's, so with TA_ONLYIFEMPTY a second frame of the
    // same flow gets no extra paragraph.
    const bool hasParas = te->te_Paras.mlh_Head->mln_Succ != nullptr;
    if (style && !((flags & TA_ONLYIFEMPTY) && hasParas)) {
        ta_Install(a, 0, nullptr, nullptr);
        const BOOL made = ta_NewParaFromStyle(a, style);
        ta_Release(a);
        if (!made) {
            ta_Dispose(pool, a);
            return nullptr;
        }
    }
    return a;
}

// The area must be released first: only nodes in its own lists are freed, and installed ones are
// in the te. Pass the pool that the area, its paragraphs and its lines came from. Without own
// lists only the area itself goes.
void ta_Dispose(struct MemPool *pool, struct TextArea *area) {
    if (!area) return;
    if (area->ta_Flags & TA_OWNLISTS) {
        // Paragraphs carry data streams and so go through tei_FreePara, while a line is freed as a
        // single block.
        while (auto *p = reinterpret_cast<struct TextPara *>(RemHead(reinterpret_cast<struct List *>(&area->ta_Paras))))
            tei_FreePara(pool, p);
        while (struct Node *l = RemHead(reinterpret_cast<struct List *>(&area->ta_Lines))) FreePoolMem(pool, l);
    }
    FreePoolMem(pool, area);
}

// Lends the area's nodes to the te, then, given a rectangle, sets the te's view to it. For an area
// with its own lists the te's lists should be empty beforehand, because ta_Release takes back
// everything it finds there.
void ta_Install(struct TextArea *area, WORD withCaret, const struct Rect32 *rect, const LONG *margins) {
    if (!area || !area->ta_TE) return;
    struct te *te = area->ta_TE;
    if (area->ta_Flags & TA_OWNLISTS) {
        moveNodes(&area->ta_Paras, &te->te_Paras);
        moveNodes(&area->ta_Lines, &te->te_Lines);
        // Without withCaret the te keeps the caret it has, and ta_Release stores that one in the
        // area.
        if (withCaret) {
            te->te_CaretMode = area->ta_CaretMode;
            te->te_CaretFrom = area->ta_CaretFrom;
            te->te_CaretTo = area->ta_CaretTo;
            te->te_ActiveEnd = area->ta_CaretByte;
        }
    }
    // A total height that the te writes through this pointer lands in the area.
    te->teTotHtPtr = &area->ta_HeightPix;
    // Without a rectangle the te's view, page size and columns stay as the last operation left
    // them.
    if (!rect) return;
    static const LONG kNone[4] = {0, 0, 0, 0};
    const LONG *m = margins ? margins : kNone;
    LONG sx, sy;
    viewShift(te, &sx, &sy);
    const LONG ry = yRes(area);
    // in 32 bits, then both edges clamped alike: a frame far outside the window never wraps or turns over
    const int64_t left = int64_t(unitsToPixelsX(te, rect->x)) + sx + m[0];
    // Edges are inclusive, hence the -1: a frame at pixel 72, 144 wide, with margins 2 and 4 runs
    // from 74 to 72 + 144 - 1 - 4 = 211.
    const int64_t right = int64_t(unitsToPixelsX(te, rect->x)) + sx + unitsToPixelsX(te, rect->w) - 1 - m[2];
    const int64_t top = int64_t(geo_MulDivRound(rect->y, ry, 720)) + sy + m[1];
    const int64_t bottom = int64_t(geo_MulDivRound(rect->y, ry, 720)) + sy + geo_MulDivRound(rect->h, ry, 720) - 1 - m[3];
    te->teRect[0] = clampWord(left);
    // Margins wider than the frame leave a view one pixel wide, not an inverted one.
    te->teRect[2] = clampWord(right < left ? left : right);
    te->teRect[1] = clampWord(top);
    te->teRect[3] = clampWord(bottom < top ? top : bottom);
    // Taken from the edges before clamping, so a frame far off the window keeps its real width and
    // its line breaks do not depend on the scroll position. From 74 to 211 it is 138 pixels, or
    // 1380 units at 72 dpi.
    const LONG width = LONG((right < left ? left : right) - left + 1);
    if (te->teTotWdPtr) *te->teTotWdPtr = width;
    te->te_PageWidth = clampWord(pixelsToUnitsX(te, width));
    te->te_PageHeight = area->ta_Height;
    // These follow the new rectangle and page size, so they come last.
    tei_CalcColumns(te);
    tei_CalcTextRect(te);
}

// Takes back every node in the te, including those added while installed, and the caret with them.
// The te's rectangle and page size are not put back. For an area without its own lists this does
// nothing, as the text belongs in the te.
void ta_Release(struct TextArea *area) {
    if (!area || !area->ta_TE || !(area->ta_Flags & TA_OWNLISTS)) return;
    struct te *te = area->ta_TE;
    moveNodes(&te->te_Paras, &area->ta_Paras);
    moveNodes(&te->te_Lines, &area->ta_Lines);
    area->ta_CaretMode = te->te_CaretMode;
    area->ta_CaretFrom = te->te_CaretFrom;
    area->ta_CaretTo = te->te_CaretTo;
    area->ta_CaretByte = te->te_ActiveEnd;
}

void ta_SetHeight(struct TextArea *area, LONG height) {
    if (!area) return;
    area->ta_Height = height;
    // Kept in step with ta_Height: 720 units at 100 dpi are 100 pixels.
    area->ta_HeightPix = geo_MulDivRound(height, yRes(area), 720);
}

LONG ta_TextHeight(struct TextArea *area) {
    if (!area || !area->ta_TE) return 0;
    struct te *te = area->ta_TE;
    // Own lines count only when there are some; an installed area has its lines in the te, as does
    // a frame of a flow.
    struct MinList *lines = (area->ta_Flags & TA_OWNLISTS) && area->ta_Lines.mlh_Head->mln_Succ ? &area->ta_Lines
                                                                                                 : &te->te_Lines;
    // In an empty list mlh_TailPred does not point at a line, so this test must come before the
    // cast below.
    if (!lines->mlh_Head->mln_Succ) return te->teBotMargin;
    auto *last = reinterpret_cast<struct TextLine *>(lines->mlh_TailPred);
    return te->teBotMargin + last->tlYOff + last->tlLineHt;
}

// The paragraph is linked, not copied. With own lists ta_Dispose later frees it, so it must come
// from the pool passed there.
void ta_AddPara(struct TextArea *area, struct TextPara *para) {
    if (!area || !para) return;
    AddTail(reinterpret_cast<struct List *>(paraList(area)), reinterpret_cast<struct Node *>(para));
}

// Appends to the te's list, not the area's, so an area with its own lists must be installed around
// the call, as ta_Create does.
BOOL ta_NewParaFromStyle(struct TextArea *area, const struct CellFormat *style) {
    struct te *te = area ? area->ta_TE : nullptr;
    if (!te || !style || !te->te_Window) return FALSE;
    // A copy, because sty_OpenStyleFont may rewrite the font name and fills in the font id, which
    // cf_FormatToAttr then puts into the run.
    struct TypePrefs type = style->cf_Type;
    if (!sty_OpenStyleFont(area->ta_Context ? area->ta_Context : te->te_Window, te_AppData(te), &type)) return FALSE;
    struct TextAttr run;
    std::memset(&run, 0, sizeof run);
    cf_FormatToAttr(te, &type, &run);
    struct MemPool *pool = te_Pool(te);
    auto *p = static_cast<struct TextPara *>(AllocPoolArray(pool, sizeof(struct TextPara), 1));
    if (!p) return FALSE;
    // The streams must be set up before the run is stored, and before tei_FreePara may be called
    // on the paragraph.
    te_InitParaStreams(pool, p);
    if (!PutDataStream(&p->tpAttrs, &run, sizeof run)) {
        tei_FreePara(pool, p);
        return FALSE;
    }
    const struct ParPrefs para = style->cf_Para;
    p->tpLeft = para.pp_Left;
    p->tpRight = para.pp_Right;
    p->tpFirst = para.pp_First;
    p->tpHotZone = para.pp_HotZone;
    p->tpZero = UBYTE(para.pp_Reserved & 0xFF);
    p->tpStyleId = 0;
    p->tpFlags = pf_FormatFlags(0, &para);
    // Linked only once complete, so a failure above leaves the list untouched.
    AddTail(reinterpret_cast<struct List *>(&te->te_Paras), reinterpret_cast<struct Node *>(p));
    return TRUE;
}

// Rebuilds the lines for the rectangle. The old caret is not installed, since ctf_InitCaret sets a
// new one after a successful rebuild and ta_Release carries it to the area. Returns 1 on success,
// otherwise 0.
LONG ta_Relayout(struct TextArea *area, const struct Rect32 *rect, const LONG *margins) {
    if (!area || !area->ta_TE) return 0;
    ta_Install(area, 0, rect, margins);
    const BOOL ok = tei_Rebuild(area->ta_TE);
    if (ok) ctf_InitCaret(area->ta_TE);
    ta_Release(area);
    return ok ? 1 : 0;
}

void ta_Reformat(struct TextArea *area, const struct Rect32 *rect, const LONG *margins) {
    if (!area || !area->ta_TE) return;
    struct te *te = area->ta_TE;
    ta_Install(area, 1, rect, margins);
    auto *first = reinterpret_cast<struct TextPara *>(te->te_Paras.mlh_Head);
    // In an empty list the head is the list's own end marker, whose mln_Succ is null, and must not
    // be passed on as a paragraph.
    if (first->tp_Node.mln_Succ) dw_UpdateView(te_AppData(te), te, first, nullptr, 1, 0);
    ta_Release(area);
}

void ta_ToggleCaret(struct TextArea *area, const struct Rect32 *rect, const LONG *margins) {
    if (!area || !area->ta_TE) return;
    struct te *te = area->ta_TE;
    ta_Install(area, 1, rect, margins);
    struct CTAppData *ad = appData(area);
    if (te->te_CaretHook && ad) {
        ad->ad_CurPara = nullptr;
        // The hook runs with this te as the current one; the caller's is put back straight after.
        struct te *saved = ad->ad_CurTE;
        ad->ad_CurTE = te;
        te->te_CaretHook(te->te_Window, te);
        ad->ad_CurTE = saved;
    }
    tcr_ToggleCaret(te);
    ta_Release(area);
}

void ta_ShowRuler(struct TextArea *area, const struct Rect32 *rect, const LONG *margins) {
    if (!area || !area->ta_TE) return;
    struct te *te = area->ta_TE;
    ta_Install(area, 1, rect, margins);
    struct CTAppData *ad = appData(area);
    // The hook is only tested here, not called: a te without one gets no ruler markers.
    if (te->te_CaretHook && ad) {
        struct te *saved = ad->ad_CurTE;
        ad->ad_CurTE = te;
        bp_DrawRulerMarkers(te->te_Window, ad, &ad->ad_Layout.dl_HRulerMarkBox);
        ad->ad_CurTE = saved;
    }
    ta_Release(area);
}

// Toggles the caret only where the area meets the clip, by narrowing the te's view for one call
// and then restoring it. The clip is in window pixels. Without a clip, rectangle or render context
// it toggles unclipped.
void ta_ToggleCaretClipped(struct TextArea *area, const struct Rect32 *rect, const LONG *margins,
                           const struct Rect32 *clip) {
    if (!area || !area->ta_TE) return;
    struct te *te = area->ta_TE;
    ta_Install(area, 1, rect, margins);
    if (!clip || !rect || !area->ta_Render) {
        tcr_ToggleCaret(te);
        ta_Release(area);
        return;
    }
    struct Rect32 r = *rect, cut;
    rc_DocToDevice(area->ta_Render, &r);
    LONG sx, sy;
    viewShift(te, &sx, &sy);
    r.x += sx;
    r.y += sy;
    if (geo_IntersectRect(&r, clip, &cut) && cut.w > 0 && cut.h > 0) {
        WORD saved[4];
        std::memcpy(saved, te->teRect, sizeof saved);
        const LONG top = te->teTopValPtr ? *te->teTopValPtr : 0, left = te->teLftValPtr ? *te->teLftValPtr : 0;
        // The view's origin moves to the clip's corner and the scroll grows by the same amount, so
        // the text stays put on screen. With the view at 74 and the clip at 100, dx is 26: text
        // pixel 30 was at 74 + 30 = 104 and is now at 100 + 30 - 26 = 104.
        const LONG dx = clip->x - te->teRect[0], dy = clip->y - te->teRect[1];
        te->teRect[0] = clampWord(clip->x);
        te->teRect[1] = clampWord(clip->y);
        if (te->teLftValPtr) *te->teLftValPtr += dx;
        if (te->teTopValPtr) *te->teTopValPtr += dy;
        // The far edges only ever shrink: a clip at 100, 50 wide, ends at 149 and cuts a view
        // ending at 211, but a wider clip leaves it alone.
        if (clip->x + clip->w - 1 < te->teRect[2]) te->teRect[2] = clampWord(clip->x + clip->w - 1);
        if (clip->y + clip->h - 1 < te->teRect[3]) te->teRect[3] = clampWord(clip->y + clip->h - 1);
        tei_CalcColumns(te);
        tcr_ToggleCaret(te);
        // ta_Release does not restore the view or scroll, so both are put back here and the
        // columns worked out again.
        std::memcpy(te->teRect, saved, sizeof saved);
        if (te->teLftValPtr) *te->teLftValPtr = left;
        if (te->teTopValPtr) *te->teTopValPtr = top;
        tei_CalcColumns(te);
    }
    ta_Release(area);
}

// Drops the selection to its start. With own lists it changes the stored caret, so the area must
// be released, or the next ta_Release overwrites the change. Otherwise the te's caret changes, and
// only when its mode is 1.
void ta_CollapseSelection(struct TextArea *area) {
    if (!area || !area->ta_TE) return;
    if (area->ta_Flags & TA_OWNLISTS) {
        area->ta_CaretTo = area->ta_CaretFrom;
        area->ta_CaretMode = 0;
        area->ta_CaretByte = 0;
        return;
    }
    struct te *te = area->ta_TE;
    if (te->te_CaretMode != 1) return;
    te->te_CaretTo = te->te_CaretFrom;
    te->te_CaretMode = 0;
    te->te_ActiveEnd = 0;
}

// Gives one message to the area's text. The return value is -1 in every case; the result of
// ctm_DoEvent goes out through wm_Result.
LONG ta_HandleInput(struct WinHandlerMsg *wm, struct IntuiMessage *msg, struct TextArea *area,
                    const struct Rect32 *rect, const LONG *margins) {
    if (!area || !area->ta_TE || !msg) return -1;
    struct te *te = area->ta_TE;
    struct CTAppData *ad = appData(area);
    ta_Install(area, 1, rect, margins);
    struct te *saved = ad ? ad->ad_CurTE : nullptr;
    if (ad) ad->ad_CurTE = te;
    struct WinContext *wc = area->ta_Context ? area->ta_Context : te->te_Window;
    // ctm_DoEvent sees the message only when tms_RouteEditEvent has not taken it, or when there is
    // no handler message to route with.
    if (!wm || !tms_RouteEditEvent(wc, wm, msg)) {
        const LONG r = ctm_DoEvent(wc, msg);
        if (wm && wm->wm_Result) *wm->wm_Result = r;
    }
    if (ad) ad->ad_CurTE = saved;
    ta_Release(area);
    // By now ad_CurTE is the caller's te again, so it is the surrounding text that is rewrapped,
    // over the height of the drag's damage rectangle.
    if ((te->te_Flags & TEF_GREW) && ad && ad->ad_CurTE) {
        te->te_Flags &= ~TEF_GREW;
        auto *drag = ad->ad_Render ? static_cast<struct DragState *>(ad->ad_Render->rc_DragState) : nullptr;
        if (drag)
            tms_RewrapBand(ad->ad_CurTE, drag->ds_Damage.y, drag->ds_Damage.y + drag->ds_Damage.h, 1,
                           drag->ds_Damage.x);
    }
    return -1;
}

void ta_RenderText(struct TextArea *area, struct RastPort *rp, LONG dy, const struct Rect32 *rect,
                   const LONG *margins, const struct Rect32 *clip, const struct GeoPoint *dest) {
    if (!area || !area->ta_TE || !rect || !clip || !area->ta_Render) return;
    struct te *te = area->ta_TE;
    static const LONG kNone[4] = {0, 0, 0, 0};
    const LONG *m = margins ? margins : kNone;
    struct Rect32 r = *rect, vis;
    rc_DocToDevice(area->ta_Render, &r);
    // Margins are in pixels, so they come off after the conversion to device pixels.
    r.x += m[0];
    r.y += m[1];
    r.w -= m[0] + m[2];
    r.h -= m[1] + m[3];
    // This leaves before ta_Install, so there is nothing to release.
    if (r.w <= 0 || r.h <= 0 || !geo_IntersectRect(&r, clip, &vis) || vis.w <= 0 || vis.h <= 0) return;
    ta_Install(area, 1, rect, margins);
    // Where the visible part starts inside the text box: a box at 74 and a clip at 100 give px =
    // 26, or 260 units at 72 dpi.
    const LONG px = vis.x - r.x, py = vis.y - r.y;
    LONG xu = pixelsToUnitsX(te, px), yu = tei_PixelToDocY(te, py);
    const LONG ox = dest ? dest->x : 0, oy = dest ? dest->y : 0;
    // Where the visible part lands, measured from the clip's corner plus dest: a box at 74 and a
    // clip at 50 give 24 pixels, or 240 units at 72 dpi.
    LONG xshift = pixelsToUnitsX(te, vis.x - clip->x + ox);
    LONG yshift = tei_PixelToDocY(te, vis.y - clip->y + oy);
    if (dy) yshift += tei_PixelToDocY(te, dy);
    struct RastPort *target = rp ? rp : (te->te_RastPort ? te->te_RastPort : nullptr);
    if (target) tdr_DrawRectLines(target, te, vis.w, vis.h, px, py, xu, yu, xshift, yshift, nullptr, TDM_NORMAL);
    ta_Release(area);
}

// Converts rect in place, so the caller's rectangle holds device pixels afterwards and must not be
// passed in again as it is. A second call with the same original rectangle undoes the inversion.
void ta_InvertRect(struct TextArea *area, struct RastPort *rp, struct Rect32 *rect, const struct Rect32 *clip,
                   const struct GeoPoint *offset) {
    if (!area || !rp || !rect || !area->ta_Render) return;
    rc_DocToDevice(area->ta_Render, rect);
    struct Rect32 cut = *rect;
    if (clip && !geo_IntersectRect(rect, clip, &cut)) return;
    if (cut.w <= 0 || cut.h <= 0) return;
    const LONG ox = offset ? offset->x : 0, oy = offset ? offset->y : 0;
    const UBYTE mode = rp->DrawMode;
    const ULONG mask = rp->Mask;
    // Only the two lowest bitplanes are complemented; the mask and draw mode are put back below.
    SetWriteMask(rp, 3);
    SetDrMd(rp, COMPLEMENT);
    // RectFill includes its far corner, hence the -1.
    RectFill(rp, cut.x + ox, cut.y + oy, cut.x + ox + cut.w - 1, cut.y + oy + cut.h - 1);
    SetDrMd(rp, mode);
    SetWriteMask(rp, mask);
}

LONG ta_UsesFont(struct TextArea *area, const struct FontName *font) {
    if (!area || !area->ta_TE || !font) return 0;
    // Font marking may have negated the record's id, so the sign is dropped: 65533 reads as -3 in
    // 16 bits and matches runs with font 3.
    const LONG id = LONG(WORD(font->fn_ID)) < 0 ? -LONG(WORD(font->fn_ID)) : LONG(WORD(font->fn_ID));
    struct MinList *list = paraList(area);
    for (struct MinNode *n = list->mlh_Head; n->mln_Succ; n = n->mln_Succ) {
        auto *p = reinterpret_cast<struct TextPara *>(n);
        const struct TextAttr *runs = TA_ARRAY(p);
        for (LONG i = 0; runs && i < TA_COUNT(p); ++i) {
            if (LONG(runs[i].FontID) == id) return 1;
        }
    }
    return 0;
}

void ta_MarkFonts(struct TextArea *area) {
    if (!area || !area->ta_TE) return;
    vlio_MarkParaFonts(appData(area), paraList(area));
}

// Builds the te that areas borrow, with defaults from the document's preferences. The 720 by 90
// view and page are only starting values, replaced when an area is installed with a rectangle.
struct te *ta_NewSharedTE(struct WinContext *wc, struct CTAppData *ad, ULONG flags) {
    if (!wc || !ad) return nullptr;
    const struct DocPrefsArea &p = ad->ad_Prefs;
    struct TECreateInfo ci;
    std::memset(&ci, 0, sizeof ci);
    ci.ci_RastPort = wc->wc_Window ? wc->wc_Window->RPort : nullptr;
    ci.ci_View[0] = 0;
    ci.ci_View[1] = 0;
    ci.ci_View[2] = 720;
    ci.ci_View[3] = 90;
    ci.ci_PageHeight = 90;
    ci.ci_PageWidth = 720;
    ci.ci_XDpi = ad->ad_DisplayScale[0];
    ci.ci_YDpi = ad->ad_DisplayScale[1];
    ci.ci_TextPen = -1;
    // The conditional applies to the whole && test: 0 when both conditions hold, otherwise -1.
    ci.ci_BackPen = wc->wc_ScreenFlags == 1 && p.dp_DispPrefs.dsp_WBColour == 0 ? 0 : -1;
    ci.ci_DefLeft = p.dp_ParPrefs.pp_Left;
    ci.ci_DefRight = p.dp_ParPrefs.pp_Right;
    ci.ci_DefFirst = p.dp_ParPrefs.pp_First;
    ci.ci_DefHotZone = p.dp_ParPrefs.pp_HotZone;
    ci.ci_DefSpare = p.dp_ParPrefs.pp_Reserved;
    ci.ci_DefFlags = pf_FormatFlags(0, &p.dp_ParPrefs);
    ci.ci_TabInterval = p.dp_DocPrefs.dp_TabInterval;
    ci.ci_DateFormat = p.dp_DocPrefs.dp_DateFormat;
    ci.ci_DateOrder = p.dp_DocPrefs.dp_DateOrder;
    ci.ci_Time24 = p.dp_DocPrefs.dp_TimeFormat;
    ci.ci_Columns = 1;
    ci.ci_FirstPage = 1;
    ci.ci_Layout[0] = 1;
    ci.ci_Layout[5] = 1;
    struct te *te = tei_Create(&ci, wc);
    if (!te) return nullptr;
    // With no owner, viewShift gives 0, 0 until te_Owner is set.
    te->te_Owner = te->te_LMaster = te->te_Body = nullptr;
    teda_InstallHooks(te, ad, 0);
    te->te_CaretFrom.cvals = &te->cvals;
    te->te_Flags |= flags;
    // Only a te made with TEF_STORY gets the hyphenation engine, and it starts active only if the
    // preferences turn it on.
    if (flags & TEF_STORY) {
        te->te_HyphRec = ad->ad_SpellEngine;
        te->teHyphInit = UBYTE(p.dp_HyPrefs.hy_On ? ad->ad_HyphActive : 0);
    }
    return te;
}

void ta_FreeSharedTE(struct te *te) { tei_Dispose(te); }
