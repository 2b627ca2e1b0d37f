// The hyphenation split: where a word may be broken, from the document's hyphenation patterns (opened by the
// window's hyphenation set-up, app/prox.cpp, into its speller engine record) through sbspell.library.
#include "text/te.h"

#include "app/bases.h"
#include "app/prox.h"
#include "plat/sbspell.h"
#include "plat/stubs/sbspell.h"

#include <cstring>

namespace {

constexpr LONG kBefore = 2, kAfter = 3;   // letters that stay before a break and go after it

bool isLetter(UBYTE c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c != 0xD7 && c != 0xF7);
}
bool isCapital(UBYTE c) { return (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7); }
UBYTE capital(UBYTE c) {
    if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) return UBYTE(c - 32);
    return c;
}

void noSplit(const char *word, LONG len, char *head, char *tail) {
    head[0] = 0;
    if (len > 47) len = 47;
    std::memcpy(tail, word, size_t(len));
    tail[len] = 0;
}

} // namespace

// The longest legal head of at most pos - 1 of the word's characters, or an empty head (and the whole word as
// the tail). A head and tail always give back the word in one of the line fitter's three ways: the head is
// the word's first j characters (kind 0), those with the last one changed (kind 1), or those and one more
// (kind 2); the tail is the word from j on. Only the letters before an apostrophe are hyphenated (a
// possessive's "'s" goes with the tail), and a word holding anything but letters there is not.
LONG sah_split(CONST_STRPTR word, STRPTR head, STRPTR tail, LONG pos, LONG, APTR rec) {
    rt_Debug("[Speller] sah_split()\n");
    const char *w = reinterpret_cast<const char *>(word);
    char *h = reinterpret_cast<char *>(head), *t = reinterpret_cast<char *>(tail);
    const LONG len = LONG(std::strlen(w));
    noSplit(w, len, h, t);
    const auto *engine = static_cast<const struct SpellEngine *>(rec);
    APTR patterns = engine ? engine->se_Words[0] : nullptr;
    if (!patterns || !SbSpellBase || len > HYPH_MAXWORD) return 0;
    LONG stem = 0;
    while (stem < len && w[stem] != '\'') {
        if (!isLetter(UBYTE(w[stem]))) return 0;
        ++stem;
    }
    struct HyphBreak breaks[HYPH_MAXWORD];
    const LONG n = HyphWord(patterns, word, stem, kBefore, kAfter, breaks, HYPH_MAXWORD);
    for (LONG i = n - 1; i >= 0; --i) {
        const struct HyphBreak &b = breaks[i];
        const LONG keep = b.hb_Keep, pre = LONG(std::strlen(b.hb_Pre)), post = LONG(std::strlen(b.hb_Post));
        if (keep + b.hb_Cut > len) continue;
        const LONG rest = len - keep - b.hb_Cut;    // the word's characters after the replaced ones
        const LONG j = len - (post + rest);          // where the tail starts in the word
        const LONG hl = keep + pre;
        if (j < 1 || j > pos - 1 || hl > 47) continue;
        if (std::memcmp(b.hb_Post, w + j, size_t(post)) != 0) continue;   // the tail is not the word's own
        char cand[48];
        std::memcpy(cand, w, size_t(keep));
        for (LONG c = 0; c < pre; ++c) {
            // a replacement letter in capitals where the letter it stands for is one
            const LONG from = keep + (b.hb_Cut ? (c < b.hb_Cut ? c : b.hb_Cut - 1) : (keep > 0 ? -1 : 0));
            UBYTE ch = UBYTE(b.hb_Pre[c]);
            if (from >= 0 && from < len && isCapital(UBYTE(w[from]))) ch = capital(ch);
            cand[keep + c] = char(ch);
        }
        cand[hl] = 0;
        const bool same = std::memcmp(cand, w, size_t(j - 1)) == 0;
        const bool kind0or1 = hl == j && same;
        const bool kind2 = hl == j + 1 && same && cand[j - 1] == w[j - 1];
        if (!kind0or1 && !kind2) continue;
        std::memcpy(h, cand, size_t(hl) + 1);
        std::memcpy(t, w + j, size_t(len - j) + 1);
        return 0;
    }
    return 0;
}

LONG hy_split(CONST_STRPTR word, STRPTR head, STRPTR tail, LONG pos, LONG unused, LONG *, APTR rec) {
    rt_Debug("[Speller] hy_split()\n");
    return sah_split(word, head, tail, pos, unused, rec);
}
