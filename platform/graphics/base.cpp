// The graphics base and the boot part.
#include "graphics/gfx_state.h"
#include "libraries/builtin.h"

#include "boot/bootparts.h"

#include <cstdlib>

namespace rt::gfx {

namespace {
char g_name[] = "graphics.library";
char g_id[] = "graphics.library 45.0\r\n";
GfxBase g_base;   // hidden: the program defines its own GfxBase

void newList(List *l) {
    l->lh_Head = reinterpret_cast<Node *>(&l->lh_Tail);
    l->lh_Tail = nullptr;
    l->lh_TailPred = reinterpret_cast<Node *>(&l->lh_Head);
}

bool graphicsInit(int, char **) {
    state();
    g_base = {};
    g_base.LibNode.lib_Node.ln_Type = NT_LIBRARY;
    g_base.LibNode.lib_Node.ln_Name = g_name;
    g_base.LibNode.lib_Version = 45;
    g_base.LibNode.lib_IdString = g_id;
    newList(&g_base.TextFonts);
    g_base.NormalDisplayColumns = 640;
    g_base.NormalDisplayRows = 256;
    g_base.MaxDisplayColumn = 1600;
    g_base.MaxDisplayRow = 1200;
    rt_RegisterBuiltinLibrary(&g_base.LibNode);
    return true;
}

void graphicsShutdown() {
    // Bitmaps the program did not free are left to the allocator (the program may still hold them).
    {
        std::lock_guard<std::mutex> g(state().mutex);
        state().bitmaps.clear();
        state().byPixels.clear();
    }
    {
        std::lock_guard<std::mutex> g(state().fontMutex);
        state().fontProvider = nullptr;
    }
    resetDisplayDatabase();
    resetColor();
    g_base = {};
    newList(&g_base.TextFonts);
}
} // namespace

State &state() {
    static State *s = new State;   // never destroyed: drawing may outlive static destruction order
    return *s;
}

GfxBase &base() {
    if (!g_base.TextFonts.lh_TailPred) newList(&g_base.TextFonts);
    return g_base;
}

} // namespace rt::gfx

RT_BOOT_PART(graphics, rt::BOOT_GRAPHICS, rt::gfx::graphicsInit, rt::gfx::graphicsShutdown);
