// The platform's format language, our own formatter:
//   %[-][0][width][.[max]][l]{s b c d u x X p %}
// ".max" limits strings; a "." without digits is accepted ("%04.ld" is width 4, zero-filled).
// RawDoFmt reads one 64-bit slot per argument (%d %ld %c %u %x use its low 32 bits); NewRawDoFmt reads a
// va_list (%d and %ld read an int, %s a char *).
#include "plat/exec.h"

#include <algorithm>
#include <cstring>

namespace {

// Expands a format string in one pass, sending each character through a callback or, without one,
// into a buffer. The template format parses a sequence, fetches its argument through SlotArgs or
// VaArgs, and hands the converted text to field for justification. Both entry points differ only
// in the argument source and in what they return. Buffer output is not bounded, so the caller's
// buffer must hold the whole result and its final NUL.
struct Out {
    RawDoFmtPutCh putch;
    APTR data;
    char *buf;   // RAWFMTFUNC_STRING
    void put(char c) {
        if (putch) putch(static_cast<UBYTE>(c), data);
        else *buf++ = c;
    }
};

struct SlotArgs {
    const UQUAD *p;
    UQUAD next() { return p ? *p++ : 0; }   // no array: every argument reads as 0
};

// Holds a pointer so that each va_arg advances the one list shared by all the fetches.
struct VaArgs {
    va_list *ap;
};

UQUAD nextInt(SlotArgs &a) { return a.next() & 0xFFFFFFFFu; }
// Going through unsigned stops sign extension to 64 bits: -1 becomes 0xFFFFFFFF, so %x prints
// eight digits.
UQUAD nextInt(VaArgs &a) { return static_cast<unsigned>(va_arg(*a.ap, int)); }
const void *nextPtr(SlotArgs &a) { return reinterpret_cast<const void *>(static_cast<IPTR>(a.next())); }
const void *nextPtr(VaArgs &a) { return va_arg(*a.ap, const void *); }

// A zero or negative count writes nothing, so text wider than its field comes out whole.
void pad(Out &o, long n, char c) {
    for (; n > 0; --n) o.put(c);
}

// Writes `body` (with an optional sign) justified in `width`.
void field(Out &o, const char *body, size_t len, bool neg, long width, bool left, bool zero) {
    // For -42 in width 6 the total is 3, leaving three fill characters: "-42   " left-justified,
    // "-00042" zero-filled, "   -42" otherwise. Left wins over zero.
    long total = static_cast<long>(len) + (neg ? 1 : 0);
    if (left) {
        if (neg) o.put('-');
        for (size_t i = 0; i < len; ++i) o.put(body[i]);
        pad(o, width - total, ' ');
        return;
    }
    if (zero) {
        if (neg) o.put('-');
        pad(o, width - total, '0');
    } else {
        pad(o, width - total, ' ');
        if (neg) o.put('-');
    }
    for (size_t i = 0; i < len; ++i) o.put(body[i]);
}

template <class Args>
void format(const char *f, Args &args, Out &o) {
    if (!f) f = "";
    while (*f) {
        if (*f != '%') {
            o.put(*f++);
            continue;
        }
        // Kept so that an unknown or cut-off sequence can be copied out from its percent sign.
        const char *start = f++;
        bool left = false, zero = false;
        for (;; ++f) {
            if (*f == '-') left = true;
            else if (*f == '0') zero = true;
            else break;
        }
        // Widths come from catalogs too: keep absurd ones finite.
        constexpr long kMaxWidth = 4096;
        // Clamping at each digit keeps the product from overflowing: 99999 goes 9, 99, 999, 4096,
        // 4096.
        long width = 0;
        while (*f >= '0' && *f <= '9') width = std::min(width * 10 + (*f++ - '0'), kMaxWidth);
        // -1 means no limit. "%.s" leaves it so, while "%.0s" sets 0 and prints no characters of
        // the string.
        long maxLen = -1;
        if (*f == '.') {
            ++f;
            long m = 0;
            bool digits = false;
            while (*f >= '0' && *f <= '9') {
                m = std::min(m * 10 + (*f++ - '0'), 1L << 30);
                digits = true;
            }
            if (digits) maxLen = m;
        }
        // Only one l is skipped. In "%lld" the second one is taken as the conversion, so "%ll" is
        // copied, d follows as plain text, and no argument is read.
        if (*f == 'l') ++f;
        char conv = *f;
        if (!conv) {   // a lone trailing '%' sequence: print it as it stands
            while (*start) o.put(*start++);
            break;
        }
        ++f;
        // Filled from the end backwards. The longest case is 16 hex digits of a 64-bit pointer.
        char num[32];
        switch (conv) {
        case 'd':
        case 'u':
        case 'x':
        case 'X': {
            UQUAD v = nextInt(args);
            bool neg = false;
            UQUAD mag = v;
            if (conv == 'd') {
                LONG s = static_cast<LONG>(static_cast<ULONG>(v));
                neg = s < 0;
                // Negated in 64 bits, because the lowest value, -2147483648, has no positive
                // counterpart in 32.
                mag = neg ? static_cast<UQUAD>(-static_cast<QUAD>(s)) : static_cast<UQUAD>(s);
            }
            const char *digitsSet = conv == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
            unsigned base = (conv == 'x' || conv == 'X') ? 16 : 10;
            char *e = num + sizeof num;
            char *p = e;
            // Tests at the end so that 0 still yields one digit.
            do {
                *--p = digitsSet[mag % base];
                mag /= base;
            } while (mag);
            field(o, p, static_cast<size_t>(e - p), neg, width, left, zero);
            break;
        }
        case 'p': {
            auto v = reinterpret_cast<IPTR>(nextPtr(args));
            char *e = num + sizeof num;
            char *p = e;
            do {
                *--p = "0123456789abcdef"[v & 15];
                v >>= 4;
            } while (v);
            field(o, p, static_cast<size_t>(e - p), false, width, left, zero);
            break;
        }
        case 'c': {
            char c = static_cast<char>(nextInt(args));
            field(o, &c, 1, false, width, left, false);
            break;
        }
        case 's':
        case 'b': {
            const char *s = static_cast<const char *>(nextPtr(args));
            size_t len = 0;
            if (!s) {
                s = "";
            } else if (conv == 'b') {   // a length-prefixed string
                // Read as unsigned so that lengths from 128 to 255 do not turn negative.
                len = static_cast<UBYTE>(*s);
                ++s;
            } else {
                // Runs before the limit is applied, so the string needs its NUL even with a
                // precision given.
                len = std::strlen(s);
            }
            if (maxLen >= 0 && len > static_cast<size_t>(maxLen)) len = static_cast<size_t>(maxLen);
            field(o, s, len, false, width, left, false);
            break;
        }
        case '%':
            o.put('%');
            break;
        default:   // unknown: copy the sequence
            while (start < f) o.put(*start++);
            break;
        }
    }
    // Goes through put, so a callback receives the NUL as its last character.
    o.put('\0');
}

} // namespace

extern "C" APTR RawDoFmt(CONST_STRPTR formatString, APTR dataStream, RawDoFmtPutCh putChProc, APTR putChData) {
    SlotArgs a {static_cast<const UQUAD *>(dataStream)};
    Out o {putChProc, putChData, static_cast<char *>(putChData)};
    format(formatString, a, o);
    // Points at the first slot not yet read, so a caller can carry on from there with another
    // format.
    return const_cast<UQUAD *>(a.p);
}

extern "C" APTR NewRawDoFmt(CONST_STRPTR formatString, RawDoFmtPutCh putChProc, APTR putChData, va_list args) {
    // Reading from a copy leaves the caller's list where it was, and gives VaArgs a true va_list
    // to point to.
    va_list copy;
    va_copy(copy, args);
    VaArgs a {&copy};
    Out o {putChProc, putChData, static_cast<char *>(putChData)};
    format(formatString, a, o);
    va_end(copy);
    return putChProc ? putChData : o.buf - 1;   // string form: the terminating NUL
}
