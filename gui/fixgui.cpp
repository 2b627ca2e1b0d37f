// com_FixGUI: the tool bar, ruler, palettes and status line of a document window brought up to date.
#include "gui/guistate.h"
#include "gui/modal.h"
#include "gui/toolwin.h"
#include "app/shared.h"
#include "gui/bar.h"
#include "sections/sections.h"
#include "pending/styles.h"
#include "objects/tblcmd.h"
#include "styles/markers.h"
#include "pending/tables.h"
#include "text/te.h"
#include "text/textmodel.h"
#include "plat/exec.h"

#include <cstring>

namespace {

// tool windows and the items the palettes take
constexpr LONG kToolsPalette = 201, kStylePalette = 203;
constexpr LONG kItemAlign = 66, kItemSpacing = 67, kItemHyphen = 68, kItemTools = 56, kItemStyle = 164;

bool paletteOpen(struct WinContext *wc, int place) {
    // A missing window, application or shared record counts as a closed palette.
    struct ShellApp *app = wc ? wc->wc_App : nullptr;
    auto *shared = app ? static_cast<struct AppShared *>(app->sa_Shared) : nullptr;
    return shared && (shared->as_Prefs.as_PalettePrefs.pal_Place[place].pl_Flags & 0x1);
}

// flag bits 0-3 -> the alignment indicator, bits 6-9 -> the spacing indicator; other values leave them
void decodeParagraph(struct CTAppData *ad, UWORD flags) {
    switch (flags & TPF_ALIGNMASK) {
    case TPF_LEFT: ad->ad_ParaAlign = 0; break;
    case TPF_RIGHT: ad->ad_ParaAlign = 1; break;
    case TPF_CENTER: ad->ad_ParaAlign = 2; break;
    case TPF_JUSTIFY: ad->ad_ParaAlign = 3; break;
    default: break;
    }
    switch (flags & TPF_SPACEMASK) {
    case TPF_SINGLE: ad->ad_ParaSpacing = 0; break;
    case TPF_ONEHALF: ad->ad_ParaSpacing = 1; break;
    case TPF_DOUBLE: ad->ad_ParaSpacing = 2; break;
    case TPF_VARIABLE: ad->ad_ParaSpacing = 3; break;
    default: break;
    }
    // Unlike alignment and spacing, which keep their old value on an unknown code, this is written
    // on each call.
    ad->ad_ParaHyphen = (flags & TPF_HYPHEN) ? 1 : 0;
}

} // namespace

// Mode bit 0x01 sends the paragraph indicators, 0x08 the tool states and 0x04 the style, each only
// if its palette is open. The values come from the window's data and gs, so com_FixGUI must
// refresh those first.
void com_UpdatePalettes(struct WinContext *wc, struct GuiState *gs, ULONG mode) {
    struct CTAppData *ad = com_DocData(wc);
    if (!ad) return;
    if (paletteOpen(wc, 0)) {
        if (mode & 0x01) {
            tw_SendToolCmd(wc, kToolsPalette, kItemAlign, ad->ad_ParaAlign);
            tw_SendToolCmd(wc, kToolsPalette, kItemSpacing, ad->ad_ParaSpacing);
            tw_SendToolCmd(wc, kToolsPalette, kItemHyphen, ad->ad_ParaHyphen);
        }
        if (mode & 0x08) {
            // The order is fixed: state i goes to item kItemTools + i, so the draw tool goes to 56
            // and the last tool word to 59.
            const WORD states[4] = {ad->ad_DrawTool, ad->ad_ObjectMode, ad->ad_ToolWords[0], ad->ad_ToolWords[1]};
            for (LONG i = 0; i < 4; i++) tw_SendToolCmd(wc, kToolsPalette, kItemTools + i, states[i]);
        }
    }
    if (paletteOpen(wc, 2) && (mode & 0x04)) tw_SendToolCmd(wc, kStylePalette, kItemStyle, gs->gs_StyleIndex);
}

// updWho chooses which parts are refreshed and updMode which attributes are looked up for them.
// The look-ups come first, then the display calls that use their results.
void com_FixGUI(struct WinContext *wc, ULONG updWho, ULONG updMode) {
    rt_Debug("[Scribora] %s(updWho %d, updMode %d)\n", "com_FixGUI", int(updWho), int(updMode));
    struct CTAppData *ad = com_DocData(wc);
    if (!ad) return;
    struct GuiState gs;
    // Attributes whose mode bit is not set stay zero in gs.
    std::memset(&gs, 0, sizeof gs);
    struct te *te = ad->ad_CurTE;
    // neither a story nor a cell text: the table cell's text is entered for the look-ups
    const bool cell = te && !(te->te_Flags & (TEF_CELL | TEF_STORY));
    struct te *cellTe = te, *saved = nullptr;
    if (cell) {
        // Entering is paired with the leave call at the end, so no return may be added between the
        // two. If no cell text comes back, te stays the current text.
        tblcmd_EnterCellTE(ad, &cellTe, &saved);
        if (cellTe) te = cellTe;
    }
    if (te) bp_NotifyStory(wc, te);
    struct TextPara *para = te ? te->te_CaretFrom.Para : nullptr;
    // This must precede the palette update, which sends the indicators decoded here under the same
    // 0x01 bit.
    if ((updMode & 0x01) && para) decodeParagraph(ad, para->tpFlags);
    if (updMode & 0x20) bp_FillStylePopup(wc);
    if (updMode & 0x10) bp_FillFontPopup(wc);
    if ((updMode & 0x04) && para) gs.gs_StyleIndex = sect_StyleIndex(ad, sect_CurrentStyleList(ad), para->tpStyleId);
    if (updMode & 0x02) {
        gs.gs_Run = com_GetAttr(wc, para);
        gs.gs_FontIndex = WORD(com_GetFontNameNum(wc, gs.gs_Run));
        // The size index counts from size 4, so a run of size 12 gives 8.
        gs.gs_SizeIndex = gs.gs_Run ? WORD(gs.gs_Run->FSize - 4) : 0;
        gs.gs_StyleFlags = com_GetPBIU(wc, gs.gs_Run);
    }
    if (updWho & 0x01) bp_ShowAttr(wc, &gs, UWORD(updMode));
    if (updWho & 0x04) bp_DrawRulerMarkers(wc, ad, &ad->ad_Layout.dl_HRulerMarkBox);
    if (updWho & 0x02) com_UpdatePalettes(wc, &gs, updMode);
    if (updWho & 0x08) {
        // Resetting the cache first makes the update see the positions, page, time and date as
        // changed. The update is called with 1 rather than 0 so that the old texts are cleared
        // before the new ones are drawn.
        bar_ResetFields(wc, 63);
        bar_UpdateStatus(wc, 63, 1);
    }
    if (cell) tblcmd_LeaveCellTE(ad, cellTe, saved);
}
