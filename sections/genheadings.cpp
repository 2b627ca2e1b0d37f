// The headings the contents and the outline list: the first lines of styled paragraphs whose style gives a
// level, gathered into the window's pool and handed to the section's writer.
#include "gencommon.h"

#include "styles/styles.h"

namespace gen {

LONG CollectHeadings(struct CTAppData *ad, SectionWalked walked, StyleLevel level, struct GenHeading *out, LONG room) {
    LONG n = 0;
    for (struct Node *node = ad->ad_Sections.lh_Head; node && node->ln_Succ; node = node->ln_Succ) {
        struct Section *sec = SectionOf(node);
        if (!walked(sec)) continue;
        // the body and its story flows; a walk is always finished, so that each flow loses its mark
        struct TextEditWalk walk = {};
        walk.tw_Doc = ad;
        walk.tw_Section = sec;
        walk.tw_Flags = TWF_MAINONLY;
        for (struct te *te = sty_NextTextEdit(&walk); te; te = sty_NextTextEdit(&walk)) {
            struct TextLine *before = nullptr;
            for (struct MinNode *l = te->te_Lines.mlh_Head; l && l->mln_Succ; l = l->mln_Succ) {
                auto *line = reinterpret_cast<struct TextLine *>(l);
                struct TextPara *p = line->tlPara;
                const bool first = p && !(before && before->tlPara == p) && p->tpStyleId && TP_CHARS(p) >= 1;
                before = line;
                if (!first) continue;
                const struct NewStyle *s = sect_StyleByNumber(sect_StyleList(ad, sec->sec_Type), p->tpStyleId);
                const WORD found = s ? level(s) : 0;
                if (!found) continue;
                if (out) {
                    if (n >= room) {
                        while (sty_NextTextEdit(&walk)) {}
                        return n;
                    }
                    out[n] = GenHeading{line, sec, found};
                }
                ++n;
            }
        }
    }
    return n;
}

LONG BuildFromHeadings(struct WinContext *wc, struct TextPara *model, SectionWalked walked, StyleLevel level,
                       HeadingWriter write) {
    struct CTAppData *ad = DocOf(wc);
    if (!ad) return 0;
    Busy busy(wc);
    const LONG count = CollectHeadings(ad, walked, level, nullptr, 0);
    struct GenHeading *headings = nullptr;
    if (count > 0) {
        headings = static_cast<struct GenHeading *>(AllocPoolArray(&wc->wc_GUI.gui_Pool, sizeof *headings, ULONG(count)));
        if (!headings) return 0;
    }
    const LONG filled = headings ? CollectHeadings(ad, walked, level, headings, count) : 0;
    const LONG ok = write(wc, headings, filled, model);
    if (ok) gen_Finish(wc, Body(ad));
    if (headings) FreePoolMem(&wc->wc_GUI.gui_Pool, headings);
    return ok;
}

} // namespace gen
