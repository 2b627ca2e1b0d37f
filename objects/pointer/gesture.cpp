// The view gestures of every document window: right Amiga and drag scrolls the view with the hand; a click with
// right Alt zooms in a step, with right Shift as well out a step, about the pointer.
#include "app/cmd.h"
#include "app/dispatch.h"
#include "app/handlers.h"
#include "app/pointer.h"
#include "app/scroll.h"
#include "app/window.h"
#include "objects/group.h"
#include "text/tdraw.h"

#include "plat/intuition.h"
#include "plat/keymap.h"
#include "plat/stubs/qvshell.h"

namespace {

enum { kHandDrag = 1, kZoomOut = 2, kZoomIn = 3 };

// Lives from the press to the release, hung on the handler's wh_Data; a null wh_Data means no
// gesture is running.
struct ViewGesture {
    WORD       vg_Kind;
    // The text view current at the press. It is kept so that scrolling and the caret toggles stay
    // with one view even if ad_CurTE changes meanwhile.
    struct te *vg_TE;
    // Where the pointer was at the last event; set and used for the hand drag only.
    LONG       vg_LastX, vg_LastY;
};

struct MemPool *poolOf(struct WinContext *wc) { return &wc->wc_GUI.gui_Pool; }

// The zoom step after z (in 5 % steps) going in or out, 0 for none.
LONG zoomStep(LONG z, bool in) {
    // In units of 5 %, so 20 is 100 %. From 20, going in gives 40 and out gives 10; from 30
    // between two steps, in gives 40 and out gives 20.
    static const LONG steps[] = {5, 10, 20, 40, 80};
    if (in) {
        for (LONG s : steps)
            if (s > z) return s;
        return 0;
    }
    // Anything above 80 counts as 80, so going out from 100 gives 40.
    if (z > 80) z = 80;
    for (int i = 4; i >= 0; --i)
        if (steps[i] < z) return steps[i];
    return 0;
}

void begin(struct WinContext *wc, struct CTAppData *ad, struct ViewGesture *g, struct IntuiMessage *im) {
    g->vg_TE = ad->ad_CurTE;
    if (g->vg_Kind == kHandDrag) {
        ms_SetPointer(wc, 1);
        // A toggle, so it must be matched by exactly one more in end, on the same vg_TE.
        if (g->vg_TE) tcr_ToggleInsertCaret(g->vg_TE);
    } else {
        const LONG step = zoomStep(ad->ad_Zoom, g->vg_Kind == kZoomIn);
        // At either end of the table there is no step and no command runs, but the press is still
        // consumed.
        if (step) {
            // Stored before the command is run, because the zoom is to happen about this point.
            ad->ad_ZoomAnchor[0] = WORD(im->MouseX);
            ad->ad_ZoomAnchor[1] = WORD(im->MouseY);
            cmd_RunNow(wc, CMD_VIEW, IPTR(step), 0, 0);
        }
        return;
    }
    ms_MoveRulerMarkers(wc, -1, 0);
    g->vg_LastX = im->MouseX;
    g->vg_LastY = im->MouseY;
}

void end(struct WinContext *wc, struct WinHandler *h, struct ViewGesture *g) {
    if (g->vg_Kind == kHandDrag) {
        ms_SetPointer(wc, 0);
        if (g->vg_TE) tcr_ToggleInsertCaret(g->vg_TE);
    }
    FreePoolMem(poolOf(wc), g);
    // Back to null, so the next press can start a new gesture and the freed record is not used
    // again.
    h->wh_Data = nullptr;
}

LONG gestureHook(struct WinHandler *h, struct WinHandlerMsg *msg) {
    struct WinContext *wc = msg->wm_List->hl_Window;
    auto *g = static_cast<struct ViewGesture *>(h->wh_Data);
    // The handler unlinks and frees itself here; the record has to go before the handler that
    // points to it.
    if (!msg->wm_Event) {   // the list goes
        hl_RemHandler(msg->wm_List, h);
        if (g) FreePoolMem(poolOf(wc), g);
        hl_FreeHandler(wc, h);
        return 0;
    }
    if (msg->wm_Event->we_Type != WEV_IDCMP || !msg->wm_Event->we_Message) return 0;
    auto *im = static_cast<struct IntuiMessage *>(msg->wm_Event->we_Message);
    auto *ad = static_cast<struct CTAppData *>(wc->wc_Data);
    if (!g) {
        if (im->Class != IDCMP_GADGETDOWN) return 0;
        WORD kind;
        // Right Amiga is tested first, so holding right Alt as well still gives the hand.
        if (im->Qualifier & IEQUALIFIER_RCOMMAND) kind = kHandDrag;
        else if (im->Qualifier & IEQUALIFIER_RALT) kind = (im->Qualifier & IEQUALIFIER_RSHIFT) ? kZoomOut : kZoomIn;
        else return 0;
        g = static_cast<struct ViewGesture *>(AllocPoolArray(poolOf(wc), sizeof(struct ViewGesture), 1));
        if (!g) return 0;
        g->vg_Kind = kind;
        h->wh_Data = g;
        begin(wc, ad, g, im);
        if (msg->wm_Result) *msg->wm_Result = -2;
        return -1;
    }
    switch (im->Class) {
    case IDCMP_MOUSEBUTTONS:
    case IDCMP_GADGETUP:
    case IDCMP_INACTIVEWINDOW:
        end(wc, h, g);
        // The gesture ends, but the event is answered with 0, unlike a release, which is consumed
        // with -1.
        if (im->Class == IDCMP_INACTIVEWINDOW) return 0;
        break;
    case IDCMP_MOUSEMOVE:
        if (g->vg_Kind == kHandDrag) {
            // Last position less the new one: moving the pointer from 100 to 110 scrolls by -10,
            // so the page follows the hand.
            if (g->vg_TE) vs_ScrollBy(g->vg_TE, -1, -1, g->vg_LastX - im->MouseX, g->vg_LastY - im->MouseY);
            g->vg_LastX = im->MouseX;
            g->vg_LastY = im->MouseY;
        }
        break;
    default: return 0;
    }
    if (msg->wm_Result) *msg->wm_Result = -2;
    return -1;
}

} // namespace

struct WinHandler *doh_AddViewGestures(struct WinHandlerList *list) {
    struct WinHandler *h = list ? hl_AllocHandler(list->hl_Window) : nullptr;
    if (!h) return nullptr;
    h->wh_Node.ln_Pri = 50;
    h->wh_Func = gestureHook;
    hl_AddHandler(list, h);
    return h;
}
