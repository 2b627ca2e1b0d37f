// "popupclass": a button showing the chosen label; pressing it pops a list up under it that follows the
// mouse, and letting go over a row chooses it. Its hook hears of every change of the choice, also one made
// through SetGuiAttrsA (callers take the hook away around their own changes).
#include "toolkit/classes.h"

#include "plat/graphics.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Draws a button with the chosen label and runs the list window that a press opens. The functions
// are reached through kOps: input opens the list on a press, tracks the row under the mouse, and
// on release closes the list and passes the row to choose, which stores it and calls the hook. A
// non-null list pointer is the sign that the list is up, and first, shown and hot have meaning
// only then. Labels are read afresh from the caller's list for each drawing, so that list must
// outlive its use here.
struct Popup : qvs::GuiObject {
    struct List *labels = nullptr;
    LONG selected = -1;
    struct Hook *hook = nullptr;
    // A nonzero fitWidth lets fit set the width from the labels; rows is the most the list shows
    // at once.
    LONG fitWidth = 0, ghosted = 0, rows = 12;
    // while the list is up
    struct Window *list = nullptr;
    LONG first = 0, shown = 0, hot = -1;
};

// Unchecked cast, valid because kPopupClass pairs these functions with instances made as Popup.
Popup *pu(qvs::GuiObject *o) { return static_cast<Popup *>(o); }

// The pointers refer to the nodes' own names and last only as long as those do. A nameless node
// yields "" rather than being skipped, so indices keep matching the list.
std::vector<const char *> labelsOf(const Popup *p) {
    std::vector<const char *> out;
    if (!p->labels) return out;
    for (struct Node *n = p->labels->lh_Head; n && n->ln_Succ; n = n->ln_Succ) out.push_back(n->ln_Name ? n->ln_Name : "");
    return out;
}

struct RastPort *rpOf(Popup *p) { return p->wc && p->wc->wc_Window ? p->wc->wc_Window->RPort : nullptr; }

// Font height plus 2, or 10 without a font. openList, drawList and rowAt all depend on this one
// value to agree on where a row lies.
LONG rowHeight(Popup *p) {
    struct RastPort *rp = rpOf(p);
    return (rp && rp->Font ? rp->Font->tf_YSize : 8) + 2;
}

void choose(Popup *p, LONG index) {
    // Choosing the current row again is silent.
    if (index == p->selected) return;
    // Stored before the hook runs, so a hook that asks for the selection gets the new one.
    p->selected = index;
    if (p->hook && p->hook->h_Entry) CallHookPkt(p->hook, p->self, reinterpret_cast<APTR>(IPTR(index)));
}

void ghost(struct RastPort *rp, LONG l, LONG t, LONG r, LONG b, ULONG pen) {
    static const UWORD dither[2] = {0x8888, 0x2222};
    SetAPen(rp, pen);
    SetDrMd(rp, JAM1);
    rp->AreaPtrn = dither;
    // The pattern size is a power of two: 1 means the two rows of dither. Each row sets every
    // fourth pixel, and JAM1 leaves the others as they were.
    rp->AreaPtSz = 1;
    RectFill(rp, l, t, r, b);
    // The pattern must be removed, or later fills in this RastPort would be dithered too.
    rp->AreaPtrn = nullptr;
    rp->AreaPtSz = 0;
}

void render(qvs::GuiObject *o) {
    Popup *p = pu(o);
    struct RastPort *rp = rpOf(p);
    if (!rp || p->width <= 0 || p->height <= 0) return;
    const qvs::Pens pens = qvs::PensOf(p->wc);
    const LONG r = p->left + p->width - 1, b = p->top + p->height - 1;
    SetDrMd(rp, JAM1);
    SetAPen(rp, pens.back);
    RectFill(rp, p->left, p->top, r, b);
    qvs::Bevel(rp, p->left, p->top, p->width, p->height, pens.shine, pens.shadow);
    // the pop-up mark: a small bar at the right
    const LONG mark = std::min<LONG>(10, p->width / 3);
    SetAPen(rp, pens.shadow);
    Move(rp, r - mark - 2, p->top + 2);
    Draw(rp, r - mark - 2, b - 2);
    SetAPen(rp, pens.text);
    RectFill(rp, r - mark + 1, p->top + p->height / 2 - 1, r - 3, p->top + p->height / 2);
    const auto names = labelsOf(p);
    // The selection may be -1 or beyond a newer, shorter list; then no label is drawn.
    if (p->selected >= 0 && size_t(p->selected) < names.size()) {
        const char *t = names[size_t(p->selected)];
        // A width of 60 gives a mark of 10 and leaves 40 pixels for text; TextFit cuts the label
        // to what fits.
        const LONG room = p->width - mark - 10;
        struct TextExtent te;
        const ULONG n = room > 0 ? TextFit(rp, t, ULONG(std::strlen(t)), &te, nullptr, 1, room, 32767) : 0;
        const LONG fh = rp->Font ? rp->Font->tf_YSize : 8, base = rp->Font ? rp->Font->tf_Baseline : 6;
        Move(rp, p->left + 4, p->top + (p->height - fh) / 2 + base);
        Text(rp, t, n);
    }
    if (p->ghosted) ghost(rp, p->left, p->top, r, b, pens.shadow);
}

void drawList(Popup *p) {
    if (!p->list) return;
    struct RastPort *rp = p->list->RPort;
    const qvs::Pens pens = qvs::PensOf(p->wc);
    const auto names = labelsOf(p);
    const LONG rh = rowHeight(p), w = p->list->Width;
    // The list takes the parent's font because rowHeight measures with that one.
    if (struct RastPort *prp = rpOf(p); prp && prp->Font) SetFont(rp, prp->Font);
    const LONG base = rp->Font ? rp->Font->tf_Baseline : 6;
    SetDrMd(rp, JAM1);
    for (LONG i = 0; i < p->shown; i++) {
        const LONG row = p->first + i;
        const bool hot = row == p->hot;
        SetAPen(rp, hot ? pens.fill : pens.back);
        RectFill(rp, 1, 1 + i * rh, w - 2, i * rh + rh);
        SetAPen(rp, hot ? pens.fillText : pens.text);
        const char *t = names[size_t(row)];
        Move(rp, 4, 2 + i * rh + base);
        Text(rp, t, ULONG(std::strlen(t)));
    }
    // Drawn last, so a label too long for the window can't leave its pixels over the edge.
    qvs::Bevel(rp, 0, 0, w, p->list->Height, pens.shine, pens.shadow);
}

void openList(Popup *p) {
    const auto names = labelsOf(p);
    if (names.empty() || !p->wc || !p->wc->wc_Window) return;
    struct Window *w = p->wc->wc_Window;
    p->shown = std::min<LONG>(LONG(names.size()), std::max<LONG>(p->rows, 1));
    // Scrolls only when the choice would be out of sight: with 20 labels, 12 shown and 15
    // selected, first is min(15, 8) = 8, showing 8 to 19.
    p->first = p->selected >= p->shown ? std::min<LONG>(p->selected, LONG(names.size()) - p->shown) : 0;
    p->hot = p->selected;
    const LONG rh = rowHeight(p);
    const LONG height = p->shown * rh + 2;
    LONG top = w->TopEdge + p->top + p->height;
    if (top + height > w->WScreen->Height) top = std::max<LONG>(0, w->TopEdge + p->top - height);
    // The list is not activated and asks for no messages of its own; input works from the parent
    // window's messages, hence the conversion in rowAt.
    struct TagItem tags[] = {{WA_Left, IPTR(w->LeftEdge + p->left)}, {WA_Top, IPTR(top)},
                             {WA_Width, IPTR(std::max<LONG>(p->width, 16))}, {WA_Height, IPTR(height)},
                             {WA_Borderless, TRUE}, {WA_Activate, FALSE}, {WA_CustomScreen, IPTR(w->WScreen)},
                             {WA_IDCMP, 0}, {TAG_DONE, 0}};
    p->list = OpenWindowTagList(nullptr, tags);
    drawList(p);
}

// The row of the list under a point of the parent window, -1 outside.
LONG rowAt(Popup *p, LONG x, LONG y) {
    if (!p->list) return -1;
    struct Window *w = p->wc->wc_Window;
    // Goes through screen coordinates: x 20 in a parent at 100 is 10 in a list at 110.
    const LONG lx = w->LeftEdge + x - p->list->LeftEdge, ly = w->TopEdge + y - p->list->TopEdge;
    if (lx < 0 || lx >= p->list->Width || ly < 1 || ly >= p->list->Height - 1) return -1;
    // Skips the border line: with rows 10 high, ly 11 gives row 1.
    const LONG r = (ly - 1) / rowHeight(p);
    return r < p->shown ? p->first + r : -1;
}

void closeList(Popup *p) {
    if (p->list) CloseWindow(p->list);
    // Cleared so a second call does nothing and input sees the list as closed.
    p->list = nullptr;
}

// A press that opens the list returns true, as do moves and unrelated messages while it is up; the
// release returns false.
bool input(qvs::GuiObject *o, struct IntuiMessage *im) {
    Popup *p = pu(o);
    if (im->Class == IDCMP_MOUSEBUTTONS && im->Code == SELECTDOWN) {
        if (p->ghosted || p->list) return false;
        openList(p);
        return p->list != nullptr;
    }
    if (!p->list) return false;
    if (im->Class == IDCMP_MOUSEMOVE) {
        const LONG r = rowAt(p, im->MouseX, im->MouseY);
        // Redraws only when the mouse enters another row; outside the list hot is -1 and no row is
        // lit.
        if (r != p->hot) {
            p->hot = r;
            drawList(p);
        }
        return true;
    }
    if (im->Class == IDCMP_MOUSEBUTTONS && im->Code == SELECTUP) {
        const LONG r = rowAt(p, im->MouseX, im->MouseY);
        // The list is closed before the hook can run. Since render uses the object afterwards, the
        // hook must not destroy it. Release outside the rows keeps the old choice.
        closeList(p);
        if (r >= 0) choose(p, r);
        render(p);
        return false;
    }
    return true;
}

void fit(Popup *p) {
    if (!p->fitWidth) return;
    struct RastPort *rp = rpOf(p);
    struct RastPort tmp;
    if (!rp) {
        // Before a window exists, a temporary RastPort supplies a font to measure with.
        InitRastPort(&tmp);
        rp = &tmp;
    }
    LONG widest = 0;
    for (const char *t : labelsOf(p)) widest = std::max<LONG>(widest, TextLength(rp, t, ULONG(std::strlen(t))));
    if (rp == &tmp) DeinitRastPort(&tmp);
    // The mark's share always comes to 10, so the width is the widest label plus 24: 80 gives 104.
    p->width = widest + 8 + std::min<LONG>(10, std::max<LONG>(p->width, 30) / 3) + 6;
}

bool set(qvs::GuiObject *o, Tag tag, IPTR v) {
    Popup *p = pu(o);
    switch (tag) {
    case GUIA_PopupLabels:
        // An open list was laid out for the old labels, so it is closed before they are replaced.
        closeList(p);
        p->labels = reinterpret_cast<struct List *>(v);
        fit(p);
        return true;
    case GUIA_PopupSelected: choose(p, LONG(v)); return true;
    case GUIA_PopupHook: p->hook = reinterpret_cast<struct Hook *>(v); return true;
    case GUIA_PopupFitWidth: p->fitWidth = LONG(v); fit(p); return true;
    case GUIA_PopupGhosted: p->ghosted = LONG(v); return true;
    case GUIA_PopupRows: p->rows = LONG(v); return true;
    default: return false;
    }
}

bool get(qvs::GuiObject *o, Tag tag, IPTR *store) {
    Popup *p = pu(o);
    switch (tag) {
    case GUIA_PopupLabels: *store = reinterpret_cast<IPTR>(p->labels); return true;
    case GUIA_PopupSelected: *store = IPTR(p->selected); return true;
    case GUIA_PopupHook: *store = reinterpret_cast<IPTR>(p->hook); return true;
    case GUIA_PopupFitWidth: *store = IPTR(p->fitWidth); return true;
    case GUIA_PopupGhosted: *store = IPTR(p->ghosted); return true;
    case GUIA_PopupRows: *store = IPTR(p->rows); return true;
    default: return false;
    }
}

// Only the list window is cleaned up; labels and hook are left to the caller.
void destroy(qvs::GuiObject *o) { closeList(pu(o)); }

const qvs::GuiOps kOps = {nullptr, destroy, render, input, set, get, nullptr};

} // namespace

namespace qvs {
const ClassDef kPopupClass = {POPUP_CLASS, sizeof(Popup), MakeInstance<Popup>, &kOps};
}
