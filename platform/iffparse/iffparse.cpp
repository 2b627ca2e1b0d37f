// iffparse: the reader and the writer. This file depends on nothing but the C library, so that the fuzz
// target can compile its own copy; the dos stream and the library base live in files of their own.
#include "plat/iffparse.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <unordered_map>
#include <vector>

namespace {

constexpr LONG kRootSize = 0x7FFFFFFF;   // the stream itself: no size of its own
constexpr size_t kPropGrowStep = 64 * 1024;
constexpr size_t kOutBuffer = 64 * 1024;   // writing: bytes gathered before one stream write

enum class Kind { EntryHook, ExitHook, Stop, Prop, Collect, StopOnExit };

bool isEntryKind(Kind k) { return k == Kind::EntryHook || k == Kind::Stop || k == Kind::Prop || k == Kind::Collect; }

// Handlers are looked up on every chunk's entry and exit, by the pair.
uint64_t pairKey(LONG type, LONG id) { return (uint64_t(ULONG(type)) << 32) | uint64_t(ULONG(id)); }

// A declaration kept in a context: a handler, a stored property or a collection list.
struct Item {
    Kind kind;
    LONG type;
    LONG id;
    struct Hook *hook = nullptr;
    APTR object = nullptr;
};

struct Coll {
    LONG type;
    LONG id;
    CollectionItem *head = nullptr;   // the own items first, then those of the enclosing scopes
    size_t own = 0;                   // how many of the first items belong to this context
};

struct Prop {
    LONG type;
    LONG id;
    StoredProperty sp;
};

// What a context declares and stores, made when the first declaration or item comes.
struct Scope {
    std::unordered_map<uint64_t, Item> handlers[2];   // [1] entry, [0] exit handlers, by pairKey(type, id)
    std::vector<Prop> props;
    std::vector<Coll> colls;
};

struct Ctx {
    ContextNode cn;                 // first: CurrentChunk hands out its address
    Ctx *parent = nullptr;          // nullptr for the root
    bool unknownSize = false;       // writing: size filled in on pop
    bool buffered = false;          // writing: the size field lies in the memory buffer
    LONG limit = 0;                 // writing: how many bytes the chunk may still take in all
    size_t sizeOffset = 0;          // writing: where in the buffer (buffered), or where in the output
                                    // (counted from the open) the size field lies
    std::unique_ptr<Scope> scope;   // declarations and what is stored here; most chunks have none
};

struct Handle {
    IFFHandle pub;                  // first: the caller's pointer
    struct Hook *stream = nullptr;
    bool open = false;
    bool topDone = false;           // the file's chunk has been read or written
    bool exitPending = false;       // reading: the top context ends at the next step
    LONG failed = 0;                // sticky error
    std::vector<Ctx *> stack;       // [0] is the root (default) context
    std::vector<UBYTE> wbuf;        // writing on a stream that cannot seek back
    size_t wbufOwner = 0;           // stack index of the chunk that started the buffer, 0 = none
    std::vector<UBYTE> out;         // writing: output not yet handed to the stream (a header is 8 bytes, and
                                    // a file thousands of chunks: one stream call per chunk cost more than
                                    // the writing)
    size_t outDone = 0;             // writing: bytes handed to the stream since the open
    std::vector<Ctx *> spare;       // emptied contexts of chunks left, for the next chunks (thousands a file)
    ~Handle();
};

Handle *H(IFFHandle *iff) { return reinterpret_cast<Handle *>(iff); }
const Handle *H(const IFFHandle *iff) { return reinterpret_cast<const Handle *>(iff); }

bool isGroup(LONG id) { return id == ID_FORM || id == ID_LIST || id == ID_CAT || id == ID_PROP; }

ULONG getBE32(const UBYTE *p) { return (ULONG(p[0]) << 24) | (ULONG(p[1]) << 16) | (ULONG(p[2]) << 8) | ULONG(p[3]); }
void putBE32(UBYTE *p, ULONG v) {
    p[0] = UBYTE(v >> 24);
    p[1] = UBYTE(v >> 16);
    p[2] = UBYTE(v >> 8);
    p[3] = UBYTE(v);
}

LONG callStream(Handle *h, LONG command, APTR buf, LONG n) {
    if (!h->stream || !h->stream->h_Entry) return -1;
    IFFStreamCmd cmd{command, buf, n};
    return LONG(SIPTR(h->stream->h_Entry(h->stream, &h->pub, &cmd)));
}

void freeColl(Coll &c) {
    CollectionItem *it = c.head;
    for (size_t i = 0; i < c.own && it; ++i) {
        CollectionItem *next = it->ci_Next;
        std::free(it->ci_Data);
        delete it;
        it = next;
    }
    c.head = nullptr;
    c.own = 0;
}

// Empties a context of its declarations and what was stored in it.
void resetCtx(Ctx *c) {
    if (Scope *s = c->scope.get()) {
        for (Coll &cl : s->colls) freeColl(cl);
        for (Prop &p : s->props) std::free(p.sp.sp_Data);
    }
    c->scope.reset();
    c->cn.cn_Scan = 0;
}

void freeCtx(Ctx *c) {
    resetCtx(c);
    delete c;
}

// The scope of a context, made on first use; NULL when there is no memory.
Scope *scopeOf(Ctx *c) {
    if (!c->scope) c->scope.reset(new (std::nothrow) Scope());
    return c->scope.get();
}

Handle::~Handle() {
    for (Ctx *c : spare) delete c;
}

// A context for a chunk entered or pushed: a spare one when there is one.
Ctx *newCtx(Handle *h) {
    if (h->spare.empty()) return new (std::nothrow) Ctx();
    Ctx *c = h->spare.back();
    h->spare.pop_back();
    return c;
}

// Frees what the context of a chunk left holds and keeps it for the next chunk.
void recycleCtx(Handle *h, Ctx *c) {
    resetCtx(c);
    *c = Ctx();
    if (h->spare.size() < 16) {
        try {
            h->spare.push_back(c);
            return;
        } catch (const std::bad_alloc &) {
        }
    }
    delete c;
}

void dropContexts(Handle *h, bool keepRoot) {
    while (h->stack.size() > (keepRoot ? 1u : 0u)) {
        freeCtx(h->stack.back());
        h->stack.pop_back();
    }
    h->pub.iff_Depth = 0;
    h->wbuf.clear();
    h->wbuf.shrink_to_fit();
    h->wbufOwner = 0;
    h->out.clear();
    h->out.shrink_to_fit();
    h->outDone = 0;
}

void pushCtx(Handle *h, Ctx *c) {
    c->parent = h->stack.back();
    h->stack.push_back(c);
    h->pub.iff_Depth = LONG(h->stack.size() - 1);
}

Ctx *top(Handle *h) { return h->stack.back(); }

bool reading(const Handle *h) { return h->open && (h->pub.iff_Flags & IFFF_RWBITS) == IFFF_READ; }
bool writing(const Handle *h) { return h->open && (h->pub.iff_Flags & IFFF_RWBITS) == IFFF_WRITE; }

LONG fail(Handle *h, LONG code) {
    if (!h->failed) h->failed = code;
    return code;
}

// ---- reading ----------------------------------------------------------------------------------------

LONG readRaw(Handle *h, void *buf, LONG n) {
    if (n <= 0) return 0;
    return callStream(h, IFFSCC_READ, buf, n) == 0 ? 0 : fail(h, IFFERR_READ);
}

LONG skipRaw(Handle *h, LONG n) {
    if (n <= 0) return 0;
    if (h->pub.iff_Flags & (IFFF_FSEEK | IFFF_RSEEK))
        return callStream(h, IFFSCC_SEEK, nullptr, n) == 0 ? 0 : fail(h, IFFERR_SEEK);
    UBYTE scratch[4096];
    while (n > 0) {
        LONG k = std::min<LONG>(n, sizeof scratch);
        if (LONG r = readRaw(h, scratch, k)) return r;
        n -= k;
    }
    return 0;
}

// The context a property or collection is stored in: the nearest FORM or LIST above the chunk.
Ctx *propContextOf(Ctx *chunk) {
    for (Ctx *c = chunk->parent; c && c->parent; c = c->parent)
        if (c->cn.cn_ID == ID_FORM || c->cn.cn_ID == ID_LIST) return c;
    return nullptr;
}

// Reads the rest of the current chunk into a block that grows only as data arrives, so a hostile size
// field cannot make us allocate more than the file holds.
LONG readWholeChunk(Handle *h, UBYTE **data, LONG *size) {
    Ctx *c = top(h);
    LONG want = c->cn.cn_Size - c->cn.cn_Scan;
    UBYTE *buf = nullptr;
    LONG have = 0;
    size_t cap = 0;
    while (have < want) {
        size_t next = std::min<size_t>(size_t(want), std::max<size_t>(cap * 2, kPropGrowStep));
        auto *nb = static_cast<UBYTE *>(std::realloc(buf, next));
        if (!nb) {
            std::free(buf);
            return IFFERR_NOMEM;
        }
        buf = nb;
        cap = next;
        LONG k = LONG(cap) - have;
        if (LONG r = readRaw(h, buf + have, k)) {
            std::free(buf);
            return r;
        }
        have += k;
        c->cn.cn_Scan += k;
    }
    if (!buf) buf = static_cast<UBYTE *>(std::malloc(1));   // a zero-sized chunk still has a data pointer
    if (!buf) return IFFERR_NOMEM;
    *data = buf;
    *size = have;
    return 0;
}

LONG storeProp(Handle *h, Ctx *chunk) {
    Ctx *pc = propContextOf(chunk);
    if (!pc) return IFFERR_NOSCOPE;
    UBYTE *data;
    LONG size;
    Scope *sc = scopeOf(pc);
    if (!sc) return IFFERR_NOMEM;
    if (LONG r = readWholeChunk(h, &data, &size)) return r;
    for (Prop &p : sc->props)
        if (p.type == chunk->cn.cn_Type && p.id == chunk->cn.cn_ID) {
            std::free(p.sp.sp_Data);
            p.sp = {size, data};
            return 0;
        }
    try {
        sc->props.push_back(Prop{chunk->cn.cn_Type, chunk->cn.cn_ID, {size, data}});
    } catch (const std::bad_alloc &) {
        std::free(data);
        return IFFERR_NOMEM;
    }
    return 0;
}

CollectionItem *outerCollection(Ctx *from, LONG type, LONG id) {
    for (Ctx *c = from; c; c = c->parent)
        if (c->scope)
            for (Coll &cl : c->scope->colls)
                if (cl.type == type && cl.id == id) return cl.head;
    return nullptr;
}

LONG storeCollection(Handle *h, Ctx *chunk) {
    Ctx *pc = propContextOf(chunk);
    if (!pc) return IFFERR_NOSCOPE;
    Scope *sc = scopeOf(pc);
    if (!sc) return IFFERR_NOMEM;
    Coll *list = nullptr;
    for (Coll &cl : sc->colls)
        if (cl.type == chunk->cn.cn_Type && cl.id == chunk->cn.cn_ID) list = &cl;
    if (!list) {
        try {
            sc->colls.push_back(Coll{chunk->cn.cn_Type, chunk->cn.cn_ID,
                                     outerCollection(pc->parent, chunk->cn.cn_Type, chunk->cn.cn_ID), 0});
        } catch (const std::bad_alloc &) {
            return IFFERR_NOMEM;
        }
        list = &sc->colls.back();
    }
    auto *item = new (std::nothrow) CollectionItem{};
    if (!item) return IFFERR_NOMEM;
    UBYTE *data;
    LONG size;
    if (LONG r = readWholeChunk(h, &data, &size)) {
        delete item;
        return r;
    }
    item->ci_Next = list->head;
    item->ci_Size = size;
    item->ci_Data = data;
    list->head = item;
    list->own++;
    return 0;
}

const Item *findHandler(Handle *h, bool entry, LONG type, LONG id) {
    const uint64_t key = pairKey(type, id);
    for (auto it = h->stack.rbegin(); it != h->stack.rend(); ++it) {
        if (!(*it)->scope) continue;
        const auto &map = (*it)->scope->handlers[entry];
        if (map.empty()) continue;
        auto found = map.find(key);
        if (found != map.end()) return &found->second;
    }
    return nullptr;
}

LONG runHandler(Handle *h, const Item &i, LONG command) {
    switch (i.kind) {
    case Kind::Stop: return IFFERR_RETURN2CLIENT;
    case Kind::StopOnExit: return IFFERR_EOC;
    case Kind::Prop: return storeProp(h, top(h));
    case Kind::Collect: return storeCollection(h, top(h));
    case Kind::EntryHook:
    case Kind::ExitHook:
        if (!i.hook || !i.hook->h_Entry) return 0;
        return LONG(SIPTR(i.hook->h_Entry(i.hook, i.object, &command)));
    }
    return 0;
}

LONG readType(Handle *h, LONG *type) {
    UBYTE b[4];
    if (LONG r = readRaw(h, b, 4)) return r;
    *type = LONG(getBE32(b));
    return 0;
}

bool goodGroupType(LONG id, LONG type) {
    if ((id == ID_LIST || id == ID_CAT) && type == ID_NULL) return true;
    return GoodType(type) != 0;
}

// Reads the next chunk header inside the top context and enters the chunk.
LONG enterChunk(Handle *h) {
    Ctx *parent = top(h);
    bool root = parent->parent == nullptr;
    LONG room = parent->cn.cn_Size - parent->cn.cn_Scan;
    if (room < 8) return fail(h, IFFERR_MANGLED);
    UBYTE hdr[8];
    if (LONG r = readRaw(h, hdr, 8)) return r;
    LONG id = LONG(getBE32(hdr));
    ULONG size = getBE32(hdr + 4);
    if (root && id != ID_FORM && id != ID_LIST && id != ID_CAT) return fail(h, IFFERR_NOTIFF);
    if (!GoodID(id)) return fail(h, IFFERR_SYNTAX);
    if (size > ULONG(room - 8)) return fail(h, IFFERR_MANGLED);
    LONG pid = parent->cn.cn_ID;
    bool group = isGroup(id);
    if (!root) {
        if ((pid == ID_LIST || pid == ID_CAT) && (!group || (id == ID_PROP && pid != ID_LIST)))
            return fail(h, IFFERR_SYNTAX);
        if ((pid == ID_FORM || pid == ID_PROP) && id == ID_PROP) return fail(h, IFFERR_SYNTAX);
        if (pid == ID_PROP && group) return fail(h, IFFERR_SYNTAX);
    }
    parent->cn.cn_Scan += 8;
    LONG type = parent->cn.cn_Type;
    if (group) {
        if (size < 4) return fail(h, IFFERR_MANGLED);
        if (LONG r = readType(h, &type)) return r;
        if (!goodGroupType(id, type)) return fail(h, IFFERR_SYNTAX);
    }
    Ctx *c = newCtx(h);
    if (!c) return fail(h, IFFERR_NOMEM);
    c->cn = {id, type, LONG(size), group ? 4 : 0};
    try {
        h->stack.reserve(h->stack.size() + 1);
    } catch (const std::bad_alloc &) {
        delete c;
        return fail(h, IFFERR_NOMEM);
    }
    pushCtx(h, c);
    return 0;
}

// Leaves the top context: skips what is left of it and its pad byte.
LONG leaveChunk(Handle *h) {
    Ctx *c = top(h);
    h->stack.pop_back();
    h->pub.iff_Depth = LONG(h->stack.size() - 1);
    Ctx *parent = top(h);
    LONG size = c->cn.cn_Size;
    recycleCtx(h, c);
    if (!parent->parent) {
        h->topDone = true;
        return 0;
    }
    parent->cn.cn_Scan += size;
    if ((size & 1) && parent->cn.cn_Scan < parent->cn.cn_Size) {
        if (LONG r = skipRaw(h, 1)) return r;
        parent->cn.cn_Scan += 1;
    }
    return 0;
}

// ---- writing ----------------------------------------------------------------------------------------

LONG writeRaw(Handle *h, const void *data, LONG n) {
    if (n <= 0) return 0;
    if (callStream(h, IFFSCC_WRITE, const_cast<void *>(data), n) != 0) return fail(h, IFFERR_WRITE);
    h->outDone += size_t(n);
    return 0;
}

// Hands the gathered output to the stream.
LONG flushOut(Handle *h) {
    if (h->out.empty()) return 0;
    const LONG r = writeRaw(h, h->out.data(), LONG(h->out.size()));
    h->out.clear();
    return r;
}

// Where the next byte goes, counted from the open.
size_t outPos(const Handle *h) { return h->outDone + h->out.size(); }

// Output for the stream, gathered; a block at least as large as the buffer goes straight through.
LONG put(Handle *h, const void *data, LONG n) {
    if (n <= 0) return 0;
    if (h->out.size() + size_t(n) > kOutBuffer)
        if (LONG r = flushOut(h)) return r;
    if (size_t(n) >= kOutBuffer) return writeRaw(h, data, n);
    try {
        if (h->out.capacity() < kOutBuffer) h->out.reserve(kOutBuffer);
    } catch (const std::bad_alloc &) {
        return writeRaw(h, data, n);   // no room for the buffer: unbuffered, as it comes
    }
    auto *p = static_cast<const UBYTE *>(data);
    h->out.insert(h->out.end(), p, p + n);
    return 0;
}

LONG emit(Handle *h, const void *data, LONG n) {
    if (n <= 0) return 0;
    if (h->wbufOwner) {
        try {
            auto *p = static_cast<const UBYTE *>(data);
            h->wbuf.insert(h->wbuf.end(), p, p + n);
        } catch (const std::bad_alloc &) {
            return fail(h, IFFERR_NOMEM);
        }
        return 0;
    }
    return put(h, data, n);
}

LONG seekRaw(Handle *h, LONG n) {
    return callStream(h, IFFSCC_SEEK, nullptr, n) == 0 ? 0 : fail(h, IFFERR_SEEK);
}

// The size field of a chunk of unknown size on a stream that seeks: in the gathered output while it is
// still there, else written over by seeking back to it and forth again.
LONG patchSize(Handle *h, size_t at, LONG size) {
    UBYTE b[4];
    putBE32(b, ULONG(size));
    if (at >= h->outDone) {
        std::memcpy(h->out.data() + (at - h->outDone), b, 4);
        return 0;
    }
    if (LONG r = flushOut(h)) return r;
    if (LONG r = seekRaw(h, -(size + 4))) return r;
    if (callStream(h, IFFSCC_WRITE, b, 4) != 0) return fail(h, IFFERR_WRITE);
    return seekRaw(h, size);
}

Handle *readHandle(IFFHandle *iff) {
    Handle *h = iff ? H(iff) : nullptr;
    return h && reading(h) ? h : nullptr;
}

LONG declare(IFFHandle *iff, Kind kind, LONG type, LONG id, LONG position, struct Hook *hook, APTR object) {
    if (!iff) return IFFERR_NOSCOPE;
    Handle *h = H(iff);
    Ctx *where = h->stack.front();
    if (position == IFFSLI_TOP) {
        where = top(h);
    } else if (position == IFFSLI_PROP) {
        where = nullptr;
        for (Ctx *c = top(h); c && c->parent; c = c->parent)
            if (c->cn.cn_ID == ID_FORM || c->cn.cn_ID == ID_LIST) {
                where = c;
                break;
            }
        if (!where) return IFFERR_NOSCOPE;
    } else if (position != IFFSLI_ROOT) {
        return IFFERR_NOSCOPE;
    }
    Scope *sc = scopeOf(where);
    if (!sc) return IFFERR_NOMEM;
    try {   // a declaration of the same kind for the same pair replaces the one there
        sc->handlers[isEntryKind(kind)].insert_or_assign(pairKey(type, id), Item{kind, type, id, hook, object});
    } catch (const std::bad_alloc &) {
        return IFFERR_NOMEM;
    }
    return 0;
}

LONG declarePairs(IFFHandle *iff, Kind kind, const LONG *pairs, LONG n) {
    if (n > 0 && !pairs) return IFFERR_NOSCOPE;
    for (LONG i = 0; i < n; ++i)
        if (LONG r = declare(iff, kind, pairs[2 * i], pairs[2 * i + 1], IFFSLI_ROOT, nullptr, nullptr)) return r;
    return 0;
}

}  // namespace

extern "C" {

struct IFFHandle *AllocIFF(void) {
    auto *h = new (std::nothrow) Handle();
    if (!h) return nullptr;
    auto *root = new (std::nothrow) Ctx();
    if (!root) {
        delete h;
        return nullptr;
    }
    root->cn = {0, 0, kRootSize, 0};
    root->limit = kRootSize;
    try {
        h->stack.push_back(root);
    } catch (const std::bad_alloc &) {
        delete root;
        delete h;
        return nullptr;
    }
    return &h->pub;
}

void FreeIFF(struct IFFHandle *iff) {
    if (!iff) return;
    Handle *h = H(iff);
    if (h->open) CloseIFF(iff);
    dropContexts(h, false);
    delete h;
}

void InitIFF(struct IFFHandle *iff, LONG flags, struct Hook *streamHook) {
    if (!iff) return;
    Handle *h = H(iff);
    h->stream = streamHook;
    iff->iff_Flags = (iff->iff_Flags & IFFF_RWBITS) | (ULONG(flags) & ULONG(IFFF_FSEEK | IFFF_RSEEK));
}

LONG OpenIFF(struct IFFHandle *iff, LONG rwMode) {
    if (!iff) return IFFERR_NOMEM;
    Handle *h = H(iff);
    if (!h->stream || !h->stream->h_Entry) return IFFERR_NOHOOK;
    if (h->open) CloseIFF(iff);
    iff->iff_Flags = (iff->iff_Flags & ~ULONG(IFFF_RWBITS)) | (ULONG(rwMode) & IFFF_RWBITS);
    if (callStream(h, IFFSCC_INIT, nullptr, 0) != 0)
        return (rwMode & IFFF_WRITE) ? IFFERR_WRITE : IFFERR_READ;
    Ctx *root = h->stack.front();
    root->cn.cn_Scan = 0;
    h->out.clear();
    h->outDone = 0;
    h->open = true;
    h->topDone = h->exitPending = false;
    h->failed = 0;
    return 0;
}

void CloseIFF(struct IFFHandle *iff) {
    if (!iff) return;
    Handle *h = H(iff);
    if (!h->open) return;
    if (writing(h) && !h->failed) flushOut(h);   // chunks left open: what was written of them, as it came
    dropContexts(h, true);
    resetCtx(h->stack.front());   // the declarations end with the file as well
    callStream(h, IFFSCC_CLEANUP, nullptr, 0);
    h->open = false;
    h->failed = 0;
}

LONG ParseIFF(struct IFFHandle *iff, LONG control) {
    Handle *h = readHandle(iff);
    if (!h) return iff && !H(iff)->open ? IFFERR_NOHOOK : IFFERR_SYNTAX;
    if (control != IFFPARSE_SCAN && control != IFFPARSE_STEP && control != IFFPARSE_RAWSTEP) return IFFERR_SYNTAX;
    if (h->failed) return h->failed;
    for (;;) {
        if (h->exitPending) {
            h->exitPending = false;
            if (LONG r = leaveChunk(h)) return r;
        }
        Ctx *c = top(h);
        bool entered;
        if (!c->parent) {
            if (h->topDone) return IFFERR_EOF;
            if (LONG r = enterChunk(h)) return r;
            entered = true;
        } else if (isGroup(c->cn.cn_ID) && c->cn.cn_Scan < c->cn.cn_Size) {
            if (LONG r = enterChunk(h)) return r;
            entered = true;
        } else {
            if (LONG r = skipRaw(h, c->cn.cn_Size - c->cn.cn_Scan)) return r;
            c->cn.cn_Scan = c->cn.cn_Size;
            entered = false;
        }
        c = top(h);
        if (entered) {
            if (control == IFFPARSE_RAWSTEP) return 0;
            if (const Item *i = findHandler(h, true, c->cn.cn_Type, c->cn.cn_ID)) {
                Item copy = *i;   // a handler may declare more items
                LONG r = runHandler(h, copy, IFFCMD_ENTRY);
                if (r == IFFERR_RETURN2CLIENT) return 0;
                if (r) return r;
            }
            if (control == IFFPARSE_STEP) return 0;
        } else {
            h->exitPending = true;
            if (control == IFFPARSE_RAWSTEP) return IFFERR_EOC;
            if (const Item *i = findHandler(h, false, c->cn.cn_Type, c->cn.cn_ID)) {
                Item copy = *i;
                LONG r = runHandler(h, copy, IFFCMD_EXIT);
                if (r == IFFERR_RETURN2CLIENT) return 0;
                if (r) return r;
            }
            if (control == IFFPARSE_STEP) return IFFERR_EOC;
        }
    }
}

LONG ReadChunkBytes(struct IFFHandle *iff, APTR buf, LONG numBytes) {
    Handle *h = readHandle(iff);
    if (!h) return IFFERR_SYNTAX;
    if (h->failed) return h->failed;
    Ctx *c = top(h);
    if (!c->parent) return IFFERR_EOC;
    if (numBytes <= 0) return 0;
    if (!buf) return IFFERR_READ;
    LONG k = std::min(numBytes, c->cn.cn_Size - c->cn.cn_Scan);
    if (LONG r = readRaw(h, buf, k)) return r;
    c->cn.cn_Scan += k;
    return k;
}

LONG ReadChunkRecords(struct IFFHandle *iff, APTR buf, LONG bytesPerRecord, LONG numRecords) {
    Handle *h = readHandle(iff);
    if (!h) return IFFERR_SYNTAX;
    if (h->failed) return h->failed;
    Ctx *c = top(h);
    if (!c->parent) return IFFERR_EOC;
    if (bytesPerRecord <= 0 || numRecords <= 0) return 0;
    LONG n = std::min<LONG>(numRecords, (c->cn.cn_Size - c->cn.cn_Scan) / bytesPerRecord);
    LONG r = ReadChunkBytes(iff, buf, n * bytesPerRecord);
    return r < 0 ? r : n;
}

LONG PushChunk(struct IFFHandle *iff, LONG type, LONG id, LONG size) {
    if (!iff) return IFFERR_NOMEM;
    Handle *h = H(iff);
    if (!writing(h)) return h->open ? IFFERR_SYNTAX : IFFERR_NOHOOK;
    if (h->failed) return h->failed;
    Ctx *parent = top(h);
    bool root = parent->parent == nullptr;
    bool group = isGroup(id);
    LONG pid = parent->cn.cn_ID;
    if (root) {
        if (h->topDone || (id != ID_FORM && id != ID_LIST && id != ID_CAT)) return IFFERR_SYNTAX;
    } else {
        if (!isGroup(pid)) return IFFERR_SYNTAX;                                // nothing nests in a data chunk
        if ((pid == ID_LIST || pid == ID_CAT) && !group) return IFFERR_SYNTAX;
        if (id == ID_PROP && pid != ID_LIST) return IFFERR_SYNTAX;
        if (pid == ID_PROP && group) return IFFERR_SYNTAX;
    }
    if (!GoodID(id)) return IFFERR_SYNTAX;
    if (group && !goodGroupType(id, type)) return IFFERR_SYNTAX;
    LONG room = parent->limit - parent->cn.cn_Scan - 8;   // what the parent can still hold after the header
    bool unknown = size == IFFSIZE_UNKNOWN;
    if (!unknown && (size < 0 || (group && size < 4) || size > room)) return IFFERR_SYNTAX;
    if (room < (group ? 4 : 0)) return IFFERR_SYNTAX;
    Ctx *c = newCtx(h);
    if (!c) return fail(h, IFFERR_NOMEM);
    try {
        h->stack.reserve(h->stack.size() + 1);
    } catch (const std::bad_alloc &) {
        delete c;
        return fail(h, IFFERR_NOMEM);
    }
    c->cn = {id, group ? type : parent->cn.cn_Type, unknown ? IFFSIZE_UNKNOWN : size, 0};
    c->limit = unknown ? room : size;
    c->unknownSize = unknown;
    if (unknown && !(iff->iff_Flags & IFFF_RSEEK) && !h->wbufOwner) h->wbufOwner = h->stack.size();
    c->buffered = h->wbufOwner != 0;
    c->sizeOffset = (c->buffered ? h->wbuf.size() : outPos(h)) + 4;
    UBYTE hdr[12];
    putBE32(hdr, ULONG(id));
    putBE32(hdr + 4, unknown ? 0 : ULONG(size));
    putBE32(hdr + 8, ULONG(type));
    pushCtx(h, c);
    if (!root) parent->cn.cn_Scan += 8;
    if (LONG r = emit(h, hdr, group ? 12 : 8)) return r;
    if (group) c->cn.cn_Scan = 4;
    return 0;
}

LONG PopChunk(struct IFFHandle *iff) {
    if (!iff) return IFFERR_NOMEM;
    Handle *h = H(iff);
    if (!writing(h)) return h->open ? IFFERR_SYNTAX : IFFERR_NOHOOK;
    if (h->failed) return h->failed;
    Ctx *c = top(h);
    if (!c->parent) return IFFERR_EOC;
    LONG size = c->cn.cn_Scan;
    if (c->unknownSize) {
        if (c->buffered) {
            putBE32(h->wbuf.data() + c->sizeOffset, ULONG(size));
        } else if (LONG r = patchSize(h, c->sizeOffset, size)) {
            return r;
        }
        c->cn.cn_Size = size;
    } else if (size != c->cn.cn_Size) {
        return fail(h, IFFERR_MANGLED);
    }
    if (size & 1) {
        UBYTE pad = 0;
        if (LONG r = emit(h, &pad, 1)) return r;
    }
    size_t index = h->stack.size() - 1;
    h->stack.pop_back();
    h->pub.iff_Depth = LONG(h->stack.size() - 1);
    recycleCtx(h, c);
    Ctx *parent = top(h);
    if (h->wbufOwner == index) {
        h->wbufOwner = 0;
        std::vector<UBYTE> out;
        out.swap(h->wbuf);
        if (LONG r = emit(h, out.data(), LONG(out.size()))) return r;
    }
    if (!parent->parent) {
        h->topDone = true;
        return flushOut(h);   // the file's chunk is whole: the stream has all of it
    }
    parent->cn.cn_Scan += size + (size & 1);
    return 0;
}

LONG WriteChunkBytes(struct IFFHandle *iff, CONST_APTR buf, LONG numBytes) {
    if (!iff) return IFFERR_NOMEM;
    Handle *h = H(iff);
    if (!writing(h)) return h->open ? IFFERR_SYNTAX : IFFERR_NOHOOK;
    if (h->failed) return h->failed;
    Ctx *c = top(h);
    if (!c->parent) return IFFERR_EOC;
    if (numBytes <= 0) return 0;
    if (!buf) return IFFERR_WRITE;
    LONG k = std::min(numBytes, c->limit - c->cn.cn_Scan);
    if (LONG r = emit(h, buf, k)) return r;
    c->cn.cn_Scan += k;
    return k;
}

LONG WriteChunkRecords(struct IFFHandle *iff, CONST_APTR buf, LONG bytesPerRecord, LONG numRecords) {
    if (!iff) return IFFERR_NOMEM;
    Handle *h = H(iff);
    if (!writing(h)) return h->open ? IFFERR_SYNTAX : IFFERR_NOHOOK;
    Ctx *c = top(h);
    if (!c->parent) return IFFERR_EOC;
    if (bytesPerRecord <= 0 || numRecords <= 0) return 0;
    LONG n = std::min<LONG>(numRecords, (c->limit - c->cn.cn_Scan) / bytesPerRecord);
    LONG r = WriteChunkBytes(iff, buf, n * bytesPerRecord);
    return r < 0 ? r : n;
}

LONG EntryHandler(struct IFFHandle *iff, LONG type, LONG id, LONG position, struct Hook *handler, APTR object) {
    return declare(iff, Kind::EntryHook, type, id, position, handler, object);
}

LONG ExitHandler(struct IFFHandle *iff, LONG type, LONG id, LONG position, struct Hook *handler, APTR object) {
    return declare(iff, Kind::ExitHook, type, id, position, handler, object);
}

LONG PropChunk(struct IFFHandle *iff, LONG type, LONG id) {
    return declare(iff, Kind::Prop, type, id, IFFSLI_ROOT, nullptr, nullptr);
}
LONG PropChunks(struct IFFHandle *iff, const LONG *propArray, LONG numPairs) {
    return declarePairs(iff, Kind::Prop, propArray, numPairs);
}
LONG StopChunk(struct IFFHandle *iff, LONG type, LONG id) {
    return declare(iff, Kind::Stop, type, id, IFFSLI_ROOT, nullptr, nullptr);
}
LONG StopChunks(struct IFFHandle *iff, const LONG *propArray, LONG numPairs) {
    return declarePairs(iff, Kind::Stop, propArray, numPairs);
}
LONG CollectionChunk(struct IFFHandle *iff, LONG type, LONG id) {
    return declare(iff, Kind::Collect, type, id, IFFSLI_ROOT, nullptr, nullptr);
}
LONG CollectionChunks(struct IFFHandle *iff, const LONG *propArray, LONG numPairs) {
    return declarePairs(iff, Kind::Collect, propArray, numPairs);
}
LONG StopOnExit(struct IFFHandle *iff, LONG type, LONG id) {
    return declare(iff, Kind::StopOnExit, type, id, IFFSLI_ROOT, nullptr, nullptr);
}

struct StoredProperty *FindProp(const struct IFFHandle *iff, LONG type, LONG id) {
    if (!iff) return nullptr;
    const Handle *h = H(iff);
    for (auto it = h->stack.rbegin(); it != h->stack.rend(); ++it)
        if ((*it)->scope)
            for (Prop &p : (*it)->scope->props)
                if (p.type == type && p.id == id) return &p.sp;
    return nullptr;
}

struct CollectionItem *FindCollection(const struct IFFHandle *iff, LONG type, LONG id) {
    if (!iff) return nullptr;
    const Handle *h = H(iff);
    for (auto it = h->stack.rbegin(); it != h->stack.rend(); ++it)
        if ((*it)->scope)
            for (Coll &cl : (*it)->scope->colls)
                if (cl.type == type && cl.id == id) return cl.head;
    return nullptr;
}

struct ContextNode *CurrentChunk(const struct IFFHandle *iff) {
    if (!iff) return nullptr;
    const Handle *h = H(iff);
    if (h->stack.size() < 2) return nullptr;
    return &h->stack.back()->cn;
}

struct ContextNode *ParentChunk(const struct ContextNode *contextNode) {
    if (!contextNode) return nullptr;
    const Ctx *c = reinterpret_cast<const Ctx *>(contextNode);
    Ctx *p = c->parent;
    return p && p->parent ? &p->cn : nullptr;
}

LONG GoodID(LONG id) {
    ULONG v = ULONG(id);
    bool space = false;
    for (int shift = 24; shift >= 0; shift -= 8) {
        UBYTE ch = UBYTE(v >> shift);
        if (ch < 0x20 || ch > 0x7E) return FALSE;
        if (ch == ' ') {
            if (shift == 24) return FALSE;   // no leading space
            space = true;
        } else if (space) {
            return FALSE;                    // spaces only at the end
        }
    }
    return TRUE;
}

LONG GoodType(LONG type) {
    if (!GoodID(type) || isGroup(type)) return FALSE;
    for (int shift = 24; shift >= 0; shift -= 8) {
        UBYTE ch = UBYTE(ULONG(type) >> shift);
        if (ch != ' ' && !((ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9'))) return FALSE;
    }
    return TRUE;
}

STRPTR IDtoStr(LONG id, STRPTR buf) {
    if (!buf) return buf;
    for (int i = 0; i < 4; ++i) buf[i] = char(UBYTE(ULONG(id) >> (24 - 8 * i)));
    buf[4] = '\0';
    return buf;
}

}  // extern "C"
