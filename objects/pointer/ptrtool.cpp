// The pointer tool proper: the press (hit test, selection, a new object's start), each step of a drag (the
// objects decide move, resize or turn; feedback in complement mode), the release (the undo step, the drag
// applied, a double click's action) and the right button's cancel.
#include "objects/pointer.h"

#include "app/window.h"
#include "graphics/render.h"
#include "objects/docobject.h"
#include "objects/drag.h"
#include "objects/objundo.h"
#include "pending/objects.h"
#include "objects/select.h"
#include "objects/settings.h"
#include "text/mouse.h"

#include "plat/intuition.h"
#include "plat/stubs/qvshell.h"

namespace {

constexpr WORD kPenFill = 17, kPenLine = 18;
constexpr LONG kMaxDepth = 64;

IPTR send(APTR o, APTR msg) { return DoShellMethodA(o, msg); }

struct ObjectHolder *holderOf(struct RenderContext *rc) {
    return rc && rc->rc_Document ? static_cast<struct ObjectHolder *>(rc->rc_Document->ad_ObjectHolder) : nullptr;
}
struct MinList *currentList(struct RenderContext *rc) {
    struct ObjectHolder *h = holderOf(rc);
    return h ? h->doh_currentlist : nullptr;
}
struct DragState *dragOf(struct RenderContext *rc) {
    return rc ? static_cast<struct DragState *>(rc->rc_DragState) : nullptr;
}

// On the top level selectedOnly limits the search to selected objects; below that every member of
// a group counts, selected or not. A null member list ends the descent, and so does a depth above
// kMaxDepth, which counts as not turned.
bool anyTurned(struct MinList *list, bool selectedOnly, LONG depth) {
    if (!list || depth > kMaxDepth) return false;
    for (struct MinNode *n = list->mlh_Head; n->mln_Succ; n = n->mln_Succ) {
        auto *o = reinterpret_cast<struct DocObject *>(n);
        if (selectedOnly && !(o->do_Flags & DOBF_SELECTED)) continue;
        if (dob_Get(o, DOBA_Rotation)) return true;
        if (anyTurned(reinterpret_cast<struct MinList *>(dob_Get(o, GRPA_Members)), false, depth + 1)) return true;
    }
    return false;
}

void eraseFeedback(struct RenderContext *rc, struct DragState *drag) {
    // Drawing again in complement mode removes the feedback; if it is hidden already, drawing
    // would bring it back.
    if (!drag->ds_FeedbackHidden) ptr_DrawDrag(rc, drag);
    drag->ds_FeedbackHidden = 1;
}

void set(APTR o, ULONG tag, IPTR value) {
    const struct TagItem tags[] = {{tag, value}, {TAG_DONE, 0}};
    SetShellAttrsA(o, tags);
}

// Twice or half the size about the press's anchor, as a resize drag would make it.
void scaleAboutAnchor(struct RenderContext *rc, struct DragState *drag, bool twice, UWORD qualifier) {
    struct GeoTransform &t = drag->ds_Transform;
    // With the anchor at 100 and the press at 140, sx is 40: twice the size gives newX = 180, half
    // gives 120.
    const LONG sx = t.oldX - t.anchorX, sy = t.oldY - t.anchorY;
    t.newX = t.anchorX + (twice ? sx * 2 : sx / 2);
    t.newY = t.anchorY + (twice ? sy * 2 : sy / 2);
    t.mode = DTM_RESIZE;
    t.constraint = DTC_NONE;
    ptr_DragMove(currentList(rc), drag);
    ptr_EndDrag(rc, drag, qualifier, drag->ds_Handle);
}

} // namespace

void ptr_BeginPress(struct RenderContext *rc, struct DragState *drag, struct IntuiMessage *im) {
    struct PointerInputState *input = drag->ds_Input;
    struct CTAppData *ad = rc->rc_Document;
    struct WinContext *wc = rc->rc_Window;
    drag->ds_Start = input->pis_Dev;
    drag->ds_Delta = {0, 0};
    struct GeoTransform &t = drag->ds_Transform;
    // Old and new start out equal, which ptr_HandleTool reads at the release as no movement.
    t.oldX = t.newX = input->pis_Doc.x;
    t.oldY = t.newY = input->pis_Doc.y;
    t.mode = DTM_NONE;
    t.constraint = DTC_NONE;
    // Drops the damage, the cancel and the saved-colours state of the previous press.
    drag->ds_Flags = 0;
    drag->ds_Path.DataLength = 0;
    LONG handle = 0;
    // The hit test reads ds_Start, oldX and oldY, so they are set first. If ds_Object is still set
    // from before, it tests that object alone.
    auto *o = static_cast<struct DocObject *>(ptr_HitObject(rc, drag, &handle, im->Qualifier));
    drag->ds_Object = o;
    if (o && !(o->do_Flags & DOBF_PENDING)) {
        if (dob_Get(o, DOBA_SettingsKind) != SK_TABLE) {
            // Read before DOBM_SETPOINTER lets the object change the pens. A table skips this, so
            // DSF_COLOURS stays clear and ptr_RestorePointer leaves the pointer alone.
            drag->ds_SavedColours[0] = UWORD(tms_SetPenRGB(wc, 0, kPenLine, 0, 0));
            drag->ds_SavedColours[1] = UWORD(tms_SetPenRGB(wc, 0, kPenFill, 0, 0));
            drag->ds_Flags |= DSF_COLOURS;
            struct dobSetPointer sp = {DOBM_SETPOINTER, wc, handle};
            send(o, &sp);
        }
        // A press on an object already selected is not taken as selecting it alone, so several
        // selected objects can be dragged by one of them.
        const bool alone = !(im->Qualifier & PTRQ_SHIFT) && !(o->do_Flags & DOBF_SELECTED);
        gob_app_SelectObject(ad, o, alone ? 2 : 3);
    } else if (o) {
        gob_app_DeselectAll(ad);
        // Snapping comes before the anchor and the first corner are taken from the point, so both
        // get the snapped position.
        if (im->Qualifier & PTRQ_CONTROL) {
            t.oldX = rc_SnapToGrid(rc, t.oldX);
            t.oldY = rc_SnapToGrid(rc, t.oldY);
        }
        t.anchorX = t.oldX;
        t.anchorY = t.oldY;
        const struct TagItem tags[] = {{DOBA_Left, IPTR(t.oldX)},
                                       {DOBA_Top, IPTR(t.oldY)},
                                       {DOBA_Width, 1},
                                       {DOBA_Height, 1},
                                       {DOBA_Page, rc_CurrentPage(rc)},
                                       {DOBA_ShapeVariant, IPTR(im->Qualifier & PTRQ_ALT)},
                                       {TAG_DONE, 0}};
        SetShellAttrsA(o, tags);
        if (o->do_Flags & DOBF_RUBBERBAND) drag->ds_Flags |= DSF_RUBBER;
        const struct GeoPoint start = {t.oldX, t.oldY};
        ptr_DrawOutline(rc, drag, &start, nullptr);
    }
    drag->ds_Handle = handle;
}

void ptr_DragStep(struct RenderContext *rc, struct DragState *drag, struct IntuiMessage *im) {
    struct GeoTransform &t = drag->ds_Transform;
    // Each step starts without a mode and the object picks one anew in DOBM_DRAGSTART, which needs
    // the new position in place.
    t.mode = DTM_NONE;
    t.newX = drag->ds_Input->pis_Doc.x;
    t.newY = drag->ds_Input->pis_Doc.y;
    if (!drag->ds_Object) return;
    struct dobDragStart m = {DOBM_DRAGSTART, drag, im};
    send(drag->ds_Object, &m);
    // a turned object has no resize the others could share
    if (t.mode == DTM_RESIZE && anyTurned(currentList(rc), true, 0)) t.mode = DTM_NONE;
}

LONG ptr_DoubleClick(struct RenderContext *rc, struct DragState *drag, UWORD qualifier) {
    struct DocObject *o = drag->ds_Object;
    if (!o) return 0;
    // a frame's double click on a link marker starts a link, not its settings
    if (dob_Get(o, DOBA_Type) == OT_STORY && dob_Get(o, STORYA_LinkClick)) return 0;
    // The old rectangle is added before the change and the new one at the end, so the damage
    // covers both.
    ptr_AddDamage(drag, &o->do_Rect);
    LONG r = 0;
    if (dob_Get(o, DOBA_Type) == OT_STORY) qualifier = 0;
    const bool shift = qualifier & PTRQ_SHIFT, control = qualifier & PTRQ_CONTROL, alt = qualifier & PTRQ_ALT;
    // The pairs with Alt are tried first, or Control or Shift alone would catch them. Control with
    // Shift doubles the size; all three together double the line weight. Halving rounds down: a
    // weight of 3 becomes 1, and 1 becomes 0.
    if (control && alt) {
        set(o, DOBA_LineWeight, IPTR(LONG(dob_Get(o, DOBA_LineWeight)) * 2));
    } else if (shift && alt) {
        set(o, DOBA_LineWeight, IPTR(ULONG(dob_Get(o, DOBA_LineWeight)) >> 1));
    } else if (control) {
        scaleAboutAnchor(rc, drag, true, qualifier);
    } else if (shift) {
        scaleAboutAnchor(rc, drag, false, qualifier);
    } else if (alt) {
        const struct TagItem tags[] = {{IMGA_CropLeft, 0},
                                       {IMGA_CropTop, 0},
                                       {IMGA_CropWidth, dob_Get(o, IMGA_PictureWidth)},
                                       {IMGA_CropHeight, dob_Get(o, IMGA_PictureHeight)},
                                       {TAG_DONE, 0}};
        SetShellAttrsA(o, tags);
    } else {
        // The added 1 keeps a settings kind of 0 apart from the 0 that the other branches answer.
        r = 1 + LONG(dob_Get(o, DOBA_SettingsKind));
    }
    if (drag->ds_Object) ptr_AddDamage(drag, &drag->ds_Object->do_Rect);
    return r;
}

LONG ptr_HandleTool(struct WinContext *wc, struct ObjectHandlerData *data, struct IntuiMessage *im) {
    struct CTAppData *ad = data && data->ohd_Document ? data->ohd_Document
                           : wc                          ? static_cast<struct CTAppData *>(wc->wc_Data)
                                                         : nullptr;
    struct RenderContext *rc = ad ? ad->ad_Render : nullptr;
    struct DragState *drag = dragOf(rc);
    if (!drag || !data || !data->ohd_Input) return -1;
    drag->ds_Input = data->ohd_Input;
    // Without a message the feedback is only taken off the screen; the hidden state then makes the
    // next move draw without erasing first.
    if (!im) {
        if (!(drag->ds_Flags & DSF_CANCELLED) && !drag->ds_FeedbackHidden) {
            ptr_DrawDrag(rc, drag);
            ptr_DrawOutline(rc, drag, nullptr, nullptr);
        }
        drag->ds_FeedbackHidden = 1;
        return 0;
    }
    // Acts once per press: DSF_CANCELLED blocks a repeat until ptr_BeginPress clears the flags.
    if ((im->Qualifier & PTRQ_RBUTTON) && !(drag->ds_Flags & DSF_CANCELLED)) {
        drag->ds_Flags |= DSF_CANCELLED;
        eraseFeedback(rc, drag);
        ptr_DrawOutline(rc, drag, nullptr, nullptr);
        if (ad->ad_ObjectMode == 8) data->ohd_Input->pis_State &= UWORD(~PIS_KEEPTRACKING);
    }
    struct MinList *list = currentList(rc);
    switch (im->Class) {
    case IDCMP_GADGETDOWN:
        ptr_BeginPress(rc, drag, im);
        ptr_DragStep(rc, drag, im);
        ptr_DragMove(list, drag);
        ptr_DrawDrag(rc, drag);
        drag->ds_FeedbackHidden = 0;
        return 0;
    case IDCMP_MOUSEMOVE:
        drag->ds_Delta = {drag->ds_Input->pis_Dev.x - drag->ds_Start.x, drag->ds_Input->pis_Dev.y - drag->ds_Start.y};
        // Comes before the cancel test, so the pointer gets its colours back in a cancelled drag
        // too.
        ptr_RestorePointer(wc, drag);
        if (drag->ds_Flags & DSF_CANCELLED) return 0;
        // The old feedback must go before the transform changes, or the complement drawing would
        // no longer cover the same pixels.
        if (!drag->ds_FeedbackHidden) ptr_DrawDrag(rc, drag);
        drag->ds_FeedbackHidden = 0;
        ptr_DragStep(rc, drag, im);
        ptr_DragMove(list, drag);
        ptr_DrawDrag(rc, drag);
        return 0;
    case IDCMP_MOUSEBUTTONS:
    case IDCMP_GADGETUP:
    case IDCMP_INACTIVEWINDOW: break;
    default: return 0;
    }
    // the release
    ptr_RestorePointer(wc, drag);
    // The caches are dropped at every release, even a cancelled or declined one.
    rc->rc_WrapCache.wsc_Valid = 0;
    rc->rc_CachedArea.h = 0;
    ++rc->rc_CacheEpoch;
    LONG r = 0;
    bool declined = false;
    struct DocObject *o = drag->ds_Object;
    if (!(drag->ds_Flags & DSF_CANCELLED) && o) {
        eraseFeedback(rc, drag);
        const bool pending = o->do_Flags & DOBF_PENDING;
        // An existing object needs its undo step opened before the change, and an answer of 0
        // declines the whole drag. A pending object's step is opened after ptr_EndDrag instead,
        // and only if the object is still there.
        declined = !pending && gundo_BeginObjectChange(ad) == 0;
        if (!declined) {
            // The release runs no ptr_DragStep, so the transform applied is the one from the last
            // press or move.
            ptr_DragMove(list, drag);
            ptr_DrawOutline(rc, drag, nullptr, nullptr);
            ptr_EndDrag(rc, drag, im->Qualifier, drag->ds_Handle);
            if (pending && drag->ds_Object) gundo_BeginObjectStep(ad);
            struct ObjectHolder *h = holderOf(rc);
            const struct GeoPoint &dev = drag->ds_Input->pis_Dev;
            const LONG dx = dev.x - drag->ds_LastClick.x, dy = dev.y - drag->ds_LastClick.y;
            // Only a GADGETUP can complete a double click, and each offset from the last release
            // must lie between -7 and 7.
            if (drag->ds_Object && h && drag->ds_Object == h->doh_ActiveObject && im->Class == IDCMP_GADGETUP &&
                DoubleClick(drag->ds_ClickSecs, drag->ds_ClickMicros, im->Seconds, im->Micros) && dx < 8 &&
                dx > -8 && dy < 8 && dy > -8) {
                r = ptr_DoubleClick(rc, drag, im->Qualifier);
                // Fakes a movement of one unit to get past the no-movement test below, so a double
                // click without a settings result answers 0 and not -1 for that reason.
                if (r == 0) drag->ds_Transform.newX = drag->ds_Transform.oldX + 1;
            }
        }
    }
    // Stored only now, because the double-click test above needs the time and place of the
    // previous release.
    drag->ds_ClickSecs = im->Seconds;
    drag->ds_ClickMicros = im->Micros;
    drag->ds_LastClick = drag->ds_Input->pis_Dev;
    const struct GeoTransform &t = drag->ds_Transform;
    if (r == 0 && (declined || (drag->ds_Flags & (DSF_CANCELLED | DSF_RUBBER)) || (t.newX == t.oldX && t.newY == t.oldY)))
        r = -1;
    return r;
}
