// Whether plain text can carry a window's document: what a save in that format would drop without a word.
#include "fileio/docsave.h"
#include "fileio/plaintext.h"

#include "app/window.h"
#include "objects/dob.h"
#include "objects/docobject.h"
#include "objects/holder.h"
#include "sections/section.h"
#include "text/te.h"
#include "text/textmodel.h"

#include "plat/stubs/qvshell.h"

#include <cstddef>
#include <initializer_list>

namespace {

struct Section *sectionOf(struct Node *n) {
    return reinterpret_cast<struct Section *>(reinterpret_cast<UBYTE *>(n) - offsetof(struct Section, sec_Node));
}

// an object that is shown: one not deleted, or a view holding one
bool anyObject(struct MinList *list) {
    for (struct MinNode *n = list->mlh_Head; n->mln_Succ; n = n->mln_Succ) {
        if (dob_Get(n, DOBA_Type) == OT_VIEW) {
            if (auto *members = reinterpret_cast<struct MinList *>(dob_Get(n, GRPA_Members)))
                if (anyObject(members)) return true;
            continue;
        }
        if (!dob_IsDeleted(reinterpret_cast<struct DocObject *>(n))) return true;
    }
    return false;
}

// a run as the plain-text import makes it: the document's character format, text or a tab
bool plainRun(const struct TextAttr &a, const struct TextAttr &model) {
    return (a.Mode == TAM_TEXT || a.Mode == TAM_TAB) && a.FontID == model.FontID && a.FSize == model.FSize &&
           a.Color == model.Color && a.Style == model.Style && a.ScriptCase == model.ScriptCase &&
           a.Oblique == model.Oblique && a.Width == model.Width && a.Leading == model.Leading;
}

// every paragraph in the text edit's default format without tab stops, every run plain
bool plainText(const struct te *te, const struct TextAttr &model) {
    for (struct MinNode *n = te->te_Paras.mlh_Head; n->mln_Succ; n = n->mln_Succ) {
        auto *p = reinterpret_cast<struct TextPara *>(n);
        if (p->tpLeft != te->te_DefLeft || p->tpRight != te->te_DefRight || p->tpFirst != te->te_DefFirst ||
            p->tpFlags != UWORD(te->te_DefFlags) || p->tpHotZone != te->te_DefHotZone || p->tpStyleId != 0 ||
            p->tpTabs.DataLength != 0)
            return false;
        for (LONG i = 0; i < TA_COUNT(p); i++)
            if (!plainRun(TA_ARRAY(p)[i], model)) return false;
    }
    return true;
}

bool emptyText(const struct te *te) {
    for (struct MinNode *n = te->te_Paras.mlh_Head; n->mln_Succ; n = n->mln_Succ)
        if (TP_CHARS(reinterpret_cast<struct TextPara *>(n)) != 0) return false;
    return true;
}

} // namespace

extern "C" BOOL ctf_PlainTextHolds(struct CTAppData *ad) {
    if (!ad) return FALSE;
    struct Node *first = ad->ad_Sections.lh_Head;
    if (!first || !first->ln_Succ) return TRUE;
    if (first->ln_Succ->ln_Succ) return FALSE;   // the export writes one section
    if (auto *h = static_cast<struct ObjectHolder *>(ad->ad_ObjectHolder))
        if (anyObject(&h->doh_top_object_list)) return FALSE;
    struct Section *sec = sectionOf(first);
    struct TextAttr model;
    asc_FirstRun(ad, &model);
    if (sec->sec_main && !plainText(sec->sec_main, model)) return FALSE;
    for (const struct te *master : {sec->sec_rmast, sec->sec_lmast})
        if (master && !emptyText(master)) return FALSE;
    return TRUE;
}
