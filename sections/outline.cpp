// The outline: every paragraph whose style carries an outline level, in every section but the outlines,
// becomes a numbered, indented entry ("I.", "A.", "1.", "a." ...) of its text.
#include "gencommon.h"

#include "sections/datetime.h"

namespace {

constexpr WORD kLevels = 8;

// number formats by level: "I. A. 1. a." and "A. I. a. 1."
constexpr WORD kRomanFirst[kLevels] = {1, 3, 0, 4, 0, 4, 0, 4};
constexpr WORD kLetterFirst[kLevels] = {3, 1, 4, 0, 4, 0, 4, 0};

// A heading of the outline: its paragraph's style carries an outline level of 122 to 129 (a stored style with
// any other level is none); the outlines themselves are not read.
bool walked(const struct Section *sec) { return sec->sec_Type != SECT_OUTLINE; }

WORD outlineLevel(const struct NewStyle *s) {
    if (s->ns_OutlineStyle < GEN_OL_LEVEL1 || s->ns_OutlineStyle > GEN_OL_LEVEL8) return 0;
    return WORD(s->ns_OutlineStyle);
}

LONG atMost(LONG value, LONG limit) { return value > limit ? limit : value; }

} // namespace

extern "C" LONG outl_PrefixNumber(struct TextPara *para, CONST_STRPTR number, const struct TabStop *stop) {
    const LONG length = LONG(std::strlen(reinterpret_cast<const char *>(number)));
    if (length < 1 || TA_COUNT(para) < 1) return 0;
    const struct TextAttr *runs = TA_ARRAY(para);
    struct TextAttr digits = runs[0];
    digits.Len = length - 1;   // the number and its period; the tab has its own run
    digits.Mode = TAM_TEXT;
    digits.Offset = 0;
    struct TextAttr tab = runs[TA_COUNT(para) > 1 ? 1 : 0];
    tab.Len = 1;
    tab.Mode = TAM_TAB;
    tab.Offset = 0;
    // room first, so that a failure leaves the entry as it was
    if (!ExtendDataStream(&para->tpData, nullptr, ULONG(length)) ||
        !ExtendDataStream(&para->tpAttrs, nullptr, 2 * sizeof(struct TextAttr)) ||
        !ExtendDataStream(&para->tpTabs, nullptr, sizeof(struct TabStop)))
        return 0;
    te_InsMidStream(&para->tpData, 0, 1, length);
    std::memcpy(TP_TEXT(para), number, size_t(length));
    te_InsMidStream(&para->tpAttrs, 0, sizeof(struct TextAttr), 2);
    TA_ARRAY(para)[0] = digits;
    TA_ARRAY(para)[1] = tab;
    AppendDataStream(&para->tpTabs, stop, sizeof *stop);
    return 1;
}

extern "C" LONG outl_WriteSection(struct WinContext *wc, struct GenHeading *headings, LONG count,
                                  struct TextPara *model) {
    struct CTAppData *ad = gen::DocOf(wc);
    struct te *te = gen::Body(ad);
    if (!te) return 0;
    const struct OutlinePrefs &prefs = ad->ad_Prefs.dp_OutlinePrefs;
    const WORD *formats = (prefs.ol_Flags & OLF_LETTERFIRST) ? kLetterFirst : kRomanFirst;
    const LONG indent = UWORD(prefs.ol_Indent);
    WORD counters[kLevels] = {};
    bool made = false;
    if (prefs.ol_Flags & OLF_TITLE) {
        if (!gen::NamedPara(wc, te, model, GEN_OL_TITLE, ad->ad_CurSection, true)) return 0;
        made = true;
    }
    const LONG width = gen_TextWidth(te);
    bool level1 = false;
    for (LONG i = 0; i < count; ++i) {
        const struct GenHeading &h = headings[i];
        const WORD k = WORD(h.gh_Level - GEN_OL_LEVEL1);
        if (k < 0 || k >= kLevels) continue;
        if (k == 0) {
            if (level1 && !outl_InsertGenPara(wc, te, model, GEN_OL_BLANK, reinterpret_cast<CONST_STRPTR>(" "), 1))
                return 0;
            level1 = true;
        }
        struct TextPara *entry = outl_InsertGenPara(wc, te, h.gh_Line->tlPara, UBYTE(h.gh_Level), nullptr, 0);
        if (!entry) return 0;
        made = true;
        const LONG limit = width - entry->tpRight;
        const LONG left = LONG(te->te_DefLeft) + (k + 1) * indent;
        entry->tpLeft = atMost(left, limit);
        entry->tpFirst = atMost(left - indent, limit);
        const struct TabStop stop = {TABK_LEFT, 1, atMost(left, limit)};
        counters[k]++;
        char number[24];
        dtf_NumberText(reinterpret_cast<STRPTR>(number), counters[k], formats[k]);
        const size_t n = std::strlen(number);
        if (n + 3 > sizeof number) return 0;
        number[n] = '.';
        number[n + 1] = '\t';
        number[n + 2] = 0;
        if (!outl_PrefixNumber(entry, reinterpret_cast<CONST_STRPTR>(number), &stop)) return 0;
        if (!outl_ApplyStyle(wc, h.gh_Level, entry)) return 0;
        for (WORD deeper = WORD(k + 1); deeper < kLevels; ++deeper) counters[deeper] = 0;
    }
    if (!made && !gen::EmptyPara(ad, te)) return 0;
    return gen_Relayout(te) ? 1 : 0;
}

extern "C" LONG outl_BuildSection(struct WinContext *wc, struct TextPara *model) {
    return gen::BuildFromHeadings(wc, model, walked, outlineLevel, outl_WriteSection);
}
