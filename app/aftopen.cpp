// The window set-up right after it opened (WEV_AFTEROPEN, sent once by OpenAppWindow before it returns): the
// parts the window core owns. The menus, tool bar, sections and the rest join here as they are built.
#include "app/winproc.h"
#include "app/window.h"
#include "app/dispatch.h"
#include "app/menus.h"
#include "app/display.h"
#include "app/shared.h"

#include "pending/window.h"
#include "plat/exec.h"
#include "plat/intuition.h"
#include "plat/stubs/qvshell.h"

namespace {

// The strip: made from the table (labels of the catalog of the moment) and attached to the window.
WORD buildMenus(struct WinContext *wc, struct CTAppData *ad, const struct MenuTableBuf *table) {
    struct Window *w = wc->wc_Window;
    const struct FontAttr *font = w && w->WScreen ? w->WScreen->Font : nullptr;
    ad->ad_MenuHandle = CreateMenuStrip(wc, table->mt_Entries, font);
    if (!ad->ad_MenuHandle) return 0;
    if (w) SetMenuStrip(w, ad->ad_MenuHandle->mh_Strip);
    return 1;
}

} // namespace

WORD ctm_AftOpenWin(struct WinContext *wc) {
    auto *ad = static_cast<struct CTAppData *>(wc->wc_Data);
    // the table is read only by CreateMenuStrip; it is too big for a small process stack
    auto *table = static_cast<struct MenuTableBuf *>(AllocVec(sizeof(struct MenuTableBuf), MEMF_CLEAR));
    if (!table) return 0;
    mnu_FillMenuTable(static_cast<struct AppShared *>(wc->wc_App ? wc->wc_App->sa_Shared : nullptr), table);
    rt_Debug("[Scribora] %s()\n", "ctm_AftOpenWin");
    ops_init(&ad->ad_CmdHook, cmd_Dispatch, wc->wc_App ? wc->wc_App->sa_Shared : nullptr);
    InitList(&ad->DeferredCmdQueue);
    InitList(&ad->ad_SpareList);
    InitModelessSlot(&ad->ad_Modeless[0]);
    InitModelessSlot(&ad->ad_Modeless[1]);
    InitModelessSlot(&ad->ad_Slots[0]);
    InitModelessSlot(&ad->ad_Slots[1]);
    InitModelessSlot(&ad->ad_Modeless[2]);
    dw_ComputeDisplayScale(wc);
    const WORD menus = buildMenus(wc, ad, table);
    FreeVec(table);
    if (!menus) return 0;
    // system requesters of this process open on the window's screen
    auto *me = reinterpret_cast<struct Process *>(FindTask(nullptr));
    ad->ad_SavedWindowPtr = me->pr_WindowPtr;
    me->pr_WindowPtr = wc->wc_Window;
    return 1;
}
