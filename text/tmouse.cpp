// Mouse input in a text: a press places the caret or selects a field, repeated presses select a word, a
// sentence and a paragraph, Shift extends, a drag selects (scrolling while the pointer is outside the view) and
// a selection dragged elsewhere moves; register 18 shows the text's colour while a text press is held.
#include "text/mouse.h"

#include "text/edit.h"
#include "text/tcmove.h"
#include "text/tdraw.h"
#include "text/tlist.h"
#include "app/handlers.h"
#include "app/pointer.h"
#include "app/window.h"

#include "stories/storycmds.h"
#include "plat/graphics.h"
#include "plat/intuition.h"

namespace {

// Turns a window's IDCMP messages into caret moves, selections and drags of selected text.
// tms_AddEditHandler installs tms_EditHandler, which hands messages to tms_RouteEditEvent; that
// claims a press on an edit gadget, and further messages while MIS_HELD is set, and passes them
// through tms_HandleInput. tms_Click begins a press, tms_DragTrack follows moves and ticks, and
// tms_ButtonUp ends it, with MouseInputState carrying flags, kind and last drawn caret between
// messages. Highlight and insertion line are drawn by XOR, so what is on screen must be drawn
// again with unchanged carets before those carets change. tms_RewrapBand stands apart from this
// path and re-lays the lines in a vertical band.
constexpr UWORD kShift = 0x03, kControl = 0x08, kAlt = 0x10;

bool isStory(const struct te *te) { return (te->te_Flags & TEF_STORY) != 0; }
bool isCellOrStory(const struct te *te) { return (te->te_Flags & (TEF_CELL | TEF_STORY)) != 0; }
// A caret without a paragraph, or with a run index outside the paragraph's array, counts as no
// field.
bool isField(const struct TextCaret *c) {
    const struct TextAttr *a = c->Para && c->Attr >= 0 && c->Attr < TA_COUNT(c->Para) ? &TA_ARRAY(c->Para)[c->Attr]
                                                                                       : nullptr;
    return a && a->Mode != TAM_TEXT && a->Mode != TAM_TAB;
}
// the text's window: the current te belongs to it
struct WinContext *windowOf(struct EditInput *in) {
    struct te *te = in->ei_AppData ? in->ei_AppData->ad_CurTE : nullptr;
    return te ? te->te_Window : nullptr;
}
struct Window *winOf(struct WinContext *wc) { return wc ? wc->wc_Window : nullptr; }
ULONG idcmpOf(struct WinContext *wc) { return winOf(wc) ? winOf(wc)->IDCMPFlags : 0; }
void modifyIDCMP(struct WinContext *wc, ULONG flags) {
    if (winOf(wc)) ModifyIDCMP(winOf(wc), flags);
}
// An index out of range falls back to run 0, and a paragraph without runs gives colour 0.
UWORD runColour(const struct TextCaret *c) {
    if (!c->Para || TA_COUNT(c->Para) == 0) return 0;
    const WORD k = c->Attr >= 0 && c->Attr < TA_COUNT(c->Para) ? c->Attr : 0;
    return TA_ARRAY(c->Para)[k].Color;
}
// DataOff is the value trusted here; the run index and the pointer are derived from it again, and
// the pointer goes null when no run matches.
void relink(struct TextCaret *c) {
    if (c->Para) {
        c->Attr = tmv_AttrIndexAt(c->Para, c->DataOff);
        c->AttrPtr = c->Attr >= 0 && c->Attr < TA_COUNT(c->Para) ? &TA_ARRAY(c->Para)[c->Attr] : nullptr;
    }
}
// the frame under the pointer becomes a story te's current one (else the fallback line's)
void followFrame(struct te *te, struct MouseInputState *s, struct TextLine *fallback) {
    if (!isStory(te)) return;
    // tms_RouteEditEvent stores the document position as ULONG, so the casts bring a negative
    // position back.
    LONG f = stg_FindFrame(te, LONG(s->mis_PointerX), LONG(s->mis_PointerY));
    if (f < 0 && fallback) f = fallback->tlFrame;
    if (f >= 0 && UWORD(f) != te->te_CurFrame) stg_SetFrame(te, UWORD(f));
}

// the press recorded (kinds 4 to 7)
void recordPress(struct WinContext *wc, struct MouseInputState *s, const struct IntuiMessage *msg) {
    ms_MoveRulerMarkers(wc, -1, 0);
    // Speeds left from an earlier drag would make the first tick scroll before the pointer has
    // moved.
    s->mis_ScrollX = s->mis_ScrollY = 0;
    s->mis_LastX = msg->MouseX;
    s->mis_LastY = msg->MouseY;
    // From here tms_RouteEditEvent claims moves, ticks and releases; without the flag the release
    // would not reach tms_ButtonUp.
    s->mis_Flags |= MIS_HELD;
}

// tracking after a text press: the pointer takes the text's colour, moves are asked for
void startTracking(struct WinContext *wc, struct te *te, struct MouseInputState *s) {
    te->te_Flags |= TEF_MOUSESEL;
    // Saved before IDCMP_MOUSEMOVE is added below, because tms_ButtonUp writes this value back
    // whole.
    te->te_SavedIDCMP = idcmpOf(wc);
    relink(&te->te_CaretTo);
    // the pointer's own colour, before the press changes it, is what the release gives back
    if (!(s->mis_Flags & MIS_RESTOREPEN)) s->mis_PointerColour = tms_SetPenRGB(wc, 0, 18, 0, 0);
    tms_SetPenRGB(wc, 1, 18, runColour(&te->te_CaretTo), ULONG(-1));
    // The anchor is the end that stays put; tms_ButtonUp compares it with the ordered selection to
    // find the active end. tms_Click replaces it for a backward extension.
    s->mis_Anchor = te->te_CaretFrom;
    s->mis_Current = te->te_CaretTo;
    s->mis_Flags |= MIS_RESTOREPEN | MIS_RESTOREIDCMP;
    // Zero makes tms_DragExtend work by single positions, 1 by words, 2 by sentences and anything
    // higher by paragraphs.
    s->mis_ClickCount = UBYTE(te->te_ClickCount);
    modifyIDCMP(wc, te->te_SavedIDCMP | IDCMP_MOUSEMOVE);
}

// a plain press: the caret at the press, a field selected, or Control beside the text: a new text frame
bool plainPress(struct WinContext *wc, struct te *te, struct CTAppData *ad, struct MouseInputState *s,
                const struct IntuiMessage *msg) {
    struct TextCaret c = te->te_CaretFrom;
    tcr_PointToCaret(te, msg->MouseX, msg->MouseY, &c, 0);
    if ((msg->Qualifier & kControl) && !isCellOrStory(te) && c.Line) {
        const LONG vy = tcr_WinToViewY(te, msg->MouseY);
        // Whole pages are taken off in pixels and added back in document units. With 400 pixels to
        // a page, a view y of 850 is page 2 with 50 pixels left, so docY is 2 * te_PageHeight plus
        // the converted 50.
        const LONG page = te->tePageHtSPix > 0 ? vy / te->tePageHtSPix : 0;
        const LONG docY = page * te->te_PageHeight + tei_PixelToDocY(te, vy - page * te->tePageHtSPix);
        // Only a press above or below the nearest line's height counts as beside the text; inside
        // it, Control acts as a plain press.
        if (docY < c.Line->tlYOff || docY > c.Line->tlYOff + c.Line->tlLineHt) {
            stg_NewFlow(ad, &ad->ad_Prefs.dp_StoryPrefs, -1, docY, -1, 0);
            s->mis_Flags &= UWORD(~MIS_HELD);
            // False makes tms_Click return before startTracking and recordPress, so no drag
            // follows the new frame.
            return false;
        }
    }
    // Erases the old caret or highlight while te_CaretFrom and te_CaretTo still describe it.
    tcr_ToggleCaret(te);
    if (isField(&c)) {
        tcr_SelectFieldRun(te, &c);
        te->te_CaretMode = TCM_SELECT;
        tcr_ToggleCaret(te);
    } else {
        tcr_DrawInsertCaret(te, &c);
        te->te_CaretFrom = te->te_CaretTo = c;
        te->te_CaretMode = TCM_SELECT;
        // The mode says selection but both ends are equal and a line is on screen. This flag
        // records that, so tms_DragExtend erases the line at the first movement and tms_ButtonUp
        // does not draw it twice.
        te->te_Flags |= TEF_MOUSELINE;
    }
    // A drag from here extends by single positions, and an earlier run of repeated presses is
    // over.
    te->te_ClickCount = 0;
    (void)wc;
    return true;
}

} // namespace

// Every message gets the answer -2, which tms_RouteEditEvent stores as the result. A lost window
// ends the press just as a release does, so the IDCMP flags and the pointer colour are given back
// then too.
LONG tms_HandleInput(struct EditInput *in, struct IntuiMessage *msg) {
    struct MouseInputState *s = in->ei_State;
    struct CTAppData *ad = in->ei_AppData;
    switch (msg->Class) {
    case IDCMP_MOUSEBUTTONS:
    case IDCMP_GADGETUP:
    case IDCMP_INACTIVEWINDOW: tms_ButtonUp(in, msg, s); break;
    case IDCMP_MOUSEMOVE:
        if (s->mis_Flags & MIS_HELD) {
            if (s->mis_ClickKind == MCK_TEXT || s->mis_ClickKind == MCK_DRAG) tms_DragTrack(in, msg, s);
            s->mis_LastX = msg->MouseX;
            s->mis_LastY = msg->MouseY;
        }
        break;
    case IDCMP_GADGETDOWN:
        // A second press while one is held is ignored, so the saved flags and anchor of the first
        // stay intact.
        if (!(s->mis_Flags & MIS_HELD) && ad && ad->ad_CurTE) {
            UBYTE kind = (msg->Qualifier & kAlt) ? MCK_ALT : MCK_TEXT;
            if (ad->ad_ObjectMode != 0 && !isCellOrStory(ad->ad_CurTE)) kind = MCK_TOOL;   // not the text tool
            tms_Click(in, msg, kind);
        }
        break;
    case IDCMP_INTUITICKS:
        // Ticks arrive without pointer movement and keep the text scrolling while the pointer
        // rests outside the view.
        if ((s->mis_Flags & MIS_HELD) && (s->mis_ClickKind == MCK_TEXT || s->mis_ClickKind == MCK_DRAG))
            tms_DragTrack(in, msg, s);
        break;
    default: break;
    }
    return -2;
}

void tms_Click(struct EditInput *in, struct IntuiMessage *msg, UBYTE kind) {
    struct MouseInputState *s = in->ei_State;
    struct CTAppData *ad = in->ei_AppData;
    struct WinContext *wc = windowOf(in);
    struct te *te = ad->ad_CurTE;
    s->mis_ClickKind = kind;
    // Drag and release work on this text even if the current te changes while the button is held.
    s->mis_TE = te;
    if (kind == MCK_NONE) {
        s->mis_Flags &= UWORD(~MIS_HELD);
        return;
    }
    if (kind == MCK_TEXT) {
        // The order of the tests matters: Shift wins over a repeated press, and a repeated press
        // wins over a drag. Otherwise the second press on a selected word would start a drag
        // instead of selecting the sentence.
        const bool shifted = tms_ShiftClick(msg, te) != 0;
        if (shifted || tms_MultiClick(msg, te, ad)) {
            startTracking(wc, te, s);
            // an extension before the insertion point: the end that stays is the anchor, so that the release
            // leaves the moved end (the selection's start) active
            if (shifted && te->te_ActiveEnd == 2) s->mis_Anchor = te->te_CaretTo;
        } else if (tms_StartDragDrop(msg, te, wc, ad, s)) {
            // This path does not go through startTracking, so the flags to give back at the
            // release are saved here.
            te->te_SavedIDCMP = idcmpOf(wc);
            s->mis_Flags |= MIS_RESTOREIDCMP;
        } else {
            if (!plainPress(wc, te, ad, s, msg)) return;
            startTracking(wc, te, s);
        }
    }
    recordPress(wc, s, msg);
}

WORD tms_ShiftClick(struct IntuiMessage *msg, struct te *te) {
    if (!(msg->Qualifier & kShift)) return 0;
    // The old highlight has to be erased before the carets move; the call at the end draws the new
    // one.
    tcr_ToggleCaret(te);
    struct TextCaret c = te->te_CaretFrom;
    tcr_PointToCaret(te, msg->MouseX, msg->MouseY, &c, 0);
    if (isField(&c)) {
        // the extension takes the whole field: its end when it lies after the selection's start, else its start
        const struct TextCaret from = te->te_CaretFrom, to = te->te_CaretTo;
        const WORD mode = te->te_CaretMode;
        tcr_SelectFieldRun(te, &c);
        // tcr_SelectFieldRun has put the field's ends into the te's carets, so they are read here
        // before the saved ones return. With a selection starting at 5, a field at 10 to 14 gives
        // 14, and a field at 2 to 4 gives 2.
        c = tcr_CompareCarets(te, &te->te_CaretFrom, &from) > 0 ? te->te_CaretTo : te->te_CaretFrom;
        te->te_CaretFrom = from;
        te->te_CaretTo = to;
        te->te_CaretMode = mode;
    }
    if (tcr_CompareCarets(te, &c, &te->te_CaretFrom) < 0) {
        // The insertion point becomes the far end. With the caret at 10, a Shift press at 4
        // selects 4 to 10 with end 2 active, and one at 15 selects 10 to 15 with end 1 active.
        if (te->te_CaretMode == TCM_INSERT) te->te_CaretTo = te->te_CaretFrom;
        te->te_CaretFrom = c;
        te->te_ActiveEnd = 2;
    } else {
        te->te_CaretTo = c;
        te->te_ActiveEnd = 1;
    }
    const UBYTE end = te->te_ActiveEnd;
    tcr_SetCaretMode(te, TCM_SELECT);
    te->te_ActiveEnd = end;
    tcr_ToggleCaret(te);
    return 1;
}

WORD tms_MultiClick(struct IntuiMessage *msg, struct te *te, struct CTAppData *ad) {
    // The interval runs from the last recorded release to this press, not from press to press.
    if (!DoubleClick(ad->ad_ReleaseSecs, ad->ad_ReleaseMicros, msg->Seconds, msg->Micros)) return 0;
    struct TextCaret c = te->te_CaretFrom;
    tcr_PointToCaret(te, msg->MouseX, msg->MouseY, &c, 1);
    WORD count = 0;
    // After a plain press the caret itself marks the spot. Once a unit is selected its start has
    // moved away, so later presses are compared with te_ClickCaret, the position of the press that
    // chose the word.
    if (te->te_CaretMode == TCM_INSERT) {
        if (tcr_CompareCarets(te, &c, &te->te_CaretFrom) == 0) count = 1;
    } else if (te->te_ClickCount > 0 && tcr_CompareCarets(te, &c, &te->te_ClickCaret) == 0) {
        count = WORD(te->te_ClickCount + 1);
    }
    if (count == 0) return 0;
    tcr_ToggleCaret(te);
    WORD made = 0;
    // A fourth press at the same spot starts the cycle again with the word.
    if (count >= 4) {
        count = 1;
        te->te_CaretFrom = c;
    }
    switch (count) {
    case 1:
        te->te_ClickCaret = c;
        // tcr_SelectWord scans from te_CaretFrom, while the sentence and paragraph calls take the
        // caret as an argument.
        te->te_CaretFrom = c;
        made = tcr_SelectWord(te, 1);
        break;
    case 2: made = tmv_SelectSentenceAt(te, &c); break;
    default: made = tcr_SelectPara(te, &c); break;
    }
    if (made && tcr_CompareCarets(te, &te->te_CaretFrom, &te->te_CaretTo) != 0) {
        te->te_CaretMode = TCM_SELECT;
        tcr_ToggleCaret(te);
    } else {
        // an empty unit: an insertion line at the press
        tcr_DrawInsertCaret(te, &c);
        te->te_CaretFrom = te->te_CaretTo = c;
        te->te_CaretMode = TCM_SELECT;
        te->te_Flags |= TEF_MOUSELINE;
    }
    // Set after the selection calls, since tcr_SelectWord clears the count when it succeeds.
    te->te_ClickCount = count;
    te->te_ActiveEnd = 1;
    return count;
}

// Starts a drag only if the option is on and the press lies inside an existing selection. The te's
// own carets are left alone, so the source stays selected until the release decides.
WORD tms_StartDragDrop(struct IntuiMessage *msg, struct te *te, struct WinContext *wc, struct CTAppData *ad,
                       struct MouseInputState *s) {
    if (!(ad->ad_Prefs.dp_DocPrefs.dp_Options & DOCOPT_DRAGDROP) || te->te_CaretMode != TCM_SELECT) return 0;
    struct TextCaret c = te->te_CaretFrom;
    tcr_PointToCaret(te, msg->MouseX, msg->MouseY, &c, 0);
    if (!tms_InSelection(&c, &te->te_CaretFrom, &te->te_CaretTo)) return 0;
    // mis_Current is the drop position whose line is on screen; drawing it a second time erases
    // it.
    s->mis_Current = c;
    s->mis_ClickKind = MCK_DRAG;
    ms_SetPointer(wc, 0);
    tcr_DrawInsertCaret(te, &s->mis_Current);
    return 1;
}

// The start is included and the end is not. With 5 to 9 in one paragraph, offsets 5 and 8 are
// inside, 4 and 9 outside. The walk goes forward from the first paragraph, so the two ends must be
// in order.
WORD tms_InSelection(const struct TextCaret *c, const struct TextCaret *from, const struct TextCaret *to) {
    for (struct TextPara *p = from->Para; p; p = text_list::nextPara(p)) {
        if (p == c->Para) {
            if (p == from->Para && c->DataOff < from->DataOff) return 0;
            if (p == to->Para && c->DataOff >= to->DataOff) return 0;
            return 1;
        }
        if (p == to->Para) break;
    }
    return 0;
}

// Clamps the position into low..high and answers a signed speed that grows with the distance
// outside. With shift 3 and limit 128, 4 pixels before low gives -32, and 20 pixels past high
// gives 160, cut to 128. Inside the range the speed is 0.
LONG tms_EdgeSpeed(LONG *v, LONG low, LONG high, LONG shift, LONG limit) {
    LONG speed = 0;
    if (*v < low) {
        // Multiplying keeps the sign of a negative distance well defined, which a left shift of it
        // would not in older C++.
        speed = (*v - low) * (1L << shift);
        if (speed < -limit) speed = -limit;
        *v = low;
    } else if (*v > high) {
        speed = (*v - high) * (1L << shift);
        if (speed > limit) speed = limit;
        *v = high;
    }
    return speed;
}

// An auto-scrolled position stays within 0 .. most (0 wins when the text is shorter than the view); at either
// end that direction's speed stops.
static LONG clampScroll(LONG pos, LONG most, LONG &speed) {
    // The upper limit must be tested first. With a text of 100 in a view of 300, most is -200, so
    // position 0 drops to -200 here and the next test brings it back to 0.
    if (pos > most) {
        pos = most;
        speed = 0;
    }
    if (pos < 0) {
        pos = 0;
        speed = 0;
    }
    return pos;
}

LONG tms_AutoScroll(struct MouseInputState *s, struct te *te) {
    const LONG top = *te->teTopValPtr, left = *te->teLftValPtr;
    // The vertical speed counts line steps, the horizontal one is added as it is. clampScroll
    // takes the speeds by reference, so reaching an end zeroes them and the next tick in
    // tms_DragTrack can turn the ticks off.
    const LONG newTop = clampScroll(top + s->mis_ScrollY * te->te_LineStep, *te->teTotHtPtr - *te->teDspHtPtr,
                                    s->mis_ScrollY);
    const LONG newLeft = clampScroll(left + s->mis_ScrollX, *te->teTotWdPtr - *te->teDspWdPtr, s->mis_ScrollX);
    // Zero tells tms_DragTrack that the view stayed, so it only has to put the erased drop line
    // back.
    if (newTop == top && newLeft == left) return 0;
    vs_ScrollBy(te, -1, -1, newLeft - left, newTop - top);
    return 1;
}

void tms_DragExtend(struct MouseInputState *s, struct te *te, LONG x, LONG y) {
    if (isStory(te)) {
        LONG f = stg_FindFrame(te, LONG(s->mis_PointerX), LONG(s->mis_PointerY));
        if (f < 0) {
            struct TextLine *from = te->te_CaretFrom.Line, *to = te->te_CaretTo.Line;
            // Between frames, the frame of the selection's start is taken if it comes before the
            // current one, else that of its end.
            f = from && from->tlFrame < te->te_CurFrame ? from->tlFrame : to ? to->tlFrame : -1;
        }
        if (f >= 0 && UWORD(f) != te->te_CurFrame) stg_SetFrame(te, UWORD(f));
    }
    struct TextCaret c = te->te_CaretTo;
    tcr_PointToCaret(te, WORD(x), WORD(y), &c, 1);
    if (s->mis_ClickCount != 0) {
        // after a multi-click the drag extends by whole units
        const struct TextCaret d = te->te_CaretFrom, e = te->te_CaretTo;
        WORD made = 0;
        switch (s->mis_ClickCount) {
        case 1: made = tmv_SelectWordAt(te, &c); break;
        case 2: made = tmv_SelectSentenceAt(te, &c); break;
        default: made = tcr_SelectPara(te, &c); break;
        }
        // The far side of the unit becomes the moving end. With the start at 10, dragging into a
        // word at 20 to 24 gives 24, and into one at 2 to 6 gives 2.
        if (made) c = tcr_CompareCarets(te, &te->te_CaretFrom, &d) < 0 ? te->te_CaretFrom : te->te_CaretTo;
        // The unit calls have overwritten both carets, so the fixed start and the old end go back
        // before the new end is stored.
        te->te_CaretFrom = d;
        te->te_CaretTo = e;
    }
    // The end may now lie before te_CaretFrom; the two are put in order only at the release.
    te->te_CaretTo = c;
    if (tcr_CompareCarets(te, &c, &s->mis_Current) != 0) {
        if (te->te_Flags & TEF_MOUSELINE) {
            tcr_DrawInsertCaret(te, &s->mis_Current);
            te->te_Flags &= ~ULONG(TEF_MOUSELINE);
        }
        // Only the stretch between the old and the new end is inverted. With 10 to 20 highlighted
        // and a new end at 15, just 15 to 20 changes and goes dark again.
        tcr_DrawSelection(te, &s->mis_Current, &c);
        s->mis_Current = c;
        relink(&c);
        tms_SetPenRGB(te->te_Window, 1, 18, runColour(&c), ULONG(-1));
    }
}

void tms_DragTrack(struct EditInput *in, struct IntuiMessage *msg, struct MouseInputState *s) {
    struct te *te = s->mis_TE ? s->mis_TE : in->ei_AppData->ad_CurTE;
    struct WinContext *wc = te->te_Window;
    if (msg->Class == IDCMP_MOUSEMOVE) {
        LONG x = msg->MouseX, y = msg->MouseY;
        if (isStory(te)) {
            // A story text gets no speed, so it does not scroll by itself; tms_DragExtend and
            // followFrame change its frame instead.
            s->mis_ScrollX = s->mis_ScrollY = 0;
        } else {
            // x and y come back clamped to the view, so the caret is looked up at its edge while
            // the speed keeps the distance.
            s->mis_ScrollY = tms_EdgeSpeed(&y, te->teRect[1], te->teRect[3], 0, 8);
            s->mis_ScrollX = tms_EdgeSpeed(&x, te->teRect[0], te->teRect[2], 3, 128);
        }
        // MIS_TICKS keeps the request from being repeated on each move and tells the release to
        // withdraw it.
        if ((s->mis_ScrollX || s->mis_ScrollY) && !(s->mis_Flags & MIS_TICKS)) {
            modifyIDCMP(wc, idcmpOf(wc) | IDCMP_INTUITICKS);
            s->mis_Flags |= MIS_TICKS;
        }
        if (s->mis_ClickKind == MCK_TEXT) {
            tms_DragExtend(s, te, x, y);
        } else if (s->mis_ClickKind == MCK_DRAG) {
            followFrame(te, s, s->mis_Current.Line);
            struct TextCaret c = te->te_CaretFrom;
            tcr_PointToCaret(te, WORD(x), WORD(y), &c, 1);
            if (tcr_CompareCarets(te, &c, &s->mis_Current) != 0) {
                // Erase at the old place, then draw at the new; mis_Current may change only
                // between the two.
                tcr_DrawInsertCaret(te, &s->mis_Current);
                s->mis_Current = c;
                tcr_DrawInsertCaret(te, &s->mis_Current);
            }
        }
        return;
    }
    // a tick
    if (s->mis_ScrollX || s->mis_ScrollY) {
        // The drop line must be gone before the view scrolls, or its pixels would move along and
        // the next XOR would miss them.
        if (s->mis_ClickKind == MCK_DRAG) tcr_DrawInsertCaret(te, &s->mis_Current);
        if (tms_AutoScroll(s, te)) {
            // The text has moved under a resting pointer, so the caret is looked up again at the
            // same clamped window position.
            LONG y = msg->MouseY, x = msg->MouseX;
            if (y < te->teRect[1]) y = te->teRect[1];
            if (y > te->teRect[3]) y = te->teRect[3];
            if (x < te->teRect[0]) x = te->teRect[0];
            if (x > te->teRect[2]) x = te->teRect[2];
            if (s->mis_ClickKind == MCK_TEXT) {
                tms_DragExtend(s, te, x, y);
            } else if (s->mis_ClickKind == MCK_DRAG) {
                tcr_PointToCaret(te, WORD(x), WORD(y), &s->mis_Current, 1);
                tcr_DrawInsertCaret(te, &s->mis_Current);
            }
        } else if (s->mis_ClickKind == MCK_DRAG) {
            tcr_DrawInsertCaret(te, &s->mis_Current);
        }
    } else {
        // Both speeds are zero, either because the pointer is back inside or because the text
        // reached its end, so no more ticks are needed.
        modifyIDCMP(wc, idcmpOf(wc) & ~ULONG(IDCMP_INTUITICKS));
        s->mis_Flags &= UWORD(~MIS_TICKS);
    }
}

void tms_ButtonUp(struct EditInput *in, struct IntuiMessage *msg, struct MouseInputState *s) {
    struct CTAppData *ad = in->ei_AppData;
    struct te *te = s->mis_TE ? s->mis_TE : ad->ad_CurTE;
    struct WinContext *wc = te ? te->te_Window : windowOf(in);
    if (s->mis_Flags & MIS_RESTOREIDCMP) {
        s->mis_Flags &= UWORD(~MIS_RESTOREIDCMP);
        // Writes back the flags from before the press, which drops the move messages asked for by
        // startTracking.
        if (te) modifyIDCMP(wc, te->te_SavedIDCMP);
    }
    // The time recorded further down is the one tms_MultiClick measures the next press from.
    if (msg->Class == IDCMP_GADGETUP) s->mis_Flags |= MIS_RECORDTIME;
    if (te && s->mis_ClickKind == MCK_TEXT && (te->te_Flags & TEF_MOUSESEL)) {
        // Equal ends mean nothing was dragged over, so the press becomes a plain insertion point.
        if (tcr_CompareCarets(te, &te->te_CaretFrom, &te->te_CaretTo) == 0) {
            te->te_CaretMode = TCM_INSERT;
        } else if (tcr_CompareCarets(te, &te->te_CaretFrom, &te->te_CaretTo) > 0) {
            const struct TextCaret t = te->te_CaretFrom;
            // A backward drag leaves the end before the start; swapping restores the order that
            // tms_InSelection and later callers count on.
            te->te_CaretFrom = te->te_CaretTo;
            te->te_CaretTo = t;
        }
        const UBYTE keepEnd = te->te_ActiveEnd;
        tcr_SetCaretMode(te, te->te_CaretMode);
        // With TEF_MOUSELINE set the line is already on screen, and drawing it again would erase
        // it.
        if (te->te_CaretMode == TCM_INSERT && !(te->te_Flags & TEF_MOUSELINE))
            tcr_DrawInsertCaret(te, &te->te_CaretFrom);
        te->te_Flags &= ~ULONG(TEF_MOUSESEL | TEF_MOUSELINE);
        if (te->te_CaretHook) te->te_CaretHook(wc, te);
        (void)keepEnd;
        // After a drag from 10 back to 4 the ordered selection is 4 to 10 and the anchor 10
        // differs from its start, so end 2 is active. A forward drag keeps the anchor at the start
        // and gives 1.
        if (te->te_CaretMode == TCM_INSERT) te->te_ActiveEnd = 0;
        else te->te_ActiveEnd = tcr_CompareCarets(te, &s->mis_Anchor, &te->te_CaretFrom) != 0 ? 2 : 1;
    } else if (te && s->mis_ClickKind == MCK_DRAG) {
        // Takes the drop line off before anything else is drawn or moved.
        tcr_DrawInsertCaret(te, &s->mis_Current);
        if (msg->Class == IDCMP_INACTIVEWINDOW) {
            // the window lost the input: nothing was released, nothing moves; the selection stays
        } else {
            followFrame(te, s, s->mis_Current.Line);
            struct TextCaret c = te->te_CaretFrom;
            tcr_PointToCaret(te, msg->MouseX, msg->MouseY, &c, 1);
            // A drop onto the selection itself moves nothing; the highlight is erased and the
            // release point becomes the insertion point.
            if (tms_InSelection(&c, &te->te_CaretFrom, &te->te_CaretTo)) {
                tcr_ToggleCaret(te);
                te->te_CaretFrom = c;
                te->te_CaretMode = TCM_INSERT;
                tcr_SetCaretMode(te, TCM_INSERT);
                tcr_DrawInsertCaret(te, &te->te_CaretFrom);
                if (te->te_CaretHook) te->te_CaretHook(wc, te);
            } else {
                tcb_DragMove(wc, te, &c);
            }
        }
        ms_setmouse(wc, msg);
    }
    if (s->mis_Flags & MIS_RESTOREPEN) {
        tms_SetPenRGB(wc, 2, 18, -1, s->mis_PointerColour);
        s->mis_Flags &= UWORD(~MIS_RESTOREPEN);
    }
    if (s->mis_Flags & MIS_RECORDTIME) CurrentTime(&ad->ad_ReleaseSecs, &ad->ad_ReleaseMicros);
    if (!(s->mis_Flags & MIS_KEEPHELD)) s->mis_Flags &= UWORD(~MIS_HELD);
    if (s->mis_Flags & MIS_TICKS) modifyIDCMP(wc, idcmpOf(wc) & ~ULONG(IDCMP_INTUITICKS));
    s->mis_Flags &= UWORD(~MIS_TICKS);
}

// Kind 0 reads a register as a 12-bit colour, kind 1 sets it from the document's colour table and
// kind 2 from a 12-bit value. Kinds 1 and 2 answer 0.
ULONG tms_SetPenRGB(struct WinContext *wc, WORD kind, WORD reg, LONG index, ULONG rgb) {
    struct Window *w = winOf(wc);
    if (!w || !w->RPort || !w->WScreen) return 0;
    // With five planes or more, register 18 also colours screen pixels, so it is left alone there.
    if (GetBitMapAttr(w->RPort->BitMap, BMA_DEPTH) > 4) return 0;
    struct ViewPort *vp = &w->WScreen->ViewPort;
    switch (kind) {
    case 0: return vp->ColorMap ? ULONG(GetRGB4(vp->ColorMap, reg)) & 0xFFF : 0;
    case 1: {
        if (index < 0) return 0;
        // a run's colour may be 16, which has no palette entry: black, as the document colour lookup answers
        ULONG c = 0;
        auto *ad = static_cast<struct CTAppData *>(wc->wc_Data);
        if (index <= 15 && ad) c = ad->ad_Prefs.dp_ColorPrefs.cp_Colors[index].ce_RGB;
        // The upper four bits of each 8-bit part are kept: 0x80C0F0 gives 8, 12 and 15.
        SetRGB4(vp, reg, (c >> 20) & 0xF, (c >> 12) & 0xF, (c >> 4) & 0xF);
        return 0;
    }
    case 2: SetRGB4(vp, reg, (rgb >> 8) & 0xF, (rgb >> 4) & 0xF, rgb & 0xF); return 0;
    default: return 0;
    }
}

// Finds the first line the band touches, refits from there to the paragraph after the band's last
// line, then finds the caret's line again and redraws on request.
LONG tms_RewrapBand(struct te *te, LONG top, LONG bottom, WORD redraw, LONG left) {
    using text_list::nextLine;
    using text_list::prevLine;
    // Guards the divisions by the page height below.
    const LONG ph = te->te_PageHeight > 0 ? te->te_PageHeight : 1;
    const LONG page = top / ph;
    auto colRight = [&](const struct TextLine *l) {
        return LONG(te->te_ColRight[l->tlColumn < TE_MAXCOLUMNS ? l->tlColumn : 0]);
    };
    struct TextLine *start = nullptr;
    for (struct TextLine *l = text_list::firstLine(te); l; l = nextLine(l)) {
        struct TextLine *before = prevLine(l);
        // A new column begins above the band, and the band's left edge still lies within the
        // column before it. That earlier column ended above the band, so refitting begins at its
        // last line.
        if (te->teColumns >= 2 && before && l->tlYOff + l->tlLineHt < top && l->tlYOff / ph == page &&
            l->tlColumn > before->tlColumn && left <= colRight(before)) {
            start = before;
            break;
        }
        if (l->tlYOff + l->tlLineHt >= top) {
            start = l;
            // A line whose column ends left of the band is only a provisional start; the search
            // goes on until a column reaches the band or the page is passed.
            if (left <= colRight(l) || l->tlYOff / ph > page) break;
        }
    }
    struct TextLine *caretLine = nullptr;
    if (start) {
        struct TextLine *before = prevLine(start);
        // The first line is placed directly under its predecessor, or at 0 in column 0, before the
        // lines after it are fitted.
        start->tlYOff = before ? before->tlYOff + before->tlLineHt : 0;
        start->tlColumn = before ? before->tlColumn : 0;
        const UWORD lastCol = UWORD(te->teColumns > 0 ? te->teColumns - 1 : 0);
        struct TextLine *end = text_list::lastLine(te);
        for (struct TextLine *l = start; l; l = nextLine(l))
            if (l->tlColumn == lastCol && l->tlYOff > bottom) {
                end = l;
                break;
            }
        struct ReflowRange rr{};
        rr.rr_TE = te;
        rr.rr_FirstPara = start->tlPara;
        rr.rr_FirstLine = start;
        // The range is bounded by a paragraph, so it runs through the whole paragraph of the end
        // line; after the last one the tail sentinel stands in.
        rr.rr_StopPara = text_list::nextParaOrTail(end->tlPara);
        te_RefitAtCaret(te, start, 0, &te->te_CaretFrom, &rr, 0);
        tcr_RelocateCaret(te);
        te_UpdateScroller(te);
        caretLine = te->te_CaretFrom.Line;
    }
    if (redraw) tdr_UpdateRect(te, te->teRect, TDM_NORMAL);
    if (te->te_CaretMode == TCM_INSERT) {
        if (start && !caretLine) {
            struct TextLine *h = start;
            te_FindCaretLine(te, &te->te_CaretFrom, &h, 0);
        }
        tcr_DrawInsertCaret(te, &te->te_CaretFrom);
    }
    if (te->te_DirtyHook) te->te_DirtyHook(te->te_Window);
    return 0;
}

namespace {

bool isEditGadget(APTR address) {
    if (!address) return false;
    // The extension lies directly behind the Gadget structure, and its kind field tells an edit
    // gadget from others.
    const auto *ext = reinterpret_cast<const struct EditGadgetExt *>(static_cast<const UBYTE *>(address) +
                                                                     sizeof(struct Gadget));
    return ext->ege_Kind == EDITGADGET_KIND;
}

} // namespace

LONG tms_EditHandler(struct WinHandler *handler, struct WinHandlerMsg *msg) {
    struct WinContext *wc = msg->wm_List->hl_Window;
    if (!msg->wm_Event) {   // the list goes: the handler frees itself
        // Taken off the list before it is freed, so the list never holds a freed node.
        hl_RemHandler(msg->wm_List, handler);
        hl_FreeHandler(wc, handler);
        return 0;
    }
    if (msg->wm_Event->we_Type != WEV_IDCMP || !msg->wm_Event->we_Message) return 0;
    return tms_RouteEditEvent(wc, msg, static_cast<struct IntuiMessage *>(msg->wm_Event->we_Message));
}

// Answers -1 for a message it handled and 0 for one it leaves alone. Moves, ticks and releases are
// taken only during a press, and a press only on an edit gadget.
LONG tms_RouteEditEvent(struct WinContext *wc, struct WinHandlerMsg *msg, struct IntuiMessage *im) {
    auto *ad = static_cast<struct CTAppData *>(wc->wc_Data);
    struct MouseInputState *s = &ad->ad_MouseState;
    bool take = false;
    switch (im->Class) {
    case IDCMP_GADGETDOWN: take = isEditGadget(im->IAddress); break;
    case IDCMP_MOUSEMOVE:
    case IDCMP_INTUITICKS:
    case IDCMP_GADGETUP:
    case IDCMP_MOUSEBUTTONS:
    case IDCMP_INACTIVEWINDOW: take = (s->mis_Flags & MIS_HELD) != 0; break;
    default: break;
    }
    if (!take) return 0;
    // Stored before the dispatch because the frame lookups during the press read the position from
    // the state.
    s->mis_PointerX = ULONG(msg->wm_DocX);
    s->mis_PointerY = ULONG(msg->wm_DocY);
    struct EditInput in = {ad, s, im->Class == IDCMP_GADGETDOWN ? static_cast<struct Gadget *>(im->IAddress) : nullptr};
    const LONG result = tms_HandleInput(&in, im);
    if (msg->wm_Result) *msg->wm_Result = result;
    return -1;
}

// Answers 0 and installs nothing when the window has no data, no handler list or no handler can be
// allocated.
LONG tms_AddEditHandler(struct WinContext *wc) {
    auto *ad = wc ? static_cast<struct CTAppData *>(wc->wc_Data) : nullptr;
    if (!ad || !ad->ad_Handlers) return 0;
    struct WinHandler *h = hl_AllocHandler(wc);
    if (!h) return 0;
    h->wh_Node.ln_Pri = TMS_HANDLER_PRI;
    h->wh_Func = tms_EditHandler;
    hl_AddHandler(ad->ad_Handlers, h);
    return 1;
}
