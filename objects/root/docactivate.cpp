// In-place activation: an activated object is a kind-0 handler in its window's handler list. A press in the
// edit gadget that hits the object starts the pointer tool's tracking; when nothing is tracked any more the
// activation ends (a click that starts no drag, the release that ends one, an event that misses).
#include "../docroot.h"

#include "app/handlers.h"
#include "app/window.h"
#include "graphics/render.h"
#include "objects/pointer.h"
#include "objects/select.h"
#include "objects/settings.h"
#include "text/mouse.h"

#include "plat/intuition.h"
#include "plat/stubs/qvshell.h"

namespace dob {

bool isEditGadget(APTR address) {
    if (!address) return false;
    const auto *ext = reinterpret_cast<const struct EditGadgetExt *>(static_cast<const UBYTE *>(address) +
                                                                     sizeof(struct Gadget));
    return ext->ege_Kind == EDITGADGET_KIND;
}

namespace {

bool isPointerClass(ULONG cls) {
    return cls == IDCMP_MOUSEBUTTONS || cls == IDCMP_MOUSEMOVE || cls == IDCMP_GADGETDOWN || cls == IDCMP_GADGETUP ||
           cls == IDCMP_INTUITICKS;
}

} // namespace

IPTR activate(struct DocObject *o, struct dobActivate *) {
    struct CTAppData *ad = o->do_Document;
    struct WinHandlerList *list = ad ? ad->ad_Handlers : nullptr;
    struct ObjectHolder *holder = dob_Holder(o);
    if (!list || !list->hl_Window) return 0;
    struct WinHandler *handler = doh_NewObjectHandler(list->hl_Window);
    if (!handler) return 0;
    auto *data = static_cast<struct ObjectHandlerData *>(handler->wh_Data);
    handler->wh_Func = docobject_HandlerHook;
    data->ohd_Object = o;
    data->ohd_List = holder ? holder->doh_currentlist : nullptr;
    data->ohd_Document = ad;
    data->ohd_Input->pis_TE = ad->ad_CurTE;
    hl_AddHandler(list, handler);
    return IPTR(handler);
}

IPTR handleInput(struct DocObject *o, struct dobActivate *msg) {
    struct WinHandlerMsg *wm = msg->da_Msg;
    if (!wm || !wm->wm_Event || wm->wm_Event->we_Type != WEV_IDCMP || !wm->wm_Event->we_Message) return 0;
    auto *im = static_cast<struct IntuiMessage *>(wm->wm_Event->we_Message);
    auto *data = static_cast<struct ObjectHandlerData *>(msg->da_Handler->wh_Data);
    struct PointerInputState *input = data->ohd_Input;
    struct RenderContext *rc = dob_Render(o);
    struct DragState *drag = dragOf(o);
    IPTR answer = 0;
    bool pressed = false;
    // a press while a drag is tracked belongs to that drag: it is not hit-tested again
    if (im->Class == IDCMP_GADGETDOWN && isEditGadget(im->IAddress) && !(input->pis_State & PIS_TRACKING)) {
        data->ohd_Gadget = static_cast<struct Gadget *>(im->IAddress);
        if (drag) {
            drag->ds_Object = o;
            drag->ds_Start = input->pis_Dev;
            drag->ds_Transform.oldX = input->pis_Doc.x;
            drag->ds_Transform.oldY = input->pis_Doc.y;
        }
        LONG handle = 0;
        if (!ptr_HitObject(rc, drag, &handle, im->Qualifier)) return 1;   // the press missed it
        pressed = true;
    }
    if ((input->pis_State & PIS_TRACKING) || pressed) {
        const LONG r = ptr_HandleEvent(data, im);
        if (wm->wm_Result) *wm->wm_Result = r;
        if (isPointerClass(im->Class)) answer = IPTR(-1);
    }
    if (!(input->pis_State & PIS_TRACKING)) answer = 1;
    return answer;
}

IPTR deactivate(struct DocObject *o, struct dobActivate *msg) {
    struct WinHandler *handler = msg->da_Handler;
    struct CTAppData *ad = o->do_Document;
    struct WinHandlerList *list = ad ? ad->ad_Handlers : nullptr;
    if (handler && list) {
        hl_RemHandler(list, handler);
        doh_FreeObjectHandler(list->hl_Window, handler);
    }
    if (o->do_Flags & DOBF_DISPOSE) {
        struct ShellMsg dispose = {OM_DISPOSE};
        send(o, &dispose);
    }
    return 0;
}

} // namespace dob

LONG docobject_HandlerHook(struct WinHandler *handler, struct WinHandlerMsg *msg) {
    auto *data = static_cast<struct ObjectHandlerData *>(handler->wh_Data);
    struct DocObject *o = data->ohd_Object;
    struct dobActivate m = {DOBM_DEACTIVATE, handler, msg};
    if (!msg->wm_Event) {   // the list is being told to finish
        dob::send(o, &m);
        return 0;
    }
    data->ohd_Input->pis_Dev = {msg->wm_DevX, msg->wm_DevY};
    data->ohd_Input->pis_Doc = {msg->wm_DocX, msg->wm_DocY};
    m.MethodID = DOBM_HANDLEINPUT;
    const LONG r = LONG(dob::send(o, &m));
    if (r == 1) {
        m.MethodID = DOBM_DEACTIVATE;
        dob::send(o, &m);
        return 0;
    }
    return r;
}
