// Path words from anywhere (any command, any operand) through the fill, the band extent and the stroker into
// a bitmap: nothing may be drawn outside the clip's place, nothing read past the words, and every input is
// quick whatever its coordinates.
#include "paths.h"

#include "graphics/path.h"
#include "graphics/raster.h"
#include "graphics/render.h"
#include "graphics/stroke.h"

#include "fuzz_boot.h"

#include "plat/exec.h"
#include "plat/graphics.h"
#include "plat/qvshell.h"
#include "plat/stubs/qvshell.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int *, char ***argv) {
    sb_FuzzBoot(argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    using paths_fuzz::Header;
    constexpr LONG S = paths_fuzz::kBitmapSize;
    if (size < sizeof(Header)) return 0;
    Header h;
    std::memcpy(&h, data, sizeof h);
    // the words in a block of exactly their size, so a read past them is caught
    const LONG count = LONG((size - sizeof h) / 2);
    std::vector<UWORD> words(static_cast<size_t>(count));
    if (count) std::memcpy(words.data(), data + sizeof h, size_t(count) * 2);

    static const WORD kDpi[4] = {72, 300, 600, 1200};
    struct RenderContext rc = {};
    rc.rc_XRes = rc.rc_YRes = kDpi[h.resolution % 4];
    InitMemPool(&rc.rc_Pool);
    NewList(reinterpret_cast<struct List *>(&rc.rc_PenShapes));
    struct BitMap *bm = AllocBitMap(S, S, 1, BMF_CLEAR, nullptr);
    if (!bm) std::abort();
    struct RastPort rp;
    InitRastPort(&rp);
    rp.BitMap = bm;

    const struct Rect32 clip = {h.clipX, h.clipY, 1 + h.clipW % 64, 1 + h.clipH % 64};
    const struct GeoPoint origin = {8 + h.originX % 32, 8 + h.originY % 32};
    const UWORD *w = count ? words.data() : nullptr;
    if (struct EdgeTable *t = rc_EdgeTableFor(&rc, &clip)) {
        t->et_FillPen = 1;
        path_ToEdges(&rc, t, w, count);
        ras_FillSpans(t, &rp, &clip, &origin);
        ras_FreeEdges(t);
    }
    struct Rect32 band = {0, clip.y, 0, clip.h};
    if (ras_PathExtent(&rc, w, count, &band) && band.w < 0) std::abort();
    if (struct PenShape *pen = stroke_PenShape(&rc, WORD(h.penWidth % 1024)))
        stroke_DrawPath(pen, w, count, 1, &rp, &clip, &origin);

    for (LONG y = 0; y < S; y++)
        for (LONG x = 0; x < S; x++) {
            const bool inside = x >= origin.x && x < origin.x + clip.w && y >= origin.y && y < origin.y + clip.h;
            if (!inside && ReadPixel(&rp, x, y) != 0) {
                std::fprintf(stderr, "drawn outside the clip at %ld,%ld\n", long(x), long(y));
                std::abort();
            }
        }
    DeinitRastPort(&rp);
    FreeBitMap(bm);
    stroke_FreePenShapes(&rc);
    rc_FreeEdgeTable(&rc);
    path_FreeBuffer(&rc, &rc.rc_Path);
    FreeMemPool(&rc.rc_Pool);
    return 0;
}
