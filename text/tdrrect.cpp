// Redrawing a rectangle of a text view: band by band through the window's band buffer, each band cleared, the
// desk filled beside and below the page, master pages and objects behind the text, the text lines, page-break
// lines and the page edge, then one blit into the window; afterwards the selection over the rectangle.
#include "text/tdraw.h"

#include "graphics/dbuf.h"
#include "objects/objdoc.h"
#include "objects/objdraw.h"
#include "pending/objects.h"
#include "sections/fields.h"
#include "sections/sections.h"
#include "stories/storycmds.h"
#include "plat/graphics.h"
#include "plat/stubs/glyphforge.h"

namespace {

// Most rows drawn per pass on the normal path; typing and driver output take all their rows at
// once.
constexpr LONG kBandRows = 50;

bool isPageTE(const struct te *te) { return !(te->te_Flags & (TEF_CELL | TEF_STORY)); }
// True for the PostScript and PDF drivers, which need no band buffer. The printer device is not
// included and goes through the buffer like the screen.
bool isOutput(const struct te *te) {
    return te->te_Printing && (te->te_OutputKind == TOUT_PS1 || te->te_OutputKind == TOUT_PS2 ||
                               te->te_OutputKind == TOUT_PDF);
}

UBYTE penByte(struct te *te, int i) {
    const struct PenInfo *pi = te->te_Window ? te->te_Window->wc_DrawInfo : nullptr;
    return pi ? pi->pi_StdPens[i] : UBYTE(i == 4 ? 0 : 1);
}

struct TECurValues *curValues(struct te *te) {
    return te->te_CaretFrom.cvals ? static_cast<struct TECurValues *>(te->te_CaretFrom.cvals) : &te->cvals;
}

// The result can be turned inside out when r and v do not meet, so the caller has to test it for
// being empty. Without sides, only top and bottom are cut.
void cutTo(WORD *r, const WORD *v, bool sides) {
    if (r[1] < v[1]) r[1] = v[1];
    if (r[3] > v[3]) r[3] = v[3];
    if (sides) {
        if (r[0] < v[0]) r[0] = v[0];
        if (r[2] > v[2]) r[2] = v[2];
    }
}

// The master pages under a body band: split at page boundaries, the right or left master per page.
void drawMasters(struct te *te, struct RastPort *rp, LONG x, LONG y, LONG width, LONG rows, LONG xunits) {
    if (!te->te_BodyOption || te->tePageHtSPix <= 0) return;
    const LONG total = *te->teTotHtPtr;
    LONG done = 0;
    while (done < rows && y + done < total) {
        const LONG vy = y + done;
        const LONG page = vy / te->tePageHtSPix;
        // A band never mixes two pages' masters. With pages of 800 rows, y 780 and 50 rows, 20
        // rows go to page 0 and 30 to page 1.
        LONG part = (page + 1) * te->tePageHtSPix - vy;
        if (part > rows - done) part = rows - done;
        // Pages count from 0, so an odd index takes the left master when the option is on and
        // there is one; otherwise te_Owner serves.
        struct te *m = (page & 1) && te->te_PageOption && te->te_LMaster ? te->te_LMaster : te->te_Owner;
        const bool skip = (te->te_FirstPageMode == 1 && page == 0) || (te->te_FirstPageMode == 2 && page != 0);
        if (m && m != te && !skip) {
            if (m->te_HasPageField && te->te_DrawMode != TDM_SPELL) {
                // the master's page numbers for this page, laid out with the master's height in the window
                const LONG top = *te->teTopValPtr, height = *te->teTotHtPtr;
                *te->teTotHtPtr = te_TotalHeight(m);
                // Runs between saving and restoring the body's scroll top and total height, so the
                // body's view keeps its own values.
                dtf_PageNumberText(m, page);
                stg_SetPageFields(m, page);
                *te->teTopValPtr = top;
                *te->teTotHtPtr = height;
            }
            // In this mode tdr_DrawAborted says no for the master, so its part is not cut short by
            // waiting keys.
            m->te_DrawMode = TDM_NOSTOP;
            m->te_DrawStopped = 0;
            // A master holds a single page, so the position is taken within the page; the rows
            // already done become the shift that places its text in the band.
            const LONG inPage = vy - page * te->tePageHtSPix;
            gob_app_DrawObjects(m, x, inPage, 0, 0, width, part);
            tdr_DrawRectLines(rp, m, width, part, x, inPage, xunits, tei_PixelToDocY(m, inPage), 0,
                              tei_PixelToDocY(m, done), nullptr, TDM_NOSTOP);
        }
        done += part;
    }
}

} // namespace

// Only TDM_FROMLINE can be interrupted. The keyboard is asked once: te_DrawStopped is 0 before
// asking, then 1 for stop or -1 for go on, and that answer holds until it is set to 0 again.
WORD tdr_DrawAborted(struct te *te) {
    if (te->te_DrawMode != TDM_FROMLINE) return 0;
    if (te->te_DrawStopped == 0) te->te_DrawStopped = WORD(te_KeysPending(te->te_Window) ? 1 : -1);
    return te->te_DrawStopped > 0 ? 1 : 0;
}

// Works out how much of the band lies on the page and fills the rest. The three results are stored
// before any early return, so a null rp serves for measuring alone.
void tdr_FillOutsidePage(struct RastPort *rp, struct te *te, LONG x, LONG y, LONG width, LONG rows,
                         LONG *pageWidth, LONG *pageRows, LONG *pageRight) {
    const LONG right = te->teRect[0] + te->tePageWdSPix - *te->teLftValPtr - 1;
    LONG pw = width;
    // With the page ending at column 499, x 400 and width 200, pw is 100 and columns 100 to 199 of
    // the buffer are desk.
    if (pw > right - x + 1) pw = right - x + 1;
    if (pw < 0) pw = 0;
    LONG pr = rows;
    const LONG bottom = te->teRect[1] + *te->teTotHtPtr - *te->teTopValPtr - 1;
    if (pr > bottom - y + 1) pr = bottom - y + 1;
    if (pr < 0) pr = 0;
    *pageWidth = pw;
    *pageRows = pr;
    *pageRight = right;
    if (!rp || !isPageTE(te) || tdr_DrawAborted(te)) return;
    SetAPen(rp, penByte(te, 4));
    SetDrMd(rp, JAM1);
    if (pw < width) RectFill(rp, pw, 0, width - 1, rows - 1);
    // Stops at the page's width, since the strip beside the page has already been filled over the
    // full height.
    if (pw > 0 && pr < rows) RectFill(rp, 0, pr, pw - 1, rows - 1);
}

void tdr_DrawPageLines(struct RastPort *rp, struct te *te, LONG x, LONG y, LONG pageWidth, LONG pageRows,
                       LONG width, LONG rows, LONG pageRight) {
    if (!isPageTE(te)) return;
    SetDrMd(rp, JAM1);
    SetAPen(rp, penByte(te, 3));
    if (pageWidth > 0 && pageRows > 0) {
        // These are inclusive window coordinates of the band. Its lower edge is the band's own,
        // and the page's end is passed separately as the first row past it.
        const WORD band[4] = {WORD(x), WORD(y), WORD(x + pageWidth - 1), WORD(y + rows - 1)};
        tdr_DrawGuides(rp, te, band, y + pageRows);
        // The guides leave their own pen set, so the line pen is chosen again for the page breaks.
        SetAPen(rp, penByte(te, 3));
        SetDrMd(rp, JAM1);
    }
    if (pageWidth > 0 && pageRows > 0 && te->tePageHtSPix > 0) {
        const LONG base = te->teRect[1] - *te->teTopValPtr;
        // k counts page ends from 1, as there is no break above the first page. With base 0, 800
        // rows per page and y 1650 it starts at 2; row 1599 is passed over and row 2399 comes
        // next.
        LONG k = (y - base + 1) / te->tePageHtSPix;
        if (k < 1) k = 1;
        for (;; ++k) {
            const LONG wy = base + k * te->tePageHtSPix - 1;
            if (wy >= y + pageRows) break;
            if (wy < y) continue;
            Move(rp, 0, wy - y);
            Draw(rp, pageWidth - 1, wy - y);
        }
    }
    // The edge is the first column right of the page. With no page in the band it is drawn only if
    // the band starts exactly at that column.
    if (pageRows > 0 && pageWidth < width && (pageWidth > 0 || x == pageRight + 1)) {
        Move(rp, pageWidth, 0);
        Draw(rp, pageWidth, pageRows - 1);
    }
}

// Moves the rest of the line within the window when characters are typed or deleted. TRUE tells
// the caller to blit the band as usual. FALSE, after a deletion, means the move has already
// covered the rectangle.
BOOL tdr_ShiftLineRest(struct te *te, WORD mode, const WORD *rect, LONG bandTop, LONG rows) {
    struct TECurValues *cv = curValues(te);
    struct TextLine *line = te->te_CaretFrom.Line;
    if (!line) return TRUE;
    const LONG col = line->tlColumn < TE_MAXCOLUMNS ? line->tlColumn : 0;
    const LONG colRight = te->te_ColRightPix[col];
    LONG src = 0, dst = 0, width = 0;
    BOOL answer = TRUE;
    // For typing, the text right of the caret moves by the typed width; this must come before the
    // caller blits the new characters over its old place.
    if (mode == TDM_TYPED && cv->cvDrawKind == 1) {
        src = rect[0];
        dst = src + cv->cvWidth;
        width = colRight - dst;
    } else if (mode == TDM_DELETED && cv->cvDrawKind == 3) {
        dst = rect[0];
        src = rect[2];
        if ((te->te_Flags & (TEF_CELL | TEF_STORY)) && te->te_Owner && dst < te->te_Owner->teRect[0]) {
            // src has to be changed first because it needs the old dst; both move equally, so the
            // shift distance stays the same.
            src += te->te_Owner->teRect[0] - dst;
            dst = te->te_Owner->teRect[0];
        }
        width = colRight - src;
        answer = FALSE;
    } else {
        return TRUE;
    }
    // The right limit is the nearest of the view's edge, the column's edge in the window and, for
    // cells and stories, the owner's edge.
    LONG limit = te->teRect[2];
    if (colRight - *te->teLftValPtr < limit) limit = colRight - *te->teLftValPtr;
    if ((te->te_Flags & (TEF_CELL | TEF_STORY)) && te->te_Owner && te->te_Owner->teRect[2] < limit)
        limit = te->te_Owner->teRect[2];
    // Both the source and the target must stay within the limit. With src 100, dst 108 and limit
    // 299, at most 192 columns are moved.
    if (dst + width - 1 > limit) width = limit - dst + 1;
    if (src + width - 1 > limit) width = limit - src + 1;
    if (width > 0 && te->te_RastPort)
        ClipBlit(te->te_RastPort, src, bandTop, te->te_RastPort, dst, bandTop, width, rows, 0xC0);
    return answer;
}

// Draws with text lines. A rectangle one pixel wide or high is dropped here, though tdr_UpdateArea
// accepts it for a page view.
void tdr_UpdateRect(struct te *te, const WORD *rectIn, WORD mode) {
    if (!te || rectIn[2] <= rectIn[0] || rectIn[3] <= rectIn[1]) return;
    tdr_UpdateArea(te, rectIn, mode, 1);
}

void tdr_UpdateArea(struct te *te, const WORD *rectIn, WORD mode, WORD lines) {
    if (!te || te->te_RedrawLock) return;
    WORD rect[4] = {rectIn[0], rectIn[1], rectIn[2], rectIn[3]};
    if (rect[2] < rect[0] || rect[3] < rect[1]) return;
    if (te->te_Flags & (TEF_CELL | TEF_STORY)) {
        if ((te->te_Flags & TEF_GREW) || mode == TDM_SPELL) return;
        // For a deletion the sides stay uncut, because tdr_ShiftLineRest takes the shift distance
        // from them and does its own cutting.
        if (te->te_Owner) cutTo(rect, te->te_Owner->teRect, !(mode == TDM_TYPING && curValues(te)->cvDrawKind == 3));
        if (rect[2] <= rect[0] || rect[3] <= rect[1]) return;
    }
    struct CTAppData *ad = te_AppData(te);
    struct RenderContext *rc = ad ? ad->ad_Render : nullptr;
    struct Window *win = te->te_Window ? te->te_Window->wc_Window : nullptr;
    struct RastPort *wrp = te->te_RastPort ? te->te_RastPort : (win ? win->RPort : nullptr);
    // no render context or no window port: no buffer, as below (the bands are skipped, step 6 runs)
    const bool noBuffer = !rc || (!wrp && !te->te_Printing);

    te->te_DrawMode = mode;
    LONG colX = 0, colW = 0, colXu = 0;
    if (mode == TDM_TYPING) {
        // the fast typing path: the typed characters, or the gap of a deleted one, over the saved background
        const UWORD kind = curValues(te)->cvDrawKind;
        if (kind == 1 || kind == 2) mode = TDM_TYPED;
        else if (kind == 3 || kind == 4) mode = TDM_DELETED;
        // From here mode says which part of typing is drawn, while te_DrawMode says that the
        // background is handled for the whole column area. The latter is set back at the end.
        te->te_DrawMode = TDM_SPELL;
        const LONG last = (te->teColumns > 1 ? (te->teColumns > TE_MAXCOLUMNS ? TE_MAXCOLUMNS : te->teColumns) : 1) - 1;
        // The area runs from the first column's left edge to the last column's right edge, so
        // later characters on the row can reuse the background.
        colX = te->te_ColLeftPix[0] - te->teRect[0];
        colXu = PixelsToUnitsX(&te->te_DPI, WORD(colX));
        colW = te->te_ColRightPix[last] - te->te_ColLeftPix[0] + 1;
    }

    // x and y are document pixels: the scroll position plus the distance from the view's corner.
    LONG x = *te->teLftValPtr + rect[0] - te->teRect[0];
    LONG y = *te->teTopValPtr + rect[1] - te->teRect[1];
    const LONG xunits = PixelsToUnitsX(&te->te_DPI, WORD(x));
    LONG rows = rect[3] - rect[1] + 1;
    const LONG width = rect[2] - rect[0] + 1;
    // The loop moves y, rows and bandTop on, and the object selection afterwards still needs the
    // starting values.
    const LONG keptY = y, keptTop = rect[1], keptRows = rows;
    LONG bandTop = rect[1];
    const bool output = isOutput(te);
    const struct DbufView view = {ad && ad->ad_CurTE ? ad->ad_CurTE->te_DrawMode : te->te_DrawMode, te->te_BackPen};

    bool stopped = false;
    while (rows > 0 && !noBuffer) {
        const LONG yunits = tei_PixelToDocY(te, y);
        // Normally 120 rows are asked for as 50, 50 and 20, but the buffer has the last word on
        // the height.
        LONG band = output ? rows : (te->te_DrawMode != TDM_SPELL && rows > kBandRows ? kBandRows : rows);
        struct RastPort *rp = nullptr;
        bool saved = false;
        int locks = 0;
        LONG offset = 0;   // of the rectangle in the buffer
        if (!output) {
            if (te->te_DrawMode == TDM_SPELL) {
                struct RastPort *crp = nullptr;
                const LONG first = dbuf_RefreshArea(rc, &view, colX, y, colW, -band, &crp);
                if (first == 0) break;   // no buffer
                ++locks;
                // With freshly drawn rows the buffer starts at the column's left edge, so the
                // rectangle lies further in: colX 20 and x 50 give 30.
                if ((mode == TDM_TYPED || mode == TDM_DELETED) && first >= 1 && colX < x) offset = x - colX;
            }
            const LONG got = dbuf_RefreshArea(rc, &view, x, y, width, band, &rp);
            if (got == 0) {
                while (locks-- > 0) dbuf_Unlock(rc);
                break;   // no buffer: nothing more is drawn
            }
            ++locks;
            // A negative answer means the background is already in the buffer; its size is the
            // band's height, and masters and objects are skipped.
            saved = got < 0;
            band = saved ? -got : got;
            if (band > rows) band = rows;
        }
        LONG pw = width, pr = band, pright = 0;
        bool aborted = true;
        do {
            // A saved background or driver output gets no desk fill, but the page's extent is
            // still needed for the lines drawn later.
            if (saved || output) tdr_FillOutsidePage(nullptr, te, rect[0], bandTop, width, band, &pw, &pr, &pright);
            else tdr_FillOutsidePage(rp, te, rect[0], bandTop, width, band, &pw, &pr, &pright);
            if (tdr_DrawAborted(te)) break;
            if (!saved) {
                const bool col = te->te_DrawMode == TDM_SPELL;
                drawMasters(te, rp, col ? colX : x, y, col ? colW : width, band, col ? colXu : xunits);
                if (tdr_DrawAborted(te)) break;
                if (mode != TDM_SPELL && isPageTE(te))
                    gob_app_DrawObjects(te, col ? colX : x, y, 0, 0, col ? colW : width, band);
                if (tdr_DrawAborted(te)) break;
            }
            // A deletion draws no text at all: the bare background is prepared and
            // tdr_ShiftLineRest closes the gap.
            if (mode == TDM_TYPED) tdr_DrawTypedChars(te, rp, offset);
            else if (mode != TDM_DELETED && lines) tdr_DrawRectLines(rp, te, width, band, x, y, xunits, yunits, 0, 0, nullptr, mode);
            if (tdr_DrawAborted(te)) break;
            if (!output) tdr_DrawPageLines(rp, te, rect[0], bandTop, pw, pr, width, band, pright);
            aborted = false;
        } while (false);
        // keys waiting: the rest counts as done, and a half-drawn band stays off screen
        if (aborted) {
            // Makes the subtraction below end at 0, which leaves the loop while still releasing
            // the locks.
            rows = band;
            stopped = true;
        }
        else if (!output && !te->te_Printing && tdr_ShiftLineRest(te, mode, rect, bandTop, band))
            ClipBlit(rp, offset, 0, wrp, rect[0], bandTop, width, band, 0xC0);
        rows -= band;
        y += band;
        bandTop += band;
        if (!(te->te_Printing && (te->te_OutputKind == TOUT_PS1 || te->te_OutputKind == TOUT_PS2)))
            while (locks-- > 0) dbuf_Unlock(rc);
    }

    if (!te->te_Printing) {
        if (te->te_CaretMode == 1 && !(te->te_Flags & TEF_VIEWDRAW)) {
            WORD old[4] = {te->teRect[0], te->teRect[1], te->teRect[2], te->teRect[3]};
            const LONG oldTop = *te->teTopValPtr, oldLeft = *te->teLftValPtr;
            // The view is narrowed to the redrawn rectangle so that the selection is drawn there
            // alone. The scroll values move by the same amounts, so text keeps its window
            // position: a top edge going from 20 to 70 adds 50 to the scroll top.
            for (int i = 0; i < 4; ++i) te->teRect[i] = rect[i];
            *te->teTopValPtr += rect[1] - old[1];
            *te->teLftValPtr += rect[0] - old[0];
            tcr_DrawSelection(te, &te->te_CaretFrom, &te->te_CaretTo);
            for (int i = 0; i < 4; ++i) te->teRect[i] = old[i];
            *te->teTopValPtr = oldTop;
            *te->teLftValPtr = oldLeft;
        }
        if (isPageTE(te)) {
            gob_app_DrawSelection(te, x, keptY, rect[0], keptTop, width, keptRows);
            if (!(te->te_Flags & TEF_VIEWDRAW)) gob_app_DrawEditRect(ad, rect);
        }
    }
    // The typing path's setting must not outlast this call.
    if (te->te_DrawMode == TDM_SPELL) te->te_DrawMode = TDM_NOSTOP;
    // what a stop left undrawn is stale until the whole view has been drawn once more
    if (stopped) te->te_ViewStale = 1;
    else if (!noBuffer && rect[0] <= te->teRect[0] && rect[1] <= te->teRect[1] && rect[2] >= te->teRect[2] &&
             rect[3] >= te->teRect[3])
        te->te_ViewStale = 0;
}
