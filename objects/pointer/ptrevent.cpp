// The pointer tool's event route: a press begins tracking (the window also asked for moves and ticks), moves
// and ticks step it (scrolling while the pointer is outside the view), a release or the window going inactive
// ends it. The end hands a text-tool rectangle to the number summing, queues the settings page a double click
// asked for, or lets the text flow again round what changed.
#include "objects/pointer.h"

#include "app/cmd.h"
#include "app/pointer.h"
#include "app/scroll.h"
#include "app/window.h"
#include "graphics/render.h"
#include "gui/numsum.h"
#include "objects/drag.h"
#include "objects/holder.h"
#include "text/mouse.h"
#include "text/tdraw.h"
#include "text/te.h"

#include "plat/intuition.h"

namespace {

constexpr UBYTE kModeText = 0, kModeSum = 4, kModeTool = 5;
constexpr WORD kDrawingTool = 8;
constexpr ULONG kFrameSettings = 321, kObjectSettings = 122;
constexpr LONG kPointerText = 3;

// What one event needs, gathered afresh by ptr_HandleEvent; whatever must outlast the event lives
// in the input state it points to.
struct Track {
    struct ObjectHandlerData *data;
    struct PointerInputState *input;
    struct CTAppData *ad;
    struct RenderContext *rc;
    struct WinContext *wc;
    struct DragState *drag;
    struct te *te;
};

struct Window *windowOf(struct WinContext *wc) { return wc ? wc->wc_Window : nullptr; }

void caret(Track &t) {
    if (t.te) tcr_ToggleInsertCaret(t.te);
}

// Declared ahead because beginTracking and step can both end the drag early through cancelEnds.
void endTracking(Track &t, struct IntuiMessage *im);

// The right button with the drawing tool ends a polygon's tracking at once.
bool cancelEnds(Track &t) {
    return t.ad->ad_ObjectMode == kDrawingTool && t.drag && (t.drag->ds_Flags & DSF_CANCELLED) &&
           (t.input->pis_State & PIS_TRACKING);
}

void beginTracking(Track &t, struct IntuiMessage *im, UBYTE mode) {
    t.input->pis_Mode = mode;
    if (mode == kModeText) {
        // Text presses are not tracked here: with the bit clear, ptr_HandleEvent ignores the
        // moves, ticks and release that follow.
        t.input->pis_State &= UWORD(~PIS_TRACKING);
        return;
    }
    // Cleared before the tool sees the press, so whatever these bits say at the end belongs to
    // this drag and not the one before.
    t.input->pis_State &= UWORD(~(PIS_RELEASEDIN | PIS_KEEPTRACKING));
    caret(t);
    ms_MoveRulerMarkers(t.wc, -1, 0);
    ptr_HandleTool(t.wc, t.data, im);
    if (struct Window *w = windowOf(t.wc)) {
        // Saved before the flags are widened, so endTracking can restore them exactly.
        if (t.te) t.te->te_SavedIDCMP = w->IDCMPFlags;
        ModifyIDCMP(w, w->IDCMPFlags | PTR_TRACKIDCMP);
        t.input->pis_State |= PIS_IDCMPWIDENED;
    }
    ms_MoveRulerMarkers(t.wc, -1, 0);
    t.input->pis_ScrollStep = {0, 0};
    t.input->pis_LastMouse = {im->MouseX, im->MouseY};
    // Set ahead of the cancelEnds test, which answers false while the bit is clear.
    t.input->pis_State |= PIS_TRACKING;
    if (cancelEnds(t)) endTracking(t, im);
}

void step(Track &t, struct IntuiMessage *im) {
    struct PointerInputState *in = t.input;
    if (im->Class == IDCMP_MOUSEMOVE && t.te) {
        // Local copies, because tms_EdgeSpeed takes the address; the message must keep the real
        // position for the tool call further down.
        LONG x = im->MouseX, y = im->MouseY;
        // Moves only set the speed and the ticks do the scrolling, so a pointer held still outside
        // the view goes on scrolling. The vertical speed is in lines, the horizontal one in plain
        // distance.
        in->pis_ScrollStep.y = tms_EdgeSpeed(&y, t.te->teRect[1], t.te->teRect[3], 0, 8);
        in->pis_ScrollStep.x = tms_EdgeSpeed(&x, t.te->teRect[0], t.te->teRect[2], 3, 128);
    }
    if (im->Class == IDCMP_INTUITICKS && (in->pis_ScrollStep.x || in->pis_ScrollStep.y) && t.te) {
        ptr_HandleTool(t.wc, t.data, nullptr);
        LONG dx = 0, dy = 0;
        if (ptr_AutoScroll(in, t.te, &dx, &dy)) {
            // the view moved under a pointer that stood still: the drag follows to where it now points
            in->pis_Dev.x += dx;
            in->pis_Dev.y += dy;
            // Worked out from the whole device position and not by adding a converted step, so
            // rounding does not build up over many ticks. At a resolution of 72, device 36 gives
            // 360. The test guards the division.
            if (t.rc->rc_XRes > 0) in->pis_Doc.x = geo_MulDivRound(in->pis_Dev.x, 720, t.rc->rc_XRes);
            if (t.rc->rc_YRes > 0) in->pis_Doc.y = geo_MulDivRound(in->pis_Dev.y, 720, t.rc->rc_YRes);
            // The tool is given a copy of the tick dressed as a move, and the caller's message
            // stays as it was.
            struct IntuiMessage moved = *im;
            moved.Class = IDCMP_MOUSEMOVE;
            ptr_HandleTool(t.wc, t.data, &moved);
            if (cancelEnds(t)) endTracking(t, im);
            // The tick has been delivered as a move already. When the view could not scroll,
            // control falls through and the tool gets the tick itself.
            return;
        }
    }
    ptr_HandleTool(t.wc, t.data, im);
    if (cancelEnds(t)) endTracking(t, im);
}

void endTracking(Track &t, struct IntuiMessage *im) {
    struct PointerInputState *in = t.input;
    // The bit makes the restore happen once per widening. Without a text view there are no saved
    // flags, and just the tracking bits are taken off.
    if (in->pis_State & PIS_IDCMPWIDENED) {
        in->pis_State &= UWORD(~PIS_IDCMPWIDENED);
        if (struct Window *w = windowOf(t.wc)) ModifyIDCMP(w, t.te ? t.te->te_SavedIDCMP : w->IDCMPFlags & ~PTR_TRACKIDCMP);
    }
    // Only this class counts as a release inside; after the other two, no numbers are summed and
    // no release time is noted.
    if (im->Class == IDCMP_GADGETUP) in->pis_State |= PIS_RELEASEDIN;
    if (in->pis_Mode == kModeSum) {
        ptr_HandleTool(t.wc, t.data, im);
        if (in->pis_State & PIS_RELEASEDIN) {
            LONG rect[4];
            ptr_DragRect(t.wc, rect);
            bst_SumNumbers(t.wc, rect);
        }
        ms_SetPointer(t.wc, kPointerText);
        caret(t);
    } else if (in->pis_Mode == kModeTool) {
        // The answer picks what follows: above 0 opens a settings page, 8 being the frame's; 0
        // lets the text flow again if there was damage; below 0 just toggles the caret.
        const LONG r = ptr_HandleTool(t.wc, t.data, im);
        if (r > 0) {
            // Queued and not run here, so the rest of this function finishes before the settings
            // page comes up.
            cmd_Defer(t.wc, r == 8 ? kFrameSettings : kObjectSettings, 0, 0, 0);
        } else if (r == 0) {
            if (t.te && t.drag && (t.drag->ds_Flags & DSF_DAMAGE)) {
                const struct Rect32 &d = t.drag->ds_Damage;
                // The band is the damage's vertical extent: y 100 with height 50 flows again from
                // 100 to 150.
                tms_RewrapBand(t.te, d.y, d.y + d.h, 1, d.x);
            }
        } else {
            caret(t);
        }
    }
    // The bit is dropped as the colour goes back, so a second pass through here does not set it
    // again.
    if (in->pis_State & PIS_RESTORECOLOUR) {
        in->pis_State &= UWORD(~PIS_RESTORECOLOUR);
        tms_SetPenRGB(t.wc, 2, 18, 0, in->pis_SavedColour);
    }
    if (in->pis_State & PIS_RELEASEDIN) CurrentTime(&t.ad->ad_ReleaseSecs, &t.ad->ad_ReleaseMicros);
    // When the tool has set PIS_KEEPTRACKING, the drag goes on past this release: moves still
    // reach step, and the next release comes here again.
    if (!(in->pis_State & PIS_KEEPTRACKING)) in->pis_State &= UWORD(~PIS_TRACKING);
}

} // namespace

// Answers 1 only if the view moved, with the distance really covered in dx and dy, which may be
// less than the step asked for.
LONG ptr_AutoScroll(struct PointerInputState *input, struct te *te, LONG *dx, LONG *dy) {
    if (dx) *dx = 0;
    if (dy) *dy = 0;
    if (!te || !te->teTopValPtr || !te->teLftValPtr || !te->teTotHtPtr || !te->teDspHtPtr || !te->teTotWdPtr ||
        !te->teDspWdPtr)
        return 0;
    // Stopping at a limit also zeroes the step, so later ticks leave that axis alone until a move
    // sets a new speed. The lower limit is tested last: with a total of 300 and 400 shown, most is
    // -100, and the position still ends at 0.
    auto clamp = [](LONG pos, LONG most, LONG &step) {
        if (pos > most) {
            pos = most;
            step = 0;
        }
        if (pos < 0) {
            pos = 0;
            step = 0;
        }
        return pos;
    };
    const LONG top = *te->teTopValPtr, left = *te->teLftValPtr;
    // From 480 with a step of 2 lines of 16, the target is 512; if the most is 500 the view stops
    // there, having moved 20.
    const LONG newTop = clamp(top + input->pis_ScrollStep.y * te->te_LineStep, *te->teTotHtPtr - *te->teDspHtPtr,
                              input->pis_ScrollStep.y);
    const LONG newLeft = clamp(left + input->pis_ScrollStep.x, *te->teTotWdPtr - *te->teDspWdPtr,
                               input->pis_ScrollStep.x);
    if (newTop == top && newLeft == left) return 0;
    vs_ScrollBy(te, -1, -1, newLeft - left, newTop - top);
    if (dx) *dx = newLeft - left;
    if (dy) *dy = newTop - top;
    return 1;
}

// Answers -2 on every path, whether or not the event was used.
LONG ptr_HandleEvent(struct ObjectHandlerData *data, struct IntuiMessage *im) {
    if (!data || !im || !data->ohd_Document || !data->ohd_Input) return -2;
    struct CTAppData *ad = data->ohd_Document;
    struct RenderContext *rc = ad->ad_Render;
    if (!rc) return -2;
    Track t = {data, data->ohd_Input, ad, rc, rc->rc_Window, static_cast<struct DragState *>(rc->rc_DragState),
               data->ohd_Input->pis_TE};
    const bool tracking = t.input->pis_State & PIS_TRACKING;
    switch (im->Class) {
    case IDCMP_GADGETDOWN:
        // A press during a drag is ignored, so the saved window flags are not overwritten with the
        // widened ones.
        if (tracking) break;
        // A nonzero object mode decides first; the qualifier is looked at only in mode 0.
        beginTracking(t, im, ad->ad_ObjectMode != 0 ? kModeTool : (im->Qualifier & 0x10) ? kModeSum : kModeText);
        break;
    case IDCMP_MOUSEMOVE:
        if (!tracking) break;
        step(t, im);
        // Updated after the step, so during it the tool can still compare with the position
        // before.
        t.input->pis_LastMouse = {im->MouseX, im->MouseY};
        break;
    case IDCMP_INTUITICKS:
        if (tracking) step(t, im);
        break;
    case IDCMP_MOUSEBUTTONS:
    case IDCMP_GADGETUP:
    case IDCMP_INACTIVEWINDOW:
        if (tracking) endTracking(t, im);
        break;
    default: break;
    }
    return -2;
}
