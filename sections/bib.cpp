// The bibliography: one paragraph per entry of the document's list, in list order, with a hanging indent,
// after an optional title.
#include "gencommon.h"

// Fills the document body with generated paragraphs: the title and a blank one if the preferences
// ask for them, then one for each entry, and at the end lays the text out again. It returns 1 when
// all went well and 0 as soon as there is no body or a step fails; paragraphs inserted before that
// are not taken back here.
extern "C" LONG bib_BuildSection(struct WinContext *wc, struct TextPara *model) {
    struct CTAppData *ad = gen::DocOf(wc);
    struct te *te = gen::Body(ad);
    if (!te) return 0;
    gen::Busy busy(wc);
    const struct BibPrefs &prefs = ad->ad_Prefs.dp_BibPrefs;
    bool made = false;
    if (prefs.bb_Flags & BIBF_TITLE) {
        if (!gen::NamedPara(wc, te, model, GEN_BIB_TITLE, ad->ad_CurSection, false) ||
            !toi_InsertGenPara(wc, te, model, GEN_BIB_BLANK, reinterpret_cast<CONST_STRPTR>(""), 0))
            return 0;
        made = true;
    }
    struct PrefList &entries = ad->ad_IndexLists[2];
    // A null head is a list that was not set up, and it counts as empty.
    if (entries.pl_List.mlh_Head)
        for (struct Node *n = reinterpret_cast<struct Node *>(entries.pl_List.mlh_Head); n->ln_Succ; n = n->ln_Succ) {
            const char *text = n->ln_Name ? reinterpret_cast<const char *>(n->ln_Name) : "";
            struct TextPara *p = toi_InsertGenPara(wc, te, model, GEN_BIB_ENTRY, reinterpret_cast<CONST_STRPTR>(text),
                                                   LONG(std::strlen(text)));
            if (!p) return 0;
            p->tpFirst = 0;   // whatever the style set
            p->tpLeft = UWORD(prefs.bb_Indent);
            made = true;
        }
    // With neither title nor entries a single empty paragraph goes in.
    if (!made && !toi_InsertGenPara(wc, te, model, 0, reinterpret_cast<CONST_STRPTR>(""), 0)) return 0;
    if (!gen_Relayout(te)) return 0;
    gen_Finish(wc, te);
    return 1;
}
