// The PostScript job's output channel: a 512-byte buffer in front of the output file (or of the memory sink of
// a job without one), the formatted writers and the number and string formats.
#include "print/psjob.h"

#include "app/window.h"
#include "pending/printing.h"

#include "plat/exec.h"
#include "plat/qvshell.h"

#include <cstdarg>
#include <cstdint>
#include <cstring>

// Gathers a print job's PostScript text in pj_Buffer and passes it on to a file or a growing
// memory block. The formatted writers end in ps_Write, which hands full buffers to ps_RawWrite and
// so to sinkWrite. PSJF_ERROR is shared by them all: once it is set, ps_Write refuses further
// output. Before ps_Close or ps_MemoryText, the buffer must be flushed by ps_Write with null
// bytes, as neither does so itself.
extern "C" struct QvShellBase *QvShellBase;

namespace {

// the memory sink: grows by doubling; false when it cannot
bool toMemory(struct PSJob *job, const UBYTE *bytes, ULONG length) {
    if (job->pj_MemLength + length > job->pj_MemSize) {
        // Needing 2500 bytes with 1024 allotted goes through 2048 to 4096.
        ULONG size = job->pj_MemSize ? job->pj_MemSize : 1024;
        while (size < job->pj_MemLength + length) size *= 2;
        auto *grown = static_cast<UBYTE *>(AllocVec(size, 0));
        // The old block is still in place here, so a failed allocation loses none of the text
        // gathered so far.
        if (!grown) return false;
        if (job->pj_Memory) {
            std::memcpy(grown, job->pj_Memory, job->pj_MemLength);
            FreeVec(job->pj_Memory);
        }
        job->pj_Memory = grown;
        job->pj_MemSize = size;
    }
    std::memcpy(job->pj_Memory + job->pj_MemLength, bytes, length);
    job->pj_MemLength += length;
    return true;
}

// Returns the count written, 0 for an empty request, or -1 when memory runs out; a file gives the
// result of Write.
LONG sinkWrite(struct PSJob *job, CONST_APTR bytes, LONG length) {
    if (length <= 0) return 0;
    if (job->pj_InMemory) return toMemory(job, static_cast<const UBYTE *>(bytes), ULONG(length)) ? length : -1;
    return Write(job->pj_Output, bytes, length);
}

// an unsigned number into text, most significant digit first; the count of characters
int digits(char *out, unsigned long v, unsigned base, bool upper) {
    const char *set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    char tmp[24];
    int n = 0;
    // Runs at least once, so that zero yields "0". The digits come out lowest first and are
    // reversed below.
    do {
        tmp[n++] = set[v % base];
        v /= base;
    } while (v);
    for (int i = 0; i < n; ++i) out[i] = tmp[n - 1 - i];
    return n;
}

// The formatter of ps_Printf: the conversions the PostScript writers use, numbers taken as LONG.
int format(char *out, int room, const char *f, va_list ap) {
    int n = 0;
    auto put = [&](char c) {
        // Keeps one place for the terminator, while n counts on past the end so that the last
        // lines can tell that text was cut.
        if (n < room - 1) out[n] = c;
        ++n;
    };
    for (; *f; ++f) {
        if (*f != '%') {
            put(*f);
            continue;
        }
        ++f;
        if (*f == '%') {
            put('%');
            continue;
        }
        bool zero = false;
        if (*f == '0') {
            zero = true;
            ++f;
        }
        int width = 0;
        while (*f >= '0' && *f <= '9') width = width * 10 + (*f++ - '0');
        while (*f == 'l') ++f;
        char num[24];
        int len = 0;
        bool negative = false;
        const char *text = num;
        switch (*f) {
        case 'd':
        case 'i': {
            // Any 'l' has been skipped, so "%d" and "%ld" both fetch a LONG, and the caller must
            // pass one.
            const LONG v = va_arg(ap, LONG);
            negative = v < 0;
            // Negating as unsigned also handles the most negative LONG.
            len = digits(num, negative ? 0UL - (unsigned long)(long)v : (unsigned long)v, 10, false);
            break;
        }
        case 'u': len = digits(num, (ULONG)va_arg(ap, ULONG), 10, false); break;
        case 'x': len = digits(num, (ULONG)va_arg(ap, ULONG), 16, false); break;
        case 'X': len = digits(num, (ULONG)va_arg(ap, ULONG), 16, true); break;
        case 'c': num[0] = char(va_arg(ap, int)); len = 1; break;
        case 's':
            text = va_arg(ap, const char *);
            if (!text) text = "";
            len = int(std::strlen(text));
            break;
        // Steps back so that the loop's increment lands on the terminator and the loop ends.
        case '\0': --f; continue;
        // An unknown conversion prints its own letter and takes no argument.
        default: put(*f); continue;
        }
        const int body = len + (negative ? 1 : 0);
        // Spaces go before the minus and zeros after it: -42 is "  -42" with "%5d" and "-0042"
        // with "%05d".
        if (!zero)
            for (int i = body; i < width; ++i) put(' ');
        if (negative) put('-');
        if (zero)
            for (int i = body; i < width; ++i) put('0');
        for (int i = 0; i < len; ++i) put(text[i]);
    }
    out[n < room ? n : room - 1] = '\0';
    return n < room ? n : room - 1;
}

} // namespace

struct PSJob *ps_OpenJob(struct CTAppData *ad, BPTR file) {
    auto *job = static_cast<struct PSJob *>(AllocVec(sizeof(struct PSJob), MEMF_CLEAR));
    if (!job) return nullptr;
    job->pj_Owner = ad;
    job->pj_NextFont = 1;
    job->pj_CurFont = -1;
    job->pj_Flags = PSJF_ENDEOT;
    job->pj_Output = file;
    // Without a file the job writes to memory.
    job->pj_InMemory = file ? FALSE : TRUE;
    // An empty exec list: the head points at the tail field and the tail predecessor at the head.
    job->pj_Fonts.mlh_Head = reinterpret_cast<struct MinNode *>(&job->pj_Fonts.mlh_Tail);
    job->pj_Fonts.mlh_TailPred = reinterpret_cast<struct MinNode *>(&job->pj_Fonts.mlh_Head);
    // ps_Close finds the job only through this pointer, so a job opened with a null ad is not
    // reached by it.
    if (ad) ad->ad_PSJob = job;
    return job;
}

void ps_Close(struct CTAppData *ad) {
    if (!ad || !ad->ad_PSJob) return;
    auto *job = static_cast<struct PSJob *>(ad->ad_PSJob);
    // The job owns the file handle it was given, so the caller must not close it as well.
    if (job->pj_Output) Close(job->pj_Output);
    if (job->pj_GreyMap) FreeVec(job->pj_GreyMap);
    if (job->pj_Memory) FreeVec(job->pj_Memory);
    FreeVec(job);
    // Makes a second ps_Close return at once.
    ad->ad_PSJob = nullptr;
}

BOOL ps_IsOpen(const struct PSJob *job) { return job && !(job->pj_Flags & PSJF_ERROR); }

CONST_STRPTR ps_MemoryText(struct PSJob *job, ULONG *length) {
    // The caller must go by the length, since no terminator is stored. The pointer holds only
    // until the block next grows.
    if (length) *length = job ? job->pj_MemLength : 0;
    return job && job->pj_Memory ? reinterpret_cast<CONST_STRPTR>(job->pj_Memory) : reinterpret_cast<CONST_STRPTR>("");
}

LONG ps_RawWrite(struct PSJob *job, CONST_APTR bytes, LONG length, BOOL check) {
    if (check && prt_PollAbort(job->pj_Progress)) {
        // The end-of-transmission byte is sent only on the first abort; the flag set below stops a
        // second one.
        if (!(job->pj_Flags & PSJF_ERROR)) {
            const UBYTE eot = 4;
            sinkWrite(job, &eot, 1);
        }
        job->pj_Flags |= PSJF_ERROR;
    }
    if (job->pj_Flags & PSJF_ERROR) return -1;
    return sinkWrite(job, bytes, length);
}

LONG ps_Write(struct PSJob *job, CONST_APTR bytes, LONG length) {
    if (!job || (job->pj_Flags & PSJF_ERROR)) return -1;
    // Null bytes mean flush: the held text goes out without polling for an abort, and 0 is
    // returned whatever the write gave.
    if (!bytes) {
        if (job->pj_BufCount > 0) ps_RawWrite(job, job->pj_Buffer, job->pj_BufCount, FALSE);
        job->pj_BufCount = 0;
        return 0;
    }
    if (length < 0) return -1;
    // The buffer never fills completely: with 500 bytes held, 11 more fit, but 12 force it out
    // first.
    if (job->pj_BufCount + length < PS_BUFSIZE) {
        std::memcpy(job->pj_Buffer + job->pj_BufCount, bytes, size_t(length));
        job->pj_BufCount = WORD(job->pj_BufCount + length);
        return length;
    }
    LONG written = 0;
    // Held text must go out before the new bytes to keep the order.
    if (job->pj_BufCount > 0) {
        const LONG held = job->pj_BufCount;
        written = ps_RawWrite(job, job->pj_Buffer, held, TRUE);
        job->pj_BufCount = 0;
        if (written < held) {
            job->pj_Flags |= PSJF_ERROR;
            return written;
        }
    }
    // The buffer is empty now, so a short piece waits in it and a longer one goes straight to the
    // sink.
    if (length < PS_BUFSIZE) {
        std::memcpy(job->pj_Buffer, bytes, size_t(length));
        job->pj_BufCount = WORD(length);
        return length;
    }
    written = ps_RawWrite(job, bytes, length, TRUE);
    if (written < length) job->pj_Flags |= PSJF_ERROR;
    return written;
}

void ps_Printf(struct PSJob *job, CONST_STRPTR f, ...) {
    // Longer results are cut to PS_BUFSIZE - 1 characters.
    char text[PS_BUFSIZE];
    va_list ap;
    va_start(ap, f);
    const int n = format(text, sizeof text, reinterpret_cast<const char *>(f), ap);
    va_end(ap);
    ps_Write(job, text, n);
}

BOOL ps_Puts(struct PSJob *job, CONST_STRPTR s) {
    // A null string reaches ps_Write as null bytes and so flushes the buffer.
    const LONG n = s ? LONG(std::strlen(reinterpret_cast<const char *>(s))) : 0;
    return ps_Write(job, s, n) == n;
}

LONG ps_PutString(struct PSJob *job, CONST_APTR bytes, LONG length) {
    const auto *b = static_cast<const UBYTE *>(bytes);
    const bool upper = job && (job->pj_Flags & (PSJF_SMALLCAPS | PSJF_ALLCAPS)) && QvShellBase;
    for (LONG i = 0; b && i < length; ++i) {
        UBYTE c = b[i];
        // These three delimit or escape inside a PostScript string and need a backslash before
        // them.
        if (c == '\\' || c == '(' || c == ')') {
            const char esc[2] = {'\\', char(c)};
            ps_Write(job, esc, 2);
            continue;
        }
        if (upper) c = QvShellBase->qb_UpperTable[c];
        if (c < 0x80) {
            ps_Write(job, &c, 1);
        } else {
            // Three octal digits in every case, so a digit that follows is not read as part of the
            // code: 0xE9 becomes \351.
            const char oct[4] = {'\\', char('0' + (c >> 6)), char('0' + ((c >> 3) & 7)), char('0' + (c & 7))};
            ps_Write(job, oct, 4);
        }
    }
    return length;
}

void ps_PutNumber(struct PSJob *job, LONG value) { ps_Printf(job, reinterpret_cast<CONST_STRPTR>("%ld"), value); }

void ps_PutFixed(struct PSJob *job, LONG value, LONG divisor) {
    if (divisor <= 0) divisor = 1;
    // 64 bits leave room for negating the lowest LONG and for the multiplication by 100.
    int64_t v = value;
    if (v < 0) {
        // The sign is written apart because the quotient may be 0: -5 by 10 gives "-0.50 ".
        ps_Write(job, "-", 1);
        v = -v;
    }
    // Two places, cut off and not rounded: 125 by 10 gives 12 and 50, printed as "12.50 ". The
    // space at the end separates it from the next operand.
    const int64_t q = v / divisor, r = (v % divisor) * 100 / divisor;
    ps_Printf(job, reinterpret_cast<CONST_STRPTR>("%lu"), ULONG(q));
    if (!r) ps_Write(job, " ", 1);
    else ps_Printf(job, reinterpret_cast<CONST_STRPTR>(".%02ld "), LONG(r));
}

void ps_PutHex(struct PSJob *job, ULONG value, LONG count) {
    // Highest digit first; bits beyond count digits are dropped, so 0xABC with count 1 prints "C".
    for (LONG i = count - 1; i >= 0; --i) ps_Write(job, &"0123456789ABCDEF"[(value >> (4 * i)) & 0xF], 1);
}

void ps_PutOctal(struct PSJob *job, ULONG value, LONG count) {
    // Each digit takes three bits: 0xE9 with count 3 prints "351".
    for (LONG i = count - 1; i >= 0; --i) ps_Write(job, &"01234567"[(value >> (3 * i)) & 7], 1);
}
