// The menu state before each display: the rules as one function of a state record, the record read from the
// window, and the outcome applied to the strip.
#include "app/menus.h"
#include "app/window.h"
#include "app/bases.h"

#include "objects/objdoc.h"
#include "objects/select.h"
#include "pending/objects.h"
#include "objects/tblcmd.h"
#include "pending/tables.h"
#include "sections/section.h"
#include "text/te.h"
#include "text/edit.h"
#include "text/textmodel.h"
#include "text/undo.h"

#include "plat/intuition.h"
#include "plat/stubs/qvshell.h"

#include <initializer_list>

namespace {

constexpr UWORD num(int menu, int item, int sub = NOSUB) { return UWORD(FULLMENUNUM(menu, item, sub)); }

// Collects the single item changes in order. Once MNU_MAX_CHANGES are stored, further ones are
// dropped silently, so a new rule may need a larger limit.
struct Out {
    MenuStateOut *o;
    void set(UWORD n, bool on) {
        if (o->mo_Count < MNU_MAX_CHANGES) o->mo_Changes[o->mo_Count++] = {n, UBYTE(on ? 1 : 0)};
    }
};

// The values are the menus' positions in the strip and go straight into the menu numbers, so the
// order here must follow the strip. kUser is 8, the number mnu_SetFKeyItems tests for.
enum { kProject, kEdit, kView, kSection, kLayout, kObjects, kTables, kTools, kUser };

// Which of the seven style lists the current section's kind uses.
int styleListOf(WORD type) {
    // The results index ms_StyleCounts, whose order is set by the list array in mnu_ReadState.
    // Type 8, for example, gives 1, the count of dp_IdxStylePrefs.
    switch (type) {
    case 0: return 3;
    case 3: return 2;
    case 4: return 6;
    case 6: return 4;
    case 7: return 5;
    case 8: return 1;
    default: return 0;   // title page, preface, main text
    }
}

} // namespace

// Works on the record alone and touches neither window nor strip, so a rule can be tried with a
// record filled by hand. An item for which no change is listed keeps the state it had.
extern "C" void mnu_ComputeState(const struct MenuState *s, struct MenuStateOut *o) {
    *o = {};
    Out out{o};
    const bool master = s->ms_EditPart != 0;
    // Without a text edit the caret mode means nothing, so ms_HasTE is tested as well.
    const bool select = s->ms_HasTE && s->ms_CaretMode == TCM_SELECT;
    const bool cellOrStory = (s->ms_TEFlags & 0x60) != 0;
    const bool mainText = s->ms_SectionType == 5;

    // Project, and Edit / Open Text Clip
    out.set(num(kEdit, 8), !master);
    out.set(num(kProject, 8), !master);
    out.set(num(kProject, 9), !master && s->ms_SectionCount == 1);

    // Edit
    out.set(num(kEdit, 0), s->ms_CanUndo);
    // With the text tool, or when ms_TableAttr10 is set, these items need selected text; otherwise
    // an active object is enough.
    const bool cut = (s->ms_TextTool || s->ms_TableAttr10) ? select : s->ms_ActiveKind != 0;
    for (int item : {2, 3, 5}) out.set(num(kEdit, item), cut);
    for (int item : {6, 11, 12}) out.set(num(kEdit, item), !s->ms_TableSelection);

    // View
    out.set(num(kView, 6), !master);
    out.set(num(kView, 7), !s->ms_ActiveEditing);
    // The marks follow the order of the menu items, not the values of ms_EditPart: part 0 marks
    // the first item, part 2 the second and part 1 the third. Other values mark none.
    o->mo_EditPartMarks = s->ms_EditPart == 0 ? 0x1 : s->ms_EditPart == 2 ? 0x2 : s->ms_EditPart == 1 ? 0x4 : 0;
    out.set(num(kView, 3), s->ms_LeftRightPages);

    // Section
    out.set(num(kSection, 2), s->ms_SectionCount > 1);
    for (int item : {9, 10, 11}) out.set(num(kSection, item), mainText);
    out.set(num(kSection, 5), s->ms_TextTool && !cellOrStory && mainText);
    // These two items need selected text in the main text, reached with the text tool or through
    // an edit whose flag 0x40 is set.
    const bool index = (s->ms_TextTool || (s->ms_TEFlags & 0x40)) && select && mainText;
    out.set(num(kSection, 6), index);
    out.set(num(kSection, 7), index);
    out.set(num(kSection, 3), s->ms_TextSectionCount > 1);

    // Layout
    auto groups = [&](bool on) {
        out.set(num(kLayout, 2), on);
        for (int item : {13, 14, 15, 16}) out.set(num(kLayout, item), on);
        out.set(num(kLayout, 19, 0), on);
        out.set(num(kLayout, 19, 1), on);
        out.set(num(kLayout, 20, 0), on);
        out.set(num(kLayout, 20, 1), on);
    };
    if (s->ms_TableAttr10) {
        out.set(num(kLayout, 4), !master);
        for (int item : {6, 7, 8, 9, 18}) out.set(num(kLayout, item), false);
        out.set(num(kLayout, 19, 2), false);
        out.set(num(kLayout, 19, 3), false);
        groups(!s->ms_TableSelection);
    } else {
        out.set(num(kLayout, 7), true);
        out.set(num(kLayout, 4), !master);
        out.set(num(kLayout, 19, 2), master);
        if (!master && !cellOrStory) {
            out.set(num(kLayout, 19, 3), true);
            // On only if the selection covers exactly one merge field, as
            // mnu_SelectionIsMergeField finds it.
            out.set(num(kLayout, 20, 2), s->ms_SelMergeField);
            out.set(num(kLayout, 18), !select);
        } else {
            out.set(num(kLayout, 19, 3), false);
            out.set(num(kLayout, 20, 2), false);
            out.set(num(kLayout, 18), false);
        }
        const WORD t = s->ms_SectionType;
        const bool paraKind = t == 1 || t == 2 || t == 5;
        // Types 1, 2 and 5 all use style list 0, the one whose count is tested for item 8. With
        // 255 styles the item is still on, with 256 it is off.
        out.set(num(kLayout, 6), s->ms_StyleCounts[styleListOf(t)] != 0);
        out.set(num(kLayout, 8), paraKind && s->ms_StyleCounts[0] <= 255);
        out.set(num(kLayout, 9), s->ms_ParaHasStyle);
        groups(true);
    }

    // Tools
    out.set(num(kTools, 6), !master);
    out.set(num(kTools, 7), !master);
    // Sorting needs a selection that starts and ends in different paragraphs.
    const bool sort = (s->ms_TextTool || s->ms_ActiveEditing) && select && s->ms_SelMultiPara;
    out.set(num(kTools, 8), sort);
    out.set(num(kTools, 9), sort);
    out.set(num(kTools, 4), !(s->ms_TEFlags & 0x20));
    out.set(num(kTools, 0), s->ms_SpellerOpen);

    // User
    if (!s->ms_HasArexx) {
        out.set(num(kUser, 0, 0), false);
        out.set(num(kUser, 0, 1), false);
    }

    // Objects
    ULONG bits = MNU_OBJECTS_MASK;
    const LONG kind = s->ms_ActiveKind;
    if (kind == 0) bits = 0;
    if (kind == 1 || kind == 7 || kind == 8) bits &= ~0xCUL;
    if (s->ms_SelFlag8000) bits &= ~0x40UL;
    if (s->ms_TextTool) bits = 0;
    o->mo_ObjectsEnabled = bits;
    out.set(num(kObjects, 15), kind != 7 && kind != 8);
    o->mo_SnapMarks = s->ms_SnapFlags & 0x3;

    // Tables
    out.set(num(kTables, 2), s->ms_TableActive);
    out.set(num(kTables, 3), s->ms_TableActive);
    out.set(num(kTables, 4), s->ms_TableAttrC);
    out.set(num(kTables, 5), s->ms_TableAttrD);
}

// Returns 1 only if the selection matches one merge run exactly. te_CaretFrom must be the earlier
// end and its Attr must name the run itself; a selection one character short or long gives 0.
extern "C" WORD mnu_SelectionIsMergeField(struct te *te) {
    if (!te || te->te_CaretMode != TCM_SELECT) return 0;
    const TextCaret &a = te->te_CaretFrom, &b = te->te_CaretTo;
    if (!a.Para || a.Para != b.Para || a.Attr < 0) return 0;
    const struct DataStream &runs = a.Para->tpAttrs;
    const LONG count = LONG(runs.DataLength / sizeof(struct TextAttr));
    // The run index is checked against the stored data before the runs are read, so a stale or
    // empty run table gives 0.
    if (!runs.Data || a.Attr >= count) return 0;
    const auto *run = reinterpret_cast<const struct TextAttr *>(runs.Data);
    // Runs store only lengths, so the start is the sum of those before. With lengths 5, 8 and 3
    // and Attr 1, the run starts at 5 and ends at 13, and the selection must go from 5 to 13.
    LONG start = 0;
    for (LONG i = 0; i < a.Attr; i++) start += run[i].Len;
    // the selection is the run: from its first character to its end
    return run[a.Attr].Mode == TAM_MERGE && a.DataOff == start && b.DataOff == start + run[a.Attr].Len &&
           run[a.Attr].Len > 0;
}

// Needs wc_Data to be set, which mnu_UpdateMenus checks. Clearing the record first lets the text
// fields below stay 0 when there is no current text edit.
extern "C" void mnu_ReadState(struct WinContext *wc, struct MenuState *s) {
    *s = {};
    auto *ad = static_cast<struct CTAppData *>(wc->wc_Data);
    s->ms_EditPart = ad->ad_EditPart;
    s->ms_TextTool = ad->ad_ObjectMode == 0;
    struct te *te = ad->ad_CurTE;
    s->ms_HasTE = te != nullptr;
    s->ms_CaretMode = te ? te->te_CaretMode : -1;
    if (te) {
        s->ms_TEFlags = te->te_Flags & 0x60;
        s->ms_SelMultiPara = te->te_CaretFrom.Para != te->te_CaretTo.Para;
        s->ms_SelMergeField = mnu_SelectionIsMergeField(te);
        s->ms_ParaHasStyle = te->te_CaretFrom.Para && te->te_CaretFrom.Para->tpStyleId != 0;
    }
    s->ms_SectionCount = ad->ad_SectionCount;
    s->ms_TextSectionCount = ad->ad_TextSectionCount;
    // Without a current section the rules for type 5, the main text, apply.
    s->ms_SectionType = ad->ad_CurSection ? ad->ad_CurSection->sec_Type : 5;
    const struct DocPrefsArea &p = ad->ad_Prefs;
    // The order here is what styleListOf's numbers refer to; changing one means changing the
    // other.
    const struct PrefList *lists[7] = {&p.dp_StylePrefs,    &p.dp_IdxStylePrefs, &p.dp_TofCStylePrefs, &p.dp_OLStylePrefs,
                                       &p.dp_FNStylePrefs, &p.dp_BibStylePrefs, &p.dp_TofIStylePrefs};
    for (int i = 0; i < 7; i++) s->ms_StyleCounts[i] = lists[i]->pl_Count;
    s->ms_LeftRightPages = p.dp_PgePrefs.pg_Pages == 1;
    s->ms_SnapFlags = UBYTE(ad->ad_GuideFlags & (GUIDEF_SNAP | GUIDEF_SHOW));
    s->ms_SpellerOpen = SbSpellBase != nullptr;
    s->ms_HasArexx = wc->wc_RexxHost != nullptr;
    s->ms_ActiveKind = gob_app_ActiveSettingsKind(ad);
    s->ms_ActiveEditing = gob_app_ActiveIsEditing(ad);
    s->ms_TableActive = gob_app_IsTableActive(ad);
    s->ms_TableAttr10 = gob_app_TableAttr10(ad);
    s->ms_TableSelection = gob_app_TableSelection(ad);
    s->ms_TableAttrC = gob_app_TableAttrC(ad);
    s->ms_TableAttrD = gob_app_TableAttrD(ad);
    s->ms_SelFlag8000 = gob_app_SelectionHasFlag8000(ad);
    s->ms_CanUndo = und_CanUndo(ad) != 0;
}

// Does nothing without a window. Single items are switched through the window, while the groups of
// marks and the object items go through the menu handle and are skipped when there is none.
extern "C" void mnu_ApplyState(struct WinContext *wc, const struct MenuStateOut *o) {
    auto *ad = static_cast<struct CTAppData *>(wc->wc_Data);
    struct Window *w = wc->wc_Window;
    if (!w) return;
    for (UWORD i = 0; i < o->mo_Count; i++) {
        if (o->mo_Changes[i].mc_On) OnMenu(w, o->mo_Changes[i].mc_Number);
        else OffMenu(w, o->mo_Changes[i].mc_Number);
    }
    if (!ad->ad_MenuHandle) return;
    SetMenuItemsChecked(ad->ad_MenuHandle, MNU_EDITPART_FIRST, 3, 0xFFFFFFFFUL, o->mo_EditPartMarks);
    SetMenuItemsEnabled(ad->ad_MenuHandle, MNU_OBJECTS_FIRST, 11, MNU_OBJECTS_MASK, o->mo_ObjectsEnabled);
    SetMenuItemsChecked(ad->ad_MenuHandle, MNU_SNAP_FIRST, 2, 0xFFFFFFFFUL, o->mo_SnapMarks);
}

// Runs only for MENUHOT, the code Intuition sends when this window's own menu is about to open. It
// reads the state, works out the changes and applies them, so the menu appears up to date.
extern "C" void mnu_UpdateMenus(struct WinContext *wc, struct IntuiMessage *im) {
    if (!wc || !wc->wc_Data || !im || im->Code != MENUHOT) return;
    auto *ad = static_cast<struct CTAppData *>(wc->wc_Data);
    // a table cell or story frame being edited is the current text edit meanwhile
    struct te *cell = nullptr, *saved = nullptr;
    // Must come before mnu_ReadState, which takes the text edit from ad_CurTE. The matching leave
    // call below gets the same two pointers to undo the switch, so no return may be put between
    // them.
    tblcmd_EnterCellTE(ad, &cell, &saved);
    struct MenuState s;
    mnu_ReadState(wc, &s);
    struct MenuStateOut o;
    mnu_ComputeState(&s, &o);
    mnu_ApplyState(wc, &o);
    tblcmd_LeaveCellTE(ad, cell, saved);
}
