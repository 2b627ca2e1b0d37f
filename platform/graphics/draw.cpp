// The RastPort, clipping, inks and the drawing primitives.
#include "graphics/gfx_state.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace rt::gfx {

// Draws pixels, spans, lines, ellipses, patterns, bit templates and filled areas into RGB, 8-bit
// or planar surfaces, and keeps the drawing state in a RastPort. A drawing call first resolves the
// target into a Surface and a Clip of inclusive rectangles, then turns pens, draw mode and write
// mask into an Ink, and last hands clipped coordinates to the span, bit or dot writers. Those
// low-level writers do no clipping, so the order matters. Line position and pattern phase live in
// the RastPort between calls, while area vertices gather in its AreaInfo until AreaEnd draws and
// empties them.
IRect intersect(const IRect &a, const IRect &b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

namespace {

// Intersects each rectangle of one list with each of the other and keeps the overlaps. If neither
// list overlaps itself, the result doesn't either, which COMPLEMENT drawing needs: a pixel covered
// by two rectangles would be inverted twice.
std::vector<IRect> intersectLists(const std::vector<IRect> &a, const std::vector<IRect> &b) {
    std::vector<IRect> out;
    for (const IRect &x : a)
        for (const IRect &y : b) {
            IRect r = intersect(x, y);
            if (!r.empty()) out.push_back(r);
        }
    return out;
}

// Recomputes the bounding box after the rectangle list has changed. An empty list gets the
// inverted box 0,0,-1,-1, so that loops and comparisons over inclusive bounds find nothing.
void finish(Clip &c) {
    if (c.rects.empty()) {
        c.bounds = {0, 0, -1, -1};
        return;
    }
    c.bounds = c.rects[0];
    for (const IRect &r : c.rects)
        c.bounds = {std::min(c.bounds.x0, r.x0), std::min(c.bounds.y0, r.y0), std::max(c.bounds.x1, r.x1),
                    std::max(c.bounds.y1, r.y1)};
}

} // namespace

// Starts from the whole surface and only ever shrinks: first to the layer's size, then to its
// ClipRegion, then to its DamageList. Layer coordinates start at 0,0 here, so no layer offset is
// added.
Clip clipFor(const RastPort *rp, const Surface &s) {
    Clip c;
    IRect b{0, 0, s.w - 1, s.h - 1};
    const Layer *l = rp ? rp->Layer : nullptr;
    if (l) b = intersect(b, IRect{0, 0, l->Width - 1, l->Height - 1});
    if (b.empty()) return c;
    c.rects.push_back(b);
    if (l && l->ClipRegion) c.rects = intersectLists(c.rects.vec(), regionRects(l->ClipRegion));
    // The damage list limits drawing only while the layer is flagged as updating; outside an
    // update it has no effect on the clip.
    if (l && (l->Flags & LAYERUPDATING) && l->DamageList)
        c.rects = intersectLists(c.rects.vec(), regionRects(l->DamageList));
    finish(c);
    return c;
}

// Narrows an existing clip to one rectangle and rebuilds the bounds, leaving the clip passed in
// unchanged.
Clip clipTo(const Clip &c, const IRect &r) {
    Clip o;
    for (const IRect &x : c.rects) {
        IRect i = intersect(x, r);
        if (!i.empty()) o.rects.push_back(i);
    }
    finish(o);
    return o;
}

// The surface's own map wins, then the one of the layer's LayerInfo, then the default map.
ColorMap *colorMapFor(const RastPort *rp, const Surface &s) {
    if (s.cm) return s.cm;
    if (rp && rp->Layer && rp->Layer->LayerInfo && rp->Layer->LayerInfo->ColorMap) return rp->Layer->LayerInfo->ColorMap;
    return defaultColorMap();
}

// Resolves the RastPort's pens into values that can be written straight to this kind of surface.
// The result is a snapshot, so later pen changes don't reach an Ink already made.
Ink inkFor(const RastPort *rp, const Surface &s) {
    Ink ink;
    ink.mode = rp->DrawMode;
    if (s.kind == Kind::Xrgb) {
        // With RPF_RGBPENS the 24-bit colours are used directly; otherwise the pen numbers are
        // looked up in the colour map.
        if (rp->Flags & RPF_RGBPENS) {
            ink.fg = rp->FgColor & 0xFFFFFF;
            ink.bg = rp->BgColor & 0xFFFFFF;
        } else {
            const ColorMap *cm = colorMapFor(rp, s);
            ink.fg = penColor(cm, rp->FgPen);
            ink.bg = penColor(cm, rp->BgPen);
        }
        // An RGB surface has no bit planes to protect, so the RastPort's write mask is not applied
        // and all bits are writable.
        ink.mask = ~0u;
        ink.cmask = 0xFFFFFF;
    } else {
        ink.fg = rp->FgPen & s.valueMask();
        ink.bg = rp->BgPen & s.valueMask();
        ink.mask = rp->Mask & s.valueMask();
        ink.cmask = s.valueMask();
    }
    return ink;
}

// An Ink that paints one given pen solidly. JAM1 replaces the RastPort's mode, so COMPLEMENT and
// INVERSVID have no effect, and on RGB surfaces the pen goes through the colour map even when
// RPF_RGBPENS is set.
Ink inkForPen(const RastPort *rp, const Surface &s, uint32_t pen) {
    Ink ink = inkFor(rp, s);
    ink.mode = JAM1;
    ink.fg = s.kind == Kind::Xrgb ? penColor(colorMapFor(rp, s), pen) : (pen & s.valueMask());
    return ink;
}

namespace {

// Sets or clears the inclusive bit range x0..x1, where bit 7 of a byte is its leftmost pixel. For
// x0 = 3, x1 = 12 the masks are m0 = 0x1F for byte 0 and m1 = 0xF8 for byte 1. Needs x0 <= x1.
void setBits(uint8_t *row, int x0, int x1, bool on) {
    int b0 = x0 >> 3, b1 = x1 >> 3;
    const uint8_t m0 = static_cast<uint8_t>(0xFF >> (x0 & 7));
    const uint8_t m1 = static_cast<uint8_t>(0xFF << (7 - (x1 & 7)));
    // Both ends fall in one byte, so the masks are combined: x0 = 2, x1 = 5 gives 0x3F & 0xFC =
    // 0x3C. Writing the two ends separately would spill over the neighbouring pixels.
    if (b0 == b1) {
        const uint8_t m = m0 & m1;
        row[b0] = on ? (row[b0] | m) : (row[b0] & ~m);
        return;
    }
    row[b0] = on ? (row[b0] | m0) : (row[b0] & ~m0);
    if (b1 - b0 > 1) std::memset(row + b0 + 1, on ? 0xFF : 0x00, b1 - b0 - 1);
    row[b1] = on ? (row[b1] | m1) : (row[b1] & ~m1);
}

// Inverts the same inclusive range as setBits, with the same edge masks. Each bit must be flipped
// exactly once, hence the separate case for a single byte.
void xorBits(uint8_t *row, int x0, int x1) {
    int b0 = x0 >> 3, b1 = x1 >> 3;
    const uint8_t m0 = static_cast<uint8_t>(0xFF >> (x0 & 7));
    const uint8_t m1 = static_cast<uint8_t>(0xFF << (7 - (x1 & 7)));
    if (b0 == b1) {
        row[b0] ^= m0 & m1;
        return;
    }
    row[b0] ^= m0;
    for (int b = b0 + 1; b < b1; ++b) row[b] ^= 0xFF;
    row[b1] ^= m1;
}

} // namespace

// Bits sx .. sx + w - 1 of a row, packed from bit 7 of out[0]; never reads past the last byte holding them.
void extractBits(const uint8_t *row, long long sx, int w, uint8_t *out) {
    // When w is not a multiple of 8, the low bits of the last output byte are leftovers from the
    // row or zeros. Users of the packed bits must mask them, as applyT and applyBitsToPlanes do.
    const uint8_t *in = row + (sx >> 3);
    const long long avail = ((sx + w - 1) >> 3) - (sx >> 3) + 1;   // bytes of the row that hold the bits
    const int s = static_cast<int>(sx & 7);
    const int n = (w + 7) >> 3;
    if (!s) {
        std::memcpy(out, in, n);
        return;
    }
    // Every output byte but possibly the last has a following input byte.
    const int full = static_cast<int>(std::min<long long>(n, avail - 1));
    // Each output byte joins the tail of one input byte with the head of the next. With sx = 5 and
    // w = 8, out[0] is in[0] << 5 | in[1] >> 3.
    for (int i = 0; i < full; ++i) out[i] = static_cast<uint8_t>((in[i] << s) | (in[i + 1] >> (8 - s)));
    // The last output byte may have no input byte after it. With sx = 3 and w = 13 the bits end in
    // byte 1, so full is 1 and out[1] comes from in[1] alone.
    for (int i = full; i < n; ++i) out[i] = static_cast<uint8_t>(in[i] << s);
}

namespace {

template <class Op>
void applyT(uint8_t *row, long long dx, int w, const uint8_t *bits, Op op) {
    // The packed source starts at bit 7 of bits[0], while the destination starts d bits into its
    // first byte, so each destination byte mixes two neighbouring source bytes. n is the index of
    // the last destination byte, not a count.
    const int d = static_cast<int>(dx & 7);
    const long long first = dx >> 3, last = (dx + w - 1) >> 3;
    const long long nb = (w + 7) >> 3;
    const long long n = last - first;
    uint8_t *o = row + first;
    // Source bits lined up with destination byte j, for the two edges. The shift can push the data
    // one byte past the packed bits: dx = 6, w = 4 touches bytes 0 and 1 but has one source byte,
    // so the missing byte counts as zero.
    auto src = [&](long long j) -> uint8_t {
        if (!d) return bits[j];
        const uint8_t hi = j < nb ? bits[j] : 0;
        const uint8_t lo = j > 0 ? bits[j - 1] : 0;
        return static_cast<uint8_t>((hi >> d) | (lo << (8 - d)));
    };
    // Only the bits under m change; pixels outside the span that share the byte are put back as
    // read.
    auto edge = [&](long long j, uint8_t m) {
        const uint8_t c = o[j];
        o[j] = static_cast<uint8_t>((c & ~m) | (op(src(j), c) & m));
    };
    const uint8_t m0 = static_cast<uint8_t>(0xFF >> d);
    const uint8_t m1 = static_cast<uint8_t>(0xFF << (7 - ((dx + w - 1) & 7)));
    if (n == 0) {
        edge(0, m0 & m1);
        return;
    }
    edge(0, m0);
    // Middle bytes: 1 <= j < n, so j - 1 and j are both inside the packed bits.
    if (!d) {
        for (long long j = 1; j < n; ++j) o[j] = op(bits[j], o[j]);
    } else {
        for (long long j = 1; j < n; ++j)
            o[j] = op(static_cast<uint8_t>((bits[j] >> d) | (bits[j - 1] << (8 - d))), o[j]);
    }
    edge(n, m1);
}

} // namespace

// Apply a minterm to bits dx .. dx + w - 1 of a row from packed source bits.
void applyBits(uint8_t *row, long long dx, int w, const uint8_t *bits, uint32_t mt) {
    using U = uint8_t;
    // The high four bits form a truth table of source b and destination c: 0x80 is b & c, 0x40 is
    // b & ~c, 0x20 is ~b & c, 0x10 is ~b & ~c. So 0xC0 gives b, a plain copy. Choosing the
    // operation here keeps the test out of the byte loop.
    switch (mt & 0xF0) {
    case 0xC0: applyT(row, dx, w, bits, [](U b, U) { return b; }); break;
    case 0xE0: applyT(row, dx, w, bits, [](U b, U c) { return U(b | c); }); break;
    case 0x20: applyT(row, dx, w, bits, [](U b, U c) { return U(~b & c); }); break;
    case 0x60: applyT(row, dx, w, bits, [](U b, U c) { return U(b ^ c); }); break;
    case 0x30: applyT(row, dx, w, bits, [](U b, U) { return U(~b); }); break;
    case 0x00: applyT(row, dx, w, bits, [](U, U) { return U(0); }); break;
    case 0xF0: applyT(row, dx, w, bits, [](U, U) { return U(0xFF); }); break;
    default: applyT(row, dx, w, bits, [mt](U b, U c) { return U(minterm(mt, b, c)); }); break;
    }
}

// Paints the inclusive span as if it were a template row of all ones. The caller must have clipped
// y, x0 and x1 already; nothing is checked here but an empty span.
void fillSpan(Surface &s, const Ink &ink, int y, int x0, int x1) {
    if (x1 < x0) return;
    const bool inv = ink.mode & INVERSVID;
    if (ink.mode & COMPLEMENT) {
        // INVERSVID turns the imagined ones into zeros, and COMPLEMENT leaves the pixels under
        // zeros alone, so nothing is drawn.
        if (inv) return;
        switch (s.kind) {
        case Kind::Xrgb: {
            uint32_t *p = reinterpret_cast<uint32_t *>(s.pix + s.pitch * y);
            // Only the 24 colour bits flip; the top byte of the pixel stays as it is.
            for (int x = x0; x <= x1; ++x) p[x] ^= 0xFFFFFF;
            break;
        }
        case Kind::Lut8: {
            uint8_t *p = s.pix + s.pitch * y;
            for (int x = x0; x <= x1; ++x) p[x] ^= static_cast<uint8_t>(ink.cmask & ink.mask);
            break;
        }
        default:
            for (int pl = 0; pl < s.depth; ++pl) {
                if (!(ink.mask & (1u << pl))) continue;
                PLANEPTR p = s.planes[pl];
                // A plane pointer of null or all ones is a marker with no memory to write, so the
                // plane is skipped. The other planar loops make the same test.
                if (!p || p == reinterpret_cast<PLANEPTR>(-1)) continue;
                xorBits(p + s.pitch * y, x0, x1);
            }
        }
        return;
    }
    // Inverted JAM1 draws nothing, since zeros are transparent in that mode. Inverted JAM2 paints
    // zeros in the background pen, which is why v becomes ink.bg.
    if (inv && !(ink.mode & JAM2)) return;
    const uint32_t v = inv ? ink.bg : ink.fg;
    switch (s.kind) {
    case Kind::Xrgb: std::fill_n(reinterpret_cast<uint32_t *>(s.pix + s.pitch * y) + x0, x1 - x0 + 1, v); break;
    case Kind::Lut8:
        // A memset overwrites whole pixels, so it is allowed only when the mask covers all eight
        // bits; otherwise each pixel goes through put with the mask.
        if ((ink.mask & 0xFF) == 0xFF) std::memset(s.pix + s.pitch * y + x0, static_cast<int>(v & 0xFF), x1 - x0 + 1);
        else
            for (int x = x0; x <= x1; ++x) s.put(x, y, v, ink.mask);
        break;
    default:
        for (int pl = 0; pl < s.depth; ++pl) {
            if (!(ink.mask & (1u << pl))) continue;
            PLANEPTR p = s.planes[pl];
            if (!p || p == reinterpret_cast<PLANEPTR>(-1)) continue;
            // Plane pl receives bit pl of the pen along the whole span: pen 5 sets planes 0 and 2
            // and clears plane 1.
            setBits(p + s.pitch * y, x0, x1, (v >> pl) & 1);
        }
    }
}

// Takes unclipped 64-bit coordinates and clamps them to each clip rectangle before narrowing to
// int. An inverted rectangle draws nothing, so callers may pass strips that turn out empty.
void fillRect(Surface &s, const Ink &ink, const Clip &c, long long x0, long long y0, long long x1, long long y1) {
    if (x1 < x0 || y1 < y0) return;
    for (const IRect &r : c.rects) {
        const int ax = static_cast<int>(std::max<long long>(x0, r.x0));
        const int bx = static_cast<int>(std::min<long long>(x1, r.x1));
        const int ay = static_cast<int>(std::max<long long>(y0, r.y0));
        const int by = static_cast<int>(std::min<long long>(y1, r.y1));
        if (bx < ax || by < ay) continue;
        for (int y = ay; y <= by; ++y) fillSpan(s, ink, y, ax, bx);
    }
}

namespace {

// A minterm on 64 bits at once (the template's planar minterms first).
uint64_t minterm64(uint32_t mt, uint64_t b, uint64_t c) {
    // Uses the same truth table as applyBits, but on 64 pixels at once. The default case adds up
    // the products whose bits are set.
    switch (mt & 0xF0) {
    case 0xC0: return b;
    case 0xE0: return b | c;
    case 0x20: return ~b & c;
    case 0x60: return b ^ c;
    case 0x30: return ~b;
    case 0x00: return 0;
    case 0xF0: return ~uint64_t(0);
    default: {
        uint64_t r = 0;
        if (mt & 0x80) r |= b & c;
        if (mt & 0x40) r |= b & ~c;
        if (mt & 0x20) r |= ~b & c;
        if (mt & 0x10) r |= ~b & ~c;
        return r;
    }
    }
}

} // namespace

namespace {

// The planes' n bytes at `at` (n fixed, so the loads and stores unroll).
template <int N>
void planesN(PLANEPTR const *planes, int depth, size_t at, uint64_t b, uint64_t mask, const uint8_t *mts) {
    // Runs the read, combine and write once for each plane, with the source word and mask shared
    // by all of them.
    for (int p = 0; p < depth; ++p) {
        PLANEPTR pl = planes[p];
        // 0xA0 is (b & c) | (~b & c), which is just c, so the plane would not change and need not
        // be touched.
        if (mts[p] == 0xA0 || !pl || pl == reinterpret_cast<PLANEPTR>(-1)) continue;
        uint8_t *o = pl + at;
        uint64_t c = 0;
        // Loads the bytes with the first one at the top, so that the leftmost pixel is bit 63 and
        // matches the source word. Only N bytes are read and written, which keeps the access
        // inside the bytes the span touches.
        for (int i = 0; i < N; ++i) c |= uint64_t(o[i]) << (56 - 8 * i);
        c = (c & ~mask) | (minterm64(mts[p], b, c) & mask);
        for (int i = 0; i < N; ++i) o[i] = static_cast<uint8_t>(c >> (56 - 8 * i));
    }
}

} // namespace

// A row's bits ax .. ax + cw - 1 on every plane when they lie in one 64-bit word of the row (a glyph's row):
// the source shifted to the destination's bit offset once, then one load, minterm and store per plane of
// only the bytes the span touches. The same bits as applyBits plane by plane.
void applyBitsToPlanes(PLANEPTR const *planes, int depth, size_t offset, long long ax, int cw, const uint8_t *bits,
                       const uint8_t *mts) {
    // Needs cw >= 1 and d + cw <= 64; blitTemplate checks the second before calling. For ax = 13
    // and cw = 6, d is 5 and the span touches two bytes.
    const int d = static_cast<int>(ax & 7);
    const int nb = (cw + 7) >> 3, nbytes = (d + cw + 7) >> 3;
    uint64_t b = 0;
    for (int i = 0; i < nb; ++i) b |= uint64_t(bits[i]) << (56 - 8 * i);
    b >>= d;
    // Ones over the span only, which also drops leftover bits at the end of the packed source.
    // With d = 5 and cw = 6 the top 16 bits of the mask are 0x07FF & 0xFFE0 = 0x07E0.
    const uint64_t mask = (~uint64_t(0) >> d) & (~uint64_t(0) << (64 - d - cw));
    const size_t at = offset + static_cast<size_t>(ax >> 3);
    switch (nbytes) {
    case 1: planesN<1>(planes, depth, at, b, mask, mts); break;
    case 2: planesN<2>(planes, depth, at, b, mask, mts); break;
    case 3: planesN<3>(planes, depth, at, b, mask, mts); break;
    case 4: planesN<4>(planes, depth, at, b, mask, mts); break;
    case 5: planesN<5>(planes, depth, at, b, mask, mts); break;
    case 6: planesN<6>(planes, depth, at, b, mask, mts); break;
    case 7: planesN<7>(planes, depth, at, b, mask, mts); break;
    default: planesN<8>(planes, depth, at, b, mask, mts); break;
    }
}

// Draws a one-bit-per-pixel image in the ink's pens and mode. sx is the bit offset of the image's
// left edge within each source row, mod the byte step between rows, and dx, dy the position of the
// top left pixel on the surface.
void blitTemplate(Surface &s, const Ink &ink, const Clip &c, const uint8_t *src, long long sx, long long mod,
                  long long dx, long long dy, long long w, long long h) {
    if (!src || w <= 0 || h <= 0 || sx < 0) return;
    const bool fastJam1 = s.kind == Kind::Xrgb && ink.mode == JAM1;
    // Planar: whole bytes per plane, each plane's minterm chosen from the pens' bits.
    std::vector<uint8_t> bitsHeap;
    uint8_t bitsLocal[256];
    uint8_t mts[32];
    if (s.kind == Kind::Planar) {
        for (int p = 0; p < s.depth; ++p) {
            // Since f and g are the pens' bits for this plane, one minterm gives the right plane
            // bit for both template values. With JAM2, fg = 1 and bg = 2, plane 0 gets 0xC0 and
            // plane 1 gets 0x30: a set template bit writes 01, a clear one 10.
            const bool f = (ink.fg >> p) & 1, g = (ink.bg >> p) & 1;
            if (!((ink.mask >> p) & 1)) mts[p] = 0xA0;   // C: unchanged
            else if (ink.mode & COMPLEMENT) mts[p] = ((ink.cmask >> p) & 1) ? 0x60 : 0xA0;
            else if (ink.mode & JAM2) mts[p] = f ? (g ? 0xF0 : 0xC0) : (g ? 0x30 : 0x00);
            else mts[p] = f ? 0xE0 : 0x20;
        }
    }
    for (const IRect &r : c.rects) {
        // The template is cut to each clip rectangle, but source positions are still counted from
        // dx and dy, so the visible parts of the image line up across rectangles.
        const long long ax = std::max<long long>(dx, r.x0), bx = std::min<long long>(dx + w - 1, r.x1);
        const long long ay = std::max<long long>(dy, r.y0), by = std::min<long long>(dy + h - 1, r.y1);
        if (bx < ax || by < ay) continue;
        for (long long y = ay; y <= by; ++y) {
            const uint8_t *row = src + (y - dy) * mod;
            if (s.kind == Kind::Planar) {
                const int cw = static_cast<int>(bx - ax + 1);
                const size_t nb = static_cast<size_t>((cw + 7) >> 3);
                uint8_t *bits = bitsLocal;
                // The local buffer holds 2048 pixels of a row; wider spans use the vector, which
                // keeps its storage from row to row.
                if (nb > sizeof(bitsLocal)) {
                    bitsHeap.resize(nb);
                    bits = bitsHeap.data();
                }
                extractBits(row, ax - dx + sx, cw, bits);
                // INVERSVID is applied to the template bits here, so the minterms above don't have
                // to consider it. Leftover bits in the last byte flip too, but are masked out
                // later.
                if (ink.mode & INVERSVID)
                    for (size_t i = 0; i < nb; ++i) bits[i] = static_cast<uint8_t>(~bits[i]);
                // The word version works only if the bit offset and width fit in eight bytes
                // together: 60 pixels at offset 3 do, at offset 5 they don't.
                if ((ax & 7) + cw <= 64) {
                    applyBitsToPlanes(s.planes, s.depth, s.pitch * static_cast<size_t>(y), ax, cw, bits, mts);
                    continue;
                }
                for (int p = 0; p < s.depth; ++p) {
                    PLANEPTR pl = s.planes[p];
                    if (mts[p] == 0xA0 || !pl || pl == reinterpret_cast<PLANEPTR>(-1)) continue;
                    applyBits(pl + s.pitch * y, ax, cw, bits, mts[p]);
                }
                continue;
            }
            if (fastJam1) {
                uint32_t *p = reinterpret_cast<uint32_t *>(s.pix + s.pitch * y);
                for (long long x = ax; x <= bx; ++x) {
                    // b is the pixel's bit position in the template row, counted from the left: b
                    // = 10 is tested in byte 1 with 0x80 >> 2 = 0x20.
                    const long long b = x - dx + sx;
                    if (row[b >> 3] & (0x80 >> (b & 7))) p[x] = ink.fg;
                }
                continue;
            }
            for (long long x = ax; x <= bx; ++x) {
                const long long b = x - dx + sx;
                // Clear bits are passed on as well as set ones, because in some modes, such as
                // JAM2, they draw too.
                dot(s, ink, static_cast<int>(x), static_cast<int>(y), (row[b >> 3] & (0x80 >> (b & 7))) != 0);
            }
        }
    }
}

namespace {

// One line with the platform's end points (both drawn) and pattern stepping; only the visible part is walked.
void drawLine(RastPort *rp, Surface &s, const Ink &ink, const Clip &c, long long x0, long long y0, long long x1,
              long long y1, bool skipFirst) {
    // Step i runs along the longer axis from 0 to n, and the shorter axis follows by rounding.
    // From 0,0 to 10,3, step 5 has offset (2*5*3 + 10) / 20 = 2, so the dot is at 5,2. Each dot is
    // computed from i alone, so the walk can start anywhere without changing the line's shape.
    const long long dx = x1 - x0, dy = y1 - y0;
    const long long adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    const int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
    const long long n = std::max(adx, ady);
    const long long istart = skipFirst ? 1 : 0;
    const int cnt = rp->linpatcnt & 15;
    const UWORD pat = rp->LinePtrn;
    if (n + 1 - istart > 0 && !c.empty()) {
        const bool xmajor = adx >= ady;
        const long long m0 = xmajor ? x0 : y0;
        const int smaj = xmajor ? sx : sy, smin = xmajor ? sy : sx;
        const long long amin = xmajor ? ady : adx;
        const long long n0 = xmajor ? y0 : x0;
        const long long lo = xmajor ? c.bounds.x0 : c.bounds.y0, hi = xmajor ? c.bounds.x1 : c.bounds.y1;
        long long ilo, ihi;
        // Turns the clip bounds on the major axis into a range of steps. For a line going left
        // from x = 100 with bounds 0..79, ilo is 21 and ihi is 100, so the 21 hidden dots are not
        // walked.
        if (smaj > 0) {
            ilo = lo - m0;
            ihi = hi - m0;
        } else {
            ilo = m0 - hi;
            ihi = m0 - lo;
        }
        ilo = std::max(ilo, istart);
        ihi = std::min(ihi, n);
        // the minor offset of step i, round(i * amin / n): none on a level line, 64-bit where that cannot overflow
        const bool narrow = n < (1LL << 30);
        for (long long i = ilo; i <= ihi; ++i) {
            long long off = 0;
            // amin is nonzero only if n is too, so the division is always defined. Below 2^30
            // steps, 2 * i * amin is under 2^61 and fits in 64 bits.
            if (amin && narrow) off = (2 * i * amin + n) / (2 * n);
            else if (amin) off = static_cast<long long>((static_cast<__int128>(2) * i * amin + n) / (2 * n));
            const long long maj = m0 + smaj * i, mnr = n0 + smin * off;
            const long long x = xmajor ? maj : mnr, y = xmajor ? mnr : maj;
            // Rejects by the bounding box while the values are still 64-bit, so the casts to int
            // below cannot lose anything.
            if (x < c.bounds.x0 || x > c.bounds.x1 || y < c.bounds.y0 || y > c.bounds.y1) continue;
            if (!c.contains(static_cast<int>(x), static_cast<int>(y))) continue;
            // The pattern is read from the bit at cnt downwards, wrapping after bit 0. The extra +
            // 16 is needed because % keeps the sign in C++: cnt = 2 at the sixth dot gives -3,
            // which becomes bit 13.
            const int bit = static_cast<int>(((cnt - (i - istart)) % 16 + 16) % 16);
            dot(s, ink, static_cast<int>(x), static_cast<int>(y), (pat >> bit) & 1);
        }
    }
    // The counter advances by the full length of the line, hidden dots included, so clipping does
    // not shift the pattern of the next segment.
    const long long used = std::max<long long>(0, n + 1 - istart);
    rp->linpatcnt = static_cast<BYTE>(((cnt - used) % 16 + 16) % 16);
}

// The common first step of the drawing calls: finds the target surface and its clip. On false
// there is nothing to draw, and s and c should not be used.
bool prepare(RastPort *rp, Surface &s, Clip &c) {
    if (!rp || !surfaceOf(targetOf(rp), s)) return false;
    c = clipFor(rp, s);
    return !c.empty();
}

// Scanline spans of the area table: even-odd polygons and ellipses.
struct Span {
    int y, x0, x1;
};

// Emits one span for each row, already cut to lim. The half width is a * sqrt(1 - dy²/b²),
// rounded: a = 10, b = 5, dy = 3 gives 10 * 0.8 = 8, a span of 17 pixels. Negative radii are taken
// as positive, and b = 0 gives one full-width row.
void ellipseSpans(long long xc, long long yc, long long a, long long b, std::vector<Span> &out, const IRect &lim) {
    if (a < 0) a = -a;
    if (b < 0) b = -b;
    for (long long dy = -b; dy <= b; ++dy) {
        const long long y = yc + dy;
        if (y < lim.y0 || y > lim.y1) continue;
        const double f = b ? 1.0 - double(dy) * double(dy) / (double(b) * double(b)) : 1.0;
        const long long hw = static_cast<long long>(std::floor(double(a) * std::sqrt(std::max(0.0, f)) + 0.5));
        const long long x0 = std::max<long long>(xc - hw, lim.x0), x1 = std::min<long long>(xc + hw, lim.x1);
        if (x0 <= x1) out.push_back({int(y), int(x0), int(x1)});
    }
}

void ellipsePoints(long long xc, long long yc, long long a, long long b, std::vector<std::pair<long long, long long>> &pts) {
    // Midpoint ellipse, first quadrant mirrored; duplicates removed by the caller.
    auto plot4 = [&](long long x, long long y) {
        pts.push_back({xc + x, yc + y});
        pts.push_back({xc - x, yc + y});
        pts.push_back({xc + x, yc - y});
        pts.push_back({xc - x, yc - y});
    };
    // With a zero radius the ellipse is a straight line or a single point, so it is listed
    // directly; the decision values below need both radii.
    if (a == 0 || b == 0) {
        for (long long x = -a; x <= a; ++x)
            for (long long y = -b; y <= b; ++y) pts.push_back({xc + x, yc + y});
        return;
    }
    const double a2 = double(a) * a, b2 = double(b) * b;
    long long x = 0, y = b;
    double d1 = b2 - a2 * b + 0.25 * a2;
    // Near the top the curve is flat, so x advances on every step and y drops only when d1 says
    // the midpoint lies outside. The loop ends where the slope passes 45 degrees.
    while (b2 * x < a2 * y) {
        plot4(x, y);
        if (d1 < 0) {
            d1 += b2 * (2 * x + 3);
        } else {
            d1 += b2 * (2 * x + 3) + a2 * (-2 * y + 2);
            --y;
        }
        ++x;
    }
    // From here the curve is steep and the roles swap: y drops on every step and x advances only
    // when d2 <= 0. The decision value is computed afresh for the point where the first loop
    // stopped.
    double d2 = b2 * (x + 0.5) * (x + 0.5) + a2 * (y - 1) * (y - 1) - a2 * b2;
    while (y >= 0) {
        plot4(x, y);
        if (d2 > 0) {
            d2 += a2 * (-2 * y + 3);
        } else {
            d2 += b2 * (2 * x + 2) + a2 * (-2 * y + 3);
            ++x;
        }
        --y;
    }
}

} // namespace

} // namespace rt::gfx

using namespace rt::gfx;

extern "C" {

// Overwrites the whole record without releasing anything it pointed to, so it suits raw memory.
// The RastPort has no layer, area or pattern afterwards; lines are solid, and the pattern counter
// and FRST_DOT are set as after a Move.
void InitRastPort(struct RastPort *rp) {
    if (!rp) return;
    std::memset(rp, 0, sizeof(*rp));
    rp->Mask = ~0u;
    rp->FgPen = 1;
    rp->BgPen = 0;
    rp->AOlPen = 1;
    rp->DrawMode = JAM2;
    rp->LinePtrn = 0xFFFF;
    rp->linpatcnt = 15;
    rp->Flags = FRST_DOT;
    rp->FgColor = 0x000000;
    rp->BgColor = 0xFFFFFF;
    if (TextFont *f = rt_DefaultFont()) SetFont(rp, f);
}

void DeinitRastPort(struct RastPort *rp) {
    // Everything lives in the record; nothing to free.
    if (rp) rp->rp_Private = nullptr;
}

// Copies the record only: layer, font and AreaInfo pointers are shared with the original, so area
// vertices added through either one land in the same table. Returns null if memory runs out;
// release the clone with FreeRastPort.
struct RastPort *CloneRastPort(struct RastPort *rp) {
    if (!rp) return nullptr;
    RastPort *c = new (std::nothrow) RastPort;
    if (c) *c = *rp;
    return c;
}

// Ends in delete, so it must be given a RastPort from CloneRastPort, not one that is embedded or
// on the stack. Null is accepted.
void FreeRastPort(struct RastPort *rp) {
    DeinitRastPort(rp);
    delete rp;
}

// Choosing a pen number also leaves RGB pen mode, and that goes for both pens: the background
// returns to BgPen as well. SetBPen does the same in reverse.
void SetAPen(struct RastPort *rp, ULONG pen) {
    if (!rp) return;
    rp->FgPen = pen;
    rp->Flags &= ~RPF_RGBPENS;
}

void SetBPen(struct RastPort *rp, ULONG pen) {
    if (!rp) return;
    rp->BgPen = pen;
    rp->Flags &= ~RPF_RGBPENS;
}

// Also sets AREAOUTLINE, which makes AreaEnd draw polygon borders in this pen instead of the fill
// pen. Returns the previous pen.
ULONG SetOutlinePen(struct RastPort *rp, ULONG pen) {
    if (!rp) return 0;
    const ULONG old = rp->AOlPen;
    rp->AOlPen = pen;
    rp->Flags |= AREAOUTLINE;
    return old;
}

void SetDrMd(struct RastPort *rp, ULONG mode) {
    if (rp) rp->DrawMode = static_cast<UBYTE>(mode & (JAM2 | COMPLEMENT | INVERSVID));
}

// Returns TRUE once the mask is stored. The mask works on planar and 8-bit surfaces; inkFor
// ignores it for RGB ones.
ULONG SetWriteMask(struct RastPort *rp, ULONG mask) {
    if (!rp) return FALSE;
    rp->Mask = mask;
    return TRUE;
}

ULONG GetAPen(struct RastPort *rp) { return rp ? rp->FgPen : 0; }
ULONG GetBPen(struct RastPort *rp) { return rp ? rp->BgPen : 0; }
ULONG GetDrMd(struct RastPort *rp) { return rp ? rp->DrawMode : 0; }
ULONG GetOutlinePen(struct RastPort *rp) { return rp ? rp->AOlPen : 0; }

// Applies the tags in list order, and the order can matter: RPTAG_APen or RPTAG_BPen after
// RPTAG_PenMode switches RGB mode off again.
void SetRPAttrsA(struct RastPort *rp, const struct TagItem *tags) {
    if (!rp) return;
    for (const TagItem *t = tags; t; ++t) {
        switch (t->ti_Tag) {
        case TAG_DONE: return;
        case TAG_MORE: {
            const TagItem *next = reinterpret_cast<const TagItem *>(t->ti_Data);
            if (!next) return;
            // The loop's ++t still runs after continue, so t is set one entry before the new list
            // to land on its first tag.
            t = next - 1;
            continue;
        }
        case RPTAG_Font: SetFont(rp, reinterpret_cast<TextFont *>(t->ti_Data)); break;
        case RPTAG_APen: SetAPen(rp, static_cast<ULONG>(t->ti_Data)); break;
        case RPTAG_BPen: SetBPen(rp, static_cast<ULONG>(t->ti_Data)); break;
        case RPTAG_DrMd: SetDrMd(rp, static_cast<ULONG>(t->ti_Data)); break;
        case RPTAG_OutlinePen: SetOutlinePen(rp, static_cast<ULONG>(t->ti_Data)); break;
        case RPTAG_WriteMask: rp->Mask = static_cast<ULONG>(t->ti_Data); break;
        // Nonzero selects pen numbers, zero the 24-bit colours. The colour tags below only store
        // values and don't switch the mode themselves.
        case RPTAG_PenMode:
            if (t->ti_Data) rp->Flags &= ~RPF_RGBPENS;
            else rp->Flags |= RPF_RGBPENS;
            break;
        case RPTAG_FgColor: rp->FgColor = static_cast<ULONG>(t->ti_Data) & 0xFFFFFF; break;
        case RPTAG_BgColor: rp->BgColor = static_cast<ULONG>(t->ti_Data) & 0xFFFFFF; break;
        default: break;
        }
    }
}

// Each tag's ti_Data is the address that receives the value; tags with a null address are skipped,
// and unknown tags write nothing.
void GetRPAttrsA(struct RastPort *rp, const struct TagItem *tags) {
    LayerLock lk(rp);
    if (!rp) return;
    for (const TagItem *t = tags; t && t->ti_Tag != TAG_DONE; ++t) {
        if (t->ti_Tag == TAG_MORE) {
            t = reinterpret_cast<const TagItem *>(t->ti_Data);
            if (!t) return;
            --t;
            continue;
        }
        IPTR *out = reinterpret_cast<IPTR *>(t->ti_Data);
        if (!out) continue;
        switch (t->ti_Tag) {
        case RPTAG_Font: *out = reinterpret_cast<IPTR>(rp->Font); break;
        case RPTAG_APen: *out = rp->FgPen; break;
        case RPTAG_BPen: *out = rp->BgPen; break;
        case RPTAG_DrMd: *out = rp->DrawMode; break;
        case RPTAG_OutlinePen: *out = rp->AOlPen; break;
        case RPTAG_WriteMask: *out = rp->Mask; break;
        case RPTAG_PenMode: *out = (rp->Flags & RPF_RGBPENS) ? FALSE : TRUE; break;
        case RPTAG_FgColor: *out = rp->FgColor; break;
        case RPTAG_BgColor: *out = rp->BgColor; break;
        // 8-bit and RGB surfaces report 256 pens, as do planar ones of eight or more planes. Fewer
        // planes give a power of two: five planes give 32. Without a surface the answer is 0.
        case RPTAG_MaxPen: {
            Surface s;
            if (!surfaceOf(targetOf(rp), s)) *out = 0;
            else if (s.kind != Kind::Planar || s.depth >= 8) *out = 256;
            else *out = 1u << s.depth;
            break;
        }
        case RPTAG_DrawBounds: {
            // This tag fills a whole Rectangle instead of one IPTR, so the caller must supply that
            // much room. An empty clip is reported as 0,0,-1,-1.
            Rectangle *r = reinterpret_cast<Rectangle *>(t->ti_Data);
            Surface s;
            Clip c;
            if (surfaceOf(targetOf(rp), s)) c = clipFor(rp, s);
            if (c.empty()) *r = {0, 0, -1, -1};
            else *r = {WORD(c.bounds.x0), WORD(c.bounds.y0), WORD(c.bounds.x1), WORD(c.bounds.y1)};
            break;
        }
        default: break;
        }
    }
}

void InitTmpRas(struct TmpRas *tr, APTR buffer, LONG size) {
    if (!tr) return;
    tr->RasPtr = static_cast<BYTE *>(buffer);
    tr->Size = size;
}

// The caller's buffer holds all the coordinate pairs first, four bytes each, then one flag byte
// per vector, so it needs five bytes per vector. With maxVectors = 10 the flags start at byte 40
// and end at byte 49. The buffer stays the caller's and must outlive the AreaInfo's use.
void InitArea(struct AreaInfo *ai, APTR buffer, LONG maxVectors) {
    if (!ai) return;
    std::memset(ai, 0, sizeof(*ai));
    // Without a buffer the tables stay null and MaxCount zero, so later AreaMove and AreaDraw
    // calls return -1.
    if (!buffer || maxVectors <= 0) return;
    ai->VctrTbl = ai->VctrPtr = static_cast<WORD *>(buffer);
    ai->FlagTbl = ai->FlagPtr = reinterpret_cast<BYTE *>(static_cast<char *>(buffer) + 4 * maxVectors);
    ai->MaxCount = static_cast<WORD>(std::min<LONG>(maxVectors, 0x7FFF));
}

// Starts a new line: the next Draw plots its first dot and begins the pattern at bit 15 again.
void Move(struct RastPort *rp, LONG x, LONG y) {
    if (!rp) return;
    rp->cp_x = x;
    rp->cp_y = y;
    rp->Flags |= FRST_DOT;
    rp->linpatcnt = 15;
}

void Draw(struct RastPort *rp, LONG x, LONG y) {
    LayerLock lk(rp);
    if (!rp) return;
    Surface s;
    Clip c;
    // A Draw that continues a line leaves out its first dot (the previous end): the pattern runs on and
    // COMPLEMENT does not undo the joint.
    const bool skipFirst = !(rp->Flags & FRST_DOT);
    if (prepare(rp, s, c)) drawLine(rp, s, inkFor(rp, s), c, rp->cp_x, rp->cp_y, x, y, skipFirst);
    // The position moves even when nothing was visible, so a line that leaves the clip and returns
    // continues from the right point.
    rp->Flags &= ~FRST_DOT;
    rp->cp_x = x;
    rp->cp_y = y;
}

// count is the number of x,y pairs. The first segment starts at the current position, so call Move
// first; the pattern runs on through the joints.
void PolyDraw(struct RastPort *rp, LONG count, const WORD *xy) {
    if (!rp || !xy) return;
    for (LONG i = 0; i < count; ++i) Draw(rp, xy[2 * i], xy[2 * i + 1]);
}

// Fills a rectangle through an optional area pattern and an optional one-bit mask. Pixels where
// the mask is 0 are left alone, while those where only the pattern is 0 still go to dot, so that
// JAM2 can paint the background pen.
static void patternFill(RastPort *rp, Surface &s, const Clip &c, const UBYTE *mask, long long x0, long long y0,
                        long long x1, long long y1, long long maskBPR) {
    const Ink ink = inkFor(rp, s);
    // AreaPtSz is the base-two logarithm of the pattern height; its sign is dropped and the height
    // is limited to 256 rows. A size of 2 means four rows, so y = 7 uses row 3.
    const int rows = 1 << std::min<int>(std::abs(static_cast<int>(rp->AreaPtSz)), 8);
    for (const IRect &r : c.rects) {
        const long long ax = std::max<long long>(x0, r.x0), bx = std::min<long long>(x1, r.x1);
        const long long ay = std::max<long long>(y0, r.y0), by = std::min<long long>(y1, r.y1);
        for (long long y = ay; y <= by; ++y) {
            // The pattern is tied to surface coordinates, not to the rectangle, so neighbouring
            // fills join without a seam. The mask, in contrast, starts at the rectangle's x0, y0.
            const UWORD pat = rp->AreaPtrn ? rp->AreaPtrn[y & (rows - 1)] : 0xFFFF;
            const UBYTE *mrow = mask ? mask + (y - y0) * maskBPR : nullptr;
            for (long long x = ax; x <= bx; ++x) {
                if (mrow) {
                    const long long b = x - x0;
                    if (!(mrow[b >> 3] & (0x80 >> (b & 7)))) continue;
                }
                dot(s, ink, int(x), int(y), (pat >> (15 - (x & 15))) & 1);
            }
        }
    }
}

void RectFill(struct RastPort *rp, LONG xMin, LONG yMin, LONG xMax, LONG yMax) {
    LayerLock lk(rp);
    Surface s;
    Clip c;
    if (xMax < xMin || yMax < yMin || !prepare(rp, s, c)) return;
    // Only a set area pattern needs the slower dot-by-dot fill; without one the rectangle is
    // filled span by span.
    if (rp->AreaPtrn) patternFill(rp, s, c, nullptr, xMin, yMin, xMax, yMax, 0);
    else fillRect(s, inkFor(rp, s), c, xMin, yMin, xMax, yMax);
}

void BltPattern(struct RastPort *rp, const UBYTE *mask, LONG xMin, LONG yMin, LONG xMax, LONG yMax, LONG maskBPR) {
    LayerLock lk(rp);
    Surface s;
    Clip c;
    if (xMax < xMin || yMax < yMin || !prepare(rp, s, c)) return;
    patternFill(rp, s, c, mask, xMin, yMin, xMax, yMax, maskBPR);
}

// Returns 0 if the dot was inside the clip and -1 if not, or if there is nothing to draw on.
LONG WritePixel(struct RastPort *rp, LONG x, LONG y) {
    LayerLock lk(rp);
    Surface s;
    Clip c;
    if (!prepare(rp, s, c) || !c.contains(x, y)) return -1;
    dot(s, inkFor(rp, s), x, y, true);
    return 0;
}

LONG ReadPixel(struct RastPort *rp, LONG x, LONG y) {
    LayerLock lk(rp);
    Surface s;
    // Reading is checked against the surface's size only, not the clip, so pixels that drawing
    // could not reach can still be read.
    if (!rp || !readSurfaceOf(targetOf(rp), s) || x < 0 || y < 0 || x >= s.w || y >= s.h) return -1;
    const uint32_t v = s.get(x, y);
    // An RGB pixel holds a colour, so it is turned into a pen number through the colour map and
    // need not equal the pen it was drawn with.
    if (s.kind == Kind::Xrgb) return static_cast<LONG>(bestPen(colorMapFor(rp, s), v, ~0u));
    return static_cast<LONG>(v);
}

void SetRast(struct RastPort *rp, ULONG pen) {
    LayerLock lk(rp);
    Surface s;
    Clip c;
    if (!prepare(rp, s, c)) return;
    Ink ink = inkForPen(rp, s, pen);
    // Unlike the other fills, this one ignores the RastPort's write mask and sets all planes
    // within the clip.
    ink.mask = ~0u;
    fillRect(s, ink, c, 0, 0, s.w - 1, s.h - 1);
}

void EraseRect(struct RastPort *rp, LONG xMin, LONG yMin, LONG xMax, LONG yMax) {
    LayerLock lk(rp);
    Surface s;
    Clip c;
    if (xMax < xMin || yMax < yMin || !prepare(rp, s, c)) return;
    Ink ink = inkFor(rp, s);
    // Plain JAM1 with the background value as foreground, whatever the draw mode. The write mask
    // still applies.
    ink.mode = JAM1;
    ink.fg = ink.bg;
    fillRect(s, ink, c, xMin, yMin, xMax, yMax);
}

void DrawEllipse(struct RastPort *rp, LONG xCenter, LONG yCenter, LONG a, LONG b) {
    LayerLock lk(rp);
    Surface s;
    Clip c;
    if (a < 0 || b < 0 || a > 32767 || b > 32767 || !prepare(rp, s, c)) return;
    std::vector<std::pair<long long, long long>> pts;
    ellipsePoints(xCenter, yCenter, a, b, pts);
    std::sort(pts.begin(), pts.end());
    pts.erase(std::unique(pts.begin(), pts.end()), pts.end());   // each dot once, so COMPLEMENT is exact
    const Ink ink = inkFor(rp, s);
    // Dots are drawn solid; the line pattern and its counter play no part in ellipses.
    for (auto &p : pts)
        if (p.first >= c.bounds.x0 && p.first <= c.bounds.x1 && c.contains(int(p.first), int(p.second)))
            dot(s, ink, int(p.first), int(p.second), true);
}

// Appends one entry and moves VctrPtr and FlagPtr along with Count. Coordinates are clamped to the
// 16-bit table, so 40000 is stored as 32767. Returns -1 when there is no table or it is full.
static LONG areaAdd(RastPort *rp, LONG x, LONG y, BYTE flag) {
    if (!rp || !rp->AreaInfo || !rp->AreaInfo->VctrTbl) return -1;
    AreaInfo *ai = rp->AreaInfo;
    if (ai->Count >= ai->MaxCount) return -1;
    ai->VctrTbl[2 * ai->Count] = static_cast<WORD>(std::clamp<LONG>(x, -32768, 32767));
    ai->VctrTbl[2 * ai->Count + 1] = static_cast<WORD>(std::clamp<LONG>(y, -32768, 32767));
    ai->FlagTbl[ai->Count] = flag;
    ++ai->Count;
    ai->VctrPtr = ai->VctrTbl + 2 * ai->Count;
    ai->FlagPtr = ai->FlagTbl + ai->Count;
    return 0;
}

// Entry kinds in the flag table. An ellipse takes two entries in a row, the centre and then the
// radii, and AreaEnd reads them as a pair.
enum : BYTE { AREA_MOVE = 0, AREA_DRAW = 1, AREA_ELLIPSE_C = 2, AREA_ELLIPSE_R = 3 };

LONG AreaMove(struct RastPort *rp, LONG x, LONG y) {
    if (areaAdd(rp, x, y, AREA_MOVE)) return -1;
    rp->AreaInfo->FirstX = static_cast<WORD>(x);
    rp->AreaInfo->FirstY = static_cast<WORD>(y);
    return 0;
}

LONG AreaDraw(struct RastPort *rp, LONG x, LONG y) {
    // The first vertex in an empty table has nothing to connect to, so it becomes the start of a
    // polygon.
    if (rp && rp->AreaInfo && rp->AreaInfo->Count == 0) return AreaMove(rp, x, y);
    return areaAdd(rp, x, y, AREA_DRAW);
}

LONG AreaEllipse(struct RastPort *rp, LONG xCenter, LONG yCenter, LONG a, LONG b) {
    // Room for both entries is checked first, so a centre is never stored without its radii.
    if (!rp || !rp->AreaInfo || rp->AreaInfo->Count + 2 > rp->AreaInfo->MaxCount) return -1;
    areaAdd(rp, xCenter, yCenter, AREA_ELLIPSE_C);
    areaAdd(rp, a, b, AREA_ELLIPSE_R);
    return 0;
}

LONG AreaEnd(struct RastPort *rp) {
    LayerLock lk(rp);
    if (!rp || !rp->AreaInfo) return -1;
    AreaInfo *ai = rp->AreaInfo;
    const int n = ai->Count;
    // The table is emptied before any drawing, so the next area starts fresh even if this one has
    // nothing visible. The entries themselves stay in place and are read below through n.
    ai->Count = 0;
    ai->VctrPtr = ai->VctrTbl;
    ai->FlagPtr = ai->FlagTbl;
    Surface s;
    Clip c;
    if (n == 0 || !prepare(rp, s, c)) return 0;

    struct Edge {
        long long x0, y0, x1, y1;
    };
    std::vector<Edge> edges;
    std::vector<Span> spans;
    std::vector<std::pair<long long, long long>> outline;   // polygon vertices, with breaks
    long long px = 0, py = 0, fx = 0, fy = 0;
    bool open = false;
    // Adds the closing edge back to the first vertex, unless the polygon already ends there.
    // Without it the even-odd count would be wrong on the rows that edge crosses.
    auto closePoly = [&]() {
        if (open && (px != fx || py != fy)) edges.push_back({px, py, fx, fy});
        open = false;
    };
    std::vector<std::vector<std::pair<long long, long long>>> polys;
    for (int i = 0; i < n; ++i) {
        const long long x = ai->VctrTbl[2 * i], y = ai->VctrTbl[2 * i + 1];
        switch (ai->FlagTbl[i]) {
        case AREA_MOVE:
            closePoly();
            px = fx = x;
            py = fy = y;
            open = true;
            polys.push_back({{x, y}});
            break;
        case AREA_DRAW:
            if (!open) {
                px = fx = x;
                py = fy = y;
                open = true;
                polys.push_back({{x, y}});
                break;
            }
            edges.push_back({px, py, x, y});
            polys.back().push_back({x, y});
            px = x;
            py = y;
            break;
        case AREA_ELLIPSE_C:
            if (i + 1 < n && ai->FlagTbl[i + 1] == AREA_ELLIPSE_R) {
                // Ellipses go straight into the span list and take no part in the polygons'
                // even-odd count, so a polygon overlapping one does not cut a hole in it.
                ellipseSpans(x, y, ai->VctrTbl[2 * i + 2], ai->VctrTbl[2 * i + 3], spans, c.bounds);
                ++i;
            }
            break;
        default: break;
        }
    }
    closePoly();
    // Even-odd fill at pixel rows; the outline is drawn after, so edges belong to the area.
    long long ymin = c.bounds.y1 + 1LL, ymax = c.bounds.y0 - 1LL;
    for (auto &e : edges) {
        ymin = std::min({ymin, e.y0, e.y1});
        ymax = std::max({ymax, e.y0, e.y1});
    }
    ymin = std::max<long long>(ymin, c.bounds.y0);
    ymax = std::min<long long>(ymax, c.bounds.y1);
    std::vector<double> xs;
    for (long long y = ymin; y <= ymax; ++y) {
        xs.clear();
        // Rows are sampled at their centre, y + 0.5, while vertices have whole coordinates, so a
        // scan line never runs through a vertex and no crossing is counted twice.
        const double yc = double(y) + 0.5;
        for (auto &e : edges) {
            if (e.y0 == e.y1) continue;
            const double ya = double(std::min(e.y0, e.y1)), yb = double(std::max(e.y0, e.y1));
            if (yc < ya || yc >= yb) continue;
            xs.push_back(double(e.x0) + (yc - double(e.y0)) * double(e.x1 - e.x0) / double(e.y1 - e.y0));
        }
        std::sort(xs.begin(), xs.end());
        for (size_t k = 0; k + 1 < xs.size(); k += 2) {
            // Keeps the pixels whose centres lie between the two crossings: 2.0 and 6.0 give
            // ceil(1.5) = 2 to floor(5.5) = 5. Column 6 is then added by the outline.
            long long a = static_cast<long long>(std::ceil(xs[k] - 0.5)), b = static_cast<long long>(std::floor(xs[k + 1] - 0.5));
            a = std::max<long long>(a, c.bounds.x0);
            b = std::min<long long>(b, c.bounds.x1);
            if (a <= b) spans.push_back({int(y), int(a), int(b)});
        }
    }
    Ink ink = inkFor(rp, s);
    for (const Span &sp : spans)
        for (const IRect &r : c.rects) {
            if (sp.y < r.y0 || sp.y > r.y1) continue;
            const int a = std::max(sp.x0, r.x0), b = std::min(sp.x1, r.x1);
            if (a <= b) fillSpan(s, ink, sp.y, a, b);
        }
    // Under COMPLEMENT the outline is left out, because inverting border pixels that the fill has
    // already inverted would restore them.
    if (!(ink.mode & COMPLEMENT)) {
        Ink line = ink;
        if (rp->Flags & AREAOUTLINE) line = inkForPen(rp, s, rp->AOlPen);
        // drawLine reads the pattern and steps the counter in the RastPort, so both are saved,
        // replaced by a solid line for the outline, and put back. The caller's next Draw then
        // continues its own pattern.
        const UWORD savedPat = rp->LinePtrn;
        const BYTE savedCnt = rp->linpatcnt;
        rp->LinePtrn = 0xFFFF;
        for (auto &poly : polys) {
            for (size_t k = 0; k < poly.size(); ++k) {
                auto &a = poly[k];
                // The index wraps to the first vertex, so each polygon is closed and a lone vertex
                // still gives one dot.
                auto &b = poly[(k + 1) % poly.size()];
                drawLine(rp, s, line, c, a.first, a.second, b.first, b.second, false);
            }
        }
        rp->LinePtrn = savedPat;
        rp->linpatcnt = savedCnt;
    }
    return 0;
}

// Each pixel takes the value found dx, dy further on, so positive values move the picture left and
// up. Pixels whose source lies outside the area get the background, or the foreground under
// INVERSVID.
void ScrollRaster(struct RastPort *rp, LONG dx, LONG dy, LONG xMin, LONG yMin, LONG xMax, LONG yMax) {
    LayerLock lk(rp);
    Surface s;
    Clip c;
    if (xMax < xMin || yMax < yMin || !prepare(rp, s, c)) return;
    // Limits the coordinates to just around the surface before the cast to int, then cuts them to
    // the clip bounds.
    const IRect R = intersect(IRect{int(std::max<LONG>(xMin, -1)), int(std::max<LONG>(yMin, -1)),
                                    int(std::min<LONG>(xMax, s.w)), int(std::min<LONG>(yMax, s.h))},
                              c.bounds);
    if (R.empty()) return;
    const Clip cc = clipTo(c, R);
    const Ink ink = inkFor(rp, s);
    const uint32_t bgv0 = (ink.mode & INVERSVID) ? ink.fg : ink.bg;
    if (cc.rects.size() == 1 && (s.kind != Kind::Lut8 || (ink.mask & 0xFF) == 0xFF)) {
        // One rectangle: move rows in place (top-down when moving up, else bottom-up), then fill what was exposed.
        const IRect r = cc.rects[0];
        // cx0..cx1 and cy0..cy1 are the destinations whose source is also inside r. For columns
        // 0..99 and dx = 10 that is 0..89, leaving 90..99 to be filled.
        const long long cx0 = std::max<long long>(r.x0, static_cast<long long>(r.x0) - dx);
        const long long cx1 = std::min<long long>(r.x1, static_cast<long long>(r.x1) - dx);
        const long long cy0 = std::max<long long>(r.y0, static_cast<long long>(r.y0) - dy);
        const long long cy1 = std::min<long long>(r.y1, static_cast<long long>(r.y1) - dy);
        Ink fill = ink;
        fill.mode = JAM1;
        fill.fg = bgv0;
        // The shift is at least as large as the rectangle, so nothing of the old picture remains
        // and all of it is filled.
        if (cx0 > cx1 || cy0 > cy1) {
            fillRect(s, fill, cc, r.x0, r.y0, r.x1, r.y1);
            return;
        }
        const int cw = static_cast<int>(cx1 - cx0 + 1);
        std::vector<uint8_t> bits(s.kind == Kind::Planar ? static_cast<size_t>((cw + 7) >> 3) : 0);
        const size_t bpp = s.kind == Kind::Xrgb ? 4 : 1;
        for (long long k = 0; k <= cy1 - cy0; ++k) {
            // Rows are visited so that each source row is read before it is overwritten: with dy =
            // 1 row 0 takes row 1 before row 1 changes, with dy = -1 the walk starts at the
            // bottom.
            const long long y = dy >= 0 ? cy0 + k : cy1 - k;
            const long long sy = y + dy;
            if (s.kind != Kind::Planar) {
                std::memmove(s.pix + s.pitch * y + cx0 * bpp, s.pix + s.pitch * sy + (cx0 + dx) * bpp, cw * bpp);
                continue;
            }
            for (int p = 0; p < s.depth; ++p) {
                PLANEPTR pl = s.planes[p];
                if (!((ink.mask >> p) & 1) || !pl || pl == reinterpret_cast<PLANEPTR>(-1)) continue;
                // The bits pass through a buffer, so a sideways shift within one row may overlap
                // itself.
                extractBits(pl + s.pitch * sy, cx0 + dx, cw, bits.data());
                applyBits(pl + s.pitch * y, cx0, cw, bits.data(), 0xC0);
            }
        }
        // The exposed border is split into four strips that don't overlap: full-width ones above
        // and below, then left and right of the moved rows. Strips that are empty come out
        // inverted and fillRect skips them.
        fillRect(s, fill, cc, r.x0, r.y0, r.x1, cy0 - 1);
        fillRect(s, fill, cc, r.x0, cy1 + 1, r.x1, r.y1);
        fillRect(s, fill, cc, r.x0, cy0, cx0 - 1, cy1);
        fillRect(s, fill, cc, cx1 + 1, cy0, r.x1, cy1);
        return;
    }
    const int w = R.x1 - R.x0 + 1, h = R.y1 - R.y0 + 1;
    // Snapshot the area first: the copy direction then never matters.
    std::vector<uint32_t> snap(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) snap[static_cast<size_t>(y) * w + x] = s.get(R.x0 + x, R.y0 + y);
    const uint32_t bgv = bgv0;
    for (const IRect &r : cc.rects)
        for (int y = r.y0; y <= r.y1; ++y)
            for (int x = r.x0; x <= r.x1; ++x) {
                // The source only has to lie inside R, not inside a clip rectangle, so pixels can
                // move from one rectangle to another.
                const long long sx = static_cast<long long>(x) + dx, sy = static_cast<long long>(y) + dy;
                uint32_t v = bgv;
                if (sx >= R.x0 && sx <= R.x1 && sy >= R.y0 && sy <= R.y1)
                    v = snap[static_cast<size_t>(sy - R.y0) * w + (sx - R.x0)];
                s.put(x, y, v, ink.mask);
            }
}

void BltClear(APTR memBlock, ULONG byteCount, ULONG flags) {
    if (!memBlock) return;
    size_t n = byteCount;
    // In this form the count packs rows in the upper 16 bits and bytes per row in the lower:
    // 0x000A0028 is 10 * 40 = 400 bytes.
    if (flags & BLTCLEAR_ROWS) n = static_cast<size_t>(byteCount >> 16) * (byteCount & 0xFFFF);
    std::memset(memBlock, 0, n);
}

// The drawing here is done by the processor and is complete when each call returns, so there is
// nothing to wait for.
void WaitBlit(void) {}

} // extern "C"
