// The lines below an edited paragraph that moved: their pixels are moved in the window instead of drawn again.
// A line's glyphs are placed by its baseline alone when a pixel is a whole number of units, so moving the rows
// of its old place by its baseline's shift gives what drawing it afresh gives; a row of its new place that the
// moved rows do not reach holds none of its ink (a line's ink stays inside its rows) and gets the background.
// A line's rows end above the next line's first: a row two lines share moves with the lower one.
#include "text/tdraw.h"
#include "text/tlist.h"

#include "app/window.h"
#include "objects/objdraw.h"
#include "pending/objects.h"
#include "plat/graphics.h"
#include "plat/layers.h"

#include <algorithm>
#include <vector>

using text_list::lastLine;
using text_list::nextLine;

namespace {

LONG unitsPerPixel(const struct te *te) {
    return te->te_YDpi > 0 && 720 % te->te_YDpi == 0 ? 720 / te->te_YDpi : 0;
}

// What else is drawn over the body's lines would not move with them: a second column, master-page text below
// the header band (objects and their text wrap are asked about the rows that move). Pixels must be exact
// multiples of units so that a shift is a whole row count.
bool canMove(struct te *te) {
    const LONG k = unitsPerPixel(te);
    if (!k || (te->te_PageHeight > 0 && te->te_PageHeight % k) || te->te_PageHeight <= 0) return false;
    if (te->te_Flags & (TEF_STORY | TEF_CELL)) return false;
    if (te->teColumns > 1 || te->te_ViewStale || !te->te_RastPort) return false;
    struct CTAppData *ad = te_AppData(te);
    if (!ad || !te->te_Window || !te->te_Window->wc_Window) return false;
    for (struct te *m : {te->te_Owner, te->te_LMaster}) {
        struct TextLine *l = m ? lastLine(m) : nullptr;
        if (l && l->tlYOff + l->tlLineHt > te->teTopMargin + te->teHdrMargin) return false;
    }
    return true;
}

LONG viewBase(struct te *te) { return te->teRect[1] - *te->teTopValPtr; }
LONG rowOf(struct te *te, LONG y) { return viewBase(te) + tei_DocYToPixel(te, y); }

// A horizontal guide edge lies on the first or last row of a page's text band: a line touching one is drawn.
bool touchesGuide(struct te *te, LONG top, LONG bottom) {
    struct CTAppData *ad = te_AppData(te);
    if (!ad || (!ad->ad_GuideBoxes && !(ad->ad_GuideFlags & GUIDEF_SHOW))) return false;
    const LONG ph = te->te_PageHeight;
    const LONG page = (tei_PixelToDocY(te, top - viewBase(te))) / ph;
    // a shown ruler guide's row on this page or the next ones
    if (ad->ad_GuideFlags & GUIDEF_SHOW)
        for (struct MinNode *n = ad->ad_GuideLists[0].pl_List.mlh_Head; n && n->mln_Succ; n = n->mln_Succ) {
            const LONG pos = *reinterpret_cast<const LONG *>(reinterpret_cast<const struct Node *>(n)->ln_Name);
            for (LONG p = page - 1; p <= page + 1; ++p) {
                if (p < 0) continue;
                const LONG row = rowOf(te, p * ph + pos) - 1;
                if (top <= row + 1 && bottom >= row - 2) return true;
            }
        }
    if (!ad->ad_GuideBoxes) return false;
    for (LONG p = page - 1; p <= page + 1; ++p) {
        if (p < 0) continue;
        for (LONG e : {te->teBodyTop, te->teBodyTop2, te->teBodyBot, te->teBodyBot2}) {
            const LONG row = rowOf(te, p * ph + e);
            if (top <= row + 1 && bottom >= row - 2) return true;
        }
    }
    return false;
}

} // namespace

void tg_RecordLinesBelow(struct te *te, struct TextLine *paraLine, struct TGLinesBelow *was) {
    was->lb_Count = -1;
    if (!te || !paraLine || !canMove(te)) return;
    struct TextLine *L = paraLine;
    for (struct TextLine *n; (n = nextLine(L)) && n->tlPara == L->tlPara;) L = n;
    was->lb_Top = *te->teTopValPtr;
    was->lb_ParaBottom = L->tlYOff + L->tlLineHt;
    LONG count = 0;
    for (struct TextLine *l = nextLine(L); l; l = nextLine(l)) {
        if (rowOf(te, l->tlYOff) > te->teRect[3]) break;
        if (count == TG_BELOW_MAX) return;   // too many to keep: drawn as before
        was->lb_Lines[count++] = {l->tlPara, l->tlDataOff, l->tlYOff, l->tlBytes, l->tlLineHt, l->tlColumn};
    }
    was->lb_Count = count;
}

namespace {

struct Moved {
    LONG oldTop, oldBottom, newTop, newBottom, shift;
    bool source;   // its old rows are on screen and may be moved
};

} // namespace

BOOL tg_MoveLinesBelow(struct te *te, struct TextLine *paraLast, const struct TGLinesBelow *was, WORD restMode) {
    if (!te || !paraLast || !was || was->lb_Count <= 0 || *te->teTopValPtr != was->lb_Top || !canMove(te))
        return FALSE;
    const LONG vt = te->teRect[1], vb = te->teRect[3];
    const LONG base = viewBase(te);
    auto span = [&](LONG y, LONG ht, LONG *top, LONG *bottom) {
        *top = base + tei_DocYToPixel(te, y);
        *bottom = base + tei_DocYToPixel(te, y + ht - 1);
    };
    // A row that holds the end of one line and the start of the next is the lower line's: its ascenders
    // reach there, the upper line's descenders do not. A line's own rows end above the next line's first.
    auto owned = [&](LONG y, LONG ht, LONG nextY, LONG *top, LONG *bottom) {
        span(y, ht, top, bottom);
        if (nextY >= 0) *bottom = std::min(*bottom, base + tei_DocYToPixel(te, nextY) - 1);
    };
    // the recorded lines, found again in order after the paragraph; a line fitted anew is drawn as before
    std::vector<Moved> moved;
    moved.reserve(size_t(was->lb_Count) + 8);
    struct TextLine *l = nextLine(paraLast);
    for (LONG i = 0; i < was->lb_Count; ++i, l = nextLine(l)) {
        const struct TGLineWas &w = was->lb_Lines[i];
        if (!l || l->tlPara != w.lw_Para || l->tlDataOff != w.lw_DataOff || l->tlBytes != w.lw_Bytes ||
            l->tlLineHt != w.lw_Ht || l->tlColumn != w.lw_Column)
            return FALSE;
        if (l->tlYOff == w.lw_Y) continue;
        Moved m{};
        const struct TextLine *n = nextLine(l);
        owned(w.lw_Y, w.lw_Ht, i + 1 < was->lb_Count ? was->lb_Lines[i + 1].lw_Y : -1, &m.oldTop, &m.oldBottom);
        owned(l->tlYOff, l->tlLineHt, n ? n->tlYOff : -1, &m.newTop, &m.newBottom);
        m.shift = tei_DocYToPixel(te, l->tlYOff + l->tlBaseLine) - tei_DocYToPixel(te, w.lw_Y + l->tlBaseLine);
        m.source = m.oldTop >= vt && m.oldBottom <= vb && !touchesGuide(te, m.oldTop, m.oldBottom) &&
                   !touchesGuide(te, m.newTop, m.newBottom);
        moved.push_back(m);
    }
    // lines that come into the view from below it: drawn
    for (; l; l = nextLine(l)) {
        Moved m{};
        span(l->tlYOff, l->tlLineHt, &m.newTop, &m.newBottom);
        if (m.newTop > vb) break;
        m.oldTop = m.newTop;
        m.oldBottom = m.newBottom;
        m.source = false;
        moved.push_back(m);
    }
    bool down = false, up = false;
    for (const Moved &m : moved) (m.shift > 0 ? down : up) |= m.shift != 0 && m.source;
    if (down && up) return FALSE;

    LONG paraTop, paraBottom, oldParaTop, oldParaBottom;
    span(paraLast->tlYOff, paraLast->tlLineHt, &paraTop, &paraBottom);
    span(was->lb_ParaBottom - 1, 1, &oldParaTop, &oldParaBottom);
    // from below the rows the paragraph's last line is drawn in (the caret's line: the caret's rows)
    WORD drawn[4];
    const LONG r0 = std::max(vt, tg_LineRect(te, paraLast, drawn) ? LONG(drawn[3]) + 1 : paraBottom + 1);
    LONG r1 = std::min(vb, oldParaBottom);
    for (const Moved &m : moved) r1 = std::max(r1, std::min(vb, std::max(m.oldBottom, m.newBottom)));
    if (r1 < r0) return TRUE;
    if (gob_app_ObjectsInRows(te, r0, r1 - r0 + 1)) return FALSE;   // an object there would not move with them
    // each row: 1 as it is, 0 drawn, 2 the background only
    std::vector<UBYTE> rows(size_t(r1 - r0 + 1), 1);
    auto mark = [&](LONG a, LONG b, UBYTE v) {
        for (LONG y = std::max(a, r0); y <= std::min(b, r1); ++y) rows[size_t(y - r0)] = v;
    };
    mark(r0, oldParaBottom, 0);
    for (const Moved &m : moved) {
        mark(m.oldTop, m.oldBottom, 0);
        mark(m.newTop, m.newBottom, 0);
    }
    const LONG pageRight0 = te->teRect[0] + te->tePageWdSPix - *te->teLftValPtr;
    const LONG left = te->teRect[0], right = std::min<LONG>(pageRight0, te->teRect[2]);
    if (right < left) return FALSE;
    // moving down takes the lowest line first, so no line's old rows are covered before they are moved
    const size_t n = moved.size();
    for (size_t k = 0; k < n; ++k) {
        const Moved &m = moved[down ? n - 1 - k : k];
        if (!m.source) continue;
        const LONG top = std::max({m.oldTop + m.shift, m.newTop, vt});
        const LONG bottom = std::min({m.oldBottom + m.shift, m.newBottom, vb});
        if (top <= bottom)
            ClipBlit(te->te_RastPort, left, top - m.shift, te->te_RastPort, left, top, right - left + 1,
                     bottom - top + 1, 0xC0);
        mark(m.newTop, m.newBottom, 2);
        mark(top, bottom, 1);
    }
    struct Window *win = te->te_Window->wc_Window;
    if (win->WLayer && (win->WLayer->Flags & LAYERREFRESH)) {
        // part of the window was covered: what was moved is not known to be right
        tdr_UpdateRect(te, te->teRect, TDM_NOSTOP);
        return TRUE;
    }
    for (LONG y = r0; y <= r1;) {
        const UBYTE v = rows[size_t(y - r0)];
        LONG e = y;
        while (e < r1 && rows[size_t(e + 1 - r0)] == v) ++e;
        const WORD rect[4] = {WORD(left), WORD(y), WORD(right), WORD(e)};
        if (v == 0) {
            tdr_UpdateArea(te, rect, restMode, 1);
            if (te->te_DrawStopped > 0) te->te_ViewStale = 1;
        } else if (v == 2) {
            tdr_UpdateArea(te, rect, TDM_NOSTOP, 0);
        }
        y = e + 1;
    }
    return TRUE;
}
