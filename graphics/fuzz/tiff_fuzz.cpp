// Any bytes as a TIFF in memory: opened, its directories chosen, its image (and mask) built into a bitmap, the
// picture's information set, and a 64 x 64 box rendered through the one row conversion. Nothing is read outside
// the bytes, every refusal is quick, and the reader leaves nothing in the pool.
#include "graphics/picture.h"
#include "graphics/tiff.h"

#include "fuzz_boot.h"

#include "app/bases.h"
#include "pixstore/pixstore.h"
#include "plat/exec.h"
#include "plat/qvshell.h"
#include "plat/stubs/qvshell.h"

#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int *, char ***argv) {
    static const struct FuzzLibrary more[] = {{&PixStoreBase, PIXSTORE_NAME, 0}};
    sb_FuzzBoot(argv, more, 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size > (1u << 20)) return 0;
    // the bytes in a block of exactly their size, so a read past them is caught
    std::vector<UBYTE> bytes(data, data + size);
    struct RenderContext rc = {};
    rc.rc_Flags = RC_PRINTING;   // 12-bit colours: no screen, no pens
    struct PictureInstance pic = {};
    pic.pi_Render = &rc;
    struct TiffReader *r = tiff_NewReader(&rc);
    if (!r) std::abort();
    r->tr_Flags |= TIFFR_MEMORY;
    r->tr_Memory = bytes.empty() ? reinterpret_cast<const UBYTE *>("") : bytes.data();
    r->tr_MemLength = LONG(size);
    const LONG result = tiff_Open(&pic, r);
    struct OffscreenBitmap *obm = result == 0 ? tiff_SetPictureInfo(r, &pic) : nullptr;
    tiff_FreeReader(r);
    if (result != 0 && pic.pi_Bitmap) std::abort();   // a failed build leaves no bitmap
    if (obm) {
        pic.pi_DevBox = {0, 0, 64, 64};
        std::vector<ULONG> values(64);
        std::vector<UBYTE> opaque(64);
        for (LONG y = 0; y < 64; ++y)
            pic_DeviceRow(&pic, obm, pic_DeviceRowToSource(&pic, y), 0, 64, PICROW_RGB12, values.data(),
                          opaque.data());
    }
    obm_Release(pic.pi_Bitmap);
    if (pic.pi_Palette) rc_Free(&rc, pic.pi_Palette, pic.pi_PaletteCount * sizeof(struct PicColour));
    if (pic.pi_Header) rc_Free(&rc, pic.pi_Header, pic.pi_HeaderSize);
    rc_FreeScratchRow(&rc);
    if (MEMPOOL_LIVE_BLOCKS(&rc.rc_Pool) != 0) std::abort();   // the reader left a block behind
    FreeMemPool(&rc.rc_Pool);
    return 0;
}
