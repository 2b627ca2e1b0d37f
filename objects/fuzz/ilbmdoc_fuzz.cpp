// Fuzz target: any bytes as a FORM ILBM and as the body of a DTRW chunk (a picture file's bytes), read into a
// picture object as a document or clip would, drawn into a 64 x 64 printer band, and saved back: a picture read
// writes chunks that read back into the same values.
#include "ilbmdoc_env.h"

#include "fuzz_boot.h"

#include "pixstore/pixstore.h"
#include "plat/graphics.h"
#include "plat/stubs/pixstore.h"

#include <cstdint>
#include <cstdio>

namespace {

ilbm_env::Window g_win;

void exercise(APTR o) {
    struct RenderContext *rc = g_win.ad->ad_Render;
    const struct Rect32 box = {0, 0, 640, 640};   // 64 x 64 device pixels
    const struct TagItem tags[] = {{DOBA_Rect, IPTR(&box)}, {DOBA_Filled, 0}, {TAG_DONE, 0}};
    SetShellAttrsA(o, tags);
    const std::vector<UWORD> values = ilbm_env::Values(o);
    if (struct BitMap *bm = AllocBitMap(64, 64, 12, BMF_CLEAR, nullptr)) {
        struct RastPort rp;
        InitRastPort(&rp);
        rp.BitMap = bm;
        rc->rc_Flags |= RC_PRINTING;
        struct dobFlushCache flush = {DOBM_FLUSHCACHE, 4};
        DoShellMethodA(o, &flush);
        struct dobDraw draw = {DOBM_DRAW, &rp, {0, 0, 64, 64}, {0, 0}, nullptr};
        DoShellMethodA(o, &draw);
        rc->rc_Flags &= ~ULONG(RC_PRINTING);
        FreeBitMap(bm);
    }
    const std::vector<UBYTE> saved = ilbm_env::Written(o);
    if (!values.empty()) {
        APTR back = saved.empty() ? nullptr : ilbm_env::ReadPicture(g_win.ad, saved);
        if (!back || ilbm_env::Values(back) != values) {
            std::fprintf(stderr, "ilbm_doc: the saved picture does not read back into its values\n");
            std::abort();
        }
        struct ShellMsg d = {OM_DISPOSE};
        DoShellMethodA(back, &d);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***argv) {
    static const struct FuzzLibrary more[] = {{&PixStoreBase, PIXSTORE_NAME, 0}};
    sb_FuzzBoot(argv, more, 1);
    if (!g_win.open()) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size > (1u << 20)) return 0;
    // as a FORM ILBM (the bytes as they are), then as a DTRW chunk's body
    std::vector<UBYTE> ilbm(data, data + size);
    std::vector<UBYTE> dtrw = {'F', 'O', 'R', 'M', 0, 0, 0, 0, 'Q', 'V', 'R', 'T', 'D', 'T', 'R', 'W',
                               UBYTE(size >> 24), UBYTE(size >> 16), UBYTE(size >> 8), UBYTE(size)};
    dtrw.insert(dtrw.end(), data, data + size);
    if (size & 1) dtrw.push_back(0);
    const ULONG form = ULONG(dtrw.size() - 8);
    dtrw[4] = UBYTE(form >> 24), dtrw[5] = UBYTE(form >> 16), dtrw[6] = UBYTE(form >> 8), dtrw[7] = UBYTE(form);
    for (const std::vector<UBYTE> *bytes : {&ilbm, &dtrw}) {
        if (APTR o = ilbm_env::ReadPicture(g_win.ad, *bytes)) {
            exercise(o);
            struct ShellMsg d = {OM_DISPOSE};
            DoShellMethodA(o, &d);
        }
    }
    return 0;
}
