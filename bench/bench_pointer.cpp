// The pointer tool on many objects, headless at 72 dpi with the pointer tool current:
// - a press on an empty spot of a page layer of 10,000 boxes (the hit test walks every object of the page);
//   goal: mean under 0.3 ms, p99 under 1 ms;
// - one drag step with 200 selected boxes (the move transform of every outline and the complement feedback
//   drawn and erased); goal: p99 under 5 ms;
// - undo of a move of 1,000 boxes (the states exchanged, the damage gathered); goal: under 20 ms.
// The p99 is the slowest of the repetitions' means (20 repetitions).
#include "app/handlers.h"
#include "app/window.h"
#include "graphics/render.h"
#include "objects/box.h"
#include "objects/memberindex.h"
#include "objects/docobject.h"
#include "objects/drag.h"
#include "objects/group.h"
#include "objects/holder.h"
#include "objects/objundo.h"
#include "objects/pointer.h"
#include "objects/rcontext.h"
#include "objects/registry.h"
#include "text/undo.h"

#include "plat/boot.h"
#include "plat/exec.h"
#include "plat/graphics.h"
#include "plat/library.h"
#include "plat/qvshell.h"
#include "plat/stubs/qvshell.h"

#include "benchkit.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

extern "C" struct QvShellBase *QvShellBase;

namespace {

// One window's object layer with a view of the current page holding `count` boxes in a grid.
struct Layer {
    struct WinContext wc = {};
    struct CTAppData *ad = nullptr;
    struct BitMap *bm = nullptr;
    struct RastPort rp;
    struct RastPort *own = nullptr;   // the context's complement RastPort, given back at the end
    std::vector<struct DocObject *> boxes;
    explicit Layer(int count) {
        static const bool booted = [] {
            rt_Boot(0, nullptr);
            QvShellBase = reinterpret_cast<struct QvShellBase *>(OpenLibrary(QVSHELL_NAME, QVSHELL_VERSION));
            gob_app_MakeClasses();
            return true;
        }();
        (void)booted;
        ad = static_cast<struct CTAppData *>(AllocVec(sizeof(struct CTAppData), MEMF_CLEAR));
        wc.wc_Data = ad;
        ad->ad_Handlers = hl_NewList(&wc);
        gob_app_NewRenderContext(&wc, ad);
        gob_app_SetResolution(&wc, ad, 72, 72);
        doh_Setup(ad->ad_Handlers);
        und_Init(&wc, ad);
        ad->ad_ObjectMode = 1;
        gob_app_UpdateToolFlags(ad);
        // the complement feedback goes to a bitmap of its own
        bm = AllocBitMap(1200, 1200, 1, BMF_CLEAR, nullptr);
        InitRastPort(&rp);
        rp.BitMap = bm;
        SetDrMd(&rp, COMPLEMENT);
        own = ad->ad_Render->rc_XorRP;
        ad->ad_Render->rc_XorRP = &rp;
        APTR view = view_New(ad, rc_CurrentPage(ad->ad_Render));
        struct dobActivate act = {DOBM_ACTIVATE, nullptr, nullptr};
        DoShellMethodA(view, &act);
        struct MinList *list = holder()->doh_currentlist;
        for (int i = 0; i < count; ++i) {
            const struct Rect32 r = {1000 + (i % 100) * 100, 1000 + (i / 100) * 100, 60, 60};
            const struct TagItem tags[] = {{DOBA_Document, IPTR(ad)}, {DOBA_Rect, IPTR(&r)}, {TAG_DONE, 0}};
            auto *o = static_cast<struct DocObject *>(NewShellObjectA(nullptr, BOX_CLASS, const_cast<struct TagItem *>(tags)));
            dob_SetPage(o, rc_CurrentPage(ad->ad_Render));
            struct dobList add = {DOBM_ADDTAIL, list};
            DoShellMethodA(o, &add);
            boxes.push_back(o);
        }
    }
    ~Layer() {
        und_Free(ad, 0);
        ad->ad_Render->rc_XorRP = own;
        doh_Delete(&wc, holder());
        ad->ad_ObjectHolder = nullptr;
        gob_app_FreeRenderContext(&wc, ad);
        FreeBitMap(bm);
        hl_FreeList(&wc, ad->ad_Handlers);
        FreeMemPool(&wc.wc_GUI.gui_Pool);
        FreeVec(ad);
    }
    struct ObjectHolder *holder() const { return static_cast<struct ObjectHolder *>(ad->ad_ObjectHolder); }
    struct DragState *drag() const { return static_cast<struct DragState *>(ad->ad_Render->rc_DragState); }
    void pressAt(LONG x, LONG y) {   // device pixels
        struct DragState *d = drag();
        d->ds_Object = nullptr;
        d->ds_Start = {x, y};
        d->ds_Transform.oldX = x * 10;
        d->ds_Transform.oldY = y * 10;
    }
};

double slowest(const std::vector<double> &v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

void PressOnAnEmptySpot(benchmark::State &state) {
    Layer l(10000);
    LONG handle = 0;
    for (auto _ : state) {
        l.pressAt(5, 5);   // above and left of every box
        benchmark::DoNotOptimize(ptr_HitObject(l.ad->ad_Render, l.drag(), &handle, 0));
    }
}

void DragStepOf200Selected(benchmark::State &state) {
    Layer l(200);
    for (struct DocObject *o : l.boxes) o->do_Flags |= DOBF_SELECTED;
    struct DragState *d = l.drag();
    d->ds_Object = l.boxes[0];
    d->ds_Handle = HDL_INSIDE;
    d->ds_Transform = {};
    d->ds_Transform.oldX = d->ds_Transform.oldY = 1030;
    struct IntuiMessage im = {};
    struct dobDragStart start = {DOBM_DRAGSTART, d, &im};
    LONG step = 0;
    for (auto _ : state) {
        ptr_DrawDrag(l.ad->ad_Render, d);   // the last feedback erased
        d->ds_Transform.newX = 1030 + (++step % 50) * 10;
        d->ds_Transform.newY = 1030 + (step % 30) * 10;
        DoShellMethodA(d->ds_Object, &start);
        ptr_DragMove(l.holder()->doh_currentlist, d);
        ptr_DrawDrag(l.ad->ad_Render, d);
    }
}

void UndoAMoveOf1000(benchmark::State &state) {
    Layer l(1000);
    for (struct DocObject *o : l.boxes) o->do_Flags |= DOBF_SELECTED;
    gundo_BeginObjectChange(l.ad);
    for (struct DocObject *o : l.boxes) {
        const struct TagItem tags[] = {{DOBA_Left, IPTR(o->do_Rect.x + 200)}, {TAG_DONE, 0}};
        SetShellAttrsA(o, tags);
    }
    for (auto _ : state) und_UndoRedo(l.ad);   // undo and redo alike: the same exchange
}

BENCHMARK(PressOnAnEmptySpot)->Unit(benchmark::kMillisecond)->Repetitions(20)->ComputeStatistics("p99", slowest);
BENCHMARK(DragStepOf200Selected)->Unit(benchmark::kMillisecond)->Repetitions(20)->ComputeStatistics("p99", slowest);
BENCHMARK(UndoAMoveOf1000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ComputeStatistics("max", slowest);

} // namespace

int main(int argc, char **argv) {
    sb_bench::AtMost("PressOnAnEmptySpot", "mean:real_ms", 0.3, " ms");
    sb_bench::AtMost("PressOnAnEmptySpot", "p99:real_ms", 1, " ms");
    sb_bench::AtMost("DragStepOf200Selected", "p99:real_ms", 5, " ms");
    sb_bench::AtMost("UndoAMoveOf1000", "max:real_ms", 20, " ms");
    return sb_bench::Run(argc, argv);
}
