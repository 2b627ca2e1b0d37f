// The window set-up right after it opened (WEV_AFTEROPEN, sent once by OpenAppWindow before it returns): the
// parts the window core owns. The menus, tool bar, sections and the rest join here as they are built.
#include "app/winproc.h"
#include "app/window.h"
#include "app/dispatch.h"

#include "pending/window.h"
#include "plat/stubs/qvshell.h"

WORD ctm_AftOpenWin(struct WinContext *wc) {
    auto *ad = static_cast<struct CTAppData *>(wc->wc_Data);
    rt_Debug("[Scribora] %s()\n", "ctm_AftOpenWin");
    ops_init(&ad->ad_CmdHook, cmd_Dispatch, wc->wc_App ? wc->wc_App->sa_Shared : nullptr);
    InitList(&ad->DeferredCmdQueue);
    InitList(&ad->ad_SpareList);
    InitModelessSlot(&ad->ad_Modeless[0]);
    InitModelessSlot(&ad->ad_Modeless[1]);
    InitModelessSlot(&ad->ad_Slots[0]);
    InitModelessSlot(&ad->ad_Slots[1]);
    InitModelessSlot(&ad->ad_Modeless[2]);
    // system requesters of this process open on the window's screen
    auto *me = reinterpret_cast<struct Process *>(FindTask(nullptr));
    ad->ad_SavedWindowPtr = me->pr_WindowPtr;
    me->pr_WindowPtr = wc->wc_Window;
    return 1;
}
