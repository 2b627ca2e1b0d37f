// AppShared: made by the set-up, freed by the application's free hook when the application is deleted.
#include "app/setup.h"
#include "app/loc.h"

#include "gui/strips.h"
#include "gui/toolwin.h"
#include "plat/stubs/glyphforge.h"
#include "plat/stubs/qvshell.h"
#include "prefs/prefs.h"

#include <cstring>
#include <initializer_list>

// Creates the application's shared data and frees it again. The block starts zeroed, and
// m_FreeAppShared tests its pointers and locks before releasing them, so it also copes with a
// set-up that stopped halfway. The lists are initialised before the preferences are read in, and
// the free hook is entered near the end, so deleting the application leads to m_FreeAppShared.
struct AppShared *m_initAppShared(struct ShellApp *app) {
    auto *shared = static_cast<struct AppShared *>(AllocVec(sizeof(struct AppShared), MEMF_PUBLIC | MEMF_CLEAR));
    if (!shared) {
        rt_Debug("[Scribora] %s(0x%p) AllocMem failed.\n", __func__, static_cast<void *>(app));
        return nullptr;
    }
    app->sa_Shared = shared;
    shared->as_Flags = 0;
    // Counted lists: the shell's InitList would write a full List past a MinList's end.
    struct PrefArea &a = shared->as_Prefs;
    for (struct PrefList *l : {&a.as_StylePrefs, &a.as_IdxStylePrefs, &a.as_TofCStylePrefs, &a.as_OLStylePrefs,
                               &a.as_FNStylePrefs, &a.as_BibStylePrefs, &a.as_TofIStylePrefs, &a.as_MacroPrefs,
                               &a.as_FontPrefs, &a.as_RTFFontPrefs, &a.as_ButtonStrips, &a.as_ACList})
        prf_InitPrefList(l);
    // The extra 16 bytes hold "glyphfeeder" and its terminator, 12 in all. No separator is added,
    // because m_GetStdDirPath ends the path with '/' or ':'.
    char driver[sizeof app->sa_LibsPath + 16];
    std::strcpy(driver, app->sa_LibsPath);
    std::strcat(driver, "glyphfeeder");
    AddFontDriver(driver);
    prf_InitPrefs(shared);
    for (WORD &w : shared->as_FileReqBox) w = -1;
    // A working copy: m_OpenScreen overwrites as_ScreenColors with the real screen's colours,
    // while as_SColPrefs keeps the preferences.
    a.as_ScreenColors = a.as_SColPrefs;
    app->sa_FreeShared = m_FreeAppShared;
    std::strcpy(shared->as_SpellLanguage, "none");
    return shared;
}

void m_FreeAppShared(struct ShellApp *app) {
    auto *shared = static_cast<struct AppShared *>(app->sa_Shared);
    if (!shared) return;
    m_CloseScreenFonts(shared);
    if (shared->as_ToolWinServer) tw_FreeServer(shared->as_ToolWinServer);
    shared->as_ToolWinServer = nullptr;
    prf_FreePrefs(shared);   // the ten lists, the auto-correct words and the default strips
    for (BPTR *l : {&shared->as_DocDrawer, &shared->as_FontDrawer, &shared->as_GfxDrawer, &shared->as_MacroDrawer,
                    &shared->as_MacroDrawer2, &shared->as_TextClipDrawer, &shared->as_TemplateDrawer})
        if (*l) {
            UnLock(*l);
            *l = 0;
        }
    for (struct IconImageSet *s : {&shared->as_ButtonImages, &shared->as_IconImages}) {
        // FreeMem needs the exact size of the allocation, so the byte counts stored at loading
        // must stay unchanged.
        if (s->ImgPixels) FreeMem(s->ImgPixels, IPTR(s->ImgPixelBytes));
        if (s->ImgPalette) FreeMem(s->ImgPalette, IPTR(s->ImgPaletteBytes));
        s->ImgPixels = nullptr;
        s->ImgPalette = nullptr;
    }
    loc_CloseCatalogs(shared);
    FreeVec(shared);
    app->sa_Shared = nullptr;
}
