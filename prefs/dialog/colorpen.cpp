// The pointer's colour bar and shape, through the seams tests install.
#include "colorpen.h"

#include "app/pointer.h"

#include "plat/intuition.h"
#include "plat/qvshell.h"
#include "plat/stubs/qvshell.h"

namespace {
// Sets a screen pen or the pointer's shape, calling an installed seam first. The seam does not
// replace the real call, which follows in either case; a null seam is skipped.
ClrPenFunc g_pen = nullptr;
ClrPointerFunc g_pointer = nullptr;
} // namespace

void clr_SetSeams(ClrPenFunc pen, ClrPointerFunc pointer) {
    g_pen = pen;
    g_pointer = pointer;
}

void clr_SetPen(struct ViewPort *vp, LONG pen, ULONG rgb) {
    if (!vp) return;
    if (g_pen) g_pen(vp, pen, rgb);
    SetPaletteColor(vp, pen, rgb);
}

void clr_SetPointerShape(struct WinContext *req, LONG shape) {
    if (!req) return;
    // The seam also hears of shape 0 and of a requester without a window.
    if (g_pointer) g_pointer(req, shape);
    if (shape) ms_SetPointer(req, shape);
    else if (req->wc_Window) ClearBusyPointer(req->wc_Window);
}

struct ViewPort *clr_ViewOf(struct WinContext *wc) {
    return wc && wc->wc_Window && wc->wc_Window->WScreen ? &wc->wc_Window->WScreen->ViewPort : nullptr;
}
