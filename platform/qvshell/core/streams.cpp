// Streams: a dos handle with a buffer, for reading (bytes, characters, lines), seeking and writing.
// A stream either holds read-ahead or pending output, never both; switching direction settles the other.
#include "core/internal.h"
#include "core/streams.h"

#include <cstdlib>
#include <cstring>
#include <vector>

struct ShellStream {
    BPTR fh;
    bool ownsHandle;   // OpenStream's; a buffered stream on the caller's handle leaves it open
    bool failed;       // a write failed: later flushes report it
    UBYTE *buf;
    LONG cap;
    LONG rpos, rlen;   // read-ahead: buf[rpos..rlen) is still unread
    LONG wlen;         // pending output: buf[0..wlen)
};

namespace {

constexpr LONG kStreamBuffer = 4096;

ShellStream *newStream(BPTR fh, bool owns, LONG cap) {
    if (cap < 16) cap = 16;
    auto *s = static_cast<ShellStream *>(std::calloc(1, sizeof(ShellStream)));
    if (!s) return nullptr;
    s->buf = static_cast<UBYTE *>(std::malloc(size_t(cap)));
    if (!s->buf) {
        std::free(s);
        return nullptr;
    }
    s->fh = fh;
    s->ownsHandle = owns;
    s->cap = cap;
    return s;
}

void freeStream(ShellStream *s) {
    std::free(s->buf);
    std::free(s);
}

bool flushOutput(ShellStream *s) {
    LONG done = 0;
    while (done < s->wlen) {
        LONG n = Write(s->fh, s->buf + done, s->wlen - done);
        if (n <= 0) {
            s->failed = true;
            break;
        }
        done += n;
    }
    s->wlen = 0;
    return !s->failed;
}

// Gives back read-ahead, so the handle stands where the reader does.
bool dropReadAhead(ShellStream *s) {
    LONG ahead = s->rlen - s->rpos;
    s->rpos = s->rlen = 0;
    return ahead == 0 || Seek(s->fh, -ahead, OFFSET_CURRENT) >= 0;
}

// 1 byte read, 0 at the end, -1 on an error.
LONG refill(ShellStream *s) {
    if (s->wlen && !flushOutput(s)) return -1;
    LONG n = Read(s->fh, s->buf, s->cap);
    s->rpos = 0;
    s->rlen = n > 0 ? n : 0;
    return n > 0 ? 1 : (n == 0 ? 0 : -1);
}

LONG getChar(ShellStream *s) {
    if (s->rpos >= s->rlen && refill(s) <= 0) return -1;
    return s->buf[s->rpos++];
}

// Only right after getChar returned a byte.
void ungetChar(ShellStream *s) { --s->rpos; }

} // namespace

namespace qvs {

LONG StreamWrite(struct ShellStream *s, const void *data, LONG length) {
    if (!s || length < 0) return -1;
    if (s->rlen && !dropReadAhead(s)) return -1;
    auto *p = static_cast<const UBYTE *>(data);
    LONG left = length;
    if (left >= s->cap) {
        // a block the buffer could not hold whole goes to the handle in one write, after what is pending
        if (s->wlen && !flushOutput(s)) return -1;
        while (left > 0) {
            const LONG n = Write(s->fh, p, left);
            if (n <= 0) {
                s->failed = true;
                return -1;
            }
            p += n;
            left -= n;
        }
        return length;
    }
    while (left > 0) {
        if (s->wlen == s->cap && !flushOutput(s)) return -1;
        LONG n = s->cap - s->wlen < left ? s->cap - s->wlen : left;
        std::memcpy(s->buf + s->wlen, p, size_t(n));
        s->wlen += n;
        p += n;
        left -= n;
    }
    return length;
}

} // namespace qvs

extern "C" struct ShellStream *qvs_OpenStream(CONST_STRPTR path, LONG mode, struct QvShellBase *) {
    if (!path) return nullptr;
    BPTR fh = Open(path, mode);
    if (!fh) return nullptr;
    ShellStream *s = newStream(fh, true, kStreamBuffer);
    if (!s) Close(fh);
    return s;
}

extern "C" BOOL qvs_CloseStream(struct ShellStream *s, struct QvShellBase *) {
    if (!s) return FALSE;
    bool ok = s->wlen ? flushOutput(s) : !s->failed;
    if (s->ownsHandle && !Close(s->fh)) ok = false;
    freeStream(s);
    return ok ? TRUE : FALSE;
}

extern "C" LONG qvs_ReadStream(struct ShellStream *s, APTR buffer, LONG length, struct QvShellBase *) {
    if (!s || !buffer || length < 0) return -1;
    if (s->wlen && !flushOutput(s)) return -1;
    auto *out = static_cast<UBYTE *>(buffer);
    LONG got = 0;
    while (got < length) {
        if (s->rpos < s->rlen) {
            LONG n = s->rlen - s->rpos < length - got ? s->rlen - s->rpos : length - got;
            std::memcpy(out + got, s->buf + s->rpos, size_t(n));
            s->rpos += n;
            got += n;
        } else if (length - got >= s->cap) {   // large reads go straight to the handle
            LONG n = Read(s->fh, out + got, length - got);
            if (n < 0) return got ? got : -1;
            if (n == 0) break;
            got += n;
        } else {
            LONG r = refill(s);
            if (r < 0) return got ? got : -1;
            if (r == 0) break;
        }
    }
    return got;
}

extern "C" LONG qvs_SeekStream(struct ShellStream *s, LONG offset, LONG mode, struct QvShellBase *) {
    if (!s) return -1;
    LONG handlePos = Seek(s->fh, 0, OFFSET_CURRENT);
    if (handlePos < 0) return -1;
    LONG here = handlePos - (s->rlen - s->rpos) + s->wlen;
    if (s->wlen && !flushOutput(s)) return -1;
    s->rpos = s->rlen = 0;
    LONG target = offset, how = mode;
    if (mode == OFFSET_CURRENT) {
        target = here + offset;
        how = OFFSET_BEGINNING;
    } else if (mode != OFFSET_BEGINNING && mode != OFFSET_END) {
        return -1;
    }
    if (Seek(s->fh, target, how) < 0) {
        Seek(s->fh, here, OFFSET_BEGINNING);   // stay where we were
        return -1;
    }
    return here;
}

extern "C" LONG qvs_ReadStreamChar(struct ShellStream *s, struct QvShellBase *) { return s ? getChar(s) : -1; }

// One line without its terminator (LF, CR LF or CR). A line longer than the buffer comes in pieces; a
// terminator right after a full piece belongs to that piece, so it never yields an extra empty line.
extern "C" LONG qvs_ReadStreamLine(struct ShellStream *s, STRPTR buffer, LONG size, struct QvShellBase *) {
    if (!s || !buffer || size < 2) return 0;
    LONG n = 0;
    bool any = false;
    auto endOfLine = [s](LONG c) {
        if (c == '\n') return true;
        if (c == '\r') {
            LONG next = getChar(s);
            if (next >= 0 && next != '\n') ungetChar(s);
            return true;
        }
        return false;
    };
    for (;;) {
        LONG c = getChar(s);
        if (c < 0) break;
        any = true;
        if (endOfLine(c)) break;
        buffer[n++] = char(c);
        if (n == size - 1) {
            LONG next = getChar(s);
            if (next >= 0 && !endOfLine(next)) ungetChar(s);
            break;
        }
    }
    buffer[n] = 0;
    return any ? 1 : 0;
}

extern "C" struct ShellStream *qvs_OpenBufferedStream(BPTR file, LONG bufferSize, struct QvShellBase *) {
    if (!file) return nullptr;
    return newStream(file, false, bufferSize > 0 ? bufferSize : kStreamBuffer);
}

extern "C" LONG qvs_WriteStreamChar(struct ShellStream *s, LONG character, struct QvShellBase *) {
    UBYTE c = UBYTE(character);
    return qvs::StreamWrite(s, &c, 1) == 1 ? LONG(c) : -1;
}

extern "C" BOOL qvs_FlushStream(struct ShellStream *s, struct QvShellBase *) {
    if (!s) return FALSE;
    if (s->wlen) return flushOutput(s) ? TRUE : FALSE;
    return s->failed ? FALSE : TRUE;
}

extern "C" BOOL qvs_CloseBufferedStream(struct ShellStream *s, struct QvShellBase *base) {
    return qvs_CloseStream(s, base);
}

// The full name of a lock, cut to the buffer (size counts the NUL).
extern "C" BOOL qvs_GetLockName(BPTR lock, STRPTR buffer, LONG size, struct QvShellBase *) {
    if (!buffer || size <= 0) return FALSE;
    buffer[0] = 0;
    if (!lock) return FALSE;
    std::vector<char> name(1024);
    while (!NameFromLock(lock, name.data(), LONG(name.size()))) {   // too long, or no lock at all
        if (name.size() >= 65536) return FALSE;
        name.resize(name.size() * 2);
    }
    size_t n = std::strlen(name.data());
    if (n >= size_t(size)) n = size_t(size) - 1;
    std::memcpy(buffer, name.data(), n);
    buffer[n] = 0;
    return TRUE;
}
