// The whole picture class under arbitrary bytes: a memory source of exactly the input's size through
// NewDTObjectA, the layout in the file's own colours, the header, mode id and palette, and every row through
// PDTM_READPIXELARRAY. Whatever is accepted must agree with itself.
#include "plat/boot.h"
#include "plat/datatypes.h"
#include "plat/exec.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

// The runtime alone, under the program's name only (rt_Boot rewrites the arguments it is given; libFuzzer's own
// must stay as they are), and its end at exit.
extern "C" int LLVMFuzzerInitialize(int *, char ***argv) {
    static char name[256];
    std::snprintf(name, sizeof name, "%s", (*argv)[0]);
    static char *args[] = {name, nullptr};
    if (rt_Boot(1, args) != 0) std::abort();
    std::atexit(rt_Shutdown);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const struct TagItem tags[] = {{DTA_SourceType, DTST_MEMORY}, {DTA_SourceAddress, IPTR(data)},
                                   {DTA_SourceSize, IPTR(size)},  {DTA_GroupID, GID_PICTURE},
                                   {PDTA_DestMode, PMODE_V43},     {PDTA_Remap, FALSE},
                                   {TAG_DONE, 0}};
    Object *o = NewDTObjectA(nullptr, tags);
    if (!o) return 0;
    struct gpLayout layout = {DTM_PROCLAYOUT, nullptr, 1};
    const bool laidOut = DoDTMethodA(o, nullptr, nullptr, reinterpret_cast<Msg>(&layout)) != 0;
    IPTR head = 0, mode = 0, w = 0, h = 0, bitmap = 0, regs = 0, colours = 0;
    const struct TagItem get[] = {{PDTA_BitMapHeader, IPTR(&head)}, {PDTA_ModeID, IPTR(&mode)},
                                  {DTA_NominalHoriz, IPTR(&w)},     {DTA_NominalVert, IPTR(&h)},
                                  {PDTA_BitMap, IPTR(&bitmap)},     {PDTA_ColorRegisters, IPTR(&regs)},
                                  {PDTA_NumColors, IPTR(&colours)}, {TAG_DONE, 0}};
    if (GetDTAttrsA(o, get) != 7) std::abort();
    const auto *bmhd = reinterpret_cast<const struct BitMapHeader *>(head);
    if (!bmhd || bmhd->bmh_Width != w || bmhd->bmh_Height != h || w == 0 || h == 0 || w > DT_MAX_SIDE || h > DT_MAX_SIDE)
        std::abort();
    if (colours > 256 || (laidOut && bitmap && reinterpret_cast<const struct BitMap *>(bitmap)->Rows != h)) std::abort();
    std::vector<UBYTE> row(size_t(w) * 4);
    for (IPTR y = 0; y < h; ++y) {
        struct pdtBlitPixelArray m = {PDTM_READPIXELARRAY, row.data(), PBPAFMT_ARGB, w * 4, 0, y, w, 1};
        if (!DoDTMethodA(o, nullptr, nullptr, reinterpret_cast<Msg>(&m))) std::abort();
    }
    DisposeDTObject(o);
    return 0;
}
