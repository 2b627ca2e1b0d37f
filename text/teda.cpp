// The section text edits and the window: the edit gadget, the te of the edited part, the window title.
#include "text/teda.h"

#include "app/window.h"
#include "sections/section.h"
#include "text/te.h"

#include "gui/guistate.h"
#include "pending/gui.h"
#include "pending/objects.h"
#include "pending/partswitch.h"
#include "pending/sections.h"
#include "pending/stories.h"
#include "pending/styles.h"

#include "plat/calllog.h"
#include "plat/intuition.h"
#include "plat/stubs/qvshell.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {
struct CTAppData *dataOf(struct WinContext *wc) { return wc ? static_cast<struct CTAppData *>(wc->wc_Data) : nullptr; }

// a text of the application's "APPLTEXT" section, or the built-in one when there is no table
const char *applText(struct WinContext *wc, LONG index) {
    static const char *const builtIn[] = {"Scribora 7.0", "Untitled", "(Right Master Page)", "(Left Master Page)",
                                          "(Body)"};
    STRPTR *table = wc && wc->wc_App ? wc->wc_App->sa_AppStrings : nullptr;
    CONST_STRPTR s = table ? GetTableString(table, "APPLTEXT", index) : nullptr;
    return s ? reinterpret_cast<const char *>(s) : builtIn[index];
}
} // namespace

struct TEData *teda_AllocTEData(struct WinContext *wc) {
    rt_Debug("[Scribora] %s()\n", "teda_AllocTEData");
    if (!wc) return nullptr;
    auto *d = static_cast<struct TEData *>(AllocPoolArray(&wc->wc_GUI.gui_Pool, sizeof(struct TEData), 1));
    if (!d) return nullptr;
    d->td_Pool = &wc->wc_GUI.gui_Pool;
    struct Gadget *g = &d->td_Gadget;
    g->LeftEdge = g->TopEdge = -10000;
    g->Width = g->Height = 10;
    g->Flags = 7;          // no highlight, image render
    g->Activation = 0x0B;  // release verify, immediate, follow mouse
    g->GadgetType = 1;     // boolean
    g->GadgetID = 100;
    d->td_Ext = {wc, EDITGADGET_KIND, 0};
    if (wc->wc_Window) {
        AddGadget(wc->wc_Window, g, 0);
        d->td_Added = 1;
    }
    return d;
}

void teda_FreeTEData(struct WinContext *wc) {
    rt_Debug("[Scribora] %s()\n", "teda_FreeTEData");
    struct CTAppData *ad = dataOf(wc);
    if (!ad || !ad->ad_TEData) return;
    struct TEData *d = ad->ad_TEData;
    if (d->td_Added && wc->wc_Window) RemoveGadget(wc->wc_Window, &d->td_Gadget);
    FreePoolMem(d->td_Pool, d);
    ad->ad_TEData = nullptr;
}

void teda_SizeEditGadget(struct CTAppData *ad, const WORD *r) {
    rt_Debug("[Scribora] %s()\n", "teda_SizeEditGadget");
    if (!ad || !ad->ad_TEData) return;
    struct Gadget *g = &ad->ad_TEData->td_Gadget;
    g->LeftEdge = r[0];
    g->TopEdge = r[1];
    g->Width = WORD(r[2] - r[0] + 1);
    g->Height = WORD(r[3] - r[1] + 1);
}

struct te *teda_setTE(struct CTAppData *ad) {
    rt_Debug("[Scribora] %s()\n", "teda_setTE");
    if (!ad || ad->ad_EditPart < 0 || ad->ad_EditPart > 2) return nullptr;
    return ad->ad_TextEdits[ad->ad_EditPart];
}

void teda_ClearData(struct te *te) {
    rt_Debug("[Scribora] %s()\n", "teda_ClearData");
    if (!te) return;
    struct MemPool *pool = te_Pool(te);
    struct Node *n;
    while ((n = reinterpret_cast<struct List *>(&te->te_Paras)->lh_Head)->ln_Succ) {
        Remove(n);
        tei_FreePara(pool, reinterpret_cast<struct TextPara *>(n));
    }
    tei_FreeLineList(te, &te->te_Lines);
    if (te->teTopValPtr) *te->teTopValPtr = 0;
    te->te_SavedTop = 0;
}

void teda_SetWinTitle(struct WinContext *wc) {
    rt_ReportCall("teda_SetWinTitle", 0, IPTR(wc), 0, 0);   // gui's tests look for it
    struct CTAppData *ad = dataOf(wc);
    // without a section the window keeps its title: nothing says which part is edited
    if (!ad || !ad->ad_CurSection) return;
    static const LONG labels[3] = {4, 2, 3};
    const WORD part = ad->ad_EditPart >= 0 && ad->ad_EditPart <= 2 ? ad->ad_EditPart : EDITPART_LEFT;
    const char *label = applText(wc, labels[part]);
    const char *name = ad->DocName[0] ? ad->DocName : applText(wc, 1);
    std::string title = std::string(name) + " - " +
                        std::string(ad->ad_CurSection->sec_Name,
                                    strnlen(ad->ad_CurSection->sec_Name, sizeof(ad->ad_CurSection->sec_Name)));
    if (label[0] != ' ') title += ' ';
    title += label;
    std::snprintf(ad->DocWinTitle, sizeof(ad->DocWinTitle), "%s", title.c_str());   // as much as the field holds
    rt_Debug("[Scribora] %s(): %s\n", "teda_SetWinTitle", ad->DocWinTitle);
    if (wc->wc_Window)
        SetWindowTitles(wc->wc_Window, reinterpret_cast<CONST_STRPTR>(ad->DocWinTitle),
                        reinterpret_cast<CONST_STRPTR>(~IPTR(0)));
}

LONG teda_NoOp(void) { return 0; }

void teda_ChangeTE2(struct WinContext *wc, WORD part, WORD clear, WORD refresh) {
    rt_Debug("[Scribora] %s()\n", "teda_ChangeTE2");
    struct CTAppData *ad = dataOf(wc);
    if (!ad) return;
    struct te *body = ad->ad_TextEdits[EDITPART_BODY];
    gob_app_DeselectAll(ad);
    if (ad->ad_CurTE) ad->ad_CurTE->te_Active = 0;
    // leaving the body keeps its place; leaving a master page brings its page fields up to date
    struct te *leaving = teda_setTE(ad);
    if (leaving && ad->ad_EditPart == EDITPART_BODY) {
        if (leaving->teTopValPtr) leaving->te_SavedTop = *leaving->teTopValPtr;
    } else if (leaving) {
        dtf_HasPageNumberField(leaving);
        stg_RefreshPageFields(ad, leaving);
    }
    // a part other than 0..2 is the left master page, and is stored as such so that the part and the te agree
    if (part < EDITPART_BODY || part > EDITPART_LEFT) part = EDITPART_LEFT;
    ad->ad_EditPart = part;
    static const WORD buttons[3] = {2, 1, 0};
    ad->ad_EditPartButton = buttons[part];
    struct te *cur = ad->ad_TextEdits[part];
    ad->ad_CurTE = cur;
    if (cur && part == EDITPART_BODY) {
        if (cur->teTopValPtr) *cur->teTopValPtr = cur->te_SavedTop;
        if (clear) teda_ClearData(cur);
    } else if (cur) {
        if (cur->teTopValPtr) *cur->teTopValPtr = 0;
        if (cur->te_HasPageField) {
            dtf_PageNumberText(cur, -1);
            stg_SetPageFields(cur, -1);
        }
    }
    (void)body;
    const bool text = cur && !IsListEmpty(reinterpret_cast<struct List *>(&cur->te_Paras));
    if (cur && cur->teTotHtPtr) *cur->teTotHtPtr = te_TotalHeight(cur);
    if (refresh && text) {
        ptab_Refresh(wc);
        com_FixGUI(wc, 0, 0x20);
        com_FixGUI(wc, 3, 7);
    }
    teda_SetWinTitle(wc);
    if (cur) cur->te_Active = 1;
    // both scrollers scroll the new te (their refresh bit off while it changes)
    for (struct ShellScroller *s : {wc->wc_VScroller, wc->wc_HScroller}) {
        if (!s) continue;
        const ULONG keep = s->ss_Flags & SCROLLERF_REFRESH;
        s->ss_Flags &= ~SCROLLERF_REFRESH;
        s->ss_UserData = cur;
        s->ss_Flags |= keep;
    }
    if (cur) view_ForPage(ad, cur);
    if (refresh) {
        UpdateWindowScrollers(wc);
        rul_DrawRulers(wc, ad);
        if (text && ad->ad_Prefs.dp_DispPrefs.dsp_ClickTabs == 0) tei_Redraw(cur);
    }
}
