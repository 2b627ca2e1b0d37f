// The page-number flag of a text edit and the hooks every section text edit calls on caret moves and edits.
#include "sections/sections.h"

#include "app/docstatus.h"
#include "app/window.h"
#include "gui/guistate.h"
#include "text/te.h"

#include "gui/bar.h"
#include "pending/proofing.h"
#include "sections/ptab.h"
#include "stories/storycmds.h"

namespace {
struct CTAppData *dataOf(struct WinContext *wc) { return wc ? static_cast<struct CTAppData *>(wc->wc_Data) : nullptr; }
}

// The flag is worked out afresh from the runs, so it falls back to 0 once the last page-number run
// is gone.
extern "C" void dtf_HasPageNumberField(struct te *te) {
    if (!te) return;
    UBYTE found = 0;
    // The inner break leaves only the runs of one paragraph, so found has to end the walk over the
    // paragraphs as well.
    for (struct MinNode *n = te->te_Paras.mlh_Head; n->mln_Succ && !found; n = n->mln_Succ) {
        auto *p = reinterpret_cast<struct TextPara *>(n);
        const struct TextAttr *runs = TA_ARRAY(p);
        for (LONG i = 0; i < TA_COUNT(p); ++i)
            if (runs[i].Mode == TAM_PAGE) {
                found = 1;
                break;
            }
    }
    te->te_HasPageField = found;
}

extern "C" void dtf_CaretHook(struct WinContext *wc, struct te *te) {
    struct CTAppData *ad = dataOf(wc);
    if (!ad) return;
    if (te) {
        struct TextCaret *c = &te->te_CaretFrom;
        if ((te->te_Flags & TEF_STORY) && c->Line) stg_SetFrame(te, c->Line->tlFrame);
        // Pending attributes belong to the place the caret has left; with the pointer null,
        // dtf_InsertFieldRun takes the look of the run at the caret instead.
        te->te_PendingPtr = nullptr;
        // ad_CurPara remembers the caret's paragraph between calls, so a move inside one paragraph
        // and a move into another can ask for different GUI refreshes.
        if (c->Para == ad->ad_CurPara) {
            com_FixGUI(wc, 1, 2);
        } else {
            ad->ad_CurPara = c->Para;
            com_FixGUI(wc, 15, 7);
        }
    }
    ad->ad_ViewScrolled = 0;   // the status display follows the caret again
    ptab_Relayout(wc);
    bar_UpdateStatus(wc, 7, 1);
    sp_StartAtCaret(wc);
}

extern "C" void dtf_EditHook(struct WinContext *wc, struct te *te) {
    struct CTAppData *ad = dataOf(wc);
    if (!ad) return;
    ad->ad_ViewScrolled = 0;
    if (te && te->te_CaretFrom.Para) te->te_CaretFrom.Para->tpFlags &= UWORD(~TPF_EDITED);
    ctm_DocStatus(wc, DOCSTATUS_MODIFIED);
}
