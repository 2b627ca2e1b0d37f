// Going to, showing, regenerating and deleting sections: what the section commands and menus do.
#include "sections/sections.h"
#include "sections/secintern.h"

#include "app/loctables.h"
#include "app/window.h"
#include "graphics/render.h"
#include "gui/guistate.h"
#include "gui/msgreq.h"
#include "text/edit.h"
#include "text/tdraw.h"
#include "text/te.h"
#include "text/teda.h"

#include "sections/endnotes.h"
#include "sections/index.h"
#include "sections/generate.h"
#include "objects/select.h"
#include "pending/objects.h"
#include "styles/rulers.h"
#include "stories/storycmds.h"
#include "pending/styles.h"

#include "plat/calllog.h"
#include "plat/stubs/qvshell.h"

namespace {

constexpr WORD kProcessingError = 18;
constexpr WORD kCantCreate = 19;
constexpr WORD kCantChange = 20;
constexpr WORD kCantUpdate = 21;
constexpr ULONG kEditingTextFrame = 0x2000;   // render context: a text frame's editing was ended

struct CTAppData *dataOf(struct WinContext *wc) { return wc ? static_cast<struct CTAppData *>(wc->wc_Data) : nullptr; }

bool tabStripShown(const struct CTAppData *ad) { return ad->ad_Prefs.dp_DispPrefs.dsp_ClickTabs != 0; }

// Tells the window of a change through the current text's hook; without a current text or a hook
// nothing happens.
void changed(struct WinContext *wc, struct CTAppData *ad) {
    if (ad->ad_CurTE && ad->ad_CurTE->te_DirtyHook) ad->ad_CurTE->te_DirtyHook(wc);
}

// Puts a new main section, made last, beside the current main section (numbered `current`): after it for
// SECTPOS_AFTER, else before it; the main sections from there on move up by one.
void placeMain(struct CTAppData *ad, struct Section *sec, WORD current, WORD position) {
    // With main sections 0 to 2, a new one numbered 3 and current 1, SECTPOS_AFTER gives place 2
    // and two steps back, from the new section over 2 to 1. Old 2 becomes 3 and the new section
    // goes in after 1.
    const WORD place = WORD(current + (position == SECTPOS_AFTER ? 1 : 0));
    LONG steps = LONG(sec->sec_Number) - place + 1;
    if (steps < 1) return;   // it is the last already
    struct Node *after = &sec->sec_Node;
    // The list header has a null ln_Pred, so the walk can end on it but not pass it; inserting
    // after the header puts the section first.
    for (; steps > 0 && after->ln_Pred; --steps) after = after->ln_Pred;
    // Off the list before the shift, or its own new number would be moved up with the others.
    Remove(&sec->sec_Node);
    sec->sec_Number = place;
    sect_ShiftNumbers(ad, SECT_MAIN, place, 1);
    Insert(&ad->ad_Sections, &sec->sec_Node, after);
}

// The body's endnotes go with a main-text section; the later markers close the gap. True when some went.
bool removeEndnotes(struct CTAppData *ad, struct Section *sec) {
    struct te *te = sec->sec_main;
    if (!te || !te->te_Paras.mlh_Head || !te->te_Paras.mlh_Head->mln_Succ) return false;
    // The two carets span the whole body, from the first paragraph's start to the last one's end,
    // so that every marker in it is counted.
    struct TextCaret from = {}, to = {};
    from.Para = reinterpret_cast<struct TextPara *>(te->te_Paras.mlh_Head);
    to.Para = reinterpret_cast<struct TextPara *>(te->te_Paras.mlh_TailPred);
    to.DataOff = TP_CHARS(to.Para);
    to.Attr = WORD(TA_COUNT(to.Para) > 0 ? TA_COUNT(to.Para) - 1 : 0);
    LONG first = 0;
    const LONG count = en_CountMarkers(te, &from, &to, &first);
    if (count <= 0) return false;
    en_RemoveEntries(ad, first, count);
    struct Node *next = sec->sec_Node.ln_Succ;
    // A node without a successor is the list's tail part: no section follows, so no later markers
    // need new numbers.
    if (next && next->ln_Succ) {
        struct Section *n = sect_OfNode(next);
        struct EndnotePos pos = {};
        pos.ep_Node = next;
        pos.ep_Section = n;
        pos.ep_TE = n->sec_main;
        pos.ep_Para = n->sec_main && n->sec_main->te_Paras.mlh_Head->mln_Succ
                          ? reinterpret_cast<struct TextPara *>(n->sec_main->te_Paras.mlh_Head)
                          : nullptr;
        // Renumbering starts in the section after this one, by minus the number of notes removed:
        // three notes gone gives -3.
        en_RenumberMarkers(ad, &pos, WORD(-count), -1);
    }
    return true;
}

// Both ends of the caret get the same position. Paragraph, line and run pointers become null when
// the text has no paragraphs or no lines yet.
void caretToStart(struct te *te) {
    struct TextCaret &c = te->te_CaretFrom;
    c.Para = te->te_Paras.mlh_Head->mln_Succ ? reinterpret_cast<struct TextPara *>(te->te_Paras.mlh_Head) : nullptr;
    c.Line = te->te_Lines.mlh_Head->mln_Succ ? reinterpret_cast<struct TextLine *>(te->te_Lines.mlh_Head) : nullptr;
    c.DataOff = 0;
    c.Attr = 0;
    c.AttrPtr = c.Para ? TA_ARRAY(c.Para) : nullptr;
    te->te_CaretTo = c;
    te->te_CaretMode = TCM_INSERT;
}

} // namespace

void sect_ResetPrintRange(struct CTAppData *ad) {
    ad->ad_Print.pr_Range = 0;
    ad->ad_Print.pr_First = -1;
    ad->ad_Print.pr_Last = -1;
}

// Builds the new text in the emptied text edit while the old one is kept in `saved`, so that a
// failed build can put the old text back. Written sections count as success and are left
// untouched.
extern "C" LONG sect_Regenerate(struct WinContext *wc, struct CTAppData *ad, WORD report) {
    struct Section *sec = ad ? ad->ad_CurSection : nullptr;
    if (!sec || !sec->sec_main) return 0;
    LONG (*build)(struct WinContext *, struct TextPara *) = nullptr;
    switch (sec->sec_Type) {
    case SECT_OUTLINE: build = outl_BuildSection; break;
    case SECT_TOC: build = toc_BuildSection; break;
    case SECT_TOI: build = toi_BuildSection; break;
    case SECT_ENDNOTE: build = en_BuildSection; break;
    case SECT_BIB: build = bib_BuildSection; break;
    case SECT_INDEX: build = idx_BuildSection; break;
    default: return 1;   // a written section has nothing to rebuild: its text stays
    }
    struct te *te = sec->sec_main;
    struct MPSavedState saved;
    com_SaveMPVals(te, &saved);
    // NewList resets just the list headers. The old paragraphs stay chained to one another and are
    // reached from here on through `saved`.
    NewList(reinterpret_cast<struct List *>(&te->te_Paras));
    NewList(reinterpret_cast<struct List *>(&te->te_Lines));
    if (te->teTopValPtr) *te->teTopValPtr = 0;
    te->te_SavedTop = 0;
    // The old first paragraph serves as the generator's model, so the old text must outlive this
    // call.
    const LONG ok = build(wc, saved.mps_FirstPara);
    if (ok) {
        // a caret the generator left in the old text goes to the new text's start
        bool stale = false;
        // The old chain is walked before it is freed, and up to its saved last paragraph at most.
        // A caret the generator has already put into the new text is not moved.
        for (struct TextPara *p = saved.mps_FirstPara; p && !stale; p = reinterpret_cast<struct TextPara *>(p->tp_Node.mln_Succ)) {
            stale = te->te_CaretFrom.Para == p || te->te_CaretTo.Para == p;
            if (p == saved.mps_LastPara) break;
        }
        com_FreeMPSaved(te, &saved);
        if (stale) caretToStart(te);
        return ok;
    }
    com_RestMPVals(te, &saved);
    if (report) com_ShowErr(wc, kProcessingError, kCantUpdate);
    return 0;
}

// The section may be given by pointer, by place, or by type and number together. Modes 1 and 2
// also rebuild a generated section; if that fails, 0 is returned although the section is already
// current.
extern "C" LONG sect_Show(struct WinContext *wc, struct Section *section, WORD type, WORD number, WORD index, WORD,
                          WORD mode, WORD report) {
    struct CTAppData *ad = dataOf(wc);
    if (!ad) return 0;
    rul_EraseCaretMarks(wc, ad);
    // Type and number must both be given, because sect_Find takes a negative one as a wildcard and
    // would settle for the first match.
    if (!(section || index >= 0 || (type >= 0 && number >= 0)) || !sect_Select(ad, type, number, section, index)) {
        if (report) com_ShowErr(wc, kProcessingError, kCantChange);
        return 0;
    }
    teda_ChangeTE2(wc, EDITPART_BODY, 0, tabStripShown(ad) ? 0 : 1);
    LONG result = 1;
    if ((mode == 1 || mode == 2) && SECT_IS_GENERATED(ad->ad_CurSection->sec_Type)) {
        result = sect_Regenerate(wc, ad, report);
        // A rebuilt text may fill a different number of pages.
        sect_NumberPages(ad);
    }
    sect_ResetPrintRange(ad);
    return result;
}

// For SECT_MAIN this adds a new section; for the other types it goes to the single section
// numbered 0, making it if needed.
extern "C" LONG sect_GoTo(struct WinContext *wc, struct CTAppData *ad, WORD type, WORD mode, WORD report,
                          CONST_STRPTR name, WORD position) {
    rt_ReportCall("sect_GoTo", 0, IPTR(type), IPTR(mode), IPTR(position));
    if (!wc || !ad || type < 0 || type > SECT_INDEX) return 0;
    struct Section *cur = ad->ad_CurSection;
    // Taken before sect_Create, which makes the new section current; the same holds for curNumber.
    const bool move = type == SECT_MAIN && cur && cur->sec_Type == SECT_MAIN && position != SECTPOS_END;
    const WORD curNumber = cur ? cur->sec_Number : 0;
    // Main sections are numbered from 0 without gaps, so their count is the first free number.
    const WORD number = type == SECT_MAIN ? ad->ad_TextSectionCount : 0;
    struct Section *sec = sect_Create(wc, type, number, nullptr, name);
    if (!sec) {
        if (report) com_ShowErr(wc, kProcessingError, kCantCreate);
        return 0;
    }
    LONG ok = 1;
    if (!(type == SECT_MAIN && number == 0)) {
        // The current text edit is put back after the new section's texts are set up; the switch
        // itself is left to sect_Show.
        struct te *keep = ad->ad_CurTE;
        teda_resetTEs(wc, ad, sec);
        ok = teda_buildTEs(ad, sec);
        ad->ad_CurTE = keep;
    }
    if (ok) {
        if (move) placeMain(ad, sec, curNumber, position);
        sect_NumberPages(ad);
        // Looked up by type and number, since placeMain may have moved the section and the place
        // stored by sect_Create no longer fits.
        ok = sect_Show(wc, nullptr, sec->sec_Type, sec->sec_Number, -1, 0, mode, 1);
    }
    if (ok) {
        com_FixGUI(wc, 0, 32);
        com_FixGUI(wc, 3, 7);
        changed(wc, ad);
        if (tabStripShown(ad)) {
            UpdateWindowScrollers(wc);
            rul_DrawRulers(wc, ad);
        }
    }
    sect_ResetPrintRange(ad);
    return ok;
}

// Commands 149 to 154 follow the table's order, so 152 gives the endnotes; any other command gives
// the outline. Mode 2 has the section rebuilt on arrival.
extern "C" LONG sect_GoToGenerated(struct WinContext *wc, struct CTAppData *ad, ULONG command) {
    static const WORD types[6] = {SECT_OUTLINE, SECT_TOC, SECT_TOI, SECT_ENDNOTE, SECT_BIB, SECT_INDEX};
    const WORD type = command >= 149 && command <= 154 ? types[command - 149] : SECT_OUTLINE;
    return sect_GoTo(wc, ad, type, 2, 1, nullptr, -1);
}

// An index of -1 lets the user choose. `quiet` skips both the confirmation and the closing
// message.
extern "C" LONG sect_DeleteCmd(struct WinContext *wc, struct CTAppData *ad, LONG index, WORD quiet) {
    if (!wc || !ad) return 0;
    if (index == -1) {
        WORD row = -1;
        if (!sect_ChooserDialog(wc, 54, &row)) return 0;
        index = row;
    }
    bool deleted = false;
    // OK is the first button, Cancel the second
    if (quiet || rq_EasyRequest(wc, 2, 1, 0, 1, AppStrings, reinterpret_cast<CONST_STRPTR>("BUTTONTEXT"),
                                reinterpret_cast<CONST_STRPTR>("MISC"), 0, 0) == 0) {
        if (wc->wc_Window) SetBusyPointer(wc->wc_Window);
        // the delete chooser leaves the only main section out: its rows from there on are one place further
        struct Section *sec = index >= 0 && index < ad->ad_SectionCount ? sect_Find(ad, -1, -1, WORD(index), nullptr, nullptr)
                                                                        : nullptr;
        // If the only main section stands at place 1, chooser row 0 is place 0, but row 1 is place
        // 2.
        if (sec && ad->ad_TextSectionCount == 1 && sec->sec_Type >= SECT_MAIN) {
            ++index;
            sec = index < ad->ad_SectionCount ? sect_Find(ad, -1, -1, WORD(index), nullptr, nullptr) : nullptr;
        }
        if (sec && sec->sec_Type == SECT_MAIN && ad->ad_TextSectionCount <= 1) sec = nullptr;
        bool go = sec != nullptr, redraw = false;
        // The window must leave the section before its text edits are disposed of; if sect_Show
        // fails, nothing is deleted.
        if (go && sec == ad->ad_CurSection) {
            if (stg_ActiveStoryAttr3(ad)) {
                gob_app_DeselectAll(ad);
                if (ad->ad_Render) ad->ad_Render->rc_Flags |= kEditingTextFrame;
            }
            // Main section 0 gives way to the section after it, others to the one before. Place 3
            // goes to 2, and place 0 of another type gives -1 and so goes to 1.
            LONG neighbour = sec->sec_Type == SECT_MAIN && sec->sec_Number == 0 ? index + 1 : index - 1;
            if (neighbour < 0) neighbour = 1;
            go = sect_Show(wc, nullptr, -1, -1, WORD(neighbour), 0, 0, 1) != 0;
        } else if (go) {
            redraw = true;
        }
        if (go) {
            struct Section *cur = ad->ad_CurSection;
            // Type and number are copied because sect_Delete frees the section before they are
            // used again.
            const bool main = sec->sec_Type == SECT_MAIN;
            const WORD number = sec->sec_Number;
            // Runs while the section's text and its successor can still be reached. removeEndnotes
            // stands before the tests of `cur` so that it is not skipped by them; these just
            // decide whether the shown text is a later section whose markers changed.
            if (sec->sec_Type >= SECT_MAIN && removeEndnotes(ad, sec) && cur && cur->sec_Type == sec->sec_Type &&
                UWORD(cur->sec_Number) > UWORD(number))
                redraw = true;
            sect_Delete(ad, SECTDEL_ONE, sec);
            // Closes the gap: with main section 1 of 0 to 3 deleted, 2 and 3 become 1 and 2.
            if (main) sect_ShiftNumbers(ad, SECT_MAIN, WORD(number + 1), -1);
            // The kept section may now have another number and place, so it is looked up afresh to
            // renew ad_CurSectionIndex.
            if (cur) sect_Select(ad, -1, -1, cur, -1);
            sect_NumberPages(ad);
            if (redraw && ad->ad_CurTE) {
                tei_Redraw(ad->ad_CurTE);
                changed(wc, ad);
            }
            sect_ResetPrintRange(ad);
            deleted = true;
        }
        if (wc->wc_Window) ClearBusyPointer(wc->wc_Window);
    }
    if (!deleted && !quiet)
        rq_EasyRequest(wc, 1, 1, 0, 1, AppStrings, reinterpret_cast<CONST_STRPTR>("BUTTONTEXT"),
                       reinterpret_cast<CONST_STRPTR>("MISC"), 0, 1);
    com_FixGUI(wc, 2, 33);
    UpdateWindowScrollers(wc);
    return deleted ? 1 : 0;
}
