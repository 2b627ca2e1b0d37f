// The document a window holds: its state filled from the application's preferences, a new or reset document,
// and throwing the document away while the window stays.
#include "app/doclife.h"
#include "app/display.h"
#include "app/handlers.h"
#include "app/pens.h"
#include "app/shared.h"
#include "app/update.h"
#include "app/window.h"
#include "fileio/initdoc.h"
#include "gui/guistate.h"
#include "gui/layout.h"
#include "gui/strip.h"
#include "gui/strips.h"
#include "gui/toolwin.h"
#include "prefs/prefs.h"
#include "sections/sections.h"
#include "text/teda.h"
#include "text/undo.h"

#include "fileio/docsave.h"
#include "fileio/filereq.h"
#include "objects/holder.h"
#include "pending/objects.h"
#include "app/viewopts.h"
#include "objects/rcontext.h"
#include "pending/winparts.h"

#include "plat/calllog.h"
#include "plat/stubs/qvshell.h"

namespace {

// node sizes of the document's preference lists
constexpr ULONG kMacroNode = 224, kFontNode = sizeof(struct FontName), kRTFFontNode = sizeof(struct RTFFontEntry),
                kStyleNode = sizeof(struct NewStyle), kACNode = sizeof(struct ACEntry);

// Nodes are freed only when the count is nonzero, so a zeroed list that was never initialised is
// fine here. The header is rebuilt either way and ends as a valid empty list.
void emptyCounted(struct PrefList *list) {
    if (list->pl_Count) FreeNodeList(reinterpret_cast<struct List *>(&list->pl_List));
    list->pl_Count = 0;
    InitList(reinterpret_cast<struct List *>(&list->pl_List));
}

// The records of the document's settings, each copied whole.
void copyRecords(struct DocPrefsArea &d, const struct PrefArea &a) {
    d.dp_AsciiPrefs = a.as_AsciiPrefs;
    d.dp_PgePrefs = a.as_PgePrefs;
    d.dp_DispPrefs = a.as_DispPrefs;
    d.dp_DocPrefs = a.as_DocPrefs;
    d.dp_ParPrefs = a.as_ParPrefs;
    d.dp_SplPrefs = a.as_SplPrefs;
    d.dp_HyPrefs = a.as_HyPrefs;
    d.dp_TypePrefs = a.as_TypePrefs;
    d.dp_ColorPrefs = a.as_ColorPrefs;
    d.dp_PrtPrefs = a.as_PrtPrefs;
    d.dp_PicPrefs = a.as_PicPrefs;
    d.dp_LinePrefs = a.as_LinePrefs;
    d.dp_BoxPrefs = a.as_BoxPrefs;
    d.dp_OvalPrefs = a.as_OvalPrefs;
    d.dp_ShapePrefs = a.as_ShapePrefs;
    d.dp_TBlkPrefs = a.as_TBlkPrefs;
    d.dp_IdxPrefs = a.as_IdxPrefs;
    d.dp_TOCPrefs = a.as_TOCPrefs;
    d.dp_TOIPrefs = a.as_TOIPrefs;
    d.dp_BibPrefs = a.as_BibPrefs;
    d.dp_ENOPrefs = a.as_ENOPrefs;
    d.dp_OutlinePrefs = a.as_OutlinePrefs;
    d.dp_DocSavePrefs = a.as_DocSavePrefs;
    d.dp_HFPrefs = a.as_HFPrefs;
    d.dp_PNPrefs = a.as_PNPrefs;
    d.dp_GrammarPrefs = a.as_GrammarPrefs;
    d.dp_ACFlags = a.as_ACFlags;
    d.dp_TablePrefs = a.as_TablePrefs;
    d.dp_StoryPrefs = a.as_StoryPrefs;
    d.dp_SectPrefs = a.as_SectPrefs;
}

// Lists need their own copy: assigning a header as copyRecords does would leave two headers linked
// to the same nodes, and emptying one would break the other. Each size must match the node type of
// its list, as it tells the copier how much one node holds.
void copyLists(struct DocPrefsArea &d, struct PrefArea &a) {
    dw_CopyLists(&a.as_MacroPrefs, &d.dp_MacroPrefs, kMacroNode);
    dw_CopyLists(&a.as_FontPrefs, &d.dp_FontPrefs, kFontNode);
    dw_CopyLists(&a.as_RTFFontPrefs, &d.dp_RTFFontPrefs, kRTFFontNode);
    dw_CopyLists(&a.as_StylePrefs, &d.dp_StylePrefs, kStyleNode);
    dw_CopyLists(&a.as_IdxStylePrefs, &d.dp_IdxStylePrefs, kStyleNode);
    dw_CopyLists(&a.as_TofCStylePrefs, &d.dp_TofCStylePrefs, kStyleNode);
    dw_CopyLists(&a.as_BibStylePrefs, &d.dp_BibStylePrefs, kStyleNode);
    dw_CopyLists(&a.as_TofIStylePrefs, &d.dp_TofIStylePrefs, kStyleNode);
    dw_CopyLists(&a.as_OLStylePrefs, &d.dp_OLStylePrefs, kStyleNode);
    dw_CopyLists(&a.as_FNStylePrefs, &d.dp_FNStylePrefs, kStyleNode);
    dw_CopyLists(&a.as_ACList, &d.dp_ACList, kACNode);
}

} // namespace

// The target is emptied first, so the copy replaces its nodes instead of adding to them. For the
// same reason source and target must be different lists. The result is that of prf_CopyLists.
extern "C" UWORD dw_CopyLists(struct PrefList *source, struct PrefList *target, ULONG nodeSize) {
    emptyCounted(target);
    return prf_CopyLists(source, target, nodeSize);
}

// Refills the window data in place from the application's shared preferences and returns the same
// ad. Without an application or shared data the preferences are left as they are, but the rest of
// the document state is still reset.
extern "C" struct CTAppData *dw_SetupWindow(struct WinContext *wc, struct CTAppData *ad) {
    for (struct PrefList &list : ad->ad_IndexLists) emptyCounted(&list);   // their nodes went with the document
    struct ShellApp *app = wc->wc_App;
    auto *shared = app ? static_cast<struct AppShared *>(app->sa_Shared) : nullptr;
    struct PrefList strips;
    prf_InitPrefList(&strips);
    // Held while the shared preferences are read, so the records and lists come from one
    // consistent state. The strips go into a local list for use after the unlock.
    if (app) LockShellApp(app);
    ad->ad_ViewScrolled = 0;
    if (shared) {
        copyRecords(ad->ad_Prefs, shared->as_Prefs);
        copyLists(ad->ad_Prefs, shared->as_Prefs);
        bst_CopyStrips(&shared->as_Prefs.as_ButtonStrips, &strips);
        if (shared->as_Flags & ASF_OLDPAGEEJECT) ad->ad_WinState |= WINSTATE_OLDPAGEEJECT;
    }
    ad->ad_FirstChangeTime = 0;
    if (app) UnlockShellApp(app);
    // the strip and the button palette still show the old buttons; the palette's process, which the
    // replacement waits for, takes the application lock
    if (shared) tw_ReplaceStrips(wc, &strips);

    const struct DispPrefs &dp = ad->ad_Prefs.dp_DispPrefs;
    // The scale starts as the plain resolution, which is what dw_DisplayScale gives at zoom 20: 72
    // * 20 / 20 = 72.
    ad->ad_BaseResolution[0] = ad->ad_DisplayScale[0] = dp.dsp_DpiX;
    ad->ad_BaseResolution[1] = ad->ad_DisplayScale[1] = dp.dsp_DpiY;
    ad->ad_DocStatus = DOCSTATUS_NEW;
    ad->DocName[0] = 0;
    ad->DocDir[0] = 0;
    ad->ad_RulerMarkerX = ad->ad_RulerMarkerY = -1;
    ad->ad_ParaAlign = ad->ad_ParaSpacing = ad->ad_ParaHyphen = 0;
    ad->ad_DrawTool = 0;
    ad->ad_ObjectMode = 0;
    ad->ad_EditPartButton = 2;
    // A stored value above 2 is ignored and the window keeps its present ruler mode.
    if (dp.dsp_Rulers <= 2) ad->ad_RulerMode = dp.dsp_Rulers;

    FreeDataStream(&ad->ad_TabStream);
    InitDataStream(&wc->wc_GUI.gui_Pool, &ad->ad_TabStream);

    ad->ad_FindText[0] = 0;
    ad->ad_Print = {1, 0, -1, -1, 0};
    ad->ad_Qualifiers = 0;
    ad->ad_MacroFlags = 0;
    ad->ad_Merge = {};
    // Must follow the clearing above, which sets both fields to 0.
    ad->ad_Merge.mr_First = ad->ad_Merge.mr_Last = -1;

    ctm_InitPenEntries(wc, ad);
    // A window that has no sections yet skips the selection. Where there is a current section,
    // ad_CurTE is then set to its main text, in step with ad_EditPart 0, which the command helpers
    // read as body text.
    if (ad->ad_SectionCount) sect_Select(ad, SECT_MAIN, 0, nullptr, -1);
    ad->ad_EditPart = 0;
    if (ad->ad_CurSection) ad->ad_CurTE = ad->ad_CurSection->sec_main;
    und_Init(wc, ad);

    for (struct PrefList &list : ad->ad_GuideLists) emptyCounted(&list);
    ad->ad_GuideFlags = GUIDEF_SNAP | GUIDEF_SHOW;
    // Cleared along with the lists, as it could otherwise point at a guide node that was just
    // freed.
    ad->ad_HitGuide = nullptr;
    return ad;
}

// Returns 1 on success and 0 when ctf_InitDoc fails. Only DWNEW_RESET runs dw_SetupWindow here;
// for other modes the caller must have filled ad beforehand.
extern "C" WORD dw_NewDocument(struct WinContext *wc, struct CTAppData *ad, WORD mode) {
    rt_ReportCall("dw_NewDocument", 0, IPTR(wc), IPTR(ad), IPTR(mode));
    struct DisplayLayout kept = {};
    if (mode == DWNEW_RESET) {
        // Copied by value because dw_SetupWindow overwrites ad_Prefs in place, and upd_Dispatch
        // below is given the old settings beside the new ones.
        struct DocPrefs oldDoc = ad->ad_Prefs.dp_DocPrefs;
        struct HyPrefs oldHy = ad->ad_Prefs.dp_HyPrefs;
        com_InitDisplayData(wc);
        // Taken after the display data is set up and put back once ctf_InitDoc succeeds, so
        // changes made to ad_Layout by the steps between do not last.
        kept = ad->ad_Layout;
        teda_ChangeTE2(wc, 0, 0, 0);
        dw_SetupWindow(wc, ad);
        struct UpdRecord args = {};
        // Slots 2 and 5 point at locals of this block, good only during the upd_Dispatch call;
        // slot 3 points at the live record.
        args.ur_Words[2] = IPTR(&oldDoc);
        args.ur_Words[3] = IPTR(&ad->ad_Prefs.dp_DocPrefs);
        args.ur_Words[5] = IPTR(&oldHy);
        upd_Dispatch(wc, PP_DOC, 0, &args);
        // Run a second time because the display preferences may have changed since the first call.
        com_InitDisplayData(wc);
    }
    // On failure the layout and redraw steps are skipped. In a reset the settings have already
    // been replaced by then, and they stay so.
    if (!ctf_InitDoc(wc, ad, FTYPE_NATIVE, mode)) return 0;
    if (mode == DWNEW_RESET) ad->ad_Layout = kept;
    // Comes after the kept layout is back in place, so a reset lays the window out with that one.
    vopt_RelayoutWindow(wc, 1, 0);
    bst_ShowStrip(wc, ad, ad->ad_Prefs.dp_DispPrefs.dsp_Strip);
    if (mode == DWNEW_RESET) {
        UpdateWindowScrollers(wc);
        com_FixGUI(wc, 2, 15);
        teda_SetWinTitle(wc);
    }
    return 1;
}

extern "C" void dw_CloseDocument(struct WinContext *wc) {
    rt_ReportCall("dw_CloseDocument", 0, IPTR(wc), 0, 0);
    auto *ad = static_cast<struct CTAppData *>(wc->wc_Data);
    // Cleared before ctf_close, so the pointer cannot outlast the text it belongs to.
    ad->ad_CurPara = nullptr;
    ctf_close(wc);
    // activations end and every object goes (and its ids) before the render context that holds their memory
    if (ad->ad_ObjectHolder) doh_Init(static_cast<struct ObjectHolder *>(ad->ad_ObjectHolder));
    gob_app_FreeRenderContext(wc, ad);
    // Made at once after the old one is freed, since the window stays open and its next document
    // needs a context for its objects.
    gob_app_NewRenderContext(wc, ad);
}
