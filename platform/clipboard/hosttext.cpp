// Text between the host's clipboard and unit 0: host text (UTF-8 or plain bytes) as a FORM FTXT clip with one
// CHRS, and a FORM FTXT clip's text as UTF-8 for the host. Both read outside input and stay inside it.
#include "plat/clipboard.h"

#include <cstring>

namespace {

void putBE32(UBYTE *p, ULONG v) {
    p[0] = UBYTE(v >> 24);
    p[1] = UBYTE(v >> 16);
    p[2] = UBYTE(v >> 8);
    p[3] = UBYTE(v);
}
ULONG getBE32(const UBYTE *p) { return (ULONG(p[0]) << 24) | (ULONG(p[1]) << 16) | (ULONG(p[2]) << 8) | ULONG(p[3]); }

// The length of the UTF-8 sequence at p (at most n bytes there) and its code point; 0 when it is none (a
// stray, overlong, surrogate or truncated sequence).
ULONG sequence(const UBYTE *p, ULONG n, ULONG *cp) {
    const UBYTE c = p[0];
    ULONG len = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    if (len == 0 || len > n) return 0;
    ULONG v = len == 1 ? c : len == 2 ? c & 0x1F : len == 3 ? c & 0x0F : c & 0x07;
    for (ULONG i = 1; i < len; i++) {
        if ((p[i] & 0xC0) != 0x80) return 0;
        v = (v << 6) | (p[i] & 0x3F);
    }
    static const ULONG kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (v < kLeast[len] || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return 0;
    *cp = v;
    return len;
}

// Valid UTF-8 with at least one multi-byte sequence.
bool isUtf8(const UBYTE *p, ULONG n) {
    bool multi = false;
    for (ULONG i = 0; i < n;) {
        ULONG cp = 0;
        const ULONG len = sequence(p + i, n - i, &cp);
        if (len == 0) return false;
        multi = multi || len > 1;
        i += len;
    }
    return multi;
}

} // namespace

extern "C" ULONG rt_HostTextToClip(const UBYTE *text, ULONG length, UBYTE *out) {
    if (!text) length = 0;
    if (length > CLIP_HOSTTEXT_MAX) length = CLIP_HOSTTEXT_MAX;
    UBYTE *chars = out + 20;
    ULONG n = 0;
    if (isUtf8(text, length)) {
        for (ULONG i = 0; i < length;) {
            ULONG cp = 0;
            i += sequence(text + i, length - i, &cp);
            chars[n++] = cp <= 0xFF ? UBYTE(cp) : UBYTE('?');
        }
    } else if (length) {
        std::memcpy(chars, text, length);
        n = length;
    }
    std::memcpy(out, "FORM", 4);
    putBE32(out + 4, 12 + n + (n & 1));
    std::memcpy(out + 8, "FTXTCHRS", 8);
    putBE32(out + 16, n);
    if (n & 1) chars[n++] = 0;   // the pad byte
    return 20 + n;
}

extern "C" LONG rt_ClipTextToHost(const UBYTE *clip, ULONG size, UBYTE *out) {
    if (!clip || size < 12 || std::memcmp(clip, "FORM", 4) != 0 || std::memcmp(clip + 8, "FTXT", 4) != 0) return -1;
    ULONG end = getBE32(clip + 4);
    end = end > size - 8 ? size : end + 8;   // never past the bytes there
    LONG n = 0;
    for (ULONG at = 12; at + 8 <= end;) {
        const ULONG len = getBE32(clip + at + 4);
        if (len > end - at - 8) break;   // a chunk past its form
        if (std::memcmp(clip + at, "CHRS", 4) == 0)
            for (ULONG i = 0; i < len; i++) {
                const UBYTE c = clip[at + 8 + i];
                if (c < 0x80) {
                    out[n++] = c;
                } else {
                    out[n++] = UBYTE(0xC0 | (c >> 6));
                    out[n++] = UBYTE(0x80 | (c & 0x3F));
                }
            }
        at += 8 + len + (len & 1);
    }
    return n;
}
