// Re-applying styles after their definitions changed: every paragraph marked TPF_RESTYLE in the sections of one
// style kind takes its style again, looked up in its own section's list; then the view is brought up to date.
#include "styles/styles.h"
#include "styles/formats.h"

#include "app/doclife.h"
#include "app/window.h"
#include "gui/guistate.h"
#include "objects/dob.h"
#include "objects/tblcmd.h"
#include "prefs/records.h"
#include "sections/section.h"
#include "sections/sections.h"
#include "text/edit.h"
#include "text/tdraw.h"
#include "text/te.h"
#include "text/textmodel.h"

#include "plat/stubs/qvshell.h"

#include <cstddef>
#include <vector>

namespace {

struct Section *sectionOf(struct Node *n) {
    return reinterpret_cast<struct Section *>(reinterpret_cast<UBYTE *>(n) - offsetof(struct Section, sec_Node));
}

// Each style's font is made usable once in a pass, before its first application.
class Fonts {
public:
    Fonts(struct WinContext *wc, struct CTAppData *ad) : wc_(wc), ad_(ad) {}
    bool usable(struct NewStyle *style) {
        for (const auto &e : seen_)
            if (e.style == style) return e.ok;
        const bool ok = sty_OpenStyleFont(wc_, ad_, &style->ns_Type) != 0;
        seen_.push_back({style, ok});
        return ok;
    }
private:
    struct Entry {
        struct NewStyle *style;
        bool ok;
    };
    struct WinContext *wc_;
    struct CTAppData *ad_;
    std::vector<Entry> seen_;
};

struct Pass {
    struct WinContext *wc;
    struct CTAppData *ad;
    Fonts fonts;
    bool failed = false;      // an application failed: no more re-styling, marks still cleared
    bool fontFailed = false;  // a style's font could not be made usable: its paragraphs keep their look
    bool changed = false;     // a paragraph took its style again
};

void reapplyIn(Pass &pass, struct TextEditWalk &walk, struct te *te, struct PrefList *list) {
    struct TextPara *first = nullptr, *last = nullptr;
    WORD previous = -1;
    struct NewStyle *style = nullptr;
    for (struct MinNode *n = te->te_Paras.mlh_Head; n && n->mln_Succ; n = n->mln_Succ) {
        auto *p = reinterpret_cast<struct TextPara *>(n);
        if (!p->tpStyleId || !(p->tpFlags & TPF_RESTYLE)) continue;
        p->tpFlags &= UWORD(~TPF_RESTYLE);
        if (pass.failed) continue;
        if (p->tpStyleId != previous) {
            previous = p->tpStyleId;
            style = sty_FindInList(list, previous, STYFIND_NUMBER);
        }
        if (!style) continue;
        if (!pass.fonts.usable(style)) {
            pass.fontFailed = true;
            continue;
        }
        if (!first) first = p;
        last = p;
        if (!sty_ApplyToPara(pass.wc, p, style)) pass.failed = true;
    }
    if (!first) return;
    pass.changed = true;
    dw_UpdateView(pass.ad, te, first, last, 0, 0);
    if (te->teTopValPtr) te->te_SavedTop = *te->teTopValPtr;
    if ((te->te_Flags & TEF_STORY) && walk.tw_Member) {
        struct { ULONG MethodID; } trim = {STORYM_TRIMFRAMES};
        DoShellMethodA(walk.tw_Member, &trim);
    }
    if ((te->te_Flags & TEF_GREW) && te->te_Owner) {
        struct te *linked = te->te_Owner;
        dw_UpdateView(pass.ad, linked, reinterpret_cast<struct TextPara *>(linked->te_Paras.mlh_Head), nullptr, 0, 0);
        te->te_Flags &= ~ULONG(TEF_GREW);
    }
}

} // namespace

extern "C" LONG sty_ReapplyChanged(struct WinContext *wc, WORD kind) {
    auto *ad = wc ? static_cast<struct CTAppData *>(wc->wc_Data) : nullptr;
    if (!ad) return 0;
    struct Window *window = wc->wc_Window;
    if (window) SetBusyPointer(window);
    struct te *current = ad->ad_CurTE;
    // the scroll position is kept in the text edit while the others are laid out
    const LONG top = current && current->teTopValPtr ? *current->teTopValPtr : 0;
    if (current) current->te_SavedTop = top;

    Pass pass{wc, ad, Fonts(wc, ad)};
    // each section's own list: the current section and the window's text edits stay as they are
    for (struct Node *n = ad->ad_Sections.lh_Head; n && n->ln_Succ; n = n->ln_Succ) {
        struct Section *sec = sectionOf(n);
        if (!sect_IsStyleKindOfSection(sec, kind)) continue;
        struct PrefList *list = sect_StyleList(ad, sec->sec_Type);
        struct TextEditWalk walk = {};
        walk.tw_Doc = ad;
        walk.tw_Section = sec;
        while (struct te *te = sty_NextTextEdit(&walk)) reapplyIn(pass, walk, te, list);
    }

    ad->ad_CurTE = current;
    // nothing took a style again: nothing on the screen changed either
    if (pass.changed && current && ad->ad_CurSection && sect_IsStyleKindOfSection(ad->ad_CurSection, kind)) {
        if (current->teTotHtPtr) *current->teTotHtPtr = te_TotalHeight(current);
        if (current->teTopValPtr) *current->teTopValPtr = top;
        current->te_SavedTop = top;
        UpdateWindowScrollers(wc);
        tdr_UpdateRect(current, current->teRect, 2);
        struct te *cell = nullptr, *saved = nullptr;
        tblcmd_EnterCellTE(ad, &cell, &saved);
        com_FixGUI(wc, 15, 7);
        tblcmd_LeaveCellTE(ad, cell, saved);
        if (current->te_CaretMode != TCM_SELECT) tcr_ToggleInsertCaret(current);
    }
    if (window) ClearBusyPointer(window);
    return !pass.failed && !pass.fontFailed;
}
