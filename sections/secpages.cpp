// Page numbers across the sections: each section's first page, its page count and the range of a section or
// of the whole document; and the page size the macro table hands out.
#include "sections/sections.h"
#include "sections/secintern.h"

#include "app/window.h"
#include "text/te.h"

#include "plat/calllog.h"

#include <initializer_list>

namespace {

template <class F> void eachSection(struct CTAppData *ad, F f) {
    if (!ad || !ad->ad_Sections.lh_Head) return;
    for (struct Node *n = ad->ad_Sections.lh_Head; n->ln_Succ; n = n->ln_Succ) f(sect_OfNode(n));
}

} // namespace

extern "C" WORD sect_PageCount(struct Section *sec) {
    struct te *te = sec ? sec->sec_main : nullptr;
    // a body without lines or without a page height is one page
    if (!te || te->te_PageHeight <= 0 || !te->te_Lines.mlh_TailPred || !te->te_Lines.mlh_Head->mln_Succ) return 1;
    const auto *last = reinterpret_cast<const struct TextLine *>(te->te_Lines.mlh_TailPred);
    const LONG pages = (last->tlYOff + te->te_PageHeight) / te->te_PageHeight;
    return WORD(pages < 1 ? 1 : pages);
}

extern "C" void sect_NumberPages(struct CTAppData *ad) {
    rt_ReportCall("sect_NumberPages", 0, IPTR(ad), 0, 0);
    if (!ad || ad->ad_Prefs.dp_PgePrefs.pg_Numbering != 0) return;
    WORD page = 1;
    eachSection(ad, [&](struct Section *sec) {
        if (sec->sec_Type == SECT_MAIN && sec->sec_Number == 0) page = ad->ad_Prefs.dp_PgePrefs.pg_FirstPage;
        sec->sec_Prefs.se_FirstPage = page;
        for (struct te *te : {sec->sec_main, sec->sec_rmast, sec->sec_lmast})
            if (te) te->te_FirstPage = page;
        page = WORD(page + sect_PageCount(sec));
    });
}

extern "C" void sect_PageRange(struct CTAppData *ad, WORD index, WORD *first, WORD *last) {
    WORD from = 0, sum = 0, at = 0;
    bool found = false;
    eachSection(ad, [&](struct Section *sec) {
        if (found) return;
        if (index >= 0 && at == index) {
            from = sec->sec_Prefs.se_FirstPage;
            sum = sect_PageCount(sec);
            found = true;
            return;
        }
        if (index == -1 && at == 0) from = sec->sec_Prefs.se_FirstPage;
        sum = WORD(sum + sect_PageCount(sec));
        ++at;
    });
    // past the end (or an index below -1): no first page, and the pages counted on the way less one
    if (first) *first = from;
    if (last) *last = WORD(from + sum - 1);
}

extern "C" WORD mft_GetPageSize(struct WinContext *wc, WORD *width, WORD *height) {
    auto *ad = wc ? static_cast<struct CTAppData *>(wc->wc_Data) : nullptr;
    if (!ad) return 0;
    if (width) *width = ad->ad_Prefs.dp_PgePrefs.pg_Width;
    if (height) *height = ad->ad_Prefs.dp_PgePrefs.pg_Height;
    return 1;
}
