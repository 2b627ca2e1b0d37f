// Settings-changed dispatch: the table of update handlers by settings part, and the handlers of the parts
// whose update is the window's own.
#include "app/update.h"
#include "app/menus.h"
#include "app/pens.h"
#include "app/window.h"
#include "fileio/docfonts.h"
#include "prefs/area.h"
#include "prefs/records.h"

#include "pending/appwindow.h"
#include "app/winface.h"
#include "pending/window.h"

#include "plat/calllog.h"
#include "plat/intuition.h"
#include "plat/stubs/qvshell.h"

namespace {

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

} // namespace

extern "C" UpdHandler upd_Handler(WORD part) { return part >= 0 && part < UPD_PARTS ? kTable[part] : nullptr; }

extern "C" void upd_Dispatch(struct WinContext *wc, WORD part, WORD busy, struct UpdRecord *args) {
    rt_ReportCall("upd_Dispatch", 0, IPTR(wc), IPTR(part), IPTR(busy));
    const UpdHandler handler = upd_Handler(part);   // a part outside the table is ignored
    if (!handler || !wc || !wc->wc_Data) return;
    struct CTAppData *ad = data(wc);
    const UBYTE saved = ad->ad_Busy;
    ad->ad_Busy |= 1;
    if (busy && wc->wc_Window) SetBusyPointer(wc->wc_Window);
    const struct UpdRecord none = {};
    handler(wc, args ? args : &none);
    if (busy && wc->wc_Window) ClearBusyPointer(wc->wc_Window);
    ad->ad_Busy = saved;
}

extern "C" void upd_SplPrefs(struct WinContext *, const struct UpdRecord *) {}

extern "C" void upd_ColorPrefs(struct WinContext *wc, const struct UpdRecord *) {
    ctm_InitPenEntries(wc, data(wc));
    ctm_DrawMain(wc);
}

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
