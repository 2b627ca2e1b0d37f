// The Object Settings dialog: the pages a command opens, the default records kept for Cancel, Save storing
// them as the application's, and what a confirmed dialog changes in the document.
#include "obdlgint.h"

#include "app/docstatus.h"
#include "app/loctables.h"
#include "app/window.h"
#include "gui/measure.h"
#include "gui/modal.h"
#include "gui/tabblank.h"
#include "graphics/render.h"
#include "objects/docobject.h"
#include "objects/drag.h"
#include "objects/holder.h"
#include "objects/objdoc.h"
#include "objects/objundo.h"
#include "objects/pointer.h"
#include "objects/select.h"
#include "text/tdraw.h"
#include "text/te.h"

#include "plat/intuition.h"
#include "plat/qvshell.h"
#include "plat/stubs/qvshell.h"

#include <cstring>

namespace {

// Runs the Object Settings dialog from choosing its pages to applying the result.
// obprf_ObjectSettings snapshots the default records of the chosen kinds, then gives each page the
// shared ObprfDialog. Pages may write straight into the document's defaults, as the text block
// page does, so Cancel has to copy the snapshot back. After Save or Use, obprf_ApplySettings
// compares against that snapshot and changes the selected objects. The snapshot must therefore be
// taken before the dialog opens and put back only after applying.
ULONG graphicsPage(struct TabPage *page) { return obprf_InitPage(page, OBK_GRAPHICS); }
ULONG linePage(struct TabPage *page) { return obprf_InitPage(page, OBK_LINE); }
ULONG boxPage(struct TabPage *page) { return obprf_InitPage(page, OBK_BOX); }
ULONG ovalPage(struct TabPage *page) { return obprf_InitPage(page, OBK_OVAL); }
ULONG shapePage(struct TabPage *page) { return obprf_InitPage(page, OBK_SHAPE); }
ULONG blockPage(struct TabPage *page) { return obprf_PageTextBlocks(page); }
ULONG positionPage(struct TabPage *page) { return obprf_PagePosition(page); }

// The tab number is the index, so the builders stand in the order of the kinds, with the position
// page last; any other number gives null.
TabBuildFunc builderOf(WORD tab) {
    static const TabBuildFunc kBuilders[OBPRF_MAXTABS] = {graphicsPage, linePage,  boxPage,     ovalPage,
                                                          shapePage,    blockPage, positionPage};
    return tab >= 0 && tab < OBPRF_MAXTABS ? kBuilders[tab] : nullptr;
}

CONST_STRPTR text(WORD index) {
    CONST_STRPTR s = GetTableString(ObjectSettingsStrings, reinterpret_cast<CONST_STRPTR>("R"), index);
    // An empty text stands in for a missing one, because a null marks the end of the title table
    // built from these.
    return s ? s : reinterpret_cast<CONST_STRPTR>("");
}

struct ObjectHolder *holderOf(struct CTAppData *ad) { return static_cast<struct ObjectHolder *>(ad->ad_ObjectHolder); }

// The selected objects' rectangles joined to the damage.
void addSelected(struct CTAppData *ad, struct DragState *drag) {
    struct ObjectHolder *h = holderOf(ad);
    if (!h || !h->doh_currentlist || !drag) return;
    for (struct MinNode *n = h->doh_currentlist->mlh_Head; n->mln_Succ; n = n->mln_Succ) {
        auto *o = reinterpret_cast<struct DocObject *>(n);
        if (o->do_Flags & DOBF_SELECTED) ptr_AddDamage(drag, &o->do_Rect);
    }
}

void busy(struct WinContext *wc, bool on) {
    if (!wc->wc_Window) return;
    if (on) SetBusyPointer(wc->wc_Window);
    else ClearBusyPointer(wc->wc_Window);
}

// The display code of the pictures' default record (1 cross box, 2 preview, 3 full; 0 is read as 2).
LONG displayCode(UBYTE display) { return display >= 1 && display <= 3 ? display : 2; }

} // namespace

namespace obdlg {

// The memory comes zeroed from the pool of the page's own requester, so it has to go back through
// FreePageData with the same page.
APTR AllocPageData(struct TabPage *page, ULONG size) {
    if (!page || !page->tp_Owner) return nullptr;
    APTR p = AllocPoolArray(&page->tp_Owner->wc_GUI.gui_Pool, size, 1);
    if (p) std::memset(p, 0, size);
    return p;
}

void FreePageData(struct TabPage *page, APTR data) {
    if (page && page->tp_Owner && data) FreePoolMem(&page->tp_Owner->wc_GUI.gui_Pool, data);
}

// Lets a hook that knows only its requester find the data of the page on show; null when no page
// is current.
APTR CurrentPageData(struct WinContext *requester) {
    struct TabbedPages *tp = tpg_OfRequester(requester);
    if (!tp || tp->tpg_Current < 0 || tp->tpg_Current >= tp->tpg_Count) return nullptr;
    return tp->tpg_Pages[tp->tpg_Current].tp_HookData;
}

LONG PageHeight(struct CTAppData *ad) { return ad && ad->ad_CurTE ? ad->ad_CurTE->te_PageHeight : 0; }

// Gives an empty text instead of null when the field is missing or cannot be read, so the result
// can go straight into strcmp.
const char *FieldText(struct RequesterObject *object) {
    STRPTR text = nullptr;
    WORD error = 0;
    if (!object || com_BufferOK(object, 0, 0, &text, &error) || !text) return "";
    return reinterpret_cast<const char *>(text);
}

// Keeps the value together with the text shown for it, which is how ReadMeasure later recognises a
// field nobody edited.
void ShowMeasure(struct RequesterObject *object, LONG value, WORD flags, Shown *shown) {
    shown->value = value;
    com_initStrValue(OBJECT_REQUESTER(object), flags, ULONG(value), reinterpret_cast<STRPTR>(shown->text));
    SetObjectText(object, 0, reinterpret_cast<CONST_STRPTR>(shown->text));
}

bool ReadMeasure(struct RequesterObject *object, const Shown &shown, LONG minimum, LONG maximum, LONG *value) {
    if (!object) return false;
    // Untouched text returns the exact stored value. Parsing it again could alter the value, since
    // the text may have been rounded for display. A stored value outside the limits takes the
    // editing path instead.
    if (std::strcmp(FieldText(object), shown.text) == 0 && shown.value >= minimum && shown.value <= maximum) {
        *value = shown.value;
        return true;
    }
    WORD v = 0;
    if (!com_EditAmtStr(object, 0, &v)) return false;
    *value = v;
    return true;
}

} // namespace obdlg

// Needs the snapshot and the edited defaults both still in place, so it has to run before any
// restore. The result tells whether the document was changed.
BOOL obprf_ApplySettings(struct WinContext *wc, struct ObprfDialog *dlg, UWORD mask) {
    struct CTAppData *ad = dlg ? dlg->od_Data : nullptr;
    if (!wc || !ad) return FALSE;
    busy(wc, true);
    // Taken before the objects are touched, as a plain comparison of the defaults with the
    // snapshot.
    const UWORD changedDefaults = obprf_ChangedDefaults(ad, &dlg->od_Snapshot, mask);
    struct ObjectSettings after;
    std::memcpy(&after, dlg->od_Exchange.ex_After, sizeof after);
    if ((changedDefaults & OBPRF_MASK(OBK_GRAPHICS)) && ((after.os_Flags & OSF_ALL) || dlg->od_ApplyAll))
        gob_app_SetAllPictureDisplay(ad, displayCode(ad->ad_Prefs.dp_PicPrefs.gp_Head.oh_Display));
    // default records that are put back after an object edit change nothing of the document
    bool changed = changedDefaults != 0 && dlg->od_KeepDefaults;
    // Without an active object the exchange is not consulted, and only the defaults can count as a
    // change.
    const bool objectChanged = dlg->od_Active && obprf_ExchangeChanged(&dlg->od_Exchange);
    if (objectChanged) {
        struct RenderContext *rc = ad->ad_Render;
        auto *drag = rc ? static_cast<struct DragState *>(rc->rc_DragState) : nullptr;
        if (gundo_BeginObjectChange(ad)) {   // declined: the objects stay as they were
            if (drag) drag->ds_Flags = 0;
            // The rectangles are added before and after the change, so the redraw covers both
            // where the objects were and where they are now.
            addSelected(ad, drag);
            mft_SetObjectParams(ad, &after);
            addSelected(ad, drag);
            struct Rect32 band;
            if (rc && gob_app_DamageArea(ad, &band)) rc_RedrawBand(rc, band.y, band.y + band.h, 1, band.x);
            changed = true;
        }
    }
    // When nothing changed, the insert caret is toggled, as on Cancel.
    if (changed) ctm_DocStatus(wc, DOCSTATUS_MODIFIED);
    else if (dlg->od_Active && ad->ad_CurTE) tcr_ToggleInsertCaret(ad->ad_CurTE);
    busy(wc, false);
    return changed ? TRUE : FALSE;
}

// Returns 0 after Save, 1 after Use and -1 on Cancel or when the dialog could not be set up.
LONG obprf_ObjectSettings(struct WinContext *window, ULONG command) {
    struct WinContext *wc = com_DocWindow(window);
    struct CTAppData *ad = wc ? static_cast<struct CTAppData *>(wc->wc_Data) : nullptr;
    if (!ad) return -1;
    const LONG active = gob_app_ActiveSettingsKind(ad);
    WORD tabs[OBPRF_MAXTABS];
    const WORD count = obprf_ChoosePages(command, WORD(active), gob_app_CountSelected(ad), tabs);
    if (count < 1) return -1;

    // The cleared memory matters, because the mask is built up by OR and the flags are expected to
    // start at zero.
    auto *dlg = static_cast<struct ObprfDialog *>(AllocVec(sizeof(struct ObprfDialog), MEMF_CLEAR));
    if (!dlg) return -1;
    dlg->od_Window = wc;
    dlg->od_Data = ad;
    dlg->od_Active = active > 0;
    // The position page has no default record and so gets no bit in the mask.
    for (WORD i = 0; i < count; i++)
        if (tabs[i] != OBPRF_POSITION_TAB) dlg->od_Mask |= UWORD(OBPRF_MASK(tabs[i]));
    // Has to come before the dialog runs, since pages write to the live records.
    obprf_SaveDefaults(ad, &dlg->od_Snapshot, dlg->od_Mask);
    struct TabbedPages *tp = tpg_Create(wc, count);
    if (!tp) {
        FreeVec(dlg);
        return -1;
    }
    // the tab titles of the pages shown and the dialog's title, as a table of this run
    CONST_STRPTR titles[OBPRF_MAXTABS + 4];
    // For two pages the table reads: section mark at 0, tabs at 1 and 2, second mark at 3, dialog
    // title at 4, null at 5. That makes count + 4 entries, the room the array allows for.
    WORD n = 0;
    titles[n++] = reinterpret_cast<CONST_STRPTR>("\x7FR");
    // Text 0 is the dialog's title, so a kind's tab title sits one above its number, and the
    // position tab uses text 7.
    for (WORD i = 0; i < count; i++) titles[n++] = text(tabs[i] == OBPRF_POSITION_TAB ? 7 : WORD(tabs[i] + 1));
    titles[n++] = reinterpret_cast<CONST_STRPTR>("\x7FT");
    titles[n++] = text(0);
    titles[n] = nullptr;
    tp->tpg_Current = 0;
    tp->tpg_ButtonStyle = ROWSTYLE_SAVE_USE_CANCEL;
    tp->tpg_DefaultButton = 0;
    tp->tpg_TitleTable = titles;
    tp->tpg_TitleSection = titles[0];
    tp->tpg_FirstTitle = 0;
    // Up to three tabs share one row; four or more are spread over two rows of three places.
    tp->tpg_TabsPerRow = count > 3 ? 3 : count;
    tp->tpg_TabRows = count > 3 ? 2 : 1;
    tp->tpg_Desc.rd_StringTable = titles;
    // This is the second section mark, behind the first mark and the count tab titles.
    tp->tpg_Desc.rd_Section = titles[count + 1];
    tp->tpg_Desc.rd_TitleIndex = 0;
    tpg_BlankPages(tp, count);
    for (WORD i = 0; i < count; i++) {
        struct TabPage *page = &tp->tpg_Pages[i];
        page->tp_Build = builderOf(tabs[i]);
        page->tp_UserData = dlg;
    }
    const UWORD r = com_DoModal(wc, &tp->tpg_Desc);
    // pages set up before another page failed never saw their free step
    for (WORD i = 0; i < count; i++)
        if (tp->tpg_Pages[i].tp_HookData && tp->tpg_Pages[i].tp_End) tp->tpg_Pages[i].tp_End(&tp->tpg_Pages[i]);
    // Freed only after the tp_End calls, which reach their data through these pages.
    tpg_Free(tp);
    LONG result = -1;
    if (r == REQ_CANCEL) {
        obprf_RestoreDefaults(ad, &dlg->od_Snapshot, dlg->od_Mask);
        if (dlg->od_Active && ad->ad_CurTE) tcr_ToggleInsertCaret(ad->ad_CurTE);
    } else {
        // Button 0 is Save; any other answer that is not Cancel counts as Use.
        result = r == 0 ? 0 : 1;
        if (result == 0) {
            busy(wc, true);
            obprf_StoreDefaults(wc, ad, dlg->od_Mask);
            busy(wc, false);
        }
        // Must be set before applying, which reads it. With an active object, Use means the edit
        // was for that object alone, so the defaults go back afterwards; Save, or having no
        // object, keeps them.
        dlg->od_KeepDefaults = !dlg->od_Active || result == 0;
        obprf_ApplySettings(wc, dlg, dlg->od_Mask);
        // Restoring any earlier would make the comparison in obprf_ApplySettings find no change.
        if (!dlg->od_KeepDefaults) obprf_RestoreDefaults(ad, &dlg->od_Snapshot, dlg->od_Mask);
    }
    FreeVec(dlg);
    return result;
}
