// Auto-correct of the word before the caret: the replacement list, a capital at a sentence start and the second
// of two initial capitals lowered. The correction is handed back as keys over a selection of the typed word, so
// it enters the text and the undo history as ordinary typing.
#include "text/tcmove.h"
#include "text/edit.h"
#include "text/tdraw.h"
#include "text/undo.h"
#include "app/window.h"
#include "plat/stubs/qvshell.h"

#include <cstring>

namespace {

// entries come from files: their strings may lack the terminating zero
constexpr LONG kEntryChars = 31;

LONG boundedLength(const char *s) {
    LONG n = 0;
    while (n < kEntryChars && s[n]) ++n;
    return n;
}

UBYTE cls(UBYTE c) { return QvShellBase->qb_ClassTable[c]; }

} // namespace

LONG tac_CompareWord(CONST_STRPTR a, CONST_STRPTR b, LONG lengthA, LONG lengthB) {
    const UBYTE *fold = QvShellBase->qb_FoldTable;
    const LONG n = lengthA < lengthB ? lengthA : lengthB;
    for (LONG i = 0; i < n; ++i) {
        const LONG d = LONG(fold[UBYTE(a[i])]) - LONG(fold[UBYTE(b[i])]);
        if (d) return d;
    }
    return lengthA - lengthB;
}

LONG tac_FindReplacement(struct CTAppData *ad, CONST_STRPTR word, LONG length, STRPTR buffer) {
    if (!ad) return 0;
    const struct PrefList *list = &ad->ad_Prefs.dp_ACList;
    LONG left = list->pl_Count;
    for (struct MinNode *n = list->pl_List.mlh_Head; n && n->mln_Succ && left > 0; n = n->mln_Succ, --left) {
        const auto *e = reinterpret_cast<const struct ACEntry *>(reinterpret_cast<struct Node *>(n)->ln_Name);
        if (!e) continue;
        const LONG d = tac_CompareWord(word, e->ac_Word, length, boundedLength(e->ac_Word));
        if (d < 0) return 0;   // the list is sorted: every later entry sorts after the word
        if (d > 0) continue;
        const LONG r = boundedLength(e->ac_Replacement);
        std::memcpy(buffer, e->ac_Replacement, size_t(r));
        buffer[r] = 0;
        return r;
    }
    return 0;
}

LONG tac_AutoCorrect(struct CTAppData *ad, struct te *te, UBYTE *keyBuf, UWORD *keyCount) {
    if (!ad || !te || !te->te_CaretFrom.Para) return 0;
    struct TextCaret &c = te->te_CaretFrom;
    struct TextPara *p = c.Para;
    const LONG off = c.DataOff;
    if (off <= 0 || off > TP_CHARS(p)) return 0;
    // the run that holds the character before the caret
    LONG start = 0;
    for (LONG i = 0; i < TA_COUNT(p) && start + TA_ARRAY(p)[i].Len < off; ++i) start += TA_ARRAY(p)[i].Len;
    LONG k = off - start;
    const UBYTE *text = TP_TEXT(p);
    LONG count = 0;
    while (k > 0 && text[off - 1 - count] != ' ') {
        ++count;
        --k;
    }
    if (count == 0) return 0;
    if (k == 0 && count != off) return 0;   // the word begins in an earlier run
    bool sentence = k == 0;
    if (!sentence) {
        LONG j = off - count - 1;
        while (k > 0 && text[j] == ' ') {
            --k;
            --j;
        }
        sentence = k > 0 && (text[j] == '.' || text[j] == '?' || text[j] == '!');
    }
    const UWORD flags = ad->ad_Prefs.dp_ACFlags;
    char repl[kEntryChars + 1];
    const UBYTE *out = text + off - count;
    LONG length = count;
    bool replaced = false;
    if (flags & TAC_REPLACE) {
        const LONG r = tac_FindReplacement(ad, reinterpret_cast<CONST_STRPTR>(out), count, repl);
        if (r > 0) {
            out = reinterpret_cast<const UBYTE *>(repl);
            length = r;
            replaced = true;
        }
    }
    if (length > TAC_KEYBUF) return 0;
    const bool capFirst = (flags & TAC_CAPFIRST) && sentence && (cls(out[0]) & 0x02);
    bool twoCaps = false;
    if ((flags & TAC_TWOCAPS) && length > 2 && (cls(out[0]) & 0x03) && ((cls(out[0]) & 0x01) || sentence) &&
        (cls(out[1]) & 0x01)) {
        bool small = false, capital = false;
        for (LONG i = 2; i < length && !capital; ++i) {
            if (cls(out[i]) & 0x01) capital = true;
            else if (cls(out[i]) & 0x02) small = true;
        }
        twoCaps = small && !capital;
    }
    if (!replaced && !capFirst && !twoCaps) return 0;
    std::memcpy(keyBuf, out, size_t(length));
    if (capFirst) keyBuf[0] = QvShellBase->qb_UpperTable[keyBuf[0]];
    if (twoCaps) keyBuf[1] = QvShellBase->qb_LowerTable[keyBuf[1]];
    *keyCount = UWORD(length);
    // select the word as typed: the keys replace it
    te->te_CaretMode = TCM_SELECT;
    te->te_ActiveEnd = 1;
    te->te_CaretTo = c;
    c.DataOff -= count;
    struct TextLine *hint = c.Line;
    te_FindCaretLine(te, &c, &hint, 0);
    und_Begin(ad, UA_NONE, nullptr, 0, 0);
    return length;
}
