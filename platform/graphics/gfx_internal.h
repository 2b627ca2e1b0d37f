// Inside graphics: the bitmap table, surfaces (uniform pixel access), clipping and inks.
// Also used by cybergraphics, layers and the display.
#pragma once

#include "layers/layers_internal.h"
#include "plat/graphics.h"
#include "plat/layers.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace rt::gfx {

enum class Kind : uint8_t { Planar, Lut8, Xrgb };

// What the layer keeps for a bitmap it made (or was told about). Planar bitmaps from InitBitMap have none.
struct BitMapInfo {
    Kind kind = Kind::Planar;
    int width = 0, height = 0;
    ColorMap *cm = nullptr;      // the friend's / screen's colours (chunky pens, planar → chunky blits)
    void *pixels = nullptr;      // owned pixel or plane buffer
    bool owned = false;          // the BitMap block itself is ours (AllocBitMap)
};

// Uniform access to a bitmap for one operation. Planes past Planes[7] are read through the block.
struct Surface {
    BitMap *bm = nullptr;
    Kind kind = Kind::Planar;
    int w = 0, h = 0;
    int depth = 0;
    size_t pitch = 0;            // bytes per row (planar: per plane)
    PLANEPTR *planes = nullptr;  // planar
    uint8_t *pix = nullptr;      // chunky
    ColorMap *cm = nullptr;

    uint32_t get(int x, int y) const {
        switch (kind) {
        case Kind::Xrgb: return reinterpret_cast<const uint32_t *>(pix + pitch * y)[x] & 0xFFFFFFu;
        case Kind::Lut8: return pix[pitch * y + x];
        default: {
            uint32_t v = 0;
            const size_t off = pitch * y + (x >> 3);
            const uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
            for (int p = 0; p < depth; ++p) {
                PLANEPTR pl = planes[p];
                if (pl == reinterpret_cast<PLANEPTR>(-1)) v |= 1u << p;
                else if (pl && (pl[off] & bit)) v |= 1u << p;
            }
            return v;
        }
        }
    }
    // mask: planes (planar) or value bits (LUT8) written; ignored for XRGB.
    void put(int x, int y, uint32_t v, uint32_t mask) {
        switch (kind) {
        case Kind::Xrgb: reinterpret_cast<uint32_t *>(pix + pitch * y)[x] = v & 0xFFFFFFu; break;
        case Kind::Lut8: {
            uint8_t &d = pix[pitch * y + x];
            d = static_cast<uint8_t>((d & ~mask) | (v & mask));
            break;
        }
        default: {
            const size_t off = pitch * y + (x >> 3);
            const uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
            for (int p = 0; p < depth; ++p) {
                if (!(mask & (1u << p))) continue;
                PLANEPTR pl = planes[p];
                if (!pl || pl == reinterpret_cast<PLANEPTR>(-1)) continue;
                if (v & (1u << p)) pl[off] |= bit;
                else pl[off] &= static_cast<uint8_t>(~bit);
            }
        }
        }
    }
    uint32_t valueMask() const {
        if (kind == Kind::Xrgb) return 0xFFFFFFu;
        if (kind == Kind::Lut8) return 0xFFu;
        return depth >= 32 ? 0xFFFFFFFFu : ((1u << depth) - 1);
    }
};

PLANEPTR *planesOf(BitMap *bm);
const PLANEPTR *planesOf(const BitMap *bm);

// False when the bitmap cannot be drawn into (NULL, depth 0, no rows). Counts as a change (below).
bool surfaceOf(const BitMap *bm, Surface &s);
// The same for reading only: not counted.
bool readSurfaceOf(const BitMap *bm, Surface &s);

// What a screen may show changed: counted by every primitive that can write into a bitmap (surfaceOf), a
// bitmap's lock for direct access ending, a bitmap freed, a colour set and a layer made, moved, sized,
// restacked or deleted. The host display composes a frame only after the count moved.
void noteChange();
uint32_t changeCount();
bool infoOf(const BitMap *bm, BitMapInfo &out);

// An inclusive rectangle in bitmap coordinates.
struct IRect {
    int x0, y0, x1, y1;
    bool empty() const { return x1 < x0 || y1 < y0; }
};
IRect intersect(const IRect &a, const IRect &b);

// A list of rectangles that keeps the usual one or two inline (a primitive builds one per call).
class RectList {
public:
    void push_back(const IRect &r) {
        if (n_ < kInline) inl_[n_] = r;
        else {
            if (more_.empty()) more_.assign(inl_, inl_ + kInline);
            more_.push_back(r);
        }
        ++n_;
    }
    RectList &operator=(const std::vector<IRect> &v) {
        n_ = 0;
        more_.clear();
        for (const IRect &r : v) push_back(r);
        return *this;
    }
    const IRect *begin() const { return n_ > kInline ? more_.data() : inl_; }
    const IRect *end() const { return begin() + n_; }
    const IRect &operator[](size_t i) const { return begin()[i]; }
    size_t size() const { return n_; }
    bool empty() const { return n_ == 0; }
    std::vector<IRect> vec() const { return std::vector<IRect>(begin(), end()); }

private:
    static constexpr size_t kInline = 4;
    IRect inl_[kInline];
    std::vector<IRect> more_;
    size_t n_ = 0;
};

// The drawable area of a RastPort: bitmap, layer, installed clip region and, while updating, the damage.
struct Clip {
    RectList rects;
    IRect bounds{0, 0, -1, -1};
    bool empty() const { return rects.empty(); }
    bool contains(int x, int y) const {
        if (x < bounds.x0 || x > bounds.x1 || y < bounds.y0 || y > bounds.y1) return false;
        for (const IRect &r : rects)
            if (x >= r.x0 && x <= r.x1 && y >= r.y0 && y <= r.y1) return true;
        return false;
    }
};
Clip clipFor(const RastPort *rp, const Surface &s);

// What a RastPort draws into: a layer's RastPort (or a copy of it) always draws into the layer's current backing
// bitmap, which SizeLayer may have replaced.
inline BitMap *targetOf(const RastPort *rp) { return rp->Layer ? rp->Layer->BitMap : rp->BitMap; }

// Holds the layers of one or two RastPorts for one primitive (in address order, so two blits never deadlock).
// The primitive is named in the lock order's record.
class LayerLock {
public:
    explicit LayerLock(const RastPort *a, const RastPort *b = nullptr,
                       const rt::SourceLoc &at = rt::SourceLoc::current()) {
        a_ = a ? a->Layer : nullptr;
        b_ = b ? b->Layer : nullptr;
        if (a_ == b_) b_ = nullptr;
        if (a_ && b_ && b_ < a_) std::swap(a_, b_);
        if (a_) rt::layers::lockLayerAt(a_, at);
        if (b_) rt::layers::lockLayerAt(b_, at);
    }
    ~LayerLock() {
        if (b_) UnlockLayer(b_);
        if (a_) UnlockLayer(a_);
    }
    LayerLock(const LayerLock &) = delete;
    LayerLock &operator=(const LayerLock &) = delete;

private:
    Layer *a_, *b_;
};
Clip clipTo(const Clip &c, const IRect &r);

// Regions as rectangle lists in absolute coordinates.
std::vector<IRect> regionRects(const Region *r);

// Colours.
ColorMap *defaultColorMap();
ColorMap *colorMapFor(const RastPort *rp, const Surface &s);
uint32_t penColor(const ColorMap *cm, uint32_t pen);
uint32_t bestPen(const ColorMap *cm, uint32_t rgb, uint32_t maxPen);   // nearest colour

// How a primitive writes: values already resolved for the surface.
struct Ink {
    uint8_t mode = JAM1;
    uint32_t fg = 1, bg = 0;
    uint32_t mask = ~0u;       // write mask applied through Surface::put
    uint32_t cmask = ~0u;      // bits a COMPLEMENT inverts
};
Ink inkFor(const RastPort *rp, const Surface &s);
Ink inkForPen(const RastPort *rp, const Surface &s, uint32_t pen);   // fg = pen, JAM1

// One dot whose template bit is `on` (INVERSVID already applied by the caller through dot()).
inline void dot(Surface &s, const Ink &ink, int x, int y, bool on) {
    if (ink.mode & INVERSVID) on = !on;
    if (ink.mode & COMPLEMENT) {
        if (on) s.put(x, y, s.get(x, y) ^ ink.cmask, ink.mask);
    } else if (on) {
        s.put(x, y, ink.fg, ink.mask);
    } else if (ink.mode & JAM2) {
        s.put(x, y, ink.bg, ink.mask);
    }
}

// A solid span of "on" dots (x0..x1 already clipped), with the fast paths.
void fillSpan(Surface &s, const Ink &ink, int y, int x0, int x1);
// A solid rectangle through a clip.
void fillRect(Surface &s, const Ink &ink, const Clip &c, long long x0, long long y0, long long x1, long long y1);
// A one-bit template (MSB first) through a clip; bit (sx + c) of row r at src + r * mod.
void blitTemplate(Surface &s, const Ink &ink, const Clip &c, const uint8_t *src, long long sx, long long mod,
                  long long dx, long long dy, long long w, long long h);

// Packed bit rows (MSB first): read bits sx.. of a row; apply a minterm to bits dx.. of a row.
void extractBits(const uint8_t *row, long long sx, int w, uint8_t *out);
void applyBits(uint8_t *row, long long dx, int w, const uint8_t *bits, uint32_t mt);
// applyBits on planes [0, depth) at byte offset `offset` of each, plane p with mts[p] (0xA0: left alone), for a
// span that lies in one 64-bit word: (dx & 7) + w <= 64.
void applyBitsToPlanes(PLANEPTR const *planes, int depth, size_t offset, long long dx, int w, const uint8_t *bits,
                       const uint8_t *mts);

// Pixel value conversion between surfaces (pens through colour maps).
struct Converter {
    const Surface *src, *dst;
    const ColorMap *srcCm, *dstCm;
    uint32_t lastRgb = 0xFFFFFFFFu, lastPen = 0;
    uint32_t operator()(uint32_t v);
};

// Minterm of the B (source) and C (destination) channels applied bitwise.
inline uint32_t minterm(uint32_t m, uint32_t b, uint32_t c) {
    uint32_t r = 0;
    if (m & 0x80) r |= b & c;
    if (m & 0x40) r |= b & ~c;
    if (m & 0x20) r |= ~b & c;
    if (m & 0x10) r |= ~b & ~c;
    return r;
}

// The colour map of a bitmap for pens and composition (intuition sets a screen's).
void setBitMapColorMap(BitMap *bm, ColorMap *cm);

} // namespace rt::gfx

namespace rt::gfx {

// The display database's modes.
struct ModeDesc {
    ULONG id;
    int width, height;
    int maxDepth;
    Kind kind;        // Planar: depth 1..8 planes; Lut8; Xrgb
    ULONG dipf;       // DIPF_ flags
    const char *name;
};
const ModeDesc *findMode(ULONG id);

} // namespace rt::gfx
