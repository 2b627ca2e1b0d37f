// Story tes after an edit: the caret placed against the page view that shows its frame, and the redraw frame
// by frame through that view.
#include "text/tdraw.h"

#include "stories/storycmds.h"
#include "pending/styles.h"
#include "styles/markers.h"
#include "text/tlist.h"

using text_list::lastLine;

namespace {

// Draws a rectangle of the story through its view te.
void drawThroughView(struct te *te, struct te *view, WORD *r, WORD mode) {
    // Clipping changes the caller's r in place, and a rectangle with nothing left inside the view
    // draws nothing.
    if (!tg_ClipToView(view, r)) return;
    view->te_Flags |= TEF_VIEWDRAW;
    tdr_UpdateRect(te, r, mode);
    view->te_Flags &= ~TEF_VIEWDRAW;
}

} // namespace

// Scrolls the owner view until the caret's line and column show, then stores the caret's position.
// Without a line or an owner the caret stays as it was.
void tg_PlaceStoryCaret(struct te *te, struct TextCaret *caret) {
    struct TextLine *line = caret->Line;
    struct te *view = te->te_Owner;
    if (!line || !view) return;
    const UWORD frame = te->te_CurFrame;
    // The rectangle and scroll values read below must belong to the line's frame, so it is
    // selected first; the caller's frame comes back at the end.
    stg_SetFrame(te, line->tlFrame);
    const LONG base = te->teRect[1] - *te->teTopValPtr;
    const LONG top = base + tei_DocYToPixel(te, line->tlYOff);
    const LONG bottom = base + tei_DocYToPixel(te, line->tlYOff + line->tlLineHt - 1);
    LONG dy = 0, dx = 0, x = 0;
    // The top edge is tested first, so a line taller than the view is aligned by its top when that
    // lies above the view.
    if (top < view->teRect[1]) dy = top - view->teRect[1];
    else if (bottom > view->teRect[3]) dy = bottom - view->teRect[3];
    tcr_CaretToPoint(te, caret, &x, nullptr, nullptr);
    // Sideways scrolling leaves 40 pixels of room: with the view's right edge at 600 and x at 610,
    // dx is 50 and the caret ends at 560.
    if (x < view->teRect[0]) dx = x - 40 - view->teRect[0];
    else if (x > view->teRect[2]) dx = x + 40 - view->teRect[2];
    const bool selecting = te->te_CaretMode == 1;
    if (!selecting) view->te_Flags |= TEF_VIEWDRAW;
    if (dx || dy) vs_ScrollBy(view, -1, -1, dx, dy);
    view->te_Flags &= ~TEF_VIEWDRAW;
    stg_SetFrame(te, line->tlFrame);
    if (dx || dy) {
        struct CTAppData *ad = te_AppData(te);
        bp_DrawRulerMarkers(te->te_Window, ad, ad ? &ad->ad_Layout.dl_HRulerMarkBox : nullptr);
    }
    // x was measured before the scroll, so dx is taken off by hand, while the rows are measured
    // afresh after it.
    caret->cx = x - dx;
    tcr_LineYSpan(te, line, &caret->cy1, &caret->cy2);
    if (caret->cy2 > te->teRect[3]) caret->cy2 = te->teRect[3];
    stg_SetFrame(te, frame);
}

// Redraws from the te's current frame up to last's frame, or to the story's last line when last is
// null. With TEF_GREW set it only places the caret and clears TEF_SHOWCARET.
void tg_RedrawStoryLines(struct te *te, struct TextLine *line, struct TextLine *last) {
    if (!(te->te_Flags & TEF_STORY) || !line) return;
    struct te *view = te->te_Owner;
    tg_PlaceCaret(te, &te->te_CaretFrom);
    if (!(te->te_Flags & TEF_GREW) && view) {
        if (!last) last = lastLine(te);
        for (ULONG f = te->te_CurFrame; last && f <= last->tlFrame; ++f) {
            if (te_KeysPending(te->te_Window)) break;
            stg_SetFrame(te, UWORD(f));
            WORD r[4];
            if (f == line->tlFrame && tg_LineRect(te, line, r)) {
                drawThroughView(te, view, r, TDM_NOSTOP);
                te->te_CurFrame = 0xFFFF;   // re-selected below
                stg_SetFrame(te, UWORD(f));
            }
            WORD below[4] = {te->teRect[0], te->teRect[1], te->teRect[2], te->teRect[3]};
            // In the line's own frame the area starts at the line's top, leaving the rows above
            // alone; other frames are drawn whole.
            if (f == line->tlFrame) {
                LONG top = 0, bottom = 0;
                tcr_LineYSpan(te, line, &top, &bottom);
                if (top > below[1]) below[1] = WORD(top);
            }
            drawThroughView(te, view, below, TDM_FROMLINE);
        }
        view->te_DrawStopped = 0;
        // The caret is drawn in complement mode, so it comes after the frames, whose drawing would
        // otherwise cover it.
        if (te->te_Flags & TEF_SHOWCARET) {
            te->te_Flags &= ~TEF_SHOWCARET;
            struct TextCaret *c = &te->te_CaretFrom;
            if (c->Line) {
                stg_SetFrame(te, c->Line->tlFrame);
                tcr_CaretToPoint(te, c, &c->cx, &c->cy1, &c->cy2);
                tg_DrawCaretLine(te);
            }
        }
    }
    te->te_Flags &= ~TEF_SHOWCARET;
}
