// "view.dob": the view of one section layer. Its members are the layer's objects; activating it makes them the
// list the holder works on. view_New and view_ForPage find or make the view of a layer.
#include "../docroot.h"

#include "app/handlers.h"
#include "app/window.h"
#include "graphics/render.h"
#include "objects/group.h"
#include "objects/memberindex.h"
#include "objects/registry.h"
#include "pending/guides.h"
#include "objects/select.h"
#include "pending/objects.h"
#include "sections/section.h"
#include "text/mouse.h"
#include "objects/pointer.h"
#include "objects/settings.h"

#include "plat/intuition.h"
#include "plat/keymap.h"
#include "plat/stubs/qvshell.h"

#include <utility>
#include <vector>

namespace {

using dob::isEditGadget;
using dob::send;
using dob::super;

struct ViewData *dataOf(struct ShellClass *cl, APTR o) { return static_cast<struct ViewData *>(SHELL_INST_DATA(cl, o)); }

// Runs both on creation and on OM_SET. Without a VIEWA_PageCode tag the stored code stays as it
// was, so unrelated attribute changes leave it alone.
void set(struct ViewData *v, struct TagItem *tags) {
    if (struct TagItem *t = FindTagItem(VIEWA_PageCode, tags)) v->vd_PageCode = ULONG(t->ti_Data);
}

// Called after the superclass has answered the same tag list, so the value stored here for
// DOBA_Type replaces any the group wrote. Each answer is written as a full 64-bit value; tags with
// a null destination are skipped and unknown ones left untouched.
void get(struct ViewData *v, struct TagItem *tags) {
    struct TagItem *cursor = tags;
    while (struct TagItem *t = NextTagEntry(&cursor)) {
        auto *store = reinterpret_cast<UQUAD *>(t->ti_Data);
        if (!store) continue;
        if (t->ti_Tag == DOBA_Type) *store = OT_VIEW;
        else if (t->ti_Tag == VIEWA_PageCode) *store = v->vd_PageCode;
    }
}

// the group's own origin (what DOBA_Left and DOBA_Top answer), read without a method call
struct GeoPoint originOf(APTR o) {
    return static_cast<struct GroupData *>(SHELL_INST_DATA(gob_Classes[GOB_GROUP], o))->gd_Origin;
}

// Members that are not deleted and meet the area are drawn; a print band learns how far right they reach.
IPTR draw(struct DocObject *o, struct ViewData *v, struct dobDraw *msg) {
    struct RenderContext *rc = dob_Render(o);
    const struct GeoPoint origin = originOf(o);
    // Scales the origin to device units: an origin.x of 1440 at an rc_XRes of 96 gives 1440 * 96 /
    // 720 = 192. Without a render context the shift is zero.
    const LONG dx = rc ? geo_MulDivRound(origin.x, rc->rc_XRes, 720) : 0;
    const LONG dy = rc ? geo_MulDivRound(origin.y, rc->rc_YRes, 720) : 0;
    struct Rect32 &area = msg->dd_Area;
    // The area is moved into the view's own coordinates, where the members' device rectangles lie.
    // The message itself is changed because the same one is passed on to the members, so the shift
    // has to be undone before returning.
    area.x -= dx;
    area.y -= dy;
    auto drawOne = [&](struct DocObject *m, const struct Rect32 &meet) {
        send(m, msg);
        if (msg->dd_Band) {
            auto *extent = static_cast<ULONG *>(msg->dd_Band);
            // Measured from the left edge of the area, so the shift cancels out: with area.x 10
            // and a meeting part at x 30 of width 50, the reach is 70. Only the largest reach is
            // kept.
            const ULONG reach = ULONG(meet.x + meet.w - area.x);
            if (reach > *extent) *extent = reach;
        }
    };
    LONG count = 0;
    if (const struct MemberPlace *p = dobgroup_Places(o, &count)) {
        // the ones meeting the area first: drawing a member may change the copies
        std::vector<std::pair<struct DocObject *, struct Rect32>> meeting;
        // First and last row of the area, both inclusive. A negative height runs upwards: y 100
        // with h 20 gives 100 to 119, with h -20 it gives 81 to 100. A height of zero gives an
        // empty range. The 64-bit sums can't overflow at the edges of the coordinate range.
        const QUAD top = area.h >= 0 ? area.y : QUAD(area.y) + area.h + 1;
        const QUAD bottom = area.h >= 0 ? QUAD(area.y) + area.h - 1 : area.y;
        for (LONG i = 0; i < count; ++i) {
            struct Rect32 meet;
            // The row test throws out members above or below the area before the full rectangle
            // intersection is worked out.
            if (!p[i].mp_Deleted && dobidx_RowsMeet(&p[i], top, bottom, 0) &&
                geo_IntersectRect(&p[i].mp_DevRect, &area, &meet))
                meeting.emplace_back(p[i].mp_Member, meet);
        }
        for (const auto &[m, meet] : meeting) drawOne(m, meet);
    } else {
        // With no place table the member list itself is walked, up to the tail node, whose
        // successor is null. The cast relies on the list node being at the very start of the
        // object.
        for (struct MinNode *n = v->vd_Members->mlh_Head; n->mln_Succ; n = n->mln_Succ) {
            auto *m = reinterpret_cast<struct DocObject *>(n);
            struct Rect32 meet;
            if (dob_IsDeleted(m) || !geo_IntersectRect(&m->do_DevRect, &area, &meet)) continue;
            drawOne(m, meet);
        }
    }
    area.x += dx;
    area.y += dy;
    return 0;
}

// The superclass goes first, and its handler decides: if it returns null, or there is no holder,
// the holder's list and page stay as they were. Otherwise both are saved in the view for
// deactivate to put back.
IPTR activate(struct ShellClass *cl, struct DocObject *o, struct ViewData *v, APTR msg) {
    const IPTR handler = super(cl, o, msg);
    struct ObjectHolder *h = dob_Holder(o);
    if (handler && h) {
        v->vd_SavedList = h->doh_currentlist;
        v->vd_SavedPage = h->doh_ActivePage;
        h->doh_currentlist = v->vd_Members;
        h->doh_ActivePage = v->vd_PageCode;
    }
    return handler;
}

IPTR deactivate(struct ShellClass *cl, struct DocObject *o, struct ViewData *v, APTR msg) {
    // Deselecting comes before the lists are swapped, while the holder still points at this view's
    // members.
    gob_app_DeselectAll(o->do_Document);
    if (struct ObjectHolder *h = dob_Holder(o)) {
        if (v->vd_SavedList) h->doh_currentlist = v->vd_SavedList;
        h->doh_ActivePage = v->vd_SavedPage;
    }
    // Cleared so that a second deactivation can't put an outdated list back into the holder.
    v->vd_SavedList = nullptr;
    super(cl, o, msg);
    return 0;
}

// The window's input through the active view: a press on the edit gadget first looks for an object under the
// pointer (with the text tool only story frames, and not with Control); what no object takes goes to the text.
IPTR handleInput(struct DocObject *o, struct dobActivate *msg) {
    struct WinHandlerMsg *wm = msg->da_Msg;
    if (!wm || !wm->wm_Event || wm->wm_Event->we_Type != WEV_IDCMP || !wm->wm_Event->we_Message) return 0;
    auto *im = static_cast<struct IntuiMessage *>(wm->wm_Event->we_Message);
    auto *data = static_cast<struct ObjectHandlerData *>(msg->da_Handler->wh_Data);
    struct PointerInputState *input = data->ohd_Input;
    struct CTAppData *ad = o->do_Document;
    struct RenderContext *rc = dob_Render(o);
    struct DragState *drag = rc ? static_cast<struct DragState *>(rc->rc_DragState) : nullptr;
    const bool pressed = im->Class == IDCMP_GADGETDOWN && isEditGadget(im->IAddress);
    if (pressed) {
        data->ohd_Gadget = static_cast<struct Gadget *>(im->IAddress);
        // Forgets the object of an earlier drag before the new press is tested.
        if (drag) drag->ds_Object = nullptr;
    }
    if ((input->pis_State & PIS_TRACKING) || pressed) {
        // The hit tests below are handed this drag state, so the pointer position has to be stored
        // in it first.
        if (drag) {
            drag->ds_Start = input->pis_Dev;
            drag->ds_Transform.oldX = input->pis_Doc.x;   // the hit tests' document point
            drag->ds_Transform.oldY = input->pis_Doc.y;
            drag->ds_Input = input;
        }
        APTR hit = nullptr;
        LONG handle = 0;
        // In mode 0 only a fresh press is tested; in the other modes tracking moves are tested
        // too.
        if (ad->ad_ObjectMode == 0) {
            if (pressed && !(im->Qualifier & IEQUALIFIER_CONTROL)) hit = ptr_HitStory(rc, drag, &handle, im->Qualifier);
        } else {
            hit = ptr_HitObject(rc, drag, &handle, im->Qualifier);
        }
        if (hit) {
            struct dobActivate act = {DOBM_ACTIVATE, msg->da_Handler, wm};
            auto *handler = reinterpret_cast<struct WinHandler *>(send(hit, &act));
            // The new handler gets the very message that caused the hit, and its result ends the
            // routing. An object that returns no handler lets the event fall through to the guide
            // and the text.
            if (handler) return IPTR(handler->wh_Func(handler, wm));
        }
    }
    struct WinContext *wc = wm->wm_List ? wm->wm_List->hl_Window : nullptr;
    if (!wc) return 0;
    // a press on no object but on the ruler guide the hit test marked drags the guide: its handler takes the
    // press at once
    if (pressed && ad->ad_HitGuide) {
        struct WinHandler *guide = sg_NewDragHandler(wc);
        if (!guide) return IPTR(LONG(-1));
        guide->wh_Func = sg_DragHook;
        hl_AddHandler(wm->wm_List, guide);
        return IPTR(guide->wh_Func(guide, wm));
    }
    return IPTR(tms_RouteEditEvent(wc, wm, im));
}

} // namespace

struct ShellClass *view_MakeClass(struct QvShellBase *base) {
    return gob_MakeClass(VIEW_CLASS, DOBGROUP_CLASS, sizeof(struct ViewData), view_DoMethod, base);
}

IPTR view_DoMethod(struct Hook *hook, APTR object, APTR message) {
    struct ShellClass *cl = SHELLCLASS_FROM_HOOK(hook);
    auto *msg = static_cast<struct ShellMsg *>(message);
    // During OM_NEW the object doesn't exist yet, so the instance data can be reached only after
    // the superclass has made it.
    if (msg->MethodID == OM_NEW) {
        const IPTR made = super(cl, object, message);
        if (!made) return 0;
        auto *o = reinterpret_cast<struct DocObject *>(made);
        struct ViewData *v = dataOf(cl, o);
        // The group owns this list; the view just keeps a pointer to it.
        v->vd_Members = reinterpret_cast<struct MinList *>(dob_Get(o, GRPA_Members));
        set(v, static_cast<struct ShellOpSet *>(message)->ops_AttrList);
        struct ObjectHolder *h = dob_Holder(o);
        // The page code is the table key, so the attributes must be set before this insert. On
        // failure the dispose goes straight to the superclass: the view's own OM_DISPOSE would
        // remove the table entry for this code, which this object never got.
        if (!h || !ht_Insert(h->doh_view_ht, v->vd_PageCode, o)) {
            struct ShellMsg dispose = {OM_DISPOSE};
            super(cl, o, &dispose);
            return 0;
        }
        return made;
    }
    auto *o = static_cast<struct DocObject *>(object);
    struct ViewData *v = dataOf(cl, object);
    switch (msg->MethodID) {
    case OM_DISPOSE:
        // The entry goes first, since the superclass frees the instance data that holds the key.
        if (struct ObjectHolder *h = dob_Holder(o)) ht_Remove(h->doh_view_ht, v->vd_PageCode);
        return super(cl, object, message);
    case OM_SET:
        super(cl, object, message);
        set(v, static_cast<struct ShellOpSet *>(message)->ops_AttrList);   // the table entry stays where it is
        return 0;
    case OM_GET:
        super(cl, object, message);
        get(v, static_cast<struct ShellOpGet *>(message)->opg_AttrList);
        return 1;
    case DOBM_DRAW: return draw(o, v, static_cast<struct dobDraw *>(message));
    case DOBM_WRAPSPAN: {
        const struct GeoPoint origin = originOf(o);
        return dobgroup_WrapMembers(o, &origin, static_cast<struct dobWrapSpan *>(message));
    }
    case DOBM_ACTIVATE: return activate(cl, o, v, message);
    case DOBM_HANDLEINPUT: return handleInput(o, static_cast<struct dobActivate *>(message));
    case DOBM_DEACTIVATE: return deactivate(cl, o, v, message);
    default: return super(cl, object, message);
    }
}

// Returns the existing view when the table already has one for this code, so calling it again
// makes no duplicate. Null means no holder or a failed creation.
APTR view_New(struct CTAppData *ad, ULONG pageCode) {
    auto *h = ad ? static_cast<struct ObjectHolder *>(ad->ad_ObjectHolder) : nullptr;
    if (!h) return nullptr;
    if (APTR view = ht_Lookup(h->doh_view_ht, pageCode)) return view;
    // OM_NEW enters the view in the table by itself, using the document and page code given here.
    // The ID is used up even if creation fails, which leaves a gap in the numbering.
    const struct TagItem tags[] = {{DOBA_Document, IPTR(ad)},
                                   {DOBA_ID, ++h->doh_LastID},
                                   {VIEWA_PageCode, pageCode},
                                   {TAG_DONE, 0}};
    APTR view = NewShellObjectA(nullptr, VIEW_CLASS, tags);
    if (!view) return nullptr;
    struct dobList add = {DOBM_ADDTAIL, &h->doh_top_object_list};
    send(view, &add);
    return view;
}

// Picks the layer by comparing te with the current section's two masters; any other te means the
// body layer. With no section the code is built from type 0, number 0 and the body layer.
APTR view_ForPage(struct CTAppData *ad, struct te *te) {
    if (!ad) return nullptr;
    const struct Section *sec = ad->ad_CurSection;
    ULONG layer = DOB_LAYER_BODY;
    if (sec && te == sec->sec_rmast) layer = DOB_LAYER_RIGHT;
    else if (sec && te == sec->sec_lmast) layer = DOB_LAYER_LEFT;
    const ULONG code = sec ? DOB_PAGECODE(sec->sec_Type, sec->sec_Number, layer) : DOB_PAGECODE(0, 0, layer);
    APTR view = view_New(ad, code);
    if (!view) return nullptr;
    // The handlers are notified before the new view is activated, so activation saves whatever
    // list and page the holder has after that.
    if (ad->ad_Handlers) hl_NotifyKind(ad->ad_Handlers, 0);
    struct dobActivate act = {DOBM_ACTIVATE, nullptr, nullptr};
    // The activation result isn't checked: the view is returned even when no handler came back,
    // and in that case activate has left the holder unchanged.
    send(view, &act);
    return view;
}
