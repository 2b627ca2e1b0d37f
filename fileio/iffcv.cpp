// The descriptor interpreter and the memory stream.
#include "fileio/iffcv.h"

#include <cstring>

namespace {

// Converts records between their native layout and big-endian stored bytes by walking a
// descriptor, a list of elements ended by IFFCV_END. iffcv_ReadStruct and iffcv_WriteStruct check
// their arguments, set up a Reader or Writer over the byte buffer and start readLevel or
// writeLevel, which call themselves again for embedded records. The position lives in that Reader
// or Writer, so a nested level goes on where the outer one stopped. The memory hook is a separate
// byte stream over a cursor and takes no part in the walk.
constexpr int kMaxDepth = 8;

unsigned widthOf(UBYTE code) {
    switch (code) {
    case IFFCV_BYTE: return 1;
    case IFFCV_U16: return 2;
    case IFFCV_U32: return 4;
    default: return 0;
    }
}

struct Reader {
    const UBYTE *data;
    LONG length;
    LONG pos = 0;
    bool has(LONG n) const { return pos >= 0 && n <= length - pos; }
};

struct Writer {
    UBYTE *out;
    LONG capacity;
    LONG pos = 0;
    bool room(LONG n) const { return n <= capacity - pos; }
};

// limit: bytes of the native record that this level may touch
bool readLevel(Reader &r, UBYTE *native, LONG limit, const IffcvDesc *d, int depth) {
    // Depths 0 to 7 are allowed, which stops a descriptor that embeds itself. The size check keeps
    // an embedded record inside its parent.
    if (depth >= kMaxDepth || d->size > limit) return false;
    for (const IffcvElem *e = d->elems; e->code != IFFCV_END; e++) {
        unsigned n = e->count ? e->count : 1;
        switch (e->code) {
        case IFFCV_BYTE:
        case IFFCV_U16:
        case IFFCV_U32: {
            unsigned w = widthOf(e->code);
            if (e->offset + LONG(w * n) > d->size) return false;
            for (unsigned i = 0; i < n; i++) {
                UBYTE *f = native + e->offset + i * w;
                if (r.has(LONG(w))) {   // a field the stored bytes do not cover whole keeps its value
                    const UBYTE *s = r.data + r.pos;
                    if (w == 1) *f = s[0];
                    else if (w == 2) { UWORD v = UWORD(s[0] << 8 | s[1]); std::memcpy(f, &v, 2); }
                    else { ULONG v = ULONG(s[0]) << 24 | ULONG(s[1]) << 16 | ULONG(s[2]) << 8 | s[3]; std::memcpy(f, &v, 4); }
                }
                // The position moves on even when nothing was read. With 3 stored bytes a U32 is
                // left alone and the position becomes 4, so a byte field after it finds nothing
                // either, instead of taking one of the 3.
                r.pos += LONG(w);
            }
            break;
        }
        case IFFCV_RAW:
            if (e->offset + LONG(e->count) > d->size) return false;
            if (r.has(e->count)) std::memcpy(native + e->offset, r.data + r.pos, e->count);
            r.pos += e->count;
            break;
        case IFFCV_SKIP:
            r.pos += e->count;
            break;
        case IFFCV_EMBED:
            if (!e->sub || e->offset + LONG(e->sub->size * n) > d->size) return false;
            for (unsigned i = 0; i < n; i++) {
                // With offset 4, a sub size of 6 and n of 3 the records start at 4, 10 and 16, and
                // the check above asks for a d->size of at least 22.
                LONG off = e->offset + LONG(i * e->sub->size);
                if (!readLevel(r, native + off, d->size - off, e->sub, depth + 1)) return false;
            }
            break;
        default:
            return false;
        }
    }
    return true;
}

bool writeLevel(Writer &w, const UBYTE *native, LONG limit, const IffcvDesc *d, int depth) {
    if (depth >= kMaxDepth || d->size > limit) return false;
    for (const IffcvElem *e = d->elems; e->code != IFFCV_END; e++) {
        unsigned n = e->count ? e->count : 1;
        switch (e->code) {
        case IFFCV_BYTE:
        case IFFCV_U16:
        case IFFCV_U32: {
            unsigned wd = widthOf(e->code);
            // Where reading tolerates short input, writing does not: the whole array must fit or
            // the conversion fails. Elements written before that stay in the buffer.
            if (e->offset + LONG(wd * n) > d->size || !w.room(LONG(wd * n))) return false;
            for (unsigned i = 0; i < n; i++) {
                const UBYTE *f = native + e->offset + i * wd;
                UBYTE *o = w.out + w.pos;
                if (wd == 1) o[0] = f[0];
                else if (wd == 2) { UWORD v; std::memcpy(&v, f, 2); o[0] = UBYTE(v >> 8); o[1] = UBYTE(v); }
                else { ULONG v; std::memcpy(&v, f, 4); o[0] = UBYTE(v >> 24); o[1] = UBYTE(v >> 16); o[2] = UBYTE(v >> 8); o[3] = UBYTE(v); }
                w.pos += LONG(wd);
            }
            break;
        }
        case IFFCV_RAW:
            if (e->offset + LONG(e->count) > d->size || !w.room(e->count)) return false;
            std::memcpy(w.out + w.pos, native + e->offset, e->count);
            w.pos += e->count;
            break;
        case IFFCV_SKIP:
            if (!w.room(e->count)) return false;
            // Skipped bytes have no native field, so they are stored as zeros, not as whatever the
            // buffer held.
            std::memset(w.out + w.pos, 0, e->count);
            w.pos += e->count;
            break;
        case IFFCV_EMBED:
            if (!e->sub || e->offset + LONG(e->sub->size * n) > d->size) return false;
            for (unsigned i = 0; i < n; i++) {
                LONG off = e->offset + LONG(i * e->sub->size);
                if (!writeLevel(w, native + off, d->size - off, e->sub, depth + 1)) return false;
            }
            break;
        default:
            return false;
        }
    }
    return true;
}

} // namespace

void iffcv_InitMemHook(struct Hook *hook) {
    std::memset(hook, 0, sizeof *hook);
    hook->h_Entry = rt_HookEntry;
    hook->h_SubEntry = iffcv_MemStreamHook;
}

IPTR iffcv_MemStreamHook(struct Hook *, APTR cursor, APTR message) {
    auto *c = static_cast<struct IffcvCursor *>(cursor);
    auto *m = static_cast<struct IffcvMemMsg *>(message);
    switch (m->cmd) {
    case IFFCV_CMD_READ:
        if (c->cur >= c->end) return 0;   // past the end of the chunk: 0
        return *c->cur++;
    case IFFCV_CMD_WRITE:
        if (c->cur >= c->end) return 0;
        *c->cur++ = UBYTE(m->data);
        return 1;
    case IFFCV_CMD_ADVANCE:
        // The distance is compared before the pointer moves: with 3 bytes left, an advance of 5
        // stops at end.
        c->cur = IPTR(c->end - c->cur) < m->data ? c->end : c->cur + m->data;
        return 0;
    default:
        return 0;
    }
}

// Returns 1 once the descriptor was walked to its end, even if stored was too short for every
// field, so native needs its defaults set beforehand. 0 means bad arguments or a descriptor that
// does not fit.
LONG iffcv_ReadStruct(struct Hook *, APTR native, CONST_APTR stored, const struct IffcvDesc *desc, LONG length) {
    if (!native || !desc || length < 0 || (!stored && length)) return 0;
    Reader r{static_cast<const UBYTE *>(stored), length};
    return readLevel(r, static_cast<UBYTE *>(native), desc->size, desc, 0) ? 1 : 0;
}

// Returns the number of bytes written, or 0 on failure.
LONG iffcv_WriteStruct(struct Hook *, APTR out, CONST_APTR native, const struct IffcvDesc *desc, LONG capacity) {
    if (!out || !native || !desc || capacity < 0) return 0;
    Writer w{static_cast<UBYTE *>(out), capacity};
    return writeLevel(w, static_cast<const UBYTE *>(native), desc->size, desc, 0) ? w.pos : 0;
}
