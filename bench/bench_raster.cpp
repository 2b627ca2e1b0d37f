// The rasteriser and the stroker against the font engine's monochrome rasteriser on the same outlines: a
// 500-pixel circle of four cubic arcs, a 64-point self-intersecting star, a 300-pixel "O" (two contours, opposite
// directions) and a 40-pixel rounded box. Ours: prebuilt words -> rc_EdgeTable -> path_ToEdges -> ras_FillSpans
// -> ras_FreeEdges into 1-plane, 8-plane and true-colour bitmaps; the reference: FT_Outline_Get_Bitmap into a
// mono bitmap of the same size (26.6 = eighths x 8, y flipped). Strokes of the circle 1 and 5 pixels wide against
// the reference's stroker (round caps and joins) and its mono render; building the pens is measured apart.
// Goals for the report (ratios of CPU time, ours / reference, from the same run, printed at the end): at most 1.5 on the large
// shapes into 1 plane, 2 into 8 planes and true colour, 3 on the small box; at most 1.5 for the strokes.
#include "benchkit.h"
#include "graphics/path.h"
#include "graphics/raster.h"
#include "graphics/render.h"
#include "graphics/stroke.h"

#include "plat/boot.h"
#include "plat/exec.h"
#include "plat/graphics.h"
#include "plat/qvshell.h"
#include "plat/stubs/qvshell.h"

#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_STROKER_H

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

extern "C" struct QvShellBase *QvShellBase;

namespace {

constexpr LONG kSize = 512;

struct Shape {
    const char *name;
    std::vector<UWORD> words;
    double goal1, goalDeep;   // the ratio goals into 1 plane and into 8 planes or true colour
};

// The layer, a render context with its pool and path, and the outlines built once.
struct World {
    struct RenderContext rc = {};
    std::vector<Shape> shapes;
    FT_Library ft = nullptr;
    World() {
        rt_Boot(0, nullptr);
        QvShellBase = reinterpret_cast<struct QvShellBase *>(OpenLibrary(QVSHELL_NAME, QVSHELL_VERSION));
        InitMemPool(&rc.rc_Pool);
        NewList(reinterpret_cast<struct List *>(&rc.rc_PenShapes));
        rc.rc_XRes = rc.rc_YRes = 72;
        path_InitBuffer(&rc, &rc.rc_Path);
        FT_Init_FreeType(&ft);
        build();
    }
    void oval(LONG cx, LONG cy, LONG rx, LONG ry, BOOL reverse) {
        const LONG kx = LONG(std::lround(rx * 0.5523)), ky = LONG(std::lround(ry * 0.5523));
        const struct GeoPoint q[12] = {{cx + rx, cy},      {cx + rx, cy + ky}, {cx + kx, cy + ry}, {cx, cy + ry},
                                       {cx - kx, cy + ry}, {cx - rx, cy + ky}, {cx - rx, cy},      {cx - rx, cy - ky},
                                       {cx - kx, cy - ry}, {cx, cy - ry},      {cx + kx, cy - ry}, {cx + rx, cy - ky}};
        path_AddOval(&rc, &rc.rc_Path, q, reverse);
    }
    void keep(const char *name, double g1, double gd) {
        path_Close(&rc, &rc.rc_Path);
        shapes.push_back({name, std::vector<UWORD>(rc.rc_Path.pb_Words, rc.rc_Path.pb_Words + rc.rc_Path.pb_Length), g1, gd});
        rc_ResetPath(&rc);
    }
    void build() {
        rc_ResetPath(&rc);
        oval(256 * 8, 256 * 8, 250 * 8, 250 * 8, FALSE);
        keep("circle", 1.5, 2.0);
        struct PathBuffer *p = &rc.rc_Path;
        for (int k = 0; k <= 64; k++) {   // {64/29}: every vertex joined to the 29th after it
            const double a = 2 * M_PI * ((k * 29) % 64) / 64.0;
            const LONG x = LONG(std::lround((256 + 240 * std::cos(a)) * 8)), y = LONG(std::lround((256 + 240 * std::sin(a)) * 8));
            if (k == 0) path_MoveTo(&rc, p, x, y);
            else path_LineTo(&rc, p, x, y);
        }
        keep("star", 1.5, 2.0);
        oval(256 * 8, 256 * 8, 150 * 8, 150 * 8, FALSE);
        oval(256 * 8, 256 * 8, 100 * 8, 120 * 8, TRUE);
        keep("O", 1.5, 2.0);
        const LONG l = 20 * 8, t = 20 * 8, r = 60 * 8, b = 60 * 8, c = 8 * 8, k = LONG(std::lround(c * 0.5523));
        // p1 .. p14 the sides' ends and corners' control points clockwise from the top, p15 and p0 the last corner's
        const struct GeoPoint q[16] = {{l + c - k, t}, {l + c, t},     {r - c, t},     {r - c + k, t},
                                       {r, t + c - k}, {r, t + c},     {r, b - c},     {r, b - c + k},
                                       {r - c + k, b}, {r - c, b},     {l + c, b},     {l + c - k, b},
                                       {l, b - c + k}, {l, b - c},     {l, t + c},     {l, t + c - k}};
        path_AddRoundRect(&rc, p, q, FALSE);
        keep("box", 3.0, 3.0);
    }
};

World &world() {
    static World w;
    return w;
}

struct Target {
    struct BitMap *bm = nullptr;
    struct RastPort rp;
    explicit Target(int kind) {   // 0 one plane, 1 eight planes, 2 true colour
        bm = kind == 2 ? AllocBitMap(kSize, kSize, 24, BMF_CLEAR | BMF_SPECIALFMT | SHIFT_PIXFMT(PIXFMT_XRGB8888), nullptr)
                       : AllocBitMap(kSize, kSize, kind ? 8 : 1, BMF_CLEAR, nullptr);
        InitRastPort(&rp);
        rp.BitMap = bm;
    }
    ~Target() { FreeBitMap(bm); }
};

void ours(benchmark::State &st, int shape, int kind) {
    World &w = world();
    const Shape &s = w.shapes[size_t(shape)];
    Target t(kind);
    const struct Rect32 clip = {0, 0, kSize, kSize};
    const struct GeoPoint at = {0, 0};
    for (auto _ : st) {
        struct EdgeTable *e = rc_EdgeTableFor(&w.rc, &clip);
        e->et_FillPen = 1;
        path_ToEdges(&w.rc, e, s.words.data(), LONG(s.words.size()));
        ras_FillSpans(e, &t.rp, &clip, &at);
        ras_FreeEdges(e);
        benchmark::ClobberMemory();
    }
}

// The words as the reference's outline: one contour per move, cubic control points tagged.
struct Outline {
    std::vector<FT_Vector> points;
    std::vector<char> tags;
    std::vector<short> ends;
    FT_Outline outline = {};
    explicit Outline(const std::vector<UWORD> &words) {
        struct PathCursor cur;
        struct PathStep stp;
        path_StartWalk(&cur, words.data(), LONG(words.size()));
        auto add = [&](LONG x, LONG y, char tag) {
            points.push_back({FT_Pos(x) * 8, FT_Pos(kSize * 8 - y) * 8});
            tags.push_back(tag);
        };
        for (path_NextStep(&cur, &stp); stp.ps_Command != PATH_END; path_NextStep(&cur, &stp)) {
            if (stp.ps_Command == PATH_MOVE && !points.empty()) ends.push_back(short(points.size() - 1));
            if (stp.ps_Command == PATH_CURVE) {
                add(stp.ps_P[0], stp.ps_P[1], FT_CURVE_TAG_CUBIC);
                add(stp.ps_P[2], stp.ps_P[3], FT_CURVE_TAG_CUBIC);
                add(stp.ps_P[4], stp.ps_P[5], FT_CURVE_TAG_ON);
            } else {
                add(stp.ps_P[0], stp.ps_P[1], FT_CURVE_TAG_ON);
            }
        }
        ends.push_back(short(points.size() - 1));
        outline.n_points = short(points.size());
        outline.n_contours = short(ends.size());
        outline.points = points.data();
        outline.tags = tags.data();
        outline.contours = ends.data();
    }
};

struct Mono {
    std::vector<unsigned char> buffer = std::vector<unsigned char>(kSize / 8 * kSize);
    FT_Bitmap bitmap = {};
    Mono() {
        bitmap.rows = kSize;
        bitmap.width = kSize;
        bitmap.pitch = kSize / 8;
        bitmap.buffer = buffer.data();
        bitmap.pixel_mode = FT_PIXEL_MODE_MONO;
        bitmap.num_grays = 2;
    }
};

void reference(benchmark::State &st, int shape) {
    World &w = world();
    Outline o(w.shapes[size_t(shape)].words);
    Mono m;
    for (auto _ : st) {
        FT_Outline_Get_Bitmap(w.ft, &o.outline, &m.bitmap);
        benchmark::ClobberMemory();
    }
}

void oursStroke(benchmark::State &st, int px) {
    World &w = world();
    const std::vector<UWORD> &words = w.shapes[0].words;
    Target t(0);
    struct PenShape *pen = stroke_PenShape(&w.rc, WORD(px * 10));   // 1 pt = 1 pixel at 72 dpi
    const struct Rect32 clip = {0, 0, kSize, kSize};
    const struct GeoPoint at = {0, 0};
    for (auto _ : st) {
        stroke_DrawPath(pen, words.data(), LONG(words.size()), 1, &t.rp, &clip, &at);
        benchmark::ClobberMemory();
    }
}

void referenceStroke(benchmark::State &st, int px) {
    World &w = world();
    Outline o(w.shapes[0].words);
    Mono m;
    FT_Stroker stroker;
    FT_Stroker_New(w.ft, &stroker);
    FT_Stroker_Set(stroker, FT_Fixed(px * 32), FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
    for (auto _ : st) {
        FT_Stroker_ParseOutline(stroker, &o.outline, FALSE);
        FT_UInt points = 0, contours = 0;
        FT_Stroker_GetCounts(stroker, &points, &contours);
        FT_Outline stroked;
        FT_Outline_New(w.ft, points, FT_Int(contours), &stroked);
        stroked.n_points = 0;
        stroked.n_contours = 0;
        FT_Stroker_Export(stroker, &stroked);
        FT_Outline_Get_Bitmap(w.ft, &stroked, &m.bitmap);
        FT_Outline_Done(w.ft, &stroked);
        benchmark::ClobberMemory();
    }
    FT_Stroker_Done(stroker);
}

void penBuilding(benchmark::State &st, int px) {
    World &w = world();
    for (auto _ : st) {
        struct PenShape *pen = stroke_BuildPenShape(&w.rc, WORD(px * 10));
        stroke_FreePenShape(&w.rc, pen);
        benchmark::ClobberMemory();
    }
}

const char *kTargets[3] = {"1 plane", "8 planes", "true colour"};

void registerAll() {
    for (int s = 0; s < 4; s++) {
        const std::string name = world().shapes[size_t(s)].name;
        for (int k = 0; k < 3; k++)
            benchmark::RegisterBenchmark(("ours/" + name + "/" + kTargets[k]).c_str(), ours, s, k);
        benchmark::RegisterBenchmark(("reference/" + name).c_str(), reference, s);
    }
    for (int px : {1, 5}) {
        const std::string w = std::to_string(px) + " px";
        benchmark::RegisterBenchmark(("ours/stroke/" + w).c_str(), oursStroke, px);
        benchmark::RegisterBenchmark(("reference/stroke/" + w).c_str(), referenceStroke, px);
        benchmark::RegisterBenchmark(("pen building/" + w).c_str(), penBuilding, px);
    }
}


} // namespace

int main(int argc, char **argv) {
    registerAll();
    for (const Shape &s : world().shapes)   // CPU time: the machine may be shared
        for (int k = 0; k < 3; k++)
            sb_bench::RatioAtMost(std::string("ours/") + s.name + "/" + kTargets[k], std::string("reference/") + s.name,
                                  "cpu_ms", k ? s.goalDeep : s.goal1);
    for (const char *w : {"1 px", "5 px"})
        sb_bench::RatioAtMost(std::string("ours/stroke/") + w, std::string("reference/stroke/") + w, "cpu_ms", 1.5);
    return sb_bench::Run(argc, argv);
}
