// The window set-up right after it opened (WEV_AFTEROPEN, sent once by OpenAppWindow before it returns): the
// menus, the document state, the window's face, the first section and its text edits, the scales and the
// minimum size. A step that fails answers 0; the window's teardown frees what was made.
#include "app/macrotable.h"
#include "graphics/render.h"
#include "app/winproc.h"
#include "app/attach.h"
#include "app/dispatch.h"
#include "app/display.h"
#include "app/doclife.h"
#include "app/menus.h"
#include "app/shared.h"
#include "app/window.h"
#include "gui/bar.h"
#include "gui/layout.h"
#include "gui/strip.h"
#include "gui/toolwin.h"
#include "sections/sections.h"
#include "text/te.h"
#include "text/teda.h"

#include "objects/rcontext.h"
#include "pending/winparts.h"
#include "sections/ptab.h"
#include "plat/exec.h"
#include "plat/intuition.h"
#include "plat/stubs/qvshell.h"

#include <initializer_list>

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

void minimumSize(struct WinContext *wc, struct AppShared *shared) {
    struct Window *w = wc->wc_Window;
    if (!w) return;
    WORD tabW = 0, tabH = 0;
    ptab_Size(wc, &tabW, &tabH);
    const LONG bw = shared ? shared->as_ButtonImages.ImgWidth : 0, bh = shared ? shared->as_ButtonImages.ImgHeight : 0;
    WindowLimits(w, tabW + w->BorderLeft + w->BorderRight + 2 * bw + 28, tabH + w->BorderTop + w->BorderBottom + 3 * bh + 62,
                 0, 0);
}

} // namespace

WORD ctm_AftOpenWin(struct WinContext *wc) {
    auto *ad = static_cast<struct CTAppData *>(wc->wc_Data);
    auto *shared = static_cast<struct AppShared *>(wc->wc_App ? wc->wc_App->sa_Shared : nullptr);
    struct MemPool *pool = &wc->wc_GUI.gui_Pool;
    // the table is read only by CreateMenuStrip; it is too big for a small process stack
    auto *table = static_cast<struct MenuTableBuf *>(AllocVec(sizeof(struct MenuTableBuf), MEMF_CLEAR));
    if (!table) return 0;
    mnu_FillMenuTable(shared, table);
    rt_Debug("[Scribora] %s()\n", "ctm_AftOpenWin");
    if (shared && shared->as_ToolWinServer && shared->as_ToolWinServer->tws_Handler && wc->wc_Window)
        AddMainWindowToToolHandler(shared->as_ToolWinServer->tws_Handler, wc->wc_Window);
    ops_init(&ad->ad_CmdHook, cmd_Dispatch, shared);
    InitList(&ad->DeferredCmdQueue);
    InitList(&ad->ad_SpareList);
    ad->ad_MacroFuncs = nullptr;
    InitModelessSlot(&ad->ad_Modeless[0]);
    InitModelessSlot(&ad->ad_Modeless[1]);
    InitModelessSlot(&ad->ad_Slots[0]);
    InitModelessSlot(&ad->ad_Slots[1]);
    InitModelessSlot(&ad->ad_Modeless[2]);
    sect_InitList(ad);
    // the section tab strip: laid out with the window, so made before the first layout
    if (!(ad->ad_PageTabs = ptab_Create(wc))) return FreeVec(table), WORD(0);
    InitDataStream(pool, &ad->ad_FontDefs);
    InitDataStream(pool, &ad->ad_DocFonts);
    te_InitParaStreams(pool, &ad->ad_RulerClip);
    // the shell put its scrollers on the window
    ad->ad_Attached = ATTACH_SHELL;
    if (!(ad->ad_TEData = teda_AllocTEData(wc))) return FreeVec(table), WORD(0);
    if (ad->ad_TEData->td_Added) ad->ad_Attached |= ATTACH_EDIT;
    if (!AppendDataStream(&ad->ad_FontDefs, nullptr, sizeof(struct FontDef))) return FreeVec(table), WORD(0);
    dw_SetupWindow(wc, ad);
    dw_ComputeDisplayScale(wc);
    // every window shares the one table
    ad->ad_MacroFuncs = const_cast<struct MacroFunctionTable *>(&MacroFunctionTable);
    const WORD menus = buildMenus(wc, ad, table);
    FreeVec(table);
    if (!menus) return 0;
    if (!rul_InitRulerBitmap(wc, ad)) return 0;
    com_InitDisplayData(wc);
    const struct WinBox &e = ad->ad_Layout.dl_EditBox;
    const WORD edit[4] = {e.wb_Left, e.wb_Top, e.wb_Right, e.wb_Bottom};
    teda_SizeEditGadget(ad, edit);
    if (!bst_CreateStrip(wc, ad, shared)) return 0;
    if (ad->ad_Layout.dl_StripPos) ad->ad_Attached |= ATTACH_STRIP;   // the strip code put it on
    if (!bp_InitToolBar(wc, ad, shared)) return 0;
    if (!bar_CreateButtonStrip(wc, ad, shared)) return 0;
    if (ad->ad_Prefs.dp_DispPrefs.dsp_InfoStrip) ad->ad_Attached |= ATTACH_BAR;   // the bar code put it on
    if (!sect_Create(wc, SECT_MAIN, 0, nullptr, nullptr)) return 0;

    struct Section *sec = ad->ad_CurSection;
    ad->ad_TextEdits[0] = sec->sec_main;
    ad->ad_TextEdits[1] = sec->sec_rmast;
    ad->ad_TextEdits[2] = sec->sec_lmast;
    struct te *body = ad->ad_CurTE = sec->sec_main;
    rt_Debug("[Scribora] %s: txt te @ 0x%p\n", "ctm_AftOpenWin", static_cast<void *>(body));
    rt_Debug("[Scribora] %s: rMast te @ 0x%p\n", "ctm_AftOpenWin", static_cast<void *>(sec->sec_rmast));
    rt_Debug("[Scribora] %s: lMast te @ 0x%p\n", "ctm_AftOpenWin", static_cast<void *>(sec->sec_lmast));
    dw_ComputeDisplayScale(wc);
    gob_app_SetResolution(wc, ad, ad->ad_DisplayScale[0], ad->ad_DisplayScale[1]);
    rul_SetRulerScale(wc, ad, 0, ad->ad_Prefs.dp_DispPrefs.dsp_Unit, 1);
    rc_SetSnapUnit(ad, ad->ad_Prefs.dp_DispPrefs.dsp_Unit);
    rul_SetRulerScale(wc, ad, 1, ad->ad_Prefs.dp_DispPrefs.dsp_Unit, 0);
    ptab_Refresh(wc);   // the strip follows main section 0
    if (body) {
        wc->wc_VisibleWidth = body->teRect[2] - body->teRect[0] + 1;
        wc->wc_VisibleHeight = body->teRect[3] - body->teRect[1] + 1;
        wc->wc_TotalWidth = body->tePageWdSPix;
        wc->wc_TotalHeight = te_TotalHeight(body);
        rt_Debug("[Scribora] %s: width = %d, height = %d\n", "ctm_AftOpenWin", int(wc->wc_VisibleWidth),
                 int(wc->wc_VisibleHeight));
    }
    minimumSize(wc, shared);
    // system requesters of this process open on the window's screen
    auto *me = reinterpret_cast<struct Process *>(FindTask(nullptr));
    ad->ad_SavedWindowPtr = me->pr_WindowPtr;
    me->pr_WindowPtr = wc->wc_Window;
    return 1;
}
