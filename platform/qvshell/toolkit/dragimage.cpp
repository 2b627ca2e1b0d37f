// "panelclass": a drag image its owner draws (message 591) into a RastPort the owner gives; shown with
// method 577 at a point, moved by GA_Left/GA_Top, and what it covered comes back when it moves or goes.
#include "toolkit/classes.h"

#include "plat/graphics.h"

#include <algorithm>

namespace {

// Paints a drag image into a RastPort without losing what is beneath it. show puts back the
// background at the old place, saves the one at the new place and then has the owner's hook draw;
// a move goes through show again, and destroy restores a last time. The saved bitmap is kept
// between moves and dropped when the size is set.
struct DragMsg {
    ULONG dm_Type;   // PNLMSG_DRAW
    ULONG dm_Pad;
    struct RastPort *dm_RastPort;
    struct WinBox dm_Box;
};

struct DragImage : qvs::GuiObject {
    struct RastPort *rp = nullptr;
    struct ColorMap *cm = nullptr;
    struct Hook *owner = nullptr;
    bool shown = false;
    LONG atX = 0, atY = 0;           // where the saved background belongs
    struct BitMap *saved = nullptr;
    struct RastPort savedRp {};
};

DragImage *di(qvs::GuiObject *o) { return static_cast<DragImage *>(o); }

void restore(DragImage *d) {
    if (!d->shown || !d->rp) return;
    // Uses atX and atY, because left and top may already hold the new place when the image moves.
    if (d->saved) ClipBlit(&d->savedRp, 0, 0, d->rp, d->atX, d->atY, d->width, d->height, 0xC0);
    d->shown = false;
}

void show(DragImage *d) {
    if (!d->rp || d->width <= 0 || d->height <= 0) return;
    // Must come before the new background is saved; where the two places overlap, the image itself
    // would otherwise be saved as background.
    restore(d);
    if (!d->saved) {
        const ULONG depth = d->rp->BitMap ? GetBitMapAttr(d->rp->BitMap, BMA_DEPTH) : 8;
        d->saved = AllocBitMap(ULONG(d->width), ULONG(d->height), depth, 0, d->rp->BitMap);
        InitRastPort(&d->savedRp);
        d->savedRp.BitMap = d->saved;
    }
    if (d->saved) ClipBlit(d->rp, d->left, d->top, &d->savedRp, 0, 0, d->width, d->height, 0xC0);
    d->atX = d->left;
    d->atY = d->top;
    d->shown = true;
    // The box has inclusive corners: left 10 and width 32 give 41 on the right.
    DragMsg m = {PNLMSG_DRAW, 0, d->rp,
                 {WORD(d->left), WORD(d->top), WORD(d->left + d->width - 1), WORD(d->top + d->height - 1)}};
    if (d->owner && d->owner->h_Entry) CallHookPkt(d->owner, d->self, &m);
}

bool set(qvs::GuiObject *o, Tag tag, IPTR v) {
    DragImage *d = di(o);
    switch (tag) {
    // The background goes back into the old RastPort before that is replaced.
    case PNLA_RastPort: restore(d); d->rp = reinterpret_cast<struct RastPort *>(v); return true;
    case PNLA_ColorMap: d->cm = reinterpret_cast<struct ColorMap *>(v); return true;
    case PNLA_Owner: d->owner = reinterpret_cast<struct Hook *>(v); return true;
    case GA_Left: case GA_Top:
        if (d->shown) show(d);   // follows the pointer
        return true;
    case GA_Width: case GA_Height:
        restore(d);
        // show allocates only when no bitmap is kept, so freeing this one makes the next show
        // allocate one of the new size.
        if (d->saved) {
            DeinitRastPort(&d->savedRp);
            FreeBitMap(d->saved);
            d->saved = nullptr;
        }
        return true;
    default: return false;
    }
}

bool get(qvs::GuiObject *o, Tag tag, IPTR *store) {
    DragImage *d = di(o);
    switch (tag) {
    case PNLA_RastPort: *store = reinterpret_cast<IPTR>(d->rp); return true;
    case PNLA_ColorMap: *store = reinterpret_cast<IPTR>(d->cm); return true;
    case PNLA_Owner: *store = reinterpret_cast<IPTR>(d->owner); return true;
    default: return false;
    }
}

IPTR method(qvs::GuiObject *o, const struct ShellMsg *msg) {
    DragImage *d = di(o);
    const IPTR *w = reinterpret_cast<const IPTR *>(msg);
    switch (msg->MethodID) {
    case PNLM_SHOW:
        d->left = LONG(w[1]);
        d->top = LONG(w[2]);
        show(d);
        return 1;
    case PNLM_ROWAT: return IPTR(-1);   // an image has no rows
    default: return 0;
    }
}

void destroy(qvs::GuiObject *o) {
    DragImage *d = di(o);
    // The covered area is put back before the bitmap that holds it is freed.
    restore(d);
    if (d->saved) {
        DeinitRastPort(&d->savedRp);
        FreeBitMap(d->saved);
        d->saved = nullptr;
    }
}

const qvs::GuiOps kOps = {nullptr, destroy, nullptr, nullptr, set, get, method};

} // namespace

namespace qvs {
const ClassDef kDragImageClass = {PANEL_CLASS, sizeof(DragImage), MakeInstance<DragImage>, &kOps};
}
