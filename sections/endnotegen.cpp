// The Endnotes section: every text of the document's list as a numbered paragraph, optionally after a title and
// grouped under the names of the Main sections that hold their markers.
#include "gencommon.h"
#include "sections/endnotes.h"

#include "text/textmodel.h"

#include <cstdio>

namespace {

// The Main sections in list order with the number of their first marker and their marker count.
struct MainWalk {
    struct CTAppData *ad;
    struct Node *node = nullptr;
    LONG first = 1, count = 0;

    static LONG markers(struct Section *s) {
        LONG n = 0;
        if (!s->sec_main) return 0;
        for (struct MinNode *m = s->sec_main->te_Paras.mlh_Head; m && m->mln_Succ; m = m->mln_Succ) {
            auto *p = reinterpret_cast<struct TextPara *>(m);
            for (LONG k = 0; k < TA_COUNT(p); ++k)
                if (TA_ARRAY(p)[k].Mode == TAM_NUMBER) ++n;
        }
        return n;
    }
    bool nextMain(struct Node *from) {
        for (struct Node *n = from; n && n->ln_Succ; n = n->ln_Succ)
            if (gen::SectionOf(n)->sec_Type == SECT_MAIN) {
                node = n;
                count = markers(gen::SectionOf(n));
                return true;
            }
        return false;
    }
    bool start() {
        first = 1;
        return nextMain(ad->ad_Sections.lh_Head);
    }
    // on to the Main section whose markers hold number n (the last one when none does)
    void seek(LONG n) {
        while (node && first + count <= n) {
            struct Node *was = node;
            const LONG after = first + count;
            if (!nextMain(node->ln_Succ)) {
                node = was;
                return;
            }
            first = after;
        }
    }
};

// The number in front of the text: its run (superscript or not), a tab run copied from the text's, and a
// left tab stop with leader 1 at the tab position.
bool numberText(struct TextPara *p, LONG n, ULONG flags, LONG tabAt) {
    char buf[24];
    const bool normal = flags & ENF_NORMAL;
    const int len = std::snprintf(buf, sizeof buf, normal ? "%ld." : "%ld", long(n));
    if (TA_COUNT(p) < 1) return false;
    const struct TextAttr text = TA_ARRAY(p)[0];
    if (te_InsMidStream(&p->tpAttrs, 0, sizeof(struct TextAttr), 2)) return false;
    struct TextAttr &num = TA_ARRAY(p)[0];
    num = text;
    num.Len = len;
    num.Mode = TAM_TEXT;
    num.Offset = 0;
    num.ScriptCase = UBYTE(num.ScriptCase & 0xF0);
    if ((flags & ENF_SUPER) && !normal) num.ScriptCase = UBYTE(num.ScriptCase | 2);
    struct TextAttr &tab = TA_ARRAY(p)[1];
    tab = text;
    tab.Len = 1;
    tab.Mode = TAM_TAB;
    tab.Offset = 0;
    if (gen_InsertTabStop(p, TABK_LEFT, 1, tabAt) < 0) return false;
    buf[len] = '\t';
    if (te_InsMidStream(&p->tpData, 0, 1, len + 1)) return false;
    std::memcpy(TP_TEXT(p), buf, size_t(len + 1));
    return true;
}

} // namespace

extern "C" LONG en_BuildSection(struct WinContext *wc, struct TextPara *model) {
    struct CTAppData *ad = gen::DocOf(wc);
    struct te *te = gen::Body(ad);
    if (!te) return 0;
    gen::Busy busy(wc);
    const ULONG flags = ad->ad_Prefs.dp_ENOPrefs.en_Flags;
    const LONG indent = LONG(ad->ad_Prefs.dp_ENOPrefs.en_Indent);
    bool made = false;
    if (flags & ENF_TITLE) {
        if (!gen::NamedPara(wc, te, model, GEN_EN_TITLE, ad->ad_CurSection, false) ||
            !toi_InsertGenPara(wc, te, model, GEN_EN_BLANK, reinterpret_cast<CONST_STRPTR>(""), 0))
            return 0;
        made = true;
    }
    LONG first = 0, left = 0, tabAt = EN_TABGAP;
    if (flags & ENF_HANG) {
        left = indent;
        tabAt = indent;
    } else if (flags & ENF_INDENTED) {
        first = indent;
        tabAt = indent + EN_TABGAP;
    }
    MainWalk walk{ad};
    const bool names = (flags & ENF_NAMES) && walk.start();
    struct Node *shown = nullptr;
    struct PrefList *notes = en_List(ad);
    LONG n = 1;
    if (notes->pl_List.mlh_Head)
        for (struct MinNode *m = notes->pl_List.mlh_Head; m->mln_Succ; m = m->mln_Succ, ++n) {
            if (names) {
                walk.seek(n);
                if (walk.node != shown) {
                    shown = walk.node;
                    if (!toi_InsertGenPara(wc, te, model, GEN_EN_BLANK, reinterpret_cast<CONST_STRPTR>(""), 0) ||
                        !gen::NamedPara(wc, te, model, GEN_EN_SECTION, gen::SectionOf(shown), false))
                        return 0;
                    if ((flags & ENF_NAMEBLANK) &&
                        !toi_InsertGenPara(wc, te, model, GEN_EN_BLANK, reinterpret_cast<CONST_STRPTR>(""), 0))
                        return 0;
                }
            }
            const char *text = reinterpret_cast<struct Node *>(m)->ln_Name;
            if (!text) text = "";
            struct TextPara *p = toi_InsertGenPara(wc, te, model, GEN_EN_TEXT, reinterpret_cast<CONST_STRPTR>(text),
                                                   LONG(std::strlen(text)));
            if (!p) return 0;
            p->tpFirst = WORD(first);
            p->tpLeft = UWORD(left);
            if (!numberText(p, n, flags, tabAt)) return 0;
            made = true;
        }
    if (!made && !toi_InsertGenPara(wc, te, model, 0, reinterpret_cast<CONST_STRPTR>(""), 0)) return 0;
    if (!gen_Relayout(te)) return 0;
    gen_Finish(wc, te);
    return 1;
}
