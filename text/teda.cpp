// The section text edits and the window: the edit gadget, the te of the edited part, the window title.
#include "text/teda.h"

#include "app/docstatus.h"
#include "app/scroll.h"
#include "app/window.h"
#include "sections/section.h"
#include "sections/sections.h"
#include "text/te.h"
#include "text/tdraw.h"

#include "gui/guistate.h"
#include "objects/group.h"
#include "objects/select.h"
#include "pending/objects.h"
#include "sections/ptab.h"
#include "sections/fields.h"
#include "stories/storycmds.h"
#include "pending/styles.h"
#include "styles/formats.h"

#include "plat/calllog.h"
#include "plat/intuition.h"
#include "plat/stubs/qvshell.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {
// Yields null both for a null wc and for a window without application data, so callers need to
// test only the one pointer.
struct CTAppData *dataOf(struct WinContext *wc) { return wc ? static_cast<struct CTAppData *>(wc->wc_Data) : nullptr; }

// a text of the application's "APPLTEXT" section, or the built-in one when there is no table
const char *applText(struct WinContext *wc, LONG index) {
    // The order matches the indexes of the "APPLTEXT" section, and index is not range checked, so
    // callers must stay within 0 to 4. The title code uses 1 for the document name and 2 to 4 for
    // the part labels.
    static const char *const builtIn[] = {"Scribora 7.0", "Untitled", "(Right Master Page)", "(Left Master Page)",
                                          "(Body)"};
    STRPTR *table = wc && wc->wc_App ? wc->wc_App->sa_AppStrings : nullptr;
    CONST_STRPTR s = table ? GetTableString(table, "APPLTEXT", index) : nullptr;
    return s ? reinterpret_cast<const char *>(s) : builtIn[index];
}
} // namespace

// Allocates the edit gadget's record from the window's GUI pool and returns null without a window
// context or memory. It does not store the result in ad_TEData, which is where teda_SizeEditGadget
// and teda_FreeTEData look for it.
struct TEData *teda_AllocTEData(struct WinContext *wc) {
    rt_Debug("[Scribora] %s()\n", "teda_AllocTEData");
    if (!wc) return nullptr;
    auto *d = static_cast<struct TEData *>(AllocPoolArray(&wc->wc_GUI.gui_Pool, sizeof(struct TEData), 1));
    if (!d) return nullptr;
    d->td_Pool = &wc->wc_GUI.gui_Pool;
    struct Gadget *g = &d->td_Gadget;
    // Parks the gadget far outside the window until teda_SizeEditGadget gives it a real position.
    g->LeftEdge = g->TopEdge = -10000;
    g->Width = g->Height = 10;
    g->Flags = 7;          // no highlight, image render
    g->Activation = 0x0B;  // release verify, immediate, follow mouse
    g->GadgetType = 1;     // boolean
    g->GadgetID = 100;
    d->td_Ext = {wc, nullptr, EDITGADGET_KIND, 0};
    // Without an open window the gadget is not linked in; td_Added records which case applied, so
    // that teda_FreeTEData removes only a gadget that was added.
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
    // The window's gadget list still links to the record, so the gadget has to come out before its
    // memory goes back to the pool.
    if (d->td_Added && wc->wc_Window) RemoveGadget(wc->wc_Window, &d->td_Gadget);
    FreePoolMem(d->td_Pool, d);
    // Clearing the pointer makes a second call return early instead of freeing the record twice.
    ad->ad_TEData = nullptr;
}

void teda_SizeEditGadget(struct CTAppData *ad, const WORD *r) {
    rt_Debug("[Scribora] %s()\n", "teda_SizeEditGadget");
    if (!ad) return;
    // the view a section's new tes take: the layout hands it over here whenever it changes
    for (int i = 0; i < 4; ++i) ad->ad_ViewRect[i] = r[i];
    // The rectangle is already stored at this point, so a document without an edit gadget still
    // hands the right view to teda_InitSectTEs.
    if (!ad->ad_TEData) return;
    struct Gadget *g = &ad->ad_TEData->td_Gadget;
    g->LeftEdge = r[0];
    g->TopEdge = r[1];
    // The rectangle holds left, top, right and bottom with both edges included, hence the + 1: 10,
    // 20, 109, 219 gives a width of 100 and a height of 200.
    g->Width = WORD(r[2] - r[0] + 1);
    g->Height = WORD(r[3] - r[1] + 1);
}

// Looks up the te of the edited part and changes nothing. The result is null for a part outside 0
// to 2, and also when that part's slot is empty.
struct te *teda_setTE(struct CTAppData *ad) {
    rt_Debug("[Scribora] %s()\n", "teda_setTE");
    if (!ad || ad->ad_EditPart < 0 || ad->ad_EditPart > 2) return nullptr;
    return ad->ad_TextEdits[ad->ad_EditPart];
}

// Empties a te but keeps the te itself: paragraphs and line list are freed, and both the live and
// the saved top position return to 0.
void teda_ClearData(struct te *te) {
    rt_Debug("[Scribora] %s()\n", "teda_ClearData");
    if (!te) return;
    struct MemPool *pool = te_Pool(te);
    struct Node *n;
    // The list's tail marker is the node with a null ln_Succ, so an empty list ends the loop at
    // once. The head is read afresh each round, and a node is unlinked before it is freed because
    // Remove needs its links.
    while ((n = reinterpret_cast<struct Node *>(te->te_Paras.mlh_Head))->ln_Succ) {
        Remove(n);
        tei_FreePara(pool, reinterpret_cast<struct TextPara *>(n));
    }
    tei_FreeLineList(te, &te->te_Lines);
    if (te->teTopValPtr) *te->teTopValPtr = 0;
    te->te_SavedTop = 0;
}

// Builds "document - section (part)" in DocWinTitle and shows it if the window is open. With the
// built-in texts, an unnamed document and a section called Intro, the body gives "Untitled - Intro
// (Body)".
void teda_SetWinTitle(struct WinContext *wc) {
    rt_ReportCall("teda_SetWinTitle", 0, IPTR(wc), 0, 0);   // gui's tests look for it
    struct CTAppData *ad = dataOf(wc);
    // without a section the window keeps its title: nothing says which part is edited
    if (!ad || !ad->ad_CurSection) return;
    // Indexed by part: 0 takes text 4, the body; 1 takes text 2, the right master page; 2 takes
    // text 3, the left master page.
    static const LONG labels[3] = {4, 2, 3};
    const WORD part = ad->ad_EditPart >= 0 && ad->ad_EditPart <= 2 ? ad->ad_EditPart : EDITPART_LEFT;
    const char *label = applText(wc, labels[part]);
    const char *name = ad->DocName[0] ? ad->DocName : applText(wc, 1);
    // strnlen bounds the section name by its field, so a name that fills the field without a
    // terminating zero is not read past its end.
    std::string title = std::string(name) + " - " +
                        std::string(ad->ad_CurSection->sec_Name,
                                    strnlen(ad->ad_CurSection->sec_Name, sizeof(ad->ad_CurSection->sec_Name)));
    // A label from the string table may bring its own leading blank; a second one is not added.
    if (label[0] != ' ') title += ' ';
    title += label;
    std::snprintf(ad->DocWinTitle, sizeof(ad->DocWinTitle), "%s", title.c_str());   // as much as the field holds
    rt_Debug("[Scribora] %s(): %s\n", "teda_SetWinTitle", ad->DocWinTitle);
    // The all-ones pointer tells Intuition to leave the screen title as it is.
    if (wc->wc_Window)
        SetWindowTitles(wc->wc_Window, reinterpret_cast<CONST_STRPTR>(ad->DocWinTitle),
                        reinterpret_cast<CONST_STRPTR>(~IPTR(0)));
}

LONG teda_NoOp(void) { return 0; }

// Switches editing to another part of the section. The outgoing te is settled first, while
// ad_EditPart still names it; then the new part and te are stored, and title, scrollers and view
// follow from them. A part without a te leaves ad_CurTE null, and the steps that need one are
// skipped. clear only affects the body; refresh controls the drawing.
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
    // The buttons run in the opposite order to the parts: the body, part 0, is button 2 and the
    // left master page, part 2, is button 0.
    static const WORD buttons[3] = {2, 1, 0};
    ad->ad_EditPartButton = buttons[part];
    struct te *cur = ad->ad_TextEdits[part];
    ad->ad_CurTE = cur;
    if (cur && part == EDITPART_BODY) {
        // The restored position comes before the clearing, because teda_ClearData sets the top to
        // 0 and restoring afterwards would scroll an empty body.
        if (cur->teTopValPtr) *cur->teTopValPtr = cur->te_SavedTop;
        if (clear) teda_ClearData(cur);
    } else if (cur) {
        // A master page starts at its top each time; only the body has its place remembered.
        if (cur->teTopValPtr) *cur->teTopValPtr = 0;
        if (cur->te_HasPageField) {
            dtf_PageNumberText(cur, -1);
            stg_SetPageFields(cur, -1);
        }
    }
    (void)body;
    // Tested after the clearing, so a body that was just emptied counts as having no text and
    // skips the panel refresh and the redraw.
    const bool text = cur && !IsMinListEmpty(&cur->te_Paras);
    if (cur && cur->teTotHtPtr) *cur->teTotHtPtr = te_TotalHeight(cur);
    if (refresh && text) {
        ptab_Refresh(wc);
        com_FixGUI(wc, 0, 0x20);
        com_FixGUI(wc, 3, 7);
    }
    // Has to follow the store to ad_EditPart, from which the title takes its part label.
    teda_SetWinTitle(wc);
    if (cur) cur->te_Active = 1;
    // both scrollers scroll the new te (their refresh bit off while it changes)
    for (struct ShellScroller *s : {wc->wc_VScroller, wc->wc_HScroller}) {
        if (!s) continue;
        // Remembers the bit rather than simply setting it afterwards, so a scroller that had
        // refresh switched off keeps it off.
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

// ---- a section's three tes ---------------------------------------------------------------------------------

namespace {
void docDirty(struct WinContext *wc) { ctm_DocStatus(wc, DOCSTATUS_MODIFIED); }

// The scroller can be left without a te, for instance after teda_ChangeTE2 went to a part that has
// none, hence the test.
void scrollerToggle(struct ShellScroller *s) {
    if (s->ss_UserData) tei_ScrollerToggleHook(static_cast<struct te *>(s->ss_UserData));
}

// the scroller's call-backs and the te it scrolls, its refresh bit off while they change
void pointScroller(struct ShellScroller *s, struct te *te, bool vertical) {
    if (!s) return;
    const ULONG keep = s->ss_Flags & SCROLLERF_REFRESH;
    s->ss_Flags &= ~SCROLLERF_REFRESH;
    s->ss_Move = vs_ScrollerMove;
    // Vertical scrolling has separate start and end hooks; the horizontal scroller calls the same
    // toggle at both ends of a drag.
    s->ss_Start = vertical ? vs_ScrollStartHook : scrollerToggle;
    s->ss_End = vertical ? vs_ScrollEndHook : scrollerToggle;
    s->ss_UserData = te;
    s->ss_Flags |= keep;
}

void pointScrollers(struct WinContext *wc, struct te *te) {
    pointScroller(wc->wc_VScroller, te, true);
    pointScroller(wc->wc_HScroller, te, false);
}

} // namespace

// The hooks and font tables every text edit of the document takes (the section tes, story flows, tables).
void teda_InstallHooks(struct te *te, struct CTAppData *ad, WORD active) {
    te->te_DirtyHook = docDirty;
    te->te_CaretHook = dtf_CaretHook;
    te->te_EditHook = dtf_EditHook;
    te->te_Active = active;
    // These are addresses of the document's own fields, not copies: all its tes see the same font
    // tables, and ad must outlive them.
    te->te_FontDefs = &ad->ad_FontDefs;
    te->te_FontNames = &ad->ad_DocFonts;
    te->te_FontCount = &ad->ad_DocFontCount;
}

// Creates the body and the two master pages from one TECreateInfo, filled for the body and then
// altered for the masters. Returns 1 with all three stored in the section, or 0 with the section's
// pointers untouched.
LONG teda_InitSectTEs(struct WinContext *wc, struct CTAppData *ad, struct Section *sec) {
    static const char fn[] = "teda_InitSectTEs";
    rt_Debug("[Scribora] %s()\n", fn);
    if (!wc || !ad || !sec) return 0;
    const struct DocPrefsArea &p = ad->ad_Prefs;
    const struct SectionPrefs &sp = sec->sec_Prefs;
    struct TECreateInfo ci;
    std::memset(&ci, 0, sizeof(ci));
    ci.ci_RastPort = wc->wc_Window ? wc->wc_Window->RPort : nullptr;
    ci.ci_PageWidth = p.dp_PgePrefs.pg_Width;
    ci.ci_PageHeight = p.dp_PgePrefs.pg_Height;
    for (int i = 0; i < 4; ++i) ci.ci_View[i] = ad->ad_ViewRect[i];
    ci.ci_XDpi = ad->ad_DisplayScale[0];
    ci.ci_YDpi = ad->ad_DisplayScale[1];
    ci.ci_TextPen = -1;
    // Pen 0 is chosen only when wc_ScreenFlags is 1 and dsp_WBColour is 0; any other combination
    // passes -1.
    ci.ci_BackPen = wc->wc_ScreenFlags == 1 && p.dp_DispPrefs.dsp_WBColour == 0 ? 0 : -1;
    ci.ci_DefLeft = p.dp_ParPrefs.pp_Left;
    ci.ci_DefRight = p.dp_ParPrefs.pp_Right;
    ci.ci_DefFirst = p.dp_ParPrefs.pp_First;
    ci.ci_DefFlags = pf_FormatFlags(0, &p.dp_ParPrefs);
    ci.ci_DefHotZone = p.dp_ParPrefs.pp_HotZone;
    ci.ci_DefSpare = p.dp_ParPrefs.pp_Reserved;
    ci.ci_TabInterval = p.dp_DocPrefs.dp_TabInterval;
    ci.ci_DateFormat = p.dp_DocPrefs.dp_DateFormat;
    ci.ci_DateOrder = p.dp_DocPrefs.dp_DateOrder;
    ci.ci_Time24 = p.dp_DocPrefs.dp_TimeFormat;
    ci.ci_TopMargin = sp.se_Top;
    ci.ci_BotMargin = sp.se_Bottom;
    ci.ci_LeftMargin = sp.se_Inside;
    ci.ci_RightMargin = sp.se_Outside;
    ci.ci_HdrMargin = sp.se_Header;
    ci.ci_FtrMargin = sp.se_Footer;
    ci.ci_Columns = sp.se_Columns;
    ci.ci_Gutter = sp.se_Gutter;
    ci.ci_FirstPage = sp.se_FirstPage;
    ci.ci_PageOption = p.dp_PgePrefs.pg_Pages;
    ci.ci_Hyphenation = p.dp_HyPrefs.hy_On ? ad->ad_HyphActive : 0;
    static const UBYTE bodyLayout[6] = {1, 1, 1, 1, 0, 0};
    std::memcpy(ci.ci_Layout, bodyLayout, sizeof(bodyLayout));
    // Replaces the last 0 of bodyLayout with the section's own first page mode.
    ci.ci_Layout[5] = UBYTE(sp.se_FirstPageMode);
    rt_Debug("[Scribora] %s: left = %d, right = %d\n", fn, ci.ci_DefLeft, ci.ci_DefRight);
    rt_Debug("[Scribora] %s: first = %d\n", fn, ci.ci_DefFirst);
    rt_Debug("[Scribora] %s: width = %d, height = %d\n", fn, ci.ci_PageWidth, int(ci.ci_PageHeight));

    struct te *body = tei_Create(&ci, wc);
    if (!body) return 0;
    rt_Debug("[Scribora] %s: body 0x%p\n", fn, static_cast<void *>(body));
    pointScrollers(wc, body);
    teda_InstallHooks(body, ad, 1);
    rt_Debug("[Scribora] %s: %d Fonts\n", fn, int(ad->ad_DocFontCount));

    // master pages: no header or footer band, one column, not a body, every page alike
    ci.ci_HdrMargin = ci.ci_FtrMargin = 0;
    ci.ci_Columns = 1;
    ci.ci_Layout[1] = ci.ci_Layout[2] = ci.ci_Layout[3] = 0;
    ci.ci_Layout[5] = 0;
    struct te *right = tei_Create(&ci, wc);
    // The left master is attempted only if the right one exists, so a null left covers the failure
    // of either.
    struct te *left = right ? tei_Create(&ci, wc) : nullptr;
    if (!left) {
        // nothing of the section may stay behind, least of all in the scrollers
        tei_Dispose(right);
        tei_Dispose(body);
        pointScrollers(wc, ad->ad_CurTE);
        return 0;
    }
    rt_Debug("[Scribora] %s: rMaster 0x%p\n", fn, static_cast<void *>(right));
    rt_Debug("[Scribora] %s: lMaster 0x%p\n", fn, static_cast<void *>(left));
    teda_InstallHooks(right, ad, 0);
    teda_InstallHooks(left, ad, 0);

    body->te_Owner = right;
    body->te_LMaster = left;
    body->te_Body = nullptr;
    for (struct te *m : {right, left}) {
        m->te_Owner = m->te_LMaster = nullptr;
        m->te_Body = body;
    }
    // The section receives its tes only here, after every creation has succeeded, so it never
    // holds a partial set.
    sec->sec_main = body;
    sec->sec_rmast = right;
    sec->sec_lmast = left;
    // All three carets share the cvals inside the body, so the master pages must not use their
    // carets once the body is gone.
    for (struct te *t : {body, right, left}) t->te_CaretFrom.cvals = &body->cvals;
    rt_Debug("[Scribora] %s: body->te_CaretFrom.cvals 0x%p\n", fn, body->te_CaretFrom.cvals);
    rt_Debug("[Scribora] %s: rMaster->te_CaretFrom.cvals 0x%p\n", fn, right->te_CaretFrom.cvals);
    rt_Debug("[Scribora] %s: lMaster->te_CaretFrom.cvals 0x%p\n", fn, left->te_CaretFrom.cvals);
    return 1;
}

// Brings the existing tes of a section into line with the current preferences, then recalculates
// their text rectangles and scrolls them to the top left. Missing tes are skipped.
void teda_resetTEs(struct WinContext *wc, struct CTAppData *ad, struct Section *sec) {
    rt_Debug("[Scribora] %s()\n", "teda_resetTEs");
    if (!wc || !ad || !sec) return;
    const struct DocPrefsArea &p = ad->ad_Prefs;
    const struct SectionPrefs &sp = sec->sec_Prefs;
    struct DateTimeRec now = {};
    // The time is read once before the loop so that all three tes carry the same stamp.
    dtf_GetNow(&now, DTF_BOTH);
    struct te *const tes[3] = {sec->sec_main, sec->sec_rmast, sec->sec_lmast};
    for (int i = 0; i < 3; ++i) {
        struct te *te = tes[i];
        if (!te) continue;
        te->te_DateStamp = now;
        // On other screens the back pen stays as it was. Here it becomes pens[2] if dsp_WBColour
        // is 1 and the pens are available, otherwise 0.
        if (wc->wc_ScreenFlags == 1) {
            const UBYTE *pens = wc->wc_DrawInfo ? wc->wc_DrawInfo->pi_StdPens : nullptr;
            te->te_BackPen = p.dp_DispPrefs.dsp_WBColour == 1 && pens ? pens[2] : 0;
        }
        te->te_DateFormat = p.dp_DocPrefs.dp_DateFormat;
        te->te_DateOrder = p.dp_DocPrefs.dp_DateOrder;
        te->te_Time24 = p.dp_DocPrefs.dp_TimeFormat;
        te->te_TabInterval = p.dp_DocPrefs.dp_TabInterval;
        te->te_PageOption = p.dp_PgePrefs.pg_Pages;
        te->te_PageWidth = p.dp_PgePrefs.pg_Width;
        te->te_PageHeight = p.dp_PgePrefs.pg_Height;
        te->teTopMargin = sp.se_Top;
        te->teBotMargin = sp.se_Bottom;
        te->te_LeftMargin = sp.se_Inside;
        te->te_RightMargin = sp.se_Outside;
        te->te_FirstPageMode = UBYTE(sp.se_FirstPageMode);
        te->teGutter = sp.se_Gutter;
        te->te_FirstPage = sp.se_FirstPage;
        const bool body = i == 0;
        // Same rule as at creation: master pages have no header or footer band and a single
        // column, whatever the section asks for.
        te->teHdrMargin = body ? sp.se_Header : 0;
        te->teFtrMargin = body ? sp.se_Footer : 0;
        te->teColumns = body ? sp.se_Columns : 1;
        // Comes after the date stamp and formats are stored, so the fields are updated with the
        // new values in place.
        if (ad->ad_WinState & 0x800) tfd_UpdateAllFields(te);
        tei_SetDpi(te, ad->ad_DisplayScale[0], ad->ad_DisplayScale[1]);
        // Needs the page size, margins, columns and resolution set above, so it must stay behind
        // them.
        tei_CalcTextRect(te);
        if (te->teLftValPtr) *te->teLftValPtr = 0;
        if (te->teTopValPtr) *te->teTopValPtr = 0;
        te->te_PendingPtr = nullptr;
    }
}

// Rebuilds the section's tes and places a caret in each. Returns 0 at the first te that is missing
// or fails, leaving the later ones alone.
LONG teda_buildTEs(struct CTAppData *ad, struct Section *sec) {
    static const char fn[] = "teda_buildTEs";
    rt_Debug("[Scribora] %s()\n", fn);
    if (!ad || !sec) return 0;
    const struct {
        struct te *te;
        const char *log;
    } order[3] = {{sec->sec_rmast, "[Scribora] %s: sec_rmast... \n"},
                  {sec->sec_lmast, "[Scribora] %s: sec_lmast... \n"},
                  {sec->sec_main, "[Scribora] %s: sec_main... \n"}};
    for (const auto &o : order) {
        rt_Debug(o.log, fn);
        if (!o.te || !tei_Rebuild(o.te)) return 0;
        // Each round overwrites ad_CurTE; since sec_main is last in the order, the body is current
        // when all succeed.
        ad->ad_CurTE = o.te;
        tcr_InitCaret(o.te);   // what fileio's ctf_InitCaret does, without a call-back to install
    }
    // Both pointers are known to be non-null here, as the loop above returns on a missing te.
    for (struct te *m : {sec->sec_rmast, sec->sec_lmast}) {
        dtf_HasPageNumberField(m);
        stg_RefreshPageFields(ad, m);
    }
    return 1;
}
