// Objects through the clipboard: 1,000 selected objects (400 lines, 250 boxes, 250 ellipses, 100 text blocks) of
// one view copied to clipboard unit 0, and pasted back with fresh ids, placement and the undo step (the paste
// taken back outside the timing). Goals for the report: the copy under 50 ms, the paste under 100 ms.
#include "app/handlers.h"
#include "app/window.h"
#include "glyphforge/glyphforge.h"
#include "graphics/render.h"
#include "objects/box.h"
#include "objects/docobject.h"
#include "objects/group.h"
#include "objects/holder.h"
#include "objects/line.h"
#include "objects/objclip.h"
#include "objects/rcontext.h"
#include "objects/registry.h"
#include "objects/txtbox.h"
#include "text/undo.h"

#include "plat/boot.h"
#include "plat/exec.h"
#include "plat/library.h"
#include "plat/qvshell.h"
#include "plat/stubs/qvshell.h"

#include "benchkit.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

// Times the copy and the paste of a large selection on one document that both benchmarks share.
// The first call of world() builds it: the shell library, the handlers, the render context, the
// classes, the undo state, then a view filled with objects. Each benchmark marks the originals as
// selected before it calls the clipboard code. The paste run also undoes its own work on every
// pass, so the list does not grow from one pass to the next.
extern "C" struct QvShellBase *QvShellBase;
extern "C" struct Library *GlyphForgeBase;

namespace {

struct World {
    struct WinContext wc = {};
    struct CTAppData *ad = nullptr;
    struct ObjectHolder *h = nullptr;
    // The order matters: the shell library must be open before classes and objects are made, and
    // ad_Handlers must exist before doh_Setup receives it. The holder is read from ad only after
    // that setup.
    World() {
        rt_Boot(0, nullptr);
        QvShellBase = reinterpret_cast<struct QvShellBase *>(OpenLibrary(QVSHELL_NAME, QVSHELL_VERSION));
        GlyphForgeBase = OpenLibrary(GLYPHFORGE_NAME, 39);
        if (!QvShellBase) std::abort();
        ad = static_cast<struct CTAppData *>(AllocVec(sizeof(struct CTAppData), MEMF_CLEAR));
        wc.wc_Data = ad;
        ad->ad_Handlers = hl_NewList(&wc);
        gob_app_NewRenderContext(&wc, ad);
        gob_app_SetResolution(&wc, ad, 72, 72);
        doh_Setup(ad->ad_Handlers);
        gob_app_MakeClasses();
        und_Init(&wc, ad);
        h = static_cast<struct ObjectHolder *>(ad->ad_ObjectHolder);
        APTR view = view_New(ad, DOB_PAGECODE(5, 0, 0));
        if (!view) std::abort();
        // The view's own member list becomes the current list, so objects added below through
        // doh_currentlist are members of this view.
        h->doh_currentlist = reinterpret_cast<struct MinList *>(dob_Get(view, GRPA_Members));
        struct TypePrefs type = {};
        std::strcpy(type.tp_Font.fn_Name, "Vera Sans.font");
        std::strcpy(type.tp_Font.fn_Path, "FONTS:");
        type.tp_Size = 12;
        type.tp_Width = 100;
        for (int i = 0; i < 1000; ++i) {
            // A grid of 20 columns, 280 apart across and 150 down: object 0 lies at 360, 360 and
            // object 999 (column 19, row 49) at 5680, 7710.
            const LONG x = 360 + (i % 20) * 280, y = 360 + (i / 20) * 150;
            CONST_STRPTR cls = reinterpret_cast<CONST_STRPTR>(i < 400 ? LINE_CLASS : i < 650 ? BOX_CLASS
                                                              : i < 900 ? ELLIPSE_CLASS : TXTBOX_CLASS);
            // Each object takes the next id from the holder's counter. The two text tags turn into
            // TAG_IGNORE below index 900, so one tag list serves all four classes.
            const struct TagItem tags[] = {{DOBA_Document, IPTR(ad)},  {DOBA_ID, ++h->doh_LastID},
                                           {DOBA_Left, IPTR(x)},       {DOBA_Top, IPTR(y)},
                                           {DOBA_Width, 200},          {DOBA_Height, 100},
                                           {DOBA_LineWeight, 10},
                                           {i >= 900 ? ULONG(TXBA_TypeSpec) : ULONG(TAG_IGNORE), IPTR(&type)},
                                           {i >= 900 ? ULONG(TXBA_Text) : ULONG(TAG_IGNORE), IPTR("a text block")},
                                           {TAG_DONE, 0}};
            auto *o = static_cast<struct DocObject *>(NewShellObjectA(nullptr, cls, tags));
            if (!o) std::abort();
            // Adding at the tail keeps the list in creation order, which SelectOriginals relies on
            // to tell the originals from later objects.
            struct dobList tail = {DOBM_ADDTAIL, h->doh_currentlist};
            DoShellMethodA(o, &tail);
        }
    }
    // Selects by position: the first 1,000 nodes get the flag and any node after them loses it.
    // The loop stops at the list's tail node, whose mln_Succ is null.
    void SelectOriginals() {
        int n = 0;
        for (struct MinNode *m = h->doh_currentlist->mlh_Head; m->mln_Succ; m = m->mln_Succ, ++n) {
            auto *o = reinterpret_cast<struct DocObject *>(m);
            if (n < 1000) o->do_Flags |= DOBF_SELECTED;
            else o->do_Flags &= UWORD(~DOBF_SELECTED);
        }
        h->doh_ActiveObject = reinterpret_cast<struct DocObject *>(h->doh_currentlist->mlh_Head);
    }
};

World &world() {
    static World w;
    return w;
}

void copy(benchmark::State &state) {
    World &w = world();
    w.SelectOriginals();
    for (auto _ : state) {
        if (!gob_app_CopySelection(w.ad)) state.SkipWithError("the copy failed");
    }
}

void paste(benchmark::State &state) {
    World &w = world();
    w.SelectOriginals();
    // The clipboard is filled once, before timing starts, and every pass pastes that same content.
    if (!gob_app_CopySelection(w.ad)) state.SkipWithError("the copy failed");
    for (auto _ : state) {
        if (!gob_app_PasteObjects(w.ad)) state.SkipWithError("the paste failed");
        state.PauseTiming();
        // The undo must come before und_Free, since it needs the step that und_Free then discards.
        // und_Init sets the undo state up again for the next paste, and reselecting gives each
        // pass the same selection and active object.
        und_UndoRedo(w.ad);   // the pasted set deleted ...
        und_Free(w.ad, 0);    // ... and disposed with its step
        und_Init(&w.wc, w.ad);
        w.SelectOriginals();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(copy)->Unit(benchmark::kMillisecond);
BENCHMARK(paste)->Unit(benchmark::kMillisecond);
int main(int argc, char **argv) {
    sb_bench::AtMost("copy", "real_ms", 50, " ms");
    sb_bench::AtMost("paste", "real_ms", 100, " ms");
    return sb_bench::Run(argc, argv);
}
