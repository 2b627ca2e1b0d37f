// Blits between bitmaps: minterms, plane masks, masked copies, scaling, and the template blit.
#include "graphics/gfx_state.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace rt::gfx {

// Copies, combines and scales rectangles between planar, pen-indexed and RGB surfaces. The C entry
// points resolve bitmaps or RastPorts to surfaces, choose a clip and pass a BlitArgs to blitCore,
// which trims the source, then takes a whole-row path or a per-pixel path through Converter.
// BitMapScale and BltTemplate bypass blitCore. The RastPort calls hold the layer lock from before
// the clip is computed until drawing ends. Converter passes pens unchanged between two pen
// surfaces, and remembers the last RGB value with its pen, so a run of one colour costs a single
// bestPen search.
uint32_t Converter::operator()(uint32_t v) {
    if (dst->kind == Kind::Xrgb) {
        if (src->kind == Kind::Xrgb) return v;
        return penColor(dstCm, v);
    }
    if (src->kind != Kind::Xrgb) return v;
    if (v != lastRgb) {
        lastRgb = v;
        lastPen = bestPen(dstCm, v, dst->valueMask());
    }
    return lastPen;
}

namespace {

const ColorMap *pickCm(const Surface &a, const Surface &b) {
    if (a.cm) return a.cm;
    if (b.cm) return b.cm;
    return defaultColorMap();
}

// Tells blitCore whether writing the destination may change source pixels not yet read. Two planar
// surfaces count as shared as soon as one real plane pointer appears in both, at whatever index;
// null and all-ones (-1) entries are markers rather than memory and don't count.
bool sameBuffer(const Surface &a, const Surface &b) {
    if (a.bm == b.bm) return true;
    if (a.kind != Kind::Planar && b.kind != Kind::Planar) return a.pix == b.pix;
    if (a.kind == Kind::Planar && b.kind == Kind::Planar)
        for (int i = 0; i < a.depth; ++i)
            for (int j = 0; j < b.depth; ++j)
                if (a.planes[i] && a.planes[i] == b.planes[j] && a.planes[i] != reinterpret_cast<PLANEPTR>(-1)) return true;
    return false;
}

// The entry points fill this by position, so the order of the members matters. Coordinates are
// 64-bit so that sums of LONG arguments don't overflow while clipping.
struct BlitArgs {
    const Surface *src;
    Surface *dst;
    const Clip *clip;
    long long sx, sy, dx, dy, w, h;
    uint32_t mt;
    uint32_t planeMask;
    const uint8_t *mask = nullptr;   // one bit per source pixel
    size_t maskBPR = 0;
};

// Shared worker for the blits. The source rectangle is trimmed first, then each clip rectangle is
// intersected with the destination rectangle and drawn row by row. BlitArgs is taken by value
// because the trimming rewrites it.
void blitCore(BlitArgs a) {
    const Surface &src = *a.src;
    Surface &dst = *a.dst;
    if (a.w <= 0 || a.h <= 0) return;
    // Clip the source to its bitmap.
    if (a.sx < 0) { a.dx -= a.sx; a.w += a.sx; a.sx = 0; }
    // Moving the source edge moves the destination by the same amount: sy = -3, h = 10, dy = 5
    // becomes sy = 0, h = 7, dy = 8, so the remaining rows land where they would have anyway.
    if (a.sy < 0) { a.dy -= a.sy; a.h += a.sy; a.sy = 0; }
    // A source origin beyond the right or bottom edge makes the size zero or negative here, which
    // the next test catches.
    a.w = std::min<long long>(a.w, src.w - a.sx);
    a.h = std::min<long long>(a.h, src.h - a.sy);
    if (a.w <= 0 || a.h <= 0) return;
    const uint32_t mt = a.mt & 0xF0;
    // RGB destinations ignore the plane mask; the others keep just the bits their pixels can hold.
    const uint32_t pmask = dst.kind == Kind::Xrgb ? ~0u : (a.planeMask & dst.valueMask());
    const bool same = sameBuffer(src, dst);
    Converter conv{&src, &dst, pickCm(src, dst), dst.cm ? dst.cm : pickCm(src, dst)};
    conv.srcCm = pickCm(src, dst);

    // A snapshot of the source when it shares memory with the destination (any overlap, any minterm).
    std::vector<uint32_t> snap;
    // A memmove replaces whole pixels, so this path needs a plain copy (0xC0), equal formats, no
    // mask and, for pen pixels, all eight planes enabled.
    const bool fastChunky = !a.mask && mt == 0xC0 && src.kind == dst.kind && src.kind != Kind::Planar &&
                            (dst.kind == Kind::Xrgb || (pmask & 0xFF) == 0xFF);
    // Planar to planar handles any minterm and plane mask, because rows are combined one plane at
    // a time.
    const bool fastPlanar = !a.mask && src.kind == Kind::Planar && dst.kind == Kind::Planar;
    if (same && !fastChunky && !fastPlanar) {
        // The snapshot covers the trimmed source rectangle row by row, a.w values per row, and is
        // indexed relative to a.sx and a.sy below.
        snap.resize(static_cast<size_t>(a.w) * a.h);
        for (long long y = 0; y < a.h; ++y)
            for (long long x = 0; x < a.w; ++x)
                snap[static_cast<size_t>(y * a.w + x)] = src.get(int(a.sx + x), int(a.sy + y));
    }
    std::vector<uint8_t> bits;
    for (const IRect &r : a.clip->rects) {
        // Clip rectangles include their last column and row, hence the -1 here and the +1 in cw.
        const long long ax = std::max<long long>(a.dx, r.x0), bx = std::min<long long>(a.dx + a.w - 1, r.x1);
        const long long ay = std::max<long long>(a.dy, r.y0), by = std::min<long long>(a.dy + a.h - 1, r.y1);
        if (bx < ax || by < ay) continue;
        const int cw = static_cast<int>(bx - ax + 1);
        // Bottom-up when the destination lies below the source in the same memory.
        const bool up = same && ay > a.sy + (ay - a.dy);
        for (long long k = 0; k <= by - ay; ++k) {
            const long long y = up ? by - k : ay + k;
            const long long sy = a.sy + (y - a.dy);
            const long long sx = a.sx + (ax - a.dx);
            // memmove copes with overlap inside a row; the row order chosen by up protects source
            // rows that are still to be read within this rectangle.
            if (fastChunky) {
                const size_t bpp = dst.kind == Kind::Xrgb ? 4 : 1;
                std::memmove(dst.pix + dst.pitch * y + ax * bpp, src.pix + src.pitch * sy + sx * bpp, cw * bpp);
                continue;
            }
            if (fastPlanar) {
                bits.resize((cw + 7) / 8 + 1);
                for (int p = 0; p < dst.depth; ++p) {
                    if (!(pmask & (1u << p))) continue;
                    PLANEPTR dp = dst.planes[p];
                    // Destination planes that are null or all-ones have no memory behind them and
                    // are skipped.
                    if (!dp || dp == reinterpret_cast<PLANEPTR>(-1)) continue;
                    // Source planes past its depth read as zeros, so a 2-plane source copied to 4
                    // planes clears planes 2 and 3 where pmask allows.
                    PLANEPTR sp = p < src.depth ? src.planes[p] : nullptr;
                    if (!sp) std::fill(bits.begin(), bits.end(), 0);
                    else if (sp == reinterpret_cast<PLANEPTR>(-1)) std::fill(bits.begin(), bits.end(), 0xFF);
                    else extractBits(sp + src.pitch * sy, sx, cw, bits.data());
                    // The source row was first gathered into bits, so an overlap within the row
                    // can't feed already written pixels back in.
                    applyBits(dp + dst.pitch * y, ax, cw, bits.data(), mt);
                }
                continue;
            }
            for (long long x = ax; x <= bx; ++x) {
                const long long ox = a.sx + (x - a.dx);
                if (a.mask) {
                    // Mask bits are addressed by source coordinates, leftmost pixel in the top
                    // bit: ox = 10 tests byte 1 against 0x20. A clear bit leaves the destination
                    // pixel untouched.
                    const uint8_t *mrow = a.mask + a.maskBPR * sy;
                    if (!(mrow[ox >> 3] & (0x80 >> (ox & 7)))) continue;
                }
                const uint32_t sv = snap.empty() ? src.get(int(ox), int(sy))
                                                 : snap[static_cast<size_t>((sy - a.sy) * a.w + (ox - a.sx))];
                const uint32_t b = conv(sv);
                uint32_t v;
                if (mt == 0xC0 || (a.mask && mt == 0xE0)) v = b;   // with a mask, 0xE0 is the masked copy
                else v = minterm(mt, b, dst.get(int(x), int(y)));
                dst.put(int(x), int(y), v, pmask);
            }
        }
    }
}

// Clip covering the whole surface, for blits that have no RastPort and therefore no layer.
Clip boundsClip(const Surface &s) {
    Clip c;
    c.rects.push_back({0, 0, s.w - 1, s.h - 1});
    c.bounds = c.rects[0];
    return c;
}

// The source of a RastPort: its bitmap, limited to its layer.
bool sourceOf(RastPort *rp, Surface &s) {
    if (!rp || !surfaceOf(targetOf(rp), s)) return false;
    if (rp->Layer) {
        s.w = std::min<int>(s.w, rp->Layer->Width);
        s.h = std::min<int>(s.h, rp->Layer->Height);
    }
    return s.w > 0 && s.h > 0;
}

} // namespace
} // namespace rt::gfx

using namespace rt::gfx;

extern "C" {

// Returns 0 if either bitmap can't be resolved, otherwise the plane count of a planar destination
// or 1 for other formats, even when clipping leaves nothing to draw. The last argument is ignored.
LONG BltBitMap(const struct BitMap *src, LONG srcX, LONG srcY, struct BitMap *dst, LONG dstX, LONG dstY, LONG sizeX,
               LONG sizeY, ULONG mt, ULONG mask, PLANEPTR) {
    Surface s, d;
    if (!surfaceOf(src, s) || !surfaceOf(dst, d)) return 0;
    const Clip c = boundsClip(d);
    blitCore({&s, &d, &c, srcX, srcY, dstX, dstY, sizeX, sizeY, mt, mask});
    return d.kind == Kind::Planar ? d.depth : 1;
}

// Same blit, but limited by the RastPort's clip and write mask. The lock is declared first, so it
// is released last.
void BltBitMapRastPort(const struct BitMap *src, LONG srcX, LONG srcY, struct RastPort *rp, LONG dstX, LONG dstY,
                       LONG sizeX, LONG sizeY, ULONG mt) {
    LayerLock lk(rp);
    Surface s, d;
    if (!rp || !surfaceOf(src, s) || !surfaceOf(targetOf(rp), d)) return;
    const Clip c = clipFor(rp, d);
    blitCore({&s, &d, &c, srcX, srcY, dstX, dstY, sizeX, sizeY, mt, rp->Mask});
}

// A null mask makes this an ordinary blit. Otherwise the mask is read with the source's
// coordinates, so it must cover the source bitmap and not just the copied rectangle.
void BltMaskBitMapRastPort(const struct BitMap *src, LONG srcX, LONG srcY, struct RastPort *rp, LONG dstX, LONG dstY,
                           LONG sizeX, LONG sizeY, ULONG mt, const UBYTE *mask) {
    LayerLock lk(rp);
    Surface s, d;
    if (!rp || !surfaceOf(src, s) || !surfaceOf(targetOf(rp), d)) return;
    const Clip c = clipFor(rp, d);
    if (!mask) {
        blitCore({&s, &d, &c, srcX, srcY, dstX, dstY, sizeX, sizeY, mt, rp->Mask});
        return;
    }
    // The mask is one plane of the source's size: its bytes per row, or a word-aligned row for chunky sources.
    const size_t bpr = s.kind == Kind::Planar ? s.pitch : static_cast<size_t>(((s.w + 15) >> 4) << 1);
    BlitArgs a{&s, &d, &c, srcX, srcY, dstX, dstY, sizeX, sizeY, mt, rp->Mask};
    a.mask = mask;
    a.maskBPR = bpr;
    blitCore(a);
}

// Both layers are locked together before either is read. Clip and write mask come from the
// destination; the source is limited by its layer's size.
void ClipBlit(struct RastPort *srcRP, LONG srcX, LONG srcY, struct RastPort *dstRP, LONG dstX, LONG dstY, LONG sizeX,
              LONG sizeY, ULONG mt) {
    LayerLock lk(srcRP, dstRP);
    Surface s, d;
    if (!dstRP || !sourceOf(srcRP, s) || !surfaceOf(targetOf(dstRP), d)) return;
    const Clip c = clipFor(dstRP, d);
    blitCore({&s, &d, &c, srcX, srcY, dstX, dstY, sizeX, sizeY, mt, dstRP->Mask});
}

// Computes factor * numerator / denominator, rounded to nearest and capped at 0xFFFF; 10 * 2 / 3
// gives (20 + 1) / 3 = 7. The 64-bit product can't overflow, and a zero denominator yields 0.
UWORD ScalerDiv(ULONG factor, ULONG numerator, ULONG denominator) {
    if (!denominator) return 0;
    const unsigned long long r = (static_cast<unsigned long long>(factor) * numerator + denominator / 2) / denominator;
    return static_cast<UWORD>(std::min<unsigned long long>(r, 0xFFFF));
}

void BitMapScale(struct BitScaleArgs *a) {
    if (!a) return;
    Surface s, d;
    if (!a->bsa_XSrcFactor || !a->bsa_YSrcFactor || !a->bsa_XDestFactor || !a->bsa_YDestFactor) return;
    // The resulting size is stored before the bitmaps are resolved, so the caller gets it even
    // when nothing can be drawn.
    a->bsa_DestWidth = ScalerDiv(a->bsa_SrcWidth, a->bsa_XDestFactor, a->bsa_XSrcFactor);
    a->bsa_DestHeight = ScalerDiv(a->bsa_SrcHeight, a->bsa_YDestFactor, a->bsa_YSrcFactor);
    if (!surfaceOf(a->bsa_SrcBitMap, s) || !surfaceOf(a->bsa_DestBitMap, d)) return;
    const int sw = a->bsa_SrcWidth, sh = a->bsa_SrcHeight;
    if (!sw || !sh) return;
    // Reading the whole source first lets the two bitmaps share memory. Pixels beyond the source's
    // right or bottom edge stay invalid and leave their destination pixels alone.
    std::vector<uint32_t> snap(static_cast<size_t>(sw) * sh);
    std::vector<bool> valid(snap.size());
    for (int y = 0; y < sh; ++y)
        for (int x = 0; x < sw; ++x) {
            const int X = a->bsa_SrcX + x, Y = a->bsa_SrcY + y;
            if (X < s.w && Y < s.h) {
                snap[size_t(y) * sw + x] = s.get(X, Y);
                valid[size_t(y) * sw + x] = true;
            }
        }
    Converter conv{&s, &d, pickCm(s, d), d.cm ? d.cm : pickCm(s, d)};
    for (int y = 0; y < a->bsa_DestHeight; ++y) {
        const int Y = a->bsa_DestY + y;
        if (Y >= d.h) break;
        const int sy = std::min<int>(sh - 1, static_cast<int>(static_cast<long long>(y) * a->bsa_YSrcFactor / a->bsa_YDestFactor));
        for (int x = 0; x < a->bsa_DestWidth; ++x) {
            const int X = a->bsa_DestX + x;
            if (X >= d.w) break;
            // Nearest-lower sampling: with factors 2 to 3 and sw = 4, the six output columns read
            // source columns 0, 0, 1, 2, 2, 3.
            const int sx = std::min<int>(sw - 1, static_cast<int>(static_cast<long long>(x) * a->bsa_XSrcFactor / a->bsa_XDestFactor));
            const size_t i = size_t(sy) * sw + sx;
            if (valid[i]) d.put(X, Y, conv(snap[i]), ~0u);
        }
    }
}

void BltTemplate(const UBYTE *source, LONG srcX, LONG srcMod, struct RastPort *rp, LONG dstX, LONG dstY, LONG sizeX,
                 LONG sizeY) {
    LayerLock lk(rp);
    Surface s;
    if (!rp || !source || !surfaceOf(targetOf(rp), s)) return;
    const Clip c = clipFor(rp, s);
    if (c.empty()) return;
    blitTemplate(s, inkFor(rp, s), c, source, srcX, srcMod, dstX, dstY, sizeX, sizeY);
}

} // extern "C"
