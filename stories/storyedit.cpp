// Editing a frame: activation for typing (text tool) or for a link gesture (pointer tool), the events while it
// lasts, its end (the lone empty frame deleted), the text entered and left for a command, and the caret or
// selection toggled within a rectangle across frames.
#include "stories/story.h"

#include "../objects/docroot.h"

#include "app/handlers.h"
#include "app/pointer.h"
#include "app/window.h"
#include "app/cmd.h"
#include "app/winproc.h"
#include "graphics/render.h"
#include "objects/docobject.h"
#include "objects/holder.h"
#include "objects/memberindex.h"
#include "objects/pointer.h"
#include "objects/select.h"
#include "pending/styles.h"
#include "styles/markers.h"
#include "stories/storycmds.h"
#include "text/mouse.h"
#include "text/tdraw.h"
#include "text/te.h"
#include "text/undo.h"

#include "plat/calllog.h"
#include "plat/intuition.h"
#include "plat/stubs/qvshell.h"

namespace {

using dob::super;

constexpr UWORD kControl = 0x08;

// Null until the frame has a render context, and perhaps after that too, so callers test the
// result before touching the damage or hit-test fields.
struct DragState *dragOf(struct StoryFrame *f) {
    return f->sf_Render ? static_cast<struct DragState *>(f->sf_Render->rc_DragState) : nullptr;
}

struct CTAppData *docOf(struct StoryFrame *f) { return f->sf_Owner ? f->sf_Owner->do_Document : nullptr; }

// the section te's caret hidden and its selection collapsed while a frame is edited
void hideSectionCaret(struct StoryFrame *f) {
    // The frame's own te points through te_Owner to the te of the section around it; that one is
    // changed here, not the frame's text.
    struct te *s = f->sf_TE ? f->sf_TE->te_Owner : nullptr;
    if (!s) return;
    // The toggle draws or erases depending on what is on screen, so it is skipped in mode 2, where
    // nothing is shown and a toggle would bring the caret back. It comes before the collapse
    // because the highlight has to be erased with the same two ends it was drawn with.
    if (s->te_CaretMode != 2) tcr_ToggleCaret(s);
    if (s->te_CaretMode == 1) {
        s->te_CaretTo = s->te_CaretFrom;
        s->te_ActiveEnd = 0;
    }
    s->te_CaretMode = 2;
}

// Acts only on mode 2, the mark left by hideSectionCaret, so an unmatched call changes nothing.
// Mode 0 is set before the toggle: a plain caret returns at te_CaretFrom, and a selection held
// earlier is not restored.
void showSectionCaret(struct StoryFrame *f) {
    struct te *s = f->sf_TE ? f->sf_TE->te_Owner : nullptr;
    if (!s || s->te_CaretMode != 2) return;
    s->te_CaretMode = 0;
    tcr_ToggleCaret(s);
}

// A toggle, not a "show": story_Activate calls it once to draw and story_Deactivate once to erase.
// An unpaired call would leave the display inverted.
void showCaret(struct StoryFrame *f) {
    struct Rect32 r;
    story_AreaRect(f, &r);
    ta_ToggleCaretClipped(f->sf_Place.fp_Area, &r, f->sf_Place.fp_Inset, nullptr);
}

// The frames of a flow share one te, and te_CurFrame tells which of them it currently works for.
// Another frame may have been made current since the last event, so this runs before each event is
// handled.
void installThis(struct StoryFrame *f) {
    const LONG n = story_FrameNumber(f);
    if (f->sf_TE) f->sf_TE->te_CurFrame = UWORD(n);
    story_SetFrame(f, UWORD(n));
}

void rewrap(struct StoryFrame *f) {
    struct te *te = f->sf_TE;
    struct CTAppData *ad = docOf(f);
    struct DragState *drag = dragOf(f);
    // TEF_GREW is used up here even if there is no damage to rewrap, so growth is answered once.
    if (!te || !(te->te_Flags & TEF_GREW)) return;
    te->te_Flags &= ~TEF_GREW;
    // The band runs from the top to the bottom of the damage: y 100 with h 40 rewraps 100 to 140
    // in the section's text. DSF_DAMAGE is cleared only once that is done; without a current te
    // the damage stays recorded.
    if (drag && ad && ad->ad_CurTE && (drag->ds_Flags & DSF_DAMAGE)) {
        tms_RewrapBand(ad->ad_CurTE, drag->ds_Damage.y, drag->ds_Damage.y + drag->ds_Damage.h, 1, drag->ds_Damage.x);
        drag->ds_Flags &= ~DSF_DAMAGE;
    }
}

// When trailing frames were removed, activation is sent to the flow's first frame. If that frame
// is already being edited, story_Activate returns 0 at once and nothing is set up twice.
void tidy(struct StoryFrame *f) {
    struct StoryFrame *first = story_FirstFrame(f);
    if (first && story_RemoveTrailingFrames(first)) {
        struct dobActivate a = {DOBM_ACTIVATE, nullptr, nullptr};
        DoShellMethodA(first->sf_Owner, &a);
    }
}

// The events of an edited frame: a press on the page is the frame's when it hits a frame of this flow without
// Control; else the activation ends and the view takes the press.
IPTR editInput(struct StoryFrame *f, struct WinHandlerMsg *wm, struct IntuiMessage *im) {
    rt_Debug("[Scribora] story editInput class 0x%lx\n", (unsigned long)im->Class);
    switch (im->Class) {
    case IDCMP_SIZEVERIFY:
    case IDCMP_MENUPICK:
    case IDCMP_MENUVERIFY:
    case IDCMP_ACTIVEWINDOW:
    case IDCMP_INACTIVEWINDOW: f->sf_Flags &= ~SFF_LINKPENDING; return 0;
    case IDCMP_GADGETDOWN: {
        if (!dob::isEditGadget(im->IAddress)) break;
        struct DragState *drag = dragOf(f);
        if (im->Qualifier & kControl) return 1;
        if (drag) {
            // The press is stored before the hit test, in device pixels and in document units, and
            // the object left from an earlier drag is cleared.
            drag->ds_Object = nullptr;
            drag->ds_Start = {wm->wm_DevX, wm->wm_DevY};
            drag->ds_Transform.oldX = wm->wm_DocX;   // the hit tests' document point
            drag->ds_Transform.oldY = wm->wm_DocY;
        }
        LONG handle = 0;
        struct StoryFrame *hit = story_FrameOf(ptr_HitStory(f->sf_Render, drag, &handle, im->Qualifier));
        // Flows are compared by their shared te, not by frame pointer, so a press in a linked
        // frame keeps this activation. Returning 1 ends it.
        if (!hit || hit->sf_TE != f->sf_TE) return 1;
        story_SetBackPen(f);
        break;
    }
    default: break;
    }
    struct Rect32 r;
    story_AreaRect(f, &r);
    return IPTR(SIPTR(ta_HandleInput(wm, im, f->sf_Place.fp_Area, &r, f->sf_Place.fp_Inset)));
}

// the link gesture of the pointer tool: a double click on a marker that may link
void pointerInput(struct StoryFrame *f, struct IntuiMessage *im) {
    switch (im->Class) {
    case IDCMP_GADGETDOWN: {
        LONG handle = 0;
        struct DragState *drag = dragOf(f);
        struct StoryFrame *hit = story_FrameOf(ptr_HitObject(f->sf_Render, drag, &handle, im->Qualifier));
        // A marker may link only where there is something to link: 0x14 needs a previous frame,
        // 0x24 a next frame or text that overflows this one.
        const bool top = hit == f && handle == 0x14 && story_PrevFrame(f);
        const bool bottom = hit == f && handle == 0x24 && (story_NextFrame(f) || (f->sf_Record.sr_State & SFS_OVERFLOW));
        if (top || bottom) {
            // the second press of a double click on the same marker: a link starts (the tool reads it)
            if (f->sf_Marker == WORD(handle) && DoubleClick(f->sf_ClickSecs, f->sf_ClickMicros, im->Seconds, im->Micros))
                f->sf_Flags |= SFF_LINKCLICK;
            // Stored after the double-click test, which must see the previous press. Keeping the
            // marker as well means that 0x14 followed quickly by 0x24 is two single clicks.
            f->sf_ClickSecs = im->Seconds;
            f->sf_ClickMicros = im->Micros;
            f->sf_Marker = WORD(handle);
        } else {
            f->sf_Flags &= ~(SFF_POINTERACTIVE | SFF_LINKCLICK);
        }
        break;
    }
    case IDCMP_GADGETUP:
        // Measured from the last press: a button held longer than the double-click time ends the
        // pointer activation, while a quick release keeps it waiting for the second press.
        if (!DoubleClick(f->sf_ClickSecs, f->sf_ClickMicros, im->Seconds, im->Micros)) f->sf_Flags &= ~SFF_POINTERACTIVE;
        break;
    case IDCMP_INTUITICKS: break;
    default: f->sf_Flags &= ~SFF_POINTERACTIVE; break;
    }
}

// Handles events while a link waits for its target. Mouse moves and ticks are consumed with -1 and
// leave the gesture pending; a press in the edit gadget completes it, and other events, apart from
// mouse buttons, cancel it.
IPTR linkInput(struct StoryFrame *f, struct WinHandlerMsg *wm, struct IntuiMessage *im) {
    switch (im->Class) {
    case IDCMP_MOUSEBUTTONS: return 0;
    case IDCMP_MOUSEMOVE:
    case IDCMP_INTUITICKS: return IPTR(-1);
    case IDCMP_GADGETDOWN:
        if (!dob::isEditGadget(im->IAddress)) break;
        // The command receives the document point of the press and the end being linked: marker
        // 0x24 gives 0, marker 0x14 gives 1. Without a window no command is queued, but the
        // gesture is still over.
        if (f->sf_Window)
            cmd_Defer(f->sf_Window, 320, IPTR(wm->wm_DocX), IPTR(wm->wm_DocY), f->sf_Marker == 0x24 ? 0 : 1);
        f->sf_Flags &= ~(SFF_LINKPENDING | SFF_LINKCLICK);
        return IPTR(-1);
    default: break;
    }
    f->sf_Flags &= ~(SFF_LINKPENDING | SFF_LINKCLICK);
    return 1;
}

} // namespace

IPTR story_Activate(struct ShellClass *cl, struct StoryFrame *f, struct dobActivate *msg) {
    if (f->sf_Flags & SFF_EDITING) return 0;
    struct DocObject *o = f->sf_Owner;
    struct CTAppData *ad = docOf(f);
    // The superclass goes first: if it gives no handler, the frame is left with its flags, caret
    // and undo state untouched.
    const IPTR handler = super(cl, o, msg);
    if (!handler) return 0;
    f->sf_Handler = reinterpret_cast<struct WinHandler *>(handler);
    // Without a document the mode counts as 0, so the frame opens for typing.
    const WORD tool = ad ? ad->ad_ObjectMode : 0;
    if (tool == 0) {
        hideSectionCaret(f);
        f->sf_Flags |= SFF_EDITING;
        if (ad) und_Begin(ad, UA_NONE, nullptr, 0, nullptr);
        installThis(f);
        if (struct ObjectHolder *h = dob_Holder(o)) h->doh_ActiveObject = o;
        o->do_Flags |= DOBF_SELECTED;
        if (ad) ad->ad_CurPara = nullptr;
        showCaret(f);
    } else if (tool == 1) {
        f->sf_Flags |= SFF_POINTERACTIVE;
        // Only the link flag is reset. The time and marker of the last press stay in the frame, so
        // a press from an earlier activation can still be the first half of a double click.
        f->sf_Flags &= ~SFF_LINKCLICK;
    }
    return handler;
}

IPTR story_HandleInput(struct ShellClass *cl, struct StoryFrame *f, struct dobActivate *msg) {
    struct WinHandlerMsg *wm = msg->da_Msg;
    if (!wm || !wm->wm_Event) return super(cl, f->sf_Owner, msg);
    struct WinEvent *ev = wm->wm_Event;
    // Tested first, because story_Deactivate swaps SFF_POINTERACTIVE for this flag while the
    // handler stays installed; the next events then belong to the link gesture.
    if (f->sf_Flags & SFF_LINKPENDING) {
        if (ev->we_Type == WEV_ATTENTION) return 0;
        if (ev->we_Type != WEV_IDCMP || !ev->we_Message) {
            f->sf_Flags &= ~(SFF_LINKPENDING | SFF_LINKCLICK);
            return 1;
        }
        return linkInput(f, wm, static_cast<struct IntuiMessage *>(ev->we_Message));
    }
    if (f->sf_Flags & SFF_POINTERACTIVE) {
        if (ev->we_Type == WEV_IDCMP && ev->we_Message) pointerInput(f, static_cast<struct IntuiMessage *>(ev->we_Message));
        return super(cl, f->sf_Owner, msg);
    }
    if (!(f->sf_Flags & SFF_EDITING)) return super(cl, f->sf_Owner, msg);
    IPTR result;
    if (ev->we_Type == WEV_IDCMP && ev->we_Message) {
        installThis(f);
        result = editInput(f, wm, static_cast<struct IntuiMessage *>(ev->we_Message));
    } else if (ev->we_Type == WEV_ATTENTION) {
        // The attention result goes out through wm_Result, with 1 standing in when there is no
        // window; the return value only says that the event was consumed.
        const LONG r = f->sf_Window ? ctm_DoAttention(f->sf_Window) : 1;
        if (wm->wm_Result) *wm->wm_Result = r;
        result = IPTR(-1);
    } else {
        return 0;
    }
    // The event itself may have ended the editing, so the flag is read again before the flow is
    // tidied and rewrapped.
    if (f->sf_Flags & SFF_EDITING) {
        tidy(f);
        rewrap(f);
    }
    return result;
}

IPTR story_Deactivate(struct ShellClass *cl, struct StoryFrame *f, struct dobActivate *msg) {
    struct DocObject *o = f->sf_Owner;
    struct CTAppData *ad = docOf(f);
    if ((f->sf_Flags & SFF_EDITING) && f->sf_Handler) {
        showCaret(f);   // off: the caret is toggled
        // Collapsed only after the toggle above, which needs the old range to erase the highlight.
        ta_CollapseSelection(f->sf_Place.fp_Area);
        f->sf_Flags &= ~SFF_EDITING;
        o->do_Flags &= ~DOBF_SELECTED;
        // A message without a handler falls back on the one kept since activation.
        struct dobActivate end = {DOBM_DEACTIVATE, msg->da_Handler ? msg->da_Handler : f->sf_Handler, msg->da_Msg};
        const IPTR r = super(cl, o, &end);
        f->sf_Handler = nullptr;
        // A graphic action stays as the current undo step; any other is closed so that later
        // typing starts afresh.
        if (ad && ad->ad_Undo.uc_Action != UA_GRAPHIC) und_Begin(ad, UA_NONE, nullptr, 0, nullptr);
        showSectionCaret(f);
        if (story_IsLoneEmpty(f)) {
            // kept for undo with page code -1; the window's event hook disposes it once the event is over
            dob_SetPage(o, DOB_PAGE_DELETED);
            if (f->sf_Render) f->sf_Render->rc_DisposeObject = o;
            if (struct ObjectHolder *h = dob_Holder(o))
                if (h->doh_ActiveObject == o) h->doh_ActiveObject = nullptr;
            if (struct DragState *drag = dragOf(f)) {
                // The deleted frame's rectangle joins the damage, and the band is rewrapped at
                // once so the section's text can use the space it held.
                ptr_AddDamage(drag, &o->do_Rect);
                if (ad && ad->ad_CurTE && (drag->ds_Flags & DSF_DAMAGE)) {
                    tms_RewrapBand(ad->ad_CurTE, drag->ds_Damage.y, drag->ds_Damage.y + drag->ds_Damage.h, 1,
                                   drag->ds_Damage.x);
                    drag->ds_Flags &= ~DSF_DAMAGE;
                }
            }
        }
        if (ad && ad->ad_CurTE && ad->ad_CurTE->te_CaretHook && !(ad->ad_WinState & WINSTATE_CLOSING))
            ad->ad_CurTE->te_CaretHook(ad->ad_CurTE->te_Window, ad->ad_CurTE);
        return r;
    }
    if (f->sf_Flags & SFF_POINTERACTIVE) {
        if (f->sf_Window) ms_SetPointer(f->sf_Window, 20);
        // Not yet an end: the superclass is not called and sf_Handler stays set, so events keep
        // arriving for linkInput. A later deactivation finds neither active flag and ends through
        // the superclass call below.
        f->sf_Flags = UWORD((f->sf_Flags & ~SFF_POINTERACTIVE) | SFF_LINKPENDING);
        return 0;
    }
    // an activation already ended (a deselection inside the frame's own event) ends once
    if (!f->sf_Handler) return 0;
    const IPTR r = super(cl, o, msg);
    f->sf_Handler = nullptr;
    f->sf_Flags &= ~SFF_LINKPENDING;
    return r;
}

// Makes the frame's text ready for a command, or returns null when the frame is not being edited.
// After a non-null result story_LeaveText must follow, since it releases the area installed here.
struct te *story_EnterText(struct StoryFrame *f) {
    if (!(f->sf_Flags & SFF_EDITING) || !f->sf_TE || !f->sf_Place.fp_Area) return nullptr;
    struct te *te = f->sf_TE;
    te->te_CurFrame = UWORD(story_FrameNumber(f));
    struct Rect32 r;
    story_AreaRect(f, &r);
    ta_Install(f->sf_Place.fp_Area, 1, &r, f->sf_Place.fp_Inset);
    // Remembers the frame holding the caret before the command, for comparison in story_LeaveText.
    f->sf_CaretFrame = te->te_CaretFrom.Line ? WORD(te->te_CaretFrom.Line->tlFrame) : WORD(te->te_CurFrame);
    return te;
}

void story_LeaveText(struct StoryFrame *f) {
    struct te *te = f->sf_TE;
    if (!te || !f->sf_Place.fp_Area) return;
    ta_Release(f->sf_Place.fp_Area);
    // If the command moved the caret to another frame, say from 1 to 2, frame 2 becomes current
    // and the ruler markers are redrawn for it.
    if (te->te_CaretFrom.Line && WORD(te->te_CaretFrom.Line->tlFrame) != f->sf_CaretFrame) {
        stg_SetFrame(te, te->te_CaretFrom.Line->tlFrame);
        struct CTAppData *ad = docOf(f);
        if (ad) bp_DrawRulerMarkers(te->te_Window, ad, &ad->ad_Layout.dl_HRulerMarkBox);
    }
}

// Caret or selection toggled within the rectangle (window pixels), frame by frame: twice restores the display.
IPTR story_DrawTextRect(struct StoryFrame *f, struct dobTextRect *msg) {
    struct te *te = f->sf_TE;
    if (!(f->sf_Flags & SFF_EDITING) || !te || !te->te_CaretFrom.Line) return 1;
    // The first and last frames touched; with a plain caret both are the same.
    const UWORD a = te->te_CaretFrom.Line->tlFrame;
    const UWORD b = te->te_CaretMode == 1 && te->te_CaretTo.Line ? te->te_CaretTo.Line->tlFrame : a;
    auto toggle = [&](UWORD n) {
        struct StoryFrame *x = story_LiveFrame(f, n);
        if (!x || !x->sf_Place.fp_Area) return;
        // Left at the last frame toggled; installThis sets it again before the next input event.
        te->te_CurFrame = n;
        struct Rect32 r;
        story_AreaRect(x, &r);
        ta_ToggleCaretClipped(x->sf_Place.fp_Area, &r, x->sf_Place.fp_Inset, &msg->dt_Rect);
    };
    if (te->te_CaretMode != 1 || a == b) {
        toggle(a);
        return 1;
    }
    // The te's own caret ends are narrowed to one frame at a time, so the real ones are saved. A
    // selection from frame 1 to 3 toggles the tail of 1, the whole of 2 and the head of 3.
    const struct TextCaret from = te->te_CaretFrom, to = te->te_CaretTo;
    for (UWORD n = a; n <= b; ++n) {
        struct TextLine *first = nullptr, *last = nullptr;
        for (struct MinNode *l = te->te_Lines.mlh_Head; l->mln_Succ; l = l->mln_Succ) {
            auto *line = reinterpret_cast<struct TextLine *>(l);
            if (line->tlFrame != n) continue;
            if (!first) first = line;
            last = line;
        }
        // A frame without lines has nothing to highlight.
        if (!first) continue;
        te->te_CaretFrom = from;
        te->te_CaretTo = to;
        if (n != a) {
            te->te_CaretFrom.Line = first;
            te->te_CaretFrom.Para = first->tlPara;
            te->te_CaretFrom.DataOff = first->tlDataOff;
        }
        if (n != b) {
            te->te_CaretTo.Line = last;
            te->te_CaretTo.Para = last->tlPara;
            // The end lies just past the last line: offset 120 with 40 bytes gives 160.
            te->te_CaretTo.DataOff = last->tlDataOff + last->tlBytes;
        }
        toggle(n);
    }
    // Without this the selection would stay cut to the last frame handled.
    te->te_CaretFrom = from;
    te->te_CaretTo = to;
    return 1;
}
