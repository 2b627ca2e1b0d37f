// The Object Settings dialog's apply step: the Rectangles page's record applied to 500 selected boxes on the
// first page of a 2,000-word text (the undo step recorded, every box changed, the text re-fitted over the band
// the boxes covered before and after). Each run changes the border weight, so every apply is a change.
// Goal for the report: under 30 ms.
#include "textview.h"

#include "app/handlers.h"
#include "app/window.h"
#include "graphics/render.h"
#include "objects/box.h"
#include "objects/memberindex.h"
#include "objects/docobject.h"
#include "objects/group.h"
#include "objects/holder.h"
#include "objects/obprefs.h"
#include "objects/rcontext.h"
#include "objects/registry.h"
#include "objects/select.h"
#include "objects/settings.h"
#include "text/te.h"
#include "text/undo.h"

#include <cstring>

namespace {

// Times one settings change applied to a whole selection of boxes. Page builds the window, render
// context, object holder, undo state and text, puts the boxes on the current page and selects
// them, then fills a dialog record as if the dialog were open on that selection. The benchmark
// feeds altered settings through the record's exchange and applies them. After the loop it walks
// the page's object list to prove that the last change reached every box.
constexpr int kBoxes = 500;

struct Page {
    struct WinContext wc;
    struct CTAppData *ad = nullptr;
    struct te *te = nullptr;
    struct Screen *pub = nullptr;
    struct Window *win = nullptr;
    struct ObprfDialog dlg = {};

    Page() {
        bench_text::Boot();
        // The classes must exist before the view and the boxes are created from them further down.
        gob_app_MakeClasses();
        ad = bench_text::NewWindowData(wc, 800);
        bench_text::OpenScreenWindow(640, 800, pub, win);
        wc.wc_Window = win;
        ad->ad_Handlers = hl_NewList(&wc);
        gob_app_NewRenderContext(&wc, ad);
        gob_app_SetResolution(&wc, ad, 72, 72);
        doh_Setup(ad->ad_Handlers);
        und_Init(&wc, ad);
        struct TECreateInfo ci;
        bench_text::PageInfo(ci);
        ci.ci_RastPort = win->RPort;
        ci.ci_View[2] = 639;
        ci.ci_View[3] = 791;
        te = tei_Create(&ci, &wc);
        bench_text::UseDocFonts(te, ad);
        ad->ad_CurTE = te;
        bench_text::AddWords(te, 2000, false);
        tei_Relayout(te);
        APTR view = view_New(ad, rc_CurrentPage(ad->ad_Render));
        struct dobActivate act = {DOBM_ACTIVATE, nullptr, nullptr};
        DoShellMethodA(view, &act);
        // Valid only from here on, after the handler setup and the view activation; the boxes go
        // into this holder's current list.
        struct ObjectHolder *h = holder();
        for (int i = 0; i < kBoxes; ++i) {
            // A grid of 25 columns and 20 rows. Boxes of 120 at a pitch of 180 leave gaps of 60,
            // so none overlap; the last one, i = 499, starts at 5040, 4140.
            const struct Rect32 r = {720 + (i % 25) * 180, 720 + (i / 25) * 180, 120, 120};
            const struct TagItem tags[] = {{DOBA_Document, IPTR(ad)}, {DOBA_Rect, IPTR(&r)},
                                           {DOBA_WrapMode, DOBWRAP_LEFT}, {TAG_DONE, 0}};
            auto *o = static_cast<struct DocObject *>(NewShellObjectA(nullptr, BOX_CLASS, const_cast<struct TagItem *>(tags)));
            // The page is set before the box joins the list and is selected.
            dob_SetPage(o, rc_CurrentPage(ad->ad_Render));
            struct dobList add = {DOBM_ADDTAIL, h->doh_currentlist};
            DoShellMethodA(o, &add);
            // The first box starts a new selection and the others are added to it, so all 500 end
            // up selected together.
            gob_app_SelectObject(ad, o, i ? SEL_KEEP : 0);
        }
        dlg.od_Window = &wc;
        dlg.od_Data = ad;
        dlg.od_Active = TRUE;
        dlg.od_KeepDefaults = FALSE;
        dlg.od_Mask = OBPRF_MASK(OBK_BOX);
        obprf_SaveDefaults(ad, &dlg.od_Snapshot, dlg.od_Mask);
        struct ObjectSettings os;
        std::memset(&os, 0, sizeof os);
        // Read after the boxes are selected; these settings become the starting point of the
        // exchange.
        mft_GetObjectParams(ad, &os);
        obprf_ExchangeBegin(&dlg.od_Exchange, &os);
    }
    // Takes things down roughly in reverse: the undo steps first, while the objects and the text
    // still exist, then the holder, the render context and the text, the window before its screen,
    // and the window data last because the other calls still use it.
    ~Page() {
        und_Free(ad, 0);
        doh_Delete(&wc, holder());
        // Cleared at once so that the teardown calls below don't find a pointer to the deleted
        // holder.
        ad->ad_ObjectHolder = nullptr;
        gob_app_FreeRenderContext(&wc, ad);
        tei_Dispose(te);
        hl_FreeList(&wc, ad->ad_Handlers);
        CloseWindow(win);
        CloseScreen(pub);
        bench_text::FreeWindowData(wc, ad);
    }
    struct ObjectHolder *holder() const { return static_cast<struct ObjectHolder *>(ad->ad_ObjectHolder); }
};

void ApplyToFiveHundredBoxes(benchmark::State &state) {
    // Built anew each time the framework calls this function, outside the timed loop.
    Page p;
    WORD weight = 10;
    for (auto _ : state) {
        // Starts at 10, so the first apply sets 20, the next 10, and so on; two applies in a row
        // never carry the same weight.
        weight = WORD(weight == 10 ? 20 : 10);
        struct ObjectSettings after;
        // Starting from the exchange's own record leaves the line weight as the only field set
        // differently.
        std::memcpy(&after, p.dlg.od_Exchange.ex_Before, sizeof after);
        after.os_LineWeight = weight;
        // The exchange has to take in the new settings before the apply, which works from the
        // dialog record and gets no settings of its own.
        obprf_ExchangeStyle(&p.dlg.od_Exchange, &after);
        if (!obprf_ApplySettings(&p.wc, &p.dlg, p.dlg.od_Mask)) state.SkipWithError("nothing was applied");
    }
    LONG changed = 0;
    // The list ends at a node without a successor, which is not an object and must not be queried.
    // By now weight holds the value of the last apply, so a box that missed it isn't counted.
    for (struct MinNode *n = p.holder()->doh_currentlist->mlh_Head; n->mln_Succ; n = n->mln_Succ)
        if (LONG(dob_Get(n, DOBA_LineWeight)) == weight) ++changed;
    if (changed != kBoxes) state.SkipWithError("not every box took the weight");
}

BENCHMARK(ApplyToFiveHundredBoxes)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    sb_bench::AtMost("ApplyToFiveHundredBoxes", "real_ms", 30, " ms");
    return bench_text::Main(argc, argv);
}
