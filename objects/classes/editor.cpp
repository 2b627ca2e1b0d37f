// "editor.dob": a plain frame. It passes itself off as a rectangle (settings kind and type 2) and leans on the
// root for hits, handles, drags, run-around and activation; it stays out of storage, numbering, printing and
// pens. While active it swallows the keys and lets other input pass until a press misses it.
#include "objects/editor.h"

#include "../docroot.h"

#include "app/handlers.h"
#include "app/pens.h"
#include "graphics/render.h"
#include "graphics/stroke.h"
#include "objects/registry.h"
#include "objects/pointer.h"
#include "objects/select.h"
#include "objects/settings.h"
#include "objects/memberindex.h"

#include "plat/intuition.h"
#include "plat/stubs/qvshell.h"

#include <cstdint>

namespace {

using dob::super;

constexpr ULONG kStateSize = sizeof(struct EditorData);

struct EditorData *dataOf(struct ShellClass *cl, APTR o) {
    return static_cast<struct EditorData *>(SHELL_INST_DATA(cl, o));
}

void flushCache(struct DocObject *o, void *, SIPTR level) {
    if (ULONG(level) > 3) docobject_FlushCache(o, 4);
}

void updateBounds(struct DocObject *o, void *data) {
    auto *d = static_cast<struct EditorData *>(data);
    struct Rect32 r = {d->ed_X, d->ed_Y, d->ed_Width, d->ed_Height};
    // nothing answers an editor's run-around, but the frame grows by it as every object does
    if (dob_Get(o, DOBA_WrapMode)) geo_InflateRect(&r, 2 * LONG(dob_Get(o, DOBA_WrapDistance)));
    dob_SetRect(o, &r);
    dob_SetDevRectFrom(o, &r, 1, 2);
}

// only the rectangle is the frame's own
struct dob::CommonFields fields(void *data) {
    auto *d = static_cast<struct EditorData *>(data);
    return {&d->ed_X, &d->ed_Y, &d->ed_Width, &d->ed_Height, nullptr, nullptr, nullptr, nullptr};
}

bool getOwn(struct DocObject *, void *, ULONG tag, UQUAD *store) {
    switch (tag) {
    case DOBA_SettingsKind: *store = SK_RECTANGLE; return true;
    case DOBA_Type: *store = OT_BOX; return true;
    default: return false;
    }
}

IPTR draw(struct DocObject *o, struct EditorData *d, struct dobDraw *msg) {
    struct RenderContext *rc = dob_Render(o);
    if (!rc) return 1;
    const LONG sx = LONG(int64_t(rc->rc_XRes) * d->ed_X / 720), sy = LONG(int64_t(rc->rc_YRes) * d->ed_Y / 720);
    struct Rect32 &area = msg->dd_Area;
    area.x -= sx;
    area.y -= sy;
    if (struct PenShape *shape = stroke_PenShape(rc, 1)) {
        const ULONG pen = (rc->rc_Flags & RC_PRINTING) ? rc_Colour12(rc, 0) : ULONG(ctm_GetPen(rc->rc_Window, 0));
        const LONG w = geo_MulDivRound(d->ed_Width, rc->rc_XRes, 720), h = geo_MulDivRound(d->ed_Height, rc->rc_YRes, 720);
        struct StrokeCtx ctx;
        stroke_Begin(&ctx, shape, pen, msg->dd_RPort, &area, &msg->dd_Dest);
        stroke_Line(&ctx, 0, 0, w, 0);
        stroke_Line(&ctx, w, 0, w, h);
        stroke_Line(&ctx, w, h, 0, h);
        stroke_Line(&ctx, 0, h, 0, 0);
    }
    area.x += sx;
    area.y += sy;
    return 1;
}

// Keys are the frame's while it is active; a press that misses it ends the activation, and the release of a
// press on it does not.
IPTR handleInput(struct ShellClass *cl, struct DocObject *o, struct dobActivate *msg) {
    struct WinHandlerMsg *wm = msg->da_Msg;
    if (!wm || !wm->wm_Event || wm->wm_Event->we_Type != WEV_IDCMP || !wm->wm_Event->we_Message)
        return super(cl, o, msg);
    auto *im = static_cast<struct IntuiMessage *>(wm->wm_Event->we_Message);
    auto *data = static_cast<struct ObjectHandlerData *>(msg->da_Handler->wh_Data);
    struct PointerInputState *input = data->ohd_Input;
    if (!(input->pis_State & PIS_TRACKING) && im->Class != IDCMP_GADGETDOWN)
        return im->Class == IDCMP_RAWKEY ? IPTR(-1) : 0;
    if (im->Class == IDCMP_GADGETDOWN && dob::isEditGadget(im->IAddress) && !(input->pis_State & PIS_TRACKING)) {
        struct DragState *drag = dob::dragOf(o);
        if (drag) {
            drag->ds_Object = o;
            drag->ds_Start = input->pis_Dev;
            drag->ds_Transform.oldX = input->pis_Doc.x;
            drag->ds_Transform.oldY = input->pis_Doc.y;
        }
        LONG handle = 0;
        if (!ptr_HitObject(dob_Render(o), drag, &handle, im->Qualifier)) return 1;
    }
    const IPTR r = super(cl, o, msg);
    return r == 1 && im->Class == IDCMP_GADGETUP ? IPTR(-1) : r;
}

// a frame that does not turn; its undo block is the whole rectangle
const struct dob::ClassFrame kFrame = {false, fields, nullptr, getOwn, nullptr, flushCache, updateBounds, nullptr,
                                       kStateSize};

} // namespace

struct ShellClass *editor_MakeClass(struct QvShellBase *base) {
    return gob_MakeClass(EDITOR_CLASS, DOCOBJECT_CLASS, sizeof(struct EditorData), editor_DoMethod, base);
}

IPTR editor_DoMethod(struct Hook *hook, APTR object, APTR message) {
    struct ShellClass *cl = SHELLCLASS_FROM_HOOK(hook);
    IPTR result;
    if (dob::runFrame(kFrame, cl, object, message, &result)) return result;
    auto *o = static_cast<struct DocObject *>(object);
    switch (static_cast<struct ShellMsg *>(message)->MethodID) {
    case DOBM_RENUMBERED:
    case DOBM_READ:
    case DOBM_WRITE:
    case DOBM_LOADFILE:
    case DOBM_ASSIGNID:
    case DOBM_RESERVED20C:
    case DOBM_OBTAINPENS:
    case DOBM_RELEASEPENS:
    case DOBM_PRINTPDF: return 0;   // never written, numbered, given pens or printed
    case DOBM_DRAW: return draw(o, dataOf(cl, object), static_cast<struct dobDraw *>(message));
    case DOBM_PRINTPS: return 0;
    case DOBM_HANDLEINPUT: return handleInput(cl, o, static_cast<struct dobActivate *>(message));
    default: return super(cl, object, message);
    }
}
