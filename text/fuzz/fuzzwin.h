// The boot and the window of the fuzz targets whose input runs in a laid-out text. The window of one input: a
// zeroed window context whose data has the default sans open (its font table and cache) and an empty section
// list. run(wc, ad) is called only when the font opened; afterwards the fonts, the streams, the window's pool
// and the data are freed.
#pragma once

#include "app/window.h"
#include "fileio/docfonts.h"

#include "fuzz_boot.h"
#include "glyphforge/glyphforge.h"
#include "plat/stubs/glyphforge.h"
#include "plat/stubs/qvshell.h"

#include <cstring>

namespace fuzz_win {

// the runtime, qvshell and the font library, once (LLVMFuzzerInitialize)
inline void Boot(char ***argv) {
    static const FuzzLibrary fonts[] = {{&GlyphForgeBase, GLYPHFORGE_NAME, 39}};
    sb_FuzzBoot(argv, fonts, 1);
}

template <typename F> void WithWindow(F &&run) {
    struct WinContext wc;
    std::memset(&wc, 0, sizeof(wc));
    auto *ad = new CTAppData();
    std::memset(ad, 0, sizeof(*ad));
    wc.wc_Data = ad;
    wc.wc_VisibleHeight = 400;
    if (ctf_InitDefaultSans(&wc)) {
        InitDataStream(&wc.wc_GUI.gui_Pool, &ad->ad_FontDefs);
        InitList(&ad->ad_Sections);
        run(&wc, ad);
        ctf_CloseFonts(ad);
        FreeDataStream(&ad->ad_FontDefs);
        FreeDataStream(&ad->ad_DocFonts);
    }
    FreeMemPool(&wc.wc_GUI.gui_Pool);
    delete ad;
}

// One window for every input of the process, made at the first call: its fonts stay open and their glyphs
// measured, which is most of what a window costs. run(wc, ad) as above; NULL window when the font did not open.
template <typename F> void WithSharedWindow(F &&run) {
    static struct WinContext *wc = [] {
        auto *w = new WinContext();
        std::memset(w, 0, sizeof(*w));
        auto *ad = new CTAppData();
        std::memset(ad, 0, sizeof(*ad));
        w->wc_Data = ad;
        w->wc_VisibleHeight = 400;
        if (!ctf_InitDefaultSans(w)) return static_cast<struct WinContext *>(nullptr);
        InitDataStream(&w->wc_GUI.gui_Pool, &ad->ad_FontDefs);
        InitList(&ad->ad_Sections);
        return w;
    }();
    if (wc) run(wc, static_cast<struct CTAppData *>(wc->wc_Data));
}

} // namespace fuzz_win
