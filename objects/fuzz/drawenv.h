// The object layer of the drawing chunk's fuzz target and of the seed writers: one window context with its
// handler list, a render context at 72 dpi, the holder and the classes, made once after the boot and taken
// down at exit; drawings made in it, and DRAW bodies wrapped as the document file carries them.
#pragma once

#include "fileio/fuzz/memiff.h"

#include "app/handlers.h"
#include "app/window.h"
#include "objects/docobject.h"
#include "objects/drawdata.h"
#include "objects/drawing.h"
#include "objects/holder.h"
#include "objects/rcontext.h"
#include "objects/registry.h"

#include "plat/iffparse.h"
#include "plat/stubs/qvshell.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace draw_env {

inline struct WinContext g_wc;
inline struct CTAppData *g_ad = nullptr;

inline void Close() {
    if (!g_ad) return;
    if (g_ad->ad_ObjectHolder) doh_Delete(&g_wc, static_cast<struct ObjectHolder *>(g_ad->ad_ObjectHolder));
    g_ad->ad_ObjectHolder = nullptr;
    gob_app_FreeClasses();
    gob_app_FreeRenderContext(&g_wc, g_ad);
    hl_FreeList(&g_wc, g_ad->ad_Handlers);
    FreeMemPool(&g_wc.wc_GUI.gui_Pool);
    delete g_ad;
    g_ad = nullptr;
}

// after the boot; any failure aborts
inline void Open() {
    std::memset(&g_wc, 0, sizeof g_wc);
    g_ad = new CTAppData();
    std::memset(g_ad, 0, sizeof(CTAppData));
    g_wc.wc_Data = g_ad;
    g_ad->ad_Handlers = hl_NewList(&g_wc);
    if (!g_ad->ad_Handlers || !gob_app_NewRenderContext(&g_wc, g_ad)) std::abort();
    gob_app_SetResolution(&g_wc, g_ad, 72, 72);
    if (!doh_Setup(g_ad->ad_Handlers)) std::abort();
    gob_app_MakeClasses();
    if (!gob_Classes[GOB_DRAW]) std::abort();
    std::atexit(Close);   // before the runtime's own end, registered earlier
}

// a drawing at (x, y) from a path of the render context, or without points
inline APTR NewDrawing(LONG x, LONG y, const struct PathBuffer *path) {
    const struct TagItem tags[] = {{DOBA_Document, IPTR(g_ad)}, {DOBA_Left, IPTR(x)}, {DOBA_Top, IPTR(y)},
                                   {ULONG(path ? DRAWA_Path : TAG_IGNORE), IPTR(path)}, {TAG_DONE, 0}};
    return NewShellObjectA(nullptr, DRAW_CLASS, const_cast<struct TagItem *>(tags));
}

inline void Dispose(APTR o) {
    struct ShellMsg m = {OM_DISPOSE};
    DoShellMethodA(o, &m);
}

// FORM QVRT holding one DRAW chunk of the body
inline void Wrap(MemIFF &m, const UBYTE *body, size_t size) {
    auto put32 = [&m](ULONG v) {
        for (int i = 3; i >= 0; --i) m.bytes.push_back(UBYTE(v >> (8 * i)));
    };
    m.bytes.clear();
    m.bytes.insert(m.bytes.end(), {'F', 'O', 'R', 'M'});
    put32(ULONG(12 + size + (size & 1)));
    m.bytes.insert(m.bytes.end(), {'Q', 'V', 'R', 'T', 'D', 'R', 'A', 'W'});
    put32(ULONG(size));
    m.bytes.insert(m.bytes.end(), body, body + size);
    if (size & 1) m.bytes.push_back(0);
}

// the DRAW body a drawing writes (empty when it writes none)
inline std::vector<UBYTE> Written(APTR o) {
    MemIFF m;
    std::vector<UBYTE> body;
    struct IFFHandle *iff = m.open(IFFF_WRITE);
    if (!iff) return body;
    const bool ok = PushChunk(iff, MAKE_ID('Q', 'V', 'R', 'T'), ID_FORM, IFFSIZE_UNKNOWN) == 0 &&
                    draw_WriteChunk(static_cast<struct DocObject *>(o),
                                    static_cast<struct DrawData *>(SHELL_INST_DATA(gob_Classes[GOB_DRAW], o)), iff) == 0 &&
                    PopChunk(iff) == 0;
    MemIFF::close(iff);
    if (!ok || m.bytes.size() < 20) return body;
    // the chunk's own size: an odd body is followed by its pad byte
    const size_t n = size_t(m.bytes[16]) << 24 | size_t(m.bytes[17]) << 16 | size_t(m.bytes[18]) << 8 | m.bytes[19];
    if (20 + n <= m.bytes.size()) body.assign(m.bytes.begin() + 20, m.bytes.begin() + long(20 + n));
    return body;
}

} // namespace draw_env
