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

// A heading of the contents: its paragraph's style carries a contents level; only the sections after the
// table of contents are read.
bool walked(const struct Section *sec) { return sec->sec_Type > SECT_TOC; }

WORD contentsLevel(const struct NewStyle *s) { return WORD(s->ns_TocStyle); }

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
    return gen::BuildFromHeadings(wc, model, walked, contentsLevel, toc_WriteSection);
}
