// The differential editing test as a fuzz target: the input's bytes choose the edits (see editseq.h). A
// failing check prints what failed and aborts, so the input is kept as a crash.
#include "editseq.h"

#include "fileio/docfonts.h"

#include "fuzz_boot.h"
#include "plat/stubs/glyphforge.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerInitialize(int *, char ***argv) {
    static const FuzzLibrary fonts[] = {{&GlyphForgeBase, GLYPHFORGE_NAME, 39}};
    sb_FuzzBoot(argv, fonts, 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    struct WinContext wc;
    std::memset(&wc, 0, sizeof(wc));
    auto *ad = new CTAppData();
    std::memset(ad, 0, sizeof(*ad));
    wc.wc_Data = ad;
    wc.wc_VisibleHeight = 400;
    std::string failed;
    if (ctf_InitDefaultSans(&wc)) {
        InitDataStream(&wc.wc_GUI.gui_Pool, &ad->ad_FontDefs);
        InitList(&ad->ad_Sections);
        {
            edit_seq::Doc doc(&wc);
            edit_seq::Bytes b{data, size};
            failed = doc.Run(b, edit_seq::kSteps);
        }
        ctf_CloseFonts(ad);
        FreeDataStream(&ad->ad_FontDefs);
        FreeDataStream(&ad->ad_DocFonts);
    }
    FreeMemPool(&wc.wc_GUI.gui_Pool);
    delete ad;
    if (!failed.empty()) {
        std::fprintf(stderr, "edit sequence: %s\n", failed.c_str());
        std::abort();
    }
    return 0;
}
