// The document window's pointer: the shape by tool and position, the ruler markers, the misspelt-word hover.
#include "app/pointer.h"
#include "app/window.h"
#include "text/te.h"
#include "text/tdraw.h"
#include "plat/intuition.h"
#include "plat/keymap.h"
#include "plat/layers.h"
#include "plat/calllog.h"
#include "plat/stubs/qvshell.h"
#include "styles/rulers.h"

namespace {

// Answers mouse moves over a document window. ms_setmouse tests whether the position lies in the
// current text edit with this window on top, lets ms_ChooseShape pick a shape from tool and
// qualifiers, moves the ruler markers, and looks up the text style there if that function asked
// for it. ms_SetPointer comes last and remembers the shape, so a move that changes nothing does
// not set it again.
constexpr UBYTE kMisspelt = 0x20 | 0x40;   // both underline-spelling bits of a run's style

struct CTAppData *docData(struct WinContext *wc) {
    return wc->wc_Kind == 1 ? static_cast<struct CTAppData *>(wc->wc_Data) : nullptr;
}

void say(const char *what) {
    Forbid();
    rt_Debug("[SBMouse] %s(): IDCMP_MOUSEMOVE above %s\n", "ms_setmouse", what);
    Permit();
}

}  // namespace

// *check tells the caller whether the spelling of the word below matters. The right Alt key is
// tested before the tool, so its shapes 11 and 12 leave it FALSE.
LONG ms_ChooseShape(BOOL inside, UWORD qualifier, WORD tool, BOOL frameText, BOOL *check) {
    *check = FALSE;
    if (!inside) return PTR_NORMAL;
    if (qualifier & IEQUALIFIER_RALT) return (qualifier & IEQUALIFIER_RSHIFT) ? 12 : 11;
    switch (tool) {
    case 0: *check = TRUE; return (qualifier & IEQUALIFIER_LALT) ? 2 : PTR_IBEAM;
    case 1:
        if (frameText) return (qualifier & IEQUALIFIER_LALT) ? 2 : PTR_IBEAM;
        *check = TRUE;
        return PTR_NORMAL;
    case 9: return 13;
    default: return 6;
    }
}

void ms_SetPointer(struct WinContext *wc, LONG shape) {
    struct CTAppData *ad = docData(wc);
    if (ad && ad->ad_PointerShape == shape) return;
    const struct PointerShape *s = ms_Shape(shape);
    if (!s || !wc->wc_Window) return;
    if (s->ps_Image) SetPointer(wc->wc_Window, s->ps_Image, s->ps_Height, s->ps_Width, s->ps_XOffset, s->ps_YOffset);
    else ClearBusyPointer(wc->wc_Window);   // also gives back a window made busy
    // Stored after the window has really taken the shape; a failed lookup returns earlier and is
    // tried again on the next move.
    if (ad) ad->ad_PointerShape = WORD(shape);
}

void ms_MoveRulerMarkers(struct WinContext *wc, LONG x, LONG y) {
    struct CTAppData *ad = static_cast<struct CTAppData *>(wc->wc_Data);
    rul_EraseCaretMarks(wc, ad);
    // Bit 15 marks a negative WORD: x = -1 erases the marks and draws none.
    if (x & 0x8000) return;
    rul_DrawCaretMarks(wc, x, y);
    if (ad) {
        ad->ad_RulerMarkerX = WORD(x);
        ad->ad_RulerMarkerY = WORD(y);
    }
}

BOOL ms_WhichLayer(struct Window *w) {
    if (!w || !w->WScreen) return FALSE;
    struct Screen *s = w->WScreen;
    // Takes the topmost layer at the screen's present mouse position, so a window covering this
    // one gives FALSE.
    struct Layer *l = WhichLayer(&s->LayerInfo, s->MouseX, s->MouseY);
    return l && l->Window == w;
}

void ms_setmouse(struct WinContext *wc, struct IntuiMessage *im) {
    rt_ReportCall("ms_setmouse", 0, IPTR(wc), IPTR(im), 0);
    auto *ad = static_cast<struct CTAppData *>(wc->wc_Data);
    struct te *te = ad ? ad->ad_CurTE : nullptr;
    if (!im || !te || !wc->wc_Window) return;
    const WORD x = im->MouseX, y = im->MouseY;
    const BOOL inside = x >= te->teRect[0] && x <= te->teRect[2] && y >= te->teRect[1] && y <= te->teRect[3] &&
                        ms_WhichLayer(wc->wc_Window);
    BOOL check = FALSE;
    const LONG shape = ms_ChooseShape(inside, im->Qualifier, ad->ad_ObjectMode,
                                      (te->te_Flags & (TEF_CELL | TEF_STORY)) != 0, &check);
    ms_MoveRulerMarkers(wc, inside ? x : -1, y);
    bool misspelt = false;
    if (check && tcr_FirstLine(te)) {
        struct TextCaret c {};
        // Both bits must be set (0x60); a run with just one of them is not taken as misspelt.
        if (tcr_PointToCaret(te, x, y, &c, 2) && c.AttrPtr) misspelt = (c.AttrPtr->Style & kMisspelt) == kMisspelt;
    }
    if (misspelt) {
        // With WFLG_RMBTRAP the right button reaches the window as a button event instead of
        // opening the menus; any move off such a word gives the menus back.
        wc->wc_Window->Flags |= WFLG_RMBTRAP;
        say("wrong spelled text!");
    } else {
        wc->wc_Window->Flags &= ~ULONG(WFLG_RMBTRAP);
        say("correct word / no text!");
    }
    ms_SetPointer(wc, shape);
}
