// Fuzz target: any bytes as the body of a text block's TXOB chunk in a FORM QVRT, read by the class, then its
// outline and bounds asked for and the block drawn into a small bitmap. Nothing read may reach past the chunk,
// the text stays within its length, and everything is freed again.
#include "fileio/fuzz/memiff.h"
#include "fuzz_boot.h"

#include "app/handlers.h"
#include "app/window.h"
#include "graphics/render.h"
#include "objects/docobject.h"
#include "objects/holder.h"
#include "objects/rcontext.h"
#include "objects/registry.h"
#include "objects/txtbox.h"

#include "plat/graphics.h"
#include "plat/iffparse.h"
#include "plat/stubs/qvshell.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

// Process set-up runs once and makes the classes, while every input gets a window context,
// document data, holder, render context and font stream of its own, so one input leaves no
// document state to the next. The input is wrapped as an IFF file in memory, parsed up to its
// chunk and handed to a fresh block by DOBM_READ. Broken expectations abort, which the fuzzer
// reports as a crash; unsuitable input just returns 0.
extern "C" struct Library *GlyphForgeBase;

extern "C" int LLVMFuzzerInitialize(int *, char ***argv) {
    static const struct FuzzLibrary more[] = {{&GlyphForgeBase, "glyphforge.library", 39}};
    sb_FuzzBoot(argv, more, 1);
    if (gob_app_MakeClasses() != 1 || !gob_Classes[GOB_TXTBOX]) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    // Sixteen bytes beyond the largest body still pass, so overlong text is tried too.
    if (size > TXOB_FIXED + TXOB_MAXTEXT + 16) return 0;
    MemIFF mem;
    auto be = [&](uint32_t v) {
        for (int s = 24; s >= 0; s -= 8) mem.bytes.push_back(UBYTE(v >> s));
    };
    // IFF pads odd chunks to even length: the FORM size counts the pad byte, the chunk's own size
    // does not. Five bytes give a FORM size of 4 + 8 + 6 = 18, a TXOB size of 5 and one zero after
    // them.
    const uint32_t padded = uint32_t(size + (size & 1));
    mem.bytes.insert(mem.bytes.end(), {'F', 'O', 'R', 'M'});
    be(4 + 8 + padded);
    mem.bytes.insert(mem.bytes.end(), {'Q', 'V', 'R', 'T', 'T', 'X', 'O', 'B'});
    be(uint32_t(size));
    mem.bytes.insert(mem.bytes.end(), data, data + size);
    if (size & 1) mem.bytes.push_back(0);

    struct WinContext wc;
    std::memset(&wc, 0, sizeof wc);
    auto *ad = static_cast<struct CTAppData *>(std::calloc(1, sizeof(struct CTAppData)));
    if (!ad) return 0;
    wc.wc_Data = ad;
    // wc_Data must be set by now, as doh_Setup finds the document through the list's window.
    ad->ad_Handlers = hl_NewList(&wc);
    struct MemPool fonts;
    InitMemPool(&fonts);
    InitDataStream(&fonts, &ad->ad_DocFonts);
    if (!ad->ad_Handlers || !gob_app_NewRenderContext(&wc, ad) || !doh_Setup(ad->ad_Handlers)) std::abort();
    gob_app_SetResolution(&wc, ad, 72, 72);

    const struct TagItem tags[] = {{DOBA_Document, IPTR(ad)}, {DOBA_Width, 10}, {DOBA_Height, 10}, {TAG_DONE, 0}};
    APTR block = NewShellObjectA(nullptr, TXTBOX_CLASS, tags);
    if (!block) std::abort();
    if (struct IFFHandle *iff = mem.open(IFFF_READ)) {
        StopChunk(iff, MAKE_ID('Q', 'V', 'R', 'T'), MAKE_ID('T', 'X', 'O', 'B'));
        // Zero means the parser stopped inside TXOB, so the read starts at the body's first byte.
        // Otherwise the block stays as made and the steps below still run.
        if (ParseIFF(iff, IFFPARSE_SCAN) == 0) {
            struct dobRead rd = {DOBM_READ, iff};
            DoShellMethodA(block, &rd);
        }
        MemIFF::close(iff);
    }
    auto *d = static_cast<struct TxtBoxData *>(SHELL_INST_DATA(gob_Classes[GOB_TXTBOX], block));
    // A zero byte counted as text makes strlen come out shorter than tb_Length and is caught here.
    // A block without text passes.
    if (d->tb_Text && std::strlen(reinterpret_cast<const char *>(d->tb_Text)) != size_t(d->tb_Length)) std::abort();
    if (d->tb_Length > TXOB_MAXTEXT) std::abort();
    dob_Get(block, DOBA_Outline);
    if (struct BitMap *bm = AllocBitMap(64, 32, 1, BMF_CLEAR, nullptr)) {
        struct RastPort rp;
        InitRastPort(&rp);
        rp.BitMap = bm;
        ad->ad_Render->rc_Flags |= RC_PRINTING;
        struct dobDraw draw = {DOBM_DRAW, &rp, {0, 0, 64, 32}, {0, 0}, nullptr};
        DoShellMethodA(block, &draw);
        FreeBitMap(bm);
    }
    // The block goes while its document still exists. doh_Delete then notifies ad_Handlers and
    // returns memory to the window's pool, so the list and that pool must outlive it.
    struct ShellMsg dispose = {OM_DISPOSE};
    DoShellMethodA(block, &dispose);
    doh_Delete(&wc, static_cast<struct ObjectHolder *>(ad->ad_ObjectHolder));
    gob_app_FreeRenderContext(&wc, ad);
    hl_FreeList(&wc, ad->ad_Handlers);
    FreeDataStream(&ad->ad_DocFonts);
    FreeMemPool(&fonts);
    FreeMemPool(&wc.wc_GUI.gui_Pool);
    std::free(ad);
    return 0;
}
