// The Startup page of the Preferences dialog: the window's copy of the start-up options.
#include "startupkit.h"

#include "app/loctables.h"

#include "plat/exec.h"
#include "plat/stubs/qvshell.h"

using namespace pfk;

namespace {

// Finds the current page and passes its group on to the shared stprf::ObjectHook. Without a page
// the group is null and "all made" false, so just the work done before an object is made takes
// place.
IPTR stprf_PageObjectHook(struct Hook *hook, APTR, APTR message) {
    auto *m = static_cast<struct ItemHookMsg *>(message);
    auto *st = static_cast<struct StartupPage *>(hook->h_Data);
    if (!st) return 0;
    struct TabbedPages *tp = m->ihm_Requester ? tpg_OfRequester(m->ihm_Requester) : nullptr;
    struct TabPage *page = tp ? &tp->tpg_Pages[tp->tpg_Current] : nullptr;
    const bool all = page && AllMade(m, page);
    return stprf::ObjectHook(st, m, all, page ? page->tp_Group : nullptr);
}

// Never refuses.
WORD stprf_LeavePage(struct TabPage *page, struct ObjectGroup *g, LONG) {
    auto *st = static_cast<struct StartupPage *>(page->tp_HookData);
    // The choice goes into the preferences when the page is left; until then it lives in the
    // objects and in the state.
    if (st && g) stprf::Store(st, g);
    return 0;
}

void stprf_Free(struct TabPage *page) {
    Forbid();
    rt_Debug("[REQ] %s\n", "stprf_Free");
    Permit();
    // The mode list's header lies in the state, so its nodes are released before the page is
    // ended.
    if (auto *st = static_cast<struct StartupPage *>(page->tp_HookData)) {
        stprf_FreeModes(&st->sp_Modes);
    }
    pfd_EndPage(page);
}

} // namespace

ULONG stprf_InitPage(struct TabPage *page) {
    struct CTAppData *ad = DocOf(page);
    auto *st = ad ? static_cast<struct StartupPage *>(pfd_AllocState(page, sizeof(struct StartupPage))) : nullptr;
    if (!st) return 1;
    // Set before Setup because stprf_Free finds the state through it. Setup can fail with some
    // modes already in the list, and those are released that way.
    page->tp_HookData = st;
    page->tp_End = stprf_Free;
    if (!stprf::Setup(st, &ad->ad_Prefs.dp_StartPrefs)) {
        stprf_Free(page);
        return 1;
    }
    page->tp_Leave = stprf_LeavePage;
    InstallItemHook(page, stprf_PageObjectHook, st);
    page->tp_Template = stprf::Template();
    page->tp_Count = stprf::S_COUNT;
    page->tp_First = 1;
    page->tp_Main = stprf::S_MAIN;
    page->tp_Labels = ScreenModeStrings;
    return 1;
}
