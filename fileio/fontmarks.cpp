// Marking the document fonts in use: the sign of each table entry's id.
#include "fileio/fontmarks.h"

#include "app/window.h"
#include "prefs/records.h"
#include "sections/section.h"
#include "text/te.h"
#include "text/textmodel.h"
#include "fileio/clipboard.h"
#include "objects/objdoc.h"
#include "pending/objects.h"

#include <cstddef>

namespace {

// Records which document fonts are in use by the sign of each stored id: negative means unused,
// zero or positive means used. vlio_MarkFonts turns the ids negative, turns back those met in the
// texts and objects or in the selection, and returns how many are not negative. The marks live in
// ad_DocFonts itself, so ids read there stay signed until vlio_ResetFontMarks makes them positive
// again.
struct FontName *fonts(struct CTAppData *ad, LONG *count) {
    *count = ad ? LONG(ad->ad_DocFonts.DataLength / sizeof(struct FontName)) : 0;
    return *count > 0 ? reinterpret_cast<struct FontName *>(ad->ad_DocFonts.Data) : nullptr;
}

WORD idOf(const struct FontName &f) { return WORD(f.fn_ID); }
// An id of 3 marked unused is stored as 65533, which idOf reads back as -3.
void setId(struct FontName &f, LONG id) { f.fn_ID = UWORD(WORD(id)); }
LONG absId(const struct FontName &f) { return idOf(f) < 0 ? -LONG(idOf(f)) : LONG(idOf(f)); }

void markTE(struct CTAppData *ad, struct te *te) {
    if (te) vlio_MarkParaFonts(ad, &te->te_Paras);
}

} // namespace

void vlio_MarkAllFonts(struct CTAppData *ad, WORD flag) {
    LONG n = 0;
    struct FontName *f = fonts(ad, &n);
    // Flag 0 flips the sign rather than forcing it: 3 becomes -3, but -3 becomes 3, so earlier
    // marks must be reset first. Id 0 has no negative and always counts as used.
    for (LONG i = 0; i < n; ++i) setId(f[i], flag ? absId(f[i]) : -LONG(idOf(f[i])));
}

void vlio_MarkFont(struct CTAppData *ad, UWORD font) {
    LONG n = 0;
    struct FontName *f = fonts(ad, &n);
    for (LONG i = 0; i < n; ++i)
        if (absId(f[i]) == LONG(font)) {
            setId(f[i], absId(f[i]));
            return;
        }
}

void vlio_MarkParaFonts(struct CTAppData *ad, struct MinList *paras) {
    if (!paras || !paras->mlh_Head) return;
    bool first = true;
    UWORD last = 0;
    for (struct MinNode *n = paras->mlh_Head; n && n->mln_Succ; n = n->mln_Succ) {
        auto *p = reinterpret_cast<struct TextPara *>(n);
        const struct TextAttr *runs = TA_ARRAY(p);
        for (LONG i = 0; i < TA_COUNT(p); ++i) {
            // Runs repeating the previous font skip the table search, even across paragraphs;
            // first keeps an opening run of font 0 from matching the initial last.
            if (first || runs[i].FontID != last) vlio_MarkFont(ad, runs[i].FontID);
            first = false;
            last = runs[i].FontID;
        }
    }
}

void vlio_MarkObjectFonts(struct CTAppData *ad) {
    LONG n = 0;
    struct FontName *f = fonts(ad, &n);
    for (LONG i = 0; i < n; ++i)
        if (idOf(f[i]) < 0 && gob_app_FontInUse(ad, UWORD(absId(f[i])))) setId(f[i], absId(f[i]));
}

LONG vlio_MarkFonts(struct CTAppData *ad, LONG form) {
    if (!ad) return 0;
    vlio_MarkAllFonts(ad, 0);
    if (form == ID_QVRT) {
        for (struct Node *n = ad->ad_Sections.lh_Head; n && n->ln_Succ; n = n->ln_Succ) {
            auto *s = reinterpret_cast<struct Section *>(reinterpret_cast<UBYTE *>(n) - offsetof(struct Section, sec_Node));
            markTE(ad, s->sec_main);
            markTE(ad, s->sec_rmast);
            markTE(ad, s->sec_lmast);
        }
        // Runs after the texts, so gob_app_FontInUse is asked only about fonts still negative.
        vlio_MarkObjectFonts(ad);
    } else {
        ftxt_MarkSelFonts(ad, ad->ad_CurTE);
    }
    return vlio_CountUsedFonts(ad);
}

LONG vlio_MarkUsedFonts(struct CTAppData *ad) { return vlio_MarkFonts(ad, ID_QVRT); }

LONG vlio_CountUsedFonts(struct CTAppData *ad) {
    LONG n = 0, used = 0;
    struct FontName *f = fonts(ad, &n);
    for (LONG i = 0; i < n; ++i)
        if (idOf(f[i]) >= 0) ++used;
    return used;
}

void vlio_ResetFontMarks(struct CTAppData *ad) { vlio_MarkAllFonts(ad, 1); }
