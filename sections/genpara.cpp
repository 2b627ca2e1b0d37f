// The paragraphs of the generated sections: built from a template paragraph or from the text edit's defaults,
// each with its element code as style number and the look of that code's style; and the ending every
// generator shares.
#include "sections/generate.h"
#include "sections/sections.h"
#include "sections/datetime.h"

#include "app/window.h"
#include "pending/styles.h"
#include "styles/formats.h"
#include "styles/styles.h"
#include "text/tdraw.h"
#include "text/te.h"

#include "plat/stubs/qvshell.h"

#include <cstring>

namespace {

// no page break, no pending restyle
constexpr UWORD kTemplateFlagsCleared = 0x7030;

struct CTAppData *docOf(struct WinContext *wc) { return wc ? static_cast<struct CTAppData *>(wc->wc_Data) : nullptr; }

// The paragraph comes from the text edit's pool and is not yet in te_Paras, so a caller that gives
// up before appendPara must free it with tei_FreePara.
struct TextPara *newPara(struct te *te) {
    auto *p = static_cast<struct TextPara *>(AllocPoolArray(te_Pool(te), sizeof(struct TextPara), 1));
    if (p) te_InitParaStreams(te_Pool(te), p);
    return p;
}

const struct TextAttr *lastRun(struct TextPara *p) { return p && TA_COUNT(p) ? &TA_ARRAY(p)[TA_COUNT(p) - 1] : nullptr; }
const struct TextAttr *firstRun(struct TextPara *p) { return p && TA_COUNT(p) ? &TA_ARRAY(p)[0] : nullptr; }

// a run like the given one (or a plain one without), over length characters
struct TextAttr runLike(const struct TextAttr *from, LONG length) {
    // Copying the whole run keeps its look, but Mode and Offset come along too, so callers that
    // need a certain mode set it afterwards.
    struct TextAttr a;
    if (from) a = *from;
    else {
        std::memset(&a, 0, sizeof a);
        a.Width = 100;
    }
    a.Len = length;
    return a;
}

bool appendText(struct TextPara *p, CONST_STRPTR text, LONG length) {
    return length <= 0 || AppendDataStream(&p->tpData, text, ULONG(length));
}

bool appendRun(struct TextPara *p, const struct TextAttr &a) { return AppendDataStream(&p->tpAttrs, &a, sizeof a) != 0; }

void appendPara(struct te *te, struct TextPara *p) {
    AddTail(reinterpret_cast<struct List *>(&te->te_Paras), reinterpret_cast<struct Node *>(p));
}

void trim(struct TextPara *p) {
    TrimDataStream(&p->tpData);
    TrimDataStream(&p->tpAttrs);
    TrimDataStream(&p->tpTabs);
}

bool dropped(const struct TextAttr &a) { return a.Mode == TAM_TAB || a.Mode == TAM_NUMBER; }

} // namespace

// Looks the code up in the style list of the current section's type. GENLOOK_MISSING covers a
// missing document, section or style and leaves the paragraph untouched; GENLOOK_FAILED means the
// style exists but its font or its application failed. toi_InsertGenPara tolerates the first,
// outl_ApplyStyle neither.
extern "C" WORD gen_ApplyLook(struct WinContext *wc, struct TextPara *para, UBYTE code) {
    struct CTAppData *ad = docOf(wc);
    struct NewStyle *style =
        ad && ad->ad_CurSection ? sect_StyleByNumber(sect_StyleList(ad, ad->ad_CurSection->sec_Type), code) : nullptr;
    if (!style) return GENLOOK_MISSING;
    if (!sty_OpenStyleFont(wc, ad, &style->ns_Type)) return GENLOOK_FAILED;
    if (!sty_ApplyToPara(wc, para, style)) return GENLOOK_FAILED;
    return GENLOOK_APPLIED;
}

extern "C" WORD gen_InsertTabStop(struct TextPara *para, UWORD kind, UWORD leader, LONG position) {
    return te_InsertTabStop(para, kind, leader, position);
}

extern "C" LONG gen_TextWidth(struct te *te) {
    if (!te) return 0;
    // with several columns an entry fills its column
    if (te->teColumns > 1) return te->te_ColWidth[0];
    return LONG(te->te_PageWidth) - te->te_RightMargin - te->te_LeftMargin;
}

extern "C" WORD gen_PageOf(struct te *te, struct Section *section, LONG y) {
    // A missing text edit or a zero height counts as page index 0, which also avoids dividing by
    // zero. With a height of 1000 and a first page of 5, y 2500 gives index 2 and page 7.
    const LONG height = te ? te->te_PageHeight : 0;
    const LONG index = height > 0 ? y / height : 0;
    return WORD(index + (section ? section->sec_Prefs.se_FirstPage : 0));
}

extern "C" void gen_PageText(struct CTAppData *ad, struct Section *section, WORD page, char *buf, LONG size) {
    if (size <= 0) return;
    buf[0] = 0;
    dtf_FormatPageNumber(ad, section, reinterpret_cast<STRPTR>(buf), size, -1, page);
}

extern "C" BOOL gen_AppendPageText(struct TextPara *para, CONST_STRPTR text, LONG length) {
    // Both new runs are copies made before the appends, since growing tpAttrs may move the array
    // that last points into.
    const struct TextAttr *last = lastRun(para);
    struct TextAttr tab = runLike(last, 1);
    tab.Mode = TAM_TAB;
    struct TextAttr number = runLike(last, length);
    number.Mode = TAM_TEXT;
    const UBYTE tabChar = '\t';
    const ULONG chars = para->tpData.DataLength, runs = para->tpAttrs.DataLength;
    // Characters and run lengths must grow by the same amount: for "12" the text gains three bytes
    // and the runs gain lengths 1 and 2. With empty text only the tab and its run are added.
    if (!AppendDataStream(&para->tpData, &tabChar, 1) || !appendText(para, text, length) || !appendRun(para, tab) ||
        (length > 0 && !appendRun(para, number))) {
        para->tpData.DataLength = chars;   // nothing half added
        para->tpAttrs.DataLength = runs;
        return FALSE;
    }
    return TRUE;
}

extern "C" struct TextPara *toi_InsertGenPara(struct WinContext *wc, struct te *te, struct TextPara *model,
                                              UBYTE code, CONST_STRPTR text, LONG length) {
    if (!te) return nullptr;
    if (length < 0) length = 0;
    struct TextPara *p = newPara(te);
    if (!p) return nullptr;
    // Even empty text gets a run, of length 0, so that the paragraph carries a look. A null model
    // gives runLike's plain run.
    bool ok = appendText(p, text, length) && appendRun(p, runLike(lastRun(model), length));
    if (model) {
        p->tpLeft = model->tpLeft;
        p->tpRight = model->tpRight;
        p->tpFirst = model->tpFirst;
        p->tpHotZone = model->tpHotZone;
        p->tpFlags = UWORD(model->tpFlags & ~kTemplateFlagsCleared);
    }
    p->tpStyleId = code;
    // a code whose style is gone keeps the template's look
    if (ok && code) ok = gen_ApplyLook(wc, p, code) != GENLOOK_FAILED;
    // The paragraph is not linked yet, so freeing it leaves te_Paras as it was.
    if (!ok) {
        tei_FreePara(te_Pool(te), p);
        return nullptr;
    }
    appendPara(te, p);
    return p;
}

// Compacts text and runs in place; the write positions cannot overtake the read positions, so
// nothing unread is overwritten. Of a number run "1.", a tab run and a text run "Intro", only the
// last stays, with length 5.
extern "C" void outl_StripTabs(struct TextPara *para) {
    struct TextAttr *runs = TA_ARRAY(para);
    const LONG count = TA_COUNT(para);
    UBYTE *text = TP_TEXT(para);
    LONG read = 0, write = 0, keptRuns = 0;
    for (LONG r = 0; r < count; ++r) {
        struct TextAttr a = runs[r];
        LONG kept = 0;
        // The second bound keeps run lengths that add up to more than the text from reading past
        // its end.
        for (LONG i = 0; i < a.Len && read < TP_CHARS(para); ++i, ++read) {
            if (dropped(a) || text[read] == '\t') continue;
            text[write++] = text[read];
            ++kept;
        }
        if (kept == 0) continue;
        a.Len = kept;
        runs[keptRuns++] = a;
    }
    // No run was written back in this case, so runs[0] is still the original first run and lends
    // its look to the empty one.
    if (keptRuns == 0 && count > 0) {   // a paragraph keeps one run
        struct TextAttr a = runs[0];
        a.Len = 0;
        a.Mode = TAM_TEXT;
        a.Offset = 0;
        runs[keptRuns++] = a;
    }
    para->tpData.DataLength = ULONG(write);
    para->tpAttrs.DataLength = ULONG(keptRuns) * sizeof(struct TextAttr);
}

// Without text it copies the source's characters and runs minus tabs and numbers, and the code is
// only recorded as style number; a null source then fails. With text it starts from the source's
// first run and applies the code's style, and a missing style fails the paragraph, where
// toi_InsertGenPara would go on.
extern "C" struct TextPara *outl_InsertGenPara(struct WinContext *wc, struct te *te, struct TextPara *source,
                                               UBYTE code, CONST_STRPTR text, LONG length) {
    if (!te) return nullptr;
    struct TextPara *p = newPara(te);
    if (!p) return nullptr;
    p->tpLeft = te->te_DefLeft;
    p->tpRight = te->te_DefRight;
    p->tpFirst = te->te_DefFirst;
    p->tpHotZone = te->te_DefHotZone;
    p->tpZero = UBYTE(te->te_DefSpare);
    p->tpFlags = UWORD(UWORD(te->te_DefFlags) & ~kTemplateFlagsCleared);
    p->tpStyleId = code;
    bool ok;
    if (!text) {
        ok = source && (TP_CHARS(source) == 0 || AppendDataStream(&p->tpData, TP_TEXT(source), TP_CHARS(source))) &&
             AppendDataStream(&p->tpAttrs, source->tpAttrs.Data, source->tpAttrs.DataLength);
        if (ok) outl_StripTabs(p);
    } else {
        if (length < 0) length = 0;
        struct TextAttr a = runLike(firstRun(source), length);
        a.Mode = TAM_TEXT;
        a.Offset = 0;
        ok = appendText(p, text, length) && appendRun(p, a) && outl_ApplyStyle(wc, code, p);
    }
    if (!ok) {
        tei_FreePara(te_Pool(te), p);
        return nullptr;
    }
    appendPara(te, p);
    return p;
}

extern "C" LONG outl_ApplyStyle(struct WinContext *wc, WORD level, struct TextPara *para) {
    if (gen_ApplyLook(wc, para, UBYTE(level)) != GENLOOK_APPLIED) return 0;
    trim(para);
    return 1;
}

extern "C" BOOL gen_Relayout(struct te *te) {
    if (!te) return FALSE;
    // The old lines are freed before the rebuild, so pointers to them, such as the line in a
    // GenHeading, must not be used afterwards.
    tei_FreeLineList(te, &te->te_Lines);
    const BOOL ok = tei_Rebuild(te);
    // the caret of the old text goes with it; when this fails the old text and its caret come back
    if (ok) tcr_InitCaret(te);
    return ok;
}

// The caret is placed before the repaint and toggled after it, so that the repaint does not paint
// over it. A null window context still redraws the text but skips the scrollers and rulers.
extern "C" void gen_Finish(struct WinContext *wc, struct te *te) {
    if (!te) return;
    tcr_RelocateCaret(te);
    tdr_UpdateRect(te, te->teRect, TDM_NORMAL);
    if (wc) UpdateWindowScrollers(wc);
    tcr_ToggleInsertCaret(te);
    if (struct CTAppData *ad = docOf(wc)) rul_DrawRulers(wc, ad);
}
