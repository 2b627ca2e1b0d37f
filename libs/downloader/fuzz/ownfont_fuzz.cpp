// libFuzzer target: the own outline font reader and the Type 1 writer over arbitrary bytes (the file image).
// It boots the layer and opens the shell once, as the library's opener does.
#include <cstdlib>
#include <cstring>

#include "downloader.h"
#include "plat/boot.h"

namespace {

struct DownloaderBase g_base;

void check(bool ok) {
    if (!ok) std::abort();
}

// Every outline kept ends with its end code: a program cut by the image end never becomes a glyph.
void checkGlyphs(const struct DLFont *font) {
    for (int p = 0; p < 256; ++p) {
        const struct DLOutline *o = font->ft_Glyphs[p].gs_Outline;
        if (!o || p == 0) continue;
        check(font->ft_Glyphs[p].gs_Row != nullptr);
        check(!IsMinListEmpty(&o->ol_Path));
        auto *last = reinterpret_cast<const struct DLElement *>(o->ol_Path.mlh_TailPred);
        check(last->pe_Kind == DL_ENDCHAR || last->pe_Kind == DL_COMPOSITE);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    std::atexit([] {
        if (g_base.db_QvShellBase) CloseLibrary(&g_base.db_QvShellBase->qb_Library);
        rt_Shutdown();   // the layer's threads end before static destructors run
    });
    if (rt_Boot(0, nullptr) != 0) std::abort();
    g_base.db_QvShellBase = reinterpret_cast<struct QvShellBase *>(OpenLibrary(QVSHELL_NAME, QVSHELL_VERSION));
    if (!g_base.db_QvShellBase) std::abort();
    dl_Base = &g_base;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0 || size > (1u << 24)) return 0;
    struct DLFont *font = dl_NewFont();
    if (!font) return 0;
    // an image of exactly the file's size, so any read past it shows
    font->ft_Image = static_cast<UBYTE *>(AllocMem(size, MEMF_PUBLIC));
    if (font->ft_Image) {
        std::memcpy(font->ft_Image, data, size);
        font->ft_Size = ULONG(size);
        if (dl_CheckFont(font)) {
            dl_BuildGlyphs(font);
            checkGlyphs(font);
            BPTR out = Open("NIL:", MODE_NEWFILE);
            dl_WriteType1(font, out);
            if (out) Close(out);
        } else {
            FreeMem(font->ft_Image, font->ft_Size);
            font->ft_Image = nullptr;
        }
    }
    dl_FreeFont(font);
    return 0;
}
