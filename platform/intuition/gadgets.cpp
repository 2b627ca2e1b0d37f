// Gadgets of a window: lists, geometry (relative to the window's edges), rendering, boolean and
// proportional gadgets. System gadgets (close, depth, drag, size) are handled by geometry in input.cpp.
#include "intuition/internal.h"

#include <algorithm>

namespace rt::intui {

// Manages a window's linked list of gadgets, draws them, finds the one under a point and converts
// between proportional values and knob positions. Drawing, hit testing and dragging share this one
// box calculation, so they agree on where a gadget is: LeftEdge -20 with GFLG_RELRIGHT in a window
// 200 wide gives x 179. Calls that change a gadget's state write its fields first and then redraw
// it through RefreshGList and RenderGadget. List changes and refreshes hold Lock().
void GadgetBox(const struct Window *w, const struct Gadget *g, LONG *x, LONG *y, LONG *wd, LONG *ht) {
    LONG gx = g->LeftEdge, gy = g->TopEdge, gw = g->Width, gh = g->Height;
    if (g->Flags & GFLG_RELRIGHT) gx += w->Width - 1;
    if (g->Flags & GFLG_RELBOTTOM) gy += w->Height - 1;
    if (g->Flags & GFLG_RELWIDTH) gw += w->Width;
    if (g->Flags & GFLG_RELHEIGHT) gh += w->Height;
    *x = gx;
    *y = gy;
    *wd = gw;
    *ht = gh;
}

namespace {

UWORD pen(const struct Window *w, int which) {
    ScreenRec *sr = RecOf(w->WScreen);
    return sr ? sr->pens[which] : UWORD(which == SHINEPEN ? 2 : 1);
}

// A RastPort on the window's bitmap without the program's clip or refresh state.
struct RastPort frameRP(struct Window *w) {
    // Works on a copy, so pens, mode and pattern set while rendering do not show up in the
    // program's own RastPort.
    struct RastPort rp = *w->RPort;
    rp.Layer = nullptr;
    rp.BitMap = w->WLayer ? w->WLayer->BitMap : w->RPort->BitMap;
    SetDrMd(&rp, JAM1);
    return rp;
}

// Starts at the bottom left and goes once round, each Draw continuing from the last point. It
// stops at x + 1, so the bottom left pixel keeps the first pen. Swapping the two pens makes the
// box look sunken.
void bevel(struct RastPort *rp, LONG x, LONG y, LONG wd, LONG ht, UWORD shine, UWORD shadow) {
    if (wd <= 0 || ht <= 0) return;
    SetAPen(rp, shine);
    Move(rp, x, y + ht - 1);
    Draw(rp, x, y);
    Draw(rp, x + wd - 1, y);
    SetAPen(rp, shadow);
    Draw(rp, x + wd - 1, y + ht - 1);
    Draw(rp, x + 1, y + ht - 1);
}

void renderProp(struct Window *w, struct Gadget *g, struct RastPort *rp) {
    LONG x, y, wd, ht;
    GadgetBox(w, g, &x, &y, &wd, &ht);
    auto *pi = static_cast<struct PropInfo *>(g->SpecialInfo);
    SetAPen(rp, pen(w, BACKGROUNDPEN));
    RectFill(rp, x, y, x + wd - 1, y + ht - 1);
    // The pens are swapped against the knob's below: the container looks sunken and the knob
    // raised.
    if (!(pi && (pi->Flags & PROPBORDERLESS))) bevel(rp, x, y, wd, ht, pen(w, SHADOWPEN), pen(w, SHINEPEN));
    LONG kx, ky, kw, kh;
    PropKnob(w, g, &kx, &ky, &kw, &kh);
    SetAPen(rp, pen(w, FILLPEN));
    RectFill(rp, kx, ky, kx + kw - 1, ky + kh - 1);
    bevel(rp, kx, ky, kw, kh, pen(w, SHINEPEN), pen(w, SHADOWPEN));
}

// Layers are drawn in a fixed order: imagery, text, highlight, then ghosting. The last two work on
// the pixels already there, so they have to follow the first two.
void renderBool(struct Window *w, struct Gadget *g, struct RastPort *rp) {
    LONG x, y, wd, ht;
    GadgetBox(w, g, &x, &y, &wd, &ht);
    const bool selected = (g->Flags & GFLG_SELECTED) != 0;
    // The alternate imagery needs the selected state, a SelectRender and the image highlight mode;
    // otherwise the normal imagery is used.
    APTR render = selected && g->SelectRender && (g->Flags & GFLG_GADGHIGHBITS) == GFLG_GADGHIMAGE
                      ? g->SelectRender
                      : g->GadgetRender;
    if (render) {
        // This flag alone tells whether the untyped pointer is an Image or a Border, for the
        // alternate imagery too.
        if (g->Flags & GFLG_GADGIMAGE) DrawImage(rp, static_cast<struct Image *>(render), x, y);
        else DrawBorder(rp, static_cast<struct Border *>(render), x, y);
    }
    if (g->GadgetText) PrintIText(rp, g->GadgetText, x, y);
    if (selected && (g->Flags & GFLG_GADGHIGHBITS) == GFLG_GADGHCOMP && wd > 0 && ht > 0) {
        // Inverts the finished gadget, then returns to JAM1, which the dither below relies on to
        // leave the pixels between its dots untouched.
        SetDrMd(rp, COMPLEMENT);
        RectFill(rp, x, y, x + wd - 1, y + ht - 1);
        SetDrMd(rp, JAM1);
    }
    if (g->Flags & GFLG_DISABLED && wd > 0 && ht > 0) {   // ghosting: a 50 % dither in the shadow pen
        static const UWORD dither[2] = {0x8888, 0x2222};
        // The 1 is the power of two of the pattern's height, so the two rows alternate.
        SetAfPt(rp, const_cast<UWORD *>(dither), 1);
        SetAPen(rp, pen(w, SHADOWPEN));
        RectFill(rp, x, y, x + wd - 1, y + ht - 1);
        SetAfPt(rp, nullptr, 0);
    }
}

} // namespace

// Works out the knob's rectangle in window coordinates. On an axis that is not free, or without a
// PropInfo, the knob fills the container. PropDragTo does the reverse calculation and has to use
// the same inset.
void PropKnob(const struct Window *w, const struct Gadget *g, LONG *kx, LONG *ky, LONG *kw, LONG *kh) {
    LONG x, y, wd, ht;
    GadgetBox(w, g, &x, &y, &wd, &ht);
    const auto *pi = static_cast<const struct PropInfo *>(g->SpecialInfo);
    const LONG inset = (pi && (pi->Flags & PROPBORDERLESS)) ? 0 : 2;
    // A gadget smaller than its frame still gets a container of 1 pixel, which keeps the sizes
    // positive.
    LONG cx = x + inset, cy = y + inset, cw = std::max<LONG>(wd - 2 * inset, 1), ch = std::max<LONG>(ht - 2 * inset, 1);
    LONG w1 = cw, h1 = ch, x1 = cx, y1 = cy;
    if (pi && (pi->Flags & FREEHORIZ)) {
        // Multiplies before dividing, as the fraction alone would be cut to 0. A container of 96
        // with half of MAXBODY gives 48; a tiny body still gets 6 pixels, or the whole container
        // if that is narrower.
        w1 = std::max<LONG>(LONG((ULONG(cw) * pi->HorizBody) / MAXBODY), std::min<LONG>(6, cw));
        // The pot is a share of the free travel, not of the container: at MAXPOT a knob of 48 in
        // 96 moves by 48 and ends flush with the right edge.
        x1 = cx + LONG((ULONG(cw - w1) * pi->HorizPot) / MAXPOT);
    }
    if (pi && (pi->Flags & FREEVERT)) {
        h1 = std::max<LONG>(LONG((ULONG(ch) * pi->VertBody) / MAXBODY), std::min<LONG>(4, ch));
        y1 = cy + LONG((ULONG(ch - h1) * pi->VertPot) / MAXPOT);
    }
    *kx = x1;
    *ky = y1;
    *kw = w1;
    *kh = h1;
}

// Sets the pots so that the knob follows the pointer; mx and my are the pointer in the window, dx
// and dy its distance from the knob's top left corner. The redraw is left to the caller.
void PropDragTo(struct Window *w, struct Gadget *g, LONG mx, LONG my, LONG dx, LONG dy) {
    auto *pi = static_cast<struct PropInfo *>(g->SpecialInfo);
    if (!pi) return;
    LONG x, y, wd, ht;
    GadgetBox(w, g, &x, &y, &wd, &ht);
    const LONG inset = (pi->Flags & PROPBORDERLESS) ? 0 : 2;
    LONG kx, ky, kw, kh;
    PropKnob(w, g, &kx, &ky, &kw, &kh);
    const LONG cw = std::max<LONG>(wd - 2 * inset, 1), ch = std::max<LONG>(ht - 2 * inset, 1);
    // A knob as large as its container cannot move: the pot stays as it is, and the division below
    // does not meet a zero.
    if ((pi->Flags & FREEHORIZ) && cw > kw) {
        // With x 10, inset 2, container 96 and knob 48, mx 46 and dx 10 give nx 24 of 48, so half
        // of MAXPOT. The clamp holds the knob inside when the pointer leaves the gadget.
        const LONG nx = std::clamp<LONG>(mx - dx - (x + inset), 0, cw - kw);
        pi->HorizPot = UWORD((ULONG(nx) * MAXPOT) / ULONG(cw - kw));
    }
    if ((pi->Flags & FREEVERT) && ch > kh) {
        const LONG ny = std::clamp<LONG>(my - dy - (y + inset), 0, ch - kh);
        pi->VertPot = UWORD((ULONG(ny) * MAXPOT) / ULONG(ch - kh));
    }
}

void RenderGadget(struct Window *w, struct Gadget *g) {
    if (!w->RPort) return;
    // A new copy per gadget, so state left over from one does not reach the next.
    struct RastPort rp = frameRP(w);
    if ((g->GadgetType & GTYP_GTYPEMASK) == GTYP_PROPGADGET) renderProp(w, g, &rp);
    else renderBool(w, g, &rp);
}

// Takes window coordinates and returns the first match in list order, so the earlier of two
// overlapping gadgets wins. Disabled ones are passed over and may let one behind them be hit. The
// right and bottom limits are exclusive: x 10 and width 20 cover 10 to 29.
struct Gadget *GadgetAt(struct Window *w, LONG mx, LONG my) {
    for (struct Gadget *g = w->FirstGadget; g; g = g->NextGadget) {
        if (g->Flags & GFLG_DISABLED) continue;
        LONG x, y, wd, ht;
        GadgetBox(w, g, &x, &y, &wd, &ht);
        if (mx >= x && mx < x + wd && my >= y && my < y + ht) return g;
    }
    return nullptr;
}

} // namespace rt::intui

using namespace rt::intui;

namespace {

bool inWindowList(const struct Window *window, const struct Gadget *gadget) {
    for (const struct Gadget *x = window->FirstGadget; x; x = x->NextGadget)
        if (x == gadget) return true;
    return false;
}

} // namespace

// A gadget added twice would cut the window's list behind it or make it a loop: refused.
extern "C" UWORD AddGList(struct Window *window, struct Gadget *gadget, ULONG position, LONG numGad,
                          struct Requester *) {
    if (!window || !gadget) return 0xFFFF;
    Guard g(Lock());
    struct Gadget *last = gadget;
    LONG n = 1;
    // Finds the end of the chain to add and checks each member before a link is changed, so a
    // refusal leaves both lists as they were.
    for (;;) {
        if (inWindowList(window, last)) {
            rt_Debug("AddGList: gadget %p is already in the list of window %p\n", static_cast<void *>(last),
                     static_cast<void *>(window));
            return 0xFFFF;
        }
        // A negative numGad takes the whole chain; 0 acts like 1, because the first gadget is
        // already counted.
        if (!last->NextGadget || (numGad >= 0 && n >= numGad)) break;
        last = last->NextGadget;
        n++;
    }
    // Walking the links rather than the gadgets lets insertion at the head work like any other. A
    // position past the end appends: 9 in a list of two returns 2.
    struct Gadget **link = &window->FirstGadget;
    UWORD pos = 0;
    while (*link && pos < position) {
        link = &(*link)->NextGadget;
        pos++;
    }
    // The rest of the window's list is hooked to the tail first; the next assignment overwrites
    // the only pointer to it.
    last->NextGadget = *link;
    *link = gadget;
    return pos;
}

extern "C" UWORD AddGadget(struct Window *window, struct Gadget *gadget, ULONG position) {
    if (!window || !gadget) return 0xFFFF;
    // AddGList takes the same lock again while it is held here, so Lock() has to be recursive.
    Guard g(Lock());
    if (inWindowList(window, gadget)) {   // before its link is touched: that link is part of the list
        rt_Debug("AddGadget: gadget %p is already in the list of window %p\n", static_cast<void *>(gadget),
                 static_cast<void *>(window));
        return 0xFFFF;
    }
    // The gadget goes in alone, with its old link cut; the link is put back if AddGList refuses.
    struct Gadget *next = gadget->NextGadget;
    gadget->NextGadget = nullptr;
    const UWORD r = AddGList(window, gadget, position, 1, nullptr);
    if (r == 0xFFFF) gadget->NextGadget = next;
    return r;
}

extern "C" UWORD RemoveGList(struct Window *window, struct Gadget *gadget, LONG numGad) {
    if (!window || !gadget) return 0xFFFF;
    Guard g(Lock());
    struct Gadget **link = &window->FirstGadget;
    UWORD pos = 0;
    while (*link && *link != gadget) {
        link = &(*link)->NextGadget;
        pos++;
    }
    // Not in this window's list: nothing has been changed yet.
    if (!*link) return 0xFFFF;
    struct Gadget *last = gadget;
    LONG n = 1;
    while (last->NextGadget && (numGad < 0 || n < numGad)) {
        last = last->NextGadget;
        n++;
    }
    *link = last->NextGadget;
    // Ends the removed chain, so the loop below visits just the removed gadgets and not those
    // still in the window.
    last->NextGadget = nullptr;
    // The window must not keep a removed gadget as its active one, since the program may free it
    // after this call.
    if (WinRec *wr = RecOf(window); wr && wr->activeGadget) {
        for (struct Gadget *x = gadget; x; x = x->NextGadget)
            if (x == wr->activeGadget) wr->activeGadget = nullptr;
    }
    // The index the first gadget had, which can be passed to AddGList to put the chain back in the
    // same place.
    return pos;
}

extern "C" UWORD RemoveGadget(struct Window *window, struct Gadget *gadget) { return RemoveGList(window, gadget, 1); }

// A negative numGad draws to the end of the chain, 0 draws nothing. Gadgets are not checked for
// being in the window's list.
extern "C" void RefreshGList(struct Gadget *gadgets, struct Window *window, struct Requester *, LONG numGad) {
    if (!window) return;
    Guard g(Lock());
    LONG n = 0;
    for (struct Gadget *x = gadgets; x && (numGad < 0 || n < numGad); x = x->NextGadget, n++) RenderGadget(window, x);
}

extern "C" void RefreshGadgets(struct Gadget *gadgets, struct Window *window, struct Requester *requester) {
    RefreshGList(gadgets, window, requester, -1);
}

extern "C" void OnGadget(struct Gadget *gadget, struct Window *window, struct Requester *) {
    if (!gadget) return;
    gadget->Flags &= ~GFLG_DISABLED;
    if (window) RefreshGList(gadget, window, nullptr, 1);
}

extern "C" void OffGadget(struct Gadget *gadget, struct Window *window, struct Requester *) {
    if (!gadget) return;
    // The flag is set even without a window; GadgetAt passes over the gadget from then on.
    gadget->Flags |= GFLG_DISABLED;
    if (window) RefreshGList(gadget, window, nullptr, 1);
}

extern "C" void NewModifyProp(struct Gadget *gadget, struct Window *window, struct Requester *, ULONG flags,
                              ULONG horizPot, ULONG vertPot, ULONG horizBody, ULONG vertBody, LONG) {
    if (!gadget || !gadget->SpecialInfo) return;
    auto *pi = static_cast<struct PropInfo *>(gadget->SpecialInfo);
    // KNOBHIT keeps its current state whatever the caller passes, so changing the values does not
    // alter whether the knob counts as held.
    pi->Flags = UWORD((pi->Flags & KNOBHIT) | (flags & ~KNOBHIT));
    pi->HorizPot = UWORD(horizPot);
    pi->VertPot = UWORD(vertPot);
    pi->HorizBody = UWORD(horizBody);
    pi->VertBody = UWORD(vertBody);
    // Comes after all the fields are set, because PropKnob reads them to place the knob.
    if (window) RefreshGList(gadget, window, nullptr, 1);
}

extern "C" void ModifyProp(struct Gadget *gadget, struct Window *window, struct Requester *requester, ULONG flags,
                           ULONG horizPot, ULONG vertPot, ULONG horizBody, ULONG vertBody) {
    NewModifyProp(gadget, window, requester, flags, horizPot, vertPot, horizBody, vertBody, 1);
}
