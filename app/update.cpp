// Settings-changed dispatch: the table of update handlers by settings part, and the handlers of the parts
// whose update is the window's own.
#include "app/update.h"
#include "app/menus.h"
#include "app/pens.h"
#include "app/window.h"
#include "fileio/docfonts.h"
#include "prefs/area.h"
#include "prefs/records.h"

#include "gui/strip.h"
#include "gui/toolwin.h"
#include "graphics/geo.h"
#include "text/mouse.h"
#include "app/winface.h"
#include "objects/create.h"
#include "objects/select.h"
#include "objects/settings.h"
#include "pending/objects.h"
#include "stories/storycmds.h"

#include "plat/calllog.h"
#include "plat/intuition.h"
#include "plat/stubs/qvshell.h"

namespace {

// The index is the settings part number, so an entry's place matters and the rows hold six each:
// upd_DocPrefs is part 1, upd_DispPrefs part 6, upd_ToolStrip part 35 and upd_StoryPrefs part 45.
// A null entry means that a change of that part needs no update here.
constexpr UpdHandler kTable[UPD_PARTS] = {
    nullptr,        upd_DocPrefs,    nullptr,       upd_PgePrefs,      nullptr,        nullptr,
    upd_DispPrefs,  nullptr,         upd_SplPrefs,  upd_HyPrefs,       nullptr,        upd_ColorPrefs,
    nullptr,        nullptr,         nullptr,       nullptr,           nullptr,        upd_ScreenColors,
    upd_MacroPrefs, nullptr,         nullptr,       nullptr,           nullptr,        nullptr,
    nullptr,        nullptr,         nullptr,       nullptr,           nullptr,        nullptr,
    nullptr,        nullptr,         nullptr,       nullptr,           nullptr,        upd_ToolStrip,
    upd_ToolWindows, nullptr,        nullptr,       nullptr,           nullptr,        nullptr,
    upd_TablePrefs, upd_FontPrefs,   nullptr,       upd_StoryPrefs,
};

struct CTAppData *data(struct WinContext *wc) { return static_cast<struct CTAppData *>(wc->wc_Data); }

// The text beside objects whose settings changed flows again over the band they covered before and after.
void rewrapDamage(struct CTAppData *ad) {
    // The band runs from the area's top to its top plus height: y = 100 and h = 40 flow the text
    // again from 100 to 140. Without a current text or a damaged area nothing is done.
    struct Rect32 band = {};
    if (ad->ad_CurTE && gob_app_DamageArea(ad, &band))
        tms_RewrapBand(ad->ad_CurTE, band.y, band.y + band.h, 1, band.x);
}

} // namespace

// Returns null both for a number outside the table and for a part without a handler, so the caller
// must test the result. The part is signed, hence the check for negative numbers.
extern "C" UpdHandler upd_Handler(WORD part) { return part >= 0 && part < UPD_PARTS ? kTable[part] : nullptr; }

// Runs the handler of one part with the window marked busy. The meaning of the words in args
// differs from handler to handler.
extern "C" void upd_Dispatch(struct WinContext *wc, WORD part, WORD busy, struct UpdRecord *args) {
    rt_ReportCall("upd_Dispatch", 0, IPTR(wc), IPTR(part), IPTR(busy));
    const UpdHandler handler = upd_Handler(part);   // a part outside the table is ignored
    if (!handler || !wc || !wc->wc_Data) return;
    struct CTAppData *ad = data(wc);
    // The whole byte is kept and put back, not just the bit cleared, so a dispatch inside another
    // leaves the outer one's busy mark standing.
    const UBYTE saved = ad->ad_Busy;
    ad->ad_Busy |= 1;
    if (busy && wc->wc_Window) SetBusyPointer(wc->wc_Window);
    // Handlers read ur_Words without testing args. A caller that passes none gets a record of
    // zeros, which they take as nothing handed over.
    const struct UpdRecord none = {};
    handler(wc, args ? args : &none);
    if (busy && wc->wc_Window) ClearBusyPointer(wc->wc_Window);
    ad->ad_Busy = saved;
}

extern "C" void upd_SplPrefs(struct WinContext *, const struct UpdRecord *) {}

// The pen entries are set up before the drawing, which would otherwise still use the old ones.
extern "C" void upd_ColorPrefs(struct WinContext *wc, const struct UpdRecord *) {
    ctm_InitPenEntries(wc, data(wc));
    ctm_DrawMain(wc);
}

// Word 3 holds the new colours. They go into the screen's palette first, because the pen entries
// and the drawing follow from it; without colours or an open window only those two steps run.
extern "C" void upd_ScreenColors(struct WinContext *wc, const struct UpdRecord *args) {
    const auto *colors = reinterpret_cast<const struct SColPrefs *>(args->ur_Words[3]);
    struct Screen *screen = wc->wc_Window ? wc->wc_Window->WScreen : nullptr;
    if (colors && screen)
        for (LONG i = 0; i < 4; i++) SetPaletteColor(&screen->ViewPort, i, colors->sc_Pen[i]);
    ctm_InitPenEntries(wc, data(wc));
    ctm_DrawMain(wc);
}

extern "C" void upd_MacroPrefs(struct WinContext *wc, const struct UpdRecord *) {
    mnu_SetFKeyItems(wc, data(wc), 0xFFE8);
}

extern "C" void upd_FontPrefs(struct WinContext *wc, const struct UpdRecord *) {
    ctf_AddListedFonts(wc, data(wc), 1);
}

extern "C" void upd_ToolStrip(struct WinContext *wc, const struct UpdRecord *args) {
    struct CTAppData *ad = data(wc);
    // a strip set handed over in word 3 goes in before the strips it replaces are freed
    auto *fresh = reinterpret_cast<struct PrefList *>(args->ur_Words[3]);
    // The window's own strip set may be handed back as word 3. Replacing it with itself would free
    // the strips just passed in, so that case is skipped.
    if (fresh && fresh != &ad->ad_Prefs.dp_ButtonStrips) tw_ReplaceStrips(wc, fresh);
    // one strip back, so that the layout shows the same strip again, or the next one that has buttons; a
    // window that shows no strip gets none made here
    if (!ad->ad_Strip.ss_Panel) return;
    bst_ShowStrip(wc, ad, LONG(ad->ad_Strip.ss_Shown));
    // Read again after bst_ShowStrip, which may have settled on another strip than the one asked
    // for; the display setting then records the strip really shown.
    ad->ad_Prefs.dp_DispPrefs.dsp_Strip = UBYTE(ad->ad_Strip.ss_Shown);
}

// Word 2 is the old record and word 3 the new one; without both there is nothing to compare.
extern "C" void upd_ToolWindows(struct WinContext *wc, const struct UpdRecord *args) {
    const auto *old = reinterpret_cast<const struct PalettePrefs *>(args->ur_Words[2]);
    const auto *now = reinterpret_cast<const struct PalettePrefs *>(args->ur_Words[3]);
    if (!old || !now) return;
    // The order must match pal_Place and the window numbers counted up from TOOLWIN_TOOLS, since
    // one index serves all three.
    static LONG (*const open[3])(struct WinContext *) = {tw_OpenToolsPalette, tw_OpenButtonsPalette,
                                                         tw_OpenStylePalette};
    for (int i = 0; i < 3; i++) {
        const UBYTE flags = now->pal_Place[i].pl_Flags;
        if (flags == old->pal_Place[i].pl_Flags) continue;
        // Bit 0 says whether the window is open. Going from 0x1 to 0x0 closes it, while a change
        // in another bit with bit 0 still set calls the open function again.
        if (flags & 0x1) open[i](wc);
        else tw_CloseToolWindow(wc, UWORD(TOOLWIN_TOOLS + i));
    }
}

extern "C" void upd_TablePrefs(struct WinContext *wc, const struct UpdRecord *args) {
    struct CTAppData *ad = data(wc);
    // Word 1 is the action: 0 makes a new table from the settings in word 2, while 2 and 3 apply
    // the settings in word 3 with the rectangle in word 4. Any other action, 1 included, does
    // nothing.
    switch (args->ur_Words[1]) {
    case 0:
        if (args->ur_Words[2]) gob_app_NewTable(ad, reinterpret_cast<const struct TablePrefs *>(args->ur_Words[2]));
        break;
    case 2:
    case 3:
        if (!args->ur_Words[3]) break;
        mft_SetTablePrefs(ad, reinterpret_cast<struct TablePrefs *>(args->ur_Words[3]),
                          reinterpret_cast<struct Rect32 *>(args->ur_Words[4]));
        // Must follow the settings change, as the damaged area takes in where the objects stood
        // and where they stand now.
        rewrapDamage(ad);
        break;
    default: break;
    }
}

extern "C" void upd_StoryPrefs(struct WinContext *wc, const struct UpdRecord *args) {
    struct CTAppData *ad = data(wc);
    const IPTR action = args->ur_Words[1];
    // Only actions 2 and 3 apply here; unlike the table handler, this one makes nothing new for
    // action 0.
    if ((action != 2 && action != 3) || !args->ur_Words[3]) return;
    stg_SetStoryParams(ad, reinterpret_cast<const struct StoryPrefs *>(args->ur_Words[3]),
                       reinterpret_cast<const struct Rect32 *>(args->ur_Words[4]));
    rewrapDamage(ad);
}
