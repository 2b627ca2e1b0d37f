// Type-and-spell: the words a batch of typing or a Return just finished are looked up, and an unknown word
// beeps. Only the text runs around the caret are searched: a field or tab run ends the word.
#include "text/typing.h"

#include "app/window.h"
#include "pending/proofing.h"
#include "text/tcmove.h"
#include "plat/exec.h"
#include "plat/intuition.h"
#include "plat/stubs/qvshell.h"
#include "text/tlist.h"

namespace {

// the start of the text runs, back from the run holding off, that a word may reach into
LONG lowerLimit(struct TextPara *p, LONG off) {
    const struct TextAttr *a = TA_ARRAY(p);
    const LONG n = TA_COUNT(p);
    LONG start = 0, k = 0;
    while (k < n && start + LONG(a[k].Len) < off) start += LONG(a[k++].Len);
    if (k >= n) return 0;
    while (k > 0 && a[k].Mode == 0 && a[k - 1].Mode == 0) start -= LONG(a[--k].Len);
    if (a[k].Mode != 0) start += LONG(a[k].Len);   // the field or tab run itself holds no word
    return start < off ? start : off;
}

// 1 when the check goes on; the word ends (exclusive) at end
bool checkWord(struct WinContext *wc, struct TextPara *p, LONG end, LONG limit) {
    const UBYTE *text = TP_TEXT(p);
    LONG from = end;
    while (from > limit && !tmv_IsWordSeparator(text[from - 1])) --from;
    if (from == end) return true;
    WORD known = 0;
    if (sc_isword(reinterpret_cast<CONST_STRPTR>(text + from), end - from, &known, nullptr) != 0) return false;
    if (!known && tg_WordHasLetters(reinterpret_cast<CONST_STRPTR>(text + from), end - from)) {
        rt_Debug("[Scribora] %s:%s(): DisplayBeep!\n", "ttypespell", "tg_TypeNSpell");
        DisplayBeep(wc && wc->wc_Window ? wc->wc_Window->WScreen : nullptr);
        return false;
    }
    return true;
}

} // namespace

BOOL tg_SpellOnType(struct te *te) {
    const struct CTAppData *ad = te_AppData(te);
    return ad && (ad->ad_Prefs.dp_DocPrefs.dp_Options & DOCOPT_SPELLTYPE) != 0;
}

void tg_TypeNSpell(struct WinContext *wc, struct te *te, LONG start, WORD fromTyping) {
    struct TextPara *p = te->te_CaretFrom.Para;
    if (!p) return;
    if (!fromTyping) {
        struct TextPara *prev = text_list::prevPara(p);
        if (!prev) return;   // the caret's is the first paragraph
        p = prev;
        start = TP_CHARS(p);
        checkWord(wc, p, start, lowerLimit(p, start));
        return;
    }
    const LONG count = wc ? wc->wc_KeyCount : 0;
    if (start < 0 || start + count > TP_CHARS(p)) return;
    const UBYTE *text = TP_TEXT(p);
    const LONG limit = lowerLimit(p, te->te_CaretFrom.DataOff);
    LONG i = 0;
    while (i < count && !tmv_IsWordSeparator(text[start + i])) ++i;
    while (i < count) {   // text[start + i] ends a word
        if (!checkWord(wc, p, start + i, limit)) return;
        while (i < count && tmv_IsWordSeparator(text[start + i])) ++i;
        while (i < count && !tmv_IsWordSeparator(text[start + i])) ++i;
    }
}

WORD tg_WordHasLetters(CONST_STRPTR word, LONG length) {
    bool letter = false;
    for (LONG i = 0; i < length; ++i) {
        const UBYTE c = QvShellBase->qb_ClassTable[UBYTE(word[i])];
        if (c & QVCF_DIGIT) return 0;
        if (c & QVCF_LOWER) letter = true;
    }
    return letter ? 1 : 0;
}
