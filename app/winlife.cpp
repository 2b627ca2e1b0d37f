// A document window's set-up after it opened, its quiesce, the shutdown hook of its process, and its teardown.
#include "app/winproc.h"
#include "app/handlers.h"
#include "app/pens.h"
#include "app/prox.h"
#include "app/shared.h"
#include "app/stddir.h"
#include "app/window.h"

#include "app/loc.h"
#include "gui/strips.h"
#include "app/doclife.h"
#include "fileio/initdoc.h"
#include "app/macros.h"
#include "fileio/docsave.h"
#include "fileio/filereq.h"
#include "gui/bar.h"
#include "gui/msgreq.h"
#include "objects/holder.h"
#include "objects/rcontext.h"
#include "graphics/render.h"
#include "pending/objects.h"
#include "pending/proofing.h"
#include "sections/ptab.h"
#include "sections/index.h"
#include "sections/sections.h"
#include "pending/styles.h"
#include "text/mouse.h"
#include "text/teda.h"
#include "gui/toolwin.h"
#include "app/winface.h"
#include "prefs/prefs.h"
#include "plat/intuition.h"
#include "plat/stubs/qvshell.h"
#include "text/undo.h"

#include <cstring>
#include <initializer_list>

namespace {

struct CTAppData *dataOf(struct WinContext *wc) { return static_cast<struct CTAppData *>(wc->wc_Data); }

void startMessage(struct WinContext *wc, CONST_STRPTR section) {
    rq_EasyRequest(wc, 1, 1, 1, 2, WinStartStrings, "BT", section, 0, 0);
}

bool requiredFontThere() {
    char path[STDDIR_MAXLEN + 32];
    m_GetStdDir(path, STDDIR_SYSFONTS);
    std::strcat(path, "Vera Sans.font");
    BPTR lock = Lock(path, SHARED_LOCK);
    if (lock) UnLock(lock);
    return lock != 0;
}

void step(int n, const char *what) { rt_Debug("[Scribora] ctm_FreeMain: %ld %s\n", long(n), what); }

void freeCounted(struct PrefList *list) {
    FreeNodeList(reinterpret_cast<struct List *>(&list->pl_List));
    list->pl_Count = 0;
}

} // namespace

WORD ctm_AppInit(struct WinContext *wc, BPTR) {
    struct CTAppData *ad = dataOf(wc);
    rt_Debug("[Scribora] %s()\n", "ctm_AppInit");
    ad->ad_HyphActive = 0;
    ctm_InitProx(wc, ad);
    if (!ad->ad_SpellEngine) return 0;
    for (struct te *te : ad->ad_TextEdits)
        if (te) te->te_HyphRec = ad->ad_SpellEngine;
    // a window without an ARexx host still works
    wc->wc_RexxHost = CreateARexxHost(CTM_REXX_BASENAME, 0);
    wc->wc_RexxErrorFn = wc->wc_RexxHost ? ctm_ReportArexxError : nullptr;
    if (!requiredFontThere()) {
        startMessage(wc, "FONTERR");
        return 0;
    }
    if (!(ad->ad_Handlers = hl_NewList(wc))) {
        startMessage(wc, "MEMERROR");
        return 0;
    }
    // the window's one undo step: undoable commands begin theirs on it from the first command on
    und_Init(wc, ad);
    // the edit gadget's events reach the text through the active layer's view; the render context comes before
    // the holder and the document (its pool holds their objects)
    if (!add_ToolWinActHandler(ad->ad_Handlers) || !gob_app_NewRenderContext(wc, ad) || !doh_Setup(ad->ad_Handlers) ||
        !dw_NewDocument(wc, ad, 0))
        return 0;
    ad->ad_WinState &= ~ULONG(0x1);
    ctm_DrawMain(wc);
    teda_SetWinTitle(wc);
    UpdateWindowScrollers(wc);
    ad->ad_Busy &= UBYTE(~ADBUSY_BUSY);
    return 1;
}

// The hook runs before the window has answered the shutdown (its close may still ask to save, and be refused):
// the end of the application is broadcast by the window once its close went through (ctm_EndIfLastWindow).
LONG ctm_ShutDownHook(struct Hook *, struct ShellApp *, ULONG *) { return 0; }

void ctm_EndIfLastWindow(struct WinContext *wc) {
    struct ShellApp *app = wc ? wc->wc_App : nullptr;
    if (!app) return;
    LockShellApp(app);
    const bool last = app->sa_LaunchBlock.sa_WindowCount <= 1;
    UnlockShellApp(app);
    // nothing waits for the broadcast's reply
    if (last) SendIPCMsg(&app->sa_LaunchBlock, app->sa_Port, app->sa_Port, IPCCMD_BROADCAST, IPCCMD_QUIT, 0, 0, 0);
}

void ctm_Quiesce(APTR, struct WinContext *wc) {
    wc->wc_QuiesceCount = UWORD(wc->wc_QuiesceCount + (wc->wc_GUI.gui_Interlaced ? 2 : 1));
    struct CTAppData *ad = dataOf(wc);
    if (!ad) return;
    ad->ad_WinState = 1;
    ad->ad_Busy = 1;
}

void ctm_FreeMain(struct WinContext *wc) {
    struct CTAppData *ad = dataOf(wc);
    auto *shared = wc->wc_App ? static_cast<struct AppShared *>(wc->wc_App->sa_Shared) : nullptr;
    step(1, "button bar, text edit data");
    if (ad) {
        ad->ad_Busy |= ADBUSY_BUSY;
        ad->ad_WinState |= WINSTATE_CLOSING;   // the activations that end now run no caret hook
        bar_FreeButtonStrip(wc, ad);
        teda_FreeTEData(wc);
    }
    step(2, "busy pointer");
    SetBusyPointer(wc->wc_Window);
    step(3, "speller process");
    sp_kill_thread(shared, wc, -1);
    step(4, "undo");
    if (ad) und_Free(ad, 1);
    step(5, "ARexx host");
    if (wc->wc_RexxHost) DeleteARexxHost(static_cast<struct ARexxHost *>(wc->wc_RexxHost));
    wc->wc_RexxHost = nullptr;
    wc->wc_RexxErrorFn = nullptr;
    step(6, "palettes dropped");
    if (struct ToolWinMsg *m = tw_AllocMsg(wc)) {
        m->twm_Command = TOOLCMD_DROPOWNER;
        tw_DoMsg(wc, m);
        tw_FreeMsg(wc, m);
    }
    if (!ad) return;
    step(8, "section tabs");
    if (ad->ad_PageTabs) ptab_Free(ad->ad_PageTabs);
    ad->ad_PageTabs = nullptr;
    step(9, "tool bar");
    bp_FreeToolBar(wc, ad);
    rul_FreeRulers(wc, ad);
    step(10, "tool strip");
    bst_FreeStrip(wc, ad);
    step(11, "tool-window handler");   // no tool-window server hands out a handler yet
    step(12, "handler list");
    if (ad->ad_Handlers) hl_FreeList(wc, ad->ad_Handlers);
    ad->ad_Handlers = nullptr;
    step(13, "menus");
    if (ad->ad_MenuHandle) {
        ClearMenuStrip(wc->wc_Window);
        FreeMenuStrip(ad->ad_MenuHandle);
        ad->ad_MenuHandle = nullptr;
    }
    step(14, "pens");
    // the render context's pens go here, not with the context: a release after ReleaseAllPens would give
    // back another window's hold on a shared pen
    rc_ReleaseMarkPen(ad->ad_Render);
    rc_FreePens(ad->ad_Render);
    ctm_FreePens(wc, ad);
    if (wc->wc_DrawInfo) ReleaseAllPens(wc->wc_DrawInfo);
    step(15, "index lists");
    idx_FreePageRefs(&ad->ad_IndexLists[0]);
    for (struct PrefList &list : ad->ad_IndexLists) freeCounted(&list);
    step(16, "document lists");
    struct DocPrefsArea &p = ad->ad_Prefs;
    prf_FreePrefList(&p.dp_ACList);
    for (struct PrefList *list : {&p.dp_StylePrefs, &p.dp_IdxStylePrefs, &p.dp_TofCStylePrefs, &p.dp_OLStylePrefs,
                                  &p.dp_FNStylePrefs, &p.dp_BibStylePrefs, &p.dp_TofIStylePrefs, &p.dp_MacroPrefs,
                                  &p.dp_FontPrefs, &p.dp_RTFFontPrefs})
        prf_FreePrefList(list);
    bst_FreeStrips(&p.dp_ButtonStrips);
    step(17, "guides");
    for (struct PrefList &list : ad->ad_GuideLists) freeCounted(&list);
    step(18, "modeless requesters");
    for (struct ModelessSlot &slot : ad->ad_Slots) CloseModelessRequester(&slot);
    for (struct ModelessSlot &slot : ad->ad_Modeless) CloseModelessRequester(&slot);
    step(19, "file requester");
    freq_FreeAslRequest(wc);
    step(20, "speller engine");
    ctm_ExitProx(wc, ad);
    step(21, "document");
    ctf_close(wc);
    step(22, "font and tab streams");
    FreeDataStream(&ad->ad_FontDefs);
    FreeDataStream(&ad->ad_TabStream);
    step(23, "sections");
    sect_Delete(ad, SECTDEL_ALL, nullptr);
    for (struct te *&te : ad->ad_TextEdits) te = nullptr;
    ad->ad_CurTE = nullptr;
    step(24, "object holder");
    if (ad->ad_ObjectHolder) doh_Delete(wc, static_cast<struct ObjectHolder *>(ad->ad_ObjectHolder));
    ad->ad_ObjectHolder = nullptr;
    step(25, "render context");
    gob_app_FreeRenderContext(wc, ad);
    step(26, "queued commands");   // dropped without running
    FreeNodeList(&ad->DeferredCmdQueue);
    step(27, "system requester window");
    // (a process starts with none, so without the after-open step this puts back none)
    reinterpret_cast<struct Process *>(FindTask(nullptr))->pr_WindowPtr = ad->ad_SavedWindowPtr;
    ad->ad_SavedWindowPtr = nullptr;
}
