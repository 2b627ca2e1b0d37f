// The document's modified mark, the save question, and closing a window with the last window's quit question.
#include "app/docstatus.h"
#include "app/window.h"
#include "app/loctables.h"

#include "app/doclife.h"
#include "fileio/docsave.h"
#include "fileio/filereq.h"
#include "gui/msgreq.h"
#include "objects/select.h"
#include "pending/objects.h"

#include "plat/calllog.h"
#include "plat/intuition.h"
#include "plat/stubs/qvshell.h"

namespace {

struct CTAppData *data(struct WinContext *wc) { return static_cast<struct CTAppData *>(wc->wc_Data); }

} // namespace

extern "C" void ctm_DocStatus(struct WinContext *wc, WORD status) {
    rt_ReportCall("ctm_DocStatus", 0, IPTR(wc), IPTR(status), 0);
    if (!wc || !wc->wc_Data) return;
    struct CTAppData *ad = data(wc);
    if (ad->ad_DocStatus == DOCSTATUS_MODIFIED) return;   // the first change's time stays
    ad->ad_DocStatus = DOCSTATUS_MODIFIED;
    ULONG seconds = 0, micros = 0;
    CurrentTime(&seconds, &micros);
    ad->ad_FirstChangeTime = seconds;
}

extern "C" LONG ctm_SaveChanges(struct WinContext *wc) {
    struct CTAppData *ad = data(wc);
    if (ad->ad_DocStatus != DOCSTATUS_MODIFIED) return 1;
    switch (rq_EasyRequest(wc, 3, 1, 0, 1, SaveMsgStrings, reinterpret_cast<CONST_STRPTR>("SAVEMSG"),
                           reinterpret_cast<CONST_STRPTR>("SAVEMSG"), 1, 0)) {
    case 0: {
        const bool saved = !ad->DocName[0] ? ctf_save(wc) != 0 : ctf_SaveDoc(wc, ad, ad->ad_DocFormat, 1) == 0;
        if (saved) return 1;
        // the caller keeps the window and its document: say so, rather than leave "Yes" unanswered
        rq_EasyRequest(wc, 1, 1, 1, 2, SaveMsgStrings, reinterpret_cast<CONST_STRPTR>("NOTSAVED"),
                       reinterpret_cast<CONST_STRPTR>("NOTSAVED"), 2, 0);
        return 0;
    }
    case 1: return 1;
    default: return 0;
    }
}

extern "C" WORD ctm_CloseWin(struct WinContext *wc) {
    struct CTAppData *ad = data(wc);
    ad->ad_WinState |= WINSTATE_CLOSING;
    const UBYTE busy = ad->ad_Busy;
    ad->ad_Busy |= 1;
    gob_app_DeselectAll(ad);
    WORD result = 0;
    if ((wc->wc_GUI.wc_CloseCode & CLOSECODE_FORCE) || ctm_SaveChanges(wc)) {
        result = 1;
        // read what the question needs under the lock, then ask without it: other processes need AppShared
        struct ShellApp *app = wc->wc_App;
        if (app) LockShellApp(app);
        wc->wc_GUI.wc_CloseCode = WORD(UWORD(wc->wc_GUI.wc_CloseCode) & ~CLOSECODE_FORCE);
        const bool last = (wc->wc_GUI.wc_CloseCode & CLOSECODE_FLAGS) == 1 && app &&
                          app->sa_LaunchBlock.sa_WindowCount <= 2;
        if (app) UnlockShellApp(app);
        if (last && rq_EasyRequest(wc, 2, 1, 0, 1, SaveMsgStrings, reinterpret_cast<CONST_STRPTR>("SAVEMSG"),
                                   reinterpret_cast<CONST_STRPTR>("OKQUIT"), 1, 0) != 0) {
            result = 0;   // the program goes on with a new empty document
            if (wc->wc_Window) SetBusyPointer(wc->wc_Window);
            dw_CloseDocument(wc);
            if (!dw_NewDocument(wc, ad, 2)) result = 1;
            if (wc->wc_Window) ClearBusyPointer(wc->wc_Window);
        }
    }
    if (!result) {
        ad->ad_Busy = busy;
        wc->wc_GUI.wc_CloseCode = 0;   // a later close gadget is a plain close again
    }
    ad->ad_WinState &= ~ULONG(WINSTATE_CLOSING);
    return result;
}
