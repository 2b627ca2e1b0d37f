// The DRAW reader as a fuzz target: any bytes as the body of a drawing's chunk, then what a document's
// drawing goes through: outline, bounds, the path drawn into a small bitmap, hit tests, and writing it back,
// which must give the body byte for byte whenever it was taken.
#include "drawenv.h"

#include "fuzz_boot.h"

#include "graphics/render.h"
#include "objects/docobject.h"

#include "plat/graphics.h"

#include <cstdio>

extern "C" int LLVMFuzzerInitialize(int *, char ***argv) {
    sb_FuzzBoot(argv);
    draw_env::Open();
    draw_env::g_ad->ad_Render->rc_Flags |= RC_PRINTING;   // 12-bit colours: no screen pens needed
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size > DRAW_MAXBYTES + 16) return 0;
    APTR o = draw_env::NewDrawing(7200, 7200, nullptr);
    if (!o) std::abort();
    MemIFF m;
    draw_env::Wrap(m, data, size);
    struct IFFHandle *iff = m.open(IFFF_READ);
    if (!iff) std::abort();
    StopChunk(iff, MAKE_ID('Q', 'V', 'R', 'T'), ID_DRAW);
    if (ParseIFF(iff, IFFPARSE_SCAN) == 0) {
        struct dobRead read = {DOBM_READ, iff};
        DoShellMethodA(o, &read);
    }
    MemIFF::close(iff);
    const IPTR points = dob_Get(o, DRAWA_Points);
    if (points) {
        const std::vector<UBYTE> back = draw_env::Written(o);
        if (back.size() != size || std::memcmp(back.data(), data, size) != 0) {
            std::fprintf(stderr, "drawchunk: the body written back differs from the body read\n");
            std::abort();
        }
    }
    dob_Get(o, DOBA_Outline);
    if (struct BitMap *bm = AllocBitMap(64, 64, 1, BMF_CLEAR, nullptr)) {
        struct RastPort rp;
        InitRastPort(&rp);
        rp.BitMap = bm;
        const struct TagItem look[] = {{DOBA_Filled, 1}, {DOBA_LineWeight, 15}, {DOBA_WrapMode, DOBWRAP_CONTOUR},
                                       {TAG_DONE, 0}};
        SetShellAttrsA(o, const_cast<struct TagItem *>(look));
        struct dobDraw draw = {DOBM_DRAW, &rp, {700, 700, 64, 64}, {0, 0}, nullptr};
        DoShellMethodA(o, &draw);
        FreeBitMap(bm);
    }
    for (const struct GeoPoint at : {GeoPoint{720, 720}, GeoPoint{730, 725}, GeoPoint{0, 0}}) {
        struct dobHitTest hit = {DOBM_HITTEST, {0, 0}, at};
        DoShellMethodA(o, &hit);
    }
    struct Rect32 band = {7000, 7200, 2000, 100};
    struct dobContourSpan cs = {DOBM_CONTOURSPAN, &band};
    DoShellMethodA(o, &cs);
    draw_env::Dispose(o);
    return 0;
}
