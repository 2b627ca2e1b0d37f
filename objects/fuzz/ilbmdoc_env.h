// What the ilbm_doc fuzz target and its seed writer share: a window's render context and holder with the
// classes made, the picture store open, and a picture object read from a form's first picture chunk.
#pragma once

#include "objects/docobject.h"
#include "objects/holder.h"
#include "objects/rcontext.h"
#include "objects/registry.h"

#include "../../fileio/fuzz/memiff.h"

#include "app/handlers.h"
#include "app/window.h"
#include "graphics/picture.h"
#include "objects/create.h"
#include "objects/image.h"

#include "plat/stubs/qvshell.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace ilbm_env {

struct Window {
    struct WinContext wc {};
    struct CTAppData *ad = nullptr;
    bool open() {
        if (gob_app_MakeClasses() != 1) return false;
        ad = static_cast<struct CTAppData *>(std::calloc(1, sizeof(struct CTAppData)));
        if (!ad) return false;
        wc.wc_Data = ad;
        ad->ad_Handlers = hl_NewList(&wc);
        if (!ad->ad_Handlers || !gob_app_NewRenderContext(&wc, ad) || !doh_Setup(ad->ad_Handlers)) return false;
        gob_app_SetResolution(&wc, ad, 72, 72);
        return true;
    }
};

// A new picture read from the first DTRW or ILBM BODY of the form, or NULL.
inline APTR ReadPicture(struct CTAppData *ad, const std::vector<UBYTE> &form) {
    MemIFF m;
    m.bytes = form;
    struct IFFHandle *iff = m.open(IFFF_READ);
    if (!iff) return nullptr;
    const LONG props[] = {ID_ILBM, ID_BMHD, ID_ILBM, ID_CMAP, ID_ILBM, ID_CAMG};
    const LONG stops[] = {MAKE_ID('Q', 'V', 'R', 'T'), ID_DTRW, ID_ILBM, ID_BODY};
    APTR o = nullptr;
    if (PropChunks(iff, props, 3) == 0 && StopChunks(iff, stops, 2) == 0 && ParseIFF(iff, IFFPARSE_SCAN) == 0) {
        const struct TagItem tags[] = {{DOBA_Document, IPTR(ad)}, {TAG_DONE, 0}};
        o = NewShellObjectA(nullptr, IMAGE_CLASS, tags);
        struct dobRead r = {DOBM_READ, iff};
        if (o && DoShellMethodA(o, &r) != 0) {
            struct ShellMsg d = {OM_DISPOSE};
            DoShellMethodA(o, &d);
            o = nullptr;
        }
    }
    MemIFF::close(iff);
    return o;
}

// The picture's chunks as the object writes them for the clipboard, inside a FORM QVRT.
inline std::vector<UBYTE> Written(APTR o) {
    MemIFF m;
    struct IFFHandle *iff = m.open(IFFF_WRITE);
    if (!iff) return {};
    bool ok = PushChunk(iff, MAKE_ID('Q', 'V', 'R', 'T'), ID_FORM, IFFSIZE_UNKNOWN) == 0;
    ULONG counter = 0;
    struct dobWrite w = {DOBM_WRITE, iff, DOBWRITE_CLIP, &counter};
    ok = ok && DoShellMethodA(o, &w) == 0 && PopChunk(iff) == 0;
    MemIFF::close(iff);
    return ok ? m.bytes : std::vector<UBYTE>{};
}

// The source values row by row (mask bit included); empty when the picture cannot be had.
inline std::vector<UWORD> Values(APTR o) {
    struct PictureInstance *pic = image_Picture(o);
    std::vector<UWORD> out;
    const IPTR got = pic ? pic_Ensure(pic) : 0;
    if (got <= 1) {
        if (got == 1) pic_Unlock(pic);
        return out;
    }
    auto *src = reinterpret_cast<struct OffscreenBitmap *>(got);
    std::vector<UWORD> row(size_t((pic->pi_PixelWidth & ~15) + 16));
    for (LONG y = 0; y < pic->pi_PixelHeight; ++y) {
        pic_SourceRow(pic, src, y, row.data());
        out.insert(out.end(), row.begin(), row.begin() + pic->pi_PixelWidth);
    }
    pic_Unlock(pic);
    return out;
}

} // namespace ilbm_env
