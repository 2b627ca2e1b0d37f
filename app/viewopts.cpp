// The View menu's options: palettes opened and closed, guide bits toggled, the tool bar's mode and the
// button strip's number and edge; each layout change re-lays the window out.
#include "app/viewopts.h"
#include "app/window.h"
#include "app/shared.h"
#include "app/cmd.h"
#include "app/attach.h"
#include "app/docstatus.h"
#include "app/winface.h"
#include "gui/toolwin.h"
#include "gui/layout.h"
#include "gui/strip.h"
#include "gui/guistate.h"
#include "text/te.h"
#include "text/teda.h"
#include "text/tdraw.h"
#include "plat/calllog.h"
#include "plat/stubs/qvshell.h"
#include "app/update.h"
#include "pending/winparts.h"

#include <cstring>

namespace {

struct CTAppData *dataOf(struct WinContext *wc) { return static_cast<struct CTAppData *>(wc->wc_Data); }

constexpr UWORD kLayoutGroups = ATTACH_STRIP | ATTACH_PANEL | ATTACH_BAR | ATTACH_RULERS;

void setBox(APTR object, const struct WinBox &b) {
    if (!object) return;
    const struct TagItem t[5] = {{GA_Left, IPTR(b.wb_Left)},
                                 {GA_Top, IPTR(b.wb_Top)},
                                 {GA_Width, IPTR(b.wb_Right - b.wb_Left + 1)},
                                 {GA_Height, IPTR(b.wb_Bottom - b.wb_Top + 1)},
                                 {TAG_END, 0}};
    SetGuiAttrsA(object, t);
}

// A tool bar of a new mode: the panel object's panel freed and the new mode's put in its place.
void rebuildPanel(struct WinContext *wc, struct CTAppData *ad, WORD mode) {
    IPTR held = 0;
    if (!ad->ad_ToolBar || !GetGuiAttr(ad->ad_ToolBar, ICSA_Panel, &held) || !held) return;
    const struct TagItem off[2] = {{ICSA_Panel, 0}, {TAG_END, 0}};
    SetGuiAttrsA(ad->ad_ToolBar, off);
    FreeButtonPanel(reinterpret_cast<struct ButtonPanel *>(held));
    auto *shared = wc->wc_App ? static_cast<struct AppShared *>(wc->wc_App->sa_Shared) : nullptr;
    struct ButtonPanel *fresh = bp_NewPanel(wc, shared, mode);
    const struct TagItem on[2] = {{ICSA_Panel, IPTR(fresh)}, {TAG_END, 0}};
    SetGuiAttrsA(ad->ad_ToolBar, on);
    com_FixGUI(wc, 1, 15);
}

// The strip's object in its icon box, its switch gadget at the switch box, labelled for a side or an edge.
void placeStrip(struct CTAppData *ad) {
    const struct DisplayLayout &l = ad->ad_Layout;
    setBox(ad->ad_ToolStrip, l.dl_StripIconBox);
    struct StripGadget &sg = ad->ad_Strip.ss_Gadget;
    if (sg.sgd_Gadget.sg_Gadget.GadgetID != 1) return;
    sg.sgd_Gadget.sg_Gadget.LeftEdge = l.dl_StripBox.wb_Left;
    sg.sgd_Gadget.sg_Gadget.TopEdge = l.dl_StripBox.wb_Top;
    std::strcpy(sg.sgd_Label, l.dl_StripPos == STRIP_LEFT || l.dl_StripPos == STRIP_RIGHT ? "<" : ";");
}

}  // namespace

void vopt_SetPaletteOpen(struct WinContext *wc, WORD palette, WORD open) {
    auto *shared = wc->wc_App ? static_cast<struct AppShared *>(wc->wc_App->sa_Shared) : nullptr;
    if (!shared || palette < 0 || palette > 2) return;
    LockShellApp(wc->wc_App);
    UBYTE &flags = shared->as_Prefs.as_PalettePrefs.pal_Place[palette].pl_Flags;
    flags = open ? UBYTE(flags | 0x1) : UBYTE(flags & ~0x1);
    UnlockShellApp(wc->wc_App);
}

void vopt_ViewCommand(struct WinContext *wc, struct CTAppData *, ULONG command) {
    switch (command) {
    case 252: tw_OpenButtonsPalette(wc); vopt_SetPaletteOpen(wc, 1, 1); break;
    case 253: tw_CloseToolWindow(wc, 202); vopt_SetPaletteOpen(wc, 1, 0); break;
    case 254: tw_OpenToolsPalette(wc); vopt_SetPaletteOpen(wc, 0, 1); break;
    case 255: tw_CloseToolWindow(wc, 201); vopt_SetPaletteOpen(wc, 0, 0); break;
    case 256: tw_OpenStylePalette(wc); vopt_SetPaletteOpen(wc, 2, 1); break;
    case 257: tw_CloseToolWindow(wc, 203); vopt_SetPaletteOpen(wc, 2, 0); break;
    default: break;
    }
}

// The guide bits live in the display settings; the drawing reads the window's working copy.
void vopt_DisplayToggle(struct WinContext *wc, struct CTAppData *ad, ULONG command) {
    UBYTE &guides = ad->ad_Prefs.dp_DispPrefs.dsp_Guides;
    const UBYTE before = guides;
    switch (command) {
    case 258: guides ^= 0x01; break;
    case 259: guides ^= 0x02; break;
    case 260: guides ^= 0x04; break;
    case 261: guides ^= 0x08; break;
    case 262: guides = 0; break;
    default: return;
    }
    ad->ad_GuideBoxes = guides;
    if (guides == before) return;
    if (struct te *te = ad->ad_CurTE) {
        tdr_UpdateRect(te, te->teRect, 2);
        tcr_ToggleInsertCaret(te);
    }
    ctm_DocStatus(wc, DOCSTATUS_MODIFIED);
}

void vopt_ViewMode(struct WinContext *wc, struct CommandMsg *msg) {
    struct DispPrefs &dp = dataOf(wc)->ad_Prefs.dp_DispPrefs;
    switch (msg->cm_Command) {
    case 263: dp.dsp_CommandStrip = 1, dp.dsp_CommandShown = 1; break;
    case 264: dp.dsp_CommandStrip = 2, dp.dsp_CommandShown = 1; break;
    case 265: dp.dsp_CommandStrip = 0, dp.dsp_CommandShown = 0; break;
    default: return;
    }
    vopt_RelayoutWindow(wc, 1, 1);
}

void vopt_ViewMode2(struct WinContext *wc, struct CommandMsg *msg) {
    struct DispPrefs &dp = dataOf(wc)->ad_Prefs.dp_DispPrefs;
    const ULONG cmd = msg->cm_Command;
    if (cmd >= 243 && cmd <= 250) {
        dp.dsp_Strip = UBYTE(cmd - 242);
        if (dp.dsp_StripPos == 0) dp.dsp_StripPos = 1;
    } else if (cmd == 251) {
        dp.dsp_StripPos = 0;
    } else if (cmd == 60) {
        // the order of the edge commands 295-298: left, top, right, bottom
        static const UBYTE kPos[5] = {0, 2, 1, 3, 4};
        const IPTR a = msg->cm_Arg1;
        dp.dsp_StripPos = a >= 1 && a <= 4 ? kPos[a] : 0;
    } else {
        return;
    }
    vopt_RelayoutWindow(wc, 1, 1);
}

void vopt_RelayoutWindow(struct WinContext *wc, WORD redraw, WORD markModified) {
    rt_ReportCall("vopt_RelayoutWindow", 0, IPTR(wc), IPTR(redraw), IPTR(markModified));
    struct CTAppData *ad = dataOf(wc);
    if (!ad) return;
    // 1. the layout afresh, the edit gadget over its area
    const struct DisplayLayout old = ad->ad_Layout;
    com_InitDisplayData(wc);
    const struct DisplayLayout &now = ad->ad_Layout;
    const WORD edit[4] = {now.dl_EditBox.wb_Left, now.dl_EditBox.wb_Top, now.dl_EditBox.wb_Right,
                          now.dl_EditBox.wb_Bottom};
    teda_SizeEditGadget(ad, edit);
    // 2. off the window goes what is on it, whatever layout put it there (a size change may be half done)
    dw_DetachGroups(wc, ad, kLayoutGroups);
    if (old.dl_PanelShown && old.dl_CommandStrip == 2) bp_DrawPopups(wc, ad);   // the paragraph panel's pop-ups
    // 3.
    com_FixGUI(wc, 1, 15);
    // 4. the new arrangement
    if (now.dl_StripPos && ad->ad_ToolStrip) {
        // The panel is built again from the window's strip set also when the number stays: a new or a read
        // document replaces that set, and the old panel's buttons went with it. The strip shown stays.
        const ULONG shown = now.dl_Strip != old.dl_Strip ? ULONG(now.dl_Strip) : ad->ad_Strip.ss_Shown;
        ad->ad_Strip.ss_Shown = shown <= 1 ? 8 : shown - 1;
        bst_LayoutStrip(wc, ad);
        placeStrip(ad);
    }
    if (now.dl_PanelShown) {
        if (now.dl_CommandStrip != old.dl_CommandStrip) rebuildPanel(wc, ad, now.dl_CommandStrip);
        if (now.dl_CommandStrip == 2) {
            bp_LayoutPanel(wc, ad, 1);
            bp_DrawVisiblePopups(wc, ad);
        }
        struct WinBox box = now.dl_PanelBox;
        bp_PanelBox(wc, ad, &box);
        setBox(ad->ad_ToolBar, box);
    }
    if (now.dl_BarShown) setBox(ad->ad_ButtonBar, now.dl_BarIconBox);
    dw_AttachGroups(wc, ad, kLayoutGroups);
    // 5. the text follows a changed edit area
    if (!com_RectsEqual(&old.dl_EditBox, &now.dl_EditBox)) {
        com_ResizeTEs(ad);
        if (redraw) UpdateWindowScrollers(wc);
    }
    // 6.
    if (redraw) ctm_DrawMain(wc);
    if (markModified) ctm_DocStatus(wc, DOCSTATUS_MODIFIED);
}
