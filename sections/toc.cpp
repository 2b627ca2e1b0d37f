// The table of contents: every paragraph whose style carries a contents level, in the bodies of the sections
// after the table of contents, becomes an entry of its text, a right tab with a leader and its page number.
#include "sections/generate.h"
#include "sections/sections.h"
#include "gencommon.h"

#include "app/window.h"
#include "fileio/plaintext.h"
#include "text/te.h"

#include "plat/stubs/qvshell.h"

#include <cstring>

namespace {

// A heading of the contents: the first line of a paragraph with a style and a character, whose style in its
// section type's list carries a contents level.
WORD contentsLevel(struct CTAppData *ad, struct Section *sec, struct TextLine *line, struct TextLine *before) {
    struct TextPara *p = line->tlPara;
    if (!p || (before && before->tlPara == p) || !p->tpStyleId || TP_CHARS(p) < 1) return 0;
    const struct NewStyle *s = sect_StyleByNumber(sect_StyleList(ad, sec->sec_Type), p->tpStyleId);
    return s ? WORD(s->ns_TocStyle) : 0;
}

// Walks the headings; with an array, fills at most `room` records. The number found.
LONG collect(struct CTAppData *ad, struct GenHeading *out, LONG room) {
    LONG n = 0;
    for (struct Node *node = ad->ad_Sections.lh_Head; node && node->ln_Succ; node = node->ln_Succ) {
        struct Section *sec = gen::SectionOf(node);
        if (sec->sec_Type <= SECT_TOC) continue;
        for (struct te *te = gen_NextTextEdit(sec, nullptr); te; te = gen_NextTextEdit(sec, te)) {
            struct TextLine *before = nullptr;
            for (struct MinNode *l = te->te_Lines.mlh_Head; l && l->mln_Succ; l = l->mln_Succ) {
                auto *line = reinterpret_cast<struct TextLine *>(l);
                const WORD level = contentsLevel(ad, sec, line, before);
                before = line;
                if (!level) continue;
                if (out) {
                    if (n >= room) return n;
                    out[n] = GenHeading{line, sec, level};
                }
                ++n;
            }
        }
    }
    return n;
}

} // namespace

extern "C" LONG toc_FinishEntry(struct WinContext *wc, struct TextPara *entry, LONG, WORD level) {
    // the entry came without tabs from outl_InsertGenPara: only the look is left
    return outl_ApplyStyle(wc, level, entry);
}

extern "C" LONG toc_WriteSection(struct WinContext *wc, struct GenHeading *headings, LONG count,
                                 struct TextPara *model) {
    struct CTAppData *ad = gen::DocOf(wc);
    struct te *te = gen::Body(ad);
    if (!te) return 0;
    const struct TOCPrefs &prefs = ad->ad_Prefs.dp_TOCPrefs;
    bool made = false;
    if (prefs.tc_Flags & TOCF_TITLE) {
        if (!gen::NamedPara(wc, te, model, GEN_TOC_TITLE, ad->ad_CurSection, true)) return 0;
        made = true;
    }
    const LONG width = gen_TextWidth(te);
    bool level1 = false;
    for (LONG i = 0; i < count; ++i) {
        const struct GenHeading &h = headings[i];
        if (h.gh_Level == GEN_TOC_LEVEL1) {
            if (level1 && !outl_InsertGenPara(wc, te, model, GEN_TOC_BLANK, reinterpret_cast<CONST_STRPTR>(" "), 1))
                return 0;
            level1 = true;
        }
        struct TextPara *entry = outl_InsertGenPara(wc, te, h.gh_Line->tlPara, UBYTE(h.gh_Level), nullptr, 0);
        if (!entry) return 0;
        made = true;
        char page[GEN_PAGETEXT];
        if (h.gh_Level < prefs.tc_PageNumFrom) std::strcpy(page, " ");
        else gen_PageText(ad, h.gh_Section, gen_PageOf(te, h.gh_Section, h.gh_Line->tlYOff), page, sizeof page);
        const LONG length = LONG(std::strlen(page));
        if (!gen_AppendPageText(entry, reinterpret_cast<CONST_STRPTR>(page), length)) return 0;
        if (gen_InsertTabStop(entry, TABK_RIGHT, 1, width) < 0) return 0;
        if (!toc_FinishEntry(wc, entry, length, h.gh_Level)) return 0;
    }
    if (!made && !gen::EmptyPara(ad, te)) return 0;
    return gen_Relayout(te) ? 1 : 0;
}

extern "C" LONG toc_BuildSection(struct WinContext *wc, struct TextPara *model) {
    struct CTAppData *ad = gen::DocOf(wc);
    if (!ad) return 0;
    gen::Busy busy(wc);
    const LONG count = collect(ad, nullptr, 0);
    struct GenHeading *headings = nullptr;
    if (count > 0) {
        headings = static_cast<struct GenHeading *>(AllocPoolArray(&wc->wc_GUI.gui_Pool, sizeof *headings, ULONG(count)));
        if (!headings) return 0;
    }
    const LONG filled = headings ? collect(ad, headings, count) : 0;
    const LONG ok = toc_WriteSection(wc, headings, filled, model);
    if (ok) gen_Finish(wc, gen::Body(ad));
    if (headings) FreePoolMem(&wc->wc_GUI.gui_Pool, headings);
    return ok;
}
