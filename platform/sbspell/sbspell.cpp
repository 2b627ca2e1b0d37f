// sbspell.library: hyphenation over libhyphen. A pattern file states its character set (the English files
// UTF-8, the German ones ISO-8859-1); words come in ISO-8859-1, are put in small letters and converted to the
// file's set, and the points come back as character positions of the word. The minima are the caller's.
#include "plat/dos.h"
#include "plat/library.h"
#include "plat/sbspell.h"
#include "sbspell_slots.h"

#include <hyphen.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

const char ss_Version[] = "$VER: sbspell.library 1.0 (28.12.2026)";

UBYTE lowerLatin1(UBYTE c) {
    if (c >= 'A' && c <= 'Z') return UBYTE(c + 32);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return UBYTE(c + 32);
    return c;
}

// One ISO-8859-1 character as UTF-8 into out; its byte count.
int putUtf8(UBYTE c, char *out) {
    if (c < 0x80) {
        out[0] = char(c);
        return 1;
    }
    out[0] = char(0xC0 | (c >> 6));
    out[1] = char(0x80 | (c & 0x3F));
    return 2;
}

// A replacement text of the patterns (the file's set) as ISO-8859-1, at most HYPH_MAXREPL characters; false
// when it holds a character that ISO-8859-1 has not.
bool toLatin1(const char *in, size_t n, bool utf8, char *out) {
    size_t o = 0;
    for (size_t i = 0; i < n; ++i) {
        UBYTE c = UBYTE(in[i]);
        if (utf8 && c >= 0x80) {
            if ((c & 0xE0) != 0xC0 || i + 1 >= n || (UBYTE(in[i + 1]) & 0xC0) != 0x80) return false;
            c = UBYTE(((c & 0x1F) << 6) | (UBYTE(in[i + 1]) & 0x3F));
            if (c < 0x80) return false;
            ++i;
        }
        if (o >= HYPH_MAXREPL) return false;
        out[o++] = char(c);
    }
    out[o] = 0;
    return true;
}

// A handle of HyphOpen: the pattern file's host path, loaded on the first word. A window opens its document's
// patterns at start-up, and most runs (a conversion, a document without a word long enough to split) never
// ask for a point; the load is most of a short run's time.
struct LazyPatterns {
    std::once_flag lp_Once;
    HyphenDict    *lp_Dict = nullptr;
    char           lp_Host[1024];
};

HyphenDict *patternsOf(APTR handle) {
    auto *lp = static_cast<LazyPatterns *>(handle);
    std::call_once(lp->lp_Once, [lp] {
#if defined(__SANITIZE_ADDRESS__)
        // libhyphen's loader loses some of its strings for a file with a second level (the German patterns:
        // under 1 KiB a load, never freed by hnj_hyphen_free); the leak checker is not to blame us for them
        __lsan::ScopedDisabler libraryOwn;
#endif
        lp->lp_Dict = hnj_hyphen_load(lp->lp_Host);   // NULL for a file that went or cannot be read
    });
    return lp->lp_Dict;
}

} // namespace

extern "C" {

// The file must be there and readable now; it is read when the first word asks for its points.
APTR ss_HyphOpen(CONST_STRPTR path, struct Library *) {
    if (!path) return nullptr;
    char host[sizeof(LazyPatterns::lp_Host)];
    if (!rt_HostPath(path, host, LONG(sizeof(host)))) return nullptr;
    struct stat st {};
    if (::stat(host, &st) != 0 || !S_ISREG(st.st_mode) || ::access(host, R_OK) != 0) return nullptr;
    auto *lp = new (std::nothrow) LazyPatterns;
    if (!lp) return nullptr;
    std::memcpy(lp->lp_Host, host, sizeof(host));
    return lp;
}

void ss_HyphClose(APTR handle, struct Library *) {
    auto *lp = static_cast<LazyPatterns *>(handle);
    if (!lp) return;
    if (lp->lp_Dict) hnj_hyphen_free(lp->lp_Dict);
    delete lp;
}

LONG ss_HyphWord(APTR handle, CONST_STRPTR word, LONG length, LONG leftMin, LONG rightMin, struct HyphBreak *breaks,
                 LONG maxBreaks, struct Library *) {
    if (!handle) return -1;
    HyphenDict *dict = patternsOf(handle);
    if (!dict || !word || length < 0 || length > HYPH_MAXWORD) return -1;
    const bool utf8 = dict->utf8 != 0;
    char text[HYPH_MAXWORD * 2 + 1];
    int n = 0;
    for (LONG i = 0; i < length; ++i) {
        const UBYTE c = lowerLatin1(UBYTE(word[i]));
        if (c == 0) return -1;
        if (utf8) n += putUtf8(c, text + n);
        else text[n++] = char(c);
    }
    text[n] = 0;
    if (length < 2) return 0;

    // libhyphen marks the points by character (not by byte) and wants room for five more
    char hyphens[HYPH_MAXWORD * 2 + 6];
    std::memset(hyphens, 0, sizeof(hyphens));
    char **rep = nullptr;
    int *pos = nullptr, *cut = nullptr;
    // the compound minima stay at the library's default: the patterns' own compound words
    if (hnj_hyphen_hyphenate3(dict, text, n, hyphens, nullptr, &rep, &pos, &cut, int(leftMin), int(rightMin), 2, 2) != 0) {
        if (rep) {
            for (int i = 0; i < n; ++i) std::free(rep[i]);
            std::free(rep);
        }
        std::free(pos);
        std::free(cut);
        return 0;
    }
    LONG count = 0;
    for (LONG i = 0; i + 1 < length && count < maxBreaks; ++i) {
        if (!(hyphens[i] & 1)) continue;
        struct HyphBreak b {};
        if (rep && rep[i]) {
            // the characters from i - pos + 1 on, cut of them, are replaced by "pre=post"
            const LONG from = LONG(i) - pos[i] + 1;
            const char *eq = std::strchr(rep[i], '=');
            if (!eq || from < 0 || cut[i] < 0 || from + cut[i] > length) continue;
            if (!toLatin1(rep[i], size_t(eq - rep[i]), utf8, b.hb_Pre)) continue;
            if (!toLatin1(eq + 1, std::strlen(eq + 1), utf8, b.hb_Post)) continue;
            b.hb_Keep = UBYTE(from);
            b.hb_Cut = UBYTE(cut[i]);
        } else {
            b.hb_Keep = UBYTE(i + 1);
        }
        if (breaks) breaks[count] = b;
        ++count;
    }
    if (rep) {
        for (int i = 0; i < n; ++i) std::free(rep[i]);
        std::free(rep);
    }
    std::free(pos);
    std::free(cut);
    return count;
}

} // extern "C"

RT_LIBRARY(SBSPELL_NAME, 1, 0, ss_Version + 6, struct Library, ss_FunctionTable, nullptr);
