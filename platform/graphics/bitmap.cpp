// Bitmaps: the program-filled planar layout, AllocBitMap's planar and chunky bitmaps and the table that holds
// what the 72-byte record has no room for.
#include "graphics/gfx_internal.h"
#include "graphics/gfx_state.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

namespace rt::gfx {

// Creates and frees bitmaps and tells drawing code how a record's pixels are laid out. A table
// keyed by record address holds the kind, true width and colour map, and a second one keyed by
// pixel address finds a chunky bitmap through a copied record. AllocBitMap, setBitMapColorMap and
// FreeBitMap change the tables under state().mutex and raise a generation counter. infoOf answers
// from a per-thread memo while that counter stands still and takes the mutex otherwise;
// readSurfaceOf builds a drawing Surface from its answer.
PLANEPTR *planesOf(BitMap *bm) {
    // Deep bitmaps continue their plane pointers past Planes[7] in the same block.
    return reinterpret_cast<PLANEPTR *>(reinterpret_cast<char *>(bm) + offsetof(BitMap, Planes));
}
const PLANEPTR *planesOf(const BitMap *bm) {
    return reinterpret_cast<const PLANEPTR *>(reinterpret_cast<const char *>(bm) + offsetof(BitMap, Planes));
}

namespace {

// The tables' generation: every change of them (under the mutex) counts it up, so an answer remembered at
// one generation holds while the generation is the same.
std::atomic<uint32_t> g_tableGeneration {1};

// Call with the mutex held, together with the table change; without it other threads keep using
// their remembered answers.
void tablesChanged() { g_tableGeneration.fetch_add(1, std::memory_order_release); }

// The last answers of infoOf on this thread: every glyph drawn asks for its window's bitmap and the font's,
// and taking the tables' lock for each was a tenth of a key's time. An answer depends on the tables and on
// the record's address, first plane and size only.
struct InfoMemo {
    // The counter starts at 1, so a fresh slot doesn't match.
    uint32_t generation = 0;   // 0: empty
    const BitMap *bm = nullptr;
    PLANEPTR plane0 = nullptr;
    UWORD bytesPerRow = 0, rows = 0;
    // A negative answer is remembered too, so a program's own unregistered bitmap also avoids the
    // lock.
    bool known = false;
    BitMapInfo info;
};
constexpr int kInfoMemos = 8;
struct InfoMemos {
    InfoMemo memo[kInfoMemos];
    int next = 0;   // the slot the next answer goes to
    int last = 0;   // the slot of the last answer given (drawing asks for the same bitmap many times)
};
// the library is loaded with the program, never later: its thread's own data at a fixed offset
__attribute__((tls_model("initial-exec"))) thread_local InfoMemos t_info;

// Needs the mutex. Tries the record's own address first, then its first plane, which finds a
// program's copy of a chunky record. Planar bitmaps aren't entered by pixels, so a copy of one is
// unknown here.
bool lookUp(const BitMap *bm, BitMapInfo &out) {
    auto it = state().bitmaps.find(bm);
    if (it == state().bitmaps.end()) {
        auto p = state().byPixels.find(bm->Planes[0]);
        if (!bm->Planes[0] || p == state().byPixels.end()) return false;
        const BitMap *orig = p->second;
        // Sharing the pixels isn't enough: a record with another row size or height describes
        // something else and isn't treated as a copy.
        if (orig->BytesPerRow != bm->BytesPerRow || orig->Rows != bm->Rows) return false;
        it = state().bitmaps.find(orig);
        if (it == state().bitmaps.end()) return false;
        out = it->second;
        // The copy's record isn't the block AllocBitMap made, so it must not be reported as owned.
        out.owned = false;
        return true;
    }
    out = it->second;
    return true;
}

} // namespace

// Returns false and leaves out untouched when the bitmap isn't in the tables. The record's fields
// are compared again on each call because the program can change them or reuse the address.
bool infoOf(const BitMap *bm, BitMapInfo &out) {
    const uint32_t generation = g_tableGeneration.load(std::memory_order_acquire);
    InfoMemos &memos = t_info;
    auto holds = [&](const InfoMemo &m) {
        return m.bm == bm && m.generation == generation && m.plane0 == bm->Planes[0] &&
               m.bytesPerRow == bm->BytesPerRow && m.rows == bm->Rows;
    };
    const InfoMemo *hit = &memos.memo[memos.last];
    if (!holds(*hit)) {
        hit = nullptr;
        for (int i = 0; i < kInfoMemos && !hit; ++i)
            if (holds(memos.memo[i])) {
                hit = &memos.memo[i];
                memos.last = i;
            }
    }
    if (hit) {
        if (hit->known) out = hit->info;
        return hit->known;
    }
    std::lock_guard<std::mutex> g(state().mutex);
    // The oldest slot is overwritten in turn, slot 7 being followed by slot 0, and becomes the
    // first one tried next time.
    memos.last = memos.next;
    InfoMemo &m = memos.memo[memos.next];
    memos.next = (memos.next + 1) % kInfoMemos;
    // Read again because another thread may have changed the tables between the first load and
    // taking the lock.
    m.generation = g_tableGeneration.load(std::memory_order_relaxed);   // stable under the mutex
    m.bm = bm;
    m.plane0 = bm->Planes[0];
    m.bytesPerRow = bm->BytesPerRow;
    m.rows = bm->Rows;
    m.known = lookUp(bm, m.info);
    if (m.known) out = m.info;
    return m.known;
}

namespace {
std::atomic<uint32_t> g_changes {0};
} // namespace

// Relaxed order is enough for a bare count; it doesn't make pixel writes visible to other threads.
void noteChange() { g_changes.fetch_add(1, std::memory_order_relaxed); }
uint32_t changeCount() { return g_changes.load(std::memory_order_relaxed); }

// For callers that will draw: the change is counted when the surface is requested, even if the
// request then fails. Readers use readSurfaceOf and leave the count alone.
bool surfaceOf(const BitMap *bm, Surface &s) {
    noteChange();
    return readSurfaceOf(bm, s);
}

bool readSurfaceOf(const BitMap *bm, Surface &s) {
    if (!bm) return false;
    s = Surface{};
    s.bm = const_cast<BitMap *>(bm);
    BitMapInfo info;
    const bool known = infoOf(bm, info);
    if (known && info.kind != Kind::Planar) {
        s.kind = info.kind;
        s.w = info.width;
        s.h = info.height;
        s.pitch = bm->BytesPerRow;
        s.pix = bm->Planes[0];
        s.depth = info.kind == Kind::Xrgb ? 24 : 8;
        s.cm = info.cm;
        if (!s.pix || s.w <= 0 || s.h <= 0) return false;
        // The record's row size must hold the table's width: 100 Xrgb pixels need at least 400
        // bytes. Otherwise drawing would run past the row.
        if (s.pitch < static_cast<size_t>(s.w) * (info.kind == Kind::Xrgb ? 4 : 1)) return false;
        return true;
    }
    s.kind = Kind::Planar;
    s.depth = bm->Depth > 32 ? 32 : bm->Depth;
    s.pitch = bm->BytesPerRow;
    // A width of 20 is stored in 4 bytes per row; the table keeps 20, while an unknown record can
    // only be taken as 32 wide. The next line caps the width to what the row holds.
    s.w = known ? info.width : bm->BytesPerRow * 8;
    if (s.w > bm->BytesPerRow * 8) s.w = bm->BytesPerRow * 8;
    s.h = bm->Rows;
    // Points into the record itself, so the Surface is usable only as long as the BitMap exists.
    s.planes = const_cast<PLANEPTR *>(planesOf(bm));
    s.cm = known ? info.cm : nullptr;
    return s.depth > 0 && s.w > 0 && s.h > 0;
}

// Stores the pointer under the record, or under the original when bm is a copy of a chunky bitmap.
// An unknown record gets a new planar entry to carry the map.
void setBitMapColorMap(BitMap *bm, ColorMap *cm) {
    if (!bm) return;
    std::lock_guard<std::mutex> g(state().mutex);
    auto it = state().bitmaps.find(bm);
    if (it == state().bitmaps.end() && bm->Planes[0]) {
        auto p = state().byPixels.find(bm->Planes[0]);   // a copy of a chunky bitmap
        if (p != state().byPixels.end()) it = state().bitmaps.find(p->second);
    }
    // The colour map is part of a remembered answer, so changing it alone must also invalidate the
    // memos.
    tablesChanged();
    if (it != state().bitmaps.end()) {
        it->second.cm = cm;
    } else {
        BitMapInfo info;
        info.kind = Kind::Planar;
        info.width = bm->BytesPerRow * 8;
        info.height = bm->Rows;
        info.cm = cm;
        state().bitmaps[bm] = info;
    }
}

} // namespace rt::gfx

using namespace rt::gfx;

extern "C" {

// Out-of-range values are clamped rather than refused, so they fit the record's fields.
void InitBitMap(struct BitMap *bm, LONG depth, LONG width, LONG height) {
    if (!bm) return;
    if (depth < 0) depth = 0;
    if (depth > 32) depth = 32;
    if (width < 0) width = 0;
    if (height < 0) height = 0;
    if (width > 0xFFF0) width = 0xFFF0;
    if (height > 0xFFFF) height = 0xFFFF;
    // Rows are rounded up to 16-bit words: width 20 gives 4 bytes.
    bm->BytesPerRow = static_cast<UWORD>(((width + 15) >> 4) << 1);
    bm->Rows = static_cast<UWORD>(height);
    bm->Flags = BMF_STANDARD;
    bm->Depth = static_cast<UBYTE>(depth);
    bm->pad = 0;
    // The plane pointers stay the caller's.
}

// The layout is settled before allocating: planar by default, chunky if a known friend is, then an
// explicit special format overrides the friend. BMF_STANDARD forces planar over both. The friend's
// colour map is taken over in either case.
struct BitMap *AllocBitMap(ULONG width, ULONG height, ULONG depth, ULONG flags, const struct BitMap *friendBitMap) {
    if (width == 0 || height == 0 || width > 16384 || height > 16384) return nullptr;
    Kind kind = Kind::Planar;
    ColorMap *cm = nullptr;
    if (friendBitMap) {
        BitMapInfo fi;
        if (infoOf(friendBitMap, fi)) {
            cm = fi.cm;
            if (fi.kind != Kind::Planar && !(flags & BMF_STANDARD)) kind = fi.kind;
        }
    }
    if ((flags & BMF_SPECIALFMT) && !(flags & BMF_STANDARD)) {
        const ULONG fmt = flags >> 24;
        if (fmt == PIXFMT_LUT8) kind = Kind::Lut8;
        else if (fmt == PIXFMT_XRGB8888) kind = Kind::Xrgb;
        else return nullptr;
    }
    // Depth matters for planar bitmaps only; a chunky one gets 8 or 24 from its format.
    if (kind == Kind::Planar && (depth == 0 || depth > 32)) return nullptr;

    BitMapInfo info;
    info.kind = kind;
    info.width = static_cast<int>(width);
    info.height = static_cast<int>(height);
    info.cm = cm;
    info.owned = true;

    BitMap *bm = nullptr;
    if (kind == Kind::Planar) {
        void *block = std::calloc(1, BITMAP_SIZE(depth));
        if (!block) return nullptr;
        bm = static_cast<BitMap *>(block);
        InitBitMap(bm, static_cast<LONG>(depth), static_cast<LONG>(width), static_cast<LONG>(height));
        const size_t plane = static_cast<size_t>(bm->BytesPerRow) * bm->Rows;
        // The planes share one block, so freeing info.pixels frees them together. At 640 by 256 a
        // plane is 80 * 256 = 20480 bytes, and plane 1 starts there.
        uint8_t *buf = static_cast<uint8_t *>(std::calloc(depth, plane));   // cleared whatever BMF_CLEAR says
        if (!buf) {
            std::free(block);
            return nullptr;
        }
        PLANEPTR *planes = planesOf(bm);
        for (ULONG p = 0; p < depth; ++p) planes[p] = buf + plane * p;
        bm->Flags = static_cast<UBYTE>(BMF_STANDARD | (flags & (BMF_DISPLAYABLE | BMF_CLEAR)));
        info.pixels = buf;
    } else {
        bm = static_cast<BitMap *>(std::calloc(1, sizeof(BitMap)));
        if (!bm) return nullptr;
        const size_t bpp = kind == Kind::Xrgb ? 4 : 1;
        // Rows are rounded up to 16 bytes: 101 Xrgb pixels take 404, stored as 416.
        size_t pitch = (width * bpp + 15) & ~static_cast<size_t>(15);
        // BytesPerRow is 16 bits wide. An Xrgb bitmap of 16384 pixels would need 65536 and is
        // refused, though it passes the size check above.
        if (pitch > 0xFFFF) {
            std::free(bm);
            return nullptr;
        }
        uint8_t *buf = static_cast<uint8_t *>(std::calloc(height, pitch));
        if (!buf) {
            std::free(bm);
            return nullptr;
        }
        bm->BytesPerRow = static_cast<UWORD>(pitch);
        bm->Rows = static_cast<UWORD>(height);
        bm->Flags = static_cast<UBYTE>(flags & (BMF_DISPLAYABLE | BMF_CLEAR));
        bm->Depth = kind == Kind::Xrgb ? 24 : 8;
        bm->Planes[0] = buf;
        info.pixels = buf;
    }
    std::lock_guard<std::mutex> g(state().mutex);
    tablesChanged();
    state().bitmaps[bm] = info;
    if (kind != Kind::Planar) state().byPixels[bm->Planes[0]] = bm;
    return bm;
}

// Frees just the bitmaps registered under this very address; a copied record isn't a key and is
// left alone.
void FreeBitMap(struct BitMap *bm) {
    if (!bm) return;
    noteChange();
    BitMapInfo info;
    {
        std::lock_guard<std::mutex> g(state().mutex);
        auto it = state().bitmaps.find(bm);
        if (it == state().bitmaps.end()) return;   // not ours: the caller's own planes stay the caller's
        tablesChanged();
        // Copied out because erasing destroys the entry. The memory is freed after the lock is
        // dropped, when lookups can no longer find it.
        info = it->second;
        if (info.kind != Kind::Planar) state().byPixels.erase(bm->Planes[0]);
        state().bitmaps.erase(it);
    }
    std::free(info.pixels);
    if (info.owned) std::free(bm);
}

ULONG GetBitMapAttr(const struct BitMap *bm, ULONG attr) {
    if (!bm) return 0;
    BitMapInfo info;
    const bool known = infoOf(bm, info);
    const bool chunky = known && info.kind != Kind::Planar;
    switch (attr) {
    // The requested width if known, else the full row, which can be up to 15 pixels wider.
    case BMA_WIDTH: return known ? static_cast<ULONG>(info.width) : bm->BytesPerRow * 8u;
    case BMA_HEIGHT: return bm->Rows;
    case BMA_DEPTH: return chunky ? (info.kind == Kind::Xrgb ? 24u : 8u) : bm->Depth;
    // BMF_STANDARD is forced off for chunky and on for the rest, whatever the record says, so a
    // caller can tell from it whether the planes can be used directly.
    case BMA_FLAGS: return chunky ? (bm->Flags & ~static_cast<ULONG>(BMF_STANDARD)) : (bm->Flags | BMF_STANDARD);
    default: return 0;
    }
}

void rt_SetBitMapColorMap(struct BitMap *bm, struct ColorMap *cm) { setBitMapColorMap(bm, cm); }

struct ColorMap *rt_BitMapColorMap(const struct BitMap *bm) {
    BitMapInfo info;
    return infoOf(bm, info) ? info.cm : nullptr;
}

// Returns one zeroed plane, or null for a zero or oversized dimension. It isn't entered in the
// tables, so it goes back through FreeRaster, which ignores the sizes.
PLANEPTR AllocRaster(ULONG width, ULONG height) {
    if (width == 0 || height == 0 || width > 32767 || height > 32767) return nullptr;
    return static_cast<PLANEPTR>(std::calloc(1, RASSIZE(width, height)));
}

void FreeRaster(PLANEPTR p, ULONG, ULONG) {
    std::free(p);
}

} // extern "C"
