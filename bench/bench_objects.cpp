// Drawing the object classes against the bare fill and stroke of the same cached outline: a line and an arrowed
// line (weights 10 and 40), a box, a rounded box, an ellipse and a drawing (a closed figure of lines and a
// curve; filled without a border, stroked at weights 10 and 40) and a quarter arc (stroked at 10 and 40), each about two inches wide, at 72 and 300 dpi, into a
// 1-plane bitmap. The class's DOBM_DRAW (dispatch, colours, origin, its own fill and stroke) is timed against
// rc_EdgeTable -> path_ToEdges -> ras_FillSpans -> ras_FreeEdges and stroke_DrawPath over the words the object
// cached, in the same run.
// Goal for the report (ratio of CPU time, class / bare, printed at the end): the class adds at most 20 %, a
// ratio of at most 1.2 for every case.
#include "benchkit.h"
#include "app/handlers.h"
#include "app/window.h"
#include "graphics/path.h"
#include "graphics/raster.h"
#include "graphics/render.h"
#include "graphics/stroke.h"
#include "objects/box.h"
#include "objects/docobject.h"
#include "objects/drawing.h"
#include "objects/holder.h"
#include "objects/line.h"
#include "objects/rcontext.h"
#include "objects/registry.h"

#include "plat/boot.h"
#include "plat/exec.h"
#include "plat/graphics.h"
#include "plat/library.h"
#include "plat/qvshell.h"
#include "plat/stubs/qvshell.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

extern "C" struct QvShellBase *QvShellBase;

namespace {

constexpr LONG kInk = 1;

struct Case {
    std::string name;
    CONST_STRPTR cls;
    LONG w, h;
    LONG weight;
    bool filled;
    LONG variant;
};

// The object layer on a window without a screen, printing to the printer device (12-bit colours as pens), the
// classes made; each case's object made once per resolution.
struct World {
    struct WinContext wc = {};
    struct CTAppData *ad = nullptr;
    std::vector<Case> cases;
    World() {
        rt_Boot(0, nullptr);
        QvShellBase = reinterpret_cast<struct QvShellBase *>(OpenLibrary(QVSHELL_NAME, QVSHELL_VERSION));
        ad = static_cast<struct CTAppData *>(AllocVec(sizeof(struct CTAppData), MEMF_CLEAR));
        wc.wc_Data = ad;
        ad->ad_Handlers = hl_NewList(&wc);
        gob_app_NewRenderContext(&wc, ad);
        gob_app_SetResolution(&wc, ad, 72, 72);
        doh_Setup(ad->ad_Handlers);
        gob_app_MakeClasses();
        ad->ad_Render->rc_Flags |= RC_PRINTING;
        ad->ad_Prefs.dp_ColorPrefs.cp_Colors[kInk].ce_RGB = 0xFFFFFF;
        for (LONG weight : {10, 40}) {
            const std::string w = " " + std::to_string(weight);
            cases.push_back({"line" + w, reinterpret_cast<CONST_STRPTR>(LINE_CLASS), 1440, 900, weight, false, 0});
            cases.push_back({"arrowed line" + w, reinterpret_cast<CONST_STRPTR>(LINE_CLASS), 1440, 900, weight, false, 1});
        }
        const struct {
            const char *name;
            const char *cls;
            LONG variant;
        } shapes[] = {{"box", BOX_CLASS, 0}, {"rounded box", BOX_CLASS, 1}, {"ellipse", ELLIPSE_CLASS, 0},
                      {"arc", ELLIPSE_CLASS, 1},         {"drawing", DRAW_CLASS, 0}};
        for (const auto &s : shapes) {
            if (!s.variant || std::strcmp(s.cls, BOX_CLASS) == 0)
                cases.push_back({std::string(s.name) + " filled", reinterpret_cast<CONST_STRPTR>(s.cls), 1440, 900, 0, true, s.variant});
            for (LONG weight : {10, 40})
                cases.push_back({std::string(s.name) + " stroked " + std::to_string(weight),
                                 reinterpret_cast<CONST_STRPTR>(s.cls), 1440, 900, weight, false, s.variant});
        }
    }
    struct RenderContext *rc() const { return ad->ad_Render; }
    APTR make(const Case &c, LONG dpi) {
        gob_app_SetResolution(&wc, ad, dpi, dpi);
        ad->ad_Render->rc_Flags |= RC_PRINTING;
        // a drawing's figure in its w x h: three lines and a curve back to the start, in 1/720 inch
        struct PathBuffer figure = {};
        const bool drawing = std::strcmp(reinterpret_cast<const char *>(c.cls), DRAW_CLASS) == 0;
        if (drawing && path_InitBuffer(rc(), &figure)) {
            path_MoveTo(rc(), &figure, 0, 0);
            path_LineTo(rc(), &figure, c.w, 0);
            path_LineTo(rc(), &figure, c.w, c.h);
            path_LineTo(rc(), &figure, c.w / 2, c.h);
            path_CurveTo(rc(), &figure, 0, c.h, c.w / 4, c.h / 2, 0, 0);
        }
        const struct TagItem tags[] = {{DOBA_Document, IPTR(ad)},         {DOBA_Left, 360},
                                       {DOBA_Top, 360},                   {DOBA_Width, IPTR(c.w)},
                                       {DOBA_Height, IPTR(c.h)},          {DOBA_LineWeight, IPTR(c.weight)},
                                       {DOBA_LineColour, kInk},           {DOBA_FillColour, kInk},
                                       {DOBA_Filled, IPTR(c.filled)},     {DOBA_ShapeVariant, IPTR(c.variant)},
                                       {ULONG(drawing ? DRAWA_Path : TAG_IGNORE), IPTR(&figure)},
                                       {ULONG(drawing ? DRAWA_Closed : TAG_IGNORE), 1},
                                       {TAG_DONE, 0}};
        APTR o = NewShellObjectA(nullptr, c.cls, const_cast<struct TagItem *>(tags));
        path_FreeBuffer(rc(), &figure);
        return o;
    }
};

World &world() {
    static World w;
    return w;
}

struct Target {
    struct BitMap *bm = nullptr;
    struct RastPort rp;
    LONG side;
    explicit Target(LONG dpi) : side(dpi * 3) {
        bm = AllocBitMap(ULONG(side), ULONG(side), 1, BMF_CLEAR, nullptr);
        InitRastPort(&rp);
        rp.BitMap = bm;
    }
    ~Target() { FreeBitMap(bm); }
};

void dispose(APTR o) {
    struct ShellMsg m = {OM_DISPOSE};
    DoShellMethodA(o, &m);
}

// the object's own drawing
void classDraw(benchmark::State &state, int k, LONG dpi) {
    World &w = world();
    APTR o = w.make(w.cases[size_t(k)], dpi);
    Target t(dpi);
    struct dobDraw draw = {DOBM_DRAW, &t.rp, {0, 0, t.side, t.side}, {0, 0}, nullptr};
    DoShellMethodA(o, &draw);   // the path cached before timing
    for (auto _ : state) {
        DoShellMethodA(o, &draw);
        benchmark::ClobberMemory();
    }
    dispose(o);
}

// the same cached words filled and stroked straight
void bareDraw(benchmark::State &state, int k, LONG dpi) {
    World &w = world();
    const Case &c = w.cases[size_t(k)];
    APTR o = w.make(c, dpi);
    Target t(dpi);
    struct dobDraw draw = {DOBM_DRAW, &t.rp, {0, 0, t.side, t.side}, {0, 0}, nullptr};
    DoShellMethodA(o, &draw);
    struct RenderContext *rc = w.rc();
    const bool line = std::strcmp(reinterpret_cast<const char *>(c.cls), LINE_CLASS) == 0;
    const UWORD *words;
    LONG count;
    if (std::strcmp(reinterpret_cast<const char *>(c.cls), DRAW_CLASS) == 0) {
        const auto *d = static_cast<struct DrawData *>(SHELL_INST_DATA(gob_Classes[GOB_DRAW], o));
        words = d->dr_Path;
        count = d->dr_PathSize / 2;
    } else if (line) {
        const auto *d = static_cast<struct LineData *>(SHELL_INST_DATA(gob_Classes[GOB_LINE], o));
        words = d->ld_Path;
        count = d->ld_PathSize / 2;
    } else {
        const int slot = std::strcmp(reinterpret_cast<const char *>(c.cls), BOX_CLASS) == 0 ? GOB_BOX : GOB_ELLIPSE;
        const auto *d = static_cast<struct ShapeData *>(SHELL_INST_DATA(gob_Classes[slot], o));
        words = d->sd_Path;
        count = d->sd_PathSize / 2;
    }
    const LONG ox = dpi * 360 / 720;
    const struct Rect32 area = {-ox, -ox, t.side, t.side};
    const struct GeoPoint dest = {0, 0};
    const ULONG pen = rc_Colour12(rc, kInk);
    const bool fill = line || c.filled;
    for (auto _ : state) {
        if (fill) {
            if (struct EdgeTable *table = rc_EdgeTableFor(rc, &area)) {
                table->et_FillPen = pen;
                path_ToEdges(rc, table, words, count);
                ras_FillSpans(table, &t.rp, &area, &dest);
                ras_FreeEdges(table);
            }
        }
        if (!line && c.weight) stroke_DrawPath(stroke_PenShape(rc, WORD(c.weight)), words, count, pen, &t.rp, &area, &dest);
        benchmark::ClobberMemory();
    }
    dispose(o);
}

std::string label(const char *kind, const Case &c, LONG dpi) {
    return std::string(kind) + "/" + c.name + "/" + std::to_string(dpi) + " dpi";
}

void registerAll() {
    World &w = world();
    for (LONG dpi : {72, 300})
        for (size_t k = 0; k < w.cases.size(); ++k) {
            benchmark::RegisterBenchmark(label("class", w.cases[k], dpi).c_str(), classDraw, int(k), dpi);
            benchmark::RegisterBenchmark(label("bare", w.cases[k], dpi).c_str(), bareDraw, int(k), dpi);
        }
}


} // namespace

int main(int argc, char **argv) {
    registerAll();
    for (LONG dpi : {72, 300})
        for (const Case &c : world().cases)
            sb_bench::RatioAtMost(label("class", c, dpi), label("bare", c, dpi), "cpu_ms", 1.2);   // a shared machine
    return sb_bench::Run(argc, argv);
}
