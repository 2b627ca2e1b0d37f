// Making a window's document ready when it is new, reset or was just read: the font table, the main section
// and its text edits laid out, the view centred on the text column, and the interface brought up to date.
#include "fileio/initdoc.h"
#include "graphics/render.h"
#include "fileio/docfonts.h"
#include "fileio/plaintext.h"

#include "app/display.h"
#include "app/fkeys.h"
#include "app/menus.h"
#include "app/pens.h"
#include "app/shared.h"
#include "app/window.h"
#include "gui/guistate.h"
#include "sections/sections.h"
#include "text/te.h"
#include "text/teda.h"
#include "text/textmodel.h"

#include "sections/ptab.h"
#include "objects/rcontext.h"
#include "pending/winparts.h"
#include "stories/storycmds.h"

#include "plat/intuition.h"
#include "plat/stubs/qvshell.h"

#include <cstddef>
#include <initializer_list>
#include <strings.h>

namespace {

constexpr ULONG kFontDefSize = sizeof(struct FontDef);

template <class F> bool eachSection(struct CTAppData *ad, F f) {
    for (struct Node *n = ad->ad_Sections.lh_Head; n && n->ln_Succ; n = n->ln_Succ)
        if (!f(reinterpret_cast<struct Section *>(reinterpret_cast<UBYTE *>(n) - offsetof(struct Section, sec_Node))))
            return false;
    return true;
}

// The offset that shows the text column (page less its margins) in the middle of the view, when the page
// is wider (higher) than the view and the column fits; 0 otherwise.
LONG centred(LONG total, LONG visible, LONG columnPixels, LONG marginPixels) {
    if (total <= visible || columnPixels > visible) return 0;
    const LONG at = marginPixels - (visible - columnPixels) / 2;
    return at < 0 ? 0 : at;
}

void centreView(struct te *te) {
    if (!te) return;
    const LONG column = tei_UnitsToPixelsX(te, te->te_PageWidth - te->te_LeftMargin - te->te_RightMargin);
    *te->teLftValPtr = centred(*te->teTotWdPtr, *te->teDspWdPtr, column, tei_UnitsToPixelsX(te, te->te_LeftMargin));
    const LONG rows = tei_UnitsToPixelsY(te, te->te_PageHeight - te->teTopMargin - te->teBotMargin);
    *te->teTopValPtr = centred(*te->teTotHtPtr, *te->teDspHtPtr, rows, tei_UnitsToPixelsY(te, te->teTopMargin));
}

// An empty text holds one empty paragraph in the document's default character format, where typing goes.
bool startText(struct CTAppData *ad, struct te *te) {
    if (!te || te->te_Paras.mlh_Head->mln_Succ) return true;
    UBYTE none = 0;
    return asc_TextToParas(ad, te, &none, 0, 0) != FALSE;
}

bool caretFontThere(struct te *te) {
    if (!te) return true;   // a section without text edits has no caret to draw
    struct TextPara *para = te->te_CaretFrom.Para;
    if (!para) return true;
    LONG rest = 0;
    WORD index = 0;
    struct TextAttr *attr = tf_GetAttr(para, te->te_CaretFrom.DataOff, &rest, &index);
    return attr && tf_FontForAttr(te, attr);
}

} // namespace

extern "C" BOOL ctf_InitDoc(struct WinContext *wc, struct CTAppData *ad, WORD type, WORD mode) {
    BOOL ok = TRUE;
    if (wc->wc_Window) SetBusyPointer(wc->wc_Window);
    sect_Select(ad, SECT_MAIN, 0, nullptr, -1);

    if (!(mode == INITDOC_OLDFILE && type == FTYPE_NATIVE)) {
        ok = ctf_InitDefaultSans(wc);
        struct FontName &font = ad->ad_Prefs.dp_TypePrefs.tp_Font;
        if (ok && strncasecmp(font.fn_Name, DOCFONT_DEFAULT, sizeof font.fn_Name) != 0) ok = ctf_AddDocFont(wc, &font);
        if (ok) {
            // the folder of the last document stays for the next file requester
            ad->DocName[0] = 0;
            ad->DocDir[0] = 0;
            ad->ad_DocFormat = FTYPE_NATIVE;
        }
    }
    if (ok) {
        ctm_InitPenEntries(wc, ad);
        dw_ComputeDisplayScale(wc);
        ad->ad_DocStatus = DOCSTATUS_NEW;
        if (mode == INITDOC_OLDFILE) {
            rt_Debug("[Scribora] %s: Mode OLDFILE\n", "ctf_InitDoc");
            // the page selection is the program's, not the file's
            struct ShellApp *app = wc->wc_App;
            if (auto *shared = app ? static_cast<struct AppShared *>(app->sa_Shared) : nullptr) {
                LockShellApp(app);
                ad->ad_Prefs.dp_PrtPrefs.pr_PageSelection = shared->as_Prefs.as_PrtPrefs.pr_PageSelection;
                UnlockShellApp(app);
            }
            // the fonts the last document opened go; the layout below opens what this one's text uses
            ctf_CloseFonts(ad);
            ad->ad_FontDefs.DataLength = 0;
        }
        if (mode == INITDOC_RESETWIN) {
            rt_Debug("[Scribora] %s: Mode RESETWIN\n", "ctf_InitDoc");
            if (!sect_Create(wc, SECT_MAIN, 0, nullptr, nullptr)) ok = FALSE;
            if (ad->ad_FontDefs.DataLength > kFontDefSize) ad->ad_FontDefs.DataLength = kFontDefSize;
        }
    }
    if (ok && mode != INITDOC_NEWWIN) {
        eachSection(ad, [&](struct Section *sec) {
            teda_resetTEs(wc, ad, sec);
            return true;
        });
        stg_SetAllFlag400(ad);
        gob_app_SetResolution(wc, ad, ad->ad_DisplayScale[0], ad->ad_DisplayScale[1]);
        if (ad->ad_CurSection && ad->ad_CurSection->sec_main)
            wc->wc_TotalWidth = ad->ad_CurSection->sec_main->tePageWdSPix;
        if (mode == INITDOC_OLDFILE) ad->ad_DocStatus = type == FTYPE_NATIVE ? DOCSTATUS_LOADED : DOCSTATUS_MODIFIED;
    }
    if (ok && mode != INITDOC_OLDFILE)
        ok = eachSection(ad, [&](struct Section *sec) {
            return startText(ad, sec->sec_main) && startText(ad, sec->sec_rmast) && startText(ad, sec->sec_lmast);
        });
    if (ok) {
        struct Section *current = ad->ad_CurSection;
        ok = eachSection(ad, [&](struct Section *sec) {
            sect_Select(ad, -1, -1, sec, -1);
            return teda_buildTEs(ad, sec) != 0;
        });
        if (current) sect_Select(ad, -1, -1, current, -1);
    }
    if (ok) {
        teda_ChangeTE2(wc, 0, 0, 0);
        centreView(ad->ad_CurTE);
        sect_NumberPages(ad);
        ctm_InitFKeyTable(ad, ad->ad_FKeyTable, &ad->ad_Prefs.dp_MacroPrefs.pl_List, &ad->ad_Prefs.dp_StylePrefs.pl_List);
        ctf_AddListedFonts(wc, ad, FALSE);
        com_FixGUI(wc, 2, 0x30);
        mnu_SetFKeyItems(wc, ad, 0xFFE8);
        rul_SetRulerScale(wc, ad, 0, ad->ad_Prefs.dp_DispPrefs.dsp_Unit, 1);
        rc_SetSnapUnit(ad, ad->ad_Prefs.dp_DispPrefs.dsp_Unit);
        rul_SetRulerScale(wc, ad, 1, ad->ad_Prefs.dp_DispPrefs.dsp_Unit, 0);
        ok = caretFontThere(ad->ad_CurTE);
        if (ad->ad_Prefs.dp_DocPrefs.dp_Options & DOCOPT_AUTOSAVE) {
            ULONG secs = 0, micros = 0;
            CurrentTime(&secs, &micros);
            ad->ad_FirstChangeTime = secs;
        }
        ptab_Refresh(wc);
    }
    if (wc->wc_Window) ClearBusyPointer(wc->wc_Window);
    return ok;
}
