// Putting a document window's gadget groups on the window and taking them off, one flag per group.
#include "app/attach.h"
#include "app/window.h"

#include "text/teda.h"

#include "plat/intuition.h"
#include "plat/stubs/qvshell.h"

namespace {

// Puts groups of gadgets on a window and takes them off, with one bit for each group. The two
// public functions walk the bits from 1 to ATTACH_SHELL, check each against ad_Attached, and pass
// the group on to attach or detach. ad_Attached is the shared record that stops a group from going
// on twice or coming off when it is not on. Attaching follows the current layout, while the rulers
// come off by the count saved in ad_RulersOn.
constexpr ULONG kFront = 0;
// AddGadget takes a position in the window's gadget list; all bits set means after the last one.
constexpr ULONG kEnd = ~ULONG(0);

void setBox(struct Gadget *g, const struct WinBox &b) {
    g->LeftEdge = b.wb_Left;
    g->TopEdge = b.wb_Top;
    // Both edges belong to the box, hence the added 1: left 10 and right 19 make a width of 10.
    g->Width = WORD(b.wb_Right - b.wb_Left + 1);
    g->Height = WORD(b.wb_Bottom - b.wb_Top + 1);
}

struct Gadget *stripGadget(struct CTAppData *ad) {
    struct Gadget *g = &ad->ad_Strip.ss_Gadget.sgd_Gadget.sg_Gadget;
    return g->GadgetID == 1 ? g : nullptr;   // the strip code marks a made gadget so
}

// The ruler gadgets a ruler mode shows: the top ruler's two unless the mode is 2, the side ruler's in mode 1.
int rulerCount(WORD mode) { return mode == 2 ? 0 : mode == 1 ? 3 : 2; }

bool canAttach(struct WinContext *wc, struct CTAppData *ad, UWORD group) {
    const struct DisplayLayout &l = ad->ad_Layout;
    switch (group) {
    // attach uses both the strip object and its gadget, so both must exist before the group counts
    // as attachable.
    case ATTACH_STRIP: return l.dl_StripPos != 0 && ad->ad_ToolStrip && stripGadget(ad);
    case ATTACH_PANEL: return l.dl_PanelShown && ad->ad_ToolBar;
    case ATTACH_BAR: return l.dl_BarShown && ad->ad_ButtonBar;
    case ATTACH_RULERS: return rulerCount(l.dl_RulerMode) > 0;
    case ATTACH_EDIT: return ad->ad_TEData != nullptr;
    // One of the four is enough, since attach and detach skip those that are missing.
    case ATTACH_SHELL: return wc->wc_VScroller || wc->wc_HScroller || wc->wc_Gadget1 || wc->wc_Gadget2;
    default: return false;
    }
}

void add(struct Window *w, struct Gadget *g, ULONG at) {
    if (w && g) AddGadget(w, g, at);
}
void remove(struct Window *w, struct Gadget *g) {
    if (w && g) RemoveGadget(w, g);
}

void attach(struct WinContext *wc, struct CTAppData *ad, UWORD group) {
    struct Window *w = wc->wc_Window;
    const struct DisplayLayout &l = ad->ad_Layout;
    switch (group) {
    case ATTACH_STRIP:
        add(w, stripGadget(ad), kFront);
        AddGuiObject(wc, ad->ad_ToolStrip);
        break;
    case ATTACH_PANEL: AddGuiObject(wc, ad->ad_ToolBar); break;
    case ATTACH_BAR: AddGuiObject(wc, ad->ad_ButtonBar); break;
    case ATTACH_RULERS: {
        const struct WinBox *boxes[3] = {&l.dl_HRulerScaleBox, &l.dl_RulerFrameBox, &l.dl_VRulerBox};
        // Saved for detach: a later layout may have another mode, and the gadgets put on now must
        // still come off. Mode 1 saves 3, mode 2 saves 0, other modes 2.
        ad->ad_RulersOn = WORD(rulerCount(l.dl_RulerMode));
        for (int i = 0; i < ad->ad_RulersOn; i++) {
            if (!ad->ad_RulerGadgets[i]) continue;
            // The box is set before the gadget joins the list, so it enters at the place the
            // current layout gives it.
            setBox(ad->ad_RulerGadgets[i], *boxes[i]);
            add(w, ad->ad_RulerGadgets[i], kFront);
        }
        break;
    }
    case ATTACH_EDIT:
        add(w, &ad->ad_TEData->td_Gadget, kFront);
        ad->ad_TEData->td_Added = 1;
        break;
    case ATTACH_SHELL:
        // at the end of the list, where the shell put them
        if (wc->wc_VScroller) add(w, &wc->wc_VScroller->ss_Gadget, kEnd);
        if (wc->wc_HScroller) add(w, &wc->wc_HScroller->ss_Gadget, kEnd);
        add(w, wc->wc_Gadget1, kEnd);
        add(w, wc->wc_Gadget2, kEnd);
        break;
    default: break;
    }
}

void detach(struct WinContext *wc, struct CTAppData *ad, UWORD group) {
    struct Window *w = wc->wc_Window;
    switch (group) {
    case ATTACH_STRIP:
        // Reverses the order of attach: the object goes first, then the gadget.
        if (ad->ad_ToolStrip) RemoveGuiObject(wc, ad->ad_ToolStrip);
        remove(w, stripGadget(ad));
        break;
    case ATTACH_PANEL:
        if (ad->ad_ToolBar) RemoveGuiObject(wc, ad->ad_ToolBar);
        break;
    case ATTACH_BAR:
        if (ad->ad_ButtonBar) RemoveGuiObject(wc, ad->ad_ButtonBar);
        break;
    case ATTACH_RULERS:
        // the gadgets the mode had when they went on, not the mode of a layout computed since
        for (int i = 0; i < ad->ad_RulersOn && i < 3; i++) remove(w, ad->ad_RulerGadgets[i]);
        ad->ad_RulersOn = 0;
        break;
    case ATTACH_EDIT:
        // td_Added is kept in step with the list here and in attach, so the gadget is not removed
        // a second time.
        if (ad->ad_TEData && ad->ad_TEData->td_Added) {
            remove(w, &ad->ad_TEData->td_Gadget);
            ad->ad_TEData->td_Added = 0;
        }
        break;
    case ATTACH_SHELL:
        if (wc->wc_VScroller) remove(w, &wc->wc_VScroller->ss_Gadget);
        if (wc->wc_HScroller) remove(w, &wc->wc_HScroller->ss_Gadget);
        remove(w, wc->wc_Gadget1);
        remove(w, wc->wc_Gadget2);
        break;
    default: break;
    }
}

} // namespace

// Answers only the groups this call put on; those already on, or with nothing to show, are left
// out. A caller can keep the answer to undo just its own change.
extern "C" UWORD dw_AttachGroups(struct WinContext *wc, struct CTAppData *ad, UWORD groups) {
    UWORD done = 0;
    // ATTACH_SHELL has to remain the highest bit, as a group above it would not be visited.
    for (UWORD g = 1; g <= ATTACH_SHELL; g = UWORD(g << 1)) {
        if (!(groups & g) || (ad->ad_Attached & g) || !canAttach(wc, ad, g)) continue;
        attach(wc, ad, g);
        ad->ad_Attached |= g;
        done |= g;
    }
    return done;
}

extern "C" UWORD dw_DetachGroups(struct WinContext *wc, struct CTAppData *ad, UWORD groups) {
    UWORD done = 0;
    for (UWORD g = 1; g <= ATTACH_SHELL; g = UWORD(g << 1)) {
        // canAttach is not asked here, because a group must come off even when the layout no
        // longer shows it.
        if (!(groups & g) || !(ad->ad_Attached & g)) continue;
        detach(wc, ad, g);
        ad->ad_Attached &= UWORD(~g);
        done |= g;
    }
    return done;
}
